/*
 * Carries item ids through a drag as a keyed archive, together with a token naming the document
 * they belong to. The sending side writes both; the receiving side unpacks them, compares the
 * token with its own document's and gives the ids back when each still names an item. Whether
 * those ids may land at a given target is a separate question, answered from the project's parent
 * chain alone. Nothing here moves an item.
 */
#include "TaskDragData.h"

#include "DocumentState.h"
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Project.h"
#include "ProjectDocument.h"

#include <QUuid>

#include <unordered_set>

namespace {

const QString DragClass = QStringLiteral("DragTaskID");
const QString DocumentKey = QStringLiteral("document");
const QString IdsKey = QStringLiteral("ids");

} // namespace

const QString& TaskDragData::sessionToken()
{
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

QString TaskDragData::documentToken(ProjectDocument& document)
{
    // A document without this state gets an empty token, which the drop side refuses.
    DataContainer* state = document.dataContainer();
    if (!state)
        return QString();
    // The part before the slash is shared by the whole run, the part after it tells its documents
    // apart.
    if (state->pasteboardToken.isEmpty())
        state->pasteboardToken = sessionToken() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return state->pasteboardToken;
}

bool TaskDragData::isThisApplication(const QString& token)
{
    const QString& session = sessionToken();
    // The length test runs first so that at() stays in range; it also refuses a token with nothing
    // after the slash.
    return token.size() > session.size() + 1 && token.startsWith(session) && token.at(session.size()) == QLatin1Char('/');
}

std::unique_ptr<QMimeData> TaskDragData::mimeData(ProjectDocument& document, const std::vector<qint64>& ids,
                                                  const QString& type, QString* error)
{
    auto object = std::make_shared<KeyedCompound>();
    object->className = DragClass;
    object->add(DocumentKey, KeyedValue::string(documentToken(document)));
    std::vector<KeyedValue> items;
    items.reserve(ids.size());
    for (qint64 id : ids)
        items.push_back(KeyedValue::integer(id));
    object->add(IdsKey, KeyedValue::array(std::move(items)));
    QString why;
    const QByteArray bytes = KeyedArchiver::archivedData(KeyedValue::object(std::move(object)), &why);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The items cannot be dragged: %1").arg(why);
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    return data;
}

std::optional<std::vector<qint64>> TaskDragData::idsForDrop(const QMimeData* data, ProjectDocument& document)
{
    if (!data)
        return std::nullopt;
    QByteArray bytes;
    // The first format present decides, even when its data is empty.
    for (const QString& type : {PasteboardTypes::DragTaskID, PasteboardTypes::DragTaskIDGantView}) {
        if (data->hasFormat(type)) {
            bytes = data->data(type);
            break;
        }
    }
    if (bytes.isEmpty() || bytes.size() > MaxBytes)
        return std::nullopt;
    KeyedArchiveLimits limits;
    limits.maxBytes = MaxBytes;
    limits.maxObjects = 1'000'000;
    limits.maxDepth = 8;
    const KeyedUnarchiveResult archive = KeyedUnarchiver::unarchive(bytes, limits);
    const KeyedCompound* root = archive.ok() ? archive.root->toObject(DragClass) : nullptr;
    if (!root)
        return std::nullopt;
    // Ids mean something only in the document they came from.
    const std::optional<QString> token = root->value(DocumentKey).toString();
    const QString mine = documentToken(document);
    // Without the empty test, two documents that have no token would match each other.
    if (!token || mine.isEmpty() || *token != mine)
        return std::nullopt;
    const KeyedCompound* list = root->value(IdsKey).toArray();
    const Project* plan = document.project();
    if (!list || list->items.empty() || !plan)
        return std::nullopt;
    std::vector<qint64> unique;
    std::unordered_set<qint64> seen;
    for (const KeyedValue& value : list->items) {
        // One entry that is not an integer, or names no item, refuses the whole drop instead of
        // shortening it.
        const std::optional<qint64> id = value.type() == KeyedValue::Type::Integer ? value.toInteger() : std::nullopt;
        if (!id || !plan->taskFromID(*id))
            return std::nullopt;
        // Repeats go and first appearances keep their order: 5, 7, 5 gives 5, 7.
        if (seen.insert(*id).second)
            unique.push_back(*id);
    }
    return unique;
}

bool TaskDragData::acceptsDrop(const Project& project, const std::vector<qint64>& ids, qint64 target,
                               PastePosition position)
{
    if (!isKnownPastePosition(position) || ids.empty())
        return false;
    // With no target row there is nothing to drop inside, but the other positions still hold.
    if (target < 0)
        return position != PastePosition::Inside;
    const TaskProtocolMTG* item = project.taskFromID(target);
    if (!item)
        return false;
    const std::unordered_set<qint64> moving(ids.begin(), ids.end());
    // The target and the groups above it, each once: a group of the drag
    // among them would take the drag into its own subtree.
    const std::size_t bound = std::size_t(project.taskCount()) + 1;
    // Counting steps ends the walk when parents form a ring: a task count of 3 allows five visits
    // at most.
    std::size_t steps = 0;
    for (const TaskProtocolMTG* at = item; at && steps <= bound; at = project.taskFromID(at->father()), ++steps) {
        // Dragging 4 onto its child 9 visits 9, then 4, and is refused; dropping an item on itself
        // fails at the first visit.
        if (moving.count(at->uniqueID()))
            return false;
        if (at->father() < 0)
            return true;
    }
    // A parent chain without end is no place to drop on.
    return false;
}
