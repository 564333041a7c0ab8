// NetworkDiagramOrganizer: the bus, the selection and the edits the diagram makes.
#include "NetworkDiagramOrganizer.h"

#include "CVDocument.h"
#include "ConnectType.h"
#include "CriticalPaths.h"
#include "EditStep.h"
#include "Group.h"
#include "NDTaskView.h"
#include "NetworkDiagramConnect.h"
#include "NetworkDiagramListener.h"
#include "Notification.h"
#include "NotificationCenter.h"
#include "NotificationHandlers.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "PastedTitles.h"
#include "Project.h"
#include "ProjectOrginizer.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"
#include "UndoRedoManager.h"

#include <QVariantList>

#include <algorithm>

namespace {

using Type = LabelNetworkInfoViewLabelType;

// The values a change of an item's field or of a project setting touches.
std::vector<Type> typesForKey(const QString& key)
{
    // Item keys win over settings keys. A key known to neither gives an empty list, which
    // settingsFieldChanged ignores but refreshFields takes as an order to rebuild the whole grid.
    std::vector<Type> types = NDTaskView::typesForItemKey(key);
    return types.empty() ? NDTaskView::typesForSettingsKey(key) : types;
}

// These keys are added and removed as one set: observeSettings checks only the first to learn
// whether the set is already observed.
const QStringList& settingsKeys()
{
    static const QStringList keys = {ObservedKeys::durationFormat, ObservedKeys::effortUnitConversions,
                                     ObservedKeys::timeOfDay};
    return keys;
}

// Accepts a notification that carries one id or a list of ids. List entries that do not convert to
// a number are dropped, so [4, "x", 9] gives {4, 9}; any other object gives an empty result.
std::vector<qint64> idsOf(const Notification& notification)
{
    std::vector<qint64> ids;
    if (qint64 id = -1; notification.objectID(id)) {
        ids.push_back(id);
    } else if (notification.object().typeId() == QMetaType::QVariantList) {
        for (const QVariant& each : notification.object().toList()) {
            bool isNumber = false;
            const qint64 value = each.toLongLong(&isNumber);
            if (isNumber)
                ids.push_back(value);
        }
    }
    return ids;
}

} // namespace

NetworkDiagramOrganizer::~NetworkDiagramOrganizer()
{
    // The bus handlers and the settings observers capture `this`, so they have to go before the
    // members do.
    setDocument(nullptr);
}

NetworkDiagramOrganizer::RebuildBatch::RebuildBatch(NetworkDiagramOrganizer& organizer)
    : m_organizer(organizer)
{
    // Batches nest: a rebuild asked for inside one only sets the pending state, and the outermost
    // batch runs it once when it ends.
    ++m_organizer.m_batchDepth;
}

NetworkDiagramOrganizer::RebuildBatch::~RebuildBatch()
{
    if (--m_organizer.m_batchDepth == 0)
        m_organizer.flushRebuild();
}

// This is the document's own list, not a copy, so callers change the shared selection through it.
// It needs a document: callers check m_document or project() first.
std::vector<qint64>& NetworkDiagramOrganizer::selection() const
{
    return m_document->projectOrganizer()->selectedTaskID;
}

TaskProtocolMTG* NetworkDiagramOrganizer::liveItem(const NDTaskView& box) const
{
    // The box's item pointer may be stale after an undo, so it is only compared with the item the
    // project now has under that id and never dereferenced here. A box whose item was replaced
    // gives null until a rebuild binds it again.
    Project* plan = project();
    if (!plan || !box.viewID)
        return nullptr;
    TaskProtocolMTG* item = plan->taskFromID(*box.viewID);
    return item && item == box.task() ? item : nullptr;
}

std::optional<qint64> NetworkDiagramOrganizer::numberObject(const Notification& notification)
{
    qint64 id = -1;
    if (!notification.objectID(id))
        return std::nullopt;
    return id;
}

