/*
 * Checks the early and late dates of a task, the reserves of working time between them and the
 * verdict whether the task is critical. A schedule in one direction takes one pair of dates from
 * the task itself, early when forward and late when backward, and the other pair from stored
 * values. Refreshing turns a pair into a reserve in seconds, and the start reserve alone decides
 * the verdict. The last test follows relations from task to task through other kinds of items.
 */
#include "ModelFixture.h"

namespace {

class TaskCriticalPathTest : public ModelTest {};

TEST_F(TaskCriticalPathTest, ThePassOfTheScheduleGivesItsOwnDates)
{
    // The stored dates lie on the Friday before and the Monday after the week used here, so a
    // stored value cannot be mistaken for the task's own date.
    const std::optional<double> storedEarlyStart = at(2024, 3, 1, 8);
    const std::optional<double> storedEarlyFinish = at(2024, 3, 1, 17);
    const std::optional<double> storedLateStart = at(2024, 3, 11, 8);
    const std::optional<double> storedLateFinish = at(2024, 3, 11, 17);
    for (Direction direction : {Direction::Forward, Direction::Backward}) {
        SCOPED_TRACE(direction);
        project->setDirection(direction);
        project->setEndDate(at(2024, 3, 8, 17));
        Task* task = addTask();
        task->startDate(tue(8));
        // Without this check two empty dates would compare equal and the expectations below would
        // pass without proving anything.
        ASSERT_TRUE(task->startDate() && task->endDate());
        task->setEarlyStartDate(storedEarlyStart);
        task->setEarlyFinishDate(storedEarlyFinish);
        task->setLateStartDate(storedLateStart);
        task->setLateFinishDate(storedLateFinish);

        const bool forward = direction == Direction::Forward;
        EXPECT_EQ(task->earlyStartDate(), forward ? task->startDate() : storedEarlyStart);
        EXPECT_EQ(task->earlyFinishDate(), forward ? task->endDate() : storedEarlyFinish);
        EXPECT_EQ(task->lateStartDate(), forward ? storedLateStart : task->startDate());
        EXPECT_EQ(task->lateFinishDate(), forward ? storedLateFinish : task->endDate());
    }
}

// Only working time counts: from 08:00 to 14:00 lunch is left out and five hours remain, and from
// Monday to the next Monday there are five days of 28800. A reserve of up to two seconds still
// counts as critical, three seconds do not.
TEST_F(TaskCriticalPathTest, TheStartReserveIsTheWorkingTimeFromEarlyToLateStart)
{
    const struct {
        const char* name;
        std::optional<double> lateStart;
        std::optional<qint64> reserve;
        bool critical;
    } cases[] = {
        // Not computed is not critical.
        {"late start missing", std::nullopt, std::nullopt, false},
        {"no slack", mon(8), 0, true},
        {"two seconds", at(2024, 3, 4, 8, 0, 2), 2, true},
        {"three seconds", at(2024, 3, 4, 8, 0, 3), 3, false},
        {"across the lunch break", mon(14), 5 * 3600, false},
        {"over a night", tue(8), 28800, false},
        {"over a weekend", at(2024, 3, 11, 8), 5 * 28800, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        ASSERT_EQ(task->startDate(), mon(8));
        task->setLateStartDate(c.lateStart);
        task->refreshStartDateTimeReserve();
        EXPECT_EQ(task->startDateTimeReserve(), c.reserve);
        EXPECT_EQ(task->isCriticalPath(), c.critical);
    }
}

// Backward, the late start is the task's own start, so the early start is the date that can be
// missing. With Thursday 08:00 against Friday 08:00 the reserve is one working day.
TEST_F(TaskCriticalPathTest, BackwardAMissingEarlyStartIsNotCritical)
{
    project->setDirection(Direction::Backward);
    project->setEndDate(at(2024, 3, 8, 17));
    Task* task = addTask();
    ASSERT_EQ(task->startDate(), at(2024, 3, 8, 8));
    task->refreshStartDateTimeReserve();
    EXPECT_EQ(task->startDateTimeReserve(), std::nullopt);
    EXPECT_FALSE(task->isCriticalPath());

    task->setEarlyStartDate(at(2024, 3, 7, 8));
    task->refreshStartDateTimeReserve();
    EXPECT_EQ(task->startDateTimeReserve(), 28800);
    EXPECT_FALSE(task->isCriticalPath());
}

TEST_F(TaskCriticalPathTest, TheFinishReserveFollowsTheSameRule)
{
    Task* task = addTask();
    ASSERT_EQ(task->endDate(), mon(17));
    task->refreshFinishDateTimeReserve();
    EXPECT_EQ(task->finishDateTimeReserve(), std::nullopt);

    // From the task's end at mon(17) to Tuesday noon the night does not count, which leaves the
    // four hours of Tuesday morning.
    task->setLateFinishDate(tue(12));
    task->refreshFinishDateTimeReserve();
    EXPECT_EQ(task->finishDateTimeReserve(), 4 * 3600);
    // Refreshing the finish reserve leaves the start reserve alone.
    task->setStartDateTimeReserve(28800);
    task->refreshFinishDateTimeReserve();
    EXPECT_EQ(task->startDateTimeReserve(), 28800);
}

// The finish reserve is set to contradict the start reserve: 28800 does not save a task with a
// start reserve of 2, and -1 does not make one with 3 critical. A negative start reserve counts as
// critical too.
TEST_F(TaskCriticalPathTest, OnlyTheStartReserveDecidesWhetherATaskIsCritical)
{
    const struct {
        qint64 startReserve;
        qint64 finishReserve;
        bool critical;
    } cases[] = {
        {-1, 28800, true}, {0, 28800, true}, {2, 28800, true}, {3, -1, false}, {28800, 0, false},
    };
    Task* task = addTask();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startReserve);
        task->setStartDateTimeReserve(c.startReserve);
        task->setFinishDateTimeReserve(c.finishReserve);
        EXPECT_EQ(task->isCriticalPath(), c.critical);
    }
}

TEST_F(TaskCriticalPathTest, ReachableItemsPassThroughMilestonesAndGroups)
{
    Task* a = addTask(QStringLiteral("A"));
    MileStone* m = addMileStone(QStringLiteral("M"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* b = addTask(QStringLiteral("B"));
    Relation* am = link(a, m);
    Relation* mg = link(m, g);
    Relation* gb = link(g, b);
    // The walk reads relation ids from these buffers, so the test fills them by hand along the
    // chain A, M, G, B. The result holds the items in that order, without the task the walk starts
    // from.
    a->bufferFormMeRelation() = {am->uniqueID()};
    m->TaskProtocolMTG::bufferFormMeRelation() = {mg->uniqueID()};
    g->bufferFormMeRelation() = {gb->uniqueID()};
    std::vector<TaskProtocolMTG*> collected;
    QSet<qint64> visited;
    a->allTasksFromMe(collected, visited);
    EXPECT_EQ(collected, (std::vector<TaskProtocolMTG*>{m, g, b}));
}

} // namespace
