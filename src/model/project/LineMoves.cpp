#include "LineMoves.h"

#include "CVTimeLineDay.h"
#include "EffortLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <limits>

namespace {

constexpr double NoAnswer = std::numeric_limits<double>::quiet_NaN();

} // namespace


bool LineMoves::plain(const EffortLine& line)
{
    if (line.isEmpty() || !line.durationRises)
        return false;
    double lastEnd = 0.0;
    bool first = true;
    for (const CVTimeLineValues& day : line.days) {
        for (qint32 i = day.first; i < day.first + day.count; ++i) {
            const EffortLine::Point& point = line.points[static_cast<std::size_t>(i)];
            // Pieces of one day may meet: the engine places a date where they
            // meet on the earlier, as the search by date does. Across days
            // the day would decide.
            const bool inOrder = first || (i == day.first ? lastEnd < point.startDate : lastEnd <= point.startDate);
            if (!(point.startDate < point.endDate) || !inOrder)
                return false;
            if (CVTimeLineDay::dayIndexElement(point.startDate) != day.dayIndex
                || CVTimeLineDay::dayIndexElement(point.endDate) != day.dayIndex)
                return false;
            lastEnd = point.endDate;
            first = false;
        }
    }
    // The days' records must cover the points in order, each once.
    std::size_t expected = 0;
    for (const CVTimeLineValues& day : line.days) {
        if (day.count <= 0 || static_cast<std::size_t>(day.first) != expected)
            return false;
        expected += static_cast<std::size_t>(day.count);
    }
    return expected == line.points.size();
}

void LineMoves::reset(const EffortLine* line, double firstMoment, double lastMoment)
{
    m_line = line;
    m_lastPieces[0] = m_lastPieces[1] = 0;
    m_firstMoment = firstMoment;
    m_lastMoment = lastMoment;
    m_endKept = false;
    m_endHeld = false;
}

double LineMoves::startDuration(std::size_t at) const
{
    return at > 0 ? m_line->points[at - 1].endDuration : 0.0;
}

template <class EndOf>
void LineMoves::Steps::fill(double from, double to, std::size_t pieces, EndOf endOf)
{
    base = from;
    width = pieces > 0 && to > from ? (to - from) / static_cast<double>(pieces) : 1.0;
    if (!(width > 0.0) || !std::isfinite(width))
        width = 1.0;
    perWidth = 1.0 / width;
    first.assign(pieces + 1, 0);
    std::size_t at = 0;
    for (std::size_t step = 0; step < first.size(); ++step) {
        const double start = base + width * static_cast<double>(step);
        while (at < pieces && endOf(at) < start)
            ++at;
        first[step] = static_cast<std::uint32_t>(at);
    }
}

template <class EndOf>
std::size_t LineMoves::Steps::seek(double value, std::size_t pieces, EndOf endOf) const
{
    // Truncated, not floored: below the base every step begins at 0 anyway.
    const double step = (value - base) * perWidth;
    std::size_t at = 0;
    if (step >= static_cast<double>(first.size()))
        at = first.back();
    else if (step > 0.0)
        at = first[static_cast<std::size_t>(step)];
    // The steps only tell where to begin: the ends decide.
    at = std::min(at, pieces - 1);
    while (at > 0 && !(endOf(at - 1) < value))
        --at;
    while (at + 1 < pieces && endOf(at) < value)
        ++at;
    return endOf(at) < value ? pieces : at;
}

void LineMoves::prepare(const EffortLine& line)
{
    const auto& points = line.points;
    const std::size_t count = points.size();
    if (count == 0)
        return;
    m_byDate.fill(points.front().startDate, points.back().endDate, count,
                  [&points](std::size_t i) { return points[i].endDate; });
    m_byTotal.fill(0.0, points.back().endDuration, count,
                   [&points](std::size_t i) { return points[i].endDuration; });
}

std::size_t LineMoves::pieceEndingFrom(double date) const
{
    const auto& points = m_line->points;
    if (!(points.front().startDate <= date && date <= points.back().endDate))
        return NoPiece;
    // The pieces' ends rise: the first piece ending at or after the date is
    // one that does while the piece before it ends before the date.
    if (m_chains) {
        const auto holds = [&points, date](std::size_t at) {
            return at < points.size() && date <= points[at].endDate && (at == 0 || points[at - 1].endDate < date);
        };
        if (holds(m_lastPieces[0]))
            return m_lastPieces[0];
        if (holds(m_lastPieces[1]))
            return m_lastPieces[1];
    }
    return m_byDate.seek(date, points.size(), [&points](std::size_t i) { return points[i].endDate; });
}

std::size_t LineMoves::pieceHolding(double total, std::size_t near) const
{
    const auto& points = m_line->points;
    if (near < points.size() && startDuration(near) < total && total <= points[near].endDuration)
        return near;
    if (near > 0 && near - 1 < points.size() && startDuration(near - 1) < total && total <= points[near - 1].endDuration)
        return near - 1;
    return pieceReaching(total);
}

std::size_t LineMoves::pieceReaching(double total) const
{
    const auto& points = m_line->points;
    return m_byTotal.seek(total, points.size(), [&points](std::size_t i) { return points[i].endDuration; });
}

