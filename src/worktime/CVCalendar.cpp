/*
 * Tells which hours are worked on a date, from a calendar's week days and its dated exceptions,
 * with gaps filled by the chain of base calendars. The factory functions build a calendar on the
 * heap and close with finish(). Lookups within one calendar rest on exceptionInDay() and
 * weekDay(), and those that include base calendars go through walkChain(). Removing, replacing or
 * setting week days goes through editWeek(), which undoes a change that takes the last working
 * time from the calendar or from one based on it. Exceptions are searched through an index built
 * on demand, so a change to their list must invalidate it.
 */
#include "CVCalendar.h"

#include "DateHelper.h"
#include "TimePoint.h"
#include "WorkTimeDocument.h"
#include "WorkTimeProject.h"
#include "WorkTimeSettings.h"
#include "WorkTimeStaff.h"

#include <QCoreApplication>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace {

// The lookups return references, so "no working time" has to be an object that outlives the call.
// All of them share this one empty list.
const CVCalendar::Intervals& noIntervals()
{
    static const CVCalendar::Intervals none;
    return none;
}

// The week days the generated calendars list, Monday first.
constexpr qint64 WeekOrder[] = {2, 3, 4, 5, 6, 7, 1};

// Text without a translation comes back as it was passed in, so a calendar title is there in any
// language.
QString localized(const char* text)
{
    return QCoreApplication::translate("CVCalendar", text);
}

TimeIntervale intervalFromArchive(const TimeIntervaleArchiveData& stored)
{
    TimeIntervale interval;
    interval.setBeginning(stored.beginning);
    interval.setEnd(stored.end);
    return interval;
}

CVCalendar::Intervals intervalsFromArchive(const std::vector<TimeIntervaleArchiveData>& stored)
{
    CVCalendar::Intervals intervals;
    intervals.reserve(stored.size());
    for (const TimeIntervaleArchiveData& interval : stored)
        intervals.push_back(intervalFromArchive(interval));
    return intervals;
}

// The order of the intervals does not count, as both lists are compared sorted: 13-17, 8-12 equals
// 8-12, 13-17. How the hours are split does count: 8-17 differs from 8-12, 12-17, already by its
// size.
bool sameIntervals(const CVCalendar::Intervals& a, const CVCalendar::Intervals& b)
{
    if (a.size() != b.size())
        return false;
    const CVCalendar::Intervals left = sortedByBeginning(a);
    const CVCalendar::Intervals right = sortedByBeginning(b);
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i].beginningInterval() != right[i].beginningInterval()
            || left[i].endInterval() != right[i].endInterval())
            return false;
    }
    return true;
}

// Periods with the same first day compare as equal, so a stable sort leaves them in the order they
// were added. addException() finds its new entry by this.
bool stableByFirstDay(const CVException& a, const CVException& b)
{
    return a.fromDateInerval() < b.fromDateInerval();
}

} // namespace

CVCalendar::CVCalendar(WorkTimeDocument* document)
    : m_document(document)
{
}

std::unique_ptr<CVCalendar> CVCalendar::make(WorkTimeDocument* document)
{
    return std::unique_ptr<CVCalendar>(new CVCalendar(document));
}

// Hands out the project's counter and moves it on: with the counter at 7 the calendar gets 7 and
// the next one 8. It can be const because the counter belongs to the project. Without a project
// there is no counter and the ID is 0.
qint64 CVCalendar::takeFreshID() const
{
    WorkTimeProject* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return 0;
    const qint64 id = project->calendarCurID();
    project->setCalendarCurID(id + 1);
    return id;
}

// A missing document, project or project calendar all give null, which copyWeekAndExceptionsFrom()
// accepts and takes as nothing to copy.
const CVCalendar* CVCalendar::projectCalendarOf(const WorkTimeDocument* document)
{
    const WorkTimeProject* project = document ? document->project() : nullptr;
    if (!project || !project->calendarUID())
        return nullptr;
    return project->calendaFromID(*project->calendarUID(), false);
}

// The calendar's own ID must be set before this is called, because the copied exceptions are
// marked with it.
void CVCalendar::copyWeekAndExceptionsFrom(const CVCalendar* source)
{
    if (!source)
        return;
    m_weekDays = source->m_weekDays;
    std::vector<CVException> exceptions;
    exceptions.reserve(source->m_exceptions.size());
    // The copies belong to this calendar, which removing them relies on.
    for (const CVException& exception : source->m_exceptions) {
        exceptions.push_back(exception.copy());
        exceptions.back().setCalendarID(m_uniqueID);
    }
    setExceptions(std::move(exceptions));
}

// Runs when the week and the exceptions are filled in. It hands the calendar's own address to
// m_weekIntervals, which is why copy() calls it for the new object and does not copy that field.
void CVCalendar::finish()
{
    m_weekIntervals.setCalendar(this);
    m_weekIntervals.setIntervals();
}

std::unique_ptr<CVCalendar> CVCalendar::initWithDocument(WorkTimeDocument* document)
{
    auto calendar = make(document);
    calendar->m_uniqueID = calendar->takeFreshID();
    calendar->m_isBaseCalendar = true;
    calendar->copyWeekAndExceptionsFrom(projectCalendarOf(document));
    // The older-model fields are set but empty here, which differs from not being set at all.
    calendar->m_workDayExceptions.emplace();
    calendar->m_workingPlanCalendar.emplace();
    calendar->m_restDays.emplace();
    calendar->finish();
    return calendar;
}

// The new calendar is based on the source and also holds a copy of its week and exceptions. Days
// copied this way are decided here, so a later change to them in the source does not show through.
// An unknown ID returns null before an ID is used up.
std::unique_ptr<CVCalendar> CVCalendar::initWithDocumentCalID(WorkTimeDocument* document, qint64 calID,
                                                              bool usedCopyCalendar)
{
    WorkTimeProject* project = document ? document->project() : nullptr;
    const CVCalendar* source = project ? project->calendaFromID(calID, usedCopyCalendar) : nullptr;
    if (!source)
        return nullptr;
    auto calendar = make(document);
    // The project cannot be null at this point, as a source was found through it.
    calendar->m_title = project->newCaledarName();
    calendar->m_uniqueID = calendar->takeFreshID();
    calendar->m_isBaseCalendar = source->m_isBaseCalendar;
    calendar->m_baseCalendarID = calID;
    calendar->copyWeekAndExceptionsFrom(source);
    calendar->finish();
    return calendar;
}

