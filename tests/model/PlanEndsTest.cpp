// The plan's first start and last end, kept as items change: each edit
// below is followed by the same answer a scan of every item gives.

#include "ModelFixture.h"

#include "PlanEnds.h"

#include <functional>

namespace {

class PlanEndsTest : public ModelTest {
protected:
    std::optional<double> scannedEnd() const
    {
        std::optional<double> end;
        for (const TaskProtocolMTG* item : project->items()) {
            const std::optional<double> each = item->isMileStone() ? item->startDate() : item->endDate();
            if (each && (!end || *each > *end))
                end = each;
        }
        return end;
    }
    std::optional<double> scannedStart() const
    {
        std::optional<double> start;
        for (const TaskProtocolMTG* item : project->items()) {
            if (item->startDate() && (!start || *item->startDate() < *start))
                start = item->startDate();
        }
        return start;
    }
};

TEST_F(PlanEndsTest, TheKeptSpanFollowsEveryKindOfChangeToTheItemThatEndsIt)
{
    Task* first = addTask(QStringLiteral("First"));
    Task* second = addTask(QStringLiteral("Second"));
    Task* third = addTask(QStringLiteral("Third"));
    link(first, second);
    Group* group = addGroup(QStringLiteral("Phase"));
    third->father(group->uniqueID());
    // Built once here; every change below is noted, not scanned.
    ASSERT_EQ(project->planEnds().lastEnd(*project), scannedEnd());
    MileStone* milestone = nullptr;
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"the last task made longer", [&] { second->duration(5 * 28800.0); }},
        {"the last task made shorter, another ends the plan", [&] { second->duration(3600.0); }},
        {"a task in a group moved past the others", [&] { third->startDate(at(2024, 3, 20, 8)); }},
        {"a milestone after everything", [&] {
             milestone = addMileStone();
             milestone->startDate(at(2024, 4, 1, 12));
         }},
        {"the milestone moved back", [&] { milestone->startDate(at(2024, 3, 5, 12)); }},
        {"the task that ends the plan deleted", [&] { project->removeTasks({third->uniqueID()}); }},
        {"the plan's start moved, every item with it", [&] { project->startDate(at(2024, 3, 11, 8)); }},
        {"the first task started later than the others", [&] { first->startDate(at(2024, 3, 13, 8)); }},
        {"the plan turned backward", [&] { project->direction(Direction::Backward); }},
        {"its end moved, every item with it", [&] { project->endDate(at(2024, 5, 3, 17)); }},
        {"a task kind changed", [&] { project->transformTask(second->uniqueID(), TaskType::MileStone); }},
    };
    for (const auto& each : changes) {
        each.apply();
        EXPECT_EQ(project->planEnds().lastEnd(*project), scannedEnd()) << each.change;
        EXPECT_EQ(project->planEnds().firstStart(*project), scannedStart()) << each.change;
    }
}

TEST_F(PlanEndsTest, AChangeOfTheStoreThatWasNotNotedIsFoundThroughItsVersion)
{
    Task* task = addTask();
    task->duration(3600.0);
    // Kept apart from the plan's own, these heaps are told of no change.
    PlanEnds apart;
    ASSERT_EQ(apart.lastEnd(*project), mon(9));
    const Task* later = addTask(QStringLiteral("Later"));
    ASSERT_EQ(later->endDate(), mon(17));

    apart.setVersionCheck(false);
    EXPECT_EQ(apart.lastEnd(*project), mon(9)) << "without the check the new task is missed";
    apart.setVersionCheck(true);
    EXPECT_EQ(apart.lastEnd(*project), mon(17));
    EXPECT_EQ(project->planEnds().lastEnd(*project), mon(17));
}

