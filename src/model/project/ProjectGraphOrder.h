#pragma once

#include "LoopCheck.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

class Project;

// The graph the loop checks and the passes walk (links and parents) as a
// version that grows with every change of items, links or parents, and a
// topological order of it, made again when it changed. No two projects
// start from the same version, so a cache kept beyond one project can tell
// them apart.
class ProjectGraphOrder {
public:
    explicit ProjectGraphOrder(const Project& project)
        : m_project(project)
    {
    }
    ProjectGraphOrder(const ProjectGraphOrder&) = delete;
    ProjectGraphOrder& operator=(const ProjectGraphOrder&) = delete;

    quint64 version() const { return m_version; }
    void changed()
    {
        ++m_version;
        forgetLinkSteps();
    }
    // A link of the two items came into the graph (`gained`) or left it:
    // the version grows and the items are noted, so that a copy of the graph
    // taken since can read those two items again instead of the whole graph.
    void linkStep(qint64 first, qint64 second, bool gained);
    // The items whose links changed since `version` into `items`, and true,
    // when links of items are all that changed since; false when something
    // else changed too or the version is not of this graph.
    bool linkStepsSince(quint64 version, std::vector<qint64>& items) const;
    // The same question without the items.
    bool onlyLinkStepsSince(quint64 version) const { return version >= m_linkStepsFrom && version <= m_version; }
    // A link or a group's hold on a child left the graph: an order of the
    // graph with it still fits.
    void lostStep();
    // An item took another kind, with its id, parent and links: an order of
    // the graph before still fits.
    void keptSteps();
    // The group took the child in: the order is kept when it fits that.
    void gainedChild(qint64 groupID, qint64 childID);
    // The order of the graph as it is, made now when it is not current.
    const LoopCheck::LinkGraphOrder& order() { return *shared(); }
    // The same, held apart from the project: a pass keeps walking by it
    // while a check in the pass makes the project's order anew.
    std::shared_ptr<const LoopCheck::LinkGraphOrder> shared();
    // The order when it fits the graph as it is, else none. Making it costs
    // about one walk over the whole graph: callers walk instead, telling
    // how far (`noteWalkWithoutOrder`), until their walks together have
    // covered the graph once; then it is made.
    const LoopCheck::LinkGraphOrder* current();
    void noteWalkWithoutOrder(std::size_t walkedItems) { m_walkedWithoutOrder += walkedItems; }
    // After links were removed and one item placed as `move` says, starting
    // from the graph of `versionBefore`: the order is kept when it still fits.
    void keep(const LoopCheck::Move& move, quint64 versionBefore);
    // The same after one link was added from `from` to `to`.
    void keepAfterLink(qint64 from, qint64 to, quint64 versionBefore);

private:
    static quint64 firstVersion();
    void forgetLinkSteps()
    {
        m_linkStepsFrom = m_version;
        m_linkSteps.clear();
    }
    // Past this many steps kept, the older half is dropped: a reader that
    // saw none of them reads the whole graph.
    static constexpr std::size_t LinkStepLimit = 64;
    bool isCurrent() const { return m_order && m_order->version() == m_version; }

    const Project& m_project;
    quint64 m_version = firstVersion();
    std::size_t m_walkedWithoutOrder = 0;
    std::shared_ptr<LoopCheck::LinkGraphOrder> m_order;
    // Since this version only links changed: each step's two items and
    // the version it made.
    quint64 m_linkStepsFrom = m_version;
    struct LinkStep {
        qint64 first = 0;
        qint64 second = 0;
        quint64 version = 0;
    };
    std::vector<LinkStep> m_linkSteps;
};
