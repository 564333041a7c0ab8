#include "BinaryPlistReader.h"
#include "BinaryPlistWriter.h"
#include "DateHelper.h"
#include "DocumentFixture.h"
#include "ErrorsTold.h"

#include "CVCalendar.h"
#include "InMemoryDocument.h"
#include "Materials.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectSettings.h"
#include "ProjectViews.h"
#include "Staff.h"
#include "UndoRedoManager.h"
#include "UserDefaults.h"

#include <functional>
#include <random>

namespace {

class UndoRedoManagerTest : public DocumentTest {
protected:
    std::unique_ptr<CVDocument> document;
    UndoRedoManager* manager = nullptr;

    void SetUp() override
    {
        DocumentTest::SetUp();
        document = CVDocument::newDocument();
        addPlan(*document, 4);
        manager = document->undoRedoManager();
    }
    void post(const QString& name, const QVariant& object = QVariant())
    {
        NotificationCenter::defaultCenter().post(name, object, document.get());
    }
    // A change that announces nothing itself.
    void change(double days)
    {
        document->project()->setBlockSaveBoffer(true);
        firstTask(*document)->duration(days * 28800.0);
        document->project()->setBlockSaveBoffer(false);
    }
    // One step as the commands take it: the announcement, then the change.
    void edit(double days)
    {
        post(Notifications::UndoManagerAddChanges);
        change(days);
    }
    // A task of the live plan drawn from `random`.
    Task* anyTask(std::mt19937& random) const
    {
        std::vector<Task*> tasks;
        for (TaskProtocolMTG* item : document->project()->items())
            if (auto* task = dynamic_cast<Task*>(item))
                tasks.push_back(task);
        return tasks[random() % tasks.size()];
    }
    // An edit of `task` of the `kind` drawn: its length, completion or
    // colour (0 to 2), or else the plan's start.
    void randomEdit(std::mt19937& random, Task* task, std::size_t kind)
    {
        switch (kind) {
        case 0:
            task->duration(static_cast<double>(1 + random() % 10) * 28800.0);
            break;
        case 1:
            task->complited(static_cast<float>(random() % 101));
            break;
        case 2:
            task->color(Color::fromBytes(static_cast<int>(random() % 256), 40, 80));
            break;
        default:
            // One of the task's links takes another lag, or the plan another
            // start.
            if (!task->relations().empty() && random() % 2 == 0) {
                Relation* link = document->project()->relation(*task->relations().begin());
                link->connectionTimeBuffer(static_cast<double>(random() % 5) * 3600.0);
            } else {
                document->project()->startDate(
                    DateHelper::dateFrom(2024, 3, 4 + static_cast<int>(random() % 20), 8));
            }
            break;
        }
    }
    std::unique_ptr<Project> baseline()
    {
        return ProjectSerializingFactory::initWithProject(*document->project(), document.get())
            .deserializedProjectCopy();
    }
};

TEST_F(UndoRedoManagerTest, AnnouncementsForAnotherDocumentOrNoneRecordNothing)
{
    CVDocument* other = CVDocument::newDocument().release();
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), other);
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), nullptr);
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), other);
    EXPECT_TRUE(manager->undoArr().empty());
    EXPECT_FALSE(manager->hasBuffer());
    delete other;
}

TEST_F(UndoRedoManagerTest, TheBufferRulesOfMultiStepChanges)
{
    // Blocked: no step, but a buffer is still taken.
    document->project()->setBlockSaveBoffer(true);
    post(Notifications::UndoManagerAddChanges);
    EXPECT_TRUE(manager->undoArr().empty());
    post(Notifications::UndoManagerAddProjectToBuffer);
    EXPECT_TRUE(manager->hasBuffer());
    document->project()->setBlockSaveBoffer(false);
    post(Notifications::UndoManagerCleanBuffer);
    EXPECT_FALSE(manager->hasBuffer());

    // Two buffers in a row keep the second; single steps inside add nothing.
    post(Notifications::UndoManagerAddProjectToBuffer);
    change(2);
    const QByteArray second = archived(*document);
    post(Notifications::UndoManagerAddProjectToBuffer);
    edit(3);
    EXPECT_TRUE(manager->undoArr().empty());
    post(Notifications::UndoManagerMoveBufferProjectToList);
    ASSERT_EQ(manager->undoArr().size(), 1u);
    EXPECT_EQ(manager->undoArr().back().project() + manager->undoArr().back().settings, second);

    // Keeping without a buffer records nothing yet empties redo and edits.
    manager->undo();
    ASSERT_EQ(manager->redoArr().size(), 1u);
    post(Notifications::UndoManagerMoveBufferProjectToList);
    EXPECT_TRUE(manager->undoArr().empty());
    EXPECT_TRUE(manager->redoArr().empty());
    EXPECT_TRUE(document->isDocumentEdited());

    // Nothing to undo or redo: nothing happens.
    const QByteArray before = archived(*document);
    manager->undo();
    manager->redo();
    EXPECT_EQ(archived(*document), before);
}

