/*
 * Gives milestones, tasks and groups the behaviour they share inside a project: finding parents
 * and resources, keeping links and outline numbers in step, loading from an archive and taking
 * over data from another item. An item keeps ids for its father and links and resolves them
 * through the project, which it reaches through its document on each call. Without a document the
 * lookups yield null or a fallback, and work that needs the project is skipped. Edits wrap the
 * change in will and did calls, and posts about the new value follow it.
 */
#include "TaskProtocolMTG.h"

#include <charconv>

#include "AppColors.h"
#include "CVTimeLines.h"
#include "ConflictProtocol.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "Materials.h"
#include "Staff.h"
#include "Task.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>

Project* TaskProtocolMTG::project() const
{
    ProjectDocument* owner = document();
    return owner ? owner->project() : nullptr;
}

// The map is the caller's, which is why this can be const. An existing amount for the resource is
// overwritten, and the project is told after the map holds the new amount.
void TaskProtocolMTG::putAssignment(std::map<qint64, double>& assignments, qint64 resourceID, double amount) const
{
    assignments[resourceID] = amount;
    if (Project* owner = project())
        owner->assignmentsChanged();
}

void TaskProtocolMTG::eraseAssignment(std::map<qint64, double>& assignments, qint64 resourceID) const
{
    // Erasing an id that is not in the map does nothing, but the project is told all the same.
    assignments.erase(resourceID);
    if (Project* owner = project())
        owner->assignmentsChanged();
}

void TaskProtocolMTG::noteDatesMoved() const
{
    if (Project* owner = project())
        owner->noteItemDates(m_uniqueID);
}

ProjectSettings* TaskProtocolMTG::projectSettings() const
{
    ProjectDocument* owner = document();
    return owner ? owner->projectSettings() : nullptr;
}

Staff* TaskProtocolMTG::personWithID(qint64 id) const
{
    const Project* owner = project();
    return owner ? ResourcesProtocolGSME::asStaff(owner->resourceFromID(id)) : nullptr;
}

Materials* TaskProtocolMTG::materialWithID(qint64 id) const
{
    const Project* owner = project();
    return owner ? ResourcesProtocolGSME::asMaterials(owner->resourceFromID(id)) : nullptr;
}

// A negative id, or one that does not lead to a group, means the top level, so the project itself
// is the father. The result is null just when there is no project.
FatherProtocol* TaskProtocolMTG::fatherObject(qint64 id) const
{
    Project* owner = project();
    if (!owner)
        return nullptr;
    if (auto* group = id >= 0 ? asGroup(owner->taskFromIDInt(id)) : nullptr)
        return group;
    return owner;
}

// Walks from the nearest parent outward and appends each id: an item in group 4, which lies in
// group 2 at the top level, gives 4, 2. The walk ends at a negative father, at an id that is not a
// group, at the item itself or at an id already collected. The last two keep a circular chain of
// fathers from looping forever.
std::vector<qint64> TaskProtocolMTG::lavelSortedFathers(std::vector<qint64> collected) const
{
    Project* owner = project();
    const qint64 me = uniqueID();
    for (qint64 id = father(); owner && id >= 0 && id != me;) {
        auto* parent = asGroup(owner->taskFromIDInt(id));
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
    // Without a project the walk adds no ids, which is why owner is used in the loop without a
    // check.
    for (qint64 id : lavelSortedFathers()) {
        if (auto* parent = asGroup(owner->taskFromIDInt(id)))
            groups.push_back(parent);
    }
    return groups;
}

std::set<qint64> TaskProtocolMTG::fathers(std::set<qint64> collected) const
{
    // The walk starts with its own list, not with the ids passed in: one of those on the chain
    // would otherwise end it early and leave out the parents above.
    for (qint64 id : lavelSortedFathers())
        collected.insert(id);
    return collected;
}

CVTimeLines* TaskProtocolMTG::timeLines() const
{
    Project* owner = project();
    return owner ? owner->timeLines() : nullptr;
}

Direction TaskProtocolMTG::projectDirection() const
{
    Project* owner = project();
    return owner ? owner->direction() : Direction::Forward;
}

void TaskProtocolMTG::post(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name, uniqueID(), document());
}

