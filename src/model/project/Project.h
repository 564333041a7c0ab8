#pragma once

#include "CalendarAnswers.h"
#include "CalendarStore.h"
#include "Direction.h"
#include "FatherProtocol.h"
#include "FlatIDIndex.h"
#include "LoopCheck.h"
#include "PlanEnds.h"
#include "NotificationNames.h"
#include "ProjectArchiveData.h"
#include "ProjectChangePass.h"
#include "ProjectFilter.h"
#include "ProjectGraphOrder.h"
#include "ProjectTitleNumbers.h"
#include "ResourceType.h"
#include "SafeObservable.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"
#include "WholePlanOrder.h"
#include "WorkTimeProject.h"

#include <QHash>

#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct CheckedStoredPlan;
struct CriticalMarks;
class ConflictProtocol;
class CVTimeLines;
class ProjectDocument;
class ProjectSettings;
class Relation;
class ResourcesProtocolGSME;
class Staff;
class TaskProtocolMTG;

// The plan of one document: it owns the items, links, resources and
// calendars by id, the id counters, the scheduling direction and dates, and
// the working-time engine. Beside the stores it owns the machinery that
// works on them: the change pass (ProjectChangePass), the order of the link
// graph (ProjectGraphOrder), the titles' numbers (ProjectTitleNumbers) and
// the filter (ProjectFilter).
class Project : public WorkTimeProject, public FatherProtocol, public SafeObservable {
public:
    // The reader keeps ids and counters where a counter can always grow by
    // one. A counter above MaxStoredCounter (3 * 2^61, leaving 2^61 new ids
    // before the largest 64-bit value) is read as none and raised above the
    // ids in use again. An id is refused when it is below 0, or above
    // MaxStoredID (2^53, which a double also holds exactly) and not below
    // its kind's usable stored counter, which would have handed it out.
    static constexpr qint64 MaxStoredID = qint64(1) << 53;
    static constexpr qint64 MaxStoredCounter = qint64(3) << 61;

