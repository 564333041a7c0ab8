/*
 * Exercises where a milestone's date lands: under links, inside groups, when pinned, when edited,
 * when shifted, and in projects planned forward or backward. The startDate and endDate setters act
 * as edits that apply the bounds, pass the move on to successors and post notices, while
 * setStartDate only stores a value, which lets a case begin from a date the rules would not allow.
 * enumerateStartDate then computes the date again from the parent, the links and the pin, and
 * stores it. Working days run from 08:00 to 17:00 with lunch from 12:00 to 13:00, and Saturday is
 * free.
 */
#include "ModelFixture.h"

namespace {

class MileStoneSchedulingTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }
    static double sat(int hour) { return at(2024, 3, 9, hour); }

    // Turns the plan round so that dates are pulled towards Friday 17:00. Call it before adding
    // the items that should be placed that way.
    void makeBackward()
    {
        project->setDirection(Direction::Backward);
        project->setEndDate(fri(17));
    }
    // A task of two working days: Monday 08:00 to Tuesday 17:00.
    Task* addTwoDayTask(const QString& title = QStringLiteral("Build"))
    {
        Task* task = addTask(title);
        // Durations are working seconds; 28800 is one eight-hour day, so the lunch hour is not
        // part of it.
        task->duration(2 * 28800);
        return task;
    }
    MileStone* addMileStoneIn(Group* group, const QString& title = QStringLiteral("Milestone"))
    {
        MileStone* milestone = addMileStone(title, group->uniqueID());
        milestone->father(group->uniqueID());
        return milestone;
    }
};

TEST_F(MileStoneSchedulingTest, APredecessorHoldsTheMilestoneAndLetsItGoWhenUnlinked)
{
    Task* build = addTwoDayTask();
    ASSERT_EQ(build->endDate(), tue(17));
    MileStone* milestone = addMileStone();
    ASSERT_EQ(milestone->startDate(), mon(8));

    Relation* relation = link(build, milestone);
    // The task ends on Tuesday at 17:00, and the milestone goes to the next working start rather
    // than sharing that moment.
    EXPECT_EQ(milestone->startDate(), wed(8));
    EXPECT_EQ(milestone->minStartDate(), wed(8));
    EXPECT_TRUE(milestone->hasToMeRelations());

    // Removing the link must date the milestone again by itself; nothing else in the case asks for
    // it.
    relation->killSelf();
    EXPECT_FALSE(milestone->hasToMeRelations());
    EXPECT_EQ(milestone->startDate(), mon(8));
    EXPECT_EQ(milestone->enumerateStartDate(), mon(8));
}

