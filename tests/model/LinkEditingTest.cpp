#include "ModelFixture.h"

#include <functional>

namespace {

class LinkEditingTest : public ModelTest {
public:
    // Items 0..4: three tasks, a group holding a task, the task inside.
    void SetUp() override
    {
        ModelTest::SetUp();
        a = addTask(QStringLiteral("A"));
        b = addTask(QStringLiteral("B"));
        c = addTask(QStringLiteral("C"));
        g = addGroup(QStringLiteral("G"));
        inner = addTask(QStringLiteral("Inner"), g->uniqueID());
    }

    Relation* make(TaskProtocolMTG* from, TaskProtocolMTG* to, ConnectType type = Relation::FS, double lag = 0)
    {
        return Relation::createDefaultFrom(from->uniqueID(), to->uniqueID(), type, lag, &document);
    }

    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    Group* g = nullptr;
    Task* inner = nullptr;
};

} // namespace

TEST_F(LinkEditingTest, ALinkIsMadeOnceAndOnlyBetweenItemsItCanJoin)
{
    PostCounter posts({Notifications::UndoManagerAddChanges});
    Relation* ab = make(a, b, Relation::FS, 3600);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->uniqueID(), 0);
    EXPECT_EQ(project->relationCurID(), 1);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 1);
    EXPECT_TRUE(a->relations().count(0) && b->relations().count(0));
    EXPECT_EQ(project->relation(0), ab);
    // The successor moved behind the predecessor and the lag.
    EXPECT_EQ(b->startDate(), tue(9));

    const struct {
        const char* name;
        TaskProtocolMTG* from;
        TaskProtocolMTG* to;
        ConnectType type;
    } refused[] = {
        {"an item to itself", a, a, Relation::FS},
        {"a group to its child", g, inner, Relation::FS},
        {"a child to its group", inner, g, Relation::SS},
        {"back along a link", b, a, Relation::FS},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        posts.clear();
        EXPECT_EQ(make(r.from, r.to, r.type), nullptr);
        EXPECT_EQ(project->relationCurID(), 1);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
    }

    // The same link again is the one there is; its lag stays.
    posts.clear();
    EXPECT_EQ(make(a, b, Relation::FS, 7200), ab);
    EXPECT_EQ(ab->connectionTimeBuffer(), 3600);
    EXPECT_EQ(project->relationCurID(), 1);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
    // Another type between the same items is another link.
    Relation* abStart = make(a, b, Relation::SS);
    ASSERT_NE(abStart, nullptr);
    EXPECT_NE(abStart, ab);
    EXPECT_EQ(abStart->stringKey(), QStringLiteral("0-1|3"));
    EXPECT_EQ(abStart->stringValue(), QStringLiteral("SS"));
}

TEST_F(LinkEditingTest, TypeAndLagEdits)
{
    Relation* ab = make(a, b);
    make(a, b, Relation::SS);
    PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::ChangeRelation,
                       Notifications::ConnectionTimeBuffer});

    // Out of range, or the type of the other link between A and B: refused
    // without an undo step.
    for (ConnectType type : {connectTypeFromStored(-1), connectTypeFromStored(4), Relation::SS}) {
        SCOPED_TRACE(storedConnectType(type));
        ab->typeOfRelation(type);
        EXPECT_EQ(ab->typeOfRelation(), Relation::FS);
    }
    EXPECT_TRUE(posts.posted().isEmpty());

    ab->typeOfRelation(Relation::FF);
    EXPECT_EQ(ab->typeOfRelation(), Relation::FF);
    EXPECT_EQ(posts.posted(), (QStringList{Notifications::UndoManagerAddChanges, Notifications::ChangeRelation}));
    // Finishing together, B's day ends with A's.
    EXPECT_EQ(b->endDate(), mon(17));

    posts.clear();
    ab->typeOfRelation(Relation::FS);
    ab->connectionTimeBuffer(7200);
    EXPECT_EQ(posts.count(Notifications::ConnectionTimeBuffer), 1);
    EXPECT_EQ(b->startDate(), tue(10));
    // A nudge of nothing is a working day.
    ab->addTimeIntervaleToTimeBuffer(0);
    EXPECT_EQ(ab->connectionTimeBuffer(), 7200 + 28800);
    EXPECT_EQ(b->startDate(), at(2024, 3, 6, 10));
    ab->minusTimeIntervaleToTimeBuffer(7200);
    EXPECT_EQ(ab->connectionTimeBuffer(), 28800);
}

