// A task's dates: scheduling, date edits, re-dating, length, links and the loop and critical-path walks.
#include "Task.h"

#include "CVTimeLines.h"
#include "CalendarAnswers.h"
#include "FatherProtocol.h"
#include "Group.h"
#include "LineMoves.h"
#include "LoopCheck.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "SameBits.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

double dayStep(const ProjectSettings* settings, double step)
{
    return step > 0 ? step : (settings ? settings->oneWorkingDay() : 28800.0);
}

} // namespace

bool Task::hasToMeRelations() const
{
    Project* owner = project();
    if (!owner)
        return false;
    for (qint64 id : m_relations) {
        const Relation* link = owner->relation(id);
        if (link && link->to() == m_uniqueID)
            return true;
    }
    return false;
}

std::set<qint64> Task::fromToStartRelations() const
{
    std::set<qint64> links;
    Project* owner = project();
    if (!owner)
        return links;
    for (qint64 id : m_relations) {
        const Relation* link = owner->relation(id);
        if (!link)
            continue;
        const ConnectType type = link->typeOfRelation();
        if (type == Relation::SS || (type == Relation::SF && link->from() == m_uniqueID)
            || (type == Relation::FS && link->to() == m_uniqueID))
            links.insert(id);
    }
    return links;
}

std::set<qint64> Task::fromToEndRelations() const
{
    std::set<qint64> links;
    Project* owner = project();
    if (!owner)
        return links;
    for (qint64 id : m_relations) {
        const Relation* link = owner->relation(id);
        if (!link)
            continue;
        const ConnectType type = link->typeOfRelation();
        if (type == Relation::FF || (type == Relation::SF && link->to() == m_uniqueID)
            || (type == Relation::FS && link->from() == m_uniqueID))
            links.insert(id);
    }
    return links;
}

template <typename T>
bool Task::storeIfDifferent(T& field, const T& value, const QString& key)
{
    if (field == value)
        return false;
    willChangeValueForKey(key);
    field = value;
    didChangeValueForKey(key);
    return true;
}

template bool Task::storeIfDifferent<std::optional<double>>(std::optional<double>&, const std::optional<double>&,
                                                            const QString&);

template bool Task::storeIfDifferent<double>(double&, const double&, const QString&);

LineResult Task::endingFromStart(LineResult added)
{
    if (added.validDate && added.resultDate && *added.resultDate < *added.validDate)
        added.resultDate = added.validDate;
    return added;
}

LineResult Task::addByType(double date, bool searchStartDate, bool validIsStartDate)
{
    CVTimeLines* lines = timeLines();
    if (!lines)
        return LineResult{date, std::nullopt, m_duration, m_effort};
    return endingFromStart(
        m_fixedTaskType == 0 ? lines->addWorkTimeIntervalEffort(this, m_effort, date, searchStartDate, validIsStartDate)
                             : lines->addWorkTimeIntervalDuration(this, m_duration, date, searchStartDate, validIsStartDate));
}

LineResult Task::minusByType(double date, bool searchStartDate, bool validIsStartDate)
{
    CVTimeLines* lines = timeLines();
    if (!lines)
        return LineResult{date, std::nullopt, m_duration, m_effort};
    return m_fixedTaskType == 0 ? lines->minusWorkTimeIntervalEffort(this, m_effort, date, searchStartDate, validIsStartDate)
                                : lines->minusWorkTimeIntervalDuration(this, m_duration, date, searchStartDate, validIsStartDate);
}

void Task::requestParentReload()
{
    if (Project* owner = project())
        owner->requestReloadDates(m_father >= 0 && asGroup(owner->taskFromIDInt(m_father)) ? m_father : -1);
}

void Task::announceAndPassOn()
{
    post(Notifications::RefrashSideInfoViews);
    refreshRelations(true);
    refreshResources();
    requestParentReload();
    postChangeTask(1);
}

void Task::startDate(double date)
{
    if (!std::isfinite(date))
        return;
    Project::ChangeScope scope(project());
    if (projectDirection() == Direction::Forward)
        setStartDateForDirectionForward(date);
    else
        setStartDateForDirectionBackward(date);
    post(Notifications::ChangeTaskStartDateObject);
    if (Project* owner = project())
        owner->calculatingCriticalPath(false);
}

