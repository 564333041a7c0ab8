/*
 * Takes Microsoft Project XML through the application in both directions: files are opened by the
 * document controller as new documents, and documents are written through the export panel. Test
 * files are built from the one sample plan below, whole, altered or cut short, and written to the
 * fixture's temporary folder. Most checks read what a recording set of prompts collected instead
 * of showing dialogs. Tests about the dialogs themselves install the application's own prompts and
 * queue an answer before the call that blocks on the dialog. Exported files are read back, by the
 * importer or the XML reader, to prove what was written.
 */
#include "CVDocument.h"
#include "DateHelper.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "ExportPanel.h"
#include "ImportLogWindow.h"
#include "MSPXml.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "UserDefaults.h"
#include "XMLProjectDocument.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Has to stay above Kitchen, which is built from it at start-up: globals of one source file are
// initialised in the order they are defined.
const QByteArray Namespace = "xmlns=\"http://schemas.microsoft.com/project\"";

// Two linked tasks under a summary task, one of them staffed.
const QByteArray Kitchen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project " + Namespace
    + "><Title>Kitchen</Title><StartDate>2024-03-04T08:00:00</StartDate><FinishDate>2024-03-29T17:00:00</FinishDate>"
      "<CurrencyCode>CHF</CurrencyCode>"
      "<Tasks><Task><UID>1</UID><ID>1</ID><Name>Build</Name><Summary>1</Summary><OutlineLevel>1</OutlineLevel></Task>"
      "<Task><UID>2</UID><ID>2</ID><Name>Walls</Name><OutlineLevel>2</OutlineLevel>"
      "<Start>2024-03-04T08:00:00</Start><Duration>PT16H0M0S</Duration></Task>"
      "<Task><UID>3</UID><ID>3</ID><Name>Paint</Name><OutlineLevel>2</OutlineLevel>"
      "<Start>2024-03-06T08:00:00</Start><Duration>PT8H0M0S</Duration>"
      "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>1</Type></PredecessorLink></Task></Tasks>"
      "<Resources><Resource><UID>1</UID><ID>1</ID><Name>Ann</Name><Type>1</Type></Resource></Resources>"
      "<Assignments><Assignment><UID>1</UID><TaskUID>2</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units>"
      "</Assignment></Assignments></Project>";

// Answers the dialogs as the test tells it, and remembers what was shown.
class ExchangePrompts : public DocumentPrompts {
public:
    // Each list grows by one entry per call and is emptied only by a test that does so itself, so
    // a size counts the calls since the start or the last clear.
    QStringList errors;
    QStringList replaceAsked;
    QStringList failures;
    QStringList failureLogs;
    QStringList logsShown;
    QList<QStringList> exportNotes;

    // An empty path is what a cancelled dialog gives, so neither of these two ever leads to a
    // file.
    QString openPath(QWidget*) override { return {}; }
    QString savePath(QWidget*, const QString&) override { return {}; }
    void showError(QWidget*, const QString& message) override { errors << message; }
    // Agrees every time, but keeps the path, so a test can check which file the user would have
    // been asked about.
    bool confirmReplace(QWidget*, const QString& path) override
    {
        replaceAsked << path;
        return true;
    }
    // Message and log are appended together, so the same index in both lists belongs to the same
    // failure.
    void showImportFailure(QWidget*, const QString& message, const QString& log) override
    {
        failures << message;
        failureLogs << log;
    }
    void showImportLog(QWidget*, const QString& log) override { logsShown << log; }
    void showExportNotes(QWidget*, const QStringList& notes) override { exportNotes << notes; }
};

// The application's own prompts, but for replacing a file, which is allowed.
class ReplacingPrompts : public DocumentPrompts {
public:
    bool confirmReplace(QWidget*, const QString&) override { return true; }
};

