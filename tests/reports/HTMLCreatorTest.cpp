/*
 * Checks the HTML task and resource reports by building a small plan, generating a report for it
 * and comparing the text with markup spelled out in the tests. The fixture renders a report at one
 * fixed export moment and cuts its table into body rows, so a test can compare a whole document,
 * single rows or fragments. Expected dates, durations and costs are formatted with DateFormatter
 * and the document's own settings, so the tests pin the markup, the order of cells and the choice
 * of value rather than number formats. Model changes and settings must come before both the report
 * and the expected strings, because both read the live model.
 */
#include "DateFormatter.h"
#include "HTMLCreator.h"
#include "ModelFixture.h"
#include "TaskHelper.h"

#include <QRegularExpression>

namespace {

// A fixed moment for the report's export line.
const double exportMoment = DateHelper::dateFrom(2024, 5, 6, 14, 30, 15);

// The document, the project and the helpers that add items, people and links come from ModelTest;
// this class adds only rendering, row cutting and the formatting of expected values.
class HTMLCreatorTest : public ModelTest {
protected:
    // Builds the report anew at each call, so the text shows the model as it stands then. The
    // fixed moment keeps the export line the same from run to run.
    QString report(HTMLCreator::Report kind) { return HTMLCreator::report(kind, document, exportMoment).text(); }

    // The body rows of a report (the header row left out), each from its
    // "<tr>" to its "</tr>".
    QStringList bodyRows(HTMLCreator::Report kind)
    {
        const QString text = report(kind);
        QStringList rows;
        // The first row end closes the header row. Starting the search there is what leaves that
        // row out.
        qsizetype at = text.indexOf(QStringLiteral("</tr>"));
        // A body row is found by the blank line before its opening tag. If the report held no row
        // at all, the position would be -1, the search would begin at the last character, and the
        // list would stay empty.
        while ((at = text.indexOf(QStringLiteral("\n\n<tr>"), at)) >= 0) {
            const qsizetype end = text.indexOf(QStringLiteral("\n</tr>"), at);
            // Skips the two line feeds before the row and keeps the six characters of the closing
            // tag with its line feed. With at = 100 and end = 150, it takes 54 characters from
            // 102, up to but not including 156.
            rows.append(text.mid(at + 2, end + 6 - at - 2));
            // Continues from this row's closing tag, so the same row cannot be found again.
            at = end;
        }
        return rows;
    }

