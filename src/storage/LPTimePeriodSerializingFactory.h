/*
 * Holds one period's plain data between the live LPTimePeriod and its keyed archive, and converts
 * in both directions.
 */
#pragma once

#include "ArchiveDecoder.h"
#include "LPTimePeriod.h"

// The archive object of one period of a resource's load.
class LPTimePeriodSerializingFactory {
public:
    explicit LPTimePeriodSerializingFactory(LPTimePeriodArchiveData data = {})
        : m_data(std::move(data))
    {
    }
    static LPTimePeriodSerializingFactory initWithPeriod(const LPTimePeriod& period)
    {
        return LPTimePeriodSerializingFactory(period.archiveData());
    }
    LPTimePeriod deserializedPeriod() const { return LPTimePeriod::initWithFactoryObject(m_data); }
    // Valid only while this factory lives; the collection's decoder copies from it within the same
    // statement.
    const LPTimePeriodArchiveData& data() const { return m_data; }

    KeyedValue encodeWithCoder() const;
    static LPTimePeriodSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    LPTimePeriodArchiveData m_data;
};
