/*
 * Paints the week and turns input into calls on the week model, whose geometry places the blocks,
 * header and rubber band. The paint and mouse handlers first give the model the current widget
 * size, since positions worked out from an old size would miss what is on screen. The rectangle
 * methods serve both painting and hit testing, so the two agree. A left press is tried on the day
 * boxes first and goes to GridMouse only if it hits none.
 */
#include "RVCRegularGrid.h"

#include "DateHelper.h"
#include "GridMouse.h"
#include "HourGridPainter.h"
#include "RVCWeekTimeLineIntervalView.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int ColumnCount = 7;

// 1 Sunday .. 7 Saturday into Qt's 1 Monday .. 7 Sunday.
int qtDayOfWeek(qint64 weekDay)
{
    // Sunday, 1, becomes 7 and Monday, 2, becomes 1. A 0 would come out as -1, so callers must
    // filter it out first, as weekDayTitle does.
    return weekDay == 1 ? 7 : static_cast<int>(weekDay) - 1;
}

QString capitalisedWords(const QString& text)
{
    // Repeated spaces yield empty words, which the loop skips and the join turns back into the
    // same spaces.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

RVCRegularGrid::RVCRegularGrid(QWidget* parent)
    : FlippedView(parent)
{
    // Tracking delivers move events with no button held, so GridMouse::move also runs while the
    // pointer only hovers.
    setMouseTracking(true);
    // Click focus lets a click in the grid bring later Delete and Backspace presses to
    // keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    m_weekTimeLines.setGridSize(QSizeF(size()));
}

QSize RVCRegularGrid::sizeHint() const
{
    return {755, 551};
}

QSize RVCRegularGrid::minimumSizeHint() const
{
    // Comes to 475 by 359, which leaves 60 for each day column and 12 for each hour row.
    return {55 + 7 * 60, 67 + 24 * 12 + 4};
}

QString RVCRegularGrid::weekDayTitle(int column) const
{
    const qint64 day = m_weekTimeLines.weekDayOfColumn(column);
    // A column without a week day gets an empty title, since 0 has no Qt counterpart.
    if (day == 0)
        return {};
    return capitalisedWords(DateHelper::locale().dayName(qtDayOfWeek(day), QLocale::ShortFormat));
}

// The top must stay equal to the title height in paintHeader, which measures the same font, or the
// label would run into the day name.
QRectF RVCRegularGrid::workTimeLabelRect(int column) const
{
    // Under the week-day name, one line of the label's font high.
    const double top = QFontMetricsF(HourGridPainter::headerFont()).height();
    return m_weekTimeLines.geometry().workTimeLabelRect(column, top,
                                                        QFontMetricsF(HourGridPainter::workTimeFont()).height());
}

QRectF RVCRegularGrid::checkBoxRect(int column) const
{
    // The box hangs from the bottom of the work-time label, so a change to either header font
    // moves the box and its clickable area together.
    return m_weekTimeLines.geometry().checkBoxRect(column, HourGridPainter::checkBoxSize(*this),
                                                   workTimeLabelRect(column).bottom());
}

int RVCRegularGrid::checkBoxAt(const QPointF& point) const
{
    // These are the rectangles paintHeader draws, so a box reacts exactly where it is visible.
    for (int column = 0; column < ColumnCount; ++column) {
        if (checkBoxRect(column).contains(point))
            return column;
    }
    return -1;
}

void RVCRegularGrid::resizeEvent(QResizeEvent* event)
{
    syncGridSize();
    FlippedView::resizeEvent(event);
}

void RVCRegularGrid::syncGridSize()
{
    // A hidden widget hears of its new size only when shown; the model must
    // know it for every event and paint.
    m_weekTimeLines.setGridSize(QSizeF(size()));
}

void RVCRegularGrid::paintEvent(QPaintEvent*)
{
    syncGridSize();
    QPainter painter(this);
    const HourGridGeometry& geometry = m_weekTimeLines.geometry();
    // Later calls cover earlier ones: the background has to come first, the blocks lie over the
    // lines, and the rubber band stays on top of the blocks.
    HourGridPainter::paintBackground(painter, rect());
    HourGridPainter::paintHourLines(painter, geometry);
    HourGridPainter::paintColumnLines(painter, geometry);
    HourGridPainter::paintHourLabels(painter, geometry);
    paintHeader(painter);
    paintBlocks(painter);
    HourGridPainter::paintRubberBand(painter, geometry, m_weekTimeLines.rubberBand());
}

void RVCRegularGrid::paintHeader(QPainter& painter) const
{
    const HourGridGeometry& geometry = m_weekTimeLines.geometry();
    const QFont headerFont = HourGridPainter::headerFont();
    const double titleHeight = QFontMetricsF(headerFont).height();
    for (int column = 0; column < ColumnCount; ++column) {
        const QRectF title(geometry.gridArea().left() + geometry.columnWidth() * column, 0.0, geometry.columnWidth(),
                           titleHeight);
        HourGridPainter::paintHeaderText(painter, title, headerFont,
                                         QStringLiteral("RVCalendarsDayTimelineHeaderWeekday"), Qt::AlignHCenter,
                                         weekDayTitle(column));
        HourGridPainter::paintHeaderText(painter, workTimeLabelRect(column), HourGridPainter::workTimeFont(),
                                         QStringLiteral("RVCalendarsDayTimelineHeaderHours"), Qt::AlignHCenter,
                                         m_weekTimeLines.workTimeText(column));
        HourGridPainter::paintCheckBox(painter, *this, checkBoxRect(column), m_weekTimeLines.isRestDayBoxOn(column));
    }
}

void RVCRegularGrid::paintBlocks(QPainter& painter) const
{
    const HourGridGeometry& geometry = m_weekTimeLines.geometry();
    // A view object lives only for its own paint call and is built from the model's current
    // frames, so there are no child views to keep in step with the model.
    for (const RVCWeekTimeLines::BlockFrame& block : m_weekTimeLines.blockFrames())
        RVCWeekTimeLineIntervalView(block).paint(painter, geometry);
}

void RVCRegularGrid::mousePressEvent(QMouseEvent* event)
{
    syncGridSize();
    if (event->button() != Qt::LeftButton) {
        FlippedView::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    // A press on a day box flips its state at once and returns before GridMouse::press, so it
    // cannot also begin a drag in the grid.
    if (const int column = checkBoxAt(point); column >= 0) {
        m_weekTimeLines.checkBoxActionWithButton(column, !m_weekTimeLines.isRestDayBoxOn(column));
        update();
        return;
    }
    GridMouse::press(*this, m_weekTimeLines, point);
}

void RVCRegularGrid::mouseMoveEvent(QMouseEvent* event)
{
    syncGridSize();
    // Moves are not filtered by button, so GridMouse::move receives hovering and dragging alike.
    GridMouse::move(*this, m_weekTimeLines, *event);
}

void RVCRegularGrid::mouseReleaseEvent(QMouseEvent* event)
{
    syncGridSize();
    if (event->button() != Qt::LeftButton) {
        FlippedView::mouseReleaseEvent(event);
        return;
    }
    GridMouse::release(*this, m_weekTimeLines, event->position());
}

void RVCRegularGrid::keyPressEvent(QKeyEvent* event)
{
    // Held as a separate copy, so the argument stays unchanged while the model deletes the block.
    const RVWHIndexPath selected = m_weekTimeLines.selectedTimeIntervalIndex();
    // With no block selected, Delete and Backspace go to the base class like other keys.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !selected.isNone()) {
        m_weekTimeLines.deletedTimeInterval(selected);
        update();
        return;
    }
    FlippedView::keyPressEvent(event);
}

bool RVCRegularGrid::event(QEvent* event)
{
    // Tooltip requests are answered here for the whole widget: away from the boxes an open tip is
    // hidden, and returning true keeps the base class from handling the request again.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (checkBoxAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), tr("Non-working day"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return FlippedView::event(event);
}
