#include "Group.h"

#include "AppColors.h"
#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "LoopCheck.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Task.h"
#include "TaskHelper.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Group", text);
}

// Counts in the resource texts: a space between thousands.
QString grouped(qint64 value)
{
    QString text = QString::number(std::abs(value));
    for (int i = text.size() - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(' '));
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

std::map<qint64, double> Group::resources() const
{
    std::map<qint64, double> counts;
    for (TaskProtocolMTG* child : childItems()) {
        if (child->isGroup())
            continue;
        for (const auto& [id, amount] : child->resources()) {
            Q_UNUSED(amount);
            counts[id] += 1.0;
        }
    }
    return counts;
}

std::vector<qint64> Group::orderResources() const
{
    std::vector<qint64> ids;
    for (const auto& [id, count] : resources())
        ids.push_back(id);
    return ids;
}

void Group::sortedResources()
{
    m_orderResources = orderResources();
}

void Group::refreshLineID()
{
    sortedResources();
    m_effortLineID = CVTimeLineDay::idEffortTimeLineWithTask(this, project());
}

std::optional<QString> Group::effortLineID() const
{
    return CVTimeLineDay::idEffortTimeLineWithTask(this, project());
}

void Group::handDown(const std::function<void(TaskProtocolMTG&)>& apply)
{
    Project::ChangeScope scope(project());
    for (TaskProtocolMTG* child : childItems())
        apply(*child);
    post(Notifications::RefrashSideInfoViews);
}

void Group::addResourceWithID(qint64 resourceID)
{
    handDown([resourceID](TaskProtocolMTG& child) {
        if (auto* task = child.asTask())
            task->addResourceWithID(resourceID);
        else if (auto* group = child.asGroup())
            group->addResourceWithID(resourceID);
    });
}

void Group::removeResourceWithID(qint64 resourceID)
{
    handDown([resourceID](TaskProtocolMTG& child) { child.removeResourceWithID(resourceID); });
}

void Group::removeResourceWithIDKillTask(qint64 resourceID)
{
    handDown([resourceID](TaskProtocolMTG& child) {
        if (auto* task = child.asTask())
            task->removeResourceWithIDKillTask(resourceID);
        else if (auto* group = child.asGroup())
            group->removeResourceWithIDKillTask(resourceID);
        else
            child.removeResourceWithID(resourceID);
    });
}

void Group::setAssigment(double amount, qint64 forResourceID)
{
    handDown([amount, forResourceID](TaskProtocolMTG& child) {
        if (auto* task = child.asTask())
            task->setAssigment(amount, forResourceID);
        else if (auto* group = child.asGroup())
            group->setAssigment(amount, forResourceID);
    });
}

void Group::addAssigment(double step, qint64 forResource)
{
    handDown([step, forResource](TaskProtocolMTG& child) {
        if (!child.resources().count(forResource))
            return;
        if (auto* task = child.asTask())
            task->addAssigment(step, forResource);
        else if (auto* group = child.asGroup())
            group->addAssigment(step, forResource);
    });
    post(Notifications::RefrashAssigment);
}

void Group::minusAssigment(double step, qint64 forResource)
{
    handDown([step, forResource](TaskProtocolMTG& child) {
        if (!child.resources().count(forResource))
            return;
        if (auto* task = child.asTask())
            task->minusAssigment(step, forResource);
        else if (auto* group = child.asGroup())
            group->minusAssigment(step, forResource);
    });
}

double Group::taskCost() const
{
    double sum = 0.0;
    for (TaskProtocolMTG* child : childItems())
        sum += child->taskCost();
    m_taskCost = sum;
    return sum;
}

void Group::taskCost(double)
{
    willChangeValueForKey(QStringLiteral("taskCost"));
    post(Notifications::RefrashSideInfoViews);
    didChangeValueForKey(QStringLiteral("taskCost"));
    Project* owner = project();
    if (auto* parent = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->taskCost(0.0);
}

void Group::addTaskCost(double)
{
    willChangeValueForKey(QStringLiteral("taskCost"));
    taskCost(0.0);
    if (taskCost() > Task::MaxTaskCost)
        taskCost(Task::MaxTaskCost);
    didChangeValueForKey(QStringLiteral("taskCost"));
}

void Group::minusTaskCost(double step)
{
    addTaskCost(step);
}

double Group::totalCost() const
{
    double sum = 0.0;
    for (TaskProtocolMTG* child : childItems()) {
        if (auto* task = asTask(child))
            sum += task->totalCost();
        else if (auto* group = asGroup(child))
            sum += group->totalCost();
        else
            sum += child->taskCost() + child->resourcesCost();
    }
    return sum;
}

double Group::recalculateResourcesCost()
{
    // Within a change the sum is made once, when the change ends: a move of
    // many items into a large group would otherwise add up its children for
    // every item.
    Project* owner = project();
    if (owner && owner->deferCostRollUp(m_uniqueID))
        return m_resourcesCost;
    double sum = 0.0;
    for (TaskProtocolMTG* child : childItems())
        sum += child->resourcesCost();
    if (sum == m_resourcesCost)
        return m_resourcesCost;
    willChangeValueForKey(QStringLiteral("resourcesCost"));
    m_resourcesCost = sum;
    didChangeValueForKey(QStringLiteral("resourcesCost"));
    if (auto* parent = owner ? asGroup(owner->taskFromIDInt(m_father)) : nullptr)
        parent->recalculateResourcesCost();
    return m_resourcesCost;
}

std::optional<Color> Group::color() const
{
    return m_color ? m_color : std::optional<Color>(AppColors::shared().defaultTaskColor());
}

std::optional<Color> Group::borderColor() const
{
    return m_borderColor ? m_borderColor : AppColors::shared().borderColorFrom(color());
}

std::optional<Color> Group::compliteColor() const
{
    return m_compliteColor ? m_compliteColor : AppColors::shared().compliteColorFrom(color());
}

void Group::color(const Color& value)
{
    recordUndo();
    willChangeValueForKey(QStringLiteral("color"));
    m_color = value;
    didChangeValueForKey(QStringLiteral("color"));
    const AppColors& palette = AppColors::shared();
    borderColor(*palette.borderColorFrom(value));
    compliteColor(*palette.compliteColorFrom(value));
    post(Notifications::TaskColorChanged);
}

void Group::borderColor(const Color& value)
{
    storeColourEdit(m_borderColor, value, QStringLiteral("borderColor"));
}

void Group::compliteColor(const Color& value)
{
    storeColourEdit(m_compliteColor, value, QStringLiteral("compliteColor"));
}

void Group::fixedTaskType(quint64 value)
{
    recordUndo();
    willChangeValueForKey(QStringLiteral("fixedTaskType"));
    m_fixedTaskType = value;
    didChangeValueForKey(QStringLiteral("fixedTaskType"));
}

void Group::title(const QString& title)
{
    storeTitleEdit(m_title, title);
}

QString Group::complitedStringValue() const
{
    if (m_complited > 0.0f && m_complited < 1.0f)
        return QStringLiteral("<1%");
    return QStringLiteral("%1%").arg(static_cast<int>(std::floor(m_complited)));
}

QString Group::taskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(taskCost()) : QString();
}

QString Group::totalTaskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(totalCost()) : QString();
}

