/*
 * Tests how a group gets its dates, completion, costs, people and outline numbers from the items
 * under it, and how edits on either side reach the other. The tests build a small outline in the
 * project, edit an item and read the group or a child straight away. Several read a value before
 * the edit on purpose: groups keep looked-up children and line names, and a kept answer must not
 * outlive a change that affects it. Dates fall in the week of Monday 4 March 2024, with working
 * days from 8 to 17 that hold eight hours of work.
 */
#include "ModelFixture.h"

#include "CVTimeLineDay.h"

#include <functional>

namespace {

// Google Test makes a new fixture object for each test, but the cases of a table inside one test
// share its project. Such loops therefore add a new group or task per case instead of reusing one.
class GroupTest : public ModelTest {
protected:
    static double thu(int hour) { return at(2024, 3, 7, hour); }
};

// No date is set on the group itself. Its start comes from the child that starts first, a on
// Monday, and its end from the child that ends last, b.
TEST_F(GroupTest, DatesDurationAndEffortRollUpFromTheChildren)
{
    Group* group = addGroup();
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    Task* b = addTask(QStringLiteral("B"), group->uniqueID());
    a->startDate(mon(9));
    b->startDate(tue(17));
    b->duration(2 * 28800);
    EXPECT_EQ(group->startDate(), mon(9));
    EXPECT_EQ(group->endDate(), b->endDate());
    // The duration is the working time between the group's two dates, measured on the group's own
    // line, not the sum of the children's durations. The effort, in contrast, is a plain sum.
    EXPECT_EQ(group->duration(), static_cast<double>(project->timeLines()->workSeconds(group, mon(9), *b->endDate())));
    EXPECT_EQ(group->effort(), a->effort() + b->effort());
    // The project ends with its last item.
    EXPECT_EQ(project->endDate(), b->endDate());
}

TEST_F(GroupTest, CompletionRollsUpFromWorkAndMilestones)
{
    const struct {
        const char* label;
        std::vector<std::pair<double, double>> tasks; // effort, done (hours)
        std::vector<float> milestones;
        // Work is weighted by effort: 5 of 10 hours plus 10 of 10 is 15 of 20, so 75. With all 18
        // hours done but a milestone at 0, the result stops at 99, so 100 is kept for groups with
        // nothing open. Without tasks, the milestones are averaged: (50 + 100) / 2 = 75.
        float expected;
    } cases[] = {
        {"half and all of the work", {{10, 5}, {10, 10}}, {}, 75.0f},
        {"all done but a milestone open", {{10, 10}, {8, 8}}, {0.0f}, 99.0f},
        {"milestones only", {}, {50.0f, 100.0f}, 75.0f},
        {"nothing done", {{8, 0}}, {}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Group* group = addGroup();
        for (const auto& [effort, done] : c.tasks) {
            Task* task = addTask(QStringLiteral("T"), group->uniqueID());
            // Efforts are held in seconds, so the hours in the table are multiplied by 3600. The
            // effort is set before the part done.
            task->effort(effort * 3600);
            task->effortDone(done * 3600);
        }
        for (float completion : c.milestones) {
            MileStone* milestone = addMileStone(QStringLiteral("M"), group->uniqueID());
            milestone->setComplited(completion);
            group->addChild(milestone->uniqueID());
        }
        // The roll-up is requested once all children and their values are in place, and only then
        // is the completion read.
        group->reloadDates();
        EXPECT_FLOAT_EQ(group->complited(), c.expected);
    }
}

// The text must not promise more than the number: 99.7 gives "99%", not "100%", and work that has
// begun but is below one percent gives "<1%" so that it can be told from 0.
TEST_F(GroupTest, CompletionTextRoundsDownBelowAHundred)
{
    const struct {
        float done;
        const char* text;
    } cases[] = {{0, "0%"}, {0.5f, "<1%"}, {1, "1%"}, {99.7f, "99%"}, {100, "100%"}};
    for (const auto& c : cases) {
        Group* group = addGroup();
        Task* task = addTask(QStringLiteral("T"), group->uniqueID());
        task->complited(c.done);
        EXPECT_EQ(group->complitedStringValue(), QLatin1String(c.text)) << c.done;
    }
}

TEST_F(GroupTest, OutlineNumbersFollowTheRows)
{
    Group* top = addGroup(QStringLiteral("Top"));
    std::vector<TaskProtocolMTG*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(addTask(QStringLiteral("C"), top->uniqueID()));
    Group* inner = addGroup(QStringLiteral("Inner"), top->uniqueID());
    Task* leaf = addTask(QStringLiteral("Leaf"), inner->uniqueID());
    // Rows: the inner group is the third child.
    children[0]->setCurentPosition(1);
    children[1]->setCurentPosition(2);
    inner->setCurentPosition(3);
    leaf->setCurentPosition(4);
    children[2]->setCurentPosition(5);
    // An empty parent number and index 2 make the group "2". Its children are then counted in
    // order of their row positions, not of creation: rows 1, 2, 3 and 5 become 2.1 to 2.4. Row 4
    // belongs to the leaf, which counts inside the inner group and leaves no gap in the outer
    // numbering.
    top->formWBSStringFromString(QString(), 2);
    EXPECT_EQ(top->WBSString(), QStringLiteral("2"));
    EXPECT_EQ(inner->WBSString(), QStringLiteral("2.3"));
    EXPECT_EQ(leaf->WBSString(), QStringLiteral("2.3.1"));
    EXPECT_EQ(children[2]->WBSString(), QStringLiteral("2.4"));

    // The group's number stays, but the children are numbered again.
    children[2]->setCurentPosition(0);
    PostCounter posts({Notifications::RefrashSideInfoViews});
    top->formWBSStringFromString(QString(), 2);
    // Row 0 puts this child ahead of the others, which all move down by one. The inner group goes
    // from 2.3 to 2.4, and the leaf's number follows its parent's although its own row is
    // unchanged.
    EXPECT_EQ(children[2]->WBSString(), QStringLiteral("2.1"));
    EXPECT_EQ(leaf->WBSString(), QStringLiteral("2.4.1"));
}

// A number is stored, and announced, exactly when it differs from the one
// the item holds, however alike the two look.
TEST_F(GroupTest, AnOutlineNumberIsStoredOnlyWhenItDiffers)
{
    struct Case {
        // The held pair is applied first and sets the number the task starts with; the second pair
        // is the one under test.
        QString heldParent;
        quint64 heldIndex;
        QString parent;
        quint64 index;
        QString expected;
        bool announced;
    };
    // The held numbers are close to the new ones in ways a shortcut comparison could miss. "1.10"
    // begins with "1.1"; "12.3" and "1.23" have the same digits and length; "123" and "1.3" share
    // length, first and last character; "1.1.1" and "1.11" differ only by a dot. In the first two
    // cases the number is equal, so nothing is announced.
    const std::vector<Case> cases{
        {QStringLiteral("1"), 1, QStringLiteral("1"), 1, QStringLiteral("1.1"), false},
        {QString(), 7, QString(), 7, QStringLiteral("7"), false},
        {QStringLiteral("1"), 10, QStringLiteral("1"), 1, QStringLiteral("1.1"), true},
        {QString(), 11, QStringLiteral("1"), 1, QStringLiteral("1.1"), true},
        {QStringLiteral("12"), 3, QStringLiteral("1"), 23, QStringLiteral("1.23"), true},
        {QString(), 123, QStringLiteral("1"), 3, QStringLiteral("1.3"), true},
        {QStringLiteral("2"), 1, QStringLiteral("1"), 1, QStringLiteral("1.1"), true},
        {QStringLiteral("1.1"), 1, QStringLiteral("1"), 11, QStringLiteral("1.11"), true},
        {QStringLiteral("1"), 1, QString(), 1, QStringLiteral("1"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.heldParent + QLatin1Char('/') + QString::number(c.heldIndex) + QStringLiteral(" to ") + c.expected)
                         .toStdString());
        Task* task = addTask();
        task->formWBSStringFromString(c.heldParent, c.heldIndex);
        // Counting begins after the first numbering, so the announcement that call may make is not
        // mixed with the one under test.
        PostCounter posts({Notifications::RefrashSideInfoViews});
        task->formWBSStringFromString(c.parent, c.index);
        EXPECT_EQ(task->WBSString(), c.expected);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), c.announced ? 1 : 0);
    }
}