// Before each snapshot of a change the chart's place goes into the
// settings, so that the step holds where the change was made; undo and redo
// take their snapshot of the present without asking.
TEST_F(UndoRedoManagerTest, EachStepHoldsThePlaceOfTheChart)
{
    struct Views : ProjectViews {
        std::optional<QPointF> offset;
        void refreshTreeTasks() override {}
        void insertTaskToTree(qint64, qint64, qint64) override {}
        void reDrawAllRow() override {}
        void deselectLastSelectedRow() override {}
        void drawRows() override {}
        void reloadData() override {}
        void moveButtonState() override {}
        std::optional<QPointF> chartScrollOffset() const override { return offset; }
    } views;
    document->setViews(&views);
    // Without a chart nothing is stored.
    edit(2);
    EXPECT_EQ(document->projectSettings()->positon(), QPointF());

    views.offset = QPointF(10.0, 20.0);
    edit(3);
    EXPECT_EQ(document->projectSettings()->positon(), QPointF(10.0, 20.0));
    views.offset = QPointF(30.0, 40.0);
    post(Notifications::UndoManagerAddProjectToBuffer);
    change(4);
    post(Notifications::UndoManagerMoveBufferProjectToList);
    EXPECT_EQ(document->projectSettings()->positon(), QPointF(30.0, 40.0));

    views.offset = QPointF(50.0, 60.0);
    manager->undo();
    EXPECT_EQ(document->projectSettings()->positon(), QPointF(30.0, 40.0));
    manager->undo();
    EXPECT_EQ(document->projectSettings()->positon(), QPointF(10.0, 20.0));
    manager->redo();
    EXPECT_EQ(document->projectSettings()->positon(), QPointF(30.0, 40.0));
    document->setViews(nullptr);
}

// A bracketed change taken back leaves the plan, the history and the edited
// mark as they were before it, whether the document was edited or not; with
// nothing buffered it does nothing.
TEST_F(UndoRedoManagerTest, ABufferedChangeTakenBackLeavesNoTrace)
{
    for (const bool editedBefore : {false, true}) {
        SCOPED_TRACE(editedBefore ? "edited before" : "as saved before");
        manager->reset();
        if (editedBefore)
            edit(2);
        ASSERT_EQ(document->isDocumentEdited(), editedBefore);
        const QByteArray before = archived(*document);
        const std::size_t undoSteps = manager->undoArr().size();
        const std::size_t redoSteps = manager->redoArr().size();
        const quint64 state = manager->currentStateID();

        post(Notifications::UndoManagerAddProjectToBuffer);
        firstTask(*document)->duration(9 * 28800.0);
        ASSERT_NE(archived(*document), before);
        ASSERT_TRUE(document->isDocumentEdited());
        post(Notifications::UndoManagerRestoreBuffer);
        EXPECT_EQ(archived(*document), before);
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_EQ(manager->undoArr().size(), undoSteps);
        EXPECT_EQ(manager->redoArr().size(), redoSteps);
        EXPECT_EQ(manager->currentStateID(), state);
        EXPECT_EQ(document->isDocumentEdited(), editedBefore);

        // Nothing buffered: the live plan stays as it is.
        change(5);
        const QByteArray changed = archived(*document);
        post(Notifications::UndoManagerRestoreBuffer);
        EXPECT_EQ(archived(*document), changed);
    }
}

