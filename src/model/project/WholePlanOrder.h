#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

class Group;
class Project;
class TaskProtocolMTG;

// The order a re-date of the whole plan walks its items in (by outline
// number; backward the other way round), each item's place in it by id, and
// the groups that roll up once the walk has passed everything they hold.
//
// Sorting the outline numbers of every item is most of what a walk costs
// besides the dates, and between two walks the outline rarely changes: the
// order is kept, and a walk takes it again only while it still is the order
// the sort would give. That is checked cheaply: no item added, replaced or
// taken away since (the item store's count of changes; an object's address
// would not do, as a replaced item's object may come back at the address of
// one freed before, of another kind), then item by item each under its
// parent as before (the roll-ups follow the parents), with the very outline
// number text it had (the order keeps a share of each text, so a number
// written anew is new text). It is kept only when the numbers rise strictly
// along it: sorting those same numbers gives it again, however the rows lie
// (they only settle ties). An order with numbers that tie is not kept.
class WholePlanOrder {
public:
    static constexpr std::size_t NoPlace = std::numeric_limits<std::size_t>::max();

    struct Walk {
        std::vector<TaskProtocolMTG*> ordered;
        // Places by id, NoPlace for an id the walk does not hold at a place
        // (beyond a few times the number of items: re-dated as without it).
        std::vector<std::size_t> places;
        // The groups rolling up after the item at a place, by place and
        // deepest first at one place.
        std::vector<std::pair<std::size_t, Group*>> rollUps;
    };

    // The walk for the plan as it is now, kept or made anew; a copy, so a
    // walk started meanwhile leaves the one under way whole.
    Walk walkFor(const Project& project, bool backward);
    // Off, every walk sorts the outline anew; for comparing the two.
    void setKept(bool kept)
    {
        m_kept = kept;
        if (!kept)
            clear();
    }
    bool kept() const { return m_kept; }
    // Whether the last walkFor found its order kept.
    bool lastTaken() const { return m_lastTaken; }

private:
    bool stands(const Project& project) const;
    void remember(const Project& project, std::vector<TaskProtocolMTG*> ordered);
    void clear();
    static Walk placed(const Project& project, std::vector<TaskProtocolMTG*> ordered);

    bool m_kept = true;
    bool m_lastTaken = false;
    bool m_held = false;
    // The order forward, with what each item was read under.
    std::vector<TaskProtocolMTG*> m_items;
    quint64 m_storeVersion = 0;
    std::vector<qint64> m_fathers;
    std::vector<QString> m_numbers;
    // The places and roll-ups made from it for one direction.
    bool m_backward = false;
    bool m_walkMade = false;
    Walk m_walk;
};
