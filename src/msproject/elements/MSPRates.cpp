// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPRates.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPRates>& MSPRates::elementClass()
{
    using E = MSPRates;
    static const MSPElementClass<E> bindings("Rates", {
        MSPBind::list<&E::pRate>("Rate"),
    });
    return bindings;
}
