#include "ModelFixture.h"
#include "PlanInvariants.h"

// The smallest runs of user edits in which the random runs
// (RandomEditTest.cpp) found the plan's rules broken, one test per fault.
// They are disabled while the faults stand; each is named in the list of
// known faults there, which goes with it when the fault is fixed.

namespace {

class EditRulesTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // An empty plan, as a new document has it: it ends where it starts.
        project->setEndDate(project->startDate());
    }

    qint64 add(TaskType kind, qint64 after = -1) { return project->addNewTask(kind, after); }
    TaskProtocolMTG* item(qint64 id) const { return project->taskFromID(id); }
    Task* task(qint64 id) const { return dynamic_cast<Task*>(project->taskFromID(id)); }
    Group* group(qint64 id) const { return dynamic_cast<Group*>(project->taskFromID(id)); }
    MileStone* milestone(qint64 id) const { return dynamic_cast<MileStone*>(project->taskFromID(id)); }
    Relation* link(qint64 from, qint64 to, ConnectType type, double lag = 0)
    {
        return Relation::createDefaultFrom(from, to, type, lag, &document);
    }
    // The plan's rules, without the re-dating checks and the plan's own
    // other end unless asked.
    QStringList broken(bool redate = false, bool planEnd = false)
    {
        PlanInvariants::Options options;
        options.redateCopy = redate;
        QStringList found = PlanInvariants::violations(*project, options);
        if (!planEnd)
            found.removeIf(
                [](const QString& v) { return PlanInvariants::ruleOf(v) == QStringLiteral("project-rollup"); });
        return found;
    }
};

} // namespace

// Forward: a later plan start moves an empty group's start but not its end.
TEST_F(EditRulesTest, AnEmptyGroupKeepsItsStartBeforeItsEnd)
{
    const qint64 first = add(TaskType::Task);
    const qint64 empty = add(TaskType::Group, first);
    ASSERT_EQ(item(empty)->father(), -1);
    project->startDate(at(2024, 3, 11, 12));
    EXPECT_LE(*item(empty)->startDate(), *item(empty)->endDate());
    EXPECT_GE(item(empty)->duration(), 0);
    EXPECT_EQ(broken(), QStringList());
}

// Backward: an earlier plan end leaves a grouped task where it was, ending
// after the plan and outside its group.
TEST_F(EditRulesTest, AnEarlierEndOfABackwardPlanCarriesGroupedTasks)
{
    // A working morning, and a Sunday.
    for (double end : {at(2024, 2, 19, 9, 30), at(2024, 3, 3, 0, 0)}) {
        SCOPED_TRACE(PlanInvariants::dateText(end).toStdString());
        SetUp();
        const qint64 holder = add(TaskType::Group);
        const qint64 inner = add(TaskType::Task, holder);
        ASSERT_EQ(item(inner)->father(), holder);
        project->direction(Direction::Backward);
        project->endDate(end);
        EXPECT_LE(*item(inner)->endDate(), end);
        EXPECT_LE(*item(inner)->endDate(), *item(holder)->endDate());
        EXPECT_EQ(broken(true), QStringList());
    }
}

// Switching to backward leaves a group's children at their forward dates:
// only a second re-date brings them to the plan's end.
TEST_F(EditRulesTest, SwitchingToBackwardCarriesGroupedTasksInOneStep)
{
    const qint64 holder = add(TaskType::Group);
    const qint64 inner = add(TaskType::Task, holder);
    add(TaskType::MileStone, inner);
    const qint64 late = add(TaskType::Task);
    task(late)->startDate(at(2024, 3, 13, 8));
    project->direction(Direction::Backward);
    const std::map<qint64, QString> once = PlanInvariants::scheduleDump(*project);
    EXPECT_EQ(item(inner)->endDate(), project->endDate());
    project->refreshAllTasks();
    EXPECT_EQ(PlanInvariants::scheduleDump(*project), once);
}

