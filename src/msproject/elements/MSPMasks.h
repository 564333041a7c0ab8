// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPMask.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Masks: one optional property per child element, in the schema's order.
struct MSPMasks {
    std::vector<MSPMask> pMask;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPMasks>& elementClass();
    bool operator==(const MSPMasks&) const = default;
};
