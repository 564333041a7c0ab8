#include "CVTimeLineDay.h"
#include "EffortLine.h"
#include "NotFound.h"
#include "WorkTimeFixture.h"

namespace {

class TimeLineSearchTest : public BerlinTest {
protected:
    double mon(int hour, int minute = 0) { return at(2024, 3, 4, hour, minute); }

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
        line.points.push_back({mon(8), mon(12), 14400, 14400, 1});
        line.points.push_back({mon(13), mon(17), 28800, 28800, 1});
        return line;
    }
};

TEST_F(TimeLineSearchTest, PiecesOfAGeneralLineDay)
{
    const CVTimeLineDay touching = dayOf({{8, 12}, {12, 17}});
    EXPECT_EQ(touching.searchIndex(mon(12)), 0);
    EXPECT_EQ(touching.searchavAilableDateIndex(mon(12)), 1);
    EXPECT_EQ(touching.searchIndex(mon(10)), 0);
    EXPECT_EQ(touching.searchavAilableDateIndex(mon(10)), NotFound);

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
    const CVTimeLineEffort second = line.piece(0, 1);
    EXPECT_EQ(second.startEffort, 14400);
    EXPECT_EQ(second.startDuration, 14400);

    EffortLine one;
    one.days.push_back(CVTimeLineValues{0, mon(0), std::nullopt, 0, 1});
    one.points.push_back({mon(8), mon(12), 14400, 14400, 1});
    for (double date : {mon(7), mon(10), mon(20)})
        EXPECT_EQ(one.searchavAilableDateIndex(0, date), 0);
}

TEST_F(TimeLineSearchTest, TimeOfDayValues)
{
    const auto t = [](int h, int m, int s) { return DateComponents::timeOfDay(h, m, s); };
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(t(0, 0, 0)), 86399);
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(t(23, 59, 59)), 86399);
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(t(17, 0, 0)), 61200);
    EXPECT_EQ(CVTimeLineInterval::timeIntervalWithComponents(t(0, 0, 0)), 0);
    DateComponents hourOnly;
    hourOnly.hour = 0;
    EXPECT_EQ(CVTimeLineInterval::timeIntervalEndWithComponents(hourOnly), 86399);
    EXPECT_EQ(CVTimeLineDay::unitsText(100), QStringLiteral("100.0"));
    EXPECT_EQ(CVTimeLineDay::unitsText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(CVTimeLineDay::unitsText(0.1), QStringLiteral("0.1"));
}

} // namespace
