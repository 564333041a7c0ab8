/*
 * Drives a window's quick-actions bar from outside: a test posts a selection on the notification
 * center, lets the event loop turn, then looks at which bar is installed, what its items show and
 * what using them does to the plan. The fixture fills a new document with known rows and
 * resources, empties the undo stack and keeps the ids by title, so that tests can name rows and
 * count undo steps from zero. Undo goes over the same bus, so the item checks after it follow
 * another turn of the event loop. Two tests open a second window to show that edits and posts stay
 * with their own document, and one writes pictures.
 */
#include "AppColors.h"
#include "CVDocument.h"
#include "CommandActions.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "Staff.h"
#include "Task.h"
#include "TouchBarButton.h"
#include "TouchBarEdits.h"
#include "TouchBarColorViewItem.h"
#include "TouchBarItemAssigments.h"
#include "TouchBarItemCollapseExpand.h"
#include "TouchBarItemComplition.h"
#include "TouchBarItemTaskColor.h"
#include "TouchBarManager.h"
#include "UndoRedoManager.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using Bar = TouchBarManager::Bar;

// A window whose plan is, in rows: t1, t2, m (a milestone), G (an empty
// group), and whose resources are "Res 10", "Res 2" and "Anna".
class QuickActionsWindowTest : public DocumentControllerFixture<NoPrompts> {
protected:
    // Borrowed pointers into the window that SetUp opens; the tests do not delete them.
    MainWindowController* window = nullptr;
    CVDocument* document = nullptr;
    TouchBarManager* manager = nullptr;
    // Title to id, filled by open(). The tests read both maps with at(), so a misspelt title
    // throws instead of quietly adding an entry with id 0.
    std::map<QString, qint64> ids;
    std::map<QString, qint64> people;

    void SetUp() override
    {
        // open() works through controller, so the base fixture is set up before it.
        DocumentControllerFixture::SetUp();
        window = open(ids, people);
        document = window->document();
        manager = window->touchBarManager();
    }

    // Builds the standard plan in a new window and writes its ids into the maps passed in, so that
    // a test can open a second window with maps of its own. It works on made and plan only, never
    // on the members window and document, which belong to the first window.
    MainWindowController* open(std::map<QString, qint64>& items, std::map<QString, qint64>& resources)
    {
        MainWindowController* made = controller->newDocument();
        CVDocument* plan = made->document();
        // The number is the kind sent with WillAddTask: 2 makes a task, 1 a milestone and 3 a
        // group.
        const std::pair<const char*, int> rows[] = {{"t1", 2}, {"t2", 2}, {"m", 1}, {"G", 3}};
        for (const auto& [title, kind] : rows) {
            // The row is added by a post, as the Add buttons do it. This relies on the post being
            // handled before it returns and on the new row being selected, because the next line
            // takes the row's id from the end of selectedTaskID.
            NotificationCenter::defaultCenter().post(Notifications::WillAddTask, kind, plan);
            const qint64 added = plan->projectOrganizer()->selectedTaskID.back();
            plan->project()->taskFromID(added)->setTitle(QString::fromLatin1(title));
            items[QString::fromLatin1(title)] = added;
        }
        for (const char* name : {"Res 10", "Res 2", "Anna"}) {
            Project* project = plan->project();
            // The id counter does not move by itself here: it is read, then set one higher.
            // Without the second step the three resources would share one id.
            const qint64 id = project->resourceCurID();
            project->setResourceCurID(id + 1);
            project->addResourcesObject(std::make_unique<Staff>(plan, id, QString::fromLatin1(name)));
            resources[QString::fromLatin1(name)] = id;
        }
        // Drops the steps left by building the plan, so that a test can expect a plain count such
        // as 1 after its first edit.
        plan->undoRedoManager()->reset();
        select(plan, {});
        return made;
    }

