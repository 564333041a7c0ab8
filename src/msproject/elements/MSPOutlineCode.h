// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element OutlineCode: one optional property per child element, in the schema's order.
struct MSPOutlineCode {
    std::optional<QString> pFieldID;
    std::optional<qint64> pValueID;
    std::optional<QString> pValueGUID;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPOutlineCode>& elementClass();
    bool operator==(const MSPOutlineCode&) const = default;
};
