/*
 * Archives a resource's load periods with their maximum unit value and reads them back, leaving
 * the form of each period to LPTimePeriodSerializingFactory and keeping the periods in their
 * order.
 */
#include "LPTimePeriodCollectionSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "LPTimePeriodSerializingFactory.h"

KeyedValue LPTimePeriodCollectionSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::PeriodsCollection);
    coder.real(ArchiveKey::maxUnitVal, m_data.maxUnitVal);
    std::vector<KeyedValue> periods;
    periods.reserve(m_data.periods.size());
    for (const LPTimePeriodArchiveData& period : m_data.periods)
        periods.push_back(LPTimePeriodSerializingFactory(period).encodeWithCoder());
    coder.list(ArchiveKey::periods, std::move(periods));
    return coder.finish();
}

LPTimePeriodCollectionSerializingFactory LPTimePeriodCollectionSerializingFactory::initWithCoder(
    const ArchiveDecoder& coder)
{
    LPTimePeriodCollectionArchiveData data;
    data.maxUnitVal = coder.real(ArchiveKey::maxUnitVal).value_or(0.0);
    // Without a usable list the collection simply has no periods.
    if (const auto periods = coder.objects(ArchiveKey::periods, ArchiveClass::Period)) {
        // Each period gets its own decoder but shares this coder's issues, so whatever is noted
        // inside a period reaches the report of the whole read.
        for (const KeyedCompound* period : *periods)
            data.periods.push_back(
                LPTimePeriodSerializingFactory::initWithCoder(ArchiveDecoder(*period, coder.issues())).data());
    }
    return LPTimePeriodCollectionSerializingFactory(std::move(data));
}
