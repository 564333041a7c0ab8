/*
 * Drives the Baseline submenu and the Project menu with real mouse and key events, then compares
 * what the user would see with what the document holds. The helpers open a menu, click an item and
 * fill in the sheet; the tests then read the outcome from BaselineCommands, from the project's
 * base and from the baseline bars on the chart's rows. The scripted prompts are shared by all
 * windows of a test and answer the delete question. Most steps end in settle(), because menu
 * updates and the sheet's deletion wait for the event loop, and later steps build on the state
 * that earlier ones leave.
 */
#include "BaselineCommands.h"
#include "CVDocument.h"
#include "GantView.h"
#include "DateHelper.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "GanttSplitViewController.h"
#include "MainWindowController.h"
#include "NewBaselineDialog.h"
#include "Project.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "UndoRedoManager.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers the controller's questions without opening a dialog. Errors are collected instead of
// failing on the spot, so a test has to check the list itself.
class BaselinePrompts : public DocumentPrompts {
public:
    // Set by openSoftwarePlan() in the fixture before it opens the zipped plan, so the prompts
    // class must have a member of this name.
    QString unzipTo;
    QStringList errors;

    SaveChoice askToSave(QWidget*, const QString&) override { return SaveChoice::Discard; }
    QString unzipPath(QWidget*, const QString&) override { return unzipTo; }
    void showError(QWidget*, const QString& message) override { errors << message; }
    // The name is noted before the answer is given, so a declined deletion counts as asked too.
    bool confirmDeleteBaseline(QWidget*, const QString& name) override
    {
        deleteAsked << name;
        return allowDelete;
    }
    bool allowDelete = true;
    QStringList deleteAsked;
};

// Windows showing the built-in software plan, driven through their menus.
class BaselineMenusTest : public DocumentControllerFixture<BaselinePrompts> {
protected:
    MainWindowController* openPlan(const QString& name) { return openSoftwarePlan(name); }
    // Finds a top-level menu by its title without the mnemonic mark, so "&Project" is found as
    // "Project". With no match the test gets a failure and the result is null.
    static QMenu* menuTitled(MainWindowController* window, const QString& title)
    {
        // text() returns a copy, so removing the ampersand leaves the action's own text as it was.
        for (QAction* action : window->menuBar()->actions())
            if (action->menu() && action->text().remove(QLatin1Char('&')) == title)
                return action->menu();
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }
    // Opens the menu as the user does and reads its items as they show.
    static QStringList itemsOf(QMenu* menu, QString* checked = nullptr)
    {
        // popup() returns at once, where exec() would block the test until the menu closed. It
        // also emits aboutToShow, so a menu that refreshes itself at that moment is read in its
        // fresh state.
        menu->popup(QPoint(40, 40));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // The text is kept raw, with any ampersand in it, so expected lists must be written
            // the same way.
            texts << action->text();
            // Written just when a checked item is met: with none, the caller's string keeps its
            // earlier value, and with several the last one wins.
            if (checked && action->isChecked())
                *checked = action->text();
        }
        menu->hide();
        settle();
        return texts;
    }
    // Opens the menu and clicks the item.
    static void click(QMenu* menu, const QString& text)
    {
        // The ASSERT macros need a function returning void, and on failure they leave this helper
        // alone; the calling test runs on.
        menu->popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text)
                item = action;
        ASSERT_NE(item, nullptr) << text.toStdString();
        // A click on a disabled item would simply do nothing, so the state is checked here to make
        // the cause plain.
        ASSERT_TRUE(item->isEnabled()) << text.toStdString();
        // Actions are not widgets, so the click goes to the menu at the middle of the item's
        // rectangle. That rectangle is in the menu's own coordinates and needs the menu to be laid
        // out, hence the wait above.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        settle();
    }
    // Project > Set Baseline…, the name typed (or the offered one kept), OK.
    static QString setBaseline(MainWindowController* window, const std::optional<QString>& typed)
    {
        // The item's ampersand is part of the text here, because click() compares raw texts while
        // menuTitled() strips the mark.
        click(menuTitled(window, QStringLiteral("Project")), QStringLiteral("Set &Baseline…"));
        // The sheet does not block the click that opened it, so it can be looked up among the
        // window's children and worked from here.
        auto* sheet = window->findChild<NewBaselineDialog*>();
        if (!sheet) {
            ADD_FAILURE() << "no sheet";
            return {};
        }
        EXPECT_TRUE(sheet->isVisible());
        // Window modality blocks the sheet's own window and leaves other document windows usable.
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        if (typed) {
            // Replaces the offered name with key events, as a user would; without a typed name the
            // field is not touched at all.
            sheet->nameField()->selectAll();
            QTest::keyClick(sheet->nameField(), Qt::Key_Backspace);
            QTest::keyClicks(sheet->nameField(), *typed);
        }
        QPushButton* ok = sheet->buttons()->button(QDialogButtonBox::Ok);
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        // Must be read before settle(), which runs the deferred deletion that destroys the sheet.
        // The lookup afterwards confirms that it is gone.
        const QString stored = sheet->storedName();
        settle();
        EXPECT_EQ(window->findChild<NewBaselineDialog*>(), nullptr);
        return stored;
    }
    static RowOrganaizer& rows(MainWindowController* window) { return window->ganttSplitView()->rows(); }
    // The plain tasks the chart shows, in row order.
    static std::vector<qint64> taskRows(MainWindowController* window)
    {
        std::vector<qint64> ids;
        for (int index : rows(window).visibleRows()) {
            const qint64 id = rows(window).row(index)->taskId;
            // asTask() gives null for an item that is not a plain task, which drops that row from
            // the result.
            if (TaskProtocolMTG::asTask(window->document()->project()->taskFromID(id)))
                ids.push_back(id);
        }
        return ids;
    }
    // Looks the row up afresh on each call, so the answer follows the chart after a change. The
    // task must have a row, since the row found is used directly.
    static bool rowHasBaseline(MainWindowController* window, qint64 id)
    {
        return rows(window).row(rows(window).rowForTask(id))->baseline.has_value();
    }
};

