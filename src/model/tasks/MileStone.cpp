#include "MileStone.h"

#include "AppColors.h"
#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "DateHelper.h"
#include "FatherProtocol.h"
#include "Group.h"
#include "LoopCheck.h"
#include "Materials.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "Task.h"
#include "TaskHelper.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

Staff* asStaff(const Project* owner, qint64 id)
{
    return owner ? ResourcesProtocolGSME::asStaff(owner->resourceFromID(id)) : nullptr;
}

Materials* asMaterial(const Project* owner, qint64 id)
{
    return owner ? ResourcesProtocolGSME::asMaterials(owner->resourceFromID(id)) : nullptr;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("MileStone", text);
}

} // namespace

// ---------------------------------------------------------------------------
// Coming into being

MileStone::MileStone(ProjectDocument* document)
    : TaskProtocolMTG(Kind::MileStone, document)
{
}

MileStone::~MileStone() = default;

std::unique_ptr<MileStone> MileStone::initWithDocument(ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(milestone.get(), milestone->project());
    milestone->m_startDate = milestone->defaultStartDate(-1);
    giveDefaultColours(milestone->m_color, milestone->m_borderColor, milestone->m_compliteColor);
    return milestone;
}

std::unique_ptr<MileStone> MileStone::initWithDefaultsAndTitle(const QString& title, qint64 andPosition,
                                                               qint64 father, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->m_title = title;
    Project* owner = milestone->project();
    milestone->m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(milestone.get(), owner);
    milestone->m_startDate = milestone->defaultStartDate(father);
    if (owner) {
        milestone->m_uniqueID = owner->taskCurID();
        owner->setTaskCurID(milestone->m_uniqueID + 1);
        const qint64 count = owner->taskCount();
        milestone->m_curentPosition = (andPosition < 0 || andPosition > count) ? count : andPosition;
    }
    giveDefaultColours(milestone->m_color, milestone->m_borderColor, milestone->m_compliteColor);
    return milestone;
}

std::unique_ptr<MileStone> MileStone::initWithFactoryObject(const TaskArchiveData& factory, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->readSharedArchiveData(factory);
    // Keys and amounts pair by position; the plan reader drops keys that
    // name no resource of the plan it rebuilds.
    const std::size_t pairs = std::min(factory.resourcesKeys.size(), factory.resourcesValues.size());
    for (std::size_t i = 0; i < pairs; ++i)
        milestone->m_resources[factory.resourcesKeys[i]] = factory.resourcesValues[i];
    // A stored completion that is no number reads as none.
    if (!std::isfinite(factory.comlited))
        milestone->m_complited = 0.0f;
    milestone->refreshLineID();
    return milestone;
}

TaskArchiveData MileStone::archiveData() const
{
    TaskArchiveData data;
    fillSharedArchiveData(data);
    data.endDate = m_startDate;
    for (const auto& [id, amount] : m_resources) {
        data.resourcesKeys.push_back(id);
        data.resourcesValues.push_back(amount);
    }
    return data;
}

std::unique_ptr<MileStone> MileStone::initFromMileStone(const MileStone& source, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->takeOverSharedForDuplicate(source);
    milestone->m_outlineLevel = source.m_outlineLevel;
    // Each resource first at its default amount, then at the source's.
    for (const auto& [id, amount] : source.m_resources) {
        milestone->addResourceWithID(id);
        milestone->setAssigment(amount, id);
    }
    milestone->refreshLineID();
    return milestone;
}

std::unique_ptr<MileStone> MileStone::copy() const
{
    return initFromMileStone(*this, m_document);
}

void MileStone::takeOverReplaced(const TaskProtocolMTG& source)
{
    takeOverSharedForReplacement(source);
    m_startDate = projectDirection() == 0 ? source.startDate() : source.endDate();
    m_complited = source.complited();
    // The links and conflict records keep pointing at the same id.
    m_relations = source.relations();
    m_conflictes = source.conflictes();
    m_taskCost = source.taskCost();
}

