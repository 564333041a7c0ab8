#include "ZoomRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomRulesTest, TimeModeSwitchSetsTheModesScale)
{
    struct Case {
        qint64 mode;
        float scale;
        double pointsPerHour;
    };
    const Case cases[] = {{0, 64.86487f, 11.1}, {1, 200.0f, 3.6}, {2, 1028.5714f, 0.7}, {3, 3600.0f, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto state = ZoomRules::timeModeSwitch(timeModeFromStored(c.mode));
        ASSERT_TRUE(state);
        EXPECT_EQ(state->timeMode, timeModeFromStored(c.mode));
        EXPECT_FLOAT_EQ(state->horisontalScale, c.scale);
        EXPECT_NEAR(720.0 / state->horisontalScale, c.pointsPerHour, 1e-5);
    }
    // Any other mode leaves mode and scale alone, so the scale never becomes 0.
    EXPECT_FALSE(ZoomRules::timeModeSwitch(timeModeFromStored(4)));
    EXPECT_FALSE(ZoomRules::timeModeSwitch(timeModeFromStored(static_cast<quint64>(-1))));
}

TEST(ZoomRulesTest, ZoomByADelta)
{
    struct Case {
        const char* name;
        float scale;
        double delta;
        float expected;
    };
    const Case cases[] = {
        {"above 1300 the delta counts five times", 1400.0f, -50.0, 1150.0f},
        {"at 1300 it counts once", 1300.0f, -50.0, 1250.0f},
        {"zooming in stops at 15.5", 50.0f, -50.0, 15.5f},
        {"and goes no further", 15.5f, -50.0, 15.5f},
        {"zooming out stops at 3700", 3600.0f, 50.0, 3700.0f},
        {"a broken delta changes nothing", 200.0f, std::nan(""), 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ZoomRules::changeHorisontalScale(c.scale, c.delta).horisontalScale, c.expected);
    }
}

TEST(ZoomRulesTest, ZoomChoosesTheModeByPointsPerHour)
{
    struct Case {
        double pointsPerHour;
        quint64 mode;
    };
    const Case cases[] = {{0.05, 3}, {0.6, 3}, {0.61, 2}, {3.49, 2}, {3.5, 1}, {11.09, 1}, {11.1, 0}, {40.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointsPerHour);
        EXPECT_EQ(ZoomRules::timeModeForPixelsPerHour(c.pointsPerHour), timeModeFromStored(c.mode));
    }
    // Zooming from Week down to the Day scale selects Day.
    EXPECT_EQ(ZoomRules::changeHorisontalScale(100.0f, -40.0).timeMode, TimeMode::Day);
    EXPECT_EQ(ZoomRules::changeHorisontalScale(200.0f, 50.0).timeMode, TimeMode::Month);
}

// The scale is kept in single precision, so a zoom that lands on a mode's
// threshold reads back a hair off it (720 / 64.86487f is 11.0999994 points
// per hour); it still takes the threshold's mode, also the Day scale that
// the time-mode switch itself sets.
TEST(ZoomRulesTest, AZoomEndingExactlyOnAThresholdTakesItsMode)
{
    struct Case {
        const char* name;
        float from;
        double delta;
        double pointsPerHour;
        quint64 mode;
    };
    const Case cases[] = {
        {"3.5 points per hour is Week", static_cast<float>(720.0 / 3.5) + 50.0f, -50.0, 3.5, 1},
        {"11.1 points per hour is Day", static_cast<float>(720.0 / 11.1) + 50.0f, -50.0, 11.1, 0},
        {"the Day scale of the mode switch is Day", 114.86487f, -50.0, 11.1, 0},
        {"0.6 points per hour is Year", 1250.0f, -50.0, 0.6, 3},
        {"just above 0.6 is Month", 1249.0f, -50.0, 720.0 / 1199.0, 2},
        {"the Week scale of the mode switch is Week", 150.0f, 50.0, 3.6, 1},
        {"the Month scale of the mode switch is Month", 978.5714f, 50.0, 0.7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoomRules::State next = ZoomRules::changeHorisontalScale(c.from, c.delta);
        EXPECT_NEAR(720.0 / next.horisontalScale, c.pointsPerHour, 1e-5);
        EXPECT_EQ(next.timeMode, timeModeFromStored(c.mode));
    }
    // A pinch from Day that ends on 11.1 points per hour stays Day; one from
    // Week that ends on 3.5 stays Week.
    const ZoomRules::State day = ZoomRules::pinchStep({58.0f, TimeMode::Day}, 64.86487 / 58.0);
    EXPECT_FLOAT_EQ(day.horisontalScale, 64.86487f);
    EXPECT_EQ(day.timeMode, TimeMode::Day);
    const ZoomRules::State week = ZoomRules::pinchStep({200.0f, TimeMode::Week}, 720.0 / 3.5 / 200.0);
    EXPECT_NEAR(720.0 / week.horisontalScale, 3.5, 1e-5);
    EXPECT_EQ(week.timeMode, TimeMode::Week);
}

TEST(ZoomRulesTest, PinchSwitchesModesWithHysteresis)
{
    struct Case {
        const char* name;
        quint64 mode;
        double from;
        double to;
        quint64 expected;
    };
    // Points per hour before and after the step.
    const Case cases[] = {
        {"week at 12 stays week", 1, 10.0, 12.0, 1},
        {"week at 12.4 becomes day", 1, 10.0, 12.4, 0},
        {"day at 11.5 stays day", 0, 12.4, 11.5, 0},
        {"day below 11.1 becomes week", 0, 12.4, 11.0, 1},
        {"week below 3.5 becomes month", 1, 4.0, 3.4, 2},
        {"month at 3.55 stays month", 2, 3.0, 3.55, 2},
        {"month above 3.6 becomes week", 2, 3.0, 3.7, 1},
        {"month below 0.6 becomes year", 2, 1.0, 0.55, 3},
        {"year above 0.7 becomes month", 3, 0.5, 0.75, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoomRules::State state{static_cast<float>(720.0 / c.from), timeModeFromStored(c.mode)};
        const ZoomRules::State next = ZoomRules::pinchStep(state, c.from / c.to);
        EXPECT_NEAR(720.0 / next.horisontalScale, c.to, 1e-3);
        EXPECT_EQ(next.timeMode, timeModeFromStored(c.expected));
    }
    // The scale stays within its limits; below the lower one only growing
    // factors count, above the upper one only shrinking ones.
    EXPECT_FLOAT_EQ(ZoomRules::pinchStep({20.0f, TimeMode::Day}, 0.1).horisontalScale, 15.5f);
    EXPECT_FLOAT_EQ(ZoomRules::pinchStep({3600.0f, TimeMode::Year}, 10.0).horisontalScale, 3700.0f);
    EXPECT_FLOAT_EQ(ZoomRules::pinchStep({10.0f, TimeMode::Day}, 0.5).horisontalScale, 15.5f);
    EXPECT_DOUBLE_EQ(ZoomRules::scaleFactory(1.25), 0.75);
}

} // namespace
