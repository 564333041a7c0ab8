#pragma once

#include <QtGlobal>

// The kind of a block of time in the calendar editors. The editors make
// only non-working and regular blocks; extra time differs only in colour.
enum class CalendarIntervalType : quint8 {
    NonWorking = 0,
    Regular = 1,
    Extra = 2,
};
