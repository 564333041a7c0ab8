#include "MSPImport.h"

#include "MSPCalendarRules.h"
#include "MSPDateTime.h"
#include "MSPDuration.h"
#include "MSPXml.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Direction.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "TimePoint.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr qint64 MaxFileID = std::numeric_limits<qint32>::max();

// The ids of one kind of element: the file's own where they are usable and
// first, fresh ones past the largest for the rest.
class IDs {
public:
    // `uids` in file order, for the elements that will be made.
    explicit IDs(const std::vector<std::optional<qint64>>& uids)
    {
        for (const std::optional<qint64>& uid : uids) {
            if (usable(uid) && m_used.insert(*uid).second)
                m_next = std::max(m_next, *uid + 1);
        }
        m_used.clear();
    }

    // The id of the next element in file order.
    qint64 take(const std::optional<qint64>& uid, const QString& what, MSPLog* log)
    {
        if (usable(uid) && m_used.insert(*uid).second) {
            m_byUID.emplace(*uid, *uid);
            return *uid;
        }
        const qint64 id = m_next++;
        m_used.insert(id);
        if (!uid) {
            logLine(log, QStringLiteral("%1 without UID takes the id %2.").arg(what).arg(id));
        } else if (m_byUID.count(*uid)) {
            logLine(log,
                    QStringLiteral("%1 repeats the UID %2 and takes the id %3; what refers to %2 keeps to the "
                                   "first.")
                        .arg(what)
                        .arg(*uid)
                        .arg(id));
        } else {
            logLine(log,
                    QStringLiteral("%1 has the UID %2, outside the ids a plan takes, and takes the id %3.")
                        .arg(what)
                        .arg(*uid)
                        .arg(id));
            m_byUID.emplace(*uid, id);
        }
        return id;
    }

    std::optional<qint64> find(const std::optional<qint64>& uid) const
    {
        if (!uid)
            return std::nullopt;
        const auto found = m_byUID.find(*uid);
        return found == m_byUID.end() ? std::nullopt : std::optional<qint64>(found->second);
    }
    qint64 next() const { return m_next; }

private:
    static bool usable(const std::optional<qint64>& uid) { return uid && *uid >= 0 && *uid <= MaxFileID; }

    std::unordered_set<qint64> m_used;
    std::unordered_map<qint64, qint64> m_byUID;
    qint64 m_next = 0;
};

QString named(const char* kind, const std::optional<QString>& name, const std::optional<qint64>& uid)
{
    QString text = QLatin1String(kind);
    if (name && !name->isEmpty())
        text += QStringLiteral(" \"%1\"").arg(*name);
    if (uid)
        text += QStringLiteral(" (UID %1)").arg(*uid);
    return text;
}

TimeIntervaleArchiveData storedInterval(const MSPWorkInterval& interval)
{
    const auto components = [](int seconds) {
        seconds %= MSPDateTime::SecondsPerDay; // the day's end is midnight
        return DateComponents::timeOfDay(seconds / 3600, seconds / 60 % 60, seconds % 60);
    };
    return {components(interval.begin), components(interval.end)};
}

std::vector<TimeIntervaleArchiveData> storedIntervals(const std::vector<MSPWorkInterval>& intervals)
{
    std::vector<TimeIntervaleArchiveData> stored;
    stored.reserve(intervals.size());
    for (const MSPWorkInterval& interval : intervals)
        stored.push_back(storedInterval(interval));
    return stored;
}

// The program's link type of an MSPDI one: 0 FF, 1 FS, 2 SF, 3 SS become
// 1 FF, 0 FS, 2 SF, 3 SS; anything else is finish-to-start.
qint64 linkType(const std::optional<qint64>& type)
{
    static constexpr qint64 Table[] = {1, 0, 2, 3};
    return type && *type >= 0 && *type <= 3 ? Table[*type] : 0;
}

