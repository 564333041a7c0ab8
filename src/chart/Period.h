#pragma once

// One column of the time axis: a day, week, month or year, as wide as the
// working hours it holds. Periods live in the axis's list, left to right;
// the one before a period is the previous entry of that list, so the
// distances chain without gaps. Its title is made when it is painted
// (TimeAxis::periodTitle): a plan over decades has thousands of periods.
struct Period {
    // True while the period belongs to the axis in use.
    bool isDrawing = false;
    // Left edge and width in points at the scale of the last rebuild.
    float X = 0.0f;
    float widthOfPeriodInPixels = 0.0f;
    double startDate = 0.0;
    // The start of the next unit minus one second.
    double endDate = 0.0;
    // Working hours from the axis start to the period's start.
    double distanceFromStartOfProjectInHours = 0.0;
    double widthInWorkHours = 0.0;

    // x of the line that closes the period.
    float getPeriodEndLineXCoordinate() const { return X + widthOfPeriodInPixels; }
    double endInHours() const { return distanceFromStartOfProjectInHours + widthInWorkHours; }
};
