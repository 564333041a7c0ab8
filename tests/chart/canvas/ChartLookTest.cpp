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
        // On screen, scrolled so that Prep's bar lies left of the view: its
        // row shows the button that scrolls to its bar; Review's, partly in
        // view, shows none.
        canvas->setTimeMode(TimeMode::Day);
        canvas->resize(QSize(700, 400));
        canvas->setScrollOffset(QPointF(rowOf(prep).barOnCanvas().right() + 200.0, 0.0));
        // Two adjacent rows selected: one highlighted block.
        canvas->rows().selectRowsWithTasks({docs->uniqueID(), review->uniqueID()}, false);
        image = canvas->grab().toImage();
        area = QRectF(canvas->scrollOffset(), QSizeF(image.size()));
        save(QStringLiteral("screen-%1").arg(darkPalette ? "dark" : "light"));
        EXPECT_TRUE(canvas->scrollButton(canvas->rows().rowForTask(prep->uniqueID())).has_value());
        EXPECT_FALSE(canvas->scrollButton(canvas->rows().rowForTask(review->uniqueID())).has_value());
        // Left of their bars and labels, apart from a period line or an
        // arrow, both rows show the highlight.
        for (const TaskProtocolMTG* item : std::initializer_list<const TaskProtocolMTG*>{docs, review}) {
            int highlighted = 0;
            for (double x = area.left() + 30.0; x < area.left() + 70.0; x += 1.0)
                highlighted += near(pixel(x, rowOf(item).y + rowHeight() / 2.0), named("GantSelectRowColor"));
            EXPECT_GE(highlighted, 36) << item->title().toStdString();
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
            ASSERT_GT(y, ChartSizes::headerHeight + canvas->rows().visibleRows().size() * rowHeight());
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

            // Over the titles, the header closes its periods in the same
            // columns as the chart below.
            const QColor headerFill = named("TableHeaderFillColor");
            int mismatched = 0;
            for (double x = area.left() + 1.0; x < area.right() - 1.0; x += 1.0)
                mismatched += near(pixel(x, 3.0), headerFill, 1) != (near(pixel(x, y), fill, 1) || std::abs(x + 0.5 - nowX) < 2.0);
            EXPECT_EQ(mismatched, 0);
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
            canvas->setTimeMode(timeModeFromStored(mode));
            const double x = canvas->chartPainter().currentTimeX(now());
            ASSERT_GE(x, 0.0);
            // The empty strip under the rows, down to the end of the content.
            const double rowsEnd = ChartSizes::headerHeight + canvas->rows().visibleRows().size() * rowHeight();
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

// Every link's arrow leaves its predecessor's bar 2 points inside the end
// its type names (half a milestone further in), on the row's middle line,
// and enters its successor's bar vertically at the side its type names,
// from above when the successor lies below and from below when it lies
// above; the tip and its open V head show in the arrow's colour, in both
// palettes and every time mode.
TEST_F(ChartLookTest, EveryLinkTypeLeavesAndEntersItsBarsWhereItsTypeSays)
{
    makeWholePlan();
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        makeCanvas(appearance);
        const bool darkPalette = appearance == NamedColors::Appearance::Dark;
        for (quint64 mode = 0; mode < 2; ++mode) {
            shoot(mode, QStringLiteral("arrows-%1-%2").arg(mode).arg(darkPalette ? "dark" : "light"));
            const double h = rowHeight();
            const double s = 0.8 * h;
            for (const auto& [name, relation] : links) {
                SCOPED_TRACE(QStringLiteral("%1, mode %2, %3").arg(name).arg(mode).arg(darkPalette).toStdString());
                const PGRow& p = rowOf(project->taskFromID(relation->from()));
                const PGRow& q = rowOf(project->taskFromID(relation->to()));
                const ConnectType type = relation->typeOfRelation();
                const bool fromFinish = type == Relation::FS || type == Relation::FF;
                const bool toFinish = type == Relation::FF || type == Relation::SF;
                const bool below = q.y > p.y;
                double startX = fromFinish ? p.bar.right() - 2.0 : p.bar.left() + 2.0;
                if (p.kind == TaskType::MileStone)
                    startX += fromFinish ? -s / 2.0 : s / 2.0;
                QPointF end;
                if (q.kind == TaskType::MileStone) {
                    end = QPointF(q.bar.center().x(), q.y + h / 2.0 + (below ? -s / 2.0 : s / 2.0));
                } else {
                    const double inset = h > q.bar.width() ? q.bar.width() / 8.0 : h / 2.0;
                    const bool finishSide = toFinish && q.kind != TaskType::Group;
                    end = QPointF(finishSide ? q.bar.right() - inset : q.bar.left() + inset,
                                  below ? q.y + q.bar.top() : q.y + 0.8 * h);
                }
                const ConnectionOrginizer::Arrow* arrow = arrowOf(name);
                ASSERT_NE(arrow, nullptr);
                const auto& points = arrow->route.arrowPointsArr;
                EXPECT_NEAR(points[0].x(), startX, 1e-6);
                EXPECT_NEAR(points[0].y(), p.y + h / 2.0, 1e-6);
                EXPECT_NEAR(points[3].x(), end.x(), 1e-6);
                EXPECT_NEAR(points[3].y(), end.y() + (below ? -0.01 : 0.01) * h, 1e-6);
                EXPECT_EQ(arrow->route.arrowVerticalDirection, below ? 1 : 0);
                EXPECT_EQ(points[2].x(), points[3].x());

                // The arrow's colour one and three points back from the tip
                // on its last segment and, entering from above, along the V's
                // arms, against the pixels a few points aside.
                const std::optional<Color> criticalColor = document.projectSettings()->criticalPath().color();
                const QColor ink = relation->isCriticalPath() && criticalColor
                    ? QColor::fromRgbF(criticalColor->red, criticalColor->green, criticalColor->blue)
                    : darkPalette ? QColor(Qt::white)
                                  : QColor(Qt::black);
                const QPointF tip = points[3];
                const double back = below ? -1.0 : 1.0;
                // The most ink within a pixel of the point: a thin diagonal
                // takes whole pixels on either side of its exact place.
                const auto inkAt = [&](double x, double y) {
                    if (!inImage(x - 7.0, y - 1.0) || !inImage(x + 7.0, y + 1.0))
                        return -1.0;
                    double most = 0.0;
                    for (double dx = -1.0; dx <= 1.0; dx += 1.0)
                        for (double dy = -1.0; dy <= 1.0; dy += 1.0) {
                            const QColor seen = pixel(x + dx, y + dy);
                            most = std::max({most, inkOf(seen, pixel(x - 6.0, y + dy), ink),
                                             inkOf(seen, pixel(x + 6.0, y + dy), ink)});
                        }
                    return most;
                };
                const double a = h / 12.0;
                std::vector<QPointF> marks = {tip + QPointF(0.0, 3.0 * back)};
                if (below) {
                    marks.push_back(tip + QPointF(-0.6 * a, -0.6 * a));
                    marks.push_back(tip + QPointF(0.6 * a, -0.6 * a));
                }
                for (const QPointF& mark : marks) {
                    const double seen = inkAt(mark.x(), mark.y());
                    if (seen >= 0.0) {
                        EXPECT_GT(seen, 0.2) << "at " << mark.x() << ", " << mark.y();
                    }
                }
            }
        }
    }
}

