#include "ProjectSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveFields.h"
#include "ArchiveKeys.h"
#include "ProjectDocument.h"
#include "Task.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

QString applicationVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(CORVANE_VERSION) : version;
}

// The list of the children's archive objects, or its placeholder when the
// archiver streams them.
template <typename Entry>
KeyedValue encodeAll(const std::vector<Entry>& factories, KeyedArchiver::StreamedLists* streamed)
{
    if (streamed) {
        KeyedValue placeholder = KeyedValue::array({});
        (*streamed)[placeholder.compound()] = {
            factories.size(), [&factories](std::size_t index) { return factories[index].encodeWithCoder(); }};
        return placeholder;
    }
    std::vector<KeyedValue> items;
    items.reserve(factories.size());
    for (const Entry& factory : factories)
        items.push_back(factory.encodeWithCoder());
    return KeyedValue::array(std::move(items));
}

// Puts the record of `item` made from the previous copy's into `records`,
// when that copy holds the item's values but for its numbers (the dates,
// costs and amounts an edit moves): its values are shared and the numbers
// taken from the item, which gives the record a whole one would be. False
// when the values differ or the copy has no record of the item. `from`
// walks that copy's list, which is in id order too.
bool keptRecord(const std::vector<TaskSerializingFactory>& kept, std::size_t& from, const TaskProtocolMTG& item,
                double totalCost, ProjectDocument* document, std::vector<TaskSerializingFactory>& records)
{
    const qint64 id = item.uniqueID();
    while (from < kept.size() && kept[from].uniqueID() < id)
        ++from;
    if (from == kept.size() || kept[from].uniqueID() != id)
        return false;
    const TaskSerializingFactory& record = kept[from];
    if (!ProjectSerializingFactory::recordCheck()) {
        records.push_back(record);
        return true;
    }
    TaskArchiveNumbers numbers;
    if (record.document() != document || !item.storesAsApartFromNumbers(*record.sharedValues(), numbers))
        return false;
    if (numbers.sameAs(record.numbers()) && ArchiveValues::same(record.totalTaskCost(), totalCost))
        records.push_back(record);
    else
        records.push_back(record.withNumbers(numbers, totalCost));
    return true;
}

// How many items ahead of the one compared the next are fetched, and the
// fetch of an object's first lines (up to 512 bytes).
constexpr std::size_t prefetchAhead = 6;
void prefetchObject(const void* object, std::size_t size)
{
    const char* bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size && offset < 512; offset += 64)
        __builtin_prefetch(bytes + offset);
}

// The plan's items in the order of the `kept` records when the plan holds
// exactly the items those records are of: as many, and each record's found.
// The records' ids are those of distinct items, so no item is left out.
// Empty otherwise (or for an empty plan): the caller sorts the items then.
std::vector<const TaskProtocolMTG*> sameItemsAs(const Project& project, const std::vector<TaskSerializingFactory>& kept)
{
    std::vector<const TaskProtocolMTG*> items;
    if (kept.size() != static_cast<std::size_t>(project.taskCount()))
        return items;
    items.reserve(kept.size());
    qint64 lastID = std::numeric_limits<qint64>::min();
    for (const TaskSerializingFactory& record : kept) {
        const TaskProtocolMTG* item = project.taskFromIDInt(record.uniqueID());
        // Rising ids make the records' items distinct; a record out of that
        // order (none of a copy made here) leaves the sort to the caller.
        if (!item || record.uniqueID() <= lastID)
            return {};
        lastID = record.uniqueID();
        items.push_back(item);
    }
    return items;
}

// Whether the plan's links are those `kept` records, of `document`: as many,
// and each stored as its record holds it, bit for bit. The records' ids rise
// one after another, so no two are the same and the two sets are equal.
bool linksStand(const Project& project, const std::vector<RelationSerializingFactory>& kept,
                ProjectDocument* document)
{
    if (project.relationCount() != kept.size())
        return false;
    qint64 lastID = std::numeric_limits<qint64>::min();
    for (const RelationSerializingFactory& record : kept) {
        const RelationArchiveData& stored = record.data();
        const Relation* link = project.relation(stored.uniqueID);
        if (!link || record.document() != document || stored.uniqueID <= lastID)
            return false;
        lastID = stored.uniqueID;
        const RelationArchiveData live = link->archiveData();
        if (live.from != stored.from || live.to != stored.to || live.type != stored.type
            || !ArchiveValues::same(live.connectionTimeBuffer, stored.connectionTimeBuffer))
            return false;
    }
    return true;
}

