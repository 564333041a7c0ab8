/*
 * Checks the rules behind an export: what each format is called and how it is written, which
 * format a typed file name means, how a name changes when a format is chosen, and why an export or
 * a target is turned down. Each test runs a table of cases through the ExportFormats functions,
 * which need no document. The functions that turn something down answer with a text, and an empty
 * text means that nothing stands in the way. Only the last test touches the disk, in a temporary
 * folder of its own.
 */
#include "ExportFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives the format's number or "none", so that a missing format compares like any other value and
// a failure prints something readable.
std::string text(const std::optional<ExportFormat>& format)
{
    return format ? std::to_string(static_cast<int>(*format)) : std::string("none");
}

} // namespace

TEST(ExportFormats, EachFormatHasItsTitleExtensionAndWriterType)
{
    struct Case {
        ExportFormat format;
        const char* title;
        const char* extension;
        // The writer's type: 0 for the two formats that are not pictures, and a number of its own
        // for each of the others.
        int formatType;
        const char* filter;
    };
    // The rows stand in the order of the format indexes, since the loop uses one index for both. A
    // new format needs its row at the matching place.
    const Case cases[] = {
        {ExportFormat::MicrosoftProject, "Microsoft Project (XML)", "xml", 0, "Microsoft Project (XML) (*.xml)"},
        {ExportFormat::Archive, "Corvane Archive (cvpz)", "cvpz", 0, "Corvane Archive (cvpz) (*.cvpz)"},
        {ExportFormat::PDF, "Portable Document Format (PDF)", "pdf", 1, "Portable Document Format (PDF) (*.pdf)"},
        {ExportFormat::PNG, "PNG image", "png", 2, "PNG image (*.png)"},
        {ExportFormat::TIFF, "TIFF image", "tiff", 3, "TIFF image (*.tiff *.tif)"},
        {ExportFormat::JPEG, "JPEG image", "jpeg", 4, "JPEG image (*.jpeg *.jpg)"},
    };
    // The loop below counts to FormatCount and reads this table by index, so a shorter table has
    // to stop the test before it reads past the end.
    ASSERT_EQ(std::size(cases), std::size_t(ExportFormats::FormatCount));
    for (int index = 0; index < ExportFormats::FormatCount; ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ExportFormats::formatFromIndex(index), c.format);
        EXPECT_EQ(ExportFormats::buttonItems().at(index), QString::fromUtf8(c.title));
        EXPECT_EQ(ExportFormats::fileTypesArray().at(index), QString::fromUtf8(c.extension));
        EXPECT_EQ(ExportFormats::extension(c.format), QString::fromUtf8(c.extension));
        EXPECT_EQ(ExportFormats::formatType(c.format), c.formatType);
        // PDF counts as a picture here along with the image formats; only the XML and the archive
        // do not.
        EXPECT_EQ(ExportFormats::isPicture(c.format), c.formatType != 0);
        // The filter for TIFF and JPEG also lists the short spelling, while extension() gives the
        // long one alone.
        EXPECT_EQ(ExportFormats::nameFilter(c.format), QString::fromUtf8(c.filter));
    }
}

TEST(ExportFormats, ContentIndexesMapToThePrintContentTypeAndOddOnesMeanChartAndOutline)
{
    struct Case {
        int index;
        ExportContent content;
        int printContentType;
    };
    // Index and print type run in opposite directions, 0, 1, 2 against 2, 1, 0, so one can't be
    // passed for the other. An index outside 0 to 3, on either side, falls back to the first
    // content.
    const Case cases[] = {
        {0, ExportContent::GanttChartAndOutline, 2},
        {1, ExportContent::GanttChart, 1},
        {2, ExportContent::Outline, 0},
        {3, ExportContent::NetworkDiagram, -1},
        {4, ExportContent::GanttChartAndOutline, 2},
        {-1, ExportContent::GanttChartAndOutline, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ExportFormats::contentFromIndex(c.index), c.content);
        EXPECT_EQ(ExportFormats::printContentType(c.content), c.printContentType);
    }
    // The titles stand in index order, so a position in this list can go straight to
    // contentFromIndex().
    EXPECT_EQ(ExportFormats::contentTitles(),
              (QStringList{QStringLiteral("Gantt Chart & Outline"), QStringLiteral("Gantt Chart"),
                           QStringLiteral("Outline"), QStringLiteral("Network Diagram")}));
}

