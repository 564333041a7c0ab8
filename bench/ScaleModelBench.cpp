// Scheduling and the critical path on the shared chain plan at 10,000 and
// 100,000 leaves, each next to the floor: one plain forward and backward
// pass over the same items and links with the same working-time arithmetic.

#include "BenchPlans.h"

#include "CVTimeLines.h"
#include "EffortLine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// One plan per size, built once: 100,000 leaves take a while to build. Null,
// and the run failed, when the plan left leaves unplaced.
ChainPlan* sharedPlan(benchmark::State& state, bool critical)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<ChainPlan>> plans;
    const int leafCount = static_cast<int>(state.range(0));
    auto& plan = plans[{leafCount, critical}];
    if (!plan) {
        plan = std::make_unique<ChainPlan>(leafCount);
        if (critical) {
            plan->enableCriticalPath();
            plan->project->calculatingCriticalPath(true);
        }
    }
    return placedWhole(state, *plan->project) ? plan.get() : nullptr;
}

// The share of the timed passes that visited only what changed, and how
// many items the last one visited.
void countPartialPasses(benchmark::State& state, const CriticalPaths& paths, std::size_t partialBefore)
{
    state.counters["partial"] = benchmark::Counter(static_cast<double>(paths.partialPasses() - partialBefore),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["visited"] = static_cast<double>(paths.lastVisited());
}

int criticalCount(const Project& project)
{
    int count = 0;
    for (const TaskProtocolMTG* item : project.items())
        count += item->isCriticalPath() ? 1 : 0;
    return count;
}

// The plain critical-path method over raw arrays: the leaves' durations and
// links read once into index arrays, and the working time of their line (all
// leaves of the plan count on the project calendar's line) read once into an
// array of working stretches with their running totals. A pass then places
// each leaf's early dates in link order and its late dates in reverse, every
// date found on the stretches as the time lines place it: a start at a
// stretch's end goes on to the next stretch, an end at a stretch's start back
// to the one before. Groups span their leaves.
class PlainPass {
public:
    // A date and the stretch it lies on (past the last when none).
    struct Placed {
        double date = 0.0;
        std::size_t at = 0;
    };

    explicit PlainPass(Project& project)
    {
        std::unordered_map<qint64, int> index;
        std::unordered_map<qint64, int> groupIndex;
        for (TaskProtocolMTG* item : project.items()) {
            if (item->isGroup())
                groupIndex.emplace(item->uniqueID(), static_cast<int>(groupIndex.size()));
        }
        std::vector<TaskProtocolMTG*> leaves;
        for (TaskProtocolMTG* item : project.items()) {
            if (!item->isGroup()) {
                index.emplace(item->uniqueID(), static_cast<int>(leaves.size()));
                leaves.push_back(item);
            }
        }
        const std::size_t count = leaves.size();
        std::vector<std::vector<int>> successors(count);
        std::vector<std::vector<int>> predecessors(count);
        std::vector<int> waiting(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            for (qint64 linkID : leaves[i]->relations()) {
                const Relation* link = project.relation(linkID);
                if (!link || link->from() != leaves[i]->uniqueID())
                    continue;
                const auto to = index.find(link->to());
                if (to == index.end())
                    continue;
                successors[i].push_back(to->second);
                predecessors[to->second].push_back(static_cast<int>(i));
                ++waiting[to->second];
            }
        }
        std::vector<int> order;
        for (std::size_t i = 0; i < count; ++i) {
            if (waiting[i] == 0)
                order.push_back(static_cast<int>(i));
        }
        for (std::size_t head = 0; head < order.size(); ++head) {
            for (int next : successors[order[head]]) {
                if (--waiting[next] == 0)
                    order.push_back(next);
            }
        }
        // Numbered in visiting order, so that a pass walks its arrays front
        // to back (or back to front).
        std::vector<int> rank(count);
        for (std::size_t r = 0; r < count; ++r)
            rank[order[r]] = static_cast<int>(r);
        const auto flatten =
            [&](const std::vector<std::vector<int>>& lists, std::vector<std::uint32_t>& first, std::vector<int>& flat) {
            first.assign(count + 1, 0);
            for (std::size_t r = 0; r < count; ++r) {
                for (int other : lists[order[r]])
                    flat.push_back(rank[other]);
                first[r + 1] = static_cast<std::uint32_t>(flat.size());
            }
        };
        flatten(predecessors, m_predFirst, m_preds);
        flatten(successors, m_succFirst, m_succs);
        for (std::size_t r = 0; r < count; ++r) {
            TaskProtocolMTG* leaf = leaves[order[r]];
            m_leaves.push_back(leaf);
            m_duration.push_back(leaf->duration());
            const auto group = groupIndex.find(leaf->father());
            m_groupOf.push_back(group == groupIndex.end() ? -1 : group->second);
        }
        m_groupSpans.assign(groupIndex.size(), {});

        // The working stretches of the leaves' line, with the working
        // seconds before each one's start and up to its end.
        const EffortLine& line = project.timeLines()->getEffortLineWithTask(m_leaves.front());
        double before = 0.0;
        for (const EffortLine::Point& point : line.points) {
            m_stretchStart.push_back(point.startDate);
            m_stretchEnd.push_back(point.endDate);
            m_totalBefore.push_back(before);
            m_totalAtEnd.push_back(point.endDuration);
            before = point.endDuration;
        }
        m_earlyStart.assign(count, {});
        m_earlyFinish.assign(count, {});
        m_lateStart.assign(count, {});
        m_lateFinish.assign(count, {});
        m_start = *project.startDate();
    }
    // Answers how many leaves have no reserve, so the work cannot be dropped.
    int run()
    {
        const std::size_t count = m_leaves.size();
        const Placed planStart = placeStart(m_start, 0);
        Placed end = planStart;
        for (std::size_t n = 0; n < count; ++n) {
            Placed after = planStart;
            for (std::uint32_t p = m_predFirst[n]; p < m_predFirst[n + 1]; ++p) {
                if (m_earlyFinish[m_preds[p]].date > after.date)
                    after = m_earlyFinish[m_preds[p]];
            }
            const Placed start = placeStart(after.date, after.at);
            m_earlyStart[n] = start;
            m_earlyFinish[n] = endAfter(start, m_duration[n]);
            if (m_earlyFinish[n].date > end.date)
                end = m_earlyFinish[n];
        }
        int critical = 0;
        for (std::size_t n = count; n-- > 0;) {
            Placed before = end;
            for (std::uint32_t s = m_succFirst[n]; s < m_succFirst[n + 1]; ++s) {
                if (m_lateStart[m_succs[s]].date < before.date)
                    before = m_lateStart[m_succs[s]];
            }
            const Placed finish = placeEnd(before.date, before.at);
            m_lateFinish[n] = finish;
            m_lateStart[n] = startBefore(finish, m_duration[n]);
            critical += m_lateStart[n].date <= m_earlyStart[n].date ? 1 : 0;
        }
        std::fill(m_groupSpans.begin(), m_groupSpans.end(), std::pair<double, double>{end.date, planStart.date});
        for (std::size_t n = 0; n < count; ++n) {
            if (m_groupOf[n] < 0)
                continue;
            auto& span = m_groupSpans[m_groupOf[n]];
            span = {std::min(span.first, m_earlyStart[n].date), std::max(span.second, m_earlyFinish[n].date)};
        }
        return critical;
    }

    // Leaves whose early dates are not the plan's own: the pass must work
    // out what the plan does, or it is no floor.
    int differingLeaves() const
    {
        int differing = 0;
        for (std::size_t n = 0; n < m_leaves.size(); ++n) {
            if (m_leaves[n]->startDate() != m_earlyStart[n].date || m_leaves[n]->endDate() != m_earlyFinish[n].date)
                ++differing;
        }
        return differing;
    }

private:
    // The working seconds before `date` on a stretch `at`.
    double totalAt(std::size_t at, double date) const { return m_totalBefore[at] + (date - m_stretchStart[at]); }

    // The first index below `size` where `reaches` holds (false before it,
    // true from it on), or `size`: searched in growing steps from `near`,
    // as a leaf's dates lie a few stretches from those of its neighbours.
    template <class Reaches>
    static std::size_t firstReaching(std::size_t size, std::size_t near, Reaches reaches)
    {
        if (size == 0)
            return 0;
        near = std::min(near, size - 1);
        std::size_t low = 0;
        std::size_t high = 0;
        if (reaches(near)) {
            high = near;
            for (std::size_t step = 1;; step *= 2) {
                if (high < step) {
                    low = 0;
                    break;
                }
                if (!reaches(high - step)) {
                    low = high - step + 1;
                    break;
                }
                high -= step;
            }
        } else {
            low = near + 1;
            for (std::size_t step = 1;; step *= 2) {
                if (near + step >= size) {
                    high = size;
                    break;
                }
                if (reaches(near + step)) {
                    high = near + step;
                    break;
                }
                low = near + step + 1;
            }
        }
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (reaches(middle))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    // A start: on the first stretch that ends after the date.
    Placed placeStart(double date, std::size_t near) const
    {
        const std::size_t at =
            firstReaching(m_stretchEnd.size(), near, [&](std::size_t i) { return m_stretchEnd[i] > date; });
        if (at == m_stretchEnd.size())
            return {date, at};
        return {std::max(date, m_stretchStart[at]), at};
    }
    // An end: on the last stretch that starts before the date.
    Placed placeEnd(double date, std::size_t near) const
    {
        const std::size_t after =
            firstReaching(m_stretchStart.size(), near, [&](std::size_t i) { return m_stretchStart[i] >= date; });
        if (after == 0)
            return {date, m_stretchStart.size()};
        return {std::min(date, m_stretchEnd[after - 1]), after - 1};
    }
    // The end of `amount` working seconds from a placed start.
    Placed endAfter(Placed start, double amount) const
    {
        if (start.at >= m_stretchEnd.size())
            return start;
        const double target = totalAt(start.at, start.date) + amount;
        const std::size_t at =
            firstReaching(m_totalAtEnd.size(), start.at, [&](std::size_t i) { return m_totalAtEnd[i] >= target; });
        if (at == m_totalAtEnd.size())
            return start;
        return {m_stretchStart[at] + (target - m_totalBefore[at]), at};
    }
    // The start of `amount` working seconds up to a placed end.
    Placed startBefore(Placed end, double amount) const
    {
        if (end.at >= m_stretchStart.size())
            return end;
        const double target = totalAt(end.at, end.date) - amount;
        const std::size_t at =
            firstReaching(end.at + 1, end.at, [&](std::size_t i) { return m_totalAtEnd[i] > target; });
        if (at > end.at || target < 0)
            return end;
        return {m_stretchStart[at] + (target - m_totalBefore[at]), at};
    }

    std::vector<TaskProtocolMTG*> m_leaves;
    std::vector<double> m_duration;
    std::vector<int> m_groupOf;
    std::vector<std::uint32_t> m_predFirst, m_succFirst;
    std::vector<int> m_preds, m_succs;
    std::vector<double> m_stretchStart, m_stretchEnd, m_totalBefore, m_totalAtEnd;
    std::vector<Placed> m_earlyStart, m_earlyFinish, m_lateStart, m_lateFinish;
    std::vector<std::pair<double, double>> m_groupSpans;
    double m_start = 0;
};

void BM_ScaleFloor(benchmark::State& state)
{
    ChainPlan* shared = sharedPlan(state, false);
    if (!shared)
        return;
    ChainPlan& plan = *shared;
    PlainPass pass(*plan.project);
    int critical = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(critical = pass.run());
    if (critical == 0)
        state.SkipWithError("the plain pass found no critical leaf");
    if (pass.differingLeaves() != 0)
        state.SkipWithError("the plain pass placed leaves elsewhere than the plan");
    state.counters["critical"] = critical;
}
BENCHMARK(BM_ScaleFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The critical leaf whose change moves the fewest items after it: the last
// leaf of the longest chain, whose end is the plan's end.
Task* headOfCriticalChain(ChainPlan& plan)
{
    for (std::size_t i = plan.leaves.size(); i-- > 0;) {
        if (plan.leaves[i]->isCriticalPath())
            return plan.leaves[i];
    }
    return nullptr;
}

// The timed steps as functions of their own, for a profiler to count
// (valgrind --tool=callgrind --toggle-collect='*timedEdit*').
[[gnu::noinline]] void timedEdit(Task* edited, double duration)
{
    edited->duration(duration);
}

[[gnu::noinline]] Relation* timedLinkMade(ChainPlan& plan, Task* from, Task* to)
{
    return Relation::createDefaultFrom(from->uniqueID(), to->uniqueID(), Relation::FS, 3600.0, &plan.document);
}

[[gnu::noinline]] void timedFullPass(Project* project, CriticalPaths& paths)
{
    // As after a change of the graph that is not links alone.
    paths.forgetGraph();
    project->calculatingCriticalPath(true);
}

// One duration change at the head of the critical chain, the critical path
// on: the plan's end moves and every item's late dates with it. Each edit
// gives a duration not seen in the last 63, so no pass finds a recent one's
// answers (as undoing and redoing would).
void BM_ScaleEditDurationCritical(benchmark::State& state)
{
    ChainPlan* shared = sharedPlan(state, true);
    if (!shared)
        return;
    ChainPlan& plan = *shared;
    Task* edited = headOfCriticalChain(plan);
    if (!edited) {
        state.SkipWithError("no critical leaf");
        return;
    }
    const double duration = edited->duration();
    const CriticalPaths& paths = plan.document.projectSettings()->criticalPath();
    const std::size_t partialBefore = paths.partialPasses();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 64;
        timedEdit(edited, duration + 900.0 * step);
    }
    countPartialPasses(state, paths, partialBefore);
    edited->duration(duration);
    if (criticalCount(*plan.project) == 0)
        state.SkipWithError("the pass marked no item critical");
}
BENCHMARK(BM_ScaleEditDurationCritical)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One leaf moved by a day and back, the critical path off: the last leaf of
// a group in the middle of the plan, which nothing follows.
void BM_ScaleMoveOneLeaf(benchmark::State& state)
{
    ChainPlan* shared = sharedPlan(state, false);
    if (!shared)
        return;
    ChainPlan& plan = *shared;
    Task* moved = plan.leaves[plan.leaves.size() / 2 + 99 - (plan.leaves.size() / 2) % 100];
    const double start = *moved->startDate();
    bool later = true;
    for (auto _ : state) {
        moved->startDate(later ? start + 86400.0 : start);
        if ((moved->startDate() == start) == later) {
            state.SkipWithError("the leaf did not move");
            break;
        }
        later = !later;
    }
    if (moved->startDate() != start)
        moved->startDate(start);
}
BENCHMARK(BM_ScaleMoveOneLeaf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The model's part of one step of a bar drag, the critical path on: the
// first leaf of the middle group, which carries every chain after it, moved
// one or two days on in turn, the critical path held over the edit and
// worked out once after it, as the chart's gesture does.
void BM_ScaleDragStep(benchmark::State& state)
{
    ChainPlan* shared = sharedPlan(state, true);
    if (!shared)
        return;
    ChainPlan& plan = *shared;
    Project* project = plan.project;
    Task* dragged = plan.leaves[plan.leaves.size() / 2];
    const double start = *dragged->startDate();
    const auto moveTo = [&](double date) {
        project->setBlockCalculatingCriticalPath(true);
        dragged->startDate(date);
        project->setBlockCalculatingCriticalPath(false);
        project->calculatingCriticalPath(false);
    };
    const CriticalPaths& paths = plan.document.projectSettings()->criticalPath();
    const std::size_t partialBefore = paths.partialPasses();
    bool nearer = true;
    for (auto _ : state) {
        const double date = start + (nearer ? 1 : 2) * 86400.0;
        moveTo(date);
        nearer = !nearer;
        if (dragged->startDate() < date) {
            state.SkipWithError("the leaf did not move");
            break;
        }
    }
    countPartialPasses(state, paths, partialBefore);
    moveTo(start);
    if (dragged->startDate() != start)
        state.SkipWithError("the leaf did not move back");
    if (criticalCount(*project) == 0)
        state.SkipWithError("the pass marked no item critical");
}
BENCHMARK(BM_ScaleDragStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One finish-to-start link with an hour of lag made inside a group's
// off-critical tail, the critical path on: the tail after it moves an hour,
// the plan's end stays. The link is taken away again outside the timing.
void BM_ScaleMakeLinkCritical(benchmark::State& state)
{
    ChainPlan* shared = sharedPlan(state, true);
    if (!shared)
        return;
    ChainPlan& plan = *shared;
    const std::size_t groups = plan.leaves.size() / 100;
    const CriticalPaths& paths = plan.document.projectSettings()->criticalPath();
    const std::size_t partialBefore = paths.partialPasses();
    std::size_t made = 0;
    for (auto _ : state) {
        const std::size_t group = (made++ * 7) % (groups - 1);
        Task* from = plan.leaves[group * 100 + 60];
        Task* to = plan.leaves[group * 100 + 70];
        Relation* link = timedLinkMade(plan, from, to);
        state.PauseTiming();
        if (!link) {
            state.SkipWithError("the link was not made");
            break;
        }
        countPartialPasses(state, paths, partialBefore);
        plan.project->removeRelation(link->uniqueID());
        state.ResumeTiming();
    }
    if (criticalCount(*plan.project) == 0)
        state.SkipWithError("the pass marked no item critical");
}
BENCHMARK(BM_ScaleMakeLinkCritical)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole critical path worked out again after a change of the graph.
void BM_ScaleFullCriticalPath(benchmark::State& state)
{
    ChainPlan* shared = sharedPlan(state, true);
    if (!shared)
        return;
    ChainPlan& plan = *shared;
    CriticalPaths& paths = plan.document.projectSettings()->criticalPath();
    for (auto _ : state)
        timedFullPass(plan.project, paths);
    state.counters["critical"] = criticalCount(*plan.project);
}
BENCHMARK(BM_ScaleFullCriticalPath)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole plan re-dated after its start moved a week and back, with the
// critical path off (0) or on (1).
void BM_ScaleReDateWholePlan(benchmark::State& state)
{
    ChainPlan* shared = sharedPlan(state, state.range(1) != 0);
    if (!shared)
        return;
    ChainPlan& plan = *shared;
    reDateByAWeekInTurn(state, plan.project, plan.leaves.front());
}
BENCHMARK(BM_ScaleReDateWholePlan)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"leaves", "critical"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
