#include "BarGeometry.h"
#include "CVCalendar.h"
#include "CVDocument.h"
#include "GantView.h"
#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "DateHelper.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "GantaTableModel.h"
#include "GanttSplitViewController.h"
#include "Group.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineViewHideableOutline.h"
#include "Pasteboard.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourceScrollView.h"
#include "RowOrganaizer.h"
#include "Staff.h"
#include "Task.h"
#include "ThemedPainting.h"
#include "TimeAxis.h"
#include "UndoRedoManager.h"
#include "ZoomRules.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>
#include <set>

namespace {

class PlanPrompts : public DocumentPrompts {
public:
    std::deque<SaveChoice> saveAnswers;
    QString unzipTo;

    SaveChoice askToSave(QWidget*, const QString& name) override
    {
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "unexpected save prompt for " << name.toStdString();
            return SaveChoice::Cancel;
        }
        const SaveChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    QString unzipPath(QWidget*, const QString&) override { return unzipTo; }
    bool confirmRevert(QWidget*, const QString&) override { return true; }
    void showError(QWidget*, const QString& message) override { ADD_FAILURE() << message.toStdString(); }
};

// Windows showing the built-in software plan: five groups of tasks, each
// group ending in a milestone, linked from one step to the next.
class GanttSplitViewControllerTest : public DocumentControllerFixture<PlanPrompts> {
protected:
    // The software plan unpacked as the package `name`.cvpx and shown.
    MainWindowController* openPlan(const QString& name, QSize size = QSize(1200, 760))
    {
        return openSoftwarePlan(name, size);
    }

    static GanttSplitViewController* split(MainWindowController* window) { return window->ganttSplitView(); }
    static OutlineViewHideableOutline* outline(MainWindowController* window) { return split(window)->outline(); }
    static GantView* chart(MainWindowController* window) { return split(window)->chart(); }
    static RowOrganaizer& rows(MainWindowController* window) { return split(window)->rows(); }

    // Ids of the rows the outline shows, top to bottom.
    static std::vector<qint64> outlineRows(MainWindowController* window)
    {
        std::vector<qint64> ids;
        OutlineViewHideableOutline* view = outline(window);
        for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
            ids.push_back(view->outlineModel()->taskIdOf(index));
        return ids;
    }
    // Ids of the rows the chart shows, top to bottom.
    static std::vector<qint64> chartRows(MainWindowController* window)
    {
        std::vector<qint64> ids;
        for (int index : rows(window).visibleRows())
            ids.push_back(rows(window).row(index)->taskId);
        return ids;
    }
    static std::vector<qint64> outlineSelection(MainWindowController* window)
    {
        std::vector<qint64> ids;
        for (const QModelIndex& index : outline(window)->selectionModel()->selectedRows())
            ids.push_back(outline(window)->outlineModel()->taskIdOf(index));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static std::vector<qint64> chartSelection(MainWindowController* window)
    {
        std::vector<qint64> ids;
        for (const PGRow& row : rows(window).rows())
            if (row.isSelected)
                ids.push_back(row.taskId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static QModelIndex outlineIndex(MainWindowController* window, qint64 id)
    {
        return outline(window)->outlineModel()->indexForTask(id);
    }
    // Every row the outline shows in its viewport stands beside the chart's
    // row of the same item, at the same height.
    static void expectRowsSideBySide(MainWindowController* window)
    {
        GanttSplitViewController* view = split(window);
        OutlineViewHideableOutline* table = outline(window);
        const QRect tableView = table->viewport()->rect();
        int compared = 0;
        for (int index : rows(window).visibleRows()) {
            const PGRow* row = rows(window).row(index);
            const QRect cell = table->visualRect(outlineIndex(window, row->taskId));
            if (!cell.isValid() || !tableView.intersects(cell))
                continue;
            SCOPED_TRACE(row->taskId);
            const int outlineTop = table->viewport()->mapTo(view, cell.topLeft()).y();
            const int chartTop = chart(window)->viewport()->mapTo(view, QPoint(0, 0)).y()
                + static_cast<int>(std::lround(row->y - chart(window)->scrollOffset().y()));
            EXPECT_EQ(outlineTop, chartTop);
            EXPECT_EQ(cell.height(), static_cast<int>(row->height));
            ++compared;
        }
        EXPECT_GT(compared, 3);
    }
    static void wheel(QWidget* target, int notches)
    {
        const QPoint at = target->rect().center();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    // The first shown task whose bar is wide enough to grab and drag.
    static const PGRow* wideTaskRow(MainWindowController* window)
    {
        for (int index : rows(window).visibleRows())
            if (const PGRow* row = rows(window).row(index);
                row->kind == TaskType::Task && row->placed && row->bar.width() > 40)
                return row;
        return nullptr;
    }
    // The chart scrolled to just before the row's bar; answers the point on
    // the viewport where a drag of the bar takes hold.
    QPointF scrollToBar(GantView* canvas, const PGRow& row)
    {
        canvas->setScrollOffset(QPointF(std::max(0.0, row.bar.left() - 40.0), canvas->scrollOffset().y()));
        settle();
        return QPointF(row.bar.left() + 10, row.y + row.bar.center().y()) - canvas->scrollOffset();
    }
    // A left-button mouse event on the chart's viewport (a move carries the
    // buttons held, no button of its own).
    static void sendMouse(GantView* canvas, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    // Hovers, presses at `from` and drags four steps of 40 to the right,
    // leaving the button down.
    static void startBarDrag(GantView* canvas, const QPointF& from)
    {
        sendMouse(canvas, QEvent::MouseMove, from, Qt::NoButton);
        sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            sendMouse(canvas, QEvent::MouseMove, from + QPointF(40.0 * i, 0), Qt::LeftButton);
    }
};

TEST_F(GanttSplitViewControllerTest, APlanShowsItsRowsInTheOutlineAndTheChartSideBySide)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    const Project* plan = window->document()->project();
    const auto items = static_cast<std::size_t>(plan->taskCount());
    ASSERT_GT(items, 15u);
    EXPECT_EQ(chartRows(window).size(), items);
    EXPECT_EQ(outlineRows(window), chartRows(window));
    // The outline sits on the left, the chart fills the rest.
    EXPECT_EQ(split(window)->widget(0), outline(window));
    EXPECT_EQ(split(window)->widget(1), chart(window));
    EXPECT_GT(chart(window)->width(), outline(window)->width());
    // The header rows are one height, and the rows stand beside each other.
    EXPECT_EQ(outline(window)->header()->height(), static_cast<int>(ChartSizes::headerHeight));
    expectRowsSideBySide(window);
    // The first bar is in view, under the time scale.
    const PGRow* first = rows(window).row(0);
    ASSERT_TRUE(first->placed);
    EXPECT_TRUE(chart(window)->visibleArea().intersects(first->barOnCanvas()));

    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("gantt-window.png")));
    // In weeks the whole plan is in view, links and milestones too; the rows keep their places.
    chart(window)->setTimeMode(TimeMode::Week);
    chart(window)->setScrollOffset(QPointF(std::max(0.0, first->barOnCanvas().left() - 20.0), 0.0));
    settle();
    expectRowsSideBySide(window);
    window->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("gantt-window-weeks.png")));

    // A new item shows in both at once, after the selected one.
    const qint64 anchor = chartRows(window)[4];
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList{anchor}, window->document());
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
    settle();
    const qint64 added = window->document()->projectOrganizer()->lastSelectTaskID();
    ASSERT_NE(added, anchor);
    EXPECT_EQ(chartRows(window).size(), items + 1);
    EXPECT_EQ(outlineRows(window), chartRows(window));
    EXPECT_EQ(outlineSelection(window), std::vector<qint64>{added});
    EXPECT_EQ(chartSelection(window), std::vector<qint64>{added});
    expectRowsSideBySide(window);
    // Its title opens for typing.
    QTest::qWait(30);
    OutlineViewHideableOutline* table = outline(window);
    const QModelIndex title = table->outlineModel()->indexForTask(added, GantaTableModel::TitleColumn);
    QWidget* editor = table->indexWidget(title);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(table->currentIndex(), title);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Code review"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(window->document()->project()->taskFromID(added)->title(), QStringLiteral("Code review"));

    // Inside a collapsed group no row is there to edit.
    const qint64 group = chartRows(window)[0];
    outline(window)->collapse(outlineIndex(window, group));
    const qint64 inside = chartRows(window).size() < items + 1 ? rows(window).row(1)->taskId : -1;
    ASSERT_GE(inside, 0);
    NotificationCenter::defaultCenter().post(QStringLiteral("PDidNewTask"), inside, window->document());
    QTest::qWait(30);
    EXPECT_EQ(table->indexWidget(table->outlineModel()->indexForTask(inside, GantaTableModel::TitleColumn)), nullptr);
}

TEST_F(GanttSplitViewControllerTest, ScrollingEitherViewScrollsTheOtherWithOneScrollBarShown)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1100, 420));
    ASSERT_NE(window, nullptr);
    QScrollBar* chartBar = chart(window)->verticalScrollBar();
    QScrollBar* outlineBar = outline(window)->verticalScrollBar();
    ASSERT_GT(chartBar->maximum(), 100);
    EXPECT_TRUE(chartBar->isVisible());
    EXPECT_FALSE(outlineBar->isVisible());

    chartBar->setValue(95);
    EXPECT_EQ(outlineBar->value(), 95);
    expectRowsSideBySide(window);

    outlineBar->setValue(41);
    EXPECT_EQ(chartBar->value(), 41);
    expectRowsSideBySide(window);

    // The wheel over the outline moves both.
    wheel(outline(window)->viewport(), -2);
    EXPECT_GT(outlineBar->value(), 41);
    EXPECT_EQ(chartBar->value(), outlineBar->value());
    expectRowsSideBySide(window);

    // At the very bottom of the chart the last rows still stand side by side.
    chartBar->setValue(chartBar->maximum());
    EXPECT_EQ(outlineBar->value(), chartBar->maximum());
    expectRowsSideBySide(window);
    const qint64 last = chartRows(window).back();
    EXPECT_TRUE(outline(window)->viewport()->rect().intersects(outline(window)->visualRect(outlineIndex(window, last))));

    // Keyboard navigation in the outline brings the chart along.
    chartBar->setValue(0);
    outline(window)->setFocus();
    outline(window)->setCurrentIndex(outlineIndex(window, chartRows(window).front()));
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(outline(window), Qt::Key_Down);
    EXPECT_GT(chartBar->value(), 0);
    EXPECT_EQ(chartBar->value(), outlineBar->value());
    expectRowsSideBySide(window);
}

TEST_F(GanttSplitViewControllerTest, APlanOpensWhereItWasLastLookedAtWithTheOutlineBesideTheChart)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1100, 420));
    ASSERT_NE(window, nullptr);
    window->document()->projectSettings()->setPositon(QPointF(150.0, 180.0));
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
    window->document()->updateChangeCount(CVDocument::NSChangeDone);
    EXPECT_TRUE(window->close());
    settle();

    window = controller->openDocument(path(QStringLiteral("Software.cvpx")));
    ASSERT_NE(window, nullptr);
    window->resize(1100, 420);
    settle();
    EXPECT_EQ(chart(window)->scrollOffset(), QPointF(150.0, 180.0));
    EXPECT_EQ(outline(window)->verticalScrollBar()->value(), 180);
    expectRowsSideBySide(window);
}