    explicit Project(ProjectDocument* document);
    // The plan of a new document, made the document's project: the project
    // calendar (from the settings' calendar, else a standard one), "Night
    // Shift" and "24 Hours", a start at the first working moment of today,
    // one task ("Task 1") and one person ("Resource 1") with an own calendar.
    static Project* initWithDefaultsAndTitle(const QString& title, const ProjectSettings* settings,
                                             ProjectDocument* document);
    // The empty shell a Microsoft Project import fills: the calendars given
    // (in order) and a project calendar, the one with `baseCalendarID`, else
    // the first base calendar given, else a new standard calendar. The
    // document keeps its project.
    static std::unique_ptr<Project> initWithDocumentCalendars(ProjectDocument* document,
                                                              std::vector<std::unique_ptr<CVCalendar>> calendars,
                                                              qint64 baseCalendarID);
    // Rebuilds a stored plan; the document's project becomes it. What the
    // file holds is checked first: records whose ids leave their counter no
    // room (see MaxStoredID) are skipped, counters are raised above the ids
    // in use, references to nothing are dropped, parent loops are cut, links
    // the editor refuses (repeated, joining a group and what it holds, or
    // closing a loop: the later ones in id order) are dropped, links and
    // assignments are listed on both of their ends, rows are numbered
    // without gaps in outline order, numbers are kept within the ranges the
    // editor keeps them in, dates that are none are dropped, a direction
    // other than backward is forward, and a project calendar that is missing
    // is made a "Standard" calendar (none named: the first base calendar).
    // Installed in the document, it marks its critical path when that is on.
    // Marks `carried` from the plan the stored values were taken from are
    // taken over instead of worked out again, when they fit the plan read.
    static Project* initWithFactoryObject(ProjectArchiveData factory, ProjectDocument* document,
                                          const CriticalMarks* carried = nullptr);
    // The same from values whose check may have been made already.
    static Project* initWithFactoryObject(CheckedStoredPlan plan, ProjectDocument* document,
                                          const CriticalMarks* carried = nullptr);
    // Whether reading a plan into its document reloads the document's views,
    // or leaves that to a caller that reloads them once the plan is in place.
    enum class ReadViews { Reload, LeftToCaller };
    // The same, leaving the values in `plan` (repaired where they needed
    // it) for the caller to keep.
    static Project* initWithFactoryObjectKeeping(CheckedStoredPlan& plan, ProjectDocument* document,
                                                 const CriticalMarks* carried = nullptr,
                                                 ReadViews views = ReadViews::Reload);
    // Whether the plan as read holds its stored values unchanged: nothing
    // repaired, made up or renumbered, so it stores exactly what it was read
    // from until it changes.
    bool readAsStored() const { return m_readAsStored; }
    // The working day a reading repairs missing durations and efforts with,
    // from the document's settings.
    static double readingWorkingDay(const ProjectSettings* settings);
    // The same as a free-standing copy (an undo snapshot, a baseline): the
    // document keeps its project, which the copy's objects reach through it.
    static std::unique_ptr<Project> initCopyWithFactoryObject(const ProjectArchiveData& factory,
                                                              ProjectDocument* document);
    // The plan's stored values.
    ProjectArchiveData archiveData() const;
    // The same less the items' records, and the items in the order their
    // records are stored: a caller that keeps the records of an earlier
    // copy makes only those of the items that changed. Without `withLinks`
    // the links' records are left out too, for a caller that keeps those.
    ProjectArchiveData archiveDataWithoutItems(bool withLinks = true) const;
    std::vector<const TaskProtocolMTG*> itemsInIDOrder() const;
    ~Project() override;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    // --- Items.
    TaskProtocolMTG* taskFromIDInt(qint64 id) const;
    // The items the outline and the chart show, and the links between them.
    // Replaced as a whole by `reloadTasks` and `reloadRelations`; a new item
    // and a new link between shown items are shown at once.
    const std::map<qint64, TaskProtocolMTG*>& tasks() const { return m_visibleTasks; }
    const std::map<qint64, Relation*>& relations() const { return m_visibleRelations; }
    // Rebuilds the shown items from the filter; when they changed, the shown
    // links follow and the chart's rows reload.
    void reloadTasks();
    void reloadRelations();
    TaskProtocolMTG* taskFromID(qint64 id) const { return taskFromIDInt(id); }
    std::vector<TaskProtocolMTG*> items() const;
    // The ids of the items, in the same order.
    static std::vector<qint64> taskIDsWithTaskObjects(const std::vector<TaskProtocolMTG*>& items);
    // The items with the ids, in the same order; unknown ids are skipped.
    std::vector<TaskProtocolMTG*> taskObjectsWithTaskIDs(const std::vector<qint64>& ids) const;
    std::vector<TaskProtocolMTG*> convertToTasks(const std::vector<qint64>& ids) const { return taskObjectsWithTaskIDs(ids); }
    static std::vector<TaskProtocolMTG*> convertToTasks(const std::vector<TaskProtocolMTG*>& items) { return items; }
    bool conteints0IdTask() const { return taskFromIDInt(0) != nullptr; }
    // A title no item carries yet: the word and the first free number.
    QString newTaskName(const QString& word) const { return m_titleNumbers.newTaskName(word); }
    // Keeps the titles' numbers that `newTaskName` draws from up to date.
    void itemTitleChanged(const QString& old, const QString& title) { m_titleNumbers.titleChanged(old, title); }
    int taskCount() const { return static_cast<int>(m_tasks.size()); }
    // Every stored link, shown or not.
    std::size_t relationCount() const { return m_relations.size(); }
    // Stores the item under its id (replacing one with the same id).
    TaskProtocolMTG* addTasksObject(std::unique_ptr<TaskProtocolMTG> item);
    void addTasksObjects(std::vector<std::unique_ptr<TaskProtocolMTG>> items);
    // Takes the item out of the stores, unties it from the model (a group
    // takes its subtree along) and closes the gap in the rows.
    void removeTask(qint64 id);
    // Removes several items as one command: the rows are made dense and the
    // outline renumbered once at the end.
    void removeTasks(const std::vector<qint64>& ids);

    // --- New items. Kinds: 1 milestone, 2 task, 3 group.
    // The row and the parent of a new item placed after the item `afterID`
    // (-1 or unknown: at the end, at the top level). After a collapsed group
    // it comes after the whole group; after an open group it becomes the
    // group's first child.
    qint64 getPositionForAddingTaskAfterTask(qint64 afterID) const;
    qint64 getFatherIDForAddingTaskAfterTask(qint64 afterID) const;
    // A new item of the kind with its default title ("Task 3"), or nothing
    // for an unknown kind; not stored yet.
    std::unique_ptr<TaskProtocolMTG> createTaskForPosition(qint64 position, TaskType kind,
                                                           qint64 father);
    // Makes, stores and places a new item after `afterID`, moving the rows
    // below down; answers its id, -1 for an unknown kind. Without a name the
    // item keeps its default title and the chart's rows are asked to reload.
    qint64 addNewTask(TaskType kind, qint64 afterID);
    qint64 addNewTask(TaskType kind, const QString& name, qint64 afterID);
    // Stores an item its caller has placed and renumbers the outline.
    qint64 addTask(std::unique_ptr<TaskProtocolMTG> item);
    // Numbers the top-level items 1, 2, 3 ... by row; groups number their
    // subtrees.
    void formWBSStrings();
    // The item changed into another kind under the same id, or nothing.
    std::unique_ptr<TaskProtocolMTG> transformedTaskFrom(qint64 id, TaskType kind);
    // Swaps the item for one of the kind, keeping its id, links and
    // assignments, and re-dates it and its parent.
    void transformTask(qint64 id, TaskType kind);
    qint64 taskCurID() const { return m_taskCurID; }
    void setTaskCurID(qint64 value) { m_taskCurID = value; }