class MSProjectExchangeTest : public DocumentControllerFixture<ExchangePrompts> {
protected:
    // File > Export… with the file typed into the panel and Export pressed;
    // the panel, still open when the export did not write.
    static ExportPanel* exportTo(MainWindowController* window, const QString& file)
    {
        QAction* exportAction = action(window, QStringLiteral("&Export…"));
        if (!exportAction)
            return nullptr;
        exportAction->trigger();
        auto* panel = window->findChild<ExportPanel*>();
        // ADD_FAILURE with a return stands in for ASSERT here, because the ASSERT macros only work
        // in functions that return void.
        if (!panel || !panel->isVisible()) {
            ADD_FAILURE() << "no export panel";
            return nullptr;
        }
        panel->fileField()->setText(file);
        // The click is delivered before mouseClick returns, so the caller can judge the export at
        // once by whether the panel is still visible.
        QTest::mouseClick(panel->exportButton(), Qt::LeftButton);
        return panel;
    }
    // Opening with WriteOnly empties an existing file, so a test may write the same name again
    // with other contents. The file is closed by the destructor when the function returns, before
    // the path is used. EXPECT is used because the function returns a value.
    QString write(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(contents), contents.size());
        return path(name);
    }
    static QStringList titles(const Project& project)
    {
        QStringList found;
        for (const TaskProtocolMTG* item : project.items())
            found << item->title();
        // Sorted so that comparisons do not depend on the order in which the project holds its
        // items; expected lists must therefore be alphabetical, as in Build, Paint, Walls. Summary
        // tasks are included.
        found.sort();
        return found;
    }
};

// Runs `answer` on the first modal dialog once `open` has shown it.
template <class Dialog, class Answer>
void answerModal(Answer answer)
{
    // Has to be called before the code that opens the dialog, since that call does not return
    // until the dialog is closed. The zero timer waits for an event loop, and the first one to run
    // is the dialog's own. The answer is copied into the timer; what it captures by reference must
    // outlive the dialog.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog of the expected kind";
        answer(dialog);
    });
}

} // namespace

TEST_F(MSProjectExchangeTest, AnXmlFileOpensAsANewUntitledEditedWindowBesideTheOthers)
{
    MainWindowController* first = controller->newDocument();
    CVDocument* firstDocument = first->document();
    const QString file = write(QStringLiteral("kitchen.xml"), Kitchen);

    // The open document takes up the name Untitled, which is why the import becomes Untitled 2 and
    // a second import Untitled 3.
    MainWindowController* window = controller->openDocument(file);
    ASSERT_NE(window, nullptr) << prompts->failures.join(u'\n').toStdString();
    settle();
    ASSERT_EQ(controller->windows().size(), 2u);
    EXPECT_EQ(first->document(), firstDocument);
    CVDocument* document = window->document();
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_EQ(document->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled 2[*]"));
    // Marked as edited from the start: the imported plan exists in no file of the document's own
    // yet, as the empty fileURL shows.
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(titles(*document->project()),
              (QStringList{QStringLiteral("Build"), QStringLiteral("Paint"), QStringLiteral("Walls")}));
    EXPECT_EQ(document->projectSettings()->currency().ISOcode(), QStringLiteral("CHF"));
    // The import is where the document starts, not a step to undo.
    EXPECT_FALSE(action(window, QStringLiteral("&Undo"))->isEnabled());
    EXPECT_TRUE(controller->recentDocuments().contains(QFileInfo(file).absoluteFilePath()));
    // A clean file's log is not pushed at the user, but it is in the File menu.
    EXPECT_TRUE(prompts->logsShown.isEmpty()) << prompts->logsShown.join(u'\n').toStdString();
    EXPECT_TRUE(document->logImport().endsWith(QStringLiteral(" End loading XML document ...\n")));
    QAction* showLog = action(window, QStringLiteral("Import &Log"));
    ASSERT_NE(showLog, nullptr);
    EXPECT_TRUE(showLog->isVisible());
    // The log shown on request is exactly the one kept with this window's document. The first
    // window was not imported, so its command stays hidden.
    showLog->trigger();
    EXPECT_EQ(prompts->logsShown, QStringList{document->logImport()});
    EXPECT_FALSE(action(first, QStringLiteral("Import &Log"))->isVisible());

    // Opening the file again imports it again: it is never the document's file.
    MainWindowController* again = controller->openDocument(file);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, window);
    EXPECT_EQ(again->document()->displayName(), QStringLiteral("Untitled 3"));

    // An edit and its undo come back to the imported plan.
    const int count = document->project()->taskCount();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, document);
    settle();
    // One task more than the import gave, so that the undo below has a real change to take back
    // and must stop at the imported three.
    EXPECT_EQ(document->project()->taskCount(), count + 1);
    action(window, QStringLiteral("&Undo"))->trigger();
    settle();
    EXPECT_EQ(titles(*document->project()),
              (QStringList{QStringLiteral("Build"), QStringLiteral("Paint"), QStringLiteral("Walls")}));
}

