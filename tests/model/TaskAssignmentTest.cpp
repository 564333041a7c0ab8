/*
 * Checks how a task's duration, effort, dates, cost and resource lists react when people and
 * materials are assigned, changed or removed. The tests build a small project through the fixture,
 * act on one task and compare the outcome with figures worked out by hand in seconds. Work runs
 * from 08:00 to 17:00 with an hour of lunch, so a day is 28800 seconds, which is also the length
 * of a new task. Type 0 keeps the effort and lets the duration give way; type 1 keeps the duration
 * and lets the effort give way. Several table-driven tests create new people and a new task per
 * case, because earlier cases leave theirs in the same project.
 */
#include "ModelFixture.h"

#include <functional>

namespace {

// Extends the fixture's week to Thursday and Friday and adds tasks of a chosen type. The week
// starts on Monday 4 March 2024, so four working days from mon(8) end at thu(17).
class TaskAssignmentTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    // Backward from Friday 2024-03-08 18:00.
    void makeBackward()
    {
        project->setDirection(Direction::Backward);
        // 18:00 lies an hour after work ends, so a one-day task placed backward from here runs
        // from fri(8) to fri(17) and does not touch the project end itself.
        project->setEndDate(fri(18));
    }
    // The type is set while the task still has no resource, so the assignments that follow are
    // calculated by that type from the first one on.
    Task* addTaskOfType(quint64 type)
    {
        Task* task = addTask();
        task->fixedTaskType(type);
        return task;
    }
};

TEST_F(TaskAssignmentTest, AnAssignmentPostsAChangeOfTheTask)
{
    // The amounts and the other notices are checked for every kind in ItemAssignmentTest.
    for (const qint64 id : {addPerson()->uniqueID(), addMaterial()->uniqueID()}) {
        SCOPED_TRACE(id);
        Task* task = addTask();
        // Counting starts after the task exists, which keeps the posts of its creation out of the
        // result. The check accepts more than one post for the assignment.
        PostCounter posts({Notifications::ChangeTask});
        task->addResourceWithID(id);
        EXPECT_GE(posts.count(Notifications::ChangeTask), 1);
    }
}

TEST_F(TaskAssignmentTest, AssigningAgainOrAnUnknownIdChangesNothing)
{
    Staff* anna = addPerson();
    Task* task = addTask();
    task->addResourceWithID(anna->uniqueID());
    // An amount other than the default 100 makes a reset visible: if assigning again restored 100,
    // the map would differ and the duration would fall from 28800 / 0.4 = 72000 back to 28800.
    task->setAssigment(40, anna->uniqueID());
    const std::map<qint64, double> assigned = task->assignments();

    const qint64 ids[] = {anna->uniqueID(), 999};
    for (qint64 id : ids) {
        SCOPED_TRACE(id);
        PostCounter posts({Notifications::ChangeTask, Notifications::RefrashSideInfoViews,
                           Notifications::UndoManagerAddChanges, Notifications::ReloadAllInGantView});
        task->addResourceWithID(id);
        EXPECT_EQ(task->assignments(), assigned);
        EXPECT_TRUE(posts.posted().isEmpty());
        EXPECT_EQ(task->duration(), 72000);
    }
}

TEST_F(TaskAssignmentTest, PeopleAndMaterialsAreToldApart)
{
    Materials* a = addMaterial(QStringLiteral("A"));
    Staff* b = addPerson(QStringLiteral("B"));
    Materials* c = addMaterial(QStringLiteral("C"));
    Staff* d = addPerson(QStringLiteral("D"));
    Task* task = addTask();
    // The ids go in neither by kind nor by order of creation, so the two sets can only match if
    // the task sorts the ids by the kind of resource.
    for (qint64 id : {d->uniqueID(), c->uniqueID(), a->uniqueID(), b->uniqueID()})
        task->addResourceWithID(id);
    EXPECT_EQ(task->staffResources(), (std::set<qint64>{b->uniqueID(), d->uniqueID()}));
    EXPECT_EQ(task->materialResources(), (std::set<qint64>{a->uniqueID(), c->uniqueID()}));
}