// Leaves week and exceptions empty on purpose: lookups then pass through to the project calendar,
// and useBaseCalendar() is true while that base is set. The resource is changed too, as it
// receives the new calendar's ID. Adding the calendar to the project is left to the caller.
std::unique_ptr<CVCalendar> CVCalendar::initWithResource(WorkTimeStaff& resource, WorkTimeDocument* document)
{
    auto calendar = make(document);
    calendar->m_title = resource.title();
    calendar->m_uniqueID = calendar->takeFreshID();
    resource.setCalendarID(calendar->m_uniqueID);
    calendar->m_isBaseCalendar = false;
    WorkTimeProject* project = document ? document->project() : nullptr;
    calendar->m_baseCalendarID = project ? project->calendarUID() : std::nullopt;
    calendar->finish();
    return calendar;
}

// The week days and exceptions come from `weekFrom`, while the standard hours go only into the
// older-model plan. With a null `weekFrom` the week days stay empty, and weekDaysFromOld() can
// derive them from that plan.
std::unique_ptr<CVCalendar> CVCalendar::makeStandard(WorkTimeDocument* document, const CVCalendar* weekFrom)
{
    auto calendar = make(document);
    calendar->m_title = localized("Standard");
    calendar->m_uniqueID = calendar->takeFreshID();
    calendar->m_isBaseCalendar = true;
    calendar->copyWeekAndExceptionsFrom(weekFrom);
    WorkingPlan plan;
    // Days are numbered from Sunday = 1, so 2 to 6 are Monday to Friday.
    for (qint64 day = 2; day <= 6; ++day)
        plan.emplace(day, standartIntervals());
    calendar->m_workingPlanCalendar = std::move(plan);
    calendar->m_workDayExceptions.emplace();
    calendar->m_restDays.emplace();
    calendar->finish();
    return calendar;
}

std::unique_ptr<CVCalendar> CVCalendar::initWithDefaults(WorkTimeDocument* document)
{
    return makeStandard(document, projectCalendarOf(document));
}

std::unique_ptr<CVCalendar> CVCalendar::initWithDefaultsCalendarID(WorkTimeDocument* document, qint64 calendarID,
                                                                   bool usedCopyCalendar)
{
    const WorkTimeProject* project = document ? document->project() : nullptr;
    return makeStandard(document, project ? project->calendaFromID(calendarID, usedCopyCalendar) : nullptr);
}

std::unique_ptr<CVCalendar> CVCalendar::initWithDefaults24(WorkTimeDocument* document)
{
    auto calendar = make(document);
    calendar->m_title = localized("24 Hours");
    calendar->m_uniqueID = calendar->takeFreshID();
    calendar->m_isBaseCalendar = true;
    for (qint64 day : WeekOrder)
        calendar->m_weekDays.emplace_back(day, true, standartIntervals24());
    calendar->finish();
    return calendar;
}

std::unique_ptr<CVCalendar> CVCalendar::initWithDefaultsNight(WorkTimeDocument* document)
{
    auto calendar = make(document);
    calendar->m_title = localized("Night Shift");
    calendar->m_uniqueID = calendar->takeFreshID();
    calendar->m_isBaseCalendar = true;
    for (qint64 day : WeekOrder) {
        Intervals intervals = standartIntervalsNight(day);
        // Has to be read before the intervals are moved into the week day.
        const bool working = !intervals.empty();
        calendar->m_weekDays.emplace_back(day, working, std::move(intervals));
    }
    calendar->finish();
    return calendar;
}

// The order of the steps matters. The older-model fields are read first, because an empty week or
// exception list may be derived from them. The ID is settled before the exceptions are marked with
// it, and the week is repaired before finish() uses the calendar.
std::unique_ptr<CVCalendar> CVCalendar::initWithFactoryObject(const CalendarArchiveData& factory,
                                                              WorkTimeDocument* document)
{
    auto calendar = make(document);

    // Lists paired by position may differ in length in a damaged file: pair
    // up to the shorter one.
    WorkingPlan plan;
    const std::size_t planCount =
        std::min(factory.workingPlanCalendarKeys.size(), factory.workingPlanCalendarValues.size());
    // A week day listed twice keeps its later entry here, whereas the special days below keep
    // both.
    for (std::size_t i = 0; i < planCount; ++i)
        plan[factory.workingPlanCalendarKeys[i]] = intervalsFromArchive(factory.workingPlanCalendarValues[i]);
    calendar->m_workingPlanCalendar = std::move(plan);
    SpecialDays special;
    const std::size_t specialCount =
        std::min(factory.workDayExceptionsKeys.size(), factory.workDayExceptionsValuas.size());
    for (std::size_t i = 0; i < specialCount; ++i)
        special.emplace_back(factory.workDayExceptionsKeys[i], intervalsFromArchive(factory.workDayExceptionsValuas[i]));
    calendar->m_workDayExceptions = std::move(special);
    calendar->m_restDays = factory.restDays;

    calendar->m_title = (factory.title && !factory.title->isEmpty()) ? *factory.title : localized("Standard");
    calendar->m_isBaseCalendar = factory.isBaseCalendar.value_or(true);
    WorkTimeProject* project = document ? document->project() : nullptr;
    const std::optional<qint64> projectCalendarID = project ? project->calendarUID() : std::nullopt;
    // A calendar without a stored ID gets a fresh one. So does a calendar that is not a base
    // calendar but carries the project calendar's ID: with project calendar 1, a resource calendar
    // stored as 1 would be confused with it. A base calendar stored as 1 keeps its ID.
    if (!factory.uniqueID || (!calendar->m_isBaseCalendar && factory.uniqueID == projectCalendarID))
        calendar->m_uniqueID = calendar->takeFreshID();
    else
        calendar->m_uniqueID = *factory.uniqueID;
    calendar->m_baseCalendarID = factory.baseCalendarID;

    for (const WeekDayArchiveData& stored : factory.workWeekDays)
        calendar->m_weekDays.emplace_back(stored.dayType, stored.isDayWorking, intervalsFromArchive(stored.workingTimes));

    const CVCalendar* settingsCalendar =
        (document && document->projectSettings()) ? document->projectSettings()->calendar() : nullptr;
    // A base calendar stored without a week or without exceptions takes them
    // from the settings calendar, or else from its own older-model fields.
    auto& days = calendar->m_weekDays;
    // Only a base calendar is filled up. For any other calendar an empty week is meaningful: it
    // leaves each day to its base.
    if (days.empty() && calendar->m_isBaseCalendar) {
        if (settingsCalendar && !settingsCalendar->m_weekDays.empty())
            days = settingsCalendar->m_weekDays;
        else
            days = calendar->weekDaysFromOld();
    }
    // Repaired as it will be stored: a week taken from elsewhere may have no
    // working time either, and repaired only when read again, the plan would
    // change between two readings.
    calendar->keepAWorkingDay();

    std::vector<CVException> exceptions;
    for (const ExceptionArchiveData& stored : factory.workExceptions) {
        CVException exception;
        exception.setWorkingTimes(intervalsFromArchive(stored.workingTimes));
        exception.setIsDayWorking(stored.isDayWorking);
        exception.setTitle(stored.title);
        exception.setStoredDates(stored.fromDate, stored.toDate);
        exceptions.push_back(std::move(exception));
    }
    // As with the week, an empty list stays empty unless this is a base calendar.
    if (exceptions.empty() && calendar->m_isBaseCalendar) {
        if (settingsCalendar && !settingsCalendar->m_exceptions.empty()) {
            for (const CVException& exception : settingsCalendar->m_exceptions)
                exceptions.push_back(exception.copy());
        } else {
            exceptions = calendar->exceptionsDaysFromOld();
        }
    }
    // Marks the exceptions whichever way they came, as those taken from the settings calendar
    // belonged to another one.
    for (CVException& exception : exceptions)
        exception.setCalendarID(calendar->m_uniqueID);
    calendar->setExceptions(std::move(exceptions));

    calendar->finish();
    return calendar;
}

