/*
 * Turns a tree of KeyedValue into the bytes of a keyed archive. encode walks the tree depth first,
 * so the parts of a container get their places in the "$objects" list before the container that
 * refers to them. Scalars are shared through one table per kind, small compounds through a table
 * keyed by their content, and finish wraps the list in the outer dictionary. Two sorts of number
 * run through the code: a Ref names a node inside PlainPlistWriter, while a UID is a position in
 * m_objects.
 */
#include "PlainKeyedArchiver.h"

#include "PlainPlistWriter.h"

#include <QHash>

#include <bit>
#include <string>
#include <unordered_map>

namespace {

const QString ArchiverKey = QStringLiteral("$archiver");
const QString ArchiverName = QStringLiteral("NSKeyedArchiver");
const QString VersionKey = QStringLiteral("$version");
const QString TopKey = QStringLiteral("$top");
const QString RootKey = QStringLiteral("root");
const QString ObjectsKey = QStringLiteral("$objects");
const QString NullName = QStringLiteral("$null");
const QString ClassKey = QStringLiteral("$class");
const QString ClassNameKey = QStringLiteral("$classname");
const QString ClassesKey = QStringLiteral("$classes");
constexpr qint64 ArchiveVersion = 100000;

// Holds the state of a single archive. A UID means something only within the list it indexes, so
// archivedData makes a new Archiver for each root.
class Archiver {
public:
    Archiver()
    {
        m_interned.reserve(1 << 16);
        // Has to go in first, since it takes place 0, the UID that encode gives for a null value.
        // It is not entered in m_strings, so a text that happens to read "$null" still gets a
        // place of its own.
        m_objects.push_back(m_plist.addString(NullName));
    }

