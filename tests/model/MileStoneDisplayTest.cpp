#include "ModelFixture.h"

#include <functional>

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

TEST_F(MileStoneDisplayTest, CompletionNudgesAreOneUndoStepEach)
{
    const struct {
        const char* name;
        float start;
        bool up;
        qint64 step;
        float expected;
    } cases[] = {
        {"95 up by the default step", 95, true, 0, 100},
        {"50 up by 30", 50, true, 30, 80},
        {"72.5 up by 30: complete", 72.5f, true, 30, 100},
        {"50 up by 101: the default step", 50, true, 101, 60},
        {"40 down by 150: the default step", 40, false, 150, 30},
        {"40 down by 50", 40, false, 50, 0},
        {"40 down by 40: nothing done", 40, false, 40, 0},
        {"40 down by -3: the default step", 40, false, -3, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->complited(c.start);
        PostCounter posts({Notifications::UndoManagerAddChanges});
        if (c.up)
            milestone->addCompletion(c.step);
        else
            milestone->minusCompletion(c.step);
        EXPECT_FLOAT_EQ(milestone->complited(), c.expected);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 1);
    }
}

TEST_F(MileStoneDisplayTest, CompletionEdits)
{
    Group* group = addGroup();
    MileStone* milestone = addMileStoneIn(group);
    const struct {
        const char* name;
        float edit;
        float stored;
        int undoSteps;
    } cases[] = {
        {"30", 30, 30, 1},
        {"the same again is still an edit", 30, 30, 1},
        {"above 100 is dropped", 100.5f, 30, 0},
        {"below 0 is dropped", -1, 30, 0},
        {"complete", 100, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::ChangeComplited,
                           Notifications::RefrashSideInfoViews});
        int announced = 0;
        milestone->addSafeObserver(this, QStringLiteral("complited"), 0, [&announced](const KeyValueChange&) { ++announced; });
        milestone->complited(c.edit);
        milestone->removeSafeObserver(this, QStringLiteral("complited"));
        EXPECT_FLOAT_EQ(milestone->complited(), c.stored);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(announced, c.undoSteps);
        if (c.undoSteps) {
            // The milestone's own two notices come last, after the group's.
            ASSERT_GE(posts.posted().size(), 3);
            EXPECT_EQ(posts.posted().mid(posts.posted().size() - 2),
                      (QStringList{Notifications::ChangeComplited, Notifications::RefrashSideInfoViews}));
            EXPECT_FLOAT_EQ(group->complited(), c.stored);
        } else {
            EXPECT_TRUE(posts.posted().isEmpty());
        }
    }
}

TEST_F(MileStoneDisplayTest, FixedCostEdits)
{
    const struct {
        const char* name;
        double start;
        std::function<void(MileStone*)> edit;
        double expected;
        int undoSteps;
    } cases[] = {
        {"the current cost is no edit", 12.5, [](MileStone* m) { m->taskCost(12.5); }, 12.5, 0},
        {"a negative cost stores 0", 20, [](MileStone* m) { m->taskCost(-5); }, 0, 1},
        {"up by -5 near the top: the top, in one step", 999999995,
         [](MileStone* m) { m->addTaskCost(-5); }, 999999999.99, 1},
        {"up by 2.5", 10, [](MileStone* m) { m->addTaskCost(2.5); }, 12.5, 1},
        {"down by the default step", 25, [](MileStone* m) { m->minusTaskCost(0); }, 15, 1},
        {"down by more than there is", 5, [](MileStone* m) { m->minusTaskCost(7); }, 0, 1},
        {"down from above the top: the top, in one step", 2e9, [](MileStone* m) { m->minusTaskCost(1); },
         999999999.99, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->taskCost(c.start);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
        c.edit(milestone);
        EXPECT_EQ(milestone->taskCost(), c.expected);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), c.undoSteps);
    }
}

TEST_F(MileStoneDisplayTest, AFixedCostReachesTheParentGroup)
{
    Group* group = addGroup();
    MileStone* milestone = addMileStoneIn(group);
    int announced = 0;
    group->addSafeObserver(this, QStringLiteral("taskCost"), 0, [&announced](const KeyValueChange&) { ++announced; });
    milestone->taskCost(40);
    EXPECT_EQ(group->taskCost(), 40);
    EXPECT_GE(announced, 1);
    group->removeSafeObserver(this, QStringLiteral("taskCost"));
    EXPECT_EQ(milestone->taskCostStringValue(), document.projectSettings()->currency().stringLikeCostFromDouble(40));
}

