/*
 * Decides whether items lead to one another through their links and the groups around them, with
 * an optional Move read as if already carried out. The free functions answer by walking the
 * project afresh each time. LinkGraphOrder instead gives each item two places in one order, its
 * entry and its exit, so that steps go from lower to higher places and a question becomes a
 * comparison of numbers. WalkGraph sorts the edges by node once and derives that first order,
 * which comes out empty when the graph holds a loop. Later, placeChild repairs the order for a
 * moved item through two calls of addStep, each relying on the other steps already going upwards.
 */
#include "LoopCheck.h"

#include "Group.h"
#include "Project.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace LoopCheck {

namespace {

// The father the item would have once the move is done; without a move, the project's own. A
// negative id stands for no father.
qint64 fatherOf(const TaskProtocolMTG& item, const Move* move)
{
    return move && item.uniqueID() == move->item ? move->newFather : item.father();
}

// The item and, for a group, everything inside it at every depth.
std::vector<qint64> withDescendants(const Project& project, qint64 id, const Move* move)
{
    std::vector<qint64> all;
    std::vector<qint64> pending{id};
    std::unordered_set<qint64> seen;
    while (!pending.empty()) {
        const qint64 next = pending.back();
        pending.pop_back();
        // An id can come up again when the move puts a group under one of its own descendants: the
        // new father then pushes the group once more, and without this the walk would not end.
        if (!seen.insert(next).second)
            continue;
        // An id the project does not know is still listed, so the result holds at least the id
        // asked for.
        all.push_back(next);
        if (const auto* group = dynamic_cast<const Group*>(project.taskFromIDInt(next))) {
            for (qint64 child : group->allChildrens()) {
                // The moved item is left out of whichever group lists it now and put back under
                // the new father below. A move to the current father therefore still lists it
                // once.
                if (!move || child != move->item)
                    pending.push_back(child);
            }
        }
        if (move && next == move->newFather)
            pending.push_back(move->item);
    }
    return all;
}

} // namespace

// Climbs from the item father by father. An item is not its own ancestor unless the fathers run in
// a circle, and an unknown item has none. The set of ids seen ends such a circle.
bool isAncestor(const Project& project, qint64 ancestor, qint64 item, const Move* move)
{
    std::unordered_set<qint64> seen;
    const TaskProtocolMTG* current = project.taskFromIDInt(item);
    while (current && seen.insert(current->uniqueID()).second) {
        const qint64 father = fatherOf(*current, move);
        if (father < 0)
            return false;
        // Compared before the father is looked up, so an ancestor id is found even where the
        // project returns no item for it.
        if (father == ancestor)
            return true;
        current = project.taskFromIDInt(father);
    }
    return false;
}

// Walks links forward from everything the start holds until one enters the target or the work runs
// out. Only a link's far end is tested against the target, so starting inside it does not count as
// arriving. The length told to the caller is the number of items queued so far, the start's
// included.
bool pathExists(const Project& project, qint64 fromItem, qint64 toItem, const Move* move, std::size_t* walkedItems)
{
    // The answer, with the walk's length told to the caller.
    const auto answer = [walkedItems](bool found, std::size_t walkedCount) {
        if (walkedItems)
            *walkedItems = walkedCount;
        return found;
    };
    // Reaching anything inside the target group reaches the group.
    const std::vector<qint64> targetItems = withDescendants(project, toItem, move);
    const std::unordered_set<qint64> targets(targetItems.begin(), targetItems.end());
    // A group leads on through everything inside it, unless the two ends
    // share a subtree (a walk back to where it started). Every item in the
    // work list came with all of its descendants, so a group is expanded
    // once per walk.
    std::vector<qint64> work = withDescendants(project, fromItem, move);
    // Take group G holding a and t, asked for a path from G to t. Expanding G would queue a, and a
    // link from a to t would pass for a way out of G. Starting from G alone, just its own links
    // and those of the groups around it count at first.
    const bool shared = targets.count(fromItem)
        || std::find(work.begin(), work.end(), toItem) != work.end();
    if (shared)
        work = {fromItem};
    // Filled when an item is queued, not when it is taken off, so nothing is queued twice.
    std::unordered_set<qint64> walked(work.begin(), work.end());
    // Enclosing groups whose links were already followed. The climb that entered a group here also
    // went on to the groups around it, so meeting it again ends the climb.
    std::unordered_set<qint64> walkedGroups;

    while (!work.empty()) {
        const qint64 current = work.back();
        work.pop_back();
        // The item's own links, then those of every enclosing group.
        for (TaskProtocolMTG* item = project.taskFromIDInt(current); item;
             item = fatherOf(*item, move) >= 0 ? project.taskFromIDInt(fatherOf(*item, move))
                                                         : nullptr) {
            // The item taken from the work list is exempt: a group queued itself must have its own
            // links read even if a child's climb came past it before.
            if (item->uniqueID() != current && !walkedGroups.insert(item->uniqueID()).second)
                break;
            const TaskProtocolMTG& read = *item;
            for (const IDSet* links : {&read.relations(), &read.checkLoopRelations()}) {
                for (qint64 linkID : *links) {
                    const Relation* link = project.relation(linkID);
                    // An item's sets can also name links that arrive at it; those do not lead on.
                    if (!link || link->from() != item->uniqueID())
                        continue;
                    // Tested before the walked items: when start and target are the same item, it
                    // is already walked, and a link back to it must still be found.
                    if (targets.count(link->to()))
                        return answer(true, walked.size());
                    if (walked.count(link->to()))
                        continue;
                    // A plain item leads on by itself; a group with all it holds.
                    const TaskProtocolMTG* next = project.taskFromIDInt(link->to());
                    // The new father of a move takes the longer way even when it is a plain item
                    // now, because it would hold the moved item.
                    if (next && !next->isGroup() && (!move || move->newFather != link->to())) {
                        walked.insert(link->to());
                        work.push_back(link->to());
                        continue;
                    }
                    // Entering a group reaches what it holds, so a target deep inside is found
                    // although the link names only the group.
                    for (qint64 reached : withDescendants(project, link->to(), move)) {
                        if (targets.count(reached))
                            return answer(true, walked.size());
                        if (walked.insert(reached).second)
                            work.push_back(reached);
                    }
                }
            }
        }
    }
    return answer(false, walked.size());
}