std::unique_ptr<MileStone> MileStone::initFromTask(Task& source, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->takeOverReplaced(source);
    milestone->m_resources = source.assignments();
    milestone->refreshLineID();
    milestone->m_resourcesCost = milestone->sumOfResourcesCosts();
    return milestone;
}

std::unique_ptr<MileStone> MileStone::initFromGroup(Group& source, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    // A group's assignments are its children's: the milestone starts without.
    milestone->takeOverReplaced(source);
    milestone->refreshLineID();
    return milestone;
}

std::unique_ptr<MileStone> MileStone::toMileStoneFrom(TaskProtocolMTG* item, ProjectDocument* document)
{
    if (auto* task = asTask(item))
        return initFromTask(*task, document);
    if (auto* group = asGroup(item))
        return group->allChildrens().empty() ? initFromGroup(*group, document) : nullptr;
    // A milestone has nothing to change; an unknown kind has nothing to take over.
    return nullptr;
}

// ---------------------------------------------------------------------------
// Neighbours








void MileStone::requestParentReload()
{
    if (Project* owner = project())
        owner->requestReloadDates(m_father >= 0 && asGroup(owner->taskFromIDInt(m_father)) ? m_father : -1);
}

void MileStone::killSelf()
{
    Project* owner = project();
    if (!owner)
        return;
    Project::ChangeScope scope(owner);
    untieFromModel(*owner, m_conflictes);
    std::vector<qint64> assigned;
    for (const auto& [id, amount] : m_resources)
        assigned.push_back(id);
    for (qint64 id : assigned)
        removeResourceWithIDKillTask(id);
    // Last: the project's store owns this object and lets it go here.
    if (owner->taskFromIDInt(m_uniqueID) == this)
        owner->removeTask(m_uniqueID);
}


void MileStone::removeOldFather()
{
    Project* owner = project();
    if (!owner)
        return;
    if (m_father >= 0) {
        if (auto* parent = asGroup(owner->taskFromIDInt(m_father)))
            parent->removeChild(m_uniqueID);
    }
    owner->calculatingCriticalPath(true);
}

void MileStone::setNewFather(qint64 id)
{
    Project* owner = project();
    auto* parent = (owner && id >= 0) ? asGroup(owner->taskFromIDInt(id)) : nullptr;
    if (!parent)
        id = -1;
    willChangeValueForKey(QStringLiteral("father"));
    m_father = id;
    didChangeValueForKey(QStringLiteral("father"));
    if (parent)
        parent->addChild(m_uniqueID);
    if (owner)
        owner->calculatingCriticalPath(true);
}

void MileStone::father(qint64 id)
{
    if (id == m_father)
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    const qint64 oldFather = m_father;
    removeOldFather();
    setNewFather(id);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
    if (FatherProtocol* parent = fatherObject(); parent && owner && m_startDate) {
        if (owner->direction() == 0) {
            const std::optional<double> parentStart = parent->startDate();
            if (parentStart && *m_startDate < *parentStart)
                startDate(*parentStart);
        } else {
            const std::optional<double> parentEnd = parent->endDate();
            if (parentEnd && *m_startDate > *parentEnd)
                startDate(*parentEnd);
        }
    }
    center.post(Notifications::RefrashLockAllDrawNotifications, false, m_document);
    postChangeTask();
    requestParentReload();
    // Both the new and the old group count the milestone's resource cost anew.
    for (qint64 groupID : {m_father, oldFather}) {
        if (auto* group = (owner && groupID >= 0) ? asGroup(owner->taskFromIDInt(groupID)) : nullptr)
            group->recalculateResourcesCost();
    }
}




// ---------------------------------------------------------------------------
// Date and scheduling

std::optional<double> MileStone::placedDate(double date, bool add, bool searchStartDate, bool validIsStartDate) const
{
    CVTimeLines* lines = timeLines();
    if (!lines)
        return std::nullopt;
    return add ? lines->addWorkTimeIntervalDuration(this, 0, date, searchStartDate, validIsStartDate).resultDate
               : lines->minusWorkTimeIntervalDuration(this, 0, date, searchStartDate, validIsStartDate).resultDate;
}

