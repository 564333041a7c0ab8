/*
 * Checks that value trees survive being written as keyed archives and read back, and that
 * unreadable input is refused with a message. Archives come from three sources: KeyedArchiver
 * itself, libplist through PlistArchive, and bytes laid out by hand through RawPlist for cases a
 * regular writer would not produce. An archive is a flat list of objects that refer to each other
 * by UID, the position in that list, with UID 0 for nothing. RawPlist adds a second numbering
 * below this one, the object numbers of the binary property list, and the two must not be mixed
 * up.
 */
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Returns a compound with a class name and no fields. The caller adds the fields and then wraps it
// with KeyedValue::object.
std::shared_ptr<KeyedCompound> object(const QString& className)
{
    auto result = std::make_shared<KeyedCompound>();
    result->className = className;
    return result;
}

// A tree with every kind of value the archives hold.
KeyedValue everyKind()
{
    // This compound is used twice below, as a list member and as a field, so the tree also covers
    // an object reached by two paths.
    auto inner = object(QStringLiteral("Color"));
    inner->add(QStringLiteral("red"), KeyedValue::singleReal(0.25f));
    inner->add(QStringLiteral("alpha"), KeyedValue::singleReal(1.0f));
    auto root = object(QStringLiteral("TaskSerializingFactory"));
    root->add(QStringLiteral("nothing"), KeyedValue());
    root->add(QStringLiteral("yes"), KeyedValue::boolean(true));
    root->add(QStringLiteral("no"), KeyedValue::boolean(false));
    root->add(QStringLiteral("small"), KeyedValue::integer(7));
    root->add(QStringLiteral("negative"), KeyedValue::integer(-1));
    // The two ends of the 64-bit range fail if a sign or an upper byte is lost on the way.
    root->add(QStringLiteral("large"), KeyedValue::integer(std::numeric_limits<qint64>::max()));
    root->add(QStringLiteral("smallest"), KeyedValue::integer(std::numeric_limits<qint64>::min()));
    // 70000 is above 65535 and so needs more than two bytes.
    root->add(QStringLiteral("wide"), KeyedValue::integer(70000));
    // 0.1 has no exact float, so passing through single precision would change it. 37.5 below is
    // exact in both, so there only the kept precision mark can tell the two apart.
    root->add(QStringLiteral("double"), KeyedValue::real(0.1));
    root->add(QStringLiteral("single"), KeyedValue::singleReal(37.5f));
    // A binary property list keeps lengths up to 14 in the marker byte. This text is longer and
    // needs a separate length.
    root->add(QStringLiteral("ascii"), KeyedValue::string(QStringLiteral("A text longer than fifteen characters")));
    // Characters outside ASCII are stored as 16-bit units in a binary property list, which is a
    // different string type from the one above.
    root->add(QStringLiteral("unicode"), KeyedValue::string(QStringLiteral("Überprüfung – 工程")));
    root->add(QStringLiteral("empty"), KeyedValue::string(QString()));
    root->add(QStringLiteral("date"), KeyedValue::date(730000000.5));
    root->add(QStringLiteral("time"), KeyedValue::dateComponents(DateComponents::timeOfDay(23, 59, 59)));
    root->add(QStringLiteral("day"), KeyedValue::dateComponents(DateComponents::date(2024, 2, 29)));
    // The 300 different numbers bring the archive above 255 objects, so references to objects no
    // longer fit in one byte.
    std::vector<KeyedValue> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(KeyedValue::integer(i * 1000));
    root->add(QStringLiteral("many"), KeyedValue::array(many, true));
    // The empty member in the middle must keep its place, or the object after it would move up.
    root->add(QStringLiteral("list"), KeyedValue::array({KeyedValue::integer(1), KeyedValue(), KeyedValue::object(inner)}));
    root->add(QStringLiteral("map"), KeyedValue::dictionary({KeyedValue::string(QStringLiteral("type"))},
                                                            {KeyedValue::string(QStringLiteral("tags"))}));
    root->add(QStringLiteral("colour"), KeyedValue::object(inner));
    return KeyedValue::object(root);
}

// libplist helpers for archives written without our archiver.
struct PlistArchive {
    // Owned here until bytes() hands it to the finished tree. The position of a node in this array
    // is its UID.
    plist_t objects = plist_new_array();
    // Maps a class name to the UID of its description, so that objects of one class share a single
    // description.
    std::map<std::string, uint64_t> classes;

