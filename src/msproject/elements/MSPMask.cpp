// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPMask.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPMask>& MSPMask::elementClass()
{
    using E = MSPMask;
    static const MSPElementClass<E> bindings("Mask", {
        MSPBind::integer<&E::pLevel>("Level"),
        MSPBind::integer<&E::pType>("Type"),
        MSPBind::integer<&E::pLength>("Length"),
        MSPBind::text<&E::pSeparator>("Separator"),
    });
    return bindings;
}
