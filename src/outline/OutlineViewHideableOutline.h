#pragma once

#include "GanttViewCommands.h"
#include "NotificationHandlers.h"
#include "OutlinePopovers.h"

#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class GantaTableModel;
class GantTableCellDelegate;
class QMenu;

// The outline table beside the chart: the tree of the plan's rows with
// their columns, edited in place through one delegate. Expanding and
// collapsing a group is mirrored to the chart's rows and back; the
// selection follows the document's selected items. Which columns show, in
// what order and how wide is remembered for every document alike.
class OutlineViewHideableOutline : public QTreeView {
    Q_OBJECT
public:
    // The user defaults key of the column state: one entry per shown column,
    // left to right, with its identifier ("title") and its width ("width").
    static const QString ColumnStateKey;

    // How the view treats the user's columns: the window's outline fits its
    // dates and numbers and stores what the user changes; a print copy's
    // takes the stored columns as they are and stores nothing.
    enum class ColumnLayout { Kept, ReadOnly };

    explicit OutlineViewHideableOutline(GantaTableModel* model, QWidget* parent = nullptr,
                                        ColumnLayout columns = ColumnLayout::Kept);
    ~OutlineViewHideableOutline() override;

    GantaTableModel* outlineModel() const { return m_model; }
    GantTableCellDelegate* cellDelegate() const { return m_delegate; }
    // The last refused edit's message, as shown to the user.
    const QString& lastMessage() const { return m_lastMessage; }
    // Expands the groups the chart shows open, collapses the others.
    void reloadExpandents();
    // Selects the rows of the document's selected items.
    void selectItems();
    // Every item of the plan, as the chart's Select All, also those inside
    // closed groups.
    void selectAll() override;
    // Shows or hides a column; the title column is always shown.
    void setColumnShown(int column, bool shown);
    // Every column but the title shown, or the first-start set: title, id,
    // outline number and notes.
    void showAllColumns();
    void showDefaultColumns();

    // --- Column state.
    // The stored state's columns, order and widths; without a stored state
    // the first-start set. Stored entries naming no column are skipped.
    void restoreColumnState();
    // Writes the shown columns, left to right, with their widths.
    void saveTableColumns();
    // The header's menu: one checkable entry per column (the title's always
    // checked and disabled). A column shown from it goes to the right end,
    // fitted to its cells and title and scrolled into view.
    QMenu* columnMenu() const { return m_columnMenu; }
    void toggleColumn(int column);
    // Fits a column's width to its cells, and to its title when asked. The
    // date columns then keep at least that width less one.
    void sizeToFitColumn(int column, bool withTitle);
    // The start and end columns, when shown, fitted.
    void fitDateColumns();
    // The id, outline number and cost columns, when shown, made wide enough
    // for the longest of their values; never narrower.
    void fitNumberColumns();
    // The least width a column keeps; 0 when it has none of its own.
    int minimumWidth(int column) const
    {
        const auto found = m_minimumWidths.find(column);
        return found == m_minimumWidths.end() ? 0 : found->second;
    }

    // --- Commands.
    // Asks for a new task after the selection; its title opens for editing.
    void addTaskBelow();
    // Copy, Cut and Paste are the chart's: the Gantt view's receiver does
    // them on the document's selection with the same pasteboard. Copy leaves
    // the items and their titles as text; Cut takes the items out as one
    // undo step.
    void copySelection();
    void cutSelection();
    // Items on the pasteboard go before, inside or after the last selected
    // row, as the menu it opens says (at the end without one); text from
    // anywhere becomes one new task per line after that row.
    void paste();
    // Opens the menus (the places to paste at, the context menu); tests
    // choose from them themselves.
    using MenuRunner = GanttViewCommands::MenuRunner;
    void setMenuRunner(MenuRunner runner) { m_commands->setMenuRunner(std::move(runner)); }
    // The window's command state, which the context menu's items follow.
    void setCommandStateSource(GanttViewCommands::StateSource source) { m_commands->setStateSource(std::move(source)); }
    // The chart's context menu, on the outline's own document: a secondary
    // click on a row selects its item first (the selection stays on empty
    // space below the rows).
    void fillContextMenu(QMenu& menu) { m_commands->fillContextMenu(menu); }
    // The Edit menu's commands while the outline has the focus: the chart's,
    // on the outline's document, but for Paste, which goes around the last
    // selected row, and Select All, which takes the open rows.
    using EditCommand = GanttViewCommands::EditCommand;
    void runEditCommand(EditCommand command);
    bool isEditCommandEnabled(EditCommand command) const { return m_commands->isEditCommandEnabled(command); }
    // The popover of the resources or notes cell; none for other cells.
    OutlinePopover* openPopover(const QModelIndex& index);
    OutlinePopover* popover() const { return m_popover; }

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    // Moves the current row to the document's current row, without scrolling.
    void followCurrentRow();
    // Observes the time of day of the settings the document holds now, and
    // shows the dates as they say.
    void followSettings();
    void showTimeOfDay();
    void mirrorToChart(const QModelIndex& index, bool expanded);
    // Scrolls to the row, or to the closed group that hides it; opens nothing.
    void revealRow(const QModelIndex& index);
    void keepMinimumWidth(int column, int oldWidth, int width);
    // Scrolls the outline sideways so that the column shows, its start when
    // it is wider than the view.
    void scrollToColumn(int column);
    // One of them; nothing for other columns. Whether it grew.
    bool fitNumberColumn(int column);
    void setHoveredCell(const QModelIndex& index);
    void showMessage(const QModelIndex& index, const QString& message);
    void buildColumnMenu();
    void scheduleSave();
    void editNewTask(qint64 taskID);
    void moveTitleEditor(QWidget* editor, const QPersistentModelIndex& from, bool up, int caret);
    // The next (or previous) editable cell from `from`, row by row in the
    // columns' shown order; invalid at the end.
    QModelIndex nextEditableCell(const QModelIndex& from, bool forward) const;
    qint64 anchorTask() const;

    GantaTableModel* m_model;
    GantTableCellDelegate* m_delegate;
    QString m_lastMessage;
    bool m_applying = false;
    // Set while a key press runs: whether it folded a group yet.
    std::optional<bool> m_keyFolds;
    void endKeyFolds();
    bool m_restoring = false;
    bool m_dragged = false;
    QPersistentModelIndex m_pressed;
    std::unique_ptr<GanttViewCommands> m_commands;
    // Where dragged rows would land, across the whole row.
    QRect m_dropLine;
    void setDropLine(const QRect& line);
    QMenu* m_columnMenu = nullptr;
    QTimer m_saveTimer;
    QPointer<OutlinePopover> m_popover;
    NotificationHandlers m_handlers;
    std::map<int, int> m_minimumWidths;
    // Whether the dates were last shown with the time of day.
    std::optional<bool> m_timeOfDayShown;
    bool m_fitDatesWhenFilled = false;
    ColumnLayout m_columnLayout = ColumnLayout::Kept;
};
