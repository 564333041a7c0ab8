// Undo and redo as the organiser runs them: the plan put back equals the
// state recorded at that step, and its critical marks equal those a plain
// pass finds over it, whether or not the organiser's own pass ran again.

#include "DocumentFixture.h"
#include "PlanMarks.h"

#include "CVCalendar.h"
#include "DocumentArchive.h"
#include "ProjectSerializingFactory.h"
#include "ProjectSettingsSerializingFactory.h"
#include "CVTimeLines.h"
#include "CVWeekDay.h"
#include "CriticalPaths.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectOrginizer.h"
#include "ProjectSettings.h"
#include "Staff.h"
#include "MileStone.h"
#include "Task.h"
#include "TimeLinesInputs.h"
#include "UndoRedoManager.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

class RestoreIdentityTest : public DocumentTest {
protected:
    // What a plain pass over the plan as it stands finds; the plan keeps
    // those marks, which equal the ones it had when the pass kept them.
    static PlanMarks plainMarksOf(CVDocument& document)
    {
        document.projectSettings()->criticalPath().referencePass(document.project()->direction() == Direction::Forward);
        return marksOf(document);
    }

    // A group of tasks in a chain, loose tasks beside it, the path on.
    static std::unique_ptr<CVDocument> planWithPath(Direction direction)
    {
        std::unique_ptr<CVDocument> document = CVDocument::newDocument();
        addPlan(*document, 6);
        Project* project = document->project();
        for (int i = 0; i < 4; ++i)
            project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Loose %1").arg(i), -1, -1, document.get()));
        project->formWBSStrings();
        CriticalPathsArchiveData on;
        on.enabled = true;
        document->projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, document.get()));
        if (direction != project->direction())
            project->direction(direction);
        project->calculatingCriticalPath(true);
        return document;
    }
    static std::vector<Task*> tasksOf(const CVDocument& document)
    {
        std::vector<Task*> tasks;
        for (TaskProtocolMTG* item : document.project()->items())
            if (auto* task = dynamic_cast<Task*>(item))
                tasks.push_back(task);
        return tasks;
    }
    // One edit as the commands make it: the undo step, then the change.
    static void edit(CVDocument& document, const std::function<void()>& change)
    {
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), &document);
        change();
    }

    // A random edit: a task's duration, a link of any type, or a link's lag.
    static void randomEdit(CVDocument& document, ProjectOrginizer& organizer, std::mt19937& random)
    {
        const std::vector<Task*> tasks = tasksOf(document);
        const auto pick = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
        const int kind = std::uniform_int_distribution<int>(0, 2)(random);
        Project* project = document.project();
        if (kind == 2 && !project->relations().empty()) {
            std::vector<Relation*> links;
            for (const auto& [id, link] : project->relations())
                links.push_back(link);
            Relation* link = links[pick(links.size())];
            const double lag = static_cast<double>(std::uniform_int_distribution<int>(-2, 4)(random)) * 14400.0;
            edit(document, [&] { link->connectionTimeBuffer(lag); });
        } else if (kind == 1) {
            const qint64 from = tasks[pick(tasks.size())]->uniqueID();
            const qint64 to = tasks[pick(tasks.size())]->uniqueID();
            if (from == to)
                return;
            organizer.setSelectedTaskID({from, to});
            organizer.connectFrom(from, to, static_cast<ConnectType>(std::uniform_int_distribution<int>(0, 3)(random)));
        } else {
            Task* task = tasks[pick(tasks.size())];
            const double days = static_cast<double>(std::uniform_int_distribution<int>(1, 9)(random));
            edit(document, [&] { task->duration(days * 28800.0); });
        }
    }

    // Runs `run` over the plan of each seed in each direction, its history
    // emptied, with the organiser and the seed's random source.
    static void forEachSeededPlan(
        unsigned seeds, const std::function<void(CVDocument&, UndoRedoManager&, ProjectOrginizer&, std::mt19937&)>& run)
    {
        for (Direction direction : {Direction::Forward, Direction::Backward}) {
            for (unsigned seed = 1; seed <= seeds; ++seed) {
                SCOPED_TRACE(testing::Message() << "seed " << seed
                                                << (direction == Direction::Forward ? " forward" : " backward"));
                std::unique_ptr<CVDocument> document = planWithPath(direction);
                UndoRedoManager* manager = document->undoRedoManager();
                manager->reset();
                ProjectOrginizer organizer(document.get());
                std::mt19937 random(seed);
                run(*document, *manager, organizer, random);
            }
        }
    }

    struct State {
        ProjectArchiveData plan;
        PlanMarks marks;
    };
    static State stateOf(const CVDocument& document)
    {
        return {document.project()->archiveData(), marksOf(document)};
    }
    // The plan after undo or redo: the recorded state, with the marks a
    // plain pass finds.
    static void expectState(CVDocument& document, const State& expected)
    {
        const PlanMarks marks = marksOf(document);
        EXPECT_TRUE(document.project()->archiveData() == expected.plan);
        EXPECT_EQ(marks, expected.marks);
        EXPECT_EQ(marks, plainMarksOf(document));
    }
};

