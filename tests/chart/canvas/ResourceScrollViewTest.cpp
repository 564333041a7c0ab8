#include "ResourceChartFixture.h"

#include "BandColors.h"
#include "CVDocument.h"
#include "GantView.h"
#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ResourceAssignmentPopover.h"
#include "ResourceScrollView.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"
#include "TableViewExtended.h"
#include "UndoRedoManager.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <QContextMenuEvent>

#include <cmath>

namespace {

using BandColors::inBand;
using BandColors::named;
using BandColors::near;

// The Gantt chart and, under it, the resource band on the chart's axis.
class ResourceScrollViewTest : public ResourceChartTest {
protected:
    std::unique_ptr<GantView> chart;
    std::unique_ptr<ResourceScrollView> band;

    void TearDown() override
    {
        band.reset();
        chart.reset();
        ResourceChartTest::TearDown();
    }

    void build(int width = 1200)
    {
        settle(width);
        chart = std::make_unique<GantView>(&document);
        chart->resize(width, 400);
        chart->reload();
        band = std::make_unique<ResourceScrollView>(&document, &chart->axis());
        band->resize(width, 10);
        band->reload();
        band->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(band.get()));
    }
    // A bar's centre in the band's viewport.
    QPointF centreOf(int row, int bar) const
    {
        const QRectF frame = band->rows().barsOfRow(row)[static_cast<std::size_t>(bar)].frame;
        return QPointF(frame.center().x() - band->horizontalOffset(),
                       RSRowsOrginizer::rowY(row) + frame.center().y() - band->verticalOffset());
    }
    QImage grab() const { return band->viewport()->grab().toImage(); }
    // A click at a point of the band's viewport while the popover is open,
    // through the window system as the user makes it: the popup takes the
    // press and closes, and the press goes on to what lies under the pointer.
    void clickWhilePopoverOpen(const QPoint& at) const
    {
        QWidget* popup = band->popover();
        ASSERT_NE(popup, nullptr);
        // A popup takes no activation from the window under it (the test
        // platform gives every window shown the activation).
        band->window()->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(popup->isVisible());
        QWindow* window = popup->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint inPopup = window->mapFromGlobal(band->viewport()->mapToGlobal(at));
        QTest::mousePress(window, Qt::LeftButton, {}, inPopup);
        QApplication::processEvents();
        // The release goes to the window under the pointer now.
        QTest::mouseRelease(band->window()->windowHandle(), Qt::LeftButton, {},
                            band->window()->windowHandle()->mapFromGlobal(band->viewport()->mapToGlobal(at)));
        QApplication::processEvents();
    }
    static QString outputPath(const QString& name)
    {
        return QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(name);
    }
    // The left edge of the title's ink in the row (the first pixel much
    // darker than the band's background there), -1 without any.
    static int inkLeft(const QImage& image, int row)
    {
        const int top = static_cast<int>(RSRowsOrginizer::rowY(row));
        const QColor background = image.pixelColor(2, top + 2);
        for (int x = 0; x < image.width(); ++x) {
            for (int y = top + 8; y < top + 27; ++y) {
                if (background.lightness() - image.pixelColor(x, y).lightness() > 60)
                    return x;
            }
        }
        return -1;
    }
    // Scrolls the band (as the chart would) to a little before the plan's
    // first bar.
    void scrollToBars()
    {
        band->setHorizontalOffset(std::max(0.0, band->rows().barsOfRow(0).front().frame.left() - 100.0));
    }
};

