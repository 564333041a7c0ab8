#pragma once

#include "DateComponents.h"

#include <QString>

#include <optional>
#include <vector>

// The stored values of a calendar and of its parts, as a document, an undo
// snapshot or a baseline carries them. Anything may be missing or
// inconsistent in a file; the calendar reader completes and repairs it.
struct TimeIntervaleArchiveData {
    std::optional<DateComponents> beginning;
    std::optional<DateComponents> end;

    friend bool operator==(const TimeIntervaleArchiveData&, const TimeIntervaleArchiveData&) = default;
};

struct WeekDayArchiveData {
    std::vector<TimeIntervaleArchiveData> workingTimes;
    bool isDayWorking = false;
    qint64 dayType = 0;

    friend bool operator==(const WeekDayArchiveData&, const WeekDayArchiveData&) = default;
};

struct ExceptionArchiveData {
    std::vector<TimeIntervaleArchiveData> workingTimes;
    bool isDayWorking = false;
    std::optional<QString> title;
    std::optional<double> fromDate;
    std::optional<double> toDate;

    friend bool operator==(const ExceptionArchiveData&, const ExceptionArchiveData&) = default;
};

struct CalendarArchiveData {
    // The older single-calendar model: paired by position.
    std::vector<qint64> workingPlanCalendarKeys;
    std::vector<std::vector<TimeIntervaleArchiveData>> workingPlanCalendarValues;
    std::vector<DateComponents> workDayExceptionsKeys;
    std::vector<std::vector<TimeIntervaleArchiveData>> workDayExceptionsValuas;
    std::vector<DateComponents> restDays;

    std::optional<bool> isBaseCalendar;
    std::optional<QString> title;
    std::optional<qint64> uniqueID;
    std::optional<qint64> baseCalendarID;
    std::vector<WeekDayArchiveData> workWeekDays;
    std::vector<ExceptionArchiveData> workExceptions;

    friend bool operator==(const CalendarArchiveData&, const CalendarArchiveData&) = default;
};
