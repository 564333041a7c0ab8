/*
 * Checks that print settings and their header and footer slots come back from an archive as they
 * were stored, odd or damaged values included. Two routes are used: settings made in memory are
 * encoded, turned into bytes and read again through throughBytes of the base fixture, while
 * archive objects built by hand go to a decoder, which lets fields be missing or of the wrong
 * type. Problems met while reading gather in an ArchiveIssues object that the test passes in and
 * counts. Bytes are compared as well as values, so a change of list or item class shows too.
 */
#include "StorageFixture.h"

#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "PrintSettingsHeaderSerializingFactory.h"
#include "PrintSettingsSerializingFactory.h"

#include <cmath>
#include <limits>

namespace {

using Item = PrintSettingsHeader::Item;

// Adds builders for archive values made by hand, so that a test can choose the type of a field, a
// key or a list member itself.
class PrintSettingsArchiveTest : public StorageTest {
protected:
    // The print settings of an archived object whose fields are given.
    static PrintSettings readPrintSettings(const std::vector<std::pair<QString, KeyedValue>>& fields,
                                           ArchiveIssues& issues)
    {
        // The decoder gets a reference to this object, so it has to live until the settings have
        // been taken out in the return statement.
        auto object = std::make_shared<KeyedCompound>();
        object->className = ArchiveClass::PrintSettings;
        // With no fields the object has a class name and nothing else, which is how the reading of
        // missing values is tested.
        for (const auto& [key, value] : fields)
            object->add(key, value);
        return PrintSettingsSerializingFactory::initWithCoder(ArchiveDecoder(*object, issues))
            .deserializedPrintSettings();
    }