bool MileStone::storeStart(std::optional<double> date)
{
    if (date == m_startDate)
        return false;
    willChangeValueForKey(QStringLiteral("startDate"));
    m_startDate = date;
    didChangeValueForKey(QStringLiteral("startDate"));
    return true;
}

void MileStone::passOnDateChange(bool newPass)
{
    refreshRelations(newPass);
    refreshResources();
    requestParentReload();
}

void MileStone::startDate(double date)
{
    if (!std::isfinite(date))
        return;
    Project* owner = project();
    const std::optional<double> placed = placedDate(date, false, true, true);
    if (!owner || !placed)
        return; // no working time within reach: the date stays
    Project::ChangeScope scope(owner);
    if (owner->direction() == 0)
        setStartDateForDirectionForward(*placed);
    else
        setStartDateForDirectionBackward(*placed);
    post(Notifications::ChangeTaskStartDateObject);
    owner->calculatingCriticalPath(false);
}

void MileStone::endDate(double date)
{
    if (!std::isfinite(date))
        return;
    Project::ChangeScope scope(project());
    startDate(date);
    post(Notifications::ChangeTaskEndDateObject);
}

void MileStone::setStartDateForDirectionForward(double date)
{
    const std::optional<double> bound = minStartDate();
    if (bound && date < *bound)
        date = *bound;
    Project::ChangeScope scope(project());
    if (!storeStart(date))
        return;
    postChangeTask();
    passOnDateChange(true);
}

void MileStone::setStartDateForDirectionBackward(double date)
{
    // Backward the bound is the latest date allowed.
    const std::optional<double> bound = minStartDate();
    if (bound && date > *bound)
        date = *bound;
    Project::ChangeScope scope(project());
    if (!storeStart(date))
        return;
    passOnDateChange(true);
    postChangeTask();
}

std::vector<double> MileStone::recomendedStartDatesForDirectionForward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return dates;
    const std::optional<double> parentBound = parent->minStartDate();
    appendLinkDates(dates, true, &Relation::calculateToTaskStartDate, parentBound);
    // The parent's bound is placed as a new milestone's date is, forward onto
    // working time, so that re-dating keeps a new milestone where it was made.
    if (parentBound) {
        if (const std::optional<double> placed = placedDate(*parentBound, true, true, true))
            dates.push_back(*placed);
    }
    return dates;
}

std::vector<double> MileStone::recomendedStartDatesForDirectionBackward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return dates;
    const std::optional<double> parentEnd = parent->maxEndDate();
    const std::optional<double> bound = parentEnd ? placedDate(*parentEnd, false, false, true) : std::nullopt;
    appendLinkDates(dates, false, &Relation::calculateFromTaskStartDate, bound);
    if (bound)
        dates.push_back(*bound);
    return dates;
}

std::vector<double> MileStone::recomendedStartDates()
{
    return projectDirection() == 0 ? recomendedStartDatesForDirectionForward()
                                   : recomendedStartDatesForDirectionBackward();
}

std::optional<double> MileStone::minStartDate()
{
    if (!canEnumerateStartDate())
        return m_startDate;
    const qint64 direction = projectDirection();
    if (direction != 0 && direction != 1)
        return std::nullopt;
    std::vector<double> dates = recomendedStartDates();
    // No parent bound and no links: nothing bounds the date.
    if (dates.empty())
        return std::nullopt;
    const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
    return direction == 0 ? *latest : *earliest;
}

bool MileStone::canEnumerateStartDate() const
{
    if (!m_isStartDateConstant)
        return true;
    // A pinned milestone moves only when it lies outside the project.
    Project* owner = project();
    if (!owner || !m_startDate)
        return false;
    if (owner->direction() == 0)
        return owner->startDate() && *m_startDate < *owner->startDate();
    return owner->endDate() && *m_startDate > *owner->endDate();
}

