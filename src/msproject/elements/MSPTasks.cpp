// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPTasks.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPTasks>& MSPTasks::elementClass()
{
    using E = MSPTasks;
    static const MSPElementClass<E> bindings("Tasks", {
        MSPBind::list<&E::pTask>("Task"),
    });
    return bindings;
}
