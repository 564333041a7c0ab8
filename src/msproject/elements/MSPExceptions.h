// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPException.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Exceptions: one optional property per child element, in the schema's order.
struct MSPExceptions {
    std::vector<MSPException> pException;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPExceptions>& elementClass();
    bool operator==(const MSPExceptions&) const = default;
};
