#pragma once

#include "Direction.h"
#include "TaskProtocolMTG.h"

#include <QtGlobal>

#include <utility>
#include <vector>

// What the critical path left on every item of a plan, taken while it still
// stood for the plan's dates, links and ends: a copy of that plan read back
// takes them over instead of working them out again.
struct CriticalMarks {
    Direction direction = Direction::Forward;
    std::vector<std::pair<qint64, TaskProtocolMTG::PassResults>> items;
};