void TaskProtocolMTG::postChangeTask(int reloadConnection) const
{
    // Posted for every item a change moves: the few payloads are made once,
    // in the form a post carries them, and shared.
    static const NotificationExtras payloads[] = {NotificationExtras{{Notifications::ReloadConnection, 0}},
                                                  NotificationExtras{{Notifications::ReloadConnection, 1}}};
    // The value doubles as the index into payloads. Any other value, such as 2 or -1, would read
    // outside the array, so it gets a payload of its own below.
    if (reloadConnection == 0 || reloadConnection == 1) {
        NotificationCenter::defaultCenter().post(Notifications::ChangeTask, uniqueID(), document(),
                                                 payloads[reloadConnection]);
        return;
    }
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

// Call this before the change, as the colour setter of Task does. The edited id is set first, so
// that whoever receives the post can already read it from the project.
void TaskProtocolMTG::recordUndo()
{
    if (Project* owner = project())
        owner->setLastTaskEditedID(uniqueID());
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), document());
}

// Forms the number from the parent's number and the index: "1.2" and 3 give "1.2.3", and an empty
// parent gives just "3". Returns true if the field changed; an unchanged number is neither
// announced nor posted.
bool TaskProtocolMTG::storeWBSString(QString& field, const QString& parentNumber, quint64 index)
{
    // Reading a plan forms every number again, mostly as it stands: that is
    // told without building the number.
    char digits[24];
    // A 64-bit index has at most 20 digits, so the buffer cannot run out and the error code of
    // to_chars need not be looked at.
    const qsizetype count = std::to_chars(digits, digits + sizeof digits, index).ptr - digits;
    const qsizetype prefix = parentNumber.isEmpty() ? 0 : parentNumber.size() + 1;
    // For parent "1.2" and index 3, prefix is 4 and count is 1, so the field must have 5
    // characters. The size test has to stay first: it keeps the slices and the at() call below
    // within the field.
    if (field.size() == prefix + count
        && (prefix == 0
            || (QStringView(field).first(prefix - 1) == QStringView(parentNumber) && field.at(prefix - 1) == u'.'))
        && QStringView(field).sliced(prefix).compare(QLatin1String(digits, count)) == 0)
        return false;
    const QString number = parentNumber.isEmpty() ? QString::number(index)
                                                  : parentNumber + QLatin1Char('.') + QString::number(index);
    if (number == field)
        return false;
    willChangeValueForKey(ObservedKeys::WBSString);
    field = number;
    didChangeValueForKey(ObservedKeys::WBSString);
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
        if (auto* person = ResourcesProtocolGSME::asStaff(owner->resourceFromID(id)))
            people.push_back(person);
    }
    // If the lines already cover these people, updating this item's own line is enough. Otherwise
    // the lines are refreshed with the new person.
    if (lines->usedAllRecources(people)) {
        lines->updateCalendarLineWithTask(this, lineKey);
        return;
    }
    std::vector<WorkTimeStaff*> added;
    if (auto* person = ResourcesProtocolGSME::asStaff(owner->resourceFromID(resourceID)))
        added.push_back(person);
    lines->refreshAllWithStaffs(added);
    // While the project blocks operations the views are not told to reload from here.
    if (!owner->blockOperation())
        postThreeReloads();
}

