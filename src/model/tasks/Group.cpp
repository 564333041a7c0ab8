// A group: making one, copies and conversions, archive data, keyed values and its children.
#include "Group.h"

#include "ArchiveFields.h"
#include "CVTimeLineDay.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Task.h"

#include <algorithm>
#include <vector>

namespace {

// A group in the outline: made empty, from an archive record or out of another item, then moved,
// queried and taken apart. It holds its children only as ids, so each walk looks them up through
// the project. Moving a group under a new parent runs from father through removeOldFather and
// setNewFather to the parents' removeChild and addChild, which report the change to the project
// and request new dates. One list of fields serves both writing the archive record and comparing
// with it.
void collectDescendants(const Project& project, const Group& group, bool stopAtCollapsed,
                        std::vector<TaskProtocolMTG*>& collected)
{
    std::vector<TaskProtocolMTG*> children;
    for (qint64 id : group.childrens()) {
        if (TaskProtocolMTG* child = project.taskFromIDInt(id))
            children.push_back(child);
    }
    // childrens() answers a set ordered by id, while callers need the outline's order: ids 3 and 7
    // at positions 5 and 2 come out as 7, 3.
    std::sort(children.begin(), children.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    for (TaskProtocolMTG* child : children) {
        collected.push_back(child);
        auto* inner = child->asGroup();
        // A collapsed group is itself collected; only what it holds is left out. The last test
        // keeps a group listed among its own children from being entered again.
        if (inner && !(stopAtCollapsed && inner->collapsedInUI()) && inner != &group)
            collectDescendants(project, *inner, stopAtCollapsed, collected);
    }
}

} // namespace

Group::Group(ProjectDocument* document)
    : TaskProtocolMTG(TaskType::Group, document)
{
}

Group::~Group() = default;

std::unique_ptr<Group> Group::initWithDocument(ProjectDocument* document)
{
    auto group = std::unique_ptr<Group>(new Group(document));
    giveDefaultColours(group->m_color, group->m_borderColor, group->m_compliteColor);
    // Father -1 means top level. Start and end are the same date because a group without children
    // spans no time.
    group->m_startDate = group->defaultStartDate(-1);
    group->m_endDate = group->m_startDate;
    return group;
}

std::unique_ptr<Group> Group::initWithDefaultsAndTitle(const QString& title, qint64 andPosition, qint64 father,
                                                       ProjectDocument* document)
{
    auto group = std::unique_ptr<Group>(new Group(document));
    group->m_title = title;
    group->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(group.get(), group->project());
    group->m_startDate = group->defaultStartDate(father);
    group->m_endDate = group->m_startDate;
    if (Project* owner = group->project()) {
        // Takes the project's next free id and moves the counter on, so the next item cannot get
        // the same one: with the counter at 12 the group becomes 12 and the counter 13.
        group->m_uniqueID = owner->taskCurID();
        owner->setTaskCurID(group->m_uniqueID + 1);
        const qint64 count = owner->taskCount();
        // A position outside the plan means the end: with 5 items, -1 and 9 both give 5, while 3
        // stays 3.
        group->m_curentPosition = (andPosition < 0 || andPosition > count) ? count : andPosition;
    }
    giveDefaultColours(group->m_color, group->m_borderColor, group->m_compliteColor);
    return group;
}

std::unique_ptr<Group> Group::initWithFactoryObject(const TaskArchiveData& factory, ProjectDocument* document)
{
    auto group = std::unique_ptr<Group>(new Group(document));
    group->readSharedArchiveData(factory);
    group->m_endDate = factory.endDate;
    group->m_duration = factory.duration;
    group->m_effort = factory.effort;
    group->m_effortDone = factory.effortDone;
    group->m_isEndDateConstant = factory.isEndDateConstant;
    // The ids are taken without looking the items up, so this step does not need the children to
    // be loaded before their group.
    group->m_childrens = IDSet(factory.childrens.begin(), factory.childrens.end());
    group->m_collapsedInUI = factory.collapsedInUI;
    group->m_collapsedInUIND = factory.collapsedInUIND;
    group->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(group.get(), group->project());
    return group;
}

// Field is either the filler or one of the comparers. A stored member added to the group belongs
// in this list, or it is neither written nor noticed as changed; reading it back is separate, in
// initWithFactoryObject.
template <typename Data, typename Field>
void Group::archiveFields(Data& data, Field& field) const
{
    // The cost summed from the children now and the colours as the group
    // shows them.
    sharedArchiveFields(data, field, true);
    field(data.endDate, m_endDate);
    field(data.isEndDateConstant, m_isEndDateConstant);
    field(data.duration, m_duration);
    field(data.effort, m_effort);
    field(data.effortDone, m_effortDone);
    field(data.childrens, m_childrens);
    field(data.collapsedInUI, m_collapsedInUI);
    field(data.collapsedInUIND, m_collapsedInUIND);
}

TaskArchiveData Group::archiveData() const
{
    TaskArchiveData data;
    ArchiveFill fill;
    archiveFields(data, fill);
    return data;
}

// The comparer is passed by reference because it gathers the result in its flag: once one field
// differs, the flag stays false through the remaining calls.
template <typename Same>
bool Group::storesWith(const TaskArchiveData& stored, Same& same) const
{
    archiveFields(stored, same);
    // A group's archive object keeps no assignments.
    static const TaskArchiveData none;
    // Compared with an empty record, so a stored record that still lists assignments does not
    // match and has to be made anew.
    same(stored.resourcesKeys, none.resourcesKeys);
    same(stored.resourcesValues, none.resourcesValues);
    return same.same;
}

bool Group::storesAs(const TaskArchiveData& stored) const
{
    ArchiveSame same;
    return storesWith(stored, same);
}

// The numbers, duration and effort among them, are written even when the answer is false, so they
// complete the stored record only when it is true.
bool Group::storesAsApartFromNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& numbers) const
{
    ArchiveSameTakingNumbers same(stored, numbers);
    return storesWith(stored, same);
}