// One plan goes through the whole life of its baselines: take, show, switch, delete, clear, save
// and reopen. The steps depend on each other, so changing the order changes the expected lists.
TEST_F(BaselineMenusTest, AUserTakesChoosesAndDeletesBaselinesThroughTheMenus)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    CVDocument* document = window->document();
    QStringList bar;
    for (QAction* action : window->menuBar()->actions())
        bar << action->text().remove(QLatin1Char('&'));
    ASSERT_GE(bar.indexOf(QStringLiteral("Project")), 0);
    EXPECT_EQ(bar.indexOf(QStringLiteral("Project")), bar.indexOf(QStringLiteral("View")) + 1);
    QMenu* baseline = window->baselineMenu();
    QString checked;
    EXPECT_EQ(itemsOf(baseline, &checked), QStringList{QStringLiteral("None")});
    EXPECT_EQ(checked, QStringLiteral("None"));
    // With no baseline shown there is nothing for Delete to act on, even later when the list has
    // entries.
    EXPECT_FALSE(window->deleteBaselineAction()->isEnabled());

    // The offered name is kept; a second baseline is named by the user.
    const QString offered = BaselineCommands::defaultBaselineName(*document);
    EXPECT_TRUE(offered.startsWith(QStringLiteral("Baseline ")));
    // The sheet refuses a name with a slash, so an offered name containing one could not be
    // confirmed as it stands.
    EXPECT_FALSE(offered.contains(QLatin1Char('/')));
    EXPECT_EQ(setBaseline(window, std::nullopt), offered);
    EXPECT_TRUE(window->isWindowModified());
    // The plan moves on: the first task takes two days longer.
    const qint64 first = taskRows(window).front();
    Task* task = TaskProtocolMTG::asTask(document->project()->taskFromID(first));
    const double before = task->duration();
    // Durations are in seconds: 16 * 3600 = 57600, sixteen working hours, or two days of eight
    // hours.
    task->duration(before + 16 * 3600.0);
    settle();
    // Taken after the change, so "Plan A" holds the longer duration while the first baseline holds
    // the shorter one. The width checks below rest on this difference.
    EXPECT_EQ(setBaseline(window, QStringLiteral("Plan A")), QStringLiteral("Plan A"));
    EXPECT_EQ(itemsOf(baseline, &checked), (QStringList{QStringLiteral("None"), offered, QStringLiteral("Plan A")}));
    // Taking a baseline does not show it: None stays checked and the rows carry no baseline bar.
    EXPECT_EQ(checked, QStringLiteral("None"));
    EXPECT_FALSE(rowHasBaseline(window, first));

    // Choosing one shows it in the chart: the first task's baseline bar is
    // as long as the task was when it was taken.
    const bool couldUndo = document->undoRedoManager()->canUndo();
    click(baseline, offered);
    ASSERT_EQ(BaselineCommands::shownBaseline(*document), offered);
    ASSERT_TRUE(rowHasBaseline(window, first));
    // This reference serves just the checks before the next choice; later ones look the row up
    // again.
    const PGRow& row = *rows(window).row(rows(window).rowForTask(first));
    // The baseline bar has the old length and the task's bar is two days longer. The margin of 1.0
    // keeps a mere rounding difference from passing.
    EXPECT_LT(row.baseline->width(), row.bar.width() - 1.0);
    // Showing a baseline is not an undoable edit, so whether Undo is available must be the same as
    // before the click.
    EXPECT_EQ(document->undoRedoManager()->canUndo(), couldUndo);
    itemsOf(baseline, &checked);
    EXPECT_EQ(checked, offered);
    // A picture of the plan beside its baseline, zoomed out to weeks.
    for (int i = 0; i < 6; ++i)
        window->zoomOutAction()->trigger();
    settle();
    // The picture is for looking at; no check depends on it.
    window->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("baseline-window.png")));

    click(baseline, QStringLiteral("Plan A"));
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), QStringLiteral("Plan A"));
    // "Plan A" was taken at the present duration, so both bars agree to within 1.0.
    EXPECT_NEAR(rows(window).row(rows(window).rowForTask(first))->baseline->width(),
                rows(window).row(rows(window).rowForTask(first))->bar.width(), 1.0);

    // Deleting asks first; declined, nothing is deleted.
    EXPECT_TRUE(window->deleteBaselineAction()->isEnabled());
    prompts->allowDelete = false;
    // The item carries the shown baseline's name, so finding it by this text also proves that the
    // menu followed the switch to "Plan A".
    click(menuTitled(window, QStringLiteral("Project")), QStringLiteral("&Delete 'Plan A'"));
    EXPECT_EQ(prompts->deleteAsked, QStringList{QStringLiteral("Plan A")});
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), QStringLiteral("Plan A"));
    EXPECT_EQ(BaselineCommands::baselines(*document).size(), 2);

    // Delete names the shown baseline and takes it out of the list.
    prompts->allowDelete = true;
    click(menuTitled(window, QStringLiteral("Project")), QStringLiteral("&Delete 'Plan A'"));
    // One question was declined and one accepted, which makes two.
    EXPECT_EQ(prompts->deleteAsked.size(), 2);
    // Deleting the shown baseline also leaves the project without a base, so its bars disappear
    // from the chart and the choice falls back to None.
    EXPECT_EQ(document->project()->base(), nullptr);
    EXPECT_FALSE(rowHasBaseline(window, first));
    EXPECT_EQ(BaselineCommands::baselines(*document), QStringList{offered});
    EXPECT_EQ(itemsOf(baseline, &checked), (QStringList{QStringLiteral("None"), offered}));
    EXPECT_EQ(checked, QStringLiteral("None"));
    // The texts are not needed here; the menu is opened so that its Delete item is read in the
    // state the user would find.
    itemsOf(menuTitled(window, QStringLiteral("Project")));
    EXPECT_FALSE(window->deleteBaselineAction()->isEnabled());
    EXPECT_EQ(window->deleteBaselineAction()->text(), QStringLiteral("&Delete Baseline"));

    // None clears a shown baseline.
    click(baseline, offered);
    ASSERT_TRUE(rowHasBaseline(window, first));
    click(baseline, QStringLiteral("None"));
    EXPECT_EQ(document->project()->base(), nullptr);
    EXPECT_FALSE(rowHasBaseline(window, first));
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(QLatin1Char('\n')).toStdString();

    // Saved and reopened, the baseline is still there to choose.
    ASSERT_TRUE(window->save());
    // Read while the window is open, because the document goes away with it.
    const QString file = document->fileURL();
    ASSERT_TRUE(window->close());
    settle();
    window = controller->openDocument(file);
    ASSERT_NE(window, nullptr);
    settle();
    // The menu held in `baseline` belonged to the closed window, so it is fetched again from the
    // new one.
    EXPECT_EQ(itemsOf(window->baselineMenu(), &checked), (QStringList{QStringLiteral("None"), offered}));
    click(window->baselineMenu(), offered);
    // The id taken before saving still finds the task, so ids have to survive the round trip
    // through the file.
    EXPECT_TRUE(rowHasBaseline(window, first));
}

