/*
 * Exercises a segmented switch with one selected segment: picking by mouse and keyboard, the
 * geometry of titles and images, fitting to the content, and colours taken from the theme.
 * Interaction tests share a fixture that records the owner's callbacks; the others build a view to
 * suit each case. Picks by the user reach the owner, while changes made from code stay silent. The
 * current appearance is global state shared by the tests, so those that compare colours set it
 * before reading any.
 */
#include "RVSegmentView.h"

#include "NamedColors.h"
#include "ThemedPainting.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QList<RVSegmentViewItem> titled(const QStringList& titles)
{
    QList<RVSegmentViewItem> items;
    for (const QString& title : titles)
        items.append(RVSegmentViewItem::initWithTitle(title));
    return items;
}

// A solid pixmap whose side length doubles as its identity: the image tests tell which picture was
// chosen by the size of the rectangle it gets.
QPixmap square(int side, const QColor& color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

// A three-segment switch 300 x 24 that counts the owner's callbacks.
struct SegmentFixture : ::testing::Test {
    RVSegmentView view;
    std::vector<qint64> picked;

    void SetUp() override
    {
        // Three segments over 300 points are 100 wide each, so x = 50, 150 and 250 are the middles
        // of segments 0, 1 and 2.
        view.resize(300, 24);
        view.setItems(titled({"Task", "Group", "Milestone"}));
        view.setSelectBlock([this](qint64 index) { picked.push_back(index); });
    }
};

} // namespace

// Nothing is chosen on press; the segment under the release decides. Pressing at 50 and releasing
// at 250 picks 2 with one callback, while releasing over the segment already selected makes no
// call. The right edge is exclusive, so x = 300 misses segment 2.
TEST_F(SegmentFixture, TheChoiceIsMadeOnReleaseOverASegmentOtherThanTheSelectedOne)
{
    struct Case {
        const char* name;
        QPoint press;
        QPoint release;
        qint64 selected;
        std::vector<qint64> calls;
    };
    const Case cases[] = {
        {"click on the middle segment", {150, 12}, {150, 12}, 1, {1}},
        {"click on the selected segment", {50, 12}, {50, 12}, 0, {}},
        {"press on one, release on another", {50, 12}, {250, 12}, 2, {2}},
        {"release exactly on the right edge of the last", {250, 12}, {300, 12}, 0, {}},
        {"release below the control", {150, 12}, {150, 30}, 0, {}},
        {"release left of the control", {150, 12}, {-1, 12}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is reused, so the index goes back to 0 before each case; without this, the pick
        // of one case would be the starting selection of the next.
        view.setSelectedIndex(0);
        picked.clear();
        QTest::mousePress(&view, Qt::LeftButton, {}, c.press);
        QTest::mouseMove(&view, c.release);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(view.selectedIndex(), c.selected);
        EXPECT_EQ(picked, c.calls);
        EXPECT_EQ(view.enteredItem(), -1);
    }
}

// While the button is held, enteredItem follows the pointer. At y = 40 it lies below the 24 point
// high control and the index drops to -1; at x = 260 it becomes 2, though the press began on 1.
TEST_F(SegmentFixture, DraggingOutsideForgetsTheSegmentAndComingBackFindsItAgain)
{
    QTest::mousePress(&view, Qt::LeftButton, {}, {150, 12});
    EXPECT_EQ(view.enteredItem(), 1);
    QTest::mouseMove(&view, {150, 40});
    EXPECT_EQ(view.enteredItem(), -1);
    QTest::mouseMove(&view, {260, 10});
    EXPECT_EQ(view.enteredItem(), 2);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {260, 10});
    EXPECT_EQ(picked, std::vector<qint64>{2});
}

TEST_F(SegmentFixture, SettingTheIndexFromCodeNeverCallsTheOwner)
{
    view.setSelectedIndex(2);
    view.setSelectedIndex(1);
    EXPECT_EQ(view.selectedIndex(), 1);
    EXPECT_TRUE(picked.empty());
}

