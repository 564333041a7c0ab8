// A milestone: making one, copies and conversions, archive data, keyed values and its place in the outline.
#include "MileStone.h"

#include "ArchiveFields.h"
#include "CVTimeLineDay.h"
#include "FatherProtocol.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Task.h"

#include <algorithm>
#include <cmath>

// Builds milestones from nothing, from archive data, from another milestone or from the item they
// replace, compares them with stored records, and moves or deletes them within a project. The
// factories hand a fresh object to the caller and leave putting it into the project's store to the
// caller. The effort line depends on the assignments, so m_resources is filled before
// refreshLineID runs. A change of parent runs removeOldFather, then setNewFather, then fits the
// date to the new parent. Deletion cuts the ties to other items and resources before the store
// lets the object go.
MileStone::MileStone(ProjectDocument* document)
    : TaskProtocolMTG(TaskType::MileStone, document)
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
    // Without a project the id and row keep their initial values. A row outside the outline means
    // the end: with 5 items, -1 and 9 both give row 5, while 3 stays 3.
    if (owner) {
        milestone->m_uniqueID = owner->taskCurID();
        // The counter moves on at once, before the milestone is stored, so the next item made
        // cannot get the same id.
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
    // A surplus on either side is dropped: three keys with two amounts give two assignments. If a
    // key occurs twice, the later amount wins.
    for (std::size_t i = 0; i < pairs; ++i)
        milestone->m_resources[factory.resourcesKeys[i]] = factory.resourcesValues[i];
    // A stored completion that is no number reads as none.
    if (!std::isfinite(factory.comlited))
        milestone->m_complited = 0.0f;
    milestone->refreshLineID();
    return milestone;
}

// One walk over the fields serves both archiveData, which fills a record, and storesWith, which
// compares one. A value added here is therefore written and compared alike.
template <typename Data, typename Field>
void MileStone::archiveFields(Data& data, Field& field) const
{
    sharedArchiveFields(data, field, false);
    field.pairs(data.resourcesKeys, data.resourcesValues, m_resources);
}

TaskArchiveData MileStone::archiveData() const
{
    TaskArchiveData data;
    ArchiveFill fill;
    archiveFields(data, fill);
    data.endDate = m_startDate;
    return data;
}

// The comparer gathers the outcome in `same.same` over all the calls. Fields a milestone has no
// value for are held against a default record, so a stored duration or list of children counts as
// a difference.
template <typename Same>
bool MileStone::storesWith(const TaskArchiveData& stored, Same& same) const
{
    archiveFields(stored, same);
    // A milestone's archive object keeps no end, length or work.
    static const TaskArchiveData none;
    same(stored.endDate, none.endDate);
    same(stored.duration, none.duration);
    same(stored.effort, none.effort);
    same(stored.effortDone, none.effortDone);
    same(stored.isEndDateConstant, none.isEndDateConstant);
    same(stored.childrens, none.childrens);
    same(stored.collapsedInUI, none.collapsedInUI);
    same(stored.collapsedInUIND, none.collapsedInUIND);
    return same.same;
}

bool MileStone::storesAs(const TaskArchiveData& stored) const
{
    ArchiveSame same;
    return storesWith(stored, same);
}

bool MileStone::storesAsApartFromNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& numbers) const
{
    ArchiveSameTakingNumbers same(stored, numbers);
    return storesWith(stored, same);
}

std::unique_ptr<MileStone> MileStone::initFromMileStone(const MileStone& source, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->takeOverSharedForDuplicate(source);
    milestone->m_outlineLevel = source.m_outlineLevel;
    // Each resource first at its default amount, then at the source's.
    for (const auto& [id, amount] : source.m_resources) {
        // Both calls are needed, since setAssigment changes only an assignment that exists. A
        // person added at 100 whose source amount is 50 goes to 100 and then to 50. A resource the
        // target project does not know is passed over by both. The milestone's id must be final by
        // now, because addResourceWithID hands it to the resource.
        milestone->addResourceWithID(id);
        milestone->setAssigment(amount, id);
    }
    // With no assignments, or with materials only, the loop never names an effort line; without
    // this call it would stay "None".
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
    // A task running from day 10 to day 14 becomes a milestone on day 10 in a forward schedule and
    // on day 14 in a backward one.
    m_startDate = projectDirection() == Direction::Forward ? source.startDate() : source.endDate();
    // The date was written straight into the member, so the move has to be noted by hand, as
    // setStartDate does.
    noteDatesMoved();
    m_complited = source.complited();
    // The links and conflict records keep pointing at the same id.
    m_relations = source.relations();
    setConflictes(source.conflictes());
    m_taskCost = source.taskCost();
}

