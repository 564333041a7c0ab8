// The load histogram of a resource: merging one period at a time, and the
// sweep that builds a whole histogram at once.

#include "LPTimePeriodCollection.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

void LPTimePeriodCollection::raiseMaxUnitVal(const LPTimePeriod& piece)
{
    if (piece.units() > m_maxUnitVal)
        m_maxUnitVal = piece.units();
}

void LPTimePeriodCollection::infuseTimePeriod(LPTimePeriod period)
{
    if (!period.startDate() || !period.endDate() || !(*period.startDate() < *period.endDate()))
        return;

    std::vector<LPTimePeriod> met;
    std::vector<LPTimePeriod> kept;
    kept.reserve(m_periods.size());
    for (LPTimePeriod& stored : m_periods) {
        if (stored.intersects(period) || period.intersects(stored))
            met.push_back(std::move(stored));
        else
            kept.push_back(std::move(stored));
    }
    m_periods = std::move(kept);
    std::stable_sort(met.begin(), met.end(),
                     [](const LPTimePeriod& a, const LPTimePeriod& b) { return *a.startDate() < *b.startDate(); });

    // The stored periods do not overlap and come by start, so only the
    // first can start before the new period; each merge leaves the new
    // period with what of it lies after the stored one.
    std::vector<LPTimePeriod> pieces;
    for (const LPTimePeriod& stored : met) {
        if (!(*period.startDate() < *period.endDate()))
            break;
        mergePeriod(period, stored, pieces);
    }
    if (*period.startDate() < *period.endDate()) {
        raiseMaxUnitVal(period);
        pieces.push_back(std::move(period));
    }
    m_periods.insert(m_periods.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

// The nine ways the two periods' starts and ends can compare come down to
// at most three pieces: the part before the later start (the stored
// period's or the new one's alone), the common part (both: ids joined,
// amounts summed) and the part of the stored period after the new one's
// end. The new period keeps what lies after both ends' earlier one.
void LPTimePeriodCollection::mergePeriod(LPTimePeriod& incoming, const LPTimePeriod& stored,
                                         std::vector<LPTimePeriod>& pieces)
{
    const double newStart = *incoming.startDate();
    const double newEnd = *incoming.endDate();
    const double storedStart = *stored.startDate();
    const double storedEnd = *stored.endDate();

    auto append = [&](double from, double to, const std::vector<qint64>& ids, std::optional<double> sum) {
        LPTimePeriod piece(from, to);
        piece.setTasksIDs(ids);
        piece.setUnitsSum(sum);
        raiseMaxUnitVal(piece);
        pieces.push_back(std::move(piece));
    };

    if (storedStart < newStart)
        append(storedStart, newStart, stored.tasksIDs(), stored.unitsSum());
    else if (newStart < storedStart)
        append(newStart, storedStart, incoming.tasksIDs(), incoming.unitsSum());

    std::vector<qint64> both;
    std::set_union(stored.tasksIDs().begin(), stored.tasksIDs().end(), incoming.tasksIDs().begin(),
                   incoming.tasksIDs().end(), std::back_inserter(both));
    append(std::max(storedStart, newStart), std::min(storedEnd, newEnd), both,
           stored.units() + incoming.units());

    if (newEnd < storedEnd)
        append(newEnd, storedEnd, stored.tasksIDs(), stored.unitsSum());

    incoming.setStartDate(std::min(storedEnd, newEnd));
}

namespace {

// Sums of the amounts of the active entries. The leaves are the entries in
// a fixed order, an inactive one holding 0, and every inner node is the sum
// of its two children, so the total depends only on which entries are
// active: no rounding left behind by entries that have ended, and the same
// bits whatever order the entries came in.
class ActiveSum {
public:
    explicit ActiveSum(std::size_t leaves)
    {
        while (m_width < leaves)
            m_width *= 2;
        m_nodes.assign(2 * m_width, 0.0);
    }
    void set(std::size_t leaf, double value)
    {
        std::size_t node = m_width + leaf;
        m_nodes[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            m_nodes[node] = m_nodes[2 * node] + m_nodes[2 * node + 1];
    }
    double total() const { return m_nodes[1]; }

private:
    std::size_t m_width = 1;
    std::vector<double> m_nodes;
};

} // namespace

LPTimePeriodCollection LPTimePeriodCollection::histogramFrom(std::vector<LoadEntry> entries)
{
    std::erase_if(entries, [](const LoadEntry& entry) { return !(entry.start < entry.end); });
    for (LoadEntry& entry : entries)
        entry.amount = std::isnan(entry.amount) ? 0.0 : entry.amount + 0.0; // -0 becomes +0
    // A total order on the values, so that the input order cannot matter.
    std::sort(entries.begin(), entries.end(), [](const LoadEntry& a, const LoadEntry& b) {
        return std::tie(a.start, a.end, a.itemID, a.amount) < std::tie(b.start, b.end, b.itemID, b.amount);
    });
    const std::size_t count = entries.size();
    std::vector<std::size_t> byEnd(count);
    for (std::size_t i = 0; i < count; ++i)
        byEnd[i] = i;
    std::sort(byEnd.begin(), byEnd.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].end < entries[b].end || (entries[a].end == entries[b].end && a < b);
    });

    LPTimePeriodCollection histogram;
    ActiveSum sum(count);
    std::map<qint64, int> activeIDs; // id -> number of active entries carrying it
    std::size_t nextStart = 0;
    std::size_t nextEnd = 0;
    while (nextStart < count || nextEnd < count) {
        double at = entries[byEnd[nextEnd]].end; // ends are never all taken while starts remain
        if (nextStart < count && entries[nextStart].start < at)
            at = entries[nextStart].start;
        for (; nextEnd < count && entries[byEnd[nextEnd]].end == at; ++nextEnd) {
            const LoadEntry& entry = entries[byEnd[nextEnd]];
            sum.set(byEnd[nextEnd], 0.0);
            auto id = activeIDs.find(entry.itemID);
            if (--id->second == 0)
                activeIDs.erase(id);
        }
        for (; nextStart < count && entries[nextStart].start == at; ++nextStart) {
            sum.set(nextStart, entries[nextStart].amount);
            ++activeIDs[entries[nextStart].itemID];
        }
        if (activeIDs.empty())
            continue;
        // Something is active, so an end is still to come.
        double until = entries[byEnd[nextEnd]].end;
        if (nextStart < count && entries[nextStart].start < until)
            until = entries[nextStart].start;

        LPTimePeriod stretch(at, until);
        std::vector<qint64> ids;
        ids.reserve(activeIDs.size());
        for (const auto& [id, carriers] : activeIDs)
            ids.push_back(id);
        stretch.m_tasksIDs = std::move(ids); // ascending and unique already
        stretch.setUnitsSum(sum.total());
        histogram.raiseMaxUnitVal(stretch);
        histogram.m_periods.push_back(std::move(stretch));
    }
    return histogram;
}
