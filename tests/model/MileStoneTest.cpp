/*
 * Checks how a milestone gets its date, links and costs when it is made from defaults, from an
 * archive record, from a task or group, or as a copy. The project's direction decides the date of
 * a new or converted one: forward takes a start, backward an end. The makers hand back a milestone
 * the project does not own yet, so the tests look at it on its own first; two then move it into
 * the project and check what links and people see of it.
 */
#include "ModelFixture.h"

namespace {

class MileStoneTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    // Backward dating counts from the project's end, so both are set together. Items placed
    // earlier keep their dates, which the conversion tests rely on.
    void makeBackward()
    {
        project->setDirection(Direction::Backward);
        project->setEndDate(fri(17));
    }
};

TEST_F(MileStoneTest, ANewMilestoneHasTheDefaults)
{
    Group* group = addGroup();
    group->setDates(tue(13), wed(17));
    auto milestone = MileStone::initWithDefaultsAndTitle(QStringLiteral("Review"), -1, group->uniqueID(), &document);
    EXPECT_EQ(milestone->startDate(), tue(13));
    // A milestone is a point in time: its end is its start, and duration and effort are zero.
    EXPECT_EQ(milestone->endDate(), milestone->startDate());
    EXPECT_EQ(milestone->duration(), 0);
    EXPECT_EQ(milestone->effort(), 0);

    // With no group named, the date falls back to the project's start.
    auto blank = MileStone::initWithDocument(&document);
    EXPECT_EQ(blank->startDate(), mon(8));
}

