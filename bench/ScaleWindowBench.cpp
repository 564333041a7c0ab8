// The whole document window on the shared chain plan at 10,000 and 100,000
// leaves, as the user waits for it: the outline, the chart and the resource
// band shown, the title and the Undo command refreshed. Each step is timed
// until the window is idle again (the events it posted handled, the
// repaints it asked for painted), on the offscreen platform.

#include "BenchPackages.h"
#include "BenchPlans.h"

#include "CVCalendar.h"
#include "CVDocument.h"
#include "DocumentController.h"
#include "GantView.h"
#include "GanttSplitViewController.h"
#include "MainWindowController.h"
#include "OutlineViewHideableOutline.h"
#include "ResourceScrollView.h"
#include "RowOrganaizer.h"
#include "Staff.h"
#include "TimeAxis.h"
#include "UndoRedoManager.h"
#include "UserDefaults.h"
#include "CommandActions.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "TouchBarColorViewItem.h"
#include "TouchBarItemComplition.h"
#include "TouchBarItemTaskColor.h"
#include "TouchBarManager.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int PeopleCount = 20;
// A person's effort line is filled again from all of the person's items
// each time one of them is re-dated: with every leaf assigned, a drag step
// at 10,000 leaves spends nearly all its time there (the model's share).
// One leaf in fifty keeps the band filled and the window's own share seen.
constexpr std::size_t AssignedEvery = 50;

// The chain plan with twenty people, one leaf in fifty worked on by one of
// them and all of them shown in the band, written as a document package.
struct StoredChainPlan : ChainPlan {
    QTemporaryDir folder;
    QString path;

    explicit StoredChainPlan(int leafCount)
        : ChainPlan(leafCount)
    {
        {
            const std::vector<qint64> people = addPeopleWithCalendars(*this, PeopleCount);
            Project::ChangeScope scope(project);
            for (std::size_t i = 0; i < leaves.size(); i += AssignedEvery) {
                const qint64 id = people[i / AssignedEvery % people.size()];
                leaves[i]->addResourceWithID(id);
                leaves[i]->setAssigment(100.0, id);
            }
            project->setShowingResources(people);
            for (ResourcesProtocolGSME* resource : project->projectResources())
                resource->reloadDatas();
        }
        enableCriticalPath();
        project->calculatingCriticalPath(false);
        path = folder.filePath(QStringLiteral("Chain.cvpx"));
        writePlanPackage(document, path);
    }
};

StoredChainPlan& stored(int leafCount)
{
    static std::map<int, std::unique_ptr<StoredChainPlan>> plans;
    std::unique_ptr<StoredChainPlan>& plan = plans[leafCount];
    if (!plan)
        plan = std::make_unique<StoredChainPlan>(leafCount);
    return *plan;
}

