// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPCalendar.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPCalendar>& MSPCalendar::elementClass()
{
    using E = MSPCalendar;
    static const MSPElementClass<E> bindings("Calendar", {
        MSPBind::integer<&E::pUID>("UID"),
        MSPBind::text<&E::pName, 512>("Name"),
        MSPBind::integer<&E::pIsBaseCalendar>("IsBaseCalendar"),
        MSPBind::integer<&E::pBaseCalendarUID>("BaseCalendarUID"),
        MSPBind::nested<&E::pWeekDays>("WeekDays"),
        MSPBind::nested<&E::pExceptions>("Exceptions"),
        MSPBind::nested<&E::pWorkWeeks>("WorkWeeks"),
    });
    return bindings;
}