    // Must come first: a reference to UID 0 means nothing, so no real object may take that
    // position.
    PlistArchive() { plist_array_append_item(objects, plist_new_string("$null")); }
    ~PlistArchive()
    {
        // Null once bytes() has run, because the array was then freed as part of the larger tree.
        if (objects)
            plist_free(objects);
    }

    // The array takes over the node, so the caller must not free it. The node was appended last,
    // so its UID is the new size minus one. This cannot be used after bytes().
    uint64_t add(plist_t node)
    {
        plist_array_append_item(objects, node);
        return plist_array_get_size(objects) - 1;
    }
    // Adds the description on the first request for a name and returns the remembered UID after
    // that.
    uint64_t classUid(const std::string& name)
    {
        if (auto found = classes.find(name); found != classes.end())
            return found->second;
        plist_t description = plist_new_dict();
        plist_dict_set_item(description, "$classname", plist_new_string(name.c_str()));
        plist_t chain = plist_new_array();
        plist_array_append_item(chain, plist_new_string(name.c_str()));
        plist_array_append_item(chain, plist_new_string("NSObject"));
        plist_dict_set_item(description, "$classes", chain);
        return classes[name] = add(description);
    }
    // An object whose dictionary is filled by the caller after reserving.
    plist_t objectOf(const std::string& className)
    {
        // The dictionary is not in the list yet. The caller fills it and passes it to add(), which
        // gives it its UID and an owner. Its class description is added here, so it comes before
        // the object.
        plist_t dictionary = plist_new_dict();
        plist_dict_set_item(dictionary, "$class", plist_new_uid(classUid(className)));
        return dictionary;
    }
    // Wraps the list in the archive's outer dictionary and serialises it as XML or binary. It
    // works once for each PlistArchive, since it gives the object list away. `root` is the UID of
    // the root object.
    QByteArray bytes(uint64_t root, bool xml = false)
    {
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_dict_set_item(top, "$version", plist_new_uint(100000));
        plist_t topDictionary = plist_new_dict();
        plist_dict_set_item(topDictionary, "root", plist_new_uid(root));
        plist_dict_set_item(top, "$top", topDictionary);
        plist_dict_set_item(top, "$objects", objects);
        // The outer dictionary owns the list now and frees it below. Keeping the pointer would
        // make the destructor free it a second time.
        objects = nullptr;
        char* data = nullptr;
        uint32_t length = 0;
        if (xml)
            plist_to_xml(top, &data, &length);
        else
            plist_to_bin(top, &data, &length);
        // QByteArray makes its own copy, so the buffer from libplist can be released straight
        // afterwards.
        QByteArray result(data, static_cast<qsizetype>(length));
        if (xml)
            plist_to_xml_free(data);
        else
            plist_to_bin_free(data);
        plist_free(top);
        return result;
    }
};

TEST(KeyedArchiveTest, EveryKindOfValueComesBackAsWritten)
{
    const KeyedValue written = everyKind();
    const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(KeyedArchiver::archivedData(written));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Compares the whole tree by content. The checks below name single properties, so that a
    // failure points at the kind of value that was lost.
    EXPECT_EQ(*read.root, written);
    const KeyedCompound* root = read.root->toObject(QStringLiteral("TaskSerializingFactory"));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->value(QStringLiteral("single")).isSingle());
    EXPECT_FALSE(root->value(QStringLiteral("double")).isSingle());
    EXPECT_EQ(root->value(QStringLiteral("time")).toDateComponents(), DateComponents::timeOfDay(23, 59, 59));
    EXPECT_EQ(root->value(QStringLiteral("date")).toDate(), 730000000.5);
    // A key the object lacks reads as a null value and not as an error.
    EXPECT_EQ(root->value(QStringLiteral("missing")).type(), KeyedValue::Type::Null);
}

