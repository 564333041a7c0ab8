// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPRate.h"

#include "MSPElementMapper.h"

// Pairs the children of a Rate element with members by value kind: period bounds as text, table
// and format codes as integers, money amounts as decimals.
const MSPElementClass<MSPRate>& MSPRate::elementClass()
{
    using E = MSPRate;
    // Built once, on the first call; C++ makes concurrent first calls wait for it.
    static const MSPElementClass<E> bindings("Rate", {
        MSPBind::text<&E::pRatesFrom>("RatesFrom"),
        MSPBind::text<&E::pRatesTo>("RatesTo"),
        MSPBind::integer<&E::pRateTable>("RateTable"),
        MSPBind::decimal<&E::pStandardRate>("StandardRate"),
        MSPBind::integer<&E::pStandardRateFormat>("StandardRateFormat"),
        MSPBind::decimal<&E::pOvertimeRate>("OvertimeRate"),
        MSPBind::integer<&E::pOvertimeRateFormat>("OvertimeRateFormat"),
        MSPBind::decimal<&E::pCostPerUse>("CostPerUse"),
    });
    return bindings;
}
