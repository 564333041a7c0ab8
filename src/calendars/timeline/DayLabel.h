#pragma once

#include <QString>

#include <optional>
#include <utility>

// The title of the day grid: the period of the exception shown, or else the
// date shown, in the user's locale ("Sat, Mar 2, 2024", "Mar 2 - Mar 5,
// 2024", "Dec 30, 2023 - Jan 2, 2024"). None when there is neither.
class DayLabel {
public:
    static std::optional<QString> text(const std::optional<std::pair<double, double>>& exceptionPeriod,
                                       const std::optional<double>& currentDate);
};
