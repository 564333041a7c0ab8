#include "ReceiverFixture.h"

#include "ChartCanvas.h"
#include "Color.h"
#include "ProjectSettings.h"
#include "Task.h"
#include "RowOrganaizer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <tuple>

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

// The labels' menus show the stored codes with their check marks.
TEST_F(ChartContextMenuCommandsTest, TheLabelMenusCheckTheStoredCodes)
{
    const std::vector<qint64> ids = addTasks(1);
    build();
    QStringList checked;
    QStringList items;
    canvas->setContextMenuRunner([&](QMenu& menu, const QPoint&) {
        checked.clear();
        items.clear();
        for (QAction* top : menu.actions()) {
            if (!top->menu()
                || (!top->text().contains(QStringLiteral("Label")) && top->text() != QStringLiteral("Task Prefix")))
                continue;
            EXPECT_TRUE(top->isEnabled());
            for (QAction* action : top->menu()->actions()) {
                items.append(top->text() + QLatin1Char('/') + action->text());
                if (action->isChecked())
                    checked.append(top->text() + QLatin1Char('/') + action->text());
            }
        }
    });
    const auto open = [&] {
        const RowRecord* row = canvas->rows().row(canvas->rows().rowForTask(ids[0]));
        const QPoint at(300, static_cast<int>(row->y + row->height / 2.0 - canvas->scrollOffset().y()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
    };
    open();
    const QStringList labels{"None", "Title", "Assigned", "Start Date", "End Date", "Effort", "Duration", "Completed",
                             "Task Cost"};
    QStringList expected{"Task Prefix/None", "Task Prefix/WBS Number", "Task Prefix/ID"};
    for (const QString& side : {QStringLiteral("Left Label"), QStringLiteral("Right Label")})
        for (const QString& label : labels)
            expected.append(side + QLatin1Char('/') + label);
    EXPECT_EQ(items, expected);

    struct Case {
        const char* name;
        quint64 prefix, left, right;
        QStringList checked;
    };
    const Case cases[] = {
        {"a new document", 0, 0, 0, {"Task Prefix/None", "Left Label/None", "Right Label/None"}},
        {"outline numbers, titles and costs", 1, 1, 8,
         {"Task Prefix/WBS Number", "Left Label/Title", "Right Label/Task Cost"}},
        {"ids, the same field on both sides", 3, 6, 6, {"Task Prefix/ID", "Left Label/Duration", "Right Label/Duration"}},
        {"codes no menu offers", 2, 9, 42, {"Task Prefix/None"}},
        {"a prefix code beyond the list", 7, 2, 0, {"Task Prefix/None", "Left Label/Assigned", "Right Label/None"}},
    };
    ProjectSettings* settings = document->projectSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->leftLabelPrefix(c.prefix);
        settings->setLeftLabelInfo(c.left);
        settings->setRightLabelInfo(c.right);
        open();
        EXPECT_EQ(checked, c.checked);
    }
}

// Each new choice is one undo step that marks the document edited and
// redraws the labels; choosing the stored code again changes nothing.
TEST_F(ChartContextMenuCommandsTest, ChoosingALabelIsOneUndoStepAndRedrawsTheLabels)
{
    const std::vector<qint64> ids = addTasks(2);
    plan()->taskFromID(ids[0])->setTitle(QStringLiteral("Survey the site"));
    build();
    canvas->resize(QSize(1200, 300));
    QApplication::processEvents();
    ProjectSettings* settings = document->projectSettings();
    // The first bar in the middle, with room for labels on both sides, and
    // selected as the menus leave it.
    const RowRecord* first = canvas->rows().row(canvas->rows().rowForTask(ids[0]));
    canvas->horizontalScrollBar()->setValue(static_cast<int>(first->bar.left()) - 500);
    const auto shot = [&] {
        post(document.get(), Notifications::SelectTask, QVariantList{ids[0]});
        canvas->reload();
        return canvas->viewport()->grab().toImage();
    };
    const QImage plain = shot();
    document->updateChangeCount(CVDocument::NSChangeCleared);
    const std::size_t steps = undoSteps();

    struct Step {
        const char* path;
        quint64 prefix, left, right;
        std::size_t steps;
    };
    const Step choices[] = {
        {"Right Label/Title", 0, 0, 1, 1},
        {"Right Label/Title", 0, 0, 1, 1},  // already chosen: nothing
        {"Task Prefix/ID", 3, 0, 1, 2},
        {"Left Label/Start Date", 3, 3, 1, 3},
        {"Task Prefix/None", 0, 3, 1, 4},
    };
    for (const Step& c : choices) {
        SCOPED_TRACE(c.path);
        rightClickOn(ids[0], QString::fromLatin1(c.path));
        EXPECT_EQ(settings->leftLabelPrefix(), c.prefix);
        EXPECT_EQ(settings->leftLabelInfo(), c.left);
        EXPECT_EQ(settings->rightLabelInfo(), c.right);
        EXPECT_EQ(undoSteps(), steps + c.steps);
    }
    EXPECT_TRUE(document->isDocumentEdited());

    // The title stands right of the first bar, where nothing was before.
    const RowRecord* row = canvas->rows().row(canvas->rows().rowForTask(ids[0]));
    const QRectF bar = row->barOnCanvas().translated(-canvas->scrollOffset());
    const QRect right = QRectF(bar.right() + 4, bar.top(), 150, bar.height()).toAlignedRect();
    const QRect left = QRectF(bar.left() - 160, bar.top(), 150, bar.height()).toAlignedRect();
    const QImage labelled = shot();
    EXPECT_NE(labelled.copy(right), plain.copy(right));
    EXPECT_NE(labelled.copy(left), plain.copy(left));

    // The next edit, which asks for its step before it changes anything, is
    // a step of its own: undoing it keeps the labels.
    TaskProtocolMTG::asTask(plan()->taskFromID(ids[1]))->color(Color::fromBytes(200, 40, 40));
    EXPECT_EQ(undoSteps(), steps + 5);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(document->projectSettings()->leftLabelPrefix(), 0u);
    EXPECT_EQ(document->projectSettings()->leftLabelInfo(), 3u);
    EXPECT_EQ(document->projectSettings()->rightLabelInfo(), 1u);
    // Then the label choices come off one by one.
    for (auto [prefix, left, right] : {std::tuple{3u, 3u, 1u}, std::tuple{3u, 0u, 1u}, std::tuple{0u, 0u, 1u},
                                       std::tuple{0u, 0u, 0u}}) {
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(document->projectSettings()->leftLabelPrefix(), prefix);
        EXPECT_EQ(document->projectSettings()->leftLabelInfo(), left);
        EXPECT_EQ(document->projectSettings()->rightLabelInfo(), right);
    }
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(shot(), plain);
}

} // namespace