    static QString date(double value, bool withTime) { return DateFormatter(withTime).stringFromDate(value); }
    // The argument is in seconds, and the text depends on the project settings in force at the
    // call.
    QString duration(double seconds) const { return document.projectSettings()->parceDurationNSTimeInterval(seconds); }
    QString cost(double amount) const { return document.projectSettings()->currency().stringLikeCostFromDouble(amount); }
};

// Opening tag of a cell that names the regular font. The project, group and resource rows use it;
// cells of ordinary tasks and milestones leave the font out.
const QString R = QStringLiteral("<td style = \"font-family: SFProText-Regular;\">");

// Compares the complete document, so a changed space or line feed anywhere in the frame, the
// header or the project row fails here.
TEST_F(HTMLCreatorTest, AnEmptyProjectGivesTheFrameTheHeaderRowAndTheProjectRowExactly)
{
    // Must be set before the report is built: the start date and the export date below are both
    // expected without a time.
    document.projectSettings()->setTimeOfDay(false);
    const QString start = date(*project->startDate(), false);
    // An empty plan has no end: its cell stays empty.
    ASSERT_FALSE(project->endDate().has_value());
    const QString end;
    // The project row has nine cells: ID and WBS number are empty, the title is empty because the
    // project has none, then come completion, duration, start, the empty end, the empty assigned
    // cell and the cost. The heading likewise ends right after its colon and space.
    const QString expected =
        QStringLiteral("<html>\n") + HTMLCreator::loadReportsStyleSheet() +
        QStringLiteral("\n<center>\n<header>\n<h1>Task Report (Short): </h1>\n</header>\n<table class = \"Report\">"
                       "\n\n<tr>"
                       "\n<th span = \"1\" style = \"width: 3.0%; \">ID</th>"
                       "\n<th span = \"1\" style = \"width: 4.0%; \">WBS Number</th>"
                       "\n<th span = \"1\" style = \"width: 25.0%; \">Title</th>"
                       "\n<th span = \"1\" style = \"width: 6.0%; \">Complete</th>"
                       "\n<th span = \"1\" style = \"width: 12.0%; \">Duration</th>"
                       "\n<th span = \"1\" style = \"width: 17.0%; \">Start Date</th>"
                       "\n<th span = \"1\" style = \"width: 17.0%; \">End Date</th>"
                       "\n<th span = \"1\" style = \"width: 8.0%; \">Assigned</th>"
                       "\n<th span = \"1\" style = \"width: 8.0%; \">Total Task Cost</th>"
                       "\n</tr>"
                       "\n\n<tr>"
                       "\n<td style = \"font-family: SFProText-Regular;\"></td>"
                       "\n<td style = \"font-family: SFProText-Regular;\"></td>\n") +
        R + QStringLiteral("</td>\n") + R + project->complitedStringValue() + QStringLiteral("</td>\n") + R +
        duration(project->duration()) + QStringLiteral("</td>\n") + R + start + QStringLiteral("</td>\n") + R + end +
        QStringLiteral("</td>\n<td style = \"font-family: SFProText-Regular;\"></td>\n") + R +
        HTMLCreator::escaped(project->totalCostString()) +
        QStringLiteral("</td>\n</tr>\n</table>\n</center>\n<p style = \"margin-left: 5em;\">Exported ") +
        date(exportMoment, false) + QStringLiteral("</p>\n</html>");
    EXPECT_EQ(report(HTMLCreator::Report::TaskShort), expected);
    // The project's row is in the text but not counted in rows, which is why an empty plan gives 0
    // here while bodyRows would find one row.
    EXPECT_EQ(HTMLCreator::report(HTMLCreator::Report::TaskShort, document, exportMoment).rows.size(), 0u);
}

// Unlike the task reports, this one has no project row: one row start in all, and the table closes
// straight after the header row.
TEST_F(HTMLCreatorTest, TheResourceReportOfAnEmptyProjectHoldsTheHeaderRowAlone)
{
    const QString text = report(HTMLCreator::Report::Resources);
    EXPECT_EQ(text.count(QStringLiteral("<tr>")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<h1>Resource Report: </h1>")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n</tr>\n</table>\n</center>\n<p style = \"margin-left: 5em;\">Exported ")));
}

