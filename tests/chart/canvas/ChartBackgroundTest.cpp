#include "ChartFixture.h"

#include "GantView.h"
#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "DrawingNetForProject.h"
#include "NamedColors.h"
#include "RowOrganaizer.h"
#include "ThemedPainting.h"
#include "TimeAxis.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextItem>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace {

QColor named(const char* name)
{
    const auto color = NamedColors::shared().color(QString::fromLatin1(name));
    return color ? QColor::fromRgbF(color->red, color->green, color->blue, color->alpha) : QColor(Qt::magenta);
}

bool near(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Text and the collapse triangle are much darker than any background layer.
bool dark(QColor color)
{
    return color.lightness() < 180;
}

// A paint device that keeps, in order, what is painted on it: each step's
// kind, pen and brush colour, and of texts the text, where and in which
// font. It shows nothing.
class PaintRecorder : public QPaintDevice {
public:
    enum class Kind { Lines, Rects, Path, Polygon, Image, Text };
    struct Step {
        Kind kind = Kind::Path;
        // Transparent where the step has no pen or no brush.
        QColor pen;
        QColor brush;
        QString text;
        QPointF at;
        int pixelSize = 0;
        double penWidth = 0.0;
        QFont font;
    };
    explicit PaintRecorder(QSize size)
        : m_size(size)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<Step>& steps() const { return m_engine.steps; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return m_size.width() / 4;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        std::vector<Step> steps;
        // Nothing is drawn through images in its place.
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { add(Kind::Image); }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
        {
            add(Kind::Image);
        }
        void drawPath(const QPainterPath&) override { add(Kind::Path); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { add(Kind::Polygon); }
        void drawLines(const QLineF*, int) override { add(Kind::Lines); }
        void drawRects(const QRectF*, int) override { add(Kind::Rects); }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            Step& step = add(Kind::Text);
            step.text = item.text();
            step.at = painter()->transform().map(p);
            step.pixelSize = item.font().pixelSize();
            step.font = item.font();
        }
        Type type() const override { return User; }

    private:
        Step& add(Kind kind)
        {
            const QPen& pen = painter()->pen();
            const QBrush& brush = painter()->brush();
            steps.push_back({kind, pen.style() == Qt::NoPen ? QColor(Qt::transparent) : pen.color(),
                             brush.style() == Qt::NoBrush ? QColor(Qt::transparent) : brush.color()});
            steps.back().penWidth = pen.widthF();
            return steps.back();
        }
    };
    QSize m_size;
    mutable Engine m_engine;
};

class ChartBackgroundTest : public ChartTest {
protected:
    std::unique_ptr<GantView> canvas;
    QRectF area;
    QImage image;

    void TearDown() override
    {
        canvas.reset();
        ChartTest::TearDown();
    }

    void render()
    {
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        canvas = std::make_unique<GantView>(&document);
        canvas->resize(QSize(1000, 300));
        canvas->setNow(at(2024, 1, 1));
        canvas->reload();
        canvas->setTimeMode(TimeMode::Day);
        area = QRectF(0.0, 0.0, 1000.0, 300.0);
        image = canvas->renderImage(area, false);
    }
    const PGRow& rowOf(const TaskProtocolMTG* item) const
    {
        return *canvas->rows().row(canvas->rows().rowForTask(item->uniqueID()));
    }
    QColor pixel(double x, double y) const
    {
        return image.pixelColor(static_cast<int>(x - area.left()), static_cast<int>(y - area.top()));
    }
    void save(const QString& name) const
    {
        image.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(name));
    }
    // Leftmost column from `left` on in the row's middle line holding a dark pixel, -1 when none.
    int firstDarkColumnFrom(const PGRow& row, double left) const
    {
        for (int x = static_cast<int>(std::ceil(left)); x < image.width(); ++x)
            for (double dy = -3.0; dy <= 3.0; dy += 1.0)
                if (dark(pixel(x, row.y + row.height / 2.0 + dy)))
                    return x;
        return -1;
    }
    // Rightmost column left of `right` in the row's middle line holding a dark pixel, -1 when none.
    int lastDarkColumnBefore(const PGRow& row, double right) const
    {
        for (int x = static_cast<int>(right) - 1; x >= 0; --x)
            for (double dy = -3.0; dy <= 3.0; dy += 1.0)
                if (dark(pixel(x, row.y + row.height / 2.0 + dy)))
                    return x;
        return -1;
    }
};

