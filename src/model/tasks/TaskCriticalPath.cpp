#include "Task.h"

#include "CVTimeLines.h"
#include "LoopCheck.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"

std::optional<double> Task::earlyStartDate() const
{
    return projectDirection() == 0 ? m_startDate : m_earlyStartDate;
}

std::optional<double> Task::earlyFinishDate() const
{
    return projectDirection() == 0 ? m_endDate : m_earlyFinishDate;
}

std::optional<double> Task::lateStartDate() const
{
    return projectDirection() == 1 ? m_startDate : m_lateStartDate;
}

std::optional<double> Task::lateFinishDate() const
{
    return projectDirection() == 1 ? m_endDate : m_lateFinishDate;
}

void Task::refreshStartDateTimeReserve()
{
    CVTimeLines* lines = timeLines();
    const std::optional<double> early = earlyStartDate();
    const std::optional<double> late = lateStartDate();
    m_startDateTimeReserve = (early && late && lines) ? lines->workSeconds(this, early, late) : -1;
}

void Task::refreshFinishDateTimeReserve()
{
    CVTimeLines* lines = timeLines();
    const std::optional<double> early = earlyFinishDate();
    const std::optional<double> late = lateFinishDate();
    m_finishDateTimeReserve = (early && late && lines) ? lines->workSeconds(this, early, late) : -1;
}

bool Task::isCriticalPath() const
{
    return m_startDateTimeReserve < 3;
}

bool Task::checkCycle(QSet<QString>& visited, qint64 startTaskID)
{
    Q_UNUSED(visited);
    // Links into groups reach everything inside them, and the links out of
    // every enclosing group count for their members, at any depth.
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

std::vector<TaskProtocolMTG*> Task::allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, true);
    return collected;
}

std::vector<TaskProtocolMTG*> Task::allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, false);
    return collected;
}
