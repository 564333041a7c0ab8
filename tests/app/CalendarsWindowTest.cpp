#include "CVDocument.h"
#include "CommandActions.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "Project.h"
#include "RVCalendarsFooterView.h"
#include "RVProjectCalendars.h"
#include "RVProjectCalendarsWindowController.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using CalendarsWindowTest = DocumentControllerFixture<NoPrompts>;

TEST_F(CalendarsWindowTest, ProjectCalendarOpensTheDialogOnItsOwnWindowsPlan)
{
    MainWindowController* first = controller->newDocument();
    MainWindowController* second = controller->newDocument();
    ASSERT_TRUE(first && second);
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    QAction* calendar = second->commandActions()->action(Command::Calendar);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isEnabled());
    calendar->trigger();
    settle();
    RVProjectCalendarsWindowController* dialog = second->calendarsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(first->calendarsDialog(), nullptr);
    EXPECT_EQ(&dialog->state().project(), second->document()->project());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), second);
    // One dialog per window at a time.
    calendar->trigger();
    settle();
    EXPECT_EQ(second->calendarsDialog(), dialog);
    EXPECT_EQ(second->findChildren<RVProjectCalendarsWindowController*>().size(), 1);
    // Cancel closes it; the action opens a new one.
    QTest::mouseClick(dialog->calendarsFooterView()->buttonCancel(), Qt::LeftButton);
    settle();
    EXPECT_EQ(second->calendarsDialog(), nullptr);
    calendar->trigger();
    settle();
    EXPECT_NE(second->calendarsDialog(), nullptr);
    second->calendarsDialog()->reject();
    settle();
}

// Quitting from another window closes a window whose calendars dialog is
// open, with a person added in it: the dialog ends before the plan goes
// (the address sanitizer saw a write into the freed plan before).
TEST_F(CalendarsWindowTest, AWindowClosedWithItsCalendarsDialogOpenEndsTheDialogFirst)
{
    MainWindowController* first = controller->newDocument();
    MainWindowController* second = controller->newDocument();
    ASSERT_TRUE(first && second);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    first->showCalendarSettings();
    settle();
    RVProjectCalendarsWindowController* dialog = first->calendarsDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->addCalendar(RVCalendarsAddMenuComplited::Resource, std::nullopt);
    EXPECT_TRUE(controller->closeAll());
    settle();
    EXPECT_TRUE(controller->windows().empty());
}

} // namespace
