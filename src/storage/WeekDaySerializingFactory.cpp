/*
 * Turns a week day's working times, working flag and day type into a keyed archive value and back,
 * using the same three keys both ways.
 */
#include "WeekDaySerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "TimeIntervaleSerializingFactory.h"

KeyedValue WeekDaySerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::WeekDay);
    coder.list(ArchiveKey::workingTimes, TimeIntervaleSerializingFactory::encodeList(m_data.workingTimes, false), true);
    coder.flag(ArchiveKey::isDayWorking, m_data.isDayWorking);
    coder.integer(ArchiveKey::dayType, m_data.dayType);
    return coder.finish();
}

WeekDaySerializingFactory WeekDaySerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    WeekDayArchiveData data;
    data.workingTimes = TimeIntervaleSerializingFactory::decodeList(coder, ArchiveKey::workingTimes);
    // An archive without the flag or the day type still reads: the day is then not working and its
    // type is 0.
    data.isDayWorking = coder.flag(ArchiveKey::isDayWorking).value_or(false);
    data.dayType = coder.integer(ArchiveKey::dayType).value_or(0);
    return WeekDaySerializingFactory(std::move(data));
}
