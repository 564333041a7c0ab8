/*
 * Answers questions about the project's general working time from m_days, a window of working days
 * whose stretches carry running totals. A date is turned into a total by generalPositionAt,
 * arithmetic is done on totals, and generalPieceAtTotal turns the result back into a stretch and
 * so into a date. Queries first let the window reach the date and give up or fall back when it
 * stays empty, because the lookups read its first and last day. The remaining methods drop the
 * window and the lines, or rebuild them after calendar changes.
 */
#include "CVTimeLines.h"

#include "CVCalendar.h"
#include "DateHelper.h"
#include "NotFound.h"
#include "TimePoint.h"
#include "WorkTimeProject.h"
#include "WorkTimeStaff.h"

#include <algorithm>
#include <cmath>

// Maps a date to the working seconds counted from the window's start, with the dates to show if a
// range starts or ends there. The window must not be empty: a date after its last day is answered
// from m_days.back().
CVTimeLines::GeneralPosition CVTimeLines::generalPositionAt(double date) const
{
    const double key = CVTimeLineDay::dayIndexElement(date);
    const qint64 position = generalDayPosition(key);
    if (position >= 0) {
        const CVTimeLineDay& day = m_days[position];
        const qint64 inside = day.searchIndex(date);
        if (inside != NotFound) {
            const CVTimeLine& piece = day.intervals[inside];
            // Inside a stretch the elapsed part is added: 15:00 in a stretch from 13:00 whose
            // startDuration is 10800 gives 10800 + 7200 = 18000.
            return {piece.startDuration + (date - piece.start), date, date};
        }
        const CVTimeLine& next = day.intervals[day.searchavAilableDateIndex(date)];
        if (next.start > date)
            return {next.startDuration, next.start, next.start};
        // After the day's last piece: the next day's first piece, or the end.
        const CVTimeLine& last = day.intervals.back();
        // The total is the same on both sides of the night, since renumber() leaves no gaps in the
        // totals. Only the dates differ: a range that starts here starts with the next working
        // day, one that ends here ends at this day's last stretch.
        if (position + 1 < static_cast<qint64>(m_days.size())) {
            const CVTimeLine& following = m_days[position + 1].intervals.front();
            return {following.startDuration, following.start, last.end};
        }
        return {last.endDuration, last.end, last.end};
    }
    // A day without working time: the next day of the window.
    const auto next = std::lower_bound(m_days.begin(), m_days.end(), key,
                                       [](const CVTimeLineDay& day, double k) { return day.day < k; });
    // Past the last day everything is clamped to the window's end; a date before the first day
    // falls through to the first day's start.
    if (next == m_days.end()) {
        const CVTimeLine& last = m_days.back().intervals.back();
        return {last.endDuration, last.end, last.end};
    }
    const CVTimeLine& first = next->intervals.front();
    return {first.startDuration, first.start, first.start};
}

