// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPValueLists.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element ExtendedAttribute: one optional property per child element, in the schema's order.
struct MSPExtendedAttributeDefinition {
    std::optional<QString> pFieldID;
    std::optional<QString> pFieldName;
    std::optional<qint64> pCFType;
    std::optional<QString> pGuid;
    std::optional<qint64> pElemType;
    std::optional<qint64> pMaxMultiValues;
    std::optional<qint64> pUserDef;
    std::optional<QString> pAlias;
    std::optional<QString> pSecondaryPID;
    std::optional<qint64> pAutoRollDown;
    std::optional<QString> pDefaultGuid;
    std::optional<QString> pLtuid;
    std::optional<QString> pPhoneticAlias;
    std::optional<qint64> pRollupType;
    std::optional<qint64> pCalculationType;
    std::optional<QString> pFormula;
    std::optional<qint64> pRestrictValues;
    std::optional<qint64> pValuelistSortOrder;
    std::optional<qint64> pAppendNewValues;
    std::optional<QString> pDefault;
    std::optional<MSPValueLists> pValueList;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPExtendedAttributeDefinition>& elementClass();
    bool operator==(const MSPExtendedAttributeDefinition&) const = default;
};
