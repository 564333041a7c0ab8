#pragma once

#include <optional>

// Calendar fields, any of which may be unset: a time of day (hour, minute,
// second), a day (year, month, day), or all of a point in time as the date
// helper reads it. Week days run from 1 (Sunday) to 7 (Saturday).
struct DateComponents {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> weekday;
    std::optional<int> weekOfYear;

    static DateComponents timeOfDay(int hour, int minute, int second)
    {
        DateComponents components;
        components.hour = hour;
        components.minute = minute;
        components.second = second;
        return components;
    }
    static DateComponents date(int year, int month, int day)
    {
        DateComponents components;
        components.year = year;
        components.month = month;
        components.day = day;
        return components;
    }

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};
