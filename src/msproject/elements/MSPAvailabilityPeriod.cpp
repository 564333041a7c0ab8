// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPAvailabilityPeriod.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPAvailabilityPeriod>& MSPAvailabilityPeriod::elementClass()
{
    using E = MSPAvailabilityPeriod;
    static const MSPElementClass<E> bindings("AvailabilityPeriod", {
        MSPBind::text<&E::pAvailableFrom>("AvailableFrom"),
        MSPBind::text<&E::pAvailableTo>("AvailableTo"),
        MSPBind::decimal<&E::pAvailableUnits>("AvailableUnits"),
    });
    return bindings;
}
