// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element WBSMask: one optional property per child element, in the schema's order.
struct MSPWBSMasks {
    std::optional<qint64> pLevel;
    std::optional<qint64> pType;
    std::optional<QString> pLength;
    std::optional<QString> pSeparator;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWBSMasks>& elementClass();
    bool operator==(const MSPWBSMasks&) const = default;
};
