/*
 * Turns a link's values into a keyed archive object and back. Both directions go through the same
 * five keys, so a value added to one has to be added to the other.
 */
#include "RelationSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

KeyedValue RelationSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::Relation);
    coder.integer(ArchiveKey::uniqueID, m_data.uniqueID);
    coder.integer(ArchiveKey::from, m_data.from);
    coder.integer(ArchiveKey::to, m_data.to);
    coder.integer(ArchiveKey::type, m_data.type);
    coder.real(ArchiveKey::connectionTimeBuffer, m_data.connectionTimeBuffer);
    return coder.finish();
}

RelationSerializingFactory RelationSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    // A missing key reads as zero, and the result has a null document until setDocument gives it
    // one.
    RelationArchiveData data;
    data.uniqueID = coder.integer(ArchiveKey::uniqueID).value_or(0);
    data.from = coder.integer(ArchiveKey::from).value_or(0);
    data.to = coder.integer(ArchiveKey::to).value_or(0);
    data.type = coder.integer(ArchiveKey::type).value_or(0);
    data.connectionTimeBuffer = coder.real(ArchiveKey::connectionTimeBuffer).value_or(0.0);
    return RelationSerializingFactory(data);
}