TEST_F(GroupTest, AGroupIsNeverPutInsideItself)
{
    Group* outer = addGroup(QStringLiteral("Outer"));
    Group* middle = addGroup(QStringLiteral("Middle"), outer->uniqueID());
    Group* inner = addGroup(QStringLiteral("Inner"), middle->uniqueID());
    Group* other = addGroup(QStringLiteral("Other"));
    // A group is refused as its own parent, and so is any group beneath it, whether direct
    // (middle) or deeper (inner), since each would close a loop in the outline. The refused calls
    // leave the parent at -1, which stands for the top level.
    outer->father(outer->uniqueID());
    outer->father(inner->uniqueID());
    outer->father(middle->uniqueID());
    EXPECT_EQ(outer->father(), -1);
    EXPECT_TRUE(outer->isAncestorFor(inner->uniqueID()));
    EXPECT_FALSE(inner->isAncestorFor(outer->uniqueID()));
    // The relation is strict: a group is not its own ancestor. An id that belongs to no item gives
    // false as well.
    EXPECT_FALSE(outer->isAncestorFor(outer->uniqueID()));
    EXPECT_FALSE(outer->isAncestorFor(99999));
    // This list runs from the nearest parent outward, so its order matters, while fathers() below
    // gives the same kind of answer as an unordered membership check.
    EXPECT_EQ(inner->lavelSortedFathers(), (std::vector<qint64>{middle->uniqueID(), outer->uniqueID()}));

    middle->father(other->uniqueID());
    EXPECT_EQ(middle->father(), other->uniqueID());
    EXPECT_FALSE(outer->allChildrens().count(middle->uniqueID()));
    EXPECT_TRUE(other->allChildrens().count(middle->uniqueID()));
    // Only middle was moved, yet the ancestors of inner change with it: outer is gone and other
    // has taken its place.
    EXPECT_EQ(inner->fathers(), (std::set<qint64>{middle->uniqueID(), other->uniqueID()}));
}

