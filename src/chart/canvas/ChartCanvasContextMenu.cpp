// The chart's context menu: a secondary click selects the row under the
// pointer and opens the editing commands for the selection.

#include "ChartCanvas.h"

#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "ProjectDocument.h"
#include "RowOrganaizer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QVariantList>
#include <QVariantMap>

#include <unordered_map>

namespace {

// The menu uses position 0 for before the anchor, 1 for after and 2 for inside it, and 3 with the
// anchor -1 when there is no clicked item to paste at.
QVariant positionObject(unsigned position, qint64 anchor)
{
    // The payload of "MoveCopyInPosition" as the command receiver reads it.
    return QVariantMap{{QStringLiteral("position"), position}, {QStringLiteral("ID"), anchor}};
}

} // namespace

void ChartCanvas::postCommand(const QString& name, const QVariant& object)
{
    // The document goes along with the command, which lets receivers on the shared centre tell
    // open documents apart.
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

void ChartCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // The event is accepted even when no menu opens here, so a click on the header is not passed
    // on to the parent widget.
    event->accept();
    // The header has its own menu, opened on the press.
    if (!m_document || event->pos().y() < ChartPainter::headerHeight)
        return;
    // The clicked item becomes the selection before the menu asks about it;
    // below the last row nothing is selected but the menu still opens.
    const int index = m_rows->findRowAtY(event->pos().y() + scrollOffset().y());
    // fillContextMenu reads the selection straight afterwards, so this command must have taken
    // effect by the time the post returns.
    if (const RowRecord* row = m_rows->row(index))
        postCommand(Notifications::SelectTask, QVariantList{row->taskId});
    // The menu lives on the stack, so a runner has to be done with it before it returns.
    QMenu menu(this);
    fillContextMenu(menu);
    if (m_menuRunner)
        m_menuRunner(menu, event->globalPos());
    else
        menu.exec(event->globalPos());
}