    static KeyedValue text(const char* value) { return KeyedValue::string(QString::fromUtf8(value)); }
    // Keys and values are parallel lists: {type, contents} with {tags, X} gives type = tags and
    // contents = X. Keys are full values, not texts, so a number can stand as a key.
    static KeyedValue entries(std::vector<KeyedValue> keys, std::vector<KeyedValue> values)
    {
        return KeyedValue::dictionary(std::move(keys), std::move(values));
    }
};

// Slots with several items, items of another type, unknown identifiers and
// extra entries all go out and come back unchanged and in order; the first
// item is what prints, the others wait for the user's choice.
TEST_F(PrintSettingsArchiveTest, HeaderListsWithSeveralItemsComeBackUnchangedAndInOrder)
{
    // The slot not assigned below, footer.rights, keeps what the defaults give and is compared
    // along with the rest.
    PrintSettings settings = PrintSettings::initWithDefault();
    settings.header.lefts = {Item::tags(PrintSettingsHeader::RVPathFileHeaderIdentifier),
                             Item::tags(PrintSettingsHeader::RVPageCountHeaderIdentifier),
                             Item::tags(PrintSettingsHeader::RVPrintTimeHeaderIdentifier)};
    settings.header.centers = {Item{{{QStringLiteral("type"), QStringLiteral("image")},
                                     {QStringLiteral("contents"), QStringLiteral("logo.png")}}},
                               Item::tags(QStringLiteral("RVWeatherHeaderIdentifier"))};
    // Contents stands before type and a colour follows, so the item has to come back with its
    // entries as given, not rebuilt from type and contents alone.
    settings.header.rights = {Item{{{QStringLiteral("contents"), PrintSettingsHeader::RVPageNumberHeaderIdentifier},
                                    {QStringLiteral("type"), QStringLiteral("tags")},
                                    {QStringLiteral("color"), QStringLiteral("red")}}}};
    settings.footer.lefts = {Item::tags(PrintSettingsHeader::RVNoneHeaderIdentifier)};
    // One item without entries is not the same as an empty slot: the list has to come back with
    // one member.
    settings.footer.centers = {Item{}};

    const PrintSettings once = throughBytes(PrintSettingsSerializingFactory(settings)).deserializedPrintSettings();
    EXPECT_EQ(once, settings);
    // Written again, the bytes are the first file's.
    EXPECT_EQ(KeyedArchiver::archivedData(PrintSettingsSerializingFactory(once).encodeWithCoder()),
              KeyedArchiver::archivedData(PrintSettingsSerializingFactory(settings).encodeWithCoder()));
}

// Numbers a damaged or hand-made file holds are kept as read and written
// back so; a print job makes them usable, the archive does not.
TEST_F(PrintSettingsArchiveTest, DamagedNumbersAreReadAsStoredAndWrittenBackUnchanged)
{
    // NaN compares unequal even to itself, so the rows that hold it cannot be checked with a plain
    // comparison of the settings.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double scale;
        qint64 orientation;
        double top, bottom, left, right;
    } cases[] = {
        {"scale 0", 0.0, 0, 54, 54, 36, 36},
        {"scale not a number", nan, 1, 54, 54, 36, 36},
        {"scale infinite, orientation unknown", inf, 7, 54, 54, 36, 36},
        {"negative margins", 1.0, 0, -10, -20, -30, -1e9},
        {"margins past any paper", 2.0, 1, 5000, 5000, 9e300, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSettings settings = PrintSettings::initWithDefault();
        settings.nsScalingFactor = c.scale;
        settings.nsOrintation = c.orientation;
        settings.nsTopMargin = c.top;
        settings.nsBottomMargin = c.bottom;
        settings.nsLeftMargin = c.left;
        settings.nsRightMargin = c.right;
        // Equal bytes prove the round trip for NaN too, where comparing the values would fail.
        // They also cover the bottom and right margins, which are not compared one by one below;
        // the right one is NaN in the last row.
        const QByteArray bytes = KeyedArchiver::archivedData(PrintSettingsSerializingFactory(settings).encodeWithCoder());
        const PrintSettings read = throughBytes(PrintSettingsSerializingFactory(settings)).deserializedPrintSettings();
        EXPECT_EQ(KeyedArchiver::archivedData(PrintSettingsSerializingFactory(read).encodeWithCoder()), bytes);
        // Either both are NaN or neither is; the exact value is compared only in the second case.
        EXPECT_EQ(std::isnan(read.nsScalingFactor), std::isnan(c.scale));
        if (!std::isnan(c.scale)) {
            EXPECT_EQ(read.nsScalingFactor, c.scale);
        }
        // The 7 in the third row has to come back as 7, not moved to a known orientation.
        EXPECT_EQ(read.nsOrintation, c.orientation);
        // Top and left are finite in every row, 9e300 included, so they can be compared directly.
        EXPECT_EQ(read.nsTopMargin, c.top);
        EXPECT_EQ(read.nsLeftMargin, c.left);
        EXPECT_EQ(read.header, settings.header);
    }
}

// What is missing reads as 0 and as empty slots, never as the defaults;
// values of the wrong type read as missing and are reported.
TEST_F(PrintSettingsArchiveTest, MissingAndWronglyTypedValuesReadAsZeroAndEmpty)
{
    // Both reads below report into this one object. It has to be empty after the first, or the
    // count at the end would not belong to the second read alone.
    ArchiveIssues issues;
    const PrintSettings bare = readPrintSettings({}, issues);
    EXPECT_EQ(bare.nsScalingFactor, 0.0);
    EXPECT_EQ(bare.nsTopMargin, 0.0);
    EXPECT_EQ(bare.nsOrintation, 0);
    EXPECT_EQ(bare.header, PrintSettingsHeader());
    EXPECT_EQ(bare.footer, PrintSettingsHeader());
    EXPECT_TRUE(issues.isEmpty());

    // Three fields, three issues: the text "2" is not parsed as a number, a date does not pass for
    // a margin, and a text is no header. The fields left out add nothing to the count, as the
    // first read shows.
    const PrintSettings wrong = readPrintSettings({{ArchiveKey::nsScalingFactor, text("2")},
                                                   {ArchiveKey::nsLeftMargin, KeyedValue::date(0)},
                                                   {ArchiveKey::header, text("RVProjectTitleHeaderIdentifier")}},
                                                  issues);
    EXPECT_EQ(wrong.nsScalingFactor, 0.0);
    EXPECT_EQ(wrong.nsLeftMargin, 0.0);
    EXPECT_EQ(wrong.header, PrintSettingsHeader());
    EXPECT_EQ(issues.count(), 3);
}

// Slot members of any type are kept as read and in place: one that is no
// dictionary of texts prints nothing but neither is it dropped nor does the
// next member move up into its place; saved again, the lists are unchanged.
TEST_F(PrintSettingsArchiveTest, SlotMembersOfAnyTypeAreKeptInPlace)
{
    const KeyedValue lefts = KeyedValue::array(
        {text("RVProjectTitleHeaderIdentifier"),
         entries({text("type"), text("contents")}, {text("tags"), text("RVPageCountHeaderIdentifier")}),
         KeyedValue::integer(3)});
    // In the first item the contents are the number 4; in the second a number is the key of the
    // first entry, ahead of the type and contents that still have to be found.
    const KeyedValue rights = KeyedValue::array(
        {entries({text("type"), text("contents"), text("size")}, {text("tags"), KeyedValue::integer(4), text("12")}),
         entries({KeyedValue::integer(1), text("type"), text("contents")},
                 {text("x"), text("tags"), text("RVPageNumberHeaderIdentifier")})});
    auto header = std::make_shared<KeyedCompound>();
    header->className = ArchiveClass::PrintSettingsHeader;
    header->add(ArchiveKey::lefts, lefts);
    header->add(ArchiveKey::rights, rights);
    // A text where a list belongs; this is the one issue expected below, since odd members inside
    // a real list are not reported.
    header->add(ArchiveKey::centers, text("not a list"));
    ArchiveIssues issues;
    const PrintSettingsHeader read =
        PrintSettingsHeaderSerializingFactory::initWithCoder(ArchiveDecoder(*header, issues))
            .deserializedPrintSettingsHeader();

    const struct {
        const char* name;
        // Refers to a slot of `read` without copying it, so `read` has to outlive the table.
        const PrintSettingsHeader::Slot& slot;
        int index;
        const char* type;
        const char* contents;
        bool printable;
    } members[] = {
        {"a bare text", read.lefts, 0, "", "", false},
        {"a tags item after it", read.lefts, 1, "tags", "RVPageCountHeaderIdentifier", true},
        {"a number", read.lefts, 2, "", "", false},
        {"contents that are a number", read.rights, 0, "tags", "", false},
        {"a number key among text entries", read.rights, 1, "tags", "RVPageNumberHeaderIdentifier", true},
    };
    // The sizes are asserted, not just expected, because the loop indexes up to lefts[2] and
    // rights[1].
    ASSERT_EQ(read.lefts.size(), 3);
    ASSERT_EQ(read.rights.size(), 2);
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        // A number as contents makes an item unprintable, while a number as a key beside good type
        // and contents entries does not.
        const Item& item = m.slot[m.index];
        EXPECT_EQ(item.type(), QString::fromUtf8(m.type));
        EXPECT_EQ(item.contents(), QString::fromUtf8(m.contents));
        EXPECT_EQ(item.isPrintable(), m.printable);
    }
    EXPECT_TRUE(read.centers.isEmpty());
    // Only the list that is no list is reported.
    EXPECT_EQ(issues.count(), 1);

