/*
 * Holds a span between two optional dates, in seconds, with a set of task ids and a sum of units,
 * and answers how long it is and how it lies against a date or another span. Moving, lengthening
 * and shortening all come down to dateWithAddedTime, subtraction being the addition of a negated
 * amount. A missing date stays missing through these steps, and the measures and comparisons check
 * for both dates before reading either. The task ids are kept sorted and without repeats, which
 * their lookup and insertion rely on.
 */
#include "LPTimePeriod.h"

#include "DateHelper.h"
#include "TimePoint.h"

#include <algorithm>
#include <limits>

namespace {

// Brings a 64-bit count into int range for the calendar steps: 3,000,000,000 becomes
// 2,147,483,647, where a bare cast would yield an unrelated number.
int clampedCount(qint64 amount)
{
    if (amount > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (amount < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(amount);
}

} // namespace

// The dates are taken as given, with no check of their order; the durations answer 0 unless the
// end lies after the start.
LPTimePeriod::LPTimePeriod(std::optional<double> startDate, std::optional<double> endDate)
    : m_startDate(startDate)
    , m_endDate(endDate)
{
}

LPTimePeriod LPTimePeriod::timePeriodWithSizeStartingAt(int size, qint64 amount, std::optional<double> date)
{
    return LPTimePeriod(date, dateWithAddedTime(size, amount, date));
}

LPTimePeriod LPTimePeriod::timePeriodWithSizeEndingAt(int size, qint64 amount, std::optional<double> date)
{
    return LPTimePeriod(dateWithSubtractedTime(size, amount, date), date);
}

LPTimePeriod LPTimePeriod::timePeriodWithAllTime()
{
    // Both ends get a date instead of staying unset, because a period lacking one fails every
    // comparison below.
    return LPTimePeriod(TimePoint::DistantPast, TimePoint::DistantFuture);
}

LPTimePeriod LPTimePeriod::initWithFactoryObject(const LPTimePeriodArchiveData& factory)
{
    LPTimePeriod period(factory.StartDate, factory.EndDate);
    // Goes through the setter, so that stored ids in any order or with repeats still end up sorted
    // and unique.
    period.setTasksIDs(factory.tasksIDs);
    period.m_unitsSum = factory.unitsSum;
    return period;
}

LPTimePeriodArchiveData LPTimePeriod::archiveData() const
{
    LPTimePeriodArchiveData data;
    data.StartDate = m_startDate;
    data.EndDate = m_endDate;
    data.tasksIDs = m_tasksIDs;
    data.unitsSum = m_unitsSum;
    return data;
}

void LPTimePeriod::setTasksIDs(std::vector<qint64> ids)
{
    // std::unique drops only neighbouring repeats, so the sort must come first: 5, 2, 5 becomes 2,
    // 5, 5 and then 2, 5.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    m_tasksIDs = std::move(ids);
}

void LPTimePeriod::addTaskID(qint64 id)
{
    // The first place not below the id is both where a repeat would stand and where a new id keeps
    // the order.
    const auto at = std::lower_bound(m_tasksIDs.begin(), m_tasksIDs.end(), id);
    if (at == m_tasksIDs.end() || *at != id)
        m_tasksIDs.insert(at, id);
}

bool LPTimePeriod::hasTaskID(qint64 id) const
{
    return std::binary_search(m_tasksIDs.begin(), m_tasksIDs.end(), id);
}

// Seconds, minutes and hours have a fixed length and are added directly; days and longer units go
// to DateHelper, since months and years vary in length. An unknown size returns the date
// unchanged, and a negative amount moves it back.
std::optional<double> LPTimePeriod::dateWithAddedTime(int size, qint64 amount, std::optional<double> baseDate)
{
    if (!baseDate)
        return baseDate;
    const double base = *baseDate;
    switch (size) {
    case Seconds:
        return base + static_cast<double>(amount);
    case Minutes:
        return base + 60.0 * static_cast<double>(amount);
    case Hours:
        return base + 3600.0 * static_cast<double>(amount);
    case Days:
        return DateHelper::addDays(base, clampedCount(amount));
    case Weeks:
        return DateHelper::addWeeks(base, clampedCount(amount));
    case Months:
        return DateHelper::addMonths(base, clampedCount(amount));
    case Years:
        return DateHelper::addYears(base, clampedCount(amount));
    default:
        return base;
    }
}

std::optional<double> LPTimePeriod::dateWithSubtractedTime(int size, qint64 amount, std::optional<double> baseDate)
{
    return dateWithAddedTime(size, -amount, baseDate);
}

// Counts whole years only. From 15 June 2020 to 1 March 2023 the year numbers differ by 3, but
// three years added to the start pass the end, so the answer is 2.
qint64 LPTimePeriod::durationInYears() const
{
    if (!hasBothDates() || !(*m_endDate > *m_startDate))
        return 0;
    const QCalendar& calendar = DateHelper::calendar();
    // The difference of the calendar years is an upper bound.
    int years = DateHelper::localDate(*m_endDate).year(calendar) - DateHelper::localDate(*m_startDate).year(calendar);
    while (years > 0 && DateHelper::addYears(*m_startDate, years) > *m_endDate)
        --years;
    return years;
}

qint64 LPTimePeriod::durationInWeeks() const
{
    // Whole weeks, the remainder dropped: 13 days give 1.
    return durationInDays() / 7;
}

qint64 LPTimePeriod::durationInDays() const
{
    if (!hasBothDates() || !(*m_endDate > *m_startDate))
        return 0;
    return DateHelper::daysBetween(*m_startDate, *m_endDate);
}

double LPTimePeriod::durationInSeconds() const
{
    if (!hasBothDates() || !(*m_endDate > *m_startDate))
        return 0.0;
    return *m_endDate - *m_startDate;
}

// Compares the dates alone, not the task ids or units. Periods missing a date are never equal,
// even to themselves.
bool LPTimePeriod::isEqualToPeriod(const LPTimePeriod& other) const
{
    return hasBothDates() && other.hasBothDates() && *m_startDate == *other.m_startDate
        && *m_endDate == *other.m_endDate;
}

// Shared edges count as inside, so a period with both dates in order is inside itself.
bool LPTimePeriod::isInside(const LPTimePeriod& other) const
{
    return hasBothDates() && other.hasBothDates() && *other.m_startDate <= *m_startDate
        && *other.m_endDate >= *m_endDate;
}

bool LPTimePeriod::contains(const LPTimePeriod& other) const
{
    return other.isInside(*this);
}

bool LPTimePeriod::overlapsWith(const LPTimePeriod& other) const
{
    if (!hasBothDates() || !other.hasBothDates())
        return false;
    const double aStart = *m_startDate, aEnd = *m_endDate;
    const double bStart = *other.m_startDate, bEnd = *other.m_endDate;
    // The cases are: the other covers this start, lies within this period, or covers this end. The
    // outer tests are strict, so 0 to 10 and 10 to 20 only touch and do not overlap.
    return (bStart < aStart && bEnd > aStart) || (bStart >= aStart && bEnd <= aEnd)
        || (bStart < aEnd && bEnd > aEnd);
}

bool LPTimePeriod::containsDate(std::optional<double> date, int interval) const
{
    if (!date || !hasBothDates())
        return false;
    switch (interval) {
    case Open:
        return *m_startDate < *date && *date < *m_endDate;
    case Closed:
        return *m_startDate <= *date && *date <= *m_endDate;
    default:
        return false;
    }
}

// The distance is the same whichever period comes first; touching or overlapping periods give 0.
double LPTimePeriod::gapBetween(const LPTimePeriod& other) const
{
    if (!hasBothDates() || !other.hasBothDates())
        return 0.0;
    if (*m_endDate < *other.m_startDate)
        return *other.m_startDate - *m_endDate;
    if (*other.m_endDate < *m_startDate)
        return *m_startDate - *other.m_endDate;
    return 0.0;
}

// The answer says where the other period lies as seen from this one: for 10 to 20 here, 5 to 15
// there is OverlapsStart and 2 to 8 is Before.
LPTimePeriod::Relation LPTimePeriod::relationToPeriod(const LPTimePeriod& other) const
{
    if (!hasBothDates() || !other.hasBothDates())
        return NoRelation;
    const double aStart = *m_startDate, aEnd = *m_endDate;
    const double bStart = *other.m_startDate, bEnd = *other.m_endDate;
    // Needs a positive length on both sides; an empty period could match several of the cases
    // below.
    if (!(aStart < aEnd) || !(bStart < bEnd))
        return NoRelation;
    if (bEnd < aStart)
        return Before;
    if (bEnd == aStart)
        return EndsAtStart;
    // Relies on the two tests above having taken out periods that end at or before this start;
    // moved ahead of them, it would claim those too.
    if (bStart < aStart && bEnd < aEnd)
        return OverlapsStart;
    if (bStart == aStart && bEnd > aEnd)
        return EnclosesFromStart;
    if (bStart == aStart && bEnd < aEnd)
        return InsideFromStart;
    if (bStart > aStart && bEnd < aEnd)
        return Inside;
    if (bStart > aStart && bEnd == aEnd)
        return InsideToEnd;
    if (bStart == aStart && bEnd == aEnd)
        return Same;
    if (bStart < aStart && bEnd > aEnd)
        return Encloses;
    if (bStart < aStart && bEnd == aEnd)
        return EnclosesToEnd;
    if (bStart < aEnd && bEnd > aEnd)
        return OverlapsEnd;
    if (bStart == aEnd && bEnd > aEnd)
        return StartsAtEnd;
    if (bStart > aEnd)
        return After;
    return NoRelation;
}

void LPTimePeriod::shiftEarlierWithSize(int size, qint64 amount)
{
    m_startDate = dateWithSubtractedTime(size, amount, m_startDate);
    m_endDate = dateWithSubtractedTime(size, amount, m_endDate);
}

void LPTimePeriod::shiftLaterWithSize(int size, qint64 amount)
{
    m_startDate = dateWithAddedTime(size, amount, m_startDate);
    m_endDate = dateWithAddedTime(size, amount, m_endDate);
}

// The anchor names the part that stays put. Around the centre each end moves by half the amount in
// whole units, so 5 days move each end by 2.
void LPTimePeriod::lengthenWithAnchorDate(int anchor, int size, qint64 amount)
{
    switch (anchor) {
    case AnchorStart:
        m_endDate = dateWithAddedTime(size, amount, m_endDate);
        break;
    case AnchorCentre:
        m_startDate = dateWithSubtractedTime(size, amount / 2, m_startDate);
        m_endDate = dateWithAddedTime(size, amount / 2, m_endDate);
        break;
    case AnchorEnd:
        m_startDate = dateWithSubtractedTime(size, amount, m_startDate);
        break;
    default:
        break;
    }
}

// The mirror of lengthening: the same end moves for each anchor, in the opposite direction. An
// unknown anchor changes nothing.
void LPTimePeriod::shortenWithAnchorDate(int anchor, int size, qint64 amount)
{
    switch (anchor) {
    case AnchorStart:
        m_endDate = dateWithSubtractedTime(size, amount, m_endDate);
        break;
    case AnchorCentre:
        m_startDate = dateWithAddedTime(size, amount / 2, m_startDate);
        m_endDate = dateWithSubtractedTime(size, amount / 2, m_endDate);
        break;
    case AnchorEnd:
        m_startDate = dateWithAddedTime(size, amount, m_startDate);
        break;
    default:
        break;
    }
}
