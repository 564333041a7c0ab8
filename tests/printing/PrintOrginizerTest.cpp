/*
 * Checks the arithmetic that splits a content rectangle over printed pages, without painting
 * anything. Settings are turned into a PrintInfo, which together with the content rectangle gives
 * the scale, the printable size, the page counts and the rectangle of each page. Expected sizes
 * are written out for known paper, so a change in rounding, mending or page order shows up as a
 * different number. The tests share no state; each builds its own PrintInfo, apart from the last,
 * which calls the page count on bare numbers.
 */
#include "PrintOrginizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every page's rectangle, in page order, as a print job asks for them.
QList<QRectF> pageRects(const PrintInfo& info, const QRectF& printFrame)
{
    QList<QRectF> rects;
    // Page numbers start at 1 and end at the count itself. The result is dereferenced unchecked,
    // which relies on every number in that range having a rectangle. The empty QSizeF stands for
    // no bounds, so pages come back whole rather than clipped.
    for (qint64 page = 1; page <= PrintOrginizer::pageCount(info, printFrame); ++page)
        rects.append(PrintOrginizer::rectForPage(info, printFrame, QSizeF(), page)->rect);
    return rects;
}

// Ordered comparisons with NaN are false, so a plain test such as "below the minimum" lets it
// through. The tables therefore feed it in as a scale, a margin and an extent.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A4 portrait is 595 x 842 points (QPageSize rounds to whole points).
const QSizeF a4(595, 842);

// Starts from the defaults, so settings not named here keep their default values. The orientation
// is a plain integer, which lets a row pass 7, a value that is no known orientation.
PrintSettings settingsOf(double scale, double top, double bottom, double left, double right,
                         qint64 orientation = PrintSettings::Portrait)
{
    PrintSettings settings = PrintSettings::initWithDefault();
    settings.nsScalingFactor = scale;
    settings.nsTopMargin = top;
    settings.nsBottomMargin = bottom;
    settings.nsLeftMargin = left;
    settings.nsRightMargin = right;
    settings.nsOrintation = orientation;
    return settings;
}