TEST_F(GroupTest, AGroupMadeFromAnotherKindDropsTheAssignmentsAndStandsAtOneDate)
{
    Group* parent = addGroup(QStringLiteral("Parent"));
    Task* task = addTask(QStringLiteral("Task"), parent->uniqueID());
    Task* next = addTask(QStringLiteral("Next"));
    link(task, next);
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    task->addResourceWithID(anna->uniqueID());
    task->addResourceWithID(cement->uniqueID());
    const qint64 id = task->uniqueID();

    auto group = Group::toGroupFrom(task, &document);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->allChildrens().empty());
    // With no children to take dates from, the new group has no length: its start and end are the
    // same moment.
    EXPECT_EQ(group->startDate(), group->endDate());
    EXPECT_FLOAT_EQ(group->complited(), 0.0f);
    EXPECT_TRUE(task->assignments().empty());
    // An assignment is recorded on both sides. The task's list is emptied, and the person and the
    // material must also forget the task's id, or they would still point to work they no longer
    // have.
    EXPECT_FALSE(anna->tasks().count(id));
    EXPECT_FALSE(cement->tasks().count(id));

    MileStone* milestone = addMileStone();
    milestone->setStartDate(wed(10));
    auto fromMilestone = Group::toGroupFrom(milestone, &document);
    ASSERT_NE(fromMilestone, nullptr);
    EXPECT_EQ(fromMilestone->startDate(), wed(10));
    EXPECT_EQ(fromMilestone->endDate(), wed(10));

    // Backward, the group made from a task stands at the task's end.
    project->setDirection(Direction::Backward);
    Task* late = addTask(QStringLiteral("Late"));
    auto backward = Group::toGroupFrom(late, &document);
    // When planning forward a group takes the start of the item it is made from, as with the
    // milestone above; backward it takes the end, so both of its dates equal the late task's end.
    EXPECT_EQ(backward->startDate(), late->endDate());
    EXPECT_EQ(backward->endDate(), late->endDate());
}

