#pragma once

#include <QtGlobal>

class Project;

// Whether a chain of links leads from one item to another. Following a link
// into a group reaches the group and everything inside it, and reaching
// anything inside the target group reaches the target; the members of the
// start group lead on from it too; from any item the links out of all its
// enclosing groups are followed as well, since those groups end with it.
// Walked with work lists, each item once.
namespace LoopCheck {

bool pathExists(const Project& project, qint64 fromItem, qint64 toItem);

} // namespace LoopCheck
