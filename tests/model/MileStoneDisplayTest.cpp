/*
 * Checks what a milestone shows and announces: its completion and cost texts, the notices of a
 * completion edit, and the setting of its type from a stored number. A completion edit travels up
 * to the parent group first and only then posts the milestone's own notices. Money texts are
 * compared with the project currency's own formatting, so they hold for any currency settings.
 */
#include "ModelFixture.h"

namespace {

class MileStoneDisplayTest : public ModelTest {
protected:
    MileStone* addMileStoneIn(Group* group)
    {
        MileStone* milestone = addMileStone(QStringLiteral("Milestone"), group->uniqueID());
        milestone->father(group->uniqueID());
        return milestone;
    }
};

TEST_F(MileStoneDisplayTest, ACompletionEditReachesTheParentGroupBeforeItsOwnNotices)
{
    // The range and the undo steps of the edit are checked for every kind in ItemDisplayTest.
    Group* group = addGroup();
    MileStone* milestone = addMileStoneIn(group);
    // The value 30 comes twice because an unchanged completion must post the same closing notices
    // as a new one.
    for (const float edit : {30.0f, 30.0f, 100.0f}) {
        SCOPED_TRACE(edit);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::ChangeComplited,
                           Notifications::RefrashSideInfoViews});
        milestone->complited(edit);
        // The milestone's own two notices come last, after the group's.
        ASSERT_GE(posts.posted().size(), 3);
        EXPECT_EQ(posts.posted().mid(posts.posted().size() - 2),
                  (QStringList{Notifications::ChangeComplited, Notifications::RefrashSideInfoViews}));
        // The milestone is the group's only child, so the group's completion equals its own.
        EXPECT_FLOAT_EQ(group->complited(), edit);
    }
}

TEST_F(MileStoneDisplayTest, CompletionTexts)
{
    // Percentages are cut, not rounded: 37.6 reads 37%. Anything above zero that would be cut to 0
    // reads <1% instead, so started work never looks untouched.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0, "0%"}, {0.4f, "<1%"}, {1, "1%"}, {37.6f, "37%"},
        // Only a complete milestone reads 100%.
        {99.6f, "99%"}, {99.99f, "99%"}, {100, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        MileStone* milestone = addMileStone();
        milestone->complited(c.value);
        EXPECT_EQ(milestone->complitedStringValue().toStdString(), c.text);
    }
}

TEST_F(MileStoneDisplayTest, CostTexts)
{
    Materials* cement = addMaterial();
    cement->setCostToUse(2.5);
    MileStone* milestone = addMileStone();
    milestone->taskCost(1234.5);
    milestone->addResourceWithID(cement->uniqueID());
    milestone->setAssigment(4, cement->uniqueID());
    const Currency& currency = document.projectSettings()->currency();
    EXPECT_EQ(milestone->taskCostStringValue(), currency.stringLikeCostFromDouble(1234.5));
    // The total adds the resources to the fixed cost: 1234.5 + 4 x 2.5 = 1244.5, while the plain
    // task cost text leaves them out.
    EXPECT_EQ(milestone->totalTaskCostStringValue(), currency.stringLikeCostFromDouble(1244.5));
}

TEST_F(MileStoneDisplayTest, TheStoredTypeNumberSetsTheType)
{
    MileStone* milestone = addMileStone();
    PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
    milestone->fixedTaskTypeFromNSNumber(1);
    EXPECT_EQ(milestone->fixedTaskType(), 1u);
    // Comparing the whole list also proves that the side views get no refresh from this setter.
    EXPECT_EQ(posts.posted(), QStringList{Notifications::UndoManagerAddChanges});
    EXPECT_EQ(milestone->duration(), 0);
}

} // namespace
