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

} // namespace