// A plan with no stored place opens at its first row's bar: a group's with
// its collapse button whole beside the outline, where a click folds it.
TEST_F(GanttSplitViewControllerTest, APlanOpeningAtAGroupShowsItsCollapseButtonWhole)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1100, 420));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->document()->projectSettings()->positon().isNull());
    const PGRow* first = rows(window).row(rows(window).visibleRows().front());
    ASSERT_EQ(first->kind, TaskType::Group);
    ASSERT_GT(first->barOnCanvas().left(), 60.0);
    const QRectF button = BarGeometry::collapseButtonFrame(first->bar, first->height).translated(0.0, first->y);
    EXPECT_TRUE(chart(window)->visibleArea().contains(button)) << button.left();
    // The bar stays near the view's left edge.
    EXPECT_LE(first->barOnCanvas().left() - chart(window)->scrollOffset().x(), 40.0);

    const QPoint at = (button.center() - chart(window)->scrollOffset()).toPoint();
    QTest::mouseMove(chart(window)->viewport(), at);
    QTest::mouseClick(chart(window)->viewport(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(TaskProtocolMTG::asGroup(window->document()->project()->taskFromID(first->taskId))->collapsedInUI());
    EXPECT_FALSE(outline(window)->isExpanded(outlineIndex(window, first->taskId)));
}

// The chart's place is kept with each change: scrolling alone leaves the
// plan unedited, an edit stores where the chart stood, and the saved plan
// opens there again.
TEST_F(GanttSplitViewControllerTest, AnEditKeepsThePlaceOfTheChartForTheSavedPlan)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1100, 420));
    ASSERT_NE(window, nullptr);
    CVDocument* document = window->document();
    ASSERT_FALSE(document->isDocumentEdited());
    chart(window)->setScrollOffset(QPointF(150.0, 180.0));
    settle();
    ASSERT_EQ(chart(window)->scrollOffset(), QPointF(150.0, 180.0));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->projectSettings()->positon(), QPointF());

    Task* task = nullptr;
    for (qint64 id : chartRows(window)) {
        task = TaskProtocolMTG::asTask(document->project()->taskFromID(id));
        if (task)
            break;
    }
    ASSERT_NE(task, nullptr);
    task->duration(task->duration() + 8 * 3600.0);
    settle();
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->projectSettings()->positon(), QPointF(150.0, 180.0));

    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
    EXPECT_TRUE(window->close());
    settle();
    window = controller->openDocument(path(QStringLiteral("Software.cvpx")));
    ASSERT_NE(window, nullptr);
    window->resize(1100, 420);
    settle();
    EXPECT_EQ(chart(window)->scrollOffset(), QPointF(150.0, 180.0));
    EXPECT_EQ(outline(window)->verticalScrollBar()->value(), 180);
}

TEST_F(GanttSplitViewControllerTest, SelectingARowInEitherViewSelectsItInTheOther)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1200, 900));
    ASSERT_NE(window, nullptr);
    const std::vector<qint64> shown = chartRows(window);
    const qint64 picked = shown[5];
    OutlineViewHideableOutline* table = outline(window);

    // A click in the outline.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(outlineIndex(window, picked)).center());
    EXPECT_EQ(window->document()->projectOrganizer()->selectedTaskID, std::vector<qint64>{picked});
    EXPECT_EQ(chartSelection(window), std::vector<qint64>{picked});
    EXPECT_EQ(rows(window).selectedRowsIndex(), std::vector<int>{5});
    EXPECT_TRUE(split(window)->receiver().organizer().isSelected(picked));
    // Control adds a second row.
    const qint64 second = shown[9];
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(outlineIndex(window, second)).center());
    EXPECT_EQ(chartSelection(window), (std::vector<qint64>{picked, second}));
    EXPECT_TRUE(split(window)->receiver().organizer().isSelected(second));
    // Control is let go with a plain click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(outlineIndex(window, shown[1])).center());
    EXPECT_EQ(chartSelection(window), std::vector<qint64>{shown[1]});

    // The chart's selection (what its clicks end in) shows in the outline.
    const qint64 inChart = shown[12];
    rows(window).selectRowsWithTasks({inChart}, false);
    EXPECT_EQ(outlineSelection(window), std::vector<qint64>{inChart});
    EXPECT_EQ(window->document()->projectOrganizer()->selectedTaskID, std::vector<qint64>{inChart});
    EXPECT_FALSE(split(window)->receiver().organizer().isSelected(picked));

    // A secondary click on a chart row selects it before its menu opens; the
    // menu's Add puts the new task in both views, after that row.
    const qint64 clicked = shown[8];
    const PGRow* clickedRow = rows(window).row(rows(window).rowForTask(clicked));
    QString chosen = QStringLiteral("Task");
    chart(window)->setContextMenuRunner([&chosen](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions())
            if (action->menu())
                for (QAction* inner : action->menu()->actions())
                    if (inner->text() == chosen)
                        return inner->trigger();
    });
    const QPoint onRow(200, static_cast<int>(clickedRow->y - chart(window)->scrollOffset().y() + clickedRow->height / 2));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onRow, chart(window)->viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(chart(window)->viewport(), &menuEvent);
    settle();
    const qint64 added = window->document()->projectOrganizer()->lastSelectTaskID();
    ASSERT_NE(added, clicked);
    EXPECT_EQ(outlineRows(window), chartRows(window));
    EXPECT_EQ(chartRows(window).size(), shown.size() + 1);
    EXPECT_EQ(chartRows(window)[9], added);
    EXPECT_EQ(outlineSelection(window), std::vector<qint64>{added});
    EXPECT_EQ(chartSelection(window), std::vector<qint64>{added});
    chosen.clear();
    QApplication::sendEvent(chart(window)->viewport(), &menuEvent);
    EXPECT_EQ(outlineSelection(window), std::vector<qint64>{clicked});

    // A plain click on a chart row.
    const PGRow* tapped = rows(window).row(rows(window).rowForTask(shown[4]));
    QTest::mouseClick(chart(window)->viewport(), Qt::LeftButton, {},
                      QPoint(200, static_cast<int>(tapped->y - chart(window)->scrollOffset().y() + tapped->height / 2)));
    settle();
    EXPECT_EQ(outlineSelection(window), std::vector<qint64>{shown[4]});
    EXPECT_EQ(window->document()->projectOrganizer()->selectedTaskID, std::vector<qint64>{shown[4]});

    // A click on either header, or below the outline's last row, clears both.
    const auto clearedBy = [&](const char* where, QWidget* target, QPoint at) {
        SCOPED_TRACE(where);
        rows(window).selectRowsWithTasks({shown[2], shown[3]}, false);
        ASSERT_EQ(outlineSelection(window).size(), 2u);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        EXPECT_TRUE(outlineSelection(window).empty());
        EXPECT_TRUE(chartSelection(window).empty());
        EXPECT_TRUE(window->document()->projectOrganizer()->selectedTaskID.empty());
        EXPECT_FALSE(split(window)->receiver().organizer().isSelected(shown[3]));
    };
    clearedBy("chart header", chart(window)->viewport(), QPoint(40, 10));
    clearedBy("outline header", table->header()->viewport(), QPoint(60, 10));
    const QRect last = table->visualRect(outlineIndex(window, shown.back()));
    ASSERT_LT(last.bottom() + 10, table->viewport()->height());
    clearedBy("below the rows", table->viewport(), QPoint(60, last.bottom() + 10));
}

// A selected block is framed in both views by a line above its first row and
// one below its last, each a whole device pixel in the rows' border colour and
// level across the divider, on a 1x screen as on a 2x one.
TEST_F(GanttSplitViewControllerTest, ASelectedBlockIsFramedAlikeInBothViewsAtEveryPixelRatio)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    GanttSplitViewController* view = split(window);
    const std::vector<qint64> shown = chartRows(window);
    const QColor border = ThemedPainting::color(QStringLiteral("GantRowBorderColor"));
    const QColor select = ThemedPainting::color(QStringLiteral("GantSelectRowColor"));
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    // Columns clear of text, bars and period lines: the outline's left edge,
    // and the middle of the chart's period under its 60th column.
    const int outlineX = outline(window)->viewport()->mapTo(view, QPoint(2, 0)).x();
    const double offsetX = chart(window)->scrollOffset().x();
    std::optional<double> middle;
    for (const auto& period : chart(window)->axis().periodArray())
        if (period.X <= offsetX + 60.0 && offsetX + 60.0 < period.X + period.widthOfPeriodInPixels)
            middle = period.X + period.widthOfPeriodInPixels / 2.0;
    ASSERT_TRUE(middle.has_value());
    const int chartX = chart(window)->viewport()->mapTo(view, QPoint(static_cast<int>(*middle - offsetX), 0)).x();

    struct Case {
        int first;
        int count;
        qreal ratio;
    };
    for (const Case& c : {Case{2, 1, 1.0}, Case{1, 3, 1.0}, Case{2, 1, 2.0}, Case{1, 3, 2.0}}) {
        SCOPED_TRACE(QStringLiteral("%1 rows at %2x").arg(c.count).arg(c.ratio).toStdString());
        rows(window).selectRowsWithTasks(
            std::vector<qint64>(shown.begin() + c.first, shown.begin() + c.first + c.count), false);
        settle();
        QImage shot;
        if (c.ratio == 1.0) {
            shot = view->grab().toImage();
        } else {
            shot = QImage(view->size() * c.ratio, QImage::Format_ARGB32_Premultiplied);
            shot.setDevicePixelRatio(c.ratio);
            shot.fill(Qt::black);
            view->render(&shot);
        }
        shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR))
                      .filePath(QStringLiteral("gantt-selected-block-%1-%2x.png").arg(c.count).arg(c.ratio)));
        ASSERT_EQ(shot.height(), static_cast<int>(view->height() * c.ratio));
        const QRect first = outline(window)->visualRect(outlineIndex(window, shown[static_cast<std::size_t>(c.first)]));
        const int top = outline(window)->viewport()->mapTo(view, first.topLeft()).y();
        const int bottom = top + c.count * first.height();
        const PGRow* chartFirst = rows(window).row(rows(window).rowForTask(shown[static_cast<std::size_t>(c.first)]));
        EXPECT_EQ(chart(window)->viewport()->mapTo(view, QPoint(0, 0)).y()
                      + static_cast<int>(std::lround(chartFirst->y - chart(window)->scrollOffset().y())),
                  top);
        const int upper = static_cast<int>(top * c.ratio);
        const int lower = static_cast<int>(bottom * c.ratio);
        for (const auto& [where, x] : {std::pair{"outline", outlineX}, std::pair{"chart", chartX}}) {
            SCOPED_TRACE(where);
            const auto at = [&, x = static_cast<int>(x * c.ratio)](int y) { return shot.pixelColor(x, y); };
            EXPECT_TRUE(near(at(upper), border)) << at(upper).name().toStdString();
            EXPECT_TRUE(near(at(upper + 1), select)) << at(upper + 1).name().toStdString();
            EXPECT_TRUE(near(at(lower - 2), select)) << at(lower - 2).name().toStdString();
            EXPECT_TRUE(near(at(lower - 1), border)) << at(lower - 1).name().toStdString();
            EXPECT_FALSE(near(at(upper - 1), border));
            EXPECT_FALSE(near(at(lower), border));
            EXPECT_FALSE(near(at(lower), select));
            // Inside the block, rows meet without a line.
            for (int i = 1; i < c.count; ++i) {
                const int seam = static_cast<int>((top + i * first.height()) * c.ratio);
                EXPECT_TRUE(near(at(seam - 1), select)) << at(seam - 1).name().toStdString();
                EXPECT_TRUE(near(at(seam), select)) << at(seam).name().toStdString();
            }
        }
    }
}

