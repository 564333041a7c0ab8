#include "CalendarAnswers.h"

#include "CVTimeLines.h"
#include "EffortLine.h"
#include "SameBits.h"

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
