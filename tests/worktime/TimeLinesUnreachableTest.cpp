#include "TimeLinesFixture.h"

#include "NotFound.h"

#include <QElapsedTimer>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

struct Search {
    const char* label;
    std::function<std::optional<double>()> run;
};

// The window as the searches left it.
struct WindowShape {
    std::size_t days = 0;
    std::optional<double> first;
    std::optional<double> last;

    friend bool operator==(const WindowShape&, const WindowShape&) = default;
};

class UnreachableTest : public TimeLinesTest {
protected:
    double wed(int hour, int minute = 0) { return at(2024, 3, 6, hour, minute); }

    std::optional<double> addOn(const WorkTimeItem* item, double amount, double date)
    {
        return lines->addWorkTimeIntervalDuration(item, amount, date, false, true).resultDate;
    }
    std::optional<double> minusOn(const WorkTimeItem* item, double amount, double date)
    {
        return lines->minusWorkTimeIntervalDuration(item, amount, date, true, false).resultDate;
    }

    WindowShape shape() const
    {
        return {lines->generaTimeLines().size(), lines->firstWorkingMoment(), lines->lastWorkingMoment()};
    }

    // Runs every search `rounds` times; each must answer no date and leave
    // the window as it was. Answers the milliseconds the whole took.
    qint64 expectNoDateAndNoGrowth(const std::vector<Search>& searches, int rounds)
    {
        const WindowShape before = shape();
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < rounds; ++round) {
            for (const Search& search : searches) {
                SCOPED_TRACE(search.label);
                const std::optional<double> answer = search.run();
                EXPECT_FALSE(answer && std::isfinite(*answer)) << *answer;
                EXPECT_EQ(shape(), before);
            }
        }
        return timer.elapsed();
    }
};

TEST_F(UnreachableTest, AmountsNoWindowCanHoldAnswerAtOnceWithoutGrowingTheWindow)
{
    // Someone whose productivity makes every working second count negative effort.
    TestStaff* backwards = addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    backwards->productivityPercent = -100;
    TestItem* item = project.addItem(1, {{3, 100}});
    build();

    const auto add = [this](const WorkTimeItem* on, double amount, double date, bool effort = false) {
        return effort ? lines->addWorkTimeIntervalEffort(on, amount, date, false, true).resultDate
                      : lines->addWorkTimeIntervalDuration(on, amount, date, false, true).resultDate;
    };
    const auto minus = [this](const WorkTimeItem* on, double amount, double date, bool effort = false) {
        return effort ? lines->minusWorkTimeIntervalEffort(on, amount, date, true, false).resultDate
                      : lines->minusWorkTimeIntervalDuration(on, amount, date, true, false).resultDate;
    };
    const std::vector<Search> searches = {
        {"add 1e300", [&] { return add(nullptr, 1e300, wed(10)); }},
        {"add infinity", [&] { return add(nullptr, Infinity, wed(10)); }},
        {"add not a number", [&] { return add(nullptr, NotANumber, wed(10)); }},
        {"add from a date that is not a number", [&] { return add(nullptr, 3600, NotANumber); }},
        {"add from an infinite date", [&] { return add(nullptr, 3600, Infinity); }},
        // A 40-hour week holds about 3.8e8 seconds in fifty years.
        {"add more than fifty years of work", [&] { return add(nullptr, 1e9, wed(10)); }},
        {"subtract 1e300 (a lag of -1e300)", [&] { return minus(nullptr, 1e300, wed(10)); }},
        {"subtract infinity", [&] { return minus(nullptr, Infinity, wed(10)); }},
        {"subtract not a number", [&] { return minus(nullptr, NotANumber, wed(10)); }},
        {"subtract from a date that is not a number", [&] { return minus(nullptr, 3600, NotANumber); }},
        {"subtract more than fifty years of work", [&] { return minus(nullptr, 1e9, wed(10)); }},
        {"add effort at negative productivity", [&] { return add(item, 3600, wed(10), true); }},
        {"subtract effort at negative productivity", [&] { return minus(item, 3600, wed(10), true); }},
        {"add effort 1e300", [&] { return add(item, 1e300, wed(10), true); }},
        {"general add 1e300", [&] { return lines->generalAddTimeIntervalWithDuration(1e300, wed(10), false); }},
        {"general add not a number",
         [&] { return lines->generalAddTimeIntervalWithDuration(NotANumber, wed(10), false); }},
        {"general subtract 1e300", [&] { return lines->generalMinusTimeIntervalWithDuration(1e300, wed(10), true); }},
        {"general subtract infinity",
         [&] { return lines->generalMinusTimeIntervalWithDuration(Infinity, wed(10), true); }},
        {"nearest working day of a date that is not a number",
         [&] { return std::optional<double>(lines->availabilityWithDate(NotANumber, true)); }},
    };
    // Each of these used to grow the window by fifty years on every call.
    EXPECT_LT(expectNoDateAndNoGrowth(searches, 5), 1000);
    EXPECT_EQ(lines->seconds(nullptr, NotANumber, wed(10)).duration, 0);

    // Reachable targets answer as before.
    EXPECT_EQ(add(nullptr, 14400, wed(10)), wed(15));
    EXPECT_EQ(minus(nullptr, 14400, wed(10)), at(2024, 3, 5, 15));
    // The general line holds the person's hours as well: Wednesday ends at 18:00.
    EXPECT_EQ(lines->generalAddTimeIntervalWithDuration(3600, wed(17), true), at(2024, 3, 7, 8));
    // Duration still counts on the negative line; its effort runs backwards.
    const LineResult r = lines->addWorkTimeIntervalDuration(item, 3600, wed(10), false, true);
    EXPECT_EQ(r.resultDate, wed(11));
    EXPECT_EQ(r.effort, -3600);
    // Twenty years ahead is still within reach.
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(nullptr, 0, at(2044, 3, 5, 7), true, true).resultDate,
              at(2044, 3, 7, 8));
}

