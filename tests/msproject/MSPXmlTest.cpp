/*
 * Checks reading and writing of Microsoft Project XML through MSPXml::read and MSPXml::write, on
 * small documents built in memory and on sample files where there are some. A read gives a project
 * or an error with its message, and the tests look at both sides. The accepting tests go through
 * readOk, which reports an error but still returns, so the caller must test the pointer before
 * using it. The writing tests feed the output back to the reader, so a change to one side must be
 * matched in the other.
 */
#include "MSPXml.h"
#include "MSPTestData.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

const QByteArray Namespace = "xmlns=\"http://schemas.microsoft.com/project\"";

// The children go in unescaped, so a caller can pass broken markup on purpose, such as crossed
// tags.
QByteArray projectWith(const QByteArray& children)
{
    return "<?xml version=\"1.0\"?>\n<Project " + Namespace + ">" + children + "</Project>";
}

// EXPECT is used because gtest's ASSERT macros return without a value and so need a void function.
// After an error the pointer may be null.
std::unique_ptr<MSPProject> readOk(const QByteArray& xml)
{
    MSPXmlReadResult result = MSPXml::read(xml);
    EXPECT_EQ(result.error, MSPXmlError::None) << result.message.toStdString();
    // A member of a local is not moved by a plain return, and a unique_ptr cannot be copied, so
    // the move is spelled out.
    return std::move(result.project);
}

} // namespace

TEST(MSPXmlBadInput, IsRefusedWithItsReasonAndNoProject)
{
    // This goes with the default limits, not the small ones below, so the default maxDepth must
    // stay under these 100 nested levels.
    const QByteArray deep = QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100);
    struct Case {
        const char* what;
        QByteArray xml;
        MSPXmlError error;
        // Rows that leave this out run with the default limits.
        MSPXmlLimits limits = {};
    };
    // The sizes let the short rows cross one limit at a time. Twenty names of 14 bytes stay well
    // under 1000 bytes but pass 10 elements, and a 500 byte value passes 100 while its document
    // still fits. The 2000 byte name breaks both the value and the size limit, so that row also
    // fixes that the size is reported first.
    MSPXmlLimits small;
    small.maxBytes = 1000;
    small.maxElements = 10;
    small.maxValueBytes = 100;
    small.maxDepth = 5;
    // Input that ends while elements are still open counts as Truncated, while crossed tags or a
    // second root are NotXml. The binary row gives its length because it holds a zero byte, at
    // which a plain C string would end. The entity rows expect DocumentType, so the declaration
    // itself is refused, whatever it would expand to. In the last row 200 elements of 13 bytes are
    // only 2600 bytes of XML, and they pass the 100,000 byte cap once each counts for more than
    // 500.
    const std::vector<Case> cases = {
        {"empty", "", MSPXmlError::NotXml},
        {"plain text", "Project plan for 2024", MSPXmlError::NotXml},
        {"binary", QByteArray("\x50\x4b\x03\x04\x00\x01\xff\xfe", 8), MSPXmlError::NotXml},
        {"tags crossed", projectWith("<Name><Title>x</Name></Title>"), MSPXmlError::NotXml},
        {"two roots", projectWith("") + "<Project/>", MSPXmlError::NotXml},
        {"cut inside an element", "<Project " + Namespace + "><Tasks><Task><UID>1</UID>", MSPXmlError::Truncated},
        {"cut inside a tag", "<Project " + Namespace + "><Tasks><Ta", MSPXmlError::Truncated},
        {"cut inside a text", "<Project " + Namespace + "><Name>Half a na", MSPXmlError::Truncated},
        {"wrong root", "<Plan " + Namespace + "/>", MSPXmlError::WrongRoot},
        {"html", "<html><body>Project</body></html>", MSPXmlError::WrongRoot},
        {"no namespace", "<Project><Name>x</Name></Project>", MSPXmlError::WrongNamespace},
        {"other namespace", "<Project xmlns=\"http://example.com/project\"/>", MSPXmlError::WrongNamespace},
        {"namespace on another element", "<Project><Name xmlns=\"http://schemas.microsoft.com/project\"/></Project>",
         MSPXmlError::WrongNamespace},
        {"prefix without declaration", "<p:Project/>", MSPXmlError::WrongNamespace},
        {"billion laughs",
         "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Project "
             + Namespace + "><Name>&c;</Name></Project>",
         MSPXmlError::DocumentType},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><Project "
             + Namespace + "><Name>&secret;</Name></Project>",
         MSPXmlError::DocumentType},
        {"external document type", "<!DOCTYPE Project SYSTEM \"http://example.com/p.dtd\"><Project " + Namespace + "/>",
         MSPXmlError::DocumentType},
        {"too large", projectWith("<Name>" + QByteArray(2000, 'x') + "</Name>"), MSPXmlError::TooLarge, small},
        {"huge attribute", "<Project " + Namespace + " a=\"" + QByteArray(500, 'x') + "\"/>", MSPXmlError::ValueTooLong,
         small},
        {"huge text", projectWith("<Name>" + QByteArray(500, 'x') + "</Name>"), MSPXmlError::ValueTooLong, small},
        {"too many elements", projectWith(QByteArray("<Name>x</Name>").repeated(20)), MSPXmlError::TooManyElements,
         small},
        {"too deep", projectWith(deep), MSPXmlError::TooDeep},
        // A few kilobytes of empty elements that would each make an object of kilobytes.
        {"too large in memory",
         projectWith("<Assignments>" + QByteArray("<Assignment/>").repeated(200) + "</Assignments>"),
         MSPXmlError::TooLarge, MSPXmlLimits{.maxModelBytes = 100'000}},
    };
    for (const Case& c : cases) {
        // All rows fail on the same lines below, so the trace is what tells which one it was.
        SCOPED_TRACE(c.what);
        const MSPXmlReadResult result = MSPXml::read(c.xml, c.limits);
        EXPECT_EQ(result.error, c.error) << result.message.toStdString();
        EXPECT_FALSE(result.project);
        EXPECT_FALSE(result.message.isEmpty());
    }
}

