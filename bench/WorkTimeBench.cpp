/*
 * Times working-time arithmetic on generated plans: building the lines of days and effort from
 * many calendars, and moving dates along lines that exist already. One class plays document,
 * project and settings together and owns the people, items and calendars it hands out as raw
 * pointers. Each benchmark creates its plan first, which configures DateHelper before further
 * dates are computed and lets the plan outlive the CVTimeLines pointing to it. Lines made inside a
 * loop show the cost of a cold start; lines made before it show the cost of queries alone. Dates
 * and durations are doubles in seconds.
 */
#include "CVCalendar.h"
#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "CalendarStore.h"
#include "DateHelper.h"
#include "WorkTimeDocument.h"
#include "WorkTimeItem.h"
#include "WorkTimeProject.h"
#include "WorkTimeSettings.h"
#include "WorkTimeStaff.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A generated plan: the "Standard" project calendar, people with calendars
// of their own that follow it with shifted hours, and items staffed by sets
// of those people.
class Staff : public WorkTimeStaff {
public:
    qint64 id = 0;
    std::optional<qint64> calendar;
    // Stays at 100 for everyone the plan creates, as unit() does, so people differ by ID, the
    // title made from it, and calendar.
    double productivityPercent = 100;
    qint64 uniqueID() const override { return id; }
    QString title() const override { return QStringLiteral("Person %1").arg(id); }
    double unit() const override { return 100; }
    double productivity() const override { return productivityPercent; }
    std::optional<qint64> calendarID() const override { return calendar; }
    void setCalendarID(qint64 value) override { calendar = value; }
    std::optional<qint64> useCalendarID() const override { return calendar; }
};

class Item : public WorkTimeItem {
public:
    qint64 id = 0;
    // Person ID to assigned percentage, for example 1 at 100 and 2 at 50.
    std::map<qint64, double> assigned;
    // Worked out once by the plan and then only returned, so it has to be set again if the
    // assignments change.
    std::optional<QString> key;
    qint64 uniqueID() const override { return id; }
    std::optional<QString> effortLineID() const override { return key; }
    std::map<qint64, double> resources() const override { return assigned; }
};

class Plan : public WorkTimeDocument, public WorkTimeProject, public WorkTimeSettings {
public:
    CalendarStore store;
    std::optional<double> start;
    std::vector<std::unique_ptr<Staff>> staff;
    std::vector<std::unique_ptr<Item>> items;

    // The interface's const getters return mutable pointers, hence the cast; project and settings
    // are this same object.
    WorkTimeProject* project() const override { return const_cast<Plan*>(this); }
    WorkTimeSettings* projectSettings() const override { return const_cast<Plan*>(this); }
    const CVCalendar* calendar() const override { return nullptr; }
    CVCalendar* calendaFromID(qint64 id, bool copy) const override { return store.calendaFromID(id, copy); }
    std::vector<CVCalendar*> calendars() const override { return store.calendars(); }
    std::optional<qint64> calendarUID() const override { return store.calendarUID(); }
    qint64 calendarCurID() const override { return store.calendarCurID(); }
    void setCalendarCurID(qint64 value) override { store.setCalendarCurID(value); }
    QString newCaledarName() const override { return QStringLiteral("Calendar"); }
    std::optional<double> startDate() const override { return start; }
    WorkTimeStaff* staffFromID(qint64 id) const override
    {
        // IDs count from 1 in the order of the vector, so ID 1 is staff[0]. Zero, negative and too
        // large IDs give null.
        return (id >= 1 && id <= static_cast<qint64>(staff.size())) ? staff[id - 1].get() : nullptr;
    }
    std::vector<WorkTimeStaff*> projectStaff() const override
    {
        std::vector<WorkTimeStaff*> list;
        for (const auto& person : staff)
            list.push_back(person.get());
        return list;
    }
    std::vector<WorkTimeItem*> projectTasks() const override
    {
        std::vector<WorkTimeItem*> list;
        for (const auto& item : items)
            list.push_back(item.get());
        return list;
    }