TEST_F(GroupTest, AssignmentsCostsAndTextsComeFromTheChildren)
{
    Group* group = addGroup();
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    Task* b = addTask(QStringLiteral("B"), group->uniqueID());
    Task* c = addTask(QStringLiteral("C"), group->uniqueID());
    Task* d = addTask(QStringLiteral("D"), group->uniqueID());
    Group* inner = addGroup(QStringLiteral("Inner"), group->uniqueID());
    Task* deep = addTask(QStringLiteral("Deep"), inner->uniqueID());
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Materials* cement = addMaterial(QStringLiteral("Cement"));
    a->addResourceWithID(anna->uniqueID());
    b->addResourceWithID(anna->uniqueID());
    a->addResourceWithID(cement->uniqueID());
    deep->addResourceWithID(anna->uniqueID());
    // The counts cover direct children only: Anna is on a, b and deep, but deep sits in the inner
    // group, so she counts 2 and not 3.
    EXPECT_EQ(group->resources(), (std::map<qint64, double>{{anna->uniqueID(), 2}, {cement->uniqueID(), 1}}));
    EXPECT_EQ(group->orderResources(), (std::vector<qint64>{anna->uniqueID(), cement->uniqueID()}));
    // Five children shown, two of them carry Anna; four are not groups.
    EXPECT_EQ(group->infoStringForResource(anna->uniqueID()), QStringLiteral("Anna [2 of 5]"));
    // This text counts tasks alone, so the inner group drops out and the total is 4 instead of 5.
    // The leading space is part of the expected text.
    EXPECT_EQ(group->assigmentStringValueForResourceID(anna->uniqueID()), QStringLiteral(" 2 of 4 tasks assigned"));
    // A resource that no child carries yields no text at all, not an empty one.
    EXPECT_EQ(group->infoStringForResource(12345), std::nullopt);

    // An assignment made on the group reaches every item beneath it.
    group->addResourceWithID(cement->uniqueID());
    for (Task* task : {a, b, c, d, deep})
        EXPECT_TRUE(task->assignments().count(cement->uniqueID()));

    a->taskCost(10);
    b->taskCost(20);
    EXPECT_EQ(group->taskCost(), 30);
    // The group's cost is the sum of its children, 10 + 20. Adding to it on the group has no
    // effect, so the sum stays 30.
    group->addTaskCost(100);
    EXPECT_EQ(group->taskCost(), 30);
    cement->setCostToUse(5);
    for (Task* task : {a, b, c, d, deep})
        task->recalculateResourcesCost();
    // Five tasks use cement at 5 each, which makes 25, deep included through the inner group. Task
    // a had cement before the group-wide assignment and is still charged once. The tasks are
    // recalculated first, and the group then reports their sum.
    EXPECT_EQ(group->recalculateResourcesCost(), 5.0 * 5);
    EXPECT_EQ(group->totalCost(), 30 + 25);
}

TEST_F(GroupTest, MovingTheGroupMovesItsChildren)
{
    Group* group = addGroup();
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    Task* b = addTask(QStringLiteral("B"), group->uniqueID());
    b->startDate(tue(8));
    // Setting the group's start places both children at that moment. Task b was on Tuesday and
    // lands on Wednesday morning beside a, so no spacing between the children is kept.
    group->startDate(wed(8));
    EXPECT_EQ(a->startDate(), wed(8));
    EXPECT_EQ(b->startDate(), wed(8));
    EXPECT_EQ(group->startDate(), wed(8));
    EXPECT_EQ(group->endDate(), wed(17));

    // Before the earliest start the group stays where it may start.
    group->startDate(at(2024, 3, 1, 8));
    EXPECT_EQ(group->startDate(), mon(8));
    EXPECT_EQ(a->startDate(), mon(8));
}

TEST_F(GroupTest, AGroupAnnouncesOnlyRealChangesOncePerEdit)
{
    Group* group = addGroup();
    std::vector<Task*> children;
    for (int i = 0; i < 20; ++i)
        children.push_back(addTask(QStringLiteral("C"), group->uniqueID()));
    int groupChanges = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::ChangeTask, this, [&](const Notification& n) {
            // The same notification name serves for other items too, so the object's id is
            // compared to count the group's announcements alone.
            if (n.object().toLongLong() == group->uniqueID())
                ++groupChanges;
        });
    children[3]->duration(3 * 28800);
    // One child grows to three days and moves the group's end. The group must speak up once for
    // the edit, not once for each of its 20 children.
    EXPECT_EQ(groupChanges, 1);
    EXPECT_EQ(group->endDate(), children[3]->endDate());
    groupChanges = 0;
    // Neither edit moves the group's dates or completion. The cost does enter the group's sum, yet
    // it does not count as a change to announce.
    children[5]->title(QStringLiteral("Renamed"));
    children[5]->taskCost(12);
    EXPECT_EQ(groupChanges, 0);
}

