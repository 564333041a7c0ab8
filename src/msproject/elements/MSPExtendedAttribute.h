// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element ExtendedAttribute: one optional property per child element, in the schema's order.
struct MSPExtendedAttribute {
    std::optional<QString> pFieldID;
    std::optional<QString> pValue;
    std::optional<QString> pValueGUID;
    std::optional<qint64> pDurationFormat;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPExtendedAttribute>& elementClass();
    bool operator==(const MSPExtendedAttribute&) const = default;
};