// The outline's current row is the document's: the arrow keys go on from a
// row picked in the chart, and a selection made there scrolls neither view.
TEST_F(GanttSplitViewControllerTest, TheOutlinesCurrentRowFollowsTheChartWithoutScrolling)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1100, 420));
    ASSERT_NE(window, nullptr);
    const std::vector<qint64> shown = chartRows(window);
    OutlineViewHideableOutline* table = outline(window);
    const auto current = [&] { return table->outlineModel()->taskIdOf(table->currentIndex()); };

    const PGRow* tapped = rows(window).row(rows(window).rowForTask(shown[4]));
    QTest::mouseClick(chart(window)->viewport(), Qt::LeftButton, {},
                      QPoint(200, static_cast<int>(tapped->y - chart(window)->scrollOffset().y() + tapped->height / 2)));
    settle();
    EXPECT_EQ(current(), shown[4]);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    settle();
    EXPECT_EQ(chartSelection(window), std::vector<qint64>{shown[5]});

    // Select All makes the last row the current one; the rows stay where they are.
    QScrollBar* outlineBar = table->verticalScrollBar();
    const int scrolled = outlineBar->value();
    ASSERT_GT(table->visualRect(outlineIndex(window, shown.back())).top(), table->viewport()->height());
    std::vector<qint64> all;
    for (const auto& [id, item] : window->document()->project()->tasks())
        all.push_back(id);
    rows(window).selectRowsWithTasks(all, false);
    settle();
    ASSERT_TRUE(rows(window).lastTapedTaskID().has_value());
    ASSERT_NE(*rows(window).lastTapedTaskID(), shown[5]);
    EXPECT_EQ(current(), *rows(window).lastTapedTaskID());
    EXPECT_EQ(outlineBar->value(), scrolled);
    EXPECT_EQ(chart(window)->verticalScrollBar()->value(), scrolled);
}

TEST_F(GanttSplitViewControllerTest, CollapsingAGroupInEitherViewHidesItsRowsInBoth)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    const Project* plan = window->document()->project();
    const std::vector<qint64> all = chartRows(window);
    std::vector<qint64> groups;
    for (qint64 id : all)
        if (TaskProtocolMTG::asGroup(plan->taskFromID(id)))
            groups.push_back(id);
    ASSERT_GE(groups.size(), 2u);
    const auto childrenOf = [&](qint64 id) {
        return static_cast<std::size_t>(TaskProtocolMTG::asGroup(plan->taskFromID(id))->allChildrens().size());
    };

    // In the outline.
    outline(window)->collapse(outlineIndex(window, groups[0]));
    settle();
    EXPECT_EQ(chartRows(window).size(), all.size() - childrenOf(groups[0]));
    EXPECT_EQ(outlineRows(window), chartRows(window));
    EXPECT_TRUE(TaskProtocolMTG::asGroup(plan->taskFromID(groups[0]))->collapsedInUI());
    expectRowsSideBySide(window);

    // In the chart.
    rows(window).groupCollapsingButtonClicked(rows(window).rowForTask(groups[1]));
    settle();
    EXPECT_FALSE(outline(window)->isExpanded(outlineIndex(window, groups[1])));
    EXPECT_EQ(chartRows(window).size(), all.size() - childrenOf(groups[0]) - childrenOf(groups[1]));
    EXPECT_EQ(outlineRows(window), chartRows(window));
    expectRowsSideBySide(window);

    // Expanded again in the outline, the chart shows the rows again.
    outline(window)->expand(outlineIndex(window, groups[0]));
    outline(window)->expand(outlineIndex(window, groups[1]));
    settle();
    EXPECT_EQ(chartRows(window), all);
    EXPECT_EQ(outlineRows(window), all);
    expectRowsSideBySide(window);
}

TEST_F(GanttSplitViewControllerTest, TheOutlineFoldsAwayBehindAThickerDividerAndComesBackBesideTheChart)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1100, 420));
    ASSERT_NE(window, nullptr);
    GanttSplitViewController* view = split(window);
    EXPECT_EQ(view->handleWidth(), 1);
    // Dragged to the left edge, the outline folds away; the chart cannot.
    QTest::mousePress(view->handle(1), Qt::LeftButton, {}, QPoint(0, 100));
    QTest::mouseMove(view->handle(1), view->handle(1)->mapFrom(view, QPoint(0, 100)));
    QTest::mouseRelease(view->handle(1), Qt::LeftButton, {}, view->handle(1)->mapFrom(view, QPoint(0, 100)));
    settle();
    EXPECT_EQ(view->sizes().value(0), 0);
    EXPECT_EQ(view->handleWidth(), 3);
    EXPECT_FALSE(view->isCollapsible(1));
    chart(window)->verticalScrollBar()->setValue(70);

    // Dragged out again.
    QSplitterHandle* divider = view->handle(1);
    QTest::mousePress(divider, Qt::LeftButton, {}, QPoint(1, 100));
    QTest::mouseMove(divider, divider->mapFrom(view, QPoint(360, 100)));
    QTest::mouseRelease(divider, Qt::LeftButton, {}, divider->mapFrom(view, QPoint(360, 100)));
    settle();
    EXPECT_EQ(view->handleWidth(), 1);
    EXPECT_GT(outline(window)->width(), 300);
    EXPECT_EQ(outline(window)->verticalScrollBar()->value(), 70);
    expectRowsSideBySide(window);
}

TEST_F(GanttSplitViewControllerTest, TwoWindowsActEachOnItsOwnDocument)
{
    MainWindowController* first = openPlan(QStringLiteral("First"), QSize(1100, 420));
    MainWindowController* second = openPlan(QStringLiteral("Second"), QSize(1100, 420));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    const std::vector<qint64> secondRows = chartRows(second);
    const qint64 picked = chartRows(first)[3];

    // Selecting.
    QTest::mouseClick(outline(first)->viewport(), Qt::LeftButton, {},
                      outline(first)->visualRect(outlineIndex(first, picked)).center());
    EXPECT_EQ(chartSelection(first), std::vector<qint64>{picked});
    EXPECT_TRUE(chartSelection(second).empty());
    EXPECT_TRUE(outlineSelection(second).empty());
    EXPECT_TRUE(second->document()->projectOrganizer()->selectedTaskID.empty());
    rows(second).selectRowsWithTasks({secondRows[7]}, false);
    EXPECT_EQ(outlineSelection(first), std::vector<qint64>{picked});
    EXPECT_EQ(first->document()->projectOrganizer()->selectedTaskID, std::vector<qint64>{picked});

    // Scrolling.
    chart(first)->verticalScrollBar()->setValue(60);
    EXPECT_EQ(outline(first)->verticalScrollBar()->value(), 60);
    EXPECT_EQ(chart(second)->verticalScrollBar()->value(), 0);
    EXPECT_EQ(outline(second)->verticalScrollBar()->value(), 0);

    // Collapsing.
    const qint64 group = chartRows(first)[0];
    ASSERT_NE(TaskProtocolMTG::asGroup(first->document()->project()->taskFromID(group)), nullptr);
    outline(first)->collapse(outlineIndex(first, group));
    settle();
    EXPECT_LT(chartRows(first).size(), secondRows.size());
    EXPECT_EQ(chartRows(second), secondRows);
    EXPECT_EQ(outlineRows(second), secondRows);

    // Deleting the selection of the first.
    NotificationCenter::defaultCenter().post(Notifications::GDeleteTask, QVariant(), first->document());
    settle();
    EXPECT_EQ(first->document()->project()->taskFromID(picked), nullptr);
    EXPECT_NE(second->document()->project()->taskFromID(picked), nullptr);
    EXPECT_EQ(chartRows(second), secondRows);
    EXPECT_EQ(outlineRows(second), secondRows);
    EXPECT_EQ(outlineSelection(second), std::vector<qint64>{secondRows[7]});
    EXPECT_EQ(outlineRows(first), chartRows(first));
}

TEST_F(GanttSplitViewControllerTest, AViewHiddenBehindTheNetworkDiagramCatchesUpWhenShownAgain)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    const std::size_t before = chartRows(window).size();
    window->showNetworkDiagram(true);
    // An item added while the chart is hidden (by the plan itself).
    window->document()->project()->addNewTask(TaskType::Task, chartRows(window).back());
    EXPECT_EQ(chartRows(window).size(), before);
    window->showNetworkDiagram(false);
    settle();
    EXPECT_EQ(chartRows(window).size(), before + 1);
    EXPECT_EQ(outlineRows(window), chartRows(window));
    expectRowsSideBySide(window);
}

// Coming back from the network diagram, the chart shows the selection: the
// last selected item's row becomes the anchor of the next Shift range and is
// scrolled into view, wherever the chart was left.
TEST_F(GanttSplitViewControllerTest, TheChartShownAgainScrollsTheSelectedRowIntoView)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1100, 360));
    ASSERT_NE(window, nullptr);
    const std::vector<qint64> shown = chartRows(window);
    ASSERT_GT(shown.size(), 12u);
    const qint64 last = shown.back();
    // Several items: the request sets no anchor.
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList{shown[2], last},
                                             window->document());
    settle();
    ASSERT_LT(rows(window).lastSelectedRow(), 0);
    chart(window)->setScrollOffset(QPointF(0.0, chart(window)->verticalScrollBar()->minimum()));
    settle();
    window->showNetworkDiagram(true);
    settle();
    window->showNetworkDiagram(false);
    settle();
    EXPECT_EQ(rows(window).lastSelectedRow(), rows(window).rowForTask(last));
    const PGRow* row = rows(window).row(rows(window).rowForTask(last));
    ASSERT_NE(row, nullptr);
    const QRectF view = chart(window)->visibleArea();
    EXPECT_GE(row->y, view.top() + ChartSizes::headerHeight);
    EXPECT_LE(row->y + row->height, view.bottom());
    EXPECT_GT(chart(window)->verticalScrollBar()->value(), 0);
    std::vector<qint64> selected{shown[2], last};
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(outlineSelection(window), selected);
    EXPECT_EQ(window->document()->projectOrganizer()->selectedTaskID, (std::vector<qint64>{shown[2], last}));
    expectRowsSideBySide(window);
}

// Moving the project's start re-dates the plan while drawing is locked and
// then asks for the whole chart: the bars and the axis follow, on screen
// at once and behind the network diagram once the chart shows again.
TEST_F(GanttSplitViewControllerTest, MovingTheProjectStartMovesEveryBarOnScreenAndBehindTheDiagram)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    Project* plan = window->document()->project();
    const auto expectBarsOnTheirDates = [&] {
        int placed = 0;
        for (const PGRow& row : rows(window).rows()) {
            const TaskProtocolMTG* item = plan->taskFromIDInt(row.taskId);
            ASSERT_NE(item, nullptr);
            const std::optional<double> start = chart(window)->axis().hoursForDate(*item->startDate());
            ASSERT_TRUE(start.has_value()) << row.taskId;
            EXPECT_DOUBLE_EQ(row.startHours, *start) << row.taskId;
            ++placed;
        }
        EXPECT_GT(placed, 15);
        EXPECT_EQ(outlineRows(window), chartRows(window));
    };
    ASSERT_TRUE(plan->startDate().has_value());
    const double start = *plan->startDate();

    plan->startDate(DateHelper::addDays(start, -56));
    expectBarsOnTheirDates();

    window->showNetworkDiagram(true);
    plan->startDate(DateHelper::addDays(start, -112));
    window->showNetworkDiagram(false);
    settle();
    expectBarsOnTheirDates();
}

// Undoing a move of the project's start to a later date brings every item
// back before the chart's axis, which the rows' reload after the undo grows
// to: every bar stands on its dates again.
TEST_F(GanttSplitViewControllerTest, UndoingALaterProjectStartShowsEveryBarOnItsDatesAgain)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    Project* plan = window->document()->project();
    ASSERT_TRUE(plan->startDate().has_value());
    const double start = *plan->startDate();
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), window->document());
    plan->startDate(DateHelper::addDays(start, 140));
    settle();
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), window->document());
    settle();
    // The undo puts the plan as it was in place of the edited one.
    plan = window->document()->project();
    ASSERT_EQ(*plan->startDate(), start);
    int placed = 0;
    for (const PGRow& row : rows(window).rows()) {
        const TaskProtocolMTG* item = plan->taskFromIDInt(row.taskId);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(row.taskId);
        EXPECT_TRUE(row.placed);
        const std::optional<double> hours = chart(window)->axis().hoursForDate(*item->startDate());
        ASSERT_TRUE(hours.has_value());
        EXPECT_DOUBLE_EQ(row.startHours, *hours);
        ++placed;
    }
    EXPECT_GT(placed, 15);
}

