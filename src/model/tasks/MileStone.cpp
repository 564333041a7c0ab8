#include "MileStone.h"

#include "AppColors.h"
#include "CVTimeLines.h"
#include "Group.h"
#include "LoopCheck.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"

#include <vector>

MileStone::MileStone(ProjectDocument* document)
    : m_document(document)
{
}

std::unique_ptr<MileStone> MileStone::initWithDefaultsAndTitle(const QString& title, qint64 andPosition,
                                                               qint64 father, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->m_title = title;
    Project* owner = milestone->project();
    if (owner) {
        milestone->m_uniqueID = owner->taskCurID();
        owner->setTaskCurID(milestone->m_uniqueID + 1);
        const qint64 count = owner->taskCount();
        milestone->m_curentPosition = (andPosition < 0 || andPosition > count) ? count : andPosition;
        FatherProtocol* parent = owner;
        if (auto* group = dynamic_cast<Group*>(owner->taskFromIDInt(father)))
            parent = group;
        milestone->m_startDate = owner->direction() == 1 ? parent->endDate() : parent->startDate();
    }
    const AppColors& palette = AppColors::shared();
    milestone->m_color = palette.defaultTaskColor();
    milestone->m_borderColor = palette.defaultTaskBorderColor();
    milestone->m_compliteColor = palette.defaultTaskCompliteColor();
    return milestone;
}

Project* MileStone::project() const
{
    return m_document ? m_document->project() : nullptr;
}

FatherProtocol* MileStone::fatherObject() const
{
    Project* owner = project();
    if (!owner)
        return nullptr;
    if (auto* parent = dynamic_cast<Group*>(owner->taskFromIDInt(m_father)))
        return parent;
    return owner;
}

void MileStone::formWBSStringFromString(const QString& string, quint64 andIndex)
{
    const QString number = string.isEmpty() ? QString::number(andIndex) : string + QLatin1Char('.') + QString::number(andIndex);
    if (number == m_WBSString)
        return;
    willChangeValueForKey(QStringLiteral("WBSString"));
    m_WBSString = number;
    didChangeValueForKey(QStringLiteral("WBSString"));
    NotificationCenter::defaultCenter().post(Notifications::RefrashSideInfoViews, m_uniqueID, m_document);
}

double MileStone::recalculateResourcesCost()
{
    Project* owner = project();
    double sum = 0.0;
    if (owner) {
        for (const auto& [id, amount] : m_resources) {
            Q_UNUSED(amount);
            if (ResourcesProtocolGSME* resource = owner->resourceFromID(id))
                sum += resource->costForTask(m_uniqueID);
        }
    }
    if (sum != m_resourcesCost) {
        willChangeValueForKey(QStringLiteral("resourcesCost"));
        m_resourcesCost = sum;
        didChangeValueForKey(QStringLiteral("resourcesCost"));
    }
    if (auto* parent = owner ? dynamic_cast<Group*>(owner->taskFromIDInt(m_father)) : nullptr)
        parent->recalculateResourcesCost();
    return m_resourcesCost;
}

void MileStone::removeResourceWithID(qint64 resourceID)
{
    if (!m_resources.erase(resourceID))
        return;
    if (Project* owner = project()) {
        if (ResourcesProtocolGSME* resource = owner->resourceFromID(resourceID))
            resource->removeTaskWithID(m_uniqueID);
    }
    recalculateResourcesCost();
}

std::optional<double> MileStone::minStartDate()
{
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return m_startDate;
    std::optional<double> bound = parent->minStartDate();
    for (qint64 id : m_relations) {
        Relation* link = owner->relation(id);
        if (!link || link->to() != m_uniqueID)
            continue;
        const std::optional<double> demanded = link->calculateToTaskStartDate();
        if (demanded && (!bound || *demanded > *bound))
            bound = demanded;
    }
    return bound;
}

std::optional<double> MileStone::maxEndDate()
{
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return m_startDate;
    std::optional<double> bound = parent->maxEndDate();
    for (qint64 id : m_relations) {
        Relation* link = owner->relation(id);
        if (!link || link->from() != m_uniqueID)
            continue;
        const std::optional<double> allowed = link->calculateFromTaskEndDate();
        if (allowed && (!bound || *allowed < *bound))
            bound = allowed;
    }
    return bound;
}

std::optional<double> MileStone::enumerateStartDate()
{
    Project* owner = project();
    if (!owner || !owner->timeLines() || m_isStartDateConstant)
        return m_startDate;
    Project::ChangeScope scope(owner);
    std::optional<double> placed;
    if (owner->direction() == 0) {
        const std::optional<double> bound = minStartDate();
        if (bound)
            placed = owner->timeLines()->addWorkTimeIntervalDuration(this, 0, *bound, true, true).resultDate;
    } else {
        const std::optional<double> bound = maxEndDate();
        if (bound)
            placed = owner->timeLines()->minusWorkTimeIntervalDuration(this, 0, *bound, false, false).resultDate;
    }
    if (!placed || placed == m_startDate)
        return m_startDate;
    willChangeValueForKey(QStringLiteral("startDate"));
    m_startDate = placed;
    didChangeValueForKey(QStringLiteral("startDate"));
    refreshRelations(false);
    owner->requestReloadDates(m_father);
    NotificationCenter::defaultCenter().post(Notifications::ChangeTask, m_uniqueID, m_document,
                                             {{Notifications::ReloadConnection, 1}});
    return m_startDate;
}

void MileStone::refreshRelations(bool newPass)
{
    if (Project* owner = project())
        owner->refreshRelations(*this, newPass);
}

void MileStone::refreshRelationsForDirection()
{
    Project* owner = project();
    if (!owner)
        return;
    const std::vector<qint64> links(m_relations.begin(), m_relations.end());
    for (qint64 id : links) {
        Relation* link = owner->relation(id);
        if (!link)
            continue;
        const bool dependent = owner->direction() == 0 ? link->from() == m_uniqueID : link->to() == m_uniqueID;
        if (!dependent)
            continue;
        link->checkDates();
        NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, id, m_document);
    }
}

bool MileStone::checkCycle(QSet<QString>&, qint64 startTaskID)
{
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

void MileStone::killSelf()
{
    Project* owner = project();
    if (!owner)
        return;
    const std::vector<qint64> links(m_relations.begin(), m_relations.end());
    for (qint64 id : links) {
        if (Relation* link = owner->relation(id))
            link->killSelf();
    }
    if (auto* parent = dynamic_cast<Group*>(owner->taskFromIDInt(m_father)))
        parent->removeChild(m_uniqueID);
    const std::vector<qint64> resources = [this] {
        std::vector<qint64> ids;
        for (const auto& [id, amount] : m_resources)
            ids.push_back(id);
        return ids;
    }();
    for (qint64 id : resources)
        removeResourceWithID(id);
}
