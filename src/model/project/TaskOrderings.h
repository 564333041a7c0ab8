#pragma once

#include <QString>

#include <optional>
#include <variant>
#include <vector>

class Project;
class TaskProtocolMTG;

// The fixed orders in which the program visits a set of schedule items: by
// id, by row, by outline number, by one of the dates, and by start date with
// the row as tie-break. Every ordering is a stable sort over a strict weak
// order, so items with equal keys keep the order they were given in.
//
// The input is either item ids or items; ids that name no item of the
// project (and null items) are left out, so a result may be shorter than its
// input. The input itself is never changed.
class TaskOrderings {
public:
    // Item ids or items; default-constructed it stands for a missing input,
    // which orders to an empty result.
    class Input {
    public:
        Input() = default;
        Input(std::vector<qint64> ids) : m_list(std::move(ids)) {}
        Input(std::vector<TaskProtocolMTG*> items) : m_list(std::move(items)) {}

    private:
        friend class TaskOrderings;
        std::variant<std::monostate, std::vector<qint64>, std::vector<TaskProtocolMTG*>> m_list;
    };

    explicit TaskOrderings(const Project& project) : m_project(project) {}

    // The order of the date sorts: a missing date after every present one,
    // so the order stays a strict weak order whatever mix of items it sees.
    static bool earlierDate(const std::optional<double>& a, const std::optional<double>& b);

    // The items of the input, in input order; unknown ids and nulls dropped.
    std::vector<TaskProtocolMTG*> convertToTasks(const Input& input) const;

    std::vector<TaskProtocolMTG*> tasksSortedByID(const Input& input) const;
    std::vector<qint64> taskIDsSortedByID(const Input& input) const;

    std::vector<TaskProtocolMTG*> tasksSortedByPosition(const Input& input) const;
    std::vector<TaskProtocolMTG*> reversedTasksSortedByPosition(const Input& input) const;
    std::vector<qint64> taskIDsSortedByPosition(const Input& input) const;
    std::vector<qint64> reversedTaskIDsSortedByPosition(const Input& input) const;

    std::vector<TaskProtocolMTG*> tasksSortedByWBS(const Input& input) const;
    std::vector<qint64> taskIDsSortedByWBS(const Input& input) const;

    // The date orderings put items that lack the date after all items that
    // have it; among themselves such items keep their given order.
    std::vector<qint64> taskIDsSortedByEndDate(const Input& input) const;
    std::vector<qint64> taskIDsSortedByLateStartDate(const Input& input) const;
    std::vector<qint64> taskIDsSortedByEarlyFinishDate(const Input& input) const;
    // Equal start dates by row.
    std::vector<qint64> taskIDsSortedByStartDateAndPosition(const Input& input) const;

    // Compares two outline numbers case-insensitively, reading each run of
    // ASCII digits as one number ("1.9" < "1.10" < "2" < "10"); the empty
    // text comes first. Negative, 0 or positive like a three-way compare.
    static int compareOutlineNumbers(const QString& a, const QString& b)
    {
        return naturalCompare(a, b, Qt::CaseInsensitive);
    }
    // Whether `a` comes strictly before `b` by compareOutlineNumbers. Numbers
    // of digits and dots are told at their first difference, without reading
    // them whole: a restore checks every row against the next this way.
    static bool outlineNumberBefore(const QString& a, const QString& b);
    // The same natural order ("Crew 2" before "Crew 10"), with or without
    // telling upper from lower case; no locale is consulted.
    static int naturalCompare(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity);

private:
    // The items in the order of their rows when the rows are distinct and
    // leave no gap; else none.
    static std::vector<TaskProtocolMTG*> placedByDenseRows(const std::vector<TaskProtocolMTG*>& items);

    const Project& m_project;
};