void NetworkDiagramOrganizer::setDocument(CVDocument* document)
{
    // Everything tied to the old document is undone while m_document still names it, because
    // stopObservingSettings looks up the current settings through that pointer.
    if (m_handlers)
        m_handlers->remove();
    m_handlers.reset();
    stopObservingSettings();
    m_drawingLocked = false;
    m_dirtyIDs.clear();
    m_document = document;
    m_orginizer.reset();
    if (!document)
        return;
    // The handlers call m_orginizer without a check, so it exists before they are declared and
    // added.
    m_orginizer = std::make_unique<ProjectOrginizer>(document);
    m_handlers = std::make_unique<NotificationHandlers>(document);
    declareHandlers();
    m_handlers->add();
    observeSettings();
}

void NetworkDiagramOrganizer::observeSettings()
{
    // Undo replaces the settings with a copy that has no observers: every
    // rebuild looks again.
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    m_observedSettings = settings;
    // The check makes repeated calls harmless: settings already observed are left as they are,
    // while a replaced copy gets the full set of observers again.
    if (!settings->hasSafeObserver(this, settingsKeys().front()))
        for (const QString& key : settingsKeys())
            settings->addSafeObserver(this, key, KeyValueObservingOptionNew,
                                      [this, key](const KeyValueChange&) { settingsFieldChanged(key); });
    // The switch is checked apart from the settings keys, since it is an object with observers of
    // its own.
    CriticalPaths* path = &settings->criticalPath();
    m_observedCriticalPath = path;
    if (!path->hasSafeObserver(this, ObservedKeys::enabled))
        path->addSafeObserver(this, ObservedKeys::enabled, KeyValueObservingOptionNew,
                              [this](const KeyValueChange&) { criticalPathSwitched(); });
}

void NetworkDiagramOrganizer::stopObservingSettings()
{
    // Settings (or a switch) that were replaced took their observers with them.
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    // The remembered addresses may belong to objects already gone. They are compared with the
    // current ones first, and observers are removed only where both are the same.
    if (settings && settings == m_observedSettings) {
        for (const QString& key : settingsKeys())
            settings->removeSafeObserver(this, key);
        if (&settings->criticalPath() == m_observedCriticalPath)
            m_observedCriticalPath->removeSafeObserver(this, ObservedKeys::enabled);
    }
    m_observedSettings = nullptr;
    m_observedCriticalPath = nullptr;
}

void NetworkDiagramOrganizer::declareHandlers()
{
    NotificationHandlers& on = *m_handlers;
    on.on(Notifications::IsTransformTask, [this](const Notification& n) {
        if (numberObject(n))
            requestRebuild(true);
    });
    on.on(Notifications::WillSelectAssignments, [this](const Notification& n) {
        if (const auto resource = numberObject(n))
            m_orginizer->selectAssignments(*resource);
    });
    on.on(Notifications::WillClearAssignments, [this](const Notification&) { m_orginizer->clearAssignments(); });
    on.on(Notifications::WillDeleteAssignments, [this](const Notification& n) {
        if (const auto resource = numberObject(n))
            m_orginizer->deleteAssignments(*resource);
    });
    on.on(Notifications::WillConnectTasks, [this](const Notification& n) {
        // The stored number is checked before anything is linked: a missing or unknown connect
        // type leaves the plan alone.
        const auto stored = numberObject(n);
        if (!stored || !isKnownConnectType(connectTypeFromStored(*stored)))
            return;
        // Rebuild requests that arrive while the links are made fall into this batch and end in a
        // single redraw.
        RebuildBatch batch(*this);
        if (m_orginizer->connectSelectedTasksWithConnectType(connectTypeFromStored(*stored)))
            requestRebuild(false);
    });
    on.on(Notifications::WillDisconnectTasks, [this](const Notification&) {
        RebuildBatch batch(*this);
        if (m_orginizer->disconnectTasks())
            requestRebuild(false);
    });
    on.on(Notifications::WillUndo, [this](const Notification&) { undoOrRedo(true); });
    on.on(Notifications::WillRedo, [this](const Notification&) { undoOrRedo(false); });
    on.on(Notifications::GConnectTask, [this](const Notification&) { requestRebuild(false); });
    on.on(Notifications::PConnectTasks, [this](const Notification&) { requestRebuild(false); });
    on.on(Notifications::PDidNewTask, [this](const Notification& n) { handleProjectAddTask(n); });
    on.on(Notifications::PDidDeleteTask, [this](const Notification&) { requestRebuild(false); });

    // Field changes, one observation for the whole diagram, routed by id.
    // Under the drawing lock they wait for the reload that ends the edit.
    on.on(Notifications::RefrashLockAllDrawNotifications, [this](const Notification& n) {
        // Unlocking catches up on what the lock held back. A changed structure asks for a rebuild,
        // which also merges with one already pending; otherwise only a pending request is run.
        m_drawingLocked = n.object().toBool();
        if (!m_drawingLocked && structureChanged())
            relationsChanged();
        else if (!m_drawingLocked)
            flushRebuild();
    });
    for (const QString& name : {Notifications::ChangeTask, Notifications::RefrashSideInfoViews,
                                Notifications::ChangeComplited, Notifications::RefrashAssigment}) {
        on.on(name, [this](const Notification& n) {
            // Ids seen under the lock gather in m_dirtyIDs, so that the reload after it can
            // refresh just those boxes. Without the lock each box is refreshed at once.
            for (qint64 id : idsOf(n)) {
                if (m_drawingLocked)
                    m_dirtyIDs.insert(id);
                else
                    itemFieldChanged(id, QString());
            }
        });
    }
    // A reload under the lock is the edit's own; the one after it counts.
    for (const QString& name : {Notifications::ReloadAllRowsInGantView, Notifications::ReloadAllInGantView}) {
        on.on(name, [this](const Notification&) {
            if (!m_drawingLocked)
                refreshAllValues();
        });
    }
    for (const QString& name : {Notifications::ChangeRelationsCount, Notifications::RemoveRelation}) {
        // structureChanged drops announcements of a state that is already drawn, so several of
        // them for one change do not each cause a rebuild.
        on.on(name, [this](const Notification&) {
            if (!m_drawingLocked && structureChanged())
                relationsChanged();
        });
    }
}

