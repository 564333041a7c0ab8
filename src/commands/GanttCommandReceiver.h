#pragma once

#include "EditStep.h"
#include "NotificationHandlers.h"
#include "PositionObject.h"
#include "ProjectOrginizer.h"

#include <QVariant>

#include <functional>
#include <set>
#include <vector>

class CVDocument;
class Notification;
class Pasteboard;
class Project;
class QMimeData;
class TaskProtocolMTG;
struct TaskPasteboardEntry;

// The Gantt view's answer to the editing commands of the bus: it acts for
// its own document only, and only while its view is shown (the network
// view's receiver answers the same names while that view is shown).
// It holds no widget, so every command can run without a window.
class GanttCommandReceiver {
public:
    explicit GanttCommandReceiver(CVDocument* document);
    ~GanttCommandReceiver();
    GanttCommandReceiver(const GanttCommandReceiver&) = delete;
    GanttCommandReceiver& operator=(const GanttCommandReceiver&) = delete;

    CVDocument* document() const { return m_document; }
    ProjectOrginizer& organizer() { return m_organizer; }

    // The view appears: the receiver registers; it disappears: it leaves.
    void viewWillAppear();
    void viewWillDisappear();
    bool isRegistered() const { return m_handlers.isRegistered(); }

    // Called with the selection's ids whenever it changes (the window's
    // inspectors and menus follow it).
    void setSelectionChanged(std::function<void(const std::vector<qint64>&)> handler)
    {
        m_selectionChanged = std::move(handler);
    }

    // The commands; each is one undo step when it changes the plan.
    void addTask(int kind);
    void deleteTask();
    void groupTasks();
    void ungroupTasks();
    bool connectTasks(ConnectType type) { return m_organizer.connectSelectedTasksWithConnectType(type); }
    bool disconnectTasks() { return m_organizer.disconnectTasks(); }
    void undo() { m_organizer.undo(); }
    void redo() { m_organizer.redo(); }
    // Copy: the selected items go to the pasteboard (this document's token,
    // the ids and archived copies of the items with their subtrees, and
    // their titles as text for other programs) and the ids become the copy
    // list. Records no undo step; nothing to copy leaves the pasteboard.
    void copySelection();
    // Cut: the same entry marked as cut, then the items leave the plan as
    // one undo step (the nearest surviving item is selected, as after a
    // deletion). Paste puts them back from their archived copies.
    void cutSelection();
    // Paste at the position, from the pasteboard: in the document that
    // copied, copies of the copied items; after a Cut in this document, the
    // cut items themselves (their ids and their links to the rest of the
    // plan restored where nothing took their place); from another document,
    // copies of the archived items. Text without items makes one task per
    // line, whatever was copied or cut before; an empty pasteboard pastes
    // nothing. One undo step; the last pasted item is selected. Refused, with
    // nothing changed and no undo step, for data that does not read or is
    // not this application's, and for a paste into the copied items' own
    // subtree. Answers the pasted ids.
    std::vector<qint64> copyOrMove(PositionObject where);
    // New tasks titled by the text's lines (PastedTitles::fromText), one
    // after another at the position: before, after or inside the anchor, or
    // at the end without one. One undo step, none when no line is left.
    std::vector<qint64> pasteText(const QString& text, PositionObject where);
    // A drop of dragged items (TaskDragData) at the position: moves them as
    // one undo step and selects them. Refused (false, nothing changed) for
    // data of another document or damaged data, and for a move into the
    // items' own subtree; a drop that leaves everything where it was
    // records no undo step.
    bool dropTasks(const QMimeData* data, PositionObject where);
    // Why the last paste or drop was refused; empty after one that was not.
    const QString& lastRefusal() const { return m_lastRefusal; }
    // The pasteboard the commands use; the general one unless set.
    Pasteboard& pasteboard() const;
    void setPasteboard(Pasteboard* pasteboard) { m_pasteboard = pasteboard; }
    // Moves the selection one level in (under the item above) or out.
    void indent();
    void outdent();

private:
    Project* project() const;
    void post(const QString& name, const QVariant& object = QVariant());
    void selectTasks(std::vector<qint64> ids);
    // Deletes the selection as one undo step; false when nothing went.
    bool removeSelection();
    // The parent a paste or move at the position gives its items, -1 for
    // the top level.
    qint64 newParentFor(PositionObject where) const;
    // Moves the items before or after `where.ID`, or into it as its first
    // children.
    void placeAt(const std::set<qint64>& ids, PositionObject where);
    std::vector<qint64> pasteArchivedItems(const TaskPasteboardEntry& entry, PositionObject where, bool sameDocument);
    void keepWithinPlan(const std::vector<TaskProtocolMTG*>& items);
    std::vector<qint64> pasteCopies(const std::vector<qint64>& ids, PositionObject where);
    // A paste is a buffered step that empties the selection first and
    // selects the last item it put in.
    static EditStep::Options pasteStep();
    static void endPaste(EditStep& step, const std::vector<qint64>& pasted);
    void declareHandlers();

    CVDocument* m_document;
    ProjectOrginizer m_organizer;
    std::function<void(const std::vector<qint64>&)> m_selectionChanged;
    Pasteboard* m_pasteboard = nullptr;
    QString m_lastRefusal;
    NotificationHandlers m_handlers;
};