    // --- Moving and grouping. None of these takes an undo step: the commands
    // that call them do. A group and its descendants always stand in one run
    // of rows; rows stay dense.
    // Moves the items, with their subtrees, next to `toTask`: before it as
    // its siblings, or after it (after the whole subtree and as its last
    // children when it is a group). Groups holding the target stay.
    void moveTasks(const std::set<qint64>& ids, qint64 toTask, bool after);
    // Makes the items (with their subtrees) the first children of
    // `intoTask`, which becomes a group when it is not one; links between it
    // and what moves in go. The target's own id leaves `ids`.
    void insertTasks(std::set<qint64>& ids, qint64 intoTask);
    // Wraps the items in a new group where the first of them stood; answers
    // its id.
    qint64 groupTasks(const std::set<qint64>& ids);
    // The core of the moves: the items, in row order, land in consecutive
    // rows after row `afterPosition` (-1: first) under `withFater`; links
    // the new parent would turn into loops are deleted first.
    void moveTasks(const TaskOrderings::Input& items, qint64 afterPosition, qint64 withFater);
    qint64 getTaskPositionAfterWitchIDMoveTo(qint64 taskID, bool moveAfter) const;
    qint64 getFatherIDForTasksMoveAfter(bool after, qint64 taskID) const;
    // The ids without the groups that hold `target`.
    std::set<qint64> checkTask(qint64 target, const std::set<qint64>& asFatherFor) const;
    // The ids with every descendant of the groups among them.
    std::set<qint64> getFullListForCopyFrom(const std::set<qint64>& ids) const;
    // Removes every link between the two items, either way round.
    void removeRelationBetweenTask(qint64 first, qint64 second);
    void changeResourceOrderFrom(quint64 from, qint64 toPosition);

    // --- The selection's moves, each one undo step when something moved.
    // Cuts the selection into blocks of consecutive rows for the commands.
    void generateBlocks(const std::vector<qint64>& selected);
    static std::vector<std::vector<qint64>> bloksSelectTasks(const std::vector<TaskProtocolMTG*>& byRow);
    // The selected ids none of whose groups is selected, in the given order.
    std::vector<qint64> getUpperLevelsTasks(const std::vector<qint64>& ids) const;
    void moveTasksUp();
    void moveTasksDown();
    void moveTasksRight(const std::vector<qint64>& selected);
    void moveTasksLeft(const std::vector<qint64>& selected);

    // --- Copies. The items with their subtrees are duplicated under new ids,
    // keep among themselves their parents and the links that joined them,
    // and are placed like a move; answers the new ids in the sources' order.
    std::vector<qint64> copyTasks(const std::set<qint64>& ids, qint64 toTask, bool after);
    std::vector<qint64> copyAndInsertTasks(const std::set<qint64>& ids, qint64 intoTask);
    std::vector<qint64> makeCopysOf(const std::set<qint64>& ids, qint64 toTask);
    std::vector<TaskProtocolMTG*> makeTasksCopyFrom(const std::vector<TaskProtocolMTG*>& sources);
    void restoreFatherChildRelationsFor(const std::vector<TaskProtocolMTG*>& copies,
                                        const std::vector<TaskProtocolMTG*>& likeIn,
                                        const std::vector<qint64>& usingOrderFrom);
    void setDatesPositionsForTasks(const std::vector<TaskProtocolMTG*>& copies,
                                   const std::vector<TaskProtocolMTG*>& likeIn);
    void restoreRelationsBetweenCopiedTasks(const std::vector<qint64>& copies, const std::vector<qint64>& likeIn);

