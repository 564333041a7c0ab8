#include "ChartFixture.h"

#include "CVDocument.h"
#include "GantView.h"
#include "ConnectionOrginizer.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QFileInfo>
#include <QWheelEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QColor named(const char* name)
{
    const auto color = NamedColors::shared().color(QString::fromLatin1(name));
    return color ? QColor::fromRgbF(color->red, color->green, color->blue, color->alpha) : QColor(Qt::magenta);
}

bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class GantViewTest : public ChartTest {
protected:
    std::unique_ptr<GantView> canvas;

    void TearDown() override
    {
        canvas.reset();
        ChartTest::TearDown();
    }

    void build(QSize size)
    {
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        canvas = std::make_unique<GantView>(&document);
        canvas->resize(size);
        canvas->setNow(at(2024, 3, 6, 10));
        canvas->reload();
    }
    const PGRow& rowOf(const TaskProtocolMTG* item) const
    {
        return *canvas->rows().row(canvas->rows().rowForTask(item->uniqueID()));
    }
    static QString outputPath(const QString& name)
    {
        return QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(name);
    }
};

// A plan with every kind of item, the four link types, a collapsed group, a
// completed part and a baseline the plan has moved away from, painted in
// each time mode.
TEST_F(GantViewTest, PaintsEveryKindOfItemInEachTimeMode)
{
    Group* phase = addGroup(QStringLiteral("Phase"));
    Task* design = addTask(QStringLiteral("Design"), phase->uniqueID());
    Task* build_ = addTask(QStringLiteral("Build"), phase->uniqueID());
    Task* test = addTask(QStringLiteral("Test"), phase->uniqueID());
    MileStone* ready = addMileStone(QStringLiteral("Ready"), phase->uniqueID());
    Group* later = addGroup(QStringLiteral("Later"));
    Task* hiddenA = addTask(QStringLiteral("Hidden A"), later->uniqueID());
    addTask(QStringLiteral("Hidden B"), later->uniqueID());
    Task* docs = addTask(QStringLiteral("Docs"));
    design->duration(3 * 8 * 3600.0);
    build_->duration(5 * 8 * 3600.0);
    test->duration(2 * 8 * 3600.0);
    docs->duration(4 * 8 * 3600.0);
    hiddenA->duration(8 * 3600.0);
    design->complited(60.0f);
    link(design, build_, Relation::FS);
    link(design, test, Relation::SS, 8 * 3600.0);
    link(build_, docs, Relation::FF);
    link(test, ready, Relation::SF);
    project->reloadTasks();
    // The baseline is the plan before Build grew by three days.
    project->setBase(Project::initCopyWithFactoryObject(project->archiveData(), &document));
    build_->duration(8 * 8 * 3600.0);
    later->setCollapsedInUI(true);
    document.projectSettings()->leftLabelPrefix(1);
    document.projectSettings()->setRightLabelInfo(1);
    document.projectSettings()->setShowGroupBackground(true);
    build(QSize(1400, 420));

    ASSERT_TRUE(rowOf(hiddenA).hidden);
    ASSERT_TRUE(rowOf(build_).baseline.has_value());
    for (quint64 mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        canvas->setTimeMode(timeModeFromStored(mode));
        canvas->setScrollOffset(QPointF(0, 0));
        // From a little before the project's start, so the first bars show whole.
        const double startX = canvas->axis().getdistanceFromStartOfProjectToDate(at(2024, 3, 4, 8));
        ASSERT_GE(startX, 0.0);
        const QRectF area(std::max(0.0, startX - 100.0), 0.0, 1400.0, 420.0);
        const QImage image = canvas->renderImage(area);
        ASSERT_TRUE(image.save(outputPath(QStringLiteral("gantt-mode-%1.png").arg(mode))));

        const auto pixel = [&](QPointF chartPoint) {
            const QPointF p = chartPoint - area.topLeft();
            return image.pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y()));
        };
        // The header strip, the task bars and their baseline bars show where
        // the row records put them.
        EXPECT_TRUE(near(pixel(QPointF(area.left() + 3, 3)), named("TableHeaderFillColor")));
        const PGRow& docsRow = rowOf(docs);
        const QRectF docsBar = docsRow.barOnCanvas();
        EXPECT_FALSE(near(pixel(docsBar.center()), named("GantFillColor"), 20));
        EXPECT_FALSE(near(pixel(docsBar.center()), named("GantZebraColor"), 20));
        const QRectF base = rowOf(build_).baseline->translated(0, rowOf(build_).y);
        if (base.width() > 4) {
            EXPECT_TRUE(near(pixel(base.center()), named("BaseViewColor"), 12));
        }
        EXPECT_EQ(canvas->chartPainter().lastStats().arrows, 4);
    }
}

