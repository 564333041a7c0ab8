/*
 * Drives the export panel as a user would, by typing a file name, picking a format and pressing
 * Export, then checks the prompts, the calls to the writers and the files on disk. ExportPrompts
 * answers the panel's questions from a script and keeps what it was asked, while RecordingExport
 * stands in for the picture writers where only the routing matters. The later tests run the real
 * writers: under a file size limit, in a read-only folder, and with a progress dialog that is
 * cancelled, closed or met by a second export. A successful export closes the panel and a refused
 * or failed one leaves it open, so panel visibility is the sign of the outcome throughout. The
 * panel is found again through its window, and its choices carry over from one opening to the
 * next.
 */
#include "ExportPanel.h"
#include "../inspectorviews/DarkDesktopPalette.h"
#include "CVDocument.h"
#include "CVZDocument.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "DiagramPlan.h"
#include "DocumentExport.h"
#include "ExportProgress.h"
#include "MainWindowController.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "TaskProtocolMTG.h"
#include "UndoRedoManager.h"
#include "UnprivilegedChild.h"
#include "XMLProjectDocument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <sys/resource.h>

namespace {

// Answers the panel's questions as the test tells it and keeps what it was
// told.
class ExportPrompts : public NoPrompts {
public:
    QStringList errors;
    QStringList replaceAsked;
    // One queue serves both replace questions, the one for a single file and the one for a
    // picture's files, so a test scripts answers in the order the questions come, whichever kind
    // they are.
    std::deque<bool> replaceAnswers;
    QList<QStringList> notes;
    // What exportPath() hands back as the file chosen in the dialog. Left unset, it plays a dialog
    // that was cancelled.
    QString browseTo;
    QStringList browseFilters;
    // Has to be set before saveAs() is called, as savePath() returns it without looking at the
    // suggestion.
    QString savePathTo;

    void showError(QWidget*, const QString& message) override { errors << message; }
    bool confirmReplace(QWidget*, const QString& path) override
    {
        replaceAsked << path;
        return nextAnswer();
    }
    // An image export's one question about the files it would replace.
    QList<QStringList> imagesAsked;
    bool confirmReplaceSiblings(QWidget*, const QStringList& paths) override
    {
        imagesAsked << paths;
        return nextAnswer();
    }
    void showExportNotes(QWidget*, const QStringList& shown) override { notes << shown; }
    QString exportPath(QWidget*, const QString&, const QString& nameFilter, const QString&) override
    {
        browseFilters << nameFilter;
        return browseTo;
    }
    QString savePath(QWidget*, const QString&) override { return savePathTo; }

private:
    // The scripted answers in turn, then No.
    bool nextAnswer()
    {
        // An unscripted question is declined, so an export that asks once too often stops with the
        // panel open instead of overwriting something.
        if (replaceAnswers.empty())
            return false;
        const bool answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
};

// Picture writers that are there, for the routing to them; each call is
// noted, and `fail` makes them fail as a full disk would.
class RecordingExport : public DocumentExport {
public:
    using DocumentExport::DocumentExport;
    QStringList calls;
    bool fail = false;
    // Settable per test, so that the case without TIFF support can be played on a machine that has
    // it, and the other way round.
    bool tiff = true;

