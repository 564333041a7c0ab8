/*
 * Keeps a plan's items, links, resources and calendars under their ids, along with the smaller
 * maps of items and links now shown. The add and remove methods change a store together with what
 * is derived from it: the slots for quick lookup, the shown maps, the free-title numbers and the
 * notes about the graph. Dates come from the time lines, which must exist before a date is worked
 * out. A change ends in calculatingCriticalPath, which first rolls the open end of the plan up
 * from its items, then runs the pass and stamps its inputs, so that later questions can tell
 * whether the marks still stand.
 */
#include "Project.h"

#include "CVCalendar.h"
#include "ConflictProtocol.h"
#include "IDOrder.h"
#include "CriticalMarks.h"
#include "CriticalPathBlock.h"
#include "CVTimeLines.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "TimeLinesHandOver.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_set>
#include <cmath>
#include <limits>

Project::Project(ProjectDocument* document)
    : m_document(document)
{
}

std::unique_ptr<CVCalendar> Project::standardCalendar(ProjectDocument* document)
{
    // Without a project calendar to copy, the standard week is spelled out:
    // Monday to Friday, 08:00-12:00 and 13:00-17:00.
    std::unique_ptr<CVCalendar> standard = CVCalendar::initWithDefaults(document);
    // A calendar that came with week days is left alone; only an empty one is filled, and its
    // intervals are refreshed after the days are set because they follow from them.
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
    // The fraction is cut before the end is worked out, so the stored duration and end agree:
    // 28800.7 is kept as 28800 and the end is placed with 28800.
    project->m_duration = std::trunc(settings ? settings->oneWorkingDay() : 28800.0);
    project->m_endDate =
        project->m_timeLines->addWorkTimeIntervalDuration(nullptr, project->m_duration, *project->m_startDate, false, true)
            .resultDate;
    project->addNewTask(TaskType::Task, -1);
    // The end set above is only a first value: now that the plan has an item, its open end is
    // found again from that item.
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
        // The id is read here because the next step moves the calendar into the project and leaves
        // this pointer empty.
        if (!firstBase && calendar->isBaseCalendar())
            firstBase = calendar->uniqueID();
        project->addCalendar(std::move(calendar), false);
    }
    // An id other than -1 is taken as the project calendar whenever at least one calendar was
    // given. With -1 the first base calendar in the given order is chosen. What remains, no
    // calendar at all or -1 with no base calendar among them, gets a standard one.
    if (baseCalendarID != -1 && !project->calendars().empty()) {
        project->m_calendars.setCalendarUID(baseCalendarID);
    } else if (firstBase && baseCalendarID == -1) {
        project->m_calendars.setCalendarUID(firstBase);
    } else {
        // A new calendar takes the document project's counter; this shell is
        // not that project yet, so the id is given here.
        // It takes an id none of the given calendars has.
        qint64 id = project->calendarCurID();
        // With calendars 0 and 4 and a counter of 2, the id rises to 1, stays at the counter's 2,
        // then becomes 5; the new calendar takes 5 and the counter goes on to 6.
        for (const CVCalendar* calendar : project->calendars())
            id = std::max(id, calendar->uniqueID() + 1);
        auto standard = standardCalendar(document);
        standard->setUniqueID(id);
        project->setCalendarCurID(id + 1);
        project->m_calendars.setCalendarUID(project->addCalendar(std::move(standard), false)->uniqueID());
    }
    return project;
}

// The store takes ownership and the returned pointer is only borrowed. Callers that build a plan
// pass false for `refreshLine`, as the lines do not exist yet or are made afterwards.
CVCalendar* Project::addCalendar(std::unique_ptr<CVCalendar> calendar, bool refreshLine)
{
    CVCalendar* stored = m_calendars.addCalendar(std::move(calendar));
    if (refreshLine && m_timeLines)
        m_timeLines->refreshCalendars();
    return stored;
}