// A baseline bar fills its frame less half a point on each side, as a
// milestone's baseline does: its top and bottom pixel rows take some of
// its colour.
TEST_F(GantViewTest, BaselineBarFillsItsFrameLessHalfAPoint)
{
    Task* task = addTask(QStringLiteral("Task"));
    task->duration(5 * 8 * 3600.0);
    project->reloadTasks();
    project->setBase(Project::initCopyWithFactoryObject(project->archiveData(), &document));
    build(QSize(1000, 200));
    const PGRow& row = rowOf(task);
    ASSERT_TRUE(row.baseline.has_value());
    const QRectF base = row.baseline->translated(0, row.y);
    // Whole points, so each edge's half point lies inside one pixel row.
    ASSERT_DOUBLE_EQ(base.top(), std::round(base.top()));
    ASSERT_DOUBLE_EQ(base.bottom(), std::round(base.bottom()));
    const QRectF area(std::max(0.0, base.left() - 50.0), 0.0, 800.0, 200.0);
    const QImage image = canvas->renderImage(area);
    const auto pixel = [&](double x, double y) {
        return image.pixelColor(static_cast<int>(x - area.left()), static_cast<int>(y - area.top()));
    };
    const double x = base.center().x();
    const QColor background = pixel(x, row.y + 2);
    EXPECT_FALSE(near(pixel(x, base.top()), background, 4));
    EXPECT_FALSE(near(pixel(x, base.bottom() - 1), background, 4));
    EXPECT_TRUE(near(pixel(x, base.top() - 1), background, 4));
    EXPECT_TRUE(near(pixel(x, base.bottom()), background, 4));
}

// The painting visits the rows of the band in view and the periods of the
// time range in view, not the whole plan.
TEST_F(GantViewTest, PaintingVisitsOnlyTheRowsAndPeriodsInView)
{
    Task* previous = nullptr;
    for (int i = 0; i < 300; ++i) {
        Task* task = addTask(QStringLiteral("T%1").arg(i));
        task->duration((1 + i % 5) * 8 * 3600.0);
        if (previous && i % 3 == 0)
            link(previous, task, Relation::FS);
        previous = task;
    }
    build(QSize(800, 400));
    const double h = canvas->rows().rowHeight();
    struct Case {
        double y;
        double height;
    };
    for (const Case& c : {Case{0, 400}, Case{1500, 400}, Case{4000, 300}, Case{1503.5, 31}}) {
        SCOPED_TRACE(c.y);
        const QRectF area(200.0, c.y, 800.0, c.height);
        QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        canvas->chartPainter().paint(painter, area);
        const ChartPainter::Stats& stats = canvas->chartPainter().lastStats();
        // Rows reaching into the band (their frame (34 + i h, h)).
        int expected = 0;
        for (int i = 0; i < 300; ++i) {
            const double top = ChartSizes::headerHeight + i * h;
            if (top + h > area.top() && top < area.bottom())
                ++expected;
        }
        EXPECT_EQ(stats.rows, expected);
        EXPECT_LE(stats.rows, static_cast<int>(std::ceil(c.height / h)) + 1);
        EXPECT_LT(stats.periods, static_cast<int>(canvas->axis().periodArray().size()));
        int periodsInView = 0;
        for (const Period& period : canvas->axis().periodArray())
            if (period.getPeriodEndLineXCoordinate() >= area.left() && period.X <= area.right())
                ++periodsInView;
        EXPECT_EQ(stats.periods, periodsInView);
        EXPECT_LT(stats.arrows, 100);
    }
}

