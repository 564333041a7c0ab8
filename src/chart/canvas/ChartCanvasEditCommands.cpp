// The chart's edit commands: the context menu, which a secondary click opens
// for the row under the pointer, the Edit menu's commands and their keys,
// and the arrow keys that move the selection.

#include "ChartCanvas.h"

#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <span>
#include <unordered_map>

namespace {

// Position 0 means before the anchor, 1 after it, 2 inside it, and 3 the end of the plan, which
// goes with anchor -1. So positionObject(2, 7) asks for a place inside item 7.
QVariant positionObject(unsigned position, qint64 anchor)
{
    // The payload of "MoveCopyInPosition" as the command receiver reads it.
    return QVariantMap{{QStringLiteral("position"), position}, {QStringLiteral("ID"), anchor}};
}

// The three settings the label menus choose: the prefix before the left
// label and the labels left and right of every bar.
enum class LabelSetting { Prefix, Left, Right };

// Both the menu's check marks and the test for an unchanged choice read the code through here, so
// they cannot disagree about what is stored.
quint64 storedCode(const ProjectSettings& settings, LabelSetting which)
{
    switch (which) {
    case LabelSetting::Prefix:
        return settings.leftLabelPrefix();
    case LabelSetting::Left:
        return settings.leftLabelInfo();
    case LabelSetting::Right:
        return settings.rightLabelInfo();
    }
    // Reached only for a value outside the enum; 0 is the code of "None" in both lists.
    return 0;
}

// A new code is one undo step (the settings go with every step) and marks
// the document edited; the code already stored changes nothing.
void chooseLabel(ProjectDocument* document, LabelSetting which, quint64 code)
{
    // Without a document or its settings there is nothing to store, and no undo step may be
    // opened.
    ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    if (!settings || storedCode(*settings, which) == code)
        return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The buffer must take the project before the setter runs, or undo would bring back the new
    // code instead of the old one.
    center.post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), document);
    // Each setter redraws the rows and marks the document edited.
    switch (which) {
    case LabelSetting::Prefix:
        settings->leftLabelPrefix(code);
        break;
    case LabelSetting::Left:
        settings->setLeftLabelInfo(code);
        break;
    case LabelSetting::Right:
        settings->setRightLabelInfo(code);
        break;
    }
    // Counted as a change of the document, so that the next edit is a step
    // of its own and not taken for this one.
    center.post(Notifications::RefrashSideInfoViews, QVariant(), document);
    // Closes the step opened above, so this post has to follow the setter.
    center.post(Notifications::UndoManagerMoveBufferProjectToList, QVariant(), document);
}

