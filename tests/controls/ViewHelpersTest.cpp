/*
 * Exercises the helpers for scrolling, stacking child widgets, writing pages, pinch scale and
 * paths through their static calls or small objects. Each test builds its own widgets, pictures or
 * paths, so no state passes between tests. Within a test the order often counts, because later
 * steps start from the position, child order or files that earlier steps left. The scrolling tests
 * rest on a fixture with a fixed visible area, from which the expected limits can be worked out by
 * subtraction.
 */
#include "BezierPath.h"
#include "PageImageWriter.h"
#include "PinchGestureScale.h"
#include "QtPrinters.h"
#include "ScrollViewExtensions.h"
#include "ViewExtensions.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPinchGesture>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A scroll area whose visible width is exactly 300 over a content 1000 x 2000.
struct ScrollFixture {
    QScrollArea area;
    // The pointer is not deleted by the fixture, because setWidget hands the widget over to the
    // scroll area, which deletes it.
    QWidget* content = new QWidget;

    explicit ScrollFixture(QSize contentSize = QSize(1000, 2000))
    {
        // A frame or a visible scroll bar would take pixels from the viewport. Without them it is
        // exactly 300 by 200, so the furthest offset of the default content is 1000 - 300 = 700
        // across and 2000 - 200 = 1800 down.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        content->resize(contentSize);
        area.setWidget(content);
        area.resize(300, 200);
        // A hidden widget gets its resize event only when shown, and the scroll bar ranges are
        // worked out from it. Without this the offsets would have no range to move in.
        area.show();
    }
};

} // namespace

TEST(ScrollViewExtensions, OffsetKeepsTheVisibleAreaInsideTheContentWidth)
{
    // Requests beyond 700 are cut to 700 while the vertical part is kept, so {701, 40} ends at
    // {700, 40}. The last row reaches the lowest vertical position, 1800.
    const struct {
        QPointF requested;
        QPointF reached;
    } cases[] = {
        {{900, 0}, {700, 0}},
        {{500, 0}, {500, 0}},
        {{700, 40}, {700, 40}},
        {{701, 40}, {700, 40}},
        {{0, 1800}, {0, 1800}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.requested.x());
        ScrollFixture fixture;
        // A true result means that something moved. A new fixture per row starts at the origin,
        // and no row asks for the origin, so each call has to report a change.
        EXPECT_TRUE(ScrollViewExtensions::setCvContentOffset(fixture.area, item.requested));
        EXPECT_EQ(ScrollViewExtensions::cvContentOffset(fixture.area), item.reached);
    }
}

TEST(ScrollViewExtensions, ContentNarrowerThanTheViewStaysAtTheLeftEdge)
{
    // Content of 200 in a view of 300 would give a limit of -100. The horizontal offset must stop
    // at 0 instead, while the vertical one still reaches 30.
    ScrollFixture fixture(QSize(200, 2000));
    ScrollViewExtensions::setCvContentOffset(fixture.area, QPointF(50, 30));
    EXPECT_EQ(ScrollViewExtensions::cvContentOffset(fixture.area), QPointF(0, 30));
}

TEST(ScrollViewExtensions, SettingTheCurrentValueTouchesNoScrollBar)
{
    ScrollFixture fixture;
    ScrollViewExtensions::setCvContentOffset(fixture.area, QPointF(120, 80));
    // The spies are attached after the first move, so that move is not counted and any signal they
    // record comes from a repeated value.
    QSignalSpy horizontal(fixture.area.horizontalScrollBar(), &QScrollBar::valueChanged);
    QSignalSpy vertical(fixture.area.verticalScrollBar(), &QScrollBar::valueChanged);
    QSignalSpy ranges(fixture.area.horizontalScrollBar(), &QScrollBar::rangeChanged);

    EXPECT_FALSE(ScrollViewExtensions::setCvContentOffset(fixture.area, QPointF(120, 80)));
    EXPECT_FALSE(ScrollViewExtensions::setCvContentOffsetX(fixture.area, 120));
    EXPECT_FALSE(ScrollViewExtensions::setCvContentOffsetY(fixture.area, 80));
    EXPECT_FALSE(ScrollViewExtensions::setCvContentSize(fixture.area, QSizeF(1000, 2000)));
    EXPECT_EQ(horizontal.count() + vertical.count() + ranges.count(), 0);

    EXPECT_TRUE(ScrollViewExtensions::setCvContentOffsetX(fixture.area, 300));
    EXPECT_EQ(ScrollViewExtensions::cvContentOffset(fixture.area), QPointF(300, 80));
    EXPECT_TRUE(ScrollViewExtensions::setCvContentOffsetY(fixture.area, 10));
    EXPECT_EQ(ScrollViewExtensions::cvContentOffset(fixture.area), QPointF(300, 10));
}

