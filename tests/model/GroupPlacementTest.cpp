#include "ModelFixture.h"
#include "PlanInvariants.h"

#include <functional>

// Edits that re-date items which the time lines cannot place, or whose
// working time changes under them: nothing is left half-moved, and items
// follow the working time their people now have.

namespace {

class GroupPlacementTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    struct Dates {
        std::optional<double> start;
        std::optional<double> end;
        double duration = 0;
        double effort = 0;
        bool operator==(const Dates&) const = default;
    };
    static Dates datesOf(const TaskProtocolMTG& item)
    {
        return {item.startDate(), item.endDate(), item.duration(), item.effort()};
    }
    // A new plan for one case of a table: forward, or backward to Friday
    // 17:00.
    void startCase(bool backward)
    {
        SetUp();
        if (backward) {
            project->setDirection(Direction::Backward);
            project->setEndDate(fri(17));
        }
    }
    // The items' rows in the outline, in the order given, then every item
    // re-dated.
    void placeInRows(std::initializer_list<TaskProtocolMTG*> items)
    {
        qint64 row = 0;
        for (TaskProtocolMTG* item : items)
            item->setCurentPosition(row++);
        project->formWBSStrings();
        project->refreshAllTasks();
    }
    // The week day (1 Sunday .. 7 Saturday) off in the person's own calendar.
    void giveDayOff(Staff* person, qint64 weekDay)
    {
        CVCalendar* own = project->calendaFromID(*person->calendarID(), false);
        ASSERT_TRUE(own && own->setWeekDayWorking(weekDay, false));
        project->calendarsWasChanged({own});
    }
};

} // namespace

