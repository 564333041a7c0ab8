#pragma once

#include "ArchiveDecoder.h"
#include "ProjectSettings.h"

#include <memory>

// The archive object of a document's settings, the root of "Settings.cbin".
class ProjectSettingsSerializingFactory {
public:
    // What a new document's chart is scaled by; a file without a usable
    // scale reads as this, not as 0 (which would divide by zero).
    static constexpr float DefaultHorizontalScale = 29.03783f;

    explicit ProjectSettingsSerializingFactory(ProjectSettingsArchiveData data = {},
                                               ProjectDocument* document = nullptr)
        : m_data(std::move(data))
        , m_document(document)
    {
    }
    static ProjectSettingsSerializingFactory initWithSettings(const ProjectSettings& settings,
                                                              ProjectDocument* document);
    // New settings of this archive's document; the caller makes them the
    // document's.
    std::unique_ptr<ProjectSettings> deserializedSettings() const
    {
        return ProjectSettings::initWithFactoryObject(m_data, m_document);
    }
    const ProjectSettingsArchiveData& data() const { return m_data; }
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static ProjectSettingsSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    ProjectSettingsArchiveData m_data;
    ProjectDocument* m_document = nullptr;
};
