/*
 * Turns the bytes of a keyed archive, binary or XML, back into a tree of values. The entry point
 * checks the size, brings XML into the binary form and opens a reader on it; the decoder then
 * finds the root through the top dictionary and follows references down from there. An object is
 * decoded when it is first reached, and its value is kept for later references to it. What goes
 * wrong on the way down is thrown, and the entry point turns it into the result's error text, so a
 * half-read tree is not handed out.
 */
#include "KeyedUnarchiver.h"

#include "BinaryPlistReader.h"

#include <plist/plist.h>

#include <deque>
#include <unordered_map>

namespace {

using Type = BinaryPlistReader::Type;

// Carries the reason from any depth of the recursion straight up to unarchive(), which catches it.
struct DecodeError {
    QString message;
};

// Being noreturn, it can end a function or a switch case that would otherwise owe a value.
[[noreturn]] void fail(const QString& message)
{
    throw DecodeError{message};
}

// An XML property list becomes the binary form through libplist, which
// reads small files well enough.
std::optional<QByteArray> binaryFromXml(const QByteArray& data)
{
    // The length goes to libplist as 32 bits, so a larger one must be turned away before the cast.
    if (data.size() > std::numeric_limits<qint32>::max())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_xml(data.constData(), static_cast<uint32_t>(data.size()), &root);
    if (!root)
        return std::nullopt;
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // Freed before the result is looked at, so that the tree is released on both ways out.
    plist_free(root);
    if (!bytes)
        return std::nullopt;
    // QByteArray copies the bytes; libplist's own buffer can then go back through libplist's own
    // function.
    QByteArray binary(bytes, static_cast<qsizetype>(length));
    plist_to_bin_free(bytes);
    return binary;
}

// Serves a single run(), which fills the tables that the other methods work on: a second would
// append to m_objects again. The reader and the limits are held by reference and must outlive it.
class Unarchiver {
public:
    Unarchiver(const BinaryPlistReader& plist, const KeyedArchiveLimits& limits)
        : m_plist(plist)
        , m_limits(limits)
    {
    }

    KeyedValue run()
    {
        const BinaryPlistReader::Object top = m_plist.object(m_plist.topObject());
        if (top.type != Type::Dictionary)
            fail(QStringLiteral("The property list holds no keyed archive."));
        std::optional<quint64> archiver, version, topDictionary, objects;
        // A dictionary's references list all its keys first, then all its values: with four
        // entries, the key at 1 belongs to the value at 5. Keys other than these four are passed
        // over.
        for (quint64 i = 0; i < top.count; ++i) {
            const QByteArrayView key = m_plist.asciiBytes(m_plist.object(ref(top, i)));
            const quint64 value = ref(top, top.count + i);
            if (key == "$archiver")
                archiver = value;
            else if (key == "$version")
                version = value;
            else if (key == "$top")
                topDictionary = value;
            else if (key == "$objects")
                objects = value;
        }
        if (!archiver || m_plist.asciiBytes(m_plist.object(*archiver)) != "NSKeyedArchiver")
            fail(QStringLiteral("The property list was not written by a keyed archiver."));
        // Only the kind of the version is checked; its number is not compared with anything.
        if (!version || m_plist.object(*version).type != Type::Integer)
            fail(QStringLiteral("The keyed archive has no version."));
        if (!objects)
            fail(QStringLiteral("The keyed archive has no objects."));
        const BinaryPlistReader::Object list = m_plist.object(*objects);
        if (list.type != Type::Array)
            fail(QStringLiteral("The keyed archive's objects are not a list."));
        // Checked before the tables below are sized by this count.
        if (list.count > m_limits.maxObjects)
            fail(QStringLiteral("The keyed archive holds more objects than a document may."));
        m_objects.reserve(list.count);
        // A UID is a position in this list, not a place in the property list; m_objects translates
        // one into the other.
        for (quint64 i = 0; i < list.count; ++i)
            m_objects.push_back(ref(list, i));
        m_values.resize(m_objects.size());
        m_states.assign(m_objects.size(), State::Unread);

        if (!topDictionary)
            fail(QStringLiteral("The keyed archive has no root object."));
        const BinaryPlistReader::Object topObject = m_plist.object(*topDictionary);
        if (topObject.type != Type::Dictionary)
            fail(QStringLiteral("The keyed archive has no root object."));
        for (quint64 i = 0; i < topObject.count; ++i) {
            if (m_plist.asciiBytes(m_plist.object(ref(topObject, i))) == "root") {
                // Leaving the loop here ends in the same failure as finding no "root" key at all.
                const std::optional<quint64> root = asUid(m_plist.object(ref(topObject, topObject.count + i)));
                // A root of nothing is no archive of anything.
                if (!root || *root == 0)
                    break;
                return decode(*root, 0);
            }
        }
        fail(QStringLiteral("The keyed archive has no root object."));
    }

private:
    // Reading marks an object whose decoding is still under way further up the call stack; meeting
    // it again means a cycle.
    enum class State : quint8 { Unread, Reading, Read };

