// A task's resource assignments, effort, completion and costs.
#include "Task.h"

#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "Group.h"
#include "Materials.h"
#include "MileStone.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A step of zero or less stands for one working day of the project, or 28800 seconds (8 hours)
// when there are no settings. Callers can therefore pass 0 to mean the usual step.
double dayStep(const ProjectSettings* settings, double step)
{
    return step > 0 ? step : (settings ? settings->oneWorkingDay() : 28800.0);
}

// One person's share of an item as the working-time engine sees it: the
// item's id with that person alone, so that its line works only when the
// person does.
class OnePersonShare final : public WorkTimeItem {
public:
    // The key is worked out from m_resources, so m_resources must stay declared before m_key:
    // members are initialised in the order of their declaration, not of this list.
    OnePersonShare(qint64 itemID, qint64 personID, double amount, const WorkTimeProject* project)
        : m_itemID(itemID)
        , m_resources{{personID, amount}}
        , m_key(CVTimeLineDay::idEffortTimeLineWithResources(m_resources, project))
    {
    }
    qint64 uniqueID() const override { return m_itemID; }
    std::optional<QString> effortLineID() const override { return m_key; }
    std::map<qint64, double> resources() const override { return m_resources; }

private:
    qint64 m_itemID;
    std::map<qint64, double> m_resources;
    QString m_key;
};

} // namespace

// Stores the effort without an undo record or any redating, for callers that are already inside an
// edit. The done effort is checked only if the value really changed.
void Task::storeEffort(double value)
{
    if (storeIfDifferent(m_effort, value, ObservedKeys::effort))
        checkEffortDone();
}

// Sets the effort as an edit of its own: one undo record, then the branch for tasks with or
// without people, then the length links. With people assigned, only fixed types 0 and 1 take the
// new value; for another type the effort stays.
void Task::effort(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // Less work than a minute is taken as it is; only a negative effort,
    // which no task can have, takes the least duration.
    seconds = seconds < 0 ? MinDuration : std::min(seconds, MaxDuration);
    // Compared after the clamp and before recordUndo, so a request that ends at the present value
    // leaves no undo record and moves no dates.
    if (seconds == m_effort)
        return;
    Project::ChangeScope scope(project());
    recordUndo();
    if (!staffResources().empty()) {
        if (m_fixedTaskType == 0 || m_fixedTaskType == 1)
            setEffortWhenAreStaffs(seconds);
    } else {
        setEffortWhenNoStaffs(seconds);
    }
    redateForLengthLinks();
}

// With nobody assigned, length and effort are the same number. A backward project keeps the end
// and finds a new start; otherwise the start is kept and the end is found. If no date comes back,
// the old dates stay, though effort and duration already hold the new value.
void Task::setEffortWhenNoStaffs(double seconds)
{
    willChangeValueForKey(ObservedKeys::effort);
    m_effort = seconds;
    m_duration = seconds;
    didChangeValueForKey(ObservedKeys::effort);
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == Direction::Backward && m_endDate) {
        const std::optional<double> start = lines->minusWorkTimeIntervalDuration(this, seconds, *m_endDate, true, false).resultDate;
        if (start) {
            willChangeValueForKey(ObservedKeys::startDate);
            m_startDate = start;
            didChangeValueForKey(ObservedKeys::startDate);
            noteDatesMoved();
        }
    } else if (lines && projectDirection() != Direction::Backward && m_startDate) {
        const std::optional<double> end =
            endingFromStart(lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, false, true)).resultDate;
        if (end) {
            willChangeValueForKey(ObservedKeys::endDate);
            m_endDate = end;
            didChangeValueForKey(ObservedKeys::endDate);
            noteDatesMoved();
        }
    }
    // A smaller effort may now lie below the work already done: with 36000 done, an effort cut to
    // 18000 brings the done effort down to 18000 too.
    checkEffortDone();
    postChangeTask(1);
    post(Notifications::RefrashSideInfoViews);
    refreshRelations(true);
    refreshResources();
    requestParentReload();
}

