/*
 * Gives chart tests a small in-memory plan and helpers that add tasks, groups, milestones and
 * links to it. SetUp builds the plan with the default week; a test wanting other days off calls
 * makePlan again before adding anything, since that installs a new project. The helpers return
 * plain pointers to what the project stores.
 */
#pragma once

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Group.h"
#include "InMemoryDocument.h"
#include "MileStone.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "Task.h"


#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// A forward project on the "Standard" calendar (Monday to Friday 08:00-12:00
// and 13:00-17:00) starting on Monday 2024-03-04 08:00, in Europe/Berlin,
// with weeks starting on Monday.
class ChartTest : public ::testing::Test {
protected:
    InMemoryDocument document;
    // Both pointers are set by makePlan, so copies taken before another call refer to the earlier
    // plan.
    Project* project = nullptr;
    CVCalendar* standard = nullptr;

    void SetUp() override { makePlan({}); }

    // Week days (1 Sunday .. 7 Saturday) that get no working time.
    void makePlan(std::initializer_list<int> daysOff)
    {
        document.setProject(std::make_unique<Project>(&document));
        project = document.project();
        project->setCalendarCurID(1);
        standard = project->calendarStore().addCalendar(
            CVCalendar::newCalendarFromOldCalendar(*document.projectSettings()->calendar(), &document));
        // Days off go in before the calendar is selected and the time lines are made from it.
        for (int day : daysOff)
            standard->setWeekDayWorking(day, false);
        project->calendarStore().setCalendarUID(standard->uniqueID());
        project->setStartDate(at(2024, 3, 4, 8));
        project->makeTimeLines();
    }

    static double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute, second);
    }

    Task* addTask(const QString& title = QStringLiteral("Task"), qint64 father = -1)
    {
        // The cast is unchecked and relies on addTasksObject handing back the object just passed
        // in. A father of -1 means top level.
        auto* task = static_cast<Task*>(
            project->addTasksObject(Task::initWithDefaultsAndTitle(title, -1, father, &document)));
        if (father >= 0)
            task->father(father);
        return task;
    }
    Group* addGroup(const QString& title = QStringLiteral("Group"), qint64 father = -1)
    {
        auto* group =
            static_cast<Group*>(project->addTasksObject(Group::initWithDefaultsAndTitle(title, -1, father, &document)));
        if (father >= 0)
            group->father(father);
        return group;
    }
    MileStone* addMileStone(const QString& title = QStringLiteral("Milestone"), qint64 father = -1)
    {
        auto* milestone = static_cast<MileStone*>(
            project->addTasksObject(MileStone::initWithDefaultsAndTitle(title, -1, father, &document)));
        if (father >= 0)
            milestone->father(father);
        return milestone;
    }
    Relation* link(TaskProtocolMTG* from, TaskProtocolMTG* to, ConnectType type = Relation::FS, double lag = 0)
    {
        // Takes the current id and moves the counter on, so a test can choose a link's id by
        // setting the counter first.
        const qint64 id = project->relationCurID();
        project->setRelationCurID(id + 1);
        Relation* relation =
            project->addRelation(std::make_unique<Relation>(&document, id, from->uniqueID(), to->uniqueID(), type, lag));
        // Both ends record the link's id.
        from->relations().insert(id);
        to->relations().insert(id);
        // The scope stays open until the function returns, so it covers checkDates.
        Project::ChangeScope scope(project);
        relation->checkDates();
        return relation;
    }
};

// GoogleTest picks this overload up to print a QString as quoted text in failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
