// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPTimephasedData.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPTimephasedData>& MSPTimephasedData::elementClass()
{
    using E = MSPTimephasedData;
    static const MSPElementClass<E> bindings("TimephasedData", {
        MSPBind::integer<&E::pType>("Type"),
        MSPBind::integer<&E::pUID>("UID"),
        MSPBind::text<&E::pStart>("Start"),
        MSPBind::text<&E::pFinish>("Finish"),
        MSPBind::integer<&E::pUnit>("Unit"),
        MSPBind::text<&E::pValue>("Value"),
    });
    return bindings;
}
