// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPResources.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPResources>& MSPResources::elementClass()
{
    using E = MSPResources;
    static const MSPElementClass<E> bindings("Resources", {
        MSPBind::list<&E::pResource>("Resource"),
    });
    return bindings;
}
