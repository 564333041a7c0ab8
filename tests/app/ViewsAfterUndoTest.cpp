#include "CVCalendar.h"
#include "CVDocument.h"
#include "GantView.h"
#include "ChartPainter.h"
#include "DateHelper.h"
#include "DocumentControllerFixture.h"
#include "GantaTableModel.h"
#include "GanttSplitViewController.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineViewHideableOutline.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourceScrollView.h"
#include "RowOrganaizer.h"
#include "Staff.h"
#include "Task.h"
#include "TimeAxis.h"

#include <QDir>
#include <QVariantList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Windows on a saved plan of four tasks of a week each, linked one after
// the other from Monday 2024-03-04, the first two worked by Ada, whom the
// resource band shows; the chart in days, the dates with their time.
class ViewsAfterUndoTest : public DocumentControllerFixture<NoPrompts> {
protected:
    static double now() { return DateHelper::dateFrom(2024, 3, 6, 10, 0, 0); }

    MainWindowController* openPlan()
    {
        std::unique_ptr<CVDocument> made = CVDocument::newDocument();
        Project* project = made->project();
        project->startDate(DateHelper::dateFrom(2024, 3, 4, 8, 0, 0));
        const qint64 adaID = project->resourceCurID();
        project->setResourceCurID(adaID + 1);
        auto ada = std::make_unique<Staff>(made.get(), adaID, QStringLiteral("Ada"));
        project->calendarStore().addCalendar(CVCalendar::initWithResource(*ada, made.get()));
        project->addResourcesObject(std::move(ada));
        project->setShowingResources({adaID});
        qint64 previous = -1;
        for (int i = 0; i < 4; ++i) {
            auto* task = static_cast<Task*>(project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1, -1, made.get())));
            if (i < 2) {
                task->addResourceWithID(adaID);
                task->setAssigment(100.0, adaID);
            }
            task->duration(5 * 8 * 3600.0);
            if (previous >= 0)
                Relation::createDefaultFrom(previous, task->uniqueID(), made.get());
            previous = task->uniqueID();
        }
        project->formWBSStrings();
        for (ResourcesProtocolGSME* resource : project->projectResources())
            resource->reloadDatas();
        made->projectSettings()->setTimeMode(TimeMode::Day);
        made->projectSettings()->setHorisontalScale(64.86487f);
        QString error;
        EXPECT_TRUE(made->saveTo(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
        made.reset();
        MainWindowController* window = controller->openDocument(path(QStringLiteral("Plan.cvpx")));
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        window->resize(1200, 600);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        chart(window)->setNow(now());
        settle();
        return window;
    }

    static GantView* chart(MainWindowController* window) { return window->ganttSplitView()->chart(); }
    static OutlineViewHideableOutline* outline(MainWindowController* window) { return window->ganttSplitView()->outline(); }
    static std::vector<qint64> itemIDs(MainWindowController* window)
    {
        std::vector<qint64> ids;
        for (const PGRow& row : chart(window)->rows().rows())
            ids.push_back(row.taskId);
        return ids;
    }
    static void shoot(MainWindowController* window, const QString& name)
    {
        window->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(name));
    }

    // What the header paints at x holds the date: the period drawn there
    // is the one of the date.
    static void expectHeaderShows(const TimeAxis& axis, double x, double date)
    {
        const std::vector<Period>& periods = axis.periodArray();
        const auto drawn = std::find_if(periods.begin(), periods.end(), [x](const Period& period) {
            return period.X <= x + 1e-3 && x < period.X + period.widthOfPeriodInPixels - 1e-3;
        });
        ASSERT_NE(drawn, periods.end()) << x;
        EXPECT_LE(drawn->startDate, date) << axis.periodTitle(*drawn).toStdString();
        EXPECT_GE(drawn->endDate, date) << axis.periodTitle(*drawn).toStdString();
    }
    // Under the header of the settings' time mode stand the bars on their
    // start dates, the current-time line on the present moment and the
    // band's loads on theirs.
    static void expectOneAxis(MainWindowController* window)
    {
        const GantView* canvas = chart(window);
        const TimeAxis& axis = canvas->axis();
        const Project* project = window->document()->project();
        EXPECT_EQ(axis.timeMode(), window->document()->projectSettings()->timeMode());
        for (const PGRow& row : canvas->rows().rows()) {
            SCOPED_TRACE(row.taskId);
            ASSERT_TRUE(row.placed);
            expectHeaderShows(axis, row.barOnCanvas().left(), *project->taskFromIDInt(row.taskId)->startDate());
        }
        expectHeaderShows(axis, canvas->chartPainter().currentTimeX(now()), now());
        const RSRowsOrginizer& band = window->ganttSplitView()->resourceBand()->rows();
        ASSERT_FALSE(band.rows().empty());
        for (std::size_t row = 0; row < band.rows().size(); ++row)
            for (const ResourceBar& load : band.barsOfRow(static_cast<int>(row)))
                expectHeaderShows(axis, load.frame.left(), *load.startDate);
    }
};

