#pragma once

#include "Relation.h"
#include "TaskProtocolMTG.h"

#include <optional>
#include <span>
#include <vector>

// The critical path's rules for one item, written once over a view of the
// plan's graph. Forward (the items' dates are their early dates) an item gets
// its late finish and late start from its successors and the project end;
// backward (the items' dates are their late dates) its early start and early
// finish from its predecessors and the project start. Then it measures its
// start reserve, which tells whether it is critical. Every date is moved onto
// the working time of the item being computed.
//
// Two views exist: CriticalPathIndex's arrays (the passes the program runs)
// and CriticalPaths' plain view that looks every item and link up by id (the
// full recomputation the index is checked against). A view gives:
//   Vertex (an item of the view, called Node below), Link (with `relation` and `other`, the other end)
//   present(Node), item(Node), found(Node) (the item or null), id(Node)
//   isMileStone(Node), groupWithChildren(Node), hasParent(Node), parentGroup(Node)
//   outCount/inCount(Node), outLinks/inLinks(Node), ancestors(Node) (nearest group first)
//   lastChildByEnd, firstChildByLateStart, firstChildByStart, lastChildByEarlyFinish (Node): a child or null
//   earlyStartOf/earlyFinishOf/lateStartOf/lateFinishOf(item), as the item's getters give them
//   startOf/endOf(Node), the item's own start and end
//   RuleDate (a date or none, with optional's bool, * and conversions both ways)
//   add/minus(Node, amount, date, searchStart, validIsStart), projectEndOn/projectStartOn(Node)
//   refreshReserve(Node)
// All calls are resolved at compile time: the index's inner loop pays no
// indirection for the shared rules.
template <class View>
class CriticalPathRules {
public:
    using Node = typename View::Vertex;
    using Link = typename View::Link;
    using Links = std::span<const Link>;
    // The view's date or none: std::optional, or a PassDate that answers
    // the same in one register.
    using Date = typename View::RuleDate;

    explicit CriticalPathRules(View& view)
        : v(view)
    {
    }

    // One pass over the items in visiting order: forward the late dates,
    // backward the early dates, then every item's start reserve.
    template <class Order>
    void pass(const Order& order, bool forward)
    {
        for (const Node n : order)
            visit(n, forward);
    }

    // One item's turn in a pass.
    void visit(Node n, bool forward)
    {
        if (forward) {
            lateFinish(n);
            lateStart(n);
        } else {
            earlyStart(n);
            earlyFinish(n);
        }
        v.refreshReserve(n);
    }

    // --- Late dates (forward).

    void lateFinish(Node n)
    {
        TaskProtocolMTG& item = v.item(n);
        if (v.outCount(n) != 0) {
            if (const Date bound = minLateFinishSuccessors(n))
                item.setLateFinishDate(bound);
            return;
        }
        if (v.hasParent(n))
            item.setLateFinishDate(minLateFinishFromGroups(n, v.projectEndOn(n)));
        else
            item.setLateFinishDate(v.projectEndOn(n));
        item.setBranchFinishUniqueID(v.id(n));
        item.setBranchFinishDate(v.endOf(n));
        if (v.groupWithChildren(n)) {
            // The child that ends last closes the group's chain.
            if (TaskProtocolMTG* last = v.lastChildByEnd(n)) {
                item.setLateFinishDate(v.lateFinishOf(*last));
                item.setBranchFinishUniqueID(last->uniqueID());
                item.setBranchFinishDate(last->endDate());
            }
        }
    }

    void lateStart(Node n)
    {
        TaskProtocolMTG& item = v.item(n);
        const Date lateFinishDate = v.lateFinishOf(item);
        if (v.isMileStone(n)) {
            if (lateFinishDate)
                item.setLateStartDate(v.add(n, 0, lateFinishDate, true, true));
            return;
        }
        if (lateFinishDate)
            item.setLateStartDate(v.minus(n, item.duration(), lateFinishDate, true, false));
        if (v.groupWithChildren(n)) {
            const TaskProtocolMTG* first = v.firstChildByLateStart(n);
            if (first && v.lateStartOf(*first))
                item.setLateStartDate(v.add(n, 0, v.lateStartOf(*first), true, true));
        }
    }

    // Inlined into lateFinish with the two below: the bound found goes
    // straight to the item, with no call per link.
    [[gnu::always_inline]] inline Date minLateFinishSuccessors(Node n)
    {
        const auto own = v.outLinks(n);
        // Without predecessors of its own, the item is bound by the
        // start-to-start links out of its groups.
        if (v.inCount(n) == 0) {
            std::vector<Link> bounding;
            for (const Node ancestor : v.ancestors(n)) {
                for (const Link& link : v.outLinks(ancestor)) {
                    if (link.relation && link.relation->typeOfRelation() == Relation::SS)
                        bounding.push_back(link);
                }
            }
            if (!bounding.empty()) {
                bounding.insert(bounding.end(), own.begin(), own.end());
                return minLateFinish(n, bounding);
            }
        }
        return minLateFinish(n, own);
    }

