#include "CVTimeLines.h"

#include "DateHelper.h"
#include "TimePoint.h"
#include "WorkTimeProject.h"

#include <algorithm>

qint64 CVTimeLines::generalDayPosition(double dayKey) const
{
    const auto found = std::lower_bound(m_days.begin(), m_days.end(), dayKey,
                                        [](const CVTimeLineDay& day, double key) { return day.day < key; });
    if (found == m_days.end() || found->day != dayKey)
        return -1;
    return found - m_days.begin();
}

std::optional<double> CVTimeLines::firstWorkingMoment() const
{
    return m_days.empty() ? std::nullopt : std::optional<double>(m_days.front().intervals.front().start);
}

std::optional<double> CVTimeLines::lastWorkingMoment() const
{
    return m_days.empty() ? std::nullopt : std::optional<double>(m_days.back().intervals.back().end);
}

void CVTimeLines::setWithStartDate(double startDate, double endDate)
{
    std::vector<CVTimeLineDay> run;
    const QDate last = DateHelper::localDate(endDate);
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
    addForward(std::move(run));
    renumber();
}

void CVTimeLines::addForward(std::vector<CVTimeLineDay> run)
{
    noteChange();
    // The run replaces every day of the window that it covers.
    const double first = run.front().day;
    const double last = run.back().day;
    const auto from = std::lower_bound(m_days.begin(), m_days.end(), first,
                                       [](const CVTimeLineDay& day, double key) { return day.day < key; });
    const auto to = std::upper_bound(from, m_days.end(), last,
                                     [](double key, const CVTimeLineDay& day) { return key < day.day; });
    const auto at = m_days.erase(from, to);
    m_days.insert(at, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
}

void CVTimeLines::renumber()
{
    noteChange();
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

bool CVTimeLines::growForward(const std::function<bool()>& reached)
{
    // Spans start the day after the last built day and double in length, so
    // a date years ahead costs a few rebuilds rather than one per year.
    double cursor = m_days.empty() ? DateHelper::startOfDay(TimePoint::now()) : DateHelper::addDays(m_days.back().date, 1);
    int step = 365;
    int grown = 0;
    while (grown < MaxGrowthDays) {
        step = std::min(step, MaxGrowthDays - grown);
        const double end = DateHelper::addDays(cursor, step - 1);
        setWithStartDate(cursor, end);
        grown += step;
        if (reached())
            return true;
        cursor = DateHelper::addDays(cursor, step);
        step *= 2;
    }
    return false;
}

bool CVTimeLines::growBackward(const std::function<bool()>& reached)
{
    double cursor = m_days.empty() ? DateHelper::startOfDay(TimePoint::now()) : DateHelper::addDays(m_days.front().date, -1);
    int step = 365;
    int grown = 0;
    while (grown < MaxGrowthDays) {
        step = std::min(step, MaxGrowthDays - grown);
        const double start = DateHelper::addDays(cursor, -(step - 1));
        setWithStartDate(start, cursor);
        grown += step;
        if (reached())
            return true;
        cursor = DateHelper::addDays(start, -1);
        step *= 2;
    }
    return false;
}

bool CVTimeLines::checkingBoundariesTimelineWithDate(std::optional<double> date)
{
    bool grew = false;
    if (m_days.empty()) {
        WorkTimeProject* owner = project();
        const double base = (owner && owner->startDate()) ? *owner->startDate() : TimePoint::now();
        setWithStartDate(DateHelper::addDays(base, -5), DateHelper::addDays(base, 365));
        if (m_days.empty())
            return false;
        grew = true;
    }
    if (!date) {
        if (grew)
            letEffortLinesFollow();
        return false;
    }
    bool inside = true;
    // A date past the growth bound is not chased at all.
    const double reach = MaxGrowthDays * 86400.0;
    if (*date < *firstWorkingMoment()) {
        inside = *date >= *firstWorkingMoment() - reach;
        if (inside) {
            inside = growBackward([&] { return *date >= *firstWorkingMoment(); });
            grew = true;
        }
    } else if (*date > *lastWorkingMoment()) {
        inside = *date <= *lastWorkingMoment() + reach;
        if (inside) {
            inside = growForward([&] { return *date <= *lastWorkingMoment(); });
            grew = true;
        }
    }
    if (grew)
        letEffortLinesFollow();
    return inside;
}

void CVTimeLines::letEffortLinesFollow()
{
    removeNotUsedCalendarLines();
    addCalendarLines();
}
