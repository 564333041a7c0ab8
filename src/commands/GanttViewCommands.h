#pragma once

#include "CommandState.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class Project;
class ProjectDocument;
class QMenu;
class QPoint;
class QWidget;
class RowOrganaizer;

// The edit commands the chart and the outline share: the context menu a
// secondary click opens, the Edit menu's commands and whether they are
// enabled. Each view has its own, bound to the view's document and that
// document's row organiser, so a menu opened in a window that is not the
// active one still edits that window's plan. The commands go out on the
// bus to the document's command receiver, which makes each one undo step.
class GanttViewCommands {
public:
    enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, DeselectAll };
    enum class MoveDirection { Up, Down, Left, Right };

    // Moves the selected rows in the outline, one undo step of the plan's
    // own: the selection's runs of rows up or down, or its items out of or
    // into the group before them (each selected id once).
    static void moveSelection(Project& project, const std::vector<qint64>& selection, MoveDirection direction);
    // How a menu is shown: by default it opens at the point and waits for
    // a choice; tests choose an item instead.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPos)>;

    // `owner` is the view: the menus' actions live as long as it does.
    GanttViewCommands(ProjectDocument* document, RowOrganaizer* rows, QWidget* owner);

    ProjectDocument* document() const { return m_document; }
    void setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    // Where the menu reads which items are enabled and checked: the
    // window's state as it stands; without one, the state is worked out
    // from this view's document and selection.
    using StateSource = std::function<CommandState()>;
    void setStateSource(StateSource source) { m_stateSource = std::move(source); }
    CommandState commandState() const;
    void runMenu(QMenu& menu, const QPoint& globalPos) const;

    // The context menu's items for the selection as it stands (the
    // secondary click selects the row under the pointer first): Add, Cut,
    // Copy, Paste (Before, Inside, After the clicked row), Delete, Move,
    // Group create, Ungroup, Expand or Collapse the group, Type, and the
    // label menus.
    void fillContextMenu(QMenu& menu);

    // Cut, Copy, Delete, Undo and Redo go out on the bus; Paste pastes
    // items at the clicked row (asking before, inside or after it) or at the
    // end, and text after the clicked row; Select All and Deselect All set
    // the selection.
    void runEditCommand(EditCommand command);
    // Whether the Edit menu's item is enabled (Undo and Redo are the
    // document history's to tell).
    bool isEditCommandEnabled(EditCommand command) const;

    // Items or text on the pasteboard now.
    bool canPaste() const;
    // "Before", "Inside" and "After" the anchor item.
    void addPastePlaces(QMenu& menu, qint64 anchor);
    void post(const QString& name, const QVariant& object = QVariant()) const;

private:
    // Add, Cut, Copy, Paste and Delete.
    void addEditItems(QMenu& menu, const CommandState& state);
    // Down, Right, Up and Left, each enabled where one selected item can go.
    void addMoveMenu(QMenu& menu, const CommandState& state);
    // Group create, Ungroup, and Expand or Collapse the selected group.
    void addGroupItems(QMenu& menu, const CommandState& state, qint64 lastID);
    // Task, Group or Milestone for the last selected item.
    void addTypeMenu(QMenu& menu, const CommandState& state, qint64 lastID);

    ProjectDocument* m_document = nullptr;
    RowOrganaizer* m_rows = nullptr;
    QWidget* m_owner = nullptr;
    MenuRunner m_menuRunner;
    StateSource m_stateSource;
};
