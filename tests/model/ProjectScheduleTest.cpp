/*
 * Drives a project through edits of its start, end, direction, completion, cost, filter and
 * baseline, and checks the dates and totals that result. Edits through startDate() and direction()
 * re-date the tasks and post notifications, while setDirection() and setEndDate() prepare a state
 * for a later call to act on. Expected dates follow a working calendar with eight-hour days and
 * free weekends, starting Monday 4 March 2024 at 08:00.
 */
#include "ModelFixture.h"

namespace {

class ProjectScheduleTest : public ModelTest {
protected:
    // The start test compares the full ordered list of posts, so adding a name here can change
    // what it must expect.
    const QStringList watched{Notifications::UndoManagerAddChanges, Notifications::RefrashLockAllDrawNotifications,
                              Notifications::ReloadAllInGantView, Notifications::ReloadAllRowsInGantView,
                              Notifications::ReloadAllResourceView};
};

} // namespace

TEST_F(ProjectScheduleTest, ANewStartMovesTheForwardPlanInOneStep)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    link(a, b);
    PostCounter posts(watched);
    project->startDate(mon(8));
    EXPECT_TRUE(posts.posted().isEmpty()) << "the same start is no edit";

    project->startDate(wed(8));
    EXPECT_EQ(a->startDate(), wed(8));
    // A fills Wednesday with its eight hours, so B begins on Thursday morning.
    EXPECT_EQ(b->startDate(), at(2024, 3, 7, 8));
    // Order and repeats both count here: one undo entry comes first and the reloads come last.
    EXPECT_EQ(posts.posted(),
              (QStringList{Notifications::UndoManagerAddChanges, Notifications::RefrashLockAllDrawNotifications,
                           Notifications::RefrashLockAllDrawNotifications, Notifications::ReloadAllInGantView,
                           Notifications::ReloadAllResourceView}));
    // The block on critical path calculation must not outlast the edit.
    EXPECT_FALSE(project->blockCalculatingCriticalPath());

    // A backward plan has no start to edit.
    posts.clear();
    // This setter posts none of the watched notifications, so the empty list below also covers the
    // refused start.
    project->setDirection(Direction::Backward);
    project->startDate(tue(8));
    EXPECT_EQ(project->startDate(), wed(8));
    EXPECT_TRUE(posts.posted().isEmpty());
}

TEST_F(ProjectScheduleTest, AForwardPlanKeepsAGivenEndUntilItsNextRollUp)
{
    Task* a = addTask(QStringLiteral("A"));
    // The given end lies well past A's own end and does not move A. It lasts only until
    // reloadDates() takes the end from the tasks again.
    project->endDate(at(2024, 3, 20, 17));
    EXPECT_EQ(project->endDate(), at(2024, 3, 20, 17));
    EXPECT_EQ(a->startDate(), mon(8));
    project->reloadDates();
    EXPECT_EQ(project->endDate(), a->endDate());
}

TEST_F(ProjectScheduleTest, ADirectionPlacesAFinishToStartChainAgainstTheEnd)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Task* c = addTask(QStringLiteral("C"));
    link(a, b);
    link(b, c);
    project->setEndDate(at(2024, 3, 8, 17));
    PostCounter posts(watched);
    project->direction(Direction::Backward);
    // Each task is one day long, so counting back from Friday the 8th puts C on Friday, B on
    // Thursday and A on Wednesday.
    EXPECT_EQ(c->endDate(), at(2024, 3, 8, 17));
    EXPECT_EQ(b->endDate(), at(2024, 3, 7, 17));
    EXPECT_EQ(a->endDate(), wed(17));
    EXPECT_EQ(a->startDate(), wed(8));
    EXPECT_EQ(posts.count(Notifications::ReloadAllRowsInGantView), 1);

    // The same direction again still re-dates and reloads.
    posts.clear();
    // The new end is a Monday, so the chain steps back over the weekend: C on Monday the 11th, B
    // on Friday the 8th, A on Thursday the 7th.
    project->endDate(at(2024, 3, 11, 17));
    EXPECT_EQ(c->endDate(), at(2024, 3, 11, 17));
    EXPECT_EQ(a->endDate(), at(2024, 3, 7, 17));
    project->direction(Direction::Backward);
    // The counter was cleared before the end was edited, so one row reload covers both calls.
    EXPECT_EQ(posts.count(Notifications::ReloadAllRowsInGantView), 1);
    EXPECT_EQ(a->endDate(), at(2024, 3, 7, 17));

    // Back to forward: against the start the backward plan rolled up to.
    EXPECT_EQ(project->startDate(), at(2024, 3, 7, 8));
    project->direction(Direction::Forward);
    EXPECT_EQ(a->startDate(), at(2024, 3, 7, 8));
    // A takes Thursday and B Friday, which pushes C past the weekend to Monday.
    EXPECT_EQ(c->startDate(), at(2024, 3, 11, 8));
}

