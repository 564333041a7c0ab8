/*
 * Drives template commands through document windows, menus, a name sheet and a templates window,
 * then checks the template folder, the open documents and the recorded prompts. The fixture points
 * the store's trash into the test's own directory, and its helpers do the clicking: makeTemplate()
 * stores a plan, entries() opens the submenu, showTemplatesWindow() and selectRows() prepare a
 * command, and answerSheet() finishes it. Plans are compared as values taken from the documents.
 * The store, the sheet and the templates window are reached through shared accessors, so a test
 * has to leave none of them in a state that disturbs the next. Commands may finish in queued work,
 * which is why settle() comes before many of the checks.
 */
#include "ApplicationInfo.h"
#include "ButtonMenu.h"
#include "CommandActions.h"
#include "CVDocument.h"
#include "DesktopLinks.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "SubMenuNewFromTemplate.h"
#include "TableViewExtended.h"
#include "TaskProtocolMTG.h"
#include "TemplateCommands.h"
#include "TemplateManager.h"
#include "TemplateNameViewController.h"
#include "TemplateNameWindowController.h"
#include "TemplatePreferencesViewController.h"
#include "TemplatePreferencesWindowController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

// Prompts that record the errors shown and answer the question about
// replacing a template as the test says.
class TemplatePrompts : public NoPrompts {
public:
    // Grows until a test clears it. Tests that provoke several failures clear it in between, so a
    // size of 1 means one message since the last clear.
    QStringList errors;
    // Names are recorded before the answer is given, so a test can tell "never asked" (empty) from
    // "asked and told No" (one entry, template kept).
    QStringList replaceAsked;
    // No by default: a replacement the test did not plan for is declined and leaves the old
    // template in place.
    bool replaceAnswer = false;

    void showError(QWidget*, const QString& message) override { errors.append(message); }
    bool confirmReplaceTemplate(QWidget*, const QString& name) override
    {
        replaceAsked.append(name);
        return replaceAnswer;
    }
};

using Plan = std::map<qint64, std::tuple<QString, double>>;

class TemplateWindowsTest : public DocumentControllerFixture<TemplatePrompts> {
protected:
    // The base must be set up first, since the trash directory is set on the store and built from
    // path(), both of which are used right after.
    void SetUp() override
    {
        DocumentControllerFixture::SetUp();
        // Nothing a test trashes reaches the user's own trash.
        store().setTrashDirectory(path(QStringLiteral("Trash")));
    }
    // The templates window is reached through a static accessor and could outlive the test. While
    // it is shown the submenu's items are off, so a leftover one would upset the next test. It
    // goes before the base is torn down; deleting null does nothing when no test opened it.
    void TearDown() override
    {
        delete SubMenuNewFromTemplate::templatePreferencesWindowController();
        DocumentControllerFixture::TearDown();
    }

    // Asks for the store on each call instead of keeping a reference, so a test may change the
    // template directory in between and still reach the current one.
    static TemplateManager& store() { return ApplicationInfo::shared().templateManager(); }
    QString templates() const { return path(QStringLiteral("Templates")); }

