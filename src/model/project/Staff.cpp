#include "Staff.h"

#include "AppColors.h"
#include "CVCalendar.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <cmath>
#include <vector>

Staff::Staff(ProjectDocument* document, qint64 uniqueID, QString title)
    : m_document(document)
    , m_uniqueID(uniqueID)
    , m_title(std::move(title))
    , m_color(AppColors::shared().defaultResourceColor())
{
}

std::optional<qint64> Staff::useCalendarID() const
{
    Project* project = m_document ? m_document->project() : nullptr;
    const CVCalendar* own = (project && m_calendarID) ? project->calendaFromID(*m_calendarID, false) : nullptr;
    if (own && own->useBaseCalendar())
        return own->baseCalendarID();
    return m_calendarID;
}

qint64 Staff::unitsForAssign() const
{
    return static_cast<qint64>(std::min(m_unit, 100.0));
}

void Staff::addTaskWithID(qint64 taskID)
{
    m_tasks.insert(taskID);
    reloadDatas();
}

void Staff::removeTaskWithID(qint64 taskID)
{
    m_tasks.erase(taskID);
    reloadDatas();
}

void Staff::reloadDatas()
{
    double total = 0.0;
    for (qint64 taskID : m_tasks)
        total += costForTask(taskID);
    m_totalCost = total;
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllResourceView, m_uniqueID, m_document);
}

double Staff::costForTask(qint64 taskID) const
{
    Project* project = m_document ? m_document->project() : nullptr;
    TaskProtocolMTG* item = project ? project->taskFromIDInt(taskID) : nullptr;
    if (!item || item->kind() == TaskProtocolMTG::GroupKind)
        return 0.0;
    const auto assigned = item->resources();
    const auto amount = assigned.find(m_uniqueID);
    if (amount == assigned.end())
        return 0.0;
    return item->assigmentEffortForResource(m_uniqueID) / 3600.0 * m_costPerHour + amount->second / 100.0 * m_costToUse;
}

void Staff::killSelf()
{
    Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    const std::vector<qint64> items(m_tasks.begin(), m_tasks.end());
    for (qint64 taskID : items) {
        if (TaskProtocolMTG* item = project->taskFromIDInt(taskID))
            item->removeResourceWithID(m_uniqueID);
    }
}
