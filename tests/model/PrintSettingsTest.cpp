/*
 * Checks the print settings a new document gets and how header and footer items are read. The
 * tests make an item from an identifier with Item::tags, or from a list of key and value entries,
 * and ask it for its type, its contents and whether it prints. The identifiers that convert to a
 * title in the second test are the ones whose items print.
 */
#include "PrintSettings.h"

#include <gtest/gtest.h>

namespace {

using Header = PrintSettingsHeader;
using Item = PrintSettingsHeader::Item;

// A new document: title at the header's left, last edit time at its right,
// page number at the footer's right, full size, portrait, 54/36 margins.
TEST(PrintSettingsTest, ANewDocumentsSettings)
{
    const PrintSettings settings = PrintSettings::initWithDefault();
    EXPECT_EQ(settings.nsScalingFactor, 1.0);
    EXPECT_EQ(settings.nsOrintation, PrintSettings::Portrait);
    EXPECT_EQ(settings.nsTopMargin, 54.0);
    EXPECT_EQ(settings.nsBottomMargin, 54.0);
    EXPECT_EQ(settings.nsLeftMargin, 36.0);
    EXPECT_EQ(settings.nsRightMargin, 36.0);
    EXPECT_EQ(settings.header.lefts, Header::Slot{Item::tags(Header::RVProjectTitleHeaderIdentifier)});
    EXPECT_TRUE(settings.header.centers.isEmpty());
    EXPECT_EQ(settings.header.rights, Header::Slot{Item::tags(Header::RVLastEditTimeHeaderIdentifier)});
    EXPECT_TRUE(settings.footer.lefts.isEmpty());
    EXPECT_TRUE(settings.footer.centers.isEmpty());
    EXPECT_EQ(settings.footer.rights, Header::Slot{Item::tags(Header::RVPageNumberHeaderIdentifier)});
    // The page number item is also checked in its stored form, a dictionary of two entries. The
    // pointer is asserted first because the next line reads through it.
    const Item item = settings.footer.rights.first();
    ASSERT_NE(item.archived().toDictionary(), nullptr);
    EXPECT_EQ(item.archived().toDictionary()->keys.size(), 2u);
    EXPECT_EQ(item.type(), QStringLiteral("tags"));
    EXPECT_EQ(item.contents(), QStringLiteral("RVPageNumberHeaderIdentifier"));
    EXPECT_EQ(Header::initWithDefault(), Header());
}

TEST(PrintSettingsTest, TitlesAndIdentifiersConvertBothWays)
{
    const struct {
        const char* identifier;
        const char* title;
    } printable[] = {
        {"RVPrintTimeHeaderIdentifier", "Print time"},   {"RVProjectTitleHeaderIdentifier", "Project title"},
        {"RVPageNumberHeaderIdentifier", "Page number"}, {"RVLastEditTimeHeaderIdentifier", "Last edit time"},
        {"RVPathFileHeaderIdentifier", "Path file"},     {"RVPageCountHeaderIdentifier", "Page count"},
    };
    for (const auto& c : printable) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(Header::stringIdentifierFrom(QString::fromLatin1(c.identifier)), QString::fromLatin1(c.title));
        EXPECT_EQ(Header::typeIdentifierFrom(QString::fromLatin1(c.title)), QString::fromLatin1(c.identifier));
        EXPECT_TRUE(Item::tags(QString::fromLatin1(c.identifier)).isPrintable());
    }
    // Seven is the six printable identifiers above plus the none identifier, which comes first and
    // converts to no title.
    EXPECT_EQ(Header::identifiers().size(), 7);
    EXPECT_EQ(Header::identifiers().first(), Header::RVNoneHeaderIdentifier);

    // "Print time" is a title, not an identifier, so it finds nothing here: the conversion does
    // not accept text from the wrong side.
    for (const char* other : {"RVNoneHeaderIdentifier", "", "RVWeatherHeaderIdentifier", "Print time"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Header::stringIdentifierFrom(QString::fromLatin1(other)), QString());
        EXPECT_FALSE(Item::tags(QString::fromLatin1(other)).isPrintable());
    }
    // The match is exact: "page count" in lower case does not find "Page count". What is not found
    // gives the none identifier, not an empty string.
    for (const char* other : {"None", "", "page count", "RVPageCountHeaderIdentifier"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Header::typeIdentifierFrom(QString::fromLatin1(other)), Header::RVNoneHeaderIdentifier);
    }
}

// Only a "tags" item naming a printable identifier prints; the entries'
// order does not matter, a missing entry reads as empty.
TEST(PrintSettingsTest, OnlyTagsItemsOfPrintableIdentifiersPrint)
{
    const Item reversed{{{QStringLiteral("contents"), Header::RVPathFileHeaderIdentifier},
                         {QStringLiteral("type"), QStringLiteral("tags")}}};
    EXPECT_TRUE(reversed.isPrintable());
    const Item image{{{QStringLiteral("type"), QStringLiteral("image")},
                      {QStringLiteral("contents"), Header::RVPathFileHeaderIdentifier}}};
    EXPECT_FALSE(image.isPrintable());
    // Without a type entry the type reads as empty, which is not "tags", so a printable identifier
    // in the contents is not enough.
    const Item untyped{{{QStringLiteral("contents"), Header::RVPathFileHeaderIdentifier}}};
    EXPECT_EQ(untyped.type(), QString());
    EXPECT_FALSE(untyped.isPrintable());
    EXPECT_FALSE(Item{}.isPrintable());
}

} // namespace
