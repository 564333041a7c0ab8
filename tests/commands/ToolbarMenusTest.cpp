/*
 * Checks the decisions behind two toolbar menus: which link type and command a menu position
 * stands for, and which notifications a click on a resource posts. The first part runs a table of
 * positions through pure lookups. The second listens on the shared notification centre, toggles an
 * assignment and reads back what was heard, in order.
 */
#include "ToolbarMenus.h"

#include "DocumentIdentity.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TestDocument : DocumentIdentity { };

TEST(ToolbarMenusTest, TheLinkTypeMenuPostsTheTypeOfEachPositionNotOfTheCodeOrder)
{
    const struct {
        int position;
        int linkType;
        const char* title;
        Command command;
    } cases[] = {
        {0, 3, "Start \u27F6 Start", Command::ConnectSS},
        {1, 2, "Start \u27F6 Finish", Command::ConnectSF},
        {2, 0, "Finish \u27F6 Start", Command::ConnectFS},
        {3, 1, "Finish \u27F6 Finish", Command::ConnectFF},
        // Outside the menu: finish-to-start, as a plain click on Connect.
        {-1, 0, "", Command::ConnectFS},
        {4, 0, "", Command::ConnectFS},
    };
    // The command is reached through the link type, so position 1 must give type 2 and then
    // ConnectSF; a lookup that used the position as the type would fail here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(ToolbarMenus::linkTypeAtPosition(c.position), c.linkType);
        EXPECT_EQ(ToolbarMenus::linkTypeTitle(c.position), QString::fromUtf8(c.title));
        EXPECT_EQ(ToolbarMenus::connectCommand(ToolbarMenus::linkTypeAtPosition(c.position)), c.command);
    }
}

TEST(ToolbarMenusTest, ChoosingAResourceTakesItOffOnlyWhenEveryItemHoldsIt)
{
    TestDocument document;
    TestDocument other;
    struct Heard {
        QString name;
        qint64 id;
        const DocumentIdentity* document;
    };
    std::vector<Heard> heard;
    // Declared after heard, so it is destroyed first; the callbacks hold a reference to heard.
    std::vector<ObserverToken> tokens;
    for (const QString& name :
         {Notifications::WillSelectAssignments, Notifications::WillDeleteAssignments, Notifications::TTAssigned})
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, &heard, [&heard](const Notification& n) {
            // Starts at a value no case expects, so a post that leaves the id unset fails the
            // comparison below.
            qint64 id = -1;
            n.objectID(id);
            heard.push_back({n.name(), id, n.document()});
        }));
    const struct {
        CommandState::Mark shown;
        QString command;
    } cases[] = {
        {CommandState::Mark::On, Notifications::WillDeleteAssignments},
        {CommandState::Mark::Mixed, Notifications::WillSelectAssignments},
        {CommandState::Mark::Off, Notifications::WillSelectAssignments},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        heard.clear();
        ToolbarMenus::toggleAssignment(&document, 100'000'007, c.shown);
        // Stops the test here if a post is missing, since the next lines index both entries. The
        // order matters too: the command comes first, TTAssigned second.
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].name, c.command);
        EXPECT_EQ(heard[1].name, Notifications::TTAssigned);
        for (const Heard& one : heard) {
            EXPECT_EQ(one.id, 100'000'007);
            EXPECT_EQ(one.document, &document);
            EXPECT_NE(one.document, &other);
        }
    }
}

} // namespace