    ExportAvailability availability() const override
    {
        // Starts from the real answer and overrides the picture and TIFF entries alone, so what is
        // reported about the other formats stays that of the real class.
        ExportAvailability can = DocumentExport::availability();
        can.chartPictures.clear();
        can.networkPictures.clear();
        can.tiffWritable = tiff;
        return can;
    }
    bool exportFrom(int printContentType, int formatType, const QString& fileURL, QString* error) override
    {
        // The path is filled in last on purpose: chained arg() calls replace the lowest marker
        // left, so a "%1" inside a path put in earlier would be taken for a marker. Content 0 and
        // format 2 give "chart 0 2 <path>", the form the tests compare with.
        calls << QStringLiteral("chart %1 %2 %3").arg(printContentType).arg(formatType).arg(fileURL);
        return answer(fileURL, error);
    }
    bool exportNetworkDiagram(int formatType, const QString& fileURL, QString* error) override
    {
        calls << QStringLiteral("network %1 %2").arg(formatType).arg(fileURL);
        return answer(fileURL, error);
    }

private:
    bool answer(const QString& fileURL, QString* error) const
    {
        // The message is written only on failure, and `error` is not checked for null, so a caller
        // must pass a string to write to when `fail` is set.
        if (fail)
            *error = QStringLiteral("“%1” was not exported: No space left on device").arg(fileURL);
        return !fail;
    }
};

// Writing past `bytes` fails as a full disk does ("File too large"),
// for this process, while the guard lives.
class FullDisk {
public:
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, write() returns EFBIG instead and the code under test can report it. The signal is
    // therefore dealt with before the limit drops.
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        // Undone in the reverse order: the limit is back up before the signal gets its old handler
        // again.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the limit and the handler when it died, while the first guard was still
    // meant to hold.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// The titles are sorted so that two projects compare equal whatever order their items come in.
// Duplicates are kept, so a missing or doubled task shows in the length of the list.
QStringList titles(const Project& project)
{
    QStringList found;
    for (const TaskProtocolMTG* item : project.items())
        found << item->title();
    found.sort();
    return found;
}

class ExportPanelTest : public DocumentControllerFixture<ExportPrompts> {
protected:
    // A window on a saved document of `items` tasks, and one more added
    // after the save.
    MainWindowController* savedWindow(const QString& name, int items)
    {
        MainWindowController* window = controller->newDocument();
        for (int i = 0; i < items; ++i)
            NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
        // The path must be in place before saveAs(), which asks the prompts for it.
        prompts->savePathTo = path(name);
        EXPECT_TRUE(window->saveAs());
        // The task added after the save makes the live plan differ from the file by one, so an
        // export that copied the saved file instead of the open document can be told apart. A call
        // with 2 items leaves three posted tasks, two of them saved.
        NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
        settle();
        return window;
    }
    static ExportPanel* openPanel(MainWindowController* window)
    {
        // Goes through the window's own action. The first call makes the panel and later ones
        // bring the same one back, so its state carries over.
        window->actionExport();
        auto* panel = window->findChild<ExportPanel*>();
        // A check that does not stop the test, since ASSERT cannot be used in a function that
        // returns a value; the callers test for null themselves.
        EXPECT_TRUE(panel && panel->isVisible());
        return panel;
    }
    // The panel of `window`, its writers replaced by one that records the
    // calls it gets.
    static RecordingExport* recordWrites(MainWindowController* window, ExportPanel* panel)
    {
        auto writers = std::make_unique<RecordingExport>(*window);
        // The raw pointer is taken before the move, as the panel owns the writers afterwards. It
        // must not be used once the panel is given other writers.
        RecordingExport* recording = writers.get();
        panel->setWriters(std::move(writers));
        return recording;
    }
    static void type(ExportPanel* panel, const QString& text)
    {
        panel->fileField()->clear();
        // Real key presses instead of setText(): the panel sees the text grow letter by letter and
        // gets the signals of a user's edit, which setText() does not send in full.
        QTest::keyClicks(panel->fileField(), text);
    }
    static void choose(ExportPanel* panel, ExportFormat format)
    {
        // The popup lists the formats in the order of the enum, so the enum value serves as the
        // index.
        panel->popupButtonFormat()->setCurrentIndex(static_cast<int>(format));
    }
    static void clickExport(ExportPanel* panel) { QTest::mouseClick(panel->exportButton(), Qt::LeftButton); }
    // A copy of what the message box showed, since the box itself is gone by the time the test
    // looks at it.
    struct ShownBox {
        QString text;
        QWidget* parent = nullptr;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    // Export pressed with the application's own prompts: the message box it
    // brings is kept as `shot` and answered with `press`.
    static ShownBox exportAnsweringTheBox(ExportPanel* panel, QMessageBox::StandardButton press, const QString& shot)
    {
        ShownBox shown;
        // Queued before the click, because the click does not return while the box is up; the
        // box's own event loop runs this. The captured references hold for the same reason:
        // exportAnsweringTheBox() is still waiting in clickExport().
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = {box->text(), box->parentWidget(), box->standardButton(box->defaultButton())};
            // The picture has to be taken before the button is clicked, as that closes the box.
            box->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(shot));
            box->button(press)->click();
        });
        clickExport(panel);
        return shown;
    }
    QStringList filesIn(const QString& folderName = QString()) const
    {
        // Hidden files and folders are included so that a temporary file left behind by a failed
        // write would show up. The default order is by name, which lets tests compare the joined
        // list.
        return QDir(path(folderName)).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    static bool itemEnabled(QComboBox* popup, int index)
    {
        // Relies on the popup keeping the model QComboBox makes by default; with another model the
        // cast would give null.
        return qobject_cast<QStandardItemModel*>(popup->model())->item(index)->isEnabled();
    }
};

} // namespace

// One name is carried through five format changes, so each step starts from what the step before
// it left in the field.
TEST_F(ExportPanelTest, ChoosingAFormatRewritesTheExtensionAndShowsTheContentForPicturesOnly)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isModal());
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->parentWidget(), window);
    // Opened the first time: Microsoft Project, named after the document,
    // beside it.
    EXPECT_EQ(panel->format(), ExportFormat::MicrosoftProject);
    EXPECT_EQ(panel->fileField()->text(), path(QStringLiteral("Kitchen.xml")));
    EXPECT_TRUE(panel->popupButtonContentType()->isHidden());
    EXPECT_EQ(panel->labelFormat()->text(), QStringLiteral("Formats:"));
    // The recording writers report TIFF and the pictures as available, so the steps do not depend
    // on the image plugins of the machine.
    panel->setWriters(std::make_unique<RecordingExport>(*window));

    // The name has a dot of its own: only the known extension at the end may change, and "v1.2"
    // must come through each step.
    type(panel, QStringLiteral("Kitchen v1.2.xml"));
    struct Step {
        ExportFormat format;
        const char* fileName;
        bool contentShown;
    };
    const Step steps[] = {
        {ExportFormat::PNG, "Kitchen v1.2.png", true},   {ExportFormat::Archive, "Kitchen v1.2.cvpz", false},
        {ExportFormat::TIFF, "Kitchen v1.2.tiff", true}, {ExportFormat::JPEG, "Kitchen v1.2.jpeg", true},
        {ExportFormat::PDF, "Kitchen v1.2.pdf", true},   {ExportFormat::MicrosoftProject, "Kitchen v1.2.xml", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fileName);
        choose(panel, step.format);
        EXPECT_EQ(panel->fileField()->text(), QString::fromUtf8(step.fileName));
        // The field keeps the bare name, while target() gives the full path in the folder the
        // panel offers.
        EXPECT_EQ(panel->target(), path(QString::fromUtf8(step.fileName)));
        EXPECT_EQ(panel->popupButtonContentType()->isVisible(), step.contentShown);
        EXPECT_TRUE(panel->exportButton()->isEnabled());
        EXPECT_TRUE(panel->note().isEmpty());
    }
    panel->reject();
}

// Works in the opposite direction from the test before it: here the typed name decides the format.
TEST_F(ExportPanelTest, ATypedKnownExtensionChoosesItsFormatAndKeepsItsSpelling)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    panel->setWriters(std::make_unique<RecordingExport>(*window));
    struct Case {
        const char* typed;
        ExportFormat format;
        const char* target;
    };
    // In order: a name with no known extension keeps the format before it.
    const Case cases[] = {
        {"plan.png", ExportFormat::PNG, "plan.png"},       {"plan.jpg", ExportFormat::JPEG, "plan.jpg"},
        {"plan.TIF", ExportFormat::TIFF, "plan.TIF"},      {"plan.txt", ExportFormat::TIFF, "plan.txt.tiff"},
        {"plan.cvpz", ExportFormat::Archive, "plan.cvpz"}, {"plan", ExportFormat::Archive, "plan.cvpz"},
        {"plan.pdf", ExportFormat::PDF, "plan.pdf"},       {"plan.XML", ExportFormat::MicrosoftProject, "plan.XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(panel, path(QString::fromUtf8(c.typed)));
        EXPECT_EQ(panel->format(), c.format);
        // Typing never rewrites what is typed.
        EXPECT_EQ(panel->fileField()->text(), path(QString::fromUtf8(c.typed)));
        EXPECT_EQ(panel->target(), path(QString::fromUtf8(c.target)));
        EXPECT_EQ(panel->popupButtonContentType()->isVisible(), ExportFormats::isPicture(c.format));
    }
    // A bare name is in the folder the panel offers.
    type(panel, QStringLiteral("bare.png"));
    EXPECT_EQ(panel->target(), path(QStringLiteral("bare.png")));
    panel->reject();
}

