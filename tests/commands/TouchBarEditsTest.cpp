/*
 * Runs the edits for colour, assignment and completion against a whole document and checks what
 * each leaves in the undo history. The usual path is to archive the plan and count the steps, make
 * the edit, compare the count, then undo and compare the archive byte for byte. Edits that change
 * nothing must leave the count alone. Completion goes through a run object that takes many values
 * and records a step only when it is finished or moves on to another item. The fixture's document
 * and history are shared by the helpers and the tests.
 */
#include "DocumentFixture.h"

#include "AppColors.h"
#include "CompletionRun.h"
#include "CriticalPaths.h"
#include "EditStep.h"
#include "ModelFixture.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Staff.h"
#include "TouchBarEdits.h"
#include "UndoRedoManager.h"

#include <optional>

namespace {

// The plan of the storage tests (a group "Phase" of three linked tasks and
// a milestone) with two people, the history listening.
class TouchBarEditsTest : public DocumentTest {
protected:
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    UndoRedoManager* history = nullptr;
    qint64 ann = -1;
    qint64 bob = -1;

    void SetUp() override
    {
        DocumentTest::SetUp();
        addPlan(*document);
        Project* plan = document->project();
        // The second element is a pointer to the fixture's field, so the loop fills ann and bob
        // directly. The counter is raised before the next person is made: if it stood at 5, Ann
        // would get 5, Bob 6, and 7 would be next.
        for (auto [name, id] : {std::pair{"Ann", &ann}, std::pair{"Bob", &bob}}) {
            *id = plan->resourceCurID();
            plan->setResourceCurID(*id + 1);
            plan->addResourcesObject(std::make_unique<Staff>(document.get(), *id, QString::fromLatin1(name)));
        }
        history = document->undoRedoManager();
        history->addNotifications();
        // The plan as the history restores it (dates and derived fields
        // worked out), so that an undo can give it back byte for byte.
        ASSERT_TRUE(TouchBarEdits::recolor(*document, {first(TaskType::Task)->uniqueID()}, Color{}));
        // Takes the warm-up recolour back before the history is reset, so a test starts from the
        // plan as an undo leaves it.
        history->undo();
        history->reset();
    }
    void TearDown() override
    {
        // Undoes addNotifications from SetUp, and does so before the base fixture tears down.
        history->removeNotifications();
        DocumentTest::TearDown();
    }
    // Gives null when the plan has no item of that kind. The tests use the result unchecked, so
    // the plan must hold at least one task, milestone and group.
    TaskProtocolMTG* first(TaskType kind) const
    {
        for (TaskProtocolMTG* item : document->project()->items())
            if (item->kind() == kind)
                return item;
        return nullptr;
    }
    std::vector<qint64> ids(TaskType kind) const
    {
        std::vector<qint64> list;
        for (TaskProtocolMTG* item : document->project()->items())
            if (item->kind() == kind)
                list.push_back(item->uniqueID());
        return list;
    }
    // Tests compare this with a count taken earlier instead of a fixed number, so they don't
    // depend on what the history already holds.
    std::size_t steps() const { return history->undoArr().size(); }
    // Undoing the one step the edit made gives back the state before it.
    void expectOneStepUndoneExactly(const QByteArray& before, std::size_t stepsBefore)
    {
        // Both arguments must be taken before the edit. The undo is really carried out, so the
        // document is back in its earlier state afterwards and a loop can start its next case from
        // there.
        EXPECT_EQ(steps(), stepsBefore + 1);
        history->undo();
        EXPECT_EQ(archived(*document), before);
    }
};

TEST_F(TouchBarEditsTest, ARecolourIsOneStepForAllItemsAndNoneWithoutAChange)
{
    const AppColors::Palette& colors = AppColors::shared().defaultTaskColors();
    const std::vector<qint64> tasks = ids(TaskType::Task);
    ASSERT_GE(tasks.size(), 3u);
    const qint64 milestone = first(TaskType::MileStone)->uniqueID();
    const qint64 group = first(TaskType::Group)->uniqueID();
    std::vector<qint64> all = tasks;
    all.push_back(milestone);
    all.push_back(group);
    // An id twice and one the plan does not hold change nothing more.
    all.push_back(tasks.front());
    all.push_back(987654);

    const QByteArray before = archived(*document);
    const std::size_t stepsBefore = steps();
    ASSERT_TRUE(TouchBarEdits::recolor(*document, all, colors[3]));
    for (qint64 id : all) {
        // The id the plan does not hold gives null here and is passed over; the doubled one is
        // simply checked twice.
        if (const TaskProtocolMTG* item = document->project()->taskFromID(id)) {
            EXPECT_TRUE(isColorEqualToColor(item->color(), colors[3])) << id;
        }
    }
    // The same colour again: no step.
    const std::size_t stepsAfter = steps();
    EXPECT_FALSE(TouchBarEdits::recolor(*document, all, colors[3]));
    EXPECT_EQ(steps(), stepsAfter);
    // Nothing to recolour at all: no step either.
    EXPECT_FALSE(TouchBarEdits::recolor(*document, {}, colors[1]));
    EXPECT_FALSE(TouchBarEdits::recolor(*document, {987654}, colors[1]));
    EXPECT_EQ(steps(), stepsAfter);

    // Also proves that the refused recolours above added nothing: the count must still be one over
    // the start, and a single undo must restore every item.
    expectOneStepUndoneExactly(before, stepsBefore);
}

// A colour moves nothing: the changed rows repaint one by one, no row is
// reloaded and the critical path is not worked out again; the plan stored
// is the one a full edit step gives.
TEST_F(TouchBarEditsTest, ARecolourRepaintsItsRowsOnlyAndStoresWhatAFullStepStores)
{
    // Switched on so that the recolour runs in a plan that has a critical path, where needless
    // work on it could show.
    CriticalPathsArchiveData on;
    on.enabled = true;
    document->projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, document.get()));
    const Color& color = AppColors::shared().defaultTaskColors()[4];
    std::vector<qint64> all = ids(TaskType::Task);
    all.push_back(first(TaskType::MileStone)->uniqueID());
    all.push_back(first(TaskType::Group)->uniqueID());

    RecordingViews views;
    document->setViews(&views);
    PostCounter posts({Notifications::ReloadAllRowsInGantView, Notifications::TaskColorChanged});
    const std::size_t stepsBefore = steps();
    ASSERT_TRUE(TouchBarEdits::recolor(*document, all, color));
    // The recorder is a local, so the document must let go of it before it is destroyed. Detaching
    // here also keeps the later undo out of its calls.
    document->setViews(nullptr);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(posts.count(Notifications::ReloadAllRowsInGantView), 0);
    // Unlike the list in the test above, this one holds each item once, so one post per item
    // equals its size.
    EXPECT_EQ(posts.count(Notifications::TaskColorChanged), static_cast<int>(all.size()));
    EXPECT_FALSE(views.calls.contains(QStringLiteral("rows"))) << views.calls.join(QLatin1Char(' ')).toStdString();

    // Undone and recoloured item by item inside an ordinary edit step, the
    // plan is stored the same.
    const QByteArray recoloured = archived(*document);
    history->undo();
    // Makes sure the undo really changed the stored plan; otherwise the final comparison could
    // pass without the second recolouring doing anything.
    ASSERT_NE(archived(*document), recoloured);
    {
        // The inner block destroys the step before the plan is archived for the comparison.
        EditStep step(document.get(), all.front());
        for (qint64 id : all) {
            TaskProtocolMTG* item = document->project()->taskFromID(id);
            ASSERT_NE(item, nullptr);
            // The colour is set through the concrete type, so each item is asked in turn whether
            // it is a task, a milestone or a group.
            if (Task* task = item->asTask())
                task->color(color);
            else if (MileStone* milestone = item->asMileStone())
                milestone->color(color);
            else if (Group* group = item->asGroup())
                group->color(color);
        }
    }
    EXPECT_EQ(archived(*document), recoloured);
}