// Appends to the caller's list and returns a copy of it. With links A to B, A to C and B to C in
// that order, a walk from A collects B, C, C. Items already in `visited` on entry are collected
// when reached but not walked on. Links of enclosing groups play no part.
std::vector<TaskProtocolMTG*> collectReachable(const Project& project, TaskProtocolMTG& start,
                                               std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visited,
                                               bool forward)
{
    // Depth first in link order, as a recursion would go: an item is offered
    // each time it is reached, and walked on only the first time.
    struct Step {
        TaskProtocolMTG* item;
        bool offer;
    };
    // The start is not offered here; it is collected only if a loop leads back to it.
    std::vector<Step> work{{&start, false}};
    while (!work.empty()) {
        const Step step = work.back();
        work.pop_back();
        if (step.offer)
            collected.push_back(step.item);
        if (visited.contains(step.item->uniqueID()))
            continue;
        visited.insert(step.item->uniqueID());
        // The item's links of the walk's direction, read afresh.
        const qint64 id = step.item->uniqueID();
        const IDSet& links = step.item->relations();
        // Pushed in reverse because the stack hands back the last one first: the first link is
        // then walked first.
        for (auto link = links.rbegin(); link != links.rend(); ++link) {
            const Relation* relation = project.relation(*link);
            if (!relation || (forward ? relation->from() : relation->to()) != id)
                continue;
            if (TaskProtocolMTG* next = project.taskFromIDInt(forward ? relation->to() : relation->from()))
                work.push_back({next, true});
        }
    }
    return collected;
}

// Sorts the added edges on the first call and keeps the result for later ones.
const WalkGraph::Adjacency& WalkGraph::next() const
{
    if (m_sorted)
        return m_next;
    // A counting sort by the node left, stable: each node's edges keep the
    // order they were added in, which the orders below depend on.
    std::vector<std::size_t>& first = m_next.m_first;
    // One entry more than there are nodes: node n's edges lie from first[n] up to first[n + 1].
    // With three nodes and edges leaving 0, 2 and 0, the counts 0, 2, 0, 1 add up to 0, 2, 2, 3,
    // so node 1 has an empty range.
    first.assign(m_nodes + 1, 0);
    for (const auto& [from, edge] : m_added)
        ++first[static_cast<std::size_t>(from) + 1];
    for (std::size_t node = 0; node < m_nodes; ++node)
        first[node + 1] += first[node];
    m_next.m_edges.resize(m_added.size());
    // Write positions, one per node, advanced as edges are placed. They are a copy, since `first`
    // must keep the range starts.
    std::vector<std::size_t> at(first.begin(), first.end() - 1);
    for (const auto& [from, edge] : m_added)
        m_next.m_edges[at[static_cast<std::size_t>(from)]++] = edge;
    m_sorted = true;
    return m_next;
}

