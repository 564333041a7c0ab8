// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.

#pragma once

#include "MSPForeignElement.h"
#include "MSPTask.h"

#include <QString>

#include <optional>
#include <vector>

template <class T>
class MSPElementClass;

// The element Tasks: one optional property per child element, in the schema's order.
struct MSPTasks {
    std::vector<MSPTask> pTask;
    // Child elements that no property takes, kept as they stood.
    std::vector<MSPForeignElement> foreign;

    static const MSPElementClass<MSPTasks>& elementClass();
    bool operator==(const MSPTasks&) const = default;
};
