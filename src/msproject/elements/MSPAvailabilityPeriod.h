// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element AvailabilityPeriod: one optional property per child element, in the schema's order.
struct MSPAvailabilityPeriod {
    std::optional<QString> pAvailableFrom;
    std::optional<QString> pAvailableTo;
    std::optional<double> pAvailableUnits;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPAvailabilityPeriod>& elementClass();
    bool operator==(const MSPAvailabilityPeriod&) const = default;
};