// Exports the open plan in both document formats, reads each file back and compares the titles
// with the live project. The state of the document is noted first and compared at the end, so an
// export that marked it edited, added an undo step or moved it to the new path would fail.
TEST_F(ExportPanelTest, XmlAndArchiveAreWrittenAndReadBackAndTheDocumentIsUntouched)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 2);
    CVDocument* document = window->document();
    const QStringList live = titles(*document->project());
    QString error;
    // A second copy is opened from disk to prove that file and live plan differ by one task;
    // without that difference the comparisons below could not tell them apart.
    const std::unique_ptr<CVDocument> saved = CVDocument::open(document->fileURL(), &error);
    ASSERT_TRUE(saved) << error.toStdString();
    ASSERT_EQ(titles(*saved->project()).size() + 1, live.size());
    const bool edited = document->isDocumentEdited();
    const std::size_t undoSteps = document->undoRedoManager()->undoArr().size();
    const QString file = document->fileURL();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))));

    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    // A full path sends the export to another folder than the document's, so what lands there can
    // be listed without the document's own files.
    type(panel, path(QStringLiteral("out/Kitchen.xml")));
    clickExport(panel);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(u'\n').toStdString();
    EXPECT_FALSE(panel->isVisible());
    XMLProjectDocument::ImportResult xml =
        XMLProjectDocument::importFile(path(QStringLiteral("out/Kitchen.xml")), QStringLiteral("Back"));
    ASSERT_TRUE(xml.document) << xml.error.toStdString();
    EXPECT_EQ(titles(*xml.document->project()), live);

    // The archive holds the plan as it is now, the task added after the
    // save included.
    panel = openPanel(window);
    choose(panel, ExportFormat::Archive);
    // Nothing was typed this time: the folder comes from the last export and the name from the
    // document.
    EXPECT_EQ(panel->target(), path(QStringLiteral("out/Kitchen.cvpz")));
    clickExport(panel);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(u'\n').toStdString();
    std::unique_ptr<CVDocument> archived = CVZDocument::addProjectFromURL(
        path(QStringLiteral("out/Kitchen.cvpz")), path(QStringLiteral("unpacked.cvpx")), &error);
    ASSERT_TRUE(archived) << error.toStdString();
    EXPECT_EQ(titles(*archived->project()), live);

    // Exactly the two exports, with no temporary file beside them.
    EXPECT_EQ(filesIn(QStringLiteral("out")).join(u' '), QStringLiteral("Kitchen.cvpz Kitchen.xml"));
    EXPECT_EQ(document->isDocumentEdited(), edited);
    EXPECT_EQ(document->undoRedoManager()->undoArr().size(), undoSteps);
    EXPECT_EQ(document->fileURL(), file);
    EXPECT_EQ(titles(*document->project()), live);
}

// Covers two reasons not to write: a target inside the document's package, which is refused
// outright, and an existing file, which is replaced only after a Yes.
TEST_F(ExportPanelTest, TheDocumentsOwnPackageIsRefusedAndAFileThereIsReplacedOnlyWhenTheUserSaysSo)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    const QString package = window->document()->fileURL();
    // The document on disk is a folder, so its listing before and after shows whether a refused
    // export left anything in it.
    const QStringList packageFiles = QDir(package).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);

    // Files inside the package: refused, nothing written.
    struct Refused {
        const char* name;
        QString typed;
        ExportFormat format;
    };
    const Refused refused[] = {
        {"inside the package", QDir(package).filePath(QStringLiteral("Kitchen.xml")), ExportFormat::MicrosoftProject},
        {"among its baselines", QDir(package).filePath(QStringLiteral("Bases/Kitchen.cvpz")), ExportFormat::Archive},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        prompts->errors.clear();
        // Chosen before the typing, though the typed extension would select the same format
        // anyway.
        choose(panel, r.format);
        type(panel, r.typed);
        clickExport(panel);
        ASSERT_EQ(prompts->errors.size(), 1);
        EXPECT_TRUE(prompts->errors.front().contains(r.typed)) << prompts->errors.front().toStdString();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(prompts->replaceAsked.isEmpty());
    }
    EXPECT_EQ(QDir(package).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), packageFiles);
    prompts->errors.clear();

    // An existing file: declined, it stays as it was and the panel open.
    QFile older(path(QStringLiteral("older.xml")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older plan");
    older.close();
    choose(panel, ExportFormat::MicrosoftProject);
    // Typed without its extension, so the question has to be about the completed name,
    // "older.xml", and not about what stands in the field.
    type(panel, path(QStringLiteral("older")));
    prompts->replaceAnswers = {false};
    clickExport(panel);
    EXPECT_EQ(prompts->replaceAsked, QStringList{path(QStringLiteral("older.xml"))});
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("an older plan"));
    older.close();

    // The application asks in a box over the panel, No being the default.
    controller->setPrompts(std::make_unique<DocumentPrompts>());
    const ShownBox question = exportAnsweringTheBox(panel, QMessageBox::No, QStringLiteral("export-replace.png"));
    EXPECT_TRUE(question.text.contains(QStringLiteral("“older.xml” already exists"))) << question.text.toStdString();
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_EQ(question.parent, panel);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("an older plan"));
    older.close();
    // Fresh scripted prompts with empty lists, so the error check after the next export covers
    // that export alone. The pointer is taken before ownership moves to the controller.
    auto scripted = std::make_unique<ExportPrompts>();
    prompts = scripted.get();
    controller->setPrompts(std::move(scripted));

    // Agreed: replaced whole.
    prompts->replaceAnswers = {true};
    clickExport(panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(u'\n').toStdString();
    // That the file can be imported as a project shows the old text is gone, not just partly
    // overwritten.
    EXPECT_TRUE(XMLProjectDocument::importFile(path(QStringLiteral("older.xml")), QStringLiteral("Back")).document);
}

// Checks browsing in three ways: cancelled, with a file of another format chosen, and with the
// application's own dialog, whose filter and suffix are read while it is open.
TEST_F(ExportPanelTest, BrowseOffersTheFormatsFilterAndWhatItChoseIsNotAskedAboutAgain)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    panel->setWriters(std::make_unique<RecordingExport>(*window));
    choose(panel, ExportFormat::JPEG);

    // Cancelled: the field stays.
    const QString before = panel->fileField()->text();
    QTest::mouseClick(panel->browseButton(), Qt::LeftButton);
    // Both spellings of the extension belong to the one filter, so "chosen.jpg" and "chosen.jpeg"
    // would both be listed.
    EXPECT_EQ(prompts->browseFilters, QStringList{QStringLiteral("JPEG image (*.jpeg *.jpg)")});
    EXPECT_EQ(panel->fileField()->text(), before);

    // A file of another format chosen there: the format follows.
    QFile existing(path(QStringLiteral("chosen.xml")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The file exists and is not the JPEG the filter was for, which tests two things at once: the
    // format follows the extension, and the question about replacing is not put twice.
    prompts->browseTo = path(QStringLiteral("chosen.xml"));
    QTest::mouseClick(panel->browseButton(), Qt::LeftButton);
    EXPECT_EQ(panel->fileField()->text(), path(QStringLiteral("chosen.xml")));
    EXPECT_EQ(panel->format(), ExportFormat::MicrosoftProject);
    // No answers are scripted, so a question here would be answered No and the panel would stay
    // open; the checks below would catch it either way.
    clickExport(panel);
    // The file dialog asked about that file already.
    EXPECT_TRUE(prompts->replaceAsked.isEmpty());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(XMLProjectDocument::importFile(path(QStringLiteral("chosen.xml")), QStringLiteral("Back")).document);

    // The application's own dialog offers the format's filter and extension.
    controller->setPrompts(std::make_unique<DocumentPrompts>());
    panel = openPanel(window);
    choose(panel, ExportFormat::TIFF);
    QStringList filters;
    QString suffix;
    // Queued first because the browse click blocks in the dialog's own loop. The filter and the
    // suffix are copied out before the dialog is dismissed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        dialog->reject();
    });
    QTest::mouseClick(panel->browseButton(), Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{QStringLiteral("TIFF image (*.tiff *.tif)")});
    EXPECT_EQ(suffix, QStringLiteral("tiff"));
    panel->reject();
}

