/*
 * Takes plans from Microsoft Project XML files into CV documents and back out, through real files
 * in a temporary folder. Most tests write a plan to that folder, import it with
 * XMLProjectDocument::importFile and then look at the document, the error and the log that come
 * back. Plans are compared as lists of lines from describe, taken before and after a save, an
 * export or a reopening. The texts helper strips the time from each log line and checks its form,
 * so the tests can compare the bare messages.
 */
#include "XMLProjectDocument.h"

#include "CVDocument.h"
#include "MSPPlanDescription.h"
#include "MSPTestData.h"
#include "Project.h"
#include "ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Must stand above SmallPlan, which is built from it at start-up: globals of one source file are
// initialised from top to bottom.
const QByteArray Namespace = "xmlns=\"http://schemas.microsoft.com/project\"";

// Two linked tasks under a summary task, one staffed, on the file's calendar.
const QByteArray SmallPlan = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project " + Namespace
    + "><Title>Kitchen</Title><StartDate>2024-03-04T08:00:00</StartDate><FinishDate>2024-03-29T17:00:00</FinishDate>"
      "<CurrencyCode>CHF</CurrencyCode><CalendarUID>1</CalendarUID>"
      "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar></Calendars>"
      "<Tasks><Task><UID>0</UID><ID>0</ID><Name>Kitchen</Name><Summary>1</Summary><OutlineLevel>0</OutlineLevel></Task>"
      "<Task><UID>1</UID><ID>1</ID><Name>Build</Name><Summary>1</Summary><OutlineLevel>1</OutlineLevel></Task>"
      "<Task><UID>2</UID><ID>2</ID><Name>Walls</Name><OutlineLevel>2</OutlineLevel>"
      "<Duration>PT16H0M0S</Duration></Task>"
      "<Task><UID>3</UID><ID>3</ID><Name>Paint</Name><OutlineLevel>2</OutlineLevel><Duration>PT8H0M0S</Duration>"
      "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>1</Type></PredecessorLink></Task></Tasks>"
      "<Resources><Resource><UID>1</UID><ID>1</ID><Name>Ann</Name><Type>1</Type></Resource></Resources>"
      "<Assignments><Assignment><UID>1</UID><TaskUID>2</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units>"
      "</Assignment></Assignments></Project>";

// gtest makes a new fixture for each test, so the tests can reuse file names without seeing one
// another's files.
class XMLProjectDocumentTest : public ::testing::Test {
protected:
    // The folder and what is in it are deleted when the fixture is destroyed.
    QTemporaryDir folder;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unusable folder.
        ASSERT_TRUE(folder.isValid());
    }

    // Opening with WriteOnly empties a file that is already there, so a name can be used again.
    // The QFile closes as the function returns, so the bytes are out before the caller reads the
    // path.
    QString write(const QString& name, const QByteArray& contents)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(contents), contents.size());
        return path;
    }

    // The texts of the dated lines, checking each line's form on the way.
    static QStringList texts(const QString& log)
    {
        // The three captures are the time to the second, the number after the dot and the message.
        static const QRegularExpression dated(
            QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\.(\\d+) (.*)$"));
        QStringList found;
        EXPECT_TRUE(log.endsWith(u'\n'));
        // The log ends with a newline, so a plain split would give an empty last piece that fails
        // the match.
        for (const QString& line : log.split(u'\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = dated.match(line);
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            // The milliseconds of the day agree with the time before them.
            const QDateTime at = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const qint64 ms = match.captured(2).toLongLong();
            // Only whole seconds can be compared, since the printed time has nothing finer. For
            // 09:30:00.34200005 both sides give 34200.
            EXPECT_EQ(ms / 1000, at.time().msecsSinceStartOfDay() / 1000) << line.toStdString();
            found << match.captured(3);
        }
        return found;
    }
};

} // namespace

