#include "Materials.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "Staff.h"
#include "ProjectDocument.h"
#include "TaskProtocolMTG.h"

#include <cmath>
#include <vector>

Materials::Materials(ProjectDocument* document, qint64 uniqueID, QString title)
    : m_document(document)
    , m_uniqueID(uniqueID)
    , m_title(std::move(title))
{
}

std::unique_ptr<Materials> Materials::initWithFactoryObject(const ResourceArchiveData& factory,
                                                           ProjectDocument* document)
{
    auto material = std::make_unique<Materials>(document, factory.uniqueID, factory.title);
    material->m_attachments = factory.attachments;
    material->m_notes = factory.notes;
    material->m_costToUse = factory.costToUse;
    material->m_costPerHour = factory.costPerHour;
    material->m_totalCost = factory.totalCost;
    material->m_totalUses = static_cast<double>(factory.totalUses);
    material->m_tasks = std::set<qint64>(factory.tasks.begin(), factory.tasks.end());
    material->m_color = factory.color;
    material->m_calendarID = factory.calendarID;
    material->m_unit = factory.unit;
    return material;
}

ResourceArchiveData Materials::archiveData() const
{
    ResourceArchiveData data;
    data.typeR = MaterialsKind;
    data.uniqueID = m_uniqueID;
    data.title = m_title;
    data.notes = m_notes;
    data.attachments = m_attachments;
    data.costToUse = m_costToUse;
    data.costPerHour = m_costPerHour;
    data.totalCost = m_totalCost;
    data.totalUses = std::llround(m_totalUses);
    data.tasks.assign(m_tasks.begin(), m_tasks.end());
    data.calendarID = m_calendarID;
    data.unit = m_unit;
    data.color = m_color;
    return data;
}

std::unique_ptr<Materials> Materials::initFromStaff(const Staff& person, ProjectDocument* document)
{
    auto material = std::make_unique<Materials>(document, person.uniqueID(), person.title());
    material->m_attachments = person.attachments();
    material->m_notes = person.notes();
    material->m_costToUse = person.costToUse();
    material->m_costPerHour = person.costPerHour();
    material->m_tasks = person.tasks();
    material->m_color = person.color();
    material->m_calendarID = person.calendarID();
    material->m_unit = 0;
    if (Project* project = document ? document->project() : nullptr) {
        for (qint64 taskID : material->m_tasks) {
            TaskProtocolMTG* item = project->taskFromIDInt(taskID);
            if (const std::optional<double> share = item ? item->assignmentAmount(material->m_uniqueID) : std::nullopt)
                item->setAssignmentAmount(material->m_uniqueID, *share / 100.0);
        }
    }
    return material;
}

std::unique_ptr<Materials> Materials::toMaterialsFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document)
{
    const auto* person = dynamic_cast<const Staff*>(resource);
    return person ? initFromStaff(*person, document) : nullptr;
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