// Left and Right stop at the ends, and a key that leaves the index unchanged makes no callback:
// Right from 2 stays on 2 silently, whereas End from 0 picks 2 and reports it.
TEST_F(SegmentFixture, ArrowKeysPickTheNeighbourAsAClickWould)
{
    struct Case {
        Qt::Key key;
        qint64 from;
        qint64 selected;
        std::vector<qint64> calls;
    };
    const Case cases[] = {
        {Qt::Key_Right, 0, 1, {1}}, {Qt::Key_Right, 2, 2, {}}, {Qt::Key_Left, 1, 0, {0}},
        {Qt::Key_Left, 0, 0, {}},   {Qt::Key_End, 0, 2, {2}},  {Qt::Key_Home, 2, 0, {0}},
    };
    for (const Case& c : cases) {
        // QTest::toString returns a char array the caller must delete. The unique_ptr frees it at
        // the end of the statement, by which time the trace has copied the text.
        SCOPED_TRACE(std::unique_ptr<char[]>(QTest::toString(c.key)).get());
        view.setSelectedIndex(c.from);
        picked.clear();
        QTest::keyClick(&view, c.key);
        EXPECT_EQ(view.selectedIndex(), c.selected);
        EXPECT_EQ(picked, c.calls);
    }
    // keyClick delivers straight to the widget whatever its focus policy, so the keys above would
    // pass even if a user could not tab or click into the control.
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
}

