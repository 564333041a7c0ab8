/*
 * Checks how a date or an amount of work leads to the index of a working piece, and how times of
 * day and people's units become seconds and key text. The same Monday is built by hand in two
 * shapes: a CVTimeLineDay that holds its own pieces, and an EffortLine that keeps days and pieces
 * in separate lists. Both go through matching searches by date and by running total, with no
 * engine built. The last two tests need no line; the key test takes its people from a TestProject.
 */
#include "CVTimeLineDay.h"
#include "EffortLine.h"
#include "NotFound.h"
#include "WorkTimeFixture.h"

#include <limits>

namespace {

class TimeLineSearchTest : public BerlinTest {
protected:
    // Times stay on Monday 4 March 2024, a day without a clock change in Berlin, so each hour is
    // 3600 seconds and the totals below are exact.
    double mon(int hour, int minute = 0) { return at(2024, 3, 4, hour, minute); }

    // Spans must come in time order, because each piece starts at the total the one before it
    // ended with: {8, 12}, {13, 17} gives 0 to 14400, then 14400 to 28800. The gap adds nothing.
    CVTimeLineDay dayOf(std::vector<std::pair<int, int>> spans)
    {
        CVTimeLineDay day;
        double total = 0;
        for (const auto& [from, to] : spans) {
            CVTimeLine piece;
            piece.start = mon(from);
            piece.end = mon(to);
            piece.startDuration = total;
            total += piece.length();
            piece.endDuration = total;
            day.intervals.push_back(piece);
        }
        return day;
    }

    // One day record with pieces 08-12 and 13-17; effort equal to duration.
    EffortLine lineOf()
    {
        EffortLine line;
        line.days.push_back(CVTimeLineValues{0, mon(0), std::nullopt, 0, 2});
        // A point carries only the totals reached at its end. Where a piece starts in effort and
        // duration has to come from the point before it.
        line.points.push_back({mon(8), mon(12), 14400, 14400, 1});
        line.points.push_back({mon(13), mon(17), 28800, 28800, 1});
        return line;
    }
};

TEST_F(TimeLineSearchTest, PiecesOfAGeneralLineDay)
{
    // 12:00 belongs to both pieces. searchIndex settles on the one that ends there,
    // searchavAilableDateIndex on the one that begins there; inside a piece the latter finds
    // nothing.
    const CVTimeLineDay touching = dayOf({{8, 12}, {12, 17}});
    EXPECT_EQ(touching.searchIndex(mon(12)), 0);
    EXPECT_EQ(touching.searchavAilableDateIndex(mon(12)), 1);
    EXPECT_EQ(touching.searchIndex(mon(10)), 0);
    EXPECT_EQ(touching.searchavAilableDateIndex(mon(10)), NotFound);

    // In the gap the next piece is available, and before work the first. After the last piece the
    // answer is still the last index, 1, not NotFound, so a caller can't take a found index to
    // mean that work follows.
    const CVTimeLineDay gap = dayOf({{8, 12}, {13, 17}});
    const struct {
        double date;
        qint64 index;
        qint64 available;
    } cases[] = {
        {mon(12, 30), NotFound, 1}, {mon(7), NotFound, 0}, {mon(18), NotFound, 1}, {mon(10), 0, NotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gap.searchIndex(c.date), c.index);
        EXPECT_EQ(gap.searchavAilableDateIndex(c.date), c.available);
    }
    // A total belongs to the piece that reaches it: 14400 still ends the first, one second more
    // falls in the second. Zero lies in no piece, nor does anything above the day's 28800.
    EXPECT_EQ(gap.searchIndexWithDuration(14400), 0);
    EXPECT_EQ(gap.searchIndexWithDuration(14401), 1);
    EXPECT_EQ(gap.searchIndexWithDuration(0), NotFound);
    EXPECT_EQ(gap.searchIndexWithDuration(28801), NotFound);
    EXPECT_EQ(CVTimeLineDay().searchavAilableDateIndex(mon(10)), NotFound);
}

TEST_F(TimeLineSearchTest, PieceRecordsOfAnEffortLineDay)
{
    const EffortLine line = lineOf();
    EXPECT_EQ(line.searchIndex(0, mon(12)), 0);
    EXPECT_EQ(line.searchIndex(0, mon(12, 30)), NotFound);
    EXPECT_EQ(line.searchIndex(0, mon(13)), 1);
    const struct {
        double date;
        // Unlike searchIndex, which gives 0 at 12:00, this search already moves on to the piece
        // after the gap.
        qint64 available;
    } dates[] = {{mon(7), 0}, {mon(10), NotFound}, {mon(12), 1}, {mon(12, 30), 1}, {mon(13), 1}, {mon(18), 1}};
    for (const auto& c : dates)
        EXPECT_EQ(line.searchavAilableDateIndex(0, c.date), c.available);
    const struct {
        double value;
        qint64 index;
    } values[] = {{0, NotFound}, {1, 0}, {14400, 0}, {14401, 1}, {28800, 1}, {28801, NotFound}};
    for (const auto& c : values) {
        EXPECT_EQ(line.searchIndexWithEffort(0, c.value), c.index);
        EXPECT_EQ(line.searchIndexDurationWithDuration(0, c.value), c.index);
    }
    // Both starts equal the end totals of the first point, 14400.
    const CVTimeLineEffort second = line.piece(0, 1);
    EXPECT_EQ(second.startEffort, 14400);
    EXPECT_EQ(second.startDuration, 14400);

    // With a single piece the answer is 0 for any of these dates, even 10:00 inside it, where the
    // two-piece line gives NotFound.
    EffortLine one;
    one.days.push_back(CVTimeLineValues{0, mon(0), std::nullopt, 0, 1});
    one.points.push_back({mon(8), mon(12), 14400, 14400, 1});
    for (double date : {mon(7), mon(10), mon(20)})
        EXPECT_EQ(one.searchavAilableDateIndex(0, date), 0);
}

TEST_F(TimeLineSearchTest, TimeOfDayValues)
{
    // Midnight as an end means the close of the day, so it becomes 86399, the same as 23:59:59; as
    // a start it stays 0.
    const auto t = [](int h, int m, int s) { return DateComponents::timeOfDay(h, m, s); };
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(t(0, 0, 0)), 86399);
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(t(23, 59, 59)), 86399);
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(t(17, 0, 0)), 61200);
    EXPECT_EQ(CVTimeLineInterval::timeIntervalWithComponents(t(0, 0, 0)), 0);
    // With only the hour set, the time still counts as midnight.
    DateComponents hourOnly;
    hourOnly.hour = 0;
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(hourOnly), 86399);
    EXPECT_EQ(CVTimeLineDay::unitsText(100), QStringLiteral("100.0"));
    EXPECT_EQ(CVTimeLineDay::unitsText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(CVTimeLineDay::unitsText(0.1), QStringLiteral("0.1"));
}

