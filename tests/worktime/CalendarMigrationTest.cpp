/*
 * Checks the conversion of an older-model calendar, which holds a weekly working plan, rest days
 * and special working days, into one with week days and exceptions. newCalendarFromOldCalendar
 * does the whole step and takes the new id from the store's counter. exceptionsDaysFromOld gives
 * the dated part alone, so the tests of how single days join into runs call it directly. Expected
 * exceptions are written as spans of first second, last second and kind.
 */
#include "CVCalendar.h"
#include "WorkTimeFixture.h"

namespace {

class CalendarMigrationTest : public BerlinTest {
protected:
    TestDocument document;

    // Has a title but no plan, rest days or special days, so a test's exceptions come from what it
    // sets itself.
    std::unique_ptr<CVCalendar> oldCalendar()
    {
        auto old = CVCalendar::initWithDocument(nullptr);
        old->setTitle(QStringLiteral("Old"));
        return old;
    }

    // Keeps the days in the order given, which lets a test hand them over unsorted. The numbers
    // are days of March 2024.
    static CVCalendar::SpecialDays special(std::initializer_list<std::pair<int, CVCalendar::Intervals>> days)
    {
        CVCalendar::SpecialDays list;
        for (const auto& [day, intervals] : days)
            list.emplace_back(DateComponents::date(2024, 3, day), intervals);
        return list;
    }

    struct Span {
        double from;
        double to;
        bool working;
    };
    // Reads both dates without checking them, so a converted exception has to have a start and an
    // end.
    static std::vector<Span> spans(const std::vector<CVException>& exceptions)
    {
        std::vector<Span> list;
        for (const CVException& e : exceptions)
            list.push_back({*e.fromDate(), *e.toDate(), e.isDayWorking()});
        return list;
    }
    void expectSpans(const std::vector<CVException>& exceptions, std::vector<Span> expected)
    {
        const auto actual = spans(exceptions);
        // A wrong count leaves this helper before the loop could index past the shorter list; the
        // calling test itself goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].from, expected[i].from);
            EXPECT_EQ(actual[i].to, expected[i].to);
            EXPECT_EQ(actual[i].working, expected[i].working);
        }
    }
    double lastSecond(int month, int day) { return at(2024, month, day, 23, 59, 59); }
};

TEST_F(CalendarMigrationTest, TheSettingsCalendarBecomesTheStandardWeek)
{
    document.testProject.store.setCalendarCurID(3);
    auto old = CVCalendar::initWithDefaults(nullptr);
    auto calendar = CVCalendar::newCalendarFromOldCalendar(*old, &document);
    // The id comes from the counter set to 3 above, not from the older calendar, whose own id is
    // 0.
    EXPECT_EQ(calendar->uniqueID(), 3);
    EXPECT_EQ(calendar->title(), QStringLiteral("Standard"));
    EXPECT_TRUE(calendar->exceptions().empty());
    ASSERT_EQ(calendar->weekDays().size(), 7u);
    for (qint64 day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        // The converted week is in Sunday-first order, so day type 1 is at index 0 and day type 7
        // at index 6.
        EXPECT_EQ(calendar->weekDays()[day - 1].dayType(), day);
        const bool weekend = day == 1 || day == 7;
        EXPECT_EQ(calendar->weekDay(day)->isDayWorking(), !weekend);
        EXPECT_EQ(calendar->weekDay(day)->workingTimes().size(), weekend ? 0u : 2u);
    }
    // The older calendar keeps its own id and fields; the new one has copies.
    EXPECT_EQ(old->uniqueID(), 0);
    // Empties the new Monday to prove that its hours are not shared: the older plan must still
    // hold two intervals for key 2.
    calendar->weekDay(2)->workingTimes().clear();
    EXPECT_EQ(old->workingPlanCalendar()->at(2).size(), 2u);

    // The older calendar is a temporary that ends with this statement, so the loop below also
    // reads a result that has outlived its source.
    auto empty = CVCalendar::newCalendarFromOldCalendar(*oldCalendar(), &document);
    EXPECT_TRUE(empty->exceptions().empty());
    for (const CVWeekDay& day : empty->weekDays())
        EXPECT_FALSE(day.isDayWorking());
}

