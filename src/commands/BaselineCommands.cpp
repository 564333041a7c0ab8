#include "BaselineCommands.h"

#include "CVDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "WorkWithFileSystem.h"

bool BaselineCommands::projectDeleteActualBaseline(CVDocument& document)
{
    Project* plan = document.project();
    const Project* base = plan ? plan->base() : nullptr;
    if (!base)
        return false;
    WorkWithFileSystem::deleteBases({base->title()}, document);
    plan->setBase(nullptr);
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), &document);
    NotificationCenter::defaultCenter().post(Notifications::PBaselineChange, QVariant(), &document);
    return true;
}