// A change of many steps (a drag) keeps the state it started from until it
// ends; undo or redo under it would be lost to its cancel, which puts that
// state back, so both wait until the change is kept or taken back.
TEST_F(UndoRedoManagerTest, UndoAndRedoWaitWhileABufferedChangeIsOpen)
{
    edit(2);
    edit(3);
    manager->undo();
    ASSERT_TRUE(manager->canUndo());
    ASSERT_TRUE(manager->canRedo());
    const QByteArray before = archived(*document);

    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "taken back");
        const std::size_t undoSteps = manager->undoArr().size();
        const std::size_t redoSteps = manager->redoArr().size();
        post(Notifications::UndoManagerAddProjectToBuffer);
        firstTask(*document)->duration(7 * 28800.0);
        const QByteArray during = archived(*document);
        EXPECT_FALSE(manager->canUndo());
        EXPECT_FALSE(manager->canRedo());
        manager->undo();
        manager->redo();
        EXPECT_EQ(archived(*document), during);
        EXPECT_EQ(manager->undoArr().size(), undoSteps);
        EXPECT_EQ(manager->redoArr().size(), redoSteps);
        ASSERT_TRUE(manager->hasBuffer());

        post(kept ? Notifications::UndoManagerMoveBufferProjectToList : Notifications::UndoManagerRestoreBuffer);
        EXPECT_TRUE(manager->canUndo());
        if (!kept) {
            // The history stands as before the change, redo included.
            EXPECT_EQ(archived(*document), before);
            EXPECT_TRUE(manager->canRedo());
            EXPECT_EQ(manager->undoArr().size(), undoSteps);
        } else {
            // The kept change is the newest step; undoing it gives the state before.
            EXPECT_EQ(manager->undoArr().size(), undoSteps + 1);
            manager->undo();
            EXPECT_EQ(archived(*document), before);
        }
    }
}

TEST_F(UndoRedoManagerTest, TheLockNestsAndOneEditTakesOneSnapshot)
{
    post(Notifications::RefrashLockAllDrawNotifications, true);
    post(Notifications::RefrashLockAllDrawNotifications, true);
    post(Notifications::RefrashLockAllDrawNotifications, false);
    EXPECT_TRUE(manager->isLocked()) << "an inner change's unlock does not end the outer lock";
    edit(2);
    EXPECT_TRUE(manager->undoArr().empty());
    post(Notifications::RefrashLockAllDrawNotifications, false);
    EXPECT_FALSE(manager->isLocked());
    post(Notifications::RefrashLockAllDrawNotifications, false);
    EXPECT_FALSE(manager->isLocked()) << "an unlock too many does not lock";

    // An edit that announces itself twice before changing is one step.
    post(Notifications::UndoManagerAddChanges);
    post(Notifications::UndoManagerAddChanges);
    change(6);
    EXPECT_EQ(manager->undoArr().size(), 1u);
    // A model edit that locks and announces inside its own change as well.
    firstTask(*document)->duration(7 * 28800.0);
    EXPECT_EQ(manager->undoArr().size(), 2u);
}

TEST_F(UndoRedoManagerTest, UndoThenRedoOfRandomEditsGivesBackEveryStateExactly)
{
    QString error;
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
    std::mt19937 random(20240304);
    std::vector<QByteArray> states{archived(*document)};
    for (int step = 0; step < 40; ++step) {
        Task* task = anyTask(random);
        switch (random() % 4) {
        case 0:
            task->duration(static_cast<double>(1 + random() % 10) * 28800.0);
            break;
        case 1:
            task->complited(static_cast<float>(random() % 101));
            break;
        case 2:
            document->project()->startDate(DateHelper::dateFrom(2024, 3, 4 + static_cast<int>(random() % 20), 8));
            break;
        default:
            // A title edit announces itself as a change but records no step.
            post(Notifications::UndoManagerAddChanges);
            task->title(QStringLiteral("Title %1").arg(random()));
            break;
        }
        const QByteArray now = archived(*document);
        if (now != states.back())
            states.push_back(now);
    }
    ASSERT_EQ(manager->undoArr().size() + 1, states.size()) << "one step per edit that changed the plan";
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        manager->undo();
        ASSERT_EQ(archived(*document), states[i - 1]) << "after undoing to state " << i - 1;
    }
    EXPECT_FALSE(document->isDocumentEdited()) << "back at the state that was saved";
    for (std::size_t i = 1; i < states.size(); ++i) {
        manager->redo();
        ASSERT_EQ(archived(*document), states[i]) << "after redoing to state " << i;
    }
    EXPECT_TRUE(document->isDocumentEdited());
    // A new step empties the redo stack.
    manager->undo();
    edit(9);
    EXPECT_TRUE(manager->redoArr().empty());
}