// With people assigned the length no longer equals the effort, so the engine spreads the seconds
// over their working time and returns both the far date and the duration. The two are stored
// together, and neither changes when no date is found.
void Task::setEffortWhenAreStaffs(double seconds)
{
    willChangeValueForKey(ObservedKeys::effort);
    m_effort = seconds;
    didChangeValueForKey(ObservedKeys::effort);
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == Direction::Backward && m_endDate) {
        const LineResult r = lines->minusWorkTimeIntervalEffort(this, seconds, *m_endDate, true, false);
        if (r.resultDate) {
            storeDuration(r.duration);
            willChangeValueForKey(ObservedKeys::startDate);
            m_startDate = r.resultDate;
            didChangeValueForKey(ObservedKeys::startDate);
            noteDatesMoved();
        }
    } else if (lines && projectDirection() != Direction::Backward && m_startDate) {
        const LineResult r = endingFromStart(lines->addWorkTimeIntervalEffort(this, seconds, *m_startDate, false, true));
        if (r.resultDate) {
            storeDuration(r.duration);
            willChangeValueForKey(ObservedKeys::endDate);
            m_endDate = r.resultDate;
            didChangeValueForKey(ObservedKeys::endDate);
            noteDatesMoved();
        }
    }
    checkEffortDone();
    postChangeTask(1);
    post(Notifications::RefrashSideInfoViews);
    refreshRelations(true);
    refreshResources();
    requestParentReload();
}

void Task::setEffortWithNumber(double seconds)
{
    effort(seconds);
}

// Completion is kept as done effort: 25 percent of an effort of 28800 stores 7200 seconds. A value
// outside 0 to 100 is refused, not clamped, so callers that step up or down must limit it first.
void Task::complited(float percent)
{
    if (!std::isfinite(percent) || percent < 0.0f || percent > 100.0f)
        return;
    Project::ChangeScope scope(project());
    // Recorded here because effortDone(), which does the storing, makes no undo record itself.
    recordUndo();
    willChangeValueForKey(ObservedKeys::complited);
    m_complited = percent;
    effortDone(static_cast<double>(percent) / 100.0 * m_effort);
    didChangeValueForKey(ObservedKeys::complited);
    post(Notifications::RefrashSideInfoViews);
}

// The percentage is derived from the done effort at each call, and m_complited only keeps the last
// result. So it follows a changed effort unasked: 7200 done of 28800 is 25, and of 14400 it is 50.
// Zero effort returns early to avoid a division by zero.
float Task::complited() const
{
    if (m_effort == 0.0)
        return 0.0f;
    m_complited = static_cast<float>(m_effortDone / m_effort * 100.0);
    return m_complited;
}

void Task::addEffort(double seconds)
{
    effort(m_effort + dayStep(projectSettings(), seconds));
}

// Takes off the step only if more than MinDuration would be left; otherwise the effort becomes
// MinDuration. Stepping down thus never reaches zero or a negative effort.
void Task::minusEffort(double seconds)
{
    const double step = dayStep(projectSettings(), seconds);
    effort(m_effort > step + MinDuration ? m_effort - step : MinDuration);
}

// A step outside 1 to 100 counts as 10. The sum has to be capped here, because complited() ignores
// a value above 100: from 95 a step of 10 gives 100, where a plain 105 would change nothing.
void Task::addCompletion(qint64 percent)
{
    const qint64 step = (percent >= 1 && percent <= 100) ? percent : 10;
    const float current = complited();
    complited(current <= 100.0f - static_cast<float>(step) ? current + static_cast<float>(step) : 100.0f);
}

void Task::minusCompletion(qint64 percent)
{
    const qint64 step = (percent >= 1 && percent <= 100) ? percent : 10;
    const float current = complited();
    // Stops at 0 for the same reason as the cap on adding: from 5 a step of 10 gives 0, while -5
    // would be refused.
    complited(current > static_cast<float>(step) ? current - static_cast<float>(step) : 0.0f);
}

void Task::addTaskCost(double amount)
{
    const double step = amount > 0 ? amount : 10.0;
    taskCost(m_taskCost + step);
    // taskCost() has no upper limit of its own, so the cap is applied afterwards by a second call.
    if (m_taskCost > MaxTaskCost)
        taskCost(MaxTaskCost);
}

