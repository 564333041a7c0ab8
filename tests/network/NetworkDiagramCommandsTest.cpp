/*
 * Puts a diagram organiser on a small plan and checks what its commands, and notifications posted
 * on the bus, do to the plan, the selection, the boxes and the undo history. A typical test adds
 * items, calls show() to attach the document and draw it, notes the undo and rebuild counters,
 * acts, and compares the differences. The selection lives in the document's project organiser and
 * the boxes mirror it, so the helper that changes it also redraws. Undo replaces the project and
 * its settings, so pointers into them have to be fetched again afterwards.
 */
#include "DiagramPlan.h"

#include "Notification.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObserverToken.h"
#include "CriticalPaths.h"
#include "ProjectOrginizer.h"
#include "ProjectSettings.h"
#include "TaskOrderings.h"

#include <QVariantList>

#include <gtest/gtest.h>

namespace {

// A shown diagram of a document: its organiser registered on the bus.
class NetworkDiagramCommandsTest : public ::testing::Test {
protected:
    DiagramPlan plan;
    FixedTextMeasurer measurer;
    CountingListener listener;
    // Declared last because it is built from the measurer, and so that it is destroyed before the
    // plan, the measurer and the listener it was given.
    NetworkDiagramOrganizer organizer{measurer};

    // The organiser keeps this one address. Tests reset the counters by assigning a fresh
    // CountingListener to the same member, which leaves the registration as it is.
    void SetUp() override { organizer.setListener(&listener); }
    void show()
    {
        // Attaching comes first, since the draw call works on the attached document. Items added
        // to the plan after this stay off the diagram until something makes it rebuild.
        organizer.setDocument(plan.document.get());
        organizer.drawTasksAndConnectsWithSavedSelected(true);
    }
    // A null target stands for the plan's own document. A post that concerns no document at all
    // therefore has to go to the notification centre directly.
    void post(const QString& name, const QVariant& object = QVariant(), CVDocument* to = nullptr)
    {
        NotificationCenter::defaultCenter().post(name, object, to ? to : plan.document.get());
    }
    // A reference to the live list, not a copy, so it shows what a command did. Its order matters:
    // the ids stand in the order in which they were selected.
    std::vector<qint64>& selection() { return plan.document->projectOrganizer()->selectedTaskID; }
    // Writes the ids straight into the document and redraws, so that the boxes take over the
    // selection. The redraw is part of the setup, so counters are read after this call.
    void select(std::vector<QString> names)
    {
        selection().clear();
        for (const QString& name : names)
            selection().push_back(plan.id(name));
        organizer.drawTasksAndConnectsWithSavedSelected(true);
    }
    // The history is not empty after the setup, as building a plan may leave steps in it, so tests
    // compare two readings instead of expecting a fixed number.
    int undoSteps() { return int(plan.document->undoRedoManager()->undoArr().size()); }
    // Dereferences the lookup unchecked: the name must belong to an item that already has a box.
    // Call it again after a command, since a rebuild or a change of kind can put another box in
    // its place.
    NDTaskView& box(const QString& name) { return *organizer.taskViewForID(plan.id(name)); }
    std::vector<QString> titlesByPosition()
    {
        // Titles survive an undo while the item objects do not, so they are what the order of the
        // plan can be compared by before and after.
        std::vector<QString> titles;
        for (TaskProtocolMTG* item : TaskOrderings(*plan.project()).tasksSortedByPosition(plan.project()->items()))
            titles.push_back(item->title());
        return titles;
    }
};

} // namespace

