#include "GanttCommandReceiver.h"

#include "CVDocument.h"
#include "EditStep.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "PastedTitles.h"
#include "Project.h"
#include "Relation.h"
#include "Task.h"
#include "TaskDragData.h"
#include "TaskOrderings.h"
#include "TaskPasteboard.h"
#include "TaskProtocolMTG.h"
#include "UndoRedoManager.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

std::vector<qint64> idsFrom(const QVariant& object)
{
    std::vector<qint64> ids;
    if (object.typeId() == QMetaType::QVariantList) {
        const QVariantList list = object.toList();
        ids.reserve(list.size());
        for (const QVariant& id : list)
            ids.push_back(id.toLongLong());
    } else if (object.isValid()) {
        ids.push_back(object.toLongLong());
    }
    return ids;
}

QVariantList listOf(const std::vector<qint64>& ids)
{
    QVariantList list;
    list.reserve(qsizetype(ids.size()));
    for (qint64 id : ids)
        list.append(id);
    return list;
}

} // namespace

GanttCommandReceiver::GanttCommandReceiver(CVDocument* document)
    : m_document(document)
    , m_organizer(document)
    , m_handlers(document)
{
    declareHandlers();
    // The history listens from the start, so that the first command is undoable.
    m_document->undoRedoManager();
}

GanttCommandReceiver::~GanttCommandReceiver() = default;

Project* GanttCommandReceiver::project() const
{
    return m_document->project();
}

