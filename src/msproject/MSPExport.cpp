#include "MSPExport.h"

#include "MSPCalendarRules.h"
#include "MSPDateTime.h"
#include "MSPDuration.h"
#include "MSPXml.h"

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "TaskProtocolMTG.h"

#include <QDateTime>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The program's link type of an MSPDI one and back: 0 FS, 1 FF, 2 SF, 3 SS
// are 1, 0, 2, 3 in the file.
qint64 fileLinkType(ConnectType type)
{
    static constexpr qint64 Table[] = {1, 0, 2, 3};
    return isKnownConnectType(type) ? Table[storedConnectType(type)] : 1;
}

// Costs are kept in hundredths in the file.
std::optional<double> fileCost(double cost)
{
    if (!std::isfinite(cost) || cost == 0)
        return std::nullopt;
    return cost * 100;
}

QString dateText(std::optional<double> date, std::optional<double> fallback)
{
    return MSPDateTime::stringFromDateTime(date ? *date : fallback.value_or(0));
}

int secondsOfDay(const std::optional<DateComponents>& components)
{
    if (!components)
        return 0;
    return components->hour.value_or(0) * 3600 + components->minute.value_or(0) * 60 + components->second.value_or(0);
}

std::vector<MSPWorkInterval> workIntervals(const std::vector<TimeIntervaleArchiveData>& stored)
{
    std::vector<MSPWorkInterval> intervals;
    intervals.reserve(stored.size());
    for (const TimeIntervaleArchiveData& interval : stored) {
        const int begin = secondsOfDay(interval.beginning);
        int end = secondsOfDay(interval.end);
        // An end at midnight, or at its last second, is the day's end.
        if (end == 0 || end >= MSPDateTime::SecondsPerDay - 1)
            end = MSPDateTime::SecondsPerDay;
        intervals.push_back({begin, end});
    }
    return intervals;
}

MSPCalendar calendarElement(const CVCalendar& calendar)
{
    const CalendarArchiveData stored = calendar.archiveData();
    MSPCalendar element;
    element.pUID = calendar.uniqueID();
    element.pName = calendar.title() && !calendar.title()->isEmpty() ? *calendar.title() : QStringLiteral("Calendar");
    element.pIsBaseCalendar = calendar.isBaseCalendar() ? 1 : 0;
    element.pBaseCalendarUID = calendar.baseCalendarID().value_or(-1);

    // A day the calendar does not set follows its base calendar; without
    // one it is a day off.
    const bool based = calendar.baseCalendar(false) != nullptr;
    MSPWeekDays weekDays;
    for (qint64 day = 1; day <= 7; ++day) {
        const auto own = std::find_if(stored.workWeekDays.begin(), stored.workWeekDays.end(),
                                      [&](const WeekDayArchiveData& weekDay) { return weekDay.dayType == day; });
        if (own == stored.workWeekDays.end() && based)
            continue;
        MSPWeekDay& weekDay = weekDays.pWeekDay.emplace_back();
        weekDay.pDayType = day;
        const bool working = own != stored.workWeekDays.end() && own->isDayWorking;
        weekDay.pDayWorking = working ? 1 : 0;
        if (working)
            weekDay.pWorkingTimes = MSPCalendarRules::workingTimes(workIntervals(own->workingTimes));
    }
    if (!weekDays.pWeekDay.empty())
        element.pWeekDays = std::move(weekDays);

    std::vector<const ExceptionArchiveData*> exceptions;
    for (const ExceptionArchiveData& exception : stored.workExceptions) {
        if (exception.fromDate && exception.toDate)
            exceptions.push_back(&exception);
    }
    std::stable_sort(exceptions.begin(), exceptions.end(),
                     [](const ExceptionArchiveData* a, const ExceptionArchiveData* b) { return *a->fromDate < *b->fromDate; });
    MSPExceptions exceptionsElement;
    for (const ExceptionArchiveData* exception : exceptions) {
        MSPException& element_ = exceptionsElement.pException.emplace_back();
        const double from = DateHelper::startOfDay(*exception->fromDate);
        const double to = DateHelper::endOfDay(std::max(*exception->toDate, from));
        element_.pEnteredByOccurrences = 0;
        MSPTimePeriod period;
        period.pFromDate = MSPDateTime::stringFromDateTime(from);
        period.pToDate = MSPDateTime::stringFromDateTime(to);
        element_.pTimePeriod = std::move(period);
        element_.pOccurrences = DateHelper::daysBetween(from, DateHelper::startOfDay(to)) + 1;
        element_.pName = exception->title && !exception->title->isEmpty() ? *exception->title : QStringLiteral("Overtime");
        element_.pType = 1;
        element_.pDayWorking = exception->isDayWorking ? 1 : 0;
        if (exception->isDayWorking)
            element_.pWorkingTimes = MSPCalendarRules::workingTimes(workIntervals(exception->workingTimes));
    }
    if (!exceptionsElement.pException.empty())
        element.pExceptions = std::move(exceptionsElement);
    return element;
}

