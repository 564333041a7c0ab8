#pragma once

#include "Color.h"
#include "ResourcesProtocolGSME.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <set>

// A material resource, costed per unit used.
class Staff;

class Materials : public ResourcesProtocolGSME {
public:
    Materials(ProjectDocument* document, qint64 uniqueID, QString title);

    static std::unique_ptr<Materials> initWithFactoryObject(const ResourceArchiveData& factory,
                                                            ProjectDocument* document);
    ResourceArchiveData archiveData() const override;

    // A material made from a person under its id: each item's share of the
    // person becomes units (100 percent is one unit).
    static std::unique_ptr<Materials> initFromStaff(const Staff& person, ProjectDocument* document);
    // The material made from a person; nothing for any other resource.
    static std::unique_ptr<Materials> toMaterialsFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document);

    ProjectDocument* document() const override { return m_document; }
    int resourceKind() const override { return MaterialsKind; }
    qint64 resourceID() const override { return m_uniqueID; }
    QString resourceTitle() const override { return m_title; }
    qint64 uniqueID() const { return m_uniqueID; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    double costToUse() const { return m_costToUse; }
    void setCostToUse(double value) { m_costToUse = value; }
    double totalCost() const { return m_totalCost; }
    double totalUses() const { return m_totalUses; }
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& notes) { m_notes = notes; }
    const QStringList& attachments() const { return m_attachments; }
    void setAttachments(const QStringList& value) { m_attachments = value; }
    std::optional<Color> color() const { return m_color; }
    void setColor(std::optional<Color> color) { m_color = color; }
    // Carried through conversions into a person and back.
    double costPerHour() const { return m_costPerHour; }
    void setCostPerHour(double value) { m_costPerHour = value; }
    qint64 unit() const { return m_unit; }
    void setUnit(qint64 value) { m_unit = value; }
    std::optional<qint64> calendarID() const { return m_calendarID; }
    void setCalendarID(std::optional<qint64> value) { m_calendarID = value; }

    const std::set<qint64>& tasks() const override { return m_tasks; }
    void addTaskWithID(qint64 taskID) override;
    void removeTaskWithID(qint64 taskID) override;
    void reloadDatas() override;
    double costForTask(qint64 taskID) const override;
    void killSelf() override;

private:
    void requestReload();

    ProjectDocument* m_document = nullptr;
    qint64 m_uniqueID = 0;
    QString m_title;
    double m_costToUse = 0.0;
    std::set<qint64> m_tasks;
    double m_totalCost = 0.0;
    double m_totalUses = 0.0;
    double m_costPerHour = 0.0;
    qint64 m_unit = 100;
    std::optional<qint64> m_calendarID;
    std::optional<Color> m_color;
    QString m_notes;
    QStringList m_attachments;
};