// Each step shares the archive objects of the items that did not change
// with the step before it, and holds the bytes of the whole plan as it stood
// before the edit, through undo and redo between the edits too.
TEST_F(UndoRedoManagerTest, EveryStepHoldsTheBytesOfTheWholePlanBeforeItsEdit)
{
    addPlan(*document, 5);
    std::mt19937 random(11);
    int recorded = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        Task* task = anyTask(random);
        const std::size_t kind = random() % 6;
        if (kind == 4) {
            manager->undo();
            continue;
        }
        if (kind == 5) {
            manager->redo();
            continue;
        }
        const QByteArray before =
            DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document->project(), document.get()));
        const std::size_t steps = manager->undoArr().size();
        randomEdit(random, task, kind);
        if (manager->undoArr().size() == steps + 1) {
            ++recorded;
            ASSERT_EQ(manager->undoArr().back().project(), before);
        }
    }
    EXPECT_GT(recorded, 20);
}

// The step next to be restored is read back from its bytes ahead of time;
// restoring from that gives the very plan its bytes give. Only the tops of
// the two stacks keep one.
TEST_F(UndoRedoManagerTest, ARestoreReadBackAheadEqualsOneFromTheBytes)
{
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        firstTask(*document)->duration(static_cast<double>(10 + round + random() % 2) * 28800.0);
        ASSERT_FALSE(manager->undoArr().empty());
        for (std::size_t i = 0; i < manager->undoArr().size(); ++i)
            EXPECT_EQ(manager->undoArr()[i].holdsReadBack(), i + 1 == manager->undoArr().size()) << i;

        // The same step's project restored from its bytes alone, into a
        // second document.
        const UndoObject& top = manager->undoArr().back();
        UndoObject bytesOnly;
        bytesOnly.setProject(top.project());
        bytesOnly.settings = top.settings;
        std::unique_ptr<CVDocument> other = CVDocument::newDocument();
        ASSERT_TRUE(other->undoRedoManager()->restoreProjectWithUndoObject(bytesOnly));
        other->project()->setTitle(document->project()->title());

        manager->undo();
        const auto projectBytes = [](CVDocument& of) {
            return DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*of.project(), &of));
        };
        EXPECT_EQ(projectBytes(*other), projectBytes(*document));
        ASSERT_TRUE(manager->redoArr().back().holdsReadBack());
        manager->redo();
        if (round % 3 == 0) {
            manager->undo();
            manager->redo();
        }
    }
}

// A restored plan that stores just what its step holds is taken as that
// step by the next undo, redo or edit, with no new snapshot: whatever kinds
// of resources it has.
TEST_F(UndoRedoManagerTest, ARestoredPlanStoresWhatItsStepHoldsWithAnyKindOfResource)
{
    struct Case {
        const char* name;
        bool person;
        bool material;
    };
    for (const Case& kinds : {Case{"no resource", false, false}, Case{"a person", true, false},
                              Case{"a material", false, true}, Case{"a person and a material", true, true}}) {
        SCOPED_TRACE(kinds.name);
        std::unique_ptr<CVDocument> plan = CVDocument::newDocument();
        addPlan(*plan, 3);
        Project* project = plan->project();
        const auto add = [&](auto made) {
            const qint64 id = made->uniqueID();
            project->setResourceCurID(id + 1);
            project->addResourcesObject(std::move(made));
            firstTask(*plan)->addResourceWithID(id);
        };
        if (kinds.person) {
            auto person = std::make_unique<Staff>(plan.get(), project->resourceCurID(), QStringLiteral("Anna"));
            // A person's own calendar, as a person added in the window gets.
            project->calendarStore().addCalendar(CVCalendar::initWithResource(*person, plan.get()));
            add(std::move(person));
        }
        if (kinds.material)
            add(std::make_unique<Materials>(plan.get(), project->resourceCurID(), QStringLiteral("Cement")));
        UndoRedoManager* history = plan->undoRedoManager();
        history->reset();
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), plan.get());
        firstTask(*plan)->duration(6 * 28800.0);
        ASSERT_TRUE(history->canUndo());
        const auto bytes = [&] {
            return DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*plan->project(), plan.get()));
        };
        const QByteArray edited = bytes();
        history->undo();
        EXPECT_TRUE(plan->project()->readAsStored());
        const QByteArray undone = bytes();
        history->redo();
        EXPECT_TRUE(history->undoArr().back().project() == undone);
        EXPECT_TRUE(bytes() == edited);
        EXPECT_TRUE(plan->project()->readAsStored());
    }
}

