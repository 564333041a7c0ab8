// A group's resources, effort roll-up and costs, handed down to its children.
#include "Group.h"

#include "CVTimeLineDay.h"
#include "MileStone.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "Task.h"

#include <vector>

// Sums effort, completion, resource counts and costs upwards from a group's children, and passes
// assignment edits down to them. Upward values are derived: effort, done effort, completion and
// resource cost are stored and announced only when they differ, while task cost and total cost are
// added up whenever asked. Downward edits share one helper that runs an action on each direct
// child inside a single change, and child groups repeat it for their own children. The effort
// line's name depends on who works on the children, so it draws on the resource counts, which are
// kept until the project's versions show they may be out of date.
bool Group::reloadEffortValuesWithoutNotification()
{
    return reloadEffortValuesWithoutNotification(childItems());
}

// Child groups contribute their stored effort and done effort, so they must have rolled up before
// this group does. Milestones carry no effort and only feed a running average of completion: one
// at 100 and one at 0 give 100, then (1 * 100 + 0) / 2 = 50.
bool Group::reloadEffortValuesWithoutNotification(const std::vector<TaskProtocolMTG*>& children)
{
    double effort = 0.0;
    double done = 0.0;
    float complited = 0.0f;
    int milestones = 0;
    bool unfinishedMilestone = false;
    for (TaskProtocolMTG* child : children) {
        if (const MileStone* milestone = child->asMileStone()) {
            complited = (static_cast<float>(milestones) * complited + milestone->complited()) / static_cast<float>(milestones + 1);
            ++milestones;
            if (milestone->complited() < 100.0f)
                unfinishedMilestone = true;
        } else if (const Task* task = child->asTask()) {
            done += task->effortDone();
            effort += task->effort();
        } else if (const Group* group = child->asGroup()) {
            done += group->m_effortDone;
            effort += group->m_effort;
        }
    }
    // Any effort replaces the milestone average: 30 done of 40 gives 75. Without effort the
    // average stands, or 0 when there are no milestones either, and the division by zero is
    // avoided.
    if (effort != 0.0) {
        const float share = static_cast<float>(done / effort * 100.0);
        // Done work with an unfinished milestone is not complete.
        complited = (unfinishedMilestone && share == 100.0f) ? 99.0f : share;
    }
    // The false answer tells reloadDates() that the effort side gives no reason to roll up the
    // parent or post a change.
    if (effort == m_effort && done == m_effortDone && complited == m_complited)
        return false;
    // All three announcements open before the first store and close after the last, so an observer
    // told of one value finds the other two already matching it.
    willChangeValueForKey(ObservedKeys::complited);
    willChangeValueForKey(ObservedKeys::effort);
    willChangeValueForKey(ObservedKeys::effortDone);
    m_effort = effort;
    m_effortDone = done;
    m_complited = complited;
    didChangeValueForKey(ObservedKeys::effortDone);
    didChangeValueForKey(ObservedKeys::effort);
    didChangeValueForKey(ObservedKeys::complited);
    return true;
}

void Group::reloadEffortValues()
{
    // A child's done effort changed: the group and its ancestors roll up
    // once, when the change ends.
    if (Project* owner = project())
        owner->requestReloadDates(m_uniqueID);
}

std::map<qint64, double> Group::resources() const
{
    return resourcesOf(childItems());
}

// Counts carriers, not amounts: two tasks with resource 7 and a third with 7 and 9 give 7 -> 3 and
// 9 -> 1. Child groups are skipped, so people deeper down do not count here.
std::map<qint64, double> Group::resourcesOf(const std::vector<TaskProtocolMTG*>& children) const
{
    std::map<qint64, double> counts;
    for (TaskProtocolMTG* child : children) {
        if (child->isGroup())
            continue;
        // A task's people are read in place rather than copied.
        if (const Task* task = child->asTask()) {
            for (const auto& [id, amount] : task->assignments())
                counts[id] += 1.0;
            continue;
        }
        for (const auto& [id, amount] : child->resources()) {
            Q_UNUSED(amount);
            counts[id] += 1.0;
        }
    }
    return counts;
}

// The reference points at the kept map itself, so a later call that refills it changes what the
// caller sees; copy it to hold on to the counts. Without a project there are no versions to
// compare, and the map is counted anew on each call.
const std::map<qint64, double>& Group::keptResources() const
{
    const Project* owner = project();
    // The children and their assignments decide: links made or taken away
    // since leave both as they were.
    if (m_keptResourcesOwner != owner || !owner || !owner->onlyLinksChangedSince(m_keptResourcesGraph)
        || m_keptResourcesStore != owner->itemStoreVersion()
        || m_keptResourcesAssignments != owner->assignmentsVersion()) {
        m_keptResources = resourcesOf(keptChildItems());
        m_keptResourcesOwner = owner;
        if (owner) {
            m_keptResourcesGraph = owner->graphVersion();
            m_keptResourcesStore = owner->itemStoreVersion();
            m_keptResourcesAssignments = owner->assignmentsVersion();
        }
    }
    return m_keptResources;
}

// The ids come out in ascending order, because the map is sorted by its key.
std::vector<qint64> Group::orderResources() const
{
    std::vector<qint64> ids;
    for (const auto& [id, count] : resources())
        ids.push_back(id);
    return ids;
}

void Group::sortedResources()
{
    m_orderResources = orderResources();
}

void Group::refreshLineID()
{
    sortedResources();
    m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(this, project());
}

