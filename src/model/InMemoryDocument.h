#pragma once

#include "ProjectDocument.h"

#include <memory>

// A document that only holds a project and its settings in memory: the
// model's own tests, benchmarks and working copies use it.
class InMemoryDocument : public ProjectDocument {
public:
    InMemoryDocument();
    ~InMemoryDocument() override;

    Project* project() const override { return m_project.get(); }
    ProjectSettings* projectSettings() const override { return m_settings.get(); }
    void setProject(std::unique_ptr<Project> project) override;
    void setProjectSettings(std::unique_ptr<ProjectSettings> settings) override;
    ProjectViews* views() const override { return m_views; }
    // Views the document does not own (a test's recorder, say).
    void setViews(ProjectViews* views) { m_views = views; }
    ProjectOrganizer* projectOrganizer() override { return &m_organizer; }
    DataContainer* dataContainer() override { return &m_dataContainer; }

private:
    // The project comes first: building the settings asks for it (none yet).
    std::unique_ptr<Project> m_project;
    std::unique_ptr<ProjectSettings> m_settings;
    ProjectViews* m_views = nullptr;
    ProjectOrganizer m_organizer;
    DataContainer m_dataContainer;
};
