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
    std::vector<qint64> work{fromItem};
    std::unordered_set<qint64> walked{fromItem};
    std::unordered_set<qint64> walkedGroups;
    // A group reached by a link holds everything inside it at every depth.
    const auto reachWithDescendants = [&](qint64 id) {
        std::vector<qint64> inside{id};
        while (!inside.empty()) {
            const qint64 next = inside.back();
            inside.pop_back();
            if (next == toItem)
                return true;
            if (walked.insert(next).second)
                work.push_back(next);
            if (const auto* group = dynamic_cast<const Group*>(project.taskFromIDInt(next))) {
                for (qint64 child : group->allChildrens())
                    inside.push_back(child);
            }
        }
        return false;
    };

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
                    if (reachWithDescendants(link->to()))
                        return true;
                }
            }
        }
    }
    return false;
}

} // namespace LoopCheck
