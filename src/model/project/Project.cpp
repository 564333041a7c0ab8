#include "Project.h"

#include "CVCalendar.h"
#include "ConflictProtocol.h"
#include "CVTimeLines.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>

namespace {

// How often one item may pass a change on within one pass: enough for an
// item reached again after an earlier predecessor moved, and a bound that
// ends the walk on a loop of links.
constexpr int MaxVisitsPerPass = 8;
// A pass that has walked this many items takes the order of the link graph.
constexpr std::size_t OrderedPassFrom = 64;

} // namespace

Project::Project(ProjectDocument* document)
    : m_document(document)
{
}

std::unique_ptr<CVCalendar> Project::standardCalendar(ProjectDocument* document)
{
    // Without a project calendar to copy, the standard week is spelled out:
    // Monday to Friday, 08:00-12:00 and 13:00-17:00.
    std::unique_ptr<CVCalendar> standard = CVCalendar::initWithDefaults(document);
    if (standard->weekDays().empty()) {
        standard->setWeekDays(standard->weekDaysFromOld());
        standard->refreshWeekIntervals();
    }
    return standard;
}

Project* Project::initWithDefaultsAndTitle(const QString& title, const ProjectSettings* settings,
                                           ProjectDocument* document)
{
    if (!document)
        return nullptr;
    // The constructors below take their ids from the document's project.
    document->setProject(std::make_unique<Project>(document));
    Project* project = document->project();
    project->m_title = title;
    CVCalendar* projectCalendar = nullptr;
    if (settings && settings->calendar()) {
        // Id 0 stays with the settings' own calendar.
        project->setCalendarCurID(1);
        projectCalendar = project->addCalendar(CVCalendar::newCalendarFromOldCalendar(*settings->calendar(), document), false);
    } else {
        projectCalendar = project->addCalendar(standardCalendar(document), false);
    }
    project->m_calendars.setCalendarUID(projectCalendar->uniqueID());
    project->addCalendar(CVCalendar::initWithDefaultsNight(document), false);
    project->addCalendar(CVCalendar::initWithDefaults24(document), false);
    project->makeTimeLines();
    project->m_startDate = project->m_timeLines->defaultStartDateForProject();
    project->m_duration = std::trunc(settings ? settings->oneWorkingDay() : 28800.0);
    project->m_endDate =
        project->m_timeLines->addWorkTimeIntervalDuration(nullptr, project->m_duration, *project->m_startDate, false, true)
            .resultDate;
    project->addNewTask(TaskProtocolMTG::Kind::Task, -1);
    project->reloadDates();
    project->addResource();
    project->reloadTasks();
    project->refreshViews();
    return project;
}

std::unique_ptr<Project> Project::initWithDocumentCalendars(ProjectDocument* document,
                                                            std::vector<std::unique_ptr<CVCalendar>> calendars,
                                                            qint64 baseCalendarID)
{
    auto project = std::make_unique<Project>(document);
    std::optional<qint64> firstBase;
    for (std::unique_ptr<CVCalendar>& calendar : calendars) {
        if (!calendar)
            continue;
        if (!firstBase && calendar->isBaseCalendar())
            firstBase = calendar->uniqueID();
        project->addCalendar(std::move(calendar), false);
    }
    if (baseCalendarID != -1 && !project->calendars().empty()) {
        project->m_calendars.setCalendarUID(baseCalendarID);
    } else if (firstBase && baseCalendarID == -1) {
        project->m_calendars.setCalendarUID(firstBase);
    } else {
        // A new calendar takes the document project's counter; this shell is
        // not that project yet, so the id is given here.
        // It takes an id none of the given calendars has.
        qint64 id = project->calendarCurID();
        for (const CVCalendar* calendar : project->calendars())
            id = std::max(id, calendar->uniqueID() + 1);
        auto standard = standardCalendar(document);
        standard->setUniqueID(id);
        project->setCalendarCurID(id + 1);
        project->m_calendars.setCalendarUID(project->addCalendar(std::move(standard), false)->uniqueID());
    }
    return project;
}

