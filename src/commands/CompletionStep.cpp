/*
 * Changes the completion of the item selected last and then posts the same two completion
 * notifications as CompletionRun. Unlike a run, it asks for no undo snapshot itself.
 */
#include "CompletionStep.h"

#include "CVDocument.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "Task.h"

std::optional<float> CompletionStep::apply(CVDocument& document, bool raise)
{
    const ProjectOrganizer* organizer = document.projectOrganizer();
    Project* plan = document.project();
    if (!organizer || !plan || organizer->selectedTaskID.empty())
        return std::nullopt;
    // The empty test above is what makes back() valid here.
    TaskProtocolMTG* item = plan->taskFromID(organizer->selectedTaskID.back());
    if (!item)
        return std::nullopt;
    switch (item->kind()) {
    case TaskType::MileStone:
        static_cast<MileStone*>(item)->complited(raise ? 100.0f : 0.0f);
        break;
    case TaskType::Task:
        if (raise)
            static_cast<Task*>(item)->addCompletion(Step);
        else
            static_cast<Task*>(item)->minusCompletion(Step);
        break;
    // A group keeps its value, yet the notifications below still go out and its current completion
    // is answered.
    case TaskType::Group:
        break;
    }
    NotificationCenter::defaultCenter().post(Notifications::TTComplation, QVariant(), &document);
    NotificationCenter::defaultCenter().post(Notifications::GTVCompleteTask, QVariant(), &document);
    return item->complited();
}
