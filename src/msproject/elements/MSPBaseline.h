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
struct MSPBaseline {
    std::vector<MSPTimephasedData> pTimephasedData;
    std::optional<qint64> pNumber;
    std::optional<qint64> pInterim;
    std::optional<QString> pStart;
    std::optional<QString> pFinish;
    std::optional<QString> pDuration;
    std::optional<qint64> pDurationFormat;
    std::optional<qint64> pEstimatedDuration;
    std::optional<QString> pWork;
    std::optional<double> pCost;
    std::optional<double> pBCWS;
    std::optional<double> pBCWP;
    std::optional<double> pFixedCost;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPBaseline>& elementClass();
    bool operator==(const MSPBaseline&) const = default;
};