TEST(ScrollViewExtensions, ContentSizeFollowsTheContentWidget)
{
    // An area without a content widget reports a size of zero, and setting a size returns false
    // because there is nothing to resize.
    QScrollArea empty;
    EXPECT_EQ(ScrollViewExtensions::cvContentSize(empty), QSizeF(0, 0));
    EXPECT_FALSE(ScrollViewExtensions::setCvContentSize(empty, QSizeF(10, 10)));
    // Without content there is no width to run past: the offset stays at the origin.
    ScrollViewExtensions::setCvContentOffset(empty, QPointF(40, 0));
    EXPECT_EQ(ScrollViewExtensions::cvContentOffset(empty).x(), 0);

    ScrollFixture fixture;
    EXPECT_TRUE(ScrollViewExtensions::setCvContentSize(fixture.area, QSizeF(1500, 500)));
    EXPECT_EQ(ScrollViewExtensions::cvContentSize(fixture.area), QSizeF(1500, 500));
    // The range must follow the new content width at once: 1500 - 300 = 1200.
    EXPECT_EQ(fixture.area.horizontalScrollBar()->maximum(), 1200);
}

TEST(ViewExtensions, OrdersChildWidgets)
{
    QWidget parent;
    QWidget* a = new QWidget(&parent);
    QWidget* b = new QWidget(&parent);
    QWidget* c = new QWidget(&parent);
    a->setObjectName("a");
    b->setObjectName("b");
    c->setObjectName("c");
    // Qt keeps child widgets in stacking order in children(), with the front one last, so the
    // joined names read from back to front.
    const auto order = [&parent] {
        QStringList names;
        for (QObject* child : parent.children())
            names.append(child->objectName());
        return names.join(QString());
    };
    ASSERT_EQ(order(), QStringLiteral("abc"));

    ViewExtensions::bringSubviewToFront(parent, *a);
    EXPECT_EQ(order(), QStringLiteral("bca"));
    // Above means directly after the sibling and not at the very front: from "bca", placing a
    // above b gives "bac".
    ViewExtensions::insertSubviewAboveSubview(parent, *a, *b);
    EXPECT_EQ(order(), QStringLiteral("bac"));
    // Below means directly before the sibling, so c leaves the end of "bac" and the order becomes
    // "cba".
    ViewExtensions::insertSubviewBelowSubview(parent, *c, *b);
    EXPECT_EQ(order(), QStringLiteral("cba"));

    QWidget* newcomer = new QWidget;
    newcomer->setObjectName("n");
    ViewExtensions::insertSubviewAboveSubview(parent, *newcomer, *c);
    EXPECT_EQ(order(), QStringLiteral("cnba"));
    EXPECT_EQ(newcomer->parentWidget(), &parent);
    // A widget given a new parent stays hidden until it is shown, so the insertion has to show it.
    // The parent was never shown, so isVisible() would be false here in any case, and isHidden()
    // is the one that tells.
    EXPECT_FALSE(newcomer->isHidden());

    // A reference widget that is not a child of the parent gives no position, so the order must
    // stay as it was.
    QWidget stranger;
    ViewExtensions::insertSubviewBelowSubview(parent, *a, stranger);
    EXPECT_EQ(order(), QStringLiteral("cnba"));
}

