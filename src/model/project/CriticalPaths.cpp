/*
 * Holds the critical path settings of a document and starts the passes that fill in the items'
 * dates. A normal pass goes through runPass to one CriticalPathIndex, which is kept between calls.
 * The reference pass takes its own way: rebuildBuffers sorts each item's links by direction,
 * visitingOrder turns them into an order, and the ids of that order are stored per direction and
 * resolved to items again for runPlainPass. The project is looked up through the document on every
 * call, so without one the passes do nothing. The setters record undo before they touch a field.
 */
#include "CriticalPaths.h"

#include "CVTimeLines.h"
#include "CriticalPathIndex.h"
#include "EditedDocument.h"
#include "Group.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectViews.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

CriticalPaths::CriticalPaths(ProjectDocument* document)
    : m_document(document)
{
}

// Defined where CriticalPathIndex is a complete type, which std::unique_ptr needs in order to
// delete the index.
CriticalPaths::~CriticalPaths() = default;

std::unique_ptr<CriticalPaths> CriticalPaths::initWithDefault(ProjectDocument* document)
{
    return std::make_unique<CriticalPaths>(document);
}

std::unique_ptr<CriticalPaths> CriticalPaths::initWithFactoryObject(const CriticalPathsArchiveData& factory,
                                                                    ProjectDocument* document)
{
    auto paths = std::make_unique<CriticalPaths>(document);
    // The fields are written directly, because the setters would record undo steps, and setEnabled
    // would also start a calculation during loading.
    paths->m_color = factory.color;
    paths->m_slackLimit = factory.slackLimit;
    paths->m_enabled = factory.enabled;
    return paths;
}

CriticalPathsArchiveData CriticalPaths::archiveData() const
{
    return {color(), m_slackLimit, m_enabled};
}

std::optional<Color> CriticalPaths::color() const
{
    return NamedColors::shared().color(QString::fromLatin1(ThemeColorName));
}

Project* CriticalPaths::project() const
{
    return m_document ? m_document->project() : nullptr;
}

// Must run before the field changes, so that the state recorded is the old one. Without a project
// the request goes out as a notification carrying the document.
void CriticalPaths::recordUndo()
{
    if (Project* owner = project())
        owner->recordEditUndo();
    else
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
}

// There is no shortcut for an unchanged value: setting true twice records undo and calculates
// twice. The field is assigned and observers are told before the calculation or redraw starts.
void CriticalPaths::setEnabled(bool value)
{
    recordUndo();
    willChangeValueForKey(ObservedKeys::enabled);
    m_enabled = value;
    didChangeValueForKey(ObservedKeys::enabled);
    // A change the history can tell from the next one: two switches in a
    // row are two steps, not one.
    if (auto* edited = dynamic_cast<EditedDocument*>(m_document))
        edited->updateChangeCount(EditedDocument::ChangeDone);
    if (value) {
        if (Project* owner = project())
            owner->calculatingCriticalPath(true);
    } else if (ProjectViews* views = m_document ? m_document->views() : nullptr) {
        // The items keep their fields; the chart only stops showing them.
        views->reDrawAllRow();
    }
}

QVariant CriticalPaths::valueForKey(const QString& key) const
{
    return key == ObservedKeys::enabled ? QVariant(m_enabled) : QVariant();
}

void CriticalPaths::color(const Color& value)
{
    recordUndo();
    m_color = value;
}

void CriticalPaths::setSlackLimit(double value)
{
    recordUndo();
    m_slackLimit = value;
}

// Sorted by id so that the result doesn't depend on the order in which the project keeps its
// items. The sort works on a local copy of the list.
std::vector<TaskProtocolMTG*> CriticalPaths::allTasksObjects() const
{
    Project* owner = project();
    if (!owner)
        return {};
    std::vector<TaskProtocolMTG*> items = owner->items();
    std::sort(items.begin(), items.end(),
              [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) { return a->uniqueID() < b->uniqueID(); });
    return items;
}

void CriticalPaths::tasksRefreshStartDateTimeReserve()
{
    for (TaskProtocolMTG* item : allTasksObjects())
        item->refreshStartDateTimeReserve();
}

void CriticalPaths::tasksRefreshFinishDateTimeReservel()
{
    for (TaskProtocolMTG* item : allTasksObjects())
        item->refreshFinishDateTimeReserve();
}

