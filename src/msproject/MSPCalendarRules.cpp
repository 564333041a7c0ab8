#include "MSPCalendarRules.h"

#include "MSPDateTime.h"

#include <algorithm>

namespace {

constexpr int SecondsPerDay = MSPDateTime::SecondsPerDay;

QString calendarName(const MSPCalendar& calendar)
{
    if (calendar.pName)
        return QStringLiteral("\"%1\"").arg(*calendar.pName);
    return calendar.pUID ? QStringLiteral("%1").arg(*calendar.pUID) : QStringLiteral("without UID");
}

void sortIntervals(std::vector<MSPWorkInterval>& intervals)
{
    std::sort(intervals.begin(), intervals.end(), [](const MSPWorkInterval& a, const MSPWorkInterval& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
}

// Days of the week as the schema's DaysOfWeek bits: 1 Sunday, 2 Monday .. 64 Saturday.
int weekdayBit(const QDate& date)
{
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
            return date.dayOfWeek() % 7 + 3 == item;
        }
    };
    if (item < 0 || item > 9 || position < 0 || position > 4)
        return std::nullopt;
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    if (position == 4) {
        for (int day = length; day >= 1; --day) {
            if (fits(QDate(year, month, day)))
                return QDate(year, month, day);
        }
        return std::nullopt;
    }
    qint64 seen = 0;
    for (int day = 1; day <= length; ++day) {
        if (fits(QDate(year, month, day)) && seen++ == position)
            return QDate(year, month, day);
    }
    return std::nullopt;
}

QDate dayInMonth(int year, int month, qint64 day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, int(std::clamp<qint64>(day, 1, first.daysInMonth())));
}