TEST_F(ProjectScheduleTest, CompletionOfThePlan)
{
    {
        SCOPED_TRACE("done effort over effort");
        Task* small = addTask();
        Task* large = addTask();
        small->effort(10 * 3600);
        large->effort(30 * 3600);
        small->complited(100);
        large->complited(50);
        // Completion is weighted by effort: 10 hours done plus half of 30 gives 25 of 40 hours, or
        // 62.5%. A plain mean of the two tasks would give 75.
        EXPECT_DOUBLE_EQ(project->complited(), 62.5);
        large->complited(100);
        EXPECT_DOUBLE_EQ(project->complited(), 100.0);
        MileStone* open = addMileStone();
        // The finished tasks alone give 100, but an open milestone holds the plan at 99 so that it
        // does not look complete.
        EXPECT_DOUBLE_EQ(project->complited(), 99.0);
        // All three items go, so that the next part has no tasks to weigh.
        open->killSelf();
        small->killSelf();
        large->killSelf();
    }
    SCOPED_TRACE("milestones only");
    MileStone* first = addMileStone();
    MileStone* second = addMileStone();
    first->complited(0);
    second->complited(100);
    // Without tasks the milestones count equally: (0 + 100) / 2.
    EXPECT_DOUBLE_EQ(project->complited(), 50.0);

    const struct {
        float a;
        float b;
        // Equal pairs make the mean the value under test. A small non-zero value shows as "<1%"
        // rather than rounding to "0%", and 42.5 rounds up to 43.
        const char* text;
    } cases[] = {{0.4f, 0.4f, "<1%"}, {0, 0, "0%"}, {99.6f, 99.6f, "100%"}, {42.5f, 42.5f, "43%"}, {20, 30, "25%"}};
    for (const auto& c : cases) {
        first->complited(c.a);
        second->complited(c.b);
        EXPECT_EQ(project->complitedStringValue(), QString::fromLatin1(c.text)) << c.a << " " << c.b;
    }
}

TEST_F(ProjectScheduleTest, TheTotalCostCountsAGroupsChildrenOnce)
{
    Group* g = addGroup();
    Task* inside = addTask(QStringLiteral("Inside"), g->uniqueID());
    Task* outside = addTask(QStringLiteral("Outside"));
    inside->taskCost(100);
    outside->taskCost(50);
    const QString expected = document.projectSettings()->currency().stringLikeCostFromDouble(150);
    // The child's 100 plus the outside 50 makes 150; adding the group's own total as well would
    // give 250.
    EXPECT_EQ(project->totalCostString(), expected);
}

TEST_F(ProjectScheduleTest, TheOpenEndOfThePlanFollowsItsItems)
{
    {
        SCOPED_TRACE("forward without items: the end is the start, not now");
        // An end years before the start makes it visible that the search replaces the old value.
        project->setEndDate(at(2020, 1, 1));
        project->findEndDateFromTasks();
        EXPECT_EQ(project->endDate(), mon(8));
        EXPECT_EQ(project->duration(), 0.0);
    }
    Task* a = addTask(QStringLiteral("A"));
    MileStone* m = addMileStone(QStringLiteral("M"));
    // The milestone lies a week after A, which ends on Tuesday the 5th at 17:00, so it decides the
    // end.
    m->startDate(at(2024, 3, 12, 12));
    a->startDate(tue(8));
    {
        SCOPED_TRACE("forward: the latest end, a milestone's date counting as its end");
        project->findEndDateFromTasks();
        EXPECT_EQ(project->endDate(), at(2024, 3, 12, 12));
        // Monday 08:00 to the next Tuesday 12:00: six working days and a morning.
        EXPECT_EQ(project->duration(), (6 * 8 + 4) * 3600.0);
    }
    {
        SCOPED_TRACE("backward: the earliest start");
        project->setDirection(Direction::Backward);
        project->findStartDateFromTasks();
        EXPECT_EQ(project->startDate(), tue(8));
        // The end found above still stands. Tuesday the 5th at 08:00 to Tuesday the 12th at 12:00
        // is five working days and a morning, 44 hours.
        EXPECT_EQ(project->duration(), (5 * 8 + 4) * 3600.0);
    }
    {
        SCOPED_TRACE("backward without items: nothing changes");
        a->killSelf();
        m->killSelf();
        // Deleting rolls the start up to the last item left; set it apart.
        project->setStartDate(tue(8));
        project->findStartDateFromTasks();
        EXPECT_EQ(project->startDate(), tue(8));
    }
}

TEST_F(ModelTest, ABaselineMarksItsOwnDocumentEditedAndAFilterReloadsTheViews)
{
    TrackedDocument front;
    TrackedDocument behind;
    RecordingViews views;
    behind.setViews(&views);
    // The copy is built from one project's archive but bound to the other document, so a change
    // reported to the wrong document would show in the counters.
    std::unique_ptr<Project> baseline = Project::initCopyWithFactoryObject(front.project()->archiveData(), &behind);
    behind.project()->setBase(std::move(baseline));
    EXPECT_NE(behind.project()->base(), nullptr);
    EXPECT_EQ(behind.changes, 1);
    EXPECT_EQ(front.changes, 0);

    PostCounter posts({Notifications::SelectTask});
    behind.project()->filter(TaskFilterCode::fromStored(3));
    EXPECT_EQ(behind.project()->filter().stored(), 3);
    // The list fixes the order in which the views reload as well as which ones do.
    EXPECT_EQ(views.calls, (QStringList{QStringLiteral("tree"), QStringLiteral("outline"), QStringLiteral("grid")}));
    EXPECT_EQ(posts.count(Notifications::SelectTask), 1);
    // The undo step's plan takes the baseline over.
    EXPECT_NE(behind.project()->takeBase(), nullptr);
    EXPECT_EQ(behind.project()->base(), nullptr);
}
