#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

// The straightforward writer of a binary property list: every object's own
// bytes made whole as it is added, equal scalars found by a copy of their
// kind and bytes, the offsets counted up at the end. The tests hold the
// application's writer to the same bytes.
class PlainPlistWriter {
public:
    using Ref = quint64;

    Ref addBool(bool value);
    Ref addInteger(qint64 value);
    Ref addReal(double value, bool single = false);
    Ref addString(const QString& value);
    Ref addUid(quint64 value);
    Ref addArray(const std::vector<Ref>& items) { return addArray(items.data(), items.size()); }
    Ref addArray(const Ref* items, std::size_t count);
    Ref addDictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values);
    Ref addDictionaryPairs(const Ref* pairs, std::size_t count);

    std::size_t objectCount() const { return m_objects.size(); }
    QByteArray finish(Ref top) const;

private:
    struct Object {
        QByteArray bytes;
        // 0 for a scalar; 0xA0 or 0xD0 for a container of `refs`.
        quint8 marker = 0;
        std::size_t count = 0;
        std::vector<Ref> refs;
    };
    // The scalar `bytes`, written once for each `key`.
    Ref addScalar(const QByteArray& key, const QByteArray& bytes);

    std::vector<Object> m_objects;
    std::map<QByteArray, Ref> m_scalars;
};
