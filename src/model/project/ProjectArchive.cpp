#include "Project.h"

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "ConflictProtocol.h"
#include "Materials.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// A stored plan as read from a file may contradict itself. Everything the
// reader needs to put right is put right on the stored values, before any
// object is built, so that the objects start consistent.
class StoredPlanRepair {
public:
    explicit StoredPlanRepair(ProjectArchiveData& data)
        : m_data(data)
    {
    }

    void run()
    {
        keepKnownResources();
        keepKnownItems();
        repairParents();
        renumberRows();
        keepKnownLinks();
        listReferencesOnBothEnds();
        raiseCounters();
    }

private:
    template <typename Record, typename IdOf, typename Keep>
    static void keepFirstOfEachID(std::vector<Record>& records, IdOf idOf, Keep keep)
    {
        std::unordered_set<qint64> seen;
        std::vector<Record> kept;
        kept.reserve(records.size());
        for (Record& record : records) {
            const qint64 id = idOf(record);
            if (id < 0 || !keep(record) || !seen.insert(id).second)
                continue;
            kept.push_back(std::move(record));
        }
        records = std::move(kept);
    }

    void keepKnownResources()
    {
        keepFirstOfEachID(
            m_data.resources, [](const ResourceArchiveData& r) { return r.uniqueID; },
            [](const ResourceArchiveData& r) {
                return r.typeR == ResourcesProtocolGSME::StaffKind || r.typeR == ResourcesProtocolGSME::MaterialsKind;
            });
        for (const ResourceArchiveData& resource : m_data.resources)
            m_resourceIDs.insert(resource.uniqueID);

        // Each resource once, in the stored order; those the order misses
        // follow by id (an empty order is all of them by id).
        std::vector<qint64> order;
        std::unordered_set<qint64> listed;
        for (qint64 id : m_data.resourcesOrder) {
            if (m_resourceIDs.count(id) && listed.insert(id).second)
                order.push_back(id);
        }
        std::vector<qint64> missing;
        for (qint64 id : m_resourceIDs) {
            if (!listed.count(id))
                missing.push_back(id);
        }
        std::sort(missing.begin(), missing.end());
        order.insert(order.end(), missing.begin(), missing.end());
        m_data.resourcesOrder = std::move(order);

        std::vector<qint64> showing;
        std::unordered_set<qint64> shown;
        for (qint64 id : m_data.showingResources) {
            if (m_resourceIDs.count(id) && shown.insert(id).second)
                showing.push_back(id);
        }
        m_data.showingResources = std::move(showing);

        keepFirstOfEachID(
            m_data.conflicts, [](const ConflictArchiveData& c) { return c.uniqueID; },
            [](const ConflictArchiveData& c) { return c.type >= 0 && c.type <= 2; });
        for (const ConflictArchiveData& record : m_data.conflicts)
            m_conflictIDs.insert(record.uniqueID);
    }

    void keepKnownItems()
    {
        keepFirstOfEachID(
            m_data.tasks, [](const TaskArchiveData& t) { return t.uniqueID; },
            [](const TaskArchiveData& t) {
                return t.type == TaskProtocolMTG::MileStoneKind || t.type == TaskProtocolMTG::TaskKind
                    || t.type == TaskProtocolMTG::GroupKind;
            });
        for (std::size_t i = 0; i < m_data.tasks.size(); ++i)
            m_itemIndex.emplace(m_data.tasks[i].uniqueID, i);

        for (TaskArchiveData& item : m_data.tasks) {
            // Assignments pair keys and amounts by position, of resources
            // the plan has; groups hand theirs to their children.
            std::vector<qint64> keys;
            std::vector<double> amounts;
            if (item.type != TaskProtocolMTG::GroupKind) {
                const std::size_t pairs = std::min(item.resourcesKeys.size(), item.resourcesValues.size());
                std::set<qint64> taken;
                for (std::size_t i = 0; i < pairs; ++i) {
                    const qint64 id = item.resourcesKeys[i];
                    if (m_resourceIDs.count(id) && taken.insert(id).second) {
                        keys.push_back(id);
                        amounts.push_back(item.resourcesValues[i]);
                    }
                }
            }
            item.resourcesKeys = std::move(keys);
            item.resourcesValues = std::move(amounts);
            std::erase_if(item.conflictes, [this](qint64 id) { return !m_conflictIDs.count(id); });
        }
    }

    TaskArchiveData* item(qint64 id)
    {
        const auto found = m_itemIndex.find(id);
        return found == m_itemIndex.end() ? nullptr : &m_data.tasks[found->second];
    }

