/*
 * Holds the network diagram's canvas and ties its work to being shown. setDocument gives the
 * canvas a project and sets up a handler that turns WillAddTask into a new task after the
 * selection; showing registers that handler, and hiding unregisters it and takes the document away
 * from the canvas. Because showing alone does not hand the document back, setDocument has to be
 * called again after a hide. The Edit commands repeat their own can-checks, so calling one at the
 * wrong time does nothing.
 */
#include "NetworkDiagramViewController.h"

#include "CVDocument.h"
#include "NDTitleEditor.h"
#include "NetworkDiagramView.h"
#include "Notification.h"
#include "NotificationHandlers.h"
#include "NotificationNames.h"
#include "TaskProtocolMTG.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

NetworkDiagramViewController::NetworkDiagramViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NetworkDiagramViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new NetworkDiagramView(this);
    layout->addWidget(m_view);
}

NetworkDiagramViewController::~NetworkDiagramViewController()
{
    removeObservers();
}

void NetworkDiagramViewController::setDocument(CVDocument* document)
{
    // Read first, since removeObservers makes it false. A controller that was listening goes on
    // listening with the new document's handlers.
    const bool observing = isObserving();
    removeObservers();
    m_document = document;
    m_handlers.reset();
    if (document) {
        m_handlers = std::make_unique<NotificationHandlers>(document);
        m_handlers->on(Notifications::WillAddTask, [this](const Notification& n) { projectAddTask(n.object()); });
    }
    // The diagram starts from the project as it is now.
    m_view->setDocument(document);
    if (observing || isVisible())
        addObservers();
}

void NetworkDiagramViewController::setIsActive(bool active)
{
    m_isActive = active;
}

bool NetworkDiagramViewController::isObserving() const
{
    return m_handlers && m_handlers->isRegistered();
}

void NetworkDiagramViewController::addObservers()
{
    if (m_handlers && !m_handlers->isRegistered())
        m_handlers->add();
}

void NetworkDiagramViewController::removeObservers()
{
    if (m_handlers && m_handlers->isRegistered())
        m_handlers->remove();
}

void NetworkDiagramViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window; the
    // handlers were kept then, and the focus stays where it was.
    if (event->spontaneous())
        return;
    addObservers();
    m_view->setFocus(Qt::OtherFocusReason);
}

void NetworkDiagramViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window keeps its handlers; a switch to the chart does not.
    if (event->spontaneous())
        return;
    removeObservers();
    // Out of the window the diagram answers nothing: the next switch back
    // wires and rebuilds it again. An open title edit is committed first,
    // while the document is still there.
    m_view->setDocument(nullptr);
}

void NetworkDiagramViewController::projectAddTask(const QVariant& kind)
{
    // A kind that is no number, or no known kind, is ignored.
    const int typeId = kind.typeId();
    // The type is tested because toInt would also convert a text such as "3", which must not pass
    // as a kind.
    const bool number = typeId == QMetaType::Int || typeId == QMetaType::UInt || typeId == QMetaType::LongLong
        || typeId == QMetaType::ULongLong || typeId == QMetaType::Short || typeId == QMetaType::UShort;
    const std::optional<TaskType> type = number ? TaskProtocolMTG::kindFromStored(kind.toInt()) : std::nullopt;
    if (type)
        m_view->organizer().addTaskAfterSelection(*type);
}

bool NetworkDiagramViewController::canSelectAll() const
{
    const NetworkDiagramOrganizer& organizer = m_view->organizer();
    // With 5 items visible and 5 selected there is nothing left to select, so the answer is false;
    // with 3 selected it is true.
    return m_document && organizer.visibleCount() > 0 && organizer.selectedCount() != organizer.visibleCount();
}

bool NetworkDiagramViewController::canDeselectAll() const
{
    return m_document && m_view->organizer().selectedCount() > 0;
}

bool NetworkDiagramViewController::canDelete() const
{
    return canDeselectAll();
}

void NetworkDiagramViewController::selectAll()
{
    if (canSelectAll())
        m_view->selectAll();
}

void NetworkDiagramViewController::deselectAll()
{
    if (canDeselectAll())
        m_view->organizer().deselectTaskViews();
}

void NetworkDiagramViewController::deleteSelection()
{
    if (canDelete())
        m_view->organizer().deleteSelectedTasks();
}
