/*
 * Checks that pages painted through callbacks come out as image or PDF files, with whatever
 * exceeds the side limit cut into tiles that run across and then down. Helper pages paint bands
 * whose colour depends on position, so one pixel tells which part of the page a tile holds. The
 * tests cover the whole path of a write: asking about files in the way, rendering and encoding,
 * moving staged files into place, and reporting progress. After a failure, refusal or stop they
 * compare the folder with what it held before. Two tests change process-wide state (file size
 * limit, signal handling, umask) and restore it.
 */
#include "PageImageWriter.h"
#include "QtPrinters.h"

#include <QBuffer>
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
    // The loops start at the band edge at or before the area's corner, which keeps bands aligned
    // to the page and not to the tile: with band 20 and an area from x = 50, the first column
    // starts at 40 and has red 2. Red counts columns and green rows, both wrapping at 256. Size
    // and band are captured by value, so the page can outlive this call.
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
    // A fixed seed gives the same pixels on each run, so the encoded size doesn't vary between
    // runs.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    return {QSizeF(size), [noise](QPainter& painter, const QRectF&) { painter.drawImage(0, 0, noise); }};
}

QStringList filesIn(const QTemporaryDir& folder)
{
    // Hidden files are listed too, so a staged file left behind under a dotted name would show up.
    // Folders are not, which matters to the tests that put a folder in a file's place.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray contents(const QString& path)
{
    // A file that can't be opened reads as empty, the same as an empty one, so callers compare
    // with bytes that are not empty.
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
    // A side of exactly 100 stays whole and 101 gives a second tile one unit wide. For 250 × 120
    // the columns are 100, 100 and 50 and the rows 100 and 20, six tiles in all. A page without
    // width has no tiles.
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
    // Scale 1.0 makes one page unit one pixel, so tile sizes in files equal those on the page. The
    // empty last argument means that nobody is asked about existing files.
    const PageImageWriter::Result result = PageImageWriter::writeImages(pages, "PNG", path, 1.0, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Numbering runs on across pages: the first tile keeps the chosen name, and page two begins at
    // "Diagram 2.png". The list is in name order, where a space sorts before a full stop.
    EXPECT_EQ(filesIn(folder), (QStringList{"Diagram 1.png", "Diagram 2.png", "Diagram 3.png", "Diagram 4.png",
                                            "Diagram.png"}));
    struct Expected {
        const char* name;
        QSize size;
        QPoint probe;
        QColor color; // of the band under the probe, in page coordinates
    };
    // Probes are positions within the tile, colours follow the page. The second tile begins at x =
    // side, so its probe at 25 lies in column (side + 25) / 20. "Diagram 2.png" and "Diagram
    // 3.png" are probed on the last row before the cut and the first row after it, so a row lost
    // or repeated there would show.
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
        // Each number is parsed and printed again, so the comparison doesn't depend on how many
        // decimals the PDF writer puts out.
        QStringList numbers;
        for (const QString& number : match.next().captured(1).split(u' ', Qt::SkipEmptyParts))
            numbers.append(QString::number(number.toDouble()));
        boxes.append(numbers.join(u' '));
    }
    // With a side of 14400 the first page is 28900 × 14450: widths 14400, 14400 and 100, once with
    // height 14400 and once with 50. The small second page follows as one box.
    EXPECT_EQ(boxes, (QStringList{"0 0 14400 14400", "0 0 14400 14400", "0 0 100 14400", "0 0 14400 50",
                                  "0 0 14400 50", "0 0 100 50", "0 0 200 100"}));
}

TEST(PageImageWriter, AsksOnceNamingTheSiblingsItWouldReplace)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const QString path = dir.filePath(QStringLiteral("Diagram.png"));
    // A width of 2 × side + 1 gives tiles of side, side and 1, so the targets are "Diagram.png",
    // "Diagram 1.png" and "Diagram 2.png".
    const QList<PageImageWriter::Page> threeTiles{bandedPage({2.0 * PageImageWriter::maximumImageSide + 1, 4}, 4)};

    // The chosen file alone is asked about too.
    QFile(path).open(QIODevice::WriteOnly);
    int asked = 0;
    QStringList named;
    // The comma expressions count the question, in the second lambda also keep the names, and
    // answer true, which means go ahead and replace.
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
    // "Diagram 9.png" fits the naming pattern but lies beyond the three tiles, so it must be
    // neither named in the question nor touched.
    for (const QString& sibling : {QStringLiteral("Diagram 2.png"), QStringLiteral("Diagram 9.png")}) {
        QFile file(dir.filePath(sibling));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // With the chosen file gone, the sibling alone has to be enough to trigger the question.
    QFile(path).remove();
    auto refuse = [&](const QStringList& existing) { return ++asked, named = existing, false; };
    const PageImageWriter::Result kept = PageImageWriter::writeImages(threeTiles, "PNG", path, 1.0, refuse);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(named, QStringList{dir.filePath("Diagram 2.png")});
    // A refusal counts as cancelled and stops the whole write: the free names "Diagram.png" and
    // "Diagram 1.png" are not filled either.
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
    // The third tile is one pixel wide, so this size proves that the old text gave way to the
    // right tile.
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
    // This folder sits where the second tile should go. The chosen name "Taken.png" is free, so
    // the error has to name the tile that is blocked and not the path passed in.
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
        // Even where the first tile could have been written, nothing may remain. The blocking
        // folder itself is not in this list of files.
        EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();
    }

    // The disk fills up on the second, larger file: the first, already
    // encoded, is not put in place either. (A file size limit works for any
    // user; a read-only folder does not stop root.)
    const QString path = dir.filePath(QStringLiteral("Diagram.png"));
    // The first page is one pixel high in wide bands and encodes to less than the 4096 bytes
    // allowed below. The second has 300 × 300 × 3 = 270000 bytes of random colour, which no PNG
    // compression brings under that limit.
    const QList<PageImageWriter::Page> smallThenNoisy{
        bandedPage({PageImageWriter::maximumImageSide, 1}, 8192), noisyPage({300, 300})};
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an ordinary error that the writer can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowering just the soft limit lets any user raise it again afterwards; a lowered hard limit
    // would need privileges to undo.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const PageImageWriter::Result full = PageImageWriter::writeImages(smallThenNoisy, "PNG", path, 1.0, {});
    // The limit holds for the whole process, so it and the handler are restored before the checks,
    // which may themselves write output.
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
    // Copied before the callback is replaced, so the new one wraps the old drawing and doesn't
    // call itself.
    const auto paintBands = page.paint;
    page.paint = [paintBands, second, side](QPainter& painter, const QRectF& area) {
        // Tiles start at 0, side and 2 × side, so this holds for the third one. By then any look
        // at the target names before drawing has passed, and the clash shows up at the rename.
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
    // These two are assertions because the split below needs both headings, in this order.
    ASSERT_GT(notWrittenAt, writtenAt) << error.toStdString();
    const QString writtenPart = error.mid(writtenAt, notWrittenAt - writtenAt);
    const QString notWrittenPart = error.mid(notWrittenAt);
    EXPECT_TRUE(writtenPart.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_FALSE(writtenPart.contains(QDir::toNativeSeparators(second))) << error.toStdString();
    EXPECT_TRUE(notWrittenPart.contains(QDir::toNativeSeparators(second))) << error.toStdString();
    // The third tile was drawn and encoded but must be reported as not written, since the move
    // into place ends at the first failure.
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
    // New files start from 0666 less the mask: 022 leaves 0644, 077 leaves 0600 and 002 leaves
    // 0664. A staged file created for its owner alone and then renamed would keep 0600 and fail
    // the first and last rows.
    const Case cases[] = {
        {022, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther},
        {077, P::ReadOwner | P::WriteOwner},
        {002, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther},
    };
    // Qt also reports what the current user may do, in separate bits that depend on who runs the
    // test, so the comparison is cut down to owner, group and others.
    const QFileDevice::Permissions checked = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup
                                             | P::ExeGroup | P::ReadOther | P::WriteOther | P::ExeOther;
    // The mask can be read by this call only while setting a new one, so the old value is caught
    // here for the restore at the end.
    const mode_t previous = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ::umask(c.mask);
        // Removed so that each round creates a new file and can't inherit the permissions of the
        // one before.
        QFile::remove(path);
        const PageImageWriter::Result result =
            PageImageWriter::writeImages({bandedPage({20, 20}, 5)}, "PNG", path, 1.0, {});
        // An expectation and not an assertion: leaving the test here would skip the restoring of
        // the mask.
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(QFile::permissions(path) & checked, c.expected);
    }
    ::umask(previous);
}

namespace {

// Brings images to one pixel format, because QImage compares unequal when the formats differ.
// Bytes that don't decode stay a null image, which callers can test for.
QImage decoded(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes, "PNG");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB888);
}

