/*
 * Turns a selection into an entry, the entry into archived bytes on a pasteboard, and such bytes
 * back into an entry. Writing goes from entryFor through archivedData to write. Reading checks in
 * layers: size, archive structure, each item's values, the parent tree, then the links, each layer
 * relying on the ones before it. Damaged items refuse the whole entry, while links that do not fit
 * are merely dropped. Tokens come from TaskDragData, so a copy and a drag name a document in the
 * same way.
 */
#include "TaskPasteboard.h"

#include "ArchiveDecoder.h"
#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "DocumentState.h"
#include "Group.h"
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Pasteboard.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"
#include "RelationSerializingFactory.h"
#include "TaskOrderings.h"
#include "Task.h"
#include "TaskDragData.h"
#include "TaskSerializingFactory.h"
#include "TimePoint.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

const QString EntryClass = QStringLiteral("CVTaskCopyType");
const QString DocumentKey = QStringLiteral("document");
const QString CutKey = QStringLiteral("cut");
const QString IdsKey = QStringLiteral("ids");
const QString TasksKey = QStringLiteral("tasks");
const QString LinksKey = QStringLiteral("relations");
const QString OutsideLinksKey = QStringLiteral("outsideRelations");

// Dates the calendars reach: a working-time search from farther away
// would walk for ages.
bool reachableOrNone(const std::optional<double>& date)
{
    // A date that is absent passes; the finite test comes first because NaN would otherwise have
    // to be caught by the comparisons.
    return !date || (std::isfinite(*date) && *date >= TimePoint::DistantPast && *date <= TimePoint::DistantFuture);
}

bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// The values stay in the ranges the editor keeps them in; anything else
// was not written by it.
bool readable(const TaskArchiveData& item)
{
    if (!reachableOrNone(item.startDate) || !reachableOrNone(item.endDate) || !reachableOrNone(item.constraintDate))
        return false;
    // For an item that is not a task, any finite duration or effort passes, negative ones
    // included; a task's must be at least 0, and its duration at most Task::MaxDuration. The
    // widest range still shuts out NaN and infinity, because within tests for finite values
    // itself.
    const double any = std::numeric_limits<double>::max();
    const bool task = item.type == TaskProtocolMTG::storedKind(TaskType::Task);
    const double longest = task ? Task::MaxDuration : any;
    return within(item.duration, task ? 0.0 : -any, longest) && within(item.effort, task ? 0.0 : -any, any) &&
           within(item.effortDone, -any, any) && within(item.comlited, 0.0, 100.0) &&
           within(item.taskCost, 0.0, task ? Task::MaxTaskCost : any) && within(item.resourcesCost, 0.0, any);
}

bool readableLink(const RelationArchiveData& link)
{
    // The buffer may be negative as far as it may be positive. A link from an item to itself fails
    // here, so the callers need not test for it.
    return link.type >= 0 && link.type <= 3 && within(link.connectionTimeBuffer, -Task::MaxDuration, Task::MaxDuration) &&
           link.from != link.to;
}

std::vector<KeyedValue> encodedLinks(const std::vector<RelationArchiveData>& links)
{
    std::vector<KeyedValue> encoded;
    encoded.reserve(links.size());
    for (const RelationArchiveData& link : links)
        encoded.push_back(RelationSerializingFactory(link).encodeWithCoder());
    return encoded;
}

std::vector<RelationArchiveData> decodedLinks(const ArchiveDecoder& coder, const QString& key)
{
    std::vector<RelationArchiveData> links;
    // A list that is absent or cannot be taken as links gives an empty result and not a refusal.
    // The decoder of each link gets the caller's issues, so the test for exhaustion in read also
    // covers what the links used up.
    if (const auto objects = coder.objects(key, ArchiveClass::Relation)) {
        links.reserve(objects->size());
        for (const KeyedCompound* object : *objects)
            links.push_back(RelationSerializingFactory::initWithCoder(ArchiveDecoder(*object, coder.issues())).data());
    }
    return links;
}

TaskPasteboard::ReadResult refused(const QString& why)
{
    return {std::nullopt, why};
}

} // namespace

const QString& TaskPasteboard::sessionToken()
{
    return TaskDragData::sessionToken();
}

QString TaskPasteboard::documentToken(ProjectDocument& document)
{
    return TaskDragData::documentToken(document);
}

bool TaskPasteboard::isThisApplication(const QString& token)
{
    return TaskDragData::isThisApplication(token);
}