CVCalendar* Project::addCalendar(std::unique_ptr<CVCalendar> calendar, bool refreshLine)
{
    CVCalendar* stored = m_calendars.addCalendar(std::move(calendar));
    if (refreshLine && m_timeLines)
        m_timeLines->refreshCalendars();
    return stored;
}

std::unique_ptr<CVCalendar> Project::removeCalendar(qint64 id, bool refreshLine)
{
    std::unique_ptr<CVCalendar> removed = m_calendars.removeCalendar(id);
    if (refreshLine && m_timeLines)
        m_timeLines->refreshCalendars();
    return removed;
}

void Project::calendarsWasChanged(const std::vector<const CVCalendar*>& calendars)
{
    if (!m_timeLines || !m_timeLines->isUsedCalendars(calendars))
        return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_blockCalculatingCriticalPath = true;
    center.post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
    std::vector<TaskProtocolMTG*> ordered = TaskOrderings(*this).tasksSortedByWBS(items());
    m_timeLines->refreshAllWithCalendars(calendars);
    center.post(Notifications::RefrashLockAllDrawNotifications, false, m_document);
    center.post(Notifications::ReloadAllInGantView, QVariant(), m_document);
    center.post(Notifications::ReloadAllResourceView, QVariant(), m_document);
    // Backward, successors come later in the outline and anchor their
    // predecessors: they are placed first.
    if (m_direction != Direction::Forward)
        std::reverse(ordered.begin(), ordered.end());
    {
        ChangeScope scope(this);
        for (TaskProtocolMTG* item : ordered)
            item->enumerateStartDate();
    }
    m_blockCalculatingCriticalPath = false;
    calculatingCriticalPath(false);
}

ConflictProtocol* Project::conflict(qint64 id) const
{
    const auto found = m_conflicts.find(id);
    return found == m_conflicts.end() ? nullptr : found->second.get();
}

ConflictProtocol* Project::storeConflict(std::unique_ptr<ConflictProtocol> record)
{
    if (!record)
        return nullptr;
    const qint64 id = record->uniqueID();
    ConflictProtocol* stored = record.get();
    m_conflicts[id] = std::move(record);
    return stored;
}

quint64 Project::firstGraphVersion()
{
    static std::atomic<quint64> projects{0};
    return ++projects << 32;
}

Project::~Project()
{
    // Items, links and resources go before the engine they may reach.
    m_visibleRelations.clear();
    m_visibleTasks.clear();
    m_relations.clear();
    m_tasks.clear();
    m_resources.clear();
    m_timeLines.reset();
}

TaskProtocolMTG* Project::taskFromIDInt(qint64 id) const
{
    const auto found = m_tasks.find(id);
    return found == m_tasks.end() ? nullptr : found->second.get();
}

std::vector<TaskProtocolMTG*> Project::items() const
{
    std::vector<TaskProtocolMTG*> list;
    list.reserve(m_tasks.size());
    for (const auto& [id, item] : m_tasks)
        list.push_back(item.get());
    return list;
}

TaskProtocolMTG* Project::addTasksObject(std::unique_ptr<TaskProtocolMTG> item)
{
    const qint64 id = item->uniqueID();
    TaskProtocolMTG* stored = item.get();
    if (const auto replaced = m_tasks.find(id); replaced != m_tasks.end())
        noteTitle(replaced->second->title(), -1);
    m_tasks[id] = std::move(item);
    m_visibleTasks[id] = stored;
    noteTitle(stored->title(), 1);
    graphChanged();
    return stored;
}

const LoopCheck::LinkGraphOrder& Project::linkGraphOrder()
{
    if (!m_linkGraphOrder || m_linkGraphOrder->version() != m_graphVersion) {
        m_linkGraphOrder = std::make_shared<LoopCheck::LinkGraphOrder>(*this);
        m_linkGraphOrder->setVersion(m_graphVersion);
    }
    return *m_linkGraphOrder;
}

const LoopCheck::LinkGraphOrder* Project::currentLinkGraphOrder()
{
    if (m_linkGraphOrder && m_linkGraphOrder->version() == m_graphVersion)
        return m_linkGraphOrder.get();
    if (m_walkedWithoutOrder < m_tasks.size() + m_relations.size())
        return nullptr;
    m_walkedWithoutOrder = 0;
    return &linkGraphOrder();
}