    [[gnu::always_inline]] inline Date minLateFinish(Node n, Links links)
    {
        if (links.empty())
            return v.projectEndOn(n);
        TaskProtocolMTG& item = v.item(n);
        // The item's chain ends where the latest chain of its successors ends.
        for (std::size_t i = 0; i < links.size(); ++i) {
            TaskProtocolMTG* successor = links[i].relation ? v.found(links[i].other) : nullptr;
            const Date branch = successor ? successor->branchFinishDate() : std::nullopt;
            if (branch && (i == 0 || earlier(item.branchFinishDate(), branch))) {
                item.setBranchFinishDate(v.add(n, 0, branch, false, false));
                item.setBranchFinishUniqueID(successor->branchFinishUniqueID());
            }
        }
        Date bound = lateFinishWithLink(links[0], n);
        for (std::size_t i = 1; i < links.size(); ++i) {
            Date next = lateFinishWithLink(links[i], n);
            if (!next)
                next = v.projectEndOn(n);
            if (later(bound, next))
                bound = next;
        }
        return bound;
    }

    Date minLateFinishFromGroups(Node n, Date endProject)
    {
        Date earliest;
        for (const Node ancestor : v.ancestors(n)) {
            if (v.outCount(ancestor) == 0)
                continue;
            const auto links = v.outLinks(ancestor);
            const Date bound = minLateFinish(ancestor, links);
            if (bound && (!earliest || *bound < *earliest))
                earliest = bound;
        }
        return earliest ? earliest : endProject;
    }

    [[gnu::always_inline]] inline Date lateFinishWithLink(const Link& link, Node n)
    {
        if (!link.relation)
            return std::nullopt;
        TaskProtocolMTG& item = v.item(n);
        const TaskProtocolMTG* successor = v.found(link.other);
        const double lag = link.relation->connectionTimeBuffer();
        Date bound;
        switch (link.relation->typeOfRelation()) {
        case Relation::FS:
            if (successor && v.lateStartOf(*successor)) {
                bound = v.add(n, 0, v.lateStartOf(*successor), false, false);
                if (lag != 0 && bound)
                    bound = v.minus(n, lag, bound, false, true);
            }
            break;
        case Relation::SS:
            if (successor && v.lateStartOf(*successor)) {
                bound = v.add(n, item.duration(), v.lateStartOf(*successor), false, true);
                if (lag != 0 && bound)
                    bound = v.minus(n, lag, bound, false, true);
                // Past the end of the item's chain the link no longer binds.
                if (later(bound, item.branchFinishDate()))
                    bound = v.projectEndOn(n);
            }
            break;
        case Relation::SF:
            if (successor && v.lateFinishOf(*successor)) {
                bound = v.add(n, item.duration(), v.lateFinishOf(*successor), false, true);
                if (lag != 0 && bound)
                    bound = v.minus(n, lag, bound, false, false);
                if (bound && item.branchFinishDate() && *bound >= *item.branchFinishDate())
                    bound = v.projectEndOn(n);
            }
            break;
        case Relation::FF:
            if (successor && v.lateFinishOf(*successor)) {
                bound = v.add(n, 0, v.lateFinishOf(*successor), false, false);
                if (lag != 0 && bound)
                    bound = v.minus(n, lag, bound, false, false);
            }
            break;
        default:
            return std::nullopt;
        }
        // Never before the item's own end: no link makes the reserve negative.
        if (const Date end = v.endOf(n); earlier(bound, end))
            bound = end;
        return bound;
    }

    // --- Early dates (backward).

    void earlyStart(Node n)
    {
        TaskProtocolMTG& item = v.item(n);
        const Node parent = v.parentGroup(n);
        if (v.inCount(n) != 0) {
            const auto links = v.inLinks(n);
            item.setEarlyStartDate(maxEarlyStart(n, links));
            if (v.present(parent) && v.inCount(parent) != 0) {
                const Date fromGroups = maxEarlyStartFromGroups(n);
                if (earlier(v.earlyStartOf(item), fromGroups))
                    item.setEarlyStartDate(fromGroups);
            }
            return;
        }
        item.setEarlyStartDate(v.present(parent) ? maxEarlyStartFromGroups(n) : v.projectStartOn(n));
        item.setBranchStartDate(v.startOf(n));
        item.setBranchStartUniqueID(v.id(n));
        if (v.groupWithChildren(n)) {
            // The child that starts first (the upper row on a tie) opens the chain.
            if (TaskProtocolMTG* first = v.firstChildByStart(n)) {
                item.setEarlyStartDate(v.earlyStartOf(*first));
                item.setBranchStartDate(first->startDate());
                item.setBranchStartUniqueID(first->uniqueID());
            }
        }
    }