// A change of one item repaints its row and its arrows, not the chart.
TEST_F(GantViewTest, OneItemChangeRepaintsItsRowAndArrowsOnly)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 20; ++i) {
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
        tasks.back()->duration(8 * 3600.0);
    }
    tasks[12]->duration(8 * 8 * 3600.0);
    link(tasks[5], tasks[12], Relation::FF);
    build(QSize(900, 600));
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    // The item's bar and its arrow in view.
    canvas->setScrollOffset(QPointF(rowOf(tasks[5]).bar.left() - 100.0, 0.0));
    QCoreApplication::processEvents();
    canvas->resetPendingRepaint();

    // The link leaves the finish of task 5 for the finish of task 12, which
    // is long enough not to move.
    tasks[5]->duration(3 * 8 * 3600.0);
    NotificationCenter::defaultCenter().post(Notifications::ChangeTask, QVariantList{tasks[5]->uniqueID()},
                                             &document, {{Notifications::ReloadConnection, true}});
    QCoreApplication::processEvents();
    const QRegion repainted = canvas->pendingRepaint();
    ASSERT_FALSE(repainted.isEmpty());
    const auto onView = [&](const TaskProtocolMTG* item) {
        return QRectF(0.0, rowOf(item).y - canvas->scrollOffset().y(), canvas->viewport()->width(), rowOf(item).height);
    };
    const QRectF row = onView(tasks[5]);
    EXPECT_TRUE(repainted.contains(row.center().toPoint()));
    // The arrow's new route is inside; rows far from the item are not.
    const auto* arrow = canvas->rows().connectionOrginizer().arrow(*tasks[5]->relations().begin());
    ASSERT_NE(arrow, nullptr);
    // The arrow runs down over rows that only its own repaint reaches.
    const QRect route = arrow->route.bounds().translated(-canvas->scrollOffset()).toAlignedRect();
    EXPECT_GT(route.height(), 100);
    EXPECT_TRUE(QRegion(route & canvas->viewport()->rect()).subtracted(repainted).isEmpty());
    const QRectF far = onView(tasks[15]);
    EXPECT_FALSE(repainted.intersects(far.toAlignedRect().adjusted(0, 3, 0, -3)));
    qint64 area = 0;
    for (const QRect& rect : repainted)
        area += static_cast<qint64>(rect.width()) * rect.height();
    EXPECT_LT(area, 900 * 600 / 3);
}

// Zoom keeps the date in the middle of the view in place; the time modes
// give the axis their own periods.
TEST_F(GantViewTest, ZoomKeepsTheMiddleDateAndModesSwitchTheAxis)
{
    for (int i = 0; i < 40; ++i)
        addTask(QStringLiteral("T%1").arg(i))->duration((i + 1) * 8 * 3600.0);
    build(QSize(1000, 500));
    canvas->setTimeMode(TimeMode::Day);
    canvas->setScrollOffset(QPointF(3000, 0));
    const double middleX = canvas->scrollOffset().x() + canvas->viewport()->width() / 2.0;
    const std::optional<double> middle = canvas->axis().dateForPointAtGantView(middleX);
    ASSERT_TRUE(middle.has_value());
    const double before = canvas->axis().pixelsPerHour();
    canvas->zoomBy(-10);
    EXPECT_GT(canvas->axis().pixelsPerHour(), before);
    const double after = canvas->axis().getdistanceFromStartOfProjectToDate(*middle);
    EXPECT_NEAR(after - canvas->scrollOffset().x(), canvas->viewport()->width() / 2.0, 1.0);

    std::size_t periods[4];
    for (quint64 mode = 0; mode < 4; ++mode) {
        canvas->setTimeMode(timeModeFromStored(mode));
        EXPECT_EQ(canvas->axis().timeMode(), timeModeFromStored(mode));
        periods[mode] = canvas->axis().periodArray().size();
        // The bars follow the axis.
        const PGRow& row = *canvas->rows().row(0);
        EXPECT_NEAR(row.bar.left(), canvas->axis().getdistanceFromStartOfProjectToDate(at(2024, 3, 4, 8)), 1.0);
    }
    EXPECT_GT(periods[0], periods[1]);
    EXPECT_GT(periods[1], periods[2]);
    EXPECT_GE(periods[2], periods[3]);
}