// The selected row's highlight and its frame stay whole in every period, and
// the alternating row bands differ in every period.
TEST_F(ChartBackgroundTest, TheSelectedRowIsHighlightedWholeInEveryPeriod)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 4; ++i) {
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
        tasks.back()->duration(8 * 3600.0);
    }
    document.projectSettings()->setLeftLabelInfo(0);
    document.projectSettings()->setRightLabelInfo(0);
    project->reloadTasks();
    render();
    // Rows 0 and 1 are an even and an odd band; row 2 is selected.
    canvas->rows().selectRowsWithTasks({tasks[2]->uniqueID()}, false);
    image = canvas->renderImage(area, false);
    save(QStringLiteral("chart-background-selected.png"));

    const auto& periods = canvas->axis().periodArray();
    const double h = canvas->rows().rowHeight();
    int checked = 0;
    for (std::size_t i = 0; i < periods.size() && periods[i].X + periods[i].widthOfPeriodInPixels < area.right(); ++i) {
        if (periods[i].widthOfPeriodInPixels < 8.0f)
            continue;
        SCOPED_TRACE(static_cast<int>(i));
        // Left of the bars, away from the period lines.
        const double x = periods[i].X + periods[i].widthOfPeriodInPixels / 2.0;
        if (x >= rowOf(tasks[0]).barOnCanvas().left() - 4.0)
            break;
        const auto middleOf = [&](int band) { return ChartSizes::headerHeight + band * h + h / 2.0; };
        EXPECT_TRUE(near(pixel(x, middleOf(2)), named("GantSelectRowColor"))) << pixel(x, middleOf(2)).name().toStdString();
        EXPECT_FALSE(near(pixel(x, middleOf(0)), pixel(x, middleOf(1)), 0));
        // The frame of the selected block stays whole too.
        EXPECT_TRUE(near(pixel(x, ChartSizes::headerHeight + 2 * h), named("GantRowBorderColor"), 40));
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

// A selected block is framed by a line above its first row and one below its
// last, each a whole device pixel on the pixel grid, so both show on a 1x
// screen as on a 2x one; the rows inside the block meet without a line.
TEST_F(ChartBackgroundTest, ASelectedBlockIsFramedAboveAndBelowAtEveryPixelRatio)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 6; ++i) {
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
        tasks.back()->duration(8 * 3600.0);
    }
    document.projectSettings()->setLeftLabelInfo(0);
    document.projectSettings()->setRightLabelInfo(0);
    project->reloadTasks();
    render();
    const double h = canvas->rows().rowHeight();
    // A column in the middle of a period, left of every bar and away from the period lines.
    std::optional<double> column;
    for (const auto& period : canvas->axis().periodArray()) {
        const double middle = period.X + period.widthOfPeriodInPixels / 2.0;
        if (period.widthOfPeriodInPixels >= 8.0f && middle < rowOf(tasks[0]).barOnCanvas().left() - 4.0)
            column = middle;
    }
    ASSERT_TRUE(column.has_value());
    const QColor border = named("GantRowBorderColor");
    const QColor select = named("GantSelectRowColor");

    // Paper: the painter scales the chart itself, here to 4 device pixels per
    // point, and the lines keep their half point there.
    struct Case {
        int first;
        int count;
        qreal ratio;
        bool paper;
    };
    for (const Case& c : {Case{2, 1, 1.0, false}, Case{1, 3, 1.0, false}, Case{2, 1, 2.0, false},
                          Case{1, 3, 2.0, false}, Case{1, 3, 1.5, false}, Case{1, 3, 4.0, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 rows at %2x%3").arg(c.count).arg(c.ratio).arg(c.paper ? " on paper" : "").toStdString());
        std::vector<qint64> ids;
        for (int i = c.first; i < c.first + c.count; ++i)
            ids.push_back(tasks[static_cast<std::size_t>(i)]->uniqueID());
        canvas->rows().selectRowsWithTasks(ids, false);
        QImage shot((area.size() * c.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        if (!c.paper)
            shot.setDevicePixelRatio(c.ratio);
        shot.fill(Qt::black);
        {
            QPainter painter(&shot);
            if (c.paper)
                painter.scale(c.ratio, c.ratio);
            canvas->render(painter, area, false);
        }
        shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR))
                      .filePath(QStringLiteral("chart-selected-block-%1-%2x%3.png")
                                    .arg(c.count)
                                    .arg(c.ratio)
                                    .arg(c.paper ? "-paper" : "")));
        const int x = static_cast<int>(*column * c.ratio);
        const auto at = [&](int y) { return shot.pixelColor(x, y); };
        const int top = static_cast<int>(std::lround((ChartSizes::headerHeight + c.first * h) * c.ratio));
        const int bottom = static_cast<int>(std::lround((ChartSizes::headerHeight + (c.first + c.count) * h) * c.ratio));
        // Half a point, at least one pixel.
        const int thickness = std::max(1, static_cast<int>(std::lround(0.5 * c.ratio)));
        for (int i = 0; i < thickness; ++i) {
            EXPECT_TRUE(near(at(top + i), border)) << at(top + i).name().toStdString();
            EXPECT_TRUE(near(at(bottom - 1 - i), border)) << at(bottom - 1 - i).name().toStdString();
        }
        EXPECT_TRUE(near(at(top + thickness), select)) << at(top + thickness).name().toStdString();
        EXPECT_TRUE(near(at(bottom - 1 - thickness), select)) << at(bottom - 1 - thickness).name().toStdString();
        // Outside the block the bands keep their own colours.
        EXPECT_FALSE(near(at(top - 1), border, 40));
        EXPECT_FALSE(near(at(bottom), border, 40));
        EXPECT_FALSE(near(at(bottom), select, 4));
        // Inside it, rows meet without a line.
        for (int i = 1; i < c.count; ++i) {
            const int seam = static_cast<int>(std::lround((ChartSizes::headerHeight + (c.first + i) * h) * c.ratio));
            EXPECT_TRUE(near(at(seam - 1), select)) << at(seam - 1).name().toStdString();
            EXPECT_TRUE(near(at(seam), select)) << at(seam).name().toStdString();
        }
    }
}

