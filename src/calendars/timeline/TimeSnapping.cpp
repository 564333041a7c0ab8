#include "TimeSnapping.h"

#include "DateHelper.h"
#include "DaySeconds.h"

namespace {

int quarter(int minute)
{
    const int down = minute / 15 * 15;
    return minute - down >= 8 ? down + 15 : down;
}

int snapped(int secondsOfDay, int lastQuarterOfDay)
{
    const int seconds = DaySeconds::clamp(secondsOfDay);
    const int hour = DaySeconds::hour(seconds);
    const int minute = DaySeconds::minute(seconds);
    if (hour == 23 && minute >= 46)
        return lastQuarterOfDay;
    // A minute of 60 rolls over into the next hour, which stays inside the
    // day: only 23:53 and later could leave it, and they are caught above.
    return hour * 3600 + quarter(minute) * 60;
}

} // namespace

int TimeSnapping::toNearest15Minutes(int secondsOfDay)
{
    return snapped(secondsOfDay, 23 * 3600 + 59 * 60);
}

int TimeSnapping::toNearest15MinutesEnd(int secondsOfDay)
{
    return snapped(secondsOfDay, DaySeconds::DayEnd);
}

int TimeSnapping::firstWeekdayOfMonth(double date)
{
    return DateHelper::weekday(DateHelper::startOfMonth(date));
}