// A week must keep a working day, as editing keeps it. A base calendar
// without any working time in its week, or a calendar that switches off
// every day itself (leaving none to its base), would schedule nothing: its
// second day (the only one, when there is just one) works the night shift,
// 00:00-08:00 also when that day is a Saturday or Sunday.
bool CVCalendar::keepAWorkingDay()
{
    auto& days = m_weekDays;
    // A day counts only if it is switched on and has times. One that is on without times decides
    // nothing itself.
    const bool anyWorking = std::any_of(days.begin(), days.end(), [](const CVWeekDay& day) {
        return day.isDayWorking() && !day.workingTimes().empty();
    });
    // Looks for all seven days as records that are switched off. A day without a record stops the
    // search, since the base calendar may still give it working time.
    bool everyDayOff = true;
    for (qint64 day = 1; day <= 7 && everyDayOff; ++day) {
        const CVWeekDay* own = std::as_const(*this).weekDay(day);
        everyDayOff = own && !own->isDayWorking();
    }
    // An empty week is left as it is. So is a calendar with a base that has at least one day open
    // to that base, for example one that switches off only Saturday and Sunday.
    if (days.empty() || anyWorking || !(m_isBaseCalendar || everyDayOff))
        return false;
    // The list is not empty here, so size - 1 cannot wrap round. Seven days give position 1, a
    // single day gives position 0. In a list that starts on Monday position 1 is Tuesday, in one
    // that starts on Sunday it is Monday.
    CVWeekDay& repaired = days[std::min<std::size_t>(1, days.size() - 1)];
    Intervals night = standartIntervalsNight(repaired.dayType());
    if (night.empty())
        night = standartIntervalsNight(2);
    repaired.setIsDayWorking(true);
    repaired.setWorkingTimes(std::move(night));
    qWarning("Calendar \"%s\" (%lld) was stored without a working day; day %lld now works 00:00-08:00",
             qUtf8Printable(m_title.value_or(QString())), static_cast<long long>(m_uniqueID),
             static_cast<long long>(repaired.dayType()));
    return true;
}

// Keys and values of the older-model fields are written in step, because initWithFactoryObject()
// pairs them by position. A field that is not set is written as an empty list and so comes back
// set but empty. The exceptions go without their calendar ID, which reading gives them again.
CalendarArchiveData CVCalendar::archiveData() const
{
    const auto intervalsToArchive = [](const Intervals& intervals) {
        std::vector<TimeIntervaleArchiveData> stored;
        stored.reserve(intervals.size());
        for (const TimeIntervale& interval : intervals)
            stored.push_back({interval.beginning(), interval.end()});
        return stored;
    };
    CalendarArchiveData data;
    if (m_workingPlanCalendar) {
        for (const auto& [day, intervals] : *m_workingPlanCalendar) {
            data.workingPlanCalendarKeys.push_back(day);
            data.workingPlanCalendarValues.push_back(intervalsToArchive(intervals));
        }
    }
    if (m_workDayExceptions) {
        for (const auto& [day, intervals] : *m_workDayExceptions) {
            data.workDayExceptionsKeys.push_back(day);
            data.workDayExceptionsValuas.push_back(intervalsToArchive(intervals));
        }
    }
    if (m_restDays)
        data.restDays = *m_restDays;
    data.isBaseCalendar = m_isBaseCalendar;
    data.title = m_title;
    data.uniqueID = m_uniqueID;
    data.baseCalendarID = m_baseCalendarID;
    for (const CVWeekDay& day : m_weekDays)
        data.workWeekDays.push_back({intervalsToArchive(day.workingTimes()), day.isDayWorking(), day.dayType()});
    for (const CVException& exception : m_exceptions)
        data.workExceptions.push_back({intervalsToArchive(exception.workingTimes()), exception.isDayWorking(),
                                       exception.title(), exception.fromDate(), exception.toDate()});
    return data;
}