template <typename Factory>
std::vector<Factory> decodeAll(const ArchiveDecoder& coder, const QString& key, const QString& className)
{
    std::vector<Factory> factories;
    if (const auto objects = coder.objects(key, className)) {
        factories.reserve(objects->size());
        for (const KeyedCompound* object : *objects)
            factories.push_back(Factory::initWithCoder(ArchiveDecoder(*object, coder.issues())));
    }
    return factories;
}

} // namespace

ProjectSerializingFactory ProjectSerializingFactory::initWithProject(const Project& project, ProjectDocument* document,
                                                                     const ProjectSerializingFactory* previous)
{
    ProjectSerializingFactory factory;
    factory.m_document = document;
    factory.m_appVersion = applicationVersion();
    // An edit mostly moves items and leaves the links: then the previous
    // copy's records of them are this one's.
    const bool linksKept = previous && (!recordCheck() || linksStand(project, *previous->m_relations, document));
    ProjectArchiveData data = project.archiveDataWithoutItems(!linksKept);
    // The previous copy's records are in id order: when the plan holds
    // their items and no other, the items go in that order, found by id,
    // without sorting the plan's ids again.
    std::vector<const TaskProtocolMTG*> items;
    if (previous)
        items = sameItemsAs(project, previous->m_tasks);
    if (items.empty())
        items = project.itemsInIDOrder();
    factory.m_tasks.reserve(items.size());
    std::size_t from = 0;
    for (std::size_t at = 0; at < items.size(); ++at) {
        const TaskProtocolMTG* item = items[at];
        // A large plan's items and records are spread over far more memory
        // than the caches hold, and each comparison reads both: those a few
        // places ahead are fetched meanwhile. (Only a hint: nothing read
        // depends on it.)
        if (at + prefetchAhead < items.size()) {
            prefetchObject(items[at + prefetchAhead], sizeof(Task));
            if (previous && from + prefetchAhead < previous->m_tasks.size())
                prefetchObject(previous->m_tasks[from + prefetchAhead].sharedValues().get(), sizeof(TaskArchiveData));
        }
        const double totalCost = item->totalCost();
        if (!previous || !keptRecord(previous->m_tasks, from, *item, totalCost, document, factory.m_tasks))
            factory.m_tasks.emplace_back(item->archiveData(), totalCost, document);
    }
    if (linksKept) {
        factory.m_relations = previous->m_relations;
    } else {
        auto links = std::make_shared<Links>();
        links->reserve(data.relations.size());
        for (const RelationArchiveData& link : data.relations)
            links->emplace_back(link, document);
        factory.m_relations = std::move(links);
    }
    factory.m_resources.reserve(data.resources.size());
    for (ResourceArchiveData& resource : data.resources) {
        if (const ResourcesProtocolGSME* live = project.resourceFromID(resource.uniqueID))
            factory.m_resources.push_back(ResorceSerializingFactory::initWithAnyResource(*live, document));
        else
            factory.m_resources.emplace_back(std::move(resource), document);
    }
    for (ConflictArchiveData& record : data.conflicts)
        factory.m_conflicts.emplace_back(std::move(record));
    factory.m_calendars.emplace();
    if (data.calendars)
        for (CalendarArchiveData& calendar : *data.calendars)
            factory.m_calendars->emplace_back(std::move(calendar), document);
    // A project of the older single-calendar model stores its settings'
    // calendar, converted, as its only calendar; the live project stays.
    const CVCalendar* old = document && document->projectSettings() ? document->projectSettings()->calendar() : nullptr;
    if (factory.m_calendars->empty() && old) {
        CalendarArchiveData converted = CVCalendar::newCalendarFromOldCalendar(*old, document)->archiveData();
        converted.uniqueID = data.calendarCurID;
        data.calendarUID = data.calendarCurID;
        factory.m_calendars->emplace_back(std::move(converted), document);
    }
    data.tasks.clear();
    data.relations.clear();
    data.resources.clear();
    data.conflicts.clear();
    data.calendars.reset();
    factory.m_scalars = std::move(data);
    return factory;
}

