#pragma once

#include "ResourceArchiveData.h"
#include "SafeObservable.h"

#include <QString>

#include <memory>
#include <set>

class ProjectDocument;

// What both kinds of resource (person and material) offer.
class ResourcesProtocolGSME : public SafeObservable {
public:
    enum Kind { StaffKind = 1, MaterialsKind = 2 };

    // The resource of the stored kind (1 person, 2 material) rebuilt from
    // its stored values, or nothing for another kind. Its calendar id is
    // taken as stored; the plan reader checks it.
    static std::unique_ptr<ResourcesProtocolGSME> deserializedAnyResource(const ResourceArchiveData& factory,
                                                                          ProjectDocument* document);
    virtual ResourceArchiveData archiveData() const = 0;

    virtual ProjectDocument* document() const = 0;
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
    // Re-dates the resource's items in outline order (after it changed kind).
    void refreshTasks();
};
