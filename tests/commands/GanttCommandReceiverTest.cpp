/*
 * Drives the chart's command receiver through notifications tagged with a document and checks what
 * they leave behind: items and links in the plan, the selection, the undo stack, the pasteboard
 * and the chart's rows. A typical test adds tasks, selects some of them, posts a command and
 * compares the result, often after a following undo. Commands such as adding, deleting and linking
 * act on the current selection, so the selection has to be set before the post. Requests to select
 * are answered by the shown chart rows, not by the receiver, so both must be alive. The tests at
 * the end reuse the same fixture to check that the rows, their parent links and the id-to-row
 * index stay in step with the plan.
 */
#include "ReceiverFixture.h"

#include <QMimeData>

#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace {

// Two receivers live side by side, one per document, and each post names its target. The item
// counts of both plans are compared after each stage, so a command that leaks into the wrong
// document shows up as a wrong count there.
TEST_F(GanttCommandReceiverTest, CommandsReachOnlyTheirOwnDocumentAndOnlyWhileTheViewIsShown)
{
    std::unique_ptr<CVDocument> other = emptyDocument();
    GanttCommandReceiver otherReceiver(other.get());

    // Not shown yet: the other document's command finds no receiver.
    post(other.get(), Notifications::WillAddTask, 2);
    // Constructing a receiver does not register it. Only viewWillAppear does, so the post above is
    // lost rather than queued for later.
    EXPECT_EQ(other->project()->taskCount(), 0);

    otherReceiver.viewWillAppear();
    post(other.get(), Notifications::WillAddTask, 2);
    post(other.get(), Notifications::WillAddTask, 1);
    // Both posts are answered, one for each kind, so the count goes from 0 to 2 while the
    // fixture's own plan stays at 0.
    EXPECT_EQ(other->project()->taskCount(), 2);
    EXPECT_EQ(plan()->taskCount(), 0);

    // A command without a document concerns nobody.
    post(nullptr, Notifications::WillAddTask, 2);
    EXPECT_EQ(plan()->taskCount(), 0);
    EXPECT_EQ(other->project()->taskCount(), 2);

    post(document.get(), Notifications::WillAddTask, 3);
    EXPECT_EQ(plan()->taskCount(), 1);
    EXPECT_EQ(other->project()->taskCount(), 2);

    // Hidden again (the network view is shown): nothing answers.
    otherReceiver.viewWillDisappear();
    // viewWillDisappear undoes the registration at once, without the receiver being destroyed. The
    // same object can be shown again later, as happens below.
    EXPECT_FALSE(otherReceiver.isRegistered());
    post(other.get(), Notifications::GDeleteTask);
    post(other.get(), Notifications::WillAddTask, 2);
    EXPECT_EQ(other->project()->taskCount(), 2);
    // Showing it twice registers once: one command adds one item.
    otherReceiver.viewWillAppear();
    otherReceiver.viewWillAppear();
    post(other.get(), Notifications::WillAddTask, 2);
    // The count goes from 2 to 3. Had the second viewWillAppear registered again, the single post
    // would have been answered twice and the count would be 4.
    EXPECT_EQ(other->project()->taskCount(), 3);
}

// Follows the path of a selection: the request goes to the chart rows, they write it to the
// document's organizer, and the receiver's organizer picks it up from their announcement. Each of
// those places is checked on its own, since any one of them could lag behind.
TEST_F(GanttCommandReceiverTest, RequestsToSelectAreAnsweredByTheChartRowsAndTheCommandsFollowThem)
{
    const std::vector<qint64> ids = addTasks(3);
    post(document.get(), Notifications::SelectTask, QVariantList{ids[0], ids[2]});
    EXPECT_EQ(document->projectOrganizer()->selectedTaskID, (std::vector<qint64>{ids[0], ids[2]}));
    EXPECT_TRUE(chartRows->rows.row(chartRows->rows.rowForTask(ids[2]))->isSelected);
    EXPECT_FALSE(chartRows->rows.row(chartRows->rows.rowForTask(ids[1]))->isSelected);
    // The receiver's own lookup follows the rows' announcement.
    EXPECT_TRUE(receiver->organizer().isSelected(ids[0]));
    EXPECT_FALSE(receiver->organizer().isSelected(ids[1]));
    // A command acts on that selection: the new item comes after the last selected one.
    post(document.get(), Notifications::WillAddTask, 2);
    // Adding selects the new item, so its id can be read from the document's selection. The tests
    // rely on this to find items whose ids they cannot know beforehand.
    const qint64 added = document->projectOrganizer()->lastSelectTaskID();
    EXPECT_TRUE(receiver->organizer().isSelected(added));
    EXPECT_FALSE(receiver->organizer().isSelected(ids[0]));
    EXPECT_EQ(chartRows->rows.rowForTask(added), chartRows->rows.rowForTask(ids[2]) + 1);

    // Without the chart's rows (the view is gone) nothing sets the selection
    // behind their back.
    chartRows.reset();
    post(document.get(), Notifications::SelectTask, QVariantList{ids[1]});
    // The selection is still the item added earlier. The receiver stays registered here, so this
    // shows that it does not answer SelectTask itself.
    EXPECT_EQ(document->projectOrganizer()->selectedTaskID, (std::vector<qint64>{added}));
    EXPECT_FALSE(receiver->organizer().isSelected(ids[1]));
}