TEST_F(XMLProjectDocumentTest, TheImportLogWritesTheTimeInGMTWithTheMillisecondsOfTheDay)
{
    // Berlin is one hour ahead of GMT on this date, so 10:30 becomes 09:30. Nine and a half hours
    // are 34,200 seconds, which with the 5 ms gives 34200005. The number after the dot is
    // therefore no fraction of a second.
    const QDateTime berlin(QDate(2024, 3, 4), QTime(10, 30, 0, 5), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(CVDocument::logLine(berlin, QStringLiteral("Process XML DOM ...")),
              QStringLiteral("2024-03-04 09:30:00.34200005 Process XML DOM ...\n"));

    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    // Checked without texts, which expects a closing newline and would fail on an empty log.
    EXPECT_TRUE(document->logImport().isEmpty());
    document->addLog(QStringLiteral("first"));
    document->addLog(QStringLiteral("second"));
    EXPECT_EQ(texts(document->logImport()), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(XMLProjectDocumentTest, AFileOpensAsANewUntitledEditedDocumentWithItsPlanSettingsAndLog)
{
    const QString path = write(QStringLiteral("kitchen.xml"), SmallPlan);
    XMLProjectDocument::ImportResult imported = XMLProjectDocument::importFile(path, QStringLiteral("Untitled 2"));
    ASSERT_TRUE(imported.document) << imported.error.toStdString() << imported.log.toStdString();
    // The document belongs to the import result, so this reference is good only while that lives.
    CVDocument& document = *imported.document;
    // With no file URL and the edited mark set, the document counts as unsaved work and is not
    // tied to the XML file it came from.
    EXPECT_TRUE(document.fileURL().isEmpty());
    EXPECT_EQ(document.displayName(), QStringLiteral("Untitled 2"));
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_EQ(document.projectSettings()->currency().ISOcode(), QStringLiteral("CHF"));
    Project* project = document.project();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->title(), QStringLiteral("Kitchen"));
    // The file has four Task elements, but the one at outline level 0 stands for the project
    // itself and does not become a task.
    EXPECT_EQ(project->taskCount(), 3);
    EXPECT_EQ(project->relations().size(), 1u);
    EXPECT_EQ(project->resourcesOrder().size(), 1u);
    // The default plan of a new document is gone, not merged.
    for (TaskProtocolMTG* item : project->items())
        EXPECT_NE(item->title(), QStringLiteral("Task 1"));

    const QStringList lines = texts(document.logImport());
    EXPECT_EQ(document.logImport(), imported.log);
    // Fatal, because the checks below need the four opening lines and the closing one.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{QStringLiteral("Importing XML (MSPDI) file to CV document bundle..."),
                           QStringLiteral("Input:'%1'").arg(QFileInfo(path).absoluteFilePath()),
                           QStringLiteral("Begin loading XML document ..."), QStringLiteral("Process XML DOM ...")}));
    EXPECT_EQ(lines.last(), QStringLiteral("End loading XML document ..."));
    // A clean import logs exactly five lines, so a longer log and the mended flag must go
    // together.
    EXPECT_EQ(imported.mended, lines.size() > 5);
}

TEST_F(XMLProjectDocumentTest, AnImportedDocumentSavesAsAPackageThatOpensWithTheSamePlan)
{
    const QString path = write(QStringLiteral("kitchen.xml"), SmallPlan);
    XMLProjectDocument::ImportResult imported = XMLProjectDocument::importFile(path, QStringLiteral("Untitled"));
    ASSERT_TRUE(imported.document);
    // Taken as text before the save, so a change that saving makes to the plan would show up in
    // the comparison.
    const QStringList before = describe(*imported.document->project());
    QString error;
    ASSERT_TRUE(imported.document->saveAs(folder.filePath(QStringLiteral("Kitchen.cvpx")), &error))
        << error.toStdString();
    EXPECT_FALSE(imported.document->isDocumentEdited());
    std::unique_ptr<CVDocument> reopened = CVDocument::open(folder.filePath(QStringLiteral("Kitchen.cvpx")), &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    expectSameLines(before, describe(*reopened->project()));
    // The currency is kept in the settings, not the project, so it is checked on its own.
    EXPECT_EQ(reopened->projectSettings()->currency().ISOcode(), QStringLiteral("CHF"));
    // The source file is never written.
    EXPECT_EQ(MSPTestData::contents(path), SmallPlan);
}

TEST_F(XMLProjectDocumentTest, BadFilesGiveNoDocumentButTheReasonAndTheLog)
{
    struct Case {
        const char* what;
        QByteArray contents;
        const char* reason;
        // Only the size row sets its own limit; the others get the default one.
        qint64 maxBytes = MSPXmlLimits().maxBytes;
    };
    const QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                              "<Project "
        + Namespace + "><Title>&c;</Title></Project>";
    // Each entity refers to the other, so expanding them would never end. The import has to refuse
    // the file without trying.
    const QByteArray recursive = "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>"
                                 "<Project "
        + Namespace + "><Title>&a;</Title></Project>";
    // Built from the default limit, so the value stays ten bytes too long if that limit changes.
    const QByteArray hugeAttribute =
        "<Project " + Namespace + " note=\"" + QByteArray(MSPXmlLimits().maxValueBytes + 10, 'x') + "\"/>";
    // The last row is the same plan that imports well elsewhere, now with a limit of 100 bytes, so
    // its size is the only ground for refusing it.
    const std::vector<Case> cases = {
        {"empty", "", "XML"},
        {"not XML", "Kitchen plan, March", "XML"},
        {"wrong root", "<html><body>Kitchen</body></html>", "<html>"},
        {"no namespace", "<Project><Title>Kitchen</Title></Project>", "namespace"},
        {"wrong namespace", "<Project xmlns=\"http://example.com/plan\"><Title>Kitchen</Title></Project>", "namespace"},
        {"truncated", SmallPlan.left(SmallPlan.size() / 2), ""},
        {"billion laughs", laughs, ""},
        {"recursive entities", recursive, ""},
        {"huge attribute", hugeAttribute, ""},
        {"larger than allowed", SmallPlan, "bytes", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row writes over the same file, so the error can be checked for one fixed name.
        const QString path = write(QStringLiteral("bad.xml"), c.contents);
        const XMLProjectDocument::ImportResult result =
            XMLProjectDocument::importFile(path, QStringLiteral("Untitled"), c.maxBytes);
        EXPECT_FALSE(result.document);
        EXPECT_TRUE(result.error.contains(QStringLiteral("“bad.xml”"))) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.reason))) << result.error.toStdString();
        const QStringList lines = texts(result.log);
        // Fatal, because the lines below are picked by position, both from the start and back from
        // the end.
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines.at(1), QStringLiteral("Input:'%1'").arg(path));
        // The reason the alert gives is the log's line before its end.
        EXPECT_TRUE(result.error.endsWith(lines.at(lines.size() - 3))) << lines.at(lines.size() - 3).toStdString();
        // Any text ends with an empty one, so without this check an empty reason would pass the
        // comparison above.
        EXPECT_FALSE(lines.at(lines.size() - 3).isEmpty());
        // These two lines close the log whatever the reason was, which is why the reason stands
        // third from the end.
        EXPECT_EQ(lines.mid(lines.size() - 2),
                  (QStringList{QStringLiteral("Source XML DOM is not a valid MSPDI document."),
                               QStringLiteral("Import FAILED.")}));
    }

    // A file that cannot be read at all has no log: nothing was imported.
    const XMLProjectDocument::ImportResult missing =
        XMLProjectDocument::importFile(folder.filePath(QStringLiteral("gone.xml")), QStringLiteral("Untitled"));
    // Unlike the rows above, there is no content to judge here, so the error has to tell the whole
    // story.
    EXPECT_FALSE(missing.document);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("“gone.xml”"))) << missing.error.toStdString();
    EXPECT_TRUE(missing.log.isEmpty());
}

