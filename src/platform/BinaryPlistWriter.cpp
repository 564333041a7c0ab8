/*
 * Builds a binary property list in one growing buffer. The add methods append an object's bytes to
 * m_body and an Entry to m_objects, and return the entry's index as the reference that containers
 * store. Scalars and texts are looked up first, so equal ones usually share an object. References
 * take four bytes until finish() knows how many objects there are; it then narrows them in place,
 * appends the offset table and trailer, and hands the buffer over. Errors met on the way are kept
 * and reported by finish().
 */
#include "BinaryPlistWriter.h"

#include <QtEndian>

#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr qsizetype TrailerSize = 32;
// References as they are kept until all objects are in.
constexpr int WideRef = 4;

// Only powers of two are returned, because markers store a size as its exponent: 255 takes one
// byte, 256 two, 65536 four.
int bytesFor(quint64 value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFull)
        return 4;
    return 8;
}

// Writes `value` in `size` bytes, most significant first.
char* putBigEndian(char* at, quint64 value, int size)
{
    for (int i = size - 1; i >= 0; --i) {
        at[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return at + size;
}

// The size is a template argument so that the loops over references and offsets compile without a
// branch per value. Bytes above Size are dropped, so the caller must pick a size that fits.
// Returns the place just after the value.
template <int Size>
inline char* put(char* at, quint64 value)
{
    if constexpr (Size == 1)
        *at = static_cast<char>(value);
    else if constexpr (Size == 2)
        qToBigEndian(static_cast<quint16>(value), at);
    else if constexpr (Size == 4)
        qToBigEndian(static_cast<quint32>(value), at);
    else
        qToBigEndian(value, at);
    return at + Size;
}

// The marker of a string or container with its count: at most 10 bytes.
int countedMarker(char* at, quint8 type, quint64 count)
{
    // A nibble of 15 says that the count follows, so only counts up to 14 fit in the marker
    // itself.
    if (count < 15) {
        at[0] = static_cast<char>(type | count);
        return 1;
    }
    at[0] = static_cast<char>(type | 0x0F);
    const int size = bytesFor(count);
    // The count is written as an integer object, with the exponent of its size in the low nibble.
    // An array of 300 items starts with AF 11 01 2C.
    at[1] = static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size)));
    putBigEndian(at + 2, count, size);
    return 2 + size;
}

// Must agree with countedMarker: space is reserved, references are narrowed and offsets are worked
// out from this size.
int countedMarkerSize(quint64 count)
{
    return count < 15 ? 1 : 2 + bytesFor(count);
}

// Eight bytes at a time, each mixed in by a multiply.
quint64 bytesHash(const char* bytes, std::size_t size)
{
    // The size is part of the seed, since the last bytes are padded with zeros below and would
    // otherwise hash like a longer run that ends in real zeros.
    quint64 hash = 0x243F6A8885A308D3ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        // Copied rather than read through a cast pointer, because the bytes may start at any
        // alignment.
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    if (i < size) {
        quint64 word = 0;
        std::memcpy(&word, bytes + i, size - i);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    }
    // Folds the high bits down: addText keeps only the low 32 bits.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    return hash ^ (hash >> 32);
}

} // namespace

std::atomic<quint64> BinaryPlistWriter::s_objectLimit{BinaryPlistWriter::Limits().objects};
std::atomic<quint64> BinaryPlistWriter::s_byteLimit{BinaryPlistWriter::Limits().bytes};
std::atomic<quint64> BinaryPlistWriter::s_memoryLimit{BinaryPlistWriter::Limits().memory};

BinaryPlistWriter::Limits BinaryPlistWriter::limits()
{
    return {s_objectLimit.load(std::memory_order_relaxed), s_byteLimit.load(std::memory_order_relaxed),
            s_memoryLimit.load(std::memory_order_relaxed)};
}

BinaryPlistWriter::LimitsForTesting::LimitsForTesting(Limits limits)
    : m_before(BinaryPlistWriter::limits())
{
    // Never past the real ones: the references would not fit.
    s_objectLimit = std::min(limits.objects, Limits().objects);
    s_byteLimit = std::min(limits.bytes, Limits().bytes);
    s_memoryLimit = limits.memory;
}

