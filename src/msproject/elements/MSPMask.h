// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Mask: one optional property per child element, in the schema's order.
struct MSPMask {
    std::optional<qint64> pLevel;
    std::optional<qint64> pType;
    std::optional<qint64> pLength;
    std::optional<QString> pSeparator;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPMask>& elementClass();
    bool operator==(const MSPMask&) const = default;
};