TEST_F(MileStoneDisplayTest, CompletionTexts)
{
    const struct {
        float value;
        const char* text;
        const char* status;
    } cases[] = {
        {0, "0%", "Not started"},
        {0.4f, "<1%", "In progress"},
        {1, "1%", "In progress"},
        {37.6f, "37%", "In progress"},
        // Only a complete milestone reads 100%.
        {99.6f, "99%", "In progress"},
        {99.99f, "99%", "In progress"},
        {100, "100%", "Completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        MileStone* milestone = addMileStone();
        milestone->complited(c.value);
        EXPECT_EQ(milestone->complitedStringValue().toStdString(), c.text);
        EXPECT_EQ(milestone->status().toStdString(), c.status);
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
    EXPECT_EQ(milestone->totalTaskCostStringValue(), currency.stringLikeCostFromDouble(1244.5));
}

TEST_F(MileStoneDisplayTest, ColoursFollowTheFill)
{
    const AppColors& palette = AppColors::shared();
    const Color outside{0.9f, 0.3f, 0.1f};
    const struct {
        const char* name;
        Color fill;
        Color border;
        Color complite;
    } cases[] = {
        {"the third palette colour", palette.defaultTaskColors()[2], palette.defaultTaskBorderColors()[2],
         palette.defaultTaskCompliteColors()[2]},
        {"the default blue", palette.defaultTaskColor(), palette.defaultTaskBorderColor(),
         palette.defaultTaskCompliteColor()},
        {"outside the palette", outside, *palette.borderColorFrom(outside), *palette.compliteColorFrom(outside)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->color(palette.defaultTaskColors()[5]);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged});
        milestone->color(c.fill);
        EXPECT_EQ(milestone->color(), c.fill);
        EXPECT_EQ(milestone->borderColor(), c.border);
        EXPECT_EQ(milestone->compliteColor(), c.complite);
        EXPECT_EQ(posts.posted(), (QStringList{Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged}));
        EXPECT_EQ(project->lastTaskEditedID(), milestone->uniqueID());
    }
    // A darker shade outside the palette.
    const Color border = *palette.borderColorFrom(outside);
    EXPECT_LT(border.red + border.green + border.blue, outside.red + outside.green + outside.blue);
}

TEST_F(MileStoneDisplayTest, BorderAndCompletionColoursTakeNoUndoStep)
{
    MileStone* milestone = addMileStone();
    project->setLastTaskEditedID(-1);
    PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged});
    int announced = 0;
    milestone->addSafeObserver(this, QStringLiteral("borderColor"), 0, [&announced](const KeyValueChange&) { ++announced; });
    milestone->borderColor(Color{0.1f, 0.1f, 0.1f});
    milestone->compliteColor(Color{0.2f, 0.2f, 0.2f});
    milestone->removeSafeObserver(this, QStringLiteral("borderColor"));
    EXPECT_EQ(milestone->borderColor(), (Color{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(milestone->compliteColor(), (Color{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(posts.posted().isEmpty());
    EXPECT_EQ(project->lastTaskEditedID(), milestone->uniqueID());
}

TEST_F(MileStoneDisplayTest, TitleAndType)
{
    MileStone* milestone = addMileStone();
    PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
    int announced = 0;
    milestone->addSafeObserver(this, QStringLiteral("title"), 0, [&announced](const KeyValueChange&) { ++announced; });
    milestone->title(QStringLiteral("Go-live"));
    milestone->removeSafeObserver(this, QStringLiteral("title"));
    EXPECT_EQ(milestone->title(), QStringLiteral("Go-live"));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(posts.posted(), QStringList{Notifications::RefrashSideInfoViews});

    posts.clear();
    milestone->fixedTaskTypeFromNSNumber(1);
    EXPECT_EQ(milestone->fixedTaskType(), 1u);
    EXPECT_EQ(posts.posted(), QStringList{Notifications::UndoManagerAddChanges});
    EXPECT_EQ(milestone->duration(), 0);
}

TEST_F(MileStoneDisplayTest, OutlineNumbers)
{
    const struct {
        const char* name;
        const char* under;
        quint64 index;
        const char* number;
    } cases[] = {
        {"at the top level", "", 3, "3"},
        {"under 2.1", "2.1", 4, "2.1.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        PostCounter posts({Notifications::RefrashSideInfoViews});
        milestone->formWBSStringFromString(QString::fromUtf8(c.under), c.index);
        EXPECT_EQ(milestone->WBSString().toStdString(), c.number);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
        milestone->formWBSStringFromString(QString::fromUtf8(c.under), c.index);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
    }
}

} // namespace
