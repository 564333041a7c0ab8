// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPBaselineAssignment.h"

#include "MSPElementMapper.h"

// Pairs the children of a Baseline element with MSPBaselineAssignment through one table, built on
// the first call and returned by reference from then on.
const MSPElementClass<MSPBaselineAssignment>& MSPBaselineAssignment::elementClass()
{
    using E = MSPBaselineAssignment;
    // Number and Cost are bound as text here, while MSPBaseline binds the same names as integer
    // and decimal.
    static const MSPElementClass<E> bindings("Baseline", {
        MSPBind::list<&E::pTimephasedData>("TimephasedData"),
        MSPBind::text<&E::pNumber>("Number"),
        MSPBind::text<&E::pStart>("Start"),
        MSPBind::text<&E::pFinish>("Finish"),
        MSPBind::text<&E::pWork>("Work"),
        MSPBind::text<&E::pCost>("Cost"),
        MSPBind::decimal<&E::pBCWS>("BCWS"),
        MSPBind::decimal<&E::pBCWP>("BCWP"),
    });
    return bindings;
}
