// The project's item operations: new items after an anchor, removal with
// dense rows, outline numbers and changes of kind.

#include "Project.h"

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "CriticalPathBlock.h"
#include "Group.h"
#include "Materials.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectDocument.h"
#include "Staff.h"
#include "Task.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>
#include <unordered_set>

namespace {

Group* asGroup(TaskProtocolMTG* item) { return TaskProtocolMTG::asGroup(item); }


} // namespace

qint64 Project::getPositionForAddingTaskAfterTask(qint64 afterID) const
{
    TaskProtocolMTG* anchor = taskFromIDInt(afterID);
    if (!anchor)
        return taskCount();
    if (const Group* group = asGroup(anchor); group && group->collapsedInUI())
        return anchor->curentPosition() + static_cast<qint64>(group->attachedChildrens().size()) + 1;
    return anchor->curentPosition() + 1;
}

qint64 Project::getFatherIDForAddingTaskAfterTask(qint64 afterID) const
{
    TaskProtocolMTG* anchor = taskFromIDInt(afterID);
    if (!anchor)
        return -1;
    if (const Group* group = asGroup(anchor); group && !group->collapsedInUI())
        return afterID;
    return anchor->father();
}

std::unique_ptr<TaskProtocolMTG> Project::createTaskForPosition(qint64 position, TaskType kind,
                                                                qint64 father)
{
    switch (kind) {
    case TaskType::MileStone:
        return MileStone::initWithDefaultsAndTitle(newTaskName(QCoreApplication::translate("Project", "Milestone")),
                                                   position, father, m_document);
    case TaskType::Task:
        return Task::initWithDefaultsAndTitle(newTaskName(QCoreApplication::translate("Project", "Task")), position,
                                              father, m_document);
    case TaskType::Group:
        return Group::initWithDefaultsAndTitle(newTaskName(QCoreApplication::translate("Project", "Group")), position,
                                               father, m_document);
    default:
        qWarning("We must never be here: %s position %lld kind %d father %lld", Q_FUNC_INFO,
                 static_cast<long long>(position), static_cast<int>(kind), static_cast<long long>(father));
        return nullptr;
    }
}

qint64 Project::addNewTask(TaskType kind, qint64 afterID)
{
    return addNewTask(kind, std::nullopt, afterID);
}

qint64 Project::addNewTask(TaskType kind, const QString& name, qint64 afterID)
{
    return addNewTask(kind, std::optional<QString>(name), afterID);
}

qint64 Project::addNewTask(TaskType kind, const std::optional<QString>& name, qint64 afterID)
{
    const qint64 position = getPositionForAddingTaskAfterTask(afterID);
    const qint64 father = getFatherIDForAddingTaskAfterTask(afterID);
    std::unique_ptr<TaskProtocolMTG> made = createTaskForPosition(position, kind, father);
    if (!made)
        return -1;
    // Appending after the last row moves nothing.
    if (position < taskCount()) {
        for (auto& [id, item] : m_tasks) {
            if (item->curentPosition() >= position)
                item->setCurentPosition(item->curentPosition() + 1);
        }
    }
    // The constructor clamps the row to the items stored before it.
    made->setCurentPosition(position);
    const bool last = position == taskCount();
    TaskProtocolMTG* item = addTasksObject(std::move(made));
    if (name)
        item->title(*name);
    {
        ChangeScope scope(this);
        if (father >= 0)
            item->father(father);
        // The new item may end the plan (start a backward one).
        requestReloadDates(-1);
    }
    if (!(last && father < 0 && numberAfterTopLevelOf(item, afterID)))
        renumberSiblingsOf(item);
    if (ProjectViews* views = m_document ? m_document->views() : nullptr)
        views->insertTaskToTree(item->uniqueID(), afterID, father);
    if (!name)
        NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
    return item->uniqueID();
}

qint64 Project::addTask(std::unique_ptr<TaskProtocolMTG> item)
{
    if (!item)
        return -1;
    const qint64 id = addTasksObject(std::move(item))->uniqueID();
    // A paste adds its items one by one: the plan's other end follows them
    // once, when the paste ends with the critical path or the next change.
    m_changePass.requestProjectRollUp();
    formWBSStrings();
    return id;
}