// Anna is over her capacity on Monday and at it on Tuesday; Ben works
// fully on Monday and at half on Tuesday.
TEST_F(ResourceScrollViewTest, PaintsTheLoadBarsInTheirColoursUnderTheTitles)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Staff* ben = addPerson(QStringLiteral("Ben"));
    ResourcePlan::assign(addTask(QStringLiteral("Long")), anna, 100, 2);
    ResourcePlan::assign(addTask(QStringLiteral("Short")), anna, 1, 1);
    ResourcePlan::assign(addTask(QStringLiteral("Half")), ben, 50, 2);
    ResourcePlan::assign(addTask(QStringLiteral("Top up")), ben, 50, 1);
    build();
    EXPECT_EQ(band->height(), 70);
    EXPECT_EQ(band->bandHeight(), 70);
    scrollToBars();
    const QImage image = grab();
    ASSERT_FALSE(image.isNull());
    image.save(outputPath(QStringLiteral("resource-band.png")));

    ASSERT_EQ(band->rows().barsOfRow(0).size(), 2u);
    ASSERT_EQ(band->rows().barsOfRow(1).size(), 2u);
    struct Case {
        int row;
        int bar;
        const char* color;
    };
    const Case cases[] = {{0, 0, "LoadedRecourceColor"}, {0, 1, "NormalResourceColor"}, {1, 0, "NormalResourceColor"},
                          {1, 1, "NormalResourceColor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << "/" << c.bar);
        const QPointF centre = centreOf(c.row, c.bar);
        ASSERT_TRUE(image.rect().contains(centre.toPoint()));
        // Right of the title, inside the bar.
        const QPoint inside(static_cast<int>(centre.x()), static_cast<int>(centre.y()));
        // The band lies at 0.9 opacity over the chart's fill, its bars too.
        EXPECT_TRUE(near(image.pixelColor(inside), inBand(c.color), 2))
            << image.pixelColor(inside).name().toStdString() << " for " << inBand(c.color).name().toStdString();
        // Above Ben's half-height bar lies the band's background.
        if (c.row == 1 && c.bar == 1) {
            const QPoint above(inside.x(), static_cast<int>(RSRowsOrginizer::rowY(1)) + 3);
            EXPECT_FALSE(near(image.pixelColor(above), inBand(c.color)));
            EXPECT_TRUE(near(image.pixelColor(above), inBand("ResourcePeriodViewFillColor"), 2))
                << image.pixelColor(above).name().toStdString();
        }
    }
    // The title's ink starts 20 points from the band's left edge.
    EXPECT_GE(inkLeft(image, 0), 20);
    EXPECT_LE(inkLeft(image, 0), 24);
    EXPECT_EQ(band->lastStats().rows, 2);
}

