/*
 * Computes a task's dates from its parent's limit and its links, then stores them and passes the
 * change on. Candidate dates are gathered for the project's direction and the strictest wins: the
 * latest when scheduling forward, the earliest when scheduling backward. enumerateStartDate drives
 * this: it checks that the task may move, takes its start from minStartDate, measures length and
 * end on the time lines, and writes only if something differs. Links, resources and the parent are
 * refreshed after the new dates are stored, so they work from those.
 */
#include "Task.h"

#include "CVTimeLines.h"
#include "FatherProtocol.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"

#include <algorithm>
#include <vector>

bool Task::canEnumerateStartDate() const
{
    if (!m_isStartDateConstant && !m_isEndDateConstant)
        return true;
    // A pinned task moves only when it lies outside the project.
    Project* owner = project();
    // Without a project there are no limits to break, so a pinned task stays put.
    if (!owner)
        return false;
    // With a project start of 1000, a task pinned at 900 may move and one pinned at 1000 may not.
    // A missing date on either side also keeps the pin.
    if (owner->direction() == 0)
        return m_startDate && owner->startDate() && *m_startDate < *owner->startDate();
    return m_endDate && owner->endDate() && *m_endDate > *owner->endDate();
}

// The comparison is exact, with no tolerance, and two absent dates count as equal.
bool Task::areDatesChanged(std::optional<double> endDate, double newDuration, std::optional<double> newStartDate) const
{
    return !(endDate == m_endDate && newDuration == m_duration && newStartDate == m_startDate);
}

std::vector<double> Task::recomendedStartDatesForDirectionForward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return dates;
    const std::optional<double> parentBound = parent->minStartDate();
    std::optional<double> bound;
    if (parentBound && timeLines())
        bound = timeLines()->addWorkTimeIntervalDuration(this, 0, *parentBound, true, true).resultDate;
    // Without time lines, or when they find no working time, the parent's raw date still limits
    // the task.
    if (!bound)
        bound = parentBound;
    if (bound)
        dates.push_back(*bound);
    appendLinkDates(dates, true, &Relation::calculateToTaskStartDate, bound);
    return dates;
}

std::vector<double> Task::recomendedStartDatesForDirectionBackward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return dates;
    const std::optional<double> parentBound = parent->maxEndDate();
    std::optional<double> bound;
    if (parentBound && timeLines())
        bound = timeLines()->addWorkTimeIntervalDuration(this, 0, *parentBound, false, false).resultDate;
    // Links are filtered by the working-time bound only. When there is none they get an empty
    // bound, and the parent's raw date joins the candidates afterwards.
    appendLinkDates(dates, false, &Relation::calculateFromTaskStartDate, bound);
    if (bound)
        dates.push_back(*bound);
    else if (parentBound)
        dates.push_back(*parentBound);
    return dates;
}

std::vector<double> Task::recomendedStartDates()
{
    return projectDirection() == 0 ? recomendedStartDatesForDirectionForward() : recomendedStartDatesForDirectionBackward();
}

std::optional<double> Task::minStartDate()
{
    if (!canEnumerateStartDate())
        return m_startDate;
    std::vector<double> dates = recomendedStartDates();
    if (dates.empty())
        return std::nullopt; // no parent bound and no links: nothing bounds the start
    std::sort(dates.begin(), dates.end());
    // Forward, a parent bound of 100 and a link demanding 160 give 160, the first date that
    // satisfies both; backward, the smallest candidate does.
    return projectDirection() == 0 ? dates.back() : dates.front();
}

std::vector<double> Task::recomendedEndDatesForDirectionForward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    // End candidates are measured along working time, so without time lines there are none,
    // whereas start candidates can fall back on the parent's raw date.
    if (!owner || !parent || !timeLines())
        return dates;
    const std::optional<double> parentBound = parent->minStartDate();
    std::optional<double> bound;
    // The earliest end is the parent's earliest start plus the task's stored duration in working
    // time.
    if (parentBound)
        bound = timeLines()->addWorkTimeIntervalDuration(this, m_duration, *parentBound, false, true).resultDate;
    appendLinkDates(dates, true, &Relation::calculateToTaskEndDate, bound);
    if (bound)
        dates.push_back(*bound);
    return dates;
}

std::vector<double> Task::recomendedEndDatesForDirectionBackward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent || !timeLines())
        return dates;
    const std::optional<double> parentBound = parent->maxEndDate();
    std::optional<double> bound;
    if (parentBound)
        bound = timeLines()->minusWorkTimeIntervalDuration(this, 0, *parentBound, false, false).resultDate;
    appendLinkDates(dates, false, &Relation::calculateFromTaskEndDate, bound);
    if (bound)
        dates.push_back(*bound);
    return dates;
}

