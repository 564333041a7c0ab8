#pragma once

#include "TaskArchiveData.h"
#include "TaskProtocolMTG.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CVTimeLines;
class FatherProtocol;
class Group;
class Project;
class ProjectSettings;
class Task;

// A milestone: one point in time (its start is its end), with no duration
// and no effort. It keeps within its parent's and its links' bounds, passes
// its changes on along its links, and can carry assignments: they choose its
// working time and cost per use but put no work on anyone. Its edits record
// undo and announce every change.
class MileStone : public TaskProtocolMTG {
public:
    static constexpr double MaxTaskCost = 999999999.99;
    static constexpr double MaxMaterialUnits = 999999999.0;

    // --- Coming into being.
    // A blank milestone: id and row -1, in no store.
    static std::unique_ptr<MileStone> initWithDocument(ProjectDocument* document);
    // A new milestone for the outline; `father` only chooses its date, the
    // caller files it under its parent.
    static std::unique_ptr<MileStone> initWithDefaultsAndTitle(const QString& title, qint64 andPosition,
                                                               qint64 father, ProjectDocument* document);
    static std::unique_ptr<MileStone> initWithFactoryObject(const TaskArchiveData& factory, ProjectDocument* document);
    // A duplicate under a new id, with the same assignments but no links,
    // conflicts or parent.
    static std::unique_ptr<MileStone> initFromMileStone(const MileStone& source, ProjectDocument* document);
    // The milestone that replaces a task or an empty group under its id,
    // taking over its links.
    static std::unique_ptr<MileStone> initFromTask(Task& source, ProjectDocument* document);
    static std::unique_ptr<MileStone> initFromGroup(Group& source, ProjectDocument* document);
    // Nothing for a milestone (nothing to change), a group with children
    // (it keeps its kind) or an unknown kind.
    static std::unique_ptr<MileStone> toMileStoneFrom(TaskProtocolMTG* item, ProjectDocument* document);
    std::unique_ptr<MileStone> copy() const;
    // The stored values, as an archive keeps them.
    TaskArchiveData archiveData() const override;
    bool storesAs(const TaskArchiveData& stored) const override;
    bool storesAsApartFromNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& numbers) const override;
    ~MileStone() override;

    // --- Plain accessors beside the shared ones: they store and announce nothing.
    using TaskProtocolMTG::father;
    using TaskProtocolMTG::fixedTaskType;
    using TaskProtocolMTG::startDate;
    using TaskProtocolMTG::title;
    // Never set: their announcements tell views that the assignments changed.
    bool resourcesValue() const { return false; }
    bool resourcesName() const { return false; }

    // A milestone ends where it starts; it has no duration and no effort.
    std::optional<double> endDate() const override { return m_startDate; }
    // Stores the date without bounds, announcements or re-dating.
    void setStartDate(std::optional<double> date)
    {
        m_startDate = date;
        noteDatesMoved();
    }
    double duration() const override { return 0.0; }
    double effort() const override { return 0.0; }
    void duration(double) {}
    void effort(double) {}
    double durationFromDate(double, bool) override { return 0.0; }
    float complited() const override { return m_complited; }
    void setComplited(float value) { m_complited = value; }
    double taskCost() const override { return m_taskCost; }
    double totalCost() const override { return m_taskCost + m_resourcesCost; }

    std::map<qint64, double> resources() const override { return m_resources; }
    std::map<qint64, double>& assignments() { return m_resources; }
    const std::map<qint64, double>& assignments() const { return m_resources; }
    std::optional<double> assignmentAmount(qint64 resourceID) const override
    {
        const auto found = m_resources.find(resourceID);
        return found == m_resources.end() ? std::nullopt : std::optional<double>(found->second);
    }
    const std::vector<qint64>& orderResources() const { return m_orderResources; }
    void setOrderResources(const std::vector<qint64>& value) { m_orderResources = value; }
    std::optional<QString> effortLineID() const override { return m_effortLineID; }
    // The name as held, without a copy (see Task::heldEffortLineID).
    const QString& heldEffortLineID() const { return m_effortLineID; }
    void setEffortLineID(const QString& key) { m_effortLineID = key; }

    // --- Deletion, parent and ancestors.
    void killSelf() override;
    // The group stored under the id, or the project.
    void father(qint64 id) override;
    void removeOldFather();
    void setNewFather(qint64 id);

    // --- Date and scheduling. The edits of the date leave undo to their callers.
    void startDate(double date);
    void endDate(double date);
    void setStartDateForDirectionForward(double date);
    void setStartDateForDirectionBackward(double date);
    // Forward: the earliest date the parent and the predecessors allow;
    // backward: the latest the parent and the successors allow.
    std::optional<double> minStartDate() override;
    // A milestone's end is its start: the same bound.
    std::optional<double> maxEndDate() override { return minStartDate(); }
    std::vector<double> recomendedStartDates();
    std::vector<double> recomendedStartDatesForDirectionForward();
    std::vector<double> recomendedStartDatesForDirectionBackward();
    bool canEnumerateStartDate() const;
    std::optional<double> enumerateStartDate() override;
    std::optional<double> defaultStartDate(qint64 father);
    void addRelationWithID(qint64 linkID);
    void removeRelationWithID(qint64 linkID) { m_relations.erase(linkID); }
    bool hasToMeRelations() const;
    // Shift the date by signed working seconds; start and end are one date.
    void endDateFromDifference(double seconds);
    void startDateFromDifference(double seconds) { endDateFromDifference(seconds); }

    // --- Assignments and resource cost.
    void addResourceWithID(qint64 resourceID);
    void removeResourceWithID(qint64 resourceID) override;
    void setAssignmentAmount(qint64 resourceID, double amount) override;
    void refreshAssignmentLine(qint64 resourceID) override { lineForNewStaff(resourceID); }
    // Drops an assignment while the milestone is being deleted.
    void removeResourceWithIDKillTask(qint64 resourceID);
    void setAssigment(double amount, qint64 forResourceID);
    void addAssigment(double step, qint64 forResource);
    void minusAssigment(double step, qint64 forResource);
    double checkUnitForValidateRange(double amount, qint64 resourceID) const;
    bool isReasonableToChangeAssigmentForRasource(qint64 resourceID, double toAssign) const;
    void sortedResources();
    void refreshLineID();
    void refreshResources() override;
    double recalculateResourcesCost() override;
    double assigmentCostForResource(qint64 resourceID) const;
    // A milestone puts no work on anyone.
    double assigmentEffortForResource(qint64) override { return 0.0; }
    float sumAssigmentsUnits() const;
    QString infoStringForResource(qint64 resourceID) const;
    QString infoStringForStaffResource(qint64 resourceID) const;
    QString infoStringForMaterialResource(qint64 resourceID) const;
    QString assigmentStringValueForResourceID(qint64 resourceID) const;

    // --- Critical path and links walks.
    // The seconds of both dates do not count as slack.
    void refreshStartDateTimeReserve() override;
    void refreshFinishDateTimeReserve() override;
    // Critical with no slack at all (a task allows a few seconds).
    bool isCriticalPath() const override
    {
        return startDateTimeReserve() && *startDateTimeReserve() <= 0;
    }
    bool checkCycle(QSet<QString>& visited, qint64 startTaskID) override;
    // The items reachable forward (or backward) along the links the
    // project's passes cached.
    std::vector<TaskProtocolMTG*> allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks);
    std::vector<TaskProtocolMTG*> allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks);

    // --- Cost, completion, colours, title, type and texts.
    void taskCost(double amount);
    void addTaskCost(double step);
    void minusTaskCost(double step);
    void complited(float percent);
    void addCompletion(qint64 step);
    void minusCompletion(qint64 step);
    std::optional<Color> color() const override;
    std::optional<Color> borderColor() const override;
    std::optional<Color> compliteColor() const override;
    void color(const Color& value);
    void borderColor(const Color& value);
    void compliteColor(const Color& value);
    void title(const QString& title) override;
    void fixedTaskType(quint64 value);
    void fixedTaskTypeFromNSNumber(qint64 value) { fixedTaskType(static_cast<quint64>(value)); }
    void formWBSStringFromString(const QString& string, quint64 andIndex) override;
    QString complitedStringValue() const;
    QString taskCostStringValue() const;
    QString totalTaskCostStringValue() const;
    QString durationStringValue() const;
    QString effortStringValue() const;
    QString status() const;

    QVariant valueForKey(const QString& key) const override;

