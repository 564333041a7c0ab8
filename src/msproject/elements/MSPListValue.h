// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Value: one optional property per child element, in the schema's order.
struct MSPListValue {
    std::optional<qint64> pID;
    std::optional<QString> pValue;
    std::optional<QString> pDescription;
    std::optional<QString> pPhonetic;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPListValue>& elementClass();
    bool operator==(const MSPListValue&) const = default;
};
