#pragma once

#include "CalendarArchiveData.h"

#include <QtGlobal>

#include <optional>
#include <set>
#include <vector>

class Project;

// Everything a project's time lines are built from: the calendars, which of
// them are in use, the people's rates and calendars and the start they are
// built around. Two plans with equal inputs get time lines that give the
// same answers, so a restore may hand the old plan's lines to the new one.
struct TimeLinesInputs {
    struct Person {
        qint64 id = 0;
        double unit = 0.0;
        double productivity = 0.0;
        std::optional<qint64> calendarID;
        std::optional<qint64> useCalendarID;
        friend bool operator==(const Person&, const Person&) = default;
    };

    std::optional<double> start;
    std::optional<qint64> calendarUID;
    std::vector<CalendarArchiveData> calendars;
    std::vector<Person> people;
    // The calendars of the people assigned to some item.
    std::set<qint64> assignedCalendars;

    // The inputs of a fresh build over the plan as it stands; nothing for a
    // plan of the older model, whose calendar lives in the settings.
    static std::optional<TimeLinesInputs> of(const Project& project);
    friend bool operator==(const TimeLinesInputs&, const TimeLinesInputs&) = default;
};