// True when a link holds the item or a group above it in place: a link into
// it when scheduling forward, out of it when scheduling backward.
bool heldByLink(const Project& project, const TaskProtocolMTG& item, std::unordered_map<qint64, bool>& groupsHeld)
{
    const bool forward = project.direction() == Direction::Forward;
    const auto linked = [&](const TaskProtocolMTG& of) {
        for (const qint64 id : of.relations()) {
            const Relation* link = project.relation(id);
            if (link && (forward ? link->to() : link->from()) == of.uniqueID())
                return true;
        }
        return false;
    };
    if (linked(item))
        return true;
    const TaskProtocolMTG* at = &item;
    std::vector<qint64> walked;
    bool held = false;
    // A broken outline that loops ends the walk after as many steps as
    // there are items.
    for (int steps = 0; steps < project.taskCount(); ++steps) {
        const TaskProtocolMTG* parent = project.taskFromIDInt(at->father());
        if (!parent || !parent->isGroup())
            break;
        if (const auto known = groupsHeld.find(parent->uniqueID()); known != groupsHeld.end()) {
            held = known->second;
            break;
        }
        walked.push_back(parent->uniqueID());
        if (linked(*parent)) {
            held = true;
            break;
        }
        at = parent;
    }
    for (const qint64 id : walked)
        groupsHeld[id] = held;
    return held;
}

// The plan's start and finish as the file holds them: the finish is never
// before the start. Where a stored plan has them the other way round, the
// date it is scheduled from stands and the other gives way to it.
struct PlanSpan {
    QString start;
    QString finish;
};

PlanSpan planSpan(const Project& project)
{
    double start = project.startDate().value_or(project.endDate().value_or(0));
    double finish = project.endDate().value_or(start);
    if (finish < start) {
        if (project.direction() == Direction::Backward)
            start = finish;
        else
            finish = start;
    }
    return {MSPDateTime::stringFromDateTime(start), MSPDateTime::stringFromDateTime(finish)};
}

// The project summary task (UID 0): fixed values but for the plan's dates,
// which the file's own StartDate and FinishDate repeat.
MSPTask summaryTask(const PlanSpan& span)
{
    MSPTask element;
    element.pUID = 0;
    element.pID = 0;
    element.pType = 0;
    element.pIsNull = 0;
    element.pOutlineLevel = 0;
    element.pPriority = 500;
    element.pStart = span.start;
    element.pFinish = span.finish;
    element.pDuration = MSPDuration::durationText(8.0 * 3600);
    element.pWork = MSPDuration::durationText(0.0);
    element.pActualWork = element.pWork;
    element.pRemainingWork = element.pDuration;
    element.pMilestone = 0;
    element.pSummary = 1;
    element.pLevelingCanSplit = 1;
    element.pIgnoreResourceCalendar = 1;
    return element;
}

void logCuts(const std::vector<MSPTextCut>& cuts, MSPLog* log)
{
    for (const MSPTextCut& cut : cuts) {
        const QString kind = cut.parent + u' ' + cut.element;
        logLine(log,
                cut.count == 1 ? QStringLiteral("One %1 is longer than the %2 characters the file format allows and "
                                                "is cut to that length.")
                                     .arg(kind)
                                     .arg(cut.maxLength)
                               : QStringLiteral("%1 %2 texts are longer than the %3 characters the file format "
                                                "allows and are cut to that length.")
                                     .arg(cut.count)
                                     .arg(kind)
                                     .arg(cut.maxLength));
    }
}

// The project element's own values: title, direction, span, currency,
// calendar and the fixed settings the export writes.
MSPProject projectHeader(const Project& project, const ProjectSettings* settings, const PlanSpan& span)
{
    MSPProject element;
    if (!project.title().isEmpty())
        element.pTitle = project.title();
    element.pSaveVersion = 14;
    element.pScheduleFromStart = project.direction() == Direction::Backward ? 0 : 1;
    element.pStartDate = span.start;
    element.pFinishDate = span.finish;
    element.pCurrencyDigits = 2;
    if (settings && !settings->currency().ISOcode().isEmpty()) {
        element.pCurrencySymbol = settings->currency().ISOcode().toUpper();
        element.pCurrencyCode = element.pCurrencySymbol;
    }
    element.pCurrencySymbolPosition = 0;
    if (project.calendarUID())
        element.pCalendarUID = *project.calendarUID();
    element.pWeekStartDay = 0;
    element.pAutoAddNewResourcesAndTasks = 0;
    element.pProjectExternallyEdited = 0;
    return element;
}

