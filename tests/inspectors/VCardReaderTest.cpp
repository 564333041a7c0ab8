/*
 * Feeds vCard texts and files to VCardReader and checks the contacts, warnings and error that come
 * back. The first three tests cover the syntax of versions 3.0, 2.1 and 4.0; the others cover
 * refused input, damaged cards and files with a byte order mark. Input that is empty, too big or
 * without a card must set the error, while damage in a file that does hold cards only adds
 * warnings and leaves the other cards readable.
 */
#include "VCardReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads up to the first zero byte, as QByteArray does with a plain C string, so data with zeros in
// it has to be built with an explicit length instead.
VCardReader::Result readText(const char* text)
{
    return VCardReader::read(QByteArray(text));
}

// Flattens the entries to label=value with bars between them, so one comparison covers labels,
// values, order and count. An entry without a label comes out as =value.
QString labelled(const std::vector<ContactRecord::Labelled>& entries)
{
    QStringList parts;
    for (const auto& entry : entries)
        parts.append(entry.label + QLatin1Char('=') + entry.value);
    return parts.join(QLatin1Char('|'));
}

} // namespace

TEST(VCardReaderTest, VersionThreeWithFoldingEscapesAndTypes)
{
    // The space that opens the folded line belongs to the fold and not to the number, so "+49 170"
    // and "555" join to "+49 170555".
    const VCardReader::Result result = readText(
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "FN:Ann Lee\r\n"
        "N:Lee;Ann;;;\r\n"
        "TEL;TYPE=WORK,VOICE:+49 30 1234\r\n"
        "TEL;TYPE=cell:+49 170\r\n"
        " 555\r\n"
        "EMAIL;TYPE=INTERNET,HOME:ann@example.org\r\n"
        "item1.EMAIL;type=INTERNET:ann.lee@example.com\r\n"
        "ADR;TYPE=WORK:;Floor 2;Main Street 1\\, Rear;Berlin;BE;10115;Germany\r\n"
        "NOTE:semi\\;colon\\nline\r\n"
        "END:VCARD\r\n");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.contacts.size(), 1u);
    const ContactRecord& ann = result.contacts.front();
    EXPECT_EQ(ann.familyName, QStringLiteral("Lee"));
    EXPECT_EQ(ann.givenName, QStringLiteral("Ann"));
    EXPECT_EQ(labelled(ann.phoneNumbers), QStringLiteral("work=+49 30 1234|cell=+49 170555"));
    // INTERNET gives no label, so the first mail keeps home and the second has none. The item1
    // prefix must not hide the property name behind it.
    EXPECT_EQ(labelled(ann.emailAddresses), QStringLiteral("home=ann@example.org|=ann.lee@example.com"));
    ASSERT_EQ(ann.postalAddresses.size(), 1u);
    const ContactRecord::PostalAddress& address = ann.postalAddresses.front();
    EXPECT_EQ(address.label, QStringLiteral("work"));
    // The second and third ADR components share the street, split by a line feed. The escaped
    // comma stays text, and the empty first component leaves no blank line.
    EXPECT_EQ(address.street, QStringLiteral("Floor 2\nMain Street 1, Rear"));
    EXPECT_EQ(address.city, QStringLiteral("Berlin"));
    EXPECT_EQ(address.state, QStringLiteral("BE"));
    EXPECT_EQ(address.postalCode, QStringLiteral("10115"));
    EXPECT_EQ(address.country, QStringLiteral("Germany"));
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(VCardReaderTest, VersionTwoOneQuotedPrintableAndCharsets)
{
    // Here parameters may stand without TYPE= or ENCODING=. The = at the end of the ADR line is a
    // soft break that pulls in the next line, and the LOGO data runs on without indentation up to
    // the blank line. The empty warnings list below shows that none of this is taken for broken
    // lines.
    const VCardReader::Result result = readText(
        "BEGIN:VCARD\n"
        "VERSION:2.1\n"
        "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\n"
        "TEL;HOME;VOICE:030 99\n"
        "ADR;WORK;CHARSET=UTF-8;QUOTED-PRINTABLE:;;Stra=C3=9Fe 5=0D=0A=\n"
        "Hinterhaus;K=C3=B6ln;;50667;\n"
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\n"
        " AAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8U\n"
        "\n"
        "LOGO;BASE64:R0lGODlhAQABAIAAAAAAAP//\n"
        "yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\n"
        "\n"
        "END:VCARD\n");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.contacts.size(), 1u);
    const ContactRecord& person = result.contacts.front();
    EXPECT_EQ(person.familyName, QStringLiteral("Müller"));
    EXPECT_EQ(person.givenName, QStringLiteral("Jürgen"));
    EXPECT_EQ(labelled(person.phoneNumbers), QStringLiteral("home=030 99"));
    ASSERT_EQ(person.postalAddresses.size(), 1u);
    // The carriage return and line feed come from the encoded =0D=0A in the value, not from the
    // line break in the file.
    EXPECT_EQ(person.postalAddresses.front().street, QStringLiteral("Straße 5\r\nHinterhaus"));
    EXPECT_EQ(person.postalAddresses.front().city, QStringLiteral("Köln"));
    EXPECT_EQ(person.postalAddresses.front().label, QStringLiteral("work"));
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(VCardReaderTest, VersionFourNamesOnlyFromNAndNestedCardsSkipped)
{
    // The card inside AGENT has its own N and TEL. Neither may reach Bea Boss's card, whose own
    // TEL comes after the nested END and must still be read.
    const VCardReader::Result result = readText(
        "BEGIN:VCARD\n"
        "VERSION:4.0\n"
        "FN:Acme Corp\n"
        "ORG:Acme Corp\n"
        "TEL;VALUE=uri;TYPE=\"work,voice\":tel:+1-555-0100\n"
        "END:VCARD\n"
        "BEGIN:VCARD\n"
        "VERSION:2.1\n"
        "N:Boss;Bea\n"
        "AGENT:\n"
        "BEGIN:VCARD\n"
        "N:Agent;Al\n"
        "TEL:111\n"
        "END:VCARD\n"
        "TEL;TYPE=work:222\n"
        "END:VCARD\n"
        "BEGIN:VCARD\n"
        "VERSION:4.0\n"
        "N:;Solo;;;\n"
        "TEL;VALUE=uri;TYPE=\"home\":tel:+1-555-0199\n"
        "END:VCARD\n");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Acme Corp has FN and ORG but no N, so it is counted here and left out of the contacts.
    EXPECT_EQ(result.namelessCards, 1);
    ASSERT_EQ(result.contacts.size(), 2u);
    EXPECT_EQ(result.contacts[0].familyName, QStringLiteral("Boss"));
    EXPECT_EQ(labelled(result.contacts[0].phoneNumbers), QStringLiteral("work=222"));
    EXPECT_EQ(result.contacts[1].familyName, QString());
    EXPECT_EQ(result.contacts[1].givenName, QStringLiteral("Solo"));
    EXPECT_EQ(labelled(result.contacts[1].phoneNumbers), QStringLiteral("home=+1-555-0199"));
}

