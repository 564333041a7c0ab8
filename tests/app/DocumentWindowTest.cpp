/*
 * Exercises document windows from creation to closing: layout, shortcuts, commands and undo kept
 * to one document, save questions, failed opens, zipped plans and remembered sizes. Commands are
 * posted to the notification center together with a document, or triggered through a window's
 * actions, and results are read from that document's project and the controller's window list.
 * Answers to dialogs are queued in the prompts before the step that needs them. Window deletions,
 * titles and enabled states catch up in the event loop, so settle() has to run before they are
 * checked.
 */
#include "ApplicationSetup.h"
#include "CVDocument.h"
#include "CVZDocument.h"
#include "DateHelper.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "UndoRedoManager.h"
#include "UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers the dialogs as the test tells it, and remembers what was asked.
class ScriptedPrompts : public DocumentPrompts {
public:
    // One answer for each expected question, used from the front. A test sets the queue just
    // before the close or quit that will ask.
    std::deque<SaveChoice> saveAnswers;
    // Given without an extension; the document saved there ends in ".cvpx".
    QString pathToSave;
    // The documents' names in the order the questions came, so a test can check both who was asked
    // about and how often.
    QStringList asked;
    // Collected instead of failing the test, since some tests expect errors; the others check that
    // the list is empty.
    QStringList errors;

    SaveChoice askToSave(QWidget*, const QString& name) override
    {
        asked << name;
        // An unplanned question fails the test and is answered with Cancel, which keeps the window
        // and its edits.
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "unexpected save prompt for " << name.toStdString();
            return SaveChoice::Cancel;
        }
        SaveChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    bool confirmRevert(QWidget*, const QString&) override { return true; }
    QString openPath(QWidget*) override { return {}; }
    QString savePath(QWidget*, const QString&) override { return pathToSave; }
    // While this is unset, the controller takes the answer as the user backing out.
    QString unzipTo;
    QString unzipPath(QWidget*, const QString&) override { return unzipTo; }
    void showError(QWidget*, const QString& message) override { errors << message; }
};

class DocumentWindowTest : public DocumentControllerFixture<ScriptedPrompts> {
protected:
    // The document sent along decides which window carries out the command; the name alone would
    // not tell two windows apart.
    static void post(MainWindowController* window, const QString& name, const QVariant& object = QVariant())
    {
        NotificationCenter::defaultCenter().post(name, object, window->document());
    }
    // A saved document of `items` items.
    QString savedDocument(const QString& name, int items)
    {
        // Goes the user's way through a new window, Save As and close, so the file is complete and
        // no window is left when the test proper begins.
        MainWindowController* window = controller->newDocument();
        for (int i = 0; i < items; ++i)
            post(window, Notifications::WillAddTask, 2);
        prompts->pathToSave = path(name);
        EXPECT_TRUE(window->saveAs());
        // Read back from the document because the extension has been added to the path, and before
        // the close because the document goes with the window.
        const QString file = window->document()->fileURL();
        // Nothing is unsaved here, so no question may come; with no answer queued, one would fail
        // the test.
        EXPECT_TRUE(window->close());
        settle();
        return file;
    }
};

// Checks the fixed layout first, then which of the two views in the container receives commands as
// they are switched.
TEST_F(DocumentWindowTest, TheWindowShowsTheViewsContainerBesideTheInspectorSide)
{
    MainWindowController* window = controller->newDocument();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it literally, so
    // edits are checked through isWindowModified().
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->inspectorSide()->width(), MainWindowController::InspectorWidth);
    EXPECT_EQ(window->mainSplit()->widget(0), window->viewsContainer());
    EXPECT_EQ(window->mainSplit()->widget(1), window->inspectorSide());
    EXPECT_GT(window->viewsContainer()->width(), window->inspectorSide()->width());
    EXPECT_EQ(window->viewsContainer()->currentWidget(), window->ganttSplitView());
    EXPECT_EQ(window->ganttSplitView()->count(), 2);
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("document-window.png")));

    // The inspector side is never resized by its divider, and the two sides fill the window.
    EXPECT_FALSE(window->mainSplit()->handle(1)->isEnabled());
    window->resize(1300, 800);
    settle();
    EXPECT_EQ(window->inspectorSide()->width(), MainWindowController::InspectorWidth);
    // The inspector keeps its width, so all the extra width goes to the views; the two sides and
    // the divider must add up to the window exactly.
    EXPECT_EQ(window->viewsContainer()->width() + window->inspectorSide()->width() + window->mainSplit()->handleWidth(),
              window->width());

    // The Gantt view answers the commands only while it is shown, the
    // network diagram while it is: each command is carried out once.
    EXPECT_TRUE(window->ganttSplitView()->receiver().isRegistered());
    window->showNetworkDiagram(true);
    EXPECT_FALSE(window->ganttSplitView()->receiver().isRegistered());
    const int count = window->document()->project()->taskCount();
    post(window, Notifications::WillAddTask, 2);
    // If both views answered, the count would rise by two here. If the Gantt view let go and the
    // network diagram did not take over, it would not rise at all.
    EXPECT_EQ(window->document()->project()->taskCount(), count + 1);
    window->showNetworkDiagram(false);
    EXPECT_TRUE(window->ganttSplitView()->receiver().isRegistered());
    post(window, Notifications::WillAddTask, 2);
    EXPECT_EQ(window->document()->project()->taskCount(), count + 2);
}