// A wide re-date from the outline reaches the chart's listeners as one call
// for its rows and whole calls for its arrows, through the split's fan-out
// as the canvas hears it: the chart's bars lie on the new dates, the rows on
// screen are repainted, and the outline tells its view of every changed row.
TEST_F(GanttSplitViewControllerTest, AWideReDateReachesBothViewsAsOneChangeOfManyRows)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    Project* plan = window->document()->project();
    auto* fanOut = dynamic_cast<RowsListenerFanOut*>(rows(window).listener());
    ASSERT_NE(fanOut, nullptr);
    struct Told : ChartRowsListener {
        std::vector<std::vector<int>> rowBatches;
        int arrowBatches = 0;
        std::vector<int> singleRows;
        std::vector<qint64> singleArrows;
        void rowChanged(int row) override { singleRows.push_back(row); }
        void arrowChanged(qint64 link) override { singleArrows.push_back(link); }
        void rowsChanged(const std::vector<int>& rows) override { rowBatches.push_back(rows); }
        void arrowsChanged(const std::vector<qint64>&) override { ++arrowBatches; }
    } told;
    fanOut->add(&told);
    struct Leave {
        RowsListenerFanOut* fanOut;
        ChartRowsListener* listener;
        ~Leave() { fanOut->remove(listener); }
    } leave{fanOut, &told};

    // The first task on screen that other items follow.
    qint64 head = -1;
    for (qint64 id : chartRows(window)) {
        const TaskProtocolMTG* item = plan->taskFromIDInt(id);
        if (!item || item->kind() != TaskType::Task)
            continue;
        for (qint64 link : item->relations()) {
            if (const Relation* relation = plan->relation(link); relation && relation->from() == id)
                head = id;
        }
        if (head >= 0)
            break;
    }
    ASSERT_GE(head, 0);
    GantaTableModel* model = split(window)->outlineModel();
    QSignalSpy outlineChanged(model, &GantaTableModel::dataChanged);
    const QModelIndex cell = model->indexForTask(head, GantaTableModel::DurationColumn);
    const QString longer = model->data(cell, Qt::DisplayRole).toString() == QStringLiteral("23d")
        ? QStringLiteral("29d")
        : QStringLiteral("23d");
    ASSERT_TRUE(model->setData(cell, longer)) << model->lastEditError().toStdString();

    ASSERT_EQ(told.rowBatches.size(), 1u);
    const std::vector<int>& changed = told.rowBatches.front();
    EXPECT_GT(changed.size(), 2u);
    EXPECT_GE(told.arrowBatches, 1);
    EXPECT_EQ(told.singleRows, std::vector<int>{});
    EXPECT_EQ(told.singleArrows, std::vector<qint64>{});
    const QRegion repainted = chart(window)->pendingRepaint();
    int onScreen = 0;
    for (int index : changed) {
        const PGRow* row = rows(window).row(index);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->taskId);
        const TaskProtocolMTG* item = plan->taskFromIDInt(row->taskId);
        const std::optional<double> start = chart(window)->axis().hoursForDate(*item->startDate());
        ASSERT_TRUE(start.has_value());
        EXPECT_DOUBLE_EQ(row->startHours, *start);
        // Its line in the middle of the chart: the bar itself may lie beside the view.
        const QPointF middle(chart(window)->viewport()->width() / 2.0,
                             row->y + row->height / 2.0 - chart(window)->scrollOffset().y());
        if (!row->hidden && chart(window)->viewport()->rect().contains(middle.toPoint())) {
            EXPECT_TRUE(repainted.contains(middle.toPoint()));
            ++onScreen;
        }
    }
    EXPECT_GT(onScreen, 0);

    settle();
    window->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("gantt-redated.png")));
    for (int index : changed) {
        const qint64 id = rows(window).row(index)->taskId;
        SCOPED_TRACE(id);
        const QModelIndex end = model->indexForTask(id, GantaTableModel::EndColumn);
        const bool told = std::any_of(outlineChanged.begin(), outlineChanged.end(), [&](const QList<QVariant>& args) {
            const auto from = args.at(0).value<QModelIndex>();
            const auto to = args.at(1).value<QModelIndex>();
            return from.parent() == end.parent() && from.row() <= end.row() && end.row() <= to.row()
                && from.column() <= end.column() && end.column() <= to.column();
        });
        EXPECT_TRUE(told);
    }
}

// View > Zoom In and Zoom Out step the scale of the window's own chart, by
// their standard keys too, and are off while the network diagram shows.
TEST_F(GanttSplitViewControllerTest, TheViewMenuZoomsTheChartOfItsOwnWindow)
{
    MainWindowController* first = openPlan(QStringLiteral("First"), QSize(1100, 420));
    MainWindowController* second = openPlan(QStringLiteral("Second"), QSize(1100, 420));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ProjectSettings* mine = first->document()->projectSettings();
    ProjectSettings* theirs = second->document()->projectSettings();
    const float otherScale = theirs->horisontalScale();
    EXPECT_EQ(first->zoomInAction()->shortcut(), QKeySequence(QKeySequence::ZoomIn));
    EXPECT_EQ(first->zoomOutAction()->shortcut(), QKeySequence(QKeySequence::ZoomOut));

    float scale = mine->horisontalScale();
    first->zoomOutAction()->trigger();
    EXPECT_FLOAT_EQ(mine->horisontalScale(), ZoomRules::changeHorisontalScale(scale, 50.0).horisontalScale);
    scale = mine->horisontalScale();
    first->zoomInAction()->trigger();
    EXPECT_FLOAT_EQ(mine->horisontalScale(), ZoomRules::changeHorisontalScale(scale, -50.0).horisontalScale);
    EXPECT_FLOAT_EQ(theirs->horisontalScale(), otherScale);

    first->activateWindow();
    chart(first)->setFocus();
    settle();
    scale = mine->horisontalScale();
    QTest::keySequence(first, QKeySequence(QKeySequence::ZoomOut));
    EXPECT_FLOAT_EQ(mine->horisontalScale(), ZoomRules::changeHorisontalScale(scale, 50.0).horisontalScale);

    // In the network diagram the items zoom the diagram, never the chart.
    first->showNetworkDiagram(true);
    EXPECT_TRUE(first->zoomInAction()->isEnabled());
    scale = mine->horisontalScale();
    first->zoomInAction()->trigger();
    EXPECT_FLOAT_EQ(mine->horisontalScale(), scale);
    first->showNetworkDiagram(false);
    EXPECT_TRUE(first->zoomInAction()->isEnabled());
}

// View > Expand, Collapse, Expand All and Collapse All: each enabled when it
// would change a group, each one undo step, in the chart and the outline
// of its own window, and in the network diagram on that view's flags only.
TEST_F(GanttSplitViewControllerTest, TheViewMenuExpandsAndCollapsesGroupsOfItsOwnWindow)
{
    MainWindowController* window = openPlan(QStringLiteral("First"), QSize(1100, 600));
    MainWindowController* other = openPlan(QStringLiteral("Second"), QSize(1100, 600));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(other, nullptr);
    Project* plan = window->document()->project();
    UndoRedoManager* history = window->document()->undoRedoManager();
    const std::vector<qint64> otherRows = chartRows(other);
    std::vector<qint64> groups;
    qint64 task = -1;
    for (qint64 id : chartRows(window)) {
        if (TaskProtocolMTG::asGroup(plan->taskFromID(id)))
            groups.push_back(id);
        else if (task < 0)
            task = id;
    }
    ASSERT_GE(groups.size(), 2u);
    const auto group = [&](qint64 id) { return TaskProtocolMTG::asGroup(plan->taskFromID(id)); };
    const auto select = [&](std::vector<qint64> ids) {
        rows(window).selectRowsWithTasks(ids, false);
        window->refreshViewCommands();
    };
    const auto enabled = [&] {
        return std::vector<bool>{window->expandAction()->isEnabled(), window->collapseAction()->isEnabled(),
                                 window->expandAllAction()->isEnabled(), window->collapseAllAction()->isEnabled()};
    };

    // No group selected: Expand and Collapse are off.
    select({task});
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true}));

    // Collapse the selected group: its rows go in both views, one step.
    select({groups[0]});
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false, true}));
    const std::size_t steps = history->undoArr().size();
    const std::size_t shown = chartRows(window).size();
    window->collapseAction()->trigger();
    settle();
    EXPECT_TRUE(group(groups[0])->collapsedInUI());
    EXPECT_LT(chartRows(window).size(), shown);
    EXPECT_EQ(outlineRows(window), chartRows(window));
    EXPECT_EQ(history->undoArr().size(), steps + 1);

    // One collapsed and one open group selected: both commands are on, and
    // each changes only the group it concerns.
    select({groups[0], groups[1]});
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    window->collapseAction()->trigger();
    settle();
    EXPECT_TRUE(group(groups[0])->collapsedInUI());
    EXPECT_TRUE(group(groups[1])->collapsedInUI());
    window->expandAction()->trigger();
    settle();
    EXPECT_FALSE(group(groups[0])->collapsedInUI());
    EXPECT_FALSE(group(groups[1])->collapsedInUI());
    EXPECT_EQ(chartRows(window).size(), shown);

    // All groups.
    window->collapseAllAction()->trigger();
    settle();
    window->refreshViewCommands();
    for (qint64 id : groups)
        EXPECT_TRUE(group(id)->collapsedInUI()) << id;
    EXPECT_EQ(outlineRows(window), chartRows(window));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, false}));
    // Undone, the plan is open again.
    const std::size_t before = history->undoArr().size();
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), window->document());
    settle();
    EXPECT_EQ(history->undoArr().size(), before - 1);
    plan = window->document()->project();
    EXPECT_FALSE(group(groups[0])->collapsedInUI());
    EXPECT_EQ(chartRows(window).size(), shown);
    EXPECT_EQ(outlineRows(window), chartRows(window));
    // The other window's plan is untouched.
    EXPECT_EQ(chartRows(other), otherRows);

    // In the network diagram only its own flags change.
    window->showNetworkDiagram(true);
    window->refreshViewCommands();
    ASSERT_TRUE(window->collapseAllAction()->isEnabled());
    window->collapseAllAction()->trigger();
    for (qint64 id : groups) {
        EXPECT_TRUE(group(id)->collapsedInUIND()) << id;
        EXPECT_FALSE(group(id)->collapsedInUI()) << id;
    }
    window->showNetworkDiagram(false);
    settle();
    EXPECT_EQ(chartRows(window).size(), shown);
}

