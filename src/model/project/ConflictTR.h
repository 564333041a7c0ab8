#pragma once

#include "ConflictProtocol.h"

// A conflict record of class number SortTR.
class ConflictTR final : public ConflictProtocol {
public:
    ConflictTR() = default;
    explicit ConflictTR(const ConflictArchiveData& factory) { readFactoryObject(factory); }

    Sort conflictSort() const override { return SortTR; }
};
