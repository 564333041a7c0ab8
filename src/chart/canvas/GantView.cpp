#include "GantView.h"

#include "BarGeometry.h"
#include "BarHitZone.h"
#include "ChartGesture.h"
#include "ChartSizes.h"
#include "ChartZoom.h"
#include "ConnectionOrginizer.h"
#include "DrawingNetForProject.h"
#include "GestureModifier.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"

#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

// The present moment moves on the axis slowly; the line is placed again
// every quarter of an hour.
constexpr int currentTimeInterval = 900 * 1000;

// Where a group row's collapse button answers the pointer (row coordinates):
// a little beyond its painted triangle.
QRectF collapseButtonHitArea(const PGRow& row)
{
    constexpr double slop = 3.0;
    return BarGeometry::collapseButtonFrame(row.bar, row.height).adjusted(-slop, -slop, slop, slop);
}

// The completion cursor: a percent sign with its hot spot at its top left.
const QCursor& percentCursor()
{
    static const QCursor cursor = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 3.0));
        QPainterPath sign;
        sign.addEllipse(QRectF(2.5, 2.5, 4, 4));
        sign.addEllipse(QRectF(9.5, 9.5, 4, 4));
        sign.moveTo(13, 2);
        sign.lineTo(3, 14);
        painter.drawPath(sign);
        painter.setPen(QPen(Qt::black, 1.3));
        painter.drawPath(sign);
        return QCursor(pixmap, 7, 0);
    }();
    return cursor;
}

void setCursorShape(QWidget* widget, BarHitZone::Cursor cursor)
{
    switch (cursor) {
    case BarHitZone::Cursor::Unchanged:
        return;
    case BarHitZone::Cursor::Arrow:
        widget->setCursor(Qt::ArrowCursor);
        return;
    case BarHitZone::Cursor::PointingHand:
        widget->setCursor(Qt::PointingHandCursor);
        return;
    case BarHitZone::Cursor::OpenHand:
        widget->setCursor(Qt::OpenHandCursor);
        return;
    case BarHitZone::Cursor::ClosedHand:
        widget->setCursor(Qt::ClosedHandCursor);
        return;
    case BarHitZone::Cursor::ResizeLeftRight:
        widget->setCursor(Qt::SizeHorCursor);
        return;
    case BarHitZone::Cursor::Percent:
        widget->setCursor(percentCursor());
        return;
    }
}

} // namespace

