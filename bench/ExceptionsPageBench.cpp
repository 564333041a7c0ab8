#include "BenchCalendars.h"
#include "RVCDayTimeLinesCalendar.h"
#include "RVCDayTimeLinesTable.h"
#include "RVProjectCalendarExceptions.h"

#include <QImage>
#include <QPainter>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// The exceptions page on a calendar with 5,000 own and 5,000 inherited
// exceptions: the rows rebuilt and the table's visible rows painted again.
void BM_ExceptionsTableReload(benchmark::State& state)
{
    ExceptionPlan plan;
    RVProjectCalendarExceptions page;
    page.resize(900, 700);
    page.show();
    page.setCvCalendar(plan.person);
    QTableView* table = page.tableContainerView()->tableView();
    for (auto _ : state) {
        page.reloadExceptions();
        table->viewport()->repaint();
        benchmark::DoNotOptimize(table->model()->rowCount());
    }
    state.counters["rows"] = table->model()->rowCount();
}
BENCHMARK(BM_ExceptionsTableReload)->Unit(benchmark::kMillisecond);

// One paint of the month calendar in the middle of both calendars' exceptions,
// with an exception outlined.
void BM_MonthPaint(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCDayTimeLinesCalendar calendar;
    calendar.resize(280, 300);
    calendar.setCalendar(plan.person);
    const double shown = DateHelper::addDays(plan.firstDay, 5001);
    calendar.setCurrentDate(shown);
    calendar.setCurrentExeption(plan.person->exceptionInDay(shown));
    calendar.refresh();
    QImage image(calendar.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        calendar.render(&painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MonthPaint)->Unit(benchmark::kMillisecond);

} // namespace
