// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPAvailabilityPeriod.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element AvailabilityPeriods: one optional property per child element, in the schema's order.
struct MSPAvailabilityPeriods {
    std::vector<MSPAvailabilityPeriod> pAvailabilityPeriod;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPAvailabilityPeriods>& elementClass();
    bool operator==(const MSPAvailabilityPeriods&) const = default;
};
