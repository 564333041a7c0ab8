// A group's dates: rolling up its children, date edits, links and the loop and critical-path walks.
#include "Group.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "LoopCheck.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "Relation.h"
#include "Task.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The open bounds: no lower bound, no upper bound.
double openPast()
{
    return DateHelper::dateFrom(1, 1, 1);
}

double openFuture()
{
    return DateHelper::dateFrom(5000, 1, 1);
}

std::pair<std::optional<double>, TaskProtocolMTG*> earliestStartAmong(const std::vector<TaskProtocolMTG*>& children)
{
    std::pair<std::optional<double>, TaskProtocolMTG*> earliest{openFuture(), nullptr};
    for (TaskProtocolMTG* child : children) {
        const std::optional<double> start = child->startDate();
        if (start && *start < *earliest.first)
            earliest = {start, child};
    }
    return earliest;
}

std::pair<std::optional<double>, TaskProtocolMTG*> latestEndAmong(const std::vector<TaskProtocolMTG*>& children)
{
    std::pair<std::optional<double>, TaskProtocolMTG*> latest{openPast(), nullptr};
    for (TaskProtocolMTG* child : children) {
        const std::optional<double> end = child->endDate();
        if (end && *end > *latest.first)
            latest = {end, child};
    }
    return latest;
}

// A pinned child stays where it is, whatever its group does.
bool followsItsGroup(const TaskProtocolMTG* item)
{
    if (const Task* task = item->asTask())
        return !task->isStartDateConstant() && !task->isEndDateConstant();
    if (const Group* group = item->asGroup())
        return !group->isStartDateConstant() && !group->isEndDateConstant();
    return !item->isStartDateConstant();
}

// Where an item that is not a group starts when it ends at `end`, or ends
// when it starts at `start`, by the work it does there: the effort of a
// fixed-effort task, the duration of another task, nothing for a milestone.
// A backward plan places an item by its end with the length it would have
// from there (`durationFromDate`): asked as the plan places it, the start
// is found so.
std::optional<double> startOfWorkEndingAt(CVTimeLines& lines, TaskProtocolMTG* item, double end, bool asPlaced)
{
    if (asPlaced)
        return lines.minusWorkTimeIntervalDuration(item, item->durationFromDate(end, false), end, true, false).resultDate;
    const Task* task = item->asTask();
    if (task && task->fixedTaskType() == 0)
        return lines.minusWorkTimeIntervalEffort(item, task->effort(), end, true, false).resultDate;
    return lines.minusWorkTimeIntervalDuration(item, task ? task->duration() : 0.0, end, true, false).resultDate;
}

std::optional<double> endOfWorkStartingAt(CVTimeLines& lines, TaskProtocolMTG* item, double start)
{
    const Task* task = item->asTask();
    if (task && task->fixedTaskType() == 0)
        return lines.addWorkTimeIntervalEffort(item, task->effort(), start, false, true).resultDate;
    return lines.addWorkTimeIntervalDuration(item, task ? task->duration() : 0.0, start, false, true).resultDate;
}

// The lists the inner length is worked out with.
struct InnerLengthLists {
    struct Step {
        std::size_t from;
        std::size_t to;
        const Relation* link;
    };
    std::vector<std::pair<qint64, std::size_t>> index;
    std::vector<double> length;
    std::vector<Step> steps;
    std::vector<std::size_t> waiting;
    std::vector<std::size_t> next;
    std::vector<std::size_t> ready;
    std::vector<double> offset;
};

} // namespace

bool Group::storeDate(std::optional<double>& field, std::optional<double> value, const QString& key)
{
    if (field == value)
        return false;
    willChangeValueForKey(key);
    field = value;
    didChangeValueForKey(key);
    noteDatesMoved();
    return true;
}

void Group::setDates(std::optional<double> start, std::optional<double> end)
{
    m_startDate = start;
    m_endDate = end;
    noteDatesMoved();
}

void Group::addRelationWithID(qint64 linkID)
{
    willChangeValueForKey(ObservedKeys::relations);
    m_relations.insert(linkID);
    didChangeValueForKey(ObservedKeys::relations);
    if (Project* owner = project())
        owner->calculatingCriticalPath(true);
}

void Group::storeOwnDate(std::optional<double>& field, std::optional<double> value, const QString& key)
{
    if (storeDate(field, value, key))
        m_passOnAtRollUp = true;
}