// Turns the older-model fields into week days and exceptions. The result keeps the title and the
// base but has a fresh ID, and its own older-model fields are empty. finish() runs a second time
// because the first run, in initWithDocument(), still saw the project calendar's week.
std::unique_ptr<CVCalendar> CVCalendar::newCalendarFromOldCalendar(const CVCalendar& oldCalendar,
                                                                   WorkTimeDocument* document)
{
    auto calendar = initWithDocument(document);
    calendar->m_title = oldCalendar.m_title;
    calendar->m_isBaseCalendar = oldCalendar.m_isBaseCalendar;
    calendar->m_baseCalendarID = oldCalendar.m_baseCalendarID;
    calendar->m_weekDays = oldCalendar.weekDaysFromOld();
    std::vector<CVException> exceptions = oldCalendar.exceptionsDaysFromOld();
    for (CVException& exception : exceptions)
        exception.setCalendarID(calendar->m_uniqueID);
    calendar->setExceptions(std::move(exceptions));
    calendar->finish();
    return calendar;
}

// The one factory that keeps the ID, and the project's counter is not touched. The copy therefore
// stands for the same calendar and is not a further one beside it.
std::unique_ptr<CVCalendar> CVCalendar::copy() const
{
    auto calendar = make(m_document);
    calendar->m_workDayExceptions = m_workDayExceptions;
    calendar->m_restDays = m_restDays;
    calendar->m_workingPlanCalendar = m_workingPlanCalendar;
    calendar->m_title = m_title;
    calendar->m_isBaseCalendar = m_isBaseCalendar;
    calendar->m_uniqueID = m_uniqueID;
    calendar->m_baseCalendarID = m_baseCalendarID;
    calendar->m_weekDays = m_weekDays;
    std::vector<CVException> exceptions;
    exceptions.reserve(m_exceptions.size());
    for (const CVException& exception : m_exceptions)
        exceptions.push_back(exception.copy());
    calendar->m_exceptions = std::move(exceptions);
    calendar->finish();
    return calendar;
}

// Two blocks of four hours with a break from 12 to 13, eight working hours in all.
CVCalendar::Intervals CVCalendar::standartIntervals()
{
    return {TimeIntervale::fromTimes(8, 0, 12, 0), TimeIntervale::fromTimes(13, 0, 17, 0)};
}

CVCalendar::Intervals CVCalendar::standartInterval()
{
    return {TimeIntervale::fromTimes(10, 0, 16, 0)};
}

// An interval from 00:00 to 00:00 stands for the whole day here and not for an empty one, so equal
// ends must not be read as no working time.
CVCalendar::Intervals CVCalendar::standartIntervals24()
{
    return {TimeIntervale::fromTimes(0, 0, 0, 0)};
}

// Sunday (1) and Saturday (7) get no times, which leaves five shifts of eight hours. Callers that
// need times for any day have to allow for the empty list.
CVCalendar::Intervals CVCalendar::standartIntervalsNight(qint64 day)
{
    if (day == 1 || day == 7)
        return {};
    return {TimeIntervale::fromTimes(0, 0, 8, 0)};
}

// Goes without the check in editWeek(): a record that is on but has no times takes nothing away,
// as lookups pass over it to the base. A day should be added once, since weekDay() finds only the
// first record. The reference holds until the week's list changes.
CVWeekDay& CVCalendar::addWeekDay(qint64 day)
{
    m_weekDays.emplace_back(day, true);
    return m_weekDays.back();
}

// Without its record the day is again decided by the base calendar. False means either that there
// was no record or that editWeek() refused the change.
bool CVCalendar::removeWeekDay(qint64 day)
{
    const auto found = std::find_if(m_weekDays.begin(), m_weekDays.end(),
                                    [day](const CVWeekDay& weekDay) { return weekDay.dayType() == day; });
    if (found == m_weekDays.end())
        return false;
    const auto position = found - m_weekDays.begin();
    return editWeek([this, position] { m_weekDays.erase(m_weekDays.begin() + position); });
}

// Switching a day off closes it to the base calendar as well. Switching on a day without times
// opens it to the base, whose hours then apply.
bool CVCalendar::setWeekDayWorking(qint64 day, bool working)
{
    return editWeek([this, day, working] {
        if (CVWeekDay* own = weekDay(day))
            own->setIsDayWorking(working);
        else
            m_weekDays.emplace_back(day, working);
    });
}

// An existing day keeps its on or off state, so times given to a day off are stored but do not
// count until it is switched on. A day without a record is added as a working one. The edit moves
// the intervals out and so can run only once.
bool CVCalendar::setWeekDayWorkingTimes(qint64 day, Intervals intervals)
{
    return editWeek([this, day, &intervals] {
        if (CVWeekDay* own = weekDay(day))
            own->setWorkingTimes(std::move(intervals));
        else
            m_weekDays.emplace_back(day, true, std::move(intervals));
    });
}

bool CVCalendar::replaceWeekDays(std::vector<CVWeekDay> days)
{
    return editWeek([this, &days] { m_weekDays = std::move(days); });
}

// Asks for the hours as they finally apply, so a calendar with an empty week passes if its base
// works. Exceptions are not considered.
bool CVCalendar::hasWorkingWeekDay() const
{
    for (qint64 day = 1; day <= 7; ++day) {
        if (!weekDayIntervalsDeepening(day, false).empty())
            return true;
    }
    return false;
}

// Finds the project's calendars that lead to this one through their bases, directly or over
// several steps. They are told apart by address and not by ID.
std::vector<const CVCalendar*> CVCalendar::followers() const
{
    std::vector<const CVCalendar*> found;
    WorkTimeProject* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return found;
    for (const CVCalendar* calendar : project->calendars()) {
        if (calendar == this)
            continue;
        bool follows = false;
        calendar->walkChain(false, false, [this, &follows](const CVCalendar& base) {
            follows = &base == this;
            return follows;
        });
        if (follows)
            found.push_back(calendar);
    }
    return found;
}

// Tries the edit on the real week and takes it back if a calendar loses its last working time. If
// this calendar works on Mondays only and a resource calendar with an empty week is based on it,
// removing Monday would leave both with nothing, so the call returns false and the week is as
// before.
bool CVCalendar::editWeek(const std::function<void()>& edit)
{
    // Only a week that has working time now can lose it; one that has none
    // may be edited towards having some again.
    std::vector<const CVCalendar*> working;
    if (hasWorkingWeekDay())
        working.push_back(this);
    for (const CVCalendar* follower : followers()) {
        if (follower->hasWorkingWeekDay())
            working.push_back(follower);
    }
    std::vector<CVWeekDay> before = m_weekDays;
    edit();
    const bool keeps = std::all_of(working.begin(), working.end(),
                                   [](const CVCalendar* calendar) { return calendar->hasWorkingWeekDay(); });
    if (!keeps) {
        m_weekDays = std::move(before);
        return false;
    }
    // Needed only for an accepted edit: after a refused one the week is again the one the
    // intervals were last set for.
    refreshWeekIntervals();
    return true;
}

