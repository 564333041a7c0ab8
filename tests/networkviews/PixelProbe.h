/*
 * Compares colours channel by channel and turns one into text.
 */
#pragma once

#include <QColor>

#include <cstdlib>
#include <string>

// Colours compared with room for antialiasing.
inline bool near(QColor a, QColor b, int tolerance = 6)
{
    // The bound is inclusive: 100 against 106 passes, 107 fails; alpha is ignored.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

inline std::string describe(QColor color)
{
    return color.name().toStdString();
}