std::optional<double> MileStone::enumerateStartDate()
{
    Project* owner = project();
    if (!owner || !canEnumerateStartDate())
        return m_startDate;
    Project::ChangeScope scope(owner);
    // The parent's bound is part of minStartDate. The parent's own dates are
    // not: a group's are rolled up from its children, this one among them,
    // and would only hold it where it is.
    const std::optional<double> date = minStartDate();
    if (date && storeStart(date)) {
        postChangeTask();
        passOnDateChange(false);
    }
    return m_startDate;
}





std::optional<double> MileStone::defaultStartDate(qint64 father)
{
    FatherProtocol* parent = father == -1 ? fatherObject() : fatherObject(father);
    if (!parent)
        return std::nullopt;
    switch (projectDirection()) {
    case 1: {
        const std::optional<double> end = parent->endDate();
        return end ? placedDate(*end, false, true, true) : std::nullopt;
    }
    case 0: {
        // A given parent's start is taken as it is.
        if (father != -1)
            return parent->startDate();
        const std::optional<double> bound = parent->minStartDate();
        return bound ? placedDate(*bound, true, true, true) : std::nullopt;
    }
    default:
        qWarning("we don't ever must be here");
        return std::nullopt;
    }
}

void MileStone::addRelationWithID(qint64 linkID)
{
    willChangeValueForKey(QStringLiteral("relations"));
    m_relations.insert(linkID);
    didChangeValueForKey(QStringLiteral("relations"));
    if (Project* owner = project())
        owner->calculatingCriticalPath(true);
}

bool MileStone::hasToMeRelations() const
{
    Project* owner = project();
    return owner && std::any_of(m_relations.begin(), m_relations.end(), [&](qint64 id) {
        const Relation* link = owner->relation(id);
        return link && link->to() == m_uniqueID;
    });
}

void MileStone::endDateFromDifference(double seconds)
{
    CVTimeLines* lines = timeLines();
    Project* owner = project();
    if (!std::isfinite(seconds) || !lines || !owner || !m_startDate)
        return;
    const std::optional<double> date =
        seconds > 0 ? lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, true, true).resultDate
                    : lines->minusWorkTimeIntervalDuration(this, -seconds, *m_startDate, true, true).resultDate;
    if (!date || date == m_startDate)
        return;
    Project::ChangeScope scope(owner);
    // Backward the critical path alone follows the shift.
    if (owner->direction() == 0 && storeStart(date)) {
        postChangeTask();
        passOnDateChange(true);
    }
    owner->calculatingCriticalPath(false);
}

// ---------------------------------------------------------------------------
// Assignments and resource cost


void MileStone::sortedResources()
{
    m_orderResources.clear();
    for (const auto& [id, amount] : m_resources)
        m_orderResources.push_back(id);
}

void MileStone::refreshLineID()
{
    sortedResources();
    m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(this, project());
}

void MileStone::replaceDateOnLine()
{
    if (!m_startDate)
        return;
    // Forward the date moves on to the next working moment; backward it moves
    // back to the latest one at or before it, so it never passes its bound.
    const bool forward = projectDirection() == 0;
    const std::optional<double> placed = placedDate(*m_startDate, forward, true, true);
    if (!placed || !storeStart(placed))
        return;
    postChangeTask();
    refreshRelations(true);
    requestParentReload();
}

void MileStone::setAssignmentAmount(qint64 resourceID, double amount)
{
    m_resources[resourceID] = amount;
    sortedResources();
}

void MileStone::lineForNewStaff(qint64 resourceID)
{
    refreshLineID();
    renewLinesForNewStaff(m_orderResources, m_effortLineID, resourceID);
}

void MileStone::lineAfterStaffRemoval()
{
    refreshLineID();
    CVTimeLines* lines = timeLines();
    if (!lines)
        return;
    if (!lines->getValuesLine(m_effortLineID).isEmpty()) {
        lines->updateCalendarLineWithTask(this, m_effortLineID);
        return;
    }
    lines->refreshAllWithStaffs(std::nullopt);
    postThreeReloads();
}