TEST_F(RestoreIdentityTest, UndoAndRedoGiveBackEachRecordedStateWithItsMarks)
{
    forEachSeededPlan(6, [](CVDocument& document, UndoRedoManager& manager, ProjectOrginizer& organizer,
                        std::mt19937& random) {
        std::vector<State> states{stateOf(document)};
        for (int i = 0; i < 12; ++i) {
            const std::size_t steps = manager.undoArr().size();
            randomEdit(document, organizer, random);
            if (manager.undoArr().size() > steps)
                states.push_back(stateOf(document));
            else
                states.back() = stateOf(document);
        }
        ASSERT_EQ(manager.undoArr().size() + 1, states.size());
        for (std::size_t at = states.size() - 1; at > 0; --at) {
            SCOPED_TRACE(testing::Message() << "undo to state " << at - 1);
            organizer.undo();
            expectState(document, states[at - 1]);
        }
        for (std::size_t at = 1; at < states.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "redo to state " << at);
            organizer.redo();
            expectState(document, states[at]);
        }
    });
}

// The restore's own pass stands only for the plan it was made over: a
// change heard of before the organiser's pass, or an end the items move,
// has the path worked out again.
TEST_F(RestoreIdentityTest, ThePathIsWorkedOutAgainWhenThePlanMovedAfterTheRestore)
{
    std::unique_ptr<CVDocument> document = planWithPath(Direction::Forward);
    ASSERT_NE(document->undoRedoManager(), nullptr);
    ProjectOrginizer organizer(document.get());
    Task* loose = nullptr;
    for (Task* task : tasksOf(*document))
        if (task->title() == QStringLiteral("Loose 0"))
            loose = task;
    ASSERT_NE(loose, nullptr);
    const qint64 looseID = loose->uniqueID();
    edit(*document, [&] { loose->duration(2 * 28800.0); });
    ASSERT_TRUE(document->undoRedoManager()->canUndo());

    // A view that changes the plan while the undo is announced, the path
    // held back as a command of many steps holds it.
    bool changed = false;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::PDidUndo, this, [&](const Notification& notification) {
            if (!notification.concerns(document.get()) || changed)
                return;
            changed = true;
            Project* project = document->project();
            project->setBlockCalculatingCriticalPath(true);
            static_cast<Task*>(project->taskFromID(looseID))->duration(60 * 28800.0);
            project->setBlockCalculatingCriticalPath(false);
        });
    organizer.undo();
    ASSERT_TRUE(changed);
    EXPECT_TRUE(document->project()->taskFromID(looseID)->isCriticalPath());
    EXPECT_EQ(marksOf(*document), plainMarksOf(*document));
}

TEST_F(RestoreIdentityTest, ThePathFollowsTheEndTheItemsGiveNotTheEndAStepHeld)
{
    std::unique_ptr<CVDocument> document = planWithPath(Direction::Forward);
    ASSERT_NE(document->undoRedoManager(), nullptr);
    ProjectOrginizer organizer(document.get());
    Project* project = document->project();
    // A step taken while the plan's end lay well past its items.
    project->setEndDate(*project->endDate() + 30 * 86400.0);
    Task* task = tasksOf(*document).front();
    edit(*document, [&] { task->duration(3 * 28800.0); });
    ASSERT_TRUE(document->undoRedoManager()->canUndo());
    organizer.undo();
    const PlanMarks marks = marksOf(*document);
    EXPECT_GT(criticalCount(marks), 0);
    EXPECT_EQ(marks, plainMarksOf(*document));
}

