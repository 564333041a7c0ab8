#pragma once

#include <QAbstractTableModel>

#include <vector>

class ProjectDocument;

// The rows of the task inspector's Predecessors or Successors table: one
// link id per row, in the other item's outline order. Every cell reads its
// link and item from the live plan when it is asked, so an undo (which
// replaces the plan) or an edit elsewhere shows at the next paint.
class TILinkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { WBSStringColumn, TaskTitleColumn, ConnectColumn, DurationColumn, DeleteColumn, ColumnCount };

    TILinkTableModel(ProjectDocument* document, bool isPrerequisites, QObject* parent = nullptr);

    bool isPrerequisites() const { return m_isPrerequisites; }
    qint64 taskID() const { return m_taskID; }
    void setTaskID(qint64 id);
    // Reads the item's links again: the rows are rebuilt when the list of
    // ids differs (a replaced link is a new row even at the same count),
    // otherwise the cells are only repainted. True when rebuilt.
    bool loadRows();
    const std::vector<qint64>& relationIDs() const { return m_relationIDs; }
    qint64 relationID(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The type menu's titles, by type code.
    static QStringList typeTitles();

signals:
    // An edit was refused; the old value stays and this says why.
    void editRefused(const QString& why);

private:
    ProjectDocument* m_document;
    bool m_isPrerequisites;
    qint64 m_taskID = -1;
    std::vector<qint64> m_relationIDs;
    // What each row showed when last read: a reload repaints only the rows
    // that show something else now.
    std::vector<QString> m_shown;

    QString shownText(int row) const;
    void repaintChangedRows();
};