bool Group::hasToMeRelations() const
{
    Project* owner = project();
    return owner && std::any_of(m_relations.begin(), m_relations.end(), [&](qint64 id) {
        const Relation* link = owner->relation(id);
        return link && link->to() == m_uniqueID;
    });
}

bool Group::hasFromMeRelations() const
{
    Project* owner = project();
    return owner && std::any_of(m_relations.begin(), m_relations.end(), [&](qint64 id) {
        const Relation* link = owner->relation(id);
        return link && link->from() == m_uniqueID;
    });
}

std::optional<double> Group::minStartDate()
{
    Project* owner = project();
    if (!owner)
        return m_startDate;
    if (owner->direction() != Direction::Forward)
        return openPast();
    // Every child re-dated asks for this bound: within one change, a group
    // nothing links into up to the plan is told so once, and then answers
    // with the plan's start without going up the outline.
    const quint64 stamp = owner->changePass().changeStamp();
    if (stamp != 0 && m_unlinkedUpToPlanStamp == stamp && m_unlinkedUpToPlan)
        return owner->minStartDate();
    // The parent's earliest allowed start, not its current rolled-up start,
    // so that a group whose predecessor went away can move earlier again.
    FatherProtocol* parent = fatherObject();
    std::optional<double> bound = parent ? parent->minStartDate() : std::nullopt;
    bool linked = false;
    for (qint64 id : m_relations) {
        Relation* link = owner->relation(id);
        if (!link || link->to() != m_uniqueID)
            continue;
        linked = true;
        const std::optional<double> demanded = link->calculateToTaskStartDate();
        if (demanded && (!bound || *demanded > *bound))
            bound = demanded;
    }
    if (stamp != 0 && stamp == owner->changePass().changeStamp()) {
        // fatherObject() answers a group or else the plan itself.
        const Group* parentGroup = parent != owner ? static_cast<const Group*>(parent) : nullptr;
        const bool parentUnlinked = parentGroup ? parentGroup->m_unlinkedUpToPlanStamp == stamp
                                                      && parentGroup->m_unlinkedUpToPlan
                                                : parent == owner;
        m_unlinkedUpToPlanStamp = stamp;
        m_unlinkedUpToPlan = !linked && parentUnlinked;
    }
    return bound;
}

std::optional<double> Group::maxEndDate()
{
    Project* owner = project();
    if (!owner)
        return m_endDate;
    if (owner->direction() != Direction::Backward)
        return openFuture();
    FatherProtocol* parent = fatherObject();
    std::optional<double> bound = parent ? parent->maxEndDate() : std::nullopt;
    for (qint64 id : m_relations) {
        Relation* link = owner->relation(id);
        if (!link || link->from() != m_uniqueID)
            continue;
        const std::optional<double> allowed = link->calculateFromTaskEndDate();
        if (allowed && (!bound || *allowed < *bound))
            bound = allowed;
    }
    return bound;
}

bool Group::canEnumerateStartDate() const
{
    if (!m_isStartDateConstant && !m_isEndDateConstant)
        return true;
    Project* owner = project();
    if (!owner)
        return false;
    if (owner->direction() == Direction::Forward)
        return m_startDate && owner->startDate() && *m_startDate < *owner->startDate();
    return m_endDate && owner->endDate() && *m_endDate > *owner->endDate();
}

std::optional<double> Group::defaultStartDate(qint64 father)
{
    FatherProtocol* parent = father == -1 ? fatherObject() : fatherObject(father);
    CVTimeLines* lines = timeLines();
    if (!parent || !lines)
        return std::nullopt;
    const Direction direction = projectDirection();
    if (direction == Direction::Backward) {
        const std::optional<double> end = parent->endDate();
        return end ? lines->minusWorkTimeIntervalDuration(this, m_duration, *end, true, false).resultDate : std::nullopt;
    }
    if (direction == Direction::Forward) {
        if (father == -1) {
            const std::optional<double> bound = parent->minStartDate();
            return bound ? lines->addWorkTimeIntervalDuration(this, 0, *bound, true, true).resultDate : std::nullopt;
        }
        return parent->startDate();
    }
    qWarning("we don't ever must be here");
    return std::nullopt;
}

