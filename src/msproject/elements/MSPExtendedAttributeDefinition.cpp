// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPExtendedAttributeDefinition.h"

#include "MSPElementMapper.h"

// Maps the ExtendedAttribute element held by the MSPExtendedAttributes list onto
// MSPExtendedAttributeDefinition, through a table built once on the first call.
// MSPExtendedAttribute binds the same element name to a different set of children, so the name
// alone does not tell which class applies.
const MSPElementClass<MSPExtendedAttributeDefinition>& MSPExtendedAttributeDefinition::elementClass()
{
    using E = MSPExtendedAttributeDefinition;
    // ValueList is bound as nested, since its member is a single optional MSPValueLists and not a
    // vector. Of the texts, only Alias and PhoneticAlias carry a second argument, 50.
    static const MSPElementClass<E> bindings("ExtendedAttribute", {
        MSPBind::text<&E::pFieldID>("FieldID"),
        MSPBind::text<&E::pFieldName>("FieldName"),
        MSPBind::integer<&E::pCFType>("CFType"),
        MSPBind::text<&E::pGuid>("Guid"),
        MSPBind::integer<&E::pElemType>("ElemType"),
        MSPBind::integer<&E::pMaxMultiValues>("MaxMultiValues"),
        MSPBind::integer<&E::pUserDef>("UserDef"),
        MSPBind::text<&E::pAlias, 50>("Alias"),
        MSPBind::text<&E::pSecondaryPID>("SecondaryPID"),
        MSPBind::integer<&E::pAutoRollDown>("AutoRollDown"),
        MSPBind::text<&E::pDefaultGuid>("DefaultGuid"),
        MSPBind::text<&E::pLtuid>("Ltuid"),
        MSPBind::text<&E::pPhoneticAlias, 50>("PhoneticAlias"),
        MSPBind::integer<&E::pRollupType>("RollupType"),
        MSPBind::integer<&E::pCalculationType>("CalculationType"),
        MSPBind::text<&E::pFormula>("Formula"),
        MSPBind::integer<&E::pRestrictValues>("RestrictValues"),
        MSPBind::integer<&E::pValuelistSortOrder>("ValuelistSortOrder"),
        MSPBind::integer<&E::pAppendNewValues>("AppendNewValues"),
        MSPBind::text<&E::pDefault>("Default"),
        MSPBind::nested<&E::pValueList>("ValueList"),
    });
    return bindings;
}
