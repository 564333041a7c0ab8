/*
 * Checks what an import writes to its log and whether it reports the plan as mended. Most cases
 * build a small project XML, write it to a temporary folder and import it through
 * XMLProjectDocument, so the file reading, the repairs and the log are tested together. The log
 * text then loses its fixed opening and closing lines, and what remains must match the expected
 * change lines exactly. The second test goes below the file level and drives MSPXml, MSPImport and
 * MSPLog directly, to see how repeated faults are counted.
 */
#include "InMemoryDocument.h"
#include "MSPImport.h"
#include "MSPTestData.h"
#include "MSPXml.h"
#include "XMLProjectDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The lines before and after those that tell of changes.
constexpr qsizetype FirstLines = 4;
// A log without changes has five lines, four up to the processing of the XML and one that ends the
// loading. If the import gains or loses a fixed line, these two numbers must follow, or changes()
// cuts in the wrong place.
constexpr qsizetype LastLines = 1;

// The XML helpers are static and can be nested: link() goes into task(), and the tasks go into
// file(). The folder is the one piece of state, as importFile() reads from a path and not from
// bytes.
class MSPImportLogTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }

    static QByteArray file(const QByteArray& children)
    {
        return "<Project xmlns=\"http://schemas.microsoft.com/project\"><StartDate>2024-03-04T08:00:00</StartDate>"
            + children + "</Project>";
    }

    // The same number serves as UID and ID. Passing more replaces the default duration, so a case
    // that needs one must state it again.
    static QByteArray task(int uid, const QByteArray& more = "<Duration>PT8H0M0S</Duration>")
    {
        return "<Task><UID>" + QByteArray::number(uid) + "</UID><ID>" + QByteArray::number(uid) + "</ID>" + more
            + "</Task>";
    }

    // A link to the task `from`, on a task that starts with the plan.
    static QByteArray link(int from)
    {
        return "<Start>2024-03-04T08:00:00</Start><PredecessorLink><PredecessorUID>" + QByteArray::number(from)
            + "</PredecessorUID></PredecessorLink>";
    }

    // A second call in the same test overwrites the same plan.xml, which is why the file is
    // truncated. It must be closed before the import, or buffered bytes might not be on disk yet
    // when the file is read.
    XMLProjectDocument::ImportResult import(const QByteArray& contents)
    {
        const QString path = folder.filePath(QStringLiteral("plan.xml"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(out.write(contents), contents.size());
        out.close();
        return XMLProjectDocument::importFile(path, QStringLiteral("Untitled"));
    }

    // The lines that tell of changes, without their times.
    static QStringList changes(const QString& log)
    {
        QStringList lines;
        // The log ends its lines with a newline, and skipping empty parts keeps a stray empty last
        // line from shifting the count. Dropping the first two space-separated fields of a line
        // removes its time, which differs between runs.
        for (const QString& line : log.split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(u' ', 2);
        // With five lines in the log the length is 5 - 4 - 1 = 0, so an import without changes
        // gives an empty list.
        return lines.mid(FirstLines, lines.size() - FirstLines - LastLines);
    }
};

} // namespace

TEST_F(MSPImportLogTest, WhatThePlansReaderWouldRepairIsRepairedOnceAndLogged)
{
    // A case holds one fault and the one line it must cause. The number in the line counts the
    // elements concerned and the brackets name them, by UID or, for a text, by where it stands.
    const struct {
        const char* what;
        QByteArray children;
        QString line;
    } cases[] = {
        {"a loop of links", "<Tasks>" + task(1, "<Duration>PT8H0M0S</Duration>" + link(2))
                                + task(2, "<Duration>PT8H0M0S</Duration>" + link(1)) + "</Tasks>",
         QStringLiteral("Links that would close a loop are left out: 1 (UID 2).")},
        {"a link to itself", "<Tasks>" + task(1, "<Duration>PT8H0M0S</Duration>" + link(1)) + "</Tasks>",
         QStringLiteral("Links from a task to itself are left out: 1 (UID 1).")},
        {"a link to its own summary task",
         "<Tasks>" + task(1, "<Summary>1</Summary><OutlineLevel>1</OutlineLevel>")
             + task(2, "<Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>" + link(1)) + "</Tasks>",
         QStringLiteral("Links between a task and its own summary task are left out: 1 (UID 2).")},
        {"a negative duration", "<Tasks>" + task(1, "<Duration>-PT8H0M0S</Duration>") + "</Tasks>",
         QStringLiteral("Tasks with a negative duration last one minute: 1 (UID 1).")},
        {"a calendar without a working day",
         "<CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID><Name>Off</Name>"
         "<IsBaseCalendar>1</IsBaseCalendar><WeekDays><WeekDay><DayType>1</DayType><DayWorking>0</DayWorking>"
         "</WeekDay><WeekDay><DayType>2</DayType><DayWorking>0</DayWorking></WeekDay></WeekDays></Calendar>"
         "</Calendars><Tasks>"
             + task(1) + "</Tasks>",
         QStringLiteral("Calendars without a working day work Monday to Friday, 08:00 to 12:00 and 13:00 to 17:00: 1 "
                        "(UID 1).")},
        {"units above the person's",
         "<Tasks>" + task(1)
             + "</Tasks><Resources><Resource><UID>1</UID><Name>Ann</Name><Type>1</Type><MaxUnits>1</MaxUnits>"
               "</Resource></Resources><Assignments><Assignment><UID>5</UID><TaskUID>1</TaskUID>"
               "<ResourceUID>1</ResourceUID><Units>3</Units></Assignment></Assignments>",
         QStringLiteral("Assignments above what their resource has are cut to it: 1 (UID 1).")},
        {"a name that is not UTF-8", "<Tasks>" + task(1, "<Name>Caf\xe9</Name><Duration>PT8H0M0S</Duration>") + "</Tasks>",
         QStringLiteral("Texts that are not UTF-8 are read with replacement characters: 1 (\"Task UID 1\").")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const XMLProjectDocument::ImportResult imported = import(file(c.children));
        ASSERT_TRUE(imported.document) << imported.error.toStdString();
        // Comparing the whole joined list, not searching it for the line, also fails the case when
        // the repair is logged twice or brings a second line with it.
        EXPECT_EQ(changes(imported.log).join(u'\n').toStdString(), c.line.toStdString());
        EXPECT_TRUE(imported.mended);
    }
}

TEST_F(MSPImportLogTest, ManyElementsWithOneFaultMakeOneCountedLine)
{
    // Each task is pinned by a constraint but has no start: one line for all.
    constexpr int Tasks = 20000;
    QByteArray tasks;
    for (int uid = 1; uid <= Tasks; ++uid)
        tasks += task(uid, "<Duration>PT8H0M0S</Duration><ConstraintType>4</ConstraintType>");
    const MSPXmlReadResult read = MSPXml::read(file("<Tasks>" + tasks + "</Tasks>"));
    ASSERT_TRUE(read.project) << read.message.toStdString();
    MSPLog log;
    // The archive data is dropped here, as the log is what counts.
    MSPImport::archiveData(*read.project, &log);
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("Tasks with a link or a constraint but no start start with the project: 20000 "
                                         "(UIDs 1, 2, 3, 4, 5, …).")});

    // A line written again is kept once with the number of times.
    MSPLog repeated;
    for (int i = 0; i < 3; ++i)
        repeated.add(QStringLiteral("The same line."));
    repeated.add(QStringLiteral("Another line."));
    EXPECT_EQ(repeated.lines(),
              (QStringList{QStringLiteral("The same line. (3 times)"), QStringLiteral("Another line.")}));
    // Four lines were added but two are kept, and there is one time for each kept line, not for
    // each call of add().
    EXPECT_EQ(repeated.times().size(), 2);
}

