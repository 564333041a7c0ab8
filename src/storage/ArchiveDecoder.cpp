/*
 * Reads typed values by key from one archived object and survives damaged ones. A missing key
 * gives an empty result silently; a value of the wrong type is reported to the shared issues
 * object and then treated as missing, so the caller handles both alike. Lists pass through one
 * method that checks their type and has their length accepted before members are read. Members
 * that do not fit are dropped while the rest are kept.
 */
#include "ArchiveDecoder.h"

namespace {

QString describe(const KeyedValue& value)
{
    // There is no default label, so a compiler can point out a type added later without a
    // description.
    switch (value.type()) {
    case KeyedValue::Type::Null:
        return QStringLiteral("nothing");
    case KeyedValue::Type::Boolean:
    case KeyedValue::Type::Integer:
    case KeyedValue::Type::Real:
        return QStringLiteral("a number");
    case KeyedValue::Type::String:
        return QStringLiteral("a text");
    case KeyedValue::Type::Date:
        return QStringLiteral("a date");
    case KeyedValue::Type::Array:
        return QStringLiteral("a list");
    case KeyedValue::Type::Dictionary:
        return QStringLiteral("a dictionary");
    case KeyedValue::Type::Object:
        // Names the actual class, which tells a reader of the report which object stood in the
        // wrong place.
        return QStringLiteral("an object of class %1").arg(value.compound()->className);
    }
    return {};
}

} // namespace

const KeyedValue* ArchiveDecoder::present(const QString& key) const
{
    // Stored nulls and absent keys look the same to the callers. The pointer leads into the
    // coder's own value, so it is good only as long as that value is.
    const KeyedValue& value = m_coder.value(key);
    return value.isNull() ? nullptr : &value;
}

void ArchiveDecoder::wrongType(const QString& key, const char* expected) const
{
    // One arg call fills all four places in a single pass, so a "%3" inside a key from the archive
    // stays as it is. A text under "start" in a class Item reads: Item "start" holds a text where
    // a date belongs; read as missing.
    m_issues.report(QStringLiteral("%1 \"%2\" holds %3 where %4 belongs; read as missing.")
                        .arg(m_coder.className, key, describe(m_coder.value(key)), QString::fromLatin1(expected)));
}

std::optional<qint64> ArchiveDecoder::integer(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return std::nullopt;
    // The conversion decides what passes as a whole number; an empty result here means that a
    // value exists but does not convert, which is why only this case is reported.
    const std::optional<qint64> result = value->toInteger();
    if (!result)
        wrongType(key, "a whole number");
    return result;
}

std::optional<double> ArchiveDecoder::real(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return std::nullopt;
    const std::optional<double> result = value->toReal();
    if (!result)
        wrongType(key, "a number");
    return result;
}

std::optional<bool> ArchiveDecoder::flag(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return std::nullopt;
    // The optional says whether there was a flag at all, so a stored false comes back as a value
    // and differs from a missing key. Callers have to test the optional before its content.
    const std::optional<bool> result = value->toBool();
    if (!result)
        wrongType(key, "a flag");
    return result;
}

std::optional<QString> ArchiveDecoder::text(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return std::nullopt;
    std::optional<QString> result = value->toString();
    if (!result)
        wrongType(key, "a text");
    return result;
}

std::optional<double> ArchiveDecoder::date(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return std::nullopt;
    const std::optional<double> result = value->toDate();
    if (!result)
        wrongType(key, "a date");
    return result;
}

std::optional<DateComponents> ArchiveDecoder::components(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return std::nullopt;
    std::optional<DateComponents> result = value->toDateComponents();
    if (!result)
        wrongType(key, "date components");
    return result;
}

const KeyedCompound* ArchiveDecoder::list(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return nullptr;
    const KeyedCompound* result = value->toArray();
    if (!result)
        wrongType(key, "a list");
    // The length is charged before any caller reserves memory for it. If the charge is refused the
    // whole list is dropped, and to the caller it looks like a missing one. An empty list is
    // charged 0 and, if accepted, comes back as a list without items.
    if (result && !m_issues.charge(result->items.size()))
        return nullptr;
    return result;
}

