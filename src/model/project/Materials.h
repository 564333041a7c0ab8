#pragma once

#include "ResourcesProtocolGSME.h"

#include <memory>
#include <optional>

class Staff;

// A material resource: an item that uses it holds the quantity it consumes,
// costed per unit. Its `unit` is the total quantity its items use.
class Materials : public ResourcesProtocolGSME {
public:
    static constexpr double MaxUnit = 999999999.0;

    Materials(ProjectDocument* document, qint64 uniqueID, QString title);
    // A new material under the plan's next resource id; an empty title
    // gives "Resource n" with n the id.
    static std::unique_ptr<Materials> initWithDefaultsAndTitle(const QString& title, ProjectDocument* document);
    static std::unique_ptr<Materials> initWithFactoryObject(const ResourceArchiveData& factory,
                                                            ProjectDocument* document);
    ResourceArchiveData archiveData() const override;
    // A material made from a person under its id: each item's share of the
    // person becomes units (100 percent is one unit).
    static std::unique_ptr<Materials> initFromStaff(const Staff& person, ProjectDocument* document);
    // The material made from a person; nothing for any other resource.
    static std::unique_ptr<Materials> toMaterialsFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document);

    ResourceType resourceKind() const override { return ResourceType::Materials; }
    qint64 uniqueID() const { return m_uniqueID; }
    const QString& title() const { return m_title; }
    void setTotalCost(double value) { m_totalCost = value; }

    // The total quantity, recomputed from the items on every reload.
    double unit() const { return m_unit; }
    void setUnit(double value) { m_unit = value; }
    // Stores the quantity as given (one undo step); the next reload
    // replaces it with the items' sum.
    void unit(double value);
    // By `step` (0 or less: 1 up, 10 down), within 1 and 999,999,999.
    void addUnits(double step);
    void minusUnits(double step);
    // Kept so that a person made from the material finds its calendar.
    std::optional<qint64> calendarID() const { return m_calendarID; }
    void setCalendarID(std::optional<qint64> value) { m_calendarID = value; }

    // The item's quantity times the cost per unit.
    double costForTask(qint64 taskID) const override;
    void reloadDatas() override;
    QString unitStringValue() const override;

private:
    double m_unit = 0.0;
};

inline Materials* ResourcesProtocolGSME::asMaterials()
{
    if (!isMaterials())
        return nullptr;
    Q_ASSERT(dynamic_cast<Materials*>(this));
    return static_cast<Materials*>(this);
}

inline const Materials* ResourcesProtocolGSME::asMaterials() const
{
    if (!isMaterials())
        return nullptr;
    Q_ASSERT(dynamic_cast<const Materials*>(this));
    return static_cast<const Materials*>(this);
}