// A group's background is framed by a border 1 point wide inside it on
// screen, as its layer draws it, and half as wide on paper, where the
// outline is stroked 1 point wide clipped to the rectangle.
TEST_F(ChartLookTest, TheGroupBackgroundBorderIsHalfAsWideOnPaper)
{
    makeWholePlan();
    makeCanvas();
    canvas->setTimeMode(TimeMode::Day);
    const std::optional<QRectF> background = canvas->rows().groupBackground(canvas->rows().rowForTask(phase->uniqueID()));
    ASSERT_TRUE(background);
    // The bottom edge lies on the pixel grid, under the last of its rows.
    ASSERT_EQ(background->bottom(), std::round(background->bottom()));
    area = QRectF(background->left(), background->bottom() - 6.0, background->width(), 10.0);
    const auto borderShown = [&](bool print) {
        image = QImage(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        ChartPainter::Options options;
        options.now = now();
        options.print = print;
        options.labels = false;
        canvas->chartPainter().paint(painter, area, options);
        painter.end();
        save(print ? QStringLiteral("group-border-paper") : QStringLiteral("group-border-screen"));
        // The median over the columns of how far the last pixel row differs
        // from the one above it, so an arrow crossing the edge does not count.
        std::vector<double> inks;
        for (double x = area.left() + 4.0; x < area.right() - 4.0; x += 1.0) {
            const QColor edge = pixel(x, background->bottom() - 1.0);
            const QColor inside = pixel(x, background->bottom() - 3.0);
            inks.push_back(std::abs(edge.red() - inside.red()) + std::abs(edge.green() - inside.green())
                           + std::abs(edge.blue() - inside.blue()));
        }
        std::nth_element(inks.begin(), inks.begin() + inks.size() / 2, inks.end());
        return inks[inks.size() / 2];
    };
    const double screen = borderShown(false);
    const double paper = borderShown(true);
    EXPECT_GT(screen, 30.0);
    EXPECT_NEAR(paper / screen, 0.5, 0.12) << screen << " on screen, " << paper << " on paper";
}

// Bars and baselines take the heights and offsets of their rows: with a
// baseline shown, a task's bar covers 0.2 to 0.5 of its row and the
// baseline bar 0.5 of the row plus 1 to 0.8 plus 2 (less half a point of
// outline); a collapsed group's bar 0.2 to 0.8.
TEST_F(ChartLookTest, BarsAndBaselinesCoverTheirShareOfTheRow)
{
    makeWholePlan();
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        makeCanvas(appearance);
        shoot(0, QStringLiteral("bars-%1").arg(appearance == NamedColors::Appearance::Dark ? "dark" : "light"));
        const double h = rowHeight();
        struct Case {
            const char* name;
            const TaskProtocolMTG* item;
            // Where across the bar to look.
            double across;
            double top;
            double bottom;
        };
        const Case cases[] = {
            {"task over its baseline", build_, 0.3, 0.2 * h, 0.8 * h + 2.0 - 0.5},
            {"task beside its baseline", review, 0.7, 0.2 * h, 0.5 * h},
            {"task with its baseline further left", docs, 0.1, 0.2 * h, 0.8 * h + 2.0 - 0.5},
            {"collapsed group", later, 0.5, 0.2 * h, 0.8 * h},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const PGRow& row = rowOf(c.item);
            const double x = row.bar.left() + c.across * row.bar.width();
            ASSERT_TRUE(inImage(x, row.y));
            const QColor band = pixel(x, row.y + 2.0);
            const auto differs = [&](double y) {
                const QColor seen = pixel(x, y);
                return std::abs(seen.red() - band.red()) + std::abs(seen.green() - band.green())
                    + std::abs(seen.blue() - band.blue()) > 40;
            };
            double top = row.y + 2.0;
            while (top < row.y + h && !differs(top))
                top += 1.0;
            double bottom = row.y + h - 1.0;
            while (bottom > top && !differs(bottom))
                bottom -= 1.0;
            EXPECT_NEAR(top - row.y, c.top, 1.0);
            // The last pixel row painted ends one below its top.
            EXPECT_NEAR(bottom + 1.0 - row.y, c.bottom, 1.0);
        }
    }
}

