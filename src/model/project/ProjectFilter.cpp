#include "ProjectFilter.h"

#include "Project.h"

#include "ResourcesProtocolGSME.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <unordered_set>

namespace {

using Kind = TaskFilterCode::Kind;

// Whether an item passes one of the completion or item-kind filters.
bool passes(Kind kind, const TaskProtocolMTG& item)
{
    switch (kind) {
    case Kind::NotStarted:
        return item.complited() == 0.0f;
    case Kind::InProgress: {
        const float done = item.complited();
        return done > 0.0f && done < 100.0f;
    }
    case Kind::NotCompleted:
        return item.complited() != 100.0f;
    case Kind::Completed:
        return item.complited() == 100.0f;
    case Kind::PlainTasks:
        return item.isTask();
    case Kind::MileStones:
        return item.isMileStone();
    case Kind::Groups:
        return item.isGroup();
    case Kind::Assigned:
        return !item.resources().empty();
    default:
        return true;
    }
}

} // namespace

std::vector<qint64> ProjectFilter::admittedIDs() const
{
    const Kind kind = m_code.kind();
    const qint64 argument = m_code.argument();

    std::vector<TaskProtocolMTG*> admitted;
    std::unordered_set<qint64> seen;
    const bool withGroups = m_includeGroups;
    auto admit = [&](TaskProtocolMTG* item) {
        if (!seen.insert(item->uniqueID()).second)
            return;
        admitted.push_back(item);
        if (!withGroups)
            return;
        // The groups above come along; the walk ends at the top level, at an
        // id that names no group, or at a group already admitted (whose own
        // ancestors came along with it).
        for (qint64 fatherID = item->father(); fatherID >= 0;) {
            TaskProtocolMTG* father = m_project.taskFromIDInt(fatherID);
            if (!father || !father->isGroup())
                break;
            if (!seen.insert(fatherID).second)
                break;
            admitted.push_back(father);
            fatherID = father->father();
        }
    };

    if (kind == Kind::ResourceItems && argument == TaskFilterCode::UnassignedArgument) {
        for (TaskProtocolMTG* item : m_project.items()) {
            if (item->resources().empty())
                admit(item);
        }
    } else if (kind == Kind::ResourceItems) {
        // The bare code 1 names no resource (its argument is -1) and so,
        // like an unknown resource, admits nothing.
        if (const ResourcesProtocolGSME* resource = m_project.resourceFromID(argument)) {
            for (qint64 id : resource->tasks()) {
                if (TaskProtocolMTG* item = m_project.taskFromIDInt(id))
                    admit(item);
            }
        }
    } else if (kind >= Kind::NotStarted && kind <= Kind::Assigned) {
        for (TaskProtocolMTG* item : m_project.items()) {
            if (passes(kind, *item))
                admit(item);
        }
    } else {
        // No filter: every item, and so every group already.
        return TaskOrderings(m_project).taskIDsSortedByPosition(m_project.items());
    }
    return TaskOrderings(m_project).taskIDsSortedByPosition(admitted);
}
