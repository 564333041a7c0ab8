// Dragging one bar of the generated plan of 10,110 items and 15,000 links
// in the chart canvas with the offscreen platform: each step is a pointer
// move sent to the canvas (the gesture's edit through the model's setter,
// the re-dating of the item and of what its links carry it to, the rows and
// arrows that changed), then the repaint of the regions the canvas asked
// for, painted into an image of the viewport.

#include "BenchPlans.h"

#include "GantView.h"
#include "GantaTableModel.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "RowOrganaizer.h"
#include "RowsListenerFanOut.h"
#include "TimeAxis.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The generated plan dated and shown in a canvas of a window's size, with an
// image of its viewport to paint into.
struct CanvasPlan : LinkedOutline {
    GantView canvas{&document};
    QImage image;

    explicit CanvasPlan(quint64 mode)
    {
        project->reloadTasks();
        project->findEndDateFromTasks();
        canvas.resize(1600, 1000);
        canvas.setTimeMode(timeModeFromStored(mode));
        canvas.reload();
        image = QImage(canvas.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    // Scrolls the task's bar to near the viewport's top left corner.
    const PGRow& scrollTo(qint64 taskID)
    {
        const PGRow& row = *canvas.rows().row(canvas.rows().rowForTask(taskID));
        canvas.setScrollOffset(QPointF(row.bar.left() - 400.0, row.y - 400.0));
        return row;
    }
};

struct DraggedPlan : CanvasPlan {
    // With `withOutline` the outline's model follows the rows beside the
    // chart, both through one fan-out as in the window.
    RowsListenerFanOut listeners;
    std::unique_ptr<GantaTableModel> outline;
    ChartRowsListener* chartListener = nullptr;
    qint64 taskID = -1;
    QPointF press;

    DraggedPlan(std::size_t leaf, quint64 mode, bool withOutline = false)
        : CanvasPlan(mode)
    {
        if (withOutline) {
            outline = std::make_unique<GantaTableModel>(&document, &canvas.rows());
            chartListener = canvas.rows().listener();
            listeners.add(chartListener);
            listeners.add(outline.get());
            canvas.rows().setListener(&listeners);
        }
        taskID = leaves[leaf]->uniqueID();
        const PGRow& row = scrollTo(taskID);
        press = QPointF(row.bar.left() + 3.0, row.y + row.bar.center().y()) - canvas.scrollOffset();
        send(QEvent::MouseMove, press, Qt::NoButton);
        send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    }
    ~DraggedPlan()
    {
        send(QEvent::MouseButtonRelease, press, Qt::NoButton);
        if (outline)
            canvas.rows().setListener(chartListener);
    }

    void send(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    }

    // What the viewport would paint for the regions the canvas asked for.
    int repaint()
    {
        const QRegion region = canvas.pendingRepaint();
        canvas.resetPendingRepaint();
        const QPointF offset = canvas.scrollOffset();
        QPainter painter(&image);
        int rects = 0;
        for (const QRect& rect : region) {
            painter.save();
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            canvas.render(painter, QRectF(rect).translated(offset), false);
            painter.restore();
            ++rects;
        }
        return rects;
    }
};

// One drag step of a bar back and forth by a day's width or so; the
// arguments are the task's place among the plan's 10,000 tasks (those after
// it are re-dated through the links) and the time mode.
void BM_DragOneBar(benchmark::State& state)
{
    DraggedPlan plan(static_cast<std::size_t>(state.range(0)), static_cast<quint64>(state.range(1)));
    const double step = std::max(30.0, plan.canvas.axis().pixelsPerHour() * 8.0);
    const TaskProtocolMTG* task = plan.project->taskFromIDInt(plan.taskID);
    const double before = task->startDate().value_or(0.0);
    bool right = true;
    double rects = 0.0;
    // How many item and link changes a step announces.
    double changes = 0.0;
    std::vector<ObserverToken> tokens;
    for (const QString& name : {Notifications::ChangeTask, Notifications::ChangeRelation})
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, &changes,
                                                                         [&](const Notification&) { changes += 1.0; }));
    for (auto _ : state) {
        plan.send(QEvent::MouseMove, plan.press + QPointF(right ? step : 2.0 * step, 0.0), Qt::LeftButton);
        rects += plan.repaint();
        right = !right;
    }
    if (plan.project->taskFromIDInt(plan.taskID)->startDate().value_or(0.0) == before)
        state.SkipWithError("the bar did not move");
    state.counters["rects"] = rects / static_cast<double>(state.iterations());
    state.counters["changes"] = changes / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragOneBar)
    ->ArgsProduct({{9990, 9000, 5000, 0}, {0, 1}})
    ->ArgNames({"task", "timeMode"})
    ->Unit(benchmark::kMillisecond);