    // --- Links.
    Relation* relation(qint64 id) const;
    // The link while the filter shows it (`relations()`), found by its id
    // alone while every link shows.
    Relation* visibleRelation(qint64 id) const;
    Relation* addRelation(std::unique_ptr<Relation> relation);
    // Stores an imported link; the import runs unfiltered, so every link
    // is shown.
    Relation* addRelationXML(std::unique_ptr<Relation> relation);
    // Stores a link and shows it, without any test (a trial link of the
    // loop check, taken out again with `removeRelationID`).
    Relation* addRelationID(std::unique_ptr<Relation> relation);
    // Takes the link out of the store and nothing else (a trial link of the
    // loop check, or a link that unties itself); the caller gets it.
    std::unique_ptr<Relation> removeRelationID(qint64 id);
    // Deletes the link: it leaves its two items, which re-date, and
    // "RemoveRelation" is posted with its id. Unknown ids do nothing.
    void removeRelation(qint64 id);
    qint64 relationCurID() const { return m_relationCurID; }
    void setRelationCurID(qint64 value) { m_relationCurID = value; }

    // --- Resources and conflict records.
    ResourcesProtocolGSME* resourceFromID(qint64 id) const;
    std::vector<ResourcesProtocolGSME*> projectResources() const;
    // Stores the resource under its id, last in the resource order.
    ResourcesProtocolGSME* addResourcesObject(std::unique_ptr<ResourcesProtocolGSME> resource);
    void addResourcesObjects(std::vector<std::unique_ptr<ResourcesProtocolGSME>> resources);
    // A new person ("Resource 2") with an own calendar; answers its id.
    qint64 addResource();
    // Unassigns the resource from its items, drops its own calendar and
    // takes it out of the plan. Unknown ids do nothing.
    void removeResource(qint64 id);
    const std::vector<qint64>& resourcesOrder() const { return m_resourceOrder; }
    bool conteints0IdResource() const { return resourceFromID(0) != nullptr; }
    QString newResourceName() const;
    const std::vector<qint64>& showingResources() const { return m_showingResources; }
    void setShowingResources(std::vector<qint64> ids) { m_showingResources = std::move(ids); }
    // The resource changed into the other kind (1 person, 2 material) under
    // the same id, or nothing (unknown id, same or unknown kind).
    std::unique_ptr<ResourcesProtocolGSME> transformedResourceFromResorce(qint64 id, ResourceType kind);
    // Swaps the resource for one of the kind as one undo step: its items
    // keep it (a person's share becomes units and back) and are re-dated.
    void transformResource(qint64 id, ResourceType kind);
    qint64 resourceCurID() const { return m_resourceCurID; }
    void setResourceCurID(qint64 value) { m_resourceCurID = value; }
    // Conflict records come only from a document's archive and are carried
    // through unchanged; deleting an item tells its records, which stay.
    const std::map<qint64, std::unique_ptr<ConflictProtocol>>& conflictes() const { return m_conflicts; }
    ConflictProtocol* conflict(qint64 id) const;
    // Files the record under its id (replacing one with the same id).
    ConflictProtocol* storeConflict(std::unique_ptr<ConflictProtocol> record);
    qint64 conflictCurID() const { return m_conflictCurID; }
    void setConflictCurID(qint64 value) { m_conflictCurID = value; }

    // --- Calendars.
    CalendarStore& calendarStore() { return m_calendars; }
    const CalendarStore& calendarStore() const { return m_calendars; }
    CVCalendar* calendaFromID(qint64 id, bool usedCopyCalendar) const override;
    std::vector<CVCalendar*> calendars() const override { return m_calendars.calendars(); }
    std::optional<qint64> calendarUID() const override { return m_calendars.calendarUID(); }
    void setCalendarUID(std::optional<qint64> id) { m_calendars.setCalendarUID(id); }
    qint64 calendarCurID() const override { return m_calendars.calendarCurID(); }
    void setCalendarCurID(qint64 value) override { m_calendars.setCalendarCurID(value); }
    QString newCaledarName() const override;
    // Stores a calendar (under its id) after the others; with refreshLine
    // the engine takes the new calendar set at once.
    CVCalendar* addCalendar(std::unique_ptr<CVCalendar> calendar, bool refreshLine);
    std::unique_ptr<CVCalendar> removeCalendar(qint64 id, bool refreshLine);
    // After calendars were edited: when one of them (or a calendar in use
    // that follows one of them) is in use, the engine recomputes what
    // depends on them, the views reload, and every item is re-dated in
    // outline order (reverse outline order when scheduling backward);
    // nothing happens for calendars nothing uses.
    void calendarsWasChanged(const std::vector<const CVCalendar*>& calendars);
    // The same after the calendar editor applied its calendars, which may
    // also have made another calendar the project calendar: the engine first
    // takes the new set of calendars, and a change of the project calendar,
    // or of a calendar another one in use follows, re-dates the plan too.
    // Re-dates at most once.
    void calendarsWasChanged(const std::vector<const CVCalendar*>& calendars,
                             std::optional<qint64> oldProjectCalendar, std::optional<qint64> newProjectCalendar);

