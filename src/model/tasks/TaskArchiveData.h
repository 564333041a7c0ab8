#pragma once

#include "Color.h"

#include <QString>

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
