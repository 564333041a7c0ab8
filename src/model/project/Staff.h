#pragma once

#include "ResourcesProtocolGSME.h"
#include "WorkTimeStaff.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Materials;

// A contact as the contacts store gives it: names and labelled phone
// numbers, e-mail addresses and postal addresses.
struct ContactRecord {
    struct Labelled {
        QString label;
        QString value;
    };
    struct PostalAddress {
        QString label;
        QString street;
        QString city;
        QString postalCode;
        QString state;
        QString country;
    };
    QString familyName;
    QString givenName;
    std::vector<Labelled> phoneNumbers;
    std::vector<Labelled> emailAddresses;
    std::vector<PostalAddress> postalAddresses;
};

// A person resource: the share of the person's time an item takes is its
// amount in percent. A person has a maximum load (`unit`), a productivity
// that speeds or slows its work, a cost per hour of work and per use, and an
// own calendar.
class Staff : public ResourcesProtocolGSME, public WorkTimeStaff {
public:
    static constexpr double MaxUnit = 9999.0;
    static constexpr double MaxProductivity = 999.0;

    Staff(ProjectDocument* document, qint64 uniqueID, QString title);
    // A new person under the plan's next resource id; an empty title gives
    // "Resource n" with n one more than the id. The calendar comes from the
    // plan right after.
    static std::unique_ptr<Staff> initWithDefaultsAndTitle(const QString& title, ProjectDocument* document);
    static std::unique_ptr<Staff> initWithFactoryObject(const ResourceArchiveData& factory, ProjectDocument* document);
    ResourceArchiveData archiveData() const override;
    // A person made from a material under its id: the items it is assigned
    // to use it at 100 percent.
    static std::unique_ptr<Staff> initFromMaterial(const Materials& material, ProjectDocument* document);
    // The person made from a material; nothing for any other resource.
    static std::unique_ptr<Staff> toStaffFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document);
    // Makes a person with an own calendar in the plan and fills it from the
    // contact; answers its id. One undo step.
    static qint64 addStaffResourceFromContact(const ContactRecord& contact, ProjectDocument* document);

    ResourceType resourceKind() const override { return ResourceType::Staff; }
    qint64 uniqueID() const override { return m_uniqueID; }
    QString title() const override { return m_title; }
    // The own calendar takes the new title too.
    void setTitle(const QString& title) override;

    // Percent; 100 is one full-time person. Assignments stay within 1 and it.
    double unit() const override { return m_unit; }
    void setUnit(double value) { m_unit = value; }
    // Edits the maximum load, within 1 and 9999; every assigned task and
    // milestone takes the new amount.
    void unit(double value);
    double productivity() const override { return m_productivity; }
    void setProductivity(double value) { m_productivity = value; }
    // Edits the productivity, within 1 and 999: the effort lines of the
    // person's items are built again and the items re-dated.
    void productivity(double value);
    // Nudges by `step` (0 or less: 10) within the bounds.
    void addUnits(double step);
    void minusUnits(double step);
    void addEfficiency(double step);
    void minusEfficiency(double step);

    std::optional<qint64> calendarID() const override { return m_calendarID; }
    void setCalendarID(qint64 value) override { m_calendarID = value; }
    std::optional<qint64> useCalendarID() const override;
    // The amount of a new assignment: the units, at most one full-time person.
    qint64 unitsForAssign() const;
    qint64 totalHours() const { return m_totalHours; }
    void setTotalHours(qint64 value) { m_totalHours = value; }

    const QStringList& emails() const { return m_emails; }
    void setEmails(const QStringList& value) { m_emails = value; }
    const QStringList& addresses() const { return m_addresses; }
    void setAddresses(const QStringList& value) { m_addresses = value; }
    const QStringList& phoneNumbers() const { return m_phoneNumbers; }
    void setPhoneNumbers(const QStringList& value) { m_phoneNumbers = value; }
    // The contact's name, numbers, e-mail and postal addresses; entries
    // labelled "work" come first.
    void setDatasFromABRecordRef(const ContactRecord& contact);
    void nameFromContact(const ContactRecord& contact);
    void phonesFromContact(const ContactRecord& contact);
    void emailsFromContact(const ContactRecord& contact);
    void adressesFromContact(const ContactRecord& contact);
    // The text without the characters that are not letters at its ends.
    static QString getAllLetterFromString(const QString& text);

    // Work hours times the cost per hour plus the share of the cost per use.
    double costForTask(qint64 taskID) const override;
    void reloadDatas() override;
    // "1 250%".
    QString unitStringValue() const override;
    QString productivityStringValue() const;

private:
    double m_unit = 100.0;
    double m_productivity = 100.0;
    qint64 m_totalHours = 0;
    QStringList m_emails;
    QStringList m_addresses;
    QStringList m_phoneNumbers;
};

inline Staff* ResourcesProtocolGSME::asStaff()
{
    if (!isStaff())
        return nullptr;
    Q_ASSERT(dynamic_cast<Staff*>(this));
    return static_cast<Staff*>(this);
}

inline const Staff* ResourcesProtocolGSME::asStaff() const
{
    if (!isStaff())
        return nullptr;
    Q_ASSERT(dynamic_cast<const Staff*>(this));
    return static_cast<const Staff*>(this);
}