TEST_F(HTMLCreatorTest, HeaderCellsCarryEachReportsColumnsWidthsAndClosing)
{
    struct Case {
        HTMLCreator::Report kind;
        QStringList cells;
    };
    // Builds one header cell. The flag puts a space between the closing semicolon of the width and
    // the quote, which the short report has and the other two lack; the comparison is by text, so
    // that space counts.
    const auto th = [](const char* width, const char* title, bool blank) {
        return QStringLiteral("<th span = \"1\" style = \"width: %1%;%2\">%3</th>")
            .arg(QLatin1StringView(width), blank ? QStringLiteral(" ") : QString(), QLatin1StringView(title));
    };
    const Case cases[] = {
        {HTMLCreator::Report::TaskShort,
         {th("3.0", "ID", true), th("4.0", "WBS Number", true), th("25.0", "Title", true), th("6.0", "Complete", true),
          th("12.0", "Duration", true), th("17.0", "Start Date", true), th("17.0", "End Date", true),
          th("8.0", "Assigned", true), th("8.0", "Total Task Cost", true)}},
        {HTMLCreator::Report::TaskFull,
         {th("3.0", "ID", false), th("4.0", "WBS Number", false), th("20.0", "Title", false), th("15.0", "Note", false),
          th("5.0", "Complete", false), th("5.0", "Duration", false), th("20.0", "Start Date", false),
          th("23.0", "End Date", false), th("3.0", "Successors", false), th("3.0", "Predecessors", false),
          th("4.0", "Assigned", false), th("6.0", "Total Task Cost", false)}},
        {HTMLCreator::Report::Resources,
         {th("3.0", "ID", false), th("2.0", "WBS Number", false), th("30.0", "Resource name", false),
          th("8.0", "Complete", false), th("8.0", "Duration", false), th("20.0", "Start", false),
          th("20.0", "End", false), th("8.0", "Total Cost", false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HTMLCreator::title(c.kind).toStdString());
        const QString text = report(c.kind);
        // Cuts from the first header cell to just before the line feed that precedes the row's
        // end, so the piece equals the cells joined by single line feeds, with nothing over at
        // either side.
        const qsizetype from = text.indexOf(QStringLiteral("<th "));
        const qsizetype to = text.indexOf(QStringLiteral("\n</tr>"), from);
        EXPECT_EQ(text.mid(from, to - from), c.cells.join(QLatin1Char('\n')));
    }
}

// Covers the cell styles of the three item kinds in both task reports. A group's cells name the
// regular font, while a milestone's are styled like a task's.
TEST_F(HTMLCreatorTest, OnlyTheGroupRowUsesTheRegularFormsAndTheMilestoneRowTheTaskForms)
{
    document.projectSettings()->setTimeOfDay(true);
    project->setTitle(QStringLiteral("Plan"));
    Group* group = addGroup(QStringLiteral("Phase"));
    Task* task = addTask(QStringLiteral("Dig"), group->uniqueID());
    MileStone* milestone = addMileStone(QStringLiteral("Done"), group->uniqueID());
    group->setNotes(QStringLiteral("group note"));
    task->setNotes(QStringLiteral("task note"));
    // The WBS strings are formed once all items are in the outline and before texts() copies them
    // into the expected lists.
    project->formWBSStrings();

    // Gives the eight values common to both reports, in column order. Completion and cost are
    // handed in by the caller, which reads them from the concrete item. Both dates are
    // dereferenced, so the item must have a start and an end.
    const auto texts = [this](const TaskProtocolMTG& item, auto completion, auto cost) {
        return QStringList{QString::number(item.uniqueID()),
                           item.WBSString(),
                           item.title(),
                           completion,
                           duration(item.duration()),
                           date(*item.startDate(), true),
                           date(*item.endDate(), true),
                           cost};
    };
    const QStringList groupTexts = texts(*group, group->complitedStringValue(), group->totalTaskCostStringValue());
    const QStringList taskTexts = texts(*task, task->complitedStringValue(), task->totalTaskCostStringValue());
    const QStringList milestoneTexts =
        texts(*milestone, milestone->complitedStringValue(), milestone->totalTaskCostStringValue());

    // The tags below combine a few declarations: the regular font, wrapping at 200 pixels and
    // centring. Their order and spacing are part of the expected text.
    const QString RWC = QStringLiteral(
        "<td style = \"word-wrap: break-word; font-family: SFProText-Regular; max-width: 200px; text-align: center;\">");
    const QString RC = QStringLiteral("<td style = \"font-family: SFProText-Regular; text-align: center;\">");
    const QString RW = QStringLiteral("<td style = \"word-wrap: break-word; font-family: SFProText-Regular; max-width: 200px;\">");
    // Declares the same as RW but without a space after the first two colons. The group's assigned
    // cell in the short report is written this way, so the two constants cannot be merged.
    const QString RWclose = QStringLiteral("<td style = \"word-wrap:break-word; font-family:SFProText-Regular; max-width: 200px;\">");
    // Adds pre-wrap, which keeps line breaks and runs of spaces visible. The full report uses it
    // for a group's title and note, but not for those of a task or milestone.
    const QString RPW = QStringLiteral("<td style = \"white-space: pre-wrap; word-wrap: break-word; font-family: "
                                       "SFProText-Regular; max-width: 200px;\">");
    const QString WC = QStringLiteral("<td style = \"word-wrap: break-word; max-width: 200px; text-align: center;\">");
    const QString C = QStringLiteral("<td style = \"text-align: center;\">");
    const QString W = QStringLiteral("<td style = \"word-wrap: break-word; max-width: 200px;\">");
    const QString P = QStringLiteral("<td>");
    // Pairs tags and texts by position, so the texts must be at least as many as the tags. Texts
    // are escaped here and must be passed in raw.
    const auto row = [](const QStringList& tags, const QStringList& texts) {
        QString text = QStringLiteral("<tr>");
        for (qsizetype i = 0; i < tags.size(); ++i)
            text += QLatin1Char('\n') + tags[i] + HTMLCreator::escaped(texts[i]) + QStringLiteral("</td>");
        return text + QStringLiteral("\n</tr>");
    };
    // Short: ID, WBS, Title, Complete, Duration, Start, End, Assigned, Cost.
    const auto shortTexts = [](QStringList t) { t.insert(7, QString()); return t; };
    // Full: ID, WBS, Title, Note, Complete, Duration, Start, End, Successors, Predecessors, Assigned, Cost.
    const auto fullTexts = [](QStringList t, const QString& note, const QString& successors) {
        // The positions are those of the finished row, so the inserts must run from left to right.
        // The note at 3 moves the cost from 7 to 8; the inserts at 8, 9 and 10 then push it to 11,
        // the last of twelve columns.
        t.insert(3, note);
        t.insert(8, successors);
        t.insert(9, QString());
        t.insert(10, QString());
        return t;
    };

    const QStringList shortRows = bodyRows(HTMLCreator::Report::TaskShort);
    // Row 0 is the project's, followed by the group, the task and the milestone in outline order.
    ASSERT_EQ(shortRows.size(), 4);
    EXPECT_EQ(shortRows[1], row({RWC, RC, RW, R, R, R, R, RWclose, R}, shortTexts(groupTexts)));
    EXPECT_EQ(shortRows[2], row({WC, C, W, P, P, P, P, W, P}, shortTexts(taskTexts)));
    EXPECT_EQ(shortRows[3], row({WC, C, W, P, P, P, P, W, P}, shortTexts(milestoneTexts)));

    const QStringList fullRows = bodyRows(HTMLCreator::Report::TaskFull);
    ASSERT_EQ(fullRows.size(), 4);
    EXPECT_EQ(fullRows[1], row({RWC, RC, RPW, RPW, R, R, R, R, RW, RW, RW, R},
                               fullTexts(groupTexts, QStringLiteral("group note"), QString())));
    EXPECT_EQ(fullRows[2], row({WC, C, W, W, P, P, P, P, W, W, W, P},
                               fullTexts(taskTexts, QStringLiteral("task note"), QString())));
    EXPECT_EQ(fullRows[3], row({WC, C, W, W, P, P, P, P, W, W, W, P}, fullTexts(milestoneTexts, QString(), QString())));
}

// In the full report the project's empty ID and WBS cells are centred, whereas the short report
// leaves them uncentred.
TEST_F(HTMLCreatorTest, TheFullReportsProjectRowCarriesTheNotesBetweenCentredAndRegularEmptyCells)
{
    project->setTitle(QStringLiteral("Plan"));
    project->setNotes(QStringLiteral("Fish & chips"));
    const QStringList rows = bodyRows(HTMLCreator::Report::TaskFull);
    ASSERT_EQ(rows.size(), 1);
    const QString emptyCentred = QStringLiteral("\n<td style = \"font-family: SFProText-Regular; text-align: center;\"></td>");
    const QString empty = QStringLiteral("\n<td style = \"font-family: SFProText-Regular;\"></td>");
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("<tr>") + emptyCentred + emptyCentred + QLatin1Char('\n') + R +
                                   QStringLiteral("Plan</td>\n") + R + QStringLiteral("Fish &amp; chips</td>")));
    // The three empty cells in a row are successors, predecessors and assigned; the regular cell
    // after them is the cost.
    EXPECT_TRUE(rows[0].contains(empty + empty + empty + QLatin1Char('\n') + R));
}