void Task::minusTaskCost(double amount)
{
    const double step = amount > 0 ? amount : 10.0;
    taskCost(m_taskCost > step ? m_taskCost - step : 0.0);
    // The cost may have been set above the cap through taskCost() directly, so even a lowered
    // value is checked against it.
    if (m_taskCost > MaxTaskCost)
        taskCost(MaxTaskCost);
}

// m_orderResources is a copy of the assigned ids and is not kept in step by itself: this must run
// after an id is added to or erased from m_resources.
void Task::sortedResources()
{
    m_orderResources.clear();
    for (const auto& [id, amount] : m_resources)
        m_orderResources.push_back(id);
}

// Renews the order and the line id together after the assignments change. It does not fill the
// line that the new id names; the callers see to that.
void Task::refreshLineID()
{
    sortedResources();
    m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(this, project());
}

// Only ids that still resolve to a person are returned. The set can be empty while m_resources is
// not, and a task with nothing but materials is then treated as one without people.
std::set<qint64> Task::staffResources() const
{
    std::set<qint64> ids;
    for (const auto& [id, amount] : m_resources) {
        if (personWithID(id))
            ids.insert(id);
    }
    return ids;
}

std::set<qint64> Task::materialResources() const
{
    std::set<qint64> ids;
    for (const auto& [id, amount] : m_resources) {
        if (materialWithID(id))
            ids.insert(id);
    }
    return ids;
}

// Changes the amount and the order list alone: the line id, dates, costs and observers are left to
// the caller.
void Task::setAssignmentAmount(qint64 resourceID, double amount)
{
    putAssignment(m_resources, resourceID, amount);
    sortedResources();
}

// The id and the order must be renewed first, since both are handed on to renew the lines.
void Task::refreshLineForNewStaff(qint64 resourceID)
{
    refreshLineID();
    renewLinesForNewStaff(m_orderResources, m_effortLineID, resourceID);
}

// If the line under the new id already has values, only its calendar line is updated. Otherwise
// the lines are refreshed through refreshAllWithStaffs. No value in remaining passes no list at
// all, which differs from passing an empty one; ids that are no longer people are dropped from the
// list.
void Task::refreshLineAfterRemoval(const std::optional<std::vector<qint64>>& remaining)
{
    refreshLineID();
    CVTimeLines* lines = timeLines();
    Project* owner = project();
    if (!lines || !owner)
        return;
    if (!lines->getValuesLine(m_effortLineID).isEmpty()) {
        lines->updateCalendarLineWithTask(this, m_effortLineID);
        return;
    }
    std::optional<std::vector<WorkTimeStaff*>> people;
    if (remaining) {
        people.emplace();
        for (qint64 id : *remaining) {
            if (Staff* person = personWithID(id))
                people->push_back(person);
        }
    }
    lines->refreshAllWithStaffs(people);
    postThreeReloads();
}

void Task::addResourceWithID(qint64 resourceID)
{
    if (m_resources.count(resourceID))
        return;
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    if (!resource)
        return;
    Project::ChangeScope scope(owner);
    // Materials leave the working time as it is.
    const bool person = resource->resourceKind() != ResourceType::Materials;
    // The bound and the linked groups' bounds must be read before the assignment, because adding a
    // person can move the dates they are compared with later.
    const bool stoodAtBound = person && standsAtItsBound();
    // For a material this yields an empty value of the same type; decltype only names the type and
    // does not call linkedGroupBounds().
    const auto groupBounds = person ? linkedGroupBounds() : decltype(linkedGroupBounds()){};
    willChangeValueForKey(ObservedKeys::resourcesValue);
    if (!person)
        addMaterialResourceWithID(resourceID);
    else
        addStaffResourceWithID(resourceID);
    resource->addTaskWithID(m_uniqueID);
    redateForNewPeople(stoodAtBound);
    redateGroupsWhoseBoundsMoved(groupBounds);
    refreshResources();
    didChangeValueForKey(ObservedKeys::resourcesValue);
    post(Notifications::RefrashSideInfoViews);
}

