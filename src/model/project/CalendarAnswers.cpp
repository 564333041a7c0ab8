#include "CalendarAnswers.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "EffortLine.h"
#include "LineMoves.h"
#include "SameBits.h"

#include <algorithm>

CalendarAnswers::CalendarAnswers() = default;
CalendarAnswers::~CalendarAnswers() = default;

LineResult CalendarAnswers::addDuration(CVTimeLines& lines, const WorkTimeItem* item, const QString& key,
                                        double amount, double date, bool searchStartDate)
{
    const quint64 before = lines.changeCount();
    if (m_added.lines == &lines && m_added.changeCount == before && m_added.searchStartDate == searchStartDate
        && sameBits(m_added.amount, amount) && sameBits(m_added.date, date) && m_added.key == key)
        return m_added.result;
    const LineResult result = lines.addWorkTimeIntervalDuration(item, amount, date, searchStartDate, true);
    // A question that grew the window or built a line again may be answered
    // otherwise the next time: not kept.
    if (lines.changeCount() == before)
        m_added = Added{&lines, before, key, amount, date, searchStartDate, result};
    return result;
}

bool CalendarAnswers::effortIsDuration(CVTimeLines& lines, const QString& key)
{
    // Keys of too many lines seen over a long session are let go at once.
    constexpr qsizetype MostKept = 1024;
    if (m_plainLines != &lines || m_plain.size() > MostKept) {
        m_plain.clear();
        m_lastPlain = Plain{};
        m_plainLines = &lines;
    }
    const EffortLine& line = lines.getValuesLine(key);
    // Stamps name one set of records across all lines: the line asked last
    // time, still as it was, is known without looking its key up.
    if (line.stamp != 0 && line.stamp == m_lastPlain.stamp)
        return m_lastPlain.plain;
    const auto known = m_plain.constFind(key);
    if (known != m_plain.constEnd() && known->stamp == line.stamp) {
        m_lastPlain = *known;
        return known->plain;
    }
    // The totals of both measures are then the same sums, a piece's effort
    // divided by its duration is exactly 1, and the searches by either
    // measure look at the same numbers.
    bool plain = line.effortPerSecondAtMost == 1.0 && line.effortRises == line.durationRises;
    for (const EffortLine::Point& point : line.points) {
        if (!plain)
            break;
        plain = sameBits(point.endEffort, point.endDuration) && point.coefficientDurationEffort == 1.0;
    }
    m_plain.insert(key, Plain{line.stamp, plain});
    m_lastPlain = Plain{line.stamp, plain};
    return plain;
}

bool CalendarAnswers::endsLine(const CVTimeLines& lines, const QString& key, double date)
{
    const EffortLine& line = lines.getValuesLine(key);
    return line.points.empty() || !(date < line.points.back().endDate);
}

LineMoves* CalendarAnswers::plainMoves(CVTimeLines& lines, const QString& key)
{
    if (!m_plainMovesAllowed)
        return nullptr;
    const quint64 count = lines.changeCount();
    const quint64 configuration = DateHelper::configurationCount();
    if (m_movesAsked.lines == &lines && m_movesAsked.changeCount == count && m_movesAsked.configuration == configuration
        && m_movesAsked.key == key)
        return m_movesAsked.moves;
    // Records read under another configuration may place days otherwise;
    // lines gone are let go once they pile up, at a new change count only:
    // moves handed out under the count a caller still reads stay whole. Other
    // time lines or another date configuration let every prepared line go
    // at once: no re-date changes either while it reads moves.
    constexpr std::size_t MostPrepared = 32;
    if (m_preparedLines != &lines || m_preparedConfiguration != configuration
        || (m_prepared.size() > MostPrepared && m_movesAsked.changeCount != count)) {
        m_prepared.clear();
        m_preparedLines = &lines;
        m_preparedConfiguration = configuration;
    }
    LineMoves* moves = nullptr;
    const EffortLine* line = lines.readyLine(key);
    const std::optional<std::pair<double, double>> moments = lines.windowMoments();
    if (line && line->stamp != 0 && moments && effortIsDuration(lines, key)) {
        auto known = std::find_if(m_prepared.begin(), m_prepared.end(),
                                  [line](const auto& entry) { return entry.first == line->stamp; });
        if (known == m_prepared.end()) {
            std::unique_ptr<LineMoves> made;
            if (LineMoves::plain(*line)) {
                made = std::make_unique<LineMoves>();
                made->prepare(*line);
            }
            m_prepared.emplace_back(line->stamp, std::move(made));
            known = m_prepared.end() - 1;
        }
        moves = known->second.get();
        if (moves)
            moves->reset(line, moments->first, moments->second);
    }
    // Asking whether effort is duration reads the line and changes nothing:
    // the count is the one the moves were taken under.
    m_movesAsked = MovesAsked{&lines, lines.changeCount(), configuration, key, moves};
    return lines.changeCount() == count ? moves : nullptr;
}
