/*
 * Models a person as a resource, whose unit and productivity are percentages and whose assignments
 * are shares of working time. It builds the person from defaults, stored values, a material or a
 * contact, and pushes later changes of unit or productivity on to the items. Those two edits
 * reject NaN, post the undo notice, limit the value and then work inside one change of the
 * project. Costs are worked out per item from its effort and share, and reloadDatas gathers them
 * with the load before announcing the result.
 */
#include "Staff.h"

#include "CVCalendar.h"
#include "CVTimeLineDay.h"
#include "CVTimeLines.h"
#include "Materials.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Task.h"
#include "TaskOrderings.h"
#include "TaskHelper.h"
#include "TaskProtocolMTG.h"


#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Percentage points, used by the four nudges below when their step is not above 0.
constexpr double DefaultStep = 10.0;

} // namespace

Staff::Staff(ProjectDocument* document, qint64 uniqueID, QString title)
    : ResourcesProtocolGSME(document, uniqueID, std::move(title))
{
}

// Ids count from 0 while default titles count from 1, so id 0 without a title is named "Resource
// 1".
std::unique_ptr<Staff> Staff::initWithDefaultsAndTitle(const QString& title, ProjectDocument* document)
{
    const qint64 id = takeResourceID(document);
    return std::make_unique<Staff>(document, id, titleOrDefault(title, id + 1));
}

// Values are taken as stored, past the limits of the edits and without undo or notices, so reading
// a plan changes nothing in it.
std::unique_ptr<Staff> Staff::initWithFactoryObject(const ResourceArchiveData& factory, ProjectDocument* document)
{
    auto person = std::make_unique<Staff>(document, factory.uniqueID, factory.title);
    person->readCommon(factory);
    person->m_phoneNumbers = factory.phoneNumbers;
    person->m_emails = factory.emails;
    person->m_addresses = factory.addresses;
    person->m_totalHours = factory.totalHours;
    person->m_productivity = factory.productivity;
    person->m_unit = factory.unit;
    return person;
}

ResourceArchiveData Staff::archiveData() const
{
    ResourceArchiveData data;
    writeCommon(data);
    data.unit = m_unit;
    data.productivity = m_productivity;
    data.totalHours = m_totalHours;
    data.emails = m_emails;
    data.addresses = m_addresses;
    data.phoneNumbers = m_phoneNumbers;
    return data;
}

// Keeps the material's id and title, so the items' assignments by id still point to the new
// person. The person is returned without being put in the plan here.
std::unique_ptr<Staff> Staff::initFromMaterial(const Materials& material, ProjectDocument* document)
{
    auto person = std::make_unique<Staff>(document, material.resourceID(), material.resourceTitle());
    person->takeOverFrom(material);
    person->m_unit = 100.0;
    person->m_productivity = 100.0;
    person->m_totalCost = 0.0;
    // A quantity cannot be read as a percentage: 3 pieces would become 3 percent. Each assignment
    // therefore starts again at 100.
    if (Project* owner = document ? document->project() : nullptr) {
        for (qint64 taskID : person->m_tasks) {
            if (TaskProtocolMTG* item = owner->taskFromIDInt(taskID))
                item->setAssignmentAmount(person->m_uniqueID, 100.0);
        }
    }
    return person;
}

// Null comes back both for a null resource and for one that is already a person, so the caller
// must not take it for a new object.
std::unique_ptr<Staff> Staff::toStaffFrom(const ResourcesProtocolGSME* resource, ProjectDocument* document)
{
    const auto* material = ResourcesProtocolGSME::asMaterials(resource);
    return material ? initFromMaterial(*material, document) : nullptr;
}

// Returns -1 without a plan. The undo notice goes out before the resource is added, so that both
// the adding and the contact's values belong to one step.
qint64 Staff::addStaffResourceFromContact(const ContactRecord& contact, ProjectDocument* document)
{
    Project* owner = document ? document->project() : nullptr;
    if (!owner)
        return -1;
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), document);
    const qint64 id = owner->addResource();
    // The title is filled in directly: the calendar keeps its first title.
    if (auto* person = ResourcesProtocolGSME::asStaff(owner->resourceFromID(id)))
        person->setDatasFromABRecordRef(contact);
    return id;
}

// The title is compared here as well as in the base, because otherwise the calendar would be
// renamed even when the title stays the same.
void Staff::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    if (Project* owner = project(); owner && m_calendarID) {
        if (CVCalendar* own = owner->calendarStore().calendar(*m_calendarID))
            own->setTitle(title);
    }
    ResourcesProtocolGSME::setTitle(title);
}