std::optional<QString> Group::effortLineID() const
{
    Project* owner = project();
    // Without a project there is no change pass to ask or to keep the name in.
    if (!owner)
        return CVTimeLineDay::idEffortTimeLineWithTask(this, owner);
    if (const QString* kept = owner->changePass().groupLineInWalk(m_uniqueID))
        return *kept;
    // The line is named by the children's people; the kept children spare a
    // look-up of each child whenever the line is asked for.
    QString key = CVTimeLineDay::idEffortTimeLineWithResources(keptResources(), owner);
    owner->changePass().keepGroupLineInWalk(m_uniqueID, key);
    return key;
}

// The scope spans the whole loop, so roll-ups the children request wait instead of running after
// each child. The child list is returned by value, so an action that alters the group's children
// does not disturb the list being walked.
void Group::handDown(const std::function<void(TaskProtocolMTG&)>& apply)
{
    Project::ChangeScope scope(project());
    for (TaskProtocolMTG* child : childItems())
        apply(*child);
    post(Notifications::RefrashSideInfoViews);
}

// Milestones are neither tasks nor groups, so they are passed over and receive no resource.
void Group::addResourceWithID(qint64 resourceID)
{
    handDown([resourceID](TaskProtocolMTG& child) {
        if (auto* task = child.asTask())
            task->addResourceWithID(resourceID);
        else if (auto* group = child.asGroup())
            group->addResourceWithID(resourceID);
    });
}

void Group::removeResourceWithID(qint64 resourceID)
{
    handDown([resourceID](TaskProtocolMTG& child) { child.removeResourceWithID(resourceID); });
}

// Only tasks and groups have this form of removal; other children take the ordinary one.
void Group::removeResourceWithIDKillTask(qint64 resourceID)
{
    handDown([resourceID](TaskProtocolMTG& child) {
        if (auto* task = child.asTask())
            task->removeResourceWithIDKillTask(resourceID);
        else if (auto* group = child.asGroup())
            group->removeResourceWithIDKillTask(resourceID);
        else
            child.removeResourceWithID(resourceID);
    });
}

void Group::setAssigment(double amount, qint64 forResourceID)
{
    handDown([amount, forResourceID](TaskProtocolMTG& child) {
        if (auto* task = child.asTask())
            task->setAssigment(amount, forResourceID);
        else if (auto* group = child.asGroup())
            group->setAssigment(amount, forResourceID);
    });
}

void Group::addAssigment(double step, qint64 forResource)
{
    handDown([step, forResource](TaskProtocolMTG& child) {
        // A step adjusts an existing amount, so a task that does not carry the resource is left
        // alone.
        if (!child.resources().count(forResource))
            return;
        if (auto* task = child.asTask())
            task->addAssigment(step, forResource);
        else if (auto* group = child.asGroup())
            group->addAssigment(step, forResource);
    });
    post(Notifications::RefrashAssigment);
}

void Group::minusAssigment(double step, qint64 forResource)
{
    handDown([step, forResource](TaskProtocolMTG& child) {
        if (!child.resources().count(forResource))
            return;
        if (auto* task = child.asTask())
            task->minusAssigment(step, forResource);
        else if (auto* group = child.asGroup())
            group->minusAssigment(step, forResource);
    });
}

// The stored m_taskCost is written here but not used as a shortcut: each call adds the children up
// again, through child groups too.
double Group::taskCost() const
{
    double sum = 0.0;
    for (TaskProtocolMTG* child : childItems())
        sum += child->taskCost();
    m_taskCost = sum;
    return sum;
}

// Nothing is stored between the two announcements because the cost is derived. The call then
// climbs from father to father and ends where the father is not a group.
void Group::taskCost(double)
{
    willChangeValueForKey(ObservedKeys::taskCost);
    post(Notifications::RefrashSideInfoViews);
    didChangeValueForKey(ObservedKeys::taskCost);
    Project* owner = project();
    if (auto* parent = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->taskCost(0.0);
}

void Group::addTaskCost(double)
{
    willChangeValueForKey(ObservedKeys::taskCost);
    taskCost(0.0);
    if (taskCost() > Task::MaxTaskCost)
        taskCost(Task::MaxTaskCost);
    didChangeValueForKey(ObservedKeys::taskCost);
}

void Group::minusTaskCost(double step)
{
    addTaskCost(step);
}

// Tasks and groups give their own totals; for other children the two costs are added here, so 20
// of task cost and 5 of resource cost count as 25.
double Group::totalCost() const
{
    double sum = 0.0;
    for (TaskProtocolMTG* child : childItems()) {
        if (auto* task = asTask(child))
            sum += task->totalCost();
        else if (auto* group = asGroup(child))
            sum += group->totalCost();
        else
            sum += child->taskCost() + child->resourcesCost();
    }
    return sum;
}

double Group::recalculateResourcesCost()
{
    // Within a change the sum is made once, when the change ends: a move of
    // many items into a large group would otherwise add up its children for
    // every item.
    Project* owner = project();
    // When the sum is put off, the caller gets the last stored cost, which may not yet reflect the
    // current change.
    if (owner && owner->deferCostRollUp(m_uniqueID))
        return m_resourcesCost;
    double sum = 0.0;
    for (TaskProtocolMTG* child : childItems())
        sum += child->resourcesCost();
    // An unchanged sum ends the climb, so ancestors are not added up again for nothing.
    if (sum == m_resourcesCost)
        return m_resourcesCost;
    willChangeValueForKey(ObservedKeys::resourcesCost);
    m_resourcesCost = sum;
    didChangeValueForKey(ObservedKeys::resourcesCost);
    // The parent is asked only after the new sum is stored, since its own sum includes this
    // group's resource cost.
    if (auto* parent = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->recalculateResourcesCost();
    return m_resourcesCost;
}
