#include "BenchPlans.h"
#include "RVCRegularGrid.h"
#include "RVCTimeLineGrid.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The project calendar with 5,000 own one-day exceptions, every other day
// from 2010 on, opened as the calendar editor's working copy; the grids are
// the sizes the calendars dialog gives them.
struct GridPlan : EmptyPlan {
    CVCalendar* copy = nullptr;
    double firstDay = 0;

    GridPlan()
    {
        CalendarStore& store = project->calendarStore();
        firstDay = DateHelper::dateFrom(2010, 1, 4);
        for (int i = 0; i < 5000; ++i) {
            const double day = DateHelper::addDays(firstDay, 2 * i);
            store.projectCalendar()->addException(day, day).setWorkingTimes({TimeIntervale::fromTimes(7, 0, 11, 0)});
        }
        store.makeWorkingCopies();
        copy = store.calendaFromID(store.projectCalendar()->uniqueID(), true);
    }
};

void send(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A drag as the user makes it, ten moves from press to release.
void drag(QWidget& widget, QPointF from, QPointF to)
{
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        send(widget, QEvent::MouseMove, from + (to - from) * step / 10.0, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void pressDelete(QWidget& widget)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&widget, &key);
}

void paint(QWidget& widget, QImage& image)
{
    QPainter painter(&image);
    widget.render(&painter);
}

QImage canvas(const QWidget& widget)
{
    return QImage(widget.size(), QImage::Format_ARGB32_Premultiplied);
}

// One paint of the week grid with the working week's blocks.
void BM_WeekGridPaint(benchmark::State& state)
{
    GridPlan plan;
    RVCRegularGrid grid;
    grid.resize(760, 560);
    grid.weekTimeLines().setCalendar(plan.copy);
    grid.weekTimeLines().loadWeekIntervals();
    QImage image = canvas(grid);
    for (auto _ : state)
        paint(grid, image);
}
BENCHMARK(BM_WeekGridPaint)->Unit(benchmark::kMillisecond);

// One paint of the day grid on a date with its own exception.
void BM_DayGridPaint(benchmark::State& state)
{
    GridPlan plan;
    RVCTimeLineGrid grid;
    grid.resize(260, 560);
    grid.dayTimeLines().setCalendar(plan.copy);
    grid.dayTimeLines().setCurrentDate(DateHelper::addDays(plan.firstDay, 5000));
    QImage image = canvas(grid);
    for (auto _ : state)
        paint(grid, image);
}
BENCHMARK(BM_DayGridPaint)->Unit(benchmark::kMillisecond);

// Two edits of a date among the 5,000 exceptions through the day grid,
// each with the paint that shows it: a block drawn with the mouse (merged
// and written back), then clicked and deleted by key.
void BM_DayGridTwoEdits(benchmark::State& state)
{
    GridPlan plan;
    RVCTimeLineGrid grid;
    grid.resize(260, 72 + 24 * 20 + 4);
    grid.dayTimeLines().setCalendar(plan.copy);
    grid.dayTimeLines().setCurrentDate(DateHelper::addDays(plan.firstDay, 5000));
    QImage image = canvas(grid);
    const double x = 140;
    std::size_t drawn = 0;
    for (auto _ : state) {
        drag(grid, QPointF(x, 72 + 20 * 18), QPointF(x, 72 + 20 * 20));
        paint(grid, image);
        drawn = grid.dayTimeLines().intervals()->size();
        drag(grid, QPointF(x, 72 + 20 * 19), QPointF(x, 72 + 20 * 19));
        pressDelete(grid);
        paint(grid, image);
    }
    // The date's 07:00-11:00 got the drawn block and lost it again.
    if (drawn != 2 || grid.dayTimeLines().intervals()->size() != 1)
        state.SkipWithError("the edits did not happen");
}
BENCHMARK(BM_DayGridTwoEdits)->Unit(benchmark::kMillisecond);

// The same two edits on the week grid, the drawn block over three days.
void BM_WeekGridTwoEdits(benchmark::State& state)
{
    GridPlan plan;
    RVCRegularGrid grid;
    grid.resize(755, 67 + 24 * 20 + 4);
    grid.weekTimeLines().setCalendar(plan.copy);
    grid.weekTimeLines().loadWeekIntervals();
    QImage image = canvas(grid);
    int drawn = 0;
    for (auto _ : state) {
        drag(grid, QPointF(105, 67 + 20 * 18), QPointF(305, 67 + 20 * 20));
        paint(grid, image);
        drawn = grid.weekTimeLines().countWorkingInterval();
        drag(grid, QPointF(200, 67 + 20 * 19), QPointF(200, 67 + 20 * 19));
        pressDelete(grid);
        paint(grid, image);
    }
    if (drawn != 3 || grid.weekTimeLines().countWorkingInterval() != 2)
        state.SkipWithError("the edits did not happen");
}
BENCHMARK(BM_WeekGridTwoEdits)->Unit(benchmark::kMillisecond);

} // namespace
