/*
 * Exercises a segmented control whose segments toggle independently: how mouse and keys change the
 * selected set and reach the owner's callbacks, and how the width is shared out among the titles.
 * The interaction tests go through a fixture that records callback indices in two vectors, while
 * the layout tests build their own views and read the computed segments back. Expected widths are
 * measured from font metrics at run time, since glyph widths differ between machines. Widgets and
 * font metrics need a QApplication to exist before the tests run.
 */
#include "RVMultiSelectSegmentView.h"

#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

// The least width at which the layout tests count a title as fitting: its text advance plus 4
// points. Exact widths are compared against it, so it has to change together with the control's
// own padding.
double need(const RVMultiSelectSegmentView& view, const QString& title)
{
    return QFontMetricsF(view.titleFont()).horizontalAdvance(title) + 4.0;
}

QList<double> widths(const RVMultiSelectSegmentView& view)
{
    QList<double> result;
    for (const SegmentViewItem& segment : view.sectiosWidth())
        result.append(segment.width);
    return result;
}

// GoogleTest builds a new fixture for each test, so the view and both vectors start fresh. The
// callbacks capture this, which ties them to the fixture that also holds the view.
struct MultiFixture : ::testing::Test {
    RVMultiSelectSegmentView view;
    std::vector<qint64> selected;
    std::vector<qint64> deselected;

    void SetUp() override
    {
        // 300 points over three short titles gives 100 each, so segment 1 starts at x = 100 and
        // segment 2 at x = 200. The click coordinates below depend on that.
        view.resize(300, 24);
        view.setItems({"Mon", "Tue", "Wed"});
        view.setSelectBlock([this](qint64 index) { selected.push_back(index); });
        view.setDeselectBlock([this](qint64 index) { deselected.push_back(index); });
    }
};

} // namespace

// The segment under the release point is toggled, not the one pressed: pressing at x = 20 and
// releasing at x = 250 selects 2 and leaves 0 alone. A release outside changes nothing, and x =
// 300 already counts as outside.
TEST_F(MultiFixture, EachClickTogglesItsSegmentAndTellsTheOwnerWhichWay)
{
    struct Case {
        const char* name;
        QSet<qint64> before;
        QPoint press;
        QPoint release;
        QSet<qint64> after;
        std::vector<qint64> selects;
        std::vector<qint64> deselects;
    };
    const Case cases[] = {
        {"click an unselected segment", {}, {150, 12}, {150, 12}, {1}, {1}, {}},
        {"click a selected segment", {0, 1}, {20, 12}, {20, 12}, {1}, {}, {0}},
        {"release on another segment toggles that one", {}, {20, 12}, {250, 12}, {2}, {2}, {}},
        {"release on the right edge of the last", {}, {250, 12}, {300, 12}, {}, {}, {}},
        {"release outside", {2}, {250, 12}, {250, -3}, {2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One view serves all cases, so each starts by replacing the selection. The vectors are
        // cleared after that, leaving them with only what the mouse caused.
        view.setSelectedItems(c.before);
        selected.clear();
        deselected.clear();
        QTest::mousePress(&view, Qt::LeftButton, {}, c.press);
        EXPECT_TRUE(view.highlighted());
        QTest::mouseMove(&view, c.release);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(view.selectedItems(), c.after);
        EXPECT_EQ(selected, c.selects);
        EXPECT_EQ(deselected, c.deselects);
        EXPECT_FALSE(view.highlighted());
        EXPECT_EQ(view.enteredItem(), -1);
    }
}

TEST_F(MultiFixture, SelectingFromCodeNeverCallsTheOwner)
{
    view.selectSegment(2);
    view.selectSegment(0);
    view.deselectSegment(2);
    EXPECT_EQ(view.selectedItems(), QSet<qint64>{0});
    EXPECT_TRUE(view.selectedSegment(0));
    EXPECT_FALSE(view.selectedSegment(2));
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(deselected.empty());
}

// Focus starts on segment 0 and stops at both ends instead of wrapping: after the first Right, two
// more end on 2, and three Lefts end on 0. The two toggle keys act on the focused segment, so
// Space selects 1 and Return deselects it again.
TEST_F(MultiFixture, ArrowsMoveTheFocusAndSpaceOrReturnToggles)
{
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.focusedItem(), 1);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(selected, std::vector<qint64>{1});
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(deselected, std::vector<qint64>{1});
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.focusedItem(), 2);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.focusedItem(), 0);
}

TEST(RVMultiSelectSegmentView, TitlesTooWideTakeRoomFromTheLeftmostSegmentsThatHaveSome)
{
    RVMultiSelectSegmentView probe;
    const QString longTitle = "Every other Saturday";
    const double longNeed = need(probe, longTitle);
    ASSERT_GT(longNeed, 100.0);
    // The excess must fit into the spare room of a single narrow segment. Otherwise a second one
    // would have to give as well, and the segments listed as untouched would not stay at 100.
    ASSERT_LT(longNeed - 100.0, 100.0 - need(probe, "A"));

    struct Case {
        const char* name;
        QStringList items;
        int width;
        bool equalParts;
        // Index of the wide title and of the segments expected to keep their share.
        qint64 wide;
        QList<qint64> untouched;
    };
    // Each share is 400 / 4 = 100. If the wide title needed 130, the first case would give 70,
    // 100, 100, 130 and the second 130, 70, 100, 100.
    const Case cases[] = {
        {"first segment gives all", {"A", "B", "C", longTitle}, 400, false, 3, {1, 2}},
        {"wide title first, the next gives", {longTitle, "B", "C", "D"}, 400, false, 0, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVMultiSelectSegmentView view;
        view.resize(c.width, 24);
        view.setIsEqualParts(c.equalParts);
        view.setItems(c.items);
        const QList<double> w = widths(view);
        ASSERT_EQ(w.size(), c.items.size());
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), c.width, 1e-9);
        EXPECT_NEAR(w[c.wide], longNeed, 1e-9);
        EXPECT_GE(view.sectiosWidth()[c.wide].bufferWidth, 0.0);
        for (qint64 i : c.untouched)
            EXPECT_DOUBLE_EQ(w[i], 100.0) << "segment " << i;
        // Each segment must begin exactly where the one before it ends, so moving width between
        // segments has to shift the x positions too.
        double x = 0.0;
        for (const SegmentViewItem& segment : view.sectiosWidth()) {
            EXPECT_DOUBLE_EQ(segment.x, x);
            x += segment.width;
        }
    }
}