    void repairParents()
    {
        // A parent is a group of the plan other than the item itself.
        for (TaskArchiveData& child : m_data.tasks) {
            const TaskArchiveData* parent = child.father >= 0 ? item(child.father) : nullptr;
            if (!parent || parent->type != TaskProtocolMTG::GroupKind || child.father == child.uniqueID)
                child.father = -1;
        }
        // Parent chains that come back to themselves are cut where the loop
        // closes: that item moves to the top level.
        enum State { Unseen, OnPath, Done };
        std::unordered_map<qint64, State> state;
        for (const TaskArchiveData& start : m_data.tasks) {
            std::vector<TaskArchiveData*> path;
            TaskArchiveData* current = item(start.uniqueID);
            while (current && state[current->uniqueID] == Unseen) {
                state[current->uniqueID] = OnPath;
                path.push_back(current);
                TaskArchiveData* parent = current->father >= 0 ? item(current->father) : nullptr;
                if (parent && state[parent->uniqueID] == OnPath) {
                    current->father = -1;
                    break;
                }
                current = parent;
            }
            for (TaskArchiveData* visited : path)
                state[visited->uniqueID] = Done;
        }
        // The children lists follow the parents.
        for (TaskArchiveData& entry : m_data.tasks)
            entry.childrens.clear();
        for (const TaskArchiveData& child : m_data.tasks) {
            if (child.father >= 0)
                item(child.father)->childrens.push_back(child.uniqueID);
        }
    }

    void renumberRows()
    {
        // Siblings keep their stored order; every subtree follows its group.
        const auto byStoredRow = [this](qint64 a, qint64 b) {
            const TaskArchiveData& left = *item(a);
            const TaskArchiveData& right = *item(b);
            return left.curentPosition != right.curentPosition ? left.curentPosition < right.curentPosition : a < b;
        };
        std::vector<qint64> topLevel;
        for (TaskArchiveData& entry : m_data.tasks) {
            if (entry.father < 0)
                topLevel.push_back(entry.uniqueID);
            std::sort(entry.childrens.begin(), entry.childrens.end(), byStoredRow);
        }
        std::sort(topLevel.begin(), topLevel.end(), byStoredRow);
        qint64 row = 0;
        std::vector<qint64> stack(topLevel.rbegin(), topLevel.rend());
        while (!stack.empty()) {
            TaskArchiveData* next = item(stack.back());
            stack.pop_back();
            next->curentPosition = row++;
            stack.insert(stack.end(), next->childrens.rbegin(), next->childrens.rend());
        }
    }

    void keepKnownLinks()
    {
        keepFirstOfEachID(
            m_data.relations, [](const RelationArchiveData& l) { return l.uniqueID; },
            [this](const RelationArchiveData& l) { return l.from != l.to && item(l.from) && item(l.to); });
        for (RelationArchiveData& link : m_data.relations) {
            // A type the date rules do not know is read as finish-to-start.
            if (link.type < Relation::FS || link.type > Relation::SS)
                link.type = Relation::FS;
            if (!std::isfinite(link.connectionTimeBuffer))
                link.connectionTimeBuffer = 0.0;
        }
    }

    void listReferencesOnBothEnds()
    {
        for (TaskArchiveData& entry : m_data.tasks)
            entry.relations.clear();
        for (const RelationArchiveData& link : m_data.relations) {
            item(link.from)->relations.push_back(link.uniqueID);
            item(link.to)->relations.push_back(link.uniqueID);
        }
        std::unordered_map<qint64, std::vector<qint64>> assigned;
        for (const TaskArchiveData& entry : m_data.tasks) {
            for (qint64 id : entry.resourcesKeys)
                assigned[id].push_back(entry.uniqueID);
        }
        for (ResourceArchiveData& resource : m_data.resources)
            resource.tasks = assigned[resource.uniqueID];
    }

    template <typename Record, typename IdOf>
    static void raise(qint64& counter, const std::vector<Record>& records, IdOf idOf)
    {
        counter = std::max<qint64>(counter, 0);
        for (const Record& record : records)
            counter = std::max(counter, idOf(record) + 1);
    }

    void raiseCounters()
    {
        raise(m_data.taskCurID, m_data.tasks, [](const TaskArchiveData& t) { return t.uniqueID; });
        raise(m_data.relationCurID, m_data.relations, [](const RelationArchiveData& l) { return l.uniqueID; });
        raise(m_data.resourceCurID, m_data.resources, [](const ResourceArchiveData& r) { return r.uniqueID; });
        raise(m_data.conflictCurID, m_data.conflicts, [](const ConflictArchiveData& c) { return c.uniqueID; });
        if (m_data.calendars) {
            raise(m_data.calendarCurID, *m_data.calendars,
                  [](const CalendarArchiveData& c) { return c.uniqueID.value_or(-1); });
        }
        if (m_data.calendarUID)
            m_data.calendarCurID = std::max(m_data.calendarCurID, *m_data.calendarUID + 1);
    }