std::optional<TaskPasteboardEntry> TaskPasteboard::entryFor(ProjectDocument& document,
                                                            const std::vector<qint64>& selection, bool cut)
{
    Project* plan = document.project();
    if (!plan)
        return std::nullopt;
    // Ids keep their selection order here, and an id given twice stays twice; the sets below see
    // to it that its item is archived once.
    std::vector<qint64> present;
    for (qint64 id : selection)
        if (plan->taskFromID(id))
            present.push_back(id);
    if (present.empty())
        return std::nullopt;
    TaskPasteboardEntry entry;
    entry.document = documentToken(document);
    entry.cut = cut;
    entry.ids = present;
    const std::vector<qint64> outer = plan->getUpperLevelsTasks(present);
    const std::set<qint64> full = plan->getFullListForCopyFrom(std::set<qint64>(outer.begin(), outer.end()));
    // The set runs by id, not by place in the outline, so the items are sorted again before they
    // are archived.
    const std::vector<TaskProtocolMTG*> items =
        TaskOrderings(*plan).tasksSortedByPosition(std::vector<qint64>(full.begin(), full.end()));
    entry.items.reserve(items.size());
    // A link can be listed by the items at both its ends; the first sight of it decides where it
    // goes and later ones are skipped.
    std::unordered_set<qint64> seenLinks;
    for (TaskProtocolMTG* item : items) {
        entry.items.push_back(item->archiveData());
        for (qint64 linkID : item->relations()) {
            const Relation* link = plan->relation(linkID);
            if (!link || !seenLinks.insert(linkID).second)
                continue;
            // With items 3 and 4 copied, a link from 3 to 4 goes among the inner links. A link
            // from 4 to 9 has one end outside and is kept only for a cut.
            const bool inside = full.count(link->from()) && full.count(link->to());
            if (inside)
                entry.links.push_back(link->archiveData());
            else if (cut)
                entry.outsideLinks.push_back(link->archiveData());
        }
    }
    return entry;
}

QByteArray TaskPasteboard::archivedData(const TaskPasteboardEntry& entry, QString* error)
{
    ArchiveEncoder coder(EntryClass, 6);
    coder.text(DocumentKey, entry.document);
    coder.flag(CutKey, entry.cut);
    coder.integers(IdsKey, entry.ids);
    std::vector<KeyedValue> items;
    items.reserve(entry.items.size());
    for (const TaskArchiveData& item : entry.items)
        items.push_back(TaskSerializingFactory(item).encodeWithCoder());
    coder.list(TasksKey, std::move(items));
    coder.list(LinksKey, encodedLinks(entry.links));
    coder.list(OutsideLinksKey, encodedLinks(entry.outsideLinks));
    return KeyedArchiver::archivedData(coder.finish(), error);
}

bool TaskPasteboard::write(Pasteboard& pasteboard, const TaskPasteboardEntry& entry, const QString& titles,
                           QString* error)
{
    // The reason is gathered locally, because the caller may pass no error and because it is
    // wrapped in a message for the user.
    QString why;
    const QByteArray bytes = archivedData(entry, &why);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The items were not copied: %1").arg(why);
        return false;
    }
    // The entry and its titles travel in one data object, so the text for other programs belongs
    // to the same copy as the entry.
    auto data = std::make_unique<QMimeData>();
    data->setData(PasteboardTypes::CVTaskCopyType, bytes);
    if (!titles.isEmpty())
        data->setText(titles);
    pasteboard.setMimeData(std::move(data));
    return true;
}

QString TaskPasteboard::copiedTitles(const Project& project, const std::vector<qint64>& ids)
{
    std::unordered_set<qint64> seen;
    std::vector<qint64> distinct;
    distinct.reserve(ids.size());
    for (qint64 id : ids)
        if (seen.insert(id).second && project.taskFromID(id))
            distinct.push_back(id);
    QStringList titles;
    for (TaskProtocolMTG* item : TaskOrderings(project).tasksSortedByPosition(std::move(distinct)))
        titles.append(item->title());
    return titles.join(QLatin1Char('\n'));
}