TEST_F(HTMLCreatorTest, EveryDateFollowsTheTimeOfDaySettingTheExportDateIncluded)
{
    Task* task = addTask();
    for (const bool withTime : {false, true}) {
        SCOPED_TRACE(withTime ? "time of day on" : "time of day off");
        document.projectSettings()->setTimeOfDay(withTime);
        const QString text = report(HTMLCreator::Report::TaskShort);
        EXPECT_TRUE(text.contains(QStringLiteral("<td>") + date(*task->startDate(), withTime) + QStringLiteral("</td>")));
        EXPECT_TRUE(text.contains(QStringLiteral("Exported ") + date(exportMoment, withTime) + QStringLiteral("</p>")));
        // A time is written with colons; a short date has none.
        const QString exported = date(exportMoment, withTime);
        // The expected dates above come from the same formatter, so they would still match if the
        // flag had no effect. Looking for a colon proves that the setting really changes the text.
        EXPECT_EQ(exported.contains(QLatin1Char(':')), withTime) << exported.toStdString();
    }
}

TEST_F(HTMLCreatorTest, MarkupAmpersandsAndControlCharactersFromTheModelAreShownAsTyped)
{
    project->setTitle(QStringLiteral("<b>Bold</b> & \"Co\""));
    // The hex escape ends at the less-than sign, which is no hex digit. A following letter from a
    // to f would be read as part of the escape.
    Task* task = addTask(QStringLiteral("A\x01<i>B</i>"));
    task->setNotes(QStringLiteral("Salt & pepper\nline two"));
    const QString text = report(HTMLCreator::Report::TaskFull);
    EXPECT_TRUE(text.contains(QStringLiteral("<h1>Task Report (Full): &lt;b&gt;Bold&lt;/b&gt; &amp; &quot;Co&quot;</h1>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">A\uFFFD&lt;i&gt;B&lt;/i&gt;</td>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">Salt &amp; pepper\nline two</td>")));
    // Only the project title supplies this tag, so finding it unescaped anywhere would mean that
    // the title reached the page raw.
    EXPECT_FALSE(text.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(text.contains(QChar(0x01)));
}

// A control character or half a surrogate pair becomes one replacement character, so the length is
// kept. Tab, carriage return and line feed pass unchanged, as do apostrophes and complete pairs.
TEST_F(HTMLCreatorTest, EscapingCoversTheFourMarkupCharactersControlsAndLoneSurrogates)
{
    struct Case {
        QString in;
        QString out;
    };
    // Text that already looks like an entity is escaped once more, so it is shown as typed. The
    // four controls include a null character, which is an ordinary character in a QString and does
    // not end it.
    const Case cases[] = {
        {QStringLiteral("a<b>c"), QStringLiteral("a&lt;b&gt;c")},
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
        {QStringLiteral("\"q\" 'a'"), QStringLiteral("&quot;q&quot; 'a'")},
        {QStringLiteral("tab\there\r\n"), QStringLiteral("tab\there\r\n")},
        {QString(QChar(0x00)) + QChar(0x1b) + QChar(0x7f) + QChar(0x9f), QString(4, QChar(0xfffd))},
        {QString(QChar(0xd800)) + QLatin1Char('x'), QStringLiteral("\uFFFDx")},
        {QLatin1Char('x') + QString(QChar(0xdc00)), QStringLiteral("x\uFFFD")},
        {QStringLiteral("\U0001F600 ok"), QStringLiteral("\U0001F600 ok")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(HTMLCreator::escaped(c.in), c.out);
    }
}

TEST_F(HTMLCreatorTest, SuccessorsAreOrderedByIdWithTypeAndLagAndPredecessorsNameTheSources)
{
    Task* first = addTask(QStringLiteral("First"));
    Task* second = addTask(QStringLiteral("Second"));
    Task* third = addTask(QStringLiteral("Third"));
    // The later id is linked first, so the order comes from the ids.
    link(first, third, Relation::FS, 0);
    // The lag is in seconds: 8 * 3600 is eight hours, the same number the expected text formats
    // below.
    link(first, second, Relation::SS, 8 * 3600);
    const QStringList rows = bodyRows(HTMLCreator::Report::TaskFull);
    ASSERT_EQ(rows.size(), 4);
    const QString W = QStringLiteral("<td style = \"word-wrap: break-word; max-width: 200px;\">");
    const QString successors = TaskHelper::dependenciesStringWithTask(*first);
    // A link writes its type and lag only when they differ from a finish-to-start link without
    // lag. With ids 2 and 3, the text is 2SS, a plus sign with the formatted lag, a semicolon and
    // a plain 3.
    EXPECT_EQ(successors, QStringLiteral("%1SS +%2; %3")
                              .arg(second->uniqueID())
                              .arg(document.projectSettings()->parceDurationNSTimeInterval(8 * 3600))
                              .arg(third->uniqueID()));
    // The successors cell comes directly before the predecessors cell, so matching the pair also
    // proves that the first task has no predecessors.
    EXPECT_TRUE(rows[1].contains(W + successors + QStringLiteral("</td>\n") + W + QStringLiteral("</td>")));
    // Here the successors cell is empty and the predecessor is named by the source's id and type.
    // The match stops after the type and leaves the lag open.
    EXPECT_TRUE(rows[2].contains(W + QStringLiteral("</td>\n") + W + QString::number(first->uniqueID()) +
                                 QStringLiteral("SS")));
    EXPECT_TRUE(rows[3].contains(W + QStringLiteral("</td>\n") + W + QString::number(first->uniqueID()) +
                                 QStringLiteral("</td>")));
}

TEST_F(HTMLCreatorTest, TheResourceReportListsEachResourceWithItsOwnCostForEachOfItsItems)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Staff* idle = addPerson(QStringLiteral("Idle <crew>"));
    anna->setCostPerHour(10.0);
    Task* later = addTask(QStringLiteral("Later"));
    Task* earlier = addTask(QStringLiteral("Earlier"));
    // Outline order, not id order, puts the items under their resource.
    later->setCurentPosition(1);
    // The item added second gets the first position, so sorting by id would put the rows the wrong
    // way round and fail.
    earlier->setCurentPosition(0);
    later->addResourceWithID(anna->resourceID());
    earlier->addResourceWithID(anna->resourceID());
    // Refreshes the resource after both assignments and before its cost is read.
    anna->reloadDatas();
    // With a cost of zero, the cost comparisons below could not tell the resource's share from an
    // empty result.
    ASSERT_GT(anna->costForTask(later->uniqueID()), 0.0);

    const QStringList rows = bodyRows(HTMLCreator::Report::Resources);
    ASSERT_EQ(rows.size(), 4);
    // Fills the completion, duration, start and end columns of a resource row, which has no values
    // for them. With the ID, the empty WBS cell, the name and the cost, that makes eight cells.
    const QString spacer = QStringLiteral("\n<td>&nbsp; &nbsp; &nbsp;</td>");
    const auto resourceRow = [&](const ResourcesProtocolGSME& resource) {
        return QStringLiteral("<tr>\n<td style = \"text-align: center;\">%1</td>\n<td></td>\n").arg(resource.resourceID()) +
               R + HTMLCreator::escaped(resource.resourceTitle()) + QStringLiteral("</td>") + spacer + spacer +
               spacer + spacer + QLatin1Char('\n') + R + cost(resource.totalCost()) + QStringLiteral("</td>\n</tr>");
    };
    // The title goes in unescaped, which holds only because both titles here are free of markup
    // characters. Passing all the values to one arg call replaces the markers in a single pass, so
    // a value containing a percent sign and digit is not expanded again.
    const auto itemRow = [&](const TaskProtocolMTG& item) {
        return QStringLiteral("<tr>\n<td style = \"text-align: center;\">%1</td>\n<td style = \"text-align: "
                              "center;\">%2</td>\n<td>%3</td>\n<td>%4</td>\n<td>%5</td>\n<td>%6</td>\n<td>%7</td>\n"
                              "<td>%8</td>\n</tr>")
            .arg(QString::number(item.uniqueID()), item.WBSString(), item.title(),
                 item.asTask()->complitedStringValue(), duration(item.duration()),
                 date(*item.startDate(), true), date(*item.endDate(), true),
                 cost(anna->costForTask(item.uniqueID())));
    };
    EXPECT_EQ(rows[0], resourceRow(*anna));
    EXPECT_EQ(rows[1], itemRow(*earlier));
    EXPECT_EQ(rows[2], itemRow(*later));
    // A resource without items still gets its own row, with nothing below it.
    EXPECT_EQ(rows[3], resourceRow(*idle));
    EXPECT_TRUE(rows[3].contains(QStringLiteral("Idle &lt;crew&gt;")));
    // The resource's cost for the item, not the item's total cost.
    later->taskCost(5000.0);
    // Builds the report again after the change, so the check does not run on old text. Row 2 is
    // still the item placed second.
    EXPECT_FALSE(bodyRows(HTMLCreator::Report::Resources)[2].contains(later->totalTaskCostStringValue()));
}

TEST_F(HTMLCreatorTest, TheThreeOperationsGiveTheirWholeReports)
{
    addTask(QStringLiteral("One"));
    // The three operations take no export moment, so their export line can differ from the fixed
    // one. The pattern cannot cross a tag and therefore removes only that line's text and its
    // closing tag, from both sides alike.
    const QRegularExpression exported(QStringLiteral("Exported [^<]*</p>"));
    const auto withoutMoment = [&](QString text) { return text.replace(exported, QString()); };
    EXPECT_EQ(withoutMoment(HTMLCreator::taskShortReports(document)), withoutMoment(report(HTMLCreator::Report::TaskShort)));
    EXPECT_EQ(withoutMoment(HTMLCreator::taskFullReports(document)), withoutMoment(report(HTMLCreator::Report::TaskFull)));
    EXPECT_EQ(withoutMoment(HTMLCreator::resourcesReports(document)), withoutMoment(report(HTMLCreator::Report::Resources)));
    EXPECT_TRUE(HTMLCreator::loadReportsStyleSheet().startsWith(QStringLiteral("<style")));
}

} // namespace

