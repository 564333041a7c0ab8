#pragma once

#include "ArchiveDecoder.h"
#include "PrintSettings.h"

// The archive object of the print settings: scale, orientation, margins in
// points, header and footer. Numbers come back as stored, 0 for a missing
// one (a scale of 0 included: each print job makes the scale usable).
class PrintSettingsSerializingFactory {
public:
    explicit PrintSettingsSerializingFactory(const PrintSettings& settings = PrintSettings::initWithDefault())
        : m_settings(settings)
    {
    }
    static PrintSettingsSerializingFactory initWithPrinterSettings(const PrintSettings& settings)
    {
        return PrintSettingsSerializingFactory(settings);
    }
    const PrintSettings& deserializedPrintSettings() const { return m_settings; }

    KeyedValue encodeWithCoder() const;
    // A missing header or footer is an empty one, not the default.
    static PrintSettingsSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    PrintSettings m_settings;
};