// One table over content, paper, margins and scale: the job's scale and
// printable page, pages across and down, and the rectangle of its last
// page. The mended rows are those a damaged file or a typed margin makes.
TEST(PrintOrginizerTest, PagesAndPageRectanglesOfContentPaperMarginsAndScale)
{
    const struct {
        const char* name;
        QRectF content;
        QPageSize::PageSizeId paper;
        PrintSettings settings;
        double scale;
        // Paper less margins in points on the sheet, so the scale does not change it: A4 gives 595
        // - 72 = 523 by 842 - 108 = 734 at scale 2 as well. A side left with too little room is
        // given 72, as where a top margin of 800 leaves only 42.
        QSizeF printable;
        qint64 across, down;
        // In content coordinates, so the printable size is divided by the scale. At scale 2 a page
        // covers 261.5 x 367, and the fourth column of content starting at x 10 begins at 10 + 3 *
        // 261.5 = 794.5. The last page keeps its full size even where the content ends inside it.
        QRectF lastPage;
    } cases[] = {
        {"two and a half pages wide, one high", QRectF(0, 0, 2.5 * 523, 734), QPageSize::A4,
         settingsOf(1, 54, 54, 36, 36), 1, QSizeF(523, 734), 3, 1, QRectF(1046, 0, 523, 734)},
        {"exactly two pages wide", QRectF(0, 0, 1046, 100), QPageSize::A4, settingsOf(1, 54, 54, 36, 36), 1,
         QSizeF(523, 734), 2, 1, QRectF(523, 0, 523, 734)},
        {"a hair over two pages", QRectF(0, 0, 1046.001, 100), QPageSize::A4, settingsOf(1, 54, 54, 36, 36), 1,
         QSizeF(523, 734), 3, 1, QRectF(1046, 0, 523, 734)},
        {"scale 2 halves each page", QRectF(10, 20, 1046, 734), QPageSize::A4, settingsOf(2, 54, 54, 36, 36), 2,
         QSizeF(523, 734), 4, 2, QRectF(10 + 3 * 261.5, 20 + 367, 261.5, 367)},
        {"scale 0.5 doubles each page", QRectF(0, 0, 3000, 3000), QPageSize::A4, settingsOf(0.5, 54, 54, 36, 36),
         0.5, QSizeF(523, 734), 3, 3, QRectF(2092, 2936, 1046, 1468)},
        {"landscape letter, no margins", QRectF(0, 0, 1584, 612), QPageSize::Letter,
         settingsOf(1, 0, 0, 0, 0, PrintSettings::Landscape), 1, QSizeF(792, 612), 2, 1, QRectF(792, 0, 792, 612)},
        {"unknown orientation prints portrait", QRectF(0, 0, 595, 842), QPageSize::A4, settingsOf(1, 0, 0, 0, 0, 7),
         1, QSizeF(595, 842), 1, 1, QRectF(0, 0, 595, 842)},
        {"empty content still prints a page", QRectF(), QPageSize::A4, settingsOf(1, 54, 54, 36, 36), 1,
         QSizeF(523, 734), 1, 1, QRectF(0, 0, 523, 734)},
        {"stored scale 0 prints at 1", QRectF(0, 0, 1046, 734), QPageSize::A4, settingsOf(0, 54, 54, 36, 36), 1,
         QSizeF(523, 734), 2, 1, QRectF(523, 0, 523, 734)},
        {"stored scale not a number prints at 1", QRectF(0, 0, 1046, 734), QPageSize::A4,
         settingsOf(nan, 54, 54, 36, 36), 1, QSizeF(523, 734), 2, 1, QRectF(523, 0, 523, 734)},
        {"scale past 10 prints at 1", QRectF(0, 0, 1046, 734), QPageSize::A4, settingsOf(20, 54, 54, 36, 36), 1,
         QSizeF(523, 734), 2, 1, QRectF(523, 0, 523, 734)},
        {"scale below 0.01 prints at 1", QRectF(0, 0, 1046, 734), QPageSize::A4, settingsOf(0.001, 54, 54, 36, 36),
         1, QSizeF(523, 734), 2, 1, QRectF(523, 0, 523, 734)},
        {"negative margins count as none", QRectF(0, 0, 1190, 842), QPageSize::A4,
         settingsOf(1, -54, -1e9, -36, nan), 1, QSizeF(595, 842), 2, 1, QRectF(595, 0, 595, 842)},
        {"margins past the paper leave 72 points", QRectF(0, 0, 144, 72), QPageSize::A4,
         settingsOf(1, 5000, 5000, inf, 100), 1, QSizeF(72, 72), 2, 1, QRectF(72, 0, 72, 72)},
        {"margins that take the paper at scale 10", QRectF(0, 0, 14.4, 7.2), QPageSize::A4,
         settingsOf(10, 800, 0, 600, 0), 10, QSizeF(72, 72), 2, 1, QRectF(7.2, 0, 7.2, 7.2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintInfo info = PrintInfo::fromSettings(c.settings, QPageSize(c.paper));
        EXPECT_DOUBLE_EQ(PrintOrginizer::scalePrint(info), c.scale);
        const QSizeF printable = PrintOrginizer::printListSize(info);
        EXPECT_NEAR(printable.width(), c.printable.width(), 1e-9);
        EXPECT_NEAR(printable.height(), c.printable.height(), 1e-9);
        EXPECT_EQ(PrintOrginizer::columnsFromRect(info, c.content, info.scalingFactor()), c.across);
        EXPECT_EQ(PrintOrginizer::rowsFromRect(info, c.content, info.scalingFactor()), c.down);
        EXPECT_EQ(PrintOrginizer::pageCount(info, c.content), c.across * c.down);
        const QList<QRectF> pages = pageRects(info, c.content);
        // Stops the test on a wrong count, since the checks below read the last element and would
        // be meaningless for another page.
        ASSERT_EQ(pages.size(), c.across * c.down);
        EXPECT_NEAR(pages.last().x(), c.lastPage.x(), 1e-9);
        EXPECT_NEAR(pages.last().y(), c.lastPage.y(), 1e-9);
        EXPECT_NEAR(pages.last().width(), c.lastPage.width(), 1e-9);
        EXPECT_NEAR(pages.last().height(), c.lastPage.height(), 1e-9);
        // Numbers just outside either end give no rectangle, instead of being moved to the nearest
        // page.
        EXPECT_FALSE(PrintOrginizer::rectForPage(info, c.content, QSizeF(), c.across * c.down + 1));
        EXPECT_FALSE(PrintOrginizer::rectForPage(info, c.content, QSizeF(), 0));
    }
}

// Pages run across first, then down: with 3 across, page 4 opens the
// second row.
TEST(PrintOrginizerTest, PagesRunAcrossThenDown)
{
    const PrintInfo info = PrintInfo::fromSettings(settingsOf(1, 0, 0, 0, 0));
    // The origin is off zero to show that pages are laid out from the content's corner, not from
    // 0, 0.
    const QRectF content(-10, 5, 3 * 595, 2 * 842);
    const QList<QRectF> pages = pageRects(info, content);
    ASSERT_EQ(pages.size(), 6);
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page + 1);
        // The index here counts from 0: index 3, which is page 4, has column 3 % 3 = 0 and row 3 /
        // 3 = 1, so it starts at -10, 847.
        EXPECT_EQ(pages[page], QRectF(-10 + (page % 3) * 595, 5 + (page / 3) * 842, 595, 842));
    }
}

