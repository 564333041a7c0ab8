/*
 * Moves a task's dates, duration, effort and completion so that they stay consistent with each
 * other. The public setters reject or clamp their input and open a change scope, then hand over to
 * a helper chosen by project direction or by whether staff is assigned. Those helpers ask the time
 * lines for the missing date, keeping the start when projecting forward and the end when
 * projecting backward, and store the outcome in the task's fields. Only then are observers, linked
 * tasks, resources and the parent told, because they must see the finished values.
 */
#include "Task.h"

#include "CVTimeLines.h"
#include "FatherProtocol.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"

#include <algorithm>
#include <cmath>

// Writes the field only when the value differs, so observers get no key change for a write that
// changes nothing. The return value lets a caller attach follow-up work to a real change, as
// storeEffort does. The comparison is exact, with no tolerance, and two empty optionals count as
// equal.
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

// The template body lives in this source file, so other source files can link only against the
// types instantiated here. A field of another type needs its own line.
template bool Task::storeIfDifferent<std::optional<double>>(std::optional<double>&, const std::optional<double>&,
                                                            const QString&);
template bool Task::storeIfDifferent<double>(double&, const double&, const QString&);

// The done effort is checked again only when the total really changed.
void Task::storeEffort(double value)
{
    if (storeIfDifferent(m_effort, value, QStringLiteral("effort")))
        checkEffortDone();
}

// Works from a start towards an end. With m_fixedTaskType 0 the effort is the given quantity and
// the duration comes out of the calculation; with other values the duration is given and the
// effort comes out.
LineResult Task::addByType(double date, bool searchStartDate, bool validIsStartDate)
{
    CVTimeLines* lines = timeLines();
    // Without time lines the result carries an empty result date, which the date setters take as
    // the sign to leave the task as it is.
    if (!lines)
        return LineResult{date, std::nullopt, m_duration, m_effort};
    return m_fixedTaskType == 0 ? lines->addWorkTimeIntervalEffort(this, m_effort, date, searchStartDate, validIsStartDate)
                                : lines->addWorkTimeIntervalDuration(this, m_duration, date, searchStartDate, validIsStartDate);
}

// The mirror of addByType: works from an end back to a start, with the same choice between effort
// and duration.
LineResult Task::minusByType(double date, bool searchStartDate, bool validIsStartDate)
{
    CVTimeLines* lines = timeLines();
    if (!lines)
        return LineResult{date, std::nullopt, m_duration, m_effort};
    return m_fixedTaskType == 0 ? lines->minusWorkTimeIntervalEffort(this, m_effort, date, searchStartDate, validIsStartDate)
                                : lines->minusWorkTimeIntervalDuration(this, m_duration, date, searchStartDate, validIsStartDate);
}

// Passes the father's id only if that id is not negative and belongs to a group; otherwise -1 is
// passed.
void Task::requestParentReload()
{
    if (Project* owner = project())
        owner->requestReloadDates(m_father >= 0 && asGroup(owner->taskFromIDInt(m_father)) ? m_father : -1);
}

// Common ending of the date setters. Call it after the fields are stored, since relations,
// resources and the parent are refreshed from here.
void Task::announceAndPassOn()
{
    post(Notifications::RefrashSideInfoViews);
    refreshRelations(true);
    refreshResources();
    requestParentReload();
    postChangeTask(1);
}

// The scope lives until the return, so the helper's changes, the notification and the critical
// path all fall inside it. The last two happen even when the helper finds nothing to change.
void Task::startDate(double date)
{
    // NaN and infinity would spoil the comparisons and the time line calculation, so they are
    // dropped before a scope is opened.
    if (!std::isfinite(date))
        return;
    Project::ChangeScope scope(project());
    if (projectDirection() == 0)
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
    if (projectDirection() == 0)
        setEndDateForDirectionForward(date);
    else
        setEndDateForDirectionBackward(date);
    post(Notifications::ChangeTaskEndDateObject);
    if (Project* owner = project())
        owner->calculatingCriticalPath(false);
}

