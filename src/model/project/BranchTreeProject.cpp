#include "BranchTreeProject.h"

#include "Group.h"

#include <QtDebug>

void BranchTreeProject::setGroupe(bool value)
{
    m_groupe = value;
    m_childrens = Children{};
    m_childrensObjects = ChildrenObjects{};
}

void BranchTreeProject::appendVisibleBranches(std::vector<BranchTreeProject*>& visible)
{
    if (m_groupe && m_childrens) {
        const auto* group = TaskProtocolMTG::asGroup(m_task);
        if (!group) {
            // A group node always carries its group; should one not, its
            // children stay visible rather than vanish from the outline.
            qWarning("We must never be here: %s", Q_FUNC_INFO);
        }
        if (!group || !group->collapsedInUI()) {
            visible.push_back(this);
            for (const auto& child : *m_childrens) {
                if (child)
                    child->appendVisibleBranches(visible);
            }
            return;
        }
        m_collapsed = true;
    }
    visible.push_back(this);
}
