#pragma once

#include <QString>

#include <vector>

class Project;

// The items the task inspector offers to link to an item, in outline order:
// every item the model would link to it finish-to-start, less those already
// linked so. Never offered: the item itself, what it holds and the groups
// that hold it, items a new link would close a loop with (links into a group
// reach all it holds, and a group's links lead on from all it holds), and
// the item's finish-to-start partners on that side. One walk over the plan
// answers the whole list, instead of a loop check per item.
namespace LinkCandidates {

// Items that may become predecessors of `itemID` (a link from each to it).
std::vector<qint64> predecessors(const Project& project, qint64 itemID);
// Items that may become successors of `itemID` (a link from it to each).
std::vector<qint64> successors(const Project& project, qint64 itemID);

// A candidate as its list shows it: "12. Design" (id, then title).
QString entryText(qint64 id, const QString& title);
// What typing `typed` completes to: the title of the first candidate, in
// list order, that begins with it (case-insensitive); empty when none does.
QString completion(const Project& project, const std::vector<qint64>& candidates, const QString& typed);

} // namespace LinkCandidates