namespace {

// Covers the head and tail used when a table is carried on: the style sheet and the column titles
// return, but the report's heading and the export line do not.
TEST_F(HTMLCreatorTest, AContinuedTableRepeatsTheHeaderRowUnderTheStyleSheet)
{
    addTask(QStringLiteral("One"));
    for (const HTMLCreator::Report kind :
         {HTMLCreator::Report::TaskShort, HTMLCreator::Report::TaskFull, HTMLCreator::Report::Resources}) {
        SCOPED_TRACE(HTMLCreator::title(kind).toStdString());
        const HTMLReport built = HTMLCreator::report(kind, document, exportMoment);
        const qsizetype table = built.head.indexOf(QStringLiteral("\n<table class = \"Report\">"));
        // Takes the first row end after the table's start, plus the six characters of that tag
        // with its line feed. The slice therefore ends with the header row, even where the head
        // goes on after it.
        const qsizetype headerEnd = built.head.indexOf(QStringLiteral("\n</tr>"), table) + 6;
        EXPECT_EQ(built.continuedHead, QStringLiteral("<html>\n") + HTMLCreator::loadReportsStyleSheet() +
                                           QStringLiteral("\n<center>") + built.head.mid(table, headerEnd - table));
        EXPECT_EQ(built.continuedTail, QStringLiteral("\n</table>\n</center>\n</html>"));
    }
}

} // namespace
