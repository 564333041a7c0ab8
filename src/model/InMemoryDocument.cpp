#include "InMemoryDocument.h"

#include "Project.h"
#include "ProjectSettings.h"

InMemoryDocument::InMemoryDocument()
    : m_settings(std::make_unique<ProjectSettings>(this))
{
}

InMemoryDocument::~InMemoryDocument()
{
    // Items reach the settings and the project while they go.
    m_project.reset();
}

void InMemoryDocument::setProject(std::unique_ptr<Project> project)
{
    m_project = std::move(project);
}

void InMemoryDocument::setProjectSettings(std::unique_ptr<ProjectSettings> settings)
{
    if (settings)
        m_settings = std::move(settings);
}
