#include "DateFormatter.h"

#include "DateHelper.h"
#include "TimePoint.h"

DateFormatter::DateFormatter(bool withTime)
{
    const QLocale& locale = DateHelper::locale();
    m_format = locale.dateFormat(QLocale::ShortFormat);
    if (withTime) {
        // The long time format carries the seconds and the zone; the zone
        // goes, with the brackets some locales put round it.
        QString time = locale.timeFormat(QLocale::LongFormat);
        time.remove(QLatin1Char('t'));
        time.remove(QStringLiteral("()"));
        m_format += QLatin1Char(' ') + time.trimmed();
    }
}

QString DateFormatter::stringFromDate(double timePoint) const
{
    return DateHelper::locale().toString(TimePoint::toDateTime(timePoint, DateHelper::timeZone()), m_format);
}