void Staff::unit(double value)
{
    // std::clamp would let NaN through, as every comparison with it is false. Infinity needs no
    // test; it is cut to a limit.
    if (std::isnan(value))
        return;
    recordUndo();
    // An assignment needs at least one percent of the person.
    m_unit = std::clamp(value, 1.0, MaxUnit);
    Project* owner = project();
    if (!owner)
        return;
    // One change around the loop, so reloads asked for by the items are gathered until its end.
    Project::ChangeScope scope(owner);
    const std::vector<qint64> ids(m_tasks.begin(), m_tasks.end());
    for (qint64 taskID : ids) {
        TaskProtocolMTG* item = owner->taskFromIDInt(taskID);
        // Only tasks and milestones are handed the new unit; an id that finds nothing, or another
        // sort of item, is passed over.
        if (auto* task = TaskProtocolMTG::asTask(item))
            task->setAssigment(m_unit, m_uniqueID);
        else if (auto* milestone = TaskProtocolMTG::asMileStone(item))
            milestone->setAssigment(m_unit, m_uniqueID);
    }
}

// Productivity changes how items run in time, so the time lines are brought up to date first, then
// the dates, then the load and costs that rest on the dates.
void Staff::productivity(double value)
{
    if (std::isnan(value))
        return;
    recordUndo();
    m_productivity = std::clamp(value, 1.0, MaxProductivity);
    Project* owner = project();
    // Without time lines there is nothing to date by, and only the person's own figures are
    // refreshed.
    if (!owner || !owner->timeLines()) {
        reloadDatas();
        return;
    }
    Project::ChangeScope scope(owner);
    CVTimeLines* lines = owner->timeLines();
    // The lines must learn of the changed person before the items' lines are updated from them
    // below.
    lines->changeResourcesParameters({m_uniqueID});
    // Every item of the person, whatever the filter shows, in outline order.
    const std::vector<TaskProtocolMTG*> items =
        TaskOrderings(*owner).tasksSortedByWBS(std::vector<qint64>(m_tasks.begin(), m_tasks.end()));
    for (TaskProtocolMTG* item : items) {
        // The line id is refreshed before the item is used to find its effort line on the next
        // call.
        if (auto* task = TaskProtocolMTG::asTask(item))
            task->refreshLineID();
        lines->updateCalendarLineWithTask(item, CVTimeLineDay::idEffortTimeLineWithTask(item, owner));
    }
    // A separate pass, so that no item is dated while another item of the person still has a line
    // from the old productivity.
    for (TaskProtocolMTG* item : items)
        item->enumerateStartDate();
    reloadDatas();
}

// Comparing with the maximum less the step means a step larger than the whole range also ends at
// the maximum.
void Staff::addUnits(double step)
{
    const double by = step > 0 ? step : DefaultStep;
    unit(m_unit <= MaxUnit - by ? m_unit + by : MaxUnit);
}

// With a step of 10, a unit of 8 goes to 1. A unit of 10.5 gives 0.5, which unit() then raises to
// 1.
void Staff::minusUnits(double step)
{
    const double by = step > 0 ? step : DefaultStep;
    unit(m_unit > by ? m_unit - by : 1.0);
}

void Staff::addEfficiency(double step)
{
    const double by = step > 0 ? step : DefaultStep;
    productivity(m_productivity <= MaxProductivity - by ? m_productivity + by : MaxProductivity);
}

void Staff::minusEfficiency(double step)
{
    const double by = step > 0 ? step : DefaultStep;
    productivity(m_productivity > by ? m_productivity - by : 1.0);
}

// A calendar of the person's own that follows a base calendar is answered with the base's id. If
// the calendar cannot be found, the stored id is returned as it is, and nothing if none is set.
std::optional<qint64> Staff::useCalendarID() const
{
    Project* owner = project();
    const CVCalendar* own = (owner && m_calendarID) ? owner->calendaFromID(*m_calendarID, false) : nullptr;
    if (own && own->useBaseCalendar())
        return own->baseCalendarID();
    return m_calendarID;
}

// A unit above 100 offers a new assignment 100 at most, and the fraction is cut off: 62.5 gives
// 62.
qint64 Staff::unitsForAssign() const
{
    return static_cast<qint64>(std::min(m_unit, 100.0));
}