// A plan with every kind of item, the four link types with lags, a collapsed
// group, a baseline the plan has moved away from and people at work, painted
// as the window shows it (the chart and the resource band on its axis) in
// each time mode.
TEST_F(ResourceScrollViewTest, PaintsAWholePlanAndItsBandInEachTimeMode)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Staff* ben = addPerson(QStringLiteral("Ben"));
    Group* phase = addGroup(QStringLiteral("Phase"));
    Task* design = addTask(QStringLiteral("Design"), phase->uniqueID());
    Task* make = addTask(QStringLiteral("Build"), phase->uniqueID());
    Task* check = addTask(QStringLiteral("Test"), phase->uniqueID());
    MileStone* ready = addMileStone(QStringLiteral("Ready"), phase->uniqueID());
    Group* later = addGroup(QStringLiteral("Later"));
    Task* hiddenA = addTask(QStringLiteral("Hidden A"), later->uniqueID());
    Task* hiddenB = addTask(QStringLiteral("Hidden B"), later->uniqueID());
    Task* docs = addTask(QStringLiteral("Docs"));
    ResourcePlan::assign(design, anna, 100, 3);
    ResourcePlan::assign(make, ben, 100, 5);
    ResourcePlan::assign(check, anna, 50, 2);
    ResourcePlan::assign(docs, ben, 100, 4);
    hiddenA->duration(8 * 3600.0);
    hiddenB->duration(2 * 8 * 3600.0);
    design->complited(60.0f);
    link(design, make, Relation::FS, 8 * 3600.0);
    link(design, check, Relation::SS, 8 * 3600.0);
    link(make, docs, Relation::FF, 8 * 3600.0);
    link(check, ready, Relation::SF);
    link(hiddenA, hiddenB, Relation::FS);
    project->reloadTasks();
    // The baseline is the plan before Build grew by three days.
    project->setBase(Project::initCopyWithFactoryObject(project->archiveData(), &document));
    make->duration(8 * 8 * 3600.0);
    later->setCollapsedInUI(true);
    document.projectSettings()->leftLabelPrefix(1);
    document.projectSettings()->setRightLabelInfo(1);
    build(1400);

    const auto rowOf = [&](const TaskProtocolMTG* item) -> const PGRow& {
        return *chart->rows().row(chart->rows().rowForTask(item->uniqueID()));
    };
    ASSERT_TRUE(rowOf(hiddenA).hidden);
    ASSERT_TRUE(rowOf(hiddenB).hidden);
    ASSERT_TRUE(rowOf(make).baseline.has_value());
    // The collapsed group's children take no room: Docs follows Later.
    EXPECT_DOUBLE_EQ(rowOf(docs).y, rowOf(later).y + rowOf(later).height);
    const QColor background = named("GantFillColor");
    const QColor zebra = named("GantZebraColor");
    const auto isBackground = [&](QColor c) { return near(c, background, 14) || near(c, zebra, 14); };
    for (quint64 mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        chart->setTimeMode(timeModeFromStored(mode));
        band->reload();
        const double startX = chart->axis().getdistanceFromStartOfProjectToDate(at(2024, 3, 4, 8));
        const QRectF area(std::max(0.0, startX - 100.0), 0.0, 1400.0, 330.0);
        const QImage image = chart->renderImage(area);
        band->setHorizontalOffset(area.left());
        const QImage bandImage = grab();
        QImage both(1400, image.height() + bandImage.height(), QImage::Format_ARGB32_Premultiplied);
        both.fill(Qt::white);
        {
            QPainter painter(&both);
            painter.drawImage(0, 0, image);
            painter.drawImage(0, image.height(), bandImage);
        }
        ASSERT_TRUE(both.save(outputPath(QStringLiteral("whole-plan-mode-%1.png").arg(mode))));

        const auto pixel = [&](QPointF chartPoint) {
            const QPointF p = chartPoint - area.topLeft();
            return image.pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y()));
        };
        // Every shown item's bar starts where its start date lies on the
        // axis and is painted there.
        for (const TaskProtocolMTG* item : std::initializer_list<const TaskProtocolMTG*>{
                 phase, design, make, check, later, docs}) {
            SCOPED_TRACE(item->title().toStdString());
            const QRectF bar = rowOf(item).barOnCanvas();
            EXPECT_NEAR(bar.left(), chart->axis().getdistanceFromStartOfProjectToDate(*item->startDate()), 1.0);
            EXPECT_FALSE(isBackground(pixel(QPointF(bar.center().x(), bar.top() + 3))));
        }
        // The completed part of Design differs from its open part.
        const QRectF designBar = rowOf(design).barOnCanvas();
        if (designBar.width() > 20) {
            const QPointF done(designBar.left() + designBar.width() * 0.3, designBar.center().y());
            const QPointF open(designBar.left() + designBar.width() * 0.8, designBar.center().y());
            EXPECT_FALSE(near(pixel(done), pixel(open), 10));
        }
        // An open group is a bracket, open between its legs below; the
        // collapsed group a full bar.
        const QRectF phaseBar = rowOf(phase).barOnCanvas();
        const QRectF laterBar = rowOf(later).barOnCanvas();
        if (phaseBar.width() > 30)
            EXPECT_TRUE(isBackground(pixel(QPointF(phaseBar.center().x(), phaseBar.bottom() - 2))));
        if (laterBar.width() > 30)
            EXPECT_FALSE(isBackground(pixel(QPointF(laterBar.center().x(), laterBar.bottom() - 2))));
        // The four shown links have their arrows, whose last stroke into the
        // successor is painted; the link between the hidden children has none.
        EXPECT_EQ(chart->chartPainter().lastStats().arrows, 4);
        int arrowsSeen = 0;
        for (const auto& [id, arrow] : chart->rows().connectionOrginizer().relationsToArrowOrginizers()) {
            if (!arrow.shown)
                continue;
            const auto& points = arrow.route.arrowPointsArr;
            const QPointF middle = (points[2] + points[3]) / 2.0;
            if (std::abs(points[3].y() - points[2].y()) < 4)
                continue;
            // A thin line: the darkest of the pixels across it, against the
            // row's ground a little to the side.
            int darkest = 255;
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min(darkest, pixel(middle + QPointF(dx, 0)).lightness());
            if (darkest < pixel(middle + QPointF(4, 0)).lightness() - 25)
                ++arrowsSeen;
        }
        EXPECT_GE(arrowsSeen, 3);
        // The band shows the people's load under the chart's dates.
        ASSERT_FALSE(band->rows().barsOfRow(0).empty());
        const QPointF annaBar = centreOf(0, 0);
        if (annaBar.x() >= 0 && annaBar.x() < bandImage.width())
            EXPECT_FALSE(near(bandImage.pixelColor(annaBar.toPoint()), named("GantFillColor"), 10));
    }
}