GantView::GantView(ProjectDocument* document, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_document(document)
    , m_axis(std::make_unique<TimeAxis>(document))
    , m_rows(std::make_unique<RowOrganaizer>(document, m_axis.get()))
    , m_painter(std::make_unique<ChartPainter>(*m_rows))
    , m_commands(std::make_unique<GanttViewCommands>(document, m_rows.get(), this))
    , m_zoom(std::make_unique<ChartZoom>(document, *m_axis, static_cast<ChartZoom::View&>(*this)))
    , m_handlers(document)
{
    declareHandlers();
    setFrameShape(QFrame::NoFrame);
    // The painter fills every pixel it is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // Hovering chooses the pointer's gesture before a press.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_rows->setListener(this);
    // A row's label area is what the painter lays out beside its bar,
    // without the completion modifier: hovering with it held ignores the
    // area.
    m_rows->setLabelMeasure([this](int index) { return m_painter->labelLayout(index, false).body; });
    m_rows->setShownBand([this] {
        const double top = scrollOffset().y();
        return std::pair<double, double>(top, top + viewport()->height());
    });
    addNotifications();
    m_currentTimeTimer.setInterval(currentTimeInterval);
    QObject::connect(&m_currentTimeTimer, &QTimer::timeout, viewport(), [this] { viewport()->update(); });
    m_currentTimeTimer.start();
    m_autoScroll.setInterval(100);
    QObject::connect(&m_autoScroll, &QTimer::timeout, viewport(), [this] { autoScrollStep(); });
}

GantView::~GantView()
{
    removeNotifications();
    m_rows->setListener(nullptr);
}

void GantView::declareHandlers()
{
    // Under the drawing lock the rows heard nothing either: the reload that
    // follows the unlocking catches up.
    m_handlers.on(Notifications::ReloadAllRowsInGantView, [this](const Notification&) {
        if (!m_rows->locked())
            rowsWillReload();
    });
    m_handlers.on(Notifications::ReloadAllInGantView, [this](const Notification&) {
        if (m_rows->locked())
            return;
        const Project* project = m_document->project();
        // The same items: their rows stay and only their bars move.
        reloadChart(!project || m_rows->records().size() != project->tasks().size());
    });
    m_handlers.on(Notifications::ChangeTask, [this](const Notification& n) {
        if (!m_rows->locked())
            itemsDatesChanged(n);
    });
}

void GantView::addNotifications()
{
    // Before the row organiser's: the axis grows before the rows are placed
    // on it.
    m_handlers.add();
    m_rows->addNotifications();
}

void GantView::removeNotifications()
{
    m_handlers.remove();
    m_rows->removeNotifications();
}

void GantView::rowsWillReload()
{
    // The rows are built again right after this, from dates the chart
    // did not see change (they changed under the drawing lock, or came
    // back with an undo): items that now start before the axis get
    // periods for their bars, the view keeping the date in its middle.
    // Settings put back by undo, redo or revert bring their own scale
    // and time mode: the axis is laid out afresh for them first.
    const std::optional<double> middle = middleDate();
    const double width = std::max(1, viewport()->width());
    if (!m_axis->laidOutAtSettings())
        recomputeAxis(width);
    else if (!growAxisToEarlyItems(width))
        return;
    updateScrollBars();
    scrollToMiddleDate(middle);
}

void GantView::itemsDatesChanged(const Notification& notification)
{
    const QVariant& object = notification.object();
    if (object.typeId() != QMetaType::QVariantList) {
        // A re-date announces each item alone: its id is read in place.
        qint64 id = -1;
        if (notification.objectID(id))
            itemDatesChanged(id);
        return;
    }
    bool isNumber = false;
    for (const QVariant& value : object.toList()) {
        const qint64 id = value.toLongLong(&isNumber);
        if (isNumber)
            itemDatesChanged(id);
    }
}

void GantView::itemDatesChanged(qint64 taskID)
{
    const Project* project = m_document ? m_document->project() : nullptr;
    const TaskProtocolMTG* item = project ? project->taskFromIDInt(taskID) : nullptr;
    const std::vector<Period>& periods = m_axis->periodArray();
    if (!item || periods.empty() || m_rows->rowForTask(taskID) < 0)
        return;
    const std::optional<double> start = item->startDate();
    const std::optional<double> end = item->endDate();
    if (!start)
        return;
    // A start before the axis leaves the bar where it was: the axis is made
    // again from the plan's dates (and reaches every item's start after).
    if (*start < periods.front().startDate) {
        reloadChart(false);
        return;
    }
    // One after it: the axis grows at the end, where nothing else moves.
    if (*start > periods.back().endDate) {
        m_axis->addPeriodToDate(end ? std::max(*start, *end) : *start);
        updateScrollBars();
        m_rows->refrashRowWithConnections(m_rows->rowForTask(taskID), true);
        return;
    }
    // Into the first period, or an end into the last: the axis grows there
    // by a period (the first met from the axis start when both).
    if (*start <= periods.front().endDate) {
        // Every bar moves right by the new period; the view moves along.
        const std::optional<double> middle = middleDate();
        m_axis->addPeriodToTheBegginning();
        m_rows->reDrawAllRow();
        updateScrollBars();
        scrollToMiddleDate(middle);
        viewport()->update();
        return;
    }
    if (end && *end >= periods.back().startDate && *end <= periods.back().endDate) {
        m_axis->addPeriodToTheEnd();
        updateScrollBars();
    }
}

void GantView::reload()
{
    reloadChart(true);
}

void GantView::reloadChart(bool rebuildRows)
{
    const std::optional<double> middle = middleDate();
    Project* project = m_document ? m_document->project() : nullptr;
    if (project && project->startDate() && project->endDate())
        project->setAllHoursInProject(
            DrawingNetForProject::getHoursInDocument(m_document, *project->startDate(), *project->endDate()));
    const double width = std::max(1, viewport()->width());
    recomputeAxis(width);
    m_rows->setContentWidth(std::max(width, m_axis->contentHours() * m_axis->pixelsPerHour()));
    if (rebuildRows) {
        m_rows->reBuildAllRows();
        m_rows->reBuildConnections();
    } else {
        m_rows->reDrawAllRow();
    }
    updateScrollBars();
    scrollToMiddleDate(middle);
    viewport()->update();
}

void GantView::recomputeAxis(double width)
{
    m_axis->setViewGeometry({true, width / 2.0});
    m_axis->resetWidthAndDateArray();
    m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(width);
    // Items the plan's dates leave out (a start fixed before the project's)
    // still get their bars: the axis grows to them, so that their next
    // change does not reload the chart again.
    growAxisToEarlyItems(width);
}

bool GantView::growAxisToEarlyItems(double width)
{
    Project* project = m_document ? m_document->project() : nullptr;
    if (!project || m_axis->periodArray().empty())
        return false;
    double earliest = std::numeric_limits<double>::infinity();
    for (const auto& [id, item] : project->tasks()) {
        if (item && item->startDate())
            earliest = std::min(earliest, *item->startDate());
    }
    if (!std::isfinite(earliest))
        return false;
    // Whole periods before the earliest bar leave room for a group's
    // collapse button there, as the plan's margin does before its start.
    // (Periods added here are measured at the next rebuild: their hours are
    // known, their width in points not yet.)
    const double room = BarGeometry::leadingSpace(TaskType::Group) / m_axis->pixelsPerHour();
    const auto needsRoom = [&] {
        double before = 0.0;
        const std::vector<Period>& periods = m_axis->periodArray();
        for (auto period = periods.begin(); period != periods.end() && period->endDate < earliest && before < room;
             ++period)
            before += period->widthInWorkHours;
        return before < room;
    };
    const auto reaches = [&] { return !(earliest < m_axis->periodArray().front().startDate); };
    if (reaches() && !needsRoom())
        return false;
    // One rebuild for all the periods added.
    const bool blocked = project->blockReloadAllScreen();
    project->setBlockReloadAllScreen(true);
    for (int added = 0; !reaches() && added < TimeAxis::maxPeriodsPerGrowth; ++added)
        m_axis->addPeriodToTheBegginning();
    // A few more at most: periods without working time add no room.
    for (int added = 0; needsRoom() && added < 64; ++added)
        m_axis->addPeriodToTheBegginning();
    project->setBlockReloadAllScreen(blocked);
    m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(width);
    return true;
}

std::optional<double> GantView::middleDate() const
{
    if (m_axis->periodArray().empty())
        return std::nullopt;
    return m_axis->dateForPointAtGantView(scrollOffset().x() + viewport()->width() / 2.0);
}

void GantView::scrollToMiddleDate(std::optional<double> date)
{
    if (!date)
        return;
    const double x = m_axis->getdistanceFromStartOfProjectToDate(*date);
    if (x >= 0.0)
        horizontalScrollBar()->setValue(static_cast<int>(std::lround(x - viewport()->width() / 2.0)));
}

QSizeF GantView::contentSize() const
{
    const QRectF frame = m_axis->getFrameForViewtoHours(
        m_axis->contentHours(), static_cast<int>(m_rows->visibleRows().size()), m_rows->rowHeight(),
        QSizeF(viewport()->width(), viewport()->height()));
    return frame.size();
}

QPointF GantView::scrollOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void GantView::setScrollOffset(const QPointF& offset)
{
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(offset.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y())));
}

