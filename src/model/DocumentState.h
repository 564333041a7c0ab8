#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The selection of a document's outline: item ids in the order they were
// selected. The last one is the item the edits remember for undo.
struct ProjectOrganizer {
    std::vector<qint64> selectedTaskID;

    // The last selected item's id, 0 when nothing is selected.
    qint64 lastSelectTaskID() const { return selectedTaskID.empty() ? 0 : selectedTaskID.back(); }
};

// What a document keeps for its commands between calls: the selection cut
// into blocks of consecutive rows (the move commands read them) and the ids
// the Copy command left for Paste.
struct DataContainer {
    std::vector<std::vector<qint64>> blocksMoveTaskIDs;
    std::vector<qint64> tasksIDsForCopy;
    // The ids Cut left for Paste to move (with the children of cut groups);
    // Copy and Cut each clear the other's.
    std::vector<qint64> tasksIDsForMove;
    // Names the document on the pasteboard and in drags, for this run of
    // the application only; made on first use, never stored.
    QString pasteboardToken;
};
