// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPBaselineResource.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPBaselineResource>& MSPBaselineResource::elementClass()
{
    using E = MSPBaselineResource;
    static const MSPElementClass<E> bindings("Baseline", {
        MSPBind::integer<&E::pNumber>("Number"),
        MSPBind::text<&E::pWork>("Work"),
        MSPBind::decimal<&E::pCost>("Cost"),
        MSPBind::decimal<&E::pBCWS>("BCWS"),
        MSPBind::decimal<&E::pBCWP>("BCWP"),
    });
    return bindings;
}