TEST_F(MSProjectExchangeTest, WhatTheImportHadToMendIsShownAtOnce)
{
    // A task without its UID is numbered by the import, which says so.
    QByteArray mended = Kitchen;
    // Paint is the task to alter because nothing else in the sample refers to UID 3: the link and
    // the assignment both name 2. The only thing to mend is the missing number, and all three
    // tasks survive.
    mended.replace("<Task><UID>3</UID>", "<Task>");
    MainWindowController* window = controller->openDocument(write(QStringLiteral("mended.xml"), mended));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->document()->project()->taskCount(), 3);
    ASSERT_EQ(prompts->logsShown.size(), 1);
    EXPECT_EQ(prompts->logsShown.front(), window->document()->logImport());
    // The user is given the whole log, not just the line about the mended task.
    EXPECT_GT(prompts->logsShown.front().count(u'\n'), 5);
}

TEST_F(MSProjectExchangeTest, TheAssignmentsProjectWritesForTasksWithoutAResourceOpenNoLog)
{
    // Project writes one for every task without a resource: nothing to mend.
    QByteArray placeholders = Kitchen;
    // Replacing the closing tag appends a second assignment to the list. It names task 3, Paint,
    // which the sample leaves without a resource, and -65535 in place of a resource's UID.
    placeholders.replace("</Assignments>",
                         "<Assignment><UID>2</UID><TaskUID>3</TaskUID><ResourceUID>-65535</ResourceUID><Units>1</Units>"
                         "</Assignment></Assignments>");
    MainWindowController* window = controller->openDocument(write(QStringLiteral("placeholders.xml"), placeholders));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(prompts->logsShown.isEmpty()) << prompts->logsShown.join(u'\n').toStdString();
    // The log is kept with the document all the same.
    EXPECT_TRUE(window->document()->logImport().contains(QLatin1String("End loading XML document ...")));
}

TEST_F(MSProjectExchangeTest, BadFilesAreReportedWithTheirLogAndOpenNoWindow)
{
    MainWindowController* first = controller->newDocument();
    CVDocument* firstDocument = first->document();
    // Each case breaks at a different stage: no markup at all, the wrong root, the right root in a
    // foreign namespace, and a file whose first 300 bytes end inside the first task. In the last
    // one two entities refer to each other, so expanding them would never end; the import has to
    // fail rather than hang.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"not XML", "Kitchen, March"},
        {"wrong root", "<Plan " + Namespace + "/>"},
        {"wrong namespace", "<Project xmlns=\"http://example.com/plan\"/>"},
        {"truncated", Kitchen.left(300)},
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><Project " + Namespace
             + "><Title>&a;</Title></Project>"},
    };
    for (const auto& [what, contents] : cases) {
        SCOPED_TRACE(what);
        // Emptied for every case, so that a size of 1 below means one report for this file. The
        // errors list is left alone and checked once after the loop.
        prompts->failures.clear();
        prompts->failureLogs.clear();
        EXPECT_EQ(controller->openDocument(write(QStringLiteral("broken.xml"), contents)), nullptr);
        // Gives a window that might open late the chance to appear before the windows are counted.
        settle();
        EXPECT_EQ(controller->windows().size(), 1u);
        EXPECT_EQ(first->document(), firstDocument);
        ASSERT_EQ(prompts->failures.size(), 1);
        EXPECT_TRUE(prompts->failures.front().contains(QStringLiteral("“broken.xml” could not be imported")))
            << prompts->failures.front().toStdString();
        EXPECT_TRUE(prompts->failureLogs.front().endsWith(QStringLiteral(" Import FAILED.\n")));
    }
    // Failed imports use their own alert and not the ordinary error one, and a file that could not
    // be read is not remembered as recent.
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_TRUE(controller->recentDocuments().isEmpty());

    // A file that is not there is an ordinary error.
    EXPECT_EQ(controller->openDocument(path(QStringLiteral("gone.xml"))), nullptr);
    EXPECT_EQ(prompts->errors.size(), 1);
}

