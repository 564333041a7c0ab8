#pragma once

#include <QString>

#include <optional>

// What the working-time records need of a person resource.
class WorkTimeStaff {
public:
    virtual ~WorkTimeStaff() = default;

    virtual qint64 uniqueID() const = 0;
    virtual QString title() const = 0;
    // The person's maximum units in percent (100: one full-time person).
    virtual double unit() const = 0;
    // Percent; 100 is normal.
    virtual double productivity() const = 0;
    // The person's own calendar.
    virtual std::optional<qint64> calendarID() const = 0;
    virtual void setCalendarID(qint64 calendarID) = 0;
    // The calendar in effect: the base calendar when the own one adds nothing to it.
    virtual std::optional<qint64> useCalendarID() const = 0;
};
