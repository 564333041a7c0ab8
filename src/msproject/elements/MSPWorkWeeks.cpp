// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWorkWeeks.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWorkWeeks>& MSPWorkWeeks::elementClass()
{
    using E = MSPWorkWeeks;
    static const MSPElementClass<E> bindings("WorkWeeks", {
        MSPBind::list<&E::pWorkWeek>("WorkWeek"),
    });
    return bindings;
}
