#include "ModelFixture.h"

#include <functional>

namespace {

class MileStoneCriticalPathTest : public ModelTest {
protected:
    // A link the project holds, without re-dating, as a loop test proposes it.
    Relation* proposedLink(TaskProtocolMTG* from, TaskProtocolMTG* to)
    {
        const qint64 id = project->relationCurID();
        project->setRelationCurID(id + 1);
        Relation* relation = project->addRelation(
            std::make_unique<Relation>(&document, id, from->uniqueID(), to->uniqueID(), Relation::FS, 0));
        from->checkLoopRelations().insert(id);
        to->checkLoopRelations().insert(id);
        return relation;
    }
    static std::vector<qint64> ids(const std::vector<TaskProtocolMTG*>& items)
    {
        std::vector<qint64> list;
        for (const TaskProtocolMTG* item : items)
            list.push_back(item->uniqueID());
        return list;
    }
};

TEST_F(MileStoneCriticalPathTest, SlackAndCriticality)
{
    const struct {
        const char* name;
        double date;
        std::optional<double> late;
        std::optional<qint64> reserve;
        bool critical;
    } cases[] = {
        {"late start on the date", tue(10), tue(10), 0, true},
        {"one working hour later", tue(10), tue(11), 3600, false},
        {"over the lunch break", tue(11), tue(14), 2 * 3600, false},
        {"over the night", mon(16), tue(9), 2 * 3600, false},
        {"one second of slack is cut with its minute", tue(10), at(2024, 3, 5, 10, 0, 1), 0, true},
        {"the seconds of both dates do not count", at(2024, 3, 5, 10, 0, 45), at(2024, 3, 5, 10, 1, 10), 60, false},
        {"late before early", tue(10), tue(9), -3600, true},
        // Not computed is not critical.
        {"no late start", tue(10), std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->setStartDate(c.date);
        milestone->setLateStartDate(c.late);
        milestone->setLateFinishDate(c.late);
        milestone->setStartDateTimeReserve(12345);
        milestone->refreshStartDateTimeReserve();
        milestone->refreshFinishDateTimeReserve();
        EXPECT_EQ(milestone->earlyStartDate(), c.date);
        EXPECT_EQ(milestone->earlyFinishDate(), c.date);
        EXPECT_EQ(milestone->startDateTimeReserve(), c.reserve);
        EXPECT_EQ(milestone->finishDateTimeReserve(), c.reserve);
        EXPECT_EQ(milestone->isCriticalPath(), c.critical);
    }
}

TEST_F(MileStoneCriticalPathTest, OnlyTheStartReserveDecides)
{
    MileStone* milestone = addMileStone();
    milestone->setStartDateTimeReserve(1);
    milestone->setFinishDateTimeReserve(0);
    EXPECT_FALSE(milestone->isCriticalPath());
    milestone->setStartDateTimeReserve(0);
    milestone->setFinishDateTimeReserve(3600);
    EXPECT_TRUE(milestone->isCriticalPath());
}

TEST_F(MileStoneCriticalPathTest, BackwardTheLateDatesAreTheMilestonesOwn)
{
    project->setDirection(Direction::Backward);
    project->setEndDate(at(2024, 3, 8, 17));
    MileStone* milestone = addMileStone();
    milestone->setStartDate(tue(11));
    milestone->setEarlyStartDate(tue(10));
    milestone->setEarlyFinishDate(mon(17));
    milestone->setLateStartDate(wed(8));
    EXPECT_EQ(milestone->lateStartDate(), tue(11));
    EXPECT_EQ(milestone->lateFinishDate(), tue(11));
    EXPECT_EQ(milestone->earlyStartDate(), tue(10));
    milestone->refreshStartDateTimeReserve();
    milestone->refreshFinishDateTimeReserve();
    EXPECT_EQ(milestone->startDateTimeReserve(), 3600);
    EXPECT_EQ(milestone->finishDateTimeReserve(), 3 * 3600);
}

TEST_F(MileStoneCriticalPathTest, ProposedLinksThatCloseALoop)
{
    // Each case builds its items and answers whether the proposed link,
    // from the first item returned to the second, closes a loop.
    struct Case {
        const char* name;
        std::function<std::pair<MileStone*, MileStone*>()> build;
        bool loop;
    };
    const Case cases[] = {
        {"A to B to C, then C to A",
         [this] {
             MileStone* a = addMileStone(QStringLiteral("A"));
             MileStone* b = addMileStone(QStringLiteral("B"));
             MileStone* c = addMileStone(QStringLiteral("C"));
             link(a, b);
             link(b, c);
             return std::make_pair(c, a);
         },
         true},
        {"M to group G, then a child X of G to M",
         [this] {
             Group* g = addGroup(QStringLiteral("G"));
             MileStone* x = addMileStone(QStringLiteral("X"), g->uniqueID());
             x->father(g->uniqueID());
             MileStone* m = addMileStone(QStringLiteral("M"));
             link(m, g);
             return std::make_pair(x, m);
         },
         true},
        {"M inside G without links, G to Y, then Y to M",
         [this] {
             Group* g = addGroup(QStringLiteral("G"));
             MileStone* m = addMileStone(QStringLiteral("M"), g->uniqueID());
             m->father(g->uniqueID());
             MileStone* y = addMileStone(QStringLiteral("Y"));
             link(g, y);
             return std::make_pair(y, m);
         },
         true},
        {"A to B, then C to A",
         [this] {
             MileStone* a = addMileStone(QStringLiteral("A"));
             MileStone* b = addMileStone(QStringLiteral("B"));
             MileStone* c = addMileStone(QStringLiteral("C"));
             link(a, b);
             return std::make_pair(c, a);
         },
         false},
        {"A to B, then A to C",
         [this] {
             MileStone* a = addMileStone(QStringLiteral("A"));
             MileStone* b = addMileStone(QStringLiteral("B"));
             MileStone* c = addMileStone(QStringLiteral("C"));
             link(a, b);
             return std::make_pair(a, c);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [from, to] = c.build();
        proposedLink(from, to);
        QSet<QString> visited;
        EXPECT_EQ(from->checkCycle(visited, from->uniqueID()), c.loop);
    }
}

TEST_F(MileStoneCriticalPathTest, ReachableItemsAlongTheLinks)
{
    MileStone* a = addMileStone(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    MileStone* c = addMileStone(QStringLiteral("C"));
    const qint64 ab = link(a, b)->uniqueID();
    const qint64 bc = link(b, c)->uniqueID();

    // The walks read the links as they are now; no cache needs filling.
    Q_UNUSED(ab);
    Q_UNUSED(bc);
    std::vector<TaskProtocolMTG*> collected;
    QSet<qint64> visited;
    EXPECT_EQ(ids(a->allTasksFromMe(collected, visited)), (std::vector<qint64>{b->uniqueID(), c->uniqueID()}));
    collected.clear();
    visited.clear();
    EXPECT_EQ(ids(c->allTasksToMe(collected, visited)), (std::vector<qint64>{b->uniqueID(), a->uniqueID()}));

    // On a ring the walk comes back to its start once and stops.
    link(c, a);
    collected.clear();
    visited.clear();
    EXPECT_EQ(ids(a->allTasksFromMe(collected, visited)),
              (std::vector<qint64>{b->uniqueID(), c->uniqueID(), a->uniqueID()}));
    EXPECT_EQ(visited, (QSet<qint64>{a->uniqueID(), b->uniqueID(), c->uniqueID()}));
}

TEST_F(MileStoneCriticalPathTest, ABranchIsWalkedInLinkOrderDepthFirst)
{
    MileStone* root = addMileStone(QStringLiteral("Root"));
    MileStone* left = addMileStone(QStringLiteral("Left"));
    MileStone* right = addMileStone(QStringLiteral("Right"));
    MileStone* leaf = addMileStone(QStringLiteral("Leaf"));
    const qint64 toLeft = link(root, left)->uniqueID();
    const qint64 toRight = link(root, right)->uniqueID();
    const qint64 leftLeaf = link(left, leaf)->uniqueID();
    const qint64 rightLeaf = link(right, leaf)->uniqueID();
    root->bufferFormMeRelation() = {toLeft, toRight};
    left->bufferFormMeRelation() = {leftLeaf};
    right->bufferFormMeRelation() = {rightLeaf};
    std::vector<TaskProtocolMTG*> collected;
    QSet<qint64> visited;
    // The leaf is reached twice and walked on from once.
    EXPECT_EQ(ids(root->allTasksFromMe(collected, visited)),
              (std::vector<qint64>{left->uniqueID(), leaf->uniqueID(), right->uniqueID(), leaf->uniqueID()}));
}

} // namespace
