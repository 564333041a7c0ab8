// The critical path's rules (CriticalPathRules) over the plain view of the
// plan: every item, link and group looked up by id through the project, and
// each item's links read from its own buffers. The reference pass and the
// per-item operations go through here; the index's passes apply the same
// rules to their arrays.

#include "CriticalPaths.h"

#include "CVTimeLines.h"
#include "CriticalPathRules.h"
#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "Relation.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

// The adapter through which CriticalPathRules reads the plan. It keeps nothing but a reference to
// the project and looks items and links up anew at each question, so it shows the plan as it
// stands at that moment. Each operation below builds its own on the stack, and it must not outlive
// the project.
class CriticalPaths::PlainView {
public:
    using Vertex = TaskProtocolMTG*;
    // `relation` is null too when the id names no link, so both pointers need a check before use.
    struct Link {
        const Relation* relation = nullptr;
        // The other end, null when that item is missing.
        TaskProtocolMTG* other = nullptr;
    };
    using Date = std::optional<double>;
    using RuleDate = Date;

    explicit PlainView(Project& owner)
        : m_owner(owner)
    {
    }

    // A null pointer is how this view says that an item is missing. The accessors that
    // dereference, such as `item`, `id` and `startOf`, do not check for it, so this has to be
    // asked first.
    static bool present(const TaskProtocolMTG* item) { return item != nullptr; }
    static TaskProtocolMTG& item(TaskProtocolMTG* item) { return *item; }
    // A vertex is already the item's pointer, so it passes straight through, null included.
    static TaskProtocolMTG* found(TaskProtocolMTG* item) { return item; }
    static qint64 id(const TaskProtocolMTG* item) { return item->uniqueID(); }
    static bool isMileStone(const TaskProtocolMTG* item) { return dynamic_cast<const MileStone*>(item) != nullptr; }
    // Counts the ids the group lists, not the items behind them: a group whose listed children are
    // all missing still answers true, while the child searches below give null for it.
    static bool groupWithChildren(const TaskProtocolMTG* item)
    {
        const auto* group = dynamic_cast<const Group*>(item);
        return group && !group->allChildrens().empty();
    }
    // A negative father id means no parent, and so does an id that no longer names an item.
    bool hasParent(const TaskProtocolMTG* item) const
    {
        return item->father() >= 0 && m_owner.taskFromIDInt(item->father());
    }
    TaskProtocolMTG* parentGroup(const TaskProtocolMTG* item) const
    {
        return item->father() >= 0 ? TaskProtocolMTG::asGroup(m_owner.taskFromIDInt(item->father())) : nullptr;
    }
    // These count stored ids, including those whose link is missing. They agree with the sizes of
    // outLinks and inLinks, which keep one entry per id.
    static std::size_t outCount(TaskProtocolMTG* item) { return item->bufferFormMeRelation().size(); }
    static std::size_t inCount(TaskProtocolMTG* item) { return item->bufferToMeRelation().size(); }
    std::vector<Link> outLinks(TaskProtocolMTG* item) const { return links(item->bufferFormMeRelation(), true); }
    std::vector<Link> inLinks(TaskProtocolMTG* item) const { return links(item->bufferToMeRelation(), false); }
    // The links of the ids given, with their successors (or predecessors).
    std::vector<Link> links(const std::vector<qint64>& ids, bool successors) const
    {
        // One entry per id, in the order given, with missing links kept as nulls. For ids 4 and 9
        // where only 4 exists, the result has two entries and the second holds two null pointers.
        std::vector<Link> result;
        result.reserve(ids.size());
        for (qint64 linkID : ids) {
            const Relation* link = m_owner.relation(linkID);
            // The far end depends on the side asked from: a successor is the link's `to`, a
            // predecessor its `from`.
            TaskProtocolMTG* other =
                link ? m_owner.taskFromIDInt(successors ? link->to() : link->from()) : nullptr;
            result.push_back({link, other});
        }
        return result;
    }
    std::vector<TaskProtocolMTG*> ancestors(const TaskProtocolMTG* item) const
    {
        std::vector<TaskProtocolMTG*> groups;
        // Keeps the order of lavelSortedFathers and drops ids without an item, so unlike the link
        // lists this one holds no nulls.
        for (qint64 ancestorID : item->lavelSortedFathers()) {
            if (TaskProtocolMTG* ancestor = m_owner.taskFromIDInt(ancestorID))
                groups.push_back(ancestor);
        }
        return groups;
    }