void Task::endDate(double date)
{
    if (!std::isfinite(date))
        return;
    Project::ChangeScope scope(project());
    if (projectDirection() == Direction::Forward)
        setEndDateForDirectionForward(date);
    else
        setEndDateForDirectionBackward(date);
    post(Notifications::ChangeTaskEndDateObject);
    if (Project* owner = project())
        owner->calculatingCriticalPath(false);
}

void Task::setStartDateForDirectionForward(double date)
{
    const std::optional<double> bound = minStartDate();
    if (bound && date < *bound)
        date = *bound;
    if (m_startDate == date)
        return;
    const LineResult r = addByType(date, false, true);
    if (!r.resultDate)
        return; // no working time reaches the end: keep the dates
    storeStart(r.validDate);
    storeDuration(r.duration);
    storeEffort(r.effort);
    storeEnd(r.resultDate);
    postChangeTask(0);
    announceAndPassOn();
}

void Task::setStartDateForDirectionBackward(double date)
{
    if (m_startDate == date)
        return;
    std::optional<double> end = addByType(date, false, true).resultDate;
    if (!end)
        return;
    const std::optional<double> bound = maxEndDate();
    if (bound && *end > *bound)
        end = bound;
    const LineResult r = minusByType(*end, true, false);
    if (!r.resultDate)
        return;
    storeDuration(r.duration);
    storeStart(r.resultDate);
    storeEnd(r.validDate);
    storeEffort(r.effort);
    postChangeTask(0);
    announceAndPassOn();
}

void Task::setEndDateForDirectionForward(double date)
{
    // The start found backward from the new end is a start: on the border of
    // two working stretches it is the later one's beginning, not the earlier
    // one's close.
    const LineResult r = minusByType(date, true, false);
    if (!r.resultDate)
        return;
    std::optional<double> start = r.resultDate;
    std::optional<double> end = r.validDate;
    storeDuration(r.duration);
    const std::optional<double> bound = minStartDate();
    if (bound && start && *start < *bound) {
        start = bound;
        if (CVTimeLines* lines = timeLines())
            end = endingFromStart(lines->addWorkTimeIntervalDuration(this, m_duration, *start, false, true)).resultDate;
    }
    if (end == m_endDate)
        return;
    storeStart(start);
    if (start)
        storeDuration(durationFromDate(*start, true));
    storeEnd(end);
    storeEffort(newEffort());
    announceAndPassOn();
}

void Task::setEndDateForDirectionBackward(double date)
{
    const std::optional<double> bound = maxEndDate();
    if (bound && date > *bound)
        date = *bound;
    const LineResult r = minusByType(date, true, false);
    if (!r.resultDate || r.validDate == m_endDate)
        return;
    storeEnd(r.validDate);
    storeStart(r.resultDate);
    storeDuration(r.duration);
    storeEffort(r.effort);
    announceAndPassOn();
}

void Task::duration(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    seconds = std::min(std::max(seconds, MinDuration), MaxDuration);
    if (seconds == m_duration)
        return;
    Project::ChangeScope scope(project());
    recordUndo();
    if (!staffResources().empty()) {
        if (m_fixedTaskType == 0 || m_fixedTaskType == 1)
            setDurationWhenAreStaffs(seconds);
        post(Notifications::ChangeTaskDurationObject);
        if (Project* owner = project())
            owner->calculatingCriticalPath(false);
    } else {
        setDurationWhenNoStaffs(seconds);
        post(Notifications::ChangeTaskDurationObject);
    }
    redateForLengthLinks();
}

void Task::setDurationWhenNoStaffs(double seconds)
{
    willChangeValueForKey(ObservedKeys::duration);
    m_duration = seconds;
    didChangeValueForKey(ObservedKeys::duration);
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == Direction::Backward) {
        if (m_endDate) {
            const std::optional<double> start = lines->minusWorkTimeIntervalDuration(this, seconds, *m_endDate, true, false).resultDate;
            if (start) {
                willChangeValueForKey(ObservedKeys::startDate);
                m_startDate = start;
                didChangeValueForKey(ObservedKeys::startDate);
                noteDatesMoved();
            }
        }
    } else if (lines && m_startDate) {
        const std::optional<double> end =
            endingFromStart(lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, false, true)).resultDate;
        if (end) {
            willChangeValueForKey(ObservedKeys::endDate);
            m_endDate = end;
            didChangeValueForKey(ObservedKeys::endDate);
            noteDatesMoved();
        }
    }
    willChangeValueForKey(ObservedKeys::effort);
    m_effort = m_duration;
    didChangeValueForKey(ObservedKeys::effort);
    checkEffortDone();
    postChangeTask(0);
    refreshRelations(true);
    refreshResources();
    post(Notifications::RefrashSideInfoViews);
    postChangeTask(1);
    requestParentReload();
    if (Project* owner = project())
        owner->calculatingCriticalPath(false);
}

