#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <optional>

// Reads objects of a binary property list ("bplist00") by index, straight
// from the bytes, whoever wrote them (see BinaryPlistWriter for why not
// libplist). Every offset, count and reference is checked against the data.
class BinaryPlistReader {
public:
    enum class Type { Null, Boolean, Integer, Real, Date, Data, String, Uid, Array, Dictionary, Set, Invalid };

    struct Object {
        Type type = Type::Invalid;
        bool boolean = false;
        qint64 integer = 0;
        quint64 uid = 0;
        double real = 0.0;
        // The real was written in four bytes.
        bool single = false;
        // Strings and data: where the payload starts and its length in
        // units (bytes, or UTF-16 code units for a wide string).
        qsizetype payload = 0;
        quint64 length = 0;
        bool wide = false;
        // Containers: where the references start and how many there are
        // (a dictionary's keys, then as many values).
        qsizetype refs = 0;
        quint64 count = 0;
    };

    // Nothing, with `error` set, when the bytes are no binary property list
    // or its tables do not fit inside them.
    static std::optional<BinaryPlistReader> open(QByteArray bytes, quint64 maxObjects, QString* error);

    quint64 objectCount() const { return m_objectCount; }
    quint64 topObject() const { return m_topObject; }
    // The object at `index`; Invalid when it cannot be read.
    Object object(quint64 index) const;
    // The n-th reference of a container; nothing when out of range. Inline:
    // a large archive reads over a million of them.
    std::optional<quint64> reference(const Object& container, quint64 n) const
    {
        const quint64 limit = container.type == Type::Dictionary ? container.count * 2 : container.count;
        if (n >= limit)
            return std::nullopt;
        // object() checked that all of a container's references lie before
        // the offset table.
        const quint64 ref = readBigEndian(container.refs + static_cast<qsizetype>(n) * m_refSize, m_refSize);
        if (ref >= m_objectCount)
            return std::nullopt;
        return ref;
    }
    QString string(const Object& object) const;
    // The bytes of an ASCII string, without a copy; empty for others.
    QByteArrayView asciiBytes(const Object& object) const;

private:
    BinaryPlistReader() = default;
    // `size` bytes at `offset`, big-endian, with no bounds check.
    quint64 readBigEndian(qsizetype offset, int size) const
    {
        const auto* data = reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
        switch (size) {
        case 1:
            return data[0];
        case 2:
            return qFromBigEndian<quint16>(data);
        case 3:
            return (quint64{data[0]} << 16) | (quint64{data[1]} << 8) | data[2];
        case 4:
            return qFromBigEndian<quint32>(data);
        case 8:
            return qFromBigEndian<quint64>(data);
        default:
            break;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | data[i];
        return value;
    }
    std::optional<quint64> readUnsigned(qsizetype offset, int size) const;
    bool readCount(qsizetype& position, quint8 low, quint64& count) const;

    QByteArray m_bytes;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    qsizetype m_offsetTable = 0;
};
