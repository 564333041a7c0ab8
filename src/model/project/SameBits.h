#pragma once

#include <QtGlobal>

#include <bit>

// The same bits: a kept answer of the time lines stands for another only when
// asked with exactly the same numbers (no tolerance, and -0 is not 0).
inline bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}
