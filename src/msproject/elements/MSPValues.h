// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPValue.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Values: one optional property per child element, in the schema's order.
struct MSPValues {
    std::vector<MSPValue> pValue;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPValues>& elementClass();
    bool operator==(const MSPValues&) const = default;
};
