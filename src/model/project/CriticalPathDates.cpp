// The per-item rules of the two critical-path passes: late dates in a
// forward plan, early dates in a backward one. Every date is moved onto the
// working time of the item being computed.

#include "CriticalPaths.h"

#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "Relation.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

namespace {

bool isGroupWithChildren(const TaskProtocolMTG& item)
{
    const auto* group = dynamic_cast<const Group*>(&item);
    return group && !group->allChildrens().empty();
}

bool later(std::optional<double> a, std::optional<double> b)
{
    return a && b && *a > *b;
}

bool earlier(std::optional<double> a, std::optional<double> b)
{
    return a && b && *a < *b;
}

} // namespace

// --- Late dates (forward).

void CriticalPaths::calculatingLateFinishDateTask(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return;
    if (!item.bufferFormMeRelation().empty()) {
        if (const std::optional<double> bound = minLateFinishDateSuccessors(item))
            item.setLateFinishDate(bound);
        return;
    }
    if (item.father() >= 0 && owner->taskFromIDInt(item.father()))
        item.setLateFinishDate(minLateFinishDateSuccessorsFaters(item, projectEndOn(item)));
    else
        item.setLateFinishDate(projectEndOn(item));
    item.setBranchFinishUniqueID(item.uniqueID());
    item.setBranchFinishDate(item.endDate());
    if (isGroupWithChildren(item)) {
        // The child that ends last closes the group's chain.
        const std::vector<qint64> byEnd =
            TaskOrderings(*owner).taskIDsSortedByEndDate(Project::taskIDsWithTaskObjects(childrenOf(item)));
        if (TaskProtocolMTG* last = byEnd.empty() ? nullptr : owner->taskFromIDInt(byEnd.back())) {
            item.setLateFinishDate(last->lateFinishDate());
            item.setBranchFinishUniqueID(last->uniqueID());
            item.setBranchFinishDate(last->endDate());
        }
    }
}

void CriticalPaths::calculatingLateStartDateTask(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return;
    const std::optional<double> lateFinish = item.lateFinishDate();
    if (dynamic_cast<const MileStone*>(&item)) {
        if (lateFinish)
            item.setLateStartDate(add(item, 0, lateFinish, true, true));
        return;
    }
    if (lateFinish)
        item.setLateStartDate(minus(item, item.duration(), lateFinish, true, false));
    if (isGroupWithChildren(item)) {
        const std::vector<qint64> byLateStart =
            TaskOrderings(*owner).taskIDsSortedByLateStartDate(Project::taskIDsWithTaskObjects(childrenOf(item)));
        TaskProtocolMTG* first = byLateStart.empty() ? nullptr : owner->taskFromIDInt(byLateStart.front());
        if (first && first->lateStartDate())
            item.setLateStartDate(add(item, 0, first->lateStartDate(), true, true));
    }
}

std::optional<double> CriticalPaths::minLateFinishDateSuccessors(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    std::vector<qint64> bounding;
    // Without predecessors of its own, the item is bound by the
    // start-to-start links out of its groups.
    if (item.bufferToMeRelation().empty()) {
        for (qint64 ancestorID : item.lavelSortedFathers()) {
            TaskProtocolMTG* ancestor = owner->taskFromIDInt(ancestorID);
            if (!ancestor)
                continue;
            for (qint64 linkID : ancestor->bufferFormMeRelation()) {
                const Relation* link = owner->relation(linkID);
                if (link && link->typeOfRelation() == Relation::SS)
                    bounding.push_back(linkID);
            }
        }
    }
    const std::vector<qint64>& own = item.bufferFormMeRelation();
    bounding.insert(bounding.end(), own.begin(), own.end());
    return minLateFinishDate(item, bounding);
}

std::optional<double> CriticalPaths::minLateFinishDate(TaskProtocolMTG& item, const std::vector<qint64>& links)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    if (links.empty())
        return projectEndOn(item);
    // The item's chain ends where the latest chain of its successors ends.
    bool first = true;
    for (qint64 linkID : links) {
        const Relation* link = owner->relation(linkID);
        TaskProtocolMTG* successor = link ? owner->taskFromIDInt(link->to()) : nullptr;
        const std::optional<double> branch = successor ? successor->branchFinishDate() : std::nullopt;
        if (branch && (first || earlier(item.branchFinishDate(), branch))) {
            item.setBranchFinishDate(add(item, 0, branch, false, false));
            item.setBranchFinishUniqueID(successor->branchFinishUniqueID());
        }
        first = false;
    }
    std::optional<double> bound = getLateFinishDateWithRelation(owner->relation(links.front()), item);
    for (std::size_t i = 1; i < links.size(); ++i) {
        std::optional<double> next = getLateFinishDateWithRelation(owner->relation(links[i]), item);
        if (!next)
            next = projectEndOn(item);
        if (later(bound, next))
            bound = next;
    }
    return bound;
}