// The screen, an image and a PDF are painted by the same code: the viewport
// shows what an image of the area in view shows, header included.
TEST_F(GantViewTest, TheScreenAnImageAndAPdfPaintTheSameChart)
{
    Group* group = addGroup(QStringLiteral("G"));
    Task* previous = nullptr;
    for (int i = 0; i < 60; ++i) {
        Task* task = addTask(QStringLiteral("T%1").arg(i), i < 10 ? group->uniqueID() : -1);
        task->duration((1 + i % 4) * 8 * 3600.0);
        if (previous)
            link(previous, task, connectTypeFromStored(i % 4));
        previous = task;
    }
    build(QSize(700, 400));
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    canvas->setScrollOffset(QPointF(rowOf(previous).bar.left() - 300.0, 600.0));
    QCoreApplication::processEvents();
    ASSERT_GT(canvas->scrollOffset().y(), 0.0);

    const QImage screen = canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage image = canvas->renderImage(canvas->visibleArea());
    ASSERT_EQ(screen.size(), image.size());
    // The screen's own buttons, which scroll to bars out of view, are not
    // part of the chart's image.
    QRegion buttons;
    for (int index : canvas->rows().visibleRows())
        if (const auto button = canvas->scrollButton(index))
            buttons += button->frame.translated(-canvas->scrollOffset()).toAlignedRect().adjusted(-1, -1, 1, 1);
    ASSERT_FALSE(buttons.isEmpty());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            // The window's surface and the image round translucent fills
            // apart by one step at most.
            differing += !buttons.contains(QPoint(x, y)) && !near(screen.pixelColor(x, y), image.pixelColor(x, y), 1);
    EXPECT_EQ(differing, 0);
    // The header stays over the top while the rows scroll under it.
    EXPECT_TRUE(near(screen.pixelColor(2, 2), named("TableHeaderFillColor")));

    const QString pdf = outputPath(QStringLiteral("gantt.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        QPainter painter(&writer);
        canvas->render(painter, canvas->visibleArea());
    }
    EXPECT_GT(QFileInfo(pdf).size(), 2000);
}

// A click in the header clears the selection, and so does one on the empty
// chart below the rows.
TEST_F(GantViewTest, AClickInTheHeaderClearsTheSelection)
{
    Task* a = addTask(QStringLiteral("A"));
    addTask(QStringLiteral("B"));
    build(QSize(600, 300));
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    for (const QPoint at : {QPoint(40, 10), QPoint(40, 200)}) {
        SCOPED_TRACE(at.y());
        canvas->rows().selectRowsWithTasks({a->uniqueID()}, false);
        ASSERT_EQ(canvas->rows().selection(), std::vector<qint64>{a->uniqueID()});
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(canvas->rows().selection().empty());
    }
    // The middle button in the header leaves the selection alone.
    canvas->rows().selectRowsWithTasks({a->uniqueID()}, false);
    QTest::mouseClick(canvas->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(canvas->rows().selection(), std::vector<qint64>{a->uniqueID()});
}

// The wheel with Alt zooms; without it the chart scrolls.
TEST_F(GantViewTest, AltWheelZoomsAndThePlainWheelScrolls)
{
    for (int i = 0; i < 80; ++i)
        addTask(QStringLiteral("T%1").arg(i))->duration(8 * 3600.0);
    build(QSize(800, 400));
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    const double scale = document.projectSettings()->horisontalScale();
    const QPointF at(400, 200);
    QWheelEvent zoom(at, canvas->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::AltModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas->viewport(), &zoom);
    // Three steps of the wheel zoom in by six.
    EXPECT_FLOAT_EQ(document.projectSettings()->horisontalScale(), scale - 6.0f);
    EXPECT_EQ(canvas->scrollOffset().y(), 0.0);

    QWheelEvent scroll(at, canvas->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas->viewport(), &scroll);
    EXPECT_GT(canvas->scrollOffset().y(), 0.0);
    EXPECT_FLOAT_EQ(document.projectSettings()->horisontalScale(), scale - 6.0f);

    // A trackpad's smooth steps are each a fraction of a notch: they zoom by
    // their share, and a zoom made of many of them zooms as far as the notch.
    for (int step = 0; step < 6; ++step) {
        QWheelEvent smooth(at, canvas->viewport()->mapToGlobal(at), QPoint(0, 2), QPoint(0, 20), Qt::NoButton,
                           Qt::AltModifier, Qt::ScrollUpdate, false);
        QCoreApplication::sendEvent(canvas->viewport(), &smooth);
    }
    EXPECT_FLOAT_EQ(document.projectSettings()->horisontalScale(), scale - 12.0f);
}

} // namespace

// Room kept under the header for a band laid over the chart: at the top the
// first row starts below it, and a row brought into view is not left under it.
TEST_F(GantViewTest, ATopInsetKeepsTheRowsBelowTheBandOverTheChart)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 60; ++i)
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
    build(QSize(800, 400));
    QScrollBar* bar = canvas->verticalScrollBar();
    const int maximum = bar->maximum();
    ASSERT_EQ(bar->value(), 0);
    canvas->setTopInset(70);
    EXPECT_EQ(bar->minimum(), -70);
    EXPECT_EQ(bar->maximum(), maximum);
    EXPECT_EQ(bar->value(), -70);
    const double header = ChartSizes::headerHeight;
    EXPECT_EQ(rowOf(tasks[0]).y - canvas->scrollOffset().y(), header + 70);

    for (int row : {0, 5}) {
        SCOPED_TRACE(row);
        bar->setValue(bar->maximum());
        NotificationCenter::defaultCenter().post(Notifications::MoveRowToVisibleRect, tasks[row]->uniqueID(),
                                                 &document);
        QCoreApplication::processEvents();
        EXPECT_EQ(rowOf(tasks[row]).y - canvas->scrollOffset().y(), header + 70);
    }
    // Without the band the view at the top goes back to the header.
    bar->setValue(-70);
    canvas->setTopInset(0);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->value(), 0);
}