struct CalendarsRead {
    std::vector<CalendarArchiveData> calendars;
    IDs ids{{}};
    std::optional<qint64> projectCalendar;
};

CalendarsRead readCalendars(const MSPProject& element, const MSPImport::Range& range, MSPLog* log)
{
    CalendarsRead read;
    if (!element.pCalendars)
        return read;
    const std::vector<MSPCalendar>& calendars = element.pCalendars->pCalendar;
    std::vector<std::optional<qint64>> uids;
    for (const MSPCalendar& calendar : calendars)
        uids.push_back(calendar.pUID);
    read.ids = IDs(uids);
    for (const MSPCalendar& calendar : calendars) {
        CalendarArchiveData stored;
        stored.uniqueID = read.ids.take(calendar.pUID, named("The calendar", calendar.pName, calendar.pUID), log);
        stored.title = calendar.pName.value_or(QString());
        stored.isBaseCalendar = calendar.pIsBaseCalendar.value_or(0) == 1;
        for (const MSPWeekDayRule& day : MSPCalendarRules::weekDays(calendar, log))
            stored.workWeekDays.push_back({storedIntervals(day.intervals), day.working, day.dayType});
        for (const MSPDatedRule& rule : MSPCalendarRules::exceptions(calendar, range.from, range.to, log)) {
            ExceptionArchiveData exception;
            exception.workingTimes = storedIntervals(rule.intervals);
            exception.isDayWorking = rule.working;
            exception.title = rule.name;
            exception.fromDate = DateHelper::dateFrom(rule.from);
            exception.toDate = DateHelper::endOfDay(DateHelper::dateFrom(rule.to));
            stored.workExceptions.push_back(std::move(exception));
        }
        read.calendars.push_back(std::move(stored));
    }

    read.projectCalendar = read.ids.find(element.pCalendarUID);
    if (element.pCalendarUID && !read.projectCalendar)
        logLine(log,
                QStringLiteral("The project calendar (UID %1) is not in the file; the first base calendar "
                               "serves.")
                    .arg(*element.pCalendarUID));
    if (!read.projectCalendar) {
        for (const CalendarArchiveData& stored : read.calendars) {
            if (stored.isBaseCalendar.value_or(false)) {
                read.projectCalendar = stored.uniqueID;
                break;
            }
        }
    }

    // Base calendars: those the file lacks give way to the project calendar.
    std::unordered_map<qint64, std::size_t> position;
    for (std::size_t i = 0; i < read.calendars.size(); ++i)
        position.emplace(*read.calendars[i].uniqueID, i);
    for (std::size_t i = 0; i < calendars.size(); ++i) {
        const std::optional<qint64> base = calendars[i].pBaseCalendarUID;
        CalendarArchiveData& stored = read.calendars[i];
        if (!base || *base == -1)
            continue;
        stored.baseCalendarID = read.ids.find(base);
        // Newer versions write 0 for the base of a base calendar, which has none.
        if (!stored.baseCalendarID && stored.isBaseCalendar.value_or(false))
            continue;
        if (!stored.baseCalendarID || *stored.baseCalendarID == *stored.uniqueID) {
            const bool own = stored.baseCalendarID.has_value();
            stored.baseCalendarID =
                read.projectCalendar != stored.uniqueID ? read.projectCalendar : std::optional<qint64>();
            logLine(log,
                    QStringLiteral("%1 is based on %2; %3.")
                        .arg(named("The calendar", calendars[i].pName, calendars[i].pUID),
                             own ? QStringLiteral("itself")
                                 : QStringLiteral("a calendar the file lacks (UID %1)").arg(*base),
                             stored.baseCalendarID ? QStringLiteral("it follows the project calendar instead")
                                                   : QStringLiteral("it stands on its own instead")));
        }
    }
    // A chain of bases that comes back on itself is cut where it closes.
    std::vector<int> state(read.calendars.size(), 0); // 0 new, 1 on the walk, 2 done
    for (std::size_t start = 0; start < read.calendars.size(); ++start) {
        std::vector<std::size_t> walk;
        std::size_t at = start;
        while (state[at] == 0) {
            state[at] = 1;
            walk.push_back(at);
            const std::optional<qint64>& base = read.calendars[at].baseCalendarID;
            if (!base || !position.count(*base))
                break;
            const std::size_t next = position[*base];
            if (state[next] == 1) {
                read.calendars[at].baseCalendarID.reset();
                read.calendars[at].isBaseCalendar = true;
                logLine(log,
                        QStringLiteral("%1 closes a loop of base calendars and stands on its own instead.")
                            .arg(named("The calendar", calendars[at].pName, calendars[at].pUID)));
                break;
            }
            at = next;
        }
        for (const std::size_t done : walk)
            state[done] = 2;
    }
    return read;
}

