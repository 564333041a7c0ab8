#pragma once

#include "FatherProtocol.h"
#include "TaskArchiveData.h"
#include "TaskProtocolMTG.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CVTimeLines;
class MileStone;
class Project;
class ProjectSettings;
class Relation;
class Task;

// A summary task: it owns no work of its own. Its dates, duration, effort,
// completion, costs and assignments are rolled up from its children; a
// change of its own dates moves the children; its links bound them all.
// Roll-ups run once per group and pass, deepest groups first, and announce
// only real changes.
class Group : public TaskProtocolMTG, public FatherProtocol {
public:
    // --- Coming into being.
    static std::unique_ptr<Group> initWithDocument(ProjectDocument* document);
    static std::unique_ptr<Group> initWithDefaultsAndTitle(const QString& title, qint64 andPosition, qint64 father,
                                                           ProjectDocument* document);
    static std::unique_ptr<Group> initWithFactoryObject(const TaskArchiveData& factory, ProjectDocument* document);
    // A duplicate under a new id: no children, links or parent.
    static std::unique_ptr<Group> initFromGroup(const Group& source, ProjectDocument* document);
    // The group that replaces a task or a milestone under the same id.
    static std::unique_ptr<Group> initFromTask(Task& source, ProjectDocument* document);
    static std::unique_ptr<Group> initFromMileStone(MileStone& source, ProjectDocument* document);
    static std::unique_ptr<Group> toGroupFrom(TaskProtocolMTG* item, ProjectDocument* document);
    std::unique_ptr<Group> copy() const { return initFromGroup(*this, m_document); }
    TaskArchiveData archiveData() const override;
    bool storesAs(const TaskArchiveData& stored) const override;
    bool storesAsApartFromNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& numbers) const override;
    ~Group() override;

    bool isProject() const override { return false; }

    // --- Plain accessors beside the shared ones.
    using TaskProtocolMTG::father;
    using TaskProtocolMTG::fixedTaskType;
    using TaskProtocolMTG::title;
    bool isEndDateConstant() const { return m_isEndDateConstant; }
    void setIsEndDateConstant(bool value) { m_isEndDateConstant = value; }
    bool collapsedInUI() const { return m_collapsedInUI; }
    void setCollapsedInUI(bool value) { m_collapsedInUI = value; }
    bool collapsedInUIND() const { return m_collapsedInUIND; }
    void setCollapsedInUIND(bool value) { m_collapsedInUIND = value; }

    std::optional<double> startDate() const override { return m_startDate; }
    std::optional<double> endDate() const override { return m_endDate; }
    // Plain stores, for rebuilding and for tests; edits use startDate(d) and endDate(d).
    void setDates(std::optional<double> start, std::optional<double> end);
    double duration() const override { return m_duration; }
    double durationFromDate(double, bool) override { return m_duration; }
    // Where the group starts when its children end by `end`, each as late as
    // the links among them let it and each as long as it takes there: what
    // a link that places the group by its finish bounds its start by
    // (forward). None without children that follow the group.
    std::optional<double> startWhenEndingAt(double end);
    // The mirror: where the group ends when its children start from
    // `start`, each as early as the links among them let it (backward, a
    // link that places the group by its start).
    std::optional<double> endWhenStartingAt(double start);
    double effort() const override { return m_effort; }
    double effortDone() const { return m_effortDone; }
    double effortRemaining() const { return m_effort - m_effortDone; }
    float complited() const override { return m_complited; }

    // --- Children and hierarchy.
    const IDSet& allChildrens() const { return m_childrens; }
    // The children that the current filter shows.
    std::set<qint64> childrens() const;
    void addChild(qint64 childID);
    // Files a child without rolling up (the import rolls up afterwards).
    void addChildren(qint64 childID);
    void removeChild(qint64 childID);
    void removeOldFather();
    void setNewFather(qint64 id);
    // Moves the group under another group (or to the top level with -1);
    // refused for the group itself and for any group inside it.
    void father(qint64 id) override;
    bool isAncestorFor(qint64 itemID) const;
    int childrensCountWithoutGroups() const;
    std::set<qint64> attachedChildrens() const;
    std::set<qint64> attachedChildrensFiltered() const;
    std::vector<TaskProtocolMTG*> attachedChildrensObjects() const;
    // The rows the outline shows under the group: not inside collapsed groups.
    std::vector<TaskProtocolMTG*> attachedChildrensFilteredObjects() const;

    // --- Dates and roll-up.
    std::optional<double> minStartDate() override;
    std::optional<double> maxEndDate() override;
    bool canEnumerateStartDate() const;
    std::optional<double> defaultStartDate(qint64 father);
    bool hasToMeRelations() const;
    bool hasFromMeRelations() const;
    std::pair<std::optional<double>, TaskProtocolMTG*> erliestStartDateOfChildrens();
    std::pair<std::optional<double>, TaskProtocolMTG*> latestEndDateOfChildrens();
    // Rolls the dates, duration, effort and completion up from the children;
    // when anything changed, the parent rolls up next and the links pass the
    // change on. Inside a change it runs once, when the change ends.
    void reloadDates() override;
    bool reloadEffortValuesWithoutNotification();
    // The same over the children already looked up.
    bool reloadEffortValuesWithoutNotification(const std::vector<TaskProtocolMTG*>& children);
    void reloadEffortValues();
    void startDate(double date);
    void endDate(double date);
    std::optional<double> enumerateStartDate() override;
    void reloadChildrens();
    void startDateFromDifference(double seconds);
    void endDateFromDifference(double seconds);
    void addRelationWithID(qint64 linkID);
    void removeRelationWithID(qint64 linkID) { m_relations.erase(linkID); }
    // The amounts of a group follow its children and cannot be set.
    void addEffort(double) {}
    void addDuration(double) {}
    void addCompletion(qint64) {}
    void minusEffort(double) {}
    void minusDuration(double) {}
    void minusCompletion(qint64) {}
    void complited(float) {}
    void effortRemaining(double) {}
    void effortDone(double) {}
    void effort(double) {}
    void duration(double) {}

    // --- Assignments (handed to the children), costs, colours, texts.
    // Resource id -> the number of non-group children carrying it.
    std::map<qint64, double> resources() const override;
    // The same over the children already looked up.
    std::map<qint64, double> resourcesOf(const std::vector<TaskProtocolMTG*>& children) const;
    std::vector<qint64> orderResources() const;
    void sortedResources();
    void refreshLineID();
    std::optional<QString> effortLineID() const override;
    void addResourceWithID(qint64 resourceID);
    void removeResourceWithID(qint64 resourceID) override;
    void setAssignmentAmount(qint64, double) override {}
    void refreshAssignmentLine(qint64) override {}
    void removeResourceWithIDKillTask(qint64 resourceID);
    void setAssigment(double amount, qint64 forResourceID);
    void addAssigment(double step, qint64 forResource);
    void minusAssigment(double step, qint64 forResource);
    double assigmentEffortForResource(qint64) override { return 0.0; }
    double taskCost() const override;
    // Announces a change of the derived cost up the ancestors.
    void taskCost(double ignored);
    void addTaskCost(double step);
    void minusTaskCost(double step);
    double totalCost() const override;
    double recalculateResourcesCost() override;
    void refreshResources() override { recalculateResourcesCost(); }
    std::optional<Color> color() const override;
    std::optional<Color> borderColor() const override;
    std::optional<Color> compliteColor() const override;
    void color(const Color& value);
    void borderColor(const Color& value);
    void compliteColor(const Color& value);
    void fixedTaskType(quint64 value);
    void fixedTaskTypeFromNSNumber(qint64 value) { fixedTaskType(static_cast<quint64>(value)); }
    void title(const QString& title) override;
    QString complitedStringValue() const;
    QString taskCostStringValue() const;
    QString totalTaskCostStringValue() const;
    QString effortStringValue() const;
    QString durationStringValue() const;
    QString status() const;
    std::optional<QString> infoStringForResource(qint64 resourceID) const;
    std::optional<QString> assigmentStringValueForResourceID(qint64 resourceID) const;

    // --- Outline number, critical path, loop walk.
    // Numbers the group and, by row, its whole subtree.
    void formWBSStringFromString(const QString& string, quint64 andIndex) override;
    bool checkCycle(QSet<QString>& visited, qint64 startTaskID) override;
    std::vector<TaskProtocolMTG*> allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks);
    std::vector<TaskProtocolMTG*> allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks);

    void killSelf() override;
    QVariant valueForKey(const QString& key) const override;