void MileStone::addResourceWithID(qint64 resourceID)
{
    if (m_resources.count(resourceID))
        return;
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    if (!resource)
        return;
    Project::ChangeScope scope(owner);
    willChangeValueForKey(QStringLiteral("resourcesValue"));
    willChangeValueForKey(QStringLiteral("resources"));
    if (asMaterial(owner, resourceID)) {
        m_resources[resourceID] = 1.0;
        sortedResources();
        postChangeTask();
    } else if (Staff* person = asStaff(owner, resourceID)) {
        m_resources[resourceID] = static_cast<double>(person->unitsForAssign());
        lineForNewStaff(resourceID);
        replaceDateOnLine();
    }
    resource->addTaskWithID(m_uniqueID);
    // The cost per use counts from the moment of the assignment.
    recalculateResourcesCost();
    didChangeValueForKey(QStringLiteral("resources"));
    didChangeValueForKey(QStringLiteral("resourcesValue"));
    post(Notifications::RefrashSideInfoViews);
}

void MileStone::removeResourceWithID(qint64 resourceID)
{
    if (!m_resources.count(resourceID))
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    willChangeValueForKey(QStringLiteral("resourcesValue"));
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    willChangeValueForKey(QStringLiteral("resources"));
    m_resources.erase(resourceID);
    if (!resource) {
        refreshLineID();
    } else if (asMaterial(owner, resourceID)) {
        sortedResources();
        postChangeTask();
    } else if (owner->blockOperation()) {
        // Bulk work rebuilds the lines once at its end.
        refreshLineID();
    } else {
        lineAfterStaffRemoval();
        replaceDateOnLine();
    }
    if (resource)
        resource->removeTaskWithID(m_uniqueID);
    recalculateResourcesCost();
    didChangeValueForKey(QStringLiteral("resources"));
    post(Notifications::RefrashSideInfoViews);
    didChangeValueForKey(QStringLiteral("resourcesValue"));
}

void MileStone::removeResourceWithIDKillTask(qint64 resourceID)
{
    if (!m_resources.count(resourceID))
        return;
    m_resources.erase(resourceID);
    Project* owner = project();
    // The resource forgets the deleted milestone too, so no stale id is kept.
    if (ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr)
        resource->removeTaskWithID(m_uniqueID);
    if (!owner || owner->blockOperation()) {
        refreshLineID();
        return;
    }
    lineAfterStaffRemoval();
    requestParentReload();
    refreshRelations(true);
}

double MileStone::checkUnitForValidateRange(double amount, qint64 resourceID) const
{
    Project* owner = project();
    if (asMaterial(owner, resourceID))
        return std::min(std::max(amount, 1.0), MaxMaterialUnits);
    if (Staff* person = asStaff(owner, resourceID))
        return std::min(std::max(amount, 1.0), std::max(person->unit(), 1.0));
    return amount;
}

bool MileStone::isReasonableToChangeAssigmentForRasource(qint64 resourceID, double toAssign) const
{
    const auto found = m_resources.find(resourceID);
    return found != m_resources.end() && found->second != toAssign;
}

void MileStone::setAssigment(double amount, qint64 forResourceID)
{
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(forResourceID) : nullptr;
    if (!std::isfinite(amount) || !resource)
        return;
    const double value = checkUnitForValidateRange(amount, forResourceID);
    if (!isReasonableToChangeAssigmentForRasource(forResourceID, value))
        return;
    Project::ChangeScope scope(owner);
    recordUndo();
    willChangeValueForKey(QStringLiteral("resources"));
    m_resources[forResourceID] = value;
    if (asMaterial(owner, forResourceID)) {
        didChangeValueForKey(QStringLiteral("resources"));
        postChangeTask();
    } else {
        // Another share of a person is another working time.
        refreshLineID();
        if (CVTimeLines* lines = timeLines())
            lines->updateCalendarLineWithTask(this, m_effortLineID);
        didChangeValueForKey(QStringLiteral("resources"));
        replaceDateOnLine();
    }
    refreshResources();
    post(Notifications::RefrashSideInfoViews);
    post(Notifications::RefrashAssigment);
}