QRectF GantView::visibleArea() const
{
    return QRectF(scrollOffset(), QSizeF(viewport()->width(), viewport()->height()));
}

void GantView::updateScrollBars()
{
    const QSizeF content = contentSize();
    m_rows->setContentWidth(content.width());
    const QSize view = viewport()->size();
    m_painter->setViewHeight(view.height());
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content.width())) - view.width()));
    verticalScrollBar()->setRange(
        -m_topInset, std::max(-m_topInset, static_cast<int>(std::ceil(content.height())) - view.height()));
}

void GantView::setTopInset(int inset)
{
    inset = std::max(0, inset);
    if (inset == m_topInset)
        return;
    // A view at the top stays at the top, the rows just below the band.
    const bool atTop = verticalScrollBar()->value() <= -m_topInset;
    m_topInset = inset;
    updateScrollBars();
    if (atTop)
        verticalScrollBar()->setValue(-m_topInset);
    viewport()->update();
}

void GantView::render(QPainter& painter, const QRectF& area, bool header)
{
    painter.save();
    painter.translate(-area.topLeft());
    // A key held on the keyboard does not change what is exported.
    ChartPainter::Options options = m_options;
    options.completionModifier = false;
    m_painter->paint(painter, area, options);
    painter.restore();
    if (header) {
        painter.save();
        painter.translate(-area.left(), 0.0);
        m_painter->paintHeader(painter, QRectF(area.left(), 0.0, area.width(), ChartSizes::headerHeight));
        painter.restore();
    }
}

QImage GantView::renderImage(const QRectF& area, bool header)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    render(painter, area, header);
    return image;
}

void GantView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPointF offset = scrollOffset();
    const QRect dirty = event->rect();
    // Rows first, limited to what was asked for; the header strip stays over
    // the top of the view whatever the vertical scroll.
    painter.save();
    painter.setClipRect(dirty);
    painter.translate(-offset);
    m_painter->paint(painter, QRectF(dirty).translated(offset), m_options);
    paintPointerOverlay(painter, QRectF(dirty).translated(offset), event->region().translated(offset.toPoint()));
    painter.restore();
    if (dirty.top() < ChartSizes::headerHeight) {
        painter.setClipRect(dirty);
        painter.translate(-offset.x(), 0.0);
        m_painter->paintHeader(painter,
                               QRectF(offset.x() + dirty.left(), 0.0, dirty.width(), ChartSizes::headerHeight));
    }
}

