/*
 * Checks how tasks get new dates when the project's bounds, their links or a neighbour's length
 * change. The tests build tasks through the fixture, join them where needed, make an edit and
 * compare the dates, which shows whether the change has travelled on to successors and groups.
 * Going forward, the latest demand of the incoming links sets the start; going backward, the
 * earliest demand of the outgoing links does. Lengths are seconds of work in days of eight hours,
 * so a bound that falls in a break or on a weekend moves to a working moment first.
 */
#include "ModelFixture.h"

#include <functional>

namespace {

class TaskRedatingTest : public ModelTest {
protected:
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    // A backward project ending on Friday 2024-03-08 17:00.
    void makeBackward(double end = at(2024, 3, 8, 17))
    {
        // The tests call this before they add the tasks they check, so that those are placed back
        // from the end from the outset.
        project->setDirection(Direction::Backward);
        project->setEndDate(end);
    }
};

TEST_F(TaskRedatingTest, ATopLevelTaskMovesBackToTheProjectStartOnWorkingTime)
{
    const struct {
        const char* name;
        double projectStart;
        double expected;
    } cases[] = {
        {"start of a working day", mon(8), mon(8)},
        {"Saturday", at(2024, 3, 2, 10), mon(8)},
        {"lunch break", mon(12, 30), mon(13)},
        {"close of a working day", mon(17), tue(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project->setStartDate(c.projectStart);
        Task* task = addTask();
        // The task is first moved away to Wednesday, later than every expected start. Left where
        // it was placed, it could match without the pass doing anything.
        task->startDate(wed(8));
        ASSERT_EQ(task->startDate(), wed(8));

        // The bound is read first and then applied, and the start that the pass returns must be
        // the one the task holds afterwards.
        EXPECT_EQ(task->minStartDate(), c.expected);
        EXPECT_EQ(task->enumerateStartDate(), c.expected);
        EXPECT_EQ(task->startDate(), c.expected);
        EXPECT_EQ(task->duration(), 28800);
        // The span is checked against the calendar too. A project start at Monday 12:30 gives
        // 13:00, and eight hours from there run over the night to Tuesday 12:00, still 28800
        // seconds of work.
        EXPECT_EQ(project->timeLines()->workSeconds(task, task->startDate(), task->endDate()), 28800);
    }
}

TEST_F(TaskRedatingTest, TheLaterOfTwoIncomingLinksBoundsTheStart)
{
    // The shorter predecessor ends Monday 17:00, the longer Tuesday 17:00.
    for (bool longerFirst : {false, true}) {
        SCOPED_TRACE(longerFirst ? "longer predecessor linked first" : "shorter predecessor linked first");
        Task* shorter = addTask(QStringLiteral("Short"));
        Task* longer = addTask(QStringLiteral("Long"));
        longer->duration(57600);
        ASSERT_EQ(longer->endDate(), tue(17));
        Task* successor = addTask(QStringLiteral("Successor"));
        // Both orders are tried because a pass that kept only the last demand it met would be
        // right in one order and wrong in the other.
        if (longerFirst) {
            link(longer, successor);
            link(shorter, successor);
        } else {
            link(shorter, successor);
            link(longer, successor);
        }
        // The two-day predecessor is over on Tuesday at 17:00, so the next working moment is
        // Wednesday 08:00. The shorter one would be content with Tuesday.
        EXPECT_EQ(successor->minStartDate(), wed(8));
        EXPECT_EQ(successor->startDate(), wed(8));
        EXPECT_EQ(successor->endDate(), wed(17));
        // The parent's bound and both demanded starts are candidates.
        EXPECT_EQ(successor->recomendedStartDates().size(), 3u);
    }
}

TEST_F(TaskRedatingTest, BackwardTheEarlierOfTwoOutgoingLinksBoundsTheStart)
{
    makeBackward();
    Task* shortSuccessor = addTask(QStringLiteral("Short"));
    Task* longSuccessor = addTask(QStringLiteral("Long"));
    longSuccessor->duration(57600);
    ASSERT_EQ(shortSuccessor->startDate(), fri(8));
    ASSERT_EQ(longSuccessor->startDate(), at(2024, 3, 7, 8));
    ASSERT_EQ(longSuccessor->endDate(), fri(17));

    Task* predecessor = addTask(QStringLiteral("Predecessor"));
    link(predecessor, shortSuccessor);
    // With only the one-day successor linked, the predecessor has to be over before Friday 08:00,
    // so it fills Thursday.
    EXPECT_EQ(predecessor->startDate(), at(2024, 3, 7, 8));
    link(predecessor, longSuccessor);
    // The two-day successor already starts on Thursday at 08:00, so the latest possible end is now
    // Wednesday 17:00, and eight hours back from there give Wednesday 08:00.
    EXPECT_EQ(predecessor->minStartDate(), wed(8));
    EXPECT_EQ(predecessor->startDate(), wed(8));
    EXPECT_EQ(predecessor->endDate(), wed(17));
    // The successors stay where they are.
    EXPECT_EQ(shortSuccessor->startDate(), fri(8));
    EXPECT_EQ(longSuccessor->startDate(), at(2024, 3, 7, 8));
}

TEST_F(TaskRedatingTest, BackwardATopLevelTaskEndsAtTheProjectEnd)
{
    const struct {
        const char* name;
        double projectEnd;
        double duration;
        double start;
        double end;
    } cases[] = {
        {"one day", fri(17), 28800, fri(8), fri(17)},
        {"half a day", fri(17), 14400, fri(13), fri(17)},
        {"two days", fri(17), 57600, at(2024, 3, 7, 8), fri(17)},
        {"end at noon", fri(12), 28800, at(2024, 3, 7, 13), fri(12)},
        {"end on a Saturday", at(2024, 3, 9, 12), 28800, fri(8), fri(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project and the end is set anew in each, so each checks a task of
        // its own that has no links.
        makeBackward(c.projectEnd);
        Task* task = addTask();
        task->duration(c.duration);
        // Start it early in the week, away from the end.
        task->startDate(mon(8));
        ASSERT_EQ(task->startDate(), mon(8));

        // With an end at Friday noon, four hours fit into Friday morning and the other four come
        // from Thursday afternoon, hence the start at Thursday 13:00. An end on Saturday first
        // falls back to Friday 17:00, the last working moment before it.
        EXPECT_EQ(task->enumerateStartDate(), c.start);
        EXPECT_EQ(task->startDate(), c.start);
        EXPECT_EQ(task->endDate(), c.end);
        EXPECT_EQ(task->duration(), c.duration);
    }
}

TEST_F(TaskRedatingTest, APinnedTaskInsideTheProjectStaysWhereItIs)
{
    const struct {
        const char* name;
        bool pinStart;
        bool pinEnd;
    } cases[] = {{"start pinned", true, false}, {"end pinned", false, true}, {"both pinned", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* predecessor = addTask(QStringLiteral("Predecessor"));
        Task* pinned = addTask(QStringLiteral("Pinned"));
        pinned->startDate(tue(8));
        ASSERT_EQ(pinned->startDate(), tue(8));
        // The pins are set after the start edit, which has to move the task, and before the link
        // is made, so that neither the link nor the longer predecessor can push it.
        pinned->setIsStartDateConstant(c.pinStart);
        pinned->setIsEndDateConstant(c.pinEnd);
        // The link demands a start on Thursday, and the project allows Monday.
        link(predecessor, pinned);
        predecessor->duration(3 * 28800);
        ASSERT_EQ(predecessor->endDate(), wed(17));

        EXPECT_FALSE(pinned->canEnumerateStartDate());
        // Both bounds of a pinned task are its own dates and not those of the project or the link,
        // whichever of the two pins is set.
        EXPECT_EQ(pinned->minStartDate(), tue(8));
        EXPECT_EQ(pinned->maxEndDate(), tue(17));
        PostCounter posts({Notifications::ChangeTask});
        EXPECT_EQ(pinned->enumerateStartDate(), tue(8));
        EXPECT_EQ(pinned->startDate(), tue(8));
        EXPECT_EQ(pinned->endDate(), tue(17));
        // Dates that did not move give nothing to announce, so the pass has to stay silent as
        // well.
        EXPECT_EQ(posts.count(Notifications::ChangeTask), 0);
    }
}

TEST_F(TaskRedatingTest, APinnedTaskOutsideTheProjectIsRedated)
{
    {
        SCOPED_TRACE("forward, starting before the project");
        Task* task = addTask();
        task->setIsStartDateConstant(true);
        // The task was placed on Monday while that was still the project start. Moving the project
        // start to Tuesday leaves the pinned start outside the project.
        project->setStartDate(tue(8));
        // A pin holds only within the project's bounds. Once the task lies outside them it may be
        // dated again in spite of the pin.
        EXPECT_TRUE(task->canEnumerateStartDate());
        EXPECT_EQ(task->enumerateStartDate(), tue(8));
        EXPECT_EQ(task->endDate(), tue(17));
    }
    {
        SCOPED_TRACE("backward, ending after the project");
        makeBackward();
        Task* task = addTask();
        ASSERT_EQ(task->endDate(), fri(17));
        task->setIsEndDateConstant(true);
        // The pinned end at Friday 17:00 now lies a day after the project's end, so the task goes
        // back by one whole working day to Thursday.
        project->setEndDate(at(2024, 3, 7, 17));
        EXPECT_TRUE(task->canEnumerateStartDate());
        EXPECT_EQ(task->enumerateStartDate(), at(2024, 3, 7, 8));
        EXPECT_EQ(task->endDate(), at(2024, 3, 7, 17));
    }
}

TEST_F(TaskRedatingTest, ALoopOfTwoLinksEndsThePass)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    link(a, b);
    ASSERT_EQ(b->startDate(), tue(8));
    const std::optional<double> aBefore = a->startDate();
    const std::optional<double> bBefore = b->startDate();

    PostCounter posts({Notifications::ChangeTask});
    link(b, a); // the link back re-dates A, whose change comes round again
    // Two tasks that each wait for the other cannot both be satisfied, so no exact dates are
    // expected. What counts is that the pass comes to an end, that both tasks have moved later and
    // that each still spans eight working hours.
    EXPECT_GT(*a->startDate(), *aBefore);
    EXPECT_GT(*b->startDate(), *bBefore);
    EXPECT_GT(posts.count(Notifications::ChangeTask), 0);
    for (Task* t : {a, b}) {
        ASSERT_TRUE(t->startDate() && t->endDate());
        EXPECT_EQ(project->timeLines()->workSeconds(t, t->startDate(), t->endDate()), 28800);
    }

    // A later edit in the loop ends as well; whichever item moved last
    // keeps to its incoming link.
    a->duration(57600);
    EXPECT_EQ(a->duration(), 57600);
    EXPECT_TRUE(*b->startDate() > *a->endDate() || *a->startDate() > *b->endDate());
}

TEST_F(TaskRedatingTest, DatesCountAsChangedWhenAnyOfTheThreeDiffers)
{
    Task* task = addTask();
    const double start = *task->startDate();
    const double end = *task->endDate();
    const double duration = task->duration();
    const struct {
        const char* name;
        std::optional<double> end;
        double duration;
        std::optional<double> start;
        bool changed;
    } cases[] = {
        {"all stored", end, duration, start, false},
        {"duration by a millionth", end, duration + 1e-6, start, true},
        {"duration by an hour", end, duration - 3600, start, true},
        {"end", end + 1, duration, start, true},
        {"start", end, duration, start - 1, true},
        {"no start", end, duration, std::nullopt, true},
        {"no end", std::nullopt, duration, start, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are the end, the duration and the start, in that order. The comparison
        // allows no tolerance, so a millionth of a second counts as a change, and a missing date
        // differs from a stored one.
        EXPECT_EQ(task->areDatesChanged(c.end, c.duration, c.start), c.changed);
    }
}

TEST_F(TaskRedatingTest, AChainFollowsItsFirstTask)
{
    const struct {
        double duration;
        double bStart;
        double cStart;
    } cases[] = {
        {14400, mon(13), tue(13)},
        {3 * 28800, at(2024, 3, 7, 8), at(2024, 3, 8, 8)},
        {28800 + 3600, tue(9), wed(9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Task* a = addTask(QStringLiteral("A"));
        Task* b = addTask(QStringLiteral("B"));
        Task* cTask = addTask(QStringLiteral("C"));
        link(a, b);
        link(b, cTask);
        ASSERT_EQ(cTask->startDate(), wed(8));

        a->duration(c.duration);
        // Half a day ends A on Monday at noon, so B runs from 13:00 to Tuesday 12:00 and C begins
        // at Tuesday 13:00. Nine hours end A on Tuesday at 09:00, where B starts at once, and B's
        // own eight hours then run to Wednesday 09:00.
        EXPECT_EQ(b->startDate(), c.bStart);
        EXPECT_EQ(cTask->startDate(), c.cStart);
        EXPECT_EQ(cTask->duration(), 28800);
    }
}

TEST_F(TaskRedatingTest, ADiamondEndsAfterBothOfItsBranches)
{
    // A -> B, A -> C, C -> B, B -> D, all one day long: A Monday, C Tuesday,
    // B Wednesday, D Thursday. When A grows to three days, B is first pushed
    // by A, then once more by C, and D must follow B's second move.
    for (bool directLinkFirst : {true, false}) {
        SCOPED_TRACE(directLinkFirst ? "A -> B made first" : "A -> C made first");
        Task* a = addTask(QStringLiteral("A"));
        Task* b = addTask(QStringLiteral("B"));
        Task* c = addTask(QStringLiteral("C"));
        Task* d = addTask(QStringLiteral("D"));
        if (directLinkFirst) {
            link(a, b);
            link(a, c);
        } else {
            link(a, c);
            link(a, b);
        }
        link(c, b);
        link(b, d);
        ASSERT_EQ(c->startDate(), tue(8));
        ASSERT_EQ(b->startDate(), wed(8));
        ASSERT_EQ(d->startDate(), at(2024, 3, 7, 8));

        a->duration(3 * 28800);
        ASSERT_EQ(a->endDate(), wed(17));
        // A now ends on Wednesday at 17:00, so C fills Thursday, B fills Friday, and D comes after
        // the weekend on Monday the 11th.
        EXPECT_EQ(c->startDate(), at(2024, 3, 7, 8));
        EXPECT_EQ(b->startDate(), at(2024, 3, 8, 8));
        EXPECT_EQ(d->startDate(), at(2024, 3, 11, 8));
        // Strict comparisons show that nothing overlaps. If D had followed only B's first move, to
        // Thursday, it would stand on Friday, the same day as B.
        EXPECT_GT(*b->startDate(), *a->endDate());
        EXPECT_GT(*b->startDate(), *c->endDate());
        EXPECT_GT(*d->startDate(), *b->endDate());
    }
}

TEST_F(TaskRedatingTest, ALongChainPropagatesToItsEnd)
{
    // A change at the front has to pass 1999 links to reach the back, which shows up anything
    // whose depth or cost grows badly with the length of a chain.
    constexpr int count = 2000;
    std::vector<Task*> chain;
    chain.reserve(count);
    for (int i = 0; i < count; ++i) {
        chain.push_back(addTask(QStringLiteral("T%1").arg(i)));
        if (i > 0)
            link(chain[i - 1], chain[i]);
    }
    const double lastStart = *chain.back()->startDate();

    chain.front()->duration(57600);
    for (int i = 1; i < count; ++i) {
        // The dates are optional and are dereferenced below, so they must be present first. An
        // ASSERT also stops at the first broken link, whose index is printed, where an EXPECT
        // would report each one after it.
        ASSERT_TRUE(chain[i]->startDate() && chain[i - 1]->endDate()) << i;
        ASSERT_GT(*chain[i]->startDate(), *chain[i - 1]->endDate()) << i;
        // Each task starts on the next working morning after its predecessor.
        ASSERT_EQ(project->timeLines()->workSeconds(chain[i], chain[i - 1]->endDate(), chain[i]->startDate()), 0) << i;
    }
    // The front task grew by one working day, so the last start must have moved by exactly that
    // much working time, whatever nights and weekends lie between.
    EXPECT_EQ(project->timeLines()->workSeconds(chain.back(), lastStart, chain.back()->startDate()), 28800);
}

TEST_F(TaskRedatingTest, AGroupsOnlyChildMovesEarlierWhenItsPredecessorLetsGo)
{
    const struct {
        const char* name;
        std::function<void(Task* predecessor, Relation* relation)> release;
        double expected;
    } cases[] = {
        {"link deleted", [](Task*, Relation* relation) { relation->killSelf(); }, mon(8)},
        {"predecessor shortened", [](Task* predecessor, Relation*) { predecessor->duration(14400); }, mon(13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Group* group = addGroup();
        Task* child = addTask(QStringLiteral("Child"), group->uniqueID());
        Task* predecessor = addTask(QStringLiteral("Predecessor"));
        predecessor->duration(57600);
        Relation* relation = link(predecessor, child);
        ASSERT_EQ(child->startDate(), wed(8));
        // The group takes its dates from its only child, so it must follow the child both when the
        // link pushes it later and when it is released.
        ASSERT_EQ(group->startDate(), wed(8));

        c.release(predecessor, relation);
        // Without the link only the project start, Monday 08:00, is left as a bound. A predecessor
        // cut to four hours ends at Monday noon, so the child may start at 13:00. In both cases
        // the pass has to pull a task earlier, not just push it later.
        EXPECT_EQ(child->startDate(), c.expected);
        EXPECT_EQ(group->startDate(), c.expected);
        EXPECT_EQ(group->endDate(), child->endDate());
    }
}

} // namespace

TEST_F(TaskRedatingTest, ALinkThatAsksNothingLeavesEveryDateWhereItWas)
{
    // A chain A -> B -> C -> D in a group; the new link A -> D asks D to start
    // after A's end (forward) or A to end before D's start (backward), which
    // they already do. Whole days end at the close of a working day, the half
    // days at the lunch break: an end stays at the end of its last working
    // piece and is not taken for the start of the next one.
    const struct {
        const char* name;
        Direction direction;
        double taskLength;
        std::vector<double> ends;
    } cases[] = {
        {"forward, whole days", Direction::Forward, 28800, {mon(17), tue(17), wed(17), at(2024, 3, 7, 17)}},
        {"forward, half days", Direction::Forward, 14400 + 28800, {tue(12), wed(17), fri(12), at(2024, 3, 11, 17)}},
        {"backward, whole days", Direction::Backward, 28800, {tue(17), wed(17), at(2024, 3, 7, 17), fri(17)}},
        {"backward, half days", Direction::Backward, 14400 + 28800, {mon(12), tue(17), at(2024, 3, 7, 12), fri(17)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once for a test and not once for a case, so the loop calls it
        // again before it builds the next chain.
        SetUp();
        if (c.direction == Direction::Backward)
            makeBackward();
        Group* phase = addGroup(QStringLiteral("Phase"));
        std::vector<Task*> chain;
        for (const char* title : {"A", "B", "C", "D"}) {
            Task* task = addTask(QString::fromLatin1(title), phase->uniqueID());
            task->duration(c.taskLength);
            if (!chain.empty())
                link(chain.back(), task);
            chain.push_back(task);
        }
        // This checks the starting position before the link is made. With a day and a half each,
        // going forward, A ends Tuesday 12:00, B runs from 13:00 to Wednesday 17:00, C takes
        // Thursday and Friday morning, and D has Friday afternoon and Monday the 11th.
        for (std::size_t i = 0; i < chain.size(); ++i)
            ASSERT_EQ(chain[i]->endDate(), c.ends[i]) << chain[i]->title().toStdString();
        struct Dates {
            TaskProtocolMTG* item;
            std::optional<double> start;
            std::optional<double> end;
            double duration;
        };
        std::vector<Dates> before;
        // The snapshot covers the items of the project and not just the chain, so that the group
        // is compared as well.
        for (TaskProtocolMTG* item : project->items())
            before.push_back({item, item->startDate(), item->endDate(), item->duration()});

        ASSERT_NE(Relation::createDefaultFrom(chain.front()->uniqueID(), chain.back()->uniqueID(), Relation::FS, 0,
                                              &document),
                  nullptr);
        for (const Dates& was : before) {
            SCOPED_TRACE(was.item->title().toStdString());
            // The dates are compared as stored values. The close of one day and the start of the
            // next have no working time between them, so a check in working seconds would miss a
            // slip from 17:00 to 08:00.
            EXPECT_EQ(was.item->startDate(), was.start);
            EXPECT_EQ(was.item->endDate(), was.end);
            EXPECT_EQ(was.item->duration(), was.duration);
        }
    }
}