    // --- The engine's view of the project.
    WorkTimeStaff* staffFromID(qint64 id) const override;
    std::vector<WorkTimeStaff*> projectStaff() const override;
    std::vector<WorkTimeItem*> projectTasks() const override;
    CVTimeLines* timeLines() const { return m_timeLines.get(); }
    // Builds the engine over the calendars and items as they are now.
    void makeTimeLines();
    // The engine an undo step hands from the plan it replaces to the next.
    void setTimeLines(std::unique_ptr<CVTimeLines> timeLines);
    std::unique_ptr<CVTimeLines> takeTimeLines();
    // After an import placed the start: a new engine, one working day of
    // duration and the end set from it.
    void xmlAddTimeLine();

    // --- Schedule: forward from the start or backward from the end.
    Direction direction() const { return m_direction; }
    void setDirection(Direction value) { m_direction = value; }
    std::optional<double> startDate() const override { return m_startDate; }
    void setStartDate(std::optional<double> value) { m_startDate = value; }
    std::optional<double> endDate() const override { return m_endDate; }
    void setEndDate(std::optional<double> value) { m_endDate = value; }
    // The user's schedule edits, each one undo step with the views locked
    // meanwhile. The start is edited only in a forward plan and re-dates
    // every item; a new end re-dates them only in a backward plan; a
    // direction, even the same one, re-dates them always.
    void startDate(double date);
    void endDate(double date);
    void direction(Direction value);
    // The ids of the items the filter lets through, in row order, each once
    // (see ProjectFilter).
    std::vector<qint64> filteredTaskIDs() const { return m_filter.admittedIDs(); }
    // The active filter code (everything: none); the outline and the chart
    // show what it lets through.
    TaskFilterCode filter() const { return m_filter.code(); }
    // Sets the filter: the shown items are rebuilt, the views reload and the
    // selection is cleared ("SelectTask" without payload).
    void filter(TaskFilterCode code);
    // The baseline shown beside the schedule: a free-standing plan, or none.
    Project* base() const { return m_base.get(); }
    // Sets the baseline and marks this plan's document edited.
    void setBase(std::unique_ptr<Project> base);
    // Hands the baseline over (to the plan an undo step installs).
    std::unique_ptr<Project> takeBase() { return std::move(m_base); }
    // Re-dates every item in outline order (reverse outline order when
    // scheduling backward, where successors anchor their predecessors).
    void refreshAllTasks();
    // Every item's cost of its assignments and every resource's totals made
    // anew from the dates and amounts as they stand, for a plan whose stored
    // figures came from elsewhere.
    void recalculateAllCosts();
    // While the whole plan is re-dated item by item, a task or milestone the
    // walk has not reached yet is left to it: it is re-dated once, when its
    // turn comes, from what it rests on as that then stands, rather than
    // again for every change of what comes before it. Groups still follow at
    // once, as their children are placed from them.
    bool leftToWholePlanRedate(const TaskProtocolMTG& item) const;
    bool redatingWholePlan() const { return m_wholePlanShortcut && m_wholePlanReached != NotRedatingWholePlan; }
    // Off, the whole-plan re-date re-dates every item at every change before
    // it as well; for comparing the two.
    void setWholePlanShortcut(bool allowed) { m_wholePlanShortcut = allowed; }
    // The whole-plan re-date's order, kept between re-dates while the
    // outline stands (see WholePlanOrder).
    WholePlanOrder& wholePlanOrder() { return m_wholePlanOrder; }
    // Whether groups keep the links among their children from one roll-up
    // to the next (off: read anew at each, as a check of the kept ones).
    void setInnerLayoutsKept(bool kept) { m_innerLayoutsKept = kept; }
    bool innerLayoutsKept() const { return m_innerLayoutsKept; }
    // Percent done: done effort over effort of the plain tasks; without
    // task effort the mean of the milestones; 99 while a milestone is open.
    double complited() const;
    QString complitedStringValue() const;
    // The top-level items' total cost (a group's includes its children) in
    // the plan's currency.
    QString totalCostString() const;
    // The plan's open end follows its items: backward, the start becomes
    // the earliest item start; forward, the end becomes the latest item end
    // (the start when there are no items). The duration follows.
    void findStartDateFromTasks();
    void findEndDateFromTasks();
    // Working seconds between the start and the end.
    double duration() const { return m_duration; }
    void setDuration(double value) { m_duration = value; }
    bool isProject() const override { return true; }
    // Forward: the project start; backward: none.
    std::optional<double> minStartDate() override;
    // Backward: the project end; forward: none.
    std::optional<double> maxEndDate() override;
    // Forward: the end follows the items; backward: the start does.
    void reloadDates() override;