// The page rendered as the writer renders a tile, straight into one image:
// the reference every faster path must match pixel for pixel.
QImage renderedDirectly(const PageImageWriter::Page& page, const QRectF& area)
{
    QImage image(QSize(int(std::ceil(area.width())), int(std::ceil(area.height()))), QImage::Format_RGB888);
    // A new QImage has undefined pixels, and parts of a page where nothing is painted must come
    // out white.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the area's corner to pixel 0, 0. Coming before the clip, it lets the clip be given in
    // page coordinates, like the drawing itself.
    painter.translate(-area.topLeft());
    painter.setClipRect(area);
    page.paint(painter, area);
    return image;
}

} // namespace

TEST(PageImageWriter, OurPngDecodesToThePixelsQtsOwnWriterKeeps)
{
    // A row of 301 pixels has 903 bytes and QImage pads it to 904, so an encoder that takes the
    // padding for pixel data fails here.
    QImage gradient(301, 17, QImage::Format_RGB888);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixelColor(x, y, QColor(x % 256, (x * y) % 256, (255 - y * 9) % 256));
    // Repeated rows with a change in the middle one (the "up" filter), and
    // runs of colour (the "sub" filter).
    QImage bars(37, 9, QImage::Format_RGB888);
    bars.fill(QColor(20, 90, 200));
    for (int x = 5; x < 30; ++x)
        bars.setPixelColor(x, 4, QColor(250, 3, 128));
    QImage noise(64, 48, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    QImage dense(8192, 3, QImage::Format_RGB888);
    dense.fill(Qt::white);
    // The one black pixel is the last of the last row, so an encoder that cuts a wide row or the
    // final row short would lose it.
    dense.setPixelColor(8191, 2, Qt::black);
    QImage dots(5, 5, QImage::Format_RGB888);
    dots.fill(Qt::white);
    // The two densities differ, so an encoder that swaps the axes is caught.
    dots.setDotsPerMeterX(2835);
    dots.setDotsPerMeterY(5670);
    dots.setPixelColor(0, 0, Qt::black);
    dots.setPixelColor(4, 4, QColor(1, 2, 3));
    QImage grey(9, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixelColor(x, y, QColor(x * 20, x * 20, x * 20));
    QImage single(1, 1, QImage::Format_RGB888);
    single.fill(QColor(7, 8, 9));

    struct Case {
        const char* name;
        QImage image;
    };
    const Case cases[] = {{"gradient, odd width", gradient}, {"bars", bars},   {"noise", noise},
                          {"tile wide", dense},              {"density", dots}, {"grey", grey},
                          {"one pixel", single}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray ours = PageImageWriter::encodedImage(c.image, "PNG");
        ASSERT_TRUE(ours.startsWith("\x89PNG"));
        QByteArray theirs;
        QBuffer buffer(&theirs);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(c.image.save(&buffer, "PNG"));
        const QImage back = decoded(ours);
        ASSERT_FALSE(back.isNull());
        // Compared with Qt's file and with the source image: PNG is lossless, so all three must
        // agree exactly.
        EXPECT_EQ(back, decoded(theirs));
        EXPECT_EQ(back, c.image.convertToFormat(QImage::Format_RGB888));
        const QImage read = QImage::fromData(ours, "PNG");
        EXPECT_EQ(read.dotsPerMeterX(), c.image.dotsPerMeterX());
        EXPECT_EQ(read.dotsPerMeterY(), c.image.dotsPerMeterY());
    }

    // Transparency is kept by handing such images to Qt's writer.
    QImage clear(3, 2, QImage::Format_ARGB32);
    clear.fill(QColor(10, 20, 30, 40));
    EXPECT_EQ(QImage::fromData(PageImageWriter::encodedImage(clear, "PNG"), "PNG").pixelColor(1, 1),
              QColor(10, 20, 30, 40));
    // So are sixteen bits a channel: an eight-bit file would round them.
    QImage deep(4, 2, QImage::Format_Grayscale16);
    for (int y = 0; y < deep.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(deep.scanLine(y));
        // An eight-bit channel widened to sixteen bits gives multiples of 257. The first value,
        // 5021, lies between 19 × 257 = 4883 and 20 × 257 = 5140, so a detour through eight bits
        // would change it.
        for (int x = 0; x < deep.width(); ++x)
            row[x] = quint16(5021 + 977 * x + 13 * y);
    }
    const QImage deepBack =
        QImage::fromData(PageImageWriter::encodedImage(deep, "PNG"), "PNG").convertToFormat(QImage::Format_Grayscale16);
    EXPECT_EQ(deepBack, deep);
}

TEST(PageImageWriter, EveryTileHoldsThePixelsOfThePageRenderedDirectly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const double side = PageImageWriter::maximumImageSide;
    // Five tiles across: drawn, empty, empty but for its last pixel, empty
    // (the size of the second), and a narrow empty one. A tile must not
    // keep the previous tile's drawing, and only a wholly white tile may
    // share another's file.
    const QSizeF size(4 * side + 5, 16);
    // The callback ignores the area and paints everything for each tile, so it is the writer's
    // clip and offset that keep the drawing in its place. The blue pixel at x = 3 × side - 1 is
    // the last column and last row of the third tile.
    const PageImageWriter::Page page{size, [side](QPainter& painter, const QRectF&) {
                                         painter.fillRect(QRectF(10, 2, side - 20, 12), QColor(200, 30, 60));
                                         painter.setPen(QPen(Qt::darkGreen, 1.5));
                                         painter.drawLine(QPointF(0, 0), QPointF(side - 1, 15));
                                         painter.fillRect(QRectF(3 * side - 1, 15, 1, 1), QColor(0, 0, 255));
                                     }};
    const QString path = dir.filePath(QStringLiteral("Wide.png"));
    const PageImageWriter::Result result = PageImageWriter::writeImages({page}, "PNG", path, 1.0, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Tiles with equal contents still count as files of their own, so five paths are listed.
    ASSERT_EQ(result.written.size(), 5);
    const QList<QRectF> areas = PageImageWriter::tiles(size, side);
    for (int i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage expected = renderedDirectly(page, areas.at(i));
        EXPECT_EQ(decoded(contents(PageImageWriter::pagePath(path, i))), expected);
    }
    // Also checked by value, without the reference: page column 3 × side - 1 less the tile's start
    // at 2 × side gives column side - 1.
    EXPECT_EQ(decoded(contents(PageImageWriter::pagePath(path, 2))).pixelColor(int(side) - 1, 15), QColor(0, 0, 255));
}

TEST(PageImageWriter, AStopPartWayLeavesTheFolderAsItWas)
{
    const double imageSide = PageImageWriter::maximumImageSide;
    const double pdfSide = PageImageWriter::maximumPdfPageSide;
    struct Case {
        const char* name;
        QString file;
        QSizeF size;
        int stopAt; // the report that answers "stop"
    };
    // Report 0 comes before any tile. Report 3 comes when all three are drawn but none has been
    // moved into place, so even the latest stop must leave the old files alone.
    const Case cases[] = {
        {"PNG after the first tile", "Plan.png", {3 * imageSide, 8}, 1},
        {"PNG before any tile", "Plan.png", {3 * imageSide, 8}, 0},
        {"PNG at the last tile", "Plan.png", {3 * imageSide, 8}, 3},
        {"JPEG after the first tile", "Plan.jpeg", {2 * imageSide, 8}, 1},
        {"PDF after the first page", "Plan.pdf", {3 * pdfSide, 20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QDir dir(folder.path());
        const QString path = dir.filePath(c.file);
        const QString suffix = QFileInfo(path).suffix();
        // The chosen file and one of its siblings are there already.
        const std::pair<QString, QByteArray> before[] = {{path, "old"},
                                                         {dir.filePath("Plan 2." + suffix), "older"},
                                                         {dir.filePath("Notes.txt"), "mine"}};
        for (const auto& [name, bytes] : before) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Listed after the old files are laid out, so it describes the folder exactly as the
        // writer finds it.
        const QStringList listed = filesIn(folder);
        QList<int> reports;
        // True means carry on. With stopAt 1 the answer is true at 0 and false at 1.
        const auto stop = [&](int done, int) { return reports.append(done), done < c.stopAt; };
        // Replacing is allowed, so if the old contents survive, that is due to the stop and not to
        // a refusal.
        const auto yes = [](const QStringList&) { return true; };
        const QList<PageImageWriter::Page> pages{bandedPage(c.size, 4)};
        const PageImageWriter::Result result = suffix == "pdf"
            ? PageImageWriter::writePdf(pages, path, stop)
            : PageImageWriter::writeImages(pages, suffix.toUpper().toLatin1(), path, 1.0, yes, stop);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.stopped);
        // Stopped and cancelled are kept apart: the first comes from the progress callback, the
        // second from a refused question.
        EXPECT_FALSE(result.cancelled);
        EXPECT_TRUE(result.written.isEmpty());
        EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(path))) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QStringLiteral("Nothing was written"))) << result.error.toStdString();
        // The report answered with false must be the last one; the writer may not call again while
        // it cleans up.
        EXPECT_EQ(reports.back(), c.stopAt);
        EXPECT_EQ(filesIn(folder), listed);
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(contents(name), bytes) << name.toStdString();
    }
}

