/*
 * Checks how the themed buttons, checkboxes, text cells and segments choose their colours, images
 * and geometry, and how they answer keys and clicks. Painting tests render a control over magenta
 * and compare single pixels with the named theme colours. Geometry tests call the static layout
 * functions with tables of numbers. The current appearance is shared by all tests, so those that
 * change it set it back to Light before they end.
 */
#include "AlignmentImageButtonCell.h"
#include "ButtonCell.h"
#include "ButtonCell2.h"
#include "CalendarButtonCell.h"
#include "CheckButtonCell.h"
#include "CheckRightButtonCell.h"
#include "CustomCheckButtonCell.h"
#include "NamedColors.h"
#include "PopUpButtonCell.h"
#include "QtPrinters.h"
#include "RVButtonSelectColor.h"
#include "RVPopUpButtonCell.h"
#include "RVTextFieldCell.h"
#include "RadioButtonCell.h"
#include "ResourceSegmentController.h"
#include "TextFieldCell.h"
#include "ThemedPainting.h"
#include "WorkingHoursButtonCell.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Expected colours are looked up through this at the moment of each check, so that they match the
// appearance set at that time.
QColor named(const char* name)
{
    return ThemedPainting::color(QString::fromUtf8(name));
}

// Renders `control` over a magenta backdrop, so unpainted pixels show.
QImage renderOverBackdrop(QWidget& control, QSize size)
{
    control.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    // Leaving out the window background flag stops Qt from filling the widget's background first,
    // which would cover the magenta.
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(ThemedTextFields, TextColourFollowsEnabledAndEditable)
{
    const struct {
        const char* name;
        // Chooses RVTextFieldCell when true and TextFieldCell when false. The two differ when
        // read-only: the first keeps the normal text colour, the second takes the disabled one.
        bool plainCell;
        bool enabled;
        bool editable;
        const char* color;
    } cases[] = {
        {"text cell, disabled", false, false, true, "ControlViewType1FontDisableColor"},
        {"text cell, read-only", false, true, false, "ControlViewType1FontDisableColor"},
        {"text cell, editable", false, true, true, "ControlViewType1FontColor"},
        {"plain cell, read-only", true, true, false, "ControlViewType1FontColor"},
        {"plain cell, disabled", true, false, true, "ControlViewType1FontDisableColor"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // TextFieldCell derives from RVTextFieldCell, so one pointer type serves both.
        std::unique_ptr<RVTextFieldCell> field(item.plainCell ? new RVTextFieldCell : new TextFieldCell);
        field->setText(QStringLiteral("Value"));
        field->setEnabled(item.enabled);
        field->setReadOnly(!item.editable);
        EXPECT_EQ(field->textColorName(), QString::fromUtf8(item.color));
        // The image is not needed; the call makes the field paint once before its palette is read.
        renderOverBackdrop(*field, QSize(120, 24));
        EXPECT_EQ(field->palette().color(QPalette::Text), named(item.color));
    }
}

TEST(ThemedTextFields, WithoutBackgroundNeitherFillNorOutlineIsDrawn)
{
    for (auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        NamedColors::setCurrentAppearance(appearance);
        RVTextFieldCell field;
        QImage image = renderOverBackdrop(field, QSize(120, 24));
        // Three rows below the top edge is inside the outline, so this pixel shows the fill. Row
        // 0, checked further down, is where the outline would be.
        EXPECT_EQ(image.pixelColor(60, 3), named("ControlViewType1FillColor"));
        field.setDrawsBackground(false);
        image = renderOverBackdrop(field, QSize(120, 24));
        EXPECT_EQ(image.pixelColor(60, 3), QColor(Qt::magenta));
        EXPECT_EQ(image.pixelColor(60, 0), QColor(Qt::magenta));
    }
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

TEST(PopUpButtonCell, BorderColourFallsBackOnlyWhenUnset)
{
    PopUpButtonCell popUp;
    EXPECT_EQ(popUp.effectiveBorderColor(), named("ControlViewType1BorderColor"));
    EXPECT_EQ(popUp.effectiveFillColor(), named("ControlViewType1FillColor"));
    popUp.setEnabled(false);
    EXPECT_EQ(popUp.effectiveBorderColor(), named("ControlViewType1BorderDisableColor"));
    popUp.setBorderColor(QColor(10, 20, 30));
    popUp.setFillColor(QColor(40, 50, 60));
    // The cell is still disabled, so a border colour set by the caller wins over the disabled
    // theme colour as well.
    EXPECT_EQ(popUp.effectiveBorderColor(), QColor(10, 20, 30));
    EXPECT_EQ(popUp.effectiveFillColor(), QColor(40, 50, 60));
    const QImage image = renderOverBackdrop(popUp, QSize(120, 22));
    // Confirms that painting uses the effective fill, not just that the getter returns it.
    EXPECT_EQ(image.pixelColor(30, 11), QColor(40, 50, 60));

    RVPopUpButtonCell plain;
    plain.setFillColor(QColor(40, 50, 60));
    // This class accepts setFillColor, but its effective fill stays the theme's.
    EXPECT_EQ(plain.effectiveFillColor(), named("ControlViewType1FillColor"));
}

TEST(PopUpButtonCell, ArrowsShareTheHeight)
{
    const struct {
        qreal height;
        // The arrows keep 4 free above and below and 2 between them, and split the rest: (22 - 4 -
        // 4 - 2) / 2 = 6 gives 4 to 10 and 12 to 18. At height 10 nothing is left, and at 6 the
        // result would be negative, so both arrows get height 0 and not a reversed rectangle.
        qreal upTop, upBottom, downTop, downBottom;
    } cases[] = {
        {22, 4, 10, 12, 18},
        {30, 4, 14, 16, 26},
        {10, 4, 4, 6, 6},
        {6, 4, 4, 6, 6},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.height);
        const PopUpButtonCell::Arrows arrows = PopUpButtonCell::arrowRects(QRectF(0, 0, 100, item.height));
        EXPECT_EQ(arrows.up.top(), item.upTop);
        EXPECT_EQ(arrows.up.bottom(), item.upBottom);
        EXPECT_EQ(arrows.down.top(), item.downTop);
        EXPECT_EQ(arrows.down.bottom(), item.downBottom);
        // The right edge stays 6 inside the width of 100 whatever the height.
        EXPECT_EQ(arrows.up.right(), 94);
    }
}

TEST(RVButtonSelectColor, TitleColourFollowsTheState)
{
    const struct {
        const char* name;
        Qt::CheckState state;
        bool down;
        // Whether the selected title colour is expected. Checked, mixed and pressed all use it,
        // even when the pressed button is unchecked.
        bool select;
    } cases[] = {
        {"off", Qt::Unchecked, false, false},
        {"on", Qt::Checked, false, true},
        {"mixed", Qt::PartiallyChecked, false, true},
        {"pressed", Qt::Unchecked, true, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        ButtonCell button;
        button.setCheckable(true);
        button.setState(item.state);
        button.setDown(item.down);
        // Pressing must not alter the check state, and the mixed state has to be told apart from
        // checked.
        EXPECT_EQ(button.state(), item.state);
        EXPECT_EQ(button.titleColor(),
                  item.select ? named("ControlViewType2FontSelectColor") : named("ControlViewType2FontColor"));
        button.setTextColor(QColor(1, 2, 3));
        button.setSelectTextColor(QColor(4, 5, 6));
        // Colours set on the button replace the theme's in both roles, while the choice between
        // the roles stays the same.
        EXPECT_EQ(button.titleColor(), item.select ? QColor(4, 5, 6) : QColor(1, 2, 3));
    }
    // Clicking a mixed button makes it plainly on.
    RVButtonSelectColor button;
    button.setState(Qt::PartiallyChecked);
    button.resize(60, 22);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.state(), Qt::Checked);
}

TEST(RVButtonSelectColor, UnsetColoursFollowTheColourScheme)
{
    RVButtonSelectColor button;
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    // Read from the same button before and after the change, so the default colour cannot have
    // been fixed at construction.
    const QColor light = button.textColor();
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Dark);
    const QColor dark = button.textColor();
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    EXPECT_NE(light, dark);
    EXPECT_EQ(light, ThemedPainting::toQColor(*NamedColors::shared().color(QStringLiteral("ControlViewType2FontColor"),
                                                                           NamedColors::Appearance::Light)));
}

TEST(ButtonCell2, PressedShowsTheVeilInsideTheOutline)
{
    for (auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        NamedColors::setCurrentAppearance(appearance);
        ButtonCell2 button;
        const QColor released = renderOverBackdrop(button, QSize(80, 24)).pixelColor(10, 12);
        EXPECT_EQ(released, named("ControlViewType2FillColor"));
        button.setDown(true);
        const QColor pressed = renderOverBackdrop(button, QSize(80, 24)).pixelColor(10, 12);
        QColor expected = named("ControlViewType2FillColor");
        // The veil is white at 30 percent over the fill: a channel at 0.5 becomes 0.5 * 0.7 + 0.3
        // = 0.65.
        expected = QColor::fromRgbF(expected.redF() * 0.7 + 0.3, expected.greenF() * 0.7 + 0.3,
                                    expected.blueF() * 0.7 + 0.3);
        // One step of tolerance allows for rounding while blending.
        EXPECT_NEAR(pressed.red(), expected.red(), 1);
        EXPECT_NEAR(pressed.blue(), expected.blue(), 1);
        // The corners stay outside the veil's rounded frame.
        EXPECT_EQ(renderOverBackdrop(button, QSize(80, 24)).pixelColor(0, 0), released);
    }
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

TEST(ThemedCheckBoxes, ImagesFollowTheEnabledState)
{
    CustomCheckButtonCell check;
    EXPECT_EQ(check.offImageName(), QStringLiteral("checkbox_11"));
    EXPECT_EQ(check.onImageName(), QStringLiteral("checkbox_checked_11"));
    check.setEnabled(false);
    EXPECT_EQ(check.offImageName(), QStringLiteral("checkbox_inactive"));
    EXPECT_EQ(check.onImageName(), QStringLiteral("checkbox_checked_inactive"));
    check.setEnabled(true);
    // Enabling again brings the first name back, so the name depends on the current state and not
    // on the last change.
    EXPECT_EQ(check.offImageName(), QStringLiteral("checkbox_11"));

    // Disabled through its parent counts as well.
    QWidget parent;
    RadioButtonCell* radio = new RadioButtonCell(&parent);
    EXPECT_EQ(radio->onImageName(), QStringLiteral("radiobutton_checked_11"));
    parent.setEnabled(false);
    EXPECT_EQ(radio->offImageName(), QStringLiteral("radiobutton_inactive"));

    WorkingHoursButtonCell hours;
    CalendarButtonCell calendar;
    EXPECT_EQ(hours.imageName(), QStringLiteral("icon_working_hours"));
    EXPECT_EQ(calendar.imageName(), QStringLiteral("icon_calendar"));
    hours.setEnabled(false);
    calendar.setEnabled(false);
    EXPECT_EQ(hours.imageName(), QStringLiteral("icon_working_hours_inactive"));
    EXPECT_EQ(calendar.imageName(), QStringLiteral("icon_calendar_inactive"));
}

TEST(ThemedCheckBoxes, KeyboardAndClicksToggleThem)
{
    QWidget window;
    CheckButtonCell* check = new CheckButtonCell(&window);
    check->setText(QStringLiteral("Show critical path"));
    // The preferred width leaves room for the title, so a click 3 pixels from the right edge lands
    // at the title's end and not on the box.
    check->setGeometry(0, 0, check->sizeHint().width(), 20);
    CheckRightButtonCell* right = new CheckRightButtonCell(&window);
    right->setText(QStringLiteral("Weekends"));
    right->setGeometry(0, 30, 150, 20);
    window.show();
    QApplication::setActiveWindow(&window);

    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_TRUE(check->isChecked());
    // The whole control takes the click, title included.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 3, 10));
    EXPECT_FALSE(check->isChecked());
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(145, 10));
    EXPECT_TRUE(right->isChecked());
    // The image sits flush right: 150 - 14 = 136. The click at 145 above therefore hits the image
    // itself.
    EXPECT_EQ(CheckRightButtonCell::imageLeft(150, 14), 136);
}

TEST(AlignmentImageButtonCell, CentresImageAndTitleTogether)
{
    const struct {
        // Image and title are centred as a pair, then each moves 2.5 outwards to leave a gap of 5.
        // For the first row (100 - 16 - 40) / 2 = 22, so the image starts at 22 - 2.5 = 19.5 and
        // the title at 22 + 16 + 2.5 = 40.5. The result is not clamped: a width of 20 puts the
        // image at -20.5.
        qreal width, image, title, imageLeft, titleLeft;
    } cases[] = {
        {100, 16, 40, 19.5, 40.5},
        {100, 0, 40, 27.5, 32.5},
        {20, 16, 40, -20.5, 0.5},
        {0, 0, 0, -2.5, 2.5},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.width);
        const auto place = AlignmentImageButtonCell::placement(item.width, item.image, item.title);
        EXPECT_DOUBLE_EQ(place.imageLeft, item.imageLeft);
        EXPECT_DOUBLE_EQ(place.titleLeft, item.titleLeft);
    }
}

