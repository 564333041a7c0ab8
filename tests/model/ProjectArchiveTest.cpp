/*
 * Checks how a stored plan is read back: unchanged when it is sound, repaired when it is damaged.
 * The damage tests follow one path: storedPlan() or ninePlan() builds a plan in the fixture's
 * project and returns its archive, a copy is damaged, Project::initWithFactoryObject reads it into
 * a separate InMemoryDocument, and the loaded plan is checked. expectSaneValues() and
 * expectDenseOutline() hold what must be true of a loaded plan whatever the damage. The builders
 * add to the fixture's project, so a test that calls one again resets the fixture first.
 */
#include "ModelFixture.h"

#include "CVTimeLines.h"
#include "ConflictProtocol.h"
#include "CriticalPaths.h"
#include "LoopCheck.h"
#include "PlanInvariants.h"
#include "StoredPlanRepair.h"
#include "TimePoint.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <tuple>

namespace {

// The farthest date from the reference date a plan may hold: 2^53 ms.
constexpr double FarthestDate = 9007199254740.992;

// Adds to the model fixture two plan builders, a random damager and two checks on a loaded plan.
// In a fresh fixture the builders get ids counted up from 0, and many tests rely on that: in
// storedPlan() the group is 0, its items are 1 to 3, the person is resource 0, the material
// resource 1, and the links are 0 and 1.
class ProjectArchiveTest : public ModelTest {
protected:
    // A plan with a group of two tasks, a milestone, links of two types, a
    // person and a material assigned, and a conflict record.
    ProjectArchiveData storedPlan()
    {
        // The items are added one after another, and the three later ones end up inside the group,
        // the milestone too: when tasks 1 and 2 are cut loose in a later test, the group still
        // lists the milestone as its child.
        const qint64 group = project->addNewTask(TaskType::Group, -1);
        const qint64 first = project->addNewTask(TaskType::Task, group);
        const qint64 second = project->addNewTask(TaskType::Task, first);
        const qint64 end = project->addNewTask(TaskType::MileStone, second);
        Staff* anna = addPerson();
        Materials* cement = addMaterial();
        static_cast<Task*>(project->taskFromID(first))->addResourceWithID(anna->uniqueID());
        static_cast<Task*>(project->taskFromID(second))->addResourceWithID(cement->uniqueID());
        link(project->taskFromID(first), project->taskFromID(second), Relation::SS, 3600);
        link(project->taskFromID(second), project->taskFromID(end));
        // A record brought in with its own id 0 needs the conflict counter at 1, since a plan's
        // ids stay below their counter. That is what setConflictCurID() sees to below.
        ConflictArchiveData record;
        record.type = 1;
        record.uniqueID = 0;
        record.guilty = first;
        record.victom = second;
        project->storeConflict(ConflictProtocol::initWithFactoryObject(record));
        project->setConflictCurID(1);
        project->setNotes(QStringLiteral("Phase one"));
        project->setShowingResources({anna->uniqueID()});
        return project->archiveData();
    }

    // Nine items: a group of three tasks, four tasks and a milestone after
    // them, linked in a chain; a person on two tasks, a material on one.
    ProjectArchiveData ninePlan()
    {
        const qint64 group = project->addNewTask(TaskType::Group, -1);
        // The chain holds the seven tasks and the milestone, so its indexes run one behind the
        // archive's: chain[0] is tasks[1], and chain[7], the milestone, is tasks[8]. The archive
        // lists items by ascending id, which here is the order they were made in.
        std::vector<TaskProtocolMTG*> chain;
        for (int i = 0; i < 7; ++i)
            chain.push_back(project->taskFromID(project->addNewTask(TaskType::Task, -1)));
        chain.push_back(project->taskFromID(project->addNewTask(TaskType::MileStone, -1)));
        for (int i = 0; i < 3; ++i)
            chain[i]->father(group);
        Staff* anna = addPerson();
        Materials* cement = addMaterial();
        static_cast<Task*>(chain[1])->addResourceWithID(anna->uniqueID());
        static_cast<Task*>(chain[4])->addResourceWithID(anna->uniqueID());
        static_cast<Task*>(chain[5])->addResourceWithID(cement->uniqueID());
        // Eight items give seven links, with ids 0 to 6. The link with i == 2 goes from the
        // group's last task to the first task after the group and is of type SS; the one with i ==
        // 3 has a lag of an hour.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            link(chain[i], chain[i + 1], i == 2 ? Relation::SS : Relation::FS, i == 3 ? 3600 : 0);
        return project->archiveData();
    }

    // Sets some of the stored numbers and ids to values a damaged file may
    // hold: numbers that are none, huge or below nothing, ids at the ends of
    // their range, and links that repeat or turn back.
    static void damageWithExtremes(ProjectArchiveData& d, std::mt19937& random)
    {
        // The damage is done in place and drawn from the caller's generator, so one seed gives the
        // same damaged plans again with the same standard library. The plan must have its
        // calendars set, since the calendar list is dereferenced here.
        constexpr double Inf = std::numeric_limits<double>::infinity();
        constexpr qint64 Largest = std::numeric_limits<qint64>::max();
        constexpr qint64 Smallest = std::numeric_limits<qint64>::min();
        const std::vector<double> numbers{std::numeric_limits<double>::quiet_NaN(), Inf, -Inf, 1e300, -1e300,
                                          std::numeric_limits<double>::max(), -1, 0, 1e-300, Task::MaxDuration * 3,
                                          5e12, -5e12};
        // The ids lie on both sides of MaxStoredID, above which reading may refuse an id, and
        // include 0 to 3, which are in use in the test plans and so can make duplicates.
        const std::vector<qint64> ids{Largest, Smallest, -1, Project::MaxStoredID, Project::MaxStoredID + 1,
                                      Largest / 2, 0, 1, 2, 3};
        const std::vector<qint64> wholes{Largest, Smallest, -1, 0, 1, 100, 5000};
        // True once in `in` draws on average: chance(6) picks one of the numbers 0 to 5 and
        // compares it with 0.
        const auto chance = [&random](int in) { return std::uniform_int_distribution<int>(0, in - 1)(random) == 0; };
        const auto any = [&random](const auto& values) {
            return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
        };
        const auto number = [&] { return any(numbers); };
        const auto id = [&] { return any(ids); };
        const auto whole = [&] { return any(wholes); };
        const auto maybe = [&](double& field) {
            if (chance(6))
                field = number();
        };
        const auto maybeDate = [&](std::optional<double>& field) {
            if (chance(8))
                field = number();
        };
        for (TaskArchiveData& item : d.tasks) {
            maybeDate(item.startDate);
            maybeDate(item.endDate);
            maybeDate(item.constraintDate);
            for (double* field : {&item.duration, &item.effort, &item.effortDone, &item.comlited, &item.taskCost,
                                  &item.resourcesCost})
                maybe(*field);
            for (double& amount : item.resourcesValues)
                maybe(amount);
            // The tests use 0 for fixed effort and 1 for fixed duration; 2 is neither of them.
            if (chance(6))
                item.fixedTaskType = static_cast<quint64>(std::uniform_int_distribution<int>(0, 2)(random));
            if (chance(10))
                item.uniqueID = id();
            if (chance(10))
                item.father = id();
        }
        for (RelationArchiveData& link : d.relations) {
            maybe(link.connectionTimeBuffer);
            if (chance(10))
                link.uniqueID = id();
        }
        // The count is taken before the loop because the loop appends to the same list; without it
        // the copies would be copied in turn. The link is copied by value for a similar reason: an
        // append may move the list's storage and leave a reference dangling.
        const std::size_t links = d.relations.size();
        for (std::size_t i = 0; i < links; ++i) {
            RelationArchiveData copy = d.relations[i];
            copy.uniqueID = id();
            // The same link again, or the link turned back.
            if (chance(3))
                d.relations.push_back(copy);
            if (chance(3)) {
                // The first append, if made, stored a copy of its own, so swapping here leaves
                // that one as it was. Both appended links carry the same new id, so they can clash
                // with each other as well as with the links already there.
                std::swap(copy.from, copy.to);
                d.relations.push_back(copy);
            }
        }
        // A link out of a group into the item it holds, or the other way.
        if (chance(4) && d.tasks.size() > 1)
            d.relations.push_back({id(), d.tasks[0].uniqueID, d.tasks[1].uniqueID, 0, 0});
        // The fields are id, from, to, type and lag. In both test plans tasks[0] is the group and
        // tasks[2] one of its tasks, so this link runs from a child to its own group.
        if (chance(4) && d.tasks.size() > 2)
            d.relations.push_back({id(), d.tasks[2].uniqueID, d.tasks[0].uniqueID, 3, 0});
        for (ResourceArchiveData& resource : d.resources) {
            if (chance(4))
                resource.unit = whole();
            if (chance(4))
                resource.productivity = whole();
            maybe(resource.costToUse);
            maybe(resource.costPerHour);
            if (chance(10))
                resource.uniqueID = id();
        }
        for (ConflictArchiveData& record : d.conflicts) {
            if (chance(6))
                record.uniqueID = id();
        }
        for (CalendarArchiveData& calendar : *d.calendars) {
            if (chance(8))
                calendar.uniqueID = id();
        }
        if (chance(6))
            d.calendarUID = id();
        // Counters are damaged independently of the ids, so a counter may end up below the ids in
        // use, below zero, or too large to count on from.
        for (qint64* counter : {&d.taskCurID, &d.relationCurID, &d.resourceCurID, &d.conflictCurID, &d.calendarCurID}) {
            if (chance(6))
                *counter = id();
        }
        if (chance(4))
            d.direction = whole();
        maybeDate(d.startDate);
        maybeDate(d.endDate);
        maybe(d.duration);
    }

