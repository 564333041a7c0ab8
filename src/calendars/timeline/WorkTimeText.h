#pragma once

#include <QString>

class CVCalendar;

// The text of a day's working time as the editors' labels show it: in
// calendar time with the project's duration units.
class WorkTimeText {
public:
    // Empty without a calendar, a document or project settings.
    static QString of(const CVCalendar* calendar, double seconds);
};