std::unique_ptr<CVCalendar> Project::removeCalendar(qint64 id, bool refreshLine)
{
    // The calendar is held here while the lines refresh, so it is still alive when they let go of
    // it; the caller then decides how long it lives.
    std::unique_ptr<CVCalendar> removed = m_calendars.removeCalendar(id);
    if (refreshLine && m_timeLines)
        m_timeLines->refreshCalendars();
    return removed;
}

// Refreshes the lines, gathers the calendars whose working time may differ now, and re-dates the
// plan only if that can matter. Without time lines there is nothing to re-date and it returns at
// once.
void Project::calendarsWasChanged(const std::vector<const CVCalendar*>& calendars,
                                  std::optional<qint64> oldProjectCalendar, std::optional<qint64> newProjectCalendar)
{
    if (!m_timeLines)
        return;
    m_timeLines->refreshCalendars();
    std::vector<const CVCalendar*> changed = calendars;
    // When the plan changes its project calendar, both the old and the new one count as changed,
    // even if neither was edited itself. An id that no longer has a calendar is passed over.
    if (oldProjectCalendar != newProjectCalendar) {
        if (const CVCalendar* now = newProjectCalendar ? m_calendars.calendar(*newProjectCalendar) : nullptr)
            changed.push_back(now);
        if (const CVCalendar* before = oldProjectCalendar ? m_calendars.calendar(*oldProjectCalendar) : nullptr)
            changed.push_back(before);
    }
    // A person's calendar that follows a changed base calendar changes too.
    std::unordered_set<qint64> seen;
    for (const CVCalendar* calendar : changed)
        seen.insert(calendar->uniqueID());
    // `given` is fixed before the loop, so followers are added for the calendars that came in but
    // not for followers found here. Elements are reached by index because push_back may move the
    // vector's storage. `seen` keeps a follower from being added when its id is already listed.
    for (std::size_t i = 0, given = changed.size(); i < given; ++i) {
        for (const CVCalendar* follower : changed[i]->followers()) {
            if (seen.insert(follower->uniqueID()).second)
                changed.push_back(follower);
        }
    }
    // With the same project calendar before and after, a change to calendars the lines do not use
    // leaves all dates as they are. A switch of the project calendar skips this test and always
    // re-dates.
    if (oldProjectCalendar == newProjectCalendar && !m_timeLines->isUsedCalendars(changed))
        return;
    reDateWithCalendars(changed);
}

// Passing the same id as old and new says that the project calendar was not switched, so only the
// use of the given calendars decides whether the plan is re-dated.
void Project::calendarsWasChanged(const std::vector<const CVCalendar*>& calendars)
{
    calendarsWasChanged(calendars, m_calendars.calendarUID(), m_calendars.calendarUID());
}

void Project::reDateWithCalendars(const std::vector<const CVCalendar*>& calendars)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // While this is set, calculatingCriticalPath returns at its first line. The items below move
    // one after another, and the path is wanted once, from their final dates.
    m_blockCalculatingCriticalPath = true;
    center.post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
    std::vector<TaskProtocolMTG*> ordered = TaskOrderings(*this).tasksSortedByWBS(items());
    // The lines take up the changed calendars before any item is placed, as the items' new dates
    // are worked out on them.
    m_timeLines->refreshAllWithCalendars(calendars);
    center.post(Notifications::RefrashLockAllDrawNotifications, false, m_document);
    center.post(Notifications::ReloadAllInGantView, QVariant(), m_document);
    center.post(Notifications::ReloadAllResourceView, QVariant(), m_document);
    // Backward, successors come later in the outline and anchor their
    // predecessors: they are placed first.
    if (m_direction != Direction::Forward)
        std::reverse(ordered.begin(), ordered.end());
    {
        // The inner braces end the scope before the block on the critical path is lifted, so a
        // request made as the scope closes is still turned away and the call at the end does the
        // work once.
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
    // A record whose id is already in use takes the earlier one's place.
    m_conflicts[id] = std::move(record);
    return stored;
}

