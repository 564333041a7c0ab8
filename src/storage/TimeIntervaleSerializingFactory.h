#pragma once

#include "ArchiveDecoder.h"
#include "CalendarArchiveData.h"

// The archive object of a working interval of a day: its beginning and end
// as date components. The older calendar tables store the live interval
// class "TimeIntervale" with the same two keys; this class codes both.
class TimeIntervaleSerializingFactory {
public:
    explicit TimeIntervaleSerializingFactory(TimeIntervaleArchiveData data = {})
        : m_data(data)
    {
    }
    const TimeIntervaleArchiveData& data() const { return m_data; }

    KeyedValue encodeWithCoder() const { return encode(false); }
    // Coded as the live interval of the older calendar tables.
    KeyedValue encodeAsTimeIntervale() const { return encode(true); }
    static TimeIntervaleSerializingFactory initWithCoder(const ArchiveDecoder& coder);

    // A list of intervals under `key`, of the given class.
    static std::vector<KeyedValue> encodeList(const std::vector<TimeIntervaleArchiveData>& intervals,
                                              bool asTimeIntervale);
    static std::vector<TimeIntervaleArchiveData> decodeList(const ArchiveDecoder& coder, const QString& key);
    static std::vector<TimeIntervaleArchiveData> decodeList(const KeyedCompound& list, const QString& className,
                                                            ArchiveIssues& issues);

private:
    KeyedValue encode(bool asTimeIntervale) const;

    TimeIntervaleArchiveData m_data;
};
