// The chart's edit commands: the context menu, which a secondary click opens
// for the row under the pointer, the Edit menu's commands and their keys,
// and the arrow keys that move the selection. The menu and the commands
// themselves are the outline's as well (GanttViewCommands).

#include "GantView.h"

#include "GanttViewCommands.h"
#include "NotificationNames.h"
#include "RowOrganaizer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVariantList>

void GantView::runEditCommand(EditCommand command)
{
    m_commands->runEditCommand(command);
}

bool GantView::isEditCommandEnabled(EditCommand command) const
{
    // A drag under way holds its undo step open: a command now would take
    // that step's start with it, or act on what it moves.
    return !m_gesture && m_commands->isEditCommandEnabled(command);
}

void GantView::postCommand(const QString& name, const QVariant& object)
{
    m_commands->post(name, object);
}

qint64 GantView::moveUpTaskID(qint64 id) const
{
    // The nearest visible row above: a collapsed group, not its hidden children.
    for (int index = m_rows->rowForTask(id) - 1; index >= 0; --index)
        if (const PGRow* row = m_rows->row(index); row && !row->hidden)
            return row->taskId;
    return id;
}

qint64 GantView::moveDownTaskID(qint64 id) const
{
    const int from = m_rows->rowForTask(id);
    if (from < 0)
        return id;
    for (int index = from + 1; index < static_cast<int>(m_rows->records().size()); ++index)
        if (const PGRow* row = m_rows->row(index); row && !row->hidden)
            return row->taskId;
    return id;
}

void GantView::moveSelectionUp()
{
    const qint64 current = m_rows->lastTapedTaskID().value_or(0);
    const qint64 next = moveUpTaskID(current);
    if (next == current)
        return;
    postCommand(Notifications::SelectTask, QVariantList{next});
    postCommand(Notifications::MoveRowToVisibleRect, next);
}

void GantView::moveSelectionDown()
{
    const qint64 current = m_rows->lastTapedTaskID().value_or(0);
    const qint64 next = moveDownTaskID(current);
    if (next == current)
        return;
    postCommand(Notifications::SelectTask, QVariantList{next});
    postCommand(Notifications::MoveRowToVisibleRect, next);
}

void GantView::keyPressEvent(QKeyEvent* event)
{
    // A modifier key changes the gesture under a resting pointer.
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control)
        keyFlagsChanged(event->modifiers());
    if (event->key() == Qt::Key_Escape && m_gesture) {
        cancelDrag();
        event->accept();
        return;
    }
    const std::pair<QKeySequence::StandardKey, EditCommand> keys[] = {
        {QKeySequence::Undo, EditCommand::Undo},          {QKeySequence::Redo, EditCommand::Redo},
        {QKeySequence::Cut, EditCommand::Cut},            {QKeySequence::Copy, EditCommand::Copy},
        {QKeySequence::Paste, EditCommand::Paste},        {QKeySequence::Delete, EditCommand::Delete},
        {QKeySequence::SelectAll, EditCommand::SelectAll}, {QKeySequence::Deselect, EditCommand::DeselectAll},
    };
    for (const auto& [key, command] : keys) {
        if (event->matches(key)) {
            if (isEditCommandEnabled(command))
                runEditCommand(command);
            event->accept();
            return;
        }
    }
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
        case Qt::Key_Backspace:
            if (isEditCommandEnabled(EditCommand::Delete))
                runEditCommand(EditCommand::Delete);
            event->accept();
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void GantView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (!m_document || m_gesture)
        return;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key: on the selection as it stands, under the clicked
        // row's bar when it is in view, else in the middle of the rows.
        QPoint inView = viewport()->rect().center();
        if (const PGRow* row = m_rows->row(m_rows->lastTapedRow()); row && !row->hidden) {
            const QPointF under = QPointF(row->bar.left(), row->y + row->height) - scrollOffset();
            if (viewport()->rect().contains(under.toPoint()))
                inView = under.toPoint();
        }
        at = viewport()->mapToGlobal(inView);
    } else {
        // The header has its own menu, opened on the press.
        if (event->pos().y() < ChartSizes::headerHeight)
            return;
        // The clicked item becomes the selection before the menu asks about
        // it; below the last row nothing is selected but the menu still opens.
        const int index = m_rows->findRowAtY(event->pos().y() + scrollOffset().y());
        if (const PGRow* row = m_rows->row(index))
            postCommand(Notifications::SelectTask, QVariantList{row->taskId});
    }
    QMenu menu(this);
    fillContextMenu(menu);
    m_commands->runMenu(menu, at);
}

void GantView::fillContextMenu(QMenu& menu)
{
    m_commands->fillContextMenu(menu);
}
