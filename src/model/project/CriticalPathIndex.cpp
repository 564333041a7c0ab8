// The critical path's passes over arrays: the rules themselves are
// CriticalPathRules, read here through the index's graph view; the plain view
// in CriticalPathDates.cpp applies them through the plan's lookups, and
// CriticalPathFastTest compares both on random plans.

#include "CriticalPathIndex.h"

#include "CriticalPathRules.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "EffortLine.h"
#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "Relation.h"
#include "Task.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>

namespace {

// The question kinds: 0-7 a move (direction and flags, see opCode), 8 the
// working seconds between two dates.
constexpr std::uint8_t Seconds = 8;

// No date, where a date is handed back as a plain double.
constexpr double NoDate = std::numeric_limits<double>::quiet_NaN();

std::uint8_t opCode(bool forward, bool searchStart, bool validIsStart)
{
    return static_cast<std::uint8_t>((forward ? 1 : 0) | (searchStart ? 2 : 0) | (validIsStart ? 4 : 0));
}

} // namespace

// Qualified calls: the item's class is known, and its getter is inlined.
inline std::optional<double> CriticalPathIndex::endDateOf(const Node& node)
{
    if (node.plainKind) {
        switch (node.kind) {
        case Kind::Task:
            return static_cast<const Task*>(node.item)->Task::endDate();
        case Kind::Group:
            return static_cast<const Group*>(node.item)->Group::endDate();
        case Kind::MileStone:
            return static_cast<const MileStone*>(node.item)->MileStone::endDate();
        }
    }
    return node.item->endDate();
}

inline CriticalPathIndex::RuleDate CriticalPathIndex::endOf(int n) const
{
    return endDateOf(m_nodes[n]);
}

inline CriticalPathIndex::RuleDate CriticalPathIndex::startOf(int n) const
{
    const Node& node = m_nodes[n];
    if (node.plainKind && node.kind == Kind::Group)
        return static_cast<const Group*>(node.item)->Group::startDate();
    if (node.plainKind && node.kind == Kind::Task)
        return static_cast<const Task*>(node.item)->Task::startDate();
    if (node.plainKind)
        return static_cast<const MileStone*>(node.item)->MileStone::startDate();
    return node.item->startDate();
}

inline CriticalPathIndex::Date CriticalPathIndex::earlyStartOf(const TaskProtocolMTG& item) const
{
    if (m_plainGetters)
        return item.earlyStartDate();
    return m_direction == Direction::Forward ? item.startDate() : item.storedEarlyStartDate();
}

inline CriticalPathIndex::Date CriticalPathIndex::earlyFinishOf(const TaskProtocolMTG& item) const
{
    if (m_plainGetters)
        return item.earlyFinishDate();
    return m_direction == Direction::Forward ? item.endDate() : item.storedEarlyFinishDate();
}

inline CriticalPathIndex::Date CriticalPathIndex::lateStartOf(const TaskProtocolMTG& item) const
{
    if (m_plainGetters)
        return item.lateStartDate();
    return m_direction == Direction::Backward ? item.startDate() : item.storedLateStartDate();
}

inline CriticalPathIndex::Date CriticalPathIndex::lateFinishOf(const TaskProtocolMTG& item) const
{
    if (m_plainGetters)
        return item.lateFinishDate();
    return m_direction == Direction::Backward ? item.endDate() : item.storedLateFinishDate();
}

inline bool CriticalPathIndex::readLateStart(const TaskProtocolMTG& item, double& value) const
{
    if (m_plainGetters || m_direction == Direction::Backward) {
        const Date date = lateStartOf(item);
        value = date.value_or(0.0);
        return date.has_value();
    }
    return item.readStoredLateStartDate(value);
}

void CriticalPathIndex::prefetchItem(const TaskProtocolMTG* item)
{
    const char* bytes = reinterpret_cast<const char*>(item);
    for (std::size_t at = 0; at < sizeof(Task); at += 64)
        __builtin_prefetch(bytes + at);
}

void CriticalPathIndex::prefetchIDLists(TaskProtocolMTG& item)
{
    __builtin_prefetch(std::to_address(item.relations().begin()));
    __builtin_prefetch(item.bufferFormMeRelation().data());
    __builtin_prefetch(item.bufferToMeRelation().data());
}

int CriticalPathIndex::indexOfSparse(qint64 id) const
{
    const auto found = std::lower_bound(m_nodes.begin(), m_nodes.end(), id,
                                        [](const Node& node, qint64 key) { return node.id < key; });
    return found != m_nodes.end() && found->id == id ? static_cast<int>(found - m_nodes.begin()) : -1;
}

