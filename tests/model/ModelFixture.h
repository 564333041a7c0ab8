#pragma once

#include "AppColors.h"
#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Group.h"
#include "EditedDocument.h"
#include "InMemoryDocument.h"
#include "Materials.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ProjectViews.h"
#include "Relation.h"
#include "Staff.h"
#include "Task.h"
#include "TimeIntervale.h"


#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// A person added to the plan with their own calendar, which follows the
// project calendar.
inline Staff* addPersonTo(Project& project, ProjectDocument& document, const QString& name, double unit)
{
    const qint64 id = project.resourceCurID();
    project.setResourceCurID(id + 1);
    auto person = std::make_unique<Staff>(&document, id, name);
    person->setUnit(unit);
    Staff* stored = person.get();
    project.addResourcesObject(std::move(person));
    project.calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &document));
    return stored;
}

// A person's Saturday made short or long again, and the lines counting on
// their calendar made anew: every answer on them changes.
inline void switchSaturday(Project& project, CVCalendar& calendar, bool shortDay)
{
    calendar.removeWeekDay(6);
    calendar.addWeekDay(6).setWorkingTimes(
        {shortDay ? TimeIntervale::fromTimes(9, 0, 11, 0) : TimeIntervale::fromTimes(10, 0, 16, 0)});
    calendar.refreshWeekIntervals();
    project.timeLines()->refreshAllWithCalendars(std::vector<const CVCalendar*>{&calendar});
}

// Traces and failure messages name the direction.
inline std::ostream& operator<<(std::ostream& out, Direction direction)
{
    if (direction == Direction::Forward)
        return out << "forward";
    if (direction == Direction::Backward)
        return out << "backward";
    return out << "direction " << static_cast<int>(direction);
}

// Gives the document a forward project on the "Standard" calendar (Monday to
// Friday 08:00-12:00 and 13:00-17:00) starting on Monday 2024-03-04 08:00,
// with its time lines, and answers its project calendar.
inline CVCalendar* makeStandardProject(InMemoryDocument& document)
{
    document.setProject(std::make_unique<Project>(&document));
    Project* project = document.project();
    project->setCalendarCurID(1);
    CVCalendar* standard = project->calendarStore().addCalendar(
        CVCalendar::newCalendarFromOldCalendar(*document.projectSettings()->calendar(), &document));
    project->calendarStore().setCalendarUID(standard->uniqueID());
    project->setStartDate(DateHelper::dateFrom(2024, 3, 4, 8));
    project->makeTimeLines();
    return standard;
}

// A forward project on the "Standard" calendar (Monday to Friday 08:00-12:00
// and 13:00-17:00) starting on Monday 2024-03-04 08:00, in Europe/Berlin.
class ModelTest : public ::testing::Test {
protected:
    InMemoryDocument document;
    Project* project = nullptr;
    CVCalendar* standard = nullptr;

    void SetUp() override
    {
        standard = makeStandardProject(document);
        project = document.project();
    }

    static double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute, second);
    }
    static double mon(int hour, int minute = 0) { return at(2024, 3, 4, hour, minute); }
    static double tue(int hour, int minute = 0) { return at(2024, 3, 5, hour, minute); }
    static double wed(int hour, int minute = 0) { return at(2024, 3, 6, hour, minute); }

    Task* addTask(const QString& title = QStringLiteral("Task"), qint64 father = -1)
    {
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
    Staff* addPerson(const QString& name = QStringLiteral("Anna"), double unit = 100)
    {
        return addPersonTo(*project, document, name, unit);
    }
    Materials* addMaterial(const QString& name = QStringLiteral("Cement"))
    {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        return static_cast<Materials*>(project->addResourcesObject(std::make_unique<Materials>(&document, id, name)));
    }
    // Links two items and lets the dependent end follow, as a new link does.
    Relation* link(TaskProtocolMTG* from, TaskProtocolMTG* to, ConnectType type = Relation::FS, double lag = 0)
    {
        const qint64 id = project->relationCurID();
        project->setRelationCurID(id + 1);
        Relation* relation =
            project->addRelation(std::make_unique<Relation>(&document, id, from->uniqueID(), to->uniqueID(), type, lag));
        from->relations().insert(id);
        to->relations().insert(id);
        Project::ChangeScope scope(project);
        relation->checkDates();
        return relation;
    }
};

// A document that counts its changes and has a selection, as the real one does.
class TrackedDocument : public InMemoryDocument, public EditedDocument {
public:
    TrackedDocument() { setProject(std::make_unique<Project>(this)); }

    void updateChangeCount(ChangeType change) override
    {
        if (change == ChangeDone)
            ++changes;
    }

    int changes = 0;
};

// Texts in test messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Views that note what the model asks of them.
class RecordingViews : public ProjectViews {
public:
    void refreshTreeTasks() override { calls.append(QStringLiteral("tree")); }
    void insertTaskToTree(qint64, qint64, qint64) override { calls.append(QStringLiteral("insert")); }
    void reDrawAllRow() override { calls.append(QStringLiteral("rows")); }
    void deselectLastSelectedRow() override { calls.append(QStringLiteral("deselect")); }
    void drawRows() override { calls.append(QStringLiteral("grid")); }
    void reloadData() override { calls.append(QStringLiteral("outline")); }
    void moveButtonState() override { calls.append(QStringLiteral("buttons")); }
    QStringList calls;
};

// Counts the posts of some names for one document.
class PostCounter {
public:
    explicit PostCounter(const QStringList& names)
    {
        for (const QString& name : names)
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this](const Notification& n) { m_posted.append(n.name()); }));
    }
    int count(const QString& name) const { return static_cast<int>(m_posted.count(name)); }
    const QStringList& posted() const { return m_posted; }
    void clear() { m_posted.clear(); }

private:
    std::vector<ObserverToken> m_tokens;
    QStringList m_posted;
};