TEST(ExportFormats, ATypedExtensionNamesItsFormatShortSpellingsAndAnyCaseIncluded)
{
    // Only the last extension counts: "plan.xml.png" is a PNG. Letter case does not matter, and an
    // ending that names no export format gives none, including the document's own cvpx.
    const std::pair<const char*, std::optional<ExportFormat>> cases[] = {
        {"plan.xml", ExportFormat::MicrosoftProject},
        {"plan.XML", ExportFormat::MicrosoftProject},
        {"plan.cvpz", ExportFormat::Archive},
        {"plan.pdf", ExportFormat::PDF},
        {"plan.png", ExportFormat::PNG},
        {"plan.tiff", ExportFormat::TIFF},
        {"plan.tif", ExportFormat::TIFF},
        {"plan.jpeg", ExportFormat::JPEG},
        {"plan.jpg", ExportFormat::JPEG},
        {"plan.JPG", ExportFormat::JPEG},
        {"plan.xml.png", ExportFormat::PNG},
        {"/home/ann/plan.pdf", ExportFormat::PDF},
        {"plan", std::nullopt},
        {"plan.", std::nullopt},
        {"plan.txt", std::nullopt},
        {"plan.cvpx", std::nullopt},
        {"Release 1.2", std::nullopt},
        // A dot that starts a name or stands in a folder's name is no extension.
        {".png", std::nullopt},
        {"/home/ann/pictures.png/plan", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, format] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(text(ExportFormats::formatForFileName(QString::fromUtf8(name))), text(format));
    }
}

