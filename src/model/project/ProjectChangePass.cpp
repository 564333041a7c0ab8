#include "ProjectChangePass.h"

#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// How often one item may pass a change on within one pass: enough for an
// item reached again after an earlier predecessor moved, and a bound that
// ends the walk on a loop of links.
constexpr int MaxVisitsPerPass = 8;
// A pass that has walked this many items takes the order of the link graph.
constexpr std::size_t OrderedPassFrom = 64;

} // namespace

ProjectChangePass::Scope::Scope(Project* project)
    : m_pass(project ? &project->changePass() : nullptr)
{
    if (m_pass)
        m_pass->open();
}

ProjectChangePass::Scope::~Scope()
{
    if (m_pass)
        m_pass->close();
}

void ProjectChangePass::open()
{
    if (m_depth++ == 0) {
        newStamp();
        if (!m_draining)
            m_passVisits.clear();
    }
}

quint64 ProjectChangePass::changeStamp() const
{
    if (m_depth == 0)
        return 0;
    if (m_stampVersion != m_project.graphVersion())
        newStamp();
    return m_stamp;
}

void ProjectChangePass::newStamp() const
{
    // Counted over every project, so a number is never given twice.
    static quint64 stamps = 0;
    m_stamp = ++stamps;
    m_stampVersion = m_project.graphVersion();
}

void ProjectChangePass::close()
{
    Q_ASSERT(m_depth > 0);
    if (--m_depth == 0)
        flush();
}

void ProjectChangePass::refreshRelations(TaskProtocolMTG& item, bool newPass)
{
    // The scope comes first: opening the outermost one starts a new pass.
    Scope scope(&m_project);
    if (newPass && !m_draining)
        m_passVisits.clear();
    const qint64 id = item.uniqueID();
    // An item still waiting passes its latest dates on when its turn comes.
    if (m_draining || m_passesHeld) {
        if (bool* waiting = m_waiting.find(id)) {
            *waiting = true;
            return;
        }
    }
    int& visits = m_passVisits[id];
    if (visits >= MaxVisitsPerPass)
        return;
    ++visits;
    if (!m_draining && !m_passesHeld && !m_flushing && m_propagation.empty()) {
        // What the walk below would do for this one item, without its work
        // list: a whole-plan re-date passes every item on so, each in turn.
        QVarLengthArray<qint64, 16> links;
        if (passesOnlyToTheWalk(item, links)) {
            m_waiting.erase(id);
            m_groupLinesInWalk.clear();
            m_draining = true;
            NotificationCenter& center = NotificationCenter::defaultCenter();
            for (qint64 linkID : links) {
                if (m_project.relation(linkID))
                    center.post(Notifications::ChangeRelation, linkID, item.document());
            }
            m_draining = false;
            // An observer edited the plan meanwhile: its work is walked now.
            if (!m_propagation.empty()) {
                drainPropagation(std::numeric_limits<int>::max());
                return;
            }
            m_passVisits.clear();
            m_propagationOrder.reset();
            m_propagationSequence = 0;
            return;
        }
    }
    m_waiting.tryEmplace(id, true);
    if (m_draining && id == m_redatingID && !m_passOnHeld) {
        m_heldPassOn = Waiting{propagationRank(id), m_propagationSequence++, id};
        m_passOnHeld = true;
        return;
    }
    m_propagation.push_back(Waiting{propagationRank(id), m_propagationSequence++, id});
    std::push_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
    if (m_draining || m_passesHeld)
        return;
    drainPropagation(std::numeric_limits<int>::max());
}

bool ProjectChangePass::passesOnlyToTheWalk(const TaskProtocolMTG& item, QVarLengthArray<qint64, 16>& links) const
{
    // Every item its links lead to re-dates at its own later turn of a
    // whole-plan walk: passing on then re-dates nothing, and only tells of
    // the links it leaves by.
    if (!m_project.redatingWholePlan())
        return false;
    const Direction direction = m_project.direction();
    if (direction != Direction::Forward && direction != Direction::Backward)
        return false;
    const bool forward = direction == Direction::Forward;
    const qint64 me = item.uniqueID();
    for (qint64 linkID : item.relations()) {
        const Relation* link = m_project.relation(linkID);
        if (!link || (forward ? link->from() : link->to()) != me)
            continue;
        const TaskProtocolMTG* dependent = m_project.taskFromIDInt(forward ? link->to() : link->from());
        if (dependent && !m_project.leftToWholePlanRedate(*dependent))
            return false;
        links.append(linkID);
    }
    return true;
}

