#pragma once

#include "Color.h"

#include <QString>

#include <bit>
#include <cstdint>

#include <optional>
#include <vector>

// The stored values of an item, as a document, an undo snapshot or a
// baseline carries them.
struct TaskArchiveData {
    int type = 2;
    std::optional<double> startDate;
    std::optional<double> endDate;
    std::optional<double> constraintDate;
    QString title;
    QString notes;
    std::optional<QString> WBSString;
    std::vector<qint64> conflictes;
    std::vector<qint64> relations;
    std::vector<qint64> childrens;
    // Paired by position.
    std::vector<qint64> resourcesKeys;
    std::vector<double> resourcesValues;
    qint64 uniqueID = -1;
    qint64 curentPosition = 0;
    qint64 father = -1;
    qint64 priority = 500;
    quint64 fixedTaskType = 0;
    qint64 constraintType = 0;
    qint64 direction = 0;
    double comlited = 0.0;
    double taskCost = 0.0;
    double resourcesCost = 0.0;
    double duration = 0.0;
    double effort = 0.0;
    double effortDone = 0.0;
    bool isStartDateConstant = false;
    bool isEndDateConstant = false;
    bool collapsedInUI = false;
    bool collapsedInUIND = false;
    std::optional<Color> color;
    std::optional<Color> borderColor;
    std::optional<Color> compliteColor;

    friend bool operator==(const TaskArchiveData&, const TaskArchiveData&) = default;
};

// The values of a record that an edit changes for every item it moves or
// re-costs: dates, length, work, completion and costs. Two records of one
// item that differ in these alone share everything else.
struct TaskArchiveNumbers {
    std::optional<double> startDate;
    std::optional<double> endDate;
    double comlited = 0.0;
    double taskCost = 0.0;
    double resourcesCost = 0.0;
    double duration = 0.0;
    double effort = 0.0;
    double effortDone = 0.0;

    static TaskArchiveNumbers of(const TaskArchiveData& data)
    {
        return {data.startDate,     data.endDate,  data.comlited, data.taskCost,
                data.resourcesCost, data.duration, data.effort,   data.effortDone};
    }
    void applyTo(TaskArchiveData& data) const
    {
        data.startDate = startDate;
        data.endDate = endDate;
        data.comlited = comlited;
        data.taskCost = taskCost;
        data.resourcesCost = resourcesCost;
        data.duration = duration;
        data.effort = effort;
        data.effortDone = effortDone;
    }
    // Equal as stored: bit for bit.
    bool sameAs(const TaskArchiveNumbers& other) const
    {
        const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        const auto date = [&bits](const std::optional<double>& a, const std::optional<double>& b) {
            return a.has_value() == b.has_value() && (!a || bits(*a) == bits(*b));
        };
        return date(startDate, other.startDate) && date(endDate, other.endDate)
            && bits(comlited) == bits(other.comlited) && bits(taskCost) == bits(other.taskCost)
            && bits(resourcesCost) == bits(other.resourcesCost) && bits(duration) == bits(other.duration)
            && bits(effort) == bits(other.effort) && bits(effortDone) == bits(other.effortDone);
    }
};
