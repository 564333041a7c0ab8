// Painting the Gantt chart of the generated plan of 10,110 items and 15,000
// links into an image with the offscreen platform: one full viewport of
// 1600 x 1000 with its header, and scrolling down by one page, which paints
// the whole viewport again.

#include "BenchPlans.h"

#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"
#include "ZoomRules.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr double viewWidth = 1600.0;
constexpr double viewHeight = 1000.0;

struct PaintedPlan : LinkedOutline {
    TimeAxis axis{&document};
    RowOrganaizer rows{&document, &axis};
    ChartPainter painter{rows};
    QImage image{static_cast<int>(viewWidth), static_cast<int>(viewHeight), QImage::Format_ARGB32_Premultiplied};

    explicit PaintedPlan(quint64 mode)
    {
        const auto state = ZoomRules::timeModeSwitch(timeModeFromStored(mode));
        document.projectSettings()->setTimeMode(state->timeMode);
        document.projectSettings()->setHorisontalScale(state->horisontalScale);
        document.projectSettings()->setRightLabelInfo(1);
        project->reloadTasks();
        project->findEndDateFromTasks();
        axis.setViewGeometry({true, viewWidth / 2});
        axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
        rows.setContentWidth(viewWidth);
        rows.reBuildAllRows();
        rows.connectionOrginizer().reDrawAllArrowsConnections();
        rows.connectionOrginizer().removeArrowsFromInsideHiddenRows();
    }

    // The view on the chart with its top at y, its left a little before the
    // bar of the row there.
    QRectF viewAt(double y) const
    {
        const int index = rows.findRowAtY(std::max(y, ChartSizes::headerHeight + 1.0));
        const double x = index >= 0 && rows.row(index)->placed ? rows.row(index)->bar.left() - 200.0 : 0.0;
        return QRectF(std::max(0.0, x), y, viewWidth, viewHeight);
    }

    void paint(const QRectF& area)
    {
        QPainter p(&image);
        p.save();
        p.translate(-area.topLeft());
        painter.paint(p, area, ChartPainter::Options{0.0, true, true});
        p.restore();
        p.translate(-area.left(), 0.0);
        painter.paintHeader(p, QRectF(area.left(), 0.0, area.width(), ChartSizes::headerHeight));
    }
};

// One full viewport in the middle of the plan; the time mode is the argument.
void BM_PaintViewport(benchmark::State& state)
{
    PaintedPlan plan(static_cast<quint64>(state.range(0)));
    const QRectF area = plan.viewAt(plan.painter.contentHeight() / 2.0);
    for (auto _ : state) {
        plan.paint(area);
        benchmark::DoNotOptimize(plan.image.constBits());
    }
    const ChartPainter::Stats& stats = plan.painter.lastStats();
    if (stats.rows == 0)
        state.SkipWithError("no row painted");
    state.counters["rows"] = stats.rows;
    state.counters["arrows"] = stats.arrows;
    state.counters["periods"] = stats.periods;
}
BENCHMARK(BM_PaintViewport)->DenseRange(0, 3)->ArgName("timeMode")->Unit(benchmark::kMillisecond);

// Scrolling down by one page at a time: each step paints the whole viewport
// at the new position; at the end of the plan it starts again at the top.
void BM_ScrollOnePage(benchmark::State& state)
{
    PaintedPlan plan(static_cast<quint64>(state.range(0)));
    const double page = viewHeight - ChartSizes::headerHeight;
    const double bottom = plan.painter.contentHeight() - viewHeight;
    double y = 0.0;
    for (auto _ : state) {
        y = y + page > bottom ? 0.0 : y + page;
        plan.paint(plan.viewAt(y));
        benchmark::DoNotOptimize(plan.image.constBits());
    }
    state.counters["rows"] = plan.painter.lastStats().rows;
}
BENCHMARK(BM_ScrollOnePage)->DenseRange(0, 3)->ArgName("timeMode")->Unit(benchmark::kMillisecond);

} // namespace
