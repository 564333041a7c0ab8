/*
 * Drives the reports window as a shown widget and checks what it displays, saves and prints. The
 * fixture fills a model with numbered rows, opens a window on it and provides a temporary folder
 * for output; tests that need rows add them before opening, since the shown report is built at
 * opening or at a switch. Output is judged from the written bytes: HTML is decoded back to text,
 * and page counts and paper sizes are read out of the PDF. Progress callbacks that return false
 * stand in for a user who cancels.
 */
#include "ModelFixture.h"
#include "RVSegmentView.h"
#include "ReportOutput.h"
#include "ReportsViewController.h"
#include "ReportsWebView.h"
#include "ReportsWindowController.h"
#include "UnprivilegedChild.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QPixmap>

#include <functional>

namespace {

// The view is reached through the window, so open() has to come before view(), shownText(),
// shownTableRows() or clickSegment(): they dereference a pointer that is null until then.
class ReportsWindowTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        project->setTitle(QStringLiteral("Plan"));
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // The window was built on the address of the fixture's document, so it goes before the
        // base class takes the model down.
        window.reset();
        ModelTest::TearDown();
    }

    // Names and positions count from zero: 1234 tasks end with Row 1233. One change scope spans
    // the whole loop.
    void addTasks(int count)
    {
        Project::ChangeScope scope(project);
        for (int i = 0; i < count; ++i)
            addTask(QStringLiteral("Row %1").arg(i))->setCurentPosition(i);
    }

    ReportsWindowController& open()
    {
        window = std::make_unique<ReportsWindowController>(nullptr, &document);
        window->show();
        // EXPECT, since a fatal assertion returns without a value and this function has to hand
        // back a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    ReportsViewController& view() { return *window->reportsViewController(); }
    QString shownText() { return view().reportsWebView()->toPlainText(); }

    // The rows of the shown table, its header row included.
    int shownTableRows()
    {
        QTextDocument* shown = view().reportsWebView()->document();
        // The first block that lies inside a table decides, and that table's row count is the
        // answer; a document without a table gives 0.
        for (QTextBlock block = shown->begin(); block.isValid(); block = block.next())
            if (QTextTable* table = QTextCursor(block).currentTable())
                return table->rows();
        return 0;
    }

    void clickSegment(qint64 index)
    {
        RVSegmentView* segments = view().reportsSegmentedControl();
        // The click goes to the middle of the cell as the control itself lays it out, so the tests
        // pass through its mouse handling and not through a setter.
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->cellRect(index).center().toPoint());
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so callers have to check for content they
        // expect.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A fatal assertion here ends this helper alone; the calling test goes on, marked as
        // failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QString fromUtf16LE(const QByteArray& bytes)
    {
        // Skips the two-byte mark and takes the rest as 16-bit units in the host's byte order,
        // which has to be little endian for this. The caller makes sure that there are at least
        // two bytes. Ten bytes give four units.
        return QString(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }
    static int pdfPages(const QByteArray& pdf)
    {
        // The word boundary keeps the page tree's /Type /Pages entry out of the count. Latin-1
        // turns each byte into one character, so binary streams in the file cannot upset the
        // decoding.
        return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type /Page\\b"))));
    }

    // Removed with its content when the fixture object goes.
    QTemporaryDir folder;
    std::unique_ptr<ReportsWindowController> window;
};

TEST_F(ReportsWindowTest, TheSwitchShowsEachReportBuiltFromTheModelAtTheTimeOfTheSwitch)
{
    addTasks(2);
    open();
    EXPECT_EQ(view().shownReport(), HTMLCreator::Report::TaskShort);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Task Report (Short): Plan")));
    // Header row, project row and the two tasks.
    EXPECT_EQ(shownTableRows(), 4);

    // Attached after the window is open, so the first build is not in the counts below, which add
    // up from step to step.
    QSignalSpy built(&view(), &ReportsViewController::reportBuilt);
    struct Step {
        qint64 segment;
        HTMLCreator::Report report;
        const char* heading;
        int builds;
    };
    const Step steps[] = {
        {1, HTMLCreator::Report::TaskFull, "Task Report (Full): Plan", 1},
        // The segment already chosen rebuilds nothing.
        {1, HTMLCreator::Report::TaskFull, "Task Report (Full): Plan", 1},
        {2, HTMLCreator::Report::Resources, "Resource Report: Plan", 2},
        {0, HTMLCreator::Report::TaskShort, "Task Report (Short): Plan", 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.heading);
        clickSegment(step.segment);
        EXPECT_EQ(view().shownReport(), step.report);
        EXPECT_TRUE(shownText().contains(QLatin1StringView(step.heading)));
        EXPECT_EQ(built.count(), step.builds);
    }

    // An edit shows at the next switch, not before.
    addTask(QStringLiteral("Added later"))->setCurentPosition(5);
    EXPECT_FALSE(shownText().contains(QStringLiteral("Added later")));
    // The steps ended on segment 0, so this click is a real switch; a click on 0 would rebuild
    // nothing and leave the old text.
    clickSegment(1);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Added later")));
}

TEST_F(ReportsWindowTest, AWindowShownAgainStartsWithTheShortReport)
{
    open();
    clickSegment(2);
    // Makes sure the window has left its starting state; otherwise the checks after reopening
    // would hold without any reset.
    ASSERT_EQ(view().shownReport(), HTMLCreator::Report::Resources);
    window->close();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(view().shownReport(), HTMLCreator::Report::TaskShort);
    EXPECT_EQ(view().reportsSegmentedControl()->selectedIndex(), 0);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Task Report (Short)")));
}

TEST_F(ReportsWindowTest, LongReportsAreShownInPartsOfFiveHundredRowsChosenInThePartSelector)
{
    addTasks(1234);
    open();
    QComboBox* parts = view().partSelector();
    ASSERT_TRUE(parts->isVisible());
    // 1234 rows make parts of 500, 500 and 234.
    ASSERT_EQ(parts->count(), 3);
    // The selector stands beside the switch, whose titles keep their room.
    RVSegmentView* segments = view().reportsSegmentedControl();
    EXPECT_FALSE(segments->geometry().intersects(parts->geometry()));
    // Titles are measured in the control's own font and have to fit the common cell width, so the
    // selector may not squeeze the switch.
    const QFontMetricsF metrics(segments->titleFont());
    for (const RVSegmentViewItem& item : segments->items())
        EXPECT_GE(segments->itemWidth(), metrics.horizontalAdvance(item.title)) << item.title.toStdString();
    // Header and project row above the part's item rows.
    EXPECT_EQ(shownTableRows(), 2 + 500);
    // Part 0 holds Row 0 to Row 499, so these two rows sit on either side of the cut.
    EXPECT_TRUE(shownText().contains(QStringLiteral("Row 499")));
    EXPECT_FALSE(shownText().contains(QStringLiteral("Row 500")));
    parts->setCurrentIndex(2);
    EXPECT_EQ(view().shownPart(), 2);
    // Part 2 starts at Row 1000: 1234 - 2 * 500 leaves 234.
    EXPECT_EQ(shownTableRows(), 2 + 234);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Row 1233")));
    EXPECT_FALSE(shownText().contains(QStringLiteral("Row 999\n")));
    // A switch starts at the first part again.
    clickSegment(1);
    EXPECT_EQ(parts->currentIndex(), 0);
    EXPECT_EQ(shownTableRows(), 2 + 500);
}

TEST_F(ReportsWindowTest, AShortReportHasNoPartSelector)
{
    // Exactly the limit: 500 rows still fit one part, and one more would make a second.
    addTasks(500);
    open();
    EXPECT_FALSE(view().partSelector()->isVisible());
    EXPECT_EQ(shownTableRows(), 2 + 500);
}

TEST_F(ReportsWindowTest, TheReportFollowsNoLinkAndLoadsNothing)
{
    open();
    ReportsWebView* web = view().reportsWebView();
    EXPECT_FALSE(web->openLinks());
    EXPECT_FALSE(web->openExternalLinks());
    const QString image = path(QStringLiteral("dot.png"));
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    // The image and the style sheet really exist on disk, so an empty result further down means
    // that loading was refused, not that there was nothing to load.
    ASSERT_TRUE(dot.save(image));
    const QString style = path(QStringLiteral("red.css"));
    write(style, "p { color: red; }");
    // The base class would read the file.
    EXPECT_TRUE(web->QTextBrowser::loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(image)).isValid());
    // Set as a page, the document holds nothing of the files: left an
    // invalid value, it would read them itself.
    web->setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head>"
                                "<body><p><img src=\"%2\"></p></body></html>")
                     .arg(QUrl::fromLocalFile(style).toString(), QUrl::fromLocalFile(image).toString()));
    const QVariant shownImage = web->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(image));
    // An image resource may be held as a pixmap, an image or raw bytes, so each form is checked.
    EXPECT_TRUE(shownImage.value<QPixmap>().isNull());
    EXPECT_TRUE(shownImage.value<QImage>().isNull());
    EXPECT_TRUE(shownImage.toByteArray().isEmpty());
    EXPECT_TRUE(web->document()->resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(style))
                    .toByteArray()
                    .isEmpty());
    // A click on a link leaves the report where it is.
    view().openReportsWithHTML(QStringLiteral("<p><a href=\"file://%1\">AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA</a></p>").arg(image));
    const QString before = web->toHtml();
    // The cursor rectangle marks the start of the first block; 20 pixels to the right lands inside
    // the link, whose text is long enough for that.
    const QPoint onLink = web->cursorRect(QTextCursor(web->document()->firstBlock())).center() + QPoint(20, 0);
    QTest::mouseClick(web->viewport(), Qt::LeftButton, {}, onLink);
    // Following the link would have set a source; a page given as HTML has none.
    EXPECT_TRUE(web->source().isEmpty());
    EXPECT_EQ(web->toHtml(), before);
}