TEST_F(UnreachableTest, NegativeAmountsAnswerWithoutGrowingTheWindow)
{
    build();
    const std::vector<Search> searches = {
        {"add -1e300", [&] { return addOn(nullptr, -1e300, wed(10)); }},
        {"add -infinity", [&] { return addOn(nullptr, -Infinity, wed(10)); }},
        {"subtract -1e300", [&] { return minusOn(nullptr, -1e300, wed(10)); }},
        {"general add -1e300", [&] { return lines->generalAddTimeIntervalWithDuration(-1e300, wed(10), false); }},
        {"general subtract -1e300", [&] { return lines->generalMinusTimeIntervalWithDuration(-1e300, wed(10), true); }},
    };
    EXPECT_LT(expectNoDateAndNoGrowth(searches, 5), 1000);
    // A small negative amount steps back within the day before, as the
    // search range of adding allows.
    EXPECT_EQ(addOn(nullptr, -3600, wed(10)), wed(9));
}

// The project calendar has no working week day, only one working Saturday.
TEST_F(UnreachableTest, WithoutAWorkingWeekNothingIsLookedForPastTheLastWorkingException)
{
    for (CVWeekDay& day : standard->weekDays())
        day.setIsDayWorking(false);
    const double saturday = at(2024, 3, 9);
    standard->addException(saturday, saturday).setWorkingTimes(hours(10, 12));
    standard->refreshWeekIntervals();
    build();
    ASSERT_EQ(lines->generaTimeLines().size(), 1u);

    const std::vector<Search> searches = {
        {"add past the exception", [&] { return addOn(nullptr, 3 * 3600, at(2024, 3, 9, 10)); }},
        {"add from after the exception", [&] { return addOn(nullptr, 60, at(2024, 3, 12, 10)); }},
        {"subtract before the exception", [&] { return minusOn(nullptr, 3 * 3600, at(2024, 3, 9, 12)); }},
        {"general add past the exception",
         [&] { return lines->generalAddTimeIntervalWithDuration(3 * 3600, at(2024, 3, 9, 10), false); }},
        {"general subtract before the exception",
         [&] { return lines->generalMinusTimeIntervalWithDuration(3 * 3600, at(2024, 3, 9, 12), true); }},
        {"a date years ahead",
         [&] {
             return lines->checkingBoundariesTimelineWithDate(at(2060, 1, 1)) ? std::optional<double>(0.0)
                                                                              : std::nullopt;
         }},
    };
    // Each call used to build fifty years of days without working time.
    EXPECT_LT(expectNoDateAndNoGrowth(searches, 5), 1000);

    EXPECT_EQ(addOn(nullptr, 3600, at(2024, 3, 9, 10)), at(2024, 3, 9, 11));
    EXPECT_EQ(lines->generalMinusTimeIntervalWithDuration(3600, at(2024, 3, 9, 12), true), at(2024, 3, 9, 11));
}