void Project::graphLostStep()
{
    const bool current = m_linkGraphOrder && m_linkGraphOrder->version() == m_graphVersion;
    graphChanged();
    if (current)
        m_linkGraphOrder->setVersion(m_graphVersion);
}

void Project::graphGainedChild(qint64 groupID, qint64 childID)
{
    const bool current = m_linkGraphOrder && m_linkGraphOrder->version() == m_graphVersion;
    graphChanged();
    if (current && m_linkGraphOrder->fits(LoopCheck::Move{childID, groupID}))
        m_linkGraphOrder->setVersion(m_graphVersion);
}

void Project::keepLinkGraphOrder(const LoopCheck::Move& move, quint64 versionBefore)
{
    // Removed links only take steps away; the move's two new steps must go
    // later in the order.
    if (m_linkGraphOrder && m_linkGraphOrder->version() == versionBefore && m_linkGraphOrder->fits(move))
        m_linkGraphOrder->setVersion(m_graphVersion);
}

void Project::keepLinkGraphOrderAfterLink(qint64 from, qint64 to, quint64 versionBefore)
{
    if (m_linkGraphOrder && m_linkGraphOrder->version() == versionBefore && m_linkGraphOrder->fitsLink(from, to))
        m_linkGraphOrder->setVersion(m_graphVersion);
}

void Project::addTasksObjects(std::vector<std::unique_ptr<TaskProtocolMTG>> items)
{
    for (std::unique_ptr<TaskProtocolMTG>& item : items) {
        if (item)
            addTasksObject(std::move(item));
    }
}

void Project::reloadTasks()
{
    std::map<qint64, TaskProtocolMTG*> shown;
    for (qint64 id : filteredTaskIDs())
        shown.emplace(id, m_tasks.at(id).get());
    if (shown == m_visibleTasks)
        return;
    m_visibleTasks = std::move(shown);
    reloadRelations();
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
}

void Project::reloadRelations()
{
    std::map<qint64, Relation*> shown;
    for (const auto& [id, link] : m_relations) {
        if (m_visibleTasks.count(link->from()) && m_visibleTasks.count(link->to()))
            shown.emplace(id, link.get());
    }
    if (shown != m_visibleRelations)
        m_visibleRelations = std::move(shown);
}

Relation* Project::relation(qint64 id) const
{
    const auto found = m_relations.find(id);
    return found == m_relations.end() ? nullptr : found->second.get();
}

Relation* Project::addRelation(std::unique_ptr<Relation> relation)
{
    graphChanged();
    const qint64 id = relation->uniqueID();
    Relation* stored = relation.get();
    m_relations[id] = std::move(relation);
    if (m_visibleTasks.count(stored->from()) && m_visibleTasks.count(stored->to()))
        m_visibleRelations[id] = stored;
    else
        m_visibleRelations.erase(id);
    return stored;
}

Relation* Project::addRelationXML(std::unique_ptr<Relation> relation)
{
    graphChanged();
    const qint64 id = relation->uniqueID();
    Relation* stored = relation.get();
    m_relations[id] = std::move(relation);
    if (m_visibleRelations.size() != m_relations.size() || !m_visibleRelations.count(id)) {
        m_visibleRelations.clear();
        for (const auto& [linkID, link] : m_relations)
            m_visibleRelations.emplace(linkID, link.get());
    }
    return stored;
}

Relation* Project::addRelationID(std::unique_ptr<Relation> relation)
{
    graphChanged();
    const qint64 id = relation->uniqueID();
    Relation* stored = relation.get();
    m_relations[id] = std::move(relation);
    m_visibleRelations[id] = stored;
    return stored;
}

std::unique_ptr<Relation> Project::removeRelationID(qint64 id)
{
    const auto found = m_relations.find(id);
    if (found == m_relations.end())
        return nullptr;
    std::unique_ptr<Relation> removed = std::move(found->second);
    m_relations.erase(found);
    graphLostStep();
    m_visibleRelations.erase(id);
    return removed;
}

