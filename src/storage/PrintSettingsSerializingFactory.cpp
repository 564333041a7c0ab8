/*
 * Writes the print settings as a flat set of numbers plus two nested objects, the header and the
 * footer, and reads them back. The nested objects are left to
 * PrintSettingsHeaderSerializingFactory in both directions. A key read here must be written under
 * the same ArchiveKey and with the same kind of value, or the setting is lost in a round trip.
 */
#include "PrintSettingsSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "PrintSettingsHeaderSerializingFactory.h"

namespace {

PrintSettingsHeader headerOf(const ArchiveDecoder& coder, const QString& key)
{
    const KeyedCompound* object = coder.object(key, ArchiveClass::PrintSettingsHeader);
    if (!object)
        return {};
    // The nested decoder is given the outer one's issues, so whatever it reports lands in the same
    // list. The getter returns a reference into a temporary factory; returning the header by value
    // copies it before that temporary ends.
    return PrintSettingsHeaderSerializingFactory::initWithCoder(ArchiveDecoder(*object, coder.issues()))
        .deserializedPrintSettingsHeader();
}

} // namespace

KeyedValue PrintSettingsSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::PrintSettings);
    coder.real(ArchiveKey::nsScalingFactor, m_settings.nsScalingFactor);
    coder.integer(ArchiveKey::nsOrintation, m_settings.nsOrintation);
    coder.real(ArchiveKey::nsTopMargin, m_settings.nsTopMargin);
    coder.real(ArchiveKey::nsBottomMargin, m_settings.nsBottomMargin);
    coder.real(ArchiveKey::nsLeftMargin, m_settings.nsLeftMargin);
    coder.real(ArchiveKey::nsRightMargin, m_settings.nsRightMargin);
    coder.value(ArchiveKey::header, PrintSettingsHeaderSerializingFactory(m_settings.header).encodeWithCoder());
    coder.value(ArchiveKey::footer, PrintSettingsHeaderSerializingFactory(m_settings.footer).encodeWithCoder());
    return coder.finish();
}

PrintSettingsSerializingFactory PrintSettingsSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    PrintSettings settings;
    settings.nsScalingFactor = coder.real(ArchiveKey::nsScalingFactor).value_or(0.0);
    settings.nsOrintation = coder.integer(ArchiveKey::nsOrintation).value_or(0);
    settings.nsTopMargin = coder.real(ArchiveKey::nsTopMargin).value_or(0.0);
    settings.nsBottomMargin = coder.real(ArchiveKey::nsBottomMargin).value_or(0.0);
    settings.nsLeftMargin = coder.real(ArchiveKey::nsLeftMargin).value_or(0.0);
    settings.nsRightMargin = coder.real(ArchiveKey::nsRightMargin).value_or(0.0);
    settings.header = headerOf(coder, ArchiveKey::header);
    settings.footer = headerOf(coder, ArchiveKey::footer);
    return PrintSettingsSerializingFactory(settings);
}