    // Titles are looked up in the map given, so "t1" can mean the row of either window, as long as
    // the map and the document belong together.
    static void select(CVDocument* on, const QStringList& titles, const std::map<QString, qint64>& from)
    {
        QVariantList list;
        for (const QString& title : titles)
            list.append(from.at(title));
        select(on, list);
    }
    // The ids travel as the object of the post, and the document says whom it concerns. Without
    // the document a second window could not tell that the selection is not its own.
    static void select(CVDocument* on, const QVariantList& list)
    {
        NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, list, on);
        // One turn of the event loop: the bar follows at once.
        QCoreApplication::processEvents();
    }
    void select(const QStringList& titles) { select(document, titles, ids); }

    // Counts the first window's undo steps only; those of a second window must be read from its
    // own document.
    std::size_t steps() const { return document->undoRedoManager()->undoArr().size(); }
    // Looks the row up by id on each call, so no test here holds a row pointer across an undo.
    TaskProtocolMTG* item(const QString& title) const { return document->project()->taskFromID(ids.at(title)); }
    QAction* action(Command command) const { return window->commandActions()->action(command); }
};

TEST_F(QuickActionsWindowTest, TheBarIsChosenByTheSelectionAtOnce)
{
    struct Case {
        const char* name;
        QStringList selection;
        Bar bar;
    };
    // The cases run in order in one window, so each starts from the bar the one before it left.
    // That is why the empty selection comes twice, to see that a repeat changes nothing, and why a
    // group follows it, to see the step from TouchBar1 straight to TouchBar2_3.
    const Case cases[] = {
        {"one task", {"t1"}, Bar::TouchBar2_1},
        {"one milestone", {"m"}, Bar::TouchBar2_1},
        {"one group", {"G"}, Bar::TouchBar2_3},
        {"a task and a milestone", {"t1", "m"}, Bar::TouchBar2_2},
        {"a group and a task", {"G", "t2"}, Bar::TouchBar2_2},
        {"nothing", {}, Bar::TouchBar1},
        {"the same kind again", {}, Bar::TouchBar1},
        {"a group after nothing", {"G"}, Bar::TouchBar2_3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selection);
        // installedBar() is an optional, so it must hold a value before the next line dereferences
        // it.
        ASSERT_TRUE(manager->installedBar().has_value());
        EXPECT_EQ(*manager->installedBar(), c.bar);
        EXPECT_EQ(manager->shownItems(), TouchBarManager::defaultItems(c.bar));
    }
    // The bars' items are the default ones of each.
    EXPECT_EQ(TouchBarManager::defaultItems(Bar::TouchBar2_3),
              (QStringList{"touchBarItemMoveUp", "touchBarItemMoveDown", "touchBarItemMoveLeft",
                           "touchBarItemMoveRight", "touchBarItemCollapseExpand", "touchBarItemUngroupe",
                           "touchBarItemInfo"}));
}

