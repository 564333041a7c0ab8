#include "CVDocument.h"
#include "GantView.h"
#include "ChartPainter.h"
#include "DateHelper.h"
#include "GestureModifier.h"
#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A shown chart of a new document in Europe/Berlin from Monday 2024-03-04
// 08:00 with long titles, the title on both sides of every bar:
//   rows 0 "Task 1" (the new document's), 1 A, 2 Ready (a milestone),
//   3 Phase (a group) with 4 D.
class ChartLabelsTest : public ::testing::Test {
protected:
    std::unique_ptr<CVDocument> document;
    std::unique_ptr<GantView> canvas;
    qint64 a = -1, ready = -1, phase = -1, d = -1;

    void SetUp() override
    {
        document = CVDocument::newDocument();
        Project* project = document->project();
        project->setStartDate(DateHelper::dateFrom(2024, 3, 4, 8, 0, 0));
        project->makeTimeLines();
        const auto add = [&](std::unique_ptr<TaskProtocolMTG> made, qint64 father = -1) {
            TaskProtocolMTG* item = project->addTasksObject(std::move(made));
            if (father >= 0)
                item->father(father);
            return item->uniqueID();
        };
        a = add(Task::initWithDefaultsAndTitle(QStringLiteral("Alpha Beta Gamma"), -1, -1, document.get()));
        static_cast<Task*>(project->taskFromIDInt(a))->duration(3 * 8 * 3600.0);
        ready = add(MileStone::initWithDefaultsAndTitle(QStringLiteral("Ready Steady Go"), -1, -1, document.get()));
        phase = add(Group::initWithDefaultsAndTitle(QStringLiteral("Phase One Two"), -1, -1, document.get()));
        d = add(Task::initWithDefaultsAndTitle(QStringLiteral("Delta Echo Foxtrot"), -1, phase, document.get()),
                phase);
        document->projectSettings()->setLeftLabelInfo(1);
        document->projectSettings()->setRightLabelInfo(1);
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();

        canvas = std::make_unique<GantView>(document.get());
        canvas->resize(1300, 300);
        canvas->setNow(DateHelper::dateFrom(2024, 3, 6, 10, 0, 0));
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        canvas->setTimeMode(TimeMode::Day);
        canvas->reload();
        // Room for the left labels before the first bar.
        const double startX = rowOf(a).bar.left();
        canvas->setScrollOffset(QPointF(std::max(0.0, startX - 300.0), 0.0));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        canvas.reset();
        document.reset();
        UserDefaults::standard().remove(GestureModifier::Key);
    }

    const PGRow& rowOf(qint64 id) const { return *canvas->rows().row(canvas->rows().rowForTask(id)); }
    TaskProtocolMTG* item(qint64 id) const { return document->project()->taskFromIDInt(id); }
    QPointF onView(qint64 id, double x, double yInRow) const
    {
        return QPointF(x, rowOf(id).y + yInRow) - canvas->scrollOffset();
    }
    QImage grab() const { return canvas->viewport()->grab().toImage(); }
    void save(const QImage& image, const QString& name) const
    {
        image.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(name));
    }
    // The window system reports the modifiers as they were before the key
    // went down or up, and the key event turns its own modifier over.
    void pressModifier(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &event);
    }
    void releaseModifier(Qt::Key key, Qt::KeyboardModifier modifier)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifier);
        QApplication::sendEvent(canvas.get(), &event);
    }
    // The leftmost and rightmost columns of [from, to) (chart x) with text
    // dark pixels around the row's middle line.
    std::optional<std::pair<int, int>> ink(const QImage& image, qint64 id, double from, double to) const
    {
        const PGRow& row = rowOf(id);
        std::optional<std::pair<int, int>> found;
        for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) {
            for (double dy = -4.0; dy <= 4.0; dy += 1.0) {
                const QPoint at = onView(id, x, row.height / 2.0 + dy).toPoint();
                if (!image.rect().contains(at) || qGray(image.pixel(at)) >= 150)
                    continue;
                if (!found)
                    found = std::make_pair(x, x);
                found->second = x;
                break;
            }
        }
        return found;
    }
    std::optional<std::pair<int, int>> leftInk(const QImage& image, qint64 id) const
    {
        const QRectF bar = rowOf(id).barOnCanvas();
        // A group's collapse triangle stands between its label and its bar.
        const double end = item(id)->isGroup() ? bar.left() - 28.0 : bar.left() - 1.0;
        return ink(image, id, bar.left() - 280.0, end);
    }
    std::optional<std::pair<int, int>> rightInk(const QImage& image, qint64 id) const
    {
        const QRectF bar = rowOf(id).barOnCanvas();
        return ink(image, id, bar.right() + 2.0, bar.right() + 280.0);
    }
};

