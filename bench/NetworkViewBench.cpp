// The network diagram's canvas on the generated plan of 10,110 items and
// 15,000 links, offscreen, painting into an image: one 1600 x 1000 viewport
// in the middle of the diagram with a selection and the critical path, and
// a committed title edit (the edit, its undo step, the box's new text and
// the repaint of the viewport).

#include "BenchPackages.h"
#include "BenchPlans.h"

#include "CVDocument.h"
#include "NDTitleEditor.h"
#include "NetworkDiagramView.h"
#include "UndoRedoManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ShownDiagram {
    std::unique_ptr<CVDocument> document;
    std::unique_ptr<NetworkDiagramView> view;
    QImage image{1600, 1000, QImage::Format_ARGB32_Premultiplied};

    ShownDiagram()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Linked.cvpx"));
        {
            LinkedOutline plan;
            plan.enableCriticalPath();
            plan.project->calculatingCriticalPath(false);
            writePlanPackage(plan.document, path);
        }
        QString error;
        document = CVDocument::open(path, &error);
        if (!document) {
            fprintf(stderr, "cannot open the generated plan: %s\n", qPrintable(error));
            std::exit(1);
        }
        view = std::make_unique<NetworkDiagramView>();
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(image.size());
        view->show();
        view->setDocument(document.get());
        // Around the middle item's box, a third of the boxes shown selected.
        // Of a hundred places spread over the items, the one showing most boxes.
        const auto& boxes = view->organizer().taskViews();
        QPointF best;
        std::size_t most = 0;
        for (std::size_t i = 0; i < boxes.size(); i += std::max<std::size_t>(1, boxes.size() / 100)) {
            if (!boxes[i]->drawing)
                continue;
            const QPointF corner = boxes[i]->frame.topLeft() - QPointF(20, 20);
            const std::size_t count = view->organizer().taskViewsInRect(QRectF(corner, QSizeF(image.size()))).size();
            if (count > most) {
                most = count;
                best = corner;
            }
        }
        if (most == 0) {
            fprintf(stderr, "the diagram shows no box\n");
            std::exit(1);
        }
        view->horizontalScrollBar()->setValue(int(best.x()));
        view->verticalScrollBar()->setValue(int(best.y()));
        int selected = 0;
        for (NDTaskView* box : view->organizer().taskViewsInRect(
                 QRectF(view->canvasPoint(QPointF(0, 0)), QSizeF(image.size())))) {
            if (selected++ % 3 == 0)
                view->organizer().setTaskViewSelected(*box, true);
        }
    }

    std::size_t shownBoxes() const
    {
        return view->organizer().taskViewsInRect(QRectF(view->canvasPoint(QPointF(0, 0)), QSizeF(image.size()))).size();
    }

    void paint()
    {
        image.fill(Qt::transparent);
        view->viewport()->render(&image);
    }
};

// Made on first use and let go with the application: its widgets cannot
// outlive it.
ShownDiagram& shown()
{
    static ShownDiagram* diagram = nullptr;
    if (!diagram) {
        diagram = new ShownDiagram;
        qAddPostRoutine([] {
            delete diagram;
            diagram = nullptr;
        });
    }
    return *diagram;
}

void BM_NetworkViewport(benchmark::State& state)
{
    ShownDiagram& diagram = shown();
    for (auto _ : state) {
        diagram.paint();
        benchmark::DoNotOptimize(diagram.image.constBits());
    }
    state.counters["boxes"] = double(diagram.shownBoxes());
    state.counters["lines"] = double(diagram.view->connectOrganizer().taskConnections().size());
}
BENCHMARK(BM_NetworkViewport)->Unit(benchmark::kMillisecond);

void BM_NetworkCommittedTitleEdit(benchmark::State& state)
{
    ShownDiagram& diagram = shown();
    NetworkDiagramView& view = *diagram.view;
    const std::vector<NDTaskView*> boxes =
        view.organizer().taskViewsInRect(QRectF(view.canvasPoint(QPointF(0, 0)), QSizeF(diagram.image.size())));
    if (boxes.empty() || !boxes.front()->viewID) {
        state.SkipWithError("no box in the viewport");
        return;
    }
    const qint64 id = *boxes.front()->viewID;
    int round = 0;
    qint64 commitNs = 0;
    for (auto _ : state) {
        // Opening the editor and typing are the user's time; so is the
        // writing of the previous step's bytes, which runs off the main
        // thread between edits.
        state.PauseTiming();
        waitForSteps(*diagram.document->undoRedoManager());
        if (!view.editTitle(id)) {
            state.SkipWithError("the title cannot be edited");
            return;
        }
        view.titleEditor()->setPlainText(QStringLiteral("Edited title %1").arg(++round));
        state.ResumeTiming();
        // Return commits: the step, the box's new text, the repaint.
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(view.titleEditor(), &press);
        commitNs += timer.nsecsElapsed();
        diagram.paint();
        benchmark::DoNotOptimize(diagram.image.constBits());
    }
    // Where the time goes: the commit (undo step included) against the paint.
    state.counters["commitMs"] = double(commitNs) / 1e6 / double(std::max<int64_t>(1, state.iterations()));
    state.counters["undoSteps"] = double(diagram.document->undoRedoManager()->undoArr().size());
}
BENCHMARK(BM_NetworkCommittedTitleEdit)->Unit(benchmark::kMillisecond);

} // namespace