TEST_F(QuickActionsWindowTest, TheButtonsAreTheWindowsSharedActionsEnabledAsTheyAre)
{
    const std::pair<const char*, Command> buttons[] = {
        {"touchBarItemAddTask", Command::AddTask},     {"touchBarItemAddMilestone", Command::AddMilestone},
        {"touchBarItemAddGroup", Command::AddGroup},   {"touchBarItemSetBaseline", Command::SetBaseline},
        {"touchBarItemReports", Command::Reports},     {"touchBarItemInfo", Command::Info},
        {"touchBarItemGroupe", Command::Group},        {"touchBarItemUngroupe", Command::Ungroup},
        {"touchBarItemMoveUp", Command::MoveUp},       {"touchBarItemMoveDown", Command::MoveDown},
        {"touchBarItemMoveLeft", Command::MoveLeft},   {"touchBarItemMoveRight", Command::MoveRight},
    };
    // Each bar's buttons as it shows them.
    for (const QStringList& selection : {QStringList{}, QStringList{"t1"}, QStringList{"t1", "t2"},
                                         QStringList{"G"}}) {
        // Between them these four selections call up the four kinds of bar: nothing, one task,
        // several rows and one group.
        select(selection);
        for (const auto& [identifier, command] : buttons) {
            SCOPED_TRACE(identifier);
            // item() must answer for buttons that the installed bar does not show as well, so the
            // link from button to command is checked for the whole table under each selection.
            auto* button = qobject_cast<TouchBarButton*>(manager->item(QString::fromLatin1(identifier)));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->commandAction(), action(command));
            // The enabled state is compared only for buttons on show; nothing is asked of one that
            // is off the bar.
            if (manager->shownItems().contains(QString::fromLatin1(identifier))) {
                EXPECT_EQ(button->isEnabled(), action(command)->isEnabled());
            }
        }
    }
    // The first row (a new document's own task) moves neither up nor right,
    // t1 below it moves up and right, and nothing moves left at the top level.
    document->projectOrganizer()->selectedTaskID.clear();
    // The document's own first row is not in ids, so it is found by its position, 0. If no row
    // were there, top would stay -1 and the selection would name no row.
    qint64 top = -1;
    for (const TaskProtocolMTG* row : document->project()->items())
        if (row->curentPosition() == 0)
            top = row->uniqueID();
    select(document, QVariantList{top});
    EXPECT_FALSE(manager->item("touchBarItemMoveUp")->isEnabled());
    EXPECT_TRUE(manager->item("touchBarItemMoveDown")->isEnabled());
    EXPECT_FALSE(manager->item("touchBarItemMoveRight")->isEnabled());
    EXPECT_FALSE(manager->item("touchBarItemMoveLeft")->isEnabled());
    select({"t1"});
    EXPECT_TRUE(manager->item("touchBarItemMoveUp")->isEnabled());
    EXPECT_TRUE(manager->item("touchBarItemMoveRight")->isEnabled());

    // A click triggers the shared action, once; a disabled one does nothing.
    for (const char* identifier : {"touchBarItemMoveDown", "touchBarItemReports"}) {
        SCOPED_TRACE(identifier);
        auto* button = qobject_cast<TouchBarButton*>(manager->item(QString::fromLatin1(identifier)));
        // The spy sits on the shared action and not on the button, so it counts what other
        // listeners of that command would hear too.
        QSignalSpy triggered(button->commandAction(), &QAction::triggered);
        button->click();
        EXPECT_EQ(triggered.count(), button->isEnabled() ? 1 : 0);
    }

    // The collapse segments are the View menu's commands.
    TouchBarItemCollapseExpand* all = manager->touchBarItemCollapseAll();
    // Compared by pointer: the segment must hold the very action the menu has, not another one
    // that does the same, or the enabled states of the two could drift apart.
    EXPECT_EQ(all->expandSegment()->commandAction(), action(Command::ExpandAll));
    EXPECT_EQ(all->collapseSegment()->commandAction(), action(Command::CollapseAll));
    EXPECT_EQ(manager->touchBarItemCollapse()->expandSegment()->commandAction(), action(Command::Expand));
}

TEST_F(QuickActionsWindowTest, TheBarIsHiddenUntilShownAndTheMenuMarkFollows)
{
    QToolBar* bar = manager->toolBar();
    // isVisible() is true only if the window is on screen too, so the window must be exposed
    // before the loop below can use it. isHidden() asks about the bar alone.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(bar->isHidden());
    QAction* show = action(Command::ShowQuickActions);
    EXPECT_TRUE(show->isCheckable());
    // The value is the state expected after the trigger, not something passed to it. From hidden,
    // three triggers give shown, hidden, shown, so the toggle is seen going both ways and starting
    // over.
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        show->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->isVisible(), shown);
        EXPECT_EQ(show->isChecked(), shown);
    }
}

TEST_F(QuickActionsWindowTest, TheNetworkDiagramKeepsTheBarButItsRulesHold)
{
    select({"t2"});
    EXPECT_EQ(manager->installedBar(), Bar::TouchBar2_1);
    // Two selected rows would call for TouchBar2_2 on the chart. With the diagram on screen the
    // bar installed before the switch, TouchBar2_1, stays, although the selection below is stored
    // and posted.
    window->showNetworkDiagram(true);
    // The network diagram's own selection, stored as its view stores it.
    document->projectOrganizer()->selectedTaskID = {ids.at("t1"), ids.at("t2")};
    select(document, QVariantList{ids.at("t1"), ids.at("t2")});
    EXPECT_EQ(manager->installedBar(), Bar::TouchBar2_1);
    // Nothing moves or groups in the network diagram.
    for (const char* identifier : {"touchBarItemMoveUp", "touchBarItemMoveDown", "touchBarItemMoveLeft",
                                   "touchBarItemMoveRight", "touchBarItemGroupe"})
        EXPECT_FALSE(manager->item(QString::fromLatin1(identifier))->isEnabled()) << identifier;
    // Going back is enough for the bar to catch up with the two rows selected meanwhile: it
    // changes from TouchBar2_1 to TouchBar2_2 without another selection being posted here.
    window->showNetworkDiagram(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->installedBar(), Bar::TouchBar2_2);
    EXPECT_TRUE(manager->item("touchBarItemGroupe")->isEnabled());
}

