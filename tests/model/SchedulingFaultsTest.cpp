#include "ModelFixture.h"

#include <functional>
#include <set>

// Sequences of user-level edits that once left wrong dates behind: an item
// ending before it starts, a group not enclosing its children, an item past
// the project's end, or a link whose rule no longer holds.

namespace {

constexpr double Hour = 3600;

class SchedulingFaultsTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    void makeBackward(double end)
    {
        project->setDirection(Direction::Backward);
        project->setEndDate(end);
    }

    // The dependent end of every link sits where its rule puts it, or
    // further away from the other end.
    void expectLinksHold()
    {
        const bool forward = project->direction() == Direction::Forward;
        std::set<qint64> ids;
        for (TaskProtocolMTG* item : project->items())
            ids.insert(item->relations().begin(), item->relations().end());
        for (qint64 id : ids) {
            Relation* relation = project->relation(id);
            ASSERT_NE(relation, nullptr);
            SCOPED_TRACE(testing::Message() << "link " << id << " of type " << storedConnectType(relation->typeOfRelation()));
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
        const bool forward = project->direction() == Direction::Forward;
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

// An effort under a minute is kept as it is given, with or without people
// and for either task type; only a negative one takes the least duration.
// The task lasts just its work: placed over a weekend (forward from a
// Saturday, backward from a Sunday) it starts and ends on the same side of
// it, and moved onto the close of a working day it still never ends before
// it starts.
TEST_F(SchedulingFaultsTest, AnEffortUnderAMinuteIsKeptAndTheTaskNeverEndsBeforeItStarts)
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
    const struct {
        double given;
        double kept;
    } efforts[] = {{0, 0}, {30, 30}, {59, 59}, {-5, Task::MinDuration}};
    for (const auto& c : cases) {
        for (const auto& e : efforts) {
            SCOPED_TRACE(testing::Message() << c.name << ", effort " << e.given);
            SetUp();
            if (c.backward)
                makeBackward(fri(17));
            Task* task = addTask();
            project->refreshAllTasks();
            if (c.person)
                task->addResourceWithID(addPerson()->uniqueID());
            task->fixedTaskType(c.type);

            task->effort(e.given);
            EXPECT_EQ(task->effort(), e.kept);
            // One person at full units works a second of effort a second.
            EXPECT_EQ(task->duration(), e.kept);
            ASSERT_TRUE(task->startDate() && task->endDate());
            EXPECT_EQ(*task->endDate() - *task->startDate(), e.kept);

            if (c.backward)
                task->endDate(at(2024, 3, 3, 10));
            else
                task->startDate(at(2024, 3, 9, 10));
            EXPECT_EQ(task->effort(), e.kept);
            EXPECT_EQ(task->endDate(), c.backward ? at(2024, 3, 1, 17) : at(2024, 3, 11, 8) + e.kept);
            EXPECT_EQ(*task->endDate() - *task->startDate(), e.kept);
            expectItemsInPlace();

            if (c.backward)
                task->endDate(thu(8));
            else
                task->startDate(tue(17));
            EXPECT_EQ(task->effort(), e.kept);
            EXPECT_LE(*task->startDate(), *task->endDate());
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

// A backward plan whose end lies outside working time ends its grouped
// tasks at the last working moment before it, inside their groups, however
// the end got there: moved from a working moment, or moved twice.
TEST_F(SchedulingFaultsTest, GroupedTasksEndAtTheLastWorkingMomentBeforeTheDeadline)
{
    const struct {
        const char* name;
        double firstEnd;
        double projectEnd;
        double expected;
    } cases[] = {
        {"an end in the lunch break", fri(17), wed(12, 30), wed(12)},
        {"an end before the working day", fri(17), wed(7), tue(17)},
        {"in the lunch break, then before the working day", wed(12, 30), fri(7), thu(17)},
        {"before the working day, then later in the lunch break", wed(7), fri(12, 30), fri(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        makeBackward(c.firstEnd);
        Group* outer = addGroup(QStringLiteral("Outer"));
        Group* inner = addGroup(QStringLiteral("Inner"), outer->uniqueID());
        Task* deep = addTask(QStringLiteral("Deep"), inner->uniqueID());
        Task* shallow = addTask(QStringLiteral("Shallow"), outer->uniqueID());
        Task* before = addTask(QStringLiteral("Before"), outer->uniqueID());
        link(before, shallow);
        project->refreshAllTasks();

        project->endDate(c.projectEnd);
        EXPECT_EQ(deep->endDate(), c.expected);
        EXPECT_EQ(shallow->endDate(), c.expected);
        EXPECT_EQ(inner->endDate(), c.expected);
        EXPECT_EQ(outer->endDate(), c.expected);
        EXPECT_LT(*before->endDate(), *shallow->startDate());
        expectLinksHold();
        expectItemsInPlace();
    }
}

// A link that places a group by its finish (forward) or by its start
// (backward) once measured the group by its rolled-up span, which moves with
// the children the link itself moves: every full re-date moved the group
// again. Now the group is measured by the length its children take as it and
// the links among them place them: it reaches the demanded end, and a second
// re-date changes nothing.
TEST_F(SchedulingFaultsTest, ALinkThatPlacesAGroupByItsOtherEndSettles)
{
    struct Plan {
        Group* group = nullptr;
        Relation* link = nullptr;
    };
    // A group of A (8 h) and B (16 h); B is held by a task of its own, before
    // it forward (16 h) and after it backward (8 h), or follows A.
    const auto makeGroup = [this](bool backward, bool chain) {
        Group* g = addGroup(QStringLiteral("G"));
        Task* a = addTask(QStringLiteral("A"), g->uniqueID());
        Task* b = addTask(QStringLiteral("B"), g->uniqueID());
        a->duration(8 * Hour);
        b->duration(16 * Hour);
        if (chain) {
            link(a, b);
            return g;
        }
        Task* held = addTask(QStringLiteral("Held"));
        held->duration((backward ? 8 : 16) * Hour);
        project->refreshAllTasks();
        if (backward)
            link(b, held);
        else
            link(held, b);
        return g;
    };
    const struct {
        const char* name;
        bool backward;
        std::function<Plan()> build;
        double groupStart;
        double groupEnd;
    } cases[] = {
        {"forward, finish to finish into the group", false,
         [&] {
             Group* g = makeGroup(false, false);
             Task* p = addTask(QStringLiteral("P"));
             p->duration(40 * Hour);
             return Plan{g, link(p, g, Relation::FF)};
         },
         thu(8), fri(17)},
        {"forward, start to finish into the group", false,
         [&] {
             Group* g = makeGroup(false, false);
             Task* p = addTask(QStringLiteral("P"));
             return Plan{g, link(p, g, Relation::SF, 40 * Hour)};
         },
         thu(8), fri(17)},
        {"forward, finish to finish into a group holding a chain", false,
         [&] {
             Group* g = makeGroup(false, true);
             Task* p = addTask(QStringLiteral("P"));
             p->duration(40 * Hour);
             return Plan{g, link(p, g, Relation::FF)};
         },
         wed(8), fri(17)},
        {"backward, start to start out of the group", true,
         [&] {
             Group* g = makeGroup(true, false);
             Task* s = addTask(QStringLiteral("S"));
             s->duration(40 * Hour);
             project->refreshAllTasks();
             return Plan{g, link(g, s, Relation::SS)};
         },
         mon(8), tue(17)},
        {"backward, start to finish out of the group", true,
         [&] {
             Group* g = makeGroup(true, false);
             Task* s = addTask(QStringLiteral("S"));
             project->refreshAllTasks();
             return Plan{g, link(g, s, Relation::SF, 40 * Hour)};
         },
         mon(8), tue(17)},
        {"backward, start to start out of a group holding a chain", true,
         [&] {
             Group* g = makeGroup(true, true);
             Task* s = addTask(QStringLiteral("S"));
             s->duration(24 * Hour);
             project->refreshAllTasks();
             return Plan{g, link(g, s, Relation::SS)};
         },
         wed(8), fri(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.backward)
            makeBackward(fri(17));
        const Plan plan = c.build();
        project->refreshAllTasks();
        EXPECT_EQ(plan.group->startDate(), c.groupStart);
        EXPECT_EQ(plan.group->endDate(), c.groupEnd);
        // No working time lies between the group's end and the demanded one.
        CVTimeLines* lines = project->timeLines();
        if (c.backward)
            EXPECT_LE(lines->workSeconds(plan.group, plan.link->demandedFromTaskStartDate(), plan.group->startDate()), 0);
        else
            EXPECT_LE(lines->workSeconds(plan.group, plan.group->endDate(), plan.link->demandedToTaskEndDate()), 0);
        expectLinksHold();
        expectItemsInPlace();
        std::vector<std::pair<std::optional<double>, std::optional<double>>> dates;
        for (TaskProtocolMTG* item : project->items())
            dates.emplace_back(item->startDate(), item->endDate());
        project->refreshAllTasks();
        project->calendarsWasChanged({standard});
        std::vector<std::pair<std::optional<double>, std::optional<double>>> again;
        for (TaskProtocolMTG* item : project->items())
            again.emplace_back(item->startDate(), item->endDate());
        EXPECT_EQ(again, dates) << "a second re-date moves nothing";
    }
}

// Backward, a group that must start no later than its start-to-start
// successor follows the deadline wherever it moves, its child inside it and
// inside the plan.
TEST_F(SchedulingFaultsTest, AGroupThatStartsItsSuccessorFollowsTheDeadline)
{
    makeBackward(fri(17));
    Group* g = addGroup(QStringLiteral("G"));
    Task* a = addTask(QStringLiteral("A"), g->uniqueID());
    Task* c = addTask(QStringLiteral("C"));
    a->duration(14 * Hour);
    c->duration(16 * Hour);
    project->refreshAllTasks();
    Relation* startToStart = link(g, c, Relation::SS);
    const struct {
        const char* name;
        double deadline;
        double groupStart;
        double groupEnd;
    } steps[] = {
        {"a week later", at(2024, 3, 14, 17), at(2024, 3, 13, 8), at(2024, 3, 14, 15)},
        {"back by two days", at(2024, 3, 12, 17), at(2024, 3, 11, 8), at(2024, 3, 12, 15)},
        {"before the working day", wed(7), mon(8), tue(15)},
        {"the first deadline again", fri(17), thu(8), fri(15)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        project->endDate(step.deadline);
        EXPECT_EQ(g->startDate(), step.groupStart);
        EXPECT_EQ(g->endDate(), step.groupEnd);
        EXPECT_EQ(a->startDate(), step.groupStart);
        EXPECT_LE(*g->startDate(), *startToStart->demandedFromTaskStartDate());
        expectLinksHold();
        expectItemsInPlace();
        const std::pair<std::optional<double>, std::optional<double>> dates{a->startDate(), a->endDate()};
        project->refreshAllTasks();
        EXPECT_EQ(std::make_pair(a->startDate(), a->endDate()), dates) << "a second re-date moves nothing";
    }

    // A shorter child makes a shorter group, which the link lets end earlier.
    a->duration(8 * Hour);
    EXPECT_EQ(g->startDate(), thu(8));
    EXPECT_EQ(g->endDate(), thu(17));
    EXPECT_EQ(a->endDate(), thu(17));
    expectLinksHold();
    expectItemsInPlace();
}

// Re-dating every item in turn (as a calendar change does), a group first
// stands at its bound until it rolls up: an item re-dated from that passing
// date is set right when the roll-up passes the change on, even when the
// group ends up where it was.
TEST_F(SchedulingFaultsTest, AnItemRedatedFromAGroupsPassingDateIsSetRight)
{
    makeBackward(fri(17));
    Group* first = addGroup(QStringLiteral("First"));
    Task* a = addTask(QStringLiteral("A"), first->uniqueID());
    Group* second = addGroup(QStringLiteral("Second"));
    Task* b = addTask(QStringLiteral("B"), second->uniqueID());
    Group* third = addGroup(QStringLiteral("Third"));
    Task* c = addTask(QStringLiteral("C"), third->uniqueID());
    Task* last = addTask(QStringLiteral("Last"));
    a->duration(2 * Hour);
    b->duration(4 * Hour);
    c->duration(14 * Hour);
    last->duration(10 * Hour);
    // Outline order: backward, the re-dating visits Third before Second.
    project->formWBSStrings();
    project->refreshAllTasks();
    // Third ends when Last starts, well before the deadline it passes by.
    link(c, last);
    link(second, third, Relation::FF, 2 * Hour);
    link(a, second, Relation::FF);
    ASSERT_EQ(third->endDate(), thu(15));
    ASSERT_EQ(second->endDate(), thu(12));
    ASSERT_EQ(a->endDate(), thu(12));

    project->calendarsWasChanged({standard});

    EXPECT_EQ(third->endDate(), thu(15));
    EXPECT_EQ(second->endDate(), thu(12));
    EXPECT_EQ(a->endDate(), thu(12));
    EXPECT_EQ(first->endDate(), thu(12));
    expectLinksHold();
    expectItemsInPlace();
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

// Every link a command makes inside one change (a paste, an import) is
// placed as if it were made alone: the visits that stop a pass on a loop of
// links count within one pass, not across the command.
TEST_F(SchedulingFaultsTest, ManyLinksMadeInOneChangeAllHold)
{
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        SetUp();
        if (!forward)
            makeBackward(at(2024, 12, 20, 17));
        std::vector<Task*> chain;
        for (int i = 0; i < 40; ++i)
            chain.push_back(addTask(QStringLiteral("T%1").arg(i)));
        {
            Project::ChangeScope command(project);
            // Each new link comes before the ones made already, so every
            // one moves all the items the earlier ones placed.
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                const std::size_t from = forward ? chain.size() - 2 - i : i;
                link(chain[from], chain[from + 1]);
            }
        }
        expectLinksHold();
        expectItemsInPlace();
    }
}