// The key of a line names each person with the units they give, the lesser
// of their assignment and their own: written as the text of
// QString::number and unitsText, joined. Whole units are written out in
// full, others in their shortest form, which keeps an exponent, "nan" and
// "inf" as they are.
TEST_F(TimeLineSearchTest, LineKeysNameEachPersonWithTheUnitsGiven)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } units[] = {
        {100, "100.0"},        {1.5, "1.5"},           {0.1, "0.1"},
        {-0.0, "0.0"},         {-3, "-3.0"},           {1.0 / 3, "0.3333333333333333"},
        {1e15, "1000000000000000.0"}, {9007199254740991.0, "9007199254740991.0"},
        {9007199254740992.0, "9007199254740992.0"}, {1e20, "1e+20"}, {2.5e-8, "2.5e-08"},
        {nan, "nan"},          {inf, "inf"},           {-inf, "-inf"},
    };
    // Negative zero loses its sign, so it can't make a second key for the same units.
    for (const auto& [value, text] : units)
        EXPECT_EQ(CVTimeLineDay::unitsText(value), QString::fromLatin1(text)) << text;

    // Person 8 is left out on purpose, so that the assignment to 8 finds nobody. The largest
    // qint64 as an id shows that ids are written in full.
    TestProject project;
    project.addStaff(7, std::nullopt)->units = 100;
    project.addStaff(9223372036854775807LL, std::nullopt)->units = 50;
    project.addStaff(12, std::nullopt)->units = 0.25;
    // An assignment above the person's units gives their units; a material
    // (no person) names nothing; nobody at all is "None".
    const std::map<qint64, double> assigned{{7, 1.0 / 3}, {8, 100}, {12, 100}, {9223372036854775807LL, 60}};
    // Entries follow the map's ascending ids, each with its own bars: 7 gives its assigned third,
    // 12 is held to 0.25 and the last to 50.
    EXPECT_EQ(CVTimeLineDay::idEffortTimeLineWithResources(assigned, &project),
              QStringLiteral("|7.0.3333333333333333||12.0.25||9223372036854775807.50.0|"));
    EXPECT_EQ(CVTimeLineDay::idEffortTimeLineWithResources({{8, 100}}, &project), QStringLiteral("None"));
    EXPECT_EQ(CVTimeLineDay::idEffortTimeLineWithResources({}, &project), QStringLiteral("None"));
    EXPECT_EQ(CVTimeLineDay::idEffortTimeLineWithResources(assigned, nullptr), QStringLiteral("None"));
    // Many people at once: each entry follows the one before whole.
    std::map<qint64, double> many;
    QString expected;
    // The shares run from about 14.3 to 22.7, below everyone's 100 units, so the assignment is
    // what gets written. Ids divisible by 7 give whole units, such as 15.0 for 105.
    for (qint64 id = 100; id < 160; ++id) {
        project.addStaff(id, std::nullopt)->units = 100;
        many[id] = static_cast<double>(id) / 7;
        expected += QStringLiteral("|%1.%2|").arg(id).arg(CVTimeLineDay::unitsText(static_cast<double>(id) / 7));
    }
    EXPECT_EQ(CVTimeLineDay::idEffortTimeLineWithResources(many, &project), expected);
}

} // namespace
