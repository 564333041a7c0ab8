#pragma once

#include <QAbstractTableModel>

#include <vector>

class ProjectDocument;

// The rows of the task inspector's Assignments table: one resource id per
// row, ordered by the resources' titles. Cells read the live plan.
class TIAssignmentTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ResourceColumn, DeleteResourceColumn, ColumnCount };
    // The assignment line under the resource's title.
    static constexpr int DetailRole = Qt::UserRole + 1;

    explicit TIAssignmentTableModel(ProjectDocument* document, QObject* parent = nullptr);

    qint64 taskID() const { return m_taskID; }
    void setTaskID(qint64 id);
    // As the link tables: rebuilt when the id list differs, else repainted.
    bool loadRows();
    const std::vector<qint64>& resourceIDs() const { return m_resourceIDs; }
    qint64 resourceID(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    ProjectDocument* m_document;
    qint64 m_taskID = -1;
    std::vector<qint64> m_resourceIDs;
    // What each row showed when last read: a reload repaints only the rows
    // that show something else now.
    std::vector<QString> m_shown;

    QString shownText(int row) const;
    void repaintChangedRows();
};
