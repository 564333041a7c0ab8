// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPOutlineCodes.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPOutlineCodes>& MSPOutlineCodes::elementClass()
{
    using E = MSPOutlineCodes;
    static const MSPElementClass<E> bindings("OutlineCodes", {
        MSPBind::list<&E::pOutlineCode>("OutlineCode"),
    });
    return bindings;
}
