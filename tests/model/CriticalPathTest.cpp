/*
 * Checks the slack, the early and late dates and the critical marks worked out for small plans,
 * mostly eight-hour tasks starting on a Monday. A test builds tasks, groups and links in the
 * fixture's document, then either switches the critical path on or runs a pass by hand, and reads
 * the results back from the same items. Dates are often asserted before that step, so a scheduling
 * change shows up apart from an error in the path. Further tests look at the order in which items
 * are visited, at undo notifications and at when the views are told to redraw.
 */
#include "ModelFixture.h"

#include "CriticalPaths.h"
#include "NamedColors.h"

namespace {

class CriticalPathTest : public ModelTest {
protected:
    // Looked up at each call, because reset() and one of the tests replace the settings object; a
    // reference kept across that would belong to the old one.
    CriticalPaths& paths() { return document.projectSettings()->criticalPath(); }
    // A fresh plan with the critical path off, for the next case.
    void reset()
    {
        // GoogleTest runs SetUp once per test, so a test looping over several cases has to call it
        // again itself.
        SetUp();
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithDefault(&document));
    }

    Task* task(const QString& title, double hours = 8)
    {
        Task* made = addTask(title);
        // Eight hours is taken to be what addTask already gives, so only other lengths are set,
        // converted from hours to seconds.
        if (hours != 8)
            made->duration(hours * 3600);
        return made;
    }

    static std::vector<QString> titles(const std::vector<TaskProtocolMTG*>& items)
    {
        std::vector<QString> list;
        for (const TaskProtocolMTG* item : items)
            list.push_back(item->title());
        return list;
    }

    // An item that is not in the order gets order.size(), which compares as later than every item
    // present.
    static std::size_t place(const std::vector<TaskProtocolMTG*>& order, const TaskProtocolMTG* item)
    {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), item) - order.begin());
    }
};

} // namespace

TEST_F(CriticalPathTest, AParallelBranchWithSlackIsNotCriticalInEitherDirection)
{
    for (Direction direction : {Direction::Forward, Direction::Backward}) {
        SCOPED_TRACE(direction);
        reset();
        // Counting back from Tuesday 17:00, B fills Tuesday and A fills Monday, the same dates as
        // forward. Only the four-hour C moves, to Tuesday 13:00.
        if (direction == Direction::Backward) {
            project->setDirection(Direction::Backward);
            project->setEndDate(tue(17));
        }
        Task* a = task(QStringLiteral("A"));
        Task* b = task(QStringLiteral("B"));
        link(a, b);
        Task* c = task(QStringLiteral("C"), 4);
        // Forward everything starts on Monday; backward everything ends on
        // Tuesday evening and A comes before B.
        ASSERT_EQ(a->startDate(), mon(8));
        ASSERT_EQ(b->startDate(), tue(8));
        ASSERT_EQ(c->startDate(), direction == Direction::Forward ? mon(8) : tue(13));
        // Switched on once tasks and links stand, so the results below rest on the finished plan.
        paths().setEnabled(true);

        // Forward, C sits at its earliest and the late dates show its room; backward, it sits at
        // its latest and the early dates do.
        if (direction == Direction::Forward) {
            EXPECT_EQ(project->endDate(), tue(17));
            EXPECT_EQ(c->lateStartDate(), tue(13));
            EXPECT_EQ(c->lateFinishDate(), tue(17));
        } else {
            EXPECT_EQ(project->startDate(), mon(8));
            EXPECT_EQ(c->earlyStartDate(), mon(8));
            EXPECT_EQ(c->earlyFinishDate(), mon(12));
            EXPECT_EQ(b->earlyStartDate(), tue(8));
        }
        // Slack counts working time: from Monday 8:00 to Tuesday 13:00 is 8 hours of Monday plus 4
        // of Tuesday, 12 * 3600 = 43200, not the 29 hours on the clock.
        EXPECT_EQ(c->startDateTimeReserve(), 43200);
        EXPECT_FALSE(c->isCriticalPath());
        EXPECT_EQ(a->startDateTimeReserve(), 0);
        EXPECT_TRUE(a->isCriticalPath());
        EXPECT_EQ(b->startDateTimeReserve(), 0);
        EXPECT_TRUE(b->isCriticalPath());
    }
}