TEST_F(NetworkDiagramCommandsTest, AddingAfterTheSelectionLinksFromItsLastItemAsOneStep)
{
    struct Case {
        const char* name;
        std::vector<QString> selected;
        // Positions count from 0: with A, B and C at 0, 1 and 2, an item put after B gets 2 and
        // pushes C on, while one put at the end gets 3.
        qint64 position;
        bool linkedFromB;
    };
    const Case cases[] = {
        {"after the selected B", {"B"}, 2, true},
        {"nothing selected: at the end, no link", {}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Detach before the next line replaces the plan, because the assignment gives up the
        // document the organiser would otherwise still point to.
        organizer.setDocument(nullptr);
        plan = DiagramPlan();
        plan.add("A");
        plan.add("B");
        plan.add("C");
        show();
        select(c.selected);
        // Read after show() and select(), so that the differences below hold the command alone.
        const int stepsBefore = undoSteps();
        const int rebuildsBefore = organizer.rebuildCount();

        organizer.addTaskAfterSelection(TaskType::Task);

        ASSERT_EQ(plan.project()->taskCount(), 4);
        ASSERT_EQ(selection().size(), 1u);
        // The command leaves the new item as the only selected one, which is how the test finds
        // its id.
        TaskProtocolMTG* added = plan.project()->taskFromID(selection().back());
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->curentPosition(), c.position);
        EXPECT_EQ(added->relations().size(), c.linkedFromB ? 1u : 0u);
        if (c.linkedFromB) {
            // The link belongs to the new item and starts at B, so the selected item is the
            // predecessor.
            EXPECT_EQ(plan.project()->relation(*added->relations().begin())->from(), plan.id("B"));
        }
        NDTaskView* addedBox = organizer.taskViewForID(added->uniqueID());
        ASSERT_NE(addedBox, nullptr);
        EXPECT_TRUE(addedBox->selected);
        EXPECT_EQ(listener.scrolledTo, addedBox);
        EXPECT_EQ(organizer.rebuildCount() - rebuildsBefore, 1) << "one rebuild for the command";
        EXPECT_EQ(undoSteps() - stepsBefore, 1);

        // A single undo takes back the item together with its link, which is what makes the
        // command one step for the user.
        post(Notifications::WillUndo);
        EXPECT_EQ(plan.project()->taskCount(), 3);
        EXPECT_EQ(organizer.taskViews().size(), 3u);
    }
}

TEST_F(NetworkDiagramCommandsTest, DeletingTheSelectionIsOneStepThatUndoBringsBack)
{
    for (const char* name : {"A", "B", "C", "D"})
        plan.add(name);
    // The link puts B one column to the right of A, so the column count after the undo tells
    // whether the link was restored too.
    plan.link("A", "B");
    show();
    // Deliberately not in plan order, and with both ends of the link among the deleted items.
    select({"A", "C", "B"});
    const int stepsBefore = undoSteps();
    const int rebuildsBefore = organizer.rebuildCount();

    organizer.deleteSelectedTasks();

    EXPECT_EQ(titlesByPosition(), std::vector<QString>{"D"});
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(organizer.taskViews().size(), 1u);
    EXPECT_EQ(organizer.rebuildCount() - rebuildsBefore, 1);
    EXPECT_EQ(undoSteps() - stepsBefore, 1);
    // The project must not be left with its block on, or later link changes would be held back
    // from the diagram.
    EXPECT_FALSE(plan.project()->blockOperation());

    post(Notifications::WillUndo);
    // The items return to their old places, not to the end of the plan.
    EXPECT_EQ(titlesByPosition(), (std::vector<QString>{"A", "B", "C", "D"}));
    EXPECT_EQ(organizer.taskViews().size(), 4u);
    EXPECT_EQ(organizer.columnsCount(), 2) << "the link came back with its items";
}

TEST_F(NetworkDiagramCommandsTest, NothingHappensWithoutASelectionOrADocument)
{
    plan.add("A");
    // The organiser has no document yet, although the plan already holds an item. Both commands
    // have to return without touching the plan.
    organizer.deleteSelectedTasks();
    organizer.addTaskAfterSelection(TaskType::Task);
    EXPECT_EQ(plan.project()->taskCount(), 1);
    show();
    const int stepsBefore = undoSteps();
    // Now there is a document but no selection. Only the deletion is repeated, because adding
    // without a selection is valid and appends at the end.
    organizer.deleteSelectedTasks();
    EXPECT_EQ(plan.project()->taskCount(), 1);
    EXPECT_EQ(undoSteps(), stepsBefore);
}

