/*
 * Builds the general line from the calendars in use: a day is cut at the border times of their
 * intervals, and the stretches that some calendar works become its pieces. refreshCalendars picks
 * the calendars and rebuilds the week template, whose intervals are shared by ordinary days.
 * intervalsFrom places them on a date, or cuts that date afresh when it is an exception. The
 * calendar choice must be settled before the template is built, because allCalendars() reads it.
 * Changes are stamped from a counter common to all lines.
 */
#include "CVTimeLines.h"

#include "CVCalendar.h"
#include "DateHelper.h"
#include "TimePoint.h"
#include "WorkTimeDocument.h"
#include "WorkTimeProject.h"
#include "WorkTimeSettings.h"

#include <algorithm>
#include <set>

CVTimeLines::CVTimeLines(WorkTimeDocument* document, LineSharing sharing)
    : m_document(document)
    , m_sharing(sharing)
{
    refreshCalendars();
    WorkTimeProject* owner = project();
    // Without a project or a start date the window begins at the present moment; either way it
    // first spans 365 days.
    const double start = (owner && owner->startDate()) ? *owner->startDate() : TimePoint::now();
    setWithStartDate(start, DateHelper::addDays(start, 365));
    // The chart shows the days just before the project as soon as it is
    // shown: the window is grown back over them now, by the first step
    // growth would take then, so that the effort lines are built once over
    // the final window rather than a second time at the first edit after.
    if (!m_days.empty())
        growBackward([] { return true; });
    letEffortLinesFollow();
}

std::atomic<quint64> CVTimeLines::s_changes{0};

void CVTimeLines::noteChange()
{
    // The atomic counter is shared, so two lines that change get different stamps and a stamp also
    // tells lines apart.
    m_changeCount = ++s_changes;
    // The cache is emptied with each stamp, so nothing kept in it outlives the change.
    m_lineCache = LineCache{};
}

void CVTimeLines::noteDaysChange()
{
    noteChange();
    // A plain noteChange() moves m_changeCount alone; the two counts are equal only while the
    // latest change was one to the days.
    m_daysChangeCount = m_changeCount;
}

std::unique_ptr<CVTimeLines> CVTimeLines::initWithNewDocument(WorkTimeDocument* document)
{
    return std::make_unique<CVTimeLines>(document);
}

WorkTimeProject* CVTimeLines::project() const
{
    return m_document ? m_document->project() : nullptr;
}

std::optional<qint64> CVTimeLines::projectCalendarID() const
{
    WorkTimeProject* owner = project();
    return owner ? owner->calendarUID() : std::nullopt;
}

void CVTimeLines::refreshCalendars()
{
    const std::vector<const CVCalendar*> used = allUsedCalendars();
    m_allCalendarIDs.clear();
    WorkTimeProject* owner = project();
    // With no project, or a project without calendars, the settings calendar is used and
    // m_allCalendarIDs stays empty. The flag must be set before rebuildWeekTemplate(), which
    // reaches it through allCalendars().
    m_usesSettingsCalendar = !owner || owner->calendars().empty();
    if (!m_usesSettingsCalendar) {
        for (const CVCalendar* calendar : used)
            m_allCalendarIDs.push_back(calendar->uniqueID());
    }
    rebuildWeekTemplate();
}

void CVTimeLines::rebuildWeekTemplate()
{
    noteDaysChange();
    m_oneWeekFromDay = getOneDefaultWeek();
    // Slots are numbered anew for each template, so a templateSlot has meaning only together with
    // the generation it belongs to.
    ++m_templateGeneration;
    m_templateSlots.clear();
    m_weeklySecondsAtMost = 0.0;
    for (const auto& day : m_oneWeekFromDay) {
        double seconds = 0.0;
        for (const auto& interval : day) {
            // This walk has the same order as the numbering in getOneDefaultWeek(), so
            // m_templateSlots[templateSlot] is the interval itself. The pointers do not own it;
            // m_oneWeekFromDay keeps it alive, which is why the list is refilled whenever the week
            // is replaced.
            m_templateSlots.push_back(interval.get());
            // The result is an upper bound and not a sum: each interval gets a second on top, and
            // each working day an hour, up to 90000 seconds, the length of a 25-hour day. One
            // interval of 8 hours counts 28801 + 3600 = 32401.
            seconds += std::max(interval->interval, 0.0) + 1.0;
        }
        // A day's pieces are measured between real dates: a daylight-saving
        // change adds at most an hour to them.
        if (!day.empty())
            m_weeklySecondsAtMost += std::min(seconds + 3600.0, 90000.0);
    }
    // Days that growth has passed may gain working time with the new week.
    m_scannedFirst.reset();
    m_scannedLast.reset();
    m_workingExceptions.clear();
    for (const CVCalendar* calendar : allCalendars()) {
        // The set ends the walk if the chain of base calendars leads back to one already visited.
        std::set<const CVCalendar*> seen;
        for (const CVCalendar* link = calendar; link && seen.insert(link).second; link = link->baseCalendar(false)) {
            for (const CVException& exception : link->exceptions()) {
                // Days off are left out, since they add no working time, and so are exceptions
                // lacking either date. Those of base calendars are collected too.
                if (exception.isDayWorking() && exception.fromDate() && exception.toDate())
                    m_workingExceptions.emplace_back(DateHelper::startOfDay(*exception.fromDate()),
                                                     DateHelper::startOfDay(*exception.toDate()));
            }
        }
    }
}

