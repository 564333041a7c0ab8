/*
 * Connects Qt's events to the diagram organizer: input becomes organizer calls, and the
 * organizer's listener callbacks come back as repaints, scrolling and notifications. Two
 * coordinate systems meet here, the viewport's pixels and the canvas's units, and canvasPoint and
 * viewportRect convert between them from the zoom and the scroll bars. A press, a link drag and a
 * title edit each outlast one event, so they remember an item id and look the box up again,
 * because a new layout may have replaced it. Title edits end through closeTitleEditor, apart from
 * teardown in the destructor, and are committed before a new press, zoom step or document takes
 * over.
 */
#include "NetworkDiagramView.h"

#include "CVDocument.h"
#include "GestureModifier.h"
#include "NDTitleEditor.h"
#include "NetworkDiagramPainter.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Wide enough for the widest box outline and the rubber band.
constexpr double strokeMargin = 4;
// The title editor reaches to the boxes' right text margin, clear of a
// group's collapse button, whatever the width of the title it starts with.
constexpr double titleEditorRightInset = 34;

} // namespace

NetworkDiagramView::NetworkDiagramView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_organizer(std::make_unique<NetworkDiagramOrganizer>(m_measurer))
{
    setObjectName(QStringLiteral("networkDiagramView"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // exposed rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    m_organizer->setListener(this);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(autoScrollInterval);
    connect(m_autoScroll, &QTimer::timeout, this, &NetworkDiagramView::autoScrollStep);
}

NetworkDiagramView::~NetworkDiagramView()
{
    // The editor's focus-out must not commit into a diagram being torn down.
    if (m_titleEditor) {
        m_titleEditor->disconnect(this);
        delete m_titleEditor.data();
    }
    // The listener goes first, so that nothing reported while the document is detached reaches a
    // view in destruction.
    m_organizer->setListener(nullptr);
    m_organizer->setDocument(nullptr);
}

void NetworkDiagramView::commitOpenTitleEdit()
{
    // The text is read as an argument, before closeTitleEditor clears m_titleEditor.
    if (m_titleEditor)
        closeTitleEditor(true, m_titleEditor->toPlainText());
}

void NetworkDiagramView::setDocument(CVDocument* document)
{
    // Must come before m_document changes: the commit goes to the document the edit began in.
    commitOpenTitleEdit();
    m_pressedID.reset();
    m_document = document;
    m_organizer->setDocument(document);
    if (document)
        m_organizer->drawTasksAndConnectsWithSavedSelected(true);
    // Needed without a document too, when no layout was requested above and the range would
    // otherwise be stale.
    updateScrollRange();
    viewport()->update();
}

QPointF NetworkDiagramView::canvasPoint(QPointF viewportPoint) const
{
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // At zoom 2 with a scroll of 100, viewport x 50 is canvas x (50 + 100) / 2 = 75.
    return (viewportPoint + scrolled) / m_magnification;
}

QRectF NetworkDiagramView::viewportRect(const QRectF& canvasRect) const
{
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The inverse of canvasPoint: at zoom 2 with a scroll of 100, canvas x 75 returns to 150 - 100
    // = 50. The scroll is in zoomed pixels, so it is subtracted after the scaling.
    return QRectF(canvasRect.topLeft() * m_magnification - scrolled, canvasRect.size() * m_magnification);
}

void NetworkDiagramView::updateScrollRange()
{
    const QSize port = viewport()->size();
    // The organizer works in canvas units, so an 800 pixel port at zoom 2 is passed as 400.
    const QSizeF canvas = m_organizer->canvasSizeForViewport(QSizeF(port) / m_magnification);
    const int width = int(std::ceil(canvas.width() * m_magnification));
    const int height = int(std::ceil(canvas.height() * m_magnification));
    horizontalScrollBar()->setPageStep(port.width());
    verticalScrollBar()->setPageStep(port.height());
    // The range is what doesn't fit: a zoomed width of 1000 in a port of 800 gives 0 to 200, and a
    // canvas smaller than the port gives 0. Narrowing the range also pulls the current value back
    // inside it.
    horizontalScrollBar()->setRange(0, std::max(0, width - port.width()));
    verticalScrollBar()->setRange(0, std::max(0, height - port.height()));
}

void NetworkDiagramView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    placeTitleEditor();
}

void NetworkDiagramView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A theme change: the named colours are looked up again as everything repaints.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        viewport()->update();
}