// Builds one submenu from a fixed list of titles and codes. The titles are only marked for
// translation in the tables and are translated when the menu is built.
void addLabelMenu(QMenu& menu, const QString& title, ProjectDocument* document, LabelSetting which)
{
    using Item = std::pair<const char*, quint64>;
    QMenu* sub = menu.addMenu(title);
    // The prefix menu offers no outline position (code 2): the third item,
    // "ID", stores 3.
    static const Item prefixes[] = {{QT_TRANSLATE_NOOP("ChartCanvas", "None"), 0},
                                    {QT_TRANSLATE_NOOP("ChartCanvas", "WBS Number"), 1},
                                    {QT_TRANSLATE_NOOP("ChartCanvas", "ID"), 3}};
    // Shared by the left and the right label. These codes are separate from the prefix codes: 3 is
    // "Start Date" here but "ID" there.
    static const Item labels[] = {
        {QT_TRANSLATE_NOOP("ChartCanvas", "None"), 0},       {QT_TRANSLATE_NOOP("ChartCanvas", "Title"), 1},
        {QT_TRANSLATE_NOOP("ChartCanvas", "Assigned"), 2},   {QT_TRANSLATE_NOOP("ChartCanvas", "Start Date"), 3},
        {QT_TRANSLATE_NOOP("ChartCanvas", "End Date"), 4},   {QT_TRANSLATE_NOOP("ChartCanvas", "Effort"), 5},
        {QT_TRANSLATE_NOOP("ChartCanvas", "Duration"), 6},   {QT_TRANSLATE_NOOP("ChartCanvas", "Completed"), 7},
        {QT_TRANSLATE_NOOP("ChartCanvas", "Task Cost"), 8}};
    const ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    // Without settings the code counts as 0, so "None" shows as checked.
    const quint64 stored = settings ? storedCode(*settings, which) : 0;
    const bool prefix = which == LabelSetting::Prefix;
    // The two arrays differ in length, and the spans give both branches one type to loop over.
    for (const Item& item : prefix ? std::span<const Item>(prefixes) : std::span<const Item>(labels)) {
        const quint64 code = item.second;
        QAction* action = sub->addAction(ChartCanvas::tr(item.first));
        // For example, a stored prefix of 2 matches no item, so the test for code 0 checks "None".
        // A stored label code of 12 leaves all nine items unchecked.
        action->setCheckable(true);
        // A stored prefix the menu does not offer checks "None"; a label code
        // beyond the list checks nothing.
        action->setChecked(prefix ? (stored == code || (code == 0 && stored != 1 && stored != 3)) : stored == code);
        // The setting and code are captured by value because the loop variables are gone when the
        // item is chosen. With the submenu as context, the connection ends with it.
        QObject::connect(action, &QAction::triggered, sub, [document, which, code] { chooseLabel(document, which, code); });
    }
}

} // namespace

