// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPWorkingTime.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element WorkingTimes: one optional property per child element, in the schema's order.
struct MSPWorkingTimes {
    std::vector<MSPWorkingTime> pWorkingTime;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWorkingTimes>& elementClass();
    bool operator==(const MSPWorkingTimes&) const = default;
};
