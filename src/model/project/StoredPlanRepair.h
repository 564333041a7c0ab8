#pragma once

#include "ProjectArchiveData.h"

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