std::optional<double> projectDate(const std::optional<QString>& text, MSPLog* log)
{
    return text ? MSPDateTime::dateTimeFromString(*text, log) : std::nullopt;
}

} // namespace

MSPImport::Range MSPImport::exceptionRange(const MSPProject& element)
{
    const auto day = [](const std::optional<QString>& text) {
        return text ? MSPDateTime::dateFromString(*text) : std::nullopt;
    };
    const QDate today = QDate::currentDate();
    const QDate start = day(element.pStartDate).value_or(today);
    const QDate finish = std::max(day(element.pFinishDate).value_or(start), start);
    // A plan of more than a lifetime is no plan: the range stays bounded.
    return {start.addYears(-1), std::min(finish, start.addYears(100)).addYears(5)};
}

qint64 MSPImport::outlineLevelOfNumber(const QString& number)
{
    qint64 parts = 0;
    bool inPart = false;
    for (const QChar c : number) {
        if (c == u'.') {
            inPart = false;
        } else if (!inPart) {
            inPart = true;
            ++parts;
        }
    }
    return parts;
}

ProjectArchiveData MSPImport::archiveData(const MSPProject& element, MSPLog* log)
{
    ProjectArchiveData plan;
    plan.direction = storedDirection(
        element.pScheduleFromStart && *element.pScheduleFromStart == 0 ? Direction::Backward : Direction::Forward);
    plan.startDate = projectDate(element.pStartDate, log);
    // Without a finish date the plan ends now until its items are dated.
    plan.endDate = projectDate(element.pFinishDate, log);
    if (!plan.endDate)
        plan.endDate = TimePoint::now();

    CalendarsRead calendars = readCalendars(element, exceptionRange(element), log);
    plan.calendarUID = calendars.projectCalendar;
    plan.calendarCurID = calendars.ids.next();
    plan.calendars = std::move(calendars.calendars);

    // Resources; the one with UID 0 is Project's own default resource.
    std::vector<const MSPResource*> resourceElements;
    if (element.pResources) {
        for (const MSPResource& resource : element.pResources->pResource) {
            if (!(resource.pUID && *resource.pUID == 0))
                resourceElements.push_back(&resource);
        }
    }
    std::vector<std::optional<qint64>> resourceUIDs;
    for (const MSPResource* resource : resourceElements)
        resourceUIDs.push_back(resource->pUID);
    IDs resourceIDs(resourceUIDs);
    std::unordered_map<qint64, std::size_t> resourceAt;
    for (const MSPResource* resource : resourceElements) {
        ResourceArchiveData stored;
        stored.uniqueID = resourceIDs.take(resource->pUID, named("The resource", resource->pName, resource->pUID), log);
        stored.typeR = resource->pType && *resource->pType == 1 ? 1 : 2;
        stored.title = resource->pName.value_or(QString());
        stored.notes = resource->pNotes.value_or(QString());
        // The schema's default is one unit, 100 %.
        stored.unit = qint64(std::llround(std::clamp(resource->pMaxUnits.value_or(1.0) * 100, 0.0, 1e9)));
        stored.costToUse = resource->pCostPerUse.value_or(0) / 100;
        stored.costPerHour = resource->pStandardRate.value_or(0);
        // Costs are kept in hundredths, as cost per use is.
        stored.totalCost = resource->pCost.value_or(0) / 100;
        if (stored.typeR == 1) {
            stored.calendarID = calendars.ids.find(resource->pCalendarUID);
            if (!stored.calendarID) {
                stored.calendarID = plan.calendarUID;
                if (resource->pCalendarUID)
                    logLine(log,
                            QStringLiteral("%1 works on a calendar the file lacks (UID %2); it follows the "
                                           "project calendar.")
                                .arg(named("The resource", resource->pName, resource->pUID))
                                .arg(*resource->pCalendarUID));
            }
        }
        resourceAt.emplace(stored.uniqueID, plan.resources.size());
        plan.resourcesOrder.push_back(stored.uniqueID);
        plan.resources.push_back(std::move(stored));
    }
    plan.resourceCurID = plan.resources.empty() ? 0 : resourceIDs.next();

    // Tasks: not the project summary task, not blank rows.
    std::vector<const MSPTask*> taskElements;
    qsizetype blank = 0;
    if (element.pTasks) {
        for (const MSPTask& task : element.pTasks->pTask) {
            if (task.pUID && *task.pUID == 0 && task.pID && *task.pID == 0)
                continue;
            if (task.pIsNull && *task.pIsNull == 1) {
                ++blank;
                continue;
            }
            taskElements.push_back(&task);
        }
    }
    if (blank > 0)
        logLine(log, QStringLiteral("%1 blank rows make no items.").arg(blank));
    std::vector<std::optional<qint64>> taskUIDs;
    for (const MSPTask* task : taskElements)
        taskUIDs.push_back(task->pUID);
    IDs taskIDs(taskUIDs);

    std::unordered_map<qint64, std::vector<const MSPAssignment*>> assignmentsOfTask;
    qsizetype unplaced = 0;
    if (element.pAssignments) {
        for (const MSPAssignment& assignment : element.pAssignments->pAssignment) {
            if (assignment.pTaskUID && assignment.pUnits)
                assignmentsOfTask[*assignment.pTaskUID].push_back(&assignment);
            else
                ++unplaced;
        }
    }

    std::vector<qint64> levels;
    for (const MSPTask* task : taskElements) {
        TaskArchiveData stored;
        stored.uniqueID = taskIDs.take(task->pUID, named("The task", task->pName, task->pUID), log);
        const qint64 duration =
            task->pDuration ? MSPDuration::intervalFromTimeIntervalString(*task->pDuration, log).value_or(0) : 0;
        if (task->pSummary.value_or(0) == 1)
            stored.type = 3;
        else if (task->pMilestone.value_or(0) == 1 || duration == 0)
            stored.type = 1;
        else
            stored.type = 2;
        stored.title = task->pName.value_or(QString());
        stored.notes = task->pNotes.value_or(QString());
        stored.fixedTaskType = task->pType.value_or(0) == 1 ? 1 : 0;
        stored.taskCost = task->pFixedCost.value_or(0) / 100;
        stored.comlited = double(std::clamp<qint64>(task->pPercentComplete.value_or(0), 0, 100));
        if (stored.type != 1) {
            stored.duration = double(duration);
            if (task->pWork)
                stored.effort = double(MSPDuration::intervalFromTimeIntervalString(*task->pWork, log).value_or(0));
        }
        // What holds a task in place is a link, a constraint or work already
        // begun; without any it starts with the plan. The last two pin it.
        // A manually scheduled task stays where it was put.
        const bool constrained =
            task->pConstraintDate || task->pConstraintType.value_or(0) > 1 || task->pManual.value_or(0) == 1;
        const bool begun = task->pActualStart.has_value();
        if (!task->pPredecessorLink.empty() || constrained || begun) {
            stored.startDate = projectDate(task->pStart, log);
            if (!stored.startDate) {
                stored.startDate = plan.startDate;
                logLine(log,
                        QStringLiteral("%1 has a link or a constraint but no start; it starts with the project.")
                            .arg(named("The task", task->pName, task->pUID)));
            } else if (constrained || begun) {
                stored.isStartDateConstant = true;
                if (stored.startDate && plan.startDate && *stored.startDate < *plan.startDate
                    && directionFromStored(plan.direction) == Direction::Forward) {
                    plan.startDate = stored.startDate;
                    logLine(log,
                            QStringLiteral("%1 starts before the project; the project starts with it.")
                                .arg(named("The task", task->pName, task->pUID)));
                }
            }
            if (stored.type != 1)
                stored.endDate = projectDate(task->pFinish, log);
        } else {
            stored.startDate = plan.startDate;
            // The file's finish holds where the file's start does, and
            // stands should the engine find no working time to date it.
            if (stored.type != 1 && task->pStart && projectDate(task->pStart, nullptr) == plan.startDate)
                stored.endDate = projectDate(task->pFinish, log);
        }
        if (stored.type == 1)
            stored.endDate = stored.startDate;
        levels.push_back(task->pOutlineLevel        ? *task->pOutlineLevel
                             : task->pOutlineNumber ? outlineLevelOfNumber(*task->pOutlineNumber)
                                                    : 0);
        stored.curentPosition = qint64(plan.tasks.size());
        plan.tasks.push_back(std::move(stored));
    }
    plan.taskCurID = taskIDs.next();

    // The outline in one pass: each item's parent is the nearest item above
    // it on a lower level, and an item that holds others is a summary task.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < plan.tasks.size(); ++i) {
        while (!open.empty() && levels[open.back()] >= levels[i])
            open.pop_back();
        if (!open.empty()) {
            TaskArchiveData& parent = plan.tasks[open.back()];
            if (parent.type != 3) {
                logLine(log,
                        QStringLiteral("%1 holds other tasks and becomes a summary task.")
                            .arg(named("The task", taskElements[open.back()]->pName, taskElements[open.back()]->pUID)));
                parent.type = 3;
            }
            parent.childrens.push_back(plan.tasks[i].uniqueID);
            plan.tasks[i].father = parent.uniqueID;
        }
        open.push_back(i);
    }

    // Links and assignments, now that every item has its id.
    qsizetype dangling = 0;
    for (std::size_t i = 0; i < plan.tasks.size(); ++i) {
        TaskArchiveData& stored = plan.tasks[i];
        for (const MSPPredecessorLink& link : taskElements[i]->pPredecessorLink) {
            const std::optional<qint64> from = taskIDs.find(link.pPredecessorUID);
            if (!from) {
                ++dangling;
                continue;
            }
            RelationArchiveData relation;
            relation.uniqueID = qint64(plan.relations.size());
            relation.from = *from;
            relation.to = stored.uniqueID;
            relation.type = linkType(link.pType);
            // LinkLag counts tenths of a minute.
            relation.connectionTimeBuffer =
                double(std::clamp<qint64>(link.pLinkLag.value_or(0), -MSPDuration::MaxSeconds / 6,
                                          MSPDuration::MaxSeconds / 6))
                * 6;
            plan.relations.push_back(relation);
        }
        const std::optional<qint64>& uid = taskElements[i]->pUID;
        const auto assigned =
            uid && taskIDs.find(uid) == stored.uniqueID ? assignmentsOfTask.find(*uid) : assignmentsOfTask.end();
        if (assigned == assignmentsOfTask.end())
            continue;
        for (const MSPAssignment* assignment : assigned->second) {
            const std::optional<qint64> resource = resourceIDs.find(assignment->pResourceUID);
            if (!resource || !resourceAt.count(*resource)) {
                ++unplaced;
                continue;
            }
            // At least 1, as the model keeps amounts; no more than it takes.
            const double amount = std::clamp(*assignment->pUnits * 100, 1.0, 1e9);
            const auto key = std::find(stored.resourcesKeys.begin(), stored.resourcesKeys.end(), *resource);
            if (key != stored.resourcesKeys.end()) {
                stored.resourcesValues[std::size_t(key - stored.resourcesKeys.begin())] = amount;
                continue;
            }
            stored.resourcesKeys.push_back(*resource);
            stored.resourcesValues.push_back(amount);
            plan.resources[resourceAt[*resource]].tasks.push_back(stored.uniqueID);
        }
        assignmentsOfTask.erase(assigned);
    }
    // Without a person a task's work is its duration, as the model keeps it.
    for (TaskArchiveData& stored : plan.tasks) {
        const bool staffed = std::any_of(stored.resourcesKeys.begin(), stored.resourcesKeys.end(),
                                         [&](qint64 id) { return plan.resources[resourceAt[id]].typeR == 1; });
        if (stored.type == 2 && (!staffed || stored.effort <= 0))
            stored.effort = stored.duration;
        // A task's completion is the share of its work done.
        stored.effortDone = stored.comlited / 100 * stored.effort;
    }
    for (const auto& [task, left] : assignmentsOfTask)
        unplaced += qsizetype(left.size());
    plan.relationCurID = qint64(plan.relations.size());
    if (dangling > 0)
        logLine(log, QStringLiteral("%1 links from tasks the file does not hold are left out.").arg(dangling));
    if (unplaced > 0)
        logLine(log, QStringLiteral("%1 assignments without units, task or resource are left out.").arg(unplaced));
    return plan;
}

