#include "ModelFixture.h"
#include "PlanInvariants.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

// A plan's dates follow from the plan: people given to its tasks one at a
// time, in any order, or stored all at once and the plan re-dated, end with
// the same dates, bit for bit, and a whole re-date changes none of them.

namespace {

struct PlannedLink {
    int from;
    int to;
    ConnectType type;
    double lag;
};

struct PlannedPerson {
    double unit = 100;
    // A week day (1 Sunday ... 7 Saturday) the person's own calendar has
    // off, or 0 for none.
    int dayOff = 0;
};

// Everything a plan is made of, drawn from a seed, so that the same plan can
// be made more than once.
struct Shape {
    Direction direction = Direction::Forward;
    // Per task: its group (an index into the groups), its duration and its
    // kind of scheduling.
    std::vector<int> groupOf;
    std::vector<double> durations;
    std::vector<quint64> fixedTypes;
    int groupCount = 0;
    std::vector<PlannedLink> links;
    // From a task into a later group (`to` is the group's index).
    std::vector<PlannedLink> groupLinks;
    std::vector<PlannedPerson> people;
    // Task index, person index.
    std::vector<std::pair<int, int>> assignments;
};

Shape randomShape(unsigned seed, Direction direction)
{
    std::mt19937 random(seed);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Shape shape;
    shape.direction = direction;
    shape.groupCount = 1 + below(3);
    const int tasks = 8 + below(20);
    for (int t = 0; t < tasks; ++t) {
        shape.groupOf.push_back(std::min(shape.groupCount - 1, t * shape.groupCount / tasks));
        // Half hours to three days, so that ends fall within and at the
        // close of working pieces.
        shape.durations.push_back(1800.0 * (1 + below(48)));
        shape.fixedTypes.push_back(below(3) == 0 ? 1 : 0);
    }
    static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
    static constexpr double lags[] = {0.0, 0.0, 3600.0, -1800.0, 8 * 3600.0, -4 * 3600.0};
    const int links = tasks + below(tasks);
    for (int k = 0; k < links; ++k) {
        const int from = below(tasks - 1);
        const int to = from + 1 + below(std::min(8, tasks - 1 - from));
        const bool twice = std::any_of(shape.links.begin(), shape.links.end(),
                                       [&](const PlannedLink& l) { return l.from == from && l.to == to; });
        if (!twice)
            shape.links.push_back({from, to, types[below(4)], lags[below(6)]});
    }
    // Links into groups, whose bounds count on the working time their
    // children's people make.
    for (int k = 0; k < 2 && shape.groupCount > 1; ++k) {
        const int group = 1 + below(shape.groupCount - 1);
        int from = -1;
        for (int t = 0; t < tasks; ++t) {
            if (shape.groupOf[t] < group && below(2) == 0)
                from = t;
        }
        if (from >= 0)
            shape.groupLinks.push_back({from, group, types[below(4)], lags[below(6)]});
    }
    const int people = 2 + below(5);
    for (int p = 0; p < people; ++p) {
        PlannedPerson person;
        person.unit = below(4) == 0 ? 50 : 100;
        // Monday, Wednesday or Friday off for some.
        person.dayOff = below(3) == 0 ? 2 + 2 * below(3) : 0;
        shape.people.push_back(person);
    }
    for (int t = 0; t < tasks; ++t) {
        if (below(5) < 2)
            continue;
        const int first = below(people);
        shape.assignments.push_back({t, first});
        if (below(4) == 0)
            shape.assignments.push_back({t, (first + 1 + below(people - 1)) % people});
    }
    return shape;
}

// A plan made from a shape, with its people but nobody assigned yet.
struct ShapedPlan {
    InMemoryDocument document;
    Project* project = nullptr;
    std::vector<Task*> tasks;
    std::vector<Group*> groups;
    std::vector<qint64> people;

