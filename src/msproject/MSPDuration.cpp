#include "MSPDuration.h"

#include <QStringList>

#include <cmath>

namespace {

struct Scanned {
    double years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Reads numbers followed by their designator: in the date part Y, M and D,
// in the time part H, M and S. A later number for a designator replaces an
// earlier one; a number followed by another character is dropped.
void scan(const QString& part, bool timePart, Scanned& into)
{
    qsizetype i = 0;
    const qsizetype size = part.size();
    while (i < size) {
        const QChar c = part.at(i);
        if (c == u'P' || c == u'T') {
            ++i;
            continue;
        }
        qsizetype j = i;
        if (part.at(j) == u'-' || part.at(j) == u'+')
            ++j;
        const qsizetype digitsFrom = j;
        while (j < size && part.at(j).isDigit() && part.at(j).unicode() < 128)
            ++j;
        if (j < size && part.at(j) == u'.') {
            ++j;
            while (j < size && part.at(j).isDigit() && part.at(j).unicode() < 128)
                ++j;
        }
        if (j == digitsFrom || (j == digitsFrom + 1 && part.at(digitsFrom) == u'.')) {
            ++i;
            continue;
        }
        // Parsed as a double: a run of digits of any length cannot overflow,
        // and the total is bounded before it becomes an integer.
        const double value = part.mid(i, j - i).toDouble();
        if (j >= size) {
            i = j;
            continue;
        }
        const QChar designator = part.at(j);
        i = j + 1;
        if (!timePart) {
            if (designator == u'Y')
                into.years = value;
            else if (designator == u'M')
                into.months = value;
            else if (designator == u'D')
                into.days = value;
        } else {
            if (designator == u'H')
                into.hours = value;
            else if (designator == u'M')
                into.minutes = value;
            else if (designator == u'S')
                into.seconds = value;
        }
    }
}

} // namespace

QString MSPDuration::durationText(double seconds, MSPLog* log)
{
    if (!std::isfinite(seconds) || std::abs(seconds) > double(MaxSeconds)) {
        logLine(log, QStringLiteral("A duration of %1 seconds is out of range and is written as 0.").arg(seconds));
        seconds = 0;
    }
    const qint64 whole = qint64(std::trunc(std::abs(seconds)));
    return durationText(0, 0, 0, whole / 3600, whole / 60 % 60, whole % 60, seconds < 0 && whole > 0);
}

QString MSPDuration::durationText(qint64 years, qint64 months, qint64 days, qint64 hours, qint64 minutes,
                                  qint64 seconds, bool negative)
{
    // In double so that no component can overflow; plans never come near
    // where it would round.
    const double allHours = double(years) * 8760 + double(months) * 720 + double(days) * 24 + double(hours);
    QString text;
    text.reserve(24);
    text += negative ? QLatin1String("-PT") : QLatin1String("PT");
    // Whole numbers of the usual size without the slower floating-point form.
    if (std::abs(allHours) < 1e15)
        text += QString::number(qint64(allHours));
    else
        text += QString::number(allHours, 'f', 0);
    text += u'H';
    text += QString::number(minutes);
    text += u'M';
    text += QString::number(seconds);
    text += u'S';
    return text;
}

std::optional<qint64> MSPDuration::intervalFromTimeIntervalString(const QString& text, MSPLog* log)
{
    QString rest = text;
    double sign = 1;
    if (rest.startsWith(u'-')) {
        sign = -1;
        rest.remove(0, 1);
    }
    const QStringList pieces = rest.split(u'T', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return 0;
    const QStringList datePieces = pieces.first().split(u'P', Qt::SkipEmptyParts);
    Scanned scanned;
    if (!datePieces.isEmpty())
        scan(datePieces.last(), false, scanned);
    scan(pieces.last(), true, scanned);
    const double total = sign
        * (((scanned.years * 8760 + scanned.months * 720 + scanned.days * 24 + scanned.hours) * 3600)
           + scanned.minutes * 60 + scanned.seconds);
    if (!std::isfinite(total) || std::abs(total) > double(MaxSeconds)) {
        logText(log, QStringLiteral("Durations out of range are left out"), text);
        return std::nullopt;
    }
    return qint64(std::llround(total));
}
