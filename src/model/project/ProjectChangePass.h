#pragma once

#include "IDTable.h"
#include "LoopCheck.h"

#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Group;
class Project;
class TaskProtocolMTG;

// The passes that carry a change of one project along its links. A change
// runs as one pass: items re-dated along links are visited from a work
// list, and the parents' roll-ups, the groups' cost sums and the resources'
// reloads that the change asks for run once each when the outermost change
// ends, followed by the critical path when it was asked for meanwhile.
class ProjectChangePass {
public:
    explicit ProjectChangePass(Project& project)
        : m_project(project)
    {
    }
    ProjectChangePass(const ProjectChangePass&) = delete;
    ProjectChangePass& operator=(const ProjectChangePass&) = delete;

    // One change: the outermost scope of a project starts a pass and ends it
    // with the deferred work.
    class Scope {
    public:
        explicit Scope(Project* project);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ProjectChangePass* m_pass;
    };

    bool isInPass() const { return m_depth > 0; }
    // Carries the item's change along its links; an item passes a change on
    // again only when it changed again, a few times at most, which also ends
    // the walk on a loop of links.
    void refreshRelations(TaskProtocolMTG& item, bool newPass);
    // True when the item, reached by a link of an item the walk passes on,
    // re-dates at its own turn in the walk rather than now: once, after
    // everything it follows has settled, instead of once for each of its
    // links that moved.
    bool deferRedate(const TaskProtocolMTG& item);
    // The parent (a group id, or -1 for the project) re-dates itself.
    void requestReloadDates(qint64 fatherID);
    // The group rolls up now: what was asked of it so far is done by that.
    void rollUpNow(Group& group);
    // The resource recomputes its load and totals.
    void requestResourceReload(qint64 resourceID);
    // True when the group's resource cost is to be summed when the change
    // ends rather than now; it is then noted for that.
    bool deferCostRollUp(qint64 groupID);
    // The plan's own dates follow its items when the change ends, or when a
    // command that holds the critical path ends (`takeProjectRollUp`).
    void requestProjectRollUp() { m_projectDirty = true; }
    bool projectRollUpAsked() const { return m_projectDirty; }
    // True, once, when the plan's roll-up is due now: asked for and no
    // change running.
    bool takeProjectRollUp();
    // Within a change the critical path is worked out once, when the change
    // ends and every date has settled: true when it is noted for that.
    bool deferCriticalPath(bool afterStructureChange);

    // Within one step of a move, the changes passed along the links wait
    // until `releasePasses`, except what the items named depend on, which
    // settles before they are read (`settlePassesBefore`). False, and
    // nothing held, when there is no order of the link graph to tell that
    // by or holding is switched off. The graph may lose links while held,
    // but gain nothing.
    bool holdPasses();
    void settlePassesBefore(std::initializer_list<qint64> ids);
    void releasePasses();
    bool passesHeld() const { return m_passesHeld; }
    // A command holding over many steps starts each step as a pass of its
    // own: the visits that end a walk on a loop count afresh.
    void startHeldStep()
    {
        if (m_passesHeld && !m_draining)
            m_passVisits.clear();
    }
    // True while the order the held passes walk by is the project's order
    // of the graph as it is; a command that holds over many steps holds
    // anew once it is not.
    bool heldOrderCurrent() const;
    // The held changes wait by the order of the graph as it is now; false,
    // and nothing held any more, when there is none.
    bool holdByCurrentOrder();
    // Off, moves place their items with nothing held, one after the other;
    // for comparing the two.
    void setHoldingAllowed(bool allowed) { m_holdingAllowed = allowed; }
    // Off, an item reached by a moved link re-dates at once, each time; for
    // comparing the two.
    void setDeferringAllowed(bool allowed) { m_deferringAllowed = allowed; }
    // A group's working-time line is made from all its children's, and the
    // items a pass walks ask for it at every date they work out: it is kept
    // while the walk lasts (no assignment changes within it) and the graph
    // of items stays as it is. None when it is not kept.
    const QString* groupLineInWalk(qint64 groupID) const;
    void keepGroupLineInWalk(qint64 groupID, const QString& key) const;
    // A number of the change running now, shared by no other change, no
    // other project and no other state of the graph of items within it; 0
    // when no change runs. Within a change the outline and the links change
    // only with the graph's version, so what is told of them may be kept
    // under it.
    quint64 changeStamp() const;

private:
    void open();
    void close();
    // Runs the deferred work once the outermost change ended.
    void flush();
    int propagationRank(qint64 id) const;
    void orderPropagation();
    // Ranks the waiting items by the order the pass walks by.
    void rankWaiting();
    // Walks the waiting items of a rank below `belowRank`.
    void drainPropagation(int belowRank);
    // True when passing the item on within a whole-plan walk reaches only
    // items the walk re-dates later anyway.
    bool passesOnlyToTheWalk(const TaskProtocolMTG& item, QVarLengthArray<qint64, 16>& links) const;
    int outlineDepth(const TaskProtocolMTG& item) const;