    // The place in the property list of the container's n-th reference. For a dictionary, n runs
    // over the keys and then on over the values.
    quint64 ref(const BinaryPlistReader::Object& container, quint64 n) const
    {
        const std::optional<quint64> index = m_plist.reference(container, n);
        if (!index)
            fail(QStringLiteral("The property list refers to an object it does not hold."));
        return *index;
    }

    // For members of lists and dictionaries, which must be references. The fields of other objects
    // may also hold plain values in place, so decodeObject reads those itself.
    KeyedValue decodeReference(const BinaryPlistReader::Object& object, int depth)
    {
        const std::optional<quint64> uid = asUid(object);
        if (!uid)
            fail(QStringLiteral("The keyed archive holds a value where a reference belongs."));
        return decode(*uid, depth);
    }

    // The XML form writes a reference as {"CF$UID": number}.
    std::optional<quint64> asUid(const BinaryPlistReader::Object& object) const
    {
        if (object.type == Type::Uid)
            return object.uid;
        // The count is tested first, so that an empty dictionary is never asked for its key.
        if (object.type != Type::Dictionary || object.count != 1
            || m_plist.asciiBytes(m_plist.object(ref(object, 0))) != "CF$UID")
            return std::nullopt;
        const BinaryPlistReader::Object number = m_plist.object(ref(object, 1));
        // A negative number would wrap to a huge UID in the cast below.
        if (number.type != Type::Integer || number.integer < 0)
            return std::nullopt;
        return static_cast<quint64>(number.integer);
    }

    // Decodes each object at most once: if two lists refer to UID 5, the second gets the value
    // kept from the first. Together with decodeObject it forms the recursion that walks the
    // archive.
    KeyedValue decode(quint64 uid, int depth)
    {
        // UID 0 is the archive's "$null" and needs no look at the list.
        if (uid == 0)
            return {};
        if (uid >= m_objects.size())
            fail(QStringLiteral("The keyed archive refers to object %1 of %2.").arg(uid).arg(m_objects.size()));
        switch (m_states[uid]) {
        case State::Read:
            return m_values[uid];
        case State::Reading:
            fail(QStringLiteral("The keyed archive's object %1 contains itself.").arg(uid));
        case State::Unread:
            break;
        }
        // Bounds the recursion, and with it the call stack. With a limit of 3, depths 0 to 3 pass
        // and 4 fails. An object already read has returned above, however deep this reference
        // stands.
        if (depth > m_limits.maxDepth)
            fail(QStringLiteral("The keyed archive nests its objects deeper than %1 levels.").arg(m_limits.maxDepth));
        // Set before the call, because decodeObject may come back here with the same UID.
        m_states[uid] = State::Reading;
        KeyedValue value = decodeObject(m_plist.object(m_objects[uid]), uid, depth);
        m_states[uid] = State::Read;
        m_values[uid] = value;
        return value;
    }

    KeyedValue scalar(const BinaryPlistReader::Object& object) const
    {
        switch (object.type) {
        case Type::Boolean:
            return KeyedValue::boolean(object.boolean);
        case Type::Integer:
            return KeyedValue::integer(object.integer);
        case Type::Real:
            // The single-precision mark is kept, as the archiver passes it on when it writes the
            // value again.
            return object.single ? KeyedValue::singleReal(static_cast<float>(object.real))
                                 : KeyedValue::real(object.real);
        case Type::Date:
            return KeyedValue::date(object.real);
        case Type::String:
            return KeyedValue::string(m_plist.string(object));
        default:
            // Data and the like: no value the plans hold.
            return {};
        }
    }

