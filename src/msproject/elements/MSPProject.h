// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPAssignments.h"
#include "MSPCalendars.h"
#include "MSPExtendedAttributes.h"
#include "MSPOutlineCodes.h"
#include "MSPResources.h"
#include "MSPTasks.h"
#include "MSPWBSMask.h"

#include <QString>

#include <optional>
#include <vector>

// Holds the root of a project document as plain data: scalar settings first, then wrapper structs
// that own the outline codes, calendars, tasks, resources and assignments by value. Copying a
// project therefore copies the whole tree. An empty optional means the child is absent, which is
// distinct from a present zero or empty text. The template is only declared here because
// elementClass() returns a reference, so users of this header do not need the mapper's definition.
template <class T>
class MSPElementClass;

// The element Project: one optional property per child element, in the schema's order.
struct MSPProject {
    // In XML this is a namespace declaration on the start tag, not a child element; its name lacks
    // the p prefix of the child properties.
    std::optional<QString> xmlns;
    std::optional<qint64> pSaveVersion;
    // Text here, whereas the pUID of a task or resource is an integer, so the two kinds cannot be
    // compared directly.
    std::optional<QString> pUID;
    std::optional<QString> pName;
    std::optional<QString> pTitle;
    std::optional<QString> pSubject;
    std::optional<QString> pCategory;
    std::optional<QString> pCompany;
    std::optional<QString> pManager;
    std::optional<QString> pAuthor;
    // Dates stay as unparsed text, so code that does date arithmetic has to convert them first.
    std::optional<QString> pCreationDate;
    std::optional<qint64> pRevision;
    std::optional<QString> pLastSaved;
    std::optional<qint64> pScheduleFromStart;
    std::optional<QString> pStartDate;
    std::optional<QString> pFinishDate;
    std::optional<qint64> pFYStartDate;
    std::optional<qint64> pCriticalSlackLimit;
    std::optional<qint64> pCurrencyDigits;
    std::optional<QString> pCurrencySymbol;
    std::optional<QString> pCurrencyCode;
    std::optional<qint64> pCurrencySymbolPosition;
    std::optional<qint64> pCalendarUID;
    std::optional<QString> pDefaultStartTime;
    std::optional<QString> pDefaultFinishTime;
    std::optional<qint64> pMinutesPerDay;
    std::optional<qint64> pMinutesPerWeek;
    std::optional<qint64> pDaysPerMonth;
    std::optional<qint64> pDefaultTaskType;
    std::optional<qint64> pDefaultFixedCostAccrual;
    std::optional<double> pDefaultStandardRate;
    std::optional<double> pDefaultOvertimeRate;
    std::optional<qint64> pDurationFormat;
    std::optional<qint64> pWorkFormat;
    std::optional<qint64> pEditableActualCosts;
    std::optional<qint64> pHonorConstraints;
    std::optional<qint64> pEarnedValueMethod;
    std::optional<qint64> pInsertedProjectsLikeSummary;
    std::optional<qint64> pMultipleCriticalPaths;
    std::optional<qint64> pNewTasksEffortDriven;
    std::optional<qint64> pNewTasksEstimated;
    std::optional<qint64> pSplitsInProgressTasks;
    std::optional<qint64> pSpreadActualCost;
    std::optional<qint64> pSpreadPercentComplete;
    std::optional<qint64> pTaskUpdatesResource;
    std::optional<qint64> pFiscalYearStart;
    std::optional<qint64> pWeekStartDay;
    std::optional<qint64> pMoveCompletedEndsBack;
    std::optional<qint64> pMoveRemainingStartsBack;
    std::optional<qint64> pMoveRemainingStartsForward;
    std::optional<qint64> pMoveCompletedEndsForward;
    std::optional<qint64> pBaselineForEarnedValue;
    std::optional<qint64> pAutoAddNewResourcesAndTasks;
    std::optional<QString> pStatusDate;
    std::optional<QString> pCurrentDate;
    // Despite the name, this holds a number and not an address.
    std::optional<qint64> pMicrosoftProjectServerURL;
    std::optional<qint64> pAutolink;
    // A number, unlike pStartDate, which is text.
    std::optional<qint64> pNewTaskStartDate;
    std::optional<qint64> pDefaultTaskEVMethod;
    std::optional<qint64> pProjectExternallyEdited;
    std::optional<QString> pExtendedCreationDate;
    std::optional<qint64> pActualsInSync;
    std::optional<qint64> pRemoveFileProperties;
    std::optional<qint64> pAdminProject;
    std::optional<MSPOutlineCodes> pOutlineCodes;
    std::optional<MSPWBSMask> pWBSMasks;
    std::optional<MSPExtendedAttributes> pExtendedAttributes;
    std::optional<MSPCalendars> pCalendars;
    // Wrapped lists have two empty states: no value means no Tasks element, while a value whose
    // pTask is empty means the element is there without tasks.
    std::optional<MSPTasks> pTasks;
    std::optional<MSPResources> pResources;
    std::optional<MSPAssignments> pAssignments;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPProject>& elementClass();
    // Compares members in declaration order, foreign children included, so an absent pRevision
    // differs from one set to 0.
    bool operator==(const MSPProject&) const = default;
};