    explicit ShapedPlan(const Shape& shape)
    {
        makeStandardProject(document);
        project = document.project();
        project->setEndDate(DateHelper::dateFrom(2024, 6, 28, 17));
        project->direction(shape.direction);
        for (const PlannedPerson& planned : shape.people) {
            const qint64 id = project->resourceCurID();
            project->setResourceCurID(id + 1);
            auto made = std::make_unique<Staff>(&document, id, QStringLiteral("Person %1").arg(people.size() + 1));
            made->setUnit(planned.unit);
            Staff* person = made.get();
            project->addResourcesObject(std::move(made));
            // Every person works on a calendar of their own, which follows
            // the plan's.
            CVCalendar* own = project->calendarStore().addCalendar(CVCalendar::initWithResource(*person, &document));
            if (planned.dayOff != 0) {
                own->setWeekDayWorking(planned.dayOff, false);
                project->calendarsWasChanged({own});
            }
            people.push_back(id);
        }
        for (int g = 0; g < shape.groupCount; ++g)
            groups.push_back(static_cast<Group*>(project->addTasksObject(
                Group::initWithDefaultsAndTitle(QStringLiteral("Group"), -1, -1, &document))));
        for (std::size_t t = 0; t < shape.groupOf.size(); ++t) {
            const qint64 father = groups[static_cast<std::size_t>(shape.groupOf[t])]->uniqueID();
            auto* task = static_cast<Task*>(
                project->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("Task"), -1, father, &document)));
            task->father(father);
            task->fixedTaskType(shape.fixedTypes[t]);
            task->duration(shape.durations[t]);
            tasks.push_back(task);
        }
        project->formWBSStrings();
        for (const PlannedLink& planned : shape.links) {
            Task* from = tasks[static_cast<std::size_t>(planned.from)];
            Task* to = tasks[static_cast<std::size_t>(planned.to)];
            Relation::createDefaultFrom(from->uniqueID(), to->uniqueID(), planned.type, planned.lag, &document);
        }
        for (const PlannedLink& planned : shape.groupLinks) {
            Task* from = tasks[static_cast<std::size_t>(planned.from)];
            Group* to = groups[static_cast<std::size_t>(planned.to)];
            Relation::createDefaultFrom(from->uniqueID(), to->uniqueID(), planned.type, planned.lag, &document);
        }
    }

    // One assignment through the editing path, as the user makes it.
    void assign(const std::pair<int, int>& assignment)
    {
        tasks[static_cast<std::size_t>(assignment.first)]->addResourceWithID(
            people[static_cast<std::size_t>(assignment.second)]);
    }

    // Every assignment stored as a plan read from a file holds it, then the
    // time lines built again and the whole plan re-dated.
    void storeAtOnce(const std::vector<std::pair<int, int>>& assignments)
    {
        for (const auto& [t, p] : assignments) {
            Task* task = tasks[static_cast<std::size_t>(t)];
            auto* person = static_cast<Staff*>(project->resourceFromID(people[static_cast<std::size_t>(p)]));
            task->setAssignmentAmount(person->uniqueID(), static_cast<double>(person->unitsForAssign()));
            person->addTaskWithID(task->uniqueID());
        }
        for (Task* task : tasks)
            task->refreshLineID();
        project->timeLines()->refreshAllWithStaffs(std::nullopt);
        // A task of fixed length does its people's work over that length,
        // as a plan read from a file holds it.
        for (Task* task : tasks)
            if (task->fixedTaskType() == 1)
                task->effort(task->newEffort());
        project->refreshAllTasks();
    }

    using Dates = std::tuple<std::optional<double>, std::optional<double>, double, double>;
    // Every task's and group's dates, duration and effort, exactly.
    std::vector<Dates> dates() const
    {
        std::vector<Dates> all;
        for (const Task* task : tasks)
            all.emplace_back(task->startDate(), task->endDate(), task->duration(), task->effort());
        for (const Group* group : groups)
            all.emplace_back(group->startDate(), group->endDate(), group->duration(), group->effort());
        return all;
    }
};