TEST_F(ResourceScrollViewTest, TitlesKeepTheirPlaceWhileTheChartScrollsSideways)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    ResourcePlan::assign(addTask(), anna, 100, 30);
    build(800);
    for (double offset : {0.0, 150.0, 700.0}) {
        SCOPED_TRACE(offset);
        band->setHorizontalOffset(offset);
        const int left = inkLeft(grab(), 0);
        EXPECT_GE(left, 20);
        EXPECT_LE(left, 24);
    }
    // The bars move with the chart.
    band->setHorizontalOffset(0.0);
    const QPointF before = centreOf(0, 0);
    band->setHorizontalOffset(150.0);
    EXPECT_DOUBLE_EQ(centreOf(0, 0).x(), before.x() - 150.0);

    // Following the chart: its scrolling and its zoom.
    band->followChart(*chart);
    chart->horizontalScrollBar()->setValue(230);
    EXPECT_EQ(band->horizontalOffset(), 230.0);
    const double width = band->rows().barsOfRow(0).front().frame.width();
    chart->zoomBy(-40.0);
    EXPECT_EQ(band->horizontalOffset(), chart->horizontalScrollBar()->value());
    const ResourceBar& bar = band->rows().barsOfRow(0).front();
    EXPECT_GT(bar.frame.width(), width);
    EXPECT_DOUBLE_EQ(bar.frame.left(), chart->axis().getdistanceFromStartOfProjectToDate(*bar.startDate));
    EXPECT_GE(inkLeft(grab(), 0), 20);
    chart.reset();
    grab();
    EXPECT_EQ(band->lastStats().bars, 0);
}

// The band follows the plan's announcements by itself: a new assignment
// shows at once, a new shown resource takes a row and the band grows.
TEST_F(ResourceScrollViewTest, TheBandFollowsThePlansLoadAnnouncements)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    ResourcePlan::assign(addTask(QStringLiteral("First")), anna, 100, 1);
    build();
    scrollToBars();
    ASSERT_EQ(band->rows().barsOfRow(0).size(), 1u);
    const QRectF before = band->rows().barsOfRow(0).front().frame;

    Task* later = addTask(QStringLiteral("Second"));
    ResourcePlan::assign(later, anna, 60, 1);
    ASSERT_EQ(band->rows().barsOfRow(0).size(), 1u);
    // Both items on Monday: one stretch at 160 %, over her capacity.
    const ResourceBar& bar = band->rows().barsOfRow(0).front();
    EXPECT_EQ(bar.unitsSum, 160.0);
    EXPECT_TRUE(bar.overloaded);
    EXPECT_EQ(bar.frame, before);
    const QImage image = grab();
    const QPointF centre = centreOf(0, 0);
    EXPECT_TRUE(near(image.pixelColor(centre.toPoint()), inBand("LoadedRecourceColor"), 2));

    Staff* ben = addPerson(QStringLiteral("Ben"));
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllResourceView, QVariant(), &document);
    EXPECT_EQ(band->rows().rows().size(), 2u);
    EXPECT_EQ(band->height(), 70);
    EXPECT_EQ(band->rows().rows()[1].resourceID, ben->resourceID());
}

TEST_F(ResourceScrollViewTest, EightRowsScrollInsideABandOfSeven)
{
    std::vector<Staff*> people;
    for (int i = 1; i <= 12; ++i)
        people.push_back(addPerson(QStringLiteral("Worker %1").arg(i)));
    for (Staff* person : people)
        ResourcePlan::assign(addTask(), person, 100, 3);
    settle();
    chart = std::make_unique<GantView>(&document);
    chart->resize(1000, 400);
    chart->reload();
    band = std::make_unique<ResourceScrollView>(&document, &chart->axis());
    QSignalSpy heights(band.get(), &ResourceScrollView::bandHeightChanged);
    band->resize(1000, 10);
    band->reload();
    band->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(band.get()));
    ASSERT_EQ(heights.count(), 1);
    EXPECT_EQ(heights.takeFirst().at(0).toInt(), 245);
    EXPECT_EQ(band->height(), 245);
    EXPECT_EQ(band->verticalScrollBar()->maximum(), 420 - 245);
    // Worker 2 before Worker 10.
    EXPECT_EQ(band->rows().rows()[1].title, QStringLiteral("Worker 2"));
    scrollToBars();
    grab();
    // Only the rows in view are painted.
    EXPECT_EQ(band->lastStats().rows, 7);
    band->verticalScrollBar()->setValue(175);
    const QImage image = grab();
    EXPECT_EQ(band->lastStats().rows, 7);
    image.save(outputPath(QStringLiteral("resource-band-scrolled.png")));

    // Hiding shrinks the band to seven rows, still 245, then below.
    for (int i = 0; i < 5; ++i)
        band->rows().removeResourceWithID(people[static_cast<std::size_t>(i)]->resourceID());
    EXPECT_EQ(band->height(), 245);
    band->rows().removeResourceWithID(people[5]->resourceID());
    EXPECT_EQ(band->height(), 210);
    ASSERT_GE(heights.count(), 1);
    EXPECT_EQ(heights.last().at(0).toInt(), 210);
}

