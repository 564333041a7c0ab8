#pragma once

#include "RVWHColumnIndex.h"

// The address of a week block: its place in the list of its start column's
// week day, and its columns. (-1, (-1, 0)) addresses no block.
struct RVWHIndexPath {
    int indexElement = -1;
    RVWHColumnIndex column{-1, 0};

    static RVWHIndexPath none() { return {}; }
    bool isNone() const { return indexElement < 0; }
    friend bool operator==(const RVWHIndexPath&, const RVWHIndexPath&) = default;
};
