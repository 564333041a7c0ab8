/*
 * Checks how links between items and groups are followed, both to refuse a link that would close a
 * loop and to list what can be reached from an item. The tests build small graphs through the
 * fixture; proposesLoop then asks checkCycle about one more link, while allTasksFromMe and
 * allTasksToMe walk the links forward and backward. A group stands for what it holds: its links
 * count for its members at any depth, and a link into it reaches them. The walks add to a list and
 * a visited set owned by the caller, so a fresh walk needs both of them empty.
 */
#include "ItemKinds.h"

#include <algorithm>

namespace {

// Adds a probe for loops and two helpers that turn walked items into ids, so that expected results
// can be written as plain lists of ids.
template <typename K>
class ItemCriticalPathTest : public ItemKindTest<K> {
protected:
    // Asks the proposed predecessor whether a link from it to `to` would
    // close a loop, with a temporary link the way the project's link check
    // makes one, and takes the temporary link away again.
    bool proposesLoop(TaskProtocolMTG* from, TaskProtocolMTG* to, ConnectType type = Relation::FS)
    {
        // Read once and kept, because the same id has to name the temporary link when it is added,
        // in the sets of both ends, and when it is taken away.
        const qint64 id = this->project->relationCurID();
        this->project->addRelationID(
            std::make_unique<Relation>(&this->document, id, from->uniqueID(), to->uniqueID(), type, 0));
        // Both ends must know the link before the check starts. The sets hold just the id; the
        // link itself is looked up in the project.
        from->checkLoopRelations().insert(id);
        to->checkLoopRelations().insert(id);
        QSet<QString> visited;
        // The answer is stored first, since the link has to be gone from the project and from both
        // sets before returning; otherwise it would count in the next question.
        const bool loop = from->checkCycle(visited, from->uniqueID());
        this->project->removeRelationID(id);
        from->checkLoopRelations().erase(id);
        to->checkLoopRelations().erase(id);
        return loop;
    }
    // Keeps the order of the walk, for tests where the sequence matters.
    static std::vector<qint64> ids(const std::vector<TaskProtocolMTG*>& items)
    {
        std::vector<qint64> list;
        for (const TaskProtocolMTG* item : items)
            list.push_back(item->uniqueID());
        return list;
    }
    // For tests that care what was reached but not in which order. Duplicates stay in, so an item
    // offered twice is still seen twice.
    static std::vector<qint64> sortedIds(const std::vector<TaskProtocolMTG*>& items)
    {
        std::vector<qint64> list = ids(items);
        std::sort(list.begin(), list.end());
        return list;
    }
};
TYPED_TEST_SUITE(ItemCriticalPathTest, LeafKinds, KindName);

TYPED_TEST(ItemCriticalPathTest, ALinkClosingAChainIsALoop)
{
    auto* a = this->addItem(QStringLiteral("A"));
    auto* b = this->addItem(QStringLiteral("B"));
    auto* c = this->addItem(QStringLiteral("C"));
    auto* d = this->addItem(QStringLiteral("D"));
    // With A -> B -> C in place, C -> A and B -> A each close a ring. C -> B does so too as an SS
    // link, so the type of the link does not matter. A -> C only shortens the way, and D has no
    // links, so links to or from it are free.
    this->link(a, b);
    this->link(b, c);
    EXPECT_TRUE(this->proposesLoop(c, a));
    EXPECT_TRUE(this->proposesLoop(b, a));
    EXPECT_TRUE(this->proposesLoop(c, b, Relation::SS));
    EXPECT_FALSE(this->proposesLoop(a, c));
    EXPECT_FALSE(this->proposesLoop(c, d));
    EXPECT_FALSE(this->proposesLoop(d, a));
    // The test leaves nothing behind.
    for (TaskProtocolMTG* item : {a, b, c, d})
        EXPECT_TRUE(item->checkLoopRelations().empty());
    EXPECT_EQ(this->project->relation(this->project->relationCurID()), nullptr);
}

TYPED_TEST(ItemCriticalPathTest, ALinkIntoTheGroupThatHoldsTheItemIsALoop)
{
    // G holds H and A, and H holds Deep. An item may not link into a group that holds it, directly
    // or further up: Deep -> H and Deep -> G are loops. A -> H is allowed, as A sits beside H and
    // not in it.
    Group* outer = this->addGroup(QStringLiteral("G"));
    Group* inner = this->addGroup(QStringLiteral("H"), outer->uniqueID());
    auto* a = this->addItem(QStringLiteral("A"), outer->uniqueID());
    auto* deep = this->addItem(QStringLiteral("Deep"), inner->uniqueID());
    auto* outside = this->addItem(QStringLiteral("Outside"));
    EXPECT_TRUE(this->proposesLoop(a, outer));
    EXPECT_TRUE(this->proposesLoop(deep, inner));
    EXPECT_TRUE(this->proposesLoop(deep, outer));
    EXPECT_FALSE(this->proposesLoop(outside, outer));
    EXPECT_FALSE(this->proposesLoop(a, inner));

    // From a member of a group that links to the proposed successor.
    auto* m = this->addItem(QStringLiteral("M"));
    // M -> H reaches Deep inside H, so Deep -> M would come back to its own start.
    this->link(m, inner);
    EXPECT_TRUE(this->proposesLoop(deep, m));
}

TYPED_TEST(ItemCriticalPathTest, TheLinksOfEveryEnclosingGroupCountForTheItem)
{
    {
        SCOPED_TRACE("A inside P, P -> X");
        Group* p = this->addGroup(QStringLiteral("P"));
        auto* a = this->addItem(QStringLiteral("A"), p->uniqueID());
        auto* sibling = this->addItem(QStringLiteral("Sibling"), p->uniqueID());
        auto* x = this->addItem(QStringLiteral("X"));
        auto* y = this->addItem(QStringLiteral("Y"));
        // The link belongs to the group and not to A, yet X waits for all of P. X -> A would
        // therefore make A wait for X and X for A. A -> X runs the same way as P -> X and closes
        // nothing.
        this->link(p, x);
        EXPECT_TRUE(this->proposesLoop(x, a));
        EXPECT_TRUE(this->proposesLoop(x, sibling));
        EXPECT_TRUE(this->proposesLoop(x, p));
        EXPECT_FALSE(this->proposesLoop(x, y));
        EXPECT_FALSE(this->proposesLoop(a, x));
    }
    {
        SCOPED_TRACE("A inside P inside Q, Q -> X");
        Group* q = this->addGroup(QStringLiteral("Q"));
        Group* p = this->addGroup(QStringLiteral("P"), q->uniqueID());
        auto* a = this->addItem(QStringLiteral("A"), p->uniqueID());
        auto* x = this->addItem(QStringLiteral("X"));
        auto* y = this->addItem(QStringLiteral("Y"));
        // The link now sits two levels above A, so the check has to climb from A through P to Q to
        // find it. Y has no links, and links to or from it stay free.
        this->link(q, x);
        EXPECT_TRUE(this->proposesLoop(x, a));
        EXPECT_TRUE(this->proposesLoop(x, p));
        EXPECT_FALSE(this->proposesLoop(y, a));
        EXPECT_FALSE(this->proposesLoop(a, y));
    }
    {
        SCOPED_TRACE("A inside P inside Q, Q -> X -> Z");
        Group* q = this->addGroup(QStringLiteral("Q"));
        Group* p = this->addGroup(QStringLiteral("P"), q->uniqueID());
        auto* a = this->addItem(QStringLiteral("A"), p->uniqueID());
        auto* x = this->addItem(QStringLiteral("X"));
        auto* z = this->addItem(QStringLiteral("Z"));
        this->link(q, x);
        // One more item on the way: Z -> A, then up to Q, then Q -> X -> Z closes the ring.
        this->link(x, z);
        EXPECT_TRUE(this->proposesLoop(z, a));
    }
}

TYPED_TEST(ItemCriticalPathTest, ALinkIntoAGroupReachesItsMembersAtEveryDepth)
{
    auto* a = this->addItem(QStringLiteral("A"));
    Group* g = this->addGroup(QStringLiteral("G"));
    Group* h = this->addGroup(QStringLiteral("H"), g->uniqueID());
    auto* b = this->addItem(QStringLiteral("B"), h->uniqueID());
    auto* c = this->addItem(QStringLiteral("C"));
    // B lies two levels down, in H inside G. From A the link leads to G, to H and to B, so a link
    // from any of these back to A is a loop. C is on none of these ways, so B -> C and C -> A are
    // both free.
    this->link(a, g);
    EXPECT_TRUE(this->proposesLoop(b, a));
    EXPECT_TRUE(this->proposesLoop(h, a));
    EXPECT_TRUE(this->proposesLoop(g, a));
    EXPECT_FALSE(this->proposesLoop(b, c));
    EXPECT_FALSE(this->proposesLoop(c, a));
}

TYPED_TEST(ItemCriticalPathTest, ReachingAMemberOfTheStartGroupIsALoop)
{
    // G holds H, which holds C. With X -> C, a link G -> X would put X after
    // G's end and C (inside G) after X.
    Group* g = this->addGroup(QStringLiteral("G"));
    Group* h = this->addGroup(QStringLiteral("H"), g->uniqueID());
    auto* c = this->addItem(QStringLiteral("C"), h->uniqueID());
    auto* x = this->addItem(QStringLiteral("X"));
    auto* y = this->addItem(QStringLiteral("Y"));
    this->link(x, c);
    EXPECT_TRUE(this->proposesLoop(g, x));
    EXPECT_TRUE(this->proposesLoop(h, x));
    EXPECT_FALSE(this->proposesLoop(g, y));
    EXPECT_FALSE(this->proposesLoop(y, g));

    // Without links, a member is reached from its group's successor.
    Group* k = this->addGroup(QStringLiteral("K"));
    auto* member = this->addItem(QStringLiteral("Member"), k->uniqueID());
    auto* after = this->addItem(QStringLiteral("After"));
    this->link(k, after);
    EXPECT_TRUE(this->proposesLoop(after, member));
}

TYPED_TEST(ItemCriticalPathTest, LinksInsideAGroupDoNotBlockLinksOutOfIt)
{
    Group* g = this->addGroup(QStringLiteral("G"));
    auto* a = this->addItem(QStringLiteral("A"), g->uniqueID());
    auto* b = this->addItem(QStringLiteral("B"), g->uniqueID());
    auto* x = this->addItem(QStringLiteral("X"));
    // This link stays inside G and leads neither to X nor back from it, so G may link to X and X
    // to G. It still counts between the members: B -> A is refused.
    this->link(a, b);
    EXPECT_FALSE(this->proposesLoop(g, x));
    EXPECT_FALSE(this->proposesLoop(x, g));
    EXPECT_TRUE(this->proposesLoop(b, a));
}

TYPED_TEST(ItemCriticalPathTest, ReachableItemsFollowTheLinks)
{
    auto* a = this->addItem(QStringLiteral("A"));
    auto* b = this->addItem(QStringLiteral("B"));
    auto* c = this->addItem(QStringLiteral("C"));
    auto* d = this->addItem(QStringLiteral("D"));
    auto* e = this->addItem(QStringLiteral("E"));
    // A -> B -> C, A -> C, D -> A; E stands apart.
    this->link(a, b);
    this->link(b, c);
    this->link(a, c);
    this->link(d, a);

    {
        SCOPED_TRACE("forward from A");
        std::vector<TaskProtocolMTG*> collected;
        QSet<qint64> visited;
        const std::vector<TaskProtocolMTG*> answer = a->allTasksFromMe(collected, visited);
        // C is reached along two paths and offered each time.
        EXPECT_EQ(this->sortedIds(answer), (std::vector<qint64>{b->uniqueID(), c->uniqueID(), c->uniqueID()}));
        // The walk returns the same items that it has gathered in the caller's list.
        EXPECT_EQ(this->sortedIds(collected), this->sortedIds(answer));
        // The start marks itself as visited. D lies before A and is not touched by a forward walk.
        EXPECT_TRUE(visited.contains(a->uniqueID()));
        EXPECT_FALSE(visited.contains(d->uniqueID()));
    }
    {
        SCOPED_TRACE("backward from C");
        std::vector<TaskProtocolMTG*> collected;
        QSet<qint64> visited;
        const std::vector<TaskProtocolMTG*> answer = c->allTasksToMe(collected, visited);
        // A is offered twice, once through B and once over the direct link, but walked on from
        // just once. That is why D, which is reached through A, appears a single time.
        EXPECT_EQ(this->sortedIds(answer),
                  (std::vector<qint64>{a->uniqueID(), a->uniqueID(), b->uniqueID(), d->uniqueID()}));
    }
    {
        SCOPED_TRACE("already visited");
        std::vector<TaskProtocolMTG*> collected;
        // A start that is already in the set ends the walk before anything is collected.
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

TYPED_TEST(ItemCriticalPathTest, AWalkGoesInOrderAndEndsOnARing)
{
    auto* a = this->addItem(QStringLiteral("A"));
    // B is a Task whatever kind A and C are, so the walk has to pass through an item of a fixed
    // kind.
    Task* b = this->addTask(QStringLiteral("B"));
    auto* c = this->addItem(QStringLiteral("C"));
    this->link(a, b);
    this->link(b, c);

    // The walks read the links as they are now; no cache needs filling.
    std::vector<TaskProtocolMTG*> collected;
    QSet<qint64> visited;
    EXPECT_EQ(this->ids(a->allTasksFromMe(collected, visited)), (std::vector<qint64>{b->uniqueID(), c->uniqueID()}));
    // Both have to be emptied: ids left in the set would stop the new walk, and items left in the
    // list would show up in its answer.
    collected.clear();
    visited.clear();
    // Going backward the nearest item comes first, so the order is B and then A.
    EXPECT_EQ(this->ids(c->allTasksToMe(collected, visited)), (std::vector<qint64>{b->uniqueID(), a->uniqueID()}));

    // On a ring the walk comes back to its start once and stops, past the
    // id of a link that is gone.
    this->link(c, a);
    // Puts an id into A's links that names no link in the project. The walk has to pass over it
    // and carry on.
    a->relations().insert(this->project->relationCurID() + 5);
    collected.clear();
    visited.clear();
    EXPECT_EQ(this->ids(a->allTasksFromMe(collected, visited)),
              (std::vector<qint64>{b->uniqueID(), c->uniqueID(), a->uniqueID()}));
    // A is in the answer because C leads to it, yet it was visited at the start, so it is not
    // walked again and the set holds three ids.
    EXPECT_EQ(visited, (QSet<qint64>{a->uniqueID(), b->uniqueID(), c->uniqueID()}));
}

TYPED_TEST(ItemCriticalPathTest, ABranchIsWalkedInLinkOrderDepthFirst)
{
    // Root forks to Left and Right, which meet again at Leaf. Going deep first gives Left, Leaf,
    // Right, Leaf; going level by level would give Left and Right before any Leaf.
    auto* root = this->addItem(QStringLiteral("Root"));
    auto* left = this->addItem(QStringLiteral("Left"));
    auto* right = this->addItem(QStringLiteral("Right"));
    auto* leaf = this->addItem(QStringLiteral("Leaf"));
    const qint64 toLeft = this->link(root, left)->uniqueID();
    const qint64 toRight = this->link(root, right)->uniqueID();
    const qint64 leftLeaf = this->link(left, leaf)->uniqueID();
    const qint64 rightLeaf = this->link(right, leaf)->uniqueID();
    // Lists the outgoing links in the order that the expected sequence relies on, left before
    // right.
    root->bufferFormMeRelation() = {toLeft, toRight};
    left->bufferFormMeRelation() = {leftLeaf};
    right->bufferFormMeRelation() = {rightLeaf};
    std::vector<TaskProtocolMTG*> collected;
    QSet<qint64> visited;
    // The leaf is reached twice and walked on from once.
    EXPECT_EQ(this->ids(root->allTasksFromMe(collected, visited)),
              (std::vector<qint64>{left->uniqueID(), leaf->uniqueID(), right->uniqueID(), leaf->uniqueID()}));
}

} // namespace