TEST_F(GroupTest, DeletingAGroupDeletesItsSubtreeAndLinks)
{
    Group* parent = addGroup(QStringLiteral("Parent"));
    Group* group = addGroup(QStringLiteral("Group"), parent->uniqueID());
    Group* inner = addGroup(QStringLiteral("Inner"), group->uniqueID());
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    Task* deep = addTask(QStringLiteral("Deep"), inner->uniqueID());
    Task* outside = addTask(QStringLiteral("Outside"));
    link(group, outside);
    link(outside, a, Relation::SS);
    // The ids are read before the removal, because the pointers to the deleted items must not be
    // followed afterwards.
    const std::vector<qint64> gone = {group->uniqueID(), inner->uniqueID(), a->uniqueID(), deep->uniqueID()};
    project->removeTask(group->uniqueID());
    for (qint64 id : gone)
        EXPECT_EQ(project->taskFromIDInt(id), nullptr) << id;
    // The surviving task had one link to the group and one to a child inside it. Both must go, or
    // it would keep relations whose other end no longer exists.
    EXPECT_TRUE(outside->relations().empty());
    EXPECT_TRUE(parent->allChildrens().empty());
}

// A child's earliest start is bounded by its groups' links up to the plan's
// start; within one change a group nothing links into answers with the plan's
// start without going up the outline each time. What the change does to the
// outline, the links and the plan's start must still be heard at once.
TEST_F(GroupTest, WithinOneChangeAChildsBoundFollowsTheOutlineTheLinksAndThePlansStart)
{
    Task* before = addTask(QStringLiteral("Before"));
    before->startDate(mon(8));
    before->duration(2 * 28800.0);
    ASSERT_EQ(before->endDate(), tue(17));
    Group* held = addGroup(QStringLiteral("Held"));
    addTask(QStringLiteral("Inside"), held->uniqueID());
    link(before, held);
    Group* outer = addGroup(QStringLiteral("Outer"));
    Group* inner = addGroup(QStringLiteral("Inner"), outer->uniqueID());
    Task* child = addTask(QStringLiteral("Child"), inner->uniqueID());
    ASSERT_EQ(child->minStartDate(), mon(8));
    {
        Project::ChangeScope scope(project);
        // This read comes first inside the scope so that an answer is already there to be kept;
        // the edits that follow must then replace it.
        EXPECT_EQ(child->minStartDate(), mon(8));
        // Traces in one block pile up until the block ends, so a failure lists the earlier steps
        // as well. The latest trace names the step that was being checked.
        SCOPED_TRACE("its group moved under a linked group");
        inner->father(held->uniqueID());
        // The held group follows a task that ends on Tuesday at 17, so the next working moment is
        // Wednesday at 8. The bound reaches the child through inner, which has no link of its own.
        EXPECT_EQ(child->minStartDate(), wed(8));
        SCOPED_TRACE("its group moved back");
        inner->father(outer->uniqueID());
        EXPECT_EQ(child->minStartDate(), mon(8));
        SCOPED_TRACE("the plan's start moved");
        project->setStartDate(tue(8));
        EXPECT_EQ(child->minStartDate(), tue(8));
        SCOPED_TRACE("a link into the outer group");
        link(before, outer);
        // The link enters two levels above the child and still raises its bound, from the plan's
        // start on Tuesday to Wednesday.
        EXPECT_EQ(child->minStartDate(), wed(8));
    }
    EXPECT_EQ(child->minStartDate(), wed(8));
    // The child's actual start is checked only after the scope has closed; inside it, the test
    // reads bounds alone.
    EXPECT_EQ(child->startDate(), wed(8));
}