std::pair<std::optional<double>, TaskProtocolMTG*> Group::erliestStartDateOfChildrens()
{
    if (m_childrens.empty())
        return {defaultStartDate(-1), nullptr};
    return earliestStartAmong(childItems());
}

std::pair<std::optional<double>, TaskProtocolMTG*> Group::latestEndDateOfChildrens()
{
    return latestEndAmong(childItems());
}

// Each child starts as far after the group's start as the links among the
// children put it (working seconds, never before the start); the length is
// the latest finish so reached. Whatever else holds a child (a link from
// outside the group or from deeper inside it) only holds it later, so a child
// on the longest such chain, once the group's bound is its finish minus this
// length, ends at that finish or after; and the length does not change when
// the children move. A pinned child stays where it is and counts for nothing.
// Children without links of their own all start with the group: the length
// is then the longest of them, the group's span.
double Group::innerLengthOfChildren(const std::vector<TaskProtocolMTG*>& children) const
{
    Project* owner = project();
    if (!owner || children.empty())
        return 0.0;
    const auto lengthOf = [](TaskProtocolMTG* item) {
        if (const Group* group = item->asGroup())
            return group->m_innerLength;
        return item->isMileStone() ? 0.0 : item->duration();
    };
    const std::size_t count = children.size();
    // The working lists are kept from one roll-up to the next: a re-date of
    // the whole plan rolls up every group, each a few times.
    thread_local InnerLengthLists lists;
    thread_local std::vector<char> follows;
    follows.assign(count, 0);
    std::vector<double>& length = lists.length;
    length.assign(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        if (followsItsGroup(children[i])) {
            follows[i] = 1;
            length[i] = lengthOf(children[i]);
        }
    }
    InnerLayout& layout = m_innerLayout;
    if (!owner->innerLayoutsKept() || layout.owner != owner || layout.graphVersion != owner->graphVersion()
        || layout.children != children || layout.follows != follows) {
        layout.owner = owner;
        layout.graphVersion = owner->graphVersion();
        layout.children = children;
        layout.follows = follows;
        // The children come in the order of their ids, so the movable ones
        // are found by a binary search over a flat list instead of a hash
        // table.
        std::vector<std::pair<qint64, std::size_t>>& index = lists.index;
        index.clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (follows[i])
                index.emplace_back(children[i]->uniqueID(), i);
        }
        if (!std::is_sorted(index.begin(), index.end()))
            std::sort(index.begin(), index.end());
        const auto find = [&index](qint64 id) -> const std::pair<qint64, std::size_t>* {
            const auto found = std::lower_bound(index.begin(), index.end(), std::pair<qint64, std::size_t>(id, 0),
                                                [](const auto& a, const auto& b) { return a.first < b.first; });
            return found != index.end() && found->first == id ? &*found : nullptr;
        };
        // The links among the movable children, walked in their order; each
        // link is kept with the place of its later child.
        std::vector<InnerLengthLists::Step>& steps = lists.steps;
        steps.clear();
        layout.waiting.assign(count, 0);
        for (const auto& [id, i] : index) {
            for (qint64 linkID : children[i]->relations()) {
                const Relation* link = owner->relation(linkID);
                if (!link || link->from() != id)
                    continue;
                const auto* to = find(link->to());
                if (!to)
                    continue;
                steps.push_back({i, to->second, link});
                ++layout.waiting[to->second];
            }
        }
        // Grouped by the earlier child, so each child's links are one run.
        layout.firstStep.assign(count + 1, 0);
        for (const InnerLengthLists::Step& step : steps)
            ++layout.firstStep[step.from + 1];
        for (std::size_t i = 0; i < count; ++i)
            layout.firstStep[i + 1] += layout.firstStep[i];
        layout.leaving.resize(steps.size());
        std::vector<std::size_t>& next = lists.next;
        next.assign(layout.firstStep.begin(), layout.firstStep.end() - 1);
        for (const InnerLengthLists::Step& step : steps)
            layout.leaving[next[step.from]++] = {step.to, step.link};
        layout.ready.clear();
        for (const auto& [id, i] : index) {
            if (layout.waiting[i] == 0)
                layout.ready.push_back(i);
        }
    }
    std::vector<std::size_t>& waiting = lists.waiting;
    waiting.assign(layout.waiting.begin(), layout.waiting.end());
    std::vector<std::size_t>& ready = lists.ready;
    ready.assign(layout.ready.begin(), layout.ready.end());
    std::vector<double>& offset = lists.offset;
    offset.assign(count, 0.0);
    double longest = 0.0;
    while (!ready.empty()) {
        const std::size_t i = ready.back();
        ready.pop_back();
        const double start = offset[i];
        const double itemLength = length[i];
        longest = std::max(longest, start + itemLength);
        for (std::size_t k = layout.firstStep[i]; k < layout.firstStep[i + 1]; ++k) {
            const Relation* link = layout.leaving[k].link;
            const std::size_t j = layout.leaving[k].to;
            const double lag = link->connectionTimeBuffer();
            const double next = length[j];
            double demanded = 0.0;
            switch (link->typeOfRelation()) {
            case Relation::FS:
                demanded = start + itemLength + lag;
                break;
            case Relation::SS:
                demanded = start + lag;
                break;
            case Relation::SF:
                demanded = start + lag - next;
                break;
            default:
                demanded = start + itemLength + lag - next;
                break;
            }
            offset[j] = std::max(offset[j], demanded);
            if (--waiting[j] == 0)
                ready.push_back(j);
        }
    }
    return longest;
}

