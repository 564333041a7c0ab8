/*
 * Packs the ids of dragged items into an archive beside the token of their document, reads them
 * back at the drop, and decides whether a place in the outline may take them. Reading refuses the
 * whole drag at the first thing that does not fit, so a caller gets either a complete list of
 * existing items or nothing. The test of the target is separate and works on ids alone.
 */
#include "TaskDragData.h"

#include "ArchiveDecoder.h"
#include "ArchiveEncoder.h"
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "TaskPasteboard.h"

#include <unordered_set>

namespace {

const QString DragClass = QStringLiteral("DragTaskID");
const QString DocumentKey = QStringLiteral("document");
const QString IdsKey = QStringLiteral("ids");

} // namespace

std::unique_ptr<QMimeData> TaskDragData::mimeData(ProjectDocument& document, const std::vector<qint64>& ids,
                                                  const QString& type)
{
    ArchiveEncoder coder(DragClass, 2);
    coder.text(DocumentKey, TaskPasteboard::documentToken(document));
    coder.integers(IdsKey, ids);
    auto data = std::make_unique<QMimeData>();
    data->setData(type, KeyedArchiver::archivedData(coder.finish()));
    return data;
}

std::optional<std::vector<qint64>> TaskDragData::idsForDrop(const QMimeData* data, ProjectDocument& document)
{
    if (!data)
        return std::nullopt;
    QByteArray bytes;
    // The first format present settles the matter: if its bytes are empty or too many, the other
    // one is not tried.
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
    ArchiveIssues issues(1'000'000);
    const ArchiveDecoder coder(*root, issues);
    // Ids mean something only in the document they came from.
    if (coder.text(DocumentKey).value_or(QString()) != TaskPasteboard::documentToken(document))
        return std::nullopt;
    const std::optional<std::vector<qint64>> ids = coder.integers(IdsKey);
    const Project* plan = document.project();
    if (!ids || ids->empty() || !plan || !issues.isEmpty())
        return std::nullopt;
    std::vector<qint64> unique;
    std::unordered_set<qint64> seen;
    // One id without an item refuses the whole drop, so that no part of a drag is moved alone.
    // Repeats fall onto their first place: 4, 7, 4 becomes 4, 7.
    for (qint64 id : *ids) {
        if (!plan->taskFromID(id))
            return std::nullopt;
        if (seen.insert(id).second)
            unique.push_back(id);
    }
    return unique;
}

bool TaskDragData::acceptsDrop(const Project& project, const std::vector<qint64>& ids, qint64 target, unsigned position)
{
    if (position > 3 || ids.empty())
        return false;
    // A negative target means no item, so there is no parent chain to check.
    if (target < 0)
        return position != 2;
    const TaskProtocolMTG* item = project.taskFromID(target);
    if (!item)
        return false;
    const std::unordered_set<qint64> moving(ids.begin(), ids.end());
    // The target and the groups above it, each once: a group of the drag
    // among them would take the drag into its own subtree.
    const std::size_t bound = std::size_t(project.taskCount()) + 1;
    // The climb succeeds only at an item whose father is negative. A father id without an item
    // ends the loop early and is refused like a chain that runs past the bound.
    std::size_t steps = 0;
    for (const TaskProtocolMTG* at = item; at && steps <= bound; at = project.taskFromID(at->father()), ++steps) {
        if (moving.count(at->uniqueID()))
            return false;
        if (at->father() < 0)
            return true;
    }
    // A parent chain without end is no place to drop on.
    return false;
}