    // What every loaded plan keeps, however damaged its file: ids within
    // their counters, counters with room to grow, numbers within the ranges
    // the editor keeps them in, and no link that the editor would refuse.
    static void expectSaneValues(const Project& loaded)
    {
        // The checks run on the archive of the loaded plan, so they cover what was read as it
        // would be stored again. A failed EXPECT does not stop the helper; a failed ASSERT returns
        // from the helper alone, and the calling test goes on.
        const ProjectArchiveData d = loaded.archiveData();
        for (qint64 counter : {d.taskCurID, d.relationCurID, d.resourceCurID, d.conflictCurID, d.calendarCurID}) {
            EXPECT_GE(counter, 0);
            EXPECT_LE(counter, Project::MaxStoredCounter);
        }
        for (const TaskArchiveData& item : d.tasks) {
            // The counter is the next id to hand out, so an id equal to it would be given twice.
            EXPECT_LT(item.uniqueID, d.taskCurID);
            for (const std::optional<double>& date : {item.startDate, item.endDate, item.constraintDate}) {
                if (date) {
                    EXPECT_LE(std::abs(*date), FarthestDate);
                }
            }
            if (item.type == TaskProtocolMTG::storedKind(TaskType::Task)) {
                // What the task's type keeps stays within its field's range;
                // with people the other follows from it and their shares.
                const bool withPeople =
                    std::any_of(item.resourcesKeys.begin(), item.resourcesKeys.end(), [&loaded](qint64 id) {
                        // The kind is asked straight from the lookup's result, so the keys must
                        // name resources that the loaded plan holds.
                        return loaded.resourceFromID(id)->resourceKind() == ResourceType::Staff;
                    });
                // A fixedTaskType of 1 keeps the duration and lets the effort follow; otherwise
                // the effort is kept. With a person at 1 %, an hour's duration gives 36 s of
                // effort. The other way round, an effort of MaxDuration needs a duration 100 times
                // as long, which is why the upper limit on the value that follows is checked only
                // without people.
                const double kept = item.fixedTaskType == 1 ? item.duration : item.effort;
                const double follows = item.fixedTaskType == 1 ? item.effort : item.duration;
                EXPECT_GE(kept, 0.0);
                EXPECT_LE(kept, Task::MaxDuration);
                EXPECT_GE(follows, 0.0);
                if (!withPeople) {
                    EXPECT_LE(follows, Task::MaxDuration);
                }
                EXPECT_GE(item.effortDone, 0.0);
                // Work done is measured against the effort after the effort's own limits were
                // applied: an effortDone of 1e300 on an effort cut to MaxDuration reads as
                // MaxDuration.
                EXPECT_LE(item.effortDone, item.effort);
            }
            for (double number : {item.duration, item.effort, item.effortDone})
                EXPECT_TRUE(std::isfinite(number));
            EXPECT_GE(item.comlited, 0.0);
            EXPECT_LE(item.comlited, 100.0);
            EXPECT_GE(item.taskCost, 0.0);
            // A group's cost comes from its children, so several items at the limit may carry it
            // past what one item may cost.
            if (item.type != TaskProtocolMTG::storedKind(TaskType::Group)) {
                EXPECT_LE(item.taskCost, Task::MaxTaskCost);
            }
            EXPECT_TRUE(std::isfinite(item.taskCost));
            EXPECT_TRUE(std::isfinite(item.resourcesCost));
            // A material's quantity may be a share of a person turned into it.
            for (double amount : item.resourcesValues) {
                EXPECT_GE(amount, ResourcesProtocolGSME::LeastQuantity);
                EXPECT_LE(amount, MileStone::MaxMaterialUnits);
            }
        }
        for (const RelationArchiveData& link : d.relations) {
            EXPECT_LT(link.uniqueID, d.relationCurID);
            // A negative lag is a lead, so the range is the same on both sides of zero.
            EXPECT_GE(link.connectionTimeBuffer, -Task::MaxDuration);
            EXPECT_LE(link.connectionTimeBuffer, Task::MaxDuration);
        }
        for (const ResourceArchiveData& resource : d.resources) {
            EXPECT_LT(resource.uniqueID, d.resourceCurID);
            EXPECT_GE(resource.costToUse, 0.0);
            EXPECT_LE(resource.costToUse, Task::MaxTaskCost);
            EXPECT_GE(resource.costPerHour, 0.0);
            EXPECT_LE(resource.costPerHour, Task::MaxTaskCost);
            // These limits are a person's. A material's unit is the total its items use, which may
            // be a fraction or pass what a single item may take.
            if (resource.typeR == storedResourceType(ResourceType::Staff)) {
                EXPECT_GE(resource.unit, 1);
                EXPECT_LE(resource.unit, Staff::MaxUnit);
                EXPECT_GE(resource.productivity, 1);
                EXPECT_LE(resource.productivity, Staff::MaxProductivity);
            }
        }
        for (const ConflictArchiveData& record : d.conflicts)
            EXPECT_LT(record.uniqueID, d.conflictCurID);
        for (const CalendarArchiveData& calendar : *d.calendars) {
            ASSERT_TRUE(calendar.uniqueID.has_value());
            EXPECT_LT(*calendar.uniqueID, d.calendarCurID);
        }
        EXPECT_TRUE(d.direction == 0 || d.direction == 1);
        ASSERT_TRUE(d.calendarUID.has_value());
        // Naming a calendar is not enough: the id must lead to one the plan holds, because the
        // plan is scheduled on it.
        EXPECT_NE(loaded.calendaFromID(*d.calendarUID, false), nullptr);
        for (const std::optional<double>& date : {d.startDate, d.endDate}) {
            if (date) {
                EXPECT_LE(std::abs(*date), FarthestDate);
            }
        }
        // The plan is scheduled from a date within the calendar's bounds.
        const std::optional<double> anchor = d.direction == 1 ? d.endDate : d.startDate;
        // With direction 1 the plan runs backward from its end, so the end is checked; with 0 the
        // start is. The calendar's bounds are tested in addition to the FarthestDate limit above,
        // which applies to both dates.
        ASSERT_TRUE(anchor.has_value());
        EXPECT_GE(*anchor, TimePoint::DistantPast);
        EXPECT_LE(*anchor, TimePoint::DistantFuture);
        // No loop of links, and no link between a group and what it holds:
        // both make the graph of the walks cyclic.
        EXPECT_TRUE(LoopCheck::LinkGraphOrder(loaded).valid());
        // A second link between the same two items is allowed if its type differs. emplace()
        // returns false in `second` when the same from, to and type were seen before.
        std::set<std::tuple<qint64, qint64, qint64>> ends;
        for (const RelationArchiveData& link : d.relations)
            EXPECT_TRUE(ends.emplace(link.from, link.to, link.type).second);
    }

    // A fresh document with the fixture's calendar, for the next case.
    void ResetFixture() { SetUp(); }