TEST_F(ReportsWindowTest, TheFormatChoiceTurnsTheNamesExtensionAndHTMLIsSavedWholeAsUTF16WithItsMark)
{
    addTasks(600);
    open();
    window->exportDocument();
    QFileDialog* panel = window->savePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Save Report"));
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    panel->setDirectory(folder.path());
    // Qt's own file dialog gives its line edit this object name. A dialog without such a widget
    // stops the test at the next check.
    QLineEdit* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Plan.pdf"));
    struct Step {
        int filter;
        const char* name;
    };
    // Filter 0 is PDF and filter 1 is HTML. The round trip ends on HTML, which decides the file
    // that accepting the panel writes.
    for (const Step& step : {Step{1, "Plan.html"}, Step{0, "Plan.pdf"}, Step{1, "Plan.html"}}) {
        SCOPED_TRACE(step.name);
        panel->selectNameFilter(panel->nameFilters().at(step.filter));
        // Emitted by hand, in place of a user picking the filter from the list.
        emit panel->filterSelected(panel->nameFilters().at(step.filter));
        EXPECT_EQ(name->text(), QLatin1StringView(step.name));
    }
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(panel, "accept");
    const QByteArray bytes = read(path(QStringLiteral("Plan.html")));
    ASSERT_GE(bytes.size(), 2);
    // FF FE is the UTF-16 mark in little-endian order.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    EXPECT_EQ(bytes.size() % 2, 0);
    const QString saved = fromUtf16LE(bytes);
    // The whole report, though the window shows its first part.
    EXPECT_EQ(saved, view().report().text());
    EXPECT_TRUE(saved.contains(QStringLiteral("Row 599")));
    // Row 599 lies in the second part, so finding it in the file proves that more than the visible
    // part was written.
    EXPECT_FALSE(view().report().part(0, ReportsViewController::RowsPerPart).contains(QStringLiteral("Row 599")));
    EXPECT_TRUE(window->lastFailure().isEmpty());
}