// What writing every item's task and assignments asks of the plan, once.
struct TaskWriting {
    explicit TaskWriting(Project& project)
        : project(project)
        , taskShift(project.conteints0IdTask() ? 1 : 0)
        , resourceShift(project.conteints0IdResource() ? 1 : 0)
        , forward(project.direction() == Direction::Forward)
        , planStart(project.startDate())
        , planEnd(project.endDate())
        , lines(project.timeLines())
    {
    }

    Project& project;
    const qint64 taskShift;
    const qint64 resourceShift;
    const bool forward;
    const std::optional<double> planStart;
    const std::optional<double> planEnd;
    CVTimeLines* lines;
    // Whether a group is held by a link into it or one above it, as found.
    std::unordered_map<qint64, bool> groupsHeld;
};

// An item's share done, 0 to 100.
double completion(const TaskProtocolMTG& item)
{
    return std::clamp(std::isfinite(item.complited()) ? double(item.complited()) : 0.0, 0.0, 100.0);
}

// An item's outline level, from the groups above it, which hold even where
// the outline numbers were not made.
qint64 outlineLevel(const Project& project, const TaskProtocolMTG& item)
{
    qint64 level = 1;
    for (const TaskProtocolMTG* at = &item; level <= project.taskCount(); ++level) {
        at = project.taskFromIDInt(at->father());
        if (!at || !at->isGroup())
            break;
    }
    return level;
}

// A task's durations and work, in all and done and left by its share done
// `c`; a milestone has no span and no work of its own, and the import
// reads it from its mark and a missing duration.
void writeDurationsAndWork(const TaskProtocolMTG& item, double c, MSPTask& task, MSPLog* log)
{
    const auto text = [&](double seconds) { return MSPDuration::durationText(seconds, log); };
    if (item.isMileStone()) {
        task.pActualDuration = text(0);
        task.pRemainingDuration = text(0);
        task.pActualWork = text(0);
        task.pRemainingWork = text(0);
        task.pMilestone = 1;
        return;
    }
    const double duration = item.duration();
    const double effort = item.effort();
    task.pDuration = text(duration);
    task.pWork = text(effort);
    task.pActualDuration = text(duration * c / 100);
    task.pRemainingDuration = text(duration * (100 - c) / 100);
    task.pActualWork = text(effort * c / 100);
    task.pRemainingWork = text(effort * (100 - c) / 100);
    task.pMilestone = 0;
}

// Whether an item dated `start` to `end` needs a constraint to stand there
// once imported: a pinned item does, and one that nothing holds where it
// stands does when the plan would place it earlier (forward) or later
// (backward), on its first working moment.
bool needsConstraint(TaskWriting& writing, TaskProtocolMTG& item, double start, double end)
{
    if (item.isStartDateConstant())
        return true;
    if (heldByLink(writing.project, item, writing.groupsHeld))
        return false;
    if (writing.forward && writing.planStart && start > *writing.planStart) {
        std::optional<double> free = writing.planStart;
        if (writing.lines)
            free = writing.lines->addWorkTimeIntervalDuration(&item, 0, *writing.planStart, true, true).resultDate;
        return !free || start > *free;
    }
    if (!writing.forward && writing.planEnd && end < *writing.planEnd) {
        std::optional<double> free = writing.planEnd;
        if (writing.lines)
            free = writing.lines->minusWorkTimeIntervalDuration(&item, 0, *writing.planEnd, false, false).resultDate;
        return !free || end < *free;
    }
    return false;
}

// The links into an item, as its predecessors.
void writePredecessors(const TaskWriting& writing, const TaskProtocolMTG& item, MSPTask& task)
{
    for (const qint64 id : item.relations()) {
        const Relation* link = writing.project.relation(id);
        if (!link || link->to() != item.uniqueID())
            continue;
        MSPPredecessorLink& predecessor = task.pPredecessorLink.emplace_back();
        predecessor.pPredecessorUID = link->from() + writing.taskShift;
        predecessor.pType = fileLinkType(link->typeOfRelation());
        const double lag = link->connectionTimeBuffer();
        // LinkLag counts tenths of a minute.
        if (std::isfinite(lag) && lag != 0)
            predecessor.pLinkLag = qint64(std::clamp(std::trunc(lag), -double(MSPDuration::MaxSeconds),
                                                     double(MSPDuration::MaxSeconds)))
                / 6;
    }
}