void Task::addMaterialResourceWithID(qint64 resourceID)
{
    Materials* material = materialWithID(resourceID);
    if (!material)
        return;
    willChangeValueForKey(ObservedKeys::resources);
    putAssignment(m_resources, resourceID, 1);
    sortedResources();
    material->addTaskWithID(m_uniqueID);
    postChangeTask(1);
    didChangeValueForKey(ObservedKeys::resources);
}

// Type 0 keeps the effort and lets the length follow the new person; type 1 keeps the length and
// lets the effort follow.
void Task::addStaffResourceWithID(qint64 resourceID)
{
    if (m_fixedTaskType == 0)
        addStaffResWithFxtEffort(resourceID);
    else if (m_fixedTaskType == 1)
        addStaffResWithFxtDuration(resourceID);
}

void Task::addStaffResWithFxtEffort(qint64 resourceID)
{
    Staff* person = personWithID(resourceID);
    if (!person)
        return;
    willChangeValueForKey(ObservedKeys::resources);
    putAssignment(m_resources, resourceID, static_cast<double>(person->unitsForAssign()));
    // The line has to be renewed before redating, which counts working time for the task with its
    // new set of people.
    refreshLineForNewStaff(resourceID);
    redateKeeping(true);
    postChangeTask(1);
    refreshRelations(true);
    requestParentReload();
    didChangeValueForKey(ObservedKeys::resources);
}

void Task::addStaffResWithFxtDuration(qint64 resourceID)
{
    Staff* person = personWithID(resourceID);
    if (!person)
        return;
    willChangeValueForKey(ObservedKeys::resources);
    putAssignment(m_resources, resourceID, static_cast<double>(person->unitsForAssign()));
    didChangeValueForKey(ObservedKeys::resources);
    refreshLineForNewStaff(resourceID);
    redateKeeping(false);
    // With the length kept, the effort may have changed, so the done effort is brought back within
    // it.
    checkEffortDone();
    postChangeTask(1);
    // The length stays, but the end may move onto the person's working time.
    refreshRelations(true);
    requestParentReload();
}

// Unlike adding, removal goes on when the resource cannot be found, so that a leftover id can
// still be cleared from the task. In that case it is not known to be a person, and no bounds are
// read.
void Task::removeResourceWithID(qint64 resourceID)
{
    if (!m_resources.count(resourceID))
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    const bool person = resource && resource->resourceKind() != ResourceType::Materials;
    const bool stoodAtBound = person && standsAtItsBound();
    const auto groupBounds = person ? linkedGroupBounds() : decltype(linkedGroupBounds()){};
    willChangeValueForKey(ObservedKeys::resourcesValue);
    if (!resource) {
        // The resource is gone: its key goes too.
        willChangeValueForKey(ObservedKeys::resources);
        eraseAssignment(m_resources, resourceID);
        refreshLineID();
        didChangeValueForKey(ObservedKeys::resources);
    } else if (resource->resourceKind() == ResourceType::Materials) {
        removeMaterialResourceWithID(resourceID);
    } else {
        removeStaffResourceWithID(resourceID);
    }
    if (resource)
        resource->removeTaskWithID(m_uniqueID);
    redateForNewPeople(stoodAtBound);
    redateGroupsWhoseBoundsMoved(groupBounds);
    // The sum runs over the remaining assignments, so it must come after the erase to drop the
    // removed resource's share.
    recalculateResourcesCost();
    didChangeValueForKey(ObservedKeys::resourcesValue);
    post(Notifications::RefrashSideInfoViews);
}

void Task::removeMaterialResourceWithID(qint64 resourceID)
{
    willChangeValueForKey(ObservedKeys::resources);
    eraseAssignment(m_resources, resourceID);
    sortedResources();
    if (Materials* material = materialWithID(resourceID))
        material->removeTaskWithID(m_uniqueID);
    postChangeTask(1);
    didChangeValueForKey(ObservedKeys::resources);
}

