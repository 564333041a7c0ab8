// The inspectors' lists: link candidates on large plans, and a contacts file
// read, grouped and searched.

#include "BenchContacts.h"
#include "BenchPlans.h"

#include "ContactList.h"
#include "LinkCandidates.h"
#include "VCardReader.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// ChainPlan's outline (groups of 100 leaves, each group a chain) with half
// as many links again, each from a leaf to one 37 to 236 leaves later, so
// every item has 1.5 links on average and none closes a loop; 200 people,
// each on a few of the leaves.
struct CandidatePlan : ChainPlan {
    explicit CandidatePlan(int leafCount)
        : ChainPlan(leafCount)
    {
        qint64 id = project->relationCurID();
        const std::size_t extra = leaves.size() / 2;
        for (std::size_t k = 0; k < extra; ++k) {
            const std::size_t from = (k * 7919) % leaves.size();
            const std::size_t to = from + 37 + (k % 200);
            if (to >= leaves.size())
                continue;
            project->addRelation(std::make_unique<Relation>(&document, id, leaves[from]->uniqueID(),
                                                            leaves[to]->uniqueID(), Relation::SS, 0.0));
            leaves[from]->relations().insert(id);
            leaves[to]->relations().insert(id);
            ++id;
        }
        project->setRelationCurID(id);
        const std::vector<qint64> people = addPeopleWithCalendars(*this, 200);
        for (std::size_t i = 0; i < leaves.size(); i += 5)
            leaves[i]->addResourceWithID(people[i % people.size()]);
    }
};

void BM_LinkCandidates(benchmark::State& state)
{
    CandidatePlan plan(static_cast<int>(state.range(0)));
    // An item in the middle of the plan: half of it lies before, half after.
    const qint64 item = plan.leaves[plan.leaves.size() / 2]->uniqueID();
    std::size_t offered = 0;
    for (auto _ : state) {
        const std::vector<qint64> before = LinkCandidates::predecessors(*plan.project, item);
        const std::vector<qint64> after = LinkCandidates::successors(*plan.project, item);
        offered = before.size() + after.size();
        benchmark::DoNotOptimize(offered);
    }
    state.counters["items"] = static_cast<double>(plan.project->items().size());
    state.counters["links"] = static_cast<double>(plan.project->relationCurID());
    state.counters["offered"] = static_cast<double>(offered);
    state.SetComplexityN(state.range(0));
}
// Both lists per iteration; 9,900 leaves make 99 groups: 9,999 items.
BENCHMARK(BM_LinkCandidates)->Arg(2475)->Arg(4950)->Arg(9900)->Arg(19800)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ContactsReadAndGroup(benchmark::State& state)
{
    const QByteArray data = contactsFile(static_cast<int>(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        VCardReader::Result read = VCardReader::read(data);
        const ContactList list(std::move(read.contacts));
        rows = list.rows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["bytes"] = static_cast<double>(data.size());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ContactsReadAndGroup)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ContactsSearchKeystroke(benchmark::State& state)
{
    const ContactList list(VCardReader::read(contactsFile(static_cast<int>(state.range(0)))).contacts);
    // Typing "an", then "ann": each keystroke searches the whole list.
    const QString texts[] = {QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("ann"), QStringLiteral("lee1")};
    std::size_t k = 0;
    for (auto _ : state) {
        const std::vector<ContactList::Row> rows = list.search(texts[k++ % 4]);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ContactsSearchKeystroke)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
