/*
 * Exports small plans to pictures and PDFs, then checks both the returned result and what is
 * really on disk. Each test builds its own plan and temporary folder, which goes away with its
 * contents at the end, so no state passes between tests and their order does not matter. For a
 * plan with items the expected size comes from the print frame of a view on the same document. An
 * export that is refused has to name the file in its error, and one that is refused or stopped has
 * to leave no file behind.
 */
#include "PrintPlan.h"

#include "ChartSizes.h"
#include "PrintView.h"
#include "ProjectOrginizer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The format numbers as exportDocument takes them; the unknown-format test passes 5 because it
// lies outside this set.
constexpr int pdf = 1, png = 2, tiff = 3, jpeg = 4;

// Hidden files count too, so a dot-named partial file left by a failed export would show up.
// Subfolders are not listed.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Rounds each side up on its own, so a part of a point still gets a whole pixel: 100.2 x 50 gives
// 101 x 50.
QSize pixels(const QRectF& area)
{
    return QSize(int(std::ceil(area.width())), int(std::ceil(area.height())));
}

QRectF printFrame(const CVDocument& document, int type)
{
    return PrintView::create(document, type)->printFrame();
}

} // namespace

TEST(PrintViewExport, PicturesAreThePrintedRegionAtOnePixelAPoint)
{
    PrintPlan plan;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    for (const int type : {PrintView::OutlineContent, PrintView::ChartContent, PrintView::ChartAndOutlineContent}) {
        const QRectF frame = printFrame(*plan.document, type);
        for (const auto& [format, extension] : {std::pair{png, "png"}, std::pair{tiff, "tiff"}, std::pair{jpeg, "jpg"}}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << extension);
            // TIFF support is an optional Qt image plugin; without it only this format is passed
            // over and the loop goes on to JPEG.
            if (format == tiff && !QImageWriter::supportedImageFormats().contains("tiff"))
                continue;
            const QString path = dir.filePath(QStringLiteral("Plan %1.%2").arg(type).arg(QLatin1String(extension)));
            const PageImageWriter::Result result = PrintView::exportDocument(*plan.document, type, format, path, {});
            ASSERT_TRUE(result.ok) << result.error.toStdString();
            EXPECT_EQ(result.written, QStringList{path});
            // Reads the file back, so this covers its content as well: a picture that cannot be
            // decoded is a null image of size 0 x 0 and fails here.
            EXPECT_EQ(QImage(path).size(), pixels(frame));
        }
    }
}

TEST(PrintViewExport, APdfHasOnePageTheSizeOfThePrintedRegion)
{
    PrintPlan plan;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const int type : {PrintView::OutlineContent, PrintView::ChartContent, PrintView::ChartAndOutlineContent}) {
        SCOPED_TRACE(type);
        const QRectF frame = printFrame(*plan.document, type);
        const QString path = QDir(folder.path()).filePath(QStringLiteral("Plan %1.pdf").arg(type));
        const PageImageWriter::Result result = PrintView::exportDocument(*plan.document, type, pdf, path, {});
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Latin-1 maps every byte to one character, so the binary streams in the PDF cannot upset
        // the search for the plain-text page entry.
        const QString text = QString::fromLatin1(written.readAll());
        const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        QRegularExpressionMatchIterator boxes = mediaBox.globalMatch(text);
        ASSERT_TRUE(boxes.hasNext());
        const QRegularExpressionMatch box = boxes.next();
        // A second MediaBox would mean the region was split over further pages.
        EXPECT_FALSE(boxes.hasNext());
        // The box starts at 0 0, so its last two numbers are the width and height. They are
        // compared exactly, which works because the expected sides are whole numbers.
        EXPECT_EQ(box.captured(1).toDouble(), std::ceil(frame.width()));
        EXPECT_EQ(box.captured(2).toDouble(), std::ceil(frame.height()));
    }
}