bool CriticalPathIndex::build(Project& project)
{
    // The items in id order. Ids stay below the plan's counter and are
    // mostly dense: then they are looked up one by one on the plan's flat
    // id list, else the items are listed and sorted.
    std::vector<TaskProtocolMTG*> items;
    std::vector<qint64> ids;
    const std::size_t expected = static_cast<std::size_t>(project.taskCount());
    const qint64 idBound = project.taskCurID();
    if (idBound < static_cast<qint64>(expected) * 4 + 1024) {
        items.reserve(expected);
        ids.reserve(expected);
        for (qint64 id = 0; id < idBound; ++id) {
            if (TaskProtocolMTG* item = project.taskFromIDInt(id)) {
                items.push_back(item);
                ids.push_back(id);
            }
        }
    }
    if (items.size() != expected) {
        std::vector<std::pair<qint64, TaskProtocolMTG*>> sorted;
        sorted.reserve(expected);
        for (TaskProtocolMTG* item : project.items())
            sorted.emplace_back(item->uniqueID(), item);
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        items.clear();
        ids.clear();
        for (const auto& [id, item] : sorted) {
            items.push_back(item);
            ids.push_back(id);
        }
    }
    const std::size_t count = items.size();
    m_byID.clear();
    if (count != 0 && ids.back() - ids.front() < static_cast<qint64>(count) * 4 + 1024) {
        m_firstID = ids.front();
        m_byID.assign(static_cast<std::size_t>(ids.back() - m_firstID + 1), -1);
        for (std::size_t i = 0; i < count; ++i)
            m_byID[static_cast<std::size_t>(ids[i] - m_firstID)] = static_cast<int>(i);
    }
    // The line numbers found for the items at each index stay with the names
    // they were found for (see resolveLines): the same name text is the same
    // line, whichever item gives it now.
    std::vector<int> lineKeys(std::min(count, m_lineNames.size()));
    for (std::size_t i = 0; i < lineKeys.size(); ++i)
        lineKeys[i] = m_nodes[i].lineKey;
    m_nodes.assign(count, Node{});
    m_lineNames.resize(lineKeys.size());
    for (std::size_t i = 0; i < count; ++i) {
        Node& node = m_nodes[i];
        node.item = items[i];
        node.id = ids[i];
        if (i < lineKeys.size())
            node.lineKey = lineKeys[i];
        if (const Group* group = node.item->asGroup()) {
            node.kind = Kind::Group;
            node.groupWithChildren = !group->allChildrens().empty();
        } else if (node.item->isMileStone()) {
            node.kind = Kind::MileStone;
        }
        const std::type_info& type = typeid(*node.item);
        node.plainKind = node.kind == Kind::Group ? type == typeid(Group)
            : node.kind == Kind::MileStone        ? type == typeid(MileStone)
                                                  : type == typeid(Task);
    }
    m_links.clear();
    m_ancestors.clear();
    m_children.clear();
    for (std::size_t i = 0; i < count; ++i) {
        // Each item's id lists lie apart from it: they are fetched a few
        // turns ahead, once the item itself (fetched further ahead) is in.
        if (i + 2 * PrefetchAhead < count)
            prefetchItem(m_nodes[i + 2 * PrefetchAhead].item);
        if (i + PrefetchAhead < count)
            prefetchIDLists(*m_nodes[i + PrefetchAhead].item);
        Node& node = m_nodes[i];
        TaskProtocolMTG* item = node.item;
        // Its groups from the nearest up, as lavelSortedFathers gives them.
        node.ancestorFirst = static_cast<std::uint32_t>(m_ancestors.size());
        for (qint64 id = item->father(); id >= 0 && id != node.id;) {
            const int parent = indexOf(id);
            if (parent < 0 || m_nodes[parent].kind != Kind::Group
                || std::find(m_ancestors.begin() + node.ancestorFirst, m_ancestors.end(), parent) != m_ancestors.end())
                break;
            m_ancestors.push_back(parent);
            id = m_nodes[parent].item->father();
        }
        node.ancestorCount = static_cast<std::uint32_t>(m_ancestors.size()) - node.ancestorFirst;
        if (item->father() >= 0) {
            node.parent = indexOf(item->father());
            if (node.parent >= 0 && m_nodes[node.parent].kind == Kind::Group)
                node.parentGroup = node.parent;
        }

        readLinks(project, node);

        node.childFirst = static_cast<std::uint32_t>(m_children.size());
        if (node.kind == Kind::Group) {
            for (qint64 childID : static_cast<const Group*>(item)->allChildrens()) {
                if (const int child = indexOf(childID); child >= 0)
                    m_children.push_back(child);
            }
        }
        node.childCount = static_cast<std::uint32_t>(m_children.size()) - node.childFirst;
    }
    m_linksInUse = m_links.size();
    m_orderBuilt[0] = m_orderBuilt[1] = false;
    ++m_buildCount;
    return true;
}

void CriticalPathIndex::readLinks(Project& project, Node& node)
{
    TaskProtocolMTG* item = node.item;
    node.outFirst = static_cast<std::uint32_t>(m_links.size());
    m_incoming.clear();
    m_outgoingIDs.clear();
    m_incomingIDs.clear();
    for (qint64 linkID : item->relations()) {
        const Relation* link = project.relation(linkID);
        if (!link)
            continue;
        if (link->from() == node.id) {
            m_links.push_back({link, indexOf(link->to())});
            m_outgoingIDs.push_back(linkID);
        } else if (link->to() == node.id) {
            m_incoming.push_back({link, indexOf(link->from())});
            m_incomingIDs.push_back(linkID);
        }
    }
    node.outCount = static_cast<std::uint32_t>(m_links.size()) - node.outFirst;
    node.inFirst = static_cast<std::uint32_t>(m_links.size());
    m_links.insert(m_links.end(), m_incoming.begin(), m_incoming.end());
    node.inCount = static_cast<std::uint32_t>(m_incoming.size());
    // The items' own copies, which the visiting orders of CriticalPaths read.
    if (item->bufferFormMeRelation() != m_outgoingIDs)
        item->bufferFormMeRelation() = m_outgoingIDs;
    if (item->bufferToMeRelation() != m_incomingIDs)
        item->bufferToMeRelation() = m_incomingIDs;
}

bool CriticalPathIndex::keepsOrder(int from, int to, bool forward) const
{
    // Forward an item comes after its successors, backward after its
    // predecessors. A group's link also binds its descendants: such a link
    // is not checked, the order is made again.
    if (from < 0 || to < 0)
        return true;
    const std::vector<int>& place = m_place[forward ? 0 : 1];
    if (forward)
        return m_nodes[from].kind != Kind::Group && place[to] < place[from];
    return m_nodes[to].kind != Kind::Group && place[from] < place[to];
}

bool CriticalPathIndex::patchLinks(Project& project)
{
    if (project.itemStoreVersion() != m_itemStoreVersion
        || !project.graphOrder().linkStepsSince(m_graphVersion, m_changedItems))
        return false;
    for (qint64 id : m_changedItems) {
        const int n = indexOf(id);
        if (n < 0 || m_nodes[n].item != project.taskFromIDInt(id))
            return false;
    }
    for (qint64 id : m_changedItems) {
        Node& node = m_nodes[indexOf(id)];
        m_linksInUse -= node.outCount + node.inCount;
        readLinks(project, node);
        m_linksInUse += node.outCount + node.inCount;
    }
    // The list of links grows by what is read again: past twice what the
    // nodes list, the graph is read whole.
    if (m_links.size() > m_linksInUse * 2 + 4096)
        return false;
    for (int direction = 0; direction < 2; ++direction) {
        if (!m_orderBuilt[direction])
            continue;
        // Behind a loop the order is by id, not by the links: a link made
        // or taken away may hold up other items or free them.
        if (m_orderHeldUp[direction]) {
            m_orderBuilt[direction] = false;
            continue;
        }
        for (qint64 id : m_changedItems) {
            const int n = indexOf(id);
            const bool kept = std::all_of(outLinks(n).begin(), outLinks(n).end(), [&](const LinkRef& link) {
                return keepsOrder(n, link.other, direction == 0);
            }) && std::all_of(inLinks(n).begin(), inLinks(n).end(), [&](const LinkRef& link) {
                return keepsOrder(link.other, n, direction == 0);
            });
            if (!kept) {
                m_orderBuilt[direction] = false;
                break;
            }
        }
    }
    ++m_patchCount;
    return true;
}