    // `people` persons, each with an own calendar of shifted hours (`calendars`
    // distinct shapes), and `sets` items each staffed by a distinct pair.
    Plan(int people, int calendars, int sets)
    {
        DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
        start = DateHelper::dateFrom(2024, 1, 1, 8);
        // Set before any calendar is made, since the calendar factories receive this plan and can
        // reach the counter through it.
        store.setCalendarCurID(1);
        auto old = CVCalendar::initWithDefaults(nullptr);
        // The defaults serve only as a template: the store owns the copy made for this plan, and
        // the template goes when the constructor returns.
        CVCalendar* standard = store.addCalendar(CVCalendar::newCalendarFromOldCalendar(*old, this));
        store.setCalendarUID(standard->uniqueID());
        for (int i = 1; i <= people; ++i) {
            auto person = std::make_unique<Staff>();
            person->id = i;
            staff.push_back(std::move(person));
            // The person is already in the vector and `person` has been moved from, so the
            // calendar is made from staff.back().
            CVCalendar* own = store.addCalendar(CVCalendar::initWithResource(*staff.back(), this));
            // Shapes repeat through the people: with 8 calendars, persons 1 and 9 both get shape 0
            // and keep the hours they were created with. The max avoids a division by zero when no
            // calendars are asked for.
            const int shape = (i - 1) % std::max(calendars, 1);
            if (shape > 0) {
                // Shape 7 starts at 6 + 2 = 8 hours and 3 * 15 = 45 minutes, so it works 08:45 to
                // 17:00. As 5 and 4 share no factor, shapes 1 to 19 all have different hours.
                const int from = 6 + shape % 5;
                for (qint64 day = 2; day <= 6; ++day)
                    own->addWeekDay(day).setWorkingTimes({TimeIntervale::fromTimes(from, shape % 4 * 15, from + 9, 0)});
                own->refreshWeekIntervals();
            }
        }
        int made = 0;
        // Takes each pair once, with a below b, and stops at `sets` or when the pairs run out. 64
        // people allow 64 * 63 / 2 = 2016 pairs, enough for 2,000 sets.
        for (int a = 1; a <= people && made < sets; ++a) {
            for (int b = a + 1; b <= people && made < sets; ++b, ++made) {
                auto item = std::make_unique<Item>();
                item->id = made + 1;
                item->assigned = {{a, 100}, {b, 50}};
                // Comes after the assignments, because the key is made from the item.
                item->key = CVTimeLineDay::idEffortTimeLineWithTask(item.get(), this);
                items.push_back(std::move(item));
            }
        }
    }
};

