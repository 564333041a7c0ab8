#pragma once

#include <QString>

// What the working-time records need of a person resource.
class WorkTimeStaff {
public:
    virtual ~WorkTimeStaff() = default;

    virtual QString title() const = 0;
    virtual void setCalendarID(qint64 calendarID) = 0;
};
