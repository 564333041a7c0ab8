// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWeekDays.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWeekDays>& MSPWeekDays::elementClass()
{
    using E = MSPWeekDays;
    static const MSPElementClass<E> bindings("WeekDays", {
        MSPBind::list<&E::pWeekDay>("WeekDay"),
    });
    return bindings;
}