void Task::removeStaffResourceWithID(qint64 resourceID)
{
    if (m_fixedTaskType == 0)
        removeStaffResWithFxtEffort(resourceID);
    else if (m_fixedTaskType == 1)
        removeStaffResWithFxtDuration(resourceID);
}

void Task::removeStaffResWithFxtEffort(qint64 resourceID)
{
    willChangeValueForKey(ObservedKeys::resources);
    eraseAssignment(m_resources, resourceID);
    didChangeValueForKey(ObservedKeys::resources);
    Project* owner = project();
    // While the project blocks operations only the line id is kept current: dates, relations and
    // reloads are left alone.
    if (!owner || owner->blockOperation()) {
        refreshLineID();
        return;
    }
    const std::set<qint64> remaining = [this] {
        std::set<qint64> ids;
        for (const auto& [id, amount] : m_resources) {
            if (personWithID(id))
                ids.insert(id);
        }
        return ids;
    }();
    refreshLineAfterRemoval(std::vector<qint64>(remaining.begin(), remaining.end()));
    if (!remaining.empty()) {
        redateKeeping(true);
    } else if (CVTimeLines* lines = timeLines()) {
        // The last person has gone, so the length falls back to the effort, and the dates are
        // counted again from the end that the project direction holds fixed.
        storeDuration(m_effort);
        LineResult r;
        std::optional<double> start;
        std::optional<double> end;
        if (projectDirection() == Direction::Forward && m_startDate) {
            r = endingFromStart(lines->addWorkTimeIntervalEffort(this, m_effort, *m_startDate, false, true));
            start = r.validDate;
            end = r.resultDate;
        } else if (projectDirection() != Direction::Forward && m_endDate) {
            r = lines->minusWorkTimeIntervalEffort(this, m_effort, *m_endDate, true, false);
            start = r.resultDate;
            end = r.validDate;
        }
        // Both dates are needed: the fixed end comes back as validDate and the counted one as
        // resultDate. If either is missing, the old dates stay.
        if (start && end) {
            storeStart(start);
            storeEnd(end);
            storeDuration(r.duration);
        }
    }
    postChangeTask(1);
    requestParentReload();
    refreshRelations(true);
}

void Task::removeStaffResWithFxtDuration(qint64 resourceID)
{
    willChangeValueForKey(ObservedKeys::resources);
    eraseAssignment(m_resources, resourceID);
    didChangeValueForKey(ObservedKeys::resources);
    Project* owner = project();
    if (!owner || owner->blockOperation()) {
        refreshLineID();
        return;
    }
    refreshLineAfterRemoval(std::nullopt);
    // While people remain, the length is kept and the effort follows. Without any, the effort
    // becomes the length: a duration of 28800 gives an effort of 28800.
    if (!staffResources().empty())
        redateKeeping(false);
    else
        storeEffort(m_duration);
    checkEffortDone();
    post(Notifications::ChangeComplited);
    refreshRelations(true);
    requestParentReload();
}

// Detaches a resource from a task that is being deleted. It does not redate the task or
// recalculate costs, and the resource forgets the task even while the project blocks operations.
void Task::removeResourceWithIDKillTask(qint64 resourceID)
{
    if (!m_resources.count(resourceID))
        return;
    eraseAssignment(m_resources, resourceID);
    Project* owner = project();
    // The resource forgets the deleted task as well, so no stale id is kept.
    if (ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr)
        resource->removeTaskWithID(m_uniqueID);
    if (!owner || owner->blockOperation()) {
        refreshLineID();
        return;
    }
    refreshLineAfterRemoval(std::nullopt);
    requestParentReload();
    refreshRelations(true);
}

// People are held between 1 and their own unit: with a unit of 100, 150 becomes 100 and 0 becomes
// 1. The upper limit is itself at least 1, so the range cannot turn upside down. An id that is
// neither person nor material keeps its amount.
double Task::checkUnitForValidateRange(double amount, qint64 resourceID) const
{
    if (materialWithID(resourceID))
        return std::min(std::max(amount, 1.0), MileStone::MaxMaterialUnits);
    if (Staff* person = personWithID(resourceID))
        return std::min(std::max(amount, 1.0), std::max(person->unit(), 1.0));
    return amount;
}