void Task::setDurationWhenAreStaffs(double seconds)
{
    storeDuration(seconds);
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == Direction::Backward && m_endDate) {
        const LineResult r = lines->minusWorkTimeIntervalDuration(this, seconds, *m_endDate, true, false);
        if (r.resultDate) {
            storeEffort(r.effort);
            storeStart(r.resultDate);
        }
    } else if (lines && projectDirection() != Direction::Backward && m_startDate) {
        const LineResult r = endingFromStart(lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, false, true));
        if (r.resultDate) {
            storeEffort(r.effort);
            storeEnd(r.resultDate);
        }
    }
    checkEffortDone();
    postChangeTask(0);
    refreshRelations(true);
    refreshResources();
    post(Notifications::RefrashSideInfoViews);
    requestParentReload();
    postChangeTask(1);
}

void Task::setDurationWithNumber(double seconds)
{
    Project::ChangeScope scope(project());
    duration(seconds);
    m_effort = newEffort();
    if (Project* owner = project())
        owner->calculatingCriticalPath(false);
}

void Task::addDuration(double seconds)
{
    duration(m_duration + dayStep(projectSettings(), seconds));
}

void Task::minusDuration(double seconds)
{
    const double step = dayStep(projectSettings(), seconds);
    duration(m_duration > step + MinDuration ? m_duration - step : MinDuration);
}

void Task::addRelationWithID(qint64 linkID)
{
    willChangeValueForKey(ObservedKeys::relations);
    m_relations.insert(linkID);
    didChangeValueForKey(ObservedKeys::relations);
    if (Project* owner = project())
        owner->calculatingCriticalPath(true);
}

void Task::removeRelationWithID(qint64 linkID)
{
    m_relations.erase(linkID);
}

bool Task::canEnumerateStartDate() const
{
    if (!m_isStartDateConstant && !m_isEndDateConstant)
        return true;
    // A pinned task moves only when it lies outside the project.
    Project* owner = project();
    if (!owner)
        return false;
    if (owner->direction() == Direction::Forward)
        return m_startDate && owner->startDate() && *m_startDate < *owner->startDate();
    return m_endDate && owner->endDate() && *m_endDate > *owner->endDate();
}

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
    const std::optional<double> bound = parentStartBound(*owner, *parent);
    if (bound)
        dates.push_back(*bound);
    appendLinkDates(dates, true, &Relation::calculateToTaskStartDate, bound);
    return dates;
}

std::optional<double> Task::parentStartBound(Project& owner, FatherProtocol& parent)
{
    const std::optional<double> parentBound = parent.minStartDate();
    std::optional<double> bound;
    // Every child of the parent on the same line places the same bound.
    if (CVTimeLines* lines = timeLines(); parentBound && lines)
        bound = owner.calendarAnswers().addDuration(*lines, this, lineKey(), 0, *parentBound, true).resultDate;
    return bound ? bound : parentBound;
}

QString Task::lineKey() const
{
    // As the time lines name the item's line.
    return m_effortLineID.isEmpty() ? QStringLiteral("None") : m_effortLineID;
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
    appendLinkDates(dates, false, &Relation::calculateFromTaskStartDate, bound);
    if (bound)
        dates.push_back(*bound);
    else if (parentBound)
        dates.push_back(*parentBound);
    return dates;
}

std::vector<double> Task::recomendedStartDates()
{
    return projectDirection() == Direction::Forward ? recomendedStartDatesForDirectionForward()
                                                    : recomendedStartDatesForDirectionBackward();
}