// A step read back without a repair is one the repair would leave as it
// is; a step that holds what the repair puts right still gets it, and the
// restored plan equals a plain reading of the step's bytes.
TEST_F(RestoreIdentityTest, AStepThatNeedsTheRepairIsStillRepaired)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "rows with a gap" : "as stored");
        std::unique_ptr<CVDocument> document = planWithPath(Direction::Forward);
        UndoRedoManager* manager = document->undoRedoManager();
        std::vector<TaskProtocolMTG*> items = document->project()->items();
        TaskProtocolMTG* last = *std::max_element(items.begin(), items.end(), [](const auto* a, const auto* b) {
            return a->curentPosition() < b->curentPosition();
        });
        const qint64 lastID = last->uniqueID();
        if (damaged)
            last->setCurentPosition(last->curentPosition() + 40);
        const UndoObject step = manager->snapshot();
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(step.project());
        ASSERT_TRUE(read.ok());
        // The step read into a document of its own, as an opened file is.
        std::unique_ptr<CVDocument> other = CVDocument::newDocument();
        ArchiveRead<ProjectSettingsSerializingFactory> settings = DocumentArchive::unarchivedSettings(step.settings);
        ASSERT_TRUE(settings.ok());
        settings.archive->setDocument(other.get());
        other->setProjectSettings(settings.archive->deserializedSettings());
        Project* plain = Project::initWithFactoryObject(read.archive->readBack(), other.get());
        ASSERT_TRUE(manager->restoreProjectWithUndoObject(step));
        Project* restored = document->project();
        EXPECT_TRUE(restored->archiveData() == plain->archiveData());
        // Rows run from 0 without a gap, the last item in the last row.
        EXPECT_EQ(restored->taskFromID(lastID)->curentPosition(), static_cast<qint64>(restored->items().size()) - 1);
    }
}

// What every pass leaves on each item of the plan, by id.
using PassTable = std::map<qint64, TaskProtocolMTG::PassResults>;

PassTable passResultsOf(const Project& project)
{
    PassTable table;
    for (const TaskProtocolMTG* item : project.items())
        table[item->uniqueID()] = item->passResults();
    return table;
}

// The step's stored values read into a document of their own, the path
// worked out there by the plain reading's pass.
PassTable freshReadingOf(const UndoObject& step)
{
    ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(step.project());
    ArchiveRead<ProjectSettingsSerializingFactory> settings = DocumentArchive::unarchivedSettings(step.settings);
    if (!read.ok() || !settings.ok())
        return {};
    std::unique_ptr<CVDocument> other = CVDocument::newDocument();
    settings.archive->setDocument(other.get());
    other->setProjectSettings(settings.archive->deserializedSettings());
    const Project* plain = Project::initWithFactoryObject(read.archive->readBack(), other.get());
    return plain ? passResultsOf(*plain) : PassTable{};
}

// The project and settings bytes a snapshot of the document as it stands
// holds.
std::pair<QByteArray, QByteArray> bytesAsItStands(CVDocument& document)
{
    return {DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document.project(), &document)),
            DocumentArchive::archivedData(
                ProjectSettingsSerializingFactory::initWithSettings(*document.projectSettings(), &document))};
}

// The project bytes a snapshot taken as an edit begins holds: the plan as
// it stands, naming the item it named when the history last heard of it
// (the edit names its own item before it announces itself).
QByteArray bytesBeforeEdit(CVDocument& document, qint64 settledEditedID)
{
    Project* project = document.project();
    const qint64 named = project->lastTaskEditedID();
    project->setLastTaskEditedID(settledEditedID);
    QByteArray bytes = bytesAsItStands(document).first;
    project->setLastTaskEditedID(named);
    return bytes;
}