TEST_F(UndoRedoManagerTest, UndoKeepsTheFilePathTitleBaselineAndFilter)
{
    QString error;
    edit(2);
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Named.cvpx")), &error)) << error.toStdString();
    document->project()->setBase(baseline());
    Project* shownBase = document->project()->base();
    ASSERT_NE(shownBase, nullptr);
    document->project()->filter(TaskFilterCode::Kind::PlainTasks);
    manager->undo();
    EXPECT_EQ(document->project()->title(), QStringLiteral("Named"));
    EXPECT_EQ(document->project()->path(), folder.path());
    EXPECT_EQ(document->project()->base(), shownBase);
    EXPECT_EQ(document->project()->filter().stored(), 10);
}

TEST_F(UndoRedoManagerTest, TheHistoryIsBoundedByStepsAndByMemoryDroppingTheOldest)
{
    manager->setLimits({3, qint64(1) << 30});
    std::vector<QByteArray> states;
    for (int i = 1; i <= 6; ++i) {
        states.push_back(archived(*document));
        edit(i + 1);
    }
    ASSERT_EQ(manager->undoArr().size(), 3u);
    EXPECT_EQ(manager->undoArr().front().project() + manager->undoArr().front().settings, states[3]);

    const qint64 one = manager->undoArr().back().bytes();
    manager->setLimits({1000, one * 5 / 2});
    EXPECT_EQ(manager->undoArr().size(), 2u);
    for (int i = 0; i < 200; ++i) {
        edit(2 + i % 7 + (i % 2 ? 0.5 : 0.0));
        ASSERT_LE(manager->bytesHeld(), manager->limits().maxBytes);
    }
    EXPECT_GE(manager->undoArr().size(), 1u);
}

// A step whose bytes cannot be written (the plan past what an archive holds,
// memory run out) cannot be restored. Noticed on undo, on redo or at the
// next recorded step, the change stays made, the user is told, and the
// history goes back no further than the gap: an undo across it would take
// back more than the change it names.
TEST_F(UndoRedoManagerTest, AStepThatCannotBeWrittenIsToldAndTheHistoryEndsThere)
{
    const double day = 28800.0;
    const auto objectsIn = [](const QByteArray& bytes) {
        QString error;
        const std::optional<BinaryPlistReader> read = BinaryPlistReader::open(bytes, 1'000'000, &error);
        return read ? read->objectCount() : quint64(0);
    };
    ErrorsTold errors(document.get());
    QStringList& told = errors.told;
    const struct {
        const char* name;
        // What is done while the limits are low, and then what finds out.
        std::function<void()> failing;
        std::function<void()> noticing;
        double durationAfter;
        std::size_t undoSteps;
        std::size_t redoSteps;
    } cases[] = {
        {"undo", [&] { edit(4); }, [&] { manager->undo(); }, 4, 0, 0},
        {"the next step", [&] { edit(4); }, [&] { edit(5); }, 5, 1, 0},
        {"redo", [&] { manager->undo(); }, [&] { manager->redo(); }, 2, 1, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        manager->reset();
        told.clear();
        edit(2);
        edit(3);
        const UndoObject& last = manager->undoArr().back();
        const quint64 settingsObjects = objectsIn(last.settings);
        ASSERT_GT(objectsIn(last.project()), settingsObjects);
        {
            // The plan's bytes are past the limit, the settings' are not.
            const BinaryPlistWriter::LimitsForTesting limits(
                {settingsObjects, BinaryPlistWriter::Limits().bytes, BinaryPlistWriter::Limits().memory});
            each.failing();
            for (const UndoObject& step : manager->undoArr())
                step.waitUntilPrepared();
            for (const UndoObject& step : manager->redoArr())
                step.waitUntilPrepared();
        }
        // Found out at the latest by what comes next; told once.
        each.noticing();
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.front().contains(QStringLiteral("cannot be undone"))) << told.front().toStdString();
        EXPECT_EQ(firstTask(*document)->duration(), each.durationAfter * day);
        EXPECT_EQ(manager->undoArr().size(), each.undoSteps);
        EXPECT_EQ(manager->redoArr().size(), each.redoSteps);
        EXPECT_TRUE(document->isDocumentEdited());
        // What is left restores as ever.
        if (!manager->undoArr().empty()) {
            manager->undo();
            EXPECT_NE(firstTask(*document)->duration(), each.durationAfter * day);
        }
        EXPECT_EQ(told.size(), 1);
    }
}

