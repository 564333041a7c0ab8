#include "KeyedArchiver.h"

#include "BinaryPlistWriter.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>
#include <string>
#include <unordered_map>

namespace {

using KeyedArchiver::KeyedArchiveSizes;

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

class Archiver {
public:
    explicit Archiver(const KeyedArchiver::StreamedLists* streamed = nullptr)
        : m_streamed(streamed && !streamed->empty() ? streamed : nullptr)
    {
        m_slots.resize(1 << 12);
        m_objects.push_back(m_plist.addString(NullName));
    }

    // Room taken at once for an archive of about the given sizes.
    void reserve(const KeyedArchiveSizes& sizes)
    {
        m_plist.reserve(sizes.bytes, sizes.objects, sizes.texts);
        m_objects.reserve(sizes.uids);
        m_uidOfScalar.reserve(sizes.objects);
        m_interned.reserve(sizes.internedWords);
        if (sizes.interned * 2 > m_slots.size())
            growSlots(std::bit_ceil(sizes.interned * 2 + 1));
    }
    // What this archive took, once finished.
    KeyedArchiveSizes sizes() const { return m_sizes; }

    QByteArray finish(const KeyedValue& root, QString* error)
    {
        const quint64 rootUid = encode(root);
        const BinaryPlistWriter::Ref top = m_plist.addDictionary({m_plist.addString(RootKey)}, {m_plist.addUid(rootUid)});
        const BinaryPlistWriter::Ref objects = m_plist.addArray(m_objects.data(), m_objects.size());
        const BinaryPlistWriter::Ref archive = m_plist.addDictionary(
            {m_plist.addString(ArchiverKey), m_plist.addString(VersionKey), m_plist.addString(TopKey),
             m_plist.addString(ObjectsKey)},
            {m_plist.addString(ArchiverName), m_plist.addInteger(ArchiveVersion), top, objects});
        m_sizes = {0, m_plist.objectCount(), m_plist.textCount(), m_objects.size(), m_slotsUsed, m_interned.size()};
        QByteArray bytes = m_plist.finish(archive, error);
        m_sizes.bytes = static_cast<std::size_t>(bytes.size());
        return bytes;
    }

private:
    // The UID of the value in "$objects"; 0 for nothing. The values of an
    // archive never change, so equal objects (two items of one colour, the
    // many empty lists) are written once and referred to wherever they stand.
    //
    // What a compound is made of goes on two stacks shared by the whole walk
    // (its content words on m_words, the property list's references on
    // m_refs): each call leaves them as it found them, so a compound's part
    // stays in one piece above what its caller put there.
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
        case KeyedValue::Type::Date:
            return encodeDate(*value.toDate());
        case KeyedValue::Type::Array:
            return encodeArray(*value.compound());
        case KeyedValue::Type::Dictionary:
            return encodeDictionary(*value.compound());
        case KeyedValue::Type::Object:
            return encodeObject(*value.compound());
        }
        return 0;
    }

    quint64 encodeDate(double time)
    {
        const quint64 content[] = {'D', std::bit_cast<quint64>(time)};
        return intern(content, 2, [&] {
            return m_plist.addDictionary({m_plist.addString(KeyedNames::Time), classKey()},
                                         {m_plist.addReal(time), classUid(KeyedNames::NSDate, {})});
        });
    }

    quint64 encodeArray(const KeyedCompound& array)
    {
        const std::size_t base = m_words.size();
        const bool isMutable = array.className == KeyedNames::NSMutableArray;
        m_words.push_back('A');
        m_words.push_back(isMutable ? 1u : 0u);
        const auto streamed = m_streamed ? m_streamed->find(&array) : KeyedArchiver::StreamedLists::const_iterator();
        if (m_streamed && streamed != m_streamed->end()) {
            for (std::size_t i = 0; i < streamed->second.count; ++i) {
                const quint64 uid = encode(streamed->second.item(i));
                m_words.push_back(uid);
            }
        } else {
            pushEncoded(array.items);
        }
        const quint64 uid = intern(m_words.data() + base, m_words.size() - base, [&] {
            const std::size_t refs = pushUidRefs(base + 2);
            const BinaryPlistWriter::Ref written = m_plist.addDictionary(
                {m_plist.addString(KeyedNames::Objects), classKey()},
                {m_plist.addArray(m_refs.data() + refs, m_refs.size() - refs),
                 isMutable ? classUid(KeyedNames::NSMutableArray, {KeyedNames::NSArray})
                           : classUid(KeyedNames::NSArray, {})});
            m_refs.resize(refs);
            return written;
        });
        m_words.resize(base);
        return uid;
    }

    // The UIDs of `values`, in order, onto m_words.
    void pushEncoded(const std::vector<KeyedValue>& values)
    {
        for (const KeyedValue& value : values) {
            const quint64 uid = encode(value);
            m_words.push_back(uid);
        }
    }

    // The references to the UIDs on m_words from `from` on, onto m_refs;
    // where they start there.
    std::size_t pushUidRefs(std::size_t from)
    {
        const std::size_t refs = m_refs.size();
        for (std::size_t i = from; i < m_words.size(); ++i)
            m_refs.push_back(m_plist.addUid(m_words[i]));
        return refs;
    }

    quint64 encodeDictionary(const KeyedCompound& dictionary)
    {
        const std::size_t base = m_words.size();
        const std::size_t count = dictionary.keys.size();
        const bool isMutable = dictionary.className == KeyedNames::NSMutableDictionary;
        m_words.push_back(isMutable ? 'N' : 'M');
        m_words.push_back(count);
        pushEncoded(dictionary.keys);
        pushEncoded(dictionary.items);
        const quint64 uid = intern(m_words.data() + base, m_words.size() - base, [&] {
            const std::size_t refs = pushUidRefs(base + 2);
            const BinaryPlistWriter::Ref* at = m_refs.data() + refs;
            const std::vector<BinaryPlistWriter::Ref> keyRefs(at, at + count);
            const std::vector<BinaryPlistWriter::Ref> valueRefs(at + count, at + (m_refs.size() - refs));
            m_refs.resize(refs);
            return m_plist.addDictionary(
                {m_plist.addString(KeyedNames::Keys), m_plist.addString(KeyedNames::Objects), classKey()},
                {m_plist.addArray(keyRefs), m_plist.addArray(valueRefs),
                 isMutable ? classUid(KeyedNames::NSMutableDictionary, {KeyedNames::NSDictionary})
                           : classUid(KeyedNames::NSDictionary, {})});
        });
        m_words.resize(base);
        return uid;
    }

    quint64 encodeObject(const KeyedCompound& object)
    {
        if (!object.kept.on)
            return encodeObjectContent(object);
        const auto [at, added] = m_kept.try_emplace(&object, NotKept);
        if (!added && at->second != NotKept)
            return at->second;
        const quint64 uid = encodeObjectContent(object);
        // Written again, an object of a few plain values is only looked up:
        // taking its UID at once writes the same bytes. One that holds
        // compounds, or is too large to be looked up, is written again as
        // its content asks.
        if (added && object.fields.size() * 2 + 2 <= MaxInternedContent
            && std::all_of(object.fields.begin(), object.fields.end(), [](const auto& field) {
                   return field.second.isNull() || field.second.isNumber()
                          || field.second.type() == KeyedValue::Type::String;
               }))
            at->second = uid;
        return uid;
    }

    quint64 encodeObjectContent(const KeyedCompound& object)
    {
        const std::size_t base = m_words.size();
        const std::size_t refs = m_refs.size();
        m_words.push_back('O');
        m_words.push_back(m_plist.addString(object.className));
        // The references go in pairs, key then value, as the object's
        // dictionary takes them.
        for (const auto& [key, field] : object.fields) {
            const BinaryPlistWriter::Ref keyRef = m_plist.addString(key);
            m_words.push_back(keyRef);
            if (object.inlineScalars && field.isNumber()) {
                const BinaryPlistWriter::Ref scalar = plistScalar(field);
                m_refs.push_back(keyRef);
                m_refs.push_back(scalar);
                m_words.push_back(~scalar);
            } else {
                const quint64 uid = encode(field);
                const BinaryPlistWriter::Ref reference = m_plist.addUid(uid);
                m_refs.push_back(keyRef);
                m_refs.push_back(reference);
                m_words.push_back(uid);
            }
        }
        const quint64 uid = intern(m_words.data() + base, m_words.size() - base, [&] {
            const BinaryPlistWriter::Ref classRef = classKey();
            m_refs.push_back(classRef);
            m_refs.push_back(classUid(object.className, {}));
            return m_plist.addDictionaryPairs(m_refs.data() + refs, (m_refs.size() - refs) / 2);
        });
        m_words.resize(base);
        m_refs.resize(refs);
        return uid;
    }

    // The UID of the object whose content is `size` words at `content`:
    // the one written before, or a new one that `write` makes.
    template <typename Write>
    quint64 intern(const quint64* content, std::size_t size, Write write)
    {
        // Large objects (an item with all its keys, the list of all items)
        // are one of a kind: not worth looking up.
        if (size > MaxInternedContent) {
            m_objects.push_back(write());
            return m_objects.size() - 1;
        }
        const auto hash = static_cast<quint32>(contentHash(content, size));
        const std::size_t mask = m_slots.size() - 1;
        std::size_t index = hash & mask;
        for (; m_slots[index].size; index = (index + 1) & mask) {
            const Slot& slot = m_slots[index];
            if (slot.hash == hash && slot.size == size
                && std::equal(content, content + size, m_interned.data() + slot.offset))
                return slot.uid;
        }
        // Written before it is noted: writing may add to the stacks that
        // `content` lies on.
        const std::size_t offset = m_interned.size();
        m_interned.insert(m_interned.end(), content, content + size);
        const BinaryPlistWriter::Ref ref = write();
        m_objects.push_back(ref);
        const quint64 uid = m_objects.size() - 1;
        Slot& slot = m_slots[index];
        slot.hash = hash;
        slot.uid = static_cast<quint32>(uid);
        slot.offset = offset;
        slot.size = size;
        if (++m_slotsUsed * 2 > m_slots.size())
            growSlots(m_slots.size() * 2);
        return uid;
    }

    void growSlots(std::size_t slotCount)
    {
        ScratchVector<Slot> old(slotCount);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.size)
                continue;
            std::size_t index = slot.hash & mask;
            while (m_slots[index].size)
                index = (index + 1) & mask;
            m_slots[index] = slot;
        }
    }

    // Each word mixed in fully (splitmix64's finaliser), so that objects
    // differing in one reference spread over the slots.
    static quint64 contentHash(const quint64* words, std::size_t size)
    {
        quint64 hash = size;
        for (std::size_t i = 0; i < size; ++i) {
            quint64 z = hash + words[i] + 0x9e3779b97f4a7c15ull;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            hash = z ^ (z >> 31);
        }
        return hash;
    }

    BinaryPlistWriter::Ref classKey() { return m_plist.addString(ClassKey); }

    BinaryPlistWriter::Ref plistScalar(const KeyedValue& value)
    {
        switch (value.type()) {
        case KeyedValue::Type::Boolean:
            return m_plist.addBool(*value.toBool());
        case KeyedValue::Type::Integer:
            return m_plist.addInteger(*value.toInteger());
        case KeyedValue::Type::Real:
            return m_plist.addReal(*value.toReal(), value.isSingle());
        default:
            return m_plist.addString(value.text());
        }
    }

    // Equal numbers and texts share one entry of "$objects": the property
    // list writes each once, so its reference finds the entry.
    quint64 scalarUid(const KeyedValue& value)
    {
        const BinaryPlistWriter::Ref ref = plistScalar(value);
        if (ref >= m_uidOfScalar.size())
            m_uidOfScalar.resize(std::max<std::size_t>(ref + 1, m_uidOfScalar.size() * 2), 0);
        // 0 is nothing, never a scalar's place: it marks one not yet written.
        quint32& known = m_uidOfScalar[ref];
        if (!known) {
            m_objects.push_back(ref);
            known = static_cast<quint32>(m_objects.size() - 1);
        }
        return known;
    }

    BinaryPlistWriter::Ref classUid(const QString& name, const QStringList& superclasses)
    {
        if (const auto found = m_classes.constFind(name); found != m_classes.constEnd())
            return m_plist.addUid(*found);
        std::vector<BinaryPlistWriter::Ref> chain{m_plist.addString(name)};
        for (const QString& superclass : superclasses)
            chain.push_back(m_plist.addString(superclass));
        chain.push_back(m_plist.addString(KeyedNames::NSObject));
        const BinaryPlistWriter::Ref classDictionary = m_plist.addDictionary(
            {m_plist.addString(ClassNameKey), m_plist.addString(ClassesKey)},
            {m_plist.addString(name), m_plist.addArray(chain)});
        m_objects.push_back(classDictionary);
        const quint64 uid = m_objects.size() - 1;
        m_classes.insert(name, uid);
        return m_plist.addUid(uid);
    }

    static constexpr std::size_t MaxInternedContent = 24;

    // One small object written: its content is a slice of m_interned; the
    // low half of its hash places it and tells contents apart before they
    // are compared. A UID takes four bytes: there are no more objects than
    // the property list may hold, or the archive is not written.
    struct Slot {
        quint32 hash = 0;
        quint32 uid = 0;
        quint64 offset : 56 = 0;
        // 0 for a free slot: every content holds its kind's word at least.
        quint64 size : 8 = 0;
    };
    static_assert(MaxInternedContent < 256);

    const KeyedArchiver::StreamedLists* m_streamed = nullptr;
    BinaryPlistWriter m_plist;
    KeyedArchiveSizes m_sizes;
    ScratchVector<BinaryPlistWriter::Ref> m_objects;
    // The UID of each scalar of the property list written into "$objects".
    ScratchVector<quint32> m_uidOfScalar;
    QHash<QString, quint64> m_classes;
    std::vector<quint64> m_words;
    std::vector<BinaryPlistWriter::Ref> m_refs;
    ScratchVector<Slot> m_slots;
    std::size_t m_slotsUsed = 0;
    // Kept objects already written, by address: their UID, or NotKept for
    // one that is written again each time.
    static constexpr quint64 NotKept = ~quint64(0);
    std::unordered_map<const KeyedCompound*, quint64> m_kept;
    ScratchVector<quint64> m_interned;
};

} // namespace

