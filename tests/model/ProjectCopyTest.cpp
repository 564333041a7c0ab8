/*
 * Tests how a project copies items: copyTasks puts the copies before or after a target,
 * copyAndInsertTasks puts them inside it, and both return the ids of the new items. A typical test
 * builds a plan from a string of titles in which leading dots give the depth, pastes, and compares
 * the outline read back in the same notation. Since source and copy share a title, the tests tell
 * them apart by id: the fixture's ids lead to the sources, the returned ids to the copies.
 * outlineProblem checks the structure behind the text, and linksOf turns links into strings that
 * can be compared.
 */
#include "OutlineFixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Copies keep their sources' titles, so a pasted subtree reads like its source.
class ProjectCopyTest : public OutlineTest {
protected:
    // Reads titles parted by blanks, so "g1 g2" gives two ids. The set drops the order in which
    // the titles are written, so the order of the copies cannot come from here.
    std::set<qint64> idSet(const QString& titles) const
    {
        std::set<qint64> set;
        for (const QString& title : titles.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.insert(id(title));
        return set;
    }
    // Sorted by position, so that the checks do not lean on the order in which items() hands the
    // items out.
    std::vector<TaskProtocolMTG*> byRow() const
    {
        std::vector<TaskProtocolMTG*> rows = project->items();
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
        return rows;
    }
    // Writes the plan in the notation of build(). The depth is the number of steps up until
    // father() is negative, which marks a top-level item: h1 in H in G takes two steps and gives
    // "..h1".
    QString outline() const
    {
        QStringList tokens;
        for (const TaskProtocolMTG* row : byRow()) {
            int depth = 0;
            // The limit of 100 ends the walk when parents form a loop, so a broken plan gives a
            // failed comparison and not a test that hangs.
            for (const TaskProtocolMTG* up = row; up->father() >= 0 && depth < 100; ++depth)
                up = project->taskFromID(up->father());
            tokens.append(QString(depth, QLatin1Char('.')) + row->title());
        }
        return tokens.join(QLatin1Char(' '));
    }
    // The first broken rule: rows dense, parents that are groups listing
    // their children, no parent loop, subtrees in one run below their group.
    QString outlineProblem() const
    {
        const std::vector<TaskProtocolMTG*> rows = byRow();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const TaskProtocolMTG* each = rows[row];
            // Sorting alone would hide gaps and doubles. Positions 0, 1, 1 fail at row 2, and 0, 2
            // fail at row 1.
            if (each->curentPosition() != static_cast<qint64>(row))
                return QStringLiteral("rows not dense at %1").arg(row);
            // Parent ids met on the way up from this one row. Meeting an id twice means a loop and
            // ends the walk, which has no depth limit of its own.
            std::set<qint64> passed;
            for (const TaskProtocolMTG* up = each; up->father() >= 0; up = project->taskFromID(up->father())) {
                // Null for a parent that is not a group and also for a null lookup, since casting
                // null gives null. The return below then comes before the loop would step to that
                // parent.
                const auto* group = dynamic_cast<const Group*>(project->taskFromID(up->father()));
                if (!passed.insert(up->father()).second)
                    return QStringLiteral("parent loop at %1").arg(each->title());
                if (!group || !group->allChildrens().count(up->uniqueID()))
                    return QStringLiteral("%1 is not listed by its parent").arg(up->title());
            }
            if (const auto* group = dynamic_cast<const Group*>(each)) {
                // This has to hold descendants of every depth, not just direct children. In "x G
                // .g1 .H ..h1 y" G has three, so the three rows below it must all be in the set.
                // As ids are distinct, that many hits leave no descendant elsewhere.
                const std::set<qint64> inner = group->attachedChildrens();
                for (std::size_t k = 1; k <= inner.size(); ++k) {
                    if (row + k >= rows.size() || !inner.count(rows[row + k]->uniqueID()))
                        return QStringLiteral("subtree of %1 is not one run of rows").arg(group->title());
                }
            }
        }
        return QString();
    }
    // The links of the item as "from>to:type:lag" by title.
    QStringList linksOf(qint64 itemID) const
    {
        QStringList texts;
        for (qint64 linkID : project->taskFromID(itemID)->relations()) {
            const Relation* link = project->relation(linkID);
            // Both titles go in with one arg call, so a percent sign in a title is not taken for a
            // place marker. The type appears as its stored number: SS is 3, FF is 1.
            texts.append(QStringLiteral("%1>%2:%3:%4")
                             .arg(project->taskFromID(link->from())->title(), project->taskFromID(link->to())->title())
                             .arg(storedConnectType(link->typeOfRelation()))
                             .arg(link->connectionTimeBuffer()));
        }
        // The set of relations runs in id order. Sorting by text frees the expected lists from the
        // order in which links were made.
        texts.sort();
        return texts;
    }
};

} // namespace

