#include "ChartLookFixture.h"

#include <QPainterPath>

#include <array>

namespace {

// The whole plan in each time mode and both palettes: what the row records
// say shows at their places.
TEST_F(ChartLookTest, TheWholePlanShowsInEveryModeAndPalette)
{
    makeWholePlan();
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        const bool darkPalette = appearance == NamedColors::Appearance::Dark;
        makeCanvas(appearance);
        ASSERT_TRUE(rowOf(hiddenA).hidden);
        ASSERT_TRUE(rowOf(build_).baseline.has_value());
        for (quint64 mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(QStringLiteral("mode %1 %2").arg(mode).arg(darkPalette ? "dark" : "light").toStdString());
            shoot(mode, QStringLiteral("mode-%1-%2").arg(mode).arg(darkPalette ? "dark" : "light"));
            EXPECT_TRUE(near(pixel(area.left() + 3, 3), named("TableHeaderFillColor")));
            const QRectF docsBar = rowOf(docs).barOnCanvas();
            if (inImage(docsBar.center().x(), docsBar.center().y())) {
                EXPECT_FALSE(near(pixel(docsBar.center().x(), docsBar.center().y()), named("GantFillColor"), 20));
            }
            EXPECT_EQ(canvas->chartPainter().lastStats().arrows, static_cast<int>(links.size()));
        }
    }
}

} // namespace

namespace {

// How far a pixel has moved from the background towards a colour: 0 none,
// 1 the whole way, by the channel that differs most between the two.
double inkOf(QColor pixel, QColor background, QColor ink)
{
    const std::array<std::pair<int, int>, 3> channels = {std::pair(background.red(), ink.red()),
                                                         std::pair(background.green(), ink.green()),
                                                         std::pair(background.blue(), ink.blue())};
    const std::array<int, 3> seen = {pixel.red(), pixel.green(), pixel.blue()};
    std::size_t best = 0;
    for (std::size_t i = 1; i < 3; ++i)
        if (std::abs(channels[i].second - channels[i].first) > std::abs(channels[best].second - channels[best].first))
            best = i;
    const double span = channels[best].second - channels[best].first;
    if (span == 0.0)
        return 0.0;
    return std::clamp((seen[best] - channels[best].first) / span, 0.0, 1.0);
}

// Each channel of the pixel lies between those of the two colours.
bool between(QColor pixel, QColor a, QColor b)
{
    const auto within = [](int seen, int one, int other) {
        return seen >= std::min(one, other) - 2 && seen <= std::max(one, other) + 2;
    };
    return within(pixel.red(), a.red(), b.red()) && within(pixel.green(), a.green(), b.green())
        && within(pixel.blue(), a.blue(), b.blue());
}

// Below the last row the chart shows only its background: the fill colour,
// one thin line in the period line colour where each period ends, and the
// current-time line. No period is shaded and no other line is drawn, in
// any mode or palette.
TEST_F(ChartLookTest, BelowTheRowsEachPeriodEndsInOneThinLineOnTheFill)
{
    makeWholePlan();
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        makeCanvas(appearance);
        const QColor fill = named("GantFillColor");
        const QColor line = named("PeriodLineColor");
        for (quint64 mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(QStringLiteral("mode %1 %2")
                             .arg(mode)
                             .arg(appearance == NamedColors::Appearance::Dark ? "dark" : "light")
                             .toStdString());
            shoot(mode, QStringLiteral("background-%1-%2")
                            .arg(mode)
                            .arg(appearance == NamedColors::Appearance::Dark ? "dark" : "light"));
            const double y = area.bottom() - 8.0;
            ASSERT_GT(y, RowOrganaizer::firstRowY + canvas->rows().visibleRows().size() * rowHeight());
            const double nowX = canvas->chartPainter().currentTimeX(now());
            std::vector<double> ends;
            for (const Period& period : canvas->axis().periodArray())
                ends.push_back(period.getPeriodEndLineXCoordinate());
            int lines = 0;
            QStringList wrong;
            for (double x = area.left() + 1.0; x < area.right() - 1.0; x += 1.0) {
                const QColor seen = pixel(x, y);
                if (near(seen, fill, 1) || std::abs(x + 0.5 - nowX) < 2.0)
                    continue;
                const bool atEnd = std::any_of(ends.begin(), ends.end(),
                                               [&](double end) { return std::abs(x + 0.5 - end) <= 1.5; });
                // One pixel wide: the next column is the fill again.
                const bool thin = near(pixel(x + 1.0, y), fill, 1) || std::abs(x + 1.5 - nowX) < 2.0;
                // Half a point wide: at least a third of the way to the line
                // colour and no further than it.
                const bool lineColour = inkOf(seen, fill, line) > 0.33 && between(seen, fill, line);
                if (!atEnd || !thin || !lineColour)
                    wrong << QStringLiteral("%1 %2").arg(x).arg(seen.name());
                ++lines;
            }
            EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " columns, first " << wrong.value(0).toStdString();
            EXPECT_GT(lines, 0);
        }
    }
}

// The current-time line is dashed four points drawn and four left out: half
// of its length shows, in the table separator colour, from the top of the
// rows to the end of the content.
TEST_F(ChartLookTest, TheCurrentTimeLineShowsHalfOfItsLength)
{
    makeWholePlan();
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        makeCanvas(appearance);
        for (quint64 mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(QStringLiteral("mode %1 %2")
                             .arg(mode)
                             .arg(appearance == NamedColors::Appearance::Dark ? "dark" : "light")
                             .toStdString());
            canvas->setTimeMode(mode);
            const double x = canvas->chartPainter().currentTimeX(now());
            ASSERT_GE(x, 0.0);
            // The empty strip under the rows, down to the end of the content.
            const double rowsEnd = RowOrganaizer::firstRowY + canvas->rows().visibleRows().size() * rowHeight();
            area = QRectF(std::floor(x) - 20.0, rowsEnd, 40.0, canvas->chartPainter().contentHeight() - rowsEnd);
            image = canvas->renderImage(area, false);
            const QColor ink = named("TableSeperatorColor");
            double shown = 0.0;
            int rows = 0;
            for (double y = area.top() + 1.0; y < area.bottom() - 1.0; y += 1.0, ++rows) {
                const QColor background = pixel(x + 8.0, y);
                double covered = 0.0;
                for (double dx = -3.0; dx <= 3.0; dx += 1.0)
                    covered += inkOf(pixel(x + dx, y), background, ink);
                // The line is 2 points wide.
                shown += covered / 2.0;
            }
            ASSERT_GE(rows, 32);
            EXPECT_NEAR(shown / rows, 0.5, 0.08);
            // A part painted on its own, from 3 points lower, has its dashes
            // where the whole line has them.
            const QImage whole = image;
            const QRectF wholeArea = area;
            area.adjust(0.0, 3.0, 0.0, 0.0);
            image = canvas->renderImage(area, false);
            int moved = 0;
            for (double y = area.top() + 1.0; y < area.bottom() - 1.0; y += 1.0)
                moved += whole.pixelColor(static_cast<int>(std::floor(x - wholeArea.left())),
                                          static_cast<int>(std::floor(y - wholeArea.top())))
                    != pixel(x, y);
            EXPECT_EQ(moved, 0);
        }
    }
}

} // namespace
