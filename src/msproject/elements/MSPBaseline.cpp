// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPBaseline.h"

#include "MSPElementMapper.h"

// Pairs the child elements of Baseline with the members of MSPBaseline in one table, which is
// built on the first call and shared by later ones, so the returned reference stays usable between
// calls.
const MSPElementClass<MSPBaseline>& MSPBaseline::elementClass()
{
    using E = MSPBaseline;
    // TimephasedData is the one child bound as a list, because its member is a vector; the others
    // fill optionals.
    static const MSPElementClass<E> bindings("Baseline", {
        MSPBind::list<&E::pTimephasedData>("TimephasedData"),
        MSPBind::integer<&E::pNumber>("Number"),
        MSPBind::integer<&E::pInterim>("Interim"),
        MSPBind::text<&E::pStart>("Start"),
        MSPBind::text<&E::pFinish>("Finish"),
        MSPBind::text<&E::pDuration>("Duration"),
        MSPBind::integer<&E::pDurationFormat>("DurationFormat"),
        MSPBind::integer<&E::pEstimatedDuration>("EstimatedDuration"),
        MSPBind::text<&E::pWork>("Work"),
        MSPBind::decimal<&E::pCost>("Cost"),
        MSPBind::decimal<&E::pBCWS>("BCWS"),
        MSPBind::decimal<&E::pBCWP>("BCWP"),
        MSPBind::decimal<&E::pFixedCost>("FixedCost"),
    });
    return bindings;
}
