#include "BenchPlans.h"
#include "MonthCalendarModel.h"
#include "RVCDayTimeLines.h"
#include "RVCWeekTimeLines.h"

#include <benchmark/benchmark.h>

namespace {

// The project calendar with 5,000 one-day exceptions on every other day
// from 2010 on, and a person's calendar following it with 5,000 of its own
// on the days between, both opened as the calendar editor's working copies.
struct ExceptionPlan : EmptyPlan {
    CVCalendar* base = nullptr;
    CVCalendar* person = nullptr;
    double firstDay = 0;

    ExceptionPlan()
    {
        CalendarStore& store = project->calendarStore();
        CVCalendar* standard = store.projectCalendar();
        firstDay = DateHelper::dateFrom(2010, 1, 4);
        auto follower = CVCalendar::initWithDocumentCalID(&document, standard->uniqueID(), false);
        follower->setExceptions({});
        CVCalendar* own = store.addCalendar(std::move(follower));
        for (int i = 0; i < 5000; ++i) {
            const double inherited = DateHelper::addDays(firstDay, 2 * i);
            const double mine = DateHelper::addDays(inherited, 1);
            standard->addException(inherited, inherited).setWorkingTimes({TimeIntervale::fromTimes(9, 0, 12, 0)});
            CVException& added = own->addException(mine, mine);
            added.setIsDayWorking(i % 3 != 0);
            added.setWorkingTimes({TimeIntervale::fromTimes(7, 0, 11, 0)});
        }
        store.makeWorkingCopies();
        base = store.calendaFromID(standard->uniqueID(), true);
        person = store.calendaFromID(own->uniqueID(), true);
    }
};

// A day grid of one point a minute.
QRectF dayFrame(int hour, int minutes)
{
    return QRectF(34, 72 + hour * 60, 300, minutes);
}

void BM_WeekLoadAndWrite(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCWeekTimeLines editor;
    editor.setGridSize(QSizeF(755, 551));
    editor.setCalendar(plan.person);
    for (auto _ : state) {
        editor.rebuildWeekColumns();
        editor.loadWeekIntervals();
        editor.commitWeekDays();
        benchmark::DoNotOptimize(editor.countWorkingInterval());
    }
}
BENCHMARK(BM_WeekLoadAndWrite)->Unit(benchmark::kMicrosecond);

// Drawing a block over three days, merged and written back.
void BM_WeekDrawBlock(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCWeekTimeLines editor;
    editor.setGridSize(QSizeF(755, 551));
    editor.setCalendar(plan.person);
    editor.rebuildWeekColumns();
    editor.loadWeekIntervals();
    for (auto _ : state) {
        editor.mouseDown(QPointF(105, 67 + 20 * 18));
        editor.mouseDragged(QPointF(305, 67 + 20 * 20));
        editor.mouseUp();
        benchmark::DoNotOptimize(editor.countWorkingInterval());
    }
}
BENCHMARK(BM_WeekDrawBlock)->Unit(benchmark::kMicrosecond);

// One edit of a date that already is the calendar's own exception.
void BM_DayEditOwnDate(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCDayTimeLines editor;
    editor.setGridSize(QSizeF(334, 72 + 1440 + 4));
    editor.setCalendar(plan.person);
    editor.setCurrentDate(DateHelper::addDays(plan.firstDay, 2 * 2500 + 1));
    bool early = false;
    for (auto _ : state) {
        editor.changedTimeInterval(0, early ? dayFrame(6, 120) : dayFrame(7, 120));
        early = !early;
        benchmark::DoNotOptimize(editor.workTimeSeconds());
    }
}
BENCHMARK(BM_DayEditOwnDate)->Unit(benchmark::kMicrosecond);

// The first edit of a date that an inherited exception covers: a new own
// exception, fitted between the calendar's own ones.
void BM_DayEditInheritedDate(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCDayTimeLines editor;
    editor.setGridSize(QSizeF(334, 72 + 1440 + 4));
    editor.setCalendar(plan.person);
    int day = 0;
    for (auto _ : state) {
        editor.setCurrentDate(DateHelper::addDays(plan.firstDay, 2 * (day++ % 5000)));
        editor.changedTimeInterval(0, dayFrame(8, 120));
        benchmark::DoNotOptimize(editor.workTimeSeconds());
    }
}
BENCHMARK(BM_DayEditInheritedDate)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// What a month paint asks: the looks of every day of a month in the
// middle of both calendars' exceptions.
void BM_MonthLooks(benchmark::State& state)
{
    ExceptionPlan plan;
    MonthCalendarModel month(DateHelper::addDays(plan.firstDay, 5000), 2);
    month.setSize(QSizeF(280, 261));
    month.setCalendar(plan.person);
    const QDate today(2030, 1, 1);
    for (auto _ : state) {
        int working = 0;
        for (const RVCalendarItem& item : month.dayItems())
            working += month.look(item, today).working;
        benchmark::DoNotOptimize(working);
    }
}
BENCHMARK(BM_MonthLooks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