    // Every row is used once, and each group's subtree follows it.
    static void expectDenseOutline(const Project& loaded)
    {
        // Sorting by row and comparing each row with its index finds gaps, repeats and a start
        // other than 0 in one pass: rows 0, 1, 1, 3 fail at index 2.
        std::vector<TaskProtocolMTG*> byRow = loaded.items();
        std::sort(byRow.begin(), byRow.end(),
                  [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
        for (std::size_t row = 0; row < byRow.size(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(byRow[row]->curentPosition(), static_cast<qint64>(row));
            // The row above is the parent, a sibling or in a sibling's subtree.
            if (row > 0 && byRow[row]->father() >= 0) {
                // If this holds row after row, a group's subtree is unbroken. With the rows G, A
                // in G, X at the top, B in G, the check fails at B, since X is neither G nor
                // inside it.
                TaskProtocolMTG* above = byRow[row - 1];
                bool underSameParent = above->uniqueID() == byRow[row]->father();
                // Climbs from the row above towards the top, and stops as soon as it meets this
                // row's parent or an item with a negative father. It relies on parent chains that
                // end.
                for (qint64 up = above->father(); !underSameParent && up >= 0;
                     up = loaded.taskFromID(up)->father())
                    underSameParent = up == byRow[row]->father();
                EXPECT_TRUE(underSameParent);
            }
        }
    }
};

} // namespace

TEST_F(ProjectArchiveTest, AStoredPlanComesBackAsItWas)
{
    const ProjectArchiveData stored = storedPlan();
    ASSERT_EQ(stored.tasks.size(), 4u);
    ASSERT_EQ(stored.relations.size(), 2u);

    // The plan is read into a document of its own, so the fixture's project is not replaced. The
    // views are attached before the read because the calls checked below are the ones the read
    // makes.
    InMemoryDocument other;
    RecordingViews views;
    other.setViews(&views);
    Project* loaded = Project::initWithFactoryObject(stored, &other);
    // The returned pointer is the very project the document now holds; the test does not delete
    // it.
    ASSERT_EQ(other.project(), loaded);
    EXPECT_EQ(loaded->archiveData(), stored);
    EXPECT_EQ(loaded->tasks().size(), 4u);
    EXPECT_EQ(loaded->relations().size(), 2u);
    // The whole list is compared, so a read that refreshed the views once per item, or in the
    // other order, would fail here.
    EXPECT_EQ(views.calls, (QStringList{QStringLiteral("tree"), QStringLiteral("outline")}));

    // The rebuilt plan schedules: moving the start carries the chain along.
    const qint64 first = stored.tasks[1].uniqueID;
    // Kept to show that the date really moves. If the task had already started on 5 March at 8,
    // the comparison with the new start would pass without any re-dating.
    const double before = *loaded->taskFromID(first)->startDate();
    loaded->startDate(at(2024, 3, 5, 8));
    EXPECT_EQ(loaded->taskFromID(first)->startDate(), std::optional<double>(at(2024, 3, 5, 8)));
    EXPECT_NE(before, *loaded->taskFromID(first)->startDate());
}

TEST_F(ProjectArchiveTest, AFreeStandingCopyKeepsWhatTheLivePlanLacks)
{
    const ProjectArchiveData stored = storedPlan();
    // The live plan has lost its person since the snapshot was taken.
    project->removeResource(stored.resources.front().uniqueID);

    // initCopyWithFactoryObject() returns a project the caller owns and leaves document.project()
    // in place, unlike initWithFactoryObject(), which puts the plan it reads into the document.
    // The copy has to take the person from the snapshot, as the live plan no longer has one.
    std::unique_ptr<Project> copy = Project::initCopyWithFactoryObject(stored, &document);
    EXPECT_EQ(document.project(), project);
    // The items keep their assignments of the person.
    EXPECT_EQ(copy->archiveData(), stored);
    EXPECT_EQ(copy->taskFromID(stored.tasks[1].uniqueID)->resources().count(stored.resources.front().uniqueID), 1u);
}

// What the edits make, a plan read back keeps, as an undo step or a copy
// reads it: efforts and durations under a minute, a share of a person
// turned into a fraction of a material, a material's total past the largest
// amount one item may use, a person's units with a fraction.
TEST_F(ProjectArchiveTest, WhatTheEditsMakeIsReadBackAsItIs)
{
    const struct {
        const char* name;
        // The lambdas capture `this` and read `project` when they run, so they work on the project
        // made by the reset before each case, not on the one that existed when the table was
        // built.
        std::function<void()> edit;
    } cases[] = {
        {"a person at 1 % on an hour's fixed-duration task, made fixed-effort: 36 s of effort",
         [this] {
             // The duration is fixed first: 3600 s at 1 % gives 3600 * 0.01 = 36 s of effort.
             // Switching to fixed effort then keeps those 36 s, which is less than a minute and
             // must survive the reading.
             Task* task = addTask();
             const qint64 person = addPerson()->uniqueID();
             task->fixedTaskType(1);
             task->addResourceWithID(person);
             task->duration(3600);
             task->setAssigment(1, person);
             task->fixedTaskType(0);
             ASSERT_EQ(task->effort(), 36);
         }},
        {"a fixed-effort task with a person at 1 % cut to a minute: 0.6 s of effort",
         [this] {
             // Setting the duration works the effort out again from the person's share: 60 s *
             // 0.01 = 0.6 s. Neither 0.01 nor 0.6 is exact in binary, so this is compared with a
             // tolerance.
             Task* task = addTask();
             const qint64 person = addPerson()->uniqueID();
             task->addResourceWithID(person);
             task->setAssigment(1, person);
             task->duration(60);
             ASSERT_NEAR(task->effort(), 0.6, 1e-9);
         }},
        {"an effort of 30 s and one of nothing",
         [this] {
             addTask()->effort(30);
             addTask()->effort(0);
         }},
        {"people at 50 % and 1 % turned into a material: half a unit and a hundredth",
         [this] {
             // A person's share is divided by 100 to give a quantity: 50 becomes 0.5 and 1 becomes
             // 0.01. The material's total is their sum, 0.51, compared with room for a few
             // rounding steps.
             const qint64 person = addPerson()->uniqueID();
             Task* half = addTask();
             Task* least = addTask();
             half->addResourceWithID(person);
             half->setAssigment(50, person);
             least->addResourceWithID(person);
             least->setAssigment(1, person);
             project->transformResource(person, ResourceType::Materials);
             ASSERT_EQ(half->assignmentAmount(person), 0.5);
             ASSERT_EQ(least->assignmentAmount(person), 0.01);
             ASSERT_DOUBLE_EQ(dynamic_cast<Materials*>(project->resourceFromID(person))->unit(), 0.51);
         }},
        {"two items using the most of a material one may, and one more: 1e9 in all",
         [this] {
             // The second task takes a new assignment's amount of 1, and after reloadDatas() the
             // total is 1e9. That is more than one item may use, so reading must not apply the
             // limit for one item to the material's unit.
             Materials* cement = addMaterial();
             Task* most = addTask();
             Task* more = addTask();
             most->addResourceWithID(cement->uniqueID());
             most->setAssigment(MileStone::MaxMaterialUnits, cement->uniqueID());
             more->addResourceWithID(cement->uniqueID());
             cement->reloadDatas();
             ASSERT_EQ(cement->unit(), 1e9);
         }},
        {"a person's units of 75.5 percent, which every assignment takes",
         [this] {
             // The units are set after the assignment is made, so the check shows that an existing
             // assignment follows them to 75.5.
             Staff* person = addPerson();
             Task* task = addTask();
             task->addResourceWithID(person->uniqueID());
             person->unit(75.5);
             person->productivity(80.25);
             ASSERT_EQ(task->assignmentAmount(person->uniqueID()), 75.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh project keeps the items, ids and totals of the case before out of this one's
        // archive.
        ResetFixture();
        c.edit();
        // The outline numbers and the plan's end, as the commands give them.
        project->formWBSStrings();
        project->reloadDates();
        const ProjectArchiveData stored = project->archiveData();
        // The copy is read with the fixture's document but not put into it, so the live items and
        // the copy's can be compared side by side. The values are compared exactly, without a
        // tolerance, because reading must not round them.
        const std::unique_ptr<Project> read = Project::initCopyWithFactoryObject(stored, &document);
        ASSERT_NE(read, nullptr);
        for (const TaskProtocolMTG* item : project->items()) {
            const TaskProtocolMTG* again = read->taskFromID(item->uniqueID());
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->effort(), item->effort());
            EXPECT_EQ(again->duration(), item->duration());
            EXPECT_EQ(again->resources(), item->resources());
        }
        for (qint64 id : project->resourcesOrder()) {
            const ResourcesProtocolGSME* resource = project->resourceFromID(id);
            const ResourcesProtocolGSME* again = read->resourceFromID(id);
            ASSERT_NE(again, nullptr);
            // asMaterials() and asStaff() are tested for null, so the values peculiar to a kind
            // are compared just for resources of that kind.
            if (const Materials* material = resource->asMaterials())
                EXPECT_EQ(again->asMaterials()->unit(), material->unit());
            if (const Staff* person = resource->asStaff()) {
                EXPECT_EQ(again->asStaff()->unit(), person->unit());
                EXPECT_EQ(again->asStaff()->productivity(), person->productivity());
            }
        }
        // The lists are compared one by one before the whole archive, so a failure shows which
        // part differs.
        const ProjectArchiveData again = read->archiveData();
        EXPECT_EQ(again.tasks, stored.tasks);
        EXPECT_EQ(again.resources, stored.resources);
        EXPECT_EQ(again.calendars, stored.calendars);
        EXPECT_EQ(again, stored);
    }
}

TEST_F(ProjectArchiveTest, MissingOrderAndCalendarsAreFilledIn)
{
    ProjectArchiveData stored = storedPlan();
    stored.resourcesOrder.clear();
    // With the order gone and the resources stored back to front, an order taken from the storage
    // would be 1, 0; the expected 0, 1 shows that the ids decide. After the reversal the person is
    // the last resource, which is where its calendar id is read from.
    std::reverse(stored.resources.begin(), stored.resources.end());
    // The person's calendar is not stored; another calendar has no week and
    // no base.
    const qint64 personCalendar = *stored.resources.back().calendarID;
    std::erase_if(*stored.calendars, [&](const CalendarArchiveData& c) { return c.uniqueID == personCalendar; });
    // Id 40 with the counter at 41 leaves 41 as the next id to hand out. The calendar made for the
    // person is therefore expected at 41, and the counter at 42 afterwards.
    CalendarArchiveData bare;
    bare.uniqueID = 40;
    bare.isBaseCalendar = false;
    bare.title = QStringLiteral("Bare");
    stored.calendars->push_back(bare);
    stored.calendarCurID = 41;

    InMemoryDocument other;
    Project* loaded = Project::initWithFactoryObject(stored, &other);
    EXPECT_EQ(loaded->resourcesOrder(), (std::vector<qint64>{0, 1}));
    auto* person = dynamic_cast<Staff*>(loaded->resourceFromID(0));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->calendarID(), std::optional<qint64>(41));
    ASSERT_NE(loaded->calendaFromID(41, false), nullptr);
    // The calendar made for the person is based on the project's calendar, and so, further down,
    // is the stored calendar that named no base.
    EXPECT_EQ(loaded->calendaFromID(41, false)->baseCalendarID(), loaded->calendarUID());
    EXPECT_EQ(loaded->calendarCurID(), 42);
    EXPECT_EQ(loaded->calendaFromID(40, false)->baseCalendarID(), loaded->calendarUID());
}

TEST_F(ProjectArchiveTest, AMissingProjectCalendarBecomesAStandardCalendar)
{
    // When the file names id 7, the standard calendar is made under that id, so what refers to it
    // still fits. With no id named, one is taken from the counter, which is set to 12 below.
    const struct {
        const char* name;
        std::optional<qint64> calendarUID;
        bool keepCalendars;
        qint64 expectedID;
    } cases[] = {
        {"named but not stored", 7, true, 7},
        {"neither named nor stored", std::nullopt, false, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = storedPlan();
        const qint64 named = *stored.calendarUID;
        // The project's calendar is removed in both cases, and in the second the others go too,
        // the person's included. The person's calendar is then either a stored one whose base is
        // gone or a new one, and both must end up based on the standard calendar.
        std::erase_if(*stored.calendars, [&](const CalendarArchiveData& cal) { return cal.uniqueID == named; });
        if (!c.keepCalendars)
            stored.calendars->clear();
        stored.calendarUID = c.calendarUID;
        stored.calendarCurID = 12;

        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        EXPECT_EQ(loaded->calendarUID(), std::optional<qint64>(c.expectedID));
        const CVCalendar* calendar = loaded->calendaFromID(c.expectedID, false);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->title(), std::optional<QString>(QStringLiteral("Standard")));
        // For id 7 the counter of 12 is high enough as it stands; id 12 uses that value up, so
        // there the counter must have moved on.
        EXPECT_GT(loaded->calendarCurID(), c.expectedID);
        // The plan schedules on it: a day's work ends at 17:00, for the
        // person too, whose calendar followed the missing one.
        EXPECT_EQ(loaded->timeLines()->addWorkTimeIntervalDuration(nullptr, 28800, mon(8), false, true).resultDate,
                  std::optional<double>(mon(17)));
        const auto* person = static_cast<Staff*>(loaded->resourceFromID(0));
        EXPECT_EQ(loaded->calendaFromID(*person->calendarID(), false)->baseCalendarID(),
                  std::optional<qint64>(c.expectedID));
        ResetFixture();
    }
}

TEST_F(ProjectArchiveTest, ADamagedFileIsRepairedOnReading)
{
    const struct {
        const char* name;
        std::function<void(ProjectArchiveData&)> damage;
        // The last argument is the archive from before the damage, so a check can still find the
        // items whose stored fields the case changed.
        std::function<void(ProjectArchiveTest&, const Project&, const ProjectArchiveData&)> check;
    } cases[] = {
        {"counters below the ids in use are raised",
         [](ProjectArchiveData& d) { d.taskCurID = d.relationCurID = d.resourceCurID = d.conflictCurID = 0; },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             // The ids are dense from 0, so the highest id plus one equals the number of items: 4
             // here, 2 for links and for resources, and 1 for conflict records.
             EXPECT_EQ(p.taskCurID(), static_cast<qint64>(d.tasks.size()));
             EXPECT_EQ(p.relationCurID(), 2);
             EXPECT_EQ(p.resourceCurID(), 2);
             EXPECT_EQ(p.conflictCurID(), 1);
         }},
        {"a parent that is nothing or no group puts the item at the top level",
         [](ProjectArchiveData& d) {
             // Neither 999, which is no item, nor a milestone can be a parent, and -1 stands for
             // the top level. The milestone's own father is untouched, so it stays as the group's
             // one child.
             d.tasks[1].father = 999;
             d.tasks[2].father = d.tasks[3].uniqueID; // a milestone
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->father(), -1);
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->father(), -1);
             EXPECT_EQ(static_cast<Group*>(p.taskFromID(d.tasks[0].uniqueID))->allChildrens(),
                       std::set<qint64>{d.tasks[3].uniqueID});
         }},
        {"two groups that are each other's parent are cut apart",
         [](ProjectArchiveData& d) {
             // Group 50 is put under the first group and the first group under 50, so neither of
             // them can be reached from the top level.
             TaskArchiveData second = d.tasks[0];
             second.uniqueID = 50;
             second.father = d.tasks[0].uniqueID;
             d.tasks[0].father = 50;
             d.tasks.push_back(second);
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             const qint64 a = d.tasks[0].uniqueID;
             const bool aTop = p.taskFromID(a)->father() == -1;
             const bool bTop = p.taskFromID(50)->father() == -1;
             // Which of the two is cut loose is left open. Comparing the flags for inequality asks
             // for exactly one at the top, and the lines after it work out the rest from which one
             // it was.
             EXPECT_NE(aTop, bTop);
             const qint64 top = aTop ? a : 50;
             const qint64 under = aTop ? 50 : a;
             EXPECT_EQ(p.taskFromID(under)->father(), top);
             EXPECT_TRUE(static_cast<Group*>(p.taskFromID(top))->allChildrens().count(under));
             EXPECT_FALSE(static_cast<Group*>(p.taskFromID(under))->allChildrens().count(top));
         }},
        {"rows with gaps and out of outline order are numbered again",
         [](ProjectArchiveData& d) {
             // Among the group's items the stored rows are 7, 3 and 3 for ids 1, 2 and 3. Sorted
             // by row and then by id they come out as 2, 3, 1. The group takes row 0 ahead of them
             // in spite of its stored 40, since a parent comes before its children.
             d.tasks[0].curentPosition = 40;
             d.tasks[1].curentPosition = 7;
             d.tasks[2].curentPosition = 3;
             d.tasks[3].curentPosition = 3;
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[0].uniqueID)->curentPosition(), 0);
             // Siblings keep their stored order; the id breaks a tie.
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->curentPosition(), 1);
             EXPECT_EQ(p.taskFromID(d.tasks[3].uniqueID)->curentPosition(), 2);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->curentPosition(), 3);
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->WBSString(), QStringLiteral("1.1"));
         }},
        {"links to nothing are dropped and each link is listed on both ends",
         [](ProjectArchiveData& d) {
             // Link 7 leads to no item and link 8 back to its own. Neither survives, and their ids
             // do not raise the counter, which stays at 2 for the links 0 and 1.
             d.relations.push_back({7, d.tasks[1].uniqueID, 999, 0, 0});
             d.relations.push_back({8, d.tasks[1].uniqueID, d.tasks[1].uniqueID, 0, 0});
             // One item's list names a link 55 that is not stored, and the other's is empty. The
             // lists are filled from the links themselves, so what was stored in them does not
             // count.
             d.tasks[1].relations = {55};
             d.tasks[2].relations.clear();
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.relation(7), nullptr);
             EXPECT_EQ(p.relation(8), nullptr);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->relations(), std::set<qint64>{0});
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->relations(), (std::set<qint64>{0, 1}));
             EXPECT_EQ(p.relationCurID(), 2);
         }},
        {"assignments of unknown resources are dropped and resources list their items",
         [](ProjectArchiveData& d) {
             // Keys and values are paired by index, so dropping resource 77 has to drop its 50 as
             // well and leave 100 with resource 0. The resources' own item lists, all set to 999,
             // are replaced by what the assignments say.
             d.tasks[1].resourcesKeys = {0, 77};
             d.tasks[1].resourcesValues = {100, 50};
             for (ResourceArchiveData& r : d.resources)
                 r.tasks = {999};
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->resources(), (std::map<qint64, double>{{0, 100}}));
             EXPECT_EQ(p.resourceFromID(0)->tasks(), std::set<qint64>{d.tasks[1].uniqueID});
             EXPECT_EQ(p.resourceFromID(1)->tasks(), std::set<qint64>{d.tasks[2].uniqueID});
         }},
        {"unknown kinds and repeated ids are skipped, the first of an id kept",
         [](ProjectArchiveData& d) {
             // The item of type 7, the resource of type 5 and the conflict of type 9 are of kinds
             // that are not read. The repeated item has a known kind but an id already in use, so
             // the first one stays with its title. Resource 9 must also leave the resource order.
             TaskArchiveData strange = d.tasks[1];
             strange.uniqueID = 60;
             strange.type = 7;
             d.tasks.push_back(strange);
             TaskArchiveData again = d.tasks[1];
             again.title = QStringLiteral("Again");
             d.tasks.push_back(again);
             ResourceArchiveData robot = d.resources[0];
             robot.uniqueID = 9;
             robot.typeR = 5;
             d.resources.push_back(robot);
             d.resourcesOrder.push_back(9);
             ConflictArchiveData odd = d.conflicts[0];
             odd.uniqueID = 4;
             odd.type = 9;
             d.conflicts.push_back(odd);
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskCount(), 4);
             EXPECT_EQ(p.taskFromID(60), nullptr);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->title(), d.tasks[1].title);
             EXPECT_EQ(p.resourceFromID(9), nullptr);
             EXPECT_EQ(p.resourcesOrder(), (std::vector<qint64>{0, 1}));
             EXPECT_EQ(p.conflict(4), nullptr);
             EXPECT_NE(p.conflict(0), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = storedPlan();
        const ProjectArchiveData original = stored;
        c.damage(stored);
        InMemoryDocument other;
        const Project* loaded = Project::initWithFactoryObject(stored, &other);
        c.check(*this, *loaded, original);
        expectDenseOutline(*loaded);
        ResetFixture();
    }
}

