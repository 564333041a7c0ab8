#include "Group.h"

#include "AppColors.h"
#include "CVTimeLines.h"
#include "LoopCheck.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"

#include <algorithm>
#include <vector>

Group::Group(ProjectDocument* document)
    : m_document(document)
{
}

Group::~Group() = default;

std::unique_ptr<Group> Group::initWithDefaultsAndTitle(const QString& title, qint64 andPosition,
                                                       ProjectDocument* document)
{
    auto group = std::unique_ptr<Group>(new Group(document));
    group->m_title = title;
    Project* owner = group->project();
    if (owner) {
        group->m_uniqueID = owner->taskCurID();
        owner->setTaskCurID(group->m_uniqueID + 1);
        const qint64 count = owner->taskCount();
        group->m_curentPosition = (andPosition < 0 || andPosition > count) ? count : andPosition;
        group->m_startDate = owner->startDate();
        group->m_endDate = owner->startDate();
    }
    const AppColors& palette = AppColors::shared();
    group->m_color = palette.defaultTaskColor();
    group->m_borderColor = palette.defaultTaskBorderColor();
    group->m_compliteColor = palette.defaultTaskCompliteColor();
    return group;
}

Project* Group::project() const
{
    return m_document ? m_document->project() : nullptr;
}

FatherProtocol* Group::fatherObject() const
{
    Project* owner = project();
    if (!owner)
        return nullptr;
    if (auto* parent = dynamic_cast<Group*>(owner->taskFromIDInt(m_father)))
        return parent;
    return owner;
}

void Group::post(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name, m_uniqueID, m_document);
}

void Group::formWBSStringFromString(const QString& string, quint64 andIndex)
{
    const QString number = string.isEmpty() ? QString::number(andIndex) : string + QLatin1Char('.') + QString::number(andIndex);
    if (number == m_WBSString)
        return;
    willChangeValueForKey(QStringLiteral("WBSString"));
    m_WBSString = number;
    didChangeValueForKey(QStringLiteral("WBSString"));
    post(Notifications::RefrashSideInfoViews);
}

void Group::setDates(std::optional<double> start, std::optional<double> end)
{
    m_startDate = start;
    m_endDate = end;
}

double Group::taskCost() const
{
    Project* owner = project();
    double sum = 0.0;
    if (owner) {
        for (qint64 id : m_childrens) {
            if (TaskProtocolMTG* child = owner->taskFromIDInt(id))
                sum += child->taskCost();
        }
    }
    return sum;
}

std::map<qint64, double> Group::resources() const
{
    std::map<qint64, double> all;
    if (Project* owner = project()) {
        for (qint64 id : m_childrens) {
            if (TaskProtocolMTG* child = owner->taskFromIDInt(id)) {
                for (const auto& [resource, amount] : child->resources())
                    all.emplace(resource, amount);
            }
        }
    }
    return all;
}

void Group::addChild(qint64 childID)
{
    m_childrens.insert(childID);
    Project::ChangeScope scope(project());
    reloadDates();
}

void Group::removeChild(qint64 childID)
{
    m_childrens.erase(childID);
    Project::ChangeScope scope(project());
    reloadDates();
}

void Group::reloadDates()
{
    Project* owner = project();
    if (!owner)
        return;
    std::optional<double> start;
    std::optional<double> end;
    for (qint64 id : m_childrens) {
        TaskProtocolMTG* child = owner->taskFromIDInt(id);
        if (!child)
            continue;
        if (child->startDate() && (!start || *child->startDate() < *start))
            start = child->startDate();
        if (child->endDate() && (!end || *child->endDate() > *end))
            end = child->endDate();
    }
    if (m_childrens.empty()) {
        start = m_startDate;
        end = m_endDate;
    }
    if (owner->direction() == 0) {
        const std::optional<double> bound = minStartDate();
        if (bound && start && *start < *bound)
            start = bound;
    } else if (owner->direction() == 1) {
        const std::optional<double> bound = maxEndDate();
        if (bound && end && *end > *bound)
            end = bound;
    }
    bool changed = false;
    if (start != m_startDate) {
        willChangeValueForKey(QStringLiteral("startDate"));
        m_startDate = start;
        didChangeValueForKey(QStringLiteral("startDate"));
        changed = true;
    }
    if (end != m_endDate) {
        willChangeValueForKey(QStringLiteral("endDate"));
        m_endDate = end;
        didChangeValueForKey(QStringLiteral("endDate"));
        changed = true;
    }
    if (owner->timeLines()) {
        const double duration = static_cast<double>(owner->timeLines()->workSeconds(this, m_startDate, m_endDate));
        if (duration != m_duration) {
            willChangeValueForKey(QStringLiteral("duration"));
            m_duration = duration;
            didChangeValueForKey(QStringLiteral("duration"));
            changed = true;
        }
    }
    if (changed) {
        reloadEffortValues();
        owner->requestReloadDates(m_father);
        refreshRelations(false);
        NotificationCenter::defaultCenter().post(Notifications::ChangeTask, m_uniqueID, m_document,
                                                 {{Notifications::ReloadConnection, 1}});
    }
}

