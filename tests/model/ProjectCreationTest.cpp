/*
 * Checks the plan that Project::initWithDefaultsAndTitle makes, with and without project settings.
 * With settings it has calendars 1 to 4 and uses 1; without them it falls back to calendar 0. In
 * both cases the first task spans one working day from the project start. That start depends on
 * today's date, so the fixture works out the expected value from the clock.
 */
#include "CVCalendar.h"
#include "InMemoryDocument.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Staff.h"
#include "Task.h"
#include "TimePoint.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class ProjectCreationTest : public ::testing::Test {
protected:
    // 08:00 today, or of the next weekday when today is Saturday or Sunday.
    static double firstWorkingMomentFromToday()
    {
        const QTimeZone zone("Europe/Berlin");
        // The date is read in the fixed zone because, around midnight, the machine's own zone may
        // be on another day.
        QDate day = QDateTime::currentDateTime().toTimeZone(zone).date();
        // Qt counts Monday as 1 and Sunday as 7, so a Saturday moves two days on, to Monday.
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        return TimePoint::fromDateTime(QDateTime(day, QTime(8, 0), zone));
    }
};

} // namespace

TEST_F(ProjectCreationTest, ANewDocumentHasOneTaskOnePersonAndFourCalendars)
{
    InMemoryDocument document;
    // Read before the project is made, so that a second reading below can allow for midnight
    // passing in between.
    const double expectedStart = firstWorkingMomentFromToday();
    Project* project = Project::initWithDefaultsAndTitle(QStringLiteral("Plan"), document.projectSettings(), &document);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(document.project(), project);
    EXPECT_EQ(project->title(), QStringLiteral("Plan"));

    std::vector<qint64> calendarIDs;
    for (const CVCalendar* calendar : project->calendars())
        calendarIDs.push_back(calendar->uniqueID());
    EXPECT_EQ(calendarIDs, (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(project->calendarUID(), std::optional<qint64>(1));
    EXPECT_EQ(project->calendaFromID(2, false)->title(), std::optional<QString>(QStringLiteral("Night Shift")));
    EXPECT_EQ(project->calendaFromID(3, false)->title(), std::optional<QString>(QStringLiteral("24 Hours")));
    // The counters hold the next free id: the last calendar is 4, so 5; the only task is 0, so 1;
    // there are no links, so 0.
    EXPECT_EQ(project->calendarCurID(), 5);
    EXPECT_EQ(project->taskCurID(), 1);
    EXPECT_EQ(project->resourceCurID(), 1);
    EXPECT_EQ(project->relationCurID(), 0);
    EXPECT_EQ(project->conflictCurID(), 0);

    ASSERT_EQ(project->taskCount(), 1);
    auto* task = dynamic_cast<Task*>(project->taskFromIDInt(0));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->title(), QStringLiteral("Task 1"));
    EXPECT_EQ(task->curentPosition(), 0);
    EXPECT_EQ(task->father(), -1);
    EXPECT_EQ(task->WBSString(), QStringLiteral("1"));

    auto* person = dynamic_cast<Staff*>(project->resourceFromID(0));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->title(), QStringLiteral("Resource 1"));
    // The person follows calendar 4, not the project's calendar 1.
    EXPECT_EQ(person->calendarID(), std::optional<qint64>(4));
    EXPECT_EQ(project->resourcesOrder(), std::vector<qint64>{0});

    EXPECT_EQ(project->direction(), Direction::Forward);
    ASSERT_TRUE(project->startDate());
    // Made just before or just after midnight, either day is right.
    EXPECT_TRUE(*project->startDate() == expectedStart || *project->startDate() == firstWorkingMomentFromToday());
    EXPECT_EQ(task->startDate(), project->startDate());
    // One working day: 08:00 to 17:00 with the lunch hour.
    EXPECT_EQ(task->endDate(), std::optional<double>(*project->startDate() + 9 * 3600));
    EXPECT_EQ(project->endDate(), task->endDate());
    // Working time in seconds, 8 * 3600. The nine hours from start to end include the lunch hour,
    // which is not counted here.
    EXPECT_EQ(project->duration(), 28800.0);
}

TEST_F(ProjectCreationTest, WithoutASettingsCalendarTheStandardWeekIsTheProjectCalendar)
{
    InMemoryDocument document;
    Project* project = Project::initWithDefaultsAndTitle(QStringLiteral("Plan"), nullptr, &document);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->calendarUID(), std::optional<qint64>(0));
    const CVCalendar* standard = project->calendaFromID(0, false);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->title(), std::optional<QString>(QStringLiteral("Standard")));
    // One lower than with settings, as the ids here begin at 0.
    EXPECT_EQ(project->calendarCurID(), 4);
    // It schedules: the first task takes one working day.
    const TaskProtocolMTG* task = project->taskFromIDInt(0);
    ASSERT_TRUE(project->startDate());
    // A calendar without working hours could not give this end, which is 17:00 for a start at
    // 08:00.
    EXPECT_EQ(task->endDate(), std::optional<double>(*project->startDate() + 9 * 3600));
}
