// A milestone's resource assignments, completion and costs.
#include "MileStone.h"

#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "Group.h"
#include "Materials.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"

#include <algorithm>
#include <cmath>

// Keeps a milestone's assignments, completion and costs in step with the effort line, the
// resources and the parent group. Amounts are percentages for persons and units for materials, and
// only a person's share affects the effort line and so the date. Edits of assignments write
// m_resources first, then renew the id list and line, then place the date again, and finally
// recount the cost, which also makes the parent group recount. The add and minus methods only work
// out a target value and pass it to the matching setter, which does the checking, undo and
// announcing.
void MileStone::sortedResources()
{
    m_orderResources.clear();
    for (const auto& [id, amount] : m_resources)
        m_orderResources.push_back(id);
}

// The id list is rebuilt before the line is asked for, so both reflect the same m_resources. Call
// it after the map has changed; bringing the line's contents up to date is left to the callers.
void MileStone::refreshLineID()
{
    sortedResources();
    m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(this, project());
}

// The bare write: unlike setAssigment it applies no range, records no undo, and leaves the effort
// line and the cost to the caller.
void MileStone::setAssignmentAmount(qint64 resourceID, double amount)
{
    putAssignment(m_resources, resourceID, amount);
    sortedResources();
}

void MileStone::lineForNewStaff(qint64 resourceID)
{
    refreshLineID();
    renewLinesForNewStaff(m_orderResources, m_effortLineID, resourceID);
}

void MileStone::lineAfterStaffRemoval()
{
    refreshLineID();
    CVTimeLines* lines = timeLines();
    if (!lines)
        return;
    // After a removal the milestone may land on a line that already has values, and then updating
    // that line is enough. An empty line means this combination of persons has not been worked
    // out, so the lines are rebuilt and the views reloaded.
    if (!lines->getValuesLine(m_effortLineID).isEmpty()) {
        lines->updateCalendarLineWithTask(this, m_effortLineID);
        return;
    }
    lines->refreshAllWithStaffs(std::nullopt);
    postThreeReloads();
}

// Does nothing for a resource already assigned or unknown to the project, so an existing amount is
// never reset to the default. Materials start at 1 unit, persons at their own unitsForAssign.
void MileStone::addResourceWithID(qint64 resourceID)
{
    if (m_resources.count(resourceID))
        return;
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    if (!resource)
        return;
    Project::ChangeScope scope(owner);
    willChangeValueForKey(ObservedKeys::resourcesValue);
    willChangeValueForKey(ObservedKeys::resources);
    if (materialWithID(resourceID)) {
        putAssignment(m_resources, resourceID, 1.0);
        sortedResources();
        postChangeTask();
    } else if (Staff* person = personWithID(resourceID)) {
        putAssignment(m_resources, resourceID, static_cast<double>(person->unitsForAssign()));
        lineForNewStaff(resourceID);
        // Must follow lineForNewStaff, since the date is placed on the working time of the line
        // just chosen.
        replaceDateOnLine();
    }
    // The resource has to know the milestone before the recount below, which asks it for
    // costForTask under this id.
    resource->addTaskWithID(m_uniqueID);
    // The cost per use counts from the moment of the assignment.
    recalculateResourcesCost();
    didChangeValueForKey(ObservedKeys::resources);
    didChangeValueForKey(ObservedKeys::resourcesValue);
    post(Notifications::RefrashSideInfoViews);
}

void MileStone::removeResourceWithID(qint64 resourceID)
{
    if (!m_resources.count(resourceID))
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    willChangeValueForKey(ObservedKeys::resourcesValue);
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    willChangeValueForKey(ObservedKeys::resources);
    eraseAssignment(m_resources, resourceID);
    // The assignment goes even if its resource is no longer in the project. The branches after
    // this one have a resource and therefore a project, so they use `owner` without a check.
    if (!resource) {
        refreshLineID();
    } else if (materialWithID(resourceID)) {
        sortedResources();
        postChangeTask();
    } else if (owner->blockOperation()) {
        // Bulk work rebuilds the lines once at its end.
        refreshLineID();
    } else {
        lineAfterStaffRemoval();
        replaceDateOnLine();
    }
    if (resource)
        resource->removeTaskWithID(m_uniqueID);
    recalculateResourcesCost();
    didChangeValueForKey(ObservedKeys::resources);
    post(Notifications::RefrashSideInfoViews);
    didChangeValueForKey(ObservedKeys::resourcesValue);
}