TEST_F(NetworkDiagramCommandsTest, TheBusReachesTheDiagramOfItsOwnDocumentOnceWhileRegistered)
{
    plan.add("A");
    // A second document on the same bus, used as the sender of a notification the diagram must
    // ignore.
    DiagramPlan other;
    show();
    organizer.setDocument(plan.document.get()); // a second time: still one registration
    struct Case {
        const char* name;
        QString notification;
        QVariant object;
        bool ownDocument;
        int rebuilds;
    };
    // A kind change carries the id of the item as a number. The text "A" in a later case is a
    // title, not an id, and causes no rebuild.
    const qint64 a = plan.id("A");
    const Case cases[] = {
        {"a deletion announced", Notifications::PDidDeleteTask, QVariant(), true, 1},
        {"links changed in the chart", Notifications::GConnectTask, QVariant(), true, 1},
        {"links changed by a command", Notifications::PConnectTasks, QVariant(), true, 1},
        {"an item changed kind", Notifications::IsTransformTask, QVariant(a), true, 1},
        {"a kind change naming no item", Notifications::IsTransformTask, QVariant(QStringLiteral("A")), true, 0},
        {"another document's deletion", Notifications::PDidDeleteTask, QVariant(), false, 0},
        {"a link type that is no number", Notifications::WillConnectTasks, QVariant(QStringLiteral("x")), true, 0},
        {"a link type out of range", Notifications::WillConnectTasks, QVariant(9), true, 0},
    };
    // Numbers the extra items N1, N2 and so on, one for each case.
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plan the diagram has not seen yet, so that a handled notification rebuilds.
        plan.add(QStringLiteral("N%1").arg(++added));
        const int before = organizer.rebuildCount();
        // Both documents post on the same centre, so the sender is all that separates the
        // diagram's own notification from a foreign one.
        post(c.notification, c.object, c.ownDocument ? plan.document.get() : other.document.get());
        EXPECT_EQ(organizer.rebuildCount() - before, c.rebuilds);
    }
    // Another item the diagram has not drawn. Without it an unchanged count could also mean that
    // there was nothing to rebuild.
    plan.add("last");
    const int before = organizer.rebuildCount();
    NotificationCenter::defaultCenter().post(Notifications::PDidDeleteTask, QVariant(), nullptr);
    EXPECT_EQ(organizer.rebuildCount(), before) << "no document";
    // The item "last" is still undrawn here, so the unchanged count below shows that the detached
    // diagram no longer listens.
    organizer.setDocument(nullptr);
    post(Notifications::PDidDeleteTask);
    EXPECT_EQ(organizer.rebuildCount(), before) << "left the bus";
}

TEST_F(NetworkDiagramCommandsTest, AKindChangeKeepsTheSelectionAnAnnouncedDeletionEmptiesIt)
{
    plan.add("A");
    plan.add("B");
    show();
    select({"B"});
    // The id goes along as the object, and the rebuild that follows carries the selection over to
    // the new boxes.
    post(Notifications::IsTransformTask, plan.id("B"));
    EXPECT_EQ(selection(), std::vector<qint64>{plan.id("B")});
    EXPECT_TRUE(box("B").selected);
    // B is still in the plan and still has a box. The announcement alone empties the selection,
    // whichever item was deleted.
    post(Notifications::PDidDeleteTask);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(box("B").selected);
}

