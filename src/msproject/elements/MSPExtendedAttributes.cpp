// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPExtendedAttributes.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPExtendedAttributes>& MSPExtendedAttributes::elementClass()
{
    using E = MSPExtendedAttributes;
    static const MSPElementClass<E> bindings("ExtendedAttributes", {
        MSPBind::list<&E::pExtendedAttribute>("ExtendedAttribute"),
    });
    return bindings;
}
