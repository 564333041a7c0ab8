/*
 * Runs the stored plan repairs on an imported plan and works out for the log what they changed.
 * The repair call hands back no account of its work, so a copy of the values to compare is taken
 * first, the plan is then repaired in place, and the two states are compared by unique id. Links
 * that are gone and values that differ each become a counted note, whose wording is chosen from
 * the old and new data.
 */
#include "MSPImportRepairs.h"

#include "StoredPlanRepair.h"

#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

// What the repairs may change, as the import left it.
struct Before {
    std::vector<RelationArchiveData> relations;
    // Points into `tasks` below, so that vector must not grow once this is filled, and a copy of
    // the struct would still point into the first one.
    std::unordered_map<qint64, const TaskArchiveData*> items;
    std::vector<TaskArchiveData> tasks;
    std::unordered_map<qint64, qint64> units;
};

// Whether `upper` holds `item`, at any depth.
bool holds(const std::unordered_map<qint64, qint64>& fathers, qint64 upper, qint64 item)
{
    // A chain of fathers can't be longer than the map, so this count ends the walk even when
    // fathers form a ring: with 1 under 2 and 2 under 1 it stops after two steps. A negative
    // father is the top of the chain.
    std::size_t steps = fathers.size();
    for (auto at = fathers.find(item); at != fathers.end() && at->second >= 0 && steps-- > 0;
         at = fathers.find(at->second)) {
        if (at->second == upper)
            return true;
    }
    return false;
}

// Compares the links of before with the ids still in the plan. Fathers are taken from the repaired
// plan, and each note names the task at the `to` end of the link.
void logLinks(const std::vector<RelationArchiveData>& before, const ProjectArchiveData& plan, MSPLog* log)
{
    std::unordered_set<qint64> kept;
    for (const RelationArchiveData& link : plan.relations)
        kept.insert(link.uniqueID);
    std::unordered_map<qint64, qint64> fathers;
    for (const TaskArchiveData& item : plan.tasks)
        fathers.emplace(item.uniqueID, item.father);
    // The type is part of the key: two links between the same tasks with different types don't
    // count as repeated.
    std::set<std::tuple<qint64, qint64, qint64>> seen;
    for (const RelationArchiveData& link : before) {
        // Has to run for links that were kept too, or a dropped second copy would look like the
        // first of its kind.
        const bool first = seen.emplace(link.from, link.to, link.type).second;
        if (kept.count(link.uniqueID))
            continue;
        // The order matters: a self link given twice is still reported as a self link. The last
        // branch takes every dropped link that the tests before it don't explain.
        if (link.from == link.to)
            logUID(log, QStringLiteral("Links from a task to itself are left out"), link.to);
        else if (!first)
            logUID(log, QStringLiteral("Links given twice are kept once"), link.to);
        else if (holds(fathers, link.from, link.to) || holds(fathers, link.to, link.from))
            logUID(log, QStringLiteral("Links between a task and its own summary task are left out"), link.to);
        else
            logUID(log, QStringLiteral("Links that would close a loop are left out"), link.to);
    }
}

void logItems(const Before& before, const ProjectArchiveData& plan, MSPLog* log)
{
    for (const TaskArchiveData& item : plan.tasks) {
        const auto found = before.items.find(item.uniqueID);
        if (found == before.items.end())
            continue;
        const TaskArchiveData& was = *found->second;
        // A negative duration is tested first because its repair also makes it larger, and it
        // would otherwise be reported as merely too short.
        if (was.duration != item.duration) {
            logUID(log,
                   was.duration < 0       ? QStringLiteral("Tasks with a negative duration last one minute")
                       : item.duration > was.duration ? QStringLiteral("Tasks shorter than a minute last one minute")
                                                      : QStringLiteral("Durations longer than a task takes are cut to "
                                                                       "the longest"),
                   item.uniqueID);
        }
        if (was.taskCost != item.taskCost)
            logUID(log, QStringLiteral("Costs beyond what a task takes are cut to the largest"), item.uniqueID);
        bool capped = false;
        // Assignments are matched by resource key, not by position, so the comparison doesn't
        // depend on the order of the lists. Only a value that went down counts, such as 100
        // becoming 50 for the same key, and a task is noted once however many of its assignments
        // were cut.
        for (std::size_t i = 0; i < item.resourcesKeys.size() && !capped; ++i) {
            for (std::size_t j = 0; j < was.resourcesKeys.size() && j < was.resourcesValues.size(); ++j) {
                if (was.resourcesKeys[j] == item.resourcesKeys[i] && was.resourcesValues[j] > item.resourcesValues[i])
                    capped = true;
            }
        }
        if (capped)
            logUID(log, QStringLiteral("Assignments above what their resource has are cut to it"), item.uniqueID);
    }
    for (const ResourceArchiveData& resource : plan.resources) {
        const auto was = before.units.find(resource.uniqueID);
        if (was != before.units.end() && was->second != resource.unit)
            logUID(log, QStringLiteral("Resources whose units lie outside what a resource takes are kept within"),
                   resource.uniqueID);
    }
}

} // namespace

// Changes `plan` itself. Without a log the repairs still run and the notes go nowhere.
void MSPImportRepairs::repair(ProjectArchiveData& plan, double oneWorkingDay, MSPLog* log)
{
    Before before;
    before.relations = plan.relations;
    // Only what the repairs may change is kept of each item.
    before.tasks.reserve(plan.tasks.size());
    for (const TaskArchiveData& item : plan.tasks) {
        TaskArchiveData& kept = before.tasks.emplace_back();
        kept.uniqueID = item.uniqueID;
        kept.duration = item.duration;
        kept.taskCost = item.taskCost;
        kept.resourcesKeys = item.resourcesKeys;
        kept.resourcesValues = item.resourcesValues;
    }
    // Filled in a second pass, when the vector has its final size and its elements stay where they
    // are. Of items that share an id the first is kept.
    for (const TaskArchiveData& kept : before.tasks)
        before.items.emplace(kept.uniqueID, &kept);
    for (const ResourceArchiveData& resource : plan.resources)
        before.units.emplace(resource.uniqueID, resource.unit);

    // Everything compared later must be copied before this call, as the old values are gone after
    // it.
    repairStoredPlan(plan, oneWorkingDay);

    logLinks(before.relations, plan, log);
    logItems(before, plan, log);
}