std::string datesText(const ShapedPlan::Dates& dates)
{
    const auto text = [](std::optional<double> date) {
        return date ? PlanInvariants::dateText(date).toStdString() + " (" + std::to_string(*date) + ")"
                    : std::string("none");
    };
    return text(std::get<0>(dates)) + " .. " + text(std::get<1>(dates)) + " duration "
           + std::to_string(std::get<2>(dates)) + " effort " + std::to_string(std::get<3>(dates));
}

// The first place where two plans' dates differ, as text, or nothing.
std::string firstDifference(const ShapedPlan& one, const ShapedPlan& other)
{
    const std::vector<ShapedPlan::Dates> a = one.dates();
    const std::vector<ShapedPlan::Dates> b = other.dates();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const std::string what = i < one.tasks.size() ? "task " + std::to_string(i)
                                                      : "group " + std::to_string(i - one.tasks.size());
        return what + ": " + datesText(a[i]) + " vs " + datesText(b[i]);
    }
    return {};
}

} // namespace

// Anna works half time and never on Wednesdays, Ben full time. A task of
// twelve hours' work follows, an hour later, a task that ends on Wednesday
// at 09:00. With both of them it starts on Wednesday at 10:00, when Ben
// works, and ends on Thursday at 12:00 (six hours of Ben's, then four of
// both), whoever was given to it first. Given Anna first, it stayed on
// Thursday at 09:00, where her working time alone had put it.
TEST(AssignmentOrderTest, APersonWhoWidensTheWorkingTimeBringsTheTaskBackInEitherOrder)
{
    Shape shape;
    shape.groupOf = {0, 0};
    shape.groupCount = 1;
    shape.durations = {17 * 3600.0, 12 * 3600.0};
    shape.fixedTypes = {0, 0};
    shape.links = {{0, 1, Relation::FS, 3600.0}};
    shape.people = {{50, 4}, {100, 0}};
    for (const bool annaFirst : {true, false}) {
        SCOPED_TRACE(annaFirst ? "Anna first" : "Ben first");
        ShapedPlan plan(shape);
        plan.assign({1, annaFirst ? 0 : 1});
        plan.assign({1, annaFirst ? 1 : 0});
        const Task* task = plan.tasks[1];
        EXPECT_EQ(plan.tasks[0]->endDate(), DateHelper::dateFrom(2024, 3, 6, 9));
        EXPECT_EQ(task->startDate(), DateHelper::dateFrom(2024, 3, 6, 10));
        EXPECT_EQ(task->endDate(), DateHelper::dateFrom(2024, 3, 7, 12));
        EXPECT_EQ(task->duration(), 10 * 3600.0);
        EXPECT_EQ(task->effort(), 12 * 3600.0);
    }
}

// Only people whose own calendar works at a time add working time there,
// so a person with no calendar at all works never, and a task given only
// such a person cannot be placed: it keeps the dates it had, through a
// whole re-date too, and its dates then tell when it was given the person
// rather than where its links would put it. Every person the plan's own
// editing, the file reader and the import make has a calendar of their own;
// plans made for measuring must give them one as well.
class NoWorkingTimeTest : public ModelTest {};

TEST_F(NoWorkingTimeTest, ATaskWhosePeopleNeverWorkKeepsItsDates)
{
    Task* before = addTask(QStringLiteral("Before"));
    before->duration(8 * 3600.0);
    Task* after = addTask(QStringLiteral("After"));
    link(before, after, Relation::FS);
    const qint64 id = project->resourceCurID();
    project->setResourceCurID(id + 1);
    project->addResourcesObject(std::make_unique<Staff>(&document, id, QStringLiteral("Nobody's calendar")));
    after->addResourceWithID(id);
    EXPECT_EQ(after->startDate(), tue(8));
    EXPECT_EQ(after->endDate(), tue(17));
    project->startDate(at(2024, 3, 11, 8));
    EXPECT_EQ(before->startDate(), at(2024, 3, 11, 8));
    EXPECT_EQ(after->startDate(), tue(8)) << "placed although no one works on it";
    EXPECT_EQ(after->endDate(), tue(17));
}

