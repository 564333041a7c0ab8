/*
 * Moves, indents, outdents, inserts and groups items of an outline and compares the result with an
 * expected outline. Outlines are short texts in row order, with one dot for each level in front of
 * a title; `build` makes the plan from such a text and `outline` reads one back. `outlineProblem`
 * checks rows, parents, subtrees and numbers separately, since a text can look right while they
 * disagree. The up and down commands work on a stored selection and its blocks, so these must be
 * set first. The random cases use fixed seeds, and two of them repeat the same commands with and
 * without held changes.
 */
#include "OutlineFixture.h"
#include "PlanInvariants.h"

#include "CriticalPaths.h"
#include "ProjectSettings.h"

#include <QVariantList>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>

namespace {

// Turns titles into ids for the commands and the plan back into text for the checks. Titles are
// the key to the fixture's `ids`, so each title in a built outline has to be unique.
class ProjectMovesTest : public OutlineTest {
protected:
    // For commands that take a set: the order of the titles and any repeats are lost, so the
    // command has to find the row order itself.
    std::set<qint64> idSet(const QStringList& titles) const
    {
        std::set<qint64> set;
        for (const QString& title : titles)
            set.insert(id(title));
        return set;
    }
    // Keeps the order and the repeats of the titles, which matters where a command is expected to
    // sort them, drop repeats or keep the caller's order.
    std::vector<qint64> idList(const QStringList& titles) const
    {
        std::vector<qint64> list;
        for (const QString& title : titles)
            list.push_back(id(title));
        return list;
    }

