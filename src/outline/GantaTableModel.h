#pragma once

#include "ChartRowsListener.h"
#include "ConnectType.h"
#include "IDTable.h"
#include "NotificationHandlers.h"

#include <QAbstractItemModel>
#include <QDateTime>

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class ProjectDocument;
class ProjectSettings;
class RowOrganaizer;
class TaskProtocolMTG;

// The outline's items: a tree over the chart's row records (the same rows,
// in the same order, parents from the rows' nearest shown ancestors), each
// row's values read from the model by the row's item id whenever a cell is
// painted. Nothing of an item is cached, so undo, which replaces the whole
// plan, leaves no stale pointer behind. It follows the row organiser as one
// of its listeners: a changed row repaints that row only; rows added,
// removed or moved rebuild the tree in one pass.
class GantaTableModel : public QAbstractItemModel, public ChartRowsListener {
    Q_OBJECT
public:
    enum Column {
        TitleColumn = 0, // the tree column, with indentation and disclosure
        UniqueIDColumn,
        WBSNumberColumn,
        StartColumn,
        EndColumn,
        DurationColumn,
        EffortColumn,
        CompletedColumn,
        TaskCostColumn,
        PrerequisiteColumn,
        DependentsColumn,
        AssignedColumn,
        EffortDoneColumn,
        RemainingEffortColumn,
        TotalTaskCostColumn,
        ResourceCostColumn,
        NotesColumn,
        ColumnCount
    };
    // The item id of a row, and the kind (1 milestone, 2 task, 3 group).
    static constexpr int TaskIdRole = Qt::UserRole + 1;
    static constexpr int KindRole = Qt::UserRole + 2;
    // The date of a date cell as seconds since 2001 (double).
    static constexpr int DateRole = Qt::UserRole + 3;

    GantaTableModel(ProjectDocument* document, RowOrganaizer* rows, QObject* parent = nullptr);
    ~GantaTableModel() override;

    ProjectDocument* document() const { return m_document; }
    RowOrganaizer* rowOrganaizer() const { return m_rows; }
    // A model date (seconds since 2001) in the plan's time zone, as the date
    // cells show it.
    static QDateTime dateTimeOf(double date);
    // The date cells' look, which the date field keeps: the locale's short
    // date, then the time of day when the plan shows it (no plan: shown).
    static const QString TimeOfDayFormat;
    static bool showsTimeOfDay(const ProjectSettings* settings);
    // The date field's display format for that look.
    static QString dateFormat(const ProjectSettings* settings);
    // The column identifiers the stored column state uses ("title", ...).
    static QString columnIdentifier(int column);

    // Follows the row records: a new tree when their rows or parents
    // changed, else every shown value again. `foldsMayDiffer` (undo, redo)
    // also has the view read the groups' collapse flags again.
    void reload(bool foldsMayDiffer = false);
    // Tells the views now of the rows that changed since the last time.
    void flushPendingChanges() { flushChanged(); }
    // A new tree from the row records whatever changed.
    void resetFromRows();
    // Runs an edit made beside the cells (the popovers') as the cells' own
    // edits run: the chart's rows and arrows it changes are refreshed once
    // each when it is done. Answers what the edit answers.
    bool runEdit(const std::function<bool()>& edit);
    QModelIndex indexForTask(qint64 taskID, int column = 0) const;
    // The item's row shows its values again.
    void refreshTask(qint64 taskID);
    qint64 taskIdOf(const QModelIndex& index) const;
    // The row's place in outline order, which is its chart row: a row shows
    // above another in the tree view exactly when its place is smaller.
    // -1 for an index of no row.
    int outlinePosition(const QModelIndex& index) const;
    TaskProtocolMTG* itemOf(const QModelIndex& index) const;
    // The error of the last edit the model refused, empty after an accepted one.
    const QString& lastEditError() const { return m_lastEditError; }
    // The error an edit text would give, without changing anything; empty
    // when it reads. For the cells that take duration or link text.
    QString checkEditText(const QModelIndex& index, const QString& text) const;
    // Of every row's text in a column of numbers (ids, outline numbers,
    // costs), the one that shows widest: the most characters, digits before
    // the narrower marks. Inside closed groups too, which may open later.
    QString widestNumberText(int column) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rows are dragged as their item ids with the document they belong to;
    // a drop between rows moves the items there, one undo step. A drop on a
    // row, into one of the dragged items' own subtrees or from another
    // document is refused.
    static const QString DragType;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    // The dragged ids, empty when the data is not a drag of this document.
    std::vector<qint64> draggedIDs(const QMimeData* data) const;

    // --- ChartRowsListener.
    void rowChanged(int row) override;
    void rowsChanged(const std::vector<int>& rows) override;
    void rowLabelsChanged(int row) override { rowChanged(row); }
    void rowsLaidOut() override;
    void arrowChanged(qint64 linkID) override;
    void arrowsReloaded() override;
    void groupCollapseChanged(qint64 groupID, bool collapsed) override;
    void selectionChanged() override { emit chartSelectionChanged(); }
    void moveRowToVisibleRect(int row) override;

signals:
    // An edit was refused: the model kept its value; `message` says why.
    void editRefused(const QModelIndex& index, const QString& message);
    // A group was collapsed or expanded in the chart.
    void chartCollapseChanged(const QModelIndex& group, bool collapsed);
    void chartSelectionChanged();
    // The same rows were read again after an undo or redo: the groups'
    // collapse flags may have changed with them.
    void rowsReread();
    // The chart brought an item's row into view; the outline follows.
    void rowRevealRequested(const QModelIndex& index);

private:
    struct Node {
        qint64 taskId = -1;
        int parent = -1;    // node (= chart row) of the parent, -1 at the top
        int rowInParent = 0;
        std::vector<int> children;
    };
    void rebuild();
    // The edit of one cell through the model's setters; the error when it
    // was refused.
    std::optional<QString> editCell(TaskProtocolMTG& item, int column, const QVariant& value);
    bool structureMatchesRows() const;
    void emitRowChanged(int node);
    // Rows told changed wait here until the event loop runs again, so a
    // re-dated chain of thousands of rows is one signal per run of adjacent
    // rows, not one per row and link.
    void markChanged(int node);
    void flushChanged();
    void remindLinks();
    QVariant displayText(const TaskProtocolMTG& item, int column) const;
    // One role of an item's cell; `item` is not null.
    QVariant itemData(const TaskProtocolMTG* item, int column, int role) const;
    // The item a drop lands next to and whether behind it; none when no
    // item is there.
    std::optional<std::pair<qint64, bool>> dropTarget(int row, const QModelIndex& parent) const;

    ProjectDocument* m_document = nullptr;
    RowOrganaizer* m_rows = nullptr;
    std::vector<Node> m_nodes;
    std::vector<int> m_topLevel;
    IDTable<int> m_nodeOfTask;
    // What the link text of both ends shows of every link, so that a link
    // whose arrow only moved repaints no row and a removed link still names
    // its rows.
    struct ShownLink {
        qint64 from = -1;
        qint64 to = -1;
        ConnectType type = ConnectType::FS;
        double lag = 0.0;
        bool operator==(const ShownLink& other) const = default;
    };
    IDTable<ShownLink> m_links;
    QString m_lastEditError;
    std::vector<char> m_changed;
    std::vector<int> m_changedNodes;
    bool m_flushQueued = false;
    NotificationHandlers m_handlers;
};