void TaskProtocolMTG::untieFromModel(Project& owner, const std::vector<qint64>& conflicts)
{
    // Killing a link takes its id out of the set: walk a copy.
    const QVarLengthArray<qint64, 16> links(relations().begin(), relations().end());
    for (qint64 id : links) {
        if (Relation* link = owner.relation(id))
            link->killSelf();
        // The id is erased here too, so one whose link no longer exists in the project does not
        // stay behind in the set.
        relations().erase(id);
    }
    // This list is walked in place, unlike the links above, so the caller must pass one that
    // killing a conflict does not change.
    for (qint64 id : conflicts) {
        if (ConflictProtocol* record = owner.conflict(id))
            record->killSelf();
    }
    if (father() >= 0) {
        if (auto* parent = asGroup(owner.taskFromIDInt(father())))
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
    // A forward project re-checks the links that leave the item, a backward one those that enter
    // it, since moved dates are passed on in that direction.
    refreshLinksWhere(projectDirection() == Direction::Forward);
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
    // A re-check can add or drop links of the item: walk a copy, made in one
    // pass over the set (the copy from a range would count the set first).
    QVarLengthArray<qint64, 16> links;
    for (qint64 id : relations())
        links.append(id);
    for (qint64 id : links) {
        // Each link is looked up just before use, because an earlier re-check may have dropped it;
        // an id that no longer resolves is skipped.
        Relation* link = owner->relation(id);
        if (!link || (leaving ? link->from() : link->to()) != me)
            continue;
        link->checkDates();
        // The post takes the id from the copy and does not touch link again, as the check may have
        // removed it. It goes out whatever the check found.
        NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, id, document());
    }
}

std::unique_ptr<TaskProtocolMTG> TaskProtocolMTG::deserializedAnyTask(const TaskArchiveData& factory,
                                                                      ProjectDocument* document)
{
    // A stored type that matches no kind yields null instead of an item, so callers have to test
    // the result.
    const std::optional<TaskType> kind = kindFromStored(factory.type);
    if (!kind)
        return nullptr;
    switch (*kind) {
    case TaskType::MileStone:
        return MileStone::initWithFactoryObject(factory, document);
    case TaskType::Task:
        return Task::initWithFactoryObject(factory, document);
    case TaskType::Group:
        return Group::initWithFactoryObject(factory, document);
    }
    return nullptr;
}

// The number is matched against the known kinds before the cast, so a stored value outside the
// enumeration cannot pass as a TaskType.
std::optional<TaskType> TaskProtocolMTG::kindFromStored(int type)
{
    switch (type) {
    case static_cast<int>(TaskType::MileStone):
    case static_cast<int>(TaskType::Task):
    case static_cast<int>(TaskType::Group):
        return static_cast<TaskType>(type);
    default:
        return std::nullopt;
    }
}

// Items without rarely used values share one empty record for reading, so reading allocates
// nothing. Don't hold the reference across a write: the first rarelyForWrite creates the item's
// own record, and the old reference would still show the empty one.
const TaskProtocolMTG::Rarely& TaskProtocolMTG::rarely() const
{
    static const Rarely none;
    return m_rarely ? *m_rarely : none;
}

TaskProtocolMTG::Rarely& TaskProtocolMTG::rarelyForWrite()
{
    if (!m_rarely)
        m_rarely = std::make_unique<Rarely>();
    return *m_rarely;
}

// Fields are assigned directly rather than through the edit methods, so loading does not run the
// title and colour announcements. The father and the links come in as plain ids and are not looked
// up here.
void TaskProtocolMTG::readSharedArchiveData(const TaskArchiveData& factory)
{
    m_startDate = factory.startDate;
    m_title = factory.title;
    setConflictes(factory.conflictes);
    setNotes(factory.notes);
    // Ids and positions keep their full 64 bits.
    m_uniqueID = factory.uniqueID;
    m_curentPosition = factory.curentPosition;
    m_taskCost = factory.taskCost;
    m_father = factory.father;
    m_priority = factory.priority;
    m_resourcesCost = factory.resourcesCost;
    m_relations = IDSet(factory.relations.begin(), factory.relations.end());
    m_isStartDateConstant = factory.isStartDateConstant;
    m_fixedTaskType = factory.fixedTaskType;
    setConstraintType(factory.constraintType);
    setConstraintDate(factory.constraintDate);
    m_color = factory.color;
    m_borderColor = factory.borderColor;
    m_compliteColor = factory.compliteColor;
    m_direction = directionFromStored(factory.direction);
    // The stored completion comes back as stored, fraction included.
    m_complited = static_cast<float>(factory.comlited);
    // A missing outline number reads as an empty one.
    m_WBSString = factory.WBSString.value_or(QString());
}

