#include "ModelFixture.h"

#include "LoopCheck.h"
#include "ProjectGraphOrder.h"

#include <memory>
#include <optional>
#include <random>
#include <set>

namespace {

class LoopCheckTest : public ModelTest {
protected:
    // A random outline of tasks and groups with random links that close no
    // loop (the link check refuses those).
    std::vector<TaskProtocolMTG*> randomPlan(std::mt19937& random)
    {
        std::vector<TaskProtocolMTG*> items;
        std::vector<qint64> groups;
        const auto pick = [&](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
        for (int i = 0; i < 24; ++i) {
            const qint64 father = groups.empty() || pick(2) == 0 ? -1 : groups[static_cast<std::size_t>(pick(int(groups.size()) - 1))];
            if (pick(3) == 0) {
                Group* group = addGroup(QStringLiteral("G%1").arg(i), father);
                groups.push_back(group->uniqueID());
                items.push_back(group);
            } else {
                items.push_back(addTask(QStringLiteral("T%1").arg(i), father));
            }
        }
        for (int k = 0; k < 30; ++k) {
            const TaskProtocolMTG* a = items[static_cast<std::size_t>(pick(23))];
            const TaskProtocolMTG* b = items[static_cast<std::size_t>(pick(23))];
            Relation::createDefaultFrom(a->uniqueID(), b->uniqueID(), connectTypeFromStored(pick(3)), &document);
        }
        return items;
    }
};

} // namespace

TEST_F(LoopCheckTest, TheOrderRulesOutOnlyWalksThatCannotSucceed)
{
    std::mt19937 random(1216);
    int ruledOut = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        SetUp();
        const std::vector<TaskProtocolMTG*> items = randomPlan(random);
        const LoopCheck::LinkGraphOrder order(*project);
        ASSERT_TRUE(order.valid());
        std::vector<qint64> fathers{-1};
        for (const TaskProtocolMTG* item : items) {
            if (item->kind() == TaskType::Group)
                fathers.push_back(item->uniqueID());
        }
        for (int trial = 0; trial < 20; ++trial) {
            const TaskProtocolMTG* moved = items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
            const qint64 father = fathers[std::uniform_int_distribution<std::size_t>(0, fathers.size() - 1)(random)];
            // A group never goes under itself or what it holds.
            if (father == moved->uniqueID() || LoopCheck::isAncestor(*project, moved->uniqueID(), father))
                continue;
            const LoopCheck::Move move{moved->uniqueID(), father};
            for (const TaskProtocolMTG* a : items) {
                for (const TaskProtocolMTG* b : items) {
                    if (a == b || LoopCheck::isAncestor(*project, a->uniqueID(), b->uniqueID(), &move)
                        || LoopCheck::isAncestor(*project, b->uniqueID(), a->uniqueID(), &move))
                        continue;
                    if (order.mayReach(a->uniqueID(), b->uniqueID(), &move))
                        continue;
                    ++ruledOut;
                    ASSERT_FALSE(LoopCheck::pathExists(*project, a->uniqueID(), b->uniqueID(), &move))
                        << a->title().toStdString() << " -> " << b->title().toStdString() << " moving "
                        << moved->title().toStdString() << " under " << father;
                }
            }
            // A move the order fits leaves it an order of the new graph.
            if (!order.fits(move))
                continue;
            auto* item = project->taskFromIDInt(moved->uniqueID());
            const qint64 oldFather = item->father();
            item->father(father);
            for (const TaskProtocolMTG* a : items) {
                for (const TaskProtocolMTG* b : items) {
                    if (a != b && !LoopCheck::isAncestor(*project, a->uniqueID(), b->uniqueID())
                        && !LoopCheck::isAncestor(*project, b->uniqueID(), a->uniqueID())
                        && !order.mayReach(a->uniqueID(), b->uniqueID(), nullptr)) {
                        ASSERT_FALSE(LoopCheck::pathExists(*project, a->uniqueID(), b->uniqueID()));
                    }
                }
            }
            item->father(oldFather);
        }
        // The project keeps its order while links go and items move in a
        // way it fits, and it still rules out only walks that cannot succeed.
        const std::shared_ptr<const LoopCheck::LinkGraphOrder> kept = project->graphOrder().shared();
        for (int change = 0; change < 10; ++change) {
            std::vector<qint64> links;
            for (const TaskProtocolMTG* item : items)
                links.insert(links.end(), item->relations().begin(), item->relations().end());
            TaskProtocolMTG* moved = project->taskFromIDInt(
                items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)]->uniqueID());
            const qint64 father = fathers[std::uniform_int_distribution<std::size_t>(0, fathers.size() - 1)(random)];
            if (change % 2 == 0 && !links.empty()) {
                project->removeRelation(links[std::uniform_int_distribution<std::size_t>(0, links.size() - 1)(random)]);
            } else if (kept->fits(LoopCheck::Move{moved->uniqueID(), father}) && father != moved->uniqueID()
                       && !LoopCheck::isAncestor(*project, moved->uniqueID(), father)) {
                moved->father(father);
            } else {
                continue;
            }
            ASSERT_EQ(project->graphOrder().current(), kept.get());
            for (const TaskProtocolMTG* a : items) {
                for (const TaskProtocolMTG* b : items) {
                    if (a != b && !LoopCheck::isAncestor(*project, a->uniqueID(), b->uniqueID())
                        && !LoopCheck::isAncestor(*project, b->uniqueID(), a->uniqueID())
                        && !kept->mayReach(a->uniqueID(), b->uniqueID(), nullptr)) {
                        ASSERT_FALSE(LoopCheck::pathExists(*project, a->uniqueID(), b->uniqueID()));
                    }
                }
            }
        }
    }
    // The order is worth having: most walks are ruled out without walking.
    EXPECT_GT(ruledOut, 10000);
}

