#pragma once

#include <QString>

#include <map>
#include <optional>

// What the working-time engine reads of a schedule item (task, milestone or
// group): its id, its effort-line key and its assignments.
class WorkTimeItem {
public:
    virtual ~WorkTimeItem() = default;

    virtual qint64 uniqueID() const = 0;
    // The key of the item's effort line; absent reads as "None".
    virtual std::optional<QString> effortLineID() const = 0;
    // Assigned resource id -> amount (percent for a person, units for a
    // material), ascending by id.
    virtual std::map<qint64, double> resources() const = 0;
};
