#include "BenchPlans.h"
#include "MileStone.h"
#include "NDTaskView.h"
#include "NDTextMeasurer.h"
#include "NetworkDiagramSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Monospaced text without fonts: 7 points a character on 15-point lines in
// the first row's face, 5 on 12 in the later rows', wrapped at any character.
class MonospaceMeasurer : public NDTextMeasurer {
public:
    QSizeF sizeOfText(const QString& text, NDFieldFont font, double maxWidth, bool wrap) const override
    {
        const double charWidth = font == NDFieldFont::regular12 ? 7 : 5;
        const double line = font == NDFieldFont::regular12 ? 15 : 12;
        const double full = charWidth * text.size();
        if (maxWidth <= 0 || full <= maxWidth)
            return {full, line};
        if (!wrap)
            return {maxWidth, line};
        const qsizetype perLine = std::max<qsizetype>(1, qsizetype(maxWidth / charWidth));
        return {maxWidth, line * double((text.size() + perLine - 1) / perLine)};
    }
};

// The linked outline of 10,110 items with titles of 10 to 129 characters
// (the longer ones wrap to two or three lines), every tenth task with a
// resource, dates written by the locale.
struct BoxPlan {
    LinkedOutline plan;
    NetworkDiagramSettings settings;
    MonospaceMeasurer measurer;
    NDValueContext context;
    std::vector<TaskProtocolMTG*> items;

    BoxPlan()
    {
        items = plan.project->items();
        const QString words = QStringLiteral("Survey, design and build the north abutment of the bridge ");
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->setTitle(QString::number(i) + QLatin1Char(' ') + words.repeated(3).left(int(10 + i % 120)));
        const qint64 person = plan.project->resourceCurID();
        plan.project->setResourceCurID(person + 1);
        plan.project->addResourcesObject(std::make_unique<Staff>(&plan.document, person, QStringLiteral("Ada")));
        for (std::size_t i = 0; i < plan.leaves.size(); i += 10)
            plan.leaves[i]->addResourceWithID(person);
    }
    std::unique_ptr<NDTaskView> boxFor(TaskProtocolMTG* item) const
    {
        if (item->isGroup())
            return std::make_unique<NDGroup>(settings);
        if (item->isMileStone())
            return std::make_unique<NDMilestone>(settings);
        return std::make_unique<NDTask>(settings);
    }
    static BoxPlan& shared()
    {
        static BoxPlan made;
        return made;
    }
};

// Every box made, its texts read from its item and its grid laid out; the
// tallest box's height. Not inlined, so that an instruction count can be
// taken of it alone (valgrind --toggle-collect=buildBoxGrids*).
[[gnu::noinline]] double buildBoxGrids(const BoxPlan& shared)
{
    double height = 0;
    std::vector<std::unique_ptr<NDTaskView>> boxes;
    boxes.reserve(shared.items.size());
    for (TaskProtocolMTG* item : shared.items) {
        boxes.push_back(shared.boxFor(item));
        boxes.back()->setTask(item, shared.context, shared.measurer);
        height = std::max(height, boxes.back()->contentHeight());
    }
    return height;
}

void BM_BuildBoxGrids(benchmark::State& state)
{
    const BoxPlan& shared = BoxPlan::shared();
    double height = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(height = buildBoxGrids(shared));
    state.counters["boxes"] = double(shared.items.size());
    state.counters["tallest"] = height;
}
BENCHMARK(BM_BuildBoxGrids)->Unit(benchmark::kMillisecond);

// The grids laid out again from their built texts.
void BM_LayoutBoxGrids(benchmark::State& state)
{
    BoxPlan& shared = BoxPlan::shared();
    std::vector<std::unique_ptr<NDTaskView>> boxes;
    for (TaskProtocolMTG* item : shared.items) {
        boxes.push_back(shared.boxFor(item));
        boxes.back()->setTask(item, shared.context, shared.measurer);
    }
    for (auto _ : state) {
        for (const auto& box : boxes)
            box->layoutRows(shared.measurer);
        benchmark::ClobberMemory();
    }
    state.counters["boxes"] = double(boxes.size());
}
BENCHMARK(BM_LayoutBoxGrids)->Unit(benchmark::kMillisecond);

// A committed title edit: the title's text replaced and the grid laid out.
void BM_RefreshTitle(benchmark::State& state)
{
    BoxPlan& shared = BoxPlan::shared();
    TaskProtocolMTG* item = shared.plan.leaves.front();
    const QString original = item->title();
    std::unique_ptr<NDTaskView> box = shared.boxFor(item);
    box->setTask(item, shared.context, shared.measurer);
    const QString titles[] = {QStringLiteral("A short title"), QString(150, QLatin1Char('w'))};
    std::size_t next = 0;
    for (auto _ : state) {
        item->setTitle(titles[next++ % 2]);
        benchmark::DoNotOptimize(box->itemKeyChanged(QStringLiteral("title"), shared.context, shared.measurer));
    }
    item->setTitle(original);
}
BENCHMARK(BM_RefreshTitle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
