// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPCalendars.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPCalendars>& MSPCalendars::elementClass()
{
    using E = MSPCalendars;
    static const MSPElementClass<E> bindings("Calendars", {
        MSPBind::list<&E::pCalendar>("Calendar"),
    });
    return bindings;
}
