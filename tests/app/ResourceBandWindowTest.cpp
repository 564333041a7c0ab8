/*
 * Checks the resource band in a real window: which rows and bars it has, how high it is and when
 * it follows the plan. Two tests build a plan in a loose document, save it, drop it and open the
 * file through the controller, so the band shows what was loaded; the other edits a live document
 * and posts the reload itself. Changes reach the band through notifications or the view being
 * shown, so settle() comes between a change and the look at it. A row is 35 high throughout, and
 * the band's height follows from the number of rows.
 */
#include "BandColors.h"
#include "CVCalendar.h"
#include "CVDocument.h"
#include "GantView.h"
#include "ChartPainter.h"
#include "DocumentControllerFixture.h"
#include "GanttSplitViewController.h"
#include "MainWindowController.h"
#include "Materials.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ResourceAssignmentPopover.h"
#include "ResourceScrollView.h"
#include "Staff.h"
#include "Task.h"
#include "TimeAxis.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using BandColors::inBand;
using BandColors::named;
using BandColors::near;

class ResourceBandWindowTest : public DocumentControllerFixture<NoPrompts> {
protected:
    // Adds a person with a calendar of their own. unit is what the person has to give, in percent,
    // and is the limit their load is measured against. The project takes ownership, so the pointer
    // returned is good only while the document lives.
    static Staff* addPerson(CVDocument& document, const QString& name, double unit)
    {
        Project* project = document.project();
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        auto person = std::make_unique<Staff>(&document, id, name);
        person->setUnit(unit);
        // The pointer is taken before the move, since person is empty afterwards. The calendar is
        // made from the stored person.
        Staff* stored = person.get();
        project->addResourcesObject(std::move(person));
        project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &document));
        return stored;
    }
    static Materials* addMaterial(CVDocument& document, const QString& name)
    {
        Project* project = document.project();
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        // The cast relies on addResourcesObject giving back the very object it was handed. Unlike
        // a person, a material gets neither a unit nor a calendar here.
        return static_cast<Materials*>(project->addResourcesObject(std::make_unique<Materials>(&document, id, name)));
    }
    static Task* addTask(CVDocument& document, const QString& title, int days)
    {
        auto* task = static_cast<Task*>(
            document.project()->addTasksObject(Task::initWithDefaultsAndTitle(title, -1, -1, &document)));
        // The duration is in seconds, at eight working hours a day: 3 days are 3 * 8 * 3600 =
        // 86400.
        task->duration(days * 8 * 3600.0);
        return task;
    }
    // The resource is put on the task first and its amount set after, by the same id. The amount
    // is a percentage for a person and a plain quantity for a material.
    static void assign(Task* task, const ResourcesProtocolGSME* resource, double amount)
    {
        task->addResourceWithID(resource->resourceID());
        task->setAssigment(amount, resource->resourceID());
    }
};