// A group keeps its children as looked up between changes of the graph of
// items; whatever comes, goes or takes another kind among them is rolled up
// at once, and a child gone is never read again.
TEST_F(GroupTest, ARollUpFollowsChildrenThatComeGoOrTakeAnotherKind)
{
    Group* group = addGroup();
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    a->startDate(mon(8));
    ASSERT_EQ(group->endDate(), a->endDate());
    // A new task is one working day long, so the group ends on Monday at 17. The later checks
    // return to this value whenever a is the only child left.
    ASSERT_EQ(group->endDate(), mon(17));

    Task* b = addTask(QStringLiteral("B"), group->uniqueID());
    b->startDate(tue(8));
    EXPECT_EQ(group->endDate(), tue(17)) << "a child added";

    b->father(-1);
    EXPECT_EQ(group->endDate(), mon(17)) << "a child moved out";
    b->father(group->uniqueID());
    EXPECT_EQ(group->endDate(), tue(17)) << "a child moved back in";

    const qint64 later = b->uniqueID();
    project->transformTask(later, TaskType::MileStone);
    // The item keeps its id but is a different object after the change of kind. From here on b
    // must not be used, and the milestone is looked up by id each time.
    ASSERT_NE(project->taskFromID(later), b);
    const std::optional<double> milestone = project->taskFromID(later)->startDate();
    ASSERT_TRUE(milestone);
    // The milestone may stand before or after the end of a, so the expected end is the later of
    // the two.
    EXPECT_EQ(group->endDate(), std::max(*milestone, mon(17))) << "a child that took another kind";
    static_cast<MileStone*>(project->taskFromID(later))->startDate(wed(12));
    EXPECT_EQ(group->endDate(), wed(12)) << "the child of the new kind moved";

    project->removeTask(later);
    EXPECT_EQ(group->endDate(), mon(17)) << "a child deleted";
    a->startDate(tue(8));
    EXPECT_EQ(group->startDate(), tue(8)) << "the child left moved";
    EXPECT_EQ(group->endDate(), tue(17));
}

} // namespace

// A group is measured on the working time its children's people share. A
// link into the group places an unassigned child from that time; once the
// children are assigned a person who is off on Tuesday, the next change
// along the link places it on Wednesday, not on the Tuesday the group's
// time had before the assignment.
TEST_F(GroupTest, ALinkIntoAGroupMeasuresItOnItsChildrensSharedTimeAfterTheyAreAssigned)
{
    auto* anna = static_cast<Staff*>(
        project->addResourcesObject(Staff::initWithDefaultsAndTitle(QStringLiteral("Anna"), &document)));
    auto own = CVCalendar::initWithResource(*anna, &document);
    // The exception covers the single day from Tuesday to Tuesday and makes it a day off in Anna's
    // own calendar.
    own->addException(tue(0), tue(0)).setIsDayWorking(false);
    // The calendar's id must be taken before the next line moves the pointer into the store, which
    // leaves own empty. The lines are built last, when the calendar is already there.
    anna->setCalendarID(own->uniqueID());
    project->calendarStore().addCalendar(std::move(own));
    project->makeTimeLines();

    Task* before = addTask(QStringLiteral("Before"));
    Group* group = addGroup();
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    Task* b = addTask(QStringLiteral("B"), group->uniqueID());
    Task* free = addTask(QStringLiteral("Free"), group->uniqueID());
    link(before, group);
    before->duration(2 * 3600.0);
    // Going through 2 hours first makes this a real change that travels along the link. Eight
    // hours from Monday morning end on Monday at 17, so the unassigned child starts on Tuesday at
    // 8.
    before->duration(8 * 3600.0);
    ASSERT_EQ(free->startDate(), tue(8));

    a->addResourceWithID(anna->uniqueID());
    b->addResourceWithID(anna->uniqueID());
    before->duration(4 * 3600.0);
    // The predecessor is back at the same 8 hours as before, so the different result below can
    // only come from the new assignments. Passing through 4 hours is needed, since setting 8 over
    // 8 would change nothing.
    before->duration(8 * 3600.0);
    // Wednesday at 8. The child has nobody assigned, but it is placed from the group's time, and
    // Anna's Tuesday off now counts there.
    EXPECT_EQ(free->startDate(), at(2024, 3, 6, 8));
}