// Backward: a person assigned to a milestone at the plan's end moves it to
// the next working morning, after the plan's end.
TEST_F(EditRulesTest, AMilestoneAssignedInABackwardPlanStaysBeforeItsEnd)
{
    const qint64 point = add(TaskType::MileStone);
    project->direction(Direction::Backward);
    project->endDate(at(2024, 3, 7, 17));
    ASSERT_EQ(item(point)->startDate(), at(2024, 3, 7, 17));
    milestone(point)->addResourceWithID(addPerson()->uniqueID());
    EXPECT_EQ(item(point)->startDate(), at(2024, 3, 7, 17));
    EXPECT_EQ(broken(), QStringList());
}

// Forward: a new item that ends after the plan does not carry the plan's end.
TEST_F(EditRulesTest, ANewItemExtendsTheForwardPlanEnd)
{
    const qint64 made = add(TaskType::Task);
    EXPECT_EQ(project->endDate(), item(made)->endDate());
    EXPECT_EQ(broken(false, true), QStringList());
}

// A change of kind moves the item's end, but the plan's other end stays.
TEST_F(EditRulesTest, AChangeOfKindBringsThePlanEndAlong)
{
    const struct {
        const char* name;
        TaskType from;
        TaskType to;
    } cases[] = {
        {"a task of a week becomes a milestone", TaskType::Task, TaskType::MileStone},
        {"a milestone becomes a task of a day", TaskType::MileStone, TaskType::Task},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const qint64 changed = add(c.from);
        if (c.from == TaskType::Task)
            task(changed)->effort(144000);
        project->reloadDates();
        ASSERT_EQ(project->endDate(), item(changed)->endDate());
        project->transformTask(changed, c.to);
        EXPECT_EQ(project->endDate(), item(changed)->endDate());
    }
}

// Commands that re-date or re-parent items without any of them reporting a
// change leave the plan's open end where it was.
TEST_F(EditRulesTest, AnOutlineMoveOrAChangeOfDirectionBringsTheOpenEndAlong)
{
    {
        SCOPED_TRACE("back to forward after an end outside working time");
        const qint64 only = add(TaskType::Task);
        project->direction(Direction::Backward);
        project->endDate(at(2024, 3, 6, 7));
        ASSERT_EQ(item(only)->endDate(), at(2024, 3, 5, 17));
        project->direction(Direction::Forward);
        EXPECT_EQ(project->endDate(), item(only)->endDate());
        EXPECT_EQ(broken(false, true), QStringList());
    }
    {
        SCOPED_TRACE("backward: a week's task becomes the group of a day's task");
        SetUp();
        const qint64 holder = add(TaskType::Task);
        const qint64 inner = add(TaskType::Task, holder);
        task(holder)->effort(144000);
        project->direction(Direction::Backward);
        ASSERT_EQ(project->startDate(), item(holder)->startDate());
        project->moveTasksRight({inner});
        ASSERT_NE(group(holder), nullptr);
        EXPECT_EQ(project->startDate(), item(inner)->startDate());
        EXPECT_EQ(broken(false, true), QStringList());
    }
}

// Deleting the item that ends a forward plan (starts a backward one) leaves
// the plan's other end where that item was.
TEST_F(EditRulesTest, DeletingTheLastItemBringsThePlanEndBack)
{
    for (Direction direction : {Direction::Forward, Direction::Backward}) {
        SCOPED_TRACE(direction);
        SetUp();
        const qint64 first = add(TaskType::Task);
        const qint64 second = add(TaskType::Task, first);
        project->direction(direction);
        link(first, second, Relation::FS);
        const qint64 kept = direction == Direction::Forward ? first : second;
        project->removeTasks({direction == Direction::Forward ? second : first});
        if (direction == Direction::Forward)
            EXPECT_EQ(project->endDate(), item(kept)->endDate());
        else
            EXPECT_EQ(project->startDate(), item(kept)->startDate());
    }
}

// Forward: a later group start leaves the group's finish-to-start and
// finish-to-finish successors behind.
TEST_F(EditRulesTest, AGroupStartEditCarriesItsSuccessors)
{
    for (ConnectType type : {Relation::FS, Relation::FF}) {
        SCOPED_TRACE(storedConnectType(type));
        SetUp();
        const qint64 holder = add(TaskType::Group);
        add(TaskType::Task, holder);
        const qint64 after = add(TaskType::Task);
        ASSERT_NE(link(holder, after, type), nullptr);
        group(holder)->startDate(at(2024, 3, 20, 12));
        const double bounded = type == Relation::FS ? *item(after)->startDate() : *item(after)->endDate();
        EXPECT_GE(bounded, *item(holder)->endDate());
        EXPECT_EQ(broken(), QStringList());
    }
}