void ProjectSerializingFactory::setDocument(ProjectDocument* document)
{
    m_document = document;
    for (TaskSerializingFactory& item : m_tasks)
        item.setDocument(document);
    // The links' records may be shared with other copies: those of another
    // document are copied, not changed.
    if (std::any_of(m_relations->begin(), m_relations->end(),
                    [document](const RelationSerializingFactory& link) { return link.document() != document; })) {
        auto links = std::make_shared<Links>(*m_relations);
        for (RelationSerializingFactory& link : *links)
            link.setDocument(document);
        m_relations = std::move(links);
    }
    for (ResorceSerializingFactory& resource : m_resources)
        resource.setDocument(document);
    if (m_calendars)
        for (CalendarSerializingFactory& calendar : *m_calendars)
            calendar.setDocument(document);
}

ProjectArchiveData ProjectSerializingFactory::readBack() const
{
    ProjectArchiveData data = m_scalars;
    data.tasks.reserve(m_tasks.size());
    for (const TaskSerializingFactory& item : m_tasks) {
        if (item.isKnownKind())
            data.tasks.push_back(item.readBack());
    }
    data.relations.reserve(m_relations->size());
    for (const RelationSerializingFactory& link : *m_relations)
        data.relations.push_back(link.data());
    for (const ResorceSerializingFactory& resource : m_resources) {
        if (resource.isKnownKind())
            data.resources.push_back(resource.data());
    }
    for (const ConflictSerializingFactory& record : m_conflicts) {
        if (record.isKnownKind())
            data.conflicts.push_back(record.data());
    }
    if (m_calendars) {
        data.calendars.emplace();
        for (const CalendarSerializingFactory& calendar : *m_calendars)
            data.calendars->push_back(calendar.data());
    }
    return data;
}

Project* ProjectSerializingFactory::deserializedProject(bool refrashProject) const
{
    if (!m_document)
        return nullptr;
    if (!refrashProject && m_document->project())
        return nullptr;
    return Project::initWithFactoryObject(readBack(), m_document);
}

std::unique_ptr<Project> ProjectSerializingFactory::deserializedProjectCopy() const
{
    return Project::initCopyWithFactoryObject(readBack(), m_document);
}

KeyedValue ProjectSerializingFactory::encodeWithCoder(KeyedArchiver::StreamedLists* streamed) const
{
    ArchiveEncoder coder(ArchiveClass::Project, 21);
    coder.integer(ArchiveKey::direction, m_scalars.direction);
    coder.real(ArchiveKey::duration, m_scalars.duration);
    coder.integer(ArchiveKey::taskCurID, m_scalars.taskCurID);
    coder.integer(ArchiveKey::resourceCurID, m_scalars.resourceCurID);
    coder.integer(ArchiveKey::relationCurID, m_scalars.relationCurID);
    coder.integer(ArchiveKey::conflictCurID, m_scalars.conflictCurID);
    coder.integer(ArchiveKey::calendarCurID, m_scalars.calendarCurID);
    coder.date(ArchiveKey::startDate, m_scalars.startDate);
    coder.date(ArchiveKey::endDate, m_scalars.endDate);
    coder.texts(ArchiveKey::attachments, m_scalars.attachments);
    coder.text(ArchiveKey::notes, m_scalars.notes);
    coder.value(ArchiveKey::tasks, encodeAll(m_tasks, streamed));
    if (m_calendars)
        coder.value(ArchiveKey::calendars, encodeAll(*m_calendars, streamed));
    else
        coder.nothing(ArchiveKey::calendars);
    coder.integer(ArchiveKey::calendarUID, m_scalars.calendarUID);
    coder.value(ArchiveKey::relations, encodeAll(*m_relations, streamed));
    coder.value(ArchiveKey::resources, encodeAll(m_resources, streamed));
    coder.value(ArchiveKey::conflicts, encodeAll(m_conflicts, streamed));
    coder.integers(ArchiveKey::showingResources, m_scalars.showingResources);
    coder.integers(ArchiveKey::resourcesOrder, m_scalars.resourcesOrder);
    coder.text(ArchiveKey::appVersion, m_appVersion);
    coder.integer(ArchiveKey::lastTaskEditedID, m_scalars.lastTaskEditedID >= 0
                                                    ? std::optional<qint64>(m_scalars.lastTaskEditedID)
                                                    : std::nullopt);
    return coder.finish();
}