void NetworkDiagramOrganizer::undoOrRedo(bool undo)
{
    // The batch holds back rebuilds asked for while the project is being swapped, so boxes are
    // rebuilt only after undo or redo has returned.
    RebuildBatch batch(*this);
    // The project is replaced: every box's item may be gone.
    if (undo)
        m_orginizer->undo();
    else
        m_orginizer->redo();
    requestRebuild(false);
}

void NetworkDiagramOrganizer::handleProjectAddTask(const Notification& notification)
{
    // After adding several items the last one gets selected: {7, 8, 9} selects 9. An empty list
    // still asks for a rebuild but selects nothing.
    const std::vector<qint64> ids = idsOf(notification);
    if (notification.object().typeId() == QMetaType::QVariantList)
        requestRebuild(false, ids.empty() ? std::nullopt : std::optional<qint64>(ids.back()));
    else
        requestRebuild(false, numberObject(notification));
}

// Requests merge until one can run. A single `false` for keepSelection wins over any number of
// `true`, and the latest id given to select stays even if later calls name none. So (true),
// (false, 12), (true) made in one batch end as one rebuild that drops the old selection and
// selects 12.
void NetworkDiagramOrganizer::requestRebuild(bool keepSelection, std::optional<qint64> select)
{
    m_rebuildPending = true;
    m_pendingKeepSelection = m_pendingKeepSelection && keepSelection;
    if (select)
        m_pendingSelect = select;
    flushRebuild();
}

void NetworkDiagramOrganizer::flushRebuild()
{
    // A request held back here stays pending. The end of the outermost batch or the release of the
    // drawing lock calls this method again.
    if (!m_rebuildPending || m_batchDepth > 0 || m_drawingLocked)
        return;
    // The request is copied and reset before any drawing, so one that arrives during the redraw
    // counts as new instead of being wiped afterwards.
    const bool keep = m_pendingKeepSelection;
    const std::optional<qint64> select = m_pendingSelect;
    m_rebuildPending = false;
    m_pendingKeepSelection = true;
    m_pendingSelect.reset();
    // A rebuild reads every value anew, so ids waiting for a refresh are dropped with it.
    if (structureChanged()) {
        m_dirtyIDs.clear();
        drawTasksAndConnectsWithSavedSelected(keep);
    } else if (!keep) {
        // The same plan would give the same boxes: only the selection goes.
        deselectTaskViews();
    }
    if (!select)
        return;
    // Selecting comes after the redraw, as a newly added item has no box before it. An id without
    // a box is passed over.
    if (NDTaskView* box = taskViewForID(*select)) {
        setTaskViewSelected(*box, true);
        if (m_listener)
            m_listener->scrollBoxToVisible(*box);
    }
}