// The left label stands 10 points before a task's bar, and before a group's
// bar also clear of the collapse button and the space beside it; the right
// label starts 10 points after the bar plus its own 2-point inset.
TEST_F(ChartBackgroundTest, SideLabelsKeepTheirDistanceFromTheBar)
{
    Group* group = addGroup(QStringLiteral("Phase"));
    Task* task = addTask(QStringLiteral("Design"), group->uniqueID());
    task->duration(3 * 8 * 3600.0);
    MileStone* milestone = addMileStone(QStringLiteral("Ready"), group->uniqueID());
    document.projectSettings()->setLeftLabelInfo(1);
    document.projectSettings()->setRightLabelInfo(1);
    project->reloadTasks();
    render();
    save(QStringLiteral("chart-side-labels.png"));

    struct Case {
        const TaskProtocolMTG* item;
        double gap;
    };
    // A group's gap: 10 points, the 10-point collapse button and the 17 points between button and bar.
    for (const Case& c : {Case{task, 10.0}, Case{milestone, 10.0}, Case{group, 37.0}}) {
        SCOPED_TRACE(c.item->title().toStdString());
        const PGRow& row = rowOf(c.item);
        const double barLeft = row.barOnCanvas().left();
        // A group's collapse triangle lies between its label and its bar.
        const double from = c.item->isGroup() ? barLeft - 28.0 : barLeft;
        const int last = lastDarkColumnBefore(row, from);
        ASSERT_GE(last, 0);
        EXPECT_LE(last, barLeft - c.gap);
        // The text ends within a couple of points of the gap (glyph bearing and the field's inset).
        EXPECT_GE(last, barLeft - c.gap - 4.0);

        // The milestone's diamond and the group's end shapes are dark too; start past the bar's frame.
        const double barRight = row.barOnCanvas().right();
        const int first = firstDarkColumnFrom(row, barRight + 1.0);
        ASSERT_GE(first, 0);
        EXPECT_GE(first, barRight + 12.0);
        EXPECT_LE(first, barRight + 16.0);
    }
}

