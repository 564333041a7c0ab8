#include "CVTimeLineDay.h"

#include "DateHelper.h"
#include "NotFound.h"
#include "TimePoint.h"
#include "WorkTimeItem.h"
#include "WorkTimeProject.h"
#include "WorkTimeStaff.h"

#include <charconv>
#include <cmath>

qint64 CVTimeLineDay::searchIndex(double date) const
{
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        if (intervals[i].start <= date && date <= intervals[i].end)
            return static_cast<qint64>(i);
    }
    return NotFound;
}

qint64 CVTimeLineDay::searchavAilableDateIndex(double date) const
{
    const auto n = static_cast<qint64>(intervals.size());
    if (n == 0)
        return NotFound;
    if (date <= intervals.front().start)
        return 0;
    if (date >= intervals.back().end)
        return n - 1;
    if (n == 1)
        return 0;
    for (qint64 i = 0; i + 1 < n; ++i) {
        if (intervals[i].end <= date && date <= intervals[i + 1].start)
            return i + 1;
    }
    return NotFound;
}

qint64 CVTimeLineDay::searchIndexWithDuration(double runningTotal) const
{
    qint64 low = 0;
    qint64 high = static_cast<qint64>(intervals.size()) - 1;
    while (low <= high) {
        const qint64 middle = high - (high - low) / 2;
        const CVTimeLine& piece = intervals[middle];
        if (piece.startDuration < runningTotal && runningTotal <= piece.endDuration)
            return middle;
        if (runningTotal <= piece.endDuration)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return NotFound;
}

double CVTimeLineDay::dayIndexElement(double date)
{
    return TimePoint::toUnixSeconds(DateHelper::startOfDay(date));
}

QString CVTimeLineDay::unitsText(double value)
{
    // Whole numbers are written out in full ("100000.0", not "1e+05").
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(value)) + QLatin1String(".0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QLatin1String(".0");
    return text;
}

QString CVTimeLineDay::idEffortTimeLineWithTask(const WorkTimeItem* item, const WorkTimeProject* project)
{
    if (!item || !project)
        return QStringLiteral("None");
    return idEffortTimeLineWithResources(item->resources(), project);
}

QString CVTimeLineDay::idEffortTimeLineWithResources(const std::map<qint64, double>& resources,
                                                     const WorkTimeProject* project)
{
    QString key;
    if (project) {
        for (const auto& [id, amount] : resources) {
            const WorkTimeStaff* staff = project->staffFromID(id);
            if (!staff)
                continue;
            const double units = amount < staff->unit() ? amount : staff->unit();
            key += QLatin1Char('|') + QString::number(id) + QLatin1Char('.') + unitsText(units) + QLatin1Char('|');
        }
    }
    return key.isEmpty() ? QStringLiteral("None") : key;
}
