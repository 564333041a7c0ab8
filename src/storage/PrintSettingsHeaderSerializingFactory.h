#pragma once

#include "ArchiveDecoder.h"
#include "PrintSettings.h"

// The archive object of a printed page's header or footer: three lists
// (left, centre, right) of items {"type": "tags", "contents": identifier}.
// The print settings show one item per block.
class PrintSettingsHeaderSerializingFactory {
public:
    using Slot = PrintSettings::Slot;

    PrintSettingsHeaderSerializingFactory(Slot left = Slot::Nothing, Slot center = Slot::Nothing,
                                          Slot right = Slot::Nothing)
        : m_lefts(left)
        , m_centers(center)
        , m_rights(right)
    {
    }
    Slot lefts() const { return m_lefts; }
    Slot centers() const { return m_centers; }
    Slot rights() const { return m_rights; }

    KeyedValue encodeWithCoder() const;
    // A missing block is empty.
    static PrintSettingsHeaderSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    Slot m_lefts;
    Slot m_centers;
    Slot m_rights;
};
