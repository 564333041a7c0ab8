#include "DiagramPlan.h"
#include "PixelProbe.h"
#include "NetworkDiagramConnect.h"
#include "NetworkDiagramPainter.h"
#include "ProjectSettings.h"
#include "ThemedPainting.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {


// Of a pixel and its neighbours up and down, the one nearest the colour: an
// edge off the pixel grid covers two rows partly and one of them mostly.
QColor nearest(const QImage& image, QPoint at, QColor color)
{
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
        plan.byName.at("B")->asTask()->setDurationWithNumber(3 * 8 * 3600.0);
        plan.add("D");
        plan.add("G", TaskType::Group);
        plan.add("C", TaskType::Task, "G");
        plan.document->projectSettings()->criticalPath().setEnabled(true);
        plan.project()->calculatingCriticalPath(true);
        organizer.setDocument(plan.document.get());
        organizer.drawTasksAndConnectsWithSavedSelected(false);
    }
    ~PaintedPlan() { organizer.setDocument(nullptr); }

    NDTaskView& box(const char* name) const { return *organizer.taskViewForID(plan.id(name)); }

    QImage paint(NetworkDiagramPainter::Options options) const
    {
        const QSizeF size = organizer.contentSize().value_or(QSizeF(10, 10));
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        NetworkDiagramPainter(organizer, options).paint(painter, QRectF(QPointF(0, 0), size));
        return image;
    }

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
    std::size_t longest = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        if (QLineF(route[i - 1], route[i]).length() > QLineF(route[longest], route[longest + 1]).length())
            longest = i - 1;
    const QLineF run(route[longest], route[longest + 1]);
    ASSERT_GE(run.length(), 28);
    const QPointF across = run.dx() == 0 ? QPointF(1, 0) : QPointF(0, 1);
    auto inked = [&](QPointF at) {
        for (const QPointF& side : {at - across * 0.5, at + across * 0.5})
            if (!near(image.pixelColor(side.toPoint()), Qt::white, 40))
                return true;
        return false;
    };
    int ink = 0, changes = 0;
    bool last = inked(run.pointAt(2 / run.length()));
    for (int step = 2; step < int(run.length()) - 2; ++step) {
        const bool now = inked(run.pointAt(step / run.length()));
        ink += now;
        changes += now != last;
        last = now;
    }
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
    EXPECT_EQ(part.pixelColor(QPoint(int(a.left()) + 28, int(a.center().y()))),
              image.pixelColor(QPoint(int(a.left()) + 28, int(a.center().y()))));
    EXPECT_EQ(part.pixelColor(QPoint(int(d.center().x()), int(d.top()))), QColor(Qt::white));
}
