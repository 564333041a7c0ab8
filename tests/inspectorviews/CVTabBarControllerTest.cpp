/*
 * Checks the inspector pane: four tabs, of which one is selected and shows its inspector in the
 * content area below. Tabs change through selectItem(), a left click or a new single task in
 * showSelection(), and expectShown() compares the whole pane with the one expected code after a
 * change. Further tests cover the outline geometry, which inspector reacts to notifications, and
 * the colours drawn in light and dark. Tab codes 0 to 3 stand for project, view, resource and task
 * throughout.
 */
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "CVTabBarFlippedView.h"
#include "CVTabBarItem.h"
#include "DarkDesktopPalette.h"
#include "CVTabBarNavigationView.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectInspectorController.h"
#include "ResourceInspectorController.h"
#include "Task.h"
#include "TaskInspectorController.h"
#include "ViewInspectorController.h"
#include "ThemedPainting.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A pane of the window's width on an untitled plan of three tasks, on screen.
class CVTabBarControllerTest : public ::testing::Test {
protected:
    // Declared before the pane, which is built on a plain pointer to it, so that the document is
    // destroyed last.
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    std::unique_ptr<CVTabBarController> pane;
    std::vector<qint64> ids;

    void SetUp() override
    {
        // The tasks exist before the pane is built, and ids holds their numbers in the order they
        // were added.
        for (int i = 0; i < 3; ++i) {
            ids.push_back(document->project()
                              ->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1,
                                                                               -1, document.get()))
                              ->uniqueID());
        }
        pane = std::make_unique<CVTabBarController>(document.get());
        // Four tabs share the 300 pixels, 75 each. The pane has to be on screen because
        // isVisible() is false for the children of a hidden window.
        pane->resize(300, 700);
        pane->show();
    }
    void TearDown() override { pane.reset(); }

    // The array order is the tab code, so it must follow the order of the tabs. The code isn't
    // checked and has to be 0 to 3.
    QWidget* inspector(int code) const
    {
        QWidget* inspectors[] = {pane->projectInspectorController(), pane->viewInspectorController(),
                                 pane->resourceInspectorController(), pane->taskInspectorController()};
        return inspectors[code];
    }
    // Exactly the tab `code` is shown and drawn selected; its inspector alone
    // is visible and fills the content area.
    void expectShown(int code) const
    {
        EXPECT_EQ(pane->selectedTabNumber(), code);
        // All four tabs are looked at, not just the chosen one, so a tab or inspector left over
        // from the previous selection fails here.
        for (int other = 0; other < 4; ++other) {
            SCOPED_TRACE(other);
            const CVTabBarItem* tab = pane->tabItems().at(other);
            const bool shown = other == code;
            EXPECT_EQ(tab->selected(), shown);
            EXPECT_EQ(tab->shownImage(), CVTabBarController::itemImageName(other, shown));
            EXPECT_EQ(tab->titleColorName(), shown ? QStringLiteral("InspectorBarHeaderSelectFontColor")
                                                   : QStringLiteral("InspectorBarHeaderFontColor"));
            EXPECT_EQ(inspector(other)->isVisible(), shown);
        }
        EXPECT_EQ(inspector(code)->parentWidget(), pane->tabContentView());
        EXPECT_EQ(inspector(code)->geometry(), pane->tabContentView()->rect());
    }
};

TEST_F(CVTabBarControllerTest, TheProjectTabIsShownAndDrawnSelectedFromTheStart)
{
    ASSERT_EQ(pane->tabItems().size(), 4);
    EXPECT_DOUBLE_EQ(pane->tabWidth(), 75.0);
    const char* titles[] = {"Project", "View", "Resource", "Task"};
    for (int code = 0; code < 4; ++code) {
        SCOPED_TRACE(code);
        const CVTabBarItem* tab = pane->tabItems().at(code);
        EXPECT_EQ(tab->number(), code);
        EXPECT_EQ(tab->title(), QLatin1String(titles[code]));
        // The tabs are 49 high and the content starts at 50, which leaves the row at y 49 for the
        // outline. The content height is then 700 - 50 = 650.
        EXPECT_EQ(tab->geometry(), QRect(code * 75, 0, 75, 49));
        EXPECT_EQ(tab->viewController(), inspector(code));
        // Every icon the tabs name is in the resources.
        EXPECT_FALSE(QIcon(QStringLiteral(":/images/%1.svg").arg(tab->itemImage())).pixmap(20).isNull());
        EXPECT_FALSE(QIcon(QStringLiteral(":/images/%1.svg").arg(tab->itemSelectImage())).pixmap(20).isNull());
    }
    EXPECT_EQ(pane->tabContentView()->geometry(), QRect(0, 50, 300, 650));
    expectShown(0);

    // Selecting the shown tab changes nothing.
    pane->selectItem(0);
    expectShown(0);
}

TEST_F(CVTabBarControllerTest, SelectItemShowsOneInspectorAtATimeWhateverCameBefore)
{
    // Goes forwards, backwards and to the tab already shown. It ends on 0, which the loop over
    // unknown codes below relies on.
    const int codes[] = {1, 3, 3, 2, 0, 3, 1, 0};
    for (int code : codes) {
        SCOPED_TRACE(code);
        pane->selectItem(code);
        expectShown(code);
    }
    // Codes that name no tab are ignored.
    for (int code : {-1, 4, 9}) {
        pane->selectItem(code);
        expectShown(0);
    }
}

