#include "LoopCheck.h"

#include "Group.h"
#include "Project.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

#include <unordered_set>
#include <vector>

namespace LoopCheck {

bool pathExists(const Project& project, qint64 fromItem, qint64 toItem)
{
    std::vector<qint64> work;
    std::unordered_set<qint64> reached;
    std::unordered_set<qint64> walkedGroups;
    const auto reach = [&](qint64 id) {
        if (reached.insert(id).second)
            work.push_back(id);
    };
    // A group reached by a link holds everything inside it at every depth.
    const auto reachWithDescendants = [&](qint64 id) {
        std::vector<qint64> inside{id};
        while (!inside.empty()) {
            const qint64 next = inside.back();
            inside.pop_back();
            reach(next);
            if (const auto* group = dynamic_cast<const Group*>(project.taskFromIDInt(next))) {
                for (qint64 child : group->allChildrens())
                    inside.push_back(child);
            }
        }
    };

    work.push_back(fromItem);
    reached.insert(fromItem);
    while (!work.empty()) {
        const qint64 current = work.back();
        work.pop_back();
        // The item's own links, then those of every enclosing group.
        for (TaskProtocolMTG* item = project.taskFromIDInt(current); item;
             item = item->father() >= 0 ? project.taskFromIDInt(item->father()) : nullptr) {
            if (item->uniqueID() != current && !walkedGroups.insert(item->uniqueID()).second)
                break;
            for (const std::set<qint64>* links : {&item->relations(), &item->checkLoopRelations()}) {
                for (qint64 linkID : *links) {
                    const Relation* link = project.relation(linkID);
                    if (!link || link->from() != item->uniqueID())
                        continue;
                    if (link->to() == toItem)
                        return true;
                    reachWithDescendants(link->to());
                    if (reached.count(toItem))
                        return true;
                }
            }
        }
    }
    return false;
}

} // namespace LoopCheck
