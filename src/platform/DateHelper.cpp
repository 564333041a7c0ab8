#include "DateHelper.h"

#include "TimePoint.h"
#include "ZoneOffsetCache.h"

#include <QDateTime>

#include <array>
#include <cstddef>

namespace {

constexpr qint64 DayMs = 24 * 3600 * 1000;
constexpr qint64 UnixEpochJulianDay = 2440588;

// A day met by startOfDay: the instants [first, end) all start at `start`.
// Kept only for days wholly inside one span of the zone's offset.
struct LastDay {
    qint64 first = 0;
    qint64 end = 0;
    double start = 0.0;
};

// The days met lately: the last one, and others by the stretch of about a
// day and a half their instants fall in, as a walk over a plan goes back and
// forth between the days of a few items' dates. A day covers at most two
// stretches and is kept under both.
class RecentDays {
public:
    const LastDay* find(qint64 utc)
    {
        if (m_last.first <= utc && utc < m_last.end)
            return &m_last;
        const LastDay& day = m_days[slot(utc)];
        if (day.first <= utc && utc < day.end) {
            m_last = day;
            return &m_last;
        }
        return nullptr;
    }
    void keep(const LastDay& day)
    {
        m_last = day;
        m_days[slot(day.first)] = day;
        m_days[slot(day.end - 1)] = day;
    }
    void clear()
    {
        m_last = LastDay{};
        m_days.fill(LastDay{});
    }

private:
    static constexpr std::size_t Slots = 64;
    // 2^27 ms, some 37 hours: longer than any day.
    static std::size_t slot(qint64 utc) { return static_cast<std::size_t>(utc >> 27) % Slots; }
    LastDay m_last;
    std::array<LastDay, Slots> m_days{};
};

struct Settings {
    ZoneOffsetCache zone{QTimeZone::systemTimeZone()};
    RecentDays recentDays;
    QLocale locale = QLocale::system();
    QCalendar calendar;
    int firstWeekday = DateHelper::weekdayFromQt(QLocale::system().firstDayOfWeek());
};

Settings& settings()
{
    static Settings instance;
    return instance;
}

// A point in time as read on the wall clock: its local day and the
// milliseconds since that day's midnight.
struct WallTime {
    QDate day;
    qint64 msOfDay = 0;
};

WallTime wallTime(double date)
{
    const qint64 local = settings().zone.toLocal(TimePoint::toUnixMilliseconds(date));
    qint64 days = local / DayMs;
    if (local % DayMs < 0)
        --days;
    return WallTime{QDate::fromJulianDay(days + UnixEpochJulianDay), local - days * DayMs};
}

double instant(const QDate& day, qint64 msOfDay)
{
    const qint64 local = (day.toJulianDay() - UnixEpochJulianDay) * DayMs + msOfDay;
    return TimePoint::fromUnixSeconds(static_cast<double>(settings().zone.toUtc(local)) / 1000.0);
}

double startOf(const QDate& day)
{
    return instant(day, 0);
}

// Moves `date` by the difference between two absolute points so that any
// fraction of a millisecond in the input survives the arithmetic.
double moved(double date, double to)
{
    const double from = TimePoint::fromUnixSeconds(static_cast<double>(TimePoint::toUnixMilliseconds(date)) / 1000.0);
    return date + (to - from);
}

} // namespace

void DateHelper::configure(const QTimeZone& zone, const QLocale& locale, int firstWeekday,
                           const QCalendar& calendar)
{
    Settings& s = settings();
    ++s_configurations;
    s.zone = ZoneOffsetCache(zone);
    s.recentDays.clear();
    s.locale = locale;
    s.calendar = calendar;
    s.firstWeekday = (firstWeekday >= 1 && firstWeekday <= 7) ? firstWeekday
                                                               : weekdayFromQt(locale.firstDayOfWeek());
}

void DateHelper::configureFromSystem()
{
    configure(QTimeZone::systemTimeZone(), QLocale::system());
}

const QTimeZone& DateHelper::timeZone() { return settings().zone.zone(); }
const QLocale& DateHelper::locale() { return settings().locale; }
const QCalendar& DateHelper::calendar() { return settings().calendar; }
int DateHelper::firstWeekday() { return settings().firstWeekday; }

QDate DateHelper::localDate(double date)
{
    return wallTime(date).day;
}

double DateHelper::startOfDay(double date)
{
    // Away from offset changes the day starts lie on a grid of whole days in
    // local time: the same figures as through the calendar date, without it.
    Settings& s = settings();
    const qint64 utc = TimePoint::toUnixMilliseconds(date);
    if (const LastDay* known = s.recentDays.find(utc))
        return known->start;
    const ZoneOffsetCache::Stretch stretch = s.zone.stretchAt(utc);
    const qint64 offsetMs = static_cast<qint64>(stretch.offset) * 1000;
    const qint64 local = utc + offsetMs;
    // Floating division, truncated and put right where it rounded across a
    // midnight: cheaper than the integer one.
    qint64 days = static_cast<qint64>(static_cast<double>(local) / static_cast<double>(DayMs));
    while (days * DayMs > local)
        --days;
    while ((days + 1) * DayMs <= local)
        ++days;
    const qint64 midnight = days * DayMs;
    if (stretch.begin <= midnight - DayMs && midnight + DayMs < stretch.end) {
        const double start = TimePoint::fromUnixSeconds(static_cast<double>(midnight - offsetMs) / 1000.0);
        // Every instant of the day then has the same offset and the same day.
        const qint64 first = midnight - offsetMs;
        if (stretch.begin <= first && first + DayMs <= stretch.end)
            s.recentDays.keep(LastDay{first, first + DayMs, start});
        return start;
    }
    return startOf(localDate(date));
}