void ChartCanvas::postCommand(const QString& name, const QVariant& object)
{
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

// Text alone is enough, so this can be true while no items are on the pasteboard. Callers that
// treat the two differently have to ask for the item type themselves.
bool ChartCanvas::canPaste() const
{
    // What the pasteboard holds now decides: items, or text from anywhere.
    // Lists this document copied or cut earlier count for nothing once
    // another program has replaced them there.
    const QMimeData* pasted = Pasteboard::general().mimeData();
    return m_document && pasted && (pasted->hasFormat(PasteboardTypes::CVTaskCopyType) || pasted->hasText());
}

// Used by both the context menu and the Paste command's own popup. The anchor is captured by
// value, so the place stays tied to the row that was current when the menu was built.
void ChartCanvas::addPastePlaces(QMenu& menu, qint64 anchor)
{
    for (auto [title, position] : {std::pair{QT_TR_NOOP("Before"), 0u}, std::pair{QT_TR_NOOP("Inside"), 2u},
                                   std::pair{QT_TR_NOOP("After"), 1u}})
        menu.addAction(tr(title), this, [this, position, anchor] {
            postCommand(Notifications::MoveCopyInPosition, positionObject(position, anchor));
        });
}

// Does not ask whether the command is enabled; keyPressEvent() checks isEditCommandEnabled()
// first. Most cases only post a request, while Select All and Paste work out a payload here.
void ChartCanvas::runEditCommand(EditCommand command)
{
    if (!m_document)
        return;
    switch (command) {
    case EditCommand::Undo:
        postCommand(Notifications::WillUndo);
        break;
    case EditCommand::Redo:
        postCommand(Notifications::WillRedo);
        break;
    case EditCommand::Cut:
        postCommand(Notifications::WillCutTasks);
        break;
    case EditCommand::Copy:
        postCommand(Notifications::WillCopyTasks);
        break;
    case EditCommand::Delete:
        postCommand(Notifications::GDeleteTask);
        break;
    // The ids come from the plan and not from the rows, so items hidden in collapsed groups are
    // selected too. Without a project the list is empty.
    case EditCommand::SelectAll: {
        QVariantList all;
        if (const Project* plan = m_document->project())
            for (const auto& [id, item] : plan->tasks())
                all.append(id);
        postCommand(Notifications::SelectTask, all);
        break;
    }
    // The same notification as Select All, but without a list of ids.
    case EditCommand::DeselectAll:
        postCommand(Notifications::SelectTask);
        break;
    case EditCommand::Paste: {
        const Project* plan = m_document->project();
        const std::optional<qint64> tapped = m_rows->lastTapedTaskID();
        // The remembered row counts as an anchor only while the plan still finds its item; an id
        // with no item falls through to the end of the plan.
        const bool anchored = plan && tapped && plan->taskFromID(*tapped);
        // Items without an anchor take the other branch as well, since before, inside and after
        // mean nothing without a row.
        if (anchored && Pasteboard::general().hasType(PasteboardTypes::CVTaskCopyType)) {
            // Items go where the user says, around the clicked row.
            QMenu menu(this);
            addPastePlaces(menu, *tapped);
            const QPoint at = QCursor::pos();
            // A runner, when set, takes the place of exec(). The menu is a local, so the runner
            // must be done with it when it returns.
            if (m_menuRunner)
                m_menuRunner(menu, at);
            else
                menu.exec(at);
        } else {
            // Text follows the clicked row; without one everything goes to the end.
            postCommand(Notifications::MoveCopyInPosition, anchored ? positionObject(1, *tapped) : positionObject(3, -1));
        }
        break;
    }
    }
}

// Cut, Copy, Delete and Deselect All need a selection, and Paste needs usable pasteboard content.
// Undo and Redo need only a document; whether a step is waiting is not asked here.
bool ChartCanvas::isEditCommandEnabled(EditCommand command) const
{
    const ProjectOrganizer* organizer = m_document ? m_document->projectOrganizer() : nullptr;
    const bool selected = organizer && !organizer->selectedTaskID.empty();
    switch (command) {
    case EditCommand::Cut:
    case EditCommand::Copy:
    case EditCommand::Delete:
    case EditCommand::DeselectAll:
        return selected;
    case EditCommand::Paste:
        return canPaste();
    case EditCommand::Undo:
    case EditCommand::Redo:
    case EditCommand::SelectAll:
        return m_document != nullptr;
    }
    return false;
}

// Returns the id itself when no visible row lies above, which the caller reads as "no move". With
// a collapsed group at row 0 and its hidden children at 1 and 2, going up from row 3 skips both
// and gives the group.
qint64 ChartCanvas::moveUpTaskID(qint64 id) const
{
    // The nearest visible row above: a collapsed group, not its hidden children.
    for (int index = m_rows->rowForTask(id) - 1; index >= 0; --index)
        if (const RowRecord* row = m_rows->row(index); row && !row->hidden)
            return row->taskId;
    return id;
}

qint64 ChartCanvas::moveDownTaskID(qint64 id) const
{
    const int from = m_rows->rowForTask(id);
    // An id without a row must stop here: from -1 the loop would start at index 0 and jump to the
    // first visible row.
    if (from < 0)
        return id;
    for (int index = from + 1; index < static_cast<int>(m_rows->rows().size()); ++index)
        if (const RowRecord* row = m_rows->row(index); row && !row->hidden)
            return row->taskId;
    return id;
}

// Moves from the last tapped row and not from the selection list, so with several items selected
// that row alone decides where the step starts.
void ChartCanvas::moveSelectionUp()
{
    const qint64 current = m_rows->lastTapedTaskID().value_or(0);
    const qint64 next = moveUpTaskID(current);
    // The same id back means the row is already the topmost visible one or is not shown, so
    // neither notification is sent.
    if (next == current)
        return;
    // Selecting takes a list of ids even for one item, while scrolling the row into view takes the
    // bare id.
    postCommand(Notifications::SelectTask, QVariantList{next});
    postCommand(Notifications::MoveRowToVisibleRect, next);
}

// Mirrors moveSelectionUp(), with moveDownTaskID() also giving the id back when no visible row
// lies below.
void ChartCanvas::moveSelectionDown()
{
    const qint64 current = m_rows->lastTapedTaskID().value_or(0);
    const qint64 next = moveDownTaskID(current);
    if (next == current)
        return;
    postCommand(Notifications::SelectTask, QVariantList{next});
    postCommand(Notifications::MoveRowToVisibleRect, next);
}

void ChartCanvas::keyPressEvent(QKeyEvent* event)
{
    // A modifier key changes the gesture under a resting pointer.
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control)
        keyFlagsChanged(event->modifiers());
    // Escape is taken only while a drag is under way; otherwise it runs on through the tests below
    // to the base class.
    if (event->key() == Qt::Key_Escape && m_drag) {
        cancelDrag();
        event->accept();
        return;
    }
    // matches() compares with the platform's own bindings for these commands, so no key
    // combination is spelled out here.
    const std::pair<QKeySequence::StandardKey, EditCommand> keys[] = {
        {QKeySequence::Undo, EditCommand::Undo},          {QKeySequence::Redo, EditCommand::Redo},
        {QKeySequence::Cut, EditCommand::Cut},            {QKeySequence::Copy, EditCommand::Copy},
        {QKeySequence::Paste, EditCommand::Paste},        {QKeySequence::Delete, EditCommand::Delete},
        {QKeySequence::SelectAll, EditCommand::SelectAll}, {QKeySequence::Deselect, EditCommand::DeselectAll},
    };
    // A matching key is accepted even when its command is disabled or a drag holds it back, so it
    // goes no further than the chart.
    for (const auto& [key, command] : keys) {
        if (event->matches(key)) {
            // A drag under way holds its undo step open: a command now
            // would take that step's start with it, or act on what it moves.
            if (!m_drag && isEditCommandEnabled(command))
                runEditCommand(command);
            event->accept();
            return;
        }
    }
    // The keypad modifier has to be let through because macOS sets it for the arrow keys. With
    // Shift, Control or another modifier the key goes on to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            moveSelectionUp();
            event->accept();
            return;
        case Qt::Key_Down:
            moveSelectionDown();
            event->accept();
            return;
        // Backspace deletes too, beside the platform's Delete key, and under the same conditions.
        case Qt::Key_Backspace:
            if (!m_drag && isEditCommandEnabled(EditCommand::Delete))
                runEditCommand(EditCommand::Delete);
            event->accept();
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Accepts the event before any early return, so a click that opens no menu here is not offered to
// the parent widget.
void ChartCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // The header has its own menu, opened on the press; none during a drag.
    if (!m_document || m_drag || event->pos().y() < ChartPainter::headerHeight)
        return;
    // The clicked item becomes the selection before the menu asks about it;
    // below the last row nothing is selected but the menu still opens.
    const int index = m_rows->findRowAtY(event->pos().y() + scrollOffset().y());
    // This must come before fillContextMenu(), which reads the selection once and sets the enabled
    // states from it.
    if (const RowRecord* row = m_rows->row(index))
        postCommand(Notifications::SelectTask, QVariantList{row->taskId});
    QMenu menu(this);
    fillContextMenu(menu);
    if (m_menuRunner)
        m_menuRunner(menu, event->globalPos());
    else
        menu.exec(event->globalPos());
}

