#include "ZoomRules.h"

#include "DrawingNetForProject.h"

#include <algorithm>
#include <cmath>

std::optional<ZoomRules::State> ZoomRules::timeModeSwitch(qint64 mode)
{
    switch (mode) {
    case 0:
        return State{64.86487f, 0};
    case 1:
        return State{200.0f, 1};
    case 2:
        return State{1028.5714f, 2};
    case 3:
        return State{3600.0f, 3};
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

quint64 ZoomRules::timeModeForPixelsPerHour(double pixelsPerHour)
{
    const double p = std::clamp(pixelsPerHour, 0.1, 13.1);
    if (p <= 0.6)
        return 3;
    if (p < 3.5)
        return 2;
    if (p < 11.1)
        return 1;
    return 0;
}

ZoomRules::State ZoomRules::changeHorisontalScale(float scale, double delta)
{
    if (!std::isfinite(delta))
        delta = 0.0;
    double current = std::isfinite(scale) ? scale : DrawingNetForProject::maxScale;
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
    if (s < DrawingNetForProject::minScale)
        factor = f > 1.0 ? f : 1.0;
    else if (s > DrawingNetForProject::maxScale)
        factor = std::min(f, 1.0);
    const double next = std::clamp(factor * s, DrawingNetForProject::minScale, DrawingNetForProject::maxScale);
    const double p = pointsPerHour(static_cast<float>(next));
    quint64 mode = current.timeMode;
    switch (current.timeMode) {
    case 0:
        if (p < 11.1)
            mode = 1;
        break;
    case 1:
        if (p > 12.3)
            mode = 0;
        else if (p < 3.5)
            mode = 2;
        break;
    case 2:
        if (p > 3.6)
            mode = 1;
        else if (p < 0.6)
            mode = 3;
        break;
    case 3:
        if (p > 0.7)
            mode = 2;
        break;
    default:
        break;
    }
    return State{static_cast<float>(next), mode};
}
