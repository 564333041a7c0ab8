/*
 * Checks what an edit of a task's start, end, duration, effort or done effort stores and
 * announces. The tests are mostly tables whose rows each get a fresh task, one edit and a
 * comparison of dates, amounts and posts. Without people, duration and effort are the same number;
 * with a person at half time the duration is twice the effort, and the task type decides which
 * gives way. A forward project holds the start at or after its earliest working moment, a backward
 * one the end at or before its latest, and the other date is counted in working time.
 */
#include "ModelFixture.h"

#include <functional>
#include <limits>

namespace {

class TaskSchedulingTest : public ModelTest {
protected:
    static double fri(int day, int hour, int minute = 0) { return at(2024, 3, day, hour, minute); }
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double sat(int hour) { return at(2024, 3, 9, hour); }

    // Backward from Friday 2024-03-08 18:00.
    void makeBackward()
    {
        // The end lies an hour after the close of work, so a task placed against it has to end at
        // Friday 17:00, the last working moment, and not at the project end itself.
        project->setDirection(Direction::Backward);
        project->setEndDate(fri(8, 18));
    }
};

// These names are watched together to show that an edit to the value already stored posts none of
// them.
const QStringList undoAndChanges = {Notifications::UndoManagerAddChanges, Notifications::ChangeTask,
                                    Notifications::ChangeTaskDurationObject, Notifications::RefrashSideInfoViews};

TEST_F(TaskSchedulingTest, DurationEditsAreClampedAndTheSameValueRecordsNothing)
{
    const struct {
        double input;
        double stored;
        int undoSteps;
        std::optional<double> end;
    } cases[] = {
        {30, 60, 1, mon(8, 1)},
        {-100, 60, 1, mon(8, 1)},
        {14400, 14400, 1, mon(12)},
        {28800, 28800, 0, mon(17)},
        {57600, 57600, 1, tue(17)},
        {80000000, 72000000, 1, std::nullopt},
        {72000000, 72000000, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Task* task = addTask();
        // The counter is made after the task, so that the posts of adding the task are not counted
        // as part of the edit.
        PostCounter posts(undoAndChanges);
        task->duration(c.input);
        // Durations are kept between 60 and 72000000 seconds. Both 30 and -100 are raised to 60,
        // which differs from the stored 28800 and so still counts as one edit, and the end falls
        // at 08:01.
        EXPECT_EQ(task->duration(), c.stored);
        // Without people the effort follows the duration.
        EXPECT_EQ(task->effort(), c.stored);
        EXPECT_EQ(task->startDate(), mon(8));
        // An absent end in the table means that the end is not checked in that row, not that the
        // task has none.
        if (c.end) {
            EXPECT_EQ(task->endDate(), c.end);
        }
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(posts.count(Notifications::ChangeTaskDurationObject), c.undoSteps);
        if (c.undoSteps == 0) {
            EXPECT_TRUE(posts.posted().isEmpty());
        } else {
            // The undo record has to come before the announcements, whatever else the edit sets
            // off.
            EXPECT_EQ(posts.posted().first(), Notifications::UndoManagerAddChanges);
        }
    }
}

TEST_F(TaskSchedulingTest, EffortEditsAreClampedAndTheSameValueRecordsNothing)
{
    const struct {
        double input;
        double stored;
        int undoSteps;
        std::optional<double> end;
    } cases[] = {
        {-5, 60, 1, mon(8, 1)},
        // From 0 to 60 seconds the effort is stored as given, and the task
        // lasts just that.
        {30, 30, 1, at(2024, 3, 4, 8, 0, 30)},
        {0, 0, 1, mon(8)},
        {14400, 14400, 1, mon(12)},
        {28800, 28800, 0, mon(17)},
        {80000000, 72000000, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Task* task = addTask();
        PostCounter posts(undoAndChanges);
        task->effort(c.input);
        // Only a negative effort is raised to 60. An effort of 0 stays 0 and gives an end equal to
        // the start, whereas a duration that small would be raised.
        EXPECT_EQ(task->effort(), c.stored);
        EXPECT_EQ(task->duration(), c.stored);
        if (c.end) {
            EXPECT_EQ(task->endDate(), c.end);
        }
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        // An effort edit has no duration announcement of its own.
        EXPECT_EQ(posts.count(Notifications::ChangeTaskDurationObject), 0);
        if (c.undoSteps == 0) {
            EXPECT_TRUE(posts.posted().isEmpty());
        } else {
            EXPECT_EQ(posts.posted().first(), Notifications::UndoManagerAddChanges);
        }
    }
}

TEST_F(TaskSchedulingTest, NonFiniteNumbersChangeNothing)
{
    // A NaN fails every ordered comparison, so range limits alone do not reliably catch it. An
    // infinity could be cut to a limit and then stored as if it were a real edit.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    const struct {
        const char* setter;
        // The id is used only by the assignment setter. The other edits leave it unnamed, so that
        // one signature serves the whole table.
        std::function<void(Task*, qint64, double)> edit;
    } setters[] = {
        {"duration", [](Task* t, qint64, double v) { t->duration(v); }},
        {"effort", [](Task* t, qint64, double v) { t->effort(v); }},
        {"complited", [](Task* t, qint64, double v) { t->complited(static_cast<float>(v)); }},
        {"taskCost", [](Task* t, qint64, double v) { t->taskCost(v); }},
        {"effortDone", [](Task* t, qint64, double v) { t->effortDone(v); }},
        {"setAssigment", [](Task* t, qint64 id, double v) { t->setAssigment(v, id); }},
        {"startDate", [](Task* t, qint64, double v) { t->startDate(v); }},
        {"endDate", [](Task* t, qint64, double v) { t->endDate(v); }},
    };
    Materials* cement = addMaterial();
    for (const auto& s : setters) {
        for (double value : values) {
            SCOPED_TRACE(QStringLiteral("%1(%2)").arg(QString::fromLatin1(s.setter)).arg(value).toStdString());
            Task* task = addTask();
            // Start, completion, cost and assignment are set to known values first, so that an
            // edit which reset one of them would show.
            task->startDate(tue(8));
            task->complited(50);
            task->taskCost(20);
            task->addResourceWithID(cement->uniqueID());
            task->setAssigment(5, cement->uniqueID());
            // The map is copied and not referenced, so that the comparison below is with the
            // assignments as they were before the edit.
            const std::map<qint64, double> assigned = task->assignments();
            PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::ChangeTask,
                               Notifications::ChangeComplited});
            s.edit(task, cement->uniqueID(), value);
            EXPECT_EQ(task->startDate(), tue(8));
            EXPECT_EQ(task->endDate(), tue(17));
            EXPECT_EQ(task->duration(), 28800);
            EXPECT_EQ(task->effort(), 28800);
            // Half of the 28800 seconds of effort, from the completion of 50 set above.
            EXPECT_EQ(task->effortDone(), 14400);
            EXPECT_EQ(task->taskCost(), 20);
            EXPECT_EQ(task->assignments(), assigned);
            // A rejected value must not leave an undo step either, since undoing it would change
            // nothing.
            EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
            EXPECT_EQ(posts.count(Notifications::ChangeTask), 0);
            EXPECT_EQ(posts.count(Notifications::ChangeComplited), 0);
        }
    }
}

