/*
 * Checks the toolbar's widgets and pictures by driving them as a user would and reading back what
 * they show. Widgets that need real clicks or a menu are put in a window, and the test waits until
 * it is exposed before acting on it. Tables of cases run through one loop, with SCOPED_TRACE
 * naming the row that failed. The picture test switches the appearance through static calls, a
 * state that outlasts the test, so it ends by setting Light again.
 */
#include "ButtonMenu.h"
#include "ButtonMenu2.h"
#include "NamedColors.h"
#include "TBSegmentedController.h"
#include "ToolbarImages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Whether the button's menu came up: it is closed again as soon as it shows.
bool menuOpens(ButtonMenu& button)
{
    bool shown = false;
    // The zero timer fires only once control is back in an event loop, so the close comes after
    // the menu is up and not in the middle of showing it. If the click runs the menu in a nested
    // loop, that loop fires the timer and the click can return.
    if (QMenu* menu = button.buttonMenu()) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &shown] {
            shown = true;
            QTimer::singleShot(0, menu, &QMenu::close);
        });
    }
    // The flag is read straight after this call, so only a menu that starts to show during the
    // click counts as opened.
    button.downButtonClick();
    // The lambda holds a reference to the local flag. If it stayed connected, a later showing of
    // the same menu would write to a variable that is gone.
    if (QMenu* menu = button.buttonMenu())
        QObject::disconnect(menu, &QMenu::aboutToShow, menu, nullptr);
    return shown;
}