// Compares the exact call each combination of format and content produces. As the table has it,
// the diagram goes to a call of its own without a content number, while the chart calls carry the
// content first and the format second.
TEST_F(ExportPanelTest, PicturesGoToTheirWritersWithTheContentAndFormatTypes)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    RecordingExport* recording = recordWrites(window, panel);
    struct Case {
        ExportFormat format;
        ExportContent content;
        QString call;
    };
    const QString png = path(QStringLiteral("Kitchen.png"));
    // PNG is 2 in both the chart and the network call, so the format number does not depend on the
    // writer. The two content values 0 and 2 for the outline alone and for chart with outline are
    // the popup's indexes too.
    const Case cases[] = {
        {ExportFormat::PNG, ExportContent::NetworkDiagram, QStringLiteral("network 2 ") + png},
        {ExportFormat::PNG, ExportContent::Outline, QStringLiteral("chart 0 2 ") + png},
        {ExportFormat::PDF, ExportContent::GanttChartAndOutline,
         QStringLiteral("chart 2 1 ") + path(QStringLiteral("Kitchen.pdf"))},
        {ExportFormat::JPEG, ExportContent::GanttChart,
         QStringLiteral("chart 1 4 ") + path(QStringLiteral("Kitchen.jpeg"))},
        {ExportFormat::TIFF, ExportContent::NetworkDiagram,
         QStringLiteral("network 3 ") + path(QStringLiteral("Kitchen.tiff"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        // Each export closes the panel, so it is opened again for each case; the recording writers
        // stay with it.
        panel = openPanel(window);
        choose(panel, c.format);
        panel->popupButtonContentType()->setCurrentIndex(static_cast<int>(c.content));
        recording->calls.clear();
        clickExport(panel);
        EXPECT_EQ(recording->calls, QStringList{c.call});
        EXPECT_FALSE(panel->isVisible());
    }

    // A writer that fails: its message is shown and the panel stays.
    panel = openPanel(window);
    recording->fail = true;
    clickExport(panel);
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("Kitchen.tiff")))
        << prompts->errors.front().toStdString();
    EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("No space left")))
        << prompts->errors.front().toStdString();
    EXPECT_TRUE(panel->isVisible());

    // The application shows it in a box over the panel.
    controller->setPrompts(std::make_unique<DocumentPrompts>());
    // The recording writer is still set to fail, so the same export brings the same error, now in
    // a real message box.
    const ShownBox shown = exportAnsweringTheBox(panel, QMessageBox::Ok, QStringLiteral("export-failed.png"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Kitchen.tiff"))) << shown.text.toStdString();
    EXPECT_EQ(shown.parent, panel);
    EXPECT_TRUE(panel->isVisible());
    panel->reject();
}

// The content offered depends on the view, and the chart's last choice is remembered apart from
// the diagram. Opening and cancelling the panel is enough to test this, as a cancelled choice
// counts as well.
TEST_F(ExportPanelTest, ThePictureContentFollowsTheViewTheWindowShows)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    RecordingExport* recording = recordWrites(window, panel);
    choose(panel, ExportFormat::PNG);
    panel->popupButtonContentType()->setCurrentIndex(static_cast<int>(ExportContent::Outline));
    panel->reject();

    // Each step: the view shown as the panel opens, and the content offered;
    // the chart's content chosen last comes back with the chart.
    struct Step {
        bool network;
        ExportContent offered;
    };
    // The diagram comes twice in a row and then again after the chart, so that showing it cannot
    // overwrite the remembered Outline unnoticed.
    const Step steps[] = {
        {true, ExportContent::NetworkDiagram},
        {true, ExportContent::NetworkDiagram},
        {false, ExportContent::Outline},
        {true, ExportContent::NetworkDiagram},
        {false, ExportContent::Outline},
    };
    for (const Step& step : steps) {
        window->showNetworkDiagram(step.network);
        panel = openPanel(window);
        EXPECT_EQ(panel->content(), step.offered) << step.network;
        EXPECT_TRUE(panel->popupButtonContentType()->isVisible());
        panel->reject();
    }

    // Exported as offered, the diagram goes to the diagram's writer.
    window->showNetworkDiagram(true);
    panel = openPanel(window);
    recording->calls.clear();
    clickExport(panel);
    EXPECT_EQ(recording->calls, QStringList{QStringLiteral("network 2 ") + path(QStringLiteral("Kitchen.png"))});

    // A choice made while the chart is shown stands while it is.
    window->showNetworkDiagram(false);
    panel = openPanel(window);
    // Replaces the Outline chosen at the start; opening the panel once more without changing the
    // view must bring this choice back.
    panel->popupButtonContentType()->setCurrentIndex(static_cast<int>(ExportContent::GanttChart));
    panel->reject();
    EXPECT_EQ(openPanel(window)->content(), ExportContent::GanttChart);
    panel->reject();
}

// Follows the offered folder through three stages: the home folder for an untitled document, the
// document's folder once it is saved, and the folder of the last export after that.
TEST_F(ExportPanelTest, ThePanelOffersTheDocumentsFolderUntilAnExportWentElsewhere)
{
    MainWindowController* window = controller->newDocument();
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fileField()->text(), QDir::home().filePath(QStringLiteral("Untitled.xml")));
    panel->reject();

    // Saved since: beside its file, under its new name.
    prompts->savePathTo = path(QStringLiteral("Kitchen"));
    ASSERT_TRUE(window->saveAs());
    panel = openPanel(window);
    EXPECT_EQ(panel->fileField()->text(), path(QStringLiteral("Kitchen.xml")));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))));
    type(panel, path(QStringLiteral("out/first.xml")));
    clickExport(panel);
    EXPECT_FALSE(panel->isVisible());

    // Exported elsewhere: that folder is offered again, and a bare name
    // goes there.
    panel = openPanel(window);
    // Only the folder is remembered. The name is the document's again, not "first" from the last
    // export.
    EXPECT_EQ(panel->fileField()->text(), path(QStringLiteral("out/Kitchen.xml")));
    type(panel, QStringLiteral("second"));
    EXPECT_EQ(panel->target(), path(QStringLiteral("out/second.xml")));
    panel->reject();
}

