/*
 * Checks how a milestone's slack is worked out from its early and late dates, and when that slack
 * makes it critical. Dates are stored first, then the two refresh calls compute the start and
 * finish reserves, and isCriticalPath reads the stored start reserve. The order matters, since
 * setting a date is followed by a refresh before any reserve is read. Going backward, the
 * milestone's own date takes the place of the late dates.
 */
#include "ModelFixture.h"

namespace {

class MileStoneCriticalPathTest : public ModelTest {};

TEST_F(MileStoneCriticalPathTest, SlackAndCriticality)
{
    // Reserves are in working seconds. From Tuesday 11:00 to 14:00 only two hours count, because
    // 12:00 to 13:00 is lunch; from Monday 16:00 to Tuesday 09:00 it is one hour on each day.
    const struct {
        const char* name;
        double date;
        std::optional<double> late;
        std::optional<qint64> reserve;
        bool critical;
    } cases[] = {
        {"late start on the date", tue(10), tue(10), 0, true},
        {"one working hour later", tue(10), tue(11), 3600, false},
        {"over the lunch break", tue(11), tue(14), 2 * 3600, false},
        {"over the night", mon(16), tue(9), 2 * 3600, false},
        {"one second of slack is cut with its minute", tue(10), at(2024, 3, 5, 10, 0, 1), 0, true},
        {"the seconds of both dates do not count", at(2024, 3, 5, 10, 0, 45), at(2024, 3, 5, 10, 1, 10), 60, false},
        {"late before early", tue(10), tue(9), -3600, true},
        // Not computed is not critical.
        {"no late start", tue(10), std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->setStartDate(c.date);
        milestone->setLateStartDate(c.late);
        milestone->setLateFinishDate(c.late);
        // A stale value that the refresh has to replace, even with no value at all when there is
        // no late start.
        milestone->setStartDateTimeReserve(12345);
        milestone->refreshStartDateTimeReserve();
        milestone->refreshFinishDateTimeReserve();
        EXPECT_EQ(milestone->earlyStartDate(), c.date);
        EXPECT_EQ(milestone->earlyFinishDate(), c.date);
        EXPECT_EQ(milestone->startDateTimeReserve(), c.reserve);
        EXPECT_EQ(milestone->finishDateTimeReserve(), c.reserve);
        // Critical means a reserve that exists and is zero or less, so being an hour late (-3600)
        // counts as well.
        EXPECT_EQ(milestone->isCriticalPath(), c.critical);
    }
}

TEST_F(MileStoneCriticalPathTest, OnlyTheStartReserveDecides)
{
    MileStone* milestone = addMileStone();
    // A single second of start reserve is enough to leave the critical path, even with no reserve
    // at the finish.
    milestone->setStartDateTimeReserve(1);
    milestone->setFinishDateTimeReserve(0);
    EXPECT_FALSE(milestone->isCriticalPath());
    milestone->setStartDateTimeReserve(0);
    milestone->setFinishDateTimeReserve(3600);
    EXPECT_TRUE(milestone->isCriticalPath());
}

TEST_F(MileStoneCriticalPathTest, BackwardTheLateDatesAreTheMilestonesOwn)
{
    project->setDirection(Direction::Backward);
    project->setEndDate(at(2024, 3, 8, 17));
    MileStone* milestone = addMileStone();
    milestone->setStartDate(tue(11));
    milestone->setEarlyStartDate(tue(10));
    milestone->setEarlyFinishDate(mon(17));
    // Stored to show that it is not used: the late start read back is Tuesday 11:00, the
    // milestone's own date.
    milestone->setLateStartDate(wed(8));
    EXPECT_EQ(milestone->lateStartDate(), tue(11));
    EXPECT_EQ(milestone->lateFinishDate(), tue(11));
    EXPECT_EQ(milestone->earlyStartDate(), tue(10));
    milestone->refreshStartDateTimeReserve();
    milestone->refreshFinishDateTimeReserve();
    EXPECT_EQ(milestone->startDateTimeReserve(), 3600);
    // Monday 17:00 to Tuesday 11:00 holds three working hours, 08:00 to 11:00, as the night does
    // not count.
    EXPECT_EQ(milestone->finishDateTimeReserve(), 3 * 3600);
}

} // namespace
