/*
 * Turns calendar dates into horizontal positions by way of working hours: a period stores its
 * distance and width in hours, and its x is those hours times the scale. A rebuild takes the
 * period starts from the date list, gets their hours from a cache or the engine, and sums them
 * into distances; growth at the end extends the same lists without a rebuild. Lookups read the
 * laid-out periods, so they find nothing before the first layout. Hours inside a period come from
 * separate tables of working pieces, built on demand. Dates count in seconds, hence the 3600
 * factors where they meet hours.
 */
#include "TimeAxis.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// An unknown mode falls back to day units for the period bounds only; the raw mode is still what
// goes to the hour calculation, the cache and the titles.
TimeMode unitModeOf(TimeMode mode)
{
    return isKnownTimeMode(mode) ? mode : TimeMode::Day;
}

} // namespace

TimeAxis::TimeAxis(ProjectDocument* document)
    : m_document(document)
{
}

// Resetting the two optionals makes the scale and mode come from the new document's settings until
// the next rebuild, and the empty date list makes that rebuild compute the starts afresh.
void TimeAxis::setDocument(ProjectDocument* document)
{
    m_document = document;
    m_periods.clear();
    m_dates.clear();
    m_xs.clear();
    m_hours.clear();
    m_lastTimeMode.reset();
    m_laidOutPixelsPerHour.reset();
}

// The fallback scale without settings has to stay equal to the one in the rebuild, which picks the
// date span with it; otherwise the span and the pixel widths would disagree.
double TimeAxis::settingsPixelsPerHour() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    return DrawingNetForProject::pixelsPerHourForScale(settings ? settings->horisontalScale() : 29.03783);
}

TimeMode TimeAxis::settingsTimeMode() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    return settings ? settings->timeMode() : TimeMode::Day;
}

double TimeAxis::pixelsPerHour() const
{
    return m_laidOutPixelsPerHour ? *m_laidOutPixelsPerHour : settingsPixelsPerHour();
}

TimeMode TimeAxis::timeMode() const
{
    return m_lastTimeMode ? *m_lastTimeMode : settingsTimeMode();
}

// Before the first layout both optionals are empty, and an empty optional never equals a value, so
// this answers false.
bool TimeAxis::laidOutAtSettings() const
{
    return m_lastTimeMode == settingsTimeMode() && m_laidOutPixelsPerHour == settingsPixelsPerHour();
}

// Cached hours hold only for one line object, change count, mode and conversion value. The mode is
// not part of the cache key, so this must run before a rebuild reads the cache. Without a line the
// cache is dropped on each call. The new change count is not stored here but at the end of the
// rebuild.
void TimeAxis::dropStaleHours(TimeMode mode)
{
    const Project* project = m_document ? m_document->project() : nullptr;
    const CVTimeLines* lines = project ? project->timeLines() : nullptr;
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    const double year = settings ? settings->effortUnitConversions().value(6, 0.0) : 0.0;
    if (lines != m_hoursLines || !lines || lines->changeCount() != m_hoursChangeCount || mode != m_hoursMode
        || year != m_hoursYear) {
        m_hours.clear();
        m_hoursLines = lines;
        m_hoursMode = mode;
        m_hoursYear = year;
    }
}

double TimeAxis::cachedHours(TimeMode mode, double start, double end)
{
    const auto found = m_hours.find(start);
    // The end is compared as well because the same start can come with another end; on a mismatch
    // the hours are computed again and replace the old entry.
    if (found != m_hours.end() && found->second.end == end)
        return found->second.hours;
    const double hours = DrawingNetForProject::getHoursInDocument(m_document, mode, start, end);
    m_hours[start] = {end, hours};
    return hours;
}

