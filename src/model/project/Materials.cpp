#include "Materials.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "TaskProtocolMTG.h"

#include <vector>

Materials::Materials(ProjectDocument* document, qint64 uniqueID, QString title)
    : m_document(document)
    , m_uniqueID(uniqueID)
    , m_title(std::move(title))
{
}

void Materials::addTaskWithID(qint64 taskID)
{
    m_tasks.insert(taskID);
    requestReload();
}

void Materials::removeTaskWithID(qint64 taskID)
{
    m_tasks.erase(taskID);
    requestReload();
}

void Materials::requestReload()
{
    // Within a change the load and totals are worked out once, at its end.
    if (Project* project = m_document ? m_document->project() : nullptr)
        project->requestResourceReload(m_uniqueID);
    else
        reloadDatas();
}

void Materials::reloadDatas()
{
    Project* project = m_document ? m_document->project() : nullptr;
    double uses = 0.0;
    double cost = 0.0;
    for (qint64 taskID : m_tasks) {
        TaskProtocolMTG* item = project ? project->taskFromIDInt(taskID) : nullptr;
        if (!item || item->kind() == TaskProtocolMTG::GroupKind)
            continue;
        uses += item->assignmentAmount(m_uniqueID).value_or(0.0);
        cost += costForTask(taskID);
    }
    m_totalUses = uses;
    m_totalCost = cost;
    NotificationCenter::defaultCenter().post(Notifications::ChangeResource, m_uniqueID, m_document);
}

double Materials::costForTask(qint64 taskID) const
{
    Project* project = m_document ? m_document->project() : nullptr;
    TaskProtocolMTG* item = project ? project->taskFromIDInt(taskID) : nullptr;
    if (!item || item->kind() == TaskProtocolMTG::GroupKind)
        return 0.0;
    return item->assignmentAmount(m_uniqueID).value_or(0.0) * m_costToUse;
}

void Materials::killSelf()
{
    Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    Project::ChangeScope scope(project);
    const std::vector<qint64> items(m_tasks.begin(), m_tasks.end());
    for (qint64 taskID : items) {
        if (TaskProtocolMTG* item = project->taskFromIDInt(taskID))
            item->removeResourceWithID(m_uniqueID);
    }
}