// The child ids are not copied here: the same items would otherwise be listed under two groups.
// Whoever duplicates a whole subtree has to attach the copied children.
std::unique_ptr<Group> Group::initFromGroup(const Group& source, ProjectDocument* document)
{
    auto group = std::unique_ptr<Group>(new Group(document));
    // A group's duplicate takes no outline level, unlike the other kinds.
    group->takeOverSharedForDuplicate(source);
    group->m_endDate = source.m_endDate;
    group->m_duration = source.m_duration;
    group->m_effort = source.m_effort;
    group->m_effortDone = source.m_effortDone;
    group->m_isEndDateConstant = source.m_isEndDateConstant;
    group->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(group.get(), group->project());
    return group;
}

std::unique_ptr<Group> Group::initFromTask(Task& source, ProjectDocument* document)
{
    auto group = std::unique_ptr<Group>(new Group(document));
    // The end that anchors the plan is kept: a task from day 10 to day 14 gives a group at 10 in a
    // forward plan and at 14 in a backward one.
    const std::optional<double> date =
        group->projectDirection() == Direction::Forward ? source.startDate() : source.endDate();
    group->m_startDate = group->m_endDate = date;
    group->takeOverSharedForReplacement(source);
    group->m_isEndDateConstant = source.isEndDateConstant();
    // A group carries no assignments of its own: the task gives them up.
    std::vector<qint64> assigned;
    // The ids are copied out first, since removing an assignment inside this loop would change the
    // container being walked.
    for (const auto& [id, amount] : source.assignments())
        assigned.push_back(id);
    for (qint64 id : assigned)
        source.removeResourceWithID(id);
    group->m_relations = source.relations();
    group->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(group.get(), group->project());
    return group;
}

std::unique_ptr<Group> Group::initFromMileStone(MileStone& source, ProjectDocument* document)
{
    auto group = std::unique_ptr<Group>(new Group(document));
    group->m_startDate = group->m_endDate = source.startDate();
    group->takeOverSharedForReplacement(source);
    std::vector<qint64> assigned;
    for (const auto& [id, amount] : source.resources())
        assigned.push_back(id);
    for (qint64 id : assigned)
        source.removeResourceWithID(id);
    group->m_relations = source.relations();
    return group;
}

