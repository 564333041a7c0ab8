#pragma once

#include <QtGlobal>

#include <vector>

class Project;

// The project's filter code, stored as one number: a kind of its own below
// 100,000,000, or the resource kind times 100,000,000 plus the argument, a
// resource's id (99,999,999: items without resources). Numbers of no kind
// filter nothing; they are kept as read.
class TaskFilterCode {
public:
    enum class Kind : qint64 {
        Everything = 0,
        ResourceItems = 1,
        NotStarted = 6,
        InProgress = 7,
        NotCompleted = 8,
        Completed = 9,
        PlainTasks = 10,
        MileStones = 11,
        Groups = 12,
        Assigned = 13,
    };
    static constexpr qint64 KindFactor = 100'000'000;
    static constexpr qint64 NoArgument = -1;
    // The argument of the resource kind that asks for the items nobody works on.
    static constexpr qint64 UnassignedArgument = 99'999'999;

    constexpr TaskFilterCode() = default;
    constexpr TaskFilterCode(Kind kind) // NOLINT(google-explicit-constructor): a kind is a code
        : m_stored(static_cast<qint64>(kind))
    {
    }
    static constexpr TaskFilterCode itemsOfResource(qint64 resourceID)
    {
        return fromStored(static_cast<qint64>(Kind::ResourceItems) * KindFactor + resourceID);
    }
    static constexpr TaskFilterCode itemsWithoutResources() { return itemsOfResource(UnassignedArgument); }
    static constexpr TaskFilterCode fromStored(qint64 stored)
    {
        TaskFilterCode code;
        code.m_stored = stored;
        return code;
    }
    constexpr qint64 stored() const { return m_stored; }
    // Negative codes are never set by the views; like the codes without a
    // meaning they name a kind that filters nothing.
    constexpr Kind kind() const { return static_cast<Kind>(m_stored >= KindFactor ? m_stored / KindFactor : m_stored); }
    constexpr qint64 argument() const { return m_stored >= KindFactor ? m_stored % KindFactor : NoArgument; }
    constexpr bool operator==(const TaskFilterCode&) const = default;

private:
    qint64 m_stored = 0;
};

// The project's item filter: which items the outline and the chart show for
// the active filter code. Codes: 0 everything; 100,000,000 + a resource id:
// that resource's items; 199,999,999: items without resources; 6 not
// started, 7 in progress, 8 not completed, 9 completed; 10 tasks,
// 11 milestones, 12 groups; 13 items with any assignment; any other code
// everything. With the groups
// included, the groups above an admitted item come along.
class ProjectFilter {
public:
    explicit ProjectFilter(const Project& project)
        : m_project(project)
    {
    }
    ProjectFilter(const ProjectFilter&) = delete;
    ProjectFilter& operator=(const ProjectFilter&) = delete;

    // The active code (everything: none).
    TaskFilterCode code() const { return m_code; }
    void setCode(TaskFilterCode code) { m_code = code; }
    bool includesGroups() const { return m_includeGroups; }
    void setIncludesGroups(bool value) { m_includeGroups = value; }
    // The ids of the items the code lets through, in row order, each once.
    std::vector<qint64> admittedIDs() const;

private:
    const Project& m_project;
    TaskFilterCode m_code;
    bool m_includeGroups = false;
};