    // The outline in the notation of `build`, read from the rows and parents.
    QString outline() const
    {
        std::vector<TaskProtocolMTG*> byRow = project->items();
        std::sort(byRow.begin(), byRow.end(),
                  [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
        QStringList tokens;
        for (const TaskProtocolMTG* row : byRow) {
            int depth = 0;
            // Climbs from the row to the top level, counting a dot for each parent: h1 in H in G
            // becomes "..h1". The limit of 100 ends the climb if the parents form a loop, so a
            // broken plan fails with a text instead of hanging the test.
            for (const TaskProtocolMTG* up = row; up->father() >= 0 && depth < 100; ++depth)
                up = project->taskFromID(up->father());
            tokens.append(QString(depth, QLatin1Char('.')) + row->title());
        }
        return tokens.join(QLatin1Char(' '));
    }

    // The first broken rule of the outline, or nothing: dense rows, parents
    // that are groups listing their children, no parent loop, each group's
    // subtree in the rows directly below it, outline numbers from the tree.
    QString outlineProblem() const
    {
        std::vector<TaskProtocolMTG*> byRow = project->items();
        std::sort(byRow.begin(), byRow.end(),
                  [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
        // Comes first because the subtree check below uses a row number as an index into `byRow`,
        // which holds only for dense rows.
        for (std::size_t row = 0; row < byRow.size(); ++row) {
            if (byRow[row]->curentPosition() != static_cast<qint64>(row))
                return QStringLiteral("rows not dense at %1").arg(row);
        }
        // The number of children met so far under each parent id; items at the top level share the
        // key -1.
        std::map<qint64, int> siblingsSeen;
        for (TaskProtocolMTG* row : byRow) {
            // The parents on the way up from this row. Meeting one a second time is a loop, which
            // the climb would otherwise never leave.
            std::set<qint64> passed;
            for (const TaskProtocolMTG* up = row; up->father() >= 0; up = project->taskFromID(up->father())) {
                if (!passed.insert(up->father()).second)
                    return QStringLiteral("parent loop at %1").arg(row->title());
                // A parent id without an item gives a null pointer here too, so it is reported
                // before the loop climbs on to it.
                const auto* group = dynamic_cast<const Group*>(project->taskFromID(up->father()));
                if (!group || !group->allChildrens().count(up->uniqueID()))
                    return QStringLiteral("%1 is not listed by its parent").arg(up->title());
            }
            if (const auto* group = dynamic_cast<const Group*>(row)) {
                // The other direction of the same rule: each listed child has to exist and name
                // this group as its parent.
                for (qint64 child : group->allChildrens()) {
                    if (!project->taskFromID(child) || project->taskFromID(child)->father() != group->uniqueID())
                        return QStringLiteral("%1 lists a child that is not its own").arg(group->title());
                }
                // All items below the group, at any depth. If the next rows, as many as the set
                // has members, all belong to it, they are the whole subtree: a group in row 1 with
                // three items below it needs them in rows 2, 3 and 4.
                const std::set<qint64> inner = group->attachedChildrens();
                for (std::size_t k = 1; k <= inner.size(); ++k) {
                    const std::size_t below = static_cast<std::size_t>(row->curentPosition()) + k;
                    if (below >= byRow.size() || !inner.count(byRow[below]->uniqueID()))
                        return QStringLiteral("subtree of %1 is not one run of rows").arg(group->title());
                }
            }
            const TaskProtocolMTG* parent = row->father() >= 0 ? project->taskFromID(row->father()) : nullptr;
            // Rows are visited from the top, so this is the item's place among its siblings. The
            // second child of the item numbered 3.2 has to be 3.2.2, while an item at the top
            // level gets the bare index.
            const int index = ++siblingsSeen[row->father()];
            const QString number =
                (parent ? parent->WBSString() + QLatin1Char('.') : QString()) + QString::number(index);
            if (row->WBSString() != number)
                return QStringLiteral("%1 numbered %2, not %3").arg(row->title(), row->WBSString(), number);
        }
        return QString();
    }

    // Forty items, about a third of them groups, nested up to four deep.
    void buildRandomOutline(std::mt19937& random)
    {
        QStringList tokens;
        int depth = 0;
        // The generator's raw values are taken modulo small numbers. The standard fixes the values
        // of this generator, so a seed gives the same draws everywhere.
        for (int i = 0; i < 40; ++i) {
            const bool group = random() % 3 == 0;
            // The index keeps the titles apart, as they serve as keys.
            const QString title = (group ? QStringLiteral("G%1") : QStringLiteral("t%1")).arg(i);
            tokens.append(QString(depth, QLatin1Char('.')) + title);
            // Depth grows only right after a group, so an item one level deeper has a group to
            // belong to. Otherwise it stays or falls to a random level from 0 up to the present
            // one. At depth 3 it grows no further, and a group there stays empty.
            if (group && depth < 3)
                ++depth;
            else if (depth > 0 && random() % 3 == 0)
                depth = static_cast<int>(random() % static_cast<unsigned>(depth + 1));
        }
        build(tokens.join(QLatin1Char(' ')));
    }
    // The moves up and down take no argument and work from this state, so it has to be set after
    // `build` and before the command.
    void select(const QStringList& titles)
    {
        document.projectOrganizer()->selectedTaskID = idList(titles);
        project->generateBlocks(idList(titles));
    }
    // A finish-to-start link without lag unless told otherwise. A move may delete the relation, so
    // tests that check for this keep its id and not the pointer.
    Relation* linkOf(const QString& from, const QString& to, ConnectType type = Relation::FS, double lag = 0)
    {
        return link(item(from), item(to), type, lag);
    }
};

// A command takes its snapshot with the first of these, then either keeps it as an undo step with
// the second or drops it with the third.
const QStringList undoNames{Notifications::UndoManagerAddProjectToBuffer,
                            Notifications::UndoManagerMoveBufferProjectToList,
                            Notifications::UndoManagerCleanBuffer};

// Empty parts are skipped, so an empty text gives an empty list and not one empty title.
QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

} // namespace

// --- Moving next to a target, inserting, grouping.

TEST_F(ProjectMovesTest, MovesItemsNextToATarget)
{
    // One outline, the titles to move, the target and the outline expected afterwards. With
    // `after` false the items go in front of the target.
    struct Case {
        const char* name;
        const char* before;
        const char* moved;
        const char* target;
        bool after;
        const char* expected;
    };
    // Some cases turn on which items stay. With G and g1 moved after g3, G holds the target, so
    // only g1 goes. With the target c among the moved, a first lands in row 2 behind c, then c
    // passes it, which gives "b a c".
    const Case cases[] = {
        // Rows 1 and 6 after the plain task in row 3: it rises to row 2, the
        // items then take rows 3 and 4, rows 4 and 5 go down to 5 and 6.
        {"after a task", "r0 a r2 t r4 r5 b r7", "a b", "t", true, "r0 r2 t a b r4 r5 r7"},
        {"before the first row", "t r1 a r3 r4 b", "a b", "t", false, "a b t r1 r3 r4"},
        {"after a group: its last children", "x G .g1 .H ..h1 y", "x", "G", true, "G .g1 .H ..h1 .x y"},
        {"before a child: its sibling", "x G .g1 .g2 y", "x y", "g2", false, "G .g1 .x .y .g2"},
        {"a group takes its subtree along", "a G .g1 .H ..h1 b", "G", "b", true, "a b G .g1 .H ..h1"},
        {"out of a group to the top level", "G .g1 .g2 .g3 b", "g1 g3", "b", true, "G .g2 b g1 g3"},
        {"a group holding the target stays", "G .g1 .g2 .g3 b", "G g1", "g3", true, "G .g2 .g3 .g1 b"},
        {"a group and its own child", "a G .g1 .g2 b", "G g2", "b", true, "a b G .g1 .g2"},
        {"the target among the moved", "a b c", "a c", "c", true, "b a c"},
        {"upwards past a subtree", "a G .g1 b c", "c", "a", true, "a c G .g1 b"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The fixture sets up one project for each test, not for each case. Every case therefore
        // starts a new one, and the ids of the old one have to go before `build` fills in new
        // ones.
        ids.clear();
        TearDown();
        SetUp();
        build(QString::fromLatin1(test.before));
        project->moveTasks(idSet(words(test.moved)), id(QString::fromLatin1(test.target)), test.after);
        EXPECT_EQ(outline(), QString::fromLatin1(test.expected));
        EXPECT_EQ(outlineProblem(), QString());
    }
}

TEST_F(ProjectMovesTest, MoveToAnUnknownTargetEndsTheOutlineAndReloadsTheRows)
{
    build(QStringLiteral("a G .g1 .g2 b"));
    PostCounter posts({Notifications::ReloadAllRowsInGantView});
    // Nobody has the id 999. The item then goes to the end at the top level, even though it was to
    // stand in front of the target.
    project->moveTasks(idSet({QStringLiteral("g1")}), 999, false);
    EXPECT_EQ(outline(), QStringLiteral("a G .g2 b g1"));
    EXPECT_EQ(outlineProblem(), QString());
    EXPECT_EQ(posts.count(Notifications::ReloadAllRowsInGantView), 1);
}

// The core against the row shifting it replaces: every moved item in row
// order passes the items between its row and the running landing row.
TEST_F(ProjectMovesTest, TheCorePlacesRowsLikeShiftingItemByItem)
{
    // The plan is not rebuilt between the rounds, so each round starts from the order that the
    // last one left.
    constexpr int count = 30;
    std::vector<qint64> all;
    for (int i = 0; i < count; ++i)
        all.push_back(addTask(QStringLiteral("t%1").arg(i))->uniqueID());
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<qint64> chosen;
        const int size = 1 + static_cast<int>(random() % 8);
        // The same item may be drawn twice; the core gets the repeats and has to count them once.
        for (int k = 0; k < size; ++k)
            chosen.push_back(all[random() % count]);
        // Runs from -1 to 29. With -1 the items land from row 0 on.
        const qint64 position = static_cast<qint64>(random() % (count + 1)) - 1;

        // A copy of the rows to do the shifting on, so that the core's result can be compared with
        // it item by item.
        std::map<qint64, qint64> row;
        for (qint64 each : all)
            row[each] = project->taskFromID(each)->curentPosition();
        // Sorting by id brings repeats together for `unique`; the second sort then puts the
        // remaining items into row order, in which they are moved.
        std::vector<qint64> order(chosen.begin(), chosen.end());
        std::sort(order.begin(), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
        std::sort(order.begin(), order.end(), [&](qint64 a, qint64 b) { return row[a] < row[b]; });
        // Items from above the landing row come down onto it, and those from below line up after
        // it. With rows 1 and 6 and position 3, row 1 goes to 3 while rows 2 and 3 rise; then row
        // 6 goes to 4 while rows 4 and 5 go down.
        qint64 landing = position;
        for (qint64 moved : order) {
            const qint64 from = row[moved];
            // The rows from the one below the item up to the landing row close the gap. The
            // landing row stays, so the next item from above takes it and pushes this one up,
            // which keeps their order.
            if (from < landing) {
                for (auto& [other, r] : row)
                    r -= (r > from && r <= landing) ? 1 : 0;
                row[moved] = landing;
            } else if (from > landing) {
                for (auto& [other, r] : row)
                    r += (r > landing && r < from) ? 1 : 0;
                // Moves on with each item from below, so that the next one lands behind this one
                // and not in front of it.
                row[moved] = ++landing;
            }
        }

        // The parent -1 keeps the outline flat, so only the placing of rows is tested here.
        project->moveTasks(TaskOrderings::Input(chosen), position, -1);
        for (qint64 each : all)
            ASSERT_EQ(project->taskFromID(each)->curentPosition(), row[each]) << "round " << round;
    }
}

// Asked to place a group under itself or under its own member, the core
// leaves that group and its subtree where they are and moves the rest.
TEST_F(ProjectMovesTest, TheCoreNeverPutsAGroupInsideItself)
{
    build(QStringLiteral("a G .g1 .H ..h1 b"));
    // G holds H, and H cannot be its own parent, so both stay with their members. Only b can
    // follow the request and becomes the last child of H.
    project->moveTasks(TaskOrderings::Input(idList(words("G g1 H h1 b"))), 4, id(QStringLiteral("H")));
    // The outline numbers are brought up to date first, because `outlineProblem` compares them
    // with the tree.
    project->formWBSStrings();
    EXPECT_EQ(outline(), QStringLiteral("a G .g1 .H ..h1 ..b"));
    EXPECT_EQ(outlineProblem(), QString());
    // G stays again. Item a goes from row 0 to row 5, the five other rows rise by one, and a
    // becomes the last child of G.
    project->moveTasks(TaskOrderings::Input(idList(words("G a"))), 5, id(QStringLiteral("G")));
    project->formWBSStrings();
    EXPECT_EQ(outline(), QStringLiteral("G .g1 .H ..h1 ..b .a"));
    EXPECT_EQ(outlineProblem(), QString());
}

TEST_F(ProjectMovesTest, LinksThatWouldLoopUnderTheNewParentAreDeleted)
{
    // G leads to b and b to y: under G, y would precede itself.
    build(QStringLiteral("G .g1 b y z"));
    Relation* groupToB = linkOf(QStringLiteral("G"), QStringLiteral("b"));
    Relation* bToY = linkOf(QStringLiteral("b"), QStringLiteral("y"));
    Relation* yToZ = linkOf(QStringLiteral("y"), QStringLiteral("z"));
    // The ids are read before the move, because the relation in the loop is gone afterwards.
    const qint64 kept = groupToB->uniqueID();
    const qint64 looping = bToY->uniqueID();
    const qint64 outside = yToZ->uniqueID();
    PostCounter posts({Notifications::RemoveRelation});
    project->moveTasks(idSet({QStringLiteral("y")}), id(QStringLiteral("g1")), true);
    EXPECT_EQ(outline(), QStringLiteral("G .g1 .y b z"));
    EXPECT_NE(project->relation(kept), nullptr);
    EXPECT_EQ(project->relation(looping), nullptr);
    // The link must also leave the set of its other end, or b would keep an id that leads to
    // nothing.
    EXPECT_FALSE(item(QStringLiteral("b"))->relations().count(looping));
    // Leads from y out to z and never back to G, so it is not part of the loop.
    EXPECT_NE(project->relation(outside), nullptr);
    EXPECT_EQ(posts.count(Notifications::RemoveRelation), 1);
}

TEST_F(ProjectMovesTest, LinksInsideAMovedGroupThatWouldLoopAreDeletedToo)
{
    // Only k1, inside the moved group K, is reached from b.
    build(QStringLiteral("G .g1 b K .k1 .k2"));
    linkOf(QStringLiteral("G"), QStringLiteral("b"));
    // Once K is under G, the way runs from G to b to k1 and so back into G. The check must
    // therefore look at the members of a moved group, not only at the group.
    const qint64 looping = linkOf(QStringLiteral("b"), QStringLiteral("k1"))->uniqueID();
    const qint64 inner = linkOf(QStringLiteral("k1"), QStringLiteral("k2"))->uniqueID();
    project->moveTasks(idSet({QStringLiteral("K")}), id(QStringLiteral("G")), true);
    EXPECT_EQ(outline(), QStringLiteral("G .g1 .K ..k1 ..k2 b"));
    EXPECT_EQ(project->relation(looping), nullptr);
    // Both ends move together and the link does not lead back to G, so it stays.
    EXPECT_NE(project->relation(inner), nullptr);
    EXPECT_EQ(outlineProblem(), QString());
}

TEST_F(ProjectMovesTest, MovingToTheTopLevelKeepsEveryLink)
{
    build(QStringLiteral("G .g1 .g2 b"));
    const qint64 inside = linkOf(QStringLiteral("g1"), QStringLiteral("g2"))->uniqueID();
    // Starts in the moved item. With g2 out of G there is no new parent that the link could lead
    // back to.
    const qint64 across = linkOf(QStringLiteral("g2"), QStringLiteral("b"))->uniqueID();
    project->moveTasks(idSet({QStringLiteral("g2")}), id(QStringLiteral("b")), true);
    EXPECT_EQ(outline(), QStringLiteral("G .g1 b g2"));
    EXPECT_NE(project->relation(inside), nullptr);
    EXPECT_NE(project->relation(across), nullptr);
}

TEST_F(ProjectMovesTest, InsertingMakesTheTargetAGroupOfTheItemsWithoutTheirLinksToIt)
{
    build(QStringLiteral("a t b G .g1 c"));
    const qint64 toB = linkOf(QStringLiteral("t"), QStringLiteral("b"))->uniqueID();
    const qint64 fromA = linkOf(QStringLiteral("a"), QStringLiteral("t"))->uniqueID();
    const qint64 aToG1 = linkOf(QStringLiteral("a"), QStringLiteral("g1"))->uniqueID();
    // The target t is put in on purpose, to show that an item is not inserted into itself.
    std::set<qint64> moving = idSet(words("b G t"));
    project->insertTasks(moving, id(QStringLiteral("t")));
    // The target's own id leaves the caller's set.
    EXPECT_EQ(moving, idSet(words("b G")));
    // The item is fetched again by title: t kept its id, but is now an object of another class.
    ASSERT_NE(dynamic_cast<Group*>(item(QStringLiteral("t"))), nullptr);
    EXPECT_EQ(outline(), QStringLiteral("a t .b .G ..g1 c"));
    EXPECT_EQ(outlineProblem(), QString());
    // A link between a group and its own child cannot stay, so the one from t to b goes. The links
    // from a do not join t with an item it took in, and stay.
    EXPECT_EQ(project->relation(toB), nullptr);
    EXPECT_NE(project->relation(fromA), nullptr);
    EXPECT_NE(project->relation(aToG1), nullptr);
}

TEST_F(ProjectMovesTest, InsertingPutsTheItemsAboveTheGroupsEarlierChildren)
{
    build(QStringLiteral("x G .g1 .g2 y"));
    std::set<qint64> moving = idSet(words("y x"));
    project->insertTasks(moving, id(QStringLiteral("G")));
    // The items come in row order, x before y, whatever the order in the set, and the children
    // that were there before follow them.
    EXPECT_EQ(outline(), QStringLiteral("G .x .y .g1 .g2"));
    EXPECT_EQ(outlineProblem(), QString());
}

TEST_F(ProjectMovesTest, GroupingWrapsTheItemsWhereTheFirstOneStood)
{
    // Rows 4, 7 and 9 of a flat outline: the group in row 4, its children in
    // rows 5 to 7, rows 5, 6 and 8 after them.
    build(QStringLiteral("r0 r1 r2 r3 a r5 r6 b r8 c r10"));
    const qint64 group = project->groupTasks(idSet(words("a b c")));
    const TaskProtocolMTG* made = project->taskFromID(group);
    ASSERT_NE(dynamic_cast<const Group*>(made), nullptr);
    EXPECT_EQ(made->curentPosition(), 4);
    // All three items were at the top level, so the new group is too. Its title is the default
    // one, as no name is given.
    EXPECT_EQ(made->father(), -1);
    EXPECT_EQ(made->title(), QStringLiteral("Group 1"));
    EXPECT_EQ(outline(), QStringLiteral("r0 r1 r2 r3 Group 1 .a .b .c r5 r6 r8 r10"));
    EXPECT_EQ(outlineProblem(), QString());
}

TEST_F(ProjectMovesTest, GroupingAGroupPutsTheNewGroupInItsPlace)
{
    // An item added after a collapsed group would land below its subtree. Grouping must take G's
    // own row in both states.
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed ? "collapsed" : "open");
        ids.clear();
        TearDown();
        SetUp();
        build(QStringLiteral("P .a .G ..g1 ..g2 .b c"));
        static_cast<Group*>(item(QStringLiteral("G")))->setCollapsedInUI(collapsed);
        const qint64 group = project->groupTasks(idSet(words("G b")));
        // Row 2 and the parent P are G's place before the command. G goes one level deeper with
        // its children, and b follows them.
        EXPECT_EQ(project->taskFromID(group)->curentPosition(), 2);
        EXPECT_EQ(project->taskFromID(group)->father(), id(QStringLiteral("P")));
        EXPECT_EQ(outline(), QStringLiteral("P .a .Group 1 ..G ...g1 ...g2 ..b c"));
        EXPECT_EQ(outlineProblem(), QString());
    }
}

// The groups' resource costs are summed once per command, when it ends:
// both the groups the items left and those they joined, at every level.
TEST_F(ProjectMovesTest, GroupCostsFollowTheMovedItems)
{
    build(QStringLiteral("A .B ..m1 ..m2 .x C .t"));
    Materials* cement = addMaterial();
    // Each milestone that uses the material costs 4, so a group's cost tells how many of the two
    // lie below it.
    cement->setCostToUse(4);
    static_cast<MileStone*>(item(QStringLiteral("m1")))->addResourceWithID(cement->uniqueID());
    static_cast<MileStone*>(item(QStringLiteral("m2")))->addResourceWithID(cement->uniqueID());
    const auto costs = [this] {
        std::vector<double> each;
        for (const char* title : {"A", "B", "C"})
            each.push_back(item(QString::fromLatin1(title))->resourcesCost());
        return each;
    };
    // Both milestones are in B, which is in A, so both groups show 8 and C shows nothing.
    ASSERT_EQ(costs(), (std::vector<double>{8, 8, 0}));

    project->moveTasks(idSet(words("m1")), id(QStringLiteral("t")), true);
    // A and B each lose 4, and C gains it.
    EXPECT_EQ(costs(), (std::vector<double>{4, 4, 4}));
    std::set<qint64> into = idSet(words("m2"));
    project->insertTasks(into, id(QStringLiteral("C")));
    EXPECT_EQ(costs(), (std::vector<double>{0, 0, 8}));
    // The outdent and indent commands also have a stored selection to go with their argument, so
    // both are set.
    select(words("C"));
    project->moveTasksRight(idList(words("C")));
    EXPECT_EQ(outline(), QStringLiteral("A .B .x .C ..m2 ..t ..m1"));
    // C brings its 8 to A, while B has lost both milestones and stays at 0.
    EXPECT_EQ(costs(), (std::vector<double>{8, 0, 8}));
}

TEST_F(ProjectMovesTest, ResourceOrderMovesOnlyWithinTheList)
{
    const qint64 first = addPerson(QStringLiteral("Anna"))->uniqueID();
    const qint64 second = addPerson(QStringLiteral("Ben"))->uniqueID();
    const qint64 third = addMaterial(QStringLiteral("Sand"))->uniqueID();
    // The second number is the place the entry has afterwards: the first of three goes to index 2
    // and the others rise.
    project->changeResourceOrderFrom(0, 2);
    EXPECT_EQ(project->resourcesOrder(), (std::vector<qint64>{second, third, first}));
    // A list of three has the indexes 0 to 2. A start of 3 and targets of 3 and -1 lie outside and
    // change nothing.
    project->changeResourceOrderFrom(3, 0);
    project->changeResourceOrderFrom(1, 3);
    project->changeResourceOrderFrom(1, -1);
    EXPECT_EQ(project->resourcesOrder(), (std::vector<qint64>{second, third, first}));
    project->changeResourceOrderFrom(2, 0);
    EXPECT_EQ(project->resourcesOrder(), (std::vector<qint64>{first, second, third}));
}

// Random moves, insertions and groupings on a random outline with random
// links: after each the rows are dense, every subtree is one run below its
// group and the outline numbers follow the tree. Every item has the dates it
// would have if the changes a move passes along its links were passed on
// item by item.
TEST_F(ProjectMovesTest, RandomOutlineOperationsKeepTheOutlineWhole)
{
    // For each of the two ways, the start and end of every built item after every round.
    std::vector<std::vector<std::pair<std::optional<double>, std::optional<double>>>> datesByWay;
    for (const bool holding : {true, false}) {
        SCOPED_TRACE(holding ? "held" : "item by item");
        SetUp();
        ids.clear();
        project->changePass().setHoldingAllowed(holding);
        // The same seed on both ways gives the same outline, links and commands, so any difference
        // comes from the holding alone.
        std::mt19937 random(11);
        buildRandomOutline(random);
        ASSERT_EQ(outlineProblem(), QString());
        std::vector<qint64> built;
        for (const auto& [title, each] : ids)
            built.push_back(each);
        // Sorted by id, so that a drawn index means the same item on both ways.
        std::sort(built.begin(), built.end());
        for (qint64 each : built) {
            // One to five working days of eight hours, in seconds, so that links move items by
            // different amounts.
            if (auto* task = dynamic_cast<Task*>(project->taskFromID(each)))
                task->duration(8 * 3600.0 * static_cast<double>(1 + random() % 5));
        }
        for (int k = 0; k < 60; ++k) {
            // The type is one of the four stored numbers 0 to 3, the lag zero, one or two hours.
            // The result is not read, since a random pair need not give a usable link.
            Relation::createDefaultFrom(built[random() % built.size()], built[random() % built.size()],
                                        connectTypeFromStored(static_cast<qint64>(random() % 4)), 3600.0 * (random() % 3), &document);
        }
        std::vector<std::pair<std::optional<double>, std::optional<double>>> dates;
        for (int round = 0; round < 150; ++round) {
            // Read anew in each round, because grouping adds items that later rounds may draw.
            std::vector<qint64> all;
            for (const TaskProtocolMTG* each : project->items())
                all.push_back(each->uniqueID());
            std::sort(all.begin(), all.end());
            std::set<qint64> chosen;
            const int size = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < size; ++k)
                chosen.insert(all[random() % all.size()]);
            const qint64 target = all[random() % all.size()];
            // 0 moves in front of the target, 1 moves behind it, 2 inserts into it and 3 groups
            // the chosen items without using the target.
            const unsigned operation = random() % 4;
            if (operation == 3) {
                project->groupTasks(chosen);
            } else if (operation == 2) {
                project->insertTasks(chosen, target);
            } else {
                // Here the test takes the target out of the set itself, while `insertTasks` is
                // given it and removes it on its own.
                chosen.erase(target);
                project->moveTasks(chosen, target, operation == 1);
            }
            ASSERT_EQ(outlineProblem(), QString()) << "round " << round << " operation " << operation;
            // Only the built items are recorded, in the order of their ids, so each entry means
            // the same item and round on both ways.
            for (qint64 each : built)
                dates.emplace_back(project->taskFromID(each)->startDate(), project->taskFromID(each)->endDate());
        }
        datesByWay.push_back(std::move(dates));
    }
    EXPECT_TRUE(datesByWay.front() == datesByWay.back());
}

// Random indents and outdents of linked items, with the critical path on:
// holding the changes a command passes along its links until its end leaves
// every item, parent, row, date and critical mark as placing the items one
// after the other does.
TEST_F(ProjectMovesTest, RandomIndentsOfLinkedItemsHeldOrNotEndAlike)
{
    using Snapshot = std::tuple<qint64, qint64, qint64, std::optional<double>, std::optional<double>,
                                std::optional<qint64>, bool>;
    // One list of snapshots for each way. A snapshot holds id, parent, row, both dates, the time
    // reserve and the critical mark.
    std::vector<std::vector<Snapshot>> byWay;
    for (const bool holding : {true, false}) {
        SCOPED_TRACE(holding ? "held" : "item by item");
        ids.clear();
        TearDown();
        SetUp();
        project->changePass().setHoldingAllowed(holding);
        CriticalPathsArchiveData on;
        on.enabled = true;
        // Switched on before the outline is built, so that the critical marks in the snapshots are
        // part of the comparison.
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
        std::mt19937 random(23);
        buildRandomOutline(random);
        std::vector<qint64> built;
        for (const auto& [title, each] : ids)
            built.push_back(each);
        std::sort(built.begin(), built.end());
        for (qint64 each : built) {
            if (auto* task = dynamic_cast<Task*>(project->taskFromID(each)))
                task->duration(8 * 3600.0 * static_cast<double>(1 + random() % 5));
        }
        // Mostly chains along the rows, as a plan's tasks follow each other.
        for (std::size_t k = 0; k + 1 < built.size(); ++k) {
            // Two out of three neighbours by id get a link, so a command has long chains to pass
            // its changes along.
            if (random() % 3 != 0)
                Relation::createDefaultFrom(built[k], built[k + 1], connectTypeFromStored(static_cast<qint64>(random() % 4)),
                                            3600.0 * (random() % 3), &document);
        }
        // Twenty more links between random items cross the chains and the groups.
        for (int k = 0; k < 20; ++k) {
            Relation::createDefaultFrom(built[random() % built.size()], built[random() % built.size()],
                                        connectTypeFromStored(static_cast<qint64>(random() % 4)), 3600.0 * (random() % 3), &document);
        }
        std::vector<Snapshot> states;
        for (int round = 0; round < 120; ++round) {
            std::vector<TaskProtocolMTG*> rows = project->items();
            std::sort(rows.begin(), rows.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
                return a->curentPosition() < b->curentPosition();
            });
            // A run of rows, sometimes with a row left out.
            std::vector<qint64> selected;
            const std::size_t first = random() % rows.size();
            const std::size_t length = 1 + random() % 6;
            // The run is cut at the last row, as the drawn length may reach past it.
            for (std::size_t k = first; k < std::min(rows.size(), first + length); ++k) {
                if (random() % 5 != 0)
                    selected.push_back(rows[k]->uniqueID());
            }
            // Every row of the run may have been left out. Both ways draw the same numbers, so
            // both skip the same round and the lists stay in step.
            if (selected.empty())
                continue;
            document.projectOrganizer()->selectedTaskID = selected;
            // The order of the graph is made, as a large plan's walks have it
            // made, so that the command can hold.
            project->graphOrder().order();
            // Two out of three commands indent, so the outline tends to grow deeper and more items
            // become groups.
            const bool right = random() % 3 != 0;
            if (right)
                project->moveTasksRight(selected);
            else
                project->moveTasksLeft(selected);
            ASSERT_EQ(outlineProblem(), QString()) << "round " << round << (right ? " right" : " left");
            std::vector<TaskProtocolMTG*> all = project->items();
            // Sorted by id and not by row, so that an item keeps its place in the list when the
            // command moves it.
            std::sort(all.begin(), all.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
                return a->uniqueID() < b->uniqueID();
            });
            for (const TaskProtocolMTG* each : all) {
                states.emplace_back(each->uniqueID(), each->father(), each->curentPosition(), each->startDate(),
                                    each->endDate(), each->startDateTimeReserve(), each->isCriticalPath());
            }
        }
        byWay.push_back(std::move(states));
    }
    // Must hold before the loop, which reads both lists with the same index.
    ASSERT_EQ(byWay.front().size(), byWay.back().size());
    // Compared one by one so that a failure names the first difference. Indenting adds no item, so
    // each recorded round has forty states: state 85 is the sixth item by id in the third recorded
    // round.
    for (std::size_t k = 0; k < byWay.front().size(); ++k)
        ASSERT_TRUE(byWay.front()[k] == byWay.back()[k]) << "state " << k << " of item " << std::get<0>(byWay.front()[k]);
}

