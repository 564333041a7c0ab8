/*
 * Turns a conflict record into a keyed archive object and back. encodeWithCoder and initWithCoder
 * use the same keys, and both hand the two resolution maps to the variant functions. encodeVariant
 * and decodeVariant mirror each other and recurse through lists and dictionaries, so a value type
 * added to one needs its counterpart in the other. Decoding charges nested containers to the
 * ArchiveIssues that the caller passes down, so they count against one shared limit.
 */
#include "ConflictSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

#include <QVariantList>

// Recurses for containers. For example, {"a": 1, "b": [true]} becomes the keys a and b beside the
// values 1 and an array holding one boolean.
KeyedValue ConflictSerializingFactory::encodeVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return KeyedValue::boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // The width is not recorded: an Int 5 and a UInt 5 are archived alike.
        return KeyedValue::integer(value.toLongLong());
    case QMetaType::Float:
        // Kept apart from Double so that decodeVariant can give back a float through isSingle.
        return KeyedValue::singleReal(value.toFloat());
    case QMetaType::Double:
        return KeyedValue::real(value.toDouble());
    case QMetaType::QString:
        return KeyedValue::string(value.toString());
    case QMetaType::QVariantList:
    // A string list is archived as an ordinary array of strings, so it comes back as a
    // QVariantList.
    case QMetaType::QStringList: {
        std::vector<KeyedValue> items;
        for (const QVariant& item : value.toList())
            items.push_back(encodeVariant(item));
        return KeyedValue::array(std::move(items));
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        std::vector<KeyedValue> keys;
        std::vector<KeyedValue> values;
        // Both vectors grow in the same pass, because decoding pairs key i with item i.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            keys.push_back(KeyedValue::string(it.key()));
            values.push_back(encodeVariant(it.value()));
        }
        return KeyedValue::dictionary(std::move(keys), std::move(values));
    }
    default:
        // A value of another type becomes an empty value but keeps its place, so later list items
        // do not shift.
        return {};
    }
}

QVariant ConflictSerializingFactory::decodeVariant(const KeyedValue& value, ArchiveIssues& issues)
{
    switch (value.type()) {
    case KeyedValue::Type::Boolean:
        return *value.toBool();
    case KeyedValue::Type::Integer:
        return *value.toInteger();
    case KeyedValue::Type::Real:
        return value.isSingle() ? QVariant(static_cast<float>(*value.toReal())) : QVariant(*value.toReal());
    case KeyedValue::Type::String:
        return *value.toString();
    case KeyedValue::Type::Array: {
        QVariantList list;
        // Charged before the loop, so a refused list costs no decoding. Nested lists charge their
        // own sizes when reached.
        if (!issues.charge(value.toArray()->items.size()))
            return list;
        for (const KeyedValue& item : value.toArray()->items)
            list.append(decodeVariant(item, issues));
        return list;
    }
    case KeyedValue::Type::Dictionary: {
        QVariantMap map;
        const KeyedCompound* dictionary = value.toDictionary();
        if (!issues.charge(dictionary->keys.size()))
            return map;
        // Skipped entries have been charged too. If a text key occurs twice, the later item
        // replaces the earlier one.
        for (std::size_t i = 0; i < dictionary->keys.size(); ++i) {
            // Only texts name the entries of a resolution dictionary.
            if (const std::optional<QString> key = dictionary->keys[i].toString())
                map.insert(*key, decodeVariant(dictionary->items[i], issues));
        }
        return map;
    }
    default:
        return {};
    }
}

KeyedValue ConflictSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::Conflict, 9);
    coder.integer(ArchiveKey::type, m_data.type);
    coder.integer(ArchiveKey::uniqueID, m_data.uniqueID);
    coder.integer(ArchiveKey::conflictSort, m_data.conflictSort);
    coder.integer(ArchiveKey::guilty, m_data.guilty);
    coder.integer(ArchiveKey::victom, m_data.victom);
    coder.text(ArchiveKey::conflictDescriptionForGuilty, m_data.conflictDescriptionForGuilty);
    coder.text(ArchiveKey::conflictDescriptionForVictom, m_data.conflictDescriptionForVictom);
    coder.value(ArchiveKey::resolvesForGuilty, encodeVariant(m_data.resolvesForGuilty));
    coder.value(ArchiveKey::resolvesForVictom, encodeVariant(m_data.resolvesForVictom));
    return coder.finish();
}

// Fills in a default for each missing field. The kind falls back to -1 because 0 is already a kind
// that isKnownKind accepts.
ConflictSerializingFactory ConflictSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    ConflictArchiveData data;
    // A missing kind is no kind at all: the record is skipped.
    data.type = coder.integer(ArchiveKey::type).value_or(-1);
    data.uniqueID = coder.integer(ArchiveKey::uniqueID).value_or(0);
    // Read back so that the value is kept when the record is archived again; isKnownKind looks at
    // the type alone.
    data.conflictSort = coder.integer(ArchiveKey::conflictSort).value_or(0);
    data.guilty = coder.integer(ArchiveKey::guilty).value_or(0);
    data.victom = coder.integer(ArchiveKey::victom).value_or(0);
    data.conflictDescriptionForGuilty = coder.text(ArchiveKey::conflictDescriptionForGuilty).value_or(QString());
    data.conflictDescriptionForVictom = coder.text(ArchiveKey::conflictDescriptionForVictom).value_or(QString());
    for (const auto& [key, map] : {std::pair{&ArchiveKey::resolvesForGuilty, &data.resolvesForGuilty},
                                   std::pair{&ArchiveKey::resolvesForVictom, &data.resolvesForVictom}}) {
        // Wrapped as a dictionary value again so that the outermost level is charged and filtered
        // like nested ones. Without a dictionary the map stays empty.
        if (const KeyedCompound* dictionary = coder.dictionary(*key))
            *map = decodeVariant(KeyedValue::dictionary(dictionary->keys, dictionary->items), coder.issues()).toMap();
    }
    return ConflictSerializingFactory(std::move(data));
}