TEST(RVSegmentView, AnEmptyOrCollapsedControlHasNoSegmentUnderAnyPoint)
{
    struct Case {
        const char* name;
        QSize size;
        QStringList titles;
    };
    const Case cases[] = {
        {"no items", {200, 24}, {}},
        {"no width", {0, 24}, {"Day", "Week"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVSegmentView view;
        view.resize(c.size);
        view.setItems(titled(c.titles));
        int calls = 0;
        view.setSelectBlock([&calls](qint64) { ++calls; });
        // With no items the width must not be divided by zero, and with no width there is nothing
        // to hit; both give an item width of 0. The selected index still reads 0 afterwards, so it
        // does not prove that a segment exists.
        EXPECT_EQ(view.itemWidth(), 0.0);
        QTest::mousePress(&view, Qt::LeftButton, {}, {0, 10});
        EXPECT_EQ(view.enteredItem(), -1);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {0, 10});
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(view.selectedIndex(), 0);
    }
}

TEST(RVSegmentView, AControlWithoutItemsDrawsOnlyItsFilledOutline)
{
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    RVSegmentView view;
    view.resize(120, 24);
    view.setItems({});
    QImage image(view.size(), QImage::Format_ARGB32);
    // QImage leaves its pixels uninitialised. Starting from transparent means that a pixel the
    // control never painted shows up with alpha 0.
    image.fill(Qt::transparent);
    view.render(&image);
    const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType2FillColor"));
    // Every pixel off the outline's edge is the plain fill: no title, no separator.
    for (int y = 2; y < 22; ++y) {
        // Skipping three columns and two rows on each side keeps the blended pixels of the outline
        // out of the comparison. The ASSERT stops at the first wrong pixel instead of reporting up
        // to 20 x 114 = 2280 of them.
        for (int x = 3; x < 117; ++x)
            ASSERT_EQ(image.pixelColor(x, y), fill) << x << "," << y;
    }
    // The middle of the top edge has to differ from the fill and also be painted, which shows that
    // the outline is really drawn there.
    EXPECT_NE(image.pixelColor(60, 0), fill);
    EXPECT_NE(image.pixelColor(60, 0).alpha(), 0);
}

// Two segments share 200 points, so the cell tested is 100 wide. Its title rectangle ends 5 points
// before the right edge in each case; only the left side varies. A long title starts 5 points in,
// or after an image at 5 + 16 + 5 = 26, while a short one starts where centred text would.
TEST(RVSegmentView, ATitleTooLongForItsSegmentKeepsFivePointsFromBothEdgesAndTheImageKeepsItsSize)
{
    struct Case {
        const char* name;
        QString title;
        bool withImage;
        bool truncated;
    };
    const Case cases[] = {
        {"short title is centred", "Day", false, false},
        {"long title", "A title far too long for a segment of one hundred points", false, true},
        {"long title after an image", "A title far too long for a segment of one hundred points", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVSegmentView view;
        view.resize(200, 24);
        QList<RVSegmentViewItem> items = titled({"First", c.title});
        // Segment 0 is the selected one, so segment 1 draws its ordinary image. Setting both
        // images keeps the case independent of the selection.
        if (c.withImage)
            items[1].image = items[1].selectImage = square(16, Qt::red);
        view.setItems(items);
        ASSERT_EQ(view.itemWidth(), 100.0);
        const QRectF cell = view.cellRect(1);
        const QRectF title = view.titleRect(1);
        const QRectF image = view.imageRect(1);
        EXPECT_DOUBLE_EQ(title.right(), cell.right() - 5.0);
        if (c.withImage) {
            EXPECT_DOUBLE_EQ(image.left(), cell.left() + 5.0);
            EXPECT_EQ(image.size(), QSizeF(16, 16));
            // The 16 point image is centred in the height of 24: (24 - 16) / 2 = 4.
            EXPECT_DOUBLE_EQ(image.top(), 4.0);
            EXPECT_DOUBLE_EQ(title.left(), image.right() + 5.0);
        } else if (c.truncated) {
            EXPECT_DOUBLE_EQ(title.left(), cell.left() + 5.0);
        } else {
            const double tw = QFontMetricsF(view.titleFont()).horizontalAdvance(c.title);
            EXPECT_NEAR(title.left(), cell.left() + (100.0 - tw) / 2.0, 1e-9);
        }
    }
}

// All segments get the width of the widest title plus 10, or plus 20 with resizing on. The total
// may not exceed the superview's width less 50: a superview of 150 leaves 100 / 3, about 33.3, for
// each segment, and one of 40 is clamped to 0 instead of going negative.
TEST(RVSegmentView, SizingFitsTheWidestTitleAndCapsAtTheSuperviewLessFifty)
{
    struct Case {
        const char* name;
        bool resizing;
        int superviewWidth;
        bool capped;
    };
    const Case cases[] = {
        {"plain", false, 1000, false},
        {"with resizing each segment is ten wider", true, 1000, false},
        {"capped by a narrow superview", false, 150, true},
        {"a superview narrower than fifty collapses it", false, 40, true},
    };
    const QStringList titles{"Short", "A rather wide title", "Mid"};
    const double widest = QFontMetricsF(RVSegmentView::defaultTitleFont()).horizontalAdvance(titles[1]) + 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget superview;
        superview.resize(c.superviewWidth, 100);
        RVSegmentView view(&superview);
        view.resize(10, 24);
        view.setItems(titled(titles));
        view.setResizing(c.resizing);
        view.sizeToFit();
        if (c.capped) {
            const double expected = std::max(0.0, c.superviewWidth - 50.0) / 3.0;
            EXPECT_DOUBLE_EQ(view.itemWidth(), expected);
        } else {
            EXPECT_DOUBLE_EQ(view.itemWidth(), widest + (c.resizing ? 10.0 : 0.0));
            // Widget widths are whole numbers, so the total is rounded up; three segments of 100.3
            // make 300.9 and need a width of 301. Rounding down would cut into the last segment.
            EXPECT_EQ(view.width(), int(std::ceil(view.itemWidth() * 3.0)));
        }
        EXPECT_EQ(view.height(), 24);
    }
}

// With a constraint callback set, sizeToFit hands over the total of both segments and leaves the
// widget at its old width of 10. The start value of -1 cannot be a real width, so it would reveal
// a callback that never ran.
TEST(RVSegmentView, SizingReportsToTheOwnersWidthInsteadOfResizingWhenAsked)
{
    RVSegmentView view;
    view.resize(10, 24);
    view.setItems(titled({"One", "Two"}));
    double reported = -1.0;
    view.setConstraintWidth([&reported](double width) { reported = width; });
    view.sizeToFit();
    EXPECT_DOUBLE_EQ(reported, view.itemWidth() * 2.0);
    EXPECT_EQ(view.width(), 10);
}

TEST(RVSegmentView, WithResizingOnItRefitsWhenTheSuperviewChangesSize)
{
    QWidget superview;
    superview.resize(1000, 100);
    RVSegmentView view(&superview);
    view.setItems(titled({"One", "Two", "Three"}));
    view.setResizing(true);
    // Qt delays resize events of a hidden widget until it is shown, so the superview must be
    // visible for the next resize to take effect immediately.
    superview.show();
    superview.resize(110, 100);
    // The superview of 110 leaves (110 - 50) / 3 = 20 for each segment. With resizing off, growing
    // it to 500 must leave that width alone.
    EXPECT_DOUBLE_EQ(view.itemWidth(), 20.0);
    view.setResizing(false);
    superview.resize(500, 100);
    EXPECT_DOUBLE_EQ(view.itemWidth(), 20.0);
}

// The reports window's switch shows its selected title pressed: further from
// the fill than the plain accent in either colour scheme, never dimmer.
TEST(RVSegmentView, PressedTitleStandsOutFromTheFillInBothAppearances)
{
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        SCOPED_TRACE(appearance == NamedColors::Appearance::Light ? "light" : "dark");
        NamedColors::setCurrentAppearance(appearance);
        RVSegmentView view;
        view.setSegmentType(1);
        const int fill = view.fillColor().lightness();
        const int accent = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor")).lightness();
        // Absolute distances make one check serve both schemes, whether the title is lighter or
        // darker than the fill.
        EXPECT_GT(std::abs(view.fontSelectColor().lightness() - fill), std::abs(accent - fill));
    }
    // Puts the shared appearance back to light, since the loop ends on dark and later tests would
    // inherit it.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

// The enabled state and the type each change part of the palette. Disabling switches border and
// font to their disabled colours and fades the accent to 0.6 alpha; type 1 doubles the border to 1
// point and, in the light appearance, darkens the selected title.
TEST(RVSegmentView, ColoursComeFromTheThemeByStateUnlessTheOwnerSetsThem)
{
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    struct Case {
        bool enabled;
        unsigned type;
        const char* border;
        const char* font;
    };
    const Case cases[] = {
        {true, 0, "ControlViewType2BorderColor", "ControlViewType2FontColor"},
        {false, 0, "ControlViewType2BorderDisableColor", "ControlViewType2FontDisableColor"},
        {true, 1, "ControlViewType2BorderColor", "ControlViewType2FontColor"},
    };
    const QColor select = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " type " << c.type);
        RVSegmentView view;
        view.setEnabled(c.enabled);
        view.setSegmentType(c.type);
        EXPECT_EQ(view.fillColor(), ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")));
        EXPECT_EQ(view.borderColor(), ThemedPainting::color(QString::fromLatin1(c.border)));
        EXPECT_EQ(view.fontColor(), ThemedPainting::color(QString::fromLatin1(c.font)));
        EXPECT_EQ(view.borderWidth(), c.type == 1 ? 1.0 : 0.5);
        if (!c.enabled) {
            QColor faded = select;
            faded.setAlphaF(0.6f);
            EXPECT_EQ(view.fontSelectColor(), faded);
        } else if (c.type == 1) {
            EXPECT_LT(view.fontSelectColor().lightness(), select.lightness());
        } else {
            EXPECT_EQ(view.fontSelectColor(), select);
        }
        // A colour set by the owner wins over the theme in each state tested, the disabled one
        // included.
        view.setBorderColor(QColor(Qt::green));
        EXPECT_EQ(view.borderColor(), QColor(Qt::green));
    }
}