TEST(ToolbarControlsTest, TheArrowOpensTheMenuOnlyWhenThereIsOneToShow)
{
    // The first row meets all three conditions and each later row takes away just one, so a
    // failure points to the condition that was ignored.
    const struct {
        const char* what;
        bool withMenu;
        bool arrow;
        bool enabled;
        bool opens;
    } cases[] = {
        {"menu, arrow, enabled", true, true, true, true},
        {"no menu", false, true, true, false},
        {"arrow hidden", true, false, true, false},
        {"button disabled", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* button = new ButtonMenu(&window);
        QMenu menu;
        menu.addAction(QStringLiteral("Task"));
        if (c.withMenu)
            button->setButtonMenu(&menu);
        button->setIsShowArrow(c.arrow);
        // Disabling must stop the menu from opening but not detach it: in the last row the menu
        // does not open, yet menu() is still expected to be set.
        button->setEnabled(c.enabled);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(menuOpens(*button), c.opens);
        // The drop-down indicator is there exactly while the arrow is shown.
        EXPECT_EQ(button->menu() != nullptr, c.withMenu && c.arrow);
    }
}

TEST(ToolbarControlsTest, ToolbarButtonsAreNeverSmallerThanTheToolbarsSize)
{
    ButtonMenu withMenu;
    ButtonMenu2 plain;
    // The casts give the braced list a single element type, since the two classes differ. A
    // one-letter text asks for little room by itself, so it is the 50 by 24 minimum that gets
    // tested.
    for (QToolButton* button : {static_cast<QToolButton*>(&withMenu), static_cast<QToolButton*>(&plain)}) {
        button->setText(QStringLiteral("A"));
        EXPECT_GE(button->sizeHint().width(), 50);
        EXPECT_GE(button->sizeHint().height(), 24);
    }
}

TEST(ToolbarControlsTest, TheViewSwitchShowsTheSelectedForm)
{
    TBSegmentedController control;
    // The rows share one control, so their order matters. The -1 row follows the 0 row, so its
    // selected segment of 1 cannot be left over from the row before: a negative segment has to
    // select the second one.
    const struct {
        int segment;
        int selected;
        const char* gantt;
        const char* network;
    } cases[] = {
        {1, 1, "tb_gantt", "tb_network_selected"},
        {0, 0, "tb_gantt_selected", "tb_network"},
        {-1, -1, "tb_gantt", "tb_network_selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        control.setSelectedSegment(c.segment);
        EXPECT_EQ(control.selectedSegment(), c.selected);
        EXPECT_EQ(control.segmentImage(0), QLatin1String(c.gantt));
        EXPECT_EQ(control.segmentImage(1), QLatin1String(c.network));
    }
}

TEST(ToolbarControlsTest, AClickOnTheSelectedSegmentKeepsItSelected)
{
    QWidget window;
    auto* control = new TBSegmentedController(&window);
    QActionGroup group(&window);
    // In an exclusive group, checking one action unchecks the other, and a click on the checked
    // action cannot uncheck it.
    group.setExclusive(true);
    QAction* gantt = group.addAction(QStringLiteral("Gantt"));
    QAction* network = group.addAction(QStringLiteral("Network"));
    gantt->setCheckable(true);
    network->setCheckable(true);
    gantt->setChecked(true);
    int triggered = 0;
    QObject::connect(&group, &QActionGroup::triggered, &window, [&triggered] { ++triggered; });
    control->setSegmentActions(gantt, network);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Each segment is clicked twice in a row. The first click moves the selection and the second
    // lands on the segment already selected.
    const struct {
        int click;
        int selected;
    } steps[] = {{1, 1}, {1, 1}, {0, 0}, {0, 0}};
    for (const auto& step : steps) {
        QTest::mouseClick(control->segment(step.click), Qt::LeftButton);
        EXPECT_EQ(control->selectedSegment(), step.selected);
        EXPECT_EQ(network->isChecked(), step.selected == 1);
        EXPECT_EQ(control->segment(1 - step.selected)->isChecked(), false);
    }
    // Four clicks give four signals although the selection changes only twice, because an action
    // that stays checked still reports being triggered.
    EXPECT_EQ(triggered, 4);
    // Switched elsewhere (the View menu), the segments follow.
    network->setChecked(true);
    EXPECT_EQ(control->selectedSegment(), 1);
    EXPECT_EQ(control->segmentImage(1), QStringLiteral("tb_network_selected"));
    // A disabled command disables its segment.
    gantt->setEnabled(false);
    EXPECT_FALSE(control->segment(0)->isEnabled());
}

// The colour of the icon's most opaque pixel.
QColor inkOf(const QIcon& icon, QIcon::Mode mode, QIcon::State state = QIcon::Off)
{
    // At ratio 2.0 the 20 by 20 icon gives up to 40 by 40 device pixels, so the loops take their
    // bounds from the image and not from the requested size.
    const QImage image = icon.pixmap(QSize(20, 20), 2.0, mode, state).toImage();
    QColor ink;
    // With a strict comparison starting from 0, transparent pixels never count and the first of
    // equally opaque pixels wins. A wholly transparent or null image returns an invalid colour.
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > alpha) {
                alpha = c.alpha();
                ink = c;
            }
    return ink;
}

TEST(ToolbarControlsTest, ThePicturesAreDrawnInTheAppearancesColours)
{
    for (const char* name : {"tb_gantt",
                             "tb_gantt_selected",
                             "tb_network",
                             "tb_network_selected",
                             "add",
                             "undo",
                             "redo",
                             "connect",
                             "Disconnect_active",
                             "Disconnect_inactive",
                             "Group",
                             "Ungroup",
                             "resources",
                             "set_baseline",
                             "baseline",
                             "calendar",
                             "critical_path",
                             "critical_path_on",
                             "inspectors",
                             "inspectors_on",
                             "icon_selected",
                             "icon_mixed",
                             "cleanImage"})
        EXPECT_TRUE(ToolbarImages::contains(QLatin1String(name))) << name;
    EXPECT_FALSE(ToolbarImages::contains(QStringLiteral("no_such_picture")));
    EXPECT_TRUE(ToolbarImages::icon(QStringLiteral("no_such_picture")).isNull());

    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    const QIcon light = ToolbarImages::icon(QStringLiteral("add"));
    const QIcon onLight = ToolbarImages::icon(QStringLiteral("inspectors"), QStringLiteral("inspectors_on"));
    // The icon fetched here is drawn only after the appearance is back to Light, so the check for
    // light ink passes only if an icon keeps the colours of the moment it was fetched.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Dark);
    const QIcon dark = ToolbarImages::icon(QStringLiteral("add"));
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);

    // Dark ink on the light bar, light ink on the dark one; disabled fainter.
    EXPECT_LT(inkOf(light, QIcon::Normal).lightness(), 100);
    EXPECT_GT(inkOf(dark, QIcon::Normal).lightness(), 180);
    // On a light bar, fainter means closer to the background, so the disabled ink must have the
    // higher lightness.
    EXPECT_GT(inkOf(light, QIcon::Disabled).lightness(), inkOf(light, QIcon::Normal).lightness());
    // The "on" form is the accent picture.
    const QColor off = inkOf(onLight, QIcon::Normal, QIcon::Off);
    const QColor on = inkOf(onLight, QIcon::Normal, QIcon::On);
    // The margin of 60 between blue and red asks for a clearly blue ink without fixing the exact
    // shade.
    EXPECT_GT(on.blue(), on.red() + 60);
    EXPECT_NE(on.rgb(), off.rgb());
}

} // namespace
