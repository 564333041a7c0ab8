#pragma once

#include "CVTimeLineDay.h"
#include "EffortLine.h"
#include "TimeLineResults.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CVCalendar;
class TimeIntervale;
class WorkTimeDocument;
class WorkTimeItem;
class WorkTimeProject;
class WorkTimeStaff;

// The working-time engine of one project. It merges the working time of
// every calendar in use (the project calendar and the own calendars of the
// assigned people) into the general line, a window of working days cut into
// pieces that carry running totals of working seconds, and keeps one effort
// line per set of assigned people. Every working-time question of the
// program is answered here: working seconds between dates, the date reached
// by adding or subtracting a duration or an effort for an item, the working
// hours of a period, the nearest working day.
//
// The window grows on demand when a date outside it is asked for, in
// doubling steps, and never reaches more than MaxGrowthDays beyond the span
// it was first built over (or the project's first year): a date or an amount
// that no working time reaches within that limit gets no answer, and the
// caller keeps what it had. Such a search answers at once when it can be
// told beforehand (an amount that is not finite or more than the limit could
// hold, no working time left to find), and a window grown to its limit is
// not grown again. Main thread only; not re-entrant.
class CVTimeLines {
public:
    static constexpr int MaxGrowthDays = 50 * 366;
    // The first step of growth on either side; later steps double it.
    static constexpr int InitialGrowthDays = 365;

    // Keys whose people would build the very same records share one line;
    // an engine of private lines, each key with its own, answers the same.
    enum class LineSharing { Shared, Private };

    explicit CVTimeLines(WorkTimeDocument* document, LineSharing sharing = LineSharing::Shared);
    static std::unique_ptr<CVTimeLines> initWithNewDocument(WorkTimeDocument* document);
    CVTimeLines(const CVTimeLines&) = delete;
    CVTimeLines& operator=(const CVTimeLines&) = delete;

    WorkTimeDocument* document() const { return m_document; }
    // Changes whenever the days, the week template or a line change, so that
    // a caller may keep answers while it stays the same. No two engines share
    // a value, so an engine made anew never passes for an older one.
    quint64 changeCount() const { return m_changeCount; }
    // The same for the general line's days and the week template alone: an
    // effort line made, carried on or dropped leaves it as it is, so what
    // is worked out from the days may be kept while it stays.
    quint64 daysChangeCount() const { return m_daysChangeCount; }
    // The project's start when the window was first built: how far the
    // window may grow is counted from it, so an engine built around another
    // start answers differently near those limits.
    std::optional<double> anchoredOnStart() const { return m_anchoredOnStart; }

    // --- Calendars in use and how a day is cut.
    // The calendars in use, resolved anew from the project each time, so a
    // calendar removed or replaced in the project is never read here.
    std::vector<const CVCalendar*> allCalendars() const;
    void refreshCalendars();
    int workWeekDaysCount() const;
    bool isUsedCalendars(const std::vector<const CVCalendar*>& calendars) const;
    bool isExceptionsWithDate(double date) const;
    static std::vector<DateComponents> sortDateComponents(std::vector<DateComponents> components);
    static bool isCorrectPeriodWithStartSeconds(double startSeconds, double endSeconds, const TimeIntervale& interval);
    std::vector<qint64> isCorrectPeriodNewWithStart(double start, double end, int weekDay,
                                                    std::optional<double> date) const;
    std::vector<DateComponents> allDateComponentsWithDate(std::optional<double> date, int weekDay) const;
    std::vector<CVTimeLineInterval> timeLineIntervalsWithPeriods(const std::vector<DateComponents>& periods,
                                                                 std::optional<double> date, int weekDay) const;
    using WeekTemplate = std::array<std::vector<std::shared_ptr<const CVTimeLineInterval>>, 8>;
    WeekTemplate getOneDefaultWeek() const;
    const WeekTemplate& oneWeekFromDay() const { return m_oneWeekFromDay; }
    // The intervals of one date, cut with its exceptions in every calendar.
    std::vector<CVTimeLineInterval> timeLineIntervals(double date) const;
    // The pieces of the date's day (none on a day without working time).
    std::vector<CVTimeLine> intervalsFrom(double date, const WeekTemplate& oneWeekFromDay) const;