void Project::removeRelation(qint64 id)
{
    // Out of the stores first; then the link leaves its items, which
    // re-date, and goes.
    const std::unique_ptr<Relation> link = removeRelationID(id);
    if (!link)
        return;
    link->killSelf();
    NotificationCenter::defaultCenter().post(Notifications::RemoveRelation, id, m_document);
}

ResourcesProtocolGSME* Project::resourceFromID(qint64 id) const
{
    const auto found = m_resources.find(id);
    return found == m_resources.end() ? nullptr : found->second.get();
}

std::vector<ResourcesProtocolGSME*> Project::projectResources() const
{
    std::vector<ResourcesProtocolGSME*> list;
    list.reserve(m_resourceOrder.size());
    for (qint64 id : m_resourceOrder)
        list.push_back(m_resources.at(id).get());
    return list;
}

ResourcesProtocolGSME* Project::addResourcesObject(std::unique_ptr<ResourcesProtocolGSME> resource)
{
    const qint64 id = resource->resourceID();
    ResourcesProtocolGSME* stored = resource.get();
    if (m_resources.find(id) == m_resources.end())
        m_resourceOrder.push_back(id);
    m_resources[id] = std::move(resource);
    return stored;
}

void Project::addResourcesObjects(std::vector<std::unique_ptr<ResourcesProtocolGSME>> resources)
{
    for (std::unique_ptr<ResourcesProtocolGSME>& resource : resources) {
        if (resource)
            addResourcesObject(std::move(resource));
    }
}

qint64 Project::addResource()
{
    auto* person = static_cast<Staff*>(addResourcesObject(Staff::initWithDefaultsAndTitle(newResourceName(), m_document)));
    const qint64 id = person->uniqueID();
    // The person's own calendar follows the project calendar.
    std::unique_ptr<CVCalendar> own = CVCalendar::initWithResource(*person, m_document);
    person->setCalendarID(own->uniqueID());
    addCalendar(std::move(own), true);
    NotificationCenter::defaultCenter().post(Notifications::ChangeResourcesCount, QVariant(), m_document);
    return id;
}

void Project::removeResource(qint64 id)
{
    ResourcesProtocolGSME* resource = resourceFromID(id);
    if (!resource)
        return;
    const std::vector<qint64> assigned(resource->tasks().begin(), resource->tasks().end());
    if (auto* person = ResourcesProtocolGSME::asStaff(resource); person && person->calendarID()) {
        // Only the person's own calendar goes: not the project calendar, not
        // a base calendar, nothing another calendar follows or another
        // resource uses.
        const qint64 calendarID = *person->calendarID();
        const CVCalendar* own = m_calendars.calendar(calendarID);
        const bool shared = std::any_of(m_resources.begin(), m_resources.end(), [&](const auto& entry) {
            const auto* other = ResourcesProtocolGSME::asStaff(entry.second.get());
            return other && other != person && other->calendarID() == calendarID;
        });
        const std::vector<CVCalendar*> calendars = m_calendars.calendars();
        const bool followed = std::any_of(calendars.begin(), calendars.end(),
                                          [&](const CVCalendar* c) { return c->baseCalendarID() == calendarID; });
        if (own && !own->isBaseCalendar() && calendarID != m_calendars.calendarUID() && !shared && !followed)
            removeCalendar(calendarID, true);
    }
    {
        ChangeScope scope(this);
        for (qint64 itemID : assigned) {
            if (TaskProtocolMTG* item = taskFromIDInt(itemID))
                item->removeResourceWithID(id);
        }
    }
    m_resources.erase(id);
    m_resourceOrder.erase(std::remove(m_resourceOrder.begin(), m_resourceOrder.end(), id), m_resourceOrder.end());
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QVariantList ids;
    for (qint64 itemID : assigned)
        ids.append(itemID);
    center.post(Notifications::ChangeResourcesCount, ids, m_document);
    const auto shown = std::find(m_showingResources.begin(), m_showingResources.end(), id);
    if (shown != m_showingResources.end()) {
        m_showingResources.erase(shown);
        center.post(Notifications::ReloadAllResourceView, QVariant(), m_document);
    }
}