// The task element of one item: its ids, texts, outline level, dates,
// durations and work, completion, cost, constraint and predecessors. False
// when the item had no dates and is written at the plan's.
bool writeTask(TaskWriting& writing, TaskProtocolMTG& item, MSPTask& task, MSPLog* log)
{
    const double c = completion(item);
    task.pUID = item.uniqueID() + writing.taskShift;
    // Row 0 is the project summary task's.
    task.pID = item.curentPosition() + 1;
    if (!item.title().isEmpty())
        task.pName = item.title();
    if (!item.notes().isEmpty())
        task.pNotes = item.notes();
    task.pType = item.fixedTaskType() == 0 ? 2 : item.fixedTaskType() == 1 ? 1 : 0;
    task.pIsNull = 0;
    if (!item.WBSString().isEmpty())
        task.pOutlineNumber = item.WBSString();
    task.pOutlineLevel = outlineLevel(writing.project, item);
    task.pPriority = std::clamp<qint64>(item.priority(), 0, 1000);

    std::optional<double> start = item.startDate();
    std::optional<double> end = item.isMileStone() ? start : item.endDate();
    const bool dated = start && end;
    if (!dated) {
        start = start ? start : end ? end : writing.planStart;
        end = end ? end : start;
    }
    task.pStart = dateText(start, writing.planStart);
    task.pFinish = dateText(end, writing.planStart);
    writeDurationsAndWork(item, c, task, log);
    // A milestone keeps its own share done too, which the import reads
    // back.
    if (c > 0) {
        task.pPercentComplete = qint64(c);
        task.pPercentWorkComplete = qint64(c);
    }
    task.pSummary = item.isGroup() ? 1 : 0;
    if (!item.isGroup())
        task.pFixedCost = fileCost(item.taskCost());
    task.pLevelingCanSplit = 1;
    task.pIgnoreResourceCalendar = 1;
    // Active and Manual stay out: the 2007 schema the files are checked
    // against has neither, and without them Project takes a task as
    // active and scheduled automatically, which every item is.

    // What the import would not place where the item stands is written
    // as a constraint; the import pins such an item.
    if (!item.isGroup() && start && end && needsConstraint(writing, item, *start, *end)) {
        task.pConstraintType = writing.forward ? 4 : 7;
        task.pConstraintDate = MSPDateTime::stringFromDateTime(writing.forward ? *start : *end);
    }
    writePredecessors(writing, item, task);
    return dated;
}

// The resources in the plan's order after Project's default resource (UID
// 0); a person works on their own calendar or the project's.
MSPResources resourcesElement(const Project& project, qint64 resourceShift)
{
    MSPResources resources;
    MSPResource& fallback = resources.pResource.emplace_back();
    fallback.pUID = 0;
    fallback.pType = 1;
    for (const qint64 id : project.resourcesOrder()) {
        const ResourcesProtocolGSME* resource = project.resourceFromID(id);
        if (!resource)
            continue;
        const ResourceArchiveData stored = resource->archiveData();
        MSPResource& element = resources.pResource.emplace_back();
        element.pUID = stored.uniqueID + resourceShift;
        element.pName = stored.title;
        element.pType = resource->isStaff() ? 1 : 0;
        if (!stored.notes.isEmpty())
            element.pNotes = stored.notes;
        if (stored.unit != 0)
            element.pMaxUnits = double(stored.unit) / 100;
        if (std::isfinite(stored.costPerHour) && stored.costPerHour != 0)
            element.pStandardRate = stored.costPerHour;
        element.pCost = fileCost(stored.totalCost);
        element.pCostPerUse = fileCost(stored.costToUse);
        if (resource->isStaff()) {
            const std::optional<qint64> calendar = stored.calendarID ? stored.calendarID : project.calendarUID();
            if (calendar)
                element.pCalendarUID = *calendar;
        } else {
            // A material keeps to no calendar; the file names the first.
            element.pCalendarUID = 1;
        }
    }
    return resources;
}

