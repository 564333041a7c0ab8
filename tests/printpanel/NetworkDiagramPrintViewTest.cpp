#include "DiagramPlan.h"
#include "NDFontTextMeasurer.h"
#include "NetworkDiagramPrintView.h"
#include "PrintOrginizer.h"
#include "PrintPagePainter.h"
#include "ProjectOrginizer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The print area and box frames as the diagram on the document itself has
// them.
struct Layout {
    QRectF area;
    std::map<QString, QRectF> frames;
};

Layout layoutOf(DiagramPlan& plan, const QStringList& names)
{
    const NDFontTextMeasurer measurer;
    NetworkDiagramOrganizer organizer(measurer);
    organizer.setDocument(plan.document.get());
    organizer.drawTasksAndConnectsWithSavedSelected(true);
    Layout layout{organizer.visiblePrintRect(), {}};
    for (const QString& name : names)
        layout.frames[name] = organizer.taskViewForID(plan.id(name))->frame;
    organizer.setDocument(nullptr);
    return layout;
}

QImage paintedPage(NetworkDiagramPrintView& view, const PrintInfo& info, qint64 page)
{
    QImage image(QPageSize(QPageSize::A4).size(QPageSize::Point).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF frame = view.printFrame();
    PrintPagePainter::paintPage(painter, 1.0, {info, view, QString()}, frame, page,
                                PrintOrginizer::pageCount(info, frame));
    return image;
}

bool inked(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 235)
                return true;
    return false;
}

bool inkedAround(const QImage& image, QPointF point)
{
    return inked(image, QRect(int(point.x()) - 2, int(point.y()) - 2, 5, 5));
}

} // namespace

// Three columns of two boxes: the print view lays the diagram out on a copy
// over the same print area, pages it as any view (two pages across at
// scale 1, one at 0.5) and paints the boxes where the page puts them.
TEST(NetworkDiagramPrintView, PagesTheDiagramOfItsOwnCopy)
{
    DiagramPlan plan;
    const QStringList names{"A", "B", "C", "D", "E", "F"};
    for (const QString& name : names)
        plan.add(name);
    plan.link("A", "B");
    plan.link("B", "C");
    plan.link("D", "E");
    plan.link("E", "F");
    plan.document->projectOrganizer()->selectedTaskID = {plan.id("B")};
    const Layout layout = layoutOf(plan, names);

    const auto view = NetworkDiagramPrintView::create(*plan.document);
    ASSERT_FALSE(layout.area.isEmpty());
    EXPECT_EQ(view->printFrame(), layout.area);
    EXPECT_EQ(view->boundsSize(), QSizeF(layout.area.right(), layout.area.bottom()));
    EXPECT_NE(view->printDocument(), plan.document.get());
    EXPECT_EQ(view->printContentType(), -1);

    PrintInfo info;
    EXPECT_EQ(PrintOrginizer::pageCount(info, view->printFrame()), 2);
    // The first page shows A at its place beside the margins' corner; the
    // second the last column, C and F.
    const QPointF corner(36, 54);
    const QImage first = paintedPage(*view, info, 1);
    const QRectF a = layout.frames.at(QStringLiteral("A")).translated(-layout.area.topLeft());
    EXPECT_TRUE(inkedAround(first, corner + QPointF(a.left(), a.center().y())));
    const QImage second = paintedPage(*view, info, 2);
    const double pageWidth = PrintOrginizer::printWidth(info);
    const QRectF f = layout.frames.at(QStringLiteral("F")).translated(-layout.area.topLeft() - QPointF(pageWidth, 0));
    EXPECT_TRUE(inkedAround(second, corner + QPointF(f.left(), f.center().y())));

    info.setScalingFactor(0.5);
    EXPECT_EQ(PrintOrginizer::pageCount(info, view->printFrame()), 1);
    const QImage whole = paintedPage(*view, info, 1);
    const QRectF halfF = layout.frames.at(QStringLiteral("F")).translated(-layout.area.topLeft());
    EXPECT_TRUE(inkedAround(whole, corner + 0.5 * QPointF(halfF.left(), halfF.center().y())));

    // The window's diagram is untouched: its selection is as it was.
    EXPECT_EQ(plan.document->projectOrganizer()->selectedTaskID, std::vector<qint64>{plan.id("B")});
}

// An empty diagram prints one page with its header and footer only.
TEST(NetworkDiagramPrintView, AnEmptyDiagramPrintsOnePageOfHeaderAndFooter)
{
    DiagramPlan plan;
    const auto view = NetworkDiagramPrintView::create(*plan.document);
    const PrintInfo info;
    EXPECT_TRUE(view->printFrame().isEmpty());
    EXPECT_EQ(PrintOrginizer::pageCount(info, view->printFrame()), 1);
    const QImage page = paintedPage(*view, info, 1);
    EXPECT_FALSE(inked(page, QRect(0, 60, page.width(), page.height() - 120)));
    EXPECT_TRUE(inked(page, QRect(page.width() * 2 / 3, page.height() - 54, page.width() / 3, 54)));
}