CVCalendar* Project::calendaFromID(qint64 id, bool usedCopyCalendar) const
{
    return m_calendars.calendaFromID(id, usedCopyCalendar);
}

namespace {

// Free titles "word n": the first n in 1 .. counter - 1 that no title takes,
// else counter + 1. Titles are read once each; only those of the exact form
// "word n" (n written as a plain decimal) mark their number taken.
class TitleNumbers {
public:
    TitleNumbers(QString word, qint64 counter)
        : m_word(std::move(word))
        , m_counter(counter)
        , m_taken(static_cast<size_t>(std::max<qint64>(counter, 0)), false)
    {
    }

    void see(const QString& title)
    {
        const qsizetype prefix = m_word.size() + 1;
        const qsizetype digits = title.size() - prefix;
        if (digits < 1 || digits > 18 || !title.startsWith(m_word) || title.at(m_word.size()) != QLatin1Char(' '))
            return;
        if (title.at(prefix) == QLatin1Char('0'))
            return;
        qint64 n = 0;
        for (qsizetype i = prefix; i < title.size(); ++i) {
            const QChar c = title.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return;
            n = n * 10 + (c.unicode() - '0');
        }
        if (n < static_cast<qint64>(m_taken.size()))
            m_taken[static_cast<size_t>(n)] = true;
    }

    QString first() const
    {
        for (qint64 n = 1; n < m_counter; ++n) {
            if (!m_taken[static_cast<size_t>(n)])
                return m_word + QLatin1Char(' ') + QString::number(n);
        }
        return m_word + QLatin1Char(' ') + QString::number(m_counter + 1);
    }

private:
    QString m_word;
    qint64 m_counter;
    std::vector<bool> m_taken;
};

} // namespace

QString Project::newCaledarName() const
{
    TitleNumbers numbers(QCoreApplication::translate("Project", "Calendar"), m_calendars.calendarCurID());
    for (const CVCalendar* copy : m_calendars.workingCopies()) {
        if (copy->title())
            numbers.see(*copy->title());
    }
    return numbers.first();
}

