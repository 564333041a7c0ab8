// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPTimePeriod.h"
#include "MSPWorkingTimes.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Exception: one optional property per child element, in the schema's order.
struct MSPException {
    std::optional<qint64> pEnteredByOccurrences;
    std::optional<MSPTimePeriod> pTimePeriod;
    std::optional<qint64> pOccurrences;
    std::optional<QString> pName;
    std::optional<qint64> pType;
    std::optional<qint64> pPeriod;
    std::optional<qint64> pDaysOfWeek;
    std::optional<qint64> pMonthItem;
    std::optional<qint64> pMonthPosition;
    std::optional<qint64> pMonth;
    std::optional<qint64> pMonthDay;
    std::optional<qint64> pDayWorking;
    std::optional<MSPWorkingTimes> pWorkingTimes;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPException>& elementClass();
    bool operator==(const MSPException&) const = default;
};