std::optional<double> CriticalPaths::minLateFinishDateSuccessorsFaters(TaskProtocolMTG& item,
                                                                        std::optional<double> endProject)
{
    Project* owner = project();
    if (!owner)
        return endProject;
    std::optional<double> earliest;
    for (qint64 ancestorID : item.lavelSortedFathers()) {
        TaskProtocolMTG* ancestor = owner->taskFromIDInt(ancestorID);
        if (!ancestor || ancestor->bufferFormMeRelation().empty())
            continue;
        const std::vector<qint64> links = ancestor->bufferFormMeRelation();
        const std::optional<double> bound = minLateFinishDate(*ancestor, links);
        if (bound && (!earliest || *bound < *earliest))
            earliest = bound;
    }
    return earliest ? earliest : endProject;
}

std::optional<double> CriticalPaths::getLateFinishDateWithRelation(const Relation* link, TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!link || !owner)
        return std::nullopt;
    TaskProtocolMTG* successor = owner->taskFromIDInt(link->to());
    const double lag = link->connectionTimeBuffer();
    std::optional<double> bound;
    switch (link->typeOfRelation()) {
    case Relation::FS:
        if (successor && successor->lateStartDate()) {
            bound = add(item, 0, successor->lateStartDate(), false, false);
            if (lag != 0 && bound)
                bound = minus(item, lag, bound, false, true);
        }
        break;
    case Relation::SS:
        if (successor && successor->lateStartDate()) {
            bound = add(item, item.duration(), successor->lateStartDate(), false, true);
            if (lag != 0 && bound)
                bound = minus(item, lag, bound, false, true);
            // Past the end of the item's chain the link no longer binds.
            if (later(bound, item.branchFinishDate()))
                bound = projectEndOn(item);
        }
        break;
    case Relation::SF:
        if (successor && successor->lateFinishDate()) {
            bound = add(item, item.duration(), successor->lateFinishDate(), false, true);
            if (lag != 0 && bound)
                bound = minus(item, lag, bound, false, false);
            if (bound && item.branchFinishDate() && *bound >= *item.branchFinishDate())
                bound = projectEndOn(item);
        }
        break;
    case Relation::FF:
        if (successor && successor->lateFinishDate()) {
            bound = add(item, 0, successor->lateFinishDate(), false, false);
            if (lag != 0 && bound)
                bound = minus(item, lag, bound, false, false);
        }
        break;
    default:
        return std::nullopt;
    }
    // Never before the item's own end: no link makes the reserve negative.
    if (earlier(bound, item.endDate()))
        bound = item.endDate();
    return bound;
}

// --- Early dates (backward).

void CriticalPaths::calculatingEarlyStartDateTask(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return;
    auto* parent = item.father() >= 0 ? TaskProtocolMTG::asGroup(owner->taskFromIDInt(item.father())) : nullptr;
    if (!item.bufferToMeRelation().empty()) {
        item.setEarlyStartDate(maxEarlyStartDatePrerequisite(item));
        if (parent && !parent->bufferToMeRelation().empty()) {
            const std::optional<double> fromGroups = maxEarlyStartDatePrerequisiteFaters(item);
            if (earlier(item.earlyStartDate(), fromGroups))
                item.setEarlyStartDate(fromGroups);
        }
        return;
    }
    item.setEarlyStartDate(parent ? maxEarlyStartDatePrerequisiteFaters(item) : projectStartOn(item));
    item.setBranchStartDate(item.startDate());
    item.setBranchStartUniqueID(item.uniqueID());
    if (isGroupWithChildren(item)) {
        // The child that starts first (the upper row on a tie) opens the chain.
        const std::vector<qint64> byStart = TaskOrderings(*owner).taskIDsSortedByStartDateAndPosition(
            Project::taskIDsWithTaskObjects(childrenOf(item)));
        if (TaskProtocolMTG* first = byStart.empty() ? nullptr : owner->taskFromIDInt(byStart.front())) {
            item.setEarlyStartDate(first->earlyStartDate());
            item.setBranchStartDate(first->startDate());
            item.setBranchStartUniqueID(first->uniqueID());
        }
    }
}

