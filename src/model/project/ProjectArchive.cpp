#include "Project.h"

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "ConflictProtocol.h"
#include "IDOrder.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "StoredPlanRepair.h"
#include "Task.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The objects of a map keyed by id, in id order.
template <typename Object>
std::vector<const Object*> inIDOrder(const std::unordered_map<qint64, std::unique_ptr<Object>>& objects)
{
    std::vector<std::pair<qint64, const Object*>> pairs;
    pairs.reserve(objects.size());
    for (const auto& [id, object] : objects)
        pairs.emplace_back(id, object.get());
    putInIDOrder(pairs);
    std::vector<const Object*> ordered;
    ordered.reserve(pairs.size());
    for (const auto& [id, object] : pairs)
        ordered.push_back(object);
    return ordered;
}

} // namespace

Project* Project::initWithFactoryObject(ProjectArchiveData factory, ProjectDocument* document,
                                       const CriticalMarks* carried)
{
    return initWithFactoryObject(CheckedStoredPlan{std::move(factory), std::nullopt}, document, carried);
}

Project* Project::initWithFactoryObject(CheckedStoredPlan plan, ProjectDocument* document, const CriticalMarks* carried)
{
    if (!document)
        return nullptr;
    // The objects built below reach their project through the document.
    return initWithFactoryObjectKeeping(plan, document, carried);
}

Project* Project::initWithFactoryObjectKeeping(CheckedStoredPlan& plan, ProjectDocument* document,
                                               const CriticalMarks* carried, ReadViews views)
{
    if (!document)
        return nullptr;
    document->setProject(std::make_unique<Project>(document));
    Project* project = document->project();
    project->readFactoryObject(plan.data, plan.needsRepair, views);
    if (project->m_readRepaired)
        plan.needsRepair = false;
    project->criticalPathOfReadPlan(carried);
    return project;
}

std::unique_ptr<Project> Project::initCopyWithFactoryObject(const ProjectArchiveData& factory,
                                                            ProjectDocument* document)
{
    auto project = std::make_unique<Project>(document);
    ProjectArchiveData copy = factory;
    project->readFactoryObject(copy);
    return project;
}

CVCalendar* Project::addLoadedCalendar(std::unique_ptr<CVCalendar> calendar, std::optional<qint64> id)
{
    if (!calendar)
        return nullptr;
    // Calendars made here may have drawn an id from the document's live
    // plan: the id is this plan's. One a stored calendar already has is
    // replaced by a free one.
    qint64 given = id.value_or(calendar->uniqueID());
    if (given < 0 || given >= MaxStoredCounter || m_calendars.calendar(given))
        given = freeLoadedCalendarID();
    if (given != calendar->uniqueID()) {
        calendar->setUniqueID(given);
        for (CVException& exception : calendar->exceptionsForEditing())
            exception.setCalendarID(given);
        calendar->sortExceptions();
    }
    m_calendars.setCalendarCurID(std::max(m_calendars.calendarCurID(), given + 1));
    return addCalendar(std::move(calendar), false);
}

qint64 Project::freeLoadedCalendarID() const
{
    // Past its limit the counter would be read as none next time, and the
    // calendars made now refused: a free id below it serves instead.
    qint64 id = m_calendars.calendarCurID();
    if (id >= MaxStoredCounter)
        id = 0;
    while (m_calendars.calendar(id))
        ++id;
    return id;
}