TEST_F(ResourceScrollViewTest, TheBandScrollsOnlyWhenItHasMoreThanSevenRows)
{
    struct Case {
        int people;
        int height;
        int scrollRange;
    };
    const Case cases[] = {{1, 35, 0}, {7, 245, 0}, {8, 245, 35}, {9, 245, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.people);
        band.reset();
        chart.reset();
        makePlan({});
        for (int i = 1; i <= c.people; ++i)
            ResourcePlan::assign(addTask(), addPerson(QStringLiteral("Worker %1").arg(i)), 100, 2);
        build(900);
        EXPECT_EQ(band->height(), c.height);
        EXPECT_EQ(band->verticalScrollBar()->maximum(), c.scrollRange);
        // Scrolled to the end, the last row lies at the band's bottom.
        band->verticalScrollBar()->setValue(band->verticalScrollBar()->maximum());
        EXPECT_EQ(RSRowsOrginizer::rowY(c.people - 1) + 35.0 - band->verticalOffset(), c.height);
    }
}

// Four items loading one period: the table shows three of its 46-point
// rows and scrolls to the fourth.
TEST_F(ResourceScrollViewTest, APopoverOfFourItemsScrollsItsTable)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    for (const char* title : {"One", "Two", "Three", "Four"})
        ResourcePlan::assign(addTask(QString::fromLatin1(title)), anna, 25, 1);
    build();
    scrollToBars();
    ASSERT_TRUE(band->clickAt(centreOf(0, 0)));
    ResourceAssignmentPopover* popover = band->popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->descriptionLabel()->text(), QStringLiteral("100% assigned of 100% available"));
    TableViewExtended* table = popover->table();
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(table->height(), 138);
    EXPECT_EQ(table->rowHeight(0), 46);
    EXPECT_GT(table->verticalScrollBar()->maximum(), 0);
    popover->close();
}

