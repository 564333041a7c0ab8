#include "StorageFixture.h"

#include "KeyedArchiver.h"
#include "PrintSettingsHeaderSerializingFactory.h"
#include "PrintSettingsSerializingFactory.h"

#include <cmath>
#include <limits>

namespace {

using Item = PrintSettingsHeader::Item;

class PrintSettingsArchiveTest : public StorageTest {
protected:
    // The print settings of an archived object whose fields are given.
    static PrintSettings readPrintSettings(const std::vector<std::pair<QString, KeyedValue>>& fields,
                                           ArchiveIssues& issues)
    {
        auto object = std::make_shared<KeyedCompound>();
        object->className = ArchiveClass::PrintSettings;
        for (const auto& [key, value] : fields)
            object->add(key, value);
        return PrintSettingsSerializingFactory::initWithCoder(ArchiveDecoder(*object, issues))
            .deserializedPrintSettings();
    }

    static KeyedValue text(const char* value) { return KeyedValue::string(QString::fromUtf8(value)); }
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
    PrintSettings settings = PrintSettings::initWithDefault();
    settings.header.lefts = {Item::tags(PrintSettingsHeader::RVPathFileHeaderIdentifier),
                             Item::tags(PrintSettingsHeader::RVPageCountHeaderIdentifier),
                             Item::tags(PrintSettingsHeader::RVPrintTimeHeaderIdentifier)};
    settings.header.centers = {Item{{{QStringLiteral("type"), QStringLiteral("image")},
                                     {QStringLiteral("contents"), QStringLiteral("logo.png")}}},
                               Item::tags(QStringLiteral("RVWeatherHeaderIdentifier"))};
    settings.header.rights = {Item{{{QStringLiteral("contents"), PrintSettingsHeader::RVPageNumberHeaderIdentifier},
                                    {QStringLiteral("type"), QStringLiteral("tags")},
                                    {QStringLiteral("color"), QStringLiteral("red")}}}};
    settings.footer.lefts = {Item::tags(PrintSettingsHeader::RVNoneHeaderIdentifier)};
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
        const QByteArray bytes = KeyedArchiver::archivedData(PrintSettingsSerializingFactory(settings).encodeWithCoder());
        const PrintSettings read = throughBytes(PrintSettingsSerializingFactory(settings)).deserializedPrintSettings();
        EXPECT_EQ(KeyedArchiver::archivedData(PrintSettingsSerializingFactory(read).encodeWithCoder()), bytes);
        EXPECT_EQ(std::isnan(read.nsScalingFactor), std::isnan(c.scale));
        if (!std::isnan(c.scale)) {
            EXPECT_EQ(read.nsScalingFactor, c.scale);
        }
        EXPECT_EQ(read.nsOrintation, c.orientation);
        EXPECT_EQ(read.nsTopMargin, c.top);
        EXPECT_EQ(read.nsLeftMargin, c.left);
        EXPECT_EQ(read.header, settings.header);
    }
}

// What is missing reads as 0 and as empty slots, never as the defaults;
// values of the wrong type read as missing and are reported.
TEST_F(PrintSettingsArchiveTest, MissingAndWronglyTypedValuesReadAsZeroAndEmpty)
{
    ArchiveIssues issues;
    const PrintSettings bare = readPrintSettings({}, issues);
    EXPECT_EQ(bare.nsScalingFactor, 0.0);
    EXPECT_EQ(bare.nsTopMargin, 0.0);
    EXPECT_EQ(bare.nsOrintation, 0);
    EXPECT_EQ(bare.header, PrintSettingsHeader());
    EXPECT_EQ(bare.footer, PrintSettingsHeader());
    EXPECT_TRUE(issues.isEmpty());

    const PrintSettings wrong = readPrintSettings({{ArchiveKey::nsScalingFactor, text("2")},
                                                   {ArchiveKey::nsLeftMargin, KeyedValue::date(0)},
                                                   {ArchiveKey::header, text("RVProjectTitleHeaderIdentifier")}},
                                                  issues);
    EXPECT_EQ(wrong.nsScalingFactor, 0.0);
    EXPECT_EQ(wrong.nsLeftMargin, 0.0);
    EXPECT_EQ(wrong.header, PrintSettingsHeader());
    EXPECT_EQ(issues.count(), 3);
}

// A slot member that is no dictionary, or an entry that is no pair of
// texts, cannot be kept: it is left out and reported; the rest stays.
TEST_F(PrintSettingsArchiveTest, SlotMembersThatAreNotTextDictionariesAreLeftOutAndReported)
{
    auto header = std::make_shared<KeyedCompound>();
    header->className = ArchiveClass::PrintSettingsHeader;
    header->add(ArchiveKey::lefts,
                KeyedValue::array({text("RVProjectTitleHeaderIdentifier"),
                                   entries({text("type"), text("contents")}, {text("tags"), text("RVPageCountHeaderIdentifier")}),
                                   KeyedValue::integer(3)}));
    header->add(ArchiveKey::rights, KeyedValue::array({entries({text("type"), text("contents"), text("size")},
                                                               {text("tags"), KeyedValue::integer(4), text("12")})}));
    header->add(ArchiveKey::centers, text("not a list"));
    ArchiveIssues issues;
    const PrintSettingsHeader read =
        PrintSettingsHeaderSerializingFactory::initWithCoder(ArchiveDecoder(*header, issues)).deserializedPrintSettingsHeader();

    const PrintSettingsHeader::Slot lefts{Item::tags(PrintSettingsHeader::RVPageCountHeaderIdentifier)};
    const Item partial{{{QStringLiteral("type"), QStringLiteral("tags")}, {QStringLiteral("size"), QStringLiteral("12")}}};
    EXPECT_EQ(read.lefts, lefts);
    EXPECT_EQ(read.rights, PrintSettingsHeader::Slot{partial});
    EXPECT_TRUE(read.centers.isEmpty());
    EXPECT_EQ(issues.count(), 3);
    EXPECT_TRUE(issues.issues().join(QLatin1Char('\n')).contains(QStringLiteral("\"lefts\"")));
}

} // namespace