std::optional<double> Group::startWhenEndingAt(double end)
{
    return placedToReach(end, true);
}

std::optional<double> Group::endWhenStartingAt(double start)
{
    return placedToReach(start, false);
}

// The plan places a group by one end, forward its start, backward its end,
// and the children follow from it: laid out from that end, they reach the
// other. Asked for the end it reaches, the group answers that layout. Asked
// the other way round, where to place it so that its children reach a date,
// it lays them out back from that date; a child whose time off holds the
// date stops short of it there, which the group's own working time may not,
// so the answer moves on until the children, laid out from it as the plan
// does, reach the date on the group's working time.
std::optional<double> Group::placedToReach(double date, bool back)
{
    Project* owner = project();
    CVTimeLines* lines = timeLines();
    if (!owner || !lines)
        return std::nullopt;
    std::optional<LaidOut>& kept = m_laidOut[back ? 0 : 1];
    const quint64 stamp = owner->changePass().changeStamp();
    if (kept && stamp != 0 && kept->stamp == stamp && kept->from == date && kept->graphVersion == owner->graphVersion()
        && kept->linesChange == lines->changeCount())
        return kept->reached;
    std::optional<double> placed = layChildrenFrom(date, back);
    if (back != (owner->direction() == Direction::Backward)) {
        for (int step = 0; placed && step < MaxReachingSteps; ++step) {
            const std::optional<double> reached = layChildrenFrom(*placed, !back);
            if (!reached || (back ? *reached >= date : *reached <= date))
                break;
            const double missing =
                static_cast<double>(back ? lines->workSeconds(this, *reached, date) : lines->workSeconds(this, date, *reached));
            if (missing <= 0)
                break;
            placed = back ? lines->addWorkTimeIntervalDuration(this, missing, *placed, true, true).resultDate
                          : lines->minusWorkTimeIntervalDuration(this, missing, *placed, false, false).resultDate;
        }
    }
    if (stamp != 0)
        kept = LaidOut{date, stamp, owner->graphVersion(), lines->changeCount(), placed};
    return placed;
}

