// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#include "MSPException.h"

#include "MSPElementMapper.h"

// Maps an Exception element onto MSPException: one table, built on first use and then shared,
// names each child and the member that holds it.
const MSPElementClass<MSPException>& MSPException::elementClass()
{
    using E = MSPException;
    // The integer children land in std::optional<qint64> members, which can tell a 0 from a child
    // that is absent; the binding kind has to fit the member's type.
    static const MSPElementClass<E> bindings("Exception", {
        MSPBind::integer<&E::pEnteredByOccurrences>("EnteredByOccurrences"),
        MSPBind::nested<&E::pTimePeriod>("TimePeriod"),
        MSPBind::integer<&E::pOccurrences>("Occurrences"),
        MSPBind::text<&E::pName, 512>("Name"),
        MSPBind::integer<&E::pType>("Type"),
        MSPBind::integer<&E::pPeriod>("Period"),
        MSPBind::integer<&E::pDaysOfWeek>("DaysOfWeek"),
        MSPBind::integer<&E::pMonthItem>("MonthItem"),
        MSPBind::integer<&E::pMonthPosition>("MonthPosition"),
        MSPBind::integer<&E::pMonth>("Month"),
        MSPBind::integer<&E::pMonthDay>("MonthDay"),
        MSPBind::integer<&E::pDayWorking>("DayWorking"),
        MSPBind::nested<&E::pWorkingTimes>("WorkingTimes"),
    });
    return bindings;
}