std::vector<const CVCalendar*> CVTimeLines::allCalendars() const
{
    std::vector<const CVCalendar*> calendars;
    if (m_usesSettingsCalendar) {
        WorkTimeSettings* settings = m_document ? m_document->projectSettings() : nullptr;
        if (settings && settings->calendar())
            calendars.push_back(settings->calendar());
        return calendars;
    }
    WorkTimeProject* owner = project();
    if (!owner)
        return calendars;
    for (qint64 id : m_allCalendarIDs) {
        // Ids are resolved at each call, and one the project no longer knows is skipped.
        if (const CVCalendar* calendar = owner->calendaFromID(id, false))
            calendars.push_back(calendar);
    }
    return calendars;
}

int CVTimeLines::workWeekDaysCount() const
{
    int count = 0;
    const std::vector<const CVCalendar*> calendars = allCalendars();
    for (qint64 day = 1; day <= 7; ++day) {
        // A weekday counts once however many calendars work on it: Monday to Friday in one and
        // Saturday in another give 6.
        const bool working = std::any_of(calendars.begin(), calendars.end(), [day](const CVCalendar* c) {
            const CVWeekDay* weekDay = c->weekDay(day);
            return weekDay && weekDay->isDayWorking();
        });
        if (working)
            ++count;
    }
    return count;
}

bool CVTimeLines::isUsedCalendars(const std::vector<const CVCalendar*>& calendars) const
{
    const std::vector<const CVCalendar*> used = allUsedCalendars();
    return std::any_of(calendars.begin(), calendars.end(), [&used](const CVCalendar* changed) {
        // Matching goes by id and not by address, so a different object for the same calendar is
        // recognised as well.
        return std::any_of(used.begin(), used.end(),
                           [changed](const CVCalendar* c) { return c->uniqueID() == changed->uniqueID(); });
    });
}

bool CVTimeLines::isExceptionsWithDate(double date) const
{
    const std::vector<const CVCalendar*> calendars = allCalendars();
    return std::any_of(calendars.begin(), calendars.end(),
                       [date](const CVCalendar* c) { return c->isExceptionDayDeepening(date, false); });
}

std::vector<DateComponents> CVTimeLines::sortDateComponents(std::vector<DateComponents> components)
{
    std::stable_sort(components.begin(), components.end(), [](const DateComponents& a, const DateComponents& b) {
        // Times are ordered by their value as start times; the stable sort leaves equal ones in
        // the order they were gathered.
        return TimeIntervale::timeIntervalWithComponents(a) < TimeIntervale::timeIntervalWithComponents(b);
    });
    return components;
}

bool CVTimeLines::isCorrectPeriodWithStartSeconds(double startSeconds, double endSeconds, const TimeIntervale& interval)
{
    // A stretch without length belongs to no interval.
    if (startSeconds == endSeconds)
        return false;
    const double b = interval.beginningInterval();
    const double e = interval.endInterval();
    return (startSeconds >= b && endSeconds <= e) || (startSeconds < b && b < endSeconds && endSeconds < e);
}

std::vector<qint64> CVTimeLines::isCorrectPeriodNewWithStart(double start, double end, int weekDay,
                                                             std::optional<double> date) const
{
    std::vector<qint64> ids;
    for (const CVCalendar* calendar : allCalendars()) {
        // A given date decides alone, exceptions included, and weekDay is then ignored; the week
        // template passes no date and goes by weekDay.
        const CVCalendar::Intervals& intervals =
            date ? calendar->allIntervalsDeepening(*date, false) : calendar->weekDayIntervalsDeepening(weekDay, false);
        for (const TimeIntervale& interval : intervals) {
            // An id is added once per matching interval, in the order of allCalendars().
            // searchCalendarID() searches this list by halving, so that order has to be ascending.
            if (isCorrectPeriodWithStartSeconds(start, end, interval))
                ids.push_back(calendar->uniqueID());
        }
    }
    return ids;
}

std::vector<DateComponents> CVTimeLines::allDateComponentsWithDate(std::optional<double> date, int weekDay) const
{
    std::vector<DateComponents> borders;
    const auto add = [&borders](const std::vector<DateComponents>& list) {
        for (const DateComponents& time : list) {
            // A border time that several calendars share is kept once; the order of gathering does
            // not matter, as the list is sorted at the end.
            if (std::find(borders.begin(), borders.end(), time) == borders.end())
                borders.push_back(time);
        }
    };
    for (const CVCalendar* calendar : allCalendars()) {
        if (date)
            add(calendar->allDateComponentsDeepening(*date, false));
        else
            add(calendar->weekIntervals().intervalsForDay(weekDay));
    }
    return sortDateComponents(std::move(borders));
}