void GantView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // An axis laid out at other settings than the document's is not grown
    // on: the whole chart follows the settings.
    if (!m_axis->periodArray().empty() && !m_axis->laidOutAtSettings()) {
        reloadChart(false);
        return;
    }
    const double width = std::max(1, viewport()->width());
    m_axis->setViewGeometry({true, width / 2.0});
    if (!m_axis->periodArray().empty() && m_axis->periodArray().back().getPeriodEndLineXCoordinate() < width)
        m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(width);
    updateScrollBars();
}

void GantView::scrollContentsBy(int, int)
{
    // The chart moved under the pointer: the next press chooses afresh.
    m_hoverPoint = QPointF(-1.0, -1.0);
    viewport()->update();
}

void GantView::wheelEvent(QWheelEvent* event)
{
    // With the Option gestures' modifier the wheel zooms.
    if (event->modifiers() & GestureModifier::option()) {
        // A notch of 120 is three lines of scrolling; a trackpad's smooth
        // steps are fractions of one, and zoom by their share.
        const QPoint delta = event->angleDelta();
        const double lines = (delta.y() != 0 ? delta.y() : delta.x()) / 40.0;
        if (lines != 0.0)
            zoomBy(lines * -2.0);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void GantView::mousePressEvent(QMouseEvent* event)
{
    if (m_gesture) {
        // Another button while the drag's button is held does nothing, not
        // even open a menu; a new press of the drag's button (or any press
        // without it held) means the release was lost: the earlier drag
        // ends where it was, as its own undo step.
        if (event->button() != Qt::LeftButton && (event->buttons() & Qt::LeftButton)) {
            event->accept();
            return;
        }
        endDragUnderWay();
    }
    if (event->position().y() < ChartSizes::headerHeight) {
        // The primary button clears the selection, the secondary one opens
        // the time modes; other buttons do nothing there.
        if (event->button() == Qt::RightButton && !m_gesture)
            showTimeModeMenu(event->globalPosition().toPoint());
        else if (event->button() == Qt::LeftButton)
            m_rows->selectRowsWithTasks({}, false);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    m_lastPointer = at;
    // A press in the two points at the view's left or right edge does
    // nothing, not even select.
    if (BarHitZone::inEdgeMargin(at.x(), QRectF(viewport()->rect())))
        return;
    const QPointF point = chartPoint(at);
    const int index = m_rows->findRowAtY(point.y());
    const PGRow* row = m_rows->row(index);
    event->accept();
    if (!row) {
        // The empty chart below the rows: a click there clears the selection.
        m_rows->deselectAllRows();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (pressScrollButton(index, point) || pressCollapseButton(index, point))
        return;
    // Hovering chose the gesture; a press elsewhere than the pointer rested,
    // with the completion modifier held, or after the plan moved the bar
    // under the resting pointer, chooses it from here.
    if (m_hover.row != index || m_hoverPoint != at || (event->modifiers() & GestureModifier::option())
        || m_hover.taskId != row->taskId || m_hover.bar != row->bar)
        updateHover(at, event->modifiers());
    const int eventType = m_hover.row == index ? m_hover.eventType : 0;
    const Qt::KeyboardModifier option = GestureModifier::option();
    // Ctrl toggles the item in the selection, unless Ctrl is the completion
    // modifier and the press starts a completion.
    const bool completion = eventType == 4 || eventType == 5;
    const bool toggle = (event->modifiers() & Qt::ControlModifier) && !(option == Qt::ControlModifier && completion);
    m_rows->selectRowByClick(index, toggle, !toggle && (event->modifiers() & Qt::ShiftModifier));
    setHover({index, eventType, false, false, row->taskId, row->bar});
    beginGesture(index, eventType, point);
    if (eventType == 6)
        viewport()->setCursor(Qt::ClosedHandCursor);
}

void GantView::mouseMoveEvent(QMouseEvent* event)
{
    // A move without the drag's button held: its release was lost, and the
    // drag ends where the pointer last was before it follows this move.
    if (m_gesture && !(event->buttons() & Qt::LeftButton))
        endDragUnderWay();
    const QPointF at = event->position();
    m_lastPointer = at;
    // The modifier may have changed while another view had the keyboard.
    setCompletionModifierHeld(event->modifiers() & GestureModifier::option());
    if (!m_gesture) {
        if (!(event->buttons() & Qt::LeftButton))
            updateHover(at, event->modifiers());
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    event->accept();
    m_gesture->move(chartPoint(at));
    if (m_gesture && m_gesture->drag().gesture() == BarDrag::Gesture::Move)
        viewport()->setCursor(Qt::ClosedHandCursor);
    updateAutoScroll();
}

void GantView::updateAutoScroll()
{
    const bool scrolls = m_gesture && m_gesture->scrollsAtEdge();
    const double x = m_lastPointer.x();
    const bool nearEdge = x < autoScrollBand || x > viewport()->width() - autoScrollBand;
    if (scrolls && nearEdge) {
        if (!m_autoScroll.isActive())
            m_autoScroll.start();
    } else {
        m_autoScroll.stop();
    }
}

void GantView::autoScrollStep()
{
    if (!m_gesture) {
        m_autoScroll.stop();
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before
                  + (m_lastPointer.x() < viewport()->width() / 2.0 ? -autoScrollStepWidth : autoScrollStepWidth));
    if (bar->value() == before) {
        m_autoScroll.stop();
        return;
    }
    // The pointer stays put on the screen, so it points at a new place of
    // the chart: the drag follows it there.
    m_gesture->move(chartPoint(m_lastPointer));
}

void GantView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_gesture) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_autoScroll.stop();
    finishDrag(chartPoint(event->position()));
    updateHover(event->position(), event->modifiers());
}

void GantView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press of its own: a click on
    // a collapse button twice collapses and expands again.
    mousePressEvent(event);
}

void GantView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control)
        keyFlagsChanged(event->modifiers());
    QAbstractScrollArea::keyReleaseEvent(event);
}

