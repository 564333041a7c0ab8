// The outline table over the generated plan of 10,110 items and 15,000
// links: the item model's reset from the chart's rows, the same reset seen
// through the tree view (its groups expanded again), one cell edit
// committed with the plan re-dated and the shown rows repainted, and the
// link text of an item with 50 predecessors typed and committed.

#include "BenchPlans.h"

#include "GantaTableModel.h"
#include "OutlineEdits.h"
#include "OutlineViewHideableOutline.h"
#include "Relation.h"
#include "RowOrganaizer.h"
#include "TaskHelper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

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
// of 10,000 successors re-date, the rows tell the outline, and the shown
// view repaints the rows that changed. The requirement is under 16 ms.
void BM_OutlineDurationEdit(benchmark::State& state)
{
    OutlinePlan plan;
    OutlineViewHideableOutline view(&plan.model);
    view.showAllColumns();
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    const QModelIndex cell = plan.model.indexForTask(plan.leaves[50]->uniqueID(), GantaTableModel::DurationColumn);
    view.scrollTo(cell);
    QApplication::processEvents();
    bool longer = true;
    for (auto _ : state) {
        if (!plan.model.setData(cell, longer ? QStringLiteral("2d") : QStringLiteral("1d"))) {
            const std::string why = "the edit was refused: " + plan.model.lastEditError().toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        // The changed rows reach the view and are painted.
        QApplication::processEvents();
        longer = !longer;
    }
}
BENCHMARK(BM_OutlineDurationEdit)->Unit(benchmark::kMillisecond);

// The plan with 50 links into one late task, from the 50 tasks before its
// own predecessor chain starts.
struct ManyPredecessors : OutlinePlan {
    Task* target = nullptr;
    QString linkText;

    ManyPredecessors()
    {
        target = leaves[9000];
        for (std::size_t i = 8900; i < 8950; ++i)
            Relation::createDefaultFrom(leaves[i]->uniqueID(), target->uniqueID(), Relation::FS, 0.0, &document);
        linkText = TaskHelper::prerequisitesStringWithTask(*target);
    }
};

// Typing into the predecessor cell of that task, one key per step (a
// character, then Backspace): the requirement is under 16 ms a keystroke.
void BM_OutlineLinkTextKeystroke(benchmark::State& state)
{
    ManyPredecessors plan;
    OutlineViewHideableOutline view(&plan.model);
    view.showAllColumns();
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    const QModelIndex cell = plan.model.indexForTask(plan.target->uniqueID(), GantaTableModel::PrerequisiteColumn);
    view.scrollTo(cell);
    view.setCurrentIndex(cell);
    view.edit(cell);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(cell));
    if (!editor) {
        state.SkipWithError("the link cell did not open");
        return;
    }
    editor->end(false);
    bool add = true;
    for (auto _ : state) {
        const int key = add ? Qt::Key_Semicolon : Qt::Key_Backspace;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, add ? QStringLiteral(";") : QString());
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, add ? QStringLiteral(";") : QString());
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
        QApplication::processEvents();
        add = !add;
    }
    state.counters["predecessors"] = static_cast<double>(plan.linkText.count(QLatin1Char(';')) + 1);
}
BENCHMARK(BM_OutlineLinkTextKeystroke)->Unit(benchmark::kMillisecond);

// The same link text committed with one lag changed and back: one undo
// step that re-dates the task and what follows it.
void BM_OutlineLinkTextCommit(benchmark::State& state)
{
    ManyPredecessors plan;
    const QModelIndex cell = plan.model.indexForTask(plan.target->uniqueID(), GantaTableModel::PrerequisiteColumn);
    const QString changed = plan.linkText + QStringLiteral(" +1d");
    bool lag = true;
    for (auto _ : state) {
        if (!plan.model.setData(cell, lag ? changed : plan.linkText)) {
            const std::string why = "the edit was refused: " + plan.model.lastEditError().toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        lag = !lag;
    }
}
BENCHMARK(BM_OutlineLinkTextCommit)->Unit(benchmark::kMillisecond);

} // namespace