void CriticalPathIndex::buildOrder(bool forward)
{
    // The same edges as CriticalPaths::visitingOrder, on index arrays: nodes
    // 0..count-1 are the items, count+i the link node of group i. Ready nodes
    // are taken last in, first out: the walk then follows a chain, so that an
    // item's successors (or predecessors) were visited just before it and
    // their fields are still in the cache. Any order that keeps the edges
    // gives the same dates; the plain walk takes them first in, first out,
    // which on a plan of many parallel chains visits an item's neighbour a
    // whole row of chains later.
    const std::size_t count = m_nodes.size();
    // A group's link node holds up its descendants only when some link of
    // this direction reaches it: a node nothing reaches keeps no item
    // waiting, and its edges are left out (most groups carry no link). A kept
    // order stays right only because a group that gains a link of this
    // direction is not kept (keepsOrder); one that loses its last link keeps
    // an edge that holds nothing up.
    std::vector<std::uint8_t> linkedGroup(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const Node& node = m_nodes[i];
        if (node.kind != Kind::Group)
            continue;
        const std::uint32_t first = forward ? node.outFirst : node.inFirst;
        const std::uint32_t links = forward ? node.outCount : node.inCount;
        for (std::uint32_t l = first; l < first + links && !linkedGroup[i]; ++l)
            linkedGroup[i] = m_links[l].other >= 0 ? 1 : 0;
    }
    // The edges are walked twice in the same order, to count them and to
    // place them, rather than held in a list of their own.
    const auto eachEdge = [&](auto&& edge) {
        for (std::size_t i = 0; i < count; ++i) {
            const Node& node = m_nodes[i];
            const bool isGroup = node.kind == Kind::Group;
            const std::uint32_t first = forward ? node.outFirst : node.inFirst;
            const std::uint32_t links = forward ? node.outCount : node.inCount;
            for (std::uint32_t l = first; l < first + links; ++l) {
                const int other = m_links[l].other;
                if (other < 0)
                    continue;
                edge(other, static_cast<int>(i));
                if (isGroup)
                    edge(other, static_cast<int>(count + i));
            }
            for (std::uint32_t a = node.ancestorFirst; a < node.ancestorFirst + node.ancestorCount; ++a) {
                const int ancestor = m_ancestors[a];
                edge(static_cast<int>(i), ancestor);
                if (linkedGroup[ancestor])
                    edge(static_cast<int>(count) + ancestor, static_cast<int>(i));
            }
        }
    };
    const std::size_t nodes = count * 2;
    std::vector<std::uint32_t> start(nodes + 1, 0);
    std::vector<int> waiting(nodes, 0);
    eachEdge([&](int earlierNode, int laterNode) {
        ++start[earlierNode + 1];
        ++waiting[laterNode];
    });
    for (std::size_t n = 0; n < nodes; ++n)
        start[n + 1] += start[n];
    std::vector<int> next(start[nodes]);
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        eachEdge([&](int earlierNode, int laterNode) { next[fill[earlierNode]++] = laterNode; });
    }
    std::vector<int> ready;
    ready.reserve(nodes);
    for (std::size_t n = 0; n < nodes; ++n) {
        if (waiting[n] == 0)
            ready.push_back(static_cast<int>(n));
    }
    std::vector<int>& order = m_order[forward ? 0 : 1];
    order.clear();
    order.reserve(count);
    std::vector<char> placed(count, 0);
    while (!ready.empty()) {
        const int n = ready.back();
        ready.pop_back();
        if (static_cast<std::size_t>(n) < count) {
            order.push_back(n);
            placed[n] = 1;
        }
        for (std::uint32_t e = start[n]; e < start[n + 1]; ++e) {
            if (--waiting[next[e]] == 0)
                ready.push_back(next[e]);
        }
    }
    // What a loop of links holds up comes last.
    m_orderHeldUp[forward ? 0 : 1] = order.size() != count;
    for (std::size_t i = 0; i < count; ++i) {
        if (!placed[i])
            order.push_back(static_cast<int>(i));
    }
    std::vector<int>& place = m_place[forward ? 0 : 1];
    place.assign(count, 0);
    for (std::size_t at = 0; at < count; ++at)
        place[order[at]] = static_cast<int>(at);
    m_orderBuilt[forward ? 0 : 1] = true;
}