// Gives each node its place so that every edge goes to a higher one, or returns an empty vector if
// there is a loop. A graph without nodes also gives an empty vector, which the caller has to tell
// apart.
std::vector<int> WalkGraph::order() const
{
    const Adjacency& edgesOf = next();
    const std::size_t count = edgesOf.size();
    std::vector<int> waiting(count, 0);
    // Parallel edges count separately here and are taken off separately below, so they do no harm.
    for (const Edge& edge : edgesOf.m_edges)
        ++waiting[edge.to];
    std::vector<int> ready;
    for (std::size_t node = 0; node < count; ++node) {
        if (waiting[node] == 0)
            ready.push_back(static_cast<int>(node));
    }
    std::vector<int> position(count, -1);
    int placed = 0;
    while (!ready.empty()) {
        const int node = ready.back();
        ready.pop_back();
        position[node] = placed++;
        for (const Edge& edge : edgesOf[node]) {
            if (--waiting[edge.to] == 0)
                ready.push_back(edge.to);
        }
    }
    // Nodes on a loop, and those behind one, never get down to zero waiting edges and stay
    // unplaced.
    if (placed != static_cast<int>(count))
        position.clear();
    return position;
}

// Tarjan's search for strongly connected components, with its own call stack so that long chains
// cannot exhaust the program's. Nodes that reach each other share a number. Numbers are given as
// components finish, so an edge between two components goes from the higher number to the lower.
std::vector<int> WalkGraph::components() const
{
    const Adjacency& edgesOf = next();
    const int count = static_cast<int>(edgesOf.size());
    std::vector<int> index(count, -1), low(count, 0), component(count, -1);
    std::vector<int> stack;
    // Each open node with the index of its next edge to look at, which is where the search resumes
    // after a child.
    std::vector<std::pair<int, std::size_t>> calls;
    int visited = 0;
    int parts = 0;
    for (int root = 0; root < count; ++root) {
        if (index[root] >= 0)
            continue;
        calls.push_back({root, 0});
        index[root] = low[root] = visited++;
        stack.push_back(root);
        while (!calls.empty()) {
            auto& [node, edge] = calls.back();
            if (edge < edgesOf[node].size()) {
                const int to = edgesOf[node][edge++].to;
                if (index[to] < 0) {
                    index[to] = low[to] = visited++;
                    stack.push_back(to);
                    // May move the vector's storage, so the references `node` and `edge` must not
                    // be used after it in this round.
                    calls.push_back({to, 0});
                } else if (component[to] < 0) {
                    // A node that already has a component belongs to a finished one and cannot
                    // lead back here, so it is ignored.
                    low[node] = std::min(low[node], index[to]);
                }
                continue;
            }
            // Copied because `node` refers into the entry about to be removed.
            const int done = node;
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[done]);
            // Nothing below reaches further back, so this node and all above it on the stack form
            // one component. With edges 0 to 1, 1 to 0 and 1 to 2, node 2 closes first as
            // component 0, then 1 and 0 together as component 1.
            if (low[done] == index[done]) {
                int member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    component[member] = parts;
                } while (member != done);
                ++parts;
            }
        }
    }
    return component;
}

LinkGraphOrder::LinkGraphOrder(const Project& project)
{
    const std::vector<TaskProtocolMTG*> items = project.items();
    const std::size_t count = items.size();
    // Ids mostly number from zero: a flat table, no allocation per item.
    IDTable<std::size_t> index;
    for (std::size_t i = 0; i < count; ++i)
        index.tryEmplace(items[i]->uniqueID(), i);
    WalkGraph graph(count);
    graph.reserve(2 * count + project.itemAndLinkCount());
    for (std::size_t i = 0; i < count; ++i) {
        const TaskProtocolMTG* item = items[i];
        const int at = static_cast<int>(i);
        graph.addItem(at);
        // A father that is not among the project's items adds no edge.
        if (const std::size_t* parent = item->father() >= 0 ? index.find(item->father()) : nullptr)
            graph.addChild(static_cast<int>(*parent), at);
        for (qint64 linkID : item->relations()) {
            const Relation* link = project.relation(linkID);
            if (!link || link->from() != item->uniqueID())
                continue;
            if (const std::size_t* successor = index.find(link->to()))
                graph.addLink(at, static_cast<int>(*successor));
        }
    }
    const std::vector<int> position = graph.order();
    // An empty order means a loop unless there was nothing to order. With a loop no places are
    // stored.
    m_valid = !position.empty() || count == 0;
    if (!m_valid)
        return;
    // Item i owns graph nodes 2i, its entry, and 2i + 1, its exit.
    for (std::size_t i = 0; i < count; ++i)
        m_positions.tryEmplace(items[i]->uniqueID(), std::pair(position[2 * i], position[2 * i + 1]));
}

