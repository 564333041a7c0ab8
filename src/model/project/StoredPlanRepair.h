#pragma once

#include "ProjectArchiveData.h"

// A stored plan as read from a file may contradict itself. Everything the
// reader needs to put right is put right on the stored values, before any
// object is built, so that the objects start consistent: unusable ids and
// counters, references to nothing, parent loops, row gaps, links the editor
// would refuse, and numbers outside the ranges the editor keeps them in.
// `oneWorkingDay` is what a task without a usable duration or effort takes.
void repairStoredPlan(ProjectArchiveData& data, double oneWorkingDay);
