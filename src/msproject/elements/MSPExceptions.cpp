// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPExceptions.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPExceptions>& MSPExceptions::elementClass()
{
    using E = MSPExceptions;
    static const MSPElementClass<E> bindings("Exceptions", {
        MSPBind::list<&E::pException>("Exception"),
    });
    return bindings;
}