TEST(ResourceSegmentController, SelectsBySegmentClickAndArrowKeys)
{
    ResourceSegmentController segments;
    // Without segments there is nothing to hit, which is reported as -1.
    EXPECT_EQ(segments.segmentAt(QPoint(0, 0)), -1);
    segments.setSegments({QStringLiteral("People"), QStringLiteral("Materials")});
    // Setting the segments selects the first one without any click.
    EXPECT_EQ(segments.selectedSegment(), 0);
    segments.resize(0, 22);
    // No width: nothing to divide, no segment anywhere.
    EXPECT_EQ(segments.segmentAt(QPoint(0, 5)), -1);
    EXPECT_TRUE(segments.segmentRect(1).isEmpty());
    segments.resize(200, 22);
    segments.show();
    QSignalSpy changes(&segments, &ResourceSegmentController::selectedSegmentChanged);
    // Two segments share 200 pixels, so x = 150 falls in the second.
    QTest::mouseClick(&segments, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(segments.selectedSegment(), 1);
    QTest::keyClick(&segments, Qt::Key_Right);
    // Right on the last segment neither wraps round nor moves.
    EXPECT_EQ(segments.selectedSegment(), 1);
    QTest::keyClick(&segments, Qt::Key_Left);
    EXPECT_EQ(segments.selectedSegment(), 0);
    // The click and the Left key each changed the selection; the Right key that changed nothing
    // sent no signal.
    EXPECT_EQ(changes.count(), 2);
}

TEST(ThemedPainting, FontSizesAreTheOriginalsPointsAsLogicalPixels)
{
    const QFont font = ThemedPainting::systemFont(13);
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.weight(), QFont::Light);
    // Qt needs a pixel size above zero, so very small sizes end at 1 instead of rounding to 0.
    EXPECT_EQ(ThemedPainting::systemFont(0.2).pixelSize(), 1);
    EXPECT_EQ(RVTextFieldCell().font().pixelSize(), 13);
}

TEST(PopUpButtonCell, ArrowKeysChooseTheItem)
{
    QWidget window;
    PopUpButtonCell* popUp = new PopUpButtonCell(&window);
    popUp->addItems({QStringLiteral("Standard"), QStringLiteral("Night Shift"), QStringLiteral("24 Hours")});
    popUp->setGeometry(0, 0, 150, 22);
    window.show();
    QApplication::setActiveWindow(&window);
    popUp->setFocus();
    // The first item is current at the start, so Down moves to index 1 and Up returns to 0.
    QTest::keyClick(popUp, Qt::Key_Down);
    EXPECT_EQ(popUp->currentText(), QStringLiteral("Night Shift"));
    QTest::keyClick(popUp, Qt::Key_Up);
    EXPECT_EQ(popUp->currentIndex(), 0);
}
