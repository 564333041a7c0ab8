// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPOutlineCode.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPOutlineCode>& MSPOutlineCode::elementClass()
{
    using E = MSPOutlineCode;
    static const MSPElementClass<E> bindings("OutlineCode", {
        MSPBind::text<&E::pFieldID>("FieldID"),
        MSPBind::integer<&E::pValueID>("ValueID"),
        MSPBind::text<&E::pValueGUID>("ValueGUID"),
    });
    return bindings;
}