TEST_F(ResourceScrollViewTest, ClicksOnABarOpenItsPopoverEveryOtherTime)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Task* first = addTask(QStringLiteral("Foundation"));
    Task* second = addTask(QStringLiteral("Walls"));
    ResourcePlan::assign(first, anna, 100, 2);
    ResourcePlan::assign(second, anna, 50, 1);
    build();
    scrollToBars();
    const QPointF bar = centreOf(0, 0);

    EXPECT_FALSE(band->clickAt(QPointF(bar.x(), 1.0)));
    EXPECT_EQ(band->popover(), nullptr);

    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, bar.toPoint());
    QPointer<ResourceAssignmentPopover> popover = band->popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(popover->windowFlags() & Qt::Popup);
    EXPECT_EQ(popover->titleLabel()->text(), QStringLiteral("ASSIGNMENTS"));
    EXPECT_EQ(popover->detailLabel()->text(), QStringLiteral("04.03.24 08:00 - 04.03.24 17:00"));
    EXPECT_EQ(popover->descriptionLabel()->text(), QStringLiteral("150% assigned of 100% available"));
    EXPECT_EQ(popover->table()->model()->rowCount(), 2);
    EXPECT_EQ(popover->table()->height(), 92);
    EXPECT_FALSE(popover->emptyLabel()->isVisible());
    popover->grab().save(outputPath(QStringLiteral("resource-popover.png")));

    // A row click scrolls the chart to its item, once.
    std::vector<qint64> moved;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::MoveRowToVisibleRect, this, [&](const Notification& n) {
            if (n.concerns(&document))
                moved.push_back(n.object().toLongLong());
        });
    TableViewExtended* table = popover->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_EQ(moved, std::vector<qint64>{second->uniqueID()});

    // The press on the bar that closes the popover opens nothing; the next
    // click opens it again.
    clickWhilePopoverOpen(bar.toPoint());
    EXPECT_TRUE(popover.isNull() || !popover->isVisible());
    EXPECT_EQ(band->popover(), nullptr);
    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, bar.toPoint());
    ASSERT_NE(band->popover(), nullptr);
    EXPECT_TRUE(band->popover()->isVisible());

    // A popover closed otherwise leaves its bar holding it: the next click
    // on the bar only drops it.
    popover = band->popover();
    popover->close();
    QApplication::processEvents();
    EXPECT_FALSE(band->clickAt(bar));
    EXPECT_TRUE(band->clickAt(bar));
    ASSERT_NE(band->popover(), nullptr);
    EXPECT_TRUE(band->popover()->isVisible());
    // Another bar holds nothing yet.
    EXPECT_TRUE(band->clickAt(centreOf(0, 1)));
    band->popover()->close();

    // A load change brings the bars up to date in place: they keep the
    // popovers they hold. Made anew (the resource announced itself), they
    // hold none.
    struct Case {
        const char* name;
        bool anew;
    };
    for (const Case& c : {Case{"ReloadAllResourceView", false}, Case{"ChangeResource", true}}) {
        SCOPED_TRACE(c.name);
        // The bar opens its popover and holds it (a first click only drops
        // one it still held).
        if (!band->clickAt(bar))
            ASSERT_TRUE(band->clickAt(bar));
        band->popover()->close();
        QApplication::processEvents();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(c.name), anna->resourceID(), &document);
        ASSERT_EQ(band->rows().barsOfRow(0).size(), 2u);
        if (!c.anew)
            EXPECT_FALSE(band->clickAt(bar));
        ASSERT_TRUE(band->clickAt(bar));
        band->popover()->close();
        QApplication::processEvents();
        EXPECT_FALSE(band->clickAt(bar));
    }
}

// The title lies over the bars: a click on its text opens nothing, a click
// on the same bar beside it opens the bar's popover.
TEST_F(ResourceScrollViewTest, TheTitleOverABarTakesTheClicksOnIt)
{
    Staff* anna = addPerson(QStringLiteral("Anna Maria"));
    ResourcePlan::assign(addTask(QStringLiteral("Long")), anna, 100, 20);
    build();
    // Scrolled into the bar: its left part lies under the title.
    const QRectF frame = band->rows().barsOfRow(0).front().frame;
    band->setHorizontalOffset(frame.left() + 50.0);
    const double y = frame.center().y();
    const QPointF onTitle(RSRowsOrginizer::labelMargin + 15.0, y);
    ASSERT_TRUE(band->rows().barAt(onTitle.x() + band->horizontalOffset(), y).valid());
    EXPECT_FALSE(band->clickAt(onTitle));
    EXPECT_EQ(band->popover(), nullptr);
    const QPointF beside(RSRowsOrginizer::labelMargin + 200.0, y);
    EXPECT_TRUE(band->clickAt(beside));
    ASSERT_NE(band->popover(), nullptr);
    band->popover()->close();
}