// Back from an end, each child ends by it and by what the links to its
// later siblings allow, and starts where its work, done there, begins; on
// from a start, the mirror. The links from outside and from deeper inside
// only hold children later (earlier backward), and a pinned child counts
// for nothing, as in the inner length. Each child is measured where it
// would stand, so the answer does not depend on where the children stand
// now: a link bounding the group by it settles in one placing.
std::optional<double> Group::layChildrenFrom(double date, bool back)
{
    Project* owner = project();
    CVTimeLines* lines = timeLines();
    if (!owner || !lines)
        return std::nullopt;
    const bool backwardPlan = owner->direction() == Direction::Backward;
    // Copied: laying out a child group looks its own children up.
    std::vector<TaskProtocolMTG*> children;
    for (TaskProtocolMTG* child : keptChildItems()) {
        if (followsItsGroup(child))
            children.push_back(child);
    }
    std::sort(children.begin(), children.end(),
              [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) { return a->uniqueID() < b->uniqueID(); });
    const std::size_t count = children.size();
    const auto indexOf = [&children](qint64 id) -> std::optional<std::size_t> {
        const auto found = std::lower_bound(children.begin(), children.end(), id,
                                            [](const TaskProtocolMTG* item, qint64 key) { return item->uniqueID() < key; });
        if (found == children.end() || (*found)->uniqueID() != id)
            return std::nullopt;
        return static_cast<std::size_t>(found - children.begin());
    };
    // The links among them, each as (earlier child, later child, link).
    struct Step {
        std::size_t from;
        std::size_t to;
        Relation* link;
    };
    std::vector<Step> steps;
    for (std::size_t i = 0; i < count; ++i) {
        for (qint64 linkID : children[i]->relations()) {
            Relation* link = owner->relation(linkID);
            if (!link || link->from() != children[i]->uniqueID())
                continue;
            if (const std::optional<std::size_t> j = indexOf(link->to()))
                steps.push_back({i, *j, link});
        }
    }
    // Back from the end, a child is laid once every child it leads to is;
    // on from the start, once every child leading to it is. The steps are
    // grouped by the child laid first.
    const auto laidFirst = [back](const Step& step) { return back ? step.to : step.from; };
    std::sort(steps.begin(), steps.end(), [&](const Step& a, const Step& b) { return laidFirst(a) < laidFirst(b); });
    std::vector<std::size_t> firstStep(count + 1, 0);
    std::vector<std::size_t> waiting(count, 0);
    for (const Step& step : steps) {
        ++firstStep[laidFirst(step) + 1];
        ++waiting[back ? step.from : step.to];
    }
    for (std::size_t i = 0; i < count; ++i)
        firstStep[i + 1] += firstStep[i];
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < count; ++i) {
        if (waiting[i] == 0)
            ready.push_back(i);
    }
    std::vector<std::optional<double>> bound(count, date);
    std::vector<std::optional<double>> starts(count);
    std::vector<std::optional<double>> ends(count);
    std::optional<double> reached;
    while (!ready.empty()) {
        const std::size_t i = ready.back();
        ready.pop_back();
        TaskProtocolMTG* child = children[i];
        if (bound[i]) {
            Group* group = child->asGroup();
            if (back) {
                ends[i] = bound[i];
                starts[i] = group ? group->startWhenEndingAt(*bound[i])
                                  : startOfWorkEndingAt(*lines, child, *bound[i], backwardPlan);
                if (group && !starts[i])
                    starts[i] = ends[i];
                if (starts[i] && (!reached || *starts[i] < *reached))
                    reached = starts[i];
            } else {
                starts[i] = bound[i];
                ends[i] = group ? group->endWhenStartingAt(*bound[i]) : endOfWorkStartingAt(*lines, child, *bound[i]);
                if (group && !ends[i])
                    ends[i] = starts[i];
                if (ends[i] && (!reached || *ends[i] > *reached))
                    reached = ends[i];
            }
        }
        for (std::size_t k = firstStep[i]; k < firstStep[i + 1]; ++k) {
            const Step& step = steps[k];
            const std::size_t next = back ? step.from : step.to;
            if (starts[i] && ends[i] && bound[next]) {
                const std::optional<double> allowed = back ? step.link->predecessorEndBefore(starts[i], ends[i])
                                                           : step.link->successorStartAfter(starts[i], ends[i]);
                if (allowed && (back ? *allowed < *bound[next] : *allowed > *bound[next]))
                    bound[next] = allowed;
            }
            if (--waiting[next] == 0)
                ready.push_back(next);
        }
    }
    return reached;
}

