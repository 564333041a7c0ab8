// The chart and outline's print view on the 10,000-task linked outline:
// the copy it is made on, its printed region and page count, one A4 page
// painted wherever it lies, and the whole chart as PDF.

#include "BenchMemory.h"
#include "BenchNetworkPlans.h"
#include "BenchTileExport.h"
#include "DocumentCopies.h"
#include "PrintInfo.h"
#include "PrintOrginizer.h"
#include "PrintView.h"
#include "RowOrganaizer.h"
#include "GantView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The outline with every task dated after the one it follows, so the chart
// runs over the plan's whole span.
ShownOutline& plan()
{
    static ShownOutline shown = [] {
        ShownOutline made(true);
        Project* project = made.document->project();
        for (Task* leaf : made.leaves)
            for (const qint64 id : leaf->relations())
                if (Relation* link = project->relation(id); link && link->to() == leaf->uniqueID())
                    link->checkDates();
        return made;
    }();
    return shown;
}

PrintView& viewOf(int type)
{
    static std::unique_ptr<PrintView> views[3];
    if (!views[type])
        views[type] = PrintView::create(*plan().document, type);
    return *views[type];
}

const PrintInfo& a4()
{
    static const PrintInfo info = PrintInfo::fromSettings(PrintSettings::initWithDefault());
    return info;
}

void BM_PrintCopyDocument(benchmark::State& state)
{
    const CVDocument& document = *plan().document;
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentCopies::copyDocument(document));
    state.counters["items"] = double(document.project()->tasks().size());
}
BENCHMARK(BM_PrintCopyDocument)->Unit(benchmark::kMillisecond);

// The copy, its chart and outline built and laid out: what a print or an
// export waits for before its first page.
void BM_PrintViewCreate(benchmark::State& state)
{
    const int type = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintView::create(*plan().document, type));
}
BENCHMARK(BM_PrintViewCreate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The printed region from the row records and the job's page count, as the
// print dialog asks at each change.
void BM_PrintFrameAndPageCount(benchmark::State& state)
{
    PrintView& view = viewOf(int(state.range(0)));
    qint64 pages = 0;
    for (auto _ : state) {
        pages = PrintOrginizer::pageCount(a4(), view.printFrame());
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
    state.counters["width"] = view.printFrame().width();
    state.counters["height"] = view.printFrame().height();
}
BENCHMARK(BM_PrintFrameAndPageCount)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One A4 page at scale 1 into an image: the first page, the one in the
// middle of the job, the last, and the one with the middle row's bar (type
// in the first argument, the place in the second: 0 first, 1 middle, 2
// last, 3 the middle row's bar).
void BM_PrintPage(benchmark::State& state)
{
    PrintView& view = viewOf(int(state.range(0)));
    const QRectF frame = view.printFrame();
    const qint64 pages = PrintOrginizer::pageCount(a4(), frame);
    qint64 page = state.range(1) == 0 ? 1 : state.range(1) == 1 ? (pages + 1) / 2 : pages;
    if (state.range(1) == 3) {
        // The page that holds the bar of the middle row: most pages of the
        // linked chain's chart are blank, this one is not.
        const RowOrganaizer& rows = view.chart().rows();
        const PGRow* middle = rows.row(rows.visibleRows()[rows.visibleRows().size() / 2]);
        const QPointF bar = middle->barOnCanvas().center() + QPointF(view.chartOffset(), 0.0);
        const qint64 across = PrintOrginizer::columnsFromRect(a4(), frame, 1.0);
        // The outline alone: the page of the middle row.
        const qint64 column =
            std::min(across - 1, qint64((bar.x() - frame.left()) / PrintOrginizer::printWidth(a4())));
        const qint64 row = qint64((bar.y() - frame.top()) / PrintOrginizer::printHeight(a4()));
        page = row * across + column + 1;
    }
    const QRectF rect = PrintOrginizer::rectForPage(a4(), frame, view.boundsSize(), page)->rect;
    QImage image(PrintOrginizer::printListSize(a4()).toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-rect.topLeft());
        painter.setClipRect(rect);
        view.drawRect(painter, rect);
    }
    state.counters["page"] = double(page);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PrintPage)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The whole chart as one PDF (pages over 14,400 points split): the time and
// the peak resident memory.
void BM_PrintChartPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Chart.pdf"));
    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    for (auto _ : state) {
        const PageImageWriter::Result written =
            PrintView::exportDocument(*plan().document, PrintView::ChartContent, 1, path, {});
        if (!written.ok)
            state.SkipWithError(written.error.toStdString().c_str());
    }
    state.counters["residentBeforeMB"] = before;
    state.counters["peakMB"] = statusMegabytes("VmHWM:");
    state.counters["fileMB"] = double(QFileInfo(path).size()) / 1048576.0;
    state.counters["width"] = viewOf(PrintView::ChartContent).printFrame().width();
    state.counters["height"] = viewOf(PrintView::ChartContent).printFrame().height();
}
BENCHMARK(BM_PrintChartPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// One full tile of the chart and outline's PNG export (8,192 pixels a side,
// at the middle of the printed region): painting, encoding and putting the
// file in place, as the export does for each of its tiles.
void BM_ExportChartOneTile(benchmark::State& state)
{
    const std::shared_ptr<PrintView> view(PrintView::create(*plan().document, PrintView::ChartAndOutlineContent));
    const PageImageWriter::Page whole = PrintView::printedPage(view);
    exportOneTile(state, whole, QPointF(whole.size.width() / 2, whole.size.height() / 2));
}
BENCHMARK(BM_ExportChartOneTile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
