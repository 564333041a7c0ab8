/*
 * Archives one load period, its dates, task IDs and unit sum, and reads it back under the same
 * keys.
 */
#include "LPTimePeriodSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

KeyedValue LPTimePeriodSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::Period);
    coder.date(ArchiveKey::StartDate, m_data.StartDate);
    coder.date(ArchiveKey::EndDate, m_data.EndDate);
    coder.integers(ArchiveKey::tasksIDs, m_data.tasksIDs);
    coder.real(ArchiveKey::unitsSum, m_data.unitsSum);
    return coder.finish();
}

LPTimePeriodSerializingFactory LPTimePeriodSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    LPTimePeriodArchiveData data;
    data.StartDate = coder.date(ArchiveKey::StartDate);
    data.EndDate = coder.date(ArchiveKey::EndDate);
    // A missing list is read as no tasks, while a missing sum below is not turned into 0.0 here.
    data.tasksIDs = coder.integers(ArchiveKey::tasksIDs).value_or(std::vector<qint64>());
    data.unitsSum = coder.real(ArchiveKey::unitsSum);
    return LPTimePeriodSerializingFactory(std::move(data));
}