void Group::reloadDates()
{
    Project* owner = project();
    if (!owner)
        return;
    const bool forward = owner->direction() == Direction::Forward;
    std::optional<double> start;
    std::optional<double> end;
    // The children are looked up once for the dates; nothing before the dates
    // are stored can change the outline.
    const std::vector<TaskProtocolMTG*>& children = keptChildItems();
    if (!m_childrens.empty()) {
        start = earliestStartAmong(children).first;
        end = latestEndAmong(children).first;
    } else {
        start = forward ? m_startDate : m_endDate;
        end = start;
    }
    const bool empty = m_childrens.empty();
    // Before the bounds: the links that place the group by its other end
    // count on this length.
    const double innerLength = innerLengthOfChildren(children);
    const bool innerLengthChanged = innerLength != m_innerLength;
    m_innerLength = innerLength;
    // The children may do other work now: laid out again when next asked.
    m_laidOut[0].reset();
    m_laidOut[1].reset();
    CVTimeLines* lines = timeLines();
    const bool backward = owner->direction() == Direction::Backward;
    const std::optional<double> bound = forward ? minStartDate() : backward ? maxEndDate() : std::nullopt;
    // Children left past a bound that moved since they were placed take it
    // now, so that the group does not start after they end (forward) or end
    // before they start (backward).
    if (!empty && bound && (forward ? start && *start < *bound : end && *end > *bound)
        && placeChildrenWithin(children, *bound, forward)) {
        const std::vector<TaskProtocolMTG*>& placed = keptChildItems();
        start = earliestStartAmong(placed).first;
        end = latestEndAmong(placed).first;
    }
    if (forward) {
        if (bound && start && *start < *bound) {
            start = bound;
            // A group without children stands where a new one would: on
            // working time.
            if (empty && lines)
                start = lines->addWorkTimeIntervalDuration(this, 0, *bound, true, true).resultDate.value_or(*bound);
            // Children that cannot follow the bound (pinned) keep the group
            // around them.
            else if (!empty && end && *start > *end)
                start = earliestStartAmong(keptChildItems()).first;
        }
    } else if (backward) {
        if (bound && end && *end > *bound) {
            end = bound;
            if (empty && lines)
                end = lines->minusWorkTimeIntervalDuration(this, 0, *bound, false, false).resultDate.value_or(*bound);
            else if (!empty && start && *end < *start)
                end = latestEndAmong(keptChildItems()).first;
        }
    }
    // Without children the group is one moment: its dates move together.
    if (empty) {
        if (forward)
            end = start;
        else
            start = end;
    }
    bool changed = storeDate(m_endDate, end, ObservedKeys::endDate);
    changed = storeDate(m_startDate, start, ObservedKeys::startDate) || changed;
    // Whatever heard of the new dates may have changed the outline: asked
    // again, the kept list is refilled only then.
    const std::vector<TaskProtocolMTG*>& datedChildren = keptChildItems();
    if (lines) {
        // The line the span is measured on is named by the children's people:
        // within a pass it is kept from the children as they are now, even
        // where no span is measured below.
        effortLineID();
        const double duration = static_cast<double>(lines->workSeconds(this, m_startDate, m_endDate));
        if (duration != m_duration) {
            willChangeValueForKey(ObservedKeys::duration);
            m_duration = duration;
            didChangeValueForKey(ObservedKeys::duration);
            changed = true;
        }
    }
    // The effort roll-up runs here too, so a group rolls up once per pass
    // for both its dates and its effort.
    const bool effortChanged = reloadEffortValuesWithoutNotification(datedChildren);
    if (changed || effortChanged || innerLengthChanged)
        owner->requestReloadDates(m_father);
    const bool passOn = changed || m_passOnAtRollUp;
    m_passOnAtRollUp = false;
    if (passOn)
        refreshRelations(false);
    if (effortChanged) {
        post(Notifications::ChangeComplited);
        post(Notifications::RefrashSideInfoViews);
    }
    if (changed || effortChanged)
        postChangeTask();
    if (innerLengthChanged)
        placeAgainByItsLength();
}

