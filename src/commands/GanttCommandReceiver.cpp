#include "GanttCommandReceiver.h"

#include "CVDocument.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "Project.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"
#include "UndoRedoManager.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <iterator>
#include <set>

namespace {

std::vector<qint64> idsFrom(const QVariant& object)
{
    std::vector<qint64> ids;
    if (object.typeId() == QMetaType::QVariantList) {
        const QVariantList list = object.toList();
        ids.reserve(list.size());
        for (const QVariant& id : list)
            ids.push_back(id.toLongLong());
    } else if (object.isValid()) {
        ids.push_back(object.toLongLong());
    }
    return ids;
}

QVariantList listOf(const std::vector<qint64>& ids)
{
    QVariantList list;
    list.reserve(qsizetype(ids.size()));
    for (qint64 id : ids)
        list.append(id);
    return list;
}

} // namespace

QVariant PositionObject::toVariant() const
{
    return QVariantMap{{QStringLiteral("position"), position}, {QStringLiteral("ID"), ID}};
}

PositionObject PositionObject::fromVariant(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    PositionObject where;
    where.position = map.value(QStringLiteral("position"), unsigned(AfterNoRow)).toUInt();
    where.ID = map.value(QStringLiteral("ID"), -1).toLongLong();
    return where;
}

GanttCommandReceiver::GanttCommandReceiver(CVDocument* document)
    : m_document(document)
    , m_organizer(document)
{
    // The history listens from the start, so that the first command is undoable.
    m_document->undoRedoManager();
}

GanttCommandReceiver::~GanttCommandReceiver() = default;

Project* GanttCommandReceiver::project() const
{
    return m_document->project();
}