TEST_F(ProjectArchiveTest, RandomlyDamagedFilesLoadIntoConsistentPlans)
{
    // Ids, parents, rows, link ends and assignments scrambled at random, and
    // extreme numbers, ids and links added: the plan that comes back is
    // always consistent and schedules.
    const ProjectArchiveData pristine = storedPlan();
    // Two generators keep the streams apart: a change in what damageWithExtremes() draws does not
    // shift the ids, parents and rows scrambled here.
    std::mt19937 random(20261216);
    std::mt19937 extreme(20261217);
    // Both ends are included. The ranges below reach past what is in use on either side: item ids
    // run from 0 to 3, while a parent may be anything from -2 to 6.
    const auto pick = [&](qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(random); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ProjectArchiveData stored = pristine;
        for (TaskArchiveData& item : stored.tasks) {
            if (pick(0, 2) == 0)
                item.father = pick(-2, 6);
            if (pick(0, 3) == 0)
                item.uniqueID = pick(-1, 5);
            if (pick(0, 2) == 0)
                item.curentPosition = pick(-5, 50);
            // A key is added with no value beside it, so the two lists can differ in length, and
            // the reading has to deal with a missing amount.
            if (pick(0, 3) == 0)
                item.resourcesKeys.push_back(pick(-1, 4));
            if (pick(0, 4) == 0)
                item.type = static_cast<int>(pick(0, 4));
        }
        for (RelationArchiveData& link : stored.relations) {
            if (pick(0, 2) == 0)
                link.to = pick(-1, 6);
            if (pick(0, 3) == 0)
                link.type = pick(-1, 5);
        }
        if (pick(0, 2) == 0)
            stored.relations.push_back({pick(0, 4), pick(0, 5), pick(0, 5), 0, 0});
        // The emptiness test matters because size() - 1 would otherwise give -1 as the upper end,
        // and a distribution from 0 to -1 is not valid.
        if (pick(0, 3) == 0 && !stored.calendars->empty())
            stored.calendars->erase(stored.calendars->begin() + pick(0, qint64(stored.calendars->size()) - 1));
        // Even the highest value, 3, is too low for the original ids: an item with id 3 needs the
        // counter at 4.
        stored.taskCurID = pick(0, 3);
        damageWithExtremes(stored, extreme);

        // The time covers the reading, the checks and one re-dating together, so the limit of two
        // seconds below is a bound on all of that work for one small plan.
        const auto began = std::chrono::steady_clock::now();
        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        ASSERT_NE(loaded, nullptr);
        expectSaneValues(*loaded);
        expectDenseOutline(*loaded);
        ASSERT_NE(loaded->calendaFromID(*loaded->calendarUID(), false), nullptr);
        for (const TaskProtocolMTG* item : loaded->items()) {
            EXPECT_LT(item->uniqueID(), loaded->taskCurID());
            // Parents are groups of the plan, and no chain comes back.
            EXPECT_FALSE(LoopCheck::isAncestor(*loaded, item->uniqueID(), item->uniqueID()));
            if (item->father() >= 0) {
                EXPECT_EQ(loaded->taskFromID(item->father())->kind(), TaskType::Group);
            }
            // Links are followed from the item to the link and back: one that an item lists must
            // exist and have that item at one of its ends.
            for (qint64 linkID : item->relations()) {
                const Relation* link = loaded->relation(linkID);
                ASSERT_NE(link, nullptr);
                EXPECT_TRUE(link->from() == item->uniqueID() || link->to() == item->uniqueID());
            }
            // A group's assignments are its children's.
            if (item->kind() == TaskType::Group)
                continue;
            for (const auto& [resourceID, amount] : item->resources()) {
                // An assignment is recorded on both sides, so the resource must list the item as
                // well.
                ASSERT_NE(loaded->resourceFromID(resourceID), nullptr);
                EXPECT_TRUE(loaded->resourceFromID(resourceID)->tasks().count(item->uniqueID()));
            }
        }
        // The rebuilt plan takes an edit: every item is re-dated, quickly.
        loaded->refreshAllTasks();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 2.0);
        expectSaneValues(*loaded);
        // And it stores and loads again unchanged.
        InMemoryDocument again;
        // Storing a repaired plan and reading it again must give the same archive; otherwise a
        // file would change each time it is opened and saved.
        EXPECT_EQ(Project::initWithFactoryObject(loaded->archiveData(), &again)->archiveData(), loaded->archiveData());
    }
}

// A file whose items name a task or a milestone as their parent is read with
// those items at the top level, the critical path on. The path worked out
// while reading, and after each edit that reaches the repaired items (the
// passes keep their order and index of the graph between edits, by the
// graph's version), is the one worked out afresh on the plan as it stands.
TEST_F(ProjectArchiveTest, AnItemUnderAParentThatIsNoGroupIsReadAtTheTopAndTheCriticalPathFollowsEdits)
{
    constexpr double Day = 28800.0;
    ProjectArchiveData stored = ninePlan();
    // The group first, then the chain: a task under the task before it, the
    // milestone's predecessor under the milestone.
    ASSERT_EQ(stored.tasks.size(), 9u);
    // In the archive's order tasks[1] to tasks[3] are the group's, tasks[5] is the second task
    // after the group, and tasks[7] is the last task before the milestone at tasks[8].
    const qint64 group = stored.tasks[0].uniqueID;
    const qint64 underTask = stored.tasks[5].uniqueID;
    const qint64 underMilestone = stored.tasks[7].uniqueID;
    stored.tasks[5].father = stored.tasks[4].uniqueID;
    // The first wrong parent is wrong on both sides, since the task also lists its child. The
    // milestone below is named as a parent but does not list the child, so both forms of the
    // damage are read.
    stored.tasks[4].childrens.push_back(underTask);
    stored.tasks[7].father = stored.tasks[8].uniqueID;
    ASSERT_TRUE(storedPlanNeedsRepair(stored, Day));

    InMemoryDocument opened;
    // The critical path is switched on in the document before the plan is read, because the first
    // comparison is of the path worked out during the reading.
    CriticalPathsArchiveData on;
    on.enabled = true;
    opened.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &opened));
    Project* read = Project::initWithFactoryObject(stored, &opened);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->taskFromID(underTask)->father(), -1);
    EXPECT_EQ(read->taskFromID(underMilestone)->father(), -1);
    // criticalFresh() puts the differences between the path the plan holds and a newly computed
    // one into the list, so an empty list means that they agree. The label tells which edit a
    // failure belongs to.
    const auto expectFreshPath = [&](const char* when) {
        SCOPED_TRACE(when);
        QStringList differing;
        PlanInvariants::criticalFresh(*read, differing);
        EXPECT_EQ(differing, QStringList());
    };
    expectFreshPath("as read");
    // Returns -1 when no link joins the two items in that direction. The edits assert an id of 0
    // or more before they remove the link.
    const auto relationBetween = [&](qint64 from, qint64 to) -> qint64 {
        for (const auto& [id, each] : read->relations())
            if (each->from() == from && each->to() == to)
                return id;
        return -1;
    };
    const qint64 first = stored.tasks[1].uniqueID;
    const qint64 last = stored.tasks[8].uniqueID;
    const struct {
        const char* name;
        // True for the edits that add or remove a link, false for those that change a duration. It
        // is handed to calculatingCriticalPath(), so a new edit in this table must set it to match
        // what it does to the links.
        bool structure;
        std::function<void()> edit;
    } edits[] = {
        {"the task read at the top lengthened", false,
         [&] { static_cast<Task*>(read->taskFromID(underTask))->duration(5 * Day); }},
        {"a link from the group's first task to the task read at the top", true,
         [&] { ASSERT_NE(Relation::createDefaultFrom(first, underTask, &opened), nullptr); }},
        {"the link into the milestone's predecessor taken away", true,
         [&] {
             const qint64 id = relationBetween(stored.tasks[6].uniqueID, underMilestone);
             ASSERT_GE(id, 0);
             read->removeRelation(id);
         }},
        {"the milestone's predecessor linked after the group", true,
         [&] { ASSERT_NE(Relation::createDefaultFrom(group, underMilestone, &opened), nullptr); }},
        {"the task read at the top shortened", false,
         [&] { static_cast<Task*>(read->taskFromID(underTask))->duration(Day / 2); }},
        {"the last link taken away", true,
         [&] {
             const qint64 id = relationBetween(underMilestone, last);
             ASSERT_GE(id, 0);
             read->removeRelation(id);
         }},
    };
    // The edits run one after another on the same plan without a reset, so their order matters: a
    // link one edit removes is still gone for the next, and what the passes kept is carried from
    // one calculation into the following one.
    for (const auto& each : edits) {
        each.edit();
        read->calculatingCriticalPath(each.structure);
        expectFreshPath(each.name);
    }
}

