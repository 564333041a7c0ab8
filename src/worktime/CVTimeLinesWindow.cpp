/*
 * Builds and extends the window of working days on which the general totals rest. setWithStartDate
 * collects the working days of a span, addForward merges them into m_days and renumber recounts
 * the totals. When a date or an amount of work lies outside, growForward and growBackward add
 * spans until a caller's condition holds or the horizon is passed. The horizon and the capacity
 * estimate are worked out beforehand from the week template, the working exceptions and the
 * anchors of the first span.
 */
#include "CVTimeLines.h"

#include "DateHelper.h"
#include "TimePoint.h"
#include "WorkTimeProject.h"

#include <algorithm>
#include <cmath>

// Finds only an exact day key; a day without working time is not stored and gives -1.
qint64 CVTimeLines::generalDayPosition(double dayKey) const
{
    const qint64 found = lowerBoundByDayKey(m_days, dayKey, [](const CVTimeLineDay& day) { return day.day; });
    if (found == static_cast<qint64>(m_days.size()) || m_days[found].day != dayKey)
        return -1;
    return found;
}

std::optional<double> CVTimeLines::firstWorkingMoment() const
{
    return m_days.empty() ? std::nullopt : std::optional<double>(m_firstMoment);
}

std::optional<double> CVTimeLines::lastWorkingMoment() const
{
    return m_days.empty() ? std::nullopt : std::optional<double>(m_lastMoment);
}

// Builds each local day from that of startDate to that of endDate and merges the result. Days
// without stretches are left out, so every stored day has at least one, which the front() and
// back() calls on intervals rely on. A span without working time leaves the window as it was.
void CVTimeLines::setWithStartDate(double startDate, double endDate)
{
    std::vector<CVTimeLineDay> run;
    const QDate last = DateHelper::localDate(endDate);
    // Steps by calendar date rather than by 86400 seconds, so days of 23 or 25 hours do not shift
    // the start of the following ones.
    for (QDate day = DateHelper::localDate(startDate); day <= last; day = day.addDays(1)) {
        const double date = DateHelper::dateFrom(day);
        if (date > endDate)
            break;
        std::vector<CVTimeLine> pieces = intervalsFrom(date, m_oneWeekFromDay);
        if (pieces.empty())
            continue;
        CVTimeLineDay lineDay;
        lineDay.date = date;
        lineDay.day = pieces.front().dayIndexElement;
        for (const CVTimeLine& piece : pieces)
            lineDay.duration += piece.length();
        lineDay.intervals = std::move(pieces);
        run.push_back(std::move(lineDay));
    }
    if (run.empty())
        return;
    // Only the first fill sets the anchors; later growth must not, or the limit would move along
    // with the window.
    if (m_days.empty()) {
        m_anchorFirst = run.front().date;
        m_anchorLast = run.back().date;
        WorkTimeProject* owner = project();
        m_anchoredOnStart = owner ? owner->startDate() : std::nullopt;
    }
    addForward(std::move(run));
    renumber();
}

