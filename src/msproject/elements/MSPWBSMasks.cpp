// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWBSMasks.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWBSMasks>& MSPWBSMasks::elementClass()
{
    using E = MSPWBSMasks;
    static const MSPElementClass<E> bindings("WBSMask", {
        MSPBind::integer<&E::pLevel>("Level"),
        MSPBind::integer<&E::pType>("Type"),
        MSPBind::text<&E::pLength>("Length"),
        MSPBind::text<&E::pSeparator>("Separator"),
    });
    return bindings;
}
