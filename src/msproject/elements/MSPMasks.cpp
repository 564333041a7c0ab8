// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPMasks.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPMasks>& MSPMasks::elementClass()
{
    using E = MSPMasks;
    static const MSPElementClass<E> bindings("Masks", {
        MSPBind::list<&E::pMask>("Mask"),
    });
    return bindings;
}
