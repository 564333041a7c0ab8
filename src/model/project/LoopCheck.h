#pragma once

#include "IDTable.h"

#include <QSet>

#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include <vector>

class Project;
class TaskProtocolMTG;

// Whether a chain of links leads from one item to another. Following a link
// into a group reaches the group and everything inside it, and reaching
// anything inside the target group reaches the target; the members of the
// start group lead on from it too; from any item the links out of all its
// enclosing groups are followed as well, since those groups end with it.
// Walked with work lists, each item once.
namespace LoopCheck {

// An item under another parent, as a move is about to place it (-1: the
// top level); the walks read the outline as if it were there already.
struct Move {
    qint64 item = -1;
    qint64 newFather = -1;
};

// `walkedItems`, when given, receives how many items the walk went through.
bool pathExists(const Project& project, qint64 fromItem, qint64 toItem, const Move* move = nullptr,
                std::size_t* walkedItems = nullptr);

// True when `ancestor` is a group that holds `item` at some depth.
bool isAncestor(const Project& project, qint64 ancestor, qint64 item, const Move* move = nullptr);

// The walks' graph over items numbered 0..count-1: every item has an entry
// and an exit; the entry leads to the exit and to the children's entries, a
// child's exit to its parent's exit, and a link from the predecessor's exit
// to the successor's entry. A link the editor refuses (one that closes a loop
// of links, or joins a group and what it holds) closes a cycle. Node 2i is
// item i's entry, 2i + 1 its exit; the edges keep the order they are added in.
class WalkGraph {
public:
    struct Edge {
        int to;
        int link; // the caller's number for the link, -1: the outline's
    };
    // Each node's edges, in the order they were added, in one list.
    class Adjacency {
    public:
        std::span<const Edge> operator[](std::size_t node) const
        {
            return {m_edges.data() + m_first[node], m_edges.data() + m_first[node + 1]};
        }
        std::size_t size() const { return m_first.size() - 1; }
        std::size_t edgeCount() const { return m_edges.size(); }

    private:
        friend class WalkGraph;
        std::vector<std::size_t> m_first{0};
        std::vector<Edge> m_edges;
    };

    explicit WalkGraph(std::size_t items)
        : m_nodes(2 * items)
    {
    }
    static int entryOf(int item) { return 2 * item; }
    static int exitOf(int item) { return 2 * item + 1; }
    // Room for `edges` edges, so that a large graph is built without
    // growing its list again and again.
    void reserve(std::size_t edges) { m_added.reserve(edges); }
    // The item's entry leading to its exit.
    void addItem(int item) { add(entryOf(item), {exitOf(item), -1}); }
    // The parent's entry leading to the child's, the child's exit to the parent's.
    void addChild(int parent, int child)
    {
        add(entryOf(parent), {entryOf(child), -1});
        add(exitOf(child), {exitOf(parent), -1});
    }
    void addLink(int from, int to, int link = -1) { add(exitOf(from), {entryOf(to), link}); }

    // Grouped on first asking after an edge was added: an edge added since
    // leaves what an earlier call gave behind, and a graph read from two
    // threads at once may group twice over one another.
    const Adjacency& next() const;
    // Each node's place in a topological order (Kahn's, the last node made
    // ready taken first); empty when the graph has a cycle.
    std::vector<int> order() const;
    // The strongly connected part of each node (Tarjan's, with a work list):
    // a link between two parts lies on no cycle.
    std::vector<int> components() const;

private:
    void add(int from, Edge edge)
    {
        m_added.emplace_back(from, edge);
        m_sorted = false;
    }
    std::size_t m_nodes;
    // The edges as added, and grouped by the node they leave when asked for.
    std::vector<std::pair<int, Edge>> m_added;
    mutable Adjacency m_next;
    mutable bool m_sorted = false;
};

// A topological order of the walks' graph, so that most walks can be ruled
// out without walking. Every item has an entry and an exit: the entry leads
// to the exit and to the children's entries, a child's exit to its parent's
// exit, and a link from the predecessor's exit to the successor's entry. A
// walk from A reaches B (or what B holds) exactly when A's entry leads to B's
// exit.
class LinkGraphOrder {
public:
    explicit LinkGraphOrder(const Project& project);
    // False when the links close a loop: then nothing is ruled out.
    bool valid() const { return m_valid; }
    // False when no walk can lead from `fromItem` to `toItem` once `move`
    // is made (its new parent's links taken into account); true when one may.
    bool mayReach(qint64 fromItem, qint64 toItem, const Move* move) const;
    // True when the order is still a topological order once the item of
    // `move` stands under its new parent.
    bool fits(const Move& move) const;
    // True when the order is still a topological order once a link leads
    // from `fromItem` to `toItem`.
    bool fitsLink(qint64 fromItem, qint64 toItem) const;
    // Makes the order fit again once the item of `move` stands under its
    // new parent (which the project shows already), moving only the nodes
    // between the two new steps' ends that lead to or from them; false, and
    // the order no longer to be used, when the new steps close a loop.
    bool placeChild(const Project& project, const Move& move);
    // Counts the repairs: ranks taken from the order before one are stale.
    quint64 revision() const { return m_revision; }
    // The plan's graph version the order was made (or last kept) for.
    quint64 version() const { return m_version; }
    void setVersion(quint64 version) { m_version = version; }
    // The places of the item's entry and exit in the order.
    std::optional<int> entry(qint64 id) const;
    std::optional<int> exit(qint64 id) const;

private:
    // A node of the walks' graph: an item's entry or exit.
    struct Node {
        qint64 item = -1;
        bool exit = false;
    };
    struct Step {
        Node from;
        Node to;
    };
    int& positionOf(const Node& node);
    // Adds the step `from` -> `to` to an order that fits the graph without
    // it; the graph is read from the project, leaving out `skipped` (a step
    // the project has already that is added next). False on a loop.
    bool addStep(const Project& project, const Node& from, const Node& to, const Step* skipped);

    bool m_valid = false;
    quint64 m_version = 0;
    quint64 m_revision = 0;
    // Per item: the positions of its entry and its exit.
    IDTable<std::pair<int, int>> m_positions;
};

// The items reachable from `start` along the links (forward: outgoing,
// else incoming), added to `collected`.
std::vector<TaskProtocolMTG*> collectReachable(const Project& project, TaskProtocolMTG& start,
                                               std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visited,
                                               bool forward);

} // namespace LoopCheck
