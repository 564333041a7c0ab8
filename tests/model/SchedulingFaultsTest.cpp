#include "ModelFixture.h"

#include <set>

// Sequences of user-level edits that once left wrong dates behind: an item
// ending before it starts, a group not enclosing its children, an item past
// the project's end, or a link whose rule no longer holds.

namespace {

class SchedulingFaultsTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    void makeBackward(double end)
    {
        project->setDirection(1);
        project->setEndDate(end);
    }

    // The dependent end of every link sits where its rule puts it, or
    // further away from the other end.
    void expectLinksHold()
    {
        const bool forward = project->direction() == 0;
        std::set<qint64> ids;
        for (TaskProtocolMTG* item : project->items())
            ids.insert(item->relations().begin(), item->relations().end());
        for (qint64 id : ids) {
            Relation* relation = project->relation(id);
            ASSERT_NE(relation, nullptr);
            SCOPED_TRACE(testing::Message() << "link " << id << " of type " << relation->typeOfRelation());
            TaskProtocolMTG* from = project->taskFromIDInt(relation->from());
            TaskProtocolMTG* to = project->taskFromIDInt(relation->to());
            ASSERT_TRUE(from && to);
            if (forward) {
                const std::optional<double> earliest = relation->calculateToTaskStartDate();
                ASSERT_TRUE(earliest && to->startDate());
                EXPECT_GE(*to->startDate(), *earliest);
            } else {
                const std::optional<double> latestStart = relation->calculateFromTaskStartDate();
                const std::optional<double> latestEnd = relation->calculateFromTaskEndDate();
                ASSERT_TRUE(latestStart && latestEnd && from->startDate() && from->endDate());
                EXPECT_LE(*from->startDate(), *latestStart);
                EXPECT_LE(*from->endDate(), *latestEnd);
            }
        }
    }

    // Every item starts no later than it ends, lies inside its group and
    // inside the project's bound of the plan's direction.
    void expectItemsInPlace()
    {
        const bool forward = project->direction() == 0;
        for (TaskProtocolMTG* item : project->items()) {
            SCOPED_TRACE(item->title().toStdString());
            ASSERT_TRUE(item->startDate() && item->endDate());
            EXPECT_LE(*item->startDate(), *item->endDate());
            if (forward)
                EXPECT_GE(*item->startDate(), *project->startDate());
            else
                EXPECT_LE(*item->endDate(), *project->endDate());
            if (item->father() < 0)
                continue;
            TaskProtocolMTG* parent = project->taskFromIDInt(item->father());
            ASSERT_NE(parent, nullptr);
            EXPECT_GE(*item->startDate(), *parent->startDate()) << "starts before its group";
            EXPECT_LE(*item->endDate(), *parent->endDate()) << "ends after its group";
        }
    }
};

} // namespace

