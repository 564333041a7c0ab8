/*
 * Holds what a person and a material do alike: the ids of the items they are assigned to, their
 * costs, colour and title, and their removal from the plan. An edit of a cost or the colour posts
 * the undo notice first, then changes the field, then has the views or totals follow. The amounts
 * live in the items, so work on assignments looks the items up through the project and passes over
 * ids that find nothing. Adding or dropping an item asks for a reload, and reloadDatas, which each
 * kind supplies, refreshes the load and total kept here.
 */
#include "ResourcesProtocolGSME.h"

#include "AppColors.h"
#include "CriticalPathBlock.h"
#include "Materials.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Staff.h"
#include "TaskHelper.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// Stands in when a nudge is given a step that is not above 0; a NaN step fails that test too and
// lands here.
constexpr double DefaultCostStep = 10.0;

} // namespace

// The colour starts at the resource default, so a resource read from values without a colour still
// has one.
ResourcesProtocolGSME::ResourcesProtocolGSME(ProjectDocument* document, qint64 uniqueID, QString title)
    : m_document(document)
    , m_uniqueID(uniqueID)
    , m_title(std::move(title))
    , m_color(AppColors::shared().defaultResourceColor())
{
}

// The id and title go in through the constructors of the kinds; the rest is copied afterwards. The
// caller must check for null.
std::unique_ptr<ResourcesProtocolGSME> ResourcesProtocolGSME::deserializedAnyResource(const ResourceArchiveData& factory,
                                                                                      ProjectDocument* document)
{
    switch (resourceTypeFromStored(factory.typeR)) {
    case ResourceType::Staff:
        return Staff::initWithFactoryObject(factory, document);
    case ResourceType::Materials:
        return Materials::initWithFactoryObject(factory, document);
    // The cast from the stored number checks nothing, so a typeR of 7, for example, arrives here
    // as an enum value without a name.
    default:
        return nullptr;
    }
}

double ResourcesProtocolGSME::keptAmount(ResourceType kind, double units, double amount)
{
    const double fresh = kind == ResourceType::Materials ? 1.0 : std::min(units, 100.0);
    // The second test is written as a negation, yet NaN is already caught by isfinite; infinity
    // also gives the fresh amount here, not the largest one.
    if (!std::isfinite(amount) || !(amount > 0.0))
        return fresh;
    if (kind == ResourceType::Materials)
        return std::clamp(amount, LeastQuantity, MileStone::MaxMaterialUnits);
    amount = std::max(amount, LeastShare);
    return std::trunc(amount) > units ? std::max(units, LeastShare) : amount;
}

// The counter holds the next free number, so it is read before it is advanced. Without a plan
// nothing is counted and every caller gets 0.
qint64 ResourcesProtocolGSME::takeResourceID(ProjectDocument* document)
{
    Project* owner = document ? document->project() : nullptr;
    const qint64 id = owner ? owner->resourceCurID() : 0;
    if (owner)
        owner->setResourceCurID(id + 1);
    return id;
}

// Only the word is translated; the number is added after it. An empty title with number 3 gives
// "Resource 3" in an untranslated program.
QString ResourcesProtocolGSME::titleOrDefault(const QString& title, qint64 number)
{
    if (!title.isEmpty())
        return title;
    return QStringLiteral("%1 %2").arg(QCoreApplication::translate("ResourcesProtocolGSME", "Resource")).arg(number);
}

Project* ResourcesProtocolGSME::project() const
{
    return m_document ? m_document->project() : nullptr;
}

// The edits here call this before they touch a field, so that the undo step can hold the old
// value. Keep that order in new edits.
void ResourcesProtocolGSME::recordUndo() const
{
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
}

// The fallback is reached only when the optional has been emptied, as setColor can do, since
// construction fills it.
Color ResourcesProtocolGSME::color() const
{
    return m_color.value_or(AppColors::shared().defaultTaskColor());
}

// Leaves out the id and title, which the constructor takes, and the stored number of uses, which
// is always counted from the task set. Values are copied without limits or notices.
void ResourcesProtocolGSME::readCommon(const ResourceArchiveData& factory)
{
    m_attachments = factory.attachments;
    m_notes = factory.notes;
    m_costToUse = factory.costToUse;
    m_costPerHour = factory.costPerHour;
    m_totalCost = factory.totalCost;
    // The set drops repeated ids and orders the rest, so a task listed twice counts as one use.
    m_tasks = std::set<qint64>(factory.tasks.begin(), factory.tasks.end());
    // A missing colour keeps the one set at construction, whereas a missing calendar id just below
    // clears the member.
    if (factory.color)
        m_color = factory.color;
    m_calendarID = factory.calendarID;
    // Shown as stored until the next reload.
    if (factory.periodsForVisualDiagram)
        m_periods = LPTimePeriodCollection::initWithFactoryObject(*factory.periodsForVisualDiagram);
}