// Finds the commands by their exact text, mnemonic mark and ellipsis included, so renaming a menu
// item means changing this table too.
TEST_F(DocumentWindowTest, TheStandardCommandsCarryTheStandardKeys)
{
    MainWindowController* window = controller->newDocument();
    // The keys are named by their standard role, not spelled out, so the expected shortcut is that
    // of the platform the test runs on.
    const std::vector<std::pair<QString, QKeySequence::StandardKey>> keys{
        {QStringLiteral("&New"), QKeySequence::New},       {QStringLiteral("&Open…"), QKeySequence::Open},
        {QStringLiteral("&Close"), QKeySequence::Close},   {QStringLiteral("&Save"), QKeySequence::Save},
        {QStringLiteral("Save &As…"), QKeySequence::SaveAs}, {QStringLiteral("&Quit"), QKeySequence::Quit},
        {QStringLiteral("&Undo"), QKeySequence::Undo},     {QStringLiteral("&Redo"), QKeySequence::Redo},
        {QStringLiteral("Cu&t"), QKeySequence::Cut},       {QStringLiteral("&Copy"), QKeySequence::Copy},
        {QStringLiteral("&Paste"), QKeySequence::Paste},
    };
    for (const auto& [text, key] : keys) {
        SCOPED_TRACE(text.toStdString());
        QAction* found = action(window, text);
        ASSERT_NE(found, nullptr);
        // Where the platform defines no key for a role, the expected sequence is empty and the
        // action's must be empty too.
        EXPECT_EQ(found->shortcut(), QKeySequence(key));
    }
    // Qt has no standard key for reverting, so just the presence of the command is checked.
    EXPECT_NE(action(window, QStringLiteral("Re&vert to Saved")), nullptr);
}

