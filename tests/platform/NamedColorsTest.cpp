/*
 * Checks the colour table in two ways: the shared table must answer for the control colours in
 * both appearances, and small tables parsed from JSON show how a variant is chosen and how bad
 * entries are dropped. The current appearance is static state of NamedColors, so changing it
 * affects later lookups that name no appearance.
 */
#include "NamedColors.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(NamedColorsTest, ControlColoursHaveLightAndDarkValues)
{
    const QStringList names = {
        "ControlViewType1FillColor",   "ControlViewType1BorderColor",        "ControlViewType1BorderDisableColor",
        "ControlViewType1FontColor",   "ControlViewType1FontDisableColor",   "ControlViewType2FillColor",
        "ControlViewType2BorderColor", "ControlViewType2BorderDisableColor", "ControlViewType2FontColor",
        "ControlViewType2FontSelectColor", "ControlViewType2FontDisableColor", "TableSeperatorColor",
        "GantFillColor",               "TaskLabelFontColor",
    };
    const NamedColors& colors = NamedColors::shared();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto light = colors.color(name, NamedColors::Appearance::Light);
        const auto dark = colors.color(name, NamedColors::Appearance::Dark);
        // An assertion, not an expectation, because the next line dereferences both optionals,
        // which is undefined when one is empty.
        ASSERT_TRUE(light && dark);
        EXPECT_NE(*light, *dark);
    }
    EXPECT_FALSE(colors.color(QStringLiteral("NoSuchColour")).has_value());
}

TEST(NamedColorsTest, CurrentAppearanceChoosesTheVariant)
{
    // The appearance is read at each lookup, not when the table is built: this one table gives
    // #000000 and then #FFFFFF. Light stays set when the test ends.
    const NamedColors table = NamedColors::fromJson(R"({"A": {"light": "#FFFFFF", "dark": "#000000"}})");
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Dark);
    EXPECT_EQ(table.color(QStringLiteral("A"))->name(), QStringLiteral("#000000"));
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    EXPECT_EQ(table.color(QStringLiteral("A"))->name(), QStringLiteral("#FFFFFF"));
}

TEST(NamedColorsTest, UnreadableEntriesAreReportedAndSkipped)
{
    QStringList errors;
    const NamedColors table = NamedColors::fromJson(
        R"({"Good": {"light": "#11223380"}, "Bad": {"light": "red"}, "Short": {"light": "#123"}})", &errors);
    EXPECT_TRUE(table.contains(QStringLiteral("Good")));
    // Good has no dark value, so a Dark lookup falls back to the light one, and that gap is not
    // counted among the errors below.
    EXPECT_EQ(table.color(QStringLiteral("Good"), NamedColors::Appearance::Dark)->name(), QStringLiteral("#11223380"));
    EXPECT_FALSE(table.contains(QStringLiteral("Bad")));
    EXPECT_FALSE(table.contains(QStringLiteral("Short")));
    EXPECT_EQ(errors.size(), 2);

    errors.clear();
    EXPECT_TRUE(NamedColors::fromJson("[1, 2", &errors).names().isEmpty());
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
