/*
 * Edits, sorts, filters and compares an ordered list of periods, and converts it to and from its
 * stored form. Insertions and removals check the index first, then change the list and recompute
 * the overall dates from it. Sorting leaves those dates alone, since they do not depend on the
 * order. The queries share one filter that fills a new collection, and equality looks at count and
 * overall dates before it compares periods.
 */
#include "LPTimePeriodCollection.h"

#include "TimePoint.h"

#include <QDebug>

#include <algorithm>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#include <cstdlib>
// Set where the platform offers execinfo.h; elsewhere `log` writes its one warning line and no
// stack.
#define LP_HAVE_BACKTRACE 1
#endif

LPTimePeriodError LPTimePeriodError::insertionOutOfBounds(qint64 index, qint64 count)
{
    return {InsertionOutOfBounds,
            QStringLiteral("Attempted to insert LPTimePeriod at index %1 but the group is of size [0...%2].")
                .arg(index)
                .arg(count),
            QStringLiteral("Please try an index within the bounds or the group.")};
}

LPTimePeriodError LPTimePeriodError::removalOutOfBounds(qint64 index, qint64 count)
{
    return {RemovalOutOfBounds,
            QStringLiteral("Attempted to remove LPTimePeriod at index %1 but the group is of size [0...%2].")
                .arg(index)
                .arg(count),
            QStringLiteral("Please try an index within the bounds of the group.")};
}

LPTimePeriodError LPTimePeriodError::badType(const QString& given, const QString& expected)
{
    return {BadType,
            QStringLiteral("Attempted to insert object of class %1 when expecting object of class %2.")
                .arg(given, expected),
            QStringLiteral("Please try again by inserting a LPTimePeriod object.")};
}

void LPTimePeriodError::log() const
{
    qWarning().noquote() << QStringLiteral("Error Domain=%1 Code=%2 \"%3\" Reason: %4 Suggestion: %5")
                                .arg(domain())
                                .arg(static_cast<int>(code))
                                .arg(description(), reason, suggestion);
#ifdef LP_HAVE_BACKTRACE
    // A deeper stack is cut to its innermost 64 frames.
    void* frames[64];
    const int depth = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, depth);
    // Null means the names could not be allocated; the warning line above has been written by
    // then.
    if (!symbols)
        return;
    // Frame 0 is this function itself, so it is skipped and its caller is printed as number 0.
    for (int i = 1; i < depth; ++i)
        qWarning().noquote() << QStringLiteral("%1  %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    // The names live in the same block as the array, so this one call releases them all; freeing a
    // single name would be an error.
    std::free(symbols);
#endif
}

LPTimePeriodCollection LPTimePeriodCollection::initWithFactoryObject(const LPTimePeriodCollectionArchiveData& factory)
{
    LPTimePeriodCollection collection;
    // Fills the list directly instead of through `addTimePeriod`, which would set the overall
    // dates and rescan the list for each period.
    collection.m_maxUnitVal = factory.maxUnitVal;
    collection.m_periods.reserve(factory.periods.size());
    for (const LPTimePeriodArchiveData& period : factory.periods)
        collection.m_periods.push_back(LPTimePeriod::initWithFactoryObject(period));
    return collection;
}

LPTimePeriodCollectionArchiveData LPTimePeriodCollection::archiveData() const
{
    LPTimePeriodCollectionArchiveData data;
    data.maxUnitVal = m_maxUnitVal;
    data.periods.reserve(m_periods.size());
    for (const LPTimePeriod& period : m_periods)
        data.periods.push_back(period.archiveData());
    return data;
}

void LPTimePeriodCollection::addTimePeriod(LPTimePeriod period)
{
    m_periods.push_back(std::move(period));
    // Rescans the whole list, so adding many periods one by one takes time that grows with the
    // square of their number.
    updateVariables();
}

bool LPTimePeriodCollection::insertTimePeriod(LPTimePeriod period, qint64 index)
{
    // Must come before the iterator arithmetic below. With three periods 0 to 2 pass; an empty
    // collection refuses even 0.
    if (index < 0 || index >= count()) {
        LPTimePeriodError::insertionOutOfBounds(index, count()).log();
        return false;
    }
    m_periods.insert(m_periods.begin() + index, std::move(period));
    updateVariables();
    return true;
}

bool LPTimePeriodCollection::removeTimePeriodAtIndex(qint64 index)
{
    if (index < 0 || index >= count()) {
        LPTimePeriodError::removalOutOfBounds(index, count()).log();
        return false;
    }
    m_periods.erase(m_periods.begin() + index);
    // `updateVariables` on an empty list would leave a start in the distant future and an end in
    // the distant past, so the dates are unset instead.
    if (m_periods.empty())
        setVariablesNil();
    else
        updateVariables();
    return true;
}

namespace {

// Missing dates first, then by date.
bool earlierDate(std::optional<double> a, std::optional<double> b)
{
    // True just when `a` is missing and `b` is not. Two missing dates count as equal, which keeps
    // this the strict ordering that the sorts need.
    if (!a || !b)
        return !a && b;
    return *a < *b;
}

} // namespace

void LPTimePeriodCollection::sortByStartAscending()
{
    std::stable_sort(m_periods.begin(), m_periods.end(),
                     [](const LPTimePeriod& a, const LPTimePeriod& b) { return earlierDate(a.startDate(), b.startDate()); });
}

void LPTimePeriodCollection::sortByStartDescending()
{
    // Swapping the arguments reverses the order while equal dates still keep their places;
    // negating the test would break that. Missing dates come last here.
    std::stable_sort(m_periods.begin(), m_periods.end(),
                     [](const LPTimePeriod& a, const LPTimePeriod& b) { return earlierDate(b.startDate(), a.startDate()); });
}