TEST_F(QuickActionsWindowTest, ASliderDragIsOneStepUndoneExactly)
{
    select({"t1"});
    TouchBarItemComplition* item = manager->touchBarItemComplition();
    QSlider* slider = item->tbslider();
    ASSERT_TRUE(item->isEnabled());
    // Kept as the plan's own float, since the last check wants exactly this value back; the slider
    // holds whole numbers and is compared with the rounded one.
    const float before = this->item("t1")->complited();
    EXPECT_EQ(slider->value(), qRound(before));
    const std::size_t stepsBefore = steps();

    // setSliderDown(true) makes the slider emit sliderPressed, as a mouse press does, and
    // setSliderDown(false) emits sliderReleased. The fifty changes in between form one run, which
    // adds nothing to the undo array while it is open and becomes a single step at the release.
    slider->setSliderDown(true);
    for (int value = 1; value <= 50; ++value)
        slider->setValue(value);
    EXPECT_TRUE(item->runOpen());
    EXPECT_EQ(steps(), stepsBefore);
    slider->setSliderDown(false);
    EXPECT_FALSE(item->runOpen());
    EXPECT_FLOAT_EQ(this->item("t1")->complited(), 50.0f);
    EXPECT_EQ(steps(), stepsBefore + 1);

    // A held key: presses repeated while it is down, one release.
    slider->setFocus();
    // sendEvent delivers the key at once, so no turn of the event loop is needed between the
    // events. The last argument of QKeyEvent is what the slider sees as isAutoRepeat().
    auto send = [slider](QEvent::Type type, bool repeat) {
        QKeyEvent key(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(slider, &key);
    };
    // One real press, nine repeats sent as a release and a press, then one real release. That is
    // ten presses of one each, from 50 to 60. Only the release that is not a repeat may close the
    // run; if the repeated ones did so too, a held key would leave many steps instead of one.
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 9; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    EXPECT_FLOAT_EQ(this->item("t1")->complited(), 60.0f);
    EXPECT_EQ(steps(), stepsBefore + 2);

    // The first undo takes back the key run alone, 60 to 50, and the second the drag, 50 to the
    // value at the start, which shows that the two runs were not merged.
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), document);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(this->item("t1")->complited(), 50.0f);
    // The slider follows the plan undo put back.
    EXPECT_EQ(slider->value(), 50);
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), document);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(this->item("t1")->complited(), before);
}

TEST_F(QuickActionsWindowTest, TheSliderSnapsAMilestoneToAnEnd)
{
    select({"m"});
    QSlider* slider = manager->touchBarItemComplition()->tbslider();
    const std::size_t stepsBefore = steps();
    slider->setSliderDown(true);
    // The snap happens while the slider is still down and shows on the slider itself: 70 goes to
    // 100 and 30 goes to 0.
    slider->setValue(70);
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(30);
    EXPECT_EQ(slider->value(), 0);
    // 90 snaps to 100, and it is this last value that the release stores. The way through 100 and
    // 0 leaves no steps of its own.
    slider->setValue(90);
    slider->setSliderDown(false);
    EXPECT_FLOAT_EQ(item("m")->complited(), 100.0f);
    EXPECT_EQ(steps(), stepsBefore + 1);
}

