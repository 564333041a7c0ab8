/*
 * Builds a binary property list in memory. Each add method gives back an index into m_objects,
 * which callers use as the reference when they put the object into a container. Scalars pass
 * through a table and may return an earlier index, while arrays and dictionaries are appended each
 * time. The width of a reference depends on the final number of objects, so containers keep plain
 * indexes until finish lays everything out.
 */
#include "PlainPlistWriter.h"

#include <bit>

namespace {

// The smallest of the widths 1, 2, 4 and 8 that holds the value: 255 takes one byte, 256 two and
// 65536 four.
int bytesFor(quint64 value)
{
    if (value < (quint64(1) << 8))
        return 1;
    if (value < (quint64(1) << 16))
        return 2;
    if (value < (quint64(1) << 32))
        return 4;
    return 8;
}

QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(value >> (8 * (size - 1 - i)));
    return bytes;
}

// A count below 15 fits in the low half of the marker byte. From 15 on that half is 0x0F and the
// count follows as an integer with its own marker: an array of 300 starts AF 11 01 2C.
QByteArray counted(quint8 type, quint64 count)
{
    if (count < 15)
        return QByteArray(1, static_cast<char>(type | count));
    const int size = bytesFor(count);
    QByteArray bytes(1, static_cast<char>(type | 0x0F));
    bytes.append(static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size))));
    return bytes + bigEndian(count, size);
}

// The letter in front keeps integer 1 and UID 1 from sharing an entry in m_scalars.
QByteArray kind(char kind, quint64 value)
{
    return QByteArray(1, kind) + bigEndian(value, 8);
}

} // namespace

PlainPlistWriter::Ref PlainPlistWriter::addScalar(const QByteArray& key, const QByteArray& bytes)
{
    const auto found = m_scalars.find(key);
    if (found != m_scalars.end())
        return found->second;
    m_objects.push_back(Object{bytes, 0, 0, {}});
    m_scalars.emplace(key, m_objects.size() - 1);
    return m_objects.size() - 1;
}

PlainPlistWriter::Ref PlainPlistWriter::addBool(bool value)
{
    return addScalar(QByteArray(value ? "b1" : "b0"), QByteArray(1, value ? '\x09' : '\x08'));
}

PlainPlistWriter::Ref PlainPlistWriter::addInteger(qint64 value)
{
    const quint64 bits = static_cast<quint64>(value);
    // A negative number takes all eight bytes, since its sign is in the top bit. 200 is written as
    // 10 C8, while -1 is 13 followed by eight bytes of FF.
    const int size = value < 0 ? 8 : bytesFor(bits);
    QByteArray bytes(1, static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size))));
    return addScalar(kind('i', bits), bytes + bigEndian(bits, size));
}

PlainPlistWriter::Ref PlainPlistWriter::addReal(double value, bool single)
{
    const quint64 bits = std::bit_cast<quint64>(value);
    // The key keeps the bits of the double, so two values that round to the same float are still
    // two objects.
    if (single)
        return addScalar(kind('f', bits),
                         QByteArray(1, '\x22') + bigEndian(std::bit_cast<quint32>(static_cast<float>(value)), 4));
    return addScalar(kind('d', bits), QByteArray(1, '\x23') + bigEndian(bits, 8));
}

PlainPlistWriter::Ref PlainPlistWriter::addString(const QString& value)
{
    bool ascii = true;
    for (QChar c : value)
        ascii = ascii && c.unicode() < 0x80;
    // The length counts UTF-16 units, not bytes. One character past ASCII puts the whole string
    // into two bytes a unit: a lone U+00E9 becomes 61 00 E9.
    QByteArray bytes = counted(ascii ? 0x50 : 0x60, static_cast<quint64>(value.size()));
    for (QChar c : value) {
        if (!ascii)
            bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return addScalar(QByteArray(1, 's') + bytes, bytes);
}

PlainPlistWriter::Ref PlainPlistWriter::addUid(quint64 value)
{
    // The marker's low half holds the width less one, so UID 3 is 80 03 and UID 300 is 81 01 2C.
    const int size = bytesFor(value);
    const QByteArray bytes = QByteArray(1, static_cast<char>(0x80 | (size - 1))) + bigEndian(value, size);
    // A reference past four bytes is not looked up: each is written anew.
    if (size > 4) {
        m_objects.push_back(Object{bytes, 0, 0, {}});
        return m_objects.size() - 1;
    }
    return addScalar(kind('u', value), bytes);
}

PlainPlistWriter::Ref PlainPlistWriter::addArray(const Ref* items, std::size_t count)
{
    m_objects.push_back(Object{{}, 0xA0, count, std::vector<Ref>(items, items + count)});
    return m_objects.size() - 1;
}

PlainPlistWriter::Ref PlainPlistWriter::addDictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values)
{
    // Keys and values of unequal number are cut to the shorter list, so each key written has a
    // value.
    const std::size_t count = std::min(keys.size(), values.size());
    std::vector<Ref> refs(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
    refs.insert(refs.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
    // count is the number of pairs, while refs holds twice as many entries: all keys, then all
    // values.
    m_objects.push_back(Object{{}, 0xD0, count, std::move(refs)});
    return m_objects.size() - 1;
}

PlainPlistWriter::Ref PlainPlistWriter::addDictionaryPairs(const Ref* pairs, std::size_t count)
{
    std::vector<Ref> keys;
    std::vector<Ref> values;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(pairs[2 * i]);
        values.push_back(pairs[2 * i + 1]);
    }
    return addDictionary(keys, values);
}

QByteArray PlainPlistWriter::finish(Ref top) const
{
    const quint64 count = m_objects.size();
    // The highest index decides the width, not the count: 256 objects end at index 255 and still
    // need only one byte.
    const int refSize = bytesFor(count ? count - 1 : 0);
    QByteArray body("bplist00");
    std::vector<quint64> offsets;
    for (const Object& object : m_objects) {
        offsets.push_back(static_cast<quint64>(body.size()));
        if (!object.marker) {
            body += object.bytes;
            continue;
        }
        body += counted(object.marker, object.count);
        for (Ref ref : object.refs)
            body += bigEndian(ref, refSize);
    }
    const quint64 tableOffset = static_cast<quint64>(body.size());
    // Every object starts before the table, so a width that holds the table's offset holds theirs
    // too.
    const int offsetSize = bytesFor(tableOffset);
    for (quint64 offset : offsets)
        body += bigEndian(offset, offsetSize);
    // The trailer is 32 bytes: six zeros, the two widths, then the object count, the top object
    // and the table's offset in eight bytes each.
    body += QByteArray(6, '\0');
    body.append(static_cast<char>(offsetSize));
    body.append(static_cast<char>(refSize));
    return body + bigEndian(count, 8) + bigEndian(top, 8) + bigEndian(tableOffset, 8);
}
