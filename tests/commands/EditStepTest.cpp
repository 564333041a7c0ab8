/*
 * Checks what a document's views are told when a command runs: which notifications get through
 * outside the drawing lock, in which order, and how many undo steps remain. A recorder subscribes
 * to a fixed list of names for one document, a command is posted or called on the receiver, and
 * the recorded names are compared as one string. The first two tests run tables of commands that
 * change the plan and commands that do not. The last one makes an EditStep itself to show what
 * happens while the step lives and what happens when it ends.
 */
#include "ReceiverFixture.h"

#include "EditStep.h"
#include "TaskDragData.h"

#include <QMimeData>

#include <functional>
#include <string>
#include <utility>

namespace {

// What the views of a document hear of a command: the names posted while
// drawing is not locked, and the outermost turns of the lock. What the edit
// posts under the lock reaches neither the rows nor the history.
class HeardByTheViews {
public:
    explicit HeardByTheViews(const CVDocument* document)
    {
        // Only these names are recorded, so a notification missing from the list can be posted
        // without any test here noticing.
        static const QStringList names{
            Notifications::UndoManagerAddChanges,
            Notifications::UndoManagerAddProjectToBuffer,
            Notifications::UndoManagerMoveBufferProjectToList,
            Notifications::UndoManagerCleanBuffer,
            Notifications::RefrashLockAllDrawNotifications,
            Notifications::ReloadAllRowsInGantView,
            Notifications::SelectTask,
            Notifications::ChangedSelectedTask,
            Notifications::ReloadAllResourceView,
            Notifications::MoveRowToVisibleRect,
            Notifications::PDidNewTask,
            Notifications::PDidDeleteTask,
            Notifications::PGroupTask,
            Notifications::PDidUndo,
            Notifications::PDidRedo,
            Notifications::ChangeRelationsCount,
            Notifications::PConnectTasks,
            Notifications::PAssignmentsChange,
        };
        for (const QString& name : names) {
            // The callbacks point back at this object, so their tokens are kept as its member.
            // Notifications about another document are passed over.
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this, document, name](const Notification& n) {
                    if (n.concerns(document))
                        hear(name, n.object());
                }));
        }
    }
    // The names heard since the last call, one string, for readable failures.
    std::string take() { return std::exchange(m_heard, {}).join(QLatin1Char(' ')).toStdString(); }

private:
    // Counts nested locks and writes down only the outermost pair: on, on, off, off is heard as
    // one "lock" and one "unlock". An unlock with no lock open is ignored, so the depth never
    // falls below zero. Other names heard while the depth is above zero are dropped, not kept for
    // later.
    void hear(const QString& name, const QVariant& object)
    {
        if (name == Notifications::RefrashLockAllDrawNotifications) {
            if (object.toBool() && m_depth++ == 0)
                m_heard.append(QStringLiteral("lock"));
            else if (!object.toBool() && m_depth > 0 && --m_depth == 0)
                m_heard.append(QStringLiteral("unlock"));
        } else if (m_depth == 0) {
            m_heard.append(name);
        }
    }

    QStringList m_heard;
    int m_depth = 0;
    std::vector<ObserverToken> m_tokens;
};

// A command and the names the views hear of it.
struct CommandCase {
    const char* name;
    std::function<void()> command;
    // The names expected in the order they are heard, with "lock" and "unlock" in place of the
    // lock notification.
    QStringList heard;
};

class EditStepTest : public GanttCommandReceiverTest {
protected:
    // Five top-level tasks, the second and third in a group after them; the
    // chart's rows are gone, so that what is heard is the commands' own.
    void SetUp() override
    {
        GanttCommandReceiverTest::SetUp();
        ids = addTasks(5);
        select({ids[1], ids[2]});
        receiver->groupTasks();
        // Grouping leaves the new group as the last selected id, which is the only place its id is
        // read from.
        group = receiver->organizer().selectedTaskID().back();
        chartRows.reset();
    }

    std::vector<qint64> ids;
    qint64 group = -1;
};