ProjectSerializingFactory ProjectSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    ProjectSerializingFactory factory;
    ProjectArchiveData& data = factory.m_scalars;
    data.direction = coder.integer(ArchiveKey::direction).value_or(0);
    data.duration = coder.real(ArchiveKey::duration).value_or(0.0);
    data.taskCurID = coder.integer(ArchiveKey::taskCurID).value_or(0);
    data.resourceCurID = coder.integer(ArchiveKey::resourceCurID).value_or(0);
    data.relationCurID = coder.integer(ArchiveKey::relationCurID).value_or(0);
    data.conflictCurID = coder.integer(ArchiveKey::conflictCurID).value_or(0);
    data.calendarCurID = coder.integer(ArchiveKey::calendarCurID).value_or(0);
    data.startDate = coder.date(ArchiveKey::startDate);
    data.endDate = coder.date(ArchiveKey::endDate);
    data.attachments = coder.texts(ArchiveKey::attachments).value_or(QStringList());
    data.notes = coder.text(ArchiveKey::notes).value_or(QString());
    data.calendarUID = coder.integer(ArchiveKey::calendarUID);
    data.showingResources = coder.integers(ArchiveKey::showingResources).value_or(std::vector<qint64>());
    data.resourcesOrder = coder.integers(ArchiveKey::resourcesOrder).value_or(std::vector<qint64>());
    data.lastTaskEditedID = coder.integer(ArchiveKey::lastTaskEditedID).value_or(-1);
    factory.m_appVersion = coder.text(ArchiveKey::appVersion).value_or(QString());

    ArchiveIssues& issues = coder.issues();
    factory.m_tasks = decodeAll<TaskSerializingFactory>(coder, ArchiveKey::tasks, ArchiveClass::Task);
    for (const TaskSerializingFactory& item : factory.m_tasks) {
        if (!item.isKnownKind())
            issues.report(QStringLiteral("Item %1 is of an unknown kind (%2) and was left out.")
                              .arg(item.uniqueID())
                              .arg(item.type() ? QString::number(*item.type()) : QStringLiteral("none")));
    }
    // Only a list of calendars counts: a missing one starts the conversion
    // of the older single calendar.
    if (coder.list(ArchiveKey::calendars))
        factory.m_calendars =
            decodeAll<CalendarSerializingFactory>(coder, ArchiveKey::calendars, ArchiveClass::Calendar);
    factory.m_relations = std::make_shared<const Links>(
        decodeAll<RelationSerializingFactory>(coder, ArchiveKey::relations, ArchiveClass::Relation));
    factory.m_resources = decodeAll<ResorceSerializingFactory>(coder, ArchiveKey::resources, ArchiveClass::Resource);
    for (const ResorceSerializingFactory& resource : factory.m_resources) {
        // Kinds 0 and 3 (groups of resources, equipment) have no fields and
        // rebuild to nothing without a word.
        if (!resource.isKnownKind() && resource.typeR() != 0 && resource.typeR() != 3)
            issues.report(QStringLiteral("Resource %1 is of an unknown kind (%2) and was left out.")
                              .arg(resource.data().uniqueID)
                              .arg(resource.typeR() ? QString::number(*resource.typeR()) : QStringLiteral("none")));
    }
    factory.m_conflicts = decodeAll<ConflictSerializingFactory>(coder, ArchiveKey::conflicts, ArchiveClass::Conflict);
    for (const ConflictSerializingFactory& record : factory.m_conflicts) {
        if (!record.isKnownKind())
            issues.report(QStringLiteral("Conflict record %1 is of an unknown kind (%2) and was left out.")
                              .arg(record.data().uniqueID)
                              .arg(record.data().type));
    }
    return factory;
}