void GanttCommandReceiver::post(const QString& name, const QVariant& object)
{
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

void GanttCommandReceiver::observe(const QString& name, std::function<void(const Notification&)> command)
{
    m_observers.push_back(NotificationCenter::defaultCenter().addObserver(
        name, this, [this, command = std::move(command)](const Notification& notification) {
            if (notification.concerns(m_document))
                command(notification);
        }));
}

void GanttCommandReceiver::viewWillAppear()
{
    if (isRegistered())
        return;
    // Requests to select ("SelectTask") go to the chart's row organiser,
    // which sets the selection and tells it here.
    observe(Notifications::ChangedSelectedTask,
            [this](const Notification& n) { selectTasks(idsFrom(n.object())); });
    observe(Notifications::MoveCopyInPosition,
            [this](const Notification& n) { copyOrMove(PositionObject::fromVariant(n.object())); });
    observe(Notifications::WillUndo, [this](const Notification&) { undo(); });
    observe(Notifications::WillRedo, [this](const Notification&) { redo(); });
    observe(Notifications::WillAddTask, [this](const Notification& n) { addTask(n.object().toInt()); });
    observe(Notifications::GDeleteTask, [this](const Notification&) { deleteTask(); });
    observe(Notifications::WillConnectTasks,
            [this](const Notification& n) { connectTasks(n.object().toUInt()); });
    observe(Notifications::WillDisconnectTasks, [this](const Notification&) { disconnectTasks(); });
    observe(Notifications::WillSelectAssignments, [this](const Notification& n) {
        announceRowsWhen(m_organizer.selectAssignments(n.object().toLongLong()));
    });
    observe(Notifications::WillDeleteAssignments, [this](const Notification& n) {
        announceRowsWhen(m_organizer.deleteAssignments(n.object().toLongLong()));
    });
    observe(Notifications::WillClearAssignments,
            [this](const Notification&) { announceRowsWhen(m_organizer.clearAssignments()); });
    observe(Notifications::GroupTasks, [this](const Notification&) { groupTasks(); });
    observe(Notifications::UngroupTasks, [this](const Notification&) { ungroupTasks(); });
}

void GanttCommandReceiver::viewWillDisappear()
{
    m_observers.clear();
}

void GanttCommandReceiver::selectTasks(std::vector<qint64> ids)
{
    m_organizer.setSelectedTaskID(std::move(ids));
    if (m_selectionChanged)
        m_selectionChanged(m_organizer.selectedTaskID());
}

bool GanttCommandReceiver::announceRowsWhen(bool changed)
{
    if (changed)
        post(Notifications::ReloadAllRowsInGantView);
    return changed;
}

void GanttCommandReceiver::addTask(int kind)
{
    if (kind < 1 || kind > 3)
        return;
    Project* plan = project();
    const std::vector<qint64>& selection = m_organizer.selectedTaskID();
    const qint64 anchor = selection.empty() ? -1 : selection.back();
    plan->setLastTaskEditedID(anchor);
    plan->setBlockCalculatingCriticalPath(true);
    post(Notifications::UndoManagerAddChanges);
    const qint64 added = plan->addNewTask(static_cast<TaskProtocolMTG::Kind>(kind), anchor);
    post(Notifications::SelectTask, QVariantList{added});
    post(QStringLiteral("PDidNewTask"), added);
    post(Notifications::MoveRowToVisibleRect, added);
    plan->setBlockCalculatingCriticalPath(false);
    plan->calculatingCriticalPath(true);
}

void GanttCommandReceiver::deleteTask()
{
    Project* plan = project();
    const std::vector<qint64> selection = m_organizer.selectedTaskID();
    if (selection.empty())
        return;
    const qint64 last = selection.back();
    plan->setLastTaskEditedID(last);
    std::vector<qint64> shown;
    shown.reserve(plan->tasks().size());
    for (const auto& [id, item] : plan->tasks())
        shown.push_back(id);
    const std::vector<qint64> order = TaskOrderings(*plan).taskIDsSortedByPosition(std::move(shown));
    const auto lastAt = std::find(order.begin(), order.end(), last);
    if (lastAt == order.end())
        return;
    const std::vector<qint64> bottomUp = TaskOrderings(*plan).reversedTaskIDsSortedByPosition(selection);

    post(Notifications::UndoManagerAddChanges);
    post(Notifications::RefrashLockAllDrawNotifications, true);
    plan->setBlockCalculatingCriticalPath(true);
    plan->removeTasks(bottomUp);
    post(Notifications::RefrashLockAllDrawNotifications, false);
    post(Notifications::ReloadAllRowsInGantView);
    plan->setBlockCalculatingCriticalPath(false);
    plan->calculatingCriticalPath(true);

    // The nearest item that survived, below the last selected one in the
    // order before the deletion, or above it when none below survived (the
    // neighbours may have gone with the selection or inside a deleted group).
    qint64 next = -1;
    for (auto it = lastAt + 1; it != order.end() && next < 0; ++it)
        if (plan->taskFromID(*it))
            next = *it;
    for (auto it = std::make_reverse_iterator(lastAt); it != order.rend() && next < 0; ++it)
        if (plan->taskFromID(*it))
            next = *it;
    post(Notifications::SelectTask, next < 0 ? QVariantList() : QVariantList{next});
    post(Notifications::ReloadAllResourceView);
    post(Notifications::MoveRowToVisibleRect);
    post(QStringLiteral("PDidDeleteTask"));
}

void GanttCommandReceiver::groupTasks()
{
    const std::vector<qint64>& selection = m_organizer.selectedTaskID();
    if (selection.empty())
        return;
    Project* plan = project();
    plan->setLastTaskEditedID(selection.back());
    post(Notifications::UndoManagerAddChanges);
    const qint64 group = plan->groupTasks(std::set<qint64>(selection.begin(), selection.end()));
    plan->setLastTaskEditedID(group);
    post(Notifications::SelectTask, QVariantList{group});
    post(Notifications::ChangedSelectedTask, QVariantList{group});
    post(Notifications::MoveRowToVisibleRect, group);
    post(QStringLiteral("PGroupTask"), group);
    post(Notifications::ReloadAllRowsInGantView);
    plan->calculatingCriticalPath(true);
}

void GanttCommandReceiver::ungroupTasks()
{
    const std::vector<qint64> selection = m_organizer.selectedTaskID();
    bool removed = false;
    for (qint64 id : selection) {
        Project* plan = project();
        TaskProtocolMTG* item = plan->taskFromID(id);
        if (!item || item->kind() != TaskProtocolMTG::Kind::Group)
            continue;
        if (!removed) {
            plan->setLastTaskEditedID(id);
            post(Notifications::UndoManagerAddChanges);
            post(Notifications::RefrashLockAllDrawNotifications, true);
        }
        // A copy: the move edits the group's own list.
        const std::set<qint64> children = static_cast<Group*>(item)->allChildrens();
        plan->moveTasks(children, id, false);
        plan->removeTask(id);
        removed = true;
    }
    if (!removed)
        return;
    post(Notifications::RefrashLockAllDrawNotifications, false);
    post(Notifications::ReloadAllRowsInGantView);
    post(Notifications::SelectTask);
    post(Notifications::MoveRowToVisibleRect);
    project()->calculatingCriticalPath(true);
}

void GanttCommandReceiver::indent()
{
    if (!m_organizer.selectedTaskID().empty())
        project()->moveTasksRight(m_organizer.selectedTaskID());
}

void GanttCommandReceiver::outdent()
{
    if (!m_organizer.selectedTaskID().empty())
        project()->moveTasksLeft(m_organizer.selectedTaskID());
}

void GanttCommandReceiver::copySelection()
{
    DataContainer* clipboard = m_document->dataContainer();
    clipboard->tasksIDsForCopy = m_organizer.selectedTaskID();
    clipboard->tasksIDsForMove.clear();
    // Other programs get the copied titles; nothing to write leaves what
    // the pasteboard held.
    const QString titles = Pasteboard::copiedTitles(*project(), clipboard->tasksIDsForCopy);
    if (!titles.isEmpty())
        Pasteboard::writePlainText(titles);
}

void GanttCommandReceiver::cutSelection()
{
    DataContainer* clipboard = m_document->dataContainer();
    const std::vector<qint64>& selection = m_organizer.selectedTaskID();
    const std::set<qint64> withChildren =
        project()->getFullListForCopyFrom(std::set<qint64>(selection.begin(), selection.end()));
    clipboard->tasksIDsForMove.assign(withChildren.begin(), withChildren.end());
    clipboard->tasksIDsForCopy.clear();
}

std::vector<qint64> GanttCommandReceiver::copyOrMove(PositionObject where)
{
    Project* plan = project();
    DataContainer* clipboard = m_document->dataContainer();
    const bool copying = !clipboard->tasksIDsForCopy.empty();
    // What is still there of what was copied or cut.
    std::vector<qint64> ids;
    for (qint64 id : copying ? clipboard->tasksIDsForCopy : clipboard->tasksIDsForMove)
        if (plan->taskFromID(id))
            ids.push_back(id);
    if (ids.empty() || where.position > PositionObject::AfterNoRow)
        return {};
    const bool inside = where.position == PositionObject::Inside;
    const bool after = where.position != PositionObject::Before;
    if (where.ID >= 0 && !plan->taskFromID(where.ID))
        return {};
    if (inside && where.ID < 0)
        return {};
    // The items moved with their subtrees; the anchor must not be among them.
    const std::vector<qint64> outer = plan->getUpperLevelsTasks(ids);
    if (!copying) {
        const std::set<qint64> moving = plan->getFullListForCopyFrom(std::set<qint64>(outer.begin(), outer.end()));
        if (moving.count(where.ID))
            return {};
    }

    plan->setBlockCalculatingCriticalPath(true);
    plan->setBlockOperation(true);
    post(Notifications::SelectTask);
    post(Notifications::UndoManagerAddProjectToBuffer);
    post(Notifications::RefrashLockAllDrawNotifications, true);
    std::vector<qint64> pasted;
    const std::set<qint64> items(outer.begin(), outer.end());
    if (copying) {
        pasted = inside ? plan->copyAndInsertTasks(items, where.ID) : plan->copyTasks(items, where.ID, after);
    } else {
        std::set<qint64> moving = items;
        if (inside)
            plan->insertTasks(moving, where.ID);
        else
            plan->moveTasks(moving, where.ID, after);
        pasted = TaskOrderings(*plan).taskIDsSortedByPosition(outer);
        // The moved items are now what a next paste copies.
        clipboard->tasksIDsForCopy = pasted;
        clipboard->tasksIDsForMove.clear();
        post(Notifications::ChangeRelationsCount);
    }
    post(Notifications::RefrashLockAllDrawNotifications, false);
    post(Notifications::UndoManagerMoveBufferProjectToList);
    post(Notifications::ReloadAllRowsInGantView);
    post(Notifications::ReloadAllResourceView);
    // Drawing is unlocked and the rows exist: the last pasted item is selected.
    if (!pasted.empty()) {
        post(Notifications::SelectTask, QVariantList{pasted.back()});
        post(Notifications::MoveRowToVisibleRect, QVariantList{pasted.back()});
    }
    plan->setBlockOperation(false);
    plan->setBlockCalculatingCriticalPath(false);
    plan->calculatingCriticalPath(true);
    return pasted;
}