    // --- Document facts.
    const QString& title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    const QString& path() const { return m_path; }
    void setPath(const QString& value) { m_path = value; }
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& value) { m_notes = value; }
    const QStringList& attachments() const { return m_attachments; }
    // Hours spanned by the chart's time axis, kept here for the chart.
    double allHoursInProject() const { return m_allHoursInProject; }
    void setAllHoursInProject(double value) { m_allHoursInProject = value; }

    // --- Edit support.
    qint64 lastTaskEditedID() const { return m_lastTaskEditedID; }
    void setLastTaskEditedID(qint64 id) { m_lastTaskEditedID = id; }
    // Takes an undo step for an edit of the project or its settings: the
    // selection's last item is remembered for reselecting after undo. An
    // edit that may change nothing takes its snapshot into the undo buffer
    // instead ("UndoManagerAddProjectToBuffer").
    void recordEditUndo(const QString& notification = Notifications::UndoManagerAddChanges);
    bool blockOperation() const { return m_blockOperation; }
    void setBlockOperation(bool value) { m_blockOperation = value; }
    bool blockCalculatingCriticalPath() const { return m_blockCalculatingCriticalPath; }
    void setBlockCalculatingCriticalPath(bool value) { m_blockCalculatingCriticalPath = value; }
    // Works out the critical path when it is switched on and not blocked
    // (a blocked request is dropped): `afterStructureChange` when items,
    // links or the outline changed. Inside a change it runs once, when the
    // outermost change ends.
    void calculatingCriticalPath(bool afterStructureChange);
    // The path of a plan just read, when it is on: the marks are not stored,
    // so an opened, undone or redone plan works them out from its dates
    // and its stored end, changing nothing that is stored.
    void criticalPathOfReadPlan(const CriticalMarks* carried = nullptr);
    // The marks the last pass left, while they still stand for the plan as
    // it is (no link, item, date, end, direction or working time changed
    // since, no change under way): none otherwise, or with the path off.
    std::shared_ptr<const CriticalMarks> standingCriticalMarks() const;
    // Whether the path the read pass worked out stands for a request to
    // work it out again: neither links, items nor dates changed since, and
    // the items leave the plan's open end where it was read (that end is
    // followed here, as a pass would first).
    bool readCriticalPathStands();
    // While set, the undo manager takes no snapshot (a chain of links made in
    // one command is one undo step).
    bool blockSaveBoffer() const { return m_blockSaveBoffer; }
    void setBlockSaveBoffer(bool value) { m_blockSaveBoffer = value; }
    // While set, the chart does not redraw its period lines when its axis grows.
    bool blockReloadAllScreen() const { return m_blockReloadAllScreen; }
    void setBlockReloadAllScreen(bool value) { m_blockReloadAllScreen = value; }
    bool includeGroupToFilter() const { return m_filter.includesGroups(); }
    void setIncludeGroupToFilter(bool value) { m_filter.setIncludesGroups(value); }

    // --- Passes (see ProjectChangePass).
    ProjectChangePass& changePass() { return m_changePass; }
    // The time lines' answers a re-date asks for again and again.
    CalendarAnswers& calendarAnswers() { return m_calendarAnswers; }
    using ChangeScope = ProjectChangePass::Scope;
    void refreshRelations(TaskProtocolMTG& item, bool newPass) { m_changePass.refreshRelations(item, newPass); }
    void requestReloadDates(qint64 fatherID) { m_changePass.requestReloadDates(fatherID); }
    void requestResourceReload(qint64 resourceID) { m_changePass.requestResourceReload(resourceID); }
    bool deferCostRollUp(qint64 groupID) { return m_changePass.deferCostRollUp(groupID); }
    bool isInPass() const { return m_changePass.isInPass(); }

    // --- The graph the loop checks and the passes walk (links and parents):
    // its version and its order (see ProjectGraphOrder).
    ProjectGraphOrder& graphOrder() { return m_graphOrder; }
    quint64 graphVersion() const { return m_graphOrder.version(); }
    // Whether links are all that changed in the graph since that version.
    bool onlyLinksChangedSince(quint64 graphVersion) const { return m_graphOrder.onlyLinkStepsSince(graphVersion); }
    // A count of the changes to the item store (items added, replaced, taken
    // away, or read whole).
    quint64 itemStoreVersion() const { return m_itemStoreVersion; }
    // A count of the changes to items' assignments (a resource given, taken
    // away or its amount set), which name the groups' working-time lines.
    quint64 assignmentsVersion() const { return m_assignmentsVersion; }
    void assignmentsChanged() { ++m_assignmentsVersion; }
    // The item's dates changed: the plan's first start and last end look at
    // it again.
    void noteItemDates(qint64 id)
    {
        ++m_datesMovedCount;
        m_planEnds.noteDates(id);
    }
    PlanEnds& planEnds() { return m_planEnds; }
    void graphChanged() { m_graphOrder.changed(); }
    // The item store gained or lost the item, which the plan's ends then
    // look at again (`noted`), or put another object in its place, which
    // they are found anew for: a new kind is dated before it is stored.
    void itemStored(qint64 id, bool noted)
    {
        ++m_itemStoreVersion;
        if (noted)
            m_planEnds.noteStored(id, m_itemStoreVersion);
    }
    void graphLostStep() { m_graphOrder.lostStep(); }
    // A link between the two items came (`gained`) or went.
    void graphLinkStep(qint64 first, qint64 second, bool gained) { m_graphOrder.linkStep(first, second, gained); }
    void graphGainedChild(qint64 groupID, qint64 childID) { m_graphOrder.gainedChild(groupID, childID); }
    // The size of that graph: every item and every link.
    std::size_t itemAndLinkCount() const { return m_tasks.size() + m_relations.size(); }

