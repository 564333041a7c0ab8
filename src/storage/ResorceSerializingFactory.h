#pragma once

#include "ArchiveDecoder.h"
#include "ResourcesProtocolGSME.h"

#include <memory>
#include <optional>

class ProjectDocument;

// The archive object of a resource, a person (kind 1) or a material (2),
// under the class name the files use.
class ResorceSerializingFactory {
public:
    ResorceSerializingFactory() = default;
    explicit ResorceSerializingFactory(ResourceArchiveData data, ProjectDocument* document = nullptr);
    static ResorceSerializingFactory initWithAnyResource(const ResourcesProtocolGSME& resource,
                                                         ProjectDocument* document);

    // The stored kind; nothing when the archive named none.
    std::optional<qint64> typeR() const { return m_typeR; }
    bool isKnownKind() const;
    // A person or a material of this archive's document; nothing for any
    // other kind.
    std::unique_ptr<ResourcesProtocolGSME> deserializedAnyResource() const;
    const ResourceArchiveData& data() const { return m_data; }
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static ResorceSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    ResourceArchiveData m_data;
    std::optional<qint64> m_typeR;
    ProjectDocument* m_document = nullptr;
};
