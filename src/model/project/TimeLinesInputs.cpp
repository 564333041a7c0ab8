#include "TimeLinesInputs.h"

#include "CVCalendar.h"
#include "Project.h"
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
    for (const WorkTimeItem* item : project.projectTasks()) {
        for (const auto& [id, amount] : item->resources()) {
            Q_UNUSED(amount);
            if (const WorkTimeStaff* person = project.staffFromID(id))
                inputs.assignedCalendars.insert(person->calendarID().value_or(-1));
        }
    }
    return inputs;
}