// In days, Alt+= raises a task's completion; zoomed out to weeks, the undo
// key takes the raise back with the days the step was made in: the header
// shows days again, and the bars, the current-time line and the loads
// stand under the days they lie on.
// An edit that moves the critical path repaints only the rows and arrows
// whose marks or places changed: the window then looks exactly as after a
// full reload of its views.
TEST_F(ViewsAfterUndoTest, AMovedCriticalPathLooksAsAfterAFullReload)
{
    MainWindowController* window = openPlan();
    ASSERT_NE(window, nullptr);
    CVDocument* document = window->document();
    Project* project = document->project();
    // A short task beside the chain, off the critical path, until it
    // outlasts the chain.
    auto* side = static_cast<Task*>(project->addTasksObject(
        Task::initWithDefaultsAndTitle(QStringLiteral("Side"), -1, -1, document)));
    side->duration(2 * 8 * 3600.0);
    project->formWBSStrings();
    document->projectSettings()->criticalPath().setEnabled(true);
    project->calculatingCriticalPath(true);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::ReloadAllRowsInGantView, QVariant(), document);
    settle();
    const auto critical = [&] {
        std::vector<bool> marks;
        for (const PGRow& row : chart(window)->rows().rows())
            marks.push_back(row.critical);
        return marks;
    };
    const int sideRow = chart(window)->rows().rowForTask(side->uniqueID());
    ASSERT_GE(sideRow, 0);
    const std::vector<bool> before = critical();
    ASSERT_FALSE(before[static_cast<std::size_t>(sideRow)]);

    side->duration(30 * 8 * 3600.0);
    settle();
    const std::vector<bool> after = critical();
    EXPECT_TRUE(after[static_cast<std::size_t>(sideRow)]);
    EXPECT_NE(after, before);
    const QImage edited = window->grab().toImage();
    shoot(window, QStringLiteral("critical-moved.png"));

    center.post(Notifications::ReloadAllRowsInGantView, QVariant(), document);
    center.post(Notifications::ReloadAllResourceView, QVariant(), document);
    window->update();
    settle();
    EXPECT_EQ(critical(), after);
    const QImage reloaded = window->grab().toImage();
    shoot(window, QStringLiteral("critical-reloaded.png"));
    ASSERT_EQ(edited.size(), reloaded.size());
    {
        // Where they differ, for the message.
        QRect differs;
        for (int y = 0; y < edited.height(); ++y)
            for (int x = 0; x < edited.width(); ++x)
                if (edited.pixel(x, y) != reloaded.pixel(x, y))
                    differs |= QRect(x, y, 1, 1);
        EXPECT_TRUE(differs.isNull()) << differs.x() << "," << differs.y() << " " << differs.width() << "x" << differs.height();
    }
}

TEST_F(ViewsAfterUndoTest, UndoAfterAZoomOutShowsTheBarsUnderTheDaysOfTheHeaderAgain)
{
    MainWindowController* window = openPlan();
    ASSERT_NE(window, nullptr);
    const std::vector<qint64> ids = itemIDs(window);
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList{ids[2]}, window->document());
    QTest::keyClick(window, Qt::Key_Equal, Qt::AltModifier);
    settle();
    ASSERT_EQ(window->document()->project()->taskFromIDInt(ids[2])->complited(), 10.0f);
    while (window->document()->projectSettings()->timeMode() == TimeMode::Day)
        window->zoomOutAction()->trigger();
    settle();
    ASSERT_EQ(window->document()->projectSettings()->timeMode(), TimeMode::Week);
    expectOneAxis(window);
    shoot(window, QStringLiteral("undo-after-zoom-weeks.png"));

    QTest::keySequence(window, QKeySequence::Undo);
    settle();
    shoot(window, QStringLiteral("undo-after-zoom-days.png"));
    EXPECT_EQ(window->document()->project()->taskFromIDInt(ids[2])->complited(), 0.0f);
    EXPECT_EQ(window->document()->projectSettings()->timeMode(), TimeMode::Day);
    expectOneAxis(window);
}

