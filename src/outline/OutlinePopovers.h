#pragma once

#include <QFrame>
#include <QPointer>
#include <QStandardItemModel>

#include <functional>

class GantaTableModel;
class ProjectDocument;
class QPlainTextEdit;
class TableViewExtended;
class TaskProtocolMTG;

// The small windows the outline opens over a cell: they close when the
// user clicks elsewhere or presses Escape, like a transient popover. They
// keep the item's id, not the item: undo may replace it while they are open.
class OutlinePopover : public QFrame {
    Q_OBJECT
public:
    OutlinePopover(ProjectDocument* document, qint64 taskID, QWidget* parent);

    qint64 taskID() const { return m_taskID; }
    // Opens beside `cell` (global coordinates): below it, or right of it.
    void popUp(const QRect& cell, bool rightOfCell);
    // The outline's model, which runs the popover's edits as it runs its
    // cells' edits; without one they run alone.
    void setModel(GantaTableModel* model);

signals:
    // After each change, so the opening view repaints the item's row.
    void changed(qint64 taskID);

protected:
    TaskProtocolMTG* item() const;
    ProjectDocument* document() const { return m_document; }
    bool runEdit(const std::function<bool()>& edit);

private:
    ProjectDocument* m_document;
    qint64 m_taskID;
    QPointer<GantaTableModel> m_model;
};

// The list of the plan's resources, a tick at those assigned to the item; a
// click on a row assigns or unassigns that resource as one undo step.
class AssignedPopover : public OutlinePopover {
    Q_OBJECT
public:
    AssignedPopover(ProjectDocument* document, qint64 taskID, QWidget* parent);

    TableViewExtended* table() const { return m_table; }
    // The resource ids in the list's order (by title, digit runs as numbers).
    const std::vector<qint64>& resourceIDs() const { return m_resources; }
    bool isTicked(int row) const;
    void toggle(int row);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refreshTicks();

    TableViewExtended* m_table;
    QStandardItemModel m_rows;
    std::vector<qint64> m_resources;
};

// The item's notes in a text field; the text is stored when the popover
// closes, and also when its window closes or the application quits while it
// is open, so typed notes are never lost.
class NotesPopover : public OutlinePopover {
    Q_OBJECT
public:
    NotesPopover(ProjectDocument* document, qint64 taskID, QWidget* parent);

    QPlainTextEdit* editor() const { return m_editor; }
    // Stores the text when it differs from the item's notes (one undo step).
    void save();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_editor;
    QPointer<QWidget> m_window;
};
