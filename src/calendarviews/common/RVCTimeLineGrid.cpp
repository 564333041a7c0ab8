/*
 * Turns the widget's events into calls on the day model and paints what the model hands back.
 * Paint and mouse handlers first give the model the current widget size, so that hit tests and
 * drawing share one geometry. The header rectangles are stacked, each measured from the bottom of
 * the one above, and the check box rectangle serves both painting and clicks. A left press is
 * offered to the box first and then to GridMouse, which also gets the moves and the left releases.
 */
#include "RVCTimeLineGrid.h"

#include "GridMouse.h"
#include "HourGridPainter.h"
#include "RVCTimeLineIntervalView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double CaptionGap = 4.0;

} // namespace

RVCTimeLineGrid::RVCTimeLineGrid(QWidget* parent)
    : FlippedView(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and GridMouse::move would not
    // hear of a hovering pointer.
    setMouseTracking(true);
    // Key presses go to the focused widget, so a click here is what lets Delete and Backspace
    // arrive in keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    m_dayTimeLines.setGridSize(QSizeF(size()));
    m_dayTimeLines.setRefreshBlock([this] { update(); });
}

void RVCTimeLineGrid::reload()
{
    m_dayTimeLines.reload();
    update();
}

QSize RVCTimeLineGrid::sizeHint() const
{
    // The 24 rows at 20 pixels make 480, and the fixed 76 brings the height to 556; the minimum
    // below uses 12 per row and comes to 364.
    return {260, 72 + 24 * 20 + 4};
}

QSize RVCTimeLineGrid::minimumSizeHint() const
{
    return {160, 72 + 24 * 12 + 4};
}

QRectF RVCTimeLineGrid::dayLabelRect() const
{
    return QRectF(0.0, 0.0, width(), QFontMetricsF(HourGridPainter::headerFont()).height());
}

QRectF RVCTimeLineGrid::workTimeLabelRect() const
{
    return QRectF(2.0, dayLabelRect().bottom() + 1.0, width() - 2.0,
                  QFontMetricsF(HourGridPainter::workTimeFont()).height());
}

QRectF RVCTimeLineGrid::checkBoxRect() const
{
    const QSizeF size = HourGridPainter::checkBoxSize(*this);
    return QRectF(QPointF(0.0, workTimeLabelRect().bottom() + 5.0), size);
}

void RVCTimeLineGrid::resizeEvent(QResizeEvent* event)
{
    syncGridSize();
    FlippedView::resizeEvent(event);
}

void RVCTimeLineGrid::syncGridSize()
{
    // A hidden widget hears of its new size only when shown; the model must
    // know it for every event and paint.
    m_dayTimeLines.setGridSize(QSizeF(size()));
}

void RVCTimeLineGrid::paintEvent(QPaintEvent*)
{
    syncGridSize();
    QPainter painter(this);
    const HourGridGeometry& geometry = m_dayTimeLines.geometry();
    // Painted from back to front: blocks cover the hour lines and labels, and the rubber band lies
    // over the blocks.
    HourGridPainter::paintBackground(painter, rect());
    HourGridPainter::paintHourLines(painter, geometry);
    HourGridPainter::paintHourLabels(painter, geometry);
    paintHeader(painter);
    for (const RVCDayTimeLines::BlockFrame& block : m_dayTimeLines.blockFrames())
        RVCTimeLineIntervalView(block.frame, block.type, block.selected).paint(painter, geometry);
    HourGridPainter::paintRubberBand(painter, geometry, m_dayTimeLines.rubberBand());
}

void RVCTimeLineGrid::paintHeader(QPainter& painter) const
{
    const QString weekday = QStringLiteral("RVCalendarsDayTimelineHeaderWeekday");
    const QString hours = QStringLiteral("RVCalendarsDayTimelineHeaderHours");
    HourGridPainter::paintHeaderText(painter, dayLabelRect(), HourGridPainter::headerFont(), weekday,
                                     Qt::AlignHCenter, m_dayTimeLines.dayLabelText());
    HourGridPainter::paintHeaderText(painter, workTimeLabelRect(), HourGridPainter::workTimeFont(), hours,
                                     Qt::AlignHCenter, m_dayTimeLines.workTimeText());
    const QRectF box = checkBoxRect();
    HourGridPainter::paintCheckBox(painter, *this, box, m_dayTimeLines.isNonWorkingBoxOn());
    // Starts 4 to the right of the box and ends at the widget's right edge. It lies outside
    // checkBoxRect, so a press on the caption goes to GridMouse and does not toggle the box.
    const QRectF caption(box.right() + CaptionGap, box.top(), width() - box.right() - CaptionGap, box.height());
    HourGridPainter::paintHeaderText(painter, caption, HourGridPainter::hourFont(), hours, Qt::AlignLeft,
                                     tr("Non-working day"));
}

void RVCTimeLineGrid::mousePressEvent(QMouseEvent* event)
{
    syncGridSize();
    if (event->button() != Qt::LeftButton) {
        FlippedView::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    // The early return keeps a press on the box from reaching GridMouse::press. The release that
    // follows is still passed to GridMouse::release.
    if (checkBoxRect().contains(point)) {
        m_dayTimeLines.checkBoxActionWithButton(!m_dayTimeLines.isNonWorkingBoxOn());
        update();
        return;
    }
    GridMouse::press(*this, m_dayTimeLines, point);
}

void RVCTimeLineGrid::mouseMoveEvent(QMouseEvent* event)
{
    syncGridSize();
    GridMouse::move(*this, m_dayTimeLines, *event);
}

void RVCTimeLineGrid::mouseReleaseEvent(QMouseEvent* event)
{
    syncGridSize();
    if (event->button() != Qt::LeftButton) {
        FlippedView::mouseReleaseEvent(event);
        return;
    }
    GridMouse::release(*this, m_dayTimeLines, event->position());
}

void RVCTimeLineGrid::keyPressEvent(QKeyEvent* event)
{
    // Index 0 is a valid block, so a negative index stands for no selection; the key then goes to
    // the base class like any other.
    const int selected = m_dayTimeLines.selectedTimeIntervalIndex();
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && selected >= 0) {
        m_dayTimeLines.deletedTimeInterval(selected);
        update();
        return;
    }
    FlippedView::keyPressEvent(event);
}
