/*
 * Keeps a list of ids as table rows, together with the text each row last showed. A reload asks
 * the subclass for the ids: a different list resets the model, an equal one leads to a row by row
 * comparison of texts.
 */
#include "TIIDTableModel.h"

TIIDTableModel::TIIDTableModel(ProjectDocument* document, int columnCount, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_columnCount(columnCount)
{
}

void TIIDTableModel::setTaskID(qint64 id)
{
    m_taskID = id;
    loadRows();
}

bool TIIDTableModel::loadRows()
{
    std::vector<qint64> ids = readIDs();
    if (ids == m_ids) {
        repaintChangedRows();
        return false;
    }
    // The ids go in before the texts, since shownText() finds its row through them. Afterwards
    // m_shown holds one entry per id, which repaintChangedRows() relies on when it indexes.
    beginResetModel();
    m_ids = std::move(ids);
    m_shown.clear();
    for (int row = 0; row < rowCount(); ++row)
        m_shown.push_back(shownText(row));
    endResetModel();
    return true;
}

void TIIDTableModel::repaintChangedRows()
{
    for (int row = 0; row < rowCount(); ++row) {
        QString now = shownText(row);
        if (now == m_shown[static_cast<std::size_t>(row)])
            continue;
        m_shown[static_cast<std::size_t>(row)] = std::move(now);
        emit dataChanged(index(row, 0), index(row, m_columnCount - 1));
    }
}

qint64 TIIDTableModel::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_ids[static_cast<std::size_t>(row)] : -1;
}

int TIIDTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
}

int TIIDTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}