void ChartCanvas::fillContextMenu(QMenu& menu)
{
    Project* plan = m_document ? m_document->project() : nullptr;
    const ProjectOrganizer* organizer = m_document ? m_document->projectOrganizer() : nullptr;
    if (!plan || !organizer)
        return;
    // This is a copy, used only to decide which items are enabled. Where a command needs one item,
    // the last selected one counts.
    const std::vector<qint64> selection = organizer->selectedTaskID;
    const std::size_t count = selection.size();
    TaskProtocolMTG* last = count ? plan->taskFromID(selection.back()) : nullptr;
    const Group* lastGroup = TaskProtocolMTG::asGroup(last);

    QMenu* add = menu.addMenu(tr("Add"));
    for (auto [title, kind] : {std::pair{QT_TR_NOOP("Task"), 2u}, std::pair{QT_TR_NOOP("Group"), 3u},
                               std::pair{QT_TR_NOOP("Milestone"), 1u}})
        add->addAction(tr(title), this, [this, kind] { postCommand(Notifications::WillAddTask, kind); });

    menu.addAction(tr("Cut"), this, [this] { postCommand(Notifications::WillCutTasks); })->setEnabled(count >= 1);
    menu.addAction(tr("Copy"), this, [this] { postCommand(Notifications::WillCopyTasks); })->setEnabled(count >= 1);

    // Paste: items or text on the pasteboard, or items this document copied.
    const Pasteboard& pasteboard = Pasteboard::general();
    const QMimeData* pasted = pasteboard.mimeData();
    bool canPaste = pasted && (pasted->hasFormat(PasteboardTypes::CVTaskCopyType) || pasted->hasText());
    // Without usable pasteboard content, the items copied within this document count, provided at
    // least one of them still exists in the project.
    if (!canPaste && m_document->dataContainer())
        for (qint64 id : m_document->dataContainer()->tasksIDsForCopy)
            canPaste = canPaste || plan->taskFromID(id);
    const std::optional<qint64> tapped = m_rows->lastTapedTaskID();
    if (canPaste && tapped && plan->taskFromID(*tapped)) {
        QMenu* paste = menu.addMenu(tr("Paste"));
        // The anchor is fixed while the menu is filled, so the paste goes to the item clicked
        // then, whatever is clicked later.
        const qint64 anchor = *tapped;
        for (auto [title, position] : {std::pair{QT_TR_NOOP("Before"), 0u}, std::pair{QT_TR_NOOP("Inside"), 2u},
                                       std::pair{QT_TR_NOOP("After"), 1u}})
            paste->addAction(tr(title), this, [this, position, anchor] {
                postCommand(Notifications::MoveCopyInPosition, positionObject(position, anchor));
            });
    } else {
        menu.addAction(tr("Paste"), this, [this] {
                postCommand(Notifications::MoveCopyInPosition, positionObject(3, -1));
            })->setEnabled(canPaste);
    }
    menu.addAction(tr("Delete"), this, [this] { postCommand(Notifications::GDeleteTask); })->setEnabled(count >= 1);
    menu.addSeparator();

    // Move: the selected items that no selected group holds.
    const std::vector<qint64> upper = plan->getUpperLevelsTasks(selection);
    // Maps each father to the lowest position among its children. An item can move right only with
    // a sibling above it: with siblings at 4, 6 and 9, those at 6 and 9 can and the one at 4
    // cannot.
    std::unordered_map<qint64, qint64> firstOfSiblings;
    if (!upper.empty()) {
        for (const auto& [id, item] : plan->tasks()) {
            // The tasks need not come in order of position, so an entry already present is lowered
            // whenever a smaller position turns up.
            auto [at, added] = firstOfSiblings.emplace(item->father(), item->curentPosition());
            if (!added && item->curentPosition() < at->second)
                at->second = item->curentPosition();
        }
    }
    // One movable item is enough to enable a direction for the whole selection.
    bool left = false, right = false, up = false, down = false;
    for (qint64 id : upper) {
        const TaskProtocolMTG* item = plan->taskFromID(id);
        if (!item)
            continue;
        // A father of 0 or more means the item lies inside a group and can be moved out of it.
        left = left || item->father() >= 0;
        right = right || item->curentPosition() > firstOfSiblings[item->father()];
        up = up || item->curentPosition() > 0;
        // For a group the end is the highest position among its contents. A group at 4 holding 5
        // and 6 in a project of 7 items ends at 6, so it cannot move down.
        qint64 end = item->curentPosition();
        if (item->kind() == TaskProtocolMTG::Kind::Group)
            for (qint64 inside : plan->getFullListForCopyFrom({id}))
                if (const TaskProtocolMTG* child = plan->taskFromID(inside))
                    end = std::max(end, child->curentPosition());
        down = down || end + 1 < plan->taskCount();
    }
    QMenu* move = menu.addMenu(tr("Move"));
    auto moveAction = [&](const char* title, bool enabled, std::function<void(Project&, const std::vector<qint64>&)> run) {
        move->addAction(tr(title), this, [this, run = std::move(run)] {
              Project* project = m_document->project();
              const ProjectOrganizer* now = m_document->projectOrganizer();
              if (!project || !now)
                  return;
              // The selection is read again when the action runs and is copied, so the move works
              // on one fixed list even if the selection changes meanwhile.
              const std::vector<qint64> ids = now->selectedTaskID;
              // The blocks have to be generated before the move: moving up or down takes no list
              // of items and so depends on them.
              project->generateBlocks(ids);
              run(*project, ids);
          })->setEnabled(enabled);
    };
    moveAction(QT_TR_NOOP("Down"), down, [](Project& p, const std::vector<qint64>&) { p.moveTasksDown(); });
    moveAction(QT_TR_NOOP("Right"), right, [](Project& p, const std::vector<qint64>& ids) { p.moveTasksRight(ids); });
    moveAction(QT_TR_NOOP("Up"), up, [](Project& p, const std::vector<qint64>&) { p.moveTasksUp(); });
    moveAction(QT_TR_NOOP("Left"), left, [](Project& p, const std::vector<qint64>& ids) { p.moveTasksLeft(ids); });

    // Grouping takes two or more items, or a single one that is not itself a group.
    menu.addAction(tr("Group create"), this, [this] { postCommand(Notifications::GroupTasks); })
        ->setEnabled(count >= 2 || (count == 1 && last && !lastGroup));
    menu.addAction(tr("Ungroup"), this, [this] { postCommand(Notifications::UngroupTasks); })
        ->setEnabled(count == 1 && lastGroup);
    const qint64 lastID = count ? selection.back() : -1;
    // Expand and Collapse share this action, since it flips the current state; the group's
    // collapsed flag enables just one of them. A group without a row is left alone.
    auto toggle = [this, lastID] {
        const int index = m_rows->rowForTask(lastID);
        if (index >= 0)
            m_rows->groupCollapsingButtonClicked(index);
    };
    menu.addAction(tr("Expand Group"), this, toggle)->setEnabled(count == 1 && lastGroup && lastGroup->collapsedInUI());
    menu.addAction(tr("Collapsed Group"), this, toggle)->setEnabled(count == 1 && lastGroup && !lastGroup->collapsedInUI());

    QMenu* type = menu.addMenu(tr("Type"));
    // The list includes the group itself, so only a size above one means that it holds items.
    const bool groupWithChildren = lastGroup && plan->getFullListForCopyFrom({lastID}).size() > 1;
    for (auto [title, kind] : {std::pair{QT_TR_NOOP("Task"), TaskProtocolMTG::Kind::Task},
                               std::pair{QT_TR_NOOP("Group"), TaskProtocolMTG::Kind::Group},
                               std::pair{QT_TR_NOOP("Milestone"), TaskProtocolMTG::Kind::MileStone}}) {
        QAction* action = type->addAction(tr(title), this, [this, lastID, kind] {
            Project* project = m_document->project();
            // The item is looked up again by its ID, because it may have gone or changed its kind
            // since the menu was filled. Choosing the kind it already has ends here, without an
            // undo step.
            const TaskProtocolMTG* item = project ? project->taskFromID(lastID) : nullptr;
            if (!item || item->kind() == kind)
                return;
            project->setLastTaskEditedID(lastID);
            // The undo command goes out before the item is transformed, so it can still record the
            // old kind. The scroll request comes last, when the new kind is in place.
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
}
