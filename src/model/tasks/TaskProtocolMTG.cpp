#include "TaskProtocolMTG.h"

#include "AppColors.h"
#include "CVTimeLines.h"
#include "ConflictProtocol.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "Staff.h"
#include "Task.h"

#include <algorithm>

Project* TaskProtocolMTG::project() const
{
    ProjectDocument* owner = document();
    return owner ? owner->project() : nullptr;
}

ProjectSettings* TaskProtocolMTG::projectSettings() const
{
    ProjectDocument* owner = document();
    return owner ? owner->projectSettings() : nullptr;
}

FatherProtocol* TaskProtocolMTG::fatherObject(qint64 id) const
{
    Project* owner = project();
    if (!owner)
        return nullptr;
    if (auto* group = id >= 0 ? dynamic_cast<Group*>(owner->taskFromIDInt(id)) : nullptr)
        return group;
    return owner;
}

std::vector<qint64> TaskProtocolMTG::lavelSortedFathers(std::vector<qint64> collected) const
{
    Project* owner = project();
    const qint64 me = uniqueID();
    for (qint64 id = father(); owner && id >= 0 && id != me;) {
        auto* parent = dynamic_cast<Group*>(owner->taskFromIDInt(id));
        if (!parent || std::find(collected.begin(), collected.end(), id) != collected.end())
            break;
        collected.push_back(id);
        id = parent->father();
    }
    return collected;
}

std::vector<Group*> TaskProtocolMTG::fathersObjects() const
{
    std::vector<Group*> groups;
    Project* owner = project();
    for (qint64 id : lavelSortedFathers()) {
        if (auto* parent = dynamic_cast<Group*>(owner->taskFromIDInt(id)))
            groups.push_back(parent);
    }
    return groups;
}

std::set<qint64> TaskProtocolMTG::fathers(std::set<qint64> collected) const
{
    for (qint64 id : lavelSortedFathers())
        collected.insert(id);
    return collected;
}

CVTimeLines* TaskProtocolMTG::timeLines() const
{
    Project* owner = project();
    return owner ? owner->timeLines() : nullptr;
}

qint64 TaskProtocolMTG::projectDirection() const
{
    Project* owner = project();
    return owner ? owner->direction() : 0;
}

void TaskProtocolMTG::post(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name, uniqueID(), document());
}

void TaskProtocolMTG::postChangeTask(int reloadConnection) const
{
    NotificationCenter::defaultCenter().post(Notifications::ChangeTask, uniqueID(), document(),
                                             {{Notifications::ReloadConnection, reloadConnection}});
}

void TaskProtocolMTG::postThreeReloads() const
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::RefrashLockAllDrawNotifications, false, document());
    center.post(Notifications::ReloadAllInGantView, QVariant(), document());
    center.post(Notifications::ReloadAllResourceView, QVariant(), document());
}

void TaskProtocolMTG::giveDefaultColours(std::optional<Color>& fill, std::optional<Color>& border,
                                         std::optional<Color>& complite)
{
    const AppColors& palette = AppColors::shared();
    fill = palette.defaultTaskColor();
    border = palette.defaultTaskBorderColor();
    complite = palette.defaultTaskCompliteColor();
}

void TaskProtocolMTG::recordUndo()
{
    if (Project* owner = project())
        owner->setLastTaskEditedID(uniqueID());
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), document());
}

bool TaskProtocolMTG::storeWBSString(QString& field, const QString& parentNumber, quint64 index)
{
    const QString number = parentNumber.isEmpty() ? QString::number(index)
                                                  : parentNumber + QLatin1Char('.') + QString::number(index);
    if (number == field)
        return false;
    willChangeValueForKey(QStringLiteral("WBSString"));
    field = number;
    didChangeValueForKey(QStringLiteral("WBSString"));
    post(Notifications::RefrashSideInfoViews);
    return true;
}

void TaskProtocolMTG::renewLinesForNewStaff(const std::vector<qint64>& orderedResources, const QString& lineKey,
                                            qint64 resourceID)
{
    CVTimeLines* lines = timeLines();
    Project* owner = project();
    if (!lines || !owner)
        return;
    std::vector<WorkTimeStaff*> people;
    for (qint64 id : orderedResources) {
        if (auto* person = dynamic_cast<Staff*>(owner->resourceFromID(id)))
            people.push_back(person);
    }
    if (lines->usedAllRecources(people)) {
        lines->updateCalendarLineWithTask(this, lineKey);
        return;
    }
    std::vector<WorkTimeStaff*> added;
    if (auto* person = dynamic_cast<Staff*>(owner->resourceFromID(resourceID)))
        added.push_back(person);
    lines->refreshAllWithStaffs(added);
    if (!owner->blockOperation())
        postThreeReloads();
}

void TaskProtocolMTG::untieFromModel(Project& owner, const std::vector<qint64>& conflicts)
{
    // Killing a link takes its id out of the set: walk a copy.
    const std::vector<qint64> links(relations().begin(), relations().end());
    for (qint64 id : links) {
        if (Relation* link = owner.relation(id))
            link->killSelf();
        relations().erase(id);
    }
    for (qint64 id : conflicts) {
        if (ConflictProtocol* record = owner.conflict(id))
            record->killSelf();
    }
    if (father() >= 0) {
        if (auto* parent = dynamic_cast<Group*>(owner.taskFromIDInt(father())))
            parent->removeChild(uniqueID());
    }
}

