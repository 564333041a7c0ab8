#include "ChartPainter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Band = ChartPainter::SelectedBand;

// The row bands alternate the fill colour (0, 2, 4, ...) and the zebra
// colour (1, 3, ...), each a row high from y 34.
TEST(RowBandsTest, BandsAlternateAndStackFromTheHeader)
{
    struct Case {
        int position;
        double rowHeight;
        double top;
        bool zebra;
    };
    const Case cases[] = {
        {0, 30, 34, false}, {1, 30, 64, true}, {2, 30, 94, false}, {3, 30, 124, true}, {2, 20, 74, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "band " << c.position << " of height " << c.rowHeight);
        EXPECT_EQ(ChartPainter::bandTop(c.position, c.rowHeight), c.top);
        EXPECT_EQ(ChartPainter::isZebraBand(c.position), c.zebra);
    }
}

// Adjacent selected bands form one block framed at its top and bottom; a
// lone one is framed on both sides; positions beyond the last band are
// ignored, also as neighbours; a block cut by the painted range keeps no
// frame at the cut.
TEST(RowBandsTest, SelectedBlocksAreFramedAtTheirEnds)
{
    struct Case {
        const char* name;
        std::vector<int> selected;
        int bandCount;
        int first;
        int last;
        std::vector<Band> bands;
    };
    const Case cases[] = {
        {"2, 3, 4 and 7 of 10",
         {2, 3, 4, 7},
         10,
         0,
         10,
         {{2, true, false}, {3, false, false}, {4, false, true}, {7, true, true}}},
        {"beyond the last band", {2, 3, 4, 7, 12}, 10, 0, 10,
         {{2, true, false}, {3, false, false}, {4, false, true}, {7, true, true}}},
        {"the last band with a position beyond it", {8, 9, 10}, 10, 0, 10, {{8, true, false}, {9, false, true}}},
        {"a block cut by the painted range", {2, 3, 4, 7}, 10, 3, 8, {{3, false, false}, {4, false, true}, {7, true, true}}},
        {"nothing selected", {}, 10, 0, 10, {}},
        {"no bands", {0, 1}, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChartPainter::selectedBands(c.selected, c.bandCount, c.first, c.last), c.bands);
    }
}

} // namespace
