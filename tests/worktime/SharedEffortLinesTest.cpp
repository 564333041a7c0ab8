#include "TimeLinesFixture.h"

#include "CVException.h"
#include "EffortLine.h"

#include <cstring>
#include <random>

namespace {

// Keys whose people work the same pieces at the same rates share one effort
// line. These tests hold an engine that shares against one of private lines
// asked the very same questions in the same order.
class SharedEffortLinesTest : public TimeLinesTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Bit for bit: a shared line must give the very totals a line of its own gives.
    static bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static bool same(std::optional<double> a, std::optional<double> b)
    {
        return a.has_value() == b.has_value() && (!a || same(*a, *b));
    }
    static void expectSame(const LineResult& shared, const LineResult& own, const std::string& what)
    {
        EXPECT_TRUE(same(shared.validDate, own.validDate) && same(shared.resultDate, own.resultDate)
                    && same(shared.duration, own.duration) && same(shared.effort, own.effort))
            << what << ": shared " << shared.resultDate.value_or(-1) << " / " << shared.duration << " / "
            << shared.effort << ", own " << own.resultDate.value_or(-1) << " / " << own.duration << " / "
            << own.effort;
    }

    // Asks both engines the same question of the item and expects the same answer.
    void compare(std::mt19937& random, TestItem* item, CVTimeLines& own, const std::string& where)
    {
        std::uniform_real_distribution<double> anyDate(at(2023, 6, 1), at(2027, 9, 1));
        std::uniform_int_distribution<int> hours(0, 600);
        std::uniform_int_distribution<int> kind(0, 4);
        std::bernoulli_distribution flip(0.5);
        // Whole quarter hours and odd seconds alike.
        const double date = flip(random) ? std::floor(anyDate(random) / 900.0) * 900.0 : anyDate(random);
        const double amount = hours(random) * 3600.0 + (flip(random) ? 0.0 : 1234.5);
        const bool searchStart = flip(random);
        const bool validIsStart = flip(random);
        const int asked = kind(random);
        const std::string what = where + " item " + std::to_string(item->id) + " kind " + std::to_string(asked)
            + " at " + std::to_string(date) + " amount " + std::to_string(amount);
        // The four searches by amount; the last kind asks for the totals between two dates.
        using Search = LineResult (CVTimeLines::*)(const WorkTimeItem*, double, double, bool, bool);
        static constexpr Search searches[] = {
            &CVTimeLines::addWorkTimeIntervalDuration, &CVTimeLines::addWorkTimeIntervalEffort,
            &CVTimeLines::minusWorkTimeIntervalDuration, &CVTimeLines::minusWorkTimeIntervalEffort};
        const auto ask = [&](CVTimeLines& lines) {
            if (asked < 4)
                return (lines.*searches[asked])(item, amount, date, searchStart, validIsStart);
            const IntervalResult between = lines.seconds(item, date, date + amount);
            LineResult result;
            result.duration = between.duration;
            result.effort = between.effort;
            return result;
        };
        const LineResult privately = ask(own);
        expectSame(ask(*lines), privately, what);
    }
};