TEST(PrintViewExport, ExportingLeavesTheDocumentAsItWas)
{
    PrintPlan plan;
    // A selection, a shown resource and a collapsed group give the export something to disturb;
    // with default values a reset would go unnoticed.
    plan.document->projectOrganizer()->selectedTaskID = {plan.id(QStringLiteral("Pour"))};
    plan.project()->setShowingResources({7});
    plan.item(QStringLiteral("Phase"))->asGroup()->setCollapsedInUI(true);
    // Taken after the setup, so that only a change made by the export itself can make the later
    // comparison fail.
    const bool edited = plan.document->isDocumentEdited();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const PageImageWriter::Result result = PrintView::exportDocument(
        *plan.document, PrintView::ChartAndOutlineContent, png, QDir(folder.path()).filePath("Plan.png"), {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(plan.document->projectOrganizer()->selectedTaskID, std::vector<qint64>{plan.id(QStringLiteral("Pour"))});
    EXPECT_EQ(plan.project()->showingResources(), std::vector<qint64>{7});
    EXPECT_TRUE(plan.item(QStringLiteral("Phase"))->asGroup()->collapsedInUI());
    EXPECT_EQ(plan.document->isDocumentEdited(), edited);
    // The copy's drawing lock stays with the copy.
    EXPECT_FALSE(plan.document->undoRedoManager()->isLocked());
}

TEST(PrintViewExport, AnEmptyPlanPrintsTheOutlineHeaderAndRefusesAChartWithTheFileName)
{
    DiagramPlan empty;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    struct Case {
        int type;
        const char* file;
        bool written;
        // Compared only for the rows that are written; the refused chart has no picture to
        // measure.
        double height;
    };
    const Case cases[] = {
        {PrintView::OutlineContent, "Outline.png", true, ChartSizes::headerHeight},
        {PrintView::ChartAndOutlineContent, "Both.png", true, 40.0},
        {PrintView::ChartContent, "Chart.png", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        const PageImageWriter::Result result = PrintView::exportDocument(*empty.document, c.type, png, path, {});
        EXPECT_EQ(result.ok, c.written) << result.error.toStdString();
        if (c.written) {
            // The cast cuts a fraction while pictures round up, so a height such as 40.5 in the
            // table would fail here (40 against 41).
            EXPECT_EQ(QImage(path).height(), int(c.height));
        } else {
            EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.file))) << result.error.toStdString();
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

TEST(PrintViewExport, AnUnknownFormatWritesNothingAndSaysSo)
{
    PrintPlan plan;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath("Plan.bmp");
    const PageImageWriter::Result result = PrintView::exportDocument(*plan.document, PrintView::ChartContent, 5, path, {});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("Plan.bmp"))) << result.error.toStdString();
    // Looks at the whole folder and not just the path, which also catches a file written under
    // another name.
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
}

// (A read-only folder does not stop root, which runs the tests here, and a
// forked child cannot paint once Qt's painting threads run: a file where
// the folder should be stops every user.)
TEST(PrintViewExport, AnUnwritableFolderIsReportedWithTheFileAndNothingIsWritten)
{
    PrintPlan plan;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString blocked = QDir(folder.path()).filePath(QStringLiteral("Blocked"));
    QFile file(blocked);
    // Opening for writing creates the empty file. Blocked/Plan.pdf then has a plain file as its
    // parent, so it cannot be created.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const auto& [format, name] : {std::pair{pdf, "Plan.pdf"}, std::pair{png, "Plan.png"}}) {
        SCOPED_TRACE(name);
        const QString path = QDir(blocked).filePath(QString::fromLatin1(name));
        const PageImageWriter::Result result =
            PrintView::exportDocument(*plan.document, PrintView::ChartContent, format, path, {});
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(name))) << result.error.toStdString();
    }
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("Blocked")});
}

TEST(PrintViewExport, TheExportReportsItsProgressAndStopsWhenToldWritingNothing)
{
    PrintPlan plan;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& [format, name] : {std::pair{png, "Plan.png"}, std::pair{pdf, "Plan.pdf"}}) {
        SCOPED_TRACE(name);
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
        QList<std::pair<int, int>> reports;
        // The callback notes the report and then, through the comma operator, returns false, which
        // tells the export to stop.
        const PageImageWriter::Result stopped = PrintView::exportDocument(
            *plan.document, PrintView::ChartAndOutlineContent, format, path, {},
            [&reports](int done, int total) { return reports.append({done, total}), false; });
        EXPECT_TRUE(stopped.stopped);
        EXPECT_FALSE(stopped.ok);
        // The first report comes before the only page is done, so stopping there leaves just 0 of
        // 1. The extra parentheses keep the macro from splitting the list at its commas.
        EXPECT_EQ(reports, (QList<std::pair<int, int>>{{0, 1}}));
        EXPECT_TRUE(filesIn(folder.path()).isEmpty());

        // Without this the 0 of 1 from the stopped run would stand in front of the reports of the
        // full run.
        reports.clear();
        const PageImageWriter::Result written = PrintView::exportDocument(
            *plan.document, PrintView::ChartAndOutlineContent, format, path, {},
            [&reports](int done, int total) { return reports.append({done, total}), true; });
        ASSERT_TRUE(written.ok) << written.error.toStdString();
        EXPECT_EQ(reports, (QList<std::pair<int, int>>{{0, 1}, {1, 1}}));
        EXPECT_EQ(filesIn(folder.path()), QStringList{QString::fromLatin1(name)});
        // The next format uses the same folder and expects it to be empty after its stopped run,
        // so Plan.png has to go before the PDF's turn.
        QFile::remove(path);
    }
}
