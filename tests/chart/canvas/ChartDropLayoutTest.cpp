#include "CVDocument.h"
#include "GantView.h"
#include "DateHelper.h"
#include "Group.h"
#include "Project.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "TimeAxis.h"
#include "UndoRedoManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// After a drag is dropped every bar stands where its item's dates put it,
// as a fresh layout of the chart would draw it: the dragged bar, the items
// carried along and the groups around them. In week mode, where a bar's
// pixels and its working-time dates part most.
class ChartDropLayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<CVDocument> document;
    std::unique_ptr<GantView> canvas;
    qint64 phase = -1, d = -1, e = -1, after = -1;

    static double at(int year, int month, int day, int hour = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, 0, 0);
    }

    void SetUp() override
    {
        document = CVDocument::newDocument();
        Project* project = document->project();
        project->setStartDate(at(2024, 3, 4, 8));
        project->makeTimeLines();
        phase = project->addTasksObject(Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), -1, -1, document.get()))
                    ->uniqueID();
        const auto addTask = [&](const QString& title, double days, qint64 father) {
            auto* task = static_cast<Task*>(
                project->addTasksObject(Task::initWithDefaultsAndTitle(title, -1, father, document.get())));
            if (father >= 0)
                task->father(father);
            task->duration(days * 8 * 3600.0);
            return task->uniqueID();
        };
        d = addTask(QStringLiteral("D"), 3, phase);
        e = addTask(QStringLiteral("E"), 2, phase);
        after = addTask(QStringLiteral("After"), 2, -1);
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        document->undoRedoManager()->reset();

        canvas = std::make_unique<GantView>(document.get());
        canvas->resize(1300, 420);
        canvas->setNow(at(2024, 3, 6, 10));
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        canvas->setTimeMode(TimeMode::Week);
        canvas->reload();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        canvas.reset();
        document.reset();
    }

    TaskProtocolMTG* item(qint64 id) const { return document->project()->taskFromIDInt(id); }
    const PGRow& rowOf(qint64 id) const { return *canvas->rows().row(canvas->rows().rowForTask(id)); }
    QPointF onView(qint64 id, double x) const
    {
        const PGRow& row = rowOf(id);
        return QPointF(x, row.y + row.bar.center().y()) - canvas->scrollOffset();
    }
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    void drag(const QPointF& from, const QPointF& to)
    {
        send(QEvent::MouseMove, from, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QApplication::processEvents();
    }
    // Where each bar's left edge stands against where its start puts it.
    void expectBarsAtTheirDates()
    {
        for (qint64 id : {phase, d, e, after}) {
            SCOPED_TRACE(item(id)->title().toStdString());
            const double x = canvas->axis().getdistanceFromStartOfProjectToDate(*item(id)->startDate());
            EXPECT_NEAR(rowOf(id).barOnCanvas().left(), x, 1.0);
        }
    }
};

TEST_F(ChartDropLayoutTest, AfterADropEveryBarStandsAtItsItemsStart)
{
    struct Case {
        const char* name;
        qint64 id;
        double dx;
    };
    // Drops that leave the start in the middle of a night or a weekend,
    // which the items' re-dating moves on to the next working hour.
    const Case cases[] = {
        {"group", phase, 70.0},
        {"group back", phase, -45.0},
        {"task in the group", d, 55.0},
    };
    expectBarsAtTheirDates();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const QPointF from = onView(each.id, rowOf(each.id).barOnCanvas().left() + 12.0);
        drag(from, from + QPointF(each.dx, 0.0));
        expectBarsAtTheirDates();
        document->undoRedoManager()->undo();
        QApplication::processEvents();
        expectBarsAtTheirDates();
    }
}

} // namespace