// Checks each popup item against what can be written here, and that an item which is off has a
// tooltip while one that is on has none. A format that is off can still be reached by typing its
// extension; then the note explains and the Export button is disabled.
TEST_F(ExportPanelTest, WhatCannotBeWrittenIsOffAndSaysWhy)
{
    // Every picture can be written; an untitled document has no archive.
    MainWindowController* untitled = controller->newDocument();
    ExportPanel* panel = openPanel(untitled);
    ASSERT_NE(panel, nullptr);
    QComboBox* formats = panel->popupButtonFormat();
    for (int index = 0; index < ExportFormats::FormatCount; ++index) {
        SCOPED_TRACE(index);
        // The expected state of TIFF is asked of DocumentExport, as it depends on the image
        // plugins installed; the archive is off because this document has no file yet.
        const bool on = index != static_cast<int>(ExportFormat::Archive)
            && (index != static_cast<int>(ExportFormat::TIFF) || DocumentExport::tiffWritable());
        EXPECT_EQ(itemEnabled(formats, index), on);
        EXPECT_EQ(formats->itemData(index, Qt::ToolTipRole).toString().isEmpty(), on);
    }
    type(panel, path(QStringLiteral("plan.png")));
    EXPECT_EQ(panel->format(), ExportFormat::PNG);
    QComboBox* contents = panel->popupButtonContentType();
    for (int index = 0; index < ExportFormats::ContentCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(itemEnabled(contents, index));
    }
    // The chart of the window's own document is written.
    contents->setCurrentIndex(static_cast<int>(ExportContent::GanttChart));
    EXPECT_TRUE(panel->exportButton()->isEnabled());
    clickExport(panel);
    // A file that is missing or is no picture loads as a null image, so this covers both writing
    // and content.
    EXPECT_FALSE(QImage(path(QStringLiteral("plan.png"))).isNull());
    panel = openPanel(untitled);
    ASSERT_NE(panel, nullptr);
    type(panel, path(QStringLiteral("plan.cvpz")));
    EXPECT_TRUE(panel->note().contains(QStringLiteral("save it first"))) << panel->note().toStdString();
    EXPECT_FALSE(panel->exportButton()->isEnabled());
    panel->reject();

    // Without the TIFF plugin only TIFF is off; with pictures there, the
    // contents are on.
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    panel = openPanel(window);
    auto writers = std::make_unique<RecordingExport>(*window);
    // Set while the test still holds the writers, before the move hands them to the panel.
    writers->tiff = false;
    panel->setWriters(std::move(writers));
    for (int index = 0; index < ExportFormats::FormatCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(itemEnabled(panel->popupButtonFormat(), index), index != static_cast<int>(ExportFormat::TIFF));
    }
    for (int index = 0; index < ExportFormats::ContentCount; ++index)
        EXPECT_TRUE(itemEnabled(panel->popupButtonContentType(), index));
    EXPECT_TRUE(panel->popupButtonFormat()
                    ->itemData(static_cast<int>(ExportFormat::TIFF), Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("plugin")));
    // The short spelling selects TIFF as well, although its item in the popup is off.
    type(panel, path(QStringLiteral("plan.tif")));
    EXPECT_EQ(panel->format(), ExportFormat::TIFF);
    EXPECT_FALSE(panel->exportButton()->isEnabled());
    EXPECT_TRUE(panel->note().contains(QStringLiteral("plugin")));
    panel->reject();
}

// A picture over an existing file is asked about once, by its writer, which
// knows every file the picture takes; a PDF is one file the panel asks about.
TEST_F(ExportPanelTest, APictureOverAnExistingFileIsAskedAboutOnce)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 3);
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    // `writerAsks` says which of the two prompts should hear the question; the other one must stay
    // silent.
    struct Case {
        ExportFormat format;
        const char* name;
        bool writerAsks;
    };
    const Case cases[] = {
        {ExportFormat::PNG, "chart.png", true},
        {ExportFormat::JPEG, "chart.jpg", true},
        {ExportFormat::PDF, "chart.pdf", false},
    };
    for (const Case& c : cases) {
        // Each round writes its own older file, is declined once and agreed to once, and ends with
        // the panel opened again for the next format.
        SCOPED_TRACE(c.name);
        const QString target = path(QString::fromLatin1(c.name));
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();
        choose(panel, c.format);
        type(panel, target);

        // Declined: one question, the file as it was, the panel open.
        prompts->replaceAsked.clear();
        prompts->imagesAsked.clear();
        prompts->replaceAnswers = {false};
        clickExport(panel);
        // One question that lists one file: the outer list counts the questions, the inner one the
        // files.
        const QList<QStringList> once{QStringList{target}};
        EXPECT_EQ(prompts->imagesAsked, c.writerAsks ? once : QList<QStringList>{});
        EXPECT_EQ(prompts->replaceAsked, c.writerAsks ? QStringList{} : QStringList{target});
        EXPECT_TRUE(panel->isVisible());
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), QByteArray("older"));
        older.close();

        // Agreed: still one question, and the file replaced.
        prompts->replaceAsked.clear();
        prompts->imagesAsked.clear();
        // Two answers are given for one expected question. A second question would then be agreed
        // to and counted in the sum below, instead of being declined and hidden behind an export
        // that stopped. The next round assigns the list anew, so the spare answer does not carry
        // over.
        prompts->replaceAnswers = {true, true};
        clickExport(panel);
        EXPECT_EQ(prompts->imagesAsked.size() + prompts->replaceAsked.size(), 1);
        EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(u'\n').toStdString();
        EXPECT_FALSE(panel->isVisible());
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        // The old content was five letters, so a difference is enough to show that the file was
        // replaced.
        EXPECT_NE(older.readAll(), QByteArray("older"));
        older.close();
        panel = openPanel(window);
        ASSERT_NE(panel, nullptr);
    }
}

