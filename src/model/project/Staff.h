#pragma once

#include "Color.h"
#include "ResourcesProtocolGSME.h"
#include "WorkTimeStaff.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <set>

// A person resource: maximum units, productivity, cost per hour and per use,
// and an own calendar.
class Materials;

class Staff : public ResourcesProtocolGSME, public WorkTimeStaff {
public:
    Staff(ProjectDocument* document, qint64 uniqueID, QString title);

    static std::unique_ptr<Staff> initWithFactoryObject(const ResourceArchiveData& factory, ProjectDocument* document);
    ResourceArchiveData archiveData() const override;

    // A person made from a material under its id: the items it is assigned
    // to use it at 100 percent.
    static std::unique_ptr<Staff> initFromMaterial(const Materials& material, ProjectDocument* document);
    // The person made from a material; nothing for any other resource.
    static std::unique_ptr<Staff> toStaffFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document);

    ProjectDocument* document() const override { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    int resourceKind() const override { return StaffKind; }
    qint64 resourceID() const override { return m_uniqueID; }
    QString resourceTitle() const override { return m_title; }
    qint64 uniqueID() const override { return m_uniqueID; }
    QString title() const override { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Percent; 100 is one full-time person. Assignments stay within 1 and it.
    double unit() const override { return m_unit; }
    void setUnit(double value) { m_unit = value; }
    double productivity() const override { return m_productivity; }
    void setProductivity(double value) { m_productivity = value; }
    // Edits the productivity: the effort lines of the person's items are
    // built again and the items re-dated.
    void productivity(double value);
    double costPerHour() const { return m_costPerHour; }
    void setCostPerHour(double value) { m_costPerHour = value; }
    double costToUse() const { return m_costToUse; }
    void setCostToUse(double value) { m_costToUse = value; }
    std::optional<qint64> calendarID() const override { return m_calendarID; }
    void setCalendarID(qint64 value) override { m_calendarID = value; }
    std::optional<qint64> useCalendarID() const override;
    // The amount of a new assignment: the units, at most one full-time person.
    qint64 unitsForAssign() const;
    double totalCost() const { return m_totalCost; }
    std::optional<Color> color() const { return m_color; }
    void setColor(std::optional<Color> color) { m_color = color; }
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& notes) { m_notes = notes; }
    const QStringList& attachments() const { return m_attachments; }
    void setAttachments(const QStringList& value) { m_attachments = value; }
    const QStringList& emails() const { return m_emails; }
    void setEmails(const QStringList& value) { m_emails = value; }
    const QStringList& addresses() const { return m_addresses; }
    void setAddresses(const QStringList& value) { m_addresses = value; }
    const QStringList& phoneNumbers() const { return m_phoneNumbers; }
    void setPhoneNumbers(const QStringList& value) { m_phoneNumbers = value; }
    qint64 totalHours() const { return m_totalHours; }
    qint64 totalUses() const { return m_totalUses; }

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
    double m_unit = 100.0;
    double m_productivity = 100.0;
    double m_costPerHour = 0.0;
    double m_costToUse = 0.0;
    std::optional<qint64> m_calendarID;
    std::optional<Color> m_color;
    std::set<qint64> m_tasks;
    double m_totalCost = 0.0;
    qint64 m_totalHours = 0;
    qint64 m_totalUses = 0;
    QString m_notes;
    QStringList m_attachments;
    QStringList m_emails;
    QStringList m_addresses;
    QStringList m_phoneNumbers;
};