    Project& m_project;
    int m_depth = 0;
    bool m_draining = false;
    bool m_flushing = false;
    bool m_holdingAllowed = true;
    bool m_deferringAllowed = true;
    bool m_passesHeld = false;
    // The items waiting to pass their dates on, a heap by rank in the link
    // graph and then by arrival.
    struct Waiting {
        int rank = 0;
        quint64 sequence = 0;
        qint64 id = -1;
        // The item re-dates at its turn before it passes a change on.
        bool redate = false;
        bool operator>(const Waiting& other) const
        {
            return std::tie(rank, sequence) > std::tie(other.rank, other.sequence);
        }
    };
    std::vector<Waiting> m_propagation;
    // The waiting items; true for one waiting to re-date that has also
    // changed meanwhile and passes that on whatever its re-date finds.
    IDTable<bool> m_waiting;
    // The rank of the item passing its change on now.
    int m_walkRank = 0;
    // The item re-dating now at its turn, and the change its re-date found,
    // held aside rather than listed: most often it is passed on right after,
    // before anything listed.
    qint64 m_redatingID = -1;
    bool m_passOnHeld = false;
    Waiting m_heldPassOn;
    quint64 m_propagationSequence = 0;
    std::shared_ptr<const LoopCheck::LinkGraphOrder> m_propagationOrder;
    // The repair of that order the waiting items were ranked by.
    quint64 m_propagationRevision = 0;
    // The visits of each item in the current pass. A pass ends after every
    // item a plan-wide re-date passes on, so clearing is a new pass number
    // rather than a sweep over a table as large as the plan.
    class PassVisits {
    public:
        int& operator[](qint64 id)
        {
            auto& [pass, visits] = m_visits[id];
            if (pass != m_pass) {
                pass = m_pass;
                visits = 0;
            }
            return visits;
        }
        void clear() { ++m_pass; }

    private:
        IDTable<std::pair<quint64, int>> m_visits;
        quint64 m_pass = 1;
    };
    PassVisits m_passVisits;
    void newStamp() const;
    mutable quint64 m_stamp = 0;
    mutable quint64 m_stampVersion = 0;
    mutable std::unordered_map<qint64, QString> m_groupLinesInWalk;
    mutable quint64 m_groupLinesVersion = 0;
    // Groups to roll up, by depth in the outline.
    std::set<std::pair<int, qint64>> m_dirtyFathers;
    std::unordered_map<qint64, int> m_dirtyFatherIDs;
    // Groups to sum their resource costs, by depth, and the one summing now.
    std::set<std::pair<int, qint64>> m_dirtyCosts;
    std::set<qint64> m_dirtyCostIDs;
    qint64 m_summingCostOf = -1;
    std::set<qint64> m_dirtyResources;
    bool m_projectDirty = false;
    bool m_criticalPathPending = false;
    bool m_criticalPathRebuild = false;
};