// While a popover is open a click elsewhere closes it and still does what
// it does there: on another bar it opens that bar's popover; on the bar that
// opened it, nothing (that click only lets the bar's popover go), and the
// next click there opens it again.
TEST_F(ResourceScrollViewTest, AClickElsewhereWhileAPopoverIsOpenClosesItAndActsThere)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    ResourcePlan::assign(addTask(QStringLiteral("Foundation")), anna, 100, 2);
    ResourcePlan::assign(addTask(QStringLiteral("Walls")), anna, 50, 1);
    build();
    scrollToBars();
    ASSERT_EQ(band->rows().barsOfRow(0).size(), 2u);
    const QPoint first = centreOf(0, 0).toPoint();
    const QPoint second = centreOf(0, 1).toPoint();
    const auto clickWhileOpen = [this](const QPoint& at) {
        QPointer<ResourceAssignmentPopover> open = band->popover();
        ASSERT_TRUE(open && open->isVisible());
        clickWhilePopoverOpen(at);
        EXPECT_TRUE(open.isNull() || !open->isVisible());
    };

    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, first);
    ASSERT_NE(band->popover(), nullptr);
    EXPECT_EQ(band->popover()->detailLabel()->text(), QStringLiteral("04.03.24 08:00 - 04.03.24 17:00"));
    clickWhileOpen(second);
    ASSERT_NE(band->popover(), nullptr);
    EXPECT_TRUE(band->popover()->isVisible());
    EXPECT_EQ(band->popover()->detailLabel()->text(), QStringLiteral("04.03.24 17:00 - 05.03.24 17:00"));
    EXPECT_EQ(band->popover()->descriptionLabel()->text(), QStringLiteral("100% assigned of 100% available"));

    clickWhileOpen(second);
    EXPECT_EQ(band->popover(), nullptr);
    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, second);
    ASSERT_NE(band->popover(), nullptr);
    EXPECT_TRUE(band->popover()->isVisible());
    // The first bar still holds the popover it opened: a click there only
    // lets it go, the next one opens it.
    clickWhileOpen(first);
    EXPECT_EQ(band->popover(), nullptr);
    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, first);
    ASSERT_NE(band->popover(), nullptr);
    EXPECT_EQ(band->popover()->detailLabel()->text(), QStringLiteral("04.03.24 08:00 - 04.03.24 17:00"));
    band->popover()->close();
}