// Holding the completion modifier, whichever key the user chose for it,
// hides every row's left label and shows the completion on the right, and
// the chart repaints at once; letting go brings the labels back.
TEST_F(ChartLabelsTest, HoldingTheCompletionModifierShowsEveryRowsCompletion)
{
    struct Case {
        const char* name;
        Qt::KeyboardModifier modifier;
        Qt::Key key;
    };
    for (const Case& each : {Case{"Alt by default", Qt::AltModifier, Qt::Key_Alt},
                             Case{"Ctrl when chosen", Qt::ControlModifier, Qt::Key_Control}}) {
        SCOPED_TRACE(each.name);
        GestureModifier::setOption(UserDefaults::standard(), each.modifier);
        const qint64 ids[] = {a, ready, phase, d};
        const QImage before = grab();
        for (qint64 id : ids) {
            SCOPED_TRACE(item(id)->title().toStdString());
            ASSERT_TRUE(leftInk(before, id));
            const auto right = rightInk(before, id);
            ASSERT_TRUE(right);
            // The whole title.
            EXPECT_GT(right->second - right->first, 60);
        }

        canvas->resetPendingRepaint();
        pressModifier(each.key);
        EXPECT_TRUE(canvas->pendingRepaint().contains(QRect(0, 40, canvas->viewport()->width(), 150)));
        const QImage held = grab();
        save(held, QStringLiteral("labels-completion-modifier.png"));
        for (qint64 id : ids) {
            SCOPED_TRACE(item(id)->title().toStdString());
            EXPECT_FALSE(leftInk(held, id));
            const auto right = rightInk(held, id);
            ASSERT_TRUE(right);
            // "0%" is much narrower than the title.
            EXPECT_LT(right->second - right->first, 30);
        }

        releaseModifier(each.key, each.modifier);
        const QImage released = grab();
        for (qint64 id : ids) {
            SCOPED_TRACE(item(id)->title().toStdString());
            EXPECT_EQ(leftInk(released, id), leftInk(before, id));
            EXPECT_EQ(rightInk(released, id), rightInk(before, id));
        }
    }
}

// An export made while the modifier is held shows the labels as chosen.
TEST_F(ChartLabelsTest, AnExportIgnoresTheHeldModifier)
{
    pressModifier(Qt::Key_Alt);
    const QRectF area = canvas->visibleArea();
    const QImage exported = canvas->renderImage(area, false);
    const PGRow& row = rowOf(a);
    const QRectF bar = row.barOnCanvas();
    int dark = 0;
    for (double x = bar.left() - 200.0; x < bar.left() - 5.0; x += 1.0)
        for (double dy = -4.0; dy <= 4.0; dy += 1.0)
            dark += qGray(exported.pixel(QPointF(x - area.left(), row.y + row.height / 2.0 + dy - area.top()).toPoint()))
                < 150;
    EXPECT_GT(dark, 20);
    releaseModifier(Qt::Key_Alt, Qt::AltModifier);
}

// Resting the pointer on an item's note image shows its notes; elsewhere
// on the row no tip shows.
TEST_F(ChartLabelsTest, TheNoteImageShowsTheNotesAsATip)
{
    item(a)->setNotes(QStringLiteral("Ask the client first"));
    canvas->viewport()->update();
    const std::optional<QRectF> note = canvas->chartPainter().labelLayout(canvas->rows().rowForTask(a), false).note;
    ASSERT_TRUE(note);
    const auto tipAt = [&](const QPointF& chartPoint) {
        const QPoint at = (chartPoint - canvas->scrollOffset()).toPoint();
        QHelpEvent event(QEvent::ToolTip, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
        // A tip goes away after a short while.
        QTest::qWaitFor([] { return !QToolTip::isVisible() || !QToolTip::text().isEmpty(); }, 2000);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const auto noTipAt = [&](const QPointF& chartPoint) {
        tipAt(chartPoint);
        return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    };
    EXPECT_EQ(tipAt(note->center()), QStringLiteral("Ask the client first"));
    EXPECT_TRUE(noTipAt(rowOf(a).barOnCanvas().center()));
    // Another row's item has no notes.
    EXPECT_TRUE(noTipAt(QPointF(note->center().x(), rowOf(ready).y + rowOf(ready).height / 2.0)));
    EXPECT_EQ(tipAt(note->center()), QStringLiteral("Ask the client first"));
    QToolTip::hideText();
}

} // namespace
