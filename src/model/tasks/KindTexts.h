#pragma once

#include "Group.h"
#include "MileStone.h"
#include "Task.h"

#include <QString>

// A text only the item's own kind knows how to write (its completion, its
// costs): `read` is called with the item as its Task, Group or MileStone.
// The empty text for an item of none of them.
template <typename Read>
QString byKind(const TaskProtocolMTG& item, Read read)
{
    if (const Task* task = item.asTask())
        return read(*task);
    if (const Group* group = item.asGroup())
        return read(*group);
    if (const MileStone* milestone = item.asMileStone())
        return read(*milestone);
    return QString();
}
