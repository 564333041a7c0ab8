#include "BenchPlans.h"
#include "HTMLCreator.h"
#include "ReportOutput.h"
#include "ReportsViewController.h"
#include "ReportsWebView.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

// The 10,000-leaf plan with twenty people, each working on 500 leaves, so
// the resource report has as many item rows as the task reports.
ChainPlan& staffedPlan()
{
    static ChainPlan* plan = [] {
        auto* made = new ChainPlan(10000);
        Project* project = made->project;
        for (int p = 0; p < 20; ++p) {
            const qint64 id = project->resourceCurID();
            project->setResourceCurID(id + 1);
            auto person = std::make_unique<Staff>(&made->document, id, QStringLiteral("Person %1").arg(p));
            person->setCostPerHour(40.0);
            Staff* stored = person.get();
            project->addResourcesObject(std::move(person));
            project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &made->document));
            for (std::size_t leaf = static_cast<std::size_t>(p); leaf < made->leaves.size(); leaf += 20)
                made->leaves[leaf]->addResourceWithID(id);
            stored->reloadDatas();
        }
        return made;
    }();
    return *plan;
}

constexpr HTMLCreator::Report kinds[] = {HTMLCreator::Report::TaskShort, HTMLCreator::Report::TaskFull,
                                         HTMLCreator::Report::Resources};

// A whole report's text, as printing and saving take it.
void BM_ReportHTML(benchmark::State& state)
{
    ChainPlan& plan = staffedPlan();
    if (!placedWhole(state, *plan.project))
        return;
    const HTMLCreator::Report kind = kinds[state.range(0)];
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = HTMLCreator::report(kind, plan.document).text();
        size = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(BM_ReportHTML)->DenseRange(0, 2)->ArgName("report")->Unit(benchmark::kMillisecond);

// One 500-row part put into the window's browser, laid out and painted.
void BM_ReportPartShown(benchmark::State& state)
{
    ChainPlan& plan = staffedPlan();
    ReportsViewController view;
    view.setDocument(&plan.document);
    view.resize(1440, 900);
    view.show();
    view.showReport(kinds[state.range(0)]);
    int part = 0;
    for (auto _ : state) {
        part = (part + 1) % view.report().partCount(ReportsViewController::RowsPerPart);
        view.showPart(part);
        view.reportsWebView()->document()->documentLayout()->documentSize();
        view.reportsWebView()->viewport()->repaint();
    }
    state.counters["parts"] = view.report().partCount(ReportsViewController::RowsPerPart);
}
BENCHMARK(BM_ReportPartShown)->DenseRange(0, 2)->ArgName("report")->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The whole short report printed into a PDF: the work behind the progress
// dialog of Print and of a PDF file.
void BM_ReportWholePDF(benchmark::State& state)
{
    ChainPlan& plan = staffedPlan();
    const HTMLReport report = HTMLCreator::report(HTMLCreator::Report::TaskShort, plan.document);
    int steps = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ReportOutput::reportPageLayout());
        ReportOutput::paint(report, writer, [&steps](int, int total) {
            steps = total;
            return true;
        });
    }
    state.counters["pieces"] = steps;
}
BENCHMARK(BM_ReportWholePDF)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
