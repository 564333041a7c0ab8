#include "PrintSettingsSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "PrintSettingsHeaderSerializingFactory.h"

KeyedValue PrintSettingsSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::PrintSettings);
    coder.real(ArchiveKey::nsScalingFactor, m_settings.scale);
    coder.integer(ArchiveKey::nsOrintation, static_cast<qint64>(m_settings.orientation));
    coder.real(ArchiveKey::nsTopMargin, m_settings.topMargin);
    coder.real(ArchiveKey::nsBottomMargin, m_settings.bottomMargin);
    coder.real(ArchiveKey::nsLeftMargin, m_settings.leftMargin);
    coder.real(ArchiveKey::nsRightMargin, m_settings.rightMargin);
    coder.value(ArchiveKey::header, PrintSettingsHeaderSerializingFactory(m_settings.headerLeft, m_settings.headerCenter,
                                                                          m_settings.headerRight)
                                        .encodeWithCoder());
    coder.value(ArchiveKey::footer, PrintSettingsHeaderSerializingFactory(m_settings.footerLeft, m_settings.footerCenter,
                                                                          m_settings.footerRight)
                                        .encodeWithCoder());
    return coder.finish();
}

PrintSettingsSerializingFactory PrintSettingsSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    PrintSettings settings;
    settings.scale = coder.real(ArchiveKey::nsScalingFactor).value_or(0.0);
    settings.orientation = coder.integer(ArchiveKey::nsOrintation).value_or(0) == 1
        ? PrintSettings::Orientation::Landscape
        : PrintSettings::Orientation::Portrait;
    settings.topMargin = coder.real(ArchiveKey::nsTopMargin).value_or(0.0);
    settings.bottomMargin = coder.real(ArchiveKey::nsBottomMargin).value_or(0.0);
    settings.leftMargin = coder.real(ArchiveKey::nsLeftMargin).value_or(0.0);
    settings.rightMargin = coder.real(ArchiveKey::nsRightMargin).value_or(0.0);
    // A missing header or footer is an empty one, not the default.
    PrintSettingsHeaderSerializingFactory header;
    if (const KeyedCompound* object = coder.object(ArchiveKey::header, ArchiveClass::PrintSettingsHeader))
        header = PrintSettingsHeaderSerializingFactory::initWithCoder(ArchiveDecoder(*object, coder.issues()));
    PrintSettingsHeaderSerializingFactory footer;
    if (const KeyedCompound* object = coder.object(ArchiveKey::footer, ArchiveClass::PrintSettingsHeader))
        footer = PrintSettingsHeaderSerializingFactory::initWithCoder(ArchiveDecoder(*object, coder.issues()));
    settings.headerLeft = header.lefts();
    settings.headerCenter = header.centers();
    settings.headerRight = header.rights();
    settings.footerLeft = footer.lefts();
    settings.footerCenter = footer.centers();
    settings.footerRight = footer.rights();
    return PrintSettingsSerializingFactory(settings);
}