    ProjectArchiveData& m_data;
    std::unordered_set<qint64> m_resourceIDs;
    std::unordered_set<qint64> m_conflictIDs;
    std::unordered_map<qint64, std::size_t> m_itemIndex;
};

} // namespace

Project* Project::initWithFactoryObject(const ProjectArchiveData& factory, ProjectDocument* document)
{
    if (!document)
        return nullptr;
    // The objects built below reach their project through the document.
    document->setProject(std::make_unique<Project>(document));
    Project* project = document->project();
    project->readFactoryObject(factory);
    return project;
}

std::unique_ptr<Project> Project::initCopyWithFactoryObject(const ProjectArchiveData& factory,
                                                            ProjectDocument* document)
{
    auto project = std::make_unique<Project>(document);
    project->readFactoryObject(factory);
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
    if (given < 0 || m_calendars.calendar(given)) {
        given = m_calendars.calendarCurID();
        while (m_calendars.calendar(given))
            ++given;
    }
    if (given != calendar->uniqueID()) {
        calendar->setUniqueID(given);
        for (CVException& exception : calendar->exceptionsForEditing())
            exception.setCalendarID(given);
        calendar->sortExceptions();
    }
    m_calendars.setCalendarCurID(std::max(m_calendars.calendarCurID(), given + 1));
    return addCalendar(std::move(calendar), false);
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
        // calendar becomes the project calendar.
        const qint64 id = m_calendars.calendarCurID();
        m_calendars.setCalendarUID(addLoadedCalendar(CVCalendar::newCalendarFromOldCalendar(*old, m_document), id)->uniqueID());
    }
    if (!m_calendars.calendarUID()) {
        m_calendars.setCalendarUID(m_calendars.calendarCurID());
        m_calendars.setCalendarCurID(m_calendars.calendarCurID() + 1);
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

void Project::readFactoryObject(ProjectArchiveData factory)
{
    StoredPlanRepair(factory).run();

    m_direction = factory.direction;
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
    m_filter = factory.filter;

    readCalendars(factory);

    for (const ResourceArchiveData& stored : factory.resources) {
        std::unique_ptr<ResourcesProtocolGSME> resource = ResourcesProtocolGSME::deserializedAnyResource(stored, m_document);
        if (auto* person = dynamic_cast<Staff*>(resource.get())) {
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
        m_resources[id] = std::move(resource);
    }
    m_resourceOrder = factory.resourcesOrder;
    m_showingResources = factory.showingResources;

    for (const TaskArchiveData& stored : factory.tasks) {
        std::unique_ptr<TaskProtocolMTG> item = TaskProtocolMTG::deserializedAnyTask(stored, m_document);
        const qint64 id = item->uniqueID();
        m_tasks[id] = std::move(item);
    }
    for (const RelationArchiveData& stored : factory.relations) {
        std::unique_ptr<Relation> link = Relation::initWithFactoryObject(stored, m_document);
        const qint64 id = link->uniqueID();
        m_relations[id] = std::move(link);
    }
    for (const ConflictArchiveData& stored : factory.conflicts)
        storeConflict(ConflictProtocol::initWithFactoryObject(stored));

    m_titleNumbersValid = false;
    makeTimeLines();
    // Rows may have been renumbered and parents changed.
    formWBSStrings();
    reloadTasks();
    // A free-standing copy is shown nowhere.
    if (m_document && m_document->project() == this)
        refreshViews();
}

ProjectArchiveData Project::archiveData() const
{
    ProjectArchiveData data;
    data.direction = m_direction;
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
    // Items and links in id order, so that equal plans store equally.
    std::map<qint64, const TaskProtocolMTG*> items;
    for (const auto& [id, item] : m_tasks)
        items.emplace(id, item.get());
    for (const auto& [id, item] : items)
        data.tasks.push_back(item->archiveData());
    std::map<qint64, const Relation*> links;
    for (const auto& [id, link] : m_relations)
        links.emplace(id, link.get());
    for (const auto& [id, link] : links)
        data.relations.push_back(link->archiveData());
    for (const auto& [id, record] : m_conflicts)
        data.conflicts.push_back(record->archiveData());
    data.showingResources = m_showingResources;
    data.filter = m_filter;
    return data;
}

void Project::refreshViews()
{
    if (ProjectViews* views = m_document ? m_document->views() : nullptr) {
        views->refreshTreeTasks();
        views->reloadData();
    }
}