void NetworkDiagramView::scrollContentsBy(int dx, int dy)
{
    // What stays in view is moved, only the uncovered strip is painted.
    viewport()->scroll(dx, dy);
    // QWidget::scroll moves child widgets as well. The editor's place is computed afresh from the
    // scroll bars rather than shifted by dx and dy, so the move isn't counted twice.
    placeTitleEditor();
}

void NetworkDiagramView::paintEvent(QPaintEvent* event)
{
    // The appearance is looked up for each paint, which is why changeEvent only has to ask for a
    // repaint.
    const NetworkDiagramPainter diagramPainter(*m_organizer, {false, NamedColors::currentAppearance()});
    QPainter painter(viewport());
    painter.fillRect(event->rect(), diagramPainter.color(QStringLiteral("NDViewFill")));
    // Translating before scaling makes the painter scale a canvas point first and then shift it by
    // the scroll in pixels, the same mapping as viewportRect.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(m_magnification, m_magnification);
    // The event's rectangle is in pixels; the painter expects the exposed area in canvas units.
    const QRectF exposed = painter.transform().inverted().mapRect(QRectF(event->rect()));
    diagramPainter.paint(painter, exposed);
}

QRectF NetworkDiagramView::rubberBandRect() const
{
    const auto band = m_organizer->connectOrganizer().newConnectedPath();
    if (!band)
        return {};
    // A drag up or to the left gives a negative size, hence normalized(). A band from (50, 40) to
    // (20, 60) becomes 30 by 20 at (20, 40), then 38 by 28 at (16, 36) with the margin.
    return QRectF(band->first, band->second).normalized().adjusted(-strokeMargin, -strokeMargin, strokeMargin,
                                                                     strokeMargin);
}