TaskPasteboard::ReadResult TaskPasteboard::read(const QByteArray& data)
{
    // Size is tested before any unpacking. The limit is 64 shifted left by 20 bits, 67,108,864
    // bytes, and data of exactly that size still passes.
    if (data.size() > MaxBytes)
        return refused(QStringLiteral("The copied items are more than a paste takes."));
    KeyedArchiveLimits limits;
    limits.maxBytes = MaxBytes;
    limits.maxObjects = 4'000'000;
    limits.maxDepth = 32;
    const KeyedUnarchiveResult archive = KeyedUnarchiver::unarchive(data, limits);
    if (!archive.ok())
        return refused(QStringLiteral("The copied items cannot be read: %1").arg(archive.error));
    const KeyedCompound* root = archive.root->toObject(EntryClass);
    if (!root)
        return refused(QStringLiteral("The pasteboard holds no items of this application."));
    ArchiveIssues issues(4'000'000);
    const ArchiveDecoder coder(*root, issues);

    // Only the document token and the items are required. A missing cut flag reads as a copy, and
    // missing ids read as an empty selection.
    TaskPasteboardEntry entry;
    entry.document = coder.text(DocumentKey).value_or(QString());
    if (entry.document.isEmpty())
        return refused(QStringLiteral("The copied items name no document."));
    entry.cut = coder.flag(CutKey).value_or(false);
    entry.ids = coder.integers(IdsKey).value_or(std::vector<qint64>());
    const auto objects = coder.objects(TasksKey, ArchiveClass::Task);
    if (!objects || objects->empty())
        return refused(QStringLiteral("The pasteboard holds no items."));
    if (objects->size() > MaxItems)
        return refused(QStringLiteral("The copied items are more than a paste takes."));

    // Maps each item's id to its place in entry.items. The place is taken from the size before the
    // item is appended, so the two must grow together; a failed check in between returns at once
    // and leaves no gap behind.
    std::unordered_map<qint64, std::size_t> index;
    entry.items.reserve(objects->size());
    for (const KeyedCompound* object : *objects) {
        const TaskSerializingFactory factory = TaskSerializingFactory::initWithCoder(ArchiveDecoder(*object, issues));
        if (!factory.isKnownKind())
            return refused(QStringLiteral("A copied item is of no known kind."));
        const TaskArchiveData& item = factory.data();
        // A negative id would clash with -1, which marks an item without a parent below. The
        // emplace fails for an id already seen, so duplicates are refused in the same test.
        if (item.uniqueID < 0 || !index.emplace(item.uniqueID, entry.items.size()).second)
            return refused(QStringLiteral("The copied items' ids are damaged."));
        if (!readable(item))
            return refused(QStringLiteral("A copied item holds values that are no numbers."));
        entry.items.push_back(item);
    }
    // Tested before parents are followed, and once more after the links are decoded, since those
    // add to the same issues.
    if (issues.exhausted())
        return refused(QStringLiteral("The copied items cannot be read: they unfold without end."));
    // A parent outside the copied items leaves the item at the top of what
    // is pasted; one inside must be a group, and no item may be its own
    // ancestor.
    for (TaskArchiveData& item : entry.items) {
        if (!index.count(item.father))
            item.father = -1;
        else if (entry.items[index.at(item.father)].type != TaskProtocolMTG::storedKind(TaskType::Group))
            return refused(QStringLiteral("A copied item's parent is no group."));
    }
    // This pass needs the one above: every father is now -1 or an id in the index, so the lookups
    // cannot throw. If 5 lies under 6 and 6 under 5, the walk from 5 reaches 6, then 5 again, and
    // refuses. An item that hangs below a loop without being part of it never meets itself, and
    // the step count stops that walk.
    for (const TaskArchiveData& item : entry.items) {
        qint64 father = item.father;
        for (std::size_t steps = 0; father >= 0; ++steps) {
            if (steps > entry.items.size() || father == item.uniqueID)
                return refused(QStringLiteral("The copied items' parents form a loop."));
            father = entry.items[index.at(father)].father;
        }
    }
    // Links that do not join what they claim to join are left out.
    for (const RelationArchiveData& link : decodedLinks(coder, LinksKey))
        if (readableLink(link) && index.count(link.from) && index.count(link.to))
            entry.links.push_back(link);
    // Each count is 0 or 1, so unequal counts mean exactly one end among the items. With items 3
    // and 4, a link from 4 to 9 stays, while 3 to 4 and 8 to 9 are dropped. Whether 9 still exists
    // is not checked here.
    for (const RelationArchiveData& link : decodedLinks(coder, OutsideLinksKey))
        if (readableLink(link) && link.from >= 0 && link.to >= 0 && (index.count(link.from) != index.count(link.to)))
            entry.outsideLinks.push_back(link);
    if (issues.exhausted())
        return refused(QStringLiteral("The copied items cannot be read: they unfold without end."));
    // Ids of the selection that are none of the items mean nothing.
    std::erase_if(entry.ids, [&index](qint64 id) { return !index.count(id); });
    return {std::move(entry), QString()};
}

TaskPasteboard::ReadResult TaskPasteboard::read(const Pasteboard& pasteboard)
{
    const QMimeData* data = pasteboard.mimeData();
    // An empty result without an error means there was no entry to read, which a caller can tell
    // from a refusal.
    if (!data || !data->hasFormat(PasteboardTypes::CVTaskCopyType))
        return {};
    ReadResult result = read(data->data(PasteboardTypes::CVTaskCopyType));
    // The origin is judged only after a complete read, so damaged data reports its damage and is
    // never marked foreign. The decoded entry is not handed out with a foreign result.
    if (result.entry && !isThisApplication(result.entry->document)) {
        ReadResult foreign = refused(QStringLiteral("The copied items come from another application."));
        foreign.foreign = true;
        return foreign;
    }
    return result;
}

std::optional<QString> TaskPasteboard::anyText(const Pasteboard& pasteboard)
{
    const QMimeData* data = pasteboard.mimeData();
    // Unlike text, this ignores whether an entry is present, so the titles written beside one can
    // still be had.
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::optional<QString> TaskPasteboard::text(const Pasteboard& pasteboard)
{
    const QMimeData* data = pasteboard.mimeData();
    // An entry takes precedence over its own titles: while one is present, even one that would be
    // refused, no text is returned.
    if (!data || data->hasFormat(PasteboardTypes::CVTaskCopyType) || !data->hasText())
        return std::nullopt;
    return data->text();
}
