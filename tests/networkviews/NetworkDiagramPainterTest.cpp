/*
 * Paints small diagrams into images and probes single pixels, and checks fitted texts and line
 * lists as well. PaintedPlan builds a plan, lets an organizer lay it out and paints it at one
 * pixel per diagram unit, so box frames serve directly as image coordinates. Other tests build
 * plans of their own to see that long dates fit their field and that linesInRect agrees with a
 * search through all lines. The locale and the application font are shared by the whole process,
 * so tests that change them put them back.
 */
#include "DateFormatter.h"
#include "DateHelper.h"
#include "DiagramPlan.h"
#include "NDFontTextMeasurer.h"
#include "PixelProbe.h"
#include "NetworkDiagramConnect.h"
#include "NetworkDiagramPainter.h"
#include "ProjectSettings.h"
#include "ThemedPainting.h"
#include "TimePoint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {


// Of a pixel and its neighbours up and down, the one nearest the colour: an
// edge off the pixel grid covers two rows partly and one of them mostly.
QColor nearest(const QImage& image, QPoint at, QColor color)
{
    // Distance is the sum of the three channel differences, and the pixel itself wins a tie. For
    // an expected (200, 0, 0), a half-covered row of (228, 128, 128) is 284 away and a mostly
    // covered one of (210, 30, 30) only 70, so the latter is returned.
    QColor best = image.pixelColor(at);
    auto distance = [&color](QColor c) {
        return std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue());
    };
    for (int dy : {-1, 1}) {
        const QColor other = image.pixelColor(at + QPoint(0, dy));
        if (distance(other) < distance(best))
            best = other;
    }
    return best;
}


// A chain A -> B on the critical path, a shorter task D beside it that is
// not, and a group G with its child C (a dashed line between them).
class PaintedPlan {
public:
    PaintedPlan()
    {
        plan.add("A");
        plan.add("B");
        plan.link("A", "B");
        // 86400, against D's default duration, makes the chain through B the longer way, which
        // leaves D off the critical path.
        plan.byName.at("B")->asTask()->setDurationWithNumber(3 * 8 * 3600.0);
        plan.add("D");
        plan.add("G", TaskType::Group);
        plan.add("C", TaskType::Task, "G");
        plan.document->projectSettings()->criticalPath().setEnabled(true);
        // Comes after the links and durations it depends on, and before the organizer builds the
        // boxes.
        plan.project()->calculatingCriticalPath(true);
        organizer.setDocument(plan.document.get());
        organizer.drawTasksAndConnectsWithSavedSelected(false);
    }
    ~PaintedPlan() { organizer.setDocument(nullptr); }

    NDTaskView& box(const char* name) const { return *organizer.taskViewForID(plan.id(name)); }

    QImage paint(NetworkDiagramPainter::Options options) const
    {
        // With no content size the image is 10 by 10, because a painter cannot begin on an empty
        // one.
        const QSizeF size = organizer.contentSize().value_or(QSizeF(10, 10));
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        NetworkDiagramPainter(organizer, options).paint(painter, QRectF(QPointF(0, 0), size));
        return image;
    }

    // Made in this order and destroyed in reverse: the organizer works with the measurer and the
    // plan's document, so it comes last.
    DiagramPlan plan;
    FixedTextMeasurer measurer;
    NetworkDiagramOrganizer organizer{measurer};
};

} // namespace