TEST_F(XMLProjectDocumentTest, TheExportWritesTheDocumentsPlanAndLeavesTheDocumentAsItWas)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument(QStringLiteral("House"));
    QString error;
    // Saved first, so that the document has a URL and no edited mark. Only then can the checks
    // after the export show that it changed neither.
    ASSERT_TRUE(document->saveAs(folder.filePath(QStringLiteral("House.cvpx")), &error)) << error.toStdString();
    const QString target = folder.filePath(QStringLiteral("house.xml"));
    const MSPExport::Result written = XMLProjectDocument::saveToFileWithUrl(target, *document);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->fileURL(), folder.filePath(QStringLiteral("House.cvpx")));

    XMLProjectDocument::ImportResult back = XMLProjectDocument::importFile(target, QStringLiteral("Untitled"));
    ASSERT_TRUE(back.document) << back.error.toStdString();
    // The imported plan must match the source line by line, so whatever describe lists has to
    // survive the XML.
    expectSameLines(describe(*document->project()), describe(*back.document->project()));

    // A place that cannot be written is reported; what stands there stays.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("taken.xml/inside")));
    const MSPExport::Result failed =
        XMLProjectDocument::saveToFileWithUrl(folder.filePath(QStringLiteral("taken.xml")), *document);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("taken.xml"))) << failed.error.toStdString();
    // The inner folder shows that the failed export did not clear the place first.
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("taken.xml/inside"))).isDir());
}

TEST_F(XMLProjectDocumentTest, EverySampleFileOpensAsADocumentThatSavesAndOpensAgainTheSame)
{
    const QStringList files = MSPTestData::files();
    if (files.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files at " << MSPTestData::folder().toStdString();
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        XMLProjectDocument::ImportResult imported = XMLProjectDocument::importFile(path, QStringLiteral("Untitled"));
        // A fatal failure ends the whole test, so the samples after a failing one are not tried.
        // The trace names the file.
        ASSERT_TRUE(imported.document) << imported.error.toStdString();
        EXPECT_EQ(texts(imported.document->logImport()).last(), QStringLiteral("End loading XML document ..."));
        // completeBaseName cuts only the last suffix, so a.b.xml and a.c.xml become a.b.cvpx and
        // a.c.cvpx and do not overwrite each other.
        const QString package = folder.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".cvpx"));
        QString error;
        ASSERT_TRUE(imported.document->saveAs(package, &error)) << error.toStdString();
        std::unique_ptr<CVDocument> reopened = CVDocument::open(package, &error);
        ASSERT_TRUE(reopened) << error.toStdString();
        // Both documents are still alive here, so the imported plan is described after its save
        // and compared with what the package gives back.
        expectSameLines(describe(*imported.document->project()), describe(*reopened->project()));
    }
}
