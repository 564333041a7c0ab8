#include "MSPImport.h"

#include "MSPCalendarRules.h"
#include "MSPDateTime.h"
#include "MSPDuration.h"
#include "MSPImportRepairs.h"
#include "MSPXml.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Direction.h"
#include "Project.h"
#include "ResourceType.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Task.h"
#include "TaskProtocolMTG.h"
#include "TimePoint.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr qint64 MaxFileID = std::numeric_limits<qint32>::max();
// The resource of the assignments Project writes for tasks without one.
constexpr qint64 NoResourceUID = -65535;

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

    // The id of the next element in file order; `kinds` names the elements
    // ("Tasks") in the log.
    qint64 take(const std::optional<qint64>& uid, const QString& kinds, MSPLog* log)
    {
        if (usable(uid) && m_used.insert(*uid).second) {
            m_byUID.emplace(*uid, *uid);
            return *uid;
        }
        const qint64 id = m_next++;
        m_used.insert(id);
        if (!uid) {
            logText(log, QStringLiteral("%1 without UID take new ids").arg(kinds));
        } else if (m_byUID.count(*uid)) {
            logUID(log,
                   QStringLiteral("%1 that repeat a UID take new ids; what refers to the UID keeps to the first")
                       .arg(kinds),
                   *uid);
        } else {
            logUID(log, QStringLiteral("%1 with a UID outside the ids a plan takes get new ids").arg(kinds), *uid);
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

// Whether a calendar's chain of bases, followed from `from`, comes to `to`.
bool baseChainReaches(const std::vector<CalendarArchiveData>& calendars,
                      const std::unordered_map<qint64, std::size_t>& position, std::size_t from, std::size_t to)
{
    std::size_t at = from;
    for (std::size_t steps = 0; steps <= calendars.size(); ++steps) {
        if (at == to)
            return true;
        const std::optional<qint64>& base = calendars[at].baseCalendarID;
        const auto next = base ? position.find(*base) : position.end();
        if (next == position.end())
            return false;
        at = next->second;
    }
    return false;
}

void followBases(CalendarsRead& read, const std::vector<MSPCalendar>& calendars, MSPLog* log)
{
    std::unordered_map<qint64, std::size_t> position;
    for (std::size_t i = 0; i < read.calendars.size(); ++i)
        position.emplace(*read.calendars[i].uniqueID, i);
    const auto follow = [&](CalendarArchiveData& stored, const QString& why) {
        stored.baseCalendarID =
            read.projectCalendar != stored.uniqueID ? read.projectCalendar : std::optional<qint64>();
        logUID(log,
               QStringLiteral("Calendars %1 %2").arg(why, stored.baseCalendarID ? QStringLiteral("follow the project calendar")
                                                                             : QStringLiteral("stand on their own")),
               *stored.uniqueID);
    };
    // Base calendars: those the file lacks give way to the project calendar.
    for (std::size_t i = 0; i < calendars.size(); ++i) {
        const std::optional<qint64> base = calendars[i].pBaseCalendarUID;
        CalendarArchiveData& stored = read.calendars[i];
        if (!base || *base == -1)
            continue;
        stored.baseCalendarID = read.ids.find(base);
        // Newer versions write 0 for the base of a base calendar, which has none.
        if (!stored.baseCalendarID && stored.isBaseCalendar.value_or(false))
            continue;
        if (!stored.baseCalendarID)
            follow(stored, QStringLiteral("based on a calendar the file lacks"));
        else if (*stored.baseCalendarID == *stored.uniqueID)
            follow(stored, QStringLiteral("based on themselves"));
    }
    // A chain of bases that comes back on itself is cut where it closes; the
    // calendar there follows the project calendar when that leads out of
    // the loop, and stands on its own otherwise.
    // The project calendar's place, or past the last without one.
    const std::size_t project = read.projectCalendar ? position.at(*read.projectCalendar) : read.calendars.size();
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
                CalendarArchiveData& closing = read.calendars[at];
                closing.baseCalendarID.reset();
                // A base calendar's week is its own: it has no base to follow.
                if (!closing.isBaseCalendar.value_or(false) && project < read.calendars.size() && project != at
                    && !baseChainReaches(read.calendars, position, project, at)) {
                    follow(closing, QStringLiteral("that close a loop of base calendars"));
                } else {
                    closing.isBaseCalendar = true;
                    logUID(log, QStringLiteral("Calendars that close a loop of base calendars stand on their own"),
                           *closing.uniqueID);
                }
                break;
            }
            at = next;
        }
        for (const std::size_t done : walk)
            state[done] = 2;
    }
}