    QByteArray finish(const KeyedValue& root)
    {
        // The whole tree must be encoded before addArray below, which copies m_objects as it
        // stands at that moment.
        const quint64 rootUid = encode(root);
        const PlainPlistWriter::Ref top = m_plist.addDictionary({m_plist.addString(RootKey)}, {m_plist.addUid(rootUid)});
        const PlainPlistWriter::Ref objects = m_plist.addArray(m_objects);
        const PlainPlistWriter::Ref archive = m_plist.addDictionary(
            {m_plist.addString(ArchiverKey), m_plist.addString(VersionKey), m_plist.addString(TopKey),
             m_plist.addString(ObjectsKey)},
            {m_plist.addString(ArchiverName), m_plist.addInteger(ArchiveVersion), top, objects});
        return m_plist.finish(archive);
    }

private:
    // The UID of the value in "$objects"; 0 for nothing. The values of an
    // archive never change, so equal objects (two items of one colour, the
    // many empty lists) are written once and referred to wherever they stand.
    quint64 encode(const KeyedValue& value)
    {
        switch (value.type()) {
        case KeyedValue::Type::Null:
            return 0;
        case KeyedValue::Type::Boolean:
        case KeyedValue::Type::Integer:
        case KeyedValue::Type::Real:
        case KeyedValue::Type::String:
            return scalarUid(value);
        case KeyedValue::Type::Date: {
            const double time = *value.toDate();
            // The leading letter keeps the kinds apart in the one table, so a date can't be taken
            // for an array with the same words after it. The time is compared by its bits, which
            // makes 0.0 and -0.0 two dates.
            m_content.assign({'D', std::bit_cast<quint64>(time)});
            return intern([&] {
                return m_plist.addDictionary({m_plist.addString(KeyedNames::Time), classKey()},
                                             {m_plist.addReal(time), classUid(KeyedNames::NSDate, {})});
            });
        }
        case KeyedValue::Type::Array: {
            const KeyedCompound& array = *value.compound();
            std::vector<quint64> uids;
            uids.reserve(array.items.size());
            for (const KeyedValue& item : array.items)
                uids.push_back(encode(item));
            const bool isMutable = array.className == KeyedNames::NSMutableArray;
            // Filled only after the items are encoded, because each nested encode overwrites
            // m_content. An immutable array of the UIDs 5 and 7 becomes 'A', 0, 5, 7.
            m_content.assign({'A', isMutable ? 1u : 0u});
            m_content.insert(m_content.end(), uids.begin(), uids.end());
            return intern([&] {
                std::vector<PlainPlistWriter::Ref> items;
                items.reserve(uids.size());
                for (quint64 uid : uids)
                    items.push_back(m_plist.addUid(uid));
                return m_plist.addDictionary({m_plist.addString(KeyedNames::Objects), classKey()},
                                             {m_plist.addArray(items),
                                              isMutable ? classUid(KeyedNames::NSMutableArray, {KeyedNames::NSArray})
                                                        : classUid(KeyedNames::NSArray, {})});
            });
        }
        case KeyedValue::Type::Dictionary: {
            const KeyedCompound& dictionary = *value.compound();
            std::vector<quint64> keyUids;
            std::vector<quint64> valueUids;
            for (const KeyedValue& key : dictionary.keys)
                keyUids.push_back(encode(key));
            for (const KeyedValue& item : dictionary.items)
                valueUids.push_back(encode(item));
            // The key count marks where the keys end and the values begin: one key with UID 3 and
            // its value with UID 4 give 'M', 1, 3, 4.
            m_content.assign({'M', keyUids.size()});
            m_content.insert(m_content.end(), keyUids.begin(), keyUids.end());
            m_content.insert(m_content.end(), valueUids.begin(), valueUids.end());
            return intern([&] {
                std::vector<PlainPlistWriter::Ref> keyRefs;
                std::vector<PlainPlistWriter::Ref> valueRefs;
                for (quint64 uid : keyUids)
                    keyRefs.push_back(m_plist.addUid(uid));
                for (quint64 uid : valueUids)
                    valueRefs.push_back(m_plist.addUid(uid));
                return m_plist.addDictionary({m_plist.addString(KeyedNames::Keys),
                                              m_plist.addString(KeyedNames::Objects), classKey()},
                                             {m_plist.addArray(keyRefs), m_plist.addArray(valueRefs),
                                              classUid(KeyedNames::NSDictionary, {})});
            });
        }
        case KeyedValue::Type::Object: {
            const KeyedCompound& object = *value.compound();
            std::vector<PlainPlistWriter::Ref> keys;
            std::vector<PlainPlistWriter::Ref> values;
            keys.reserve(object.fields.size() + 1);
            values.reserve(object.fields.size() + 1);
            // Gathered in a local vector, since encoding a field in the loop below would overwrite
            // m_content. The writer gives equal strings the same Ref, so the Ref can stand for the
            // class name and for each key.
            std::vector<quint64> content{'O', m_plist.addString(object.className)};
            for (const auto& [key, field] : object.fields) {
                keys.push_back(m_plist.addString(key));
                content.push_back(keys.back());
                // Such a number goes straight into the object's dictionary and takes no place in
                // "$objects".
                if (object.inlineScalars && field.isNumber()) {
                    values.push_back(plistScalar(field));
                    // The complement keeps an inline scalar's Ref apart from a UID of the same
                    // value: Ref 5 becomes 0xFFFFFFFFFFFFFFFA, so it does not match a field that
                    // refers to UID 5.
                    content.push_back(~values.back());
                } else {
                    const quint64 uid = encode(field);
                    values.push_back(m_plist.addUid(uid));
                    content.push_back(uid);
                }
            }
            m_content = std::move(content);
            return intern([&] {
                // The class entry comes last and is added only when the object is really written.
                // The content needs no word for it, as it already starts with the class name.
                keys.push_back(classKey());
                values.push_back(classUid(object.className, {}));
                return m_plist.addDictionary(keys, values);
            });
        }
        }
        return 0;
    }

    // The UID of the object whose content m_content describes: the one
    // written before, or a new one that `write` makes.
    template <typename Write>
    quint64 intern(Write write)
    {
        // Large objects (an item with all its keys, the list of all items)
        // are one of a kind: not worth looking up.
        if (m_content.size() > MaxInternedContent) {
            // write may append a class description to m_objects, so the object's own place is
            // known only after the push.
            m_objects.push_back(write());
            return m_objects.size() - 1;
        }
        const auto found = m_interned.find(m_content);
        if (found != m_interned.end())
            return found->second;
        // write must not call encode: m_content is still needed as the key for the emplace below.
        // The callers therefore encode all parts beforehand and let write deal only in finished
        // UIDs and Refs.
        const PlainPlistWriter::Ref ref = write();
        m_objects.push_back(ref);
        const quint64 uid = m_objects.size() - 1;
        m_interned.emplace(m_content, uid);
        return uid;
    }

    PlainPlistWriter::Ref classKey() { return m_plist.addString(ClassKey); }

