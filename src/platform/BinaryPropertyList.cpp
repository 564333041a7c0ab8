/*
 * Writes values out as binary property list bytes and reads such bytes back one object at a time.
 * The writer's add methods put finished scalar bytes and container references into two growing
 * buffers, and `finish` lays them out after the magic, followed by the offset table and the
 * trailer. Reading runs the other way: `open` checks the trailer and fixes the sizes that later
 * calls rely on, `object` decodes one entry by its index, and `reference`, `string` and
 * `asciiBytes` take that decoded entry to reach its members or text. Nested objects are not
 * followed, so walking the tree, and stopping at cycles, is up to the caller.
 */
#include "BinaryPropertyList.h"

#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr char Magic[] = "bplist00";
constexpr qsizetype MagicSize = 8;
// Six zero bytes, two one-byte sizes and three eight-byte numbers: 6 + 2 + 24.
constexpr qsizetype TrailerSize = 32;

// Only powers of two are answered, because a count or integer marker stores the exponent of its
// size and could not express three bytes: 70,000 takes four.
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
    // Filled from the last byte backwards, so 300 in two bytes puts 0x2C at index 1, then 0x01 at
    // index 0. Bits that do not fit in `size` are dropped silently; the caller picks a size that
    // holds the value.
    for (int i = size - 1; i >= 0; --i) {
        at[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return at + size;
}

// The marker of a string or container with its count: at most 10 bytes.
int countedMarker(char* at, quint8 type, quint64 count)
{
    // Fifteen itself cannot go in the low four bits, since 0x0F there announces that the count
    // follows as an integer.
    if (count < 15) {
        at[0] = static_cast<char>(type | count);
        return 1;
    }
    at[0] = static_cast<char>(type | 0x0F);
    const int size = bytesFor(count);
    // The number of trailing zero bits of 1, 2, 4 or 8 is its exponent. A string type 0x50 with
    // count 300 becomes 5F 11 01 2C, and 4 is returned.
    at[1] = static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size)));
    putBigEndian(at + 2, count, size);
    return 2 + size;
}

} // namespace