// The longest task, worked by a person at one percent, needs a hundred
// times its 20,000 hours: more than the time lines reach. A re-date that
// cannot place it leaves it where it was, start, end and length together.
TEST_F(GroupPlacementTest, AnItemTheTimeLinesCannotPlaceKeepsItsDatesWhole)
{
    const struct {
        const char* name;
        bool backward;
        std::function<void()> edit;
    } cases[] = {
        {"forward, Monday no longer worked", false,
         [this] {
             standard->setWeekDayWorking(2, false);
             project->calendarsWasChanged({standard});
         }},
        {"backward, Monday no longer worked", true,
         [this] {
             standard->setWeekDayWorking(2, false);
             project->calendarsWasChanged({standard});
         }},
        {"backward, the plan's end a week later", true,
         [this] { project->endDate(at(2024, 3, 15, 17)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.backward);
        Staff* anna = addPerson();
        Task* task = addTask();
        project->refreshAllTasks();
        task->duration(Task::MaxDuration);
        task->addResourceWithID(anna->uniqueID());
        task->setAssigment(1, anna->uniqueID());
        const Dates before = datesOf(*task);
        ASSERT_TRUE(before.start && before.end);
        ASSERT_EQ(before.duration, Task::MaxDuration);

        c.edit();

        EXPECT_EQ(datesOf(*task), before);
        EXPECT_LE(*task->startDate(), *task->endDate());
        if (c.backward)
            EXPECT_LE(*task->endDate(), *project->endDate());
    }
}

// A material made a person gives the person a calendar of its own; the days
// the time lines had built know it too, so the person works on them and the
// items it was assigned to keep following their links.
TEST_F(GroupPlacementTest, AMaterialMadeAPersonWorksOnTheDaysAlreadyBuilt)
{
    Materials* cement = addMaterial();
    Task* first = addTask(QStringLiteral("First"));
    Task* second = addTask(QStringLiteral("Second"));
    project->refreshAllTasks();
    second->addResourceWithID(cement->uniqueID());
    link(first, second, Relation::SS, 8 * 3600.0);
    ASSERT_EQ(second->startDate(), tue(8));

    // The material is replaced by a person under its id: only the id stays.
    const qint64 cementID = cement->uniqueID();
    project->transformResource(cementID, ResourceType::Staff);
    ASSERT_NE(ResourcesProtocolGSME::asStaff(project->resourceFromID(cementID)), nullptr);

    EXPECT_EQ(project->timeLines()->seconds(second, mon(8), tue(8)).duration, 8 * 3600.0);
    project->startDate(tue(8));
    EXPECT_EQ(first->startDate(), tue(8));
    EXPECT_EQ(second->startDate(), wed(8));
    EXPECT_EQ(second->endDate(), wed(17));
}

// A group that a link places by its other end (forward by its finish,
// backward by its start) is measured where its children would stand there,
// not where they stand: its child, worked by two people one of whom has a
// day off, takes half a day on a day both work and a whole one on the day
// off. Measured where it stood, the group went back and forth between the
// days with every placing, and the pass stopped on either.
TEST_F(GroupPlacementTest, AGroupPlacedByItsOtherEndIsMeasuredWhereItsChildrenWouldStand)
{
    const struct {
        const char* name;
        bool backward;
        ConnectType type;
        double lag;
        // Ben's day off.
        qint64 dayOff;
        // The group's dates, where the case names them.
        std::optional<double> start;
        std::optional<double> end;
    } cases[] = {
        {"forward, finish to finish with a lead of half a day", false, Relation::FF, -4 * 3600.0, 5, wed(15), thu(12)},
        {"forward, start to finish with a lag of three and a half days", false, Relation::SF, 3.5 * 28800.0, 5,
         wed(15), thu(12)},
        {"backward, start to start with a lag of half a day", true, Relation::SS, 4 * 3600.0, 5, {}, {}},
        {"backward, start to start with a lag of half a day, Fridays off", true, Relation::SS, 4 * 3600.0, 6, {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.backward);
        Staff* anna = addPerson(QStringLiteral("Anna"));
        Staff* ben = addPerson(QStringLiteral("Ben"));
        giveDayOff(ben, c.dayOff);
        Task* other = addTask(QStringLiteral("Other"));
        Group* group = addGroup();
        Task* child = addTask(QStringLiteral("Child"), group->uniqueID());
        placeInRows({other, group, child});
        child->addResourceWithID(anna->uniqueID());
        child->addResourceWithID(ben->uniqueID());
        if (c.backward) {
            link(group, other, c.type, c.lag);
        } else {
            other->duration(4 * 28800.0);
            link(other, group, c.type, c.lag);
        }

        EXPECT_EQ(PlanInvariants::violations(*project, {.redateStable = true}), QStringList());
        if (c.start)
            EXPECT_EQ(PlanInvariants::dateText(group->startDate()), PlanInvariants::dateText(c.start));
        if (c.end)
            EXPECT_EQ(PlanInvariants::dateText(group->endDate()), PlanInvariants::dateText(c.end));
    }
}

// A group whose bound moves past its children takes them along when it
// rolls up, as often as the bound moves within one change: each roll-up
// follows a new bound. (Only placings that could move nothing are not
// repeated.)
TEST_F(GroupPlacementTest, AGroupTakesItsChildrenAlongEachTimeItsBoundMovesWithinAChange)
{
    // A predecessor whose dates a test may store without telling anyone.
    Group* before = addGroup(QStringLiteral("Before"));
    Group* group = addGroup();
    Task* child = addTask(QStringLiteral("Child"), group->uniqueID());
    project->refreshAllTasks();
    before->setDates(mon(8), mon(17));
    link(before, group);
    ASSERT_EQ(group->startDate(), tue(8));
    Project::ChangeScope scope(project);
    for (int day = 1; day <= 12; ++day) {
        SCOPED_TRACE(day);
        // The predecessor ends a working day later each time: the group finds
        // its new bound when it rolls up.
        const double end = at(2024, 3, 4 + day + 2 * (day / 5), 17);
        before->setDates(mon(8), end);
        group->reloadDates();
        EXPECT_LE(group->startDate(), group->endDate());
        EXPECT_EQ(group->startDate(), child->startDate());
        EXPECT_GT(child->startDate(), end);
    }
}

// A link's lag counts on its dependent end's working time, which the
// people on it make: a person assigned who has the linked day off moves the
// task on by that day (backward: back), as the link now demands.
TEST_F(GroupPlacementTest, ATaskFollowsItsLinkLagOverTheDayOffOfAPersonAssigned)
{
    const struct {
        const char* name;
        bool backward;
        // The person's day off.
        qint64 dayOff;
        double start;
        double end;
    } cases[] = {
        {"forward, a day of lag after a milestone on Monday, Mondays off", false, 2, wed(8), wed(17)},
        {"backward, a day of lag before a milestone on Friday, Fridays off", true, 6, wed(8), wed(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.backward);
        Staff* anna = addPerson();
        giveDayOff(anna, c.dayOff);
        MileStone* milestone = addMileStone();
        Task* task = addTask();
        project->refreshAllTasks();
        if (c.backward)
            link(task, milestone, Relation::FS, 28800.0);
        else
            link(milestone, task, Relation::FS, 28800.0);

        task->addResourceWithID(anna->uniqueID());

        EXPECT_EQ(PlanInvariants::dateText(task->startDate()), PlanInvariants::dateText(c.start));
        EXPECT_EQ(PlanInvariants::dateText(task->endDate()), PlanInvariants::dateText(c.end));
    }
}

// The same for a milestone: its date follows the working time its person
// makes, and the link's lag counts on that time too, so the person's day
// off both moves the date and lengthens the lag.
TEST_F(GroupPlacementTest, AMilestoneFollowsItsLinkLagOverTheDayOffOfAPersonAssigned)
{
    const struct {
        const char* name;
        bool backward;
        ConnectType type;
        double lag;
        // The person's day off.
        qint64 dayOff;
        double date;
    } cases[] = {
        {"forward, finish to finish with half a day of lag, Mondays off", false, Relation::FF, 4 * 3600.0, 2,
         tue(12)},
        {"forward, start to start with two days of lag, Tuesdays off", false, Relation::SS, 2 * 28800.0, 3,
         thu(8)},
        {"backward, finish to start with half a day of lag, Fridays off", true, Relation::FS, 4 * 3600.0, 6,
         thu(12)},
        {"backward, start to start with two days of lag, Thursdays off", true, Relation::SS, 2 * 28800.0, 5,
         wed(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.backward);
        Staff* anna = addPerson();
        giveDayOff(anna, c.dayOff);
        MileStone* fixed = addMileStone(QStringLiteral("Fixed"));
        MileStone* moved = addMileStone(QStringLiteral("Moved"));
        placeInRows({fixed, moved});
        if (c.backward)
            link(moved, fixed, c.type, c.lag);
        else
            link(fixed, moved, c.type, c.lag);
        ASSERT_EQ(PlanInvariants::violations(*project), QStringList());

        moved->addResourceWithID(anna->uniqueID());

        EXPECT_EQ(PlanInvariants::dateText(moved->startDate()), PlanInvariants::dateText(c.date));
        EXPECT_EQ(PlanInvariants::violations(*project), QStringList());
    }
}

// Backward, a milestone held by a finish-to-finish link to an empty group
// at Monday 08:00 ends no later than the working time before it: Friday
// 17:00. The time lines once answered Monday 08:00 while they began that
// Monday and Friday 17:00 once they reached further back, so an edit far
// back in the plan broke the link's bound on a milestone that had not moved.
TEST_F(GroupPlacementTest, ALinksBoundDoesNotDependOnHowFarTheTimeLinesReach)
{
    for (bool grownBack : {false, true}) {
        SCOPED_TRACE(grownBack ? "time lines grown back" : "fresh time lines");
        SetUp();
        Task* task = addTask();
        MileStone* held = addMileStone(QStringLiteral("Held"));
        Group* empty = addGroup(QStringLiteral("Empty"));
        MileStone* far = addMileStone(QStringLiteral("Far"));
        placeInRows({task, held, empty, far});
        if (grownBack) {
            ASSERT_TRUE(project->timeLines()
                            ->minusWorkTimeIntervalDuration(nullptr, 40 * 28800.0, mon(8), true, true)
                            .resultDate);
        }
        project->direction(Direction::Backward);
        ASSERT_EQ(empty->endDate(), mon(8));
        link(held, empty, Relation::FF, 0);
        EXPECT_EQ(PlanInvariants::dateText(held->startDate()), PlanInvariants::dateText(at(2024, 3, 1, 17)));

        far->startDate(at(2024, 2, 23, 11));

        EXPECT_EQ(PlanInvariants::dateText(held->startDate()), PlanInvariants::dateText(at(2024, 3, 1, 17)));
        EXPECT_EQ(PlanInvariants::violations(*project), QStringList());
    }
}

// A person's own calendar takes the days it leaves open from the plan's. A
// person with a day off of their own kept working the plan's other days as
// they were: the day the plan no longer works stayed in the person's line
// until the lines were built again, and the linked task worked on it.
TEST_F(GroupPlacementTest, APersonsOwnCalendarFollowsTheDaysThePlanNoLongerWorks)
{
    const struct {
        const char* name;
        bool backward;
        // The person's own day off and the plan's day off made later.
        qint64 ownDayOff;
        qint64 planDayOff;
        double before;
        double after;
    } cases[] = {
        {"forward, Tuesdays off in the plan", false, 5, 3, tue(8), wed(8)},
        {"backward, Thursdays off in the plan", true, 2, 5, thu(8), wed(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.backward);
        Staff* anna = addPerson();
        giveDayOff(anna, c.ownDayOff);
        Task* first = addTask(QStringLiteral("First"));
        Task* second = addTask(QStringLiteral("Second"));
        placeInRows({first, second});
        Task* worked = c.backward ? first : second;
        worked->addResourceWithID(anna->uniqueID());
        link(first, second);
        ASSERT_EQ(PlanInvariants::dateText(worked->startDate()), PlanInvariants::dateText(c.before));

        standard->setWeekDayWorking(c.planDayOff, false);
        project->calendarsWasChanged({standard});

        EXPECT_EQ(PlanInvariants::dateText(worked->startDate()), PlanInvariants::dateText(c.after));
        EXPECT_EQ(PlanInvariants::violations(*project), QStringList());
    }
}

// Backward, a task of eight hours' work by Anna and Ben, who has Fridays
// off, finishes half an hour before a milestone at the plan's end (a
// finish-to-finish link with that lag), or ends with a task that ends there
// (no lag): the work is laid back from the end the link allows, so Anna
// alone works Friday until then and both of them what is left on Thursday.
// Its length was measured on the days after that end, where both work: the
// task started too late to do its work in time, and the link broke or the
// task ended before its work was done.
TEST_F(GroupPlacementTest, ABackwardTaskEndingWhereALinkAllowsDoesItsWorkBeforeThen)
{
    const struct {
        const char* name;
        bool toMilestone;
        double lag;
        double start;
        double end;
        double duration;
    } cases[] = {
        {"to a milestone, half an hour", true, 1800.0, thu(16, 45), fri(16, 30), 7.75 * 3600.0},
        {"to a task, no lag", false, 0.0, fri(8), fri(17), 8 * 3600.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(true);
        Staff* anna = addPerson(QStringLiteral("Anna"));
        Staff* ben = addPerson(QStringLiteral("Ben"));
        giveDayOff(ben, 6);
        Task* work = addTask(QStringLiteral("Work"));
        work->effort(8 * 3600.0);
        TaskProtocolMTG* after = c.toMilestone ? static_cast<TaskProtocolMTG*>(addMileStone())
                                               : static_cast<TaskProtocolMTG*>(addTask(QStringLiteral("After")));
        placeInRows({work, after});
        work->addResourceWithID(anna->uniqueID());
        work->addResourceWithID(ben->uniqueID());
        link(work, after, Relation::FF, c.lag);

        EXPECT_EQ(PlanInvariants::dateText(work->startDate()), PlanInvariants::dateText(c.start));
        EXPECT_EQ(PlanInvariants::dateText(work->endDate()), PlanInvariants::dateText(c.end));
        EXPECT_EQ(work->duration(), c.duration);
        EXPECT_EQ(work->effort(), 8 * 3600.0);
        EXPECT_EQ(PlanInvariants::violations(*project, {.redateStable = true}), QStringList());
    }
}