// Revert to Saved puts the saved plan and settings in place of the live
// ones, for every view as an undo does: the chart lays its axis out again
// in days, the band shows the saved loads, the outline's dates follow the
// time of day of the saved settings, also when it is switched afterwards,
// and what the window offers for the selection follows the saved plan.
TEST_F(ViewsAfterUndoTest, RevertPutsTheSavedPlanAndSettingsInEveryView)
{
    MainWindowController* window = openPlan();
    ASSERT_NE(window, nullptr);
    CVDocument* document = window->document();
    const std::vector<qint64> ids = itemIDs(window);
    OutlineViewHideableOutline* table = outline(window);
    table->setColumnShown(GantaTableModel::StartColumn, true);
    settle();
    document->projectSettings()->setTimeOfDay(false);
    const int withoutTime = table->columnWidth(GantaTableModel::StartColumn);
    document->projectSettings()->setTimeOfDay(true);
    const int withTime = table->columnWidth(GantaTableModel::StartColumn);
    ASSERT_LT(withoutTime, withTime);

    // Weeks, no time of day, a link between the first and the last task,
    // selected, and nobody in the band.
    chart(window)->setTimeMode(TimeMode::Week);
    document->projectSettings()->setTimeOfDay(false);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::SelectTask, QVariantList{ids[0], ids[3]}, document);
    center.post(Notifications::WillConnectTasks, 0, document);
    settle();
    ASSERT_EQ(document->project()->relations().size(), 4u);
    ASSERT_TRUE(window->commandState().enabled(Command::Disconnect));
    ASSERT_TRUE(window->ganttSplitView()->resourceBand()->rows().removeResourceWithID(
        document->project()->showingResources().front()));
    settle();
    ASSERT_TRUE(window->ganttSplitView()->resourceBand()->rows().rows().empty());

    ASSERT_TRUE(window->revert());
    settle();
    EXPECT_EQ(document->project()->relations().size(), 3u);
    EXPECT_EQ(document->projectSettings()->timeMode(), TimeMode::Day);
    expectOneAxis(window);
    EXPECT_FALSE(window->commandState().enabled(Command::Disconnect));
    ASSERT_TRUE(document->projectSettings()->timeOfDay());
    EXPECT_EQ(table->columnWidth(GantaTableModel::StartColumn), withTime);
    document->projectSettings()->setTimeOfDay(false);
    settle();
    EXPECT_EQ(table->columnWidth(GantaTableModel::StartColumn), withoutTime);
}

// Undo, redo and Revert to Saved put a whole plan in place; the chart's rows
// are rebuilt once for it, after it is in place, not also for what the new
// plan posts while it is made.
TEST_F(ViewsAfterUndoTest, UndoRedoAndRevertRebuildTheRowsOnce)
{
    MainWindowController* window = openPlan();
    ASSERT_NE(window, nullptr);
    CVDocument* document = window->document();
    const std::vector<qint64> ids = itemIDs(window);
    const RowOrganaizer& rows = window->ganttSplitView()->rows();
    int rebuilt = 0;
    ObserverToken counting = NotificationCenter::defaultCenter().addObserver(
        Notifications::ReloadAllRowsInGantView, this, [&](const Notification& n) {
            if (n.concerns(document) && !rows.locked())
                ++rebuilt;
        });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"delete",
         [&] {
             center.post(Notifications::SelectTask, QVariantList{ids[1]}, document);
             center.post(Notifications::GDeleteTask, QVariant(), document);
         }},
        {"undo", [&] { center.post(Notifications::WillUndo, QVariant(), document); }},
        {"redo", [&] { center.post(Notifications::WillRedo, QVariant(), document); }},
        {"revert", [&] { ASSERT_TRUE(window->revert()); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        rebuilt = 0;
        change();
        EXPECT_EQ(rebuilt, 1);
        EXPECT_FALSE(rows.locked());
    }
    EXPECT_EQ(rows.rows().size(), ids.size());
}

} // namespace