TEST_F(CriticalPathTest, ChildrenTakeTheLinksOfTheirGroup)
{
    // G holds a full day and a half day, and G is followed by X.
    Group* g = addGroup(QStringLiteral("G"));
    Task* full = addTask(QStringLiteral("Full"), g->uniqueID());
    Task* half = addTask(QStringLiteral("Half"), g->uniqueID());
    half->duration(4 * 3600);
    Task* x = task(QStringLiteral("X"));
    link(g, x);
    ASSERT_EQ(x->startDate(), tue(8));
    paths().setEnabled(true);

    // The half day may start as late as the group's links allow: it must
    // end by Monday evening, when X's late start is reached.
    EXPECT_EQ(half->lateStartDate(), mon(13));
    // Monday 8:00 to 13:00 is five hours on the clock but four of work, as the hour from 12:00
    // does not count.
    EXPECT_EQ(half->startDateTimeReserve(), 4 * 3600);
    EXPECT_FALSE(half->isCriticalPath());
    EXPECT_TRUE(full->isCriticalPath());
    // Half's slack does not free the group: Full has none, and it is Full that holds X back.
    EXPECT_TRUE(g->isCriticalPath());
    EXPECT_TRUE(x->isCriticalPath());
    // A group without successors of its own would end with its last child.
    EXPECT_EQ(g->lateStartDate(), mon(8));
}