TEST_F(MSProjectExchangeTest, TheFailureAlertGivesTheReasonAndTheLogToRead)
{
    // The recording prompts would never build a box, so the application's own are put in, and the
    // check reads the real message box.
    controller->setPrompts(std::make_unique<DocumentPrompts>());
    QString text;
    QString detail;
    answerModal<QMessageBox>([&](QMessageBox* box) {
        // The texts are copied out while the box is open, because the click on Ok ends it and lets
        // openDocument return.
        text = box->text();
        detail = box->detailedText();
        box->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("import-failed.png")));
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(controller->openDocument(write(QStringLiteral("page.xml"), "<html><body/></html>")), nullptr);
    EXPECT_TRUE(controller->windows().empty());
    EXPECT_TRUE(text.contains(QStringLiteral("“page.xml” could not be imported"))) << text.toStdString();
    // The reason names the root element that was found, here html, so the user can see what kind
    // of file it was.
    EXPECT_TRUE(text.contains(QStringLiteral("<html>"))) << text.toStdString();
    // The detail text is the import log: it names the full path of the input near its start and
    // closes with the same failure line as the logs above.
    EXPECT_TRUE(detail.contains(QStringLiteral(" Input:'%1'\n").arg(path(QStringLiteral("page.xml")))));
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" Import FAILED.\n"))) << detail.toStdString();
}

TEST_F(MSProjectExchangeTest, TheImportLogWindowShowsTheLogBesideItsDocument)
{
    QByteArray mended = Kitchen;
    // A mended file is needed, because the log of one that needs no mending is not shown unasked.
    mended.replace("<Task><UID>3</UID>", "<Task>");
    controller->setPrompts(std::make_unique<DocumentPrompts>());
    MainWindowController* window = controller->openDocument(write(QStringLiteral("mended.xml"), mended));
    ASSERT_NE(window, nullptr);
    settle();
    // The log window is a child of the document window it belongs to, which is how it is found
    // here and counted below.
    auto* shown = window->findChild<ImportLogWindow*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->log(), window->document()->logImport());
    EXPECT_TRUE(shown->windowTitle().contains(QStringLiteral("Untitled"))) << shown->windowTitle().toStdString();
    shown->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("import-log.png")));
    // Asking again raises the same window.
    action(window, QStringLiteral("Import &Log"))->trigger();
    EXPECT_EQ(window->findChildren<ImportLogWindow*>().size(), 1);
}

TEST_F(MSProjectExchangeTest, TheOpenDialogOffersMicrosoftProjectFiles)
{
    controller->setPrompts(std::make_unique<DocumentPrompts>());
    QStringList filters;
    answerModal<QFileDialog>([&](QFileDialog* dialog) {
        // Only the offered filters are of interest; rejecting the dialog then makes openWithDialog
        // return null, as for a user who cancels.
        filters = dialog->nameFilters();
        dialog->reject();
    });
    EXPECT_EQ(controller->openWithDialog(nullptr), nullptr);
    ASSERT_FALSE(filters.isEmpty());
    // One filter, the first, covers both kinds, so neither is hidden from the user when the dialog
    // opens.
    EXPECT_TRUE(filters.front().contains(QStringLiteral("*.xml"))) << filters.join(u'|').toStdString();
    EXPECT_TRUE(filters.front().contains(QStringLiteral("*.cvpx")));
}

