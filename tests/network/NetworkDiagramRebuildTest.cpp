#include "DiagramPlan.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

// Every character `scale` wide on 14-point lines, wrapping at any
// character; a change of scale is announced as a new generation, as a
// change of font is.
class ScaledMeasurer : public NDTextMeasurer {
public:
    double scale = 7;
    quint64 generationCount = 0;
    mutable int calls = 0;
    QSizeF sizeOfText(const QString& text, NDFieldFont, double maxWidth, bool wrap) const override
    {
        ++calls;
        const double width = scale * text.size();
        if (maxWidth <= 0 || width <= maxWidth)
            return QSizeF(width, 14);
        return wrap ? QSizeF(maxWidth, 14 * std::ceil(width / maxWidth)) : QSizeF(maxWidth, 14);
    }
    quint64 generation() const override { return generationCount; }
};

void writeRect(std::ostream& out, const QRectF& r)
{
    out << '[' << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height() << ']';
}

// Everything a build gives, in order: boxes with their places, frames and
// grids, then the lines with their ends and routes.
std::string layoutOf(const NetworkDiagramOrganizer& organizer)
{
    std::ostringstream out;
    out.precision(17);
    out << organizer.rowsCount() << 'x' << organizer.columnsCount() << ' ' << organizer.maxHeightView() << '\n';
    for (const auto& box : organizer.taskViews()) {
        out << box->viewID.value_or(-1) << ' ' << int(box->kind()) << ' ' << box->drawing << ' ' << box->selected
            << ' ' << box->column << ',' << box->row << ' ' << box->contentHeight() << ' ';
        writeRect(out, box->frame);
        if (box->kind() == NDTaskView::Kind::group)
            out << " c" << static_cast<const NDGroup&>(*box).isCollapsed.value_or(false);
        for (const NDRow& row : box->rowsViews()) {
            out << "\n  |";
            for (const NDCell& cell : row) {
                out << ' ' << int(cell.type) << ':' << cell.value.text.toStdString();
                writeRect(out, cell.value.frame);
                if (cell.label) {
                    out << '/' << cell.label->text.toStdString();
                    writeRect(out, cell.label->frame);
                }
            }
        }
        out << '\n';
    }
    organizer.connectOrganizer().forEachLine([&out](const NetworkDiagramConnect& line) {
        out << "line " << int(line.type) << ' ' << (line.fromView ? line.fromView->viewID.value_or(-1) : -2) << '>'
            << (line.toView ? line.toView->viewID.value_or(-1) : -2) << ' ' << line.selected;
        for (const QPointF& point : line.path())
            out << ' ' << point.x() << ',' << point.y();
        out << '\n';
    });
    return out.str();
}

// Two diagrams of one plan: one keeps the grids that would come out the
// same from build to build, the other lays every grid out anew.
class NetworkDiagramRebuildTest : public ::testing::Test {
protected:
    DiagramPlan plan;
    ScaledMeasurer measurer;
    NetworkDiagramOrganizer kept{measurer};
    NetworkDiagramOrganizer plain{measurer};

    void SetUp() override { plain.setKeepsGrids(false); }
    void TearDown() override
    {
        kept.setDocument(nullptr);
        plain.setDocument(nullptr);
    }
    void show()
    {
        kept.setDocument(plan.document.get());
        plain.setDocument(plan.document.get());
        rebuildBoth();
    }
    void rebuildBoth()
    {
        kept.drawTasksAndConnectsWithSavedSelected(true);
        plain.drawTasksAndConnectsWithSavedSelected(true);
    }
};

} // namespace

// Random plans changed step by step: links, collapsed and expanded groups
// (boxes hidden and shown again), titles, durations, kinds and removals
// between builds; every build keeping grids equals a build from scratch.
TEST_F(NetworkDiagramRebuildTest, KeptGridsGiveTheLayoutOfAPlainBuild)
{
    std::mt19937 random(20261218);
    std::vector<QString> names;
    std::vector<QString> groups;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("I%1").arg(i);
        const int roll = int(random() % 10);
        const TaskType kind = roll < 2 ? TaskType::Group : roll < 3 ? TaskType::MileStone : TaskType::Task;
        const QString parent = !groups.empty() && random() % 2 ? groups[random() % groups.size()] : QString();
        plan.add(name, kind, parent);
        names.push_back(name);
        if (kind == TaskType::Group)
            groups.push_back(name);
    }
    ASSERT_GE(groups.size(), 3u);
    show();
    ASSERT_EQ(layoutOf(kept), layoutOf(plain));
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const QString& name = names[random() % names.size()];
        switch (step % 6) {
        case 0:
        case 1: {
            const QString& to = names[random() % names.size()];
            if (to != name && plan.id(name) < plan.id(to))
                plan.link(name, to);
            break;
        }
        case 2: {
            Group* group = plan.item(groups[random() % groups.size()])->asGroup();
            group->setCollapsedInUIND(!group->collapsedInUIND());
            break;
        }
        case 3:
            // A longer title wraps to more lines: the box grows.
            plan.item(name)->setTitle(QStringLiteral("Renamed %1 ").arg(step).repeated(1 + step % 4));
            break;
        case 4:
            if (Task* task = plan.item(name)->asTask())
                task->duration(3600.0 * (1 + step));
            break;
        case 5:
            plan.item(name)->setTitle(QString());
            break;
        }
        rebuildBoth();
        ASSERT_EQ(layoutOf(kept), layoutOf(plain));
    }
    // Items removed: their boxes go, the others keep their grids.
    for (int i = 0; i < 5; ++i) {
        const QString& name = names[std::size_t(5 + 7 * i)];
        if (plan.item(name) && plan.item(name)->kind() != TaskType::Group)
            plan.project()->removeTask(plan.id(name));
    }
    rebuildBoth();
    EXPECT_EQ(layoutOf(kept), layoutOf(plain));
}

// A grid laid out with other sizes is laid out again when the measurer says
// its sizes changed, though every text stayed.
TEST_F(NetworkDiagramRebuildTest, ANewMeasuringGenerationLaysKeptGridsOutAgain)
{
    plan.add(QStringLiteral("Excavate and shore the north abutment trench"));
    plan.add(QStringLiteral("Pour"));
    plan.link(QStringLiteral("Excavate and shore the north abutment trench"), QStringLiteral("Pour"));
    show();
    const std::string narrow = layoutOf(kept);
    measurer.scale = 11;
    ++measurer.generationCount;
    rebuildBoth();
    EXPECT_NE(layoutOf(kept), narrow);
    EXPECT_EQ(layoutOf(kept), layoutOf(plain));
}

// A link changes where boxes stand, not what they show: no box is measured
// again, and the result is still a plain build's.
TEST_F(NetworkDiagramRebuildTest, ALinkAloneMeasuresNoBoxAgain)
{
    for (const char* name : {"Survey", "Design", "Permit"})
        plan.add(QString::fromLatin1(name));
    plan.link(QStringLiteral("Survey"), QStringLiteral("Design"));
    show();
    plan.link(QStringLiteral("Design"), QStringLiteral("Permit"));
    measurer.calls = 0;
    kept.drawTasksAndConnectsWithSavedSelected(true);
    EXPECT_EQ(measurer.calls, 0);
    plain.drawTasksAndConnectsWithSavedSelected(true);
    EXPECT_GT(measurer.calls, 0);
    EXPECT_EQ(layoutOf(kept), layoutOf(plain));
}
