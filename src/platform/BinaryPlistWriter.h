#pragma once

#include "ScratchAllocator.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

// Writes a binary property list ("bplist00"), the bytes a keyed archive lives
// in. libplist 2.2 takes seconds to write a plan of 10,000 items and walks
// its arrays to index them, so the hot path has its own writer and reader;
// libplist still reads the XML form (KeyedUnarchiver) and checks our bytes in
// the tests.
//
// Objects are written in the order they are added; each add returns the
// object's index, which containers refer to. Equal scalars are written once.
//
// A list past the writer's limits (objects are referred to in four bytes; the
// bytes are one QByteArray) is not written: adding goes on, answering 0, and
// `finish` answers no bytes and says why. The caller reports that; nothing is
// written in part. Memory running out throws std::bad_alloc, as anywhere.
class BinaryPlistWriter {
public:
    using Ref = quint64;

    struct Limits {
        // Containers keep their references in 32 bits, one value short of
        // all of them: the tables of known scalars mark a free slot with it.
        quint64 objects = 0xFFFFFFFEull;
        quint64 bytes = static_cast<quint64>(std::numeric_limits<qsizetype>::max());
        // What the bytes may take while they are written: past it the
        // writer fails as when memory runs out (std::bad_alloc), which
        // KeyedArchiver answers as a list it cannot write. Only tests set
        // it; otherwise memory itself is the bound.
        quint64 memory = std::numeric_limits<quint64>::max();
    };
    // The limits of writers made from now on: the real ones unless a test
    // set others.
    static Limits limits();
    // Smaller limits for the writers made while it lives, so that a test
    // reaches them with a small list; the real ones come back after it.
    class LimitsForTesting {
    public:
        explicit LimitsForTesting(Limits limits);
        ~LimitsForTesting();
        LimitsForTesting(const LimitsForTesting&) = delete;
        LimitsForTesting& operator=(const LimitsForTesting&) = delete;

    private:
        Limits m_before;
    };

    BinaryPlistWriter()
        : m_limits(limits())
    {
        m_objects.reserve(1 << 12);
        m_body.resize(MagicSize);
        std::memcpy(m_body.data(), "bplist00", MagicSize);
    }

    // Room for a list of about `bytes` bytes, `objects` objects and `texts`
    // different texts, taken at once: a large buffer grown by doubling is
    // copied on each step and touched anew.
    void reserve(std::size_t bytes, std::size_t objects, std::size_t texts);
    std::size_t textCount() const { return m_textsUsed; }

    Ref addBool(bool value);
    Ref addInteger(qint64 value);
    // `single` writes four bytes; the value must then be a float's.
    Ref addReal(double value, bool single = false);
    Ref addString(const QString& value)
    {
        // The keys of every object are a few literal texts: the last one
        // met at each of a few places is answered by its address alone.
        // A text without data of its own is taken to be a literal, so a text
        // made with QString::fromRawData over a reused buffer must be copied
        // before it is added.
        if (!value.data_ptr().isMutable()) {
            const LiteralSlot& slot = m_recentLiterals[literalSlotOf(value.constData())];
            if (slot.chars == value.constData() && slot.size == value.size())
                return slot.ref;
        }
        return addText(value);
    }
    Ref addUid(quint64 value);
    Ref addArray(const std::vector<Ref>& items);
    Ref addDictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values);
    Ref addArray(const Ref* items, std::size_t count);
    // A dictionary from `count` pairs laid out key, value, key, value.
    Ref addDictionaryPairs(const Ref* pairs, std::size_t count);

    std::size_t objectCount() const { return m_objects.size(); }
    // Why the list cannot be written, once an object passed the limits.
    const QString& error() const { return m_error; }
    // The whole property list with `top` as its root object; no bytes, with
    // the reason in `error` when given, when it passes the limits. The bytes
    // are handed over: a writer finishes once.
    QByteArray finish(Ref top, QString* error = nullptr);

    // Small open-addressed map from a 64-bit key (and a second word that
    // must match too) to a reference: the lookups of the hot path, without
    // a node or a division each.
    class RefTable {
    public:
        static constexpr quint32 None = ~quint32(0);
        quint32 find(quint64 key, quint32 extra = 0) const;
        void insert(quint64 key, quint32 ref, quint32 extra = 0);

    private:
        struct Slot {
            quint64 key = 0;
            quint32 extra = 0;
            quint32 ref = None;
        };
        std::size_t slotOf(quint64 key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
        void grow();

        ScratchVector<Slot> m_slots;
        std::size_t m_used = 0;
        int m_shift = 64;
    };

private:
    static constexpr qsizetype MagicSize = 8;

    // Objects are written as they are added, straight into the bytes that
    // `finish` hands over: a scalar as it stands in the file, a container as
    // its marker and its references in four bytes each, big-endian, since
    // how many bytes a reference takes is known only once all objects are
    // in. `finish` then only narrows the references of a list of few
    // objects, in place, and adds the table of offsets; no second copy of
    // the objects is made. An entry holds only the object's length (a
    // scalar's bytes, a container's members) and 0 for a scalar or the
    // container's marker.
    struct Entry {
        quint64 count : 56;
        quint64 marker : 8;
    };
    // Room for `size` more bytes at m_used; the address where they go.
    char* reserveBody(std::size_t size)
    {
        if (static_cast<std::size_t>(m_body.size()) - m_used < size)
            growBody(size);
        return m_body.data() + m_used;
    }
    void growBody(std::size_t size);
    Ref addContainer(quint8 marker, std::size_t count, const Ref* first, std::size_t firstCount, const Ref* second);
    Ref addScalar(const char* bytes, std::size_t size);
    Ref addText(const QString& value);
    void rememberLiteral(const QString& value, Ref ref);

    struct LiteralSlot {
        const QChar* chars = nullptr;
        qsizetype size = -1;
        Ref ref = 0;
    };
    static std::size_t literalSlotOf(const QChar* chars)
    {
        const auto address = reinterpret_cast<quintptr>(chars);
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> 56);
    }
    Ref addEntry(std::size_t count, quint8 marker);
    template <int RefSize>
    void narrowReferences();
    template <int RefSize, int OffsetSize>
    void writeOffsets(char* table) const;

    // One text written, found by its bytes (marker and characters) at
    // `offset`, and the low half of their hash. Its marker holds its
    // length: a text whose first bytes are all of another's is that text.
    struct TextSlot {
        quint32 hash = 0;
        quint32 ref = RefTable::None;
        std::size_t offset = 0;
    };
    void growTexts(std::size_t slotCount);

    static std::atomic<quint64> s_objectLimit;
    static std::atomic<quint64> s_byteLimit;
    static std::atomic<quint64> s_memoryLimit;
    const Limits m_limits;
    QString m_error;
    ScratchVector<Entry> m_objects;
    // The file's bytes so far: the first m_used of them; past them room to
    // grow into, its bytes not yet set.
    QByteArray m_body;
    std::size_t m_used = MagicSize;
    RefTable m_integers;
    RefTable m_reals;
    RefTable m_singleReals;
    // UIDs count up from 0: indexed by value (None for none yet); the few
    // far ones in a map.
    ScratchVector<quint32> m_uids;
    std::unordered_map<quint64, Ref> m_farUids;
    ScratchVector<TextSlot> m_texts;
    std::size_t m_textsUsed = 0;
    // Keys are a few literal texts shared by every object: found by where
    // their characters are (and their length) before they are hashed.
    RefTable m_literals;
    LiteralSlot m_recentLiterals[256];
    std::optional<Ref> m_true;
    std::optional<Ref> m_false;
};