void TimeAxis::redrawVerticalViewLinesInAllScreen()
{
    const TimeMode mode = settingsTimeMode();
    const TimeMode unitMode = unitModeOf(mode);
    // Starts belong to one mode, so a mode change discards them. A scale change alone keeps them,
    // and the loop below only recomputes the pixels.
    if (m_lastTimeMode && *m_lastTimeMode != mode) {
        m_dates.clear();
        m_xs.clear();
    }
    dropStaleHours(mode);
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    const double scale = settings ? settings->horisontalScale() : 29.03783;
    if (m_dates.empty() || m_xs.empty()) {
        const auto span = DrawingNetForProject::requiredViewTimePeriodOfProject(m_document, scale, mode, m_view);
        DrawingNetForProject::PeriodStarts starts =
            DrawingNetForProject::verticalLinesWithHelpOfTimeMode(m_document, mode, scale, span);
        // The starts arrive with their hours already computed; storing them under the same start
        // and end that the loop below asks for spares it a second engine query per period.
        for (std::size_t i = 0; i < starts.dates.size(); ++i)
            m_hours[starts.dates[i]] = {DrawingNetForProject::endOfUnit(unitMode, starts.dates[i]), starts.hours[i]};
        m_dates = std::move(starts.dates);
        m_xs = std::move(starts.xs);
    }
    if (m_periods.size() > m_dates.size()) {
        for (std::size_t i = m_dates.size(); i < m_periods.size(); ++i)
            m_periods[i].isDrawing = false;
    }
    // Compared before the resize, since afterwards the two sizes are always equal.
    bool hoursChanged = m_periods.size() != m_dates.size();
    m_periods.resize(m_dates.size());
    const double pixelsPerHour = settingsPixelsPerHour();
    double distance = 0.0;
    for (std::size_t i = 0; i < m_dates.size(); ++i) {
        Period& period = m_periods[i];
        const double start = m_dates[i];
        const double end = DrawingNetForProject::endOfUnit(unitMode, start);
        const bool sameDates = period.isDrawing && period.startDate == start && period.endDate == end;
        const double hours = cachedHours(mode, start, end);
        // Only hours, dates and distances count as a change here, not pixels, so zooming leaves
        // the generation alone and hours kept by others stay usable.
        if (!sameDates || period.widthInWorkHours != hours || period.distanceFromStartOfProjectInHours != distance)
            hoursChanged = true;
        period.isDrawing = true;
        period.startDate = start;
        period.endDate = end;
        period.widthInWorkHours = hours;
        period.distanceFromStartOfProjectInHours = distance;
        period.X = static_cast<float>(pixelsPerHour * distance);
        period.widthOfPeriodInPixels = static_cast<float>(pixelsPerHour * period.widthInWorkHours);
        // The distance is a running sum, so a changed width moves all later periods. Widths of 8,
        // 0 and 8 hours give distances 0, 8 and 8; at 2 points per hour the x values are 0, 16 and
        // 16.
        distance += period.widthInWorkHours;
    }
    if (hoursChanged)
        ++m_hoursGeneration;
    // Recorded once the periods match them: from here on timeMode() and pixelsPerHour() report
    // these values instead of the settings'.
    m_lastTimeMode = mode;
    m_laidOutPixelsPerHour = pixelsPerHour;
    // What the hours were computed against, growth of the engine's window
    // during this rebuild included: growing changes no day's working time.
    if (const Project* project = m_document ? m_document->project() : nullptr; project && project->timeLines())
        m_hoursChangeCount = project->timeLines()->changeCount();
}

QString TimeAxis::periodTitle(const Period& period) const
{
    return DrawingNetForProject::periodTitle(timeMode(), period.startDate, period.endDate);
}

void TimeAxis::rebuildIfAllowed()
{
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project || !project->blockReloadAllScreen())
        redrawVerticalViewLinesInAllScreen();
}