void MileStone::addAssigment(double step, qint64 forResource)
{
    const auto found = m_resources.find(forResource);
    if (found == m_resources.end() || !std::isfinite(step))
        return;
    Project* owner = project();
    const double amount = found->second;
    if (Staff* person = asStaff(owner, forResource)) {
        const double by = step > 0 ? step : 10.0;
        setAssigment(amount <= person->unit() - by ? amount + by : person->unit(), forResource);
    } else if (asMaterial(owner, forResource)) {
        setAssigment(amount + std::max(step, 1.0), forResource);
    }
}

void MileStone::minusAssigment(double step, qint64 forResource)
{
    const auto found = m_resources.find(forResource);
    if (found == m_resources.end() || !std::isfinite(step))
        return;
    Project* owner = project();
    const double amount = found->second;
    if (asStaff(owner, forResource)) {
        const double by = step > 0 ? step : 10.0;
        setAssigment(by <= amount ? amount - by : 1.0, forResource);
    } else if (asMaterial(owner, forResource)) {
        const double by = step > 0 ? step : 1.0;
        setAssigment(by < amount ? amount - by : 1.0, forResource);
    }
}

void MileStone::refreshResources()
{
    Project* owner = project();
    if (!owner)
        return;
    for (const auto& [id, amount] : m_resources)
        owner->requestResourceReload(id);
    recalculateResourcesCost();
}

double MileStone::sumOfResourcesCosts() const
{
    Project* owner = project();
    if (!owner)
        return 0.0;
    // A milestone not (yet) in the store under its id, such as a duplicate
    // or a replacement being built, is reckoned as the resources reckon an
    // item without work: a person's cost per use by share, a material's by
    // units; asking the resources would read the item stored under the id.
    const bool stored = owner->taskFromIDInt(m_uniqueID) == this;
    double sum = 0.0;
    for (const auto& [id, amount] : m_resources) {
        if (stored) {
            if (ResourcesProtocolGSME* resource = owner->resourceFromID(id))
                sum += resource->costForTask(m_uniqueID);
        } else if (Staff* person = asStaff(owner, id)) {
            sum += amount / 100.0 * person->costToUse();
        } else if (Materials* material = asMaterial(owner, id)) {
            sum += amount * material->costToUse();
        }
    }
    return sum;
}