// The children's people a group's line is named from are kept while only
// links change in the plan; a child moving in or out, between link edits or
// right after one, names the line anew.
TEST_F(GroupTest, AGroupsLineFollowsItsChildrenThroughLinkEdits)
{
    Group* group = addGroup();
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    Task* b = addTask(QStringLiteral("B"), group->uniqueID());
    Task* outside = addTask(QStringLiteral("Outside"));
    Task* other = addTask(QStringLiteral("Other"));
    a->addResourceWithID(addPerson(QStringLiteral("Anna"))->uniqueID());
    outside->addResourceWithID(addPerson(QStringLiteral("Bob"))->uniqueID());
    // Filled in by the first edit and read by the fourth, so the order of the table matters: the
    // link must be made before it can be removed.
    Relation* made = nullptr;
    const struct {
        const char* edit;
        std::function<void()> apply;
        // Says whether the people on the group change. They go from Anna alone to Anna and Bob,
        // back to Anna, then to nobody and to Anna again; the link edits in between leave them as
        // they were.
        bool renamed;
    } edits[] = {
        {"a link into the group", [&] { made = link(other, a); }, false},
        {"a link out of it", [&] { link(b, other); }, false},
        {"Bob's task moves in", [&] { outside->father(group->uniqueID()); }, true},
        {"a link taken away", [&] { project->removeRelation(made->uniqueID()); }, false},
        {"Bob's task moves out", [&] { outside->father(-1); }, true},
        {"a link between the children", [&] { made = link(a, b); }, false},
        {"Anna's task moves out", [&] { a->father(-1); }, true},
        {"Anna's task moves back", [&] { a->father(group->uniqueID()); }, true},
    };
    for (const auto& step : edits) {
        SCOPED_TRACE(step.edit);
        // Asking for the name before the edit gives the group something to keep. Without this
        // read, an outdated name could not show up below.
        const std::optional<QString> before = group->effortLineID();
        step.apply();
        // The expected name is worked out directly from the group's current resources, independent
        // of the name the group may have kept.
        const QString fresh = CVTimeLineDay::idEffortTimeLineWithResources(group->resources(), project);
        EXPECT_EQ(before != fresh, step.renamed);
        EXPECT_EQ(group->effortLineID(), fresh);
    }
}

TEST_F(GroupTest, AGroupsLineFollowsEveryChangeOfItsChildrensAssignments)
{
    Group* group = addGroup();
    Task* a = addTask(QStringLiteral("A"), group->uniqueID());
    Task* b = addTask(QStringLiteral("B"), group->uniqueID());
    MileStone* m = addMileStone(QStringLiteral("M"), group->uniqueID());
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Staff* bob = addPerson(QStringLiteral("Bob"));
    const qint64 annaID = anna->uniqueID();
    const qint64 bobID = bob->uniqueID();
    // Each edit changes the counts the line is named from; the line asked
    // for before the edit is kept, and must not be handed out after it.
    const struct {
        const char* edit;
        std::function<void()> apply;
    } edits[] = {
        {"a gets Anna", [&] { a->addResourceWithID(annaID); }},
        {"b gets Bob", [&] { b->addResourceWithID(bobID); }},
        {"a gets Bob", [&] { a->addResourceWithID(bobID); }},
        {"m gets Anna", [&] { m->addResourceWithID(annaID); }},
        {"b loses Bob", [&] { b->removeResourceWithID(bobID); }},
        {"m loses Anna", [&] { m->removeResourceWithID(annaID); }},
        {"a loses Anna", [&] { a->removeResourceWithID(annaID); }},
    };
    // The counts of Anna and Bob run 1/0, 1/1, 1/2, 2/2, 2/1, 1/1 and 0/1. The four edits in the
    // middle leave the set of people as it is and change only how many children carry them, so
    // comparing names of people would not be enough. The milestone's assignments count like a
    // task's.
    for (const auto& step : edits) {
        SCOPED_TRACE(step.edit);
        const std::optional<QString> before = group->effortLineID();
        step.apply();
        const QString fresh = CVTimeLineDay::idEffortTimeLineWithResources(group->resources(), project);
        // Guards the table itself: an edit that left the name unchanged would make the next check
        // pass even with an outdated name.
        EXPECT_NE(before, fresh);
        EXPECT_EQ(group->effortLineID(), fresh);
    }
}
