#pragma once

#include <QString>

#include <optional>

class CVCalendar;

// What the working-time records need of the project: its calendars by id,
// its own calendar and the calendar id counter.
class WorkTimeProject {
public:
    virtual ~WorkTimeProject() = default;

    // The project's calendar with that id (usedCopyCalendar false), or the
    // calendar editor's working copy of it (true); null when there is none.
    virtual CVCalendar* calendaFromID(qint64 id, bool usedCopyCalendar) const = 0;
    // The calendar that schedules the project; absent while it is built.
    virtual std::optional<qint64> calendarUID() const = 0;
    virtual qint64 calendarCurID() const = 0;
    virtual void setCalendarCurID(qint64 value) = 0;
    // A title for a new calendar that no working copy has yet.
    virtual QString newCaledarName() const = 0;
};
