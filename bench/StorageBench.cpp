/*
 * Measures what it costs to store and load one large project plan: the full trip each way, and
 * single stages of it. The benchmarks share one plan that plan() builds on first use, and each
 * fetches it before its timed loop, so building it is not measured. Encoding goes from a snapshot
 * of the live project to keyed values and then to bytes; a stage benchmark prepares its input once
 * and repeats its own step. Decoding starts from bytes archived ahead of the loop.
 */
#include "BenchPlans.h"
#include "BinaryPlistReader.h"
#include "DocumentArchive.h"
#include "KeyedArchiver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The linked outline (10,110 items, 15,000 links) with 20 calendars and 200
// resources: 150 people on those calendars, each on a few tasks, and 50
// materials.
struct StoredPlan : LinkedOutline {
    StoredPlan()
    {
        // Starts with the project's own calendar, so the 19 made below bring the list to 20. The
        // project must already have a calendar UID, as it is dereferenced unchecked.
        std::vector<qint64> calendars{*project->calendarStore().calendarUID()};
        for (int i = 1; i < 20; ++i) {
            // Odd numbers get the night defaults and even ones the 24-hour defaults: 10 and 9
            // calendars.
            std::unique_ptr<CVCalendar> calendar =
                i % 2 ? CVCalendar::initWithDefaultsNight(&document) : CVCalendar::initWithDefaults24(&document);
            calendar->setTitle(QStringLiteral("Calendar %1").arg(i));
            // The pointer is moved into the project, so the ID is read from the calendar that
            // addCalendar returns.
            calendars.push_back(project->addCalendar(std::move(calendar), false)->uniqueID());
        }
        addStaffAndMaterials(*this, leaves, 1500, calendars);
    }
};

StoredPlan& plan()
{
    // Lives until the program ends and is shared, so a benchmark that changed it would alter the
    // figures of those run after it.
    static StoredPlan stored;
    return stored;
}

// From the live plan to the bytes of "Project.cbin".
void BM_EncodePlan(benchmark::State& state)
{
    StoredPlan& stored = plan();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray data = DocumentArchive::archivedData(
            ProjectSerializingFactory::initWithProject(*stored.project, &stored.document));
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["items"] = stored.project->taskCount();
    // Encoded once more outside the timing, because the loop's bytes are gone after each pass. If
    // they cannot be opened, the object count is left out.
    const QByteArray data =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*stored.project, &stored.document));
    if (const std::optional<BinaryPlistReader> plist = BinaryPlistReader::open(data, 1u << 30, nullptr))
        state.counters["plistObjects"] = static_cast<double>(plist->objectCount());
}
BENCHMARK(BM_EncodePlan)->Unit(benchmark::kMillisecond);

// From the bytes to the rebuilt plan of a document.
void BM_DecodePlan(benchmark::State& state)
{
    StoredPlan& stored = plan();
    const QByteArray data =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*stored.project, &stored.document));
    // Declared outside the loop so that it outlives every archive that is given its address.
    InMemoryDocument document;
    for (auto _ : state) {
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(data);
        if (!read.ok()) {
            state.SkipWithError(read.error.toStdString().c_str());
            break;
        }
        read.archive->setDocument(&document);
        Project* rebuilt = read.archive->deserializedProject(true);
        // A null project or a different task count ends the run with an error instead of reporting
        // a time for a partial load.
        if (!rebuilt || rebuilt->taskCount() != stored.project->taskCount()) {
            state.SkipWithError("the plan did not come back whole");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_DecodePlan)->Unit(benchmark::kMillisecond);

// The bytes to archive objects alone, without the model's rebuild.
void BM_DecodeArchiveObjects(benchmark::State& state)
{
    StoredPlan& stored = plan();
    const QByteArray data =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*stored.project, &stored.document));
    for (auto _ : state) {
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(data);
        benchmark::DoNotOptimize(read.archive);
    }
}
BENCHMARK(BM_DecodeArchiveObjects)->Unit(benchmark::kMillisecond);

// The parts of the encoding: the snapshot of the live plan, and its keyed
// values before they become bytes.
void BM_EncodeSnapshot(benchmark::State& state)
{
    StoredPlan& stored = plan();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectSerializingFactory::initWithProject(*stored.project, &stored.document));
}
BENCHMARK(BM_EncodeSnapshot)->Unit(benchmark::kMillisecond);

void BM_EncodeKeyedValues(benchmark::State& state)
{
    StoredPlan& stored = plan();
    // Taken once, so the loop times the keyed encoding alone.
    const ProjectSerializingFactory snapshot = ProjectSerializingFactory::initWithProject(*stored.project, &stored.document);
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot.encodeWithCoder());
}
BENCHMARK(BM_EncodeKeyedValues)->Unit(benchmark::kMillisecond);

void BM_EncodeBytes(benchmark::State& state)
{
    StoredPlan& stored = plan();
    const KeyedValue values =
        ProjectSerializingFactory::initWithProject(*stored.project, &stored.document).encodeWithCoder();
    for (auto _ : state)
        benchmark::DoNotOptimize(KeyedArchiver::archivedData(values));
}
BENCHMARK(BM_EncodeBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