TEST_F(NetworkDiagramCommandsTest, ALinkCommandRebuildsOnceAndOnlyWhenItActed)
{
    plan.add("A");
    plan.add("B");
    plan.add("C");
    show();
    struct Case {
        const char* name;
        std::vector<QString> selected;
        int rebuilds;
        int columns;
    };
    // Both cases run on the same plan. The first leaves it unlinked in one column, which is the
    // state the second starts from.
    const Case cases[] = {
        {"one item selected: nothing to link", {"A"}, 0, 1},
        {"two selected: linked finish to finish", {"A", "B"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selected);
        const int before = organizer.rebuildCount();
        // The object is the number of the link type: 1 gives finish to finish, as the check after
        // the loop shows, and a later test posts 0.
        post(Notifications::WillConnectTasks, 1);
        EXPECT_EQ(organizer.rebuildCount() - before, c.rebuilds);
        EXPECT_EQ(organizer.columnsCount(), c.columns);
        if (c.rebuilds) {
            EXPECT_TRUE(selection().empty());
        }
    }
    // B has just this one relation, so the first element is the link made by the second case.
    const Relation* link = plan.project()->relation(*box("B").task()->relations().begin());
    EXPECT_EQ(link->typeOfRelation(), ConnectType::FF);

    // The link command emptied the selection, so both items must be selected again before they can
    // be unlinked.
    select({"A", "B"});
    const int before = organizer.rebuildCount();
    post(Notifications::WillDisconnectTasks);
    EXPECT_EQ(organizer.rebuildCount() - before, 1);
    // Without the link, A and B have no order between them and share the first column again.
    EXPECT_EQ(organizer.columnsCount(), 1);
}

TEST_F(NetworkDiagramCommandsTest, ALinkMadeElsewhereRebuildsOnce)
{
    plan.add("A");
    plan.add("B");
    show();
    select({"B"});
    // A second project organiser over the same document with a selection of its own. The diagram
    // can learn of its link only through the bus.
    ProjectOrginizer elsewhere(plan.document.get());
    elsewhere.setSelectedTaskID({plan.id("A"), plan.id("B")});
    const int before = organizer.rebuildCount();
    // The inspector's way: a link command that is not the diagram's own.
    ASSERT_TRUE(elsewhere.connectFrom(plan.id("A"), plan.id("B"), ConnectType::FS));
    // Exactly one, even if making a link is announced under more than one name.
    EXPECT_EQ(organizer.rebuildCount() - before, 1);
    EXPECT_EQ(organizer.columnsCount(), 2);

    // A change that holds such work back is left to its own announcement.
    plan.project()->setBlockOperation(true);
    // With the block on, C and its link go into the plan, but the announcement that follows must
    // leave the diagram at two columns.
    plan.add("C");
    plan.link("B", "C");
    post(Notifications::ChangeRelationsCount);
    EXPECT_EQ(organizer.columnsCount(), 2);
    // Lifting the block comes before the reload. The rebuild then catches up with the whole chain
    // A, B, C, one column for each item.
    plan.project()->setBlockOperation(false);
    post(Notifications::ReloadAllRowsInGantView);
    EXPECT_EQ(organizer.columnsCount(), 3);
}

TEST_F(NetworkDiagramCommandsTest, UndoAndRedoRebuildFromTheRestoredPlan)
{
    plan.add("A");
    plan.add("B");
    show();
    select({"A", "B"});
    post(Notifications::WillConnectTasks, 0);
    ASSERT_EQ(organizer.columnsCount(), 2);
    int before = organizer.rebuildCount();
    // Undo swaps in a restored project. Boxes that kept their old items would now point at objects
    // that are gone from the plan, so a rebuild is required.
    post(Notifications::WillUndo);
    EXPECT_EQ(organizer.columnsCount(), 1);
    EXPECT_EQ(organizer.rebuildCount() - before, 1);
    // Every box stands for an item of the restored plan.
    for (const auto& each : organizer.taskViews())
        EXPECT_EQ(each->task(), plan.project()->taskFromID(*each->viewID));
    before = organizer.rebuildCount();
    // Redo brings the link back by the same way, again with one rebuild and the second column.
    post(Notifications::WillRedo);
    EXPECT_EQ(organizer.columnsCount(), 2);
    EXPECT_EQ(organizer.rebuildCount() - before, 1);
}

TEST_F(NetworkDiagramCommandsTest, SelectionChangesAreOneChangeAndOneAnnouncement)
{
    for (const char* name : {"A", "B", "C"})
        plan.add(name);
    plan.add("G", TaskType::Group);
    plan.add("X", TaskType::Task, "G");
    // Collapsed before show(), so the diagram is drawn with X hidden from the start. Five items
    // then give four visible boxes: A, B, C and G.
    plan.collapse("G");
    show();

    listener = CountingListener();
    // Four boxes change, yet the listener hears one call with a count of 4 and one selection call,
    // not four of each.
    organizer.selectAllTaskViews();
    EXPECT_EQ(listener.boxesChangedCalls, 1);
    EXPECT_EQ(listener.selectionCalls, 1);
    EXPECT_EQ(listener.boxesChangedCount, 4u) << "hidden boxes do not count";
    EXPECT_EQ(organizer.selectedCount(), 4);
    EXPECT_FALSE(box("X").selected);

    listener = CountingListener();
    organizer.selectAllTaskViews();
    EXPECT_EQ(listener.selectionCalls, 0) << "nothing left to select";

    listener = CountingListener();
    // The announcement carries the new selection, which is empty, and no box may keep its mark.
    organizer.deselectTaskViews();
    EXPECT_EQ(listener.boxesChangedCalls, 1);
    EXPECT_EQ(listener.selectionCalls, 1);
    EXPECT_TRUE(listener.lastSelection.empty());
    EXPECT_EQ(organizer.selectedCount(), 0);
    for (const auto& each : organizer.taskViews())
        EXPECT_FALSE(each->selected);
}

TEST_F(NetworkDiagramCommandsTest, ClicksSelectAddAndToggle)
{
    for (const char* name : {"A", "B", "C"})
        plan.add(name);
    show();
    struct Click {
        const char* box;
        bool shift;
        bool toggle;
        std::vector<QString> selected; // afterwards, in selection order
    };
    // Each click starts from the selection the one before it left. A shift click on B in {B, C}
    // moves B to the end and gives {C, B}. A plain click on C then selects C alone, and another
    // plain click on it clears the selection.
    const Click clicks[] = {
        {"A", false, false, {"A"}},
        {"B", true, false, {"A", "B"}},
        {"C", false, true, {"A", "B", "C"}},
        {"A", false, true, {"B", "C"}},
        {"B", true, false, {"C", "B"}},
        {"C", false, false, {"C"}},
        {"C", false, false, {}},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(testing::Message() << click.box << " shift " << click.shift << " toggle " << click.toggle);
        listener = CountingListener();
        organizer.clickTaskView(box(click.box), click.shift, click.toggle);
        std::vector<qint64> expected;
        for (const QString& name : click.selected)
            expected.push_back(plan.id(name));
        // Compared as a list, so the order of selection is checked and not just its members.
        EXPECT_EQ(selection(), expected);
        EXPECT_EQ(listener.selectionCalls, 1);
        // The flags on the boxes have to agree with the list in the document, for unselected boxes
        // as well.
        for (const char* name : {"A", "B", "C"})
            EXPECT_EQ(box(name).selected, std::count(click.selected.begin(), click.selected.end(), name) == 1);
    }
}

TEST_F(NetworkDiagramCommandsTest, TheCollapseButtonHidesDescendantsAndEmptiesTheSelection)
{
    plan.add("G", TaskType::Group);
    plan.add("X", TaskType::Task, "G");
    plan.add("Y", TaskType::Task, "G");
    show();
    select({"X"});
    const int stepsBefore = undoSteps();
    const quint64 changesBefore = plan.document->changeSerial();
    // The cast is valid because G was added as a group and so has a group box.
    auto& group = static_cast<NDGroup&>(box("G"));
    ASSERT_EQ(group.isCollapsed, std::optional<bool>(false));

    organizer.toggleGroupCollapsed(group);
    // Kept with the plan: a counted change, or undo and redo would take a
    // state without the fold for the current one.
    EXPECT_GT(plan.document->changeSerial(), changesBefore);

    // The fold is stored with the plan's group, apart from the box, so it outlives a redraw.
    EXPECT_TRUE(plan.byName.at("G")->asGroup()->collapsedInUIND());
    EXPECT_FALSE(box("X").drawing);
    EXPECT_FALSE(box("Y").drawing);
    // Only G itself stays visible. X was selected and is now hidden, so the selection had to go
    // with it.
    EXPECT_EQ(organizer.visibleCount(), 1);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(undoSteps(), stepsBefore) << "how the diagram shows a group is no undo step";

    // The box is looked up again instead of using the reference from above, which the first toggle
    // may have made stale. G, X and Y make three visible boxes.
    organizer.toggleGroupCollapsed(static_cast<NDGroup&>(box("G")));
    EXPECT_EQ(organizer.visibleCount(), 3);
}

TEST_F(NetworkDiagramCommandsTest, ATitleEditIsOneStepOnlyWhenItChangesTheTitle)
{
    plan.add("A");
    show();
    int titleAnnouncements = 0;
    // Counts title announcements of this document only; concerns() yields a bool, which adds 0 or
    // 1.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::TTTitle, this, [&](const Notification& n) { titleAnnouncements += n.concerns(plan.document.get()); });
    struct Case {
        const char* name;
        QString text;
        QString title;
        int steps;
    };
    const QString long201 = QString(201, QLatin1Char('x'));
    // The cases build on one another: the title goes from A to Design and then to 200 letters, and
    // each change adds its own undo step.
    const Case cases[] = {
        {"unchanged", "A", "A", 0},
        {"empty", "", "A", 0},
        {"changed", "Design", "Design", 1},
        {"over 200 characters: cut", long201, long201.left(200), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = undoSteps();
        const int announced = titleAnnouncements;
        organizer.commitTitleEdit(box("A"), c.text);
        EXPECT_EQ(plan.byName.at("A")->title(), c.title);
        EXPECT_EQ(undoSteps() - steps, c.steps);
        // An edit that is refused or changes nothing is announced as well, although it adds no
        // undo step.
        EXPECT_EQ(titleAnnouncements - announced, 1);
    }
    // The undo replaces the project: the item is found anew by its id.
    const qint64 a = plan.id("A");
    // Takes back the cut title alone, since each edit was a step of its own, and so lands on
    // Design.
    post(Notifications::WillUndo);
    EXPECT_EQ(plan.project()->taskFromID(a)->title(), "Design");
}

TEST_F(NetworkDiagramCommandsTest, AnImportedLongTitleLeftAsItWasStaysWhole)
{
    // 199 letters and a character pair across the limit.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The four bytes become two QChars, at indexes 199 and 200, so the text has 199 + 2 + 50 = 251
    // of them. A plain cut at 200 would keep half of the pair.
    const QString imported = QString(199, QLatin1Char('w')) + emoji + QString(50, QLatin1Char('w'));
    plan.add("A")->setTitle(imported);
    show();
    const int steps = undoSteps();
    // Opening and closing the editor must not shorten a title that was already too long: equality
    // is decided before the limit applies.
    organizer.commitTitleEdit(box("A"), imported);
    EXPECT_EQ(plan.item("A")->title(), imported);
    EXPECT_EQ(undoSteps(), steps);
    // A changed text over the limit is cut, and never inside the pair.
    organizer.commitTitleEdit(box("A"), imported + QLatin1Char('x'));
    // One short of the limit, because the whole pair is dropped instead of being split.
    EXPECT_EQ(plan.item("A")->title(), QString(199, QLatin1Char('w')));
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(NetworkDiagramCommandsTest, FieldChangesReachTheBoxOfTheirItemOnly)
{
    plan.add("A");
    plan.add("B");
    show();
    const QRectF before = box("B").frame;
    listener = CountingListener();
    // A title long enough to wrap makes its box taller: one frame pass for all.
    plan.byName.at("A")->setTitle(QString(200, QLatin1Char('w')));
    post(Notifications::ChangeTask, plan.id("A"));
    EXPECT_EQ(listener.boxesChangedCalls, 1);
    EXPECT_EQ(listener.boxesChangedCount, 1u);
    EXPECT_GT(box("A").frame.height(), 60);
    // The row pitch is the height of the tallest box plus 40. A box 100 high, for example, would
    // put the row centres 140 apart.
    EXPECT_EQ(organizer.maxHeightView(), box("A").frame.height() + 40);
    // B stands one row below A, so its centre moves with the pitch even though B itself was not
    // among the changed boxes.
    EXPECT_EQ(box("B").frame.center().y(), box("A").frame.center().y() + organizer.maxHeightView());
    EXPECT_NE(box("B").frame, before);

    // Under the drawing lock the change waits for the reload that ends the edit.
    listener = CountingListener();
    post(Notifications::RefrashLockAllDrawNotifications, true);
    // B is named while the lock is on, and it is the one box the reload must report afterwards.
    post(Notifications::ChangeTask, plan.id("B"));
    EXPECT_EQ(listener.boxesChangedCalls, 0);
    post(Notifications::RefrashLockAllDrawNotifications, false);
    post(Notifications::ReloadAllRowsInGantView);
    EXPECT_EQ(listener.boxesChangedCalls, 1);
    EXPECT_EQ(listener.boxesChangedCount, 1u) << "only the item the edit named";
}

TEST_F(NetworkDiagramCommandsTest, AnItemThatChangesKindGetsTheBoxOfItsNewKindKeepingTheSelection)
{
    plan.add("A");
    plan.add("B");
    plan.link("A", "B");
    show();
    select({"B"});
    ASSERT_EQ(box("B").kind(), NDTaskView::Kind::task);

    // Posts "IsTransformTask" itself; the item is a new object of the new kind.
    const qint64 b = plan.id("B");
    plan.project()->transformTask(b, TaskType::MileStone);
    // The map still holds the object that was replaced, so it has to be pointed at the new one
    // before B is looked up by name.
    plan.byName["B"] = plan.project()->taskFromID(b);

    EXPECT_EQ(box("B").kind(), NDTaskView::Kind::milestone);
    EXPECT_EQ(box("B").task(), plan.project()->taskFromID(b));
    EXPECT_TRUE(box("B").selected);
    EXPECT_EQ(selection(), std::vector<qint64>{b});
    EXPECT_EQ(listener.scrolledTo, &box("B")) << "the last selected box is brought into view";
}

TEST_F(NetworkDiagramCommandsTest, SettingsChangesReachEveryShownBoxAlsoAfterUndoReplacedTheSettings)
{
    plan.add("A");
    plan.add("B");
    plan.add("G", TaskType::Group);
    plan.add("X", TaskType::Task, "G");
    plan.collapse("G");
    show();
    // The second round repeats the check on the settings object the undo brought in. It fails if
    // the diagram keeps observing the old one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as shown" : "after an undo");
        listener = CountingListener();
        ProjectSettings* settings = plan.document->projectSettings();
        // Under the lock the setting's own reload waits: what reaches the
        // boxes is the observation of the setting.
        post(Notifications::RefrashLockAllDrawNotifications, true);
        // Flipped instead of set to a fixed value, so it is a real change in both rounds.
        settings->setTimeOfDay(!settings->timeOfDay());
        post(Notifications::RefrashLockAllDrawNotifications, false);
        EXPECT_EQ(listener.boxesChangedCalls, 1);
        EXPECT_EQ(listener.boxesChangedCount, 3u) << "the hidden box is left alone";
        // An edit to undo, then the undo: the settings are a new object.
        select({"A", "B"});
        post(Notifications::WillConnectTasks, 0);
        post(Notifications::WillUndo);
        // Compares addresses only. The old pointer must not be used any more, and the next round
        // fetches the new one.
        ASSERT_NE(plan.document->projectSettings(), settings);
    }
}

TEST_F(NetworkDiagramCommandsTest, TheCriticalPathSwitchRecoloursWithoutARebuild)
{
    plan.add("A");
    plan.add("B");
    plan.link("A", "B");
    show();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as shown" : "after an undo replaced the settings");
        listener = CountingListener();
        const int rebuilds = organizer.rebuildCount();
        CriticalPaths& path = plan.document->projectSettings()->criticalPath();
        // Two flips make two recolourings and leave the switch as it was, so both rounds start
        // alike.
        path.setEnabled(!path.enabled());
        path.setEnabled(!path.enabled());
        EXPECT_EQ(listener.recoloured, 2);
        EXPECT_EQ(organizer.rebuildCount(), rebuilds);
        post(Notifications::WillUndo);
    }
    organizer.setDocument(nullptr);
    listener = CountingListener();
    // Fetched anew, as the undo at the end of the loop may have replaced the object the earlier
    // reference named.
    CriticalPaths& path = plan.document->projectSettings()->criticalPath();
    path.setEnabled(!path.enabled());
    EXPECT_EQ(listener.recoloured, 0) << "a diagram without a document hears nothing";
}

TEST_F(NetworkDiagramCommandsTest, AHeightChangeMovesTheWholeLayoutOnlyWhenTheRowPitchChanges)
{
    // A tall box A; B -> C and D -> C, so lines run into C from another row.
    plan.add("A")->setTitle(QString(120, QLatin1Char('a')));
    plan.add("B");
    plan.add("C");
    plan.add("D");
    plan.link("B", "C");
    plan.link("D", "C");
    show();
    struct Case {
        const char* name;
        const char* item;
        QString title;
        bool pitchChanges;
    };
    // Run in order on one plan. A is the tallest at first; C at 60 letters stays below it, B at
    // 200 passes it, and when B shrinks A sets the pitch again.
    const Case cases[] = {
        {"a box grows below the tallest", "C", QString(60, QLatin1Char('c')), false},
        {"it shrinks again", "C", QStringLiteral("C"), false},
        {"a box grows past the tallest", "B", QString(200, QLatin1Char('b')), true},
        {"the tallest shrinks", "B", QStringLiteral("B"), true},
    };
    // Copies all frames and line routes, so that a later layout cannot alter the snapshot.
    const auto layout = [&] {
        std::vector<QRectF> frames;
        for (const auto& view : organizer.taskViews())
            frames.push_back(view->frame);
        std::vector<std::vector<QPointF>> routes;
        organizer.connectOrganizer().forEachLine([&](const NetworkDiagramConnect& line) { routes.push_back(line.path()); });
        return std::pair{frames, routes};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double heightBefore = box(c.item).frame.height();
        const double pitchBefore = organizer.maxHeightView();
        listener = CountingListener();
        plan.item(c.item)->setTitle(c.title);
        post(Notifications::ChangeTask, plan.id(c.item));
        // Guards the case itself: if the title left the height as it was, the checks below would
        // prove nothing.
        ASSERT_NE(box(c.item).frame.height(), heightBefore);
        EXPECT_EQ(organizer.maxHeightView() != pitchBefore, c.pitchChanges);
        EXPECT_EQ(listener.laidOut, c.pitchChanges ? 1 : 0);
        // The same frames and routes as the whole layout gives.
        const auto moved = layout();
        // Lays everything out from scratch. A difference means that the shorter way, taken when
        // the pitch stays, left a frame or a route behind.
        organizer.layoutTaskFrames();
        EXPECT_EQ(moved, layout());
    }
}
