#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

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
    Ref addArray(const Ref* items, std::size_t count);
    // A dictionary from `count` pairs laid out key, value, key, value.
    Ref addDictionaryPairs(const Ref* pairs, std::size_t count);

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
