#pragma once

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "WorkTimeFixture.h"

// A project on the "Standard" calendar (id 1: Monday to Friday 08:00-12:00
// and 13:00-17:00) starting on Monday 2024-03-04, in Europe/Berlin.
class TimeLinesTest : public BerlinTest {
protected:
    TestDocument document;
    TestProject& project = document.testProject;
    CVCalendar* standard = nullptr;
    std::unique_ptr<CVTimeLines> lines;

    void SetUp() override
    {
        BerlinTest::SetUp();
        project.store.setCalendarCurID(1);
        auto old = CVCalendar::initWithDefaults(nullptr);
        standard = document.add(CVCalendar::newCalendarFromOldCalendar(*old, &document));
        project.store.setCalendarUID(standard->uniqueID());
        project.start = at(2024, 3, 4, 8);
    }

    void build() { lines = CVTimeLines::initWithNewDocument(&document); }

    // The place in the window of the date's day (which must be there): the
    // window begins a year before the project, so tests count from a date.
    std::size_t position(double date) const
    {
        const qint64 found = lines->generalDayPosition(CVTimeLineDay::dayIndexElement(date));
        EXPECT_GE(found, 0) << "no line day for " << date;
        return static_cast<std::size_t>(std::max<qint64>(found, 0));
    }
    // The window's day `offset` places after the date's day.
    const CVTimeLineDay& lineDay(double date, std::size_t offset = 0) const
    {
        return lines->generaTimeLines().at(position(date) + offset);
    }

    // A person with an own calendar (id `calendarID`) that works the given
    // intervals on the given week days and follows the project calendar on
    // the others.
    TestStaff* addPerson(qint64 personID, qint64 calendarID, std::vector<qint64> days,
                         std::vector<TimeIntervale> intervals)
    {
        TestStaff* person = project.addStaff(personID, std::nullopt);
        project.store.setCalendarCurID(calendarID);
        CVCalendar* own = document.add(CVCalendar::initWithResource(*person, &document));
        for (qint64 day : days)
            own->addWeekDay(day).setWorkingTimes(intervals);
        own->refreshWeekIntervals();
        return person;
    }

    static std::vector<TimeIntervale> hours(int from, int to) { return {TimeIntervale::fromTimes(from, 0, to, 0)}; }
};
