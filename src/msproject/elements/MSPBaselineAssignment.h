// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPTimephasedData.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Baseline: one optional property per child element, in the schema's order.
struct MSPBaselineAssignment {
    std::vector<MSPTimephasedData> pTimephasedData;
    std::optional<QString> pNumber;
    std::optional<QString> pStart;
    std::optional<QString> pFinish;
    std::optional<QString> pWork;
    std::optional<QString> pCost;
    std::optional<double> pBCWS;
    std::optional<double> pBCWP;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPBaselineAssignment>& elementClass();
    bool operator==(const MSPBaselineAssignment&) const = default;
};