// A plan read and stored again is read without a repair; the check that
// lets it skip the repair says yes to every change the repair would make.
TEST_F(ProjectArchiveTest, TheRepairIsLeftOutOnlyWhereItWouldChangeNothing)
{
    constexpr double Day = 28800.0;
    InMemoryDocument reader;
    // The plan goes through one reading first, so it has the form in which a loaded plan is
    // stored, and the check must find nothing to repair in it. A damage applied to such a plan is
    // then the one reason for a repair.
    const ProjectArchiveData plan = Project::initWithFactoryObject(ninePlan(), &reader)->archiveData();
    EXPECT_FALSE(storedPlanNeedsRepair(plan, Day));

    // Finds the first item of a kind that has, or lacks, assignments. It throws when there is
    // none, because it must return a reference and a case without its item could prove nothing.
    const auto itemOf = [](ProjectArchiveData& d, TaskType kind, bool assigned) -> TaskArchiveData& {
        for (TaskArchiveData& item : d.tasks)
            if (item.type == TaskProtocolMTG::storedKind(kind) && assigned == !item.resourcesKeys.empty())
                return item;
        throw std::logic_error("no such item in the plan");
    };
    const auto resourceOf = [](ProjectArchiveData& d, ResourceType kind) -> ResourceArchiveData& {
        for (ResourceArchiveData& resource : d.resources)
            if (resource.typeR == storedResourceType(kind))
                return resource;
        throw std::logic_error("no such resource in the plan");
    };
    const auto task = [&](ProjectArchiveData& d) -> TaskArchiveData& { return itemOf(d, TaskType::Task, false); };
    const auto group = [&](ProjectArchiveData& d) -> TaskArchiveData& { return itemOf(d, TaskType::Group, false); };
    // An item in the middle of the chain has two links, one to each neighbour, so the search finds
    // an item and its result can be dereferenced.
    const auto linkedTwice = [](ProjectArchiveData& d) -> TaskArchiveData& {
        return *std::find_if(d.tasks.begin(), d.tasks.end(), [](const TaskArchiveData& t) { return t.relations.size() == 2; });
    };
    // A new link with the next id, listed by both its items.
    const auto addLink = [](ProjectArchiveData& d, RelationArchiveData link) {
        // The id comes from the counter, which moves on, and both items list the link. Id, counter
        // and lists are therefore right, and what is left for the repair to act on is the repeat
        // or the loop.
        link.uniqueID = d.relationCurID++;
        for (TaskArchiveData& item : d.tasks)
            if (item.uniqueID == link.from || item.uniqueID == link.to)
                item.relations.push_back(link.uniqueID);
        d.relations.push_back(link);
    };
    // The random rounds further down also pick entries from this table by index. A damage changes
    // the copy it is handed, so `plan` itself stays sound for the next one.
    const std::vector<std::pair<const char*, std::function<void(ProjectArchiveData&)>>> damages{
        {"a counter below nothing", [](ProjectArchiveData& d) { d.taskCurID = -1; }},
        {"a counter below the ids it handed out", [](ProjectArchiveData& d) { d.relationCurID = 1; }},
        {"a base calendar id no counter reaches",
         [](ProjectArchiveData& d) { d.calendars->front().baseCalendarID = Project::MaxStoredID + 5; }},
        {"a calendar exception's date that is no number",
         [](ProjectArchiveData& d) {
             ExceptionArchiveData holiday;
             holiday.fromDate = std::numeric_limits<double>::quiet_NaN();
             holiday.toDate = 1e300;
             d.calendars->front().workExceptions.push_back(holiday);
         }},
        {"a resource of no known kind", [](ProjectArchiveData& d) { d.resources.front().typeR = 7; }},
        {"a person's units out of range", [&](ProjectArchiveData& d) { resourceOf(d, ResourceType::Staff).unit = 0; }},
        {"the resource order missing one", [](ProjectArchiveData& d) { d.resourcesOrder.pop_back(); }},
        {"a resource shown twice",
         [](ProjectArchiveData& d) { d.showingResources = {d.resources[0].uniqueID, d.resources[0].uniqueID}; }},
        {"an item of no known kind", [&](ProjectArchiveData& d) { task(d).type = 9; }},
        {"two items with one id", [](ProjectArchiveData& d) { d.tasks[2].uniqueID = d.tasks[1].uniqueID; }},
        {"an assignment to no resource",
         [&](ProjectArchiveData& d) {
             // The amount of 100 is added with the key to keep the two lists the same length, so
             // the unknown resource is what is wrong, not a missing amount.
             task(d).resourcesKeys.push_back(999);
             task(d).resourcesValues.push_back(100);
         }},
        {"an amount without its resource",
         [&](ProjectArchiveData& d) { itemOf(d, TaskType::Task, true).resourcesValues.push_back(5); }},
        {"an amount over what the person has",
         [&](ProjectArchiveData& d) {
             // The first assigned task found may hold the person or the material. A person's
             // amount becomes 900, well above the 100 the person has here; a material's becomes
             // -1, which is below the least quantity.
             TaskArchiveData& item = itemOf(d, TaskType::Task, true);
             item.resourcesValues.front() = item.resourcesKeys.front() == resourceOf(d, ResourceType::Staff).uniqueID ? 900 : -1;
         }},
        {"a duration below nothing", [&](ProjectArchiveData& d) { task(d).duration = -5; }},
        {"a completion over the whole", [&](ProjectArchiveData& d) { task(d).comlited = 150; }},
        {"a date that is no number",
         [&](ProjectArchiveData& d) { task(d).startDate = std::numeric_limits<double>::quiet_NaN(); }},
        {"a conflict naming no record", [&](ProjectArchiveData& d) { task(d).conflictes.push_back(77); }},
        {"a parent that is no group",
         [](ProjectArchiveData& d) { d.tasks.back().father = d.tasks[d.tasks.size() - 2].uniqueID; }},
        {"a group its own parent", [&](ProjectArchiveData& d) { group(d).father = group(d).uniqueID; }},
        {"children listed out of order",
         [&](ProjectArchiveData& d) { std::reverse(group(d).childrens.begin(), group(d).childrens.end()); }},
        {"a child its group does not list", [&](ProjectArchiveData& d) { group(d).childrens.pop_back(); }},
        {"a gap in the rows",
         [](ProjectArchiveData& d) {
             // The item in the last row is the one moved, from 8 to 11 in this plan of nine, so
             // the rows get a gap but no repeat.
             std::max_element(d.tasks.begin(), d.tasks.end(), [](const auto& a, const auto& b) {
                 return a.curentPosition < b.curentPosition;
             })->curentPosition += 3;
         }},
        {"links out of id order", [](ProjectArchiveData& d) { std::swap(d.relations[0], d.relations[1]); }},
        {"a link to its own item", [](ProjectArchiveData& d) { d.relations[0].to = d.relations[0].from; }},
        {"a link of no known type", [](ProjectArchiveData& d) { d.relations[0].type = 9; }},
        {"a lag past the longest task",
         [](ProjectArchiveData& d) { d.relations[0].connectionTimeBuffer = 2 * Task::MaxDuration; }},
        {"the same link twice", [&](ProjectArchiveData& d) { addLink(d, d.relations[1]); }},
        {"a link that closes a loop",
         [&](ProjectArchiveData& d) {
             // The last link turned round and added beside the original makes a loop of two items,
             // with the new link as the one that closes it.
             RelationArchiveData back = d.relations.back();
             std::swap(back.from, back.to);
             addLink(d, back);
         }},
        {"an item's links out of order",
         [&](ProjectArchiveData& d) { std::reverse(linkedTwice(d).relations.begin(), linkedTwice(d).relations.end()); }},
        {"a resource missing one of its items",
         [&](ProjectArchiveData& d) { resourceOf(d, ResourceType::Staff).tasks.pop_back(); }},
        {"a material's units cut to a whole number",
         [&](ProjectArchiveData& d) {
             // With the material's one user at 2.5, a stored total of 2 does not match. A
             // material's units are the sum of its items' amounts and may be a fraction, so the
             // total must not be held as a whole number.
             ResourceArchiveData& cement = resourceOf(d, ResourceType::Materials);
             for (TaskArchiveData& item : d.tasks)
                 for (std::size_t i = 0; i < item.resourcesKeys.size(); ++i)
                     if (item.resourcesKeys[i] == cement.uniqueID)
                         item.resourcesValues[i] = 2.5;
             cement.unit = 2;
         }},
        {"a plan without an end", [](ProjectArchiveData& d) { d.endDate.reset(); }},
        {"a plan's start no number", [](ProjectArchiveData& d) { d.startDate = std::numeric_limits<double>::infinity(); }},
        {"a direction of no kind", [](ProjectArchiveData& d) { d.direction = 5; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        ProjectArchiveData damaged = plan;
        damage(damaged);
        // repairStoredPlan() works in place, so the damaged plan is kept apart for the comparison
        // and for the check.
        ProjectArchiveData repaired = damaged;
        repairStoredPlan(repaired, Day);
        // Guards the table itself: a damage that the repair leaves alone would say nothing about
        // whether the check notices changes.
        ASSERT_FALSE(repaired == damaged) << "the damage is one the repair leaves";
        EXPECT_TRUE(storedPlanNeedsRepair(damaged, Day));
        // The repaired plan is one a repair leaves as it is.
        EXPECT_FALSE(storedPlanNeedsRepair(repaired, Day));
    }

    // Random damage, light and heavy: whenever the check lets the repair
    // out, the repair would have changed nothing.
    std::mt19937 random(20261217);
    const auto pick = [&](qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(random); };
    int skipped = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        ProjectArchiveData damaged = plan;
        // Even rounds take one damage from the table and add extreme values. Odd rounds change at
        // most one field, often to a value that is valid, so that some plans need no repair.
        if (round % 2 == 0) {
            damages[static_cast<std::size_t>(pick(0, qint64(damages.size()) - 1))].second(damaged);
            damageWithExtremes(damaged, random);
        } else {
            TaskArchiveData& item = damaged.tasks[static_cast<std::size_t>(pick(0, qint64(damaged.tasks.size()) - 1))];
            // The draw may give 5, which has no case of its own, so about one odd round in six
            // leaves the plan as it was.
            switch (pick(0, 5)) {
            case 0: item.curentPosition = pick(-1, 10); break;
            case 1: item.father = pick(-2, 9); break;
            case 2: item.duration = static_cast<double>(pick(-1, 3)) * Task::MaxDuration; break;
            case 3: damaged.relations[static_cast<std::size_t>(pick(0, 6))].to = pick(-1, 9); break;
            // The factors -1 to 2 give work done below nothing, none at all, exactly the effort
            // and twice the effort; the middle two are within the range.
            case 4: item.effortDone = static_cast<double>(pick(-1, 2)) * item.effort; break;
            default: break;
            }
        }
        ProjectArchiveData repaired = damaged;
        repairStoredPlan(repaired, Day);
        // The rule goes one way: where the check says that no repair is needed, the repair must
        // change nothing. A yes that turns out to be needless does not fail the test, as it costs
        // time and not correctness.
        if (!storedPlanNeedsRepair(damaged, Day)) {
            ++skipped;
            EXPECT_TRUE(repaired == damaged);
        }
    }
    // Makes sure that the branch above was taken at least once; otherwise the loop would pass
    // without having tested the rule.
    EXPECT_GT(skipped, 0);
}

TEST_F(ProjectArchiveTest, IdsBeyondWhatACounterCanPassAreRefused)
{
    // Both are static so that the lambdas without a capture can use them. An item with the id
    // Largest would need a counter of Largest + 1, which a qint64 cannot hold, so ids have to stop
    // short of it.
    static constexpr qint64 Largest = std::numeric_limits<qint64>::max();
    static constexpr qint64 Highest = Project::MaxStoredID;
    // Links that name the renumbered item follow it.
    const auto renumberItem = [](ProjectArchiveData& d, std::size_t index, qint64 id) {
        // The links are changed first because they are matched against the item's old id, which
        // the last line of the lambda overwrites.
        for (RelationArchiveData& link : d.relations) {
            if (link.from == d.tasks[index].uniqueID)
                link.from = id;
            if (link.to == d.tasks[index].uniqueID)
                link.to = id;
        }
        d.tasks[index].uniqueID = id;
    };
    const struct {
        const char* name;
        std::function<void(ProjectArchiveData&)> damage;
        std::function<void(const Project&, const ProjectArchiveData&)> check;
    } cases[] = {
        {"an item at the largest 64-bit id",
         [&](ProjectArchiveData& d) { renumberItem(d, 3, Largest); },
         [](const Project& p, const ProjectArchiveData& d) {
             // The milestone, item 3, is gone, and its refused id does not count towards the
             // counter, which keeps its original value of 4.
             EXPECT_EQ(p.taskFromID(Largest), nullptr);
             EXPECT_EQ(p.taskCount(), 3);
             EXPECT_EQ(p.taskCurID(), static_cast<qint64>(d.tasks.size()));
             // The link to it went with it.
             EXPECT_EQ(p.relation(1), nullptr);
         }},
        {"an item one past the highest id",
         [&](ProjectArchiveData& d) { renumberItem(d, 3, Highest + 1); },
         [](const Project& p, const ProjectArchiveData&) {
             EXPECT_EQ(p.taskFromID(Highest + 1), nullptr);
             EXPECT_EQ(p.taskCount(), 3);
         }},
        {"an item at the highest id is kept",
         [&](ProjectArchiveData& d) { renumberItem(d, 3, Highest); },
         [](const Project& p, const ProjectArchiveData&) {
             // The limit itself is still allowed: the counter becomes Highest + 1, and link 1,
             // which was changed to follow the item, is there as well.
             ASSERT_NE(p.taskFromID(Highest), nullptr);
             EXPECT_EQ(p.taskCurID(), Highest + 1);
             EXPECT_NE(p.relation(1), nullptr);
         }},
        {"an item past the highest id that its counter handed out is kept",
         [&](ProjectArchiveData& d) {
             // An id above MaxStoredID is not refused as such. It is kept when the stored counter
             // is above it, here Highest + 8 over Highest + 7; in the case before, with the
             // counter still at 4, the id Highest + 1 was dropped.
             renumberItem(d, 3, Highest + 7);
             d.taskCurID = Highest + 8;
         },
         [](const Project& p, const ProjectArchiveData&) {
             EXPECT_NE(p.taskFromID(Highest + 7), nullptr);
             EXPECT_EQ(p.taskCurID(), Highest + 8);
         }},
        {"counters at their limit are kept",
         [](ProjectArchiveData& d) {
             d.taskCurID = d.calendarCurID = Project::MaxStoredCounter;
             // The person's calendar is made again on reading.
             d.calendars->pop_back();
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskCurID(), Project::MaxStoredCounter);
             // Made under a free id, the counter stays within its limit.
             EXPECT_EQ(p.calendarCurID(), Project::MaxStoredCounter);
             // One calendar was removed and one made in its place, so the count is the original's.
             EXPECT_EQ(p.calendars().size(), d.calendars->size());
         }},
        {"a link, a resource and a conflict record at the largest id",
         [](ProjectArchiveData& d) {
             // Refusing these ids takes along what refers to them: the resource order loses the
             // material, and task 2 loses its assignment. The counters keep the values 2, 2 and 1,
             // as a refused id does not raise them.
             d.relations[0].uniqueID = Largest;
             d.resources[1].uniqueID = Largest;
             d.resourcesOrder = {0, Largest};
             d.conflicts[0].uniqueID = Largest;
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.relation(Largest), nullptr);
             EXPECT_EQ(p.archiveData().relations.size(), 1u);
             EXPECT_EQ(p.resourceFromID(Largest), nullptr);
             EXPECT_EQ(p.resourcesOrder(), std::vector<qint64>{0});
             EXPECT_TRUE(p.taskFromID(d.tasks[2].uniqueID)->resources().empty());
             EXPECT_EQ(p.conflict(Largest), nullptr);
             EXPECT_EQ(p.relationCurID(), 2);
             EXPECT_EQ(p.resourceCurID(), 2);
             EXPECT_EQ(p.conflictCurID(), 1);
         }},
        {"a calendar at the largest id takes a free one",
         [](ProjectArchiveData& d) {
             // A calendar is treated differently from an item at such an id: it is not dropped but
             // kept under a new id, the original counter's value, and it comes last in the list.
             d.calendars->push_back(d.calendars->front());
             d.calendars->back().uniqueID = Largest;
             d.calendars->back().title = QStringLiteral("Far");
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.calendaFromID(Largest, false), nullptr);
             EXPECT_EQ(p.calendars().size(), d.calendars->size() + 1);
             EXPECT_EQ(p.calendars().back()->title(), std::optional<QString>(QStringLiteral("Far")));
             EXPECT_EQ(p.calendars().back()->uniqueID(), d.calendarCurID);
         }},
        {"a project calendar id at the largest id",
         [](ProjectArchiveData& d) { d.calendarUID = Largest; },
         [](const Project& p, const ProjectArchiveData& d) {
             // The id named is not that of a stored calendar, but the plan's original calendar is
             // still there, so it takes the part and no standard calendar is added.
             EXPECT_EQ(p.calendarUID(), d.calendarUID);
             EXPECT_EQ(p.calendars().size(), d.calendars->size());
         }},
        {"counters at the largest value are taken from the ids",
         [](ProjectArchiveData& d) {
             // A counter at the largest value has no room to grow, so it is replaced by the
             // highest id plus one. That equals the original counter, because in this plan the
             // last id handed out is still in use.
             d.taskCurID = d.relationCurID = d.resourceCurID = d.conflictCurID = d.calendarCurID = Largest;
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskCurID(), d.taskCurID);
             EXPECT_EQ(p.relationCurID(), d.relationCurID);
             EXPECT_EQ(p.resourceCurID(), d.resourceCurID);
             EXPECT_EQ(p.conflictCurID(), d.conflictCurID);
             EXPECT_EQ(p.calendarCurID(), d.calendarCurID);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = storedPlan();
        const ProjectArchiveData original = stored;
        c.damage(stored);
        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        c.check(*loaded, original);
        expectSaneValues(*loaded);
        // The next item takes the counter's value, and the counter grows.
        const qint64 next = loaded->taskCurID();
        EXPECT_EQ(loaded->addNewTask(TaskType::Task, -1), next);
        EXPECT_EQ(loaded->taskCurID(), next + 1);
        ResetFixture();
    }
}

