/*
 * Builds the horizontal time axis of a project's chart: which span of dates it covers, where each
 * day, week, month or year begins in pixels, and how a period is titled. The span comes first,
 * from the project's own dates plus optional margins; the walk over periods then takes such a span
 * and places the periods side by side. Widths follow working hours rather than elapsed time, so a
 * period without hours takes no room. Both steps derive pixels per hour from the scale, so they
 * need the same scale and time mode for margins and period widths to agree.
 */
#include "DrawingNetForProject.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "TimePoint.h"

#include <algorithm>
#include <cmath>

// Modes other than week, month and year fall back to days here, as they do in endOfUnit and
// addUnits. The three must keep the same fallback, since the period walk combines their results.
double DrawingNetForProject::startOfUnit(TimeMode timeMode, double date)
{
    switch (timeMode) {
    case TimeMode::Week:
        return DateHelper::startOfWeek(date);
    case TimeMode::Month:
        return DateHelper::startOfMonth(date);
    case TimeMode::Year:
        return DateHelper::startOfYear(date);
    default:
        return DateHelper::startOfDay(date);
    }
}

double DrawingNetForProject::endOfUnit(TimeMode timeMode, double date)
{
    switch (timeMode) {
    case TimeMode::Week:
        return DateHelper::endOfWeek(date);
    case TimeMode::Month:
        return DateHelper::endOfMonth(date);
    case TimeMode::Year:
        return DateHelper::endOfYear(date);
    default:
        return DateHelper::endOfDay(date);
    }
}

double DrawingNetForProject::addUnits(TimeMode timeMode, double date, int count)
{
    switch (timeMode) {
    case TimeMode::Week:
        return DateHelper::addWeeks(date, count);
    case TimeMode::Month:
        return DateHelper::addMonths(date, count);
    case TimeMode::Year:
        return DateHelper::addYears(date, count);
    default:
        return DateHelper::addDays(date, count);
    }
}

// The end date matters for weeks alone, giving titles such as "5 Jan - 11 Jan"; the other modes
// are titled from the start. A mode without a title of its own gives a single space rather than an
// empty string.
QString DrawingNetForProject::periodTitle(TimeMode timeMode, double startDate, double endDate)
{
    const QLocale& locale = DateHelper::locale();
    const QDate start = DateHelper::localDate(startDate);
    const QDate end = DateHelper::localDate(endDate);
    const auto month = [&](const QDate& date) { return locale.standaloneMonthName(date.month(), QLocale::ShortFormat); };
    switch (timeMode) {
    case TimeMode::Day:
        return QStringLiteral("%1 %2 %3")
            .arg(locale.standaloneDayName(start.dayOfWeek(), QLocale::ShortFormat), month(start))
            .arg(start.day());
    case TimeMode::Week:
        return QStringLiteral("%1 %2 - %3 %4").arg(start.day()).arg(month(start)).arg(end.day()).arg(month(end));
    case TimeMode::Month:
        return QStringLiteral("%1 %2").arg(month(start)).arg(start.year());
    case TimeMode::Year:
        return QString::number(start.year());
    default:
        return QStringLiteral(" ");
    }
}

// Takes the mode from the document's settings, or Day when there are none. The mode decides which
// fallback applies to a period without working hours.
double DrawingNetForProject::getHoursInDocument(ProjectDocument* document, double startDate, double endDate)
{
    const ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    return getHoursInDocument(document, settings ? settings->timeMode() : TimeMode::Day, startDate, endDate);
}

double DrawingNetForProject::getHoursInDocument(ProjectDocument* document, TimeMode timeMode, double startDate,
                                                double endDate)
{
    Project* project = document ? document->project() : nullptr;
    CVTimeLines* lines = project ? project->timeLines() : nullptr;
    if (!lines)
        return 0.0;
    // The year is measured between its own ends: snapping its end onto the
    // start of its last working day would leave that day's hours out of the
    // axis, and every date of that day would sit on the year's closing line.
    double hours = lines->workHoursFortimePeriodWithStartWithStartDate(startDate, endDate);
    if (hours > 0.0)
        return hours;
    // A year without working hours still gets a width, from the settings' conversion in seconds:
    // 7,200,000 / 3600 gives 2000 hours. Without a usable positive value the result is 0 and the
    // year is left off the axis.
    if (timeMode == TimeMode::Year) {
        const ProjectSettings* settings = document->projectSettings();
        const double year = settings ? settings->effortUnitConversions().value(6, 0.0) : 0.0;
        const float fallback = static_cast<float>(year / 3600.0);
        return std::isfinite(fallback) && fallback > 0.0f ? fallback : 0.0;
    }
    // A week or month that measured no hours is tried once more between ends moved by the
    // project's availability. A negative result becomes 0, so that a period never moves the axis
    // backwards.
    if (timeMode == TimeMode::Week || timeMode == TimeMode::Month) {
        const double from = lines->availabilityWithDate(startDate, false);
        const double to = lines->availabilityWithDate(endDate, true);
        hours = lines->workHoursFortimePeriodWithStartWithStartDate(from, to);
        return hours > 0.0 ? hours : 0.0;
    }
    return 0.0;
}

// A larger scale gives a narrower hour: if 24 is within the limits, an hour is 30 pixels and an
// eight-hour day 240.
double DrawingNetForProject::pixelsPerHourForScale(double horisontalScale)
{
    // Needed before the clamp, because std::clamp passes a NaN through and every position computed
    // from it would be NaN too.
    if (!std::isfinite(horisontalScale))
        horisontalScale = maxScale;
    return 720.0 / std::clamp(horisontalScale, minScale, maxScale);
}

