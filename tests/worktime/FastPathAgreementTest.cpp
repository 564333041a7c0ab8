#include "TimeLinesFixture.h"

#include "EffortLine.h"
#include "TimePoint.h"
#include "ZoneOffsetCache.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr qint64 DayMs = 24 * 3600 * 1000;

// The zone's offset asked of QTimeZone itself, nothing remembered.
int plainOffset(const QTimeZone& zone, qint64 utcMs)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()));
}

// A wall-clock time read back as an instant by the rule the date helper
// keeps: the first of a repeated time, a time in a gap moved forward by it.
qint64 plainToUtc(const QTimeZone& zone, qint64 localMs)
{
    const int before = plainOffset(zone, localMs - DayMs);
    const int after = plainOffset(zone, localMs + DayMs);
    const qint64 first = localMs - static_cast<qint64>(before) * 1000;
    if (before == after || plainOffset(zone, first) == before)
        return first;
    const qint64 second = localMs - static_cast<qint64>(after) * 1000;
    return plainOffset(zone, second) == after ? second : first;
}

double plainStartOfDay(const QTimeZone& zone, double date)
{
    const qint64 utc = TimePoint::toUnixMilliseconds(date);
    const qint64 local = utc + static_cast<qint64>(plainOffset(zone, utc)) * 1000;
    const qint64 days = local / DayMs - (local % DayMs < 0 ? 1 : 0);
    return TimePoint::fromUnixSeconds(static_cast<double>(plainToUtc(zone, days * DayMs)) / 1000.0);
}

// Day starts and wall-clock conversions, in zones that change their offset
// at 02:00, at midnight, by half an hour or never, at random instants
// crowded around the changes and in no order, so that what one conversion
// remembered is tried by the next.
TEST(FastPathAgreement, DayStartsAndOffsetsMatchThePlainZoneRules)
{
    const char* zones[] = {"Europe/Berlin", "America/Sao_Paulo", "America/Havana", "Australia/Lord_Howe",
                           "Asia/Kolkata", "America/St_Johns", "UTC"};
    std::mt19937_64 random(20240331);
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        const QTimeZone zone(name);
        ASSERT_TRUE(zone.isValid());
        DateHelper::configure(zone, QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
        const ZoneOffsetCache cache(zone);
        std::vector<qint64> changes;
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(TimePoint::toUnixMilliseconds(0.0), QTimeZone::utc());
        for (const QTimeZone::OffsetData& change :
             zone.transitions(from, from.addYears(30)))
            changes.push_back(change.atUtc.toMSecsSinceEpoch());
        const qint64 base = TimePoint::toUnixMilliseconds(DateHelper::dateFrom(2008, 1, 1));
        std::uniform_int_distribution<qint64> anywhere(0, 20LL * 365 * DayMs);
        std::uniform_int_distribution<qint64> near(-2 * DayMs, 2 * DayMs);
        std::uniform_int_distribution<int> pick(0, 3);
        for (int i = 0; i < 4000; ++i) {
            qint64 ms = base + anywhere(random);
            if (!changes.empty() && pick(random) != 0) {
                std::uniform_int_distribution<std::size_t> which(0, changes.size() - 1);
                ms = changes[which(random)] + near(random);
                // Whole hours and half hours: the edges of the changes themselves.
                if (pick(random) == 0)
                    ms -= ms % (1800 * 1000);
            }
            const double date = TimePoint::fromUnixSeconds(static_cast<double>(ms) / 1000.0);
            SCOPED_TRACE(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(Qt::ISODate).toStdString());
            ASSERT_EQ(DateHelper::startOfDay(date), plainStartOfDay(zone, date));
            ASSERT_EQ(cache.offsetAt(ms), plainOffset(zone, ms));
            ASSERT_EQ(cache.toUtc(ms), plainToUtc(zone, ms));
        }
    }
}