    void earlyFinish(Node n)
    {
        TaskProtocolMTG& item = v.item(n);
        const Date earlyStartDate = v.earlyStartOf(item);
        if (v.isMileStone(n)) {
            if (earlyStartDate)
                item.setEarlyFinishDate(v.add(n, 0, earlyStartDate, false, false));
            return;
        }
        if (earlyStartDate)
            item.setEarlyFinishDate(v.add(n, item.duration(), earlyStartDate, false, true));
        if (v.groupWithChildren(n)) {
            const TaskProtocolMTG* last = v.lastChildByEarlyFinish(n);
            const Date childFinish = last ? v.earlyFinishOf(*last) : std::nullopt;
            const bool linked = v.inCount(n) != 0;
            if (childFinish && (!linked || earlier(v.earlyFinishOf(item), childFinish)))
                item.setEarlyFinishDate(v.add(n, 0, childFinish, false, false));
        }
    }

    Date maxEarlyStart(Node n, Links links)
    {
        if (links.empty())
            return v.projectStartOn(n);
        TaskProtocolMTG& item = v.item(n);
        // The item's chain starts where the latest chain of its predecessors starts.
        for (std::size_t i = 0; i < links.size(); ++i) {
            TaskProtocolMTG* predecessor = links[i].relation ? v.found(links[i].other) : nullptr;
            const Date branch = predecessor ? predecessor->branchStartDate() : std::nullopt;
            if (branch && (i == 0 || earlier(item.branchStartDate(), branch))) {
                item.setBranchStartDate(v.add(n, 0, branch, true, true));
                item.setBranchStartUniqueID(predecessor->branchStartUniqueID());
            }
        }
        Date bound = earlyStartWithLink(links[0], n);
        for (std::size_t i = 1; i < links.size(); ++i) {
            Date next = earlyStartWithLink(links[i], n);
            if (!next)
                next = v.projectStartOn(n);
            if (earlier(bound, next))
                bound = next;
        }
        return bound;
    }

    Date maxEarlyStartFromGroups(Node n)
    {
        Date latest;
        for (const Node ancestor : v.ancestors(n)) {
            if (v.inCount(ancestor) == 0)
                continue;
            const auto links = v.inLinks(ancestor);
            const Date bound = maxEarlyStart(ancestor, links);
            if (bound && (!latest || *bound > *latest))
                latest = bound;
        }
        return latest ? latest : v.projectStartOn(n);
    }

    Date earlyStartWithLink(const Link& link, Node n)
    {
        if (!link.relation)
            return std::nullopt;
        TaskProtocolMTG& item = v.item(n);
        const TaskProtocolMTG* predecessor = v.found(link.other);
        const double lag = link.relation->connectionTimeBuffer();
        const ConnectType type = link.relation->typeOfRelation();
        Date bound;
        switch (type) {
        case Relation::FS:
            if (predecessor && v.earlyFinishOf(*predecessor))
                bound = v.add(n, 0, v.earlyFinishOf(*predecessor), true, true);
            break;
        case Relation::SS:
            if (predecessor && v.earlyStartOf(*predecessor))
                bound = v.add(n, 0, v.earlyStartOf(*predecessor), true, true);
            break;
        case Relation::SF:
            if (predecessor && v.earlyStartOf(*predecessor))
                bound = v.minus(n, item.duration(), v.earlyStartOf(*predecessor), true, false);
            break;
        case Relation::FF:
            if (predecessor && v.earlyFinishOf(*predecessor))
                bound = v.minus(n, item.duration(), v.earlyFinishOf(*predecessor), true, false);
            break;
        default:
            return std::nullopt;
        }
        if (lag != 0 && bound)
            bound = v.add(n, lag, bound, true, true);
        // Before the start of the predecessor's chain the link no longer binds.
        if ((type == Relation::SF || type == Relation::FF) && predecessor
            && earlier(bound, predecessor->branchStartDate()))
            bound = v.projectStartOn(n);
        // Never after the item's own start: no link makes the reserve negative.
        if (const Date start = v.startOf(n); later(bound, start))
            bound = start;
        return bound;
    }

private:
    static bool later(const Date& a, const Date& b) { return a && b && *a > *b; }
    static bool earlier(const Date& a, const Date& b) { return a && b && *a < *b; }

    View& v;
};
