/*
 * Builds the sorted contact list with its headers once, in the constructor, and answers searches
 * by filtering it. m_contacts, m_names and m_folded run in parallel, so one index means the same
 * person in all three, and m_order holds those indexes in list order. The full list and each
 * non-empty search both go through grouped, which derives the headers from the order it is given.
 */
#include "ContactList.h"

#include <QCollator>

#include <algorithm>

namespace {

// The first character of a text, whole when it is a surrogate pair.
QString firstCharacter(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

bool startsWithLetter(const QString& text)
{
    const QString first = firstCharacter(text);
    if (first.isEmpty())
        return false;
    // Half of a surrogate pair is no letter by itself, so the two halves are joined into one code
    // point before the test.
    return QChar::isLetter(first.size() == 2 ? QChar::surrogateToUcs4(first.at(0), first.at(1)) : first.at(0).unicode());
}

} // namespace

ContactList::ContactList(std::vector<ContactRecord> contacts, const QLocale& locale)
{
    for (ContactRecord& contact : contacts) {
        QString name = displayName(contact);
        if (name.isEmpty())
            continue;
        // The lower-case copy is made first because the next line moves the name away. All three
        // lists grow together, which keeps their indexes in step.
        m_folded.push_back(name.toLower());
        m_names.push_back(std::move(name));
        m_contacts.push_back(std::move(contact));
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sort keys and letter flags are worked out once per name, so that the sort need not collate
    // the strings at each comparison. Both are indexed by person, not by list position.
    std::vector<QCollatorSortKey> keys;
    std::vector<bool> letters;
    keys.reserve(m_names.size());
    for (const QString& name : m_names) {
        keys.push_back(collator.sortKey(name));
        letters.push_back(startsWithLetter(name));
    }
    m_order.resize(m_names.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<int>(i);
    // Being stable, the sort leaves people with equal keys in the order they were passed in.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        if (letters[a] != letters[b])
            return static_cast<bool>(letters[a]);
        return keys[a].compare(keys[b]) < 0;
    });
    m_rows = grouped(m_order);
}

QString ContactList::displayName(const ContactRecord& contact)
{
    if (!contact.familyName.isEmpty() && !contact.givenName.isEmpty())
        return contact.familyName + QLatin1Char(' ') + contact.givenName;
    return contact.givenName.isEmpty() ? contact.familyName : contact.givenName;
}

QString ContactList::headerOf(const QString& displayName)
{
    return startsWithLetter(displayName) ? firstCharacter(displayName).toUpper() : QStringLiteral("#");
}

std::vector<ContactList::Row> ContactList::grouped(const std::vector<int>& people) const
{
    std::vector<Row> rows;
    rows.reserve(people.size() + 30);
    QString last;
    // Ada, Al and 7up, in that order, give the rows "A", Ada, Al, "#", 7up.
    for (int person : people) {
        QString header = headerOf(m_names[person]);
        if (rows.empty() || header != last) {
            rows.push_back(Row{header, -1});
            last = std::move(header);
        }
        rows.push_back(Row{QString(), person});
    }
    return rows;
}

std::vector<ContactList::Row> ContactList::search(const QString& text) const
{
    if (text.isEmpty())
        return m_rows;
    const QString folded = text.toLower();
    // A part of the sorted list is sorted already.
    std::vector<int> found;
    for (int person : m_order) {
        if (m_folded[person].contains(folded))
            found.push_back(person);
    }
    return grouped(found);
}
