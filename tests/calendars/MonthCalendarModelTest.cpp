/*
 * Checks the month view's model: where the day cells lie, what a click or a step to another month
 * or year selects, and how each day is marked. Models are built for a given date and size, moved
 * by one call and then asked for their date and cells. The marks are worked out on demand from the
 * calendar, the selected date or exception, and a "today" passed in, so the results don't hang on
 * the day the tests run.
 */
#include "CalendarEditorFixture.h"
#include "DateHelper.h"
#include "MonthCalendarModel.h"

namespace {

// Supplies a laid-out model and short forms for dates and exceptions. Week days count from 1 for
// Sunday, so the default first week day, 2, is Monday.
class MonthCalendarTest : public CalendarEditorTest {
public:
    // Cells of 100 x 100 below the 81 points of navigation and week-day row.
    static MonthCalendarModel shown(int year, int month, int day, int firstWeekday = 2)
    {
        MonthCalendarModel model(DateHelper::dateFrom(year, month, day), firstWeekday);
        // 700 / 7 = 100 wide and (681 - 81) / 6 = 100 high.
        model.setSize(QSizeF(700, 681));
        return model;
    }
    static QDate dateOf(double date) { return DateHelper::localDate(date); }
    static void addExceptionTo(CVCalendar* calendar, int fromDay, int toDay, bool working)
    {
        calendar->addException(DateHelper::dateFrom(2024, 3, fromDay), DateHelper::dateFrom(2024, 3, toDay))
            .setIsDayWorking(working);
    }
};

TEST_F(MonthCalendarTest, MonthsAreLaidOutInWeeksOfSixLines)
{
    struct Case {
        const char* name;
        int year, month, firstWeekday;
        int firstColumn;
        int days;
        QRectF lastCell;
    };
    const Case cases[] = {
        {"March 2024 from Monday", 2024, 3, 2, 4, 31, QRectF(600, 81 + 400, 100, 100)},
        {"March 2024 from Sunday", 2024, 3, 1, 5, 31, QRectF(0, 81 + 500, 100, 100)},
        {"31 days from the last column", 2020, 8, 1, 6, 31, QRectF(100, 81 + 500, 100, 100)},
        {"February in four lines", 2021, 2, 2, 0, 28, QRectF(600, 81 + 300, 100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthCalendarModel model = shown(c.year, c.month, 10, c.firstWeekday);
        EXPECT_EQ(model.firstColumn(), c.firstColumn);
        ASSERT_EQ(static_cast<int>(model.dayItems().size()), c.days);
        EXPECT_EQ(model.dayItems().front().frame, QRectF(c.firstColumn * 100, 81, 100, 100));
        EXPECT_EQ(model.dayItems().back().frame, c.lastCell);
        EXPECT_EQ(model.dayItems().back().str, QString::number(c.days));
    }
}

TEST_F(MonthCalendarTest, TitleAndWeekDays)
{
    EXPECT_EQ(shown(2024, 3, 5).monthTitle(), "March 2024");
    EXPECT_EQ(shown(2024, 3, 5).columnWeekdays(), (std::vector<int>{2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(shown(2024, 3, 5, 1).columnWeekdays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MonthCalendarTest, ClicksPickOneCell)
{
    MonthCalendarModel model = shown(2024, 4, 10);
    // April 2024 starts on a Monday: the line between the first two cells
    // belongs to the second.
    const std::optional<double> picked = model.selectDayAt(QPointF(100, 81));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(dateOf(*picked), QDate(2024, 4, 2));
    EXPECT_EQ(model.currentDay(), 2);
    // Above the cells, in the navigation row.
    EXPECT_FALSE(model.selectDayAt(QPointF(350, 20)).has_value());
    EXPECT_FALSE(model.selectDayAt(QPointF(650, 81 + 450)).has_value());
    EXPECT_EQ(model.currentDay(), 2);
}

TEST_F(MonthCalendarTest, ArrowsAndTitleKeysKeepTheDayInsideTheMonth)
{
    struct Case {
        const char* name;
        QDate from;
        std::function<std::optional<double>(MonthCalendarModel&)> step;
        std::optional<QDate> reported;
        QDate shown;
    };
    // The arrow step has no date to report; returning an empty value gives it the same form as the
    // title steps.
    auto arrow = [](int months) {
        return [months](MonthCalendarModel& m) {
            m.stepMonth(months);
            return std::optional<double>();
        };
    };
    auto year = [](int years) { return [years](MonthCalendarModel& m) { return m.stepTitleYear(years); }; };
    auto month = [](int months) { return [months](MonthCalendarModel& m) { return m.stepTitleMonth(months); }; };
    // Stepping the title's month wraps within the year: December 5 goes to January 5 of the same
    // 2024. A day the new month lacks becomes its last one, so January 31 goes to February 29.
    // Steps below 1900 or past 2199 report nothing and change nothing.
    const Case cases[] = {
        {"next-month arrow", QDate(2024, 1, 31), arrow(1), std::nullopt, QDate(2024, 2, 29)},
        {"month up in December", QDate(2024, 12, 5), month(1), QDate(2024, 1, 5), QDate(2024, 1, 5)},
        {"month down in January", QDate(2024, 1, 5), month(-1), QDate(2024, 12, 5), QDate(2024, 12, 5)},
        {"month up from the 31st", QDate(2024, 1, 31), month(1), QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {"year up from a leap day", QDate(2024, 2, 29), year(1), QDate(2025, 2, 28), QDate(2025, 2, 28)},
        {"year down", QDate(2024, 3, 5), year(-1), QDate(2023, 3, 5), QDate(2023, 3, 5)},
        {"below the first year", QDate(1900, 6, 1), year(-1), std::nullopt, QDate(1900, 6, 1)},
        {"past the last year", QDate(2199, 6, 1), year(1), std::nullopt, QDate(2199, 6, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonthCalendarModel model = shown(c.from.year(), c.from.month(), c.from.day());
        const std::optional<double> reported = c.step(model);
        EXPECT_EQ(reported ? std::optional<QDate>(dateOf(*reported)) : std::nullopt, c.reported);
        EXPECT_EQ(dateOf(model.currentDate()), c.shown);
        EXPECT_EQ(model.currentMonth(), c.shown.month());
        // The cells must have been rebuilt for the month now shown.
        EXPECT_EQ(static_cast<int>(model.dayItems().size()), c.shown.daysInMonth());
    }
}

TEST_F(MonthCalendarTest, WhatEachDayShows)
{
    // March 2024 of the follower: office weeks, a non-working exception on
    // the 12th, a working one over 28 February to 2 March.
    addExceptionTo(follower, 12, 12, false);
    CVException& range = follower->addException(DateHelper::dateFrom(2024, 2, 28), DateHelper::dateFrom(2024, 3, 2));
    range.setWorkingTimes({iv(9, 0, 10, 0)});
    MonthCalendarModel model = shown(2024, 3, 5);
    model.setCalendar(follower);
    const QDate today(2024, 3, 20);
    // Day numbers start at 1 and the items at 0.
    auto look = [&](int day) { return model.look(model.dayItems().at(day - 1), today); };
    using Outline = MonthCalendarModel::Outline;

    EXPECT_EQ(look(5).outline, Outline::Single);
    EXPECT_TRUE(look(4).working);
    // The 9th is a Saturday, off by the week itself; the 12th is a Tuesday, off through its
    // exception.
    EXPECT_FALSE(look(9).working);
    EXPECT_FALSE(look(12).working);
    EXPECT_TRUE(look(12).exceptionDot);
    EXPECT_TRUE(look(2).exceptionDot);
    EXPECT_TRUE(look(20).todayDot);
    EXPECT_FALSE(look(20).exceptionDot);

    // The front one is the period from 28 February, though it was added second. The 1st is
    // therefore inside it, not its first day, and the 2nd is its last.
    model.setCurrentExeption(&follower->exceptions().front());
    EXPECT_EQ(look(1).outline, Outline::Inside);
    EXPECT_EQ(look(2).outline, Outline::Last);
    // A day outlined as part of the selected exception drops its dot, and the 5th loses its
    // outline while an exception is selected.
    EXPECT_FALSE(look(2).exceptionDot);
    EXPECT_EQ(look(5).outline, Outline::None);
    EXPECT_FALSE(look(5).todayDot);

    model.setCurrentDate(DateHelper::dateFrom(2024, 3, 20));
    // Today shows no dot once it is the selected day itself.
    EXPECT_FALSE(look(20).todayDot);
}

} // namespace