// People and a material at work, one person over what she has, and one
// person the band does not show: the whole Gantt view in each time mode.
TEST_F(ResourceBandWindowTest, TheBandShowsPeopleAndMaterialsUnderTheTimeScaleInEveryTimeMode)
{
    // Made in a document of its own, saved, and opened in a window.
    std::unique_ptr<CVDocument> made = CVDocument::newDocument();
    CVDocument& document = *made;
    Project* project = document.project();
    Staff* ada = addPerson(document, QStringLiteral("Ada"), 100.0);
    Staff* grace = addPerson(document, QStringLiteral("Grace"), 50.0);
    Staff* hal = addPerson(document, QStringLiteral("Hal"), 100.0);
    Materials* concrete = addMaterial(document, QStringLiteral("Concrete"));
    Task* design = addTask(document, QStringLiteral("Design"), 3);
    Task* review = addTask(document, QStringLiteral("Review"), 2);
    Task* build = addTask(document, QStringLiteral("Build"), 5);
    Task* pour = addTask(document, QStringLiteral("Pour"), 1);
    assign(design, ada, 100.0);
    assign(review, ada, 50.0);
    assign(build, grace, 50.0);
    assign(build, concrete, 4.0);
    assign(pour, concrete, 6.0);
    assign(review, hal, 100.0);
    // Hal has work but is not among those shown, so the band must leave him out. The ids are given
    // as Grace, Concrete, Ada, while the band is expected to list them by title.
    project->setShowingResources({grace->resourceID(), concrete->resourceID(), ada->resourceID()});
    project->formWBSStrings();
    for (ResourcesProtocolGSME* resource : project->projectResources())
        resource->reloadDatas();

    QString error;
    ASSERT_TRUE(document.saveTo(path(QStringLiteral("Load.cvpx")), &error)) << error.toStdString();
    // This ends the document, and with it project and the resource and task pointers above;
    // nothing after this line may use them. The window has its own document, read from the file.
    made.reset();
    MainWindowController* window = controller->openDocument(path(QStringLiteral("Load.cvpx")));
    ASSERT_NE(window, nullptr);
    window->resize(1300, 640);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    GanttSplitViewController* split = window->ganttSplitView();
    ResourceScrollView* band = split->resourceBand();
    GantView* chart = split->chart();

    std::vector<QString> titles;
    for (const RSRow& row : band->rows().rows())
        titles.push_back(row.title);
    EXPECT_EQ(titles, (std::vector<QString>{"Ada", "Concrete", "Grace"}));
    // Three rows of 35 each. The filler beside the band must have the same height, or the two
    // sides would not line up.
    EXPECT_EQ(band->height(), 105);
    EXPECT_EQ(band->geometry().top(), static_cast<int>(ChartSizes::headerHeight));
    EXPECT_TRUE(split->bandFiller()->isVisible());
    EXPECT_EQ(split->bandFiller()->height(), 105);

    // Ada: 150 % on the first two days, 100 % on the third.
    const std::vector<ResourceBar>& adaBars = band->rows().barsOfRow(0);
    ASSERT_EQ(adaBars.size(), 2u);
    // 100 for Design and 50 for Review make 150, more than Ada's 100. On the third day Design
    // alone takes 100, which equals her limit and is no overload. Days with the same load share a
    // bar, so three days give two bars.
    EXPECT_EQ(adaBars[0].unitsSum, 150.0);
    EXPECT_TRUE(adaBars[0].overloaded);
    EXPECT_FALSE(adaBars[1].overloaded);
    // Grace has 50 %: her 50 % is a normal load.
    ASSERT_EQ(band->rows().barsOfRow(2).size(), 1u);
    EXPECT_FALSE(band->rows().barsOfRow(2)[0].overloaded);

    const QString out = QStringLiteral(CORVANE_TEST_OUTPUT_DIR);
    for (quint64 mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        chart->setTimeMode(timeModeFromStored(mode));
        settle();
        const double start = adaBars.front().frame.left();
        // Scrolls so that the bar begins 150 pixels in from the left: a start of 400 gives 250. A
        // bar nearer the edge than that would give a negative value, so it stops at 0.
        chart->horizontalScrollBar()->setValue(static_cast<int>(std::max(0.0, start - 150.0)));
        settle();
        const QImage shot = window->grab().toImage();
        ASSERT_TRUE(shot.save(QDir(out).filePath(QStringLiteral("resource-band-window-mode-%1.png").arg(mode))));
        // The first of Ada's bars where it lies in the band, in the loaded
        // colour when it is wide enough to show a pixel of its own.
        const ResourceBar& first = band->rows().barsOfRow(0).front();
        if (first.frame.width() >= 3.0) {
            // The frame lies in the band's scrolled content, so the horizontal offset comes off
            // first: a centre at 420 with an offset of 250 is at 170 in the viewport. mapTo then
            // turns that into the window's coordinates, which are those of the picture.
            const QPoint centre(static_cast<int>(first.frame.center().x() - band->horizontalOffset()),
                                static_cast<int>(first.frame.center().y()));
            const QPoint inWindow = band->viewport()->mapTo(window, centre);
            EXPECT_TRUE(near(shot.pixelColor(inWindow), inBand("LoadedRecourceColor"), 3))
                << shot.pixelColor(inWindow).name().toStdString();
        }
    }
}