// Unlike removeResourceWithID it neither announces the change nor places the date again, as the
// milestone is about to go. Outside bulk work it still reloads the parent and refreshes the
// relations.
void MileStone::removeResourceWithIDKillTask(qint64 resourceID)
{
    if (!m_resources.count(resourceID))
        return;
    eraseAssignment(m_resources, resourceID);
    Project* owner = project();
    // The resource forgets the deleted milestone too, so no stale id is kept.
    if (ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr)
        resource->removeTaskWithID(m_uniqueID);
    if (!owner || owner->blockOperation()) {
        refreshLineID();
        return;
    }
    lineAfterStaffRemoval();
    requestParentReload();
    refreshRelations(true);
}

// For a person with unit 80, 120 becomes 80 and 0 becomes 1. The upper bound is itself raised to
// at least 1, so a unit of 0.5 gives 1 and the limits never cross. An id that is neither material
// nor person passes unchanged.
double MileStone::checkUnitForValidateRange(double amount, qint64 resourceID) const
{
    if (materialWithID(resourceID))
        return std::min(std::max(amount, 1.0), MaxMaterialUnits);
    if (Staff* person = personWithID(resourceID))
        return std::min(std::max(amount, 1.0), std::max(person->unit(), 1.0));
    return amount;
}

// Also false for a resource that is not assigned, which keeps setAssigment from creating
// assignments.
bool MileStone::isReasonableToChangeAssigmentForRasource(qint64 resourceID, double toAssign) const
{
    const auto found = m_resources.find(resourceID);
    return found != m_resources.end() && found->second != toAssign;
}

void MileStone::setAssigment(double amount, qint64 forResourceID)
{
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(forResourceID) : nullptr;
    if (!std::isfinite(amount) || !resource)
        return;
    // Limited before it is compared: asking for 150 when a person with unit 100 already has 100
    // changes nothing and leaves no undo step.
    const double value = checkUnitForValidateRange(amount, forResourceID);
    if (!isReasonableToChangeAssigmentForRasource(forResourceID, value))
        return;
    Project::ChangeScope scope(owner);
    recordUndo();
    willChangeValueForKey(ObservedKeys::resources);
    putAssignment(m_resources, forResourceID, value);
    if (materialWithID(forResourceID)) {
        didChangeValueForKey(ObservedKeys::resources);
        postChangeTask();
    } else {
        // Another share of a person is another working time.
        refreshLineID();
        if (CVTimeLines* lines = timeLines())
            lines->updateCalendarLineWithTask(this, m_effortLineID);
        didChangeValueForKey(ObservedKeys::resources);
        replaceDateOnLine();
    }
    refreshResources();
    post(Notifications::RefrashSideInfoViews);
    post(Notifications::RefrashAssigment);
}

void MileStone::addAssigment(double step, qint64 forResource)
{
    const auto found = m_resources.find(forResource);
    if (found == m_resources.end() || !std::isfinite(step))
        return;
    const double amount = found->second;
    if (Staff* person = personWithID(forResource)) {
        const double by = step > 0 ? step : 10.0;
        // A step of zero or less counts as 10. With unit 100, an amount of 85 goes to 95, and the
        // next nudge stops at 100.
        setAssigment(amount <= person->unit() - by ? amount + by : person->unit(), forResource);
    } else if (materialWithID(forResource)) {
        setAssigment(amount + std::max(step, 1.0), forResource);
    }
}

void MileStone::minusAssigment(double step, qint64 forResource)
{
    const auto found = m_resources.find(forResource);
    if (found == m_resources.end() || !std::isfinite(step))
        return;
    const double amount = found->second;
    if (personWithID(forResource)) {
        const double by = step > 0 ? step : 10.0;
        // 30 less 10 gives 20. Taking 10 from 10 gives 0, which setAssigment raises to 1, so a
        // nudge never removes the assignment.
        setAssigment(by <= amount ? amount - by : 1.0, forResource);
    } else if (materialWithID(forResource)) {
        const double by = step > 0 ? step : 1.0;
        setAssigment(by < amount ? amount - by : 1.0, forResource);
    }
}

void MileStone::refreshResources()
{
    Project* owner = project();
    if (!owner)
        return;
    for (const auto& [id, amount] : m_resources)
        owner->requestResourceReload(id);
    recalculateResourcesCost();
}