Project::~Project()
{
    // Items, links and resources go before the engine they may reach.
    m_visibleRelations.clear();
    // The shown maps and the slots refer to objects owned by the stores, so they are emptied
    // before the owners are.
    m_visibleTasks.clear();
    m_relationSlots.clear();
    m_taskSlots.clear();
    m_relations.clear();
    m_tasks.clear();
    m_resources.clear();
    m_timeLines.reset();
}

TaskProtocolMTG* Project::taskFromIDInt(qint64 id) const
{
    return m_taskSlots.find(m_tasks, id);
}

std::vector<TaskProtocolMTG*> Project::items() const
{
    std::vector<TaskProtocolMTG*> list;
    list.reserve(m_tasks.size());
    // The map is sorted by id, so the list comes in rising id order, not in outline order;
    // reDateWithCalendars sorts it for that reason.
    for (const auto& [id, item] : m_tasks)
        list.push_back(item.get());
    return list;
}

TaskProtocolMTG* Project::addTasksObject(std::unique_ptr<TaskProtocolMTG> item)
{
    const qint64 id = item->uniqueID();
    // Ids stay below their counter, which hands out the next one.
    Q_ASSERT(id >= 0 && id < m_taskCurID);
    TaskProtocolMTG* stored = item.get();
    const auto replaced = m_tasks.find(id);
    const bool added = replaced == m_tasks.end();
    // The old title is counted out before the assignment below destroys the item that holds it.
    // Its number becomes free unless another item has the same title.
    if (!added)
        m_titleNumbers.note(replaced->second->title(), -1);
    m_tasks[id] = std::move(item);
    // The slots are told once the map has changed, because they are handed the map as it now
    // stands. The link stores follow the same order, after an erase too.
    m_taskSlots.note(m_tasks, id);
    // A new item is noted; one put in another's place is found anew.
    itemStored(id, added);
    // The item is shown at once without asking the filter; the next reloadTasks hides it if the
    // filter leaves it out. Writing the entry also replaces a pointer to an item stored earlier
    // under this id.
    m_visibleTasks[id] = stored;
    m_titleNumbers.note(stored->title(), 1);
    graphChanged();
    return stored;
}

void Project::addTasksObjects(std::vector<std::unique_ptr<TaskProtocolMTG>> items)
{
    // Empty pointers are passed over here because addTasksObject reads the item's id without a
    // check.
    for (std::unique_ptr<TaskProtocolMTG>& item : items) {
        if (item)
            addTasksObject(std::move(item));
    }
}

namespace {
// A map built from pairs put in key order, each placed at the end without a
// search.
template <typename T>
std::map<qint64, T*> mapOfSorted(std::vector<std::pair<qint64, T*>>& pairs)
{
    putInIDOrder(pairs);
    std::map<qint64, T*> map;
    for (const auto& [id, value] : pairs)
        map.emplace_hint(map.end(), id, value);
    return map;
}
} // namespace

void Project::reloadTasks()
{
    std::vector<std::pair<qint64, TaskProtocolMTG*>> pairs;
    const std::vector<qint64> ids = filteredTaskIDs();
    pairs.reserve(ids.size());
    // Each id from the filter must be in the store: at() throws for one that is not.
    for (qint64 id : ids)
        pairs.emplace_back(id, m_tasks.at(id).get());
    std::map<qint64, TaskProtocolMTG*> shown = mapOfSorted(pairs);
    // Ids and pointers are both compared, so an item put in another's place counts as a change.
    // When nothing differs, the shown links stay as they are and no view is told to reload.
    if (shown == m_visibleTasks)
        return;
    m_visibleTasks = std::move(shown);
    reloadRelations();
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
}

