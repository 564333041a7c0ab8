#include "PageImageWriter.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A page that paints a distinct colour in each band of `band` points across
// and down, so every tile shows which part of the page it holds.
PageImageWriter::Page bandedPage(QSizeF size, double band)
{
    return {size, [size, band](QPainter& painter, const QRectF& area) {
                for (double y = std::floor(area.top() / band) * band; y < std::min(area.bottom(), size.height());
                     y += band)
                    for (double x = std::floor(area.left() / band) * band;
                         x < std::min(area.right(), size.width()); x += band)
                        painter.fillRect(QRectF(x, y, band, band),
                                         QColor(int(x / band) % 256, int(y / band) % 256, 77));
            }};
}

// Random pixels: an image that does not compress.
PageImageWriter::Page noisyPage(QSize size)
{
    QImage noise(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    return {QSizeF(size), [noise](QPainter& painter, const QRectF&) { painter.drawImage(0, 0, noise); }};
}

QStringList filesIn(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PageImageWriter, TilesRunAcrossThenDownAndNeverExceedTheSide)
{
    struct Case {
        const char* name;
        QSizeF size;
        double side;
        QList<QRectF> tiles;
    };
    const Case cases[] = {
        {"fits", {100, 50}, 100, {{0, 0, 100, 50}}},
        {"one over across", {101, 50}, 100, {{0, 0, 100, 50}, {100, 0, 1, 50}}},
        {"two down", {30, 150}, 100, {{0, 0, 30, 100}, {0, 100, 30, 50}}},
        {"across then down",
         {250, 120},
         100,
         {{0, 0, 100, 100}, {100, 0, 100, 100}, {200, 0, 50, 100}, {0, 100, 100, 20}, {100, 100, 100, 20},
          {200, 100, 50, 20}}},
        {"empty", {0, 50}, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageImageWriter::tiles(c.size, c.side), c.tiles);
    }
}

TEST(PageImageWriter, AnImageOverTheLimitIsWrittenAsTilesWithSiblingNames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Diagram.png"));
    const int side = PageImageWriter::maximumImageSide;
    // Two pages: one wider than the limit (two tiles across), then one
    // taller than twice the limit (three tiles down).
    const QList<PageImageWriter::Page> pages{bandedPage({side + 40.0, 12}, 20),
                                             bandedPage({6, 2.0 * side + 8}, 2)};
    const PageImageWriter::Result result = PageImageWriter::writeImages(pages, "PNG", path, 1.0, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(filesIn(folder), (QStringList{"Diagram 1.png", "Diagram 2.png", "Diagram 3.png", "Diagram 4.png",
                                            "Diagram.png"}));
    struct Expected {
        const char* name;
        QSize size;
        QPoint probe;
        QColor color; // of the band under the probe, in page coordinates
    };
    const Expected expected[] = {
        {"Diagram.png", {side, 12}, {5, 5}, QColor(0, 0, 77)},
        {"Diagram 1.png", {40, 12}, {25, 5}, QColor((side + 25) / 20 % 256, 0, 77)},
        {"Diagram 2.png", {6, side}, {3, side - 1}, QColor(1, (side - 1) / 2 % 256, 77)},
        {"Diagram 3.png", {6, side}, {3, 0}, QColor(1, side / 2 % 256, 77)},
        {"Diagram 4.png", {6, 8}, {0, 7}, QColor(0, (2 * side + 7) / 2 % 256, 77)},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const QImage image(QDir(folder.path()).filePath(e.name));
        EXPECT_EQ(image.size(), e.size);
        EXPECT_EQ(image.pixelColor(e.probe), e.color);
    }
}

TEST(PageImageWriter, APdfPageOverTheLimitIsSplitAcrossThenDown)
{
    const double side = PageImageWriter::maximumPdfPageSide;
    const QByteArray pdf = PageImageWriter::pdfDataFromPages(QList<PageImageWriter::Page>{
        bandedPage({side * 2 + 100, side + 50}, 1000), bandedPage({200, 100}, 50)});
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    QStringList boxes;
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[([^\\]]*)\\]"));
    for (auto match = mediaBox.globalMatch(QString::fromLatin1(pdf)); match.hasNext();)
    {
        QStringList numbers;
        for (const QString& number : match.next().captured(1).split(u' ', Qt::SkipEmptyParts))
            numbers.append(QString::number(number.toDouble()));
        boxes.append(numbers.join(u' '));
    }
    EXPECT_EQ(boxes, (QStringList{"0 0 14400 14400", "0 0 14400 14400", "0 0 100 14400", "0 0 14400 50",
                                  "0 0 14400 50", "0 0 100 50", "0 0 200 100"}));
}

TEST(PageImageWriter, AsksOnceNamingTheSiblingsItWouldReplace)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const QString path = dir.filePath(QStringLiteral("Diagram.png"));
    const QList<PageImageWriter::Page> threeTiles{bandedPage({2.0 * PageImageWriter::maximumImageSide + 1, 4}, 4)};

    // The chosen file alone is asked about too.
    QFile(path).open(QIODevice::WriteOnly);
    int asked = 0;
    QStringList named;
    auto count = [&asked](const QStringList&) { return ++asked, true; };
    auto note = [&](const QStringList& existing) { return ++asked, named = existing, true; };
    ASSERT_TRUE(PageImageWriter::writeImages(threeTiles, "PNG", path, 1.0, note).ok);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(named, QStringList{path});
    // The chosen file and a sibling: one question naming both, in page order.
    asked = 0;
    ASSERT_TRUE(PageImageWriter::writeImages(threeTiles, "PNG", path, 1.0, note).ok);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(named, (QStringList{path, dir.filePath("Diagram 1.png"), dir.filePath("Diagram 2.png")}));
    // With no one to ask, the chosen file alone is replaced.
    QFile(dir.filePath("Diagram 1.png")).remove();
    QFile(dir.filePath("Diagram 2.png")).remove();
    EXPECT_TRUE(PageImageWriter::writeImages(threeTiles, "PNG", path, 1.0, {}).ok);
    asked = 0;

    QFile(dir.filePath("Diagram 1.png")).remove();
    for (const QString& sibling : {QStringLiteral("Diagram 2.png"), QStringLiteral("Diagram 9.png")}) {
        QFile file(dir.filePath(sibling));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    QFile(path).remove();
    auto refuse = [&](const QStringList& existing) { return ++asked, named = existing, false; };
    const PageImageWriter::Result kept = PageImageWriter::writeImages(threeTiles, "PNG", path, 1.0, refuse);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(named, QStringList{dir.filePath("Diagram 2.png")});
    EXPECT_TRUE(kept.cancelled);
    EXPECT_FALSE(kept.ok);
    EXPECT_EQ(filesIn(folder), (QStringList{"Diagram 2.png", "Diagram 9.png"}));
    EXPECT_EQ(contents(dir.filePath("Diagram 2.png")), "keep");

    // No one to ask keeps them too.
    EXPECT_TRUE(PageImageWriter::writeImages(threeTiles, "PNG", path, 1.0, {}).cancelled);
    EXPECT_EQ(contents(dir.filePath("Diagram 2.png")), "keep");

    asked = 0;
    const PageImageWriter::Result replaced = PageImageWriter::writeImages(threeTiles, "PNG", path, 1.0, count);
    EXPECT_TRUE(replaced.ok);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QImage(dir.filePath("Diagram 2.png")).size(), QSize(1, 4));
    EXPECT_EQ(contents(dir.filePath("Diagram 9.png")), "keep");
}