TEST_F(ProjectArchiveTest, NumbersOutsideTheirRangesAreReadAsTheEditorKeepsThem)
{
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    static constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::function<void(ProjectArchiveData&)> damage;
        // The project is passed without const because one of the checks re-dates the plan before
        // it compares.
        std::function<void(Project&, const ProjectArchiveData&)> check;
    } cases[] = {
        {"a project start of NaN becomes the first item's start",
         [](ProjectArchiveData& d) {
             // The first item starts where the plan did, so the original start is what comes back.
             // The end is not compared with the original; it just has to be a finite date.
             d.startDate = NaN;
             d.endDate = Inf;
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.startDate(), d.startDate);
             ASSERT_TRUE(p.endDate().has_value());
             EXPECT_TRUE(std::isfinite(*p.endDate()));
         }},
        {"a project start of 1e300 seconds becomes the first item's start",
         [](ProjectArchiveData& d) { d.startDate = 1e300; },
         [](const Project& p, const ProjectArchiveData& d) { EXPECT_EQ(p.startDate(), d.startDate); }},
        {"directions other than forward and backward read as forward",
         [](ProjectArchiveData& d) { d.direction = -1; },
         [](const Project& p, const ProjectArchiveData&) { EXPECT_EQ(p.direction(), Direction::Forward); }},
        {"a direction of 7 reads as forward",
         [](ProjectArchiveData& d) { d.direction = 7; },
         [](const Project& p, const ProjectArchiveData&) { EXPECT_EQ(p.direction(), Direction::Forward); }},
        {"an item's copy of the direction reads the same way and is stored as a direction",
         [](ProjectArchiveData& d) {
             // A stored 7 reads as forward and is written back as 0, so the odd value does not
             // live on in the next file. The 1 is valid and is kept, although the project itself
             // runs forward.
             d.tasks[0].direction = 7;
             d.tasks[1].direction = 1;
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[0].uniqueID)->direction(), Direction::Forward);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->direction(), Direction::Backward);
             EXPECT_EQ(p.taskFromID(d.tasks[0].uniqueID)->archiveData().direction, 0);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->archiveData().direction, 1);
         }},
        {"item dates that are no dates are dropped",
         [](ProjectArchiveData& d) {
             // The fields get NaN, both infinities and a finite number far outside the range. The
             // constraint date stays empty after reading, while the start dates are filled again
             // by the re-dating below.
             d.tasks[1].startDate = NaN;
             d.tasks[1].endDate = -Inf;
             d.tasks[2].constraintDate = Inf;
             d.tasks[3].startDate = -1e300;
         },
         [](Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.archiveData().tasks[2].constraintDate, std::nullopt);
             // Re-dated, they come back where their links and the plan's
             // start put them.
             p.refreshAllTasks();
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->startDate(), d.tasks[1].startDate);
             EXPECT_EQ(p.taskFromID(d.tasks[3].uniqueID)->startDate(), d.tasks[3].startDate);
         }},
        {"durations and efforts that are no numbers take a new task's",
         [](ProjectArchiveData& d) {
             // The task's values come back as 28800 s, eight hours, with no work done. For the
             // group the check asks for a finite duration without naming a value.
             d.tasks[1].duration = NaN;
             d.tasks[1].effort = Inf;
             d.tasks[1].effortDone = NaN;
             d.tasks[0].duration = NaN;
         },
         [](const Project& p, const ProjectArchiveData&) {
             const ProjectArchiveData now = p.archiveData();
             EXPECT_EQ(now.tasks[1].duration, 28800.0);
             EXPECT_EQ(now.tasks[1].effort, 28800.0);
             EXPECT_EQ(now.tasks[1].effortDone, 0.0);
             EXPECT_TRUE(std::isfinite(now.tasks[0].duration));
         }},
        {"the effort of a fixed-effort task and the duration of a fixed-duration one keep their limits",
         [](ProjectArchiveData& d) {
             // Task 1 keeps its effort, so 1e300 is cut to MaxDuration and effortDone to that same
             // effort; its duration follows from the person, and -5 is raised to 0. Task 2 keeps
             // its duration, raised from -5 to MinDuration. It has a material but no person, so
             // its effort is raised to MinDuration too, and its effortDone to 0.
             d.tasks[1].fixedTaskType = 0;
             d.tasks[1].effort = 1e300;
             d.tasks[1].effortDone = 1e300;
             d.tasks[1].duration = -5;
             d.tasks[2].fixedTaskType = 1;
             d.tasks[2].duration = -5;
             d.tasks[2].effort = -5;
             d.tasks[2].effortDone = -5;
         },
         [](const Project& p, const ProjectArchiveData&) {
             const ProjectArchiveData now = p.archiveData();
             // The first task's duration follows from its person's share.
             EXPECT_EQ(now.tasks[1].effort, Task::MaxDuration);
             EXPECT_EQ(now.tasks[1].effortDone, Task::MaxDuration);
             EXPECT_EQ(now.tasks[1].duration, 0.0);
             // The second has no person: its effort is a field of its own.
             EXPECT_EQ(now.tasks[2].duration, Task::MinDuration);
             EXPECT_EQ(now.tasks[2].effort, Task::MinDuration);
             EXPECT_EQ(now.tasks[2].effortDone, 0.0);
         }},
        {"a fixed-effort task's duration comes from its people: far longer than a field allows",
         [](ProjectArchiveData& d) {
             // A person at 1 % needs MaxDuration / 0.01, which is 100 times MaxDuration, for the
             // longest effort allowed. The editor can reach such a duration, so it is read as it
             // is and not cut.
             d.tasks[1].fixedTaskType = 0;
             d.tasks[1].duration = Task::MaxDuration * 100;
         },
         [](const Project& p, const ProjectArchiveData&) {
             EXPECT_EQ(p.archiveData().tasks[1].duration, Task::MaxDuration * 100);
         }},
        {"costs and completion are kept within their limits",
         [](ProjectArchiveData& d) {
             // Finite values go to the limit they passed, so a completion of 250 becomes 100 and
             // one of -1 becomes 0. NaN and infinity give no hint of a limit and become 0: the
             // infinite cost per hour ends at 0, while the cost of 1e300 ends at MaxTaskCost.
             d.tasks[1].taskCost = 1e300;
             d.tasks[1].comlited = 250;
             d.tasks[2].taskCost = -3;
             d.tasks[2].comlited = -1;
             d.tasks[3].taskCost = NaN;
             d.tasks[3].comlited = NaN;
             d.resources[0].costPerHour = Inf;
             d.resources[0].costToUse = -4;
             d.resources[1].costToUse = 1e300;
         },
         [](const Project& p, const ProjectArchiveData&) {
             const ProjectArchiveData now = p.archiveData();
             EXPECT_EQ(now.tasks[1].taskCost, Task::MaxTaskCost);
             EXPECT_EQ(now.tasks[1].comlited, 100.0);
             EXPECT_EQ(now.tasks[2].taskCost, 0.0);
             EXPECT_EQ(now.tasks[2].comlited, 0.0);
             EXPECT_EQ(now.tasks[3].taskCost, 0.0);
             EXPECT_EQ(now.tasks[3].comlited, 0.0);
             EXPECT_EQ(now.resources[0].costPerHour, 0.0);
             EXPECT_EQ(now.resources[0].costToUse, 0.0);
             EXPECT_EQ(now.resources[1].costToUse, Task::MaxTaskCost);
         }},
        {"a person's units and productivity are kept within their limits",
         [](ProjectArchiveData& d) {
             // Both are raised to 1, the lowest value allowed for either, and not replaced by the
             // values of a new person.
             d.resources[0].productivity = 0;
             d.resources[0].unit = -1;
         },
         [](const Project& p, const ProjectArchiveData&) {
             const ProjectArchiveData now = p.archiveData();
             EXPECT_EQ(now.resources[0].productivity, 1);
             EXPECT_EQ(now.resources[0].unit, 1);
         }},
        {"a person's units and productivity above their limits",
         [](ProjectArchiveData& d) {
             d.resources[0].productivity = std::numeric_limits<qint64>::max();
             d.resources[0].unit = 1000000;
         },
         [](const Project& p, const ProjectArchiveData&) {
             const ProjectArchiveData now = p.archiveData();
             EXPECT_EQ(now.resources[0].productivity, Staff::MaxProductivity);
             EXPECT_EQ(now.resources[0].unit, Staff::MaxUnit);
         }},
        {"load bars without usable dates are not kept",
         [](ProjectArchiveData& d) {
             // Of the four bars the first has good dates and a good amount; the others have a NaN
             // start, an end of 1e300 and an infinite amount. Bars are left out one by one, so the
             // first is kept, and the maximum of NaN reads as 0.
             LPTimePeriodCollectionArchiveData load;
             load.maxUnitVal = NaN;
             load.periods.push_back({mon(8), mon(17), {1}, 100.0});
             load.periods.push_back({NaN, mon(17), {1}, 100.0});
             load.periods.push_back({mon(8), 1e300, {1}, 100.0});
             load.periods.push_back({mon(8), mon(17), {1}, Inf});
             d.resources[0].periodsForVisualDiagram = load;
         },
         [](const Project& p, const ProjectArchiveData&) {
             const std::optional<LPTimePeriodCollectionArchiveData> load =
                 p.archiveData().resources[0].periodsForVisualDiagram;
             ASSERT_TRUE(load.has_value());
             EXPECT_EQ(load->maxUnitVal, 0.0);
             ASSERT_EQ(load->periods.size(), 1u);
             EXPECT_EQ(load->periods[0].StartDate, std::optional<double>(mon(8)));
         }},
        {"assignment amounts that are no numbers take a new assignment's",
         [](ProjectArchiveData& d) {
             // A new assignment has 100 for a person and 1 for a material. The expected maps pair
             // a resource id with an amount, so {0, 100} is the person's and {1, 1} the
             // material's.
             d.tasks[1].resourcesValues = {NaN};
             d.tasks[2].resourcesValues = {-Inf};
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->resources(), (std::map<qint64, double>{{0, 100}}));
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->resources(), (std::map<qint64, double>{{1, 1}}));
         }},
        {"assignment amounts are kept within what the resource allows",
         [](ProjectArchiveData& d) {
             // The person's amount is cut to the 100 that person has. The material's 0 becomes 1,
             // a new assignment's amount, although fractions such as 0.01 are read back as they
             // are.
             d.tasks[1].resourcesValues = {1e300};
             d.tasks[2].resourcesValues = {0};
         },
         [](const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->resources(), (std::map<qint64, double>{{0, 100}}));
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->resources(), (std::map<qint64, double>{{1, 1}}));
         }},
        {"lags are kept within a task's longest duration",
         [](ProjectArchiveData& d) {
             d.relations[0].connectionTimeBuffer = -1e300;
             d.relations[1].connectionTimeBuffer = 1e300;
         },
         [](const Project& p, const ProjectArchiveData&) {
             EXPECT_EQ(p.relation(0)->connectionTimeBuffer(), -Task::MaxDuration);
             EXPECT_EQ(p.relation(1)->connectionTimeBuffer(), Task::MaxDuration);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = storedPlan();
        const ProjectArchiveData original = stored;
        c.damage(stored);
        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        c.check(*loaded, original);
        expectSaneValues(*loaded);
        // Re-dating writes new values into the items, so the ranges are checked once on the plan
        // as read and once more after it.
        loaded->refreshAllTasks();
        expectSaneValues(*loaded);
        ResetFixture();
    }
}

