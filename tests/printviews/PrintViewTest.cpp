#include "PrintPlan.h"

#include "ChartPainter.h"
#include "ChartSizes.h"
#include "GantView.h"
#include "NamedColors.h"
#include "PrintInfo.h"
#include "PrintOrginizer.h"
#include "PrintView.h"
#include "UserDefaults.h"
#include "OutlineViewHideableOutline.h"
#include "GantaTableModel.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"
#include "ThemedPainting.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int outline = PrintView::OutlineContent;
constexpr int chart = PrintView::ChartContent;
constexpr int both = PrintView::ChartAndOutlineContent;

// The outline's first-start columns: id 40, outline number 80, title 220
// and notes 160 points wide.
constexpr double defaultOutlineWidth = 500.0;

// Where the bars and their labels begin and end, widened by 10: the chart's
// printed width, from the row records of every row.
std::pair<double, double> barEnds(const PrintView& view)
{
    const RowOrganaizer& rows = view.chart().rows();
    double left = std::numeric_limits<double>::max();
    double right = 0.0;
    for (std::size_t i = 0; i < rows.rows().size(); ++i) {
        const QRectF body = view.chart().chartPainter().labelLayout(static_cast<int>(i), false).body;
        left = std::min(left, body.left());
        right = std::max(right, body.right());
    }
    return {left - 10.0, right + 10.0};
}

// The view painted from its printed region's top left, one pixel a point.
QImage printed(PrintView& view, const QRectF& region)
{
    QImage image(region.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-region.topLeft());
    view.drawRect(painter, region);
    return image;
}

bool near(QColor a, QColor b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The first pixel where two images of one size differ, or none.
std::optional<QPoint> firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QPoint(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(a.pixelColor(x, y), b.pixelColor(x, y)))
                return QPoint(x, y);
    return std::nullopt;
}

} // namespace

TEST(PrintView, ThePrintedRegionOfEachLayoutFollowsTheShownRows)
{
    struct Case {
        const char* name;
        int type;
        bool collapsed;
        int rows;
    };
    const Case cases[] = {
        {"outline", outline, false, 5},      {"chart", chart, false, 5},   {"both", both, false, 5},
        {"outline, group closed", outline, true, 3}, {"chart, group closed", chart, true, 3},
        {"both, group closed", both, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintPlan plan;
        if (c.collapsed)
            plan.item(QStringLiteral("Phase"))->asGroup()->setCollapsedInUI(true);
        const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, c.type);
        ASSERT_TRUE(view);
        const double h = view->chart().rows().rowHeight();
        const auto [left, right] = barEnds(*view);
        ASSERT_GT(right - left, 20.0);
        QRectF expected;
        switch (c.type) {
        case outline:
            expected = QRectF(0, 0, defaultOutlineWidth, ChartSizes::headerHeight + c.rows * h);
            break;
        case chart:
            expected = QRectF(left, 0, right - left, c.rows * h + 40);
            break;
        default:
            expected = QRectF(0, 0, right - left + defaultOutlineWidth, c.rows * h + 40);
            break;
        }
        const QRectF frame = view->printFrame();
        EXPECT_NEAR(frame.left(), expected.left(), 1e-6);
        EXPECT_NEAR(frame.top(), expected.top(), 1e-6);
        EXPECT_NEAR(frame.width(), expected.width(), 1e-6);
        EXPECT_NEAR(frame.height(), expected.height(), 1e-3);
        EXPECT_EQ(view->boundsSize(), QSizeF(2 * frame.right(), 2 * frame.bottom()));
    }
}

TEST(PrintView, ChangingTheContentLaysTheViewOutAsANewViewOfThatContent)
{
    PrintPlan plan;
    const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, chart);
    ASSERT_TRUE(view);
    for (const int type : {outline, both, chart}) {
        SCOPED_TRACE(type);
        view->setPrintContentType(type);
        const std::unique_ptr<PrintView> fresh = PrintView::create(*plan.document, type);
        EXPECT_EQ(view->printContentType(), type);
        EXPECT_EQ(view->printFrame(), fresh->printFrame());
        EXPECT_EQ(view->chartOffset(), fresh->chartOffset());
    }
    // Another number is no content: the layout stays, and no view is made
    // for it.
    view->setPrintContentType(7);
    EXPECT_EQ(view->printContentType(), chart);
    EXPECT_FALSE(PrintView::create(*plan.document, -1));
    EXPECT_FALSE(PrintView::create(*plan.document, 3));
}