void CriticalPathIndex::resolveLines()
{
    // The line each item's working time is counted on, as a small number:
    // items on one line share their answers.
    m_plainGetters = false;
    m_lineNames.resize(m_nodes.size());
    // Where a task or milestone holds its line's name: its items lie apart
    // in memory, and each is read here for the first time in the pass, so
    // the name and the item's head are fetched a few items ahead.
    std::ptrdiff_t taskName = -1;
    std::ptrdiff_t mileStoneName = -1;
    for (const Node& node : m_nodes) {
        const char* base = reinterpret_cast<const char*>(node.item);
        if (taskName < 0 && node.kind == Kind::Task) {
            if (const Task* task = node.item->asTask())
                taskName = reinterpret_cast<const char*>(&task->heldEffortLineID()) - base;
        } else if (mileStoneName < 0 && node.kind == Kind::MileStone) {
            if (const MileStone* mileStone = node.item->asMileStone())
                mileStoneName = reinterpret_cast<const char*>(&mileStone->heldEffortLineID()) - base;
        }
        if (taskName >= 0 && mileStoneName >= 0)
            break;
    }
    const Project* lastOwner = nullptr;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (i + SweepAhead < m_nodes.size()) {
            const Node& ahead = m_nodes[i + SweepAhead];
            const char* base = reinterpret_cast<const char*>(ahead.item);
            __builtin_prefetch(base);
            __builtin_prefetch(base + 64);
            const std::ptrdiff_t name = ahead.kind == Kind::MileStone ? mileStoneName : taskName;
            if (ahead.kind != Kind::Group && name >= 0)
                __builtin_prefetch(base + name);
        }
        Node& node = m_nodes[i];
        const Project* owner = node.item->project();
        if (owner != lastOwner || !owner) {
            m_plainGetters = m_plainGetters || (owner ? owner->direction() : Direction::Forward) != m_direction;
            lastOwner = owner;
        }
        QString& last = m_lineNames[i];
        // A task or milestone holding a name hands out that name (getID
        // copies it): the same text as last time keeps its number, read
        // where it is held, without a copy.
        if (m_lines && node.kind != Kind::Group) {
            const QString* held = nullptr;
            if (const Task* task = node.kind == Kind::Task ? node.item->asTask() : nullptr)
                held = &task->heldEffortLineID();
            else if (const MileStone* mileStone = node.kind == Kind::MileStone ? node.item->asMileStone() : nullptr)
                held = &mileStone->heldEffortLineID();
            if (held && !held->isEmpty() && held->constData() == last.constData() && held->size() == last.size())
                continue;
        }
        QString key = m_lines ? m_lines->getID(node.item) : QString();
        // A task hands out its own kept name: the same text as last time,
        // under the same number, without looking it up.
        if (!key.isNull() && key.constData() == last.constData() && key.size() == last.size())
            continue;
        const auto found = m_lineKeys.constFind(key);
        if (found != m_lineKeys.constEnd()) {
            node.lineKey = found.value();
        } else {
            node.lineKey = static_cast<int>(m_lineKeys.size());
            m_lineKeys.insert(key, node.lineKey);
        }
        last = std::move(key);
    }
    // Lines no item counts on any more keep their numbers only while they
    // are few: past as many again as the lines in use (and some), the
    // numbers start afresh with the answers given on them.
    std::vector<char> used(static_cast<std::size_t>(m_lineKeys.size()), 0);
    std::size_t inUse = 0;
    for (const Node& node : m_nodes) {
        if (!used[node.lineKey]) {
            used[node.lineKey] = 1;
            ++inUse;
        }
    }
    if (static_cast<std::size_t>(m_lineKeys.size()) > inUse * 2 + SpareLineKeys) {
        m_lineKeys.clear();
        m_lineNames.clear();
        forgetAnswers();
        // An item's line may take the number it had under another name: the
        // fields kept by number no longer tell a change.
        m_keptValid = false;
        resolveLines();
    }
}

LineMoves* CriticalPathIndex::readyLineOf(int node)
{
    const auto key = static_cast<std::size_t>(m_nodes[node].lineKey);
    if (key >= m_readyLines.size() || m_lines->changeCount() != m_readyLinesChangeCount)
        return nullptr;
    return m_readyLines[key];
}

CriticalPathIndex::RuleDate CriticalPathIndex::projectEndOn(int node)
{
    const auto key = static_cast<std::size_t>(m_nodes[node].lineKey);
    if (!m_lines || key >= m_endOnLine.size())
        return add(node, 0, m_projectEnd, false, false);
    if (m_endOnLineChangeCount != m_lines->changeCount()) {
        std::fill(m_endOnLine.begin(), m_endOnLine.end(), std::pair<bool, RuleDate>{});
        m_endOnLineChangeCount = m_lines->changeCount();
    }
    if (!m_endOnLine[key].first) {
        const RuleDate end = add(node, 0, m_projectEnd, false, false);
        // Asking may have changed the lines: kept only when it did not.
        if (m_endOnLineChangeCount == m_lines->changeCount())
            m_endOnLine[key] = {true, end};
        return end;
    }
    return m_endOnLine[key].second;
}

void CriticalPathIndex::takeReadyLines()
{
    // A new pass or changed lines: the plan's end is found again.
    m_endOnLine.assign(static_cast<std::size_t>(m_lineKeys.size()), {});
    m_endOnLineChangeCount = m_lines ? m_lines->changeCount() : 0;
    m_readyLines.assign(static_cast<std::size_t>(m_lineKeys.size()), nullptr);
    m_readyLinesChangeCount = m_lines ? m_lines->changeCount() : 0;
    if (!m_lines)
        return;
    const std::optional<std::pair<double, double>> moments = m_lines->windowMoments();
    if (!moments)
        return;
    // Where a date's day lies depends on the configuration.
    if (m_preparedConfiguration != DateHelper::configurationCount()) {
        m_preparedLines.clear();
        m_preparedConfiguration = DateHelper::configurationCount();
    }
    // Lines gone are dropped once they pile up (before any is handed out).
    if (m_preparedLines.size() > static_cast<std::size_t>(m_lineKeys.size()) * 2 + SpareLineKeys)
        m_preparedLines.clear();
    for (auto it = m_lineKeys.constBegin(); it != m_lineKeys.constEnd(); ++it) {
        const EffortLine* line = m_lines->readyLine(it.key());
        if (!line || line->stamp == 0)
            continue;
        auto known = std::find_if(m_preparedLines.begin(), m_preparedLines.end(),
                                  [line](const auto& entry) { return entry.first == line->stamp; });
        if (known == m_preparedLines.end()) {
            std::unique_ptr<LineMoves> moves;
            if (LineMoves::plain(*line)) {
                moves = std::make_unique<LineMoves>();
                moves->prepare(*line);
                // A pass walks a chain at a time: each item asks about
                // the dates its neighbour was just given.
                moves->expectChains(true);
            }
            m_preparedLines.emplace_back(line->stamp, std::move(moves));
            known = m_preparedLines.end() - 1;
        }
        if (LineMoves* moves = known->second.get()) {
            moves->reset(line, moments->first, moments->second);
            m_readyLines[static_cast<std::size_t>(it.value())] = moves;
        }
    }
}

void CriticalPathIndex::forgetAnswers()
{
    ++m_generation;
    if (m_generation == 0) {
        std::fill(m_ownAnswers.begin(), m_ownAnswers.end(), OwnAnswer{});
        m_generation = 1;
    }
    forgetSharedAnswers();
    m_answeredLines = m_lines;
    m_linesChangeCount = m_lines ? m_lines->changeCount() : 0;
    m_answeredStart = m_projectStart;
}

void CriticalPathIndex::forgetSharedAnswers()
{
    ++m_sharedGeneration;
    if (m_sharedGeneration == 0) {
        std::fill(m_answers.begin(), m_answers.end(), Answer{});
        m_sharedGeneration = 1;
    }
    m_answersUsed = 0;
}

