#include "CVTimeLines.h"

#include "DateHelper.h"
#include "NotFound.h"
#include "TimePoint.h"
#include "WorkTimeItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

double startOf(const CVTimeLineEffort& piece, bool byEffort)
{
    return byEffort ? piece.startEffort : piece.startDuration;
}

double endOf(const CVTimeLineEffort& piece, bool byEffort)
{
    return byEffort ? piece.endEffort : piece.endDuration;
}

// Effort turned into duration at a piece's rate. Most pieces yield one unit
// per second, and dividing by one gives the value itself: the division,
// slow beside the rest of a sum, is left out there.
double byRate(double effort, double coefficient)
{
    return coefficient == 1.0 ? effort : effort / coefficient;
}

quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A slot of a table of 2^`bits` entries, from the high bits of a product
// that spreads the low bits of the key (time points are mostly whole seconds).
std::size_t slotOf(quint64 key, int bits)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

} // namespace

void CVTimeLines::checkKeptConfiguration() const
{
    const quint64 configuration = DateHelper::configurationCount();
    if (configuration == m_keptConfiguration)
        return;
    m_keptConfiguration = configuration;
    m_keptPositions.fill(KeptPosition{});
}

QString CVTimeLines::getID(const WorkTimeItem* item) const
{
    if (!item)
        return QStringLiteral("None");
    std::optional<QString> key = item->effortLineID();
    return (key && !key->isEmpty()) ? std::move(*key) : QStringLiteral("None");
}

bool CVTimeLines::validUpdateLine(const QString& key, const EffortLine* line, std::optional<double> date) const
{
    Q_UNUSED(key);
    if (!line)
        return true;
    const bool overCurrentWindow = line->built && !m_days.empty() && line->builtFirstDay == m_days.front().date
        && line->builtLastDay == m_days.back().date;
    // An empty line built over the window as it is now would be built empty again.
    if (line->isEmpty())
        return !overCurrentWindow;
    if (!line->window.start || !line->window.end)
        return true;
    const double firstRecord = line->days.front().date;
    const double lastRecord = line->days.back().date;
    if (*line->window.start > firstRecord || *line->window.end < lastRecord)
        return true;
    if (m_days.empty())
        return false;
    const double generalFirst = m_days.front().date;
    const double generalLast = m_days.back().date;
    // Built over the window as it is now: a rebuild would give the same line.
    if (overCurrentWindow)
        return false;
    if (std::abs(DateHelper::daysBetween(*line->window.start, generalFirst)) >= 6
        || std::abs(DateHelper::daysBetween(*line->window.end, generalLast)) >= 6)
        return true;
    if (!date)
        return false;
    return firstRecord > *date || lastRecord < *date;
}

const EffortLine& CVTimeLines::prepareLine(const WorkTimeItem* item, const QString& key, double date)
{
    holdsDate(date);
    const EffortLine* line = findLine(key);
    if (line && m_lineCache.settled && m_lineCache.line == line)
        return *line;
    if (validUpdateLine(key, line, date)) {
        renewCalendarLineWithTask(item, key);
    } else if (line && !key.isEmpty()) {
        // validUpdateLine answers false for every date then.
        m_lineCache.settled = m_lineCache.line == line && !line->isEmpty() && line->built && line->window.start
            && line->window.end && *line->window.start <= line->days.front().date
            && *line->window.end >= line->days.back().date && !m_days.empty()
            && line->builtFirstDay == m_days.front().date && line->builtLastDay == m_days.back().date;
        return *line;
    }
    return getValuesLine(key);
}

const EffortLine* CVTimeLines::readyLine(const QString& key) const
{
    if (m_days.empty())
        return nullptr;
    const auto found = m_lines.constFind(key.isEmpty() ? QStringLiteral("None") : key);
    if (found == m_lines.constEnd() || !found.value())
        return nullptr;
    const EffortLine& line = *found.value();
    // prepareLine keeps such a line whatever the date (validUpdateLine).
    const bool ready = !line.isEmpty() && line.built && line.window.start && line.window.end
        && *line.window.start <= line.days.front().date && *line.window.end >= line.days.back().date
        && line.builtFirstDay == m_days.front().date && line.builtLastDay == m_days.back().date;
    return ready ? &line : nullptr;
}

