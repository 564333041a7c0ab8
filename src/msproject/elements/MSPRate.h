// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Rate: one optional property per child element, in the schema's order.
struct MSPRate {
    std::optional<QString> pRatesFrom;
    std::optional<QString> pRatesTo;
    std::optional<qint64> pRateTable;
    std::optional<double> pStandardRate;
    std::optional<qint64> pStandardRateFormat;
    std::optional<double> pOvertimeRate;
    std::optional<qint64> pOvertimeRateFormat;
    std::optional<double> pCostPerUse;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPRate>& elementClass();
    bool operator==(const MSPRate&) const = default;
};
