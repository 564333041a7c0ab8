#pragma once

#include "CVException.h"
#include "CVWeekDay.h"
#include "CalendarArchiveData.h"
#include "DefaultDayIntervals.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class WorkTimeDocument;
class WorkTimeStaff;

// A working-time calendar: the working intervals of each week day and of
// dated exceptions. Whatever it does not set itself it takes from its base
// calendar (`baseCalendarID`), which may follow another in turn.
//
// Calendars live in their project's store and are never moved or copied in
// place: `copy()` makes an independent deep copy.
class CVCalendar {
public:
    using Intervals = std::vector<TimeIntervale>;
    using BoundaryList = std::vector<DateComponents>;
    // The older single-calendar model: week day -> intervals (a day not in it
    // is off), special working days with their intervals, and days off.
    using WorkingPlan = std::map<qint64, Intervals>;
    using SpecialDays = std::vector<std::pair<DateComponents, Intervals>>;

    CVCalendar(const CVCalendar&) = delete;
    CVCalendar& operator=(const CVCalendar&) = delete;

    // A base calendar with copies of the project calendar's week and exceptions.
    static std::unique_ptr<CVCalendar> initWithDocument(WorkTimeDocument* document);
    // A new calendar following the calendar `calID` and copying its week and
    // exceptions; nothing (and no id taken) when there is no such calendar.
    static std::unique_ptr<CVCalendar> initWithDocumentCalID(WorkTimeDocument* document, qint64 calID,
                                                             bool usedCopyCalendar);
    // A person's own calendar, following the project calendar.
    static std::unique_ptr<CVCalendar> initWithResource(WorkTimeStaff& resource, WorkTimeDocument* document);
    // "Standard": Monday to Friday 08:00-12:00 and 13:00-17:00 in the older model.
    static std::unique_ptr<CVCalendar> initWithDefaults(WorkTimeDocument* document);
    static std::unique_ptr<CVCalendar> initWithDefaultsCalendarID(WorkTimeDocument* document, qint64 calendarID,
                                                                  bool usedCopyCalendar);
    // "24 Hours": every day works all day.
    static std::unique_ptr<CVCalendar> initWithDefaults24(WorkTimeDocument* document);
    // "Night Shift": Monday to Friday 00:00-08:00.
    static std::unique_ptr<CVCalendar> initWithDefaultsNight(WorkTimeDocument* document);
    // Rebuilds a stored calendar, completing and repairing what is missing.
    static std::unique_ptr<CVCalendar> initWithFactoryObject(const CalendarArchiveData& factory,
                                                             WorkTimeDocument* document);
    // The calendar's stored values; reading them back gives an equal calendar.
    CalendarArchiveData archiveData() const;
    // The repair of a read week that has no working time, which reading
    // applies to the week a calendar ends up with: true when a day was made
    // working. The caller renews the week pattern.
    bool keepAWorkingDay();
    // A calendar of the current model made from one of the older model.
    static std::unique_ptr<CVCalendar> newCalendarFromOldCalendar(const CVCalendar& oldCalendar,
                                                                  WorkTimeDocument* document);
    std::unique_ptr<CVCalendar> copy() const;

    static Intervals standartIntervals();
    static Intervals standartInterval();
    static Intervals standartIntervals24();
    static Intervals standartIntervalsNight(qint64 day);

    WorkTimeDocument* document() const { return m_document; }
    void setDocument(WorkTimeDocument* document) { m_document = document; }
    bool isBaseCalendar() const { return m_isBaseCalendar; }
    void setIsBaseCalendar(bool value) { m_isBaseCalendar = value; }
    const std::optional<QString>& title() const { return m_title; }
    void setTitle(std::optional<QString> value) { m_title = std::move(value); }
    qint64 uniqueID() const { return m_uniqueID; }
    void setUniqueID(qint64 value) { m_uniqueID = value; }
    const std::optional<qint64>& baseCalendarID() const { return m_baseCalendarID; }
    void setBaseCalendarID(std::optional<qint64> value) { m_baseCalendarID = value; }