TEST(NetworkDiagramPainter, BoxesAndLinesTakeTheirNamedColoursInEachAppearance)
{
    using Appearance = NamedColors::Appearance;
    PaintedPlan diagram;
    ASSERT_TRUE(diagram.box("A").task()->isCriticalPath());
    ASSERT_FALSE(diagram.box("D").task()->isCriticalPath());
    diagram.organizer.setTaskViewSelected(diagram.box("D"), true);

    struct Case {
        const char* name;
        NetworkDiagramPainter::Options options;
        Appearance colours;
    };
    // The first option is for paper and overrides the appearance: the third row passes Dark and
    // still expects the light colours.
    const Case cases[] = {
        {"screen, light", {false, Appearance::Light}, Appearance::Light},
        {"screen, dark", {false, Appearance::Dark}, Appearance::Dark},
        {"paper in a dark session", {true, Appearance::Dark}, Appearance::Light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = diagram.paint(c.options);
        auto named = [&](const char* name) {
            return ThemedPainting::toQColor(*NamedColors::shared().color(QString::fromLatin1(name), c.colours));
        };
        struct Probe {
            const char* what;
            QPoint at;
            QColor expected;
        };
        const QRectF a = diagram.box("A").frame, b = diagram.box("B").frame, d = diagram.box("D").frame;
        const QRectF g = diagram.box("G").frame;
        // Fills are probed inside the box at mid-height, outlines in the middle of the top edge,
        // and the link halfway between A's right side and B's left, which relies on the two boxes
        // standing side by side in one row.
        const Probe probes[] = {
            {"task fill", QPoint(int(a.left()) + 28, int(a.center().y())), named("NDTViewFill")},
            {"critical outline", QPoint(int(a.center().x()), int(a.top())), named("NDCriticalPath")},
            {"selected fill", QPoint(int(d.left()) + 28, int(d.center().y())), named("NDTViewSelectFill")},
            {"selected outline", QPoint(int(d.center().x()), int(d.top())), named("NDTViewSelectBorder")},
            {"group fill", QPoint(int(g.left()) + 28, int(g.center().y())), named("NDTViewFill")},
            {"critical link",
             QPoint(int((a.right() + b.left()) / 2), int(a.center().y())), named("NDCriticalPath")},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            const QColor seen = nearest(image, p.at, p.expected);
            EXPECT_TRUE(near(seen, p.expected)) << describe(seen) << " instead of " << describe(p.expected);
        }
    }
}

TEST(NetworkDiagramPainter, AGroupLineIsDashedAndOnlyExposedBoxesArePainted)
{
    PaintedPlan diagram;
    const NetworkDiagramConnect* groupLine = nullptr;
    for (const auto& line : diagram.organizer.connectOrganizer().taskGroupToChild())
        groupLine = line.get();
    ASSERT_NE(groupLine, nullptr);
    const QImage image = diagram.paint({true, NamedColors::Appearance::Light});

    // The longest straight run of the route, walked pixel by pixel: the
    // dashes 7 on, 7 off show as alternating runs of ink and paper.
    const std::vector<QPointF>& route = groupLine->path();
    ASSERT_GE(route.size(), 2u);
    // Index of the point where the longest segment starts; the size check above makes point
    // longest + 1 exist, and of equal segments the first is kept.
    std::size_t longest = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        if (QLineF(route[i - 1], route[i]).length() > QLineF(route[longest], route[longest + 1]).length())
            longest = i - 1;
    const QLineF run(route[longest], route[longest + 1]);
    ASSERT_GE(run.length(), 28);
    // A unit step at right angles to the run, whose segments are taken to be horizontal or
    // vertical. Looking half a step to either side finds a thin line that falls between two rows
    // of pixels.
    const QPointF across = run.dx() == 0 ? QPointF(1, 0) : QPointF(0, 1);
    auto inked = [&](QPointF at) {
        for (const QPointF& side : {at - across * 0.5, at + across * 0.5})
            if (!near(image.pixelColor(side.toPoint()), Qt::white, 40))
                return true;
        return false;
    };
    int ink = 0, changes = 0;
    // pointAt takes a fraction of the run, so step / length stands for a distance in pixels. Two
    // pixels are left out at each end, where a corner or a box could disturb the pattern.
    bool last = inked(run.pointAt(2 / run.length()));
    for (int step = 2; step < int(run.length()) - 2; ++step) {
        const bool now = inked(run.pointAt(step / run.length()));
        ink += now;
        changes += now != last;
        last = now;
    }
    // A run of 28 gives 24 samples: at least 24 / 7 - 2 = 1 change, and more than 6 but fewer than
    // 18 inked samples, where even dashes give about 12. A solid line would be inked in all 24,
    // with no change.
    const int steps = int(run.length()) - 4;
    EXPECT_GE(changes, steps / 7 - 2);
    EXPECT_GT(ink, steps / 4);
    EXPECT_LT(ink, steps * 3 / 4);

    // Painting only the area of box A leaves the other boxes unpainted.
    const QRectF a = diagram.box("A").frame, d = diagram.box("D").frame;
    QImage part(image.size(), QImage::Format_RGB32);
    part.fill(Qt::white);
    {
        QPainter painter(&part);
        NetworkDiagramPainter(diagram.organizer, {true}).paint(painter, a);
    }
    // Box A must look as it does in the full picture, while D's top edge, which carries an outline
    // there, stays white.
    EXPECT_EQ(part.pixelColor(QPoint(int(a.left()) + 28, int(a.center().y()))),
              image.pixelColor(QPoint(int(a.left()) + 28, int(a.center().y()))));
    EXPECT_EQ(part.pixelColor(QPoint(int(d.center().x()), int(d.top()))), QColor(Qt::white));
}

TEST(NetworkDiagramPainter, DatesWithTheTimeOfDayFitTheirFieldInTheDocumentsDefaultFormats)
{
    // The widest digits late in a day and a year, for locales whose
    // default formats write the date, the time with seconds and more.
    const QLocale saved = DateHelper::locale();
    const QTimeZone zone = DateHelper::timeZone();
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
    };
    const Case cases[] = {
        {QLocale::C, QLocale::AnyTerritory},           {QLocale::English, QLocale::UnitedStates},
        {QLocale::English, QLocale::UnitedKingdom}, {QLocale::German, QLocale::Germany},
        {QLocale::French, QLocale::France},         {QLocale::Spanish, QLocale::Spain},
        {QLocale::Italian, QLocale::Italy},         {QLocale::Dutch, QLocale::Netherlands},
        {QLocale::Portuguese, QLocale::Brazil},      {QLocale::Polish, QLocale::Poland},
    };
    for (const Case& c : cases) {
        const QLocale locale(c.language, c.territory);
        SCOPED_TRACE(locale.name().toStdString());
        // Set before the plan and the organizer are made, so that all of them work in this locale.
        DateHelper::configure(zone, locale);
        DiagramPlan plan;
        plan.add(QStringLiteral("A"), TaskType::MileStone);
        plan.document->projectSettings()->setTimeOfDay(true);
        TaskProtocolMTG* a = plan.item(QStringLiteral("A"));
        const QDateTime late(QDate(2028, 12, 27), QTime(23, 58, 58), zone);
        a->asMileStone()->setStartDate(TimePoint::fromDateTime(late));
        const NDFontTextMeasurer measurer;
        NetworkDiagramOrganizer organizer(measurer);
        organizer.setDocument(plan.document.get());
        organizer.drawTasksAndConnectsWithSavedSelected(false);
        const NDField* start = organizer.taskViewForID(plan.id(QStringLiteral("A")))
                                   ->valueField(LabelNetworkInfoViewLabelType::startDate);
        ASSERT_NE(start, nullptr);
        // The box writes the date as the document's formatter does.
        EXPECT_TRUE(start->text.endsWith(DateFormatter(true).stringFromDate(*a->startDate())))
            << start->text.toStdString();
        // Minutes and seconds are both 58, so this finds the seconds on a 12-hour clock (11:58:58)
        // as well as on a 24-hour one (23:58:58).
        EXPECT_TRUE(start->text.contains(QStringLiteral("58:58"))) << start->text.toStdString();
        // The zone is left out, with whatever held it.
        EXPECT_FALSE(start->text.contains(QStringLiteral("()"))) << start->text.toStdString();
        // The result holds a text and the font to draw it in. An unchanged text means that nothing
        // was cut; its width is then measured in the returned font, since that may differ from the
        // field's own.
        const NetworkDiagramPainter::FittedText shown =
            NetworkDiagramPainter::fittedText(start->text, start->font, start->frame.width());
        EXPECT_EQ(shown.text, start->text);
        EXPECT_LE(QFontMetricsF(shown.font).horizontalAdvance(shown.text), start->frame.width() + 0.01)
            << QFontMetricsF(NDFontTextMeasurer::font(start->font)).horizontalAdvance(start->text) << " "
            << start->frame.width();
        organizer.setDocument(nullptr);
    }
    DateHelper::configure(zone, saved);
}

