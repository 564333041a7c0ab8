/*
 * Converts colours from bytes, mixes them and formats them as hex, component by component and
 * without clamping.
 */
#include "Color.h"

#include <cmath>

Color Color::fromBytes(int red, int green, int blue, int alpha)
{
    return Color{static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                 static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
}

Color Color::blended(const Color& other, double fraction) const
{
    const auto mix = [fraction](float from, float to) {
        // Fractions 0 and 1 give back either end exactly, so the result still compares equal to
        // it.
        return static_cast<float>(static_cast<double>(from) * (1.0 - fraction) + static_cast<double>(to) * fraction);
    };
    return Color{mix(red, other.red), mix(green, other.green), mix(blue, other.blue), mix(alpha, other.alpha)};
}

QString Color::name() const
{
    const auto byte = [](float component) {
        // Rounds to nearest: 0.5 gives 127.5, then 128, written "80".
        return QStringLiteral("%1").arg(static_cast<int>(std::lround(component * 255.0f)), 2, 16, QLatin1Char('0'));
    };
    QString text = QLatin1Char('#') + byte(red) + byte(green) + byte(blue);
    // Tests the float, not the byte: alpha 0.999 still appends "FF".
    if (alpha != 1.0f)
        text += byte(alpha);
    return text.toUpper();
}

bool isColorEqualToColor(const std::optional<Color>& a, const std::optional<Color>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}