// Uses the mode and scale of the last layout, not the current settings, so the new period fits its
// neighbours. Returns false, with the lists untouched, when there is nothing to extend or no later
// start is found; the growth loops rely on that to stop.
bool TimeAxis::growAtEnd()
{
    if (m_periods.empty() || m_dates.empty())
        return false;
    const Project* project = m_document->project();
    CVTimeLines* lines = project ? project->timeLines() : nullptr;
    const TimeMode mode = timeMode();
    const TimeMode unitMode = unitModeOf(mode);
    const double last = m_dates.back();
    double start = 0.0;
    if (unitMode == TimeMode::Day) {
        // Days without work are skipped: the next column is the next day
        // that has working time.
        if (!lines)
            return false;
        const std::optional<double> next =
            lines->generalAddTimeIntervalWithDuration(0.0, DateHelper::startOfDay(DateHelper::addDays(last, 1)), true);
        // A start that is not past the last end would break the ascending order the binary
        // searches need.
        if (!next || !(*next > m_periods.back().endDate))
            return false;
        start = *next;
    } else {
        // One second past the end of the last unit falls inside the following one, and startOfUnit
        // then takes it back to that unit's beginning.
        start = DrawingNetForProject::startOfUnit(unitMode, DrawingNetForProject::endOfUnit(unitMode, last) + 1.0);
        if (!(start > last))
            return false;
    }
    const double end = DrawingNetForProject::endOfUnit(unitMode, start);
    const double pixelsPerHour = this->pixelsPerHour();
    Period period;
    period.isDrawing = true;
    period.startDate = start;
    period.endDate = end;
    period.widthInWorkHours = cachedHours(mode, start, end);
    period.distanceFromStartOfProjectInHours = m_periods.back().endInHours();
    period.X = static_cast<float>(pixelsPerHour * period.distanceFromStartOfProjectInHours);
    period.widthOfPeriodInPixels = static_cast<float>(pixelsPerHour * period.widthInWorkHours);
    // The three lists grow together; periodFromDate searches the date list only while it is as
    // long as the period list.
    m_xs.push_back(period.X);
    m_dates.push_back(start);
    m_periods.push_back(std::move(period));
    ++m_hoursGeneration;
    return true;
}

// A period appended at the end gets its distance, x, width and title as it
// is added, so the axis needs no rebuild for it: bars placed one after the
// other, each reaching a little further, then cost one period each.
void TimeAxis::addPeriodToTheEnd()
{
    growAtEnd();
}

// The new first period starts at distance 0, so every later period has to move right by its width.
// Only a rebuild does that shift, which is why this end cannot grow as cheaply as the other.
void TimeAxis::addPeriodToTheBegginning()
{
    if (m_periods.empty() || m_dates.empty())
        return;
    const TimeMode mode = timeMode();
    const TimeMode unitMode = unitModeOf(mode);
    const double first = DrawingNetForProject::startOfUnit(unitMode, m_dates.front());
    // Going back one second from the start of the first unit lands in the unit before it. Unlike
    // growth at the end, days without work are not skipped here.
    const double start = DrawingNetForProject::startOfUnit(unitMode, first - 1.0);
    const double end = DrawingNetForProject::endOfUnit(unitMode, start);
    Period period;
    period.isDrawing = true;
    period.startDate = start;
    period.endDate = end;
    period.widthInWorkHours = cachedHours(mode, start, end);
    m_dates.insert(m_dates.begin(), start);
    m_xs.insert(m_xs.begin(), 0.0);
    m_periods.insert(m_periods.begin(), std::move(period));
    ++m_hoursGeneration;
    rebuildIfAllowed();
}

void TimeAxis::addPeriodToDate(double date)
{
    const double target = DateHelper::addDays(date, 2);
    // Stops at the target, when no further period can be added, or at the growth limit, so the
    // date may still lie beyond the axis afterwards.
    for (int added = 0; !m_periods.empty() && target > m_periods.back().endDate && added < maxPeriodsPerGrowth;
         ++added) {
        if (!growAtEnd())
            break;
    }
}