namespace {

// Many random plans (every link type, between tasks and into groups, lags
// and leads, fixed effort and
// fixed duration, people at full and half time, some with a day off): the
// same assignments made one by one in two random orders, and stored at
// once, give the same dates, and a whole re-date keeps them; so do some of
// them taken away again in two orders, and only the rest stored.
void checkAssignmentOrders(Direction direction)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Shape shape = randomShape(seed, direction);
        std::mt19937 random(seed * 7919u);
        std::vector<std::pair<int, int>> shuffled = shape.assignments;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        ShapedPlan first(shape);
        for (const auto& assignment : shuffled)
            first.assign(assignment);
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        ShapedPlan second(shape);
        for (const auto& assignment : shuffled)
            second.assign(assignment);
        EXPECT_EQ(firstDifference(first, second), "") << "two orders";
        {
            ShapedPlan atOnce(shape);
            atOnce.storeAtOnce(shape.assignments);
            EXPECT_EQ(firstDifference(second, atOnce), "") << "one by one, then stored at once";
        }
        first.project->refreshAllTasks();
        EXPECT_EQ(firstDifference(first, second), "") << "re-dated";

        const std::size_t kept = shuffled.size() / 2;
        const std::vector<std::pair<int, int>> rest(shuffled.begin(), shuffled.begin() + static_cast<long>(kept));
        std::vector<std::pair<int, int>> gone(shuffled.begin() + static_cast<long>(kept), shuffled.end());
        for (ShapedPlan* plan : {&first, &second}) {
            std::shuffle(gone.begin(), gone.end(), random);
            for (const auto& [t, p] : gone)
                plan->tasks[static_cast<std::size_t>(t)]->removeResourceWithID(plan->people[static_cast<std::size_t>(p)]);
        }
        EXPECT_EQ(firstDifference(first, second), "") << "taken away in two orders";
        ShapedPlan fewer(shape);
        fewer.storeAtOnce(rest);
        EXPECT_EQ(firstDifference(first, fewer), "") << "taken away, then the rest stored at once";
    }
}

} // namespace

TEST(AssignmentOrderTest, DatesDoNotDependOnTheOrderOfAssignments)
{
    checkAssignmentOrders(Direction::Forward);
}

TEST(AssignmentOrderTest, BackwardDatesDoNotDependOnTheOrderOfAssignments)
{
    checkAssignmentOrders(Direction::Backward);
}

// Backward, a task of four and a half hours' work by Anna, who has Mondays
// off, and Ben ends at the plan's end on a Friday; both work that day, so it
// starts at 14:45, however its people came. Stored at once and re-dated, it
// took the length its work has after that end, where only Ben works on
// Monday, and started at 11:30.
TEST(AssignmentOrderTest, ABackwardTaskStandsWhereItsBoundsPutItWhoeverCameFirst)
{
    Shape shape;
    shape.direction = Direction::Backward;
    shape.groupOf = {0};
    shape.groupCount = 1;
    shape.durations = {4.5 * 3600.0};
    shape.fixedTypes = {0};
    shape.people = {{100, 2}, {100, 0}};
    shape.assignments = {{0, 0}, {0, 1}};
    const auto expectPlaced = [](const ShapedPlan& plan) {
        const Task* task = plan.tasks[0];
        EXPECT_EQ(task->startDate(), DateHelper::dateFrom(2024, 6, 28, 14, 45));
        EXPECT_EQ(task->endDate(), DateHelper::dateFrom(2024, 6, 28, 17));
        EXPECT_EQ(task->duration(), 2.25 * 3600.0);
        EXPECT_EQ(task->effort(), 4.5 * 3600.0);
    };
    for (const bool annaFirst : {true, false}) {
        SCOPED_TRACE(annaFirst ? "Anna first" : "Ben first");
        ShapedPlan plan(shape);
        plan.assign({0, annaFirst ? 0 : 1});
        plan.assign({0, annaFirst ? 1 : 0});
        expectPlaced(plan);
    }
    SCOPED_TRACE("stored at once");
    ShapedPlan atOnce(shape);
    atOnce.storeAtOnce(shape.assignments);
    expectPlaced(atOnce);
}