// Both documents have a shown receiver and shown rows, so a command that ignored its document
// would have somewhere to go. Delete, undo and redo run in one document only, and the other is
// compared with a snapshot.
TEST_F(GanttCommandReceiverTest, AnEditAndAnUndoInOneDocumentLeaveTheOtherAsItWas)
{
    std::unique_ptr<CVDocument> other = emptyDocument();
    GanttCommandReceiver otherReceiver(other.get());
    otherReceiver.viewWillAppear();
    ShownChartRows otherRows(other.get());
    addTasks(3, other.get());
    const std::vector<qint64> mine = addTasks(2);
    // Taken after the other document has its tasks. The archive covers saved content only, so the
    // undo steps and the edited flag are recorded separately.
    const QByteArray otherBefore = archived(*other);
    const std::size_t otherSteps = other->undoRedoManager()->undoArr().size();
    // The flag is compared with its earlier value rather than with a fixed one, because adding the
    // tasks may already have changed it.
    const bool otherEdited = other->isDocumentEdited();

    select({mine.front()});
    post(document.get(), Notifications::GDeleteTask);
    EXPECT_EQ(plan()->taskCount(), 1);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskCount(), 2);
    post(document.get(), Notifications::WillRedo);
    EXPECT_EQ(plan()->taskCount(), 1);

    EXPECT_EQ(archived(*other), otherBefore);
    EXPECT_EQ(other->undoRedoManager()->undoArr().size(), otherSteps);
    EXPECT_TRUE(other->undoRedoManager()->redoArr().empty());
    EXPECT_EQ(other->isDocumentEdited(), otherEdited);
    // Each add replaces the selection with the new item, so after three adds exactly one item is
    // selected, and the other document's commands must not alter that.
    EXPECT_EQ(other->projectOrganizer()->selectedTaskID.size(), 1u);
}

TEST_F(GanttCommandReceiverTest, AddingPlacesTheItemAfterTheLastSelectedAndSelectsIt)
{
    const std::vector<qint64> ids = addTasks(3);
    // Nothing selected: at the end of the top level.
    select({});
    post(document.get(), Notifications::WillAddTask, 1);
    const qint64 milestone = document->projectOrganizer()->lastSelectTaskID();
    // An assertion rather than an expectation, because the next line dereferences the result and
    // would crash on null.
    ASSERT_NE(plan()->taskFromID(milestone), nullptr);
    EXPECT_EQ(plan()->taskFromID(milestone)->kind(), TaskType::MileStone);
    // Two selected: after the last selected, whatever the order.
    select({ids[2], ids[0]});
    // The anchor is the item selected last, ids[0], although ids[2] stands lower in the outline.
    // The new item therefore lands between ids[0] and ids[1], and the milestone added earlier
    // stays at the end.
    post(document.get(), Notifications::WillAddTask, 2);
    const qint64 added = document->projectOrganizer()->lastSelectTaskID();
    const std::vector<qint64> order = TaskOrderings(*plan()).taskIDsSortedByPosition(
        std::vector<qint64>{ids[0], added, ids[1], ids[2], milestone});
    EXPECT_EQ(order, (std::vector<qint64>{ids[0], added, ids[1], ids[2], milestone}));
    EXPECT_EQ(plan()->taskFromID(added)->curentPosition(), plan()->taskFromID(ids[0])->curentPosition() + 1);
    // Each add is one undo step; an unknown kind changes nothing.
    const std::size_t steps = undoSteps();
    post(document.get(), Notifications::WillAddTask, 7);
    EXPECT_EQ(undoSteps(), steps);
    // Three tasks, the milestone and the item added after ids[0] make 5; the post with the unknown
    // kind adds nothing.
    EXPECT_EQ(plan()->taskCount(), 5);
}

