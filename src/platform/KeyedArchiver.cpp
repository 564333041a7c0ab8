#include "KeyedArchiver.h"

#include "BinaryPropertyList.h"

#include <QHash>

#include <bit>
#include <unordered_map>

namespace {

const QString ArchiverKey = QStringLiteral("$archiver");
const QString ArchiverName = QStringLiteral("NSKeyedArchiver");
const QString VersionKey = QStringLiteral("$version");
const QString TopKey = QStringLiteral("$top");
const QString RootKey = QStringLiteral("root");
const QString ObjectsKey = QStringLiteral("$objects");
const QString NullName = QStringLiteral("$null");
const QString ClassKey = QStringLiteral("$class");
const QString ClassNameKey = QStringLiteral("$classname");
const QString ClassesKey = QStringLiteral("$classes");
constexpr qint64 ArchiveVersion = 100000;

class Archiver {
public:
    Archiver() { m_objects.push_back(m_plist.addString(NullName)); }

    QByteArray finish(const KeyedValue& root)
    {
        const quint64 rootUid = encode(root);
        const BinaryPlistWriter::Ref top = m_plist.addDictionary({m_plist.addString(RootKey)}, {m_plist.addUid(rootUid)});
        const BinaryPlistWriter::Ref objects = m_plist.addArray(m_objects);
        const BinaryPlistWriter::Ref archive = m_plist.addDictionary(
            {m_plist.addString(ArchiverKey), m_plist.addString(VersionKey), m_plist.addString(TopKey),
             m_plist.addString(ObjectsKey)},
            {m_plist.addString(ArchiverName), m_plist.addInteger(ArchiveVersion), top, objects});
        return m_plist.finish(archive);
    }

private:
    // The UID of the value in "$objects"; 0 for nothing.
    quint64 encode(const KeyedValue& value)
    {
        switch (value.type()) {
        case KeyedValue::Type::Null:
            return 0;
        case KeyedValue::Type::Boolean:
        case KeyedValue::Type::Integer:
        case KeyedValue::Type::Real:
        case KeyedValue::Type::String:
            return scalarUid(value);
        case KeyedValue::Type::Date: {
            const quint64 uid = reserve();
            std::vector<BinaryPlistWriter::Ref> keys{m_plist.addString(KeyedNames::Time), classKey()};
            std::vector<BinaryPlistWriter::Ref> values{m_plist.addReal(*value.toDate()),
                                                       classUid(KeyedNames::NSDate, {})};
            m_objects[uid] = m_plist.addDictionary(keys, values);
            return uid;
        }
        case KeyedValue::Type::Array: {
            const KeyedCompound& array = *value.compound();
            const quint64 uid = reserve();
            std::vector<BinaryPlistWriter::Ref> items;
            items.reserve(array.items.size());
            for (const KeyedValue& item : array.items)
                items.push_back(m_plist.addUid(encode(item)));
            const bool isMutable = array.className == KeyedNames::NSMutableArray;
            std::vector<BinaryPlistWriter::Ref> keys{m_plist.addString(KeyedNames::Objects), classKey()};
            std::vector<BinaryPlistWriter::Ref> values{
                m_plist.addArray(items),
                isMutable ? classUid(KeyedNames::NSMutableArray, {KeyedNames::NSArray})
                          : classUid(KeyedNames::NSArray, {})};
            m_objects[uid] = m_plist.addDictionary(keys, values);
            return uid;
        }
        case KeyedValue::Type::Dictionary: {
            const KeyedCompound& dictionary = *value.compound();
            const quint64 uid = reserve();
            std::vector<BinaryPlistWriter::Ref> keyRefs;
            std::vector<BinaryPlistWriter::Ref> valueRefs;
            for (const KeyedValue& key : dictionary.keys)
                keyRefs.push_back(m_plist.addUid(encode(key)));
            for (const KeyedValue& item : dictionary.items)
                valueRefs.push_back(m_plist.addUid(encode(item)));
            std::vector<BinaryPlistWriter::Ref> keys{m_plist.addString(KeyedNames::Keys),
                                                     m_plist.addString(KeyedNames::Objects), classKey()};
            std::vector<BinaryPlistWriter::Ref> values{m_plist.addArray(keyRefs), m_plist.addArray(valueRefs),
                                                       classUid(KeyedNames::NSDictionary, {})};
            m_objects[uid] = m_plist.addDictionary(keys, values);
            return uid;
        }
        case KeyedValue::Type::Object: {
            const KeyedCompound& object = *value.compound();
            const quint64 uid = reserve();
            std::vector<BinaryPlistWriter::Ref> keys;
            std::vector<BinaryPlistWriter::Ref> values;
            keys.reserve(object.fields.size() + 1);
            values.reserve(object.fields.size() + 1);
            for (const auto& [key, field] : object.fields) {
                if (object.inlineScalars && field.isNumber()) {
                    keys.push_back(m_plist.addString(key));
                    values.push_back(plistScalar(field));
                    continue;
                }
                keys.push_back(m_plist.addString(key));
                values.push_back(m_plist.addUid(encode(field)));
            }
            keys.push_back(classKey());
            values.push_back(classUid(object.className, {}));
            m_objects[uid] = m_plist.addDictionary(keys, values);
            return uid;
        }
        }
        return 0;
    }