Project* MSPImport::importProject(const MSPProject& element, ProjectDocument* document, MSPLog* log)
{
    if (!document)
        return nullptr;
    const ProjectArchiveData plan = archiveData(element, log);
    if (element.pCurrencyCode && !element.pCurrencyCode->isEmpty() && document->projectSettings())
        document->projectSettings()->setCurrency(Currency::initWithISOcode(*element.pCurrencyCode));
    Project* project = Project::initWithFactoryObject(plan, document);
    if (!project)
        return nullptr;
    if (element.pTitle)
        project->setTitle(*element.pTitle);
    // Dated once, over the calendars, now that every item and link is in.
    project->refreshAllTasks();
    project->reloadDates();
    if (project->timeLines() && project->startDate() && project->endDate())
        project->setDuration(
            project->timeLines()->generalSecondsWithStartDate(project->startDate(), project->endDate()).duration);
    return project;
}

void MSPImport::logStart(MSPLog* log, const QString& path)
{
    logLine(log, QStringLiteral("Importing XML (MSPDI) file to CV document bundle..."));
    logLine(log, QStringLiteral("Input:'%1'").arg(path));
    logLine(log, QStringLiteral("Begin loading XML document ..."));
    logLine(log, QStringLiteral("Process XML DOM ..."));
}

void MSPImport::logFailure(MSPLog* log, const QString& reason)
{
    logLine(log, reason);
    logLine(log, QStringLiteral("Source XML DOM is not a valid MSPDI document."));
    logLine(log, QStringLiteral("Import FAILED."));
}

Project* MSPImport::importData(const QByteArray& data, const QString& path, ProjectDocument* document, MSPLog* log,
                               QString* reason)
{
    logStart(log, path);
    const MSPXmlReadResult read = MSPXml::read(data);
    const auto fail = [&](const QString& why) -> Project* {
        if (reason)
            *reason = why;
        logFailure(log, why);
        return nullptr;
    };
    if (!document)
        return fail(QStringLiteral("There is no document to import into."));
    if (!read.project)
        return fail(read.message);
    Project* project = importProject(*read.project, document, log);
    if (!project)
        return fail(QStringLiteral("The file's elements make no plan."));
    logLine(log, QStringLiteral("End loading XML document ..."));
    return project;
}
