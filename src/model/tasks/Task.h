#pragma once

#include "ObservedKeys.h"
#include "TaskArchiveData.h"
#include "TaskProtocolMTG.h"

#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CVTimeLines;
class FatherProtocol;
class Group;
class LineMoves;
class MileStone;
class Project;
class ProjectSettings;
class Relation;
struct LineResult;

// The plain (leaf) schedule item. Its dates follow from a start or end and
// a duration or effort over its people's working time, by the project's
// direction and the task's type (0 fixed effort: the effort stays and the
// duration follows; 1 fixed duration: the duration stays and the effort
// follows). It keeps within its parent's and links' bounds, passes its
// changes on along its links, records undo and announces every change.
class Task : public TaskProtocolMTG {
public:
    static constexpr double MinDuration = 60.0;
    static constexpr double MaxDuration = 72000000.0;
    static constexpr double MaxTaskCost = 999999999.99;

    // --- Coming into being.
    static std::unique_ptr<Task> initWithDefaultsAndTitle(const QString& title, qint64 andPosition, qint64 father,
                                                          ProjectDocument* document);
    // A blank task: id -1, in no store.
    static std::unique_ptr<Task> initWithDocument(ProjectDocument* document);
    static std::unique_ptr<Task> initWithFactoryObject(const TaskArchiveData& factory, ProjectDocument* document);
    TaskArchiveData archiveData() const override;
    bool storesAs(const TaskArchiveData& stored) const override;
    bool storesAsApartFromNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& numbers) const override;
    // A duplicate with a new id, no links and no parent.
    static std::unique_ptr<Task> initFromTask(const Task& source, ProjectDocument* document);
    // A task in the place of a milestone or an empty group, with its id.
    static std::unique_ptr<Task> initFromMileStone(MileStone& source, ProjectDocument* document);
    static std::unique_ptr<Task> initFromGroup(Group& source, ProjectDocument* document);
    // Nothing for a task, a group with children or an unknown kind.
    static std::unique_ptr<Task> toTaskFrom(TaskProtocolMTG* item, ProjectDocument* document);
    std::unique_ptr<Task> copy() const;
    ~Task() override;

    // --- Plain accessors beside the shared ones.
    using TaskProtocolMTG::father;
    using TaskProtocolMTG::fixedTaskType;
    using TaskProtocolMTG::startDate;
    using TaskProtocolMTG::title;
    bool isEndDateConstant() const { return m_isEndDateConstant; }
    void setIsEndDateConstant(bool value) { m_isEndDateConstant = value; }
    std::map<qint64, double> resources() const override { return m_resources; }
    const std::map<qint64, double>& assignments() const { return m_resources; }
    std::optional<double> assignmentAmount(qint64 resourceID) const override
    {
        const auto found = m_resources.find(resourceID);
        return found == m_resources.end() ? std::nullopt : std::optional<double>(found->second);
    }
    const std::vector<qint64>& orderResources() const { return m_orderResources; }
    std::optional<QString> effortLineID() const override { return m_effortLineID; }
    // The name as held, without a copy: empty where effortLineID's caller
    // reads "None".
    const QString& heldEffortLineID() const { return m_effortLineID; }
    void setEffortLineID(const QString& key) { m_effortLineID = key; }

    std::optional<double> endDate() const override { return m_endDate; }
    double duration() const override { return m_duration; }
    double effort() const override { return m_effort; }
    double effortDone() const { return m_effortDone; }
    double taskCost() const override { return m_taskCost; }
    // Completion derived from the done effort (0 for an effort of 0).
    float complited() const override;

    // --- Deletion and neighbours.
    void killSelf() override;
    // The group stored under the id, or the project.
    bool hasToMeRelations() const;
    std::set<qint64> fromToStartRelations() const;
    std::set<qint64> fromToEndRelations() const;

    // --- Scheduling. The edit setters of dates leave undo to their callers.
    void startDate(double date);
    void endDate(double date);
    void setStartDateForDirectionForward(double date);
    void setStartDateForDirectionBackward(double date);
    void setEndDateForDirectionForward(double date);
    void setEndDateForDirectionBackward(double date);
    void duration(double seconds);
    void setDurationWhenNoStaffs(double seconds);
    void setDurationWhenAreStaffs(double seconds);
    void setDurationWithNumber(double seconds);
    void effort(double seconds);
    void setEffortWhenNoStaffs(double seconds);
    void setEffortWhenAreStaffs(double seconds);
    void setEffortWithNumber(double seconds);
    void complited(float percent);
    void addEffort(double seconds);
    void addDuration(double seconds);
    void minusEffort(double seconds);
    void minusDuration(double seconds);
    void addCompletion(qint64 percent);
    void minusCompletion(qint64 percent);
    void addTaskCost(double amount);
    void minusTaskCost(double amount);
    void addRelationWithID(qint64 linkID);
    void removeRelationWithID(qint64 linkID);

    // --- Assignments.
    void addResourceWithID(qint64 resourceID);
    void addMaterialResourceWithID(qint64 resourceID);
    void addStaffResourceWithID(qint64 resourceID);
    void addStaffResWithFxtEffort(qint64 resourceID);
    void addStaffResWithFxtDuration(qint64 resourceID);
    void removeResourceWithID(qint64 resourceID) override;
    void setAssignmentAmount(qint64 resourceID, double amount) override;
    void refreshAssignmentLine(qint64 resourceID) override { refreshLineForNewStaff(resourceID); }
    void removeMaterialResourceWithID(qint64 resourceID);
    void removeStaffResourceWithID(qint64 resourceID);
    void removeStaffResWithFxtEffort(qint64 resourceID);
    void removeStaffResWithFxtDuration(qint64 resourceID);
    void removeResourceWithIDKillTask(qint64 resourceID);
    void setAssigment(double amount, qint64 forResourceID);
    void setAssigmentWhenEffortFxdForStaffResourceID(double amount, qint64 resourceID);
    void setAssigmentWhenDurationFxdForStaffResourceID(double amount, qint64 resourceID);
    double checkUnitForValidateRange(double amount, qint64 resourceID) const;
    bool isReasonableToChangeAssigmentForRasource(qint64 resourceID, double toAssign) const;
    void addAssigment(double step, qint64 forResource);
    void minusAssigment(double step, qint64 forResource);
    void sortedResources();
    void refreshLineID();
    std::set<qint64> staffResources() const;
    std::set<qint64> materialResources() const;
    void refreshResources() override;
    double recalculateResourcesCost() override;
    double assigmentEffortForResource(qint64 resourceID) override;
    void checkEffortDone();
    std::optional<double> defaultStartDate(qint64 father);
    double durationFromDate(double date, bool likeFromStart) override;
    double newEffort();

    // --- Critical path.
    bool checkCycle(QSet<QString>& visited, qint64 startTaskID) override;
    // The items reachable forward (or backward) along the cached links.
    std::vector<TaskProtocolMTG*> allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks);
    std::vector<TaskProtocolMTG*> allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks);

    // --- Values for display, and the edits of cost, title, parent, type, colours.
    void taskCost(double amount);
    double totalCost() const override { return m_taskCost + m_resourcesCost; }
    void effortDone(double seconds);
    void effortRemaining(double seconds);
    double effortRemaining() const { return m_effort - m_effortDone; }
    void title(const QString& title) override;
    void father(qint64 id) override;
    void removeOldFather();
    void setNewFather(qint64 id);
    void fixedTaskType(quint64 value);
    void fixedTaskTypeFromNSNumber(qint64 value) { fixedTaskType(static_cast<quint64>(value)); }
    std::optional<Color> color() const override;
    std::optional<Color> borderColor() const override;
    std::optional<Color> compliteColor() const override;
    void color(const Color& value);
    void borderColor(const Color& value);
    void compliteColor(const Color& value);
    QString complitedStringValue() const;
    QString taskCostStringValue() const;
    QString totalTaskCostStringValue() const;
    QString durationStringValue() const;
    QString effortStringValue() const;
    QString status() const;
    std::optional<QString> infoStringForResource(qint64 resourceID) const;
    QString infoStringForStaffResource(qint64 resourceID) const;
    QString infoStringForMaterialResource(qint64 resourceID) const;
    std::optional<QString> assigmentStringValueForResourceID(qint64 resourceID) const;
    void formWBSStringFromString(const QString& string, quint64 andIndex) override;

    // --- Re-dating from parent and links.
    bool canEnumerateStartDate() const;
    bool areDatesChanged(std::optional<double> endDate, double newDuration, std::optional<double> newStartDate) const;
    std::optional<double> enumerateStartDate() override;
    std::vector<double> recomendedStartDatesForDirectionForward();
    std::vector<double> recomendedStartDatesForDirectionBackward();
    std::vector<double> recomendedStartDates();
    std::optional<double> minStartDate() override;
    std::vector<double> recomendedEndDatesForDirectionForward();
    std::vector<double> recomendedEndDatesForDirectionBackward();
    std::vector<double> recomendedEndDates();
    std::optional<double> maxEndDate() override;

    QVariant valueForKey(const QString& key) const override;

