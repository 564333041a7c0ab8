// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPValueLists.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPValueLists>& MSPValueLists::elementClass()
{
    using E = MSPValueLists;
    static const MSPElementClass<E> bindings("ValueList", {
        MSPBind::list<&E::pValue>("Value"),
    });
    return bindings;
}
