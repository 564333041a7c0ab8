#pragma once

#include <QAbstractTableModel>

#include <vector>

class ProjectDocument;

// The rows of an inspector table: one model id per row (a link, a
// resource) of the inspected item, read from the live plan at every use.
// A reload rebuilds the rows when the list of ids differs (a replaced link
// is a new row even at the same count) and otherwise repaints only the
// rows that show something new.
class TIIDTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TIIDTableModel(ProjectDocument* document, int columnCount, QObject* parent = nullptr);

    qint64 taskID() const { return m_taskID; }
    void setTaskID(qint64 id);
    // True when the rows were rebuilt.
    bool loadRows();
    const std::vector<qint64>& ids() const { return m_ids; }
    // The row's id; -1 past the rows.
    qint64 idAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    // The ids of the item's rows, in row order.
    virtual std::vector<qint64> readIDs() const = 0;
    // Everything a row shows, as one text to compare.
    virtual QString shownText(int row) const = 0;
    void repaintChangedRows();

    ProjectDocument* m_document;

private:
    int m_columnCount;
    qint64 m_taskID = -1;
    std::vector<qint64> m_ids;
    // What each row showed when last read.
    std::vector<QString> m_shown;
};