// Fails the write part of the way through and checks that nothing is left of it, on disk or in the
// document. Two of the cases have no file at the target and the third has one that must survive.
TEST_F(ExportPanelTest, AFullDiskLeavesNoFileNamesTheFileAndTheReasonAndKeepsTheOlderOne)
{
    // Enough tasks for both formats to grow past the 1024 bytes allowed below; a smaller plan
    // might fit and the write would succeed.
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 40);
    CVDocument* document = window->document();
    const bool edited = document->isDocumentEdited();
    const std::size_t undoSteps = document->undoRedoManager()->undoArr().size();
    const QStringList live = titles(*document->project());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))));
    QFile older(path(QStringLiteral("out/older.cvpz")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older archive");
    older.close();
    struct Case {
        ExportFormat format;
        const char* name;
    };
    const Case cases[] = {
        {ExportFormat::MicrosoftProject, "Kitchen.xml"},
        {ExportFormat::Archive, "Kitchen.cvpz"},
        {ExportFormat::Archive, "older.cvpz"},
    };
    ExportPanel* panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->errors.clear();
        // Needed for the older archive alone, as the other two targets do not exist. It is
        // assigned and not appended, so unused answers do not pile up.
        prompts->replaceAnswers = {true};
        choose(panel, c.format);
        type(panel, path(QStringLiteral("out/") + QString::fromUtf8(c.name)));
        {
            // The limit covers the whole process, so the guard lives in a block of its own and is
            // gone before the checks run.
            const FullDisk full(1024);
            clickExport(panel);
        }
        ASSERT_EQ(prompts->errors.size(), 1);
        const QString error = prompts->errors.front();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.name))) << error.toStdString();
        // The text is taken from the system for EFBIG, the error a write past the limit gives, so
        // the check holds in other languages as well.
        EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << error.toStdString();
        EXPECT_TRUE(panel->isVisible());
        // Nothing half-written, no temporary file left, the older file whole.
        EXPECT_EQ(filesIn(QStringLiteral("out")).join(u' '), QStringLiteral("older.cvpz"));
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), QByteArray("an older archive"));
        older.close();
        EXPECT_EQ(document->isDocumentEdited(), edited);
        EXPECT_EQ(document->undoRedoManager()->undoArr().size(), undoSteps);
        EXPECT_EQ(titles(*document->project()), live);
    }
    // With room again, the same export goes through.
    prompts->replaceAnswers = {true};
    // The panel still holds the last case, so this click repeats the export to "older.cvpz", now
    // without the limit.
    clickExport(panel);
    EXPECT_FALSE(panel->isVisible());
    QString error;
    EXPECT_TRUE(CVZDocument::addProjectFromURL(path(QStringLiteral("out/older.cvpz")),
                                               path(QStringLiteral("unpacked.cvpx")), &error))
        << error.toStdString();
}

// Permissions do not hold root back, so the attempt runs through UnprivilegedChild after the
// folder has been handed over. Where that cannot be arranged the test is skipped, since a pass
// would prove nothing.
TEST_F(ExportPanelTest, AReadOnlyFolderIsReportedWithTheFileAndNothingIsWrittenThere)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    const QString locked = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    if (!UnprivilegedChild::handOver(locked))
        GTEST_SKIP() << "the folder cannot be handed to an unprivileged user";
    // Read and enter for everyone, write for no one: the folder can be listed to look for
    // leftovers, but no file can be made in it.
    ASSERT_TRUE(QFile::setPermissions(locked,
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    // The body reports through the string it returns, so problems are gathered as text and checked
    // once outside; an empty string means that it went well.
    const UnprivilegedChild::Outcome outcome = UnprivilegedChild::run([&]() -> QString {
        DocumentExport writers(*window);
        QString failures;
        for (const ExportFormat format : {ExportFormat::MicrosoftProject, ExportFormat::Archive}) {
            const QString target = QDir(locked).filePath(QStringLiteral("Kitchen.") + ExportFormats::extension(format));
            // The content argument has to be given, but neither of these two formats is a picture.
            const DocumentExport::Result written = writers.write(format, ExportContent::GanttChart, target);
            if (written.ok)
                failures += QStringLiteral("written: %1\n").arg(target);
            else if (!written.error.contains(QStringLiteral("Kitchen."))
                     || !written.error.contains(qt_error_string(EACCES)))
                failures += QStringLiteral("unclear: %1\n").arg(written.error);
        }
        // Hidden entries count too, as a temporary file would most likely be one.
        if (!QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            failures +=
                QStringLiteral("left in the folder: %1\n")
                    .arg(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' '));
        return failures;
    });
    if (!outcome.notRun.isEmpty())
        GTEST_SKIP() << outcome.notRun.toStdString();
    EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
}

// The two windows get plans of different size, 1 and 3 tasks before the extra one, so their title
// lists differ and a panel that exported the wrong document would be noticed.
TEST_F(ExportPanelTest, EachWindowKeepsItsLastChoiceAndExportsItsOwnDocument)
{
    MainWindowController* first = savedWindow(QStringLiteral("First"), 1);
    MainWindowController* second = savedWindow(QStringLiteral("Second"), 3);
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))));

    ExportPanel* panel = openPanel(first);
    ASSERT_NE(panel, nullptr);
    choose(panel, ExportFormat::Archive);
    type(panel, path(QStringLiteral("out/First.cvpz")));
    clickExport(panel);
    EXPECT_FALSE(panel->isVisible());

    // Opened again: the same format, in the folder of the last export, and
    // the panel is the window's one.
    ExportPanel* again = openPanel(first);
    // The same object comes back, which is how the format and the folder are kept between
    // openings.
    EXPECT_EQ(again, panel);
    EXPECT_EQ(again->format(), ExportFormat::Archive);
    EXPECT_EQ(again->fileField()->text(), path(QStringLiteral("out/First.cvpz")));
    // Cancelled, the choice stands too: a picture format with its content.
    choose(again, ExportFormat::PNG);
    again->popupButtonContentType()->setCurrentIndex(static_cast<int>(ExportContent::Outline));
    // Cancelled without an export, yet the format and content are expected again below; the folder
    // is still that of the last real export.
    again->reject();
    again = openPanel(first);
    EXPECT_EQ(again->format(), ExportFormat::PNG);
    EXPECT_EQ(again->content(), ExportContent::Outline);
    EXPECT_EQ(again->fileField()->text(), path(QStringLiteral("out/First.png")));
    EXPECT_TRUE(again->popupButtonContentType()->isVisible());
    again->reject();

    // The other window starts afresh and writes its own plan.
    ExportPanel* other = openPanel(second);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, panel);
    EXPECT_EQ(other->format(), ExportFormat::MicrosoftProject);
    EXPECT_EQ(other->fileField()->text(), path(QStringLiteral("Second.xml")));
    clickExport(other);
    XMLProjectDocument::ImportResult back =
        XMLProjectDocument::importFile(path(QStringLiteral("Second.xml")), QStringLiteral("Back"));
    ASSERT_TRUE(back.document) << back.error.toStdString();
    EXPECT_EQ(titles(*back.document->project()), titles(*second->document()->project()));
    EXPECT_NE(titles(*back.document->project()), titles(*first->document()->project()));
}