void Project::reloadRelations()
{
    // With every item shown, every link is: no end needs looking up.
    const bool allShown = m_visibleTasks.size() == m_tasks.size();
    std::vector<std::pair<qint64, Relation*>> pairs;
    pairs.reserve(m_relations.size());
    for (const auto& [id, link] : m_relations) {
        // A link needs both ends shown: with items 1 and 2 shown and 3 hidden, the link from 1 to
        // 2 is listed and the one from 2 to 3 is not.
        if (allShown || (m_visibleTasks.count(link->from()) && m_visibleTasks.count(link->to())))
            pairs.emplace_back(id, link.get());
    }
    std::map<qint64, Relation*> shown = mapOfSorted(pairs);
    if (shown != m_visibleRelations)
        m_visibleRelations = std::move(shown);
}

Relation* Project::relation(qint64 id) const
{
    return m_relationSlots.find(m_relations, id);
}

Relation* Project::visibleRelation(qint64 id) const
{
    // The shown links are some of the stored ones: as many means all.
    if (m_visibleRelations.size() == m_relations.size())
        return relation(id);
    const auto found = m_visibleRelations.find(id);
    return found == m_visibleRelations.end() ? nullptr : found->second;
}

// With a counter of 7, a stored link may have an id from 0 to 6 and a trial link also 7. These are
// assertions only: a build with QT_NO_DEBUG checks nothing, and the callers must keep the rule
// themselves.
void Project::checkNewRelation(const Relation& relation, bool trial) const
{
    // A link's ends exist and its id stays below its counter; a trial link
    // borrows the next id without taking it.
    Q_ASSERT(relation.uniqueID() >= 0 && relation.uniqueID() < m_relationCurID + (trial ? 1 : 0));
    Q_UNUSED(trial);
    Q_ASSERT(taskFromIDInt(relation.from()) && taskFromIDInt(relation.to()));
    Q_UNUSED(relation);
}

// Takes ownership and shows the link only if both its items are shown. A link under a new id
// changes the graph by a single step, which spares reading the whole graph again.
Relation* Project::addRelation(std::unique_ptr<Relation> relation)
{
    // A link stored over another under its id takes the old one's ends
    // with it: the graph is read whole then.
    if (m_relations.count(relation->uniqueID()))
        graphChanged();
    else
        graphLinkStep(relation->from(), relation->to(), true);
    const qint64 id = relation->uniqueID();
    checkNewRelation(*relation);
    Relation* stored = relation.get();
    m_relations[id] = std::move(relation);
    m_relationSlots.note(m_relations, id);
    // The erase matters when a link replaces a shown one under the same id and its own ends are
    // not both shown: the old entry would still point to the destroyed link.
    if (m_visibleTasks.count(stored->from()) && m_visibleTasks.count(stored->to()))
        m_visibleRelations[id] = stored;
    else
        m_visibleRelations.erase(id);
    return stored;
}

// Unlike addRelation, this does not ask which items are shown. A link under a new id makes the two
// counts differ, and the shown map is then filled from the whole store.
Relation* Project::addRelationXML(std::unique_ptr<Relation> relation)
{
    graphChanged();
    const qint64 id = relation->uniqueID();
    checkNewRelation(*relation);
    Relation* stored = relation.get();
    m_relations[id] = std::move(relation);
    m_relationSlots.note(m_relations, id);
    if (m_visibleRelations.size() != m_relations.size() || !m_visibleRelations.count(id)) {
        m_visibleRelations.clear();
        for (const auto& [linkID, link] : m_relations)
            m_visibleRelations.emplace(linkID, link.get());
    }
    return stored;
}

// Stores a link that may carry the id the counter will hand out next, and shows it whether or not
// its items are shown. The graph is marked as changed as a whole, not by one step.
Relation* Project::addRelationID(std::unique_ptr<Relation> relation)
{
    graphChanged();
    const qint64 id = relation->uniqueID();
    checkNewRelation(*relation, true);
    Relation* stored = relation.get();
    m_relations[id] = std::move(relation);
    m_relationSlots.note(m_relations, id);
    m_visibleRelations[id] = stored;
    return stored;
}

