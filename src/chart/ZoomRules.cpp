/*
 * Turns a requested mode, a scale delta or a pinch factor into a new scale and the time mode that
 * goes with it. The functions keep no state: callers pass the current values in and store the
 * returned State themselves. Scale and density run in opposite directions, since the points per
 * hour are 720 / scale, so a larger scale shows more time.
 */
#include "ZoomRules.h"

#include "DrawingNetForProject.h"

#include <algorithm>
#include <cmath>

std::optional<ZoomRules::State> ZoomRules::timeModeSwitch(TimeMode mode)
{
    // These scales come to 11.1, 3.6, 0.7 and 0.2 points per hour, so timeModeForPixelsPerHour
    // gives the same mode back for each of them.
    switch (mode) {
    case TimeMode::Day:
        return State{64.86487f, TimeMode::Day};
    case TimeMode::Week:
        return State{200.0f, TimeMode::Week};
    case TimeMode::Month:
        return State{1028.5714f, TimeMode::Month};
    case TimeMode::Year:
        return State{3600.0f, TimeMode::Year};
    default:
        return std::nullopt;
    }
}

double ZoomRules::pointsPerHour(double scale)
{
    // The scale is stored in single precision, so the Day scale of 720 / 11.1
    // reads back as 11.0999994 points per hour; four decimals put such a
    // scale on the threshold it was meant to reach.
    return std::round(720.0 / scale * 10000.0) / 10000.0;
}

TimeMode ZoomRules::timeModeForPixelsPerHour(double pixelsPerHour)
{
    const double p = std::clamp(pixelsPerHour, 0.1, 13.1);
    if (p <= 0.6)
        return TimeMode::Year;
    if (p < 3.5)
        return TimeMode::Month;
    if (p < 11.1)
        return TimeMode::Week;
    return TimeMode::Day;
}

ZoomRules::State ZoomRules::changeHorisontalScale(float scale, double delta)
{
    if (!std::isfinite(delta))
        delta = 0.0;
    double current = std::isfinite(scale) ? scale : DrawingNetForProject::maxScale;
    // With a delta of -50, a scale of 1400 goes to 1150 while 1000 goes to 950.
    if (current > 1300.0)
        delta *= 5.0;
    const double next = std::clamp(current + delta, DrawingNetForProject::minScale, DrawingNetForProject::maxScale);
    return State{static_cast<float>(next), timeModeForPixelsPerHour(pointsPerHour(static_cast<float>(next)))};
}

ZoomRules::State ZoomRules::pinchStep(const State& current, double f)
{
    const double s = std::isfinite(current.horisontalScale) ? current.horisontalScale : DrawingNetForProject::maxScale;
    if (!std::isfinite(f) || f <= 0.0)
        f = 1.0;
    double factor = f;
    // Outside the limits the factor may only pull the scale back towards the range.
    if (s < DrawingNetForProject::minScale)
        factor = f > 1.0 ? f : 1.0;
    else if (s > DrawingNetForProject::maxScale)
        factor = std::min(f, 1.0);
    const double next = std::clamp(factor * s, DrawingNetForProject::minScale, DrawingNetForProject::maxScale);
    const double p = pointsPerHour(static_cast<float>(next));
    TimeMode mode = current.timeMode;
    // A mode is left at a different density than it is entered: at 11.7 points per hour both Day
    // and Week stay as they are. One step moves by one mode at most, even when the scale jumps
    // further.
    switch (current.timeMode) {
    case TimeMode::Day:
        if (p < 11.1)
            mode = TimeMode::Week;
        break;
    case TimeMode::Week:
        if (p > 12.3)
            mode = TimeMode::Day;
        else if (p < 3.5)
            mode = TimeMode::Month;
        break;
    case TimeMode::Month:
        if (p > 3.6)
            mode = TimeMode::Week;
        else if (p < 0.6)
            mode = TimeMode::Year;
        break;
    case TimeMode::Year:
        if (p > 0.7)
            mode = TimeMode::Month;
        break;
    default:
        break;
    }
    return State{static_cast<float>(next), mode};
}