TEST(ExportFormats, ChoosingAFormatRewritesOnlyAKnownExtension)
{
    struct Case {
        const char* name;
        ExportFormat format;
        const char* expected;
    };
    // A name can be treated in three ways. A known extension of another format is replaced, one
    // that already fits is left as typed, and anything else gets the new extension added at the
    // end. A replacement uses the long spelling, so "plan.tif" becomes "plan.jpeg".
    const Case cases[] = {
        {"plan.xml", ExportFormat::PNG, "plan.png"},
        {"plan.png", ExportFormat::MicrosoftProject, "plan.xml"},
        {"plan", ExportFormat::Archive, "plan.cvpz"},
        {"plan.JPG", ExportFormat::PDF, "plan.pdf"},
        {"plan.tif", ExportFormat::JPEG, "plan.jpeg"},
        // Already agreeing: the user's spelling stays.
        {"plan.jpg", ExportFormat::JPEG, "plan.jpg"},
        {"plan.TIF", ExportFormat::TIFF, "plan.TIF"},
        {"plan.PNG", ExportFormat::PNG, "plan.PNG"},
        // Text after a dot that names no format is part of the name.
        {"Release 1.2", ExportFormat::MicrosoftProject, "Release 1.2.xml"},
        {"plan.txt", ExportFormat::PNG, "plan.txt.png"},
        {"plan.cvpx", ExportFormat::Archive, "plan.cvpx.cvpz"},
        {"/home/ann/pictures.png/plan", ExportFormat::PDF, "/home/ann/pictures.png/plan.pdf"},
        {"/home/ann/plan.xml", ExportFormat::TIFF, "/home/ann/plan.tiff"},
        // No name: nothing to give an extension.
        {"", ExportFormat::PNG, ""},
        {"/home/ann/", ExportFormat::PNG, "/home/ann/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = ExportFormats::fileNameWithFormat(QString::fromUtf8(c.name), c.format);
        // An empty name and a path that ends in a slash come back unchanged. They name no file, so
        // the check that follows leaves them out.
        EXPECT_EQ(result, QString::fromUtf8(c.expected));
        // Whatever was typed, a name that comes back names the format.
        if (!QString::fromUtf8(c.expected).endsWith(u'/') && *c.expected)
            EXPECT_EQ(ExportFormats::formatForFileName(result), c.format);
    }
}

TEST(ExportFormats, WhatCannotBeWrittenSaysWhy)
{
    // As made, everything can be written. The others each take something away, and the last builds
    // on the one without chart pictures, so it lacks both kinds.
    ExportAvailability all;
    ExportAvailability untitled;
    untitled.documentSaved = false;
    ExportAvailability noTiff;
    noTiff.tiffWritable = false;
    ExportAvailability noChart;
    noChart.chartPictures = QStringLiteral("no chart pictures");
    ExportAvailability noPictures = noChart;
    noPictures.networkPictures = QStringLiteral("no network pictures");

    struct Case {
        const char* name;
        // A reference to one of the objects above, which therefore have to be declared before the
        // table and outlive it.
        const ExportAvailability& availability;
        ExportFormat format;
        ExportContent content;
        // What is said of the format alone, whatever the content. The next field is the answer for
        // format and content together, and the two can differ.
        const char* formatReason; // part of the text; empty when writable
        const char* exportReason;
    };
    // Without chart pictures PNG stays open as a format, because the network diagram can still be
    // drawn, and only the export of the chart is refused. When both kinds are missing the format
    // itself is refused, with the chart's reason even if the network diagram was chosen.
    const Case cases[] = {
        {"all, xml", all, ExportFormat::MicrosoftProject, ExportContent::NetworkDiagram, "", ""},
        {"all, tiff of the network", all, ExportFormat::TIFF, ExportContent::NetworkDiagram, "", ""},
        {"untitled, archive", untitled, ExportFormat::Archive, ExportContent::GanttChart, "save it first",
         "save it first"},
        {"untitled, xml", untitled, ExportFormat::MicrosoftProject, ExportContent::GanttChart, "", ""},
        {"untitled, png", untitled, ExportFormat::PNG, ExportContent::GanttChart, "", ""},
        {"no tiff plugin, tiff", noTiff, ExportFormat::TIFF, ExportContent::Outline, "plugin for TIFF",
         "plugin for TIFF"},
        {"no tiff plugin, png", noTiff, ExportFormat::PNG, ExportContent::Outline, "", ""},
        {"no chart, png of the chart", noChart, ExportFormat::PNG, ExportContent::GanttChart, "", "no chart pictures"},
        {"no chart, png of the network", noChart, ExportFormat::PNG, ExportContent::NetworkDiagram, "", ""},
        // The content popup is not used for the non-picture formats.
        {"no chart, xml", noChart, ExportFormat::MicrosoftProject, ExportContent::GanttChart, "", ""},
        {"no pictures, pdf", noPictures, ExportFormat::PDF, ExportContent::NetworkDiagram, "no chart pictures",
         "no chart pictures"},
        {"no pictures, archive", noPictures, ExportFormat::Archive, ExportContent::Outline, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString formatReason = ExportFormats::formatUnavailable(c.format, c.availability);
        const QString exportReason = ExportFormats::exportUnavailable(c.format, c.content, c.availability);
        // Each string contains the empty one, so the check for the text proves nothing in the
        // writable rows. This comparison is the one that catches an unexpected reason there.
        EXPECT_EQ(formatReason.isEmpty(), !*c.formatReason) << formatReason.toStdString();
        EXPECT_TRUE(formatReason.contains(QString::fromUtf8(c.formatReason))) << formatReason.toStdString();
        EXPECT_EQ(exportReason.isEmpty(), !*c.exportReason) << exportReason.toStdString();
        EXPECT_TRUE(exportReason.contains(QString::fromUtf8(c.exportReason))) << exportReason.toStdString();
    }
    // The outline shares the chart's reason, while the network diagram has its own.
    EXPECT_EQ(ExportFormats::contentUnavailable(ExportContent::Outline, noChart), QStringLiteral("no chart pictures"));
    EXPECT_TRUE(ExportFormats::contentUnavailable(ExportContent::NetworkDiagram, noChart).isEmpty());
}

TEST(ExportFormats, TheDocumentsOwnPackageAndWhatIsInItAreRefused)
{
    // Removes itself and all that was made in it when the test ends, including after a failed
    // assertion.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    // The document's package is a folder, and one call makes it together with the folder inside
    // it.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("plan.cvpx/Bases")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("exports")));
    // The first argument is what the link points to and the second is the link, so a path through
    // "linked" ends up inside the package although its text does not say so.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("plan.cvpx")), dir.filePath(QStringLiteral("linked"))));
    // A link to a file not made yet: writing through it would make it.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("plan.cvpx/new.xml")), dir.filePath(QStringLiteral("dangling.xml"))));
    // Left empty; its presence is enough to make it the one target in the table that asks to be
    // replaced.
    QFile older(dir.filePath(QStringLiteral("older.xml")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    const QString package = dir.filePath(QStringLiteral("plan.cvpx"));

    struct Case {
        const char* name;
        QString target;
        // Empty for an untitled document. It has no package to protect, so even a path inside the
        // folder plan.cvpx is allowed then.
        QString documentPath;
        const char* refused; // part of the reason; empty when allowed
        bool asksToReplace;
    };
    // Text alone can't settle these cases. "plan.cvpx.xml" begins with the package's path yet lies
    // beside it, while "exports/../plan.cvpx" begins differently and is the package. The paths
    // have to be resolved, links included, and compared folder by folder.
    const Case cases[] = {
        {"beside the package", dir.filePath(QStringLiteral("plan.xml")), package, "", false},
        {"a sibling whose name starts like the package", dir.filePath(QStringLiteral("plan.cvpx.xml")), package, "",
         false},
        {"a file that exists", dir.filePath(QStringLiteral("older.xml")), package, "", true},
        {"in another folder", dir.filePath(QStringLiteral("exports/plan.png")), package, "", false},
        {"the package itself", package, package, "own file", false},
        {"the package through ..", dir.filePath(QStringLiteral("exports/../plan.cvpx")), package, "own file", false},
        {"inside the package", dir.filePath(QStringLiteral("plan.cvpx/plan.xml")), package, "inside", false},
        {"deep inside the package", dir.filePath(QStringLiteral("plan.cvpx/Bases/plan.cvpz")), package, "inside",
         false},
        {"inside the package through a link", dir.filePath(QStringLiteral("linked/plan.xml")), package, "inside",
         false},
        {"inside the package through a link to a file not there yet", dir.filePath(QStringLiteral("dangling.xml")),
         package, "inside", false},
        {"a folder", dir.filePath(QStringLiteral("exports")), package, "is a folder", false},
        {"a folder that does not exist", dir.filePath(QStringLiteral("missing/plan.xml")), package, "does not exist",
         false},
        {"no name", QString(), package, "Type a name", false},
        {"blank", QStringLiteral("  "), package, "Type a name", false},
        {"untitled document", dir.filePath(QStringLiteral("plan.cvpx.xml")), QString(), "", false},
        {"untitled document, into a package folder", dir.filePath(QStringLiteral("plan.cvpx/plan.xml")), QString(), "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reason = ExportFormats::refusal(c.target, c.documentPath);
        EXPECT_EQ(reason.isEmpty(), !*c.refused) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.refused))) << reason.toStdString();
        // Asked of the target alone, without the document. Folders that exist, such as the package
        // and "exports", give no question about replacing, since they are refused anyway.
        EXPECT_EQ(ExportFormats::asksToReplace(c.target), c.asksToReplace);
    }
}
