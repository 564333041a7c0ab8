/*
 * Checks how CVCalendar::initWithFactoryObject turns a CalendarArchiveData into a calendar: what
 * it fills in for missing values, when it replaces an id, how it repairs a week without working
 * time and where it finds a week the data lacks. The tests fill the plain archive structures by
 * hand, read them against a TestDocument and examine the result. The fixture sets the store's id
 * counter to 10 and the project calendar's id to 5, so an expected id tells whether it was stored
 * or newly taken.
 */
#include "CVCalendar.h"
#include "WorkTimeFixture.h"

#include <functional>

namespace {

TimeIntervaleArchiveData stored(int fromHour, int toHour)
{
    return TimeIntervaleArchiveData{DateComponents::timeOfDay(fromHour, 0, 0), DateComponents::timeOfDay(toHour, 0, 0)};
}

// With the intervals left out, a day can be stored as working and still have no hours. Days count
// from Sunday as 1, so 2 is Monday and 7 Saturday.
WeekDayArchiveData storedDay(qint64 day, bool working, std::vector<TimeIntervaleArchiveData> intervals = {})
{
    return WeekDayArchiveData{std::move(intervals), working, day};
}

class CalendarArchiveTest : public BerlinTest {
protected:
    TestDocument document;

    void SetUp() override
    {
        BerlinTest::SetUp();
        // The two numbers differ so that a calendar ending up with 10 can have it from the counter
        // alone, while 5 stands for a clash with the project calendar.
        document.testProject.store.setCalendarCurID(10);
        document.testProject.store.setCalendarUID(5);
    }
};

TEST_F(CalendarArchiveTest, MissingValuesAreCompleted)
{
    CalendarArchiveData data;
    data.title = QString();
    data.workWeekDays = {storedDay(2, true, {stored(9, 17)})};
    auto calendar = CVCalendar::initWithFactoryObject(data, &document);
    EXPECT_EQ(calendar->title(), QStringLiteral("Standard"));
    EXPECT_TRUE(calendar->isBaseCalendar());
    EXPECT_EQ(calendar->uniqueID(), 10);
    // Taking 10 moves the counter on to 11; without that step the next calendar read would get the
    // same id.
    EXPECT_EQ(document.testProject.store.calendarCurID(), 11);
    EXPECT_FALSE(calendar->baseCalendarID().has_value());
    // A stored end of midnight reads as 23:59:59.
    data.workWeekDays = {storedDay(2, true, {stored(22, 0)})};
    data.uniqueID = 7;
    calendar = CVCalendar::initWithFactoryObject(data, &document);
    // The stored 7 is neither missing nor the project calendar's 5, so it is kept.
    EXPECT_EQ(calendar->uniqueID(), 7);
    // 86399 is 23 * 3600 + 59 * 60 + 59. Read as second 0, the end would lie before the start at
    // 22:00, which is 79200.
    EXPECT_EQ(calendar->weekDay(2)->workingTimes()[0].endInterval(), 86399);
}

TEST_F(CalendarArchiveTest, APersonCalendarUnderTheProjectCalendarIdGetsAFreshOne)
{
    CalendarArchiveData data;
    // Id and base id are both 5, so a person's calendar keeping its id would be its own base and
    // would collide with the project calendar.
    data.uniqueID = 5;
    data.isBaseCalendar = false;
    data.baseCalendarID = 5;
    ExceptionArchiveData holiday;
    holiday.fromDate = at(2024, 8, 1);
    holiday.toDate = at(2024, 8, 2, 23, 59, 59);
    data.workExceptions = {holiday};
    auto person = CVCalendar::initWithFactoryObject(data, &document);
    EXPECT_EQ(person->uniqueID(), 10);
    ASSERT_EQ(person->exceptions().size(), 1u);
    // The exception has to follow the calendar to its new id 10 rather than stay with the stored
    // 5.
    EXPECT_EQ(person->exceptions()[0].calendarID(), 10);
    // Stored dates are taken exactly, not widened.
    EXPECT_EQ(person->exceptions()[0].toDate(), at(2024, 8, 2, 23, 59, 59));

    // The same data marked as a base calendar keeps 5, so the clash alone does not cause a new id.
    data.isBaseCalendar = true;
    EXPECT_EQ(CVCalendar::initWithFactoryObject(data, &document)->uniqueID(), 5);
}

TEST_F(CalendarArchiveTest, AWeekWithoutWorkingTimeIsRepaired)
{
    CalendarArchiveData data;
    data.uniqueID = 1;
    // The order matters, because the second stored day is the one repaired: here that is 3,
    // Tuesday, while Monday stays off.
    for (qint64 day : {2, 3, 4, 5, 6, 7, 1})
        data.workWeekDays.push_back(storedDay(day, false));
    auto calendar = CVCalendar::initWithFactoryObject(data, &document);
    EXPECT_TRUE(calendar->weekDay(3)->isDayWorking());
    ASSERT_EQ(calendar->weekDay(3)->workingTimes().size(), 1u);
    EXPECT_EQ(calendar->weekDay(3)->workingTimes()[0].endInterval(), 8 * 3600);
    EXPECT_FALSE(calendar->weekDay(2)->isDayWorking());

    // One stored day only: that day is repaired.
    data.workWeekDays = {storedDay(4, false)};
    calendar = CVCalendar::initWithFactoryObject(data, &document);
    // The repair adds no days. With one stored entry there is no second one to choose, so the
    // choice falls back to that entry.
    ASSERT_EQ(calendar->weekDays().size(), 1u);
    EXPECT_TRUE(calendar->weekDay(4)->isDayWorking());
    EXPECT_EQ(calendar->weekDay(4)->workingTimes().size(), 1u);

    // A person's calendar is never repaired.
    data.isBaseCalendar = false;
    calendar = CVCalendar::initWithFactoryObject(data, &document);
    // Day 4 is the one day with a record; the other six stay open, so the stored day off is left
    // as it is.
    EXPECT_FALSE(calendar->weekDay(4)->isDayWorking());
}

TEST_F(CalendarArchiveTest, AMissingWeekComesFromTheSettingsCalendarOrTheOlderFields)
{
    CalendarArchiveData data;
    data.uniqueID = 1;
    // Older-model plan with unequal key and value lists: pairs up to the shorter.
    data.workingPlanCalendarKeys = {2, 3, 4};
    // Key 2 gets 8 to 16 and key 3 gets 9 to 17. Key 4 has no partner and is dropped, which is why
    // Wednesday is off below and the plan has two entries.
    data.workingPlanCalendarValues = {{stored(8, 16)}, {stored(9, 17)}};
    data.restDays = {DateComponents::date(2024, 3, 30), DateComponents::date(2024, 3, 31),
                     DateComponents::date(2024, 4, 1)};
    auto calendar = CVCalendar::initWithFactoryObject(data, &document);
    // workWeekDays was left empty, which sends the reader to the older fields; they still produce
    // a full week of seven records.
    ASSERT_EQ(calendar->weekDays().size(), 7u);
    EXPECT_TRUE(calendar->weekDay(2)->isDayWorking());
    EXPECT_TRUE(calendar->weekDay(3)->isDayWorking());
    EXPECT_FALSE(calendar->weekDay(4)->isDayWorking());
    EXPECT_EQ(calendar->workingPlanCalendar()->size(), 2u);
    // The three rest days follow each other and so become a single exception, although 31 March
    // has 23 hours in Berlin.
    ASSERT_EQ(calendar->exceptions().size(), 1u);
    EXPECT_EQ(calendar->exceptions()[0].title(), QStringLiteral("Time Off"));
    EXPECT_EQ(calendar->exceptions()[0].calendarID(), 1);

    // With a settings calendar of the current model, its week is taken.
    document.settings.oldCalendar = CVCalendar::initWithDefaults24(nullptr);
    calendar = CVCalendar::initWithFactoryObject(data, &document);
    // Sunday tells the two sources apart: the older plan has no entry for it, the settings
    // calendar gives it one interval up to 86399. The older fields are still filled in, so this
    // also shows which source goes first.
    EXPECT_EQ(calendar->weekDay(1)->workingTimes().size(), 1u);
    EXPECT_EQ(calendar->weekDay(1)->workingTimes()[0].endInterval(), 86399);
}

TEST_F(CalendarArchiveTest, AWeekTakenFromElsewhereKeepsAWorkingDaySoOneReadingEqualsTwo)
{
    // Clears the flag as well as the hours, which leaves seven records and no working time, so the
    // week counts as present but needs the repair.
    const auto everyDayOff = [] {
        std::unique_ptr<CVCalendar> calendar = CVCalendar::initWithDefaultsNight(nullptr);
        for (CVWeekDay& day : calendar->weekDays()) {
            day.setIsDayWorking(false);
            day.setWorkingTimes({});
        }
        return calendar;
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CVCalendar>()> settingsCalendar;
        // The second day of the week taken: Monday of the older fields'
        // Sunday-first week, Tuesday of the settings calendar's Monday-first one.
        qint64 repairedDay;
    };
    const std::vector<Case> cases = {
        {"older fields without a working plan", [] { return nullptr; }, 2},
        {"a settings calendar whose week has no working time", everyDayOff, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returning null stands for having no settings calendar, and the reader then falls back on
        // older fields that are empty too.
        document.settings.oldCalendar = c.settingsCalendar();
        CalendarArchiveData stored;
        stored.uniqueID = 1;
        auto once = CVCalendar::initWithFactoryObject(stored, &document);
        ASSERT_EQ(once->weekDays().size(), 7u);
        const CVWeekDay* repaired = once->weekDay(c.repairedDay);
        ASSERT_NE(repaired, nullptr);
        EXPECT_TRUE(repaired->isDayWorking());
        EXPECT_EQ(repaired->workingTimes().size(), 1u);
        // The size check above does not stop the test, so this guards the index and lets the
        // second reading still run.
        if (!repaired->workingTimes().empty())
            EXPECT_EQ(repaired->workingTimes()[0].endInterval(), 8 * 3600);
        // The first result now stores a complete week, so the second reading starts from that.
        // Were the repair not stable, a calendar would change each time it is stored and read.
        auto twice = CVCalendar::initWithFactoryObject(once->archiveData(), &document);
        EXPECT_EQ(twice->archiveData(), once->archiveData());
    }
}

TEST_F(CalendarArchiveTest, StoredExceptionsAreSortedForLookups)
{
    CalendarArchiveData data;
    data.uniqueID = 1;
    data.workWeekDays = {storedDay(2, true, {stored(8, 12)})};
    // Stored out of order on purpose. The periods cover 3 to 4, 11 to 12 and 20 to 21 June, so no
    // two overlap and each date has one right answer.
    for (int day : {20, 3, 11}) {
        ExceptionArchiveData exception;
        exception.fromDate = at(2024, 6, day);
        exception.toDate = at(2024, 6, day + 1, 23, 59, 59);
        exception.title = QString::number(day);
        data.workExceptions.push_back(exception);
    }
    auto calendar = CVCalendar::initWithFactoryObject(data, &document);
    ASSERT_EQ(calendar->exceptions().size(), 3u);
    EXPECT_EQ(calendar->exceptions()[0].title(), QStringLiteral("3"));
    EXPECT_EQ(calendar->exceptions()[2].title(), QStringLiteral("20"));
    for (int day : {20, 3, 11}) {
        // Noon of the second day is asked for, so the lookup must find a period that began the day
        // before, not merely one starting on that date.
        ASSERT_NE(calendar->exceptionInDay(at(2024, 6, day + 1, 12)), nullptr);
        EXPECT_EQ(calendar->exceptionInDay(at(2024, 6, day + 1, 12))->title(), QString::number(day));
    }
}

} // namespace