TEST(PageImageWriter, ProgressRunsFromNothingToEveryFileOrPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const double imageSide = PageImageWriter::maximumImageSide;
    const double pdfSide = PageImageWriter::maximumPdfPageSide;
    // Two pages: three tiles across and one small page.
    const QList<PageImageWriter::Page> imagePages{bandedPage({2 * imageSide + 1, 4}, 4), bandedPage({5, 5}, 1)};
    const QList<PageImageWriter::Page> pdfPages{bandedPage({pdfSide + 1, pdfSide + 1}, 1000),
                                                bandedPage({50, 50}, 10)};
    struct Case {
        const char* name;
        // Wraps either writer behind one signature, so the same loop checks both.
        std::function<PageImageWriter::Result(const PageImageWriter::Progress&)> write;
        int total;
    };
    const Case cases[] = {
        {"images",
         [&](const PageImageWriter::Progress& progress) {
             return PageImageWriter::writeImages(imagePages, "PNG", dir.filePath("Run.png"), 1.0, {}, progress);
         },
         4},
        {"PDF",
         [&](const PageImageWriter::Progress& progress) {
             return PageImageWriter::writePdf(pdfPages, dir.filePath("Run.pdf"), progress);
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::pair<int, int>> reports;
        const PageImageWriter::Result result = c.write([&reports](int done, int total) {
            reports.append({done, total});
            return true;
        });
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        QList<std::pair<int, int>> expected;
        // From (0, total) to (total, total) with each step once and in order; a skipped or
        // repeated report makes the lists differ.
        for (int done = 0; done <= c.total; ++done)
            expected.append({done, c.total});
        EXPECT_EQ(reports, expected);
    }
    // Four images and one PDF, with no staged file left over from either run.
    EXPECT_EQ(filesIn(folder).size(), 5);
}
