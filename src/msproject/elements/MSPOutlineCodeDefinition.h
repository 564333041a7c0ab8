// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPMasks.h"
#include "MSPValues.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element OutlineCode: one optional property per child element, in the schema's order.
struct MSPOutlineCodeDefinition {
    std::optional<QString> pGuid;
    std::optional<QString> pFieldID;
    std::optional<QString> pFieldName;
    std::optional<QString> pAlias;
    std::optional<QString> pPhoneticAlias;
    std::optional<MSPValues> pValues;
    std::optional<qint64> pEnterprise;
    std::optional<qint64> pEnterpriseOutlineCodeAlias;
    std::optional<qint64> pResourceSubstitutionEnabled;
    std::optional<qint64> pLeafOnly;
    std::optional<qint64> pAllLevelsRequired;
    std::optional<qint64> pOnlyTableValuesAllowed;
    std::optional<MSPMasks> pMasks;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPOutlineCodeDefinition>& elementClass();
    bool operator==(const MSPOutlineCodeDefinition&) const = default;
};