std::optional<double> Task::minStartDate()
{
    if (!canEnumerateStartDate())
        return m_startDate;
    if (projectDirection() == Direction::Forward) {
        Project* owner = project();
        return owner ? minStartDateForward(*owner, nullptr, 0) : std::nullopt;
    }
    // Backward: the earliest of the dates recomendedStartDatesForDirectionBackward
    // lists, asked in the same order (the links, then the parent's bound).
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return std::nullopt;
    const std::optional<double> parentBound = parent->maxEndDate();
    std::optional<double> bound;
    if (CVTimeLines* lines = timeLines(); parentBound && lines)
        bound = owner->calendarAnswers().addDuration(*lines, this, lineKey(), 0, *parentBound, false).resultDate;
    std::optional<double> earliest;
    const qint64 me = m_uniqueID;
    for (qint64 id : m_relations) {
        Relation* link = owner->relation(id);
        if (!link || link->from() != me)
            continue;
        const std::optional<double> date = link->calculateFromTaskStartDate();
        if (date && (!bound || *date < *bound) && (!earliest || *date < *earliest))
            earliest = date;
    }
    const std::optional<double> last = bound ? bound : parentBound;
    if (last && (!earliest || *last < *earliest))
        earliest = last;
    return earliest; // none: no parent bound and no links, nothing bounds the start
}

std::optional<double> Task::minStartDateForward(Project& owner, LineMoves* moves, quint64 movesAt)
{
    // The latest of the dates recomendedStartDatesForDirectionForward lists,
    // asked in the same order, without the list.
    FatherProtocol* parent = fatherObject();
    if (!parent)
        return std::nullopt;
    const std::optional<double> bound = parentStartBound(owner, *parent);
    std::optional<double> latest = bound;
    const qint64 me = m_uniqueID;
    CVTimeLines* lines = moves ? timeLines() : nullptr;
    for (qint64 id : m_relations) {
        Relation* link = owner.relation(id);
        if (!link || link->to() != me)
            continue;
        // Read off the line only while the time lines stand as the moves
        // were taken: an engine question before may have grown them.
        std::optional<double> date;
        if (lines && lines->changeCount() == movesAt)
            date = LineMoves::present(linkStartOnLine(owner, *link, *moves));
        if (!date)
            date = link->calculateToTaskStartDate();
        if (date && (!bound || *date > *bound) && (!latest || *latest < *date))
            latest = date;
    }
    return latest; // none: no parent bound and no links, nothing bounds the start
}

double Task::linkStartOnLine(Project& owner, const Relation& link, LineMoves& moves) const
{
    // Relation::calculateToTaskStartDate forward: without a lead, a
    // finish-to-start link adds its lag to the predecessor's end and a
    // start-to-start link to its start, on the successor's line (this
    // task's, when the project knows it by its id), asked for a start.
    constexpr double NoAnswer = std::numeric_limits<double>::quiet_NaN();
    const ConnectType type = link.typeOfRelation();
    const double lag = link.connectionTimeBuffer();
    if ((type != Relation::FS && type != Relation::SS) || !(lag >= 0.0))
        return NoAnswer;
    const TaskProtocolMTG* predecessor = owner.taskFromIDInt(link.from());
    if (!predecessor || owner.taskFromIDInt(m_uniqueID) != this)
        return NoAnswer;
    const std::optional<double> from = type == Relation::FS ? predecessor->endDate() : predecessor->startDate();
    return from ? moves.addOrNaN(lag, *from, true) : NoAnswer;
}

std::vector<double> Task::recomendedEndDatesForDirectionForward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent || !timeLines())
        return dates;
    const std::optional<double> parentBound = parent->minStartDate();
    std::optional<double> bound;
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
    return projectDirection() == Direction::Forward ? recomendedEndDatesForDirectionForward()
                                                    : recomendedEndDatesForDirectionBackward();
}

std::optional<double> Task::maxEndDate()
{
    if (!canEnumerateStartDate())
        return m_endDate;
    std::vector<double> dates = recomendedEndDates();
    if (dates.empty())
        return std::nullopt;
    std::sort(dates.begin(), dates.end());
    return projectDirection() == Direction::Forward ? dates.back() : dates.front();
}

