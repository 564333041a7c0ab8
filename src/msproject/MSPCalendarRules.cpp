/*
 * Translates between the calendar elements of a project file and plain working rules: hours as
 * seconds of the day, week days, and dated runs of days. For exceptions, each one is read into a
 * pattern of working state, name and hours, then its dates are laid out within the requested
 * range, joined into runs, and finally sorted. An optional day budget is shared by the calls that
 * receive it and keeps heavily repeating exceptions from running on. Entries that cannot be used
 * are left out, usually with a log entry, while the rest is still read.
 */
#include "MSPCalendarRules.h"

#include "MSPDateTime.h"

#include <algorithm>

namespace {

constexpr int SecondsPerDay = MSPDateTime::SecondsPerDay;

// Names the calendar in log messages, falling back from its name to its UID and then to a fixed
// phrase.
QString calendarName(const MSPCalendar& calendar)
{
    if (calendar.pName)
        return *calendar.pName;
    return calendar.pUID ? QStringLiteral("UID %1").arg(*calendar.pUID) : QStringLiteral("a calendar without UID");
}

// Equal beginnings are ordered by their end, so the result does not depend on the order of the
// input.
void sortIntervals(std::vector<MSPWorkInterval>& intervals)
{
    std::sort(intervals.begin(), intervals.end(), [](const MSPWorkInterval& a, const MSPWorkInterval& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
}

// Days of the week as the schema's DaysOfWeek bits: 1 Sunday, 2 Monday .. 64 Saturday.
int weekdayBit(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7. The remainder turns Sunday into 0 and so into bit 1, while
    // Saturday stays 6 and gives 64.
    return 1 << (date.dayOfWeek() % 7);
}

// The n-th day (0 first .. 3 fourth, 4 last) of the month that the month
// item allows: 0 any day, 1 Monday to Friday, 2 Saturday and Sunday, 3 to 9
// Sunday to Saturday.
std::optional<QDate> positionInMonth(int year, int month, qint64 item, qint64 position)
{
    const auto fits = [item](const QDate& date) {
        const int weekday = date.dayOfWeek(); // 1 Monday .. 7 Sunday
        switch (item) {
        case 0:
            return true;
        case 1:
            return weekday <= 5;
        case 2:
            return weekday >= 6;
        default:
            // Sunday is 7 % 7 + 3 = 3 and Saturday 6 + 3 = 9, which matches the month items for
            // single week days.
            return date.dayOfWeek() % 7 + 3 == item;
        }
    };
    if (item < 0 || item > 9 || position < 0 || position > 4)
        return std::nullopt;
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    // The last fitting day is found by walking back from the end, since a week day may occur four
    // or five times in a month.
    if (position == 4) {
        for (int day = length; day >= 1; --day) {
            if (fits(QDate(year, month, day)))
                return QDate(year, month, day);
        }
        return std::nullopt;
    }
    qint64 seen = 0;
    for (int day = 1; day <= length; ++day) {
        // The counter moves only on days that fit, because the right side is evaluated only then.
        // For position 1 and Mondays on the 3rd and 10th, the 3rd compares 0 with 1 and the 10th
        // compares 1 with 1 and is returned.
        if (fits(QDate(year, month, day)) && seen++ == position)
            return QDate(year, month, day);
    }
    return std::nullopt;
}

// A day the month does not have becomes its nearest one: 31 gives 30 in April, and 0 gives 1. The
// clamp comes before the conversion to int, so a huge number from the file is not cut to a wrong
// day.
QDate dayInMonth(int year, int month, qint64 day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, int(std::clamp<qint64>(day, 1, first.daysInMonth())));
}

// Joins days that follow each other into runs, each a copy of the pattern with its own dates. The
// 3rd, 4th, 5th and 9th of a month become two runs, 3 to 5 and 9 to 9.
std::vector<MSPDatedRule> runsOf(std::vector<QDate> days, const MSPDatedRule& pattern)
{
    std::sort(days.begin(), days.end());
    // A repeated day would not be the day after the last run's end and would open a second run for
    // the same date.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    std::vector<MSPDatedRule> runs;
    for (const QDate& day : days) {
        if (!runs.empty() && runs.back().to.addDays(1) == day) {
            runs.back().to = day;
            continue;
        }
        MSPDatedRule run = pattern;
        run.from = run.to = day;
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace

// Reads the hours of one day, sorted by beginning. Overlapping intervals are kept as they are, not
// joined.
std::vector<MSPWorkInterval> MSPCalendarRules::intervals(const MSPWorkingTimes& workingTimes, MSPLog* log)
{
    std::vector<MSPWorkInterval> read;
    for (const MSPWorkingTime& time : workingTimes.pWorkingTime) {
        const std::optional<int> from = time.pFromTime ? MSPDateTime::timeFromString(*time.pFromTime) : std::nullopt;
        const std::optional<int> to = time.pToTime ? MSPDateTime::timeFromString(*time.pToTime) : std::nullopt;
        const QString shown =
            QStringLiteral("%1-%2").arg(time.pFromTime.value_or(QString()), time.pToTime.value_or(QString()));
        if (!from.has_value() || !to.has_value()) {
            logText(log, QStringLiteral("Working times that are not a pair of times are left out"), shown);
            continue;
        }
        // Working times are whole minutes: seconds are dropped, except that
        // the day's last second, like midnight, stands for the day's end.
        const int begin = from.value();
        const int end = to.value();
        MSPWorkInterval interval{begin - begin % 60, end - end % 60};
        // Without this, 22:00 to 00:00 would have an end of 0 and be dropped below as ending
        // before it begins. An end of 23:59:59 is likewise raised to the full day and does not
        // lose its last minute to the rounding.
        if (end == 0 || end == SecondsPerDay - 1)
            interval.end = SecondsPerDay;
        // Tested after the rounding, so 08:00:10 to 08:00:50, which shrinks to nothing, is left
        // out too.
        if (interval.end <= interval.begin) {
            logText(log, QStringLiteral("Working times that end before they begin are left out"), shown);
            continue;
        }
        read.push_back(interval);
    }
    sortIntervals(read);
    return read;
}

// The reverse of intervals(). An empty list gives no element at all, and the list is taken by
// value so that it can be sorted here.
std::optional<MSPWorkingTimes> MSPCalendarRules::workingTimes(std::vector<MSPWorkInterval> intervals)
{
    if (intervals.empty())
        return std::nullopt;
    sortIntervals(intervals);
    MSPWorkingTimes element;
    for (const MSPWorkInterval& interval : intervals) {
        MSPWorkingTime& time = element.pWorkingTime.emplace_back();
        time.pFromTime = MSPDateTime::stringFromTime(interval.begin);
        // The end has its own conversion because it can be SecondsPerDay, which is no time within
        // the day.
        time.pToTime = MSPDateTime::stringFromEndTime(interval.end);
    }
    return element;
}

// Collects at most one rule for each day of the week, in file order. Days the file does not
// describe get no rule.
std::vector<MSPWeekDayRule> MSPCalendarRules::weekDays(const MSPCalendar& calendar, MSPLog* log)
{
    std::vector<MSPWeekDayRule> days;
    if (!calendar.pWeekDays)
        return days;
    // Indexed by day type 1 to 7; slot 0 stays unused. The range test below must come before the
    // array is read.
    bool seen[8] = {};
    for (const MSPWeekDay& day : calendar.pWeekDays->pWeekDay) {
        const qint64 type = day.pDayType.value_or(1);
        if (type == 0)
            continue; // a dated exception of the older form
        if (type < 1 || type > 7) {
            logText(log, QStringLiteral("Week days of a type that is no day of the week are left out"),
                    QStringLiteral("%1 in %2").arg(type).arg(calendarName(calendar)));
            continue;
        }
        if (seen[type]) {
            logText(log, QStringLiteral("Days of the week given twice count once, the first"),
                    QStringLiteral("%1 in %2").arg(type).arg(calendarName(calendar)));
            continue;
        }
        // The class name is written out because the local variable of the same name hides the
        // function.
        std::vector<MSPWorkInterval> intervals =
            day.pWorkingTimes ? MSPCalendarRules::intervals(*day.pWorkingTimes, log) : std::vector<MSPWorkInterval>();
        // Without DayWorking a day says something only through its times.
        if (!day.pDayWorking && intervals.empty())
            continue;
        // Set only once the entry has proved to say something, so an empty entry does not block a
        // later one for the same day.
        seen[type] = true;
        MSPWeekDayRule rule;
        rule.dayType = int(type);
        // A day without DayWorking gets this far only if it has hours, and therefore counts as
        // working.
        rule.working = day.pDayWorking ? *day.pDayWorking == 1 : true;
        if (rule.working)
            rule.intervals = std::move(intervals);
        days.push_back(std::move(rule));
    }
    return days;
}

// Gives the first and last day of an exception, both included, or nothing when the dates are
// missing or reversed.
std::optional<std::pair<QDate, QDate>> MSPCalendarRules::period(const MSPException& exception, MSPLog* log)
{
    std::optional<QDate> from;
    std::optional<QDate> to;
    if (exception.pTimePeriod) {
        if (exception.pTimePeriod->pFromDate && !exception.pTimePeriod->pFromDate->isEmpty())
            from = MSPDateTime::dateFromString(*exception.pTimePeriod->pFromDate, log);
        if (exception.pTimePeriod->pToDate && !exception.pTimePeriod->pToDate->isEmpty())
            to = MSPDateTime::dateFromString(*exception.pTimePeriod->pToDate, log);
    }
    if (!from && !to) {
        logText(log, QStringLiteral("Exceptions without dates are left out"), exception.pName.value_or(QString()));
        return std::nullopt;
    }
    // With one date missing, the other serves as both, and the exception covers a single day.
    if (!from || !to)
        from = to = from ? from : to;
    if (*to < *from) {
        logText(log, QStringLiteral("Exceptions that end before they begin are left out"),
                exception.pName.value_or(QString()));
        return std::nullopt;
    }
    return std::pair(*from, *to);
}

// Tells whether an exception covers its whole period without gaps, so that it can be kept as one
// run. A missing type or period counts as 1, and a period below 1 passes as well, in line with the
// clamp in occurrences().
bool MSPCalendarRules::everyDay(const MSPException& exception)
{
    const qint64 type = exception.pType.value_or(1);
    return (type == 1 || type == 7) && exception.pPeriod.value_or(1) <= 1;
}

// Lists the days in the range on which the exception applies. An unusable pattern gives an empty
// list. The period is held to at least 1 because a step of 0 would keep the loops on the same
// date.
std::vector<QDate> MSPCalendarRules::occurrences(const MSPException& exception, QDate rangeFrom, QDate rangeTo,
                                                 MSPLog* log, qint64* budget)
{
    const QString name = exception.pName.value_or(QString());
    // Called before the local variable named period is declared, which from then on hides the
    // function.
    const std::optional<std::pair<QDate, QDate>> dates = period(exception, log);
    if (!dates)
        return {};
    const std::optional<QDate> from = dates->first;
    const std::optional<QDate> to = dates->second;

    const qint64 type = exception.pType.value_or(1);
    // Bounded so that no step leaves the calendar's years.
    const qint64 period = std::clamp<qint64>(exception.pPeriod.value_or(1), 1, 10000);
    // The number of occurrences counts only if the exception says it was entered that way and the
    // number is positive; otherwise the dates alone end the pattern.
    const qint64 limit = exception.pEnteredByOccurrences.value_or(0) == 1 && exception.pOccurrences.value_or(0) > 0
        ? *exception.pOccurrences
        : std::numeric_limits<qint64>::max();
    const QDate last = std::min(*to, rangeTo);
    std::vector<QDate> days;
    qint64 counted = 0;
    // Every pattern counts its occurrences from the first date, whether they
    // fall into the range or not, so that a count of occurrences ends alike.
    // Each day looked at spends from the budget; none left ends the walk.
    const auto take = [&](const QDate& day) {
        // The budget drops below zero only when a day is refused: with 2 left, two days pass and
        // the third leaves -1. The caller relies on this to tell an overrun from a budget used up
        // exactly.
        if (budget && (*budget)-- <= 0)
            return false;
        // Days outside the exception's own dates use budget but no occurrence, and the walk goes
        // on. This happens in a first week or month that begins before the first date.
        if (day < *from || day > *to)
            return true;
        // Counts first and compares afterwards, so a limit of 3 lets three days through and stops
        // at the fourth.
        if (++counted > limit)
            return false;
        if (day >= rangeFrom && day <= rangeTo)
            days.push_back(day);
        return true;
    };

    switch (type) {
    case 1: // daily, every `period` days
    case 7: { // by day count
        // Straight to the first day in the range, counting the ones passed.
        const qint64 skipped = rangeFrom > *from ? (from->daysTo(rangeFrom) + period - 1) / period : 0;
        // The division rounds up: with a first date of 1 January, a period of 3 and a range from 6
        // January, (5 + 2) / 3 = 2 steps are skipped and the walk starts on 7 January. The 1st and
        // 4th still count as occurrences.
        counted = std::min(skipped, limit);
        for (QDate day = from->addDays(skipped * period); day <= last; day = day.addDays(period)) {
            if (!take(day))
                break;
        }
        break;
    }
    case 6: { // weekly, on the days of DaysOfWeek every `period` weeks
        // If none of the seven day bits is set, the week day of the first date is used.
        const int mask =
            int(exception.pDaysOfWeek.value_or(0) & 0x7f) ? int(*exception.pDaysOfWeek & 0x7f) : weekdayBit(*from);
        // Weeks are counted from a Sunday, so with a period of 2 the alternate weeks are those
        // counted from the week of the first date. A Wednesday goes back 3 days, a Sunday none.
        const QDate weekStart = from->addDays(-(from->dayOfWeek() % 7)); // the Sunday before
        bool going = true;
        for (QDate week = weekStart; going && week <= last; week = week.addDays(7 * period)) {
            for (int i = 0; i < 7 && going; ++i) {
                const QDate day = week.addDays(i);
                if (day <= last && (mask & weekdayBit(day)))
                    going = take(day);
            }
        }
        break;
    }
    case 4: // monthly on a day of the month
    case 5: { // monthly on a position (first Monday, last weekday ...)
        const qint64 step = period;
        bool going = true;
        // Stepping from the first of the month keeps each step exact; from 31 January, adding a
        // month would slide to the end of February and stay on that earlier day.
        for (QDate month(from->year(), from->month(), 1); going && month <= last; month = month.addMonths(int(step))) {
            const std::optional<QDate> day = type == 4
                ? std::optional<QDate>(
                    dayInMonth(month.year(), month.month(), exception.pMonthDay.value_or(from->day())))
                : positionInMonth(month.year(), month.month(), exception.pMonthItem.value_or(0),
                                  exception.pMonthPosition.value_or(0));
            // A position fails when its month item or position is out of range, and then the whole
            // exception is dropped. A day of the month is clamped and has a value in any case.
            if (!day && type == 5) {
                logText(log, QStringLiteral("Exceptions that name no day of the month are left out"), name);
                return {};
            }
            if (*day <= last)
                going = take(*day);
        }
        break;
    }
    case 2: // yearly on a day of a month
    case 3: { // yearly on a position in a month
        // Months are stored from 0, so 0 is January; a missing one falls back to the month of the
        // first date.
        const qint64 month = exception.pMonth.value_or(from->month() - 1) + 1;
        if (month < 1 || month > 12) {
            logText(log, QStringLiteral("Exceptions that name no month are left out"), name);
            return {};
        }
        bool going = true;
        for (int year = from->year(); going && year <= last.year(); year += int(period)) {
            const std::optional<QDate> day = type == 2
                ? std::optional<QDate>(dayInMonth(year, int(month), exception.pMonthDay.value_or(from->day())))
                : positionInMonth(year, int(month), exception.pMonthItem.value_or(0),
                                  exception.pMonthPosition.value_or(0));
            if (!day) {
                logText(log, QStringLiteral("Exceptions that name no day of the month are left out"), name);
                return {};
            }
            if (*day <= last)
                going = take(*day);
        }
        break;
    }
    default:
        logText(log, QStringLiteral("Exceptions that repeat in a way not understood (type %1) are left out").arg(type),
                name);
        return {};
    }
    return days;
}

// Gives the calendar's dated rules inside the range, in date order. The hours of each exception
// are read once and copied to its runs.
std::vector<MSPDatedRule> MSPCalendarRules::exceptions(const MSPCalendar& calendar, QDate rangeFrom, QDate rangeTo,
                                                       MSPLog* log, qint64* budget)
{
    std::vector<MSPDatedRule> rules;
    // However the file repeats its exceptions, a calendar takes a bounded
    // number of runs of days, laid out with a bounded number of steps: the
    // first exception that would go past either is left out with the rest.
    qint64 own = MaxLaidOutDays;
    // A reference, so days used here are also taken from the caller's budget and several calendars
    // can share one. Without a budget the call works on its own allowance.
    qint64& left = budget ? *budget : own;
    // Returns false only when a limit is passed, which ends the reading loop. An exception without
    // usable dates returns true, so the next one is still read.
    const auto add = [&](const MSPException& exception, MSPDatedRule pattern) {
        std::vector<MSPDatedRule> runs;
        if (everyDay(exception)) {
            // One run, however long: nothing to lay out.
            const std::optional<std::pair<QDate, QDate>> dates = period(exception, log);
            if (!dates)
                return true;
            QDate last = dates->second;
            // The first day is itself an occurrence, hence the minus one: 5 occurrences from 1 May
            // end on 5 May. The added days are capped so that a huge number cannot carry the date
            // out of bounds.
            if (exception.pEnteredByOccurrences.value_or(0) == 1 && exception.pOccurrences.value_or(0) > 0)
                last = std::min(last, dates->first.addDays(std::min<qint64>(*exception.pOccurrences - 1, 1000000)));
            // Cut to the requested range; if nothing remains, the first day lies after the last
            // and no run is added.
            pattern.from = std::max(dates->first, rangeFrom);
            pattern.to = std::min(last, rangeTo);
            if (pattern.from <= pattern.to)
                runs.push_back(std::move(pattern));
        } else {
            runs = runsOf(occurrences(exception, rangeFrom, rangeTo, log, &left), pattern);
        }
        // Tested before the runs are added, so an exception is taken whole or not at all and the
        // rules stay within MaxDatedRules.
        if (left < 0 || rules.size() + runs.size() > std::size_t(MaxDatedRules)) {
            logLine(log,
                    QStringLiteral("Calendar %1 repeats its exceptions more often than %2 runs of days, or past "
                                   "%3 days laid out in the file; from \"%4\" on they are left out.")
                        .arg(calendarName(calendar))
                        .arg(MaxDatedRules)
                        .arg(MaxLaidOutDays)
                        .arg(exception.pName.value_or(QString())));
            return false;
        }
        rules.insert(rules.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
        return true;
    };
    // Where the newer exceptions element is present, week days of type 0 are not read, so an
    // exception written in both forms is not taken twice.
    if (calendar.pExceptions) {
        for (const MSPException& exception : calendar.pExceptions->pException) {
            MSPDatedRule pattern;
            pattern.working = exception.pDayWorking.value_or(0) == 1;
            pattern.name = exception.pName;
            // Hours are read only for working exceptions; a day off keeps an empty list.
            if (pattern.working && exception.pWorkingTimes)
                pattern.intervals = intervals(*exception.pWorkingTimes, log);
            if (!add(exception, std::move(pattern)))
                break;
        }
    } else if (calendar.pWeekDays) {
        // The older form: week days of type 0 with a period of their own.
        for (const MSPWeekDay& day : calendar.pWeekDays->pWeekDay) {
            if (day.pDayType.value_or(1) != 0)
                continue;
            // The old entry is wrapped as an exception without type or period. everyDay() then
            // sees 1 for both, and the entry becomes a single run over its dates.
            MSPException exception;
            exception.pTimePeriod = day.pTimePeriod;
            exception.pDayWorking = day.pDayWorking;
            MSPDatedRule pattern;
            pattern.working = day.pDayWorking.value_or(0) == 1;
            if (pattern.working && day.pWorkingTimes)
                pattern.intervals = intervals(*day.pWorkingTimes, log);
            if (!add(exception, std::move(pattern)))
                break;
        }
    }
    // Sorted through positions: by first day, then last day, then file order.
    std::vector<std::size_t> order(rules.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The position decides between rules with equal dates. That leaves no ties, which matters
    // because std::sort does not keep the order of equal elements.
    std::sort(order.begin(), order.end(), [&rules](std::size_t a, std::size_t b) {
        if (rules[a].from != rules[b].from)
            return rules[a].from < rules[b].from;
        return rules[a].to != rules[b].to ? rules[a].to < rules[b].to : a < b;
    });
    std::vector<MSPDatedRule> sorted;
    sorted.reserve(rules.size());
    // Each position occurs once in the order, so no rule is moved from twice.
    for (const std::size_t i : order)
        sorted.push_back(std::move(rules[i]));
    return sorted;
}