// The week day of a calendar that gives its working time on `day`, through
// its bases as the time lines look them up; none on a day off.
const WeekDayArchiveData* workingDay(const std::vector<CalendarArchiveData>& calendars,
                                     const std::unordered_map<qint64, std::size_t>& position, std::size_t at,
                                     qint64 day)
{
    for (std::size_t steps = 0; steps <= calendars.size(); ++steps) {
        const CalendarArchiveData& calendar = calendars[at];
        const auto own = std::find_if(calendar.workWeekDays.begin(), calendar.workWeekDays.end(),
                                      [day](const WeekDayArchiveData& d) { return d.dayType == day; });
        if (own != calendar.workWeekDays.end()) {
            if (!own->isDayWorking)
                return nullptr;
            if (!own->workingTimes.empty())
                return &*own;
        }
        // A base calendar's week is its own.
        const auto next = calendar.isBaseCalendar.value_or(false) || !calendar.baseCalendarID
            ? position.end()
            : position.find(*calendar.baseCalendarID);
        if (next == position.end())
            return nullptr;
        at = next->second;
    }
    return nullptr;
}

std::vector<WeekDayArchiveData> standardWeek()
{
    std::vector<WeekDayArchiveData> week;
    for (qint64 day = 1; day <= 7; ++day) {
        const bool working = day != 1 && day != 7;
        week.push_back({working ? storedIntervals({{8 * 3600, 12 * 3600}, {13 * 3600, 17 * 3600}})
                                : std::vector<TimeIntervaleArchiveData>(),
                        working, day});
    }
    return week;
}

// A calendar schedules nothing without working time in its week, and the
// plan's reader would give it some of its own; the import gives it the
// project calendar's week (or, when that has none, Monday to Friday 08:00
// to 12:00 and 13:00 to 17:00) as its own days, once, and says so.
void keepAWorkingDay(CalendarsRead& read, MSPLog* log)
{
    std::vector<CalendarArchiveData>& calendars = read.calendars;
    std::unordered_map<qint64, std::size_t> position;
    for (std::size_t i = 0; i < calendars.size(); ++i)
        position.emplace(*calendars[i].uniqueID, i);
    const auto ownWorking = [](const CalendarArchiveData& calendar) {
        return std::any_of(calendar.workWeekDays.begin(), calendar.workWeekDays.end(),
                           [](const WeekDayArchiveData& d) { return d.isDayWorking && !d.workingTimes.empty(); });
    };
    const auto withoutWorkingDay = [&](std::size_t at) {
        const CalendarArchiveData& calendar = calendars[at];
        if (calendar.isBaseCalendar.value_or(false))
            return !ownWorking(calendar);
        // One that switches off every day itself keeps none for its base.
        bool everyDayOff = !calendar.workWeekDays.empty();
        for (qint64 day = 1; day <= 7 && everyDayOff; ++day) {
            const auto own = std::find_if(calendar.workWeekDays.begin(), calendar.workWeekDays.end(),
                                          [day](const WeekDayArchiveData& d) { return d.dayType == day; });
            everyDayOff = own != calendar.workWeekDays.end() && !own->isDayWorking;
        }
        if (everyDayOff && !ownWorking(calendar))
            return true;
        for (qint64 day = 1; day <= 7; ++day) {
            if (workingDay(calendars, position, at, day))
                return false;
        }
        // Without a base of its own a calendar follows the project calendar.
        return !(calendar.workWeekDays.empty() && !calendar.baseCalendarID && read.projectCalendar
                 && *read.projectCalendar != *calendar.uniqueID);
    };
    const auto projectAt = read.projectCalendar ? position.find(*read.projectCalendar) : position.end();
    std::vector<WeekDayArchiveData> projectWeek;
    if (projectAt != position.end() && withoutWorkingDay(projectAt->second)) {
        calendars[projectAt->second].workWeekDays = standardWeek();
        logUID(log,
               QStringLiteral("Calendars without a working day work Monday to Friday, 08:00 to 12:00 and 13:00 to "
                              "17:00"),
               *read.projectCalendar);
    }
    if (projectAt != position.end()) {
        for (qint64 day = 1; day <= 7; ++day) {
            const WeekDayArchiveData* working = workingDay(calendars, position, projectAt->second, day);
            projectWeek.push_back(working ? WeekDayArchiveData{working->workingTimes, true, day}
                                          : WeekDayArchiveData{{}, false, day});
        }
    }
    // Base calendars first: a calendar based on one is judged with the week
    // its base has once repaired.
    for (const bool bases : {true, false}) {
        for (std::size_t i = 0; i < calendars.size(); ++i) {
            if (calendars[i].isBaseCalendar.value_or(false) != bases || *calendars[i].uniqueID == read.projectCalendar
                || !withoutWorkingDay(i))
                continue;
            const bool fromProject = !projectWeek.empty();
            calendars[i].workWeekDays = fromProject ? projectWeek : standardWeek();
            logUID(log,
                   fromProject ? QStringLiteral("Calendars without a working day take the project calendar's week")
                               : QStringLiteral("Calendars without a working day work Monday to Friday, 08:00 to "
                                                "12:00 and 13:00 to 17:00"),
                   *calendars[i].uniqueID);
        }
    }
}