// A field is found by its whole key whatever the order of the look-ups:
// keys of one length that differ in one character, a key that is the start
// of another, the empty key and keys the object lacks.
// Lists and dictionaries come back as the class they were written as, also
// when a mutable and an immutable one hold the same, so that a file read and
// written again keeps its bytes.
TEST(KeyedArchiveTest, ListsAndDictionariesKeepTheirClass)
{
    const KeyedValue text = KeyedValue::string(QStringLiteral("tags"));
    // Each mutable entry holds the same content as its immutable partner, so only the class name
    // can keep the two apart in the archive.
    const struct {
        const char* key;
        KeyedValue value;
        const QString& className;
    } cases[] = {
        {"list", KeyedValue::array({text}), KeyedNames::NSArray},
        {"mutableList", KeyedValue::array({text}, true), KeyedNames::NSMutableArray},
        {"map", KeyedValue::dictionary({text}, {text}), KeyedNames::NSDictionary},
        {"mutableMap", KeyedValue::dictionary({text}, {text}, true), KeyedNames::NSMutableDictionary},
    };
    auto root = object(QStringLiteral("PrintSettingsHeader"));
    for (const auto& c : cases)
        root->add(QString::fromLatin1(c.key), c.value);
    const QByteArray bytes = KeyedArchiver::archivedData(KeyedValue::object(root));
    const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(bytes);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const KeyedCompound* readRoot = read.root->toObject();
    ASSERT_NE(readRoot, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const KeyedValue& value = readRoot->value(QString::fromLatin1(c.key));
        ASSERT_NE(value.compound(), nullptr);
        EXPECT_EQ(value.compound()->className, c.className);
    }
    // Writing the tree again must give identical bytes, which needs the order of fields and the
    // class names to survive reading.
    EXPECT_EQ(KeyedArchiver::archivedData(*read.root), bytes);
}

TEST(KeyedArchiveTest, FieldsAreFoundByTheirWholeKeyInAnyOrder)
{
    const QStringList keys = {QStringLiteral("red"), QStringLiteral("ref"), QStringLiteral("re"),
                              QStringLiteral("redo"), QString(), QStringLiteral("Überprüfung")};
    KeyedCompound compound;
    // Each value is the position of its key, so a wrong hit shows which key was found instead.
    for (qsizetype i = 0; i < keys.size(); ++i)
        compound.add(keys[i], KeyedValue::integer(i));
    // The fixed seed gives the same orders in every run, so a failure can be repeated. Shuffling
    // makes each look-up follow different ones from round to round.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<qsizetype> order(static_cast<std::size_t>(keys.size()));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        for (qsizetype i : order) {
            SCOPED_TRACE(keys[i].toStdString());
            EXPECT_EQ(compound.value(keys[i]).toInteger(), i);
        }
        // These come close to stored keys: one differs in its last letter, one is only a
        // beginning, and one has the same length but plain letters in place of the umlauts.
        for (const QString& missing : {QStringLiteral("rex"), QStringLiteral("r"), QStringLiteral("Uberprufung")})
            EXPECT_TRUE(compound.value(missing).isNull());
    }
}