// The band follows the plan's announcements only while the Gantt view is on
// screen; behind the network diagram it hears nothing, and showing the view
// again builds it from the plan as it is then.
TEST_F(ResourceBandWindowTest, TheBandHearsThePlanOnlyWhileTheGanttViewIsShown)
{
    MainWindowController* window = controller->newDocument();
    ASSERT_NE(window, nullptr);
    window->resize(1100, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    CVDocument* document = window->document();
    Project* project = document->project();
    Staff* ada = addPerson(*document, QStringLiteral("Ada"), 100.0);
    project->setShowingResources({ada->resourceID()});
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Adding the person and choosing whom to show are done straight on the project, so this post
    // is what tells the band to build its rows.
    center.post(Notifications::ReloadAllResourceView, QVariant(), document);
    settle();
    ResourceScrollView* band = window->ganttSplitView()->resourceBand();
    ASSERT_EQ(band->rows().rows().size(), 1u);
    ASSERT_EQ(band->height(), 35);

    window->showNetworkDiagram(true);
    settle();
    Staff* grace = addPerson(*document, QStringLiteral("Grace"), 100.0);
    project->setShowingResources({ada->resourceID(), grace->resourceID()});
    center.post(Notifications::ReloadAllResourceView, QVariant(), document);
    // Two different posts are sent while the band is off screen, and both must pass it by: the row
    // count stays at 1 and the rows stay unlocked.
    center.post(Notifications::RefrashLockAllDrawNotifications, true, document);
    settle();
    EXPECT_EQ(band->rows().rows().size(), 1u);
    EXPECT_FALSE(band->rows().isLocked());

    window->showNetworkDiagram(false);
    settle();
    // No reload is posted after the switch: showing the view must itself bring in Grace, for two
    // rows and a height of 70.
    EXPECT_EQ(band->rows().rows().size(), 2u);
    EXPECT_EQ(band->height(), 70);
    // The counterpart of the lock posted behind the diagram. The reload that follows must be heard
    // again, which the drop from two rows to one shows.
    center.post(Notifications::RefrashLockAllDrawNotifications, false, document);
    project->setShowingResources({grace->resourceID()});
    center.post(Notifications::ReloadAllResourceView, QVariant(), document);
    settle();
    ASSERT_EQ(band->rows().rows().size(), 1u);
    EXPECT_EQ(band->rows().rows()[0].title, QStringLiteral("Grace"));
    EXPECT_EQ(band->height(), 35);
}

// The popover's footer in the window: the resource leaves the band at once,
// the window shows the document edited, and Edit > Undo brings it back.
TEST_F(ResourceBandWindowTest, HidingAResourceFromItsPopoverIsAnEditTheWindowCanUndo)
{
    std::unique_ptr<CVDocument> made = CVDocument::newDocument();
    CVDocument& document = *made;
    Project* project = document.project();
    Staff* ada = addPerson(document, QStringLiteral("Ada"), 100.0);
    Staff* grace = addPerson(document, QStringLiteral("Grace"), 100.0);
    Task* design = addTask(document, QStringLiteral("Design"), 3);
    assign(design, ada, 100.0);
    assign(design, grace, 50.0);
    project->setShowingResources({ada->resourceID(), grace->resourceID()});
    project->formWBSStrings();
    for (ResourcesProtocolGSME* resource : project->projectResources())
        resource->reloadDatas();
    // Copied out now because ada goes with made; the id is what still names her in the document
    // opened from the file.
    const qint64 adaID = ada->resourceID();
    QString error;
    ASSERT_TRUE(document.saveTo(path(QStringLiteral("Hide.cvpx")), &error)) << error.toStdString();
    made.reset();
    MainWindowController* window = controller->openDocument(path(QStringLiteral("Hide.cvpx")));
    ASSERT_NE(window, nullptr);
    window->resize(1200, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    // The opened document must start unmodified, or the two later checks of the mark would say
    // nothing about hiding and undoing.
    ASSERT_FALSE(window->isWindowModified());
    GanttSplitViewController* split = window->ganttSplitView();
    ResourceScrollView* band = split->resourceBand();
    ASSERT_EQ(band->rows().rows().size(), 2u);
    // Where the chart stands before the hiding. The band then loses one row of 35, so the chart is
    // expected 35 further on, and back at this value after the undo.
    const int chartTop = split->chart()->verticalScrollBar()->value();

    const QRectF bar = band->rows().barsOfRow(0).front().frame;
    split->chart()->horizontalScrollBar()->setValue(static_cast<int>(std::max(0.0, bar.left() - 100.0)));
    settle();
    // Content coordinates again, less the horizontal offset, since the click goes to the viewport.
    // The scroll above matters here: a bar outside the visible part could not be hit.
    const QPoint onBar(static_cast<int>(bar.center().x() - band->horizontalOffset()),
                       static_cast<int>(bar.center().y()));
    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, onBar);
    ResourceAssignmentPopover* popover = band->popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->info().resourceID(), adaID);
    QTest::mouseClick(popover->hideResourceArea(), Qt::LeftButton, {}, popover->hideResourceArea()->rect().center());
    settle();
    ASSERT_EQ(band->rows().rows().size(), 1u);
    EXPECT_EQ(band->rows().rows()[0].title, QStringLiteral("Grace"));
    EXPECT_EQ(band->height(), 35);
    EXPECT_EQ(split->bandFiller()->height(), 35);
    // The rows beside the band moved up with it.
    EXPECT_EQ(split->chart()->verticalScrollBar()->value(), chartTop + 35);
    EXPECT_TRUE(window->isWindowModified());

    // Found by its menu text, with the ampersand of the shortcut letter, so a change of that text
    // makes this null.
    QAction* undo = action(window, QStringLiteral("&Undo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    settle();
    ASSERT_EQ(band->rows().rows().size(), 2u);
    EXPECT_EQ(band->height(), 70);
    EXPECT_EQ(split->chart()->verticalScrollBar()->value(), chartTop);
    // Undo brings the document back to its saved state, so the window must drop the modified mark
    // and not count the undo as one more edit.
    EXPECT_FALSE(window->isWindowModified());
}

} // namespace