// Forward, a group starts half an hour after a task that starts on
// Wednesday at 13:00. Carl, who has Wednesdays off, works on one of its
// children, Dora on another: the group's working time is theirs, so the
// group and its child without people start at 13:30, whoever came first.
// Given Carl first, the group's working time had no Wednesday and the
// group moved to Thursday; Dora brought Wednesday back but the group stayed.
TEST(AssignmentOrderTest, AGroupFollowsItsLinkOnTheWorkingTimeItsChildrensPeopleMake)
{
    Shape shape;
    shape.groupOf = {0, 0, 1, 1, 1};
    shape.groupCount = 2;
    shape.durations = {20 * 3600.0, 8 * 3600.0, 4 * 3600.0, 8 * 3600.0, 8 * 3600.0};
    shape.fixedTypes = {0, 0, 0, 0, 0};
    shape.links = {{0, 1, Relation::FS, 0}};
    shape.groupLinks = {{1, 1, Relation::SS, 1800.0}};
    shape.people = {{100, 4}, {100, 0}};
    shape.assignments = {{3, 0}, {4, 1}};
    const auto expectPlaced = [](const ShapedPlan& plan) {
        EXPECT_EQ(plan.tasks[1]->startDate(), DateHelper::dateFrom(2024, 3, 6, 13));
        EXPECT_EQ(plan.groups[1]->startDate(), DateHelper::dateFrom(2024, 3, 6, 13, 30));
        EXPECT_EQ(plan.tasks[2]->startDate(), DateHelper::dateFrom(2024, 3, 6, 13, 30));
    };
    for (const bool carlFirst : {true, false}) {
        SCOPED_TRACE(carlFirst ? "Carl first" : "Dora first");
        ShapedPlan plan(shape);
        plan.assign(shape.assignments[carlFirst ? 0 : 1]);
        plan.assign(shape.assignments[carlFirst ? 1 : 0]);
        expectPlaced(plan);
    }
    SCOPED_TRACE("stored at once");
    ShapedPlan atOnce(shape);
    atOnce.storeAtOnce(shape.assignments);
    expectPlaced(atOnce);
}