// Copies content but not the place in the plan: links, outline number and outline level are left
// alone, and the father is reset to the top level.
void TaskProtocolMTG::takeOverSharedForDuplicate(const TaskProtocolMTG& source)
{
    m_title = source.m_title;
    setNotes(source.notes());
    m_startDate = source.m_startDate;
    if (Project* owner = project()) {
        // The copy takes the project's next free id and moves the counter on at once, so the next
        // item gets another: with the counter at 12 the copy becomes 12 and the counter 13.
        // Without a project the id and position stay as they were.
        m_uniqueID = owner->taskCurID();
        owner->setTaskCurID(m_uniqueID + 1);
        m_curentPosition = owner->taskCount();
    }
    m_taskCost = source.taskCost();
    m_resourcesCost = source.m_resourcesCost;
    m_priority = source.m_priority;
    m_isStartDateConstant = source.m_isStartDateConstant;
    m_fixedTaskType = source.m_fixedTaskType;
    setConstraintType(source.constraintType());
    setConstraintDate(source.constraintDate());
    m_direction = source.m_direction;
    m_father = -1;
    // Read through the getter, not the field, since for a task the getter first refreshes the
    // stored completion.
    m_complited = source.complited();
    m_color = source.m_color;
    m_borderColor = source.m_borderColor;
    m_compliteColor = source.m_compliteColor;
}

// The new item steps into the place of the source: same id, position, father and outline number,
// so ids held elsewhere still fit it. Dates, costs, completion and links are not taken over here.
void TaskProtocolMTG::takeOverSharedForReplacement(const TaskProtocolMTG& source)
{
    m_title = source.m_title;
    setNotes(source.notes());
    m_uniqueID = source.m_uniqueID;
    m_curentPosition = source.m_curentPosition;
    m_father = source.m_father;
    m_priority = source.m_priority;
    m_outlineLevel = source.m_outlineLevel;
    m_isStartDateConstant = source.m_isStartDateConstant;
    m_fixedTaskType = source.m_fixedTaskType;
    setConstraintType(source.constraintType());
    setConstraintDate(source.constraintDate());
    m_direction = source.m_direction;
    // Unlike the duplicate, which copies the raw fields and leaves an unset colour unset, this
    // reads the getters. Where a getter fills in a palette colour, as those of Task do, that
    // colour becomes the item's stored one.
    m_color = source.color();
    m_borderColor = source.borderColor();
    m_compliteColor = source.compliteColor();
    m_WBSString = source.m_WBSString;
}

// An invalid QVariant stands both for a missing start date and for a key not handled here.
// Completion is the stored field, so reading it this way does not refresh it as the getter of Task
// does.
QVariant TaskProtocolMTG::valueForKey(const QString& key) const
{
    if (key == ObservedKeys::startDate)
        return m_startDate ? QVariant(*m_startDate) : QVariant();
    if (key == ObservedKeys::complited)
        return m_complited;
    if (key == ObservedKeys::taskCost)
        return taskCost();
    if (key == ObservedKeys::resourcesCost)
        return m_resourcesCost;
    if (key == ObservedKeys::title)
        return m_title;
    if (key == ObservedKeys::father)
        return m_father;
    if (key == ObservedKeys::fixedTaskType)
        return m_fixedTaskType;
    if (key == ObservedKeys::WBSString)
        return m_WBSString;
    return QVariant();
}

// In a forward project the item's actual dates are its early ones and the late ones come from
// storage; in a backward project it is the other way round. Without a project the direction counts
// as forward.
std::optional<double> TaskProtocolMTG::earlyStartDate() const
{
    return projectDirection() == Direction::Forward ? startDate() : storedEarlyStartDate();
}