// Our bytes as another reader of the format sees them.
TEST(KeyedArchiveTest, TheBytesAreAKeyedArchiveForLibplist)
{
    const QByteArray bytes = KeyedArchiver::archivedData(everyKind());
    // Stays null if libplist cannot parse the bytes, which the assertion below relies on.
    plist_t top = nullptr;
    plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &top);
    ASSERT_NE(top, nullptr);
    // The libplist comparison functions return 0 for equal values.
    EXPECT_EQ(plist_string_val_compare(plist_dict_get_item(top, "$archiver"), "NSKeyedArchiver"), 0);
    EXPECT_EQ(plist_uint_val_compare(plist_dict_get_item(top, "$version"), 100000), 0);
    plist_t objects = plist_dict_get_item(top, "$objects");
    EXPECT_EQ(plist_string_val_compare(plist_array_get_item(objects, 0), "$null"), 0);
    plist_t rootUid = plist_dict_get_item(plist_dict_get_item(top, "$top"), "root");
    ASSERT_TRUE(PLIST_IS_UID(rootUid));
    uint64_t uid = 0;
    // From here on `uid` is reused for each reference that is followed: read the reference, then
    // take the object at that position in the list.
    plist_get_uid_val(rootUid, &uid);
    plist_t root = plist_array_get_item(objects, static_cast<uint32_t>(uid));
    ASSERT_TRUE(PLIST_IS_DICT(root));
    plist_get_uid_val(plist_dict_get_item(root, "$class"), &uid);
    plist_t description = plist_array_get_item(objects, static_cast<uint32_t>(uid));
    EXPECT_EQ(plist_string_val_compare(plist_dict_get_item(description, "$classname"), "TaskSerializingFactory"), 0);
    EXPECT_TRUE(PLIST_IS_ARRAY(plist_dict_get_item(description, "$classes")));
    // Nothing is UID 0; a number is a reference to a plain number.
    plist_get_uid_val(plist_dict_get_item(root, "nothing"), &uid);
    EXPECT_EQ(uid, 0u);
    plist_get_uid_val(plist_dict_get_item(root, "negative"), &uid);
    uint64_t number = 0;
    plist_get_uint_val(plist_array_get_item(objects, static_cast<uint32_t>(uid)), &number);
    // The unsigned getter returns the 64-bit pattern, and casting it back to signed gives -1.
    EXPECT_EQ(static_cast<int64_t>(number), -1);
    plist_get_uid_val(plist_dict_get_item(root, "unicode"), &uid);
    char* text = nullptr;
    plist_get_string_val(plist_array_get_item(objects, static_cast<uint32_t>(uid)), &text);
    EXPECT_EQ(QString::fromUtf8(text), QStringLiteral("Überprüfung – 工程"));
    // libplist returns the text as a separate allocation that belongs to the caller, unlike the
    // nodes, which belong to the tree.
    free(text);
    // A date is {"NS.time": seconds since 2001}; a list is {"NS.objects": [UID...]}.
    plist_get_uid_val(plist_dict_get_item(root, "date"), &uid);
    double seconds = 0;
    plist_get_real_val(plist_dict_get_item(plist_array_get_item(objects, static_cast<uint32_t>(uid)), "NS.time"),
                       &seconds);
    EXPECT_EQ(seconds, 730000000.5);
    plist_get_uid_val(plist_dict_get_item(root, "many"), &uid);
    EXPECT_EQ(plist_array_get_size(plist_dict_get_item(plist_array_get_item(objects, static_cast<uint32_t>(uid)),
                                                       "NS.objects")),
              300u);
    // Frees every node obtained above, so none of them may be used after this.
    plist_free(top);
}

