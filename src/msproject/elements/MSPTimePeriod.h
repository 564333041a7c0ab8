// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element TimePeriod: one optional property per child element, in the schema's order.
struct MSPTimePeriod {
    std::optional<QString> pFromDate;
    std::optional<QString> pToDate;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPTimePeriod>& elementClass();
    bool operator==(const MSPTimePeriod&) const = default;
};