// An item with notes shows the note image 17 points after its left label,
// and its left label stands a quarter of the row's height further from the
// bar to make room; an item without notes shows none.
TEST_F(ChartBackgroundTest, ItemsWithNotesShowTheNoteImageBeforeTheBar)
{
    Group* group = addGroup(QStringLiteral("Phase"));
    Task* noted = addTask(QStringLiteral("Design"), group->uniqueID());
    noted->duration(3 * 8 * 3600.0);
    Task* plain = addTask(QStringLiteral("Build"), group->uniqueID());
    plain->duration(2 * 8 * 3600.0);
    MileStone* milestone = addMileStone(QStringLiteral("Ready"), group->uniqueID());
    for (TaskProtocolMTG* item : std::initializer_list<TaskProtocolMTG*>{group, noted, milestone})
        item->setNotes(QStringLiteral("Ask the client first"));
    document.projectSettings()->setLeftLabelInfo(1);
    project->reloadTasks();
    render();
    save(QStringLiteral("chart-notes.png"));

    const QImage& note = ChartPainter::noteImage();
    ASSERT_FALSE(note.isNull());
    struct Case {
        const TaskProtocolMTG* item;
        double gap;
    };
    for (const Case& c : {Case{noted, 10.0}, Case{milestone, 10.0}, Case{group, 37.0}, Case{plain, 10.0}}) {
        SCOPED_TRACE(c.item->title().toStdString());
        const PGRow& row = rowOf(c.item);
        const ChartPainter::LabelLayout layout = canvas->chartPainter().labelLayout(
            canvas->rows().rowForTask(c.item->uniqueID()), false);
        const double barLeft = row.barOnCanvas().left();
        ASSERT_FALSE(layout.infoFrame.isEmpty());
        if (c.item->notes().isEmpty()) {
            EXPECT_FALSE(layout.note);
            EXPECT_DOUBLE_EQ(layout.infoFrame.right(), barLeft - c.gap);
            continue;
        }
        ASSERT_TRUE(layout.note);
        EXPECT_DOUBLE_EQ(layout.note->left(), layout.infoFrame.right() + 17.0);
        EXPECT_EQ(layout.note->size(), QSizeF(note.size()));
        EXPECT_DOUBLE_EQ(layout.note->center().y(), row.y + row.height / 2.0);
        EXPECT_DOUBLE_EQ(layout.note->right(), barLeft - c.gap - row.height / 4.0);
        // The image is painted there: its outline is darker than the row.
        int ink = 0;
        for (double x = layout.note->left(); x < layout.note->right(); x += 1.0)
            for (double y = layout.note->top(); y < layout.note->bottom(); y += 1.0)
                ink += pixel(x, y).lightness() < 170;
        EXPECT_GT(ink, 10);
    }

    // Without a left label the image alone stands before the bar.
    document.projectSettings()->setLeftLabelInfo(0);
    const ChartPainter::LabelLayout alone =
        canvas->chartPainter().labelLayout(canvas->rows().rowForTask(noted->uniqueID()), false);
    ASSERT_TRUE(alone.note);
    EXPECT_DOUBLE_EQ(alone.note->right(), rowOf(noted).barOnCanvas().left() - 10.0 - rowOf(noted).height / 4.0);
}