// Merges a run, which must be non-empty and in day order, on either side of the window or inside
// it. Stored days between the run's first and last key are removed even if the run has no such
// day. Totals are stale until renumber() has run.
void CVTimeLines::addForward(std::vector<CVTimeLineDay> run)
{
    noteDaysChange();
    // The run replaces every day of the window that it covers.
    const double first = run.front().day;
    // A run wholly after the last day leaves the existing positions alone; any other merge may
    // shift or replace days, so the generation advances.
    if (!m_days.empty() && !(first > m_days.back().day))
        ++m_daysGeneration;
    const double last = run.back().day;
    const auto from = std::lower_bound(m_days.begin(), m_days.end(), first,
                                       [](const CVTimeLineDay& day, double key) { return day.day < key; });
    const auto to = std::upper_bound(from, m_days.end(), last,
                                     [](double key, const CVTimeLineDay& day) { return key < day.day; });
    const auto at = m_days.erase(from, to);
    m_days.insert(at, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
    m_firstMoment = m_days.front().intervals.front().start;
    m_lastMoment = m_days.back().intervals.back().end;
}

// Recounts from zero so that each stretch starts at the total where the one before it ended.
// Stretches of 3 and 4 hours on the first day get 0 to 10800 and 10800 to 25200, and the next day
// goes on from 25200. The binary search by total depends on this.
void CVTimeLines::renumber()
{
    noteDaysChange();
    double total = 0.0;
    double previous = 0.0;
    for (CVTimeLineDay& day : m_days) {
        for (CVTimeLine& piece : day.intervals) {
            piece.startDuration = total;
            total += piece.length();
            piece.endDuration = total;
        }
        day.sumDurations = total;
        day.preDay = previous;
        previous = day.day;
    }
}

// The next day to build in the given direction. Scanned days without work leave no trace in
// m_days, so the scan mark counts as well: with Friday as the last working day and Sunday already
// scanned, growth goes on from Monday.
double CVTimeLines::growthCursor(bool forward) const
{
    if (m_days.empty())
        return DateHelper::startOfDay(TimePoint::now());
    if (forward) {
        const double next = DateHelper::addDays(m_days.back().date, 1);
        return m_scannedLast ? std::max(next, DateHelper::addDays(*m_scannedLast, 1)) : next;
    }
    const double previous = DateHelper::addDays(m_days.front().date, -1);
    return m_scannedFirst ? std::min(previous, DateHelper::addDays(*m_scannedFirst, -1)) : previous;
}

double CVTimeLines::growthLimit(bool forward) const
{
    // Counted from the first span and from the project's first year, so that
    // a project moved later in time still has the full reach around it.
    WorkTimeProject* owner = project();
    const double base = (owner && owner->startDate()) ? DateHelper::startOfDay(*owner->startDate())
                                                      : DateHelper::startOfDay(TimePoint::now());
    if (forward) {
        // The 365 days here and the 5 below match the span that checkingBoundariesTimelineWithDate
        // first builds around the same base.
        const double last = std::max(m_anchorLast.value_or(base), DateHelper::addDays(base, 365));
        return DateHelper::addDays(last, MaxGrowthDays);
    }
    const double first = std::min(m_anchorFirst.value_or(base), DateHelper::addDays(base, -5));
    return DateHelper::addDays(first, -MaxGrowthDays);
}

// The farthest day worth building, or nullopt when neither the week nor an exception can add
// working time. It may lie behind the cursor, in which case the growth loops do not run.
std::optional<double> CVTimeLines::growthHorizon(bool forward, bool weekWorks) const
{
    const double limit = growthLimit(forward);
    if (weekWorks && m_weeklySecondsAtMost > 0.0)
        return limit;
    // Without a working week only the working exceptions can add time.
    std::optional<double> farthest;
    for (const auto& [first, last] : m_workingExceptions) {
        const double day = forward ? last : first;
        if (!farthest || (forward ? day > *farthest : day < *farthest))
            farthest = day;
    }
    if (!farthest)
        return std::nullopt;
    return forward ? std::min(*farthest, limit) : std::max(*farthest, limit);
}

// An estimate from above of the seconds that growth can still add. With 14 days left and a week of
// 144000 seconds it gives (2 + 2) * 144000 = 576000, plus the exceptions, which are counted even
// if already built.
double CVTimeLines::growthCapacity(bool forward, bool weekWorks) const
{
    const std::optional<double> horizon = growthHorizon(forward, weekWorks);
    if (!horizon)
        return 0.0;
    const double cursor = growthCursor(forward);
    const int days =
        (forward ? DateHelper::daysBetween(cursor, *horizon) : DateHelper::daysBetween(*horizon, cursor)) + 1;
    if (days <= 0)
        return 0.0;
    // Whole weeks of the template plus a partial one at each end; every
    // working exception day counts as a whole (long) day.
    double capacity = weekWorks ? (days / 7.0 + 2.0) * m_weeklySecondsAtMost : 0.0;
    for (const auto& [first, last] : m_workingExceptions)
        capacity += (DateHelper::daysBetween(first, last) + 1.0) * 90000.0;
    return capacity;
}

// Tells whether growth could yield the amount when each working second contributes perSecond:
// 36000 at 0.5 needs a capacity of 72000. True is no promise, as the capacity is estimated from
// above.
bool CVTimeLines::canGain(double amount, double perSecond, bool forward, bool weekWorks) const
{
    if (!std::isfinite(amount))
        return false;
    if (amount <= 0.0)
        return true;
    if (!(perSecond > 0.0))
        return false;
    return amount <= growthCapacity(forward, weekWorks) * perSecond;
}

// The scan marks must go together with the days: left behind, they would make growthCursor skip
// days of a new window that were never built.
void CVTimeLines::resetGrowthState()
{
    m_anchorFirst.reset();
    m_anchorLast.reset();
    m_anchoredOnStart.reset();
    m_scannedFirst.reset();
    m_scannedLast.reset();
}

bool CVTimeLines::growForward(const std::function<bool()>& reached, bool weekWorks)
{
    // Spans start the day after the last built day and double in length, so
    // a date years ahead costs a few rebuilds rather than one per year.
    const std::optional<double> horizon = growthHorizon(true, weekWorks);
    if (!horizon)
        return false;
    double cursor = growthCursor(true);
    int step = InitialGrowthDays;
    while (cursor <= *horizon) {
        // Both ends of a span are built, hence step - 1.
        const double end = std::min(DateHelper::addDays(cursor, step - 1), *horizon);
        setWithStartDate(cursor, end);
        // Noted even if the span had no working day, so that a later call does not scan it again.
        m_scannedLast = m_scannedLast ? std::max(*m_scannedLast, end) : end;
        if (reached())
            return true;
        cursor = DateHelper::addDays(end, 1);
        step = std::min(step * 2, MaxGrowthDays);
    }
    return false;
}

// Mirrors growForward, but days added in front shift every position and total, so indices and
// totals taken before the call no longer fit. Days stay in the window even when the condition is
// not reached.
bool CVTimeLines::growBackward(const std::function<bool()>& reached, bool weekWorks)
{
    const std::optional<double> horizon = growthHorizon(false, weekWorks);
    if (!horizon)
        return false;
    double cursor = growthCursor(false);
    int step = InitialGrowthDays;
    while (cursor >= *horizon) {
        const double start = std::max(DateHelper::addDays(cursor, -(step - 1)), *horizon);
        setWithStartDate(start, cursor);
        m_scannedFirst = m_scannedFirst ? std::min(*m_scannedFirst, start) : start;
        if (reached())
            return true;
        cursor = DateHelper::addDays(start, -1);
        step = std::min(step * 2, MaxGrowthDays);
    }
    return false;
}

bool CVTimeLines::holdsDate(double date)
{
    // Inside the window nothing is to be done: answered without the work
    // of the general case (and without passing the date as optional, which
    // costs a stall on every query).
    if (!m_days.empty() && m_firstMoment <= date && date <= m_lastMoment)
        return true;
    return checkingBoundariesTimelineWithDate(date);
}

// Makes sure a window exists, then grows it toward the date and tells whether the date lies within
// it. Without a date, or with one that is not finite, the window is still created but the answer
// is false.
bool CVTimeLines::checkingBoundariesTimelineWithDate(std::optional<double> date)
{
    bool grew = false;
    // With neither weekly working time nor working exceptions no day could be found, so no build
    // is tried.
    if (m_days.empty() && (m_weeklySecondsAtMost > 0.0 || !m_workingExceptions.empty())) {
        WorkTimeProject* owner = project();
        const double base = (owner && owner->startDate()) ? *owner->startDate() : TimePoint::now();
        setWithStartDate(DateHelper::addDays(base, -5), DateHelper::addDays(base, 365));
        if (m_days.empty())
            return false;
        grew = true;
    }
    if (m_days.empty())
        return false;
    if (!date || !std::isfinite(*date)) {
        if (grew)
            letEffortLinesFollow();
        return false;
    }
    bool inside = true;
    const std::size_t before = m_days.size();
    // A date past the growth limit is not chased at all.
    // The moments are read from the members: the window is not empty here,
    // and every growth step keeps them up to date.
    if (*date < m_firstMoment) {
        // The first working moment has to lie at or before the date, so a date on a free day pulls
        // in the working day before it.
        inside = *date >= growthLimit(false) && growBackward([&] { return *date >= m_firstMoment; });
    } else if (*date > m_lastMoment) {
        // The limit is the start of its day; one day more admits the moments within that last day.
        inside = *date < DateHelper::addDays(growthLimit(true), 1)
            && growForward([&] { return *date <= m_lastMoment; });
    }
    // A failed chase may have added days too, so the lines follow whether or not the date was
    // reached.
    grew = grew || m_days.size() != before;
    if (grew)
        letEffortLinesFollow();
    return inside;
}

void CVTimeLines::letEffortLinesFollow()
{
    removeNotUsedCalendarLines();
    addCalendarLines();
}
