#pragma once

#include "ArchiveDecoder.h"
#include "PrintSettingsHeader.h"

// The archive object of a printed page's header or footer: three lists
// "lefts", "centers", "rights" of item dictionaries, stored as they stand.
class PrintSettingsHeaderSerializingFactory {
public:
    explicit PrintSettingsHeaderSerializingFactory(const PrintSettingsHeader& header = {})
        : m_header(header)
    {
    }
    const PrintSettingsHeader& deserializedPrintSettingsHeader() const { return m_header; }

    KeyedValue encodeWithCoder() const;
    // A missing list is empty. Members of any type are kept as read, in
    // place, and written back as they were.
    static PrintSettingsHeaderSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    PrintSettingsHeader m_header;
};
