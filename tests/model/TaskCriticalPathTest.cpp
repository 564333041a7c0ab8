#include "ModelFixture.h"

#include <algorithm>

namespace {

class TaskCriticalPathTest : public ModelTest {
protected:
    // Asks the proposed predecessor whether a link from it to `to` would
    // close a loop, with a temporary link the way the project's link check
    // makes one, and takes the temporary link away again.
    bool proposesLoop(TaskProtocolMTG* from, TaskProtocolMTG* to, qint64 type = Relation::FS)
    {
        const qint64 id = project->relationCurID();
        project->addRelation(std::make_unique<Relation>(&document, id, from->uniqueID(), to->uniqueID(), type, 0));
        from->checkLoopRelations().insert(id);
        to->checkLoopRelations().insert(id);
        QSet<QString> visited;
        const bool loop = from->checkCycle(visited, from->uniqueID());
        project->removeRelationID(id);
        from->checkLoopRelations().erase(id);
        to->checkLoopRelations().erase(id);
        return loop;
    }

    // Fills every task's link caches from the links in the project.

    static std::vector<qint64> sortedIds(const std::vector<TaskProtocolMTG*>& items)
    {
        std::vector<qint64> ids;
        for (const TaskProtocolMTG* item : items)
            ids.push_back(item->uniqueID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(TaskCriticalPathTest, ThePassOfTheScheduleGivesItsOwnDates)
{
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

    task->setLateFinishDate(tue(12));
    task->refreshFinishDateTimeReserve();
    EXPECT_EQ(task->finishDateTimeReserve(), 4 * 3600);
    // Refreshing the finish reserve leaves the start reserve alone.
    task->setStartDateTimeReserve(28800);
    task->refreshFinishDateTimeReserve();
    EXPECT_EQ(task->startDateTimeReserve(), 28800);
}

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

TEST_F(TaskCriticalPathTest, ALinkClosingAChainIsALoop)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Task* c = addTask(QStringLiteral("C"));
    Task* d = addTask(QStringLiteral("D"));
    link(a, b);
    link(b, c);
    EXPECT_TRUE(proposesLoop(c, a));
    EXPECT_TRUE(proposesLoop(b, a));
    EXPECT_TRUE(proposesLoop(c, b, Relation::SS));
    EXPECT_FALSE(proposesLoop(a, c));
    EXPECT_FALSE(proposesLoop(c, d));
    EXPECT_FALSE(proposesLoop(d, a));
    // The test leaves nothing behind.
    for (Task* t : {a, b, c, d})
        EXPECT_TRUE(t->checkLoopRelations().empty());
    EXPECT_EQ(project->relation(project->relationCurID()), nullptr);
}

TEST_F(TaskCriticalPathTest, ALinkIntoTheGroupThatHoldsTheTaskIsALoop)
{
    Group* outer = addGroup(QStringLiteral("G"));
    Group* inner = addGroup(QStringLiteral("H"), outer->uniqueID());
    Task* a = addTask(QStringLiteral("A"), outer->uniqueID());
    Task* deep = addTask(QStringLiteral("Deep"), inner->uniqueID());
    Task* outside = addTask(QStringLiteral("Outside"));
    EXPECT_TRUE(proposesLoop(a, outer));
    EXPECT_TRUE(proposesLoop(deep, inner));
    EXPECT_TRUE(proposesLoop(deep, outer));
    EXPECT_FALSE(proposesLoop(outside, outer));
    EXPECT_FALSE(proposesLoop(a, inner));
}

TEST_F(TaskCriticalPathTest, TheLinksOfEveryEnclosingGroupCountForTheTask)
{
    {
        SCOPED_TRACE("A inside P, P -> X");
        Group* p = addGroup(QStringLiteral("P"));
        Task* a = addTask(QStringLiteral("A"), p->uniqueID());
        Task* sibling = addTask(QStringLiteral("Sibling"), p->uniqueID());
        Task* x = addTask(QStringLiteral("X"));
        Task* y = addTask(QStringLiteral("Y"));
        link(p, x);
        EXPECT_TRUE(proposesLoop(x, a));
        EXPECT_TRUE(proposesLoop(x, sibling));
        EXPECT_TRUE(proposesLoop(x, p));
        EXPECT_FALSE(proposesLoop(x, y));
        EXPECT_FALSE(proposesLoop(a, x));
    }
    {
        SCOPED_TRACE("A inside P inside Q, Q -> X");
        Group* q = addGroup(QStringLiteral("Q"));
        Group* p = addGroup(QStringLiteral("P"), q->uniqueID());
        Task* a = addTask(QStringLiteral("A"), p->uniqueID());
        Task* x = addTask(QStringLiteral("X"));
        Task* y = addTask(QStringLiteral("Y"));
        link(q, x);
        EXPECT_TRUE(proposesLoop(x, a));
        EXPECT_TRUE(proposesLoop(x, p));
        EXPECT_FALSE(proposesLoop(y, a));
        EXPECT_FALSE(proposesLoop(a, y));
    }
    {
        SCOPED_TRACE("A inside P inside Q, Q -> X -> Z");
        Group* q = addGroup(QStringLiteral("Q"));
        Group* p = addGroup(QStringLiteral("P"), q->uniqueID());
        Task* a = addTask(QStringLiteral("A"), p->uniqueID());
        Task* x = addTask(QStringLiteral("X"));
        Task* z = addTask(QStringLiteral("Z"));
        link(q, x);
        link(x, z);
        EXPECT_TRUE(proposesLoop(z, a));
    }
}

TEST_F(TaskCriticalPathTest, ALinkIntoAGroupReachesItsMembersAtEveryDepth)
{
    Task* a = addTask(QStringLiteral("A"));
    Group* g = addGroup(QStringLiteral("G"));
    Group* h = addGroup(QStringLiteral("H"), g->uniqueID());
    Task* b = addTask(QStringLiteral("B"), h->uniqueID());
    Task* c = addTask(QStringLiteral("C"));
    link(a, g);
    EXPECT_TRUE(proposesLoop(b, a));
    EXPECT_TRUE(proposesLoop(h, a));
    EXPECT_TRUE(proposesLoop(g, a));
    EXPECT_FALSE(proposesLoop(b, c));
    EXPECT_FALSE(proposesLoop(c, a));
}

TEST_F(TaskCriticalPathTest, ReachingAMemberOfTheStartGroupIsALoop)
{
    // G holds H, which holds C. With X -> C, a link G -> X would put X after
    // G's end and C (inside G) after X.
    Group* g = addGroup(QStringLiteral("G"));
    Group* h = addGroup(QStringLiteral("H"), g->uniqueID());
    Task* c = addTask(QStringLiteral("C"), h->uniqueID());
    Task* x = addTask(QStringLiteral("X"));
    Task* y = addTask(QStringLiteral("Y"));
    link(x, c);
    EXPECT_TRUE(proposesLoop(g, x));
    EXPECT_TRUE(proposesLoop(h, x));
    EXPECT_FALSE(proposesLoop(g, y));
    EXPECT_FALSE(proposesLoop(y, g));
}

TEST_F(TaskCriticalPathTest, LinksInsideAGroupDoNotBlockLinksOutOfIt)
{
    Group* g = addGroup(QStringLiteral("G"));
    Task* a = addTask(QStringLiteral("A"), g->uniqueID());
    Task* b = addTask(QStringLiteral("B"), g->uniqueID());
    Task* x = addTask(QStringLiteral("X"));
    link(a, b);
    EXPECT_FALSE(proposesLoop(g, x));
    EXPECT_FALSE(proposesLoop(x, g));
    EXPECT_TRUE(proposesLoop(b, a));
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
    a->bufferFormMeRelation() = {am->uniqueID()};
    m->TaskProtocolMTG::bufferFormMeRelation() = {mg->uniqueID()};
    g->bufferFormMeRelation() = {gb->uniqueID()};
    std::vector<TaskProtocolMTG*> collected;
    QSet<qint64> visited;
    a->allTasksFromMe(collected, visited);
    EXPECT_EQ(collected, (std::vector<TaskProtocolMTG*>{m, g, b}));
}

TEST_F(TaskCriticalPathTest, ReachableTasksFollowTheLinks)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Task* c = addTask(QStringLiteral("C"));
    Task* d = addTask(QStringLiteral("D"));
    Task* e = addTask(QStringLiteral("E"));
    // A -> B -> C, A -> C, D -> A; E stands apart.
    link(a, b);
    link(b, c);
    link(a, c);
    link(d, a);

    {
        SCOPED_TRACE("forward from A");
        std::vector<TaskProtocolMTG*> collected;
        QSet<qint64> visited;
        const std::vector<TaskProtocolMTG*> answer = a->allTasksFromMe(collected, visited);
        // C is reached along two paths and offered each time.
        EXPECT_EQ(sortedIds(answer), (std::vector<qint64>{b->uniqueID(), c->uniqueID(), c->uniqueID()}));
        EXPECT_EQ(sortedIds(collected), sortedIds(answer));
        EXPECT_TRUE(visited.contains(a->uniqueID()));
        EXPECT_FALSE(visited.contains(d->uniqueID()));
    }
    {
        SCOPED_TRACE("backward from C");
        std::vector<TaskProtocolMTG*> collected;
        QSet<qint64> visited;
        const std::vector<TaskProtocolMTG*> answer = c->allTasksToMe(collected, visited);
        EXPECT_EQ(sortedIds(answer),
                  (std::vector<qint64>{a->uniqueID(), a->uniqueID(), b->uniqueID(), d->uniqueID()}));
    }
    {
        SCOPED_TRACE("already visited");
        std::vector<TaskProtocolMTG*> collected;
        QSet<qint64> visited{a->uniqueID()};
        EXPECT_TRUE(a->allTasksFromMe(collected, visited).empty());
    }
    {
        SCOPED_TRACE("nothing reachable");
        std::vector<TaskProtocolMTG*> collected;
        QSet<qint64> visited;
        EXPECT_TRUE(e->allTasksFromMe(collected, visited).empty());
        EXPECT_TRUE(e->allTasksToMe(collected, visited).empty());
    }
}

TEST_F(TaskCriticalPathTest, ReachableTasksEndOnALoopAndSkipMissingLinks)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Task* c = addTask(QStringLiteral("C"));
    link(a, b);
    link(b, c);
    link(c, a);
    // A listed id of a link that is gone.
    a->relations().insert(project->relationCurID() + 5);

    std::vector<TaskProtocolMTG*> collected;
    QSet<qint64> visited;
    const std::vector<TaskProtocolMTG*> answer = a->allTasksFromMe(collected, visited);
    EXPECT_EQ(sortedIds(answer), (std::vector<qint64>{a->uniqueID(), b->uniqueID(), c->uniqueID()}));
    EXPECT_EQ(visited, (QSet<qint64>{a->uniqueID(), b->uniqueID(), c->uniqueID()}));
}

} // namespace