std::optional<int> LinkGraphOrder::entry(qint64 id) const
{
    const std::pair<int, int>* found = m_positions.find(id);
    return found ? std::optional<int>(found->first) : std::nullopt;
}

std::optional<int> LinkGraphOrder::exit(qint64 id) const
{
    const std::pair<int, int>* found = m_positions.find(id);
    return found ? std::optional<int>(found->second) : std::nullopt;
}

// False is certain, true means only that a walk may exist: an invalid order, an unknown item or a
// suitable pair of places all give true. With the start's entry at 9 and the goal's exit at 4, no
// present walk leads there.
bool LinkGraphOrder::mayReach(qint64 fromItem, qint64 toItem, const Move* move) const
{
    if (!m_valid)
        return true;
    const std::optional<int> start = entry(fromItem);
    const std::optional<int> goal = exit(toItem);
    if (!start || !goal)
        return true;
    // Along the present graph every step goes later in the order.
    if (*start < *goal)
        return true;
    // Moving to the top level adds no step, and the steps it takes away cannot open a path.
    if (!move || move->newFather < 0)
        return false;
    // The move adds two steps: the new parent's entry to the item's entry,
    // and the item's exit to the new parent's exit. A walk using them goes
    // later in the order on either side of the step.
    const std::optional<int> fatherEntry = entry(move->newFather);
    const std::optional<int> fatherExit = exit(move->newFather);
    const std::optional<int> itemEntry = entry(move->item);
    const std::optional<int> itemExit = exit(move->item);
    if (!fatherEntry || !fatherExit || !itemEntry || !itemExit)
        return true;
    // Equality counts because the walk may begin or end on the added step itself. With start 5,
    // goal 2, the father's entry at 6 and the item's entry at 1, the first half holds and the
    // answer is true.
    return (*start <= *fatherEntry && *itemEntry <= *goal) || (*start <= *itemExit && *fatherExit <= *goal);
}

// Returns a reference so that addStep can write new places through it. Throws for an item without
// a place, which is why neighbours are filtered by `known` first.
int& LinkGraphOrder::positionOf(const Node& node)
{
    std::pair<int, int>* both = m_positions.find(node.item);
    if (!both)
        throw std::out_of_range("LinkGraphOrder: unknown item");
    return node.exit ? both->second : both->first;
}

