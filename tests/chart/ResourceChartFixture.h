#pragma once

#include "ChartFixture.h"

#include "Materials.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TimeAxis.h"

#include <vector>

// People and materials for the resource band's tests, on any document: the
// resource is stored under the plan's next id and, when `shown`, listed
// among the resources the band shows.
namespace ResourcePlan {

inline void show(Project* project, qint64 id)
{
    std::vector<qint64> shown = project->showingResources();
    shown.push_back(id);
    project->setShowingResources(std::move(shown));
}

inline Staff* addPerson(ProjectDocument& document, const QString& name, double unit = 100.0, bool shown = true)
{
    Project* project = document.project();
    const qint64 id = project->resourceCurID();
    project->setResourceCurID(id + 1);
    auto person = std::make_unique<Staff>(&document, id, name);
    person->setUnit(unit);
    Staff* stored = person.get();
    project->addResourcesObject(std::move(person));
    project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &document));
    if (shown)
        show(project, id);
    return stored;
}

inline Materials* addMaterial(ProjectDocument& document, const QString& name, bool shown = true)
{
    Project* project = document.project();
    const qint64 id = project->resourceCurID();
    project->setResourceCurID(id + 1);
    auto* stored =
        static_cast<Materials*>(project->addResourcesObject(std::make_unique<Materials>(&document, id, name)));
    if (shown)
        show(project, id);
    return stored;
}

// The item loads the resource with `amount` for `days` working days from
// the plan's start.
inline void assign(Task* task, ResourcesProtocolGSME* resource, double amount, int days)
{
    task->addResourceWithID(resource->resourceID());
    task->setAssigment(amount, resource->resourceID());
    task->duration(days * 8 * 3600.0);
}

} // namespace ResourcePlan

// The chart fixture with a time axis built over the plan, as the Gantt chart
// builds it for a view 1200 points wide.
class ResourceChartTest : public ChartTest {
protected:
    TimeAxis axis{&document};

    Staff* addPerson(const QString& name, double unit = 100.0, bool shown = true)
    {
        return ResourcePlan::addPerson(document, name, unit, shown);
    }
    Materials* addMaterial(const QString& name, bool shown = true)
    {
        return ResourcePlan::addMaterial(document, name, shown);
    }
    // Dates the plan, makes every resource's load and lays the axis out.
    void settle(double viewWidth = 1200.0)
    {
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        for (ResourcesProtocolGSME* resource : project->projectResources())
            resource->reloadDatas();
        axis.setViewGeometry({true, viewWidth / 2.0});
        axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
    }
};
