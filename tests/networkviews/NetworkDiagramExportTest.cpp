/*
 * Exports whole diagrams to PDF, PNG, TIFF and JPEG in temporary folders and checks the files that
 * come out. printArea works out the expected area with an organizer of its own, and pixels turns
 * it into an image size. A diagram wider than PageImageWriter::maximumImageSide is written as
 * tiles, the first under the given name and the second with a number added. Two callbacks steer an
 * export: one is asked about existing tile files, the other hears the progress and can stop it. A
 * refusal or a stop must leave the folder unchanged.
 */
#include "DiagramPlan.h"
#include "PixelProbe.h"
#include "NDFontTextMeasurer.h"
#include "NamedColors.h"
#include "NetworkDiagramExport.h"
#include "NetworkDiagramPrintView.h"
#include "ProjectOrginizer.h"
#include "ThemedPainting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Export formats as File > Export numbers them.
constexpr int pdf = 1, png = 2, tiff = 3, jpeg = 4;

// The area the export covers, worked out as the export does on its copy.
QRectF printArea(const CVDocument& document)
{
    const NDFontTextMeasurer measurer;
    NetworkDiagramOrganizer organizer(measurer);
    // setDocument takes a pointer to non-const, hence the cast; the organizer is detached again
    // once the area has been copied out.
    organizer.setDocument(const_cast<CVDocument*>(&document));
    organizer.drawTasksAndConnectsWithSavedSelected(true);
    const QRectF area = organizer.visiblePrintRect();
    organizer.setDocument(nullptr);
    return area;
}

QStringList filesIn(const QTemporaryDir& folder)
{
    // Hidden files count too, so a temporary file left behind would show up; sorting by name lets
    // whole lists be compared.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}


QSize pixels(const QRectF& area)
{
    // Rounded up, so that a partly covered last pixel is kept: 830.4 by 220 gives 831 by 220.
    return QSize(int(std::ceil(area.width())), int(std::ceil(area.height())));
}

// A chain of `count` tasks, each linked to the next: one row of boxes.
void addChain(DiagramPlan& plan, int count)
{
    QString previous;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("T%1").arg(i);
        plan.add(name);
        if (!previous.isEmpty())
            plan.link(previous, name);
        previous = name;
    }
}

// A chain of 30 tasks, whose diagram is two tiles wide, exported to
// "Chain.png" in a folder of its own.
struct ChainInFolder {
    // The order of the members matters: dir is made from folder and path from dir, and the tests
    // unpack all four by position.
    DiagramPlan plan;
    QTemporaryDir folder;
    QDir dir{folder.path()};
    QString path = dir.filePath(QStringLiteral("Chain.png"));