namespace {

// "word n" split into the word and n (written in plain decimal without a
// leading zero); false for any other title.
bool splitNumberedTitle(const QString& title, QString& word, qint64& number)
{
    const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
    const qsizetype digits = title.size() - space - 1;
    if (space < 0 || digits < 1 || digits > 18 || title.at(space + 1) == QLatin1Char('0'))
        return false;
    qint64 n = 0;
    for (qsizetype i = space + 1; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    word = title.left(space);
    number = n;
    return true;
}

} // namespace

void Project::noteTitle(const QString& title, int delta) const
{
    QString word;
    qint64 number = 0;
    if (!m_titleNumbersValid || !splitNumberedTitle(title, word, number))
        return;
    TitleNumbersInUse& inUse = m_titleNumbers[word];
    int& count = inUse.taken[number];
    count += delta;
    if (count <= 0) {
        inUse.taken.erase(number);
        inUse.firstFree = std::min(inUse.firstFree, number);
    }
}

void Project::itemTitleChanged(const QString& old, const QString& title)
{
    noteTitle(old, -1);
    noteTitle(title, 1);
}

QString Project::newTaskName(const QString& word) const
{
    if (!m_titleNumbersValid) {
        m_titleNumbers.clear();
        m_titleNumbersValid = true;
        for (const auto& [id, item] : m_tasks)
            noteTitle(item->title(), 1);
    }
    // The first number from 1 up to the id counter that no title takes,
    // else one more than the counter.
    TitleNumbersInUse& inUse = m_titleNumbers[word];
    while (inUse.taken.count(inUse.firstFree))
        ++inUse.firstFree;
    const qint64 number = inUse.firstFree < m_taskCurID ? inUse.firstFree : m_taskCurID + 1;
    return word + QLatin1Char(' ') + QString::number(number);
}

QString Project::newResourceName() const
{
    TitleNumbers numbers(QCoreApplication::translate("Project", "Resource"), m_resourceCurID);
    for (const auto& [id, resource] : m_resources)
        numbers.see(resource->resourceTitle());
    return numbers.first();
}

std::vector<qint64> Project::taskIDsWithTaskObjects(const std::vector<TaskProtocolMTG*>& items)
{
    std::vector<qint64> ids;
    ids.reserve(items.size());
    for (const TaskProtocolMTG* item : items) {
        if (item)
            ids.push_back(item->uniqueID());
    }
    return ids;
}

std::vector<TaskProtocolMTG*> Project::taskObjectsWithTaskIDs(const std::vector<qint64>& ids) const
{
    std::vector<TaskProtocolMTG*> list;
    list.reserve(ids.size());
    for (qint64 id : ids) {
        if (TaskProtocolMTG* item = taskFromIDInt(id))
            list.push_back(item);
    }
    return list;
}

WorkTimeStaff* Project::staffFromID(qint64 id) const
{
    return ResourcesProtocolGSME::asStaff(resourceFromID(id));
}

std::vector<WorkTimeStaff*> Project::projectStaff() const
{
    std::vector<WorkTimeStaff*> list;
    for (qint64 id : m_resourceOrder) {
        if (auto* staff = ResourcesProtocolGSME::asStaff(m_resources.at(id).get()))
            list.push_back(staff);
    }
    return list;
}

std::vector<WorkTimeItem*> Project::projectTasks() const
{
    std::vector<WorkTimeItem*> list;
    list.reserve(m_tasks.size());
    for (const auto& [id, item] : m_tasks)
        list.push_back(item.get());
    return list;
}

void Project::makeTimeLines()
{
    m_timeLines = CVTimeLines::initWithNewDocument(m_document);
}

void Project::setTimeLines(std::unique_ptr<CVTimeLines> timeLines)
{
    m_timeLines = std::move(timeLines);
}

std::unique_ptr<CVTimeLines> Project::takeTimeLines()
{
    return std::move(m_timeLines);
}

void Project::xmlAddTimeLine()
{
    makeTimeLines();
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    m_duration = std::trunc(settings ? settings->oneWorkingDay() : 28800.0);
    if (!m_startDate)
        return;
    const std::optional<double> end =
        m_timeLines->addWorkTimeIntervalDuration(nullptr, m_duration, *m_startDate, false, true).resultDate;
    if (end)
        endDate(*end);
}

std::optional<double> Project::minStartDate()
{
    return m_direction != Direction::Backward ? m_startDate : std::nullopt;
}

std::optional<double> Project::maxEndDate()
{
    return m_direction != Direction::Forward ? m_endDate : std::nullopt;
}

void Project::reloadDates()
{
    if (m_direction == Direction::Forward)
        findEndDateFromTasks();
    else if (m_direction == Direction::Backward)
        findStartDateFromTasks();
    else
        qWarning("Is out of range in %s", Q_FUNC_INFO);
}

void Project::calculatingCriticalPath(bool afterStructureChange)
{
    if (m_blockCalculatingCriticalPath)
        return;
    // A command of many steps holds the plan's roll-up until it ends here.
    if (m_projectDirty && m_scopeDepth == 0) {
        m_projectDirty = false;
        reloadDates();
    }
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings || !settings->criticalPathEnabled())
        return;
    // Within a change the path is worked out once, when the change ends and
    // every date has settled.
    if (m_scopeDepth > 0) {
        m_criticalPathPending = true;
        m_criticalPathRebuild = m_criticalPathRebuild || afterStructureChange;
        return;
    }
    // The open end of the plan follows its items first.
    if (m_direction == Direction::Forward) {
        findEndDateFromTasks();
        settings->criticalPath().criticalPathDirectionForward(afterStructureChange);
    } else {
        findStartDateFromTasks();
        settings->criticalPath().criticalPathDirectionBackward(afterStructureChange);
    }
    if (ProjectViews* views = m_document->views())
        views->reDrawAllRow();
}

Project::ChangeScope::ChangeScope(Project* project)
    : m_project(project)
{
    if (m_project && m_project->m_scopeDepth++ == 0 && !m_project->m_draining)
        m_project->m_passVisits.clear();
}