// Segment 0 starts selected and so shows its 12 point picture, then the 14 point one once the
// control is disabled. After the selection moves to 1 it falls back to its ordinary 10 point
// image, although the control is still disabled.
TEST(RVSegmentView, TheSelectedSegmentShowsItsOwnImageAndTheDisabledOneItsDisabledCounterpart)
{
    RVSegmentView view;
    view.resize(200, 24);
    RVSegmentViewItem item = RVSegmentViewItem::initWithTitle("A");
    item.image = square(10, Qt::red);
    item.selectImage = square(12, Qt::blue);
    item.disableSelectImage = square(14, Qt::gray);
    RVSegmentViewItem plain = RVSegmentViewItem::initWithTitle("B");
    plain.image = square(8, Qt::red);
    view.setItems({item, plain});
    EXPECT_EQ(view.imageRect(0).size(), QSizeF(12, 12));
    EXPECT_EQ(view.imageRect(1).size(), QSizeF(8, 8));
    view.setEnabled(false);
    EXPECT_EQ(view.imageRect(0).size(), QSizeF(14, 14));
    // No disabled counterpart: the ordinary image stays.
    EXPECT_EQ(view.imageRect(1).size(), QSizeF(8, 8));
    view.setSelectedIndex(1);
    EXPECT_EQ(view.imageRect(0).size(), QSizeF(10, 10));
    // A selected segment without a selected image shows none.
    EXPECT_TRUE(view.imageRect(1).isEmpty());
}

TEST(RVSegmentView, AControlLaidOutAfterItsItemsWereSetSharesItsNewWidth)
{
    QWidget window;
    auto* view = new RVSegmentView(&window);
    view->setItems(titled({"One", "Two", "Three", "Four"}));
    window.show();
    // The items were set at another width, so the segment width has to be worked out again here:
    // 400 / 4 = 100. The click at x = 350 then lands on segment 3, which shows that hit testing
    // uses the new width as well.
    view->resize(400, 24);
    EXPECT_DOUBLE_EQ(view->itemWidth(), 100.0);
    int calls = 0;
    view->setSelectBlock([&calls](qint64) { ++calls; });
    QTest::mouseClick(view, Qt::LeftButton, {}, {350, 12});
    EXPECT_EQ(view->selectedIndex(), 3);
    EXPECT_EQ(calls, 1);
}
