#pragma once

#include "Color.h"
#include "Direction.h"
#include "IDSet.h"
#include "OptionalSlots.h"
#include "SafeObservable.h"
#include "TaskArchiveData.h"
#include "WorkTimeItem.h"

#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CVTimeLines;
class FatherProtocol;
class Group;
class MileStone;
class Project;
class Relation;
class ProjectDocument;
class ProjectSettings;
class Materials;
class Staff;
class Task;

// What every schedule item offers, whatever its kind (milestone, task or
// group): identity, place in the outline, dates, links, re-dating and
// announcements of its fields by key.
// The kind of a schedule item; the numbers are the stored `type` of an item.
enum class TaskType { MileStone = 1, Task = 2, Group = 3 };

class TaskProtocolMTG : public WorkTimeItem, public SafeObservable {
public:
    // The kind a stored `type` names; nothing for an unknown number.
    static std::optional<TaskType> kindFromStored(int type);
    static int storedKind(TaskType kind) { return static_cast<int>(kind); }

    // The item of the stored kind (1 milestone, 2 task, 3 group) rebuilt
    // from its stored values; nothing for another kind.
    static std::unique_ptr<TaskProtocolMTG> deserializedAnyTask(const TaskArchiveData& factory,
                                                                ProjectDocument* document);
    virtual TaskArchiveData archiveData() const = 0;
    // Whether `stored` is the record the item's archive object keeps (the
    // values of `archiveData`, less the keys the kind does not store), told
    // without making a record.
    virtual bool storesAs(const TaskArchiveData& stored) const = 0;
    // Whether the item stores as `stored` in all but the numbers of
    // TaskArchiveNumbers, which it puts in `numbers` as its record would
    // hold them; those of `stored` are not read.
    virtual bool storesAsApartFromNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& numbers) const = 0;

    TaskType kind() const { return m_kind; }
    bool isGroup() const { return m_kind == TaskType::Group; }
    bool isTask() const { return m_kind == TaskType::Task; }
    bool isMileStone() const { return m_kind == TaskType::MileStone; }
    // The item as its kind, null when it is of another kind (defined beside
    // each kind). The static forms also take a null item, as lookups by id
    // hand them.
    Group* asGroup();
    const Group* asGroup() const;
    Task* asTask();
    const Task* asTask() const;
    MileStone* asMileStone();
    const MileStone* asMileStone() const;
    static Group* asGroup(TaskProtocolMTG* item) { return item ? item->asGroup() : nullptr; }
    static const Group* asGroup(const TaskProtocolMTG* item) { return item ? item->asGroup() : nullptr; }
    static Task* asTask(TaskProtocolMTG* item) { return item ? item->asTask() : nullptr; }
    static const Task* asTask(const TaskProtocolMTG* item) { return item ? item->asTask() : nullptr; }
    static MileStone* asMileStone(TaskProtocolMTG* item) { return item ? item->asMileStone() : nullptr; }
    static const MileStone* asMileStone(const TaskProtocolMTG* item) { return item ? item->asMileStone() : nullptr; }

    // --- What every kind stores: plain accessors, they store and announce
    // nothing.
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }
    qint64 uniqueID() const override { return m_uniqueID; }
    void setUniqueID(qint64 id) { m_uniqueID = id; }
    qint64 curentPosition() const { return m_curentPosition; }
    void setCurentPosition(qint64 position) { m_curentPosition = position; }
    qint64 father() const { return m_father; }
    void setFather(qint64 id) { m_father = id; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& notes() const { return rarely().notes; }
    void setNotes(const QString& notes)
    {
        if (m_rarely || !notes.isEmpty())
            rarelyForWrite().notes = notes;
    }
    const QString& WBSString() const { return m_WBSString; }
    qint64 outlineLevel() const { return m_outlineLevel; }
    void setOutlineLevel(qint64 value) { m_outlineLevel = value; }
    qint64 priority() const { return m_priority; }
    void setPriority(qint64 value) { m_priority = value; }
    bool isStartDateConstant() const { return m_isStartDateConstant; }
    void setIsStartDateConstant(bool value) { m_isStartDateConstant = value; }
    Direction direction() const { return m_direction; }
    void setDirection(Direction value) { m_direction = value; }
    quint64 fixedTaskType() const { return m_fixedTaskType; }
    qint64 constraintType() const { return rarely().constraintType; }
    void setConstraintType(qint64 value)
    {
        if (m_rarely || value != 0)
            rarelyForWrite().constraintType = value;
    }
    std::optional<double> constraintDate() const { return rarely().constraintDate; }
    void setConstraintDate(std::optional<double> value)
    {
        if (m_rarely || value)
            rarelyForWrite().constraintDate = value;
    }
    double resourcesCost() const { return m_resourcesCost; }
    // Ids of the conflict records about the item.
    std::vector<qint64>& conflictes() { return rarelyForWrite().conflictes; }
    const std::vector<qint64>& conflictes() const { return rarely().conflictes; }
    void setConflictes(const std::vector<qint64>& value)
    {
        if (m_rarely || !value.empty())
            rarelyForWrite().conflictes = value;
    }
    // Ids of the links that start or end at the item.
    IDSet& relations() { return m_relations; }
    const IDSet& relations() const { return m_relations; }
    void setRelations(const IDSet& value) { m_relations = value; }
    // Ids of links that exist only while a loop test runs.
    IDSet& checkLoopRelations() { return rarelyForWrite().checkLoopRelations; }
    const IDSet& checkLoopRelations() const { return rarely().checkLoopRelations; }
    void setCheckLoopRelations(const IDSet& value)
    {
        if (m_rarely || !value.empty())
            rarelyForWrite().checkLoopRelations = value;
    }

    // Edits, as the user makes them: the title, and the parent group (-1
    // for the top level) under that group's rules.
    virtual void title(const QString& title) = 0;
    virtual void father(qint64 id) = 0;
    virtual void formWBSStringFromString(const QString& string, quint64 andIndex) = 0;

    virtual std::optional<double> startDate() const { return m_startDate; }
    virtual std::optional<double> endDate() const = 0;
    virtual double duration() const = 0;
    // The duration the item would have when placed at the date.
    virtual double durationFromDate(double date, bool likeFromStart) = 0;
    virtual double effort() const = 0;
    virtual float complited() const = 0;

    // The values of the keys every kind answers alike; each kind answers its
    // own keys and leaves the rest to this.
    QVariant valueForKey(const QString& key) const override;
    // Tells the item's observers that a derived value changed (a resource's
    // name, say).
    void announceChangeOfKey(const QString& key)
    {
        willChangeValueForKey(key);
        didChangeValueForKey(key);
    }
    // Puts a link id into `relations`, announced as a change of "relations".
    void addRelationAnnounced(qint64 linkID);
    // Takes a link id out of `relations`, announced as a change of "relations".
    void removeRelationAnnounced(qint64 linkID);

    // Re-dates the item from its parent and links; answers its start.
    virtual std::optional<double> enumerateStartDate() = 0;
    virtual std::optional<double> minStartDate() = 0;
    virtual std::optional<double> maxEndDate() = 0;
    // Passes a change on along the item's links: true opens a new pass.
    virtual void refreshRelations(bool newPass);
    // Re-checks the links of the schedule's direction: those leaving the item
    // when scheduling forward, those arriving when scheduling backward.
    virtual void refreshRelationsForDirection();
    void refreshRelationsForDirectionForward();
    void refreshRelationsForDirectionBackward();
    // True when a path of links from the item leads to `startTaskID`.
    virtual bool checkCycle(QSet<QString>& visited, qint64 startTaskID) = 0;

    virtual double taskCost() const = 0;
    // The item's own cost and its resources' cost (a group's includes its
    // children's).
    virtual double totalCost() const = 0;
    // Re-registers the item with its resources and recomputes what they give it.
    virtual void refreshResources() = 0;
    virtual double recalculateResourcesCost() = 0;
    virtual void removeResourceWithID(qint64 resourceID) = 0;
    // Stores the amount of the resource's assignment as it is (a resource
    // changing kind); groups, whose assignments follow their children,
    // ignore it.
    virtual void setAssignmentAmount(qint64 resourceID, double amount) = 0;
    // Renews the item's working-time line after the resource changed kind.
    virtual void refreshAssignmentLine(qint64 resourceID) = 0;
    // The amount assigned of one resource, if any.
    virtual std::optional<double> assignmentAmount(qint64 resourceID) const
    {
        const std::map<qint64, double> assigned = resources();
        const auto found = assigned.find(resourceID);
        return found == assigned.end() ? std::nullopt : std::optional<double>(found->second);
    }
    // The work the item puts on one person, in seconds.
    virtual double assigmentEffortForResource(qint64 resourceID) = 0;

    virtual std::optional<Color> color() const = 0;
    virtual std::optional<Color> borderColor() const = 0;
    virtual std::optional<Color> compliteColor() const = 0;

    // Unties the item from the model: links, conflicts, parent, assignments.
    virtual void killSelf() = 0;

    // The item's neighbours, reached through its document; null while the
    // item belongs to no document.
    Project* project() const;
    // After a write of the start or end: the plan's first start and last
    // end look at the item again.
    void noteDatesMoved() const;
    // Every write of an item's people and materials goes through these two,
    // so that the groups above name their working-time line anew.
    void putAssignment(std::map<qint64, double>& assignments, qint64 resourceID, double amount) const;
    void eraseAssignment(std::map<qint64, double>& assignments, qint64 resourceID) const;
    ProjectSettings* projectSettings() const;
    // The plan's person or material with the id, or nothing (no plan, no
    // such resource, or one of the other kind).
    Staff* personWithID(qint64 id) const;
    Materials* materialWithID(qint64 id) const;
    // The group with the id, else the project itself.
    FatherProtocol* fatherObject(qint64 id) const;
    FatherProtocol* fatherObject() const { return fatherObject(father()); }
    // The ancestor groups from the parent upwards; a broken outline that
    // loops ends the walk.
    std::vector<qint64> lavelSortedFathers(std::vector<qint64> collected = {}) const;
    std::vector<Group*> fathersObjects() const;
    // `collected` with the ancestors' ids added.
    std::set<qint64> fathers(std::set<qint64> collected = {}) const;

    // The links into and out of the item as their users last cached them
    // (link ids), for the walks over reachable items.
    std::vector<qint64>& bufferToMeRelation() { return m_bufferToMeRelation; }
    std::vector<qint64>& bufferFormMeRelation() { return m_bufferFormMeRelation; }

    // --- Critical path. In the schedule's direction the item's own dates
    // are its early dates (forward) or its late dates (backward); the passes
    // store the other two.
    std::optional<double> earlyStartDate() const;
    std::optional<double> earlyFinishDate() const;
    std::optional<double> lateStartDate() const;
    std::optional<double> lateFinishDate() const;
    void setEarlyStartDate(std::optional<double> value) { m_passDates.set(EarlyStart, value); }
    void setEarlyFinishDate(std::optional<double> value) { m_passDates.set(EarlyFinish, value); }
    void setLateStartDate(std::optional<double> value) { m_passDates.set(LateStart, value); }
    void setLateFinishDate(std::optional<double> value) { m_passDates.set(LateFinish, value); }
    // The stored fields, whatever the direction.
    std::optional<double> storedEarlyStartDate() const { return m_passDates.get(EarlyStart); }
    std::optional<double> storedEarlyFinishDate() const { return m_passDates.get(EarlyFinish); }
    std::optional<double> storedLateStartDate() const { return m_passDates.get(LateStart); }
    std::optional<double> storedLateFinishDate() const { return m_passDates.get(LateFinish); }
    // The stored late start without an optional (see OptionalSlots::read).
    bool readStoredLateStartDate(double& value) const { return m_passDates.read(LateStart, value); }
    // Working seconds from the early to the late start (finish), negative
    // when the late one comes first; none while a date is missing.
    std::optional<qint64> startDateTimeReserve() const { return m_reserves.get(StartReserve); }
    void setStartDateTimeReserve(std::optional<qint64> value) { m_reserves.set(StartReserve, value); }
    std::optional<qint64> finishDateTimeReserve() const { return m_reserves.get(FinishReserve); }
    void setFinishDateTimeReserve(std::optional<qint64> value) { m_reserves.set(FinishReserve, value); }
    virtual void refreshStartDateTimeReserve();
    virtual void refreshFinishDateTimeReserve();
    // Critical while the start reserve is under 3 working seconds; an item
    // whose reserve is not known is not critical.
    virtual bool isCriticalPath() const
    {
        const std::optional<qint64> reserve = startDateTimeReserve();
        return reserve && *reserve < 3;
    }

    // Working fields of the critical-path passes through groups.
    std::optional<double> branchStartDate() const { return m_passDates.get(BranchStart); }
    void setBranchStartDate(std::optional<double> value) { m_passDates.set(BranchStart, value); }
    std::optional<double> branchFinishDate() const { return m_passDates.get(BranchFinish); }
    void setBranchFinishDate(std::optional<double> value) { m_passDates.set(BranchFinish, value); }
    qint64 branchStartUniqueID() const { return m_branchStartUniqueID; }
    void setBranchStartUniqueID(qint64 value) { m_branchStartUniqueID = value; }
    qint64 branchFinishUniqueID() const { return m_branchFinishUniqueID; }
    void setBranchFinishUniqueID(qint64 value) { m_branchFinishUniqueID = value; }

    // Everything a pass leaves on the item, to be carried to a copy of the
    // same plan instead of worked out there again (the link buffers are not:
    // every pass reads them anew before it relies on them).
    struct PassResults {
        OptionalSlots<double, 6> dates;
        OptionalSlots<qint64, 2> reserves;
        qint64 branchStartUniqueID = 0;
        qint64 branchFinishUniqueID = 0;
        friend bool operator==(const PassResults&, const PassResults&) = default;
    };
    PassResults passResults() const
    {
        return {m_passDates, m_reserves, m_branchStartUniqueID, m_branchFinishUniqueID};
    }
    void setPassResults(const PassResults& results)
    {
        m_passDates = results.dates;
        m_reserves = results.reserves;
        m_branchStartUniqueID = results.branchStartUniqueID;
        m_branchFinishUniqueID = results.branchFinishUniqueID;
    }

protected:
    TaskProtocolMTG(TaskType kind, ProjectDocument* document)
        : m_document(document)
        , m_kind(kind)
    {
    }

    // The shared part of the stored values, read by each kind's rebuilding
    // from an archive before its own fields.
    void readSharedArchiveData(const TaskArchiveData& factory);
    // The shared stored values, the kind's stored number included, handed to `field(stored, live)` one by one,
    // for filling a record or comparing one (ArchiveFields.h). With
    // `shownCostAndColours` the cost and colours are the ones the kind
    // shows (a group's come from its children) rather than those it keeps.
    template <typename Data, typename Field>
    void sharedArchiveFields(Data& data, Field& field, bool shownCostAndColours) const
    {
        field(data.type, storedKind(m_kind));
        field(data.startDate, m_startDate);
        field(data.constraintDate, constraintDate());
        field(data.title, m_title);
        field(data.notes, notes());
        // Stored even when empty, by every kind alike.
        field(data.WBSString, m_WBSString);
        field(data.conflictes, conflictes());
        field(data.relations, m_relations);
        field(data.uniqueID, m_uniqueID);
        field(data.curentPosition, m_curentPosition);
        field(data.father, m_father);
        field(data.priority, m_priority);
        field(data.fixedTaskType, m_fixedTaskType);
        field(data.constraintType, constraintType());
        field(data.direction, storedDirection(m_direction));
        field(data.comlited, static_cast<double>(m_complited));
        field(data.resourcesCost, m_resourcesCost);
        field(data.isStartDateConstant, m_isStartDateConstant);
        if (shownCostAndColours) {
            field(data.taskCost, taskCost());
            field(data.color, color());
            field(data.borderColor, borderColor());
            field(data.compliteColor, compliteColor());
        } else {
            field(data.taskCost, m_taskCost);
            field(data.color, m_color);
            field(data.borderColor, m_borderColor);
            field(data.compliteColor, m_compliteColor);
        }
    }
    // What every duplicate takes over from its source, with a new id from
    // the plan's counter on the last row and no parent; no links, conflict
    // records or outline number. The outline level and the assignments are
    // the kind's to take or not.
    void takeOverSharedForDuplicate(const TaskProtocolMTG& source);
    // What every item that replaces another of a different kind takes over:
    // its id, row, parent, outline number and level, title, notes, start
    // pin, fixed type, constraint, direction and the colours it shows. Dates,
    // links, conflict records, costs and assignments are the kind's to take
    // or not.
    void takeOverSharedForReplacement(const TaskProtocolMTG& source);

    CVTimeLines* timeLines() const;
    // The project's scheduling direction; forward without a project.
    Direction projectDirection() const;
    // Announcements about the item, sent with its document.
    void post(const QString& name) const;
    void postChangeTask(int reloadConnection = 1) const;
    void postThreeReloads() const;
    // The default fill, border and progress colours of a new item.
    static void giveDefaultColours(std::optional<Color>& fill, std::optional<Color>& border,
                                   std::optional<Color>& complite);
    // Marks the item as the last edited one and asks for an undo step.
    void recordUndo();
    // The dates the item's links demand of it, appended to `dates`: forward
    // the links arriving at it (later than `bound` count), backward those
    // leaving it (earlier than `bound` count); `demand` is the link's rule.
    void appendLinkDates(std::vector<double>& dates, bool forward,
                         std::optional<double> (Relation::*demand)(), std::optional<double> bound) const;
    // Tells the plan that holds the item that its title changed.
    void titleChangedFrom(const QString& old) const;
    // A border or progress colour edit: the item becomes the last edited one
    // and the change is announced under `key`; the same colour changes
    // nothing.
    void storeColourEdit(std::optional<Color>& field, const Color& value, const QString& key);
    // A title edit, announced; the plan's title numbers follow.
    void storeTitleEdit(QString& field, const QString& title);
    // Renews the time lines after a person joined the item: the item's own
    // line when the engine already knows its set of people, else every line
    // with the newcomer's calendar.
    void renewLinesForNewStaff(const std::vector<qint64>& orderedResources, const QString& lineKey,
                               qint64 resourceID);
    // The first steps of a deletion: kills the item's links, tells its
    // conflict records and leaves the parent group.
    void untieFromModel(Project& owner, const std::vector<qint64>& conflicts);
    // Stores the outline number made from the parent's number and the index;
    // true when it changed (announced, side views asked to refresh).
    bool storeWBSString(QString& field, const QString& parentNumber, quint64 index);

    // What a re-date reads of every item it passes comes first, close
    // together: a plan's items are many, and each is read a few times.
    ProjectDocument* m_document = nullptr;
    bool m_isStartDateConstant = false;
    // A task's is recomputed from its efforts when read.
    mutable float m_complited = 0.0f;
    std::optional<double> m_startDate;
    qint64 m_uniqueID = -1;

private:
    TaskType m_kind;

protected:
    Direction m_direction = Direction::Forward;
    qint64 m_father = -1;
    quint64 m_fixedTaskType = 0;
    IDSet m_relations;
    qint64 m_curentPosition = -1;
    // A group's is its children's sum, refreshed when read.
    mutable double m_taskCost = 0.0;
    qint64 m_priority = 500;
    QString m_title;
    std::optional<Color> m_color;
    double m_resourcesCost = 0.0;
    QString m_WBSString;
    qint64 m_outlineLevel = 0;
    std::optional<Color> m_compliteColor;
    std::optional<Color> m_borderColor;
    std::vector<qint64> m_orderResources;

private:
    void refreshLinksWhere(bool leaving);

    // What few items carry: notes, conflict records, the links of a loop
    // test and a date constraint. Held apart and made at the first write of
    // a value other than the empty one, so an item without any of them pays
    // for one pointer; reads of an item without them see the empty values.
    struct Rarely {
        QString notes;
        std::vector<qint64> conflictes;
        IDSet checkLoopRelations;
        qint64 constraintType = 0;
        std::optional<double> constraintDate;
    };
    const Rarely& rarely() const;
    Rarely& rarelyForWrite();
    std::unique_ptr<Rarely> m_rarely;

    // The critical path's dates and reserves, each present or not.
    enum PassDate { EarlyStart, EarlyFinish, LateStart, LateFinish, BranchStart, BranchFinish, PassDateCount };
    enum Reserve { StartReserve, FinishReserve, ReserveCount };
    static_assert(PassDateCount == 6 && ReserveCount == 2, "PassResults holds every slot");
    OptionalSlots<double, PassDateCount> m_passDates;
    OptionalSlots<qint64, ReserveCount> m_reserves;
    std::vector<qint64> m_bufferToMeRelation;
    std::vector<qint64> m_bufferFormMeRelation;
    qint64 m_branchStartUniqueID = 0;
    qint64 m_branchFinishUniqueID = 0;
};