// The search starts at the item selected last and goes down to the first item that is not being
// deleted. Only when none is left below does it go up instead. It must use the order before the
// deletion, because afterwards the starting point is gone.
TEST_F(GanttCommandReceiverTest, DeletingSelectsTheNearestSurvivingItemInTheOrderBeforeTheDeletion)
{
    struct Case {
        const char* what;
        std::vector<int> selected; // indexes into five top-level tasks, in selection order
        int expected;              // index of the item selected afterwards, -1 for none
    };
    // For {3, 1, 2} the start is 2: item 3 below it is deleted too, so 4 is chosen. For {4, 2, 3}
    // the start is 3: nothing survives below, and 2 above it is deleted, so the search reaches 1.
    const std::vector<Case> cases{
        {"a middle item selects the one below it", {1}, 2},
        {"the last item selects the one above it", {4}, 3},
        {"the first item selects the one below it", {0}, 1},
        {"the item below went too: the next survivor below", {3, 1, 2}, 4},
        {"nothing survives below: the nearest above", {4, 3}, 2},
        {"the last selected is above a deleted neighbour", {4, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh document of five tasks. The test framework has already run SetUp
        // once and will run TearDown once at the end, so calling them in this order keeps the
        // pairs balanced.
        TearDown();
        SetUp();
        const std::vector<qint64> ids = addTasks(5);
        std::vector<qint64> selection;
        for (int index : c.selected)
            selection.push_back(ids[index]);
        select(selection);
        post(document.get(), Notifications::GDeleteTask);
        EXPECT_EQ(plan()->taskCount(), 5 - int(c.selected.size()));
        for (qint64 id : selection)
            EXPECT_EQ(plan()->taskFromID(id), nullptr);
        const std::vector<qint64> expected = c.expected < 0 ? std::vector<qint64>{} : std::vector<qint64>{ids[c.expected]};
        EXPECT_EQ(receiver->organizer().selectedTaskID(), expected);
        // A selected id alone is not enough: the lookup must also resolve it to an item that still
        // exists in the plan.
        ASSERT_NE(receiver->organizer().lastSelectTask(), nullptr);
    }
}

TEST_F(GanttCommandReceiverTest, DeletingAGroupTakesItsChildrenAndSelectsTheItemAfterIt)
{
    const std::vector<qint64> ids = addTasks(4);
    select({ids[1], ids[2]});
    post(document.get(), Notifications::GroupTasks);
    // Grouping leaves the new group as the last selected item, which is how its id is obtained
    // here and in the tests below.
    const qint64 group = receiver->organizer().selectedTaskID().back();
    ASSERT_EQ(plan()->taskFromID(group)->kind(), TaskType::Group);
    // Selecting the group and its first child: the child's neighbour below dies with the group.
    select({group, ids[1]});
    const std::size_t steps = undoSteps();
    post(document.get(), Notifications::GDeleteTask);
    // The selected child is also removed through its group, yet the whole deletion is still one
    // step.
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(plan()->taskFromID(ids[2]), nullptr);
    // The search starts at ids[1]. Its neighbour ids[2] was not selected but goes as a child of
    // the group, so ids[3] is the first survivor.
    EXPECT_EQ(receiver->organizer().selectedTaskID(), std::vector<qint64>{ids[3]});
    post(document.get(), Notifications::WillUndo);
    // The four tasks and the group are all back after a single undo.
    EXPECT_EQ(plan()->taskCount(), 5);

    // The only item: nothing is left to select.
    TearDown();
    SetUp();
    select({addTasks(1).front()});
    post(document.get(), Notifications::GDeleteTask);
    EXPECT_EQ(plan()->taskCount(), 0);
    EXPECT_TRUE(receiver->organizer().selectedTaskID().empty());
}

// The items are selected as c, a, b to tell selection order from outline order: following the
// selection would give c to a and a to b, while the outline gives a to b and b to c.
TEST_F(GanttCommandReceiverTest, LinkingTheSelectionMakesAChainInOutlineOrderAsOneUndoStep)
{
    const std::vector<qint64> ids = addTasks(4);
    const qint64 a = ids[0], b = ids[1], c = ids[2], d = ids[3];
    select({c, a, b});
    const std::size_t steps = undoSteps();
    post(document.get(), Notifications::WillConnectTasks, 0);
    EXPECT_EQ(links(), (std::set<std::pair<qint64, qint64>>{{a, b}, {b, c}}));
    EXPECT_EQ(undoSteps(), steps + 1);
    // Linking also rewrites the selection in outline order, so the last selected item, which
    // anchors a later add, is now c instead of b.
    EXPECT_EQ(receiver->organizer().selectedTaskID(), (std::vector<qint64>{a, b, c}));
    post(document.get(), Notifications::WillUndo);
    EXPECT_TRUE(links().empty());
    post(document.get(), Notifications::WillRedo);
    EXPECT_EQ(links().size(), 2u);

    // Linking two given items is one undo step too.
    select({c, d});
    // connectFrom is called directly here, without a notification, to show that it opens its own
    // undo step and does not depend on a caller to do so.
    const std::size_t before = undoSteps();
    EXPECT_TRUE(receiver->organizer().connectFrom(c, d, ConnectType::FS));
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_TRUE(links().count({c, d}));
    post(document.get(), Notifications::WillUndo);
    EXPECT_FALSE(links().count({c, d}));
    EXPECT_EQ(links().size(), 2u);

    // One selected item is not enough.
    select({a});
    // The refusal depends on the selection and not on the ids passed in: a and d both exist and
    // are unlinked, but only a is selected. connectTasks refuses in the same way.
    EXPECT_FALSE(receiver->organizer().connectFrom(a, d, ConnectType::FS));
    EXPECT_FALSE(receiver->connectTasks(ConnectType::FS));
    EXPECT_EQ(links().size(), 2u);
}

TEST_F(GanttCommandReceiverTest, UnlinkingRemovesTheLinksBetweenSelectedItemsOnlyAsOneUndoStep)
{
    const std::vector<qint64> ids = addTasks(4);
    const qint64 a = ids[0], b = ids[1], c = ids[2], d = ids[3];
    // Each pair is selected first because connectFrom refuses to work with fewer than two selected
    // items. The link from c to b runs against the outline order, so removal cannot rely on links
    // pointing downwards.
    for (auto [from, to] : {std::pair{a, c}, std::pair{c, b}, std::pair{a, d}}) {
        select({from, to});
        ASSERT_TRUE(receiver->organizer().connectFrom(from, to, ConnectType::FS));
    }
    ASSERT_EQ(links().size(), 3u);
    select({a, b, c});
    const std::size_t steps = undoSteps();
    post(document.get(), Notifications::WillDisconnectTasks);
    // Both ends must be selected for a link to go. The link from a to d has only a in the
    // selection, so it stays.
    EXPECT_EQ(links(), (std::set<std::pair<qint64, qint64>>{{a, d}}));
    EXPECT_EQ(undoSteps(), steps + 1);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(links().size(), 3u);
}

// Undo is used to tell the steps apart: the first undo takes back only the outdent, so the item is
// a child again, and the second takes back the indent. A father of -1 means the top level.
TEST_F(GanttCommandReceiverTest, IndentOutdentGroupAndUngroupAreEachOneUndoStep)
{
    const std::vector<qint64> ids = addTasks(3);
    select({ids[1]});
    std::size_t steps = undoSteps();
    receiver->indent();
    EXPECT_EQ(plan()->taskFromID(ids[1])->father(), ids[0]);
    // An item that receives its first child turns from a task into a group. Undoing the indent has
    // to restore the kind as well as the father, which is checked further down.
    EXPECT_EQ(plan()->taskFromID(ids[0])->kind(), TaskType::Group);
    EXPECT_EQ(undoSteps(), steps + 1);
    receiver->outdent();
    EXPECT_EQ(plan()->taskFromID(ids[1])->father(), -1);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskFromID(ids[1])->father(), ids[0]);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskFromID(ids[1])->father(), -1);
    EXPECT_EQ(plan()->taskFromID(ids[0])->kind(), TaskType::Task);

    // Two groups ungrouped at once: one step, their children where they stood, nothing selected.
    const std::vector<qint64> more = addTasks(2);
    select({ids[0], ids[1]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 first = receiver->organizer().selectedTaskID().back();
    select({more[0], more[1]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 second = receiver->organizer().selectedTaskID().back();
    EXPECT_EQ(plan()->taskFromID(ids[0])->father(), first);
    // The selection mixes two groups, out of outline order, with the plain task ids[2], so
    // ungrouping has to cope with items that have no group to dissolve.
    select({second, ids[2], first});
    steps = undoSteps();
    post(document.get(), Notifications::UngroupTasks);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(plan()->taskFromID(first), nullptr);
    EXPECT_EQ(plan()->taskFromID(second), nullptr);
    for (qint64 id : {ids[0], ids[1], more[0], more[1]})
        EXPECT_EQ(plan()->taskFromID(id)->father(), -1);
    EXPECT_TRUE(receiver->organizer().selectedTaskID().empty());
    post(document.get(), Notifications::WillUndo);
    // The group comes back under its old id, so the father stored in its children is valid again.
    EXPECT_EQ(plan()->taskFromID(more[0])->father(), second);
}

// Only the first and the third task are selected, so the one between them shows that the command
// goes by the selection and not by a range of rows.
TEST_F(GanttCommandReceiverTest, AssignmentCommandsActOnEverySelectedItemAsOneUndoStep)
{
    const std::vector<qint64> ids = addTasks(3);
    const qint64 resource = plan()->addResource();
    select({ids[2], ids[0]});
    std::size_t steps = undoSteps();
    post(document.get(), Notifications::WillSelectAssignments, resource);
    EXPECT_TRUE(plan()->taskFromID(ids[0])->resources().count(resource));
    EXPECT_TRUE(plan()->taskFromID(ids[2])->resources().count(resource));
    EXPECT_FALSE(plan()->taskFromID(ids[1])->resources().count(resource));
    EXPECT_EQ(undoSteps(), steps + 1);
    // The selection is in outline order afterwards.
    EXPECT_EQ(receiver->organizer().selectedTaskID(), (std::vector<qint64>{ids[0], ids[2]}));

    // No new selection is made: the command works on the two items left selected by the assignment
    // before it.
    post(document.get(), Notifications::WillDeleteAssignments, resource);
    EXPECT_TRUE(plan()->taskFromID(ids[0])->resources().empty());
    post(document.get(), Notifications::WillUndo);
    EXPECT_TRUE(plan()->taskFromID(ids[0])->resources().count(resource));

    select({ids[0], ids[1], ids[2]});
    EXPECT_TRUE(receiver->organizer().clearAssignments());
    for (qint64 id : ids)
        EXPECT_TRUE(plan()->taskFromID(id)->resources().empty());
    // Nothing left to clear: no step that would undo nothing.
    steps = undoSteps();
    // The return value tells whether anything changed. The first call returned true because two of
    // the three items still had the resource.
    EXPECT_FALSE(receiver->organizer().clearAssignments());
    EXPECT_EQ(undoSteps(), steps);
    // Since the second call recorded nothing, this undo reaches the first one and gives the
    // resource back. An empty step would have been undone here instead, leaving ids[2] without it.
    post(document.get(), Notifications::WillUndo);
    EXPECT_TRUE(plan()->taskFromID(ids[2])->resources().count(resource));
}

TEST_F(GanttCommandReceiverTest, CopyPutsTheCopiedTitlesOnThePasteboardInOutlineOrder)
{
    // What the pasteboard holds as text; "before" is what it held.
    auto text = []() { return Pasteboard::general().mimeData() ? Pasteboard::general().mimeData()->text() : QString(); };
    const std::vector<qint64> ids = addTasks(3);
    plan()->taskFromID(ids[0])->setTitle(QStringLiteral("Survey"));
    plan()->taskFromID(ids[1])->setTitle(QStringLiteral("Design"));
    plan()->taskFromID(ids[2])->setTitle(QStringLiteral("Build"));
    // An id beyond those handed out to the three tasks stands for an item that has been deleted
    // since it was selected.
    const qint64 gone = ids[2] + 100;
    struct Case {
        const char* name;
        std::vector<qint64> selection;
        QString text;
    };
    // The text is built from the items that exist, each once and in outline order: {ids[2],
    // ids[0], ids[2]} gives Survey and then Build. If no title results, the pasteboard keeps what
    // it had instead of being emptied.
    const Case cases[] = {
        {"selected bottom up, written top down", {ids[1], ids[0]}, QStringLiteral("Survey\nDesign")},
        {"an id named twice is written once", {ids[2], ids[0], ids[2]}, QStringLiteral("Survey\nBuild")},
        {"one item, no line feed", {ids[1]}, QStringLiteral("Design")},
        {"nothing selected: the pasteboard is left alone", {}, QStringLiteral("before")},
        {"only deleted items: the pasteboard is left alone", {gone}, QStringLiteral("before")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = std::make_unique<QMimeData>();
        before->setText(QStringLiteral("before"));
        // The pasteboard is shared by the whole process, so it is reset for each case. Otherwise
        // the text from the previous case could pass for a result.
        Pasteboard::general().setMimeData(std::move(before));
        select(c.selection);
        receiver->copySelection();
        // The ids are kept as selected, repeats included.
        EXPECT_EQ(document->dataContainer()->tasksIDsForCopy, c.selection);
        EXPECT_EQ(text(), c.text);
    }
    // Cut writes no text (its items are on the pasteboard) and leaves no copied ids.
    select({ids[0]});
    receiver->cutSelection();
    // The last case left the text "before" on the pasteboard, so its absence shows that cutting
    // replaced the old content and did not just add a format to it.
    EXPECT_FALSE(Pasteboard::general().mimeData()->hasText());
    EXPECT_TRUE(Pasteboard::general().mimeData()->hasFormat(PasteboardTypes::CVTaskCopyType));
    EXPECT_TRUE(document->dataContainer()->tasksIDsForCopy.empty());
}

// The plan grows from 4 to 6 to 8 items with two pastes from one copy, and two undos bring it back
// to 4. That works only if a paste leaves the copied ids in place and records a single step.
TEST_F(GanttCommandReceiverTest, PastingCopiesPlacesNewItemsAsOneUndoStepAndKeepsTheClipboard)
{
    const std::vector<qint64> ids = addTasks(4);
    select({ids[0], ids[1]});
    receiver->copySelection();
    const std::size_t steps = undoSteps();
    post(document.get(), Notifications::MoveCopyInPosition, PositionObject{PositionObject::Before, ids[3]}.toVariant());
    EXPECT_EQ(plan()->taskCount(), 6);
    EXPECT_EQ(undoSteps(), steps + 1);
    // The copies stand directly before the anchor; the last is selected.
    const qint64 last = receiver->organizer().selectedTaskID().back();
    // The order is now ids[0], ids[1], ids[2], two copies, ids[3]. The second copy is at position
    // 4 and the anchor has moved to 5.
    EXPECT_EQ(plan()->taskFromID(last)->curentPosition() + 1, plan()->taskFromID(ids[3])->curentPosition());
    EXPECT_EQ(plan()->taskFromID(last)->title(), plan()->taskFromID(ids[1])->title());
    EXPECT_EQ(document->dataContainer()->tasksIDsForCopy, (std::vector<qint64>{ids[0], ids[1]}));

    post(document.get(), Notifications::MoveCopyInPosition, PositionObject{}.toVariant());
    EXPECT_EQ(plan()->taskCount(), 8);
    // No row clicked: at the end, at the top level.
    const qint64 end = receiver->organizer().selectedTaskID().back();
    // Positions count from 0, so the last of eight top-level items is at 7.
    EXPECT_EQ(plan()->taskFromID(end)->curentPosition(), 7);
    EXPECT_EQ(plan()->taskFromID(end)->father(), -1);
    post(document.get(), Notifications::WillUndo);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskCount(), 4);
}

// Undoing a paste selects and shows the row the items were pasted at, not
// an item edited before the paste, whatever the pasteboard held.
TEST_F(GanttCommandReceiverTest, UndoingAPasteShowsWhereItWentIn)
{
    // Each case fills the pasteboard in its own way and is then pasted at the same row. The
    // filling function gets the new task ids because the document is rebuilt for every case.
    struct Case {
        const char* name;
        std::function<void(const std::vector<qint64>&)> fill;
    };
    const Case cases[] = {
        {"copied items", [&](const std::vector<qint64>& ids) { select({ids[1]}); receiver->copySelection(); }},
        {"cut items", [&](const std::vector<qint64>& ids) { select({ids[1]}); receiver->cutSelection(); }},
        {"text",
         [&](const std::vector<qint64>&) {
             auto data = std::make_unique<QMimeData>();
             data->setText(QStringLiteral("One\nTwo"));
             Pasteboard::general().setMimeData(std::move(data));
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        document = emptyDocument();
        receiver = std::make_unique<GanttCommandReceiver>(document.get());
        receiver->viewWillAppear();
        chartRows = std::make_unique<ShownChartRows>(document.get());
        const std::vector<qint64> ids = addTasks(4);
        // An earlier edit of the first item.
        static_cast<Task*>(plan()->taskFromID(ids[0]))->duration(3 * 28800.0);
        each.fill(ids);
        // Filling may have changed the selection, so the anchor row is selected again before the
        // paste.
        select({ids[3]});
        const std::size_t steps = undoSteps();
        post(document.get(), Notifications::MoveCopyInPosition, PositionObject{PositionObject::After, ids[3]}.toVariant());
        // If the paste recorded no step, the undo below would take back the earlier change of
        // duration instead, and the selection check would be about the wrong edit.
        ASSERT_EQ(undoSteps(), steps + 1);
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(receiver->organizer().selectedTaskID(), std::vector<qint64>{ids[3]});
    }
}

// A cut followed by a paste keeps the items themselves: the returned ids are the old ones and the
// count stays at 5. This is why a link between two moved items survives, where a copy would be a
// new item.
TEST_F(GanttCommandReceiverTest, PastingCutItemsMovesThemKeepingTheirLinksUnlessTheyWouldLoop)
{
    const std::vector<qint64> ids = addTasks(5);
    const qint64 a = ids[0], b = ids[1], x = ids[4];
    select({a, b});
    ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
    select({a, b});
    receiver->cutSelection();
    std::size_t steps = undoSteps();
    const std::vector<qint64> moved =
        receiver->copyOrMove(PositionObject{PositionObject::After, x});
    EXPECT_EQ(moved, (std::vector<qint64>{a, b}));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(plan()->taskCount(), 5);
    EXPECT_EQ(plan()->taskFromID(a)->curentPosition(), plan()->taskFromID(x)->curentPosition() + 1);
    EXPECT_TRUE(links().count({a, b}));
    // Now the moved items are what a next paste copies.
    EXPECT_TRUE(document->dataContainer()->tasksIDsForMove.empty());
    // The ids pass from the move list to the copy list once the move is done. A second paste thus
    // adds two copies, taking the count from 5 to 7, instead of moving the same items again.
    EXPECT_EQ(document->dataContainer()->tasksIDsForCopy, (std::vector<qint64>{a, b}));
    receiver->copyOrMove(PositionObject{PositionObject::Before, ids[2]});
    EXPECT_EQ(plan()->taskCount(), 7);

    // An item linked to a group, pasted inside that group: the link goes.
    TearDown();
    SetUp();
    const std::vector<qint64> more = addTasks(3);
    select({more[0], more[1]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 group = receiver->organizer().selectedTaskID().back();
    select({more[2], group});
    ASSERT_TRUE(receiver->organizer().connectFrom(more[2], group, ConnectType::FS));
    ASSERT_TRUE(links().count({more[2], group}));
    select({more[2]});
    receiver->cutSelection();
    // After the move, more[2] would be a child of the group it is linked to. Such a link would
    // make the item and its own ancestor depend on each other, so it is dropped while the move
    // goes ahead.
    receiver->copyOrMove(PositionObject{PositionObject::Inside, group});
    EXPECT_EQ(plan()->taskFromID(more[2])->father(), group);
    EXPECT_FALSE(links().count({more[2], group}));
}

// First and last refer to the order of selecting, not to the outline: with ids[2], ids[0], ids[1]
// selected, the first is ids[2] and the last is ids[1].
TEST_F(GanttCommandReceiverTest, SelectionLookupsFollowTheSelectionWithoutWalkingIt)
{
    const std::vector<qint64> ids = addTasks(3);
    select({ids[2], ids[0], ids[1]});
    EXPECT_EQ(receiver->organizer().firstSelectTask(), plan()->taskFromID(ids[2]));
    EXPECT_EQ(receiver->organizer().lastSelectTask(), plan()->taskFromID(ids[1]));
    receiver->organizer().addToSelection(ids[2]);
    // Adding an id that is already selected moves it to the end and does not repeat it.
    EXPECT_EQ(receiver->organizer().selectedTaskID(), (std::vector<qint64>{ids[0], ids[1], ids[2]}));
    EXPECT_TRUE(receiver->organizer().isSelected(ids[0]));
    receiver->organizer().clearSelection();
    EXPECT_FALSE(receiver->organizer().isSelected(ids[0]));
    // With nothing selected the lookup returns null, so callers have to check before using the
    // result.
    EXPECT_EQ(receiver->organizer().lastSelectTask(), nullptr);
}

} // namespace

namespace {

// Adds helpers that read the chart's flat list of rows as a tree. A row holds the index of its
// parent row, negative at the top level, and the end of its subtree, so the nesting can be checked
// without going back to the plan.
class OutlineTreeTest : public GanttCommandReceiverTest {
protected:
    ProjectOrginizer& organizer() { return receiver->organizer(); }
    const RowOrganaizer& rows() const { return chartRows->rows; }
    std::vector<qint64> ids(const std::vector<TaskProtocolMTG*>& items)
    {
        std::vector<qint64> out;
        for (TaskProtocolMTG* item : items)
            out.push_back(item->uniqueID());
        return out;
    }
    // The ids of the rows, all of them or the visible ones, in order.
    std::vector<qint64> rowIDs(bool visibleOnly = false) const
    {
        std::vector<qint64> out;
        for (const PGRow& row : rows().rows())
            if (!visibleOnly || !row.hidden)
                out.push_back(row.taskId);
        return out;
    }
    std::vector<qint64> topRowIDs() const
    {
        std::vector<qint64> out;
        for (const PGRow& row : rows().rows())
            if (row.parentRow < 0)
                out.push_back(row.taskId);
        return out;
    }
    // The id must have a row: rowForTask gives -1 for an unknown one, and the result of the lookup
    // is dereferenced unchecked. The reference points into the row list, so take it again after a
    // command that changes the rows.
    const PGRow& rowOf(qint64 id) const { return *rows().row(rows().rowForTask(id)); }
    int depth(qint64 id) const
    {
        int levels = 0;
        // Climbs from parent to parent until the index is negative. A child of a top-level group
        // takes one step, giving depth 1.
        for (int at = rowOf(id).parentRow; at >= 0; at = rows().row(at)->parentRow)
            ++levels;
        return levels;
    }
    // Every shown item has one row, and the index finds each row's item there.
    void expectRowsAndIndexAgree() const
    {
        // Equal sizes and known ids alone would miss a repeated row. The index check closes that
        // gap, since an id can map to only one position and its second row would fail the
        // comparison.
        EXPECT_EQ(rows().rows().size(), plan()->tasks().size());
        for (std::size_t i = 0; i < rows().rows().size(); ++i) {
            EXPECT_TRUE(plan()->tasks().count(rows().rows()[i].taskId));
            EXPECT_EQ(rows().rowForTask(rows().rows()[i].taskId), int(i));
        }
    }
};

// Eleven tasks are needed to reach outline number 10: sorted as text it would come before 2,
// sorted by value it comes last.
TEST_F(OutlineTreeTest, TheTopLevelFollowsOutlineNumbersNumericallyAndTheRowsHoldEveryShownItem)
{
    // Eleven tasks; the second moves under the first: outline numbers 1, 1.1, 2 ... 10.
    const std::vector<qint64> t = addTasks(11);
    select({t[1]});
    receiver->indent();
    ASSERT_EQ(plan()->taskFromID(t[0])->WBSString(), QStringLiteral("1"));
    ASSERT_EQ(plan()->taskFromID(t[1])->WBSString(), QStringLiteral("1.1"));
    ASSERT_EQ(plan()->taskFromID(t[10])->WBSString(), QStringLiteral("10"));

    std::vector<qint64> top{t[0]};
    // Skips t[1], which is now a child of t[0] and so not part of the top level.
    top.insert(top.end(), t.begin() + 2, t.end());
    EXPECT_EQ(ids(organizer().firstLavelTasks()), top);

    post(document.get(), Notifications::ReloadAllRowsInGantView);
    expectRowsAndIndexAgree();
    EXPECT_EQ(topRowIDs(), top);
    const PGRow& group = rowOf(t[0]);
    ASSERT_EQ(group.kind, TaskType::Group);
    // One child, right below it.
    ASSERT_EQ(group.subtreeEnd, rows().rowForTask(t[0]) + 2);
    // The subtree end is one past the last descendant: with the group at row 0 and its child at
    // row 1, it is 2.
    EXPECT_EQ(rows().row(rows().rowForTask(t[0]) + 1)->taskId, t[1]);
    EXPECT_EQ(depth(t[1]), 1);
    EXPECT_EQ(rowOf(t[1]).parentRow, rows().rowForTask(t[0]));
    EXPECT_EQ(rowIDs(true), t);

    // A collapsed group shows as one row.
    static_cast<Group*>(plan()->taskFromID(t[0]))->setCollapsedInUI(true);
    // The collapsed flag is set directly on the group, so the rows have to be rebuilt before they
    // show it. The child keeps its row and is only marked hidden, so the index still covers it.
    post(document.get(), Notifications::ReloadAllRowsInGantView);
    EXPECT_EQ(rowIDs(true), top);
    EXPECT_TRUE(rowOf(t[0]).groupCollapsed);
    expectRowsAndIndexAgree();
}

// Builds a group inside a group, then adds at the end and deletes in the middle. Both changes
// shift rows or shorten subtrees, so the index is compared with the rows after each of them.
TEST_F(OutlineTreeTest, InsertingAndRemovingItemsKeepTheRowsAndTheIndexTogether)
{
    const std::vector<qint64> t = addTasks(6);
    // Items 1 and 2 under 0, then 0 and 3 under a new group: nested groups.
    select({t[1], t[2]});
    receiver->indent();
    select({t[0], t[3]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 outer = organizer().selectedTaskID().back();
    expectRowsAndIndexAgree();
    // Six tasks and the new outer group make seven rows; t[0] became a group by gaining children
    // and adds no row of its own.
    ASSERT_EQ(rows().rows().size(), 7u);

    // A task added after the last top-level item comes last, at the top level.
    post(document.get(), Notifications::SelectTask, QVariantList{t[5]});
    post(document.get(), Notifications::WillAddTask, 2);
    const qint64 added = organizer().selectedTaskID().back();
    expectRowsAndIndexAgree();
    EXPECT_EQ(rows().rows().back().taskId, added);
    EXPECT_EQ(rows().rows().back().parentRow, -1);
    EXPECT_EQ(topRowIDs(), (std::vector<qint64>{outer, t[4], t[5], added}));

    // Removing the nested group takes every descendant out of the rows and
    // the index, and the group alone out of its parent.
    select({t[0]});
    post(document.get(), Notifications::GDeleteTask);
    for (qint64 id : {t[0], t[1], t[2]})
        EXPECT_EQ(rows().rowForTask(id), -1);
    expectRowsAndIndexAgree();
    const int outerRow = rows().rowForTask(outer);
    // Stops the test here if the outer group has no row, because the following lines use the index
    // to reach the row below it.
    ASSERT_GE(outerRow, 0);
    EXPECT_EQ(rows().row(outerRow + 1)->taskId, t[3]);
    EXPECT_EQ(rowOf(t[3]).parentRow, outerRow);
    // Three rows left the outer group, so its subtree end shrinks from five rows past its own to
    // two: the group itself and t[3].
    EXPECT_EQ(rowOf(outer).subtreeEnd, outerRow + 2);
}

// The search expects a list in ascending order of id, so the list is sorted here and not assumed
// to be in order already. Besides each id present, it tries an empty list and one id beyond either
// end, where a search by halves is most likely to run out of range.
TEST_F(OutlineTreeTest, SearchingItemsSortedById)
{
    const std::vector<qint64> t = addTasks(3);
    std::vector<TaskProtocolMTG*> sorted;
    for (qint64 id : t)
        sorted.push_back(plan()->taskFromID(id));
    std::sort(sorted.begin(), sorted.end(),
              [](TaskProtocolMTG* a, TaskProtocolMTG* b) { return a->uniqueID() < b->uniqueID(); });
    EXPECT_FALSE(ProjectOrginizer::searchTask({}, t[0]));
    for (TaskProtocolMTG* item : sorted)
        EXPECT_TRUE(ProjectOrginizer::searchTask(sorted, item->uniqueID()));
    EXPECT_FALSE(ProjectOrginizer::searchTask(sorted, sorted.back()->uniqueID() + 1));
    EXPECT_FALSE(ProjectOrginizer::searchTask(sorted, sorted.front()->uniqueID() - 1));
}

} // namespace
