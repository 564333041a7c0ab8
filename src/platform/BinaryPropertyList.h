#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

// The binary property list ("bplist00"): the bytes a keyed archive lives in.
// libplist 2.2 writes a plan of 10,000 items in seconds and indexes its
// arrays by walking them, so the hot path has its own writer and reader;
// libplist still reads the XML form (KeyedUnarchiver) and checks our bytes
// in the tests.

// Writes objects in the order they are added; each add returns the object's
// index, which containers refer to. Equal scalars are written once.
class BinaryPlistWriter {
public:
    using Ref = quint64;

    BinaryPlistWriter()
    {
        // Room for a large plan's objects at once, not by doubling.
        m_objects.reserve(1 << 16);
        m_scalars.reserve(1 << 20);
        m_refs.reserve(1 << 18);
    }

    Ref addBool(bool value);
    Ref addInteger(qint64 value);
    // `single` writes four bytes; the value must then be a float's.
    Ref addReal(double value, bool single = false);
    Ref addString(const QString& value);
    Ref addUid(quint64 value);
    Ref addArray(const std::vector<Ref>& items);
    Ref addDictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values);

    std::size_t objectCount() const { return m_objects.size(); }
    // The whole property list with `top` as its root object.
    QByteArray finish(Ref top) const;

private:
    struct Entry {
        bool container = false;
        quint8 marker = 0;
        // Scalars: a slice of m_scalars; containers: a slice of m_refs.
        std::size_t offset = 0;
        std::size_t count = 0;
    };
    Ref addScalar(const char* bytes, std::size_t size);

    std::vector<Entry> m_objects;
    std::vector<char> m_scalars;
    std::vector<Ref> m_refs;
    std::unordered_map<qint64, Ref> m_integers;
    std::unordered_map<quint64, Ref> m_reals;
    std::unordered_map<quint64, Ref> m_singleReals;
    // UIDs count up from 0: indexed by value (NoRef for none yet).
    static constexpr Ref NoRef = ~Ref(0);
    std::vector<Ref> m_uids;
    QHash<QString, Ref> m_strings;
    // Keys are a few literal texts shared by every object: found by where
    // their characters are before they are hashed.
    std::unordered_map<const QChar*, std::pair<qsizetype, Ref>> m_sharedStrings;
    std::optional<Ref> m_true;
    std::optional<Ref> m_false;
};

// Reads objects of a binary property list by index, straight from the
// bytes. Every offset, count and reference is checked against the data.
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
    // The n-th reference of a container; nothing when out of range.
    std::optional<quint64> reference(const Object& container, quint64 n) const;
    QString string(const Object& object) const;
    // The bytes of an ASCII string, without a copy; empty for others.
    QByteArrayView asciiBytes(const Object& object) const;

private:
    BinaryPlistReader() = default;
    std::optional<quint64> readUnsigned(qsizetype offset, int size) const;
    bool readCount(qsizetype& position, quint8 low, quint64& count) const;

    QByteArray m_bytes;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    qsizetype m_offsetTable = 0;
};
