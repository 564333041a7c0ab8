// A milestone's date: placing it on working time, date edits, links and the loop and critical-path walks.
#include "MileStone.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "FatherProtocol.h"
#include "Group.h"
#include "LoopCheck.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "Relation.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Working seconds between two dates, each cut to its minute, so that the
// seconds of a date never count as slack.
std::optional<qint64> reserve(CVTimeLines* lines, const WorkTimeItem* item, std::optional<double> early,
                              std::optional<double> late)
{
    if (!lines || !early || !late)
        return std::nullopt;
    return lines->workSeconds(item, DateHelper::startOfMinute(*early), DateHelper::startOfMinute(*late));
}

} // namespace

void MileStone::requestParentReload()
{
    if (Project* owner = project())
        owner->requestReloadDates(m_father >= 0 && asGroup(owner->taskFromIDInt(m_father)) ? m_father : -1);
}

std::optional<double> MileStone::placedDate(double date, bool add, bool searchStartDate, bool validIsStartDate) const
{
    CVTimeLines* lines = timeLines();
    if (!lines)
        return std::nullopt;
    return add ? lines->addWorkTimeIntervalDuration(this, 0, date, searchStartDate, validIsStartDate).resultDate
               : lines->minusWorkTimeIntervalDuration(this, 0, date, searchStartDate, validIsStartDate).resultDate;
}

bool MileStone::storeStart(std::optional<double> date)
{
    if (date == m_startDate)
        return false;
    willChangeValueForKey(ObservedKeys::startDate);
    m_startDate = date;
    didChangeValueForKey(ObservedKeys::startDate);
    noteDatesMoved();
    return true;
}

void MileStone::passOnDateChange(bool newPass)
{
    refreshRelations(newPass);
    refreshResources();
    requestParentReload();
}

void MileStone::startDate(double date)
{
    if (!std::isfinite(date))
        return;
    Project* owner = project();
    const std::optional<double> placed = placedDate(date, false, true, true);
    if (!owner || !placed)
        return; // no working time within reach: the date stays
    Project::ChangeScope scope(owner);
    if (owner->direction() == Direction::Forward)
        setStartDateForDirectionForward(*placed);
    else
        setStartDateForDirectionBackward(*placed);
    post(Notifications::ChangeTaskStartDateObject);
    owner->calculatingCriticalPath(false);
}

void MileStone::endDate(double date)
{
    if (!std::isfinite(date))
        return;
    Project::ChangeScope scope(project());
    startDate(date);
    post(Notifications::ChangeTaskEndDateObject);
}

void MileStone::setStartDateForDirectionForward(double date)
{
    const std::optional<double> bound = minStartDate();
    if (bound && date < *bound)
        date = *bound;
    Project::ChangeScope scope(project());
    if (!storeStart(date))
        return;
    postChangeTask();
    passOnDateChange(true);
}

void MileStone::setStartDateForDirectionBackward(double date)
{
    // Backward the bound is the latest date allowed.
    const std::optional<double> bound = minStartDate();
    if (bound && date > *bound)
        date = *bound;
    Project::ChangeScope scope(project());
    if (!storeStart(date))
        return;
    passOnDateChange(true);
    postChangeTask();
}

std::vector<double> MileStone::recomendedStartDatesForDirectionForward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return dates;
    const std::optional<double> parentBound = parent->minStartDate();
    appendLinkDates(dates, true, &Relation::calculateToTaskStartDate, parentBound);
    // The parent's bound is placed as a new milestone's date is, forward onto
    // working time, so that re-dating keeps a new milestone where it was made.
    if (parentBound) {
        if (const std::optional<double> placed = placedDate(*parentBound, true, true, true))
            dates.push_back(*placed);
    }
    return dates;
}

std::vector<double> MileStone::recomendedStartDatesForDirectionBackward()
{
    std::vector<double> dates;
    Project* owner = project();
    FatherProtocol* parent = fatherObject();
    if (!owner || !parent)
        return dates;
    const std::optional<double> parentEnd = parent->maxEndDate();
    const std::optional<double> bound = parentEnd ? placedDate(*parentEnd, false, false, true) : std::nullopt;
    appendLinkDates(dates, false, &Relation::calculateFromTaskStartDate, bound);
    if (bound)
        dates.push_back(*bound);
    return dates;
}

std::vector<double> MileStone::recomendedStartDates()
{
    return projectDirection() == Direction::Forward ? recomendedStartDatesForDirectionForward()
                                                    : recomendedStartDatesForDirectionBackward();
}

std::optional<double> MileStone::minStartDate()
{
    if (!canEnumerateStartDate())
        return m_startDate;
    const Direction direction = projectDirection();
    if (direction != Direction::Forward && direction != Direction::Backward)
        return std::nullopt;
    std::vector<double> dates = recomendedStartDates();
    // No parent bound and no links: nothing bounds the date.
    if (dates.empty())
        return std::nullopt;
    const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
    return direction == Direction::Forward ? *latest : *earliest;
}

