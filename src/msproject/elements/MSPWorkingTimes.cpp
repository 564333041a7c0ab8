// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPWorkingTimes.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPWorkingTimes>& MSPWorkingTimes::elementClass()
{
    using E = MSPWorkingTimes;
    static const MSPElementClass<E> bindings("WorkingTimes", {
        MSPBind::list<&E::pWorkingTime>("WorkingTime"),
    });
    return bindings;
}
