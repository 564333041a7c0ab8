/*
 * Keeps the viewport, the scroll bars and the time axis in step with the document and paints the
 * part of the chart in view. A change of scale or mode is stored in the project settings first;
 * then the axis is filled again, the rows are rescaled, the scroll ranges are updated and the view
 * is centred on its former middle date. Callbacks from the row organiser become repaint requests,
 * which also add up in m_requested. Painting works in chart coordinates, shifted by the scroll
 * offset, while the header follows only the horizontal scroll.
 */
#include "ChartCanvas.h"

#include "ConnectionOrginizer.h"
#include "ProjectDocument.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"
#include "ZoomRules.h"

#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

// The present moment moves on the axis slowly; the line is placed again
// every quarter of an hour.
constexpr int currentTimeInterval = 900 * 1000;

} // namespace

// The axis, the rows and the painter are each built from the one before, so their declaration
// order in the class matters; they are destroyed in reverse.
ChartCanvas::ChartCanvas(ProjectDocument* document, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_document(document)
    , m_axis(std::make_unique<TimeAxis>(document))
    , m_rows(std::make_unique<RowOrganaizer>(document, m_axis.get()))
    , m_painter(std::make_unique<ChartPainter>(*m_rows))
{
    setFrameShape(QFrame::NoFrame);
    // The painter fills every pixel it is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // The listener is in place before notifications are switched on, so a change arriving from
    // then on reaches the canvas.
    m_rows->setListener(this);
    m_rows->addNotifications();
    m_currentTimeTimer.setInterval(currentTimeInterval);
    QObject::connect(&m_currentTimeTimer, &QTimer::timeout, viewport(), [this] { viewport()->update(); });
    m_currentTimeTimer.start();
}

ChartCanvas::~ChartCanvas()
{
    // Notifications stop before the listener is cleared, and both happen while the rows and the
    // viewport still exist.
    m_rows->removeNotifications();
    m_rows->setListener(nullptr);
}

void ChartCanvas::reload()
{
    // A view that has no width yet counts as one point wide, so the axis never gets a width of
    // zero.
    const double width = std::max(1, viewport()->width());
    m_axis->setViewGeometry({true, width / 2.0});
    m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(width);
    // The content is never narrower than the view: 200 hours at 3.6 points make 720, so a view of
    // 1000 gives a content width of 1000.
    m_rows->setContentWidth(std::max(width, m_axis->contentHours() * m_axis->pixelsPerHour()));
    // Rows come before arrows, because the arrows run between them; the arrows inside hidden rows
    // are taken out last.
    m_rows->reBuildAllRows();
    m_rows->connectionOrginizer().reDrawAllArrowsConnections();
    m_rows->connectionOrginizer().removeArrowsFromInsideHiddenRows();
    updateScrollBars();
    viewport()->update();
}

QSizeF ChartCanvas::contentSize() const
{
    const QRectF frame = m_axis->getFrameForViewtoHours(
        m_axis->contentHours(), static_cast<int>(m_rows->visibleRows().size()), m_rows->rowHeight(),
        QSizeF(viewport()->width(), viewport()->height()));
    return frame.size();
}

QPointF ChartCanvas::scrollOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ChartCanvas::setScrollOffset(const QPointF& offset)
{
    // The scroll bars hold whole points and limit the value to their range, so the offset read
    // back can differ from the one set.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(offset.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y())));
}

QRectF ChartCanvas::visibleArea() const
{
    return QRectF(scrollOffset(), QSizeF(viewport()->width(), viewport()->height()));
}

void ChartCanvas::updateScrollBars()
{
    const QSizeF content = contentSize();
    m_rows->setContentWidth(content.width());
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    // Rounding up keeps the last part of a point reachable: content 1500.2 wide in a view of 1000
    // scrolls from 0 to 501. Content that fits gets the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content.width())) - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content.height())) - view.height()));
}

void ChartCanvas::render(QPainter& painter, const QRectF& area, bool header)
{
    painter.save();
    painter.translate(-area.topLeft());
    m_painter->paint(painter, area, m_options);
    painter.restore();
    if (header) {
        painter.save();
        // Only the horizontal shift applies here, so the header stays at the top of the output
        // whatever the area's top is.
        painter.translate(-area.left(), 0.0);
        m_painter->paintHeader(painter, QRectF(area.left(), 0.0, area.width(), ChartPainter::headerHeight));
        painter.restore();
    }
}

QImage ChartCanvas::renderImage(const QRectF& area, bool header)
{
    // The size is rounded to whole pixels: an area 300.4 wide gives an image 300 wide.
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    render(painter, area, header);
    return image;
}

void ChartCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPointF offset = scrollOffset();
    const QRect dirty = event->rect();
    // Rows first, limited to what was asked for; the header strip stays over
    // the top of the view whatever the vertical scroll.
    painter.save();
    painter.setClipRect(dirty);
    painter.translate(-offset);
    // The dirty rectangle is in view coordinates and the painter expects chart coordinates: x 100
    // in a view scrolled by 400 is x 500 on the chart.
    m_painter->paint(painter, QRectF(dirty).translated(offset), m_options);
    painter.restore();
    if (dirty.top() < ChartPainter::headerHeight) {
        // The restore above dropped the clip, so it is set again for the header.
        painter.setClipRect(dirty);
        painter.translate(-offset.x(), 0.0);
        m_painter->paintHeader(painter,
                               QRectF(offset.x() + dirty.left(), 0.0, dirty.width(), ChartPainter::headerHeight));
    }
}

void ChartCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const double width = std::max(1, viewport()->width());
    m_axis->setViewGeometry({true, width / 2.0});
    // Enlarging the view can leave its right side without periods; the axis is filled again only
    // when its last period ends short of the new width.
    if (!m_axis->periodArray().empty() && m_axis->periodArray().back().getPeriodEndLineXCoordinate() < width)
        m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(width);
    updateScrollBars();
}

void ChartCanvas::scrollContentsBy(int, int)
{
    // The whole view is repainted instead of moving its pixels, since a vertical move would carry
    // the fixed header along.
    viewport()->update();
}

void ChartCanvas::wheelEvent(QWheelEvent* event)
{
    // With Alt (the Option gestures' modifier) the wheel zooms.
    if (event->modifiers() & Qt::AltModifier) {
        // Qt can report a wheel turn with Alt held as horizontal, so x is used when y is zero.
        const QPoint delta = event->angleDelta();
        // A usual wheel notch of 120 gives 3 steps and a delta of -6, which zooms in. An event of
        // less than 40 units gives no step and leaves the scale alone.
        const int steps = (delta.y() != 0 ? delta.y() : delta.x()) / 40;
        if (steps != 0)
            zoomBy(steps * -2.0);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ChartCanvas::mousePressEvent(QMouseEvent* event)
{
    // In the header a right click opens the time mode menu, and any other button clears the
    // selection.
    if (event->position().y() < ChartPainter::headerHeight) {
        if (event->button() == Qt::RightButton)
            showTimeModeMenu(event->globalPosition().toPoint());
        else
            m_rows->selectRowsWithTasks({}, false);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ChartCanvas::showTimeModeMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    const char* titles[] = {QT_TR_NOOP("Day"), QT_TR_NOOP("Week"), QT_TR_NOOP("Month"), QT_TR_NOOP("Year")};
    // The loop index serves as both the title's index and the mode number, so the titles have to
    // stay in the order of the modes.
    const quint64 current = m_axis->timeMode();
    for (quint64 mode = 0; mode < 4; ++mode) {
        QAction* action = menu.addAction(tr(titles[mode]));
        action->setCheckable(true);
        action->setChecked(mode == current);
        QObject::connect(action, &QAction::triggered, this, [this, mode] { setTimeMode(mode); });
    }
    menu.exec(globalPos);
}

void ChartCanvas::setTimeMode(quint64 mode)
{
    // A mode number outside Day to Year gives no state, and the settings are left untouched.
    const std::optional<ZoomRules::State> state = ZoomRules::timeModeSwitch(static_cast<qint64>(mode));
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!state || !settings)
        return;
    const double halfWidth = viewport()->width() / 2.0;
    // The middle date is read while the axis still works at the old scale; after the settings
    // change the same point would stand for another date.
    const std::optional<double> middle = m_axis->dateForPointAtGantView(scrollOffset().x() + halfWidth);
    settings->setTimeMode(state->timeMode);
    settings->setHorisontalScale(state->horisontalScale);
    m_axis->resetWidthAndDateArray();
    m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(std::max(1, viewport()->width()));
    m_rows->rescaleAllRows();
    // The scroll range has to be updated before the position is set, or the bar would limit the
    // new value to the old range.
    updateScrollBars();
    if (middle) {
        // With the middle date at 2400 and a view of 1000, the scroll position becomes 1900. A
        // negative distance leaves the position alone.
        const double x = m_axis->getdistanceFromStartOfProjectToDate(*middle);
        if (x >= 0.0)
            horizontalScrollBar()->setValue(static_cast<int>(std::lround(x - halfWidth)));
    }
    viewport()->update();
}

void ChartCanvas::zoomBy(double delta)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    const double halfWidth = viewport()->width() / 2.0;
    const std::optional<double> middle = m_axis->dateForPointAtGantView(scrollOffset().x() + halfWidth);
    const ZoomRules::State next = ZoomRules::changeHorisontalScale(settings->horisontalScale(), delta);
    // The comparison has to come before setTimeMode, which overwrites the old mode. Only a change
    // of mode resets the axis; a zoom within one mode just fills it again.
    const bool modeChanged = next.timeMode != settings->timeMode();
    settings->setHorisontalScale(next.horisontalScale);
    settings->setTimeMode(next.timeMode);
    if (modeChanged)
        m_axis->resetWidthAndDateArray();
    m_axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(std::max(1, viewport()->width()));
    m_rows->rescaleAllRows();
    updateScrollBars();
    if (middle) {
        const double x = m_axis->getdistanceFromStartOfProjectToDate(*middle);
        if (x >= 0.0)
            horizontalScrollBar()->setValue(static_cast<int>(std::lround(x - halfWidth)));
    }
    viewport()->update();
}

void ChartCanvas::repaintChartRect(const QRectF& rect)
{
    // The rectangle is rounded outwards and widened by two pixels, so drawing that spills slightly
    // over its edges is repainted too. What lies outside the view is cut off, and nothing is
    // requested if no part remains.
    const QRect onView = rect.translated(-scrollOffset()).toAlignedRect().adjusted(-2, -2, 2, 2) & viewport()->rect();
    if (onView.isEmpty())
        return;
    m_requested += onView;
    viewport()->update(onView);
}

void ChartCanvas::rowChanged(int index)
{
    const RowRecord* row = m_rows->row(index);
    if (!row)
        return;
    // The whole line: the bar, its baseline and its side labels.
    repaintChartRect(QRectF(scrollOffset().x(), row->y, viewport()->width(), row->height));
    // Its arrows follow through arrowChanged once the organiser has laid
    // their routes out again.
}

void ChartCanvas::rowLabelsChanged(int index)
{
    const RowRecord* row = m_rows->row(index);
    if (row)
        repaintChartRect(QRectF(scrollOffset().x(), row->y, viewport()->width(), row->height));
}

void ChartCanvas::arrowChanged(qint64 linkID)
{
    // The old route and the new one.
    if (const auto it = m_arrowBounds.find(linkID); it != m_arrowBounds.end())
        repaintChartRect(it->second);
    // A link that has no arrow now gets only its old area repainted, which removes the arrow from
    // view. For the others the new bounds are kept, so the next change knows what to repaint.
    if (const ConnectionOrginizer::Arrow* arrow = m_rows->connectionOrginizer().arrow(linkID)) {
        const QRectF bounds = arrow->route.bounds();
        m_arrowBounds[linkID] = bounds;
        repaintChartRect(bounds);
    }
}

void ChartCanvas::arrowsReloaded()
{
    // The bounds are collected again from scratch, so links that have gone leave no entry behind.
    m_arrowBounds.clear();
    for (const auto& [id, arrow] : m_rows->connectionOrginizer().relationsToArrowOrginizers())
        m_arrowBounds.emplace(id, arrow.route.bounds());
    m_requested += viewport()->rect();
    viewport()->update();
}

void ChartCanvas::rowsLaidOut()
{
    // The number of visible rows sets the content height, so the scroll ranges follow each new
    // layout.
    updateScrollBars();
    m_requested += viewport()->rect();
    viewport()->update();
}

void ChartCanvas::selectionChanged()
{
    m_requested += viewport()->rect();
    viewport()->update();
}

void ChartCanvas::moveRowToVisibleRect(int index)
{
    const RowRecord* row = m_rows->row(index);
    if (!row)
        return;
    const QRectF view = visibleArea();
    // Scrolling to this offset puts the row directly under the header: with a header 40 high, a
    // row at 500 needs 460.
    const double top = row->y - ChartPainter::headerHeight;
    if (row->y < view.top() + ChartPainter::headerHeight)
        verticalScrollBar()->setValue(static_cast<int>(std::floor(top)));
    else if (row->y + row->height > view.bottom())
        verticalScrollBar()->setValue(static_cast<int>(std::ceil(row->y + row->height - view.height())));
    // The view moves sideways only when the bar is completely out of sight, and then leaves 40
    // points free before its start. A row that is not placed causes no sideways move.
    const QRectF bar = row->barOnCanvas();
    if (row->placed && (bar.right() < view.left() || bar.left() > view.right()))
        horizontalScrollBar()->setValue(static_cast<int>(std::lround(bar.left() - 40.0)));
}