// Enabled states and check marks are worked out once, from the selection as it is now. Without a
// project or organizer the menu stays empty.
void ChartCanvas::fillContextMenu(QMenu& menu)
{
    Project* plan = m_document ? m_document->project() : nullptr;
    const ProjectOrganizer* organizer = m_document ? m_document->projectOrganizer() : nullptr;
    if (!plan || !organizer)
        return;
    // A copy, so the tests below all see one list even if the organizer's own changes.
    const std::vector<qint64> selection = organizer->selectedTaskID;
    const std::size_t count = selection.size();
    // The last selected item stands for the selection in the group, collapse and type entries. It
    // is null when nothing is selected or the plan does not find the id.
    TaskProtocolMTG* last = count ? plan->taskFromID(selection.back()) : nullptr;
    const Group* lastGroup = TaskProtocolMTG::asGroup(last);

    // WillAddTask carries its own numbers, 2 for a task, 3 for a group and 1 for a milestone,
    // where the Type menu below passes the Kind values.
    QMenu* add = menu.addMenu(tr("Add"));
    for (auto [title, kind] : {std::pair{QT_TR_NOOP("Task"), 2u}, std::pair{QT_TR_NOOP("Group"), 3u},
                               std::pair{QT_TR_NOOP("Milestone"), 1u}})
        add->addAction(tr(title), this, [this, kind] { postCommand(Notifications::WillAddTask, kind); });

    menu.addAction(tr("Cut"), this, [this] { postCommand(Notifications::WillCutTasks); })->setEnabled(count >= 1);
    menu.addAction(tr("Copy"), this, [this] { postCommand(Notifications::WillCopyTasks); })->setEnabled(count >= 1);

    // Paste: at a place around the clicked row, or at the end.
    const bool pasting = canPaste();
    const std::optional<qint64> tapped = m_rows->lastTapedTaskID();
    // Unlike the Paste key, which puts text straight after the tapped row, this offers the three
    // places for text as well as for items.
    if (pasting && tapped && plan->taskFromID(*tapped)) {
        addPastePlaces(*menu.addMenu(tr("Paste")), *tapped);
    } else {
        menu.addAction(tr("Paste"), this, [this] {
                postCommand(Notifications::MoveCopyInPosition, positionObject(3, -1));
            })->setEnabled(pasting);
    }
    menu.addAction(tr("Delete"), this, [this] { postCommand(Notifications::GDeleteTask); })->setEnabled(count >= 1);
    menu.addSeparator();

    // Move: the selected items that no selected group holds.
    const std::vector<qint64> upper = plan->getUpperLevelsTasks(selection);
    // Maps each father to the lowest position among its children. If father 5 has children at 4, 6
    // and 9, the entry is 4, so the item at 6 can move right and the one at 4 cannot.
    std::unordered_map<qint64, qint64> firstOfSiblings;
    if (!upper.empty()) {
        for (const auto& [id, item] : plan->tasks()) {
            // emplace() leaves an existing entry alone and returns it, so a later sibling replaces
            // the position only when its own is lower.
            auto [at, added] = firstOfSiblings.emplace(item->father(), item->curentPosition());
            if (!added && item->curentPosition() < at->second)
                at->second = item->curentPosition();
        }
    }
    // Each direction is enabled as soon as one of the selected items could go that way.
    bool left = false, right = false, up = false, down = false;
    for (qint64 id : upper) {
        const TaskProtocolMTG* item = plan->taskFromID(id);
        if (!item)
            continue;
        // A father id of 0 or more means the item lies in a group and has a level to leave.
        left = left || item->father() >= 0;
        right = right || item->curentPosition() > firstOfSiblings[item->father()];
        up = up || item->curentPosition() > 0;
        // The last position the item takes up, which for a group includes its contents. A group at
        // 3 with items at 4 and 5 ends at 5: with 6 items in the plan it cannot go down, with 7 it
        // can.
        qint64 end = item->curentPosition();
        if (item->kind() == TaskProtocolMTG::Kind::Group)
            for (qint64 inside : plan->getFullListForCopyFrom({id}))
                if (const TaskProtocolMTG* child = plan->taskFromID(inside))
                    end = std::max(end, child->curentPosition());
        down = down || end + 1 < plan->taskCount();
    }
    QMenu* move = menu.addMenu(tr("Move"));
    // Wraps one move as a menu action. The selection is read again when the action runs, and
    // generateBlocks() must come before the move, because moving up or down is given no ids of its
    // own.
    auto moveAction = [&](const char* title, bool enabled, std::function<void(Project&, const std::vector<qint64>&)> run) {
        move->addAction(tr(title), this, [this, run = std::move(run)] {
              Project* project = m_document->project();
              const ProjectOrganizer* now = m_document->projectOrganizer();
              if (!project || !now)
                  return;
              const std::vector<qint64> ids = now->selectedTaskID;
              project->generateBlocks(ids);
              run(*project, ids);
          })->setEnabled(enabled);
    };
    moveAction(QT_TR_NOOP("Down"), down, [](Project& p, const std::vector<qint64>&) { p.moveTasksDown(); });
    moveAction(QT_TR_NOOP("Right"), right, [](Project& p, const std::vector<qint64>& ids) { p.moveTasksRight(ids); });
    moveAction(QT_TR_NOOP("Up"), up, [](Project& p, const std::vector<qint64>&) { p.moveTasksUp(); });
    moveAction(QT_TR_NOOP("Left"), left, [](Project& p, const std::vector<qint64>& ids) { p.moveTasksLeft(ids); });

    // A single item can be grouped unless it is a group already; two or more can be grouped
    // whatever their kinds.
    menu.addAction(tr("Group create"), this, [this] { postCommand(Notifications::GroupTasks); })
        ->setEnabled(count >= 2 || (count == 1 && last && !lastGroup));
    menu.addAction(tr("Ungroup"), this, [this] { postCommand(Notifications::UngroupTasks); })
        ->setEnabled(count == 1 && lastGroup);
    const qint64 lastID = count ? selection.back() : -1;
    // One function serves both entries below because the click flips the state. The row is looked
    // up when the entry is chosen, since its index may have changed since the menu was built.
    auto toggle = [this, lastID] {
        const int index = m_rows->rowForTask(lastID);
        if (index >= 0)
            m_rows->groupCollapsingButtonClicked(index);
    };
    menu.addAction(tr("Expand Group"), this, toggle)->setEnabled(count == 1 && lastGroup && lastGroup->collapsedInUI());
    menu.addAction(tr("Collapsed Group"), this, toggle)->setEnabled(count == 1 && lastGroup && !lastGroup->collapsedInUI());

    QMenu* type = menu.addMenu(tr("Type"));
    // The list counts the group itself, so a size of 1 is an empty group, which may still become a
    // task or milestone.
    const bool groupWithChildren = lastGroup && plan->getFullListForCopyFrom({lastID}).size() > 1;
    for (auto [title, kind] : {std::pair{QT_TR_NOOP("Task"), TaskProtocolMTG::Kind::Task},
                               std::pair{QT_TR_NOOP("Group"), TaskProtocolMTG::Kind::Group},
                               std::pair{QT_TR_NOOP("Milestone"), TaskProtocolMTG::Kind::MileStone}}) {
        // Holds the id and not the item's pointer, and looks the item up again when the entry is
        // chosen.
        QAction* action = type->addAction(tr(title), this, [this, lastID, kind] {
            Project* project = m_document->project();
            const TaskProtocolMTG* item = project ? project->taskFromID(lastID) : nullptr;
            // Choosing the kind the item already has must not leave an undo step behind.
            if (!item || item->kind() == kind)
                return;
            project->setLastTaskEditedID(lastID);
            // Sent before the transformation, so the undo manager sees the item in its old kind.
            postCommand(Notifications::UndoManagerAddChanges);
            project->transformTask(lastID, kind);
            postCommand(QStringLiteral("GCMType"));
            postCommand(Notifications::MoveRowToVisibleRect, lastID);
        });
        action->setCheckable(true);
        action->setChecked(last && last->kind() == kind);
        // A group that holds items stays a group.
        action->setEnabled(count == 1 && last && (kind == TaskProtocolMTG::Kind::Group || !groupWithChildren));
    }

    menu.addSeparator();
    // The label menus act on the project's settings and do not depend on the selection.
    addLabelMenu(menu, tr("Task Prefix"), m_document, LabelSetting::Prefix);
    addLabelMenu(menu, tr("Left Label"), m_document, LabelSetting::Left);
    addLabelMenu(menu, tr("Right Label"), m_document, LabelSetting::Right);
}