TEST_F(ReportsWindowTest, ThePDFHoldsTheWholeReportOnA4LandscapePages)
{
    addTasks(600);
    open();
    const QString file = path(QStringLiteral("Plan.pdf"));
    ASSERT_TRUE(window->writeReport(file, true));
    const QByteArray pdf = read(file);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // The end marker shows that the file was finished and not cut off; a line break may follow it,
    // hence the trim.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // 600 rows do not fit the few pages the 500 rows on screen would take.
    QString part0 = path(QStringLiteral("part.pdf"));
    {
        // The inner block destroys the writer before the file is read back, so that nothing of the
        // PDF is still held in it.
        QPdfWriter writer(part0);
        writer.setPageLayout(ReportOutput::reportPageLayout());
        ASSERT_EQ(ReportOutput::paint(view().report().part(0, 500), writer, {}), ReportOutput::Result::Done);
    }
    EXPECT_GT(pdfPages(pdf), pdfPages(read(part0)));
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    // PDF boxes count points of 1/72 inch: the long side of A4 is 297 / 25.4 * 72 = 841.9 and the
    // short side of 210 mm gives 595.3. Landscape puts the long side first.
    EXPECT_NEAR(box.captured(1).toDouble(), 842, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 595, 1);
}

TEST_F(ReportsWindowTest, EachPrintGetsItsOwnA4LandscapePrinterAndPrintsTheWholeReport)
{
    addTasks(30);
    open();
    std::unique_ptr<QPrinter> first = ReportsWindowController::makePrinter();
    EXPECT_EQ(first->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(first->pageLayout().orientation(), QPageLayout::Landscape);
    // What the user chose for one job reaches no other.
    first->setPageSize(QPageSize(QPageSize::Letter));
    first->setPageOrientation(QPageLayout::Portrait);
    std::unique_ptr<QPrinter> second = ReportsWindowController::makePrinter();
    EXPECT_EQ(second->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(second->pageLayout().orientation(), QPageLayout::Landscape);

    // Print opens the dialog on a printer of the job's own, as a sheet.
    window->printDocument();
    auto* dialog = window->findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_NE(dialog->printer(), first.get());
    EXPECT_EQ(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    // Dismissed without printing; the job below goes straight to printWith() with the first
    // printer.
    dialog->reject();

    first->setOutputFormat(QPrinter::PdfFormat);
    first->setOutputFileName(path(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(window->printWith(*first));
    const QByteArray pdf = read(path(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // The printer's own paper: Letter, portrait.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    // Letter is 8.5 by 11 inches, at 72 points to the inch 612 by 792. A box of 842 by 595 here
    // would mean that the user's choice was overruled.
    EXPECT_NEAR(box.captured(1).toDouble(), 612, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 792, 1);
}

TEST_F(ReportsWindowTest, AFailedWriteIsShownNamingTheFileAndACancelledOneLeavesThePreviousFile)
{
    addTasks(40);
    open();
    // The parent folder does not exist, so neither format can create its file.
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("no such folder/Plan.html"));
    for (const bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "PDF" : "HTML");
        EXPECT_FALSE(window->writeReport(missing, pdf));
        EXPECT_TRUE(window->lastFailure().contains(QStringLiteral("Plan.html"))) << window->lastFailure().toStdString();
        EXPECT_TRUE(window->lastFailure().contains(QStringLiteral("no such folder")));
        QMessageBox* shown = window->findChild<QMessageBox*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        // Deleted so that the next round finds its own message box and not this one.
        delete shown;
    }

    const QString kept = path(QStringLiteral("Kept.pdf"));
    write(kept, "the previous file");
    // The two progress numbers are ignored; false asks for a stop at the first call.
    const auto stopAtOnce = [](int, int) { return false; };
    QString error;
    EXPECT_EQ(ReportOutput::savePDF(view().report(), kept, ReportOutput::reportPageLayout(), stopAtOnce, &error),
              ReportOutput::Result::Cancelled);
    // Cancelling is not a failure: the result says Cancelled and the error text stays empty.
    // saveHTML() reports by text alone, so there an empty string stands for a cancelled save too,
    // and the old content has to be checked separately.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(read(kept), QByteArray("the previous file"));
    EXPECT_TRUE(ReportOutput::saveHTML(view().report().text(), kept, stopAtOnce).isEmpty());
    EXPECT_EQ(read(kept), QByteArray("the previous file"));
    // A partial file left under another name would appear in this list.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("Kept.pdf")}));
}

TEST_F(ReportsWindowTest, AReadOnlyFolderGivesAMessageNamingTheFile)
{
    const QString locked = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // The superuser may write into a folder whatever its permission bits say, so the check has to
    // run as another user. Where that cannot be arranged the test is skipped, not failed.
    if (!UnprivilegedChild::handOver(locked))
        GTEST_SKIP() << "cannot hand the folder to an unprivileged user";
    const QString html = HTMLCreator::taskShortReports(document);
    // The callback answers by its return value: an empty string is success, anything else is the
    // reason for the failure.
    const UnprivilegedChild::Outcome outcome = UnprivilegedChild::run([&]() -> QString {
        // The owner may list and enter the folder but not create an entry in it.
        if (!QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner))
            return QStringLiteral("could not lock the folder");
        const QString message = ReportOutput::saveHTML(html, QDir(locked).filePath(QStringLiteral("Plan.html")));
        if (!message.contains(QStringLiteral("Plan.html")) || !message.contains(QStringLiteral("locked")))
            return QStringLiteral("message: ") + message;
        // Hidden files are listed too, since a temporary file may have a name that starts with a
        // dot.
        if (!QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty())
            return QStringLiteral("something was left in the folder");
        return QString();
    });
    // A child that could not run says nothing about the report, so the test is skipped; only a
    // failure text fails it.
    if (!outcome.notRun.isEmpty())
        GTEST_SKIP() << outcome.notRun.toStdString();
    EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
}

TEST_F(ReportsWindowTest, SwitchingTheFormatWithNoNameTypedLeavesTheNameEmpty)
{
    open();
    window->exportDocument();
    QFileDialog* panel = window->savePanel();
    ASSERT_NE(panel, nullptr);
    panel->setDirectory(folder.path());
    QLineEdit* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    // With no base name there is nothing to put an extension on, and a bare .html must not turn up
    // in the field.
    for (const int filter : {1, 0}) {
        panel->selectNameFilter(panel->nameFilters().at(filter));
        emit panel->filterSelected(panel->nameFilters().at(filter));
        EXPECT_EQ(name->text(), QString()) << filter;
    }
    panel->reject();
}

TEST_F(ReportsWindowTest, ACancelledPrintToAFileLeavesNoFile)
{
    addTasks(700);
    open();
    // Two routes lead to a file: painting on the printer itself, and savePDF() with the layout and
    // page choice taken from that printer. Both have to stop the same way, and both are given the
    // same file name.
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "painted on the printer" : "through the window");
        const QString file = path(QStringLiteral("Cancelled.pdf"));
        std::unique_ptr<QPrinter> printer = ReportsWindowController::makePrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        int calls = 0;
        const auto stopAtOnce = [&](int, int) {
            ++calls;
            return false;
        };
        const ReportOutput::Result result =
            direct ? ReportOutput::paint(view().report(), *printer, stopAtOnce)
                   : ReportOutput::savePDF(view().report(), file, printer->pageLayout(), stopAtOnce, nullptr,
                                           ReportOutput::pageChoice(*printer));
        EXPECT_EQ(result, ReportOutput::Result::Cancelled);
        // Once refused, the painting does not ask again for later pages.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(ReportsWindowTest, PrintingKeepsToTheChosenPagesAndCopies)
{
    addTasks(300);
    open();
    // Prints the report with the given choices and returns the number of pages in the resulting
    // file. The choices are applied last, on top of the PDF setup.
    const auto printed = [&](const QString& name, const std::function<void(QPrinter&)>& choose) {
        std::unique_ptr<QPrinter> printer = ReportsWindowController::makePrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path(name));
        choose(*printer);
        // The printer makes no copies by itself, so requested copies have to be painted as pages
        // of their own, and the page count shows them.
        EXPECT_FALSE(printer->supportsMultipleCopies());
        EXPECT_TRUE(window->printWith(*printer)) << window->lastFailure().toStdString();
        return pdfPages(read(path(name)));
    };
    const int all = printed(QStringLiteral("all.pdf"), [](QPrinter&) {});
    // The cases below name pages up to 4, so a shorter report would give them other counts.
    ASSERT_GE(all, 4);
    const auto range = [](int from, int to) {
        // Captures by value, because the returned function outlives this call.
        return [from, to](QPrinter& printer) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        };
    };
    struct Case {
        const char* name;
        std::function<void(QPrinter&)> choose;
        int pages;
    };
    // Were the report 6 pages long, all - 1 to all + 5 would be 5 to 11, of which only 5 and 6
    // exist, so 2 are printed. The list of ranges holds page 1 and pages 3 to 4, hence 3. Two
    // copies double the total, and three copies of one page make 3.
    const Case cases[] = {
        {"first page", range(1, 1), 1},
        {"second and third", range(2, 3), 2},
        {"to the end and beyond", range(all - 1, all + 5), 2},
        {"a list of ranges",
         [](QPrinter& printer) {
             printer.setPrintRange(QPrinter::PageRange);
             QPageRanges ranges;
             ranges.addPage(1);
             ranges.addRange(3, 4);
             printer.setPageRanges(ranges);
         },
         3},
        {"a range not asked for",
         [](QPrinter& printer) {
             // A range is set first and the mode then asks for all pages; the mode decides.
             printer.setFromTo(1, 1);
             printer.setPrintRange(QPrinter::AllPages);
         },
         all},
        {"two copies", [](QPrinter& printer) { printer.setCopyCount(2); }, 2 * all},
        {"three uncollated copies of page 2",
         [](QPrinter& printer) {
             printer.setPrintRange(QPrinter::PageRange);
             printer.setFromTo(2, 2);
             printer.setCopyCount(3);
             printer.setCollateCopies(false);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printed(QStringLiteral("chosen.pdf"), c.choose), c.pages);
    }

    // Painted on the printer itself, the choice holds too.
    std::unique_ptr<QPrinter> printer = ReportsWindowController::makePrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path(QStringLiteral("direct.pdf")));
    // range(2, 3) yields a function, which is applied to the printer at once.
    range(2, 3)(*printer);
    ASSERT_EQ(ReportOutput::paint(view().report(), *printer, {}), ReportOutput::Result::Done);
    EXPECT_EQ(pdfPages(read(path(QStringLiteral("direct.pdf")))), 2);

    // Pages past the report's end print nothing and say so.
    printer = ReportsWindowController::makePrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path(QStringLiteral("beyond.pdf")));
    // Both numbers lie past the last page, so the choice leaves nothing to paint. That counts as a
    // failed print, and no file may remain.
    range(all + 1, all + 2)(*printer);
    EXPECT_FALSE(window->printWith(*printer));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("beyond.pdf"))));
    EXPECT_TRUE(window->lastFailure().contains(ReportOutput::nothingChosenMessage()));
    EXPECT_TRUE(window->lastFailure().contains(QStringLiteral("beyond.pdf")));
}