QString Group::effortStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceEffortNSTimeInterval(m_effort) : QString();
}

QString Group::durationStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceDurationNSTimeInterval(m_duration) : QString();
}

QString Group::status() const
{
    return TaskHelper::compliteString(m_complited);
}

std::optional<QString> Group::infoStringForResource(qint64 resourceID) const
{
    const std::map<qint64, double> counts = resources();
    const auto found = counts.find(resourceID);
    if (found == counts.end())
        return std::nullopt;
    const qint64 carrying = static_cast<qint64>(found->second);
    const qint64 shown = static_cast<qint64>(childrens().size());
    const QString note = carrying == shown ? QString()
                                           : QStringLiteral(" [%1 %2 %3]").arg(grouped(carrying), tr("of")).arg(shown);
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    return (resource ? resource->resourceTitle() : QString()) + note;
}

std::optional<QString> Group::assigmentStringValueForResourceID(qint64 resourceID) const
{
    const std::map<qint64, double> counts = resources();
    const auto found = counts.find(resourceID);
    if (found == counts.end())
        return std::nullopt;
    return QStringLiteral(" %1 %2 %3 %4")
        .arg(grouped(static_cast<qint64>(found->second)), tr("of"))
        .arg(childrensCountWithoutGroups())
        .arg(tr("tasks assigned"));
}

void Group::formWBSStringFromString(const QString& string, quint64 andIndex)
{
    storeWBSString(m_WBSString, string, andIndex);
    std::vector<TaskProtocolMTG*> children = childItems();
    std::sort(children.begin(), children.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    quint64 index = 0;
    for (TaskProtocolMTG* child : children)
        child->formWBSStringFromString(m_WBSString, ++index);
}







bool Group::checkCycle(QSet<QString>&, qint64 startTaskID)
{
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

std::vector<TaskProtocolMTG*> Group::allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, true);
    return collected;
}

std::vector<TaskProtocolMTG*> Group::allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, false);
    return collected;
}
