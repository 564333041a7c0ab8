#pragma once

#include "RVCDayTimeLines.h"

#include <QWidget>

// The day hour grid of the exceptions page: one painted widget over the day
// editor's model, drawing its blocks and passing the mouse and keys to it.
class RVCTimeLineGrid : public QWidget {
    Q_OBJECT
public:
    explicit RVCTimeLineGrid(QWidget* parent = nullptr);

    RVCDayTimeLines& dayTimeLines() { return m_dayTimeLines; }
    const RVCDayTimeLines& dayTimeLines() const { return m_dayTimeLines; }
    // Reloads the model's date and repaints.
    void reload();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RVCDayTimeLines m_dayTimeLines;
};