// Forward: a link into a group moves a group nested in it, but not the
// nested group's own finish-to-finish successor.
TEST_F(EditRulesTest, ANestedGroupMovedByItsParentsLinkCarriesItsSuccessors)
{
    const qint64 outer = add(TaskType::Group);
    const qint64 after = add(TaskType::MileStone);
    const qint64 before = add(TaskType::MileStone);
    const qint64 inner = add(TaskType::Group, outer);
    add(TaskType::MileStone, inner);
    ASSERT_EQ(item(inner)->father(), outer);
    ASSERT_NE(link(inner, after, Relation::FF), nullptr);
    ASSERT_NE(link(before, outer, Relation::SS, 1800), nullptr);
    EXPECT_EQ(item(inner)->endDate(), mon(8, 30));
    EXPECT_GE(*item(after)->endDate(), *item(inner)->endDate());
    EXPECT_EQ(broken(), QStringList());
}

// An effort of 0 is taken: placed on a Saturday the task starts on Monday
// and ends on Friday.
TEST_F(EditRulesTest, ATaskWithoutEffortNeverEndsBeforeItStarts)
{
    const qint64 idle = add(TaskType::Task);
    task(idle)->effort(0);
    task(idle)->startDate(at(2024, 3, 9, 8));
    EXPECT_LE(*item(idle)->startDate(), *item(idle)->endDate());
    EXPECT_EQ(broken(), QStringList());
}

// Forward: a start-to-finish successor changed into a milestone keeps the
// task's start as its date, before the lag allows.
TEST_F(EditRulesTest, AnItemChangedIntoAMilestoneKeepsItsLinks)
{
    const qint64 before = add(TaskType::MileStone);
    const qint64 changed = add(TaskType::Task, before);
    ASSERT_NE(link(before, changed, Relation::SF, 1800), nullptr);
    project->transformTask(changed, TaskType::MileStone);
    EXPECT_EQ(item(changed)->startDate(), mon(8, 30));
    EXPECT_EQ(broken(), QStringList());
}

// Forward: a start-to-finish successor that becomes a group when an item is
// indented below it keeps its start from the link and its end from the
// child: the group ends before it starts and the link's rule breaks.
TEST_F(EditRulesTest, ALinkedTaskThatBecomesAGroupCarriesItsChildren)
{
    for (bool indent : {true, false}) {
        SCOPED_TRACE(indent ? "indented below it" : "inserted into it");
        SetUp();
        const qint64 before = add(TaskType::Task);
        const qint64 later = add(TaskType::Task, before);
        ASSERT_NE(link(before, later, Relation::SF, 3600), nullptr);
        const qint64 point = add(TaskType::MileStone, later);
        if (indent) {
            project->moveTasksRight({point});
        } else {
            std::set<qint64> moved = {point};
            project->insertTasks(moved, later);
        }
        ASSERT_NE(group(later), nullptr);
        ASSERT_EQ(item(point)->father(), later);
        EXPECT_LE(*item(later)->startDate(), *item(later)->endDate());
        EXPECT_EQ(item(point)->startDate(), mon(9));
        EXPECT_EQ(broken(true), QStringList());
    }
}