TEST_F(CVTabBarControllerTest, AClickOnATabShowsItsInspector)
{
    const int codes[] = {2, 3, 0, 0, 1};
    for (int code : codes) {
        SCOPED_TRACE(code);
        // The point is in the tab's own coordinates, near the middle of its 75 by 49 pixels.
        QTest::mouseClick(pane->tabItems().at(code), Qt::LeftButton, {}, QPoint(37, 20));
        expectShown(code);
    }
    // Another button does nothing.
    QTest::mouseClick(pane->tabItems().at(3), Qt::RightButton, {}, QPoint(37, 20));
    expectShown(1);
}

TEST(CVTabBarNavigationViewTest, TheOutlineIsOpenUnderTheShownTabOnly)
{
    struct Case {
        int selected;
        QList<QRectF> rects;
    };
    // With tab 1 selected, the bottom line covers x 0 to 75, the sides stand at 74 and 150, and
    // the line goes on from 151 for the remaining 149 pixels. Tab 0 has no side line on its left,
    // and tab 3 has no bottom line after it.
    const Case cases[] = {
        {0, {QRectF(75, 0, 1, 50), QRectF(76, 49, 224, 1)}},
        {1, {QRectF(0, 49, 75, 1), QRectF(74, 0, 1, 50), QRectF(150, 0, 1, 50), QRectF(151, 49, 149, 1)}},
        {3, {QRectF(0, 49, 225, 1), QRectF(224, 0, 1, 50), QRectF(300, 0, 1, 50)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(CVTabBarNavigationView::outlineRects(c.selected, 75, 300, 50), c.rects);
    }
}

TEST_F(CVTabBarControllerTest, TheSelectionBringsTheTaskTabOnlyForOneNewItem)
{
    const TaskInspectorController* task = pane->taskInspectorController();
    struct Step {
        const char* what;
        std::vector<qint64> ids;
        int chosenTabFirst; // -1: none
        int shownAfter;
        qint64 taskAfter;
    };
    // The steps run on one pane and build on each other. The same item again leaves the project
    // tab the user chose, while a different single item brings the task tab even over a choice of
    // the view tab. Several items or none leave the tab as it is.
    const Step steps[] = {
        {"nothing selected", {}, -1, 0, -1},
        {"one item", {ids[0]}, -1, 3, ids[0]},
        {"the same item again after a look at the project", {ids[0]}, 0, 0, ids[0]},
        {"several items", {ids[0], ids[1]}, -1, 0, -1},
        {"another single item", {ids[2]}, 1, 3, ids[2]},
        {"none again", {}, -1, 3, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.chosenTabFirst >= 0)
            pane->selectItem(step.chosenTabFirst);
        pane->showSelection(step.ids);
        EXPECT_EQ(pane->selectedTabNumber(), step.shownAfter);
        // With none or several selected there is no single task and the ID is -1, but the
        // inspector still receives the full list of IDs.
        EXPECT_EQ(task->taskID(), step.taskAfter);
        EXPECT_EQ(task->selectedTaskIDs(), step.ids);
    }
}

TEST_F(CVTabBarControllerTest, OnlyTheShownInspectorListensAndItReloadsComingToTheFront)
{
    QLineEdit* title = pane->projectInspectorController()->textFieldTitleProject();
    const QString stored = document->project()->title();
    ASSERT_EQ(title->text(), stored);

    pane->selectItem(1);
    // The typed text is a marker that never reaches the document: setText() is not an edit by the
    // user. If it survives the notification, the inspector did not reload; if the stored title is
    // back, it did.
    title->setText(QStringLiteral("typed"));
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), document.get());
    EXPECT_EQ(title->text(), QStringLiteral("typed"));

    // Coming to the front reloads by itself, with no notification posted in between.
    pane->selectItem(0);
    EXPECT_EQ(title->text(), stored);
    title->setText(QStringLiteral("typed"));
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), document.get());
    EXPECT_EQ(title->text(), stored);

    // Closing the document silences it even while shown.
    pane->removeNotifications();
    title->setText(QStringLiteral("typed"));
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), document.get());
    EXPECT_EQ(title->text(), QStringLiteral("typed"));
}

TEST_F(CVTabBarControllerTest, ThePaneDrawsInTheThemesColoursOfEitherAppearance)
{
    // The palette and the current appearance are shared by the whole process, so both are put back
    // at the end. The checks in the loop are EXPECT, which does not leave the function on failure,
    // so the restoring lines are still reached.
    const QPalette light = QApplication::palette();
    struct Look {
        const char* name;
        NamedColors::Appearance appearance;
        QPalette palette;
    };
    const Look looks[] = {{"light", NamedColors::Appearance::Light, light},
                          {"dark", NamedColors::Appearance::Dark, darkDesktopPalette()}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        NamedColors::setCurrentAppearance(look.appearance);
        QApplication::setPalette(look.palette);
        // Lets the events caused by the palette change arrive before the pane is drawn.
        QCoreApplication::processEvents();
        for (int code : {0, 1, 2, 3}) {
            pane->selectItem(code);
            // The positions below are image pixels, which match widget coordinates at a device
            // pixel ratio of 1.
            const QImage shot = pane->grab().toImage();
            shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR))
                          .filePath(QStringLiteral("inspector-pane-%1-%2.png").arg(code).arg(QLatin1String(look.name))));
            // Asks for the colour of the look under test by name. The result is dereferenced, so
            // the name has to exist in the theme.
            const auto themed = [&look](const char* name) {
                return ThemedPainting::toQColor(*NamedColors::shared().color(QLatin1String(name), look.appearance)).rgb();
            };
            // The strip between icon and title, and the project page below its sections.
            EXPECT_EQ(shot.pixel(code == 0 ? 150 : 10, 3), themed("InspectorBackgroundFillColor"));
            if (code == 0) {
                EXPECT_EQ(shot.pixel(150, 690), themed("InspectorBackgroundColor"));
            }
        }
        pane->selectItem(0);
    }
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    QApplication::setPalette(light);
}

} // namespace