// Undo and redo keep the state they leave on the other stack, and an edit
// the state it starts from; after a restore that state may be taken from
// the restored step. Either way the kept step holds the bytes a snapshot of
// the state as it stood gives, and restoring it gives that state back, in a
// random walk through the history with changes the history does not record
// between the moves: a command's inner steps, and another item named as
// the last edited one, which counts as no change.
TEST_F(RestoreIdentityTest, TheStateLeftOnTheOtherStackIsTheStateAsItStood)
{
    forEachSeededPlan(6, [](CVDocument& document, UndoRedoManager& manager, ProjectOrginizer& organizer,
                        std::mt19937& random) {
        for (int i = 0; i < 10; ++i)
            randomEdit(document, organizer, random);
        const auto chance = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(random) == 0; };
        const auto move = [&](bool undo) { undo ? organizer.undo() : organizer.redo(); };
        const auto anyTask = [&] {
            const std::vector<Task*> tasks = tasksOf(document);
            return tasks[std::uniform_int_distribution<std::size_t>(0, tasks.size() - 1)(random)];
        };
        // The item named when the history last heard of a change or moved.
        qint64 settled = document.project()->lastTaskEditedID();
        int edits = 0;
        for (int round = 0; round < 30; ++round) {
            if (chance(4)) {
                // A change inside a command of many steps: heard of, not recorded.
                Task* task = anyTask();
                NotificationCenter& center = NotificationCenter::defaultCenter();
                center.post(Notifications::RefrashLockAllDrawNotifications, true, &document);
                task->duration(static_cast<double>(std::uniform_int_distribution<int>(1, 9)(random)) * 28800.0);
                center.post(Notifications::RefrashLockAllDrawNotifications, false, &document);
                settled = document.project()->lastTaskEditedID();
            }
            if (chance(3))
                document.project()->setLastTaskEditedID(anyTask()->uniqueID());
            const bool undo = manager.canUndo() && (!manager.canRedo() || chance(2));
            if (!undo && !manager.canRedo())
                break;
            SCOPED_TRACE(testing::Message() << "round " << round << (undo ? " undo" : " redo"));
            const auto [project, settings] = bytesAsItStands(document);
            const ProjectArchiveData state = document.project()->archiveData();
            move(undo);
            settled = document.project()->lastTaskEditedID();
            const UndoObject& kept = undo ? manager.redoArr().back() : manager.undoArr().back();
            EXPECT_TRUE(kept.project() == project);
            EXPECT_TRUE(kept.settings == settings);
            if (chance(2)) {
                move(!undo);
                settled = document.project()->lastTaskEditedID();
                EXPECT_TRUE(document.project()->archiveData() == state);
            }
            if (chance(3)) {
                if (chance(2))
                    document.project()->setLastTaskEditedID(anyTask()->uniqueID());
                // A recorded edit right after the move.
                const QByteArray before = bytesBeforeEdit(document, settled);
                const std::size_t steps = manager.undoArr().size();
                randomEdit(document, organizer, random);
                if (manager.undoArr().size() == steps)
                    continue;
                ++edits;
                settled = document.project()->lastTaskEditedID();
                EXPECT_TRUE(manager.undoArr().back().project() == before);
                EXPECT_FALSE(manager.canRedo());
                if (chance(2)) {
                    organizer.undo();
                    settled = document.project()->lastTaskEditedID();
                    EXPECT_TRUE(bytesAsItStands(document).first == before);
                }
            }
        }
        EXPECT_GT(edits, 0);
    });
}

// After a restore, another item named as the last edited one, with no
// change counted, is part of the state undo and redo leave on the other
// stack; an edit starts from the item named when the history last heard of
// a change, as a snapshot taken then holds.
TEST_F(RestoreIdentityTest, AnItemNamedAfterARestoreStaysWithTheStateItWasNamedIn)
{
    for (bool undoAgain : {true, false}) {
        SCOPED_TRACE(undoAgain ? "undo again" : "redo");
        std::unique_ptr<CVDocument> document = planWithPath(Direction::Forward);
        UndoRedoManager* manager = document->undoRedoManager();
        ProjectOrginizer organizer(document.get());
        const std::vector<Task*> tasks = tasksOf(*document);
        const qint64 otherID = tasks[3]->uniqueID();
        edit(*document, [&] { tasks[0]->duration(4 * 28800.0); });
        edit(*document, [&] { tasks[1]->duration(5 * 28800.0); });
        organizer.undo();
        ASSERT_NE(document->project()->lastTaskEditedID(), otherID);
        document->project()->setLastTaskEditedID(otherID);
        const QByteArray named = bytesAsItStands(*document).first;
        undoAgain ? organizer.undo() : organizer.redo();
        const UndoObject& left = undoAgain ? manager->redoArr().back() : manager->undoArr().back();
        EXPECT_TRUE(left.project() == named);
        // Back to that state: it names the item again.
        undoAgain ? organizer.redo() : organizer.undo();
        EXPECT_EQ(document->project()->lastTaskEditedID(), otherID);
        EXPECT_TRUE(bytesAsItStands(*document).first == named);
    }
}