private:
    // The kind's stored values, to fill a record or compare one.
    template <typename Data, typename Field>
    void archiveFields(Data& data, Field& field) const;
    // The comparison of storesAs, with its way of comparing.
    template <typename Same>
    bool storesWith(const TaskArchiveData& stored, Same& same) const;
    explicit MileStone(ProjectDocument* document);

    // Stores a new date, announced; false when it is the stored one.
    bool storeStart(std::optional<double> date);
    // After a stored date change: links, resources, then the parent.
    void passOnDateChange(bool newPass);
    // The date placed again on the working time of a changed effort line.
    void replaceDateOnLine();
    std::optional<double> placedDate(double date, bool add, bool searchStartDate, bool validIsStartDate) const;
    void lineForNewStaff(qint64 resourceID);
    void lineAfterStaffRemoval();
    double sumOfResourcesCosts() const;
    void requestParentReload();
    // What the milestone takes over from the task or group it replaces: the
    // shared part, the date of the schedule's direction, the completion,
    // the fixed cost, the links and the conflict records.
    void takeOverReplaced(const TaskProtocolMTG& source);

    std::map<qint64, double> m_resources;
    QString m_effortLineID = QStringLiteral("None");
};

inline MileStone* TaskProtocolMTG::asMileStone()
{
    if (!isMileStone())
        return nullptr;
    Q_ASSERT(dynamic_cast<MileStone*>(this));
    return static_cast<MileStone*>(this);
}

inline const MileStone* TaskProtocolMTG::asMileStone() const
{
    if (!isMileStone())
        return nullptr;
    Q_ASSERT(dynamic_cast<const MileStone*>(this));
    return static_cast<const MileStone*>(this);
}