    ChainInFolder() { addChain(plan, 30); }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(NetworkDiagramExport, AnEmptyDiagramExportsNothingAndSaysSo)
{
    DiagramPlan plan;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& [format, name] : {std::pair{pdf, "Plan.pdf"}, std::pair{png, "Plan.png"}}) {
        SCOPED_TRACE(name);
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
        const PageImageWriter::Result result = NetworkDiagramExport::exportDiagram(*plan.document, format, path, {});
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(name))) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QStringLiteral("empty"))) << result.error.toStdString();
    }
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST(NetworkDiagramExport, TheImageHoldsEveryBoxOfThreeColumnsAndTwoRows)
{
    DiagramPlan plan;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        plan.add(name);
    // Two separate chains of three, A-B-C and D-E-F, give the two rows; F ends the second one, so
    // its box is the one farthest right and down.
    plan.link("A", "B");
    plan.link("B", "C");
    plan.link("D", "E");
    plan.link("E", "F");
    plan.document->projectOrganizer()->selectedTaskID = {plan.id("B")};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const QRectF area = printArea(*plan.document);
    for (const auto& [format, name] : {std::pair{png, "Grid.png"}, std::pair{tiff, "Grid.tiff"},
                                       std::pair{jpeg, "Grid.jpg"}}) {
        SCOPED_TRACE(name);
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
        const PageImageWriter::Result result = NetworkDiagramExport::exportDiagram(*plan.document, format, path, {});
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.written, QStringList{path});
        const QImage image(path);
        EXPECT_EQ(image.size(), pixels(area));
        if (format == png) {
            // The last column's lower box is drawn whole, its border in the
            // light colour whatever the session's appearance.
            const NDFontTextMeasurer measurer;
            NetworkDiagramOrganizer organizer(measurer);
            organizer.setDocument(plan.document.get());
            organizer.drawTasksAndConnectsWithSavedSelected(true);
            // The image starts at the area's corner, so the frame is shifted by it: with the area
            // at x 10, a box at x 610 is drawn at 600.
            const QRectF last = organizer.taskViewForID(plan.id("F"))->frame.translated(-area.topLeft());
            organizer.setDocument(nullptr);
            const QColor border =
                ThemedPainting::toQColor(*NamedColors::shared().color("NDTViewBorder", NamedColors::Appearance::Light));
            EXPECT_TRUE(near(image.pixelColor(QPoint(int(last.left()), int(last.center().y()))), border));
            EXPECT_GE(area.width(), last.right() + 10);
            EXPECT_GE(area.height(), last.bottom() + 10);
        }
    }
    // The export drew a copy: the document's own selection is as it was.
    EXPECT_EQ(plan.document->projectOrganizer()->selectedTaskID, std::vector<qint64>{plan.id("B")});

    const QString pdfPath = QDir(folder.path()).filePath(QStringLiteral("Grid.pdf"));
    ASSERT_TRUE(NetworkDiagramExport::exportDiagram(*plan.document, pdf, pdfPath, {}).ok);
    QFile written(pdfPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so binary streams in the PDF do not disturb the
    // search for the page box.
    const QString text = QString::fromLatin1(written.readAll());
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(text);
    ASSERT_TRUE(box.hasMatch());
    // One diagram unit is one PDF point, and the page is rounded up as the image is.
    EXPECT_EQ(box.captured(1).toDouble(), std::ceil(area.width()));
    EXPECT_EQ(box.captured(2).toDouble(), std::ceil(area.height()));
}

TEST(NetworkDiagramExport, ALongChainIsWrittenAsTilesAfterAskingOnceAboutTheSiblings)
{
    ChainInFolder chain;
    ASSERT_TRUE(chain.folder.isValid());
    const auto& [plan, folder, dir, path] = chain;
    // This is the second tile's name. The first, Chain.png, does not exist yet, so the question
    // must list this file alone.
    QFile sibling(dir.filePath(QStringLiteral("Chain 1.png")));
    ASSERT_TRUE(sibling.open(QIODevice::WriteOnly));
    sibling.write("keep");
    sibling.close();

    QList<QStringList> asked;
    // The comma notes the question, then answers false: the export must end as cancelled and write
    // not even the first tile.
    const PageImageWriter::Result kept = NetworkDiagramExport::exportDiagram(
        *plan.document, png, path, [&asked](const QStringList& existing) { return asked.append(existing), false; });
    EXPECT_TRUE(kept.cancelled);
    EXPECT_EQ(asked, QList<QStringList>{QStringList{sibling.fileName()}});
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Chain 1.png")});

    const PageImageWriter::Result tiled = NetworkDiagramExport::exportDiagram(
        *plan.document, png, path, [&asked](const QStringList& existing) { return asked.append(existing), true; });
    ASSERT_TRUE(tiled.ok) << tiled.error.toStdString();
    // One question for each of the two exports, not one for each tile.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Chain 1.png"), QStringLiteral("Chain.png")}));
    const QSize whole = pixels(printArea(*plan.document));
    // Without this the diagram would fit one image and the sizes below would prove nothing. The
    // first tile takes the full side and the second what is left; a side of 1000 and a width of
    // 1300 would give 1000 and 300.
    ASSERT_GT(whole.width(), PageImageWriter::maximumImageSide);
    EXPECT_EQ(QImage(path).size(), QSize(PageImageWriter::maximumImageSide, whole.height()));
    EXPECT_EQ(QImage(sibling.fileName()).size(),
              QSize(whole.width() - PageImageWriter::maximumImageSide, whole.height()));
}

