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

// The element WeekDay: one optional property per child element, in the schema's order.
struct MSPWeekDay {
    std::optional<qint64> pDayType;
    std::optional<qint64> pDayWorking;
    std::optional<MSPTimePeriod> pTimePeriod;
    std::optional<MSPWorkingTimes> pWorkingTimes;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWeekDay>& elementClass();
    bool operator==(const MSPWeekDay&) const = default;
};