// False for a resource that is not assigned, so setAssigment() can change an assignment but never
// create one.
bool Task::isReasonableToChangeAssigmentForRasource(qint64 resourceID, double toAssign) const
{
    const auto found = m_resources.find(resourceID);
    return found != m_resources.end() && found->second != toAssign;
}

void Task::setAssigment(double amount, qint64 forResourceID)
{
    if (!std::isfinite(amount))
        return;
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(forResourceID) : nullptr;
    // Limited before the comparison: asking for 150 from a person already at their limit of 100
    // counts as no change and records no undo.
    const double value = checkUnitForValidateRange(amount, forResourceID);
    if (!isReasonableToChangeAssigmentForRasource(forResourceID, value))
        return;
    Project::ChangeScope scope(owner);
    recordUndo();
    willChangeValueForKey(ObservedKeys::resources);
    if (resource && resource->resourceKind() == ResourceType::Materials) {
        putAssignment(m_resources, forResourceID, value);
        postChangeTask(1);
    } else if (m_fixedTaskType == 1) {
        setAssigmentWhenDurationFxdForStaffResourceID(value, forResourceID);
    } else if (m_fixedTaskType == 0) {
        setAssigmentWhenEffortFxdForStaffResourceID(value, forResourceID);
    }
    redateForLengthLinks();
    if (resource)
        owner->requestResourceReload(forResourceID);
    recalculateResourcesCost();
    refreshResources();
    didChangeValueForKey(ObservedKeys::resources);
    post(Notifications::RefrashSideInfoViews);
    post(Notifications::RefrashAssigment);
}

void Task::setAssigmentWhenEffortFxdForStaffResourceID(double amount, qint64 resourceID)
{
    putAssignment(m_resources, resourceID, amount);
    // The changed amount needs a renewed line id and calendar line before the dates are counted
    // again; here the effort stays and the length follows.
    refreshLineID();
    if (CVTimeLines* lines = timeLines())
        lines->updateCalendarLineWithTask(this, m_effortLineID);
    redateKeeping(true);
    postChangeTask(1);
    refreshRelations(true);
    requestParentReload();
}

void Task::setAssigmentWhenDurationFxdForStaffResourceID(double amount, qint64 resourceID)
{
    putAssignment(m_resources, resourceID, amount);
    refreshLineID();
    if (CVTimeLines* lines = timeLines())
        lines->updateCalendarLineWithTask(this, m_effortLineID);
    if (!staffResources().empty())
        redateKeeping(false);
    else
        storeEffort(m_duration);
    checkEffortDone();
    postChangeTask(1);
    refreshRelations(true);
    requestParentReload();
}

void Task::addAssigment(double step, qint64 forResource)
{
    const bool person = personWithID(forResource) != nullptr;
    const bool material = materialWithID(forResource) != nullptr;
    if (!person && !material)
        return;
    const auto found = m_resources.find(forResource);
    if (found == m_resources.end())
        return;
    const double by = step > 0 ? step : (person ? 10.0 : 1.0);
    // The fraction is dropped before adding, so 33.5 and a step of 10 give 43. The upper limit is
    // left to setAssigment().
    setAssigment(std::trunc(found->second) + by, forResource);
}

void Task::minusAssigment(double step, qint64 forResource)
{
    const bool person = personWithID(forResource) != nullptr;
    const bool material = materialWithID(forResource) != nullptr;
    if (!person && !material)
        return;
    const auto found = m_resources.find(forResource);
    if (found == m_resources.end())
        return;
    // The default step is 10 for a person and 1 for a material. A result below 1 is raised to 1 by
    // setAssigment(), so stepping down never removes the assignment: 5 less 10 ends at 1.
    const double by = step > 0 ? step : (person ? 10.0 : 1.0);
    setAssigment(found->second - by, forResource);
}

void Task::refreshResources()
{
    Project* owner = project();
    if (!owner)
        return;
    for (const auto& [id, amount] : m_resources)
        owner->requestResourceReload(id);
    recalculateResourcesCost();
}

