#include "PrintOrginizer.h"

#include "InMemoryDocument.h"
#include "Project.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Header = PrintSettingsHeader;
using Item = PrintSettingsHeader::Item;

// A page at one point per pixel, as the exports draw.
QImage pointImage(const QSizeF& points)
{
    QImage image(points.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    return image;
}

class PrintHeaderTest : public testing::Test {
protected:
    PrintHeaderTest()
    {
        document.setProject(std::make_unique<Project>(&document));
        document.project()->setTitle(QStringLiteral("Bridge & Tunnel"));
        source.document = &document;
        source.currentPage = 3;
        source.pageCount = 7;
        source.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6));
    }

    QString textOf(const Header::Slot& slot) const { return PrintOrginizer::attributeFromArray(source, slot); }

    InMemoryDocument document;
    PrintHeaderSource source;
};

TEST_F(PrintHeaderTest, EachIdentifierPrintsItsText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Plan.cvpx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QDateTime edited(QDate(2025, 11, 12), QTime(13, 14));
    ASSERT_TRUE(file.setFileTime(edited, QFileDevice::FileModificationTime));
    file.close();
    source.mainFilePath = path;

    const QLocale locale;
    const struct {
        const QString& identifier;
        QString text;
    } cases[] = {
        {Header::RVPrintTimeHeaderIdentifier, locale.toString(source.now, QLocale::ShortFormat)},
        {Header::RVProjectTitleHeaderIdentifier, QStringLiteral("Bridge & Tunnel")},
        {Header::RVPageNumberHeaderIdentifier, QStringLiteral("3")},
        {Header::RVLastEditTimeHeaderIdentifier, locale.toString(edited, QLocale::ShortFormat)},
        {Header::RVPathFileHeaderIdentifier, path},
        {Header::RVPageCountHeaderIdentifier, QStringLiteral("7")},
        {Header::RVNoneHeaderIdentifier, QString()},
        {QStringLiteral("RVWeatherHeaderIdentifier"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        EXPECT_EQ(textOf({Item::tags(c.identifier)}), c.text);
    }
}

// Only the first item prints; an item of another type, or an empty slot,
// prints nothing even when a later item would.
TEST_F(PrintHeaderTest, OnlyTheSlotsFirstTagsItemPrints)
{
    const Item image{{{QStringLiteral("type"), QStringLiteral("image")},
                      {QStringLiteral("contents"), Header::RVPageNumberHeaderIdentifier}}};
    EXPECT_EQ(textOf({Item::tags(Header::RVPageCountHeaderIdentifier), Item::tags(Header::RVPageNumberHeaderIdentifier)}),
              QStringLiteral("7"));
    EXPECT_EQ(textOf({image, Item::tags(Header::RVPageNumberHeaderIdentifier)}), QString());
    EXPECT_EQ(textOf({Item{}, Item::tags(Header::RVPageNumberHeaderIdentifier)}), QString());
    // A member that is no dictionary holds its place as first.
    EXPECT_EQ(textOf({Item::fromArchived(KeyedValue::string(Header::RVPageNumberHeaderIdentifier)),
                      Item::tags(Header::RVPageNumberHeaderIdentifier)}),
              QString());
    EXPECT_EQ(textOf({}), QString());
}

// Without a file, or with one that cannot be read, the last edit time is
// the moment of printing; without the time of day it is the date only.
TEST_F(PrintHeaderTest, LastEditTimeWithoutAFileIsNow)
{
    const QLocale locale;
    for (const QString& path : {QString(), QStringLiteral("/nonexistent/folder/Plan.cvpx")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(PrintOrginizer::lastEditTimeAttributeStringWithDocument(path, true, source.now),
                  locale.toString(source.now, QLocale::ShortFormat));
        EXPECT_EQ(PrintOrginizer::lastEditTimeAttributeStringWithDocument(path, false, source.now),
                  locale.toString(source.now.date(), QLocale::ShortFormat));
    }
    document.projectSettings()->setTimeOfDay(false);
    EXPECT_EQ(textOf({Item::tags(Header::RVLastEditTimeHeaderIdentifier)}),
              locale.toString(source.now.date(), QLocale::ShortFormat));
    EXPECT_EQ(textOf({Item::tags(Header::RVPathFileHeaderIdentifier)}), QString());
}

// A centre part alone spans the printable width less the height indent on
// each side; a header hangs from its line, a footer stands on its own.
TEST_F(PrintHeaderTest, ACentrePartAloneSpansThePage)
{
    PrintInfo info = PrintInfo::fromSettings(PrintSettings::initWithDefault());
    for (double scale : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(scale);
        info.setScalingFactor(scale);
        QImage image = pointImage(info.paperSize());
        for (bool footer : {false, true}) {
            const auto parts =
                PrintOrginizer::headerLayout(info, {QString(), QStringLiteral("Centre"), QString()}, footer, 8, 2, &image);
            EXPECT_FALSE(parts[0].drawn);
            EXPECT_FALSE(parts[2].drawn);
            ASSERT_TRUE(parts[1].drawn);
            EXPECT_DOUBLE_EQ(parts[1].box.left(), 36 / scale + 2 / scale);
            EXPECT_DOUBLE_EQ(parts[1].box.right(), (595 - 36) / scale - 2 / scale);
            if (footer) {
                EXPECT_DOUBLE_EQ(parts[1].box.bottom(), 842 / scale - (2 / scale + 10));
            } else {
                EXPECT_DOUBLE_EQ(parts[1].box.top(), 2 / scale + 10);
            }
        }
    }
}

// A left text wider than its column takes the room the others leave
// unused, up to its own width; the right part keeps to the right edge.
TEST_F(PrintHeaderTest, AWideLeftTextBorrowsUnusedRoom)
{
    const PrintInfo info = PrintInfo::fromSettings(PrintSettings::initWithDefault());
    QImage image = pointImage(info.paperSize());
    const QString wide = QStringLiteral("A rather long project title that will not fit a third of the page width");
    const auto parts = PrintOrginizer::headerLayout(info, {wide, QStringLiteral("C"), QStringLiteral("7")}, false, 8, 2,
                                                    &image);
    const double column = 523.0 / 3 - (3 * 2 - 1);
    for (const auto& part : parts)
        EXPECT_TRUE(part.drawn);
    EXPECT_GT(parts[0].box.width(), column);
    EXPECT_DOUBLE_EQ(parts[0].box.left(), 36);
    EXPECT_DOUBLE_EQ(parts[2].box.right(), 595 - 36);
    EXPECT_DOUBLE_EQ(parts[1].box.left(), 36 + parts[0].box.width() + 2);
    // Within its natural width: one line, as the whole page would set it.
    QImage probe = pointImage(info.paperSize());
    const auto alone = PrintOrginizer::headerLayout(info, {wide, QString(), QString()}, false, 8, 2, &probe);
    EXPECT_LE(parts[0].box.width(), alone[0].box.width() + 1e-9);
}

// A part taller than the margin is left out and the others still print; a
// margin under one line leaves the whole header out.
TEST_F(PrintHeaderTest, PartsTallerThanTheMarginAreLeftOut)
{
    PrintSettings settings = PrintSettings::initWithDefault();
    PrintInfo info = PrintInfo::fromSettings(settings);
    QImage image = pointImage(info.paperSize());
    const QString tall = QStringLiteral("many words ").repeated(40);
    const auto parts = PrintOrginizer::headerLayout(info, {tall, QString(), QStringLiteral("7")}, false, 8, 2, &image);
    EXPECT_FALSE(parts[0].drawn);
    EXPECT_TRUE(parts[2].drawn);

    settings.nsTopMargin = 6;
    info = PrintInfo::fromSettings(settings);
    const auto thin =
        PrintOrginizer::headerLayout(info, {QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("R")}, false, 8, 2,
                                     &image);
    for (const auto& part : thin)
        EXPECT_FALSE(part.drawn);
}

// Drawn, the header marks the band above the top margin and the footer the
// band below the bottom one, and nothing else; an empty header draws
// nothing.
TEST_F(PrintHeaderTest, DrawingMarksOnlyTheHeaderAndFooterBands)
{
    const PrintInfo info = PrintInfo::fromSettings(document.projectSettings()->printSettings());
    const auto inked = [](const QImage& image, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    QImage image = pointImage(info.paperSize());
    {
        QPainter painter(&image);
        PrintOrginizer::drawHeader(painter, info, source, false);
        PrintOrginizer::drawHeader(painter, info, source, true);
    }
    EXPECT_TRUE(inked(image, 0, 54));
    EXPECT_FALSE(inked(image, 54, 842 - 54));
    EXPECT_TRUE(inked(image, 842 - 54, 842));

    PrintSettings empty = PrintSettings::initWithDefault();
    empty.header = Header();
    empty.footer.rights = {Item::tags(QStringLiteral("RVWeatherHeaderIdentifier"))};
    document.projectSettings()->setPrintSettings(empty);
    QImage blank = pointImage(info.paperSize());
    {
        QPainter painter(&blank);
        PrintOrginizer::drawHeader(painter, info, source, false);
        PrintOrginizer::drawHeader(painter, info, source, true);
    }
    EXPECT_FALSE(inked(blank, 0, 842));
}

// A part's lines keep to its box: a word wider than the box and the last
// line the box holds when text remains are cut with an ellipsis; text that
// fits is drawn whole.
TEST_F(PrintHeaderTest, LinesThatDoNotFitTheirBoxEndInAnEllipsis)
{
    QImage image = pointImage(QSizeF(600, 200));
    QFont font;
    font.setPixelSize(12);
    const double line = QFontMetricsF(font, &image).lineSpacing();
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* name;
        QString text;
        double width;
        int lines;
        QStringList expected; // empty: cut, last line ending in the ellipsis
    } cases[] = {
        {"fits", QStringLiteral("Page 3"), 200, 1, {QStringLiteral("Page 3")}},
        {"long path", QStringLiteral("/home/planner/projects/harbour/very-long-folder-name/Plan.cvpx"), 100, 2, {}},
        {"two words a line", QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"), 90, 1, {}},
        {"wraps whole", QStringLiteral("alpha beta"), 45, 2, {QStringLiteral("alpha"), QStringLiteral("beta")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = PrintOrginizer::fittedLines(c.text, font, &image, c.width, c.lines * line);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size(), c.lines);
        for (const QString& shown : lines)
            EXPECT_LE(QFontMetricsF(font, &image).horizontalAdvance(shown), c.width + 0.5) << shown.toStdString();
        if (c.expected.isEmpty())
            EXPECT_TRUE(lines.last().endsWith(ellipsis)) << lines.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_EQ(lines, c.expected);
    }
}

} // namespace
