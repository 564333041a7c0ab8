#pragma once

#include <optional>

// What a parent (a group or the project) offers its children: its dates,
// the bounds it sets on them, and the roll-up after a child changed.
class FatherProtocol {
public:
    virtual ~FatherProtocol() = default;

    virtual bool isProject() const = 0;
    virtual std::optional<double> startDate() const = 0;
    virtual std::optional<double> endDate() const = 0;
    virtual std::optional<double> minStartDate() = 0;
    virtual std::optional<double> maxEndDate() = 0;
    virtual void reloadDates() = 0;
};