void NetworkDiagramView::repaintCanvasRect(const QRectF& canvasRect)
{
    // Null means that both width and height are zero, as with no rubber band; a rectangle flat in
    // one direction only still goes on.
    if (canvasRect.isNull())
        return;
    // Fractions of a pixel are rounded outwards, then a further pixel is added on each side, in
    // device pixels whatever the zoom.
    viewport()->update(viewportRect(canvasRect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void NetworkDiagramView::diagramLaidOut()
{
    // A link drag doesn't survive a new layout: with the id gone, the next move or timer tick
    // finds no pressed box and stops the scrolling.
    m_pressedID.reset();
    updateScrollRange();
    viewport()->update();
    if (m_editedID && !m_organizer->taskViewForID(*m_editedID) && m_titleEditor) {
        // The box went with a rebuild (an undo from the menu): nothing to commit into.
        closeTitleEditor(false, {});
        return;
    }
    // The edited box may have moved in the new layout, so the editor follows it.
    placeTitleEditor();
}

void NetworkDiagramView::boxesChanged(const std::vector<const NDTaskView*>& boxes)
{
    // Rows are stacked at this pitch: with a pitch of 120, row 2 covers canvas y 240 to 360. A box
    // with a negative row has no cell, and only its frame is repainted.
    const double pitch = m_organizer->maxHeightView();
    for (const NDTaskView* box : boxes) {
        // The box's whole row cell: a box whose height changed was centred
        // in it again, and its old frame goes too.
        const QRectF frame = NetworkDiagramPainter::repaintRect(*box);
        repaintCanvasRect(box->row >= 0 ? frame.united(QRectF(frame.left(), box->row * pitch, frame.width(), pitch))
                                        : frame);
        for (const auto* lines : {&box->fromConnections, &box->toConnections})
            for (const NetworkDiagramConnect* line : *lines)
                repaintCanvasRect(line->bounds());
    }
}

void NetworkDiagramView::sendBoxesChanged(const std::vector<NDTaskView*>& boxes)
{
    // A vector of plain pointers doesn't convert to a vector of const pointers, so the list is
    // copied for the listener method.
    boxesChanged(std::vector<const NDTaskView*>(boxes.begin(), boxes.end()));
}

void NetworkDiagramView::diagramRecoloured()
{
    viewport()->update();
}

void NetworkDiagramView::newConnectionChanged()
{
    // The band's old place and its new one.
    repaintCanvasRect(m_lastRubberBand);
    // After a drag has ended this stores an empty rectangle, so a later call has no old band to
    // erase.
    m_lastRubberBand = rubberBandRect();
    repaintCanvasRect(m_lastRubberBand);
}

void NetworkDiagramView::scrollBoxToVisible(const NDTaskView& box)
{
    // Tested in canvas units against the part of the canvas in view.
    const QRectF frame = box.frame;
    const QRectF visible(canvasPoint(QPointF(0, 0)), QSizeF(viewport()->size()) / m_magnification);
    // Only an axis on which the box lies wholly outside is scrolled.
    const auto scrollTo = [this](QScrollBar* bar, double canvasOffset) {
        // The scroll bar limits the value to its range: a box at canvas x 0 asks for -10 and gets
        // 0.
        bar->setValue(int(std::lround(canvasOffset * m_magnification)));
    };
    // The box ends up just inside the edge it was beyond, with 10 units to spare. With 0 to 800 in
    // view, a box from 900 to 1100 scrolls to 1100 - 800 + 10 = 310, which shows 310 to 1110.
    if (frame.left() > visible.right())
        scrollTo(horizontalScrollBar(), frame.right() - visible.width() + 10);
    else if (frame.right() < visible.left())
        scrollTo(horizontalScrollBar(), frame.left() - 10);
    if (frame.top() > visible.bottom())
        scrollTo(verticalScrollBar(), frame.bottom() - visible.height() + 10);
    else if (frame.bottom() < visible.top())
        scrollTo(verticalScrollBar(), frame.top() - 10);
}

void NetworkDiagramView::selectionChanged(const std::vector<qint64>& ids)
{
    // The window, its inspectors and toolbar follow the selection through
    // the same announcement the chart makes.
    QVariantList list;
    list.reserve(qsizetype(ids.size()));
    for (qint64 id : ids)
        list.append(id);
    // The document is the notification's sender, so without one nothing is posted and only the
    // signal below goes out.
    if (m_document)
        NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, list, m_document);
    emit diagramSelectionChanged();
}

bool NetworkDiagramView::canZoomIn() const
{
    // The tolerance absorbs floating-point error at the limit. It is far below the millionth that
    // boundsZoomWithDelta rounds to, so it can't hide a real step.
    return m_magnification < maximumMagnification - 1e-9;
}

bool NetworkDiagramView::canZoomOut() const
{
    return m_magnification > minimumMagnification + 1e-9;
}

void NetworkDiagramView::boundsZoomWithDelta(double delta)
{
    // Steps of a hundredth, so repeated steps land on the limits exactly.
    const double wanted = std::round((m_magnification + delta) * 1e6) / 1e6;
    // A step past a limit lands on it: 3.99 + 0.02 gives 4. A further step changes nothing and
    // returns below, leaving an open title edit alone and sending no signal.
    const double next = std::clamp(wanted, minimumMagnification, maximumMagnification);
    if (next == m_magnification)
        return;
    // The canvas point under the pointer stays under it.
    QPointF centre = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(centre.toPoint()))
        centre = QRectF(viewport()->rect()).center();
    // Has to be taken while m_magnification still holds the old zoom, since canvasPoint divides by
    // it.
    const QPointF anchor = canvasPoint(centre);
    m_magnification = next;
    // The range must follow the new zoom before the values are set, or the scroll bars would cut
    // them off at the old limits.
    updateScrollRange();
    // Solves canvasPoint for the scroll value. With no scroll, the pointer at x 300 and a step
    // from 1 to 1.05, the value is 315 - 300 = 15, and (300 + 15) / 1.05 is 300 again.
    horizontalScrollBar()->setValue(int(std::lround(anchor.x() * next - centre.x())));
    verticalScrollBar()->setValue(int(std::lround(anchor.y() * next - centre.y())));
    // The editor's font was scaled for the zoom at which it opened and isn't scaled again, so the
    // edit is closed here.
    commitOpenTitleEdit();
    viewport()->update();
    emit magnificationChanged(next);
}

void NetworkDiagramView::wheelEvent(QWheelEvent* event)
{
    // Without the modifier the wheel scrolls as in any scroll area.
    if (!(event->modifiers() & GestureModifier::option())) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One step per event whatever its size; the event goes no further.
    event->accept();
    // The pixel delta is used only when the angle delta has no vertical part. Just the sign
    // counts, and an event with neither is accepted without zooming.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->pixelDelta().y();
    if (delta != 0)
        boundsZoomWithDelta(delta < 0 ? -wheelZoomStep : wheelZoomStep);
}

void NetworkDiagramView::selectAll()
{
    m_organizer->selectAllTaskViews();
    setFocus();
}

void NetworkDiagramView::undo()
{
    // The request is only posted here, with the organizer's document as sender; whoever observes
    // it carries out the undo.
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), m_organizer->document());
    setFocus();
}

