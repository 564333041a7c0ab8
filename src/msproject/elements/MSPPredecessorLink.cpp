// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPPredecessorLink.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPPredecessorLink>& MSPPredecessorLink::elementClass()
{
    using E = MSPPredecessorLink;
    static const MSPElementClass<E> bindings("PredecessorLink", {
        MSPBind::integer<&E::pPredecessorUID>("PredecessorUID"),
        MSPBind::integer<&E::pType>("Type"),
        MSPBind::integer<&E::pCrossProject>("CrossProject"),
        MSPBind::text<&E::pCrossProjectName>("CrossProjectName"),
        MSPBind::integer<&E::pLinkLag>("LinkLag"),
        MSPBind::integer<&E::pLagFormat>("LagFormat"),
    });
    return bindings;
}