// Keeps the order of the ids and drops those that no longer resolve, so the result can be shorter
// than the input but holds no null.
std::vector<TaskProtocolMTG*> CriticalPaths::itemsOf(const std::vector<qint64>& ids) const
{
    std::vector<TaskProtocolMTG*> items;
    Project* owner = project();
    if (!owner)
        return items;
    items.reserve(ids.size());
    for (qint64 id : ids) {
        if (TaskProtocolMTG* item = owner->taskFromIDInt(id))
            items.push_back(item);
    }
    return items;
}

// visitingOrder reads these buffers, so they have to be refilled before an order is built. The
// lists are references into the items and are emptied first, otherwise links would pile up with
// each call. A link from an item to itself counts as outgoing only.
void CriticalPaths::rebuildBuffers()
{
    Project* owner = project();
    if (!owner)
        return;
    for (TaskProtocolMTG* item : owner->items()) {
        std::vector<qint64>& outgoing = item->bufferFormMeRelation();
        std::vector<qint64>& incoming = item->bufferToMeRelation();
        outgoing.clear();
        incoming.clear();
        for (qint64 linkID : item->relations()) {
            const Relation* link = owner->relation(linkID);
            if (!link)
                continue;
            if (link->from() == item->uniqueID())
                outgoing.push_back(linkID);
            else if (link->to() == item->uniqueID())
                incoming.push_back(linkID);
        }
    }
}

// An empty order never fits, even for a project without items. Changed links go unnoticed here,
// since only the count and the ids are compared; a caller that needs them followed passes rebuild
// to runReferencePass.
bool CriticalPaths::orderFits(const std::vector<qint64>& order) const
{
    Project* owner = project();
    if (!owner || order.empty() || static_cast<int>(order.size()) != owner->taskCount())
        return false;
    return std::all_of(order.begin(), order.end(), [owner](qint64 id) { return owner->taskFromIDInt(id); });
}

std::vector<TaskProtocolMTG*> CriticalPaths::visitingOrder(bool successors) const
{
    // A topological order of "comes after" edges. Forward, an item comes
    // after its successors; backward after its predecessors. Each group has
    // a hidden node that stands for its links: every descendant comes after
    // it, and it comes after the group's successors (forward) or
    // predecessors (backward), so descendants inherit the group's links
    // without an edge per descendant and link. A group comes after each of
    // its descendants.
    std::vector<TaskProtocolMTG*> result;
    Project* owner = project();
    if (!owner)
        return result;
    const std::vector<TaskProtocolMTG*> items = allTasksObjects();
    const std::size_t count = items.size();
    std::unordered_map<qint64, std::size_t> index;
    index.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i)
        index.emplace(items[i]->uniqueID(), i);
    // Nodes 0..count-1 are the items; count+i is the link node of group i.
    std::vector<std::vector<std::size_t>> before(count * 2);
    std::vector<int> waiting(count * 2, 0);
    // Counts edges, not distinct nodes: two links between the same items add two to waiting and
    // are taken off one by one in the walk, so duplicates balance out.
    const auto after = [&](std::size_t later, std::size_t earlier) {
        before[earlier].push_back(later);
        ++waiting[later];
    };
    const auto nodeOf = [&](qint64 id) -> std::optional<std::size_t> {
        const auto found = index.find(id);
        return found == index.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    };
    std::vector<bool> hasLinkNode(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        TaskProtocolMTG* item = items[i];
        const bool isGroup = dynamic_cast<const Group*>(item) != nullptr;
        const std::vector<qint64>& links = successors ? item->bufferFormMeRelation() : item->bufferToMeRelation();
        for (qint64 linkID : links) {
            const Relation* link = owner->relation(linkID);
            if (!link)
                continue;
            const std::optional<std::size_t> other = nodeOf(successors ? link->to() : link->from());
            if (!other)
                continue;
            after(i, *other);
            // The descendants can't wait for the group itself, because the group already waits for
            // them and that would close a loop. The link node carries the group's links to them
            // instead.
            if (isGroup) {
                after(count + i, *other);
                hasLinkNode[i] = true;
            }
        }
        for (qint64 ancestorID : item->lavelSortedFathers()) {
            const std::optional<std::size_t> ancestor = nodeOf(ancestorID);
            if (!ancestor)
                continue;
            // Example, forward: group 0 holds item 1 and links to item 2, so count is 3 and the
            // group's link node is 3. Nodes 0 and 3 wait for 2, 1 waits for 3, and 0 also waits
            // for 1. The walk gives 2, 1, 0. The link node of a group without links waits for
            // nothing and holds nobody up.
            after(*ancestor, i);
            after(i, count + *ancestor);
        }
    }
    // Kahn's walk, the ready nodes taken in id order.
    std::deque<std::size_t> ready;
    for (std::size_t node = 0; node < count * 2; ++node) {
        if (waiting[node] == 0)
            ready.push_back(node);
    }
    std::vector<bool> placed(count, false);
    result.reserve(count);
    while (!ready.empty()) {
        const std::size_t node = ready.front();
        ready.pop_front();
        // Link nodes release their descendants but are not items, so they stay out of the result.
        if (node < count) {
            result.push_back(items[node]);
            placed[node] = true;
        }
        for (std::size_t later : before[node]) {
            // Released nodes join the back of the queue, so the order is repeatable for the same
            // graph without being sorted by id throughout.
            if (--waiting[later] == 0)
                ready.push_back(later);
        }
    }
    // What a loop of links holds up comes last.
    for (std::size_t i = 0; i < count; ++i) {
        // Items in a loop, and those waiting behind one, never reach zero. Appending them in id
        // order keeps every item in the result exactly once.
        if (!placed[i])
            result.push_back(items[i]);
    }
    return result;
}

