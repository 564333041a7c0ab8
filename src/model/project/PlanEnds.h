#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

class Project;
class TaskProtocolMTG;

// The plan's earliest item start and latest item end (a milestone's end is
// its date), kept as items change instead of found by a scan of every item
// at every edit. Two heaps hold (date, id) entries; an entry whose item is
// gone or has another date by now is dropped when it comes to the top, so
// an item noted again just adds its current dates. Items stored without a
// note (a plan read whole) change the store's version, and the heaps are
// built again from every item at the next question.
//
// A change that moves a large part of the plan (an edit at the head of a
// long chain) would have the heaps built again at each such edit: then the
// two ends are found by one scan instead, the heaps let go, and the ends
// kept with the items that give them until the next note or change of the
// store. The heaps are built again once a question finds few items noted
// since.
class PlanEnds {
public:
    // The item's dates may have changed: they are read again at the next
    // question.
    void noteDates(qint64 id)
    {
        if (m_built)
            m_pending.push_back(id);
        else
            ++m_notedSinceScan;
    }
    // The item store gained or lost the item: `version` is its new count of
    // changes. When the heaps were current with the last one, the item is
    // noted and they stay current; otherwise (and after a change of the
    // store not told here) the next question builds them again.
    void noteStored(qint64 id, quint64 version)
    {
        if (m_built && m_version + 1 == version) {
            m_version = version;
            m_pending.push_back(id);
        }
    }

    std::optional<double> lastEnd(const Project& project);
    std::optional<double> firstStart(const Project& project);

    // Off, the heaps are trusted whatever the store's version (for the test
    // that shows what the version check is for).
    void setVersionCheck(bool on) { m_versionCheck = on; }

private:
    struct Entry {
        double date = 0.0;
        qint64 id = -1;
    };
    static std::optional<double> endOf(const TaskProtocolMTG& item);
    // Whether the heaps answer next: false when the ends are scanned for.
    bool bringUpToDate(const Project& project);
    void rebuild(const Project& project);
    // The ends found by a scan of every item, the heaps let go.
    void scan(const Project& project);
    // Whether the ends of the last scan still stand: nothing noted and the
    // store unchanged since, and each still the date of the item it came
    // from (as the heaps' tops are checked).
    bool scannedStand(const Project& project) const;
    // The top entry of a heap that still holds: entries of items gone or
    // moved are dropped, a moved item's current date pushed instead.
    template <class Before, class DateOf>
    std::optional<double> top(std::vector<Entry>& heap, const Project& project, Before before, DateOf dateOf);

    std::vector<Entry> m_ends;
    std::vector<Entry> m_starts;
    std::vector<qint64> m_pending;
    quint64 m_version = 0;
    bool m_built = false;
    // After a scan: the ends it found (an id of -1 when no item has one),
    // the store's version then and the notes heard since.
    bool m_scanned = false;
    Entry m_scannedEnd;
    Entry m_scannedStart;
    std::size_t m_notedSinceScan = 0;
    bool m_versionCheck = true;
};