TEST_F(ProjectArchiveTest, LinksTheEditorWouldRefuseAreDropped)
{
    // Ids 0..3: the group, its two tasks (the second holding the
    // milestone's predecessor), the milestone; links 0 (1->2 SS), 1 (2->3).
    const struct {
        const char* name;
        // The added links have ids above those of the stored links 0 and 1, so in id order they
        // are tried after them and are the ones to go.
        std::vector<RelationArchiveData> added;
        // In the last case link 5 has the ends and type of link 0, and link 6 those of link 1.
        // Link 7 joins the same items as link 1 but with another type, so it stays.
        std::set<qint64> kept;
    } cases[] = {
        {"a chain that comes back to its start loses its last link", {{5, 3, 1, 0, 0}}, {0, 1}},
        {"a link from a group into it", {{5, 0, 2, 0, 0}}, {0, 1}},
        {"a link out of a group's child to the group", {{5, 2, 0, 3, 0}}, {0, 1}},
        {"a link from a group's last child back to the group", {{5, 3, 0, 0, 0}}, {0, 1}},
        {"the same ends and type twice keep the first",
         {{5, 1, 2, 3, 7200}, {6, 2, 3, 0, 0}, {7, 2, 3, 1, 0}}, {0, 1, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = storedPlan();
        for (const RelationArchiveData& link : c.added)
            stored.relations.push_back(link);
        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        std::set<qint64> kept;
        for (const RelationArchiveData& link : loaded->archiveData().relations)
            kept.insert(link.uniqueID);
        EXPECT_EQ(kept, c.kept);
        // Link 0 has a lag of 3600 and its repeat in the last case one of 7200, so the lag shows
        // which of the two was kept.
        EXPECT_EQ(loaded->relation(0)->connectionTimeBuffer(), 3600.0);
        expectSaneValues(*loaded);
        ResetFixture();
    }

    // The loop is broken at its latest link, in id order: with links 0..2
    // of a three-item loop stored back to front, link 2 goes.
    InMemoryDocument other;
    ProjectArchiveData stored = storedPlan();
    // Link 0 goes from 1 to 2, link 1 from 2 to 3 and link 2 from 3 to 1. Link 2 comes first in
    // the list, yet in id order it is the one that closes the loop.
    stored.relations = {{2, 3, 1, 0, 0}, {1, 2, 3, 0, 0}, {0, 1, 2, 0, 0}};
    Project* loaded = Project::initWithFactoryObject(stored, &other);
    EXPECT_EQ(loaded->relation(2), nullptr);
    EXPECT_NE(loaded->relation(0), nullptr);
    EXPECT_NE(loaded->relation(1), nullptr);
}

TEST_F(ProjectArchiveTest, APlanWithoutItsProjectCalendarIdKeepsItsCalendars)
{
    ProjectArchiveData stored = storedPlan();
    const qint64 named = *stored.calendarUID;
    // The value -1 is stored here, which is not the same as an absent id; it names no calendar
    // either way.
    stored.calendarUID = -1;
    const std::size_t calendars = stored.calendars->size();
    std::optional<std::size_t> firstCount;
    // Each round reads what the round before it stored, so the plan must settle on the same
    // calendar and the same number of calendars however often it is opened and saved.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        ASSERT_TRUE(loaded->calendarUID().has_value());
        EXPECT_NE(loaded->calendaFromID(*loaded->calendarUID(), false), nullptr);
        // The first base calendar stored takes the part, as in an import.
        EXPECT_EQ(loaded->calendarUID(), std::optional<qint64>(named));
        EXPECT_EQ(loaded->calendars().size(), calendars);
        stored = loaded->archiveData();
    }
}

TEST_F(ProjectArchiveTest, ExtremeStoredValuesLoadAndRedateQuickly)
{
    // Each of these used to make re-dating a nine-item plan take from a
    // tenth of a second to seconds; now it takes a few hundredths.
    const struct {
        const char* name;
        std::function<void(ProjectArchiveData&)> damage;
    } cases[] = {
        {"leads of 1e300 seconds",
         [](ProjectArchiveData& d) {
             // On reading, a lead this long is cut to MaxDuration, so re-dating starts from a
             // bounded lag. The damage is put on all seven links because their effects add up
             // along the chain.
             for (RelationArchiveData& link : d.relations)
                 link.connectionTimeBuffer = -1e300;
         }},
        {"lags of 1e300 seconds",
         [](ProjectArchiveData& d) {
             for (RelationArchiveData& link : d.relations)
                 link.connectionTimeBuffer = 1e300;
         }},
        {"a productivity of -1", [](ProjectArchiveData& d) { d.resources[0].productivity = -1; }},
        {"a direction of -1", [](ProjectArchiveData& d) { d.direction = -1; }},
        {"a backward plan ending 150,000 years from now",
         [](ProjectArchiveData& d) {
             // Direction 1 makes the end the date the plan is scheduled from, so an end this far
             // away bears on the whole plan. expectSaneValues() requires it to be no later than
             // TimePoint::DistantFuture after the reading.
             d.direction = 1;
             d.endDate = 5e12;
         }},
        {"durations and efforts of 1e300",
         [](ProjectArchiveData& d) {
             for (TaskArchiveData& item : d.tasks)
                 item.duration = item.effort = 1e300;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = ninePlan();
        ASSERT_EQ(stored.tasks.size(), 9u);
        c.damage(stored);
        const auto began = std::chrono::steady_clock::now();
        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        // The plan is re-dated three times after the reading, so a cost that comes back with each
        // edit counts several times towards the limit.
        for (int edit = 0; edit < 3; ++edit)
            loaded->refreshAllTasks();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        EXPECT_LT(seconds, 2.0);
        expectSaneValues(*loaded);
        ResetFixture();
    }
}

TEST_F(ProjectArchiveTest, ALargePlanWithALoopLosesOnlyTheLinkThatClosesIt)
{
    // Ten thousand tasks in a chain whose links were made from its end
    // back to its start, after a link from the last task to the first:
    // the chain's first link, the last made, closes the loop.
    constexpr qint64 Count = 10000;
    ProjectArchiveData stored = storedPlan();
    // The stored plan serves here for its calendars and resources. Its items are replaced, so the
    // links, the conflict records and the resources' item lists, which name the old items, are
    // emptied too.
    stored.tasks.clear();
    stored.relations.clear();
    stored.conflicts.clear();
    for (ResourceArchiveData& resource : stored.resources)
        resource.tasks.clear();
    // Id and row are the same number, so the outline is dense before the plan is read.
    for (qint64 id = 0; id < Count; ++id) {
        TaskArchiveData item;
        item.type = TaskProtocolMTG::storedKind(TaskType::Task);
        item.uniqueID = id;
        item.curentPosition = id;
        item.startDate = mon(8);
        item.endDate = mon(9);
        item.duration = item.effort = 3600;
        stored.tasks.push_back(item);
    }
    // This link gets id 0, so in id order it comes before the whole chain and is not the one that
    // closes the loop, although it is the one that points backward.
    stored.relations.push_back({0, Count - 1, 0, storedConnectType(Relation::FS), 0});
    // The ids fall as the chain goes forward: from = 0 gives link 9999 between tasks 0 and 1, and
    // from = 9998 gives link 1 between 9998 and 9999. In id order the chain thus grows from its
    // end, and link 9999 completes the loop.
    for (qint64 from = 0; from + 1 < Count; ++from)
        stored.relations.push_back({Count - 1 - from, from, from + 1, storedConnectType(Relation::FS), 0});
    stored.taskCurID = stored.relationCurID = Count;

    const auto began = std::chrono::steady_clock::now();
    InMemoryDocument other;
    Project* loaded = Project::initWithFactoryObject(stored, &other);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(loaded->relation(Count - 1), nullptr);
    // The backward link and 9999 chain links make 10000; with one dropped, 9999 are left.
    EXPECT_EQ(loaded->archiveData().relations.size(), static_cast<std::size_t>(Count - 1));
    EXPECT_TRUE(LoopCheck::LinkGraphOrder(*loaded).valid());
    // Each link is tried once against an order that most of them fit.
    EXPECT_LT(seconds, 2.0);
}

TEST_F(ProjectArchiveTest, LinksAreKeptAsTheEditorWouldHaveMadeThemInIdOrder)
{
    // Random outlines and links: the links kept are those the editor makes
    // when given them one by one in id order.
    const ProjectArchiveData pristine = storedPlan();
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ProjectArchiveData stored = pristine;
        stored.tasks.clear();
        stored.relations.clear();
        stored.conflicts.clear();
        for (ResourceArchiveData& resource : stored.resources)
            resource.tasks.clear();
        const int items = pick(2, 12);
        // There are at most items - 1 groups, so a plan has at least one task. The ids below
        // `groups` are the groups and the rest are tasks.
        const int groups = pick(0, std::min(4, items - 1));
        for (int i = 0; i < items; ++i) {
            TaskArchiveData item;
            item.type =
                TaskProtocolMTG::storedKind(i < groups ? TaskType::Group : TaskType::Task);
            item.uniqueID = i;
            // The row is the item's index, which need not agree with the random parents: a later
            // item may belong to an earlier group. Reading numbers the rows again.
            item.curentPosition = i;
            // Under an earlier group, or at the top level.
            const int father = pick(-1, std::min(i, groups) - 1);
            // The range drawn from ends at min(i, groups) - 1: item 0 can have just -1, and item 3
            // in a plan with two groups can have -1, 0 or 1. A parent is thus a group with a lower
            // id, which rules out loops of parents, so this test is about the links.
            item.father = father;
            item.startDate = mon(8);
            item.endDate = mon(9);
            item.duration = item.effort = 3600;
            stored.tasks.push_back(item);
        }
        const int links = pick(0, 30);
        std::vector<qint64> ids(links);
        // The ids 0 to links - 1 are shuffled, so the order in the file differs from id order, and
        // a reading that went by the file's order could keep other links.
        std::iota(ids.begin(), ids.end(), 0);
        std::shuffle(ids.begin(), ids.end(), random);
        // The two ends are drawn independently, so a link from an item to itself, a repeat, a link
        // between a group and its own item and a loop can all occur.
        for (int k = 0; k < links; ++k)
            stored.relations.push_back({ids[k], pick(0, items - 1), pick(0, items - 1), pick(0, 3), 0});

        // The editor's way: the same plan without links, given them one by
        // one.
        std::vector<RelationArchiveData> byID = stored.relations;
        std::sort(byID.begin(), byID.end(), [](const auto& a, const auto& b) { return a.uniqueID < b.uniqueID; });
        ProjectArchiveData unlinked = stored;
        unlinked.relations.clear();
        InMemoryDocument editor;
        Project* edited = Project::initWithFactoryObject(unlinked, &editor);
        std::set<qint64> expected;
        for (const RelationArchiveData& link : byID) {
            // A refused link leaves the link counter where it was, so a moved counter means that
            // the link was made. The editor numbers its links by itself, so the stored id is what
            // goes into the set to be compared.
            const qint64 before = edited->relationCurID();
            Relation::createDefaultFrom(link.from, link.to, connectTypeFromStored(link.type), &editor);
            if (edited->relationCurID() != before)
                expected.insert(link.uniqueID);
        }

        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        std::set<qint64> kept;
        for (const RelationArchiveData& link : loaded->archiveData().relations)
            kept.insert(link.uniqueID);
        EXPECT_EQ(kept, expected);
    }
}

TEST_F(ProjectArchiveTest, EveryKindStoresAndReadsTheSharedValuesAlike)
{
    // Values unusual enough that a shared field lost or mixed up on the way
    // shows; the end is the start, as a milestone stores it.
    TaskArchiveData stored;
    stored.startDate = wed(13);
    stored.endDate = stored.startDate;
    stored.constraintDate = at(2024, 3, 7, 8);
    stored.title = QStringLiteral("Pour");
    stored.notes = QStringLiteral("Before the rain");
    stored.WBSString = QStringLiteral("1.2");
    // The conflict, link and parent ids name nothing in the fixture's project. They must come back
    // as they are, because one item is read here on its own, without the repair that a whole plan
    // goes through.
    stored.conflictes = {4, 9};
    stored.relations = {11, 12};
    stored.uniqueID = 77;
    stored.curentPosition = 5;
    stored.father = 3;
    stored.priority = 700;
    stored.fixedTaskType = 1;
    stored.constraintType = 2;
    stored.direction = 1;
    stored.comlited = 37.5;
    stored.taskCost = 120.5;
    stored.resourcesCost = 26;
    stored.isStartDateConstant = true;
    stored.color = Color{0.5f, 0.25f, 0.125f};
    stored.borderColor = Color{0.1f, 0.2f, 0.3f};
    stored.compliteColor = Color{0.3f, 0.2f, 0.1f};

    for (const TaskType kind :
         {TaskType::MileStone, TaskType::Task, TaskType::Group}) {
        SCOPED_TRACE(TaskProtocolMTG::storedKind(kind));
        // One set of stored values is read as three kinds, so a difference in a shared field can
        // come only from how that kind reads or writes it.
        TaskArchiveData data = stored;
        data.type = TaskProtocolMTG::storedKind(kind);
        std::unique_ptr<TaskProtocolMTG> item = TaskProtocolMTG::deserializedAnyTask(data, &document);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind(), kind);
        // A group's cost is its children's, and this one has none.
        if (kind == TaskType::Group)
            data.taskCost = 0;
        EXPECT_EQ(item->archiveData(), data);

        // An item not numbered yet stores its empty outline number as every
        // kind does, and reads it back empty.
        data.WBSString = QString();
        item = TaskProtocolMTG::deserializedAnyTask(data, &document);
        EXPECT_EQ(item->archiveData().WBSString, std::optional<QString>(QString()));
        // An absent outline number reads as empty as well. Here the item's own string is compared,
        // not the archive.
        data.WBSString.reset();
        EXPECT_EQ(TaskProtocolMTG::deserializedAnyTask(data, &document)->WBSString(), QString());
    }
    // A stored kind other than the three gives null instead of an item, so a caller has to test
    // the result before using it.
    TaskArchiveData unknown = stored;
    unknown.type = 4;
    EXPECT_EQ(TaskProtocolMTG::deserializedAnyTask(unknown, &document), nullptr);
}

TEST_F(ProjectArchiveTest, EveryKindAnswersTheSharedKeysAlike)
{
    TaskArchiveData stored;
    stored.startDate = wed(13);
    stored.endDate = wed(17);
    stored.title = QStringLiteral("Pour");
    stored.WBSString = QStringLiteral("1.2");
    stored.father = 3;
    stored.fixedTaskType = 1;
    // 37.5 has an exact float value, so the completion, which valueForKey() gives as a float, can
    // be compared without a tolerance.
    stored.comlited = 37.5;
    stored.taskCost = 120.5;
    stored.resourcesCost = 26;
    stored.duration = 14400;
    stored.effort = 7200;
    stored.effortDone = 3600;

    // One item of each kind is made from the same data and kept for the loop over the keys, so a
    // row of the table compares the three answers to one key.
    std::map<TaskType, std::unique_ptr<TaskProtocolMTG>> items;
    for (const TaskType kind : {TaskType::MileStone, TaskType::Task, TaskType::Group}) {
        TaskArchiveData data = stored;
        data.type = TaskProtocolMTG::storedKind(kind);
        items[kind] = TaskProtocolMTG::deserializedAnyTask(data, &document);
        ASSERT_NE(items[kind], nullptr);
    }
    // An invalid QVariant stands for a key that the kind does not answer. In this table priority
    // goes unanswered by all three kinds, and resourcesValue is answered by the milestone alone.
    const QVariant none;
    struct Case {
        const char* key;
        QVariant milestone, task, group;
    };
    // A milestone ends where it starts and has no duration or effort; a
    // group's cost is its children's (none here).
    const Case cases[] = {
        {"startDate", wed(13), wed(13), wed(13)},
        {"endDate", wed(13), wed(17), wed(17)},
        {"duration", 0.0, 14400.0, 14400.0},
        {"effort", 0.0, 7200.0, 7200.0},
        {"effortDone", none, 3600.0, 3600.0},
        {"complited", 37.5f, 37.5f, 37.5f},
        {"taskCost", 120.5, 120.5, 0.0},
        {"resourcesCost", 26.0, 26.0, 26.0},
        {"title", QStringLiteral("Pour"), QStringLiteral("Pour"), QStringLiteral("Pour")},
        {"father", qint64(3), qint64(3), qint64(3)},
        {"fixedTaskType", quint64(1), quint64(1), quint64(1)},
        {"WBSString", QStringLiteral("1.2"), QStringLiteral("1.2"), QStringLiteral("1.2")},
        {"resourcesValue", false, none, none},
        {"priority", none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(items[TaskType::MileStone]->valueForKey(key), c.milestone);
        EXPECT_EQ(items[TaskType::Task]->valueForKey(key), c.task);
        EXPECT_EQ(items[TaskType::Group]->valueForKey(key), c.group);
    }
}

TEST_F(ProjectArchiveTest, AnItemChangingKindKeepsItsSharedValues)
{
    // Completion, costs, durations and efforts are not set here and not compared after the
    // conversion; the test covers the fields that pass from one kind to another unchanged.
    TaskArchiveData stored;
    stored.startDate = wed(13);
    stored.endDate = wed(13);
    stored.constraintDate = at(2024, 3, 7, 8);
    stored.title = QStringLiteral("Pour");
    stored.notes = QStringLiteral("Before the rain");
    stored.WBSString = QStringLiteral("1.2");
    stored.conflictes = {4, 9};
    stored.relations = {11, 12};
    stored.uniqueID = 77;
    stored.curentPosition = 5;
    stored.father = 3;
    stored.priority = 700;
    stored.fixedTaskType = 1;
    stored.constraintType = 2;
    stored.direction = 1;
    stored.isStartDateConstant = true;
    stored.color = Color{0.5f, 0.25f, 0.125f};
    stored.borderColor = Color{0.1f, 0.2f, 0.3f};
    stored.compliteColor = Color{0.3f, 0.2f, 0.1f};

    // The switch handles the three kinds. The null after it is for a value outside them, so that
    // the lambda returns something on every path.
    const auto converted = [this](TaskProtocolMTG* item, TaskType to) -> std::unique_ptr<TaskProtocolMTG> {
        switch (to) {
        case TaskType::MileStone:
            return MileStone::toMileStoneFrom(item, &document);
        case TaskType::Task:
            return Task::toTaskFrom(item, &document);
        case TaskType::Group:
            return Group::toGroupFrom(item, &document);
        }
        return nullptr;
    };
    const TaskType kinds[] = {TaskType::MileStone, TaskType::Task, TaskType::Group};
    // Three kinds give six conversions, since a kind is not converted to itself.
    for (const TaskType from : kinds) {
        for (const TaskType to : kinds) {
            if (from == to)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 to %2").arg(TaskProtocolMTG::storedKind(from)).arg(
                TaskProtocolMTG::storedKind(to)).toStdString());
            TaskArchiveData data = stored;
            data.type = TaskProtocolMTG::storedKind(from);
            std::unique_ptr<TaskProtocolMTG> source = TaskProtocolMTG::deserializedAnyTask(data, &document);
            // The outline level is set on the item after it is read, and must come through the
            // conversion like the values that were stored.
            source->setOutlineLevel(2);
            // The conversion gives a new item and `source` still owns the old one, so both carry
            // id 77 until the end of the pass.
            std::unique_ptr<TaskProtocolMTG> item = converted(source.get(), to);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->kind(), to);
            EXPECT_EQ(item->uniqueID(), 77);
            EXPECT_EQ(item->curentPosition(), 5);
            EXPECT_EQ(item->father(), 3);
            EXPECT_EQ(item->title(), stored.title);
            EXPECT_EQ(item->notes(), stored.notes);
            EXPECT_EQ(item->WBSString(), *stored.WBSString);
            EXPECT_EQ(item->outlineLevel(), 2);
            EXPECT_EQ(item->priority(), 700);
            EXPECT_TRUE(item->isStartDateConstant());
            EXPECT_EQ(item->fixedTaskType(), 1u);
            EXPECT_EQ(item->constraintType(), 2);
            EXPECT_EQ(item->constraintDate(), stored.constraintDate);
            EXPECT_EQ(item->direction(), Direction::Backward);
            EXPECT_EQ(item->color(), stored.color);
            EXPECT_EQ(item->borderColor(), stored.borderColor);
            EXPECT_EQ(item->compliteColor(), stored.compliteColor);
            // The links keep pointing at the same id; a group keeps no
            // conflict records of its own.
            EXPECT_EQ(item->relations(), (std::set<qint64>{11, 12}));
            // What happens to the conflict records depends on the target: {4, 9} passes between a
            // task and a milestone and also out of a group, and is emptied when the target is a
            // group.
            EXPECT_EQ(item->conflictes(), to == TaskType::Group ? std::vector<qint64>{} : stored.conflictes);
        }
    }
}