    KeyedValue decodeObject(const BinaryPlistReader::Object& object, quint64 uid, int depth)
    {
        if (object.type == Type::Invalid)
            fail(QStringLiteral("The keyed archive's object %1 cannot be read.").arg(uid));
        // Bare strings, numbers and the like stand in the list as they are; a bare container there
        // reads as nothing.
        if (object.type != Type::Dictionary)
            return object.type == Type::Array || object.type == Type::Set || object.type == Type::Uid ? KeyedValue()
                                                                                                  : scalar(object);
        // The keys are looked up once: the fields below take them from the
        // stack, above which the objects they hold put their own.
        const std::size_t keysFrom = m_keyStack.size();
        // Takes this object's keys off the stack on every way out, early returns and throws
        // included. If this object's three keys lie at 0 to 2, one nested in it starts at 3 and
        // shrinks the stack back to 3 before this one goes on.
        const struct KeysTaken {
            std::vector<const Key*>& stack;
            std::size_t from;
            ~KeysTaken() { stack.resize(from); }
        } taken{m_keyStack, keysFrom};
        std::optional<quint64> classUid;
        // The class may stand anywhere among the keys, and how the fields are read depends on it,
        // so all keys are gone through first.
        for (quint64 i = 0; i < object.count; ++i) {
            const Key& key = keyAt(ref(object, i), uid);
            m_keyStack.push_back(&key);
            if (key.isClass) {
                classUid = asUid(m_plist.object(ref(object, object.count + i)));
                if (!classUid)
                    fail(QStringLiteral("The keyed archive's object %1 names no class.").arg(uid));
            }
        }
        if (!classUid)
            fail(QStringLiteral("The keyed archive's object %1 names no class.").arg(uid));
        const QString className = classNameAt(*classUid, uid);

        // Sets become arrays too, and of the four only NSMutableArray gives a mutable one. Without
        // a field for its items the list is empty; a field that is no list fails the archive.
        if (className == KeyedNames::NSArray || className == KeyedNames::NSMutableArray
            || className == KeyedNames::NSSet || className == KeyedNames::NSMutableSet) {
            std::vector<KeyedValue> items;
            if (const std::optional<BinaryPlistReader::Object> list = field(object, KeyedNames::Objects)) {
                if (list->type != Type::Array)
                    fail(QStringLiteral("The keyed archive's list %1 holds no items.").arg(uid));
                items.reserve(list->count);
                for (quint64 i = 0; i < list->count; ++i)
                    items.push_back(decodeReference(m_plist.object(ref(*list, i)), depth + 1));
            }
            return KeyedValue::array(std::move(items), className == KeyedNames::NSMutableArray);
        }
        if (className == KeyedNames::NSDictionary || className == KeyedNames::NSMutableDictionary) {
            const std::optional<BinaryPlistReader::Object> keyList = field(object, KeyedNames::Keys);
            const std::optional<BinaryPlistReader::Object> valueList = field(object, KeyedNames::Objects);
            std::vector<KeyedValue> keys;
            std::vector<KeyedValue> values;
            // Unlike a list's items, missing or misshapen key and value lists are no failure: the
            // dictionary comes out empty.
            if (keyList && valueList && keyList->type == Type::Array && valueList->type == Type::Array) {
                // Keys and values pair up to the shorter list.
                const quint64 pairs = std::min(keyList->count, valueList->count);
                for (quint64 i = 0; i < pairs; ++i) {
                    keys.push_back(decodeReference(m_plist.object(ref(*keyList, i)), depth + 1));
                    values.push_back(decodeReference(m_plist.object(ref(*valueList, i)), depth + 1));
                }
            }
            return KeyedValue::dictionary(std::move(keys), std::move(values),
                                          className == KeyedNames::NSMutableDictionary);
        }
        if (className == KeyedNames::NSDate) {
            const std::optional<BinaryPlistReader::Object> time = field(object, KeyedNames::Time);
            // A date without a number for its time reads as nothing instead of failing the
            // archive.
            if (!time || (time->type != Type::Real && time->type != Type::Integer))
                return {};
            return KeyedValue::date(time->type == Type::Real ? time->real : static_cast<double>(time->integer));
        }
        if (className == KeyedNames::NSString || className == KeyedNames::NSMutableString) {
            const std::optional<BinaryPlistReader::Object> text = field(object, KeyedNames::StringKey);
            if (!text || text->type != Type::String)
                return {};
            return KeyedValue::string(m_plist.string(*text));
        }

        // Any other class becomes a compound under its own name, with its fields in stored order
        // and "$class" left out.
        auto compound = std::make_shared<KeyedCompound>();
        compound->className = className;
        compound->fields.reserve(object.count);
        for (quint64 i = 0; i < object.count; ++i) {
            // Indexed afresh each time: decoding a field can grow the stack and move its storage.
            // The Key itself stays where it is, in m_keys.
            const Key& key = *m_keyStack[keysFrom + i];
            if (key.isClass)
                continue;
            const BinaryPlistReader::Object value = m_plist.object(ref(object, object.count + i));
            if (const std::optional<quint64> reference = asUid(value))
                compound->add(key.text, decode(*reference, depth + 1));
            else if (value.type != Type::Invalid)
                // Numbers written in place; containers written in place are
                // no archived value and read as nothing.
                compound->add(key.text, scalar(value));
            else
                fail(QStringLiteral("The keyed archive's object %1 cannot be read.").arg(uid));
        }
        return KeyedValue::object(std::move(compound));
    }