TEST(PrintView, PagesCoverThePrintedRegionOnceAtEachScale)
{
    PrintPlan plan;
    // Wide and tall enough to take several pages at the larger scales.
    for (int i = 0; i < 40; ++i)
        plan.add(QStringLiteral("Extra %1").arg(i));
    plan.follow(QStringLiteral("Build"), QStringLiteral("Extra 0"));
    for (int i = 1; i < 40; ++i)
        plan.follow(QStringLiteral("Extra %1").arg(i - 1), QStringLiteral("Extra %1").arg(i));
    for (const int type : {outline, chart, both}) {
        const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, type);
        ASSERT_TRUE(view);
        const QRectF frame = view->printFrame();
        for (const double scale : {0.5, 1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", scale " << scale);
            PrintSettings settings = PrintSettings::initWithDefault();
            settings.nsScalingFactor = scale;
            const PrintInfo info = PrintInfo::fromSettings(settings);
            const qint64 pages = PrintOrginizer::pageCount(info, frame);
            // What each page shows of the region: pages may run on past
            // its end over blank paper, but never cover a part twice.
            std::vector<QRectF> shown;
            double area = 0.0;
            for (qint64 page = 1; page <= pages; ++page) {
                const auto rect = PrintOrginizer::rectForPage(info, frame, view->boundsSize(), page);
                ASSERT_TRUE(rect);
                const QRectF part = rect->rect.intersected(frame);
                for (const QRectF& before : shown) {
                    const QRectF overlap = before.intersected(part);
                    EXPECT_LT(overlap.width() * overlap.height(), 1e-6) << page;
                }
                shown.push_back(part);
                area += part.width() * part.height();
            }
            // No gap: the pages' areas add up to the region's.
            EXPECT_NEAR(area, frame.width() * frame.height(), 1e-3);
            if (scale == 2.0)
                EXPECT_GT(pages, 1);
        }
    }
}

TEST(PrintView, APageDrawsInsideItsRectangleAndFillsIt)
{
    PrintPlan plan;
    const QColor untouched(1, 2, 3);
    for (const int type : {outline, chart, both}) {
        SCOPED_TRACE(type);
        const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, type);
        ASSERT_TRUE(view);
        const QRectF frame = view->printFrame();
        // A page in the middle, across the header's lower edge.
        const QRect page(static_cast<int>(frame.left()) + 57, 20, 180, 70);
        QImage image(frame.toAlignedRect().united(QRect(0, 0, 1, 1)).size() + QSize(frame.left(), 0),
                     QImage::Format_RGB32);
        image.fill(untouched);
        {
            QPainter painter(&image);
            view->drawRect(painter, page);
        }
        std::optional<QPoint> outside;
        std::optional<QPoint> unpainted;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool same = image.pixelColor(x, y) == untouched;
                if (page.contains(x, y) && same && !unpainted)
                    unpainted = QPoint(x, y);
                if (!page.contains(x, y) && !same && !outside)
                    outside = QPoint(x, y);
            }
        }
        EXPECT_FALSE(outside) << outside->x() << "," << outside->y();
        EXPECT_FALSE(unpainted) << unpainted->x() << "," << unpainted->y();
    }
}

TEST(PrintView, TheChartBesideTheOutlineIsTheChartAloneAndTheOutlineTheOutlineAlone)
{
    PrintPlan plan;
    const std::unique_ptr<PrintView> chartAlone = PrintView::create(*plan.document, chart);
    const std::unique_ptr<PrintView> outlineAlone = PrintView::create(*plan.document, outline);
    const std::unique_ptr<PrintView> side = PrintView::create(*plan.document, both);
    ASSERT_TRUE(chartAlone && outlineAlone && side);
    const QRectF chartFrame = chartAlone->printFrame();
    const QRectF outlineFrame = outlineAlone->printFrame();
    // The bars' left end lies at the outline's right edge.
    EXPECT_NEAR(side->chartOffset() + chartFrame.left(), side->outlineWidth(), 1e-6);

    const QRectF chartPart(side->outlineWidth(), 0, chartFrame.width(), chartFrame.height());
    const std::optional<QPoint> chartDiffers = firstDifference(printed(*chartAlone, chartFrame), printed(*side, chartPart));
    EXPECT_FALSE(chartDiffers) << chartDiffers->x() << "," << chartDiffers->y();
    const std::optional<QPoint> outlineDiffers =
        firstDifference(printed(*outlineAlone, outlineFrame), printed(*side, outlineFrame));
    EXPECT_FALSE(outlineDiffers) << outlineDiffers->x() << "," << outlineDiffers->y();

    // The outline shows the titles: its title column is not blank.
    const QImage rows = printed(*outlineAlone, outlineFrame);
    const QColor background = rows.pixelColor(200, static_cast<int>(ChartSizes::headerHeight) + 2);
    bool text = false;
    for (int x = 120; x < 340 && !text; ++x)
        for (int y = static_cast<int>(ChartSizes::headerHeight); y < rows.height() && !text; ++y)
            text = !near(rows.pixelColor(x, y), background, 40);
    EXPECT_TRUE(text);
}