Project::ChangeScope::~ChangeScope()
{
    if (m_project && --m_project->m_scopeDepth == 0)
        m_project->flush();
}

void Project::refreshRelations(TaskProtocolMTG& item, bool newPass)
{
    // The scope comes first: opening the outermost one starts a new pass.
    ChangeScope scope(this);
    if (newPass && !m_draining)
        m_passVisits.clear();
    const qint64 id = item.uniqueID();
    // An item still waiting passes its latest dates on when its turn comes.
    if ((m_draining || m_passesHeld) && m_waiting.count(id))
        return;
    int& visits = m_passVisits[id];
    if (visits >= MaxVisitsPerPass)
        return;
    ++visits;
    m_waiting.insert(id);
    m_propagation.push_back(Waiting{propagationRank(id), m_propagationSequence++, id});
    std::push_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
    if (m_draining || m_passesHeld)
        return;
    drainPropagation(std::numeric_limits<int>::max());
}

void Project::drainPropagation(int belowRank)
{
    // A work list rather than recursion: a chain of any length is walked
    // without deepening the stack. Items take their turns in the order of
    // the link graph, so that an item passes its dates on once all it
    // follows has settled; a wide change would otherwise pass each item on
    // again for every path that reaches it.
    const bool wasDraining = m_draining;
    m_draining = true;
    std::size_t walked = 0;
    while (!m_propagation.empty() && m_propagation.front().rank < belowRank) {
        if (++walked == OrderedPassFrom && !m_propagationOrder)
            orderPropagation();
        std::pop_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
        const qint64 next = m_propagation.back().id;
        m_propagation.pop_back();
        m_waiting.erase(next);
        if (TaskProtocolMTG* each = taskFromIDInt(next))
            each->refreshRelationsForDirection();
    }
    m_draining = wasDraining;
    if (m_propagation.empty() && !m_draining && !m_passesHeld) {
        // The pass is over: the visits that end a walk on a loop of links
        // count afresh in the next, even within one command. The roll-ups
        // at the command's end count theirs together, as a group's new
        // dates and its links may move each other again.
        if (!m_flushing)
            m_passVisits.clear();
        m_propagationOrder.reset();
        m_propagationSequence = 0;
    }
}

namespace {
bool passHoldingAllowed = true;
} // namespace

void Project::setPassHolding(bool allowed)
{
    passHoldingAllowed = allowed;
}

bool Project::holdPasses()
{
    if (!passHoldingAllowed)
        return false;
    // Holding needs the order of the graph as it is, to tell what must
    // settle before an item is read.
    if (m_passesHeld || m_draining || !m_propagation.empty())
        return false;
    const LoopCheck::LinkGraphOrder* order = currentLinkGraphOrder();
    if (!order || !order->valid())
        return false;
    m_propagationOrder = m_linkGraphOrder;
    m_passesHeld = true;
    return true;
}

void Project::settlePassesBefore(std::initializer_list<qint64> ids)
{
    if (!m_passesHeld)
        return;
    // An item the order does not know could rest on anything.
    int rank = std::numeric_limits<int>::min();
    for (qint64 id : ids) {
        const bool known = m_propagationOrder && m_propagationOrder->entry(id);
        rank = std::max(rank, known ? propagationRank(id) : std::numeric_limits<int>::max());
    }
    drainPropagation(rank);
}

void Project::releasePasses()
{
    if (!m_passesHeld)
        return;
    m_passesHeld = false;
    drainPropagation(std::numeric_limits<int>::max());
}

int Project::propagationRank(qint64 id) const
{
    if (!m_propagationOrder)
        return 0;
    // Forward, a successor's entry comes after its predecessor's exit and a
    // child's entry after its group's; backward the exits, the other way.
    if (m_direction == Direction::Backward) {
        const std::optional<int> exit = m_propagationOrder->exit(id);
        return exit ? -*exit : std::numeric_limits<int>::min();
    }
    return m_propagationOrder->entry(id).value_or(std::numeric_limits<int>::min());
}

