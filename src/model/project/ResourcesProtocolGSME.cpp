#include "ResourcesProtocolGSME.h"

#include "Materials.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Staff.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

std::unique_ptr<ResourcesProtocolGSME> ResourcesProtocolGSME::deserializedAnyResource(const ResourceArchiveData& factory,
                                                                                      ProjectDocument* document)
{
    switch (factory.typeR) {
    case StaffKind:
        return Staff::initWithFactoryObject(factory, document);
    case MaterialsKind:
        return Materials::initWithFactoryObject(factory, document);
    default:
        return nullptr;
    }
}

void ResourcesProtocolGSME::refreshTasks()
{
    Project* project = document() ? document()->project() : nullptr;
    if (!project)
        return;
    // Every item of the resource, whatever the filter shows.
    const std::vector<qint64> ids(tasks().begin(), tasks().end());
    Project::ChangeScope scope(project);
    for (TaskProtocolMTG* item : TaskOrderings(*project).tasksSortedByWBS(ids))
        item->enumerateStartDate();
}