// The band lies over the chart's rows (as in the window, where the chart
// keeps room for it above its first row): the pointer over the band never
// reaches the rows scrolled beneath it.
TEST_F(ResourceScrollViewTest, ThePointerOverTheBandLeavesTheRowsBeneathAlone)
{
    std::vector<Staff*> people;
    for (const char* name : {"Anna", "Ben", "Cleo"})
        people.push_back(addPerson(QString::fromLatin1(name)));
    for (int i = 0; i < 30; ++i) {
        Task* task = addTask(QStringLiteral("Task %1").arg(i + 1));
        task->setNotes(QStringLiteral("Notes of task %1").arg(i + 1));
        ResourcePlan::assign(task, people[static_cast<std::size_t>(i % 3)], 100, 10);
    }
    settle(1000);
    chart = std::make_unique<GantView>(&document);
    chart->resize(1000, 500);
    chart->reload();
    band = std::make_unique<ResourceScrollView>(&document, &chart->axis(), chart->viewport());
    band->followChart(*chart);
    band->reload();
    chart->setTopInset(band->bandHeight());
    band->setGeometry(0, static_cast<int>(ChartSizes::headerHeight), chart->viewport()->width(),
                      band->bandHeight());
    chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
    ASSERT_EQ(band->height(), 105);
    // Scrolled down: rows lie under the band, their bars too.
    chart->setScrollOffset(QPointF(std::max(0.0, band->rows().barsOfRow(0).front().frame.left() - 50.0), 200.0));
    QApplication::processEvents();
    const int beneath = chart->rows().findRowAtY(chart->scrollOffset().y() + ChartSizes::headerHeight + 52.0);
    ASSERT_GE(beneath, 0);
    const QRectF barBeneath = chart->rows().row(beneath)->barOnCanvas();
    ASSERT_GT(barBeneath.width(), 10.0);
    // A point of the band over that row's bar, above the band's own bars
    // (the rows' load bars start 1.75 points below their tops).
    const QPoint inBand(static_cast<int>(barBeneath.left() + 30.0 - chart->scrollOffset().x()), 35 + 1);
    ASSERT_TRUE(band->viewport()->rect().contains(inBand + QPoint(60, 0)));
    ASSERT_FALSE(band->rows().barAt(inBand.x() + band->horizontalOffset(), inBand.y()).valid());
    const std::vector<qint64> selectedBefore = chart->rows().selection();

    // The chart saw the pointer on a row last, then it moved onto the band.
    const auto moveTo = [](QWidget* widget, QPoint point) {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    const double rowTop = chart->rows().row(beneath + 6)->y - chart->scrollOffset().y();
    const QPoint onRow(inBand.x(), static_cast<int>(rowTop) + 10);
    moveTo(chart->viewport(), onRow);
    ASSERT_EQ(chart->hoverRow(), beneath + 6);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(band.get(), &enter);
    moveTo(band->viewport(), inBand);
    QApplication::processEvents();
    EXPECT_EQ(chart->hoverRow(), -1);
    EXPECT_EQ(band->viewport()->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(band->viewport(), Qt::LeftButton, {}, inBand);
    QTest::mouseMove(band->viewport(), inBand + QPoint(60, 0));
    QTest::mouseRelease(band->viewport(), Qt::LeftButton, {}, inBand + QPoint(60, 0));
    QApplication::processEvents();
    EXPECT_EQ(chart->rows().selection(), selectedBefore);
    EXPECT_EQ(chart->rows().row(beneath)->barOnCanvas(), barBeneath) << "nothing was dragged";
    QTest::mouseDClick(band->viewport(), Qt::LeftButton, {}, inBand);
    // No menu of the row beneath either.
    int menus = 0;
    chart->setContextMenuRunner([&menus](QMenu&, const QPoint&) { ++menus; });
    QTest::mouseClick(band->viewport(), Qt::RightButton, {}, inBand);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inBand, band->viewport()->mapToGlobal(inBand));
    QApplication::sendEvent(band->viewport(), &menu);
    QApplication::processEvents();
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(chart->rows().selection(), selectedBefore);
    EXPECT_EQ(band->popover(), nullptr);

    // Nor the notes of an item under the band over its note image.
    const std::optional<QRectF> note = chart->chartPainter().labelLayout(beneath, false).note;
    ASSERT_TRUE(note.has_value());
    const QPoint overNote = (note->center() - chart->scrollOffset()).toPoint() - band->pos();
    ASSERT_TRUE(band->viewport()->rect().contains(overNote));
    QHelpEvent tip(QEvent::ToolTip, overNote, band->viewport()->mapToGlobal(overNote));
    QApplication::sendEvent(band->viewport(), &tip);
    EXPECT_FALSE(QToolTip::isVisible());
    QToolTip::hideText();
}

// The popover's footer hides the resource through the document's own undo
// history: one step, the document marked edited, and undo shows it again.
TEST(ResourceScrollViewDocument, TheFooterHidesTheResourceAsOneUndoStep)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    Project* project = document->project();
    project->setShowingResources({});
    Staff* anna = ResourcePlan::addPerson(*document, QStringLiteral("Anna"));
    Staff* ben = ResourcePlan::addPerson(*document, QStringLiteral("Ben"));
    const qint64 annaID = anna->resourceID();
    auto* task = static_cast<Task*>(
        project->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("Work"), -1, -1, document.get())));
    ResourcePlan::assign(task, anna, 100, 2);
    ResourcePlan::assign(task, ben, 100, 2);
    project->formWBSStrings();
    {
        GantView chart(document.get());
        chart.resize(1000, 300);
        chart.reload();
        ResourceScrollView band(document.get(), &chart.axis());
        band.resize(1000, 10);
        band.reload();
        band.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&band));
        band.setHorizontalOffset(band.rows().barsOfRow(0).front().frame.left() - 100.0);
        UndoRedoManager* undo = document->undoRedoManager();
        undo->reset();
        ASSERT_FALSE(document->isDocumentEdited());
        ASSERT_EQ(band.rows().rows().size(), 2u);

        const QRectF frame = band.rows().barsOfRow(0).front().frame;
        ASSERT_TRUE(band.clickAt(QPointF(frame.center().x() - band.horizontalOffset(), frame.center().y())));
        QPointer<ResourceAssignmentPopover> popover = band.popover();
        ASSERT_NE(popover, nullptr);
        QTest::mouseClick(popover->hideResourceArea(), Qt::LeftButton, {},
                          popover->hideResourceArea()->rect().center());
        QApplication::processEvents();
        EXPECT_TRUE(popover.isNull() || !popover->isVisible());
        ASSERT_EQ(band.rows().rows().size(), 1u);
        EXPECT_EQ(band.rows().rows()[0].title, QStringLiteral("Ben"));
        EXPECT_EQ(band.height(), 35);
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_EQ(undo->undoArr().size(), 1u);

        undo->undo();
        EXPECT_EQ(band.rows().rows().size(), 2u);
        EXPECT_EQ(band.height(), 70);
        EXPECT_EQ(document->project()->showingResources().front(), annaID);
        EXPECT_FALSE(document->isDocumentEdited());
    }
    document.reset();
}

} // namespace