namespace {

// The ways a person or an item that people work on leaves the plan.
enum class Removal { PersonDeleted, PersonKillsSelf, ItemDeleted, ItemDeletedInBulk };

const char* removalName(Removal removal)
{
    switch (removal) {
    case Removal::PersonDeleted:
        return "person deleted";
    case Removal::PersonKillsSelf:
        return "person removes self";
    case Removal::ItemDeleted:
        return "item deleted";
    case Removal::ItemDeletedInBulk:
        return "item deleted in a bulk edit";
    }
    return "?";
}

// Carries out a removal on the plan: `person` for the people's, `task` for
// the items'. A deleted task leaves the plan's list too.
void remove(ShapedPlan& plan, Removal removal, std::size_t person, std::size_t task)
{
    Project* project = plan.project;
    switch (removal) {
    case Removal::PersonDeleted:
        project->removeResource(plan.people[person]);
        break;
    case Removal::PersonKillsSelf:
        project->resourceFromID(plan.people[person])->killSelf();
        break;
    case Removal::ItemDeleted:
    case Removal::ItemDeletedInBulk:
        // The diagram's delete holds the plan's bulk operations while it
        // removes.
        project->setBlockOperation(removal == Removal::ItemDeletedInBulk);
        project->removeTask(plan.tasks[task]->uniqueID());
        project->setBlockOperation(false);
        plan.tasks.erase(plan.tasks.begin() + static_cast<long>(task));
        break;
    }
}

// The plan's dates after a removal, and the plan's own span, are those a
// whole re-date of the same plan gives, bit for bit.
void expectPlacedAsAWholeRedate(ShapedPlan& plan)
{
    const auto span = [&plan] { return std::make_tuple(plan.project->startDate(), plan.project->endDate(), 0.0, 0.0); };
    std::vector<ShapedPlan::Dates> removed = plan.dates();
    removed.push_back(span());
    plan.project->refreshAllTasks();
    std::vector<ShapedPlan::Dates> redated = plan.dates();
    redated.push_back(span());
    for (std::size_t i = 0; i < removed.size(); ++i) {
        const std::string what = i < plan.tasks.size()                      ? "task " + std::to_string(i)
                                 : i + 1 < removed.size()                   ? "group " + std::to_string(i - plan.tasks.size())
                                                                            : std::string("plan");
        EXPECT_EQ(datesText(removed[i]), datesText(redated[i])) << what;
    }
}

// Many random plans: a person, or an item someone works on, leaves the plan
// by every way there is, and everything is placed as a whole re-date places it.
void checkRemovals(Direction direction)
{
    for (const Removal removal :
         {Removal::PersonDeleted, Removal::PersonKillsSelf, Removal::ItemDeleted, Removal::ItemDeletedInBulk}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(removalName(removal)) + ", seed " + std::to_string(seed));
            const Shape shape = randomShape(seed, direction);
            if (shape.assignments.empty())
                continue;
            ShapedPlan plan(shape);
            for (const auto& assignment : shape.assignments)
                plan.assign(assignment);
            std::mt19937 random(seed * 104729u);
            const auto& [task, person] = shape.assignments[random() % shape.assignments.size()];
            remove(plan, removal, static_cast<std::size_t>(person), static_cast<std::size_t>(task));
            expectPlacedAsAWholeRedate(plan);
        }
    }
}

} // namespace

TEST(AssignmentOrderTest, APersonOrTheirItemLeavingPlacesThePlanAsAWholeRedate)
{
    checkRemovals(Direction::Forward);
}

TEST(AssignmentOrderTest, APersonOrTheirItemLeavingPlacesThePlanAsAWholeRedateBackward)
{
    checkRemovals(Direction::Backward);
}

// A group half an hour after its link's source, on the working time its
// children's people make: Carl has Wednesdays off, Dora works every day, so
// the group starts on Wednesday at 13:30. When Dora, or the one item she
// works on, leaves, only Carl's working time is left and the group and its
// children move to Thursday 08:30, however she left.
TEST(AssignmentOrderTest, AGroupLosingThePersonWhoWorkedItsDayMovesOn)
{
    Shape shape;
    shape.groupOf = {0, 0, 1, 1};
    shape.groupCount = 2;
    shape.durations = {20 * 3600.0, 8 * 3600.0, 8 * 3600.0, 8 * 3600.0};
    shape.fixedTypes = {0, 0, 0, 0};
    shape.links = {{0, 1, Relation::FS, 0}};
    shape.groupLinks = {{1, 1, Relation::SS, 1800.0}};
    shape.people = {{100, 4}, {100, 0}};
    shape.assignments = {{2, 0}, {3, 1}};
    for (const Removal removal :
         {Removal::PersonDeleted, Removal::PersonKillsSelf, Removal::ItemDeleted, Removal::ItemDeletedInBulk}) {
        SCOPED_TRACE(removalName(removal));
        ShapedPlan plan(shape);
        for (const auto& assignment : shape.assignments)
            plan.assign(assignment);
        ASSERT_EQ(plan.groups[1]->startDate(), DateHelper::dateFrom(2024, 3, 6, 13, 30));
        remove(plan, removal, 1, 3);
        EXPECT_EQ(plan.groups[1]->startDate(), DateHelper::dateFrom(2024, 3, 7, 8, 30));
        EXPECT_EQ(plan.tasks[2]->startDate(), DateHelper::dateFrom(2024, 3, 7, 8, 30));
        EXPECT_EQ(plan.tasks[2]->endDate(), DateHelper::dateFrom(2024, 3, 8, 8, 30));
        expectPlacedAsAWholeRedate(plan);
    }
}
