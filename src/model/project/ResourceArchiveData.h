#pragma once

#include "Color.h"
#include "LPTimePeriodArchiveData.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The stored values of a resource: a person (typeR 1) or a material (2).
struct ResourceArchiveData {
    int typeR = 1;
    qint64 uniqueID = -1;
    QString title;
    QString notes;
    QStringList attachments;
    double costToUse = 0.0;
    double costPerHour = 0.0;
    double totalCost = 0.0;
    qint64 totalUses = 0;
    std::vector<qint64> tasks;
    std::optional<qint64> calendarID;
    // As the resource holds them: a copy of the plan (an undo step, a
    // baseline) keeps a share of a percent; a file stores whole numbers.
    double unit = 100;
    // A person's only.
    double productivity = 100;
    qint64 totalHours = 0;
    QStringList emails;
    QStringList addresses;
    QStringList phoneNumbers;
    std::optional<Color> color;
    // The load histogram as last worked out.
    std::optional<LPTimePeriodCollectionArchiveData> periodsForVisualDiagram;

    friend bool operator==(const ResourceArchiveData&, const ResourceArchiveData&) = default;
};
