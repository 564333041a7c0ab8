// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPExtendedAttribute.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPExtendedAttribute>& MSPExtendedAttribute::elementClass()
{
    using E = MSPExtendedAttribute;
    static const MSPElementClass<E> bindings("ExtendedAttribute", {
        MSPBind::text<&E::pFieldID>("FieldID"),
        MSPBind::text<&E::pValue>("Value"),
        MSPBind::text<&E::pValueGUID>("ValueGUID"),
        MSPBind::integer<&E::pDurationFormat>("DurationFormat"),
    });
    return bindings;
}