void LPTimePeriodCollection::sortByEndAscending()
{
    std::stable_sort(m_periods.begin(), m_periods.end(),
                     [](const LPTimePeriod& a, const LPTimePeriod& b) { return earlierDate(a.endDate(), b.endDate()); });
}

void LPTimePeriodCollection::sortByEndDescending()
{
    std::stable_sort(m_periods.begin(), m_periods.end(),
                     [](const LPTimePeriod& a, const LPTimePeriod& b) { return earlierDate(b.endDate(), a.endDate()); });
}

void LPTimePeriodCollection::sortByDurationAscending()
{
    std::stable_sort(m_periods.begin(), m_periods.end(), [](const LPTimePeriod& a, const LPTimePeriod& b) {
        return a.durationInSeconds() < b.durationInSeconds();
    });
}

void LPTimePeriodCollection::sortByDurationDescending()
{
    // The comparison has to be strict: with >= two equal durations would each precede the other,
    // which std::stable_sort does not allow.
    std::stable_sort(m_periods.begin(), m_periods.end(), [](const LPTimePeriod& a, const LPTimePeriod& b) {
        return a.durationInSeconds() > b.durationInSeconds();
    });
}

// Matches are copied whole, with ids and sums, unlike in `copy`. The result's scale stays 0, and
// its overall dates stay unset when nothing matches.
template <typename Test>
LPTimePeriodCollection LPTimePeriodCollection::periodsWhere(Test test) const
{
    LPTimePeriodCollection found;
    for (const LPTimePeriod& period : m_periods) {
        if (test(period))
            found.m_periods.push_back(period);
    }
    if (!found.m_periods.empty())
        found.updateVariables();
    return found;
}

LPTimePeriodCollection LPTimePeriodCollection::periodsInside(const LPTimePeriod& period) const
{
    return periodsWhere([&](const LPTimePeriod& each) { return each.isInside(period); });
}

LPTimePeriodCollection LPTimePeriodCollection::periodsIntersectedByDate(std::optional<double> date) const
{
    if (!date) {
        LPTimePeriodError::badType(QStringLiteral("none"), QStringLiteral("date")).log();
        return LPTimePeriodCollection();
    }
    // With periods 0 to 10 and 10 to 20, the date 10 finds both.
    return periodsWhere([&](const LPTimePeriod& each) { return each.containsDate(date, LPTimePeriod::Closed); });
}

LPTimePeriodCollection LPTimePeriodCollection::periodsIntersectedByPeriod(const LPTimePeriod& period) const
{
    // Both directions are asked because they differ for moments: a period 0 to 10 overlaps a
    // moment at 10, but that moment does not overlap the period.
    return periodsWhere(
        [&](const LPTimePeriod& each) { return each.intersects(period) || period.intersects(each); });
}

LPTimePeriodCollection LPTimePeriodCollection::periodsOverlappedByPeriod(const LPTimePeriod& period) const
{
    // Asks one direction, so a moment lying on an end of `period` is left out here though
    // `periodsIntersectedByPeriod` takes it.
    return periodsWhere([&](const LPTimePeriod& each) { return each.overlapsWith(period); });
}

bool LPTimePeriodCollection::isEqualToCollection(const LPTimePeriodCollection& other, bool considerOrder) const
{
    // Also guarantees equal counts, which keeps index `i` valid in the other list and lets the
    // one-way matching below prove equality.
    if (!hasSameCharacteristicsAs(other))
        return false;
    if (considerOrder) {
        for (std::size_t i = 0; i < m_periods.size(); ++i) {
            if (!other.m_periods[i].isEqualToPeriod(m_periods[i]))
                return false;
        }
        return true;
    }
    // Each period of ours takes the first unclaimed equal period of the other.
    std::vector<bool> claimed(other.m_periods.size(), false);
    // Claiming makes repeats count: A, A, B against A, B, B fails at the second A. The time grows
    // with the square of the count at worst.
    for (const LPTimePeriod& period : m_periods) {
        bool found = false;
        for (std::size_t j = 0; j < other.m_periods.size(); ++j) {
            if (!claimed[j] && other.m_periods[j].isEqualToPeriod(period)) {
                claimed[j] = true;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

void LPTimePeriodCollection::updateVariables()
{
    // Starting from the opposite extremes lets the first real date replace them. Start and end may
    // come from different periods: 5 to 10 and 2 to 7 give 2 to 10. Missing dates are passed over.
    double earliest = TimePoint::DistantFuture;
    double latest = TimePoint::DistantPast;
    for (const LPTimePeriod& period : m_periods) {
        if (period.startDate() && *period.startDate() < earliest)
            earliest = *period.startDate();
        if (period.endDate() && *period.endDate() > latest)
            latest = *period.endDate();
    }
    m_startDate = earliest;
    m_endDate = latest;
}

void LPTimePeriodCollection::setVariablesNil()
{
    // Leaves the periods and the scale as they are.
    m_startDate.reset();
    m_endDate.reset();
}

LPTimePeriodCollection LPTimePeriodCollection::copy() const
{
    LPTimePeriodCollection copied;
    copied.m_periods.reserve(m_periods.size());
    for (const LPTimePeriod& period : m_periods)
        copied.m_periods.push_back(period.copy());
    // The dates are computed afresh, not copied, so the copy of a loaded, non-empty collection has
    // overall dates even while the original has none.
    if (!copied.m_periods.empty())
        copied.updateVariables();
    return copied;
}