// Choosing from the Baseline submenu leaves its items in place: the menu
// still tells about the chosen item after the item's own handler ran.
TEST_F(BaselineMenusTest, TheChosenItemOutlivesItsOwnChoice)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(setBaseline(window, QStringLiteral("Plan A")), QStringLiteral("Plan A"));
    QMenu* baseline = window->baselineMenu();
    baseline->popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(baseline));
    // A QPointer turns null when its object is deleted, so a list rebuilt during the click shows
    // up as null instead of a dangling pointer. The item is taken from the open menu, since
    // opening may refresh the list.
    QPointer<QAction> chosen;
    for (QAction* action : baseline->actions())
        if (action->text() == QStringLiteral("Plan A"))
            chosen = action;
    ASSERT_FALSE(chosen.isNull());
    QPointer<QAction> told;
    QObject::connect(baseline, &QMenu::triggered, baseline, [&told](QAction* action) { told = action; });
    QTest::mouseClick(baseline, Qt::LeftButton, {}, baseline->actionGeometry(chosen).center());
    settle();
    EXPECT_EQ(BaselineCommands::shownBaseline(*window->document()), QStringLiteral("Plan A"));
    // Checked before the comparison, because two null pointers would count as equal.
    ASSERT_FALSE(chosen.isNull());
    EXPECT_EQ(told.data(), chosen.data());
    EXPECT_TRUE(chosen->isChecked());
}