    // findChild() searches the whole tree below the window by type and gives null when there is no
    // match, so the window must have built its menus before this is called.
    static SubMenuNewFromTemplate* submenu(MainWindowController* window)
    {
        return window->findChild<SubMenuNewFromTemplate*>();
    }
    // The submenu's items as they read when it opens ("-" for a separator).
    static QStringList entries(MainWindowController* window, bool* allEnabled = nullptr)
    {
        SubMenuNewFromTemplate* menu = submenu(window);
        // Emitting the signal has the submenu fill itself as it would for a user, without popping
        // up a menu that would wait for input. The actions are read only afterwards, since before
        // that they show the state of the last opening.
        emit menu->aboutToShow();
        QStringList texts;
        // Starts true and is combined with each item's state, so one disabled item is enough to
        // make it false. Separators are left out, as their state says nothing about what can be
        // chosen.
        if (allEnabled)
            *allEnabled = true;
        for (QAction* action : menu->actions()) {
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (allEnabled && !action->isSeparator())
                *allEnabled = *allEnabled && action->isEnabled();
        }
        return texts;
    }
    // Reduces a document to task id, title and duration. The result is a copy, so it stays as it
    // was when the document changes later, and == on two of them compares those three values and
    // the number of tasks, but nothing else in the project.
    static Plan plan(const CVDocument& document)
    {
        Plan items;
        for (const auto& [id, item] : document.project()->tasks())
            items[id] = {item->title(), item->duration()};
        return items;
    }
    // A saved template "name": a new plan with `added` more tasks.
    void makeTemplate(const QString& name, int added = 0)
    {
        MainWindowController* window = controller->newDocument();
        // Each notification asks for one more task in this document, so added = 2 gives a template
        // with two tasks more than a fresh document has.
        for (int i = 0; i < added; ++i)
            NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
        QString error;
        // EXPECT rather than ASSERT, so that a failed save still reaches the close below and
        // leaves no stray window for the rest of the test.
        EXPECT_TRUE(store().saveTemplate(*window->document(), name, &error)) << error.toStdString();
        // The window has to go: a template held by an open window is refused for renaming,
        // trashing and replacing, and those are what the tests do with it next.
        window->close();
        settle();
    }
    // The name sheet now open: types `text` and presses OK (or Cancel).
    static void answerSheet(const QString& text, bool ok = true)
    {
        // An ASSERT here leaves only this helper, not the calling test; the test is marked as
        // failed but runs on with its next line.
        TemplateNameWindowController* sheet = TemplateCommands::templateNameWindowController();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isVisible());
        // Window modal means the sheet blocks the window it belongs to and not the whole
        // application.
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        // Replaces the proposed name as a whole, so passing an empty text really presses OK on an
        // empty field.
        sheet->viewController()->textFieldFilename()->setText(text);
        QTest::mouseClick(ok ? sheet->viewController()->buttonOK() : sheet->viewController()->buttonCancel(),
                          Qt::LeftButton);
        settle();
    }
    static TemplatePreferencesViewController* showTemplatesWindow(MainWindowController* window)
    {
        // Fills the submenu first, as a user would by opening it, and then calls the slot behind
        // its last item directly.
        entries(window);
        submenu(window)->templatePreferences();
        TemplatePreferencesWindowController* shown = SubMenuNewFromTemplate::templatePreferencesWindowController();
        // ASSERT macros need a function returning void, so this one can only use EXPECT.
        EXPECT_NE(shown, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        return shown->viewController();
    }
    // Replaces the current selection by the named templates; an empty list leaves nothing
    // selected. Names come without their extension, while the data source is searched by file
    // name, so "Plan" is looked up as "Plan.cvpx".
    static void selectRows(TemplatePreferencesViewController* list, const QStringList& names)
    {
        TableViewExtended* table = list->tableTemplates();
        table->clearSelection();
        for (const QString& name : names) {
            const int row = list->dataSource().indexOf(name + QStringLiteral(".cvpx"));
            ASSERT_GE(row, 0) << name.toStdString();
            // Select adds to what is selected already, so rows are taken in the order of the names
            // and the last name is the last one selected. Rows widens the selection from the first
            // column to the whole row.
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Reads the text the table displays, which can differ from the template's name: a built-in one
    // carries " - built in" after it.
    static QStringList listTexts(TemplatePreferencesViewController* list)
    {
        QStringList texts;
        for (int row = 0; row < list->tableTemplates()->model()->rowCount(); ++row)
            texts.append(list->tableTemplates()->model()->index(row, 0).data().toString());
        return texts;
    }
};

// The submenu is read anew each time it opens: built-in templates, the
// user's, then the item for the templates window; a chosen item opens an
// untitled document; with the templates window shown every item is off.
TEST_F(TemplateWindowsTest, TheSubmenuFollowsTheFolderAndOpensTemplatesAsUntitledDocuments)
{
    MainWindowController* window = controller->newDocument();
    const QStringList builtIn{QStringLiteral("Cycle Six Sigma"), QStringLiteral("Software Development")};
    bool enabled = false;
    EXPECT_EQ(entries(window, &enabled), (builtIn + QStringList{"-", "Template Preferences"}));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(window->commandActions()->action(Command::NewFromTemplate)->isEnabled());

    makeTemplate(QStringLiteral("Plan"), 2);
    EXPECT_EQ(entries(window), (builtIn + QStringList{"Plan", "-", "Template Preferences"}));
    const std::size_t before = controller->windows().size();
    // Items 0 and 1 are the built-in templates, so 2 is "Plan". This relies on entries() having
    // refilled the submenu just above.
    submenu(window)->actions().at(2)->trigger();
    settle();
    ASSERT_EQ(controller->windows().size(), before + 1);
    CVDocument* opened = controller->windows().back()->document();
    EXPECT_TRUE(opened->fileURL().isEmpty());
    EXPECT_FALSE(opened->isDocumentEdited());
    // The baseline comes from a fresh document instead of a fixed number, so the check still holds
    // if new documents start with other tasks. The 2 is what makeTemplate() added.
    EXPECT_EQ(opened->project()->taskCount(), CVDocument::newDocument()->project()->taskCount() + 2);

    QString error;
    ASSERT_TRUE(store().moveToTrashTemplate(QStringLiteral("Plan"), &error)) << error.toStdString();
    EXPECT_EQ(entries(window), (builtIn + QStringList{"-", "Template Preferences"}));

    // An unreadable folder leaves only the window's item.
    QFile blocker(path(QStringLiteral("file")));
    // Creates a regular file whose path then serves as the template directory; it cannot be listed
    // as a folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ApplicationInfo::shared().useTemplateDirectory(blocker.fileName());
    EXPECT_EQ(entries(window), (QStringList{"-", "Template Preferences"}));
    ApplicationInfo::shared().useTemplateDirectory(templates());
    // Set again after the directory changed, so the test does not depend on the store keeping its
    // trash directory across that change.
    store().setTrashDirectory(path(QStringLiteral("Trash")));

    showTemplatesWindow(window);
    EXPECT_EQ(entries(window, &enabled), (builtIn + QStringList{"-", "Template Preferences"}));
    EXPECT_FALSE(enabled);
    // Calls the slot directly, because triggering a disabled action does nothing in Qt and would
    // not show whether the slot itself declines. Index 0 is the first built-in template.
    submenu(window)->selectTemplate(0);
    settle();
    EXPECT_EQ(controller->windows().size(), before + 1) << "no template opens while the window is shown";
    SubMenuNewFromTemplate::templatePreferencesWindowController()->close();
    settle();
    entries(window, &enabled);
    EXPECT_TRUE(enabled);
}

// Save as Template asks for the name in a sheet over the window, writes a
// template that opens as an untitled document equal to the source, and
// replaces an existing template only when the user agrees.
TEST_F(TemplateWindowsTest, SaveAsTemplateWritesATemplateThatOpensAsAnEqualUntitledDocument)
{
    MainWindowController* window = controller->newDocument();
    for (int i = 0; i < 3; ++i)
        NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
    // The ampersand makes the title differ from plain text, so the comparison below also shows
    // that it survives being stored and read back.
    window->document()->project()->tasks().begin()->second->setTitle(QStringLiteral("Design & build"));
    // Taken before saving, so it is a fixed reference that later changes to the document cannot
    // move.
    const Plan source = plan(*window->document());
    ASSERT_FALSE(source.empty());

    // Looked up by the full menu text, including the mnemonic's & and the single ellipsis
    // character.
    QAction* saveAsTemplate = action(window, QStringLiteral("Save as Te&mplate…"));
    ASSERT_NE(saveAsTemplate, nullptr);
    ASSERT_TRUE(saveAsTemplate->isEnabled());
    saveAsTemplate->trigger();
    TemplateNameWindowController* sheet = TemplateCommands::templateNameWindowController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), window);
    EXPECT_EQ(sheet->viewController()->textFieldFilename()->text(), window->document()->displayName());
    EXPECT_EQ(sheet->viewController()->labelFilename()->text(), QStringLiteral("Filename:"));
    // Only a picture to look at; whether it could be written is not checked.
    sheet->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("template-name-sheet.png")));
    answerSheet(QStringLiteral("Plan"));
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    // Made absolute so that it has the same form as the document's fileURL(), with which it is
    // compared as text.
    const QString file = QFileInfo(store().templatePath(QStringLiteral("Plan"))).absoluteFilePath();
    ASSERT_TRUE(QFileInfo(file).isDir());
    EXPECT_EQ(window->document()->fileURL(), file) << "the document is now the template";
    EXPECT_TRUE(prompts->replaceAsked.isEmpty());

    // openTemplate() is given the file name with its extension, whereas templatePath() and
    // hasTemplate() are given the bare name.
    MainWindowController* opened = controller->openTemplate(QStringLiteral("Plan.cvpx"));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->document()->fileURL().isEmpty());
    EXPECT_FALSE(opened->document()->isDocumentEdited());
    EXPECT_EQ(plan(*opened->document()), source);
    // A second opening is a document of its own, and neither writes the template.
    const QByteArray stored = [&] {
        // Yields an empty array if the file cannot be opened. The later reading asserts that it
        // opens, so a failure here shows up as a difference in the bytes.
        QFile project(file + QStringLiteral("/Project.cbin"));
        return project.open(QIODevice::ReadOnly) ? project.readAll() : QByteArray();
    }();
    MainWindowController* again = controller->openTemplate(QStringLiteral("Plan.cvpx"));
    ASSERT_NE(again, nullptr);
    // Only the second document gets a task. The first must still equal the source and the second
    // must not, which fails if the two share one project.
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, again->document());
    EXPECT_EQ(plan(*opened->document()), source);
    EXPECT_NE(plan(*again->document()), source);
    QFile project(file + QStringLiteral("/Project.cbin"));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    // Compares bytes and not plans, so even a rewrite that kept the same tasks would be noticed if
    // the bytes changed.
    EXPECT_EQ(project.readAll(), stored);

    // A document with a file gives its package; Cancel does nothing. The
    // window then no longer holds "Plan".
    action(window, QStringLiteral("Save as Te&mplate…"))->trigger();
    // A usable name is typed before Cancel, so the missing template is due to the button and not
    // to an empty field.
    answerSheet(QStringLiteral("Copy"), false);
    EXPECT_FALSE(store().hasTemplate(QStringLiteral("Copy")));
    action(window, QStringLiteral("Save as Te&mplate…"))->trigger();
    answerSheet(QStringLiteral("Copy"));
    EXPECT_EQ(window->document()->fileURL(), QFileInfo(store().templatePath(QStringLiteral("Copy"))).absoluteFilePath());
    // windowTitle() returns the raw title, in which [*] is Qt's placeholder for the modified mark.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Copy[*]"));
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();

    // Another plan under the same name: asked, and No keeps the old one.
    MainWindowController* other = controller->newDocument();
    // The added task makes this plan differ from the stored one; otherwise keeping and replacing
    // the template could not be told apart.
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, other->document());
    action(other, QStringLiteral("Save as Te&mplate…"))->trigger();
    answerSheet(QStringLiteral("Plan"));
    EXPECT_EQ(prompts->replaceAsked, QStringList{QStringLiteral("Plan")});
    EXPECT_TRUE(other->document()->fileURL().isEmpty());
    // openTemplate() gives an untitled document that does not hold the package, so this extra
    // window does not stand in the way of the replacement that follows.
    EXPECT_EQ(plan(*controller->openTemplate(QStringLiteral("Plan.cvpx"))->document()), source);
    // Yes replaces it.
    prompts->replaceAnswer = true;
    // After the No this document still has no file, so the second attempt starts from the same
    // state and only the answer differs.
    action(other, QStringLiteral("Save as Te&mplate…"))->trigger();
    answerSheet(QStringLiteral("Plan"));
    EXPECT_EQ(other->document()->fileURL(), file);
    EXPECT_EQ(plan(*controller->openTemplate(QStringLiteral("Plan.cvpx"))->document()), plan(*other->document()));

}

