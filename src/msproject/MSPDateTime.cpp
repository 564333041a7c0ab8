#include "MSPDateTime.h"

#include "DateHelper.h"
#include "TimePoint.h"

#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <cmath>

namespace {

// Exactly `count` ASCII digits at `at`.
std::optional<int> digits(const QString& text, qsizetype at, int count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(at + i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

struct DateTimeFields {
    QDate date;
    int secondsOfDay = 0;
};

// "yyyy-MM-dd" optionally followed by "T" (or a blank) and "HH:mm:ss", with
// an optional fraction of a second that is dropped.
std::optional<DateTimeFields> parseFields(const QString& text, MSPLog* log)
{
    const auto reject = [&](const QString& why) -> std::optional<DateTimeFields> {
        logText(log, QStringLiteral("Dates that %1 are left out").arg(why), text);
        return std::nullopt;
    };
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    if (!year || !month || !day || text.at(4) != u'-' || text.at(7) != u'-')
        return reject(QStringLiteral("are not of the form yyyy-MM-dd"));
    DateTimeFields fields;
    fields.date = QDate(*year, *month, *day);
    if (!fields.date.isValid())
        return reject(QStringLiteral("name no day of the calendar"));
    if (*year < MSPDateTime::MinYear || *year > MSPDateTime::MaxYear)
        return reject(
            QStringLiteral("lie outside the years %1 to %2").arg(MSPDateTime::MinYear).arg(MSPDateTime::MaxYear));
    if (text.size() == 10)
        return fields;
    if (text.at(10) != u'T' && text.at(10) != u' ')
        return reject(QStringLiteral("are not of the form yyyy-MM-ddTHH:mm:ss"));
    const std::optional<int> time = MSPDateTime::timeFromString(text.mid(11, 8));
    qsizetype end = 19;
    if (text.size() > end && text.at(end) == u'.') {
        ++end;
        while (end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9')
            ++end;
    }
    if (!time || end != text.size())
        return reject(QStringLiteral("are not of the form yyyy-MM-ddTHH:mm:ss"));
    fields.secondsOfDay = *time;
    // 24:00:00 is the end of the day, the next day's start.
    if (text.mid(11, 2) == QLatin1String("24"))
        fields.date = fields.date.addDays(1);
    return fields;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString MSPDateTime::stringFromDateTime(double timePoint)
{
    // The form has four-digit years. A point outside them, which only a
    // broken plan holds, is written at the nearest end so that the file
    // stays valid. Within these bounds (0001-01-02 and 9999-12-30 in UTC)
    // no zone offset leaves the years 1 to 9999.
    constexpr double FirstSafe = -63113817600.0;
    constexpr double LastSafe = 252423820800.0;
    if (std::isnan(timePoint))
        timePoint = 0;
    if (timePoint < FirstSafe)
        return QStringLiteral("0001-01-01T00:00:00");
    if (timePoint > LastSafe)
        return QStringLiteral("9999-12-31T23:59:59");
    // Through the date helper's cached zone offsets: an export writes a few
    // dates per task, and a QDateTime in a time zone costs microseconds each.
    const QDate date = DateHelper::localDate(timePoint);
    const int year = date.year();
    const int fields[] = {date.month(), date.day(), DateHelper::hour(timePoint), DateHelper::minute(timePoint),
                          DateHelper::second(timePoint)};
    char16_t text[19] = {char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                         char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10), u'-', 0, 0, u'-', 0, 0, u'T',
                         0, 0, u':', 0, 0, u':', 0, 0};
    const int at[] = {5, 8, 11, 14, 17};
    for (int i = 0; i < 5; ++i) {
        text[at[i]] = char16_t(u'0' + fields[i] / 10 % 10);
        text[at[i] + 1] = char16_t(u'0' + fields[i] % 10);
    }
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

namespace {

// Whether the zone put the point elsewhere than the fields name: a local
// time the clock skips.
bool skipped(const DateTimeFields& fields, double point)
{
    return DateHelper::localDate(point) != fields.date
        || (DateHelper::hour(point) * 60 + DateHelper::minute(point)) * 60 + DateHelper::second(point)
        != fields.secondsOfDay;
}

} // namespace

std::optional<double> MSPDateTime::dateTimeFromString(const QString& text, MSPLog* log)
{
    const std::optional<DateTimeFields> fields = parseFields(text, log);
    if (!fields)
        return std::nullopt;
    const double point = DateHelper::dateFrom(fields->date, QTime::fromMSecsSinceStartOfDay(fields->secondsOfDay * 1000));
    if (!skipped(*fields, point))
        return point;
    // The zone moved the time on by the whole skip; the skip itself ends at
    // the last change of the clock before that.
    const QDateTime after = QDateTime::fromMSecsSinceEpoch(TimePoint::toUnixMilliseconds(point) + 1, Qt::UTC);
    const QTimeZone::OffsetData change = DateHelper::timeZone().previousTransition(after);
    if (!change.atUtc.isValid())
        return point;
    const double first = TimePoint::fromUnixSeconds(double(change.atUtc.toMSecsSinceEpoch()) / 1000.0);
    return first <= point && point - first < SecondsPerDay ? first : point;
}

bool MSPDateTime::isSkipped(const QString& text)
{
    const std::optional<DateTimeFields> fields = parseFields(text, nullptr);
    return fields
        && skipped(*fields,
                   DateHelper::dateFrom(fields->date, QTime::fromMSecsSinceStartOfDay(fields->secondsOfDay * 1000)));
}

std::optional<QDate> MSPDateTime::dateFromString(const QString& text, MSPLog* log)
{
    const std::optional<DateTimeFields> fields = parseFields(text, log);
    if (!fields)
        return std::nullopt;
    // 24:00:00 ends the day it is written on.
    if (text.mid(11, 2) == QLatin1String("24"))
        return fields->date.addDays(-1);
    return fields->date;
}

QString MSPDateTime::stringFromTime(int secondsOfDay)
{
    secondsOfDay = std::clamp(secondsOfDay, 0, SecondsPerDay - 1);
    return twoDigits(secondsOfDay / 3600) + u':' + twoDigits(secondsOfDay / 60 % 60) + u':'
        + twoDigits(secondsOfDay % 60);
}

QString MSPDateTime::stringFromEndTime(int secondsOfDay)
{
    return secondsOfDay >= SecondsPerDay - 1 ? QStringLiteral("00:00:00") : stringFromTime(secondsOfDay);
}

std::optional<int> MSPDateTime::timeFromString(const QString& text)
{
    const auto hour = digits(text, 0, 2);
    const auto minute = digits(text, 3, 2);
    const auto second = digits(text, 6, 2);
    if (text.size() != 8 || !hour || !minute || !second || text.at(2) != u':' || text.at(5) != u':')
        return std::nullopt;
    if (*hour == 24 && *minute == 0 && *second == 0)
        return 0;
    if (*hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return (*hour * 60 + *minute) * 60 + *second;
}
