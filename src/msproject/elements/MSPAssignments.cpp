// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPAssignments.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPAssignments>& MSPAssignments::elementClass()
{
    using E = MSPAssignments;
    static const MSPElementClass<E> bindings("Assignments", {
        MSPBind::list<&E::pAssignment>("Assignment"),
    });
    return bindings;
}
