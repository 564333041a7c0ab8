#pragma once

#include <QtGlobal>

#include <limits>

// The index value that means "no such position" in searches over ordered
// records: the largest signed 64-bit integer.
inline constexpr qint64 NotFound = std::numeric_limits<qint64>::max();