void ResourcesProtocolGSME::writeCommon(ResourceArchiveData& data) const
{
    data.typeR = storedResourceType(resourceKind());
    data.uniqueID = m_uniqueID;
    data.title = m_title;
    data.notes = m_notes;
    data.attachments = m_attachments;
    data.costToUse = m_costToUse;
    data.costPerHour = m_costPerHour;
    data.totalCost = m_totalCost;
    data.totalUses = totalUses();
    data.tasks.assign(m_tasks.begin(), m_tasks.end());
    data.calendarID = m_calendarID;
    data.color = m_color;
    data.periodsForVisualDiagram = m_periods.archiveData();
}

// The total cost and the load are not carried over, because they follow from what an amount means
// for the kind. They must be worked out again for the new object.
void ResourcesProtocolGSME::takeOverFrom(const ResourcesProtocolGSME& other)
{
    m_attachments = other.m_attachments;
    m_notes = other.m_notes;
    m_costToUse = other.m_costToUse;
    m_costPerHour = other.m_costPerHour;
    m_tasks = other.m_tasks;
    m_color = other.m_color;
    m_calendarID = other.m_calendarID;
}

// The early return spares the items a round of announcements when nothing changed. Staff extends
// this method and calls it last.
void ResourcesProtocolGSME::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::ChangeResource, m_uniqueID, m_document);
    Project* owner = project();
    if (!owner)
        return;
    for (qint64 taskID : m_tasks) {
        TaskProtocolMTG* item = owner->taskFromIDInt(taskID);
        if (!item)
            continue;
        // The item and its groups show the resources' names.
        item->announceChangeOfKey(ObservedKeys::resourcesName);
        for (qint64 groupID : item->lavelSortedFathers()) {
            if (TaskProtocolMTG* group = owner->taskFromIDInt(groupID))
                group->announceChangeOfKey(ObservedKeys::resourcesName);
        }
        center.post(Notifications::RefrashSideInfoViews, taskID, m_document);
    }
}

// NaN fails the comparison and becomes 0, like a negative cost. There is no upper limit here; the
// nudges below apply it. The resource's own total is refreshed before its items recompute theirs.
void ResourcesProtocolGSME::costToUse(double value)
{
    recordUndo();
    m_costToUse = value >= 0 ? value : 0.0;
    reloadDatas();
    reloadTasksCosts();
}

void ResourcesProtocolGSME::costPerHour(double value)
{
    recordUndo();
    m_costPerHour = value >= 0 ? value : 0.0;
    reloadDatas();
    reloadTasksCosts();
}

// A colour changes no load or cost, so redrawing is enough and no reload follows.
void ResourcesProtocolGSME::color(const Color& value)
{
    recordUndo();
    m_color = value;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::ChangeResource, m_uniqueID, m_document);
    center.post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
}

void ResourcesProtocolGSME::addCostUse(double step)
{
    costToUse(m_costToUse + (step > 0 ? step : DefaultCostStep));
    if (m_costToUse > MaxCostToUse)
        costToUse(MaxCostToUse);
}

// A cost of 8 lowered by 10 ends at 0. The maximum is checked on the way down as well, because a
// stored cost can be so far above it that one step does not bring it under.
void ResourcesProtocolGSME::minusCostUse(double step)
{
    const double by = step > 0 ? step : DefaultCostStep;
    costToUse(m_costToUse > by ? m_costToUse - by : 0.0);
    if (m_costToUse > MaxCostToUse)
        costToUse(MaxCostToUse);
}

void ResourcesProtocolGSME::addCostHour(double step)
{
    costPerHour(m_costPerHour + (step > 0 ? step : DefaultCostStep));
    if (m_costPerHour > MaxCostPerHour)
        costPerHour(MaxCostPerHour);
}

void ResourcesProtocolGSME::minusCostHour(double step)
{
    const double by = step > 0 ? step : DefaultCostStep;
    costPerHour(m_costPerHour > by ? m_costPerHour - by : 0.0);
    if (m_costPerHour > MaxCostPerHour)
        costPerHour(MaxCostPerHour);
}