// People on calendars of a few kinds, so that several calendars work just
// alike until an exception far ahead sets one apart once the window grows
// over it; items on random sets of them at a few amounts, so that many keys
// share lines. Between rounds a calendar gains an exception, a person's
// units or productivity change, or an item is given other people; every
// answer of the shared engine is held against the engine of private lines.
TEST_P(SharedEffortLinesTest, SharedLinesAnswerAsLinesOfTheirOwnOverRandomCalendarsRatesAndEdits)
{
    {
        std::mt19937 random(GetParam());
        std::uniform_int_distribution<int> kindOf(0, 2);
        std::vector<CVCalendar*> calendars;
        for (qint64 id = 1; id <= 8; ++id) {
            const int kind = kindOf(random);
            TestStaff* person = kind == 0 ? addPerson(id, 10 + id, {}, {})
                : kind == 1               ? addPerson(id, 10 + id, {2, 3, 4, 5, 6}, hours(9, 18))
                                          : addPerson(id, 10 + id, {3, 5}, hours(7, 11));
            Q_UNUSED(person);
            calendars.push_back(project.store.calendar(10 + id));
        }
        std::uniform_int_distribution<qint64> anyPerson(1, 8);
        // Mostly one person at full units: their lines are the ones shared.
        std::discrete_distribution<int> peopleCount({1, 5, 2, 1});
        std::bernoulli_distribution flip(0.5);
        std::bernoulli_distribution half(0.25);
        const auto assign = [&](TestItem* item) {
            item->assigned.clear();
            for (int n = peopleCount(random); n > 0; --n)
                item->assigned[anyPerson(random)] = half(random) ? 50.0 : 100.0;
            item->key = CVTimeLineDay::idEffortTimeLineWithTask(item, &project);
        };
        for (qint64 id = 1; id <= 14; ++id)
            assign(project.addItem(id));
        // Some calendars part from their kind only far ahead of the window.
        std::uniform_real_distribution<double> farAhead(at(2025, 9, 1), at(2027, 6, 1));
        for (CVCalendar* calendar : calendars) {
            if (flip(random))
                calendar->addException(farAhead(random), farAhead(random) - 1).setIsDayWorking(false);
            if (flip(random)) {
                const double day = farAhead(random);
                CVException& shortDay = calendar->addException(day, day);
                shortDay.setWorkingTimes(hours(10, 14));
            }
            calendar->sortExceptions();
        }
        build();
        const auto own = std::make_unique<CVTimeLines>(&document, CVTimeLines::LineSharing::Private);
        const int keys = lines->effortLineCount();
        ASSERT_EQ(own->distinctEffortLineCount(), keys);
        EXPECT_LT(lines->distinctEffortLineCount(), keys) << "no line is shared: the test shows nothing";

        std::uniform_int_distribution<int> editOf(0, 3);
        std::uniform_int_distribution<std::size_t> anyItem(0, project.items.size() - 1);
        std::uniform_real_distribution<double> anyDay(at(2024, 1, 1), at(2027, 6, 1));
        for (int round = 0; round < 10; ++round) {
            const std::string where = "round " + std::to_string(round);
            for (int q = 0; q < 60; ++q)
                compare(random, project.items[anyItem(random)].get(), *own, where);
            if (HasFailure())
                return;
            switch (editOf(random)) {
            case 0: {
                CVCalendar* calendar = calendars[static_cast<std::size_t>(anyPerson(random) - 1)];
                const double day = anyDay(random);
                CVException& exception = calendar->addException(day, day);
                if (flip(random))
                    exception.setIsDayWorking(false);
                else
                    exception.setWorkingTimes(hours(8, 10));
                calendar->sortExceptions();
                lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{calendar});
                own->refreshAllWithCalendars(std::vector<const CVCalendar*>{calendar});
                break;
            }
            case 1: {
                const qint64 id = anyPerson(random);
                TestStaff* person = static_cast<TestStaff*>(project.staffFromID(id));
                if (flip(random))
                    person->units = flip(random) ? 50.0 : 100.0;
                else
                    person->productivityPercent = flip(random) ? 80.0 : 100.0;
                lines->changeResourcesParameters({id});
                own->changeResourcesParameters({id});
                break;
            }
            default: {
                TestItem* item = project.items[anyItem(random)].get();
                assign(item);
                lines->refreshAllWithStaffs(std::nullopt);
                own->refreshAllWithStaffs(std::nullopt);
                break;
            }
            }
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Seeds, SharedEffortLinesTest, ::testing::Range(1u, 9u));

// A line is handed to another key only when built over the window and the
// week template as they are: two people on calendars that work alike share
// a line until one calendar changes; the person of the changed one is then
// given a line of that calendar, not the line the other person still holds.
TEST_F(SharedEffortLinesTest, ACalendarChangeGivesAFreshLineThoughTheOldOneIsStillHeld)
{
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    addPerson(4, 6, {2, 3, 4, 5, 6}, hours(9, 18));
    TestItem* changed = project.addItem(1, {{3, 100}});
    TestItem* kept = project.addItem(2, {{4, 100}});
    build();
    EXPECT_EQ(&lines->getEffortLineWithTask(changed), &lines->getEffortLineWithTask(kept));
    const double monday = at(2024, 3, 11, 9);
    ASSERT_EQ(lines->addWorkTimeIntervalDuration(changed, 3600, monday, false, true).resultDate, at(2024, 3, 11, 10));
    // The first person's Mondays now start at 11:00.
    CVCalendar* own = project.store.calendar(5);
    own->weekDay(2)->setWorkingTimes(hours(11, 18));
    own->refreshWeekIntervals();
    lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{own});
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(changed, 3600, monday, false, true).resultDate, at(2024, 3, 11, 12));
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(kept, 3600, monday, false, true).resultDate, at(2024, 3, 11, 10));
}

// Rates are part of what a line is shared by: people at other units or
// productivity never share, and a changed rate is not answered with the line
// of the rate before.
TEST_F(SharedEffortLinesTest, LinesAreSharedOnlyAtTheSameRates)
{
    addPerson(3, 5, {}, {});
    addPerson(4, 6, {}, {});
    TestItem* a = project.addItem(1, {{3, 100}});
    TestItem* b = project.addItem(2, {{4, 100}});
    TestItem* half = project.addItem(3, {{4, 50}});
    build();
    // Both own calendars follow the project's: one line for the two people at 100 %.
    EXPECT_EQ(&lines->getEffortLineWithTask(a), &lines->getEffortLineWithTask(b));
    EXPECT_NE(&lines->getEffortLineWithTask(a), &lines->getEffortLineWithTask(half));
    const double monday = at(2024, 3, 11, 8);
    EXPECT_EQ(lines->addWorkTimeIntervalEffort(half, 3600, monday, false, true).resultDate, at(2024, 3, 11, 10));
    static_cast<TestStaff*>(project.staffFromID(4))->productivityPercent = 50.0;
    lines->changeResourcesParameters({4});
    EXPECT_EQ(lines->addWorkTimeIntervalEffort(b, 3600, monday, false, true).resultDate, at(2024, 3, 11, 10));
    EXPECT_EQ(lines->addWorkTimeIntervalEffort(a, 3600, monday, false, true).resultDate, at(2024, 3, 11, 9));
    EXPECT_EQ(lines->addWorkTimeIntervalEffort(half, 3600, monday, false, true).resultDate, at(2024, 3, 11, 12));
}

} // namespace