std::vector<MSPDatedRule> runsOf(std::vector<QDate> days, const MSPDatedRule& pattern)
{
    std::sort(days.begin(), days.end());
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

std::vector<MSPWorkInterval> MSPCalendarRules::intervals(const MSPWorkingTimes& workingTimes, MSPLog* log)
{
    std::vector<MSPWorkInterval> read;
    for (const MSPWorkingTime& time : workingTimes.pWorkingTime) {
        const std::optional<int> from = time.pFromTime ? MSPDateTime::timeFromString(*time.pFromTime) : std::nullopt;
        const std::optional<int> to = time.pToTime ? MSPDateTime::timeFromString(*time.pToTime) : std::nullopt;
        if (!from.has_value() || !to.has_value()) {
            logLine(log,
                    QStringLiteral("A working time from \"%1\" to \"%2\" is not a pair of times and is left out.")
                        .arg(time.pFromTime.value_or(QString()), time.pToTime.value_or(QString())));
            continue;
        }
        MSPWorkInterval interval{from.value(), to.value()};
        if (interval.end == 0 || interval.end == SecondsPerDay - 1)
            interval.end = SecondsPerDay;
        if (interval.end <= interval.begin) {
            logLine(log,
                    QStringLiteral("A working time from %1 to %2 ends before it begins and is left out.")
                        .arg(*time.pFromTime, *time.pToTime));
            continue;
        }
        read.push_back(interval);
    }
    sortIntervals(read);
    return read;
}

std::optional<MSPWorkingTimes> MSPCalendarRules::workingTimes(std::vector<MSPWorkInterval> intervals)
{
    if (intervals.empty())
        return std::nullopt;
    sortIntervals(intervals);
    MSPWorkingTimes element;
    for (const MSPWorkInterval& interval : intervals) {
        MSPWorkingTime& time = element.pWorkingTime.emplace_back();
        time.pFromTime = MSPDateTime::stringFromTime(interval.begin);
        time.pToTime = MSPDateTime::stringFromEndTime(interval.end);
    }
    return element;
}

std::vector<MSPWeekDayRule> MSPCalendarRules::weekDays(const MSPCalendar& calendar, MSPLog* log)
{
    std::vector<MSPWeekDayRule> days;
    if (!calendar.pWeekDays)
        return days;
    bool seen[8] = {};
    for (const MSPWeekDay& day : calendar.pWeekDays->pWeekDay) {
        const qint64 type = day.pDayType.value_or(1);
        if (type == 0)
            continue; // a dated exception of the older form
        if (type < 1 || type > 7) {
            logLine(log,
                    QStringLiteral("Calendar %1: a week day of type %2 is not a day of the week and is left out.")
                        .arg(calendarName(calendar))
                        .arg(type));
            continue;
        }
        if (seen[type]) {
            logLine(log,
                    QStringLiteral("Calendar %1: day %2 of the week is given twice; the first counts.")
                        .arg(calendarName(calendar))
                        .arg(type));
            continue;
        }
        std::vector<MSPWorkInterval> intervals =
            day.pWorkingTimes ? MSPCalendarRules::intervals(*day.pWorkingTimes, log) : std::vector<MSPWorkInterval>();
        // Without DayWorking a day says something only through its times.
        if (!day.pDayWorking && intervals.empty())
            continue;
        seen[type] = true;
        MSPWeekDayRule rule;
        rule.dayType = int(type);
        rule.working = day.pDayWorking ? *day.pDayWorking == 1 : true;
        if (rule.working)
            rule.intervals = std::move(intervals);
        days.push_back(std::move(rule));
    }
    return days;
}

std::vector<QDate> MSPCalendarRules::occurrences(const MSPException& exception, QDate rangeFrom, QDate rangeTo,
                                                 MSPLog* log)
{
    const QString name =
        exception.pName ? QStringLiteral("\"%1\"").arg(*exception.pName) : QStringLiteral("without name");
    std::optional<QDate> from;
    std::optional<QDate> to;
    if (exception.pTimePeriod) {
        if (exception.pTimePeriod->pFromDate && !exception.pTimePeriod->pFromDate->isEmpty())
            from = MSPDateTime::dateFromString(*exception.pTimePeriod->pFromDate, log);
        if (exception.pTimePeriod->pToDate && !exception.pTimePeriod->pToDate->isEmpty())
            to = MSPDateTime::dateFromString(*exception.pTimePeriod->pToDate, log);
    }
    if (!from && !to) {
        logLine(log, QStringLiteral("The exception %1 has no dates and is left out.").arg(name));
        return {};
    }
    if (!from || !to)
        from = to = from ? from : to;
    if (*to < *from) {
        logLine(log, QStringLiteral("The exception %1 ends before it begins and is left out.").arg(name));
        return {};
    }

    const qint64 type = exception.pType.value_or(1);
    // Bounded so that no step leaves the calendar's years.
    const qint64 period = std::clamp<qint64>(exception.pPeriod.value_or(1), 1, 10000);
    const qint64 limit = exception.pEnteredByOccurrences.value_or(0) == 1 && exception.pOccurrences.value_or(0) > 0
        ? *exception.pOccurrences
        : std::numeric_limits<qint64>::max();
    const QDate last = std::min(*to, rangeTo);
    std::vector<QDate> days;
    qint64 counted = 0;
    // Every pattern counts its occurrences from the first date, whether they
    // fall into the range or not, so that a count of occurrences ends alike.
    const auto take = [&](const QDate& day) {
        if (day < *from || day > *to)
            return true;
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
        counted = std::min(skipped, limit);
        for (QDate day = from->addDays(skipped * period); day <= last; day = day.addDays(period)) {
            if (!take(day))
                break;
        }
        break;
    }
    case 6: { // weekly, on the days of DaysOfWeek every `period` weeks
        const int mask =
            int(exception.pDaysOfWeek.value_or(0) & 0x7f) ? int(*exception.pDaysOfWeek & 0x7f) : weekdayBit(*from);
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
        for (QDate month(from->year(), from->month(), 1); going && month <= last; month = month.addMonths(int(step))) {
            const std::optional<QDate> day = type == 4
                ? std::optional<QDate>(
                    dayInMonth(month.year(), month.month(), exception.pMonthDay.value_or(from->day())))
                : positionInMonth(month.year(), month.month(), exception.pMonthItem.value_or(0),
                                  exception.pMonthPosition.value_or(0));
            if (!day && type == 5) {
                logLine(log, QStringLiteral("The exception %1 names no day of the month and is left out.").arg(name));
                return {};
            }
            if (*day <= last)
                going = take(*day);
        }
        break;
    }
    case 2: // yearly on a day of a month
    case 3: { // yearly on a position in a month
        const qint64 month = exception.pMonth.value_or(from->month() - 1) + 1;
        if (month < 1 || month > 12) {
            logLine(log, QStringLiteral("The exception %1 names no month and is left out.").arg(name));
            return {};
        }
        bool going = true;
        for (int year = from->year(); going && year <= last.year(); year += int(period)) {
            const std::optional<QDate> day = type == 2
                ? std::optional<QDate>(dayInMonth(year, int(month), exception.pMonthDay.value_or(from->day())))
                : positionInMonth(year, int(month), exception.pMonthItem.value_or(0),
                                  exception.pMonthPosition.value_or(0));
            if (!day) {
                logLine(log, QStringLiteral("The exception %1 names no day of the month and is left out.").arg(name));
                return {};
            }
            if (*day <= last)
                going = take(*day);
        }
        break;
    }
    default:
        logLine(log,
                QStringLiteral("The exception %1 repeats in a way (type %2) that is not understood and is left out.")
                    .arg(name)
                    .arg(type));
        return {};
    }
    return days;
}

