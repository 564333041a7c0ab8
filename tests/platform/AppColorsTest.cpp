/*
 * Checks the shared palette exactly: the stored component values, the border and completion
 * colours found for a fill, and comparisons in which a colour is absent. A fill equal to a palette
 * entry gets that entry's own partner colours, and another fill gets a darkened blend of itself.
 * The tests read the one object from AppColors::shared() through const references, so they do not
 * depend on their order.
 */
#include "AppColors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AppColorsTest, PaletteComponentsAreBytesOver255InSinglePrecision)
{
    const AppColors& colors = AppColors::shared();
    const Color& first = colors.defaultTaskColor();
    EXPECT_EQ(first.red, 91.0f / 255.0f);
    // Widening the float to double shows how the division was done. 91/255 computed in double
    // would be 0.35686274509803922, so this value holds only if the quotient was rounded to single
    // precision.
    EXPECT_EQ(static_cast<double>(first.red), 0.35686275362968445);
    EXPECT_EQ(first.alpha, 1.0f);
    EXPECT_EQ(first.name(), QStringLiteral("#5BAFEE"));

    const char* fills[] = {"#5BAFEE", "#5489DC", "#967ADC", "#8CC152", "#F6BB42", "#DA4453", "#D770AD", "#AAB2BD"};
    const char* borders[] = {"#2990D9", "#1A64C5", "#7662B9", "#629724", "#E7A013", "#C41F30", "#B14C89", "#838992"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colors.defaultTaskColors()[i].name(), QLatin1String(fills[i]));
        EXPECT_EQ(colors.defaultTaskBorderColors()[i].name(), QLatin1String(borders[i]));
        EXPECT_EQ(colors.defaultTaskCompliteColors()[i], colors.defaultTaskBorderColors()[i]);
    }
    EXPECT_EQ(colors.defaultResourceColor(), colors.defaultTaskColor());
    EXPECT_EQ(colors.defaultTaskBorderColor().name(), QStringLiteral("#2990D9"));
    EXPECT_EQ(colors.defaultTaskCompliteColor().name(), QStringLiteral("#2990D9"));
}

TEST(AppColorsTest, PaletteFillsGetTheirOwnBorderAndCompletionColours)
{
    const AppColors& colors = AppColors::shared();
    EXPECT_EQ(colors.borderColorFrom(Color::fromBytes(0x5B, 0xAF, 0xEE))->name(), QStringLiteral("#2990D9"));
    EXPECT_EQ(colors.compliteColorFrom(Color::fromBytes(0x5B, 0xAF, 0xEE))->name(), QStringLiteral("#2990D9"));
    EXPECT_EQ(colors.borderColorFrom(Color::fromBytes(0xAA, 0xB2, 0xBD))->name(), QStringLiteral("#838992"));
    EXPECT_EQ(colors.compliteColorFrom(Color::fromBytes(0xAA, 0xB2, 0xBD))->name(), QStringLiteral("#838992"));
}

struct BlendCase {
    const char* label;
    Color fill;
    Color border;
    Color complite;
};

TEST(AppColorsTest, OtherFillsAreDarkenedByBlendingWithBlack)
{
    Color almostPalette = Color::fromBytes(91, 175, 238);
    // One step to the next float is enough to miss the palette entry, so the look-up must compare
    // components exactly and not by their rounded byte values.
    almostPalette.green = std::nextafter(almostPalette.green, 1.0f);
    const float g = almostPalette.green;
    // The border mixes in 20 percent opaque black and the completion colour 15 percent. Alpha is
    // blended too: 0.5 becomes 0.5 * 0.8 + 0.2 = 0.6 and 0.5 * 0.85 + 0.15 = 0.575. The casts in
    // the last case multiply in double and round once to float, which the exact comparison needs.
    const BlendCase cases[] = {
        {"white", Color{1, 1, 1, 1}, Color{0.8f, 0.8f, 0.8f, 1}, Color{0.85f, 0.85f, 0.85f, 1}},
        {"half transparent", Color{1, 0, 0.5f, 0.5f}, Color{0.8f, 0, 0.4f, 0.6f}, Color{0.85f, 0, 0.425f, 0.575f}},
        {"last bit off a palette colour", almostPalette,
         Color{static_cast<float>(almostPalette.red * 0.8), static_cast<float>(g * 0.8),
               static_cast<float>(almostPalette.blue * 0.8), 1},
         Color{static_cast<float>(almostPalette.red * 0.85), static_cast<float>(g * 0.85),
               static_cast<float>(almostPalette.blue * 0.85), 1}},
    };
    const AppColors& colors = AppColors::shared();
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(*colors.borderColorFrom(c.fill), c.border);
        EXPECT_EQ(*colors.compliteColorFrom(c.fill), c.complite);
    }
}

TEST(AppColorsTest, AbsentColours)
{
    const AppColors& colors = AppColors::shared();
    EXPECT_FALSE(colors.borderColorFrom(std::nullopt).has_value());
    EXPECT_FALSE(colors.compliteColorFrom(std::nullopt).has_value());
    EXPECT_TRUE(isColorEqualToColor(std::nullopt, std::nullopt));
    // One absent side makes the colours unequal, whichever side it is.
    EXPECT_FALSE(isColorEqualToColor(std::nullopt, colors.defaultTaskColor()));
    EXPECT_FALSE(isColorEqualToColor(colors.defaultTaskColor(), std::nullopt));
    EXPECT_TRUE(isColorEqualToColor(colors.defaultTaskColor(), Color::fromBytes(91, 175, 238)));
}

} // namespace
