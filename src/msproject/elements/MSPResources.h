// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPResource.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Resources: one optional property per child element, in the schema's order.
struct MSPResources {
    std::vector<MSPResource> pResource;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPResources>& elementClass();
    bool operator==(const MSPResources&) const = default;
};
