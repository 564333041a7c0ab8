/*
 * Drives a colour well and its popup grid by click, drag, key and direct call, and checks the
 * well's colour, the actions it sends and whether the popup is open. WellFixture shows a window
 * with one well, hands it a PaletteDelegate and collects the actions; its open() clicks the well
 * and returns the grid a test then works on. rowCentre() turns a grid row into a click position,
 * preset() into the colour expected from it. The plain tests at the end build their own objects
 * and look mainly at sizes and pixels.
 */
#include "CWColorGridView.h"
#include "CWColorWell.h"

#include "AppColors.h"
#include "NamedColors.h"
#include "ThemedPainting.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The eight palette colours, then one empty row.
class PaletteDelegate : public CWColorWellDelegate {
public:
    quint64 numberOfRowsInColorWell(const CWColorWell*) const override { return rows; }
    std::optional<Color> colorWell(const CWColorWell*, quint64 row) const override
    {
        // The bounds check lets the row count exceed the palette: with nine rows, 0 to 7 give
        // colours and row 8 gives nullopt, the empty row.
        const auto& palette = AppColors::shared().defaultTaskColors();
        if (row < palette.size())
            return palette[row];
        return std::nullopt;
    }
    std::optional<Color> colorBorderWell(const CWColorWell*, quint64) const override { return std::nullopt; }

    quint64 rows = 9;
};

Color preset(int row)
{
    return AppColors::shared().defaultTaskColors()[row];
}

QPoint rowCentre(const CWColorGridView& grid, quint64 row)
{
    return grid.frameForColorAreaAtRow(row).center().toPoint();
}

// A well 44 x 22 in a window, with the palette as its presets, that counts its actions.
struct WellFixture : ::testing::Test {
    QWidget window;
    CWColorWell* well = nullptr;
    PaletteDelegate presets;
    // Collects every colorWellAction, so setColor() from a test adds to it just as a pick does.
    QList<Color> actions;

    void SetUp() override
    {
        window.resize(200, 100);
        well = new CWColorWell(&window);
        well->setGeometry(20, 20, 44, 22);
        well->setDelegate(&presets);
        window.show();
        QObject::connect(well, &CWColorWell::colorWellAction, [this](const Color& color) { actions.append(color); });
    }

    CWColorGridView* open()
    {
        // The click toggles, so open() must be called with the popup closed; otherwise it closes
        // it. The check is an EXPECT because gtest's fatal ASSERT macros only compile in functions
        // that return void.
        QTest::mouseClick(well, Qt::LeftButton, {}, {22, 11});
        EXPECT_TRUE(well->isPopoverShown());
        return well->colorGridView();
    }
};

} // namespace

TEST_F(WellFixture, AClickOpensTheGridAndASecondClickOnlyClosesIt)
{
    CWColorGridView* grid = open();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(well->popover()->size(), QSize(138, 192));
    QTest::mouseClick(well, Qt::LeftButton, {}, {22, 11});
    EXPECT_FALSE(well->isPopoverShown());
    // The grid is made once and kept for the next showing.
    open();
    EXPECT_EQ(well->colorGridView(), grid);
}

TEST_F(WellFixture, AClickOnTheWellThroughTheWindowSystemWhileTheGridIsOpenOnlyClosesIt)
{
    // Sent to the QWindow and not to the widget, so Qt does the routing and an open popup sees the
    // press first. Positions are therefore in window coordinates, which is why geometry() is used
    // here instead of {22, 11}.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, well->geometry().center());
    ASSERT_TRUE(well->isPopoverShown());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, well->geometry().center());
    EXPECT_FALSE(well->isPopoverShown());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, well->geometry().center());
    EXPECT_TRUE(well->isPopoverShown());
}

TEST_F(WellFixture, AReleaseWithoutAPressOnTheWellOpensNothing)
{
    // As after the press that closed the popup, which the popup swallows.
    QTest::mouseRelease(well, Qt::LeftButton, {}, {22, 11});
    EXPECT_FALSE(well->isPopoverShown());
}