// Written with libplist the way the format lays it out, with the liberties
// other writers take: numbers in place, mutable strings, undefined date
// component fields, a dictionary with more keys than values; binary and XML.
TEST(KeyedArchiveTest, AnArchiveWrittenByAnotherWriterReads)
{
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "xml" : "binary");
        // Built anew for each format, because bytes() uses the archive up.
        PlistArchive archive;
        // This one string serves as the title, as a dictionary key and as a dictionary value, so
        // the reader must allow several references to one object.
        const uint64_t title = archive.add(plist_new_string("Plan"));
        // A mutable string is an object with its text in a field. It must still read as an
        // ordinary string.
        plist_t mutableString = archive.objectOf("NSMutableString");
        plist_dict_set_item(mutableString, "NS.string", plist_new_string("Notes"));
        const uint64_t notes = archive.add(mutableString);
        plist_t date = archive.objectOf("NSDate");
        // One hour before the start of 2001, so the value is negative.
        plist_dict_set_item(date, "NS.time", plist_new_real(-3600.0));
        const uint64_t start = archive.add(date);
        plist_t components = archive.objectOf("NSDateComponents");
        plist_dict_set_item(components, "NS.hour", plist_new_uint(8));
        plist_dict_set_item(components, "NS.minute", plist_new_uint(30));
        plist_dict_set_item(components, "NS.second", plist_new_uint(0));
        // The largest signed integer marks a component as not set. The expected value below is a
        // plain time of day, so this field must not be read as a day.
        plist_dict_set_item(components, "NS.day", plist_new_uint(std::numeric_limits<int64_t>::max()));
        plist_dict_set_item(components, "NS.isLeapMonth", plist_new_bool(0));
        const uint64_t time = archive.add(components);
        const uint64_t key = archive.add(plist_new_string("type"));
        plist_t dictionary = archive.objectOf("NSMutableDictionary");
        plist_t keys = plist_new_array();
        plist_array_append_item(keys, plist_new_uid(key));
        // The second key has no value to go with it. The reader drops it, and one pair is expected
        // below.
        plist_array_append_item(keys, plist_new_uid(title));
        plist_t values = plist_new_array();
        plist_array_append_item(values, plist_new_uid(title));
        plist_dict_set_item(dictionary, "NS.keys", keys);
        plist_dict_set_item(dictionary, "NS.objects", values);
        const uint64_t map = archive.add(dictionary);
        plist_t list = archive.objectOf("NSArray");
        plist_t items = plist_new_array();
        plist_array_append_item(items, plist_new_uid(start));
        // UID 0 stands for an empty member, and the list must still have two entries.
        plist_array_append_item(items, plist_new_uid(0));
        plist_dict_set_item(list, "NS.objects", items);
        const uint64_t array = archive.add(list);
        plist_t root = archive.objectOf("ProjectSerializingFactory");
        plist_dict_set_item(root, "title", plist_new_uid(title));
        plist_dict_set_item(root, "notes", plist_new_uid(notes));
        // This number and the next two fields sit directly in the object, where our own archiver
        // writes a UID that leads to the number.
        plist_dict_set_item(root, "direction", plist_new_uint(1));
        plist_dict_set_item(root, "scale", plist_new_real(0.5));
        plist_dict_set_item(root, "flag", plist_new_bool(1));
        plist_dict_set_item(root, "startDate", plist_new_uid(start));
        plist_dict_set_item(root, "beginning", plist_new_uid(time));
        plist_dict_set_item(root, "map", plist_new_uid(map));
        plist_dict_set_item(root, "list", plist_new_uid(array));
        const uint64_t rootUid = archive.add(root);

        const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(archive.bytes(rootUid, xml));
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        const KeyedCompound* project = read.root->toObject(QStringLiteral("ProjectSerializingFactory"));
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->value(QStringLiteral("title")).toString(), QStringLiteral("Plan"));
        EXPECT_EQ(project->value(QStringLiteral("notes")).toString(), QStringLiteral("Notes"));
        EXPECT_EQ(project->value(QStringLiteral("direction")).toInteger(), 1);
        EXPECT_EQ(project->value(QStringLiteral("scale")).toReal(), 0.5);
        EXPECT_EQ(project->value(QStringLiteral("flag")).toBool(), true);
        EXPECT_EQ(project->value(QStringLiteral("startDate")).toDate(), -3600.0);
        DateComponents expected = DateComponents::timeOfDay(8, 30, 0);
        EXPECT_EQ(project->value(QStringLiteral("beginning")).toDateComponents(), expected);
        const KeyedCompound* pairs = project->value(QStringLiteral("map")).toDictionary();
        ASSERT_NE(pairs, nullptr);
        ASSERT_EQ(pairs->keys.size(), 1u);
        EXPECT_EQ(pairs->keys[0].toString(), QStringLiteral("type"));
        // Keys and items are parallel lists, so the same index gives the value for a key.
        EXPECT_EQ(pairs->items[0].toString(), QStringLiteral("Plan"));
        const KeyedCompound* listed = project->value(QStringLiteral("list")).toArray();
        ASSERT_NE(listed, nullptr);
        ASSERT_EQ(listed->items.size(), 2u);
        EXPECT_EQ(listed->items[0].toDate(), -3600.0);
        EXPECT_TRUE(listed->items[1].isNull());
        // A value of another type reads as missing.
        EXPECT_FALSE(project->value(QStringLiteral("title")).toInteger());
        EXPECT_FALSE(project->value(QStringLiteral("direction")).toString());
        // The date is stored as a real number inside its own object, yet it must not pass for a
        // plain real.
        EXPECT_FALSE(project->value(QStringLiteral("startDate")).toReal());
    }
}