void GantView::keyFlagsChanged(Qt::KeyboardModifiers modifiers)
{
    // A change of the modifier keys while the pointer rests over a bar:
    // holding the completion modifier makes the press a completion; letting
    // it go changes only the cursor, and the gesture follows the next move.
    setCompletionModifierHeld(modifiers & GestureModifier::option());
    if (m_gesture)
        return;
    const Hover before = m_hover;
    updateHover(m_lastPointer, modifiers);
    if (!(modifiers & GestureModifier::option()) && m_hover.row == before.row)
        m_hover.eventType = before.eventType;
}

void GantView::setCompletionModifierHeld(bool held)
{
    if (m_options.completionModifier == held)
        return;
    m_options.completionModifier = held;
    // Every row's labels change.
    repaintChartRect(visibleArea());
}

void GantView::leaveEvent(QEvent* event)
{
    // The gesture under way goes on to its release.
    if (!m_gesture) {
        setHover({});
        viewport()->setCursor(Qt::ArrowCursor);
    }
    QAbstractScrollArea::leaveEvent(event);
}

QPointF GantView::chartPoint(const QPointF& viewportPoint) const
{
    return viewportPoint + scrollOffset();
}

void GantView::updateHover(const QPointF& viewportPoint, Qt::KeyboardModifiers modifiers)
{
    if (viewportPoint.y() < ChartSizes::headerHeight) {
        setHover({});
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    if (BarHitZone::inEdgeMargin(viewportPoint.x(), QRectF(viewport()->rect())))
        return;
    m_hoverPoint = viewportPoint;
    const QPointF point = chartPoint(viewportPoint);
    const int index = m_rows->findRowAtY(point.y());
    const PGRow* row = m_rows->row(index);
    if (!row || !row->placed) {
        setHover({});
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    BarHitZone::Input input;
    input.kind = row->kind;
    input.bar = row->bar;
    input.body = m_rows->labelArea(index);
    input.leftHandleWidth = ChartSizes::handleSide;
    input.rightHandleWidth = ChartSizes::handleSide;
    input.completionModifier = modifiers & GestureModifier::option();
    const Project* project = m_document ? m_document->project() : nullptr;
    input.direction = project ? project->direction() : Direction::Forward;
    const BarHitZone::Result zone = BarHitZone::hover(input, QPointF(point.x(), point.y() - row->y));
    Hover next;
    next.row = index;
    next.taskId = row->taskId;
    next.bar = row->bar;
    // A zone that keeps the event type keeps it only on the same row.
    next.eventType = zone.eventType ? *zone.eventType : (m_hover.row == index ? m_hover.eventType : 0);
    // The handles stay as they were where the zone leaves them alone: also
    // beyond the label area, until the pointer leaves the row.
    const bool keepsHandles = !zone.eventType.has_value() || *zone.eventType == 0;
    next.handles = zone.showHandle || (keepsHandles && m_hover.row == index && m_hover.handles);
    next.leftHandle = zone.showHandle ? point.x() < row->bar.left() + row->bar.width() / 2.0
                                      : m_hover.row == index && m_hover.leftHandle;
    if (input.completionModifier)
        next.handles = false;
    if (const auto button = scrollButton(index); button && button->frame.contains(point)) {
        setHover({index, 1, false, false, row->taskId, row->bar});
        viewport()->setCursor(Qt::PointingHandCursor);
        return;
    }
    if (row->kind == TaskType::Group) {
        if (collapseButtonHitArea(*row).contains(point.x(), point.y() - row->y)) {
            setHover({index, 1, false, false, row->taskId, row->bar});
            viewport()->setCursor(Qt::PointingHandCursor);
            return;
        }
    }
    setHover(next);
    setCursorShape(viewport(), zone.cursor);
}

void GantView::setHover(const Hover& hover)
{
    const Hover old = m_hover;
    m_hover = hover;
    // The handles are painted beside the bar, on its row's line.
    const bool otherHandle = hover.handles && old.leftHandle != hover.leftHandle;
    if (old.row != hover.row || old.handles != hover.handles || otherHandle) {
        if (old.handles)
            rowChanged(old.row);
        if (hover.handles)
            rowChanged(hover.row);
    }
}

bool GantView::pressCollapseButton(int index, const QPointF& point)
{
    const PGRow* row = m_rows->row(index);
    if (!row || row->kind != TaskType::Group || !row->placed)
        return false;
    if (!collapseButtonHitArea(*row).contains(point.x(), point.y() - row->y))
        return false;
    return m_rows->toggleGroupAsUndoStep(index);
}

void GantView::beginGesture(int index, int eventType, const QPointF& point)
{
    m_gesture = ChartGesture::press({m_document, *m_rows, *m_axis, *this}, index, eventType, point);
    if (m_gesture)
        m_gesture->start(point);
}

void GantView::cancelDrag()
{
    if (!m_gesture)
        return;
    m_autoScroll.stop();
    m_endedGesture = std::move(m_gesture);
    m_endedGesture->cancel();
    viewport()->setCursor(Qt::ArrowCursor);
}

void GantView::endDragUnderWay()
{
    if (!m_gesture)
        return;
    m_autoScroll.stop();
    finishDrag(chartPoint(m_lastPointer));
    viewport()->setCursor(Qt::ArrowCursor);
}

void GantView::hideEvent(QHideEvent* event)
{
    endDragUnderWay();
    QAbstractScrollArea::hideEvent(event);
}

void GantView::focusOutEvent(QFocusEvent* event)
{
    endDragUnderWay();
    // Its release goes to another window.
    setCompletionModifierHeld(false);
    QAbstractScrollArea::focusOutEvent(event);
}

void GantView::changeEvent(QEvent* event)
{
    // The labels are painted in the system's font: a new one measures them
    // again.
    if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::ThemeChange) {
        m_painter->reloadLabelFont();
        m_rows->invalidateLabelAreas();
        m_requested += viewport()->rect();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

bool GantView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture || gesture->gestureType() == Qt::ZoomNativeGesture
            || gesture->gestureType() == Qt::EndNativeGesture) {
            m_zoom->pinch(*gesture);
            event->accept();
            return true;
        }
    }
    // The release goes where the grab went: the drag ends here instead.
    if (event->type() == QEvent::UngrabMouse)
        endDragUnderWay();
    if (event->type() == QEvent::ToolTip) {
        showNoteToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GantView::showNoteToolTip(const QHelpEvent& event)
{
    // The notes of an item show over its note image.
    const QPointF point = chartPoint(event.pos());
    const int index = event.pos().y() < ChartSizes::headerHeight ? -1 : m_rows->findRowAtY(point.y());
    const PGRow* row = m_rows->row(index);
    const Project* project = m_document ? m_document->project() : nullptr;
    const TaskProtocolMTG* item = row && project ? project->taskFromIDInt(row->taskId) : nullptr;
    if (item) {
        const std::optional<QRectF> note = m_painter->labelLayout(index, m_options.completionModifier).note;
        if (note && note->contains(point)) {
            const QRect onView = note->translated(-scrollOffset()).toAlignedRect();
            QToolTip::showText(event.globalPos(), item->notes(), viewport(), onView);
            return;
        }
    }
    QToolTip::hideText();
}

void GantView::finishDrag(const QPointF& point)
{
    m_gesture->release(point);
    // Kept until the next gesture ends: a bus handler may have ended this
    // one while its release was still under way.
    m_endedGesture = std::move(m_gesture);
}

std::optional<BarGeometry::ScrollButton> GantView::scrollButton(int index) const
{
    const PGRow* row = m_rows->row(index);
    if (!row || row->hidden || !row->placed)
        return std::nullopt;
    const QRectF frame = row->frame(m_rows->contentWidth());
    const QRectF visible = visibleArea();
    const QSizeF size(ChartSizes::scrollButtonSide, ChartSizes::scrollButtonSide);
    // The label area holds the bar: a bar in view needs no labels measured.
    if (!BarGeometry::scrollToBarButton(row->bar, frame, visible, size))
        return std::nullopt;
    return BarGeometry::scrollToBarButton(m_rows->labelArea(index), frame, visible, size);
}

bool GantView::pressScrollButton(int index, const QPointF& point)
{
    const std::optional<BarGeometry::ScrollButton> button = scrollButton(index);
    if (!button || !button->frame.contains(point))
        return false;
    const PGRow* row = m_rows->row(index);
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(BarGeometry::scrollToBarX(row->barOnCanvas(), viewport()->width()))));
    return true;
}