double MileStone::recalculateResourcesCost()
{
    const double sum = sumOfResourcesCosts();
    if (sum != m_resourcesCost) {
        willChangeValueForKey(QStringLiteral("resourcesCost"));
        m_resourcesCost = sum;
        didChangeValueForKey(QStringLiteral("resourcesCost"));
    }
    Project* owner = project();
    if (auto* parent = (owner && m_father >= 0) ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->recalculateResourcesCost();
    return m_resourcesCost;
}

double MileStone::assigmentCostForResource(qint64 resourceID) const
{
    const auto found = m_resources.find(resourceID);
    if (found == m_resources.end())
        return 0.0;
    Project* owner = project();
    if (Staff* person = asStaff(owner, resourceID))
        return person->costToUse();
    if (Materials* material = asMaterial(owner, resourceID))
        return found->second * material->costToUse();
    return 0.0;
}

float MileStone::sumAssigmentsUnits() const
{
    Project* owner = project();
    float sum = 0.0f;
    for (const auto& [id, amount] : m_resources) {
        if (asStaff(owner, id))
            sum += static_cast<float>(amount);
    }
    return sum;
}

QString MileStone::infoStringForStaffResource(qint64 resourceID) const
{
    Staff* person = asStaff(project(), resourceID);
    const auto found = m_resources.find(resourceID);
    if (!person || found == m_resources.end())
        return QString();
    const qint64 amount = std::llround(found->second);
    QString note;
    if (person->unit() != static_cast<double>(amount))
        note = QStringLiteral(" [%1% %2 %3%]")
                   .arg(TaskHelper::decimalText(static_cast<double>(amount)), tr("of"))
                   .arg(static_cast<qint64>(person->unit()));
    return person->title() + note;
}

QString MileStone::infoStringForMaterialResource(qint64 resourceID) const
{
    Materials* material = asMaterial(project(), resourceID);
    const auto found = m_resources.find(resourceID);
    if (!material || found == m_resources.end())
        return QString();
    const qint64 amount = std::llround(found->second);
    const QString note = amount >= 2 ? QStringLiteral(" [%1]").arg(TaskHelper::decimalText(static_cast<double>(amount))) : QString();
    return material->title() + note;
}

QString MileStone::infoStringForResource(qint64 resourceID) const
{
    if (!m_resources.count(resourceID))
        return QString();
    Project* owner = project();
    if (asStaff(owner, resourceID))
        return infoStringForStaffResource(resourceID);
    if (asMaterial(owner, resourceID))
        return infoStringForMaterialResource(resourceID);
    return QString();
}

QString MileStone::assigmentStringValueForResourceID(qint64 resourceID) const
{
    const auto found = m_resources.find(resourceID);
    if (found == m_resources.end())
        return QString();
    Project* owner = project();
    const QString amount = TaskHelper::decimalText(static_cast<double>(std::llround(found->second)));
    if (asStaff(owner, resourceID))
        return QStringLiteral(" %1% %2").arg(amount, tr("assigned"));
    if (asMaterial(owner, resourceID))
        return QStringLiteral("%1 %2").arg(amount, tr("units assigned"));
    return QString();
}

// ---------------------------------------------------------------------------
// Critical path and link walks





namespace {

// Working seconds between two dates, each cut to its minute, so that the
// seconds of a date never count as slack.
std::optional<qint64> reserve(CVTimeLines* lines, const WorkTimeItem* item, std::optional<double> early,
                              std::optional<double> late)
{
    if (!lines || !early || !late)
        return std::nullopt;
    return lines->workSeconds(item, DateHelper::startOfMinute(*early), DateHelper::startOfMinute(*late));
}

} // namespace

void MileStone::refreshStartDateTimeReserve()
{
    setStartDateTimeReserve(reserve(timeLines(), this, earlyStartDate(), lateStartDate()));
}

void MileStone::refreshFinishDateTimeReserve()
{
    setFinishDateTimeReserve(reserve(timeLines(), this, earlyFinishDate(), lateFinishDate()));
}

bool MileStone::checkCycle(QSet<QString>& visited, qint64 startTaskID)
{
    Q_UNUSED(visited);
    // Links into groups reach everything inside them, and the links out of
    // every enclosing group count for their members, at any depth.
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

std::vector<TaskProtocolMTG*> MileStone::allTasksFromMe(std::vector<TaskProtocolMTG*>& collected,
                                                        QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, true);
    return collected;
}

std::vector<TaskProtocolMTG*> MileStone::allTasksToMe(std::vector<TaskProtocolMTG*>& collected,
                                                      QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, false);
    return collected;
}

// ---------------------------------------------------------------------------
// Cost, completion, colours, title, type and texts