void NetworkDiagramView::redo()
{
    NotificationCenter::defaultCenter().post(Notifications::WillRedo, QVariant(), m_organizer->document());
    setFocus();
}

void NetworkDiagramView::keyPressEvent(QKeyEvent* event)
{
    // Accepted before the key is known, so keys without a case below don't travel on to the parent
    // widget either.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_organizer->addTaskAfterSelection(TaskType::Task);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        m_organizer->deleteSelectedTasks();
        return;
    case Qt::Key_F2: {
        // The last selected box's title.
        std::optional<qint64> last;
        if (m_document)
            if (const std::vector<qint64>& ids = m_document->projectOrganizer()->selectedTaskID; !ids.empty())
                last = ids.back();
        if (last)
            editTitle(*last);
        return;
    }
    default:
        return;
    }
}

NDTaskView* NetworkDiagramView::pressedBox() const
{
    // Null when nothing is pressed, and also when the pressed item no longer has a box. Callers
    // must handle both.
    return m_pressedID ? m_organizer->taskViewForID(*m_pressedID) : nullptr;
}

void NetworkDiagramView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Comes before the hit test and before m_pressedID is set: if the commit causes a new layout,
    // it can neither invalidate the box found below nor clear the new press.
    commitOpenTitleEdit();
    setFocus(Qt::MouseFocusReason);
    const QPointF point = canvasPoint(event->position());
    NDTaskView* box = m_organizer->taskViewAt(point);
    if (!box) {
        m_organizer->deselectTaskViews();
        return;
    }
    if (box->kind() == NDTaskView::Kind::group) {
        auto* group = static_cast<NDGroup*>(box);
        // The button's frame is relative to its box: a click at (130, 60) on a box at (100, 40) is
        // tested as (30, 20). Returning here records no press, so the button can't start a link
        // drag.
        if (group->collapseButtonFrame().contains(point - box->frame.topLeft())) {
            m_organizer->toggleGroupCollapsed(*group);
            return;
        }
    }
    // A box without an id couldn't be found again during the drag, so it takes no press.
    if (!box->viewID)
        return;
    m_pressedID = box->viewID;
    // Forgets the last drag's band, so the first move has no old place to repaint.
    m_lastRubberBand = {};
    sendBoxesChanged(m_organizer->connectOrganizer().beginNewConnection(box));
}

void NetworkDiagramView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton) || !pressedBox()) {
        m_autoScroll->stop();
        return;
    }
    // The organizer moves the band first; newConnectionChanged then reads its new place. Scrolling
    // comes last because it may move the canvas and update the band once more.
    sendBoxesChanged(m_organizer->connectOrganizer().dragNewConnection(canvasPoint(event->position())));
    newConnectionChanged();
    autoScrollDrag(event->position());
}

