/*
 * Drives a milestone through gaining, changing and losing people and materials, and compares the
 * amounts, costs, texts, dates and notices that result. The recorders, Announcements for observed
 * keys and PostCounter for notifications, are attached after the set-up they should ignore,
 * because they count from the moment they exist. Assigning a person also puts the milestone on an
 * effort line with that person's working time, so an assignment can move the date and pass the
 * move on to a successor. The project's block operation flag holds back reloads and re-placing, so
 * a case that raises it must lower it again.
 */
#include "ItemKinds.h"

namespace {

class MileStoneAssignmentTest : public ModelTest {
protected:
    // Thursday 7 March 2024, the day after the fixture's wed().
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
};

TEST_F(MileStoneAssignmentTest, OnlyAMaterialsAssignmentPostsAChangeOfTheMilestone)
{
    // The amounts and the other notices are checked for every kind in ItemAssignmentTest.
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    const struct {
        const char* name;
        qint64 id;
        int changeTask;
    } cases[] = {
        {"a person", anna->uniqueID(), 0},
        {"a material", cement->uniqueID(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        Announcements announced(*milestone, {QStringLiteral("resources")});
        // The new milestone stands at the start of a working day, so a person's working time has
        // no reason to move it and no ChangeTask follows. Where the date does move, as in
        // APersonsWorkingTimePlacesTheDateAgain, adding a person posts ChangeTask too.
        PostCounter posts({Notifications::ChangeTask});
        milestone->addResourceWithID(c.id);
        EXPECT_EQ(posts.count(Notifications::ChangeTask), c.changeTask);
        EXPECT_EQ(announced.of(QStringLiteral("resources")), BeforeAndAfter);

        // Again, or an id that names no resource: no announcement.
        milestone->addResourceWithID(c.id);
        milestone->addResourceWithID(4242);
        // The recorder still holds the one before and after pair of the first add. A repeated id
        // or an unknown one that got as far as announcing would raise the size above 2.
        EXPECT_EQ(announced.of(QStringLiteral("resources")).size(), 2u);
    }
}

TEST_F(MileStoneAssignmentTest, NudgesUpKeepTheFraction)
{
    // A milestone adds the step to the whole amount; the other nudges are in ItemAssignmentTest.
    const struct {
        const char* name;
        bool material;
        double first;
        double step;
        double stored;
    } cases[] = {
        {"person 40.5 up by 5", false, 40.5, 5, 45.5},
        {"material 2.7 up by 2", true, 2.7, 2, 4.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = c.material ? addMaterial()->uniqueID() : addPerson()->uniqueID();
        MileStone* milestone = addMileStone();
        milestone->addResourceWithID(id);
        // Replaces whatever amount the add stored, so the nudge starts from a known value.
        milestone->setAssigment(c.first, id);
        milestone->addAssigment(c.step, id);
        // The comparison is exact on purpose: 40.5 + 5 must be stored as 45.5, and rounding to
        // whole percents or units on the way would fail here.
        EXPECT_EQ(milestone->assignments().at(id), c.stored);
    }
}

TEST_F(MileStoneAssignmentTest, TheResourceCostIsTheCostPerUse)
{
    Group* group = addGroup();
    MileStone* milestone = addMileStone(QStringLiteral("M"), group->uniqueID());
    // The group has to be the milestone's parent before any cost changes, because the roll-up into
    // the group is compared below.
    milestone->father(group->uniqueID());
    Staff* anna = addPerson();
    anna->setCostToUse(50);
    anna->setCostPerHour(10);
    Staff* ben = addPerson(QStringLiteral("Ben"));
    Materials* cement = addMaterial();
    cement->setCostToUse(2);
    Announcements announced(*milestone, {QStringLiteral("resourcesCost")});

    milestone->addResourceWithID(anna->uniqueID());
    // A freshly added person counts in full, so the whole 50 per use is charged; the hourly rate
    // of 10 adds nothing.
    EXPECT_EQ(milestone->resourcesCost(), 50);
    milestone->setAssigment(40, anna->uniqueID());
    milestone->addResourceWithID(cement->uniqueID());
    milestone->setAssigment(3, cement->uniqueID());
    milestone->addResourceWithID(ben->uniqueID());
    // Ben was given no cost, so his 60% changes the sum of units but not the money.
    milestone->setAssigment(60, ben->uniqueID());
    // 40 / 100 x 50 for Anna, no hours on a milestone; 3 x 2 for the cement.
    EXPECT_EQ(milestone->resourcesCost(), 26);
    EXPECT_EQ(milestone->totalCost(), 26);
    EXPECT_EQ(group->resourcesCost(), 26);
    // The cost for a single person is the full cost per use and ignores the 40%, unlike Anna's
    // share of 20 in the total. For a material the amount does count: 3 x 2 = 6.
    EXPECT_EQ(milestone->assigmentCostForResource(anna->uniqueID()), 50);
    EXPECT_EQ(milestone->assigmentCostForResource(cement->uniqueID()), 6);
    // An id that is not assigned costs 0 rather than failing.
    EXPECT_EQ(milestone->assigmentCostForResource(4242), 0);
    EXPECT_EQ(milestone->assigmentEffortForResource(anna->uniqueID()), 0);
    // Only people are summed: 40 for Anna and 60 for Ben. The 3 units of cement would make it 103.
    EXPECT_FLOAT_EQ(milestone->sumAssigmentsUnits(), 100);
    EXPECT_FALSE(announced.of(QStringLiteral("resourcesCost")).empty());

    milestone->removeResourceWithID(cement->uniqueID());
    // Taking the cement away removes its 6 from 26, and the group has to follow at once. The link
    // is cut on the material's side as well, so its task list no longer names the milestone.
    EXPECT_EQ(milestone->resourcesCost(), 20);
    EXPECT_EQ(group->resourcesCost(), 20);
    EXPECT_FALSE(cement->tasks().count(milestone->uniqueID()));
}

TEST_F(MileStoneAssignmentTest, APersonsWorkingTimePlacesTheDateAgain)
{
    Staff* anna = addPerson();
    MileStone* milestone = addMileStone();
    Task* next = addTask(QStringLiteral("Next"));
    // With a successor in place, each re-placing of the milestone can also be followed into the
    // next task.
    link(milestone, next);
    // The end of a day, as an edit places it.
    milestone->startDate(tue(17));
    ASSERT_EQ(milestone->startDate(), tue(17));
    ASSERT_EQ(next->startDate(), wed(8));

    // Attached after the date edit, so the posts counted come from the assignment alone. A date
    // moved by an assignment is announced as a task change but registers no undo step of its own.
    PostCounter posts({Notifications::ChangeTask, Notifications::UndoManagerAddChanges});
    milestone->addResourceWithID(anna->uniqueID());
    // On a person's line the date is placed as a start: the next morning.
    EXPECT_EQ(milestone->startDate(), wed(8));
    // The successor does not move: Tuesday 17:00 and Wednesday 08:00 are the same working moment
    // to a task that starts after the milestone.
    EXPECT_EQ(next->startDate(), wed(8));
    EXPECT_GE(posts.count(Notifications::ChangeTask), 1);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);

    // An edit may leave the milestone at the end of a day even on a person's line; only the next
    // assignment change places it again as a start. Here changing the amount turns Wednesday 17:00
    // into Thursday 08:00.
    milestone->startDate(wed(17));
    ASSERT_EQ(milestone->startDate(), wed(17));
    milestone->setAssigment(50, anna->uniqueID());
    EXPECT_EQ(milestone->startDate(), thu(8));
    EXPECT_EQ(next->startDate(), thu(8));

    // Back on the project calendar.
    milestone->startDate(thu(17));
    ASSERT_EQ(milestone->startDate(), thu(17));
    milestone->removeResourceWithID(anna->uniqueID());
    // Without people the milestone belongs to no effort line, which is stored as the text "None"
    // and not as an empty string. Losing the line places the date again, so Thursday 17:00 becomes
    // Friday 08:00.
    EXPECT_EQ(milestone->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(milestone->startDate(), at(2024, 3, 8, 8));
    EXPECT_FALSE(anna->tasks().count(milestone->uniqueID()));
}

TEST_F(MileStoneAssignmentTest, APersonNewToTheTimeLinesRebuildsThem)
{
    const struct {
        const char* name;
        bool blocked;
        int reloads;
    } cases[] = {
        {"in a plain edit the views reload", false, 1},
        {"during a block operation they wait", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a person the time lines have not met, since only the first assignment of
        // that person causes the reload.
        Staff* person = addPerson(QStringLiteral("New"));
        MileStone* first = addMileStone();
        MileStone* second = addMileStone();
        project->setBlockOperation(c.blocked);
        PostCounter posts({Notifications::ReloadAllInGantView});
        first->addResourceWithID(person->uniqueID());
        EXPECT_EQ(posts.count(Notifications::ReloadAllInGantView), c.reloads);
        // The second time the lines already know the person.
        second->addResourceWithID(person->uniqueID());
        EXPECT_EQ(posts.count(Notifications::ReloadAllInGantView), c.reloads);
        // Lowered before the lines are compared. Both milestones must share one line even when the
        // person was added while the views were waiting.
        project->setBlockOperation(false);
        EXPECT_EQ(second->effortLineID(), first->effortLineID());
    }
}

TEST_F(MileStoneAssignmentTest, RemovingAPersonAnnouncesWithoutAChangeOfTheMilestone)
{
    // The removal of a material is checked for every kind in ItemAssignmentTest.
    Staff* anna = addPerson();
    MileStone* milestone = addMileStone();
    milestone->addResourceWithID(anna->uniqueID());
    // Recorders come after the add, so only the removal is seen: one pair for the list and one for
    // the amounts.
    Announcements announced(*milestone, {QStringLiteral("resources"), QStringLiteral("resourcesValue")});
    PostCounter posts({Notifications::ChangeTask, Notifications::RefrashSideInfoViews,
                       Notifications::UndoManagerAddChanges});
    milestone->removeResourceWithID(anna->uniqueID());
    EXPECT_TRUE(milestone->assignments().empty());
    EXPECT_TRUE(milestone->orderResources().empty());
    EXPECT_FALSE(anna->tasks().count(milestone->uniqueID()));
    EXPECT_EQ(posts.count(Notifications::ChangeTask), 0);
    EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
    EXPECT_EQ(announced.of(QStringLiteral("resources")), BeforeAndAfter);
    EXPECT_EQ(announced.of(QStringLiteral("resourcesValue")), BeforeAndAfter);

    // Removing the same person twice must be harmless, with none of the watched notices posted the
    // second time.
    posts.clear();
    milestone->removeResourceWithID(anna->uniqueID());
    EXPECT_TRUE(posts.posted().isEmpty());
}

TEST_F(MileStoneAssignmentTest, ARemovalDuringABlockOperationLeavesTheLinesAlone)
{
    Staff* anna = addPerson();
    MileStone* milestone = addMileStone();
    milestone->addResourceWithID(anna->uniqueID());
    // The end of a day: a re-placing would move it to the next morning.
    milestone->startDate(tue(17));
    ASSERT_EQ(milestone->startDate(), tue(17));
    // Raised only after the person was added, because the milestone must already be on the
    // person's line for the removal to take it off.
    project->setBlockOperation(true);
    PostCounter posts({Notifications::ReloadAllInGantView, Notifications::ChangeTask});
    milestone->removeResourceWithID(anna->uniqueID());
    project->setBlockOperation(false);
    EXPECT_TRUE(milestone->assignments().empty());
    // The line id is still reset during the block; what is left out is the re-placing and the
    // notices.
    EXPECT_EQ(milestone->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(milestone->startDate(), tue(17));
    EXPECT_TRUE(posts.posted().isEmpty());
}

TEST_F(MileStoneAssignmentTest, AnAssignmentWhoseResourceIsGoneIsDropped)
{
    MileStone* milestone = addMileStone();
    // Writes straight into the map, since addResourceWithID ignores an id that names no resource
    // and could not create this state.
    milestone->assignments()[4242] = 5;
    // Called for its effect on the milestone, not its result: the orphaned entry is in the map
    // while the resources are sorted, and the removal must still leave both collections empty.
    milestone->sortedResources();
    milestone->removeResourceWithID(4242);
    EXPECT_TRUE(milestone->assignments().empty());
    EXPECT_TRUE(milestone->orderResources().empty());
}

TEST_F(MileStoneAssignmentTest, AssignmentTexts)
{
    Staff* anna = addPerson(QStringLiteral("Anna"), 100);
    Staff* chief = addPerson(QStringLiteral("Chief"), 250);
    Materials* cement = addMaterial();
    // A person's text shows the bracket only when the amount differs from that person's own
    // capacity, so 100 is bare for Anna but "[100% of 250%]" for the Chief. A material shows its
    // amount in brackets once it rounds to something other than 1: 1.4 reads as 1 and stays bare.
    // Only the person's assigned text begins with a space.
    const struct {
        const char* name;
        qint64 id;
        double amount;
        const char* info;
        const char* assigned;
    } cases[] = {
        {"a person at full capacity", anna->uniqueID(), 100, "Anna", " 100% assigned"},
        {"a person at half", anna->uniqueID(), 50, "Anna [50% of 100%]", " 50% assigned"},
        {"a half percent rounds away from zero", anna->uniqueID(), 49.5, "Anna [50% of 100%]", " 50% assigned"},
        {"a person of 250 units at all of them", chief->uniqueID(), 250, "Chief", " 250% assigned"},
        {"a person of 250 units at 100", chief->uniqueID(), 100, "Chief [100% of 250%]", " 100% assigned"},
        {"one unit", cement->uniqueID(), 1, "Cement", "1 units assigned"},
        {"1.4 units", cement->uniqueID(), 1.4, "Cement", "1 units assigned"},
        {"many units", cement->uniqueID(), 1500, "Cement [1 500]", "1 500 units assigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->addResourceWithID(c.id);
        milestone->setAssigment(c.amount, c.id);
        EXPECT_EQ(milestone->infoStringForResource(c.id).toStdString(), c.info);
        EXPECT_EQ(milestone->assigmentStringValueForResourceID(c.id).toStdString(), c.assigned);
        // An id that is not assigned gives empty texts, not a text about zero units.
        EXPECT_TRUE(milestone->infoStringForResource(4242).isEmpty());
        EXPECT_TRUE(milestone->assigmentStringValueForResourceID(4242).isEmpty());
    }
}

} // namespace