// One assignment for every resource of every item that is not a group, in
// the items' order, with the item's dates and the person's work in all,
// done and left.
MSPAssignments assignmentsElement(const TaskWriting& writing, const std::vector<TaskProtocolMTG*>& items, MSPLog* log)
{
    MSPAssignments assignments;
    qint64 uid = 1;
    for (TaskProtocolMTG* item : items) {
        if (item->isGroup())
            continue;
        const double c = completion(*item);
        for (const auto& [resourceID, amount] : item->resources()) {
            const ResourcesProtocolGSME* resource = writing.project.resourceFromID(resourceID);
            if (!resource)
                continue;
            MSPAssignment& assignment = assignments.pAssignment.emplace_back();
            assignment.pUID = uid++;
            assignment.pTaskUID = item->uniqueID() + writing.taskShift;
            assignment.pResourceUID = resourceID + writing.resourceShift;
            assignment.pUnits = std::isfinite(amount) ? amount / 100 : 0.0;
            const std::optional<double> start = item->startDate() ? item->startDate() : writing.planStart;
            const std::optional<double> end = item->isMileStone() ? start : item->endDate();
            assignment.pStart = dateText(start, writing.planStart);
            assignment.pFinish = dateText(end, start);
            if (item->isMileStone()) {
                assignment.pMilestone = 1;
                assignment.pWork = MSPDuration::durationText(0.0);
                assignment.pActualWork = assignment.pWork;
                assignment.pRemainingWork = assignment.pWork;
                continue;
            }
            assignment.pMilestone = 0;
            if (c > 0)
                assignment.pPercentWorkComplete = qint64(c);
            const double effort = resource->isStaff() ? item->assigmentEffortForResource(resourceID) : 0.0;
            assignment.pWork = MSPDuration::durationText(effort, log);
            assignment.pActualWork = MSPDuration::durationText(effort * c / 100, log);
            assignment.pRemainingWork = MSPDuration::durationText(effort * (100 - c) / 100, log);
        }
    }
    return assignments;
}

} // namespace

MSPProject MSPExport::projectElement(Project& project, const ProjectSettings* settings, MSPLog* log)
{
    const PlanSpan span = planSpan(project);
    MSPProject element = projectHeader(project, settings, span);

    MSPCalendars calendars;
    for (const CVCalendar* calendar : project.calendars())
        calendars.pCalendar.push_back(calendarElement(*calendar));
    element.pCalendars = std::move(calendars);

    // Items in outline order, which the rows follow.
    std::vector<TaskProtocolMTG*> items = project.items();
    std::sort(items.begin(), items.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return std::pair(a->curentPosition(), a->uniqueID()) < std::pair(b->curentPosition(), b->uniqueID());
    });
    TaskWriting writing(project);

    MSPTasks tasks;
    tasks.pTask.reserve(items.size() + 1);
    tasks.pTask.push_back(summaryTask(span));
    qsizetype undated = 0;
    for (TaskProtocolMTG* item : items) {
        MSPTask& task = tasks.pTask.emplace_back();
        if (!writeTask(writing, *item, task, log))
            ++undated;
    }
    if (undated > 0)
        logLine(log, QStringLiteral("%1 items without dates are written at the project's dates.").arg(undated));
    element.pTasks = std::move(tasks);
    element.pResources = resourcesElement(project, writing.resourceShift);
    element.pAssignments = assignmentsElement(writing, items, log);
    return element;
}

QByteArray MSPExport::exportData(Project& project, const ProjectSettings* settings, MSPLog* log)
{
    const MSPProject element = projectElement(project, settings, log);
    const QString comment =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000: Corvane X Exporter.");
    std::vector<MSPTextCut> cuts;
    QByteArray data = MSPXml::writeValid(element, comment, &cuts);
    logCuts(cuts, log);
    return data;
}

MSPExport::Result MSPExport::exportToFile(Project& project, const ProjectSettings* settings, const QString& path,
                                          MSPLog* log)
{
    Result result;
    MSPLog notes;
    const QByteArray data = exportData(project, settings, &notes);
    result.notes = notes.lines();
    for (const QString& note : notes.lines())
        logLine(log, note);
    QSaveFile file(path);
    // Unbuffered and written until a write fails, a full disk gives the
    // system's reason rather than a short count.
    const auto writeAll = [&file, &data] {
        for (qint64 done = 0; done < data.size();) {
            const qint64 written = file.write(data.constData() + done, data.size() - done);
            if (written <= 0)
                return false;
            done += written;
        }
        return true;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("The file \"%1\" could not be written: %2").arg(path, file.errorString());
    } else if (!writeAll()) {
        result.error = QStringLiteral("The file \"%1\" could not be written: %2").arg(path, file.errorString());
        file.cancelWriting();
    } else if (!file.commit()) {
        result.error = QStringLiteral("The file \"%1\" could not be saved: %2").arg(path, file.errorString());
    } else {
        result.ok = true;
    }
    if (!result.ok)
        logLine(log, result.error);
    return result;
}