private:
    // Refreshes the engine for the calendars and re-dates every item.
    void reDateWithCalendars(const std::vector<const CVCalendar*>& calendars);
    // A "Standard" calendar with its week, even while there is no project
    // calendar whose week it could copy.
    static std::unique_ptr<CVCalendar> standardCalendar(ProjectDocument* document);
    // `needsRepair`, when given, is the check's answer for `factory`; a
    // repair is made on `factory` itself.
    void readFactoryObject(ProjectArchiveData& factory, std::optional<bool> needsRepair = std::nullopt,
                           ReadViews views = ReadViews::Reload);
    // The stored values but the items and links.
    ProjectArchiveData archiveHead() const;
    // Whether the plan as read stores `factory` again (its items' numbers
    // told by `numbersKept`).
    bool storesAsRead(ProjectArchiveData& factory, bool numbersKept) const;
    void readCalendars(const ProjectArchiveData& factory);
    // Stores a calendar the reader made under the id (its own when none),
    // or under a free id when that one is taken.
    CVCalendar* addLoadedCalendar(std::unique_ptr<CVCalendar> calendar, std::optional<qint64> id);
    // The id the next calendar the reader makes takes.
    qint64 freeLoadedCalendarID() const;
    void refreshViews();
    qint64 addNewTask(TaskType kind, const std::optional<QString>& name, qint64 afterID);
    // Closes the gaps in the rows; answers every item's id in row order.
    std::vector<qint64> compactRows();
    void beginScheduleEdit();
    void endScheduleEdit(const QString& rowsReload);
    void renumberSiblingsOf(TaskProtocolMTG* item);
    // Numbers an item appended after every row at the top level from the
    // anchor's top-level item; false when that cannot be told.
    bool numberAfterTopLevelOf(TaskProtocolMTG* item, qint64 anchorID);
    // The moves' core and the insertion over the rows of one command: `rows`
    // holds every item's id in row order (left empty, it is made here) and
    // is kept so, so that a command of several moves sorts the outline once.
    // Both answer whether a row, a parent, a kind or a link changed.
    bool moveTasksInRows(std::vector<qint64>& rows, const TaskOrderings::Input& items, qint64 afterPosition,
                         qint64 withFater);
    // The move's sections, in their order. The items of `items` that stand
    // in the plan, once each, sorted by row, with their ids in `inMove`;
    // `rows` is made again when it does not hold them at their rows.
    std::vector<TaskProtocolMTG*> movedInRows(std::vector<qint64>& rows, const TaskOrderings::Input& items,
                                              std::unordered_set<qint64>& inMove);
    // Leaves out of the move the items that hold `father` (an item cannot
    // go under itself or a group inside it) and everything under them.
    void keepHoldersOfFather(std::vector<TaskProtocolMTG*>& moved, std::unordered_set<qint64>& inMove,
                             qint64 father) const;
    // The moved items' rows after row `afterPosition`, and the rows between
    // renumbered; true when a row changed.
    bool placeMovedInRows(std::vector<qint64>& rows, const std::vector<TaskProtocolMTG*>& moved,
                          const std::unordered_set<qint64>& inMove, qint64 afterPosition);
    // The moved items under `father`, but those whose group moves along,
    // losing the links that would loop there; true when one was placed.
    bool placeMovedUnderFather(const std::vector<TaskProtocolMTG*>& moved, const std::unordered_set<qint64>& inMove,
                               qint64 father);
    bool insertTasksInRows(std::vector<qint64>& rows, std::set<qint64>& ids, qint64 intoTask);
    // A block's items by row, with `rows` (every item's id in row order)
    // made first when it is not yet.
    // Asserts what a stored link must keep.
    void checkNewRelation(const Relation& relation, bool trial = false) const;
    std::vector<TaskProtocolMTG*> blockByRow(const std::vector<qint64>& block, std::vector<qint64>& rows);

    ProjectDocument* m_document = nullptr;
    std::unordered_map<qint64, std::unique_ptr<TaskProtocolMTG>> m_tasks;
    std::unordered_map<qint64, std::unique_ptr<Relation>> m_relations;
    FlatIDIndex<std::unordered_map<qint64, std::unique_ptr<TaskProtocolMTG>>> m_taskSlots;
    FlatIDIndex<std::unordered_map<qint64, std::unique_ptr<Relation>>> m_relationSlots;
    std::map<qint64, TaskProtocolMTG*> m_visibleTasks;
    std::map<qint64, Relation*> m_visibleRelations;
    std::unordered_map<qint64, std::unique_ptr<ResourcesProtocolGSME>> m_resources;
    std::vector<qint64> m_resourceOrder;
    std::map<qint64, std::unique_ptr<ConflictProtocol>> m_conflicts;
    CalendarStore m_calendars;
    std::unique_ptr<CVTimeLines> m_timeLines;
    qint64 m_taskCurID = 0;
    qint64 m_relationCurID = 0;
    qint64 m_resourceCurID = 0;
    qint64 m_conflictCurID = 0;
    std::vector<qint64> m_showingResources;
    QString m_title;
    QString m_path;
    QString m_notes;
    QStringList m_attachments;
    double m_duration = 0.0;
    double m_allHoursInProject = 0.0;
    bool m_blockSaveBoffer = false;
    bool m_blockReloadAllScreen = false;
    Direction m_direction = Direction::Forward;
    std::optional<double> m_startDate;
    std::optional<double> m_endDate;
    PlanEnds m_planEnds;
    quint64 m_itemStoreVersion = 0;
    // A count of the items' date moves.
    quint64 m_datesMovedCount = 0;
    // What the plan's graph, store and dates stood at when the read pass
    // worked out the path; none once another pass ran or none did.
    struct PathInputs {
        quint64 graph = 0;
        quint64 store = 0;
        quint64 dates = 0;
        std::optional<double> start;
        std::optional<double> end;
        bool operator==(const PathInputs&) const = default;
    };
    PathInputs pathInputs() const;
    std::optional<PathInputs> m_readPathInputs;
    // What the plan stood at when a pass (or marks taken over) last gave
    // every item its marks.
    struct PassStamp {
        PathInputs inputs;
        Direction direction = Direction::Forward;
        const void* lines = nullptr;
        quint64 linesChanges = 0;
        bool operator==(const PassStamp&) const = default;
    };
    PassStamp passStamp() const;
    void notePassRan() { m_passStamp = passStamp(); }
    bool takeOverCriticalMarks(const CriticalMarks& marks);
    std::optional<PassStamp> m_passStamp;
    // Whether the values read were repaired: marks taken from the plan they
    // were stored from no longer fit it.
    bool m_readRepaired = false;
    bool m_readAsStored = false;
    quint64 m_assignmentsVersion = 0;
    qint64 m_lastTaskEditedID = -1;
    std::unique_ptr<Project> m_base;
    bool m_blockOperation = false;
    bool m_blockCalculatingCriticalPath = false;
    // While an indent makes groups of items one after the other, each new
    // object takes the old one's place among the shown items, and the shown
    // items and links are made again once, when the command ends.
    bool m_holdViewReloads = false;
    bool m_viewReloadHeld = false;

    // Nested removals (a group's subtree) close the row gaps once, at the end.
    int m_removalDepth = 0;
    // Each item's place in the whole-plan re-date's order, by id, and the
    // place that re-date has reached.
    static constexpr std::size_t NotRedatingWholePlan = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> m_wholePlanPlaces;
    std::size_t m_wholePlanReached = NotRedatingWholePlan;
    bool m_wholePlanShortcut = true;
    WholePlanOrder m_wholePlanOrder;
    bool m_innerLayoutsKept = true;
    ProjectTitleNumbers m_titleNumbers{*this};
    ProjectGraphOrder m_graphOrder{*this};
    ProjectChangePass m_changePass{*this};
    ProjectFilter m_filter{*this};
    CalendarAnswers m_calendarAnswers;
};
