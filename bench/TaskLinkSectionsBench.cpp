// The task inspector's link and assignment sections on a large plan: showing
// an item with many links and assignments, refreshing it after an edit, and
// building a candidate list into its combo box.

#include "BenchPackages.h"
#include "BenchPlans.h"

#include "CBComboBox.h"
#include "CVDocument.h"
#include "ExpandedView.h"
#include "TILinkTableModel.h"
#include "TableViewExtended.h"
#include "TaskInspectorController.h"
#include "TaskInspectorLinkSections.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// ChainPlan's 9,900 leaves in 99 groups (9,999 items) and 200 people, with
// links added up to 15,000: two items in the middle each get 50
// predecessors (leaves before them), 50 successors (leaves after them) and
// 20 people; the rest are links from a leaf to one 37 to 236 leaves on.
// Every link runs forward, so none closes a loop.
struct InspectedPlan : ChainPlan {
    std::vector<qint64> inspected;

    InspectedPlan()
        : ChainPlan(9900)
    {
        const std::vector<qint64> people = addPeopleWithCalendars(*this, 200);
        qint64 id = project->relationCurID();
        const auto link = [&](std::size_t from, std::size_t to) {
            project->addRelation(std::make_unique<Relation>(&document, id, leaves[from]->uniqueID(),
                                                            leaves[to]->uniqueID(), Relation::SS, 0.0));
            leaves[from]->relations().insert(id);
            leaves[to]->relations().insert(id);
            ++id;
        };
        for (const std::size_t middle : {std::size_t(4950), std::size_t(5250)}) {
            for (std::size_t k = 0; k < 50; ++k) {
                link(middle - 300 - 3 * k, middle);
                link(middle, middle + 300 + 3 * k);
            }
            for (std::size_t k = 0; k < 20; ++k)
                leaves[middle]->addResourceWithID(people[k * 7]);
            inspected.push_back(leaves[middle]->uniqueID());
        }
        for (std::size_t k = 0; id < 15000; ++k) {
            const std::size_t from = (k * 7919) % leaves.size();
            const std::size_t to = from + 37 + (k % 200);
            if (to < leaves.size())
                link(from, to);
        }
        project->setRelationCurID(id);
    }
};

// The three sections laid out in a 300-point pane, as the task inspector
// does, on screen.
struct Pane : QObject {
    QWidget widget;
    TaskInspectorLinkSections* sections;
    // Paint events the tables' rows got: the frames really painted them.
    int rowPaints = 0;

    explicit Pane(ProjectDocument* document)
        : sections(new TaskInspectorLinkSections(document, &widget))
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(sections->expandedViewPrerequisites());
        layout->addWidget(sections->expandedViewDependends());
        layout->addWidget(sections->expandedViewAssignts());
        layout->addStretch();
        widget.resize(300, 900);
        widget.show();
        for (QTableView* table : {static_cast<QTableView*>(sections->tableViewPrerequisites()),
                                  static_cast<QTableView*>(sections->tableViewDependends()),
                                  static_cast<QTableView*>(sections->tableViewAssignts())})
            table->viewport()->installEventFilter(this);
        QApplication::processEvents();
    }
    // The next frame: pending layouts, then the painting of what changed.
    void draw() { QApplication::sendPostedEvents(); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++rowPaints;
        return false;
    }
};

InspectedPlan& plan()
{
    static InspectedPlan shared;
    return shared;
}

void BM_ShowItemWithManyLinks(benchmark::State& state)
{
    Pane pane(&plan().document);
    std::size_t turn = 0;
    for (auto _ : state) {
        pane.sections->setTaskID(plan().inspected[turn++ % 2]);
        pane.draw();
    }
    state.counters["rows"] = static_cast<double>(pane.sections->tableViewPrerequisites()->model()->rowCount()
                                                 + pane.sections->tableViewDependends()->model()->rowCount()
                                                 + pane.sections->tableViewAssignts()->model()->rowCount());
    state.counters["paints"] = benchmark::Counter(pane.rowPaints, benchmark::Counter::kAvgIterations);
    state.counters["items"] = static_cast<double>(plan().project->items().size());
    state.counters["links"] = static_cast<double>(plan().project->relationCurID());
}
BENCHMARK(BM_ShowItemWithManyLinks)->Unit(benchmark::kMillisecond);

// The same item read again, as after an undo that left its links as they
// were: the rows are kept and nothing needs repainting.
void BM_RefreshShownItem(benchmark::State& state)
{
    Pane pane(&plan().document);
    pane.sections->setTaskID(plan().inspected[0]);
    pane.draw();
    for (auto _ : state) {
        pane.sections->reload();
        pane.draw();
    }
    state.counters["paints"] = benchmark::Counter(pane.rowPaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefreshShownItem)->Unit(benchmark::kMillisecond);

// A lag changed (stored without the model's re-dating) and the item read
// again: the one row that shows it is repainted.
void BM_RefreshAfterLagChange(benchmark::State& state)
{
    Pane pane(&plan().document);
    pane.sections->setTaskID(plan().inspected[0]);
    pane.draw();
    Relation* link = plan().project->relation(pane.sections->prerequisitesModel()->relationIDs().front());
    double lag = 0.0;
    for (auto _ : state) {
        lag = lag == 0.0 ? 3600.0 : 0.0;
        link->setConnectionTimeBuffer(lag);
        pane.sections->reload();
        pane.draw();
    }
    link->setConnectionTimeBuffer(0.0);
    state.counters["paints"] = benchmark::Counter(pane.rowPaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefreshAfterLagChange)->Unit(benchmark::kMillisecond);

// A candidate list built and put into its combo box.
void BM_CandidateListIntoComboBox(benchmark::State& state)
{
    Pane pane(&plan().document);
    pane.sections->setTaskID(plan().inspected[0]);
    CBComboBox* combo = state.range(0) == 0 ? pane.sections->comboBoxPrerequisites() : pane.sections->comboBoxDependends();
    for (auto _ : state)
        pane.sections->loadCandidates(combo);
    state.counters["offered"] = static_cast<double>(combo->count());
}
BENCHMARK(BM_CandidateListIntoComboBox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same plan saved and opened as a document, for the whole task inspector.
struct StoredInspectedPlan {
    QTemporaryDir folder;
    std::unique_ptr<CVDocument> document;
    std::vector<qint64> inspected = plan().inspected;

    StoredInspectedPlan()
    {
        const QString path = folder.filePath(QStringLiteral("Inspected.cvpx"));
        writePlanPackage(plan().document, path);
        QString error;
        document = CVDocument::open(path, &error);
        if (!document)
            qFatal("%s", qPrintable(error));
    }
};

// The whole task inspector in its 300-point pane showing one of the two
// items and then the other, as a selection change does, until the frame is
// drawn: its fields and its three sections together.
void BM_TaskInspectorShowItemWithManyLinks(benchmark::State& state)
{
    static StoredInspectedPlan stored;
    TaskInspectorController inspector(stored.document.get());
    inspector.resize(300, 900);
    inspector.show();
    QApplication::processEvents();
    std::size_t turn = 0;
    for (auto _ : state) {
        inspector.setTaskID(stored.inspected[turn++ % 2]);
        QApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_TaskInspectorShowItemWithManyLinks)->Unit(benchmark::kMillisecond);

} // namespace
