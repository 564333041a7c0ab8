// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPAvailabilityPeriods.h"
#include "MSPBaselineResource.h"
#include "MSPExtendedAttribute.h"
#include "MSPOutlineCode.h"
#include "MSPRates.h"
#include "MSPTimephasedData.h"

#include <QString>

#include <optional>
#include <vector>

// Holds one resource as plain data, owned by value in the pResource list of MSPResources. Single
// children are optionals, so absence can be told from zero, while repeating children are vectors
// in which empty simply means none. Some repeating children sit directly in the resource;
// availability periods and rates instead come inside a wrapper struct of their own.
template <class T>
class MSPElementClass;

// The element Resource: one optional property per child element, in the schema's order.
struct MSPResource {
    std::optional<qint64> pUID;
    std::optional<qint64> pID;
    std::optional<QString> pName;
    std::optional<qint64> pType;
    // Flags are kept as numbers, which leaves three states: absent, 0 and nonzero. Testing the
    // optional itself only tells whether the element was given, so a present 0 would pass such a
    // test.
    std::optional<qint64> pIsNull;
    std::optional<QString> pInitials;
    std::optional<QString> pPhonetics;
    std::optional<QString> pNTAccount;
    std::optional<QString> pMaterialLabel;
    std::optional<QString> pCode;
    std::optional<QString> pGroup;
    std::optional<qint64> pWorkGroup;
    std::optional<QString> pEmailAddress;
    std::optional<QString> pHyperlink;
    std::optional<QString> pHyperlinkAddress;
    std::optional<QString> pHyperlinkSubAddress;
    std::optional<double> pMaxUnits;
    std::optional<double> pPeakUnits;
    std::optional<qint64> pOverAllocated;
    std::optional<QString> pAvailableFrom;
    std::optional<QString> pAvailableTo;
    std::optional<QString> pStart;
    std::optional<QString> pFinish;
    std::optional<qint64> pCanLevel;
    std::optional<qint64> pAccrueAt;
    // Work amounts are text and must be parsed before they can be added or compared by size.
    std::optional<QString> pWork;
    std::optional<QString> pRegularWork;
    std::optional<QString> pOvertimeWork;
    std::optional<QString> pActualWork;
    std::optional<QString> pRemainingWork;
    std::optional<QString> pActualOvertimeWork;
    std::optional<QString> pRemainingOvertimeWork;
    std::optional<qint64> pPercentWorkComplete;
    std::optional<double> pStandardRate;
    std::optional<qint64> pStandardRateFormat;
    std::optional<double> pCost;
    std::optional<double> pOvertimeRate;
    std::optional<qint64> pOvertimeRateFormat;
    std::optional<double> pOvertimeCost;
    std::optional<double> pCostPerUse;
    std::optional<double> pActualCost;
    std::optional<double> pActualOvertimeCost;
    std::optional<double> pRemainingCost;
    std::optional<double> pRemainingOvertimeCost;
    // A double, although the work amounts above are text, so it cannot be checked against them
    // without a conversion.
    std::optional<double> pWorkVariance;
    std::optional<double> pCostVariance;
    std::optional<double> pSV;
    std::optional<double> pCV;
    std::optional<double> pACWP;
    // A plain number; nothing in this struct ties it to an entry in the project's calendars.
    std::optional<qint64> pCalendarUID;
    std::optional<QString> pNotes;
    std::optional<double> pBCWS;
    std::optional<double> pBCWP;
    std::optional<qint64> pIsGeneric;
    std::optional<qint64> pIsInactive;
    std::optional<qint64> pIsEnterprise;
    std::optional<qint64> pBookingType;
    std::optional<QString> pActualWorkProtected;
    std::optional<QString> pActualOvertimeWorkProtected;
    std::optional<QString> pActiveDirectoryGUID;
    std::optional<QString> pCreationDate;
    std::vector<MSPExtendedAttribute> pExtendedAttribute;
    // Uses MSPBaselineResource, whereas the pBaseline of a task holds MSPBaseline, so code for one
    // does not fit the other.
    std::vector<MSPBaselineResource> pBaseline;
    // These entries carry a field ID with a value ID or GUID; the definitions with their value
    // tables and masks are in the project's pOutlineCodes.
    std::vector<MSPOutlineCode> pOutlineCode;
    std::optional<qint64> pIsCostResource;
    std::optional<QString> pAssnOwner;
    std::optional<QString> pAssnOwnerGuid;
    std::optional<qint64> pIsBudget;
    std::optional<MSPAvailabilityPeriods> pAvailabilityPeriods;
    std::optional<MSPRates> pRates;
    std::vector<MSPTimephasedData> pTimephasedData;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPResource>& elementClass();
    // Vectors compare element by element, so the same baselines in another order make two
    // resources unequal.
    bool operator==(const MSPResource&) const = default;
};
