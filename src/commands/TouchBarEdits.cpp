/*
 * Applies touch bar edits to the items of a document: a colour for many items, or one resource
 * given to or taken from a single item. Both edits first work out whether anything would change
 * and return false if not, before an EditStep is opened. The changes are then made while the step
 * is alive.
 */
#include "TouchBarEdits.h"

#include "EditStep.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Task.h"

#include <unordered_set>

namespace TouchBarEdits {

namespace {

void recolorItem(TaskProtocolMTG& item, const Color& color)
{
    // The colour is set through the concrete kind; an item of none of these kinds is left as it
    // is.
    if (Task* task = item.asTask())
        task->color(color);
    else if (MileStone* milestone = item.asMileStone())
        milestone->color(color);
    else if (Group* group = item.asGroup())
        group->color(color);
}

} // namespace

bool recolor(ProjectDocument& document, const std::vector<qint64>& ids, const Color& color)
{
    Project* plan = document.project();
    if (!plan)
        return false;
    std::vector<TaskProtocolMTG*> changing;
    changing.reserve(ids.size());
    std::unordered_set<qint64> seen;
    seen.reserve(ids.size());
    for (qint64 id : ids) {
        TaskProtocolMTG* item = plan->taskFromID(id);
        // Missing items, repeats and items that already have the colour drop out here, so the step
        // is opened only for a real change.
        if (item && seen.insert(id).second && !isColorEqualToColor(item->color(), color))
            changing.push_back(item);
    }
    if (changing.empty())
        return false;
    EditStep::Options options;
    options.looksOnly = true;
    // The step must exist before the first item is changed; the list is not empty here, so its
    // front can name the step.
    EditStep step(&document, changing.front()->uniqueID(), options);
    for (TaskProtocolMTG* item : changing)
        recolorItem(*item, color);
    return true;
}

void assignResource(TaskProtocolMTG& item, qint64 resourceID)
{
    if (Task* task = item.asTask())
        task->addResourceWithID(resourceID);
    else if (MileStone* milestone = item.asMileStone())
        milestone->addResourceWithID(resourceID);
    else if (Group* group = item.asGroup())
        group->addResourceWithID(resourceID);
}

bool setAssigned(ProjectDocument& document, qint64 itemID, qint64 resourceID, bool assigned)
{
    Project* plan = document.project();
    TaskProtocolMTG* item = plan ? plan->taskFromID(itemID) : nullptr;
    // A found item implies a plan, so the plan can be used without a test of its own.
    if (!item || !plan->resourceFromID(resourceID))
        return false;
    // Only the presence of an amount is compared, so an assignment with an amount of 0 still
    // counts as assigned.
    if (item->assignmentAmount(resourceID).has_value() == assigned)
        return false;
    {
        // The inner block ends the step before true is returned, and its announcements are set up
        // before the item changes.
        EditStep step(&document, itemID);
        step.then().reloadResources().announce(Notifications::PAssignmentsChange);
        if (assigned)
            assignResource(*item, resourceID);
        else
            item->removeResourceWithID(resourceID);
    }
    return true;
}

} // namespace TouchBarEdits
