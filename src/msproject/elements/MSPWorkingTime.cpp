// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWorkingTime.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWorkingTime>& MSPWorkingTime::elementClass()
{
    using E = MSPWorkingTime;
    static const MSPElementClass<E> bindings("WorkingTime", {
        MSPBind::text<&E::pFromTime>("FromTime"),
        MSPBind::text<&E::pToTime>("ToTime"),
    });
    return bindings;
}