    PlainPlistWriter::Ref plistScalar(const KeyedValue& value)
    {
        switch (value.type()) {
        case KeyedValue::Type::Boolean:
            return m_plist.addBool(*value.toBool());
        case KeyedValue::Type::Integer:
            return m_plist.addInteger(*value.toInteger());
        case KeyedValue::Type::Real:
            return m_plist.addReal(*value.toReal(), value.isSingle());
        default:
            return m_plist.addString(value.toString().value_or(QString()));
        }
    }

    // Equal numbers and texts share one entry of "$objects".
    quint64 scalarUid(const KeyedValue& value)
    {
        // Points at the slot for this value in the table of its kind. A slot that is new starts at
        // 0 and is filled in below, once the value has its place.
        quint64* known = nullptr;
        switch (value.type()) {
        case KeyedValue::Type::Boolean:
            known = &m_booleans[*value.toBool() ? 1 : 0];
            break;
        case KeyedValue::Type::Integer:
            known = &m_integers.try_emplace(*value.toInteger(), 0).first->second;
            break;
        case KeyedValue::Type::Real:
            // Singles and doubles have separate tables because they are written in different
            // widths, so 1.5 as a single and 1.5 as a double take two places. Using the bits as
            // key also lets a NaN be found again, which comparing doubles would not.
            known = &(value.isSingle() ? m_singles : m_reals)
                         .try_emplace(std::bit_cast<quint64>(*value.toReal()), 0)
                         .first->second;
            break;
        default:
            known = &m_strings[*value.toString()];
            break;
        }
        // 0 is nothing, never a scalar's place: it marks one not yet written.
        if (!*known) {
            m_objects.push_back(plistScalar(value));
            *known = m_objects.size() - 1;
        }
        return *known;
    }

    // Returns the plist node that holds the class's UID, not the UID itself. The first use of a
    // name writes its description, which thus stands before the object that needed it. The lookup
    // goes by name alone, so the superclasses given first hold for the whole archive.
    // NSMutableArray gets the chain NSMutableArray, NSArray, NSObject.
    PlainPlistWriter::Ref classUid(const QString& name, const QStringList& superclasses)
    {
        if (const auto found = m_classes.constFind(name); found != m_classes.constEnd())
            return m_plist.addUid(*found);
        std::vector<PlainPlistWriter::Ref> chain{m_plist.addString(name)};
        for (const QString& superclass : superclasses)
            chain.push_back(m_plist.addString(superclass));
        chain.push_back(m_plist.addString(KeyedNames::NSObject));
        const PlainPlistWriter::Ref classDictionary = m_plist.addDictionary(
            {m_plist.addString(ClassNameKey), m_plist.addString(ClassesKey)},
            {m_plist.addString(name), m_plist.addArray(chain)});
        m_objects.push_back(classDictionary);
        const quint64 uid = m_objects.size() - 1;
        m_classes.insert(name, uid);
        return m_plist.addUid(uid);
    }

    // Counted in words of content, not in items. An array has two words besides its items, so one
    // of 22 items is still looked up and one of 23 is not. A dictionary or object spends two words
    // on each entry and reaches the limit at 11.
    static constexpr std::size_t MaxInternedContent = 24;

    PlainPlistWriter m_plist;
    std::vector<PlainPlistWriter::Ref> m_objects;
    quint64 m_booleans[2] = {0, 0};
    std::unordered_map<qint64, quint64> m_integers;
    std::unordered_map<quint64, quint64> m_reals;
    std::unordered_map<quint64, quint64> m_singles;
    QHash<QString, quint64> m_strings;
    QHash<QString, quint64> m_classes;
    // Scratch space that hands a compound's content from encode to intern, kept as a member so its
    // memory is used again.
    std::vector<quint64> m_content;
    struct ContentHash {
        std::size_t operator()(const std::vector<quint64>& words) const noexcept
        {
            // Each word mixed in fully (splitmix64's finaliser), so that
            // objects differing in one reference spread over the buckets.
            quint64 hash = words.size();
            for (quint64 word : words) {
                // The running hash enters each step, so the order of the words counts as well as
                // their values.
                quint64 z = hash + word + 0x9e3779b97f4a7c15ull;
                z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
                z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
                hash = z ^ (z >> 31);
            }
            return static_cast<std::size_t>(hash);
        }
    };
    // The map compares the full content after the hash, so a collision costs time but does not
    // merge two different objects.
    std::unordered_map<std::vector<quint64>, quint64, ContentHash> m_interned;
};

} // namespace

QByteArray PlainKeyedArchiver::archivedData(const KeyedValue& root)
{
    Archiver archiver;
    return archiver.finish(root);
}