// A shorter task is placed again as re-dating places it when a link on the
// end that moves depends on its length (forward a finish-to-finish or
// start-to-finish link into it, backward a start-to-start or start-to-finish
// link out of it); under the other links it keeps its anchored end (its start
// forward, its end backward). Shortened by duration or effort, with and
// without a person, for either task type.
TEST_F(EditRulesTest, ADurationEditKeepsTheLinksOfTheMovedEnd)
{
    const struct {
        const char* name;
        Direction direction;
        ConnectType type;
        double lag;
        bool successorEdited;
        bool lengthBound;
    } cases[] = {
        {"forward, finish-to-finish successor", Direction::Forward, Relation::FF, 0, true, true},
        {"forward, start-to-finish successor", Direction::Forward, Relation::SF, 14400, true, true},
        {"forward, finish-to-start successor", Direction::Forward, Relation::FS, 0, true, false},
        {"forward, start-to-start successor", Direction::Forward, Relation::SS, 14400, true, false},
        {"backward, start-to-start predecessor", Direction::Backward, Relation::SS, 14400, false, true},
        {"backward, start-to-finish predecessor", Direction::Backward, Relation::SF, 14400, false, true},
        {"backward, finish-to-start predecessor", Direction::Backward, Relation::FS, 0, false, false},
        {"backward, finish-to-finish predecessor", Direction::Backward, Relation::FF, 14400, false, false},
    };
    const struct {
        const char* name;
        bool effort;
        bool person;
        quint64 fixedType;
    } edits[] = {
        {"duration", false, false, 0},
        {"effort", true, false, 1},
        {"duration, with a person, fixed effort", false, true, 0},
        {"effort, with a person, fixed duration", true, true, 1},
    };
    for (const auto& e : edits) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + "; " + e.name);
            SetUp();
            const qint64 first = add(TaskType::Task);
            const qint64 second = add(TaskType::Task, first);
            Task* edited = task(c.successorEdited ? second : first);
            edited->fixedTaskType(e.fixedType);
            if (e.person)
                edited->addResourceWithID(addPerson()->uniqueID());
            project->direction(c.direction);
            ASSERT_NE(link(first, second, c.type, c.lag), nullptr);
            ASSERT_EQ(broken(true), QStringList());
            const std::optional<double> anchor =
                c.direction == Direction::Forward ? edited->startDate() : edited->endDate();
            const double length = c.successorEdited ? 3600 : 60;
            if (e.effort)
                edited->effort(length);
            else
                edited->duration(length);
            EXPECT_EQ(edited->duration(), length);
            EXPECT_EQ(broken(true), QStringList());
            if (!c.lengthBound)
                EXPECT_EQ(c.direction == Direction::Forward ? edited->startDate() : edited->endDate(), anchor);
            else
                EXPECT_NE(c.direction == Direction::Forward ? edited->startDate() : edited->endDate(), anchor);
        }
    }
}

// Forward: a second person halves a finish-to-finish successor's duration;
// it keeps its start and ends before the link allows.
TEST_F(EditRulesTest, ASecondPersonKeepsTheLinksOfTheMovedEnd)
{
    const qint64 first = add(TaskType::MileStone);
    const qint64 second = add(TaskType::Task, first);
    task(second)->addResourceWithID(addPerson(QStringLiteral("Anna"))->uniqueID());
    ASSERT_NE(link(first, second, Relation::FF, 28800), nullptr);
    ASSERT_EQ(broken(), QStringList());
    task(second)->addResourceWithID(addPerson(QStringLiteral("Ben"))->uniqueID());
    EXPECT_LT(item(second)->duration(), 28800);
    EXPECT_EQ(broken(), QStringList());
}

// A second person halves a fixed-effort task of a minute to 30 s; made a
// fixed-duration task it keeps that duration, and so does the plan read back.
TEST_F(EditRulesTest, AHalvedMinuteTaskIsReadBackAsStored)
{
    const qint64 only = add(TaskType::Task);
    task(only)->addResourceWithID(addPerson(QStringLiteral("Anna"))->uniqueID());
    task(only)->duration(60);
    task(only)->addResourceWithID(addPerson(QStringLiteral("Ben"))->uniqueID());
    ASSERT_EQ(broken(), QStringList());
    task(only)->fixedTaskType(1);
    EXPECT_EQ(broken(), QStringList());
}