// Binary search for the day and stretch that hold a total, as indices into m_days and its
// intervals. A stretch owns its end but not its start, so with a first day of 28800 seconds a
// total of 28800 is found on that day and 28801 on the next. A total of 0, a negative one or one
// beyond the window gives nullopt.
std::optional<std::pair<qint64, qint64>> CVTimeLines::generalPieceAtTotal(double total) const
{
    qint64 low = 0;
    qint64 high = static_cast<qint64>(m_days.size()) - 1;
    while (low <= high) {
        const qint64 middle = high - (high - low) / 2;
        const CVTimeLineDay& day = m_days[middle];
        if (day.intervals.front().startDuration < total && total <= day.intervals.back().endDuration) {
            const qint64 piece = day.searchIndexWithDuration(total);
            if (piece == NotFound)
                return std::nullopt;
            return std::make_pair(middle, piece);
        }
        if (total > day.intervals.back().endDuration)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return std::nullopt;
}

const CVTimeLine* CVTimeLines::generalPieceAfter(qint64 day, qint64 piece) const
{
    if (piece + 1 < static_cast<qint64>(m_days[day].intervals.size()))
        return &m_days[day].intervals[piece + 1];
    if (day + 1 < static_cast<qint64>(m_days.size()))
        return &m_days[day + 1].intervals.front();
    return nullptr;
}

const CVTimeLine* CVTimeLines::generalPieceBefore(qint64 day, qint64 piece) const
{
    if (piece > 0)
        return &m_days[day].intervals[piece - 1];
    if (day > 0)
        return &m_days[day - 1].intervals.back();
    return nullptr;
}

// Working seconds between two dates as the difference of their totals, negative when the end lies
// before the start. A date the window cannot reach is not refused but counted from the nearest
// edge.
IntervalResultGeneral CVTimeLines::generalSecondsWithStartDate(std::optional<double> startDate,
                                                               std::optional<double> endDate)
{
    if (!startDate || !endDate || !std::isfinite(*startDate) || !std::isfinite(*endDate))
        return {};
    // Both dates are brought into the window before either position is read: growing backward
    // renumbers the days, so a total taken earlier would no longer match.
    checkingBoundariesTimelineWithDate(startDate);
    checkingBoundariesTimelineWithDate(endDate);
    if (m_days.empty())
        return {0.0, startDate, endDate};
    const GeneralPosition from = generalPositionAt(*startDate);
    const GeneralPosition to = generalPositionAt(*endDate);
    return {to.total - from.total, from.locatedStart, to.locatedEnd};
}

// Moves a date forward by working seconds: its total plus the duration is looked up again as a
// date. On the border between two stretches, forStartDate chooses the start of the later one
// instead of the end of the earlier one. A total that falls before the window, or that growth
// cannot reach, gives nullopt.
std::optional<double> CVTimeLines::generalAddTimeIntervalWithDuration(double duration, double date, bool forStartDate)
{
    if (!std::isfinite(duration) || !checkingBoundariesTimelineWithDate(date) || m_days.empty())
        return std::nullopt;
    const double target = generalPositionAt(date).total + duration;
    // Total 0 belongs to no stretch in generalPieceAtTotal, so the window's first moment is
    // answered directly.
    if (target == 0.0)
        return m_days.front().intervals.front().start;
    const auto end = [this] { return m_days.back().intervals.back().endDuration; };
    // canGain is a cheap estimate that spares building days for a hopeless target. Growing forward
    // only appends, so the target stays valid, while end() is read afresh after each step.
    if (target > end() && (!canGain(target - end(), 1.0, true) || !growForward([&] { return target <= end(); })))
        return std::nullopt;
    const auto found = generalPieceAtTotal(target);
    if (!found)
        return std::nullopt;
    const auto [day, piece] = *found;
    const CVTimeLine& held = m_days[day].intervals[piece];
    const double rest = held.endDuration - target;
    // Counted back from the end of the stretch: with the end at 17:00 and total 25200, a target of
    // 18000 leaves 7200 and gives 15:00.
    if (!forStartDate || rest != 0.0)
        return held.end - rest;
    // Exactly on the end of a stretch, asked for a start: the next stretch.
    if (day + 1 == static_cast<qint64>(m_days.size())
        && piece + 1 == static_cast<qint64>(m_days[day].intervals.size()))
        growForward([this, day = day] { return day + 1 < static_cast<qint64>(m_days.size()); });
    // Growth may move the elements of m_days, so the next stretch is looked up by index. held.end
    // is read only when there is none, which means that no day was added.
    const CVTimeLine* next = generalPieceAfter(day, piece);
    return next ? next->start : held.end;
}

// The counterpart of generalAddTimeIntervalWithDuration: moves a date back by working seconds. On
// a border, forStartDate keeps the start of the later stretch and otherwise the end of the earlier
// one is answered.
std::optional<double> CVTimeLines::generalMinusTimeIntervalWithDuration(double duration, double date, bool forStartDate)
{
    if (!std::isfinite(duration) || !checkingBoundariesTimelineWithDate(date) || m_days.empty())
        return std::nullopt;
    double target = generalPositionAt(date).total - duration;
    if (target < 0.0 && !canGain(-target, 1.0, false))
        return std::nullopt;
    if (target < 0.0) {
        // Totals move when days are added in front: the target is recomputed.
        const bool reached = growBackward([&] {
            // A total of 3600 less 7200 gives -3600; once a day of 28800 seconds stands in front,
            // the date's total is 32400 and the target 25200.
            target = generalPositionAt(date).total - duration;
            return target >= 0.0;
        });
        if (!reached)
            return std::nullopt;
    }
    // The search gives a border to the earlier stretch; looking one second further finds the
    // stretch that starts there.
    const auto found = generalPieceAtTotal(target + 1.0);
    if (!found)
        return std::nullopt;
    const auto [day, piece] = *found;
    const CVTimeLine& held = m_days[day].intervals[piece];
    const double offset = target - held.startDuration;
    const CVTimeLine* before = generalPieceBefore(day, piece);
    if (forStartDate || offset != 0.0) {
        if (offset >= 0.0)
            return held.start + offset;
        // The extra second can reach past a border, so the offset may lie between -1 and 0. With a
        // stretch starting at 28800, a target of 28799.5 has offset -0.5 and lies half a second
        // before the end of the stretch before.
        return before ? before->end + offset : held.start;
    }
    // Exactly on the start of a stretch, asked for an end: the stretch before
    // (none before the window's first one, which then answers its start).
    return before ? before->end : held.start;
}

// Answers the start of the date's own day if the window holds it as a working day. Otherwise
// toLeft selects the first window day after the date, and without it the last one not after the
// date. A date that is not finite comes back unchanged.
double CVTimeLines::availabilityWithDate(double date, bool toLeft)
{
    if (!std::isfinite(date))
        return date;
    if (m_days.empty())
        checkingBoundariesTimelineWithDate(date);
    const double key = CVTimeLineDay::dayIndexElement(date);
    const qint64 position = generalDayPosition(key);
    if (position >= 0)
        return m_days[position].date;
    checkingBoundariesTimelineWithDate(date);
    if (m_days.empty())
        return DateHelper::startOfDay(date);
    const auto later = std::upper_bound(m_days.begin(), m_days.end(), key,
                                        [](double k, const CVTimeLineDay& day) { return k < day.day; });
    // Beyond the reach of the window there is no working day to name.
    if (toLeft)
        return later != m_days.end() ? later->date : DateHelper::startOfDay(date);
    return later != m_days.begin() ? std::prev(later)->date : DateHelper::startOfDay(date);
}

double CVTimeLines::workHoursFortimePeriodWithStartWithStartDate(std::optional<double> startDate,
                                                                 std::optional<double> endDate)
{
    return generalSecondsWithStartDate(startDate, endDate).duration / 3600.0;
}

double CVTimeLines::workHoursFortimePeriodWithStartWithStartDate(std::optional<double> startDate,
                                                                 std::optional<double> endDate,
                                                                 const WorkTimeItem* task)
{
    return static_cast<double>(workSeconds(task, startDate, endDate)) / 3600.0;
}

double CVTimeLines::defaultStartDateForProject()
{
    const double today = DateHelper::startOfDay(TimePoint::now());
    const LineResult result = addWorkTimeIntervalDuration(nullptr, 0.0, today, true, false);
    return result.resultDate.value_or(today);
}

// Drops the whole window in every case, but lines selectively: without a list all of them go, with
// one only the given staff are passed on for removal. The growth state goes too, so the next fill
// sets new anchors.
void CVTimeLines::removeAllWithStaffs(const std::optional<std::vector<WorkTimeStaff*>>& staffs)
{
    noteDaysChange();
    m_days.clear();
    ++m_daysGeneration;
    resetGrowthState();
    if (staffs)
        removeResourcesWithStaffs(*staffs);
    else
        m_lines.clear();
    forgetUnsharedLines();
}

void CVTimeLines::refreshAllWithStaffs(const std::optional<std::vector<WorkTimeStaff*>>& staffs)
{
    // The calendars in use, their week patterns and the week template are
    // renewed first, so that even an empty line is rebuilt from them.
    refreshCalendars();
    for (const CVCalendar* calendar : allCalendars())
        calendar->refreshWeekIntervals();
    rebuildWeekTemplate();
    if (m_days.empty()) {
        // A project without a start date counts from now, as a new engine does.
        WorkTimeProject* owner = project();
        const double base = (owner && owner->startDate()) ? *owner->startDate() : TimePoint::now();
        setWithStartDate(base, DateHelper::addDays(base, 365));
    }
    // The span has to be read before removeAllWithStaffs empties the window, as both moments are
    // nullopt without days.
    const std::optional<double> first = firstWorkingMoment();
    std::optional<double> last = lastWorkingMoment();
    if (first && !last)
        last = DateHelper::addDays(*first, 365);
    if (first) {
        // The same span again: the growth limit stays where it was.
        const std::optional<double> anchorFirst = m_anchorFirst;
        const std::optional<double> anchorLast = m_anchorLast;
        const std::optional<double> anchoredOnStart = m_anchoredOnStart;
        removeAllWithStaffs(staffs);
        setWithStartDate(*first, *last);
        // The refill anchors itself on the whole span, including days added by growth. Without
        // putting the old anchors back, each refresh would push the growth limit further out.
        if (anchorFirst) {
            m_anchorFirst = anchorFirst;
            m_anchorLast = anchorLast;
            m_anchoredOnStart = anchoredOnStart;
        }
    }
    letEffortLinesFollow();
}

void CVTimeLines::refreshAllWithCalendars(const std::optional<std::vector<const CVCalendar*>>& calendars)
{
    std::optional<std::vector<const CVCalendar*>> changed = calendars;
    if (changed) {
        // A calendar built on a changed one changes with it: a person's own
        // calendar takes the days it leaves open from the project's.
        for (const CVCalendar* calendar : *calendars) {
            // The loop walks the caller's list while followers are appended to the copy, so
            // push_back cannot invalidate the iteration.
            for (const CVCalendar* follower : calendar->followers()) {
                if (std::find(changed->begin(), changed->end(), follower) == changed->end())
                    changed->push_back(follower);
            }
        }
        const std::optional<qint64> projectCalendar = projectCalendarID();
        // The widened list is searched, so the project calendar also counts when it merely follows
        // a changed one.
        for (const CVCalendar* calendar : *changed) {
            if (projectCalendar && calendar->uniqueID() == *projectCalendar) {
                dropLine(QStringLiteral("None"));
                break;
            }
        }
    }
    refreshAllWithStaffs(allStaffWithCalendars(changed));
}