TEST_F(TaskAssignmentTest, AnAmountEditPostsOneChangeOfTheTask)
{
    // The limits, the undo steps and the other notices are checked for every kind in ItemAssignmentTest.
    for (const qint64 id : {addPerson()->uniqueID(), addMaterial()->uniqueID()}) {
        SCOPED_TRACE(id);
        Task* task = addTask();
        task->addResourceWithID(id);
        PostCounter posts({Notifications::ChangeTask});
        task->setAssigment(50, id);
        EXPECT_EQ(posts.count(Notifications::ChangeTask), 1);
    }
}

TEST_F(TaskAssignmentTest, NudgesUpStartFromTheWholeAmount)
{
    // A task adds the step to the whole part of the amount; the other nudges are in ItemAssignmentTest.
    const struct {
        const char* name;
        bool material;
        double first;
        double step;
        // The fraction is dropped before the step is added: 40.5 becomes 40 and 40 + 5 gives 45,
        // where a plain sum would give 45.5. Likewise 2.7 becomes 2 and ends at 4, not 4.7.
        double stored;
    } cases[] = {
        {"person 40.5 up by 5", false, 40.5, 5, 45},
        {"material 2.7 up by 2", true, 2.7, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = c.material ? addMaterial()->uniqueID() : addPerson()->uniqueID();
        Task* task = addTask();
        task->addResourceWithID(id);
        task->setAssigment(c.first, id);
        task->addAssigment(c.step, id);
        EXPECT_EQ(task->assignments().at(id), c.stored);
    }
}

// Two people at 100 percent do two seconds of work per second. With type 0 the effort of 28800 is
// shared, 28800 / 2 = 14400, and the task ends at noon. With type 1 the day stays and the effort
// doubles to 57600.
TEST_F(TaskAssignmentTest, ASecondPersonShortensFixedEffortAndGrowsFixedDuration)
{
    const struct {
        quint64 type;
        double duration;
        double effort;
        double end;
    } cases[] = {
        {0, 14400, 28800, mon(12)},
        {1, 28800, 57600, mon(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Staff* anna = addPerson(QStringLiteral("Anna"));
        Staff* bert = addPerson(QStringLiteral("Bert"));
        Task* task = addTaskOfType(c.type);
        task->addResourceWithID(anna->uniqueID());
        // One person at full time leaves the one-day task as it was under both types. The test
        // stops here if that fails, since the figures for the second person start from this state.
        ASSERT_EQ(task->duration(), 28800);
        ASSERT_EQ(task->effort(), 28800);
        ASSERT_EQ(task->endDate(), mon(17));

        task->addResourceWithID(bert->uniqueID());
        EXPECT_EQ(task->startDate(), mon(8));
        EXPECT_EQ(task->duration(), c.duration);
        EXPECT_EQ(task->effort(), c.effort);
        EXPECT_EQ(task->endDate(), c.end);
        EXPECT_TRUE(bert->tasks().count(task->uniqueID()));
        // Each person contributes an entry of id and amount between bars; ids 11 and 12 would give
        // |11.100.0||12.100.0|.
        EXPECT_EQ(task->effortLineID(),
                  QStringLiteral("|%1.100.0||%2.100.0|").arg(anna->uniqueID()).arg(bert->uniqueID()));
    }
}

// At 50 percent a day of effort takes 28800 / 0.5 = 57600 seconds, so the first task ends on
// Tuesday evening instead of Monday. The linked task must move on by a day without being touched
// itself, and the project end must move with it.
TEST_F(TaskAssignmentTest, ASuccessorFollowsAFixedEffortAssignment)
{
    Staff* half = addPerson(QStringLiteral("Half"), 50);
    Task* task = addTask();
    Task* next = addTask();
    link(task, next);
    ASSERT_EQ(next->startDate(), tue(8));
    task->addResourceWithID(half->uniqueID());
    EXPECT_EQ(task->endDate(), tue(17));
    EXPECT_EQ(next->startDate(), wed(8));
    EXPECT_EQ(project->endDate(), wed(17));
}

TEST_F(TaskAssignmentTest, RemovingTheLastPerson)
{
    // A person at half time: two working days for one day of effort.
    const struct {
        quint64 type;
        double durationBefore;
        double effortBefore;
        double endBefore;
        double durationAfter;
        double effortAfter;
        double endAfter;
    } cases[] = {
        // The duration becomes the effort and follows the general working time.
        {0, 57600, 28800, tue(17), 28800, 28800, mon(17)},
        // The effort becomes the duration; the dates stay.
        {1, 28800, 14400, mon(17), 28800, 28800, mon(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Staff* half = addPerson(QStringLiteral("Half"), 50);
        Task* task = addTaskOfType(c.type);
        task->addResourceWithID(half->uniqueID());
        ASSERT_EQ(task->duration(), c.durationBefore);
        ASSERT_EQ(task->effort(), c.effortBefore);
        ASSERT_EQ(task->endDate(), c.endBefore);

        // Both types arrive at the same plain one-day task by different routes: type 0 shrinks the
        // duration from 57600 to the effort of 28800, type 1 raises the effort from 14400 to the
        // duration of 28800.
        task->removeResourceWithID(half->uniqueID());
        EXPECT_TRUE(task->assignments().empty());
        EXPECT_TRUE(task->orderResources().empty());
        EXPECT_EQ(task->effortLineID(), QStringLiteral("None"));
        EXPECT_FALSE(half->tasks().count(task->uniqueID()));
        EXPECT_EQ(task->startDate(), mon(8));
        EXPECT_EQ(task->duration(), c.durationAfter);
        EXPECT_EQ(task->effort(), c.effortAfter);
        EXPECT_EQ(task->endDate(), c.endAfter);
    }
}

// The rows expect equal figures, but each type has to undo a different change. The second person
// had halved the duration to 14400 under type 0 and doubled the effort to 57600 under type 1;
// removing one person must bring either back to 28800.
TEST_F(TaskAssignmentTest, RemovingOneOfTwoPeople)
{
    const struct {
        quint64 type;
        double duration;
        double effort;
        double end;
    } cases[] = {
        {0, 28800, 28800, mon(17)},
        {1, 28800, 28800, mon(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Staff* anna = addPerson(QStringLiteral("Anna"));
        Staff* bert = addPerson(QStringLiteral("Bert"));
        Task* task = addTaskOfType(c.type);
        task->addResourceWithID(anna->uniqueID());
        task->addResourceWithID(bert->uniqueID());
        task->removeResourceWithID(anna->uniqueID());
        EXPECT_EQ(task->orderResources(), std::vector<qint64>{bert->uniqueID()});
        EXPECT_EQ(task->effortLineID(), QStringLiteral("|%1.100.0|").arg(bert->uniqueID()));
        EXPECT_EQ(task->duration(), c.duration);
        EXPECT_EQ(task->effort(), c.effort);
        EXPECT_EQ(task->endDate(), c.end);
    }
}

// Type 0 divides the effort by the rate: at 25 percent 28800 / 0.25 = 115200, four days, Monday to
// Thursday. Type 1 multiplies the duration by the rate: 28800 * 0.25 = 7200 of effort, with the
// end unmoved.
TEST_F(TaskAssignmentTest, AmountChangesRedateByTheTaskType)
{
    const struct {
        const char* name;
        quint64 type;
        double amount;
        double duration;
        double effort;
        double end;
    } cases[] = {
        {"fixed effort at 50", 0, 50, 57600, 28800, tue(17)},
        {"fixed effort at 25", 0, 25, 115200, 28800, thu(17)},
        {"fixed duration at 50", 1, 50, 28800, 14400, mon(17)},
        {"fixed duration at 25", 1, 25, 28800, 7200, mon(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Staff* anna = addPerson();
        Task* task = addTaskOfType(c.type);
        task->addResourceWithID(anna->uniqueID());
        task->setAssigment(c.amount, anna->uniqueID());
        EXPECT_EQ(task->startDate(), mon(8));
        EXPECT_EQ(task->duration(), c.duration);
        EXPECT_EQ(task->effort(), c.effort);
        EXPECT_EQ(task->endDate(), c.end);
        EXPECT_EQ(project->lastTaskEditedID(), task->uniqueID());
    }
}

// Going backward, the end is the fixed point and a new duration moves the start. Two days reach
// back from Friday evening to thu(8), and half a day of 14400 seconds reaches back to fri(13),
// just after lunch.
TEST_F(TaskAssignmentTest, InABackwardProjectAssignmentChangesKeepTheEnd)
{
    makeBackward();
    const struct {
        const char* name;
        quint64 type;
        // Receives the task, the person already assigned to it and a second person who is still
        // free, so that one loop can run changes that need different people.
        std::function<void(Task*, Staff*, Staff*)> change;
        double start;
        double duration;
        double effort;
    } cases[] = {
        {"fixed effort, half time", 0, [](Task* t, Staff* a, Staff*) { t->setAssigment(50, a->uniqueID()); }, thu(8),
         57600, 28800},
        {"fixed effort, second person", 0, [](Task* t, Staff*, Staff* b) { t->addResourceWithID(b->uniqueID()); },
         fri(13), 14400, 28800},
        {"fixed duration, half time", 1, [](Task* t, Staff* a, Staff*) { t->setAssigment(50, a->uniqueID()); }, fri(8),
         28800, 14400},
        {"fixed effort, person removed after half time", 0,
         [](Task* t, Staff* a, Staff*) {
             // Halving the rate first moves the start to Thursday, so the removal has to bring it
             // back to fri(8) and not merely leave it where it was.
             t->setAssigment(50, a->uniqueID());
             t->removeResourceWithID(a->uniqueID());
         },
         fri(8), 28800, 28800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Staff* anna = addPerson(QStringLiteral("Anna"));
        Staff* bert = addPerson(QStringLiteral("Bert"));
        Task* task = addTaskOfType(c.type);
        task->addResourceWithID(anna->uniqueID());
        ASSERT_EQ(task->endDate(), fri(17));
        ASSERT_EQ(task->startDate(), fri(8));
        c.change(task, anna, bert);
        EXPECT_EQ(task->endDate(), fri(17));
        EXPECT_EQ(task->startDate(), c.start);
        EXPECT_EQ(task->duration(), c.duration);
        EXPECT_EQ(task->effort(), c.effort);
    }
}

// Under type 2 a person gets no entry in the task's assignments while a material is entered with
// its starting amount of 1. The two sides can therefore disagree: the person lists the task, but
// the task does not list the person.
TEST_F(TaskAssignmentTest, AnOtherTaskTypeLeavesThePersonsEntryAlone)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    Task* task = addTaskOfType(2);
    task->addResourceWithID(anna->uniqueID());
    task->addResourceWithID(cement->uniqueID());
    EXPECT_FALSE(task->assignments().count(anna->uniqueID()));
    EXPECT_EQ(task->assignments().at(cement->uniqueID()), 1);
    // The resource side still changes.
    EXPECT_TRUE(anna->tasks().count(task->uniqueID()));
    EXPECT_EQ(task->duration(), 28800);
    EXPECT_EQ(task->endDate(), mon(17));
}

// With the block flag set, the entry goes but no new calculation runs, so the two days from the
// half-time person stay even after the flag is cleared. The same removal without the flag gives
// 28800 and mon(17), as in RemovingTheLastPerson.
TEST_F(TaskAssignmentTest, DuringABlockOperationARemovalOnlyDropsTheKey)
{
    Staff* half = addPerson(QStringLiteral("Half"), 50);
    Task* task = addTask();
    task->addResourceWithID(half->uniqueID());
    ASSERT_EQ(task->duration(), 57600);
    project->setBlockOperation(true);
    task->removeResourceWithID(half->uniqueID());
    project->setBlockOperation(false);
    EXPECT_TRUE(task->assignments().empty());
    EXPECT_EQ(task->duration(), 57600);
    EXPECT_EQ(task->endDate(), tue(17));
}

TEST_F(TaskAssignmentTest, RemovingAnAssignmentWhoseResourceIsGoneRemovesTheKey)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    // The ids are copied now because the resources belong to the project that is replaced below;
    // from then on the test works with the numbers and leaves the pointers alone.
    const qint64 annaID = anna->uniqueID();
    const qint64 cementID = cement->uniqueID();
    TaskArchiveData stored;
    stored.uniqueID = 500;
    stored.title = QStringLiteral("Stored");
    stored.startDate = mon(8);
    stored.endDate = mon(17);
    stored.duration = stored.effort = 28800;
    // Keys and values are parallel lists matched by position: the person gets 100 and the material
    // 3.
    stored.resourcesKeys = {annaID, cementID};
    stored.resourcesValues = {100, 3};
    std::unique_ptr<Task> task = Task::initWithFactoryObject(stored, &document);
    ASSERT_EQ(task->assignments().size(), 2u);

    // The project is replaced by one without those resources.
    document.setProject(std::make_unique<Project>(&document));
    // The fixture's pointer still refers to the replaced project and has to be set again before it
    // is used.
    project = document.project();
    ASSERT_EQ(project->resourceFromID(annaID), nullptr);

    for (qint64 id : {annaID, cementID}) {
        SCOPED_TRACE(id);
        task->removeResourceWithID(id);
        EXPECT_FALSE(task->assignments().count(id));
    }
    EXPECT_TRUE(task->assignments().empty());
    EXPECT_TRUE(task->orderResources().empty());
    EXPECT_EQ(task->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(task->resourcesCost(), 0);
}

TEST_F(TaskAssignmentTest, DeletingATaskTakesItsIdOutOfItsResources)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    Task* doomed = addTask(QStringLiteral("Doomed"));
    Task* kept = addTask(QStringLiteral("Kept"));
    for (Task* task : {doomed, kept}) {
        task->addResourceWithID(anna->uniqueID());
        task->addResourceWithID(cement->uniqueID());
    }
    doomed->setAssigment(3, cement->uniqueID());
    kept->setAssigment(2, cement->uniqueID());
    // The material sums the amounts of its tasks in unit, 3 + 2 = 5, and counts the tasks in
    // totalUses. Different amounts show whose share is taken off on deletion: 2 must remain, not
    // 3.
    ASSERT_EQ(cement->unit(), 5);
    ASSERT_EQ(cement->totalUses(), 2);
    // Read before the removal, as the test does not touch the deleted task afterwards.
    const qint64 id = doomed->uniqueID();

    project->removeTask(id);
    EXPECT_EQ(anna->tasks(), std::set<qint64>{kept->uniqueID()});
    EXPECT_EQ(cement->tasks(), std::set<qint64>{kept->uniqueID()});
    EXPECT_EQ(cement->unit(), 2);
    EXPECT_EQ(cement->totalUses(), 1);
}

TEST_F(TaskAssignmentTest, CostOfTheAssignments)
{
    Group* group = addGroup();
    Staff* half = addPerson(QStringLiteral("Half"), 50);
    half->setCostPerHour(20);
    half->setCostToUse(5);
    Materials* cement = addMaterial();
    cement->setCostToUse(10);
    Task* task = addTask(QStringLiteral("Costly"), group->uniqueID());
    Task* other = addTask(QStringLiteral("Other"), group->uniqueID());

    int announced = 0;
    task->addSafeObserver(this, QStringLiteral("resourcesCost"), 0, [&announced](const KeyValueChange&) { ++announced; });
    // Nothing assigned, nothing stored: 0 and no announcement.
    EXPECT_EQ(task->recalculateResourcesCost(), 0);
    EXPECT_EQ(announced, 0);

    task->addResourceWithID(half->uniqueID());
    task->addResourceWithID(cement->uniqueID());
    task->setAssigment(3, cement->uniqueID());
    // 16 hours at half time: 8 hours of work at 20, half a use at 5, and
    // three units at 10.
    EXPECT_EQ(task->resourcesCost(), 8 * 20 + 2.5 + 30);
    EXPECT_EQ(task->totalCost(), task->resourcesCost());
    EXPECT_EQ(group->resourcesCost(), task->resourcesCost());

    // The assignments above changed the cost and announced it, so the counter starts again.
    // Recalculating to the same 192.5 must stay silent.
    announced = 0;
    EXPECT_EQ(task->recalculateResourcesCost(), 192.5);
    EXPECT_EQ(announced, 0);
    cement->setCostToUse(20);
    // Three units now cost 60 instead of 30, so 192.5 becomes 222.5. The new price and the
    // recalculation together give a single announcement.
    EXPECT_EQ(task->recalculateResourcesCost(), 222.5);
    EXPECT_EQ(announced, 1);

    other->addResourceWithID(cement->uniqueID());
    // The group adds up its tasks: 222.5 plus one unit at 20 for the other task. Once the first
    // task is emptied below, that 20 is what remains.
    EXPECT_EQ(group->resourcesCost(), 242.5);

    task->removeResourceWithID(half->uniqueID());
    task->removeResourceWithID(cement->uniqueID());
    EXPECT_EQ(task->resourcesCost(), 0);
    EXPECT_EQ(group->resourcesCost(), 20);
    // The observer holds a reference to the local counter, so it must be gone before the counter
    // goes out of scope.
    task->removeSafeObserver(this, QStringLiteral("resourcesCost"));
}

TEST_F(TaskAssignmentTest, WorkOnOnePerson)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    Staff* idle = addPerson(QStringLiteral("Idle"));
    Task* task = addTaskOfType(1);
    // With type 1 the two days stay when the person drops to 50 percent, which makes the work of
    // that person 57600 * 0.5 = 28800. A material, an unassigned person and an unknown id count as
    // no work.
    task->duration(57600);
    task->addResourceWithID(anna->uniqueID());
    task->addResourceWithID(cement->uniqueID());
    task->setAssigment(50, anna->uniqueID());
    ASSERT_EQ(task->endDate(), tue(17));

    const struct {
        qint64 id;
        double work;
    } cases[] = {
        {anna->uniqueID(), 28800},
        {cement->uniqueID(), 0},
        {idle->uniqueID(), 0},
        {999, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(task->assigmentEffortForResource(c.id), c.work);
    }
}

// The done effort is held between 0 and the effort of 28800: 30000 comes down to the effort, -5
// goes up to 0, and values inside the range or on its upper edge stay.
TEST_F(TaskAssignmentTest, CheckingTheDoneEffortKeepsItWithinTheEffort)
{
    const struct {
        double done;
        double kept;
    } cases[] = {
        {30000, 28800},
        {-5, 0},
        {28800, 28800},
        {1000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        TaskArchiveData stored;
        stored.uniqueID = 700;
        stored.startDate = mon(8);
        stored.endDate = mon(17);
        stored.duration = stored.effort = 28800;
        stored.effortDone = c.done;
        std::unique_ptr<Task> task = Task::initWithFactoryObject(stored, &document);
        task->checkEffortDone();
        EXPECT_EQ(task->effortDone(), c.kept);
    }
}

TEST_F(TaskAssignmentTest, DurationFromADateAndEffortForTheDuration)
{
    Staff* half = addPerson(QStringLiteral("Half"), 50);
    // Besides the start and end of a working day, the dates include a moment in the lunch break
    // and a Saturday, where a calculation along the calendar would be most likely to give another
    // answer.
    const double dates[] = {mon(8), tue(12, 30), at(2024, 3, 9, 10), wed(17)};
    const struct {
        quint64 type;
        double duration;
        double newEffort;
    } cases[] = {
        // Fixed duration (and type 2) answer the stored duration at any date.
        {1, 28800, 14400},
        {2, 28800, 14400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Task* task = addTaskOfType(1);
        task->addResourceWithID(half->uniqueID());
        // The person is assigned under type 1 first, because type 2 would leave the entry out and
        // the 50 percent behind the expected effort of 14400 would be missing.
        task->fixedTaskType(c.type);
        ASSERT_EQ(task->duration(), 28800);
        for (double date : dates) {
            for (bool fromStart : {true, false}) {
                SCOPED_TRACE(date);
                EXPECT_EQ(task->durationFromDate(date, fromStart), c.duration);
            }
        }
        EXPECT_EQ(task->newEffort(), c.newEffort);
    }

    // Fixed effort: the duration of the effort at the person's rate.
    Task* task = addTaskOfType(0);
    task->addResourceWithID(half->uniqueID());
    // Two days at half time cover the effort, 28800 / 0.5 = 57600, and the effort for that
    // duration is the 28800 the task already has.
    EXPECT_EQ(task->durationFromDate(wed(8), true), 57600);
    EXPECT_EQ(task->newEffort(), 28800);
    // A type outside 0 to 2 gives 0 for both questions, not the stored figures.
    task->fixedTaskType(5);
    EXPECT_EQ(task->durationFromDate(wed(8), true), 0);
    EXPECT_EQ(task->newEffort(), 0);
}

// The project starts at 07:00, before work begins, to tell two cases apart: -1 moves the start to
// the first working moment at 08:00, while an id without a group returns the raw 07:00.
TEST_F(TaskAssignmentTest, DefaultStartUnderAParent)
{
    project->setStartDate(mon(7));
    Group* group = addGroup();
    group->setDates(tue(10), wed(17));
    Task* task = addTask();
    EXPECT_EQ(task->defaultStartDate(-1), mon(8));
    EXPECT_EQ(task->defaultStartDate(group->uniqueID()), tue(10));
    EXPECT_EQ(task->defaultStartDate(4242), mon(7));

    makeBackward();
    // Backward, the default start lies one working day before the end that applies: the project's
    // Friday evening gives fri(8), and the group's wed(17) gives wed(8).
    EXPECT_EQ(task->defaultStartDate(-1), fri(8));
    EXPECT_EQ(task->defaultStartDate(group->uniqueID()), wed(8));
}

} // namespace