void Project::removeTask(qint64 id)
{
    const auto found = m_tasks.find(id);
    if (found == m_tasks.end())
        return;
    std::unique_ptr<TaskProtocolMTG> removed = std::move(found->second);
    m_tasks.erase(found);
    m_taskSlots.note(m_tasks, id);
    itemStored(id, true);
    m_titleNumbers.note(removed->title(), -1);
    graphChanged();
    m_visibleTasks.erase(id);
    // Whatever followed the item moves: the path follows once, after the
    // last removal, unless a command holds it for its own end.
    CriticalPathBlock path(this, true);
    ++m_removalDepth;
    {
        ChangeScope scope(this);
        removed->killSelf();
        // The plan's other end may have been this item's.
        requestReloadDates(-1);
    }
    if (--m_removalDepth == 0) {
        compactRows();
        formWBSStrings();
    }
}

void Project::removeTasks(const std::vector<qint64>& ids)
{
    CriticalPathBlock path(this, true);
    ++m_removalDepth;
    {
        ChangeScope scope(this);
        for (qint64 id : ids)
            removeTask(id);
    }
    if (--m_removalDepth == 0) {
        compactRows();
        formWBSStrings();
    }
}

std::vector<qint64> Project::compactRows()
{
    // Rows are mostly dense already: then each item stands at its row.
    std::vector<TaskProtocolMTG*> ordered(m_tasks.size(), nullptr);
    bool dense = true;
    for (const auto& [id, item] : m_tasks) {
        const qint64 row = item->curentPosition();
        if (row < 0 || row >= static_cast<qint64>(ordered.size()) || ordered[static_cast<std::size_t>(row)]) {
            dense = false;
            break;
        }
        ordered[static_cast<std::size_t>(row)] = item.get();
    }
    if (!dense) {
        ordered = items();
        std::sort(ordered.begin(), ordered.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
            return a->curentPosition() != b->curentPosition() ? a->curentPosition() < b->curentPosition()
                                                              : a->uniqueID() < b->uniqueID();
        });
    }
    std::vector<qint64> rows;
    rows.reserve(ordered.size());
    qint64 row = 0;
    for (TaskProtocolMTG* item : ordered) {
        if (item->curentPosition() != row)
            item->setCurentPosition(row);
        rows.push_back(item->uniqueID());
        ++row;
    }
    return rows;
}

bool Project::numberAfterTopLevelOf(TaskProtocolMTG* item, qint64 anchorID)
{
    // Appended after every row at the top level: one more than the number
    // of the top-level item the anchor stands in.
    std::unordered_set<qint64> passed;
    TaskProtocolMTG* top = taskFromIDInt(anchorID);
    while (top && top->father() >= 0 && passed.insert(top->uniqueID()).second)
        top = taskFromIDInt(top->father());
    if (!top || top->father() >= 0 || top == item)
        return false;
    bool ok = false;
    const quint64 index = top->WBSString().toULongLong(&ok);
    if (!ok)
        return false;
    item->formWBSStringFromString(QString(), index + 1);
    return true;
}

