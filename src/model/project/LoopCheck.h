#pragma once

#include <QSet>

#include <optional>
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
    // The plan's graph version the order was made (or last kept) for.
    quint64 version() const { return m_version; }
    void setVersion(quint64 version) { m_version = version; }
    // The places of the item's entry and exit in the order.
    std::optional<int> entry(qint64 id) const;
    std::optional<int> exit(qint64 id) const;

private:
    bool m_valid = false;
    quint64 m_version = 0;
    // Per item: the positions of its entry and its exit.
    std::unordered_map<qint64, std::pair<int, int>> m_positions;
};

// The items reachable from `start` along the links (forward: outgoing,
// else incoming), added to `collected`.
std::vector<TaskProtocolMTG*> collectReachable(const Project& project, TaskProtocolMTG& start,
                                               std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visited,
                                               bool forward);

} // namespace LoopCheck
