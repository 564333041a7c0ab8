#pragma once

#include "CVCalendar.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The calendars of one project: owned here, kept by id and in the order they
// were added, with the project calendar's id, the calendar id counter and,
// while the calendar editor works, its working copies.
class CalendarStore {
public:
    // The project's calendars in the order they were added.
    std::vector<CVCalendar*> calendars() const;
    CVCalendar* calendar(qint64 id) const;
    // The working copy when usedCopyCalendar is true; null when the id (or
    // the set of working copies) is not there.
    CVCalendar* calendaFromID(qint64 id, bool usedCopyCalendar) const;

    // Stores the calendar under its id, replacing one with the same id.
    CVCalendar* addCalendar(std::unique_ptr<CVCalendar> calendar);
    std::unique_ptr<CVCalendar> removeCalendar(qint64 id);
    int count() const { return static_cast<int>(m_order.size()); }

    const std::optional<qint64>& calendarUID() const { return m_calendarUID; }
    void setCalendarUID(std::optional<qint64> id) { m_calendarUID = id; }
    CVCalendar* projectCalendar() const { return m_calendarUID ? calendar(*m_calendarUID) : nullptr; }
    qint64 calendarCurID() const { return m_calendarCurID; }
    void setCalendarCurID(qint64 value) { m_calendarCurID = value; }

    // The calendar editor's working copies: made from every calendar, edited
    // freely, then dropped.
    void makeWorkingCopies();
    bool hasWorkingCopies() const { return m_copies.has_value(); }
    std::vector<CVCalendar*> workingCopies() const;
    void addWorkingCopy(std::unique_ptr<CVCalendar> calendar);
    // Takes the copy out of the working set (to delete it, or to make it a
    // live calendar); null when there is none with that id.
    std::unique_ptr<CVCalendar> removeWorkingCopy(qint64 id);
    void dropWorkingCopies() { m_copies.reset(); }

private:
    std::unordered_map<qint64, std::unique_ptr<CVCalendar>> m_calendars;
    std::vector<qint64> m_order;
    struct Copies {
        std::unordered_map<qint64, std::unique_ptr<CVCalendar>> byID;
        std::vector<qint64> order;
    };
    std::optional<Copies> m_copies;
    std::optional<qint64> m_calendarUID;
    qint64 m_calendarCurID = 0;
};