    quint64 reserve()
    {
        m_objects.push_back(0);
        return m_objects.size() - 1;
    }

    BinaryPlistWriter::Ref classKey() { return m_plist.addString(ClassKey); }

    BinaryPlistWriter::Ref plistScalar(const KeyedValue& value)
    {
        switch (value.type()) {
        case KeyedValue::Type::Boolean:
            return m_plist.addBool(*value.toBool());
        case KeyedValue::Type::Integer:
            return m_plist.addInteger(*value.toInteger());
        case KeyedValue::Type::Real:
            return m_plist.addReal(*value.toReal(), value.isSingle());
        default:
            return m_plist.addString(value.toString().value_or(QString()));
        }
    }

    // Equal numbers and texts share one entry of "$objects".
    quint64 scalarUid(const KeyedValue& value)
    {
        ScalarKey key{value.type(), value.isSingle(), 0, {}};
        switch (value.type()) {
        case KeyedValue::Type::Boolean:
        case KeyedValue::Type::Integer:
            key.bits = static_cast<quint64>(*value.toInteger());
            break;
        case KeyedValue::Type::Real:
            key.bits = std::bit_cast<quint64>(*value.toReal());
            break;
        default:
            key.text = *value.toString();
            break;
        }
        if (const auto found = m_scalars.constFind(key); found != m_scalars.constEnd())
            return *found;
        m_objects.push_back(plistScalar(value));
        const quint64 uid = m_objects.size() - 1;
        m_scalars.insert(key, uid);
        return uid;
    }

    BinaryPlistWriter::Ref classUid(const QString& name, const QStringList& superclasses)
    {
        if (const auto found = m_classes.constFind(name); found != m_classes.constEnd())
            return m_plist.addUid(*found);
        std::vector<BinaryPlistWriter::Ref> chain{m_plist.addString(name)};
        for (const QString& superclass : superclasses)
            chain.push_back(m_plist.addString(superclass));
        chain.push_back(m_plist.addString(KeyedNames::NSObject));
        const BinaryPlistWriter::Ref classDictionary = m_plist.addDictionary(
            {m_plist.addString(ClassNameKey), m_plist.addString(ClassesKey)},
            {m_plist.addString(name), m_plist.addArray(chain)});
        m_objects.push_back(classDictionary);
        const quint64 uid = m_objects.size() - 1;
        m_classes.insert(name, uid);
        return m_plist.addUid(uid);
    }

    struct ScalarKey {
        KeyedValue::Type type;
        bool single;
        quint64 bits;
        QString text;
        friend bool operator==(const ScalarKey&, const ScalarKey&) = default;
    };
    friend size_t qHash(const ScalarKey& key, size_t seed)
    {
        return qHashMulti(seed, static_cast<int>(key.type), key.single, key.bits, key.text);
    }

    BinaryPlistWriter m_plist;
    std::vector<BinaryPlistWriter::Ref> m_objects;
    QHash<ScalarKey, quint64> m_scalars;
    QHash<QString, quint64> m_classes;
};

} // namespace

QByteArray KeyedArchiver::archivedData(const KeyedValue& root)
{
    Archiver archiver;
    return archiver.finish(root);
}
