#include "BinaryPlistWriter.h"

#include <bit>
#include <cstring>

namespace {

constexpr char Magic[] = "bplist00";
constexpr qsizetype MagicSize = 8;
constexpr qsizetype TrailerSize = 32;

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

// The marker of a string or container with its count: at most 10 bytes.
int countedMarker(char* at, quint8 type, quint64 count)
{
    if (count < 15) {
        at[0] = static_cast<char>(type | count);
        return 1;
    }
    at[0] = static_cast<char>(type | 0x0F);
    const int size = bytesFor(count);
    at[1] = static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size)));
    putBigEndian(at + 2, count, size);
    return 2 + size;
}

} // namespace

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
    char bytes[9];
    bytes[0] = static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(size)));
    putBigEndian(bytes + 1, static_cast<quint64>(value), size);
    const Ref ref = addScalar(bytes, static_cast<std::size_t>(size) + 1);
    m_integers.emplace(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addReal(double value, bool single)
{
    auto& known = single ? m_singleReals : m_reals;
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
        if (shared != m_sharedStrings.end() && shared->second.first == value.size())
            return shared->second.second;
    }
    if (const auto found = m_strings.constFind(value); found != m_strings.constEnd()) {
        if (literal)
            m_sharedStrings[value.constData()] = {value.size(), *found};
        return *found;
    }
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
    const int markerSize = countedMarker(marker, ascii ? 0x50 : 0x60, static_cast<quint64>(value.size()));
    m_scalars.insert(m_scalars.end(), marker, marker + markerSize);
    for (QChar c : value) {
        if (!ascii)
            m_scalars.push_back(static_cast<char>(c.unicode() >> 8));
        m_scalars.push_back(static_cast<char>(c.unicode() & 0xFF));
    }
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
    if (value < m_uids.size() && m_uids[value] != NoRef)
        return m_uids[value];
    const int size = bytesFor(value);
    char bytes[9];
    bytes[0] = static_cast<char>(0x80 | (size - 1));
    putBigEndian(bytes + 1, value, size);
    const Ref ref = addScalar(bytes, static_cast<std::size_t>(size) + 1);
    // References run up from 0; a far one is written without the table.
    if (value < (quint64(1) << 32)) {
        if (value >= m_uids.size())
            m_uids.resize(std::max<std::size_t>(value + 1, m_uids.size() * 2), NoRef);
        m_uids[value] = ref;
    }
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const std::vector<Ref>& items)
{
    return addArray(items.data(), items.size());
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const Ref* items, std::size_t count)
{
    Entry entry;
    entry.container = true;
    entry.marker = 0xA0;
    entry.offset = m_refs.size();
    entry.count = count;
    m_refs.insert(m_refs.end(), items, items + count);
    m_objects.push_back(entry);
    return m_objects.size() - 1;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDictionaryPairs(const Ref* pairs, std::size_t count)
{
    Entry entry;
    entry.container = true;
    entry.marker = 0xD0;
    entry.offset = m_refs.size();
    entry.count = count;
    m_refs.resize(entry.offset + 2 * count);
    Ref* keys = m_refs.data() + entry.offset;
    for (std::size_t i = 0; i < count; ++i) {
        keys[i] = pairs[2 * i];
        keys[count + i] = pairs[2 * i + 1];
    }
    m_objects.push_back(entry);
    return m_objects.size() - 1;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values)
{
    Entry entry;
    entry.container = true;
    entry.marker = 0xD0;
    entry.offset = m_refs.size();
    entry.count = std::min(keys.size(), values.size());
    m_refs.insert(m_refs.end(), keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(entry.count));
    m_refs.insert(m_refs.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(entry.count));
    m_objects.push_back(entry);
    return m_objects.size() - 1;
}

QByteArray BinaryPlistWriter::finish(Ref top) const
{
    const quint64 count = m_objects.size();
    const int refSize = bytesFor(count ? count - 1 : 0);
    // Where each object starts, then the bytes in one go.
    std::vector<quint64> offsets;
    offsets.reserve(count);
    quint64 end = MagicSize;
    for (const Entry& entry : m_objects) {
        offsets.push_back(end);
        if (!entry.container) {
            end += entry.count;
            continue;
        }
        char marker[10];
        const std::size_t refs = entry.marker == 0xD0 ? entry.count * 2 : entry.count;
        end += static_cast<quint64>(countedMarker(marker, entry.marker, entry.count)) + refs * refSize;
    }
    const quint64 tableOffset = end;
    const int offsetSize = bytesFor(tableOffset);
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
    std::memset(at, 0, 6);
    at += 6;
    *at++ = static_cast<char>(offsetSize);
    *at++ = static_cast<char>(refSize);
    at = putBigEndian(at, count, 8);
    at = putBigEndian(at, top, 8);
    putBigEndian(at, tableOffset, 8);
    return out;
}
