#pragma once

#include "MSPCalendar.h"
#include "MSPLog.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// One working interval of a day in seconds since midnight; an end of
// SecondsPerDay is the end of the day.
struct MSPWorkInterval {
    int begin = 0;
    int end = 0;

    bool operator==(const MSPWorkInterval&) const = default;
};

// A regular week day of a calendar: working with its intervals (none: as
// its base calendar has them), or off.
struct MSPWeekDayRule {
    int dayType = 1; // 1 Sunday .. 7 Saturday
    bool working = true;
    std::vector<MSPWorkInterval> intervals;

    bool operator==(const MSPWeekDayRule&) const = default;
};

// A run of whole days with working time of their own.
struct MSPDatedRule {
    QDate from;
    QDate to;
    bool working = false;
    std::optional<QString> name;
    std::vector<MSPWorkInterval> intervals;

    bool operator==(const MSPDatedRule&) const = default;
};

// What a calendar element says about working time, read into plain rules:
// the regular week and the dated exceptions with their recurrences laid out
// as runs of days. Whatever cannot be read is left out with a log line.
class MSPCalendarRules {
public:
    static constexpr qsizetype MaxDatedRules = 100000;
    // The days the recurring exceptions of one file may step through when
    // they are laid out, some nine centuries of every day.
    static constexpr qint64 MaxLaidOutDays = 1000000;

    // Sorted by begin, then end (a strict weak order, unlike an order by
    // begin against end); an interval without both times, or ending before
    // it begins, is left out. An end of "00:00:00", "24:00:00" or "23:59:59"
    // is the day's end.
    static std::vector<MSPWorkInterval> intervals(const MSPWorkingTimes& workingTimes, MSPLog* log = nullptr);
    // The element for the intervals, sorted alike, the day's end written as
    // "00:00:00"; nothing when there are no intervals.
    static std::optional<MSPWorkingTimes> workingTimes(std::vector<MSPWorkInterval> intervals);

    // The days 1 to 7 the calendar sets. DayWorking 0 is a day off (kept, so
    // that it does not fall back on the base calendar); DayWorking 1 without
    // intervals is a working day with its base calendar's times. The first
    // element for a day counts.
    static std::vector<MSPWeekDayRule> weekDays(const MSPCalendar& calendar, MSPLog* log = nullptr);

    // The exceptions on the days from `rangeFrom` to `rangeTo`: those of the
    // Exceptions element with their recurrence laid out, or, in files of
    // the older form without it, the week days of DayType 0 with their
    // periods. Runs of consecutive days come out as one rule each, in order
    // of first day.
    // Laying them out spends from `budget`, shared by the calendars of a
    // file, or from one of MaxLaidOutDays for this calendar alone.
    static std::vector<MSPDatedRule> exceptions(const MSPCalendar& calendar, QDate rangeFrom, QDate rangeTo,
                                                MSPLog* log = nullptr, qint64* budget = nullptr);
    // The days one Exception element covers, from `rangeFrom` to `rangeTo`.
    // Each day looked at spends one of `budget`, when given; the walk ends
    // when it is spent, leaving it below 0.
    static std::vector<QDate> occurrences(const MSPException& exception, QDate rangeFrom, QDate rangeTo,
                                          MSPLog* log = nullptr, qint64* budget = nullptr);
    // The first and last day of an Exception element (one of them serves
    // for both); nothing, with a log line, when it has neither or ends
    // before it begins.
    static std::optional<std::pair<QDate, QDate>> period(const MSPException& exception, MSPLog* log = nullptr);
    // Whether the exception covers every day of its period, with nothing to
    // lay out.
    static bool everyDay(const MSPException& exception);
};
