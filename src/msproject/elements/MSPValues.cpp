// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPValues.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPValues>& MSPValues::elementClass()
{
    using E = MSPValues;
    static const MSPElementClass<E> bindings("Values", {
        MSPBind::list<&E::pValue>("Value"),
    });
    return bindings;
}