TEST_F(TaskSchedulingTest, TimeNudgesStepByTheWorkingDayAndKeepTheLimits)
{
    const struct {
        const char* name;
        double startValue;
        std::function<void(Task*)> nudge;
        double expected;
        int undoSteps;
    } cases[] = {
        {"minusDuration 50 on 100", 100, [](Task* t) { t->minusDuration(50); }, 60, 1},
        {"minusDuration 40 on 101", 101, [](Task* t) { t->minusDuration(40); }, 61, 1},
        {"minusDuration 0 on 57600", 57600, [](Task* t) { t->minusDuration(0); }, 28800, 1},
        {"minusDuration 0 on 28800", 28800, [](Task* t) { t->minusDuration(0); }, 60, 1},
        {"addDuration 0", 28800, [](Task* t) { t->addDuration(0); }, 57600, 1},
        {"addDuration -3", 28800, [](Task* t) { t->addDuration(-3); }, 57600, 1},
        {"addDuration 600", 28800, [](Task* t) { t->addDuration(600); }, 29400, 1},
        {"addDuration at the limit", 72000000, [](Task* t) { t->addDuration(1); }, 72000000, 0},
        {"minusDuration at the floor", 60, [](Task* t) { t->minusDuration(0); }, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        task->duration(c.startValue);
        ASSERT_EQ(task->duration(), c.startValue);
        PostCounter posts({Notifications::UndoManagerAddChanges});
        c.nudge(task);
        // A step of 0, or a negative one for addDuration, stands for a whole working day, so 28800
        // becomes 57600. Taking a day from 28800 would leave 0, which the floor raises to 60, and
        // 100 less 50 ends at 60 for the same reason.
        EXPECT_EQ(task->duration(), c.expected);
        EXPECT_EQ(task->effort(), c.expected);
        // A nudge that ends at the value already stored, as at either limit, records no undo step.
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
    }

    const struct {
        const char* name;
        double startValue;
        std::function<void(Task*)> nudge;
        double expected;
        int undoSteps;
    } efforts[] = {
        {"minusEffort 50 on 100", 100, [](Task* t) { t->minusEffort(50); }, 60, 1},
        {"minusEffort 100 on 300", 300, [](Task* t) { t->minusEffort(100); }, 200, 1},
        {"minusEffort 0 on 28800", 28800, [](Task* t) { t->minusEffort(0); }, 60, 1},
        {"minusEffort 0 on 30", 30, [](Task* t) { t->minusEffort(0); }, 60, 1},
        {"addEffort 0", 28800, [](Task* t) { t->addEffort(0); }, 57600, 1},
        {"addEffort 3600", 28800, [](Task* t) { t->addEffort(3600); }, 32400, 1},
        {"addEffort at the limit", 72000000, [](Task* t) { t->addEffort(0); }, 72000000, 0},
    };
    for (const auto& c : efforts) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        task->effort(c.startValue);
        ASSERT_EQ(task->effort(), c.startValue);
        PostCounter posts({Notifications::UndoManagerAddChanges});
        // The floor of 60 applies to the result of minusEffort although a smaller effort can be
        // set directly. A start value of 30 is therefore accepted above, and the nudge then raises
        // it to 60.
        c.nudge(task);
        EXPECT_EQ(task->effort(), c.expected);
        EXPECT_EQ(task->duration(), c.expected);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
    }
}