// Makes the order agree with a step from `from` to `to`. Returns true at once if it already does,
// and false, with no place changed, if `to` leads back to `from`. `skipped` names one step the
// searches must ignore because the order does not yet respect it.
bool LinkGraphOrder::addStep(const Project& project, const Node& from, const Node& to, const Step* skipped)
{
    const int lower = positionOf(to);
    const int upper = positionOf(from);
    if (upper < lower)
        return true;
    // Pearce and Kelly's repair: what `to` leads to and what leads to `from`,
    // among the nodes placed between them, swap sides; everything else stays.
    const auto key = [](const Node& node) { return 2 * node.item + (node.exit ? 1 : 0); };
    // An item in the project may have no place here, and asking positionOf for it would throw.
    const auto known = [this](qint64 id) { return id >= 0 && m_positions.contains(id); };
    const auto isSkipped = [skipped](const Node& a, const Node& b) {
        return skipped && a.item == skipped->from.item && a.exit == skipped->from.exit &&
               b.item == skipped->to.item && b.exit == skipped->to.exit;
    };
    // The steps out of and into a node, as the order's constructor makes them.
    const auto forEachNext = [&](const Node& node, const auto& visit) {
        const TaskProtocolMTG* item = project.taskFromIDInt(node.item);
        if (!item)
            return;
        if (!node.exit) {
            visit(Node{node.item, true});
            if (const Group* group = TaskProtocolMTG::asGroup(item)) {
                for (qint64 child : group->allChildrens()) {
                    if (known(child))
                        visit(Node{child, false});
                }
            }
            return;
        }
        if (known(item->father()))
            visit(Node{item->father(), true});
        for (qint64 linkID : item->relations()) {
            const Relation* link = project.relation(linkID);
            if (link && link->from() == node.item && known(link->to()))
                visit(Node{link->to(), false});
        }
    };
    const auto forEachPrevious = [&](const Node& node, const auto& visit) {
        const TaskProtocolMTG* item = project.taskFromIDInt(node.item);
        if (!item)
            return;
        if (node.exit) {
            visit(Node{node.item, false});
            if (const Group* group = TaskProtocolMTG::asGroup(item)) {
                for (qint64 child : group->allChildrens()) {
                    if (known(child))
                        visit(Node{child, true});
                }
            }
            return;
        }
        if (known(item->father()))
            visit(Node{item->father(), false});
        for (qint64 linkID : item->relations()) {
            const Relation* link = project.relation(linkID);
            if (link && link->to() == node.item && known(link->from()))
                visit(Node{link->from(), true});
        }
    };

    std::vector<Node> ahead{to};
    std::unordered_set<qint64> seen{key(to)};
    std::vector<Node> pending{to};
    bool loop = false;
    while (!pending.empty() && !loop) {
        const Node node = pending.back();
        pending.pop_back();
        forEachNext(node, [&](const Node& next) {
            if (loop || isSkipped(node, next))
                return;
            const int at = positionOf(next);
            // No two nodes share a place, so this one is `from` itself. The flag makes the
            // remaining visits return, since a visit cannot stop the loop that calls it.
            if (at == upper) {
                loop = true;
                return;
            }
            // Nodes placed after `from` already lie on the right side and so does all they lead
            // to, which keeps the search between the two places.
            if (at < upper && seen.insert(key(next)).second) {
                ahead.push_back(next);
                pending.push_back(next);
            }
        });
    }
    if (loop)
        return false;
    std::vector<Node> behind{from};
    seen.insert(key(from));
    pending.assign(1, from);
    while (!pending.empty()) {
        const Node node = pending.back();
        pending.pop_back();
        forEachPrevious(node, [&](const Node& previous) {
            if (isSkipped(previous, node))
                return;
            if (positionOf(previous) > lower && seen.insert(key(previous)).second) {
                behind.push_back(previous);
                pending.push_back(previous);
            }
        });
    }
    // Reads the current places, so both sorts and the gathering of places must come before the
    // first write.
    const auto byPosition = [this](const Node& a, const Node& b) { return positionOf(a) < positionOf(b); };
    std::sort(ahead.begin(), ahead.end(), byPosition);
    std::sort(behind.begin(), behind.end(), byPosition);
    std::vector<int> places;
    places.reserve(ahead.size() + behind.size());
    for (const Node& node : behind)
        places.push_back(positionOf(node));
    for (const Node& node : ahead)
        places.push_back(positionOf(node));
    std::sort(places.begin(), places.end());
    // The same places are dealt out again, first to what leads to `from`, then to what `to` leads
    // to, each side keeping its inner order. With x at 4 leading to `from` at 5, and `to` at 2,
    // the places 2, 4, 5 go to x, `from` and `to`.
    std::size_t next = 0;
    for (const Node& node : behind)
        positionOf(node) = places[next++];
    for (const Node& node : ahead)
        positionOf(node) = places[next++];
    return true;
}

// Takes the item's new nesting into the order. False means an item without a place, a loop or an
// order that was never valid. If only the second step fails, the first one's repair stays.
bool LinkGraphOrder::placeChild(const Project& project, const Move& move)
{
    if (!m_valid || move.newFather < 0)
        return m_valid;
    if (!m_positions.contains(move.item) || !m_positions.contains(move.newFather))
        return false;
    // Counted before the repair, so it rises even when a step then fails.
    ++m_revision;
    // The parent's entry leads to the child's, the child's exit to the
    // parent's: the first is placed while the second is left out.
    const Step second{Node{move.item, true}, Node{move.newFather, true}};
    return addStep(project, Node{move.newFather, false}, Node{move.item, false}, &second) &&
           addStep(project, second.from, second.to, nullptr);
}

// Whether a link, which runs from one item's exit to the other's entry, agrees with the order as
// it stands. False does not prove a loop: the order might only need a repair.
bool LinkGraphOrder::fitsLink(qint64 fromItem, qint64 toItem) const
{
    const std::optional<int> from = exit(fromItem);
    const std::optional<int> to = entry(toItem);
    return m_valid && from && to && *from < *to;
}

// The same test for both steps of a move. Going to the top level adds none, so it fits any valid
// order, even for an item without a place.
bool LinkGraphOrder::fits(const Move& move) const
{
    if (!m_valid)
        return false;
    if (move.newFather < 0)
        return true;
    const std::optional<int> fatherEntry = entry(move.newFather);
    const std::optional<int> fatherExit = exit(move.newFather);
    const std::optional<int> itemEntry = entry(move.item);
    const std::optional<int> itemExit = exit(move.item);
    return fatherEntry && fatherExit && itemEntry && itemExit && *fatherEntry < *itemEntry && *itemExit < *fatherExit;
}

} // namespace LoopCheck