    const std::vector<CVWeekDay>& weekDays() const { return m_weekDays; }
    // Unchecked access, for building and reading calendars; edits of the week
    // go through the editing operations below.
    std::vector<CVWeekDay>& weekDays() { return m_weekDays; }
    void setWeekDays(std::vector<CVWeekDay> value) { m_weekDays = std::move(value); }
    // A working day without intervals: it follows the base calendar, so the
    // week keeps whatever working time it had.
    CVWeekDay& addWeekDay(qint64 day);

    // --- Editing the week. A week must keep at least one day with working
    // time, its own or its base calendar's: an edit that would take the last
    // one from this calendar, or from a calendar of the project that follows
    // it, answers false and leaves the week as it was. Exceptions are dated
    // and never count against this rule. A successful edit renews the week
    // pattern.
    bool removeWeekDay(qint64 day);
    bool setWeekDayWorking(qint64 day, bool working);
    bool setWeekDayWorkingTimes(qint64 day, Intervals intervals);
    bool replaceWeekDays(std::vector<CVWeekDay> days);
    // True when some week day has working time through the base chain.
    bool hasWorkingWeekDay() const;

    // Kept in ascending order of first day (a stable order).
    const std::vector<CVException>& exceptions() const { return m_exceptions; }
    void setExceptions(std::vector<CVException> value);
    // For editing in place; the list is put back in order afterwards by
    // `sortExceptions`, and date lookups stay right meanwhile.
    std::vector<CVException>& exceptionsForEditing();
    void sortExceptions();
    CVException& addException(double fromDate, double endDate);
    bool removeException(double date);

    const std::optional<WorkingPlan>& workingPlanCalendar() const { return m_workingPlanCalendar; }
    void setWorkingPlanCalendar(std::optional<WorkingPlan> value) { m_workingPlanCalendar = std::move(value); }
    const std::optional<SpecialDays>& workDayExceptions() const { return m_workDayExceptions; }
    void setWorkDayExceptions(std::optional<SpecialDays> value) { m_workDayExceptions = std::move(value); }
    const std::optional<std::vector<DateComponents>>& restDays() const { return m_restDays; }
    void setRestDays(std::optional<std::vector<DateComponents>> value) { m_restDays = std::move(value); }

    // The week pattern is derived from the week days and their base calendars
    // and rebuilt only on request, after those change.
    const DefaultDayIntervals& weekIntervals() const { return m_weekIntervals; }
    void refreshWeekIntervals() const { m_weekIntervals.setIntervals(); }

    // Equal titles, base calendar, base flag, exceptions (title, dates,
    // working flag, intervals) and week days. Absent titles equal absent ones.
    bool isEqualToCalendar(const CVCalendar& other) const;
    // The same without the calendar's and the exceptions' titles.
    bool isEqualTimeToCalendar(const CVCalendar& other) const;
    // True when the calendar adds nothing to its base calendar.
    bool useBaseCalendar() const;

    // --- The calendar's own data, without its base calendars. Dates are time
    // points; week days run 1 Sunday .. 7 Saturday.
    // The own exception covering the date. Where exceptions overlap, the one
    // that starts first answers (of two starting together, the earlier in the list).
    const CVException* exceptionInDay(double date) const;
    bool isRestDay(double date) const;
    const Intervals& exceptionInDayIntervals(double date) const;
    BoundaryList exceptionInDayComponents(double date) const;
    const CVWeekDay* weekDay(qint64 day) const;
    CVWeekDay* weekDay(qint64 day);
    const Intervals& weekDayIntervals(qint64 day) const;
    BoundaryList weekDayIntrevalComponents(qint64 day) const;
    bool isRestWeekDayBool(qint64 day) const;
    const Intervals& allIntervals(double date) const;
    std::vector<const CVException*> allException() const;