std::pair<double, double> DrawingNetForProject::requiredViewTimePeriodOfProject(ProjectDocument* document,
                                                                                double horisontalScale,
                                                                                TimeMode timeMode,
                                                                                const ViewGeometry& view)
{
    Project* project = document ? document->project() : nullptr;
    std::optional<double> start;
    std::optional<double> end;
    if (project) {
        // Missing dates are worked out from the tasks on the project itself, so this call can
        // change the project; dates already set are left alone.
        if (!project->startDate())
            project->findStartDateFromTasks();
        if (!project->endDate())
            project->findEndDateFromTasks();
        start = project->startDate();
        end = project->endDate();
    }
    if (view.margins && project) {
        const ProjectSettings* settings = document->projectSettings();
        const QMap<int, double> conversions =
            settings ? settings->effortUnitConversions() : ProjectSettings::defaultEffortUnitConversions();
        const double pixelsPerHour = pixelsPerHourForScale(horisontalScale);
        const double half = std::max(0.0, view.halfViewWidth);
        // Stays 0 in Month mode when the project has no start or no time lines, which leads to a
        // single period of margin below.
        double unitWidth = 0.0;
        switch (timeMode) {
        case TimeMode::Week:
            unitWidth = conversions.value(4, 0.0) / 3600.0 * pixelsPerHour;
            break;
        case TimeMode::Month:
            // A month has no fixed length, so the hours of the month leading up to the project's
            // start stand for its width.
            if (start && project->timeLines())
                unitWidth = project->timeLines()->workHoursFortimePeriodWithStartWithStartDate(
                                DateHelper::addMonths(*start, -1), *start)
                    * pixelsPerHour;
            break;
        case TimeMode::Year:
            unitWidth = conversions.value(6, 0.0) / 3600.0 * pixelsPerHour;
            break;
        default:
            unitWidth = conversions.value(3, 0.0) / 3600.0 * pixelsPerHour;
            break;
        }
        // A unit without width would make the count of margin periods
        // endless: one period of margin then, and never more than fill a
        // very wide view with the narrowest periods.
        double count = unitWidth > 0.0 && std::isfinite(unitWidth) ? std::floor(half / unitWidth + 1.0) : 1.0;
        // With half a view of 500 pixels and units of 240, floor(500 / 240 + 1) gives 3 units,
        // enough to cover the half view.
        count = std::clamp(count, 1.0, 1000.0);
        const int workDays = project->timeLines() ? project->timeLines()->workWeekDaysCount() : 5;
        // Margins are counted in calendar units, but days off have no width. With two working days
        // a week the count is multiplied by 5, with three or more it stays as it is.
        const int factor = workDays < 3 ? 7 - workDays : 1;
        const int n = factor * static_cast<int>(count);
        // In Day mode a count of 3 with factor 1 moves each end out by 7 days.
        const int outward = timeMode == TimeMode::Day ? n + 4 : timeMode == TimeMode::Week ? n : n + 1;
        const TimeMode unitMode = isKnownTimeMode(timeMode) ? timeMode : TimeMode::Day;
        if (start)
            start = addUnits(unitMode, *start, -outward);
        if (end)
            end = addUnits(unitMode, *end, outward);
    }
    if (!start)
        start = TimePoint::now();
    if (!end)
        end = DateHelper::addDays(*start, 1);
    return {*start, *end};
}

DrawingNetForProject::PeriodStarts DrawingNetForProject::verticalLinesWithHelpOfTimeMode(ProjectDocument* document,
                                                                                         TimeMode timeMode,
                                                                                         double horisontalScale,
                                                                                         std::pair<double, double> span)
{
    PeriodStarts result;
    const TimeMode unitMode = isKnownTimeMode(timeMode) ? timeMode : TimeMode::Day;
    const double pixelsPerHour = pixelsPerHourForScale(horisontalScale);
    // The walk starts a whole unit before the span and runs through the unit after it. For days
    // the limit is the start of the following day, which lies past the end of the span's last day,
    // so that following day is still walked.
    const double first = startOfUnit(unitMode, addUnits(unitMode, span.first, -1));
    const double last = unitMode == TimeMode::Day ? DateHelper::startOfDay(DateHelper::addDays(span.second, 1))
                                                  : endOfUnit(unitMode, addUnits(unitMode, span.second, 1));
    double x = 0.0;
    double l = first - 1.0;
    // Each step starts one second after the previous unit's end, so endOfUnit has to return the
    // last second of its unit. The cap counts skipped units as well as those placed.
    for (int walked = 0; last > l && walked < maxPeriods; ++walked) {
        const double t = l + 1.0;
        const double u = endOfUnit(unitMode, t);
        const double h = getHoursInDocument(document, timeMode, t, u);
        // Units without hours are left out of all three lists, which stay parallel. With 8 hours
        // at 30 pixels each, the next listed unit begins 240 pixels further on, even when days off
        // lie between them.
        if (h != 0.0) {
            result.dates.push_back(t);
            result.xs.push_back(x);
            result.hours.push_back(h);
            x += h * pixelsPerHour;
        }
        // Stops when a unit's end does not move forward, since the walk would otherwise repeat the
        // same unit until the cap.
        if (!(u > l))
            break;
        l = u;
    }
    return result;
}
