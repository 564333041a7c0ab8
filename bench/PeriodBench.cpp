// The load histogram of one resource assigned to 2,000 tasks.

#include "LPTimePeriodCollection.h"
#include "TimePoint.h"

#include <QDateTime>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using LoadEntry = LPTimePeriodCollection::LoadEntry;

constexpr int TaskCount = 2000;
constexpr double Day = 86400.0;

double firstMorning()
{
    return TimePoint::fromDateTime(QDateTime(QDate(2024, 1, 1), QTime(8, 0), QTimeZone::utc()));
}

// Tasks of 4 hours to 20 days starting at any hour from 08:00 to 16:00 on
// any of 250 days, at 12.5 to 100 percent: some 80 tasks load the person
// at any one time.
std::vector<LoadEntry> spreadOverAYear()
{
    std::mt19937 random(2000);
    const double origin = firstMorning();
    const double amounts[] = {12.5, 25, 33.3, 50, 75, 100};
    std::vector<LoadEntry> entries;
    entries.reserve(TaskCount);
    for (int i = 0; i < TaskCount; ++i) {
        const double start = origin + static_cast<double>(random() % 250) * Day + static_cast<double>(random() % 9) * 3600.0;
        const double end = start + 4 * 3600.0 + static_cast<double>(random() % (20 * 24)) * 3600.0;
        entries.push_back({start, end, i + 1, amounts[random() % 6]});
    }
    return entries;
}

// Every task overlaps every other: task i runs from hour i to hour 4,000 - i,
// so the middle stretches carry up to 2,000 ids.
std::vector<LoadEntry> allOverlapping()
{
    const double origin = firstMorning();
    std::vector<LoadEntry> entries;
    entries.reserve(TaskCount);
    for (int i = 0; i < TaskCount; ++i)
        entries.push_back({origin + i * 3600.0, origin + (2 * TaskCount - i) * 3600.0, i + 1, 0.25 * (1 + i % 4)});
    std::shuffle(entries.begin(), entries.end(), std::mt19937(7));
    return entries;
}

std::vector<LoadEntry> plan(int kind)
{
    return kind == 0 ? spreadOverAYear() : allOverlapping();
}

void report(benchmark::State& state, const LPTimePeriodCollection& histogram)
{
    std::size_t ids = 0;
    for (const LPTimePeriod& period : histogram.periods())
        ids += period.tasksIDs().size();
    state.counters["periods"] = static_cast<double>(histogram.count());
    state.counters["ids"] = static_cast<double>(ids);
    state.counters["maxUnitVal"] = histogram.maxUnitVal();
}

// The whole histogram in one sweep over the sorted start and end dates.
void BM_HistogramSweep(benchmark::State& state)
{
    const std::vector<LoadEntry> entries = plan(static_cast<int>(state.range(0)));
    LPTimePeriodCollection histogram;
    for (auto _ : state) {
        histogram = LPTimePeriodCollection::histogramFrom(entries);
        benchmark::DoNotOptimize(histogram);
    }
    for (qint64 i = 1; i < histogram.count(); ++i) {
        if (*histogram[i].startDate() < *histogram[i - 1].endDate()) {
            state.SkipWithError("periods overlap");
            break;
        }
    }
    if (histogram.maxUnitVal() <= 0)
        state.SkipWithError("no load");
    report(state, histogram);
}
BENCHMARK(BM_HistogramSweep)->Arg(0)->Arg(1)->ArgName("allOverlap")->Unit(benchmark::kMillisecond);

// The same histogram made by merging the tasks' periods one at a time,
// then sorted by start: quadratic, so only on the spread plan.
void BM_HistogramInfuse(benchmark::State& state)
{
    const std::vector<LoadEntry> entries = plan(static_cast<int>(state.range(0)));
    LPTimePeriodCollection histogram;
    for (auto _ : state) {
        histogram = LPTimePeriodCollection();
        for (const LoadEntry& entry : entries) {
            LPTimePeriod period(entry.start, entry.end);
            period.addTaskID(entry.itemID);
            period.setUnitsSum(entry.amount);
            histogram.infuseTimePeriod(std::move(period));
        }
        histogram.sortByStartAscending();
        benchmark::DoNotOptimize(histogram);
    }
    if (histogram.count() != LPTimePeriodCollection::histogramFrom(entries).count())
        state.SkipWithError("merging one at a time gave another histogram");
    report(state, histogram);
}
BENCHMARK(BM_HistogramInfuse)->Arg(0)->ArgName("allOverlap")->Unit(benchmark::kMillisecond);

} // namespace
