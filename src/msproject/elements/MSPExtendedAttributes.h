// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPExtendedAttributeDefinition.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element ExtendedAttributes: one optional property per child element, in the schema's order.
struct MSPExtendedAttributes {
    std::vector<MSPExtendedAttributeDefinition> pExtendedAttribute;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPExtendedAttributes>& elementClass();
    bool operator==(const MSPExtendedAttributes&) const = default;
};
