/*
 * Takes a snapshot of the critical path values of a plan, keyed by unique ID, so that a test can
 * compare two plans with a single ==. The map sorts by ID, which keeps the order of the project's
 * items out of the comparison.
 */
#pragma once

#include "CVDocument.h"
#include "Project.h"
#include "TaskProtocolMTG.h"

#include <QString>

#include <map>
#include <optional>
#include <ostream>
#include <string>

// What the critical path gives each item of a document's plan: its start
// reserve (the mark follows from it) and its late and early dates.
struct ItemMarks {
    bool critical = false;
    std::optional<qint64> reserve;
    std::optional<double> lateStart;
    std::optional<double> lateFinish;
    std::optional<double> earlyStart;
    std::optional<double> earlyFinish;
    // Dates are compared exactly, and a missing value equals only another missing one.
    friend bool operator==(const ItemMarks&, const ItemMarks&) = default;
    // GoogleTest finds this by name and uses it when a comparison fails. Dates are rounded to
    // whole numbers here, so two that print alike can still be unequal.
    friend void PrintTo(const ItemMarks& marks, std::ostream* out)
    {
        const auto date = [](std::optional<double> d) { return d ? QString::number(*d, 'f', 0).toStdString() : "-"; };
        *out << (marks.critical ? "critical" : "not critical") << " reserve "
             << (marks.reserve ? std::to_string(*marks.reserve) : "-") << " late " << date(marks.lateStart) << ".."
             << date(marks.lateFinish) << " early " << date(marks.earlyStart) << ".." << date(marks.earlyFinish);
    }
};
using PlanMarks = std::map<qint64, ItemMarks>;

inline PlanMarks marksOf(const CVDocument& document)
{
    PlanMarks marks;
    for (const TaskProtocolMTG* item : document.project()->items())
        marks[item->uniqueID()] = {item->isCriticalPath(),  item->startDateTimeReserve(), item->lateStartDate(),
                                   item->lateFinishDate(),  item->earlyStartDate(),       item->earlyFinishDate()};
    return marks;
}

inline int criticalCount(const PlanMarks& marks)
{
    int count = 0;
    for (const auto& [id, each] : marks)
        count += each.critical ? 1 : 0;
    return count;
}
