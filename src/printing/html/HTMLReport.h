#pragma once

#include <QString>

#include <vector>

// One report as built: the frame up to its first item row (the project row
// of the task reports included), the item rows (in the resource report the
// resources' rows and their items' rows), and the frame after them. The
// window shows long reports a part at a time; a part is the frame around a
// run of rows, so the parts in turn hold every row of the whole text.
class HTMLReport {
public:
    QString head;
    std::vector<QString> rows;
    QString tail;
    // For printing in pieces: the frame that opens a continued table (its
    // header row repeated) and the one that closes a piece before the last.
    QString continuedHead;
    QString continuedTail;

    QString text() const;

    // Parts of `rowsPerPart` rows; a report without rows is one part.
    int partCount(int rowsPerPart) const;
    // Part `index` (0-based); an index outside the parts gives the empty text.
    QString part(int index, int rowsPerPart) const;

    // Piece `index` of the report cut for printing: the first carries the
    // report's head, the last its tail; the others open with the table's
    // header row and close the table. Without continuation frames a report
    // is one piece.
    int pieceCount(int rowsPerPiece) const;
    QString piece(int index, int rowsPerPiece) const;
};
