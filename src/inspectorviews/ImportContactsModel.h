#pragma once

#include "ContactList.h"

#include <QAbstractListModel>

#include <memory>

// The rows of the contacts popover's table: the people of a contacts file
// under their initials, all of them or those a search keeps.
class ImportContactsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // True on a header row.
    static constexpr int IsHeaderRole = Qt::UserRole + 1;

    explicit ImportContactsModel(QObject* parent = nullptr);

    // The people listed; the search starts empty.
    void setContacts(std::vector<ContactRecord> contacts);
    // Keeps the people whose name contains `text`; every row for an empty text.
    void search(const QString& text);

    const ContactList* list() const { return m_list.get(); }
    bool isHeader(int row) const;
    // The person of a row, or nullptr for a header or a row out of range.
    const ContactRecord* contactAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::unique_ptr<ContactList> m_list;
    std::vector<ContactList::Row> m_data;
};