void CVCalendar::setExceptions(std::vector<CVException> value)
{
    m_exceptions = std::move(value);
    sortExceptions();
}

// The index is dropped when the list is handed out, not when the caller is done. A lookup in
// between builds it again, so finish the changes before the next lookup, or end them with
// sortExceptions().
std::vector<CVException>& CVCalendar::exceptionsForEditing()
{
    invalidateExceptionIndex();
    return m_exceptions;
}

void CVCalendar::sortExceptions()
{
    std::stable_sort(m_exceptions.begin(), m_exceptions.end(), stableByFirstDay);
    invalidateExceptionIndex();
}

// Sorting moves the entries, so the new one has to be looked up again afterwards. The reference
// returned holds until the list changes next.
CVException& CVCalendar::addException(double fromDate, double endDate)
{
    CVException exception;
    exception.setCalendarID(m_uniqueID);
    exception.setFromDate(fromDate);
    exception.setToDate(endDate);
    m_exceptions.push_back(std::move(exception));
    const CVException* added = &m_exceptions.back();
    const double addedFrom = added->fromDateInerval();
    sortExceptions();
    // The new one stands after any older exception with the same first day.
    for (auto it = m_exceptions.rbegin(); it != m_exceptions.rend(); ++it) {
        // With first days 10, 12 and 12 in the list, a new exception for 12 becomes the last of
        // three, and the search from the back meets it first.
        if (it->fromDateInerval() == addedFrom)
            return *it;
    }
    // Reached only when the first day does not equal even itself, as a NaN.
    return m_exceptions.back();
}

// Removes the whole period that covers the date and not just that day: asked for the Wednesday of
// a week off, it removes the week. Where periods overlap, only the one exceptionInDay() finds
// goes.
bool CVCalendar::removeException(double date)
{
    const CVException* covering = exceptionInDay(date);
    if (!covering)
        return false;
    m_exceptions.erase(m_exceptions.begin() + (covering - m_exceptions.data()));
    invalidateExceptionIndex();
    return true;
}

// Compares what the two calendars store themselves, not the hours they inherit. IDs and the
// older-model fields are left out. Exceptions are compared pair by pair, sorted by first day,
// which works because their number was found equal before.
bool CVCalendar::isEqual(const CVCalendar& other, bool compareTitles) const
{
    if (compareTitles && m_title != other.m_title)
        return false;
    if (m_baseCalendarID != other.m_baseCalendarID || m_isBaseCalendar != other.m_isBaseCalendar)
        return false;
    if (m_exceptions.size() != other.m_exceptions.size())
        return false;
    const auto mine = allException();
    const auto theirs = other.allException();
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const CVException& a = *mine[i];
        const CVException& b = *theirs[i];
        if (compareTitles && a.title() != b.title())
            return false;
        if (a.isDayWorking() != b.isDayWorking() || a.fromDateInerval() != b.fromDateInerval()
            || a.toDateIntervale() != b.toDateIntervale() || !sameIntervals(a.workingTimes(), b.workingTimes()))
            return false;
    }
    for (qint64 day : WeekOrder) {
        const CVWeekDay* a = weekDay(day);
        const CVWeekDay* b = other.weekDay(day);
        // A missing record and a day off are different: the first leaves the day to the base, the
        // second closes it.
        if (!a || !b) {
            if (a || b)
                return false;
            continue;
        }
        if (a->isDayWorking() != b->isDayWorking() || !sameIntervals(a->workingTimes(), b->workingTimes()))
            return false;
    }
    return true;
}

bool CVCalendar::isEqualToCalendar(const CVCalendar& other) const
{
    return isEqual(other, true);
}

bool CVCalendar::isEqualTimeToCalendar(const CVCalendar& other) const
{
    return isEqual(other, false);
}

// True when the calendar names a base and adds nothing to it. A day that is on but has no times
// does not count as an addition, as lookups pass over it.
bool CVCalendar::useBaseCalendar() const
{
    if (!m_baseCalendarID || !m_exceptions.empty())
        return false;
    for (qint64 day : WeekOrder) {
        const CVWeekDay* own = weekDay(day);
        if (own && (!own->isDayWorking() || !own->workingTimes().empty()))
            return false;
    }
    return true;
}

// Sorts positions and not the exceptions themselves, so it can run from a const lookup. Beside
// each position stands the latest end so far: the periods 1-3, 2-9 and 5-6 give 3, 9 and 9. This
// row never falls, which is what lets exceptionInDay() search it by halves.
void CVCalendar::buildExceptionIndex() const
{
    const int count = static_cast<int>(m_exceptions.size());
    m_exceptionOrder.resize(count);
    for (int i = 0; i < count; ++i)
        m_exceptionOrder[i] = i;
    std::stable_sort(m_exceptionOrder.begin(), m_exceptionOrder.end(), [this](int a, int b) {
        return m_exceptions[a].fromDateInerval() < m_exceptions[b].fromDateInerval();
    });
    m_latestEnd.resize(count);
    double latest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        latest = std::max(latest, m_exceptions[m_exceptionOrder[i]].toDateIntervale());
        m_latestEnd[i] = latest;
    }
    m_exceptionIndexValid = true;
}

// Narrows the list from both sides and tests what remains. With the periods 1-3, 2-9 and 5-6 and
// the time 7, the latest ends 3, 9, 9 rule out the first, all three start early enough, and 2-9 is
// found. Of several covering periods the one that starts first wins. The pointer holds until the
// list changes.
const CVException* CVCalendar::exceptionInDay(double date) const
{
    if (m_exceptions.empty())
        return nullptr;
    if (!m_exceptionIndexValid)
        buildExceptionIndex();
    const double t = TimePoint::toUnixSeconds(date);
    // Candidates start at or before t; before `first` none reaches t.
    const auto first = std::lower_bound(m_latestEnd.begin(), m_latestEnd.end(), t) - m_latestEnd.begin();
    const auto last = std::upper_bound(m_exceptionOrder.begin(), m_exceptionOrder.end(), t,
                                       [this](double value, int index) {
                                           return value < m_exceptions[index].fromDateInerval();
                                       })
        - m_exceptionOrder.begin();
    for (auto i = first; i < last; ++i) {
        const CVException& exception = m_exceptions[m_exceptionOrder[i]];
        // The test is still needed, as the range can hold periods that are already over, like 5-6
        // when an earlier one lasts longer.
        if (exception.covers(t))
            return &exception;
    }
    return nullptr;
}