// A fold that hides the current row leaves the row hidden: the views then
// scroll to the group that holds it, and open nothing to show it.
TEST_F(GanttSplitViewControllerTest, FoldingTheGroupOfTheCurrentRowKeepsItFoldedInBothViews)
{
    const struct {
        const char* name;
        bool all;
    } cases[] = {{"Collapse All", true}, {"Collapse with the group and its child selected", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        controller = std::make_unique<DocumentController>();
        auto scripted = std::make_unique<PlanPrompts>();
        prompts = scripted.get();
        controller->setPrompts(std::move(scripted));
        MainWindowController* window = openPlan(QString::fromLatin1(c.all ? "All" : "Selected"), QSize(1100, 420));
        ASSERT_NE(window, nullptr);
        const Project* plan = window->document()->project();
        std::vector<qint64> groups;
        for (qint64 id : chartRows(window))
            if (TaskProtocolMTG::asGroup(plan->taskFromID(id)))
                groups.push_back(id);
        ASSERT_GE(groups.size(), 2u);
        const std::vector<qint64> shown = chartRows(window);
        ASSERT_TRUE(TaskProtocolMTG::asGroup(plan->taskFromID(shown[0])));
        const qint64 child = shown[1];
        ASSERT_EQ(plan->taskFromID(child)->father(), shown[0]);
        // The child is the current row, as a click on it makes it.
        rows(window).selectRowsWithTasks(c.all ? std::vector<qint64>{child} : std::vector<qint64>{child, shown[0]},
                                         false);
        rows(window).setLastTapedRow(rows(window).rowForTask(child));
        window->refreshViewCommands();
        // The rows scrolled away from it.
        chart(window)->setScrollOffset(QPointF(0.0, chart(window)->verticalScrollBar()->maximum()));
        settle();
        ASSERT_GT(chart(window)->verticalScrollBar()->value(), 0);
        const std::size_t steps = window->document()->undoRedoManager()->undoArr().size();

        (c.all ? window->collapseAllAction() : window->collapseAction())->trigger();
        settle();
        window->refreshViewCommands();

        plan = window->document()->project();
        for (qint64 id : c.all ? groups : std::vector<qint64>{shown[0]})
            EXPECT_TRUE(TaskProtocolMTG::asGroup(plan->taskFromID(id))->collapsedInUI()) << id;
        EXPECT_FALSE(outline(window)->isExpanded(outlineIndex(window, shown[0])));
        EXPECT_EQ(outlineRows(window), chartRows(window));
        EXPECT_EQ(window->document()->undoRedoManager()->undoArr().size(), steps + 1);
        EXPECT_FALSE((c.all ? window->collapseAllAction() : window->collapseAction())->isEnabled());
        // The group's row is in view in both, side by side, with the
        // chart's collapse button whole.
        const QRect group = outline(window)->visualRect(outlineIndex(window, shown[0]));
        EXPECT_TRUE(outline(window)->viewport()->rect().contains(group)) << group.y();
        expectRowsSideBySide(window);
        const PGRow* folded = rows(window).row(rows(window).rowForTask(shown[0]));
        ASSERT_NE(folded, nullptr);
        const QRectF button = BarGeometry::collapseButtonFrame(folded->bar, folded->height).translated(0.0, folded->y);
        EXPECT_TRUE(chart(window)->visibleArea().contains(button)) << button.left();
    }
}

// Collapse All with nothing selected names no item: its undo selects
// nothing and leaves the chart where it is, rather than jumping to an item
// an earlier edit changed.
TEST_F(GanttSplitViewControllerTest, UndoingCollapseAllWithNothingSelectedLeavesTheChartWhereItIs)
{
    MainWindowController* window = openPlan(QStringLiteral("First"), QSize(1100, 600));
    ASSERT_NE(window, nullptr);
    Project* plan = window->document()->project();
    // An earlier edit of the last task.
    Task* last = nullptr;
    for (TaskProtocolMTG* item : plan->items())
        if (auto* task = dynamic_cast<Task*>(item))
            last = task;
    ASSERT_NE(last, nullptr);
    last->duration(last->duration() + 8 * 3600.0);
    settle();
    rows(window).selectRowsWithTasks({}, false);
    window->refreshViewCommands();
    GantView& chart = *window->ganttSplitView()->chart();
    chart.setScrollOffset(QPointF(0.0, chart.scrollOffset().y()));
    settle();
    const QPointF before = chart.scrollOffset();

    window->collapseAllAction()->trigger();
    settle();
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), window->document());
    settle();
    EXPECT_TRUE(rows(window).selection().empty());
    EXPECT_EQ(chart.scrollOffset(), before);
}

// With the filter showing tasks only, no group has a row to fold: the View
// menu's folding commands are off, and run all the same they record no undo
// step.
TEST_F(GanttSplitViewControllerTest, FoldingRecordsNoStepWhenTheFilterHidesEveryGroup)
{
    MainWindowController* window = openPlan(QStringLiteral("First"), QSize(1100, 600));
    ASSERT_NE(window, nullptr);
    Project* plan = window->document()->project();
    std::vector<qint64> groups;
    std::vector<bool> folded;
    for (const TaskProtocolMTG* item : plan->items()) {
        if (const Group* group = TaskProtocolMTG::asGroup(item)) {
            groups.push_back(item->uniqueID());
            folded.push_back(group->collapsedInUI());
        }
    }
    ASSERT_FALSE(groups.empty());
    ASSERT_NE(std::count(folded.begin(), folded.end(), false), 0);
    plan->filter(TaskFilterCode::Kind::PlainTasks);
    settle();
    UndoRedoManager* history = window->document()->undoRedoManager();
    const std::size_t steps = history->undoArr().size();
    rows(window).selectRowsWithTasks(groups, false);
    window->refreshViewCommands();
    for (QAction* action : {window->expandAction(), window->collapseAction(), window->expandAllAction(),
                            window->collapseAllAction()}) {
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_FALSE(action->isEnabled());
        action->trigger();
        settle();
        EXPECT_EQ(history->undoArr().size(), steps);
        EXPECT_FALSE(history->hasBuffer());
    }
    for (std::size_t k = 0; k < groups.size(); ++k)
        EXPECT_EQ(TaskProtocolMTG::asGroup(plan->taskFromID(groups[k]))->collapsedInUI(), folded[k]) << groups[k];
}

TEST_F(GanttSplitViewControllerTest, UndoAndRedoShowTheWholePlanAgainInBothViews)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    const std::vector<qint64> before = chartRows(window);
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList{before[6]}, window->document());
    NotificationCenter::defaultCenter().post(Notifications::GroupTasks, QVariant(), window->document());
    settle();
    const std::vector<qint64> grouped = chartRows(window);
    ASSERT_EQ(grouped.size(), before.size() + 1);
    EXPECT_EQ(outlineRows(window), grouped);

    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), window->document());
    settle();
    EXPECT_EQ(chartRows(window), before);
    EXPECT_EQ(outlineRows(window), before);
    expectRowsSideBySide(window);
    NotificationCenter::defaultCenter().post(Notifications::WillRedo, QVariant(), window->document());
    settle();
    EXPECT_EQ(chartRows(window), grouped);
    EXPECT_EQ(outlineRows(window), grouped);
    expectRowsSideBySide(window);
}

// The outline hears of an undo or a redo once the plan is in place, not
// while it is read (which would reload it twice), and shows the restored
// values.
TEST_F(GanttSplitViewControllerTest, UndoAndRedoReloadTheOutlineOnlyOnceThePlanIsInPlace)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    GantaTableModel* model = split(window)->outlineModel();
    const UndoRedoManager* history = window->document()->undoRedoManager();
    qint64 taskID = -1;
    for (qint64 id : chartRows(window)) {
        if (const TaskProtocolMTG* item = window->document()->project()->taskFromIDInt(id);
            item && item->kind() == TaskType::Task) {
            taskID = id;
            break;
        }
    }
    ASSERT_GE(taskID, 0);
    const auto shown = [&] {
        return model->data(model->indexForTask(taskID, GantaTableModel::DurationColumn), Qt::DisplayRole).toString();
    };
    const QString before = shown();
    const QString longer = before == QStringLiteral("23d") ? QStringLiteral("29d") : QStringLiteral("23d");
    ASSERT_TRUE(model->setData(model->indexForTask(taskID, GantaTableModel::DurationColumn), longer))
        << model->lastEditError().toStdString();
    settle();
    ASSERT_EQ(shown(), longer);

    int whileRead = 0;
    int after = 0;
    const auto count = [&] { ++(history->isLocked() ? whileRead : after); };
    const QMetaObject::Connection changed = QObject::connect(
        model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            if (!topLeft.parent().isValid() && topLeft.row() == 0 && bottomRight.row() == model->rowCount() - 1)
                count();
        });
    const QMetaObject::Connection reset = QObject::connect(model, &QAbstractItemModel::modelReset, count);
    for (const auto& [name, expected] :
         {std::pair{Notifications::WillUndo, before}, std::pair{Notifications::WillRedo, longer}}) {
        SCOPED_TRACE(name.toStdString());
        whileRead = 0;
        after = 0;
        NotificationCenter::defaultCenter().post(name, QVariant(), window->document());
        settle();
        EXPECT_EQ(whileRead, 0);
        EXPECT_GE(after, 1);
        EXPECT_EQ(shown(), expected);
    }
    QObject::disconnect(changed);
    QObject::disconnect(reset);
}

// Escape during a chart drag shows the plan as it was in both views, with
// no step to undo and the window not marked modified.
TEST_F(GanttSplitViewControllerTest, EscapeDuringAChartDragShowsThePlanAsItWasInBothViews)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    GantView* canvas = chart(window);
    const PGRow* row = wideTaskRow(window);
    ASSERT_NE(row, nullptr);
    const qint64 id = row->taskId;
    canvas->setScrollOffset(QPointF(std::max(0.0, row->bar.left() - 40.0), canvas->scrollOffset().y()));
    settle();
    const auto startText = [&] {
        GantaTableModel* model = outline(window)->outlineModel();
        return model->data(model->indexForTask(id, 3)).toString();
    };
    const QString before = startText();
    ASSERT_FALSE(window->document()->isDocumentEdited());

    const QPointF from = QPointF(row->bar.left() + 10, row->y + row->bar.center().y()) - canvas->scrollOffset();
    startBarDrag(canvas, from);
    settle();
    ASSERT_NE(startText(), before);
    QTest::keyClick(canvas, Qt::Key_Escape);
    sendMouse(canvas, QEvent::MouseButtonRelease, from + QPointF(160, 0), Qt::NoButton);
    settle();
    EXPECT_EQ(startText(), before);
    EXPECT_EQ(outlineRows(window), chartRows(window));
    EXPECT_FALSE(window->document()->isDocumentEdited());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->document()->undoRedoManager()->undoArr().empty());
}

// Each step of a bar drag in the window, the critical path shown, leaves
// the rows out of reach of the view to be placed when first read: read row
// by row from the bottom up or all at once, every bar, critical mark and
// arrow is the one a chart built anew over the same plan shows.
TEST_F(GanttSplitViewControllerTest, EveryDragStepShowsTheRowsAndArrowsOfAChartBuiltAnew)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1200, 320));
    ASSERT_NE(window, nullptr);
    window->document()->projectSettings()->criticalPath().setEnabled(true);
    settle();
    GantView* canvas = chart(window);
    const PGRow* row = wideTaskRow(window);
    ASSERT_NE(row, nullptr);
    const QPointF from = scrollToBar(canvas, *row);
    sendMouse(canvas, QEvent::MouseMove, from, Qt::NoButton);
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    std::size_t waited = 0;
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        sendMouse(canvas, QEvent::MouseMove, from + QPointF(40.0 * step, 0), Qt::LeftButton);
        settle();
        const RowOrganaizer& shown = rows(window);
        waited += shown.waitingCount();
        RowOrganaizer fresh(window->document(), &canvas->axis());
        fresh.setContentWidth(shown.contentWidth());
        fresh.reBuildAllRows();
        fresh.reBuildConnections();
        ASSERT_EQ(shown.records().size(), fresh.rows().size());
        for (std::size_t i = fresh.rows().size(); i-- > 0;) {
            const PGRow& kept = step % 2 ? *shown.row(static_cast<int>(i)) : shown.rows()[i];
            const PGRow& built = fresh.rows()[i];
            SCOPED_TRACE(built.taskId);
            EXPECT_EQ(kept.taskId, built.taskId);
            EXPECT_EQ(kept.startHours, built.startHours);
            EXPECT_EQ(kept.endHours, built.endHours);
            EXPECT_EQ(kept.bar, built.bar);
            EXPECT_EQ(kept.critical, built.critical);
            EXPECT_EQ(kept.complited, built.complited);
        }
        for (const auto& [id, built] : fresh.connectionOrginizer().relationsToArrowOrginizers()) {
            SCOPED_TRACE(id);
            const ConnectionOrginizer::Arrow* kept = shown.connectionOrginizer().arrow(id);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->shown, built.shown);
            EXPECT_EQ(kept->critical, built.critical);
            EXPECT_EQ(kept->route.arrowPointsArr, built.route.arrowPointsArr);
        }
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, from + QPointF(160, 0), Qt::NoButton);
    settle();
    EXPECT_GT(waited, 0u);
}