// Random indents and outdents of linked items in backward plans: once a
// command has passed its held changes along the links, every link's rule
// holds. Walking them item by item, each with its parents rolled up at once,
// left links broken when an item was reached again too often.
TEST_F(ProjectMovesTest, RandomIndentsInABackwardPlanKeepEveryLinkRule)
{
    // Several seeds, each with an outline, links and commands of its own; the trace names the seed
    // that failed.
    for (const unsigned seed : {1u, 5u, 13u, 21u, 28u, 34u}) {
        SCOPED_TRACE(seed);
        ids.clear();
        TearDown();
        SetUp();
        std::mt19937 random(seed);
        QStringList tokens;
        int depth = 0;
        // The seed also sets the size: seed 1 gives 31 items and seed 28 gives 58.
        for (unsigned i = 0; i < 30 + seed % 30; ++i) {
            const bool group = random() % 3 == 0;
            tokens.append(QString(depth, QLatin1Char('.')) + (group ? QStringLiteral("G%1") : QStringLiteral("t%1")).arg(i));
            // As in `buildRandomOutline`, only a group lets the next item go one level deeper,
            // down to depth 3.
            if (group && depth < 3)
                ++depth;
            else if (depth > 0 && random() % 3 == 0)
                depth = static_cast<int>(random() % static_cast<unsigned>(depth + 1));
        }
        build(tokens.join(QLatin1Char(' ')));
        std::vector<qint64> built;
        for (const auto& [title, each] : ids)
            built.push_back(each);
        std::sort(built.begin(), built.end());
        for (qint64 each : built) {
            if (auto* task = dynamic_cast<Task*>(project->taskFromID(each)))
                task->duration(8 * 3600.0 * static_cast<double>(1 + random() % 5));
        }
        for (std::size_t k = 0; k + 1 < built.size(); ++k) {
            if (random() % 3 != 0)
                Relation::createDefaultFrom(built[k], built[k + 1], connectTypeFromStored(static_cast<qint64>(random() % 4)),
                                            3600.0 * (random() % 3), &document);
        }
        for (int k = 0; k < 15; ++k) {
            Relation::createDefaultFrom(built[random() % built.size()], built[random() % built.size()],
                                        connectTypeFromStored(static_cast<qint64>(random() % 4)), 3600.0 * (random() % 3), &document);
        }
        // Turned around only after the items, durations and links are in place, so the whole plan
        // is backward before the first command.
        project->direction(Direction::Backward);
        for (int round = 0; round < 50; ++round) {
            std::vector<TaskProtocolMTG*> rows = project->items();
            std::sort(rows.begin(), rows.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
                return a->curentPosition() < b->curentPosition();
            });
            std::vector<qint64> selected;
            const std::size_t first = random() % rows.size();
            // Up to eight rows, of which about one in five is left out below, so a selection may
            // have gaps.
            const std::size_t length = 1 + random() % 8;
            for (std::size_t k = first; k < std::min(rows.size(), first + length); ++k) {
                if (random() % 5 != 0)
                    selected.push_back(rows[k]->uniqueID());
            }
            if (selected.empty())
                continue;
            document.projectOrganizer()->selectedTaskID = selected;
            // Half the time the order of the graph is there, so that the
            // command can hold its changes.
            if (random() % 2)
                project->graphOrder().order();
            const bool right = random() % 3 != 0;
            if (right)
                project->moveTasksRight(selected);
            else
                project->moveTasksLeft(selected);
            PlanInvariants::Options options;
            // These two checks are switched off; only the violations about links are read below.
            options.storeRebuild = false;
            options.redateCopy = false;
            QStringList broken;
            for (const QString& violation : PlanInvariants::violations(*project, options)) {
                // Other kinds of violation do not count here. Those about links are collected, so
                // a failure lists them all and not just the first.
                if (PlanInvariants::kindOf(violation).startsWith(QLatin1String("link")))
                    broken << violation;
            }
            ASSERT_EQ(broken, QStringList()) << "round " << round << (right ? " right" : " left");
        }
    }
}

