// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPOutlineCodeDefinition.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element OutlineCodes: one optional property per child element, in the schema's order.
struct MSPOutlineCodes {
    std::vector<MSPOutlineCodeDefinition> pOutlineCode;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPOutlineCodes>& elementClass();
    bool operator==(const MSPOutlineCodes&) const = default;
};
