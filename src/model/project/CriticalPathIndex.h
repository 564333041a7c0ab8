#pragma once

#include "Direction.h"
#include "LineMoves.h"
#include "PassDate.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CVTimeLines;
template <class View>
class CriticalPathRules;
class Project;
class Relation;
class TaskProtocolMTG;

// The critical path's passes over a compact copy of the plan's graph: every
// item gets a dense index (in id order), and its links, groups and children
// become index ranges, with the visiting order of each direction. The copy
// follows the plan's graph by its version: when only links changed since,
// the items at their ends read their links again and the visiting orders
// are kept where every link still runs the right way through them; any
// other change builds the copy again. The passes follow the same per-item
// rules as CriticalPaths, on arrays instead of id lookups. The working-time answers are kept from pass to pass
// for as long as the working-time lines stay the same: after an edit only
// the moved dates are worked out again.
class CriticalPathIndex {
public:
    // One pass: late dates forward, early dates backward, then every item's
    // start reserve.
    void run(Project& project, bool forward);
    // The next pass reads the whole graph afresh.
    void forgetGraph() { m_built = false; }

    // The order the last pass of that direction visited the items in (item
    // ids), empty before the first.
    std::vector<qint64> visitingOrder(bool forward) const;
    // How many lines are numbered for the answers kept.
    std::size_t lineKeyCount() const { return static_cast<std::size_t>(m_lineKeys.size()); }
    // How often the graph was read whole, and how often changed links were
    // read into the copy instead.
    std::size_t buildCount() const { return m_buildCount; }
    std::size_t patchCount() const { return m_patchCount; }
    // How many passes visited only the items whose fields could change,
    // and how many items the last pass visited.
    std::size_t partialCount() const { return m_partialCount; }
    std::size_t lastVisited() const { return m_lastVisited; }
    // Off, the fields kept from the last pass are trusted without reading
    // the items again (for the test that shows what the reading is for).
    void setKeptFieldsCheck(bool on) { m_keptFieldsCheck = on; }

private:
    enum class Kind : std::uint8_t { Task, Group, MileStone };
    struct LinkRef {
        const Relation* relation = nullptr;
        // The other end's index, -1 when that item is missing.
        int other = -1;
    };
    struct Node {
        TaskProtocolMTG* item = nullptr;
        qint64 id = 0;
        Kind kind = Kind::Task;
        // True for a group whose child list is not empty, found or not.
        bool groupWithChildren = false;
        // The item is a Task, Group or MileStone as its kind says, not a
        // kind of its own: its start and end are read without a virtual
        // call (see startOf).
        bool plainKind = false;
        // The parent when it is an item of the plan, and when it is a group.
        int parent = -1;
        int parentGroup = -1;
        int lineKey = 0;
        std::uint32_t outFirst = 0, outCount = 0;
        std::uint32_t inFirst = 0, inCount = 0;
        std::uint32_t ancestorFirst = 0, ancestorCount = 0;
        std::uint32_t childFirst = 0, childCount = 0;
    };
    using Date = std::optional<double>;
    // The rules' dates: the moves and the plan's ends on a line hand them
    // back in a register.
    using RuleDate = PassDate;

    bool build(Project& project);
    // The items' links read again where only links changed since the copy
    // was made; false when the whole graph has to be read.
    bool patchLinks(Project& project);
    // The node's links, both ways, read off its item into the list's end.
    void readLinks(Project& project, Node& node);
    // Whether the link from `from` to `to` runs the right way through the
    // visiting order of that direction (built).
    bool keepsOrder(int from, int to, bool forward) const;
    // Asks the processor to bring an item's fields and its links of the
    // pass's direction into the cache.
    void prefetch(int node, bool forward) const;
    [[gnu::always_inline]] static inline void prefetchItem(const TaskProtocolMTG* item);
    [[gnu::always_inline]] static inline void prefetchIDLists(TaskProtocolMTG& item);
    static constexpr std::size_t PrefetchAhead = 8;
    // The loops that only read each item (its line, its kept fields) do
    // little per item: they fetch further ahead to cover the wait for memory.
    static constexpr std::size_t SweepAhead = 24;
    int indexOf(qint64 id) const
    {
        if (!m_byID.empty()) {
            const qint64 at = id - m_firstID;
            return at >= 0 && at < static_cast<qint64>(m_byID.size()) ? m_byID[static_cast<std::size_t>(at)] : -1;
        }
        return indexOfSparse(id);
    }
    int indexOfSparse(qint64 id) const;
    void buildOrder(bool forward);
    void resolveLines();