    // --- Walks up the base chain (usedCopyCalendar: among the calendar
    // editor's working copies). A chain that comes back to a calendar it
    // passed stops there.
    const CVCalendar* baseCalendar(bool usedCopyCalendar) const;
    const CVException* exceptionDayDeepening(double date, bool usedCopyCalendar) const;
    bool isExceptionDayDeepening(double date, bool usedCopyCalendar) const;
    bool isRestDayDeepening(double date, bool usedCopyCalendar) const;
    const Intervals& exceptionInDayIntervalsDeepening(double date, bool usedCopyCalendar) const;
    BoundaryList exceptionInDayComponentsDeepening(double date, bool usedCopyCalendar) const;
    const Intervals& weekDayIntervalsDeepening(qint64 day, bool usedCopyCalendar) const;
    BoundaryList weekDayIntrevalComponentsDeepening(qint64 day, bool usedCopyCalendar) const;
    const Intervals& weekDayIntervalsDeepeningAll(qint64 day, bool usedCopyCalendar) const;

    // --- Walks that start at the base calendar and never read this one's data.
    bool isRestDayBaseCalendar(double date, bool usedCopyCalendar) const;
    const Intervals& exceptionInDayIntervalsBaseCalendar(double date, bool usedCopyCalendar) const;
    const Intervals& weekDayIntervalsBaseCalendar(qint64 day, bool usedCopyCalendar) const;
    bool isRestWeekDayBaseCalendarBool(qint64 day, bool usedCopyCalendar) const;

    // The working intervals of a date through the whole chain.
    const Intervals& allIntervalsDeepening(double date, bool usedCopyCalendar) const;
    BoundaryList allDateComponentsDeepening(double date, bool usedCopyCalendar) const;
    std::vector<const CVException*> exceptionsBaseCaledar(bool usedCopyCalendar) const;
    std::vector<const CVException*> allExceptionDeepeningWithUsedCopyCalendar(bool usedCopyCalendar) const;

    // The start and end times of the intervals, each time once, in order of appearance.
    static BoundaryList boundaryList(const Intervals& intervals);
    // True when some exception of the list lies entirely within the period.
    static bool exceptionInPeriod(double startDate, double endDate, const std::vector<const CVException*>& exceptions);

    // --- The older model read as the current one.
    std::vector<CVWeekDay> weekDaysFromOld() const;
    std::vector<CVException> exceptionsDaysFromOld() const;

    // The project's other calendars built on this one, at any depth.
    std::vector<const CVCalendar*> followers() const;

private:
    explicit CVCalendar(WorkTimeDocument* document);

    static std::unique_ptr<CVCalendar> make(WorkTimeDocument* document);
    static std::unique_ptr<CVCalendar> makeStandard(WorkTimeDocument* document, const CVCalendar* weekFrom);
    qint64 takeFreshID() const;
    static const CVCalendar* projectCalendarOf(const WorkTimeDocument* document);
    void copyWeekAndExceptionsFrom(const CVCalendar* source);
    // Applies an edit of the week unless it takes the last working day from
    // this calendar or a follower (see the editing operations).
    bool editWeek(const std::function<void()>& edit);
    void finish();
    bool isEqual(const CVCalendar& other, bool compareTitles) const;
    void invalidateExceptionIndex() { m_exceptionIndexValid = false; }
    void buildExceptionIndex() const;
    template <typename Visit>
    void walkChain(bool includeSelf, bool usedCopyCalendar, Visit visit) const;
    // The intervals of the first calendar up the chain whose record (given by
    // recordOf) decides: none when it is off, its intervals when it works with
    // some; a working record without intervals leaves it to the base.
    template <typename RecordOf>
    const Intervals& decidingIntervals(bool usedCopyCalendar, RecordOf recordOf) const;

    WorkTimeDocument* m_document = nullptr;
    bool m_isBaseCalendar = true;
    std::optional<SpecialDays> m_workDayExceptions;
    std::optional<WorkingPlan> m_workingPlanCalendar;
    std::optional<std::vector<DateComponents>> m_restDays;
    std::optional<QString> m_title;
    qint64 m_uniqueID = 0;
    std::optional<qint64> m_baseCalendarID;
    std::vector<CVWeekDay> m_weekDays;
    std::vector<CVException> m_exceptions;
    mutable DefaultDayIntervals m_weekIntervals{this};

    // Date lookups over the exceptions, whatever order the list is in: the
    // positions by first day and, along them, the latest last day so far.
    mutable std::vector<int> m_exceptionOrder;
    mutable std::vector<double> m_latestEnd;
    mutable bool m_exceptionIndexValid = false;
};
