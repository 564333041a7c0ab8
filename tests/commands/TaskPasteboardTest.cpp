/*
 * Exercises copying, cutting, pasting and dragging plan items through a receiver, a pasteboard and
 * the undo history. Most tests build a small outline, select items, post a command or call the
 * receiver directly, and then compare ids, titles, links and the number of undo steps. Where an
 * action must be refused, the archived document is compared byte for byte before and after. Tests
 * with two documents give each its own receiver, and what was copied in one reaches the other
 * through the pasteboard both use. Other tests put altered archives or plain text on the
 * pasteboard by hand to check what the reader accepts.
 */
#include "ErrorsTold.h"
#include "ReceiverFixture.h"

#include "ArchiveEncoder.h"
#include "BinaryPlistWriter.h"
#include "KeyedArchiver.h"
#include "SystemPasteboard.h"
#include "TaskDragData.h"
#include "TaskPasteboard.h"

#include <cmath>
#include <map>
#include <random>
#include <limits>

namespace {

class TaskPasteboardTest : public GanttCommandReceiverTest {
protected:
    // Titles are the word plus the index in ids, so retitle(ids, "t") names ids[0] "t0" and ids[1]
    // "t1". A null document means the fixture's own. The ids must exist there, as the lookup is
    // not checked.
    void retitle(const std::vector<qint64>& ids, const QString& word, CVDocument* in = nullptr)
    {
        in = in ? in : document.get();
        for (std::size_t i = 0; i < ids.size(); ++i)
            in->project()->taskFromID(ids[i])->setTitle(word + QString::number(i));
    }
    QStringList titles(const std::vector<qint64>& ids, CVDocument* in = nullptr) const
    {
        in = in ? in : document.get();
        QStringList out;
        for (qint64 id : ids)
            out.append(in->project()->taskFromID(id) ? in->project()->taskFromID(id)->title() : QStringLiteral("<none>"));
        return out;
    }
    const QMimeData* clipboard() const { return Pasteboard::general().mimeData(); }
    // Replaces all that the pasteboard held with a single format; the pasteboard takes ownership
    // of the data.
    void putOnPasteboard(const QString& type, const QByteArray& bytes)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(type, bytes);
        Pasteboard::general().setMimeData(std::move(data));
    }
    // The plan as stored, but for the item the undo history reselects
    // (which a step restores as the history settled it).
    QByteArray content()
    {
        // The edited id is saved and put back, so that taking a snapshot between two steps does
        // not itself alter the plan under test.
        const qint64 edited = plan()->lastTaskEditedID();
        plan()->setLastTaskEditedID(-1);
        const QByteArray bytes = archived(*document);
        plan()->setLastTaskEditedID(edited);
        return bytes;
    }
};

TEST_F(TaskPasteboardTest, CopyLeavesTheItemsAloneOnThePasteboardAndPastesCopiesWithTheirLinksAsOneStep)
{
    const std::vector<qint64> ids = addTasks(4);
    retitle(ids, QStringLiteral("t"));
    select({ids[0], ids[1]});
    ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
    // Selected against the outline order on purpose: the text must come out as t0, t1 while
    // tasksIDsForCopy keeps the selection's order, ids[1] first.
    select({ids[1], ids[0]});
    const std::size_t steps = undoSteps();
    post(document.get(), Notifications::WillCopyTasks);
    // Copying changes nothing in the plan and so must not record a step.
    EXPECT_EQ(undoSteps(), steps);
    ASSERT_NE(clipboard(), nullptr);
    // The items, and their titles in outline order for other programs.
    EXPECT_TRUE(clipboard()->hasFormat(PasteboardTypes::CVTaskCopyType));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("t0\nt1"));
    EXPECT_EQ(document->dataContainer()->tasksIDsForCopy, (std::vector<qint64>{ids[1], ids[0]}));

    const QByteArray before = content();
    post(document.get(), Notifications::MoveCopyInPosition, PositionObject{PositionObject::After, ids[3]}.toVariant());
    // Four tasks and two copies. Pasted after the last one, the copies take the last two of the
    // six rows, which is why rows[4] and rows[5] are checked below.
    EXPECT_EQ(plan()->taskCount(), 6);
    EXPECT_EQ(undoSteps(), steps + 1);
    const std::vector<qint64> order = TaskOrderings(*plan()).taskIDsSortedByPosition(
        std::vector<qint64>{ids[0], ids[1], ids[2], ids[3]});
    std::vector<qint64> all;
    for (const auto& [id, item] : plan()->tasks())
        all.push_back(id);
    const std::vector<qint64> rows = TaskOrderings(*plan()).taskIDsSortedByPosition(all);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(titles({rows[4], rows[5]}), (QStringList{QStringLiteral("t0"), QStringLiteral("t1")}));
    EXPECT_TRUE(links().count({rows[4], rows[5]}));
    // Of the pasted items only the last is selected afterwards.
    EXPECT_EQ(receiver->organizer().selectedTaskID(), std::vector<qint64>{rows[5]});
    Q_UNUSED(order);

    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(content(), before);
}