TEST(PageImageWriter, AFailedWriteLeavesNoFileAndNamesIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const QList<PageImageWriter::Page> twoTiles{bandedPage({PageImageWriter::maximumImageSide + 30.0, 30}, 1)};

    struct Case {
        const char* name;
        QString path;
        QString named; // the file the error names
    };
    dir.mkpath(QStringLiteral("Taken 1.png"));
    const Case cases[] = {
        {"missing folder", dir.filePath("missing/Diagram.png"), dir.filePath("missing/Diagram.png")},
        {"a folder in the way", dir.filePath("Taken.png"), dir.filePath("Taken 1.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageImageWriter::Result result = PageImageWriter::writeImages(twoTiles, "PNG", c.path, 1.0, {});
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(c.named))) << result.error.toStdString();
        EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();
    }

    // The disk fills up on the second, larger file: the first, already
    // encoded, is not put in place either. (A file size limit works for any
    // user; a read-only folder does not stop root.)
    const QString path = dir.filePath(QStringLiteral("Diagram.png"));
    const QList<PageImageWriter::Page> smallThenNoisy{
        bandedPage({PageImageWriter::maximumImageSide, 1}, 8192), noisyPage({300, 300})};
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const PageImageWriter::Result full = PageImageWriter::writeImages(smallThenNoisy, "PNG", path, 1.0, {});
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.error.contains(QDir::toNativeSeparators(dir.filePath("Diagram 1.png"))))
        << full.error.toStdString();
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();

    const PageImageWriter::Result pdf =
        PageImageWriter::writePdf(twoTiles, dir.filePath(QStringLiteral("missing/Diagram.pdf")));
    EXPECT_FALSE(pdf.ok);
    EXPECT_TRUE(pdf.error.contains(QStringLiteral("Diagram.pdf")));
}