CalendarsRead readCalendars(const MSPProject& element, MSPLog* log)
{
    CalendarsRead read;
    if (!element.pCalendars)
        return read;
    const std::vector<MSPCalendar>& calendars = element.pCalendars->pCalendar;
    std::vector<std::optional<qint64>> uids;
    for (const MSPCalendar& calendar : calendars)
        uids.push_back(calendar.pUID);
    read.ids = IDs(uids);
    // Every exception over its whole period, on whichever dates the file has
    // it: the dates a file can hold bound the days.
    // The work of laying out recurrences is bounded for the whole file.
    const QDate first(MSPDateTime::MinYear, 1, 1);
    const QDate last(MSPDateTime::MaxYear, 12, 31);
    qint64 budget = MSPCalendarRules::MaxLaidOutDays;
    for (const MSPCalendar& calendar : calendars) {
        CalendarArchiveData stored;
        stored.uniqueID = read.ids.take(calendar.pUID, QStringLiteral("Calendars"), log);
        stored.title = calendar.pName.value_or(QString());
        stored.isBaseCalendar = calendar.pIsBaseCalendar.value_or(0) == 1;
        for (const MSPWeekDayRule& day : MSPCalendarRules::weekDays(calendar, log))
            stored.workWeekDays.push_back({storedIntervals(day.intervals), day.working, day.dayType});
        for (const MSPDatedRule& rule : MSPCalendarRules::exceptions(calendar, first, last, log, &budget)) {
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
    followBases(read, calendars, log);
    keepAWorkingDay(read, log);
    return read;
}

std::optional<double> projectDate(const std::optional<QString>& text, MSPLog* log)
{
    return text ? MSPDateTime::dateTimeFromString(*text, log) : std::nullopt;
}

// Durations measured between a task's start and finish, and pinned tasks'
// ends worked out from their durations, asked of the plan built with the
// file's calendars and written into its stored values; nothing is edited on
// the built plan, where every change would run along the links. True when
// the plan has to be built again from them.
bool takeDurationsFromTheCalendars(const Project& project, MSPImport::Reading& reading)
{
    CVTimeLines* lines = project.timeLines();
    if (!lines || (reading.measured.empty() && reading.endFromDuration.empty()))
        return false;
    std::vector<TaskArchiveData>& tasks = reading.plan.tasks;
    std::unordered_map<qint64, std::size_t> at;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        at.emplace(tasks[i].uniqueID, i);
    const auto stored = [&](qint64 id) -> std::pair<const Task*, TaskArchiveData*> {
        const auto found = at.find(id);
        const Task* task = TaskProtocolMTG::asTask(project.taskFromID(id));
        return {task, task && found != at.end() ? &tasks[found->second] : nullptr};
    };
    for (const MSPImport::Measured& measured : reading.measured) {
        const auto [task, item] = stored(measured.id);
        if (!item)
            continue;
        const double seconds = lines->seconds(task, measured.start, measured.finish).duration;
        if (!std::isfinite(seconds) || seconds <= 0)
            continue;
        // Without people the work is the duration; with them it is the file's.
        const bool staffed = !task->staffResources().empty();
        item->duration = std::clamp(seconds, Task::MinDuration, Task::MaxDuration);
        if (!staffed || item->effort <= 0)
            item->effort = item->duration;
        item->effortDone = item->comlited / 100 * item->effort;
    }
    for (const qint64 id : reading.endFromDuration) {
        const auto [task, item] = stored(id);
        if (item && item->startDate)
            item->endDate = lines->addWorkTimeIntervalDuration(task, item->duration, *item->startDate, false, true).resultDate;
    }
    return true;
}

// The plan's direction and its span from the project element.
void readPlanDates(const MSPProject& element, ProjectArchiveData& plan, MSPLog* log)
{
    plan.direction = storedDirection(
        element.pScheduleFromStart && *element.pScheduleFromStart == 0 ? Direction::Backward : Direction::Forward);
    plan.startDate = projectDate(element.pStartDate, log);
    // Without a finish date the plan ends now until its items are dated.
    plan.endDate = projectDate(element.pFinishDate, log);
    if (!plan.endDate)
        plan.endDate = TimePoint::now();
}

// The resources made, with their ids and their places in the plan's list.
struct ResourcesRead {
    IDs ids{{}};
    std::unordered_map<qint64, std::size_t> at;
};

// The plan's resources from the file's, in file order, each working on its
// own calendar (of `calendarIDs`) or the project's; the one with UID 0 is
// Project's own default resource and makes none.
ResourcesRead readResources(const MSPProject& element, const IDs& calendarIDs, ProjectArchiveData& plan, MSPLog* log)
{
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
    ResourcesRead read;
    read.ids = IDs(resourceUIDs);
    for (const MSPResource* resource : resourceElements) {
        ResourceArchiveData stored;
        stored.uniqueID = read.ids.take(resource->pUID, QStringLiteral("Resources"), log);
        stored.typeR = storedResourceType(resource->pType && *resource->pType == 1 ? ResourceType::Staff : ResourceType::Materials);
        stored.title = resource->pName.value_or(QString());
        stored.notes = resource->pNotes.value_or(QString());
        // The schema's default is one unit, 100 %.
        stored.unit = qint64(std::llround(std::clamp(resource->pMaxUnits.value_or(1.0) * 100, 0.0, 1e9)));
        stored.costToUse = resource->pCostPerUse.value_or(0) / 100;
        stored.costPerHour = resource->pStandardRate.value_or(0);
        // Costs are kept in hundredths, as cost per use is.
        stored.totalCost = resource->pCost.value_or(0) / 100;
        if (stored.typeR == storedResourceType(ResourceType::Staff)) {
            stored.calendarID = calendarIDs.find(resource->pCalendarUID);
            if (!stored.calendarID) {
                stored.calendarID = plan.calendarUID;
                if (resource->pCalendarUID)
                    logUID(log, QStringLiteral("People who work on a calendar the file lacks follow the project calendar"),
                           stored.uniqueID);
            }
        }
        read.at.emplace(stored.uniqueID, plan.resources.size());
        plan.resourcesOrder.push_back(stored.uniqueID);
        plan.resources.push_back(std::move(stored));
    }
    plan.resourceCurID = plan.resources.empty() ? 0 : read.ids.next();
    return read;
}

// The task elements that make items, in file order: not the project summary
// task, not blank rows (counted in the log).
std::vector<const MSPTask*> taskElementsOf(const MSPProject& element, MSPLog* log)
{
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
    return taskElements;
}

void leaveOutAssignment(const MSPAssignment& assignment, MSPLog* log)
{
    const QString what = QStringLiteral("Assignments without units, task or resource are left out");
    if (assignment.pUID)
        logUID(log, what, *assignment.pUID);
    else
        logText(log, what);
}

// The file's assignments by the UID of their task, in file order.
using AssignmentsOfTask = std::unordered_map<qint64, std::vector<const MSPAssignment*>>;

// The assignments that can assign something, by task; those without units,
// task or resource are left out with a line in the log.
AssignmentsOfTask assignmentsOfTasks(const MSPProject& element, MSPLog* log)
{
    AssignmentsOfTask assignmentsOfTask;
    if (!element.pAssignments)
        return assignmentsOfTask;
    for (const MSPAssignment& assignment : element.pAssignments->pAssignment) {
        // Project writes one of these for every task without a resource:
        // they assign nothing and leave nothing out.
        if (assignment.pResourceUID == NoResourceUID)
            continue;
        if (assignment.pTaskUID && assignment.pUnits)
            assignmentsOfTask[*assignment.pTaskUID].push_back(&assignment);
        else
            leaveOutAssignment(assignment, log);
    }
    return assignmentsOfTask;
}

// The stored item of a task element with the id `id`: its kind, texts,
// duration and work, and the dates that hold it in place (those the
// calendars have to settle go into `reading`). Its outline comes later.
TaskArchiveData storedTask(const MSPTask& task, qint64 id, MSPImport::Reading& reading, MSPLog* log)
{
    ProjectArchiveData& plan = reading.plan;
    TaskArchiveData stored;
    stored.uniqueID = id;
    qint64 duration = task.pDuration ? MSPDuration::intervalFromTimeIntervalString(*task.pDuration, log).value_or(0) : 0;
    // Some programs write a task's start and finish but no duration: the
    // working time between them is its duration, measured once the
    // calendars stand. Until then it lasts as long as the clock runs.
    std::optional<MSPImport::Measured> measured;
    if (!task.pDuration && task.pSummary.value_or(0) != 1 && task.pMilestone.value_or(0) != 1) {
        const std::optional<double> start = projectDate(task.pStart, nullptr);
        const std::optional<double> finish = projectDate(task.pFinish, nullptr);
        if (start && finish && *finish > *start) {
            measured = MSPImport::Measured{stored.uniqueID, *start, *finish};
            duration = qint64(std::clamp(*finish - *start, 60.0, double(MSPDuration::MaxSeconds)));
        }
    }
    if (task.pSummary.value_or(0) == 1)
        stored.type = 3;
    else if (task.pMilestone.value_or(0) == 1 || duration == 0)
        stored.type = 1;
    else
        stored.type = 2;
    if (measured && stored.type == 2) {
        reading.measured.push_back(*measured);
        logUID(log, QStringLiteral("Tasks without a duration take the working time between their start and finish"),
               stored.uniqueID);
    }
    stored.title = task.pName.value_or(QString());
    stored.notes = task.pNotes.value_or(QString());
    stored.fixedTaskType = task.pType.value_or(0) == 1 ? 1 : 0;
    stored.taskCost = task.pFixedCost.value_or(0) / 100;
    stored.comlited = double(std::clamp<qint64>(task.pPercentComplete.value_or(0), 0, 100));
    if (stored.type != 1) {
        stored.duration = double(duration);
        if (task.pWork)
            stored.effort = double(MSPDuration::intervalFromTimeIntervalString(*task.pWork, log).value_or(0));
    }
    // What holds a task in place is a link, a constraint or work already
    // begun; without any it starts with the plan. The last two pin it.
    // A manually scheduled task stays where it was put.
    const bool constrained = task.pConstraintDate || task.pConstraintType.value_or(0) > 1 || task.pManual.value_or(0) == 1;
    const bool begun = task.pActualStart.has_value();
    if (!task.pPredecessorLink.empty() || constrained || begun) {
        stored.startDate = projectDate(task.pStart, log);
        if (!stored.startDate) {
            stored.startDate = plan.startDate;
            logUID(log, QStringLiteral("Tasks with a link or a constraint but no start start with the project"),
                   stored.uniqueID);
        } else if (constrained || begun) {
            stored.isStartDateConstant = true;
            if (stored.startDate && plan.startDate && *stored.startDate < *plan.startDate
                && directionFromStored(plan.direction) == Direction::Forward) {
                plan.startDate = stored.startDate;
                logUID(log, QStringLiteral("A task that starts before the project makes the project start with it"),
                       stored.uniqueID);
            }
        }
        // A start the clock skips has moved to the first moment after the
        // skip; the task keeps its duration, not the file's finish.
        if (stored.type != 1 && !(task.pStart && MSPDateTime::isSkipped(*task.pStart)))
            stored.endDate = projectDate(task.pFinish, log);
        if (stored.type == 2 && stored.isStartDateConstant && !stored.endDate)
            reading.endFromDuration.push_back(stored.uniqueID);
    } else {
        stored.startDate = plan.startDate;
        // The file's finish holds where the file's start does, and
        // stands should the engine find no working time to date it.
        if (stored.type != 1 && task.pStart && projectDate(task.pStart, nullptr) == plan.startDate)
            stored.endDate = projectDate(task.pFinish, log);
    }
    if (stored.type == 1)
        stored.endDate = stored.startDate;
    return stored;
}

// The id the next item takes: past every UID of the file, the project
// summary task's and blank rows' included, and one more once there are
// items.
qint64 nextTaskID(const MSPProject& element, const ProjectArchiveData& plan, const IDs& taskIDs)
{
    if (!element.pTasks)
        return taskIDs.next();
    qint64 largest = 0;
    for (const MSPTask& task : element.pTasks->pTask) {
        if (task.pUID && *task.pUID >= 0 && *task.pUID <= MaxFileID)
            largest = std::max(largest, *task.pUID);
    }
    return std::max(largest + 1, taskIDs.next()) + (plan.tasks.empty() ? 0 : 1);
}

// The outline in one pass over the items and their outline `levels`: each
// item's parent is the nearest item above it on a lower level, and an item
// that holds others is a summary task.
void buildOutline(std::vector<TaskArchiveData>& tasks, const std::vector<qint64>& levels, MSPLog* log)
{
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        while (!open.empty() && levels[open.back()] >= levels[i])
            open.pop_back();
        if (!open.empty()) {
            TaskArchiveData& parent = tasks[open.back()];
            if (parent.type != 3) {
                logUID(log, QStringLiteral("Tasks that hold other tasks become summary tasks"), parent.uniqueID);
                parent.type = 3;
            }
            parent.childrens.push_back(tasks[i].uniqueID);
            tasks[i].father = parent.uniqueID;
        }
        open.push_back(i);
    }
}

// The links into `stored` from the predecessors its element names, by the
// items' ids; those from tasks the file lacks are left out.
void readLinks(const MSPTask& task, const IDs& taskIDs, const TaskArchiveData& stored,
               std::vector<RelationArchiveData>& relations, MSPLog* log)
{
    for (const MSPPredecessorLink& link : task.pPredecessorLink) {
        const std::optional<qint64> from = taskIDs.find(link.pPredecessorUID);
        if (!from) {
            logUID(log, QStringLiteral("Links from tasks the file does not hold are left out"), stored.uniqueID);
            continue;
        }
        RelationArchiveData relation;
        relation.uniqueID = qint64(relations.size());
        relation.from = *from;
        relation.to = stored.uniqueID;
        relation.type = linkType(link.pType);
        // LinkLag counts tenths of a minute.
        relation.connectionTimeBuffer =
            double(std::clamp<qint64>(link.pLinkLag.value_or(0), -MSPDuration::MaxSeconds / 6,
                                      MSPDuration::MaxSeconds / 6))
            * 6;
        relations.push_back(relation);
    }
}

// The amounts of resources `stored` takes from the assignments of its
// element, and the item in each resource's list; they leave
// `assignmentsOfTask`. A repeated resource keeps the last amount; those of
// resources the file lacks are left out.
void readAssignments(const MSPTask& task, const IDs& taskIDs, const ResourcesRead& resources,
                     AssignmentsOfTask& assignmentsOfTask, ProjectArchiveData& plan, TaskArchiveData& stored,
                     MSPLog* log)
{
    const std::optional<qint64>& uid = task.pUID;
    const auto assigned =
        uid && taskIDs.find(uid) == stored.uniqueID ? assignmentsOfTask.find(*uid) : assignmentsOfTask.end();
    if (assigned == assignmentsOfTask.end())
        return;
    for (const MSPAssignment* assignment : assigned->second) {
        const std::optional<qint64> resource = resources.ids.find(assignment->pResourceUID);
        if (!resource || !resources.at.count(*resource)) {
            leaveOutAssignment(*assignment, log);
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
        plan.resources[resources.at.at(*resource)].tasks.push_back(stored.uniqueID);
    }
    assignmentsOfTask.erase(assigned);
}

// Each task's work and work done from its duration, people and completion:
// without a person a task's work is its duration, as the model keeps it,
// and its completion is the share of its work done.
void takeWorkAndCompletion(ProjectArchiveData& plan, const ResourcesRead& resources)
{
    for (TaskArchiveData& stored : plan.tasks) {
        const bool staffed = std::any_of(stored.resourcesKeys.begin(), stored.resourcesKeys.end(), [&](qint64 id) {
            return plan.resources[resources.at.at(id)].typeR == storedResourceType(ResourceType::Staff);
        });
        if (stored.type == 2 && (!staffed || stored.effort <= 0))
            stored.effort = stored.duration;
        stored.effortDone = stored.comlited / 100 * stored.effort;
    }
}

// The assignments left in `assignmentsOfTask`, of tasks the file does not
// hold, are left out with a line each, in file order.
void leaveOutAssignmentsOfMissingTasks(const MSPProject& element, const AssignmentsOfTask& assignmentsOfTask,
                                       MSPLog* log)
{
    if (!element.pAssignments || assignmentsOfTask.empty())
        return;
    for (const MSPAssignment& assignment : element.pAssignments->pAssignment) {
        if (assignment.pResourceUID != NoResourceUID && assignment.pTaskUID && assignment.pUnits
            && assignmentsOfTask.count(*assignment.pTaskUID))
            leaveOutAssignment(assignment, log);
    }
}

} // namespace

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

MSPImport::Reading MSPImport::read(const MSPProject& element, MSPLog* log)
{
    Reading reading;
    ProjectArchiveData& plan = reading.plan;
    readPlanDates(element, plan, log);

    CalendarsRead calendars = readCalendars(element, log);
    plan.calendarUID = calendars.projectCalendar;
    plan.calendarCurID = calendars.ids.next();
    plan.calendars = std::move(calendars.calendars);

    const ResourcesRead resources = readResources(element, calendars.ids, plan, log);

    const std::vector<const MSPTask*> taskElements = taskElementsOf(element, log);
    std::vector<std::optional<qint64>> taskUIDs;
    for (const MSPTask* task : taskElements)
        taskUIDs.push_back(task->pUID);
    IDs taskIDs(taskUIDs);
    AssignmentsOfTask assignmentsOfTask = assignmentsOfTasks(element, log);

    std::vector<qint64> levels;
    for (const MSPTask* task : taskElements) {
        levels.push_back(task->pOutlineLevel        ? *task->pOutlineLevel
                             : task->pOutlineNumber ? outlineLevelOfNumber(*task->pOutlineNumber)
                                                    : 0);
        TaskArchiveData stored = storedTask(*task, taskIDs.take(task->pUID, QStringLiteral("Tasks"), log), reading, log);
        stored.curentPosition = qint64(plan.tasks.size());
        plan.tasks.push_back(std::move(stored));
    }
    plan.taskCurID = nextTaskID(element, plan, taskIDs);
    buildOutline(plan.tasks, levels, log);

    // Links and assignments, now that every item has its id.
    for (std::size_t i = 0; i < plan.tasks.size(); ++i) {
        readLinks(*taskElements[i], taskIDs, plan.tasks[i], plan.relations, log);
        readAssignments(*taskElements[i], taskIDs, resources, assignmentsOfTask, plan, plan.tasks[i], log);
    }
    takeWorkAndCompletion(plan, resources);
    leaveOutAssignmentsOfMissingTasks(element, assignmentsOfTask, log);
    plan.relationCurID = qint64(plan.relations.size());
    return reading;
}

ProjectArchiveData MSPImport::archiveData(const MSPProject& element, MSPLog* log)
{
    return read(element, log).plan;
}

Project* MSPImport::importProject(const MSPProject& element, ProjectDocument* document, MSPLog* log)
{
    if (!document)
        return nullptr;
    Reading reading = read(element, log);
    ProjectSettings* settings = document->projectSettings();
    if (element.pCurrencyCode && !element.pCurrencyCode->isEmpty() && settings)
        settings->setCurrency(Currency::initWithISOcode(*element.pCurrencyCode));
    // What a task without a usable duration takes, as the plan's reader has it.
    const double day = settings ? settings->oneWorkingDay() : 28800.0;
    MSPImportRepairs::repair(reading.plan,
                             std::isfinite(day) ? std::clamp(day, Task::MinDuration, Task::MaxDuration) : 28800.0, log);
    Project* project = Project::initWithFactoryObject(reading.plan, document);
    if (project && takeDurationsFromTheCalendars(*project, reading))
        project = Project::initWithFactoryObject(reading.plan, document);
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
    // The file's own cost figures are its program's: the plan's come from
    // its rates, amounts and dates as they now stand.
    project->recalculateAllCosts();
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
    const QString undecoded = QStringLiteral("Texts that are not UTF-8 are read with replacement characters");
    for (qint64 i = 0; i < read.undecodedTexts; ++i)
        logText(log, undecoded, read.undecodedPlaces.value(i));
    Project* project = importProject(*read.project, document, log);
    if (!project)
        return fail(QStringLiteral("The file's elements make no plan."));
    logLine(log, QStringLiteral("End loading XML document ..."));
    return project;
}