TEST_F(LoopCheckTest, AMovedItemTakesOnItsNewGroupsSuccessors)
{
    // A -> M, and G (holding X) -> S -> B. Under G, M follows G's links, so
    // A leads on to B; the order must not rule that out. Items are made
    // late-first so that A stands after G and B in any order by id.
    Task* b = addTask(QStringLiteral("B"));
    Task* s = addTask(QStringLiteral("S"));
    Group* g = addGroup(QStringLiteral("G"));
    addTask(QStringLiteral("X"), g->uniqueID());
    Task* m = addTask(QStringLiteral("M"));
    Task* a = addTask(QStringLiteral("A"));
    ASSERT_NE(Relation::createDefaultFrom(g->uniqueID(), s->uniqueID(), &document), nullptr);
    ASSERT_NE(Relation::createDefaultFrom(s->uniqueID(), b->uniqueID(), &document), nullptr);
    ASSERT_NE(Relation::createDefaultFrom(a->uniqueID(), m->uniqueID(), &document), nullptr);
    const LoopCheck::Move move{m->uniqueID(), g->uniqueID()};
    ASSERT_FALSE(LoopCheck::pathExists(*project, a->uniqueID(), b->uniqueID()));
    ASSERT_TRUE(LoopCheck::pathExists(*project, a->uniqueID(), b->uniqueID(), &move));
    const LoopCheck::LinkGraphOrder order(*project);
    EXPECT_TRUE(order.mayReach(a->uniqueID(), b->uniqueID(), &move));
    // And so a link B -> A would close a loop once M stands in G.
    ASSERT_NE(Relation::createDefaultFrom(b->uniqueID(), a->uniqueID(), &document), nullptr);
    Relation* back = project->relation(project->relationCurID() - 1);
    EXPECT_TRUE(back->checkForLoopAddNewRelationFrom(m->uniqueID(), g->uniqueID()));
}