std::vector<MSPDatedRule> MSPCalendarRules::exceptions(const MSPCalendar& calendar, QDate rangeFrom, QDate rangeTo,
                                                       MSPLog* log)
{
    std::vector<MSPDatedRule> rules;
    // However the file repeats its exceptions, a calendar takes a bounded
    // number of runs of days.
    const auto add = [&](std::vector<MSPDatedRule> runs) {
        if (rules.size() + runs.size() > std::size_t(MaxDatedRules)) {
            logLine(log,
                    QStringLiteral("Calendar %1 has more than %2 runs of exception days; the rest are left out.")
                        .arg(calendarName(calendar))
                        .arg(MaxDatedRules));
            return false;
        }
        rules.insert(rules.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
        return true;
    };
    if (calendar.pExceptions) {
        for (const MSPException& exception : calendar.pExceptions->pException) {
            MSPDatedRule pattern;
            pattern.working = exception.pDayWorking.value_or(0) == 1;
            pattern.name = exception.pName;
            if (pattern.working && exception.pWorkingTimes)
                pattern.intervals = intervals(*exception.pWorkingTimes, log);
            if (!add(runsOf(occurrences(exception, rangeFrom, rangeTo, log), pattern)))
                break;
        }
    } else if (calendar.pWeekDays) {
        // The older form: week days of type 0 with a period of their own.
        for (const MSPWeekDay& day : calendar.pWeekDays->pWeekDay) {
            if (day.pDayType.value_or(1) != 0)
                continue;
            MSPException exception;
            exception.pTimePeriod = day.pTimePeriod;
            exception.pDayWorking = day.pDayWorking;
            MSPDatedRule pattern;
            pattern.working = day.pDayWorking.value_or(0) == 1;
            if (pattern.working && day.pWorkingTimes)
                pattern.intervals = intervals(*day.pWorkingTimes, log);
            if (!add(runsOf(occurrences(exception, rangeFrom, rangeTo, log), pattern)))
                break;
        }
    }
    // Sorted through positions: by first day, then last day, then file order.
    std::vector<std::size_t> order(rules.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&rules](std::size_t a, std::size_t b) {
        if (rules[a].from != rules[b].from)
            return rules[a].from < rules[b].from;
        return rules[a].to != rules[b].to ? rules[a].to < rules[b].to : a < b;
    });
    std::vector<MSPDatedRule> sorted;
    sorted.reserve(rules.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(rules[i]));
    return sorted;
}