TEST_F(EditStepTest, ACommandIsHeardAsOneSnapshotOneLockOneReloadAndThenWhatItNames)
{
    const QString lock = QStringLiteral("lock"), unlock = QStringLiteral("unlock");
    using namespace Notifications;
    // The commands read the ids and the group when they run, not when the table is built, so they
    // see the plan that the loop has set up afresh for their case.
    const CommandCase cases[] = {
        {"add", [&] { select({ids[0]}); post(document.get(), WillAddTask, 2); },
         {UndoManagerAddChanges, lock, unlock, ReloadAllRowsInGantView, SelectTask, PDidNewTask, MoveRowToVisibleRect}},
        {"delete", [&] { select({ids[3]}); post(document.get(), GDeleteTask); },
         {UndoManagerAddChanges, lock, unlock, ReloadAllRowsInGantView, SelectTask, ReloadAllResourceView,
          MoveRowToVisibleRect, PDidDeleteTask}},
        {"group", [&] { select({ids[3], ids[4]}); post(document.get(), GroupTasks); },
         {UndoManagerAddChanges, lock, unlock, ReloadAllRowsInGantView, SelectTask, ChangedSelectedTask,
          MoveRowToVisibleRect, PGroupTask}},
        {"ungroup", [&] { select({ids[0], group}); post(document.get(), UngroupTasks); },
         {UndoManagerAddChanges, lock, unlock, ReloadAllRowsInGantView, SelectTask, MoveRowToVisibleRect}},
        {"connect", [&] { select({ids[3], ids[4]}); post(document.get(), WillConnectTasks, 0); },
         {UndoManagerAddChanges, lock, unlock, ReloadAllRowsInGantView, ReloadAllResourceView, ChangeRelationsCount,
          PConnectTasks}},
        {"paste copies",
         [&] {
             // Selecting is not heard by itself, as the lists of the cases above show, so the
             // SelectTask that comes first here belongs to the copying. A paste also buffers its
             // snapshot and moves it to the list after the unlock, where the commands above add
             // theirs in one go before the lock.
             select({ids[0]});
             receiver->copySelection();
             post(document.get(), MoveCopyInPosition, PositionObject{PositionObject::After, ids[4]}.toVariant());
         },
         {SelectTask, UndoManagerAddProjectToBuffer, lock, unlock, UndoManagerMoveBufferProjectToList,
          ReloadAllRowsInGantView, ReloadAllResourceView, SelectTask, MoveRowToVisibleRect}},
        {"paste text", [&] { receiver->pasteText(QStringLiteral("One\nTwo"), {PositionObject::After, ids[0]}); },
         {UndoManagerAddProjectToBuffer, lock, unlock, UndoManagerMoveBufferProjectToList, ReloadAllRowsInGantView,
          ReloadAllResourceView, SelectTask}},
        {"drop",
         [&] {
             // The drag data is a temporary that lives until the whole call has returned, so the
             // raw pointer stays good throughout the drop.
             receiver->dropTasks(TaskDragData::mimeData(*document, {ids[0]}).get(),
                                 PositionObject{PositionObject::After, ids[4]});
         },
         {UndoManagerAddProjectToBuffer, lock, unlock, UndoManagerMoveBufferProjectToList, ReloadAllRowsInGantView,
          SelectTask}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a new document and history. The recorder is made after this, so it
        // hears nothing of the setup, and it is gone again before the next round takes the
        // document down.
        TearDown();
        SetUp();
        const std::size_t steps = undoSteps();
        HeardByTheViews heard(document.get());
        c.command();
        EXPECT_EQ(heard.take(), c.heard.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(undoSteps(), steps + 1);

        // Undo and redo reload the views as the command did, once, and show
        // the item the command named.
        for (const auto& [command, announced] : {std::pair{WillUndo, PDidUndo}, std::pair{WillRedo, PDidRedo}}) {
            // Taking the names empties the recorder, so undo and redo are each compared on their
            // own. They differ only in the announcement: PDidUndo or PDidRedo.
            post(document.get(), command);
            EXPECT_EQ(heard.take(), QStringList({lock, unlock, ReloadAllRowsInGantView, SelectTask, announced,
                                                 MoveRowToVisibleRect, ReloadAllResourceView})
                                        .join(QLatin1Char(' '))
                                        .toStdString());
        }
        // Undo took one step off and redo put it back, so the count is again what the command
        // left.
        EXPECT_EQ(undoSteps(), steps + 1);
    }
}

TEST_F(EditStepTest, ACommandThatChangesNothingIsHeardAsNothingAndLeavesNoStep)
{
    using namespace Notifications;
    // The cases share one document with no rebuilding between them, which works because each must
    // leave the plan as it found it.
    const CommandCase cases[] = {
        {"an unknown kind", [&] { post(document.get(), WillAddTask, 7); }, {}},
        {"delete without a selection", [&] { select({}); post(document.get(), GDeleteTask); }, {}},
        {"group without a selection", [&] { select({}); post(document.get(), GroupTasks); }, {}},
        {"ungroup without a group", [&] { select({ids[0], ids[3]}); post(document.get(), UngroupTasks); }, {}},
        {"connect one item", [&] { select({ids[0]}); post(document.get(), WillConnectTasks, 0); }, {}},
        {"disconnect one item", [&] { select({ids[0]}); post(document.get(), WillDisconnectTasks); }, {}},
        {"clear no assignments", [&] { select({ids[0]}); post(document.get(), WillClearAssignments); }, {}},
        {"paste an empty pasteboard", [&] { post(document.get(), MoveCopyInPosition, PositionObject{}.toVariant()); }, {}},
        {"paste blank text", [&] { receiver->pasteText(QStringLiteral(" \n\t"), {PositionObject::After, ids[0]}); }, {}},
        // The drop's snapshot is taken before it can tell: it is dropped again,
        // and neither the rows nor the selection hear of it.
        {"drop where the item stands",
         [&] {
             // The fifth task is dropped after the fourth, which is where it already stands.
             receiver->dropTasks(TaskDragData::mimeData(*document, {ids[4]}).get(),
                                 PositionObject{PositionObject::After, ids[3]});
         },
         {UndoManagerAddProjectToBuffer, QStringLiteral("lock"), QStringLiteral("unlock"), UndoManagerCleanBuffer}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The archived bytes cover the document as a whole, so a change that none of the other
        // checks looks at still shows up.
        const QByteArray before = archived(*document);
        const std::size_t steps = undoSteps();
        // The last edited task has to survive as well: a command that gives up must not leave its
        // own item marked as edited.
        const qint64 edited = plan()->lastTaskEditedID();
        HeardByTheViews heard(document.get());
        c.command();
        EXPECT_EQ(heard.take(), c.heard.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(undoSteps(), steps);
        EXPECT_EQ(archived(*document), before);
        EXPECT_EQ(plan()->lastTaskEditedID(), edited);
    }
}

// A step made directly: the edit's own announcements wait under the lock,
// and what it names follows the one reload in the order named.
TEST_F(EditStepTest, TheStepPostsWhatItIsToldInOrderAfterTheReloadAndWorksOutTheCriticalPathOnce)
{
    HeardByTheViews heard(document.get());
    {
        // The braces set the life of the step. Making it takes the snapshot, locks drawing and
        // holds back the critical path; leaving the block unlocks, reloads and posts what was
        // named.
        EditStep step(document.get(), ids[0]);
        EXPECT_TRUE(plan()->blockCalculatingCriticalPath());
        EXPECT_EQ(plan()->lastTaskEditedID(), ids[0]);
        static_cast<Task*>(plan()->taskFromID(ids[0]))->duration(2 * 28800.0);
        // Posted under the lock and so not heard. The one reload recorded after the block is the
        // step's own.
        NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), document.get());
        // Named in a different order from the commands above, with scrolling first and selecting
        // last, so the result shows that the step keeps the caller's order and has none of its
        // own. Nothing named here is posted yet.
        step.then().scrollTo(ids[0]).announce(Notifications::PDidNewTask, ids[0]).select(QVariantList{ids[0]});
        EXPECT_EQ(heard.take(), "UndoManagerAddChanges lock");
    }
    // Scrolling is heard as MoveRowToVisibleRect and selecting as SelectTask, with the
    // announcement between them under the name it was given.
    EXPECT_EQ(heard.take(), "unlock ReloadAllRowsInGantView MoveRowToVisibleRect PDidNewTask SelectTask");
    EXPECT_FALSE(plan()->blockCalculatingCriticalPath());
    EXPECT_FALSE(document->undoRedoManager()->isLocked());
}

} // namespace
