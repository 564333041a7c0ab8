#pragma once

#include "FlippedView.h"
#include "RVCDayTimeLines.h"

#include <QRectF>

// The day grid of the exceptions page as one painted widget: 24 hour rows
// under a header with the day label, the day's working time and the
// non-working box, with the day editor's blocks on top. It owns the day
// editor's model and passes it the mouse and the keys: drawing a new
// block, moving and resizing a block, the Delete and Backspace keys, the
// box. It keeps nothing of its own between events; the page sets the
// model's calendar, date and exception period and then calls reload().
class RVCTimeLineGrid : public FlippedView {
    Q_OBJECT
public:
    explicit RVCTimeLineGrid(QWidget* parent = nullptr);

    RVCDayTimeLines& dayTimeLines() { return m_dayTimeLines; }
    const RVCDayTimeLines& dayTimeLines() const { return m_dayTimeLines; }
    // Reloads the model's date and repaints.
    void reload();

    QRectF dayLabelRect() const;
    QRectF workTimeLabelRect() const;
    QRectF checkBoxRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintHeader(QPainter& painter) const;
    void syncGridSize();

    RVCDayTimeLines m_dayTimeLines;
};
