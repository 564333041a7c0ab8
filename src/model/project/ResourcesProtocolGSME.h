#pragma once

#include "SafeObservable.h"

#include <QString>

#include <set>

class ProjectDocument;

// What both kinds of resource (person and material) offer.
class ResourcesProtocolGSME : public SafeObservable {
public:
    enum Kind { StaffKind = 1, MaterialsKind = 2 };

    virtual int resourceKind() const = 0;
    virtual qint64 resourceID() const = 0;
    virtual QString resourceTitle() const = 0;
    // Ids of the items the resource is assigned to.
    virtual const std::set<qint64>& tasks() const = 0;
    virtual void addTaskWithID(qint64 taskID) = 0;
    virtual void removeTaskWithID(qint64 taskID) = 0;
    // Recomputes the resource's load and totals and announces them.
    virtual void reloadDatas() = 0;
    // What the item costs on this resource; 0 for a group or an item it is
    // not assigned to.
    virtual double costForTask(qint64 taskID) const = 0;
    // Unassigns itself from each of its items.
    virtual void killSelf() = 0;
};
