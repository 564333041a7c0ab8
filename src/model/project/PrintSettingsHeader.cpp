/*
 * Builds the members of header and footer slots as archived dictionaries, reads texts back out of
 * them, and turns stored identifiers into titles and titles into identifiers. One table of
 * identifiers and title keys serves the printable check and both conversions, so a row added there
 * reaches all three. "None" has no row: it is not printable, has no title, and is what an
 * unmatched title becomes.
 */
#include "PrintSettingsHeader.h"

#include <QCoreApplication>

#include <array>

namespace {

struct Titled {
    const QString& identifier;
    const char* title;
};

// The six printable identifiers with the title keys the page shows, in the
// order titles are matched.
const std::array<Titled, 6>& titled()
{
    static const std::array<Titled, 6> table{{
        {PrintSettingsHeader::RVPrintTimeHeaderIdentifier, QT_TRANSLATE_NOOP("PrintSettingsHeader", "Print time")},
        {PrintSettingsHeader::RVProjectTitleHeaderIdentifier, QT_TRANSLATE_NOOP("PrintSettingsHeader", "Project title")},
        {PrintSettingsHeader::RVPageNumberHeaderIdentifier, QT_TRANSLATE_NOOP("PrintSettingsHeader", "Page number")},
        {PrintSettingsHeader::RVLastEditTimeHeaderIdentifier,
         QT_TRANSLATE_NOOP("PrintSettingsHeader", "Last edit time")},
        {PrintSettingsHeader::RVPathFileHeaderIdentifier, QT_TRANSLATE_NOOP("PrintSettingsHeader", "Path file")},
        {PrintSettingsHeader::RVPageCountHeaderIdentifier, QT_TRANSLATE_NOOP("PrintSettingsHeader", "Page count")},
    }};
    return table;
}

QString localised(const char* key)
{
    return QCoreApplication::translate("PrintSettingsHeader", key);
}

} // namespace

// Keys and values go into two parallel lists, so entry i of one belongs to entry i of the other.
// An empty list gives an empty dictionary, and a key given twice is kept twice.
PrintSettingsHeader::Item::Item(const QList<QPair<QString, QString>>& entries)
{
    std::vector<KeyedValue> keys;
    std::vector<KeyedValue> values;
    keys.reserve(entries.size());
    values.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        keys.push_back(KeyedValue::string(key));
        values.push_back(KeyedValue::string(value));
    }
    m_value = KeyedValue::dictionary(std::move(keys), std::move(values));
}

PrintSettingsHeader::Item PrintSettingsHeader::Item::fromArchived(KeyedValue value)
{
    Item item;
    item.m_value = std::move(value);
    return item;
}

PrintSettingsHeader::Item PrintSettingsHeader::Item::tags(const QString& identifier)
{
    return Item{{{TypeKey, TagsType}, {ContentsKey, identifier}}};
}

QString PrintSettingsHeader::Item::value(const QString& key) const
{
    const KeyedCompound* dictionary = m_value.toDictionary();
    if (!dictionary)
        return {};
    // Both lengths bound the loop because a dictionary read from a file need not have as many
    // items as keys. The first matching key decides, even when its value is no text and the answer
    // is empty.
    for (std::size_t i = 0; i < dictionary->keys.size() && i < dictionary->items.size(); ++i) {
        if (dictionary->keys[i].toString() == key)
            return dictionary->items[i].toString().value_or(QString());
    }
    return {};
}

bool PrintSettingsHeader::Item::isPrintable() const
{
    if (type() != TagsType)
        return false;
    const QString identifier = contents();
    for (const Titled& row : titled()) {
        if (row.identifier == identifier)
            return true;
    }
    return false;
}

const QStringList& PrintSettingsHeader::identifiers()
{
    static const QStringList all{RVNoneHeaderIdentifier,         RVPrintTimeHeaderIdentifier,
                                 RVProjectTitleHeaderIdentifier, RVPageNumberHeaderIdentifier,
                                 RVLastEditTimeHeaderIdentifier, RVPathFileHeaderIdentifier,
                                 RVPageCountHeaderIdentifier};
    return all;
}

QString PrintSettingsHeader::stringIdentifierFrom(const QString& identifier)
{
    for (const Titled& row : titled()) {
        if (row.identifier == identifier)
            return localised(row.title);
    }
    return {};
}

QString PrintSettingsHeader::typeIdentifierFrom(const QString& title)
{
    for (const Titled& row : titled()) {
        // The untranslated key is compared as well, so a title such as "Page count" is recognised
        // whatever language is in use.
        if (title == QLatin1String(row.title) || title == localised(row.title))
            return row.identifier;
    }
    return RVNoneHeaderIdentifier;
}