double DateHelper::endOfDay(double date)
{
    return startOf(localDate(date).addDays(1)) - 1.0;
}

double DateHelper::startOfWeek(double date)
{
    const QDate day = localDate(date);
    const int offset = (weekdayFromQt(day.dayOfWeek(settings().calendar)) - settings().firstWeekday + 7) % 7;
    return startOf(day.addDays(-offset));
}

double DateHelper::endOfWeek(double date)
{
    const QDate day = localDate(date);
    const int offset = (weekdayFromQt(day.dayOfWeek(settings().calendar)) - settings().firstWeekday + 7) % 7;
    return startOf(day.addDays(7 - offset)) - 1.0;
}

double DateHelper::startOfMonth(double date)
{
    const QCalendar& cal = settings().calendar;
    const QDate day = localDate(date);
    return startOf(QDate(day.year(cal), day.month(cal), 1, cal));
}

double DateHelper::endOfMonth(double date)
{
    const QCalendar& cal = settings().calendar;
    const QDate day = localDate(date);
    return startOf(QDate(day.year(cal), day.month(cal), 1, cal).addMonths(1, cal)) - 1.0;
}

double DateHelper::startOfYear(double date)
{
    const QCalendar& cal = settings().calendar;
    return startOf(QDate(localDate(date).year(cal), 1, 1, cal));
}

double DateHelper::endOfYear(double date)
{
    const QCalendar& cal = settings().calendar;
    return startOf(QDate(localDate(date).year(cal) + 1, 1, 1, cal)) - 1.0;
}

double DateHelper::startOfMinute(double date)
{
    const WallTime wall = wallTime(date);
    return instant(wall.day, wall.msOfDay - wall.msOfDay % 60000);
}

double DateHelper::addDays(double date, int days)
{
    const WallTime wall = wallTime(date);
    return moved(date, instant(wall.day.addDays(days), wall.msOfDay));
}

double DateHelper::addWeeks(double date, int weeks)
{
    return addDays(date, weeks * 7);
}

double DateHelper::addMonths(double date, int months)
{
    const WallTime wall = wallTime(date);
    return moved(date, instant(wall.day.addMonths(months, settings().calendar), wall.msOfDay));
}

double DateHelper::addYears(double date, int years)
{
    const WallTime wall = wallTime(date);
    return moved(date, instant(wall.day.addYears(years, settings().calendar), wall.msOfDay));
}

int DateHelper::daysBetween(double from, double to)
{
    int days = static_cast<int>(localDate(from).daysTo(localDate(to)));
    if (days > 0 && addDays(from, days) > to)
        --days;
    else if (days < 0 && addDays(from, days) < to)
        ++days;
    return days;
}

int DateHelper::weekday(double date)
{
    return weekdayFromQt(localDate(date).dayOfWeek(settings().calendar));
}

int DateHelper::hour(double date) { return static_cast<int>(wallTime(date).msOfDay / 3600000); }
int DateHelper::minute(double date) { return static_cast<int>(wallTime(date).msOfDay / 60000 % 60); }
int DateHelper::second(double date) { return static_cast<int>(wallTime(date).msOfDay / 1000 % 60); }

DateComponents DateHelper::components(double date)
{
    const QCalendar& cal = settings().calendar;
    const WallTime wall = wallTime(date);
    DateComponents parts = DateComponents::date(wall.day.year(cal), wall.day.month(cal), wall.day.day(cal));
    parts.hour = static_cast<int>(wall.msOfDay / 3600000);
    parts.minute = static_cast<int>(wall.msOfDay / 60000 % 60);
    parts.second = static_cast<int>(wall.msOfDay / 1000 % 60);
    parts.weekday = weekdayFromQt(wall.day.dayOfWeek(cal));
    return parts;
}

double DateHelper::dateFrom(int year, int month, int day, int hour, int minute, int second)
{
    return instant(QDate(year, month, day, settings().calendar),
                   ((hour * 60LL + minute) * 60LL + second) * 1000LL);
}

double DateHelper::dateFrom(const QDate& date, const QTime& time)
{
    return instant(date, time.msecsSinceStartOfDay());
}

double DateHelper::dateFromComponents(const DateComponents& components)
{
    return dateFrom(components.year.value_or(1), components.month.value_or(1), components.day.value_or(1),
                    components.hour.value_or(0), components.minute.value_or(0), components.second.value_or(0));
}

int DateHelper::weekdayFromQt(int qtDayOfWeek)
{
    return qtDayOfWeek % 7 + 1;
}

int DateHelper::weekdayToQt(int weekday)
{
    return weekday == 1 ? 7 : weekday - 1;
}