std::unique_ptr<Relation> Project::removeRelationID(qint64 id)
{
    const auto found = m_relations.find(id);
    if (found == m_relations.end())
        return nullptr;
    // The link is moved out before its entry is erased, so its ends can still be read for the
    // graph step and the caller receives it alive. Its items are not told here; removeRelation
    // does that.
    std::unique_ptr<Relation> removed = std::move(found->second);
    m_relations.erase(found);
    m_relationSlots.note(m_relations, id);
    graphLinkStep(removed->from(), removed->to(), false);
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
    // The order list and the store must hold the same ids, since at() throws otherwise.
    // addResourcesObject and removeResource change the two together.
    for (qint64 id : m_resourceOrder)
        list.push_back(m_resources.at(id).get());
    return list;
}

ResourcesProtocolGSME* Project::addResourcesObject(std::unique_ptr<ResourcesProtocolGSME> resource)
{
    const qint64 id = resource->resourceID();
    Q_ASSERT(id >= 0 && id < m_resourceCurID);
    ResourcesProtocolGSME* stored = resource.get();
    // Only a new id is put at the end of the order; a resource that replaces another keeps its
    // place, and no id is listed twice.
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
    // The calendar's id is noted on the person before the calendar is moved into the store, as
    // `own` is empty after that.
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
    // Its items move onto the working time that is left: the path follows
    // once, when the person has gone.
    CriticalPathBlock path(this, true);
    // A copy is taken because the items are detached from this resource one by one below, which
    // may change the list being walked. The copy also supplies the ids for the notice after the
    // resource is gone.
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
        // The calendar goes, and the lines refresh, before the items are detached, so they are
        // dated again on lines that no longer count it.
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
    // The resource is destroyed only after every item has let go of it, so it can still be found
    // by its id while they do so.
    m_resources.erase(id);
    m_resourceOrder.erase(std::remove(m_resourceOrder.begin(), m_resourceOrder.end(), id), m_resourceOrder.end());
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QVariantList ids;
    for (qint64 itemID : assigned)
        ids.append(itemID);
    // The ids of the items that used the resource go with the notice; addResource posts the same
    // one without any.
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
    // There is one mark for each number below the counter, with place 0 unused: a counter of 4
    // gives places 0 to 3. A negative counter is treated as 0 here, so the size cannot wrap round.
    TitleNumbers(QString word, qint64 counter)
        : m_word(std::move(word))
        , m_counter(counter)
        , m_taken(static_cast<size_t>(std::max<qint64>(counter, 0)), false)
    {
    }

    void see(const QString& title)
    {
        // For "Calendar 12" the prefix is 9 characters, the word and its space, and 2 digits
        // remain. At least one digit is required before any character is read by position, and 18
        // digits at most still fit a qint64.
        const qsizetype prefix = m_word.size() + 1;
        const qsizetype digits = title.size() - prefix;
        if (digits < 1 || digits > 18 || !title.startsWith(m_word) || title.at(m_word.size()) != QLatin1Char(' '))
            return;
        // A number with a leading zero is never produced here, so "Calendar 07" does not take the
        // place of "Calendar 7".
        if (title.at(prefix) == QLatin1Char('0'))
            return;
        qint64 n = 0;
        for (qsizetype i = prefix; i < title.size(); ++i) {
            const QChar c = title.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return;
            n = n * 10 + (c.unicode() - '0');
        }
        // Numbers at or above the counter have no mark and need none, because first() does not
        // look that far before it falls back.
        if (n < static_cast<qint64>(m_taken.size()))
            m_taken[static_cast<size_t>(n)] = true;
    }

    QString first() const
    {
        // With a counter of 4 and titles 1 and 3 taken, the answer is 2; with 1, 2 and 3 all taken
        // it is 5. A counter of 1 leaves nothing to try and gives 2.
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
    // The titles come from the calendars' working copies, and a copy without a title takes no
    // number.
    for (const CVCalendar* copy : m_calendars.workingCopies()) {
        if (copy->title())
            numbers.see(*copy->title());
    }
    return numbers.first();
}

QString Project::newResourceName() const
{
    TitleNumbers numbers(QCoreApplication::translate("Project", "Resource"), m_resourceCurID);
    for (const auto& [id, resource] : m_resources)
        numbers.see(resource->resourceTitle());
    return numbers.first();
}

// Empty pointers are left out, so the result can be shorter than the list given and positions in
// the two need not match.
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

// Order and repeated ids are kept, while ids without an item are dropped; a caller cannot pair the
// two lists by position.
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
    // Goes by the resource order, not by id, and leaves out resources that are not staff.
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
    // A restore hands over the lines of the plan it replaces when they fit.
    if (std::unique_ptr<CVTimeLines> kept = TimeLinesHandOver::takeFitting(*this)) {
        m_timeLines = std::move(kept);
        return;
    }
    m_timeLines = CVTimeLines::initWithNewDocument(m_document);
}