void MileStone::taskCost(double amount)
{
    if (!std::isfinite(amount) || amount == m_taskCost)
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    recordUndo();
    const double value = std::max(0.0, amount);
    if (value != m_taskCost) {
        willChangeValueForKey(QStringLiteral("taskCost"));
        m_taskCost = value;
        didChangeValueForKey(QStringLiteral("taskCost"));
    }
    if (auto* parent = (owner && m_father >= 0) ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->taskCost(0.0);
    post(Notifications::RefrashSideInfoViews);
}

// The nudges clamp before they edit, so that one nudge is one undo step.
void MileStone::addTaskCost(double step)
{
    const double by = step > 0 ? step : 10.0;
    taskCost(std::min(m_taskCost + by, MaxTaskCost));
}

void MileStone::minusTaskCost(double step)
{
    const double by = step > 0 ? step : 10.0;
    taskCost(std::min(m_taskCost > by ? m_taskCost - by : 0.0, MaxTaskCost));
}

void MileStone::complited(float percent)
{
    if (!std::isfinite(percent) || percent < 0.0f || percent > 100.0f)
        return;
    Project* owner = project();
    Project::ChangeScope scope(owner);
    recordUndo();
    willChangeValueForKey(QStringLiteral("complited"));
    m_complited = percent;
    didChangeValueForKey(QStringLiteral("complited"));
    if (auto* parent = (owner && m_father >= 0) ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->reloadEffortValues();
    post(Notifications::ChangeComplited);
    post(Notifications::RefrashSideInfoViews);
}

void MileStone::addCompletion(qint64 step)
{
    const float by = static_cast<float>((step >= 1 && step <= 100) ? step : 10);
    complited(m_complited <= 100.0f - by ? m_complited + by : 100.0f);
}

void MileStone::minusCompletion(qint64 step)
{
    const float by = static_cast<float>((step >= 1 && step <= 100) ? step : 10);
    complited(m_complited > by ? m_complited - by : 0.0f);
}

std::optional<Color> MileStone::color() const
{
    return m_color ? m_color : std::optional<Color>(AppColors::shared().defaultTaskColor());
}

std::optional<Color> MileStone::borderColor() const
{
    return m_borderColor ? m_borderColor : AppColors::shared().borderColorFrom(color());
}

std::optional<Color> MileStone::compliteColor() const
{
    return m_compliteColor ? m_compliteColor : AppColors::shared().compliteColorFrom(color());
}

void MileStone::color(const Color& value)
{
    if (m_color && *m_color == value)
        return;
    recordUndo();
    willChangeValueForKey(QStringLiteral("color"));
    m_color = value;
    didChangeValueForKey(QStringLiteral("color"));
    const AppColors& palette = AppColors::shared();
    if (const std::optional<Color> border = palette.borderColorFrom(value))
        borderColor(*border);
    if (const std::optional<Color> complite = palette.compliteColorFrom(value))
        compliteColor(*complite);
    post(Notifications::TaskColorChanged);
}

void MileStone::borderColor(const Color& value)
{
    storeColourEdit(m_borderColor, value, QStringLiteral("borderColor"));
}

void MileStone::compliteColor(const Color& value)
{
    storeColourEdit(m_compliteColor, value, QStringLiteral("compliteColor"));
}

void MileStone::title(const QString& title)
{
    storeTitleEdit(m_title, title);
}

void MileStone::fixedTaskType(quint64 value)
{
    recordUndo();
    willChangeValueForKey(QStringLiteral("fixedTaskType"));
    m_fixedTaskType = value;
    didChangeValueForKey(QStringLiteral("fixedTaskType"));
}

void MileStone::formWBSStringFromString(const QString& string, quint64 andIndex)
{
    storeWBSString(m_WBSString, string, andIndex);
}

QString MileStone::complitedStringValue() const
{
    if (m_complited > 0.0f && m_complited < 1.0f)
        return QStringLiteral("<1%");
    // Only a complete milestone reads 100%; anything short of it rounds down.
    if (m_complited >= 100.0f)
        return QStringLiteral("100%");
    return QStringLiteral("%1%").arg(static_cast<int>(std::floor(m_complited)));
}

QString MileStone::taskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(m_taskCost) : QString();
}

QString MileStone::totalTaskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(totalCost()) : QString();
}

QString MileStone::durationStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceDurationNSTimeInterval(duration()) : QString();
}

QString MileStone::effortStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceEffortNSTimeInterval(effort()) : QString();
}

QString MileStone::status() const
{
    return TaskHelper::compliteString(m_complited);
}

QVariant MileStone::valueForKey(const QString& key) const
{
    // A milestone ends where it starts.
    if (key == QLatin1String("endDate"))
        return TaskProtocolMTG::valueForKey(QStringLiteral("startDate"));
    if (key == QLatin1String("duration") || key == QLatin1String("effort"))
        return 0.0;
    if (key == QLatin1String("resourcesValue") || key == QLatin1String("resourcesName"))
        return false;
    return TaskProtocolMTG::valueForKey(key);
}