// The side labels are 13 points high; the prefix takes the task label
// colour and the info labels the row label colour, groups' as well; the
// prefix stands a quarter of the row's height before the info label.
TEST_F(ChartBackgroundTest, SideLabelsTakeTheirFontAndColours)
{
    Group* group = addGroup(QStringLiteral("Phase Alpha"));
    Task* task = addTask(QStringLiteral("Design Beta"), group->uniqueID());
    task->duration(3 * 8 * 3600.0);
    MileStone* milestone = addMileStone(QStringLiteral("Ready Gamma"), group->uniqueID());
    document.projectSettings()->leftLabelPrefix(3);
    document.projectSettings()->setLeftLabelInfo(1);
    document.projectSettings()->setRightLabelInfo(1);
    project->reloadTasks();
    render();
    save(QStringLiteral("chart-label-colours.png"));

    // The texts as painted, with their pen and font.
    PaintRecorder recorder(image.size());
    {
        QPainter painter(&recorder);
        ChartPainter::Options options;
        options.now = at(2024, 1, 1);
        canvas->chartPainter().paint(painter, area, options);
    }
    const auto painted = [&](const QString& text, const QRectF& frame) -> std::optional<PaintRecorder::Step> {
        for (const PaintRecorder::Step& each : recorder.steps())
            if (each.kind == PaintRecorder::Kind::Text && each.text == text && frame.adjusted(-1, -1, 1, 1).contains(each.at))
                return each;
        return std::nullopt;
    };
    const QFontMetricsF metrics(ThemedPainting::systemFont(13));
    for (const TaskProtocolMTG* item : std::initializer_list<const TaskProtocolMTG*>{group, task, milestone}) {
        SCOPED_TRACE(item->title().toStdString());
        const PGRow& row = rowOf(item);
        const ChartPainter::LabelLayout layout =
            canvas->chartPainter().labelLayout(canvas->rows().rowForTask(item->uniqueID()), false);
        EXPECT_EQ(layout.info, item->title());
        EXPECT_NEAR(layout.infoFrame.width(), metrics.horizontalAdvance(item->title()) + 2.0, 0.01);
        EXPECT_NEAR(layout.rightFrame.width(), metrics.horizontalAdvance(item->title()) + 2.0, 0.01);
        EXPECT_NEAR(layout.prefixFrame.right() + row.height / 4.0, layout.infoFrame.left(), 0.01);
        EXPECT_NEAR(layout.infoFrame.height(), metrics.height(), 0.01);

        struct Label {
            const char* name;
            QString text;
            QRectF frame;
            const char* colour;
        };
        for (const Label& label : {Label{"prefix", QString::number(item->uniqueID()), layout.prefixFrame,
                                         "TaskLabelFontColor"},
                                   Label{"left", item->title(), layout.infoFrame, "RowLableColor"},
                                   Label{"right", item->title(), layout.rightFrame, "RowLableColor"}}) {
            SCOPED_TRACE(label.name);
            const std::optional<PaintRecorder::Step> text = painted(label.text, label.frame);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->pen.rgba(), named(label.colour).rgba()) << text->pen.name().toStdString();
            EXPECT_EQ(text->pixelSize, 13);
            // The text ends at its frame's right edge.
            EXPECT_NEAR(text->at.x() + metrics.horizontalAdvance(label.text), label.frame.right(), 0.5);
        }
    }
}

// Back to front: the bands and period lines, the group backgrounds, the
// link arrows, the current-time line, the bars, the labels; so the bars lie
// over the arrows and the current-time line, and the labels over all.
TEST_F(ChartBackgroundTest, TheLayersArePaintedBackToFront)
{
    Group* group = addGroup(QStringLiteral("Phase"));
    Task* first = addTask(QStringLiteral("First"), group->uniqueID());
    first->duration(2 * 8 * 3600.0);
    Task* second = addTask(QStringLiteral("Second"), group->uniqueID());
    second->duration(2 * 8 * 3600.0);
    MileStone* milestone = addMileStone(QStringLiteral("Ready"), group->uniqueID());
    link(first, second);
    link(second, milestone);
    document.projectSettings()->setShowGroupBackground(true);
    document.projectSettings()->setLeftLabelInfo(1);
    project->reloadTasks();
    render();

    PaintRecorder recorder(image.size());
    {
        QPainter painter(&recorder);
        ChartPainter::Options options;
        // While the first task runs.
        options.now = at(2024, 3, 5, 10);
        canvas->chartPainter().paint(painter, area, options);
    }
    ASSERT_GE(canvas->chartPainter().currentTimeX(at(2024, 3, 5, 10)), 0.0);
    using Kind = PaintRecorder::Kind;
    const QColor periodLine = named("PeriodLineColor");
    const QColor currentTime = named("TableSeperatorColor");
    const QColor label = named("RowLableColor");
    struct Layer {
        const char* name;
        std::function<bool(const PaintRecorder::Step&)> is;
        int first = INT_MAX;
        int last = -1;
    };
    std::vector<Layer> layers = {
        {"period lines", [&](const auto& step) { return step.kind == Kind::Lines && step.pen == periodLine; }},
        {"group backgrounds",
         [&](const auto& step) { return step.kind == Kind::Path && std::abs(step.brush.alphaF() - 0.2f) < 0.01f; }},
        {"arrows",
         [&](const auto& step) {
             return step.kind == Kind::Path && step.pen == QColor(Qt::black) && step.brush.alpha() == 0;
         }},
        {"current-time line", [&](const auto& step) { return step.kind == Kind::Lines && step.pen == currentTime; }},
        {"bars",
         [&](const auto& step) {
             return step.kind == Kind::Path && step.brush.alpha() == 255 && step.brush.rgb() != label.rgb();
         }},
        {"labels", [&](const auto& step) { return step.kind == Kind::Text; }},
    };
    const auto& steps = recorder.steps();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
        for (Layer& layer : layers)
            if (layer.is(steps[static_cast<std::size_t>(i)])) {
                layer.first = std::min(layer.first, i);
                layer.last = std::max(layer.last, i);
            }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(layers[i].name);
        EXPECT_GE(layers[i].last, 0);
        if (i > 0)
            EXPECT_LT(layers[i - 1].last, layers[i].first) << layers[i - 1].name << " over it";
    }
}

