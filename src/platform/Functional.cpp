/*
 * Runs a call after a delay, snaps a date to a quarter hour and trims blanks off a text; the
 * functions share no state.
 */
#include "Functional.h"

#include "DateHelper.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace Functional {

void executeAfterSpecifiedTime(double seconds, std::function<void()> event)
{
    // A negative delay counts as zero, and a fraction of a millisecond is cut off: 0.0015 s waits
    // 1 ms.
    const auto delay = std::chrono::milliseconds(qint64(std::max(0.0, seconds) * 1000.0));
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(event));
}

double dateToNearest15Minutes(double date)
{
    const DateComponents parts = DateHelper::components(date);
    const int hour = parts.hour.value_or(0);
    const int minute = parts.minute.value_or(0);
    int rounded;
    // 23:45 still goes to the branch below and stays :45.
    if (minute >= 46 && hour == 23) {
        rounded = 59;
    } else {
        // Minute 22 is 7 past its quarter and goes back to 15; minute 53 is 8 past 45 and gives
        // 60.
        const int quarter = minute / 15;
        rounded = minute - 15 * quarter < 8 ? 15 * quarter : 15 * quarter + 15;
    }
    // From the full hour, so that 60 minutes lands on the next hour.
    const double fullHour = DateHelper::dateFrom(parts.year.value_or(2001), parts.month.value_or(1),
                                                 parts.day.value_or(1), hour, 0, 0);
    return fullHour + rounded * 60.0;
}

QString clearnString(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace Functional
