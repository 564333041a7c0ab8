// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWorkWeek.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWorkWeek>& MSPWorkWeek::elementClass()
{
    using E = MSPWorkWeek;
    static const MSPElementClass<E> bindings("WorkWeek", {
        MSPBind::nested<&E::pTimePeriod>("TimePeriod"),
        MSPBind::text<&E::pName, 512>("Name"),
        MSPBind::nested<&E::pWeekDays>("WeekDays"),
    });
    return bindings;
}
