#pragma once

#include "Project.h"

// Holds the critical path back while an edit changes several things, then
// works it out once. Inside another hold it leaves the outer one's state and
// its single pass to the outer one. `afterStructureChange` asks for the pass
// that follows a change of items or links.
class CriticalPathBlock {
public:
    explicit CriticalPathBlock(Project* project, bool afterStructureChange = false)
        : m_project(project)
        , m_structure(afterStructureChange)
        , m_held(project && project->blockCalculatingCriticalPath())
    {
        if (m_project)
            m_project->setBlockCalculatingCriticalPath(true);
    }
    ~CriticalPathBlock()
    {
        if (!m_project)
            return;
        m_project->setBlockCalculatingCriticalPath(m_held);
        if (!m_held)
            m_project->calculatingCriticalPath(m_structure);
    }
    CriticalPathBlock(const CriticalPathBlock&) = delete;
    CriticalPathBlock& operator=(const CriticalPathBlock&) = delete;

private:
    Project* m_project;
    bool m_structure;
    bool m_held;
};