TEST_F(TaskSchedulingTest, TheDayStepFollowsTheProjectSettings)
{
    document.projectSettings()->setEffortUnitConversion(3, 25200);
    Task* task = addTask();
    // The duration is read after the setting has changed, so the test does not rely on how long a
    // new task is under it.
    const double before = task->duration();
    task->addDuration(0);
    // The step for 0 is now 25200 seconds, seven hours, in place of the 28800 that the nudges use
    // otherwise.
    EXPECT_EQ(task->duration(), before + 25200);
    // The effort has followed the longer duration, and minusEffort takes the same step off again,
    // which brings it back to the first value.
    task->minusEffort(0);
    EXPECT_EQ(task->effort(), before);
}

TEST_F(TaskSchedulingTest, CompletionGetterFollowsTheDoneEffort)
{
    // The getter follows the done effort, whatever was stored before.
    Task* task = addTask();
    task->complited(50);
    task->effortDone(7200);
    // 7200 of 28800 seconds are 25 percent. Doubling the effort below leaves the done effort at
    // 7200, so the same work is then only 12.5 percent.
    EXPECT_FLOAT_EQ(task->complited(), 25);
    task->effort(57600);
    EXPECT_FLOAT_EQ(task->complited(), 12.5f);

    // An effort of 0 gives 0 and leaves the stored completion alone.
    Task* empty = addTask();
    empty->effort(0);
    ASSERT_EQ(empty->effort(), 0);
    empty->complited(40);
    EXPECT_EQ(empty->complited(), 0.0f);
    // The getter computes its result, while valueForKey reads the stored number. This is why the
    // two can differ here, 0 against 40, with no effort to divide by.
    EXPECT_FLOAT_EQ(empty->valueForKey(QStringLiteral("complited")).toFloat(), 40);
}