void GanttCommandReceiver::post(const QString& name, const QVariant& object)
{
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

void GanttCommandReceiver::declareHandlers()
{
    // Requests to select ("SelectTask") go to the chart's row organiser,
    // which sets the selection and tells it here.
    m_handlers.on(Notifications::ChangedSelectedTask,
                  [this](const Notification& n) { selectTasks(idsFrom(n.object())); });
    m_handlers.on(Notifications::MoveCopyInPosition,
                  [this](const Notification& n) { copyOrMove(PositionObject::fromVariant(n.object())); });
    m_handlers.on(Notifications::WillUndo, [this](const Notification&) { undo(); });
    m_handlers.on(Notifications::WillRedo, [this](const Notification&) { redo(); });
    m_handlers.on(Notifications::WillAddTask, [this](const Notification& n) { addTask(n.object().toInt()); });
    m_handlers.on(Notifications::GDeleteTask, [this](const Notification&) { deleteTask(); });
    m_handlers.on(Notifications::WillConnectTasks,
                  [this](const Notification& n) { connectTasks(connectTypeFromStored(n.object().toUInt())); });
    m_handlers.on(Notifications::WillDisconnectTasks, [this](const Notification&) { disconnectTasks(); });
    m_handlers.on(Notifications::WillSelectAssignments,
                  [this](const Notification& n) { m_organizer.selectAssignments(n.object().toLongLong()); });
    m_handlers.on(Notifications::WillDeleteAssignments,
                  [this](const Notification& n) { m_organizer.deleteAssignments(n.object().toLongLong()); });
    m_handlers.on(Notifications::WillClearAssignments, [this](const Notification&) { m_organizer.clearAssignments(); });
    m_handlers.on(Notifications::WillCopyTasks, [this](const Notification&) { copySelection(); });
    m_handlers.on(Notifications::WillCutTasks, [this](const Notification&) { cutSelection(); });
    m_handlers.on(Notifications::GroupTasks, [this](const Notification&) { groupTasks(); });
    m_handlers.on(Notifications::UngroupTasks, [this](const Notification&) { ungroupTasks(); });
}

void GanttCommandReceiver::viewWillAppear()
{
    if (!isRegistered())
        m_handlers.add();
}

void GanttCommandReceiver::viewWillDisappear()
{
    m_handlers.remove();
}

void GanttCommandReceiver::selectTasks(std::vector<qint64> ids)
{
    m_organizer.setSelectedTaskID(std::move(ids));
    if (m_selectionChanged)
        m_selectionChanged(m_organizer.selectedTaskID());
}

void GanttCommandReceiver::addTask(int kind)
{
    if (kind < 1 || kind > 3)
        return;
    const std::vector<qint64>& selection = m_organizer.selectedTaskID();
    const qint64 anchor = selection.empty() ? -1 : selection.back();
    EditStep step(m_document, anchor);
    const qint64 added = project()->addNewTask(static_cast<TaskType>(kind), anchor);
    step.then().select(QVariantList{added}).announce(Notifications::PDidNewTask, added).scrollTo(added);
}

void GanttCommandReceiver::deleteTask()
{
    removeSelection();
}

bool GanttCommandReceiver::removeSelection()
{
    Project* plan = project();
    const std::vector<qint64> selection = m_organizer.selectedTaskID();
    if (selection.empty())
        return false;
    const qint64 last = selection.back();
    plan->setLastTaskEditedID(last);
    std::vector<qint64> shown;
    shown.reserve(plan->tasks().size());
    for (const auto& [id, item] : plan->tasks())
        shown.push_back(id);
    const std::vector<qint64> order = TaskOrderings(*plan).taskIDsSortedByPosition(std::move(shown));
    const auto lastAt = std::find(order.begin(), order.end(), last);
    if (lastAt == order.end())
        return false;
    const std::vector<qint64> bottomUp = TaskOrderings(*plan).reversedTaskIDsSortedByPosition(selection);

    EditStep step(m_document, last);
    plan->removeTasks(bottomUp);

    // The nearest item that survived, below the last selected one in the
    // order before the deletion, or above it when none below survived (the
    // neighbours may have gone with the selection or inside a deleted group).
    qint64 next = -1;
    for (auto it = lastAt + 1; it != order.end() && next < 0; ++it)
        if (plan->taskFromID(*it))
            next = *it;
    for (auto it = std::make_reverse_iterator(lastAt); it != order.rend() && next < 0; ++it)
        if (plan->taskFromID(*it))
            next = *it;
    step.then()
        .select(next < 0 ? QVariantList() : QVariantList{next})
        .reloadResources()
        .scrollTo()
        .announce(Notifications::PDidDeleteTask);
    return true;
}

void GanttCommandReceiver::groupTasks()
{
    const std::vector<qint64>& selection = m_organizer.selectedTaskID();
    if (selection.empty())
        return;
    Project* plan = project();
    EditStep step(m_document, selection.back());
    const qint64 group = plan->groupTasks(std::set<qint64>(selection.begin(), selection.end()));
    plan->setLastTaskEditedID(group);
    step.then()
        .select(QVariantList{group})
        .announce(Notifications::ChangedSelectedTask, QVariantList{group})
        .scrollTo(group)
        .announce(Notifications::PGroupTask, group);
}

void GanttCommandReceiver::ungroupTasks()
{
    const std::vector<qint64> selection = m_organizer.selectedTaskID();
    Project* plan = project();
    const auto isGroup = [plan](qint64 id) {
        const TaskProtocolMTG* item = plan->taskFromID(id);
        return item && item->kind() == TaskType::Group;
    };
    const auto first = std::find_if(selection.begin(), selection.end(), isGroup);
    if (first == selection.end())
        return;
    EditStep step(m_document, *first);
    for (auto it = first; it != selection.end(); ++it) {
        // Ids of items that are not groups are passed over.
        TaskProtocolMTG* item = plan->taskFromID(*it);
        if (!item || item->kind() != TaskType::Group)
            continue;
        // A copy: the move edits the group's own list.
        const IDSet& held = static_cast<Group*>(item)->allChildrens();
        const std::set<qint64> children(held.begin(), held.end());
        plan->moveTasks(children, *it, false);
        plan->removeTask(*it);
    }
    step.then().select().scrollTo();
}

void GanttCommandReceiver::indent()
{
    if (!m_organizer.selectedTaskID().empty())
        project()->moveTasksRight(m_organizer.selectedTaskID());
}

void GanttCommandReceiver::outdent()
{
    if (!m_organizer.selectedTaskID().empty())
        project()->moveTasksLeft(m_organizer.selectedTaskID());
}

Pasteboard& GanttCommandReceiver::pasteboard() const
{
    return m_pasteboard ? *m_pasteboard : Pasteboard::general();
}

void GanttCommandReceiver::copySelection()
{
    const std::vector<qint64> selection = m_organizer.selectedTaskID();
    DataContainer* clipboard = m_document->dataContainer();
    std::vector<qint64> heldForCopy = std::exchange(clipboard->tasksIDsForCopy, selection);
    std::vector<qint64> heldForMove = std::exchange(clipboard->tasksIDsForMove, {});
    // Nothing left to copy leaves the pasteboard as it was.
    const std::optional<TaskPasteboardEntry> entry = TaskPasteboard::entryFor(*m_document, selection, false);
    if (!entry)
        return;
    // Other programs get the copied titles beside the items.
    QString error;
    if (!TaskPasteboard::write(pasteboard(), *entry, TaskPasteboard::copiedTitles(*project(), selection), &error)) {
        // Nothing was copied: what a paste takes stays as it was.
        clipboard->tasksIDsForCopy = std::move(heldForCopy);
        clipboard->tasksIDsForMove = std::move(heldForMove);
        post(Notifications::ShowErrorMessage, error);
        return;
    }
    post(Notifications::MoveCopyModeChanged, true);
}

void GanttCommandReceiver::cutSelection()
{
    const std::vector<qint64> selection = m_organizer.selectedTaskID();
    // The deletion goes by the last selected item, which must be shown.
    if (selection.empty() || !project()->tasks().count(selection.back()))
        return;
    const std::optional<TaskPasteboardEntry> entry = TaskPasteboard::entryFor(*m_document, selection, true);
    if (!entry)
        return;
    // The archived copies go first: what the deletion takes can always come
    // back. Items that cannot be copied are not cut.
    QString error;
    if (!TaskPasteboard::write(pasteboard(), *entry, QString(), &error)) {
        post(Notifications::ShowErrorMessage, error);
        return;
    }
    post(Notifications::MoveCopyModeChanged, true);
    removeSelection();
    DataContainer* clipboard = m_document->dataContainer();
    clipboard->tasksIDsForMove.clear();
    for (const TaskArchiveData& item : entry->items)
        clipboard->tasksIDsForMove.push_back(item.uniqueID);
    clipboard->tasksIDsForCopy.clear();
}

qint64 GanttCommandReceiver::newParentFor(PositionObject where) const
{
    const TaskProtocolMTG* anchor = project()->taskFromID(where.ID);
    if (!anchor)
        return -1;
    if (where.position == PositionObject::Inside)
        return where.ID;
    // After a group its items become the group's last children.
    if (where.position != PositionObject::Before && anchor->kind() == TaskType::Group)
        return where.ID;
    return anchor->father();
}

EditStep::Options GanttCommandReceiver::pasteStep()
{
    // The selection goes first: the paste selects what it put in.
    return {.undo = EditStep::Undo::Buffer, .emptySelectionFirst = true, .blockOperation = true};
}

void GanttCommandReceiver::endPaste(EditStep& step, const std::vector<qint64>& pasted)
{
    // Nothing came in: the buffered state is no step to undo.
    step.setChanged(!pasted.empty());
    step.then().reloadResources();
    if (!pasted.empty())
        step.then().select(QVariantList{pasted.back()}).scrollTo(QVariantList{pasted.back()});
}

std::vector<qint64> GanttCommandReceiver::copyOrMove(PositionObject where)
{
    m_lastRefusal.clear();
    Project* plan = project();
    if (!isKnownPastePosition(where.position))
        return {};
    if (where.position == PositionObject::AfterNoRow)
        where.ID = -1;
    if (where.ID >= 0 && !plan->taskFromID(where.ID)) {
        m_lastRefusal = QStringLiteral("The item to paste at is gone.");
        return {};
    }
    if (where.position == PositionObject::Inside && where.ID < 0)
        return {};

    const TaskPasteboard::ReadResult read = TaskPasteboard::read(pasteboard());
    // Items an earlier run copied (a clipboard keeper held them over) are
    // not this run's to read, but the titles beside them are text like any.
    if (read.foreign) {
        if (const std::optional<QString> titles = TaskPasteboard::anyText(pasteboard()))
            return pasteText(*titles, where);
    }
    if (!read.entry && !read.error.isEmpty()) {
        m_lastRefusal = read.error;
        return {};
    }
    if (read.entry) {
        const TaskPasteboardEntry& entry = *read.entry;
        const bool sameDocument = entry.document == TaskPasteboard::documentToken(*m_document);
        if (sameDocument && !entry.cut) {
            std::vector<qint64> present;
            for (qint64 id : entry.ids)
                if (plan->taskFromID(id))
                    present.push_back(id);
            // The copied items are all gone: their archived copies stand in.
            if (!present.empty())
                return pasteCopies(present, where);
        }
        // Its undo shows where the paste went in, not an item edited before it.
        EditStep step(m_document, where.ID, pasteStep());
        std::vector<qint64> pasted = pasteArchivedItems(entry, where, sameDocument);
        if (sameDocument && entry.cut && !pasted.empty()) {
            // What came back is now what a next paste copies.
            DataContainer* clipboard = m_document->dataContainer();
            clipboard->tasksIDsForCopy = pasted;
            clipboard->tasksIDsForMove.clear();
            // Should they not fit on the pasteboard, the user is told and
            // the pasteboard keeps what it held.
            QString error;
            if (const auto copied = TaskPasteboard::entryFor(*m_document, pasted, false); copied
                && !TaskPasteboard::write(pasteboard(), *copied, TaskPasteboard::copiedTitles(*plan, pasted), &error))
                post(Notifications::ShowErrorMessage, error);
        }
        endPaste(step, pasted);
        return pasted;
    }
    // Text without items, whatever this document copied or cut before: the
    // pasteboard now holds what another program (or a Copy of titles) left.
    if (const std::optional<QString> text = TaskPasteboard::text(pasteboard()))
        return pasteText(*text, where);
    return {};
}

std::vector<qint64> GanttCommandReceiver::pasteCopies(const std::vector<qint64>& ids, PositionObject where)
{
    Project* plan = project();
    const std::vector<qint64> outer = plan->getUpperLevelsTasks(ids);
    const std::set<qint64> items(outer.begin(), outer.end());
    // A copy placed inside a copied group would leave that group out of
    // the copy: refused whole.
    const std::set<qint64> copied = plan->getFullListForCopyFrom(items);
    const qint64 parent = newParentFor(where);
    std::size_t steps = 0;
    for (const TaskProtocolMTG* at = plan->taskFromID(parent); at && steps <= copied.size();
         at = plan->taskFromID(at->father()), ++steps) {
        if (copied.count(at->uniqueID()) && at->kind() == TaskType::Group) {
            m_lastRefusal = QStringLiteral("Items cannot be pasted into their own group.");
            return {};
        }
    }
    EditStep step(m_document, where.ID, pasteStep());
    std::vector<qint64> pasted = where.position == PositionObject::Inside
                                           ? plan->copyAndInsertTasks(items, where.ID)
                                           : plan->copyTasks(items, where.ID, where.position != PositionObject::Before);
    endPaste(step, pasted);
    return pasted;
}

void GanttCommandReceiver::placeAt(const std::set<qint64>& ids, PositionObject where)
{
    if (where.position == PositionObject::Inside) {
        std::set<qint64> inside = ids;
        project()->insertTasks(inside, where.ID);
    } else {
        project()->moveTasks(ids, where.ID, where.position != PositionObject::Before);
    }
}

std::vector<qint64> GanttCommandReceiver::pasteArchivedItems(const TaskPasteboardEntry& entry, PositionObject where,
                                                             bool sameDocument)
{
    Project* plan = project();
    // Cut items come back under their own ids when nothing took them (an
    // undone cut brought the items themselves back: then they are copied).
    bool keepIds = sameDocument && entry.cut;
    for (const TaskArchiveData& item : entry.items)
        keepIds = keepIds && !plan->taskFromID(item.uniqueID) && item.uniqueID < plan->taskCurID();

    // The archived items stand as sources outside any plan; each placed
    // item is made from its source.
    std::vector<std::unique_ptr<TaskProtocolMTG>> owned;
    std::vector<TaskProtocolMTG*> sources;
    std::vector<TaskArchiveData> stored;
    owned.reserve(entry.items.size());
    for (TaskArchiveData data : entry.items) {
        data.relations.clear();
        data.childrens.clear();
        data.conflictes.clear();
        // People and materials are the document's own: another document's
        // ids would name others or nobody.
        std::vector<qint64> keys;
        std::vector<double> values;
        for (std::size_t i = 0; sameDocument && i < std::min(data.resourcesKeys.size(), data.resourcesValues.size()); ++i) {
            if (plan->resourceFromID(data.resourcesKeys[i])) {
                keys.push_back(data.resourcesKeys[i]);
                values.push_back(data.resourcesValues[i]);
            }
        }
        data.resourcesKeys = std::move(keys);
        data.resourcesValues = std::move(values);
        std::unique_ptr<TaskProtocolMTG> source = TaskProtocolMTG::deserializedAnyTask(data, nullptr);
        if (!source)
            continue;
        sources.push_back(source.get());
        owned.push_back(std::move(source));
        stored.push_back(std::move(data));
    }
    if (sources.empty())
        return {};
    const std::vector<qint64> sourceIDs = Project::taskIDsWithTaskObjects(sources);

    std::vector<TaskProtocolMTG*> placed;
    if (keepIds) {
        for (TaskArchiveData data : stored) {
            data.father = -1;
            data.curentPosition = plan->taskCount();
            if (std::unique_ptr<TaskProtocolMTG> item = TaskProtocolMTG::deserializedAnyTask(data, m_document))
                placed.push_back(plan->addTasksObject(std::move(item)));
        }
    } else {
        placed = plan->makeTasksCopyFrom(sources);
    }
    {
        Project::ChangeScope scope(plan);
        plan->restoreFatherChildRelationsFor(placed, sources, sourceIDs);
        plan->requestReloadDates(-1);
    }
    if (!keepIds)
        plan->setDatesPositionsForTasks(placed, sources);
    if (!sameDocument)
        keepWithinPlan(placed);

    std::unordered_map<qint64, qint64> placedID;
    for (std::size_t k = 0; k < std::min(placed.size(), sourceIDs.size()); ++k)
        placedID.emplace(sourceIDs[k], placed[k]->uniqueID());
    for (const RelationArchiveData& link : entry.links) {
        const auto from = placedID.find(link.from);
        const auto to = placedID.find(link.to);
        if (from != placedID.end() && to != placedID.end())
            Relation::createDefaultFrom(from->second, to->second, connectTypeFromStored(link.type),
                                        link.connectionTimeBuffer, m_document);
    }
    if (sameDocument && entry.cut) {
        // A cut item's links to what stayed come back where that item still
        // is and no loop would close (the link's own creation checks).
        for (const RelationArchiveData& link : entry.outsideLinks) {
            const auto from = placedID.find(link.from);
            const auto to = placedID.find(link.to);
            const qint64 fromID = from != placedID.end() ? from->second : link.from;
            const qint64 toID = to != placedID.end() ? to->second : link.to;
            if (plan->taskFromID(fromID) && plan->taskFromID(toID))
                Relation::createDefaultFrom(fromID, toID, connectTypeFromStored(link.type), link.connectionTimeBuffer,
                                            m_document);
        }
    }

    std::set<qint64> top;
    for (std::size_t k = 0; k < std::min(placed.size(), sources.size()); ++k)
        if (!placedID.count(sources[k]->father()))
            top.insert(placed[k]->uniqueID());
    placeAt(top, where);
    {
        Project::ChangeScope scope(plan);
        for (TaskProtocolMTG* item : placed)
            item->refreshResources();
    }
    plan->formWBSStrings();
    plan->reloadTasks();
    post(Notifications::ChangeRelationsCount);
    return TaskOrderings(*plan).taskIDsSortedByPosition(Project::taskIDsWithTaskObjects(placed));
}

void GanttCommandReceiver::keepWithinPlan(const std::vector<TaskProtocolMTG*>& items)
{
    // Items from another plan keep their dates, but not before this plan's
    // start (forward) or after its end (backward); the groups follow their
    // children.
    Project* plan = project();
    const bool forward = plan->direction() == Direction::Forward;
    const std::optional<double> bound = forward ? plan->startDate() : plan->endDate();
    if (!bound)
        return;
    for (TaskProtocolMTG* item : items) {
        if (forward && item->startDate() && *item->startDate() < *bound) {
            if (Task* task = TaskProtocolMTG::asTask(item))
                task->startDate(*bound);
            else if (MileStone* milestone = TaskProtocolMTG::asMileStone(item))
                milestone->startDate(*bound);
        } else if (!forward && item->endDate() && *item->endDate() > *bound) {
            if (Task* task = TaskProtocolMTG::asTask(item))
                task->endDate(*bound);
            else if (MileStone* milestone = TaskProtocolMTG::asMileStone(item))
                milestone->endDate(*bound);
        }
    }
}

std::vector<qint64> GanttCommandReceiver::pasteText(const QString& text, PositionObject where)
{
    const QStringList lines = PastedTitles::fromText(text);
    // No line left: nothing to paste and no undo step.
    if (lines.isEmpty())
        return {};
    Project* plan = project();
    qint64 anchor = where.position == PositionObject::AfterNoRow ? -1 : where.ID;
    if (anchor >= 0 && !plan->taskFromID(anchor))
        anchor = -1;
    EditStep step(m_document, anchor, {.undo = EditStep::Undo::Buffer});
    std::vector<qint64> added;
    added.reserve(std::size_t(lines.size()));
    // The first line goes where a new task after the anchor goes; the rest
    // are added at the end, where nothing moves, and then moved after it in
    // one step, so that a long text does not shift the rows below once per line.
    added.push_back(plan->addNewTask(TaskType::Task, lines.front(), anchor));
    // Each after the one added before it, at the end: numbered after it.
    qint64 end = -1;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        end = plan->addNewTask(TaskType::Task, lines[k], end);
        added.push_back(end);
    }
    if (added.size() > 1) {
        const std::vector<qint64> rest(added.begin() + 1, added.end());
        plan->moveTasks(std::set<qint64>(rest.begin(), rest.end()), added.front(), true);
    }
    // The lines go where the menu's place said: before the anchor, or in it
    // as its first children (a task taking them becomes a group). They are
    // first gathered after the first line, not placed there directly: passing
    // through its parent pulls them up to that parent's later start, as the
    // first line was when it was made, so the lines of a paste start alike.
    if (anchor >= 0 && (where.position == PositionObject::Before || where.position == PositionObject::Inside))
        placeAt(std::set<qint64>(added.begin(), added.end()), {where.position, anchor});
    step.setChanged(true);
    step.then().reloadResources().select(listOf(added));
    return added;
}