TEST(NetworkDiagramPainter, LinesInARectangleAreThoseWhoseRoutesMeetIt)
{
    // A chain of 80 items, a link across all of it (over many columns), a
    // link back and a group line, against every line tested one by one.
    DiagramPlan plan;
    for (int i = 0; i < 80; ++i)
        plan.add(QStringLiteral("T%1").arg(i));
    for (int i = 1; i < 80; ++i)
        plan.link(QStringLiteral("T%1").arg(i - 1), QStringLiteral("T%1").arg(i));
    plan.link(QStringLiteral("T0"), QStringLiteral("T79"));
    plan.add(QStringLiteral("G"), TaskType::Group);
    plan.add(QStringLiteral("C"), TaskType::Task, QStringLiteral("G"));
    plan.link(QStringLiteral("T3"), QStringLiteral("C"));
    FixedTextMeasurer measurer;
    NetworkDiagramOrganizer organizer(measurer);
    organizer.setDocument(plan.document.get());
    organizer.drawTasksAndConnectsWithSavedSelected(false);
    // This painter is made once and used again after the rebuild below, so it must notice that the
    // lines have changed.
    const NetworkDiagramPainter painter(organizer, {});

    const QSizeF content = organizer.contentSize().value_or(QSizeF());
    // The diagram has to be this wide for a line to span more than 64 columns, as the check
    // further down needs.
    ASSERT_GT(content.width(), 70 * NetworkDiagramOrganizer::columnPitch);
    const double pitch = NetworkDiagramOrganizer::columnPitch;
    // In turn: everything, a strip starting inside column 35, a small square across a column
    // boundary, the last column and beyond, and two places outside the content, one above and left
    // of it and one to its right.
    const QRectF rects[] = {
        QRectF(QPointF(0, 0), content),
        QRectF(35 * pitch + 5, 0, 100, content.height()),
        QRectF(10 * pitch - 30, 0, 60, 60),
        QRectF(79 * pitch, 0, 3 * pitch, content.height()),
        QRectF(-100, -100, 50, 50),
        QRectF(content.width() + 10, 0, 100, 100),
    };
    for (const QRectF& rect : rects) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                         .toStdString());
        std::vector<const NetworkDiagramConnect*> expected;
        organizer.connectOrganizer().forEachLine([&](const NetworkDiagramConnect& line) {
            // A line counts when its bounds meet the rectangle, even if a bend keeps the route
            // itself out of it. Hidden lines and routes of fewer than two points are left out.
            if (line.isShown() && line.path().size() >= 2 && line.bounds().intersects(rect))
                expected.push_back(&line);
        });
        // The vectors are compared element by element, so linesInRect must keep the order of
        // forEachLine and name no line twice.
        EXPECT_EQ(painter.linesInRect(rect), expected);
    }
    // The middle of the chain meets a line over more than 64 columns (the
    // long link puts the chain's end beside its start: the link into it
    // runs back over the whole chain).
    bool across = false;
    for (const NetworkDiagramConnect* line : painter.linesInRect(rects[1]))
        across |= line->bounds().width() > 64 * pitch;
    EXPECT_TRUE(across);

    // Lines made anew by a rebuild are found, the old ones no longer.
    plan.link(QStringLiteral("T1"), QStringLiteral("T40"));
    organizer.drawTasksAndConnectsWithSavedSelected(false);
    std::vector<const NetworkDiagramConnect*> all;
    organizer.connectOrganizer().forEachLine([&](const NetworkDiagramConnect& line) {
        if (line.isShown() && line.path().size() >= 2 && line.bounds().intersects(rects[0]))
            all.push_back(&line);
    });
    EXPECT_EQ(painter.linesInRect(rects[0]), all);
    organizer.setDocument(nullptr);
}