// What the window shows after each step of a bar drag, the critical path
// shown, is what it shows once every part of it is painted anew: the
// repaints each step asks for reach every pixel that changed. At this size
// the screen holds the dragged bar, its group's bar, the inspector's dates
// and the scroll buttons of the bars out of view; the successors lie off to
// the right. The screen's copy is read, not a fresh rendering of the widgets.
TEST_F(GanttSplitViewControllerTest, EveryDragStepLeavesOnScreenWhatAWholeRepaintShows)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1200, 520));
    ASSERT_NE(window, nullptr);
    window->document()->projectSettings()->criticalPath().setEnabled(true);
    settle();
    GantView* canvas = chart(window);
    const PGRow* row = wideTaskRow(window);
    ASSERT_NE(row, nullptr);
    const qint64 dragged = row->taskId;
    const QPointF from = scrollToBar(canvas, *row);
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const auto onScreen = [&] { return screen->grabWindow(window->winId()).toImage(); };
    const QDir output(QStringLiteral(CORVANE_TEST_OUTPUT_DIR));
    const double before = *window->document()->project()->taskFromIDInt(dragged)->startDate();
    sendMouse(canvas, QEvent::MouseMove, from, Qt::NoButton);
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    settle();
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        sendMouse(canvas, QEvent::MouseMove, from + QPointF(40.0 * step, 0), Qt::LeftButton);
        settle();
        const QImage shown = onScreen();
        ASSERT_FALSE(shown.isNull());
        shown.save(output.filePath(QStringLiteral("drag-step-%1.png").arg(step)));
        window->update();
        for (QWidget* part : window->findChildren<QWidget*>())
            part->update();
        settle();
        const QImage whole = onScreen();
        whole.save(output.filePath(QStringLiteral("drag-step-%1-whole.png").arg(step)));
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole) << "stale pixels after the step; see drag-step-" << step << ".png";
    }
    EXPECT_NE(*window->document()->project()->taskFromIDInt(dragged)->startDate(), before);
    sendMouse(canvas, QEvent::MouseButtonRelease, from + QPointF(160, 0), Qt::NoButton);
    settle();
}

TEST_F(GanttSplitViewControllerTest, RevertingShowsThePlanAsSavedInBothViews)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    const std::vector<qint64> saved = chartRows(window);
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList{saved[6], saved[7]},
                                             window->document());
    NotificationCenter::defaultCenter().post(Notifications::GDeleteTask, QVariant(), window->document());
    settle();
    ASSERT_EQ(chartRows(window).size(), saved.size() - 2);
    ASSERT_TRUE(window->revert());
    settle();
    EXPECT_EQ(chartRows(window), saved);
    EXPECT_EQ(outlineRows(window), saved);
    for (const PGRow& row : rows(window).rows())
        EXPECT_EQ(row.kind, window->document()->project()->taskFromID(row.taskId)->kind());
    expectRowsSideBySide(window);
}

TEST_F(GanttSplitViewControllerTest, ThePlanAsksTheWindowsViewsForWhatItsAnnouncementsDoNotCarry)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    CVDocument* document = window->document();
    EXPECT_NE(document->views(), nullptr);
    const Project* plan = document->project();
    ProjectSettings* settings = document->projectSettings();
    ASSERT_FALSE(settings->criticalPathEnabled());

    // Switching the critical path on and off redraws the chart's bars at once.
    settings->criticalPath().setEnabled(true);
    std::size_t critical = 0;
    for (const PGRow& row : rows(window).rows()) {
        SCOPED_TRACE(row.taskId);
        EXPECT_EQ(row.critical, plan->taskFromID(row.taskId)->isCriticalPath());
        critical += row.critical ? 1 : 0;
    }
    EXPECT_GT(critical, 0u);
    settings->criticalPath().setEnabled(false);
    for (const PGRow& row : rows(window).rows())
        EXPECT_FALSE(row.critical);

    // Views that go leave nothing behind in a document that lives on.
    std::unique_ptr<CVDocument> lasting = CVDocument::newDocument();
    {
        GanttSplitViewController view(lasting.get());
        EXPECT_NE(lasting->views(), nullptr);
    }
    EXPECT_EQ(lasting->views(), nullptr);
}

TEST_F(GanttSplitViewControllerTest, ClosingASavedPlanLeavesThePictureOfItsChartInThePackage)
{
    const auto previewOf = [this](const QString& name) {
        return QImage(path(name + QStringLiteral(".cvpx/QuickLook/Preview.jpg")));
    };

    // Unchanged since it was opened: the picture is written on its own.
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    chart(window)->verticalScrollBar()->setValue(30);
    const QImage expected = split(window)->chartImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(expected.size(), chart(window)->viewport()->size());
    EXPECT_TRUE(previewOf(QStringLiteral("Software")).isNull());
    EXPECT_TRUE(window->close());
    settle();
    const QImage written = previewOf(QStringLiteral("Software"));
    ASSERT_FALSE(written.isNull());
    written.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("gantt-preview.png")));
    ASSERT_EQ(written.size(), expected.size());
    // The picture of the chart as it was shown (through the encoder's loss):
    // compared block by block, where the bars, the header and the rows are.
    const QImage smallWritten = written.convertToFormat(QImage::Format_RGB32).scaled(
        expected.width() / 16, expected.height() / 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage smallExpected = expected.convertToFormat(QImage::Format_RGB32).scaled(
        smallWritten.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0.0;
    std::set<QRgb> colours;
    for (int y = 0; y < smallWritten.height(); ++y)
        for (int x = 0; x < smallWritten.width(); ++x) {
            const QRgb a = smallWritten.pixel(x, y);
            const QRgb b = smallExpected.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            colours.insert(b & 0xF0F0F0);
        }
    EXPECT_LT(difference / (3.0 * smallWritten.width() * smallWritten.height()), 12.0);
    EXPECT_GT(colours.size(), 3u) << "the chart's picture is no empty area";

    // It opens as before, and a changed plan closed without saving keeps the
    // picture of what the package holds.
    window = controller->openDocument(path(QStringLiteral("Software.cvpx")));
    ASSERT_NE(window, nullptr);
    settle();
    QFile::remove(path(QStringLiteral("Software.cvpx/QuickLook/Preview.jpg")));
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Discard};
    EXPECT_TRUE(window->close());
    settle();
    EXPECT_TRUE(previewOf(QStringLiteral("Software")).isNull());

    // Saved on the way out, the picture goes along with the plan.
    window = controller->openDocument(path(QStringLiteral("Software.cvpx")));
    ASSERT_NE(window, nullptr);
    settle();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
    const int items = window->document()->project()->taskCount();
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
    EXPECT_TRUE(window->close());
    settle();
    EXPECT_FALSE(previewOf(QStringLiteral("Software")).isNull());
    window = controller->openDocument(path(QStringLiteral("Software.cvpx")));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->document()->project()->taskCount(), items);
}

} // namespace

// The software plan with three people shown in the resource band, each
// assigned to a few of its tasks, saved and opened again.
TEST_F(GanttSplitViewControllerTest, TheResourceBandLiesUnderTheTimeScaleWithTheRowsStillSideBySide)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"), QSize(1200, 620));
    ASSERT_NE(window, nullptr);
    // Without shown resources there is no band and no room kept for one.
    EXPECT_FALSE(split(window)->resourceBand()->isVisible());
    EXPECT_FALSE(split(window)->bandFiller()->isVisible());
    EXPECT_EQ(chart(window)->verticalScrollBar()->minimum(), 0);

    CVDocument* document = window->document();
    Project* project = document->project();
    std::vector<Task*> tasks;
    for (qint64 id : chartRows(window))
        if (auto* task = dynamic_cast<Task*>(project->taskFromID(id)))
            tasks.push_back(task);
    ASSERT_GE(tasks.size(), 6u);
    std::vector<qint64> shown;
    const QStringList names{QStringLiteral("Ada"), QStringLiteral("Grace"), QStringLiteral("Linus")};
    for (int person = 0; person < names.size(); ++person) {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        auto staff = std::make_unique<Staff>(document, id, names[person]);
        staff->setUnit(100.0);
        Staff* stored = staff.get();
        project->addResourcesObject(std::move(staff));
        project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, document));
        shown.push_back(id);
        for (int step = 0; step < 2; ++step) {
            const int index = person + 2 * step;
            Task* task = tasks[static_cast<std::size_t>(index)];
            task->addResourceWithID(id);
            task->setAssigment(person == 1 ? 150.0 : 100.0, id);
        }
    }
    project->setShowingResources(shown);
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
    document->updateChangeCount(CVDocument::NSChangeDone);
    ASSERT_TRUE(window->close());
    settle();
    window = controller->openDocument(path(QStringLiteral("Software.cvpx")));
    ASSERT_NE(window, nullptr);
    window->resize(1200, 620);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();

    // One 35-point row per person, directly under the time scale, as wide
    // as the chart's view; the filler beside it under the outline's header.
    ResourceScrollView* band = split(window)->resourceBand();
    const int header = static_cast<int>(ChartSizes::headerHeight);
    ASSERT_EQ(band->rows().rows().size(), 3u);
    EXPECT_EQ(band->bandHeight(), 105);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->geometry(), QRect(0, header, chart(window)->viewport()->width(), 105));
    QWidget* filler = split(window)->bandFiller();
    EXPECT_TRUE(filler->isVisible());
    EXPECT_EQ(filler->mapTo(split(window), QPoint(0, 0)).y(), band->mapTo(split(window), QPoint(0, 0)).y());
    EXPECT_EQ(filler->height(), 105);
    EXPECT_EQ(outline(window)->header()->height(), header + 105);
    // At the top the first row starts right below the band, in both views.
    QScrollBar* chartBar = chart(window)->verticalScrollBar();
    QScrollBar* outlineBar = outline(window)->verticalScrollBar();
    EXPECT_EQ(chartBar->value(), -105);
    const PGRow* first = rows(window).row(rows(window).visibleRows().front());
    EXPECT_EQ(chart(window)->viewport()->mapTo(split(window), QPoint(0, static_cast<int>(first->y - chartBar->value()))).y(),
              band->mapTo(split(window), QPoint(0, band->height())).y());
    expectRowsSideBySide(window);

    const QImage shot = window->grab().toImage();
    shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("gantt-window-resources.png")));
    EXPECT_EQ(band->lastStats().rows, 3);
    EXPECT_GT(band->lastStats().bars, 0) << "the people's loads are drawn";
    // The chart's picture (the package's preview) shows the band as the
    // window does.
    const QImage picture = split(window)->chartImage().convertToFormat(QImage::Format_RGB32);
    const QImage onScreen = band->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(picture.height(), header + 105);
    int differing = 0;
    for (int y = 0; y < 105; y += 3)
        for (int x = 0; x < std::min(picture.width(), onScreen.width()); x += 3)
            differing += picture.pixel(x, header + y) != onScreen.pixel(x, y);
    EXPECT_LT(differing, 40);

    // Both views scroll together with the band in place, to the very bottom.
    for (int value : {95, chartBar->maximum(), -105}) {
        SCOPED_TRACE(value);
        chartBar->setValue(value);
        EXPECT_EQ(outlineBar->value(), value + 105);
        expectRowsSideBySide(window);
    }
    outlineBar->setValue(41);
    EXPECT_EQ(chartBar->value(), 41 - 105);
    expectRowsSideBySide(window);

    // The band follows the chart sideways and through a zoom.
    chart(window)->horizontalScrollBar()->setValue(300);
    EXPECT_EQ(band->horizontalOffset(), 300.0);
    chart(window)->setTimeMode(TimeMode::Week);
    settle();
    EXPECT_EQ(band->horizontalOffset(), chart(window)->horizontalScrollBar()->value());
    const PGRow* top = rows(window).row(rows(window).visibleRows().front());
    const int planStart = static_cast<int>(std::max(0.0, top->barOnCanvas().left() - 20.0));
    chart(window)->horizontalScrollBar()->setValue(planStart);
    settle();
    EXPECT_EQ(band->horizontalOffset(), planStart);
    window->grab().save(
        QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("gantt-window-resources-weeks.png")));
    EXPECT_GT(band->lastStats().bars, 0);

    // Hiding every person takes the band away and the rows move up to the
    // time scale in both views.
    for (qint64 id : shown)
        band->rows().removeResourceWithID(id);
    settle();
    EXPECT_FALSE(band->isVisible());
    EXPECT_FALSE(filler->isVisible());
    EXPECT_EQ(outline(window)->header()->height(), header);
    EXPECT_EQ(chartBar->minimum(), 0);
    expectRowsSideBySide(window);
}