// In a forward project the start is the anchor: it is raised to the earliest allowed date and the
// end is calculated from it.
void Task::setStartDateForDirectionForward(double date)
{
    const std::optional<double> bound = minStartDate();
    // The bound is applied before the comparison below, so asking for an earlier date while the
    // task already sits on its bound changes nothing.
    if (bound && date < *bound)
        date = *bound;
    if (m_startDate == date)
        return;
    const LineResult r = addByType(date, false, true);
    if (!r.resultDate)
        return; // no working time reaches the end: keep the dates
    // The start stored is the date the time lines returned as valid, which need not be the date
    // asked for.
    storeStart(r.validDate);
    storeDuration(r.duration);
    storeEffort(r.effort);
    storeEnd(r.resultDate);
    postChangeTask(0);
    announceAndPassOn();
}

// In a backward project the end is the anchor, so the wanted start is first turned into an end,
// that end is limited, and the start is calculated back from it. With unbroken working time, a
// length of 50, a wanted start of 100 and a latest end of 120, the end goes from 150 to 120 and
// the start becomes 70.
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
    // Duration, effort and both dates are taken from this second pass, so they agree with the
    // limited end; the first pass supplies only the end.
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

// Shifts the task so that it ends at the date, unless its start would fall before the earliest
// allowed one. Then the start stays on the bound and the end is calculated again. With unbroken
// working time, a length of 50, a wanted end of 130 and a bound of 100, the start moves from 80 to
// 100 and the end becomes 150.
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
    // Stored ahead of the dates because the recalculation of the end below reads m_duration.
    storeDuration(r.duration);
    const std::optional<double> bound = minStartDate();
    if (bound && start && *start < *bound) {
        start = bound;
        if (CVTimeLines* lines = timeLines())
            end = lines->addWorkTimeIntervalDuration(this, m_duration, *start, false, true).resultDate;
    }
    if (end == m_endDate)
        return;
    storeStart(start);
    if (start)
        storeDuration(durationFromDate(*start, true));
    storeEnd(end);
    // Comes after the dates and the duration are stored, as newEffort() takes no arguments and has
    // just the task's own state to work from.
    storeEffort(newEffort());
    announceAndPassOn();
}

// The end is lowered to the latest allowed date and the start follows from it.
void Task::setEndDateForDirectionBackward(double date)
{
    const std::optional<double> bound = maxEndDate();
    if (bound && date > *bound)
        date = *bound;
    const LineResult r = minusByType(date, true, false);
    // The comparison uses the valid date, not the requested one, because the valid date is what
    // would be stored. A request that lands on the present end therefore leaves the task
    // untouched.
    if (!r.resultDate || r.validDate == m_endDate)
        return;
    storeEnd(r.validDate);
    storeStart(r.resultDate);
    storeDuration(r.duration);
    storeEffort(r.effort);
    announceAndPassOn();
}

// Clamps first and compares afterwards, so a value beyond a limit does nothing when the task is
// already at that limit.
void Task::duration(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    seconds = std::min(std::max(seconds, MinDuration), MaxDuration);
    if (seconds == m_duration)
        return;
    Project::ChangeScope scope(project());
    // Recorded after the early returns, so a call without effect leaves no undo step, and before
    // the first field is written.
    recordUndo();
    if (!staffResources().empty()) {
        if (m_fixedTaskType == 0 || m_fixedTaskType == 1)
            setDurationWhenAreStaffs(seconds);
        post(Notifications::ChangeTaskDurationObject);
        // The helper for assigned staff does not recalculate the critical path, so it is done
        // here; the helper for no staff does it itself.
        if (Project* owner = project())
            owner->calculatingCriticalPath(false);
    } else {
        setDurationWhenNoStaffs(seconds);
        post(Notifications::ChangeTaskDurationObject);
    }
    redateForLengthLinks();
}

// Without staff, effort and duration are the same number. A backward project keeps the end and
// moves the start, other projects keep the start and move the end. If the time lines find no date,
// the dates stay as they were.
void Task::setDurationWhenNoStaffs(double seconds)
{
    willChangeValueForKey(QStringLiteral("duration"));
    m_duration = seconds;
    didChangeValueForKey(QStringLiteral("duration"));
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == 1) {
        if (m_endDate) {
            const std::optional<double> start = lines->minusWorkTimeIntervalDuration(this, seconds, *m_endDate, true, false).resultDate;
            if (start) {
                willChangeValueForKey(QStringLiteral("startDate"));
                m_startDate = start;
                didChangeValueForKey(QStringLiteral("startDate"));
            }
        }
    } else if (lines && m_startDate) {
        const std::optional<double> end = lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, false, true).resultDate;
        if (end) {
            willChangeValueForKey(QStringLiteral("endDate"));
            m_endDate = end;
            didChangeValueForKey(QStringLiteral("endDate"));
        }
    }
    willChangeValueForKey(QStringLiteral("effort"));
    m_effort = m_duration;
    didChangeValueForKey(QStringLiteral("effort"));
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