NetworkDiagramOrganizer::BuiltFrom NetworkDiagramOrganizer::builtFrom() const
{
    // The plan's address tells a replaced project apart, and the two version counters tell changes
    // within one. Without a project the default value stands for nothing built.
    const Project* plan = project();
    return plan ? BuiltFrom{plan, plan->graphVersion(), plan->itemStoreVersion()} : BuiltFrom();
}

bool NetworkDiagramOrganizer::structureChanged() const
{
    return !(builtFrom() == m_builtFrom);
}

void NetworkDiagramOrganizer::relationsChanged()
{
    // A command that adds items and links holds this back and rebuilds
    // once when it ends.
    Project* plan = project();
    if (plan && !plan->blockOperation())
        requestRebuild(true);
}

void NetworkDiagramOrganizer::criticalPathSwitched()
{
    if (m_listener)
        m_listener->diagramRecoloured();
}

void NetworkDiagramOrganizer::refreshFields(NDTaskView& box, const std::vector<LabelNetworkInfoViewLabelType>& types,
                                            std::vector<const NDTaskView*>& changed, bool& heightChanged)
{
    // A hidden box has no grid to refresh and is not reported as changed.
    if (!box.drawing)
        return;
    bool grew = false;
    if (types.empty())
        grew = box.buildRows(m_valueContext, m_measurer);
    // The call stands before `|| grew` on purpose: the other way round, the first height change
    // would short-circuit the loop and leave the later values stale.
    for (LabelNetworkInfoViewLabelType type : types)
        grew = box.refreshValue(type, m_valueContext, m_measurer) || grew;
    // `grew` is also true when the box shrank. With m_boxHeights set, the frame keeps its height
    // here.
    if (grew && !m_boxHeights)
        box.frame.setHeight(std::max(box.contentHeight(), NDTaskView::minimumHeight));
    // The flag gathers over several calls, so callers that refresh many boxes lay them out once at
    // the end.
    heightChanged = heightChanged || grew;
    changed.push_back(&box);
}

void NetworkDiagramOrganizer::itemFieldChanged(qint64 itemID, const QString& key)
{
    if (key == ObservedKeys::relations) {
        relationsChanged();
        return;
    }
    // With the structure changed, the boxes no longer match the plan, and a rebuild brings the new
    // value along anyway.
    if (structureChanged()) {
        relationsChanged();
        return;
    }
    NDTaskView* box = taskViewForID(itemID);
    if (!box || !liveItem(*box))
        return;
    std::vector<const NDTaskView*> changed;
    bool heightChanged = false;
    refreshFields(*box, typesForKey(key), changed, heightChanged);
    if (heightChanged)
        boxHeightChanged(*box);
    if (!changed.empty() && m_listener)
        m_listener->boxesChanged(changed);
}

void NetworkDiagramOrganizer::boxHeightChanged(NDTaskView& box)
{
    // The row pitch follows the tallest box: while it stays, the box is
    // centred in its cell again and only its own lines move; otherwise every
    // box moves.
    double tallest = 0;
    // With drawn boxes 60, 60 and 80 high, one growing from 60 to 70 leaves the tallest at 80, so
    // only that box is placed again. Growing to 90 raises the pitch by 10 and lays out all frames.
    for (const auto& other : m_taskViews)
        if (other->drawing)
            tallest = std::max(tallest, other->frame.height());
    const double pitch = 2 * topIndent + tallest;
    if (!box.drawing || pitch != m_maxHeightView) {
        layoutTaskFrames();
        return;
    }
    placeInCell(box, pitch);
    box.routeLines();
}

