#pragma once

#include "ArchiveDecoder.h"
#include "CVCalendar.h"

#include <memory>
#include <optional>

// The archive object of a calendar with its week days, exceptions and
// intervals, and the unchanged tables of the older single-calendar model.
class CalendarSerializingFactory {
public:
    explicit CalendarSerializingFactory(CalendarArchiveData data = {}, WorkTimeDocument* document = nullptr)
        : m_data(std::move(data))
        , m_document(document)
    {
    }
    // Nothing for no calendar.
    static std::optional<CalendarSerializingFactory> initWithCalendar(const CVCalendar* calendar,
                                                                      WorkTimeDocument* document);
    std::unique_ptr<CVCalendar> deserializedCalendar() const
    {
        return CVCalendar::initWithFactoryObject(m_data, m_document);
    }
    const CalendarArchiveData& data() const { return m_data; }
    WorkTimeDocument* document() const { return m_document; }
    void setDocument(WorkTimeDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static CalendarSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    CalendarArchiveData m_data;
    WorkTimeDocument* m_document = nullptr;
};