TEST_F(LinkEditingTest, RepointingIsRefusedWhenItWouldCloseALoop)
{
    // G (holding Inner) is followed by C; a link C -> B re-pointed to read
    // C -> Inner would make Inner wait for C, which waits for Inner's group.
    make(g, c);
    Relation* cb = make(c, b);
    PostCounter posts({Notifications::UndoManagerAddProjectToBuffer, Notifications::UndoManagerCleanBuffer,
                       Notifications::UndoManagerMoveBufferProjectToList});
    cb->to(inner->uniqueID());
    EXPECT_EQ(cb->to(), b->uniqueID());
    EXPECT_EQ(posts.posted(),
              (QStringList{Notifications::UndoManagerAddProjectToBuffer, Notifications::UndoManagerCleanBuffer}));
    EXPECT_TRUE(cb->checkForLoopToTask(cb->to(), false));

    posts.clear();
    cb->from(a->uniqueID());
    EXPECT_EQ(cb->from(), a->uniqueID());
    EXPECT_EQ(posts.posted(), (QStringList{Notifications::UndoManagerAddProjectToBuffer,
                                           Notifications::UndoManagerMoveBufferProjectToList}));

    // While the command keeps the lists itself, any id is stored.
    cb->setIsCash(true);
    cb->from(4242);
    EXPECT_EQ(cb->from(), 4242);
}