std::optional<double> Task::enumerateStartDate()
{
    CVTimeLines* lines = timeLines();
    Project* owner = project();
    if (!canEnumerateStartDate() || !lines || !owner)
        return m_startDate;
    Project::ChangeScope scope(owner);
    CalendarAnswers& answers = owner->calendarAnswers();
    const QString key = lineKey();
    // Forward, an effort task on a plain line where effort is duration reads
    // its links' starts and its end off the line (see LineMoves): each such
    // answer is the engine's to the bit, and anything the line cannot answer
    // alone, or asked after the engine changed the time lines, is asked of
    // the engine as before.
    const bool forward = owner->direction() == Direction::Forward;
    LineMoves* moves = forward && m_fixedTaskType == 0 ? answers.plainMoves(*lines, key) : nullptr;
    const quint64 movesAt = lines->changeCount();
    std::optional<double> start = forward ? minStartDateForward(*owner, moves, movesAt) : minStartDate();
    if (!start)
        return m_startDate;
    // Forward, the effort from the start asked as an end: its duration is the
    // one asked as a start (they part only at the end of a working stretch,
    // where both count the same), and while the time lines stay as it left
    // them it is also where the task ends. Asked as a start at the very end
    // of the line, the time lines would grow: then it is asked so.
    std::optional<LineResult> effortEnd;
    const double effortAsked = m_effort;
    quint64 effortEndCount = 0;
    double duration = 0.0;
    const auto lengthFrom = [&](double date, bool likeFromStart) { return lengthFromDate(*lines, date, likeFromStart); };
    if (m_fixedTaskType == 0 && owner->direction() == Direction::Forward) {
        const quint64 before = lines->changeCount();
        LineMoves::Span span;
        const LineResult asEnd = moves && before == movesAt && moves->addEnd(effortAsked, *start, span)
            ? endingFromStart(LineResult{span.valid, span.result, span.counted, effortAsked})
            : endingFromStart(lines->addWorkTimeIntervalEffort(this, effortAsked, *start, false, true));
        if (!asEnd.resultDate)
            return m_startDate;
        // The moves' line is the line of the key while the count stays.
        const bool movesCurrent = moves && lines->changeCount() == movesAt;
        const bool atLineEnd = movesCurrent ? !(*asEnd.resultDate < moves->line()->points.back().endDate)
                                            : answers.endsLine(*lines, key, *asEnd.resultDate);
        if (atLineEnd) {
            const std::optional<double> length = lengthFrom(*start, true);
            if (!length)
                return m_startDate;
            duration = *length;
        } else {
            duration = asEnd.duration;
            if (lines->changeCount() == before) {
                effortEnd = asEnd;
                effortEndCount = before;
            }
        }
    } else if (owner->direction() == Direction::Forward) {
        const std::optional<double> length = lengthFrom(*start, true);
        if (!length)
            return m_startDate;
        duration = *length;
    }
    // Backward, the parent's end the start was measured back from, and that
    // end on working time: the end found again forward from the start by
    // effort may fall past a break after it by rounding.
    std::optional<double> endBound;
    std::optional<double> measuredEnd;
    if (owner->direction() == Direction::Backward) {
        const std::optional<BackwardPlace> place = backwardPlace(*lines, *start);
        if (!place)
            return m_startDate;
        start = place->start;
        duration = place->duration;
        endBound = place->endBound;
        measuredEnd = place->measuredEnd;
    }
    const quint64 linesBefore = lines->changeCount();
    const double measured = m_duration;
    // On a line where effort is duration (no people, or people that add up
    // to one), the duration from the start ends where the same amount of
    // effort does.
    // Moves are only given for such a line, under the count they were taken at.
    const bool measuredAsEffort = effortEnd && linesBefore == effortEndCount && sameBits(measured, effortAsked)
                                  && ((moves && linesBefore == movesAt) || answers.effortIsDuration(*lines, key));
    const LineResult r = measuredAsEffort ? LineResult{effortEnd->validDate, effortEnd->resultDate, measured, m_effort}
                                          : endingFromStart(lines->addWorkTimeIntervalDuration(this, measured, *start, false, true));
    const bool measuredUnchanged = !measuredAsEffort && lines->changeCount() == linesBefore;
    if (!r.resultDate)
        return m_startDate; // no working time within reach: keep the dates
    const double effort = m_fixedTaskType == 1 ? r.effort : m_effort;
    if (!areDatesChanged(r.resultDate, duration, start))
        return m_startDate;
    // The end by effort from the start, asked of time lines that have not
    // changed since the same question or, on a line where effort is
    // duration, the same amount of duration was answered. Found before
    // anything is stored: a task whose end cannot be placed keeps its dates.
    const quint64 now = lines->changeCount();
    std::optional<double> end;
    if (effortEnd && now == effortEndCount && sameBits(effort, effortAsked))
        end = effortEnd->resultDate;
    else if (measuredUnchanged && now == linesBefore && sameBits(effort, measured)
             && answers.effortIsDuration(*lines, key))
        end = r.resultDate;
    else
        end = endingFromStart(lines->addWorkTimeIntervalEffort(this, effort, *start, false, true)).resultDate;
    if (!end)
        return m_startDate;
    if (endBound && measuredEnd && *end > *endBound)
        end = measuredEnd;
    storeStart(start);
    storeDuration(duration);
    storeEffort(effort);
    storeEnd(end);
    refreshRelations(false);
    refreshResources();
    requestParentReload();
    postChangeTask(1);
    return m_startDate;
}

