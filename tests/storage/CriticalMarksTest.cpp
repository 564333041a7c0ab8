// The critical path is not stored: a plan opened, undone or redone shows the
// marks it had in that state, worked out again from its dates.

#include "DocumentFixture.h"
#include "PlanMarks.h"

#include "CriticalPaths.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectSettings.h"
#include "UndoRedoManager.h"

#include <functional>
#include <map>
#include <optional>

namespace {

class CriticalMarksTest : public DocumentTest {
protected:
    // Two chains side by side: four tasks in the group (critical) and a
    // single short task beside them (with reserve). The path is on.
    static std::unique_ptr<CVDocument> planWithPath()
    {
        std::unique_ptr<CVDocument> document = CVDocument::newDocument();
        addPlan(*document, 4);
        Project* project = document->project();
        project->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("Beside"), -1, -1, document.get()));
        project->formWBSStrings();
        CriticalPathsArchiveData on;
        on.enabled = true;
        document->projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, document.get()));
        project->calculatingCriticalPath(true);
        return document;
    }
    static Task* taskTitled(const CVDocument& document, const QString& title)
    {
        for (TaskProtocolMTG* item : document.project()->items()) {
            if (item->title() == title)
                return dynamic_cast<Task*>(item);
        }
        return nullptr;
    }
    // One edit as the commands make it: the undo step, then the change.
    static void edit(CVDocument& document, const std::function<void()>& change)
    {
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), &document);
        change();
    }
};

TEST_F(CriticalMarksTest, AnOpenedPlanShowsTheMarksItWasSavedWith)
{
    std::unique_ptr<CVDocument> document = planWithPath();
    const PlanMarks saved = marksOf(*document);
    ASSERT_GT(criticalCount(saved), 0);
    ASSERT_LT(criticalCount(saved), static_cast<int>(saved.size()));
    QString error;
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();

    std::unique_ptr<CVDocument> opened = CVDocument::open(file, &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(marksOf(*opened), saved);
    // Working the path out is no change to the file.
    EXPECT_FALSE(opened->isDocumentEdited());
    EXPECT_EQ(opened->project()->archiveData(), document->project()->archiveData());
}

TEST_F(CriticalMarksTest, UndoAndRedoShowTheMarksOfTheStateTheyGiveBack)
{
    std::unique_ptr<CVDocument> document = planWithPath();
    UndoRedoManager* manager = document->undoRedoManager();
    const PlanMarks before = marksOf(*document);
    // The task beside the chain grows past it and takes the path over.
    Task* beside = taskTitled(*document, QStringLiteral("Beside"));
    ASSERT_NE(beside, nullptr);
    ASSERT_FALSE(beside->isCriticalPath());
    edit(*document, [&] { beside->duration(40 * 28800.0); });
    const PlanMarks after = marksOf(*document);
    ASSERT_TRUE(taskTitled(*document, QStringLiteral("Beside"))->isCriticalPath());
    ASSERT_NE(after, before);

    ASSERT_TRUE(manager->canUndo());
    manager->undo();
    EXPECT_EQ(marksOf(*document), before) << "after undo";
    manager->redo();
    EXPECT_EQ(marksOf(*document), after) << "after redo";
    manager->undo();
    EXPECT_EQ(marksOf(*document), before) << "after undo again";
}

} // namespace
