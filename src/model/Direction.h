#pragma once

#include <QtGlobal>

// The way a plan is scheduled: forward from its start, backward from its end.
// The numbers are what the archives store.
enum class Direction { Forward = 0, Backward = 1 };

// Archives hold the direction as a number; anything but backward reads as
// forward.
inline Direction directionFromStored(qint64 value)
{
    return value == static_cast<qint64>(Direction::Backward) ? Direction::Backward : Direction::Forward;
}

inline qint64 storedDirection(Direction direction)
{
    return static_cast<qint64>(direction);
}