private:
    // The kind's stored values, to fill a record or compare one.
    template <typename Data, typename Field>
    void archiveFields(Data& data, Field& field) const;
    // The comparison of storesAs, with its way of comparing.
    template <typename Same>
    bool storesWith(const TaskArchiveData& stored, Same& same) const;
    explicit Group(ProjectDocument* document);
    bool storeDate(std::optional<double>& field, std::optional<double> value, const QString& key);
    // Stores a date the group sets itself ahead of its roll-up.
    void storeOwnDate(std::optional<double>& field, std::optional<double> value, const QString& key);
    std::vector<TaskProtocolMTG*> childItems() const;
    double innerLengthOfChildren(const std::vector<TaskProtocolMTG*>& children) const;
    // Where the group is placed so that its children reach `date`: back,
    // the start from which they end by it; else the end by which they start
    // from it.
    std::optional<double> placedToReach(double date, bool back);
    // The children laid out back from an end or on from a start: the
    // earliest start or the latest end they reach.
    std::optional<double> layChildrenFrom(double date, bool back);
    // Re-dates the group by the links that place it by its finish (forward)
    // or its start (backward).
    void placeAgainByItsLength();
    // Re-dates the children that lie before the bound (forward) or after it
    // (backward); true when it re-dated any.
    bool placeChildrenWithin(const std::vector<TaskProtocolMTG*>& children, double bound, bool forward);
    void handDown(const std::function<void(TaskProtocolMTG&)>& apply);

    IDSet m_childrens;
    bool m_isEndDateConstant = false;
    bool m_collapsedInUI = false;
    bool m_collapsedInUIND = false;
    std::optional<double> m_endDate;
    // The group's own dates were set before its children moved: the roll-up
    // that follows may find nothing changed, yet the links must hear of it.
    bool m_passOnAtRollUp = false;
    double m_duration = 0.0;
    // The working length of the children as the group and the links among
    // them alone place them, as the roll-up last found it. When it changes,
    // the children's work or links changed, and with them where a link that
    // places the group by its other end puts it.
    double m_innerLength = 0.0;
    // The last placing of the group to reach an end and a start,
    // kept within one change while the outline, the links and the time
    // lines stay, until the group rolls up again: every child re-dated asks
    // for the group's bound.
    struct LaidOut {
        double from = 0.0;
        quint64 stamp = 0;
        quint64 graphVersion = 0;
        quint64 linesChange = 0;
        std::optional<double> reached;
    };
    std::optional<LaidOut> m_laidOut[2];
    // How often the placing is moved on past children's time off.
    static constexpr int MaxReachingSteps = 8;
    // Children placed within the group's bound by its roll-up: while they
    // are; within the change of that stamp, how often, and the bound and the
    // children (with their dates) the last placing left past it.
    static constexpr int MaxChildPlacingsPerChange = 64;
    bool m_placingChildren = false;
    quint64 m_placingChildrenStamp = 0;
    int m_placingChildrenCount = 0;
    std::optional<std::pair<double, std::vector<std::pair<qint64, double>>>> m_leftPastBound;
    // Whether no link leads into this group nor into any group holding it,
    // as told within the change of that stamp: its earliest allowed start is
    // then the plan's.
    mutable quint64 m_unlinkedUpToPlanStamp = 0;
    mutable bool m_unlinkedUpToPlan = false;
    // The children as looked up under that version of the project's graph of
    // items, which changes whenever a child comes, goes or is replaced.
    mutable std::vector<TaskProtocolMTG*> m_keptChildren;
    mutable const Project* m_keptChildrenOwner = nullptr;
    mutable quint64 m_keptChildrenVersion = 0;
    // The children as `childItems()` finds them; a roll-up of every group
    // after each edit would otherwise look each child up again. The answer is
    // the kept list itself: the next call after the graph changed refills it.
    const std::vector<TaskProtocolMTG*>& keptChildItems() const;
    // The children's resources as resourcesOf counts them, kept under the
    // project's graph, item store and assignments versions: every working-time
    // question about the group names its line from them.
    const std::map<qint64, double>& keptResources() const;
    mutable std::map<qint64, double> m_keptResources;
    // The links among the children that follow the group, grouped by the
    // earlier child, as the inner length last walked them: kept under the
    // graph's version for the same children following the group, since a
    // re-date rolls every group up with no link made or lost. The links'
    // types and lags and the children's lengths are read anew each walk.
    struct InnerLayout {
        struct Step {
            std::size_t to = 0;
            const Relation* link = nullptr;
        };
        const Project* owner = nullptr;
        quint64 graphVersion = 0;
        std::vector<TaskProtocolMTG*> children;
        std::vector<char> follows;
        std::vector<std::size_t> firstStep;
        std::vector<Step> leaving;
        std::vector<std::size_t> waiting;
        std::vector<std::size_t> ready;
    };
    mutable InnerLayout m_innerLayout;
    mutable const Project* m_keptResourcesOwner = nullptr;
    mutable quint64 m_keptResourcesGraph = 0;
    mutable quint64 m_keptResourcesStore = 0;
    mutable quint64 m_keptResourcesAssignments = 0;
    double m_effort = 0.0;
    double m_effortDone = 0.0;
    std::optional<QString> m_effortLineID;
};

inline Group* TaskProtocolMTG::asGroup()
{
    if (!isGroup())
        return nullptr;
    Q_ASSERT(dynamic_cast<Group*>(this));
    return static_cast<Group*>(this);
}

inline const Group* TaskProtocolMTG::asGroup() const
{
    if (!isGroup())
        return nullptr;
    Q_ASSERT(dynamic_cast<const Group*>(this));
    return static_cast<const Group*>(this);
}
