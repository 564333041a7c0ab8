// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element WorkingTime: one optional property per child element, in the schema's order.
struct MSPWorkingTime {
    std::optional<QString> pFromTime;
    std::optional<QString> pToTime;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWorkingTime>& elementClass();
    bool operator==(const MSPWorkingTime&) const = default;
};