// With staff the effort can differ from the duration, so it is taken from the time line result and
// stored only together with a new date.
void Task::setDurationWhenAreStaffs(double seconds)
{
    storeDuration(seconds);
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == 1 && m_endDate) {
        const LineResult r = lines->minusWorkTimeIntervalDuration(this, seconds, *m_endDate, true, false);
        if (r.resultDate) {
            storeEffort(r.effort);
            storeStart(r.resultDate);
        }
    } else if (lines && projectDirection() != 1 && m_startDate) {
        const LineResult r = lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, false, true);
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

// The outer scope also covers the effort, which is worked out after duration() has returned, and
// the critical path calculation that follows it.
void Task::setDurationWithNumber(double seconds)
{
    Project::ChangeScope scope(project());
    duration(seconds);
    m_effort = newEffort();
    if (Project* owner = project())
        owner->calculatingCriticalPath(false);
}

void Task::effort(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // The floor of a duration: less work than that would end the task where
    // it starts, or, placed onto working time, before it.
    seconds = std::min(std::max(seconds, MinDuration), MaxDuration);
    if (seconds == m_effort)
        return;
    Project::ChangeScope scope(project());
    recordUndo();
    if (!staffResources().empty()) {
        if (m_fixedTaskType == 0 || m_fixedTaskType == 1)
            setEffortWhenAreStaffs(seconds);
    } else {
        setEffortWhenNoStaffs(seconds);
    }
    redateForLengthLinks();
}

// The counterpart of setDurationWhenNoStaffs: the duration takes the value of the effort, which is
// why the date can be calculated by duration.
void Task::setEffortWhenNoStaffs(double seconds)
{
    willChangeValueForKey(QStringLiteral("effort"));
    m_effort = seconds;
    m_duration = seconds;
    didChangeValueForKey(QStringLiteral("effort"));
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == 1 && m_endDate) {
        const std::optional<double> start = lines->minusWorkTimeIntervalDuration(this, seconds, *m_endDate, true, false).resultDate;
        if (start) {
            willChangeValueForKey(QStringLiteral("startDate"));
            m_startDate = start;
            didChangeValueForKey(QStringLiteral("startDate"));
        }
    } else if (lines && projectDirection() != 1 && m_startDate) {
        const std::optional<double> end = lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, false, true).resultDate;
        if (end) {
            willChangeValueForKey(QStringLiteral("endDate"));
            m_endDate = end;
            didChangeValueForKey(QStringLiteral("endDate"));
        }
    }
    checkEffortDone();
    postChangeTask(1);
    post(Notifications::RefrashSideInfoViews);
    refreshRelations(true);
    refreshResources();
    requestParentReload();
}

// The effort is given, so the time lines are asked by effort whatever m_fixedTaskType says, and
// the duration is taken from their answer.
void Task::setEffortWhenAreStaffs(double seconds)
{
    willChangeValueForKey(QStringLiteral("effort"));
    m_effort = seconds;
    didChangeValueForKey(QStringLiteral("effort"));
    CVTimeLines* lines = timeLines();
    if (lines && projectDirection() == 1 && m_endDate) {
        const LineResult r = lines->minusWorkTimeIntervalEffort(this, seconds, *m_endDate, true, false);
        if (r.resultDate) {
            storeDuration(r.duration);
            willChangeValueForKey(QStringLiteral("startDate"));
            m_startDate = r.resultDate;
            didChangeValueForKey(QStringLiteral("startDate"));
        }
    } else if (lines && projectDirection() != 1 && m_startDate) {
        const LineResult r = lines->addWorkTimeIntervalEffort(this, seconds, *m_startDate, false, true);
        if (r.resultDate) {
            storeDuration(r.duration);
            willChangeValueForKey(QStringLiteral("endDate"));
            m_endDate = r.resultDate;
            didChangeValueForKey(QStringLiteral("endDate"));
        }
    }
    checkEffortDone();
    postChangeTask(1);
    post(Notifications::RefrashSideInfoViews);
    refreshRelations(true);
    refreshResources();
    requestParentReload();
}

