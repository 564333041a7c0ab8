/*
 * Keeps a material's quantity and cost in step with the items that use it. Each item holds its own
 * amount under the material's id; reloadDatas adds these up, prices the sum and then tells the
 * listeners. The factory functions make a material from a title, an archive or a person, and only
 * the first of them takes a new id from the plan.
 */
#include "Materials.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Staff.h"
#include "TaskHelper.h"
#include "TaskProtocolMTG.h"


#include <cmath>
#include <vector>

Materials::Materials(ProjectDocument* document, qint64 uniqueID, QString title)
    : ResourcesProtocolGSME(document, uniqueID, std::move(title))
{
}

std::unique_ptr<Materials> Materials::initWithDefaultsAndTitle(const QString& title, ProjectDocument* document)
{
    const qint64 id = takeResourceID(document);
    return std::make_unique<Materials>(document, id, titleOrDefault(title, id));
}

std::unique_ptr<Materials> Materials::initWithFactoryObject(const ResourceArchiveData& factory,
                                                           ProjectDocument* document)
{
    auto material = std::make_unique<Materials>(document, factory.uniqueID, factory.title);
    material->readCommon(factory);
    material->m_unit = factory.unit;
    return material;
}

ResourceArchiveData Materials::archiveData() const
{
    ResourceArchiveData data;
    writeCommon(data);
    data.unit = m_unit;
    // A material has no productivity; it stores none, and a plan read back
    // holds none.
    data.productivity = 0;
    return data;
}

std::unique_ptr<Materials> Materials::initFromStaff(const Staff& person, ProjectDocument* document)
{
    auto material = std::make_unique<Materials>(document, person.uniqueID(), person.title());
    material->takeOverFrom(person);
    // Without a project the items can't be looked up, so no share is converted. The material has
    // the person's id, which is why each item's share is found under it: 50 percent is read as 50
    // and written back as 0.5 units.
    if (Project* owner = document ? document->project() : nullptr) {
        for (qint64 taskID : material->m_tasks) {
            TaskProtocolMTG* item = owner->taskFromIDInt(taskID);
            if (const std::optional<double> share = item ? item->assignmentAmount(material->m_uniqueID) : std::nullopt)
                item->setAssignmentAmount(material->m_uniqueID, *share / 100.0);
        }
    }
    return material;
}

std::unique_ptr<Materials> Materials::toMaterialsFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document)
{
    const auto* person = ResourcesProtocolGSME::asStaff(resource);
    return person ? initFromStaff(*person, document) : nullptr;
}

void Materials::unit(double value)
{
    recordUndo();
    m_unit = value;
}

void Materials::addUnits(double step)
{
    // The comparison subtracts from the limit before adding, so the sum never passes it: at
    // 999,999,998.5 a step of 1 gives 999,999,999.
    const double by = step > 0 ? step : 1.0;
    unit(m_unit <= MaxUnit - by ? m_unit + by : MaxUnit);
}

void Materials::minusUnits(double step)
{
    const double by = step > 0 ? step : 10.0;
    unit(m_unit > by ? m_unit - by : 1.0);
}

double Materials::costForTask(qint64 taskID) const
{
    // Every item counts, whatever the filter shows.
    Project* owner = project();
    TaskProtocolMTG* item = owner ? owner->taskFromIDInt(taskID) : nullptr;
    // Groups cost nothing here, just as reloadDatas leaves them out of the sum. For any other
    // listed item, 3 units at a cost of 20 give 60.
    if (!item || item->isGroup() || !m_tasks.count(taskID))
        return 0.0;
    return item->assignmentAmount(m_uniqueID).value_or(0.0) * m_costToUse;
}

void Materials::reloadDatas()
{
    Project* owner = project();
    double quantity = 0.0;
    for (qint64 taskID : m_tasks) {
        TaskProtocolMTG* item = owner ? owner->taskFromIDInt(taskID) : nullptr;
        if (!item || item->isGroup())
            continue;
        quantity += item->assignmentAmount(m_uniqueID).value_or(0.0);
    }
    // Assigned directly, not through unit(double), so a reload records no undo step.
    m_unit = quantity;
    m_totalCost = quantity * m_costToUse;
    m_periods = createPeriodsForVisualDiagram();
    // Posted last, so that whoever reads the material on this notification finds the new quantity,
    // cost and periods.
    NotificationCenter::defaultCenter().post(Notifications::ChangeResource, m_uniqueID, m_document);
}

QString Materials::unitStringValue() const
{
    return TaskHelper::decimalText(m_unit);
}