// The item opens the panel directly and has no submenu. Triggering it a second time while the
// panel is open must neither make another panel nor reset the fields.
TEST_F(ExportPanelTest, FileExportIsOneItemWithItsKey)
{
    MainWindowController* window = controller->newDocument();
    settle();
    QAction* exportAction = action(window, QStringLiteral("&Export…"));
    ASSERT_NE(exportAction, nullptr);
    EXPECT_EQ(exportAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_EQ(exportAction->menu(), nullptr);
    // No other item of the window answers to that key.
    for (QAction* other : window->findChildren<QAction*>())
        if (other != exportAction)
            EXPECT_NE(other->shortcut(), exportAction->shortcut()) << other->text().toStdString();
    exportAction->trigger();
    auto* panel = window->findChild<ExportPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Asked again while it is open: still the one panel, as it stands.
    type(panel, QStringLiteral("typed.png"));
    exportAction->trigger();
    EXPECT_EQ(window->findChildren<ExportPanel*>().size(), 1);
    EXPECT_EQ(panel->fileField()->text(), QStringLiteral("typed.png"));
    panel->reject();
}

// Saves pictures of the panel in both looks for people to view; they are not compared with
// anything. What is checked is the color of the note and that the panel grows when a picture
// format is chosen.
TEST_F(ExportPanelTest, ThePanelInLightAndDark)
{
    MainWindowController* window = savedWindow(QStringLiteral("Kitchen"), 1);
    // Palette and appearance belong to the whole application, so the palette is kept here and put
    // back at the end for the tests that follow.
    const QPalette start = QApplication::palette();
    QPalette dark = darkDesktopPalette();
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    const struct {
        const char* name;
        QPalette palette;
        NamedColors::Appearance appearance;
    } looks[] = {{"light", start, NamedColors::Appearance::Light}, {"dark", dark, NamedColors::Appearance::Dark}};
    for (const auto& look : looks) {
        // Set before the panel is opened, so that it is shown in the colors of this look.
        QApplication::setPalette(look.palette);
        NamedColors::setCurrentAppearance(look.appearance);
        ExportPanel* panel = openPanel(window);
        ASSERT_NE(panel, nullptr);
        for (const ExportFormat format : {ExportFormat::MicrosoftProject, ExportFormat::PNG}) {
            choose(panel, format);
            // Lets the layout and pending style changes settle before the panel is painted into
            // the picture.
            QCoreApplication::processEvents();
            const QImage shot = panel->grab().toImage();
            EXPECT_FALSE(shot.isNull());
            shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR))
                          .filePath(QStringLiteral("export-panel-%1-%2.png")
                                        .arg(QString::fromUtf8(look.name), ExportFormats::extension(format))));
        }
        // The note is the window's text, lighter, in either look.
        auto* note = panel->findChild<QLabel*>(QStringLiteral("exportNote"));
        ASSERT_NE(note, nullptr);
        const QColor text = panel->palette().color(QPalette::WindowText);
        const QColor shown = note->palette().color(QPalette::WindowText);
        // rgb() leaves the transparency out, so this compares the color itself; the next check
        // then asks for an alpha below 255, which is what makes the note look lighter.
        EXPECT_EQ(shown.rgb(), text.rgb()) << look.name;
        EXPECT_LT(shown.alpha(), 255) << look.name;
        // The picture formats show their content and the note: taller.
        choose(panel, ExportFormat::MicrosoftProject);
        QCoreApplication::processEvents();
        // Measured on the XML format, where the content popup is hidden, as the base for the
        // comparison with PNG.
        const int plain = panel->sizeHint().height();
        choose(panel, ExportFormat::PNG);
        QCoreApplication::processEvents();
        EXPECT_GT(panel->sizeHint().height(), plain);
        panel->reject();
    }
    QApplication::setPalette(start);
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

namespace {
// Scripted apart from this one question, which has to be a real box with an event loop of its own
// so that something can happen while it stands.
class RealReplacePrompts : public ExportPrompts {
public:
    bool confirmReplace(QWidget* window, const QString& path) override
    {
        // Named in full to pass over the scripted override in ExportPrompts.
        return DocumentPrompts::confirmReplace(window, path);
    }
};
// A separate fixture, because the type of the prompts is a template argument of the base.
class ExportPanelCloseTest : public DocumentControllerFixture<RealReplacePrompts> {};
} // namespace

