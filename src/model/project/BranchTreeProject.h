#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class TaskProtocolMTG;

// One node of the outline tree the views show: one node per item, a group's
// node holding the nodes of its children in outline order.
//
// The whole tree is rebuilt at every refresh of the outline and lives only
// until the next one, so the item and parent pointers it keeps never outlive
// an edit. A node owns its child nodes; `parent` only points back up.
class BranchTreeProject {
public:
    using Children = std::vector<std::shared_ptr<BranchTreeProject>>;
    using ChildrenObjects = std::vector<TaskProtocolMTG*>;

    BranchTreeProject() = default;
    BranchTreeProject(const BranchTreeProject&) = delete;
    BranchTreeProject& operator=(const BranchTreeProject&) = delete;

    bool groupe() const { return m_groupe; }
    // Marking a node (either way) starts both child lists afresh, empty.
    void setGroupe(bool value);

    // Set by the visible walk when the node's group is collapsed.
    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool value) { m_collapsed = value; }

    // Depth: 0 at the first level, the parent's + 1 below; -1 until filled.
    std::optional<qint64> lavel() const { return m_lavel; }
    void setLavel(std::optional<qint64> value) { m_lavel = value; }

    BranchTreeProject* parent() const { return m_parent; }
    void setParent(BranchTreeProject* value) { m_parent = value; }

    TaskProtocolMTG* task() const { return m_task; }
    void setTask(TaskProtocolMTG* value) { m_task = value; }

    // Absent for the node of a plain task or milestone.
    const std::optional<Children>& childrens() const { return m_childrens; }
    void setChildrens(std::optional<Children> value) { m_childrens = std::move(value); }
    std::optional<Children>& mutableChildrens() { return m_childrens; }

    const std::optional<ChildrenObjects>& childrensObjects() const { return m_childrensObjects; }
    void setChildrensObjects(std::optional<ChildrenObjects> value) { m_childrensObjects = std::move(value); }
    std::optional<ChildrenObjects>& mutableChildrensObjects() { return m_childrensObjects; }

    // Appends the rows the outline shows for this node to `visible`: the
    // node, then (when it is an open group) the visible rows of its children
    // in order. A collapsed group is one row and is marked `collapsed`.
    void appendVisibleBranches(std::vector<BranchTreeProject*>& visible);

private:
    bool m_groupe = false;
    bool m_collapsed = false;
    std::optional<qint64> m_lavel = -1;
    BranchTreeProject* m_parent = nullptr;
    TaskProtocolMTG* m_task = nullptr;
    std::optional<Children> m_childrens;
    std::optional<ChildrenObjects> m_childrensObjects;
};