// A store that cannot write shows why, naming the file, and the document
// keeps what it had; an empty name does nothing and says nothing.
TEST_F(TemplateWindowsTest, SaveAsTemplateFailuresAreShownWithTheFileName)
{
    MainWindowController* window = controller->newDocument();
    // A regular file where the folder should be makes writing fail for whatever user runs the
    // test, which taking away permissions would not do for an administrator.
    QFile blocker(path(QStringLiteral("NotAFolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ApplicationInfo::shared().useTemplateDirectory(blocker.fileName());
    // shown is a part the message must contain; null means no message is expected. So "Plan" must
    // give one error that mentions NotAFolder, and the empty name must give none.
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{"Plan", "NotAFolder"}, Case{"", nullptr}, Case{"../Evil", "../Evil"}}) {
        SCOPED_TRACE(c.name);
        // Cleared on each pass, so the count below belongs to this case alone.
        prompts->errors.clear();
        action(window, QStringLiteral("Save as Te&mplate…"))->trigger();
        answerSheet(QString::fromUtf8(c.name));
        ASSERT_EQ(prompts->errors.size(), c.shown ? 1 : 0) << prompts->errors.join('\n').toStdString();
        if (c.shown) {
            EXPECT_TRUE(prompts->errors.front().contains(QString::fromUtf8(c.shown)))
                << prompts->errors.front().toStdString();
        }
        EXPECT_TRUE(window->document()->fileURL().isEmpty());
    }
    // Taken as a path from the template directory, "../Evil" would name Evil.cvpx beside it, so
    // that is where a stray package would be looked for.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Evil.cvpx"))));
}

// The commands follow the selection: none without one, only Edit a Copy for
// a built-in template, all four for the user's own.
TEST_F(TemplateWindowsTest, TheWindowsCommandsFollowTheSelection)
{
    makeTemplate(QStringLiteral("Plan"));
    MainWindowController* window = controller->newDocument();
    window->resize(900, 600);
    TemplatePreferencesViewController* list = showTemplatesWindow(window);
    EXPECT_EQ(list->window()->windowTitle(), QStringLiteral("Templates Preferences"));
    EXPECT_EQ(listTexts(list), (QStringList{"Cycle Six Sigma - built in", "Software Development - built in", "Plan"}));
    // The four flags stand in the order Edit, Edit a Copy, Rename, Move to Trash. The first case
    // selects nothing and expects all four to be off.
    struct Case {
        QStringList selected;
        bool edit, copy, rename, trash;
    };
    const Case cases[] = {
        {{}, false, false, false, false},
        {{"Cycle Six Sigma"}, false, true, false, false},
        {{"Software Development"}, false, true, false, false},
        {{"Plan"}, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.join(',').toStdString());
        selectRows(list, c.selected);
        EXPECT_EQ(list->menuItemEdit()->isEnabled(), c.edit);
        EXPECT_EQ(list->menuItemEdit_a_Copy()->isEnabled(), c.copy);
        EXPECT_EQ(list->menuItemRename()->isEnabled(), c.rename);
        EXPECT_EQ(list->menuItemMoveToTrash()->isEnabled(), c.trash);
    }
    QList<QAction*> items = list->buttonSettings()->buttonMenu()->actions();
    EXPECT_EQ(items.at(0), list->menuItemEdit());
    EXPECT_EQ(items.at(3), list->menuItemMoveToTrash());

    // The folder opens in the file manager; when none answers, that is said.
    QList<QUrl> shown;
    bool answers = true;
    // The opener captures the list and the answer by reference, so changing answers below changes
    // its reply without installing it again.
    DesktopLinks::setOpener([&](const QUrl& url) {
        shown.append(url);
        return answers;
    });
    list->menuItemShowFolder()->trigger();
    EXPECT_EQ(shown, QList<QUrl>{QUrl::fromLocalFile(templates())});
    EXPECT_TRUE(prompts->errors.isEmpty());
    answers = false;
    list->menuItemShowFolder()->trigger();
    // Reset before the next ASSERT, which could leave the test early: the opener refers to local
    // variables and must not stay installed once they are gone.
    DesktopLinks::setOpener(nullptr);
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.front().contains(templates())) << prompts->errors.front().toStdString();
    // The error above was provoked on purpose; clearing it lets the check at the end of the test
    // speak for the later commands alone.
    prompts->errors.clear();

    selectRows(list, {QStringLiteral("Plan")});
    list->window()->grab().save(
        QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("templates-window.png")));

    // A built-in template is not opened for editing nor trashed, whichever
    // way the command comes; the user's opens as its own file and the
    // window stays.
    const std::size_t before = controller->windows().size();
    selectRows(list, {QStringLiteral("Cycle Six Sigma")});
    list->doubleClick(0);
    QTest::keyClick(list->tableTemplates(), Qt::Key_Delete);
    // The menu item is off for a built-in template, so the method is called directly to show that
    // it declines by itself.
    list->edit();
    settle();
    EXPECT_EQ(controller->windows().size(), before);
    EXPECT_TRUE(QFileInfo::exists(store().templatePath(QStringLiteral("Cycle Six Sigma"))));
    // doubleClick() takes a row, and the index in the data source is the row in the table, as
    // selectRows() also assumes.
    list->doubleClick(list->dataSource().indexOf(QStringLiteral("Plan.cvpx")));
    settle();
    ASSERT_EQ(controller->windows().size(), before + 1);
    EXPECT_EQ(controller->windows().back()->document()->fileURL(),
              QFileInfo(store().templatePath(QStringLiteral("Plan"))).absoluteFilePath());
    EXPECT_TRUE(list->window()->isVisible());
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
}

