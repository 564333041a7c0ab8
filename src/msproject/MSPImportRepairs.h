#pragma once

#include "MSPLog.h"

#include "ProjectArchiveData.h"

// The plan's own reader puts right what a stored plan may hold that the
// editor would never make (links that close a loop, a task linked to its own
// summary task, durations and amounts outside their fields' ranges). An
// import runs those repairs itself, before the plan is built, and writes one
// counted line for each kind of change, naming the first items it touched;
// the reader then finds nothing left to change.
class MSPImportRepairs {
public:
    static void repair(ProjectArchiveData& plan, double oneWorkingDay, MSPLog* log);
};