// A restore that had to put the stored values right leaves a plan that
// stores other values than the step: the next undo keeps the plan as it
// stands, not the step.
TEST_F(RestoreIdentityTest, ARepairedRestoreIsNotKeptAsTheStep)
{
    std::unique_ptr<CVDocument> document = planWithPath(Direction::Forward);
    UndoRedoManager* manager = document->undoRedoManager();
    ProjectOrginizer organizer(document.get());
    Task* first = tasksOf(*document).front();
    edit(*document, [&] { first->duration(5 * 28800.0); });
    ASSERT_TRUE(manager->canUndo());
    // Rows with a gap, which the reading closes.
    std::vector<TaskProtocolMTG*> items = document->project()->items();
    TaskProtocolMTG* last = *std::max_element(items.begin(), items.end(), [](const auto* a, const auto* b) {
        return a->curentPosition() < b->curentPosition();
    });
    last->setCurentPosition(last->curentPosition() + 40);
    const UndoObject damaged = manager->snapshot();
    ASSERT_TRUE(manager->restoreProjectWithUndoObject(damaged));
    const auto [project, settings] = bytesAsItStands(*document);
    ASSERT_FALSE(project == damaged.project());
    organizer.undo();
    EXPECT_TRUE(manager->redoArr().back().project() == project);
}

// A step carries the marks of the plan it was taken from, and the restore
// takes them over: every item ends with what a fresh reading of the step
// works out, field for field, after every kind of edit, both ways.
TEST_F(RestoreIdentityTest, MarksCarriedByAStepEqualAFreshReadingOfIt)
{
    forEachSeededPlan(8, [](CVDocument& document, UndoRedoManager& manager, ProjectOrginizer& organizer,
                        std::mt19937& random) {
        int carried = 0;
        for (int i = 0; i < 12; ++i) {
            const std::size_t steps = manager.undoArr().size();
            randomEdit(document, organizer, random);
            if (manager.undoArr().size() == steps)
                continue;
            for (bool undo : {true, false}) {
                SCOPED_TRACE(testing::Message() << "edit " << i << (undo ? " undone" : " redone"));
                // A detached copy of the step: the restore takes its objects.
                const UndoObject step = (undo ? manager.undoArr().back() : manager.redoArr().back()).detached();
                carried += step.criticalMarks ? 1 : 0;
                const PassTable fresh = freshReadingOf(step);
                ASSERT_FALSE(fresh.empty());
                undo ? organizer.undo() : organizer.redo();
                EXPECT_TRUE(passResultsOf(*document.project()) == fresh);
                EXPECT_EQ(marksOf(document), plainMarksOf(document));
            }
        }
        // Steps taken while the path stood carried their marks.
        EXPECT_GT(carried, 0);
    });
}