TEST_F(ProjectCopyTest, AGroupIsCopiedWithItsChildrenAndTheLinkBetweenThem)
{
    build(QStringLiteral("t G .g1 .g2 u"));
    // Type and lag both differ from the 0:0 of a plain link, so a copy that lost either would
    // show.
    const Relation* source = link(item(QStringLiteral("g1")), item(QStringLiteral("g2")), Relation::SS, 3600);
    const qint64 sourceLink = source->uniqueID();
    PostCounter posts({Notifications::ChangeRelationsCount, Notifications::ReloadAllResourceView,
                       Notifications::ReloadAllRowsInGantView});
    RecordingViews views;
    document.setViews(&views);
    const std::vector<qint64> copies = project->copyTasks(idSet(QStringLiteral("G")), id(QStringLiteral("u")), true);
    // The recorder is a local, so the document has to let go of it before it is destroyed. Doing
    // this ahead of the first ASSERT covers an early return too.
    document.setViews(nullptr);

    // Only G was named; its two children come along. The ASSERT protects the indexes used below.
    ASSERT_EQ(copies.size(), 3u);
    for (qint64 copy : copies) {
        for (const auto& [title, original] : ids)
            EXPECT_NE(copy, original);
    }
    EXPECT_EQ(outline(), QStringLiteral("t G .g1 .g2 u G .g1 .g2"));
    EXPECT_EQ(outlineProblem(), QString());
    const auto* group = dynamic_cast<const Group*>(project->taskFromID(copies[0]));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->allChildrens(), (std::set<qint64>{copies[1], copies[2]}));
    EXPECT_EQ(project->taskFromID(copies[1])->title(), QStringLiteral("g1"));
    EXPECT_EQ(project->taskFromID(copies[2])->title(), QStringLiteral("g2"));
    EXPECT_LT(project->taskFromID(copies[1])->curentPosition(), project->taskFromID(copies[2])->curentPosition());
    EXPECT_EQ(linksOf(copies[1]), QStringList{QStringLiteral("g1>g2:3:3600")});
    // The text above cannot show whether the link ends at the copy or at the source, as both are
    // titled g2. The id can.
    EXPECT_EQ(project->relation(*project->taskFromID(copies[1])->relations().begin())->to(), copies[2]);
    // The sources are as they were.
    EXPECT_EQ(static_cast<Group*>(item(QStringLiteral("G")))->allChildrens(), idSet(QStringLiteral("g1 g2")));
    // Exactly the old link: the copied one must not be attached to the sources.
    EXPECT_EQ(item(QStringLiteral("g1"))->relations(), std::set<qint64>{sourceLink});
    EXPECT_EQ(item(QStringLiteral("g2"))->relations(), std::set<qint64>{sourceLink});

    EXPECT_EQ(posts.count(Notifications::ChangeRelationsCount), 1);
    EXPECT_GE(posts.count(Notifications::ReloadAllResourceView), 1);
    // The last two recorded posts are the reloads, with resources before the Gantt rows.
    EXPECT_EQ(posts.posted().mid(posts.posted().size() - 2),
              (QStringList{Notifications::ReloadAllResourceView, Notifications::ReloadAllRowsInGantView}));
    EXPECT_TRUE(views.calls.contains(QStringLiteral("tree")));
    EXPECT_TRUE(views.calls.contains(QStringLiteral("outline")));
}

TEST_F(ProjectCopyTest, LinksInsideTheCopyAreCopiedAndLinksLeavingItAreNot)
{
    build(QStringLiteral("a b mc x"));
    // This link has both ends in the copied set. The next one leaves the set and the third enters
    // it, so neither of those may be copied.
    link(item(QStringLiteral("a")), item(QStringLiteral("b")), Relation::FF, -1800);
    link(item(QStringLiteral("mc")), item(QStringLiteral("x")));
    link(item(QStringLiteral("x")), item(QStringLiteral("b")), Relation::SS);
    const std::vector<qint64> copies =
        project->copyTasks(idSet(QStringLiteral("a b mc")), id(QStringLiteral("x")), true);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(outline(), QStringLiteral("a b mc x a b mc"));
    EXPECT_NE(dynamic_cast<MileStone*>(project->taskFromID(copies[2])), nullptr);
    // A link is listed by both of its ends, so the two copies show the same text.
    EXPECT_EQ(linksOf(copies[0]), QStringList{QStringLiteral("a>b:1:-1800")});
    EXPECT_EQ(linksOf(copies[1]), QStringList{QStringLiteral("a>b:1:-1800")});
    EXPECT_TRUE(linksOf(copies[2]).isEmpty());
    // A link from x to a copied item would show here as a repeated text.
    EXPECT_EQ(linksOf(id(QStringLiteral("x"))), (QStringList{QStringLiteral("mc>x:0:0"), QStringLiteral("x>b:3:0")}));
}

