// A task: making one, copies and conversions, archive data, keyed values and its place in the outline.
#include "Task.h"

#include "ArchiveFields.h"
#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "FatherProtocol.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"

#include <algorithm>
#include <vector>

Task::Task(ProjectDocument* document)
    : TaskProtocolMTG(TaskType::Task, document)
{
    // Row 0 until a maker places it (a blank task from `initWithDocument` stands on none, -1).
    m_curentPosition = 0;
}

Task::~Task() = default;

// Draws the task's id from the project and works out its dates, but neither adds it to the
// project's store nor sets its parent: `father` serves only to find the default start.
std::unique_ptr<Task> Task::initWithDefaultsAndTitle(const QString& title, qint64 andPosition, qint64 father,
                                                     ProjectDocument* document)
{
    // The constructor is private, so std::make_unique cannot be used here.
    auto task = std::unique_ptr<Task>(new Task(document));
    task->m_title = title;
    const ProjectSettings* settings = task->projectSettings();
    // Duration and effort start out equal, at one working day. Without settings that is 28800
    // seconds, or 8 hours.
    task->m_duration = task->m_effort = settings ? settings->oneWorkingDay() : 28800.0;
    Project* owner = task->project();
    if (owner) {
        task->m_uniqueID = owner->taskCurID();
        // The counter moves on at once, so the next item made cannot draw the same id.
        owner->setTaskCurID(task->m_uniqueID + 1);
        const qint64 count = owner->taskCount();
        // A position outside the list means the end: with 5 tasks, both -1 and 9 give 5, while 0
        // to 5 are kept.
        task->m_curentPosition = (andPosition < 0 || andPosition > count) ? count : andPosition;
    }
    task->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(task.get(), owner);
    task->m_startDate = task->defaultStartDate(father);
    // The end is measured from the start just found, so this has to follow it. Without time lines
    // or a start the end stays empty.
    if (CVTimeLines* lines = task->timeLines(); lines && task->m_startDate)
        task->m_endDate = lines->addWorkTimeIntervalEffort(task.get(), task->m_effort, *task->m_startDate, false, true).resultDate;
    giveDefaultColours(task->m_color, task->m_borderColor, task->m_compliteColor);
    return task;
}

// Takes no id from the project's counter, so making a blank task leaves the numbering of real ones
// alone.
std::unique_ptr<Task> Task::initWithDocument(ProjectDocument* document)
{
    auto task = std::unique_ptr<Task>(new Task(document));
    const ProjectSettings* settings = task->projectSettings();
    task->m_duration = task->m_effort = settings ? settings->oneWorkingDay() : 28800.0;
    task->m_uniqueID = -1;
    task->m_curentPosition = -1;
    task->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(task.get(), task->project());
    task->m_startDate = task->defaultStartDate(-1);
    if (CVTimeLines* lines = task->timeLines(); lines && task->m_startDate)
        task->m_endDate = lines->addWorkTimeIntervalEffort(task.get(), task->m_effort, *task->m_startDate, false, true).resultDate;
    giveDefaultColours(task->m_color, task->m_borderColor, task->m_compliteColor);
    return task;
}

// Restores dates, duration and effort as stored, without placing the task again. A new stored
// field needs a line here as well as in archiveFields, which only writes and compares.
std::unique_ptr<Task> Task::initWithFactoryObject(const TaskArchiveData& factory, ProjectDocument* document)
{
    auto task = std::unique_ptr<Task>(new Task(document));
    task->readSharedArchiveData(factory);
    Project* owner = task->project();
    // Keys and amounts pair by position. Whether the resources exist is the
    // plan reader's business: a free-standing copy (an undo snapshot) may
    // hold resources the live plan no longer has.
    const std::size_t pairs = std::min(factory.resourcesKeys.size(), factory.resourcesValues.size());
    // Stops at the shorter list: 3 keys with 2 amounts give 2 assignments. For a repeated key the
    // later amount wins.
    for (std::size_t i = 0; i < pairs; ++i)
        task->m_resources[factory.resourcesKeys[i]] = factory.resourcesValues[i];
    // Has to run after the map is filled; the makers that take over a whole resource map do the
    // same.
    task->sortedResources();
    task->m_endDate = factory.endDate;
    task->m_duration = factory.duration;
    task->m_effort = factory.effort;
    task->m_effortDone = factory.effortDone;
    task->m_isEndDateConstant = factory.isEndDateConstant;
    task->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(task.get(), owner);
    return task;
}

// One list of fields serves two uses: with ArchiveFill it writes them into a record, and with a
// comparer it checks them against a const record. A field added here is thus both saved and
// compared.
template <typename Data, typename Field>
void Task::archiveFields(Data& data, Field& field) const
{
    sharedArchiveFields(data, field, false);
    field(data.endDate, m_endDate);
    field.pairs(data.resourcesKeys, data.resourcesValues, m_resources);
    field(data.duration, m_duration);
    field(data.effort, m_effort);
    field(data.effortDone, m_effortDone);
    field(data.isEndDateConstant, m_isEndDateConstant);
}

