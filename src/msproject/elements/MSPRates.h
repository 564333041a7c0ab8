// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPRate.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Rates: one optional property per child element, in the schema's order.
struct MSPRates {
    std::vector<MSPRate> pRate;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPRates>& elementClass();
    bool operator==(const MSPRates&) const = default;
};