// Rename asks for the new name; a taken one is refused with the store's
// message, an empty one does nothing, and both templates stay; a good one
// shows in the list.
TEST_F(TemplateWindowsTest, RenameRefusesTakenNamesWithTheMessageAndIgnoresEmptyOnes)
{
    makeTemplate(QStringLiteral("Plan"));
    makeTemplate(QStringLiteral("Other"));
    MainWindowController* window = controller->newDocument();
    TemplatePreferencesViewController* list = showTemplatesWindow(window);
    // message is a part of the expected error, or null where nothing may be said. The last case
    // shows that the name of a built-in template counts as taken too.
    struct Case {
        const char* typed;
        const char* message;
    };
    for (const Case& c : {Case{"Other", "A template named “Other” exists already."}, Case{"", nullptr},
                          Case{"Cycle Six Sigma", "exists already"}}) {
        SCOPED_TRACE(c.typed);
        prompts->errors.clear();
        // Selected anew on each pass, because the command acts on the selection and each case
        // should start from the same one.
        selectRows(list, {QStringLiteral("Plan")});
        list->menuItemRename()->trigger();
        EXPECT_EQ(TemplateCommands::templateNameWindowController()->viewController()->textFieldFilename()->text(),
                  QStringLiteral("Plan"));
        // The sheet belongs to the templates window and not to the document window from which that
        // one was opened.
        EXPECT_EQ(TemplateCommands::templateNameWindowController()->parentWidget(), list->window());
        answerSheet(QString::fromUtf8(c.typed));
        ASSERT_EQ(prompts->errors.size(), c.message ? 1 : 0) << prompts->errors.join('\n').toStdString();
        if (c.message) {
            EXPECT_TRUE(prompts->errors.front().contains(QString::fromUtf8(c.message)))
                << prompts->errors.front().toStdString();
        }
        EXPECT_TRUE(store().hasTemplate(QStringLiteral("Plan")));
        EXPECT_TRUE(store().hasTemplate(QStringLiteral("Other")));
    }
    prompts->errors.clear();
    selectRows(list, {QStringLiteral("Plan")});
    list->menuItemRename()->trigger();
    answerSheet(QStringLiteral("Renamed"));
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_FALSE(store().hasTemplate(QStringLiteral("Plan")));
    EXPECT_TRUE(listTexts(list).contains(QStringLiteral("Renamed")));
    // contains() on a string list compares whole entries, so a longer text that merely includes
    // "Plan" would not count.
    EXPECT_FALSE(listTexts(list).contains(QStringLiteral("Plan")));
}