TEST(NetworkDiagramPainter, TextsKeptFromAPaintAreFittedAgainInANewApplicationFont)
{
    PaintedPlan diagram;
    const NDTaskView& a = diagram.box("A");
    const NDField* start = a.valueField(LabelNetworkInfoViewLabelType::startDate);
    ASSERT_NE(start, nullptr);
    // Field frames are relative to their box, so the box's corner is added to reach image
    // coordinates.
    const QRectF field = start->frame.translated(a.frame.topLeft());
    // Beyond the field's right edge, inside the box: paper of the box only.
    const QRect beyond = QRectF(field.right() + 1, field.top(), std::min(8.0, a.frame.right() - field.right() - 4),
                                field.height())
                             .toAlignedRect();
    // The strip ends short of the border: with the box edge 10 past the field it is min(8, 10 - 4)
    // = 6 wide and, starting 1 past the field, reaches 7. If it shrank to nothing, no ink could be
    // found in it.
    ASSERT_GT(beyond.width(), 2);
    const auto inkBeyond = [&](const QImage& image) {
        const QColor paper = image.pixelColor(beyond.right() + 1, int(a.frame.top()) + 4);
        int inked = 0;
        for (int y = beyond.top(); y <= beyond.bottom(); ++y)
            for (int x = beyond.left(); x <= beyond.right(); ++x)
                inked += !near(image.pixelColor(x, y), paper, 60);
        return inked;
    };
    // The first paint, in the usual font, comes before the change so that its texts can be kept;
    // the later one asks for the same texts in the same fields.
    ASSERT_EQ(inkBeyond(diagram.paint({true})), 0);
    ASSERT_EQ(NetworkDiagramPainter::fittedText(start->text, start->font, field.width()).text, start->text);

    // Wide letter spacing: the same text no longer fits its field whole.
    const QFont saved = QApplication::font();
    QFont spaced = saved;
    // Six pixels are added after each character, so a text of 10 characters grows by about 60.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QApplication::setFont(spaced);
    const NetworkDiagramPainter::FittedText fitted =
        NetworkDiagramPainter::fittedText(start->text, start->font, field.width());
    EXPECT_NE(fitted.text, start->text);
    // The boxes are not laid out again, so the fields keep their old widths. The font is put back
    // before the count is judged.
    const int inked = inkBeyond(diagram.paint({true}));
    QApplication::setFont(saved);
    EXPECT_EQ(inked, 0);
}