private:
    // The kind's stored values, to fill a record or compare one.
    template <typename Data, typename Field>
    void archiveFields(Data& data, Field& field) const;
    // The comparison of storesAs, with its way of comparing.
    template <typename Same>
    bool storesWith(const TaskArchiveData& stored, Same& same) const;
    explicit Task(ProjectDocument* document);

    // The parent's earliest allowed start placed on the task's line (the
    // parent's bound itself when it cannot be placed).
    std::optional<double> parentStartBound(Project& owner, FatherProtocol& parent);
    // minStartDate forward; `moves`, when given, the task's own line read
    // off (CalendarAnswers::plainMoves) while the time lines stay at
    // `movesAt`: the starts of links that count on that line alone are read
    // there, every other date is asked as minStartDate asks it.
    std::optional<double> minStartDateForward(Project& owner, LineMoves* moves, quint64 movesAt);
    // The start a finish-to-start or start-to-start link without a lead gives
    // this task, read off its line; NaN where the link asks otherwise, or
    // the line cannot answer.
    double linkStartOnLine(Project& owner, const Relation& link, LineMoves& moves) const;
    // The name the time lines know the task's line by.
    QString lineKey() const;

    // Posts with "Object" the id and "Document" the document.
    void announceAndPassOn();
    template <typename T>
    bool storeIfDifferent(T& field, const T& value, const QString& key);
    void storeStart(std::optional<double> value)
    {
        if (storeIfDifferent(m_startDate, value, ObservedKeys::startDate))
            noteDatesMoved();
    }
    void storeEnd(std::optional<double> value)
    {
        if (storeIfDifferent(m_endDate, value, ObservedKeys::endDate))
            noteDatesMoved();
    }
    void storeDuration(double value) { storeIfDifferent(m_duration, value, ObservedKeys::duration); }
    void storeEffort(double value);
    // An amount added from a start: the result is the task's end, never
    // before its start. Nothing added from a start moved over a gap onto
    // working time reaches the close of the stretch before the gap; a task
    // without work ends where it starts instead.
    static LineResult endingFromStart(LineResult added);
    LineResult addByType(double date, bool searchStartDate, bool validIsStartDate);
    LineResult minusByType(double date, bool searchStartDate, bool validIsStartDate);
    // One working day placed at the start of a milestone or group becoming
    // this task (at its end when scheduling backward), with its completion.
    void takeOneWorkingDayFrom(const TaskProtocolMTG& source);
    // Places the item again from its anchor date, holding its effort (the
    // duration follows) or its duration (the effort follows).
    void redateKeeping(bool effortHeld);
    void refreshLineForNewStaff(qint64 resourceID);
    void refreshLineAfterRemoval(const std::optional<std::vector<qint64>>& remaining);
    void requestParentReload();
    // After the length changed with the anchor end kept: placed again as
    // re-dating places it when a link on the end that moved has a rule that
    // depends on the length (forward a finish-to-finish or start-to-finish
    // link into the task, backward a start-to-start or start-to-finish link
    // out of it). Other links bound the kept end or are met already.
    void redateForLengthLinks();
    // The length from a date, or none where the time lines cannot place the
    // effort within their reach: the task then keeps its dates, whole.
    std::optional<double> lengthFromDate(CVTimeLines& lines, double date, bool likeFromStart);
    // Backward, where re-dating puts the task from the start its links and
    // parent allow: the start, the length and, when the parent's end held
    // it, that end and the end measured back to. Nothing is stored.
    struct BackwardPlace {
        double start = 0;
        double duration = 0;
        std::optional<double> endBound;
        std::optional<double> measuredEnd;
    };
    std::optional<BackwardPlace> backwardPlace(CVTimeLines& lines, double start);
    // True when the task stands where its bounds put it.
    bool standsAtItsBound();
    // The bounds of the enclosing groups that links into them (backward: out
    // of them) give, measured on the groups' working time, which the people
    // of their children make; by group id, innermost first.
    std::vector<std::pair<qint64, std::optional<double>>> linkedGroupBounds();
    // Places again each of those groups whose bound moved since.
    void redateGroupsWhoseBoundsMoved(const std::vector<std::pair<qint64, std::optional<double>>>& before);
    // The same after its people changed, and placed again too when its
    // bounds now lie past it or it stood at them before.
    void redateForNewPeople(bool stoodAtBound);

    // Read at every re-date, together.
    bool m_isEndDateConstant = false;
    std::optional<double> m_endDate;
    double m_duration = 0.0;
    double m_effort = 0.0;
    QString m_effortLineID = QStringLiteral("None");
    double m_effortDone = 0.0;
    std::map<qint64, double> m_resources;
};

inline Task* TaskProtocolMTG::asTask()
{
    if (!isTask())
        return nullptr;
    Q_ASSERT(dynamic_cast<Task*>(this));
    return static_cast<Task*>(this);
}

inline const Task* TaskProtocolMTG::asTask() const
{
    if (!isTask())
        return nullptr;
    Q_ASSERT(dynamic_cast<const Task*>(this));
    return static_cast<const Task*>(this);
}
