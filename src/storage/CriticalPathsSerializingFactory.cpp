/*
 * Writes the critical-path color, slack limit and enabled flag as one keyed object and reads them
 * back under the same keys, leaving the color's form to StoredColor.
 */
#include "CriticalPathsSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "StoredColor.h"

KeyedValue CriticalPathsSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::CriticalPaths);
    coder.value(ArchiveKey::color, StoredColor::encode(m_data.color));
    coder.real(ArchiveKey::slackLimit, m_data.slackLimit);
    coder.flag(ArchiveKey::enabled, m_data.enabled);
    return coder.finish();
}

// A missing limit becomes 0.0 and a missing flag false. The result has no document yet.
CriticalPathsSerializingFactory CriticalPathsSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    CriticalPathsArchiveData data;
    data.color = StoredColor::decode(coder, ArchiveKey::color);
    data.slackLimit = coder.real(ArchiveKey::slackLimit).value_or(0.0);
    data.enabled = coder.flag(ArchiveKey::enabled).value_or(false);
    return CriticalPathsSerializingFactory(data);
}
