#pragma once

#include "ConflictProtocol.h"

// A conflict record of class number SortTP.
class ConflictTP final : public ConflictProtocol {
public:
    ConflictTP() = default;
    explicit ConflictTP(const ConflictArchiveData& factory) { readFactoryObject(factory); }

    Sort conflictSort() const override { return SortTP; }
};