    // --- The window of the general line.
    const std::vector<CVTimeLineDay>& generaTimeLines() const { return m_days; }
    // The position of the day with that key, or -1.
    qint64 generalDayPosition(double dayKey) const;
    std::optional<double> firstWorkingMoment() const;
    std::optional<double> lastWorkingMoment() const;
    // Builds the days from the start date's day through the end date's day
    // and merges them into the window, replacing days it already had.
    void setWithStartDate(double startDate, double endDate);
    // Grows the window until it holds the date; false when that could not
    // be done within the growth bound (or the date is absent).
    bool checkingBoundariesTimelineWithDate(std::optional<double> date);
    // The same for a date that is present.
    bool holdsDate(double date);

    // --- General queries over the union of the calendars in use.
    IntervalResultGeneral generalSecondsWithStartDate(std::optional<double> startDate, std::optional<double> endDate);
    std::optional<double> generalAddTimeIntervalWithDuration(double duration, double date, bool forStartDate);
    std::optional<double> generalMinusTimeIntervalWithDuration(double duration, double date, bool forStartDate);
    // 00:00 of the date's day when it has working time, else of the next
    // working day (toLeft true: later days, false: earlier days).
    double availabilityWithDate(double date, bool toLeft);
    double workHoursFortimePeriodWithStartWithStartDate(std::optional<double> startDate, std::optional<double> endDate);
    double workHoursFortimePeriodWithStartWithStartDate(std::optional<double> startDate, std::optional<double> endDate,
                                                        const WorkTimeItem* task);
    double defaultStartDateForProject();

    // --- Refresh after calendars or resources change.
    void removeAllWithStaffs(const std::optional<std::vector<WorkTimeStaff*>>& staffs);
    void refreshAllWithStaffs(const std::optional<std::vector<WorkTimeStaff*>>& staffs);
    void refreshAllWithCalendars(const std::optional<std::vector<const CVCalendar*>>& calendars);

    // --- Working-time arithmetic for items (null: the project calendar's line).
    LineResult addWorkTimeIntervalDuration(const WorkTimeItem* item, double duration, double date, bool searchStartDate,
                                           bool validIsStartDate);
    LineResult addWorkTimeIntervalEffort(const WorkTimeItem* item, double effort, double date, bool searchStartDate,
                                         bool validIsStartDate);
    LineResult minusWorkTimeIntervalDuration(const WorkTimeItem* item, double duration, double date,
                                             bool searchStartDate, bool validIsStartDate);
    LineResult minusWorkTimeIntervalEffort(const WorkTimeItem* item, double effort, double date, bool searchStartDate,
                                           bool validIsStartDate);
    IntervalResult seconds(const WorkTimeItem* item, std::optional<double> startDate, std::optional<double> endDate);
    qint64 workSeconds(const WorkTimeItem* item, std::optional<double> startDate, std::optional<double> endDate);

    // --- Effort lines.
    QString getID(const WorkTimeItem* item) const;
    // The references stay valid only until the next call into the engine,
    // which may rebuild or drop lines.
    const EffortLine& getEffortLineWithTask(const WorkTimeItem* item) const;
    const EffortLine& getValuesLine(const QString& key) const;
    // The line of `key` when a question on it about a date inside the window
    // (see windowMoments) reads it as it is, building and growing nothing:
    // it holds records and was built over the window as it is now. Null
    // otherwise. Valid while the change count stays.
    const EffortLine* readyLine(const QString& key) const;
    // The window's first and last working moments: a date between them
    // (both included) needs no growth. Nothing while the window is empty.
    std::optional<std::pair<double, double>> windowMoments() const;
    bool hasValuesLine(const QString& key) const;
    bool validUpdateLine(const QString& key, const EffortLine* line, std::optional<double> date) const;
    void updateCalendarLineWithTask(const WorkTimeItem* item, const QString& idDic);
    // The line made to cover the window as it is now: a line built before
    // the window grew later in time is carried on over the new days, which
    // gives the very records a new build would; any other line is built anew.
    void renewCalendarLineWithTask(const WorkTimeItem* item, const QString& idDic);
    void addCalendarLines();
    void addCalendarLinesWithIds(const std::vector<QString>& ids);
    void removeNotUsedCalendarLines();
    void changeResourcesParameters(const std::vector<qint64>& resourceIds);
    void removeResource(qint64 resourceId);
    void removeResources(const std::vector<qint64>& resourceIds);
    void removeResourcesWithStaffs(const std::vector<WorkTimeStaff*>& staffs);
    int effortLineCount() const { return static_cast<int>(m_lines.size()); }
    // How many distinct lines the keys hold: keys whose people would build
    // the very same records share one line.
    int distinctEffortLineCount() const;
    // The keys of the lines held now.
    std::vector<QString> effortLineKeys() const;
    std::size_t memoryBytes() const;


