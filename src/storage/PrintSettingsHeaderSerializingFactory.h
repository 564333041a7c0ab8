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
    static PrintSettingsHeaderSerializingFactory initWithPrintSettingsHeader(const PrintSettingsHeader& header)
    {
        return PrintSettingsHeaderSerializingFactory(header);
    }
    const PrintSettingsHeader& deserializedPrintSettingsHeader() const { return m_header; }

    KeyedValue encodeWithCoder() const;
    // A missing list is empty. A list member that is no dictionary, and a
    // dictionary entry that is no pair of texts, cannot be kept: it is left
    // out and reported.
    static PrintSettingsHeaderSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    PrintSettingsHeader m_header;
};
