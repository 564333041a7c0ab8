#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// One row of the calendar list, or one entry of the base-calendar pop-up:
// a calendar named by its id, a section header or the separator.
struct RVCalendarDictionaryItem {
    enum class Kind : quint8 { Header, Calendar, Separator };

    Kind kind = Kind::Calendar;
    // A header's text; a pop-up entry's title (none when the calendar has none).
    std::optional<QString> title;
    qint64 calendarID = 0;

    bool isCalendar() const { return kind == Kind::Calendar; }
    bool operator==(const RVCalendarDictionaryItem&) const = default;
};