TEST_F(TaskSchedulingTest, DoneEffortStaysWithinTheEffort)
{
    const struct {
        const char* name;
        std::function<void(Task*)> edit;
        double done;
        float completion;
    } cases[] = {
        {"effortDone -5", [](Task* t) { t->effortDone(-5); }, 0, 0},
        {"effortDone 40000", [](Task* t) { t->effortDone(40000); }, 28800, 100},
        {"effortRemaining 40000", [](Task* t) { t->effortRemaining(40000); }, 0, 0},
        {"effortRemaining -100", [](Task* t) { t->effortRemaining(-100); }, 28800, 100},
        {"effortRemaining 7200", [](Task* t) { t->effortRemaining(7200); }, 21600, 75},
        {"effort shrinks below the done effort",
         [](Task* t) {
             // All 28800 seconds are done before the effort is halved. If the done effort were not
             // cut along with it, the completion would come out at 200 percent.
             t->complited(100);
             t->effort(14400);
         },
         14400, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        // Each case begins with some effort done, so that a result of 0 shows a value that was
        // limited and not an edit that was ignored.
        task->effortDone(3600);
        c.edit(task);
        // Remaining effort is turned into done effort by taking it from the whole: 28800 less 7200
        // gives 21600. A remaining effort of 40000 would make the done effort negative, so it is
        // held at 0, and one of -100 would exceed the whole, so it is held at 28800.
        EXPECT_EQ(task->effortDone(), c.done);
        EXPECT_FLOAT_EQ(task->complited(), c.completion);
        EXPECT_GE(task->complited(), 0.0f);
        EXPECT_GE(task->effortRemaining(), 0.0);
    }
}

TEST_F(TaskSchedulingTest, ForwardStartEditsKeepWithinTheEarliestStart)
{
    // The project starts before working time: the earliest start is the
    // first working moment after it.
    project->setStartDate(mon(7));
    const struct {
        const char* name;
        double edit;
        double start;
        double end;
    } cases[] = {
        {"before the project", fri(1, 9), mon(8), mon(17)},
        {"before the first working moment", mon(7, 30), mon(8), mon(17)},
        {"inside working time", tue(10), tue(10), wed(10)},
        {"in the lunch break", tue(12, 30), tue(13), wed(12)},
        {"on a weekend", sat(10), at(2024, 3, 11, 8), at(2024, 3, 11, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        // The task is moved to Wednesday first. Otherwise the rows that expect Monday would pass
        // on the placement of a new task alone.
        task->startDate(wed(8));
        ASSERT_EQ(task->startDate(), wed(8));
        task->startDate(c.edit);
        EXPECT_EQ(task->startDate(), c.start);
        // From Tuesday 10:00 there are two hours before lunch and four after it, and the last two
        // run to Wednesday 10:00. A start in the lunch break moves on to 13:00, so its eight hours
        // end at noon the next day.
        EXPECT_EQ(task->endDate(), c.end);
        EXPECT_EQ(task->duration(), 28800);
        EXPECT_EQ(task->effort(), 28800);
    }
}

TEST_F(TaskSchedulingTest, AStartEditToTheStoredStartChangesNothing)
{
    Task* task = addTask();
    task->startDate(tue(8));
    PostCounter posts({Notifications::ChangeTask, Notifications::RefrashSideInfoViews,
                       Notifications::ChangeTaskStartDateObject, Notifications::UndoManagerAddChanges});
    // The setter for the forward direction is called directly first, and it may post none of the
    // watched names. The public setter is then given the same date.
    task->setStartDateForDirectionForward(tue(8));
    EXPECT_TRUE(posts.posted().isEmpty());
    task->startDate(tue(8));
    // For the public setter only these three names are held to zero. A post of
    // ChangeTaskStartDateObject is not ruled out here.
    EXPECT_EQ(posts.count(Notifications::ChangeTask), 0);
    EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 0);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
    EXPECT_EQ(task->endDate(), tue(17));
}

TEST_F(TaskSchedulingTest, ForwardEndEditsKeepTheStartWithinTheEarliestStart)
{
    const struct {
        const char* name;
        double edit;
        double start;
        double end;
    } cases[] = {
        // Counted backward from the end, the start is placed as a start: at
        // the beginning of a working stretch, never at the close of one.
        {"later", wed(17), wed(8), wed(17)},
        {"in the lunch break", wed(12, 30), tue(13), wed(12)},
        {"on a weekend", sat(10), fri(8, 8), fri(8, 17)},
        // The start computed backward would lie before the project start.
        {"start before the project", mon(12), mon(8), mon(17)},
        {"end before the project", fri(1, 17), mon(8), mon(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        task->startDate(tue(8));
        ASSERT_EQ(task->endDate(), tue(17));
        task->endDate(c.edit);
        // An end in Wednesday's lunch break falls back to 12:00. Four hours of that morning and
        // four of Tuesday afternoon put the start at Tuesday 13:00, and not at 12:00, which has
        // the same working time before it.
        EXPECT_EQ(task->startDate(), c.start);
        // The edit does not always survive. An end at Monday noon would need a start on Friday, so
        // the start is held at Monday 08:00 and the end is counted anew from it to 17:00.
        EXPECT_EQ(task->endDate(), c.end);
        EXPECT_EQ(task->duration(), 28800);
        EXPECT_EQ(task->effort(), 28800);
    }

    Task* task = addTask();
    task->startDate(tue(8));
    PostCounter posts({Notifications::ChangeTask, Notifications::RefrashSideInfoViews});
    // The task already ends on Tuesday at 17:00, so the direct setter has nothing to store or
    // announce and must not work out the start again.
    task->setEndDateForDirectionForward(tue(17));
    EXPECT_TRUE(posts.posted().isEmpty());
    EXPECT_EQ(task->startDate(), tue(8));
}

TEST_F(TaskSchedulingTest, BackwardEndEditsKeepWithinTheLatestEnd)
{
    makeBackward();
    const struct {
        const char* name;
        double edit;
        double start;
        double end;
    } cases[] = {
        {"after the project end", sat(10), fri(8, 8), fri(8, 17)},
        {"after the latest end, on a working day", at(2024, 3, 11, 9), fri(8, 8), fri(8, 17)},
        {"earlier", wed(12), tue(13), wed(12)},
        {"in the lunch break", wed(12, 30), tue(13), wed(12)},
        {"the same end", wed(17), wed(8), wed(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        EXPECT_EQ(task->endDate(), fri(8, 17));
        // The end is moved to Wednesday first, so that the rows expecting Friday show an end
        // limited by the edit and not one that never left its place.
        task->endDate(wed(17));
        ASSERT_EQ(task->endDate(), wed(17));
        task->endDate(c.edit);
        EXPECT_EQ(task->startDate(), c.start);
        // An edit past the latest end stops there even if the date asked for is itself working
        // time, as on Monday the 11th at 09:00.
        EXPECT_EQ(task->endDate(), c.end);
        EXPECT_EQ(task->duration(), 28800);
        EXPECT_EQ(task->effort(), 28800);
    }
}

TEST_F(TaskSchedulingTest, BackwardStartEditsKeepTheEndBeforeTheLatestEnd)
{
    makeBackward();
    const struct {
        const char* name;
        double edit;
        double start;
        double end;
    } cases[] = {
        {"earlier", tue(8), tue(8), tue(17)},
        {"mid-day", thu(13), thu(13), fri(8, 12)},
        {"end would pass the latest end", fri(8, 10), fri(8, 8), fri(8, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        task->endDate(wed(17));
        ASSERT_EQ(task->startDate(), wed(8));
        task->startDate(c.edit);
        // Eight hours from Friday 10:00 would run to Monday 10:00, past the latest end. The end is
        // therefore held at Friday 17:00 and the start goes back to 08:00. Thursday 13:00 can
        // stay, because it ends on Friday at noon.
        EXPECT_EQ(task->startDate(), c.start);
        EXPECT_EQ(task->endDate(), c.end);
        EXPECT_EQ(task->duration(), 28800);
    }
}

TEST_F(TaskSchedulingTest, BackwardDurationAndEffortEditsKeepTheEnd)
{
    makeBackward();
    const struct {
        const char* name;
        std::function<void(Task*)> edit;
        double start;
        double amount;
    } cases[] = {
        {"duration 57600", [](Task* t) { t->duration(57600); }, thu(8), 57600},
        {"duration 14400", [](Task* t) { t->duration(14400); }, fri(8, 13), 14400},
        {"effort 57600", [](Task* t) { t->effort(57600); }, thu(8), 57600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        c.edit(task);
        // Going backward the end is the fixed side, so a change of length moves the start. Half a
        // day before Friday 17:00 begins at 13:00, and two days begin on Thursday at 08:00.
        EXPECT_EQ(task->endDate(), fri(8, 17));
        EXPECT_EQ(task->startDate(), c.start);
        EXPECT_EQ(task->duration(), c.amount);
        EXPECT_EQ(task->effort(), c.amount);
    }
}

TEST_F(TaskSchedulingTest, WithAPersonTheTaskTypeDecidesWhatAStartEditKeeps)
{
    // A person at half time: one working day of effort takes two days.
    const struct {
        quint64 type;
        double duration;
        double effort;
        double endBefore;
        double endAfter;
    } cases[] = {
        {0, 57600, 28800, tue(17), thu(17)},
        {1, 28800, 14400, mon(17), wed(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Staff* person = addPerson(QStringLiteral("Half"), 50);
        Task* task = addTask();
        // The type has to be set before the person is added, because adding the person is what
        // makes either the duration or the effort give way.
        task->fixedTaskType(c.type);
        task->addResourceWithID(person->uniqueID());
        // The task takes over the person's 50 percent as the size of the assignment.
        ASSERT_EQ(task->assignments().at(person->uniqueID()), 50);
        // At half time the person puts in four hours of effort a day. Type 0 keeps the effort of
        // 28800 and stretches the duration to 57600, while type 1 keeps the duration of 28800 and
        // halves the effort to 14400.
        EXPECT_EQ(task->duration(), c.duration);
        EXPECT_EQ(task->effort(), c.effort);
        EXPECT_EQ(task->endDate(), c.endBefore);

        task->startDate(wed(8));
        EXPECT_EQ(task->startDate(), wed(8));
        // Moving the start keeps both amounts for either type, so only the end follows. Two days
        // from Wednesday end on Thursday, one day ends on Wednesday.
        EXPECT_EQ(task->duration(), c.duration);
        EXPECT_EQ(task->effort(), c.effort);
        EXPECT_EQ(task->endDate(), c.endAfter);
    }
}

TEST_F(TaskSchedulingTest, WithAPersonDurationAndEffortEditsFollowThePersonsTime)
{
    const struct {
        const char* name;
        quint64 type;
        std::function<void(Task*)> edit;
        double duration;
        double effort;
        double end;
    } cases[] = {
        // A duration edit changes the effort whatever the type.
        {"fixed effort, duration", 0, [](Task* t) { t->duration(43200); }, 43200, 21600, tue(12)},
        {"fixed duration, duration", 1, [](Task* t) { t->duration(43200); }, 43200, 21600, tue(12)},
        {"fixed effort, effort", 0, [](Task* t) { t->effort(14400); }, 28800, 14400, mon(17)},
        {"fixed duration, effort", 1, [](Task* t) { t->effort(7200); }, 14400, 7200, mon(12)},
        {"fixed duration, duration by number", 1, [](Task* t) { t->setDurationWithNumber(57600); }, 57600, 28800,
         tue(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Staff* person = addPerson(QStringLiteral("Half"), 50);
        Task* task = addTask();
        task->fixedTaskType(c.type);
        task->addResourceWithID(person->uniqueID());
        // Counting starts once the person is assigned, since that step changes the task's amounts
        // too.
        PostCounter posts({Notifications::UndoManagerAddChanges});
        c.edit(task);
        EXPECT_EQ(task->startDate(), mon(8));
        // At half time a duration of 43200, a day and a half, carries 21600 seconds of effort and
        // ends on Tuesday at noon. The other way round, an effort of 14400 needs a duration of
        // 28800, one whole day.
        EXPECT_EQ(task->duration(), c.duration);
        EXPECT_EQ(task->effort(), c.effort);
        EXPECT_EQ(task->endDate(), c.end);
        // The edit changes both amounts, but it must be a single step to undo.
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 1);
    }
}

TEST_F(TaskSchedulingTest, WithAPersonAnOtherTaskTypeIgnoresDurationAndEffortEdits)
{
    Staff* person = addPerson();
    Task* task = addTask();
    task->addResourceWithID(person->uniqueID());
    // The type is changed only after the person is in place, when duration and effort both still
    // stand at 28800.
    task->fixedTaskType(2);
    task->duration(57600);
    task->effort(57600);
    // Types 0 and 1 turn such edits into new amounts. With type 2 and a person assigned, neither
    // edit has an effect, so the end stays where it was too.
    EXPECT_EQ(task->duration(), 28800);
    EXPECT_EQ(task->effort(), 28800);
    EXPECT_EQ(task->endDate(), mon(17));
}

// Records the posts of a few names for one task, "ChangeTask" with its
// "ReloadConnection".
class PostLog {
public:
    // The callbacks capture this object and the task pointer, so the log must stay in one place
    // and the task must outlive it.
    explicit PostLog(const Task* task)
    {
        const QStringList names = {Notifications::UndoManagerAddChanges, Notifications::ChangeTask,
                                   Notifications::RefrashSideInfoViews, Notifications::ChangeTaskStartDateObject,
                                   Notifications::ChangeTaskEndDateObject, Notifications::ChangeTaskDurationObject};
        for (const QString& name : names)
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this, task](const Notification& n) {
                    // The undo post is logged without looking at its object. The other names are
                    // kept only if they carry the id of the watched task, so posts about other
                    // items do not disturb the expected order.
                    if (n.name() == Notifications::UndoManagerAddChanges) {
                        m_log.append(n.name());
                    } else if (n.object().toLongLong() == task->uniqueID()) {
                        m_log.append(n.name() == Notifications::ChangeTask
                                         ? n.name() + QString::number(n.value(Notifications::ReloadConnection).toInt())
                                         : n.name());
                    }
                }));
    }
    const QStringList& log() const { return m_log; }

private:
    std::vector<ObserverToken> m_tokens;
    QStringList m_log;
};

TEST_F(TaskSchedulingTest, EditsAnnounceInTheirOrder)
{
    const struct {
        const char* name;
        std::function<void(Task*)> edit;
        QStringList expected;
    } cases[] = {
        {"start", [](Task* t) { t->startDate(wed(8)); },
         {"ChangeTask0", "RefrashSideInfoViews", "ChangeTask1", "ChangeTaskStartDateObject"}},
        {"end", [](Task* t) { t->endDate(wed(17)); },
         {"RefrashSideInfoViews", "ChangeTask1", "ChangeTaskEndDateObject"}},
        {"duration", [](Task* t) { t->duration(14400); },
         {"UndoManagerAddChanges", "ChangeTask0", "RefrashSideInfoViews", "ChangeTask1", "ChangeTaskDurationObject"}},
        {"effort", [](Task* t) { t->effort(14400); }, {"UndoManagerAddChanges", "ChangeTask1", "RefrashSideInfoViews"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        PostLog posts(task);
        c.edit(task);
        // Joining the names makes one comparison cover both the order and the number of posts, and
        // a failure prints the two sequences whole. Only the duration and effort rows expect an
        // undo record, and there it comes first.
        EXPECT_EQ(posts.log().join(QLatin1Char(',')).toStdString(), c.expected.join(QLatin1Char(',')).toStdString());
    }
}

TEST_F(TaskSchedulingTest, WithoutAStartADurationEditChangesOnlyDurationAndEffort)
{
    TaskArchiveData stored;
    stored.uniqueID = 900;
    stored.duration = stored.effort = 28800;
    // Tasks from addTask are placed at once, so a task without dates is made from archive data
    // instead. The test owns it.
    std::unique_ptr<Task> task = Task::initWithFactoryObject(stored, &document);
    task->duration(14400);
    EXPECT_EQ(task->duration(), 14400);
    EXPECT_EQ(task->effort(), 14400);
    // With no start there is nothing to count an end from, so both dates stay empty while the
    // effort still follows the duration.
    EXPECT_FALSE(task->startDate().has_value());
    EXPECT_FALSE(task->endDate().has_value());
}

TEST_F(TaskSchedulingTest, ADateChangeReachesTheParentAndTheSuccessors)
{
    Group* group = addGroup();
    Task* task = addTask(QStringLiteral("First"), group->uniqueID());
    Task* next = addTask(QStringLiteral("Next"));
    link(task, next);
    ASSERT_EQ(next->startDate(), tue(8));

    task->duration(57600);
    // Two days from Monday end on Tuesday at 17:00. The group has to take over that end, and the
    // linked task has to leave Tuesday for Wednesday.
    EXPECT_EQ(group->endDate(), tue(17));
    EXPECT_EQ(next->startDate(), wed(8));
    task->startDate(wed(8));
    EXPECT_EQ(group->startDate(), wed(8));
    // From Wednesday the two days run to Thursday 17:00, which in turn pushes the linked task to
    // Friday.
    EXPECT_EQ(group->endDate(), thu(17));
    EXPECT_EQ(next->startDate(), fri(8, 8));
    // The linked task stands outside the group, so its Friday shows in the end of the project and
    // not in that of the group.
    EXPECT_EQ(project->endDate(), fri(8, 17));
}

} // namespace

namespace {

TEST_F(ModelTest, WithoutAProjectStartNothingBoundsAStartEdit)
{
    Task* task = addTask();
    task->startDate(wed(8));
    // The start is cleared only after the task has been moved to Wednesday. With the lower bound
    // gone, the edit back to Tuesday has to be stored as given.
    project->setStartDate(std::nullopt);
    task->startDate(tue(8));
    EXPECT_EQ(task->startDate(), tue(8));
}

} // namespace