// The user's defaults and settings in a folder of the benchmark's own, so
// that the windows' frames and the recent documents stay out of the user's.
void useOwnSettings()
{
    static QTemporaryDir folder;
    static bool done = false;
    if (done)
        return;
    done = true;
    UserDefaults::useFileForStandard(folder.filePath(QStringLiteral("defaults.ini")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
}

// Counts the paints of a widget, to tell that a step was painted.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What the window posted handled and what it asked to repaint painted:
// deferred refreshes post further events, so a few rounds are run.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The stored plan open in its window, shown and idle.
struct OpenWindow {
    DocumentController controller;
    MainWindowController* window = nullptr;
    PaintCounter chartPaints;
    PaintCounter outlinePaints;
    PaintCounter bandPaints;

    explicit OpenWindow(int leafCount)
    {
        useOwnSettings();
        window = controller.openDocument(stored(leafCount).path);
        if (!window)
            return;
        window->resize(1600, 1000);
        settle();
        chart()->viewport()->installEventFilter(&chartPaints);
        window->ganttSplitView()->outline()->viewport()->installEventFilter(&outlinePaints);
        window->ganttSplitView()->resourceBand()->viewport()->installEventFilter(&bandPaints);
    }
    ~OpenWindow()
    {
        // Closed without a save or a preview written into the stored package.
        delete window;
        settle();
    }

    GantView* chart() const { return window->ganttSplitView()->chart(); }
    CVDocument* document() const { return window->document(); }

    void send(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = chart()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // Scrolls the leaf's bar near the chart's top left and returns a point
    // on its bar, in the viewport, where a press moves the whole bar.
    QPointF barPoint(qint64 taskID)
    {
        GantView* canvas = chart();
        const PGRow& row = *canvas->rows().row(canvas->rows().rowForTask(taskID));
        canvas->setScrollOffset(QPointF(row.bar.left() - 400.0, row.y - 400.0));
        settle();
        return QPointF(row.bar.left() + 3.0, row.y + row.bar.center().y()) - canvas->scrollOffset();
    }

    double startOf(qint64 taskID) const
    {
        const TaskProtocolMTG* item = document()->project()->taskFromIDInt(taskID);
        return item ? item->startDate().value_or(0.0) : 0.0;
    }
};

qint64 leafID(int leafCount, std::size_t leaf)
{
    return stored(leafCount).leaves[leaf]->uniqueID();
}

// The timed part of a drag step, apart so that a profiler can be told to
// count only inside it.
[[gnu::noinline]] void dragStep(OpenWindow& open, const QPointF& to)
{
    open.send(QEvent::MouseMove, to, Qt::LeftButton);
    settle();
}

// The drag's first step, apart from the later ones for the same reason;
// returns its wall time in milliseconds.
[[gnu::noinline]] double firstDragStep(OpenWindow& open, const QPointF& to)
{
    QElapsedTimer timer;
    timer.start();
    open.send(QEvent::MouseMove, to, Qt::LeftButton);
    settle();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// One step of a bar drag: the pointer moved by a day's width or so, the
// gesture's edit and re-date, and the window idle again with the step
// painted: the chart, the outline beside it and the resource band. The
// arguments are the plan's size and the leaf's place in it (the first leaf
// carries every chain after it). The drag's first step, which also takes the
// undo step's state, is run before the timed ones and given apart
// (first_step_ms); the counters give the paints of each view per step.
void BM_WindowDragStep(benchmark::State& state)
{
    const int leafCount = static_cast<int>(state.range(0));
    const std::size_t leaf = static_cast<std::size_t>(state.range(1));
    OpenWindow open(leafCount);
    if (!open.window) {
        state.SkipWithError("the plan did not open");
        return;
    }
    if (!placedWhole(state, *open.document()->project()))
        return;
    if (!open.window->isVisible() || !open.window->ganttSplitView()->outline()->isVisible()
        || !open.window->ganttSplitView()->resourceBand()->isVisible()) {
        state.SkipWithError("the chart, outline and band are not all shown");
        return;
    }
    const qint64 taskID = leafID(leafCount, leaf);
    const QPointF press = open.barPoint(taskID);
    const double before = open.startOf(taskID);
    open.send(QEvent::MouseMove, press, Qt::NoButton);
    open.send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    settle();
    const double step = std::max(30.0, open.chart()->axis().pixelsPerHour() * 8.0);
    state.counters["first_step_ms"] = firstDragStep(open, press + QPointF(3.0 * step, 0.0));
    const int chartBefore = open.chartPaints.paints;
    const int outlineBefore = open.outlinePaints.paints;
    const int bandBefore = open.bandPaints.paints;
    bool right = true;
    for (auto _ : state) {
        dragStep(open, press + QPointF(right ? step : 2.0 * step, 0.0));
        right = !right;
    }
    const bool moved = open.startOf(taskID) != before;
    const auto perStep = [&state](int paints) {
        return static_cast<double>(paints) / static_cast<double>(state.iterations());
    };
    state.counters["paints"] = perStep(open.chartPaints.paints - chartBefore);
    state.counters["outline_paints"] = perStep(open.outlinePaints.paints - outlineBefore);
    state.counters["band_paints"] = perStep(open.bandPaints.paints - bandBefore);
    open.send(QEvent::MouseButtonRelease, press, Qt::NoButton);
    settle();
    if (!moved)
        state.SkipWithError("the bar did not move");
}
BENCHMARK(BM_WindowDragStep)
    ->Args({10000, 5000})
    ->Args({10000, 0})
    ->Args({100000, 50000})
    ->ArgNames({"leaves", "leaf"})
    ->Unit(benchmark::kMillisecond);

// The timed part of an undo or a redo, apart for a profiler.
[[gnu::noinline]] void historyStep(QAction* action)
{
    action->trigger();
    settle();
}

// Undo, or redo, of one bar moved by a drag, until the window is idle and
// repainted; the other direction runs between the timed ones, untimed.
void undoRedo(benchmark::State& state, bool timeUndo)
{
    const int leafCount = static_cast<int>(state.range(0));
    OpenWindow open(leafCount);
    if (!open.window) {
        state.SkipWithError("the plan did not open");
        return;
    }
    if (!placedWhole(state, *open.document()->project()))
        return;
    const qint64 taskID = leafID(leafCount, static_cast<std::size_t>(leafCount / 2));
    const QPointF press = open.barPoint(taskID);
    const double before = open.startOf(taskID);
    const double step = std::max(30.0, open.chart()->axis().pixelsPerHour() * 24.0);
    open.send(QEvent::MouseMove, press, Qt::NoButton);
    open.send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    open.send(QEvent::MouseMove, press + QPointF(step, 0.0), Qt::LeftButton);
    open.send(QEvent::MouseButtonRelease, press + QPointF(step, 0.0), Qt::NoButton);
    settle();
    const double moved = open.startOf(taskID);
    if (moved == before || !open.window->undoAction()->isEnabled()) {
        state.SkipWithError("the bar did not move as an undo step");
        return;
    }
    // One undo and redo first, so that even a single timed step (under a
    // profiler) follows a restore, as every later one does.
    open.window->undoAction()->trigger();
    settle();
    open.window->redoAction()->trigger();
    settle();
    const int paintsBefore = open.chartPaints.paints;
    bool wrong = false;
    for (auto _ : state) {
        if (!timeUndo) {
            state.PauseTiming();
            open.window->undoAction()->trigger();
            settle();
            state.ResumeTiming();
        }
        historyStep(timeUndo ? open.window->undoAction() : open.window->redoAction());
        if (timeUndo) {
            state.PauseTiming();
            wrong = wrong || open.startOf(taskID) != before;
            open.window->redoAction()->trigger();
            settle();
            state.ResumeTiming();
        }
        wrong = wrong || open.startOf(taskID) != moved;
    }
    state.counters["paints"] = static_cast<double>(open.chartPaints.paints - paintsBefore)
        / static_cast<double>(state.iterations());
    if (wrong)
        state.SkipWithError("undo or redo did not bring the bar's date back");
}

void BM_WindowUndoBarMove(benchmark::State& state)
{
    undoRedo(state, true);
}
BENCHMARK(BM_WindowUndoBarMove)->Arg(10000)->Arg(100000)->ArgName("leaves")->Unit(benchmark::kMillisecond);

void BM_WindowRedoBarMove(benchmark::State& state)
{
    undoRedo(state, false);
}
BENCHMARK(BM_WindowRedoBarMove)->Arg(10000)->Arg(100000)->ArgName("leaves")->Unit(benchmark::kMillisecond);

// A saved plan opened from its package into a window of its own, until the
// window is shown, painted and idle.
void BM_WindowOpen(benchmark::State& state)
{
    const int leafCount = static_cast<int>(state.range(0));
    useOwnSettings();
    const QString path = stored(leafCount).path;
    if (!placedWhole(state, *stored(leafCount).project))
        return;
    DocumentController controller;
    for (auto _ : state) {
        MainWindowController* window = controller.openDocument(path);
        if (!window) {
            state.SkipWithError("the plan did not open");
            break;
        }
        settle();
        state.PauseTiming();
        if (window->document()->project()->taskCount() != stored(leafCount).project->taskCount())
            state.SkipWithError("the plan did not come back whole");
        delete window;
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowOpen)->Arg(10000)->Arg(100000)->ArgName("leaves")->Unit(benchmark::kMillisecond);

// The quick actions shown with `ids` selected, the history large enough to
// keep every step the benchmark makes.
TouchBarManager* showQuickActions(OpenWindow& open, const QVariantList& ids)
{
    open.document()->undoRedoManager()->setLimits(UndoLimits{100000, qint64(1) << 40});
    open.window->commandActions()->action(Command::ShowQuickActions)->trigger();
    NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, ids, open.document());
    settle();
    return open.window->touchBarManager();
}

// A drag of the quick actions' completion slider over 50 values on one leaf:
// each value's edit, announcements and repaints until the window is idle.
// The whole drag must be one undo step; the counters give the time of the
// average and of the slowest value, and of the press that takes the
// drag's snapshot.
void BM_QuickActionsSliderDrag(benchmark::State& state)
{
    const int leafCount = static_cast<int>(state.range(0));
    OpenWindow open(leafCount);
    if (!open.window) {
        state.SkipWithError("the plan did not open");
        return;
    }
    TouchBarManager* manager = showQuickActions(open, {leafID(leafCount, leafCount / 2)});
    QSlider* slider = manager->touchBarItemComplition()->tbslider();
    const UndoRedoManager* history = open.document()->undoRedoManager();
    double total = 0.0;
    double worst = 0.0;
    double press = 0.0;
    int values = 0;
    bool up = true;
    for (auto _ : state) {
        const std::size_t steps = history->undoArr().size();
        QElapsedTimer pressTimer;
        pressTimer.start();
        slider->setSliderDown(true);
        settle();
        press = std::max(press, static_cast<double>(pressTimer.nsecsElapsed()) / 1e6);
        for (int i = 1; i <= 50; ++i) {
            QElapsedTimer timer;
            timer.start();
            slider->setValue(up ? i * 2 : 100 - i * 2);
            settle();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            total += ms;
            worst = std::max(worst, ms);
            ++values;
        }
        slider->setSliderDown(false);
        settle();
        up = !up;
        if (history->undoArr().size() != steps + 1) {
            state.SkipWithError("the drag was not one undo step");
            break;
        }
    }
    state.counters["value_ms"] = values ? total / values : 0.0;
    state.counters["worst_value_ms"] = worst;
    state.counters["worst_press_ms"] = press;
}
BENCHMARK(BM_QuickActionsSliderDrag)->Arg(10000)->ArgName("leaves")->Unit(benchmark::kMillisecond);

// A bar colour chosen in the quick actions for 5,000 selected leaves, until
// the window is idle again: one undo step for all of them.
void BM_QuickActionsRecolour(benchmark::State& state)
{
    const int leafCount = static_cast<int>(state.range(0));
    OpenWindow open(leafCount);
    if (!open.window) {
        state.SkipWithError("the plan did not open");
        return;
    }
    QVariantList ids;
    for (std::size_t leaf = 0; leaf < 5000; ++leaf)
        ids.append(leafID(leafCount, leaf));
    TouchBarItemTaskColor* colors = showQuickActions(open, ids)->touchBarItemTaskColor();
    const UndoRedoManager* history = open.document()->undoRedoManager();
    std::size_t swatch = 1;
    double edit = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const std::size_t steps = history->undoArr().size();
        QElapsedTimer timer;
        timer.start();
        colors->items()[swatch]->click();
        edit += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        ++runs;
        settle();
        swatch = swatch == 1 ? 2 : 1;
        state.PauseTiming();
        if (history->undoArr().size() != steps + 1)
            state.SkipWithError("the recolour was not one undo step");
        state.ResumeTiming();
    }
    // The edit itself, before the window's deferred refreshes and paints.
    state.counters["edit_ms"] = runs ? edit / runs : 0.0;
}
BENCHMARK(BM_QuickActionsRecolour)->Arg(10000)->ArgName("leaves")->Unit(benchmark::kMillisecond);

} // namespace