// The Delete key trashes the last selected template and then reloads the
// list; an entry of that name in the trash keeps the template and says so.
TEST_F(TemplateWindowsTest, MoveToTrashActsOnTheLastSelectedRowAndShowsAFailure)
{
    makeTemplate(QStringLiteral("A plan"));
    makeTemplate(QStringLiteral("B plan"));
    MainWindowController* window = controller->newDocument();
    TemplatePreferencesViewController* list = showTemplatesWindow(window);
    // The order matters: "B plan" is selected last, so it alone is trashed while "A plan", though
    // selected as well, stays.
    selectRows(list, {QStringLiteral("A plan"), QStringLiteral("B plan")});
    list->tableTemplates()->setFocus();
    QTest::keyClick(list->tableTemplates(), Qt::Key_Delete);
    // Queued: the store acts, then the list reloads, in that order.
    EXPECT_TRUE(store().hasTemplate(QStringLiteral("B plan")));
    settle();
    EXPECT_FALSE(store().hasTemplate(QStringLiteral("B plan")));
    EXPECT_TRUE(store().hasTemplate(QStringLiteral("A plan")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Trash/B plan.cvpx"))).isDir());
    EXPECT_FALSE(listTexts(list).contains(QStringLiteral("B plan")));
    EXPECT_TRUE(prompts->errors.isEmpty());

    // Takes the place in the trash that "A plan" would move to, so the move has to fail.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Trash/A plan.cvpx"))));
    selectRows(list, {QStringLiteral("A plan")});
    list->menuItemMoveToTrash()->trigger();
    settle();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("A plan"))) << prompts->errors.front().toStdString();
    EXPECT_TRUE(store().hasTemplate(QStringLiteral("A plan")));
    EXPECT_TRUE(listTexts(list).contains(QStringLiteral("A plan")));
}