    // The children a group's chain starts or ends with, through the item
    // orderings' sorts.
    TaskProtocolMTG* lastChildByEnd(const TaskProtocolMTG* item) const
    {
        // Each of these four searches sorts the children afresh and takes one end of the result,
        // so the answer follows dates changed since the last call. The cost is a full sort per
        // question.
        return last(TaskOrderings(m_owner).taskIDsSortedByEndDate(childIDs(item)));
    }
    TaskProtocolMTG* firstChildByLateStart(const TaskProtocolMTG* item) const
    {
        return first(TaskOrderings(m_owner).taskIDsSortedByLateStartDate(childIDs(item)));
    }
    TaskProtocolMTG* firstChildByStart(const TaskProtocolMTG* item) const
    {
        return first(TaskOrderings(m_owner).taskIDsSortedByStartDateAndPosition(childIDs(item)));
    }
    TaskProtocolMTG* lastChildByEarlyFinish(const TaskProtocolMTG* item) const
    {
        return last(TaskOrderings(m_owner).taskIDsSortedByEarlyFinishDate(childIDs(item)));
    }

    static Date startOf(const TaskProtocolMTG* item) { return item->startDate(); }
    static Date endOf(const TaskProtocolMTG* item) { return item->endDate(); }
    static Date earlyStartOf(const TaskProtocolMTG& item) { return item.earlyStartDate(); }
    static Date earlyFinishOf(const TaskProtocolMTG& item) { return item.earlyFinishDate(); }
    static Date lateStartOf(const TaskProtocolMTG& item) { return item.lateStartDate(); }
    static Date lateFinishOf(const TaskProtocolMTG& item) { return item.lateFinishDate(); }

    // Working-time moves on the item's line; none for a missing date. A
    // negative amount moves the other way.
    Date add(TaskProtocolMTG* item, double amount, Date date, bool searchStart, bool validIsStart) const
    {
        CVTimeLines* lines = m_owner.timeLines();
        if (!date || !lines)
            return std::nullopt;
        // The engine is handed the amount without its sign, and the sign picks the direction:
        // adding -3600 becomes taking away 3600. Both search flags go along unchanged. Zero is not
        // negative, so it stays with the add call.
        if (amount < 0)
            return lines->minusWorkTimeIntervalDuration(item, -amount, *date, searchStart, validIsStart).resultDate;
        return lines->addWorkTimeIntervalDuration(item, amount, *date, searchStart, validIsStart).resultDate;
    }
    Date minus(TaskProtocolMTG* item, double amount, Date date, bool searchStart, bool validIsStart) const
    {
        CVTimeLines* lines = m_owner.timeLines();
        if (!date || !lines)
            return std::nullopt;
        // The mirror of `add`: taking away -7200 becomes adding 7200, and zero stays with the
        // minus call.
        if (amount < 0)
            return lines->addWorkTimeIntervalDuration(item, -amount, *date, searchStart, validIsStart).resultDate;
        return lines->minusWorkTimeIntervalDuration(item, amount, *date, searchStart, validIsStart).resultDate;
    }
    // A move of zero adds no work; it only places the project's end on the item's own line. The
    // end is placed with both flags false and the start with both true, so swapping them would
    // change which side of a gap in working time is looked for.
    Date projectEndOn(TaskProtocolMTG* item) const { return add(item, 0, m_owner.endDate(), false, false); }
    Date projectStartOn(TaskProtocolMTG* item) const { return add(item, 0, m_owner.startDate(), true, true); }

    static void refreshReserve(TaskProtocolMTG* item) { item->refreshStartDateTimeReserve(); }

private:
    std::vector<qint64> childIDs(const TaskProtocolMTG* item) const
    {
        std::vector<qint64> ids;
        if (const auto* group = dynamic_cast<const Group*>(item)) {
            // Ids without an item are left out before sorting, so the orderings see only existing
            // children. An item that is not a group gives an empty list.
            for (qint64 childID : group->allChildrens()) {
                if (m_owner.taskFromIDInt(childID))
                    ids.push_back(childID);
            }
        }
        return ids;
    }
    TaskProtocolMTG* first(const std::vector<qint64>& ids) const
    {
        // The empty check must come first, since front() and back() on an empty vector are
        // undefined.
        return ids.empty() ? nullptr : m_owner.taskFromIDInt(ids.front());
    }
    TaskProtocolMTG* last(const std::vector<qint64>& ids) const
    {
        return ids.empty() ? nullptr : m_owner.taskFromIDInt(ids.back());
    }

    Project& m_owner;
};

