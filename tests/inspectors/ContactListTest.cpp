/*
 * Checks how a contact list turns records into rows of section headers and people, both in full
 * and filtered by a search. Each result is flattened into one line of text, so a single comparison
 * covers the order, the headers and the names.
 */
#include "ContactList.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

ContactRecord person(const char* family, const char* given)
{
    ContactRecord record;
    record.familyName = QString::fromUtf8(family);
    record.givenName = QString::fromUtf8(given);
    return record;
}

// The rows as one line: headers in brackets, people by display name.
std::string shown(const ContactList& list, const std::vector<ContactList::Row>& rows)
{
    QStringList texts;
    // A row's contact is an index into list.contacts() and is used only when the row is not a
    // header.
    for (const ContactList::Row& row : rows)
        texts.append(row.isHeader() ? QStringLiteral("[%1]").arg(row.header)
                                    : ContactList::displayName(list.contacts()[static_cast<std::size_t>(row.contact)]));
    return texts.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST(ContactListTest, NamesSortedUnderTheirInitials)
{
    // The locale is fixed so that the order does not depend on the machine. The record without any
    // name gets no row, a given name stands in for a missing family name, and names starting with
    // a digit or sign go last under "#".
    const ContactList list({person("Lee", "Ann"), person("", "Ann"), person("", ""), person("7th", "Floor"),
                            person("hanna", ""), person("", "Bob"), person("#hash", ""), person("Åberg", "Eva"),
                            person("Anders", ""), person("Abel", "")},
                           QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ContactList::displayName(person("Lee", "Ann")), QStringLiteral("Lee Ann"));
    EXPECT_EQ(shown(list, list.rows()),
              // Å sorts with A but heads a section of its own wherever it alternates.
              "[A], Abel, [Å], Åberg Eva, [A], Anders, Ann, [B], Bob, [H], hanna, [L], Lee Ann, [#], #hash, 7th Floor");
}

TEST(ContactListTest, SearchKeepsMatchesUnderTheirHeaders)
{
    const ContactList list({person("Lee", "Ann"), person("", "Hanna"), person("Smith", "Joe")});
    // The match ignores case and may lie inside a word, as in "Hanna". Headers left without people
    // disappear.
    EXPECT_EQ(shown(list, list.search(QStringLiteral("an"))),
              "[H], Hanna, [L], Lee Ann");
    EXPECT_EQ(shown(list, list.search(QStringLiteral("AN"))), shown(list, list.search(QStringLiteral("an"))));
    EXPECT_TRUE(list.search(QStringLiteral("zzz")).empty());
    EXPECT_EQ(shown(list, list.search(QString())), shown(list, list.rows()));
}