TEST_F(QuickActionsWindowTest, ASwatchRecoloursTheSelectionInOneStepAndMarksTheShownColour)
{
    const AppColors::Palette& colors = AppColors::shared().defaultTaskColors();
    TouchBarItemTaskColor* bar = manager->touchBarItemTaskColor();
    // Swatches and palette colours are matched by index from here on, so the two lists must be
    // equally long.
    ASSERT_EQ(bar->items().size(), colors.size());

    // t1 gets the palette colour at index 2, t2 a colour that should match no swatch. Both are set
    // straight on the tasks, and the reset makes sure the click further down is the first step
    // counted.
    static_cast<Task*>(item("t1"))->color(colors[2]);
    static_cast<Task*>(item("t2"))->color(Color{0.1f, 0.2f, 0.3f, 1.0f});
    document->undoRedoManager()->reset();
    struct Case {
        const char* name;
        QStringList selection;
        int marked;
    };
    // The first row of the selection decides the mark. t1 before t2 marks swatch 2; the same rows
    // the other way round mark none, given as -1, and so does an empty selection.
    for (const Case& c : {Case{"a palette colour", {"t1", "t2"}, 2}, Case{"another colour", {"t2", "t1"}, -1},
                          Case{"nothing", {}, -1}}) {
        SCOPED_TRACE(c.name);
        select(c.selection);
        EXPECT_EQ(bar->selectIndex(), c.marked);
        for (const TouchBarColorViewItem* swatch : bar->items())
            EXPECT_EQ(swatch->selected(), swatch->index() == c.marked);
    }

    select({"t1", "t2"});
    std::vector<QString> heard;
    // Counts announcements for this document only. The token is declared after heard, which the
    // lambda writes to, so it is destroyed before heard is.
    const ObserverToken listening = NotificationCenter::defaultCenter().addObserver(
        TouchBarEdits::TTColor, this, [&](const Notification& n) {
            if (n.concerns(document))
                heard.push_back(n.name());
        });
    bar->items()[5]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps(), 1u);
    EXPECT_TRUE(isColorEqualToColor(item("t1")->color(), colors[5]));
    EXPECT_TRUE(isColorEqualToColor(item("t2")->color(), colors[5]));
    EXPECT_EQ(bar->selectIndex(), 5);
    EXPECT_EQ(heard.size(), 1u);
    // The colour they have already: no step, but still announced.
    bar->items()[5]->click();
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(heard.size(), 2u);

    // Each row gets back the colour it had, not one colour for both. t1 is still first in the
    // selection, so the mark returns from swatch 5 to swatch 2.
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), document);
    QCoreApplication::processEvents();
    EXPECT_TRUE(isColorEqualToColor(item("t1")->color(), colors[2]));
    EXPECT_TRUE(isColorEqualToColor(item("t2")->color(), Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(bar->selectIndex(), 2);
}

// Numbers within titles are ordered by value: "Res 2" comes before "Res 10", which a comparison
// character by character would turn round.
TEST_F(QuickActionsWindowTest, TheAssignmentListIsInTitleOrderAndAChoiceIsOneStep)
{
    TouchBarItemAssigments* assignments = manager->touchBarItemAssigments();
    // Refills the popup with loadData() and gives its titles in order, with a star before a
    // checked one, so that order and marks are compared in one go, as in "*Res 2".
    auto entries = [assignments] {
        assignments->loadData();
        QStringList shown;
        for (const QAction* entry : assignments->popup()->actions())
            shown.append(QStringLiteral("%1%2").arg(entry->isChecked() ? QStringLiteral("*") : QString(),
                                                    entry->text()));
        return shown;
    };
    select({"t1"});
    EXPECT_TRUE(assignments->isEnabled());
    // A new document's own resource comes last.
    EXPECT_EQ(entries(), (QStringList{"Anna", "Res 2", "Res 10", "Resource 1"}));
    // An entry carries its resource's id as data. The document's own resource was not added by
    // open(), is not in people and is passed over.
    for (const QAction* entry : assignments->popup()->actions()) {
        if (people.contains(entry->text())) {
            EXPECT_EQ(entry->data().toLongLong(), people.at(entry->text()));
        }
    }

    // Index 1 is "Res 2" in the order just checked. The second choice further down fetches its
    // entry anew instead of using this pointer, because entries() refills the popup in between.
    QAction* res2 = assignments->popup()->actions().at(1);
    res2->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("t1")->assignmentAmount(people.at("Res 2")).has_value());
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(entries(), (QStringList{"Anna", "*Res 2", "Res 10", "Resource 1"}));
    // Chosen again, it comes off.
    assignments->popup()->actions().at(1)->trigger();
    EXPECT_FALSE(item("t1")->assignmentAmount(people.at("Res 2")).has_value());
    EXPECT_EQ(steps(), 2u);
    // Only the latest step, the removal, is taken back, so the assignment made by the first choice
    // is there again.
    NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), document);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("t1")->assignmentAmount(people.at("Res 2")).has_value());

    // No item, or a resource gone: nothing.
    select({});
    EXPECT_FALSE(assignments->isEnabled());
    const std::size_t stepsBefore = steps();
    // segmentAction is called directly, so the disabled item cannot stop it and the method must
    // hold out by itself. This first call has a real resource but no row; the next has a row but
    // an id no resource has.
    assignments->segmentAction(people.at("Anna"), true);
    select({"t2"});
    assignments->segmentAction(987654, true);
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_TRUE(item("t2")->resources().empty());

    // One group alone takes no resources here.
    select({"G"});
    EXPECT_FALSE(assignments->isEnabled());
}

