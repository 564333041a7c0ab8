#include "Staff.h"

#include "AppColors.h"
#include "CVCalendar.h"
#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "Materials.h"
#include "Task.h"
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

std::unique_ptr<Staff> Staff::initWithFactoryObject(const ResourceArchiveData& factory, ProjectDocument* document)
{
    auto person = std::make_unique<Staff>(document, factory.uniqueID, factory.title);
    person->m_attachments = factory.attachments;
    person->m_notes = factory.notes;
    person->m_phoneNumbers = factory.phoneNumbers;
    person->m_emails = factory.emails;
    person->m_addresses = factory.addresses;
    person->m_totalUses = factory.totalUses;
    person->m_totalHours = factory.totalHours;
    person->m_costToUse = factory.costToUse;
    person->m_costPerHour = factory.costPerHour;
    person->m_totalCost = factory.totalCost;
    // Both are stored as whole numbers.
    person->m_productivity = static_cast<double>(factory.productivity);
    person->m_unit = static_cast<double>(factory.unit);
    person->m_tasks = std::set<qint64>(factory.tasks.begin(), factory.tasks.end());
    if (factory.color)
        person->m_color = factory.color;
    person->m_calendarID = factory.calendarID;
    return person;
}

ResourceArchiveData Staff::archiveData() const
{
    ResourceArchiveData data;
    data.typeR = StaffKind;
    data.uniqueID = m_uniqueID;
    data.title = m_title;
    data.notes = m_notes;
    data.attachments = m_attachments;
    data.costToUse = m_costToUse;
    data.costPerHour = m_costPerHour;
    data.totalCost = m_totalCost;
    data.totalUses = m_totalUses;
    data.tasks.assign(m_tasks.begin(), m_tasks.end());
    data.calendarID = m_calendarID;
    data.unit = std::llround(m_unit);
    data.productivity = std::llround(m_productivity);
    data.totalHours = m_totalHours;
    data.emails = m_emails;
    data.addresses = m_addresses;
    data.phoneNumbers = m_phoneNumbers;
    data.color = m_color;
    return data;
}

std::unique_ptr<Staff> Staff::initFromMaterial(const Materials& material, ProjectDocument* document)
{
    auto person = std::make_unique<Staff>(document, material.uniqueID(), material.title());
    person->m_attachments = material.attachments();
    person->m_notes = material.notes();
    person->m_costToUse = material.costToUse();
    person->m_costPerHour = material.costPerHour();
    person->m_tasks = material.tasks();
    person->m_calendarID = material.calendarID();
    person->m_unit = 100.0;
    person->m_productivity = 100.0;
    person->m_color = material.color();
    person->m_totalCost = 0.0;
    if (Project* project = document ? document->project() : nullptr) {
        for (qint64 taskID : person->m_tasks) {
            if (TaskProtocolMTG* item = project->taskFromIDInt(taskID))
                item->setAssignmentAmount(person->m_uniqueID, 100.0);
        }
    }
    return person;
}

std::unique_ptr<Staff> Staff::toStaffFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document)
{
    const auto* material = dynamic_cast<const Materials*>(resource);
    return material ? initFromMaterial(*material, document) : nullptr;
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
    requestReload();
}

void Staff::removeTaskWithID(qint64 taskID)
{
    m_tasks.erase(taskID);
    requestReload();
}

void Staff::requestReload()
{
    // Within a change the load and totals are worked out once, at its end.
    if (Project* project = m_document ? m_document->project() : nullptr)
        project->requestResourceReload(m_uniqueID);
    else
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
    const std::optional<double> amount = item->assignmentAmount(m_uniqueID);
    if (!amount)
        return 0.0;
    return item->assigmentEffortForResource(m_uniqueID) / 3600.0 * m_costPerHour + *amount / 100.0 * m_costToUse;
}

void Staff::killSelf()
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

void Staff::productivity(double value)
{
    Project* project = m_document ? m_document->project() : nullptr;
    m_productivity = value;
    if (!project || !project->timeLines())
        return;
    Project::ChangeScope scope(project);
    CVTimeLines* lines = project->timeLines();
    lines->changeResourcesParameters({m_uniqueID});
    std::vector<TaskProtocolMTG*> items;
    for (qint64 id : m_tasks) {
        if (TaskProtocolMTG* item = project->taskFromIDInt(id))
            items.push_back(item);
    }
    // In outline order, as the outline numbers run.
    std::sort(items.begin(), items.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    for (TaskProtocolMTG* item : items) {
        if (auto* task = dynamic_cast<Task*>(item))
            task->refreshLineID();
        lines->updateCalendarLineWithTask(item, CVTimeLineDay::idEffortTimeLineWithTask(item, project));
    }
    for (TaskProtocolMTG* item : items)
        item->enumerateStartDate();
    reloadDatas();
}