QPoint NetworkDiagramView::autoScrollDelta(QPointF point) const
{
    // The nearer the edge (or the farther past it), the faster.
    const auto along = [](double at, double length) {
        // Half the depth into the margin, rounded up, with the depth limited to twice the margin.
        // With a margin of 24, a pointer at 10 gives -7 pixels a step and one at -100 gives -24.
        // In a viewport too small to keep the margins apart, this near edge wins.
        if (at < autoScrollMargin)
            return -int(std::ceil(std::min(autoScrollMargin * 2.0, autoScrollMargin - at) / 2));
        if (at > length - autoScrollMargin)
            return int(std::ceil(std::min(autoScrollMargin * 2.0, at - (length - autoScrollMargin)) / 2));
        return 0;
    };
    const QSize port = viewport()->size();
    return {along(point.x(), port.width()), along(point.y(), port.height())};
}

void NetworkDiagramView::autoScrollDrag(QPointF viewportPoint)
{
    // Kept for the timer's steps, which have no mouse event to read the position from.
    m_dragPoint = viewportPoint;
    if (autoScrollDelta(viewportPoint).isNull()) {
        m_autoScroll->stop();
        return;
    }
    autoScrollStep();
    // An active timer isn't restarted, because that would begin its interval again and steady
    // mouse moves could hold off its ticks.
    if (!m_autoScroll->isActive())
        m_autoScroll->start();
}

void NetworkDiagramView::autoScrollStep()
{
    const QPoint delta = autoScrollDelta(m_dragPoint);
    // Checked at every tick, since a new layout can drop the press while the pointer rests.
    if (delta.isNull() || !pressedBox()) {
        m_autoScroll->stop();
        return;
    }
    const int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
    horizontalScrollBar()->setValue(x + delta.x());
    verticalScrollBar()->setValue(y + delta.y());
    // Both bars are at their limits, so the band is still right. The timer runs on until the
    // pointer leaves the margin or the drag ends.
    if (horizontalScrollBar()->value() == x && verticalScrollBar()->value() == y)
        return;
    // The canvas moved under a pointer that did not: the band follows.
    sendBoxesChanged(m_organizer->connectOrganizer().dragNewConnection(canvasPoint(m_dragPoint)));
    newConnectionChanged();
}

void NetworkDiagramView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Any button's release stops the scrolling; if the left one is still held, the next move near
    // an edge starts it again.
    m_autoScroll->stop();
    if (event->button() != Qt::LeftButton)
        return;
    // The box is fetched before the id is cleared, because pressedBox looks it up by that id.
    NDTaskView* box = pressedBox();
    m_pressedID.reset();
    if (!box)
        return;
    // The click's selection first; then the drag ends, with a link when
    // the pointer left the source.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    m_organizer->clickTaskView(*box, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
    NetworkDiagramConnectOrganizer& lines = m_organizer->connectOrganizer();
    // A press that never became a link drag is cancelled instead, and the boxes that cancelling
    // returns are repainted.
    if (lines.drawingNew())
        lines.finishNewConnection();
    else
        sendBoxesChanged(lines.cancelNewConnection());
    // The organizer has no band left to show, so this erases the last one.
    newConnectionChanged();
}

void NetworkDiagramView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF point = canvasPoint(event->position());
        if (NDTaskView* box = m_organizer->taskViewAt(point); box && box->viewID) {
            const NDField* title = box->valueField(LabelNetworkInfoViewLabelType::title);
            // Field frames are relative to the box, so the title's is moved to canvas coordinates
            // before the test.
            if (title && title->frame.translated(box->frame.topLeft()).contains(point)) {
                event->accept();
                // The result isn't used: a double click on a title that can't be edited ends here
                // as well. No press is recorded, so the release that follows doesn't count as
                // another click.
                editTitle(*box->viewID);
                return;
            }
        }
    }
    // Elsewhere a double click is a second click.
    mousePressEvent(event);
}

