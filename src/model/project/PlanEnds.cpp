/*
 * Answers when the plan ends and when it starts without reading every item each time. Two heaps
 * hold dated entries, one with the latest end on top, the other with the earliest start; entries
 * that no longer match their item stay until they surface and are dropped then. When many items
 * have been noted as changed, one plain scan replaces the heaps and its two results are kept
 * instead. Both queries first call bringUpToDate, whose answer tells them which of the two forms
 * to read.
 */
#include "PlanEnds.h"

#include "Project.h"
#include "TaskProtocolMTG.h"

#include <algorithm>

namespace {

// The standard heap functions put on top the entry that is before no other, so "less than" brings
// up the latest date: of 5 and 9, 9 comes first. The scan uses the same test to ask whether a new
// date beats the best so far.
bool laterOnTop(double a, double b)
{
    return a < b;
}

bool earlierOnTop(double a, double b)
{
    return a > b;
}

} // namespace

// A milestone ends where it starts, so its start date stands in for its end.
std::optional<double> PlanEnds::endOf(const TaskProtocolMTG& item)
{
    return item.isMileStone() ? item.startDate() : item.endDate();
}

void PlanEnds::rebuild(const Project& project)
{
    m_ends.clear();
    m_starts.clear();
    m_pending.clear();
    for (const TaskProtocolMTG* item : project.items()) {
        if (const std::optional<double> end = endOf(*item))
            m_ends.push_back({*end, item->uniqueID()});
        if (const std::optional<double> start = item->startDate())
            m_starts.push_back({*start, item->uniqueID()});
    }
    // Ordering once after all entries are in takes linear time, less than pushing them one by one.
    std::make_heap(m_ends.begin(), m_ends.end(), [](const Entry& a, const Entry& b) { return laterOnTop(a.date, b.date); });
    std::make_heap(m_starts.begin(), m_starts.end(),
                   [](const Entry& a, const Entry& b) { return earlierOnTop(a.date, b.date); });
    m_version = project.itemStoreVersion();
    m_built = true;
    m_scanned = false;
}

void PlanEnds::scan(const Project& project)
{
    // The same dates the heaps would put on top: the latest end and the
    // earliest start of any item.
    Entry end;
    Entry start;
    for (const TaskProtocolMTG* item : project.items()) {
        // An id below zero means no dated item has been found yet, so the first date is taken as
        // it is. On equal dates the earlier item in the list stays, since the test is strict.
        if (const std::optional<double> date = endOf(*item); date && (end.id < 0 || laterOnTop(end.date, *date)))
            end = {*date, item->uniqueID()};
        if (const std::optional<double> date = item->startDate();
            date && (start.id < 0 || earlierOnTop(start.date, *date)))
            start = {*date, item->uniqueID()};
    }
    m_ends.clear();
    m_starts.clear();
    m_pending.clear();
    // The heaps are empty from here on; this flag makes the next query check the scanned ends or
    // rebuild rather than read them.
    m_built = false;
    m_scanned = true;
    m_scannedEnd = end;
    m_scannedStart = start;
    m_notedSinceScan = 0;
    m_version = project.itemStoreVersion();
}

bool PlanEnds::scannedStand(const Project& project) const
{
    if (!m_scanned || m_notedSinceScan != 0 || (m_versionCheck && m_version != project.itemStoreVersion()))
        return false;
    // The items that gave the ends have them still; none noted since
    // moved, and none came or went (the version), so none passed them.
    const auto holds = [&project](const Entry& entry, auto dateOf) {
        // No item had such a date at the scan, and that counts as still true.
        if (entry.id < 0)
            return true;
        const TaskProtocolMTG* item = project.taskFromIDInt(entry.id);
        const std::optional<double> date = item ? dateOf(*item) : std::nullopt;
        return date && *date == entry.date;
    };
    return holds(m_scannedEnd, [](const TaskProtocolMTG& item) { return endOf(item); })
        && holds(m_scannedStart, [](const TaskProtocolMTG& item) { return item.startDate(); });
}

// Returns true when the heaps are ready to be read, false when the scanned ends hold the answer.
bool PlanEnds::bringUpToDate(const Project& project)
{
    const std::size_t items = static_cast<std::size_t>(project.taskCount());
    // Past a quarter of the plan noted (a whole re-date), the ends are
    // scanned for; building the heaps anew would read every item too, and
    // sort them. A scan that still stands answers again.
    const std::size_t many = items / 4 + 64;
    if (!m_built) {
        if (scannedStand(project))
            return false;
        // Still in the middle of a large change, so scan again; with fewer notes the heaps are
        // worth building.
        if (m_scanned && m_notedSinceScan > many) {
            scan(project);
            return false;
        }
        rebuild(project);
        return true;
    }
    if (m_versionCheck && m_version != project.itemStoreVersion()) {
        rebuild(project);
        return true;
    }
    if (m_pending.size() > many) {
        scan(project);
        return false;
    }
    // With the stale entries outgrowing the items, building anew is cheaper.
    if (m_ends.size() + m_starts.size() > 4 * items + 256) {
        rebuild(project);
        return true;
    }
    const auto ends = [](const Entry& a, const Entry& b) { return laterOnTop(a.date, b.date); };
    const auto starts = [](const Entry& a, const Entry& b) { return earlierOnTop(a.date, b.date); };
    // The new date is pushed beside the item's older entries, which can't be found cheaply inside
    // a heap; top drops those when they surface.
    for (const qint64 id : m_pending) {
        const TaskProtocolMTG* item = project.taskFromIDInt(id);
        if (!item)
            continue;
        if (const std::optional<double> end = endOf(*item)) {
            m_ends.push_back({*end, id});
            std::push_heap(m_ends.begin(), m_ends.end(), ends);
        }
        if (const std::optional<double> start = item->startDate()) {
            m_starts.push_back({*start, id});
            std::push_heap(m_starts.begin(), m_starts.end(), starts);
        }
    }
    m_pending.clear();
    return true;
}

template <class Before, class DateOf>
std::optional<double> PlanEnds::top(std::vector<Entry>& heap, const Project& project, Before before, DateOf dateOf)
{
    const auto order = [&](const Entry& a, const Entry& b) { return before(a.date, b.date); };
    while (!heap.empty()) {
        const Entry entry = heap.front();
        const TaskProtocolMTG* item = project.taskFromIDInt(entry.id);
        const std::optional<double> current = item ? dateOf(*item) : std::nullopt;
        // An entry counts only while its item still has exactly this date. If item 7 is queued at
        // 20 but now ends at 12, the 20 is popped, 12 goes in, and another item's 15 comes up
        // next.
        if (current && *current == entry.date)
            return entry.date;
        std::pop_heap(heap.begin(), heap.end(), order);
        heap.pop_back();
        // A date that changed unnoted is still the item's: it goes back in.
        if (current) {
            heap.push_back({*current, entry.id});
            std::push_heap(heap.begin(), heap.end(), order);
        }
    }
    return std::nullopt;
}

std::optional<double> PlanEnds::lastEnd(const Project& project)
{
    if (!bringUpToDate(project))
        return m_scannedEnd.id < 0 ? std::nullopt : std::optional<double>(m_scannedEnd.date);
    return top(m_ends, project, laterOnTop, [](const TaskProtocolMTG& item) { return endOf(item); });
}

std::optional<double> PlanEnds::firstStart(const Project& project)
{
    if (!bringUpToDate(project))
        return m_scannedStart.id < 0 ? std::nullopt : std::optional<double>(m_scannedStart.date);
    return top(m_starts, project, earlierOnTop, [](const TaskProtocolMTG& item) { return item.startDate(); });
}