TEST(NetworkDiagramExport, EachTileHoldsThePixelsOfTheDiagramRenderedAndEncodedByQt)
{
    ChainInFolder chain;
    ASSERT_TRUE(chain.folder.isValid());
    const auto& [plan, folder, dir, path] = chain;
    const PageImageWriter::Result result = NetworkDiagramExport::exportDiagram(*plan.document, png, path, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.written.size(), 2);

    // The slow way: the whole diagram in one image through Qt's own PNG
    // writer and reader, each tile then cut from it.
    const std::unique_ptr<NetworkDiagramPrintView> view = NetworkDiagramPrintView::create(*plan.document);
    const std::optional<PageImageWriter::Page> page = NetworkDiagramExport::page(view->organizer());
    ASSERT_TRUE(page);
    QImage whole(pixels(QRectF(QPointF(), page->size)), QImage::Format_RGB888);
    // A new QImage holds undefined pixels, so the paper has to be filled before painting.
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF all(QPointF(), page->size);
        painter.setClipRect(all);
        page->paint(painter, all);
    }
    const QString slowPath = dir.filePath(QStringLiteral("Slow.png"));
    QImageWriter slow(slowPath, "png");
    ASSERT_TRUE(slow.write(whole));
    const int previousLimit = QImageReader::allocationLimit();
    // 0 lifts the reader's limit on image memory, which the whole diagram could exceed. The limit
    // is global to the process, so it is put back right after the image is read.
    QImageReader::setAllocationLimit(0);
    // The reference and the tiles are converted to one format, because QImage treats images of
    // different formats as unequal.
    const QImage reference = QImage(slowPath).convertToFormat(QImage::Format_RGB888);
    QImageReader::setAllocationLimit(previousLimit);
    ASSERT_EQ(reference.size(), whole.size());
    const QList<QRectF> tiles = PageImageWriter::tiles(QSizeF(whole.size()), PageImageWriter::maximumImageSide);
    ASSERT_EQ(tiles.size(), 2);
    for (int i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage tile = QImage(result.written.at(i)).convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(tile, reference.copy(tiles.at(i).toRect()));
    }
}

TEST(NetworkDiagramExport, ACancelAfterTheFirstTileLeavesTheFolderAsItWas)
{
    ChainInFolder chain;
    ASSERT_TRUE(chain.folder.isValid());
    const auto& [plan, folder, dir, path] = chain;
    const std::pair<QString, QByteArray> before[] = {{path, "old"}, {dir.filePath("Chain 1.png"), "older"}};
    for (const auto& [name, bytes] : before) {
        // The file closes at the end of each round, so the old bytes are written out before the
        // export starts.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QList<int> reports;
    const PageImageWriter::Result result = NetworkDiagramExport::exportDiagram(
        *plan.document, png, path, [](const QStringList&) { return true; },
        [&reports](int done, int total) {
            reports.append(done);
            EXPECT_EQ(total, 2);
            // True after report 0, false after report 1: the export stops once the first of two
            // tiles is done, and no report of 2 follows.
            return done < 1;
        });
    // The progress callback leads to stopped, while a refused question about existing files leads
    // to cancelled.
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("Chain.png"))) << result.error.toStdString();
    EXPECT_EQ(reports, (QList<int>{0, 1}));
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Chain 1.png"), QStringLiteral("Chain.png")}));
    // One tile was already done when the stop came, yet both old files must still hold their
    // bytes.
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(contents(name), bytes) << name.toStdString();
}
