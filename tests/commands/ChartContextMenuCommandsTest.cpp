#include "ReceiverFixture.h"

#include "ChartCanvas.h"
#include "RowOrganaizer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

// The chart's context menu driving the document's command receiver, as in
// the window: the chosen item reaches the plan through the bus.
class ChartContextMenuCommandsTest : public GanttCommandReceiverTest {
protected:
    std::unique_ptr<ChartCanvas> canvas;
    QString choose;

    void TearDown() override
    {
        canvas.reset();
        GanttCommandReceiverTest::TearDown();
    }
    void build()
    {
        canvas = std::make_unique<ChartCanvas>(document.get());
        canvas->resize(QSize(800, 400));
        canvas->reload();
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        canvas->setContextMenuRunner([this](QMenu& menu, const QPoint&) { pick(menu, choose.split(QLatin1Char('/'))); });
    }
    static void pick(QMenu& menu, QStringList path)
    {
        const QString first = path.takeFirst();
        for (QAction* action : menu.actions()) {
            if (action->text() != first)
                continue;
            if (path.isEmpty()) {
                ASSERT_TRUE(action->isEnabled()) << first.toStdString();
                action->trigger();
            } else {
                ASSERT_NE(action->menu(), nullptr);
                pick(*action->menu(), path);
            }
            return;
        }
        FAIL() << "no item " << first.toStdString();
    }
    void rightClickOn(qint64 id, const QString& path)
    {
        const RowRecord* row = canvas->rows().row(canvas->rows().rowForTask(id));
        ASSERT_NE(row, nullptr);
        const QPoint at(300, static_cast<int>(row->y + row->height / 2.0 - canvas->scrollOffset().y()));
        choose = path;
        QTest::mousePress(canvas->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
        QTest::mouseRelease(canvas->viewport(), Qt::RightButton, {}, at);
    }
};

TEST_F(ChartContextMenuCommandsTest, CutAndPasteFromTheChartMenuMoveTheItemAndUndoStepByStep)
{
    const std::vector<qint64> ids = addTasks(4);
    build();
    const std::size_t steps = undoSteps();
    rightClickOn(ids[1], QStringLiteral("Cut"));
    EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
    EXPECT_EQ(canvas->rows().rowForTask(ids[1]), -1);
    EXPECT_EQ(undoSteps(), steps + 1);

    rightClickOn(ids[3], QStringLiteral("Paste/After"));
    ASSERT_NE(plan()->taskFromID(ids[1]), nullptr);
    EXPECT_EQ(plan()->taskFromID(ids[1])->curentPosition(), 3);
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_GE(canvas->rows().rowForTask(ids[1]), 0);

    rightClickOn(ids[0], QStringLiteral("Copy"));
    rightClickOn(ids[2], QStringLiteral("Paste/Before"));
    EXPECT_EQ(plan()->taskCount(), 5);
    rightClickOn(ids[0], QStringLiteral("Delete"));
    EXPECT_EQ(plan()->taskFromID(ids[0]), nullptr);

    for (int undone = 0; undone < 3; ++undone)
        post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskCount(), 4);
    EXPECT_EQ(plan()->taskFromID(ids[1])->curentPosition(), 1);
}

} // namespace