QByteArray KeyedArchiver::notEnoughMemory(QString* error)
{
    if (error)
        *error = QStringLiteral("There is not enough memory to write it.");
    return {};
}

QByteArray KeyedArchiver::archivedData(const KeyedValue& root, QString* error)
{
    try {
        Archiver archiver;
        return archiver.finish(root, error);
    } catch (const std::bad_alloc&) {
        // The archiver's tables and bytes go with the throw: what is left
        // is the memory the caller had.
        return notEnoughMemory(error);
    }
}

namespace {

// What the last large archive written member by member took per member:
// the next one (the same plan saved again, its undo step) is given room for
// about as much at once. Its bytes do not depend on it: a guess too small is
// grown into, one too large is given back before the bytes are handed over.
class PerMember {
public:
    static constexpr std::size_t Sampled = 1000;

    KeyedArchiveSizes times(std::size_t members) const
    {
        // Never for more than twice the last one's members: a list of many
        // small members after one of few large ones would otherwise be
        // given room for large ones, gigabytes for megabytes.
        const std::size_t last = m_members.load(std::memory_order_relaxed);
        if (last != 0)
            members = std::min(members, 2 * last);
        // A sixteenth more, so that a plan grown by a little still fits.
        const auto share = [members](const std::atomic<std::size_t>& each) {
            const std::size_t total = each.load(std::memory_order_relaxed) * members;
            return total + total / 16;
        };
        return {share(m_bytes), share(m_objects), share(m_texts), share(m_uids), share(m_interned), share(m_words)};
    }
    void take(const KeyedArchiveSizes& sizes, std::size_t members)
    {
        const auto each = [members](std::atomic<std::size_t>& to, std::size_t total) {
            to.store(total / members + 1, std::memory_order_relaxed);
        };
        each(m_bytes, sizes.bytes);
        each(m_objects, sizes.objects);
        each(m_texts, sizes.texts);
        each(m_uids, sizes.uids);
        each(m_interned, sizes.interned);
        each(m_words, sizes.internedWords);
        m_members.store(members, std::memory_order_relaxed);
    }

private:
    std::atomic<std::size_t> m_bytes{256};
    std::atomic<std::size_t> m_objects{8};
    std::atomic<std::size_t> m_texts{1};
    std::atomic<std::size_t> m_uids{4};
    std::atomic<std::size_t> m_interned{2};
    std::atomic<std::size_t> m_words{16};
    std::atomic<std::size_t> m_members{0};
};
PerMember s_perMember;

} // namespace

KeyedArchiveSizes KeyedArchiver::roomGuessedFor(std::size_t members)
{
    return s_perMember.times(members);
}

QByteArray KeyedArchiver::archivedData(const KeyedValue& root, const StreamedLists& streamed, QString* error)
{
    std::size_t members = 0;
    for (const auto& list : streamed)
        members += list.second.count;
    try {
        Archiver archiver(&streamed);
        if (members >= PerMember::Sampled) {
            // Only a guess: room that cannot be had now is grown into, as
            // far as memory allows, rather than failing the archive.
            try {
                archiver.reserve(roomGuessedFor(members));
            } catch (const std::bad_alloc&) {
            }
        }
        QByteArray bytes = archiver.finish(root, error);
        if (members >= PerMember::Sampled && !bytes.isEmpty())
            s_perMember.take(archiver.sizes(), members);
        return bytes;
    } catch (const std::bad_alloc&) {
        return notEnoughMemory(error);
    }
}