TEST(MSPXmlBadInput, SampleFilesCutAnywhereAreRefusedAsTruncated)
{
    const QStringList files = MSPTestData::files();
    if (files.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files";
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray whole = MSPTestData::contents(path);
        // The product is rounded down, so a file of 50,000 bytes loses its last 50 at 0.999. A
        // sample must be long enough for that cut to reach the root's end tag, not just a newline
        // after it.
        for (const double share : {0.1, 0.5, 0.9, 0.999}) {
            SCOPED_TRACE(share);
            const MSPXmlReadResult result = MSPXml::read(whole.left(qsizetype(whole.size() * share)));
            EXPECT_EQ(result.error, MSPXmlError::Truncated) << result.message.toStdString();
            EXPECT_FALSE(result.project);
        }
    }
}

TEST(MSPXmlReading, AcceptsPrefixedNamesUtf16AndAnyOrderOfChildren)
{
    // Each of these contains schemas.microsoft.com/project but differs from the usual URI in its
    // scheme, its end or the text before it. The reader must take them and keep the text as it
    // stood, not a normalised form.
    for (const char* uri : {"https://schemas.microsoft.com/project", "http://schemas.microsoft.com/project/",
                            "urn:x http://schemas.microsoft.com/project"}) {
        SCOPED_TRACE(uri);
        const auto read = readOk(QByteArray("<Project xmlns=\"") + uri + "\"><Name>N</Name></Project>");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->xmlns, QString::fromLatin1(uri));
    }

    // Title stands before Name here, the reverse of the order the writer uses, so reading must not
    // depend on the order.
    const auto prefixed = readOk("<msp:Project xmlns:msp=\"http://schemas.microsoft.com/project\">"
                                 "<msp:Title>T</msp:Title><msp:Name>N</msp:Name></msp:Project>");
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->pName, QStringLiteral("N"));
    EXPECT_EQ(prefixed->pTitle, QStringLiteral("T"));

    // The byte order mark is written in front so that the bytes agree with the UTF-16 named in the
    // declaration.
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16 = toUtf16(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Project "
                                                       + Namespace + "><Name>Ünïcode plan</Name></Project>"));
    const auto wide = readOk(utf16);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pName, QStringLiteral("Ünïcode plan"));
}