    // --- The graph view the shared rules (CriticalPathRules) read.
    friend class CriticalPathRules<CriticalPathIndex>;
    using Link = LinkRef;
    using Vertex = int;
    static bool present(int node) { return node >= 0; }
    TaskProtocolMTG& item(int node) const { return *m_nodes[node].item; }
    TaskProtocolMTG* found(int node) const { return node >= 0 ? m_nodes[node].item : nullptr; }
    qint64 id(int node) const { return m_nodes[node].id; }
    bool isMileStone(int node) const { return m_nodes[node].kind == Kind::MileStone; }
    bool groupWithChildren(int node) const { return m_nodes[node].groupWithChildren; }
    bool hasParent(int node) const { return m_nodes[node].parent >= 0; }
    int parentGroup(int node) const { return m_nodes[node].parentGroup; }
    std::uint32_t outCount(int node) const { return m_nodes[node].outCount; }
    std::uint32_t inCount(int node) const { return m_nodes[node].inCount; }
    std::span<const LinkRef> outLinks(int node) const
    {
        return {m_links.data() + m_nodes[node].outFirst, m_nodes[node].outCount};
    }
    std::span<const LinkRef> inLinks(int node) const
    {
        return {m_links.data() + m_nodes[node].inFirst, m_nodes[node].inCount};
    }
    std::span<const int> ancestors(int node) const
    {
        return {m_ancestors.data() + m_nodes[node].ancestorFirst, m_nodes[node].ancestorCount};
    }
    // The children picked as the item orderings would sort them, by a scan.
    TaskProtocolMTG* lastChildByEnd(int node) const;
    TaskProtocolMTG* firstChildByLateStart(int node) const;
    TaskProtocolMTG* firstChildByStart(int node) const;
    TaskProtocolMTG* lastChildByEarlyFinish(int node) const;
    void refreshReserve(int node);

    // The item's own start and end, as startDate() and endDate() give
    // them: read off the item's class where its kind tells it.
    [[gnu::always_inline]] inline RuleDate startOf(int node) const;
    [[gnu::always_inline]] inline RuleDate endOf(int node) const;
    [[gnu::always_inline]] static inline std::optional<double> endDateOf(const Node& node);

    // An item's early and late dates, as its getters give them: in the
    // plan's direction its own dates, else the stored fields.
    // Inlined: an optional date handed back through a call stalls the
    // processor (see LineMoves::addOrNaN).
    [[gnu::always_inline]] inline Date earlyStartOf(const TaskProtocolMTG& item) const;
    [[gnu::always_inline]] inline Date earlyFinishOf(const TaskProtocolMTG& item) const;
    [[gnu::always_inline]] inline Date lateStartOf(const TaskProtocolMTG& item) const;
    [[gnu::always_inline]] inline Date lateFinishOf(const TaskProtocolMTG& item) const;
    // lateStartOf without an optional: false for no date.
    [[gnu::always_inline]] inline bool readLateStart(const TaskProtocolMTG& item, double& value) const;

    // Working-time moves on the item's line, answered once per pass.
    [[gnu::always_inline]] inline RuleDate add(int node, double amount, RuleDate date, bool searchStart,
                                               bool validIsStart);
    [[gnu::always_inline]] inline RuleDate minus(int node, double amount, RuleDate date, bool searchStart,
                                                 bool validIsStart);
    // NaN for no date.
    double move(int node, bool forward, double amount, double date, bool searchStart, bool validIsStart);
    // Every item asks for the plan's end on its line: answered once a line.
    RuleDate projectEndOn(int node);
    inline RuleDate projectStartOn(int node);

