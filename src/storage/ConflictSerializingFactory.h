#pragma once

#include "ArchiveDecoder.h"
#include "ConflictProtocol.h"

#include <memory>

// The archive object of a scheduling-conflict record. The rebuild follows
// "type"; "conflictSort" is written and never read.
class ConflictSerializingFactory {
public:
    explicit ConflictSerializingFactory(ConflictArchiveData data = {})
        : m_data(std::move(data))
    {
    }
    static ConflictSerializingFactory initWithAnyConflict(const ConflictProtocol& conflict)
    {
        return ConflictSerializingFactory(conflict.archiveData());
    }
    bool isKnownKind() const { return m_data.type >= 0 && m_data.type <= 2; }
    std::unique_ptr<ConflictProtocol> deserializedAnyConflict() const
    {
        return ConflictProtocol::initWithFactoryObject(m_data);
    }
    const ConflictArchiveData& data() const { return m_data; }

    KeyedValue encodeWithCoder() const;
    static ConflictSerializingFactory initWithCoder(const ArchiveDecoder& coder);

    // A resolution dictionary's plain values (texts, numbers, flags, lists
    // and dictionaries of them) as archived values and back.
    static KeyedValue encodeVariant(const QVariant& value);
    static QVariant decodeVariant(const KeyedValue& value, ArchiveIssues& issues);

private:
    ConflictArchiveData m_data;
};
