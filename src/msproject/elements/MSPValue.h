// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Value: one optional property per child element, in the schema's order.
struct MSPValue {
    std::optional<qint64> pValueID;
    std::optional<QString> pFieldGUID;
    std::optional<qint64> pType;
    std::optional<qint64> pParentValueID;
    std::optional<QString> pValue;
    std::optional<QString> pDescription;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPValue>& elementClass();
    bool operator==(const MSPValue&) const = default;
};
