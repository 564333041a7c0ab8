// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPTimePeriod.h"
#include "MSPWeekDays.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element WorkWeek: one optional property per child element, in the schema's order.
struct MSPWorkWeek {
    std::optional<MSPTimePeriod> pTimePeriod;
    std::optional<QString> pName;
    std::optional<MSPWeekDays> pWeekDays;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWorkWeek>& elementClass();
    bool operator==(const MSPWorkWeek&) const = default;
};
