#include "CVDocument.h"
#include "GantaTableModel.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineEdits.h"
#include "OutlineViewHideableOutline.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "RowOrganaizer.h"
#include "StoredDocumentFixture.h"
#include "Task.h"
#include "UndoRedoManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Typed edits against the document's own undo history: each is exactly one
// step, and undoing it puts the plan and the outline's text back.
TEST(OutlineUndoManager, EachTypedEditIsOneStepOfTheDocumentsHistory)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    Project* project = document->project();
    qint64 ids[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* task = static_cast<Task*>(project->addTasksObject(
            Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1, -1, document.get())));
        ids[i] = task->uniqueID();
    }
    project->formWBSStrings();
    UndoRedoManager* manager = document->undoRedoManager();
    manager->reset();

    RowOrganaizer rows(document.get(), nullptr);
    GantaTableModel model(document.get(), &rows);
    rows.setListener(&model);
    rows.reBuildAllRows();
    rows.addNotifications();
    OutlineViewHideableOutline view(&model);
    view.showAllColumns();
    view.resize(1400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const auto typeInto = [&](qint64 id, int column, const QString& text) {
        const QModelIndex cell = model.indexForTask(id, column);
        view.setCurrentIndex(cell);
        QTest::keyClick(&view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    const auto shown = [&](qint64 id, int column) { return model.indexForTask(id, column).data().toString(); };

    struct Case {
        int item;
        int column;
        QString text;
    };
    const Case cases[] = {
        {2, GantaTableModel::PrerequisiteColumn, QStringLiteral("%1SS +1d; %2").arg(ids[0]).arg(ids[1])},
        {1, GantaTableModel::DurationColumn, QStringLiteral("3d")},
        {0, GantaTableModel::TitleColumn, QStringLiteral("Survey")},
        {2, GantaTableModel::PrerequisiteColumn, QStringLiteral("%1FF").arg(ids[0])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const qint64 id = ids[c.item];
        const QString before = shown(id, c.column);
        const QString predecessorsBefore = shown(ids[2], GantaTableModel::PrerequisiteColumn);
        const std::size_t steps = manager->undoArr().size();
        typeInto(id, c.column, c.text);
        EXPECT_EQ(manager->undoArr().size(), steps + 1);
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_NE(shown(id, c.column), before);
        manager->undo();
        QApplication::processEvents();
        EXPECT_EQ(shown(id, c.column), before);
        EXPECT_EQ(shown(ids[2], GantaTableModel::PrerequisiteColumn), predecessorsBefore);
        manager->redo();
        QApplication::processEvents();
        EXPECT_NE(shown(id, c.column), before);
    }
    // An unreadable lag: nothing recorded, nothing changed.
    const std::size_t steps = manager->undoArr().size();
    const QString links = shown(ids[2], GantaTableModel::PrerequisiteColumn);
    typeInto(ids[2], GantaTableModel::PrerequisiteColumn, QStringLiteral("%1 +tomorrow").arg(ids[1]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(manager->undoArr().size(), steps);
    EXPECT_EQ(shown(ids[2], GantaTableModel::PrerequisiteColumn), links);
    rows.setListener(nullptr);
}

// Undo selects and brings into view the item the step changed: each step
// the outline's edits record names the item edited, not the one before it.
TEST(OutlineUndoManager, EachStepNamesTheItemItChanged)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    Project* project = document->project();
    std::vector<Task*> tasks;
    for (int i = 0; i < 3; ++i)
        tasks.push_back(static_cast<Task*>(project->addTasksObject(
            Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1, -1, document.get()))));
    UndoRedoManager* manager = document->undoRedoManager();
    manager->reset();

    struct Case {
        const char* name;
        int item;
        std::function<bool(TaskProtocolMTG&)> edit;
    };
    const Case cases[] = {
        {"title", 1, [](TaskProtocolMTG& item) { return !OutlineEdits::editTitle(item, QStringLiteral("Survey")); }},
        {"duration", 0, [](TaskProtocolMTG& item) { return !OutlineEdits::editDuration(item, QStringLiteral("3d")); }},
        {"notes", 2, [](TaskProtocolMTG& item) { return OutlineEdits::editNotes(item, QStringLiteral("Call")); }},
        {"title again", 0, [](TaskProtocolMTG& item) { return !OutlineEdits::editTitle(item, QStringLiteral("Dig")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t steps = manager->undoArr().size();
        ASSERT_TRUE(c.edit(*tasks[static_cast<std::size_t>(c.item)]));
        ASSERT_EQ(manager->undoArr().size(), steps + 1);
        EXPECT_EQ(manager->undoArr().back().changedTaskID, std::optional<qint64>(tasks[c.item]->uniqueID()));
    }
}

namespace {

// A document with its undo history shown in an outline with every column:
// a group of two tasks, then two tasks.
class OutlineHistoryTest : public StoredDocumentTest {
protected:
    std::vector<qint64> ids;
    qint64 groupID = -1;
    std::unique_ptr<RowOrganaizer> rows;
    std::unique_ptr<GantaTableModel> model;
    std::unique_ptr<OutlineViewHideableOutline> view;

    void SetUp() override
    {
        StoredDocumentTest::SetUp();
        Project* project = document->project();
        groupID = project->addTasksObject(Group::initWithDefaultsAndTitle(QStringLiteral("Build"), -1, -1,
                                                                          document.get()))->uniqueID();
        for (int i = 0; i < 4; ++i) {
            const qint64 father = i < 2 ? groupID : -1;
            TaskProtocolMTG* task = project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1, father, document.get()));
            if (father >= 0)
                task->father(father);
            ids.push_back(task->uniqueID());
        }
        project->formWBSStrings();
        project->reloadTasks();
        history().reset();

        rows = std::make_unique<RowOrganaizer>(document.get(), nullptr);
        model = std::make_unique<GantaTableModel>(document.get(), rows.get());
        rows->setListener(model.get());
        rows->reBuildAllRows();
        rows->addNotifications();
        view = std::make_unique<OutlineViewHideableOutline>(model.get());
        view->showAllColumns();
    }
    void TearDown() override
    {
        view.reset();
        rows->setListener(nullptr);
        model.reset();
        rows.reset();
        StoredDocumentTest::TearDown();
    }

    void show(QSize size)
    {
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
    }
    TaskProtocolMTG* item(qint64 id) const { return document->project()->taskFromIDInt(id); }
};

// Undo and redo put the settings of their step in place of the live ones:
// the date columns take the time of day those show, and a switch of the
// time of day made afterwards, on the settings now in place, still reaches
// them.
TEST_F(OutlineHistoryTest, TheDatesFollowTheTimeOfDayOfTheSettingsUndoAndRedoPutInPlace)
{
    show(QSize(1600, 300));
    const auto startWidth = [this] { return view->columnWidth(GantaTableModel::StartColumn); };
    const auto switchTimeOfDay = [this](bool shown) {
        document->projectSettings()->setTimeOfDay(shown);
        QApplication::processEvents();
    };
    switchTimeOfDay(false);
    const int withoutTime = startWidth();
    switchTimeOfDay(true);
    const int withTime = startWidth();
    ASSERT_LT(withoutTime, withTime);
    // The step holds settings that show the time of day.
    ASSERT_FALSE(OutlineEdits::editDuration(*item(ids[2]), QStringLiteral("3d")).has_value());
    ASSERT_EQ(history().undoArr().size(), 1u);

    struct Step {
        const char* name;
        void (UndoRedoManager::*replace)();
        // What the settings it puts in place say.
        bool timeOfDay;
    };
    // Undo brings the edit's settings back; redo those the undo left, on
    // which the time of day was switched off just before.
    const Step steps[] = {{"undo", &UndoRedoManager::undo, true}, {"redo", &UndoRedoManager::redo, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        switchTimeOfDay(!step.timeOfDay);
        (history().*step.replace)();
        QApplication::processEvents();
        ASSERT_EQ(document->projectSettings()->timeOfDay(), step.timeOfDay);
        EXPECT_EQ(startWidth(), step.timeOfDay ? withTime : withoutTime);
        switchTimeOfDay(!step.timeOfDay);
        EXPECT_EQ(startWidth(), step.timeOfDay ? withoutTime : withTime);
        switchTimeOfDay(step.timeOfDay);
        EXPECT_EQ(startWidth(), step.timeOfDay ? withTime : withoutTime);
    }
}

// Undo and redo show the item of their step: the outline follows it up or
// down, and stays scrolled sideways as the user left it, whether the rows
// come back the same, with other folds or other rows.
TEST_F(OutlineHistoryTest, UndoAndRedoLeaveTheOutlineScrolledSidewaysWhereItWas)
{
    show(QSize(500, 300));
    QScrollBar* sideways = view->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 200);
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a duration typed",
         [this] { ASSERT_FALSE(OutlineEdits::editDuration(*item(ids[3]), QStringLiteral("2d")).has_value()); }},
        {"a group folded", [this] { ASSERT_TRUE(rows->toggleGroupAsUndoStep(rows->rowForTask(groupID))); }},
        {"a task added", [this] {
             Project* project = document->project();
             project->setLastTaskEditedID(ids[3]);
             NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), document.get());
             project->addNewTask(TaskType::Task, ids[3]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t steps = history().undoArr().size();
        c.edit();
        QApplication::processEvents();
        ASSERT_EQ(history().undoArr().size(), steps + 1);
        for (int scrolled : {sideways->maximum(), sideways->maximum() / 2}) {
            sideways->setValue(scrolled);
            history().undo();
            QApplication::processEvents();
            EXPECT_EQ(sideways->value(), scrolled);
            history().redo();
            QApplication::processEvents();
            EXPECT_EQ(sideways->value(), scrolled);
        }
    }
}

} // namespace
