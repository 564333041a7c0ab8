#include "ChartFixture.h"

#include "GantView.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"
#include "ZoomRules.h"

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

// Zooming the chart by a pinch and by a step of the scale (the scale and
// the time mode change by the rules, and a date stays in the middle), and
// scrolling a row's bar into view.
class GantViewZoomTest : public ChartTest {
protected:
    std::unique_ptr<GantView> canvas;

    void TearDown() override
    {
        canvas.reset();
        ChartTest::TearDown();
    }

    void build()
    {
        // Four weeks of work in a row.
        Task* previous = nullptr;
        for (int i = 0; i < 4; ++i) {
            Task* task = addTask(QStringLiteral("T%1").arg(i));
            task->duration(5 * 8 * 3600.0);
            if (previous)
                link(previous, task);
            previous = task;
        }
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        canvas = std::make_unique<GantView>(&document);
        canvas->resize(QSize(900, 400));
        canvas->setNow(at(2024, 3, 6, 10));
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        canvas->setTimeMode(TimeMode::Day);
        canvas->reload();
    }

    float scale() const { return document.projectSettings()->horisontalScale(); }
    TimeMode mode() const { return document.projectSettings()->timeMode(); }

    void gesture(Qt::NativeGestureType type, const QPointF& at, double value = 0.0)
    {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  canvas->viewport()->mapToGlobal(at), value, QPointF());
        QCoreApplication::sendEvent(canvas->viewport(), &event);
    }

    // How far the date stands from the middle of the view.
    double offMiddle(double date) const
    {
        return canvas->axis().getdistanceFromStartOfProjectToDate(date) - canvas->scrollOffset().x()
            - canvas->viewport()->width() / 2.0;
    }
    void scrollDateTo(double date, double viewX)
    {
        canvas->horizontalScrollBar()->setValue(
            static_cast<int>(std::lround(canvas->axis().getdistanceFromStartOfProjectToDate(date) - viewX)));
    }
};

// Each step of a pinch multiplies the scale by |1 - m| for its
// magnification m, switches the time mode with some hysteresis, and puts
// the date that was under the fingers at the start in the middle.
TEST_F(GantViewZoomTest, APinchZoomsAboutTheDateUnderTheFingers)
{
    build();
    const double anchor = at(2024, 3, 13, 10);
    scrollDateTo(anchor, 300.0);
    ASSERT_NEAR(canvas->axis().getdistanceFromStartOfProjectToDate(anchor) - canvas->scrollOffset().x(), 300.0, 1.0);
    const QPointF fingers(300.0, 200.0);
    const float start = scale();

    gesture(Qt::BeginNativeGesture, fingers);
    EXPECT_FLOAT_EQ(scale(), start);
    // Spreading the fingers by a tenth zooms in by a tenth.
    gesture(Qt::ZoomNativeGesture, fingers, 0.1);
    EXPECT_FLOAT_EQ(scale(), static_cast<float>(0.9 * start));
    EXPECT_EQ(mode(), TimeMode::Day);
    EXPECT_NEAR(offMiddle(anchor), 0.0, 1.0);
    // No magnification, no change.
    gesture(Qt::ZoomNativeGesture, QPointF(700.0, 200.0), 0.0);
    EXPECT_FLOAT_EQ(scale(), static_cast<float>(0.9 * start));
    // Pinching out: 11.1 points per hour and less is Week.
    for (int i = 0; i < 2; ++i)
        gesture(Qt::ZoomNativeGesture, QPointF(700.0, 200.0), -0.1);
    EXPECT_FLOAT_EQ(scale(), static_cast<float>(1.1f * static_cast<float>(1.1f * static_cast<float>(0.9 * start))));
    EXPECT_EQ(mode(), TimeMode::Week);
    // The anchor stays the date from the start of the pinch.
    EXPECT_NEAR(offMiddle(anchor), 0.0, 1.0);
    gesture(Qt::EndNativeGesture, QPointF(700.0, 200.0));
    EXPECT_NEAR(offMiddle(anchor), 0.0, 1.0);

    // The next pinch anchors afresh, held to the project's start.
    canvas->horizontalScrollBar()->setValue(0);
    ASSERT_LT(canvas->axis().dateForPointAtGantView(10.0).value(), *project->startDate());
    gesture(Qt::BeginNativeGesture, QPointF(10.0, 200.0));
    gesture(Qt::ZoomNativeGesture, QPointF(10.0, 200.0), 0.05);
    gesture(Qt::EndNativeGesture, QPointF(10.0, 200.0));
    EXPECT_NEAR(offMiddle(*project->startDate()), 0.0, 1.0);
}

