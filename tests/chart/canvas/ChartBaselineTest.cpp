#include "CVDocument.h"
#include "GantView.h"
#include "DateHelper.h"
#include "DocumentArchive.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSerializingFactory.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "WorkWithFileSystem.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A saved plan of three tasks, in Europe/Berlin, from Monday 2024-03-04
// 08:00.
class ChartBaselineTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::unique_ptr<CVDocument> document;
    qint64 a = -1;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        document = CVDocument::newDocument();
        Project* project = document->project();
        project->setStartDate(DateHelper::dateFrom(2024, 3, 4, 8, 0, 0));
        project->makeTimeLines();
        for (const QString& title : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
            auto* task = static_cast<Task*>(
                project->addTasksObject(Task::initWithDefaultsAndTitle(title, -1, -1, document.get())));
            task->duration(3 * 8 * 3600.0);
            if (a < 0)
                a = task->uniqueID();
        }
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        QString error;
        ASSERT_TRUE(document->saveAs(path(), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        document.reset();
    }

    QString path() const { return folder.filePath(QStringLiteral("Plan.cvpx")); }

    static std::unique_ptr<GantView> chartOf(CVDocument& owner)
    {
        auto canvas = std::make_unique<GantView>(&owner);
        canvas->resize(1000, 300);
        canvas->setTimeMode(TimeMode::Day);
        canvas->reload();
        return canvas;
    }
    // What the baseline menus do with a chosen baseline: read it from the
    // package, name it, make it the plan's baseline and reload the rows.
    static void choose(CVDocument& owner, const QString& name)
    {
        const std::optional<QByteArray> data = WorkWithFileSystem::openBaseline(name, owner);
        ASSERT_TRUE(data.has_value());
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(*data);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        std::unique_ptr<Project> base = Project::initCopyWithFactoryObject(read.archive->readBack(), &owner);
        base->setTitle(name);
        owner.project()->setBase(std::move(base));
        NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), &owner);
        QApplication::processEvents();
    }
    static const PGRow& rowOf(const GantView& canvas, qint64 id)
    {
        return *canvas.rows().row(canvas.rows().rowForTask(id));
    }
};

// A baseline taken is kept in the package and shows once it is chosen: the
// bar grows short and the baseline bar lies under it, as long as the plan
// was. Which baseline shows is not stored with the plan: the reopened plan
// lists the baseline and shows none until it is chosen again.
TEST_F(ChartBaselineTest, ATakenBaselineShowsWhenChosenAndIsChosenAgainAfterReopening)
{
    const QByteArray taken =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document->project(), document.get()));
    ASSERT_EQ(WorkWithFileSystem::saveBaseline(QStringLiteral("First"), *document, taken), QStringLiteral("First"));
    // The plan moves on: A takes a day longer than it did.
    static_cast<Task*>(document->project()->taskFromIDInt(a))->duration(4 * 8 * 3600.0);

    std::unique_ptr<GantView> canvas = chartOf(*document);
    const double height = canvas->rows().rowHeight();
    EXPECT_FALSE(rowOf(*canvas, a).baseline.has_value());
    EXPECT_NEAR(rowOf(*canvas, a).bar.height(), 0.6 * height, 0.01);
    const QImage without = canvas->renderImage(canvas->visibleArea());

    choose(*document, QStringLiteral("First"));
    const PGRow& row = rowOf(*canvas, a);
    ASSERT_TRUE(row.baseline.has_value());
    EXPECT_NEAR(row.bar.height(), 0.3 * height, 0.01);
    EXPECT_NEAR(row.baseline->width(), 0.75 * row.bar.width(), 1.0);
    const QImage with = canvas->renderImage(canvas->visibleArea());
    const QPoint middle = (row.baseline->translated(0.0, row.y).center() - canvas->visibleArea().topLeft()).toPoint();
    EXPECT_NE(with.pixelColor(middle), without.pixelColor(middle));

    QString error;
    ASSERT_TRUE(document->save(&error)) << error.toStdString();
    std::unique_ptr<CVDocument> opened = CVDocument::open(path(), &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(opened->baselines(false), QStringList{QStringLiteral("First")});
    EXPECT_EQ(opened->project()->base(), nullptr);
    std::unique_ptr<GantView> reopened = chartOf(*opened);
    EXPECT_FALSE(rowOf(*reopened, a).baseline.has_value());
    choose(*opened, QStringLiteral("First"));
    ASSERT_TRUE(rowOf(*reopened, a).baseline.has_value());
    EXPECT_NEAR(rowOf(*reopened, a).baseline->width(), row.baseline->width(), 0.5);
    reopened.reset();
    canvas.reset();
}

} // namespace
