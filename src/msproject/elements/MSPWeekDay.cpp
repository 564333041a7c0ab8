// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWeekDay.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWeekDay>& MSPWeekDay::elementClass()
{
    using E = MSPWeekDay;
    static const MSPElementClass<E> bindings("WeekDay", {
        MSPBind::integer<&E::pDayType>("DayType"),
        MSPBind::integer<&E::pDayWorking>("DayWorking"),
        MSPBind::nested<&E::pTimePeriod>("TimePeriod"),
        MSPBind::nested<&E::pWorkingTimes>("WorkingTimes"),
    });
    return bindings;
}