// Edit a Copy proposes the first free name, steps a taken typed name the
// same way, opens the copy as its own file and closes the templates window.
TEST_F(TemplateWindowsTest, EditACopyNamesTheCopyAfterTheFreeNamesAndClosesTheWindow)
{
    makeTemplate(QStringLiteral("Plan"), 2);
    makeTemplate(QStringLiteral("Plan 1"));
    MainWindowController* window = controller->newDocument();
    // typed is what goes into the sheet and made is the template that results. "Plan" and "Plan 1"
    // are taken, so "Plan 2" is proposed, and typing "Plan" is stepped to "Plan 2" as well. "Mine"
    // is free and is used as typed.
    struct Case {
        const char* source;
        const char* proposed;
        const char* typed;
        const char* made;
    };
    for (const Case& c : {Case{"Plan", "Plan 2", "Plan", "Plan 2"},
                          Case{"Software Development", "Software Development 1", "Mine", "Mine"}}) {
        SCOPED_TRACE(c.source);
        // Shown again on each pass, since making a copy closes it.
        TemplatePreferencesViewController* list = showTemplatesWindow(window);
        // Becomes null if the window is destroyed, so the check at the end of the pass accepts a
        // window that was deleted as well as one that was only hidden.
        QPointer<QWidget> templatesWindow = list->window();
        selectRows(list, {QString::fromUtf8(c.source)});
        const std::size_t before = controller->windows().size();
        list->menuItemEdit_a_Copy()->trigger();
        settle();
        ASSERT_NE(TemplateCommands::templateNameWindowController(), nullptr);
        EXPECT_EQ(TemplateCommands::templateNameWindowController()->viewController()->textFieldFilename()->text(),
                  QString::fromUtf8(c.proposed));
        answerSheet(QString::fromUtf8(c.typed));
        EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
        const QString made = QFileInfo(store().templatePath(QString::fromUtf8(c.made))).absoluteFilePath();
        ASSERT_TRUE(QFileInfo(made).isDir());
        ASSERT_EQ(controller->windows().size(), before + 1);
        EXPECT_EQ(controller->windows().back()->document()->fileURL(), made);
        EXPECT_TRUE(!templatesWindow || !templatesWindow->isVisible());
    }
    EXPECT_TRUE(store().hasTemplate(QStringLiteral("Plan")));
    // "Plan" has two added tasks and "Plan 1" has none, so a copy of the wrong template or of a
    // fresh document would not be equal.
    EXPECT_EQ(plan(*controller->openTemplate(QStringLiteral("Plan 2.cvpx"))->document()),
              plan(*controller->openTemplate(QStringLiteral("Plan.cvpx"))->document()));
}

