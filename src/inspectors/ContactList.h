#pragma once

#include "Staff.h"

#include <QLocale>
#include <QString>

#include <vector>

// The people of a contacts file as the import popover lists them: sorted by
// display name (names beginning with a letter first, then the rest, each
// part in the locale's case-insensitive order), under headers of their
// upper-case initial or "#". People without a name are left out.
class ContactList {
public:
    // A header row (`contact` -1) or a person (`contact` indexes contacts()).
    struct Row {
        QString header;
        int contact = -1;

        bool isHeader() const { return contact < 0; }
    };

    // Sorted in `locale`'s order (the user's by default).
    explicit ContactList(std::vector<ContactRecord> contacts, const QLocale& locale = QLocale());

    // "Family Given", or whichever of the two there is; empty for neither.
    static QString displayName(const ContactRecord& contact);
    // The header a display name is listed under.
    static QString headerOf(const QString& displayName);

    const std::vector<ContactRecord>& contacts() const { return m_contacts; }
    const std::vector<Row>& rows() const { return m_rows; }
    // The people whose display name contains `text` (case-insensitive), in
    // list order under their headers; every row for an empty text.
    std::vector<Row> search(const QString& text) const;

private:
    // Headers inserted before each person whose header differs from the last one's.
    std::vector<Row> grouped(const std::vector<int>& people) const;

    std::vector<ContactRecord> m_contacts;
    std::vector<QString> m_names;   // display names
    std::vector<QString> m_folded;  // the same in lower case, for searching
    std::vector<int> m_order;       // people in list order
    std::vector<Row> m_rows;
};