std::vector<TaskProtocolMTG*> CriticalPaths::tasksSortByRelationsSuccessors() const
{
    return visitingOrder(true);
}

std::vector<TaskProtocolMTG*> CriticalPaths::tasksSortByRelationsPrerequisite() const
{
    return visitingOrder(false);
}

void CriticalPaths::criticalPathDirectionForward(bool rebuild)
{
    // The index follows the graph by its version whatever the caller knows.
    Q_UNUSED(rebuild);
    runPass(true);
}

void CriticalPaths::criticalPathDirectionBackward(bool rebuild)
{
    Q_UNUSED(rebuild);
    runPass(false);
}

// Always builds the order anew from the current links and leaves the index alone.
void CriticalPaths::referencePass(bool forward)
{
    runReferencePass(forward, true);
}

std::vector<qint64> CriticalPaths::lastVisitingOrder(bool forward) const
{
    return m_index ? m_index->visitingOrder(forward) : std::vector<qint64>{};
}

std::size_t CriticalPaths::numberedLines() const
{
    return m_index ? m_index->lineKeyCount() : 0;
}

void CriticalPaths::forgetGraph()
{
    if (m_index)
        m_index->forgetGraph();
}

// The number of builds comes first, the number of patches second; both are zero before an index
// exists.
std::pair<std::size_t, std::size_t> CriticalPaths::graphReadings() const
{
    return m_index ? std::pair{m_index->buildCount(), m_index->patchCount()} : std::pair<std::size_t, std::size_t>{};
}

std::size_t CriticalPaths::partialPasses() const
{
    return m_index ? m_index->partialCount() : 0;
}

std::size_t CriticalPaths::lastVisited() const
{
    return m_index ? m_index->lastVisited() : 0;
}

// Creates the index if needed, so that the setting is already in place for the first pass.
void CriticalPaths::setKeptFieldsCheck(bool on)
{
    if (!m_index)
        m_index = std::make_unique<CriticalPathIndex>();
    m_index->setKeptFieldsCheck(on);
}

void CriticalPaths::runPass(bool forward)
{
    Project* owner = project();
    if (!owner)
        return;
    if (!m_index)
        m_index = std::make_unique<CriticalPathIndex>();
    m_index->run(*owner, forward);
}

void CriticalPaths::runReferencePass(bool forward, bool rebuild)
{
    std::vector<qint64>& order = forward ? m_tasksForwardDirection : m_tasksBackwardDirection;
    // An order built for other items (or none yet) is built again.
    if (rebuild || !orderFits(order)) {
        // The buffers come first because visitingOrder takes its edges from them. The assignment
        // goes through the reference, so the new order stays stored for its direction.
        rebuildBuffers();
        order = Project::taskIDsWithTaskObjects(visitingOrder(forward));
    }
    runPlainPass(itemsOf(order), forward);
}