TEST(UndoLimitsTest, TheBoundsComeFromTheUserDefaultsWithSensibleFallbacks)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("d.ini")));
    EXPECT_EQ(UndoLimits::fromUserDefaults(defaults).maxSteps, UndoLimits::DefaultSteps);
    EXPECT_EQ(UndoLimits::fromUserDefaults(defaults).maxBytes, UndoLimits::DefaultBytes);
    defaults.setInteger(UndoLimits::StepsKey, 20);
    defaults.setInteger(UndoLimits::MegabytesKey, 8);
    EXPECT_EQ(UndoLimits::fromUserDefaults(defaults).maxSteps, 20);
    EXPECT_EQ(UndoLimits::fromUserDefaults(defaults).maxBytes, qint64(8) << 20);
    defaults.setInteger(UndoLimits::StepsKey, 0);
    defaults.setInteger(UndoLimits::MegabytesKey, -3);
    EXPECT_EQ(UndoLimits::fromUserDefaults(defaults).maxSteps, UndoLimits::DefaultSteps);
    EXPECT_EQ(UndoLimits::fromUserDefaults(defaults).maxBytes, UndoLimits::DefaultBytes);
}

} // namespace

// Undo and redo select and show the item the change concerned, in both
// directions and however often the change goes back and forth: not the item
// of an earlier edit that the restored plan remembers.
TEST_F(UndoRedoManagerTest, UndoAndRedoShowTheItemTheChangeConcernedEachTime)
{
    std::vector<Task*> tasks;
    for (TaskProtocolMTG* item : document->project()->items())
        if (auto* task = dynamic_cast<Task*>(item))
            tasks.push_back(task);
    ASSERT_GE(tasks.size(), 2u);
    // An earlier edit of the last task, then the change of the first.
    tasks.back()->duration(3 * 28800.0);
    tasks.front()->duration(5 * 28800.0);
    const qint64 changed = tasks.front()->uniqueID();
    std::vector<qint64> selected;
    ObserverToken watching = NotificationCenter::defaultCenter().addObserver(
        Notifications::SelectTask, this, [&](const Notification& notification) {
            const QVariantList ids = notification.object().toList();
            selected.push_back(ids.isEmpty() ? -1 : ids.front().toLongLong());
        });
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"undo", [&] { manager->undo(); }}, {"redo", [&] { manager->redo(); }},
        {"undo again", [&] { manager->undo(); }}, {"redo again", [&] { manager->redo(); }}};
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        selected.clear();
        step();
        EXPECT_EQ(selected, std::vector<qint64>{changed});
    }
}

// A change no step holds (a print choice, a new critical path) stays when
// undo steps back, so undo never comes back to the saved state after it:
// the document stays edited. A setting changed with its own step still
// undoes back to the saved state.
TEST_F(UndoRedoManagerTest, AChangeWithoutAStepKeepsTheDocumentEditedThroughUndo)
{
    const struct {
        const char* name;
        std::function<void(CVDocument&)> change;
        bool editedAfterUndo;
    } cases[] = {
        {"print margin",
         [](CVDocument& d) {
             PrintSettings print = d.projectSettings()->printSettings();
             print.nsTopMargin = 200;
             d.projectSettings()->printSettings(print);
         },
         true},
        {"critical path",
         [](CVDocument& d) { d.projectSettings()->setCriticalPath(CriticalPaths::initWithDefault(&d)); }, true},
        {"granularity, a step of its own",
         [](CVDocument& d) {
             d.projectSettings()->granuality(d.projectSettings()->granuality() == DetailingModeHourly
                                                 ? DetailingModeDaily
                                                 : DetailingModeHourly);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        document->updateChangeCount(CVDocument::NSChangeCleared); // as saved
        ASSERT_FALSE(document->isDocumentEdited());
        c.change(*document);
        EXPECT_TRUE(document->isDocumentEdited());
        edit(5);
        while (manager->canUndo())
            manager->undo();
        EXPECT_EQ(document->isDocumentEdited(), c.editedAfterUndo);
        manager->redo();
        EXPECT_TRUE(document->isDocumentEdited());
    }
}
