// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPWBSMasks.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element WBSMasks: one optional property per child element, in the schema's order.
struct MSPWBSMask {
    std::optional<qint64> pVerifyUniqueCodes;
    std::optional<qint64> pGenerateCodes;
    std::optional<QString> pPrefix;
    std::vector<MSPWBSMasks> pWBSMask;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWBSMask>& elementClass();
    bool operator==(const MSPWBSMask&) const = default;
};