std::vector<CVTimeLineInterval> CVTimeLines::timeLineIntervalsWithPeriods(const std::vector<DateComponents>& periods,
                                                                          std::optional<double> date, int weekDay) const
{
    std::vector<CVTimeLineInterval> intervals;
    // Neighbouring borders form the candidates: 8:00, 12:00, 13:00 and 17:00 give three, and 12:00
    // to 13:00 is dropped if no calendar works then. Fewer than two borders give none.
    for (std::size_t k = 0; k + 1 < periods.size(); ++k) {
        const double start = CVTimeLineInterval::timeIntervalWithComponents(periods[k]);
        // Which calendars work is asked in the calendars' own seconds; how
        // long the piece works counts the day's end as midnight.
        const double end = CVTimeLineInterval::timeIntervalEndWithComponents(periods[k + 1]);
        std::vector<qint64> ids = isCorrectPeriodNewWithStart(start, end, weekDay, date);
        if (ids.empty())
            continue;
        CVTimeLineInterval interval;
        // A weekDay of -1 marks a cut for one date, so the weekday is taken from the date itself.
        interval.weekDay = (weekDay == -1 && date) ? DateHelper::weekday(*date) : weekDay;
        interval.start = periods[k];
        interval.end = periods[k + 1];
        interval.endsAtDayEnd = end == TimeIntervale::DayEndSeconds;
        // From 8:00 to 12:00 this is 43200 - 28800 = 14400; from 22:00 to 23:59:59 it is 86400 -
        // 79200 = 7200.
        interval.interval = CVTimeLineInterval::workingEndWithComponents(periods[k + 1]) - start;
        interval.calendarIdsUsed = std::move(ids);
        intervals.push_back(std::move(interval));
    }
    return intervals;
}

CVTimeLines::WeekTemplate CVTimeLines::getOneDefaultWeek() const
{
    WeekTemplate week;
    int slot = 0;
    for (int day = 1; day <= 7; ++day) {
        for (CVTimeLineInterval& interval :
             timeLineIntervalsWithPeriods(allDateComponentsWithDate(std::nullopt, day), std::nullopt, day)) {
            // Numbering runs on through the week without restarting: with two intervals on each
            // day, day 2 gets slots 2 and 3.
            interval.templateSlot = slot++;
            week[day].push_back(std::make_shared<const CVTimeLineInterval>(std::move(interval)));
        }
    }
    return week;
}

std::vector<CVTimeLineInterval> CVTimeLines::timeLineIntervals(double date) const
{
    return timeLineIntervalsWithPeriods(allDateComponentsWithDate(date, -1), date, -1);
}

std::vector<CVTimeLine> CVTimeLines::intervalsFrom(double date, const WeekTemplate& oneWeekFromDay) const
{
    std::vector<std::shared_ptr<const CVTimeLineInterval>> cut;
    // One calendar with an exception on the date is enough to have the day cut again for all
    // calendars.
    const bool exception = isExceptionsWithDate(date);
    if (exception) {
        for (CVTimeLineInterval& interval : timeLineIntervals(date))
            cut.push_back(std::make_shared<const CVTimeLineInterval>(std::move(interval)));
    }
    // An exception day on which nobody works leaves the cut list empty and so yields no pieces; it
    // does not fall back to the week template.
    const auto& intervals = exception ? cut : oneWeekFromDay[DateHelper::weekday(date)];
    std::vector<CVTimeLine> pieces;
    if (intervals.empty())
        return pieces;
    const QDate day = DateHelper::localDate(date);
    const double key = TimePoint::toUnixSeconds(DateHelper::dateFrom(day));
    std::optional<double> midnight;
    pieces.reserve(intervals.size());
    for (const auto& interval : intervals) {
        CVTimeLine piece;
        piece.lineInterval = interval;
        piece.dayIndexElement = key;
        const auto& from = interval->start;
        const auto& to = interval->end;
        // Clock times are placed through the calendar date, not added to midnight as seconds, so
        // 8:00 stays 8:00 on a day when daylight saving changes. Absent parts count as 0.
        piece.start = DateHelper::dateFrom(day, QTime(from.hour.value_or(0), from.minute.value_or(0), from.second.value_or(0)));
        if (interval->endsAtDayEnd) {
            // The day's last second is worked too: the piece ends when the
            // next day begins, where a piece of that day may go on.
            if (!midnight)
                midnight = DateHelper::dateFrom(day.addDays(1));
            piece.end = *midnight;
        } else {
            piece.end =
                DateHelper::dateFrom(day, QTime(to.hour.value_or(0), to.minute.value_or(0), to.second.value_or(0)));
        }
        // The running totals startDuration and endDuration are still 0.0 here, because they depend
        // on the days before this one.
        piece.isException = exception;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}