std::optional<std::pair<double, double>> CVTimeLines::windowMoments() const
{
    if (m_days.empty())
        return std::nullopt;
    return std::make_pair(m_firstMoment, m_lastMoment);
}

CVTimeLines::LinePosition CVTimeLines::searchLineIndexWithDate(double date, const EffortLine& line) const
{
    KeptPosition& kept = m_keptPositions[slotOf(bitsOf(date), 6)];
    if (kept.line == &line && kept.changeCount == m_changeCount && kept.date == date)
        return kept.position;
    const qint64 day = line.dayPosition(CVTimeLineDay::dayIndexElement(date));
    const LinePosition position =
        day < 0 ? LinePosition{NotFound, NotFound} : LinePosition{day, line.searchIndex(day, date)};
    kept = KeptPosition{&line, date, m_changeCount, position};
    return position;
}

void CVTimeLines::keepAnswerPosition(const EffortLine& line, double date, qint64 day, qint64 piece) const
{
    const auto dayCount = static_cast<qint64>(line.days.size());
    if (day < 0 || day + 1 >= dayCount || piece < 0 || piece >= line.pieceCount(day))
        return;
    const qint64 first = line.days[static_cast<std::size_t>(day)].first;
    const EffortLine::Point& at = line.points[static_cast<std::size_t>(first + piece)];
    // The first piece of the day that holds the date, as the search takes.
    if (!(at.startDate <= date && date <= at.endDate))
        return;
    if (piece > 0 && !(line.points[static_cast<std::size_t>(first + piece - 1)].endDate < date))
        return;
    // Only on a line whose day keys are this zone's day starts: then, as day
    // starts lie 23 to 25 hours apart, a next record less than 40 hours on
    // is the very next day, and the dates between are on the record's day.
    // The day is told from the whole millisecond, as the search's day start
    // reads the date: a date under half a millisecond before midnight is on
    // the next day there.
    const quint64 configuration = DateHelper::configurationCount();
    if (line.dayStartsCheckedAt != m_changeCount || line.dayStartsConfiguration != configuration) {
        line.dayStartsCheckedAt = m_changeCount;
        line.dayStartsConfiguration = configuration;
        line.dayStartsHold = std::all_of(line.days.begin(), line.days.end(), [](const CVTimeLineValues& record) {
            return CVTimeLineDay::dayIndexElement(TimePoint::fromUnixSeconds(record.dayIndex)) == record.dayIndex;
        });
    }
    if (!line.dayStartsHold)
        return;
    const double dayKey = line.days[static_cast<std::size_t>(day)].dayIndex;
    const double nextKey = line.days[static_cast<std::size_t>(day + 1)].dayIndex;
    const auto ms = static_cast<double>(TimePoint::toUnixMilliseconds(date));
    if (!(dayKey * 1000.0 <= ms && ms < nextKey * 1000.0 && nextKey - dayKey < 40 * 3600.0))
        return;
    m_keptPositions[slotOf(bitsOf(date), 6)] = KeptPosition{&line, date, m_changeCount, LinePosition{day, piece}};
}

std::optional<qint64> CVTimeLines::dayKeySearch(const EffortLine& line, double dayKey) const
{
    // The record whose range (previous day key, own day key] holds the key:
    // the next day with work for a day without work.
    const qint64 found =
        lowerBoundByDayKey(line.days, dayKey, [](const CVTimeLineValues& day) { return day.dayIndex; });
    if (found == static_cast<qint64>(line.days.size()))
        return std::nullopt;
    return found;
}