namespace {

// Items and links are stored in ascending id order whether their ids are
// dense (as handed out) or far apart (as after many removals).
TEST_F(ProjectArchiveTest, ItemsAndLinksAreStoredInIdOrderWhetherIdsAreDenseOrSparse)
{
    // With a gap of 1 the task ids lie between 90 and 511; with a gap of 1000 they reach 500 + 11
    // * 1000 = 11500 for the same twelve items.
    for (const qint64 gap : {qint64(1), qint64(1000)}) {
        SCOPED_TRACE(gap);
        ModelTest::SetUp();
        std::vector<Task*> tasks;
        for (int i = 0; i < 12; ++i) {
            // Ids counted down and up by turns, so map order is no help.
            project->setTaskCurID(i % 2 ? 500 + i * gap : 100 - i);
            // Moving the counter before each addTask() decides the id the task gets. With a gap of
            // 1 the ids run 100, 501, 98, 503 and so on, so the order of creation is not the order
            // of ids.
            tasks.push_back(addTask(QStringLiteral("Task %1").arg(i)));
        }
        for (std::size_t i = 1; i < tasks.size(); ++i) {
            // The links get ids in the same way: 701, 48, 703, 46 and so on with a gap of 1.
            project->setRelationCurID(i % 2 ? 700 + static_cast<qint64>(i) * gap : 50 - static_cast<qint64>(i));
            link(tasks[i - 1], tasks[i]);
        }
        const ProjectArchiveData data = project->archiveData();
        ASSERT_EQ(data.tasks.size(), tasks.size());
        ASSERT_EQ(data.relations.size(), tasks.size() - 1);
        EXPECT_TRUE(std::is_sorted(data.tasks.begin(), data.tasks.end(),
                                   [](const auto& a, const auto& b) { return a.uniqueID < b.uniqueID; }));
        // is_sorted() accepts equal neighbours, so this looks for two adjacent items with one id;
        // in a sorted list a repeat cannot be anywhere else.
        EXPECT_TRUE(std::adjacent_find(data.tasks.begin(), data.tasks.end(), [](const auto& a, const auto& b) {
                        return a.uniqueID == b.uniqueID;
                    }) == data.tasks.end());
        EXPECT_TRUE(std::is_sorted(data.relations.begin(), data.relations.end(),
                                   [](const auto& a, const auto& b) { return a.uniqueID < b.uniqueID; }));
    }
}

} // namespace