namespace {

// The walks' graph both the link check and the stored-plan repair use: which
// links close a cycle with the outline and the other links.
TEST(WalkGraphTest, ALinkClosesACycleExactlyWhenItLeadsBackOrJoinsAGroupAndItsMember)
{
    // Items: 0 a group holding 1; 2 and 3 plain items.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> links;
        bool cycle;
    };
    const std::vector<Case> cases = {
        {"no links", {}, false},
        {"a chain", {{0, 2}, {2, 3}}, false},
        {"into the group from outside and out of its member", {{2, 0}, {1, 3}}, false},
        {"a chain back to its start", {{2, 3}, {3, 2}}, true},
        {"a group to its member", {{0, 1}}, true},
        {"a member to its group", {{1, 0}}, true},
        {"out of the group and back into its member", {{0, 2}, {2, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopCheck::WalkGraph graph(4);
        for (int item = 0; item < 4; ++item)
            graph.addItem(item);
        graph.addChild(0, 1);
        for (std::size_t k = 0; k < c.links.size(); ++k)
            graph.addLink(c.links[k].first, c.links[k].second, static_cast<int>(k));
        const std::vector<int> order = graph.order();
        EXPECT_EQ(order.empty(), c.cycle);
        const std::vector<int> part = graph.components();
        bool linkInACycle = false;
        for (const auto& [from, to] : c.links) {
            linkInACycle = linkInACycle
                || part[LoopCheck::WalkGraph::exitOf(from)] == part[LoopCheck::WalkGraph::entryOf(to)];
        }
        EXPECT_EQ(linkInACycle, c.cycle);
        // Every edge goes later in the order.
        for (std::size_t node = 0; node < graph.next().size() && !order.empty(); ++node) {
            for (const LoopCheck::WalkGraph::Edge& edge : graph.next()[node])
                EXPECT_LT(order[node], order[edge.to]);
        }
    }
}

} // namespace

// An item moved under a group the order does not fit has the order repaired
// rather than made again: it stays the project's order and every step of the
// new graph still goes later in it; when the move closes a loop of links the
// order is no longer used.
TEST_F(LoopCheckTest, TheOrderIsRepairedForAChildItDidNotFit)
{
    std::mt19937 random(2512);
    int repaired = 0;
    int loops = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        SetUp();
        const std::vector<TaskProtocolMTG*> items = randomPlan(random);
        std::vector<qint64> fathers{-1};
        for (const TaskProtocolMTG* item : items) {
            if (item->kind() == TaskType::Group)
                fathers.push_back(item->uniqueID());
        }
        ASSERT_TRUE(project->graphOrder().order().valid());
        for (int change = 0; change < 30; ++change) {
            SCOPED_TRACE(change);
            // Shared, so that it outlives an order made afresh while the
            // move is dated.
            const std::shared_ptr<const LoopCheck::LinkGraphOrder> kept = project->graphOrder().shared();
            TaskProtocolMTG* moved = project->taskFromIDInt(
                items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)]->uniqueID());
            const qint64 father = fathers[std::uniform_int_distribution<std::size_t>(0, fathers.size() - 1)(random)];
            if (father < 0 || father == moved->father() || father == moved->uniqueID()
                || LoopCheck::isAncestor(*project, moved->uniqueID(), father)
                || kept->fits(LoopCheck::Move{moved->uniqueID(), father}))
                continue;
            const qint64 oldFather = moved->father();
            moved->father(father);
            ASSERT_EQ(moved->father(), father);
            if (!LoopCheck::LinkGraphOrder(*project).valid()) {
                ++loops;
                EXPECT_NE(kept->version(), project->graphVersion());
                // Back out of the loop. An order made on the loop meanwhile
                // would be kept through the step lost; it is made afresh.
                moved->father(oldFather);
                project->graphChanged();
                ASSERT_TRUE(project->graphOrder().order().valid());
                continue;
            }
            ASSERT_EQ(project->graphOrder().current(), kept.get());
            ++repaired;
            std::set<int> places;
            for (const TaskProtocolMTG* item : project->items()) {
                const int entry = *kept->entry(item->uniqueID());
                const int exit = *kept->exit(item->uniqueID());
                places.insert(entry);
                places.insert(exit);
                EXPECT_LT(entry, exit);
                if (item->father() >= 0) {
                    EXPECT_LT(*kept->entry(item->father()), entry) << item->title().toStdString();
                    EXPECT_LT(exit, *kept->exit(item->father())) << item->title().toStdString();
                }
                for (const qint64 id : item->relations()) {
                    const Relation* link = project->relation(id);
                    if (link->from() == item->uniqueID()) {
                        EXPECT_LT(exit, *kept->entry(link->to())) << item->title().toStdString();
                    }
                }
            }
            EXPECT_EQ(places.size(), 2 * project->items().size());
        }
    }
    EXPECT_GT(repaired, 100);
    EXPECT_GT(loops, 0);
}