    // Kept in a variable because `object` below points into it.
    const KeyedValue written = PrintSettingsHeaderSerializingFactory(read).encodeWithCoder();
    const KeyedCompound* object = written.toObject();
    ASSERT_NE(object, nullptr);
    // Compared with the very values built above, so the bare text, the 3 and the number key all
    // have to be written again. Centers is left out, as its text was read as an empty slot.
    EXPECT_EQ(object->value(ArchiveKey::lefts), lefts);
    EXPECT_EQ(object->value(ArchiveKey::rights), rights);
}

// A stored header is written back byte for byte, whichever class its lists
// and items were stored as; lists and items the program makes are written
// as immutable ones.
TEST_F(PrintSettingsArchiveTest, StoredHeadersKeepTheirListAndItemClasses)
{
    // The two flags vary independently, so the mixed cases would catch a reader that kept one
    // class for both the list and its items.
    for (const bool mutableLists : {false, true}) {
        for (const bool mutableItems : {false, true}) {
            SCOPED_TRACE(std::string(mutableLists ? "mutable" : "immutable") + " lists, "
                         + (mutableItems ? "mutable" : "immutable") + " items");
            // Makes a list of one item; the list takes its class from the outer flag and the item
            // from the inner one.
            const auto slot = [&](const char* identifier) {
                return KeyedValue::array({KeyedValue::dictionary({text("type"), text("contents")},
                                                                 {text("tags"), text(identifier)}, mutableItems)},
                                         mutableLists);
            };
            auto header = std::make_shared<KeyedCompound>();
            header->className = ArchiveClass::PrintSettingsHeader;
            header->add(ArchiveKey::lefts, slot("RVProjectTitleHeaderIdentifier"));
            // An empty list has a class to keep as well: written back as the other class, it would
            // change the bytes.
            header->add(ArchiveKey::centers, KeyedValue::array({}, mutableLists));
            header->add(ArchiveKey::rights, slot("RVPageNumberHeaderIdentifier"));
            const QByteArray stored = KeyedArchiver::archivedData(KeyedValue::object(header));
            // Goes through real bytes, so the classes are those the unarchiver found, not those of
            // the objects built above.
            const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(stored);
            ASSERT_TRUE(read.ok());
            ArchiveIssues issues;
            const auto factory =
                PrintSettingsHeaderSerializingFactory::initWithCoder(ArchiveDecoder(*read.root->toObject(), issues));
            // Whole archives are compared, so the encoder has to write the empty centers list as
            // well as the two filled ones.
            EXPECT_EQ(KeyedArchiver::archivedData(factory.encodeWithCoder()), stored);
            EXPECT_EQ(issues.count(), 0);
        }
    }

    PrintSettingsHeader made;
    made.lefts = {Item::tags(PrintSettingsHeader::RVPrintTimeHeaderIdentifier)};
    const KeyedValue written = PrintSettingsHeaderSerializingFactory(made).encodeWithCoder();
    // Centers and rights were never set, yet have to be written as lists; a field left out or of
    // another type would give no array here.
    for (const QString& key : {ArchiveKey::lefts, ArchiveKey::centers, ArchiveKey::rights}) {
        SCOPED_TRACE(key.toStdString());
        const KeyedCompound* list = written.toObject()->value(key).toArray();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->className, KeyedNames::NSArray);
    }
    // An item from Item::tags was never stored, so there is no earlier class to keep and it is
    // written as the immutable one.
    EXPECT_EQ(written.toObject()->value(ArchiveKey::lefts).toArray()->items.at(0).compound()->className,
              KeyedNames::NSDictionary);
}

} // namespace