void NetworkDiagramOrganizer::refreshAllValues()
{
    Project* plan = project();
    if (!plan)
        return;
    // A pending rebuild covers every value, so refreshing single boxes first would be wasted work.
    if (m_rebuildPending) {
        flushRebuild();
        return;
    }
    if (structureChanged()) {
        relationsChanged();
        return;
    }
    // Only the items the edit named, unless it named none.
    std::vector<NDTaskView*> boxes;
    if (m_dirtyIDs.empty()) {
        for (const auto& box : m_taskViews)
            boxes.push_back(box.get());
    } else {
        for (qint64 id : m_dirtyIDs)
            if (NDTaskView* box = taskViewForID(id))
                boxes.push_back(box);
    }
    m_dirtyIDs.clear();
    // An item replaced without a change of structure (undo of a title)
    // leaves its box pointing at the old one: the next rebuild binds it.
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [this](const NDTaskView* box) { return !liveItem(*box); }),
                boxes.end());
    std::vector<const NDTaskView*> changed;
    bool heightChanged = false;
    for (NDTaskView* box : boxes)
        refreshFields(*box, {}, changed, heightChanged);
    // One layout after the loop serves all boxes, whereas itemFieldChanged can use the cheaper
    // boxHeightChanged for its single box.
    if (heightChanged)
        layoutTaskFrames();
    if (!changed.empty() && m_listener)
        m_listener->boxesChanged(changed);
}

void NetworkDiagramOrganizer::settingsFieldChanged(const QString& key)
{
    // The empty list has to stop here: refreshFields would read it as a rebuild of the grid of
    // every live box.
    const std::vector<LabelNetworkInfoViewLabelType> types = typesForKey(key);
    if (types.empty() || !project())
        return;
    std::vector<const NDTaskView*> changed;
    bool heightChanged = false;
    for (const auto& box : m_taskViews)
        if (liveItem(*box))
            refreshFields(*box, types, changed, heightChanged);
    if (heightChanged)
        layoutTaskFrames();
    if (!changed.empty() && m_listener)
        m_listener->boxesChanged(changed);
}

void NetworkDiagramOrganizer::announceSelection(const std::vector<const NDTaskView*>& changed)
{
    // Callers update both the boxes' `selected` flags and the id list before this call, as the
    // lines and the listener read the new state from them.
    if (changed.empty())
        return;
    // A line shared by two boxes shows the state of the box changed last.
    for (const NDTaskView* box : changed)
        box->selectionToLines();
    if (!m_listener)
        return;
    m_listener->boxesChanged(changed);
    m_listener->selectionChanged(selection());
}

void NetworkDiagramOrganizer::deselectTaskViews()
{
    if (!m_document)
        return;
    std::vector<const NDTaskView*> changed;
    for (qint64 id : selection()) {
        NDTaskView* box = taskViewForID(id);
        if (box && box->selected) {
            box->selected = false;
            changed.push_back(box);
        }
    }
    // The list may hold ids whose box is missing or not marked selected. Clearing them changes the
    // selection but no box, and announceSelection stays silent for an empty list, so the listener
    // is told directly.
    const bool hadIDs = !selection().empty();
    selection().clear();
    if (changed.empty() && hadIDs && m_listener)
        m_listener->selectionChanged(selection());
    announceSelection(changed);
}

void NetworkDiagramOrganizer::selectAllTaskViews()
{
    if (!m_document)
        return;
    std::vector<const NDTaskView*> changed;
    std::vector<qint64>& ids = selection();
    for (const auto& box : m_taskViews) {
        // Boxes already selected are skipped, which keeps their ids from entering the list twice
        // and leaves them ahead of the new ones.
        if (box->drawing && !box->selected && box->viewID) {
            box->selected = true;
            ids.push_back(*box->viewID);
            changed.push_back(box.get());
        }
    }
    announceSelection(changed);
}

void NetworkDiagramOrganizer::setTaskViewSelected(NDTaskView& box, bool selected)
{
    if (!m_document || !box.viewID)
        return;
    std::vector<qint64>& ids = selection();
    // Removing the id first prevents duplicates and moves a box selected again to the end:
    // selecting 3 in {3, 5, 8} gives {5, 8, 3}. The order matters, as addTaskAfterSelection and
    // deleteSelectedTasks take the last id as the item edited last.
    ids.erase(std::remove(ids.begin(), ids.end(), *box.viewID), ids.end());
    if (selected)
        ids.push_back(*box.viewID);
    box.selected = selected;
    announceSelection({&box});
}