TEST(PrintView, PaperTakesTheLightColoursInADarkSession)
{
    const QColor light = ThemedPainting::toQColor(*NamedColors::shared().color("GantFillColor", NamedColors::Appearance::Light));
    const QColor dark = ThemedPainting::toQColor(*NamedColors::shared().color("GantFillColor", NamedColors::Appearance::Dark));
    ASSERT_FALSE(near(light, dark));
    PrintPlan plan;
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Dark);
    const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, both);
    ASSERT_TRUE(view);
    const QRectF frame = view->printFrame();
    const QImage image = printed(*view, frame);
    EXPECT_EQ(NamedColors::currentAppearance(), NamedColors::Appearance::Dark);
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    // The first row's band at the chart's right end, beyond every bar and
    // label, and the outline's background below its last row.
    const double h = view->chart().rows().rowHeight();
    for (const QPoint probe : {QPoint(image.width() - 3, static_cast<int>(ChartSizes::headerHeight + h / 2)),
                               QPoint(10, image.height() - 2)}) {
        SCOPED_TRACE(testing::Message() << probe.x() << "," << probe.y());
        EXPECT_TRUE(near(image.pixelColor(probe), light)) << image.pixelColor(probe).name().toStdString();
    }
}

TEST(PrintView, PagesSideBySideShowWhatTheWholeRegionShows)
{
    PrintPlan plan;
    plan.item(QStringLiteral("Dig"))->setNotes(QStringLiteral("Ask the neighbours"));
    for (const int type : {chart, both}) {
        SCOPED_TRACE(type);
        const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, type);
        ASSERT_TRUE(view);
        const QRectF frame = view->printFrame();
        const QImage whole = printed(*view, frame);
        // Strips whose edges cut through bars, labels and the group's button.
        QImage strips(whole.size(), whole.format());
        strips.fill(Qt::white);
        {
            QPainter painter(&strips);
            painter.translate(-frame.topLeft());
            const int width = whole.width();
            for (int left = 0; left < width; left += 23) {
                const QRectF strip(frame.left() + left, frame.top(), std::min(23, width - left), frame.height());
                painter.save();
                painter.setClipRect(strip);
                view->drawRect(painter, strip);
                painter.restore();
            }
        }
        // A shape cut by a strip is shaded differently near the cut, and a
        // thin border's antialiasing follows the clip the painter combines
        // it with; a shape left out differs by far more, and inside the
        // strips too.
        std::optional<QPoint> differs;
        for (int y = 0; y < whole.height() && !differs; ++y)
            for (int x = 0; x < whole.width() && !differs; ++x)
                if (const int inStrip = x % 23; inStrip > 1 && inStrip < 21
                    && !near(whole.pixelColor(x, y), strips.pixelColor(x, y), 80))
                    differs = QPoint(x, y);
        EXPECT_FALSE(differs) << differs->x() << "," << differs->y();
    }
}

