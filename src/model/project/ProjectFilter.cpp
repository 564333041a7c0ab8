#include "ProjectFilter.h"

#include "Project.h"

#include "ResourcesProtocolGSME.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <unordered_set>

namespace {

// A code of 100,000,000 or more packs a kind (the hundred millions) and an
// argument (the rest); a smaller code is a kind of its own, without argument.
constexpr qint64 kindFactor = 100'000'000;
constexpr qint64 noArgument = -1;
// The argument of the resource kind that asks for the items nobody works on.
constexpr qint64 unassignedArgument = 99'999'999;

enum FilterKind : qint64 {
    ResourceItems = 1,
    NotStarted = 6,
    InProgress = 7,
    NotCompleted = 8,
    Completed = 9,
    PlainTasks = 10,
    MileStones = 11,
    Groups = 12,
};

// Whether an item passes one of the completion or item-kind filters.
bool passes(qint64 kind, const TaskProtocolMTG& item)
{
    switch (kind) {
    case NotStarted:
        return item.complited() == 0.0f;
    case InProgress: {
        const float done = item.complited();
        return done > 0.0f && done < 100.0f;
    }
    case NotCompleted:
        return item.complited() != 100.0f;
    case Completed:
        return item.complited() == 100.0f;
    case PlainTasks:
        return item.isTask();
    case MileStones:
        return item.isMileStone();
    case Groups:
        return item.isGroup();
    default:
        return true;
    }
}

} // namespace

std::vector<qint64> ProjectFilter::admittedIDs() const
{
    const qint64 code = m_code;
    // Negative codes are never set by the views; they filter nothing, like
    // the codes without a meaning, so every item is shown.
    const qint64 kind = code >= kindFactor ? code / kindFactor : code;
    const qint64 argument = code >= kindFactor ? code % kindFactor : noArgument;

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

    if (kind == ResourceItems && argument == unassignedArgument) {
        for (TaskProtocolMTG* item : m_project.items()) {
            if (item->resources().empty())
                admit(item);
        }
    } else if (kind == ResourceItems) {
        // The bare code 1 names no resource (its argument is -1) and so,
        // like an unknown resource, admits nothing.
        if (const ResourcesProtocolGSME* resource = m_project.resourceFromID(argument)) {
            for (qint64 id : resource->tasks()) {
                if (TaskProtocolMTG* item = m_project.taskFromIDInt(id))
                    admit(item);
            }
        }
    } else if (kind >= NotStarted && kind <= Groups) {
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