    // --- Calendars and people in use.
    bool usedAllRecources(const std::vector<WorkTimeStaff*>& staffs) const;
    std::vector<WorkTimeStaff*> allStaffWithCalendars(const std::optional<std::vector<const CVCalendar*>>& calendars) const;
    std::set<qint64> allUsedStaffCalendars() const;
    std::vector<const CVCalendar*> allUsedCalendars() const;

private:
    struct LinePosition {
        qint64 day = -1;
        qint64 piece = -1;
    };
    struct Placement {
        double date = 0.0;
        double duration = 0.0;
        double effort = 0.0;
        qint64 day = 0;
    };
    struct GeneralPosition {
        double total = 0.0;
        double locatedStart = 0.0;
        double locatedEnd = 0.0;
    };
    enum class Measure { Duration, Effort };

    WorkTimeProject* project() const;
    void noteChange();
    // A change of the days or of the week template (a change as well).
    void noteDaysChange();
    std::optional<qint64> projectCalendarID() const;
    void rebuildWeekTemplate();
    // Grows the window after its last built day (or before its first) until
    // `reached` or the growth horizon. `weekWorks` false: the searched line
    // has no working time in the week template, only exceptions can add some.
    bool growForward(const std::function<bool()>& reached, bool weekWorks = true);
    bool growBackward(const std::function<bool()>& reached, bool weekWorks = true);
    // The first day a growth step would build after (or before) the window.
    double growthCursor(bool forward) const;
    // The farthest day the window may reach on that side.
    double growthLimit(bool forward) const;
    // The farthest day on that side where growth can still find working
    // time; nothing when it can find none.
    std::optional<double> growthHorizon(bool forward, bool weekWorks) const;
    // More than the working seconds (at rate 1) growth can still add on that side.
    double growthCapacity(bool forward, bool weekWorks) const;
    // Whether growth on that side could add `amount` at `perSecond` of it per
    // working second.
    bool canGain(double amount, double perSecond, bool forward, bool weekWorks = true) const;
    void resetGrowthState();
    void addForward(std::vector<CVTimeLineDay> run);
    void renumber();
    void letEffortLinesFollow();

    GeneralPosition generalPositionAt(double date) const;
    std::optional<std::pair<qint64, qint64>> generalPieceAtTotal(double total) const;
    const CVTimeLine* generalPieceAfter(qint64 day, qint64 piece) const;
    const CVTimeLine* generalPieceBefore(qint64 day, qint64 piece) const;

    // The line of the key, or null; see m_lineCache.
    const EffortLine* findLine(const QString& key) const;
    const EffortLine& prepareLine(const WorkTimeItem* item, const QString& key, double date);
    LinePosition searchLineIndexWithDate(double date, const EffortLine& line) const;
    // Keeps an answer's place on its line as searchLineIndexWithDate would
    // find it, when it is that place: the next question of a re-date
    // usually starts where the last answer ended.
    void keepAnswerPosition(const EffortLine& line, double date, qint64 day, qint64 piece) const;
    std::optional<qint64> dayKeySearch(const EffortLine& line, double dayKey) const;
    // `near`: a day at or near the one holding the value, where the search starts.
    LinePosition searchLineIndex(const EffortLine& line, qint64 low, qint64 high, double value, Measure measure,
                                 qint64 near) const;
    std::optional<Placement> forwardPlacement(const EffortLine& line, LinePosition position, double date) const;
    std::optional<Placement> backwardPlacement(const EffortLine& line, LinePosition position, double date) const;
    LineResult addOnLine(const WorkTimeItem* item, double amount, double date, bool searchStartDate, Measure measure);
    LineResult minusOnLine(const WorkTimeItem* item, double amount, double date, bool searchStartDate, Measure measure);
    // Whether growth may find working time of the line in the week template;
    // a line built with an earlier template is given the benefit of the doubt.
    bool weekWorksFor(const EffortLine& line) const
    {
        return line.worksEveryWeek || line.templateGeneration != m_templateGeneration;
    }
    void dropLine(const QString& key)
    {
        noteChange();
        m_lines.remove(key);
    }
    static bool involves(const QString& key, qint64 resourceId);
    // What a line's records depend on besides the window and the template:
    // each assigned person's calendar and effort per working second, in the
    // order their rates are summed (the project calendar without people).
    struct StaffRate {
        qint64 calendarID;
        double factor;
    };
    std::vector<StaffRate> staffRates(const WorkTimeItem* item) const;
    // Calendars stand in the shape by the first of those that work in just
    // the same pieces of the window and the week template: their people
    // yield effort in the same pieces, so their lines are the same.
    QByteArray shapeOf(const std::vector<StaffRate>& staff) const;
    qint64 calendarClass(qint64 calendarID) const;
    // Whether the line was built over the window and the week template as
    // they are now.
    bool builtOverCurrentWindow(const EffortLine& line) const;
    // A line of that shape built over the current window, or null.
    std::shared_ptr<EffortLine> sharedLine(const QByteArray& shape) const;
    void forgetUnsharedLines();

