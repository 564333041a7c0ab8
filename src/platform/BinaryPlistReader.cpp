/*
 * Decodes a binary property list on demand. open() checks the trailer and the place of the offset
 * table; object() then finds an object through that table and describes it without copying its
 * payload, and string(), asciiBytes() and reference() read the payload or references from that
 * description. Payloads must end before the offset table, which is the limit the bounds checks
 * share.
 */
#include "BinaryPlistReader.h"

#include <QtEndian>

#include <bit>

namespace {

constexpr char Magic[] = "bplist00";
constexpr qsizetype MagicSize = 8;
constexpr qsizetype TrailerSize = 32;

} // namespace

// The trailer is the last 32 bytes: offset size at 6, reference size at 7, then three eight-byte
// numbers for the object count, the root and the table's offset. Only the first seven bytes of the
// magic are compared, so the last version digit may differ.
std::optional<BinaryPlistReader> BinaryPlistReader::open(QByteArray bytes, quint64 maxObjects, QString* error)
{
    const auto fail = [error](const char* message) {
        if (error)
            *error = QString::fromLatin1(message);
        return std::nullopt;
    };
    const qsizetype size = bytes.size();
    if (size < MagicSize + TrailerSize || !bytes.startsWith(QByteArrayView(Magic, 7)))
        return fail("The data is not a binary property list.");
    BinaryPlistReader reader;
    reader.m_bytes = std::move(bytes);
    // Taken from the reader's own bytes, since the argument has been moved from; size was read
    // before the move.
    const auto* trailer = reinterpret_cast<const uchar*>(reader.m_bytes.constData()) + size - TrailerSize;
    reader.m_offsetSize = trailer[6];
    reader.m_refSize = trailer[7];
    reader.m_objectCount = qFromBigEndian<quint64>(trailer + 8);
    reader.m_topObject = qFromBigEndian<quint64>(trailer + 16);
    const quint64 tableOffset = qFromBigEndian<quint64>(trailer + 24);
    if (reader.m_offsetSize < 1 || reader.m_offsetSize > 8 || reader.m_refSize < 1 || reader.m_refSize > 8)
        return fail("The property list's trailer gives impossible sizes.");
    if (reader.m_objectCount == 0 || reader.m_topObject >= reader.m_objectCount)
        return fail("The property list has no root object.");
    if (reader.m_objectCount > maxObjects)
        return fail("The property list holds more objects than a document may.");
    // The order matters: once tableOffset is known not to pass end, the subtraction cannot wrap,
    // and dividing avoids an overflow in count times size. With 100 bytes, end is 68; a table at
    // 60 with one-byte offsets has room for 8 objects.
    const quint64 end = static_cast<quint64>(size - TrailerSize);
    if (tableOffset < MagicSize || tableOffset > end
        || reader.m_objectCount > (end - tableOffset) / static_cast<quint64>(reader.m_offsetSize))
        return fail("The property list's offset table lies outside its data.");
    reader.m_offsetTable = static_cast<qsizetype>(tableOffset);
    return reader;
}

std::optional<quint64> BinaryPlistReader::readUnsigned(qsizetype offset, int size) const
{
    // The size is subtracted from the limit rather than added to the offset, so a huge offset
    // cannot overflow the test.
    if (offset < 0 || size < 1 || size > 8 || offset > m_offsetTable - size)
        return std::nullopt;
    return readBigEndian(offset, size);
}

// A low nibble below 15 is the count itself. 15 means that an integer object with the count
// follows: after 0x5F, the bytes 0x10 0x14 give 20 and move position on by 2. On failure position
// and count are left as they were.
bool BinaryPlistReader::readCount(qsizetype& position, quint8 low, quint64& count) const
{
    if (low != 0x0F) {
        count = low;
        return true;
    }
    const std::optional<quint64> marker = readUnsigned(position, 1);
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

BinaryPlistReader::Object BinaryPlistReader::object(quint64 index) const
{
    Object result;
    if (index >= m_objectCount)
        return result;
    // This always holds a value: the index was checked above, and open() made sure that the whole
    // table fits.
    const std::optional<quint64> offset =
        readBigEndian(m_offsetTable + static_cast<qsizetype>(index) * m_offsetSize, m_offsetSize);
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
        // The low nibble is the power of two of the size, so 4 means sixteen bytes, the largest
        // accepted.
        if (low > 4)
            return result;
        const int size = 1 << low;
        // A sixteen-byte integer: its low eight bytes, as CoreFoundation reads it.
        const std::optional<quint64> value = readUnsigned(position + (size == 16 ? 8 : 0), size == 16 ? 8 : size);
        if (!value || (size == 16 && position + 16 > m_offsetTable))
            return result;
        result.type = Type::Integer;
        // Shorter integers were widened with zeros and stay positive: one byte 0xFF is 255, while
        // eight of them become -1.
        result.integer = static_cast<qint64>(*value);
        return result;
    }
    case 0x2:
    case 0x3: {
        const bool date = (marker >> 4) == 0x3;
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
        // A wide string counts UTF-16 units, so its length in bytes is twice the count; the room
        // is divided by the unit so that a huge count cannot overflow.
        const quint64 unit = (marker >> 4) == 0x6 ? 2 : 1;
        if (static_cast<quint64>(position) > room || count > (room - static_cast<quint64>(position)) / unit)
            return result;
        result.type = (marker >> 4) == 0x4 ? Type::Data : Type::String;
        result.wide = unit == 2;
        result.payload = position;
        result.length = count;
        return result;
    }
    case 0x8: {
        // Here the nibble is the size less one. Sizes above eight bytes are refused by
        // readUnsigned.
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
        // A dictionary entry takes two references, a key and a value. Only their room is checked
        // here; reference() checks where they point.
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

QString BinaryPlistReader::string(const Object& object) const
{
    if (object.type != Type::String)
        return {};
    // Relies on object() having checked payload and length, so pass only objects that came from
    // this reader.
    const char* data = m_bytes.constData() + object.payload;
    const auto length = static_cast<qsizetype>(object.length);
    if (!object.wide)
        return QString::fromLatin1(data, length);
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(qFromBigEndian<quint16>(data + 2 * i));
    return text;
}

// The view points into the reader's bytes and must not outlive them.
QByteArrayView BinaryPlistReader::asciiBytes(const Object& object) const
{
    if (object.type != Type::String || object.wide)
        return {};
    return QByteArrayView(m_bytes.constData() + object.payload, static_cast<qsizetype>(object.length));
}
