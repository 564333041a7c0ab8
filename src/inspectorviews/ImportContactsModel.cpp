/*
 * Presents a ContactList as table rows, each either a header text or the position of a person in
 * the list. setContacts and search swap all rows inside a model reset, so views drop their indexes
 * and read everything anew.
 */
#include "ImportContactsModel.h"

ImportContactsModel::ImportContactsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ImportContactsModel::setContacts(std::vector<ContactRecord> contacts)
{
    beginResetModel();
    // The rows have to be replaced in the same reset, as the old ones hold positions in the list
    // dropped here.
    m_list = std::make_unique<ContactList>(std::move(contacts));
    m_data = m_list->rows();
    endResetModel();
}

void ImportContactsModel::search(const QString& text)
{
    if (!m_list)
        return;
    beginResetModel();
    m_data = m_list->search(text);
    endResetModel();
}

bool ImportContactsModel::isHeader(int row) const
{
    return row >= 0 && row < static_cast<int>(m_data.size()) && m_data[static_cast<size_t>(row)].isHeader();
}

const ContactRecord* ImportContactsModel::contactAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_data.size()) || m_data[static_cast<size_t>(row)].isHeader())
        return nullptr;
    return &m_list->contacts().at(static_cast<size_t>(m_data[static_cast<size_t>(row)].contact));
}

int ImportContactsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_data.size());
}

QVariant ImportContactsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_data.size()))
        return {};
    const ContactList::Row& row = m_data[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // contactAt can't return null here: the row is in range and isn't a header.
        return row.isHeader() ? row.header : ContactList::displayName(*contactAt(index.row()));
    case IsHeaderRole:
        return row.isHeader();
    default:
        return {};
    }
}