TEST_F(MSPImportLogTest, TheAssignmentsProjectWritesForTasksWithoutAResourceAreNoChange)
{
    // As Project writes them: one per task without a resource, with units.
    const XMLProjectDocument::ImportResult imported = import(file(
        "<Tasks>" + task(1) + task(2)
        + "</Tasks><Assignments><Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>-65535</ResourceUID>"
          "<Units>1</Units></Assignment><Assignment><UID>2</UID><TaskUID>2</TaskUID><ResourceUID>-65535"
          "</ResourceUID><Units>1</Units></Assignment></Assignments>"));
    ASSERT_TRUE(imported.document) << imported.error.toStdString();
    EXPECT_TRUE(changes(imported.log).isEmpty()) << imported.log.toStdString();
    EXPECT_FALSE(imported.mended);

    // In the files Project wrote, the log tells only of what was changed.
    for (const QString& path : MSPTestData::files()) {
        SCOPED_TRACE(path.toStdString());
        const XMLProjectDocument::ImportResult sample = XMLProjectDocument::importFile(path, QStringLiteral("Untitled"));
        ASSERT_TRUE(sample.document) << sample.error.toStdString();
        const QStringList lines = changes(sample.log);
        // The flag and the log must agree in both directions: mended with no change line is as
        // wrong as a change line without mended.
        EXPECT_EQ(sample.mended, !lines.isEmpty());
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1String("Assignments"))) << line.toStdString();
    }
}
