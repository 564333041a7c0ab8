#pragma once

// The quarter-hour steps in which the editors' blocks move, on seconds from
// midnight, and the first week day of a month for the month calendar.
class TimeSnapping {
public:
    // The nearest quarter hour for a block's start (a remainder of 8 minutes
    // or more rounds up; seconds play no part); from 23:46 on, 23:59:00.
    static int toNearest15Minutes(int secondsOfDay);
    // The same for a block's end, except that from 23:46 on it is 23:59:59.
    static int toNearest15MinutesEnd(int secondsOfDay);
    // 1 Sunday .. 7 Saturday: the week day of the first day of the date's month.
    static int firstWeekdayOfMonth(double date);
};
