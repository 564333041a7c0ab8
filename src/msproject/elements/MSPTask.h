// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPBaseline.h"
#include "MSPExtendedAttribute.h"
#include "MSPOutlineCode.h"
#include "MSPPredecessorLink.h"
#include "MSPTimephasedData.h"

#include <QString>

#include <optional>
#include <vector>

// Holds one task as plain data, owned by value in the pTask list of MSPTasks. Tasks form a flat
// list there: this struct has no child tasks, and the place in the outline is carried by
// pOutlineLevel and pOutlineNumber. Dependencies are stored on the successor as predecessor links.
// Single children are optionals, so absence differs from zero, and repeating children are vectors.
template <class T>
class MSPElementClass;

// The element Task: one optional property per child element, in the schema's order.
struct MSPTask {
    std::optional<qint64> pUID;
    std::optional<qint64> pID;
    // A numeric flag with an absent state as well, so read the value and not just whether the
    // optional is filled.
    std::optional<qint64> pActive;
    std::optional<qint64> pManual;
    std::optional<QString> pName;
    std::optional<qint64> pType;
    std::optional<qint64> pIsNull;
    std::optional<QString> pCreateDate;
    std::optional<QString> pContact;
    std::optional<QString> pWBS;
    std::optional<QString> pWBSLevel;
    // Text keeps positions apart that a number would merge: 1.1 and 1.10 are different outline
    // places but the same decimal.
    std::optional<QString> pOutlineNumber;
    std::optional<qint64> pOutlineLevel;
    std::optional<qint64> pPriority;
    std::optional<QString> pStart;
    std::optional<QString> pFinish;
    // Kept as written, without normalising. PT8H and PT8H0M0S are the same length of time, yet as
    // strings they make two tasks unequal.
    std::optional<QString> pDuration;
    std::optional<qint64> pDurationFormat;
    std::optional<QString> pWork;
    std::optional<QString> pStop;
    std::optional<QString> pResume;
    std::optional<qint64> pResumeValid;
    std::optional<qint64> pEffortDriven;
    std::optional<qint64> pRecurring;
    std::optional<qint64> pOverAllocated;
    std::optional<qint64> pEstimated;
    std::optional<qint64> pMilestone;
    std::optional<qint64> pSummary;
    std::optional<qint64> pCritical;
    std::optional<qint64> pIsSubproject;
    std::optional<qint64> pIsSubprojectReadOnly;
    std::optional<QString> pSubprojectName;
    std::optional<qint64> pExternalTask;
    std::optional<QString> pExternalTaskProject;
    std::optional<QString> pEarlyStart;
    std::optional<QString> pEarlyFinish;
    std::optional<QString> pLateStart;
    std::optional<QString> pLateFinish;
    // An integer, while the start and finish dates are text and pWorkVariance is a double, so the
    // three variances do not share one type.
    std::optional<qint64> pStartVariance;
    std::optional<qint64> pFinishVariance;
    std::optional<double> pWorkVariance;
    std::optional<qint64> pFreeSlack;
    std::optional<qint64> pTotalSlack;
    std::optional<double> pFixedCost;
    // Text here, although the project's pDefaultFixedCostAccrual is an integer; applying the
    // default to a task needs a conversion.
    std::optional<QString> pFixedCostAccrual;
    std::optional<qint64> pPercentComplete;
    std::optional<qint64> pPercentWorkComplete;
    std::optional<double> pCost;
    std::optional<double> pOvertimeCost;
    std::optional<QString> pOvertimeWork;
    std::optional<QString> pActualStart;
    std::optional<QString> pActualFinish;
    std::optional<QString> pActualDuration;
    std::optional<double> pActualCost;
    std::optional<double> pActualOvertimeCost;
    std::optional<QString> pActualWork;
    std::optional<QString> pActualOvertimeWork;
    std::optional<QString> pRegularWork;
    std::optional<QString> pRemainingDuration;
    std::optional<double> pRemainingCost;
    std::optional<QString> pRemainingWork;
    std::optional<double> pRemainingOvertimeCost;
    std::optional<QString> pRemainingOvertimeWork;
    std::optional<double> pACWP;
    std::optional<double> pCV;
    std::optional<qint64> pConstraintType;
    std::optional<qint64> pCalendarUID;
    std::optional<QString> pConstraintDate;
    std::optional<QString> pDeadline;
    std::optional<qint64> pLevelAssignments;
    std::optional<qint64> pLevelingCanSplit;
    std::optional<qint64> pLevelingDelay;
    std::optional<qint64> pLevelingDelayFormat;
    std::optional<QString> pPreLeveledStart;
    std::optional<QString> pPreLeveledFinish;
    std::optional<QString> pHyperlink;
    std::optional<QString> pHyperlinkAddress;
    std::optional<QString> pHyperlinkSubAddress;
    std::optional<qint64> pIgnoreResourceCalendar;
    std::optional<QString> pNotes;
    std::optional<qint64> pHideBar;
    std::optional<qint64> pRollup;
    std::optional<double> pBCWS;
    std::optional<double> pBCWP;
    std::optional<qint64> pPhysicalPercentComplete;
    std::optional<qint64> pEarnedValueMethod;
    // The links repeat directly inside the task, with no wrapper element. Each names its
    // predecessor by pPredecessorUID, which is a number and not a pointer, so removing or
    // renumbering a task leaves links to the old UID unchanged.
    std::vector<MSPPredecessorLink> pPredecessorLink;
    std::optional<QString> pActualWorkProtected;
    std::optional<QString> pActualOvertimeWorkProtected;
    std::vector<MSPExtendedAttribute> pExtendedAttribute;
    std::vector<MSPBaseline> pBaseline;
    // Holds the values chosen for this task, not the definitions of the codes.
    std::vector<MSPOutlineCode> pOutlineCode;
    std::optional<qint64> pIsPublished;
    std::optional<QString> pStatusManager;
    std::optional<QString> pCommitmentStart;
    std::optional<QString> pCommitmentFinish;
    std::optional<qint64> pCommitmentType;
    std::vector<MSPTimephasedData> pTimephasedData;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    // Static, so the table belongs to the type and adds nothing to the size or comparison of a
    // task.
    static const MSPElementClass<MSPTask>& elementClass();
    // Doubles compare exactly, so costs that differ only by rounding make tasks unequal, and a NaN
    // makes a task unequal even to itself.
    bool operator==(const MSPTask&) const = default;
};
