#include "ModelFixture.h"

#include <functional>

// Edits that re-date items which the time lines cannot place, or whose
// working time changes under them: nothing is left half-moved, and items
// follow the working time their people now have.

namespace {

class GroupPlacementTest : public ModelTest {
protected:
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
        SetUp();
        if (c.backward) {
            project->setDirection(Direction::Backward);
            project->setEndDate(fri(17));
        }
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

    project->transformResource(cement->uniqueID(), ResourcesProtocolGSME::StaffKind);
    ASSERT_NE(ResourcesProtocolGSME::asStaff(project->resourceFromID(cement->uniqueID())), nullptr);

    EXPECT_EQ(project->timeLines()->seconds(second, mon(8), tue(8)).duration, 8 * 3600.0);
    project->startDate(tue(8));
    EXPECT_EQ(first->startDate(), tue(8));
    EXPECT_EQ(second->startDate(), wed(8));
    EXPECT_EQ(second->endDate(), wed(17));
}
