// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPWeekDay.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element WeekDays: one optional property per child element, in the schema's order.
struct MSPWeekDays {
    std::vector<MSPWeekDay> pWeekDay;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPWeekDays>& elementClass();
    bool operator==(const MSPWeekDays&) const = default;
};
