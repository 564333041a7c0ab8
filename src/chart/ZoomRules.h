#pragma once

#include "TimeMode.h"

#include <QtGlobal>

#include <optional>

// The chart's zoom and time-mode rules: the scale each time mode starts
// at, zooming by a delta of the scale, and one step of a pinch, which
// switches modes with some hysteresis. The scale is `horisontalScale`;
// 720 / scale points make one working hour.
class ZoomRules {
public:
    struct State {
        float horisontalScale = 0.0f;
        TimeMode timeMode = TimeMode::Day;
    };

    // The mode and scale the time-mode switch sets; nothing for a mode
    // other than Day to Year, which leaves both as they are.
    static std::optional<State> timeModeSwitch(TimeMode mode);

    // Points per hour at a scale as the settings store it (single
    // precision), to four decimals: the modes' thresholds are compared
    // with it.
    static double pointsPerHour(double scale);
    // The mode a zoom chooses for the points per hour p (held within 0.1 and
    // 13.1): Year up to 0.6, Month below 3.5, Week below 11.1, else Day.
    static TimeMode timeModeForPixelsPerHour(double pixelsPerHour);

    // Zoom In (-50) and Zoom Out (+50) and the scroll view's deltas: above
    // a scale of 1300 the delta counts five times; the scale stays within
    // 15.5 and 3700.
    static State changeHorisontalScale(float scale, double delta);

    // The factor of one pinch step from the recogniser's scale.
    static double scaleFactory(double scale) { return qAbs(2.0 - scale); }
    // One pinch step by the factor from the current state; the mode
    // follows the points per hour with hysteresis.
    static State pinchStep(const State& current, double factor);
};