std::vector<qint64> CriticalPathIndex::visitingOrder(bool forward) const
{
    std::vector<qint64> ids;
    if (!m_orderBuilt[forward ? 0 : 1])
        return ids;
    ids.reserve(m_order[forward ? 0 : 1].size());
    for (int n : m_order[forward ? 0 : 1])
        ids.push_back(m_nodes[n].id);
    return ids;
}

inline bool CriticalPathIndex::Kept::sameFields(const Kept& other) const
{
    return start == other.start && end == other.end && duration == other.duration && first == other.first
        && second == other.second && branch == other.branch && branchID == other.branchID && reserve == other.reserve
        && position == other.position && lineKey == other.lineKey && otherLinks == other.otherLinks
        && present == other.present;
}

void CriticalPathIndex::run(Project& project, bool forward)
{
    const bool current = m_built && m_project == &project;
    if (!current || (m_graphVersion != project.graphVersion() && !patchLinks(project))) {
        m_project = &project;
        m_built = build(project);
    }
    m_graphVersion = project.graphVersion();
    m_itemStoreVersion = project.itemStoreVersion();
    if (!m_orderBuilt[forward ? 0 : 1])
        buildOrder(forward);
    m_lines = project.timeLines();
    m_projectStart = project.startDate();
    m_projectEnd = project.endDate();
    m_direction = project.direction();
    // Room for several answers per item. The shared table takes no more
    // answers past half full, and starts again at the next pass once a
    // quarter full.
    const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(1024, m_nodes.size() * 8));
    const bool grown = m_answers.size() < wanted;
    if (grown)
        m_answers.assign(wanted, Answer{});
    // How far the engine searches is counted from the project start
    // (CVTimeLines::growthLimit), and a moved start notes no change in the
    // lines: an answer of none given before may be a date now.
    const bool linesChanged = m_answeredLines != m_lines || !m_lines || m_lines->changeCount() != m_linesChangeCount
        || m_answeredStart != m_projectStart;
    if (grown || linesChanged) {
        forgetAnswers();
        // No answer is left to read the old numbers: the lines in use now
        // are numbered afresh.
        m_lineKeys.clear();
        m_lineNames.clear();
    } else if (m_answersUsed * 4 >= m_answers.size()) {
        forgetSharedAnswers(); // the items' own answers carry on
    }
    resolveLines();
    takeReadyLines();
    if (m_ownAnswers.size() != m_nodes.size() * OwnAnswers) {
        m_ownAnswers.assign(m_nodes.size() * OwnAnswers, OwnAnswer{});
        m_ownTags.assign(m_nodes.size() * OwnAnswers, 0);
        m_ownNext.assign(m_nodes.size(), 0);
    }

    // After an edit that moved most dates (the plan's end, say) the items
    // ask what they never asked: their own answers mostly miss, and looking
    // them up and keeping new ones costs more than reading the line. Whether
    // this pass reads them is told by the last pass of the same direction;
    // every 32nd item reads them in any case, to tell the next.
    const int direction = forward ? 0 : 1;
    m_skipOwnAnswers = m_ownAnswersMiss[direction];
    m_ownAsked = 0;
    m_ownFound = 0;
    // The items lie apart in memory and each turn reads an item and its
    // links for the first time: those of a turn a few ahead are fetched
    // while this one is worked out.
    CriticalPathRules<CriticalPathIndex> rules(*this);
    const quint64 linesBefore = m_lines ? m_lines->changeCount() : 0;
    // Whether a group carries a link: asked only where the answer counts.
    std::optional<bool> groupLinked;
    bool keptAll = true;
    if (partialPassAllowed(forward, groupLinked)) {
        m_lastVisited = partialPass(rules, forward);
        ++m_partialCount;
    } else {
        const std::vector<int>& order = m_order[forward ? 0 : 1];
        const std::size_t count = order.size();
        // Each item's fields are kept right after its turn, while they are
        // still in the cache. Keeping costs a tenth of a pass: it is done
        // where the next pass is likely to read them, after an edit that
        // kept the plan's ends and changed more than links (the index was
        // read whole) for a second time in a row.
        const auto sameDate = [](const Date& a, const Date& b) {
            return a.has_value() == b.has_value()
                && (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
        };
        const bool keep = m_lines && !m_plainGetters && m_keptBuild == m_buildCount
            && sameDate(m_projectEnd, m_keptEnd) && sameDate(m_projectStart, m_keptStart);
        keptAll = keep;
        if (keep) {
            m_kept.resize(m_nodes.size());
            m_keptLinks.clear();
            m_keptLinksInUse = 0;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (i + PrefetchAhead < count)
                prefetch(order[i + PrefetchAhead], forward);
            rules.visit(order[i], forward);
            if (keep)
                keepFields(order[i], forward);
        }
        m_lastVisited = count;
    }
    // What is kept holds for the lines as they were through the whole pass.
    m_keptValid = keptAll && m_lines && !m_plainGetters && m_lines->changeCount() == linesBefore;
    m_keptForward = forward;
    if (m_keptValid && !groupLinked)
        groupLinked = anyGroupLinked();
    m_keptGroupLinked = groupLinked.value_or(true);
    m_keptBuild = m_buildCount;
    m_keptLines = m_lines;
    m_keptLinesCount = linesBefore;
    m_keptConfiguration = DateHelper::configurationCount();
    m_keptEnd = m_projectEnd;
    m_keptStart = m_projectStart;
    m_ownAnswersMiss[direction] = m_ownAsked > 0 && m_ownFound * 2 < m_ownAsked;
}

// --- Passes over what changed.


