#pragma once

#include "ProjectArchiveData.h"

#include <optional>

// A stored plan as read from a file may contradict itself. Everything the
// reader needs to put right is put right on the stored values, before any
// object is built, so that the objects start consistent: unusable ids and
// counters, references to nothing, parent loops, row gaps, links the editor
// would refuse, and numbers outside the ranges the editor keeps them in.
// `oneWorkingDay` is what a task without a usable duration or effort takes.
void repairStoredPlan(ProjectArchiveData& data, double oneWorkingDay);

// Whether `repairStoredPlan` would change anything in `data`. A plan read
// without a repair when this says no is the plan a repair would have given.
bool storedPlanNeedsRepair(const ProjectArchiveData& data, double oneWorkingDay);

// Stored values with the check's answer for them when it was found
// beforehand (an undo step's plan, read back on a worker thread). The answer
// comes from the values alone: the working day shapes only what a repair
// writes.
struct CheckedStoredPlan {
    ProjectArchiveData data;
    std::optional<bool> needsRepair;

    static CheckedStoredPlan of(ProjectArchiveData data, double oneWorkingDay)
    {
        const bool needsRepair = storedPlanNeedsRepair(data, oneWorkingDay);
        return {std::move(data), needsRepair};
    }
};