TEST(VCardReaderTest, BadFilesGiveAClearMessage)
{
    // The length of 16 keeps the three zero bytes in the binary sample; without it the array would
    // end after 8 bytes.
    const struct {
        QByteArray data;
        const char* why;
    } cases[] = {
        {QByteArray(), "empty"},
        {QByteArray("  \r\n\n"), "blank"},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary"},
        {QByteArray("Name,Phone\nAnn,123\n"), "no card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const VCardReader::Result result = VCardReader::read(c.data);
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(result.contacts.empty());
    }
    // One byte over the limit, the smallest size that must be refused.
    QByteArray huge(VCardReader::MaxFileSize + 1, 'a');
    EXPECT_FALSE(VCardReader::read(huge).ok());

    QTemporaryDir folder;
    EXPECT_FALSE(VCardReader::readFile(folder.filePath(QStringLiteral("missing.vcf"))).ok());
    QFile big(folder.filePath(QStringLiteral("big.vcf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Setting the length is enough to make the file too big, without writing its content.
    ASSERT_TRUE(big.resize(VCardReader::MaxFileSize + 1));
    big.close();
    const VCardReader::Result tooBig = VCardReader::readFile(big.fileName());
    EXPECT_FALSE(tooBig.ok());
    EXPECT_TRUE(tooBig.error.contains(QStringLiteral("64 MB")));
}

TEST(VCardReaderTest, BadLinesAreSkippedAndTheRestRead)
{
    // N comes before the oversized line, so the card keeps its name when that line is dropped. The
    // folded line after it is part of the same property and must go with it, without a second
    // warning.
    QByteArray data("BEGIN:VCARD\nN:Long;Line\nNOTE:");
    data.append(QByteArray(VCardReader::MaxLineLength + 10, 'x'));
    data.append("\n folded on\n"
                "TEL;CHARSET=NO-SUCH-SET:123\n"
                "TEL:456\n"
                "END:VCARD\n"
                "END:VCARD\n"
                "BEGIN:VCARD\n"
                "N:Open;Card\n"
                "BEGIN:VCARD\n"
                "N:Next;Card\n"
                "EMAIL:next@example.org\n"
                "END:VCARD\n"
                "BEGIN:VCARD\n"
                "N:Never;Closed\n");
    const VCardReader::Result result = VCardReader::read(data);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.contacts.size(), 4u);
    EXPECT_EQ(result.contacts[0].familyName, QStringLiteral("Long"));
    // Only the number with the unknown character set is lost; the TEL after it is kept.
    EXPECT_EQ(labelled(result.contacts[0].phoneNumbers), QStringLiteral("=456"));
    // Without an AGENT before it, a BEGIN inside an open card ends that card and starts a new one,
    // so both Open and Next are returned.
    EXPECT_EQ(result.contacts[1].familyName, QStringLiteral("Open"));
    EXPECT_EQ(result.contacts[2].familyName, QStringLiteral("Next"));
    EXPECT_EQ(labelled(result.contacts[2].emailAddresses), QStringLiteral("=next@example.org"));
    EXPECT_EQ(result.contacts[3].familyName, QStringLiteral("Never"));
    // The long line, the unknown character set, the stray END, the card
    // left open by the next BEGIN and the last card never closed.
    EXPECT_EQ(result.warnings.size(), 5) << result.warnings.join(QLatin1Char('\n')).toStdString();
    const QString all = result.warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("1 MB")));
    EXPECT_TRUE(all.contains(QStringLiteral("NO-SUCH-SET"), Qt::CaseInsensitive));
}

TEST(VCardReaderTest, UnicodeFilesWithAByteOrderMark)
{
    const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Øster;Åsa\r\nEND:VCARD\r\n");
    // These two bytes mark little-endian UTF-16, so the loop has to write the low byte of each
    // unit first: Ø, U+00D8, becomes D8 00.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    for (const QByteArray& data : {utf16, QByteArray("\xEF\xBB\xBF") + text.toUtf8()}) {
        const VCardReader::Result result = VCardReader::read(data);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        ASSERT_EQ(result.contacts.size(), 1u);
        EXPECT_EQ(result.contacts.front().familyName, QStringLiteral("Øster"));
        EXPECT_EQ(result.contacts.front().givenName, QStringLiteral("Åsa"));
    }
}