// A plan with every kind of item, links of all four types, notes, group
// backgrounds and a baseline, in each time mode: the note images stand
// before their bars and every link's arrow is painted.
TEST_F(ChartBackgroundTest, AWholePlanIsPaintedInEveryTimeMode)
{
    Group* phase = addGroup(QStringLiteral("Phase"));
    Task* design = addTask(QStringLiteral("Design"), phase->uniqueID());
    Task* make = addTask(QStringLiteral("Build"), phase->uniqueID());
    Task* check = addTask(QStringLiteral("Test"), phase->uniqueID());
    MileStone* ready = addMileStone(QStringLiteral("Ready"), phase->uniqueID());
    Task* docs = addTask(QStringLiteral("Docs"));
    design->duration(3 * 8 * 3600.0);
    make->duration(5 * 8 * 3600.0);
    check->duration(2 * 8 * 3600.0);
    docs->duration(4 * 8 * 3600.0);
    design->complited(60.0f);
    link(design, make, Relation::FS, 8 * 3600.0);
    link(design, check, Relation::SS, 8 * 3600.0);
    link(make, docs, Relation::FF, 8 * 3600.0);
    link(check, ready, Relation::SF);
    design->setNotes(QStringLiteral("Sketches first"));
    ready->setNotes(QStringLiteral("Sign-off"));
    project->reloadTasks();
    project->findEndDateFromTasks();
    // The baseline is the plan before Build grew by three days.
    project->setBase(Project::initCopyWithFactoryObject(project->archiveData(), &document));
    make->duration(8 * 8 * 3600.0);
    document.projectSettings()->leftLabelPrefix(1);
    document.projectSettings()->setLeftLabelInfo(1);
    document.projectSettings()->setRightLabelInfo(6);
    document.projectSettings()->setShowGroupBackground(true);
    render();

    for (quint64 mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        canvas->setTimeMode(timeModeFromStored(mode));
        const double startX = canvas->axis().getdistanceFromStartOfProjectToDate(at(2024, 3, 4, 8));
        area = QRectF(std::max(0.0, startX - 200.0), 0.0, 1600.0, 260.0);
        image = canvas->renderImage(area, true);
        save(QStringLiteral("chart-whole-plan-mode-%1.png").arg(mode));
        EXPECT_EQ(canvas->chartPainter().lastStats().arrows, 4);
        for (const TaskProtocolMTG* item : std::initializer_list<const TaskProtocolMTG*>{design, ready}) {
            SCOPED_TRACE(item->title().toStdString());
            const std::optional<QRectF> note =
                canvas->chartPainter().labelLayout(canvas->rows().rowForTask(item->uniqueID()), false).note;
            ASSERT_TRUE(note);
            EXPECT_LT(note->right(), rowOf(item).barOnCanvas().left());
            int ink = 0;
            for (double x = note->left(); x < note->right(); x += 1.0)
                for (double y = note->top(); y < note->bottom(); y += 1.0)
                    ink += pixel(x, y).lightness() < 170;
            EXPECT_GT(ink, 10);
        }
    }
}