// A re-date of a long chain leaves the arrows off screen waiting to be
// routed. What the view shows after repainting only what the canvas asked
// for, after scrolling to the arrows that waited, and the whole chart
// exported as an image, are each what a chart freshly built from the
// re-dated plan paints.
TEST_F(GantViewTest, ArrowsRoutedWhenPaintedAfterARedateMatchAFreshChart)
{
    std::vector<Task*> tasks;
    std::vector<Relation*> links;
    const std::array<ConnectType, 4> types{Relation::FS, Relation::SS, Relation::FF, Relation::SF};
    for (int i = 0; i < 70; ++i) {
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
        tasks.back()->duration((4 + i % 5) * 3600.0);
        if (i > 0)
            links.push_back(link(tasks[i - 1], tasks[i], Relation::FS));
        if (i >= 3)
            links.push_back(link(tasks[i - 3], tasks[i], types[i % 4]));
    }
    build(QSize(900, 330));
    const QSize viewSize = canvas->viewport()->size();
    const auto view = [&](GantView& chart) {
        QImage image(viewSize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        chart.render(painter, QRectF(chart.scrollOffset(), QSizeF(viewSize)), false);
        return image;
    };
    const double startX = canvas->axis().getdistanceFromStartOfProjectToDate(*tasks[0]->startDate());
    canvas->setScrollOffset(QPointF(std::max(0.0, startX - 200.0), 0.0));
    QImage screen = view(*canvas);
    canvas->resetPendingRepaint();

    // The first task moves a day and a half later, and the chain with it,
    // then half a day more: the arrows that waited through the first edit
    // wait through the second. The regions the canvas asked for are painted
    // over the picture from before.
    ConnectionOrginizer& connections = canvas->rows().connectionOrginizer();
    const auto waiting = [&] {
        return std::count_if(links.begin(), links.end(),
                             [&](const Relation* each) { return connections.waitingReach(each->uniqueID()); });
    };
    GantView fresh(&document);
    fresh.resize(canvas->size());
    fresh.setNow(at(2024, 3, 6, 10));
    ASSERT_EQ(fresh.viewport()->size(), viewSize);
    for (const double hours : {36.0, 12.0}) {
        SCOPED_TRACE(hours);
        canvas->rows().beginChangeBatch();
        tasks[0]->startDate(*tasks[0]->startDate() + hours * 3600.0);
        canvas->rows().endChangeBatch();
        // Those past the bottom of the view wait, after the second edit
        // since the first.
        EXPECT_GT(waiting(), static_cast<std::ptrdiff_t>(links.size() / 2));
        const auto unseen = std::count_if(links.begin(), links.end(), [&](const Relation* each) {
            return connections.waitedUnseen(each->uniqueID());
        });
        EXPECT_EQ(unseen > static_cast<std::ptrdiff_t>(links.size() / 2), hours < 36.0);
        QPainter painter(&screen);
        const QPointF offset = canvas->scrollOffset();
        for (const QRect& rect : canvas->pendingRepaint()) {
            painter.save();
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            canvas->render(painter, QRectF(rect).translated(offset), false);
            painter.restore();
        }
        canvas->resetPendingRepaint();
        fresh.reload();
        fresh.setScrollOffset(canvas->scrollOffset());
        EXPECT_EQ(screen, view(fresh));
    }

    // Scrolled down to the end of the chain, whose arrows waited.
    const PGRow& last = rowOf(tasks.back());
    const double endX = canvas->axis().getdistanceFromStartOfProjectToDate(*tasks.back()->endDate());
    canvas->setScrollOffset(QPointF(std::max(0.0, endX - 600.0), last.y - 200.0));
    fresh.setScrollOffset(canvas->scrollOffset());
    ASSERT_EQ(fresh.scrollOffset(), canvas->scrollOffset());
    const std::ptrdiff_t before = waiting();
    EXPECT_EQ(view(*canvas), view(fresh));
    EXPECT_LT(waiting(), before);

    // The whole chart as exported, from the first bar to the last.
    const QRectF whole(std::max(0.0, startX - 100.0), 0.0, endX - startX + 400.0,
                       canvas->rows().getVisiblePositioY().y());
    ASSERT_LT(whole.width() * whole.height(), 4e7);
    EXPECT_EQ(canvas->renderImage(whole), fresh.renderImage(whole));
    EXPECT_EQ(waiting(), 0);
}

// A link between two rows far above and below the view crosses it: when
// its successor moves, the rows in view stay as they are and the arrow's
// crossing is repainted where it was and where it goes, though the arrow
// would otherwise wait to be routed.
TEST_F(GantViewTest, AnArrowCrossingTheViewIsRepaintedWhereItWasAndWhereItGoes)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 70; ++i) {
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
        tasks.back()->duration(4 * 3600.0);
    }
    link(tasks[1], tasks[68], Relation::FS, 8 * 3600.0);
    link(tasks[2], tasks[66], Relation::SS, 16 * 3600.0);
    build(QSize(900, 330));
    const QSize viewSize = canvas->viewport()->size();
    const auto view = [&](GantView& chart) {
        QImage image(viewSize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        chart.render(painter, QRectF(chart.scrollOffset(), QSizeF(viewSize)), false);
        return image;
    };
    const double x = rowOf(tasks[68]).barOnCanvas().left();
    canvas->setScrollOffset(QPointF(std::max(0.0, x - 300.0), rowOf(tasks[35]).y - 100.0));
    QImage screen = view(*canvas);
    canvas->resetPendingRepaint();

    canvas->rows().beginChangeBatch();
    tasks[1]->startDate(*tasks[1]->startDate() + 24 * 3600.0);
    tasks[2]->startDate(*tasks[2]->startDate() + 24 * 3600.0);
    canvas->rows().endChangeBatch();
    ASSERT_GT(rowOf(tasks[68]).barOnCanvas().left(), x);
    EXPECT_FALSE(canvas->pendingRepaint().isEmpty());
    {
        QPainter painter(&screen);
        const QPointF offset = canvas->scrollOffset();
        for (const QRect& rect : canvas->pendingRepaint()) {
            painter.save();
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            canvas->render(painter, QRectF(rect).translated(offset), false);
            painter.restore();
        }
    }
    GantView fresh(&document);
    fresh.resize(canvas->size());
    fresh.setNow(at(2024, 3, 6, 10));
    fresh.reload();
    fresh.setScrollOffset(canvas->scrollOffset());
    ASSERT_EQ(fresh.scrollOffset(), canvas->scrollOffset());
    const QImage expected = view(fresh);
    EXPECT_EQ(screen, expected);
    if (screen != expected)
        screen.save(outputPath(QStringLiteral("arrow-crossing-repainted.png")));
}

