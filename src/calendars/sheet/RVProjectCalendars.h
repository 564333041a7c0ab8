#pragma once

#include "RVCalendarDictionaryItem.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CVCalendar;
class Project;
class Staff;

// The page the calendars dialog shows.
enum class CalendarEditMode : quint8 { Regular = 0, Exceptions = 1 };
// The kind of calendar the add menu asks for.
enum class RVCalendarsAddMenuComplited : quint8 { Base = 0, Resource = 1 };
// The row context menu's actions.
enum class RVCalendarsContextAction : quint8 { Rename = 0, SetDefault = 1 };

// The calendars dialog's state and commands, without widgets. Opening copies
// every calendar of the project into its working copies, and every command
// works on those; OK puts the changed, new and deleted calendars into the
// project as one undo step, Cancel leaves the project as it was. Calendars
// are named by id and looked up again after every change.
class RVProjectCalendars {
public:
    static constexpr int MaxTitleLength = 255;
    static constexpr int HeaderRowHeight = 25;
    static constexpr int CalendarRowHeight = 30;
    static constexpr int SeparatorRowHeight = 15;

    // Makes the working copies and selects the first base calendar.
    explicit RVProjectCalendars(Project& project);
    // Neither OK nor Cancel: the dialog went away, which cancels.
    ~RVProjectCalendars();
    RVProjectCalendars(const RVProjectCalendars&) = delete;
    RVProjectCalendars& operator=(const RVProjectCalendars&) = delete;

    Project& project() const { return m_project; }
    bool isFinished() const { return m_finished; }

    // --- The list: "Base calendars", the base calendars by id,
    // the separator, "Resources calendars", people's calendars by title.
    const std::vector<RVCalendarDictionaryItem>& calendarsArray() const { return m_calendarsArray; }
    void rebuildCalendarRows();
    // -1 when no row shows the calendar.
    int rowOfCalendar(qint64 id) const;
    bool isSelectableRow(int row) const;
    int heightOfRow(int row) const;
    // The calendar of a row, or null for a header, the separator or no row.
    CVCalendar* calendarAtRow(int row) const;
    CVCalendar* calendar(qint64 id) const;
    // The text a row shows: a header's, or the calendar's title ("Calendar"
    // when it has none or an empty one).
    QString rowTitle(int row) const;
    static QString displayTitle(const CVCalendar& calendar);
    bool isDefaultCalendar(qint64 id) const;
    const std::optional<qint64>& startDefaultCalendar() const { return m_startDefaultCalendar; }

    // --- Selection.
    CVCalendar* currentCalendar() const;
    const std::optional<qint64>& currentCalendarID() const { return m_currentCalendarID; }
    // False (and nothing changes) for a header, the separator or no row.
    bool selectRow(int row);
    bool selectCalendar(qint64 id);
    bool isResourceCalendar(qint64 id) const;

    // --- The base-calendar pop-up of a person's calendar.
    const std::vector<RVCalendarDictionaryItem>& popUpItems() const { return m_popUpItems; }
    void fillBaseCalendarPopup();
    // The entry of the current calendar's base calendar, or -1.
    int selectBaseLineItem() const;
    // Gives the current calendar the entry's calendar as its base, which
    // drops its own week and exceptions; choosing the base it has changes
    // nothing. True when it changed.
    bool changeBaseCalendar(int index);
    // The current calendar takes its week, or its exceptions, wholly from
    // its base calendar. False (nothing changes) without a base calendar.
    bool resetWeekToBaseCalendar();
    bool resetExceptionsToBaseCalendar();

    // --- Commands.
    // The base calendars the add menu offers, in the working copies' order.
    std::vector<qint64> addMenuBaseCalendars() const;
    // A new base calendar (from the default calendar's week, or following
    // `baseID`), or a new person's calendar; the person enters the project
    // on OK. Selects the calendar and answers its id.
    std::optional<qint64> addCalendar(RVCalendarsAddMenuComplited kind, std::optional<qint64> baseID = std::nullopt);
    // A base calendar that is not the default, that no calendar follows and
    // that no resource uses as its own.
    bool canDeleteCalendar(qint64 id) const;
    // Deletes the calendar when it may go and selects the default calendar.
    bool deleteCalendar(qint64 id);
    // The title of that calendar. Control characters are dropped and the text
    // is cut to 255 characters; text equal to what the row showed changes
    // nothing. True when the title changed.
    bool renameCalendar(qint64 id, const QString& text);
    // Makes the calendar the default (the project calendar on OK).
    bool setDefaultCalendar(qint64 id);
    static QString cleanTitle(const QString& text);
    // Resource calendar titles: runs of digits compare as numbers,
    // case-sensitive, no locale.
    static bool titleLess(const QString& a, const QString& b);

    // --- Ending. OK: true when it took an undo step. Both drop the copies.
    bool applyCalendarChanges();
    void cancelCalendarChanges();

private:
    std::vector<CVCalendar*> copies() const;
    QString newPersonName() const;
    // Selects the default calendar, else the first calendar row.
    void selectDefaultCalendar();
    void finish(bool restoreCounters);

    Project& m_project;
    std::optional<qint64> m_startDefaultCalendar;
    std::optional<qint64> m_currentCalendarID;
    std::vector<RVCalendarDictionaryItem> m_calendarsArray;
    std::vector<RVCalendarDictionaryItem> m_popUpItems;
    // People added in the dialog: they and their calendars' copies enter
    // the project on OK.
    std::vector<std::unique_ptr<Staff>> m_addedResources;
    // Deleted copies stay alive until the dialog ends: a page may still
    // point at one while it is handed the next calendar.
    std::vector<std::unique_ptr<CVCalendar>> m_deleted;
    qint64 m_startResoursceId = 0;
    qint64 m_startCalendarCurID = 0;
    bool m_finished = false;
};