// `value` in `width` bytes, most significant first.
QByteArray bigEndian(quint64 value, int width)
{
    // Filled from the last byte backwards: 258 in three bytes becomes 00 01 02. Spare leading
    // bytes stay zero, and a value too large for the width loses its upper bytes.
    QByteArray bytes(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<char>(value & 0xFF);
    return bytes;
}

// Hand-made binary property lists: header, objects, offset table, trailer.
// Other writers may use any width from one to eight bytes for the offsets
// and for the references.
struct RawPlist {
    // Offsets count from the start of the file, so the first object after this eight-byte header
    // is at offset 8.
    QByteArray body = QByteArrayLiteral("bplist00");
    // Where each object starts. The position in this vector is the object's number, which
    // containers use as a reference.
    std::vector<quint64> offsets;
    // Must be wide enough for the largest offset, since finish() would silently cut it. One byte
    // reaches only to 255.
    int offsetWidth = 2;
    // Written to the trailer only. Containers must be encoded with the same width, or their
    // references will be misread.
    int refWidth = 1;

    // Appends an object that is already encoded and returns its number. Containers need these
    // numbers, so their members are added before them.
    quint64 add(const QByteArray& bytes)
    {
        offsets.push_back(static_cast<quint64>(body.size()));
        body.append(bytes);
        return offsets.size() - 1;
    }
    // Adds the offset table and the trailer to a copy of the body, so it can be called several
    // times. A claimed count of 0 means the true count. Neither that count nor `top` is checked,
    // which lets the tests write false ones.
    QByteArray finish(quint64 top, quint64 claimedCount = 0)
    {
        QByteArray out = body;
        const quint64 table = static_cast<quint64>(out.size());
        for (quint64 offset : offsets)
            out.append(bigEndian(offset, offsetWidth));
        // The trailer has 32 bytes: six zeros, the two widths, then the object count, the top
        // object and the table position in eight bytes each.
        out.append(QByteArray(6, '\0'));
        out.append(static_cast<char>(offsetWidth));
        out.append(static_cast<char>(refWidth));
        out.append(bigEndian(claimedCount ? claimedCount : offsets.size(), 8));
        out.append(bigEndian(top, 8));
        out.append(bigEndian(table, 8));
        return out;
    }
};

// Up to 14 characters the length sits in the marker, so "$top" starts with 54. From 15 on a
// one-byte integer follows the marker, so "NSKeyedArchiver" starts with 5F 10 0F. Texts must
// therefore stay below 256 characters.
QByteArray ascii(const char* text)
{
    QByteArray bytes;
    const std::size_t length = std::strlen(text);
    if (length < 15) {
        bytes.append(static_cast<char>(0x50 | length));
    } else {
        bytes.append('\x5F');
        bytes.append('\x10');
        bytes.append(static_cast<char>(length));
    }
    bytes.append(text);
    return bytes;
}

// Encodes a keyed-archive reference in one byte. The value is a position in the "$objects" list
// and not an object number, and its size does not depend on the reference width.
QByteArray uid(quint8 value)
{
    return QByteArray("\x80", 1) + QByteArray(1, static_cast<char>(value));
}

// Encodes a dictionary for marker D0 and otherwise a list. A dictionary takes all its keys first
// and then all its values, and its count is the number of pairs, so four references start with D2.
// The count shares the marker byte, so it must stay below 15.
QByteArray container(quint8 marker, std::initializer_list<quint64> refs, int refWidth = 1)
{
    QByteArray bytes;
    const std::size_t count = marker == 0xD0 ? refs.size() / 2 : refs.size();
    bytes.append(static_cast<char>(marker | count));
    for (quint64 ref : refs)
        bytes.append(bigEndian(ref, refWidth));
    return bytes;
}

// A keyed archive whose one object (UID 1) has the field "me"; `me` is the
// reference that field holds, `classUid` the reference of its class.
// `claimedObjects` makes the "$objects" list claim that many members;
// `widths` are the offsets' and the references' widths in bytes; `filler`
// objects come first.
QByteArray archiveWithReferences(quint8 me, quint8 classUid, quint8 rootUid = 1, quint64 claimedObjects = 0,
                                 std::pair<int, int> widths = {2, 1}, quint64 filler = 0)
{
    RawPlist raw;
    // Objects nobody refers to, ahead of the rest: they push the offsets
    // and the references of the others past two bytes.
    for (quint64 i = 0; i < filler; ++i)
        raw.add(QByteArray(1, '\x08'));
    // The widths must be set before the first container is encoded, because the helper below reads
    // the reference width at each call.
    raw.offsetWidth = widths.first;
    raw.refWidth = widths.second;
    // Hides the function of the same name, so that no container below can be written with a width
    // other than the one in the trailer.
    const auto container = [&raw](quint8 marker, std::initializer_list<quint64> refs) {
        return ::container(marker, refs, raw.refWidth);
    };
    // The values kept from here on are object numbers, which filler shifts. The UIDs passed as
    // arguments are not affected by it.
    const quint64 archiverKey = raw.add(ascii("$archiver"));   // 0
    const quint64 archiverName = raw.add(ascii("NSKeyedArchiver"));
    const quint64 versionKey = raw.add(ascii("$version"));
    const quint64 version = raw.add(QByteArray("\x10\x01", 2));
    const quint64 topKey = raw.add(ascii("$top"));
    const quint64 rootKey = raw.add(ascii("root"));
    const quint64 rootRef = raw.add(uid(rootUid));
    const quint64 topDict = raw.add(container(0xD0, {rootKey, rootRef}));
    const quint64 objectsKey = raw.add(ascii("$objects"));
    const quint64 null = raw.add(ascii("$null"));
    const quint64 meKey = raw.add(ascii("me"));
    const quint64 meRef = raw.add(uid(me));
    const quint64 classKey = raw.add(ascii("$class"));
    const quint64 classRef = raw.add(uid(classUid));
    // Both keys come before both values, so "me" goes with meRef and "$class" with classRef.
    const quint64 object = raw.add(container(0xD0, {meKey, classKey, meRef, classRef}));
    const quint64 classNameKey = raw.add(ascii("$classname"));
    const quint64 className = raw.add(ascii("Thing"));
    const quint64 description = raw.add(container(0xD0, {classNameKey, className}));
    // This order fixes the UIDs: 0 is nothing, 1 the object and 2 its class. The default root of 1
    // and a class of 2 therefore give a sound archive.
    QByteArray list = container(0xA0, {null, object, description});
    if (claimedObjects) {
        const quint64 big = qToBigEndian(claimedObjects);
        // Replaces the marker byte A3 by one that announces an eight-byte count. The three
        // references stay as they were, so the list claims more than it holds.
        list = QByteArray("\xAF\x13", 2) + QByteArray(reinterpret_cast<const char*>(&big), 8) + list.mid(1);
    }
    const quint64 objects = raw.add(list);
    const quint64 top = raw.add(container(0xD0, {archiverKey, versionKey, topKey, objectsKey, archiverName, version,
                                                topDict, objects}));
    return raw.finish(top);
}

TEST(KeyedArchiveTest, CraftedArchivesAreRefusedWithAMessage)
{
    const QByteArray good = KeyedArchiver::archivedData(everyKind());
    // Each of these tightens one limit and leaves the others at their defaults, so the sound
    // archive can only fail on that one.
    KeyedArchiveLimits shallow;
    shallow.maxDepth = 1;
    KeyedArchiveLimits few;
    few.maxObjects = 10;
    KeyedArchiveLimits small;
    small.maxBytes = 100;
    // Holds a single object. It is finished twice below, once with a false object count and once
    // with a top object that does not exist.
    RawPlist overclaimed;
    overclaimed.add(ascii("x"));
    // A text that claims 2^40 characters.
    RawPlist longText;
    // The length 10 is given explicitly because the bytes contain zeros, at which a plain C string
    // would end.
    longText.add(QByteArray("\x5F\x13\x00\x00\x01\x00\x00\x00\x00\x00", 10) + "short");
    QByteArray wrongArchiver = good;
    // The new name has the same length, so the offsets stay right and only the name can cause the
    // refusal.
    wrongArchiver.replace("NSKeyedArchiver", "NSKeyedArchivex");

    // The hand-made list has UIDs 0 to 2, so 9, 77 and 200 point past its end. A field with UID 1
    // leads back to its own object, and UID 1 as a class leads to an object without a class name.
    // The count of 2^59 must be checked against the data before any room is reserved for it.
    const struct {
        const char* name;
        QByteArray data;
        KeyedArchiveLimits limits;
    } cases[] = {
        {"empty", QByteArray(), {}},
        {"not a property list", QByteArrayLiteral("PK\x03\x04 a zip file, say"), {}},
        {"text", QByteArrayLiteral("<html>no plist</html>"), {}},
        {"broken xml", QByteArrayLiteral("<?xml version=\"1.0\"?><plist><dict><key>a</key>"), {}},
        {"truncated", good.left(good.size() / 2), {}},
        {"truncated trailer", good.left(good.size() - 5), {}},
        {"other archiver", wrongArchiver, {}},
        {"reference out of range", archiveWithReferences(9, 2), {}},
        {"root out of range", archiveWithReferences(0, 2, 200), {}},
        {"object containing itself", archiveWithReferences(1, 2), {}},
        {"class out of range", archiveWithReferences(0, 77), {}},
        {"class that is no class", archiveWithReferences(0, 1), {}},
        {"nothing as class", archiveWithReferences(0, 0), {}},
        {"too deep", good, shallow},
        {"too many objects", good, few},
        {"too large", good, small},
        {"huge count", archiveWithReferences(0, 2, 1, quint64(1) << 59), {}},
        {"more objects claimed than the table holds", overclaimed.finish(0, 1u << 20), {}},
        {"top object out of range", overclaimed.finish(5), {}},
        {"text longer than the data", longText.finish(0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(c.data, c.limits);
        EXPECT_FALSE(read.ok());
        // A refusal without a message would leave the caller nothing to report.
        EXPECT_FALSE(read.error.isEmpty());
    }
    // The hand-made archive itself is sound: its field refers to nothing.
    const KeyedUnarchiveResult sound = KeyedUnarchiver::unarchive(archiveWithReferences(0, 2));
    // Without this control the refusals above could come from a mistake in the hand-made layout
    // instead of from the altered references.
    ASSERT_TRUE(sound.ok()) << sound.error.toStdString();
    ASSERT_NE(sound.root->toObject(QStringLiteral("Thing")), nullptr);
}

// Offsets and references of every width another writer may choose are read
// whole: a misread width sends a key to the wrong object and the archive
// fails, or refers out of range and is refused.
TEST(KeyedArchiveTest, EveryOffsetAndReferenceWidthReads)
{
    // One-byte offsets work only without filler, when the file is under 256 bytes. 70000 filler
    // objects push offsets and references past 65535, so at least three bytes are in real use and
    // a reader that takes only two fails.
    const struct {
        int offsetWidth;
        int refWidth;
        quint64 filler;
    } cases[] = {{1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {1, 3, 0}, {3, 3, 70000}, {4, 4, 70000},
                 {5, 5, 70000}, {8, 8, 70000}, {3, 4, 70000}, {6, 7, 70000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offsets " << c.offsetWidth << ", references " << c.refWidth);
        const std::pair<int, int> widths{c.offsetWidth, c.refWidth};
        const KeyedUnarchiveResult sound = KeyedUnarchiver::unarchive(archiveWithReferences(0, 2, 1, 0, widths, c.filler));
        ASSERT_TRUE(sound.ok()) << sound.error.toStdString();
        const KeyedCompound* thing = sound.root->toObject(QStringLiteral("Thing"));
        ASSERT_NE(thing, nullptr);
        // The field refers to nothing, and value() would give null for a missing key as well. Only
        // contains() shows that the key itself was read.
        EXPECT_TRUE(thing->contains(QStringLiteral("me")));
        // Out-of-range references must be refused at every width too, so reading more widths may
        // not bypass that check.
        EXPECT_FALSE(KeyedUnarchiver::unarchive(archiveWithReferences(9, 2, 1, 0, widths, c.filler)).ok());
        EXPECT_FALSE(KeyedUnarchiver::unarchive(archiveWithReferences(0, 77, 1, 0, widths, c.filler)).ok());
    }
}

// Random damage to a real archive: every result is a tree or an error with
// a message, never a crash or a hang.
TEST(KeyedArchiveTest, DamagedBytesNeverCrashTheReader)
{
    const QByteArray good = KeyedArchiver::archivedData(everyKind());
    // A fixed seed makes the damage the same in every run, so a failing round can be reproduced.
    std::mt19937 random(20240304);
    int refused = 0;
    int read = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray data = good;
        // Half the rounds change one byte, which often still reads.
        const int changes = round % 2 ? 1 : 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            // The size is read again for each change, because earlier ones may have shortened or
            // lengthened the data.
            const qsizetype at = static_cast<qsizetype>(random() % static_cast<quint32>(data.size()));
            switch (random() % 4) {
            case 0:
                // Flips exactly one bit, so the byte always changes. The next case may happen to
                // write the value that was already there.
                data[at] = static_cast<char>(data[at] ^ (1 << (random() % 8)));
                break;
            case 1:
                data[at] = static_cast<char>(random());
                break;
            case 2:
                // At least one byte is kept, because an empty array would make the next change
                // divide by zero when it picks a position.
                data.truncate(std::max<qsizetype>(at, 1));
                break;
            default:
                // Moves everything behind it by one byte, so the offsets from there on and the
                // table position no longer match.
                data.insert(at, static_cast<char>(random()));
                break;
            }
        }
        // Returning at all is part of the check: a crash or an endless loop here would stop the
        // test before its final counts.
        const KeyedUnarchiveResult result = KeyedUnarchiver::unarchive(data);
        if (result.ok()) {
            ++read;
        } else {
            ++refused;
            EXPECT_FALSE(result.error.isEmpty());
        }
    }
    // Both ways out are taken: the damage reached the object reader.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

} // namespace