CriticalPathIndex::Kept CriticalPathIndex::readKept(int n, bool forward) const
{
    const Node& node = m_nodes[n];
    const TaskProtocolMTG& item = *node.item;
    Kept kept;
    // Bitwise: -0.0 and 0.0 are told apart, as the answers tell them apart.
    const auto put = [&kept](std::uint64_t& to, const Date& date, unsigned bit) {
        if (date) {
            to = std::bit_cast<std::uint64_t>(*date);
            kept.present |= 1u << bit;
        }
    };
    put(kept.start, item.startDate(), 0);
    put(kept.end, item.endDate(), 1);
    kept.duration = std::bit_cast<std::uint64_t>(item.duration());
    if (forward) {
        put(kept.first, item.storedLateStartDate(), 2);
        put(kept.second, item.storedLateFinishDate(), 3);
        put(kept.branch, item.branchFinishDate(), 4);
        kept.branchID = item.branchFinishUniqueID();
        kept.otherLinks = node.inCount;
    } else {
        put(kept.first, item.storedEarlyStartDate(), 2);
        put(kept.second, item.storedEarlyFinishDate(), 3);
        put(kept.branch, item.branchStartDate(), 4);
        kept.branchID = item.branchStartUniqueID();
        kept.otherLinks = node.outCount;
    }
    if (const std::optional<qint64> reserve = item.startDateTimeReserve()) {
        kept.reserve = *reserve;
        kept.present |= 1u << 5;
    }
    kept.position = item.curentPosition();
    kept.lineKey = node.lineKey;
    return kept;
}

CriticalPathIndex::KeptLink CriticalPathIndex::keptLink(const LinkRef& link)
{
    KeptLink kept{link.relation, link.other, 0, 0};
    if (link.relation) {
        kept.type = static_cast<int>(link.relation->typeOfRelation());
        kept.lag = std::bit_cast<std::uint64_t>(link.relation->connectionTimeBuffer());
    }
    return kept;
}

void CriticalPathIndex::keepLinks(int n, bool forward, std::vector<KeptLink>& into) const
{
    for (const LinkRef& link : forward ? outLinks(n) : inLinks(n))
        into.push_back(keptLink(link));
}

void CriticalPathIndex::keepFields(int n, bool forward)
{
    Kept kept = readKept(n, forward);
    kept.linkFirst = static_cast<std::uint32_t>(m_keptLinks.size());
    keepLinks(n, forward, m_keptLinks);
    kept.linkCount = static_cast<std::uint32_t>(m_keptLinks.size()) - kept.linkFirst;
    m_keptLinksInUse += kept.linkCount;
    m_kept[static_cast<std::size_t>(n)] = kept;
}

bool CriticalPathIndex::anyGroupLinked() const
{
    return std::any_of(m_nodes.begin(), m_nodes.end(), [](const Node& node) {
        return node.kind == Kind::Group && (node.outCount != 0 || node.inCount != 0);
    });
}

bool CriticalPathIndex::partialPassAllowed(bool forward, std::optional<bool>& groupLinked) const
{
    const auto sameDate = [](const Date& a, const Date& b) {
        return a.has_value() == b.has_value() && (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
    };
    if (!m_keptValid || m_keptForward != forward || m_keptBuild != m_buildCount
        || m_kept.size() != m_nodes.size() || m_plainGetters || !m_lines || m_lines != m_keptLines
        || m_lines->changeCount() != m_keptLinesCount || DateHelper::configurationCount() != m_keptConfiguration
        || m_orderHeldUp[forward ? 0 : 1] || !sameDate(m_projectEnd, m_keptEnd) || !sameDate(m_projectStart, m_keptStart))
        return false;
    // A group's links bind its descendants, whose turns write the group's
    // fields: such plans are passed whole, and so is the first plan after.
    if (m_keptGroupLinked)
        return false;
    groupLinked = anyGroupLinked();
    return !*groupLinked;
}

std::size_t CriticalPathIndex::partialPass(CriticalPathRules<CriticalPathIndex>& rules, bool forward)
{
    const std::size_t count = m_nodes.size();
    m_changed.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Each item's links are compared with the kept ones by their type
        // and lag, read off the links themselves, which lie apart as the
        // items do: both are fetched a few items ahead.
        if (i + SweepAhead < count)
            prefetch(static_cast<int>(i + SweepAhead), forward);
        const int n = static_cast<int>(i);
        Kept& kept = m_kept[i];
        const Kept now = readKept(n, forward);
        bool same = now.sameFields(kept);
        if (!same) {
            const std::uint32_t first = kept.linkFirst;
            const std::uint32_t links = kept.linkCount;
            kept = now;
            kept.linkFirst = first;
            kept.linkCount = links;
        }
        // The links as kept are compared where they lie; links that differ
        // are kept afresh at the end of the list.
        const std::span<const LinkRef> current = forward ? outLinks(n) : inLinks(n);
        bool sameLinks = current.size() == kept.linkCount;
        for (std::size_t l = 0; sameLinks && l < current.size(); ++l)
            sameLinks = keptLink(current[l]) == m_keptLinks[kept.linkFirst + l];
        if (!sameLinks) {
            m_keptLinksInUse -= kept.linkCount;
            kept.linkFirst = static_cast<std::uint32_t>(m_keptLinks.size());
            keepLinks(n, forward, m_keptLinks);
            kept.linkCount = static_cast<std::uint32_t>(m_keptLinks.size()) - kept.linkFirst;
            m_keptLinksInUse += kept.linkCount;
        }
        m_changed[i] = (same && sameLinks) || !m_keptFieldsCheck ? 0 : 1;
    }
    // Past twice the links in use (and some), the list is written afresh.
    if (m_keptLinks.size() > m_keptLinksInUse * 2 + 1024) {
        m_nextLinks.clear();
        for (Kept& kept : m_kept) {
            const std::uint32_t first = static_cast<std::uint32_t>(m_nextLinks.size());
            m_nextLinks.insert(m_nextLinks.end(), m_keptLinks.begin() + kept.linkFirst,
                               m_keptLinks.begin() + kept.linkFirst + kept.linkCount);
            kept.linkFirst = first;
        }
        m_keptLinks.swap(m_nextLinks);
    }

    // An item after everything it reads: what it reads has been settled.
    std::size_t visited = 0;
    for (const int n : m_order[forward ? 0 : 1]) {
        const Node& node = m_nodes[n];
        bool visit = m_changed[n] != 0;
        if (!visit) {
            for (const LinkRef& link : forward ? outLinks(n) : inLinks(n)) {
                if (link.other >= 0 && m_changed[link.other]) {
                    visit = true;
                    break;
                }
            }
        }
        for (std::uint32_t c = node.childFirst; !visit && c < node.childFirst + node.childCount; ++c)
            visit = m_changed[m_children[c]] != 0;
        if (!visit)
            continue;
        rules.visit(n, forward);
        ++visited;
        Kept after = readKept(n, forward);
        Kept& kept = m_kept[n];
        after.linkFirst = kept.linkFirst;
        after.linkCount = kept.linkCount;
        if (!after.sameFields(kept))
            m_changed[n] = 1;
        kept = after;
    }
    return visited;
}