// `bytes` must be the complete object, marker included, because `finish` copies it unchanged. The
// new object's index is its place in `m_objects`, so entries may only ever be appended.
BinaryPlistWriter::Ref BinaryPlistWriter::addScalar(const char* bytes, std::size_t size)
{
    Entry entry;
    entry.offset = m_scalars.size();
    entry.count = size;
    m_scalars.insert(m_scalars.end(), bytes, bytes + size);
    m_objects.push_back(entry);
    return m_objects.size() - 1;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addBool(bool value)
{
    std::optional<Ref>& known = value ? m_true : m_false;
    // Tests whether a reference is remembered, not its value: reference 0 is a valid one.
    if (!known) {
        const char marker = value ? '\x09' : '\x08';
        known = addScalar(&marker, 1);
    }
    return *known;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addInteger(qint64 value)
{
    if (const auto found = m_integers.find(value); found != m_integers.end())
        return found->second;
    // One, two and four byte integers are unsigned; eight bytes signed.
    const int size = value < 0 ? 8 : bytesFor(static_cast<quint64>(value));
    // One marker byte and at most eight of value. 200 is written as 10 C8, 300 as 11 01 2C, and -1
    // as 13 followed by eight FF bytes.
    char bytes[9];
    bytes[0] = static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size)));
    putBigEndian(bytes + 1, static_cast<quint64>(value), size);
    const Ref ref = addScalar(bytes, static_cast<std::size_t>(size + 1));
    m_integers.emplace(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addReal(double value, bool single)
{
    // The two widths have tables of their own, since the same number is a different object in four
    // bytes than in eight.
    auto& known = single ? m_singleReals : m_reals;
    // Compared by bit pattern rather than by value: 0.0 and -0.0 stay separate objects, and a NaN
    // is found again although it never equals itself.
    const quint64 bits = std::bit_cast<quint64>(value);
    if (const auto found = known.find(bits); found != known.end())
        return found->second;
    char bytes[9];
    if (single) {
        bytes[0] = '\x22';
        putBigEndian(bytes + 1, std::bit_cast<quint32>(static_cast<float>(value)), 4);
    } else {
        bytes[0] = '\x23';
        putBigEndian(bytes + 1, bits, 8);
    }
    const Ref ref = addScalar(bytes, single ? 5 : 9);
    known.emplace(bits, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addString(const QString& value)
{
    // Literal texts (no heap data of their own) stay where they are for
    // the whole program: their address names them.
    const bool literal = !value.data_ptr().isMutable();
    if (literal) {
        const auto shared = m_sharedStrings.find(value.constData());
        // The length must match as well, because two texts can start at the same address and
        // differ in size.
        if (shared != m_sharedStrings.end() && shared->second.first == value.size())
            return shared->second.second;
    }
    // Catches an equal text at another address. The literal's address is then remembered too, so
    // that the next call with it need not hash the characters.
    if (const auto found = m_strings.constFind(value); found != m_strings.constEnd()) {
        if (literal)
            m_sharedStrings[value.constData()] = {value.size(), *found};
        return *found;
    }
    // A single character from 0x80 up makes the whole text two bytes per unit, as a string object
    // has one width throughout.
    bool ascii = true;
    for (QChar c : value) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    Entry entry;
    entry.offset = m_scalars.size();
    char marker[10];
    // The marker counts UTF-16 units, not bytes, so a character outside the basic plane counts as
    // two.
    const int markerSize = countedMarker(marker, ascii ? 0x50 : 0x60, static_cast<quint64>(value.size()));
    m_scalars.insert(m_scalars.end(), marker, marker + markerSize);
    for (QChar c : value) {
        if (!ascii)
            m_scalars.push_back(static_cast<char>(c.unicode() >> 8));
        m_scalars.push_back(static_cast<char>(c.unicode() & 0xFF));
    }
    // Here the length is in bytes and includes the marker, unlike the count inside it: a lone
    // U+00E9 is stored as 61 00 E9, giving 3.
    entry.count = m_scalars.size() - entry.offset;
    m_objects.push_back(entry);
    const Ref ref = m_objects.size() - 1;
    m_strings.insert(value, ref);
    if (literal)
        m_sharedStrings[value.constData()] = {value.size(), ref};
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUid(quint64 value)
{
    // The table is indexed by value and may have gaps; NoRef marks a value below its size that has
    // not been added yet.
    if (value < m_uids.size() && m_uids[value] != NoRef)
        return m_uids[value];
    const int size = bytesFor(value);
    char bytes[9];
    // A UID's marker holds its byte count less one, not an exponent as integers do: 256 becomes 81
    // 01 00.
    bytes[0] = static_cast<char>(0x80 | (size - 1));
    putBigEndian(bytes + 1, value, size);
    const Ref ref = addScalar(bytes, static_cast<std::size_t>(size + 1));
    // References run up from 0; a far one is written without the table.
    if (value < (quint64(1) << 32)) {
        // Growing at least twofold keeps a run of rising values from resizing on every call: with
        // four slots, value 4 gives max(5, 8) = 8.
        if (value >= m_uids.size())
            m_uids.resize(std::max<std::size_t>(value + 1, m_uids.size() * 2), NoRef);
        m_uids[value] = ref;
    }
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const std::vector<Ref>& items)
{
    Entry entry;
    entry.container = true;
    // Only the type half of the marker; `finish` merges the count into it. The references are
    // copied unchecked, so they must be indexes handed out by this writer.
    entry.marker = 0xA0;
    entry.offset = m_refs.size();
    entry.count = items.size();
    m_refs.insert(m_refs.end(), items.begin(), items.end());
    m_objects.push_back(entry);
    return m_objects.size() - 1;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values)
{
    Entry entry;
    entry.container = true;
    entry.marker = 0xD0;
    entry.offset = m_refs.size();
    // Surplus keys or values without a partner are left out, which keeps the entry at exactly
    // twice `count` references.
    entry.count = std::min(keys.size(), values.size());
    // All keys come first, then all values, the order the file needs: three pairs are stored k0 k1
    // k2 v0 v1 v2.
    m_refs.insert(m_refs.end(), keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(entry.count));
    m_refs.insert(m_refs.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(entry.count));
    m_objects.push_back(entry);
    return m_objects.size() - 1;
}

QByteArray BinaryPlistWriter::finish(Ref top) const
{
    const quint64 count = m_objects.size();
    // Sized for the largest index, not for the number of objects: 256 objects still fit one-byte
    // references, 257 need two.
    const int refSize = bytesFor(count ? count - 1 : 0);
    // Where each object starts, then the bytes in one go.
    std::vector<quint64> offsets;
    offsets.reserve(count);
    quint64 end = MagicSize;
    // This pass measures and the later one writes. Both must compute the same size for each entry,
    // or the offsets and the allocated length no longer match the bytes.
    for (const Entry& entry : m_objects) {
        offsets.push_back(end);
        if (!entry.container) {
            end += entry.count;
            continue;
        }
        // Scratch space: the marker is built here only to learn its length.
        char marker[10];
        const std::size_t refs = entry.marker == 0xD0 ? entry.count * 2 : entry.count;
        end += static_cast<quint64>(countedMarker(marker, entry.marker, entry.count)) + refs * refSize;
    }
    const quint64 tableOffset = end;
    // Each object starts before the table, so a size that holds the table's own offset holds all
    // the others.
    const int offsetSize = bytesFor(tableOffset);
    // With `true` as object 0 and an array of it as object 1, the objects start at 8 and 9, the
    // table at 11, and the result is 11 + 2 + 32 = 45 bytes.
    QByteArray out(static_cast<qsizetype>(tableOffset + count * offsetSize + TrailerSize), Qt::Uninitialized);
    char* at = out.data();
    std::memcpy(at, Magic, MagicSize);
    at += MagicSize;
    for (const Entry& entry : m_objects) {
        if (!entry.container) {
            std::memcpy(at, m_scalars.data() + entry.offset, entry.count);
            at += entry.count;
            continue;
        }
        at += countedMarker(at, entry.marker, entry.count);
        const std::size_t refs = entry.marker == 0xD0 ? entry.count * 2 : entry.count;
        for (std::size_t i = 0; i < refs; ++i)
            at = putBigEndian(at, m_refs[entry.offset + i], refSize);
    }
    for (quint64 offset : offsets)
        at = putBigEndian(at, offset, offsetSize);
    // The buffer was allocated without being cleared, so the unused start of the trailer has to be
    // zeroed explicitly.
    std::memset(at, 0, 6);
    at += 6;
    *at++ = static_cast<char>(offsetSize);
    *at++ = static_cast<char>(refSize);
    at = putBigEndian(at, count, 8);
    at = putBigEndian(at, top, 8);
    putBigEndian(at, tableOffset, 8);
    return out;
}

// Takes the bytes over and checks only the trailer and the extent of the offset table; individual
// objects are checked when `object` decodes them. On failure the answer is empty and `error`, when
// given, holds the reason.
std::optional<BinaryPlistReader> BinaryPlistReader::open(QByteArray bytes, quint64 maxObjects, QString* error)
{
    const auto fail = [error](const char* message) {
        if (error)
            *error = QString::fromLatin1(message);
        return std::nullopt;
    };
    const qsizetype size = bytes.size();
    // Seven characters are compared, leaving the last version digit open. The size test comes
    // first so that the trailer can be read at all.
    if (size < MagicSize + TrailerSize || !bytes.startsWith(QByteArrayView(Magic, 7)))
        return fail("The data is not a binary property list.");
    BinaryPlistReader reader;
    reader.m_bytes = std::move(bytes);
    const auto* trailer = reinterpret_cast<const uchar*>(reader.m_bytes.constData()) + size - TrailerSize;
    reader.m_offsetSize = trailer[6];
    reader.m_refSize = trailer[7];
    reader.m_objectCount = qFromBigEndian<quint64>(trailer + 8);
    reader.m_topObject = qFromBigEndian<quint64>(trailer + 16);
    const quint64 tableOffset = qFromBigEndian<quint64>(trailer + 24);
    // Must come before the table check, which divides by the offset size.
    if (reader.m_offsetSize < 1 || reader.m_offsetSize > 8 || reader.m_refSize < 1 || reader.m_refSize > 8)
        return fail("The property list's trailer gives impossible sizes.");
    if (reader.m_objectCount == 0 || reader.m_topObject >= reader.m_objectCount)
        return fail("The property list has no root object.");
    if (reader.m_objectCount > maxObjects)
        return fail("The property list holds more objects than a document may.");
    const quint64 end = static_cast<quint64>(size - TrailerSize);
    // The order matters with unsigned numbers: `end - tableOffset` would wrap if the table began
    // past the end. Dividing the room, rather than multiplying the count, keeps a huge count from
    // overflowing.
    if (tableOffset < MagicSize || tableOffset > end
        || reader.m_objectCount > (end - tableOffset) / static_cast<quint64>(reader.m_offsetSize))
        return fail("The property list's offset table lies outside its data.");
    reader.m_offsetTable = static_cast<qsizetype>(tableOffset);
    return reader;
}

// Reads only from the object area, so an object cut off by the offset table yields nothing rather
// than bytes of the table.
std::optional<quint64> BinaryPlistReader::readUnsigned(qsizetype offset, int size) const
{
    // With the table at 100, a four-byte read may start at 96 at the latest. The subtraction
    // cannot go below zero, as `open` requires a table offset of at least 8 and `size` is at most
    // 8 by then.
    if (offset < 0 || size < 1 || size > 8 || offset > m_offsetTable - size)
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
    switch (size) {
    case 1:
        return data[0];
    case 2:
        return qFromBigEndian<quint16>(data);
    case 4:
        return qFromBigEndian<quint32>(data);
    case 8:
        return qFromBigEndian<quint64>(data);
    default:
        break;
    }
    // Sizes of 3, 5, 6 and 7 bytes, which other writers may choose for references or offsets, are
    // put together byte by byte.
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | data[i];
    return value;
}

// `position` stands just after the object's marker and moves past the count only on success. For
// 5F 11 01 2C it starts at the 11, reads 300 and moves on by three; a count held in `low` moves
// nothing.
bool BinaryPlistReader::readCount(qsizetype& position, quint8 low, quint64& count) const
{
    if (low != 0x0F) {
        count = low;
        return true;
    }
    const std::optional<quint64> marker = readUnsigned(position, 1);
    // The count must itself be an integer object of at most eight bytes, hence an exponent of 3 or
    // less.
    if (!marker || (*marker & 0xF0) != 0x10 || (*marker & 0x0F) > 3)
        return false;
    const int size = 1 << (*marker & 0x0F);
    const std::optional<quint64> value = readUnsigned(position + 1, size);
    if (!value)
        return false;
    count = *value;
    position += 1 + size;
    return true;
}

// Any malformed or out-of-range entry gives back `result` without a type set, so callers must look
// at `type` before using the other fields.
BinaryPlistReader::Object BinaryPlistReader::object(quint64 index) const
{
    Object result;
    if (index >= m_objectCount)
        return result;
    // Reads the table directly because `readUnsigned` refuses positions from the table onwards.
    // The index test above and the table check in `open` keep this read within the bytes.
    const std::optional<quint64> offset = [&]() -> std::optional<quint64> {
        const auto* data = reinterpret_cast<const uchar*>(m_bytes.constData()) + m_offsetTable
            + static_cast<qsizetype>(index) * m_offsetSize;
        switch (m_offsetSize) {
        case 1:
            return data[0];
        case 2:
            return qFromBigEndian<quint16>(data);
        case 4:
            return qFromBigEndian<quint32>(data);
        case 8:
            return qFromBigEndian<quint64>(data);
        default:
            break;
        }
        quint64 value = 0;
        for (int i = 0; i < m_offsetSize; ++i)
            value = (value << 8) | data[i];
        return value;
    }();
    // An object must start after the magic and before the table; this also makes the narrowing to
    // qsizetype lossless.
    if (*offset < static_cast<quint64>(MagicSize) || *offset >= static_cast<quint64>(m_offsetTable))
        return result;
    const qsizetype at = static_cast<qsizetype>(*offset);
    const quint8 marker = static_cast<quint8>(m_bytes[at]);
    const quint8 low = marker & 0x0F;
    qsizetype position = at + 1;
    const quint64 room = static_cast<quint64>(m_offsetTable);
    switch (marker >> 4) {
    case 0x0:
        if (marker == 0x00 || marker == 0x0F) {
            result.type = Type::Null;
        } else if (marker == 0x08 || marker == 0x09) {
            result.type = Type::Boolean;
            result.boolean = marker == 0x09;
        }
        return result;
    case 0x1: {
        if (low > 4)
            return result;
        const int size = 1 << low;
        // A sixteen-byte integer: its low eight bytes, as CoreFoundation reads it.
        const std::optional<quint64> value = readUnsigned(position + (size == 16 ? 8 : 0), size == 16 ? 8 : size);
        if (!value || (size == 16 && position + 16 > m_offsetTable))
            return result;
        result.type = Type::Integer;
        // One, two and four byte values arrive zero-extended, so a single FF is 255; only an
        // eight-byte pattern can turn negative here, which matches how `addInteger` writes.
        result.integer = static_cast<qint64>(*value);
        return result;
    }
    case 0x2:
    case 0x3: {
        const bool date = (marker >> 4) == 0x3;
        // Dates are accepted only as eight-byte doubles, reals in four or eight bytes. A date's
        // number is passed on in `real` without conversion.
        if ((date && low != 3) || (!date && low != 2 && low != 3))
            return result;
        const std::optional<quint64> bits = readUnsigned(position, 1 << low);
        if (!bits)
            return result;
        result.type = date ? Type::Date : Type::Real;
        result.single = low == 2;
        result.real = result.single ? static_cast<double>(std::bit_cast<float>(static_cast<quint32>(*bits)))
                                    : std::bit_cast<double>(*bits);
        return result;
    }
    case 0x4:
    case 0x5:
    case 0x6: {
        quint64 count = 0;
        if (!readCount(position, low, count))
            return result;
        const quint64 unit = (marker >> 4) == 0x6 ? 2 : 1;
        // `count` is in characters for text, so the room is divided by the unit: with ten bytes
        // left, a two-byte string may claim at most five. Multiplying instead could overflow on a
        // forged count.
        if (static_cast<quint64>(position) > room || count > (room - static_cast<quint64>(position)) / unit)
            return result;
        result.type = (marker >> 4) == 0x4 ? Type::Data : Type::String;
        result.wide = unit == 2;
        // Position and length refer to the reader's own bytes; nothing is copied until `string` is
        // called.
        result.payload = position;
        result.length = count;
        return result;
    }
    case 0x8: {
        // The low bits can ask for up to sixteen bytes; `readUnsigned` turns down anything above
        // eight.
        const std::optional<quint64> value = readUnsigned(position, low + 1);
        if (!value)
            return result;
        result.type = Type::Uid;
        result.uid = *value;
        return result;
    }
    case 0xA:
    case 0xC:
    case 0xD: {
        quint64 count = 0;
        if (!readCount(position, low, count))
            return result;
        // Never zero, since `open` insists on a reference size of at least one; a dictionary entry
        // takes a key and a value reference.
        const quint64 perEntry = static_cast<quint64>(m_refSize) * ((marker >> 4) == 0xD ? 2 : 1);
        if (static_cast<quint64>(position) > room || count > (room - static_cast<quint64>(position)) / perEntry)
            return result;
        result.type = (marker >> 4) == 0xA ? Type::Array : (marker >> 4) == 0xC ? Type::Set : Type::Dictionary;
        result.refs = position;
        result.count = count;
        return result;
    }
    default:
        return result;
    }
}

// For a dictionary, `n` below `count` gives a key and `n + count` its value: with three pairs, key
// 1 goes with reference 4. `container` must come from `object` of this reader, whose bounds check
// keeps the multiplication in range.
std::optional<quint64> BinaryPlistReader::reference(const Object& container, quint64 n) const
{
    const quint64 limit = container.type == Type::Dictionary ? container.count * 2 : container.count;
    if (n >= limit)
        return std::nullopt;
    const std::optional<quint64> ref =
        readUnsigned(container.refs + static_cast<qsizetype>(n) * m_refSize, m_refSize);
    // An index past the last object is refused here, so a returned reference is one that `object`
    // can look up in the table.
    if (!ref || *ref >= m_objectCount)
        return std::nullopt;
    return ref;
}

QString BinaryPlistReader::string(const Object& object) const
{
    if (object.type != Type::String)
        return {};
    const char* data = m_bytes.constData() + object.payload;
    const auto length = static_cast<qsizetype>(object.length);
    // Bytes from 0x80 up in a narrow string are not rejected but read as Latin-1 characters.
    if (!object.wide)
        return QString::fromLatin1(data, length);
    QString text(length, Qt::Uninitialized);
    // `length` counts UTF-16 units, so unit `i` lies at byte `2 * i`; surrogate pairs pass through
    // as two units.
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(qFromBigEndian<quint16>(data + 2 * i));
    return text;
}

// The view points into the reader's bytes and must not outlive them. Wide strings give an empty
// view, just as other types do, so a caller needs `string` for those.
QByteArrayView BinaryPlistReader::asciiBytes(const Object& object) const
{
    if (object.type != Type::String || object.wide)
        return {};
    return QByteArrayView(m_bytes.constData() + object.payload, static_cast<qsizetype>(object.length));
}