// --- The selection's moves.

TEST_F(ProjectMovesTest, BlocksAreRunsOfConsecutiveSelectedRows)
{
    build(QStringLiteral("r0 r1 r2 r3 r4 r5 r6 r7 r8"));
    // The selection in the order it was made, and the blocks expected from it: the blocks from top
    // to bottom, and the rows in each likewise.
    struct Case {
        const char* selected;
        std::vector<std::vector<const char*>> blocks;
    };
    const Case cases[] = {
        {"r7 r3 r2 r4", {{"r2", "r3", "r4"}, {"r7"}}},
        {"r4 r3", {{"r3", "r4"}}},
        {"r5", {{"r5"}}},
        {"r0 r8 r0", {{"r0"}, {"r8"}}},
        {"", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.selected);
        // The titles are out of order on purpose, and one case names r0 twice; it may appear in
        // its block only once.
        std::vector<qint64> selected = idList(words(test.selected));
        // No item has this id. It must neither form a block of its own nor split one.
        selected.push_back(999);
        project->generateBlocks(selected);
        std::vector<std::vector<qint64>> expected;
        for (const auto& block : test.blocks) {
            expected.emplace_back();
            for (const char* title : block)
                expected.back().push_back(id(QString::fromLatin1(title)));
        }
        EXPECT_EQ(document.dataContainer()->blocksMoveTaskIDs, expected);
    }
}