// A secondary click in a window's outline opens the chart's menu on that
// window's plan, also while another window is the active one: the clicked
// row is selected, its command shows in both views of that window only, as
// one undo step of that window. Deselect All of the Edit menu clears the
// outline's selection.
TEST_F(GanttSplitViewControllerTest, TheOutlinesContextMenuEditsItsOwnWindowsPlan)
{
    MainWindowController* first = openPlan(QStringLiteral("First"));
    MainWindowController* second = openPlan(QStringLiteral("Second"));
    ASSERT_TRUE(first && second);
    second->activateWindow();
    settle();
    const std::vector<qint64> ids = chartRows(first);
    ASSERT_GT(ids.size(), 3u);
    const qint64 group = ids[0];
    const qint64 inside = ids[2];
    ASSERT_EQ(first->document()->project()->taskFromID(inside)->father(), group);
    QStringList seen;
    outline(first)->setMenuRunner([&seen](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions()) {
            seen.append(action->text());
            if (action->text() == QStringLiteral("Move"))
                for (QAction* inner : action->menu()->actions())
                    if (inner->text() == QStringLiteral("Left"))
                        inner->trigger();
        }
    });
    const std::size_t firstSteps = first->document()->undoRedoManager()->undoArr().size();
    const std::size_t secondSteps = second->document()->undoRedoManager()->undoArr().size();
    QWidget* rowsArea = outline(first)->viewport();
    const QPoint at = outline(first)->visualRect(outlineIndex(first, inside)).center();
    QTest::mousePress(rowsArea, Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, rowsArea->mapToGlobal(at));
    QApplication::sendEvent(rowsArea, &menuEvent);
    QTest::mouseRelease(rowsArea, Qt::RightButton, {}, at);
    settle();
    EXPECT_EQ(seen, (QStringList{"Add", "Cut", "Copy", "Paste", "Delete", "", "Move", "Group create", "Ungroup",
                                 "Expand Group", "Collapsed Group", "Type", "", "Task Prefix", "Left Label",
                                 "Right Label"}));
    EXPECT_EQ(first->document()->project()->taskFromID(inside)->father(), -1);
    EXPECT_EQ(second->document()->project()->taskFromID(inside)->father(), group);
    EXPECT_EQ(first->document()->undoRedoManager()->undoArr().size(), firstSteps + 1);
    EXPECT_EQ(second->document()->undoRedoManager()->undoArr().size(), secondSteps);
    EXPECT_EQ(outlineRows(first), chartRows(first));
    EXPECT_FALSE(outlineIndex(first, inside).parent().isValid());
    EXPECT_EQ(outlineSelection(first), std::vector<qint64>{inside});
    EXPECT_EQ(chartSelection(first), std::vector<qint64>{inside});
    EXPECT_EQ(chartRows(second), ids);

    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    outline(first)->setFocus();
    settle();
    ASSERT_NE(action(first, QStringLiteral("Deselect All")), nullptr);
    action(first, QStringLiteral("Deselect All"))->trigger();
    settle();
    EXPECT_TRUE(outlineSelection(first).empty());
    EXPECT_TRUE(first->document()->projectOrganizer()->selectedTaskID.empty());
    action(first, QStringLiteral("&Undo"))->trigger();
    settle();
    EXPECT_EQ(first->document()->project()->taskFromID(inside)->father(), group);
    EXPECT_EQ(outlineRows(first), ids);
    EXPECT_EQ(chartRows(first), ids);
}

// The Edit menu shows which commands the view can run on the selection,
// open or closed: its keys follow the same state.
TEST_F(GanttSplitViewControllerTest, TheEditMenuShowsWhatTheFocusedViewCanDo)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    QMenu* edit = nullptr;
    for (QAction* top : window->menuBar()->actions())
        if (top->text() == QStringLiteral("&Edit"))
            edit = top->menu();
    ASSERT_NE(edit, nullptr);
    const auto enabled = [edit] {
        QStringList on;
        for (QAction* action : edit->actions())
            if (!action->isSeparator() && action->isEnabled())
                on.append(action->text());
        return on;
    };
    // Preferences has nothing to do with the focused view: always enabled.
    const QString preferences = QStringLiteral("Pr&eferences…");
    Pasteboard::general().clear();
    for (QWidget* view : {static_cast<QWidget*>(outline(window)), static_cast<QWidget*>(chart(window))}) {
        SCOPED_TRACE(view->objectName().toStdString());
        view->setFocus();
        NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList(), window->document());
        settle();
        emit edit->aboutToShow();
        EXPECT_EQ(enabled(), (QStringList{"Select &All", preferences}));
        emit edit->aboutToHide();
        EXPECT_EQ(enabled(), (QStringList{"Select &All", preferences}));
        // Something on the pasteboard turns Paste on.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        settle();
        EXPECT_EQ(enabled(), (QStringList{"&Paste", "Select &All", preferences}));
        Pasteboard::general().clear();
        settle();
        NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList{chartRows(window)[2]},
                                                 window->document());
        settle();
        emit edit->aboutToShow();
        EXPECT_EQ(enabled(), (QStringList{"Cu&t", "&Copy", "&Delete", "Select &All", "Deselect All", preferences}));
        emit edit->aboutToHide();
        EXPECT_EQ(enabled(), (QStringList{"Cu&t", "&Copy", "&Delete", "Select &All", "Deselect All", preferences}));
    }
}

// Paste and Select All of the window's Edit menu act as the focused view's
// own: the chart pastes around the row last clicked and the outline around
// its selected row, each asking where; the chart selects every item, the
// outline its open rows. Delete is the same in both.
TEST_F(GanttSplitViewControllerTest, TheEditMenuActsInTheViewWithTheFocus)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    const auto action = [window](const QString& text) { return GanttSplitViewControllerTest::action(window, text); };
    for (const QString& text : {QStringLiteral("&Paste"), QStringLiteral("&Delete"), QStringLiteral("Select &All")})
        ASSERT_NE(action(text), nullptr) << text.toStdString();
    CVDocument* document = window->document();
    const auto select = [document](qint64 id) {
        NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList{id}, document);
    };
    const auto chooseBefore = [](QMenu& menu, const QPoint&) {
        for (QAction* place : menu.actions())
            if (place->text() == QStringLiteral("Before"))
                place->trigger();
    };
    // The item pasted since `before`, and the row after it.
    const auto pasted = [window](const std::vector<qint64>& before) -> std::pair<qint64, qint64> {
        const std::vector<qint64> now = chartRows(window);
        for (std::size_t row = 0; row + 1 < now.size(); ++row)
            if (std::find(before.begin(), before.end(), now[row]) == before.end())
                return {now[row], now[row + 1]};
        return {-1, -1};
    };
    const std::vector<qint64> ids = chartRows(window);
    ASSERT_GT(ids.size(), 12u);
    select(ids[5]);
    settle();
    action(QStringLiteral("&Copy"))->trigger();
    settle();

    // The chart: around the clicked row, asking where.
    int asked = 0;
    chart(window)->setContextMenuRunner([&](QMenu& menu, const QPoint& at) { ++asked; chooseBefore(menu, at); });
    const PGRow* tapped = rows(window).row(rows(window).rowForTask(ids[9]));
    QTest::mouseClick(chart(window)->viewport(), Qt::LeftButton, {},
                      QPoint(200, static_cast<int>(tapped->y - chart(window)->scrollOffset().y() + tapped->height / 2)));
    settle();
    chart(window)->setFocus();
    std::vector<qint64> before = chartRows(window);
    action(QStringLiteral("&Paste"))->trigger();
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chartRows(window).size(), before.size() + 1);
    EXPECT_EQ(pasted(before).second, ids[9]);

    // The outline: around its selected row.
    int outlineAsked = 0;
    outline(window)->setMenuRunner([&](QMenu& menu, const QPoint& at) { ++outlineAsked; chooseBefore(menu, at); });
    outline(window)->setFocus();
    select(ids[10]);
    settle();
    before = chartRows(window);
    action(QStringLiteral("&Paste"))->trigger();
    settle();
    EXPECT_EQ(outlineAsked, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pasted(before).second, ids[10]);

    // Delete takes the selected item from either view.
    for (QWidget* view : {static_cast<QWidget*>(chart(window)), static_cast<QWidget*>(outline(window))}) {
        view->setFocus();
        const qint64 gone = chartRows(window)[3];
        select(gone);
        settle();
        action(QStringLiteral("&Delete"))->trigger();
        settle();
        EXPECT_EQ(window->document()->project()->taskFromID(gone), nullptr);
    }

    // Select All with the first group closed: every item of the plan, from
    // the outline as from the chart.
    outline(window)->collapse(outlineIndex(window, chartRows(window)[0]));
    settle();
    const std::size_t open = chartRows(window).size();
    const auto everything = static_cast<std::size_t>(window->document()->project()->taskCount());
    ASSERT_LT(open, everything);
    outline(window)->setFocus();
    action(QStringLiteral("Select &All"))->trigger();
    settle();
    EXPECT_EQ(window->document()->projectOrganizer()->selectedTaskID.size(), everything);
    select(chartRows(window)[1]);
    settle();
    ASSERT_EQ(window->document()->projectOrganizer()->selectedTaskID.size(), 1u);
    chart(window)->setFocus();
    action(QStringLiteral("Select &All"))->trigger();
    settle();
    EXPECT_EQ(window->document()->projectOrganizer()->selectedTaskID.size(), everything);
}

TEST_F(GanttSplitViewControllerTest, BackspaceInAnEmptyOutlineFieldDeletesTheSelectedItemAsOneUndoStep)
{
    MainWindowController* window = openPlan(QStringLiteral("Backspace.cvpx"));
    ASSERT_NE(window, nullptr);
    const qint64 gone = chartRows(window)[3];
    ASSERT_NE(window->document()->project()->taskFromID(gone), nullptr);
    OutlineViewHideableOutline* view = outline(window);
    const QModelIndex title = outlineIndex(window, gone).siblingAtColumn(GantaTableModel::TitleColumn);
    view->scrollTo(title);
    // One click selects the row and opens its title.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(title).center());
    settle();
    auto* field = qobject_cast<QLineEdit*>(view->indexWidget(title));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(window->document()->projectOrganizer()->selectedTaskID, std::vector<qint64>{gone});
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
    EXPECT_NE(window->document()->project()->taskFromID(gone), nullptr);
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(window->document()->project()->taskFromID(gone), nullptr);
    const std::vector<qint64> shown = outlineRows(window);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), gone), shown.end());
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), window->document());
    settle();
    EXPECT_NE(window->document()->project()->taskFromID(gone), nullptr);
}