void TimeAxis::fillMissingViewsReDrawVerticalLinesOnAllScreen(double visibleWidth)
{
    redrawVerticalViewLinesInAllScreen();
    if (m_periods.empty())
        return;
    const double pixelsPerHour = this->pixelsPerHour();
    int withoutWidth = 0;
    for (int added = 0; visibleWidth > pixelsPerHour * m_periods.back().endInHours() && added < maxPeriodsPerGrowth;
         ++added) {
        if (!growAtEnd())
            break;
        // Periods that add no width never fill the view: a calendar without
        // working time ends the growth here.
        withoutWidth = m_periods.back().widthInWorkHours > 0.0 ? 0 : withoutWidth + 1;
        if (withoutWidth >= 64)
            break;
    }
}

// The periods themselves stay, so lookups keep answering from the old layout until the next
// rebuild, while growth at either end does nothing because the date list is empty.
void TimeAxis::resetWidthAndDateArray()
{
    m_xs.clear();
    m_dates.clear();
}

// Takes the last period whose distance is not above the hours, so periods without width are passed
// over: with distances 0, 8, 8 and widths 8, 0, 8, the value 8 gives index 2. A period's end is
// exclusive; negative hours and hours at or past the axis end give -1.
int TimeAxis::periodFrom(double hours) const
{
    const auto after = std::upper_bound(m_periods.begin(), m_periods.end(), hours, [](double h, const Period& p) {
        return h < p.distanceFromStartOfProjectInHours;
    });
    if (after == m_periods.begin())
        return -1;
    const auto holding = std::prev(after);
    return hours < holding->endInHours() ? static_cast<int>(holding - m_periods.begin()) : -1;
}

// Finds the last period starting at or before the date, then checks that the date is not past its
// end. The end is inclusive, and a date in a gap between periods, such as a skipped day, gives -1.
// The remembered index is only a hint: each shortcut checks its bounds and neighbouring starts, so
// a stale one costs time but not correctness.
int TimeAxis::periodFromDate(double date) const
{
    // Bars placed one after the other mostly fall in the period of the one
    // before or the next.
    const int count = static_cast<int>(m_periods.size());
    for (int index : {m_lastPeriod, m_lastPeriod + 1}) {
        if (index >= 0 && index < count) {
            const Period& period = m_periods[static_cast<std::size_t>(index)];
            if (period.startDate <= date && (index + 1 == count || date < m_periods[index + 1].startDate))
                return date <= period.endDate ? index : -1;
        }
    }
    int holding = -1;
    if (m_dates.size() == m_periods.size()) {
        // A bar's end lies a few periods after its start: those are walked
        // before the whole axis is searched.
        const auto from = m_dates.begin() + std::clamp(m_lastPeriod + 2, 0, count);
        // With a last period of 4, indexes 4 and 5 were tried above, so the walk covers starts 6
        // to 13. It is used only if the date is at or after start 5 and before start 14; if none
        // of the walked starts is later than the date, the holder is 13.
        const auto near = from + std::min<std::ptrdiff_t>(8, m_dates.end() - from);
        if (from != m_dates.begin() && from[-1] <= date && (near == m_dates.end() || date < *near)) {
            const auto after = std::find_if(from, near, [date](double start) { return date < start; });
            holding = static_cast<int>(after - m_dates.begin()) - 1;
        } else {
            // The starts side by side: a search that stays in a few cache
            // lines.
            const auto after = std::upper_bound(m_dates.begin(), m_dates.end(), date);
            holding = static_cast<int>(after - m_dates.begin()) - 1;
        }
    } else {
        const auto after = std::upper_bound(m_periods.begin(), m_periods.end(), date,
                                            [](double d, const Period& p) { return d < p.startDate; });
        holding = static_cast<int>(after - m_periods.begin()) - 1;
    }
    if (holding < 0)
        return -1;
    // Stored even when the date turns out to lie in the gap after this period, so the next lookup
    // still begins nearby.
    m_lastPeriod = holding;
    return date <= m_periods[static_cast<std::size_t>(holding)].endDate ? holding : -1;
}