// A change of the people on a fixed-effort task changes its length: it is
// placed again by the links on the end that moves, both ways.
TEST_F(EditRulesTest, ANewShareKeepsTheLinksOfTheMovedEnd)
{
    const struct {
        const char* name;
        Direction direction;
        ConnectType type;
    } cases[] = {
        {"forward, finish-to-finish successor", Direction::Forward, Relation::FF},
        {"forward, start-to-finish successor", Direction::Forward, Relation::SF},
        {"backward, start-to-start predecessor", Direction::Backward, Relation::SS},
        {"backward, start-to-finish predecessor", Direction::Backward, Relation::SF},
    };
    enum Edit { AddBen, RemoveBen, HalveAnna };
    for (Edit edit : {AddBen, RemoveBen, HalveAnna}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + "; edit " + std::to_string(edit));
            SetUp();
            const qint64 first = add(TaskType::Task);
            const qint64 second = add(TaskType::Task, first);
            Task* edited = task(c.direction == Direction::Forward ? second : first);
            const qint64 anna = addPerson(QStringLiteral("Anna"))->uniqueID();
            const qint64 ben = addPerson(QStringLiteral("Ben"))->uniqueID();
            edited->addResourceWithID(anna);
            if (edit == RemoveBen)
                edited->addResourceWithID(ben);
            project->direction(c.direction);
            ASSERT_NE(link(first, second, c.type, 28800), nullptr);
            ASSERT_EQ(broken(true), QStringList());
            const double before = edited->duration();
            if (edit == AddBen)
                edited->addResourceWithID(ben);
            else if (edit == RemoveBen)
                edited->removeResourceWithID(ben);
            else
                edited->setAssigment(50, anna);
            EXPECT_NE(edited->duration(), before);
            EXPECT_EQ(broken(true), QStringList());
        }
    }
}

// A person given to a fixed-duration task through its group's group keeps the
// task's length but places its end on the person's working time (12:00, not
// the equal 13:00 after lunch); the task's group follows.
TEST_F(EditRulesTest, APersonOnAFixedDurationTaskBringsItsGroupAlong)
{
    const qint64 holder = add(TaskType::Group);
    const qint64 inner = add(TaskType::Task, holder);
    ASSERT_EQ(item(inner)->father(), holder);
    const qint64 outer = project->groupTasks({holder});
    ASSERT_NE(group(outer), nullptr);
    task(inner)->fixedTaskType(1);
    task(inner)->endDate(at(2024, 3, 19, 13));
    ASSERT_EQ(broken(), QStringList());
    group(outer)->addResourceWithID(addPerson()->uniqueID());
    EXPECT_EQ(broken(), QStringList());
}

// A fixed-effort task whose only person works on it at 1% and which is then
// cut to 60 s keeps 0.6 s of effort, and so does the plan read back.
TEST_F(EditRulesTest, AShortTaskWithASmallShareIsReadBackAsStored)
{
    const qint64 holder = add(TaskType::Group);
    const qint64 inner = add(TaskType::Task, holder);
    Staff* person = addPerson();
    group(holder)->addResourceWithID(person->uniqueID());
    task(inner)->setAssigment(1, person->uniqueID());
    ASSERT_EQ(broken(), QStringList());
    task(inner)->duration(60);
    EXPECT_EQ(broken(), QStringList());
}

// Backward, a person's small share stretches a task that ends just before
// lunch; re-dated, the task is measured back from the plan's end, and found
// forward again by its effort that end fell past the break by rounding.
TEST_F(EditRulesTest, ARedatedTaskWithASmallShareEndsBeforeTheBreak)
{
    for (double share : {1.0, 3.0, 7.0}) {
        for (double length : {60.0, 120.0, 3600.0, 28800.0}) {
            for (bool grouped : {false, true}) {
                SCOPED_TRACE(QStringLiteral("share %1, %2 s%3").arg(share).arg(length).arg(grouped ? ", grouped" : "")
                                 .toStdString());
                SetUp();
                const qint64 holder = grouped ? add(TaskType::Group) : -1;
                const qint64 inner = add(TaskType::Task, holder);
                Staff* person = addPerson();
                task(inner)->addResourceWithID(person->uniqueID());
                task(inner)->duration(length);
                project->direction(Direction::Backward);
                project->endDate(at(2024, 3, 5, 12));
                ASSERT_EQ(broken(true), QStringList());
                task(inner)->setAssigment(share, person->uniqueID());
                EXPECT_EQ(broken(true), QStringList());
                item(inner)->enumerateStartDate();
                EXPECT_EQ(item(inner)->endDate(), at(2024, 3, 5, 12));
            }
        }
    }
}
