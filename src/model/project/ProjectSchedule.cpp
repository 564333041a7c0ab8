// The project's schedule edits (start, end, direction), re-dating the whole
// plan, and the plan's completion and cost.

#include "Project.h"

#include "CVTimeLines.h"
#include "EditedDocument.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Task.h"
#include "TaskOrderings.h"
#include "WholePlanOrder.h"

#include <algorithm>
#include <cmath>

// The selected task's ID, or 0 without a document, is stored before the notification goes out, so
// whoever handles it already finds the new value.
void Project::recordEditUndo(const QString& notification)
{
    m_lastTaskEditedID = m_document ? m_document->lastSelectTaskID() : 0;
    NotificationCenter::defaultCenter().post(notification, QVariant(), m_document);
}

// Must be paired with endScheduleEdit, which posts the same lock notification with false; an edit
// that returned between the two would leave it posted as true.
void Project::beginScheduleEdit()
{
    recordEditUndo();
    NotificationCenter::defaultCenter().post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
}

// The lock is lifted before the reloads are posted, so they do not go out while drawing is still
// locked.
void Project::endScheduleEdit(const QString& rowsReload)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::RefrashLockAllDrawNotifications, false, m_document);
    center.post(rowsReload, QVariant(), m_document);
    center.post(Notifications::ReloadAllResourceView, QVariant(), m_document);
}

// Applies only to a plan scheduled forward. Refused and unchanged dates return before
// beginScheduleEdit, so they post no undo notification and re-date nothing.
void Project::startDate(double date)
{
    if ((m_startDate && *m_startDate == date) || m_direction != Direction::Forward)
        return;
    beginScheduleEdit();
    // Held during the re-dating so that the critical path is worked out once, from the finished
    // dates.
    m_blockCalculatingCriticalPath = true;
    m_startDate = date;
    refreshAllTasks();
    m_blockCalculatingCriticalPath = false;
    calculatingCriticalPath(false);
    endScheduleEdit(Notifications::ReloadAllInGantView);
}

void Project::endDate(double date)
{
    if (m_endDate && *m_endDate == date)
        return;
    m_blockCalculatingCriticalPath = true;
    beginScheduleEdit();
    m_endDate = date;
    // The end date anchors the items only in a backward plan; a forward plan stores it without
    // re-dating them.
    if (m_direction == Direction::Backward)
        refreshAllTasks();
    endScheduleEdit(Notifications::ReloadAllInGantView);
    m_blockCalculatingCriticalPath = false;
    calculatingCriticalPath(false);
}

void Project::direction(Direction value)
{
    m_blockCalculatingCriticalPath = true;
    beginScheduleEdit();
    // Must be set before refreshAllTasks, which picks the order of its walk by the direction.
    m_direction = value;
    refreshAllTasks();
    endScheduleEdit(Notifications::ReloadAllRowsInGantView);
    m_blockCalculatingCriticalPath = false;
    calculatingCriticalPath(true);
}

void Project::recalculateAllCosts()
{
    // Groups sum their children once, when the scope ends.
    ChangeScope scope(this);
    for (TaskProtocolMTG* item : items())
        item->recalculateResourcesCost();
    for (const auto& [id, resource] : m_resources)
        requestResourceReload(id);
}

// Re-dates the plan in one ordered walk. Items that are not groups work out their own start, and
// each group is rolled up at the place the walk order assigns to it. m_wholePlanReached and
// m_wholePlanPlaces publish the progress, which leftToWholePlanRedate reads.
void Project::refreshAllTasks()
{
    // Backward, successors (later in the outline) anchor their predecessors.
    WholePlanOrder::Walk walk = m_wholePlanOrder.walkFor(*this, m_direction != Direction::Forward);
    ChangeScope scope(this);
    // The places table is taken over as it is, so its mark for an item without a place must equal
    // the one leftToWholePlanRedate tests for.
    static_assert(WholePlanOrder::NoPlace == NotRedatingWholePlan);
    m_wholePlanPlaces = std::move(walk.places);
    {
        // Whatever ends the walk, later edits are no longer part of it.
        struct WalkEnds {
            Project& project;
            // Runs before the enclosing ChangeScope closes, so the work done at its end no longer
            // sees a walk in progress.
            ~WalkEnds()
            {
                project.m_wholePlanReached = NotRedatingWholePlan;
                project.m_wholePlanPlaces.clear();
            }
        } walkEnds{*this};
        const std::vector<TaskProtocolMTG*>& ordered = walk.ordered;
        auto rollUp = walk.rollUps.cbegin();
        for (std::size_t place = 0; place < ordered.size(); ++place) {
            m_wholePlanReached = place;
            TaskProtocolMTG* item = ordered[place];
            if (!TaskProtocolMTG::asGroup(item))
                item->enumerateStartDate();
            // The cursor only moves forward, so roll-ups must be sorted by place; several groups
            // may share one place.
            for (; rollUp != walk.rollUps.cend() && rollUp->first == place; ++rollUp)
                m_changePass.rollUpNow(*rollUp->second);
        }
    }
    // Items that kept their dates report nothing, yet the plan's other end
    // may lie elsewhere (after a change of direction).
    requestReloadDates(-1);
}