// The current-time line runs the content's height: the visible rows or the
// view, whichever is taller, plus 50 points. Scrolled to the bottom, the
// view shows it down to its last pixels, on a short plan as on a long one.
TEST_F(ChartBackgroundTest, TheCurrentTimeLineRunsDownToTheEndOfTheContent)
{
    const struct {
        const char* name;
        int tasks;
    } cases[] = {{"two rows", 2}, {"rows taller than the view", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.reset();
        makePlan({});
        for (int i = 0; i < c.tasks; ++i)
            addTask(QStringLiteral("Task %1").arg(i + 1))->duration(5 * 8 * 3600.0);
        render();
        canvas->setNow(at(2024, 3, 6, 10));
        const double x = canvas->chartPainter().currentTimeX(at(2024, 3, 6, 10));
        ASSERT_GE(x, 0.0);
        const double rows = c.tasks * canvas->rows().rowHeight();
        const double expected = std::max(rows, static_cast<double>(canvas->viewport()->height())) + 50.0;
        EXPECT_DOUBLE_EQ(canvas->chartPainter().contentHeight(), expected);
        EXPECT_DOUBLE_EQ(canvas->contentSize().height(), expected);

        canvas->horizontalScrollBar()->setValue(static_cast<int>(x) - 300);
        canvas->verticalScrollBar()->setValue(canvas->verticalScrollBar()->maximum());
        area = canvas->visibleArea();
        ASSERT_DOUBLE_EQ(area.bottom(), expected);
        image = canvas->renderImage(area, false);
        const QColor ink = named("TableSeperatorColor");
        // Four of every eight points are dashes.
        int dashed = 0;
        for (double y = area.bottom() - 8.0; y < area.bottom(); y += 1.0)
            for (double dx = -1.0; dx <= 1.0; dx += 1.0)
                if (near(pixel(x + dx, y), ink, 24)) {
                    ++dashed;
                    break;
                }
        EXPECT_GE(dashed, 3);
    }
}

// On screen an arrow is black; on paper it takes the theme's arrow colour.
TEST_F(ChartBackgroundTest, ArrowsAreBlackOnScreenAndTheThemeColourOnPaper)
{
    Task* first = addTask(QStringLiteral("First"));
    Task* second = addTask(QStringLiteral("Second"));
    const Relation* relation = link(first, second);
    project->reloadTasks();
    render();
    const ConnectionOrginizer::Arrow* arrow = canvas->rows().connectionOrginizer().arrow(relation->uniqueID());
    ASSERT_NE(arrow, nullptr);
    // The darkest pixel along the arrow's longest way down, antialiased
    // on white.
    const std::array<QPointF, 4>& points = arrow->route.arrowPointsArr;
    std::size_t down = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if (std::abs(points[i + 1].y() - points[i].y()) > std::abs(points[down + 1].y() - points[down].y()))
            down = i;
    const QRectF around = QRectF(points[down], points[down + 1]).normalized().adjusted(-2.0, 0.0, 2.0, 0.0);
    const auto darkest = [&](bool print) {
        QImage paper(image.size(), QImage::Format_ARGB32_Premultiplied);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        ChartPainter::Options options;
        options.now = at(2024, 1, 1);
        options.print = print;
        ChartPainter(canvas->rows()).paint(painter, area, options);
        painter.end();
        QColor found(Qt::white);
        for (int x = int(around.left()); x <= int(around.right()); ++x)
            for (int y = int(around.top()) + 2; y < int(around.bottom()) - 2; ++y)
                if (paper.pixelColor(x, y).lightness() < found.lightness())
                    found = paper.pixelColor(x, y);
        return found;
    };
    ASSERT_GT(around.height(), 6.0);
    const QColor screen = darkest(false);
    const QColor print = darkest(true);
    // A grey as even as black blended into the background.
    EXPECT_LT(screen.lightness(), print.lightness());
    EXPECT_LE(std::abs(screen.red() - screen.blue()), 12) << screen.name().toStdString();
    // The theme colour is a blue grey.
    EXPECT_GT(print.blue(), print.red()) << print.name().toStdString();
}

// The arrows' pens: on screen black, white in the dark appearance, a
// critical link's arrow in the critical colour at twice the line width; on
// paper the theme's arrow colour in either appearance and a critical arrow
// at one and a half times the line width.
TEST_F(ChartBackgroundTest, ArrowPensByAppearanceMediumAndCriticalPath)
{
    Task* first = addTask(QStringLiteral("First"));
    first->duration(2 * 8 * 3600.0);
    Task* second = addTask(QStringLiteral("Second"));
    second->duration(2 * 8 * 3600.0);
    Task* side = addTask(QStringLiteral("Side"));
    side->duration(4 * 3600.0);
    link(first, second);
    link(first, side);
    document.projectSettings()->criticalPath().setEnabled(true);
    project->calculatingCriticalPath(false);
    ASSERT_TRUE(second->isCriticalPath());
    ASSERT_FALSE(side->isCriticalPath());
    render();
    constexpr double lineWidth = 0.5;
    // The light appearance again whatever happens below.
    const std::unique_ptr<void, void (*)(void*)> light(
        &document, [](void*) { NamedColors::setCurrentAppearance(NamedColors::Appearance::Light); });
    struct Case {
        const char* name;
        bool dark;
        bool print;
        // Black or white; none for the theme's arrow colour.
        std::optional<QColor> screen;
        double criticalWidth;
    };
    const Case cases[] = {
        {"screen, light", false, false, QColor(Qt::black), 2.0 * lineWidth},
        {"screen, dark", true, false, QColor(Qt::white), 2.0 * lineWidth},
        {"paper, light", false, true, std::nullopt, 1.5 * lineWidth},
        {"paper, dark", true, true, std::nullopt, 1.5 * lineWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamedColors::setCurrentAppearance(c.dark ? NamedColors::Appearance::Dark : NamedColors::Appearance::Light);
        // The named colours as the appearance gives them.
        const QColor plain = c.screen ? *c.screen : named("ConnectArrowColor");
        const std::optional<Color> stored = document.projectSettings()->criticalPath().color();
        const QColor critical = stored ? ThemedPainting::toQColor(*stored) : named("CriticalPathColor");
        ASSERT_NE(plain, critical);
        PaintRecorder recorder(image.size());
        {
            QPainter painter(&recorder);
            ChartPainter::Options options;
            options.now = at(2024, 1, 1);
            options.print = c.print;
            ChartPainter(canvas->rows()).paint(painter, area, options);
        }
        int plainArrows = 0;
        int criticalArrows = 0;
        for (const PaintRecorder::Step& step : recorder.steps()) {
            if (step.kind != PaintRecorder::Kind::Path || step.brush.alpha() != 0)
                continue;
            if (step.pen == plain && step.penWidth == lineWidth)
                ++plainArrows;
            else if (step.pen == critical && step.penWidth == c.criticalWidth)
                ++criticalArrows;
        }
        EXPECT_EQ(plainArrows, 1);
        EXPECT_EQ(criticalArrows, 1);
    }
}

// The header shows each period's title centred over the period in the
// header colour, in the light font of the side labels at 12, in every
// time mode.
TEST_F(ChartBackgroundTest, TheHeaderTitlesAreCentredInTheLightFontAt12)
{
    addTask(QStringLiteral("Task"))->duration(3 * 8 * 3600.0);
    project->reloadTasks();
    render();
    const QFont expected = ThemedPainting::systemFont(12);
    const QFontMetricsF metrics(expected);
    for (quint64 mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        canvas->setTimeMode(timeModeFromStored(mode));
        PaintRecorder recorder(image.size());
        {
            QPainter painter(&recorder);
            canvas->chartPainter().paintHeader(painter, QRectF(area.left(), 0.0, area.width(), ChartSizes::headerHeight));
        }
        int titles = 0;
        for (const Period& period : canvas->axis().periodArray()) {
            const QString title = DrawingNetForProject::periodTitle(timeModeFromStored(mode), period.startDate, period.endDate);
            if (period.widthOfPeriodInPixels < metrics.horizontalAdvance(title) + 4.0
                || period.getPeriodEndLineXCoordinate() > area.right())
                continue;
            SCOPED_TRACE(title.toStdString());
            const auto step = std::find_if(recorder.steps().begin(), recorder.steps().end(), [&](const auto& each) {
                return each.kind == PaintRecorder::Kind::Text && each.text == title;
            });
            ASSERT_NE(step, recorder.steps().end());
            EXPECT_EQ(step->pen.rgba(), named("TableHeaderLabelColor").rgba());
            EXPECT_EQ(step->font.pixelSize(), 12);
            EXPECT_EQ(step->font.weight(), expected.weight());
            EXPECT_EQ(step->font.family(), expected.family());
            EXPECT_NEAR(step->at.x() + metrics.horizontalAdvance(title) / 2.0,
                        period.X + period.widthOfPeriodInPixels / 2.0, 1.0);
            ++titles;
        }
        EXPECT_GT(titles, 0);
    }
}

} // namespace