TEST_F(QuickActionsWindowTest, TwoWindowsNeverCross)
{
    std::map<QString, qint64> otherIDs;
    std::map<QString, qint64> otherPeople;
    MainWindowController* other = open(otherIDs, otherPeople);
    TouchBarManager* otherManager = other->touchBarManager();
    // The other window's selection is posted first and this window's second. If the bars followed
    // any document's post, the other bar would have gone on to TouchBar2_1 with t1.
    select(other->document(), {"G"}, otherIDs);
    select({"t1"});
    EXPECT_EQ(manager->installedBar(), Bar::TouchBar2_1);
    EXPECT_EQ(otherManager->installedBar(), Bar::TouchBar2_3);

    // Taken before the edits, so the comparison holds whatever number of steps the other document
    // has by now.
    const std::size_t otherSteps = other->document()->undoRedoManager()->undoArr().size();
    QSlider* slider = manager->touchBarItemComplition()->tbslider();
    slider->setSliderDown(true);
    slider->setValue(40);
    slider->setSliderDown(false);
    manager->touchBarItemAssigments()->segmentAction(people.at("Anna"), true);
    select({"t1", "t2"});
    manager->touchBarItemTaskColor()->items()[4]->click();
    // One step each for the slider run, the assignment and the swatch, the last of them for two
    // rows at once.
    EXPECT_EQ(steps(), 3u);
    EXPECT_EQ(other->document()->undoRedoManager()->undoArr().size(), otherSteps);
    EXPECT_EQ(otherManager->installedBar(), Bar::TouchBar2_3);
    // Both plans have a row titled t1, so the other plan's row is looked up through its own ids;
    // it must have neither the 40 nor the assignment.
    const TaskProtocolMTG* otherT1 = other->document()->project()->taskFromID(otherIDs.at("t1"));
    EXPECT_FLOAT_EQ(otherT1->complited(), 0.0f);
    EXPECT_TRUE(otherT1->resources().empty());
}

// Pictures of the bar for each kind of selection and in the network view,
// light and dark, for a look by eye.
TEST_F(QuickActionsWindowTest, Screenshots)
{
    window->resize(1200, 700);
    action(Command::ShowQuickActions)->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // Only these roles change; the dark palette keeps the light one's colours for the rest.
    for (auto [role, color] : {std::pair{QPalette::Window, QColor(0x25, 0x26, 0x28)},
                               std::pair{QPalette::WindowText, QColor(0xE6, 0xE7, 0xE9)},
                               std::pair{QPalette::Base, QColor(0x2B, 0x2B, 0x2D)},
                               std::pair{QPalette::Text, QColor(0xE6, 0xE7, 0xE9)},
                               std::pair{QPalette::Button, QColor(0x3A, 0x3B, 0x3E)},
                               std::pair{QPalette::ButtonText, QColor(0xE6, 0xE7, 0xE9)}})
        dark.setColor(role, color);
    const QDir out(QStringLiteral(CORVANE_TEST_OUTPUT_DIR));
    for (bool isDark : {false, true}) {
        // The app's named colours and Qt's palette are switched separately, so both must be set
        // before a picture is taken, or it would mix the two looks.
        NamedColors::setCurrentAppearance(isDark ? NamedColors::Appearance::Dark : NamedColors::Appearance::Light);
        QApplication::setPalette(isDark ? dark : light);
        const QString look = isDark ? QStringLiteral("dark") : QStringLiteral("light");
        const std::pair<const char*, QStringList> selections[] = {
            {"nothing", {}}, {"task", {"t1"}}, {"several", {"t1", "m"}}, {"group", {"G"}}};
        for (const auto& [name, selection] : selections) {
            select(selection);
            QCoreApplication::processEvents();
            const QImage shot = manager->toolBar()->grab().toImage();
            // The width is all that is checked of a picture. One is written for each selection and
            // look, for example quick-actions-task-dark.png.
            EXPECT_GT(shot.width(), 200);
            shot.save(out.filePath(QStringLiteral("quick-actions-%1-%2.png").arg(QLatin1String(name), look)));
        }
        window->showNetworkDiagram(true);
        QCoreApplication::processEvents();
        window->grab().save(out.filePath(QStringLiteral("quick-actions-network-%1.png").arg(look)));
        window->showNetworkDiagram(false);
        select({"t1", "t2"});
        // popup() returns at once, where exec() would wait for a choice, so the menu can be
        // grabbed while open and then closed.
        manager->touchBarItemTaskColor()->popup()->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        manager->touchBarItemTaskColor()->popup()->grab().save(
            out.filePath(QStringLiteral("quick-actions-colors-%1.png").arg(look)));
        manager->touchBarItemTaskColor()->popup()->close();
    }
    // Appearance and palette hold for the whole process, so they are put back for the tests that
    // run after this one.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    QApplication::setPalette(light);
}

} // namespace

