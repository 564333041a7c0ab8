// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPListValue.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element ValueList: one optional property per child element, in the schema's order.
struct MSPValueLists {
    std::vector<MSPListValue> pValue;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPValueLists>& elementClass();
    bool operator==(const MSPValueLists&) const = default;
};
