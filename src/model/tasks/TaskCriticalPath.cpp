#include "Task.h"

#include "CVTimeLines.h"
#include "LoopCheck.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"








bool Task::checkCycle(QSet<QString>& visited, qint64 startTaskID)
{
    Q_UNUSED(visited);
    // Links into groups reach everything inside them, and the links out of
    // every enclosing group count for their members, at any depth.
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

std::vector<TaskProtocolMTG*> Task::allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, true);
    return collected;
}

std::vector<TaskProtocolMTG*> Task::allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, false);
    return collected;
}