void CriticalPaths::calculatingEarlyFinishDateTask(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return;
    const std::optional<double> earlyStart = item.earlyStartDate();
    if (dynamic_cast<const MileStone*>(&item)) {
        if (earlyStart)
            item.setEarlyFinishDate(add(item, 0, earlyStart, false, false));
        return;
    }
    if (earlyStart)
        item.setEarlyFinishDate(add(item, item.duration(), earlyStart, false, true));
    if (isGroupWithChildren(item)) {
        const std::vector<qint64> byEarlyFinish = TaskOrderings(*owner).taskIDsSortedByEarlyFinishDate(
            Project::taskIDsWithTaskObjects(childrenOf(item)));
        TaskProtocolMTG* last = byEarlyFinish.empty() ? nullptr : owner->taskFromIDInt(byEarlyFinish.back());
        const std::optional<double> childFinish = last ? last->earlyFinishDate() : std::nullopt;
        const bool linked = !item.bufferToMeRelation().empty();
        if (childFinish && (!linked || earlier(item.earlyFinishDate(), childFinish)))
            item.setEarlyFinishDate(add(item, 0, childFinish, false, false));
    }
}

std::optional<double> CriticalPaths::maxEarlyStartDatePrerequisite(TaskProtocolMTG& item)
{
    const std::vector<qint64> links = item.bufferToMeRelation();
    return maxEarlyStartDate(item, links);
}

std::optional<double> CriticalPaths::maxEarlyStartDate(TaskProtocolMTG& item, const std::vector<qint64>& links)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    if (links.empty())
        return projectStartOn(item);
    // The item's chain starts where the latest chain of its predecessors starts.
    bool first = true;
    for (qint64 linkID : links) {
        const Relation* link = owner->relation(linkID);
        TaskProtocolMTG* predecessor = link ? owner->taskFromIDInt(link->from()) : nullptr;
        const std::optional<double> branch = predecessor ? predecessor->branchStartDate() : std::nullopt;
        if (branch && (first || earlier(item.branchStartDate(), branch))) {
            item.setBranchStartDate(add(item, 0, branch, true, true));
            item.setBranchStartUniqueID(predecessor->branchStartUniqueID());
        }
        first = false;
    }
    std::optional<double> bound = getEarlyStartDateWithRelation(owner->relation(links.front()), item);
    for (std::size_t i = 1; i < links.size(); ++i) {
        std::optional<double> next = getEarlyStartDateWithRelation(owner->relation(links[i]), item);
        if (!next)
            next = projectStartOn(item);
        if (earlier(bound, next))
            bound = next;
    }
    return bound;
}

std::optional<double> CriticalPaths::maxEarlyStartDatePrerequisiteFaters(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    std::optional<double> latest;
    for (qint64 ancestorID : item.lavelSortedFathers()) {
        TaskProtocolMTG* ancestor = owner->taskFromIDInt(ancestorID);
        if (!ancestor || ancestor->bufferToMeRelation().empty())
            continue;
        const std::vector<qint64> links = ancestor->bufferToMeRelation();
        const std::optional<double> bound = maxEarlyStartDate(*ancestor, links);
        if (bound && (!latest || *bound > *latest))
            latest = bound;
    }
    return latest ? latest : projectStartOn(item);
}

std::optional<double> CriticalPaths::getEarlyStartDateWithRelation(const Relation* link, TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!link || !owner)
        return std::nullopt;
    TaskProtocolMTG* predecessor = owner->taskFromIDInt(link->from());
    const double lag = link->connectionTimeBuffer();
    std::optional<double> bound;
    switch (link->typeOfRelation()) {
    case Relation::FS:
        if (predecessor && predecessor->earlyFinishDate())
            bound = add(item, 0, predecessor->earlyFinishDate(), true, true);
        break;
    case Relation::SS:
        if (predecessor && predecessor->earlyStartDate())
            bound = add(item, 0, predecessor->earlyStartDate(), true, true);
        break;
    case Relation::SF:
        if (predecessor && predecessor->earlyStartDate())
            bound = minus(item, item.duration(), predecessor->earlyStartDate(), true, false);
        break;
    case Relation::FF:
        if (predecessor && predecessor->earlyFinishDate())
            bound = minus(item, item.duration(), predecessor->earlyFinishDate(), true, false);
        break;
    default:
        return std::nullopt;
    }
    if (lag != 0 && bound)
        bound = add(item, lag, bound, true, true);
    // Before the start of the predecessor's chain the link no longer binds.
    const Relation::Type type = static_cast<Relation::Type>(link->typeOfRelation());
    if ((type == Relation::SF || type == Relation::FF) && predecessor && earlier(bound, predecessor->branchStartDate()))
        bound = projectStartOn(item);
    // Never after the item's own start: no link makes the reserve negative.
    if (later(bound, item.startDate()))
        bound = item.startDate();
    return bound;
}
