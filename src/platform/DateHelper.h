#pragma once

#include "DateComponents.h"

#include <QCalendar>
#include <QDate>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

// Calendar arithmetic on time points (seconds since 2001-01-01 UTC) in the
// user's calendar, locale and time zone. They are set once at start-up
// (tests set them explicitly); every day start, week day and calendar-unit
// addition in the program goes through here so that all of it agrees.
// Main thread only, like the rest of the model.
class DateHelper {
public:
    // firstWeekday: 1 Sunday .. 7 Saturday; 0 takes the locale's.
    static void configure(const QTimeZone& zone, const QLocale& locale, int firstWeekday = 0,
                          const QCalendar& calendar = QCalendar());
    static void configureFromSystem();
    // Grows with every configure: answers kept from an earlier configuration
    // are told by it.
    static quint64 configurationCount() { return s_configurations; }

    static const QTimeZone& timeZone();
    static const QLocale& locale();
    static const QCalendar& calendar();
    static int firstWeekday();

    static double startOfDay(double date);
    // The start of the next day minus one second (23:59:59 on ordinary days).
    static double endOfDay(double date);
    static double startOfWeek(double date);
    static double endOfWeek(double date);
    static double startOfMonth(double date);
    static double endOfMonth(double date);
    static double startOfYear(double date);
    static double endOfYear(double date);
    static double startOfMinute(double date);

    // Calendar-unit arithmetic keeps the time of day; a time that falls into
    // a daylight-saving gap moves forward by the gap. Negative counts subtract.
    static double addDays(double date, int days);
    static double addWeeks(double date, int weeks);
    static double addMonths(double date, int months);
    static double addYears(double date, int years);

    // Whole calendar days from `from` to `to`: the largest n with
    // addDays(from, n) <= to (negative when `to` lies before `from`).
    static int daysBetween(double from, double to);

    static int weekday(double date);
    static int hour(double date);
    static int minute(double date);
    static int second(double date);
    static DateComponents components(double date);

    // The time point of a local calendar date and time of day.
    static double dateFrom(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static double dateFrom(const QDate& date, const QTime& time = QTime(0, 0));
    static QDate localDate(double date);
    // The point the calendar forms from the set components; an unset year,
    // month or day counts as 1, an unset hour, minute or second as 0.
    static double dateFromComponents(const DateComponents& components);

    // Conversions between Qt's week-day numbers (1 Monday .. 7 Sunday) and ours.
    static int weekdayFromQt(int qtDayOfWeek);
    static int weekdayToQt(int weekday);

private:
    inline static quint64 s_configurations = 0;
};
