#include "BenchNetworkPlans.h"
#include "NetworkDiagramPrintView.h"
#include "PrintOrginizer.h"
#include "PrintContentAccessoryController.h"
#include "PrintPagePainter.h"
#include "PrintPanel.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

ShownOutline& plan()
{
    static ShownOutline shown(true);
    return shown;
}

// The diagram's print job: the copy made and laid out, as File > Print
// does before the dialog shows.
void BM_DiagramPrintViewMade(benchmark::State& state)
{
    plan();
    for (auto _ : state) {
        const auto view = NetworkDiagramPrintView::create(*plan().document);
        benchmark::DoNotOptimize(view->printFrame());
    }
}
BENCHMARK(BM_DiagramPrintViewMade)->Unit(benchmark::kMillisecond);

// One A4 page of the diagram with its header and footer, at 72 dots per
// inch: the first (boxes and lines from the first column on) and one in
// the middle of the job. What the preview and the printer pay per page.
void BM_DiagramPrintPagePainted(benchmark::State& state)
{
    const auto view = NetworkDiagramPrintView::create(*plan().document);
    const PrintInfo info;
    const QRectF frame = view->printFrame();
    const qint64 count = PrintOrginizer::pageCount(info, frame);
    QImage image(QPageSize(QPageSize::A4).size(QPageSize::Point).toSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PrintPagePainter::paintPage(painter, 1.0, {info, *view, QString()}, frame, state.range(0) ? count / 2 + 1 : 1,
                                    count);
    }
    state.counters["pages"] = double(count);
}
BENCHMARK(BM_DiagramPrintPagePainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// File > Print on the diagram of a large plan (tens of thousands of pages):
// the dialog made and shown with its first preview, then one change of the
// scale painted. The copy and its layout are made outside the timing, as
// BM_DiagramPrintViewMade measures them.
void BM_DiagramPrintDialogOpenedAndChanged(benchmark::State& state)
{
    auto main = CVDocument::newDocument();
    for (auto _ : state) {
        state.PauseTiming();
        auto view = NetworkDiagramPrintView::create(*plan().document);
        state.ResumeTiming();
        PrintPanel panel(std::move(view), main.get(), QString());
        panel.resize(900, 640);
        panel.show();
        QCoreApplication::processEvents();
        state.counters["pages"] = double(panel.pageCount());
        panel.contentPage()->scaleTextField()->setValue(state.iterations() % 2 ? 0.8 : 0.9);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DiagramPrintDialogOpenedAndChanged)->Unit(benchmark::kMillisecond);

} // namespace