TEST_F(ProjectMovesTest, OutermostSelectedItemsKeepTheirOrder)
{
    build(QStringLiteral("G .H ..h1 .g1 a K .k1"));
    // h1 and g1 lie in G and k1 lies in K, so they move with their groups and are dropped. What is
    // left keeps the order of the call, not of the rows.
    EXPECT_EQ(project->getUpperLevelsTasks(idList(words("k1 h1 a G K g1"))), idList(words("a G K")));
    // G and H are not in the list, so both items count as outermost although they stand at
    // different depths.
    EXPECT_EQ(project->getUpperLevelsTasks(idList(words("h1 g1"))), idList(words("h1 g1")));
}

namespace {

// Up and Down read the stored selection and its blocks, while Right and Left are handed the ids.
enum class Command { Up, Down, Right, Left };

// One command on one selection. The outline is checked against `expected`, the undo posts against
// `recorded`.
struct SelectionCase {
    const char* name;
    Command command;
    const char* before;
    const char* selected;
    const char* expected;
    // True when the snapshot becomes an undo step, false when nothing moved and it is dropped.
    bool recorded;
};

} // namespace

TEST_F(ProjectMovesTest, SelectionMoves)
{
    // One step does not always change a row. For x below "G .g1 .g2", up only makes it G's last
    // child; for h1, the last row of both H and G, down leaves both groups at once and b stays
    // below it.
    const SelectionCase cases[] = {
        {"up past a plain sibling", Command::Up, "a b c", "b", "b a c", true},
        {"up past a sibling in a group", Command::Up, "G .g1 .g2", "g2", "G .g2 .g1", true},
        {"up out of the group's first row", Command::Up, "a G .g1 .g2", "g1", "a g1 G .g2", true},
        {"up with the subtree", Command::Up, "a G .g1", "G", "G .g1 a", true},
        {"up into the group ending above", Command::Up, "G .g1 .g2 x", "x", "G .g1 .g2 .x", true},
        {"up into the innermost group", Command::Up, "G .g1 .H ..h1 x", "x", "G .g1 .H ..h1 ..x", true},
        {"up into an empty group", Command::Up, "P .p1 .E x", "x", "P .p1 .E ..x", true},
        {"up: two blocks", Command::Up, "a b c d", "b d", "b a d c", true},
        // The whole content of a group that ends its parent: nothing moves,
        // and no undo step is left behind.
        {"up: nothing to do", Command::Up, "P .p1 .K ..k1 ..k2", "k1 k2", "P .p1 .K ..k1 ..k2", false},
        {"up from row 0", Command::Up, "a b", "a", "a b", false},
        {"down past a plain sibling", Command::Down, "a b c", "a", "b a c", true},
        {"down: a block of two", Command::Down, "a b c d", "a b", "c a b d", true},
        {"down into the group below", Command::Down, "x G .g1", "x", "G .x .g1", true},
        {"down out of the group's last row", Command::Down, "G .g1 .g2 b", "g2", "G .g1 g2 b", true},
        {"down two levels out", Command::Down, "G .H ..h1 b", "h1", "G .H h1 b", true},
        {"down with the subtree", Command::Down, "G .H ..h1 b c", "G", "b G .H ..h1 c", true},
        {"down from the last row", Command::Down, "a b", "b", "a b", false},
        {"right under the sibling above", Command::Right, "a b c", "b", "a .b c", true},
        {"right: adjacent siblings together", Command::Right, "a b c", "b c", "a .b .c", true},
        {"right: after the sibling's children", Command::Right, "G .g1 x", "x", "G .g1 .x", true},
        {"right with the subtree", Command::Right, "a G .g1 b", "G", "a .G ..g1 b", true},
        {"right: the outermost only", Command::Right, "a G .g1 b", "G g1", "a .G ..g1 b", true},
        {"right: no sibling above", Command::Right, "a b c", "a b", "a b c", false},
        {"left after the group's subtree", Command::Left, "G .b .c .d", "c", "G .b .d c", true},
        {"left: order kept", Command::Left, "G .b .c .d", "b c", "G .d b c", true},
        // The first outdented item is a group: the second follows it as its
        // sibling, not as its child.
        {"left: a group and its sibling", Command::Left, "P .G ..g1 .y", "G y", "P G .g1 y", true},
        {"left: two levels", Command::Left, "R .P ..a .b", "a b", "R .P .a b", true},
        {"left inside a group", Command::Left, "G .H ..h1 ..h2 .g1", "h1", "G .H ..h2 .h1 .g1", true},
        {"left at the top level", Command::Left, "a b", "a", "a b", false},
    };
    for (const SelectionCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Old ids would lead the titles to items of the last case's project.
        ids.clear();
        TearDown();
        SetUp();
        build(QString::fromLatin1(test.before));
        select(words(test.selected));
        // Made after building and selecting, so that only the command's own posts are counted.
        PostCounter posts(undoNames);
        const std::vector<qint64> selected = idList(words(test.selected));
        switch (test.command) {
        case Command::Up:
            project->moveTasksUp();
            break;
        case Command::Down:
            project->moveTasksDown();
            break;
        case Command::Right:
            project->moveTasksRight(selected);
            break;
        case Command::Left:
            project->moveTasksLeft(selected);
            break;
        }
        EXPECT_EQ(outline(), QString::fromLatin1(test.expected));
        EXPECT_EQ(outlineProblem(), QString());
        // The snapshot is taken before the command knows whether anything will move, so even an
        // empty command posts twice.
        const QStringList expectedPosts{Notifications::UndoManagerAddProjectToBuffer,
                                        test.recorded ? Notifications::UndoManagerMoveBufferProjectToList
                                                      : Notifications::UndoManagerCleanBuffer};
        EXPECT_EQ(posts.posted(), expectedPosts);
    }
}

