#include "LinkCandidates.h"

#include "Group.h"
#include "Project.h"
#include "Relation.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <unordered_map>

namespace LinkCandidates {

namespace {

// The loop rules' graph in compressed rows: every item has an entry (2i) and
// an exit (2i + 1); the entry leads to the exit and to a group's children's
// entries, an exit to the parent's exit, and a link from the predecessor's
// exit to the successor's entry. An item B is reached from A, as the loop
// check walks, exactly when A's entry leads to B's exit.
class Walk {
public:
    Walk(const Project& project, qint64 itemID, bool forward)
        : m_items(project.items())
    {
        const std::size_t count = m_items.size();
        m_index.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_index.emplace(m_items[i]->uniqueID(), static_cast<int>(i));
        const auto indexOf = [this](qint64 id) {
            const auto found = m_index.find(id);
            return found == m_index.end() ? -1 : found->second;
        };
        m_start = indexOf(itemID);
        m_partner.assign(count, false);

        std::vector<std::pair<int, int>> edges;
        edges.reserve(4 * count);
        for (std::size_t i = 0; i < count; ++i) {
            const TaskProtocolMTG* item = m_items[i];
            const int at = static_cast<int>(i);
            edges.emplace_back(2 * at, 2 * at + 1);
            if (const int father = indexOf(item->father()); item->father() >= 0 && father >= 0)
                edges.emplace_back(2 * at + 1, 2 * father + 1);
            if (const Group* group = item->asGroup()) {
                for (qint64 child : group->allChildrens()) {
                    if (const int c = indexOf(child); c >= 0)
                        edges.emplace_back(2 * at, 2 * c);
                }
            }
            for (const IDSet* links : {&item->relations(), &item->checkLoopRelations()}) {
                for (qint64 linkID : *links) {
                    const Relation* link = project.relation(linkID);
                    if (!link)
                        continue;
                    if (link->from() == item->uniqueID()) {
                        if (const int to = indexOf(link->to()); to >= 0)
                            edges.emplace_back(2 * at + 1, 2 * to);
                        // Already this item's finish-to-start successor.
                        if (forward && link->to() == itemID && link->typeOfRelation() == Relation::FS && links == &item->relations())
                            m_partner[i] = true;
                    } else if (!forward && link->to() == item->uniqueID() && link->from() == itemID
                               && link->typeOfRelation() == Relation::FS && links == &item->relations()) {
                        m_partner[i] = true;
                    }
                }
            }
        }
        // Forward from the item's entry for its predecessors; backward from
        // its exit (along reversed steps) for its successors.
        const std::size_t nodes = 2 * count;
        m_first.assign(nodes + 1, 0);
        for (const auto& [from, to] : edges)
            ++m_first[(forward ? from : to) + 1];
        for (std::size_t n = 0; n < nodes; ++n)
            m_first[n + 1] += m_first[n];
        m_next.resize(edges.size());
        std::vector<int> fill(m_first.begin(), m_first.end() - 1);
        for (const auto& [from, to] : edges)
            m_next[fill[forward ? from : to]++] = forward ? to : from;

        m_reached.assign(nodes, false);
        if (m_start < 0)
            return;
        std::vector<int> work{forward ? 2 * m_start : 2 * m_start + 1};
        m_reached[work.front()] = true;
        while (!work.empty()) {
            const int node = work.back();
            work.pop_back();
            for (int k = m_first[node]; k < m_first[node + 1]; ++k) {
                const int next = m_next[k];
                if (!m_reached[next]) {
                    m_reached[next] = true;
                    work.push_back(next);
                }
            }
        }
        m_forward = forward;
    }

    std::vector<qint64> candidates(const Project& project) const
    {
        std::vector<qint64> offered;
        if (m_start < 0)
            return offered;
        const qint64 self = m_items[static_cast<std::size_t>(m_start)]->uniqueID();
        // Inside the item by the parents' chain.
        std::vector<signed char> inside(m_items.size(), -1);
        std::vector<int> chain;
        const auto isInside = [&](int at) {
            chain.clear();
            int current = at;
            bool answer = false;
            while (true) {
                if (inside[current] >= 0) {
                    answer = inside[current] == 1;
                    break;
                }
                chain.push_back(current);
                inside[current] = 0; // a looping chain of parents answers no
                const qint64 father = m_items[static_cast<std::size_t>(current)]->father();
                if (father < 0)
                    break;
                if (father == self) {
                    answer = true;
                    break;
                }
                const auto found = m_index.find(father);
                if (found == m_index.end())
                    break;
                current = found->second;
            }
            for (int c : chain)
                inside[c] = answer ? 1 : 0;
            return answer;
        };
        // The groups holding the item, by the parents' chain.
        std::vector<bool> holds(m_items.size(), false);
        for (qint64 father = m_items[static_cast<std::size_t>(m_start)]->father(); father >= 0;) {
            const auto found = m_index.find(father);
            if (found == m_index.end() || holds[static_cast<std::size_t>(found->second)])
                break;
            holds[static_cast<std::size_t>(found->second)] = true;
            father = m_items[static_cast<std::size_t>(found->second)]->father();
        }
        for (TaskProtocolMTG* item : TaskOrderings(project).tasksSortedByWBS(m_items)) {
            const int at = m_index.at(item->uniqueID());
            if (at == m_start || m_partner[static_cast<std::size_t>(at)])
                continue;
            // The walk reaches the candidate (or something it holds): a link
            // would close a loop. The groups holding the item are reached too.
            if (m_reached[m_forward ? 2 * at + 1 : 2 * at])
                continue;
            if (isInside(at) || holds[static_cast<std::size_t>(at)])
                continue;
            offered.push_back(item->uniqueID());
        }
        return offered;
    }

private:
    std::vector<TaskProtocolMTG*> m_items;
    std::unordered_map<qint64, int> m_index;
    std::vector<bool> m_partner;
    std::vector<int> m_first;
    std::vector<int> m_next;
    std::vector<bool> m_reached;
    int m_start = -1;
    bool m_forward = true;
};

} // namespace

std::vector<qint64> predecessors(const Project& project, qint64 itemID)
{
    return Walk(project, itemID, true).candidates(project);
}

std::vector<qint64> successors(const Project& project, qint64 itemID)
{
    return Walk(project, itemID, false).candidates(project);
}

QString entryText(qint64 id, const QString& title)
{
    return QStringLiteral("%1. %2").arg(id).arg(title);
}

QString completion(const Project& project, const std::vector<qint64>& candidates, const QString& typed)
{
    for (qint64 id : candidates) {
        const TaskProtocolMTG* item = project.taskFromIDInt(id);
        if (item && item->title().startsWith(typed, Qt::CaseInsensitive))
            return item->title();
    }
    return QString();
}

} // namespace LinkCandidates