TEST_F(MSProjectExchangeTest, FileExportWritesTheFileWholeAndReportsAFailure)
{
    MainWindowController* window = controller->newDocument();
    for (int i = 0; i < 3; ++i)
        NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
    settle();
    CVDocument* document = window->document();
    // Remembered rather than assumed: the export must leave the state as it found it, whichever it
    // was.
    const bool edited = document->isDocumentEdited();

    // The command sits in the File menu, Microsoft Project XML first.
    QAction* exportAction = action(window, QStringLiteral("&Export…"));
    ASSERT_NE(exportAction, nullptr);
    QMenu* fileMenu = window->menuBar()->actions().value(0)->menu();
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(fileMenu->title(), QStringLiteral("&File"));
    EXPECT_TRUE(fileMenu->actions().contains(exportAction));

    // Cancelled: nothing written, nothing said.
    exportAction->trigger();
    auto* panel = window->findChild<ExportPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->format(), ExportFormat::MicrosoftProject);
    panel->reject();
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());

    // An older file of the name is replaced whole, once the user said so;
    // the extension is added.
    write(QStringLiteral("plan.xml"), "an older plan");
    // Typed as plan and written as plan.xml, so the question about replacing has to name the
    // completed path. A hidden panel means the export was written.
    EXPECT_FALSE(exportTo(window, path(QStringLiteral("plan")))->isVisible());
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(u'\n').toStdString();
    EXPECT_EQ(prompts->replaceAsked, QStringList{path(QStringLiteral("plan.xml"))});
    // The pattern plan* would also catch a temporary or half-written file left beside the result,
    // so exactly one name may come back.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("plan*")}, QDir::Files),
              QStringList{QStringLiteral("plan.xml")});
    // The older contents were not XML, so an import that succeeds and gives the same titles proves
    // the file was replaced and not merely touched.
    XMLProjectDocument::ImportResult back =
        XMLProjectDocument::importFile(path(QStringLiteral("plan.xml")), QStringLiteral("Untitled"));
    ASSERT_TRUE(back.document) << back.error.toStdString();
    EXPECT_EQ(titles(*back.document->project()), titles(*document->project()));
    // The document is not saved by an export, nor renamed.
    EXPECT_EQ(document->isDocumentEdited(), edited);
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));

    // A place that cannot be written is reported and what is there stays.
    const QByteArray before = "an older plan";
    // A folder that bears the file's name and is not empty can be neither opened for writing nor
    // replaced by a file, which makes the write fail without relying on permissions.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("taken.xml/inside")));
    // The panel stays open after a failure, so the user can pick another place without starting
    // over.
    EXPECT_TRUE(exportTo(window, path(QStringLiteral("taken.xml")))->isVisible());
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("taken.xml"))) << prompts->errors.front().toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.xml/inside"))).isDir());
    // The second failure is a parent folder that does not exist. The export reports it, taking the
    // count of errors from 1 to 2, and does not create the folder.
    EXPECT_TRUE(exportTo(window, path(QStringLiteral("no folder/plan.xml")))->isVisible());
    EXPECT_EQ(prompts->errors.size(), 2);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("no folder/plan.xml"))));
}

TEST_F(MSProjectExchangeTest, AnExportThatCutValuesToFitTheFormatSaysSoOnceTheFileIsWritten)
{
    MainWindowController* window = controller->newDocument();
    settle();
    const QString file = path(QStringLiteral("plan.xml"));

    // All fits: nothing to say.
    exportTo(window, file);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(u'\n').toStdString();
    EXPECT_TRUE(prompts->exportNotes.isEmpty());

    // A title past the format's 512 characters is written cut, and said so.
    window->document()->project()->setTitle(QString(600, u't'));
    // Writes over the file of the first export, which the recording prompts allow. The notes are
    // counted from zero, so one entry means this export alone had something to say.
    exportTo(window, file);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(u'\n').toStdString();
    ASSERT_EQ(prompts->exportNotes.size(), 1);
    EXPECT_TRUE(prompts->exportNotes[0].join(u'\n').contains(QStringLiteral("Project Title")))
        << prompts->exportNotes[0].join(u'\n').toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Read with the plain XML reader rather than the importer, to see the title as it stands in
    // the file: 512 of the 600 characters, the last 88 dropped.
    const MSPXmlReadResult read = MSPXml::read(written.readAll());
    ASSERT_TRUE(read.project && read.project->pTitle);
    EXPECT_EQ(*read.project->pTitle, QString(512, u't'));

    // The application tells it in a box of its own.
    controller->setPrompts(std::make_unique<ReplacingPrompts>());
    // The file exists by now, so a question about replacing it would come up first and take the
    // answer meant for the notes box; hence the prompts that agree to it silently.
    QString text;
    QString informative;
    answerModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        informative = box->informativeText();
        box->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("export-notes.png")));
        box->button(QMessageBox::Ok)->click();
    });
    // Returns only once the notes box has been answered, so both strings are filled when they are
    // checked.
    exportTo(window, file);
    EXPECT_TRUE(text.contains(QStringLiteral("exported"))) << text.toStdString();
    EXPECT_TRUE(informative.contains(QStringLiteral("Project Title"))) << informative.toStdString();
}