// Puts back what was in force at construction, so nested instances must end in reverse order.
BinaryPlistWriter::LimitsForTesting::~LimitsForTesting()
{
    s_objectLimit = m_before.objects;
    s_byteLimit = m_before.bytes;
    s_memoryLimit = m_before.memory;
}

quint32 BinaryPlistWriter::RefTable::find(quint64 key, quint32 extra) const
{
    if (m_slots.empty())
        return None;
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing: a key lies somewhere between its own slot and the next empty one. insert()
    // keeps at least half the slots empty, so the loop always ends.
    for (std::size_t index = slotOf(key);; index = (index + 1) & mask) {
        const Slot& slot = m_slots[index];
        if (slot.ref == None)
            return None;
        if (slot.key == key && slot.extra == extra)
            return slot.ref;
    }
}

// Does not look for an equal key, so callers try find() first. With 64 slots the 33rd entry makes
// 66 > 64, and the table grows before the entry is placed.
void BinaryPlistWriter::RefTable::insert(quint64 key, quint32 ref, quint32 extra)
{
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = slotOf(key);
    while (m_slots[index].ref != None)
        index = (index + 1) & mask;
    m_slots[index] = Slot{key, extra, ref};
    ++m_used;
}

void BinaryPlistWriter::RefTable::grow()
{
    // The slot count starts at 64 and doubles, so it stays a power of two, as the masks require.
    ScratchVector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
    old.swap(m_slots);
    // For 64 slots this is 58: a 64-bit value shifted right by it keeps 6 bits, one slot index. It
    // is set before the loop places the old entries anew.
    m_shift = 64 - std::countr_zero(m_slots.size());
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.ref == None)
            continue;
        std::size_t index = slotOf(slot.key);
        while (m_slots[index].ref != None)
            index = (index + 1) & mask;
        m_slots[index] = slot;
    }
}

// Call it once the object's bytes are in the body, because entries must lie in the same order as
// the objects. A marker of 0 means that count is a number of bytes to copy as they are; otherwise
// count is the number of items, or of pairs in a dictionary.
BinaryPlistWriter::Ref BinaryPlistWriter::addEntry(std::size_t count, quint8 marker)
{
    if (m_objects.size() >= m_limits.objects) {
        // What follows is not kept: the list will not be written.
        if (m_error.isEmpty())
            m_error = QStringLiteral("It would hold more than %1 objects, more than a file of its kind can refer to.")
                          .arg(m_limits.objects);
        return 0;
    }
    Entry entry;
    entry.count = count;
    entry.marker = marker;
    m_objects.push_back(entry);
    return m_objects.size() - 1;
}

void BinaryPlistWriter::growBody(std::size_t size)
{
    // Doubling, by realloc: a large buffer is moved by its pages, not
    // copied, and only what is written is ever touched.
    const std::size_t capacity = static_cast<std::size_t>(m_body.size());
    // At least doubles, so appending many small objects costs few moves. Near the memory limit it
    // takes just the limit instead: with a limit of 10000, a capacity of 8192 and 8500 bytes
    // needed, it grows to 10000 rather than 16384. Only a real need beyond the limit throws.
    std::size_t grown = std::max(m_used + size, std::max<std::size_t>(capacity * 2, 4096));
    if (grown > m_limits.memory) {
        if (m_used + size > m_limits.memory)
            throw std::bad_alloc();
        grown = static_cast<std::size_t>(m_limits.memory);
    }
    m_body.resize(static_cast<qsizetype>(grown));
}

void BinaryPlistWriter::reserve(std::size_t bytes, std::size_t objects, std::size_t texts)
{
    // A guess: never past what the bytes may take.
    bytes = static_cast<std::size_t>(std::min<quint64>(bytes, m_limits.memory));
    // Here bytes is the size of the whole body, while growBody wants what is to come after m_used.
    // The test also keeps the subtraction from wrapping, as m_used never exceeds the body's size.
    if (bytes > static_cast<std::size_t>(m_body.size()))
        growBody(bytes - m_used);
    m_objects.reserve(objects);
    // At most half full, as the table keeps itself.
    if (texts * 2 > m_texts.size())
        growTexts(std::bit_ceil(texts * 2 + 1));
}