namespace {

// The graph tells a reader which items' links changed since the version it
// read, for as long as links are all that changed; anything else, or steps
// older than the few it keeps, and the reader is told to read it whole.
TEST_F(LoopCheckTest, TheGraphNamesTheItemsWhoseLinksAloneChanged)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 6; ++i)
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
    ProjectGraphOrder& graph = project->graphOrder();
    std::vector<qint64> changed;
    const auto since = [&](quint64 version) {
        return graph.linkStepsSince(version, changed) ? std::optional<std::set<qint64>>(std::set<qint64>(
                                                            changed.begin(), changed.end()))
                                                      : std::nullopt;
    };
    const auto ids = [&](std::initializer_list<int> at) {
        std::set<qint64> set;
        for (int i : at)
            set.insert(tasks[static_cast<std::size_t>(i)]->uniqueID());
        return set;
    };
    const quint64 start = project->graphVersion();
    EXPECT_EQ(since(start), std::set<qint64>{});
    Relation* first = link(tasks[0], tasks[1]);
    const quint64 afterFirst = project->graphVersion();
    EXPECT_NE(afterFirst, start);
    EXPECT_EQ(since(start), ids({0, 1}));
    link(tasks[2], tasks[3], Relation::SS, 3600);
    EXPECT_EQ(since(afterFirst), ids({2, 3}));
    EXPECT_EQ(since(start), ids({0, 1, 2, 3}));
    const quint64 beforeRemoval = project->graphVersion();
    project->removeRelation(first->uniqueID());
    EXPECT_EQ(since(beforeRemoval), ids({0, 1}));
    // A version the graph never had, or one of another project.
    EXPECT_EQ(since(project->graphVersion() + 1), std::nullopt);
    EXPECT_EQ(since(start - 1), std::nullopt);

    // An item more is not a change of links.
    const quint64 beforeItem = project->graphVersion();
    addTask(QStringLiteral("More"));
    EXPECT_EQ(since(beforeItem), std::nullopt);
    EXPECT_EQ(since(start), std::nullopt);
    const quint64 afterItem = project->graphVersion();
    EXPECT_EQ(since(afterItem), std::set<qint64>{});

    // Many link steps: the oldest are let go, the recent still named.
    std::vector<quint64> versions;
    for (int round = 0; round < 40; ++round) {
        versions.push_back(project->graphVersion());
        Relation* made = link(tasks[4], tasks[5]);
        project->removeRelation(made->uniqueID());
    }
    EXPECT_EQ(since(afterItem), std::nullopt);
    EXPECT_EQ(since(versions.back()), ids({4, 5}));
}

// Each node's edges come back in the order they were added, whatever came
// between them: the topological order, and which links a repair drops,
// depend on that order.
TEST(WalkGraphTest, EachNodeListsItsEdgesInTheOrderTheyWereAdded)
{
    LoopCheck::WalkGraph graph(3);
    graph.addLink(0, 2, 7);
    graph.addItem(1);
    graph.addLink(0, 1, 8);
    graph.addChild(1, 0);
    graph.addItem(0);
    graph.addLink(0, 2, 9);
    using LoopCheck::WalkGraph;
    const auto edgesOf = [&graph](int node) {
        std::vector<std::pair<int, int>> edges;
        for (const WalkGraph::Edge& edge : graph.next()[static_cast<std::size_t>(node)])
            edges.emplace_back(edge.to, edge.link);
        return edges;
    };
    using Edges = std::vector<std::pair<int, int>>;
    EXPECT_EQ(edgesOf(WalkGraph::exitOf(0)),
              (Edges{{WalkGraph::entryOf(2), 7}, {WalkGraph::entryOf(1), 8}, {WalkGraph::exitOf(1), -1},
                     {WalkGraph::entryOf(2), 9}}));
    EXPECT_EQ(edgesOf(WalkGraph::entryOf(1)), (Edges{{WalkGraph::exitOf(1), -1}, {WalkGraph::entryOf(0), -1}}));
    EXPECT_EQ(edgesOf(WalkGraph::entryOf(0)), (Edges{{WalkGraph::exitOf(0), -1}}));
    EXPECT_TRUE(edgesOf(WalkGraph::entryOf(2)).empty());
    EXPECT_EQ(graph.next().size(), 6u);
    EXPECT_EQ(graph.next().edgeCount(), 7u);
    // Added after the graph was read, an edge is listed too.
    graph.addItem(2);
    EXPECT_EQ(edgesOf(WalkGraph::entryOf(2)), (Edges{{WalkGraph::exitOf(2), -1}}));
}

} // namespace