TEST_F(TaskPasteboardTest, PastingInAnotherDocumentPastesCopiesOfTheCopiedItemsNotItsOwnItemsUnderTheSameIds)
{
    std::unique_ptr<CVDocument> other = emptyDocument();
    GanttCommandReceiver otherReceiver(other.get());
    otherReceiver.viewWillAppear();
    ShownChartRows otherRows(other.get());
    // Both documents hand out the same ids.
    const std::vector<qint64> mine = addTasks(3);
    const std::vector<qint64> theirs = addTasks(3, other.get());
    // The test means something only if the ids collide: a paste that looked up the copied ids in
    // the receiving document would find its items and give "theirs" titles.
    ASSERT_EQ(mine, theirs);
    retitle(mine, QStringLiteral("mine"));
    retitle(theirs, QStringLiteral("theirs"), other.get());
    // A group holding the first two, linked, with one of this document's people.
    select({mine[0], mine[1]});
    ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
    post(document.get(), Notifications::GroupTasks);
    // Grouping leaves the new group as the last selected item; the tests of this file read its id
    // from there.
    const qint64 group = receiver->organizer().selectedTaskID().back();
    plan()->taskFromID(group)->setTitle(QStringLiteral("phase"));
    const qint64 person = plan()->addResource();
    select({mine[0]});
    post(document.get(), Notifications::WillSelectAssignments, person);
    ASSERT_TRUE(plan()->taskFromID(mine[0])->resources().count(person));

    select({group});
    post(document.get(), Notifications::WillCopyTasks);
    // Taken after the copy, so the comparison further down covers just what pasting elsewhere does
    // to this document.
    const QByteArray mineBefore = archived(*document);
    const std::size_t otherSteps = other->undoRedoManager()->undoArr().size();
    // The returned ids run in outline order with the parent first: the group, then its two
    // children. The checks below index pasted by that order.
    const std::vector<qint64> pasted =
        otherReceiver.copyOrMove(PositionObject{PositionObject::After, theirs[2]});
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(titles(pasted, other.get()),
              (QStringList{QStringLiteral("phase"), QStringLiteral("mine0"), QStringLiteral("mine1")}));
    EXPECT_EQ(other->project()->taskCount(), 6);
    EXPECT_EQ(other->undoRedoManager()->undoArr().size(), otherSteps + 1);
    // The structure and the link among them came along; the person did not.
    Project* there = other->project();
    EXPECT_EQ(there->taskFromID(pasted[0])->kind(), TaskType::Group);
    EXPECT_EQ(there->taskFromID(pasted[1])->father(), pasted[0]);
    EXPECT_EQ(there->taskFromID(pasted[2])->father(), pasted[0]);
    EXPECT_TRUE(there->taskFromID(pasted[1])->resources().empty());
    bool linked = false;
    // Relations are stored as ids on the task; an id that leads to no link is skipped, and the
    // link counts only if it joins the two copies in the right direction.
    for (qint64 linkID : there->taskFromID(pasted[1])->relations())
        if (Relation* link = there->relation(linkID))
            linked = linked || (link->from() == pasted[1] && link->to() == pasted[2]);
    EXPECT_TRUE(linked);
    // Their own items stay as they were; the copying document is untouched.
    EXPECT_EQ(titles(theirs, other.get()),
              (QStringList{QStringLiteral("theirs0"), QStringLiteral("theirs1"), QStringLiteral("theirs2")}));
    EXPECT_EQ(archived(*document), mineBefore);

    // The paste belongs to the receiving document's history, so one undo there takes the count
    // from 6 back to its own 3.
    other->undoRedoManager()->undo();
    EXPECT_EQ(other->project()->taskCount(), 3);

    // An item whose id the other document also has: its copy, not theirs.
    select({mine[2]});
    post(document.get(), Notifications::WillCopyTasks);
    // A default PositionObject names no anchor; the items are still pasted.
    const std::vector<qint64> one = otherReceiver.copyOrMove(PositionObject{});
    EXPECT_EQ(titles(one, other.get()), QStringList{QStringLiteral("mine2")});
}

