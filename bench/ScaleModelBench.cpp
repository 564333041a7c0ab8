// Scheduling and the critical path on the shared chain plan at 10,000 and
// 100,000 leaves, each next to the floor: one plain forward and backward
// pass over the same items and links with the same working-time arithmetic.

#include "BenchPlans.h"

#include "CVTimeLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// One plan per size, built once: 100,000 leaves take a while to build.
ChainPlan& sharedPlan(int leafCount, bool critical)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<ChainPlan>> plans;
    auto& plan = plans[{leafCount, critical}];
    if (!plan) {
        plan = std::make_unique<ChainPlan>(leafCount);
        if (critical) {
            plan->enableCriticalPath();
            plan->project->calculatingCriticalPath(true);
        }
    }
    return *plan;
}

int criticalCount(const Project& project)
{
    int count = 0;
    for (const TaskProtocolMTG* item : project.items())
        count += item->isCriticalPath() ? 1 : 0;
    return count;
}

// The plain critical-path method over the plan's items and links: the graph
// read into arrays once, then per pass every leaf's early dates in link
// order, every leaf's late dates in reverse, each date moved on the leaf's
// working time, and the groups spanning their leaves.
class PlainPass {
public:
    explicit PlainPass(Project& project)
        : m_lines(project.timeLines())
    {
        std::unordered_map<qint64, int> index;
        for (TaskProtocolMTG* item : project.items()) {
            if (item->isGroup()) {
                m_groups.push_back(item);
                continue;
            }
            index.emplace(item->uniqueID(), static_cast<int>(m_leaves.size()));
            m_leaves.push_back(item);
        }
        const std::size_t count = m_leaves.size();
        std::vector<std::vector<int>> successors(count);
        m_predecessors.assign(count, {});
        std::vector<int> waiting(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            for (qint64 linkID : m_leaves[i]->relations()) {
                const Relation* link = project.relation(linkID);
                if (!link || link->from() != m_leaves[i]->uniqueID())
                    continue;
                const auto to = index.find(link->to());
                if (to == index.end())
                    continue;
                successors[i].push_back(to->second);
                m_predecessors[to->second].push_back(static_cast<int>(i));
                ++waiting[to->second];
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (waiting[i] == 0)
                m_order.push_back(static_cast<int>(i));
        }
        for (std::size_t head = 0; head < m_order.size(); ++head) {
            for (int next : successors[m_order[head]]) {
                if (--waiting[next] == 0)
                    m_order.push_back(next);
            }
        }
        m_successors = std::move(successors);
        m_early.assign(count, {});
        m_late.assign(count, {});
        m_groupSpans.assign(m_groups.size(), {});
        m_start = *project.startDate();
    }

    // Leaves after a predecessor that still start at the plan's start: the
    // chains run past the years the working time reaches, and the plan keeps
    // what it cannot place where it was made.
    int unplacedLeaves() const
    {
        int unplaced = 0;
        for (std::size_t n = 0; n < m_leaves.size(); ++n)
            unplaced += !m_predecessors[n].empty() && m_leaves[n]->startDate() == m_start ? 1 : 0;
        return unplaced;
    }

    // Answers how many leaves have no reserve, so the work cannot be dropped.
    int run()
    {
        double end = m_start;
        for (int n : m_order) {
            double start = m_start;
            for (int p : m_predecessors[n])
                start = std::max(start, m_early[p].second);
            // A start is moved onto working time, the next morning after an
            // evening finish.
            const std::optional<double> placed =
                m_lines->addWorkTimeIntervalDuration(m_leaves[n], 0, start, true, true).resultDate;
            const std::optional<double> finish =
                m_lines->addWorkTimeIntervalDuration(m_leaves[n], m_leaves[n]->duration(), placed.value_or(start),
                                                     false, true)
                    .resultDate;
            m_early[n] = {placed.value_or(start), finish.value_or(start)};
            end = std::max(end, m_early[n].second);
        }
        int critical = 0;
        for (auto at = m_order.rbegin(); at != m_order.rend(); ++at) {
            const int n = *at;
            double finish = end;
            for (int s : m_successors[n])
                finish = std::min(finish, m_late[s].first);
            const std::optional<double> start =
                m_lines->minusWorkTimeIntervalDuration(m_leaves[n], m_leaves[n]->duration(), finish, true, false)
                    .resultDate;
            m_late[n] = {start.value_or(finish), finish};
            critical += m_late[n].first <= m_early[n].first ? 1 : 0;
        }
        for (std::size_t g = 0; g < m_groups.size(); ++g)
            m_groupSpans[g] = {m_groups[g]->startDate().value_or(0), m_groups[g]->endDate().value_or(0)};
        return critical;
    }

private:
    CVTimeLines* m_lines;
    std::vector<TaskProtocolMTG*> m_leaves;
    std::vector<TaskProtocolMTG*> m_groups;
    std::vector<std::vector<int>> m_successors;
    std::vector<std::vector<int>> m_predecessors;
    std::vector<int> m_order;
    std::vector<std::pair<double, double>> m_early;
    std::vector<std::pair<double, double>> m_late;
    std::vector<std::pair<double, double>> m_groupSpans;
    double m_start = 0;
};

void BM_ScaleFloor(benchmark::State& state)
{
    ChainPlan& plan = sharedPlan(static_cast<int>(state.range(0)), false);
    PlainPass pass(*plan.project);
    int critical = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(critical = pass.run());
    if (critical == 0)
        state.SkipWithError("the plain pass found no critical leaf");
    state.counters["critical"] = critical;
    state.counters["unplaced"] = pass.unplacedLeaves();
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

// One duration change at the head of the critical chain, the critical path
// on: the plan's end moves and every item's late dates with it. Each edit
// gives a duration not seen in the last 63, so no pass finds a recent one's
// answers (as undoing and redoing would).
void BM_ScaleEditDurationCritical(benchmark::State& state)
{
    ChainPlan& plan = sharedPlan(static_cast<int>(state.range(0)), true);
    Task* edited = headOfCriticalChain(plan);
    if (!edited) {
        state.SkipWithError("no critical leaf");
        return;
    }
    const double duration = edited->duration();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 64;
        edited->duration(duration + 900.0 * step);
    }
    edited->duration(duration);
    if (criticalCount(*plan.project) == 0)
        state.SkipWithError("the pass marked no item critical");
}
BENCHMARK(BM_ScaleEditDurationCritical)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One leaf moved by a day and back, the critical path off: the last leaf of
// a group in the middle of the plan, which nothing follows.
void BM_ScaleMoveOneLeaf(benchmark::State& state)
{
    ChainPlan& plan = sharedPlan(static_cast<int>(state.range(0)), false);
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
    ChainPlan& plan = sharedPlan(static_cast<int>(state.range(0)), true);
    Project* project = plan.project;
    Task* dragged = plan.leaves[plan.leaves.size() / 2];
    const double start = *dragged->startDate();
    const auto moveTo = [&](double date) {
        project->setBlockCalculatingCriticalPath(true);
        dragged->startDate(date);
        project->setBlockCalculatingCriticalPath(false);
        project->calculatingCriticalPath(false);
    };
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
    ChainPlan& plan = sharedPlan(static_cast<int>(state.range(0)), true);
    const std::size_t groups = plan.leaves.size() / 100;
    std::size_t made = 0;
    for (auto _ : state) {
        const std::size_t group = (made++ * 7) % (groups - 1);
        Task* from = plan.leaves[group * 100 + 60];
        Task* to = plan.leaves[group * 100 + 70];
        Relation* link = Relation::createDefaultFrom(from->uniqueID(), to->uniqueID(), Relation::FS, 3600.0,
                                                     &plan.document);
        state.PauseTiming();
        if (!link) {
            state.SkipWithError("the link was not made");
            break;
        }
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
    ChainPlan& plan = sharedPlan(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        plan.project->calculatingCriticalPath(true);
    state.counters["critical"] = criticalCount(*plan.project);
}
BENCHMARK(BM_ScaleFullCriticalPath)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole plan re-dated after its start moved a week and back, with the
// critical path off (0) or on (1).
void BM_ScaleReDateWholePlan(benchmark::State& state)
{
    ChainPlan& plan = sharedPlan(static_cast<int>(state.range(0)), state.range(1) != 0);
    Project* project = plan.project;
    const double start = *project->startDate();
    bool later = true;
    for (auto _ : state) {
        // A week on from a Monday morning is a Monday morning again.
        const double moved = later ? start + 7 * 86400.0 : start;
        project->startDate(moved);
        later = !later;
        if (plan.leaves.front()->startDate() != moved) {
            state.SkipWithError("the plan was not re-dated");
            break;
        }
    }
    if (*project->startDate() != start)
        project->startDate(start);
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
