#pragma once

#include "LPTimePeriod.h"

#include <optional>
#include <vector>

// An ordered list of periods with its overall start and end and the scale
// of its load bars. The group itself never recomputes its dates; the
// collection does, in `updateVariables`.
class LPTimePeriodGroup {
public:
    LPTimePeriodGroup() = default;
    LPTimePeriodGroup(const LPTimePeriodGroup&) = default;
    LPTimePeriodGroup(LPTimePeriodGroup&&) = default;
    LPTimePeriodGroup& operator=(const LPTimePeriodGroup&) = default;
    LPTimePeriodGroup& operator=(LPTimePeriodGroup&&) = default;
    virtual ~LPTimePeriodGroup() = default;

    // The largest load seen while the periods were built; the bars' scale.
    double maxUnitVal() const { return m_maxUnitVal; }
    void setMaxUnitVal(double value) { m_maxUnitVal = value; }
    // As last computed by `updateVariables`.
    std::optional<double> startDate() const { return m_startDate; }
    void setStartDate(std::optional<double> date) { m_startDate = date; }
    std::optional<double> endDate() const { return m_endDate; }
    void setEndDate(std::optional<double> date) { m_endDate = date; }
    const std::vector<LPTimePeriod>& periods() const { return m_periods; }
    void setPeriods(std::vector<LPTimePeriod> periods) { m_periods = std::move(periods); }

    qint64 count() const { return static_cast<qint64>(m_periods.size()); }
    // The index must lie within the group.
    const LPTimePeriod& operator[](qint64 index) const { return m_periods.at(static_cast<std::size_t>(index)); }
    void setPeriodAt(qint64 index, LPTimePeriod period) { m_periods.at(static_cast<std::size_t>(index)) = std::move(period); }

    // Over the group's stored start and end, as for a period.
    qint64 durationInYears() const { return span().durationInYears(); }
    qint64 durationInWeeks() const { return span().durationInWeeks(); }
    qint64 durationInDays() const { return span().durationInDays(); }
    double durationInHours() const { return span().durationInHours(); }
    double durationInMinutes() const { return span().durationInMinutes(); }
    double durationInSeconds() const { return span().durationInSeconds(); }

    // The same number of periods and the same overall dates (two groups
    // without dates alike; a missing date against a present one is unlike).
    bool hasSameCharacteristicsAs(const LPTimePeriodGroup& other) const;

    // Every period moved, then the overall dates brought up to date.
    void shiftEarlierWithSize(int size, qint64 amount = 1);
    void shiftLaterWithSize(int size, qint64 amount = 1);

    virtual void updateVariables() {}

protected:
    LPTimePeriod span() const { return LPTimePeriod(m_startDate, m_endDate); }

    double m_maxUnitVal = 0.0;
    std::optional<double> m_startDate;
    std::optional<double> m_endDate;
    std::vector<LPTimePeriod> m_periods;
};
