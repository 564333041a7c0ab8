/*
 * Paints the choice controls in the light and the dark scheme, once into PNG files and twice to
 * compare single pixels with named theme colours. The gallery test lays the controls out on one
 * page by a running y position, saves the page, then opens the colour grid and the calendars and
 * saves each through grabSharp(). The other two tests build small windows and probe a point of
 * each control or popup. The tests share the scheme set through NamedColors, so it is chosen
 * before widgets are built and put back to Light at the end.
 */
#include "CWColorGridView.h"
#include "CWColorWell.h"
#include "DatePickerCell.h"
#include "PDDatePicker.h"
#include "PDDatePickerPopoverController.h"
#include "RVMultiSelectSegmentView.h"
#include "RVSegmentView.h"

#include "AppColors.h"
#include "NamedColors.h"
#include "ThemedPainting.h"

#include <QCalendarWidget>
#include <QTest>
#include <QToolButton>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PaletteDelegate : public CWColorWellDelegate {
public:
    // Keep this within the palette's size, since colorWell() indexes the palette with no bounds
    // check.
    quint64 numberOfRowsInColorWell(const CWColorWell*) const override { return 8; }
    std::optional<Color> colorWell(const CWColorWell*, quint64 row) const override
    {
        return AppColors::shared().defaultTaskColors()[row];
    }
    std::optional<Color> colorBorderWell(const CWColorWell*, quint64) const override { return std::nullopt; }
};

QPixmap dot(const QColor& color)
{
    // The pixmap is 24 x 24 pixels but counts as 12 x 12 points at ratio 2. The 10-point circle
    // starts at 1, which leaves a point on each side for its smoothed edge. The transparent fill
    // is needed because a new pixmap's contents are undefined.
    QPixmap pixmap(QSize(12, 12) * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return pixmap;
}

class DateCells : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DatePickerCell::drawWithFrame(painter, QRectF(0, 0, 160, 22), true, QStringLiteral("04.03.2024 08:00"));
        DatePickerCell::drawWithFrame(painter, QRectF(170, 0, 160, 22), false, QStringLiteral("04.03.2024"));
    }
};