namespace {

// The buttons reach the view on screen over the bus for this window's
// document only, or act on the window itself.
TEST_F(QuickActionsWindowTest, TheButtonsPostForTheirOwnDocument)
{
    std::map<QString, qint64> otherIDs;
    std::map<QString, qint64> otherPeople;
    MainWindowController* other = open(otherIDs, otherPeople);
    // What is noted of a post: both documents are asked about at the moment it arrives, so the
    // notification itself need not be kept.
    struct Heard {
        QString name;
        QVariant object;
        bool mine;
        bool others;
    };
    std::vector<Heard> heard;
    std::vector<ObserverToken> listening;
    for (const QString& name : {Notifications::WillAddTask, Notifications::GroupTasks, Notifications::UngroupTasks}) {
        // name is captured by value because the loop variable is gone by the time a post arrives.
        // heard is taken by reference and is declared before the tokens, so it outlives them.
        listening.push_back(NotificationCenter::defaultCenter().addObserver(
            name, this, [&heard, name, mine = document, others = other->document()](const Notification& n) {
                heard.push_back({name, n.object(), n.concerns(mine), n.concerns(others)});
            }));
    }
    struct Case {
        QStringList selection;
        const char* identifier;
        QString name;
        QVariant object;
    };
    const Case cases[] = {
        {{}, "touchBarItemAddTask", Notifications::WillAddTask, 2},
        {{}, "touchBarItemAddMilestone", Notifications::WillAddTask, 1},
        {{}, "touchBarItemAddGroup", Notifications::WillAddTask, 3},
        {{"t1", "t2"}, "touchBarItemGroupe", Notifications::GroupTasks, QVariant()},
        {{"G"}, "touchBarItemUngroupe", Notifications::UngroupTasks, QVariant()},
    };
    // The clicks act on one plan in turn and nothing is undone in between, so later cases work on
    // a plan the earlier ones have changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        select(c.selection);
        // Cleared after the selection, so that front() is the first of the watched posts caused by
        // the click.
        heard.clear();
        auto* button = qobject_cast<TouchBarButton*>(manager->item(QString::fromLatin1(c.identifier)));
        ASSERT_TRUE(button && button->isEnabled());
        button->click();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front().name, c.name);
        // An invalid QVariant gives 0 from toInt(), so the expected value for grouping and
        // ungrouping is 0, while the Add buttons must send their kind.
        EXPECT_EQ(heard.front().object.toInt(), c.object.toInt());
        EXPECT_TRUE(heard.front().mine);
        for (const Heard& each : heard)
            EXPECT_FALSE(each.others);
        QCoreApplication::processEvents();
    }

    // Move Down moves the selected row one down, as one step of its own.
    select({"t1"});
    // Read now and not assumed, because the cases above added and grouped rows. The check after
    // the click is only relative: one row further down.
    const qint64 row = item("t1")->curentPosition();
    const std::size_t stepsBefore = steps();
    qobject_cast<TouchBarButton*>(manager->item("touchBarItemMoveDown"))->click();
    EXPECT_EQ(item("t1")->curentPosition(), row + 1);
    EXPECT_EQ(steps(), stepsBefore + 1);

    // Inspectors collapses the side and shows it again.
    auto* info = qobject_cast<TouchBarButton*>(manager->item("touchBarItemInfo"));
    // The starting state is read, not assumed. The other window is held against the same value, so
    // both are expected to start alike and only this one to change.
    const bool collapsed = window->inspectorCollapsed();
    info->commandAction()->trigger();
    EXPECT_EQ(window->inspectorCollapsed(), !collapsed);
    EXPECT_EQ(other->inspectorCollapsed(), collapsed);
}

} // namespace