std::optional<double> TimeAxis::hoursForDate(double date) const
{
    const int index = periodFromDate(date);
    if (index < 0)
        return std::nullopt;
    return hoursInPeriod(index, date);
}

double TimeAxis::hoursInPeriod(int index, double date) const
{
    if (index < 0 || index >= static_cast<int>(m_periods.size()))
        return -1.0;
    const Period& period = m_periods[static_cast<std::size_t>(index)];
    // The result is held within the period: with distance 16 and width 8, a date three working
    // hours in gives 19, one before the start 16 and one past the end 24.
    const double inside = date > period.startDate ? totalInPeriod(index, date) : 0.0;
    return period.distanceFromStartOfProjectInHours + std::clamp(inside, 0.0, period.widthInWorkHours);
}

// Expects a valid index, which hoursInPeriod checks. Gives the working hours from the period's
// start to the date, as the difference of two running totals of the line.
double TimeAxis::totalInPeriod(int index, double date) const
{
    const Project* project = m_document ? m_document->project() : nullptr;
    CVTimeLines* lines = project ? project->timeLines() : nullptr;
    if (!lines || !std::isfinite(date))
        return 0.0;
    const Period& period = m_periods[static_cast<std::size_t>(index)];
    // The line counts every change of its days, growth of its window
    // included; its effort lines, which a re-date of an assigned item
    // rebuilds, play no part here.
    const auto lineState = [&] { return std::tuple(static_cast<const void*>(lines), lines->daysChangeCount()); };
    if (lineState() != std::tuple(m_piecesLines, m_piecesChangeCount)) {
        // The saved line state is not updated here. Clearing leaves the requested table unbuilt,
        // so the block below runs, sees the difference and stores the state after the window has
        // grown.
        m_pieces.clear();
        // A line made anew (a plan put back by undo, or opened) holds a year
        // or so: the whole axis is taken into its window in one growth,
        // rather than a year at a time as the bars reach further, each
        // growth walking every item for its effort lines.
        if (static_cast<const void*>(lines) != m_piecesLines && !m_periods.empty())
            lines->workHoursFortimePeriodWithStartWithStartDate(m_periods.front().startDate, m_periods.back().endDate);
    }
    if (m_pieces.size() < m_periods.size())
        m_pieces.resize(m_periods.size());
    PeriodPieces& table = m_pieces[static_cast<std::size_t>(index)];
    // Tables are found by index, but an index can come to mean another period, for instance after
    // one is inserted at the front; comparing the dates catches that.
    if (!table.built || table.startDate != period.startDate || table.endDate != period.endDate) {
        // The engine's window is made to hold the whole period first, as a
        // query up to its end would.
        lines->workHoursFortimePeriodWithStartWithStartDate(period.startDate, period.endDate);
        if (lineState() != std::tuple(m_piecesLines, m_piecesChangeCount)) {
            // The window grew: every table is taken again.
            m_pieces.assign(m_periods.size(), PeriodPieces());
            std::tie(m_piecesLines, m_piecesChangeCount) = lineState();
        }
        // Looked up again because the assign above may have replaced the element that `table`
        // refers to.
        PeriodPieces& fresh = m_pieces[static_cast<std::size_t>(index)];
        fresh = PeriodPieces();
        fresh.built = true;
        fresh.startDate = period.startDate;
        fresh.endDate = period.endDate;
        // Read only after the window query, which can change the days. Each day must hold at least
        // one interval, since back() is called on its intervals here and in the search below.
        const std::vector<CVTimeLineDay>& days = lines->generaTimeLines();
        if (!days.empty())
            fresh.endTotal = days.back().intervals.back().endDuration;
        auto day = std::lower_bound(days.begin(), days.end(), period.startDate,
                                    [](const CVTimeLineDay& d, double at) { return d.intervals.back().end < at; });
        bool after = false;
        for (; day != days.end() && !after; ++day) {
            for (const CVTimeLine& piece : day->intervals) {
                if (piece.end < period.startDate)
                    continue;
                fresh.pieces.push_back({piece.start, piece.end, piece.startDuration});
                // The first piece beyond the period is kept too: a date after the period's last
                // piece then gets the total at which that next piece starts. When there is no such
                // piece, endTotal answers instead.
                if (piece.start > period.endDate) {
                    after = true;
                    break;
                }
            }
        }
        // Comes last because lineTotal reads the pieces and endTotal filled in above.
        fresh.fromTotal = lineTotal(fresh, period.startDate);
    }
    const PeriodPieces& pieces = m_pieces[static_cast<std::size_t>(index)];
    // Say the total at the start is 57600 and the pieces are 9:00 to 12:00 and 13:00 to 17:00. At
    // 14:00 the second piece gives 68400 + 3600 = 72000, so the result is 14400 / 3600 = 4 hours;
    // at 12:30 it gives 68400, which is 3 hours.
    return (lineTotal(pieces, date) - pieces.fromTotal) / 3600.0;
}