void NetworkDiagramOrganizer::clickTaskView(NDTaskView& box, bool shift, bool toggle)
{
    if (!m_document || !box.viewID)
        return;
    if (shift || toggle) {
        // Shift always selects, even a box already selected, and wins when both flags are set;
        // toggle alone flips the state.
        setTaskViewSelected(box, shift || !box.selected);
        return;
    }
    std::vector<qint64>& ids = selection();
    // A plain click on the only selected box deselects it. If others are selected too, the click
    // keeps this box and drops the rest.
    const bool onlyThis = box.selected && ids.size() == 1 && ids.front() == *box.viewID;
    std::vector<const NDTaskView*> changed;
    for (qint64 id : ids) {
        NDTaskView* other = taskViewForID(id);
        if (other && other != &box && other->selected) {
            other->selected = false;
            changed.push_back(other);
        }
    }
    ids.clear();
    box.selected = !onlyThis;
    if (box.selected)
        ids.push_back(*box.viewID);
    // The clicked box goes last, so lines it shares with a box just deselected end up showing its
    // state.
    changed.push_back(&box);
    announceSelection(changed);
}

int NetworkDiagramOrganizer::selectedCount() const
{
    return m_document ? int(selection().size()) : 0;
}

void NetworkDiagramOrganizer::addTaskAfterSelection(TaskType kind)
{
    Project* plan = project();
    // A kind that does not survive the round trip through its stored form is refused before
    // anything is touched.
    if (!plan || !TaskProtocolMTG::kindFromStored(TaskProtocolMTG::storedKind(kind)))
        return;
    RebuildBatch batch(*this);
    qint64 anchor = -1;
    // The new item follows the last selected one. -1 means no anchor, used when nothing is
    // selected or the last id has no box; then no relation is made either.
    if (!selection().empty()) {
        plan->setLastTaskEditedID(selection().back());
        if (taskViewForID(selection().back()))
            anchor = selection().back();
    }
    qint64 added = -1;
    {
        // The inner scope closes the edit step before the batch ends, so the diagram is rebuilt
        // from the finished edit.
        EditStep step(m_document, anchor, {.blockOperation = true});
        added = plan->addNewTask(kind, anchor);
        if (added < 0)
            return;
        if (anchor >= 0)
            Relation::createDefaultFrom(anchor, added, m_document);
        // The announcement reaches handleProjectAddTask, whose request makes the rebuild select
        // the new item and scroll to it.
        step.then().select(QVariantList{added}).announce(Notifications::PDidNewTask, added);
    }
}

void NetworkDiagramOrganizer::deleteSelectedTasks()
{
    Project* plan = project();
    if (!plan || selection().empty())
        return;
    RebuildBatch batch(*this);
    // A copy is taken because the live list may change while items are removed.
    const std::vector<qint64> selected = selection();
    plan->setLastTaskEditedID(selected.back());
    // Bottom up, so that a removal never shifts the rows still to go.
    const std::vector<qint64> ids = TaskOrderings(*plan).reversedTaskIDsSortedByPosition(selected);
    EditStep step(m_document, selected.back(), {.blockOperation = true});
    // With three ids the calculation is blocked, blocked, then released just before the third
    // removal, so it need not run for the states in between.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The critical path waits for the last removal.
        plan->setBlockCalculatingCriticalPath(i + 1 < ids.size());
        // An id may no longer be in the plan when its turn comes, so each is looked up again.
        if (plan->taskFromID(ids[i]))
            plan->removeTask(ids[i]);
    }
    step.then().announce(Notifications::PDidDeleteTask);
}

void NetworkDiagramOrganizer::toggleGroupCollapsed(NDGroup& box)
{
    // Only a live group whose flag the box has already read can be toggled; the new state is the
    // opposite of what the box shows.
    TaskProtocolMTG* item = liveItem(box);
    Group* group = item ? item->asGroup() : nullptr;
    if (!group || !box.isCollapsed)
        return;
    // How the diagram shows a group is no undo step, but a counted change:
    // the history must not take a state without it for the current one.
    group->setCollapsedInUIND(!*box.isCollapsed);
    if (m_document)
        m_document->updateChangeCount(EditedDocument::ChangeDone);
    // Drawing is called directly, as flushRebuild would skip it when the plan and its versions are
    // the same as at the last build.
    drawTasksAndConnectsWithSavedSelected(false);
}