    WorkTimeDocument* m_document = nullptr;
    // The calendars in use by id; the older model's single calendar is the
    // settings' own and has no id in the project.
    std::vector<qint64> m_allCalendarIDs;
    bool m_usesSettingsCalendar = false;
    // The intervals of the current week template by slot, to tell them from
    // the intervals of an earlier template that older days still hold.
    std::vector<const CVTimeLineInterval*> m_templateSlots;
    std::vector<CVTimeLineDay> m_days;
    // Grows whenever a day of the window changes or goes, not when days are
    // added after the last: a line built under the same count holds the
    // window's first days as they still are.
    quint64 m_daysGeneration = 0;
    // Appends the records of the window's days from `fromDay` on to the line.
    void fillEffortLine(const std::vector<StaffRate>& staff, EffortLine& line, std::size_t fromDay) const;
    // The window's first and last working moments, kept with the days: every
    // query compares its dates with them.
    double m_firstMoment = 0.0;
    double m_lastMoment = 0.0;
    WeekTemplate m_oneWeekFromDay;
    // Counts the week templates made, to tell lines built with an earlier one.
    quint64 m_templateGeneration = 0;
    // What growth may still find, read from the calendars with the template:
    // at most this many working seconds per week, plus the days of the
    // working exceptions (first and last day of each).
    double m_weeklySecondsAtMost = 0.0;
    std::vector<std::pair<double, double>> m_workingExceptions;
    // The first and last day of the window when it was first built: the
    // growth limit is counted from them.
    std::optional<double> m_anchorFirst;
    std::optional<double> m_anchorLast;
    std::optional<double> m_anchoredOnStart;
    // How far growth has built, days without working time included, so that
    // a search that found nothing does not build the same days again.
    std::optional<double> m_scannedFirst;
    std::optional<double> m_scannedLast;
    QHash<QString, std::shared_ptr<EffortLine>> m_lines;
    // The lines by shape (see staffRates), for keys that would build a line
    // again that another key holds already.
    QHash<QByteArray, std::weak_ptr<EffortLine>> m_linesByShape;
    // Each calendar's class (see shapeOf) under the days change count it was
    // worked out under; a calendar working in no piece has none here.
    mutable QHash<qint64, qint64> m_calendarClasses;
    mutable std::optional<quint64> m_calendarClassesCount;
    LineSharing m_sharing = LineSharing::Shared;
    quint64 m_changeCount = 0;
    quint64 m_daysChangeCount = 0;
    // The line found last by key. Every change to the lines goes with a new
    // change count (and empties it), so a pointer kept under the same count
    // still points into the hash as it is.
    struct LineCache {
        QString key;
        const EffortLine* line = nullptr;
        quint64 changeCount = 0;
        bool filled = false;
        // The line was found built over the window as it is: no date asks
        // for it to be built again until the next change.
        bool settled = false;
    };
    mutable LineCache m_lineCache;
    static std::atomic<quint64> s_changes;

    // Where the dates asked lately lie on their lines: a re-dating pass asks
    // for the same dates again and again. Read only under the change count
    // they were found under (a line or the window may differ after a change)
    // and under the date helper's configuration they were found with (the
    // day of a date may differ in another zone).
    struct KeptPosition {
        const EffortLine* line = nullptr;
        double date = 0.0;
        quint64 changeCount = 0;
        LinePosition position;
    };
    mutable std::array<KeptPosition, 64> m_keptPositions{};
    mutable quint64 m_keptConfiguration = 0;
    // Forgets the positions found under another configuration of the date helper.
    void checkKeptConfiguration() const;
};