// The bytes come complete with their marker, and finish() copies them unchanged.
BinaryPlistWriter::Ref BinaryPlistWriter::addScalar(const char* bytes, std::size_t size)
{
    std::memcpy(reserveBody(size), bytes, size);
    m_used += size;
    return addEntry(size, 0);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addContainer(quint8 marker, std::size_t count, const Ref* first,
                                                       std::size_t firstCount, const Ref* second)
{
    // `first` holds the first `firstCount` references, `second` the rest.
    const std::size_t refs = marker == 0xD0 ? 2 * count : count;
    // Reserves the exact size before writing, since growing may move the buffer and a pointer
    // taken earlier would dangle.
    char* at = reserveBody(static_cast<std::size_t>(countedMarkerSize(count)) + refs * WideRef);
    char* const start = at;
    at += countedMarker(at, marker, count);
    for (std::size_t i = 0; i < firstCount; ++i)
        at = put<WideRef>(at, static_cast<quint32>(first[i]));
    // Does nothing for an array, whose references are all in the first list, so second may then be
    // null. For a dictionary it appends the values after the keys.
    for (std::size_t i = firstCount; i < refs; ++i)
        at = put<WideRef>(at, static_cast<quint32>(second[i - firstCount]));
    m_used += static_cast<std::size_t>(at - start);
    return addEntry(count, marker);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addBool(bool value)
{
    // The list holds at most one true and one false, each written when first needed.
    std::optional<Ref>& known = value ? m_true : m_false;
    if (!known) {
        const char marker = value ? '\x09' : '\x08';
        known = addScalar(&marker, 1);
    }
    return *known;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addInteger(qint64 value)
{
    const quint32 found = m_integers.find(static_cast<quint64>(value));
    if (found != RefTable::None)
        return found;
    // One, two and four byte integers are unsigned; eight bytes signed.
    const int size = value < 0 ? 8 : bytesFor(static_cast<quint64>(value));
    char bytes[9];
    // 300 becomes 11 01 2C; -1 becomes 13 followed by eight bytes of FF.
    bytes[0] = static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size)));
    putBigEndian(bytes + 1, static_cast<quint64>(value), size);
    const Ref ref = addScalar(bytes, static_cast<std::size_t>(size) + 1);
    m_integers.insert(static_cast<quint64>(value), static_cast<quint32>(ref));
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addReal(double value, bool single)
{
    // One table per width, because the same value may be wanted both as four and as eight bytes.
    RefTable& known = single ? m_singleReals : m_reals;
    // Compared by bits, not by ==, so 0.0 and -0.0 stay apart and a NaN is found again. For a
    // single these are the bits before rounding to float, so two doubles that round alike are
    // written separately.
    const quint64 bits = std::bit_cast<quint64>(value);
    const quint32 found = known.find(bits);
    if (found != RefTable::None)
        return found;
    char bytes[9];
    if (single) {
        bytes[0] = '\x22';
        putBigEndian(bytes + 1, std::bit_cast<quint32>(static_cast<float>(value)), 4);
    } else {
        bytes[0] = '\x23';
        putBigEndian(bytes + 1, bits, 8);
    }
    const Ref ref = addScalar(bytes, single ? 5 : 9);
    known.insert(bits, static_cast<quint32>(ref));
    return ref;
}

// Looks a text up twice: a literal by address and length, which needs no reading of its
// characters, then any text by its encoded bytes. Equal texts at different addresses therefore
// still share one object.
BinaryPlistWriter::Ref BinaryPlistWriter::addText(const QString& value)
{
    // Literal texts (no heap data of their own) stay where they are for
    // the whole program: their address and length name them.
    const bool literal = !value.data_ptr().isMutable() && value.size() <= 0xFFFFFFFF;
    const auto address = reinterpret_cast<quintptr>(value.constData());
    if (literal) {
        const quint32 shared = m_literals.find(address, static_cast<quint32>(value.size()));
        if (shared != RefTable::None) {
            m_recentLiterals[literalSlotOf(value.constData())] = LiteralSlot{value.constData(), value.size(), shared};
            return shared;
        }
    }
    // The text's bytes go where a new one's would; a text written before
    // is found by them and they are taken back.
    const std::size_t offset = m_used;
    const QChar* chars = value.constData();
    const qsizetype length = value.size();
    bool ascii = true;
    // One character from 0x80 up makes the whole text two bytes per unit, even a Latin-1 one such
    // as U+00E9.
    for (qsizetype i = 0; i < length; ++i) {
        if (chars[i].unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    char marker[10];
    const int markerSize = countedMarker(marker, ascii ? 0x50 : 0x60, static_cast<quint64>(length));
    const std::size_t size = static_cast<std::size_t>(markerSize) + static_cast<std::size_t>(length) * (ascii ? 1 : 2);
    char* at = reserveBody(size);
    const char* const bytes = at;
    std::memcpy(at, marker, static_cast<std::size_t>(markerSize));
    at += markerSize;
    if (ascii) {
        for (qsizetype i = 0; i < length; ++i)
            at[i] = static_cast<char>(chars[i].unicode());
    } else {
        for (qsizetype i = 0; i < length; ++i)
            qToBigEndian(chars[i].unicode(), at + 2 * i);
    }
    // The low half of the hash places a text and tells texts apart before
    // their bytes are compared.
    const quint32 hash = static_cast<quint32>(bytesHash(bytes, size));
    // Must come before the mask is taken, and the slot count must be a power of two.
    if (m_texts.empty())
        growTexts(1024);
    const std::size_t mask = m_texts.size() - 1;
    std::size_t index = hash & mask;
    // The compared bytes begin with the marker and count, so a match also means the same length
    // and the same width.
    for (; m_texts[index].ref != RefTable::None; index = (index + 1) & mask) {
        const TextSlot& slot = m_texts[index];
        // Both lie within the body: the earlier text, and this one's bytes
        // past m_used.
        if (slot.hash == hash && std::memcmp(m_body.constData() + slot.offset, bytes, size) == 0) {
            if (literal)
                rememberLiteral(value, slot.ref);
            // m_used has not moved, so the next object overwrites the bytes just written.
            return slot.ref;
        }
    }
    m_used += size;
    const Ref ref = addEntry(size, 0);
    // The loop stopped at this empty slot, and nothing has moved the table since; it may grow only
    // after the slot is filled. The offset is stored instead of a pointer because the body can
    // move.
    m_texts[index] = TextSlot{hash, static_cast<quint32>(ref), offset};
    if (++m_textsUsed * 2 > m_texts.size())
        growTexts(m_texts.size() * 2);
    if (literal)
        rememberLiteral(value, ref);
    return ref;
}

void BinaryPlistWriter::rememberLiteral(const QString& value, Ref ref)
{
    // The length is part of the key, since literals of different lengths may start at the same
    // address. Called only after a lookup has missed, as insert() would add a second entry.
    m_literals.insert(reinterpret_cast<quintptr>(value.constData()), static_cast<quint32>(ref),
                      static_cast<quint32>(value.size()));
    m_recentLiterals[literalSlotOf(value.constData())] = LiteralSlot{value.constData(), value.size(), ref};
}

// slotCount must be a power of two. The stored hashes place the slots again, so the texts
// themselves are not read.
void BinaryPlistWriter::growTexts(std::size_t slotCount)
{
    ScratchVector<TextSlot> old(slotCount);
    old.swap(m_texts);
    const std::size_t mask = m_texts.size() - 1;
    for (const TextSlot& slot : old) {
        if (slot.ref == RefTable::None)
            continue;
        std::size_t index = slot.hash & mask;
        while (m_texts[index].ref != RefTable::None)
            index = (index + 1) & mask;
        m_texts[index] = slot;
    }
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUid(quint64 value)
{
    // m_uids is indexed by the value itself, with None marking values not written yet.
    if (value < m_uids.size() && m_uids[value] != RefTable::None)
        return m_uids[value];
    // A value stays in this map even when the object count later grows enough for m_uids to take
    // it, so both places are asked before writing.
    if (!m_farUids.empty()) {
        if (const auto found = m_farUids.find(value); found != m_farUids.end())
            return found->second;
    }
    const int size = bytesFor(value);
    char bytes[9];
    // For UIDs the nibble is the size less one, not an exponent: 300 becomes 81 01 2C, and a
    // four-byte value starts with 83.
    bytes[0] = static_cast<char>(0x80 | (size - 1));
    putBigEndian(bytes + 1, value, size);
    const Ref ref = addScalar(bytes, static_cast<std::size_t>(size) + 1);
    // UIDs name objects of the archive, so they stay below the count of
    // objects; one far past it is noted in a map instead, and one of more
    // than four bytes is written again each time.
    if (value < std::max<std::size_t>(m_objects.size() * 2, 1 << 16)) {
        // Doubles at least, so that UIDs arriving in rising order do not resize the vector at each
        // step.
        if (value >= m_uids.size())
            m_uids.resize(std::max<std::size_t>(value + 1, m_uids.size() * 2), RefTable::None);
        m_uids[value] = static_cast<quint32>(ref);
    } else if (value < (quint64(1) << 32)) {
        m_farUids.emplace(value, ref);
    }
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const std::vector<Ref>& items)
{
    return addArray(items.data(), items.size());
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const Ref* items, std::size_t count)
{
    return addContainer(0xA0, count, items, count, nullptr);
}

// Takes key and value side by side: k0 v0 k1 v1 is stored as k0 k1 v0 v1, the same layout that
// addContainer gives a dictionary.
BinaryPlistWriter::Ref BinaryPlistWriter::addDictionaryPairs(const Ref* pairs, std::size_t count)
{
    // The file holds the keys, then the values.
    char* at = reserveBody(static_cast<std::size_t>(countedMarkerSize(count)) + 2 * count * WideRef);
    char* const start = at;
    at += countedMarker(at, 0xD0, count);
    for (std::size_t i = 0; i < count; ++i) {
        put<WideRef>(at + i * WideRef, static_cast<quint32>(pairs[2 * i]));
        put<WideRef>(at + (count + i) * WideRef, static_cast<quint32>(pairs[2 * i + 1]));
    }
    at += 2 * count * WideRef;
    m_used += static_cast<std::size_t>(at - start);
    return addEntry(count, 0xD0);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values)
{
    // The surplus of the longer list is left out, so no key lacks a value.
    const std::size_t count = std::min(keys.size(), values.size());
    return addContainer(0xD0, count, keys.data(), count, values.data());
}

// The references of each container narrowed from four bytes to RefSize,
// the objects moved up behind one another as they go.
template <int RefSize>
void BinaryPlistWriter::narrowReferences()
{
    char* const body = m_body.data();
    const char* from = body + MagicSize;
    char* to = body + MagicSize;
    // Walks the body by the entries alone, so their order and counts must match the bytes exactly.
    // An object never gets larger here, so the write position cannot overtake the read position;
    // the two ranges may overlap, hence memmove.
    for (const Entry& entry : m_objects) {
        const std::size_t count = entry.count;
        if (!entry.marker) {
            std::memmove(to, from, count);
            to += count;
            from += count;
            continue;
        }
        const int markerSize = countedMarkerSize(count);
        std::memmove(to, from, static_cast<std::size_t>(markerSize));
        to += markerSize;
        from += markerSize;
        const std::size_t refs = entry.marker == 0xD0 ? count * 2 : count;
        // The wide reference is read in full before the narrow one is written, which may cover
        // part of it.
        for (std::size_t i = 0; i < refs; ++i, from += WideRef)
            to = put<RefSize>(to, qFromBigEndian<quint32>(from));
    }
}

// Each object's offset in the table at `table`, as the objects lie once
// their references take RefSize bytes.
template <int RefSize, int OffsetSize>
void BinaryPlistWriter::writeOffsets(char* table) const
{
    // Offsets count from the start of the file, so the first object lies just past the magic.
    quint64 offset = MagicSize;
    for (const Entry& entry : m_objects) {
        table = put<OffsetSize>(table, offset);
        const std::size_t count = entry.count;
        if (!entry.marker) {
            offset += count;
            continue;
        }
        const std::size_t refs = entry.marker == 0xD0 ? count * 2 : count;
        // The same sum narrowReferences produces by moving bytes: an array of 3 with two-byte
        // references takes 1 + 6 = 7 bytes.
        offset += static_cast<quint64>(countedMarkerSize(count)) + refs * RefSize;
    }
}

QByteArray BinaryPlistWriter::finish(Ref top, QString* error)
{
    // A finished writer is known by its empty body, so a second call fails instead of returning an
    // empty list as a success.
    if (m_body.isEmpty() && m_error.isEmpty())
        m_error = QStringLiteral("Its bytes were handed over before.");
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return {};
    }
    const quint64 count = m_objects.size();
    // The largest reference is count - 1, so 256 objects still need one byte and 257 need two.
    const int refSize = bytesFor(count ? count - 1 : 0);
    // The objects as they are, less what narrower references save.
    quint64 end = m_used;
    // The final size is worked out before a byte is moved, so a refusal for size leaves the body
    // as it was. With one-byte references a dictionary of 10 pairs saves 20 * 3 = 60 bytes.
    if (refSize != WideRef) {
        for (const Entry& entry : m_objects) {
            if (!entry.marker)
                continue;
            const std::size_t refs = entry.marker == 0xD0 ? entry.count * 2 : entry.count;
            end -= refs * static_cast<quint64>(WideRef - refSize);
        }
    }
    const quint64 tableOffset = end;
    // The table follows all the objects, so a size that holds its offset holds theirs too.
    const int offsetSize = bytesFor(tableOffset);
    const quint64 size = tableOffset + count * static_cast<quint64>(offsetSize) + TrailerSize;
    if (size > m_limits.bytes) {
        if (error)
            *error = QStringLiteral("It would take %1 bytes, more than %2 can be written at once.")
                         .arg(size)
                         .arg(m_limits.bytes);
        return {};
    }
    // Four-byte references are already in their final form.
    switch (refSize) {
    case 1:
        narrowReferences<1>();
        break;
    case 2:
        narrowReferences<2>();
        break;
    default:
        break;
    }
    // Exactly as large as the file: the bytes may be kept a long time.
    m_body.resize(static_cast<qsizetype>(size));
    m_body.squeeze();
    // Taken after resize and squeeze, either of which may move the buffer.
    char* const table = m_body.data() + tableOffset;
    // Turns the sizes known only at run time into template arguments, so the choice is made once
    // and not for each object.
    const auto write = [&]<int RefSize>() {
        switch (offsetSize) {
        case 1:
            return writeOffsets<RefSize, 1>(table);
        case 2:
            return writeOffsets<RefSize, 2>(table);
        case 4:
            return writeOffsets<RefSize, 4>(table);
        default:
            return writeOffsets<RefSize, 8>(table);
        }
    };
    switch (refSize) {
    case 1:
        write.template operator()<1>();
        break;
    case 2:
        write.template operator()<2>();
        break;
    default:
        write.template operator()<4>();
        break;
    }
    // The trailer is 6 zero bytes, the two sizes and three eight-byte numbers: 6 + 2 + 24 = 32,
    // which is TrailerSize.
    char* at = table + count * offsetSize;
    std::memset(at, 0, 6);
    at += 6;
    *at++ = static_cast<char>(offsetSize);
    *at++ = static_cast<char>(refSize);
    at = putBigEndian(at, count, 8);
    at = putBigEndian(at, top, 8);
    putBigEndian(at, tableOffset, 8);
    // Leaves the writer empty, which the check at the top of finish() recognises.
    m_used = 0;
    return std::exchange(m_body, QByteArray());
}