void GantView::paintPointerOverlay(QPainter& painter, const QRectF& area, const QRegion& exposed)
{
    // The scroll-to-bar buttons of the rows in the area whose bars lie out
    // of view: a rounded square with a chevron toward the bar.
    const auto [first, last] = m_rows->visibleRowsBetween(area.top(), area.bottom());
    const QColor fill = ChartPainter::themeColor("TableHeaderFillColor", QColor(240, 240, 240));
    const QColor border = ChartPainter::themeColor("TableHeaderBorderColor", QColor(200, 200, 200));
    const QColor chevron = ChartPainter::themeColor("TableHeaderLabelColor", QColor(80, 80, 80));
    bool saved = false;
    for (int i = first; i < last; ++i) {
        const std::optional<BarGeometry::ScrollButton> button =
            scrollButton(m_rows->visibleRows()[static_cast<std::size_t>(i)]);
        // A button outside what is repainted would be clipped away whole:
        // antialiased, it costs more than the rows beside it.
        if (!button || !exposed.intersects(button->frame.toAlignedRect().adjusted(-1, -1, 1, 1)))
            continue;
        if (!saved) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            saved = true;
        }
        const QRectF frame = button->frame;
        painter.setPen(QPen(border, 1.0));
        painter.setBrush(fill);
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
        const double dx = frame.width() * (button->pointsLeft ? 0.15 : -0.15);
        QPainterPath arrow;
        arrow.moveTo(frame.center() + QPointF(dx, -frame.height() * 0.25));
        arrow.lineTo(frame.center() + QPointF(-dx, 0.0));
        arrow.lineTo(frame.center() + QPointF(dx, frame.height() * 0.25));
        painter.setPen(QPen(chevron, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arrow);
    }
    if (saved)
        painter.restore();

    const PGRow* hovered = m_hover.handles ? m_rows->row(m_hover.row) : nullptr;
    if (hovered && hovered->placed && !m_gesture) {
        // A black dot filling four fifths of the handle, beside the end of
        // the bar's half the pointer is over: the end a link drag starts from.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const QRectF bar = hovered->barOnCanvas();
        const QSizeF side(ChartSizes::handleSide, ChartSizes::handleSide);
        const QRectF handle = m_hover.leftHandle ? BarGeometry::leftHandleFrame(bar, side)
                                                 : BarGeometry::rightHandleFrame(bar, side);
        painter.drawEllipse(
            handle.adjusted(handle.width() / 10, handle.height() / 10, -handle.width() / 10, -handle.height() / 10));
        painter.restore();
    }
    if (m_gesture)
        m_gesture->paint(painter, area);
}

