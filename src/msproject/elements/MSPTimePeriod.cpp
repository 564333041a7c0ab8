// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPTimePeriod.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPTimePeriod>& MSPTimePeriod::elementClass()
{
    using E = MSPTimePeriod;
    static const MSPElementClass<E> bindings("TimePeriod", {
        MSPBind::text<&E::pFromDate>("FromDate"),
        MSPBind::text<&E::pToDate>("ToDate"),
    });
    return bindings;
}