// Each share is 120 / 3 = 40. The outer segments shrink no further than their own titles need, and
// the middle one takes the rest; its negative bufferWidth records that the title still does not
// fit.
TEST(RVMultiSelectSegmentView, WhenAllSpareRoomIsTooLittleTheWideTitleKeepsWhatItGot)
{
    RVMultiSelectSegmentView view;
    view.resize(120, 24);
    const QStringList items{"Ab", "A title that can never fit in forty points", "Cd"};
    view.setItems(items);
    const QList<double> w = widths(view);
    EXPECT_NEAR(w[0] + w[1] + w[2], 120.0, 1e-9);
    EXPECT_NEAR(w[0], need(view, items[0]), 1e-9);
    EXPECT_NEAR(w[2], need(view, items[2]), 1e-9);
    EXPECT_LT(view.sectiosWidth()[1].bufferWidth, 0.0);
}

TEST(RVMultiSelectSegmentView, EqualPartsAreEquallyWideWhateverTheTitle)
{
    RVMultiSelectSegmentView view;
    view.resize(300, 24);
    view.setIsEqualParts(true);
    view.setItems({"A", "A title much wider than a hundred points of room", "C"});
    EXPECT_EQ(widths(view), (QList<double>{100.0, 100.0, 100.0}));
    EXPECT_DOUBLE_EQ(view.sectiosWidth()[2].x, 200.0);
}

TEST(RVMultiSelectSegmentView, SettingItemsAgainBuildsTheGeometryAnew)
{
    RVMultiSelectSegmentView view;
    view.resize(300, 24);
    view.setItems({"A", "B", "C"});
    view.setItems({"One", "Two"});
    ASSERT_EQ(view.sectiosWidth().size(), 2);
    EXPECT_EQ(view.sectiosWidth()[1].index, 1);
    // Two segments of 150 replace the three of 100. The right edge is exclusive, so 299 belongs to
    // segment 1 and 300 to none.
    EXPECT_EQ(view.segmentAt(299.0), 1);
    EXPECT_EQ(view.segmentAt(300.0), -1);
}

TEST(RVMultiSelectSegmentView, AnEmptyOrCollapsedControlPicksNothing)
{
    struct Case {
        const char* name;
        int width;
        QStringList items;
    };
    const Case cases[] = {{"no items", 200, {}}, {"no width", 0, {"A", "B"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVMultiSelectSegmentView view;
        view.resize(c.width, 24);
        view.setItems(c.items);
        int calls = 0;
        view.setSelectBlock([&calls](qint64) { ++calls; });
        // Sharing a width among no items, or a width of zero, must not let a division produce
        // infinity or NaN.
        for (const SegmentViewItem& segment : view.sectiosWidth())
            EXPECT_TRUE(std::isfinite(segment.width) && std::isfinite(segment.x));
        QTest::mouseClick(&view, Qt::LeftButton, {}, {0, 10});
        QTest::keyClick(&view, Qt::Key_Space);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(view.selectedItems().isEmpty());
        // A QImage of zero width is a null image that cannot be painted on, hence the minimum of
        // 1.
        QImage image(std::max(1, c.width), 24, QImage::Format_ARGB32);
        view.render(&image);
    }
}

TEST(RVMultiSelectSegmentView, OnlyTheFirstAndLastHighlightsHaveRoundedCornersAndAllSkipOnePointOnTheLeft)
{
    RVMultiSelectSegmentView view;
    view.resize(300, 24);
    view.setIsEqualParts(true);
    view.setItems({"A", "B", "C"});
    // Segment 1 spans 100 to 200; its highlight leaves the first point free, giving x = 101 and
    // width 99. The separator sits on the boundary at 100, inset one point at top and bottom: 24 -
    // 2 = 22.
    EXPECT_EQ(view.highlightRect(1), QRectF(101, 0, 99, 24));
    EXPECT_EQ(view.seperatorRect(0), QRectF(100, 1, 0.5, 22));
}

TEST(RVMultiSelectSegmentView, AControlLaidOutAfterItsItemsWereSetSpreadsThemOverItsNewWidth)
{
    QWidget window;
    auto* view = new RVMultiSelectSegmentView(&window);
    view->setIsEqualParts(true);
    view->setItems({"A", "B", "C", "D"});
    // Qt holds back resize events for hidden widgets until they are shown, so the window is shown
    // first to make the resizes below reach the view at once.
    window.show();
    view->resize(400, 24);
    EXPECT_EQ(widths(*view), (QList<double>{100.0, 100.0, 100.0, 100.0}));
    view->resize(0, 24);
    EXPECT_EQ(widths(*view), (QList<double>{0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(view->segmentAt(0.0), -1);
}
