#pragma once

#include "ArchiveDecoder.h"
#include "CalendarArchiveData.h"

// The archive object of one week day of a calendar's regular week. The
// calendar's rebuild turns it back into a week day.
class WeekDaySerializingFactory {
public:
    explicit WeekDaySerializingFactory(WeekDayArchiveData data = {})
        : m_data(std::move(data))
    {
    }
    const WeekDayArchiveData& data() const { return m_data; }

    KeyedValue encodeWithCoder() const;
    static WeekDaySerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    WeekDayArchiveData m_data;
};