TEST(MSPXmlReading, ValuesReadByTheirKind)
{
    // An integer may carry a sign, but not a fraction, a leading space or more digits than 64 bits
    // hold. A decimal may have an exponent, so 1.5e2 gives 150, but nan is no number here.
    const auto project = readOk(projectWith("<SaveVersion>14.0</SaveVersion><UID>{12-ab}</UID>"
                                            "<Revision> 1</Revision><CurrencyDigits>+2</CurrencyDigits>"
                                            "<MinutesPerDay>-480</MinutesPerDay>"
                                            "<DefaultStandardRate>1.5e2</DefaultStandardRate>"
                                            "<DefaultOvertimeRate>nan</DefaultOvertimeRate>"
                                            "<WeekStartDay>99999999999999999999</WeekStartDay>"
                                            "<Subject></Subject><Company><![CDATA[A & B]]></Company>"));
    ASSERT_TRUE(project);
    // A number that does not read leaves its property unset, so it can be told from a real 0.
    EXPECT_FALSE(project->pSaveVersion);
    EXPECT_EQ(project->pUID, QStringLiteral("{12-ab}"));
    EXPECT_FALSE(project->pRevision);
    EXPECT_EQ(project->pCurrencyDigits, 2);
    EXPECT_EQ(project->pMinutesPerDay, -480);
    EXPECT_EQ(project->pDefaultStandardRate, 150.0);
    EXPECT_FALSE(project->pDefaultOvertimeRate);
    EXPECT_FALSE(project->pWeekStartDay);
    // Null and empty QStrings compare equal, so this asks only for an empty text.
    EXPECT_EQ(project->pSubject, QString());
    EXPECT_EQ(project->pCompany, QStringLiteral("A & B"));
    // The numbers that do not read are kept as they stood, in file order.
    ASSERT_EQ(project->foreign.size(), 4u);
    // The four are SaveVersion, Revision, DefaultOvertimeRate and WeekStartDay, so index 3 is the
    // last one in the file.
    EXPECT_EQ(project->foreign[0].name, QStringLiteral("SaveVersion"));
    EXPECT_EQ(project->foreign[0].text, QStringLiteral("14.0"));
    EXPECT_EQ(project->foreign[3].text, QStringLiteral("99999999999999999999"));
}

TEST(MSPXmlReading, ListsNestedElementsAndRepeats)
{
    // Tasks wraps its Task elements, while PredecessorLink repeats directly inside the task, so
    // the two kinds of list are read from different places.
    const auto one = readOk(projectWith("<Tasks><Task><UID>1</UID><PercentComplete>50.5</PercentComplete>"
                                        "<PredecessorLink><PredecessorUID>2</PredecessorUID></PredecessorLink>"
                                        "</Task></Tasks><Calendars/>"
                                        "<SaveVersion>12</SaveVersion><SaveVersion>14</SaveVersion>"));
    ASSERT_TRUE(one);
    ASSERT_TRUE(one->pTasks);
    ASSERT_EQ(one->pTasks->pTask.size(), 1u);
    const MSPTask& task = one->pTasks->pTask.front();
    EXPECT_EQ(task.pUID, 1);
    EXPECT_FALSE(task.pPercentComplete);
    ASSERT_EQ(task.pPredecessorLink.size(), 1u);
    EXPECT_EQ(task.pPredecessorLink.front().pPredecessorUID, 2);
    // An empty wrapper is present with no entries, which is not the same as a wrapper that is
    // absent.
    ASSERT_TRUE(one->pCalendars);
    EXPECT_TRUE(one->pCalendars->pCalendar.empty());
    // The first fills the property; the repeat is kept beside it.
    EXPECT_EQ(one->pSaveVersion, 12);
    // A size of 1 also shows that the task's unread 50.5 does not land in the project's own list.
    ASSERT_EQ(one->foreign.size(), 1u);
    EXPECT_EQ(one->foreign.front().text, QStringLiteral("14"));

    const auto none = readOk(projectWith("<Tasks></Tasks>"));
    ASSERT_TRUE(none && none->pTasks);
    EXPECT_TRUE(none->pTasks->pTask.empty());
}