void Project::orderPropagation()
{
    linkGraphOrder();
    if (!m_linkGraphOrder->valid())
        return;
    // Held apart: a check during the pass may make the project's order anew.
    m_propagationOrder = m_linkGraphOrder;
    for (Waiting& each : m_propagation)
        each.rank = propagationRank(each.id);
    std::make_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
}

void Project::requestReloadDates(qint64 fatherID)
{
    auto* group = fatherID >= 0 ? TaskProtocolMTG::asGroup(taskFromIDInt(fatherID)) : nullptr;
    if (m_scopeDepth == 0 && (group || !m_blockCalculatingCriticalPath)) {
        if (group)
            group->reloadDates();
        else
            reloadDates();
        return;
    }
    if (!group) {
        m_projectDirty = true;
        return;
    }
    if (m_dirtyFatherIDs.insert(fatherID).second)
        m_dirtyFathers.insert({outlineDepth(*group), fatherID});
}

int Project::outlineDepth(const TaskProtocolMTG& item) const
{
    int depth = 0;
    for (const TaskProtocolMTG* up = &item; up->father() >= 0 && depth < 10000; ++depth) {
        up = taskFromIDInt(up->father());
        if (!up)
            break;
    }
    return depth;
}

bool Project::deferCostRollUp(qint64 groupID)
{
    if (m_scopeDepth == 0 || groupID == m_summingCostOf)
        return false;
    const TaskProtocolMTG* group = taskFromIDInt(groupID);
    if (!group)
        return false;
    if (m_dirtyCostIDs.insert(groupID).second)
        m_dirtyCosts.insert({outlineDepth(*group), groupID});
    return true;
}

void Project::requestResourceReload(qint64 resourceID)
{
    if (m_scopeDepth == 0) {
        if (ResourcesProtocolGSME* resource = resourceFromID(resourceID))
            resource->reloadDatas();
        return;
    }
    m_dirtyResources.insert(resourceID);
}

void Project::flush()
{
    // Requests made while flushing are collected and handled by this loop.
    ++m_scopeDepth;
    const bool wasFlushing = m_flushing;
    m_flushing = true;
    // While a command of many steps holds the critical path, the plan's
    // roll-up (a scan of all items) waits for its end as well.
    const auto projectDue = [this] { return m_projectDirty && !m_blockCalculatingCriticalPath; };
    while (!m_dirtyFathers.empty() || projectDue() || !m_dirtyResources.empty() || !m_dirtyCosts.empty()) {
        if (!m_dirtyFathers.empty()) {
            // Deepest groups first: their parents then roll up once.
            const auto deepest = std::prev(m_dirtyFathers.end());
            const qint64 id = deepest->second;
            m_dirtyFathers.erase(deepest);
            m_dirtyFatherIDs.erase(id);
            if (auto* group = TaskProtocolMTG::asGroup(taskFromIDInt(id)))
                group->reloadDates();
            continue;
        }
        if (projectDue()) {
            m_projectDirty = false;
            reloadDates();
            continue;
        }
        if (!m_dirtyCosts.empty() && m_dirtyResources.empty()) {
            // Deepest first, as the dates: a parent sums its children once.
            const auto deepest = std::prev(m_dirtyCosts.end());
            const qint64 id = deepest->second;
            m_dirtyCosts.erase(deepest);
            m_dirtyCostIDs.erase(id);
            if (TaskProtocolMTG* group = taskFromIDInt(id)) {
                const qint64 outer = m_summingCostOf;
                m_summingCostOf = id;
                group->recalculateResourcesCost();
                m_summingCostOf = outer;
            }
            continue;
        }
        const std::set<qint64> resources = std::move(m_dirtyResources);
        m_dirtyResources.clear();
        for (qint64 id : resources) {
            if (ResourcesProtocolGSME* resource = resourceFromID(id))
                resource->reloadDatas();
        }
    }
    m_flushing = wasFlushing;
    --m_scopeDepth;
    if (m_criticalPathPending) {
        const bool rebuild = m_criticalPathRebuild;
        m_criticalPathPending = false;
        m_criticalPathRebuild = false;
        calculatingCriticalPath(rebuild);
    }
}