// As CVTimeLines::forwardPlacement (`forward`): on the piece holding the
// date, else at the start of the next piece; as backwardPlacement: on the
// piece holding it, else at the end of the piece before.
std::optional<LineMoves::Placed> LineMoves::place(double date, bool forward)
{
    const std::size_t at = pieceEndingFrom(date);
    if (at == NoPiece)
        return std::nullopt;
    const auto& points = m_line->points;
    const EffortLine::Point& piece = points[at];
    if (piece.startDate <= date) {
        return forward ? Placed{date, startDuration(at) + (date - piece.startDate), at}
                       : Placed{date, piece.endDuration - (piece.endDate - date), at};
    }
    if (forward)
        return Placed{piece.startDate, startDuration(at), at};
    // The first piece starts at or before the date: a gap lies after another.
    const EffortLine::Point& before = points[at - 1];
    return Placed{before.endDate, before.endDuration, at - 1};
}

// CVTimeLines::addOnLine by duration where it reads the line alone.
double LineMoves::addOrNaN(double amount, double date, bool searchStart)
{
    if (!m_line || !std::isfinite(amount) || !std::isfinite(date) || !inWindow(date) || amount < 0.0)
        return NoAnswer;
    const bool plainEnd = amount == 0.0 && !searchStart && !std::signbit(amount);
    if (plainEnd && m_endKept && std::memcmp(&m_endAskedAt, &date, sizeof date) == 0)
        return m_endKeptAnswer;
    if (plainEnd && m_chains && m_endHeld && std::memcmp(&m_heldAskedAt, &date, sizeof date) == 0) {
        // The end asked before the last one: it becomes the last.
        std::swap(m_heldAskedAt, m_endAskedAt);
        std::swap(m_heldAnswer, m_endKeptAnswer);
        return m_endKeptAnswer;
    }
    const std::optional<Placed> placed = place(date, true);
    if (!placed)
        return NoAnswer;
    // An end asked for at the line's first moment, or nothing to count: the
    // engine looks before the line.
    if (placed->duration == 0.0 && amount == 0.0)
        return NoAnswer;
    const double target = placed->duration + amount;
    const auto& points = m_line->points;
    if (!(target > 0.0) || target > points.back().endDuration)
        return NoAnswer;
    const std::size_t at = pieceHolding(target, placed->at);
    if (at >= points.size() || !(startDuration(at) < target))
        return NoAnswer;
    notePiece(at);
    const EffortLine::Point& piece = points[at];
    const double rest = piece.endDuration - target;
    const double result = piece.endDate - rest;
    if (plainEnd) {
        if (m_chains && m_endKept) {
            m_endHeld = true;
            m_heldAskedAt = m_endAskedAt;
            m_heldAnswer = m_endKeptAnswer;
        }
        m_endKept = true;
        m_endAskedAt = date;
        m_endKeptAnswer = result;
    }
    if (searchStart && rest == 0.0) {
        // Exactly at the end of a stretch, asked for a start: the next one,
        // which past the line's last the engine grows the window for.
        if (at + 1 >= points.size())
            return NoAnswer;
        m_lastPieces[0] = at + 1; // the answer's piece, not the one searched
        return points[at + 1].startDate;
    }
    return result;
}

// CVTimeLines::addOnLine asked for an end, by either measure, where it reads
// the line alone. With effort equal to duration on every piece (the same
// running totals to the bit, one unit per second), the engine's effort
// search looks at the same numbers as its duration search: the placed
// effort is the placed duration, the rest on the piece is the same, and
// both count `piece end - rest` less what lay before the date.
bool LineMoves::addEnd(double amount, double date, Span& span)
{
    if (!m_line || !std::isfinite(amount) || !std::isfinite(date) || !inWindow(date) || !(amount > 0.0))
        return false;
    const std::optional<Placed> placed = place(date, true);
    if (!placed)
        return false;
    const double target = placed->duration + amount;
    const auto& points = m_line->points;
    if (!(target > 0.0) || target > points.back().endDuration)
        return false;
    const std::size_t at = pieceHolding(target, placed->at);
    if (at >= points.size() || !(startDuration(at) < target))
        return false;
    const EffortLine::Point& piece = points[at];
    const double rest = piece.endDuration - target;
    span.valid = placed->date;
    span.result = piece.endDate - rest;
    span.counted = (piece.endDuration - rest) - placed->duration;
    return true;
}

// CVTimeLines::minusOnLine by duration where it reads the line alone.
double LineMoves::minusOrNaN(double amount, double date, bool searchStart)
{
    if (!m_line || !std::isfinite(amount) || !std::isfinite(date) || !inWindow(date) || amount < 0.0)
        return NoAnswer;
    const std::optional<Placed> placed = place(date, false);
    if (!placed)
        return NoAnswer;
    if (amount == 0.0) {
        notePiece(placed->at);
        return placed->date;
    }
    const double target = placed->duration - amount;
    // All the work before the date or more: the engine looks before the line.
    if (!(target > 0.0))
        return NoAnswer;
    const auto& points = m_line->points;
    const std::size_t at = pieceHolding(target, placed->at);
    if (at >= points.size() || !(startDuration(at) < target))
        return NoAnswer;
    notePiece(at);
    const EffortLine::Point& piece = points[at];
    const double into = target - startDuration(at);
    const double result = piece.startDate + into;
    if (searchStart && startDuration(at) + into == piece.endDuration && at + 1 < points.size()) {
        m_lastPieces[0] = at + 1; // the answer's piece, not the one searched
        return points[at + 1].startDate;
    }
    return result;
}

// CVTimeLines::seconds by duration where it reads the line alone.
double LineMoves::secondsOrNaN(double start, double end)
{
    if (!m_line || !std::isfinite(start) || !std::isfinite(end) || !inWindow(start) || !inWindow(end))
        return NoAnswer;
    const std::optional<Placed> from = place(start, true);
    if (!from)
        return NoAnswer;
    const std::optional<Placed> to = place(end, false);
    if (!to)
        return NoAnswer;
    return to->duration - from->duration;
}
