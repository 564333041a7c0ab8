#pragma once

#include <QtGlobal>

#include <vector>

class Project;

// The project's item filter: which items the outline and the chart show for
// the active filter code. Codes: 0 everything; 100,000,000 + a resource id:
// that resource's items; 199,999,999: items without resources; 6 not
// started, 7 in progress, 8 not completed, 9 completed; 10 tasks,
// 11 milestones, 12 groups; any other code everything. With the groups
// included, the groups above an admitted item come along.
class ProjectFilter {
public:
    explicit ProjectFilter(const Project& project)
        : m_project(project)
    {
    }
    ProjectFilter(const ProjectFilter&) = delete;
    ProjectFilter& operator=(const ProjectFilter&) = delete;

    // The active code (0: none).
    qint64 code() const { return m_code; }
    void setCode(qint64 code) { m_code = code; }
    bool includesGroups() const { return m_includeGroups; }
    void setIncludesGroups(bool value) { m_includeGroups = value; }
    // The ids of the items the code lets through, in row order, each once.
    std::vector<qint64> admittedIDs() const;

private:
    const Project& m_project;
    qint64 m_code = 0;
    bool m_includeGroups = false;
};