bool CVCalendar::isRestDay(double date) const
{
    const CVException* exception = exceptionInDay(date);
    return exception && !exception->isDayWorking();
}

// An empty list has three possible causes: no exception, a day off, or a working exception without
// times. Ask isRestDay() to tell the day off from the others.
const CVCalendar::Intervals& CVCalendar::exceptionInDayIntervals(double date) const
{
    const CVException* exception = exceptionInDay(date);
    return (exception && exception->isDayWorking()) ? exception->workingTimes() : noIntervals();
}

CVCalendar::BoundaryList CVCalendar::exceptionInDayComponents(double date) const
{
    return boundaryList(exceptionInDayIntervals(date));
}

// Null means that this calendar says nothing about the day, which is not the same as a day off.
// The first matching record decides.
const CVWeekDay* CVCalendar::weekDay(qint64 day) const
{
    for (const CVWeekDay& weekDay : m_weekDays) {
        if (weekDay.dayType() == day)
            return &weekDay;
    }
    return nullptr;
}

// Casting const away is allowed here because this overload is called on a calendar that is not
// const itself.
CVWeekDay* CVCalendar::weekDay(qint64 day)
{
    return const_cast<CVWeekDay*>(std::as_const(*this).weekDay(day));
}

const CVCalendar::Intervals& CVCalendar::weekDayIntervals(qint64 day) const
{
    const CVWeekDay* own = weekDay(day);
    return (own && own->isDayWorking()) ? own->workingTimes() : noIntervals();
}

CVCalendar::BoundaryList CVCalendar::weekDayIntrevalComponents(qint64 day) const
{
    return boundaryList(weekDayIntervals(day));
}

bool CVCalendar::isRestWeekDayBool(qint64 day) const
{
    const CVWeekDay* own = weekDay(day);
    return own && !own->isDayWorking();
}

// Looks at this calendar alone. A working exception without times does not empty the day: the
// hours of its week day apply.
const CVCalendar::Intervals& CVCalendar::allIntervals(double date) const
{
    if (const CVException* exception = exceptionInDay(date)) {
        if (!exception->isDayWorking())
            return noIntervals();
        if (!exception->workingTimes().empty())
            return exception->workingTimes();
    }
    return weekDayIntervals(DateHelper::weekday(date));
}

// Sorts again because exceptionsForEditing() may have left the list out of order. The pointers
// lead into m_exceptions and hold until it changes.
std::vector<const CVException*> CVCalendar::allException() const
{
    std::vector<const CVException*> list;
    list.reserve(m_exceptions.size());
    for (const CVException& exception : m_exceptions)
        list.push_back(&exception);
    std::stable_sort(list.begin(), list.end(), [](const CVException* a, const CVException* b) {
        return a->fromDateInerval() < b->fromDateInerval();
    });
    return list;
}

// A calendar that names itself as its base counts as having none.
const CVCalendar* CVCalendar::baseCalendar(bool usedCopyCalendar) const
{
    if (!m_baseCalendarID || *m_baseCalendarID == m_uniqueID)
        return nullptr;
    WorkTimeProject* project = m_document ? m_document->project() : nullptr;
    return project ? project->calendaFromID(*m_baseCalendarID, usedCopyCalendar) : nullptr;
}

// Visits the calendars from the nearest to the farthest until the visitor returns true. Calendars
// already passed are remembered, so a loop ends: with A based on B and B on A, a walk from A
// visits B and stops on meeting A. This calendar is remembered even when it is not visited itself.
template <typename Visit>
void CVCalendar::walkChain(bool includeSelf, bool usedCopyCalendar, Visit visit) const
{
    QVarLengthArray<const CVCalendar*, 8> passed;
    passed.append(this);
    if (includeSelf && visit(*this))
        return;
    for (const CVCalendar* calendar = baseCalendar(usedCopyCalendar); calendar;
         calendar = calendar->baseCalendar(usedCopyCalendar)) {
        if (passed.contains(calendar))
            return;
        passed.append(calendar);
        if (visit(*calendar))
            return;
    }
}

// The nearest exception wins whatever its kind, even if it is a day off or has no times.
const CVException* CVCalendar::exceptionDayDeepening(double date, bool usedCopyCalendar) const
{
    const CVException* found = nullptr;
    walkChain(true, usedCopyCalendar, [&](const CVCalendar& calendar) {
        found = calendar.exceptionInDay(date);
        return found != nullptr;
    });
    return found;
}

bool CVCalendar::isExceptionDayDeepening(double date, bool usedCopyCalendar) const
{
    return exceptionDayDeepening(date, usedCopyCalendar) != nullptr;
}

// The nearest exception that decides anything gives the answer. A working one with times ends the
// search with false, while one without times leaves the question to the next base.
bool CVCalendar::isRestDayDeepening(double date, bool usedCopyCalendar) const
{
    bool rest = false;
    walkChain(true, usedCopyCalendar, [&](const CVCalendar& calendar) {
        const CVException* exception = calendar.exceptionInDay(date);
        if (!exception)
            return false;
        if (!exception->isDayWorking()) {
            rest = true;
            return true;
        }
        return !exception->workingTimes().empty();
    });
    return rest;
}

// Shared rule for exceptions and week days: no record, or a working one without times, passes the
// question on; a day off ends it with no hours; a working record with times ends it with those.
// The reference leads into the calendar that decided, which may be a base.
template <typename RecordOf>
const CVCalendar::Intervals& CVCalendar::decidingIntervals(bool usedCopyCalendar, RecordOf recordOf) const
{
    const Intervals* found = &noIntervals();
    walkChain(true, usedCopyCalendar, [&](const CVCalendar& calendar) {
        const auto* record = recordOf(calendar);
        if (!record)
            return false;
        if (!record->isDayWorking())
            return true;
        if (record->workingTimes().empty())
            return false;
        found = &record->workingTimes();
        return true;
    });
    return *found;
}

