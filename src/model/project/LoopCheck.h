#pragma once

#include <QtGlobal>

class Project;

// Whether a chain of links leads from one item to another. Following a link
// into a group reaches the group and everything inside it; from any item
// the links out of all its enclosing groups are followed too, since those
// groups end with it. Walked with a work list, each item once.
namespace LoopCheck {

bool pathExists(const Project& project, qint64 fromItem, qint64 toItem);

} // namespace LoopCheck