// With the present moment on a Saturday, which takes no room in Day mode on
// a Monday-to-Friday calendar, no current-time line shows; in Week mode the
// week holds it and the line shows.
TEST_F(ChartLookTest, NoCurrentTimeLineShowsOnADayWithoutWork)
{
    makeWholePlan();
    makeCanvas();
    const double saturday = DateHelper::dateFrom(2024, 3, 9, 12, 0, 0);
    canvas->setNow(saturday);
    const QColor ink = named("TableSeperatorColor");
    for (quint64 mode : {0, 1}) {
        SCOPED_TRACE(mode);
        canvas->setTimeMode(timeModeFromStored(mode));
        const double x = canvas->chartPainter().currentTimeX(saturday);
        EXPECT_EQ(x < 0.0, mode == 0);
        // Under the rows, the whole width of the plan: a dashed line shows
        // as pixels of its colour in one column.
        shoot(mode, QStringLiteral("saturday-%1").arg(mode));
        const double y0 = ChartSizes::headerHeight + canvas->rows().visibleRows().size() * rowHeight() + 2.0;
        int dashed = 0;
        for (double column = area.left(); column < area.right() - 1.0; column += 1.0) {
            int inked = 0;
            for (double y = y0; y < area.bottom() - 1.0; y += 1.0)
                inked += near(pixel(column, y), ink, 3);
            dashed += inked >= 4;
        }
        EXPECT_EQ(dashed > 0, mode != 0);
    }
}

} // namespace