void Task::setEffortWithNumber(double seconds)
{
    effort(seconds);
}

void Task::complited(float percent)
{
    // Values outside 0 to 100 are refused, not clamped, so callers that step the percentage must
    // limit it themselves.
    if (!std::isfinite(percent) || percent < 0.0f || percent > 100.0f)
        return;
    Project::ChangeScope scope(project());
    recordUndo();
    willChangeValueForKey(QStringLiteral("complited"));
    m_complited = percent;
    // The percentage is turned into done effort: 25 percent of an effort of 28800 is 7200.
    effortDone(static_cast<double>(percent) / 100.0 * m_effort);
    didChangeValueForKey(QStringLiteral("complited"));
    post(Notifications::RefrashSideInfoViews);
}

// The percentage is derived from done and total effort on each call, and m_complited merely keeps
// the last result. A done effort of 7200 out of 28800 gives 25. An effort of zero returns 0, which
// avoids the division.
float Task::complited() const
{
    if (m_effort == 0.0)
        return 0.0f;
    m_complited = static_cast<float>(m_effortDone / m_effort * 100.0);
    return m_complited;
}

namespace {

// A step of zero or less means one working day, taken from the settings or, without settings,
// 28800 seconds, which is eight hours.
double dayStep(const ProjectSettings* settings, double step)
{
    return step > 0 ? step : (settings ? settings->oneWorkingDay() : 28800.0);
}

} // namespace

// The upper limit is applied by effort().
void Task::addEffort(double seconds)
{
    effort(m_effort + dayStep(projectSettings(), seconds));
}

void Task::addDuration(double seconds)
{
    duration(m_duration + dayStep(projectSettings(), seconds));
}

// Stops at MinDuration instead of going below it: an effort of 28800 less a step of 28800 becomes
// MinDuration.
void Task::minusEffort(double seconds)
{
    const double step = dayStep(projectSettings(), seconds);
    effort(m_effort > step + MinDuration ? m_effort - step : MinDuration);
}

void Task::minusDuration(double seconds)
{
    const double step = dayStep(projectSettings(), seconds);
    duration(m_duration > step + MinDuration ? m_duration - step : MinDuration);
}

// A step outside 1 to 100 counts as 10. The sum is capped because complited() refuses more than
// 100: from 95, a step of 10 gives 100, where 105 would have been ignored.
void Task::addCompletion(qint64 percent)
{
    const qint64 step = (percent >= 1 && percent <= 100) ? percent : 10;
    const float current = complited();
    complited(current <= 100.0f - static_cast<float>(step) ? current + static_cast<float>(step) : 100.0f);
}

// Stops at 0 for the same reason: from 5, a step of 10 gives 0, since -5 would be refused.
void Task::minusCompletion(qint64 percent)
{
    const qint64 step = (percent >= 1 && percent <= 100) ? percent : 10;
    const float current = complited();
    complited(current > static_cast<float>(step) ? current - static_cast<float>(step) : 0.0f);
}

// An amount of zero or less counts as 10. The limit is tested on m_taskCost after the setter has
// run.
void Task::addTaskCost(double amount)
{
    const double step = amount > 0 ? amount : 10.0;
    taskCost(m_taskCost + step);
    if (m_taskCost > MaxTaskCost)
        taskCost(MaxTaskCost);
}

void Task::minusTaskCost(double amount)
{
    const double step = amount > 0 ? amount : 10.0;
    taskCost(m_taskCost > step ? m_taskCost - step : 0.0);
    if (m_taskCost > MaxTaskCost)
        taskCost(MaxTaskCost);
}

// The critical path is calculated after the new id is in the set.
void Task::addRelationWithID(qint64 linkID)
{
    willChangeValueForKey(QStringLiteral("relations"));
    m_relations.insert(linkID);
    didChangeValueForKey(QStringLiteral("relations"));
    if (Project* owner = project())
        owner->calculatingCriticalPath(true);
}

void Task::removeRelationWithID(qint64 linkID)
{
    m_relations.erase(linkID);
}