// Closes the window from a timer while its export waits in the replace question. The panel may be
// deleted before accept() returns, so after that the test reads nothing but a QPointer and the
// file.
TEST_F(ExportPanelCloseTest, AWindowClosedFromElsewhereWhileTheReplaceQuestionStandsEndsTheExport)
{
    MainWindowController* other = controller->newDocument();
    MainWindowController* window = controller->newDocument();
    window->show();
    other->show();
    QFile existing(path(QStringLiteral("there.xml")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    window->actionExport();
    auto* panel = window->findChild<ExportPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->fileField()->setText(path(QStringLiteral("there.xml")));
    // While the window-modal question stands, the other window's Quit
    // closes this one (as closeAll does), and the question is then answered.
    QTimer::singleShot(50, other, [window] { window->close(); });
    QTimer::singleShot(300, other, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    // Becomes null by itself when the window is deleted, so the last check can ask about it either
    // way.
    const QPointer<QWidget> closed(window);
    QMetaObject::invokeMethod(panel, "accept");
    // Carries out deletions that were put off with deleteLater(), which would otherwise wait for
    // the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull() || !closed->isVisible());
    // Nothing was written over the file.
    QFile kept(path(QStringLiteral("there.xml")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

namespace {

// Replaces the files an image export asks about, noting them.
class ProgressPrompts : public ExportPrompts {
public:
    // Filled instead of the base's `imagesAsked`, since this override does not call the base. It
    // always agrees, so the scripted answers play no part in picture exports here.
    QList<QStringList> siblingsAsked;
    bool confirmReplaceSiblings(QWidget*, const QStringList& paths) override
    {
        siblingsAsked << paths;
        return true;
    }
};

// Sets up a real export that takes two files and has a progress dialog, and gives the tests a way
// to act in the middle of it. What the folder held before is kept in one place, before(), which
// both writes the files and checks them.
class ExportProgressTest : public DocumentControllerFixture<ProgressPrompts> {
protected:
    // A QPointer because a test may close the window, and with it the panel; TearDown() then
    // deletes either the window or null, which does nothing.
    QPointer<MainWindowController> window;
    ExportPanel* panel = nullptr;

    // A window on a chain of 30 linked tasks, whose diagram is two tiles
    // wide, and its export panel set to write the diagram as PNG to
    // "Chain.png", where "Chain.png" and "Chain 1.png" are already.
    void SetUp() override
    {
        DocumentControllerFixture<ProgressPrompts>::SetUp();
        DiagramPlan plan;
        QString previous;
        // Each task is linked to the one before it, T0 to T1 up to T28 to T29, which gives 29
        // links and a diagram that grows in width.
        for (int i = 0; i < 30; ++i) {
            const QString name = QStringLiteral("T%1").arg(i);
            plan.add(name);
            if (!previous.isEmpty())
                plan.link(previous, name);
            previous = name;
        }
        plan.document->undoRedoManager()->reset();
        // Made directly and not by the controller, as the plan is built beforehand; the fixture
        // therefore deletes it itself.
        window = new MainWindowController(std::move(plan.document), controller.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (const auto& [name, bytes] : before()) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        window->actionExport();
        panel = window->findChild<ExportPanel*>();
        ASSERT_NE(panel, nullptr);
        auto writers = std::make_unique<DocumentExport>(*window);
        // Shown at the first report, so that the test can press Cancel.
        writers->setProgressDelay(0);
        panel->setWriters(std::move(writers));
        panel->popupButtonFormat()->setCurrentIndex(static_cast<int>(ExportFormat::PNG));
        panel->popupButtonContentType()->setCurrentIndex(static_cast<int>(ExportContent::NetworkDiagram));
        panel->fileField()->setText(path(QStringLiteral("Chain.png")));
    }
    void TearDown() override
    {
        // The window was given the controller's pointer, so it goes before the base fixture takes
        // its own part down.
        delete window.data();
        settle();
        DocumentControllerFixture<ProgressPrompts>::TearDown();
    }
    static std::vector<std::pair<QString, QByteArray>> before()
    {
        return {{QStringLiteral("Chain.png"), "old"}, {QStringLiteral("Chain 1.png"), "older"}};
    }
    // The folder holds what it held before the export, byte for byte.
    void expectFolderAsBefore() const
    {
        // "Chain 1.png" comes first because a space sorts before a dot. Hidden files are listed so
        // that a temporary one would count as a change.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("Chain 1.png"), QStringLiteral("Chain.png")}));
        for (const auto& [name, bytes] : before()) {
            QFile file(path(name));
            // In this helper ASSERT leaves only the helper; the calling test goes on, though it is
            // marked as failed.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), bytes) << name.toStdString();
        }
    }
    // Runs `act` on the export's progress dialog once it shows.
    struct Shown {
        // Stays false if the dialog never showed, so a test must check it before trusting the
        // other values.
        bool visible = false;
        Qt::WindowModality modality = Qt::NonModal;
        QWidget* parent = nullptr;
        int maximum = 0;
    };
    Shown whenTheDialogShows(const std::function<void(QProgressDialog*)>& act)
    {
        // Shared between this function and the timer's lambda, so the values outlive the timer
        // when `act` closes the window and the panel takes the timer with it.
        auto shown = std::make_shared<Shown>();
        auto* poll = new QTimer(panel);
        // An interval of 0 fires whenever the event loop turns, which during the export happens as
        // the progress is reported.
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, shown, act] {
            auto* dialog = panel->findChild<QProgressDialog*>(QStringLiteral("exportProgress"));
            if (!dialog || !dialog->isVisible())
                return;
            *shown = {true, dialog->windowModality(), dialog->parentWidget(), dialog->maximum()};
            // Stopped before `act` runs, so that events handled inside it cannot start it a second
            // time. After the call nothing of the timer or the panel is touched, as either may be
            // gone.
            poll->stop();
            act(dialog);
        });
        poll->start();
        // Runs the whole export, the timer's action included, before it returns. Only the shared
        // values are read after it.
        panel->accept();
        return *shown;
    }
};

} // namespace

// Cancels at the first sight of the dialog, then repeats the export untouched to show that
// cancelling left nothing behind that would block it.
TEST_F(ExportProgressTest, CancelInTheProgressDialogWritesNothingAndSaysSo)
{
    const Shown shown = whenTheDialogShows([](QProgressDialog* dialog) {
        dialog->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath("export-progress.png"));
        dialog->cancel();
    });
    ASSERT_TRUE(shown.visible);
    EXPECT_EQ(shown.modality, Qt::WindowModal);
    EXPECT_EQ(shown.parent, panel);
    // One step for each of the two tiles the diagram takes.
    EXPECT_EQ(shown.maximum, 2);
    // One question about both files the export would replace.
    EXPECT_EQ(prompts->siblingsAsked,
              QList<QStringList>{(QStringList{path(QStringLiteral("Chain.png")), path(QStringLiteral("Chain 1.png"))})});
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("Chain.png"))) << prompts->errors.front().toStdString();
    EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("Nothing was written")))
        << prompts->errors.front().toStdString();
    expectFolderAsBefore();
    // The panel stays for another try; the dialog is gone.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->findChild<QProgressDialog*>(), nullptr);

    // Left alone, the same export writes both tiles and closes the panel.
    panel->accept();
    // Still the one error of the cancelled run, so the second export added none.
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_FALSE(panel->isVisible());
    // The file held the text "older" before, which does not load as a picture, so a valid image
    // here must be the new tile.
    EXPECT_FALSE(QImage(path(QStringLiteral("Chain 1.png"))).isNull());
    EXPECT_EQ(panel->findChild<QProgressDialog*>(), nullptr);
}

// Here the window goes away in the middle of the export, not at a question. Stopping has to leave
// both older files as they were, just as Cancel does.
TEST_F(ExportProgressTest, AWindowClosedWhileTheProgressShowsStopsTheExport)
{
    const QPointer<MainWindowController> closing(window);
    // The QPointer is captured by value, so the lambda does not reach through the fixture while
    // the window is closing.
    const Shown shown = whenTheDialogShows([closing](QProgressDialog*) { closing->close(); });
    ASSERT_TRUE(shown.visible);
    // Lets a pending deletion of the window happen before its state is asked for.
    settle();
    EXPECT_TRUE(closing.isNull() || !closing->isVisible());
    expectFolderAsBefore();
}

// The second export starts from inside the first one's progress report, through a DocumentExport
// of its own, so the refusal has to hold between separate objects and not just within one.
TEST_F(ExportProgressTest, AnotherExportAskedForWhileOneRunsIsRefused)
{
    DocumentExport::Result second;
    const Shown shown = whenTheDialogShows([this, &second](QProgressDialog*) {
        // As from another window while this one's dialog holds its own.
        DocumentExport other(*window);
        // Aimed at the same file as the running export. The refusal must come back as a result
        // with a message and leave the first export to finish.
        second = other.write(ExportFormat::PNG, ExportContent::NetworkDiagram, path(QStringLiteral("Chain.png")));
    });
    ASSERT_TRUE(shown.visible);
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.error.contains(QStringLiteral("another export is under way"))) << second.error.toStdString();
    // The first export went on and wrote both tiles; the next one may run.
    EXPECT_FALSE(QImage(path(QStringLiteral("Chain 1.png"))).isNull());
    DocumentExport after(*window);
    // Shows that the block is lifted when the first export ends. The PDF goes to a new name, so
    // there is no question about replacing in the way.
    EXPECT_TRUE(after.write(ExportFormat::PDF, ExportContent::NetworkDiagram, path(QStringLiteral("Chain.pdf"))).ok);
}

// Calls the progress callback directly with counts of done and total, without an export. A true
// result means go on.
TEST_F(ExportProgressTest, AnExportOfOneFileShowsNoDialog)
{
    ExportProgress progress(panel, path(QStringLiteral("Chain.pdf")), 0);
    const PageImageWriter::Progress report = progress.callback();
    EXPECT_TRUE(report(0, 1));
    EXPECT_TRUE(report(1, 1));
    EXPECT_EQ(progress.dialog(), nullptr);
    // The same object brings up a dialog as soon as the total is 2, which shows that it was the
    // total of 1 that held it back before.
    EXPECT_TRUE(report(0, 2));
    EXPECT_NE(progress.dialog(), nullptr);
}