// The conversion also alters the item passed in, which loses its assignments. Null means nothing
// was converted, and the caller still has only the old item.
std::unique_ptr<Group> Group::toGroupFrom(TaskProtocolMTG* item, ProjectDocument* document)
{
    if (auto* task = asTask(item))
        return initFromTask(*task, document);
    if (auto* milestone = asMileStone(item))
        return initFromMileStone(*milestone, document);
    // A group has nothing to change; an unknown kind has nothing to take over.
    return nullptr;
}

// Ids without an item in the project are skipped, so the list can be shorter than the set of ids.
std::vector<TaskProtocolMTG*> Group::childItems() const
{
    std::vector<TaskProtocolMTG*> items;
    Project* owner = project();
    if (!owner)
        return items;
    for (qint64 id : m_childrens) {
        if (TaskProtocolMTG* child = owner->taskFromIDInt(id))
            items.push_back(child);
    }
    return items;
}

const std::vector<TaskProtocolMTG*>& Group::keptChildItems() const
{
    static const std::vector<TaskProtocolMTG*> none;
    const Project* owner = project();
    if (!owner)
        return none;
    // The list is rebuilt when the project or its graph version differs; the owner is compared
    // too, as two projects can have equal versions. A rebuild refills the same vector, so a caller
    // must not keep walking the returned reference across a change of children.
    if (m_keptChildrenOwner != owner || m_keptChildrenVersion != owner->graphVersion()) {
        m_keptChildren = childItems();
        m_keptChildrenOwner = owner;
        m_keptChildrenVersion = owner->graphVersion();
    }
    return m_keptChildren;
}

std::set<qint64> Group::childrens() const
{
    // Every item is shown until the filter exists.
    std::set<qint64> shown;
    Project* owner = project();
    for (qint64 id : m_childrens) {
        if (owner && owner->taskFromIDInt(id))
            shown.insert(id);
    }
    return shown;
}

// Only the parent's side of the link is made here; the child's father must be set by the caller,
// as setNewFather does just before.
void Group::addChild(qint64 childID)
{
    m_childrens.insert(childID);
    Project* owner = project();
    if (owner)
        owner->graphGainedChild(m_uniqueID, childID);
    Project::ChangeScope scope(owner);
    if (owner)
        owner->requestReloadDates(m_uniqueID);
    refreshResources();
}

// Adds a single id and reports the changed graph, but unlike addChild requests no dates and
// refreshes no resources; a caller that needs those has to ask for them.
void Group::addChildren(qint64 childID)
{
    m_childrens.insert(childID);
    if (Project* owner = project())
        owner->graphChanged();
}

void Group::removeChild(qint64 childID)
{
    m_childrens.erase(childID);
    Project* owner = project();
    if (owner)
        owner->graphLostStep();
    Project::ChangeScope scope(owner);
    if (owner)
        owner->requestReloadDates(m_uniqueID);
    refreshResources();
    if (owner)
        owner->calculatingCriticalPath(true);
}

// Leaves m_father as it was, so setNewFather has to follow, or the group names a parent that no
// longer lists it.
void Group::removeOldFather()
{
    Project* owner = project();
    if (m_father >= 0 && owner) {
        if (auto* parent = asGroup(owner->taskFromIDInt(m_father)))
            parent->removeChild(m_uniqueID);
    }
}

void Group::setNewFather(qint64 id)
{
    Project* owner = project();
    auto* parent = owner ? asGroup(owner->taskFromIDInt(id)) : nullptr;
    // An id that is not a group's, a milestone's for example, puts the group at top level.
    if (!parent)
        id = -1;
    willChangeValueForKey(ObservedKeys::father);
    // Set before the parent's addChild, so that the links agree in both directions when the parent
    // requests its dates.
    m_father = id;
    didChangeValueForKey(ObservedKeys::father);
    if (parent)
        parent->addChild(m_uniqueID);
    if (owner)
        owner->calculatingCriticalPath(true);
}

