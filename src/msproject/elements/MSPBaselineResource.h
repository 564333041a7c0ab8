// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Baseline: one optional property per child element, in the schema's order.
struct MSPBaselineResource {
    std::optional<qint64> pNumber;
    std::optional<QString> pWork;
    std::optional<double> pCost;
    std::optional<double> pBCWS;
    std::optional<double> pBCWP;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPBaselineResource>& elementClass();
    bool operator==(const MSPBaselineResource&) const = default;
};
