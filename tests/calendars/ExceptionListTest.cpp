/*
 * Holds the list of own and inherited exceptions against a slow but plain reference, and checks
 * that copied exceptions belong to the new calendar. Each random round empties both calendars,
 * refills them and compares the follower's list with everyAgainstEvery. The lists hold pointers,
 * so the same objects must come back in the same order, not merely equal periods.
 */
#include "CalendarEditorFixture.h"

#include "CalendarStore.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using ExceptionListTest = CalendarEditorTest;

// A base exception shows unless an own exception lies within its period:
// each against every own one.
std::vector<const CVException*> everyAgainstEvery(const CVCalendar& calendar)
{
    std::vector<const CVException*> list = calendar.allException();
    // A copy, because list grows in the loop below: a base exception already added must not count
    // as an own one and hide the next.
    const std::vector<const CVException*> own = list;
    for (const CVException* base : calendar.exceptionsBaseCaledar(true)) {
        if (!CVCalendar::exceptionInPeriod(base->fromDate().value_or(0.0), base->toDate().value_or(0.0), own))
            list.push_back(base);
    }
    return list;
}

TEST_F(ExceptionListTest, TheListMatchesEachAgainstEveryOnRandomExceptions)
{
    // A fixed seed, so that a failing round can be run again.
    std::mt19937 random(33);
    const double first = at(2024, 1, 1);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        base->setExceptions({});
        follower->setExceptions({});
        std::uniform_int_distribution<int> count(0, 12);
        std::uniform_int_distribution<int> day(0, 40);
        std::uniform_int_distribution<int> length(-2, 6);
        for (CVCalendar* calendar : {base, follower}) {
            for (int i = count(random); i > 0; --i) {
                const double from = DateHelper::addDays(first, day(random));
                // Some periods run backwards, as damaged files have them.
                calendar->addException(from, DateHelper::addDays(from, length(random)));
            }
        }
        EXPECT_EQ(follower->allExceptionDeepeningWithUsedCopyCalendar(true), everyAgainstEvery(*follower));
    }
}

TEST_F(ExceptionListTest, ACalendarMadeFromAnotherOwnsTheExceptionsItCopied)
{
    base->addException(at(2024, 3, 4), at(2024, 3, 8));
    auto made = CVCalendar::initWithDocumentCalID(&document, base->uniqueID(), true);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->exceptions().size(), 1u);
    EXPECT_NE(made->uniqueID(), base->uniqueID());
    // Both sides are checked: the copy carries the new id and the source keeps its own.
    EXPECT_EQ(made->exceptions().front().calendarID(), made->uniqueID());
    EXPECT_EQ(base->exceptions().front().calendarID(), base->uniqueID());
}

} // namespace