void Group::reloadEffortValues()
{
    Project* owner = project();
    if (!owner)
        return;
    double effort = 0.0;
    double done = 0.0;
    for (qint64 id : m_childrens) {
        TaskProtocolMTG* child = owner->taskFromIDInt(id);
        if (!child)
            continue;
        effort += child->effort();
        done += child->effort() * child->complited() / 100.0;
    }
    m_effort = effort;
    m_effortDone = done;
    m_complited = effort > 0.0 ? static_cast<float>(done / effort * 100.0) : 0.0f;
    post(Notifications::ChangeComplited);
    post(Notifications::RefrashSideInfoViews);
}

void Group::taskCost(double)
{
    willChangeValueForKey(QStringLiteral("taskCost"));
    didChangeValueForKey(QStringLiteral("taskCost"));
    post(Notifications::RefrashSideInfoViews);
    Project* owner = project();
    if (auto* parent = owner ? dynamic_cast<Group*>(owner->taskFromIDInt(m_father)) : nullptr)
        parent->taskCost(0.0);
}

double Group::recalculateResourcesCost()
{
    Project* owner = project();
    double sum = 0.0;
    if (owner) {
        for (qint64 id : m_childrens) {
            if (TaskProtocolMTG* child = owner->taskFromIDInt(id))
                sum += child->resourcesCost();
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

bool Group::hasToMeRelations() const
{
    Project* owner = project();
    return owner && std::any_of(m_relations.begin(), m_relations.end(), [&](qint64 id) {
        const Relation* link = owner->relation(id);
        return link && link->to() == m_uniqueID;
    });
}

bool Group::hasFromMeRelations() const
{
    Project* owner = project();
    return owner && std::any_of(m_relations.begin(), m_relations.end(), [&](qint64 id) {
        const Relation* link = owner->relation(id);
        return link && link->from() == m_uniqueID;
    });
}

std::optional<double> Group::minStartDate()
{
    Project* owner = project();
    if (!owner || owner->direction() != 0)
        return std::nullopt;
    // The parent's earliest allowed start, raised by the links into the group.
    FatherProtocol* parent = fatherObject();
    std::optional<double> bound = parent ? parent->minStartDate() : std::nullopt;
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

std::optional<double> Group::maxEndDate()
{
    Project* owner = project();
    if (!owner || owner->direction() != 1)
        return std::nullopt;
    FatherProtocol* parent = fatherObject();
    std::optional<double> bound = parent ? parent->maxEndDate() : std::nullopt;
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

std::optional<double> Group::enumerateStartDate()
{
    Project* owner = project();
    if (!owner)
        return m_startDate;
    // The group's bounds reach its items through their parent's bounds.
    Project::ChangeScope scope(owner);
    const std::vector<qint64> children(m_childrens.begin(), m_childrens.end());
    for (qint64 id : children) {
        if (TaskProtocolMTG* child = owner->taskFromIDInt(id))
            child->enumerateStartDate();
    }
    owner->requestReloadDates(m_uniqueID);
    return m_startDate;
}

void Group::refreshRelations(bool newPass)
{
    if (Project* owner = project())
        owner->refreshRelations(*this, newPass);
}

void Group::refreshRelationsForDirection()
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

bool Group::checkCycle(QSet<QString>&, qint64 startTaskID)
{
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

void Group::killSelf()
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
}