bool Group::placeChildrenWithin(const std::vector<TaskProtocolMTG*>& children, double bound, bool forward)
{
    Project* owner = project();
    if (!owner || m_placingChildren)
        return false;
    const auto pastBound = [bound, forward](const std::vector<TaskProtocolMTG*>& among) {
        std::vector<std::pair<qint64, double>> past;
        for (TaskProtocolMTG* child : among) {
            const std::optional<double> date = forward ? child->startDate() : child->endDate();
            if (date && (forward ? *date < bound : *date > bound))
                past.emplace_back(child->uniqueID(), *date);
        }
        return past;
    };
    const std::vector<std::pair<qint64, double>> outside = pastBound(children);
    if (outside.empty())
        return false;
    const quint64 stamp = owner->changePass().changeStamp();
    if (stamp != m_placingChildrenStamp) {
        m_placingChildrenStamp = stamp;
        m_placingChildrenCount = 0;
        m_leftPastBound.reset();
    }
    // Children that the last placing within this very bound left where they
    // were (pinned, or held there by their own rules) stay there when placed
    // again: nothing has changed since that could move them.
    if (stamp != 0 && m_leftPastBound && m_leftPastBound->first == bound && m_leftPastBound->second == outside)
        return false;
    // So each placing follows a new bound or children that moved since. A
    // change passes an item on a few times at most, so this only guards
    // against a roll-up that would go on without end.
    if (stamp != 0 && ++m_placingChildrenCount > MaxChildPlacingsPerChange)
        return false;
    m_placingChildren = true;
    {
        // The roll-ups the children ask for wait until they are all placed.
        Project::ChangeScope scope(owner);
        for (const auto& [id, date] : outside) {
            if (TaskProtocolMTG* child = owner->taskFromIDInt(id))
                child->enumerateStartDate();
        }
    }
    m_placingChildren = false;
    if (stamp != 0)
        m_leftPastBound.emplace(bound, pastBound(keptChildItems()));
    return true;
}

void Group::placeAgainByItsLength()
{
    Project* owner = project();
    if (!owner)
        return;
    // A new length changes the bound a link that measures the group by its
    // length gives. The link's other end passes the change on, as a change of
    // its own would: a pass visits an item a few times at most, so a length
    // that changes with the group's place cannot re-date it without end.
    const bool forward = owner->direction() == Direction::Forward;
    const std::vector<qint64> links(m_relations.begin(), m_relations.end());
    for (qint64 id : links) {
        const Relation* link = owner->relation(id);
        if (!link)
            continue;
        const ConnectType type = link->typeOfRelation();
        const bool byLength = forward ? link->to() == m_uniqueID && type != Relation::FS && type != Relation::SS
                                      : link->from() == m_uniqueID && (type == Relation::SS || type == Relation::SF);
        if (!byLength)
            continue;
        if (TaskProtocolMTG* other = owner->taskFromIDInt(forward ? link->from() : link->to()))
            other->refreshRelations(false);
    }
}

void Group::startDate(double date)
{
    Project* owner = project();
    CVTimeLines* lines = timeLines();
    if (!owner || !lines || !std::isfinite(date))
        return;
    Project::ChangeScope scope(owner);
    const auto [earliest, child] = erliestStartDateOfChildrens();
    Q_UNUSED(earliest);
    std::optional<double> placed = child ? lines->addWorkTimeIntervalDuration(child, 0, date, true, true).resultDate
                                         : lines->addWorkTimeIntervalDuration(this, m_duration, date, false, true).validDate;
    if (!placed || placed == m_startDate)
        return;
    FatherProtocol* parent = fatherObject();
    if (owner->direction() == Direction::Backward) {
        const std::optional<double> latest = maxEndDate();
        if (latest && *placed > *latest)
            placed = latest;
        storeOwnDate(m_startDate, placed, ObservedKeys::startDate);
        storeOwnDate(m_endDate, latest, ObservedKeys::endDate);
    } else {
        const std::optional<double> earliestAllowed = minStartDate();
        if (earliestAllowed && *placed < *earliestAllowed)
            placed = earliestAllowed;
        if (placed == m_startDate)
            return;
        storeOwnDate(m_startDate, placed, ObservedKeys::startDate);
        storeOwnDate(m_endDate, lines->addWorkTimeIntervalDuration(this, m_duration, *placed, false, true).resultDate,
                     ObservedKeys::endDate);
    }
    reloadChildrens();
    if (parent)
        owner->requestReloadDates(m_father);
    post(Notifications::ChangeTaskStartDateObject);
    owner->calculatingCriticalPath(false);
}