void CriticalPathIndex::prefetch(int n, bool forward) const
{
    const Node& node = m_nodes[n];
    prefetchItem(node.item);
    for (const LinkRef& link : forward ? outLinks(n) : inLinks(n))
        __builtin_prefetch(link.relation);
}

// --- Working time.

CriticalPathIndex::Answer* CriticalPathIndex::slot(int lineKey, std::uint8_t op, double amount, double date, bool& hit)
{
    hit = false;
    // Past half full the table stops taking answers; the engine is asked.
    if (m_answersUsed * 2 >= m_answers.size() || m_answers.empty() || lineKey > INT16_MAX)
        return nullptr;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &amount, sizeof a);
    std::memcpy(&b, &date, sizeof b);
    std::uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b + 0xC2B2AE3D27D4EB4Full);
    h ^= (static_cast<std::uint64_t>(lineKey) << 8 | op) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    const std::size_t mask = m_answers.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        Answer& entry = m_answers[i];
        if (entry.generation != m_sharedGeneration) {
            entry.generation = m_sharedGeneration;
            entry.lineKey = static_cast<std::int16_t>(lineKey);
            entry.op = op;
            entry.amount = amount;
            entry.date = date;
            entry.found = false;
            ++m_answersUsed;
            return &entry;
        }
        // Bitwise equal keys only: -0.0 and 0.0 are asked for apart.
        if (entry.lineKey == lineKey && entry.op == op && std::memcmp(&entry.amount, &amount, sizeof amount) == 0
            && std::memcmp(&entry.date, &date, sizeof date) == 0) {
            hit = entry.found;
            return &entry;
        }
    }
}

std::uint8_t CriticalPathIndex::ownTag(std::uint8_t op, double amount, double date)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &amount, sizeof a);
    std::memcpy(&b, &date, sizeof b);
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full ^ (op + 1ull) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    // Never 0, which no answer kept has.
    return static_cast<std::uint8_t>((h >> 56) | 1u);
}

CriticalPathIndex::OwnAnswer* CriticalPathIndex::ownAnswer(int node, std::uint8_t op, double amount, double date)
{
    const int lineKey = m_nodes[node].lineKey;
    if (lineKey < 0 || static_cast<std::uint32_t>(lineKey) >= OwnLineKeyLimit)
        return nullptr;
    const std::size_t first = static_cast<std::size_t>(node) * OwnAnswers;
    const std::uint8_t tag = ownTag(op, amount, date);
    for (int i = 0; i < OwnAnswers; ++i) {
        // The tags tell most answers apart without reading them.
        if (m_ownTags[first + i] != tag)
            continue;
        OwnAnswer& entry = m_ownAnswers[first + i];
        if (entry.generation == m_generation && entry.op == op && entry.lineKey == static_cast<std::uint32_t>(lineKey)
            && std::memcmp(&entry.amount, &amount, sizeof amount) == 0
            && std::memcmp(&entry.date, &date, sizeof date) == 0)
            return &entry;
    }
    return nullptr;
}

void CriticalPathIndex::keepOwnAnswer(int node, std::uint8_t op, double amount, double date, double value)
{
    const int lineKey = m_nodes[node].lineKey;
    if (lineKey < 0 || static_cast<std::uint32_t>(lineKey) >= OwnLineKeyLimit)
        return;
    std::uint8_t& next = m_ownNext[node];
    const std::size_t at = static_cast<std::size_t>(node) * OwnAnswers + next;
    m_ownTags[at] = ownTag(op, amount, date);
    OwnAnswer& entry = m_ownAnswers[at];
    next = static_cast<std::uint8_t>((next + 1) % OwnAnswers);
    entry.date = date;
    entry.amount = amount;
    const bool hasValue = value == value;
    entry.value = hasValue ? value : 0.0;
    entry.generation = m_generation;
    entry.lineKey = static_cast<std::uint32_t>(lineKey);
    entry.op = op;
    entry.hasValue = hasValue ? 1u : 0u;
}

double CriticalPathIndex::move(int node, bool forward, double amount, double date, bool searchStart,
                               bool validIsStart)
{
    // An item mostly asks what it asked in the last pass: its own answers
    // are read first (in a pass where they mostly miss, most items skip
    // them: see run). A new question is read off the line where it can be,
    // and kept for the next pass.
    if (skipsOwnAnswers(node)) {
        if (LineMoves* ready = readyLineOf(node)) {
            const double read =
                forward ? ready->addOrNaN(amount, date, searchStart) : ready->minusOrNaN(amount, date, searchStart);
            if (read == read)
                return read;
        }
    }
    const std::uint8_t op = opCode(forward, searchStart, validIsStart);
    ++m_ownAsked;
    if (const OwnAnswer* own = ownAnswer(node, op, amount, date)) {
        ++m_ownFound;
        return own->hasValue ? own->value : NoDate;
    }
    if (LineMoves* ready = readyLineOf(node)) {
        const double read =
            forward ? ready->addOrNaN(amount, date, searchStart) : ready->minusOrNaN(amount, date, searchStart);
        if (read == read) {
            keepOwnAnswer(node, op, amount, date, read);
            return read;
        }
    }
    bool hit = false;
    Answer* entry = slot(m_nodes[node].lineKey, op, amount, date, hit);
    if (hit) {
        const double kept = entry->hasValue ? entry->value : NoDate;
        keepOwnAnswer(node, op, amount, date, kept);
        return kept;
    }
    const Date result = forward
        ? m_lines->addWorkTimeIntervalDuration(m_nodes[node].item, amount, date, searchStart, validIsStart).resultDate
        : m_lines->minusWorkTimeIntervalDuration(m_nodes[node].item, amount, date, searchStart, validIsStart)
              .resultDate;
    const double answer = result.value_or(NoDate);
    // The lines changed under the question (the window grew, a line was
    // built): what was kept may no longer hold. The ready lines are not
    // read again before the next pass (the engine answers until then):
    // reading every line at each change made a pass that grows many lines
    // quadratic.
    if (m_lines->changeCount() != m_linesChangeCount) {
        forgetAnswers();
        return answer;
    }
    if (entry) {
        entry->value = result.value_or(0.0);
        entry->hasValue = result.has_value();
        entry->found = true;
    }
    keepOwnAnswer(node, op, amount, date, answer);
    return answer;
}