TEST_F(ProjectCopyTest, ACopyKeepsTheAssignmentsAndTheResourcesCountIt)
{
    build(QStringLiteral("a b"));
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Materials* sand = addMaterial(QStringLiteral("Sand"));
    auto* source = static_cast<Task*>(item(QStringLiteral("a")));
    source->addResourceWithID(anna->uniqueID());
    source->setAssigment(50, anna->uniqueID());
    source->addResourceWithID(sand->uniqueID());
    source->setAssigment(3, sand->uniqueID());
    const std::vector<qint64> copies = project->copyTasks(idSet(QStringLiteral("a")), id(QStringLiteral("b")), true);
    ASSERT_EQ(copies.size(), 1u);
    const auto* copy = dynamic_cast<const Task*>(project->taskFromID(copies[0]));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->assignments(), source->assignments());
    // Two empty sets of assignments would also be equal, so the size is checked as well.
    EXPECT_EQ(copy->assignments().size(), 2u);
    // An assignment is held on both sides, by the task and by the resource, and the copy must be
    // entered in both.
    EXPECT_TRUE(anna->tasks().count(copies[0]));
    EXPECT_TRUE(sand->tasks().count(copies[0]));
    EXPECT_EQ(copy->resourcesCost(), source->resourcesCost());
}

// Every place a paste can go, also into and around the copied subtree
// itself: the copies stand there with their subtrees and no item ever comes
// to hold itself.
TEST_F(ProjectCopyTest, PastesGoWhereTheyAreAskedAndNeverMakeAParentLoop)
{
    enum Place { Before, After, Into };
    struct Case {
        const char* name;
        const char* copied;
        const char* target;
        Place place;
        std::size_t copies;
        const char* expected;
    };
    // The count includes copied subtrees: G brings g1, H and h1, so 4. G may be pasted directly
    // into itself, but not deeper: a target inside H would put G within its own member, so nothing
    // is copied. A refused group does not stop the rest: of "G y" only y is copied. Of "H h1" into
    // h1, H is refused because it holds h1, while h1 takes a copy of itself and becomes a group.
    const Case cases[] = {
        {"before a task", "y", "g1", Before, 1, "x G .y .g1 .H ..h1 y"},
        {"after a group: its last children", "x", "G", After, 1, "x G .g1 .H ..h1 .x y"},
        {"into a group: its first children", "x y", "H", Into, 2, "x G .g1 .H ..x ..y ..h1 y"},
        {"into a task, which becomes a group", "x", "g1", Into, 1, "x G .g1 ..x .H ..h1 y"},
        {"a group into itself", "G", "G", Into, 4, "x G .G ..g1 ..H ...h1 .g1 .H ..h1 y"},
        {"a group after itself", "G", "G", After, 4, "x G .g1 .H ..h1 .G ..g1 ..H ...h1 y"},
        {"a group before itself", "G", "G", Before, 4, "x G .g1 .H ..h1 G .g1 .H ..h1 y"},
        {"an inner group after its own group", "H", "G", After, 2, "x G .g1 .H ..h1 .H ..h1 y"},
        {"a group into its own member", "G", "H", Into, 0, "x G .g1 .H ..h1 y"},
        {"a group after its own member", "G", "h1", After, 0, "x G .g1 .H ..h1 y"},
        {"a group beside its member, with another item", "G y", "g1", Before, 1, "x G .y .g1 .H ..h1 y"},
        {"a group and its member into the member", "H h1", "h1", Into, 1, "x G .g1 .H ..h1 ...h1 y"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // GoogleTest has already run SetUp and will run TearDown after the body, so tearing down
        // first keeps the calls paired. The ids are cleared because they belong to the old plan.
        ids.clear();
        TearDown();
        SetUp();
        build(QStringLiteral("x G .g1 .H ..h1 y"));
        const std::set<qint64> copied = idSet(QString::fromLatin1(test.copied));
        const qint64 target = id(QString::fromLatin1(test.target));
        const std::vector<qint64> copies = test.place == Into ? project->copyAndInsertTasks(copied, target)
                                                              : project->copyTasks(copied, target, test.place == After);
        EXPECT_EQ(copies.size(), test.copies);
        EXPECT_EQ(outline(), QString::fromLatin1(test.expected));
        EXPECT_EQ(outlineProblem(), QString());
        // The plan starts with six items. A task that becomes a group still counts as one, and a
        // refused paste leaves six.
        EXPECT_EQ(project->taskCount(), 6 + static_cast<int>(test.copies));
    }
}

TEST_F(ProjectCopyTest, PastingIntoATaskKeepsItsIdAndPostsNoResourceReload)
{
    build(QStringLiteral("a t b"));
    // Kept as an id and not a pointer: a C++ object cannot change its class, so the group is
    // another object under the same id.
    const qint64 target = id(QStringLiteral("t"));
    PostCounter posts({Notifications::ReloadAllResourceView, Notifications::ReloadAllRowsInGantView});
    const std::vector<qint64> copies = project->copyAndInsertTasks(idSet(QStringLiteral("a b")), target);
    ASSERT_EQ(copies.size(), 2u);
    const auto* group = dynamic_cast<const Group*>(project->taskFromID(target));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->allChildrens(), (std::set<qint64>(copies.begin(), copies.end())));
    EXPECT_EQ(outline(), QStringLiteral("a t .a .b b"));
    // copyTasks differs here: in the first test it posts this reload at least once.
    EXPECT_EQ(posts.count(Notifications::ReloadAllResourceView), 0);
    EXPECT_GE(posts.count(Notifications::ReloadAllRowsInGantView), 1);
}