namespace {

// Shared by the plain list readers; `read` turns one item into an optional T. No result means that
// there was no usable list, while an empty vector means a list that is empty or had no fitting
// member.
template <typename T, typename Read>
std::optional<std::vector<T>> membersOf(const ArchiveDecoder& decoder, const QString& key, const char* expected,
                                        Read read)
{
    const KeyedCompound* list = decoder.list(key);
    if (!list)
        return std::nullopt;
    std::vector<T> result;
    result.reserve(list->items.size());
    // One report per list, however many members fail, so a long damaged list does not flood the
    // issues.
    bool reported = false;
    for (const KeyedValue& item : list->items) {
        // Tests whether the item could be read, not its value: 0 and false are kept. Left-out
        // members close the gap, so 1, "x", 3 may come back as 1, 3, and positions no longer match
        // the archive.
        if (auto value = read(item)) {
            result.push_back(*value);
        } else if (!reported) {
            reported = true;
            decoder.issues().report(QStringLiteral("The list \"%1\" holds members that are not %2; they are left out.")
                                        .arg(key, QString::fromLatin1(expected)));
        }
    }
    return result;
}

} // namespace

std::optional<std::vector<qint64>> ArchiveDecoder::integers(const QString& key) const
{
    return membersOf<qint64>(*this, key, "whole numbers", [](const KeyedValue& v) { return v.toInteger(); });
}

std::optional<std::vector<double>> ArchiveDecoder::reals(const QString& key) const
{
    return membersOf<double>(*this, key, "numbers", [](const KeyedValue& v) { return v.toReal(); });
}

std::optional<std::vector<bool>> ArchiveDecoder::flags(const QString& key) const
{
    return membersOf<bool>(*this, key, "flags", [](const KeyedValue& v) { return v.toBool(); });
}

std::optional<QStringList> ArchiveDecoder::texts(const QString& key) const
{
    std::optional<std::vector<QString>> members =
        membersOf<QString>(*this, key, "texts", [](const KeyedValue& v) { return v.toString(); });
    // Checked before the conversion so that a missing list does not turn into an empty one.
    if (!members)
        return std::nullopt;
    return QStringList(members->begin(), members->end());
}

std::optional<std::vector<DateComponents>> ArchiveDecoder::componentsList(const QString& key) const
{
    return membersOf<DateComponents>(*this, key, "date components",
                                     [](const KeyedValue& v) { return v.toDateComponents(); });
}

const KeyedCompound* ArchiveDecoder::object(const QString& key, const QString& className) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return nullptr;
    const KeyedCompound* result = value->toObject(className);
    // Has its own wording instead of wrongType, because the value may well be an object, only of
    // another class; describe then names the class found.
    if (!result)
        m_issues.report(QStringLiteral("%1 \"%2\" holds %3 where only %4 is allowed; read as missing.")
                            .arg(m_coder.className, key, describe(*value), className));
    return result;
}

std::optional<std::vector<const KeyedCompound*>> ArchiveDecoder::objects(const QString& key,
                                                                        const QString& className) const
{
    // The pointers collected below lead to the archived objects themselves; nothing is copied, so
    // the archive has to outlive the result.
    const KeyedCompound* list = this->list(key);
    if (!list)
        return std::nullopt;
    std::vector<const KeyedCompound*> result;
    result.reserve(list->items.size());
    // Counted rather than reported one by one: of 10 members with 2 of another class, 8 are
    // returned and a single report speaks of 2.
    qsizetype refused = 0;
    for (const KeyedValue& item : list->items) {
        if (const KeyedCompound* object = item.toObject(className))
            result.push_back(object);
        else
            ++refused;
    }
    // Each arg call fills the lowest places left: the first takes %1 and %2, the count goes to %3
    // and the class to %4.
    if (refused)
        m_issues.report(QStringLiteral("%1 \"%2\" holds %3 members that are not of class %4; they are left out.")
                            .arg(m_coder.className, key)
                            .arg(refused)
                            .arg(className));
    return result;
}

const KeyedCompound* ArchiveDecoder::dictionary(const QString& key) const
{
    const KeyedValue* value = present(key);
    if (!value)
        return nullptr;
    // The entries are handed out as stored, with no check of their types; that is left to whoever
    // reads them.
    const KeyedCompound* result = value->toDictionary();
    if (!result)
        wrongType(key, "a dictionary");
    return result;
}