std::vector<double> Task::recomendedEndDates()
{
    return projectDirection() == 0 ? recomendedEndDatesForDirectionForward() : recomendedEndDatesForDirectionBackward();
}

std::optional<double> Task::maxEndDate()
{
    // A pinned task that may not move answers its present end, whatever its parent and links ask.
    if (!canEnumerateStartDate())
        return m_endDate;
    std::vector<double> dates = recomendedEndDates();
    if (dates.empty())
        return std::nullopt;
    std::sort(dates.begin(), dates.end());
    return projectDirection() == 0 ? dates.back() : dates.front();
}

std::optional<double> Task::enumerateStartDate()
{
    CVTimeLines* lines = timeLines();
    Project* owner = project();
    if (!canEnumerateStartDate() || !lines || !owner)
        return m_startDate;
    // Opened after the early exit, so a task that can't move opens no scope; it then lasts until
    // the function returns, covering the stores and the refreshes.
    Project::ChangeScope scope(owner);
    std::optional<double> start = minStartDate();
    if (!start)
        return m_startDate;
    double duration = durationFromDate(*start, true);
    // Backward, the parent's end the start was measured back from, and that
    // end on working time: the end found again forward from the start by
    // effort may fall past a break after it by rounding.
    std::optional<double> endBound;
    std::optional<double> measuredEnd;
    // The start is bounded by the parent's earliest allowed start (part of
    // minStartDate), not by the group's current rolled-up start, so a task
    // moves earlier again once what held it back is gone. Backward, the
    // mirror: the end is bounded by the parent's latest allowed end, not by
    // the group's current end, so a task in a group follows a later deadline.
    if (owner->direction() == 1) {
        FatherProtocol* parent = fatherObject();
        const std::optional<double> end = lines->addWorkTimeIntervalDuration(this, duration, *start, false, false).resultDate;
        const std::optional<double> parentEnd = parent ? parent->maxEndDate() : std::nullopt;
        // If the task would end at 800 but the parent allows 700, the length is measured again
        // back from 700 and the start recomputed from there.
        if (parentEnd && end && *parentEnd < *end) {
            duration = durationFromDate(*parentEnd, false);
            const LineResult back = lines->minusWorkTimeIntervalDuration(this, duration, *parentEnd, true, false);
            start = back.resultDate;
            endBound = parentEnd;
            measuredEnd = back.validDate;
            if (!start)
                return m_startDate;
        }
    }
    const LineResult r = lines->addWorkTimeIntervalDuration(this, m_duration, *start, false, true);
    if (!r.resultDate)
        return m_startDate; // no working time within reach: keep the dates
    // With fixed type 1 the effort follows from the measured span; with other types the stored
    // effort is kept.
    const double effort = m_fixedTaskType == 1 ? r.effort : m_effort;
    // An unchanged task stops here, so nothing is announced and its links are not walked again.
    if (!areDatesChanged(r.resultDate, duration, start))
        return m_startDate;
    storeStart(start);
    storeDuration(duration);
    storeEffort(effort);
    if (m_startDate) {
        std::optional<double> end = lines->addWorkTimeIntervalEffort(this, m_effort, *m_startDate, false, true).resultDate;
        // With a parent limit of 1000 and a measured end of 900, a computed end of 1005 is
        // replaced by 900.
        if (end && endBound && measuredEnd && *end > *endBound)
            end = measuredEnd;
        if (end)
            storeEnd(end);
    }
    // False continues the pass already under way instead of opening a new one.
    refreshRelations(false);
    refreshResources();
    requestParentReload();
    postChangeTask(1);
    return m_startDate;
}

void Task::redateForLengthLinks()
{
    Project* owner = project();
    if (!owner || owner->blockOperation())
        return;
    const bool forward = owner->direction() == 0;
    for (qint64 id : m_relations) {
        const Relation* link = owner->relation(id);
        if (!link || (forward ? link->to() : link->from()) != m_uniqueID)
            continue;
        const qint64 type = link->typeOfRelation();
        // These link types tie the end of the task that matters to the direction: its finish going
        // forward, its start going backward, so its length affects the date it needs. One match is
        // enough, since re-dating weighs all the links together.
        if (type == Relation::SF || type == (forward ? Relation::FF : Relation::SS)) {
            enumerateStartDate();
            return;
        }
    }
}