bool ProjectChangePass::deferRedate(const TaskProtocolMTG& item)
{
    // Only a walk in the order of the graph knows the item's turn comes
    // after all it follows; held passes settle what is read by rank, so an
    // item read before its turn must be current.
    if (!m_deferringAllowed || !m_draining || m_passesHeld || !m_propagationOrder || item.isGroup())
        return false;
    const qint64 id = item.uniqueID();
    const int rank = propagationRank(id);
    if (rank <= m_walkRank || rank == std::numeric_limits<int>::max())
        return false;
    const auto [waiting, fresh] = m_waiting.tryEmplace(id, false);
    if (!fresh) {
        // Waiting to re-date anyway; waiting only to pass its dates on, it
        // re-dates now as before.
        if (*waiting)
            return false;
        return true;
    }
    m_propagation.push_back(Waiting{rank, m_propagationSequence++, id, true});
    std::push_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
    return true;
}

void ProjectChangePass::drainPropagation(int belowRank)
{
    // A work list rather than recursion: a chain of any length is walked
    // without deepening the stack. Items take their turns in the order of
    // the link graph, so that an item passes its dates on once all it
    // follows has settled; a wide change would otherwise pass each item on
    // again for every path that reaches it.
    const bool wasDraining = m_draining;
    // The order was repaired since the waiting items were ranked by it.
    if (m_propagationOrder && m_propagationOrder->revision() != m_propagationRevision)
        rankWaiting();
    // A walk starts from the assignments as they are now.
    if (!wasDraining)
        m_groupLinesInWalk.clear();
    m_draining = true;
    std::size_t walked = 0;
    while (!m_propagation.empty() && m_propagation.front().rank < belowRank) {
        if (++walked == OrderedPassFrom && !m_propagationOrder)
            orderPropagation();
        std::pop_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
        const Waiting next = m_propagation.back();
        m_propagation.pop_back();
        const bool* waiting = m_waiting.find(next.id);
        const bool passOn = !waiting || *waiting;
        if (waiting)
            m_waiting.erase(next.id);
        const int outerRank = m_walkRank;
        m_walkRank = next.rank;
        if (TaskProtocolMTG* each = m_project.taskFromIDInt(next.id)) {
            if (!next.redate) {
                each->refreshRelationsForDirection();
            } else {
                // A change the re-date finds waits its turn again, right
                // after this; one made meanwhile is passed on all the same.
                const qint64 outerRedating = m_redatingID;
                const bool outerHeld = m_passOnHeld;
                const Waiting outerEntry = m_heldPassOn;
                m_redatingID = next.id;
                m_passOnHeld = false;
                each->enumerateStartDate();
                m_redatingID = outerRedating;
                const bool held = m_passOnHeld;
                const Waiting again = m_heldPassOn;
                m_passOnHeld = outerHeld;
                m_heldPassOn = outerEntry;
                if (passOn && !m_waiting.contains(next.id)) {
                    each->refreshRelationsForDirection();
                } else if (held) {
                    // Its turn comes next unless something listed comes
                    // before it: then it is listed as it would have been.
                    if (again.rank < belowRank && (m_propagation.empty() || m_propagation.front() > again)) {
                        ++walked;
                        m_waiting.erase(again.id);
                        m_walkRank = again.rank;
                        if (TaskProtocolMTG* item = m_project.taskFromIDInt(again.id))
                            item->refreshRelationsForDirection();
                    } else {
                        m_propagation.push_back(again);
                        std::push_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
                    }
                }
            }
        }
        m_walkRank = outerRank;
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

bool ProjectChangePass::holdPasses()
{
    if (!m_holdingAllowed)
        return false;
    // Holding needs the order of the graph as it is, to tell what must
    // settle before an item is read.
    if (m_passesHeld || m_draining || !m_propagation.empty())
        return false;
    const LoopCheck::LinkGraphOrder* order = m_project.graphOrder().current();
    if (!order || !order->valid())
        return false;
    m_propagationOrder = m_project.graphOrder().shared();
    m_propagationRevision = m_propagationOrder->revision();
    m_passesHeld = true;
    return true;
}

void ProjectChangePass::settlePassesBefore(std::initializer_list<qint64> ids)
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

void ProjectChangePass::releasePasses()
{
    if (!m_passesHeld)
        return;
    m_passesHeld = false;
    drainPropagation(std::numeric_limits<int>::max());
}

bool ProjectChangePass::heldOrderCurrent() const
{
    return m_passesHeld && m_propagationOrder && m_project.graphOrder().current() == m_propagationOrder.get() &&
           m_propagationOrder->revision() == m_propagationRevision;
}

bool ProjectChangePass::holdByCurrentOrder()
{
    if (!m_passesHeld)
        return false;
    if (heldOrderCurrent())
        return true;
    std::shared_ptr<const LoopCheck::LinkGraphOrder> order = m_project.graphOrder().shared();
    if (!order->valid()) {
        releasePasses();
        return false;
    }
    m_propagationOrder = std::move(order);
    rankWaiting();
    return true;
}

void ProjectChangePass::rankWaiting()
{
    m_propagationRevision = m_propagationOrder ? m_propagationOrder->revision() : 0;
    for (Waiting& each : m_propagation)
        each.rank = propagationRank(each.id);
    std::make_heap(m_propagation.begin(), m_propagation.end(), std::greater<>());
}

int ProjectChangePass::propagationRank(qint64 id) const
{
    if (!m_propagationOrder)
        return 0;
    // Forward, a successor's entry comes after its predecessor's exit and a
    // child's entry after its group's; backward the exits, the other way.
    if (m_project.direction() == Direction::Backward) {
        const std::optional<int> exit = m_propagationOrder->exit(id);
        return exit ? -*exit : std::numeric_limits<int>::min();
    }
    return m_propagationOrder->entry(id).value_or(std::numeric_limits<int>::min());
}

void ProjectChangePass::orderPropagation()
{
    // Held apart: a check during the pass may make the project's order anew.
    std::shared_ptr<const LoopCheck::LinkGraphOrder> order = m_project.graphOrder().shared();
    if (!order->valid())
        return;
    m_propagationOrder = std::move(order);
    rankWaiting();
}

void ProjectChangePass::requestReloadDates(qint64 fatherID)
{
    auto* group = fatherID >= 0 ? TaskProtocolMTG::asGroup(m_project.taskFromIDInt(fatherID)) : nullptr;
    if (m_depth == 0 && (group || !m_project.blockCalculatingCriticalPath())) {
        if (group)
            group->reloadDates();
        else
            m_project.reloadDates();
        return;
    }
    if (!group) {
        m_projectDirty = true;
        return;
    }
    const auto [dirty, fresh] = m_dirtyFatherIDs.try_emplace(fatherID, 0);
    if (fresh) {
        dirty->second = outlineDepth(*group);
        m_dirtyFathers.insert({dirty->second, fatherID});
    }
}

void ProjectChangePass::rollUpNow(Group& group)
{
    // Taken off the list first: what the roll-up sets going asks of the
    // group again is asked anew.
    if (const auto dirty = m_dirtyFatherIDs.find(group.uniqueID()); dirty != m_dirtyFatherIDs.end()) {
        m_dirtyFathers.erase({dirty->second, dirty->first});
        m_dirtyFatherIDs.erase(dirty);
    }
    group.reloadDates();
}

int ProjectChangePass::outlineDepth(const TaskProtocolMTG& item) const
{
    int depth = 0;
    for (const TaskProtocolMTG* up = &item; up->father() >= 0 && depth < 10000; ++depth) {
        // No parent loop: a chain of parents is shorter than the plan.
        Q_ASSERT(depth < m_project.taskCount());
        up = m_project.taskFromIDInt(up->father());
        if (!up)
            break;
    }
    return depth;
}

bool ProjectChangePass::deferCostRollUp(qint64 groupID)
{
    if (m_depth == 0 || groupID == m_summingCostOf)
        return false;
    const TaskProtocolMTG* group = m_project.taskFromIDInt(groupID);
    if (!group)
        return false;
    if (m_dirtyCostIDs.insert(groupID).second)
        m_dirtyCosts.insert({outlineDepth(*group), groupID});
    return true;
}

void ProjectChangePass::requestResourceReload(qint64 resourceID)
{
    if (m_depth == 0) {
        if (ResourcesProtocolGSME* resource = m_project.resourceFromID(resourceID))
            resource->reloadDatas();
        return;
    }
    m_dirtyResources.insert(resourceID);
}

void ProjectChangePass::flush()
{
    // Requests made while flushing are collected and handled by this loop.
    ++m_depth;
    const bool wasFlushing = m_flushing;
    // The roll-ups read the groups' lines as the walk does, from the
    // assignments as they are now.
    if (!wasFlushing)
        m_groupLinesInWalk.clear();
    m_flushing = true;
    // While a command of many steps holds the critical path, the plan's
    // roll-up (a scan of all items) waits for its end as well.
    const auto projectDue = [this] { return m_projectDirty && !m_project.blockCalculatingCriticalPath(); };
    while (!m_dirtyFathers.empty() || projectDue() || !m_dirtyResources.empty() || !m_dirtyCosts.empty()) {
        if (!m_dirtyFathers.empty()) {
            // Deepest groups first: their parents then roll up once.
            const auto deepest = std::prev(m_dirtyFathers.end());
            const qint64 id = deepest->second;
            m_dirtyFathers.erase(deepest);
            m_dirtyFatherIDs.erase(id);
            if (auto* group = TaskProtocolMTG::asGroup(m_project.taskFromIDInt(id)))
                group->reloadDates();
            continue;
        }
        if (projectDue()) {
            m_projectDirty = false;
            m_project.reloadDates();
            continue;
        }
        if (!m_dirtyCosts.empty() && m_dirtyResources.empty()) {
            // Deepest first, as the dates: a parent sums its children once.
            const auto deepest = std::prev(m_dirtyCosts.end());
            const qint64 id = deepest->second;
            m_dirtyCosts.erase(deepest);
            m_dirtyCostIDs.erase(id);
            if (TaskProtocolMTG* group = m_project.taskFromIDInt(id)) {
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
            if (ResourcesProtocolGSME* resource = m_project.resourceFromID(id))
                resource->reloadDatas();
        }
    }
    m_flushing = wasFlushing;
    --m_depth;
    if (m_criticalPathPending) {
        const bool rebuild = m_criticalPathRebuild;
        m_criticalPathPending = false;
        m_criticalPathRebuild = false;
        m_project.calculatingCriticalPath(rebuild);
    }
}

bool ProjectChangePass::takeProjectRollUp()
{
    if (!m_projectDirty || m_depth > 0)
        return false;
    m_projectDirty = false;
    return true;
}

bool ProjectChangePass::deferCriticalPath(bool afterStructureChange)
{
    if (m_depth == 0)
        return false;
    m_criticalPathPending = true;
    m_criticalPathRebuild = m_criticalPathRebuild || afterStructureChange;
    return true;
}

const QString* ProjectChangePass::groupLineInWalk(qint64 groupID) const
{
    if ((!m_draining && !m_flushing) || m_groupLinesVersion != m_project.graphVersion())
        return nullptr;
    const auto found = m_groupLinesInWalk.find(groupID);
    return found == m_groupLinesInWalk.end() ? nullptr : &found->second;
}

void ProjectChangePass::keepGroupLineInWalk(qint64 groupID, const QString& key) const
{
    if (!m_draining && !m_flushing)
        return;
    if (m_groupLinesVersion != m_project.graphVersion()) {
        m_groupLinesInWalk.clear();
        m_groupLinesVersion = m_project.graphVersion();
    }
    m_groupLinesInWalk[groupID] = key;
}
