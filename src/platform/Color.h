#pragma once

#include <QString>

#include <optional>

// A colour of the model: red, green, blue and alpha in [0, 1], held in single
// precision. Two colours are equal only when all four components are
// exactly equal, which is how palette colours are recognised.
struct Color {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;

    // Components given as bytes (0-255), each divided by 255 in single precision.
    static Color fromBytes(int red, int green, int blue, int alpha = 255);

    // This colour mixed with `other` by `fraction` (0 keeps this colour,
    // 1 gives `other`), component by component including alpha.
    Color blended(const Color& other, double fraction) const;

    // "#RRGGBB", or "#RRGGBBAA" when not opaque.
    QString name() const;

    friend bool operator==(const Color& a, const Color& b) = default;
};

// True when both are absent, or both are present and equal.
bool isColorEqualToColor(const std::optional<Color>& a, const std::optional<Color>& b);
