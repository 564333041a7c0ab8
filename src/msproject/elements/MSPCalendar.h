// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPExceptions.h"
#include "MSPWeekDays.h"
#include "MSPWorkWeeks.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Calendar: one optional property per child element, in the schema's order.
struct MSPCalendar {
    std::optional<qint64> pUID;
    std::optional<QString> pName;
    std::optional<qint64> pIsBaseCalendar;
    std::optional<qint64> pBaseCalendarUID;
    std::optional<MSPWeekDays> pWeekDays;
    std::optional<MSPExceptions> pExceptions;
    std::optional<MSPWorkWeeks> pWorkWeeks;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPCalendar>& elementClass();
    bool operator==(const MSPCalendar&) const = default;
};