CVTimeLines::LinePosition CVTimeLines::searchLineIndex(const EffortLine& line, qint64 low, qint64 high, double value,
                                                       Measure measure, qint64 near) const
{
    const bool byEffort = measure == Measure::Effort;
    if (low > high)
        return {NotFound, NotFound};
    if (byEffort ? line.effortRises : line.durationRises) {
        // Totals that rise strictly are held by at most one day, the first
        // whose end reaches the value: found by steps growing away from the
        // day near it, which the binary search below would find as well.
        const auto reaches = [&](qint64 day) { return !(line.dayEndValue(day, byEffort) < value); };
        qint64 from = std::clamp(near, low, high);
        qint64 to = from;
        qint64 step = 1;
        if (reaches(from)) {
            for (;; step *= 2) {
                const qint64 probe = to - step;
                if (probe < low) {
                    from = low;
                    break;
                }
                if (!reaches(probe)) {
                    from = probe + 1;
                    break;
                }
                to = probe;
            }
        } else {
            const qint64 origin = from;
            from = origin + 1;
            for (;; step *= 2) {
                const qint64 probe = origin + step;
                if (probe >= high) {
                    to = high;
                    break;
                }
                if (reaches(probe)) {
                    to = probe;
                    break;
                }
                from = probe + 1;
            }
        }
        while (from < to) {
            const qint64 middle = from + (to - from) / 2;
            if (reaches(middle))
                to = middle;
            else
                from = middle + 1;
        }
        if (from > high || !reaches(from) || !(line.dayStartValue(from, byEffort) < value))
            return {NotFound, NotFound};
        return {from, byEffort ? line.searchIndexWithEffort(from, value)
                               : line.searchIndexDurationWithDuration(from, value)};
    }
    while (low <= high) {
        const qint64 probe = high - (high - low) / 2;
        const double first = line.dayStartValue(probe, byEffort);
        const double last = line.dayEndValue(probe, byEffort);
        if (first < value && value <= last)
            return {probe, byEffort ? line.searchIndexWithEffort(probe, value)
                                    : line.searchIndexDurationWithDuration(probe, value)};
        if (value > last)
            low = probe + 1;
        else
            high = probe - 1;
    }
    return {NotFound, NotFound};
}

std::optional<CVTimeLines::Placement> CVTimeLines::forwardPlacement(const EffortLine& line, LinePosition position,
                                                                    double date) const
{
    if (line.isEmpty())
        return std::nullopt;
    if (position.day == NotFound) {
        const std::optional<qint64> day = dayKeySearch(line, CVTimeLineDay::dayIndexElement(date));
        if (!day)
            return std::nullopt; // after the line's last day with work
        const CVTimeLineEffort piece = line.firstPiece(*day);
        return Placement{piece.startDate, piece.startDuration, piece.startEffort, *day};
    }
    if (position.piece == NotFound) {
        const qint64 next = line.searchavAilableDateIndex(position.day, date);
        CVTimeLineEffort piece = line.piece(position.day, next);
        if (piece.startDate < date) {
            if (next + 1 < line.pieceCount(position.day))
                piece = line.piece(position.day, next + 1);
            else if (position.day + 1 < static_cast<qint64>(line.days.size()))
                piece = line.firstPiece(position.day + 1);
            else
                return std::nullopt;
        }
        return Placement{piece.startDate, piece.startDuration, piece.startEffort, position.day};
    }
    const CVTimeLineEffort piece = line.piece(position.day, position.piece);
    const double into = date - piece.startDate;
    return Placement{date, piece.startDuration + into, piece.startEffort + piece.coefficientDurationEffort * into,
                     position.day};
}

