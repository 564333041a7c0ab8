/*
 * Times three date helpers over successive days in Berlin time, then one notification posted to
 * many observers. Each date benchmark configures the zone itself, so it can run alone or in any
 * order. The main at the end runs what the BENCHMARK lines registered.
 */
#include "DateHelper.h"
#include "NotificationCenter.h"
#include "TimePoint.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void configureBerlin()
{
    DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedStates), 1);
}

// Day starts and day arithmetic run for every day of every time line.
void BM_StartOfDay(benchmark::State& state)
{
    configureBerlin();
    double date = DateHelper::dateFrom(2024, 1, 1, 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateHelper::startOfDay(date));
        // A fixed 86,400 seconds gives a new day each pass: 10:00 in winter reads 11:00 in summer,
        // never near midnight.
        date += 86400.0;
    }
}
BENCHMARK(BM_StartOfDay);

void BM_AddDays(benchmark::State& state)
{
    configureBerlin();
    double date = DateHelper::dateFrom(2024, 1, 1, 10);
    for (auto _ : state) {
        // The result feeds the next call, so the walk crosses Berlin's clock changes.
        date = DateHelper::addDays(date, 1);
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(BM_AddDays);

void BM_Weekday(benchmark::State& state)
{
    configureBerlin();
    double date = DateHelper::dateFrom(2024, 1, 1, 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateHelper::weekday(date));
        date += 86400.0;
    }
}
BENCHMARK(BM_Weekday);

// One "ChangeTask" reaching every row of a 10,000-row chart, each row
// filtering by document first.
void BM_PostToManyObservers(benchmark::State& state)
{
    NotificationCenter center;
    std::vector<ObserverToken> tokens;
    long long hits = 0;
    for (int i = 0; i < state.range(0); ++i) {
        tokens.push_back(center.addObserver(QStringLiteral("ChangeTask"), nullptr, [&hits, i](const Notification& n) {
            // Posting 7 matches only observer 7, so hits grows by one per post.
            if (n.object().toLongLong() == i)
                ++hits;
        }));
    }
    for (auto _ : state)
        center.post(QStringLiteral("ChangeTask"), qint64(7));
    benchmark::DoNotOptimize(hits);
    // Counts observers reached, not posts: 10,000 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostToManyObservers)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