// A group's own date edit carries its linked items along just as moving its
// child does: once the children moved and the group rolled up.
TEST_F(SchedulingFaultsTest, AGroupsDateEditCarriesItsLinkedItems)
{
    const struct {
        const char* name;
        bool moveTheGroup;
    } cases[] = {
        {"the group's start is edited", true},
        {"the group's child is moved", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Group* group = addGroup(QStringLiteral("G"));
        Task* child = addTask(QStringLiteral("Child"), group->uniqueID());
        Task* fs = addTask(QStringLiteral("FS"));
        Task* ff = addTask(QStringLiteral("FF"));
        Task* ss = addTask(QStringLiteral("SS"));
        Task* sf = addTask(QStringLiteral("SF"));
        link(group, fs, Relation::FS);
        link(group, ff, Relation::FF);
        link(group, ss, Relation::SS, 3600);
        link(group, sf, Relation::SF);
        ASSERT_EQ(fs->startDate(), tue(8));

        if (c.moveTheGroup)
            group->startDate(wed(8));
        else
            child->startDate(wed(8));

        EXPECT_EQ(group->startDate(), wed(8));
        EXPECT_EQ(group->endDate(), wed(17));
        EXPECT_EQ(fs->startDate(), thu(8));
        EXPECT_EQ(ff->endDate(), wed(17));
        EXPECT_EQ(ss->startDate(), wed(9));
        // Finishing no earlier than the group's start: a day that ends as
        // the group's day begins.
        EXPECT_EQ(sf->endDate(), tue(17));
        expectLinksHold();
        expectItemsInPlace();
    }
}

TEST_F(SchedulingFaultsTest, AGroupsDateEditCarriesItsPredecessorsInABackwardPlan)
{
    const struct {
        const char* name;
        bool moveTheGroup;
    } cases[] = {
        {"the group's end is edited", true},
        {"the group's child is moved", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        makeBackward(fri(17));
        Group* group = addGroup(QStringLiteral("G"));
        Task* child = addTask(QStringLiteral("Child"), group->uniqueID());
        Task* fs = addTask(QStringLiteral("FS"));
        Task* ff = addTask(QStringLiteral("FF"));
        Task* ss = addTask(QStringLiteral("SS"));
        project->refreshAllTasks();
        link(fs, group, Relation::FS);
        link(ff, group, Relation::FF);
        link(ss, group, Relation::SS);
        ASSERT_EQ(group->endDate(), fri(17));
        ASSERT_EQ(fs->endDate(), thu(17));

        if (c.moveTheGroup)
            group->endDate(wed(17));
        else
            child->endDate(wed(17));

        EXPECT_EQ(group->startDate(), wed(8));
        EXPECT_EQ(group->endDate(), wed(17));
        EXPECT_EQ(fs->endDate(), tue(17));
        EXPECT_EQ(ff->endDate(), wed(17));
        EXPECT_EQ(ss->startDate(), wed(8));
        expectLinksHold();
        expectItemsInPlace();
    }
}


// A group without children has no span of its own: when its bound moves, its
// start and end move together, and so does the group around it.
TEST_F(SchedulingFaultsTest, AnEmptyGroupMovesBothItsDatesWithTheProject)
{
    const struct {
        const char* name;
        bool backward;
        double bound;
        double expected;
    } cases[] = {
        {"a forward plan whose start moves later", false, wed(8), wed(8)},
        {"a forward plan whose start moves into the lunch break", false, wed(12, 30), wed(13)},
        {"a backward plan whose end moves earlier", true, tue(17), tue(17)},
        {"a backward plan whose end moves before the working day", true, wed(7), tue(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.backward)
            makeBackward(fri(17));
        Group* outer = addGroup(QStringLiteral("Outer"));
        Group* empty = addGroup(QStringLiteral("Empty"), outer->uniqueID());
        Task* predecessor = addTask(QStringLiteral("Predecessor"));
        project->refreshAllTasks();
        // Backward, a start-to-start link holds its predecessor no later than
        // the group holding the empty one.
        if (c.backward)
            link(predecessor, outer, Relation::SS);
        ASSERT_EQ(empty->startDate(), empty->endDate());

        if (c.backward)
            project->endDate(c.bound);
        else
            project->startDate(c.bound);

        EXPECT_EQ(empty->startDate(), c.expected);
        EXPECT_EQ(empty->endDate(), c.expected);
        EXPECT_EQ(outer->startDate(), c.expected);
        EXPECT_EQ(outer->endDate(), c.expected);
        EXPECT_EQ(empty->duration(), 0.0);
        expectLinksHold();
        expectItemsInPlace();
    }
}

// An effort edit takes the floor a duration edit takes, with or without
// people and for either task type, so a task never ends before it starts,
// also when it is moved afterwards.
TEST_F(SchedulingFaultsTest, AnEffortBelowTheLeastDurationIsRaisedToIt)
{
    const struct {
        const char* name;
        bool backward;
        bool person;
        quint64 type;
    } cases[] = {
        {"forward, no people", false, false, 0},
        {"forward, a person, fixed effort", false, true, 0},
        {"forward, a person, fixed duration", false, true, 1},
        {"backward, no people", true, false, 0},
        {"backward, a person, fixed effort", true, true, 0},
        {"backward, a person, fixed duration", true, true, 1},
    };
    for (const auto& c : cases) {
        for (double effort : {0.0, 30.0, -5.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", effort " << effort);
            SetUp();
            if (c.backward)
                makeBackward(fri(17));
            Task* task = addTask();
            project->refreshAllTasks();
            if (c.person)
                task->addResourceWithID(addPerson()->uniqueID());
            task->fixedTaskType(c.type);

            task->effort(effort);
            EXPECT_EQ(task->effort(), Task::MinDuration);
            EXPECT_EQ(task->duration(), Task::MinDuration);
            ASSERT_TRUE(task->startDate() && task->endDate());
            EXPECT_LT(*task->startDate(), *task->endDate());

            // Moved onto the close of a working day, the task keeps its span.
            if (c.backward)
                task->endDate(thu(8));
            else
                task->startDate(tue(17));
            EXPECT_EQ(task->effort(), Task::MinDuration);
            EXPECT_LT(*task->startDate(), *task->endDate());
            expectItemsInPlace();
        }
    }
}

// In a backward plan a milestone whose people change is placed again on
// working time backwards: at the latest working moment at or before its
// date, never after the project's end.
TEST_F(SchedulingFaultsTest, AMilestonesPeopleKeepItAtItsBoundInABackwardPlan)
{
    const struct {
        const char* name;
        double projectEnd;
        double expected;
    } cases[] = {
        {"an end at the close of a day", mon(17), mon(17)},
        {"an end in the lunch break", wed(12, 30), wed(12)},
        {"an end before the working day", wed(7), tue(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        makeBackward(c.projectEnd);
        MileStone* milestone = addMileStone();
        Task* before = addTask(QStringLiteral("Before"));
        project->refreshAllTasks();
        link(before, milestone);
        ASSERT_EQ(milestone->startDate(), c.expected);
        Staff* anna = addPerson();

        milestone->addResourceWithID(anna->uniqueID());
        EXPECT_EQ(milestone->startDate(), c.expected) << "assigned";
        EXPECT_EQ(before->endDate(), c.expected);
        milestone->setAssigment(50, anna->uniqueID());
        EXPECT_EQ(milestone->startDate(), c.expected) << "amount changed";
        milestone->removeResourceWithID(anna->uniqueID());
        EXPECT_EQ(milestone->startDate(), c.expected) << "unassigned";
        expectLinksHold();
        expectItemsInPlace();
    }
}

// A change at one end of a long chain whose items are reached along many
// paths (each item linked to the next two) reaches the far end: every item
// is re-dated from its settled neighbours, rather than passed on again for
// every path until it gives up.
TEST_F(SchedulingFaultsTest, AChangeReachesTheFarEndOfAChainReachedAlongManyPaths)
{
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        SetUp();
        if (!forward)
            makeBackward(at(2024, 12, 20, 17));
        std::vector<Task*> chain;
        for (int i = 0; i < 100; ++i)
            chain.push_back(addTask(QStringLiteral("T%1").arg(i)));
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            link(chain[i], chain[i + 1]);
            if (i + 2 < chain.size())
                link(chain[i], chain[i + 2]);
        }
        expectLinksHold();

        // A change far larger than the chain's steps, at the end it starts
        // from: the head forward, the tail backward. Each item is reached
        // first along the short paths, which now hold it more than the long
        // ones did before.
        Task* changed = forward ? chain.front() : chain.back();
        changed->duration(changed->duration() * 100);

        expectLinksHold();
        expectItemsInPlace();
    }
}
