#pragma once

#include "Project.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

// After a task's length changed with its anchor end kept, places it again
// as re-dating does when a link on the end that moved has a rule that
// depends on that length: forward a finish-to-finish or start-to-finish link
// into the task (it bounds the end, so the start follows from the length),
// backward a start-to-start or start-to-finish link out of it. Other links
// bound the kept end or are met already, so the edit's dates stand.
inline void redateForLengthLinks(TaskProtocolMTG& item)
{
    Project* owner = item.project();
    if (!owner || owner->blockOperation())
        return;
    const bool forward = owner->direction() == 0;
    const qint64 me = item.uniqueID();
    for (qint64 id : item.relations()) {
        const Relation* link = owner->relation(id);
        if (!link || (forward ? link->to() : link->from()) != me)
            continue;
        const qint64 type = link->typeOfRelation();
        if (type == Relation::SF || type == (forward ? Relation::FF : Relation::SS)) {
            item.enumerateStartDate();
            return;
        }
    }
}
