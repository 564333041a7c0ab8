/*
 * Checks how a diagram's area is split into printed pages, numbered from 1 across each row and
 * then down. A page covers the printable size divided by the scale, and the last column and row
 * are cut at the area's edge. Input that leaves nothing to print must give no pages at all.
 */
#include "NetworkDiagramPagination.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest looks for PrintTo in the type's own namespace, so this one stays in the global namespace,
// like QRectF.
inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << '(' << rect.x() << ", " << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}

TEST(NetworkDiagramPagination, PagesRunAcrossThenDownAndTheLastAreCutAtTheArea)
{
    struct Case {
        const char* name;
        QRectF area;
        QSizeF printable;
        double scale;
        int columns;
        int rows;
        int page;
        QRectF rect;
    };
    const QRectF area(10, 10, 830, 220); // three columns and two rows of boxes, with their margin
    const Case cases[] = {
        {"one page holds it", area, {1000, 500}, 1, 1, 1, 1, area},
        {"two across: page 3 is column 0 of the second row", area, {500, 200}, 1, 2, 2, 3, {10, 210, 500, 20}},
        {"the last column is cut", area, {500, 200}, 1, 2, 2, 2, {510, 10, 330, 200}},
        {"at half scale a page covers twice its size", area, {250, 100}, 0.5, 2, 2, 4, {510, 210, 330, 20}},
        {"at double scale half of it", area, {500, 200}, 2, 4, 3, 5, {10, 110, 250, 100}},
        {"a page out of range", area, {500, 200}, 1, 2, 2, 5, {}},
        {"an exact fit makes no sliver page", {0, 0, 600, 300}, {300, 300}, 1, 2, 1, 2, {300, 0, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At scale 2 a page of 500 by 200 covers 250 by 100: ceil(830 / 250) = 4 columns and
        // ceil(220 / 100) = 3 rows. Page 5 has index 4, which is row 1, column 0, so it starts at
        // y 10 + 100 = 110.
        const NetworkDiagramPagination pages(c.area, c.printable, c.scale);
        EXPECT_EQ(pages.columns(), c.columns);
        EXPECT_EQ(pages.rows(), c.rows);
        EXPECT_EQ(pages.pageCount(), c.columns * c.rows);
        EXPECT_EQ(pages.rectForPage(c.page), c.rect);
    }
}

TEST(NetworkDiagramPagination, NoScaleNoPaperAndNoAreaGiveNoPages)
{
    const QRectF area(10, 10, 830, 220);
    struct Case {
        const char* name;
        QRectF area;
        QSizeF printable;
        double scale;
    };
    const Case cases[] = {
        {"scale 0", area, {500, 200}, 0},
        {"negative scale", area, {500, 200}, -1},
        {"margins wider than the paper", area, {-20, 200}, 1},
        {"margins as tall as the paper", area, {500, 0}, 1},
        {"an empty diagram", QRectF(), {500, 200}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NetworkDiagramPagination pages(c.area, c.printable, c.scale);
        EXPECT_EQ(pages.pageCount(), 0);
        // With no pages, even page 1 is out of range and gives an empty rectangle.
        EXPECT_EQ(pages.rectForPage(1), QRectF());
    }
}