// Two windows are open at once, and after each step both projects are counted, so a command that
// reaches the wrong document or both of them is noticed.
TEST_F(DocumentWindowTest, EachWindowsCommandsAndUndoTouchOnlyItsOwnDocument)
{
    MainWindowController* first = controller->newDocument();
    MainWindowController* second = controller->newDocument();
    ASSERT_EQ(controller->windows().size(), 2u);
    // Untitled documents are numbered from the second on, which also tells them apart in the save
    // questions.
    EXPECT_EQ(second->document()->displayName(), QStringLiteral("Untitled 2"));
    const int firstCount = first->document()->project()->taskCount();
    const int secondCount = second->document()->project()->taskCount();

    post(first, Notifications::WillAddTask, 2);
    // The modified mark and the enabled state of Undo are updated in the event loop, after the
    // command itself has run.
    settle();
    EXPECT_EQ(first->document()->project()->taskCount(), firstCount + 1);
    EXPECT_EQ(second->document()->project()->taskCount(), secondCount);
    EXPECT_TRUE(first->isWindowModified());
    EXPECT_FALSE(second->isWindowModified());
    EXPECT_TRUE(action(first, QStringLiteral("&Undo"))->isEnabled());
    EXPECT_FALSE(action(second, QStringLiteral("&Undo"))->isEnabled());

    // The second window's Undo has nothing to undo and leaves the first alone.
    action(second, QStringLiteral("&Undo"))->trigger();
    // trigger() does nothing on a disabled action, so the first document must keep its new item.
    EXPECT_EQ(first->document()->project()->taskCount(), firstCount + 1);
    action(first, QStringLiteral("&Undo"))->trigger();
    settle();
    EXPECT_EQ(first->document()->project()->taskCount(), firstCount);
    EXPECT_EQ(second->document()->project()->taskCount(), secondCount);
    // An undo that went through the second window's manager would have left an entry in its redo
    // list.
    EXPECT_TRUE(second->document()->undoRedoManager()->redoArr().empty());
    EXPECT_TRUE(action(first, QStringLiteral("&Redo"))->isEnabled());
    action(first, QStringLiteral("&Redo"))->trigger();
    EXPECT_EQ(first->document()->project()->taskCount(), firstCount + 1);

    // Each window's Paste pastes into its own document; in the other
    // document it pastes a copy of the copied item itself.
    const qint64 copied = first->document()->projectOrganizer()->lastSelectTaskID();
    // Copy works on the selection, so the item is selected explicitly instead of relying on what
    // the redo left selected.
    post(first, Notifications::SelectTask, QVariantList{copied});
    // The commands follow the selection at the next turn of the event loop.
    settle();
    action(first, QStringLiteral("&Copy"))->trigger();
    settle();
    action(second, QStringLiteral("&Paste"))->trigger();
    // The copy is taken in one window and pasted in the other, so what was copied has to be shared
    // between windows while the paste changes just the target.
    EXPECT_EQ(second->document()->project()->taskCount(), secondCount + 1);
    EXPECT_EQ(first->document()->project()->taskCount(), firstCount + 1);
    // A pasted item becomes the last selected one, which is how its id in the second document is
    // found.
    const qint64 pastedThere = second->document()->projectOrganizer()->lastSelectTaskID();
    ASSERT_NE(second->document()->project()->taskFromID(pastedThere), nullptr);
    EXPECT_EQ(second->document()->project()->taskFromID(pastedThere)->title(),
              first->document()->project()->taskFromID(copied)->title());
    action(first, QStringLiteral("&Paste"))->trigger();
    // The first document had firstCount + 1 items after the redo, so its own paste brings it to
    // firstCount + 2; the second stays at secondCount + 1.
    EXPECT_EQ(first->document()->project()->taskCount(), firstCount + 2);
    EXPECT_EQ(second->document()->project()->taskCount(), secondCount + 1);

    // Closing one window releases its document; the other still answers.
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Discard};
    // Closing leads to a deferred deletion, after which `first` dangles; the QPointer shows null
    // instead and proves that the window is really gone.
    QPointer<MainWindowController> closing = first;
    EXPECT_TRUE(first->close());
    settle();
    EXPECT_TRUE(closing.isNull());
    ASSERT_EQ(controller->windows().size(), 1u);
    post(second, Notifications::WillAddTask, 2);
    // One item came from the paste and one from this command, hence secondCount + 2.
    EXPECT_EQ(second->document()->project()->taskCount(), secondCount + 2);
}