TEST_F(ReportsWindowTest, PrintingToAFileThatCannotBeWrittenNamesTheFileAndTheReason)
{
    addTasks(10);
    open();
    const QString file = QDir(folder.path()).filePath(QStringLiteral("no such folder/Printed.pdf"));
    // Fails for the same cause as the print will, so its error string supplies the system's own
    // reason to look for, without a fixed wording in the test.
    QFile probe(file);
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    std::unique_ptr<QPrinter> printer = ReportsWindowController::makePrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    EXPECT_FALSE(window->printWith(*printer));
    EXPECT_TRUE(window->lastFailure().contains(QStringLiteral("Printed.pdf"))) << window->lastFailure().toStdString();
    EXPECT_TRUE(window->lastFailure().contains(probe.errorString())) << probe.errorString().toStdString();
}

TEST_F(ReportsWindowTest, HTMLBytesAreUTF16LittleEndianAfterTheMark)
{
    const QString text = QStringLiteral("A\u00E9\U0001F600");
    const QByteArray bytes = ReportOutput::htmlBytes(text);
    // A is 41 00 and U+00E9 is E9 00, low byte first. U+1F600 needs the surrogate pair D83D DE00,
    // hence 3D D8 00 DE. With the mark that makes 10 bytes; the length is given because the first
    // zero byte would otherwise end the string. The literal is split before A, which would else be
    // read as one more hex digit.
    const QByteArray expected("\xFF\xFE" "A\x00" "\xE9\x00" "\x3D\xD8" "\x00\xDE", 10);
    EXPECT_EQ(bytes, expected);
}

} // namespace