void Project::setTimeLines(std::unique_ptr<CVTimeLines> timeLines)
{
    m_timeLines = std::move(timeLines);
}

// Hands the lines to the caller and leaves the project without any. Until new ones are set,
// calendar changes re-date nothing, and work that needs lines must not be started.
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
    // The plan gets an end one working day after its start. Without a start date the method has
    // already returned, with only the lines and the duration set.
    const std::optional<double> end =
        m_timeLines->addWorkTimeIntervalDuration(nullptr, m_duration, *m_startDate, false, true).resultDate;
    if (end)
        endDate(*end);
}

// A date binds the items only on the side the plan is fixed at: the start when it runs forward,
// the end when it runs backward. The other side follows the items, so it gives no limit.
std::optional<double> Project::minStartDate()
{
    return m_direction != Direction::Backward ? m_startDate : std::nullopt;
}

std::optional<double> Project::maxEndDate()
{
    return m_direction != Direction::Forward ? m_endDate : std::nullopt;
}

// Moves only the open end: the end date of a forward plan, the start date of a backward one. Any
// other direction leaves both dates alone and logs a warning.
void Project::reloadDates()
{
    if (m_direction == Direction::Forward)
        findEndDateFromTasks();
    else if (m_direction == Direction::Backward)
        findStartDateFromTasks();
    else
        qWarning("Is out of range in %s", Q_FUNC_INFO);
}

void Project::criticalPathOfReadPlan(const CriticalMarks* carried)
{
    // With the critical path switched off, carried marks are ignored too and no inputs are noted,
    // so readCriticalPathStands answers false.
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings || !settings->criticalPathEnabled())
        return;
    // The end read back is the one the marks were worked out against.
    if (!carried || !takeOverCriticalMarks(*carried)) {
        if (m_direction == Direction::Forward)
            settings->criticalPath().criticalPathDirectionForward(true);
        else
            settings->criticalPath().criticalPathDirectionBackward(true);
    }
    // Stamp and inputs are taken after the marks are in place, whether carried over or worked out,
    // so a later comparison shows what has changed since then.
    notePassRan();
    m_readPathInputs = pathInputs();
}

bool Project::takeOverCriticalMarks(const CriticalMarks& marks)
{
    // The same items in the same direction, read without a repair: the plan
    // the marks were taken from, stored and read back.
    if (m_readRepaired || marks.direction != m_direction || marks.items.size() != m_tasks.size())
        return false;
    // Every item is found before the first mark is written. If one id is missing, the method fails
    // with no item touched, and the caller runs a full pass instead of keeping a half-marked plan.
    std::vector<TaskProtocolMTG*> found;
    found.reserve(marks.items.size());
    for (const auto& [id, results] : marks.items) {
        TaskProtocolMTG* item = taskFromIDInt(id);
        if (!item)
            return false;
        found.push_back(item);
    }
    for (std::size_t i = 0; i < found.size(); ++i)
        found[i]->setPassResults(marks.items[i].second);
    return true;
}

