/*
 * Owns the calendars in a map for lookup by id, beside a vector that keeps the order of adding.
 * Both must change together: each id stands once in the vector and has an entry in the map. The
 * working copies form a second, separate pair of the same kind, which exists only between being
 * made and being dropped.
 */
#include "CalendarStore.h"

#include <algorithm>

std::vector<CVCalendar*> CalendarStore::calendars() const
{
    std::vector<CVCalendar*> list;
    list.reserve(m_order.size());
    // at() throws if an id in the order has no calendar, so a broken pairing does not pass
    // unnoticed.
    for (qint64 id : m_order)
        list.push_back(m_calendars.at(id).get());
    return list;
}

CVCalendar* CalendarStore::calendar(qint64 id) const
{
    const auto found = m_calendars.find(id);
    return found == m_calendars.end() ? nullptr : found->second.get();
}

CVCalendar* CalendarStore::calendaFromID(qint64 id, bool usedCopyCalendar) const
{
    if (!usedCopyCalendar)
        return calendar(id);
    if (!m_copies)
        return nullptr;
    const auto found = m_copies->byID.find(id);
    return found == m_copies->byID.end() ? nullptr : found->second.get();
}

// Needs a non-null calendar. A replaced calendar keeps its place in the order but is destroyed, so
// pointers to it end here.
CVCalendar* CalendarStore::addCalendar(std::unique_ptr<CVCalendar> calendar)
{
    const qint64 id = calendar->uniqueID();
    CVCalendar* stored = calendar.get();
    if (m_calendars.find(id) == m_calendars.end())
        m_order.push_back(id);
    m_calendars[id] = std::move(calendar);
    return stored;
}

// Ownership passes to the caller, or null if the id is unknown. The project calendar's id is not
// reset; projectCalendar() then finds nothing.
std::unique_ptr<CVCalendar> CalendarStore::removeCalendar(qint64 id)
{
    const auto found = m_calendars.find(id);
    if (found == m_calendars.end())
        return nullptr;
    std::unique_ptr<CVCalendar> removed = std::move(found->second);
    m_calendars.erase(found);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), id), m_order.end());
    return removed;
}

void CalendarStore::makeWorkingCopies()
{
    // emplace() discards an earlier set of copies with its edits.
    m_copies.emplace();
    for (qint64 id : m_order)
        addWorkingCopy(m_calendars.at(id)->copy());
}

std::vector<CVCalendar*> CalendarStore::workingCopies() const
{
    std::vector<CVCalendar*> list;
    if (m_copies) {
        for (qint64 id : m_copies->order)
            list.push_back(m_copies->byID.at(id).get());
    }
    return list;
}

// Starts an empty set when there is none, so hasWorkingCopies() is true afterwards.
void CalendarStore::addWorkingCopy(std::unique_ptr<CVCalendar> calendar)
{
    if (!m_copies)
        m_copies.emplace();
    const qint64 id = calendar->uniqueID();
    if (m_copies->byID.find(id) == m_copies->byID.end())
        m_copies->order.push_back(id);
    m_copies->byID[id] = std::move(calendar);
}

std::unique_ptr<CVCalendar> CalendarStore::removeWorkingCopy(qint64 id)
{
    if (!m_copies)
        return nullptr;
    const auto found = m_copies->byID.find(id);
    if (found == m_copies->byID.end())
        return nullptr;
    std::unique_ptr<CVCalendar> removed = std::move(found->second);
    m_copies->byID.erase(found);
    std::erase(m_copies->order, id);
    return removed;
}