TEST(MSPXmlWriting, WritesPresentElementsOnlyInTheSchemaOrder)
{
    // The properties are set out of order on purpose: the order in the output must come from the
    // writer.
    MSPProject project;
    project.pTitle = QStringLiteral("Plan <1> & \"2\"");
    project.pCurrencyCode = QStringLiteral("EUR");
    project.pSaveVersion = 14;
    project.pName = QStringLiteral("plan.xml");
    project.pDefaultStandardRate = 150000;
    project.pDefaultOvertimeRate = 0.1;
    MSPTask task;
    task.pUID = 1;
    task.pName = QStringLiteral("Task");
    project.pTasks.emplace().pTask.push_back(task);
    // Present but empty, so it must come out as a bare Calendars element and not be dropped.
    project.pCalendars.emplace();
    // A foreign element has no place in the schema order, so it is expected after the known ones.
    project.foreign.push_back({QStringLiteral("GUID"), QStringLiteral("abc"), {}});

    const QByteArray xml = MSPXml::write(project);
    // In text only the angle brackets and the ampersand are escaped, and the quotes stay. A whole
    // decimal keeps a ".0", as in 150000.0.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
                                "  <SaveVersion>14</SaveVersion>\n"
                                "  <Name>plan.xml</Name>\n"
                                "  <Title>Plan &lt;1&gt; &amp; \"2\"</Title>\n"
                                "  <CurrencyCode>EUR</CurrencyCode>\n"
                                "  <DefaultStandardRate>150000.0</DefaultStandardRate>\n"
                                "  <DefaultOvertimeRate>0.1</DefaultOvertimeRate>\n"
                                "  <Calendars />\n"
                                "  <Tasks>\n"
                                "    <Task>\n"
                                "      <UID>1</UID>\n"
                                "      <Name>Task</Name>\n"
                                "    </Task>\n"
                                "  </Tasks>\n"
                                "  <GUID>abc</GUID>\n"
                                "</Project>\n";
    // Compared as std::string so that gtest shows a mismatch as readable text.
    EXPECT_EQ(xml.toStdString(), expected.toStdString());
    const auto back = readOk(xml);
    ASSERT_TRUE(back);
    // The reader records the namespace it met, so the built project needs the same one before the
    // two can be equal.
    project.xmlns = QString::fromLatin1(MSPXml::NamespaceURI);
    EXPECT_TRUE(*back == project);
    // The root, six plain values, Calendars, Tasks, Task, its UID and Name, and the foreign GUID
    // make 13.
    EXPECT_EQ(MSPXml::elementCount(project), 13);
}

TEST(MSPXmlWriting, DecimalsReadBackToTheSameValue)
{
    // One third needs up to 17 significant digits to come back exactly, and the last value is the
    // largest finite double.
    for (const double value :
         {0.0, -0.0, 1.0, 0.1, 1.0 / 3.0, 150000.0, 1e-9, 1e22, -2.5e-300, 1.7976931348623157e308}) {
        SCOPED_TRACE(value);
        MSPProject project;
        project.pDefaultStandardRate = value;
        const auto back = readOk(MSPXml::write(project));
        ASSERT_TRUE(back && back->pDefaultStandardRate);
        // Compared exactly, with no tolerance, so a writer that rounds to fewer digits fails here.
        EXPECT_EQ(*back->pDefaultStandardRate, value);
    }
}

TEST(MSPXmlWriting, CharactersXmlCannotHoldAreLeftOut)
{
    // A file may carry them, raw or as references, which pugixml reads, but
    // no XML 1.0 reader takes them back.
    const auto read = readOk(projectWith("<Name>a&#1;b&#x0B;c\td\x02</Name><Extra>e&#31;f</Extra>"));
    ASSERT_TRUE(read);
    // The tab stays because XML 1.0 allows it, unlike the other control characters here.
    EXPECT_EQ(read->pName, QStringLiteral("abc\td"));
    // Extra is no known element, so this shows that foreign text is filtered as well.
    ASSERT_EQ(read->foreign.size(), 1u);
    EXPECT_EQ(read->foreign[0].text, QStringLiteral("ef"));

    MSPProject project;
    project.pName = QStringLiteral("a\u0001b\u000bc\td\uffff");
    const QByteArray written = MSPXml::write(project);
    // Writing them as references would not help, since XML 1.0 forbids these characters in that
    // form too.
    EXPECT_FALSE(written.contains("&#"));
    EXPECT_TRUE(written.contains("<Name>abc\td</Name>"));
}