const CVCalendar::Intervals& CVCalendar::exceptionInDayIntervalsDeepening(double date, bool usedCopyCalendar) const
{
    return decidingIntervals(usedCopyCalendar,
                             [date](const CVCalendar& calendar) { return calendar.exceptionInDay(date); });
}

CVCalendar::BoundaryList CVCalendar::exceptionInDayComponentsDeepening(double date, bool usedCopyCalendar) const
{
    return boundaryList(exceptionInDayIntervalsDeepening(date, usedCopyCalendar));
}

const CVCalendar::Intervals& CVCalendar::weekDayIntervalsDeepening(qint64 day, bool usedCopyCalendar) const
{
    return decidingIntervals(usedCopyCalendar, [day](const CVCalendar& calendar) { return calendar.weekDay(day); });
}

CVCalendar::BoundaryList CVCalendar::weekDayIntrevalComponentsDeepening(qint64 day, bool usedCopyCalendar) const
{
    return boundaryList(weekDayIntervalsDeepening(day, usedCopyCalendar));
}

// Takes no notice of whether the day is on, so it also returns the times stored with a day off. Do
// not use it to find out whether work is done.
const CVCalendar::Intervals& CVCalendar::weekDayIntervalsDeepeningAll(qint64 day, bool usedCopyCalendar) const
{
    const Intervals* found = &noIntervals();
    walkChain(true, usedCopyCalendar, [&](const CVCalendar& calendar) {
        const CVWeekDay* own = calendar.weekDay(day);
        if (!own || own->workingTimes().empty())
            return false;
        found = &own->workingTimes();
        return true;
    });
    return *found;
}

// Any base with the date off is enough, even if a nearer base has a working exception for it.
// allIntervalsDeepening() therefore asks for those working exceptions first.
bool CVCalendar::isRestDayBaseCalendar(double date, bool usedCopyCalendar) const
{
    bool rest = false;
    walkChain(false, usedCopyCalendar, [&](const CVCalendar& base) {
        rest = base.isRestDay(date);
        return rest;
    });
    return rest;
}

const CVCalendar::Intervals& CVCalendar::exceptionInDayIntervalsBaseCalendar(double date, bool usedCopyCalendar) const
{
    const Intervals* found = &noIntervals();
    walkChain(false, usedCopyCalendar, [&](const CVCalendar& base) {
        const Intervals& intervals = base.exceptionInDayIntervals(date);
        if (intervals.empty())
            return false;
        found = &intervals;
        return true;
    });
    return *found;
}

// Bases whose day is off are passed over like those without a record, so a farther base can still
// supply hours. A caller that wants a day off to count has to ask isRestWeekDayBaseCalendarBool()
// first.
const CVCalendar::Intervals& CVCalendar::weekDayIntervalsBaseCalendar(qint64 day, bool usedCopyCalendar) const
{
    const Intervals* found = &noIntervals();
    walkChain(false, usedCopyCalendar, [&](const CVCalendar& base) {
        const Intervals& intervals = base.weekDayIntervals(day);
        if (intervals.empty())
            return false;
        found = &intervals;
        return true;
    });
    return *found;
}

// The nearest base with a record for the day answers, even if that record is on and has no times.
bool CVCalendar::isRestWeekDayBaseCalendarBool(qint64 day, bool usedCopyCalendar) const
{
    bool rest = false;
    walkChain(false, usedCopyCalendar, [&](const CVCalendar& base) {
        const CVWeekDay* own = base.weekDay(day);
        if (!own)
            return false;
        rest = !own->isDayWorking();
        return true;
    });
    return rest;
}

// Each step relies on the earlier ones having found nothing. Take a person's calendar without
// entries whose base works Mondays 8-12 and 13-17: on a plain Monday every question before the
// last comes back empty or false, and the base's two intervals are returned. If the base has that
// Monday as a day off, the result is empty.
const CVCalendar::Intervals& CVCalendar::allIntervalsDeepening(double date, bool usedCopyCalendar) const
{
    // Own exceptions and own days off first, then the base chain's working
    // exceptions (nearest first), its days off, the own week, the base week.
    if (isRestDay(date))
        return noIntervals();
    if (const Intervals& own = exceptionInDayIntervals(date); !own.empty())
        return own;
    const qint64 day = DateHelper::weekday(date);
    if (isRestWeekDayBool(day))
        return noIntervals();
    if (const Intervals& base = exceptionInDayIntervalsBaseCalendar(date, usedCopyCalendar); !base.empty())
        return base;
    if (isRestDayBaseCalendar(date, usedCopyCalendar))
        return noIntervals();
    if (const Intervals& own = weekDayIntervals(day); !own.empty())
        return own;
    if (!isRestWeekDayBaseCalendarBool(day, usedCopyCalendar))
        return weekDayIntervalsBaseCalendar(day, usedCopyCalendar);
    return noIntervals();
}

CVCalendar::BoundaryList CVCalendar::allDateComponentsDeepening(double date, bool usedCopyCalendar) const
{
    return boundaryList(allIntervalsDeepening(date, usedCopyCalendar));
}

// Goes one step only: exceptions of the base's own base are not included.
std::vector<const CVException*> CVCalendar::exceptionsBaseCaledar(bool usedCopyCalendar) const
{
    const CVCalendar* base = baseCalendar(usedCopyCalendar);
    return base ? base->allException() : std::vector<const CVException*>();
}

