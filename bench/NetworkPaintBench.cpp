#include "BenchMemory.h"
#include "BenchNetworkPlans.h"
#include "BenchTileExport.h"
#include "NDFontTextMeasurer.h"
#include "NDTaskView.h"
#include "NetworkDiagramExport.h"
#include "NetworkDiagramOrganizer.h"
#include "NetworkDiagramPainter.h"
#include "NetworkDiagramPrintView.h"
#include "PageImageWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

ShownOutline& plan()
{
    static ShownOutline shown(true);
    return shown;
}

// The plan's diagram built once with the application font.
struct ShownDiagram {
    const NDFontTextMeasurer measurer;
    NetworkDiagramOrganizer organizer{measurer};

    ShownDiagram()
    {
        CVDocument* document = plan().document.get();
        organizer.setDocument(document);
        organizer.drawTasksAndConnectsWithSavedSelected(false);
    }
    ~ShownDiagram() { organizer.setDocument(nullptr); }
};

// Arrangement, measuring every box in the application font (nothing kept
// from a build before), frames and lines.
void BM_NetworkFirstBuildRealFonts(benchmark::State& state)
{
    plan();
    for (auto _ : state) {
        const ShownDiagram diagram;
        benchmark::DoNotOptimize(diagram.organizer.contentSize());
        state.counters["boxes"] = double(diagram.organizer.taskViews().size());
    }
}
BENCHMARK(BM_NetworkFirstBuildRealFonts)->Unit(benchmark::kMillisecond);

// The same with the titles' wrapped heights already measured.
void BM_NetworkRebuildRealFontsWarm(benchmark::State& state)
{
    ShownDiagram diagram;
    NetworkDiagramOrganizer& organizer = diagram.organizer;
    for (auto _ : state) {
        organizer.rebuildTaskViews(false);
        organizer.connectOrganizer().drawTaskConnections();
        organizer.connectOrganizer().drawGroupConnections();
        benchmark::DoNotOptimize(organizer.contentSize());
    }
}
BENCHMARK(BM_NetworkRebuildRealFontsWarm)->Unit(benchmark::kMillisecond);

// 10,000 distinct titles wrapped at a title's width, nothing kept before.
void BM_NetworkMeasureWrappedTitles(benchmark::State& state)
{
    std::vector<QString> titles;
    for (const Task* task : plan().leaves)
        titles.push_back(task->title());
    for (auto _ : state) {
        const NDFontTextMeasurer measurer;
        double total = 0;
        for (const QString& title : titles)
            total += measurer.sizeOfText(title, NDFieldFont::regular12, 170, true).height();
        benchmark::DoNotOptimize(total);
    }
    state.counters["titles"] = double(titles.size());
}
BENCHMARK(BM_NetworkMeasureWrappedTitles)->Unit(benchmark::kMillisecond);

// One 1600 x 1000 viewport in the middle of the diagram, into an image.
void BM_NetworkPaintViewport(benchmark::State& state)
{
    const ShownDiagram diagram;
    const NetworkDiagramOrganizer& organizer = diagram.organizer;
    const QSizeF content = organizer.contentSize().value_or(QSizeF(1600, 1000));
    // Around a box half way through the plan: the grid is sparse, and an
    // empty part of it would time nothing.
    const NDTaskView& middle = *organizer.taskViews()[organizer.taskViews().size() / 2];
    const QRectF viewport(middle.frame.topLeft() - QPointF(600, 400), QSizeF(1600, 1000));
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const NetworkDiagramPainter painter(organizer, {});
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter device(&image);
        device.translate(-viewport.topLeft());
        painter.paint(device, viewport);
    }
    state.counters["boxesShown"] = double(organizer.taskViewsInRect(viewport).size());
    state.counters["canvasWidth"] = content.width();
    state.counters["canvasHeight"] = content.height();
}
BENCHMARK(BM_NetworkPaintViewport)->Unit(benchmark::kMillisecond);

// The whole diagram exported as PNG (on a copy of the document, tiles of at
// most 8,192 pixels a side): the time and the peak resident memory.
void BM_NetworkExportPng(benchmark::State& state)
{
    CVDocument* document = plan().document.get();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Diagram.png"));
    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    int files = 0;
    for (auto _ : state) {
        const PageImageWriter::Result written =
            NetworkDiagramExport::exportDiagram(*document, 2, path, [](const QStringList&) { return true; });
        if (!written.ok)
            state.SkipWithError(written.error.toStdString().c_str());
        files = int(written.written.size());
    }
    state.counters["files"] = files;
    state.counters["residentBeforeMB"] = before;
    state.counters["peakMB"] = statusMegabytes("VmHWM:");
    state.counters["tempMB"] = statusMegabytes("VmHWM:") - before;
}
BENCHMARK(BM_NetworkExportPng)->Unit(benchmark::kMillisecond)->Iterations(1);

// One full tile of the diagram's PNG export (8,192 pixels a side, at the
// diagram's middle, where boxes and lines cross it): painting, encoding and
// putting the file in place, as the export does for each of its tiles.
void BM_NetworkExportOneTile(benchmark::State& state)
{
    const std::unique_ptr<NetworkDiagramPrintView> view = NetworkDiagramPrintView::create(*plan().document);
    const std::optional<PageImageWriter::Page> diagram = NetworkDiagramExport::page(view->organizer());
    if (!diagram) {
        state.SkipWithError("the diagram is empty");
        return;
    }
    exportOneTile(state, *diagram, QPointF(diagram->size.width() / 2, 0));
}
BENCHMARK(BM_NetworkExportOneTile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