double MileStone::sumOfResourcesCosts() const
{
    Project* owner = project();
    if (!owner)
        return 0.0;
    // A milestone not (yet) in the store under its id, such as a duplicate
    // or a replacement being built, is reckoned as the resources reckon an
    // item without work: a person's cost per use by share, a material's by
    // units; asking the resources would read the item stored under the id.
    const bool stored = owner->taskFromIDInt(m_uniqueID) == this;
    double sum = 0.0;
    // A person at 50 percent with a cost per use of 200 adds 100, and 3 units of a material at 4
    // add 12, together 112. Ids the project does not know add nothing.
    for (const auto& [id, amount] : m_resources) {
        if (stored) {
            if (ResourcesProtocolGSME* resource = owner->resourceFromID(id))
                sum += resource->costForTask(m_uniqueID);
        } else if (Staff* person = personWithID(id)) {
            sum += amount / 100.0 * person->costToUse();
        } else if (Materials* material = materialWithID(id)) {
            sum += amount * material->costToUse();
        }
    }
    return sum;
}

// Only a changed sum is announced, but the parent group recounts in either case.
double MileStone::recalculateResourcesCost()
{
    const double sum = sumOfResourcesCosts();
    if (sum != m_resourcesCost) {
        willChangeValueForKey(ObservedKeys::resourcesCost);
        m_resourcesCost = sum;
        didChangeValueForKey(ObservedKeys::resourcesCost);
    }
    Project* owner = project();
    if (auto* parent = (owner && m_father >= 0) ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->recalculateResourcesCost();
    return m_resourcesCost;
}

double MileStone::assigmentCostForResource(qint64 resourceID) const
{
    const auto found = m_resources.find(resourceID);
    if (found == m_resources.end())
        return 0.0;
    if (Staff* person = personWithID(resourceID))
        return person->costToUse();
    if (Materials* material = materialWithID(resourceID))
        return found->second * material->costToUse();
    return 0.0;
}

// Materials are left out because their units are not shares: persons at 50 and 100 with 7 units of
// a material give 150.
float MileStone::sumAssigmentsUnits() const
{
    float sum = 0.0f;
    for (const auto& [id, amount] : m_resources) {
        if (personWithID(id))
            sum += static_cast<float>(amount);
    }
    return sum;
}

void MileStone::taskCost(double amount)
{
    if (!std::isfinite(amount) || amount == m_taskCost)
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    recordUndo();
    const double value = std::max(0.0, amount);
    if (value != m_taskCost) {
        willChangeValueForKey(ObservedKeys::taskCost);
        m_taskCost = value;
        didChangeValueForKey(ObservedKeys::taskCost);
    }
    // Runs after m_taskCost is stored, so a group that reads its children finds the new cost. The
    // argument is 0.0, not this milestone's amount.
    if (auto* parent = (owner && m_father >= 0) ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->taskCost(0.0);
    post(Notifications::RefrashSideInfoViews);
}

// The nudges clamp before they edit, so that one nudge is one undo step.
void MileStone::addTaskCost(double step)
{
    const double by = step > 0 ? step : 10.0;
    taskCost(std::min(m_taskCost + by, MaxTaskCost));
}

void MileStone::minusTaskCost(double step)
{
    const double by = step > 0 ? step : 10.0;
    // 25 less 10 gives 15, and 8 less 10 gives 0. The upper limit matters when the held cost is
    // above MaxTaskCost, since taskCost itself sets no such limit.
    taskCost(std::min(m_taskCost > by ? m_taskCost - by : 0.0, MaxTaskCost));
}

// Values outside 0 to 100 are refused, not limited, so the nudges below must stay in range
// themselves.
void MileStone::complited(float percent)
{
    if (!std::isfinite(percent) || percent < 0.0f || percent > 100.0f)
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    recordUndo();
    willChangeValueForKey(ObservedKeys::complited);
    m_complited = percent;
    didChangeValueForKey(ObservedKeys::complited);
    if (auto* parent = (owner && m_father >= 0) ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->reloadEffortValues();
    post(Notifications::ChangeComplited);
    post(Notifications::RefrashSideInfoViews);
}

void MileStone::addCompletion(qint64 step)
{
    const float by = static_cast<float>((step >= 1 && step <= 100) ? step : 10);
    // 95 plus 10 would pass the end, so it becomes 100; without this the setter would refuse 105
    // and the nudge would do nothing.
    complited(m_complited <= 100.0f - by ? m_complited + by : 100.0f);
}

void MileStone::minusCompletion(qint64 step)
{
    const float by = static_cast<float>((step >= 1 && step <= 100) ? step : 10);
    complited(m_complited > by ? m_complited - by : 0.0f);
}
