#pragma once

// The day columns of the week grid that a block covers: its first column
// and how many further columns it reaches to the right.
struct RVWHColumnIndex {
    int startColumn = 0;
    int lenght = 0;

    int endColumn() const { return startColumn + lenght; }
    bool covers(int column) const { return column >= startColumn && column <= endColumn(); }
    friend bool operator==(const RVWHColumnIndex&, const RVWHColumnIndex&) = default;
};
