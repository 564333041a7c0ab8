#pragma once

#include "ConflictProtocol.h"

// A conflict record of class number SortTT.
class ConflictTT final : public ConflictProtocol {
public:
    ConflictTT() = default;
    explicit ConflictTT(const ConflictArchiveData& factory) { readFactoryObject(factory); }

    Sort conflictSort() const override { return SortTT; }
};
