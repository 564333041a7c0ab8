#pragma once

// Colours as the chart's views paint them, for tests that read pixels.

#include "NamedColors.h"

#include <QColor>

#include <cstdlib>

namespace BandColors {

// A named colour of the chart's palette; magenta when the name is unknown,
// so that a wrong name shows in the comparison.
inline QColor named(const char* name)
{
    const auto color = NamedColors::shared().color(QString::fromLatin1(name));
    return color ? QColor::fromRgbF(color->red, color->green, color->blue, color->alpha) : QColor(Qt::magenta);
}

// A named colour as the resource band shows it: at 0.9 opacity over the
// chart's fill.
inline QColor inBand(const char* name)
{
    const QColor color = named(name);
    const QColor base = named("GantFillColor");
    const auto mix = [](double c, double b) { return 0.9 * c + 0.1 * b; };
    return QColor::fromRgbF(mix(color.redF(), base.redF()), mix(color.greenF(), base.greenF()),
                            mix(color.blueF(), base.blueF()));
}

// Whether two colours differ by at most `tolerance` in each channel.
inline bool near(QColor a, QColor b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace BandColors