std::optional<double> Task::lengthFromDate(CVTimeLines& lines, double date, bool likeFromStart)
{
    if (m_fixedTaskType != 0)
        return durationFromDate(date, likeFromStart);
    const LineResult placed = likeFromStart ? lines.addWorkTimeIntervalEffort(this, m_effort, date, true, false)
                                            : lines.minusWorkTimeIntervalEffort(this, m_effort, date, true, false);
    return placed.resultDate ? std::optional<double>(placed.duration) : std::nullopt;
}

std::optional<Task::BackwardPlace> Task::backwardPlace(CVTimeLines& lines, double start)
{
    const std::optional<double> length = lengthFromDate(lines, start, true);
    if (!length)
        return std::nullopt;
    BackwardPlace place{start, *length, std::nullopt, std::nullopt};
    // The end is bounded by the parent's latest allowed end, not by the
    // group's current end, so a task in a group follows a later deadline.
    FatherProtocol* parent = fatherObject();
    const std::optional<double> end = lines.addWorkTimeIntervalDuration(this, place.duration, start, false, false).resultDate;
    const std::optional<double> parentEnd = parent ? parent->maxEndDate() : std::nullopt;
    if (parentEnd && end && *parentEnd < *end) {
        const std::optional<double> fromEnd = lengthFromDate(lines, *parentEnd, false);
        if (!fromEnd)
            return std::nullopt;
        const LineResult back = lines.minusWorkTimeIntervalDuration(this, *fromEnd, *parentEnd, true, false);
        if (!back.resultDate)
            return std::nullopt;
        place = {*back.resultDate, *fromEnd, parentEnd, back.validDate};
    }
    return place;
}

void Task::redateForLengthLinks()
{
    Project* owner = project();
    if (!owner || owner->blockOperation())
        return;
    const bool forward = owner->direction() == Direction::Forward;
    for (qint64 id : m_relations) {
        const Relation* link = owner->relation(id);
        if (!link || (forward ? link->to() : link->from()) != m_uniqueID)
            continue;
        const ConnectType type = link->typeOfRelation();
        if (type == Relation::SF || type == (forward ? Relation::FF : Relation::SS)) {
            enumerateStartDate();
            return;
        }
    }
}

bool Task::standsAtItsBound()
{
    Project* owner = project();
    CVTimeLines* lines = timeLines();
    if (!owner || !lines || owner->blockOperation() || !canEnumerateStartDate())
        return false;
    const std::optional<double> bound = minStartDate();
    if (!bound)
        return false;
    if (owner->direction() == Direction::Forward)
        return bound == m_startDate;
    // Backward the start follows from the length too, and from the parent's
    // end where that holds the task earlier than its links would.
    const std::optional<BackwardPlace> place = backwardPlace(*lines, *bound);
    return place && place->start == m_startDate;
}

std::vector<std::pair<qint64, std::optional<double>>> Task::linkedGroupBounds()
{
    std::vector<std::pair<qint64, std::optional<double>>> bounds;
    Project* owner = project();
    if (!owner || owner->blockOperation())
        return bounds;
    const bool forward = owner->direction() == Direction::Forward;
    for (qint64 id = m_father; id >= 0;) {
        TaskProtocolMTG* item = owner->taskFromIDInt(id);
        Group* group = item ? item->asGroup() : nullptr;
        if (!group)
            break;
        const bool linked = std::any_of(group->relations().begin(), group->relations().end(), [&](qint64 linkID) {
            const Relation* link = owner->relation(linkID);
            return link && (forward ? link->to() : link->from()) == id;
        });
        if (linked && group->canEnumerateStartDate())
            bounds.emplace_back(id, forward ? group->minStartDate() : group->maxEndDate());
        id = group->father();
    }
    return bounds;
}

