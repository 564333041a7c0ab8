// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPOutlineCodeDefinition.h"

#include "MSPElementMapper.h"

// Ties the children of an outline code definition to struct members in one table, with nested
// bindings for the two wrapper children, Values and Masks.
const MSPElementClass<MSPOutlineCodeDefinition>& MSPOutlineCodeDefinition::elementClass()
{
    using E = MSPOutlineCodeDefinition;
    // MSPOutlineCode uses the same tag for a different set of children, so the tag alone does not
    // identify the struct.
    static const MSPElementClass<E> bindings("OutlineCode", {
        MSPBind::text<&E::pGuid>("Guid"),
        MSPBind::text<&E::pFieldID>("FieldID"),
        MSPBind::text<&E::pFieldName>("FieldName"),
        MSPBind::text<&E::pAlias>("Alias"),
        MSPBind::text<&E::pPhoneticAlias>("PhoneticAlias"),
        MSPBind::nested<&E::pValues>("Values"),
        MSPBind::integer<&E::pEnterprise>("Enterprise"),
        MSPBind::integer<&E::pEnterpriseOutlineCodeAlias>("EnterpriseOutlineCodeAlias"),
        MSPBind::integer<&E::pResourceSubstitutionEnabled>("ResourceSubstitutionEnabled"),
        MSPBind::integer<&E::pLeafOnly>("LeafOnly"),
        MSPBind::integer<&E::pAllLevelsRequired>("AllLevelsRequired"),
        MSPBind::integer<&E::pOnlyTableValuesAllowed>("OnlyTableValuesAllowed"),
        MSPBind::nested<&E::pMasks>("Masks"),
    });
    // The table is a function-local static, built on the first call, so the reference outlives the
    // call.
    return bindings;
}