bool NetworkDiagramView::editTitle(qint64 itemID)
{
    // Done before the box is looked up, as the commit may replace boxes.
    commitOpenTitleEdit();
    NDTaskView* box = m_organizer->taskViewForID(itemID);
    // The checks all come before beginTitleEdit, so returning false never leaves a kept state
    // behind.
    if (!m_document || !box || !box->drawing || !box->task())
        return false;
    const NDField* field = box->valueField(LabelNetworkInfoViewLabelType::title);
    if (!field || !field->allowEditing)
        return false;
    // The state before the edit is kept; the commit makes it a step or drops it.
    m_organizer->beginTitleEdit(*box);
    m_editedID = itemID;
    auto* editor = new NDTitleEditor(viewport());
    m_titleEditor = editor;
    QFont font = NDFontTextMeasurer::font(field->font);
    // A QFont holds its size in pixels or in points, and pixelSize() is -1 for the latter. An 11
    // pixel font at zoom 0.25 gives 2.75, rounded to 3; the lower limit of 1 keeps the size valid.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * m_magnification))));
    else
        font.setPointSizeF(font.pointSizeF() * m_magnification);
    editor->setFont(font);
    connect(editor, &NDTitleEditor::committed, this, [this](const QString& text) { closeTitleEditor(true, text); });
    connect(editor, &NDTitleEditor::cancelled, this, [this] { closeTitleEditor(false, {}); });
    // Needs m_titleEditor and m_editedID set, and must precede begin(), which is given the width
    // and minimum height set here.
    placeTitleEditor();
    editor->begin(box->task()->title(), editor->width(), editor->minimumHeight());
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void NetworkDiagramView::placeTitleEditor()
{
    if (!m_titleEditor || !m_editedID)
        return;
    const NDTaskView* box = m_organizer->taskViewForID(*m_editedID);
    const NDField* field = box ? box->valueField(LabelNetworkInfoViewLabelType::title) : nullptr;
    if (!field)
        return;
    QRectF area = field->frame;
    // In a box 200 wide, a title field ending at 60 is extended to 166. A field that already
    // reaches farther keeps its own edge.
    area.setRight(std::max(area.right(), box->frame.width() - titleEditorRightInset));
    const QRect place = viewportRect(area.translated(box->frame.topLeft())).toAlignedRect().adjusted(-3, -3, 3, 3);
    m_titleEditor->move(place.topLeft());
    m_titleEditor->setFixedWidth(place.width());
    m_titleEditor->setMinimumHeight(place.height());
    // The height is only raised: an editor already taller than the field stays as it is.
    if (m_titleEditor->height() < place.height())
        m_titleEditor->setFixedHeight(place.height());
}

void NetworkDiagramView::closeTitleEditor(bool commit, const QString& text)
{
    // Both members are copied and cleared before anything else happens. Hiding the editor can take
    // its focus and a commit can lay the diagram out again; either may lead back into this class,
    // which must then find no edit open.
    NDTitleEditor* editor = m_titleEditor.data();
    const std::optional<qint64> id = m_editedID;
    m_titleEditor.clear();
    m_editedID.reset();
    if (editor) {
        editor->disconnect(this);
        editor->hide();
        // Deleted later because this may be running inside one of the editor's own signals.
        editor->deleteLater();
    }
    if (!id)
        return;
    NDTaskView* box = m_organizer->taskViewForID(*id);
    // An edit that was begun ends in one of these two calls. A commit whose box or document has
    // gone is cancelled, so the kept state doesn't linger.
    if (commit && box && m_document)
        m_organizer->commitTitleEdit(*box, text);
    else
        // Nothing changed: the state kept when the edit began is dropped.
        m_organizer->cancelTitleEdit();
    // Focus returns to the diagram only if it was here, nowhere or in the editor. When the edit
    // ended because another widget was clicked, that widget keeps it.
    if (hasFocus() || !window()->focusWidget() || window()->focusWidget() == editor)
        setFocus(Qt::OtherFocusReason);
}