// Strips what is not a letter from both ends only; "<work>1" gives "work" and "a-b" stays whole.
// Text without letters gives an empty string.
QString Staff::getAllLetterFromString(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && !text.at(first).isLetter())
        ++first;
    while (last > first && !text.at(last - 1).isLetter())
        --last;
    return text.mid(first, last - first);
}

// Writes the fields directly, without an undo step or notices; addStaffResourceFromContact posts
// the undo notice beforehand.
void Staff::setDatasFromABRecordRef(const ContactRecord& contact)
{
    nameFromContact(contact);
    phonesFromContact(contact);
    emailsFromContact(contact);
    adressesFromContact(contact);
}

void Staff::nameFromContact(const ContactRecord& contact)
{
    // A contact without a name leaves the title as it was, so a new person keeps the default one.
    if (contact.familyName.isEmpty() && contact.givenName.isEmpty())
        return;
    const QString blank = !contact.familyName.isEmpty() && !contact.givenName.isEmpty() ? QStringLiteral(" ") : QString();
    m_title = contact.familyName + blank + contact.givenName;
}

namespace {

// The values in order, those labelled "work" (exactly) first.
template <typename Entry, typename ValueOf>
QStringList workFirst(const std::vector<Entry>& entries, ValueOf valueOf)
{
    QStringList list;
    for (const Entry& entry : entries) {
        const QString value = valueOf(entry);
        // Empty values are dropped here, which is also how an address with no parts stays out of
        // the list.
        if (value.isEmpty())
            continue;
        // The match is case-sensitive after the stripping, so "<work>" counts and "Work" does not.
        if (Staff::getAllLetterFromString(entry.label) == QLatin1String("work"))
            list.prepend(value);
        else
            list.append(value);
    }
    return list;
}

} // namespace

void Staff::phonesFromContact(const ContactRecord& contact)
{
    // The list replaces the person's earlier numbers; nothing is merged.
    m_phoneNumbers = workFirst(contact.phoneNumbers, [](const ContactRecord::Labelled& e) { return e.value; });
}

void Staff::emailsFromContact(const ContactRecord& contact)
{
    m_emails = workFirst(contact.emailAddresses, [](const ContactRecord::Labelled& e) { return e.value; });
}

// Each filled part before the country brings its own comma, so a missing one leaves no gap: street
// "High Street 1", city "Bern" and country "Switzerland" give "High Street 1, Bern, Switzerland".
void Staff::adressesFromContact(const ContactRecord& contact)
{
    m_addresses = workFirst(contact.postalAddresses, [](const ContactRecord::PostalAddress& a) {
        if (a.street.isEmpty() && a.city.isEmpty() && a.postalCode.isEmpty() && a.state.isEmpty()
            && a.country.isEmpty())
            return QString();
        QString text;
        for (const QString& part : {a.street, a.postalCode, a.city, a.state}) {
            if (!part.isEmpty())
                text += part + QStringLiteral(", ");
        }
        return text + a.country;
    });
}

double Staff::costForTask(qint64 taskID) const
{
    // Every item counts, whatever the filter shows: a hidden item's cost is
    // still part of the plan.
    Project* owner = project();
    TaskProtocolMTG* item = owner ? owner->taskFromIDInt(taskID) : nullptr;
    if (!item || item->isGroup() || !m_tasks.count(taskID))
        return 0.0;
    const std::optional<double> amount = item->assignmentAmount(m_uniqueID);
    if (!amount)
        return 0.0;
    // Effort is in seconds, and the cost of use is charged by share. With 28800 s, 20 per hour, a
    // share of 50 and a cost of use of 30, this is 8 * 20 + 0.5 * 30 = 175.
    return item->assigmentEffortForResource(m_uniqueID) / 3600.0 * m_costPerHour + *amount / 100.0 * m_costToUse;
}

// The total is summed afresh, so repeated calls do not add up, and ids without an item count as 0.
// The notice goes last, when both the load and the total are current.
void Staff::reloadDatas()
{
    m_periods = createPeriodsForVisualDiagram();
    double total = 0.0;
    for (qint64 taskID : m_tasks)
        total += costForTask(taskID);
    m_totalCost = total;
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllResourceView, m_uniqueID, m_document);
}

QString Staff::unitStringValue() const
{
    return TaskHelper::decimalText(m_unit) + QLatin1Char('%');
}

QString Staff::productivityStringValue() const
{
    return TaskHelper::decimalText(m_productivity) + QLatin1Char('%');
}