void GantView::showTimeModeMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    const char* titles[] = {QT_TR_NOOP("Day"), QT_TR_NOOP("Week"), QT_TR_NOOP("Month"), QT_TR_NOOP("Year")};
    const TimeMode current = m_axis->timeMode();
    for (const TimeMode mode : {TimeMode::Day, TimeMode::Week, TimeMode::Month, TimeMode::Year}) {
        QAction* action = menu.addAction(tr(titles[storedTimeMode(mode)]));
        action->setCheckable(true);
        action->setChecked(mode == current);
        QObject::connect(action, &QAction::triggered, this, [this, mode] { setTimeMode(mode); });
    }
    m_commands->runMenu(menu, globalPos);
}

void GantView::setTimeMode(TimeMode mode)
{
    m_zoom->setTimeMode(mode);
}

void GantView::zoomBy(double delta)
{
    m_zoom->zoomBy(delta);
}

double GantView::viewWidth() const
{
    return viewport()->width();
}

double GantView::scrollX() const
{
    return horizontalScrollBar()->value();
}

void GantView::scrollXTo(double x)
{
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x)));
}

void GantView::layOutAtSettings(bool recompute)
{
    if (recompute)
        recomputeAxis(std::max(1, viewport()->width()));
    else
        m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(std::max(1, viewport()->width()));
    m_rows->rescaleAllRows();
    updateScrollBars();
}