TEST_F(ProjectMovesTest, IndentingTurnsTheSiblingIntoAGroupWithoutTheirLink)
{
    build(QStringLiteral("a b c"));
    Relation* aToB = linkOf(QStringLiteral("a"), QStringLiteral("b"));
    Relation* bToC = linkOf(QStringLiteral("b"), QStringLiteral("c"));
    // The ids outlive the relations, one of which the command deletes.
    const qint64 gone = aToB->uniqueID();
    const qint64 kept = bToC->uniqueID();
    select({QStringLiteral("b")});
    project->moveTasksRight(idList({QStringLiteral("b")}));
    // The item keeps its title and id but has a new object, so it is looked up again and not kept
    // from before.
    ASSERT_NE(dynamic_cast<Group*>(item(QStringLiteral("a"))), nullptr);
    EXPECT_EQ(outline(), QStringLiteral("a .b c"));
    // b is now a child of a, and a group cannot be linked to its own child. The link from b to c
    // joins two items of which neither holds the other, so it stays.
    EXPECT_EQ(project->relation(gone), nullptr);
    EXPECT_FALSE(item(QStringLiteral("a"))->relations().count(gone));
    EXPECT_NE(project->relation(kept), nullptr);
}

// An indent that turns several siblings into groups shows, once it ends, the
// new objects under their ids and the links between shown items, as the
// filter has it: everything, or the plain tasks only.
TEST_F(ProjectMovesTest, IndentsThatMakeGroupsShowTheNewObjects)
{
    // Stored filter codes: with 0 everything is shown, with 10 the plain tasks only.
    for (const qint64 code : {qint64(0), qint64(10)}) {
        SCOPED_TRACE(code);
        ids.clear();
        TearDown();
        SetUp();
        build(QStringLiteral("a b c d e f"));
        linkOf(QStringLiteral("a"), QStringLiteral("c"));
        linkOf(QStringLiteral("c"), QStringLiteral("e"));
        linkOf(QStringLiteral("b"), QStringLiteral("f"));
        project->filter(TaskFilterCode::fromStored(code));
        // All six are still plain tasks, so both filters begin with the same items shown.
        ASSERT_EQ(project->tasks().size(), 6u);
        const QStringList indented{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("f")};
        // No two of them are neighbours, so a, c and e each turn into a group within one command.
        select(indented);
        project->moveTasksRight(idList(indented));
        ASSERT_EQ(outline(), QStringLiteral("a .b c .d e .f"));
        std::map<qint64, TaskProtocolMTG*> shown;
        for (const TaskProtocolMTG* each : project->items()) {
            // Groups fall out under the second filter, which leaves b, d and f; under the first
            // all six have to be there with their present objects.
            if (code == 0 || !each->isGroup())
                shown.emplace(each->uniqueID(), project->taskFromID(each->uniqueID()));
        }
        EXPECT_EQ(project->tasks(), shown);
        std::set<qint64> links;
        for (const auto& [id, each] : project->relations()) {
            // The id and the object must belong together, or a shown link could point at an old
            // relation.
            EXPECT_EQ(each, project->relation(id));
            links.insert(id);
        }
        std::set<qint64> expected;
        for (const auto& [id, each] : shown) {
            for (qint64 link : each->relations()) {
                const Relation* found = project->relation(link);
                // A link counts as shown only if both its ends are. Under the second filter this
                // can leave only the one from b to f, as a, c and e are hidden by then.
                if (found && shown.count(found->from()) && shown.count(found->to()))
                    expected.insert(link);
            }
        }
        EXPECT_EQ(links, expected);
    }
}