// The search from a guessed position answers as the plain lower bound, on
// days with gaps of every size, keys before, on, between and after them.
TEST(FastPathAgreement, GuessedDaySearchMatchesThePlainLowerBound)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> count(0, 60);
    std::uniform_int_distribution<int> gap(1, 40);
    std::uniform_int_distribution<int> shape(0, 3);
    for (int round = 0; round < 3000; ++round) {
        std::vector<CVTimeLineValues> days(static_cast<std::size_t>(count(random)));
        double key = 1.7e9;
        for (CVTimeLineValues& day : days) {
            // Mostly one day apart, now and then weeks or years.
            const int kind = shape(random);
            key += 86400.0 * (kind == 0 ? gap(random) * gap(random) : kind == 1 ? gap(random) : 1);
            day.dayIndex = key;
        }
        std::uniform_real_distribution<double> asked(1.7e9 - 5 * 86400.0, key + 5 * 86400.0);
        for (int i = 0; i < 20; ++i) {
            double value = asked(random);
            if (!days.empty() && shape(random) == 0)
                value = days[static_cast<std::size_t>(i) % days.size()].dayIndex;
            const auto plain = std::lower_bound(days.begin(), days.end(), value, [](const CVTimeLineValues& d,
                                                                                    double k) { return d.dayIndex < k; })
                - days.begin();
            ASSERT_EQ(lowerBoundByDayKey(days, value, [](const CVTimeLineValues& d) { return d.dayIndex; }), plain)
                << "round " << round << ", " << days.size() << " days, key " << value;
        }
    }
    const std::vector<CVTimeLineValues> one{CVTimeLineValues{100.0, 0.0, std::nullopt, 0, 1}};
    const auto keyOf = [](const CVTimeLineValues& d) { return d.dayIndex; };
    EXPECT_EQ(lowerBoundByDayKey(one, std::numeric_limits<double>::quiet_NaN(), keyOf), 0);
    EXPECT_EQ(lowerBoundByDayKey(one, std::numeric_limits<double>::infinity(), keyOf), 1);
    EXPECT_EQ(lowerBoundByDayKey(one, -std::numeric_limits<double>::infinity(), keyOf), 0);
}

// An engine kept warm through a run of questions and calendar edits answers
// exactly as one made anew after each edit, and the working time it counts
// between two dates is the time the line's pieces share with them.
class WarmEngineTest : public TimeLinesTest {
protected:
    std::vector<TestItem*> items;

    void SetUp() override
    {
        TimeLinesTest::SetUp();
        addPerson(3, 5, {2, 3, 4, 5, 6}, hours(6, 15));
        addPerson(4, 6, {2, 4, 6}, {TimeIntervale::fromTimes(10, 30, 12, 0), TimeIntervale::fromTimes(13, 0, 21, 0)});
        project.staff.back()->productivityPercent = 150;
        items = {project.addItem(1), project.addItem(2, {{3, 100}}), project.addItem(3, {{3, 50}, {4, 100}}),
                 project.addItem(4, {{4, 80}})};
        build();
    }

    // Working seconds between two dates read off the line's pieces one by one.
    static double overlapOnLine(const EffortLine& line, double from, double to)
    {
        double total = 0.0;
        for (const EffortLine::Point& point : line.points)
            total += std::max(0.0, std::min(to, point.endDate) - std::max(from, point.startDate));
        return total;
    }
};