// Adds up what each assigned resource charges for this task. Ids that no longer resolve add
// nothing, and without a project the sum is 0.
double Task::recalculateResourcesCost()
{
    Project* owner = project();
    double sum = 0.0;
    if (owner) {
        for (const auto& [id, amount] : m_resources) {
            if (ResourcesProtocolGSME* resource = owner->resourceFromID(id))
                sum += resource->costForTask(m_uniqueID);
        }
    }
    // The parents' sums change only when this one did.
    if (storeIfDifferent(m_resourcesCost, sum, ObservedKeys::resourcesCost)) {
        if (auto* parent = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
            parent->recalculateResourcesCost();
    }
    return m_resourcesCost;
}

// The amount is a percentage of the working seconds between the task's dates: 50 over 28800
// seconds gives 14400. Not assigned, not a person or no lines gives 0.
double Task::assigmentEffortForResource(qint64 resourceID)
{
    const auto found = m_resources.find(resourceID);
    CVTimeLines* lines = timeLines();
    const Staff* person = personWithID(resourceID);
    if (found == m_resources.end() || !lines || !person)
        return 0.0;
    // The task runs whenever any of its people works; each person works
    // only in their own hours within it. While all of them keep one
    // calendar the task's own line is theirs.
    bool oneCalendar = true;
    for (const auto& [id, amount] : m_resources) {
        const Staff* other = personWithID(id);
        if (other && other->calendarID() != person->calendarID())
            oneCalendar = false;
    }
    if (oneCalendar)
        return found->second / 100.0 * static_cast<double>(lines->workSeconds(this, m_startDate, m_endDate));
    // Calendars differ, so the task's own line would also count hours when only others work. The
    // share holds this person alone and keeps the task's id.
    const OnePersonShare share(m_uniqueID, resourceID, found->second, project());
    return found->second / 100.0 * static_cast<double>(lines->workSeconds(&share, m_startDate, m_endDate));
}

void Task::checkEffortDone()
{
    if (m_effortDone > m_effort)
        effortDone(m_effort);
    if (m_effortDone < 0)
        effortDone(0.0);
}

// Works out the effort without storing it. For a fixed length (type 1) it is what the engine
// counts over m_duration from the start; without lines or a start date the stored effort is
// returned.
double Task::newEffort()
{
    if (m_fixedTaskType == 1) {
        CVTimeLines* lines = timeLines();
        return (lines && m_startDate) ? lines->addWorkTimeIntervalDuration(this, m_duration, *m_startDate, false, true).effort
                                      : m_effort;
    }
    if (m_fixedTaskType == 0 || m_fixedTaskType == 2)
        return m_effort;
    return 0.0;
}

// A negative amount is stored as 0. The parent group is given a cost of 0, not this amount.
void Task::taskCost(double amount)
{
    if (!std::isfinite(amount) || amount == m_taskCost)
        return;
    Project::ChangeScope scope(project());
    recordUndo();
    storeIfDifferent(m_taskCost, std::max(0.0, amount), ObservedKeys::taskCost);
    if (m_father >= 0) {
        Project* owner = project();
        if (auto* parent = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
            parent->taskCost(0.0);
    }
    post(Notifications::RefrashSideInfoViews);
}

// Clamps to between 0 and the effort, then tells the parent group to reload its effort values. It
// makes no undo record, so an edit that needs one must record it before calling.
void Task::effortDone(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // Done effort stays within nothing done and all of the effort.
    const double value = std::max(0.0, std::min(m_effort, seconds));
    if (value == m_effortDone)
        return;
    storeIfDifferent(m_effortDone, value, ObservedKeys::effortDone);
    if (m_father >= 0) {
        Project* owner = project();
        if (auto* parent = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
            parent->reloadEffortValues();
    }
    post(Notifications::ChangeComplited);
    post(Notifications::RefrashSideInfoViews);
}

// Turns remaining work into done work: 10000 left of 28800 stores 18800. The clamp in effortDone()
// covers the extremes, so more remaining than the whole effort means nothing done.
void Task::effortRemaining(double seconds)
{
    effortDone(m_effort - seconds);
}
