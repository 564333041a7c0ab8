/*
 * Gathers a plan's calendars, people and start into one value that can be compared with another
 * plan's. Calendars and people stay in the project's order, so the same entries in another order
 * compare as different, while the calendars of assigned people form a set without order or
 * repeats.
 */
#include "TimeLinesInputs.h"

#include "CVCalendar.h"
#include "MileStone.h"
#include "Project.h"
#include "Task.h"
#include "WorkTimeItem.h"
#include "WorkTimeStaff.h"

std::optional<TimeLinesInputs> TimeLinesInputs::of(const Project& project)
{
    const std::vector<CVCalendar*> calendars = project.calendars();
    if (calendars.empty())
        return std::nullopt;
    TimeLinesInputs inputs;
    inputs.start = project.startDate();
    inputs.calendarUID = project.calendarUID();
    inputs.calendars.reserve(calendars.size());
    for (const CVCalendar* calendar : calendars)
        inputs.calendars.push_back(calendar->archiveData());
    for (const WorkTimeStaff* person : project.projectStaff())
        inputs.people.push_back({person->uniqueID(), person->unit(), person->productivity(), person->calendarID(),
                                 person->useCalendarID()});
    const auto note = [&](const std::map<qint64, double>& assignments) {
        for (const auto& [id, amount] : assignments) {
            Q_UNUSED(amount);
            // Ids that name no staff member are skipped. A person without a calendar is noted as
            // -1, so that assigning such a person can still show in the comparison.
            if (const WorkTimeStaff* person = project.staffFromID(id))
                inputs.assignedCalendars.insert(person->calendarID().value_or(-1));
        }
    };
    for (const TaskProtocolMTG* item : project.items()) {
        // A group's people are those of the items under it, each of them an
        // item of the plan as well: gathering them again would add none.
        if (item->isGroup())
            continue;
        if (const Task* task = item->asTask())
            note(task->assignments());
        else if (const MileStone* milestone = item->asMileStone())
            note(milestone->assignments());
        else
            note(item->resources());
    }
    return inputs;
}