TEST_F(WellFixture, AReleaseOpensTheGridOnlyOnTheWellOrTheSquareBesideItsRightEdge)
{
    struct Case {
        QPoint release;
        bool opens;
    };
    // The well is 44 wide and 22 high, so the square beside it covers x 44 to 65: x = 65 still
    // opens, x = 66 (44 + 22) does not. y = 23 lies below the well.
    const Case cases[] = {{{1, 1}, true}, {{50, 10}, true}, {{65, 21}, true}, {{66, 10}, false}, {{10, 23}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x() << "," << c.release.y());
        well->closePopover();
        QTest::mousePress(well, Qt::LeftButton, {}, {5, 5});
        QTest::mouseRelease(well, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(well->isPopoverShown(), c.opens);
    }
}

TEST_F(WellFixture, PickingTakesThePressedPresetOnlyWhenReleasedOnTheSameOne)
{
    struct Case {
        const char* name;
        quint64 press;
        quint64 release;
        bool dragAway;
        std::optional<int> picked;
    };
    // The last column is the preset expected as an action; nullopt means no action, an unchanged
    // colour and a popup that stays open. Picking the current colour again still counts.
    const Case cases[] = {
        {"same preset", 2, 2, false, 2},
        {"another preset", 1, 3, false, std::nullopt},
        {"the current colour again", 0, 0, false, 0},
        {"the empty row", 8, 8, false, std::nullopt},
        {"out and back while pressed", 5, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        well->setColor(preset(0));
        // setColor() has just sent an action of its own, which must not be taken for a pick.
        actions.clear();
        CWColorGridView* grid = open();
        QTest::mousePress(grid, Qt::LeftButton, {}, rowCentre(*grid, c.press));
        if (c.dragAway) {
            // A bar reaches 6 points below its centre, so 9 points down lies in the gap before the
            // next bar. For row 5 that is y 116 + 9 = 125, between 122 and 130.
            QTest::mouseMove(grid, rowCentre(*grid, c.press) + QPoint(0, 9));
            EXPECT_TRUE(grid->mouseDraggedOutsideMouseDownCell());
            EXPECT_FALSE(grid->shouldDrawSelectorRing());
            QTest::mouseMove(grid, rowCentre(*grid, c.press));
            EXPECT_TRUE(grid->shouldDrawSelectorRing());
        }
        QTest::mouseRelease(grid, Qt::LeftButton, {}, rowCentre(*grid, c.release));
        if (c.picked) {
            EXPECT_EQ(actions, QList<Color>{preset(*c.picked)});
            EXPECT_EQ(well->color(), preset(*c.picked));
            EXPECT_FALSE(well->isPopoverShown());
        } else {
            EXPECT_TRUE(actions.isEmpty());
            EXPECT_EQ(well->color(), preset(0));
            EXPECT_TRUE(well->isPopoverShown());
        }
        well->closePopover();
    }
}

TEST_F(WellFixture, APressBetweenBarsChangesNothing)
{
    well->setColor(preset(4));
    CWColorGridView* grid = open();
    EXPECT_EQ(grid->mouseDownInRowIndex(), 4u);
    // The 8-point gap under row 1, then the margin left of the bars.
    for (const QPoint point : {QPoint(50, 45), QPoint(5, 32)}) {
        QTest::mousePress(grid, Qt::LeftButton, {}, point);
        EXPECT_EQ(grid->mouseDownInRowIndex(), 4u);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, point);
    }
    EXPECT_TRUE(well->isPopoverShown());
}

TEST_F(WellFixture, SettingTheColourFromCodeSendsTheActionAndAnnouncesTheChangeAsAPickDoes)
{
    QList<KeyValueChange> changes;
    int observer = 0;
    // The prior option adds a call before the change, so one new colour gives two entries: the
    // first flagged isPrior, the second with the new value.
    well->addSafeObserver(&observer, QStringLiteral("color"),
                          KeyValueObservingOptionNew | KeyValueObservingOptionPrior,
                          [&changes](const KeyValueChange& change) { changes.append(change); });
    open();
    well->setColor(preset(6));
    EXPECT_EQ(actions, QList<Color>{preset(6)});
    EXPECT_FALSE(well->isPopoverShown());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes[0].isPrior);
    EXPECT_EQ(changes[1].newValue.toString(), preset(6).name());

    well->setColor(std::nullopt);
    EXPECT_EQ(actions.size(), 1);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(well->color(), preset(6));
    // The callback refers to the local list, and the well outlives this function, so the observer
    // has to go before the list does.
    well->removeSafeObserver(&observer, QStringLiteral("color"));
}