std::optional<double> TaskProtocolMTG::earlyFinishDate() const
{
    return projectDirection() == Direction::Forward ? endDate() : storedEarlyFinishDate();
}

std::optional<double> TaskProtocolMTG::lateStartDate() const
{
    return projectDirection() == Direction::Backward ? startDate() : storedLateStartDate();
}

std::optional<double> TaskProtocolMTG::lateFinishDate() const
{
    return projectDirection() == Direction::Backward ? endDate() : storedLateFinishDate();
}

void TaskProtocolMTG::refreshStartDateTimeReserve()
{
    CVTimeLines* lines = timeLines();
    const std::optional<double> early = earlyStartDate();
    const std::optional<double> late = lateStartDate();
    // The reserve is the working time from the early to the late start. If either date or the time
    // lines are missing it is cleared, so that no outdated value remains.
    setStartDateTimeReserve(
        (early && late && lines) ? std::optional<qint64>(lines->workSeconds(this, early, late)) : std::nullopt);
}

void TaskProtocolMTG::refreshFinishDateTimeReserve()
{
    CVTimeLines* lines = timeLines();
    const std::optional<double> early = earlyFinishDate();
    const std::optional<double> late = lateFinishDate();
    setFinishDateTimeReserve(
        (early && late && lines) ? std::optional<qint64>(lines->workSeconds(this, early, late)) : std::nullopt);
}

// The id must be in the set before the project's graph is told, and the last argument says whether
// a link was added or removed. removeRelationAnnounced is the counterpart and passes false.
void TaskProtocolMTG::addRelationAnnounced(qint64 linkID)
{
    willChangeValueForKey(ObservedKeys::relations);
    relations().insert(linkID);
    didChangeValueForKey(ObservedKeys::relations);
    if (Project* owner = project())
        owner->graphLinkStep(uniqueID(), uniqueID(), true);
}

void TaskProtocolMTG::removeRelationAnnounced(qint64 linkID)
{
    willChangeValueForKey(ObservedKeys::relations);
    relations().erase(linkID);
    didChangeValueForKey(ObservedKeys::relations);
    if (Project* owner = project())
        owner->graphLinkStep(uniqueID(), uniqueID(), false);
}

void TaskProtocolMTG::titleChangedFrom(const QString& old) const
{
    Project* owner = project();
    // Reports the title just when the project resolves this id to this very object. A replacement
    // carries the id of its source, so until the project holds it, its title changes must not be
    // reported as the item's.
    if (owner && owner->taskFromIDInt(uniqueID()) == this)
        owner->itemTitleChanged(old, title());
}

void TaskProtocolMTG::storeColourEdit(std::optional<Color>& field, const Color& value, const QString& key)
{
    if (field && *field == value)
        return;
    // Notes the edited item without the undo post of recordUndo. Setting a task's fill colour,
    // which also stores two derived colours through here, therefore posts for undo once and not
    // three times.
    if (Project* owner = project())
        owner->setLastTaskEditedID(uniqueID());
    willChangeValueForKey(key);
    field = value;
    didChangeValueForKey(key);
}

void TaskProtocolMTG::storeTitleEdit(QString& field, const QString& title)
{
    // The old title is copied before the store because titleChangedFrom needs both: it gets the
    // old one as an argument and reads the new one from the item, so it has to run after the
    // assignment.
    const QString old = field;
    willChangeValueForKey(ObservedKeys::title);
    field = title;
    didChangeValueForKey(ObservedKeys::title);
    titleChangedFrom(old);
    post(Notifications::RefrashSideInfoViews);
}

// Adds to dates what the links ask for, without clearing what is there. Forward it looks at links
// into the item, backward at links out of it, and demand picks which date of the link is read.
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
        // A date counts if it is strictly tighter than the bound. With a bound of 100 and dates
        // 90, 100 and 120, forward keeps 120 and backward keeps 90. Without a bound every date
        // found is kept.
        if (date && (!bound || (forward ? *date > *bound : *date < *bound)))
            dates.push_back(*date);
    }
}
