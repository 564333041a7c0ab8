/*
 * Stands between the live period collection and its keyed archive: saving goes from
 * initWithPeriodsCollection to encodeWithCoder, loading from initWithCoder to
 * deserializedPeriodsCollection.
 */
#pragma once

#include "ArchiveDecoder.h"
#include "LPTimePeriodCollection.h"

// The archive object of a resource's load periods, held under
// "periodsForVisualDiagram".
class LPTimePeriodCollectionSerializingFactory {
public:
    explicit LPTimePeriodCollectionSerializingFactory(LPTimePeriodCollectionArchiveData data = {})
        : m_data(std::move(data))
    {
    }
    static LPTimePeriodCollectionSerializingFactory initWithPeriodsCollection(const LPTimePeriodCollection& collection)
    {
        return LPTimePeriodCollectionSerializingFactory(collection.archiveData());
    }
    LPTimePeriodCollection deserializedPeriodsCollection() const
    {
        return LPTimePeriodCollection::initWithFactoryObject(m_data);
    }
    // Refers to this object's own data, so it must not be kept longer than the factory.
    const LPTimePeriodCollectionArchiveData& data() const { return m_data; }

    KeyedValue encodeWithCoder() const;
    static LPTimePeriodCollectionSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    LPTimePeriodCollectionArchiveData m_data;
};