// Renders `widget` at twice the density, as on a high-DPI screen.
QImage grabSharp(QWidget& widget)
{
    // Twice the pixels with a ratio of 2 keeps drawing in the widget's own points: the 520 x 420
    // page becomes an image of 1040 x 840.
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    // The render flags below do not ask for the window background, so this fill is the ground
    // wherever the widget paints none.
    image.fill(ThemedPainting::color(QStringLiteral("GantFillColor")));
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

// Every control of this family in both colour schemes, enabled and disabled, with
// the popups open, written as PNGs for a person to look at.
TEST(ChoiceControlsGallery, RendersEveryControlInBothColourSchemes)
{
    // The output directory is a macro that must expand to a string literal. mkpath() also succeeds
    // when the directory is already there, so the test can be repeated.
    const QString directory = QStringLiteral(CORVANE_TEST_OUTPUT_DIR) + QStringLiteral("/gallery");
    ASSERT_TRUE(QDir().mkpath(directory));
    PaletteDelegate presets;

    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        // Comes before the page is built: the palette and the dots below store the colours looked
        // up now and would not follow a later change of scheme.
        NamedColors::setCurrentAppearance(appearance);
        const QString scheme = appearance == NamedColors::Appearance::Light ? QStringLiteral("light")
                                                                            : QStringLiteral("dark");
        QWidget page;
        page.resize(520, 420);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, ThemedPainting::color(QStringLiteral("GantFillColor")));
        palette.setColor(QPalette::WindowText, ThemedPainting::color(QStringLiteral("TaskLabelFontColor")));
        page.setPalette(palette);
        page.setAutoFillBackground(true);

        int y = 10;
        // Captures y by reference, so each caption moves the next row of controls down by 18.
        const auto label = [&page, &y](const QString& text) {
            auto* caption = new QLabel(text, &page);
            caption->setGeometry(10, y, 500, 16);
            y += 18;
        };
        label(QStringLiteral("Single choice (plain, with images, disabled, reports type)"));
        // Variant 0 is plain, 1 has images, 2 is disabled with the long title selected, and 3 has
        // segment type 1 and a wider frame.
        for (int variant = 0; variant < 4; ++variant) {
            auto* segments = new RVSegmentView(&page);
            segments->setGeometry(10, y, variant == 3 ? 330 : 300, 24);
            QList<RVSegmentViewItem> items;
            for (const QString& title : {QStringLiteral("Task"), QStringLiteral("Milestone"),
                                         QStringLiteral("A group with a very long name")}) {
                RVSegmentViewItem item = RVSegmentViewItem::initWithTitle(title);
                if (variant == 1) {
                    item.image = dot(ThemedPainting::color(QStringLiteral("ControlViewType2FontColor")));
                    item.selectImage = dot(ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor")));
                }
                items.append(item);
            }
            segments->setItems(items);
            segments->setSelectedIndex(variant == 2 ? 2 : 1);
            segments->setEnabled(variant != 2);
            if (variant == 3)
                segments->setSegmentType(1);
            y += 30;
        }
        label(QStringLiteral("Several choices (fitted, pressed on Tue, disabled)"));
        for (int variant = 0; variant < 2; ++variant) {
            auto* multi = new RVMultiSelectSegmentView(&page);
            multi->setGeometry(10, y, 360, 24);
            multi->setItems({QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                             QStringLiteral("Every other Saturday"), QStringLiteral("Sun")});
            multi->selectSegment(0);
            multi->selectSegment(3);
            multi->setEnabled(variant == 0);
            if (variant == 0)
                QTest::mousePress(multi, Qt::LeftButton, {}, multi->cellRect(1).center().toPoint());
            y += 30;
        }
        label(QStringLiteral("Colour wells (preset, half transparent, disabled) and date fields"));
        const Color wellColors[] = {AppColors::shared().defaultTaskColors()[3], Color{0.9f, 0.2f, 0.3f, 0.5f},
                                    AppColors::shared().defaultTaskColors()[5]};
        for (int i = 0; i < 3; ++i) {
            auto* well = new CWColorWell(&page);
            // The wells start at x 10, 66 and 122 and end at 166, which leaves room for the date
            // fields from 180 on.
            well->setGeometry(10 + i * 56, y, 44, 22);
            well->setDelegate(&presets);
            well->setColor(wellColors[i]);
            well->setEnabled(i != 2);
        }
        for (int i = 0; i < 2; ++i) {
            auto* field = new PDDatePicker(&page);
            field->setDisplayFormat(i == 0 ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy HH:mm"));
            field->setDateTime(QDateTime(QDate(2024, 3, 4), QTime(8, 0)));
            field->setGeometry(180 + i * 170, y, 160, 24);
            field->setEnabled(i == 0);
        }
        y += 32;
        label(QStringLiteral("Date cells drawn without an editor (enabled, disabled)"));
        auto* cells = new DateCells(&page);
        cells->setGeometry(10, y, 340, 24);
        page.show();

        const QImage controls = grabSharp(page);
        EXPECT_TRUE(controls.save(directory + QStringLiteral("/choice-controls-") + scheme + QStringLiteral(".png")));

        // The popups, each on its own.
        auto* well = page.findChildren<CWColorWell*>().first();
        // Must come before the key press, because setting a colour closes an open popup. The first
        // well is also one of the two enabled ones, so the key can open its grid.
        well->setColor(AppColors::shared().defaultTaskColors()[3]);
        well->setFocus();
        QTest::keyClick(well, Qt::Key_Space);
        ASSERT_TRUE(well->isPopoverShown());
        EXPECT_TRUE(grabSharp(*well->popover())
                        .save(directory + QStringLiteral("/colour-grid-") + scheme + QStringLiteral(".png")));
        well->closePopover();

        for (PDDatePicker* field : page.findChildren<PDDatePicker*>()) {
            // The second field was disabled for the page picture. That picture is already saved,
            // so enabling the field now does not alter it.
            field->setEnabled(true);
            field->performClick(field->showPopoverButton());
            PDDatePickerPopoverController* popover = field->datePickerViewController();
            ASSERT_TRUE(popover->isVisible());
            // Gives the two calendars different file names, such as calendar-date-light.png and
            // calendar-date-time-light.png, so the second does not overwrite the first.
            const QString name = field->displayFormat().contains(QLatin1String("HH")) ? QStringLiteral("date-time")
                                                                                       : QStringLiteral("date");
            EXPECT_TRUE(grabSharp(*popover).save(directory + QStringLiteral("/calendar-") + name + QLatin1Char('-')
                                                 + scheme + QStringLiteral(".png")));
            popover->close();
        }
    }
    // The scheme is shared state that outlives this test, and other tests in the same process
    // would otherwise start in Dark.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

TEST(ChoiceControlsGallery, EachControlTakesItsFillFromTheCurrentColourScheme)
{
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget* parent)> make;
        // In the control's own coordinates. The point has to fall on plain fill, clear of text and
        // marks, because the pixel is compared exactly.
        QPoint probe;
        const char* fill;
    };
    const Case cases[] = {
        {"single choice",
         [](QWidget* parent) {
             auto* view = new RVSegmentView(parent);
             view->resize(200, 24);
             view->setItems({RVSegmentViewItem::initWithTitle("A"), RVSegmentViewItem::initWithTitle("B")});
             return view;
         },
         {20, 12}, "ControlViewType2FillColor"},
        {"several choices",
         [](QWidget* parent) {
             auto* view = new RVMultiSelectSegmentView(parent);
             view->resize(200, 24);
             view->setItems({"A", "B"});
             return view;
         },
         {10, 12}, "ControlViewType2FillColor"},
        {"disabled colour well",
         [](QWidget* parent) {
             auto* well = new CWColorWell(parent);
             well->resize(44, 22);
             // A strong red that must not appear: a disabled well shows the field fill in place of
             // its colour.
             well->setColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
             well->setEnabled(false);
             return well;
         },
         {22, 11}, "ControlViewType1FillColor"},
        {"date field",
         [](QWidget* parent) {
             auto* field = new PDDatePicker(parent);
             field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
             field->resize(160, 24);
             return field;
         },
         {120, 12}, "ControlViewType1FillColor"},
    };
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        NamedColors::setCurrentAppearance(appearance);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (appearance == NamedColors::Appearance::Dark ? " dark" : " light"));
            QWidget window;
            QWidget* control = c.make(&window);
            window.show();
            QImage image(control->size(), QImage::Format_ARGB32);
            // A glaring ground, so a control that paints nothing at the probe is noticed.
            image.fill(Qt::magenta);
            control->render(&image);
            EXPECT_EQ(image.pixelColor(c.probe), ThemedPainting::color(QString::fromLatin1(c.fill)));
        }
    }
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

