// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPValue.h"

#include "MSPElementMapper.h"

const MSPElementClass<MSPValue>& MSPValue::elementClass()
{
    using E = MSPValue;
    static const MSPElementClass<E> bindings("Value", {
        MSPBind::integer<&E::pValueID>("ValueID"),
        MSPBind::text<&E::pFieldGUID>("FieldGUID"),
        MSPBind::integer<&E::pType>("Type"),
        MSPBind::integer<&E::pParentValueID>("ParentValueID"),
        MSPBind::text<&E::pValue>("Value"),
        MSPBind::text<&E::pDescription>("Description"),
    });
    return bindings;
}
