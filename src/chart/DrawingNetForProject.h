#pragma once

#include "TimeMode.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class ProjectDocument;

// The time axis's geometry rules: the working hours of one period, the span
// of dates the axis must cover and the list of period starts. Class
// operations only; they read the document's project, settings and working
// time.
class DrawingNetForProject {
public:
    // The calendar unit of a time mode (0 day, 1 week, 2 month, 3 year);
    // any other mode counts as days for the arithmetic.
    static double startOfUnit(TimeMode timeMode, double date);
    static double endOfUnit(TimeMode timeMode, double date);
    static double addUnits(TimeMode timeMode, double date, int count);
    // The period title of the mode: "Mon Mar 4", "5 Jan - 11 Jan",
    // "Mar 2024", "2024"; " " for an unknown mode.
    static QString periodTitle(TimeMode timeMode, double startDate, double endDate);

    // Working hours of the period from start to end in the document's time
    // mode. A year without any working time counts as the year's effort
    // conversion; a week or month without any is tried again between the
    // nearest working days outside it.
    static double getHoursInDocument(ProjectDocument* document, double startDate, double endDate);
    static double getHoursInDocument(ProjectDocument* document, TimeMode timeMode, double startDate, double endDate);

    // The first and last moment the axis covers. With margins, the span is
    // widened on both sides by periods enough to fill half of the view
    // width (`halfViewWidth`, points) beyond the project's dates.
    struct ViewGeometry {
        bool margins = false;
        double halfViewWidth = 0.0;
    };
    static std::pair<double, double> requiredViewTimePeriodOfProject(ProjectDocument* document, double horisontalScale,
                                                                     TimeMode timeMode, const ViewGeometry& view);

    // The starts of the periods with working time between the span's ends
    // (one unit more on each side), and the x of each at the scale. At
    // most `maxPeriods` units are walked, so that a span reaching far into
    // the past or future cannot stall the chart.
    static constexpr int maxPeriods = 200000;
    struct PeriodStarts {
        std::vector<double> dates;
        std::vector<double> xs;
        std::vector<double> hours;
    };
    static PeriodStarts verticalLinesWithHelpOfTimeMode(ProjectDocument* document, TimeMode timeMode,
                                                        double horisontalScale, std::pair<double, double> span);

    // Points per working hour at the scale: 720 / scale, the scale held
    // within the zoom's limits so that a zero or broken value never divides.
    static double pixelsPerHourForScale(double horisontalScale);
    static constexpr double minScale = 15.5;
    static constexpr double maxScale = 3700.0;
};
