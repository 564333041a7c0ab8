/*
 * Archives a calendar exception and reads it back under the same keys. Working times go through
 * TimeIntervaleSerializingFactory in both directions, so a change to their form belongs there.
 */
#include "ExceptionSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "TimeIntervaleSerializingFactory.h"

KeyedValue ExceptionSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::Exception);
    coder.list(ArchiveKey::workingTimes, TimeIntervaleSerializingFactory::encodeList(m_data.workingTimes, false), true);
    coder.flag(ArchiveKey::isDayWorking, m_data.isDayWorking);
    coder.text(ArchiveKey::title, m_data.title);
    coder.date(ArchiveKey::fromDate, m_data.fromDate);
    coder.date(ArchiveKey::toDate, m_data.toDate);
    return coder.finish();
}

ExceptionSerializingFactory ExceptionSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    ExceptionArchiveData data;
    data.workingTimes = TimeIntervaleSerializingFactory::decodeList(coder, ArchiveKey::workingTimes);
    // A missing flag means a day off. The title and dates below are taken as the coder returns
    // them, with no default filled in here.
    data.isDayWorking = coder.flag(ArchiveKey::isDayWorking).value_or(false);
    data.title = coder.text(ArchiveKey::title);
    data.fromDate = coder.date(ArchiveKey::fromDate);
    data.toDate = coder.date(ArchiveKey::toDate);
    return ExceptionSerializingFactory(std::move(data));
}
