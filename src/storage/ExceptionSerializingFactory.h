#pragma once

#include "ArchiveDecoder.h"
#include "CalendarArchiveData.h"

// The archive object of a calendar exception: a period of days with other
// working times or none. The calendar's rebuild turns it back into one.
class ExceptionSerializingFactory {
public:
    explicit ExceptionSerializingFactory(ExceptionArchiveData data = {})
        : m_data(std::move(data))
    {
    }
    const ExceptionArchiveData& data() const { return m_data; }

    KeyedValue encodeWithCoder() const;
    static ExceptionSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    ExceptionArchiveData m_data;
};
