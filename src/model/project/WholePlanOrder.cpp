#include "WholePlanOrder.h"

#include "Group.h"
#include "IDTable.h"
#include "Project.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <algorithm>

WholePlanOrder::Walk WholePlanOrder::walkFor(const Project& project, bool backward)
{
    m_lastTaken = m_kept && m_held && stands(project);
    if (!m_lastTaken) {
        std::vector<TaskProtocolMTG*> ordered = TaskOrderings(project).tasksSortedByWBS(project.items());
        if (!m_kept) {
            if (backward)
                std::reverse(ordered.begin(), ordered.end());
            return placed(project, std::move(ordered));
        }
        remember(project, std::move(ordered));
    }
    if (!m_held) {
        // Not kept: the sort's order, placed for this walk alone.
        std::vector<TaskProtocolMTG*> ordered = std::move(m_items);
        clear();
        if (backward)
            std::reverse(ordered.begin(), ordered.end());
        return placed(project, std::move(ordered));
    }
    if (!m_walkMade || m_backward != backward) {
        std::vector<TaskProtocolMTG*> ordered = m_items;
        if (backward)
            std::reverse(ordered.begin(), ordered.end());
        m_walk = placed(project, std::move(ordered));
        m_backward = backward;
        m_walkMade = true;
    }
    return m_walk;
}

bool WholePlanOrder::stands(const Project& project) const
{
    // With no item added, replaced or taken away, the order holds every
    // item of the plan, each the object it was. The rows need no look: the
    // numbers rose strictly along the order, so sorting them gives it
    // whatever the rows (they only settle ties).
    if (project.itemStoreVersion() != m_storeVersion)
        return false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const TaskProtocolMTG* item = m_items[i];
        if (item->father() != m_fathers[i])
            return false;
        const QString& number = item->WBSString();
        if (number.constData() != m_numbers[i].constData() || number.size() != m_numbers[i].size())
            return false;
    }
    return true;
}

void WholePlanOrder::remember(const Project& project, std::vector<TaskProtocolMTG*> ordered)
{
    clear();
    // Kept only where the numbers rise strictly: with no two alike, the one
    // order a sort by them answers, whatever the rows or the order given.
    bool keep = ordered.size() == static_cast<std::size_t>(project.taskCount());
    for (std::size_t i = 1; keep && i < ordered.size(); ++i)
        keep = TaskOrderings::outlineNumberBefore(ordered[i - 1]->WBSString(), ordered[i]->WBSString());
    if (keep) {
        m_storeVersion = project.itemStoreVersion();
        m_fathers.reserve(ordered.size());
        m_numbers.reserve(ordered.size());
        for (const TaskProtocolMTG* item : ordered) {
            m_fathers.push_back(item->father());
            m_numbers.push_back(item->WBSString());
        }
    }
    m_items = std::move(ordered);
    m_held = keep;
}

void WholePlanOrder::clear()
{
    m_held = false;
    m_walkMade = false;
    m_items.clear();
    m_fathers.clear();
    m_numbers.clear();
    m_walk = Walk{};
}

WholePlanOrder::Walk WholePlanOrder::placed(const Project& project, std::vector<TaskProtocolMTG*> ordered)
{
    Walk walk;
    // The places by id, for the ids up to a few times the number of items
    // (new ones count up from zero); an item beyond is re-dated at every
    // change before it, as without the walk's places.
    qint64 largest = -1;
    for (const TaskProtocolMTG* item : ordered)
        largest = std::max(largest, item->uniqueID());
    const qint64 known = std::min<qint64>(largest + 1, 4 * static_cast<qint64>(ordered.size()) + 1024);
    walk.places.assign(static_cast<std::size_t>(std::max<qint64>(known, 0)), NoPlace);
    for (std::size_t place = 0; place < ordered.size(); ++place) {
        const qint64 id = ordered[place]->uniqueID();
        if (id >= 0 && id < known)
            walk.places[static_cast<std::size_t>(id)] = place;
    }
    // A group re-dates by rolling up its children: once the walk has passed
    // it and everything it holds, which forward is after its last item and
    // backward at its own place. The groups whose subtrees end at a place,
    // deepest first, found from the last place back and then put in order
    // of places.
    IDTable<bool> seen;
    for (std::size_t place = ordered.size(); place-- > 0;) {
        TaskProtocolMTG* up = ordered[place];
        const std::size_t first = walk.rollUps.size();
        while (up) {
            if (!seen.tryEmplace(up->uniqueID(), true).second)
                break;
            if (Group* group = TaskProtocolMTG::asGroup(up))
                walk.rollUps.emplace_back(place, group);
            up = up->father() >= 0 ? project.taskFromIDInt(up->father()) : nullptr;
        }
        // Deepest first at one place: reversed together with the places below.
        std::reverse(walk.rollUps.begin() + static_cast<std::ptrdiff_t>(first), walk.rollUps.end());
    }
    std::reverse(walk.rollUps.begin(), walk.rollUps.end());
    walk.ordered = std::move(ordered);
    return walk;
}