TEST(ChoiceControlsGallery, ThePopupsTakeTheirBackgroundFromTheCurrentColourScheme)
{
    // Declared outside the loop so that it outlives each window whose well points to it.
    PaletteDelegate presets;
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        NamedColors::setCurrentAppearance(appearance);
        SCOPED_TRACE(appearance == NamedColors::Appearance::Dark ? "dark" : "light");
        const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
        QWidget window;
        auto* well = new CWColorWell(&window);
        well->setGeometry(10, 10, 44, 22);
        well->setDelegate(&presets);
        auto* field = new PDDatePicker(&window);
        field->setGeometry(10, 40, 160, 24);
        window.show();

        QTest::keyClick(well, Qt::Key_Space);
        ASSERT_TRUE(well->isPopoverShown());
        QImage grid(well->popover()->size(), QImage::Format_ARGB32);
        well->popover()->render(&grid);
        // Bars start at (10, 10), so this pixel lies in the margin, where only the popup's
        // background shows.
        EXPECT_EQ(grid.pixelColor(4, 4), fill);
        well->closePopover();

        field->performClick(field->showPopoverButton());
        PDDatePickerPopoverController* popover = field->datePickerViewController();
        ASSERT_TRUE(popover->isVisible());
        QImage calendar(popover->size(), QImage::Format_ARGB32);
        popover->render(&calendar);
        EXPECT_EQ(calendar.pixelColor(3, 3), fill);
        // The calendar is a stock Qt widget that paints its day table from the palette's Base
        // role, so the theme colour has to be in its palette too.
        EXPECT_EQ(popover->calendar()->palette().color(QPalette::Base), fill);
        popover->close();
    }
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}