TEST_F(ProjectCopyTest, CopiesTakeTheirSourcesDateInTheScheduleDirection)
{
    for (const Direction direction : {Direction::Forward, Direction::Backward}) {
        SCOPED_TRACE(direction);
        ids.clear();
        TearDown();
        SetUp();
        if (direction == Direction::Backward) {
            project->setDirection(Direction::Backward);
            project->setEndDate(wed(17));
        }
        build(QStringLiteral("a b"));
        auto* source = static_cast<Task*>(item(QStringLiteral("a")));
        auto* copy = static_cast<Task*>(item(QStringLiteral("b")));
        // Moves b by the end that leads in each direction: its start in a forward plan, its finish
        // in a backward one.
        if (direction == Direction::Forward)
            copy->startDate(tue(8));
        else
            copy->endDate(tue(12));
        // If the dates did not differ beforehand, the equal dates below would prove nothing.
        ASSERT_NE(copy->startDate(), source->startDate());
        project->setDatesPositionsForTasks({copy}, {source});
        EXPECT_EQ(copy->startDate(), source->startDate());
        EXPECT_EQ(copy->endDate(), source->endDate());
    }
}

// With the critical path on, a paste of linked items works it out once, not
// once for every link it makes.
TEST_F(ProjectCopyTest, APasteWorksOutTheCriticalPathOnce)
{
    build(QStringLiteral("a b c d x"));
    link(item(QStringLiteral("a")), item(QStringLiteral("b")));
    link(item(QStringLiteral("b")), item(QStringLiteral("c")));
    link(item(QStringLiteral("c")), item(QStringLiteral("d")));
    document.projectSettings()->criticalPath().setEnabled(true);
    RecordingViews views;
    // Recording starts after the links are made and the critical path is on, so the setup adds no
    // calls.
    document.setViews(&views);
    // Both rounds share one plan, so the second pastes into x with the first round's copies still
    // there. The title lookups go on leading to the sources.
    for (const bool into : {false, true}) {
        SCOPED_TRACE(into ? "into" : "after");
        views.calls.clear();
        const std::vector<qint64> copies =
            into ? project->copyAndInsertTasks(idSet(QStringLiteral("a b c d")), id(QStringLiteral("x")))
                 : project->copyTasks(idSet(QStringLiteral("a b c d")), id(QStringLiteral("x")), true);
        ASSERT_EQ(copies.size(), 4u);
        // The copy of b stands mid-chain and has two links, a to b and b to c. This shows that
        // links were made, so the single run below is not for lack of work.
        EXPECT_EQ(linksOf(copies[1]).size(), 2);
        EXPECT_EQ(views.calls.count(QStringLiteral("rows")), 1);
        // The last copy has a reserve, so the one run took in the pasted items too.
        EXPECT_TRUE(project->taskFromID(copies[3])->startDateTimeReserve().has_value());
    }
    document.setViews(nullptr);
}
