// The outline table over the generated plan of 10,110 items and 15,000
// links: the item model's reset from the chart's rows, the same reset seen
// through the tree view (its groups expanded again), and one cell edit
// committed with the plan re-dated.

#include "BenchPlans.h"

#include "GantaTableModel.h"
#include "OutlineViewHideableOutline.h"
#include "RowOrganaizer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

struct OutlinePlan : LinkedOutline {
    RowOrganaizer rows{&document, nullptr};
    GantaTableModel model{&document, &rows};

    OutlinePlan()
    {
        rows.setListener(&model);
        rows.reBuildAllRows();
        rows.addNotifications();
    }
};

// The model's new tree from the 10,110 rows: the requirement is under 50 ms.
void BM_OutlineModelReset(benchmark::State& state)
{
    OutlinePlan plan;
    for (auto _ : state)
        plan.model.resetFromRows();
    state.counters["rows"] = plan.model.rowCount() > 0 ? static_cast<double>(plan.rows.rows().size()) : 0.0;
}
BENCHMARK(BM_OutlineModelReset)->Unit(benchmark::kMillisecond);

// The same reset with a shown tree view, which lays out its rows and
// expands the 110 groups that are open in the chart.
void BM_OutlineViewReset(benchmark::State& state)
{
    OutlinePlan plan;
    OutlineViewHideableOutline view(&plan.model);
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        plan.model.resetFromRows();
        view.viewport()->repaint();
    }
    if (!view.isExpanded(plan.model.index(9, 0)))
        state.SkipWithError("the groups were not expanded again");
}
BENCHMARK(BM_OutlineViewReset)->Unit(benchmark::kMillisecond);

// A duration typed into a task of the first part: the task and its chain
// of successors re-date, and the rows tell the outline.
void BM_OutlineDurationEdit(benchmark::State& state)
{
    OutlinePlan plan;
    const QModelIndex cell = plan.model.indexForTask(plan.leaves[50]->uniqueID(), GantaTableModel::DurationColumn);
    bool longer = true;
    for (auto _ : state) {
        if (!plan.model.setData(cell, longer ? QStringLiteral("2d") : QStringLiteral("1d"))) {
            const std::string why = "the edit was refused: " + plan.model.lastEditError().toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        longer = !longer;
    }
}
BENCHMARK(BM_OutlineDurationEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