// The sheet keeps a refused name from being stored and says why; a taken
// name is stored numbered, and the sheet says so before OK.
TEST_F(BaselineMenusTest, TheSheetRefusesNamesThatCannotBeStoredAndNumbersTakenOnes)
{
    MainWindowController* window = openPlan(QStringLiteral("Software"));
    ASSERT_NE(window, nullptr);
    // Stored first so that "Plan A" is a taken name in the cases below.
    ASSERT_EQ(setBaseline(window, QStringLiteral("Plan A")), QStringLiteral("Plan A"));

    // setBaseline() would confirm and close the sheet; here it stays open while several names are
    // tried in it.
    click(menuTitled(window, QStringLiteral("Project")), QStringLiteral("Set &Baseline…"));
    auto* sheet = window->findChild<NewBaselineDialog*>();
    ASSERT_NE(sheet, nullptr);
    QPushButton* ok = sheet->buttons()->button(QDialogButtonBox::Ok);
    // What to type, whether OK must be enabled, and a piece of text the note must contain. An
    // empty noteHas means that there must be no note.
    struct Case {
        QString typed;
        bool accepted;
        QString noteHas;
    };
    // A taken name is accepted but announced: with "Plan A" stored, the note must mention "Plan A
    // (1)". A blank field is accepted as well, and the note then gives the default name.
    const Case cases[] = {
        {QStringLiteral("../../Escaped"), false, QStringLiteral("..")},
        {QStringLiteral("Q1/Plan"), false, QStringLiteral("/")},
        {QStringLiteral(".hidden"), false, QStringLiteral("dot")},
        {QStringLiteral("Plan A"), true, QStringLiteral("Plan A (1)")},
        {QStringLiteral("Plan B"), true, QString()},
        {QString(), true, BaselineCommands::defaultBaselineName(*window->document())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // One sheet serves all cases, so the previous name has to be removed first.
        sheet->nameField()->selectAll();
        QTest::keyClick(sheet->nameField(), Qt::Key_Backspace);
        QTest::keyClicks(sheet->nameField(), c.typed);
        EXPECT_EQ(ok->isEnabled(), c.accepted);
        if (c.noteHas.isEmpty())
            EXPECT_EQ(sheet->note(), QString());
        else
            EXPECT_TRUE(sheet->note().contains(c.noteHas)) << sheet->note().toStdString();
    }
    // Typing stops short of the longest name.
    sheet->nameField()->clear();
    // Of MaxNameLength + 10 characters typed, the field takes MaxNameLength - 1 and drops the last
    // eleven.
    QTest::keyClicks(sheet->nameField(), QString(BaselineCommands::MaxNameLength + 10, QLatin1Char('x')));
    EXPECT_EQ(sheet->nameField()->text().size(), BaselineCommands::MaxNameLength - 1);

    // Return with a refused name keeps the sheet open and stores nothing.
    sheet->nameField()->setText(QStringLiteral("../Escaped"));
    // Return in a dialog can press its default button, so a refused name has to be stopped on this
    // path as well as at the disabled OK.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(window->findChild<NewBaselineDialog*>(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    sheet->grab().save(
        QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("baseline-sheet-refused.png")));
    EXPECT_EQ(BaselineCommands::baselines(*window->document()), QStringList{QStringLiteral("Plan A")});

    sheet->nameField()->setText(QStringLiteral("Plan A"));
    // "Plan A" is taken, so this stores "Plan A (1)" beside it and leaves the first one in the
    // list.
    QTest::mouseClick(ok, Qt::LeftButton);
    settle();
    EXPECT_EQ(BaselineCommands::baselines(*window->document()),
              (QStringList{QStringLiteral("Plan A"), QStringLiteral("Plan A (1)")}));

    // Cancel stores nothing.
    click(menuTitled(window, QStringLiteral("Project")), QStringLiteral("Set &Baseline…"));
    // The confirmed sheet was deleted in settle(), so the pointer has to be fetched again.
    sheet = window->findChild<NewBaselineDialog*>();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    settle();
    EXPECT_EQ(window->findChild<NewBaselineDialog*>(), nullptr);
    EXPECT_EQ(BaselineCommands::baselines(*window->document()).size(), 2);
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// Each window's menus act on its own document, whichever window is in front.
TEST_F(BaselineMenusTest, EachWindowsMenusActOnItsOwnDocument)
{
    MainWindowController* back = openPlan(QStringLiteral("Back"));
    MainWindowController* front = openPlan(QStringLiteral("Front"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    // The front window is made active and the back one's menus are used, so a command that went to
    // the active window would land in the wrong document.
    front->activateWindow();
    front->raise();
    settle();
    QString error;
    // Saving gives the front document a clean start, so any stray change from the back window's
    // commands shows as an edit.
    ASSERT_TRUE(front->document()->save(&error)) << error.toStdString();
    ASSERT_FALSE(front->document()->isDocumentEdited());

    EXPECT_EQ(setBaseline(back, QStringLiteral("Mine")), QStringLiteral("Mine"));
    // The list followed the announcement before the menu was opened again.
    QStringList listed;
    for (QAction* action : back->baselineMenu()->actions())
        if (!action->isSeparator())
            listed << action->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("None"), QStringLiteral("Mine")}));
    click(back->baselineMenu(), QStringLiteral("Mine"));
    EXPECT_EQ(BaselineCommands::shownBaseline(*back->document()), QStringLiteral("Mine"));
    EXPECT_TRUE(BaselineCommands::baselines(*front->document()).isEmpty());
    EXPECT_EQ(front->document()->project()->base(), nullptr);
    EXPECT_FALSE(front->document()->isDocumentEdited());
    EXPECT_EQ(itemsOf(front->baselineMenu()), QStringList{QStringLiteral("None")});
    EXPECT_FALSE(front->deleteBaselineAction()->isEnabled());

    // The name the front window's sheet offers is free in its own document,
    // however the back one's baselines are named.
    const QString offered = setBaseline(back, std::nullopt);
    // A closing bracket would mean a numbered name such as "… (1)". The back document holds just
    // "Mine" so far, so the plain default is free.
    EXPECT_FALSE(offered.endsWith(QStringLiteral(")")));
    // Once stored, the plain name is taken in the back document and its next default is numbered,
    // while the front document still gets the plain one.
    EXPECT_EQ(BaselineCommands::defaultBaselineName(*back->document()), offered + QStringLiteral(" (1)"));
    EXPECT_EQ(setBaseline(front, std::nullopt), offered);
    EXPECT_EQ(BaselineCommands::baselines(*front->document()), QStringList{offered});
    EXPECT_EQ(BaselineCommands::baselines(*back->document()), (QStringList{QStringLiteral("Mine"), offered}));

    // "Mine" is still the shown baseline, as taking another did not change the choice, so Delete
    // names it and leaves the newer one.
    click(menuTitled(back, QStringLiteral("Project")), QStringLiteral("&Delete 'Mine'"));
    EXPECT_EQ(BaselineCommands::baselines(*back->document()), QStringList{offered});
    EXPECT_EQ(BaselineCommands::baselines(*front->document()), QStringList{offered});
    EXPECT_EQ(back->document()->project()->base(), nullptr);
}

} // namespace