// A template open in a window is neither replaced from another window nor
// renamed nor trashed: that window would then save into a package that is
// gone or another's. The message names it, and once it is closed each goes
// ahead.
TEST_F(TemplateWindowsTest, ATemplateOpenInAWindowIsNotReplacedRenamedOrTrashed)
{
    makeTemplate(QStringLiteral("Plan"), 2);
    const QString file = QFileInfo(store().templatePath(QStringLiteral("Plan"))).absoluteFilePath();
    // openDocument() opens the package itself, so this window holds the template's file, unlike
    // the untitled documents openTemplate() gives.
    MainWindowController* editing = controller->openDocument(file);
    ASSERT_NE(editing, nullptr);
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, editing->document());
    // Includes the task not saved yet, so it differs from the stored template until this window
    // saves.
    const Plan edited = plan(*editing->document());
    // Expects exactly one refusal and then clears it, so each use counts from zero. An ASSERT in a
    // lambda leaves only the lambda, which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const auto refusedNamingPlan = [&] {
        ASSERT_EQ(prompts->errors.size(), 1);
        EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("“Plan”"))
                    && prompts->errors.front().contains(QStringLiteral("close it first")))
            << prompts->errors.front().toStdString();
        prompts->errors.clear();
        EXPECT_TRUE(store().hasTemplate(QStringLiteral("Plan")));
    };

    MainWindowController* other = controller->newDocument();
    // The answer is Yes, so if the question were put after all, the template would be replaced and
    // the checks below would fail.
    prompts->replaceAnswer = true;
    action(other, QStringLiteral("Save as Te&mplate…"))->trigger();
    answerSheet(QStringLiteral("Plan"));
    // One means the editing window alone; two would mean that the other document had taken over
    // the same package.
    int onFile = 0;
    for (MainWindowController* w : controller->windows())
        onFile += w->document()->fileURL() == file ? 1 : 0;
    EXPECT_EQ(onFile, 1) << "windows sharing the template's package: " << onFile;
    EXPECT_TRUE(other->document()->fileURL().isEmpty());
    EXPECT_TRUE(prompts->replaceAsked.isEmpty()) << "refused before asking";
    ASSERT_NO_FATAL_FAILURE(refusedNamingPlan());

    TemplatePreferencesViewController* list = showTemplatesWindow(other);
    // Both are refused as soon as they are chosen: no name is typed for Rename here, and the
    // message is there after settle().
    for (QAction* command : {list->menuItemRename(), list->menuItemMoveToTrash()}) {
        SCOPED_TRACE(command->text().toStdString());
        selectRows(list, {QStringLiteral("Plan")});
        command->trigger();
        settle();
        ASSERT_NO_FATAL_FAILURE(refusedNamingPlan());
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Trash/Plan.cvpx"))));
    }
    // The window's save goes into the template, which nothing else wrote.
    QString error;
    ASSERT_TRUE(editing->document()->save(&error)) << error.toStdString();
    EXPECT_EQ(plan(*controller->openTemplate(QStringLiteral("Plan.cvpx"))->document()), edited);

    // Opened while the rename sheet is up: refused when the sheet ends.
    editing->close();
    settle();
    selectRows(list, {QStringLiteral("Plan")});
    list->menuItemRename()->trigger();
    // The sheet was opened while the template was free, so a check made only when the command is
    // chosen would miss this window.
    editing = controller->openDocument(file);
    ASSERT_NE(editing, nullptr);
    answerSheet(QStringLiteral("Renamed"));
    ASSERT_NO_FATAL_FAILURE(refusedNamingPlan());
    EXPECT_FALSE(store().hasTemplate(QStringLiteral("Renamed")));

    // Closed, it is replaced and then trashed.
    editing->close();
    SubMenuNewFromTemplate::templatePreferencesWindowController()->close();
    settle();
    QAction* saveAsTemplate = action(other, QStringLiteral("Save as Te&mplate…"));
    ASSERT_NE(saveAsTemplate, nullptr);
    saveAsTemplate->trigger();
    answerSheet(QStringLiteral("Plan"));
    // A single entry also confirms that the refused attempt earlier in the test never reached the
    // question.
    EXPECT_EQ(prompts->replaceAsked, QStringList{QStringLiteral("Plan")});
    EXPECT_EQ(other->document()->fileURL(), file);
    EXPECT_EQ(plan(*controller->openTemplate(QStringLiteral("Plan.cvpx"))->document()), plan(*other->document()));
    // Saving made this window the holder of "Plan", so it has to be closed or trashing would be
    // refused in turn.
    other->close();
    settle();
    // The list is fetched anew because its window was closed above, and the old pointer should not
    // be relied on after that.
    list = showTemplatesWindow(controller->newDocument());
    selectRows(list, {QStringLiteral("Plan")});
    list->menuItemMoveToTrash()->trigger();
    settle();
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Trash/Plan.cvpx"))).isDir());
}