bool GanttCommandReceiver::dropTasks(const QMimeData* data, PositionObject where)
{
    m_lastRefusal.clear();
    Project* plan = project();
    const std::optional<std::vector<qint64>> ids = TaskDragData::idsForDrop(data, *m_document);
    if (!ids) {
        m_lastRefusal = QStringLiteral("The dragged items are not this document's.");
        return false;
    }
    if (where.position == PositionObject::AfterNoRow)
        where.ID = -1;
    const std::vector<qint64> outer = plan->getUpperLevelsTasks(*ids);
    if (!TaskDragData::acceptsDrop(*plan, outer, where.ID, where.position)) {
        m_lastRefusal = QStringLiteral("Items cannot be moved into themselves.");
        return false;
    }
    // Where every item stands, to tell whether the drop changed anything.
    auto places = [plan]() {
        std::vector<std::pair<qint64, qint64>> at;
        at.reserve(plan->tasks().size());
        for (const auto& [id, item] : plan->tasks())
            at.emplace_back(item->father(), item->curentPosition());
        return at;
    };
    const auto before = places();
    EditStep step(m_document, outer.back(), {.undo = EditStep::Undo::Buffer});
    placeAt(std::set<qint64>(outer.begin(), outer.end()), where);
    const bool changed = places() != before;
    // A drop that left everything where it was is no step.
    step.setChanged(changed);
    step.then().select(listOf(TaskOrderings(*plan).taskIDsSortedByPosition(outer)));
    return changed;
}