inline CriticalPathIndex::RuleDate CriticalPathIndex::add(int node, double amount, RuleDate date, bool searchStart,
                                                          bool validIsStart)
{
    if (!date || !m_lines)
        return std::nullopt;
    return PassDate::fromNaN(amount < 0 ? move(node, false, -amount, *date, searchStart, validIsStart)
                                        : move(node, true, amount, *date, searchStart, validIsStart));
}

inline CriticalPathIndex::RuleDate CriticalPathIndex::minus(int node, double amount, RuleDate date, bool searchStart,
                                                            bool validIsStart)
{
    if (!date || !m_lines)
        return std::nullopt;
    return PassDate::fromNaN(amount < 0 ? move(node, true, -amount, *date, searchStart, validIsStart)
                                        : move(node, false, amount, *date, searchStart, validIsStart));
}

inline CriticalPathIndex::RuleDate CriticalPathIndex::projectStartOn(int node)
{
    return add(node, 0, m_projectStart, true, true);
}

void CriticalPathIndex::refreshReserve(int n)
{
    const Node& node = m_nodes[n];
    if (node.kind == Kind::MileStone || !m_lines) {
        node.item->refreshStartDateTimeReserve();
        return;
    }
    // TaskProtocolMTG::refreshStartDateTimeReserve, its answer kept. Two
    // items seldom span the same two dates: only the item's own answers are
    // read.
    const Date early = earlyStartOf(*node.item);
    double late = 0.0;
    if (!readLateStart(*node.item, late) || !early) {
        node.item->setStartDateTimeReserve(std::nullopt);
        return;
    }
    if (skipsOwnAnswers(n)) {
        if (LineMoves* ready = readyLineOf(n)) {
            if (const double duration = ready->secondsOrNaN(*early, late); duration == duration) {
                node.item->setStartDateTimeReserve(
                    std::isfinite(duration) ? static_cast<qint64>(std::trunc(duration)) : 0);
                return;
            }
        }
    }
    ++m_ownAsked;
    if (const OwnAnswer* own = ownAnswer(n, Seconds, *early, late)) {
        ++m_ownFound;
        node.item->setStartDateTimeReserve(static_cast<qint64>(own->value));
        return;
    }
    if (LineMoves* ready = readyLineOf(n)) {
        // As CVTimeLines::workSeconds.
        if (const double duration = ready->secondsOrNaN(*early, late); duration == duration) {
            const qint64 seconds = std::isfinite(duration) ? static_cast<qint64>(std::trunc(duration)) : 0;
            keepOwnAnswer(n, Seconds, *early, late, static_cast<double>(seconds));
            node.item->setStartDateTimeReserve(seconds);
            return;
        }
    }
    const qint64 seconds = m_lines->workSeconds(node.item, early, Date(late));
    if (m_lines->changeCount() != m_linesChangeCount)
        forgetAnswers();
    else
        keepOwnAnswer(n, Seconds, *early, late, static_cast<double>(seconds));
    node.item->setStartDateTimeReserve(seconds);
}

// --- The children a group's chain starts or ends with, as the item
// orderings' stable sorts would put them first or last.

TaskProtocolMTG* CriticalPathIndex::lastChildByEnd(int n) const
{
    const Node& node = m_nodes[n];
    if (node.childCount == 0)
        return nullptr;
    // The last in the children's order among equals: a child replaces the
    // one found unless it ends earlier (TaskOrderings::earlierDate: a date
    // comes before none).
    const Node* last = &m_nodes[m_children[node.childFirst]];
    std::optional<double> lastEnd = endDateOf(*last);
    for (std::uint32_t c = node.childFirst + 1; c < node.childFirst + node.childCount; ++c) {
        const Node& child = m_nodes[m_children[c]];
        const std::optional<double> end = endDateOf(child);
        const bool earlier = end && (!lastEnd || *end < *lastEnd);
        if (!earlier) {
            last = &child;
            lastEnd = end;
        }
    }
    return last->item;
}

TaskProtocolMTG* CriticalPathIndex::firstChildByLateStart(int n) const
{
    const Node& node = m_nodes[n];
    if (node.childCount == 0)
        return nullptr;
    // As TaskOrderings::earlierDate: a date comes before none.
    TaskProtocolMTG* first = m_nodes[m_children[node.childFirst]].item;
    double firstStart = 0.0;
    bool firstHasStart = readLateStart(*first, firstStart);
    for (std::uint32_t c = node.childFirst + 1; c < node.childFirst + node.childCount; ++c) {
        TaskProtocolMTG* child = m_nodes[m_children[c]].item;
        double start = 0.0;
        if (readLateStart(*child, start) && (!firstHasStart || start < firstStart)) {
            first = child;
            firstStart = start;
            firstHasStart = true;
        }
    }
    return first;
}

TaskProtocolMTG* CriticalPathIndex::firstChildByStart(int n) const
{
    const Node& node = m_nodes[n];
    if (node.childCount == 0)
        return nullptr;
    // The upper row on a tie.
    const auto before = [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        const Date startA = a->startDate();
        const Date startB = b->startDate();
        if (TaskOrderings::earlierDate(startA, startB))
            return true;
        if (TaskOrderings::earlierDate(startB, startA))
            return false;
        return startA && a->curentPosition() < b->curentPosition();
    };
    TaskProtocolMTG* first = m_nodes[m_children[node.childFirst]].item;
    for (std::uint32_t c = node.childFirst + 1; c < node.childFirst + node.childCount; ++c) {
        TaskProtocolMTG* child = m_nodes[m_children[c]].item;
        if (before(child, first))
            first = child;
    }
    return first;
}

TaskProtocolMTG* CriticalPathIndex::lastChildByEarlyFinish(int n) const
{
    const Node& node = m_nodes[n];
    if (node.childCount == 0)
        return nullptr;
    TaskProtocolMTG* last = m_nodes[m_children[node.childFirst]].item;
    for (std::uint32_t c = node.childFirst + 1; c < node.childFirst + node.childCount; ++c) {
        TaskProtocolMTG* child = m_nodes[m_children[c]].item;
        if (!TaskOrderings::earlierDate(earlyFinishOf(*child), earlyFinishOf(*last)))
            last = child;
    }
    return last;
}