std::unique_ptr<MileStone> MileStone::initFromTask(Task& source, ProjectDocument* document)
{
    auto milestone = std::unique_ptr<MileStone>(new MileStone(document));
    milestone->takeOverReplaced(source);
    milestone->m_resources = source.assignments();
    milestone->refreshLineID();
    // Uses the plain sum, not recalculateResourcesCost, so nothing is announced and no parent
    // recounts while the replacement is still being built. It needs the assignments taken over
    // above.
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

void MileStone::killSelf()
{
    Project* owner = project();
    if (!owner)
        return;
    Project::ChangeScope scope(owner);
    untieFromModel(*owner, conflictes());
    // The ids are copied first because removeResourceWithIDKillTask erases from m_resources, which
    // would break a loop running over that map.
    std::vector<qint64> assigned;
    for (const auto& [id, amount] : m_resources)
        assigned.push_back(id);
    for (qint64 id : assigned)
        removeResourceWithIDKillTask(id);
    // Last: the project's store owns this object and lets it go here.
    if (owner->taskFromIDInt(m_uniqueID) == this)
        owner->removeTask(m_uniqueID);
}

// Takes the milestone out of its group's list but leaves m_father as it is; setNewFather has to
// follow to overwrite it.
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
    // An id that names no group, or a missing project, puts the milestone at the top level as -1.
    // The id is stored before addChild, so the group takes in a child that already points to it.
    auto* parent = (owner && id >= 0) ? asGroup(owner->taskFromIDInt(id)) : nullptr;
    if (!parent)
        id = -1;
    willChangeValueForKey(ObservedKeys::father);
    m_father = id;
    didChangeValueForKey(ObservedKeys::father);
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
    // Kept here because setNewFather overwrites m_father, and the old group's cost is counted
    // again at the end.
    const qint64 oldFather = m_father;
    removeOldFather();
    setNewFather(id);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The `true` posted here is followed by a `false` below; a return added between the two would
    // leave out the second post.
    center.post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
    if (FatherProtocol* parent = fatherObject(); parent && owner && m_startDate) {
        // Only a date outside the parent is moved. Forward, a milestone on day 5 under a parent
        // starting on day 8 is sent to 8, while one on day 10 stays. Backward, day 12 under a
        // parent ending on day 9 is sent to 9.
        if (owner->direction() == Direction::Forward) {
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
        // Moving from group 4 to the top level gives the ids -1 and 4, and only 4 recounts.
        if (auto* group = (owner && groupID >= 0) ? asGroup(owner->taskFromIDInt(groupID)) : nullptr)
            group->recalculateResourcesCost();
    }
}

void MileStone::fixedTaskType(quint64 value)
{
    recordUndo();
    willChangeValueForKey(ObservedKeys::fixedTaskType);
    m_fixedTaskType = value;
    didChangeValueForKey(ObservedKeys::fixedTaskType);
}

QVariant MileStone::valueForKey(const QString& key) const
{
    // A milestone ends where it starts.
    if (key == ObservedKeys::endDate)
        return TaskProtocolMTG::valueForKey(ObservedKeys::startDate);
    // Answered here so that readers by key get the same zeros as from duration() and effort().
    if (key == ObservedKeys::duration || key == ObservedKeys::effort)
        return 0.0;
    if (key == ObservedKeys::resourcesValue || key == ObservedKeys::resourcesName)
        return false;
    return TaskProtocolMTG::valueForKey(key);
}