// Takes one file through Cancel, Discard, Save and Revert. Reopening it after a close shows what
// was really written.
TEST_F(DocumentWindowTest, ClosingAnEditedDocumentAsksToSaveDiscardOrCancel)
{
    const QString file = savedDocument(QStringLiteral("Plan"), 2);
    ASSERT_TRUE(file.endsWith(QStringLiteral("Plan.cvpx")));
    // savedDocument() closed its window after saving, and that must not have raised a question.
    EXPECT_TRUE(prompts->asked.isEmpty());
    // The recent list holds absolute paths with the latest first. value(0) gives an empty string
    // on an empty list, where at(0) would be out of range.
    EXPECT_EQ(controller->recentDocuments().value(0), QFileInfo(file).absoluteFilePath());

    MainWindowController* window = controller->openDocument(file);
    ASSERT_NE(window, nullptr);
    settle();
    // The reference for the rest of the test: reopened after Discard the count is `saved`, after
    // Save it is saved + 1, and Revert returns to saved + 1.
    const int saved = window->document()->project()->taskCount();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Plan[*]"));
    EXPECT_FALSE(window->isWindowModified());
    // The same file again: the window showing it.
    EXPECT_EQ(controller->openDocument(file), window);
    EXPECT_EQ(controller->windows().size(), 1u);

    post(window, Notifications::WillAddTask, 2);
    settle();
    EXPECT_TRUE(window->isWindowModified());

    // Cancel: the window stays.
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Cancel};
    // close() returns false when the close was refused. settle() then shows that no deletion was
    // left pending for the window.
    EXPECT_FALSE(window->close());
    settle();
    ASSERT_EQ(controller->windows().size(), 1u);
    EXPECT_EQ(prompts->asked, QStringList{QStringLiteral("Plan")});

    // Discard: the file keeps what was saved.
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Discard};
    EXPECT_TRUE(window->close());
    settle();
    EXPECT_TRUE(controller->windows().empty());
    // The old window was deleted in settle(), so the pointer is replaced by the one for the newly
    // read file.
    window = controller->openDocument(file);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->document()->project()->taskCount(), saved);

    // Save: the file gets the edit.
    post(window, Notifications::WillAddTask, 2);
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
    EXPECT_TRUE(window->close());
    settle();
    window = controller->openDocument(file);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->document()->project()->taskCount(), saved + 1);

    // Revert drops the unsaved edit.
    post(window, Notifications::WillAddTask, 2);
    // The prompts confirm the revert, so it goes ahead and reads the last saved state back.
    EXPECT_TRUE(window->revert());
    settle();
    // The file had saved + 1 items and the dropped edit would have made saved + 2.
    EXPECT_EQ(window->document()->project()->taskCount(), saved + 1);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// closeAll() goes through the windows in the order they were opened and stops at the first
// refusal; windows already closed by then stay closed.
TEST_F(DocumentWindowTest, QuittingAsksForEveryEditedDocumentAndStopsAtCancel)
{
    MainWindowController* first = controller->newDocument();
    MainWindowController* second = controller->newDocument();
    MainWindowController* untouched = controller->newDocument();
    post(first, Notifications::WillAddTask, 2);
    post(second, Notifications::WillAddTask, 2);
    QPointer<MainWindowController> firstAlive = first;

    // The first answer goes to "Untitled", the second to "Untitled 2". The third window is not
    // reached.
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Discard, DocumentPrompts::SaveChoice::Cancel};
    EXPECT_FALSE(controller->closeAll());
    settle();
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_EQ(controller->windows(), (std::vector<MainWindowController*>{second, untouched}));
    EXPECT_EQ(prompts->asked, (QStringList{QStringLiteral("Untitled"), QStringLiteral("Untitled 2")}));

    // Saving an untitled document asks where; the untouched one closes without a question.
    prompts->saveAnswers = {DocumentPrompts::SaveChoice::Save};
    // An untitled document has no file yet, so choosing Save leads on to the save path prompt,
    // which needs an answer as well.
    prompts->pathToSave = path(QStringLiteral("Second"));
    EXPECT_TRUE(controller->closeAll());
    settle();
    EXPECT_TRUE(controller->windows().empty());
    // Two questions came from the first attempt and one from this, so the untouched window raised
    // none.
    EXPECT_EQ(prompts->asked.size(), 3);
    // A ".cvpx" document is a folder, not a single file.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Second.cvpx"))).isDir());
}