// Records only the resource's side of the assignment; the amount is kept by the item. Adding an id
// twice leaves one entry.
void ResourcesProtocolGSME::addTaskWithID(qint64 taskID)
{
    m_tasks.insert(taskID);
    requestReload();
}

void ResourcesProtocolGSME::removeTaskWithID(qint64 taskID)
{
    m_tasks.erase(taskID);
    requestReload();
}

void ResourcesProtocolGSME::requestReload()
{
    // Within a change the load and totals are worked out once, at its end.
    if (Project* owner = project())
        owner->requestResourceReload(m_uniqueID);
    else
        reloadDatas();
}

// Reads the dates and amounts from the items and changes nothing in the resource; reloadDatas
// decides when to keep the result.
LPTimePeriodCollection ResourcesProtocolGSME::createPeriodsForVisualDiagram() const
{
    std::vector<LPTimePeriodCollection::LoadEntry> entries;
    Project* owner = project();
    if (owner) {
        entries.reserve(m_tasks.size());
        for (qint64 taskID : m_tasks) {
            // Only items that answer isTask and have both dates can load a stretch of time; others
            // are left out of the histogram though they stay in the task set.
            const TaskProtocolMTG* item = owner->taskFromIDInt(taskID);
            if (!item || !item->isTask() || !item->startDate() || !item->endDate())
                continue;
            // Fractions of a unit count.
            entries.push_back({*item->startDate(), *item->endDate(), taskID,
                               item->assignmentAmount(m_uniqueID).value_or(0.0)});
        }
    }
    LPTimePeriodCollection histogram = LPTimePeriodCollection::histogramFrom(std::move(entries));
    if (resourceKind() == ResourceType::Materials)
        histogram.sortByDurationAscending();
    return histogram;
}

void ResourcesProtocolGSME::reloadTasksCosts()
{
    Project* owner = project();
    if (!owner)
        return;
    for (qint64 taskID : m_tasks) {
        if (TaskProtocolMTG* item = owner->taskFromIDInt(taskID))
            item->recalculateResourcesCost();
    }
}

// The ids are copied and the items sorted before any is dated, so the walk does not depend on the
// set staying unchanged. The scope makes it one change.
void ResourcesProtocolGSME::refreshTasks()
{
    Project* owner = project();
    if (!owner)
        return;
    // Every item of the resource, whatever the filter shows.
    const std::vector<qint64> ids(m_tasks.begin(), m_tasks.end());
    Project::ChangeScope scope(owner);
    for (TaskProtocolMTG* item : TaskOrderings(*owner).tasksSortedByWBS(ids))
        item->enumerateStartDate();
}

// Takes the resource out of the items first and out of the plan last, since the last step destroys
// this object.
void ResourcesProtocolGSME::killSelf()
{
    Project* owner = project();
    if (!owner)
        return;
    // One pass of the path once the resource has gone from every item.
    CriticalPathBlock path(owner, true);
    {
        // This scope closes before the resource leaves the plan, so work put off to its end still
        // finds the resource there.
        Project::ChangeScope scope(owner);
        // A copy is needed because an item that drops the resource may call removeTaskWithID,
        // which erases from m_tasks during the loop.
        const std::vector<qint64> items(m_tasks.begin(), m_tasks.end());
        for (qint64 taskID : items) {
            if (TaskProtocolMTG* item = owner->taskFromIDInt(taskID))
                item->removeResourceWithID(m_uniqueID);
            // Also clears ids whose item was not found; erasing an id already gone does nothing.
            m_tasks.erase(taskID);
        }
    }
    // The plan removes the resource, which ends this object.
    if (owner->resourceFromID(m_uniqueID) == this)
        owner->removeResource(m_uniqueID);
}

// The currency format belongs to the document's settings; without them the bare number is shown.
QString ResourcesProtocolGSME::costToUseStringValue() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    return settings ? settings->currency().stringLikeCostFromDouble(m_costToUse) : TaskHelper::decimalText(m_costToUse);
}

QString ResourcesProtocolGSME::costPerHourStringValue() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    return settings ? settings->currency().stringLikeCostFromDouble(m_costPerHour) : TaskHelper::decimalText(m_costPerHour);
}

void ResourcesProtocolGSME::calendarWasChanged() const
{
    qWarning("we never will be here");
}