// The calendar's own exceptions come first and the visible ones of its direct base follow, so the
// list as a whole is not sorted by date.
std::vector<const CVException*> CVCalendar::allExceptionDeepeningWithUsedCopyCalendar(bool usedCopyCalendar) const
{
    std::vector<const CVException*> list = allException();
    const std::vector<const CVException*> inherited = exceptionsBaseCaledar(usedCopyCalendar);
    if (inherited.empty())
        return list;
    // A base exception is hidden when some own exception lies within it: one
    // that starts on or after its start and ends by its end. With the own
    // periods sorted by start and the earliest end of every tail of them,
    // each base exception is one binary search.
    std::vector<std::pair<double, double>> own;
    own.reserve(list.size());
    for (const CVException* exception : list) {
        // A period with an open start or end hides nothing.
        if (exception->fromDate() && exception->toDate())
            own.emplace_back(*exception->fromDate(), *exception->toDate());
    }
    std::sort(own.begin(), own.end());
    std::vector<double> earliestEnd(own.size());
    // Filled from the back, each place holding the smallest end from there on. Own periods 1-9,
    // 4-5 and 6-7 give 5, 5 and 7. For a base exception 3-6 the search starts at 4-5, and as 5 <=
    // 6 it is hidden; one from 2 to 4 stays, as 5 > 4.
    for (size_t i = own.size(); i-- > 0;)
        earliestEnd[i] = i + 1 < own.size() ? std::min(own[i].second, earliestEnd[i + 1]) : own[i].second;
    const auto containsOwn = [&](double start, double end) {
        const auto first = std::lower_bound(own.begin(), own.end(), start,
                                            [](const auto& period, double value) { return period.first < value; });
        return first != own.end() && earliestEnd[size_t(first - own.begin())] <= end;
    };
    for (const CVException* base : inherited) {
        if (!containsOwn(base->fromDate().value_or(0.0), base->toDate().value_or(0.0)))
            list.push_back(base);
    }
    return list;
}

// Lists each time once, in order of appearance: 8-12 and 12-17 give 8, 12, 17. The result can
// therefore not be read as pairs of beginning and end. Missing times are left out.
CVCalendar::BoundaryList CVCalendar::boundaryList(const Intervals& intervals)
{
    BoundaryList boundaries;
    const auto append = [&boundaries](const std::optional<DateComponents>& time) {
        if (time && std::find(boundaries.begin(), boundaries.end(), *time) == boundaries.end())
            boundaries.push_back(*time);
    };
    for (const TimeIntervale& interval : intervals) {
        append(interval.beginning());
        append(interval.end());
    }
    return boundaries;
}

// The exception must lie wholly within the period: for 10 to 20, one from 12 to 15 counts and one
// from 18 to 22 does not. Those with a missing date are ignored.
bool CVCalendar::exceptionInPeriod(double startDate, double endDate, const std::vector<const CVException*>& exceptions)
{
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const CVException* exception) {
        return exception->fromDate() && exception->toDate() && startDate <= *exception->fromDate()
            && *exception->toDate() <= endDate;
    });
}

// Always gives seven records, from Sunday on. A day the plan lacks, or lists without times,
// becomes a day off and not a missing record, so a base calendar is not asked about it.
std::vector<CVWeekDay> CVCalendar::weekDaysFromOld() const
{
    std::vector<CVWeekDay> days;
    days.reserve(7);
    for (qint64 day = 1; day <= 7; ++day) {
        const Intervals* planned = nullptr;
        if (m_workingPlanCalendar) {
            const auto found = m_workingPlanCalendar->find(day);
            if (found != m_workingPlanCalendar->end() && !found->second.empty())
                planned = &found->second;
        }
        // Interval records are copied: the older calendar keeps its own.
        days.emplace_back(day, planned != nullptr, planned ? *planned : Intervals());
    }
    return days;
}

std::vector<CVException> CVCalendar::exceptionsDaysFromOld() const
{
    std::vector<CVException> exceptions;

    // Days off: runs of consecutive days, each one exception.
    std::vector<double> restDates;
    if (m_restDays) {
        for (const DateComponents& day : *m_restDays)
            restDates.push_back(DateHelper::dateFromComponents(day));
    }
    std::stable_sort(restDates.begin(), restDates.end());
    // Days 1, 2, 3 and 7 become the periods 1-3 and 7-7. A date that occurs twice ends a run, as
    // it is not the day after itself: 1, 1, 2 gives 1-1 and 1-2.
    for (std::size_t first = 0; first < restDates.size();) {
        std::size_t last = first;
        while (last + 1 < restDates.size() && restDates[last + 1] == DateHelper::addDays(restDates[last], 1))
            ++last;
        CVException exception;
        exception.setTitle(QStringLiteral("Time Off"));
        exception.setIsDayWorking(false);
        exception.setFromDate(restDates[first]);
        exception.setToDate(restDates[last]);
        exceptions.push_back(std::move(exception));
        first = last + 1;
    }

    // Special working days: runs of consecutive days with the same times.
    struct SpecialDay {
        double date;
        Intervals intervals;
    };
    std::vector<SpecialDay> special;
    if (m_workDayExceptions) {
        for (const auto& [day, intervals] : *m_workDayExceptions) {
            // Sorted so that two days with the same hours match by position below, however they
            // were stored.
            Intervals sorted = intervals;
            std::stable_sort(sorted.begin(), sorted.end(), [](const TimeIntervale& a, const TimeIntervale& b) {
                return a.beginningDate().value_or(0.0) < b.beginningDate().value_or(0.0);
            });
            special.push_back({DateHelper::dateFromComponents(day), std::move(sorted)});
        }
    }
    std::stable_sort(special.begin(), special.end(),
                     [](const SpecialDay& a, const SpecialDay& b) { return a.date < b.date; });
    const auto sameTimes = [](const Intervals& a, const Intervals& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i].hasSameTimes(b[i]))
                return false;
        }
        return true;
    };
    // A run ends at a gap or where the hours change: days 6 and 7 with 8-12 followed by day 8 with
    // 10-16 give two exceptions, 6-7 and 8-8. As the hours are the same throughout a run, those of
    // its last day serve for all of it.
    for (std::size_t first = 0; first < special.size();) {
        std::size_t last = first;
        while (last + 1 < special.size() && special[last + 1].date == DateHelper::addDays(special[last].date, 1)
               && sameTimes(special[last + 1].intervals, special[last].intervals))
            ++last;
        CVException exception;
        exception.setFromDate(special[first].date);
        exception.setToDate(special[last].date);
        exception.setTitle(QStringLiteral("Overtime"));
        exception.setIsDayWorking(true);
        exception.setWorkingTimes(special[last].intervals);
        exceptions.push_back(std::move(exception));
        first = last + 1;
    }

    // Mixes both kinds by date. Where a day off and a special working day start together, the day
    // off stays in front, as it was added first, and so is the one exceptionInDay() finds.
    std::stable_sort(exceptions.begin(), exceptions.end(), stableByFirstDay);
    return exceptions;
}