// The moves read every item and every link, whatever the filter shows.
TEST_F(ProjectMovesTest, SelectionMovesSeeWhatTheFilterHides)
{
    // Plain tasks only: the milestone, last in the group, is hidden. g1 is
    // not the group's last child, so it passes the milestone.
    build(QStringLiteral("G .g1 .m1 b"));
    project->filter(TaskFilterCode::Kind::PlainTasks);
    // Makes sure that the milestone really is hidden; otherwise the move would prove nothing.
    ASSERT_EQ(project->tasks().count(id(QStringLiteral("m1"))), 0u);
    select({QStringLiteral("g1")});
    // Going by the shown items alone, g1 would be the last one in G and would step out of the
    // group instead of passing m1.
    project->moveTasksDown();
    EXPECT_EQ(outline(), QStringLiteral("G .m1 .g1 b"));

    // The hidden milestone becomes b's group: their link goes although the
    // filter hides it.
    ids.clear();
    TearDown();
    SetUp();
    build(QStringLiteral("m1 b"));
    const qint64 hidden = linkOf(QStringLiteral("m1"), QStringLiteral("b"))->uniqueID();
    project->filter(TaskFilterCode::Kind::PlainTasks);
    // The link has a hidden end, so it is hidden as well before the command runs.
    ASSERT_EQ(project->relations().count(hidden), 0u);
    select({QStringLiteral("b")});
    project->moveTasksRight(idList({QStringLiteral("b")}));
    EXPECT_EQ(outline(), QStringLiteral("m1 .b"));
    EXPECT_EQ(project->relation(hidden), nullptr);
    // The milestone must have forgotten the link too, not only the project.
    EXPECT_TRUE(item(QStringLiteral("m1"))->relations().empty());
}

