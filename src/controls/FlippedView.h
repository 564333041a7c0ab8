#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// The base of the drawing views (chart canvas, rows, header, network boxes,
// print view). Its origin is the top left, it clips its children, takes the
// keyboard focus, and paints an optional background colour.
class FlippedView : public QWidget {
    Q_OBJECT
public:
    explicit FlippedView(QWidget* parent = nullptr);

    std::optional<QColor> vColor() const { return m_vColor; }
    // Does not repaint by itself; the owner asks for the repaint it needs.
    void setVColor(const std::optional<QColor>& color) { m_vColor = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_vColor;
};
