#pragma once

#include <QtGlobal>

// The unit of one period of the chart's time axis. The numbers are the ones
// archives store and the settings keep; other numbers can arrive from an
// archive and are read where they are used (a day's width, a blank title).
enum class TimeMode : quint64 { Day = 0, Week = 1, Month = 2, Year = 3 };

constexpr quint64 storedTimeMode(TimeMode mode) { return static_cast<quint64>(mode); }
constexpr TimeMode timeModeFromStored(quint64 stored) { return static_cast<TimeMode>(stored); }
constexpr bool isKnownTimeMode(TimeMode mode) { return mode <= TimeMode::Year; }
