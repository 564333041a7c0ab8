#pragma once

// The calendar fields of one point in time, in the date helper's calendar
// and time zone. Week days run from 1 (Sunday) to 7 (Saturday).
struct DateComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;
};
