#pragma once

#include "DocumentState.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ProjectViews.h"
#include "WorkTimeDocument.h"

#include <memory>

// What the model needs of its document: the project and its settings. The
// document (storage) implements it; tests and in-memory copies use
// InMemoryDocument.
class ProjectDocument : public WorkTimeDocument {
public:
    Project* project() const override = 0;
    ProjectSettings* projectSettings() const override = 0;
    // The document takes the project over; the one it had goes.
    virtual void setProject(std::unique_ptr<Project> project) = 0;
    // The document takes the settings over (undo and redo replace them).
    virtual void setProjectSettings(std::unique_ptr<ProjectSettings> settings) = 0;
    // The document's views, or nothing while it has no window.
    virtual ProjectViews* views() const { return nullptr; }
    // The outline's selection and the commands' state; nothing for a
    // document without them.
    virtual ProjectOrganizer* projectOrganizer() { return nullptr; }
    virtual DataContainer* dataContainer() { return nullptr; }
    // The last selected item's id, 0 when nothing is selected; the undo
    // steps remember it to select it again.
    qint64 lastSelectTaskID()
    {
        const ProjectOrganizer* organizer = projectOrganizer();
        return organizer ? organizer->lastSelectTaskID() : 0;
    }
};