// Marks the plan no longer stands at are not carried: a change that left
// the path as it was (a command of many steps holding it back) has the
// restore work the path out again.
TEST_F(RestoreIdentityTest, MarksLeftBehindByAChangeAreNotCarried)
{
    struct Case {
        const char* name;
        std::function<void(CVDocument&)> change;
    };
    const auto firstTask = [](CVDocument& document) { return tasksOf(document).front(); };
    const std::vector<Case> cases{
        {"a task's duration", [&](CVDocument& document) { firstTask(document)->duration(7 * 28800.0); }},
        {"a link made",
         [&](CVDocument& document) {
             ProjectOrginizer organizer(&document);
             const std::vector<Task*> tasks = tasksOf(document);
             const std::size_t links = document.project()->relations().size();
             organizer.setSelectedTaskID({tasks.back()->uniqueID(), tasks.front()->uniqueID()});
             organizer.connectFrom(tasks.back()->uniqueID(), tasks.front()->uniqueID(), ConnectType::FS);
             ASSERT_EQ(document.project()->relations().size(), links + 1);
         }},
        {"the plan's end moved",
         [](CVDocument& document) {
             Project* project = document.project();
             project->setEndDate(*project->endDate() + 20 * 86400.0);
         }},
        {"the direction turned",
         [](CVDocument& document) {
             Project* project = document.project();
             project->setDirection(project->direction() == Direction::Forward ? Direction::Backward
                                                                                : Direction::Forward);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVDocument> document = planWithPath(Direction::Forward);
        document->undoRedoManager()->reset();
        Project* project = document->project();
        EXPECT_NE(project->standingCriticalMarks(), nullptr);
        project->setBlockCalculatingCriticalPath(true);
        project->setBlockSaveBoffer(true);
        c.change(*document);
        project->setBlockSaveBoffer(false);
        project->setBlockCalculatingCriticalPath(false);
        EXPECT_EQ(project->standingCriticalMarks(), nullptr);
        // The next edit's step holds the plan as it is, without marks, and
        // its restore works them out.
        edit(*document, [&] { tasksOf(*document).back()->duration(2 * 28800.0); });
        ASSERT_TRUE(document->undoRedoManager()->canUndo());
        EXPECT_EQ(document->undoRedoManager()->undoArr().back().criticalMarks, nullptr);
        ProjectOrginizer organizer(document.get());
        organizer.undo();
        EXPECT_EQ(marksOf(*document), plainMarksOf(*document));
    }
}

// A restore hands the replaced plan's time lines over only when the plan
// put back builds the very same ones: every answer they give equals a fresh
// engine's over the restored plan, whichever way the step went.
class RestoredTimeLinesTest : public RestoreIdentityTest {
protected:
    struct Plan {
        std::unique_ptr<CVDocument> document;
        qint64 personID = -1;
        qint64 staffedID = -1;
        qint64 otherID = -1;
    };
    // The chain with a person of an own calendar on its first task.
    static Plan staffedPlan()
    {
        Plan plan{planWithPath(Direction::Forward)};
        CVDocument& document = *plan.document;
        Project* project = document.project();
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        auto person = std::make_unique<Staff>(&document, id, QStringLiteral("Ann"));
        Staff* stored = person.get();
        project->addResourcesObject(std::move(person));
        project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &document));
        const std::vector<Task*> tasks = tasksOf(document);
        Task* staffed = tasks.front();
        staffed->addResourceWithID(id);
        staffed->setAssigment(100.0, id);
        project->refreshAllTasks();
        plan.personID = id;
        plan.staffedID = staffed->uniqueID();
        plan.otherID = tasks.back()->uniqueID();
        return plan;
    }
    static Staff* person(const Plan& plan)
    {
        return dynamic_cast<Staff*>(plan.document->project()->resourceFromID(plan.personID));
    }
    static Task* task(const Plan& plan, qint64 id)
    {
        return dynamic_cast<Task*>(plan.document->project()->taskFromID(id));
    }
    // Makes the `nth` working day of the week a day off in the calendar with
    // that id; a calendar with no week of its own gets the project's first.
    static void dayOff(Project& project, qint64 calendarID, int nth)
    {
        CVCalendar* calendar = project.calendaFromID(calendarID, false);
        ASSERT_NE(calendar, nullptr);
        if (calendar->weekDays().empty())
            calendar->setWeekDays(project.calendaFromID(*project.calendarUID(), false)->weekDays());
        for (CVWeekDay& day : calendar->weekDays()) {
            if (day.isDayWorking() && nth-- == 0) {
                day.setIsDayWorking(false);
                break;
            }
        }
        ASSERT_LT(nth, 0) << "no such working day";
        calendar->refreshWeekIntervals();
        project.calendarsWasChanged({calendar});
    }

    // The restored plan's engine answers as one built anew over it.
    static void expectFreshAnswers(CVDocument& document)
    {
        Project* project = document.project();
        CVTimeLines* kept = project->timeLines();
        ASSERT_NE(kept, nullptr);
        std::unique_ptr<CVTimeLines> fresh = CVTimeLines::initWithNewDocument(&document);
        const double from = *project->startDate();
        for (TaskProtocolMTG* item : project->items()) {
            SCOPED_TRACE(item->title().toStdString());
            for (double amount : {28800.0, 5 * 28800.0, 40 * 28800.0}) {
                EXPECT_EQ(kept->addWorkTimeIntervalDuration(item, amount, from, false, true).resultDate,
                          fresh->addWorkTimeIntervalDuration(item, amount, from, false, true).resultDate);
                EXPECT_EQ(kept->addWorkTimeIntervalEffort(item, amount, from, false, true).resultDate,
                          fresh->addWorkTimeIntervalEffort(item, amount, from, false, true).resultDate);
                const double until = from + 200 * 86400.0;
                EXPECT_EQ(kept->minusWorkTimeIntervalEffort(item, amount, until, true, false).resultDate,
                          fresh->minusWorkTimeIntervalEffort(item, amount, until, true, false).resultDate);
                EXPECT_EQ(kept->workSeconds(item, from, from + amount * 3.0),
                          fresh->workSeconds(item, from, from + amount * 3.0));
            }
        }
    }
};