namespace {

// A document whose groups were saved collapsed opens with their children's
// rows hidden on the group's line from the chart's first build, and only
// the open group's children take lines of their own.
TEST(GantViewOpenTest, GroupsStoredCollapsedOpenWithTheirChildrenHidden)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Collapsed.cvpx"));
    std::vector<qint64> closedChildren;
    qint64 closed = -1;
    qint64 open = -1;
    qint64 openChild = -1;
    {
        std::unique_ptr<CVDocument> written = CVDocument::newDocument();
        Project* project = written->project();
        const auto add = [&](std::unique_ptr<TaskProtocolMTG> made, qint64 father) {
            TaskProtocolMTG* item = project->addTasksObject(std::move(made));
            if (father >= 0)
                item->father(father);
            return item->uniqueID();
        };
        closed = add(Group::initWithDefaultsAndTitle(QStringLiteral("Closed"), -1, -1, written.get()), -1);
        for (const char* title : {"c1", "c2"})
            closedChildren.push_back(
                add(Task::initWithDefaultsAndTitle(QString::fromLatin1(title), -1, closed, written.get()), closed));
        open = add(Group::initWithDefaultsAndTitle(QStringLiteral("Open"), -1, -1, written.get()), -1);
        openChild = add(Task::initWithDefaultsAndTitle(QStringLiteral("o1"), -1, open, written.get()), open);
        static_cast<Group*>(project->taskFromIDInt(closed))->setCollapsedInUI(true);
        project->formWBSStrings();
        project->reloadTasks();
        QString error;
        ASSERT_TRUE(written->saveAs(path, &error)) << error.toStdString();
    }
    QString error;
    std::unique_ptr<CVDocument> opened = CVDocument::open(path, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    GantView canvas(opened.get());
    canvas.resize(900, 400);
    canvas.reload();
    const RowOrganaizer& rows = canvas.rows();
    const auto rowOf = [&](qint64 id) -> const PGRow& { return *rows.row(rows.rowForTask(id)); };
    ASSERT_GE(rows.rowForTask(closed), 0);
    EXPECT_TRUE(rowOf(closed).groupCollapsed);
    for (qint64 child : closedChildren) {
        SCOPED_TRACE(child);
        EXPECT_TRUE(rowOf(child).hidden);
        EXPECT_EQ(rowOf(child).y, rowOf(closed).y);
    }
    EXPECT_FALSE(rowOf(open).groupCollapsed);
    EXPECT_FALSE(rowOf(openChild).hidden);
    EXPECT_EQ(rowOf(openChild).y, rowOf(open).y + rows.rowHeight());
    opened.reset();
}

} // namespace

