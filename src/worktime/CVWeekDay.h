#pragma once

#include "TimeIntervale.h"

#include <QtGlobal>

#include <vector>

// One week day of a calendar: whether it works, and its working intervals.
class CVWeekDay {
public:
    // Working, no intervals, day number 0 until set.
    CVWeekDay() = default;
    CVWeekDay(qint64 dayType, bool isDayWorking, std::vector<TimeIntervale> workingTimes = {});

    bool isDayWorking() const { return m_isDayWorking; }
    void setIsDayWorking(bool value) { m_isDayWorking = value; }
    // 1 Sunday .. 7 Saturday.
    qint64 dayType() const { return m_dayType; }
    void setDayType(qint64 value) { m_dayType = value; }
    const std::vector<TimeIntervale>& workingTimes() const { return m_workingTimes; }
    std::vector<TimeIntervale>& workingTimes() { return m_workingTimes; }
    void setWorkingTimes(std::vector<TimeIntervale> value) { m_workingTimes = std::move(value); }

    // The intervals by start time, earliest first; the stored order is kept.
    std::vector<TimeIntervale> sortWorkTimes() const;

private:
    bool m_isDayWorking = true;
    std::vector<TimeIntervale> m_workingTimes;
    qint64 m_dayType = 0;
};

// Both week days and exceptions order their intervals this way.
std::vector<TimeIntervale> sortedByBeginning(const std::vector<TimeIntervale>& intervals);
