/*
 * Sets up a base calendar and a follower for tests of calendar editing, and turns calendars into
 * short texts that tests can compare. SetUp() first builds both live calendars in the document's
 * store, then makes working copies and points base and follower at the copies, not at the live
 * ones. The small builders make week days and intervals; stored() and exceptions() read them back
 * through text() and clock().
 */
#pragma once

#include "CVCalendar.h"
#include "DateHelper.h"
#include "DaySeconds.h"
#include "WorkTimeFixture.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <ostream>
#include <vector>

// GoogleTest finds this through the argument's namespace, so it has to stay in the global one,
// where QString lives. Failed comparisons then show the text itself.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A project with a base calendar ("office": Monday to Friday 08:00-12:00 and
// 13:00-17:00, weekends off) and a calendar that follows it with nothing of
// its own, opened as working copies the way the calendar editor sees them.
class CalendarEditorTest : public BerlinTest {
public:
    // base and follower do not own their calendars; they are null until SetUp() has run.
    TestDocument document;
    CVCalendar* base = nullptr;
    CVCalendar* follower = nullptr;

    void SetUp() override
    {
        // This override replaces the inherited setup, so that one has to be called by name.
        BerlinTest::SetUp();
        CalendarStore& store = document.testProject.store;
        store.setCalendarCurID(1);
        // Serves just as a template for the live calendar and goes away at the end of SetUp(); its
        // week and exceptions are replaced below.
        auto old = CVCalendar::initWithDefaults(nullptr);
        CVCalendar* live = document.add(CVCalendar::newCalendarFromOldCalendar(*old, &document));
        store.setCalendarUID(live->uniqueID());
        live->setWeekDays(officeWeek());
        live->setExceptions({});
        auto made = CVCalendar::initWithDocumentCalID(&document, live->uniqueID(), false);
        // With no week days or exceptions of its own, the follower takes all of them from its
        // base.
        made->setWeekDays({});
        made->setExceptions({});
        CVCalendar* liveFollower = document.add(std::move(made));
        // Comes after both calendars are added and filled, so that each has a copy. A copy keeps
        // the id of its live calendar; the flag true asks for the copy.
        store.makeWorkingCopies();
        base = store.calendaFromID(live->uniqueID(), true);
        follower = store.calendaFromID(liveFollower->uniqueID(), true);
        base->refreshWeekIntervals();
        follower->refreshWeekIntervals();
    }

    static TimeIntervale iv(int beginHour, int beginMinute, int endHour, int endMinute)
    {
        return TimeIntervale::fromTimes(beginHour, beginMinute, endHour, endMinute);
    }
    static CVWeekDay working(qint64 day, std::vector<TimeIntervale> intervals)
    {
        return CVWeekDay(day, true, std::move(intervals));
    }
    // A day off may still carry intervals, which stored() then shows after "off".
    static CVWeekDay rest(qint64 day, std::vector<TimeIntervale> intervals = {})
    {
        return CVWeekDay(day, false, std::move(intervals));
    }
    static std::vector<CVWeekDay> officeWeek()
    {
        // Day 1 is Sunday, 2 Monday and 7 Saturday. The list starts with the two days off, so it
        // is not in day order.
        std::vector<CVWeekDay> week{rest(1), rest(7)};
        for (qint64 day = 2; day <= 6; ++day)
            week.push_back(working(day, {iv(8, 0, 12, 0), iv(13, 0, 17, 0)}));
        return week;
    }

    static QString clock(int seconds)
    {
        // 28800 gives "08:00"; seconds are added when there are some, so 28830 gives "08:00:30".
        const QString text = QStringLiteral("%1:%2").arg(DaySeconds::hour(seconds), 2, 10, QLatin1Char('0'))
                                 .arg(DaySeconds::minute(seconds), 2, 10, QLatin1Char('0'));
        return seconds % 60 ? text + QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0')) : text;
    }
    // "08:00-12:00 13:00-17:00", in the given order.
    static QString text(const std::vector<TimeIntervale>& intervals)
    {
        QStringList parts;
        for (const TimeIntervale& each : intervals) {
            const DaySeconds::Span span = DaySeconds::span(each);
            parts << clock(span.begin) + QLatin1Char('-') + clock(span.end);
        }
        return parts.join(QLatin1Char(' '));
    }
    static int secondsAt(int hour, int minute, int second = 0) { return hour * 3600 + minute * 60 + second; }
    // A calendar's own week day: "none", "08:00-12:00", "off 08:00-12:00".
    static QString stored(const CVCalendar* calendar, qint64 day)
    {
        // Null means that the calendar has no such day of its own and follows its base.
        const CVWeekDay* own = calendar->weekDay(day);
        if (!own)
            return QStringLiteral("none");
        // A day off without intervals reads "off " with the blank at its end, and a working day
        // without intervals gives an empty text.
        return (own->isDayWorking() ? QString() : QStringLiteral("off ")) + text(own->workingTimes());
    }
    // A calendar's own exceptions: "2024-03-05..2024-03-05 08:00-12:00", "off" when not working.
    static QStringList exceptions(const CVCalendar* calendar)
    {
        QStringList list;
        for (const CVException& each : calendar->exceptions()) {
            // Both dates have to be set, as they are read unchecked. The time of day is dropped,
            // so two exceptions that differ by hours alone read the same.
            QString line = DateHelper::localDate(*each.fromDate()).toString(Qt::ISODate) + QStringLiteral("..")
                + DateHelper::localDate(*each.toDate()).toString(Qt::ISODate);
            if (!each.isDayWorking())
                line += QStringLiteral(" off");
            if (!each.workingTimes().empty())
                line += QLatin1Char(' ') + text(each.workingTimes());
            list << line;
        }
        return list;
    }
};