bool MileStone::canEnumerateStartDate() const
{
    if (!m_isStartDateConstant)
        return true;
    // A pinned milestone moves only when it lies outside the project.
    Project* owner = project();
    if (!owner || !m_startDate)
        return false;
    if (owner->direction() == Direction::Forward)
        return owner->startDate() && *m_startDate < *owner->startDate();
    return owner->endDate() && *m_startDate > *owner->endDate();
}

std::optional<double> MileStone::enumerateStartDate()
{
    Project* owner = project();
    if (!owner || !canEnumerateStartDate())
        return m_startDate;
    Project::ChangeScope scope(owner);
    // The parent's bound is part of minStartDate. The parent's own dates are
    // not: a group's are rolled up from its children, this one among them,
    // and would only hold it where it is.
    const std::optional<double> date = minStartDate();
    if (date && storeStart(date)) {
        postChangeTask();
        passOnDateChange(false);
    }
    return m_startDate;
}

std::optional<double> MileStone::defaultStartDate(qint64 father)
{
    FatherProtocol* parent = father == -1 ? fatherObject() : fatherObject(father);
    if (!parent)
        return std::nullopt;
    switch (projectDirection()) {
    case Direction::Backward: {
        const std::optional<double> end = parent->endDate();
        return end ? placedDate(*end, false, true, true) : std::nullopt;
    }
    case Direction::Forward: {
        // A given parent's start is taken as it is.
        if (father != -1)
            return parent->startDate();
        const std::optional<double> bound = parent->minStartDate();
        return bound ? placedDate(*bound, true, true, true) : std::nullopt;
    }
    default:
        qWarning("we don't ever must be here");
        return std::nullopt;
    }
}

void MileStone::addRelationWithID(qint64 linkID)
{
    willChangeValueForKey(ObservedKeys::relations);
    m_relations.insert(linkID);
    didChangeValueForKey(ObservedKeys::relations);
    if (Project* owner = project())
        owner->calculatingCriticalPath(true);
}

bool MileStone::hasToMeRelations() const
{
    Project* owner = project();
    return owner && std::any_of(m_relations.begin(), m_relations.end(), [&](qint64 id) {
        const Relation* link = owner->relation(id);
        return link && link->to() == m_uniqueID;
    });
}

void MileStone::endDateFromDifference(double seconds)
{
    CVTimeLines* lines = timeLines();
    Project* owner = project();
    if (!std::isfinite(seconds) || !lines || !owner || !m_startDate)
        return;
    const std::optional<double> date =
        seconds > 0 ? lines->addWorkTimeIntervalDuration(this, seconds, *m_startDate, true, true).resultDate
                    : lines->minusWorkTimeIntervalDuration(this, -seconds, *m_startDate, true, true).resultDate;
    if (!date || date == m_startDate)
        return;
    Project::ChangeScope scope(owner);
    // Backward the critical path alone follows the shift.
    if (owner->direction() == Direction::Forward && storeStart(date)) {
        postChangeTask();
        passOnDateChange(true);
    }
    owner->calculatingCriticalPath(false);
}

void MileStone::replaceDateOnLine()
{
    if (!m_startDate)
        return;
    // Forward the date moves on to the next working moment; backward it moves
    // back to the latest one at or before it, so it never passes its bound.
    const bool forward = projectDirection() == Direction::Forward;
    const std::optional<double> placed = placedDate(*m_startDate, forward, true, true);
    if (!placed)
        return;
    // The links' lags count on the milestone's working time as well, which
    // its people make: the date keeps within the bound they give on it now.
    if (forward)
        setStartDateForDirectionForward(*placed);
    else
        setStartDateForDirectionBackward(*placed);
}

void MileStone::refreshStartDateTimeReserve()
{
    setStartDateTimeReserve(reserve(timeLines(), this, earlyStartDate(), lateStartDate()));
}

void MileStone::refreshFinishDateTimeReserve()
{
    setFinishDateTimeReserve(reserve(timeLines(), this, earlyFinishDate(), lateFinishDate()));
}

bool MileStone::checkCycle(QSet<QString>& visited, qint64 startTaskID)
{
    Q_UNUSED(visited);
    // Links into groups reach everything inside them, and the links out of
    // every enclosing group count for their members, at any depth.
    Project* owner = project();
    return owner && LoopCheck::pathExists(*owner, m_uniqueID, startTaskID);
}

std::vector<TaskProtocolMTG*> MileStone::allTasksFromMe(std::vector<TaskProtocolMTG*>& collected,
                                                        QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, true);
    return collected;
}

std::vector<TaskProtocolMTG*> MileStone::allTasksToMe(std::vector<TaskProtocolMTG*>& collected,
                                                      QSet<qint64>& visitedTasks)
{
    if (Project* owner = project())
        LoopCheck::collectReachable(*owner, *this, collected, visitedTasks, false);
    return collected;
}
