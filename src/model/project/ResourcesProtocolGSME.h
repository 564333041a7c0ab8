#pragma once

#include "Color.h"
#include "LPTimePeriodCollection.h"
#include "ResourceArchiveData.h"
#include "ResourceType.h"
#include "SafeObservable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>

class Materials;
class Project;
class ProjectDocument;
class Staff;

// What both kinds of resource (person and material) are and do: the items
// they are assigned to, their costs, colour, title and removal. A person
// and a material differ in what an amount means (a share of a person's time,
// a quantity of a material) and so in their costs and totals.
class ResourcesProtocolGSME : public SafeObservable {
public:
    static constexpr double MaxCostToUse = 999999999.99;
    static constexpr double MaxCostPerHour = 999999.99;
    // The least share of a person an assignment holds, in percent, and the
    // least quantity of a material: that share of a person turned into one.
    static constexpr double LeastShare = 1.0;
    static constexpr double LeastQuantity = LeastShare / 100.0;

    // The amount an assignment to a resource of the kind keeps, one rule for
    // what the edits leave, what an import brings and what a plan read back
    // holds: a person's share from LeastShare up to the person's `units`,
    // a material's quantity from LeastQuantity up to the largest an edit
    // sets. Units stored in a file are cut to whole percent, so a share
    // fits whose whole part is no larger. An amount that is no number, or
    // nothing or less, is what a new assignment takes.
    static double keptAmount(ResourceType kind, double units, double amount);

    ~ResourcesProtocolGSME() override = default;

    // The resource of the stored kind (`ResourceType`) rebuilt from
    // its stored values, or nothing for another kind. Its calendar id is
    // taken as stored; the plan reader checks it.
    static std::unique_ptr<ResourcesProtocolGSME> deserializedAnyResource(const ResourceArchiveData& factory,
                                                                          ProjectDocument* document);
    virtual ResourceArchiveData archiveData() const = 0;
    virtual ResourceType resourceKind() const = 0;
    bool isStaff() const { return resourceKind() == ResourceType::Staff; }
    bool isMaterials() const { return resourceKind() == ResourceType::Materials; }
    // The resource as its kind, null when it is of the other kind (defined
    // beside each kind). The static forms also take a null resource, as
    // lookups by id hand them.
    Staff* asStaff();
    const Staff* asStaff() const;
    Materials* asMaterials();
    const Materials* asMaterials() const;
    static Staff* asStaff(ResourcesProtocolGSME* resource) { return resource ? resource->asStaff() : nullptr; }
    static const Staff* asStaff(const ResourcesProtocolGSME* resource)
    {
        return resource ? resource->asStaff() : nullptr;
    }
    static Materials* asMaterials(ResourcesProtocolGSME* resource)
    {
        return resource ? resource->asMaterials() : nullptr;
    }
    static const Materials* asMaterials(const ResourcesProtocolGSME* resource)
    {
        return resource ? resource->asMaterials() : nullptr;
    }

    // --- Plain accessors (no undo step, no announcement).
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }
    qint64 resourceID() const { return m_uniqueID; }
    void setUniqueID(qint64 id) { m_uniqueID = id; }
    const QString& resourceTitle() const { return m_title; }
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& notes) { m_notes = notes; }
    const QStringList& attachments() const { return m_attachments; }
    void setAttachments(const QStringList& value) { m_attachments = value; }
    // Ids of the items the resource is assigned to.
    const std::set<qint64>& tasks() const { return m_tasks; }
    void setTasks(const std::set<qint64>& ids) { m_tasks = ids; }
    // The number of items the resource is assigned to.
    qint64 totalUses() const { return static_cast<qint64>(m_tasks.size()); }
    double costToUse() const { return m_costToUse; }
    void setCostToUse(double value) { m_costToUse = value; }
    double costPerHour() const { return m_costPerHour; }
    void setCostPerHour(double value) { m_costPerHour = value; }
    double totalCost() const { return m_totalCost; }
    // The stored colour, else the default task colour.
    Color color() const;
    void setColor(std::optional<Color> color) { m_color = color; }

    // --- Edits, each an undo step. Costs below 0 become 0.
    // A new title (a person's own calendar is renamed with it); the items
    // show the new name.
    virtual void setTitle(const QString& title);
    void costToUse(double value);
    void costPerHour(double value);
    void color(const Color& value);
    // Nudges by `step` (0 or less: 10), within 0 and the cost's maximum.
    void addCostUse(double step);
    void minusCostUse(double step);
    void addCostHour(double step);
    void minusCostHour(double step);

    // --- Assignments. The items call these as they take or drop the
    // resource; the load and totals follow when the change ends.
    void addTaskWithID(qint64 taskID);
    void removeTaskWithID(qint64 taskID);
    // Recomputes the resource's load and totals and announces them.
    virtual void reloadDatas() = 0;
    // What the item costs on this resource; 0 for a group or an item it is
    // not assigned to.
    virtual double costForTask(qint64 taskID) const = 0;
    // The load over time: periods that do not overlap, each with the items
    // loading it throughout and their summed amounts (percent for a person,
    // units for a material). Current after `reloadDatas`.
    const LPTimePeriodCollection& periodsForVisualDiagram() const { return m_periods; }
    // A new histogram of the resource's tasks, every one of them whatever
    // the filter shows; a person's periods by start, a material's by
    // length.
    LPTimePeriodCollection createPeriodsForVisualDiagram() const;
    // Each of the resource's items recomputes its resource cost.
    void reloadTasksCosts();
    // Re-dates the resource's items in outline order (after it changed kind).
    void refreshTasks();
    // Unassigns itself from each of its items and leaves the plan.
    void killSelf();

    // --- Texts.
    QString costToUseStringValue() const;
    QString costPerHourStringValue() const;
    virtual QString unitStringValue() const = 0;
    // Calendars reach a resource only through its items.
    void calendarWasChanged() const;

protected:
    ResourcesProtocolGSME(ProjectDocument* document, qint64 uniqueID, QString title);
    Project* project() const;
    // The plan's next resource id, taken from its counter (0 without a plan).
    static qint64 takeResourceID(ProjectDocument* document);
    // The given title, else "Resource n".
    static QString titleOrDefault(const QString& title, qint64 number);
    void recordUndo() const;
    void requestReload();
    // Reads and writes the values both kinds store.
    void readCommon(const ResourceArchiveData& factory);
    void writeCommon(ResourceArchiveData& data) const;
    // Takes over what a resource of the other kind carries.
    void takeOverFrom(const ResourcesProtocolGSME& other);

    ProjectDocument* m_document = nullptr;
    qint64 m_uniqueID = 0;
    QString m_title;
    QString m_notes;
    QStringList m_attachments;
    std::set<qint64> m_tasks;
    double m_costToUse = 0.0;
    double m_costPerHour = 0.0;
    double m_totalCost = 0.0;
    std::optional<Color> m_color;
    std::optional<qint64> m_calendarID;
    LPTimePeriodCollection m_periods;
};
