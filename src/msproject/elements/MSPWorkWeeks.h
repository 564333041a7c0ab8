// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPWorkWeek.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element WorkWeeks: one optional property per child element, in the schema's order.
struct MSPWorkWeeks {
    std::vector<MSPWorkWeek> pWorkWeek;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWorkWeeks>& elementClass();
    bool operator==(const MSPWorkWeeks&) const = default;
};
