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
        // The middle of the diagram, a few boxes selected.
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 3);
        int selected = 0;
        for (NDTaskView* box : view->organizer().taskViewsInRect(
                 QRectF(view->canvasPoint(QPointF(0, 0)), QSizeF(image.size())))) {
            if (selected++ % 3 == 0)
                view->organizer().setTaskViewSelected(*box, true);
        }
    }

    void paint()
    {
        image.fill(Qt::transparent);
        view->viewport()->render(&image);
    }
};

ShownDiagram& shown()
{
    static ShownDiagram diagram;
    return diagram;
}

void BM_NetworkViewport(benchmark::State& state)
{
    ShownDiagram& diagram = shown();
    for (auto _ : state) {
        diagram.paint();
        benchmark::DoNotOptimize(diagram.image.constBits());
    }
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
    for (auto _ : state) {
        if (!view.editTitle(id)) {
            state.SkipWithError("the title cannot be edited");
            return;
        }
        view.titleEditor()->setPlainText(QStringLiteral("Edited title %1").arg(++round));
        view.titleEditor()->selectAll();
        // Return commits.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(view.titleEditor(), &press);
        diagram.paint();
        benchmark::DoNotOptimize(diagram.image.constBits());
    }
    state.counters["undoSteps"] = double(diagram.document->undoRedoManager()->undoArr().size());
}
BENCHMARK(BM_NetworkCommittedTitleEdit)->Unit(benchmark::kMillisecond);

} // namespace
