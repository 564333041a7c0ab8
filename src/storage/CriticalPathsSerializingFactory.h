/*
 * Carries critical-path settings between the live object and its archived form, together with the
 * document that the rebuilt object is given.
 */
#pragma once

#include "ArchiveDecoder.h"
#include "CriticalPaths.h"

#include <memory>

// The archive object of the critical-path settings.
class CriticalPathsSerializingFactory {
public:
    explicit CriticalPathsSerializingFactory(CriticalPathsArchiveData data = {}, ProjectDocument* document = nullptr)
        : m_data(data)
        , m_document(document)
    {
    }
    static CriticalPathsSerializingFactory initWithAnyCriticalPaths(const CriticalPaths& criticalPaths,
                                                                    ProjectDocument* document)
    {
        return CriticalPathsSerializingFactory(criticalPaths.archiveData(), document);
    }
    std::unique_ptr<CriticalPaths> deserializedAnyCriticalPaths() const
    {
        return CriticalPaths::initWithFactoryObject(m_data, m_document);
    }
    const CriticalPathsArchiveData& data() const { return m_data; }
    // Needed after initWithCoder, which leaves the document null; call it before
    // deserializedAnyCriticalPaths, which passes on whatever pointer is held at that moment.
    void setDocument(ProjectDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static CriticalPathsSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    CriticalPathsArchiveData m_data;
    // Held as a plain pointer that is not deleted here, and left out of the archive.
    ProjectDocument* m_document = nullptr;
};