double TimeAxis::lineTotal(const PeriodPieces& table, double date)
{
    // The pieces are ascending and do not overlap: the first that ends at
    // or after the date holds it, or is the next one to start.
    const auto piece = std::lower_bound(table.pieces.begin(), table.pieces.end(), date,
                                        [](const Piece& p, double at) { return p.end < at; });
    if (piece == table.pieces.end())
        return table.endTotal;
    return piece->start <= date ? piece->startTotal + (date - piece->start) : piece->startTotal;
}

double TimeAxis::positionDate(int index, double date) const
{
    const double hours = hoursInPeriod(index, date);
    // Distances start at 0, so negative hours can only mean that there is no such period.
    return hours < 0.0 ? -1.0 : pixelsPerHour() * hours;
}

double TimeAxis::getdistanceFromStartOfProjectToDate(double date) const
{
    const int index = periodFromDate(date);
    return index < 0 ? -1.0 : positionDate(index, date);
}

std::optional<double> TimeAxis::dateForPointAtGantView(double x) const
{
    const Project* project = m_document ? m_document->project() : nullptr;
    const double hours = x / pixelsPerHour();
    const int index = periodFrom(hours);
    if (index < 0 || !project)
        return project ? project->startDate() : std::nullopt;
    const Period& period = m_periods[static_cast<std::size_t>(index)];
    CVTimeLines* lines = project->timeLines();
    // The rest of the hours is added as working time from the period's start. At 2 points per
    // hour, x = 38 is 19 hours; in a period at distance 16 that leaves 3 hours, or 10800 seconds.
    const std::optional<double> date =
        lines ? lines->generalAddTimeIntervalWithDuration((hours - period.distanceFromStartOfProjectInHours) * 3600.0,
                                                          period.startDate, false)
              : std::nullopt;
    // Without a line, or when the engine finds no date, the start of the period stands in.
    return date ? date : std::optional<double>(period.startDate);
}

double TimeAxis::contentHours() const
{
    const std::size_t n = m_dates.size();
    // The index read below is n - 2, so at least n - 1 periods must exist; the two lists can
    // differ in length between a reset and the next rebuild.
    if (n < 2 || m_periods.size() + 1 < n)
        return 0.0;
    return m_periods[n - 2].endInHours();
}

QRectF TimeAxis::getFrameForViewtoHours(double hours, int visibleRows, double rowHeight, const QSizeF& visible) const
{
    // The 50 points are added after the maximum, so the frame is always taller than the visible
    // area: 10 rows of 20 in a view 300 high give 350.
    const double height = std::max(visibleRows * rowHeight, visible.height()) + 50.0;
    const double width = std::max(pixelsPerHour() * hours, visible.width());
    return QRectF(0.0, 0.0, width, height);
}