TEST(PageImageWriter, AFailureWhilePuttingTilesInPlaceNamesWhatWasWrittenAndWhatNot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const QString path = dir.filePath(QStringLiteral("Diagram.png"));
    const QString second = dir.filePath(QStringLiteral("Diagram 1.png"));
    const QString third = dir.filePath(QStringLiteral("Diagram 2.png"));
    // Three tiles across; while the last one is drawn, a folder takes the
    // second tile's name, so its rename fails after the first is in place.
    const double side = PageImageWriter::maximumImageSide;
    PageImageWriter::Page page = bandedPage({2 * side + 30, 20}, 10);
    const auto paintBands = page.paint;
    page.paint = [paintBands, second, side](QPainter& painter, const QRectF& area) {
        if (area.left() >= 2 * side)
            QDir().mkpath(second);
        paintBands(painter, area);
    };
    const PageImageWriter::Result result = PageImageWriter::writeImages({page}, "PNG", path, 1.0, {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.written, QStringList{path});
    const QString error = result.error;
    const qsizetype writtenAt = error.indexOf(QStringLiteral("Written:"));
    const qsizetype notWrittenAt = error.indexOf(QStringLiteral("Not written:"));
    ASSERT_GE(writtenAt, 0) << error.toStdString();
    ASSERT_GT(notWrittenAt, writtenAt) << error.toStdString();
    const QString writtenPart = error.mid(writtenAt, notWrittenAt - writtenAt);
    const QString notWrittenPart = error.mid(notWrittenAt);
    EXPECT_TRUE(writtenPart.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_FALSE(writtenPart.contains(QDir::toNativeSeparators(second))) << error.toStdString();
    EXPECT_TRUE(notWrittenPart.contains(QDir::toNativeSeparators(second))) << error.toStdString();
    EXPECT_TRUE(notWrittenPart.contains(QDir::toNativeSeparators(third))) << error.toStdString();
    // The tile written stands whole; no staged file is left behind.
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_FALSE(QFileInfo::exists(third));
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Diagram.png")});
}

TEST(PageImageWriter, WrittenImagesTakeThePermissionsTheFileModeMaskLeaves)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Diagram.png"));
    struct Case {
        mode_t mask;
        QFileDevice::Permissions expected;
    };
    using P = QFileDevice;
    const Case cases[] = {
        {022, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther},
        {077, P::ReadOwner | P::WriteOwner},
        {002, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther},
    };
    const QFileDevice::Permissions checked = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup
                                             | P::ExeGroup | P::ReadOther | P::WriteOther | P::ExeOther;
    const mode_t previous = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ::umask(c.mask);
        QFile::remove(path);
        const PageImageWriter::Result result =
            PageImageWriter::writeImages({bandedPage({20, 20}, 5)}, "PNG", path, 1.0, {});
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(QFile::permissions(path) & checked, c.expected);
    }
    ::umask(previous);
}
