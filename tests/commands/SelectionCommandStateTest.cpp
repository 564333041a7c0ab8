/*
 * Checks how a selection of item ids, together with a network flag, is turned into the enabled
 * flags, titles, images, touch bar and inspector id of the selection commands. The fixture builds
 * one plan with a group of three chained steps and stores their ids. The single test then runs a
 * table of selections against the unchanged plan, so its rows do not depend on one another.
 */
#include "DocumentFixture.h"

#include "SelectionCommandState.h"

namespace {

class SelectionCommandStateTest : public DocumentTest {
protected:
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    qint64 group = -1;
    std::vector<qint64> steps;

    void SetUp() override
    {
        DocumentTest::SetUp();
        // A group of three steps linked as a chain: 0 to 1 to 2.
        addPlan(*document, 3);
        // The group's id has to be known before the second loop, which picks out the tasks whose
        // father it is.
        for (TaskProtocolMTG* item : document->project()->items())
            if (item->kind() == TaskType::Group)
                group = item->uniqueID();
        for (TaskProtocolMTG* item : document->project()->items())
            if (item->kind() == TaskType::Task && item->father() == group)
                steps.push_back(item->uniqueID());
        // The table relies on steps[0] to steps[2] being in outline order, so the ids are sorted
        // by position and do not depend on the order items() gives.
        std::sort(steps.begin(), steps.end(), [this](qint64 a, qint64 b) {
            return document->project()->taskFromID(a)->curentPosition()
                < document->project()->taskFromID(b)->curentPosition();
        });
        // A fatal failure in SetUp keeps the test body from running, so steps[0] to steps[2] can
        // be indexed there without a check.
        ASSERT_EQ(steps.size(), 3u);
    }
};

TEST_F(SelectionCommandStateTest, TheButtonsFollowTheSelection)
{
    using Bar = SelectionCommandState::TouchBar;
    const qint64 a = steps[0], b = steps[1], c = steps[2];
    // An id well past the project's current one, so that no item of the plan has it.
    const qint64 gone = document->project()->taskCurID() + 10;
    struct Case {
        const char* name;
        std::vector<qint64> ids;
        bool network;
        bool group, assignments, connect, disconnect;
        const char* groupTitle;
        Bar bar;
        qint64 inspector;
    };
    // In {a, c, b} the first two are not linked but c and b are, which is enough for disconnect;
    // {a, c} alone has no linked pair and leaves it off.
    const Case cases[] = {
        {"nothing", {}, false, false, false, false, false, "Group create", Bar::Nothing, -1},
        {"one task", {b}, false, true, true, false, false, "Group create", Bar::OneItem, b},
        {"one group", {group}, false, true, false, false, false, "Ungroup", Bar::OneGroup, group},
        {"one group in the network", {group}, true, false, false, false, false, "Ungroup", Bar::OneGroup, group},
        {"an id without item", {gone}, false, true, true, false, false, "Group create", Bar::OneItem, gone},
        // 0-1 and 1-2 are linked, 0-2 are not.
        {"neighbours in order", {a, b}, false, true, true, true, true, "Group create", Bar::SeveralItems, -1},
        {"the link's direction does not count",
         {b, a},
         false,
         true,
         true,
         true,
         true,
         "Group create",
         Bar::SeveralItems,
         -1},
        {"linked only across a gap", {a, c}, false, true, true, true, false, "Group create", Bar::SeveralItems, -1},
        {"a linked pair later in the order",
         {a, c, b},
         false,
         true,
         true,
         true,
         true,
         "Group create",
         Bar::SeveralItems,
         -1},
        {"several in the network", {a, b}, true, false, true, true, true, "Group create", Bar::SeveralItems, -1},
    };
    // Inside the loop c is the table row and hides the task id of the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SelectionCommandState state =
            SelectionCommandState::fromSelection(*document->project(), c.ids, c.network);
        EXPECT_EQ(state.groupEnabled, c.group);
        EXPECT_EQ(state.assignmentsEnabled, c.assignments);
        EXPECT_EQ(state.connectEnabled, c.connect);
        EXPECT_EQ(state.disconnectEnabled, c.disconnect);
        // The two images have no column of their own: one must follow the disconnect flag, the
        // other the group title.
        EXPECT_EQ(state.disconnectImage,
                  c.disconnect ? QStringLiteral("Disconnect_active") : QStringLiteral("Disconnect_inactive"));
        EXPECT_EQ(state.groupTitle, QString::fromLatin1(c.groupTitle));
        EXPECT_EQ(state.groupImage,
                  QString::fromLatin1(c.groupTitle) == QStringLiteral("Ungroup") ? QStringLiteral("Ungroup")
                                                                                 : QStringLiteral("Group"));
        EXPECT_EQ(state.touchBar, c.bar);
        EXPECT_EQ(state.inspectorTaskID, c.inspector);
    }
}

} // namespace