TEST_F(RestoredTimeLinesTest, KeptOnlyWhileTheRestoredPlanWouldBuildTheSameLines)
{
    struct Case {
        const char* name;
        std::function<void(const Plan&)> change;
        // Whether the plans before and after the change build equal lines.
        bool sameLines;
    };
    const std::vector<Case> cases{
        {"a task's duration", [](const Plan& plan) { task(plan, plan.otherID)->duration(4 * 28800.0); }, true},
        {"a working day off in the project calendar",
         [](const Plan& plan) {
             Project& project = *plan.document->project();
             dayOff(project, *project.calendarUID(), 2);
         },
         false},
        {"a working day off in the person's calendar",
         [](const Plan& plan) { dayOff(*plan.document->project(), *person(plan)->calendarID(), 1); }, false},
        {"the person's productivity halved", [](const Plan& plan) { person(plan)->productivity(50.0); }, false},
        {"the person's units lowered", [](const Plan& plan) { person(plan)->unit(50.0); }, false},
        {"the person taken off the only task they work on",
         [](const Plan& plan) {
             Task* staffed = task(plan, plan.staffedID);
             staffed->removeResourceWithID(plan.personID);
             plan.document->project()->refreshAllTasks();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = staffedPlan();
        CVDocument& document = *plan.document;
        ProjectOrginizer organizer(&document);
        document.undoRedoManager()->reset();
        // The person's calendar is in use, the lines filled as edits fill them.
        expectFreshAnswers(document);
        edit(document, [&] { c.change(plan); });
        ASSERT_TRUE(document.undoRedoManager()->canUndo());
        expectFreshAnswers(document);
        for (bool undo : {true, false}) {
            SCOPED_TRACE(undo ? "undo" : "redo");
            // A line no plan asks for tells the engine handed over from a new one.
            const QString marker = QStringLiteral("kept-engine-marker");
            document.project()->timeLines()->updateCalendarLineWithTask(nullptr, marker);
            undo ? organizer.undo() : organizer.redo();
            EXPECT_EQ(document.project()->timeLines()->hasValuesLine(marker), c.sameLines);
            expectFreshAnswers(document);
        }
    }
}

// The calendars in use are those of the people on tasks and milestones, in
// a group or not; a group adds none of its own.
TEST_F(RestoredTimeLinesTest, InputsHoldTheCalendarsOfThePeopleOnEveryKindOfItem)
{
    Plan plan = staffedPlan();
    CVDocument& document = *plan.document;
    Project* project = document.project();
    const auto addPerson = [&](const QString& name) {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        auto person = std::make_unique<Staff>(&document, id, name);
        Staff* stored = person.get();
        project->addResourcesObject(std::move(person));
        project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &document));
        return stored;
    };
    Staff* onMilestone = addPerson(QStringLiteral("Bo"));
    Staff* onLooseTask = addPerson(QStringLiteral("Cy"));
    Staff* onNothing = addPerson(QStringLiteral("Di"));
    auto milestone = MileStone::initWithDefaultsAndTitle(QStringLiteral("Review"), -1, -1, &document);
    milestone->addResourceWithID(onMilestone->uniqueID());
    milestone->setAssigment(100.0, onMilestone->uniqueID());
    project->addTasksObject(std::move(milestone));
    Task* loose = task(plan, plan.otherID);
    ASSERT_EQ(loose->father(), -1);
    loose->addResourceWithID(onLooseTask->uniqueID());
    loose->setAssigment(100.0, onLooseTask->uniqueID());
    Staff* inGroup = addPerson(QStringLiteral("Ed"));
    const std::vector<Task*> tasks = tasksOf(document);
    const auto grouped = std::find_if(tasks.begin(), tasks.end(), [](const Task* t) { return t->father() != -1; });
    ASSERT_NE(grouped, tasks.end());
    (*grouped)->addResourceWithID(inGroup->uniqueID());
    (*grouped)->setAssigment(100.0, inGroup->uniqueID());
    project->formWBSStrings();
    project->refreshAllTasks();

    const std::optional<TimeLinesInputs> inputs = TimeLinesInputs::of(*project);
    ASSERT_TRUE(inputs);
    const std::set<qint64> expected{*person(plan)->calendarID(), *onMilestone->calendarID(),
                                    *onLooseTask->calendarID(), *inGroup->calendarID()};
    EXPECT_EQ(inputs->assignedCalendars, expected);
    EXPECT_EQ(inputs->assignedCalendars.count(*onNothing->calendarID()), 0u);
}

