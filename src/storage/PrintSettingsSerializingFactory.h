#pragma once

#include "ArchiveDecoder.h"
#include "PrintSettings.h"

// The archive object of the print settings: scale, orientation, margins in
// points, header and footer.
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
    static PrintSettingsSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    PrintSettings m_settings;
};
