#pragma once

#include <QSet>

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

bool pathExists(const Project& project, qint64 fromItem, qint64 toItem, const Move* move = nullptr);

// True when `ancestor` is a group that holds `item` at some depth.
bool isAncestor(const Project& project, qint64 ancestor, qint64 item, const Move* move = nullptr);

// The items reachable from `start` along the links (forward: outgoing,
// else incoming), added to `collected`.
std::vector<TaskProtocolMTG*> collectReachable(const Project& project, TaskProtocolMTG& start,
                                               std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visited,
                                               bool forward);

} // namespace LoopCheck
