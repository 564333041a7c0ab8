#pragma once

#include <QTreeView>

class GantaTableModel;
class GantTableCellDelegate;

// The outline table beside the chart: the tree of the plan's rows with
// their columns, edited in place through one delegate. Expanding and
// collapsing a group is mirrored to the chart's rows and back; the
// selection follows the document's selected items.
class OutlineViewHideableOutline : public QTreeView {
    Q_OBJECT
public:
    explicit OutlineViewHideableOutline(GantaTableModel* model, QWidget* parent = nullptr);

    GantaTableModel* outlineModel() const { return m_model; }
    GantTableCellDelegate* cellDelegate() const { return m_delegate; }
    // The last refused edit's message, as shown to the user.
    const QString& lastMessage() const { return m_lastMessage; }
    // Expands the groups the chart shows open, collapses the others.
    void reloadExpandents();
    // Selects the rows of the document's selected items.
    void selectItems();
    // Shows or hides a column; the title column is always shown.
    void setColumnShown(int column, bool shown);
    // Every column but the title shown, or the first-start set: title, id,
    // outline number and notes.
    void showAllColumns();
    void showDefaultColumns();

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void mirrorToChart(const QModelIndex& index, bool expanded);
    void showMessage(const QModelIndex& index, const QString& message);

    GantaTableModel* m_model;
    GantTableCellDelegate* m_delegate;
    QString m_lastMessage;
    bool m_applying = false;
};