TEST_F(WellFixture, EachShowingMarksTheLastRowHoldingTheWellsColourOrNone)
{
    struct Case {
        const char* name;
        Color color;
        quint64 marked;
    };
    // The mark is worked out again at each showing: row 3, then none, then row 0. The last case
    // checks that index 0 is told apart from NotFound.
    const Case cases[] = {
        {"a preset", preset(3), 3},
        {"not a preset", Color::fromBytes(1, 2, 3), CWColorGridView::NotFound},
        {"the first preset", preset(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        well->setColor(c.color);
        CWColorGridView* grid = open();
        EXPECT_EQ(grid->mouseDownInRowIndex(), c.marked);
        EXPECT_EQ(grid->shouldDrawSelectorRing(), c.marked != CWColorGridView::NotFound);
        well->closePopover();
    }
}

TEST_F(WellFixture, TheKeyboardOpensMovesPicksAndCloses)
{
    well->setColor(preset(1));
    well->setFocus();
    QTest::keyClick(well, Qt::Key_Space);
    ASSERT_TRUE(well->isPopoverShown());
    CWColorGridView* grid = well->colorGridView();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->mouseDownInRowIndex(), 3u);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(well->isPopoverShown());
    EXPECT_EQ(well->color(), preset(1));

    QTest::keyClick(well, Qt::Key_Return);
    grid = well->colorGridView();
    EXPECT_EQ(grid->mouseDownInRowIndex(), 1u);
    // Twelve steps are more than there are rows. From row 1, six reach row 7 and the other six
    // must leave the mark there; wrapping round the eight presets would end on row 5.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    // The empty last row is stepped over.
    EXPECT_EQ(grid->mouseDownInRowIndex(), 7u);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(well->color(), preset(7));
    EXPECT_FALSE(well->isPopoverShown());
}

TEST_F(WellFixture, ADisabledWellDrawsTheFieldFillAndIgnoresClicks)
{
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    well->setColor(preset(5));
    well->setEnabled(false);
    QImage image(well->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    well->render(&image);
    // The well still holds preset 5 here; only its look changes. Enabled again below, the same
    // pixel shows the preset without another setColor().
    EXPECT_EQ(image.pixelColor(22, 11), ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
    QTest::mouseClick(well, Qt::LeftButton, {}, {22, 11});
    QTest::keyClick(well, Qt::Key_Space);
    EXPECT_FALSE(well->isPopoverShown());

    well->setEnabled(true);
    image.fill(Qt::transparent);
    well->render(&image);
    EXPECT_EQ(image.pixelColor(22, 11), ThemedPainting::toQColor(preset(5)));
}

TEST(CWColorWell, AWellWithTheStandByDelegateShowsOneEmptyRow)
{
    QWidget window;
    auto* well = new CWColorWell(&window);
    well->setGeometry(10, 10, 40, 20);
    window.show();
    EXPECT_EQ(well->delegate(), &well->defaultDelegate());
    EXPECT_EQ(CWColorGridViewDefaultDelegate::rowKey(3), QStringLiteral("(3)"));
    QTest::mouseClick(well, Qt::LeftButton, {}, {20, 10});
    ASSERT_TRUE(well->isPopoverShown());
    EXPECT_EQ(well->popover()->size(), QSize(138, 32));
    CWColorGridView* grid = well->colorGridView();
    QTest::mouseClick(grid, Qt::LeftButton, {}, rowCentre(*grid, 0));
    EXPECT_TRUE(well->isPopoverShown());

    // Nothing but the background: the empty row draws no bar.
    QImage image(grid->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // With no render flags the window background is not asked for, so the white fill stays
    // wherever the grid paints nothing.
    grid->render(&image, {}, {}, QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(CWColorGridView, TheGridIsOneColumnOfBarsTwentyPointsApartPlusRoomForTheMarker)
{
    struct Case {
        quint64 rows;
        QSize size;
    };
    // The height is 20 for each row plus 12, counting at least one row: 0 and 1 rows both give 32,
    // 8 rows give 172.
    const Case cases[] = {{0, {138, 32}}, {1, {138, 32}}, {2, {138, 52}}, {8, {138, 172}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        PaletteDelegate presets;
        presets.rows = c.rows;
        CWColorWell well;
        well.setDelegate(&presets);
        CWColorGridView grid;
        grid.setColorWell(&well);
        EXPECT_EQ(grid.intrinsicContentSize(), c.size);
    }
    CWColorGridView grid;
    EXPECT_EQ(grid.frameForColorAreaAtRow(3), QRectF(10, 70, 98, 12));
}

TEST(CWColorWell, TheCompletedPartOfAPresetBarIsAWholeHalfThirdDownToANinth)
{
    const Color color = preset(0);
    const QColor complite = ThemedPainting::toQColor(*AppColors::shared().compliteColorFrom(color));
    for (int k = 0; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // 0 and 1 both stand for a whole bar, which also keeps zero out of the division.
        const int d = k >= 2 ? k : 1;
        EXPECT_DOUBLE_EQ(CWColorWell::completedFraction(k), 1.0 / d);
        QImage image(100 + 20, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Smoothed edges would hold blended colours, which the exact comparison below would not
        // count.
        painter.setRenderHint(QPainter::Antialiasing, false);
        CWColorWell::drawColorSwatch(painter, QRectF(10, 10, 90, 12), color, std::nullopt, false, k);
        painter.end();
        int completed = 0;
        // Row 16 crosses the middle of the bar, which spans y 10 to 22. For k = 4 the expected
        // width is 22.5 pixels, hence the tolerance of one.
        for (int x = 0; x < image.width(); ++x)
            completed += image.pixelColor(x, 16) == complite ? 1 : 0;
        EXPECT_NEAR(completed, 90.0 / d, 1.0);
    }

    // Drawn with the random draw, the bars differ from one drawing to the next.
    QSet<QByteArray> drawings;
    for (int i = 0; i < 40; ++i) {
        QImage image(120, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CWColorWell::drawColorSwatch(painter, QRectF(10, 10, 90, 12), color, std::nullopt, false);
        painter.end();
        // The raw pixels are the key, so identical drawings fall together and the set's size is
        // the number of different looks.
        drawings.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
    }
    EXPECT_GE(drawings.size(), 3);
}