    // The plist value under `key` in an archived object's dictionary.
    std::optional<BinaryPlistReader::Object> field(const BinaryPlistReader::Object& object, const QString& key)
    {
        // Gives the first match as the property list holds it, with no reference followed. The 0
        // stands for the object's UID, which keyAt needs only for its error text.
        for (quint64 i = 0; i < object.count; ++i) {
            if (keyAt(ref(object, i), 0).text == key)
                return m_plist.object(ref(object, object.count + i));
        }
        return std::nullopt;
    }

    struct Key {
        QString text;
        bool isClass = false;
    };

    // Keys come from a few shared texts of the property list: each is read
    // once, and found again by its place in the list.
    const Key& keyAt(quint64 index, quint64 uid)
    {
        // One slot for each object of the property list, made when the first key is asked for; -1
        // means not read yet.
        if (m_keySlots.empty())
            m_keySlots.assign(m_plist.objectCount(), -1);
        qint32& slot = m_keySlots[index];
        if (slot < 0) {
            const BinaryPlistReader::Object key = m_plist.object(index);
            if (key.type != Type::String)
                fail(QStringLiteral("The keyed archive's object %1 has a key that is no text.").arg(uid));
            // The size before the push is the index the new key will have: 0 for the first.
            slot = static_cast<qint32>(m_keys.size());
            m_keys.push_back({m_plist.string(key), m_plist.asciiBytes(key) == "$class"});
        }
        return m_keys[static_cast<std::size_t>(slot)];
    }

    QString classNameAt(quint64 classUid, quint64 uid)
    {
        // Objects of one class share its UID, so the description is checked and read once per
        // class.
        if (const auto found = m_classNames.find(classUid); found != m_classNames.end())
            return found->second;
        if (classUid == 0 || classUid >= m_objects.size())
            fail(QStringLiteral("The keyed archive's object %1 names a class it does not hold.").arg(uid));
        // Read straight from the property list and not through decode(), so a class description
        // has no class of its own to look for.
        const BinaryPlistReader::Object description = m_plist.object(m_objects[classUid]);
        if (description.type != Type::Dictionary)
            fail(QStringLiteral("The keyed archive's object %1 names no class.").arg(uid));
        const std::optional<BinaryPlistReader::Object> name = field(description, QStringLiteral("$classname"));
        if (!name || name->type != Type::String || name->length == 0)
            fail(QStringLiteral("The keyed archive's object %1 names no class.").arg(uid));
        return m_classNames.emplace(classUid, m_plist.string(*name)).first->second;
    }

    const BinaryPlistReader& m_plist;
    const KeyedArchiveLimits& m_limits;
    // By UID: the object's place in the property list.
    std::vector<quint64> m_objects;
    // By UID, like m_states; an entry counts only once its state is Read.
    std::vector<KeyedValue> m_values;
    std::vector<State> m_states;
    // By place in the property list: the key's index in m_keys, or -1.
    std::vector<qint32> m_keySlots;
    // A deque, because push_back leaves its elements in place: m_keyStack and the callers of keyAt
    // hold on to them while more keys are added. A vector would move them.
    std::deque<Key> m_keys;
    std::vector<const Key*> m_keyStack;
    std::unordered_map<quint64, QString> m_classNames;
};

} // namespace

// On failure the root keeps its default value and the error tells why.
KeyedUnarchiveResult KeyedUnarchiver::unarchive(const QByteArray& data, const KeyedArchiveLimits& limits)
{
    KeyedUnarchiveResult result;
    // Measured on the data as given, ahead of any conversion.
    if (data.size() > limits.maxBytes) {
        result.error = QStringLiteral("The archive is larger than a document may be (%1 bytes).").arg(limits.maxBytes);
        return result;
    }
    QByteArray binary = data;
    if (!data.startsWith("bplist")) {
        // Blanks before the XML are allowed as long as its opening tag begins within these 256
        // bytes.
        const QByteArray start = data.left(256).trimmed();
        std::optional<QByteArray> converted;
        if (start.startsWith("<?xml") || start.startsWith("<plist") || start.startsWith("<!DOCTYPE plist"))
            converted = binaryFromXml(data);
        if (!converted) {
            result.error = QStringLiteral("The data is not a property list.");
            return result;
        }
        binary = *converted;
    }
    QString error;
    std::optional<BinaryPlistReader> plist = BinaryPlistReader::open(binary, limits.maxObjects, &error);
    if (!plist) {
        result.error = error;
        return result;
    }
    try {
        Unarchiver unarchiver(*plist, limits);
        // The root is assigned only once run() has returned, so a throw leaves it untouched.
        result.root = unarchiver.run();
    } catch (const DecodeError& failure) {
        result.error = failure.message;
    } catch (const std::bad_alloc&) {
        result.error = QStringLiteral("The archive needs more memory than there is.");
    }
    return result;
}