// A name typed without its extension still names the file the command
// writes: the dialog asks before that file is replaced (or opens the package
// folder) rather than handing back a path the caller completes and writes
// over unasked.
TEST_F(MSProjectExchangeTest, AFileTypedWithoutItsExtensionIsNotReplacedUnasked)
{
    write(QStringLiteral("plan.xml"), "an older plan");
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("plan.cvpx")));
    // The dialogs are called directly, with no controller or window, so the path each one hands
    // back can be checked itself.
    DocumentPrompts real;
    // One way of asking for a path: what runs the dialog, what already stands under the completed
    // name, and whether a question about replacing it is due.
    struct Case {
        const char* name;
        std::function<QString()> ask;
        QString existing;
        bool asksToReplace;
    };
    // Starts in the home folder, as a real export might; the answer below moves the dialog to the
    // test folder before a name is chosen.
    const auto exportPath = [&] {
        return real.exportPath(nullptr, QDir::home().filePath(QStringLiteral("Untitled.xml")),
                               ExportFormats::nameFilter(ExportFormat::MicrosoftProject),
                               ExportFormats::extension(ExportFormat::MicrosoftProject));
    };
    const Case cases[] = {
        {"export", exportPath, path(QStringLiteral("plan.xml")), true},
        {"save as", [&] { return real.savePath(nullptr, QStringLiteral("Untitled")); }, path(QStringLiteral("plan.cvpx")),
         false},
        {"unzip", [&] { return real.unzipPath(nullptr, QStringLiteral("Untitled")); }, path(QStringLiteral("plan.cvpx")),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        answerModal<QFileDialog>([&](QFileDialog* dialog) {
            // Whatever the typed name leads to is answered after it: a
            // question is declined, then the dialog is left.
            QTimer::singleShot(0, [&asked] {
                // Runs in whichever loop accept() leads to. For plan.xml that is the question box,
                // which is noted and declined. For plan.cvpx, a folder, no box comes up and asked
                // stays false.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    box->button(QMessageBox::No)->click();
                }
                // One more turn of the loop is needed, since the question box has to close before
                // the file dialog is the active modal window again. The dialog is then still open
                // and has to be rejected, or ask() would not return.
                QTimer::singleShot(0, [] {
                    if (auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                        open->reject();
                });
            });
            // Has to come before the name is set, because plan is relative and is looked up in the
            // dialog's current folder.
            dialog->setDirectory(folder.path());
            dialog->selectFile(QStringLiteral("plan"));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own version still runs, with its handling of
            // existing files and folders.
            static_cast<QDialog*>(dialog)->accept();
        });
        const QString chosen = c.ask();
        // Empty in all three cases, since the dialog ends by being rejected; a path here would
        // mean it had accepted the name without a question.
        EXPECT_TRUE(chosen.isEmpty()) << chosen.toStdString();
        EXPECT_EQ(asked, c.asksToReplace);
        settle();
    }
    // Checked after all the dialogs have run: none of them may have changed the older file, with
    // or without a question.
    QFile older(path(QStringLiteral("plan.xml")));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("an older plan"));
}