void Group::endDate(double date)
{
    Project* owner = project();
    CVTimeLines* lines = timeLines();
    if (!owner || !lines || !std::isfinite(date))
        return;
    Project::ChangeScope scope(owner);
    TaskProtocolMTG* latestChild = latestEndDateOfChildrens().second;
    std::optional<double> placed =
        lines->addWorkTimeIntervalDuration(latestChild ? latestChild : this, 0, date, false, false).resultDate;
    if (!placed || placed == m_endDate)
        return;
    if (owner->direction() == Direction::Backward) {
        const std::optional<double> latest = maxEndDate();
        if (latest && *placed > *latest)
            placed = latest;
        storeOwnDate(m_endDate, placed, ObservedKeys::endDate);
        storeOwnDate(m_startDate,
                     lines->minusWorkTimeIntervalDuration(this, m_duration, *placed, true, false).resultDate,
                     ObservedKeys::startDate);
    } else {
        const std::optional<double> earliestAllowed = minStartDate();
        if (earliestAllowed && *placed < *earliestAllowed)
            placed = earliestAllowed;
        storeOwnDate(m_endDate, placed, ObservedKeys::endDate);
        storeOwnDate(m_startDate, earliestAllowed, ObservedKeys::startDate);
    }
    reloadChildrens();
    owner->requestReloadDates(m_father);
    post(Notifications::ChangeTaskEndDateObject);
    owner->calculatingCriticalPath(false);
}

std::optional<double> Group::enumerateStartDate()
{
    Project* owner = project();
    if (!owner || !canEnumerateStartDate())
        return m_startDate;
    Project::ChangeScope scope(owner);
    // The bound stands for the group's date only until the roll-up: an item
    // re-dated from it meanwhile is set right again when the roll-up passes
    // the change on, even if the group ends up where it was.
    if (owner->direction() == Direction::Forward)
        storeOwnDate(m_startDate, minStartDate(), ObservedKeys::startDate);
    else
        storeOwnDate(m_endDate, maxEndDate(), ObservedKeys::endDate);
    postChangeTask();
    reloadChildrens();
    owner->requestReloadDates(m_father);
    return m_startDate;
}

void Group::reloadChildrens()
{
    Project* owner = project();
    if (!owner)
        return;
    Project::ChangeScope scope(owner);
    const std::optional<double> start = m_startDate;
    const std::optional<double> end = m_endDate;
    for (TaskProtocolMTG* child : childItems()) {
        // Every child is measured against the dates the group had here.
        m_startDate = start;
        m_endDate = end;
        if (owner->direction() == Direction::Forward) {
            if (start && child->startDate() && *start > *child->startDate()) {
                if (Task* task = child->asTask())
                    task->startDate(*start);
                else if (Group* group = child->asGroup())
                    group->startDate(*start);
                else
                    child->enumerateStartDate();
                continue;
            }
            // Linked or not: a linked child whose links no longer hold it
            // follows the group too.
            child->enumerateStartDate();
        } else {
            if (end && child->endDate() && *end < *child->endDate()) {
                if (Task* task = child->asTask())
                    task->endDate(*end);
                else if (Group* group = child->asGroup())
                    group->endDate(*end);
                else
                    child->enumerateStartDate();
                // Kept at the group's end, as a child is kept at the group's
                // start forward, so that an edit of the group's end holds.
                continue;
            }
            child->enumerateStartDate();
        }
    }
    owner->requestReloadDates(m_uniqueID);
}

void Group::startDateFromDifference(double seconds)
{
    CVTimeLines* lines = timeLines();
    if (!lines || !m_startDate)
        return;
    const std::optional<double> moved = seconds > 0
        ? lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, true, true).resultDate
        : lines->minusWorkTimeIntervalDuration(this, -seconds, *m_startDate, true, true).resultDate;
    if (moved != m_startDate) {
        if (Project* owner = project())
            owner->calculatingCriticalPath(false);
    }
}

void Group::endDateFromDifference(double seconds)
{
    CVTimeLines* lines = timeLines();
    Project* owner = project();
    if (!lines || !owner || !m_endDate)
        return;
    const std::optional<double> moved = seconds > 0
        ? lines->addWorkTimeIntervalDuration(this, seconds, *m_endDate, false, false).resultDate
        : lines->minusWorkTimeIntervalDuration(this, -seconds, *m_endDate, false, false).resultDate;
    if (moved == m_endDate)
        return;
    if (owner->direction() == Direction::Backward) {
        Project::ChangeScope scope(owner);
        storeDate(m_endDate, moved, ObservedKeys::endDate);
        owner->requestReloadDates(m_uniqueID);
    }
    owner->calculatingCriticalPath(false);
}

bool Group::checkCycle(QSet<QString>&, qint64 startTaskID)
{
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

std::vector<TaskProtocolMTG*> Group::allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, true);
    return collected;
}

std::vector<TaskProtocolMTG*> Group::allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, false);
    return collected;
}