namespace {

// A right click in the time scale offers the four time modes with the
// current one ticked; the one chosen becomes the chart's mode at its own
// scale, the date in the middle of the view kept.
TEST_F(GantViewTest, TheHeadersMenuSwitchesTheTimeMode)
{
    for (int i = 0; i < 30; ++i)
        addTask(QStringLiteral("T%1").arg(i))->duration((i + 1) * 8 * 3600.0);
    build(QSize(900, 400));
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    canvas->setTimeMode(TimeMode::Day);
    canvas->setScrollOffset(QPointF(1500, 0));
    const std::optional<double> middle =
        canvas->axis().dateForPointAtGantView(canvas->scrollOffset().x() + canvas->viewport()->width() / 2.0);
    ASSERT_TRUE(middle.has_value());
    QStringList titles;
    QStringList ticked;
    int menus = 0;
    canvas->setContextMenuRunner([&](QMenu& menu, const QPoint&) {
        ++menus;
        titles.clear();
        ticked.clear();
        for (QAction* action : menu.actions()) {
            titles << action->text();
            if (action->isChecked())
                ticked << action->text();
        }
        if (titles.size() == 4)
            menu.actions().at(1)->trigger();
    });
    QTest::mouseClick(canvas->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(300, 15));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"),
                                   QStringLiteral("Year")}));
    EXPECT_EQ(ticked, QStringList{QStringLiteral("Day")});
    EXPECT_EQ(document.projectSettings()->timeMode(), TimeMode::Week);
    EXPECT_FLOAT_EQ(document.projectSettings()->horisontalScale(), 200.0f);
    const double x = canvas->axis().getdistanceFromStartOfProjectToDate(*middle);
    EXPECT_NEAR(x - canvas->scrollOffset().x(), canvas->viewport()->width() / 2.0, 1.0);
}

} // namespace