// The general line of 20 calendars in use over ten years.
void BM_GeneralLineTwentyCalendarsTenYears(benchmark::State& state)
{
    // The 20 sets pair person 1 with 2 to 20, and then 2 with 3, so every person's calendar is in
    // use.
    Plan plan(20, 20, 20);
    for (auto _ : state) {
        // New in each pass, so nothing built earlier is reused; its destruction is timed too.
        CVTimeLines lines(&plan);
        lines.checkingBoundariesTimelineWithDate(DateHelper::dateFrom(2033, 12, 31, 12));
        benchmark::DoNotOptimize(lines.generaTimeLines().size());
        state.counters["days"] = static_cast<double>(lines.generaTimeLines().size());
        state.counters["MiB"] = static_cast<double>(lines.memoryBytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_GeneralLineTwentyCalendarsTenYears)->Unit(benchmark::kMillisecond)->Iterations(3);

// Effort lines of 2,000 distinct sets of people over one year.
void BM_EffortLinesTwoThousandSets(benchmark::State& state)
{
    Plan plan(64, 8, 2000);
    for (auto _ : state) {
        CVTimeLines lines(&plan);
        benchmark::DoNotOptimize(lines.effortLineCount());
        state.counters["lines"] = lines.effortLineCount();
        state.counters["MiB"] = static_cast<double>(lines.memoryBytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_EffortLinesTwoThousandSets)->Unit(benchmark::kMillisecond)->Iterations(3);

// Item arithmetic on a warm line: one lookup and binary searches.
void BM_WarmItemQueries(benchmark::State& state)
{
    Plan plan(8, 8, 20);
    CVTimeLines lines(&plan);
    // The fourth pair is persons 1 and 5. Person 5 has shape 4 and works 10:00 to 19:00.
    const Item* item = plan.items[3].get();
    // The fixed seed gives the same dates in every run, which keeps results comparable.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(0, 300 * 86400.0);
    const double base = DateHelper::dateFrom(2024, 1, 2, 9);
    std::vector<double> dates(1024);
    for (double& date : dates)
        date = base + offset(random);
    std::size_t i = 0;
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The mask wraps the index without a division and relies on the 1024 dates being a power
        // of two.
        const double date = dates[i++ & 1023];
        // The amount is 5 * 8 hours, or 144,000 seconds. Subtraction starts 20 days after the
        // drawn date, and the third case measures a span of ten days.
        if (which == 0)
            benchmark::DoNotOptimize(lines.addWorkTimeIntervalDuration(item, 5 * 28800.0, date, false, true));
        else if (which == 1)
            benchmark::DoNotOptimize(lines.minusWorkTimeIntervalDuration(item, 5 * 28800.0, date + 20 * 86400.0, true, false));
        else
            benchmark::DoNotOptimize(lines.seconds(item, date, date + 10 * 86400.0));
    }
}
BENCHMARK(BM_WarmItemQueries)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"add0_minus1_between2"})->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The calls a re-dating pass makes while it walks a chain of 10,000 items
// on the project calendar's line over some four years, as the scheduler
// makes them: each item's date placed onto working time (and its parent's,
// the same for all), its end from its start by effort both ways, its start
// checked back from its end, and a link's lag on to the next item, which
// starts a fraction of a day later. The window spans the whole chain.
void BM_ChainOfItemQueries(benchmark::State& state)
{
    Plan plan(0, 0, 0);
    CVTimeLines lines(&plan);
    const double first = *plan.start;
    // Extends the lines before the timing starts, so the loop measures queries and not growth.
    lines.checkingBoundariesTimelineWithDate(DateHelper::dateFrom(2028, 6, 1, 12));
    std::size_t calls = 0;
    for (auto _ : state) {
        // Every pass walks the chain again from the same date, so passes do equal work.
        double start = first;
        for (int i = 0; i < 10000; ++i) {
            benchmark::DoNotOptimize(lines.addWorkTimeIntervalDuration(nullptr, 0.0, first, true, true));
            // If no date results, the previous start is kept and the chain goes on.
            start = lines.addWorkTimeIntervalDuration(nullptr, 0.0, start, true, true).resultDate.value_or(start);
            const double end = lines.addWorkTimeIntervalEffort(nullptr, 28800.0, start, false, true).resultDate.value_or(start);
            benchmark::DoNotOptimize(lines.addWorkTimeIntervalEffort(nullptr, 28800.0, start, true, false));
            benchmark::DoNotOptimize(lines.minusWorkTimeIntervalDuration(nullptr, 28800.0, end, true, true));
            benchmark::DoNotOptimize(lines.addWorkTimeIntervalDuration(nullptr, 3600.0, end, true, false));
            benchmark::DoNotOptimize(lines.minusWorkTimeIntervalDuration(nullptr, 1800.0, start, false, true));
            benchmark::DoNotOptimize(lines.addWorkTimeIntervalDuration(nullptr, 0.0, end, false, false));
            // Every fourth item moves on by 3 hours and the others by half an hour, so four items
            // advance 4.5 working hours.
            start = lines.addWorkTimeIntervalDuration(nullptr, i % 4 == 0 ? 10800.0 : 1800.0, start, false, true)
                        .resultDate.value_or(start);
            // Must match the number of queries above: nine per item, or 90,000 per pass.
            calls += 9;
        }
    }
    // The inverted rate reports the time per call rather than calls per second.
    state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate
                                                                             | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChainOfItemQueries)->Unit(benchmark::kMillisecond);

// A date k years ahead of the window: grown in doubling steps.
void BM_ReachYearsAhead(benchmark::State& state)
{
    Plan plan(4, 4, 4);
    const double target = DateHelper::dateFrom(2024 + static_cast<int>(state.range(0)), 6, 1, 10);
    for (auto _ : state) {
        // Creating the lines is left out of the timing, but they must be new in each pass, or the
        // window would already reach the target after the first.
        state.PauseTiming();
        CVTimeLines lines(&plan);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lines.addWorkTimeIntervalDuration(plan.items[0].get(), 28800.0, target, false, true));
    }
}
BENCHMARK(BM_ReachYearsAhead)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