TEST_F(ProjectMovesTest, ASelectionMoveIsOneStepThatReloadsTheViews)
{
    build(QStringLiteral("a b c G .g1 d"));
    RecordingViews views;
    // The document keeps a pointer to this local object, so it is taken back at the end of the
    // test.
    document.setViews(&views);
    // Selected from bottom to top; the command still moves b and c as one block in row order.
    select(words("c b"));
    QStringList posted;
    QVariant scrolledTo;
    QVariant selected;
    std::vector<ObserverToken> tokens;
    for (const QString& name :
         {Notifications::UndoManagerAddProjectToBuffer, Notifications::UndoManagerMoveBufferProjectToList,
          Notifications::ReloadAllRowsInGantView, Notifications::MoveRowToVisibleRect, Notifications::SelectTask}) {
        // Observed by hand, because the objects carried by two of the notifications are needed
        // along with the names and their order.
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, this, [&](const Notification& n) {
            posted.append(n.name());
            if (n.name() == Notifications::MoveRowToVisibleRect)
                scrolledTo = n.object();
            if (n.name() == Notifications::SelectTask)
                selected = n.object();
        }));
    }
    project->moveTasksUp();
    EXPECT_EQ(outline(), QStringLiteral("b c a G .g1 d"));
    // The first row of the moved block, which is also the row scrolled to.
    EXPECT_EQ(project->lastTaskEditedID(), id(QStringLiteral("b")));
    // The undo step is closed before the rows reload and the view scrolls.
    EXPECT_EQ(posted, (QStringList{Notifications::UndoManagerAddProjectToBuffer,
                                   Notifications::UndoManagerMoveBufferProjectToList,
                                   Notifications::ReloadAllRowsInGantView, Notifications::MoveRowToVisibleRect}));
    EXPECT_EQ(scrolledTo.toLongLong(), id(QStringLiteral("b")));
    EXPECT_EQ(views.calls, (QStringList{QStringLiteral("deselect"), QStringLiteral("grid"), QStringLiteral("tree"),
                                        QStringLiteral("outline"), QStringLiteral("buttons")}));

    // g1 has no sibling above it and stays; d goes under G.
    posted.clear();
    views.calls.clear();
    select(words("g1 d"));
    project->moveTasksRight(idList(words("g1 d")));
    EXPECT_EQ(outline(), QStringLiteral("b c a G .g1 .d"));
    // Only d moved, so it is the one edited last.
    EXPECT_EQ(project->lastTaskEditedID(), id(QStringLiteral("d")));
    EXPECT_EQ(posted, (QStringList{Notifications::UndoManagerAddProjectToBuffer,
                                   Notifications::UndoManagerMoveBufferProjectToList,
                                   Notifications::ReloadAllRowsInGantView, Notifications::SelectTask,
                                   Notifications::MoveRowToVisibleRect}));
    // Both selected items are selected again, also g1, which did not move.
    EXPECT_EQ(selected.toList(), (QVariantList{id(QStringLiteral("g1")), id(QStringLiteral("d"))}));
    EXPECT_EQ(scrolledTo.toLongLong(), id(QStringLiteral("d")));
    // Unlike the move up, an indent neither clears the selection nor reloads the grid.
    EXPECT_EQ(views.calls, (QStringList{QStringLiteral("tree"), QStringLiteral("outline"), QStringLiteral("buttons")}));

    // Nothing moves: the snapshot is dropped and the views are left alone.
    posted.clear();
    views.calls.clear();
    select(words("b"));
    project->moveTasksLeft(idList(words("b")));
    // The post that drops the snapshot is not among the observed names, so just the first one
    // appears.
    EXPECT_EQ(posted, (QStringList{Notifications::UndoManagerAddProjectToBuffer}));
    EXPECT_TRUE(views.calls.isEmpty());
    // `views` ends with this test, and the document must not be left pointing at it.
    document.setViews(nullptr);
}

// Random selections moved every way on a random outline keep it whole.
TEST_F(ProjectMovesTest, RandomSelectionMovesKeepTheOutlineWhole)
{
    std::mt19937 random(5);
    buildRandomOutline(random);
    // Collected once, as none of the four commands adds or removes an item.
    std::vector<qint64> all;
    for (const auto& [title, each] : ids)
        all.push_back(each);
    for (int round = 0; round < 400; ++round) {
        std::vector<qint64> selected;
        const int size = 1 + static_cast<int>(random() % 5);
        for (int k = 0; k < size; ++k) {
            const qint64 chosen = all[random() % all.size()];
            // Keeps each id once and in the order drawn, so the selection is seldom in row order.
            if (std::find(selected.begin(), selected.end(), chosen) == selected.end())
                selected.push_back(chosen);
        }
        document.projectOrganizer()->selectedTaskID = selected;
        // The last command may have changed the rows, so the blocks are made anew for each
        // selection.
        project->generateBlocks(selected);
        // 0 is up, 1 is down, 2 is right and 3 is left; the failure message gives this number
        // along with the round.
        const unsigned command = random() % 4;
        if (command == 0)
            project->moveTasksUp();
        else if (command == 1)
            project->moveTasksDown();
        else if (command == 2)
            project->moveTasksRight(selected);
        else
            project->moveTasksLeft(selected);
        ASSERT_EQ(outlineProblem(), QString()) << "round " << round << " command " << command;
    }
}