void Task::redateGroupsWhoseBoundsMoved(const std::vector<std::pair<qint64, std::optional<double>>>& before)
{
    Project* owner = project();
    if (!owner || before.empty())
        return;
    const bool forward = owner->direction() == Direction::Forward;
    // The outermost first: placing it places what lies inside it.
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        TaskProtocolMTG* item = owner->taskFromIDInt(it->first);
        Group* group = item ? item->asGroup() : nullptr;
        if (group && (forward ? group->minStartDate() : group->maxEndDate()) != it->second)
            group->enumerateStartDate();
    }
}

void Task::redateForNewPeople(bool stoodAtBound)
{
    redateForLengthLinks();
    Project* owner = project();
    if (!owner || owner->blockOperation() || !canEnumerateStartDate())
        return;
    // A link's lag, and the parent's bound, count on the task's working
    // time, which its people make: with other people a link may hold the
    // task later (backward: earlier) than it stands, or let it go earlier
    // (backward: later). A task that stood where its bounds put it stands
    // there again, whichever order its people came in; one placed past its
    // bound keeps its place until the bound passes it.
    if (stoodAtBound) {
        enumerateStartDate();
    } else if (owner->direction() == Direction::Forward) {
        const std::optional<double> bound = minStartDate();
        if (bound && m_startDate && *bound > *m_startDate)
            enumerateStartDate();
    } else if (owner->direction() == Direction::Backward) {
        const std::optional<double> bound = maxEndDate();
        if (bound && m_endDate && *bound < *m_endDate)
            enumerateStartDate();
    }
}

bool Task::checkCycle(QSet<QString>& visited, qint64 startTaskID)
{
    Q_UNUSED(visited);
    // Links into groups reach everything inside them, and the links out of
    // every enclosing group count for their members, at any depth.
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

std::vector<TaskProtocolMTG*> Task::allTasksFromMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, true);
    return collected;
}

std::vector<TaskProtocolMTG*> Task::allTasksToMe(std::vector<TaskProtocolMTG*>& collected, QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, false);
    return collected;
}

void Task::redateKeeping(bool effortHeld)
{
    CVTimeLines* lines = timeLines();
    if (!lines)
        return;
    const double amount = effortHeld ? m_effort : m_duration;
    LineResult r;
    std::optional<double> start;
    std::optional<double> end;
    if (projectDirection() == Direction::Forward) {
        if (!m_startDate)
            return;
        r = endingFromStart(effortHeld ? lines->addWorkTimeIntervalEffort(this, amount, *m_startDate, false, true)
                                       : lines->addWorkTimeIntervalDuration(this, amount, *m_startDate, false, true));
        start = r.validDate;
        end = r.resultDate;
    } else {
        if (!m_endDate)
            return;
        r = effortHeld ? lines->minusWorkTimeIntervalEffort(this, amount, *m_endDate, true, false)
                       : lines->minusWorkTimeIntervalDuration(this, amount, *m_endDate, true, false);
        start = r.resultDate;
        end = r.validDate;
    }
    if (!start || !end)
        return;
    storeStart(start);
    if (effortHeld)
        storeDuration(r.duration);
    else
        storeEffort(r.effort);
    storeEnd(end);
}

std::optional<double> Task::defaultStartDate(qint64 father)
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

double Task::durationFromDate(double date, bool likeFromStart)
{
    if (m_fixedTaskType == 0) {
        CVTimeLines* lines = timeLines();
        if (!lines)
            return m_duration;
        // Placed to end at the date, the work lies before it: measured after
        // it, people who work differently on either side give a length the
        // task does not have there, and links and re-dates disagree with it.
        return likeFromStart ? lines->addWorkTimeIntervalEffort(this, m_effort, date, true, false).duration
                             : lines->minusWorkTimeIntervalEffort(this, m_effort, date, true, false).duration;
    }
    if (m_fixedTaskType == 1 || m_fixedTaskType == 2)
        return m_duration;
    return 0.0;
}
