#pragma once

#include "TIIDTableModel.h"

// The rows of the task inspector's Assignments table: one resource id per
// row, ordered by the resources' titles. Cells read the live plan.
class TIAssignmentTableModel : public TIIDTableModel {
    Q_OBJECT
public:
    enum Column { ResourceColumn, DeleteResourceColumn, ColumnCount };
    // The assignment line under the resource's title.
    static constexpr int DetailRole = Qt::UserRole + 1;

    explicit TIAssignmentTableModel(ProjectDocument* document, QObject* parent = nullptr);

    const std::vector<qint64>& resourceIDs() const { return ids(); }
    qint64 resourceID(int row) const { return idAt(row); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    std::vector<qint64> readIDs() const override;
    QString shownText(int row) const override;
};