TEST_F(TouchBarEditsTest, AnAssignmentToggleIsOneStepAndNothingWithoutItemOrResource)
{
    const qint64 task = first(TaskType::Task)->uniqueID();
    const qint64 milestone = first(TaskType::MileStone)->uniqueID();
    struct Case {
        const char* name;
        qint64 item;
        qint64 resource;
        bool assign;
        bool changes;
    };
    // The first three cases must be refused, the last two must change the plan. "Taking off what
    // is not held" needs Ann to be unassigned at that point, and each case that changes something
    // is undone before the next one starts.
    const Case cases[] = {
        {"no item", 987654, ann, true, false},
        {"no resource", task, 4242, true, false},
        {"taking off what is not held", task, ann, false, false},
        {"assigning to a task", task, ann, true, true},
        {"assigning to a milestone", milestone, bob, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = archived(*document);
        const std::size_t stepsBefore = steps();
        EXPECT_EQ(TouchBarEdits::setAssigned(*document, c.item, c.resource, c.assign), c.changes);
        if (!c.changes) {
            EXPECT_EQ(steps(), stepsBefore);
            EXPECT_EQ(archived(*document), before);
            continue;
        }
        EXPECT_TRUE(document->project()->taskFromID(c.item)->assignmentAmount(c.resource).has_value());
        // Assigning again changes nothing.
        const std::size_t stepsAfter = steps();
        // Passes true instead of c.assign; the cases that get this far are both assignments, so
        // this repeats the edit just made.
        EXPECT_FALSE(TouchBarEdits::setAssigned(*document, c.item, c.resource, true));
        EXPECT_EQ(steps(), stepsAfter);
        expectOneStepUndoneExactly(before, stepsBefore);
    }

    // Taking a held resource off is one step too.
    ASSERT_TRUE(TouchBarEdits::setAssigned(*document, task, ann, true));
    // Archived after the assignment, so undoing the removal must bring back the held resource and
    // not the plan from before it was assigned.
    const QByteArray held = archived(*document);
    const std::size_t stepsHeld = steps();
    ASSERT_TRUE(TouchBarEdits::setAssigned(*document, task, ann, false));
    EXPECT_FALSE(document->project()->taskFromID(task)->assignmentAmount(ann).has_value());
    expectOneStepUndoneExactly(held, stepsHeld);
}

TEST_F(TouchBarEditsTest, ACompletionRunIsOneStepHoweverManyValues)
{
    TaskProtocolMTG* task = first(TaskType::Task);
    const qint64 id = task->uniqueID();
    const QByteArray before = archived(*document);
    const std::size_t stepsBefore = steps();
    std::vector<QString> heard;
    // The token is kept in a local for the length of the test, and the callback counts only posts
    // that concern this document.
    const ObserverToken listening = NotificationCenter::defaultCenter().addObserver(
        Notifications::TTComplation, this, [&](const Notification& n) {
            if (n.concerns(document.get()))
                heard.push_back(n.name());
        });

    CompletionRun run;
    for (int value = 1; value <= 50; ++value) {
        const std::optional<float> now = run.set(*document, id, static_cast<float>(value));
        ASSERT_TRUE(now);
        EXPECT_FLOAT_EQ(*now, static_cast<float>(value));
        // While the run is open nothing is in the history to step back to.
        EXPECT_FALSE(history->canUndo());
    }
    // One post per value, so listeners can follow the run while the history stays still: 50 posts,
    // no step yet.
    EXPECT_EQ(heard.size(), 50u);
    EXPECT_EQ(steps(), stepsBefore);
    // Here the 50 values become one step, and undoing it must go straight back to the plan before
    // the first value, not to 49.
    run.finish();
    EXPECT_FALSE(run.isOpen());
    EXPECT_FLOAT_EQ(document->project()->taskFromID(id)->complited(), 50.0f);
    expectOneStepUndoneExactly(before, stepsBefore);
}

TEST_F(TouchBarEditsTest, ARunThatEndsWhereItBeganLeavesNoStep)
{
    const qint64 id = first(TaskType::Task)->uniqueID();
    const float start = document->project()->taskFromID(id)->complited();
    // Puts one step in the history first, so the check after each run can tell an earlier step
    // that is still there from one that was lost.
    ASSERT_TRUE(TouchBarEdits::recolor(*document, {id}, AppColors::shared().defaultTaskColors()[2]));
    const std::size_t stepsBefore = steps();
    // One run sets only the starting value; the other goes to 30 and 70 and then returns. What
    // counts is where a run ends, not whether it moved on the way.
    for (const std::vector<float>& values : {std::vector<float>{start}, std::vector<float>{30.0f, 70.0f, start}}) {
        CompletionRun run;
        for (float value : values)
            run.set(*document, id, value);
        run.finish();
        EXPECT_EQ(steps(), stepsBefore);
        // The step before the run is still the one undo takes back.
        EXPECT_TRUE(history->canUndo());
    }
    // A press and a release with no value between them.
    CompletionRun pressed;
    // Begin opens the run without a value, and that alone already blocks undo; finishing it then
    // adds no step.
    EXPECT_TRUE(pressed.begin(*document, id));
    EXPECT_FALSE(history->canUndo());
    pressed.finish();
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_FALSE(pressed.begin(*document, first(TaskType::Group)->uniqueID()));
    EXPECT_FALSE(pressed.isOpen());
}

TEST_F(TouchBarEditsTest, MilestonesSnapToTheEndsAndGroupsDoNotMove)
{
    TaskProtocolMTG* milestone = first(TaskType::MileStone);
    const qint64 id = milestone->uniqueID();
    struct Case {
        float value;
        float done;
    };
    // The switch lies between 50 and 51: 50 still gives 0, 51 gives 100. The cases are not undone,
    // so the third sets 100 on a milestone that is already there and must still get the value
    // back.
    for (const Case c : {Case{50.0f, 0.0f}, Case{51.0f, 100.0f}, Case{100.0f, 100.0f}, Case{12.0f, 0.0f}}) {
        SCOPED_TRACE(c.value);
        CompletionRun run;
        const std::optional<float> now = run.set(*document, id, c.value);
        // Finished before the assertion, so the run is closed even when that ends the test early.
        run.finish();
        ASSERT_TRUE(now);
        EXPECT_FLOAT_EQ(*now, c.done);
        EXPECT_FLOAT_EQ(document->project()->taskFromID(id)->complited(), c.done);
    }

    const std::size_t stepsBefore = steps();
    CompletionRun run;
    // A group and an unknown id both give an empty result, and neither may open a run.
    EXPECT_FALSE(run.set(*document, first(TaskType::Group)->uniqueID(), 40.0f));
    EXPECT_FALSE(run.set(*document, 987654, 40.0f));
    EXPECT_FALSE(run.isOpen());
    EXPECT_EQ(steps(), stepsBefore);
}

TEST_F(TouchBarEditsTest, AnotherItemEndsTheRunOfTheFirst)
{
    const std::vector<qint64> tasks = ids(TaskType::Task);
    const std::size_t stepsBefore = steps();
    CompletionRun run;
    run.set(*document, tasks[0], 20.0f);
    run.set(*document, tasks[0], 30.0f);
    // Moving to the second task closes the first run by itself, which is why one step is there
    // before finish is called. Finish then closes the second run and makes it two.
    run.set(*document, tasks[1], 60.0f);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(run.itemID(), tasks[1]);
    run.finish();
    EXPECT_EQ(steps(), stepsBefore + 2);
    // The steps come back in reverse order: first the 60 of the second task, then the first task's
    // run. The first task goes from 30 to 0 in one undo, as its 20 was part of the same run.
    history->undo();
    EXPECT_FLOAT_EQ(document->project()->taskFromID(tasks[1])->complited(), 0.0f);
    EXPECT_FLOAT_EQ(document->project()->taskFromID(tasks[0])->complited(), 30.0f);
    history->undo();
    EXPECT_FLOAT_EQ(document->project()->taskFromID(tasks[0])->complited(), 0.0f);
}

} // namespace