void Project::readCalendars(const ProjectArchiveData& factory)
{
    m_calendars.setCalendarUID(factory.calendarUID);
    m_calendars.setCalendarCurID(factory.calendarCurID);
    if (factory.calendars) {
        for (const CalendarArchiveData& stored : *factory.calendars) {
            CalendarArchiveData checked = stored;
            // A calendar stored without an id takes the next one.
            if (!checked.uniqueID)
                checked.uniqueID = m_calendars.calendarCurID();
            addLoadedCalendar(CVCalendar::initWithFactoryObject(checked, m_document), std::nullopt);
        }
    } else if (const CVCalendar* old = m_document && m_document->projectSettings()
                                           ? m_document->projectSettings()->calendar()
                                           : nullptr) {
        // A document of the older single-calendar model: its settings'
        // calendar becomes the project calendar, repaired as a stored one
        // is, so the plan does not change when it is stored and read again.
        const qint64 id = m_calendars.calendarCurID();
        std::unique_ptr<CVCalendar> converted = CVCalendar::newCalendarFromOldCalendar(*old, m_document);
        if (converted->keepAWorkingDay())
            converted->refreshWeekIntervals();
        m_calendars.setCalendarUID(addLoadedCalendar(std::move(converted), id)->uniqueID());
    }
    if (!m_calendars.calendarUID()) {
        const qint64 id = freeLoadedCalendarID();
        m_calendars.setCalendarUID(id);
        m_calendars.setCalendarCurID(std::max(m_calendars.calendarCurID(), id + 1));
    }
    // A project calendar the file names but does not hold is made a standard
    // calendar under that id, so that the calendars following it keep it.
    const qint64 projectCalendarID = *m_calendars.calendarUID();
    if (!m_calendars.calendar(projectCalendarID)) {
        const qint64 next = m_calendars.calendarCurID();
        addLoadedCalendar(standardCalendar(m_document), projectCalendarID);
        m_calendars.setCalendarCurID(std::max(next, projectCalendarID + 1));
    }
    for (CVCalendar* calendar : m_calendars.calendars()) {
        // A base calendar the plan does not hold is none.
        if (calendar->baseCalendarID() && !m_calendars.calendar(*calendar->baseCalendarID()))
            calendar->setBaseCalendarID(calendar->isBaseCalendar() ? std::nullopt
                                                                   : std::optional<qint64>(projectCalendarID));
        if (calendar->weekDays().empty() && !calendar->isBaseCalendar() && !calendar->baseCalendarID())
            calendar->setBaseCalendarID(projectCalendarID);
    }
}

double Project::readingWorkingDay(const ProjectSettings* settings)
{
    // A new task's duration and effort: those a task without them takes.
    const double setting = settings ? settings->oneWorkingDay() : 28800.0;
    return std::isfinite(setting) ? std::clamp(setting, Task::MinDuration, Task::MaxDuration) : 28800.0;
}

void Project::readFactoryObject(ProjectArchiveData& factory, std::optional<bool> needsRepair, ReadViews views)
{
    const double oneWorkingDay = readingWorkingDay(m_document ? m_document->projectSettings() : nullptr);
    // A plan stored from this program's own objects needs none, and most
    // of a restore's reading would go into finding that out by repairing.
    m_readRepaired = needsRepair ? *needsRepair : storedPlanNeedsRepair(factory, oneWorkingDay);
    if (m_readRepaired)
        repairStoredPlan(factory, oneWorkingDay);

    m_direction = directionFromStored(factory.direction);
    m_duration = factory.duration;
    m_taskCurID = factory.taskCurID;
    m_resourceCurID = factory.resourceCurID;
    m_relationCurID = factory.relationCurID;
    m_conflictCurID = factory.conflictCurID;
    m_lastTaskEditedID = factory.lastTaskEditedID;
    m_startDate = factory.startDate;
    m_endDate = factory.endDate;
    m_notes = factory.notes;
    m_attachments = factory.attachments;
    m_filter.setCode(TaskFilterCode::fromStored(factory.filter));

    readCalendars(factory);

    for (const ResourceArchiveData& stored : factory.resources) {
        std::unique_ptr<ResourcesProtocolGSME> resource = ResourcesProtocolGSME::deserializedAnyResource(stored, m_document);
        if (auto* person = ResourcesProtocolGSME::asStaff(resource.get())) {
            // A person whose calendar is not in the plan gets an own one.
            if (!person->calendarID() || !m_calendars.calendar(*person->calendarID())) {
                const qint64 next = m_calendars.calendarCurID();
                std::unique_ptr<CVCalendar> own = CVCalendar::initWithResource(*person, m_document);
                own->setBaseCalendarID(m_calendars.calendarUID());
                m_calendars.setCalendarCurID(next);
                person->setCalendarID(addLoadedCalendar(std::move(own), next)->uniqueID());
            }
        }
        const qint64 id = resource->resourceID();
        Q_ASSERT(id >= 0 && id < m_resourceCurID);
        m_resources[id] = std::move(resource);
    }
    m_resourceOrder = factory.resourcesOrder;
    m_showingResources = factory.showingResources;

    // Sized once: growing step by step would spread the table over the
    // whole plan again at each step.
    m_tasks.reserve(m_tasks.size() + factory.tasks.size());
    m_relations.reserve(m_relations.size() + factory.relations.size());
    for (const TaskArchiveData& stored : factory.tasks) {
        std::unique_ptr<TaskProtocolMTG> item = TaskProtocolMTG::deserializedAnyTask(stored, m_document);
        const qint64 id = item->uniqueID();
        // The repair left every id below its counter.
        Q_ASSERT(id >= 0 && id < m_taskCurID);
        m_tasks[id] = std::move(item);
        m_taskSlots.note(m_tasks, id);
    }
    // Read whole: the plan's ends are found again from every item.
    ++m_itemStoreVersion;
    for (const RelationArchiveData& stored : factory.relations) {
        std::unique_ptr<Relation> link = Relation::initWithFactoryObject(stored, m_document);
        checkNewRelation(*link);
        const qint64 id = link->uniqueID();
        m_relations[id] = std::move(link);
        m_relationSlots.note(m_relations, id);
    }
    for (const ConflictArchiveData& stored : factory.conflicts)
        storeConflict(ConflictProtocol::initWithFactoryObject(stored));

    m_titleNumbers.invalidate();
    makeTimeLines();
    // A plan with neither a usable start nor items starts as a new one does.
    if (!m_startDate) {
        m_startDate = m_timeLines->defaultStartDateForProject();
        if (!m_endDate)
            m_endDate = m_startDate;
    }
    // Rows may have been renumbered and parents changed. A number formed
    // again as it stood keeps its shared text.
    std::vector<QString> numbers;
    numbers.reserve(m_tasks.size());
    for (const auto& [id, item] : m_tasks)
        numbers.push_back(item->WBSString());
    formWBSStrings();
    bool numbersKept = true;
    std::size_t at = 0;
    for (const auto& [id, item] : m_tasks)
        numbersKept = numbersKept && item->WBSString().isSharedWith(numbers[at++]);
    m_readAsStored = !m_readRepaired && storesAsRead(factory, numbersKept);
    reloadTasks();
    // A free-standing copy is shown nowhere.
    if (views == ReadViews::Reload && m_document && m_document->project() == this)
        refreshViews();
}

