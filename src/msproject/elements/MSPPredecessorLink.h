// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element PredecessorLink: one optional property per child element, in the schema's order.
struct MSPPredecessorLink {
    std::optional<qint64> pPredecessorUID;
    std::optional<qint64> pType;
    std::optional<qint64> pCrossProject;
    std::optional<QString> pCrossProjectName;
    std::optional<qint64> pLinkLag;
    std::optional<qint64> pLagFormat;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPPredecessorLink>& elementClass();
    bool operator==(const MSPPredecessorLink&) const = default;
};