    struct Answer {
        double date = 0.0;
        double amount = 0.0;
        // A date, or a count of seconds (exact in a double).
        double value = 0.0;
        std::uint32_t generation = 0;
        std::int16_t lineKey = 0;
        std::uint8_t op = 0;
        bool found : 1 = false;
        bool hasValue : 1 = false;
    };
    Answer* slot(int lineKey, std::uint8_t op, double amount, double date, bool& hit);
    // Each item's own last answers, read before the shared table: an item
    // mostly asks again what it asked in the last pass, and its own few
    // answers lie together in memory.
    static constexpr int OwnAnswers = 8;
    // Eight of these per item: the line number, the question kind and the
    // presence of the answer share one word. Line numbers stay far below
    // the field's limit (twice the lines in use plus a few); an item whose
    // line is numbered past it keeps no answers of its own.
    static constexpr std::uint32_t OwnLineKeyLimit = (1u << 24) - 1;
    struct OwnAnswer {
        double date = 0.0;
        double amount = 0.0;
        double value = 0.0;
        std::uint32_t generation = 0;
        std::uint32_t lineKey : 24 = OwnLineKeyLimit;
        std::uint32_t op : 7 = 0;
        std::uint32_t hasValue : 1 = 0;
    };
    static_assert(sizeof(OwnAnswer) == 32);
    OwnAnswer* ownAnswer(int node, std::uint8_t op, double amount, double date);
    // `value` NaN for no answer.
    void keepOwnAnswer(int node, std::uint8_t op, double amount, double date, double value);

    Project* m_project = nullptr;
    CVTimeLines* m_lines = nullptr;
    quint64 m_graphVersion = 0;
    bool m_built = false;
    std::vector<Node> m_nodes;
    // Index by id minus the first id, -1 for none; empty when ids are sparse.
    std::vector<int> m_byID;
    qint64 m_firstID = 0;
    std::vector<LinkRef> m_links;
    std::vector<int> m_ancestors;
    std::vector<int> m_children;
    std::vector<int> m_order[2];
    // Each node's place in the visiting order of that direction.
    std::vector<int> m_place[2];
    bool m_orderBuilt[2] = {false, false};
    // Whether a loop of links held items up in the order of that direction.
    bool m_orderHeldUp[2] = {false, false};
    // Entries of m_links that some node still lists.
    std::size_t m_linksInUse = 0;
    quint64 m_itemStoreVersion = 0;
    std::size_t m_buildCount = 0;
    std::size_t m_patchCount = 0;
    std::vector<qint64> m_changedItems;
    std::vector<LinkRef> m_incoming;
    std::vector<qint64> m_outgoingIDs;
    std::vector<qint64> m_incomingIDs;
    Date m_projectStart;
    Direction m_direction = Direction::Forward;
    // Set when some item reads another plan's direction: the getters are asked.
    bool m_plainGetters = false;
    Date m_projectEnd;
    // Drops every kept answer; the second only those of the shared table.
    void forgetAnswers();
    void forgetSharedAnswers();

    std::vector<Answer> m_answers;
    std::vector<OwnAnswer> m_ownAnswers;
    std::vector<std::uint8_t> m_ownNext;
    // A byte per own answer from its question, 0 where none was kept: read
    // first, so that a question is compared only with answers that may fit.
    std::vector<std::uint8_t> m_ownTags;
    static std::uint8_t ownTag(std::uint8_t op, double amount, double date);
    // Answers of another generation count as empty slots.
    std::uint32_t m_generation = 0;
    std::uint32_t m_sharedGeneration = 0;
    std::size_t m_answersUsed = 0;
    // The lines the answers were given on, and their change count then.
    const CVTimeLines* m_answeredLines = nullptr;
    quint64 m_linesChangeCount = 0;
    // The project start the answers were given under.
    Date m_answeredStart;
    // The number of each line the items counted on since the numbers last
    // started afresh; at most twice the lines in use plus a few.
    static constexpr std::size_t SpareLineKeys = 16;
    QHash<QString, int> m_lineKeys;
    // The line name numbered at each index, for as long as the numbers hold
    // (dropped with them); kept when the items are read again, as a name's
    // text gets one number whatever item gives it.
    std::vector<QString> m_lineNames;

