// The re-date of one item on a plan where every leaf is worked on by one of
// twenty people, each with a calendar of their own: what a drag step or a
// duration edit costs the model when every set of people has a line.

#include "BenchPlans.h"

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "Staff.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int PeopleCount = 20;

struct StaffedChainPlan : ChainPlan {
    explicit StaffedChainPlan(int leafCount)
        : ChainPlan(leafCount)
    {
        const std::vector<qint64> people = addPeopleWithCalendars(*this, PeopleCount);
        Project::ChangeScope scope(project);
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const qint64 id = people[i % people.size()];
            leaves[i]->addResourceWithID(id);
            leaves[i]->setAssigment(100.0, id);
        }
    }
};

StaffedChainPlan& plan(int leafCount)
{
    static std::map<int, std::unique_ptr<StaffedChainPlan>> plans;
    std::unique_ptr<StaffedChainPlan>& made = plans[leafCount];
    if (!made)
        made = std::make_unique<StaffedChainPlan>(leafCount);
    return *made;
}

// One leaf's duration made longer and shorter in turn; the leaf in the
// middle carries half the plan's chains after it.
void BM_ReDateStaffedLeaf(benchmark::State& state)
{
    StaffedChainPlan& staffed = plan(static_cast<int>(state.range(0)));
    if (!placedWhole(state, *staffed.project))
        return;
    Task* leaf = staffed.leaves[static_cast<std::size_t>(state.range(1))];
    Task* next = staffed.leaves[static_cast<std::size_t>(state.range(1)) + 1];
    Task* last = staffed.leaves.back();
    const double duration = leaf->duration();
    bool longer = true;
    for (auto _ : state) {
        const std::optional<double> before = next->startDate();
        leaf->duration(longer ? duration + 28800.0 : duration);
        longer = !longer;
        if (next->startDate() == before) {
            state.SkipWithError("the change did not reach the end of the plan");
            break;
        }
    }
    state.counters["lastStart"] = last->startDate().value_or(0.0);
    state.counters["lines"] = staffed.project->timeLines()->effortLineCount();
}
BENCHMARK(BM_ReDateStaffedLeaf)
    ->Args({10000, 5000})
    ->Args({100000, 50000})
    ->ArgNames({"leaves", "leaf"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