// True when the running walk has yet to come to this item. With the walk at place 4, an item at
// place 7 is left to it, while one at place 4 is not, being already in hand.
bool Project::leftToWholePlanRedate(const TaskProtocolMTG& item) const
{
    if (!m_wholePlanShortcut || m_wholePlanReached == NotRedatingWholePlan || item.isGroup())
        return false;
    // IDs index the places table directly, so an ID beyond its end has no place in this walk.
    const qint64 id = item.uniqueID();
    if (id < 0 || id >= static_cast<qint64>(m_wholePlanPlaces.size()))
        return false;
    const std::size_t place = m_wholePlanPlaces[static_cast<std::size_t>(id)];
    return place != NotRedatingWholePlan && place > m_wholePlanReached;
}

// A plan that yields no start keeps its current one. The duration is recomputed only when both
// ends are known.
void Project::findStartDateFromTasks()
{
    const std::optional<double> start = m_planEnds.firstStart(*this);
    if (!start || start == m_startDate)
        return;
    m_startDate = start;
    if (m_timeLines && m_endDate)
        m_duration = m_timeLines->generalSecondsWithStartDate(m_startDate, m_endDate).duration;
}

void Project::findEndDateFromTasks()
{
    std::optional<double> end = m_planEnds.lastEnd(*this);
    // Without items the plan ends where it starts, never before.
    if (!end)
        end = m_startDate;
    if (!end || end == m_endDate)
        return;
    m_endDate = end;
    if (m_timeLines && m_startDate)
        m_duration = m_timeLines->generalSecondsWithStartDate(m_startDate, m_endDate).duration;
}

// Percentage weighted by effort: 15 of 30 done and 10 of 10 done give 25 / 40, or 62.5. Without
// any effort the milestones' plain average counts instead.
double Project::complited() const
{
    double milestoneSum = 0.0;
    int milestones = 0;
    bool openMilestone = false;
    double done = 0.0;
    double effort = 0.0;
    for (const auto& [id, item] : m_tasks) {
        if (const auto* milestone = TaskProtocolMTG::asMileStone(item.get())) {
            milestoneSum += milestone->complited();
            ++milestones;
            openMilestone = openMilestone || milestone->complited() < 100.0f;
        } else if (const auto* task = TaskProtocolMTG::asTask(item.get())) {
            done += task->effortDone();
            effort += task->effort();
        }
    }
    if (effort == 0.0)
        return milestones ? milestoneSum / milestones : 0.0;
    const double fraction = done / effort * 100.0;
    // An open milestone keeps a plan whose effort is all done at 99.
    return fraction == 100.0 && openMilestone ? 99.0 : fraction;
}

QString Project::complitedStringValue() const
{
    const double value = complited();
    // Rounding alone would show 0.4 as 0%, as if nothing had been started.
    if (value > 0.0 && value < 1.0)
        return QStringLiteral("<1%");
    return QString::number(std::round(value), 'f', 0) + QLatin1Char('%');
}

QString Project::totalCostString() const
{
    double total = 0.0;
    for (const auto& [id, item] : m_tasks) {
        // Only top-level items are added, since a group's cost already sums its children.
        if (item->father() < 0)
            total += item->totalCost();
    }
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    return settings ? settings->currency().stringLikeCostFromDouble(total) : QString::number(total, 'f', 2);
}

void Project::filter(TaskFilterCode code)
{
    m_filter.setCode(code);
    reloadTasks();
    refreshViews();
    if (ProjectViews* views = m_document ? m_document->views() : nullptr)
        views->drawRows();
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariant(), m_document);
}

void Project::setBase(std::unique_ptr<Project> base)
{
    // Takes ownership and destroys the former base; null leaves the plan without one.
    m_base = std::move(base);
    // The plan's own document is edited, whichever window is in front.
    if (auto* edited = dynamic_cast<EditedDocument*>(m_document))
        edited->updateChangeCount(EditedDocument::ChangeDone);
}