TEST_F(LinkEditingTest, MovingAnItemIntoAGroupChecksEveryLoopItsLinksWouldClose)
{
    const struct {
        const char* name;
        std::function<Relation*(LinkEditingTest&)> build;
        std::function<std::pair<qint64, qint64>(LinkEditingTest&)> move;
        bool loop;
    } cases[] = {
        {"a link from the item to its new group",
         [](LinkEditingTest& t) { return t.make(t.a, t.g); },
         [](LinkEditingTest& t) { return std::pair(t.a->uniqueID(), t.g->uniqueID()); }, true},
        {"a link from the new group to the item",
         [](LinkEditingTest& t) { return t.make(t.g, t.a); },
         [](LinkEditingTest& t) { return std::pair(t.a->uniqueID(), t.g->uniqueID()); }, true},
        {"through a successor that leads into the group",
         [](LinkEditingTest& t) {
             t.make(t.b, t.g);
             return t.make(t.a, t.b);
         },
         [](LinkEditingTest& t) { return std::pair(t.a->uniqueID(), t.g->uniqueID()); }, true},
        {"to the top level",
         [](LinkEditingTest& t) { return t.make(t.g, t.a); },
         [](LinkEditingTest& t) { return std::pair(t.inner->uniqueID(), qint64(-1)); }, false},
        {"an unrelated link",
         [](LinkEditingTest& t) { return t.make(t.b, t.c); },
         [](LinkEditingTest& t) { return std::pair(t.a->uniqueID(), t.g->uniqueID()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Relation* link = c.build(*this);
        ASSERT_NE(link, nullptr);
        const auto [moved, father] = c.move(*this);
        EXPECT_EQ(link->checkForLoopAddNewRelationFrom(moved, father), c.loop);
        // Nothing moved.
        EXPECT_EQ(a->father(), -1);
    }
}

TEST_F(LinkEditingTest, ProposedLinksLeaveThePlanAsItWas)
{
    make(a, b);
    make(b, c);
    EXPECT_TRUE(Relation::checkLoopFrom(c->uniqueID(), a->uniqueID(), Relation::FS, &document));
    EXPECT_FALSE(Relation::checkLoopFrom(a->uniqueID(), c->uniqueID(), Relation::FS, &document));
    EXPECT_TRUE(Relation::checkLoopFrom(c->uniqueID(), c->uniqueID(), Relation::FS, &document));
    for (TaskProtocolMTG* item : project->items())
        EXPECT_TRUE(item->checkLoopRelations().empty());
    EXPECT_EQ(project->relations().size(), 2u);
}

TEST_F(LinkEditingTest, AGroupLeadsOnThroughWhatItHolds)
{
    // Inner (in G) leads to A: a link A -> G closes a loop, whether it is made
    // new or re-pointed onto G; a link between two items inside a group does
    // not make the group's own links loops.
    make(inner, a);
    EXPECT_TRUE(Relation::checkLoopFrom(a->uniqueID(), g->uniqueID(), Relation::FS, &document));
    Relation* ab = make(a, b);
    ab->to(g->uniqueID());
    EXPECT_EQ(ab->to(), b->uniqueID());

    Task* second = addTask(QStringLiteral("Second"), g->uniqueID());
    make(inner, second);
    EXPECT_NE(make(g, c), nullptr);
    // A group and what it holds are never linked.
    EXPECT_TRUE(Relation::checkLoopFrom(g->uniqueID(), second->uniqueID(), Relation::FS, &document));
}

TEST_F(LinkEditingTest, TheDistanceALinkPutsBetweenStartsAndEnds)
{
    // A is one working day; B is made four hours long.
    b->duration(4 * 3600);
    const struct {
        ConnectType type;
        double start;
        double end;
    } cases[] = {
        {Relation::FS, 28800 + 3600, 14400 + 3600},
        {Relation::FF, 28800 + 3600 - 14400, 3600},
        {Relation::SF, 3600 - 14400, 3600 - 28800},
        {Relation::SS, 3600, 3600 - 28800 + 14400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(storedConnectType(c.type));
        const Relation link(&document, 99, a->uniqueID(), b->uniqueID(), c.type, 3600);
        EXPECT_EQ(link.timeDifference(), c.start);
        EXPECT_EQ(link.timeDifferenceEndDate(), c.end);
    }
    EXPECT_EQ(Relation(&document, 99, a->uniqueID(), b->uniqueID(), connectTypeFromStored(7), 3600).timeDifference(), 0);
}

TEST_F(LinkEditingTest, ALinkIsCriticalWhenBothEndsAre)
{
    Relation* ab = make(a, b);
    EXPECT_FALSE(ab->isCriticalPath());
    document.projectSettings()->criticalPath().setEnabled(true);
    EXPECT_TRUE(ab->isCriticalPath());
    EXPECT_TRUE(ab->isRelationBetweenTask(b->uniqueID(), a->uniqueID()));
    EXPECT_FALSE(ab->isRelationBetweenTask(a->uniqueID(), c->uniqueID()));
    document.projectSettings()->criticalPath().setEnabled(false);
}

TEST_F(LinkEditingTest, ChecksSeeItemsAndLinksTheFilterHides)
{
    make(a, b);
    make(b, c);
    // Only milestones are shown: none of the items or links.
    project->filter(TaskFilterCode::Kind::MileStones);
    ASSERT_TRUE(project->tasks().empty());
    ASSERT_TRUE(project->relations().empty());
    EXPECT_EQ(make(c, a), nullptr);
    EXPECT_TRUE(Relation::checkLoopFrom(c->uniqueID(), a->uniqueID(), Relation::FS, &document));
    // A link made while hidden is stored, and shown once the filter goes.
    Relation* ca = make(a, c, Relation::SS);
    ASSERT_NE(ca, nullptr);
    EXPECT_TRUE(project->relations().empty());
    project->filter(TaskFilterCode::Kind::Everything);
    EXPECT_EQ(project->relations().size(), 3u);
}

TEST_F(LinkEditingTest, AShownLinkIsFoundByItsIdOnlyWhileTheFilterShowsIt)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    MileStone* m = addMileStone(QStringLiteral("m"));
    Relation* ab = link(a, b);
    Relation* am = link(a, m);
    project->formWBSStrings();
    project->reloadTasks();
    EXPECT_EQ(project->visibleRelation(ab->uniqueID()), ab);
    EXPECT_EQ(project->visibleRelation(am->uniqueID()), am);
    EXPECT_EQ(project->visibleRelation(project->relationCurID()), nullptr);

    // Tasks only: the link to the milestone is stored but not shown.
    project->filter(TaskFilterCode::Kind::PlainTasks);
    EXPECT_EQ(project->visibleRelation(ab->uniqueID()), ab);
    EXPECT_EQ(project->visibleRelation(am->uniqueID()), nullptr);
    EXPECT_EQ(project->relation(am->uniqueID()), am);

    project->filter(TaskFilterCode::Kind::Everything);
    EXPECT_EQ(project->visibleRelation(am->uniqueID()), am);
}
