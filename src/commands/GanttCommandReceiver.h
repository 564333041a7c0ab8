#pragma once

#include "ObserverToken.h"
#include "ProjectOrginizer.h"

#include <QVariant>

#include <functional>
#include <vector>

class CVDocument;
class Notification;
class Project;

// Where a paste puts the items: before the anchor, after it, inside it (as
// its children), or after it with no row clicked (anchor -1: the end).
struct PositionObject {
    enum : unsigned { Before = 0, After = 1, Inside = 2, AfterNoRow = 3 };
    unsigned position = AfterNoRow;
    qint64 ID = -1;

    QVariant toVariant() const;
    static PositionObject fromVariant(const QVariant& value);
};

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
    bool isRegistered() const { return !m_observers.empty(); }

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
    bool connectTasks(unsigned type) { return announceRowsWhen(m_organizer.connectSelectedTasksWithConnectType(type)); }
    bool disconnectTasks() { return announceRowsWhen(m_organizer.disconnectTasks()); }
    void undo() { m_organizer.undo(); }
    void redo() { m_organizer.redo(); }
    // Copy and Cut keep the selection for Paste (Cut takes the children of
    // cut groups along).
    void copySelection();
    void cutSelection();
    // Pastes copies of the copied items, or moves the cut ones, at the
    // position: one undo step; the last pasted item is selected. A paste
    // into the cut items' own subtree is refused and changes nothing.
    // Answers the pasted ids.
    std::vector<qint64> copyOrMove(PositionObject where);
    // Moves the selection one level in (under the item above) or out.
    void indent();
    void outdent();

private:
    Project* project() const;
    void post(const QString& name, const QVariant& object = QVariant());
    void selectTasks(std::vector<qint64> ids);
    bool announceRowsWhen(bool changed);
    // Runs `command` when the notification names this very document.
    void observe(const QString& name, std::function<void(const Notification&)> command);

    CVDocument* m_document;
    ProjectOrginizer m_organizer;
    std::function<void(const std::vector<qint64>&)> m_selectionChanged;
    std::vector<ObserverToken> m_observers;
};
