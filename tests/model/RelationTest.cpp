/*
 * Checks the dates a single Relation computes for the two tasks it joins. A test builds a
 * predecessor P and a successor Q, joins them by the fixture's link or by plainLink below, then
 * compares the calculated dates with hand-counted ones. Forward the successor is dated from the
 * predecessor, backward the other way round, so makeBackward has to run before the tasks of a
 * backward case are added. Lags and durations are seconds of working time in days of 8 to 12 and
 * 13 to 17, which makes 28800 one full day.
 */
#include "ModelFixture.h"

namespace {

class RelationTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    // A backward project ending on Friday 2024-03-08 17:00.
    void makeBackward()
    {
        // Tasks added after this end on Friday 17:00 until a link or an edit dates them, which the
        // backward cases rely on. Tasks already in the project belong to the earlier direction.
        project->setDirection(Direction::Backward);
        project->setEndDate(fri(17));
    }
    Task* addTaskLasting(double duration, const QString& title = QStringLiteral("Task"))
    {
        Task* task = addTask(title);
        task->duration(duration);
        return task;
    }
    // A link the project holds, with no re-dating.
    Relation* plainLink(TaskProtocolMTG* from, TaskProtocolMTG* to, ConnectType type, double lag = 0)
    {
        // The link takes the counter's present value and the counter moves on by one, so a second
        // plainLink in the same project gets a different id.
        const qint64 id = project->relationCurID();
        project->setRelationCurID(id + 1);
        Relation* relation =
            project->addRelation(std::make_unique<Relation>(&document, id, from->uniqueID(), to->uniqueID(), type, lag));
        // Both ends record the id as well; the project's own entry alone would leave the two tasks
        // unaware of the link.
        from->relations().insert(id);
        to->relations().insert(id);
        return relation;
    }
};

TEST_F(RelationTest, FinishToStartCountsTheLagOnTheSuccessorFromTheFinish)
{
    const struct {
        const char* name;
        double predecessorDuration;
        double lag;
        double start;
    } cases[] = {
        {"close of a working day gives the next morning", 28800, 0, tue(8)},
        {"close of the morning gives the afternoon", 14400, 0, mon(13)},
        {"an hour's lag", 28800, 3600, tue(9)},
        {"a day's lag", 28800, 28800, wed(8)},
        {"an hour's lead", 28800, -3600, mon(16)},
        {"an hour's lead before noon", 14400, -3600, mon(11)},
    };
    // The rows share one project. Each adds its own P and Q, linked to nothing else, so the pairs
    // of earlier rows don't shift the later ones. P starts Monday 08:00: with 28800 it finishes at
    // 17:00, and an hour's lag then runs from Tuesday 08:00 to 09:00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* p = addTaskLasting(c.predecessorDuration, QStringLiteral("P"));
        Task* q = addTask(QStringLiteral("Q"));
        Relation* relation = link(p, q, Relation::FS, c.lag);
        EXPECT_EQ(relation->calculateToTaskStartDate(), c.start);
        EXPECT_EQ(relation->toTaskStarDateFS(), c.start);
        EXPECT_EQ(q->startDate(), c.start);
        const std::optional<double> end = relation->calculateToTaskEndDate();
        ASSERT_TRUE(end);
        // Q keeps the default length of one day, so the working time between its dates has to be
        // 28800 wherever nights and breaks fall. A start on Monday 13:00, for instance, ends on
        // Tuesday 12:00.
        EXPECT_EQ(project->timeLines()->workSeconds(q, c.start, end), 28800);
        EXPECT_EQ(q->endDate(), end);
    }
}