TEST_F(TaskPasteboardTest, ItemsPastedFromAnEarlierPlanStartNoEarlierThanThisPlan)
{
    std::unique_ptr<CVDocument> other = emptyDocument();
    GanttCommandReceiver otherReceiver(other.get());
    otherReceiver.viewWillAppear();
    ShownChartRows otherRows(other.get());
    // The other plan starts 365 days of 86400 seconds later, which puts the copied items' dates
    // before its start, so pasting has to move them.
    const double later = *other->project()->startDate() + 365 * 86400.0;
    other->project()->startDate(later);
    addTasks(1, other.get());
    const std::vector<qint64> mine = addTasks(3);
    select({mine[0], mine[1]});
    ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
    select({mine[1], mine[2]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 group = receiver->organizer().selectedTaskID().back();
    // The predecessor lies outside the group and its successor inside, so moving the dates has to
    // respect a link that crosses the group's edge.
    select({mine[0], group});
    receiver->copySelection();

    const std::vector<qint64> pasted = otherReceiver.copyOrMove(PositionObject{});
    // Four items come from a selection of two because the group brings its children. In order they
    // are mine[0], the group, mine[1] and mine[2], so pasted[0] and pasted[2] are the linked pair
    // checked at the end.
    ASSERT_EQ(pasted.size(), 4u);
    Project* there = other->project();
    for (qint64 id : pasted) {
        const TaskProtocolMTG* item = there->taskFromID(id);
        SCOPED_TRACE(item->title().toStdString());
        EXPECT_GE(*item->startDate(), later);
        // A moved child must not stick out of its group: the group has to start no later and end
        // no earlier than each item in it.
        if (item->father() >= 0) {
            const TaskProtocolMTG* parent = there->taskFromID(item->father());
            EXPECT_LE(*parent->startDate(), *item->startDate());
            EXPECT_GE(*parent->endDate(), *item->endDate());
        }
    }
    // The link still holds: the successor starts once its predecessor ends.
    EXPECT_GE(*there->taskFromID(pasted[2])->startDate(), *there->taskFromID(pasted[0])->endDate());
}

TEST_F(TaskPasteboardTest, TheDesktopClipboardCarriesItemsBetweenDocuments)
{
    SystemPasteboard desktop;
    std::unique_ptr<CVDocument> other = emptyDocument();
    GanttCommandReceiver otherReceiver(other.get());
    otherReceiver.viewWillAppear();
    ShownChartRows otherRows(other.get());
    // Both receivers must use the same pasteboard object, or the second would look for the items
    // where the first did not put them.
    receiver->setPasteboard(&desktop);
    otherReceiver.setPasteboard(&desktop);
    const std::vector<qint64> mine = addTasks(2);
    retitle(mine, QStringLiteral("mine"));
    select(mine);
    receiver->copySelection();
    ASSERT_NE(desktop.mimeData(), nullptr);
    EXPECT_TRUE(desktop.mimeData()->hasFormat(PasteboardTypes::CVTaskCopyType));
    const std::vector<qint64> pasted = otherReceiver.copyOrMove(PositionObject{});
    EXPECT_EQ(titles(pasted, other.get()), (QStringList{QStringLiteral("mine0"), QStringLiteral("mine1")}));
    // The copied items would otherwise remain on the clipboard once the test is over.
    desktop.clear();
}

TEST_F(TaskPasteboardTest, CutIsOneUndoStepThatTakesTheItemsAndPasteBringsThemBackWithTheirLinks)
{
    const std::vector<qint64> ids = addTasks(5);
    // ids[0] -> ids[1] from outside what is cut, and a group of ids[1], ids[2].
    select({ids[0], ids[1]});
    ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
    select({ids[1], ids[2]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 group = receiver->organizer().selectedTaskID().back();
    // Taken with the group and the link in place, so undoing the cut has to restore both, along
    // with ids and positions.
    const QByteArray before = content();
    const std::size_t steps = undoSteps();

    select({group});
    post(document.get(), Notifications::WillCutTasks);
    EXPECT_EQ(undoSteps(), steps + 1);
    for (qint64 id : {group, ids[1], ids[2]})
        EXPECT_EQ(plan()->taskFromID(id), nullptr);
    // Five tasks and the group make six items; cutting the group takes it and its two children,
    // which leaves three.
    EXPECT_EQ(plan()->taskCount(), 3);
    // The selection moves on to the item that followed the cut ones.
    EXPECT_EQ(receiver->organizer().selectedTaskID(), std::vector<qint64>{ids[3]});
    EXPECT_TRUE(clipboard()->hasFormat(PasteboardTypes::CVTaskCopyType));
    // The group and everything in it, the group first.
    EXPECT_EQ(document->dataContainer()->tasksIDsForMove, (std::vector<qint64>{group, ids[1], ids[2]}));
    EXPECT_TRUE(document->dataContainer()->tasksIDsForCopy.empty());

    // Undone exactly, redone exactly.
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(content(), before);
    post(document.get(), Notifications::WillRedo);
    EXPECT_EQ(plan()->taskCount(), 3);

    // Pasted after the last item: the group, its children and the link from ids[0] are back, under their ids.
    const std::vector<qint64> back = receiver->copyOrMove(PositionObject{PositionObject::After, ids[4]});
    EXPECT_EQ(back, (std::vector<qint64>{group, ids[1], ids[2]}));
    // The undo and redo above left the count at steps + 1, so the paste adds exactly one more.
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_EQ(plan()->taskFromID(ids[1])->father(), group);
    EXPECT_GT(plan()->taskFromID(group)->curentPosition(), plan()->taskFromID(ids[4])->curentPosition());
    EXPECT_TRUE(links().count({ids[0], ids[1]}));
    // A second paste copies what came back.
    const std::vector<qint64> again = receiver->copyOrMove(PositionObject{});
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(plan()->taskCount(), 9);
    EXPECT_NE(again.front(), group);
}

TEST_F(TaskPasteboardTest, PastingIntoTheCopiedItemsOwnSubtreeIsRefusedWithNothingChanged)
{
    const std::vector<qint64> ids = addTasks(3);
    select({ids[0], ids[1]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 group = receiver->organizer().selectedTaskID().back();
    select({group});
    post(document.get(), Notifications::WillCopyTasks);
    const QByteArray before = archived(*document);
    const std::size_t steps = undoSteps();
    // The places tried are on or below the copied group. After the group itself is refused as
    // well, while before it is allowed, as the end of the test shows.
    for (PositionObject where : {PositionObject{PositionObject::Inside, ids[0]}, PositionObject{PositionObject::After, ids[1]},
                                 PositionObject{PositionObject::Before, ids[0]}, PositionObject{PositionObject::Inside, group},
                                 PositionObject{PositionObject::After, group}}) {
        SCOPED_TRACE(testing::Message() << storedPastePosition(where.position) << " " << where.ID);
        EXPECT_TRUE(receiver->copyOrMove(where).empty());
        // A refusal has to leave a reason behind, not just an empty result.
        EXPECT_FALSE(receiver->lastRefusal().isEmpty());
        EXPECT_EQ(archived(*document), before);
        EXPECT_EQ(undoSteps(), steps);
    }
    // Before the group is outside it: the whole group is copied.
    EXPECT_EQ(receiver->copyOrMove(PositionObject{PositionObject::Before, group}).size(), 3u);
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(TaskPasteboardTest, DamagedOrForeignPasteboardDataIsRefusedWithNothingChanged)
{
    const std::vector<qint64> ids = addTasks(2);
    select({ids[0]});
    // Serves as the base of the altered entries below. Each of them differs from it in one
    // respect, so a refusal can be traced to that one difference.
    const std::optional<TaskPasteboardEntry> good = TaskPasteboard::entryFor(*document, {ids[0], ids[1]}, false);
    ASSERT_TRUE(good);
    const QByteArray goodBytes = TaskPasteboard::archivedData(*good);

    // Works on a copy of the good entry and archives it anew. The bytes are thus a well-formed
    // archive with a wrong value in it, which only a check of the values can catch, unlike the
    // truncated bytes.
    auto changed = [&](auto change) {
        TaskPasteboardEntry entry = *good;
        change(entry);
        return TaskPasteboard::archivedData(entry);
    };
    // A plain keyed archive of ids, as another writer would leave it.
    std::vector<KeyedValue> bare;
    for (qint64 id : ids)
        bare.push_back(KeyedValue::integer(id));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // NaN has a row of its own because it compares false with every number, so a test for too
    // small or too large would let it through. In the last row both items become groups first,
    // type 3; otherwise they would be refused for having a parent that is no group and the loop
    // would not be tested.
    const std::vector<Case> cases{
        {"no archive at all", QByteArrayLiteral("bplist00 not really")},
        {"an archive cut short", goodBytes.left(goodBytes.size() / 2)},
        {"only an array of ids", KeyedArchiver::archivedData(KeyedValue::array(bare))},
        {"another run of the application", changed([](TaskPasteboardEntry& e) { e.document = QStringLiteral("x/y"); })},
        {"no document named", changed([](TaskPasteboardEntry& e) { e.document.clear(); })},
        {"no items", changed([](TaskPasteboardEntry& e) { e.items.clear(); })},
        {"an item of no known kind", changed([](TaskPasteboardEntry& e) { e.items[0].type = 7; })},
        {"two items with one id", changed([](TaskPasteboardEntry& e) { e.items[1].uniqueID = e.items[0].uniqueID; })},
        {"a start that is no number",
         changed([](TaskPasteboardEntry& e) { e.items[0].startDate = std::numeric_limits<double>::quiet_NaN(); })},
        {"a start out of the calendars' reach", changed([](TaskPasteboardEntry& e) { e.items[0].startDate = 1e12; })},
        {"a task longer than any task", changed([](TaskPasteboardEntry& e) { e.items[0].duration = 1e15; })},
        {"a completion past all of it", changed([](TaskPasteboardEntry& e) { e.items[0].comlited = 250.0; })},
        {"a parent that is no group", changed([](TaskPasteboardEntry& e) { e.items[1].father = e.items[0].uniqueID; })},
        {"parents in a loop", changed([](TaskPasteboardEntry& e) {
             e.items[0].type = e.items[1].type = 3;
             e.items[0].father = e.items[1].uniqueID;
             e.items[1].father = e.items[0].uniqueID;
         })},
    };
    const QByteArray before = archived(*document);
    const std::size_t steps = undoSteps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putOnPasteboard(PasteboardTypes::CVTaskCopyType, c.bytes);
        // Tried without an anchor and with one, since the data must be refused whatever the place.
        for (PositionObject where : {PositionObject{}, PositionObject{PositionObject::After, ids[0]}}) {
            EXPECT_TRUE(receiver->copyOrMove(where).empty());
            EXPECT_FALSE(receiver->lastRefusal().isEmpty());
        }
        EXPECT_EQ(archived(*document), before);
        EXPECT_EQ(undoSteps(), steps);
        // Damaged data is refused, not read as text or as the document's own lists.
        EXPECT_FALSE(TaskPasteboard::read(Pasteboard::general()).entry);
    }
    // A link with a lag no editor gives is left out; the items still paste.
    TaskPasteboardEntry farLink = *good;
    // Both ends of the link are items of the entry, so its lag of 1e13 is the only thing that can
    // get it dropped.
    farLink.links.push_back({-1, ids[0], ids[1], 0, 1e13});
    const TaskPasteboard::ReadResult readLink = TaskPasteboard::read(TaskPasteboard::archivedData(farLink));
    ASSERT_TRUE(readLink.entry);
    EXPECT_TRUE(readLink.entry->links.empty());
    // The good entry pastes (the check does not refuse everything).
    putOnPasteboard(PasteboardTypes::CVTaskCopyType, goodBytes);
    // The refusals above left a reason in the receiver; a paste that succeeds must clear it.
    EXPECT_EQ(receiver->copyOrMove(PositionObject{}).size(), 2u);
    EXPECT_TRUE(receiver->lastRefusal().isEmpty());
}

TEST_F(TaskPasteboardTest, TitlesBesideItemsOfAnEarlierRunArePastedAsTextAndDamagedItemsStayRefused)
{
    const std::vector<qint64> ids = addTasks(2);
    retitle(ids, QStringLiteral("t"));
    const std::optional<TaskPasteboardEntry> good = TaskPasteboard::entryFor(*document, ids, false);
    ASSERT_TRUE(good);
    TaskPasteboardEntry earlier = *good;
    // The items stay sound and only the named document changes, so that it no longer belongs to
    // this run. That separates this case from damaged data, where text beside the items must not
    // be used.
    earlier.document = QStringLiteral("an earlier run/1");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        QStringList pasted;
    };
    const QByteArray goodBytes = TaskPasteboard::archivedData(*good);
    // Text is used only in the first row. Without text there is nothing to fall back on, and
    // cut-off bytes are refused even though the same text lies beside them.
    const Case cases[] = {
        {"an earlier run's items with their titles", TaskPasteboard::archivedData(earlier), QStringLiteral("t0\nt1"),
         {"t0", "t1"}},
        {"an earlier run's items alone", TaskPasteboard::archivedData(earlier), QString(), {}},
        {"damaged items with text", goodBytes.left(goodBytes.size() / 2), QStringLiteral("t0\nt1"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Items and text go into one QMimeData, as a copy leaves them. With an empty string no
        // text format is set at all, so that row truly has items alone.
        auto data = std::make_unique<QMimeData>();
        data->setData(PasteboardTypes::CVTaskCopyType, c.bytes);
        if (!c.text.isEmpty())
            data->setText(c.text);
        Pasteboard::general().setMimeData(std::move(data));
        const std::size_t steps = undoSteps();
        const std::vector<qint64> pasted = receiver->copyOrMove(PositionObject{PositionObject::After, ids[1]});
        EXPECT_EQ(titles(pasted), c.pasted);
        // A refused paste must leave the history alone; two lines of text count as a single step.
        EXPECT_EQ(undoSteps(), steps + (c.pasted.isEmpty() ? 0 : 1));
        for (qint64 id : pasted)
            EXPECT_TRUE(plan()->taskFromID(id)->relations().empty());
    }
}

TEST_F(TaskPasteboardTest, DamagedBytesAreReadIntoSoundEntriesOrRefused)
{
    const std::vector<qint64> ids = addTasks(3);
    select({ids[0], ids[1]});
    ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
    select({ids[1], ids[2]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 group = receiver->organizer().selectedTaskID().back();
    // The entry has a group with children and a link from ids[0] into that group, so damaged bytes
    // can also strike parents and links and not only plain values.
    const std::optional<TaskPasteboardEntry> good = TaskPasteboard::entryFor(*document, {ids[0], group}, true);
    ASSERT_TRUE(good);
    const QByteArray bytes = TaskPasteboard::archivedData(*good);
    // The seed is fixed, and the standard defines the numbers mt19937 gives, so a failing round
    // comes up again on the next run.
    std::mt19937 random(20261216);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        // The bytes are shared until the first write, which detaches this copy; every round
        // therefore starts from the undamaged archive.
        QByteArray damaged = bytes;
        // One to four bytes are overwritten. A new byte may equal the old one, so a round can also
        // leave the archive as it was.
        const int changes = 1 + int(random() % 4);
        for (int k = 0; k < changes; ++k)
            damaged[qsizetype(random() % quint32(damaged.size()))] = char(random() % 256);
        const TaskPasteboard::ReadResult read = TaskPasteboard::read(damaged);
        // A refusal is a good outcome here, provided it states a reason. The loop only looks
        // further into what was accepted.
        if (!read.entry) {
            EXPECT_FALSE(read.error.isEmpty());
            continue;
        }
        ++accepted;
        // What is accepted holds together: parents are groups among the
        // items, links join items, and it pastes.
        const TaskPasteboardEntry& entry = *read.entry;
        // All kinds are gathered before any parent is checked, because a parent may come later in
        // the list than its child.
        std::map<qint64, int> kinds;
        for (const TaskArchiveData& item : entry.items)
            kinds[item.uniqueID] = item.type;
        // A father of -1 is the top level and is not looked up. For an id that is not among the
        // items the map gives 0, which is not the group's 3, so a missing parent fails here too.
        for (const TaskArchiveData& item : entry.items)
            EXPECT_TRUE(item.father == -1 || kinds[item.father] == 3);
        for (const RelationArchiveData& link : entry.links)
            EXPECT_TRUE(kinds.count(link.from) && kinds.count(link.to));
        const int before = plan()->taskCount();
        putOnPasteboard(PasteboardTypes::CVTaskCopyType, damaged);
        // (The same document's copy pastes the selected ids still among the items.)
        if (TaskPasteboard::isThisApplication(entry.document)) {
            // Damage may have hit the document's name, and then the items are not this run's; so
            // only entries that still name this run must paste. Fewer items than the entry holds
            // are allowed, more are not.
            const std::vector<qint64> pasted = receiver->copyOrMove(PositionObject{});
            EXPECT_FALSE(pasted.empty());
            EXPECT_LE(pasted.size(), entry.items.size());
        }
        // The plan is not reset between rounds, so it grows as copies are added; the count is
        // compared with that of this round's start.
        EXPECT_GE(plan()->taskCount(), before);
    }
    // Some damage leaves an archive that still reads (a changed title, say).
    EXPECT_GT(accepted, 0);
}

TEST_F(TaskPasteboardTest, NothingToPasteRecordsNoUndoStep)
{
    const std::vector<qint64> ids = addTasks(2);
    // Counted once for the whole test: neither the empty pastes nor the empty copy and cut may add
    // a step.
    const std::size_t steps = undoSteps();
    // An empty pasteboard and empty lists.
    EXPECT_TRUE(receiver->copyOrMove(PositionObject{}).empty());
    // Text whose lines are all empty once trimmed.
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("  \n\t\n"));
    Pasteboard::general().setMimeData(std::move(text));
    EXPECT_TRUE(receiver->copyOrMove(PositionObject{PositionObject::After, ids[0]}).empty());
    // Copying nothing leaves the pasteboard as it was.
    select({});
    post(document.get(), Notifications::WillCopyTasks);
    post(document.get(), Notifications::WillCutTasks);
    // The whitespace text is still there, so copying and cutting with no selection did not
    // overwrite the pasteboard.
    EXPECT_TRUE(Pasteboard::general().mimeData()->hasText());
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(plan()->taskCount(), 2);
}

TEST_F(TaskPasteboardTest, PastedTextMakesOneTaskPerTrimmedLineAfterTheAnchorAsOneStep)
{
    const std::vector<qint64> ids = addTasks(3);
    auto text = std::make_unique<QMimeData>();
    // The blank line makes no task, and the spaces and the tab around "Build" are trimmed, so four
    // lines give three tasks.
    text->setText(QStringLiteral("Survey\nDesign\n\n  Build\t"));
    Pasteboard::general().setMimeData(std::move(text));
    const std::size_t steps = undoSteps();
    const std::vector<qint64> added = receiver->copyOrMove(PositionObject{PositionObject::After, ids[0]});
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(titles(added), (QStringList{QStringLiteral("Survey"), QStringLiteral("Design"), QStringLiteral("Build")}));
    // The lines must follow the anchor without gaps: "Build" with k = 2 stands at the anchor's
    // position + 3, so the blank line takes up no row.
    for (std::size_t k = 0; k < added.size(); ++k)
        EXPECT_EQ(plan()->taskFromID(added[k])->curentPosition(), plan()->taskFromID(ids[0])->curentPosition() + 1 + qint64(k));
    EXPECT_EQ(undoSteps(), steps + 1);
    // For text every new task is selected, unlike pasted items, where the first test finds only
    // the last one selected.
    EXPECT_EQ(receiver->organizer().selectedTaskID(), added);
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskCount(), 3);
}

// Text goes where the menu's place says: before the anchor, inside it as its
// first children (as pasted items go), or after it; each paste one undo
// step, undone exactly.
TEST_F(TaskPasteboardTest, PastedTextGoesBeforeInsideOrAfterTheAnchor)
{
    // After a task and inside it give the same offset of 1, so the position cannot tell the two
    // apart; the parent does, which is why insideAnchor is checked as well.
    struct Case {
        const char* name;
        PastePosition position;
        int anchor; // 0 the first task, 1 the group
        // Where the first line lands, relative to the anchor's own place
        // before the paste; the parent it takes.
        qint64 offset;
        // If true, the anchor becomes the parent of the new lines; if false, they share the
        // anchor's own parent.
        bool insideAnchor;
    };
    const Case cases[] = {
        {"before a task", PositionObject::Before, 0, 0, false},
        {"after a task", PositionObject::After, 0, 1, false},
        {"inside a task", PositionObject::Inside, 0, 1, true},
        {"before a group", PositionObject::Before, 1, 0, false},
        {"inside a group", PositionObject::Inside, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver and the chart rows were built on a plain pointer to the old document, so
        // both have to go before it is replaced. They are then made again for the new one.
        receiver.reset();
        chartRows.reset();
        document = emptyDocument();
        receiver = std::make_unique<GanttCommandReceiver>(document.get());
        receiver->viewWillAppear();
        chartRows = std::make_unique<ShownChartRows>(document.get());
        // t0, G [t1, t2], t3
        const std::vector<qint64> ids = addTasks(4);
        select({ids[1], ids[2]});
        post(document.get(), Notifications::GroupTasks);
        const qint64 group = receiver->organizer().selectedTaskID().back();
        // Drops the steps that building the outline recorded, so that the paste must leave exactly
        // one.
        document->undoRedoManager()->reset();
        const QByteArray before = archived(*document);
        const qint64 anchor = c.anchor == 0 ? ids[0] : group;
        // Read before the paste, because text put before the anchor pushes it down. Before a task,
        // the two lines land at this position and the next; inside or after it, they land one and
        // two further.
        const qint64 at = plan()->taskFromID(anchor)->curentPosition();
        const qint64 father = plan()->taskFromID(anchor)->father();

        auto text = std::make_unique<QMimeData>();
        text->setText(QStringLiteral("Survey\nDesign"));
        Pasteboard::general().setMimeData(std::move(text));
        const std::vector<qint64> added = receiver->copyOrMove(PositionObject{c.position, anchor});
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(titles(added), (QStringList{QStringLiteral("Survey"), QStringLiteral("Design")}));
        for (std::size_t k = 0; k < added.size(); ++k) {
            const TaskProtocolMTG* line = plan()->taskFromID(added[k]);
            EXPECT_EQ(line->curentPosition(), at + c.offset + qint64(k));
            EXPECT_EQ(line->father(), c.insideAnchor ? anchor : father);
        }
        EXPECT_EQ(undoSteps(), 1u);
        post(document.get(), Notifications::WillUndo);
        // The one undo must give back the very same archive, which includes the anchor's position
        // and its children.
        EXPECT_EQ(archived(*document), before);
    }
}

TEST_F(TaskPasteboardTest, TheCopiedItemsTitlesAloneAreTextLikeAnyOther)
{
    // The titles Copy left, once the items' entry is gone from the pasteboard
    // (another program copied them back), are text: one plain task per line,
    // whatever the copy list still names.
    const std::vector<qint64> ids = addTasks(3);
    retitle(ids, QStringLiteral("t"));
    select({ids[0], ids[1]});
    ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
    // The list is filled by hand to tempt the receiver: it names two linked items, and copying
    // those would bring the link along. Tasks without relations show that the text was used
    // instead.
    document->dataContainer()->tasksIDsForCopy = {ids[1], ids[0]};
    auto text = std::make_unique<QMimeData>();
    // The ids are given in reverse, yet the pasted lines come out as t0, t1, so the titles are put
    // in outline order here as well.
    text->setText(TaskPasteboard::copiedTitles(*plan(), {ids[1], ids[0]}));
    Pasteboard::general().setMimeData(std::move(text));
    const std::vector<qint64> lines = receiver->copyOrMove(PositionObject{PositionObject::After, ids[2]});
    EXPECT_EQ(titles(lines), (QStringList{QStringLiteral("t0"), QStringLiteral("t1")}));
    for (qint64 id : lines)
        EXPECT_TRUE(plan()->taskFromID(id)->relations().empty());
    // With nothing on the pasteboard the old copy list pastes nothing either.
    Pasteboard::general().clear();
    const std::size_t steps = undoSteps();
    EXPECT_TRUE(receiver->copyOrMove(PositionObject{PositionObject::After, ids[2]}).empty());
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(TaskPasteboardTest, DropsTakeOnlyThisDocumentsIdsAndNeverMoveAGroupIntoItself)
{
    std::unique_ptr<CVDocument> other = emptyDocument();
    const std::vector<qint64> ids = addTasks(4);
    // The other document gets the same number of tasks, so the ids used below exist in both and a
    // refusal cannot be due to an unknown id.
    addTasks(4, other.get());
    select({ids[0], ids[1]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 group = receiver->organizer().selectedTaskID().back();
    // A group inside it holding ids[1]: group [ids[0], inner [ids[1]]].
    select({ids[1]});
    post(document.get(), Notifications::GroupTasks);
    const qint64 inner = receiver->organizer().selectedTaskID().back();
    ASSERT_EQ(plan()->taskFromID(inner)->father(), group);
    ASSERT_EQ(plan()->taskFromID(ids[1])->father(), inner);

    // What a drop reads back.
    const auto mine = TaskDragData::mimeData(*document, {ids[2], ids[3], ids[2]});
    EXPECT_EQ(TaskDragData::idsForDrop(mine.get(), *document), (std::vector<qint64>{ids[2], ids[3]}));
    EXPECT_FALSE(TaskDragData::idsForDrop(mine.get(), *other));
    // The temporary drag data lives until the end of the whole expression, so the pointer taken
    // from it stays valid during the call.
    EXPECT_FALSE(TaskDragData::idsForDrop(TaskDragData::mimeData(*other, {ids[2]}).get(), *document));
    EXPECT_FALSE(TaskDragData::idsForDrop(TaskDragData::mimeData(*document, {9999}).get(), *document));
    EXPECT_FALSE(TaskDragData::idsForDrop(TaskDragData::mimeData(*document, {}).get(), *document));
    QMimeData garbage;
    // QByteArrayLiteral takes its length from the literal, so the leading zero byte is kept and
    // does not cut the data short.
    garbage.setData(PasteboardTypes::DragTaskID, QByteArrayLiteral("\x00\x01garbage"));
    EXPECT_FALSE(TaskDragData::idsForDrop(&garbage, *document));
    EXPECT_FALSE(TaskDragData::idsForDrop(nullptr, *document));

    // The group into itself or below itself: refused, nothing changed, no step.
    const QByteArray before = archived(*document);
    const std::size_t steps = undoSteps();
    const auto dragged = TaskDragData::mimeData(*document, {group});
    // These places lie in the dragged group at both depths: the group itself, its child ids[0],
    // the inner group and the item in that.
    for (PositionObject where : {PositionObject{PositionObject::Inside, group}, PositionObject{PositionObject::Inside, ids[0]},
                                 PositionObject{PositionObject::After, ids[1]}, PositionObject{PositionObject::Before, ids[0]},
                                 PositionObject{PositionObject::Inside, inner}, PositionObject{PositionObject::Inside, ids[1]},
                                 PositionObject{PositionObject::Before, ids[1]}}) {
        SCOPED_TRACE(testing::Message() << storedPastePosition(where.position) << " " << where.ID);
        EXPECT_FALSE(receiver->dropTasks(dragged.get(), where));
        EXPECT_EQ(archived(*document), before);
        EXPECT_EQ(undoSteps(), steps);
    }
    // The inner group together with the outer one, or alone into its own item.
    for (const auto& [ids2, where] :
         {std::pair{std::vector<qint64>{group, inner}, PositionObject{PositionObject::After, ids[0]}},
          std::pair{std::vector<qint64>{inner}, PositionObject{PositionObject::Inside, ids[1]}}}) {
        SCOPED_TRACE(testing::Message() << storedPastePosition(where.position) << " " << where.ID);
        EXPECT_FALSE(receiver->dropTasks(TaskDragData::mimeData(*document, ids2).get(), where));
        EXPECT_EQ(archived(*document), before);
        EXPECT_EQ(undoSteps(), steps);
    }
    // Another document's drag moves nothing here.
    EXPECT_FALSE(receiver->dropTasks(TaskDragData::mimeData(*other, {ids[3]}).get(),
                                     PositionObject{PositionObject::Inside, group}));
    EXPECT_EQ(archived(*document), before);

    // A sound drop moves as one step; one that changes nothing records none.
    EXPECT_TRUE(receiver->dropTasks(TaskDragData::mimeData(*document, {ids[3]}).get(),
                                    PositionObject{PositionObject::Inside, group}));
    EXPECT_EQ(plan()->taskFromID(ids[3])->father(), group);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(receiver->organizer().selectedTaskID(), std::vector<qint64>{ids[3]});
    // The group dropped where it already stands, right before ids[2].
    const QByteArray moved = archived(*document);
    // With ids[3] now inside the group, ids[2] is the next item at the group's level. The place
    // asked for is where the group already stands, so the drop reports false although nothing
    // about it is forbidden.
    EXPECT_FALSE(receiver->dropTasks(TaskDragData::mimeData(*document, {group}).get(),
                                     PositionObject{PositionObject::Before, ids[2]}));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(archived(*document), moved);
    post(document.get(), Notifications::WillUndo);
}

} // namespace

// Items past what an archive holds are not copied, cut or dragged, and the
// user is told: the pasteboard keeps what it held, a cut takes nothing away
// and records no step, and a drag has no data to start with.
TEST_F(TaskPasteboardTest, ItemsPastTheArchivesLimitsAreNotCopiedCutOrDraggedAndTheUserIsTold)
{
    // The three cases share one plan and run in order. A case that takes items away therefore has
    // to bring them back before the next one selects them.
    const std::vector<qint64> ids = addTasks(4);
    // A format the copy itself does not write, so finding it later proves that the pasteboard was
    // left alone.
    const QString marker = QStringLiteral("application/x-corvane-test-marker");
    ErrorsTold errors(document.get());
    QStringList& told = errors.told;
    // Copy and cut report their errors through the document, where ErrorsTold collects them, and
    // their result is just true. Drag instead returns whether it made data and writes its error to
    // the string.
    const struct {
        const char* name;
        std::function<bool(QString*)> act;
        QString says;
    } cases[] = {
        {"copy",
         [&](QString*) {
             post(document.get(), Notifications::WillCopyTasks);
             return true;
         },
         QStringLiteral("not copied")},
        {"cut",
         [&](QString*) {
             post(document.get(), Notifications::WillCutTasks);
             return true;
         },
         QStringLiteral("not copied")},
        {"drag",
         [&](QString* error) {
             return TaskDragData::mimeData(*document, {ids[1], ids[2]}, PasteboardTypes::DragTaskID, error) != nullptr;
         },
         QStringLiteral("cannot be dragged")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        told.clear();
        // Put back for every case, because the successful run at the end of the copy case replaces
        // what the pasteboard held.
        putOnPasteboard(marker, "held before");
        select({ids[1], ids[2]});
        // This snapshot and the one it is compared with are both taken outside the block with the
        // lowered limits, so those affect the command alone.
        const QByteArray before = content();
        const std::size_t steps = undoSteps();
        QString error;
        {
            // Only the first limit is lowered, to 3; bytes and memory keep their defaults, so
            // neither of them can be the cause of the refusal. The object is confined to this
            // block because the same action has to succeed after it.
            const BinaryPlistWriter::LimitsForTesting limits(
                {3, BinaryPlistWriter::Limits().bytes, BinaryPlistWriter::Limits().memory});
            const bool made = each.act(&error);
            // The name is compared as a std::string because comparing two char pointers would
            // compare addresses. The drag's error is added to the list so that the checks below
            // serve all three cases.
            if (each.name == std::string("drag")) {
                EXPECT_FALSE(made);
                told.append(error);
            }
        }
        // Exactly one message: the user is told, and is not told twice for one action.
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().contains(each.says)) << told.front().toStdString();
        EXPECT_EQ(clipboard()->data(marker), QByteArray("held before"));
        EXPECT_FALSE(clipboard()->hasFormat(PasteboardTypes::CVTaskCopyType));
        EXPECT_EQ(content(), before);
        EXPECT_EQ(undoSteps(), steps);
        // Within the limits the same items go.
        EXPECT_TRUE(each.act(&error));
        EXPECT_EQ(told.size(), 1);
        if (each.name == std::string("cut"))
            EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
        else if (each.name == std::string("copy"))
            EXPECT_TRUE(clipboard()->hasFormat(PasteboardTypes::CVTaskCopyType));
        // The cut has really taken ids[1] and ids[2] away, and the drag case that follows needs
        // them.
        if (each.name == std::string("cut"))
            post(document.get(), Notifications::WillUndo);
    }
}