TEST_F(WarmEngineTest, AnswersMatchAFreshEngineAcrossEditsAndDaylightChanges)
{
    std::mt19937_64 random(11);
    // 2024-03-04 to early 2025: both daylight-saving changes of 2024.
    std::uniform_real_distribution<double> when(at(2024, 3, 4), at(2025, 2, 20));
    std::uniform_int_distribution<int> which(0, static_cast<int>(items.size()) - 1);
    std::uniform_int_distribution<int> op(0, 5);
    std::uniform_int_distribution<int> quarterHours(0, 4 * 60);
    std::uniform_int_distribution<int> edit(0, 4);
    CVCalendar* own = project.store.calendar(5);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // An edit between the runs: a day off or a working Saturday for the
        // person, a shorter Wednesday or a holiday in the project calendar.
        const double day = DateHelper::startOfDay(when(random));
        switch (edit(random)) {
        case 0:
            own->addException(day, DateHelper::addDays(day, 1) - 1).setIsDayWorking(false);
            break;
        case 1:
            standard->weekDay(4)->setWorkingTimes(hours(8, 10 + round % 5));
            standard->refreshWeekIntervals();
            break;
        case 2:
            standard->addException(day, DateHelper::addDays(day, 2) - 1).setIsDayWorking(false);
            break;
        case 3: {
            CVException& saturday = own->addException(day, DateHelper::addDays(day, 1) - 1);
            saturday.setIsDayWorking(true);
            saturday.setWorkingTimes(hours(9, 13));
            break;
        }
        default:
            project.staff.back()->productivityPercent = 50 + 25 * round;
            break;
        }
        const quint64 before = lines->changeCount();
        lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{standard, own, project.store.calendar(6)});
        lines->changeResourcesParameters({4});
        EXPECT_NE(lines->changeCount(), before);
        CVTimeLines fresh(&document);
        for (int i = 0; i < 150; ++i) {
            TestItem* item = items[static_cast<std::size_t>(which(random))];
            const double date = when(random);
            const double amount = 900.0 * quarterHours(random);
            const bool start = (i & 1) != 0;
            SCOPED_TRACE(testing::Message() << "item " << item->id << ", date "
                                            << DateHelper::components(date).hour.value_or(-1) << "h of "
                                            << DateHelper::localDate(date).toString(Qt::ISODate).toStdString()
                                            << ", amount " << amount);
            switch (op(random)) {
            case 0: {
                const LineResult a = lines->addWorkTimeIntervalDuration(item, amount, date, start, true);
                const LineResult b = fresh.addWorkTimeIntervalDuration(item, amount, date, start, true);
                ASSERT_EQ(a.validDate, b.validDate);
                ASSERT_EQ(a.resultDate, b.resultDate);
                // Running totals counted from another first day differ in the last bits.
                ASSERT_NEAR(a.effort, b.effort, 1e-6);
                if (a.validDate && a.resultDate)
                    EXPECT_NEAR(overlapOnLine(lines->getEffortLineWithTask(item), *a.validDate, *a.resultDate),
                                amount, 1e-6);
                break;
            }
            case 1: {
                const LineResult a = lines->minusWorkTimeIntervalDuration(item, amount, date, start, false);
                const LineResult b = fresh.minusWorkTimeIntervalDuration(item, amount, date, start, false);
                ASSERT_EQ(a.validDate, b.validDate);
                ASSERT_EQ(a.resultDate, b.resultDate);
                // Running totals counted from another first day differ in the last bits.
                ASSERT_NEAR(a.effort, b.effort, 1e-6);
                if (a.validDate && a.resultDate && !start)
                    EXPECT_NEAR(overlapOnLine(lines->getEffortLineWithTask(item), *a.resultDate, *a.validDate),
                                amount, 1e-6);
                break;
            }
            case 2: {
                const LineResult a = lines->addWorkTimeIntervalEffort(item, amount, date, start, true);
                const LineResult b = fresh.addWorkTimeIntervalEffort(item, amount, date, start, true);
                ASSERT_EQ(a.validDate, b.validDate);
                ASSERT_EQ(a.resultDate, b.resultDate);
                ASSERT_NEAR(a.duration, b.duration, 1e-6);
                break;
            }
            case 3: {
                const LineResult a = lines->minusWorkTimeIntervalEffort(item, amount, date, start, false);
                const LineResult b = fresh.minusWorkTimeIntervalEffort(item, amount, date, start, false);
                ASSERT_EQ(a.validDate, b.validDate);
                ASSERT_EQ(a.resultDate, b.resultDate);
                ASSERT_NEAR(a.duration, b.duration, 1e-6);
                break;
            }
            default: {
                const double end = date + amount * 7;
                const IntervalResult a = lines->seconds(item, date, end);
                const IntervalResult b = fresh.seconds(item, date, end);
                ASSERT_EQ(a.duration, b.duration);
                // Running totals counted from another first day differ in the last bits.
                ASSERT_NEAR(a.effort, b.effort, 1e-6);
                EXPECT_NEAR(a.duration, overlapOnLine(lines->getEffortLineWithTask(item), date, end), 1e-6);
                break;
            }
            }
        }
    }
}