// A person who works one day only, on an exception of an otherwise idle
// week, while the project calendar works every week.
TEST_F(UnreachableTest, ALineWithoutAWorkingWeekLooksNoFurtherThanItsExceptions)
{
    addPerson(3, 5, {1, 2, 3, 4, 5, 6, 7}, {});
    CVCalendar* own = project.store.calendar(5);
    for (CVWeekDay& day : own->weekDays())
        day.setIsDayWorking(false);
    const double monday = at(2024, 3, 11);
    own->addException(monday, monday).setWorkingTimes(hours(9, 17));
    own->refreshWeekIntervals();
    TestItem* item = project.addItem(1, {{3, 100}});
    build();

    // Ten hours never come together for the person.
    const std::vector<Search> searches = {
        {"add", [&] { return addOn(item, 36000, at(2024, 3, 11, 9)); }},
        {"add effort",
         [&] { return lines->addWorkTimeIntervalEffort(item, 36000, at(2024, 3, 11, 9), false, true).resultDate; }},
        {"subtract", [&] { return minusOn(item, 36000, at(2024, 3, 11, 17)); }},
        {"from after the only working day", [&] { return addOn(item, 60, at(2024, 3, 12, 9)); }},
        {"back from before the only working day", [&] { return minusOn(item, 60, at(2024, 3, 8, 9)); }},
    };
    // Each call used to grow the window by fifty years.
    EXPECT_LT(expectNoDateAndNoGrowth(searches, 5), 1000);

    EXPECT_EQ(addOn(item, 3600, at(2024, 3, 11, 9)), at(2024, 3, 11, 10));
    EXPECT_EQ(minusOn(item, 3600, at(2024, 3, 11, 17)), at(2024, 3, 11, 16));
    EXPECT_EQ(addOn(nullptr, 14400, wed(10)), wed(15));
}

// More work than fifty years hold, yet less than the bound worked out before
// growing: the window grows to its limit once, and no further.
TEST_F(UnreachableTest, AWindowGrownToItsLimitIsNotGrownAgain)
{
    build();
    // Fifty years of 40-hour weeks hold about 3.8e8 seconds.
    const double amount = 4e8;
    EXPECT_EQ(addOn(nullptr, amount, wed(10)), std::nullopt);
    const double limit = DateHelper::addDays(at(2025, 3, 4), CVTimeLines::MaxGrowthDays + 1);
    EXPECT_GT(*lines->lastWorkingMoment(), at(2074, 1, 1));
    EXPECT_LT(*lines->lastWorkingMoment(), limit);
    EXPECT_EQ(minusOn(nullptr, amount, wed(10)), std::nullopt);
    EXPECT_LT(*lines->firstWorkingMoment(), at(1975, 1, 1));
    EXPECT_GT(*lines->firstWorkingMoment(), DateHelper::addDays(at(2024, 2, 28), -CVTimeLines::MaxGrowthDays - 1));

    const std::vector<Search> again = {
        {"add again", [&] { return addOn(nullptr, amount, wed(10)); }},
        {"subtract again", [&] { return minusOn(nullptr, amount, wed(10)); }},
        {"general add", [&] { return lines->generalAddTimeIntervalWithDuration(amount, wed(10), false); }},
        {"general subtract", [&] { return lines->generalMinusTimeIntervalWithDuration(amount, wed(10), true); }},
        {"a date past the limit",
         [&] {
             return lines->checkingBoundariesTimelineWithDate(DateHelper::addDays(limit, 30))
                 ? std::optional<double>(0.0)
                 : std::nullopt;
         }},
    };
    // Each call used to grow the window by another fifty years.
    EXPECT_LT(expectNoDateAndNoGrowth(again, 3), 1000);
    // The nearest working day past the limit is not looked for: the day itself answers.
    const WindowShape before = shape();
    const double farAway = DateHelper::addDays(limit, 400);
    EXPECT_EQ(lines->availabilityWithDate(farAway, true), DateHelper::startOfDay(farAway));
    EXPECT_EQ(lines->availabilityWithDate(DateHelper::addDays(at(1970, 1, 1), -400), false),
              DateHelper::startOfDay(DateHelper::addDays(at(1970, 1, 1), -400)));
    EXPECT_EQ(shape(), before);

    // What lies within the window still answers right.
    EXPECT_EQ(addOn(nullptr, 14400, wed(10)), wed(15));
    EXPECT_EQ(minusOn(nullptr, 14400, wed(10)), at(2024, 3, 5, 15));
    EXPECT_EQ(lines->generalAddTimeIntervalWithDuration(3600, at(2064, 3, 7, 17), true), at(2064, 3, 10, 9));
    EXPECT_EQ(lines->generalMinusTimeIntervalWithDuration(3600, at(1990, 3, 5, 9), false), at(1990, 3, 2, 17));
}

} // namespace
