// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element TimephasedData: one optional property per child element, in the schema's order.
struct MSPTimephasedData {
    std::optional<qint64> pType;
    std::optional<qint64> pUID;
    std::optional<QString> pStart;
    std::optional<QString> pFinish;
    std::optional<qint64> pUnit;
    std::optional<QString> pValue;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPTimephasedData>& elementClass();
    bool operator==(const MSPTimephasedData&) const = default;
};
