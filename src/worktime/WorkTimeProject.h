#pragma once

#include <QString>

#include <optional>
#include <vector>

class CVCalendar;
class WorkTimeItem;
class WorkTimeStaff;

// What the working-time records and the time lines need of the project.
class WorkTimeProject {
public:
    virtual ~WorkTimeProject() = default;

    // The project's calendar with that id (usedCopyCalendar false), or the
    // calendar editor's working copy of it (true); null when there is none.
    virtual CVCalendar* calendaFromID(qint64 id, bool usedCopyCalendar) const = 0;
    // The project's calendars in the order they were added; empty for a
    // project of the older single-calendar model.
    virtual std::vector<CVCalendar*> calendars() const = 0;
    // The calendar that schedules the project; absent while it is built.
    virtual std::optional<qint64> calendarUID() const = 0;
    virtual qint64 calendarCurID() const = 0;
    virtual void setCalendarCurID(qint64 value) = 0;
    // A title for a new calendar that no working copy has yet.
    virtual QString newCaledarName() const = 0;

    virtual std::optional<double> startDate() const = 0;
    // The person with that id; null for a material or an unknown id.
    virtual WorkTimeStaff* staffFromID(qint64 id) const = 0;
    // Every person of the project, in the project's order.
    virtual std::vector<WorkTimeStaff*> projectStaff() const = 0;
    // Every item of the project.
    virtual std::vector<WorkTimeItem*> projectTasks() const = 0;
};
