// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPListValue.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPListValue>& MSPListValue::elementClass()
{
    using E = MSPListValue;
    static const MSPElementClass<E> bindings("Value", {
        MSPBind::integer<&E::pID>("ID"),
        MSPBind::text<&E::pValue>("Value"),
        MSPBind::text<&E::pDescription>("Description"),
        MSPBind::text<&E::pPhonetic>("Phonetic"),
    });
    return bindings;
}