// Scaled up, the view's bounds move to a point above and left of the
// page's rectangle; at 1 or below they stay at the origin. The rectangle
// is clipped at the bounds' far edges.
TEST(PrintOrginizerTest, BoundsOriginAndClippingOfAPage)
{
    const QRectF content(0, 0, 1046, 734);
    const PrintInfo two = PrintInfo::fromSettings(settingsOf(2, 54, 54, 36, 36));
    // The bounds equal the content, 1046 x 734, so page 2 lies well inside them and nothing is
    // clipped.
    const auto scaled = PrintOrginizer::rectForPage(two, content, QSizeF(2 * 1046 / 2.0, 2 * 734 / 2.0), 2);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->rect.topLeft(), QPointF(261.5, 0));
    // One point is taken off both coordinates, 261.5 - 1 and 0 - 1, and the result may be
    // negative.
    EXPECT_EQ(scaled->boundsOrigin, QPointF(260.5, -1));
    EXPECT_EQ(scaled->rect.size(), QSizeF(261.5, 367));

    const PrintInfo one = PrintInfo::fromSettings(settingsOf(1, 54, 54, 36, 36));
    const auto clipped = PrintOrginizer::rectForPage(one, QRectF(0, 0, 1000, 700), QSizeF(1000, 700), 2);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->boundsOrigin, QPointF(0, 0));
    // Unclipped, page 2 would reach 1046 x 734; the bounds cut it to 477 wide and 700 high.
    EXPECT_EQ(clipped->rect, QRectF(523, 0, 1000 - 523, 700));
}

// One count for every caller, in double precision; never 0 and never
// beyond range for a content of absurd size.
TEST(PrintOrginizerTest, PagesAlongAnExtent)
{
    // Zero, negative and non-finite extents count as one page. A tiny excess is forgiven:
    // 523.0000001 on 523 stays one page, while 523.001 needs two. Division in binary may miss a
    // whole number, as 0.3 / 0.1 falls just under 3, so neither rounding down nor a strict
    // rounding up will do. The quotient of 1e300 and 1e-3 is far beyond qint64 and must be capped
    // before it is converted.
    const struct {
        double extent, page;
        qint64 pages;
    } cases[] = {
        {0, 523, 1},        {-5, 523, 1},   {nan, 523, 1},   {inf, 523, 1},  {523, 523, 1},
        {523.001, 523, 2}, {523.0000001, 523, 1}, {1046, 523 / 10.0, 20}, {0.3, 0.1, 3}, {0.7, 0.1, 7}, {1e300, 1e-3, 1'000'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent << " on " << c.page);
        EXPECT_EQ(PrintOrginizer::pagesAlong(c.extent, c.page), c.pages);
    }
}

} // namespace