std::optional<CVTimeLines::Placement> CVTimeLines::backwardPlacement(const EffortLine& line, LinePosition position,
                                                                     double date) const
{
    if (line.isEmpty())
        return std::nullopt;
    if (position.day == NotFound) {
        const std::optional<qint64> day = dayKeySearch(line, CVTimeLineDay::dayIndexElement(date));
        const qint64 last = static_cast<qint64>(line.days.size()) - 1;
        if (day && *day == 0)
            return std::nullopt; // before the line's first day with work
        // After the line's last day with work: no work lies between, so the
        // end of the line is the last working moment.
        const qint64 previous = day ? *day - 1 : last;
        const CVTimeLineEffort piece = line.lastPiece(previous);
        return Placement{piece.endDate, piece.endDuration, piece.endEffort, previous};
    }
    if (position.piece == NotFound) {
        const qint64 next = line.searchavAilableDateIndex(position.day, date);
        CVTimeLineEffort piece = line.piece(position.day, next);
        qint64 day = position.day;
        if (piece.startDate > date) {
            if (next > 0) {
                piece = line.piece(position.day, next - 1);
            } else if (position.day > 0) {
                day = position.day - 1;
                piece = line.lastPiece(day);
            } else {
                return std::nullopt;
            }
        }
        return Placement{piece.endDate, piece.endDuration, piece.endEffort, day};
    }
    const CVTimeLineEffort piece = line.piece(position.day, position.piece);
    const double before = piece.endDate - date;
    return Placement{date, piece.endDuration - before, piece.endEffort - piece.coefficientDurationEffort * before,
                     position.day};
}

LineResult CVTimeLines::addOnLine(const WorkTimeItem* item, double amount, double date, bool searchStartDate,
                                  Measure measure)
{
    const bool byEffort = measure == Measure::Effort;
    const auto echo = [&](std::optional<double> valid) {
        return LineResult{valid, std::nullopt, byEffort ? 0.0 : amount, byEffort ? amount : 0.0};
    };
    // Nothing can be reached from a date or by an amount that is not a number.
    if (!std::isfinite(amount) || !std::isfinite(date))
        return echo(std::nullopt);
    checkKeptConfiguration();
    const QString key = getID(item);
    const EffortLine* line = &prepareLine(item, key, date);
    const auto rebuild = [&] {
        renewCalendarLineWithTask(item, key);
        line = &getValuesLine(key);
    };
    if (line->isEmpty())
        return echo(std::nullopt);
    const double perSecond = byEffort ? line->effortPerSecondAtMost : 1.0;
    const bool weekWorks = weekWorksFor(*line);

    std::optional<Placement> placed = forwardPlacement(*line, searchLineIndexWithDate(date, *line), date);
    if (!placed) {
        // After the line's last working moment: look further ahead.
        const bool found = growForward([&] {
            rebuild();
            placed = forwardPlacement(*line, searchLineIndexWithDate(date, *line), date);
            return placed.has_value();
        }, weekWorks);
        if (!found)
            return echo(std::nullopt);
    }
    if (amount == 0.0 && !searchStartDate && (byEffort ? placed->effort : placed->duration) == 0.0) {
        // An end asked for at the line's first working moment is the end of
        // the working time before it, as on a line built further back: the
        // answer must not depend on how far the line reaches.
        growBackward([&] {
            rebuild();
            placed = forwardPlacement(*line, searchLineIndexWithDate(date, *line), date);
            return placed && (byEffort ? placed->effort : placed->duration) > 0.0;
        }, weekWorks);
        if (!placed)
            return echo(std::nullopt);
    }
    const double valid = placed->date;
    const double d0 = placed->duration;
    const double e0 = placed->effort;
    const double target = (byEffort ? e0 : d0) + amount;
    if (amount == 0.0 && target == 0.0) {
        const double first = line->piece(0).startDate;
        return LineResult{first, first, 0.0, 0.0};
    }

    qint64 dayPosition = placed->day;
    const auto lineEnd = [&] { return endOf(line->piece(static_cast<qint64>(line->points.size()) - 1), byEffort); };
    if (target > lineEnd()) {
        // What the window can still gain is known beforehand: more than that is
        // never reached, however far it grows.
        if (!canGain(target - lineEnd(), perSecond, true, weekWorks))
            return echo(valid);
        const bool reached = growForward([&] {
            rebuild();
            return target <= lineEnd();
        }, weekWorks);
        if (!reached)
            return echo(valid);
        dayPosition = searchLineIndexWithDate(valid, *line).day;
        if (dayPosition == NotFound)
            dayPosition = 0;
    }

    const qint64 lastDay = static_cast<qint64>(line->days.size()) - 1;
    const LinePosition held =
        searchLineIndex(*line, std::max<qint64>(dayPosition - 1, 0), lastDay, target, measure, dayPosition);
    if (held.day == NotFound || held.piece == NotFound)
        return echo(valid);
    const CVTimeLineEffort piece = line->piece(held.day, held.piece);
    const double rest = byEffort ? byRate(piece.endEffort - target, piece.coefficientDurationEffort)
                                 : piece.endDuration - target;
    double result = piece.endDate - rest;
    double counted = byEffort ? piece.endDuration - rest : piece.endEffort - piece.coefficientDurationEffort * rest;
    if (searchStartDate && rest == 0.0) {
        // Exactly at the end of a stretch, asked for a start: the next one.
        const bool lastOfDay = held.piece + 1 == line->pieceCount(held.day);
        if (lastOfDay && held.day == lastDay)
            growForward([&] {
                rebuild();
                return static_cast<qint64>(line->days.size()) > held.day + 1;
            }, weekWorks);
        std::optional<CVTimeLineEffort> next;
        if (!lastOfDay)
            next = line->piece(held.day, held.piece + 1);
        else if (held.day + 1 < static_cast<qint64>(line->days.size()))
            next = line->firstPiece(held.day + 1);
        if (next) {
            result = next->startDate;
            counted = byEffort ? next->startDuration : next->startEffort;
            if (lastOfDay)
                keepAnswerPosition(*line, result, held.day + 1, 0);
            else
                keepAnswerPosition(*line, result, held.day, held.piece + 1);
        }
    } else {
        keepAnswerPosition(*line, result, held.day, held.piece);
    }
    return byEffort ? LineResult{valid, result, counted - d0, amount} : LineResult{valid, result, amount, counted - e0};
}