void TaskProtocolMTG::refreshRelations(bool newPass)
{
    if (Project* owner = project())
        owner->refreshRelations(*this, newPass);
}

void TaskProtocolMTG::refreshRelationsForDirection()
{
    refreshLinksWhere(projectDirection() == 0);
}

void TaskProtocolMTG::refreshRelationsForDirectionForward()
{
    refreshLinksWhere(true);
}

void TaskProtocolMTG::refreshRelationsForDirectionBackward()
{
    refreshLinksWhere(false);
}

void TaskProtocolMTG::refreshLinksWhere(bool leaving)
{
    Project* owner = project();
    if (!owner)
        return;
    const qint64 me = uniqueID();
    // A re-check can add or drop links of the item: walk a copy.
    const std::vector<qint64> links(relations().begin(), relations().end());
    for (qint64 id : links) {
        Relation* link = owner->relation(id);
        if (!link || (leaving ? link->from() : link->to()) != me)
            continue;
        link->checkDates();
        NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, id, document());
    }
}

std::unique_ptr<TaskProtocolMTG> TaskProtocolMTG::deserializedAnyTask(const TaskArchiveData& factory,
                                                                      ProjectDocument* document)
{
    switch (factory.type) {
    case MileStoneKind:
        return MileStone::initWithFactoryObject(factory, document);
    case TaskKind:
        return Task::initWithFactoryObject(factory, document);
    case GroupKind:
        return Group::initWithFactoryObject(factory, document);
    default:
        return nullptr;
    }
}

std::optional<double> TaskProtocolMTG::earlyStartDate() const
{
    return projectDirection() == 0 ? startDate() : m_earlyStartDate;
}

std::optional<double> TaskProtocolMTG::earlyFinishDate() const
{
    return projectDirection() == 0 ? endDate() : m_earlyFinishDate;
}

std::optional<double> TaskProtocolMTG::lateStartDate() const
{
    return projectDirection() == 1 ? startDate() : m_lateStartDate;
}

std::optional<double> TaskProtocolMTG::lateFinishDate() const
{
    return projectDirection() == 1 ? endDate() : m_lateFinishDate;
}

void TaskProtocolMTG::refreshStartDateTimeReserve()
{
    CVTimeLines* lines = timeLines();
    const std::optional<double> early = earlyStartDate();
    const std::optional<double> late = lateStartDate();
    m_startDateTimeReserve =
        (early && late && lines) ? std::optional<qint64>(lines->workSeconds(this, early, late)) : std::nullopt;
}

void TaskProtocolMTG::refreshFinishDateTimeReserve()
{
    CVTimeLines* lines = timeLines();
    const std::optional<double> early = earlyFinishDate();
    const std::optional<double> late = lateFinishDate();
    m_finishDateTimeReserve =
        (early && late && lines) ? std::optional<qint64>(lines->workSeconds(this, early, late)) : std::nullopt;
}

void TaskProtocolMTG::addRelationAnnounced(qint64 linkID)
{
    willChangeValueForKey(QStringLiteral("relations"));
    relations().insert(linkID);
    didChangeValueForKey(QStringLiteral("relations"));
    if (Project* owner = project())
        owner->graphChanged();
}

void TaskProtocolMTG::removeRelationAnnounced(qint64 linkID)
{
    willChangeValueForKey(QStringLiteral("relations"));
    relations().erase(linkID);
    didChangeValueForKey(QStringLiteral("relations"));
    if (Project* owner = project())
        owner->graphLostStep();
}

void TaskProtocolMTG::titleChangedFrom(const QString& old) const
{
    Project* owner = project();
    if (owner && owner->taskFromIDInt(uniqueID()) == this)
        owner->itemTitleChanged(old, title());
}

void TaskProtocolMTG::storeColourEdit(std::optional<Color>& field, const Color& value, const QString& key)
{
    if (field && *field == value)
        return;
    if (Project* owner = project())
        owner->setLastTaskEditedID(uniqueID());
    willChangeValueForKey(key);
    field = value;
    didChangeValueForKey(key);
}

void TaskProtocolMTG::storeTitleEdit(QString& field, const QString& title)
{
    const QString old = field;
    willChangeValueForKey(QStringLiteral("title"));
    field = title;
    didChangeValueForKey(QStringLiteral("title"));
    titleChangedFrom(old);
    post(Notifications::RefrashSideInfoViews);
}

void TaskProtocolMTG::appendLinkDates(std::vector<double>& dates, bool forward,
                                      std::optional<double> (Relation::*demand)(), std::optional<double> bound) const
{
    Project* owner = project();
    if (!owner)
        return;
    const qint64 me = uniqueID();
    for (qint64 id : relations()) {
        Relation* link = owner->relation(id);
        if (!link || (forward ? link->to() : link->from()) != me)
            continue;
        const std::optional<double> date = (link->*demand)();
        if (date && (!bound || (forward ? *date > *bound : *date < *bound)))
            dates.push_back(*date);
    }
}