// A moved start leaves the engine built around the old one; an undo after
// it builds the restored plan's own, and the next undo keeps that one.
TEST_F(RestoredTimeLinesTest, AnEngineBuiltAroundAnEarlierStartIsNotKept)
{
    Plan plan = staffedPlan();
    CVDocument& document = *plan.document;
    ProjectOrginizer organizer(&document);
    document.undoRedoManager()->reset();
    Project* project = document.project();
    const double moved = *project->startDate() + 30 * 86400.0;
    edit(document, [&] { project->startDate(moved); });
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "engine of the moved start" : "engine of the first start");
        edit(document, [&] { task(plan, plan.otherID)->duration((kept ? 3 : 4) * 28800.0); });
        const QString marker = QStringLiteral("kept-engine-marker");
        document.project()->timeLines()->updateCalendarLineWithTask(nullptr, marker);
        organizer.undo();
        EXPECT_EQ(*document.project()->startDate(), moved);
        EXPECT_EQ(document.project()->timeLines()->hasValuesLine(marker), kept);
        expectFreshAnswers(document);
    }
}

// A person, or the one item they work on, leaving the plan through the
// document: the chain after it moves, and the plan stands where a whole
// re-date puts it, with the marks a plain pass finds; undo gives back the
// plan with the person, redo the plan without.
TEST_F(RestoredTimeLinesTest, APersonOrTheirItemLeavingPlacesThePlanAndUndoGivesItBack)
{
    struct Case {
        const char* name;
        std::function<void(const Plan&)> change;
    };
    const std::vector<Case> cases{
        {"the person deleted", [](const Plan& plan) { plan.document->project()->removeResource(plan.personID); }},
        {"the person removes self", [](const Plan& plan) { person(plan)->killSelf(); }},
        {"the person's item deleted",
         [](const Plan& plan) { plan.document->project()->removeTask(plan.staffedID); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = staffedPlan();
        CVDocument& document = *plan.document;
        Project* project = document.project();
        // Ann works four days a week: her task takes longer than the
        // project's calendar would make it.
        dayOff(*project, *person(plan)->calendarID(), 0);
        task(plan, plan.staffedID)->duration(10 * 28800.0);
        ProjectOrginizer organizer(&document);
        document.undoRedoManager()->reset();
        const State before = stateOf(document);
        const double endBefore = *project->endDate();
        edit(document, [&] { c.change(plan); });
        ASSERT_TRUE(document.undoRedoManager()->canUndo());
        const State after = stateOf(document);
        EXPECT_LT(*project->endDate(), endBefore) << "the chain followed the shorter or missing task";
        EXPECT_EQ(after.marks, plainMarksOf(document));
        project->refreshAllTasks();
        EXPECT_TRUE(project->archiveData() == after.plan) << "a whole re-date moved something";
        EXPECT_EQ(marksOf(document), plainMarksOf(document));
        organizer.undo();
        expectState(document, before);
        EXPECT_EQ(*document.project()->endDate(), endBefore);
        organizer.redo();
        expectState(document, after);
    }
}

} // namespace