LineResult CVTimeLines::minusOnLine(const WorkTimeItem* item, double amount, double date, bool searchStartDate,
                                    Measure measure)
{
    const bool byEffort = measure == Measure::Effort;
    const auto echo = [&](std::optional<double> valid) {
        return LineResult{valid, std::nullopt, byEffort ? 0.0 : amount, byEffort ? amount : 0.0};
    };
    if (!std::isfinite(amount) || !std::isfinite(date))
        return echo(std::nullopt);
    checkKeptConfiguration();
    const QString key = getID(item);
    const EffortLine* line = &prepareLine(item, key, date);
    const auto rebuild = [&] {
        renewCalendarLineWithTask(item, key);
        line = &getValuesLine(key);
    };

    if (line->isEmpty())
        return echo(std::nullopt);
    const double perSecond = byEffort ? line->effortPerSecondAtMost : 1.0;
    const bool weekWorks = weekWorksFor(*line);
    std::optional<Placement> placed;
    double target = 0.0;
    // Growth in front moves every position: the date is placed again each time.
    const auto place = [&] {
        placed = backwardPlacement(*line, searchLineIndexWithDate(date, *line), date);
        if (placed)
            target = (byEffort ? placed->effort : placed->duration) - amount;
        return placed.has_value();
    };
    if (!place() && !growBackward([&] {
            rebuild();
            return place();
        }, weekWorks))
        return echo(std::nullopt);
    if (amount == 0.0)
        return LineResult{placed->date, placed->date, 0.0, 0.0};
    const double placedDate = placed->date;
    if (target < 0.0 && !canGain(-target, perSecond, false, weekWorks))
        return echo(placedDate);
    if (target < 0.0 && !growBackward([&] {
            rebuild();
            return place() && target >= 0.0;
        }, weekWorks))
        return echo(placedDate);

    // All the work before the date, asked for an end: the end of the working
    // time before the line's first moment, as on a line built further back.
    if (target == 0.0 && !searchStartDate)
        growBackward([&] {
            rebuild();
            return place() && target > 0.0;
        }, weekWorks);
    const double valid = placed->date;
    const double d0 = placed->duration;
    const double e0 = placed->effort;
    double result = 0.0;
    double counted = 0.0;
    if (target == 0.0) {
        // All the work before the date: back to the line's first working moment.
        result = line->piece(0).startDate;
    } else {
        const qint64 lastDay = static_cast<qint64>(line->days.size()) - 1;
        const LinePosition held = searchLineIndex(*line, 0, lastDay, target, measure, placed->day);
        if (held.day == NotFound || held.piece == NotFound)
            return echo(valid);
        const CVTimeLineEffort piece = line->piece(held.day, held.piece);
        const double into = byEffort ? byRate(target - piece.startEffort, piece.coefficientDurationEffort)
                                     : target - piece.startDuration;
        result = piece.startDate + into;
        counted = byEffort ? piece.startDuration + into : piece.startEffort + piece.coefficientDurationEffort * into;
        const bool atEnd = byEffort ? counted == piece.endDuration : piece.startDuration + into == piece.endDuration;
        if (searchStartDate && atEnd) {
            if (held.piece + 1 < line->pieceCount(held.day))
                result = line->piece(held.day, held.piece + 1).startDate;
            else if (held.day + 1 < static_cast<qint64>(line->days.size()))
                result = line->firstPiece(held.day + 1).startDate;
        }
    }
    return byEffort ? LineResult{valid, result, d0 - counted, amount} : LineResult{valid, result, amount, e0 - counted};
}