TaskArchiveData Task::archiveData() const
{
    TaskArchiveData data;
    ArchiveFill fill;
    archiveFields(data, fill);
    return data;
}

// Compares the task's own fields first, then requires the fields a task lacks to be at their
// defaults, so a record that lists children does not match.
template <typename Same>
bool Task::storesWith(const TaskArchiveData& stored, Same& same) const
{
    archiveFields(stored, same);
    // What a task does not have is stored empty.
    static const TaskArchiveData none;
    same(stored.childrens, none.childrens);
    same(stored.collapsedInUI, none.collapsedInUI);
    same(stored.collapsedInUIND, none.collapsedInUIND);
    return same.same;
}

bool Task::storesAs(const TaskArchiveData& stored) const
{
    ArchiveSame same;
    return storesWith(stored, same);
}

// Walks the same fields as storesAs, with a comparer that is also given `numbers`, so the two
// cannot come to cover different fields.
bool Task::storesAsApartFromNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& numbers) const
{
    ArchiveSameTakingNumbers same(stored, numbers);
    return storesWith(stored, same);
}

// Copies the plain values first and then makes the assignments through the edit methods instead of
// copying the map. The loop reads the source's map and changes the duplicate's, so its iterators
// stay valid.
std::unique_ptr<Task> Task::initFromTask(const Task& source, ProjectDocument* document)
{
    auto task = std::unique_ptr<Task>(new Task(document));
    task->takeOverSharedForDuplicate(source);
    task->m_endDate = source.m_endDate;
    task->m_duration = source.m_duration;
    task->m_effort = source.m_effort;
    task->m_effortDone = source.m_effortDone;
    task->m_outlineLevel = source.m_outlineLevel;
    task->m_isEndDateConstant = source.m_isEndDateConstant;
    task->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(task.get(), task->project());
    // The same assignments with the same amounts; they re-date the duplicate.
    for (const auto& [id, amount] : source.m_resources) {
        // Adding takes no amount, so the source's amount is set in a second call, once the
        // resource is there.
        task->addResourceWithID(id);
        task->setAssigment(amount, id);
    }
    return task;
}

// The copy is a duplicate in the same document, not a snapshot under the same id; for that, go
// through archiveData and initWithFactoryObject.
std::unique_ptr<Task> Task::copy() const
{
    return initFromTask(*this, m_document);
}

// Callers fill m_resources first, because the day is placed on the people's working time and their
// cost is recounted at the end.
void Task::takeOneWorkingDayFrom(const TaskProtocolMTG& source)
{
    const ProjectSettings* settings = projectSettings();
    m_effort = m_duration = settings ? settings->oneWorkingDay() : 28800.0;
    m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(this, project());
    CVTimeLines* lines = timeLines();
    // Forward the source's start is kept and the end measured from it. Backward, or forward when
    // the source has no start, its end is kept and the start measured back. With neither date
    // nothing is placed, and duration stays equal to effort.
    if (lines && projectDirection() == Direction::Forward && source.startDate()) {
        m_startDate = source.startDate();
        const LineResult r = lines->addWorkTimeIntervalEffort(this, m_effort, *m_startDate, false, true);
        // The placed length replaces the one-day guess, since working time can make the duration
        // differ from the effort.
        m_duration = r.duration;
        m_endDate = r.resultDate;
    } else if (lines && source.endDate()) {
        m_endDate = source.endDate();
        const LineResult r = lines->minusWorkTimeIntervalEffort(this, m_effort, *m_endDate, true, false);
        m_duration = r.duration;
        m_startDate = r.resultDate;
    }
    // The dates were written directly, past storeStart and storeEnd, which would have noted the
    // move themselves.
    noteDatesMoved();
    m_complited = source.complited();
    // The done effort follows from the completion taken over: 25 percent of 28800 seconds gives
    // 7200.
    m_effortDone = m_complited / 100.0 * m_effort;
    recalculateResourcesCost();
}

// The task stands in for the milestone, so links, conflicts, cost and assignments come along as
// they are, and only then is the length of one day placed at its date.
std::unique_ptr<Task> Task::initFromMileStone(MileStone& source, ProjectDocument* document)
{
    auto task = std::unique_ptr<Task>(new Task(document));
    task->takeOverSharedForReplacement(source);
    task->setConflictes(source.conflictes());
    task->m_relations = source.relations();
    task->m_taskCost = source.taskCost();
    task->m_resources = source.resources();
    task->sortedResources();
    task->takeOneWorkingDayFrom(source);
    return task;
}

// Meant for a group without children, which toTaskFrom checks before calling; nothing here deals
// with any that remain.
std::unique_ptr<Task> Task::initFromGroup(Group& source, ProjectDocument* document)
{
    auto task = std::unique_ptr<Task>(new Task(document));
    task->takeOverSharedForReplacement(source);
    task->setConflictes(source.conflictes());
    task->m_relations = source.relations();
    task->m_isEndDateConstant = source.isEndDateConstant();
    task->m_resources = source.resources();
    task->sortedResources();
    if (Project* owner = task->project()) {
        for (const auto& [id, amount] : task->m_resources) {
            Q_UNUSED(amount);
            owner->requestResourceReload(id);
        }
    }
    task->takeOneWorkingDayFrom(source);
    return task;
}

