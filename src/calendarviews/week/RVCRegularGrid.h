#pragma once

#include "FlippedView.h"
#include "RVCWeekTimeLines.h"

#include <QRectF>

// The week grid of the regular page as one painted widget: seven day
// columns of 24 hour rows under a header of week-day names, work-time
// labels and day boxes, with the week editor's blocks on top. It owns the
// week editor's model and passes it the mouse and the keys: drawing a new
// block, moving and resizing a block, the Delete and Backspace keys, the
// day boxes. It keeps nothing of its own between events.
class RVCRegularGrid : public FlippedView {
    Q_OBJECT
public:
    explicit RVCRegularGrid(QWidget* parent = nullptr);

    RVCWeekTimeLines& weekTimeLines() { return m_weekTimeLines; }
    const RVCWeekTimeLines& weekTimeLines() const { return m_weekTimeLines; }

    // The short week-day name of a column, each word capitalised.
    QString weekDayTitle(int column) const;
    QRectF workTimeLabelRect(int column) const;
    QRectF checkBoxRect(int column) const;
    // The column whose day box is at the point, or -1.
    int checkBoxAt(const QPointF& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintHeader(QPainter& painter) const;
    void paintBlocks(QPainter& painter) const;
    void syncGridSize();

    RVCWeekTimeLines m_weekTimeLines;
};
