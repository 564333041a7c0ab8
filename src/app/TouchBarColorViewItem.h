#pragma once

#include "Color.h"

#include <QAbstractButton>

// One swatch of the bar colour row: a rounded patch of its colour, ringed
// when it is the marked one.
class TouchBarColorViewItem : public QAbstractButton {
    Q_OBJECT
public:
    TouchBarColorViewItem(int index, const Color& color, QWidget* parent = nullptr);

    int index() const { return m_index; }
    const Color& color() const { return m_color; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {40, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    Color m_color;
    bool m_selected = false;
};
