#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// The stored values of one period of a resource's load: its two dates, the
// ids of the items that load it (ascending) and their summed amount.
struct LPTimePeriodArchiveData {
    std::optional<double> StartDate;
    std::optional<double> EndDate;
    std::vector<qint64> tasksIDs;
    std::optional<double> unitsSum;

    friend bool operator==(const LPTimePeriodArchiveData&, const LPTimePeriodArchiveData&) = default;
};

// The stored values of a collection of periods: the scale of its load bars
// and its periods in order. Its overall dates are not stored.
struct LPTimePeriodCollectionArchiveData {
    double maxUnitVal = 0.0;
    std::vector<LPTimePeriodArchiveData> periods;

    friend bool operator==(const LPTimePeriodCollectionArchiveData&, const LPTimePeriodCollectionArchiveData&) = default;
};