// Runs the rules over the items in the order the caller supplies; nothing is sorted here. Without
// a project no item is touched.
void CriticalPaths::runPlainPass(const std::vector<TaskProtocolMTG*>& order, bool forward)
{
    Project* owner = project();
    if (!owner)
        return;
    // The view is a named local so that it outlives the temporary rules object working through it.
    // One view can serve the whole pass because it caches nothing that a changed date could make
    // stale.
    PlainView view(*owner);
    CriticalPathRules<PlainView>(view).pass(order, forward);
}

// --- Late dates (forward).

void CriticalPaths::calculatingLateFinishDateTask(TaskProtocolMTG& item)
{
    if (Project* owner = project()) {
        PlainView view(*owner);
        CriticalPathRules<PlainView>(view).lateFinish(&item);
    }
}

void CriticalPaths::calculatingLateStartDateTask(TaskProtocolMTG& item)
{
    if (Project* owner = project()) {
        PlainView view(*owner);
        CriticalPathRules<PlainView>(view).lateStart(&item);
    }
}

std::optional<double> CriticalPaths::minLateFinishDateSuccessors(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    PlainView view(*owner);
    return CriticalPathRules<PlainView>(view).minLateFinishSuccessors(&item);
}

// The caller chooses the links, and they must leave `item`: the far end is read from `to`. For a
// link from A to B, asking for A gives B, but asking for B would give B itself as its own
// successor.
std::optional<double> CriticalPaths::minLateFinishDate(TaskProtocolMTG& item, const std::vector<qint64>& links)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    PlainView view(*owner);
    const std::vector<PlainView::Link> successors = view.links(links, true);
    return CriticalPathRules<PlainView>(view).minLateFinish(&item, successors);
}

std::optional<double> CriticalPaths::minLateFinishDateSuccessorsFaters(TaskProtocolMTG& item,
                                                                        std::optional<double> endProject)
{
    // Without a project the caller's bound comes back unchanged, where the neighbouring operations
    // answer nothing.
    Project* owner = project();
    if (!owner)
        return endProject;
    PlainView view(*owner);
    return CriticalPathRules<PlainView>(view).minLateFinishFromGroups(&item, endProject);
}

std::optional<double> CriticalPaths::getLateFinishDateWithRelation(const Relation* link, TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!link || !owner)
        return std::nullopt;
    PlainView view(*owner);
    // Only the link itself is checked here. When its successor is missing, the rule still gets the
    // link, with a null other end.
    return CriticalPathRules<PlainView>(view).lateFinishWithLink({link, owner->taskFromIDInt(link->to())}, &item);
}

// --- Early dates (backward).

void CriticalPaths::calculatingEarlyStartDateTask(TaskProtocolMTG& item)
{
    if (Project* owner = project()) {
        PlainView view(*owner);
        CriticalPathRules<PlainView>(view).earlyStart(&item);
    }
}

void CriticalPaths::calculatingEarlyFinishDateTask(TaskProtocolMTG& item)
{
    if (Project* owner = project()) {
        PlainView view(*owner);
        CriticalPathRules<PlainView>(view).earlyFinish(&item);
    }
}

std::optional<double> CriticalPaths::maxEarlyStartDatePrerequisite(TaskProtocolMTG& item)
{
    // Hands over all the links that enter the item, so the result is that of maxEarlyStartDate for
    // the full list.
    const std::vector<qint64> links = item.bufferToMeRelation();
    return maxEarlyStartDate(item, links);
}

std::optional<double> CriticalPaths::maxEarlyStartDate(TaskProtocolMTG& item, const std::vector<qint64>& links)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    PlainView view(*owner);
    // `false` takes each link's `from` as the other end, so the ids must be links that enter
    // `item`.
    const std::vector<PlainView::Link> predecessors = view.links(links, false);
    return CriticalPathRules<PlainView>(view).maxEarlyStart(&item, predecessors);
}

// Takes no project bound, unlike its late-date counterpart, so without a project there is nothing
// to fall back on and the answer is empty.
std::optional<double> CriticalPaths::maxEarlyStartDatePrerequisiteFaters(TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!owner)
        return std::nullopt;
    PlainView view(*owner);
    return CriticalPathRules<PlainView>(view).maxEarlyStartFromGroups(&item);
}

std::optional<double> CriticalPaths::getEarlyStartDateWithRelation(const Relation* link, TaskProtocolMTG& item)
{
    Project* owner = project();
    if (!link || !owner)
        return std::nullopt;
    PlainView view(*owner);
    // The early side looks from the successor, so the other end is the link's `from`; it may be
    // null, and the rule is still asked.
    return CriticalPathRules<PlainView>(view).earlyStartWithLink({link, owner->taskFromIDInt(link->from())}, &item);
}
