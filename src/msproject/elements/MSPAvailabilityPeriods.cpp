// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPAvailabilityPeriods.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPAvailabilityPeriods>& MSPAvailabilityPeriods::elementClass()
{
    using E = MSPAvailabilityPeriods;
    static const MSPElementClass<E> bindings("AvailabilityPeriods", {
        MSPBind::list<&E::pAvailabilityPeriod>("AvailabilityPeriod"),
    });
    return bindings;
}