void Group::father(qint64 id)
{
    // Under itself or under a group inside it, the parent chain would loop.
    if (id == m_father || id == m_uniqueID || (id >= 0 && isAncestorFor(id)))
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    removeOldFather();
    setNewFather(id);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Paired with the post of false below; a return added between the two would leave observers
    // without the closing one.
    center.post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
    FatherProtocol* parent = fatherObject();
    if (parent) {
        // The group is moved only if it reaches past its new parent: in a forward plan, starting
        // at 15 under a parent starting at 20 moves it to 20, while starting at 25 leaves it. A
        // backward plan does the same with the ends.
        if (projectDirection() == Direction::Forward) {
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
    postChangeTask();
    if (owner)
        owner->requestReloadDates(m_father);
}

// Climbs from the item through its fathers, so an item is not its own ancestor unless the chain
// loops. The set of fathers passed ends the climb if it does.
bool Group::isAncestorFor(qint64 itemID) const
{
    Project* owner = project();
    std::set<qint64> passed;
    for (TaskProtocolMTG* item = owner ? owner->taskFromIDInt(itemID) : nullptr; item && item->father() >= 0;
         item = owner->taskFromIDInt(item->father())) {
        if (item->father() == m_uniqueID)
            return true;
        if (!passed.insert(item->father()).second)
            break;
    }
    return false;
}

// Counts direct children only. Without a project no child can be told to be a group, so each id
// counts.
int Group::childrensCountWithoutGroups() const
{
    Project* owner = project();
    int count = 0;
    for (qint64 id : m_childrens) {
        if (!owner || !asGroup(owner->taskFromIDInt(id)))
            ++count;
    }
    return count;
}

std::set<qint64> Group::attachedChildrens() const
{
    std::set<qint64> all;
    Project* owner = project();
    std::vector<qint64> pending(m_childrens.begin(), m_childrens.end());
    while (!pending.empty()) {
        const qint64 id = pending.back();
        pending.pop_back();
        // An id met before is not opened again, which ends the walk even if groups hold each
        // other. With children 2 and 3, and 5 inside 3, the result is 2, 3 and 5.
        if (!all.insert(id).second)
            continue;
        if (auto* group = owner ? asGroup(owner->taskFromIDInt(id)) : nullptr)
            pending.insert(pending.end(), group->m_childrens.begin(), group->m_childrens.end());
    }
    return all;
}

// Differs from attachedChildrens in going through the items, so ids without one drop out; what
// collapsed groups hold is still included.
std::set<qint64> Group::attachedChildrensFiltered() const
{
    std::set<qint64> all;
    for (TaskProtocolMTG* item : attachedChildrensObjects())
        all.insert(item->uniqueID());
    return all;
}

std::vector<TaskProtocolMTG*> Group::attachedChildrensObjects() const
{
    std::vector<TaskProtocolMTG*> items;
    if (Project* owner = project())
        collectDescendants(*owner, *this, false, items);
    return items;
}

std::vector<TaskProtocolMTG*> Group::attachedChildrensFilteredObjects() const
{
    std::vector<TaskProtocolMTG*> items;
    if (Project* owner = project())
        collectDescendants(*owner, *this, true, items);
    return items;
}

void Group::killSelf()
{
    Project* owner = project();
    if (!owner)
        return;
    Project::ChangeScope scope(owner);
    untieFromModel(*owner, conflictes());
    // A copy, because removing a child can take its id out of m_childrens during the loop.
    const std::vector<qint64> children(m_childrens.begin(), m_childrens.end());
    for (qint64 id : children)
        owner->removeTask(id);
    // Removes the group only while the project still holds this very object under the id. It comes
    // last, as the object may not outlive the call.
    if (owner->taskFromIDInt(m_uniqueID) == this)
        owner->removeTask(m_uniqueID);
}

QVariant Group::valueForKey(const QString& key) const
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

void Group::fixedTaskType(quint64 value)
{
    // Recorded before the assignment, while the item still has the value an undo must bring back.
    recordUndo();
    willChangeValueForKey(ObservedKeys::fixedTaskType);
    m_fixedTaskType = value;
    didChangeValueForKey(ObservedKeys::fixedTaskType);
}
