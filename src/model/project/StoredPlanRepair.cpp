// The repairs a stored plan gets before any of its objects is built.
#include "StoredPlanRepair.h"
#include "Direction.h"

#include "LoopCheck.h"
#include "Materials.h"
#include "MileStone.h"
#include "Project.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "Task.h"
#include "TaskProtocolMTG.h"
#include "TimePoint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

bool storedAs(const TaskArchiveData& item, TaskType kind)
{
    return item.type == TaskProtocolMTG::storedKind(kind);
}

// An id a record may keep: not below 0, and at most MaxStoredID unless its
// kind's (usable) counter lies above it, having handed it out.
bool usableID(qint64 id, qint64 counter)
{
    return id >= 0 && (id <= Project::MaxStoredID || id < counter);
}

// The farthest date from the reference date that the date helper works
// with: its milliseconds are whole numbers a double holds exactly (2^53 ms,
// some 285,000 years). Scheduling may go past the calendar's open bounds,
// so those are no limit here.
constexpr double FarthestDate = 9007199254740.992;

bool usableDate(const std::optional<double>& date)
{
    return date && std::isfinite(*date) && std::abs(*date) <= FarthestDate;
}

void dropUnusableDate(std::optional<double>& date)
{
    if (!usableDate(date))
        date.reset();
}

