#pragma once

#include "CalendarArchiveData.h"
#include "ConflictArchiveData.h"
#include "RelationArchiveData.h"
#include "ResourceArchiveData.h"
#include "TaskArchiveData.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The stored values of a whole plan, as a document, an undo snapshot or a
// baseline carries them. A file may hold anything here; the project's reader
// checks and repairs it.
struct ProjectArchiveData {
    qint64 direction = 0;
    double duration = 0.0;
    qint64 taskCurID = 0;
    qint64 relationCurID = 0;
    qint64 resourceCurID = 0;
    qint64 conflictCurID = 0;
    qint64 calendarCurID = 0;
    qint64 lastTaskEditedID = -1;
    std::optional<double> startDate;
    std::optional<double> endDate;
    QString notes;
    QStringList attachments;
    std::optional<qint64> calendarUID;
    // Absent in documents of the older single-calendar model.
    std::optional<std::vector<CalendarArchiveData>> calendars;
    std::vector<ResourceArchiveData> resources;
    std::vector<qint64> resourcesOrder;
    std::vector<TaskArchiveData> tasks;
    std::vector<RelationArchiveData> relations;
    std::vector<ConflictArchiveData> conflicts;
    std::vector<qint64> showingResources;
    // Carried by undo snapshots only; files store no filter.
    qint64 filter = 0;

    friend bool operator==(const ProjectArchiveData&, const ProjectArchiveData&) = default;
};