// Tries three failures: a package with unreadable contents, a file of another kind and a path that
// does not exist. All of them must end the same way.
TEST_F(DocumentWindowTest, AFileThatCannotBeReadGivesAnErrorAndNoWindow)
{
    // A package whose project is not an archive.
    QDir(folder.path()).mkpath(QStringLiteral("Broken.cvpx"));
    // The project sits in this file inside the package, so the package looks right from outside
    // and fails when its contents are read.
    QFile project(path(QStringLiteral("Broken.cvpx/Project.cbin")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("this is no archive");
    project.close();
    QFile text(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("notes");
    text.close();

    for (const QString& name : {QStringLiteral("Broken.cvpx"), QStringLiteral("notes.txt"),
                                QStringLiteral("Missing.cvpx")}) {
        SCOPED_TRACE(name.toStdString());
        // Cleared on each round so that the expected count of one belongs to this name alone.
        prompts->errors.clear();
        EXPECT_EQ(controller->openDocument(path(name)), nullptr);
        EXPECT_EQ(prompts->errors.size(), 1);
        EXPECT_TRUE(controller->windows().empty());
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || std::none_of(
            QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
            [](QWidget* w) { return qobject_cast<MainWindowController*>(w) != nullptr; }));
    }
    // The recent list is filled by documents that were opened or saved, so failed attempts must
    // leave no entry.
    EXPECT_TRUE(controller->recentDocuments().isEmpty());
}

// The result tells whether a window was opened: false when the one file given fails, true when
// some of the files open or a new document is made.
TEST_F(DocumentWindowTest, TheCommandLineOpensEachFileGivenOrANewDocument)
{
    const QString plan = savedDocument(QStringLiteral("Plan"), 1);
    const QString other = savedDocument(QStringLiteral("Other"), 2);
    EXPECT_FALSE(controller->openAtStartUp({path(QStringLiteral("Missing.cvpx"))}));
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(controller->windows().empty());

    // The missing file stands between two good ones to show that it is reported and passed over
    // without ending the run.
    EXPECT_TRUE(controller->openAtStartUp({plan, path(QStringLiteral("Missing.cvpx")), other}));
    // The count goes on from the error of the first call, which makes two.
    EXPECT_EQ(prompts->errors.size(), 2);
    ASSERT_EQ(controller->windows().size(), 2u);
    // The windows are listed in the order of the arguments.
    EXPECT_EQ(controller->windows()[0]->document()->displayName(), QStringLiteral("Plan"));
    EXPECT_EQ(controller->windows()[1]->document()->displayName(), QStringLiteral("Other"));
    EXPECT_TRUE(controller->closeAll());
    settle();

    EXPECT_TRUE(controller->openAtStartUp({}));
    ASSERT_EQ(controller->windows().size(), 1u);
    // With no file given, a new document opens, and it has no path until it is saved.
    EXPECT_TRUE(controller->windows()[0]->document()->fileURL().isEmpty());
}

// A zipped plan is not opened in place: it is unpacked to a chosen folder, and the window then
// works on that copy.
TEST_F(DocumentWindowTest, AZippedDocumentIsUnpackedWhereTheUserSaysAndOpensFromThere)
{
    const QString file = savedDocument(QStringLiteral("Zipped"), 2);
    MainWindowController* window = controller->openDocument(file);
    ASSERT_NE(window, nullptr);
    const int items = window->document()->project()->taskCount();
    QString error;
    // Written to a path of its own from the open document, so the ".cvpx" original remains beside
    // it.
    ASSERT_TRUE(CVZDocument::save_CVPZ_Format(*window->document(), path(QStringLiteral("Zipped.cvpz")), &error))
        << error.toStdString();
    EXPECT_TRUE(window->close());
    settle();

    // Cancelled: nothing opens, and that is no error.
    EXPECT_EQ(controller->openDocument(path(QStringLiteral("Zipped.cvpz"))), nullptr);
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_TRUE(controller->windows().empty());

    // Just the parent folder is made here; unpacking has to create the document folder inside it.
    QDir(folder.path()).mkpath(QStringLiteral("unpacked"));
    prompts->unzipTo = path(QStringLiteral("unpacked/Copy"));
    window = controller->openDocument(path(QStringLiteral("Zipped.cvpz")));
    ASSERT_NE(window, nullptr);
    // The chosen path had no extension, so "unpacked/Copy" becomes "unpacked/Copy.cvpx", and that
    // is the file the document now belongs to.
    EXPECT_EQ(window->document()->fileURL(), path(QStringLiteral("unpacked/Copy.cvpx")));
    EXPECT_EQ(window->document()->project()->taskCount(), items);
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// The fixture clears the settings before each test, so the size found at the end can come only
// from this test's own close.
TEST_F(DocumentWindowTest, TheWindowFrameIsRememberedPerFile)
{
    const QString file = savedDocument(QStringLiteral("Framed"), 1);
    MainWindowController* window = controller->openDocument(file);
    ASSERT_NE(window, nullptr);
    window->resize(1000, 640);
    // Read back instead of assumed, since the window may not take exactly the size it was given,
    // for example because of its minimum size.
    const QSize size = window->size();
    EXPECT_TRUE(window->close());
    settle();
    // The frame is stored under a key made from the file's absolute path, so another spelling of
    // the path would give another key.
    EXPECT_TRUE(QSettings().contains(MainWindowController::frameKey(QFileInfo(file).absoluteFilePath())));
    window = controller->openDocument(file);
    ASSERT_NE(window, nullptr);
    // Just the size is compared, as the position can depend on the window system.
    EXPECT_EQ(window->size(), size);
}

} // namespace