// Adds to the path's inputs what else the marks depend on: the direction, which lines are in use
// and how often those have changed. The lines' address tells a replaced set from an edited one.
Project::PassStamp Project::passStamp() const
{
    const CVTimeLines* lines = m_timeLines.get();
    return {pathInputs(), m_direction, lines, lines ? lines->changeCount() : 0};
}

std::shared_ptr<const CriticalMarks> Project::standingCriticalMarks() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    // Marks are given out only when a pass has run, no change is open, no roll-up is waiting and
    // the stamp equals the present state. In every other case the answer is null.
    if (!m_passStamp || !settings || !settings->criticalPathEnabled() || m_changePass.isInPass()
        || m_changePass.projectRollUpAsked() || *m_passStamp != passStamp())
        return nullptr;
    auto marks = std::make_shared<CriticalMarks>();
    marks->direction = m_direction;
    marks->items.reserve(m_tasks.size());
    for (const auto& [id, item] : m_tasks)
        marks->items.emplace_back(id, item->passResults());
    return marks;
}

// Three change counters and the plan's two dates stand for everything that was read, so two states
// are compared without visiting an item.
Project::PathInputs Project::pathInputs() const
{
    return {graphVersion(), m_itemStoreVersion, m_datesMovedCount, m_startDate, m_endDate};
}

// Tells whether the path from reading the plan can be kept without another pass. It may move the
// plan's open end while finding out, so it is more than a query.
bool Project::readCriticalPathStands()
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!m_readPathInputs || !settings || !settings->criticalPathEnabled() || m_changePass.isInPass()
        || m_changePass.projectRollUpAsked() || *m_readPathInputs != pathInputs())
        return false;
    // The open end is rolled up as calculatingCriticalPath would do before its pass. If that moves
    // the date, the inputs no longer match and the second comparison answers false.
    if (m_direction == Direction::Forward)
        findEndDateFromTasks();
    else
        findStartDateFromTasks();
    return *m_readPathInputs == pathInputs();
}

// Brings the plan's open end and its critical path up to date after a change. Calls made while the
// path is blocked do nothing at all, and those made within a change are put off until it ends.
void Project::calculatingCriticalPath(bool afterStructureChange)
{
    if (m_blockCalculatingCriticalPath)
        return;
    // A command of many steps holds the plan's roll-up until it ends here.
    if (m_changePass.takeProjectRollUp())
        reloadDates();
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    // This test stands after the roll-up, so a held roll-up is still carried out when the critical
    // path is switched off.
    if (!settings || !settings->criticalPathEnabled())
        return;
    // Within a change the path is worked out once, when the change ends and
    // every date has settled.
    if (m_changePass.deferCriticalPath(afterStructureChange))
        return;
    // From here on the path is no longer the one from reading, and readCriticalPathStands answers
    // false until a plan is read again.
    m_readPathInputs.reset();
    // The open end of the plan follows its items first.
    if (m_direction == Direction::Forward) {
        findEndDateFromTasks();
        settings->criticalPath().criticalPathDirectionForward(afterStructureChange);
    } else {
        findStartDateFromTasks();
        settings->criticalPath().criticalPathDirectionBackward(afterStructureChange);
    }
    // The stamp includes the plan's dates, so it is taken after the roll-up and the pass; taken
    // earlier, it would differ from the present state as soon as the open end moved.
    notePassRan();
    // The document needs no check here, since the settings used above were reached through it. The
    // views may be absent, and then nothing is drawn.
    if (ProjectViews* views = m_document->views())
        views->reDrawAllRow();
}
