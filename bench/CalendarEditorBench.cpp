#include "BenchCalendars.h"
#include "ExceptionsTableModel.h"
#include "MonthCalendarModel.h"
#include "RVCDayTimeLines.h"
#include "RVCWeekTimeLines.h"

#include <benchmark/benchmark.h>

namespace {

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

// The exceptions table's rows: the 5,000 own exceptions and the 5,000
// inherited ones that contain none of them.
void BM_ExceptionsRows(benchmark::State& state)
{
    ExceptionPlan plan;
    ExceptionsTableModel model;
    model.setCalendar(plan.person);
    for (auto _ : state) {
        model.reloadExceptions();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ExceptionsRows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