// A null result means there was nothing to convert, so callers must keep the item they passed in.
std::unique_ptr<Task> Task::toTaskFrom(TaskProtocolMTG* item, ProjectDocument* document)
{
    if (auto* milestone = asMileStone(item))
        return initFromMileStone(*milestone, document);
    // A group with children is refused, because a task cannot hold them.
    if (auto* group = asGroup(item))
        return group->allChildrens().empty() ? initFromGroup(*group, document) : nullptr;
    // A task has nothing to change; an unknown kind has nothing to take over.
    return nullptr;
}

// Unties the task from the model, then releases its resources, and leaves the project's store
// last, since the earlier steps still need this object. Without a project nothing happens.
void Task::killSelf()
{
    Project* owner = project();
    if (!owner)
        return;
    Project::ChangeScope scope(owner);
    untieFromModel(*owner, conflictes());
    // The ids are copied out first, because removing a resource may change m_resources, which must
    // not happen while a loop walks it.
    std::vector<qint64> assigned;
    for (const auto& [id, amount] : m_resources)
        assigned.push_back(id);
    for (qint64 id : assigned)
        removeResourceWithIDKillTask(id);
    // Another object may be stored under the same id, as when a replacement has taken this task's
    // place; only the task itself may be removed.
    if (owner->taskFromIDInt(m_uniqueID) == this)
        owner->removeTask(m_uniqueID);
}

// Answers the keys a task adds and leaves the others to the base class. A missing end gives an
// invalid QVariant, so it cannot be mistaken for a date of 0.
QVariant Task::valueForKey(const QString& key) const
{
    if (key == ObservedKeys::endDate)
        return m_endDate ? QVariant(*m_endDate) : QVariant();
    if (key == ObservedKeys::duration)
        return m_duration;
    if (key == ObservedKeys::effort)
        return m_effort;
    if (key == ObservedKeys::effortDone)
        return m_effortDone;
    return TaskProtocolMTG::valueForKey(key);
}

// Only takes the task off the old group's list of children. m_father still names that group until
// setNewFather runs, so the two calls belong together, in this order.
void Task::removeOldFather()
{
    Project* owner = project();
    if (m_father >= 0 && owner) {
        if (auto* parent = asGroup(owner->taskFromIDInt(m_father)))
            parent->removeChild(m_uniqueID);
    }
}

// An id that does not belong to a group is stored as -1, so m_father never ends up naming a task
// or milestone.
void Task::setNewFather(qint64 id)
{
    Project* owner = project();
    auto* parent = owner ? asGroup(owner->taskFromIDInt(id)) : nullptr;
    if (!parent)
        id = -1;
    willChangeValueForKey(ObservedKeys::father);
    m_father = id;
    didChangeValueForKey(ObservedKeys::father);
    // The new group gets the child only after m_father is written, so it finds the task already
    // pointing at it.
    if (parent)
        parent->addChild(m_uniqueID);
    if (owner)
        owner->calculatingCriticalPath(true);
}

// Moves the task under another parent, pulls its dates inside that parent, and then announces the
// change and asks for the parent's dates and cost to be worked out again.
void Task::father(qint64 id)
{
    if (id == m_father)
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    removeOldFather();
    setNewFather(id);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Paired with the post of false below, with the date shift between them. A return added
    // between the two would leave the lock on.
    center.post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
    FatherProtocol* parent = fatherObject();
    if (parent && owner) {
        // Only the edge that the direction anchors is checked. Forward, with a parent starting at
        // 1000, a task at 800 moves to 1000 and one at 1200 stays; backward, an end past the
        // parent's end is pulled back to it.
        if (owner->direction() == Direction::Forward) {
            const std::optional<double> parentStart = parent->startDate();
            if (parentStart && m_startDate && *m_startDate < *parentStart)
                startDate(*parentStart);
        } else {
            const std::optional<double> parentEnd = parent->endDate();
            if (parentEnd && m_endDate && *m_endDate > *parentEnd)
                endDate(*parentEnd);
        }
    }
    center.post(Notifications::RefrashLockAllDrawNotifications, false, m_document);
    postChangeTask(1);
    requestParentReload();
    // Reads m_father again rather than `id`, since setNewFather may have turned an unusable id
    // into -1.
    if (auto* group = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        group->recalculateResourcesCost();
}

// Stores the type alone: dates, duration and effort stay as they are, and the type takes effect at
// later edits. Undo is recorded before the value changes.
void Task::fixedTaskType(quint64 value)
{
    recordUndo();
    willChangeValueForKey(ObservedKeys::fixedTaskType);
    m_fixedTaskType = value;
    didChangeValueForKey(ObservedKeys::fixedTaskType);
}