    // Each numbered line's moves read off its records, where the engine
    // holds it ready and plain; a line without is asked through the engine.
    // Read only under the change count and the date helper's configuration
    // they were taken under.
    void takeReadyLines();
    // The item's line read off its records, or null; none once the lines
    // changed (an item's own getters may have asked the engine).
    inline LineMoves* readyLineOf(int node);
    std::vector<LineMoves*> m_readyLines;
    quint64 m_readyLinesChangeCount = 0;
    // The lines read so far by their stamp, under the date helper's
    // configuration they were read under; null where not plain.
    std::vector<std::pair<quint64, std::unique_ptr<LineMoves>>> m_preparedLines;
    quint64 m_preparedConfiguration = 0;

    // The plan's end on each numbered line in this pass, under the lines'
    // change count it was found under.
    std::vector<std::pair<bool, RuleDate>> m_endOnLine;
    quint64 m_endOnLineChangeCount = 0;

    // --- Passes over what changed. After a pass every item's fields that
    // its turn reads or writes are kept (its dates and duration, the dates
    // and reserve the pass gives it, its line, its links of that direction).
    // The next pass of the same direction, over the same index, lines, plan
    // end and start and where no group carries a link, reads them again:
    // an item whose fields differ from those kept is visited, and so is
    // every item that reads one whose fields differed or changed in this
    // pass (its successors forward, predecessors backward, its children);
    // the rest would be given what they hold.
    struct Kept {
        std::uint64_t start = 0, end = 0, duration = 0;
        // Forward late start, late finish and branch finish; backward early
        // start, early finish and branch start.
        std::uint64_t first = 0, second = 0, branch = 0;
        qint64 branchID = 0;
        qint64 reserve = 0;
        qint64 position = 0;
        int lineKey = 0;
        // The count of the item's links of the other direction.
        std::uint32_t otherLinks = 0;
        // Which of the optional fields hold a value.
        std::uint32_t present = 0;
        std::uint32_t linkFirst = 0, linkCount = 0;
        bool sameFields(const Kept& other) const;
    };
    struct KeptLink {
        const Relation* relation = nullptr;
        int other = -1;
        int type = 0;
        std::uint64_t lag = 0;
        friend bool operator==(const KeptLink&, const KeptLink&) = default;
    };
    Kept readKept(int node, bool forward) const;
    static KeptLink keptLink(const LinkRef& link);
    // The node's links of that direction appended to `into`, as kept.
    void keepLinks(int node, bool forward, std::vector<KeptLink>& into) const;
    // `groupLinked` is told whether a group carries a link where it was asked.
    bool partialPassAllowed(bool forward, std::optional<bool>& groupLinked) const;
    bool anyGroupLinked() const;
    // Marks the items whose fields differ from those kept, and keeps their
    // links afresh; then visits what must be visited. Answers the count.
    std::size_t partialPass(CriticalPathRules<CriticalPathIndex>& rules, bool forward);
    // Keeps the item's fields after its turn in a whole pass.
    void keepFields(int node, bool forward);
    std::vector<Kept> m_kept;
    std::vector<KeptLink> m_keptLinks;
    std::vector<KeptLink> m_nextLinks;
    // The entries of m_keptLinks that some item's kept fields name.
    std::size_t m_keptLinksInUse = 0;
    std::vector<std::uint8_t> m_changed;
    bool m_keptValid = false;
    bool m_keptForward = true;
    // Whether some group carried a link in the pass the fields were kept
    // after: its descendants' turns read its links, gone or not.
    bool m_keptGroupLinked = true;
    std::size_t m_keptBuild = 0;
    const CVTimeLines* m_keptLines = nullptr;
    quint64 m_keptLinesCount = 0;
    quint64 m_keptConfiguration = 0;
    Date m_keptEnd;
    Date m_keptStart;
    bool m_keptFieldsCheck = true;
    std::size_t m_partialCount = 0;
    std::size_t m_lastVisited = 0;

    // Whether the item reads a line before its own answers in this pass.
    bool skipsOwnAnswers(int node) const { return m_skipOwnAnswers && (node & 31) != 0; }
    bool m_skipOwnAnswers = false;
    // The own answers looked up and found in this pass, and whether they
    // mostly missed in the last pass of each direction.
    std::size_t m_ownAsked = 0;
    std::size_t m_ownFound = 0;
    bool m_ownAnswersMiss[2] = {false, false};
};
