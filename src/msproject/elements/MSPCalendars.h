// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPCalendar.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Calendars: one optional property per child element, in the schema's order.
struct MSPCalendars {
    std::vector<MSPCalendar> pCalendar;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPCalendars>& elementClass();
    bool operator==(const MSPCalendars&) const = default;
};