// The number within [low, high]; one that is no number is `fallback`.
double within(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// A resource's values as the editor keeps them.
void keepResourceValues(ResourceArchiveData& resource, qint64 calendarCounter)
{
    // Costs as the cost fields take them; a person's units and
    // productivity as their steppers keep them.
    resource.costToUse = within(resource.costToUse, 0.0, Task::MaxTaskCost, 0.0);
    resource.costPerHour = within(resource.costPerHour, 0.0, Task::MaxTaskCost, 0.0);
    resource.totalCost = within(resource.totalCost, 0.0, std::numeric_limits<double>::max(), 0.0);
    resource.totalHours = std::max<qint64>(resource.totalHours, 0);
    if (resource.typeR == storedResourceType(ResourceType::Staff)) {
        resource.unit = within(resource.unit, 1.0, Staff::MaxUnit, 100.0);
        resource.productivity = within(resource.productivity, 1.0, Staff::MaxProductivity, 100.0);
    } else {
        // The quantity a material's items use in all: it only has to be
        // a number, as many items may each use the most one can.
        resource.unit = within(resource.unit, 0.0, std::numeric_limits<double>::max(), 0.0);
    }
    if (resource.calendarID && !usableID(*resource.calendarID, calendarCounter))
        resource.calendarID.reset();
    // The load bars as last worked out: periods without usable dates
    // are not drawn.
    if (resource.periodsForVisualDiagram) {
        LPTimePeriodCollectionArchiveData& load = *resource.periodsForVisualDiagram;
        load.maxUnitVal = within(load.maxUnitVal, 0.0, std::numeric_limits<double>::max(), 0.0);
        std::erase_if(load.periods, [](const LPTimePeriodArchiveData& period) {
            return !usableDate(period.StartDate) || !usableDate(period.EndDate)
                || (period.unitsSum && !std::isfinite(*period.unitsSum));
        });
    }
}

// An assignment's amount as the edits keep it for the resource.
double assignmentAmount(const ResourceArchiveData& resource, double amount)
{
    return ResourcesProtocolGSME::keptAmount(resourceTypeFromStored(resource.typeR), resource.unit, amount);
}

// The dates and numbers of an item that the repair keeps within range.
struct ItemValues {
    std::optional<double> startDate;
    std::optional<double> endDate;
    std::optional<double> constraintDate;
    double duration;
    double effort;
    double effortDone;
    double comlited;
    double taskCost;
    double resourcesCost;

    static ItemValues of(const TaskArchiveData& item)
    {
        return {item.startDate, item.endDate,  item.constraintDate, item.duration,     item.effort,
                item.effortDone, item.comlited, item.taskCost,      item.resourcesCost};
    }
    void storeIn(TaskArchiveData& item) const
    {
        item.startDate = startDate;
        item.endDate = endDate;
        item.constraintDate = constraintDate;
        item.duration = duration;
        item.effort = effort;
        item.effortDone = effortDone;
        item.comlited = comlited;
        item.taskCost = taskCost;
        item.resourcesCost = resourcesCost;
    }
    friend bool operator==(const ItemValues&, const ItemValues&) = default;
};

ItemValues keptItemValues(const TaskArchiveData& item, bool withPeople, double oneWorkingDay)
{
    ItemValues values = ItemValues::of(item);
    for (std::optional<double>* date : {&values.startDate, &values.endDate, &values.constraintDate})
        dropUnusableDate(*date);
    const double any = std::numeric_limits<double>::max();
    if (storedAs(item, TaskType::Task)) {
        // Without people the duration and the effort are one, kept as
        // the edits keep them: at most the longest task, and under a
        // minute when an effort edit made it so (a task whose type
        // changed keeps such a duration too). A negative one, which no
        // edit makes, takes the least duration, as an effort edit gives
        // it. With people, the one the task's type fixes is kept so; the
        // other follows from it and the people's units and productivity,
        // and may lie far outside that range: it only has to be a number.
        const bool fixedDuration = item.fixedTaskType == 1;
        double& kept = fixedDuration ? values.duration : values.effort;
        double& follows = fixedDuration ? values.effort : values.duration;
        const auto field = [oneWorkingDay](double value) {
            return value < 0 ? Task::MinDuration : within(value, 0.0, Task::MaxDuration, oneWorkingDay);
        };
        kept = field(kept);
        follows = withPeople ? within(follows, 0.0, any, kept) : field(follows);
        values.effortDone = within(values.effortDone, 0.0, values.effort, 0.0);
    } else {
        // A group's span and sums follow its children, a milestone has
        // none of its own: only numbers.
        values.duration = within(values.duration, -any, any, 0.0);
        values.effort = within(values.effort, -any, any, 0.0);
        values.effortDone = within(values.effortDone, -any, any, 0.0);
    }
    values.comlited = within(values.comlited, 0.0, 100.0, 0.0);
    // A group's cost is its children's, summed.
    const double costliest = storedAs(item, TaskType::Group) ? any : Task::MaxTaskCost;
    values.taskCost = within(values.taskCost, 0.0, costliest, 0.0);
    values.resourcesCost = within(values.resourcesCost, 0.0, std::numeric_limits<double>::max(), 0.0);
    return values;
}

// The graph the loop check walks (LoopCheck::WalkGraph), the items
// numbered by their place in the stored list (`indexOf` an id) and the
// links by theirs.
template <typename IndexOf>
LoopCheck::WalkGraph walksGraphOf(const ProjectArchiveData& data, IndexOf indexOf)
{
    const int items = static_cast<int>(data.tasks.size());
    LoopCheck::WalkGraph graph(static_cast<std::size_t>(items));
    graph.reserve(3 * data.tasks.size() + data.relations.size());
    for (int i = 0; i < items; ++i) {
        graph.addItem(i);
        const qint64 father = data.tasks[i].father;
        if (father >= 0)
            graph.addChild(indexOf(father), i);
    }
    for (std::size_t k = 0; k < data.relations.size(); ++k) {
        const RelationArchiveData& link = data.relations[k];
        graph.addLink(indexOf(link.from), indexOf(link.to), static_cast<int>(k));
    }
    return graph;
}

class StoredPlanRepair {
public:
    StoredPlanRepair(ProjectArchiveData& data, double oneWorkingDay)
        : m_data(data)
        , m_oneWorkingDay(oneWorkingDay)
    {
    }

    void run()
    {
        keepUsableCounters();
        keepUsableCalendarIDs();
        keepKnownResources();
        keepKnownItems();
        repairParents();
        renumberRows();
        keepKnownLinks();
        dropLinksTheEditorRefuses();
        listReferencesOnBothEnds();
        restoreMaterialTotals();
        raiseCounters();
        keepProjectValues();
    }

private:
    template <typename Record, typename IdOf, typename Keep>
    static void keepFirstOfEachID(std::vector<Record>& records, qint64 counter, IdOf idOf, Keep keep)
    {
        std::unordered_set<qint64> seen;
        std::vector<Record> kept;
        kept.reserve(records.size());
        for (Record& record : records) {
            const qint64 id = idOf(record);
            if (!usableID(id, counter) || !keep(record) || !seen.insert(id).second)
                continue;
            kept.push_back(std::move(record));
        }
        records = std::move(kept);
    }

    void keepUsableCounters()
    {
        // A counter with no room to grow is read as none: the ids in use
        // raise it again.
        for (qint64* counter : {&m_data.taskCurID, &m_data.relationCurID, &m_data.resourceCurID,
                                &m_data.conflictCurID, &m_data.calendarCurID}) {
            if (*counter < 0 || *counter > Project::MaxStoredCounter)
                *counter = 0;
        }
    }

    void keepUsableCalendarIDs()
    {
        // A calendar without a usable id takes the next one when it is read.
        if (m_data.calendars) {
            for (CalendarArchiveData& calendar : *m_data.calendars) {
                if (calendar.uniqueID && !usableID(*calendar.uniqueID, m_data.calendarCurID))
                    calendar.uniqueID.reset();
                if (calendar.baseCalendarID && !usableID(*calendar.baseCalendarID, m_data.calendarCurID))
                    calendar.baseCalendarID.reset();
                // An exception's date the date helper cannot work with (no
                // number, or past its reach) is read as none: such an
                // exception applies to no day.
                for (ExceptionArchiveData& exception : calendar.workExceptions) {
                    if (exception.fromDate)
                        dropUnusableDate(exception.fromDate);
                    if (exception.toDate)
                        dropUnusableDate(exception.toDate);
                }
            }
        }
        // A project calendar id that names no calendar that can exist (-1
        // for none) is read as an import reads it: the first base calendar
        // stored is the project calendar. Without one a standard calendar
        // is made, once: the plan then stores its id.
        if (m_data.calendarUID && !usableID(*m_data.calendarUID, m_data.calendarCurID)) {
            m_data.calendarUID.reset();
            if (m_data.calendars) {
                for (const CalendarArchiveData& calendar : *m_data.calendars) {
                    if (calendar.uniqueID && calendar.isBaseCalendar.value_or(false)) {
                        m_data.calendarUID = calendar.uniqueID;
                        break;
                    }
                }
            }
        }
    }

    void keepKnownResources()
    {
        keepFirstOfEachID(
            m_data.resources, m_data.resourceCurID, [](const ResourceArchiveData& r) { return r.uniqueID; },
            [](const ResourceArchiveData& r) {
                return r.typeR == storedResourceType(ResourceType::Staff) || r.typeR == storedResourceType(ResourceType::Materials);
            });
        for (ResourceArchiveData& resource : m_data.resources) {
            keepResourceValues(resource, m_data.calendarCurID);
            m_resourceIDs.insert(resource.uniqueID);
            m_resourceKinds.emplace(resource.uniqueID, &resource);
        }

        // Each resource once, in the stored order; those the order misses
        // follow by id (an empty order is all of them by id).
        std::vector<qint64> order;
        std::unordered_set<qint64> listed;
        for (qint64 id : m_data.resourcesOrder) {
            if (m_resourceIDs.count(id) && listed.insert(id).second)
                order.push_back(id);
        }
        std::vector<qint64> missing;
        for (qint64 id : m_resourceIDs) {
            if (!listed.count(id))
                missing.push_back(id);
        }
        std::sort(missing.begin(), missing.end());
        order.insert(order.end(), missing.begin(), missing.end());
        m_data.resourcesOrder = std::move(order);

        std::vector<qint64> showing;
        std::unordered_set<qint64> shown;
        for (qint64 id : m_data.showingResources) {
            if (m_resourceIDs.count(id) && shown.insert(id).second)
                showing.push_back(id);
        }
        m_data.showingResources = std::move(showing);

        keepFirstOfEachID(
            m_data.conflicts, m_data.conflictCurID, [](const ConflictArchiveData& c) { return c.uniqueID; },
            [](const ConflictArchiveData& c) { return c.type >= 0 && c.type <= 2; });
        for (const ConflictArchiveData& record : m_data.conflicts)
            m_conflictIDs.insert(record.uniqueID);
    }

    // An assignment's amount as the edits keep it for the resource.
    double assignmentAmount(qint64 resourceID, double amount) const
    {
        return ::assignmentAmount(*m_resourceKinds.at(resourceID), amount);
    }

    void keepKnownItems()
    {
        keepFirstOfEachID(
            m_data.tasks, m_data.taskCurID, [](const TaskArchiveData& t) { return t.uniqueID; },
            [](const TaskArchiveData& t) {
                return TaskProtocolMTG::kindFromStored(t.type).has_value();
            });
        for (std::size_t i = 0; i < m_data.tasks.size(); ++i)
            m_itemIndex.emplace(m_data.tasks[i].uniqueID, i);

        for (TaskArchiveData& item : m_data.tasks) {
            // Assignments pair keys and amounts by position, of resources
            // the plan has; groups hand theirs to their children.
            std::vector<qint64> keys;
            std::vector<double> amounts;
            if (!storedAs(item, TaskType::Group)) {
                const std::size_t pairs = std::min(item.resourcesKeys.size(), item.resourcesValues.size());
                std::set<qint64> taken;
                for (std::size_t i = 0; i < pairs; ++i) {
                    const qint64 id = item.resourcesKeys[i];
                    if (m_resourceIDs.count(id) && taken.insert(id).second) {
                        keys.push_back(id);
                        amounts.push_back(assignmentAmount(id, item.resourcesValues[i]));
                    }
                }
            }
            const bool withPeople = std::any_of(keys.begin(), keys.end(), [this](qint64 id) {
                return m_resourceKinds.at(id)->typeR == storedResourceType(ResourceType::Staff);
            });
            item.resourcesKeys = std::move(keys);
            item.resourcesValues = std::move(amounts);
            keptItemValues(item, withPeople, m_oneWorkingDay).storeIn(item);
            std::erase_if(item.conflictes, [this](qint64 id) { return !m_conflictIDs.count(id); });
        }
    }

    TaskArchiveData* item(qint64 id)
    {
        const auto found = m_itemIndex.find(id);
        return found == m_itemIndex.end() ? nullptr : &m_data.tasks[found->second];
    }

    void repairParents()
    {
        // A parent is a group of the plan other than the item itself.
        for (TaskArchiveData& child : m_data.tasks) {
            const TaskArchiveData* parent = child.father >= 0 ? item(child.father) : nullptr;
            if (!parent || !storedAs(*parent, TaskType::Group) || child.father == child.uniqueID)
                child.father = -1;
        }
        // Parent chains that come back to themselves are cut where the loop
        // closes: that item moves to the top level.
        enum State { Unseen, OnPath, Done };
        std::unordered_map<qint64, State> state;
        for (const TaskArchiveData& start : m_data.tasks) {
            std::vector<TaskArchiveData*> path;
            TaskArchiveData* current = item(start.uniqueID);
            while (current && state[current->uniqueID] == Unseen) {
                state[current->uniqueID] = OnPath;
                path.push_back(current);
                TaskArchiveData* parent = current->father >= 0 ? item(current->father) : nullptr;
                if (parent && state[parent->uniqueID] == OnPath) {
                    current->father = -1;
                    break;
                }
                current = parent;
            }
            for (TaskArchiveData* visited : path)
                state[visited->uniqueID] = Done;
        }
        // The children lists follow the parents.
        for (TaskArchiveData& entry : m_data.tasks)
            entry.childrens.clear();
        for (const TaskArchiveData& child : m_data.tasks) {
            if (child.father >= 0)
                item(child.father)->childrens.push_back(child.uniqueID);
        }
    }

    void renumberRows()
    {
        // Siblings keep their stored order; every subtree follows its group.
        const auto byStoredRow = [this](qint64 a, qint64 b) {
            const TaskArchiveData& left = *item(a);
            const TaskArchiveData& right = *item(b);
            return left.curentPosition != right.curentPosition ? left.curentPosition < right.curentPosition : a < b;
        };
        std::vector<qint64> topLevel;
        for (TaskArchiveData& entry : m_data.tasks) {
            if (entry.father < 0)
                topLevel.push_back(entry.uniqueID);
            std::sort(entry.childrens.begin(), entry.childrens.end(), byStoredRow);
        }
        std::sort(topLevel.begin(), topLevel.end(), byStoredRow);
        qint64 row = 0;
        std::vector<qint64> stack(topLevel.rbegin(), topLevel.rend());
        while (!stack.empty()) {
            TaskArchiveData* next = item(stack.back());
            stack.pop_back();
            next->curentPosition = row++;
            stack.insert(stack.end(), next->childrens.rbegin(), next->childrens.rend());
        }
    }

    void keepKnownLinks()
    {
        keepFirstOfEachID(
            m_data.relations, m_data.relationCurID, [](const RelationArchiveData& l) { return l.uniqueID; },
            [this](const RelationArchiveData& l) { return l.from != l.to && item(l.from) && item(l.to); });
        // In id order: of two links that clash, the earlier one stands.
        std::sort(m_data.relations.begin(), m_data.relations.end(),
                  [](const RelationArchiveData& a, const RelationArchiveData& b) { return a.uniqueID < b.uniqueID; });
        for (RelationArchiveData& link : m_data.relations) {
            // A type the date rules do not know is read as finish-to-start.
            if (!isKnownConnectType(connectTypeFromStored(link.type)))
                link.type = storedConnectType(ConnectType::FS);
            // The lag editor sets no bound of its own; a lag or lead longer
            // than the longest task only sends the date searches far away.
            link.connectionTimeBuffer = within(link.connectionTimeBuffer, -Task::MaxDuration, Task::MaxDuration, 0.0);
        }
        // The same ends and type again is the same link.
        std::set<std::tuple<qint64, qint64, qint64>> ends;
        std::erase_if(m_data.relations, [&ends](const RelationArchiveData& link) {
            return !ends.emplace(link.from, link.to, link.type).second;
        });
    }

    // The graph the loop check walks (LoopCheck::WalkGraph), the links
    // numbered by their place in the stored list.
    using Edge = LoopCheck::WalkGraph::Edge;

    LoopCheck::WalkGraph walksGraph() const
    {
        return walksGraphOf(m_data, [this](qint64 id) { return static_cast<int>(m_itemIndex.at(id)); });
    }

    // Drops the links the editor would have refused, as if they were made
    // again in id order: a link goes when those before it already lead from
    // its successor back to its predecessor. Only links within a cycle of
    // the whole graph are tried. A search that runs past a bound of work
    // linear in the plan drops the links still to be tried instead, so that
    // no file can make the reading slow.
    void dropLinksTheEditorRefuses()
    {
        if (m_data.relations.empty())
            return;
        const LoopCheck::WalkGraph graph = walksGraph();
        const LoopCheck::WalkGraph::Adjacency& next = graph.next();
        const std::vector<int> component = graph.components();
        const int count = static_cast<int>(next.size());

        // The links within a part, and the part's nodes.
        std::map<int, std::vector<int>> tried;
        for (int node = 0; node < count; ++node) {
            for (const Edge& edge : next[node]) {
                if (edge.link >= 0 && component[node] == component[edge.to])
                    tried[component[node]].push_back(edge.link);
            }
        }
        if (tried.empty())
            return;
        std::map<int, std::vector<int>> members;
        for (int node = 0; node < count; ++node) {
            if (tried.count(component[node]))
                members[component[node]].push_back(node);
        }

        std::size_t budget = next.edgeCount() + next.size();
        budget = 16 * budget + (std::size_t(1) << 20);
        std::vector<bool> dropped(m_data.relations.size(), false);
        for (auto& [part, links] : tried) {
            std::sort(links.begin(), links.end());
            LoopBreaker breaker(next, component, part, members[part]);
            for (int k : links) {
                const RelationArchiveData& link = m_data.relations[k];
                const int exit = LoopCheck::WalkGraph::exitOf(static_cast<int>(m_itemIndex.at(link.from)));
                const int entry = LoopCheck::WalkGraph::entryOf(static_cast<int>(m_itemIndex.at(link.to)));
                dropped[k] = !breaker.add(exit, entry, budget);
            }
        }
        std::size_t k = 0;
        std::erase_if(m_data.relations, [&](const RelationArchiveData&) { return dropped[k++]; });
    }

    // The links of one strongly connected part taken one by one: each is
    // kept when it closes no cycle with the part's outline edges and the
    // links kept before it. An order of the kept graph is maintained as
    // links are added (Pearce and Kelly's), so that a link that runs forward
    // in it is kept without a search, and one that runs backward searches
    // only between its two ends.
    class LoopBreaker {
    public:
        LoopBreaker(const LoopCheck::WalkGraph::Adjacency& next, const std::vector<int>& component, int part,
                    const std::vector<int>& nodes)
        {
            const int size = static_cast<int>(nodes.size());
            for (int i = 0; i < size; ++i)
                m_local.emplace(nodes[i], i);
            m_forward.resize(size);
            m_backward.resize(size);
            m_seenForward.assign(size, -1);
            m_seenBackward.assign(size, -1);
            std::vector<std::vector<int>> linked(size);
            std::vector<int> outline(size, 0), links(size, 0);
            for (int i = 0; i < size; ++i) {
                for (const Edge& edge : next[nodes[i]]) {
                    if (component[edge.to] != part)
                        continue;
                    const int to = m_local.at(edge.to);
                    if (edge.link >= 0) {
                        linked[i].push_back(to);
                        ++links[to];
                        continue;
                    }
                    m_forward[i].push_back(to);
                    m_backward[to].push_back(i);
                    ++outline[to];
                }
            }
            // The outline edges in order, and as many of the links as can be
            // (Kahn's, taking a node some link still leads to only when no
            // other is free), so that most links fit the order.
            m_order.assign(size, -1);
            std::vector<int> free, held;
            for (int i = size - 1; i >= 0; --i) {
                if (outline[i] == 0)
                    (links[i] == 0 ? free : held).push_back(i);
            }
            std::reverse(held.begin(), held.end());
            std::size_t nextHeld = 0;
            for (int position = 0; position < size; ++position) {
                int node = -1;
                while (node < 0 && !free.empty()) {
                    node = free.back();
                    free.pop_back();
                    if (m_order[node] >= 0)
                        node = -1;
                }
                // The outline edges form no cycle: some node is always free
                // of them.
                while (node < 0) {
                    node = held[nextHeld++];
                    if (m_order[node] >= 0)
                        node = -1;
                }
                m_order[node] = position;
                for (int later : m_forward[node]) {
                    if (--outline[later] == 0)
                        (links[later] == 0 ? free : held).push_back(later);
                }
                for (int later : linked[node]) {
                    if (--links[later] == 0 && outline[later] == 0)
                        free.push_back(later);
                }
            }
        }

        // Keeps the link from the node `exit` to the node `entry` unless it
        // closes a cycle or the work left in `budget` runs out.
        bool add(int exit, int entry, std::size_t& budget)
        {
            if (budget == 0)
                return false;
            const int u = m_local.at(exit);
            const int v = m_local.at(entry);
            ++m_round;
            if (m_order[u] < m_order[v]) {
                keep(u, v);
                return true;
            }
            // What the successor's entry reaches before the predecessor's
            // exit in the order; reaching that exit closes a cycle.
            m_ahead.clear();
            m_work.assign(1, v);
            m_seenForward[v] = m_round;
            while (!m_work.empty()) {
                const int node = m_work.back();
                m_work.pop_back();
                m_ahead.push_back(node);
                for (int to : m_forward[node]) {
                    if (to == u || budget == 0)
                        return false;
                    --budget;
                    if (m_order[to] < m_order[u] && m_seenForward[to] != m_round) {
                        m_seenForward[to] = m_round;
                        m_work.push_back(to);
                    }
                }
            }
            // What leads to the predecessor's exit after the successor's
            // entry moves ahead of what the entry reaches.
            m_behind.clear();
            m_work.assign(1, u);
            m_seenBackward[u] = m_round;
            while (!m_work.empty()) {
                const int node = m_work.back();
                m_work.pop_back();
                m_behind.push_back(node);
                for (int from : m_backward[node]) {
                    budget -= budget > 0 ? 1 : 0;
                    if (m_order[from] > m_order[v] && m_seenBackward[from] != m_round) {
                        m_seenBackward[from] = m_round;
                        m_work.push_back(from);
                    }
                }
            }
            const auto byOrder = [this](int a, int b) { return m_order[a] < m_order[b]; };
            std::sort(m_behind.begin(), m_behind.end(), byOrder);
            std::sort(m_ahead.begin(), m_ahead.end(), byOrder);
            std::vector<int> positions;
            positions.reserve(m_behind.size() + m_ahead.size());
            for (const std::vector<int>* nodes : {&m_behind, &m_ahead}) {
                for (int node : *nodes)
                    positions.push_back(m_order[node]);
            }
            std::sort(positions.begin(), positions.end());
            std::size_t slot = 0;
            for (const std::vector<int>* nodes : {&m_behind, &m_ahead}) {
                for (int node : *nodes)
                    m_order[node] = positions[slot++];
            }
            keep(u, v);
            return true;
        }

    private:
        void keep(int u, int v)
        {
            m_forward[u].push_back(v);
            m_backward[v].push_back(u);
        }

        std::unordered_map<int, int> m_local;
        std::vector<std::vector<int>> m_forward;
        std::vector<std::vector<int>> m_backward;
        std::vector<int> m_order;
        std::vector<int> m_seenForward;
        std::vector<int> m_seenBackward;
        std::vector<int> m_ahead;
        std::vector<int> m_behind;
        std::vector<int> m_work;
        int m_round = 0;
    };

    void listReferencesOnBothEnds()
    {
        for (TaskArchiveData& entry : m_data.tasks)
            entry.relations.clear();
        for (const RelationArchiveData& link : m_data.relations) {
            item(link.from)->relations.push_back(link.uniqueID);
            item(link.to)->relations.push_back(link.uniqueID);
        }
        std::unordered_map<qint64, std::vector<qint64>> assigned;
        for (const TaskArchiveData& entry : m_data.tasks) {
            for (qint64 id : entry.resourcesKeys)
                assigned[id].push_back(entry.uniqueID);
        }
        for (ResourceArchiveData& resource : m_data.resources)
            resource.tasks = assigned[resource.uniqueID];
    }

    void restoreMaterialTotals()
    {
        // A material's units are the quantity its items use in all, which a
        // file stores cut to a whole number. While the items' amounts still
        // add up to that number, their sum is the material's units, fraction
        // and all; units with a fraction of their own (kept exactly by a copy
        // of the plan) or typed since the last sum stay as stored.
        std::unordered_map<qint64, double> totals;
        for (const TaskArchiveData& entry : m_data.tasks) {
            for (std::size_t i = 0; i < entry.resourcesKeys.size(); ++i)
                totals[entry.resourcesKeys[i]] += entry.resourcesValues[i];
        }
        for (ResourceArchiveData& resource : m_data.resources) {
            const double total = totals[resource.uniqueID];
            if (resource.typeR == storedResourceType(ResourceType::Materials) && std::isfinite(total)
                && resource.unit == std::trunc(resource.unit) && std::trunc(total) == resource.unit)
                resource.unit = total;
        }
    }

    template <typename Record, typename IdOf>
    static void raise(qint64& counter, const std::vector<Record>& records, IdOf idOf)
    {
        counter = std::max<qint64>(counter, 0);
        for (const Record& record : records)
            counter = std::max(counter, idOf(record) + 1);
    }

    void raiseCounters()
    {
        raise(m_data.taskCurID, m_data.tasks, [](const TaskArchiveData& t) { return t.uniqueID; });
        raise(m_data.relationCurID, m_data.relations, [](const RelationArchiveData& l) { return l.uniqueID; });
        raise(m_data.resourceCurID, m_data.resources, [](const ResourceArchiveData& r) { return r.uniqueID; });
        raise(m_data.conflictCurID, m_data.conflicts, [](const ConflictArchiveData& c) { return c.uniqueID; });
        if (m_data.calendars) {
            raise(m_data.calendarCurID, *m_data.calendars,
                  [](const CalendarArchiveData& c) { return c.uniqueID.value_or(-1); });
        }
        if (m_data.calendarUID)
            m_data.calendarCurID = std::max(m_data.calendarCurID, *m_data.calendarUID + 1);
    }

    void keepProjectValues()
    {
        // Scheduling runs forward or backward; anything else reads as
        // forward.
        m_data.direction = storedDirection(directionFromStored(m_data.direction));
        // The working time between the plan's start and end, worked out
        // again as they move: only a number.
        const double any = std::numeric_limits<double>::max();
        m_data.duration = within(m_data.duration, -any, any, 0.0);
        dropUnusableDate(m_data.startDate);
        dropUnusableDate(m_data.endDate);
        // The date the plan is scheduled from (its start going forward, its
        // end backward) lies within the calendar's open bounds, or every
        // item's working-time search starts far away; the other end follows
        // the items, which scheduling may put past them.
        const auto withinCalendar = [](const std::optional<double>& date) {
            return date && *date >= TimePoint::DistantPast && *date <= TimePoint::DistantFuture;
        };
        std::optional<double>& anchor =
            directionFromStored(m_data.direction) == Direction::Backward ? m_data.endDate : m_data.startDate;
        if (!withinCalendar(anchor))
            anchor.reset();
        // A plan without a usable start or end takes its items' first start
        // and last end, so that re-dating leaves them where they are.
        std::optional<double> first;
        std::optional<double> last;
        for (const TaskArchiveData& entry : m_data.tasks) {
            const std::optional<double> end =
                storedAs(entry, TaskType::MileStone) ? entry.startDate : entry.endDate;
            if (withinCalendar(entry.startDate) && (!first || *entry.startDate < *first))
                first = entry.startDate;
            if (withinCalendar(end) && (!last || *end > *last))
                last = end;
        }
        if (!m_data.startDate)
            m_data.startDate = first;
        if (!m_data.endDate)
            m_data.endDate = last ? last : m_data.startDate;
    }

    ProjectArchiveData& m_data;
    const double m_oneWorkingDay;
    std::unordered_map<qint64, const ResourceArchiveData*> m_resourceKinds;
    std::unordered_set<qint64> m_resourceIDs;
    std::unordered_set<qint64> m_conflictIDs;
    std::unordered_map<qint64, std::size_t> m_itemIndex;
};


// The same number, to the bit: a repair that turns -0 into 0 changes what
// is stored.
bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Places of records by id: a table when the ids are dense, as ids handed
// out one after another are, a hash otherwise.
class IDPlaces {
public:
    // The ids are usable ones (not below 0).
    template <typename Records, typename IdOf>
    IDPlaces(const Records& records, IdOf idOf)
    {
        qint64 high = -1;
        for (const auto& record : records)
            high = std::max(high, idOf(record));
        m_dense = high >= 0 && static_cast<quint64>(high) < 4 * static_cast<quint64>(records.size()) + 64;
        if (m_dense)
            m_table.assign(static_cast<std::size_t>(high) + 1, -1);
        else
            m_hash.reserve(records.size());
    }
    // False when the id has a place already.
    bool add(qint64 id, int place)
    {
        if (!m_dense)
            return m_hash.emplace(id, place).second;
        int& slot = m_table[static_cast<std::size_t>(id)];
        if (slot >= 0)
            return false;
        slot = place;
        return true;
    }
    // -1 for an id without a place.
    int find(qint64 id) const
    {
        if (m_dense)
            return id >= 0 && static_cast<quint64>(id) < m_table.size() ? m_table[static_cast<std::size_t>(id)] : -1;
        const auto found = m_hash.find(id);
        return found == m_hash.end() ? -1 : found->second;
    }

private:
    bool m_dense = false;
    std::vector<int> m_table;
    std::unordered_map<qint64, int> m_hash;
};

// Whether the repair would change anything, found without changing
// anything, so that a plan already as the repair leaves it (one this
// program stored from its own objects) is read without it. Each test
// mirrors one step of the repair, in its order: a step is tested only on
// values the steps before it would leave alone. A test may say yes where
// the repair then changes nothing, never the other way round.
class StoredPlanCheck {
public:
    StoredPlanCheck(const ProjectArchiveData& data, double oneWorkingDay)
        : m_data(data)
        , m_oneWorkingDay(oneWorkingDay)
        , m_items(data.tasks, [](const TaskArchiveData& t) { return t.uniqueID; })
    {
    }

    bool needsRepair()
    {
        return !(usableCounters() && usableCalendarIDs() && knownResources() && knownItems() && soundOutline()
                 && knownLinks() && noLoops() && referencesOnBothEnds() && materialTotals() && raisedCounters()
                 && projectValues());
    }

private:
    const TaskArchiveData* item(qint64 id) const
    {
        const int place = m_items.find(id);
        return place < 0 ? nullptr : &m_data.tasks[static_cast<std::size_t>(place)];
    }
    const ResourceArchiveData* resource(qint64 id) const
    {
        const auto found = m_resources.find(id);
        return found == m_resources.end() ? nullptr : found->second;
    }

    bool usableCounters() const
    {
        for (qint64 counter : {m_data.taskCurID, m_data.relationCurID, m_data.resourceCurID, m_data.conflictCurID,
                               m_data.calendarCurID}) {
            if (counter < 0 || counter > Project::MaxStoredCounter)
                return false;
        }
        return true;
    }

    bool usableCalendarIDs() const
    {
        const auto usable = [this](const std::optional<qint64>& id) { return !id || usableID(*id, m_data.calendarCurID); };
        if (m_data.calendars) {
            const auto usableOrNone = [](const std::optional<double>& date) { return !date || usableDate(date); };
            for (const CalendarArchiveData& calendar : *m_data.calendars) {
                if (!usable(calendar.uniqueID) || !usable(calendar.baseCalendarID))
                    return false;
                for (const ExceptionArchiveData& exception : calendar.workExceptions)
                    if (!usableOrNone(exception.fromDate) || !usableOrNone(exception.toDate))
                        return false;
            }
        }
        return usable(m_data.calendarUID);
    }

    bool knownResources()
    {
        for (const ResourceArchiveData& stored : m_data.resources) {
            if (!usableID(stored.uniqueID, m_data.resourceCurID)
                || (stored.typeR != storedResourceType(ResourceType::Staff)
                    && stored.typeR != storedResourceType(ResourceType::Materials))
                || !m_resources.emplace(stored.uniqueID, &stored).second)
                return false;
            ResourceArchiveData kept = stored;
            keepResourceValues(kept, m_data.calendarCurID);
            if (!(kept == stored))
                return false;
        }
        // Each resource once in the order; shown ones once each.
        if (m_data.resourcesOrder.size() != m_data.resources.size() || !eachKnownOnce(m_data.resourcesOrder)
            || !eachKnownOnce(m_data.showingResources))
            return false;
        for (const ConflictArchiveData& record : m_data.conflicts) {
            if (!usableID(record.uniqueID, m_data.conflictCurID) || record.type < 0 || record.type > 2
                || !m_conflicts.insert(record.uniqueID).second)
                return false;
        }
        return true;
    }

    bool eachKnownOnce(const std::vector<qint64>& ids) const
    {
        std::unordered_set<qint64> seen;
        for (qint64 id : ids) {
            if (!m_resources.count(id) || !seen.insert(id).second)
                return false;
        }
        return true;
    }

    bool knownItems()
    {
        for (std::size_t i = 0; i < m_data.tasks.size(); ++i) {
            const TaskArchiveData& entry = m_data.tasks[i];
            if (!usableID(entry.uniqueID, m_data.taskCurID) || !TaskProtocolMTG::kindFromStored(entry.type)
                || !m_items.add(entry.uniqueID, static_cast<int>(i)))
                return false;
        }
        for (const TaskArchiveData& entry : m_data.tasks) {
            const std::vector<qint64>& keys = entry.resourcesKeys;
            if (keys.size() != entry.resourcesValues.size() || (storedAs(entry, TaskType::Group) && !keys.empty()))
                return false;
            bool withPeople = false;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const ResourceArchiveData* assigned = resource(keys[k]);
                if (!assigned || std::find(keys.begin(), keys.begin() + k, keys[k]) != keys.begin() + k
                    || !sameBits(assignmentAmount(*assigned, entry.resourcesValues[k]), entry.resourcesValues[k]))
                    return false;
                withPeople = withPeople || assigned->typeR == storedResourceType(ResourceType::Staff);
            }
            if (!(keptItemValues(entry, withPeople, m_oneWorkingDay) == ItemValues::of(entry)))
                return false;
            for (qint64 id : entry.conflictes) {
                if (!m_conflicts.count(id))
                    return false;
            }
        }
        return true;
    }

    bool soundOutline() const
    {
        // Parents are groups of the plan other than the item itself; each
        // group lists exactly its children, by stored row then id.
        const auto byStoredRow = [](const TaskArchiveData* a, const TaskArchiveData* b) {
            return a->curentPosition != b->curentPosition ? a->curentPosition < b->curentPosition
                                                          : a->uniqueID < b->uniqueID;
        };
        std::size_t withParent = 0;
        std::size_t listed = 0;
        std::vector<const TaskArchiveData*> topLevel;
        for (const TaskArchiveData& entry : m_data.tasks) {
            if (entry.father >= 0) {
                const TaskArchiveData* parent = item(entry.father);
                if (!parent || !storedAs(*parent, TaskType::Group) || entry.father == entry.uniqueID)
                    return false;
                ++withParent;
            } else if (entry.father != -1) {
                return false;
            } else {
                topLevel.push_back(&entry);
            }
            const TaskArchiveData* previous = nullptr;
            for (qint64 id : entry.childrens) {
                const TaskArchiveData* child = item(id);
                if (!child || child->father != entry.uniqueID || (previous && !byStoredRow(previous, child)))
                    return false;
                previous = child;
                ++listed;
            }
        }
        if (listed != withParent)
            return false;
        // Rows numbered in outline order from 0; an item under a loop of
        // parents is never reached.
        std::sort(topLevel.begin(), topLevel.end(), byStoredRow);
        qint64 row = 0;
        std::vector<const TaskArchiveData*> stack(topLevel.rbegin(), topLevel.rend());
        while (!stack.empty()) {
            const TaskArchiveData* next = stack.back();
            stack.pop_back();
            if (next->curentPosition != row++)
                return false;
            for (auto child = next->childrens.rbegin(); child != next->childrens.rend(); ++child)
                stack.push_back(item(*child));
        }
        return row == static_cast<qint64>(m_data.tasks.size());
    }

    bool knownLinks() const
    {
        std::vector<std::tuple<qint64, qint64, qint64>> ends;
        ends.reserve(m_data.relations.size());
        qint64 previous = -1;
        for (const RelationArchiveData& link : m_data.relations) {
            // In id order, each id once.
            if (!usableID(link.uniqueID, m_data.relationCurID) || link.uniqueID <= previous || link.from == link.to
                || !item(link.from) || !item(link.to) || !isKnownConnectType(connectTypeFromStored(link.type))
                || !(within(link.connectionTimeBuffer, -Task::MaxDuration, Task::MaxDuration, 0.0)
                     == link.connectionTimeBuffer))
                return false;
            previous = link.uniqueID;
            ends.emplace_back(link.from, link.to, link.type);
        }
        std::sort(ends.begin(), ends.end());
        return std::adjacent_find(ends.begin(), ends.end()) == ends.end();
    }

    bool noLoops() const
    {
        // Without a cycle in the walks' graph (LoopCheck::WalkGraph) no link
        // is tried, so none is dropped; with one, some link is. The graph is
        // laid out flat here: this runs on every read.
        if (m_data.relations.empty())
            return true;
        const std::size_t items = m_data.tasks.size();
        const auto entry = [](std::size_t place) { return 2 * place; };
        const auto exit = [](std::size_t place) { return 2 * place + 1; };
        std::vector<std::pair<std::size_t, std::size_t>> edges;
        edges.reserve(3 * items + m_data.relations.size());
        for (std::size_t i = 0; i < items; ++i) {
            edges.emplace_back(entry(i), exit(i));
            if (m_data.tasks[i].father >= 0) {
                const auto parent = static_cast<std::size_t>(m_items.find(m_data.tasks[i].father));
                edges.emplace_back(entry(parent), entry(i));
                edges.emplace_back(exit(i), exit(parent));
            }
        }
        for (const RelationArchiveData& link : m_data.relations)
            edges.emplace_back(exit(static_cast<std::size_t>(m_items.find(link.from))),
                               entry(static_cast<std::size_t>(m_items.find(link.to))));
        // Kahn's order over the edges grouped by their start.
        const std::size_t nodes = 2 * items;
        std::vector<std::size_t> first(nodes + 1, 0);
        std::vector<int> waiting(nodes, 0);
        for (const auto& [from, to] : edges) {
            ++first[from + 1];
            ++waiting[to];
        }
        std::partial_sum(first.begin(), first.end(), first.begin());
        std::vector<std::size_t> targets(edges.size());
        std::vector<std::size_t> filled(first.begin(), first.end() - 1);
        for (const auto& [from, to] : edges)
            targets[filled[from]++] = to;
        std::vector<std::size_t> ready;
        for (std::size_t node = 0; node < nodes; ++node)
            if (waiting[node] == 0)
                ready.push_back(node);
        std::size_t placed = 0;
        while (!ready.empty()) {
            const std::size_t node = ready.back();
            ready.pop_back();
            ++placed;
            for (std::size_t k = first[node]; k < first[node + 1]; ++k)
                if (--waiting[targets[k]] == 0)
                    ready.push_back(targets[k]);
        }
        return placed == nodes;
    }

    bool referencesOnBothEnds() const
    {
        // An item lists its links in id order; a resource its items in the
        // plan's order.
        std::vector<std::size_t> seen(m_data.tasks.size(), 0);
        for (const RelationArchiveData& link : m_data.relations) {
            for (qint64 end : {link.from, link.to}) {
                const std::size_t place = static_cast<std::size_t>(m_items.find(end));
                const std::vector<qint64>& listed = m_data.tasks[place].relations;
                if (seen[place] >= listed.size() || listed[seen[place]] != link.uniqueID)
                    return false;
                ++seen[place];
            }
        }
        for (std::size_t place = 0; place < seen.size(); ++place) {
            if (seen[place] != m_data.tasks[place].relations.size())
                return false;
        }
        std::unordered_map<qint64, std::size_t> found;
        for (const TaskArchiveData& entry : m_data.tasks) {
            for (qint64 id : entry.resourcesKeys) {
                const std::vector<qint64>& listed = resource(id)->tasks;
                std::size_t& at = found[id];
                if (at >= listed.size() || listed[at] != entry.uniqueID)
                    return false;
                ++at;
            }
        }
        for (const ResourceArchiveData& stored : m_data.resources) {
            const auto at = found.find(stored.uniqueID);
            if (stored.tasks.size() != (at == found.end() ? 0 : at->second))
                return false;
        }
        return true;
    }

    bool materialTotals() const
    {
        // Summed in the repair's order, so to the same bits.
        std::unordered_map<qint64, double> totals;
        for (const TaskArchiveData& entry : m_data.tasks) {
            for (std::size_t i = 0; i < entry.resourcesKeys.size(); ++i)
                totals[entry.resourcesKeys[i]] += entry.resourcesValues[i];
        }
        for (const ResourceArchiveData& stored : m_data.resources) {
            const auto found = totals.find(stored.uniqueID);
            const double total = found == totals.end() ? 0.0 : found->second;
            if (stored.typeR == storedResourceType(ResourceType::Materials) && std::isfinite(total)
                && stored.unit == std::trunc(stored.unit) && std::trunc(total) == stored.unit
                && !sameBits(total, stored.unit))
                return false;
        }
        return true;
    }

    bool raisedCounters() const
    {
        const auto below = [](qint64 counter, const auto& records, auto idOf) {
            return std::all_of(records.begin(), records.end(),
                               [&](const auto& record) { return idOf(record) < counter; });
        };
        return below(m_data.taskCurID, m_data.tasks, [](const TaskArchiveData& t) { return t.uniqueID; })
            && below(m_data.relationCurID, m_data.relations, [](const RelationArchiveData& l) { return l.uniqueID; })
            && below(m_data.resourceCurID, m_data.resources, [](const ResourceArchiveData& r) { return r.uniqueID; })
            && below(m_data.conflictCurID, m_data.conflicts, [](const ConflictArchiveData& c) { return c.uniqueID; })
            && (!m_data.calendars
                || below(m_data.calendarCurID, *m_data.calendars,
                         [](const CalendarArchiveData& c) { return c.uniqueID.value_or(-1); }))
            && (!m_data.calendarUID || *m_data.calendarUID < m_data.calendarCurID);
    }

    bool projectValues() const
    {
        const double any = std::numeric_limits<double>::max();
        if (m_data.direction != storedDirection(directionFromStored(m_data.direction))
            || !(within(m_data.duration, -any, any, 0.0) == m_data.duration))
            return false;
        for (const std::optional<double>& date : {m_data.startDate, m_data.endDate})
            if (date && !usableDate(date))
                return false;
        const std::optional<double>& anchor =
            directionFromStored(m_data.direction) == Direction::Backward ? m_data.endDate : m_data.startDate;
        if (anchor && !(*anchor >= TimePoint::DistantPast && *anchor <= TimePoint::DistantFuture))
            return false;
        // A missing start or end is taken from the items.
        return m_data.startDate && m_data.endDate;
    }

    const ProjectArchiveData& m_data;
    const double m_oneWorkingDay;
    IDPlaces m_items;
    std::unordered_map<qint64, const ResourceArchiveData*> m_resources;
    std::unordered_set<qint64> m_conflicts;
};

} // namespace

void repairStoredPlan(ProjectArchiveData& data, double oneWorkingDay)
{
    StoredPlanRepair(data, oneWorkingDay).run();
}

bool storedPlanNeedsRepair(const ProjectArchiveData& data, double oneWorkingDay)
{
    return StoredPlanCheck(data, oneWorkingDay).needsRepair();
}
