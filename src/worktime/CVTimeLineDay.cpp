#include "CVTimeLineDay.h"

#include "DateHelper.h"
#include "NotFound.h"
#include "TimePoint.h"
#include "WorkTimeItem.h"
#include "WorkTimeProject.h"
#include "WorkTimeStaff.h"

#include <QVarLengthArray>

#include <algorithm>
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

namespace {

// Appends the text of unitsText to `out`, which has room for 64 more
// characters (a whole number written out is at most 20, a double's
// shortest form at most 24).
char* appendUnits(char* out, double value)
{
    // Whole numbers are written out in full ("100000.0", not "1e+05").
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9007199254740992.0) {
        out = std::to_chars(out, out + 24, static_cast<qint64>(value)).ptr;
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    char* const start = out;
    out = std::to_chars(out, out + 62, value).ptr;
    // A plain decimal without a point gets ".0"; an exponent, "nan" and
    // "inf" stay as they are.
    if (std::none_of(start, out, [](char c) { return c == '.' || c == 'e' || c == 'n' || c == 'i'; })) {
        *out++ = '.';
        *out++ = '0';
    }
    return out;
}

} // namespace

QString CVTimeLineDay::unitsText(double value)
{
    char buffer[64];
    return QString::fromLatin1(buffer, static_cast<qsizetype>(appendUnits(buffer, value) - buffer));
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
    // Each person as "|<id>.<units>|", written as Latin-1 into one buffer
    // and made a string once: a group's key is asked for at every re-date.
    // An id takes at most 20 characters, the units at most 64 with room to
    // spare, so each entry has room for 90.
    constexpr qsizetype entryRoom = 90;
    QVarLengthArray<char, 512> text;
    if (project) {
        for (const auto& [id, amount] : resources) {
            const WorkTimeStaff* staff = project->staffFromID(id);
            if (!staff)
                continue;
            const double units = amount < staff->unit() ? amount : staff->unit();
            const qsizetype used = text.size();
            text.resize(used + entryRoom);
            char* out = text.data() + used;
            *out++ = '|';
            out = std::to_chars(out, out + 20, id).ptr;
            *out++ = '.';
            out = appendUnits(out, units);
            *out++ = '|';
            text.resize(out - text.data());
        }
    }
    if (text.empty())
        return QStringLiteral("None");
    return QString::fromLatin1(text.data(), text.size());
}