void GantView::repaintView()
{
    viewport()->update();
}

void GantView::repaintChartRect(const QRectF& rect)
{
    const QRect onView = rect.translated(-scrollOffset()).toAlignedRect().adjusted(-2, -2, 2, 2) & viewport()->rect();
    if (onView.isEmpty())
        return;
    m_requested += onView;
    viewport()->update(onView);
}

void GantView::repaintArrow(qint64 linkID)
{
    arrowChanged(linkID);
}

void GantView::rowChanged(int index)
{
    const PGRow* row = m_rows->row(index);
    if (!row)
        return;
    // The whole line: the bar, its baseline and its side labels.
    repaintChartRect(QRectF(scrollOffset().x(), row->y, viewport()->width(), row->height));
    // Its arrows follow through arrowChanged once the organiser has laid
    // their routes out again.
}

void GantView::rowsChanged(const std::vector<int>& rows)
{
    // A re-date can change every row: only those on screen are repainted,
    // neighbouring lines as one band.
    const QPointF offset = scrollOffset();
    const double width = viewport()->width();
    const double top = offset.y() - 2.0;
    const double bottom = offset.y() + viewport()->height() + 2.0;
    double bandTop = 0.0;
    double bandBottom = -1.0;
    const auto flush = [&] {
        if (bandBottom >= bandTop)
            repaintChartRect(QRectF(offset.x(), bandTop, width, bandBottom - bandTop));
    };
    // The lines alone are read: rows off screen may wait to be placed.
    const std::vector<PGRow>& records = m_rows->records();
    for (int index : rows) {
        const PGRow* row = index >= 0 && index < static_cast<int>(records.size())
            ? &records[static_cast<std::size_t>(index)]
            : nullptr;
        if (!row || row->y + row->height < top || row->y > bottom)
            continue;
        if (bandBottom >= bandTop && row->y >= bandTop && row->y <= bandBottom) {
            bandBottom = std::max(bandBottom, row->y + row->height);
            continue;
        }
        flush();
        bandTop = row->y;
        bandBottom = row->y + row->height;
    }
    flush();
}

void GantView::rowLabelsChanged(int index)
{
    // Only the row's band is needed: a row waiting to be placed stays so.
    if (const PGRow* row = m_rows->record(index))
        repaintChartRect(QRectF(scrollOffset().x(), row->y, viewport()->width(), row->height));
}

void GantView::arrowChanged(qint64 linkID)
{
    arrowsChanged({linkID});
}

void GantView::arrowsChanged(const std::vector<qint64>& linkIDs)
{
    const QRectF view = QRectF(scrollOffset(), QSizeF(viewport()->size())).adjusted(-3.0, -3.0, 3.0, 3.0);
    for (const QRectF& bounds : m_arrowBounds.changed(linkIDs, m_rows->connectionOrginizer(), view))
        repaintChartRect(bounds);
}

void GantView::arrowsReloaded()
{
    m_arrowBounds.reload(m_rows->connectionOrginizer());
    m_requested += viewport()->rect();
    viewport()->update();
}

void GantView::rowsLaidOut()
{
    updateScrollBars();
    m_requested += viewport()->rect();
    viewport()->update();
}

void GantView::selectionChanged()
{
    m_requested += viewport()->rect();
    viewport()->update();
}

void GantView::moveRowToVisibleRect(int index)
{
    const PGRow* row = m_rows->row(index);
    // A row inside a closed group shows as that group, as in the outline:
    // its own bar is not drawn, and going to it would leave the group's
    // collapse button beside the view.
    while (row && row->hidden && row->parentRow >= 0)
        row = m_rows->row(row->parentRow);
    if (!row)
        return;
    const QRectF view = visibleArea();
    const double top = row->y - ChartSizes::headerHeight - m_topInset;
    if (row->y < view.top() + ChartSizes::headerHeight + m_topInset)
        verticalScrollBar()->setValue(static_cast<int>(std::floor(top)));
    else if (row->y + row->height > view.bottom())
        verticalScrollBar()->setValue(static_cast<int>(std::ceil(row->y + row->height - view.height())));
    if (!row->placed)
        return;
    // The whole bar with 20 points beside it, a partly hidden one too; a
    // group's with its collapse button. A bar longer than the view shows
    // its start.
    const QRectF bar = row->barOnCanvas();
    const double left = bar.left() - BarGeometry::leadingSpace(row->kind);
    double x = view.left();
    if (view.left() > left)
        x = left - 20.0;
    else if (bar.right() > view.right())
        x = std::min(bar.right() - view.width() + 20.0, left - 20.0);
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(std::max(0.0, x))));
}