TEST_F(MileStoneTest, TheDateOfANewMilestone)
{
    Group* group = addGroup();
    const struct {
        const char* name;
        bool backward;
        bool inGroup;
        // Left empty in the top-level cases, where the milestone is made outside the group.
        std::optional<double> groupStart;
        std::optional<double> groupEnd;
        // Only the backward group cases move the date to working time: an end at 12:30, inside the
        // 12:00 to 13:00 break, goes back to 12:00, and Saturday 10:00 goes back to Friday 17:00.
        double expected;
    } cases[] = {
        {"forward at the top: the project start on working time", false, false, {}, {}, mon(8)},
        // A given parent's start is taken as it is, working time or not.
        {"forward in a group starting at lunch", false, true, tue(12, 30), wed(17), tue(12, 30)},
        {"backward at the top: the project end", true, false, {}, {}, fri(17)},
        {"backward in a group ending on Saturday: back onto Friday's end", true, true, tue(8),
         at(2024, 3, 9, 10), fri(17)},
        {"backward in a group ending at lunch", true, true, tue(8), wed(12, 30), wed(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project and one group, so direction, end and group dates are all set
        // again before a milestone is made.
        project->setDirection(c.backward ? Direction::Backward : Direction::Forward);
        project->setEndDate(fri(17));
        group->setDates(c.groupStart, c.groupEnd);
        auto milestone = MileStone::initWithDefaultsAndTitle(QStringLiteral("M"), -1,
                                                             c.inGroup ? group->uniqueID() : -1, &document);
        EXPECT_EQ(milestone->startDate(), c.expected);
        // Asking the finished milestone for its default must give the date it was made with.
        EXPECT_EQ(milestone->defaultStartDate(c.inGroup ? group->uniqueID() : -1), c.expected);
    }
}

TEST_F(MileStoneTest, AnArchivedMilestoneComesBackAsStored)
{
    // The parts every kind shares are read back in ItemRecordTest.
    TaskArchiveData stored;
    stored.type = 1;
    stored.uniqueID = 70;
    // Only the start is filled in; the end read back below has to follow from it.
    stored.startDate = wed(13);
    stored.comlited = 37.6;
    stored.taskCost = 120.5;
    // The record names no assignments, so a cost worked out anew could not give 26: the stored
    // figure has to be kept.
    stored.resourcesCost = 26;

    auto milestone = MileStone::initWithFactoryObject(stored, &document);
    EXPECT_EQ(milestone->startDate(), wed(13));
    EXPECT_EQ(milestone->endDate(), wed(13));
    EXPECT_EQ(milestone->taskCost(), 120.5);
    EXPECT_EQ(milestone->resourcesCost(), 26);
    EXPECT_TRUE(milestone->checkLoopRelations().empty());

    const TaskArchiveData again = milestone->archiveData();
    EXPECT_EQ(again.type, 1);
    // The completion passes through a float, and 37.6 has no exact float: it comes back as about
    // 37.5999985, so comparing with the double 37.6 would fail.
    EXPECT_EQ(again.comlited, static_cast<double>(37.6f));
    EXPECT_EQ(again.taskCost, 120.5);
    EXPECT_EQ(again.resourcesCost, 26);
}

TEST_F(MileStoneTest, AMilestoneMadeFromATaskKeepsItsStateAndItsLinksReachIt)
{
    const struct {
        const char* name;
        bool backward;
        double expected;
    } cases[] = {
        {"forward: the task's start", false, tue(8)},
        {"backward: the task's end", true, wed(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the cases stand in any order: the plan is laid out forward even after a case that
        // turned the project backward.
        project->setDirection(Direction::Forward);
        Group* group = addGroup();
        Task* task = addTask(QStringLiteral("Build"), group->uniqueID());
        Task* before = addTask(QStringLiteral("Before"));
        Task* after = addTask(QStringLiteral("After"));
        // Two working days of eight hours, 28800 seconds each.
        task->duration(2 * 28800);
        Relation* in = link(before, task);
        Relation* out = link(task, after);
        // The expected dates rest on this layout: the link from "Before" puts the task on Tuesday
        // 08:00, and two days of work end it on Wednesday 17:00.
        ASSERT_EQ(task->startDate(), tue(8));
        ASSERT_EQ(task->endDate(), wed(17));
        task->title(QStringLiteral("Gate"));
        task->setNotes(QStringLiteral("Notes"));
        task->setPriority(800);
        task->taskCost(75);
        task->complited(40);
        task->setIsStartDateConstant(true);
        task->formWBSStringFromString(QStringLiteral("1"), 1);
        // Turned only after the task is placed, so the end expected is the one the forward layout
        // gave.
        if (c.backward)
            makeBackward();

        auto milestone = MileStone::toMileStoneFrom(task, &document);
        ASSERT_NE(milestone, nullptr);
        EXPECT_EQ(milestone->startDate(), c.expected);
        // The milestone takes over the link IDs; the Relation objects stay with the project.
        EXPECT_EQ(milestone->relations(), (std::set<qint64>{in->uniqueID(), out->uniqueID()}));
        EXPECT_EQ(milestone->taskCost(), 75);
        EXPECT_FLOAT_EQ(milestone->complited(), 40);
        EXPECT_TRUE(milestone->isStartDateConstant());
        EXPECT_EQ(milestone->WBSString(), QStringLiteral("1.1"));
        EXPECT_EQ(milestone->duration(), 0);

        // Stored in the task's place, the links reach the milestone.
        const qint64 id = task->uniqueID();
        // The milestone carries the task's ID, so the project now finds it under that ID. The ID
        // is read beforehand, and neither the task nor the moved pointer is used afterwards.
        project->addTasksObject(std::move(milestone));
        EXPECT_EQ(project->taskFromIDInt(id)->kind(), TaskType::MileStone);
        EXPECT_EQ(project->taskFromIDInt(in->to())->relations().count(in->uniqueID()), 1u);
        // The dependent ends read the milestone's date through the links.
        if (c.backward)
            EXPECT_EQ(in->calculateFromTaskEndDate(), c.expected);
        else
            EXPECT_EQ(out->calculateToTaskStartDate(), c.expected);
    }
}

TEST_F(MileStoneTest, AMilestoneMadeFromAGroupStandsAtItsStartOrEnd)
{
    Group* empty = addGroup(QStringLiteral("Empty"));
    // The group has no children, so the dates come from here and not from any items inside it.
    empty->setDates(wed(8), thu(17));

    // No source gives no milestone, rather than one with defaults.
    EXPECT_EQ(MileStone::toMileStoneFrom(nullptr, &document), nullptr);

    auto fromGroup = MileStone::toMileStoneFrom(empty, &document);
    ASSERT_NE(fromGroup, nullptr);
    EXPECT_EQ(fromGroup->startDate(), wed(8));
    EXPECT_TRUE(fromGroup->assignments().empty());
    EXPECT_TRUE(fromGroup->orderResources().empty());
    EXPECT_EQ(fromGroup->resourcesCost(), 0);

    makeBackward();
    // Same group, same dates: only the direction differs, and the milestone moves from the start
    // to the end.
    auto fromGroupBackward = MileStone::toMileStoneFrom(empty, &document);
    ASSERT_NE(fromGroupBackward, nullptr);
    EXPECT_EQ(fromGroupBackward->startDate(), thu(17));
}

TEST_F(MileStoneTest, ConvertingATaskKeepsItsAssignmentsAndCostsThemAsAMilestone)
{
    Staff* anna = addPerson();
    anna->setCostToUse(50);
    anna->setCostPerHour(10);
    Materials* cement = addMaterial();
    cement->setCostToUse(2);
    Task* task = addTask();
    task->addResourceWithID(anna->uniqueID());
    task->setAssigment(40, anna->uniqueID());
    task->addResourceWithID(cement->uniqueID());
    task->setAssigment(3, cement->uniqueID());
    // The hourly cost lifts the task above 26, so the 26 found below shows the milestone was
    // costed anew and did not copy the task's figure.
    ASSERT_GT(task->resourcesCost(), 26);

    auto milestone = MileStone::toMileStoneFrom(task, &document);
    ASSERT_NE(milestone, nullptr);
    EXPECT_EQ(milestone->assignments(), (std::map<qint64, double>{{anna->uniqueID(), 40}, {cement->uniqueID(), 3}}));
    // The order in which the resources were added is kept apart from the map, which sorts by ID.
    EXPECT_EQ(milestone->orderResources(), (std::vector<qint64>{anna->uniqueID(), cement->uniqueID()}));
    EXPECT_EQ(milestone->effortLineID(), task->effortLineID());
    // No work: only the cost per use, 40% of 50, and 3 units at 2.
    EXPECT_EQ(milestone->resourcesCost(), 26);

    const qint64 id = task->uniqueID();
    MileStone* stored = static_cast<MileStone*>(project->addTasksObject(std::move(milestone)));
    EXPECT_TRUE(anna->tasks().count(id));
    // Costing again once stored must agree with the figure worked out at conversion.
    EXPECT_EQ(stored->recalculateResourcesCost(), 26);
}

TEST_F(MileStoneTest, ADuplicateCostsItsAssignmentsBeforeItIsStored)
{
    // The rest of the duplicate is checked for every kind in ItemRecordTest.
    MileStone* source = addMileStone(QStringLiteral("Source"));
    Staff* anna = addPerson();
    anna->setCostToUse(50);
    // Ben gets neither a cost per use nor an amount, so he adds nothing to the expected 26.
    Staff* ben = addPerson(QStringLiteral("Ben"));
    Materials* cement = addMaterial();
    cement->setCostToUse(2);
    for (Staff* person : {anna, ben})
        source->addResourceWithID(person->uniqueID());
    source->addResourceWithID(cement->uniqueID());
    source->setAssigment(40, anna->uniqueID());
    source->setAssigment(3, cement->uniqueID());

    // The copy is not in the project yet, so its cost must be right without being stored first.
    auto duplicate = source->copy();
    // No work: only the cost per use, 40% of 50, and 3 units at 2.
    EXPECT_EQ(duplicate->resourcesCost(), 26);
}

} // namespace
