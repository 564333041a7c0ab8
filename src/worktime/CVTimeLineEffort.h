#pragma once

// One piece of working time in which an effort line has effort, with the
// line's cumulative effort and duration before and after it.
struct CVTimeLineEffort {
    double startEffort = 0.0;
    double endEffort = 0.0;
    double startDuration = 0.0;
    double endDuration = 0.0;
    double startDate = 0.0;
    double endDate = 0.0;
    // Effort per second of duration on this piece.
    double coefficientDurationEffort = 1.0;

    CVTimeLineEffort() = default;
    CVTimeLineEffort(double startEffort, double endEffort, double effort, double startDuration, double endDuration,
                     double duration, double startDate, double endDate)
        : startEffort(startEffort)
        , endEffort(endEffort)
        , startDuration(startDuration)
        , endDuration(endDuration)
        , startDate(startDate)
        , endDate(endDate)
        , coefficientDurationEffort(duration != 0.0 ? effort / duration : 1.0)
    {
    }
};