void Project::renumberSiblingsOf(TaskProtocolMTG* item)
{
    // Only the new item's siblings (and their subtrees) change their numbers.
    if (Group* parent = asGroup(taskFromIDInt(item->father()))) {
        const QString& number = parent->WBSString();
        const qsizetype dot = number.lastIndexOf(QLatin1Char('.'));
        bool ok = false;
        const quint64 index = number.mid(dot + 1).toULongLong(&ok);
        if (!ok) {
            formWBSStrings();
            return;
        }
        parent->formWBSStringFromString(dot < 0 ? QString() : number.left(dot), index);
        return;
    }
    quint64 before = 0;
    std::vector<TaskProtocolMTG*> from;
    const qint64 row = item->curentPosition();
    for (const auto& [id, other] : m_tasks) {
        if (other->father() >= 0)
            continue;
        if (other->curentPosition() < row)
            ++before;
        else
            from.push_back(other.get());
    }
    std::sort(from.begin(), from.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    for (TaskProtocolMTG* sibling : from)
        sibling->formWBSStringFromString(QString(), ++before);
}

void Project::formWBSStrings()
{
    std::vector<TaskProtocolMTG*> topLevel;
    for (const auto& [id, item] : m_tasks) {
        if (item->father() < 0)
            topLevel.push_back(item.get());
    }
    std::sort(topLevel.begin(), topLevel.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    quint64 index = 0;
    for (TaskProtocolMTG* item : topLevel)
        item->formWBSStringFromString(QString(), ++index);
}

std::unique_ptr<TaskProtocolMTG> Project::transformedTaskFrom(qint64 id, TaskType kind)
{
    TaskProtocolMTG* item = taskFromIDInt(id);
    if (!item)
        return nullptr;
    switch (kind) {
    case TaskType::MileStone:
        return MileStone::toMileStoneFrom(item, m_document);
    case TaskType::Task:
        return Task::toTaskFrom(item, m_document);
    case TaskType::Group:
        return Group::toGroupFrom(item, m_document);
    default:
        qWarning("We must never be here: %s", Q_FUNC_INFO);
        return nullptr;
    }
}

void Project::transformTask(qint64 id, TaskType kind)
{
    std::unique_ptr<TaskProtocolMTG> converted = transformedTaskFrom(id, kind);
    if (converted) {
        {
            ChangeScope scope(this);
            TaskProtocolMTG* item = converted.get();
            // The old object goes when the new one takes its place; the shown
            // items name neither until they are reloaded below, or name the
            // new one while an indent holds the reloads for its end.
            if (!m_holdViewReloads)
                m_visibleTasks.erase(id);
            else if (const auto shown = m_visibleTasks.find(id); shown != m_visibleTasks.end())
                shown->second = item;
            m_titleNumbers.note(m_tasks[id]->title(), -1);
            m_tasks[id] = std::move(converted);
            m_taskSlots.note(m_tasks, id);
            itemStored(id, false);
            m_titleNumbers.note(item->title(), 1);
            // The new kind keeps the id, the parent and the links: the order
            // of the graph the loop checks walk still fits it.
            m_graphOrder.keptSteps();
            item->refreshResources();
            // The new kind keeps the old one's dates, which its links may not
            // allow: a milestone's date is the task's start, and a new group
            // is placed by its links as one moment, so that the children it
            // takes in next land where the links put it.
            item->enumerateStartDate();
            item->refreshRelations(true);
            item->recalculateResourcesCost();
            if (item->father() >= 0)
                requestReloadDates(item->father());
            // The new kind may end elsewhere: the plan's other end follows.
            requestReloadDates(-1);
        }
        // The parent has re-dated when the views hear of the change.
        NotificationCenter& center = NotificationCenter::defaultCenter();
        if (m_holdViewReloads) {
            m_viewReloadHeld = true;
        } else {
            reloadTasks();
            refreshViews();
        }
        center.post(Notifications::RedrawRowExeptRelations, id, m_document);
        center.post(Notifications::IsTransformTask, id, m_document);
    }
    calculatingCriticalPath(true);
}

std::unique_ptr<ResourcesProtocolGSME> Project::transformedResourceFromResorce(qint64 id, ResourceType kind)
{
    const ResourcesProtocolGSME* resource = resourceFromID(id);
    if (!resource)
        return nullptr;
    switch (kind) {
    case ResourceType::Staff:
        return Staff::toStaffFrom(resource, m_document);
    case ResourceType::Materials:
        return Materials::toMaterialsFrom(resource, m_document);
    case resourceTypeFromStored(0):
    case resourceTypeFromStored(3):
        return nullptr;
    default:
        qWarning("We must never be here: %s", Q_FUNC_INFO);
        return nullptr;
    }
}

void Project::transformResource(qint64 id, ResourceType kind)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    recordEditUndo(Notifications::UndoManagerAddProjectToBuffer);
    std::unique_ptr<ResourcesProtocolGSME> converted = transformedResourceFromResorce(id, kind);
    if (!converted) {
        center.post(Notifications::UndoManagerCleanBuffer, QVariant(), m_document);
        return;
    }
    ResourcesProtocolGSME* resource = converted.get();
    {
        ChangeScope scope(this);
        m_resources[id] = std::move(converted);
        // A person needs a calendar of its own; a material brings none.
        if (auto* person = ResourcesProtocolGSME::asStaff(resource);
            person && (!person->calendarID() || !m_calendars.calendar(*person->calendarID()))) {
            std::unique_ptr<CVCalendar> own = CVCalendar::initWithResource(*person, m_document);
            person->setCalendarID(own->uniqueID());
            addCalendar(std::move(own), true);
            // The days built so far know nothing of the new calendar: built
            // again, the person works on them.
            if (m_timeLines)
                m_timeLines->refreshAllWithStaffs(std::vector<WorkTimeStaff*>{person});
        }
        for (qint64 itemID : resource->tasks()) {
            if (TaskProtocolMTG* item = taskFromIDInt(itemID)) {
                item->refreshAssignmentLine(id);
                item->recalculateResourcesCost();
            }
        }
        resource->refreshTasks();
        resource->reloadDatas();
    }
    reloadTasks();
    center.post(Notifications::ChangeResource, id, m_document);
    for (qint64 itemID : resource->tasks())
        center.post(Notifications::RefrashSideInfoViews, itemID, m_document);
    center.post(Notifications::UndoManagerMoveBufferProjectToList, QVariant(), m_document);
}