TEST_F(CalendarMigrationTest, RestDaysBecomeRunsOfTimeOff)
{
    auto old = oldCalendar();
    // Given out of order: sorted they are 1, 2, 3 and 5 March, and the missing 4th splits them
    // into two runs.
    old->setRestDays(std::vector<DateComponents>{DateComponents::date(2024, 3, 5), DateComponents::date(2024, 3, 2),
                                                 DateComponents::date(2024, 3, 1), DateComponents::date(2024, 3, 3)});
    auto exceptions = old->exceptionsDaysFromOld();
    expectSpans(exceptions, {{at(2024, 3, 1), lastSecond(3, 3), false}, {at(2024, 3, 5), lastSecond(3, 5), false}});
    EXPECT_EQ(exceptions[0].title(), QStringLiteral("Time Off"));

    // A run across the 23-hour day stays one run.
    old->setRestDays(std::vector<DateComponents>{DateComponents::date(2024, 3, 30), DateComponents::date(2024, 3, 31),
                                                 DateComponents::date(2024, 4, 1)});
    // The midnights of 31 March and 1 April are 82800 seconds apart. Testing for neighbouring days
    // with a fixed 86400 would break the run there.
    expectSpans(old->exceptionsDaysFromOld(), {{at(2024, 3, 30), lastSecond(4, 1), false}});
}

TEST_F(CalendarMigrationTest, SpecialWorkingDaysBecomeRunsOfOvertime)
{
    const auto morning = [] { return TimeIntervale::fromTimes(8, 0, 12, 0); };
    auto old = oldCalendar();
    // The days are handed over in reverse and have equal hours, so they must be sorted before they
    // can join.
    old->setWorkDayExceptions(special({{2, {morning()}}, {1, {morning()}}}));
    auto exceptions = old->exceptionsDaysFromOld();
    expectSpans(exceptions, {{at(2024, 3, 1), lastSecond(3, 2), true}});
    EXPECT_EQ(exceptions[0].title(), QStringLiteral("Overtime"));
    // The joined run keeps the hours of one day; collecting them from both would give two
    // intervals.
    ASSERT_EQ(exceptions[0].workingTimes().size(), 1u);

    // Neighbouring days, but one ends at 12:00 and the other at 13:00. One exception has one set
    // of hours for its whole period, so they cannot be joined.
    old->setWorkDayExceptions(special({{1, {morning()}}, {2, {TimeIntervale::fromTimes(8, 0, 13, 0)}}}));
    expectSpans(old->exceptionsDaysFromOld(),
                {{at(2024, 3, 1), lastSecond(3, 1), true}, {at(2024, 3, 2), lastSecond(3, 2), true}});

    // The first intervals match and the second day has one more, so comparing the shared part of
    // the lists is not enough.
    old->setWorkDayExceptions(special({{1, {morning()}}, {2, {morning(), TimeIntervale::fromTimes(13, 0, 14, 0)}}}));
    EXPECT_EQ(old->exceptionsDaysFromOld().size(), 2u);

    // Equal hours do not join 1 and 3 March across the free 2nd.
    old->setWorkDayExceptions(special({{1, {morning()}}, {3, {morning()}}}));
    EXPECT_EQ(old->exceptionsDaysFromOld().size(), 2u);
}

TEST_F(CalendarMigrationTest, BothKindsAreReturnedByFirstDay)
{
    auto old = oldCalendar();
    old->setRestDays(std::vector<DateComponents>{DateComponents::date(2024, 3, 10)});
    CVCalendar::SpecialDays days;
    days.emplace_back(DateComponents::date(2024, 1, 15), CVCalendar::Intervals{TimeIntervale::fromTimes(8, 0, 12, 0)});
    // The same date as the rest day above, so the order of two exceptions with equal start is
    // tested too.
    days.emplace_back(DateComponents::date(2024, 3, 10), CVCalendar::Intervals{TimeIntervale::fromTimes(8, 0, 12, 0)});
    old->setWorkDayExceptions(days);
    document.testProject.store.setCalendarCurID(8);
    auto calendar = CVCalendar::newCalendarFromOldCalendar(*old, &document);
    // Sorted by first day, the January overtime comes before the March rest day although it is of
    // the other kind. For the tie on 10 March the rest day goes first.
    expectSpans(calendar->exceptions(), {{at(2024, 1, 15), lastSecond(1, 15), true},
                                         {at(2024, 3, 10), lastSecond(3, 10), false},
                                         {at(2024, 3, 10), lastSecond(3, 10), true}});
    for (const CVException& exception : calendar->exceptions())
        EXPECT_EQ(exception.calendarID(), 8);
    // The rest exception comes first and so decides the day.
    EXPECT_TRUE(calendar->isRestDay(at(2024, 3, 10, 9)));
}

} // namespace