// A zoom step and a switch of the time mode keep the date in the middle,
// held to the project's start and end: a view beyond the plan's end comes
// back to the end, one before its start to the start.
TEST_F(GantViewZoomTest, ZoomAndTimeModeKeepTheMiddleWithinTheProject)
{
    build();
    struct Case {
        const char* name;
        bool atEnd;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"zoom in past the end", true, [this] { canvas->zoomBy(-50.0); }},
        {"zoom out past the end", true, [this] { canvas->zoomBy(50.0); }},
        {"weeks past the end", true, [this] { canvas->setTimeMode(TimeMode::Week); }},
        {"zoom in before the start", false, [this] { canvas->zoomBy(-50.0); }},
        {"weeks before the start", false, [this] { canvas->setTimeMode(TimeMode::Week); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->setTimeMode(TimeMode::Day);
        const double bound = c.atEnd ? *project->endDate() : *project->startDate();
        // The middle of the view lies a working day or more beyond the bound.
        QScrollBar* bar = canvas->horizontalScrollBar();
        bar->setValue(c.atEnd ? bar->maximum() : 0);
        const double middle = *canvas->axis().dateForPointAtGantView(canvas->scrollOffset().x() + 450.0);
        ASSERT_TRUE(c.atEnd ? middle > bound + 86400.0 : middle < bound - 3600.0);

        c.change();

        EXPECT_NEAR(offMiddle(bound), 0.0, 1.0);
    }
}

// The place a saved plan opens at is kept in points: a change of the
// time mode or of the scale moves it along, so that it still names the
// date it named (and the row) rather than a point of another scale.
TEST_F(GantViewZoomTest, TheStoredPlaceNamesTheSameDateAfterAZoomOrTimeModeChange)
{
    build();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"weeks", [this] { canvas->setTimeMode(TimeMode::Week); }},
        {"months", [this] { canvas->setTimeMode(TimeMode::Month); }},
        {"a zoom step one way", [this] { canvas->zoomBy(-10.0); }},
        {"a zoom step the other way", [this] { canvas->zoomBy(10.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->setTimeMode(TimeMode::Day);
        // Stored where the third task starts, as an edit there stores it.
        const double date = at(2024, 3, 18, 8);
        const QPointF stored(canvas->axis().getdistanceFromStartOfProjectToDate(date), 12.0);
        document.projectSettings()->setPositon(stored);

        c.change();

        const QPointF now = document.projectSettings()->positon();
        EXPECT_NEAR(now.x(), canvas->axis().getdistanceFromStartOfProjectToDate(date), 1.0);
        EXPECT_EQ(now.y(), stored.y());
    }
    // No place stored: none made up.
    document.projectSettings()->setPositon(QPointF());
    canvas->setTimeMode(TimeMode::Week);
    EXPECT_TRUE(document.projectSettings()->positon().isNull());
}

// The margins before and after the plan are whole periods measured at the
// scale, so a zoom step computes the period starts again: afterwards the
// axis starts where one built at the new scale starts, in and out, within
// a mode and across modes, while a date stays in the middle.
TEST_F(GantViewZoomTest, AZoomStepMeasuresTheMarginsAtTheNewScale)
{
    build();
    const struct {
        const char* name;
        quint64 mode;
        double delta;
        // Whether the margin takes another number of periods.
        bool moves;
    } cases[] = {
        {"weeks zoomed in", 1, -50.0, true},
        {"weeks zoomed out", 1, 50.0, true},
        {"days zoomed in", 0, -50.0, true},
        {"months zoomed in", 2, -50.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->setTimeMode(timeModeFromStored(c.mode));
        scrollDateTo(at(2024, 3, 13, 10), canvas->viewport()->width() / 2.0);
        const double before = canvas->axis().datePeriodArray().front();
        canvas->zoomBy(c.delta);
        TimeAxis fresh(&document);
        fresh.setViewGeometry(canvas->axis().viewGeometry());
        fresh.fillMissingViewsReDrawVerticalLinesOnAllScreen(canvas->viewport()->width());
        ASSERT_FALSE(fresh.datePeriodArray().empty());
        EXPECT_EQ(canvas->axis().datePeriodArray().front() != before, c.moves);
        EXPECT_EQ(canvas->axis().datePeriodArray().front(), fresh.datePeriodArray().front());
        // The scroll position before was whole points at the old scale.
        EXPECT_NEAR(offMiddle(at(2024, 3, 13, 10)), 0.0, 2.0);
    }
}

// An item that starts well before the plan's own start keeps its bar on
// the axis when the time mode switches and when a zoom step measures the
// axis again, as it does after a reload.
TEST_F(GantViewZoomTest, AnItemBeforeThePlansStartStaysOnTheAxisThroughModesAndZoom)
{
    build();
    Task* early = addTask(QStringLiteral("early"));
    early->startDate(at(2024, 3, 4, 8));
    // The plan's start is stored alone, without moving its items.
    project->setStartDate(at(2024, 5, 27, 8));
    project->setEndDate(at(2024, 6, 28, 17));
    project->formWBSStrings();
    project->reloadTasks();
    canvas->reload();
    ASSERT_GE(canvas->axis().getdistanceFromStartOfProjectToDate(*early->startDate()), 0.0);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"weeks", [this] { canvas->setTimeMode(TimeMode::Week); }},
        {"weeks zoomed in", [this] { canvas->zoomBy(-50.0); }},
        {"months", [this] { canvas->setTimeMode(TimeMode::Month); }},
        {"days", [this] { canvas->setTimeMode(TimeMode::Day); }},
        {"days zoomed out to weeks", [this] { canvas->zoomBy(50.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_GE(canvas->axis().getdistanceFromStartOfProjectToDate(*early->startDate()), 0.0);
        EXPECT_LE(canvas->axis().datePeriodArray().front(), *early->startDate());
    }
}

// A row brought into view shows its whole bar with 20 points beside it:
// a bar starting left of the view, even partly shown, gets 20 points to its
// left; one ending right of the view 20 points to its right; one in view
// stays where it is.
TEST_F(GantViewZoomTest, ARowBroughtIntoViewShowsItsBarWithTwentyPointsBeside)
{
    build();
    const double width = canvas->viewport()->width();
    // The first and the last of the four bars.
    const PGRow& first = canvas->rows().rows().front();
    const PGRow& last = canvas->rows().rows().back();
    ASSERT_LT(first.barOnCanvas().width() + 40.0, width);
    struct Case {
        const char* name;
        const PGRow& row;
        double from;
        double to;
    };
    const QRectF a = first.barOnCanvas();
    const QRectF b = last.barOnCanvas();
    const std::vector<Case> cases = {
        {"wholly left of the view", first, a.right() + 100.0, a.left() - 20.0},
        {"partly left of the view", first, a.left() + 10.0, a.left() - 20.0},
        {"wholly right of the view", last, b.left() - width - 100.0, b.right() - width + 20.0},
        {"partly right of the view", last, b.right() - width - 5.0, b.right() - width + 20.0},
        {"in view", first, a.left() - 100.0, a.left() - 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->horizontalScrollBar()->setValue(static_cast<int>(std::lround(c.from)));
        ASSERT_NEAR(canvas->scrollOffset().x(), c.from, 0.5);
        NotificationCenter::defaultCenter().post(Notifications::MoveRowToVisibleRect, c.row.taskId, &document);
        EXPECT_NEAR(canvas->scrollOffset().x(), c.to, 0.5);
    }
}

} // namespace
