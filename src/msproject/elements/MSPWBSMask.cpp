// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWBSMask.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWBSMask>& MSPWBSMask::elementClass()
{
    using E = MSPWBSMask;
    static const MSPElementClass<E> bindings("WBSMasks", {
        MSPBind::integer<&E::pVerifyUniqueCodes>("VerifyUniqueCodes"),
        MSPBind::integer<&E::pGenerateCodes>("GenerateCodes"),
        MSPBind::text<&E::pPrefix, 50>("Prefix"),
        MSPBind::list<&E::pWBSMask>("WBSMask"),
    });
    return bindings;
}