TEST_F(MileStoneSchedulingTest, ReDatingKeepsANewMilestoneWhereItWasMade)
{
    const struct {
        const char* name;
        double projectStart;
        double expected;
    } cases[] = {
        {"a project starting at a working moment", mon(8), mon(8)},
        {"a project starting before the working day", mon(7), mon(8)},
        {"a project starting on a Saturday", at(2024, 3, 2, 10), mon(8)},
        {"a project starting at lunch", mon(12, 30), mon(13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one project, so the start is set before each new milestone is made.
        project->setStartDate(c.projectStart);
        MileStone* milestone = addMileStone();
        EXPECT_EQ(milestone->startDate(), c.expected);
        EXPECT_EQ(milestone->enumerateStartDate(), c.expected);
        // An edit to before the project's first working moment stops there.
        milestone->startDate(c.projectStart - 3600);
        EXPECT_EQ(milestone->startDate(), c.expected);
    }
}

TEST_F(MileStoneSchedulingTest, InAGroupTheGroupsBoundsHoldTheMilestoneNotItsRolledUpDates)
{
    Task* build = addTwoDayTask();
    Group* group = addGroup();
    MileStone* milestone = addMileStoneIn(group);
    Relation* own = link(build, milestone);
    ASSERT_EQ(milestone->startDate(), wed(8));
    ASSERT_EQ(group->startDate(), wed(8));

    // Its own link gone, the only child goes back to the group's bound,
    // although the group's start was rolled up from it.
    own->killSelf();
    EXPECT_EQ(milestone->startDate(), mon(8));
    EXPECT_EQ(group->startDate(), mon(8));

    // A link into the group bounds the milestone inside it.
    link(build, group);
    EXPECT_EQ(milestone->minStartDate(), wed(8));
    EXPECT_EQ(milestone->startDate(), wed(8));
}

TEST_F(MileStoneSchedulingTest, EditingTheDate)
{
    Task* build = addTwoDayTask();
    MileStone* milestone = addMileStone();
    link(build, milestone);
    // An edit onto free time falls back to the end of the previous working stretch, whereas a date
    // placed by the plan moves forward to the next start. The predecessor's bound outranks the
    // edit: Monday 10:00 becomes Wednesday 08:00.
    const struct {
        const char* name;
        double edit;
        double stored;
    } cases[] = {
        {"before the predecessor allows: the predecessor's date", mon(10), wed(8)},
        {"a working moment after it", thu(10), thu(10)},
        {"a Saturday: back onto Friday's end", sat(10), fri(17)},
        {"the lunch break: back onto the morning's end", thu(12, 30), thu(12)},
        {"the end of a day stays an end", wed(17), wed(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from a date that no case expects makes every edit a real change, so
        // the one ChangeTask below is due each time.
        milestone->startDate(fri(10));
        PostCounter posts({Notifications::ChangeTask, Notifications::ChangeTaskStartDateObject,
                           Notifications::ChangeTaskEndDateObject, Notifications::UndoManagerAddChanges});
        std::vector<bool> announced;
        // The prior option makes the observer run before the change as well as after it, which
        // gives the pair true, false.
        milestone->addSafeObserver(this, QStringLiteral("startDate"), KeyValueObservingOptionPrior,
                                   [&announced](const KeyValueChange& change) { announced.push_back(change.isPrior); });
        milestone->startDate(c.edit);
        EXPECT_EQ(milestone->startDate(), c.stored);
        EXPECT_EQ(milestone->endDate(), c.stored);
        EXPECT_EQ(announced, (std::vector<bool>{true, false}));
        EXPECT_EQ(posts.count(Notifications::ChangeTask), 1);
        EXPECT_EQ(posts.count(Notifications::ChangeTaskStartDateObject), 1);
        // An edit of the start does not claim to be an edit of the end, although both dates move
        // together.
        EXPECT_EQ(posts.count(Notifications::ChangeTaskEndDateObject), 0);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
        // The observer writes into a vector that lives only for this round of the loop, so it has
        // to go before the next round begins.
        milestone->removeSafeObserver(this, QStringLiteral("startDate"));
    }
}

TEST_F(MileStoneSchedulingTest, EditingTheEndEditsTheDateAndSaysSo)
{
    MileStone* milestone = addMileStone();
    PostCounter posts({Notifications::ChangeTask, Notifications::ChangeTaskStartDateObject,
                       Notifications::ChangeTaskEndDateObject});
    milestone->endDate(wed(10));
    EXPECT_EQ(milestone->startDate(), wed(10));
    EXPECT_EQ(posts.posted(), (QStringList{Notifications::ChangeTask, Notifications::ChangeTaskStartDateObject,
                                           Notifications::ChangeTaskEndDateObject}));

    // The same date again stores and announces no change.
    posts.clear();
    milestone->startDate(wed(10));
    EXPECT_EQ(posts.count(Notifications::ChangeTask), 0);
    // The start date notice goes out even when nothing changed; only ChangeTask depends on a real
    // change.
    EXPECT_EQ(posts.count(Notifications::ChangeTaskStartDateObject), 1);
}

TEST_F(MileStoneSchedulingTest, ASuccessorFollowsTheMilestone)
{
    MileStone* milestone = addMileStone();
    Task* next = addTask(QStringLiteral("Next"));
    Relation* relation = link(milestone, next);
    std::vector<qint64> links;
    // Registered after the link is made, so the list holds only what the edit of the milestone
    // passes along.
    auto token = NotificationCenter::defaultCenter().addObserver(
        Notifications::ChangeRelation, this, [&links](const Notification& n) { links.push_back(n.object().toLongLong()); });

    milestone->startDate(wed(17));
    EXPECT_EQ(next->startDate(), thu(8));
    EXPECT_EQ(next->endDate(), thu(17));
    // The one link is reported exactly once, by its id.
    EXPECT_EQ(links, std::vector<qint64>{relation->uniqueID()});
}

TEST_F(MileStoneSchedulingTest, PinnedMilestonesMoveOnlyFromOutsideTheProject)
{
    Task* build = addTwoDayTask();
    const struct {
        const char* name;
        bool pinned;
        double date;
        bool linked;
        double expected;
    } cases[] = {
        {"pinned before the project start", true, at(2024, 3, 1, 17), false, mon(8)},
        {"pinned inside the project, a link asks for later", true, tue(10), true, tue(10)},
        {"not pinned and late: back to the parent's start", false, thu(10), false, mon(8)},
        {"not pinned and early: on to the predecessor's demand", false, mon(10), true, wed(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        // Stored directly, since an edit would already apply the bounds that enumerateStartDate is
        // meant to apply.
        milestone->setStartDate(c.date);
        milestone->setIsStartDateConstant(c.pinned);
        if (c.linked) {
            // The link is built by hand because the fixture's link() dates the milestone at once,
            // as the first case of this class shows. Taking the current id and raising the counter
            // keeps later links from getting the same id, and both ends must list the id to know
            // of the link.
            const qint64 id = project->relationCurID();
            project->setRelationCurID(id + 1);
            project->addRelation(
                std::make_unique<Relation>(&document, id, build->uniqueID(), milestone->uniqueID(), Relation::FS, 0));
            build->relations().insert(id);
            milestone->relations().insert(id);
        }
        // A pin outranks the predecessor, so Tuesday 10:00 stays although the work ends at 17:00,
        // but it does not outrank the project start: 1 March is pulled to Monday 08:00.
        EXPECT_EQ(milestone->enumerateStartDate(), c.expected);
        EXPECT_EQ(milestone->startDate(), c.expected);
    }
}

TEST_F(MileStoneSchedulingTest, BackwardTheEarliestSuccessorAndTheParentsEndBoundTheDate)
{
    makeBackward();
    Task* first = addTask(QStringLiteral("First"));
    Task* second = addTask(QStringLiteral("Second"));
    first->startDate(wed(8));
    second->startDate(thu(8));
    ASSERT_EQ(first->startDate(), wed(8));
    ASSERT_EQ(second->startDate(), thu(8));
    MileStone* milestone = addMileStone();
    EXPECT_EQ(milestone->startDate(), fri(17));

    // The later successor is linked first, so the second link has to tighten the bound from
    // Thursday's start to Wednesday's.
    link(milestone, second);
    link(milestone, first);
    // At the latest moment that ends before Wednesday's start.
    EXPECT_EQ(milestone->startDate(), tue(17));
    EXPECT_EQ(milestone->minStartDate(), tue(17));

    milestone->startDate(sat(10));
    EXPECT_EQ(milestone->startDate(), tue(17));
    // Earlier than the bound is allowed when planning backward; the successors only limit how late
    // the milestone may be.
    milestone->startDate(mon(10));
    EXPECT_EQ(milestone->startDate(), mon(10));

    MileStone* free = addMileStone(QStringLiteral("Free"));
    free->startDate(sat(10));
    EXPECT_EQ(free->startDate(), fri(17));
    free->setStartDate(mon(10));
    // An unlinked, unpinned milestone is pulled back to the project end when it is dated again,
    // the mirror of returning to the start in a forward plan.
    EXPECT_EQ(free->enumerateStartDate(), fri(17));
}

TEST_F(MileStoneSchedulingTest, ARingOfLinksIsWalkedOnce)
{
    MileStone* a = addMileStone(QStringLiteral("A"));
    MileStone* b = addMileStone(QStringLiteral("B"));
    MileStone* c = addMileStone(QStringLiteral("C"));
    // The links close a circle from A through B and C back to A. A walk that did not remember the
    // links it had passed would never end.
    const std::vector<qint64> ring = {link(a, b)->uniqueID(), link(b, c)->uniqueID(), link(c, a)->uniqueID()};
    std::map<qint64, int> passed;
    auto token = NotificationCenter::defaultCenter().addObserver(
        Notifications::ChangeRelation, this, [&passed](const Notification& n) { ++passed[n.object().toLongLong()]; });

    a->startDate(tue(10));
    for (MileStone* milestone : {a, b, c})
        EXPECT_EQ(milestone->startDate(), tue(10));
    for (qint64 id : ring)
        EXPECT_EQ(passed[id], 1) << id;
}

TEST_F(MileStoneSchedulingTest, MovingUnderAGroupTakesTheGroupsStart)
{
    // The rest of a move between groups is checked for every kind in ItemDisplayTest.
    Group* group = addGroup();
    Task* child = addTask(QStringLiteral("Child"), group->uniqueID());
    child->startDate(wed(8));
    ASSERT_EQ(group->startDate(), wed(8));
    MileStone* milestone = addMileStone();
    milestone->father(group->uniqueID());
    // A move takes the group's rolled-up start, Wednesday, which does not hold the milestone when
    // it is merely dated again.
    EXPECT_EQ(milestone->startDate(), wed(8));
}

TEST_F(MileStoneSchedulingTest, ShiftingByWorkingSeconds)
{
    // The shift counts working seconds only. Monday 10:00 plus four hours uses two before lunch
    // and two after it, ending at 15:00; Tuesday 09:00 minus two hours uses one on each day and
    // reaches Monday 16:00.
    const struct {
        const char* name;
        double from;
        double seconds;
        double expected;
    } cases[] = {
        {"an hour on", mon(8), 3600, mon(9)},
        {"over the lunch break", mon(10), 4 * 3600, mon(15)},
        {"over the night", mon(16), 2 * 3600, tue(9)},
        {"an hour back to a day's start, not the day before's end", tue(9), -3600, tue(8)},
        {"back over the night", tue(9), -2 * 3600, mon(16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->startDate(c.from);
        ASSERT_EQ(milestone->startDate(), c.from);
        milestone->endDateFromDifference(c.seconds);
        EXPECT_EQ(milestone->startDate(), c.expected);
        EXPECT_EQ(milestone->endDate(), c.expected);
    }

    // Backward only the critical path follows.
    makeBackward();
    MileStone* milestone = addMileStone();
    milestone->startDate(wed(10));
    // Going backward, this milestone ignores the hour and stays at 10:00 instead of moving to
    // 11:00.
    milestone->startDateFromDifference(3600);
    EXPECT_EQ(milestone->startDate(), wed(10));
}

TEST_F(MileStoneSchedulingTest, AnUnknownDirectionGivesNoDate)
{
    MileStone* milestone = addMileStone();
    // A value that is neither forward nor backward must give no date, not fall back to one of the
    // two.
    project->setDirection(static_cast<Direction>(2));
    EXPECT_EQ(milestone->defaultStartDate(-1), std::nullopt);
    EXPECT_EQ(milestone->minStartDate(), std::nullopt);
}

TEST_F(MileStoneSchedulingTest, AMilestoneHasNoDurationOrEffort)
{
    MileStone* milestone = addMileStone();
    // The setters accept a full day, yet the milestone must still report zero, in numbers and in
    // texts formatted by the project settings.
    milestone->duration(28800);
    milestone->effort(28800);
    EXPECT_EQ(milestone->duration(), 0);
    EXPECT_EQ(milestone->effort(), 0);
    EXPECT_EQ(milestone->durationFromDate(tue(8), true), 0);
    EXPECT_EQ(milestone->durationStringValue(), document.projectSettings()->parceDurationNSTimeInterval(0));
    EXPECT_EQ(milestone->effortStringValue(), document.projectSettings()->parceEffortNSTimeInterval(0));
}

} // namespace
