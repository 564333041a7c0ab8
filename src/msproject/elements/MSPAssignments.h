// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPAssignment.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Assignments: one optional property per child element, in the schema's order.
struct MSPAssignments {
    std::vector<MSPAssignment> pAssignment;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPAssignments>& elementClass();
    bool operator==(const MSPAssignments&) const = default;
};