bool Project::storesAsRead(ProjectArchiveData& factory, bool numbersKept) const
{
    if (!numbersKept || factory.tasks.size() != m_tasks.size() || factory.relations.size() != m_relations.size())
        return false;
    // The calendars, resources and scalars, where the reader makes up what
    // is missing, compared whole; the items and links set aside meanwhile.
    std::vector<TaskArchiveData> tasks = std::move(factory.tasks);
    std::vector<RelationArchiveData> relations = std::move(factory.relations);
    factory.tasks.clear();
    factory.relations.clear();
    const bool same = archiveHead() == factory;
    factory.tasks = std::move(tasks);
    factory.relations = std::move(relations);
    return same;
}

ProjectArchiveData Project::archiveData() const
{
    ProjectArchiveData data = archiveDataWithoutItems();
    data.tasks.reserve(m_tasks.size());
    for (const TaskProtocolMTG* item : itemsInIDOrder())
        data.tasks.push_back(item->archiveData());
    return data;
}

ProjectArchiveData Project::archiveDataWithoutItems(bool withLinks) const
{
    ProjectArchiveData data = archiveHead();
    if (!withLinks)
        return data;
    // Links in id order, so that equal plans store equally. Every undo step
    // takes this copy: sorted in place, made in one allocation.
    data.relations.reserve(m_relations.size());
    for (const Relation* link : inIDOrder(m_relations))
        data.relations.push_back(link->archiveData());
    return data;
}

std::vector<const TaskProtocolMTG*> Project::itemsInIDOrder() const
{
    // Items too go in id order, for the same reason.
    return inIDOrder(m_tasks);
}

ProjectArchiveData Project::archiveHead() const
{
    ProjectArchiveData data;
    data.direction = storedDirection(m_direction);
    data.duration = m_duration;
    data.taskCurID = m_taskCurID;
    data.relationCurID = m_relationCurID;
    data.resourceCurID = m_resourceCurID;
    data.conflictCurID = m_conflictCurID;
    data.calendarCurID = m_calendars.calendarCurID();
    data.lastTaskEditedID = m_lastTaskEditedID;
    data.startDate = m_startDate;
    data.endDate = m_endDate;
    data.notes = m_notes;
    data.attachments = m_attachments;
    data.calendarUID = m_calendars.calendarUID();
    data.calendars.emplace();
    for (const CVCalendar* calendar : m_calendars.calendars())
        data.calendars->push_back(calendar->archiveData());
    for (qint64 id : m_resourceOrder) {
        if (const ResourcesProtocolGSME* resource = resourceFromID(id))
            data.resources.push_back(resource->archiveData());
    }
    data.resourcesOrder = m_resourceOrder;
    for (const auto& [id, record] : m_conflicts)
        data.conflicts.push_back(record->archiveData());
    data.showingResources = m_showingResources;
    data.filter = m_filter.code().stored();
    return data;
}

void Project::refreshViews()
{
    if (ProjectViews* views = m_document ? m_document->views() : nullptr) {
        views->refreshTreeTasks();
        views->reloadData();
    }
}