LineResult CVTimeLines::addWorkTimeIntervalDuration(const WorkTimeItem* item, double duration, double date,
                                                    bool searchStartDate, bool validIsStartDate)
{
    Q_UNUSED(validIsStartDate);
    return addOnLine(item, duration, date, searchStartDate, Measure::Duration);
}

LineResult CVTimeLines::addWorkTimeIntervalEffort(const WorkTimeItem* item, double effort, double date,
                                                  bool searchStartDate, bool validIsStartDate)
{
    Q_UNUSED(validIsStartDate);
    return addOnLine(item, effort, date, searchStartDate, Measure::Effort);
}

LineResult CVTimeLines::minusWorkTimeIntervalDuration(const WorkTimeItem* item, double duration, double date,
                                                      bool searchStartDate, bool validIsStartDate)
{
    Q_UNUSED(validIsStartDate);
    return minusOnLine(item, duration, date, searchStartDate, Measure::Duration);
}

LineResult CVTimeLines::minusWorkTimeIntervalEffort(const WorkTimeItem* item, double effort, double date,
                                                    bool searchStartDate, bool validIsStartDate)
{
    Q_UNUSED(validIsStartDate);
    return minusOnLine(item, effort, date, searchStartDate, Measure::Effort);
}

IntervalResult CVTimeLines::seconds(const WorkTimeItem* item, std::optional<double> startDate,
                                    std::optional<double> endDate)
{
    if (!startDate || !endDate || !std::isfinite(*startDate) || !std::isfinite(*endDate))
        return {};
    checkKeptConfiguration();
    const QString key = getID(item);
    holdsDate(*startDate);
    holdsDate(*endDate);
    const EffortLine& line = prepareLine(item, key, *startDate);
    if (line.isEmpty())
        return {};
    // Past either end of the line no work lies between the date and the line,
    // so its first or last position is exact there.
    const std::optional<Placement> from = forwardPlacement(line, searchLineIndexWithDate(*startDate, line), *startDate);
    const std::optional<Placement> to = backwardPlacement(line, searchLineIndexWithDate(*endDate, line), *endDate);
    const CVTimeLineEffort last = line.piece(static_cast<qint64>(line.points.size()) - 1);
    const double da = from ? from->duration : last.endDuration;
    const double ea = from ? from->effort : last.endEffort;
    const double db = to ? to->duration : 0.0;
    const double eb = to ? to->effort : 0.0;
    return {db - da, eb - ea};
}

qint64 CVTimeLines::workSeconds(const WorkTimeItem* item, std::optional<double> startDate,
                                std::optional<double> endDate)
{
    if (!startDate || !endDate)
        return 0;
    const double duration = seconds(item, startDate, endDate).duration;
    if (!std::isfinite(duration))
        return 0;
    return static_cast<qint64>(std::trunc(duration));
}