TEST_F(CriticalPathTest, LagsAndLeadsMoveTheLateFinish)
{
    // A runs Monday 8:00 to 17:00. An hour of lag puts B at Tuesday 9:00, the first working hour
    // after that; an hour of lead puts it at Monday 16:00. Finish-to-finish lets two equal tasks
    // run side by side.
    const struct {
        const char* name;
        ConnectType type;
        double lag;
        double bStart;
        bool aCritical;
    } cases[] = {
        {"finish-to-start with an hour of lag", Relation::FS, 3600, tue(9), true},
        {"finish-to-start with an hour of lead", Relation::FS, -3600, mon(16), true},
        {"finish-to-finish", Relation::FF, 0, mon(8), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        Task* a = task(QStringLiteral("A"));
        Task* b = task(QStringLiteral("B"));
        link(a, b, c.type, c.lag);
        ASSERT_EQ(b->startDate(), c.bStart);
        paths().setEnabled(true);
        EXPECT_EQ(a->isCriticalPath(), c.aCritical);
        EXPECT_TRUE(b->isCriticalPath());
        // A late finish is never before the item's own end.
        ASSERT_TRUE(a->lateFinishDate());
        // Safe to dereference only after the assertion above, since the late finish may be empty.
        EXPECT_GE(*a->lateFinishDate(), *a->endDate());
    }
}

TEST_F(CriticalPathTest, VisitingOrdersPutGroupsAfterTheirChildrenAndLinksFirst)
{
    Task* p = task(QStringLiteral("P"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* c1 = addTask(QStringLiteral("C1"), g->uniqueID());
    Task* c2 = addTask(QStringLiteral("C2"), g->uniqueID());
    Task* x = task(QStringLiteral("X"));
    link(p, g);
    link(g, x);
    // Passing true rebuilds the visiting orders from the links just made, so it has to come before
    // they are read.
    paths().criticalPathDirectionForward(true);
    const std::vector<TaskProtocolMTG*> successors = paths().tasksSortByRelationsSuccessors();
    // Needed because place() ranks a missing item last, which could satisfy a comparison below.
    ASSERT_EQ(successors.size(), 5u);
    for (const TaskProtocolMTG* child : {static_cast<TaskProtocolMTG*>(c1), static_cast<TaskProtocolMTG*>(c2)}) {
        // X is linked to G alone, yet has to precede the children too, because their late dates
        // depend on it. C1 and C2 may come in either order.
        EXPECT_LT(place(successors, x), place(successors, child));
        EXPECT_LT(place(successors, child), place(successors, g));
    }
    EXPECT_LT(place(successors, g), place(successors, p));

    // The mirrored order starts from P, and again a group follows its children.
    const std::vector<TaskProtocolMTG*> predecessors = paths().tasksSortByRelationsPrerequisite();
    for (const TaskProtocolMTG* child : {static_cast<TaskProtocolMTG*>(c1), static_cast<TaskProtocolMTG*>(c2)}) {
        EXPECT_LT(place(predecessors, p), place(predecessors, child));
        EXPECT_LT(place(predecessors, child), place(predecessors, g));
    }
    EXPECT_LT(place(predecessors, g), place(predecessors, x));
}

TEST_F(CriticalPathTest, ALoopOfLinksComesLastAndAnOrderIsBuiltWhenMissing)
{
    Task* a = task(QStringLiteral("A"));
    Task* b = task(QStringLiteral("B"));
    Task* free = task(QStringLiteral("Free"));
    // A loop the checks would refuse, as a damaged file could hold it.
    link(a, b);
    // A and B now each wait for the other, so neither can be placed by its links; Free has none
    // and goes first.
    link(b, a);
    paths().criticalPathDirectionForward(true);
    EXPECT_EQ(titles(paths().tasksSortByRelationsSuccessors()),
              (std::vector<QString>{QStringLiteral("Free"), QStringLiteral("A"), QStringLiteral("B")}));

    // A fresh settings object (a document just opened) runs a pass without
    // rebuilding: it builds its order instead of visiting nothing.
    document.projectSettings()->setCriticalPath(CriticalPaths::initWithDefault(&document));
    // Emptied by hand so that values found afterwards can only come from the pass below, not from
    // the earlier one.
    free->setLateStartDate(std::nullopt);
    free->setStartDateTimeReserve(std::nullopt);
    paths().criticalPathDirectionForward(false);
    EXPECT_TRUE(free->lateStartDate());
    EXPECT_TRUE(free->startDateTimeReserve());
}

TEST_F(CriticalPathTest, SettingsAreUndoStepsAndTheColourIsTheThemes)
{
    PostCounter posts({Notifications::UndoManagerAddChanges});
    RecordingViews views;
    document.setViews(&views);
    paths().setSlackLimit(5);
    paths().color(Color{0.1f, 0.2f, 0.3f, 1.0f});
    paths().setEnabled(false);
    // One notification for each of the three setters, the colour included, although reading the
    // colour back gives the theme's.
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 3);
    EXPECT_EQ(paths().slackLimit(), 5);
    // Switching off redraws the rows so the marks go.
    EXPECT_EQ(views.calls, QStringList{QStringLiteral("rows")});
    const std::optional<Color> theme = NamedColors::shared().color(QStringLiteral("CriticalPathColor"));
    ASSERT_TRUE(theme);
    EXPECT_EQ(paths().color(), theme);
    EXPECT_EQ(paths().archiveData().color, theme);

    // Switching on computes at once.
    Task* lone = task(QStringLiteral("Lone"));
    // Forget what was recorded so far, so the list below holds only what switching on causes.
    views.calls.clear();
    paths().setEnabled(true);
    EXPECT_TRUE(lone->isCriticalPath());
    EXPECT_EQ(views.calls, QStringList{QStringLiteral("rows")});
    // The views are a local object that ends before the fixture's document, so the document must
    // let go of them first.
    document.setViews(nullptr);
}

TEST_F(CriticalPathTest, AChangeWorksThePathOutOnceWhenItEnds)
{
    Task* a = task(QStringLiteral("A"));
    Task* b = task(QStringLiteral("B"));
    Task* c = task(QStringLiteral("C"));
    // Switched on before the views are attached, so this redraw is not among the recorded calls.
    paths().setEnabled(true);
    RecordingViews views;
    document.setViews(&views);
    {
        // Holds the path back until the closing brace; two links made inside then give one redraw
        // instead of two.
        Project::ChangeScope command(project);
        ASSERT_NE(Relation::createDefaultFrom(a->uniqueID(), b->uniqueID(), &document), nullptr);
        ASSERT_NE(Relation::createDefaultFrom(b->uniqueID(), c->uniqueID(), &document), nullptr);
        EXPECT_TRUE(views.calls.isEmpty());
    }
    EXPECT_EQ(views.calls, QStringList{QStringLiteral("rows")});
    // Worked out on the settled dates: the chain ends on Wednesday.
    EXPECT_EQ(project->endDate(), wed(17));
    EXPECT_TRUE(a->isCriticalPath() && b->isCriticalPath() && c->isCriticalPath());
    document.setViews(nullptr);
}