// Evenings from 18:00 to the day's end.
TimeIntervale eveningsToMidnight()
{
    return TimeIntervale::initWithBeggingDataComponents(DateComponents::timeOfDay(18, 0, 0),
                                                        DateComponents::timeOfDay(23, 59, 59));
}

// A question asked from where the last answer ended starts from the place
// that answer kept: asked in a chain, as a re-date asks, by duration and by
// effort, as starts and as ends, on lines with stretches that end at
// midnight, across both daylight-saving changes, each answer is the one an
// engine that never answered before gives.
TEST_F(WarmEngineTest, AChainOfQuestionsFromTheLastAnswerMatchesFreshEngines)
{
    addPerson(5, 7, {1, 2, 3, 4, 5, 6, 7}, {eveningsToMidnight()});
    items.push_back(project.addItem(5, {{5, 100}}));
    build();
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> which(0, static_cast<int>(items.size()) - 1);
    std::uniform_int_distribution<int> quarterHours(0, 4 * 10);
    std::uniform_int_distribution<int> op(0, 3);
    double date = at(2024, 3, 4, 8);
    int chained = 0;
    for (int i = 0; i < 400 && date < at(2024, 11, 20); ++i) {
        TestItem* item = items[static_cast<std::size_t>(which(random))];
        // Now and then nothing at all, or the answer's own stretch end.
        const double amount = i % 9 == 0 ? 0.0 : 900.0 * quarterHours(random);
        const bool start = (i % 3) != 0;
        const bool byEffort = op(random) >= 2;
        SCOPED_TRACE(testing::Message() << "question " << i << ", item " << item->id << ", amount " << amount
                                        << (start ? ", as a start" : ", as an end")
                                        << (byEffort ? ", by effort" : ", by duration"));
        CVTimeLines fresh(&document);
        const LineResult a = byEffort ? lines->addWorkTimeIntervalEffort(item, amount, date, start, true)
                                      : lines->addWorkTimeIntervalDuration(item, amount, date, start, true);
        const LineResult b = byEffort ? fresh.addWorkTimeIntervalEffort(item, amount, date, start, true)
                                      : fresh.addWorkTimeIntervalDuration(item, amount, date, start, true);
        ASSERT_EQ(a.validDate, b.validDate);
        ASSERT_EQ(a.resultDate, b.resultDate);
        ASSERT_NEAR(a.duration, b.duration, 1e-6);
        ASSERT_NEAR(a.effort, b.effort, 1e-6);
        if (a.resultDate && *a.resultDate > date) {
            date = *a.resultDate;
            ++chained;
        } else {
            date += 3 * 3600.0;
        }
    }
    EXPECT_GT(chained, 150);
}

// An answer under half a millisecond before midnight, at the end of a
// stretch that ends at midnight, lies on the next day for the search, which
// reads dates to the whole millisecond: the question asked on from it gets
// the answer a fresh engine gives, not one from the place kept on the day
// before.
TEST_F(WarmEngineTest, AnAnswerJustBeforeMidnightIsAskedOnFromTheNextDay)
{
    addPerson(6, 8, {1, 2, 3, 4, 5, 6, 7}, {eveningsToMidnight()});
    TestItem* item = project.addItem(6, {{6, 100}});
    build();
    const LineResult first =
        lines->addWorkTimeIntervalDuration(item, 6 * 3600.0 - 0.0003, at(2024, 3, 5, 18), true, true);
    ASSERT_TRUE(first.resultDate);
    ASSERT_LT(at(2024, 3, 6) - *first.resultDate, 0.0005);
    CVTimeLines fresh(&document);
    const LineResult warm = lines->addWorkTimeIntervalDuration(item, 3600.0, *first.resultDate, true, true);
    const LineResult plain = fresh.addWorkTimeIntervalDuration(item, 3600.0, *first.resultDate, true, true);
    EXPECT_EQ(warm.validDate, plain.validDate);
    EXPECT_EQ(warm.resultDate, plain.resultDate);
}

} // namespace