TEST(PageImageWriter, WritesOneFilePerPageNamedAfterTheFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Chart.png"));

    EXPECT_TRUE(PageImageWriter::pdfDataToImage({}, "PNG", path).isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    QList<QPicture> pages;
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 40, 20), color);
        // The recording has to be finished before the picture is copied into the list.
        painter.end();
        pages.append(picture);
    }
    const QStringList one = PageImageWriter::pdfDataToImage(pages.mid(0, 1), "PNG", path);
    EXPECT_EQ(one, QStringList{path});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Chart.png")});

    // The first page keeps the given name and the following ones get " 1" and " 2" before the
    // extension. The Chart.png left by the previous call does not shift the numbers. In the
    // listing the numbered files come first, because a space sorts before a dot.
    const QStringList three = PageImageWriter::pdfDataToImage(pages, "PNG", path, 2.0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Chart 1.png"), QStringLiteral("Chart 2.png"), QStringLiteral("Chart.png")}));
    ASSERT_EQ(three.size(), 3);
    // The returned paths follow the page order, so the third one is the blue page. A 40 by 20 page
    // at scale 2.0 becomes 80 by 40, with (40, 20) in its middle.
    const QImage last(three.at(2));
    EXPECT_EQ(last.size(), QSize(80, 40));
    EXPECT_EQ(last.pixelColor(40, 20), QColor(Qt::blue));

    const QString jpeg = QDir(folder.path()).filePath(QStringLiteral("Page.jpg"));
    EXPECT_EQ(PageImageWriter::pdfDataToImage(pages.mid(0, 2), "JPEG", jpeg).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("Page 1.jpg"))));

    const QByteArray pdf = PageImageWriter::pdfData(pages);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of the search, because the page tree node is of type
    // "/Pages" and would otherwise be counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 3);
    EXPECT_TRUE(PageImageWriter::pdfData({}).isEmpty());
}

TEST(PinchGestureScale, OneMeansUnchanged)
{
    // A new gesture has a scale factor of 1. Magnification is the distance from that, so 1.5 reads
    // as 0.5 and going back to 1.0 reads as 0.
    QPinchGesture gesture;
    EXPECT_EQ(PinchGestureScale::scale(gesture), 1.0);
    EXPECT_EQ(PinchGestureScale::magnification(gesture), 0.0);
    PinchGestureScale::setScale(gesture, 1.5);
    EXPECT_DOUBLE_EQ(PinchGestureScale::magnification(gesture), 0.5);
    PinchGestureScale::setScale(gesture, 1.0);
    EXPECT_EQ(PinchGestureScale::magnification(gesture), 0.0);
}

TEST(BezierPath, ClosesOnlyAnOpenLastSubpath)
{
    BezierPath polyline;
    polyline.moveTo({0, 0});
    polyline.lineTo({10, 0});
    polyline.lineTo({10, 10});
    const QPainterPath closed = polyline.cgPath();
    // One move and two lines make three elements, and the fourth is the line that cgPath() adds
    // back to the start.
    ASSERT_EQ(closed.elementCount(), 4);
    EXPECT_EQ(QPointF(closed.elementAt(3)), QPointF(0, 0));

    BezierPath rectangle;
    rectangle.moveTo({0, 0});
    rectangle.lineTo({10, 0});
    rectangle.lineTo({10, 10});
    rectangle.lineTo({0, 10});
    rectangle.closePath();
    // The path was closed by hand: one move, three lines and the closing line make five. A sixth
    // element would mean that cgPath() closed it again.
    EXPECT_EQ(rectangle.cgPath().elementCount(), 5);

    BezierPath twoSubpaths;
    twoSubpaths.moveTo({0, 0});
    twoSubpaths.lineTo({10, 0});
    twoSubpaths.lineTo({10, 10});
    twoSubpaths.moveTo({20, 0});
    twoSubpaths.curveTo({30, 10}, {22, 0}, {30, 8});
    twoSubpaths.closePath();
    const QPainterPath path = twoSubpaths.cgPath();
    // The first subpath ends where it was drawn to, not back at its start.
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(10, 10));
    // Elements 0 to 2 belong to the open first subpath, so a move at index 3 shows that no closing
    // line was put between the two.
    EXPECT_TRUE(path.elementAt(3).isMoveTo());
    EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), QPointF(20, 0));
}