// The window's chart culls rows outside the painted area by their labels'
// measured area, which leaves out the completion the modifier shows beside
// a bar: while it is held, a repaint just right of the bar still draws it.
TEST(ChartPainterCulling, TheCompletionShownBesideABarIsPaintedInANarrowArea)
{
    PrintPlan plan;
    plan.document->projectSettings()->setRightLabelInfo(0);
    GantView view(plan.document.get());
    view.resize(800, 400);
    view.reload();
    RowOrganaizer& rows = view.rows();
    const int index = rows.rowForTask(plan.id(QStringLiteral("Dig")));
    ASSERT_GE(index, 0);
    ChartPainter& painter = view.chartPainter();
    const ChartPainter::LabelLayout held = painter.labelLayout(index, true);
    ASSERT_FALSE(held.right.isEmpty());
    const QRectF bar = rows.row(index)->barOnCanvas();
    const QRectF crop(bar.right() + 8, bar.top() - 2, held.rightFrame.right() - bar.right(), bar.height() + 4);
    const auto paintArea = [&](const QRectF& area) {
        QImage image(crop.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.translate(-crop.topLeft());
        p.setClipRect(crop);
        ChartPainter::Options options;
        options.currentTimeLine = false;
        options.completionModifier = true;
        painter.paint(p, area, options);
        return image;
    };
    EXPECT_EQ(paintArea(crop), paintArea(crop.adjusted(-200, 0, 0, 0))) << "the completion label was culled";
}

// A print copy's outline takes the user's columns as stored and stores
// nothing back: the printed widths are the window's, and printing leaves the
// user's layout alone.
TEST(PrintViewColumns, PrintingLeavesTheStoredColumnsAlone)
{
    PrintPlan plan;
    UserDefaults& defaults = UserDefaults::standard();
    const QList<QVariantMap> before = defaults.arrayOfDictionariesForKey(OutlineViewHideableOutline::ColumnStateKey);
    QList<QVariantMap> state;
    for (int column : {GantaTableModel::TitleColumn, GantaTableModel::StartColumn, GantaTableModel::EndColumn})
        state.append(QVariantMap{{QStringLiteral("title"), GantaTableModel::columnIdentifier(column)},
                                 {QStringLiteral("width"), column == GantaTableModel::TitleColumn ? 220.0 : 333.0}});
    defaults.setArrayOfDictionaries(OutlineViewHideableOutline::ColumnStateKey, state);
    double width = 0;
    {
        auto view = PrintView::create(*plan.document, outline);
        ASSERT_TRUE(view);
        width = view->printFrame().width();
    }
    const QList<QVariantMap> after = defaults.arrayOfDictionariesForKey(OutlineViewHideableOutline::ColumnStateKey);
    defaults.setArrayOfDictionaries(OutlineViewHideableOutline::ColumnStateKey, before);
    EXPECT_EQ(after, state);
    EXPECT_EQ(width, 220.0 + 333.0 + 333.0);
}

// A PDF is written at 72 dots an inch, the screen at 96: the outline's
// sizes are pixel sizes, so its pages are the same on both, the groups'
// bold titles included.
TEST(PrintViewFonts, TheOutlineLooksTheSameAtAPdfsResolution)
{
    PrintPlan plan;
    const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, outline);
    ASSERT_TRUE(view);
    const QRectF region = view->printFrame();
    const auto paintAt = [&](int dotsPerMeter) {
        QImage image(region.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-region.topLeft());
        view->drawRect(painter, region);
        return image;
    };
    // 96 and 72 dots an inch.
    const QImage screen = paintAt(3780);
    const QImage pdf = paintAt(2835);
    // The rows below the column titles (whose style hints its text by the
    // device) must match to the pixel.
    const QRect rows(0, 34, screen.width(), screen.height() - 34);
    const std::optional<QPoint> at = firstDifference(screen.copy(rows), pdf.copy(rows));
    EXPECT_FALSE(at) << "first difference at " << at->x() << "," << at->y() + 34;
}

// A printer paints at 1,200 dots an inch, a PDF at 72: the column titles
// keep the room they have on screen, so each prints as much of its title as
// the screen shows (the style's margins are not widened by the device).
TEST(PrintViewFonts, TheColumnTitlesPrintAsOnScreenAtAPrintersResolution)
{
    PrintPlan plan;
    const std::unique_ptr<PrintView> view = PrintView::create(*plan.document, outline);
    ASSERT_TRUE(view);
    const QRectF header(0.0, 0.0, defaultOutlineWidth, ChartSizes::headerHeight);
    // The header's dark title pixels in each column, painted at `dpi` and
    // scaled to points as a print job does.
    const auto titleInk = [&](double dpi) {
        const double scale = dpi / 72.0;
        QImage image((header.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(scale, scale);
            view->drawRect(painter, header);
        }
        std::vector<double> ink;
        double left = 0.0;
        for (const double width : {40.0, 80.0, 220.0, 160.0}) {
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = static_cast<int>((left + 1) * scale); x < static_cast<int>((left + width - 1) * scale); ++x)
                    dark += qGray(image.pixel(x, y)) < 110;
            // In square points, so that resolutions compare.
            ink.push_back(dark / (scale * scale));
            left += width;
        }
        return ink;
    };
    const std::vector<double> screen = titleInk(96.0);
    for (const double dpi : {72.0, 300.0, 1200.0}) {
        SCOPED_TRACE(dpi);
        const std::vector<double> printed = titleInk(dpi);
        for (std::size_t column = 0; column < screen.size(); ++column) {
            SCOPED_TRACE(column);
            ASSERT_GT(screen[column], 5.0);
            EXPECT_NEAR(printed[column], screen[column], 0.35 * screen[column]);
        }
    }
}