void NetworkDiagramOrganizer::beginTitleEdit(const NDTaskView& box)
{
    Project* plan = project();
    if (!plan || !box.viewID)
        return;
    // The former last edited id is saved before it is overwritten, so that endTitleEdit can put it
    // back.
    m_titleEdit = TitleEdit{plan, plan->lastTaskEditedID()};
    // Named before the state is kept: undo shows the item.
    plan->setLastTaskEditedID(*box.viewID);
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), m_document);
    // The serial is read after the state was kept, so later differences stand for changes made
    // while the editor is open.
    m_titleEdit->changeSerial = m_document->changeSerial();
}

bool NetworkDiagramOrganizer::endTitleEdit()
{
    // Taking the record out closes the edit, so a second call returns false and restores nothing.
    const std::optional<TitleEdit> edit = std::exchange(m_titleEdit, std::nullopt);
    if (!edit)
        return false;
    // An undo in between put another plan in place: its own naming stays.
    if (Project* plan = project(); plan && plan == edit->plan)
        plan->setLastTaskEditedID(edit->editedBefore);
    return true;
}

bool NetworkDiagramOrganizer::titleEditStateHeld() const
{
    const UndoRedoManager* history = m_document ? m_document->undoRedoManager() : nullptr;
    // The kept state counts only while the edit is open, the plan is the same and the history
    // still has its buffer.
    return m_titleEdit && m_titleEdit->plan == project() && history && history->hasBuffer();
}

bool NetworkDiagramOrganizer::changedDuringTitleEdit() const
{
    // Once endTitleEdit has run this always gives false, so both callers ask before they end the
    // edit.
    return titleEditStateHeld() && m_titleEdit->changeSerial != m_document->changeSerial();
}

void NetworkDiagramOrganizer::cancelTitleEdit()
{
    // A command run while the editor was open changed the plan from the
    // state the edit kept: that state is the command's undo step.
    const bool changed = changedDuringTitleEdit();
    if (endTitleEdit() && m_document)
        NotificationCenter::defaultCenter().post(changed ? Notifications::UndoManagerMoveBufferProjectToList
                                                         : Notifications::UndoManagerCleanBuffer,
                                                 QVariant(), m_document);
}

void NetworkDiagramOrganizer::commitTitleEdit(NDTaskView& box, const QString& text)
{
    TaskProtocolMTG* item = liveItem(box);
    if (!item) {
        cancelTitleEdit();
        return;
    }
    // An imported title over the limit stays whole when the edit left it
    // as it was; only a changed text is cut, never inside a character pair.
    const QString title = text == item->title() ? text : PastedTitles::cut(text, NDTaskView::maximumTitleLength);
    // An empty title is never stored: the item keeps its old one and the edit counts as unchanged.
    const bool changed = !title.isEmpty() && title != item->title();
    // The state kept when the edit began is the step, unless another edit
    // used it up or a command changed the plan meanwhile: then that state
    // is the command's step, and the title takes a fresh one.
    const bool interim = changedDuringTitleEdit();
    const bool kept = !interim && titleEditStateHeld();
    endTitleEdit();
    // The command's state enters the undo list before the title's step begins, which keeps the two
    // steps in the order they happened.
    if (interim)
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerMoveBufferProjectToList, QVariant(),
                                                 m_document);
    {
        // `Taken` goes with the state kept when editing began. In the other cases, after a command
        // or with the buffer used up, the step asks for `Buffer` instead.
        EditStep step(m_document, item->uniqueID(),
                      {.undo = kept ? EditStep::Undo::Taken : EditStep::Undo::Buffer, .movesNothing = true});
        if (changed)
            item->title(title);
        step.setChanged(changed);
    }
    // This is posted even when the title did not change, and only after the step's scope has
    // closed.
    NotificationCenter::defaultCenter().post(Notifications::TTTitle, QVariant(), m_document);
}