// An edit that moves most of a long chain is answered by one scan, and the
// heaps come back for the small edits after it: the ends stay those a scan
// gives through any mix of the two, the store changing and both directions.
TEST_F(PlanEndsTest, EditsThatMoveMostOfThePlanAndSmallOnesTakeTurns)
{
    std::vector<Task*> chain;
    for (int i = 0; i < 300; ++i) {
        chain.push_back(addTask(QStringLiteral("Step %1").arg(i)));
        if (i > 0)
            link(chain[static_cast<std::size_t>(i - 1)], chain.back());
    }
    Task* apart = addTask(QStringLiteral("Apart"));
    ASSERT_EQ(project->planEnds().lastEnd(*project), scannedEnd());
    Task* head = chain.front();
    Task* tail = chain.back();
    MileStone* milestone = nullptr;
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"the head made longer, the chain moves", [&] { head->duration(3 * 28800.0); }},
        {"again, asked twice", [&] { head->duration(2 * 28800.0); }},
        {"the tail alone made longer", [&] { tail->duration(5 * 28800.0); }},
        {"the head shorter, then a task apart past the end", [&] {
             head->duration(3600.0);
             apart->startDate(at(2025, 3, 3, 8));
         }},
        {"a milestone past everything, the head moved", [&] {
             milestone = addMileStone();
             milestone->startDate(at(2026, 1, 5, 12));
             head->duration(4 * 28800.0);
         }},
        {"the milestone deleted", [&] { project->removeTasks({milestone->uniqueID()}); }},
        {"the task apart started first, the head moved", [&] {
             apart->startDate(at(2024, 3, 1, 8));
             head->duration(28800.0);
         }},
        {"the task apart deleted after a whole move", [&] {
             head->duration(2 * 28800.0);
             project->removeTasks({apart->uniqueID()});
         }},
        {"the plan turned backward", [&] { project->direction(Direction::Backward); }},
        {"the tail made longer backward, the chain moves", [&] { tail->duration(3 * 28800.0); }},
        {"the head alone made longer backward", [&] { head->duration(6 * 28800.0); }},
    };
    for (const auto& each : changes) {
        each.apply();
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(project->planEnds().lastEnd(*project), scannedEnd()) << each.change;
            EXPECT_EQ(project->planEnds().firstStart(*project), scannedStart()) << each.change;
        }
    }
}

// The ends a scan found stand only while nothing was noted, the store kept
// its version and the items that gave them keep their dates. Heaps kept
// apart from the plan's are told of every item's move, so that they scan,
// and then of no change: what changed after is found by the version and by
// the item itself, and missed without the version check.
TEST_F(PlanEndsTest, EndsFoundByAScanAreFoundAgainAfterAnUnnotedChange)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 100; ++i)
        tasks.push_back(addTask(QStringLiteral("Task %1").arg(i)));
    tasks.back()->duration(2 * 28800.0);
    PlanEnds apart;
    const auto everyItemNoted = [&] {
        ASSERT_EQ(apart.lastEnd(*project), scannedEnd());
        for (int round = 0; round < 2; ++round)
            for (const Task* task : tasks)
                apart.noteDates(task->uniqueID());
        ASSERT_EQ(apart.lastEnd(*project), scannedEnd()) << "found by a scan";
        ASSERT_EQ(apart.firstStart(*project), scannedStart());
    };

    everyItemNoted();
    tasks.back()->duration(3 * 28800.0);
    EXPECT_EQ(apart.lastEnd(*project), scannedEnd()) << "the item that ends the plan moved";

    everyItemNoted();
    const std::optional<double> before = scannedEnd();
    Task* later = addTask(QStringLiteral("Later"));
    later->duration(5 * 28800.0);
    ASSERT_GT(scannedEnd(), before);
    apart.setVersionCheck(false);
    EXPECT_EQ(apart.lastEnd(*project), before) << "without the check the new task is missed";
    apart.setVersionCheck(true);
    EXPECT_EQ(apart.lastEnd(*project), scannedEnd());
    EXPECT_EQ(apart.firstStart(*project), scannedStart());
}

} // namespace