// The same steps with the outline's model attached beside the chart
// through the fan-out, as in the window; the model's ranges of changed rows
// are sent at each step (no view shows them).
void BM_DragOneBarWithOutline(benchmark::State& state)
{
    DraggedPlan plan(static_cast<std::size_t>(state.range(0)), 0, true);
    const double step = std::max(30.0, plan.canvas.axis().pixelsPerHour() * 8.0);
    const double before = plan.project->taskFromIDInt(plan.taskID)->startDate().value_or(0.0);
    bool right = true;
    double rects = 0.0;
    double ranges = 0.0;
    QObject::connect(plan.outline.get(), &GantaTableModel::dataChanged, [&] { ranges += 1.0; });
    for (auto _ : state) {
        plan.send(QEvent::MouseMove, plan.press + QPointF(right ? step : 2.0 * step, 0.0), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(plan.outline.get(), QEvent::MetaCall);
        rects += plan.repaint();
        right = !right;
    }
    if (plan.project->taskFromIDInt(plan.taskID)->startDate().value_or(0.0) == before)
        state.SkipWithError("the bar did not move");
    state.counters["rects"] = rects / static_cast<double>(state.iterations());
    state.counters["ranges"] = ranges / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragOneBarWithOutline)->Arg(0)->Arg(9000)->ArgName("task")->Unit(benchmark::kMillisecond);

// The chart's share of the same steps at the end of the edit: the rows and
// arrows the re-date changed brought up to date, then the repaint; the
// re-date itself (and what the chart hears while it runs) is not timed.
void BM_DragOneBarChartShare(benchmark::State& state)
{
    DraggedPlan plan(static_cast<std::size_t>(state.range(0)), 0);
    Task* task = plan.leaves[static_cast<std::size_t>(state.range(0))];
    const double start = task->startDate().value_or(0.0);
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        plan.canvas.rows().beginChangeBatch();
        plan.project->setBlockCalculatingCriticalPath(true);
        task->startDate(start + (right ? 1.0 : 2.0) * 24 * 3600.0);
        plan.project->setBlockCalculatingCriticalPath(false);
        plan.project->calculatingCriticalPath(false);
        state.ResumeTiming();
        plan.canvas.rows().endChangeBatch();
        plan.repaint();
        right = !right;
    }
}
BENCHMARK(BM_DragOneBarChartShare)->Arg(0)->ArgName("task")->Unit(benchmark::kMillisecond);

// The model's share of the same steps: the start dates the drag sets, given
// through the same setter with no chart listening.
void BM_RedateOnly(benchmark::State& state)
{
    LinkedOutline plan;
    plan.project->reloadTasks();
    plan.project->findEndDateFromTasks();
    Task* task = plan.leaves[static_cast<std::size_t>(state.range(0))];
    const double start = task->startDate().value_or(0.0);
    bool right = true;
    for (auto _ : state) {
        plan.project->setBlockCalculatingCriticalPath(true);
        task->startDate(start + (right ? 1.0 : 2.0) * 24 * 3600.0);
        plan.project->setBlockCalculatingCriticalPath(false);
        plan.project->calculatingCriticalPath(false);
        right = !right;
    }
}
BENCHMARK(BM_RedateOnly)->Arg(9990)->Arg(9000)->Arg(5000)->Arg(0)->ArgName("task")->Unit(benchmark::kMillisecond);

// The canvas's own zoom step and time-mode switch on the whole plan, as the
// View menu, the wheel and the header's menu run them: the axis made again,
// every bar placed at the new scale, the middle date kept, and the viewport
// painted.
struct ShownPlan : CanvasPlan {
    ShownPlan()
        : CanvasPlan(0)
    {
        scrollTo(leaves[5000]->uniqueID());
    }
    void paint()
    {
        QPainter painter(&image);
        canvas.render(painter, QRectF(canvas.scrollOffset(), QSizeF(canvas.viewport()->size())), false);
    }
};

void BM_CanvasZoomStep(benchmark::State& state)
{
    ShownPlan plan;
    bool in = false;
    for (auto _ : state) {
        // Out and back in by one wheel notch's share, inside Day mode.
        plan.canvas.zoomBy(in ? -6.0 : 6.0);
        plan.paint();
        in = !in;
    }
}
BENCHMARK(BM_CanvasZoomStep)->Unit(benchmark::kMillisecond);

void BM_CanvasTimeModeSwitch(benchmark::State& state)
{
    ShownPlan plan;
    quint64 mode = 0;
    for (auto _ : state) {
        mode = (mode + 1) % 4;
        plan.canvas.setTimeMode(timeModeFromStored(mode));
        plan.paint();
    }
}
BENCHMARK(BM_CanvasTimeModeSwitch)->Unit(benchmark::kMillisecond);

} // namespace