TEST_F(RelationTest, FinishToFinishEndsWithThePredecessor)
{
    const struct {
        const char* name;
        double predecessorDuration;
        double lag;
        double successorDuration;
        double start;
        double end;
    } cases[] = {
        {"half a day after a day", 28800, 0, 14400, mon(13), mon(17)},
        {"a day after two days", 57600, 0, 28800, tue(8), tue(17)},
        {"finish at the close of the morning", 43200, 0, 14400, tue(8), tue(12)},
        {"an hour's lag", 28800, 3600, 14400, mon(14), tue(9)},
        {"an hour's lead", 57600, -3600, 14400, tue(11), tue(16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* p = addTaskLasting(c.predecessorDuration, QStringLiteral("P"));
        Task* q = addTaskLasting(c.successorDuration, QStringLiteral("Q"));
        Relation* relation = link(p, q, Relation::FF, c.lag);
        // The end is found first and the start is counted back from it by the successor's length.
        // With an hour's lag the end is Tuesday 09:00; of the four hours, one lies on Tuesday and
        // three on Monday, which gives Monday 14:00.
        EXPECT_EQ(relation->calculateToTaskStartDate(), c.start);
        EXPECT_EQ(relation->calculateToTaskEndDate(), c.end);
        EXPECT_EQ(q->startDate(), c.start);
        EXPECT_EQ(q->endDate(), c.end);
    }
}

TEST_F(RelationTest, StartToStartCountsALeadOnThePredecessor)
{
    const struct {
        const char* name;
        double predecessorStart;
        double lag;
        double start;
    } cases[] = {
        {"a day's lead from the afternoon", tue(13), -28800, mon(13)},
        {"a day's lead from the morning", wed(8), -28800, tue(8)},
        {"an hour's lead over the lunch break", tue(13), -3600, tue(11)},
        {"no lag", tue(13), 0, tue(13)},
        {"an hour's lag", tue(13), 3600, tue(14)},
        {"a lag to the close of the day", tue(13), 4 * 3600, wed(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* p = addTask(QStringLiteral("P"));
        p->startDate(c.predecessorStart);
        // The expected start is counted from this date, so a row stops here if the edit was not
        // kept. Four hours after Tuesday 13:00 is 17:00, where no work can begin, hence the last
        // row's Wednesday 08:00.
        ASSERT_EQ(p->startDate(), c.predecessorStart);
        Task* q = addTask(QStringLiteral("Q"));
        Relation* relation = link(p, q, Relation::SS, c.lag);
        EXPECT_EQ(relation->calculateToTaskStartDate(), c.start);
        EXPECT_EQ(q->startDate(), c.start);
    }
}

TEST_F(RelationTest, AMilestoneFinishingWithItsPredecessorStartsAtThatFinish)
{
    for (double duration : {28800.0, 14400.0, 57600.0}) {
        SCOPED_TRACE(duration);
        Task* p = addTaskLasting(duration, QStringLiteral("P"));
        MileStone* milestone = addMileStone();
        Relation* relation = plainLink(p, milestone, Relation::FF);
        // A milestone has no length, so its start stays at the finish itself: Monday 17:00 for
        // 28800 and not Tuesday 08:00, as a finish-to-start successor would get.
        EXPECT_EQ(relation->calculateToTaskStartDate(), p->endDate());
        EXPECT_EQ(relation->calculateToTaskEndDate(), p->endDate());
    }
}

TEST_F(RelationTest, BackwardTheSuccessorKeepsItsOwnStart)
{
    makeBackward();
    for (ConnectType type : {Relation::FS, Relation::FF, Relation::SF, Relation::SS}) {
        SCOPED_TRACE(storedConnectType(type));
        Task* p = addTask(QStringLiteral("P"));
        Task* q = addTask(QStringLiteral("Q"));
        q->startDate(wed(8));
        ASSERT_EQ(q->startDate(), wed(8));
        // Backward the successor is the fixed end. The hour's lag must not show in its calculated
        // dates, whichever of the four types the link has.
        Relation* relation = link(p, q, type, 3600);
        EXPECT_EQ(relation->calculateToTaskStartDate(), wed(8));
        EXPECT_EQ(relation->calculateToTaskEndDate(), wed(17));
    }
}

TEST_F(RelationTest, ForwardThePredecessorKeepsItsOwnDates)
{
    for (ConnectType type : {Relation::FS, Relation::FF, Relation::SF, Relation::SS}) {
        SCOPED_TRACE(storedConnectType(type));
        Task* p = addTask(QStringLiteral("P"));
        p->startDate(thu(8));
        ASSERT_EQ(p->startDate(), thu(8));
        Task* q = addTask(QStringLiteral("Q"));
        Relation* relation = link(p, q, type, 3600);
        // Mirror of the backward case: forward the lag acts on Q, and P reports its own Thursday,
        // 08:00 to 17:00.
        EXPECT_EQ(relation->calculateFromTaskStartDate(), thu(8));
        EXPECT_EQ(relation->calculateFromTaskEndDate(), thu(17));
    }
}

TEST_F(RelationTest, AnUnknownTypeIsComputedAsFinishToFinish)
{
    const struct {
        double lag;
        double start;
    } forwardCases[] = {{0, mon(13)}, {3600, mon(14)}, {-3600, mon(11)}};
    {
        SCOPED_TRACE("forward");
        Task* p = addTask(QStringLiteral("P"));
        Task* q = addTaskLasting(14400, QStringLiteral("Q"));
        for (const auto& c : forwardCases) {
            SCOPED_TRACE(c.lag);
            // Both relations are locals that the project doesn't hold, so P and Q are not re-dated
            // and every lag is counted from the same dates. With an hour's lead the end is Monday
            // 16:00, and four hours back over the break is 11:00.
            Relation unknown(&document, 100, p->uniqueID(), q->uniqueID(), connectTypeFromStored(7), c.lag);
            Relation finishToFinish(&document, 101, p->uniqueID(), q->uniqueID(), Relation::FF, c.lag);
            EXPECT_EQ(unknown.calculateToTaskStartDate(), c.start);
            EXPECT_EQ(unknown.calculateToTaskStartDate(), finishToFinish.calculateToTaskStartDate());
            EXPECT_EQ(unknown.calculateToTaskEndDate(), finishToFinish.calculateToTaskEndDate());
        }
    }
    {
        SCOPED_TRACE("backward");
        // The forward block has to come first, since the direction is not set back afterwards.
        makeBackward();
        Task* p = addTaskLasting(14400, QStringLiteral("P"));
        Task* q = addTask(QStringLiteral("Q"));
        ASSERT_EQ(q->endDate(), fri(17));
        Relation unknown(&document, 100, p->uniqueID(), q->uniqueID(), connectTypeFromStored(7), 0);
        Relation finishToFinish(&document, 101, p->uniqueID(), q->uniqueID(), Relation::FF, 0);
        EXPECT_EQ(unknown.calculateFromTaskStartDate(), fri(13));
        EXPECT_EQ(unknown.calculateFromTaskEndDate(), fri(17));
        EXPECT_EQ(unknown.calculateFromTaskStartDate(), finishToFinish.calculateFromTaskStartDate());
        EXPECT_EQ(unknown.calculateFromTaskEndDate(), finishToFinish.calculateFromTaskEndDate());
    }
}

TEST_F(RelationTest, CheckDatesRedatesOnlyTheDependentEnd)
{
    {
        SCOPED_TRACE("forward: the successor");
        Task* p = addTask(QStringLiteral("P"));
        p->startDate(tue(8));
        Task* q = addTask(QStringLiteral("Q"));
        Relation* relation = plainLink(p, q, Relation::FS);
        // Shows that plainLink left Q at the project start, so the move seen below comes from
        // checkDates.
        ASSERT_EQ(q->startDate(), mon(8));
        relation->checkDates();
        EXPECT_EQ(q->startDate(), wed(8));
        EXPECT_EQ(p->startDate(), tue(8)); // not moved back to the project start
    }
    {
        SCOPED_TRACE("backward: the predecessor");
        makeBackward();
        Task* p = addTask(QStringLiteral("P"));
        Task* q = addTask(QStringLiteral("Q"));
        q->startDate(wed(8));
        ASSERT_EQ(q->startDate(), wed(8));
        ASSERT_EQ(p->endDate(), fri(17));
        Relation* relation = plainLink(p, q, Relation::FS);
        relation->checkDates();
        EXPECT_EQ(p->startDate(), tue(8));
        EXPECT_EQ(p->endDate(), tue(17));
        EXPECT_EQ(q->startDate(), wed(8)); // not moved on to the project end
    }
    {
        SCOPED_TRACE("another direction: nothing");
        project->setDirection(Direction::Forward);
        Task* p = addTask(QStringLiteral("P"));
        // P ends on Monday the 11th at 17:00 and Q starts on Wednesday the 13th. The free Tuesday
        // between them would reveal a re-dating of either end against the other.
        p->startDate(at(2024, 3, 11, 8));
        Task* q = addTask(QStringLiteral("Q"));
        q->startDate(at(2024, 3, 13, 8));
        const std::optional<double> pStart = p->startDate();
        const std::optional<double> qStart = q->startDate();
        Relation* relation = plainLink(p, q, Relation::FS);
        project->setDirection(static_cast<Direction>(2));
        // Counting starts after the date edits above, so only a post made by checkDates would be
        // counted.
        PostCounter posts({Notifications::ChangeTask});
        relation->checkDates();
        EXPECT_EQ(p->startDate(), pStart);
        EXPECT_EQ(q->startDate(), qStart);
        EXPECT_EQ(posts.count(Notifications::ChangeTask), 0);
    }
}

} // namespace