// A document with a file saved as a template under a taken name: its package
// is not copied over the template, the reason is shown without a question,
// and the document keeps its file.
TEST_F(TemplateWindowsTest, ADocumentWithAFileIsNotCopiedOverATakenTemplate)
{
    makeTemplate(QStringLiteral("Plan"), 2);
    const Plan stored = plan(*controller->openTemplate(QStringLiteral("Plan.cvpx"))->document());
    MainWindowController* window = controller->newDocument();
    QString error;
    const QString own = QFileInfo(path(QStringLiteral("Mine.cvpx"))).absoluteFilePath();
    ASSERT_TRUE(window->document()->saveAs(own, &error)) << error.toStdString();
    // The document was saved directly and not through a command of the window, so the window is
    // told to update what it shows.
    window->refreshState();
    // Guards the last check: if both plans were equal, a template copied over by mistake would
    // look unchanged.
    ASSERT_NE(plan(*window->document()), stored);
    // Yes is prepared although no question is expected; a question asked by mistake would then
    // lead to a visible replacement.
    prompts->replaceAnswer = true;
    action(window, QStringLiteral("Save as Te&mplate…"))->trigger();
    answerSheet(QStringLiteral("Plan"));
    EXPECT_TRUE(prompts->replaceAsked.isEmpty());
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.front().contains(QStringLiteral("“Plan” exists already")))
        << prompts->errors.front().toStdString();
    EXPECT_EQ(window->document()->fileURL(), own);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mine[*]"));
    EXPECT_EQ(plan(*controller->openTemplate(QStringLiteral("Plan.cvpx"))->document()), stored);
}

// The name proposed is the document's own, dots and all.
TEST_F(TemplateWindowsTest, TheProposedTemplateNameKeepsTheDotsOfTheDocumentsName)
{
    MainWindowController* window = controller->newDocument();
    QString error;
    // Only the last suffix may be dropped: cutting at the first dot would propose "Q1" instead of
    // "Q1.2027 plan".
    ASSERT_TRUE(window->document()->saveAs(path(QStringLiteral("Q1.2027 plan.cvpx")), &error));
    window->refreshState();
    action(window, QStringLiteral("Save as Te&mplate…"))->trigger();
    EXPECT_EQ(TemplateCommands::templateNameWindowController()->viewController()->textFieldFilename()->text().toStdString(),
              "Q1.2027 plan");
    // Cancelled only to take the sheet down, so that it is not still open when the test ends.
    answerSheet(QString(), false);
}

// OK with an empty field does nothing and says nothing, in each of the
// three sheets.
TEST_F(TemplateWindowsTest, AnEmptyNameDoesNothing)
{
    makeTemplate(QStringLiteral("Plan"));
    MainWindowController* window = controller->newDocument();
    action(window, QStringLiteral("Save as Te&mplate…"))->trigger();
    answerSheet(QString());
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_TRUE(window->document()->fileURL().isEmpty());

    const QStringList before = store().allTemplates();
    // The templates window is not among the controller's windows, so this count must stay the same
    // although that window opens next.
    const std::size_t windows = controller->windows().size();
    TemplatePreferencesViewController* list = showTemplatesWindow(window);
    for (QAction* command : {list->menuItemRename(), list->menuItemEdit_a_Copy()}) {
        SCOPED_TRACE(command->text().toStdString());
        selectRows(list, {QStringLiteral("Plan")});
        command->trigger();
        settle();
        answerSheet(QString());
        EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
        EXPECT_EQ(store().allTemplates(), before);
        EXPECT_EQ(controller->windows().size(), windows);
        // A copy that was made would close this window, so its being visible is further evidence
        // that nothing happened.
        EXPECT_TRUE(list->window()->isVisible());
    }
}

// Replacing a template that is a link replaces the link; the package it
// points to keeps its files.
TEST_F(TemplateWindowsTest, ReplacingALinkedTemplateKeepsThePackageItLinksTo)
{
    MainWindowController* real = controller->newDocument();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, real->document());
    QString error;
    ASSERT_TRUE(real->document()->saveAs(path(QStringLiteral("Real.cvpx")), &error)) << error.toStdString();
    real->close();
    settle();
    // Establishes that the file is there beforehand; without this the last check could not tell a
    // lost file from one never written.
    ASSERT_TRUE(QFileInfo(path(QStringLiteral("Real.cvpx/Project.cbin"))).isFile());
    // The first argument is the target and the second the link, so the template folder gets an
    // entry that leads to a package outside it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Real.cvpx")), templates() + QStringLiteral("/Linked.cvpx")));
    MainWindowController* other = controller->newDocument();
    prompts->replaceAnswer = true;
    action(other, QStringLiteral("Save as Te&mplate…"))->trigger();
    answerSheet(QStringLiteral("Linked"));
    EXPECT_EQ(prompts->replaceAsked, QStringList{QStringLiteral("Linked")});
    // Removing the old template through the link would empty the real package, and this file would
    // be gone.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Real.cvpx/Project.cbin"))).isFile())
        << "the package the template linked to lost its files";
}

} // namespace