// A group made from the outline's context menu: when the focus comes back
// to the outline from the closed menu, the rows look exactly as in a window
// that opens the plan anew with the group clicked, no row showing a frame
// of its own, and the arrow keys go on from the new group. Also with people
// shown in the resource band above the rows.
TEST_F(GanttSplitViewControllerTest, AGroupMadeFromTheOutlinesMenuLooksAsInAFreshWindowAndTheKeysGoOnFromIt)
{
    const QSize size(1200, 620);
    for (const int people : {0, 2}) {
        SCOPED_TRACE(people);
        const QString name = QStringLiteral("Grouped%1").arg(people);
        MainWindowController* window = openPlan(name, size);
        ASSERT_NE(window, nullptr);
        if (people > 0) {
            // The band is laid out when the plan opens: saved and opened again.
            Project* project = window->document()->project();
            std::vector<qint64> shown;
            for (int person = 0; person < people; ++person) {
                const qint64 id = project->resourceCurID();
                project->setResourceCurID(id + 1);
                auto staff = std::make_unique<Staff>(window->document(), id, QStringLiteral("Person %1").arg(person));
                staff->setUnit(100.0);
                Staff* stored = staff.get();
                project->addResourcesObject(std::move(staff));
                project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, window->document()));
                shown.push_back(id);
            }
            project->setShowingResources(shown);
            prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
            window->document()->updateChangeCount(CVDocument::NSChangeDone);
            ASSERT_TRUE(window->close());
            settle();
            window = controller->openDocument(path(name + QStringLiteral(".cvpx")));
            ASSERT_NE(window, nullptr);
            window->resize(size);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            settle();
            ASSERT_TRUE(split(window)->bandFiller()->isVisible());
        }
        const std::vector<qint64> ids = chartRows(window);
        ASSERT_GT(ids.size(), 4u);
        const qint64 grouped = ids[2];
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        outline(window)->setFocus();
        outline(window)->setMenuRunner([](QMenu& menu, const QPoint&) {
            for (QAction* action : menu.actions())
                if (action->text() == QStringLiteral("Group create"))
                    action->trigger();
        });
        QWidget* rowsArea = outline(window)->viewport();
        const QPoint at = outline(window)->visualRect(outlineIndex(window, grouped)).center();
        QTest::mousePress(rowsArea, Qt::RightButton, {}, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, rowsArea->mapToGlobal(at));
        QApplication::sendEvent(rowsArea, &menuEvent);
        QTest::mouseRelease(rowsArea, Qt::RightButton, {}, at);
        settle();
        // Under X the focus comes back from the menu after its command has run.
        chart(window)->setFocus();
        outline(window)->setFocus(Qt::PopupFocusReason);
        settle();
        const qint64 group = window->document()->projectOrganizer()->lastSelectTaskID();
        ASSERT_NE(group, grouped);
        ASSERT_EQ(chartRows(window)[2], group);
        ASSERT_TRUE(outline(window)->hasFocus());
        EXPECT_EQ(outline(window)->outlineModel()->taskIdOf(outline(window)->currentIndex()), group);
        const QImage updated = split(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The focus changes nothing in the rows.
        outline(window)->clearFocus();
        settle();
        EXPECT_EQ(split(window)->grab().toImage().convertToFormat(QImage::Format_RGB32), updated);
        // Down goes on to the row below the group, the item now inside it, and
        // Up back to the group.
        outline(window)->setFocus(Qt::PopupFocusReason);
        QTest::keyClick(outline(window), Qt::Key_Down);
        settle();
        EXPECT_EQ(chartSelection(window), std::vector<qint64>{grouped});
        QTest::keyClick(outline(window), Qt::Key_Up);
        settle();
        EXPECT_EQ(chartSelection(window), std::vector<qint64>{group});

        prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
        ASSERT_TRUE(window->close());
        settle();
        MainWindowController* fresh = controller->openDocument(path(name + QStringLiteral(".cvpx")));
        ASSERT_NE(fresh, nullptr);
        fresh->resize(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh));
        fresh->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fresh));
        settle();
        ASSERT_EQ(split(fresh)->bandFiller()->isVisible(), people > 0);
        ASSERT_EQ(chartRows(fresh)[2], group);
        QTest::mouseClick(outline(fresh)->viewport(), Qt::LeftButton, {}, at);
        outline(fresh)->setFocus(Qt::PopupFocusReason);
        settle();
        ASSERT_EQ(outlineSelection(fresh), std::vector<qint64>{group});
        // The click opened the title for typing; the rows are compared without it.
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != outline(fresh))
            QTest::keyClick(editor, Qt::Key_Escape);
        outline(fresh)->setFocus(Qt::PopupFocusReason);
        settle();
        const QImage anew = split(fresh)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString out = QStringLiteral(CORVANE_TEST_OUTPUT_DIR);
        updated.save(out + QStringLiteral("/gantt-grouped-from-menu-%1.png").arg(people));
        anew.save(out + QStringLiteral("/gantt-grouped-anew-%1.png").arg(people));
        ASSERT_EQ(updated.size(), anew.size());
        // Row by row over the outline's rows, so a difference names its row.
        OutlineViewHideableOutline* table = outline(fresh);
        const int top = table->viewport()->mapTo(split(fresh), QPoint(0, 0)).y();
        const int rowHeight = static_cast<int>(rows(fresh).rowHeight());
        for (int row = 0; row < 8; ++row) {
            SCOPED_TRACE(row);
            int differing = 0;
            for (int y = top + row * rowHeight; y < top + (row + 1) * rowHeight; ++y)
                for (int x = 0; x < table->width(); ++x)
                    differing += updated.pixel(x, y) != anew.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
        // The whole outline, header included; the chart beside it opens at the
        // plan's start, not where the first window was scrolled to.
        const QRect outlineArea(table->mapTo(split(fresh), QPoint(0, 0)), table->size());
        EXPECT_EQ(updated.copy(outlineArea), anew.copy(outlineArea));
        ASSERT_TRUE(fresh->close());
        settle();
    }
}

// The window's Undo and Delete keys are menu shortcuts, which the canvas's
// own refusal of edit commands mid-drag does not cover. Pressed during a
// chart drag and followed by Escape, they must leave the plan and its
// history agreeing: what the key did is either kept as a step or never done.
TEST_F(GanttSplitViewControllerTest, WindowKeysDuringAChartDragThenEscapeKeepThePlanAndHistoryTrue)
{
    struct Case {
        const char* name;
        QKeySequence::StandardKey key;
    };
    for (const Case& each :
         {Case{"undo", QKeySequence::Undo}, Case{"delete", QKeySequence::Delete}, Case{"cut", QKeySequence::Cut}}) {
        SCOPED_TRACE(each.name);
        MainWindowController* window = openPlan(QStringLiteral("Software-") + QString::fromLatin1(each.name));
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        CVDocument* document = window->document();
        UndoRedoManager* history = document->undoRedoManager();
        GantView* canvas = chart(window);
        canvas->setFocus();
        const PGRow* row = wideTaskRow(window);
        ASSERT_NE(row, nullptr);
        const qint64 id = row->taskId;
        // A first change of the plan, one step to undo.
        document->project()->taskFromID(id)->asTask()->complited(30.0f);
        settle();
        ASSERT_EQ(history->undoArr().size(), 1u);
        const int count = document->project()->taskCount();
        canvas->setScrollOffset(QPointF(std::max(0.0, row->bar.left() - 40.0), canvas->scrollOffset().y()));
        settle();
        row = rows(window).row(rows(window).rowForTask(id));
        const QPointF from = QPointF(row->bar.left() + 10, row->y + row->bar.center().y()) - canvas->scrollOffset();
        startBarDrag(canvas, from);
        settle();
        const double halfMovedStart = *document->project()->taskFromID(id)->startDate();
        // Undo waits for the drag's end, and the View menu's zoom and
        // folding hold back under the dragged bar.
        EXPECT_FALSE(window->undoAction()->isEnabled());
        const float scale = document->projectSettings()->horisontalScale();
        window->zoomInAction()->trigger();
        window->collapseAllAction()->trigger();
        settle();
        EXPECT_FLOAT_EQ(document->projectSettings()->horisontalScale(), scale);
        EXPECT_EQ(history->undoArr().size(), 1u);
        const QKeySequence key(each.key);
        QTest::keyClick(canvas, Qt::Key(key[0].key()), key[0].keyboardModifiers());
        settle();
        const bool acted = document->project()->taskCount() != count || history->canRedo();
        QTest::keyClick(canvas, Qt::Key_Escape);
        sendMouse(canvas, QEvent::MouseButtonRelease, from + QPointF(160, 0), Qt::NoButton);
        settle();

        const TaskProtocolMTG* item = document->project()->taskFromID(id);
        if (!acted) {
            // The key was held back while the drag was under way.
            ASSERT_NE(item, nullptr);
            EXPECT_FLOAT_EQ(item->complited(), 30.0f);
            EXPECT_EQ(history->undoArr().size(), 1u);
        } else if (std::string(each.name) == "undo") {
            // The undo stands: the completion is gone and redo brings it
            // back, never the cancelled half move.
            ASSERT_NE(item, nullptr);
            EXPECT_FLOAT_EQ(item->complited(), 0.0f) << "Escape took back the undo too";
            while (history->canRedo()) {
                history->redo();
                settle();
                EXPECT_NE(*document->project()->taskFromID(id)->startDate(), halfMovedStart)
                    << "redo brings back the move Escape cancelled";
            }
        } else {
            // The delete or cut stands, as a step of its own.
            EXPECT_EQ(item, nullptr) << "Escape brought the deleted item back without an undo step";
            EXPECT_EQ(history->undoArr().size(), 2u);
        }
        EXPECT_EQ(outlineRows(window), chartRows(window));
        if (document->isDocumentEdited())
            prompts->saveAnswers = {DocumentPrompts::SaveChoice::Discard};
        window->close();
        settle();
    }
}

// Collapsing a group from the chart's context menu is one undo step, as the
// group's button and View > Collapse are: undoing an edit made before it
// does not unfold the group again along with that edit.
TEST_F(GanttSplitViewControllerTest, CollapsingAGroupFromTheContextMenuIsAnUndoStepOfItsOwn)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    CVDocument* document = window->document();
    Project* plan = document->project();
    UndoRedoManager* history = document->undoRedoManager();
    qint64 groupID = -1, taskID = -1;
    for (qint64 id : chartRows(window)) {
        const TaskProtocolMTG* item = plan->taskFromID(id);
        if (groupID < 0 && item->isGroup())
            groupID = id;
        else if (taskID < 0 && item->isTask())
            taskID = id;
    }
    ASSERT_GE(groupID, 0);
    ASSERT_GE(taskID, 0);
    // An earlier edit.
    plan->taskFromID(taskID)->asTask()->complited(30.0f);
    settle();
    const std::size_t steps = history->undoArr().size();
    ASSERT_GE(steps, 1u);

    GantView* canvas = chart(window);
    canvas->setContextMenuRunner([](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Collapsed Group") && action->isEnabled())
                action->trigger();
    });
    const PGRow* row = rows(window).row(rows(window).rowForTask(groupID));
    ASSERT_NE(row, nullptr);
    const QPoint at(300, static_cast<int>(row->y + row->height / 2.0 - canvas->scrollOffset().y()));
    QTest::mousePress(canvas->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
    QApplication::sendEvent(canvas->viewport(), &event);
    QTest::mouseRelease(canvas->viewport(), Qt::RightButton, {}, at);
    settle();
    ASSERT_TRUE(TaskProtocolMTG::asGroup(document->project()->taskFromID(groupID))->collapsedInUI());
    EXPECT_EQ(history->undoArr().size(), steps + 1) << "the collapse recorded no undo step";

    // Undoing once takes back the collapse only, else the completion only
    // with the group left folded; never both at once.
    history->undo();
    settle();
    const bool collapsed = TaskProtocolMTG::asGroup(document->project()->taskFromID(groupID))->collapsedInUI();
    const float done = document->project()->taskFromID(taskID)->complited();
    EXPECT_FALSE(!collapsed && done == 0.0f) << "one undo unfolded the group and took back the earlier edit";
    EXPECT_EQ(outlineRows(window), chartRows(window));
}
