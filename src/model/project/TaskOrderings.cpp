#include "TaskOrderings.h"

#include "Project.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

using Items = std::vector<TaskProtocolMTG*>;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

template <typename Less>
Items sorted(Items items, Less less)
{
    std::stable_sort(items.begin(), items.end(), less);
    return items;
}

} // namespace

std::vector<TaskProtocolMTG*> TaskOrderings::convertToTasks(const Input& input) const
{
    if (const auto* ids = std::get_if<std::vector<qint64>>(&input.m_list))
        return m_project.taskObjectsWithTaskIDs(*ids);
    Items items;
    if (const auto* given = std::get_if<Items>(&input.m_list))
        std::copy_if(given->begin(), given->end(), std::back_inserter(items), [](const TaskProtocolMTG* item) { return item; });
    return items;
}

std::vector<TaskProtocolMTG*> TaskOrderings::tasksSortedByID(const Input& input) const
{
    return sorted(convertToTasks(input),
                  [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) { return a->uniqueID() < b->uniqueID(); });
}

std::vector<qint64> TaskOrderings::taskIDsSortedByID(const Input& input) const
{
    return Project::taskIDsWithTaskObjects(tasksSortedByID(input));
}

std::vector<TaskProtocolMTG*> TaskOrderings::tasksSortedByPosition(const Input& input) const
{
    return sorted(convertToTasks(input), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
}

std::vector<TaskProtocolMTG*> TaskOrderings::reversedTasksSortedByPosition(const Input& input) const
{
    Items items = tasksSortedByPosition(input);
    std::reverse(items.begin(), items.end());
    return items;
}

std::vector<qint64> TaskOrderings::taskIDsSortedByPosition(const Input& input) const
{
    return Project::taskIDsWithTaskObjects(tasksSortedByPosition(input));
}

std::vector<qint64> TaskOrderings::reversedTaskIDsSortedByPosition(const Input& input) const
{
    std::vector<qint64> ids = taskIDsSortedByPosition(input);
    std::reverse(ids.begin(), ids.end());
    return ids;
}

std::vector<TaskProtocolMTG*> TaskOrderings::tasksSortedByWBS(const Input& input) const
{
    const auto byOutline = [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return compareOutlineNumbers(a->WBSString(), b->WBSString()) < 0;
    };
    // Rows usually follow the outline: when the row order is strictly
    // increasing by outline number it is the only sorted order, found with one
    // comparison per item instead of a full sort of text keys.
    Items items = tasksSortedByPosition(input);
    if (std::adjacent_find(items.begin(), items.end(), [&](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
            return !byOutline(a, b);
        }) == items.end())
        return items;
    return sorted(convertToTasks(input), byOutline);
}

std::vector<qint64> TaskOrderings::taskIDsSortedByWBS(const Input& input) const
{
    return Project::taskIDsWithTaskObjects(tasksSortedByWBS(input));
}

std::vector<qint64> TaskOrderings::taskIDsSortedByEndDate(const Input& input) const
{
    return Project::taskIDsWithTaskObjects(
        sorted(convertToTasks(input), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
            return earlierDate(a->endDate(), b->endDate());
        }));
}

std::vector<qint64> TaskOrderings::taskIDsSortedByLateStartDate(const Input& input) const
{
    return Project::taskIDsWithTaskObjects(
        sorted(convertToTasks(input), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
            return earlierDate(a->lateStartDate(), b->lateStartDate());
        }));
}

std::vector<qint64> TaskOrderings::taskIDsSortedByEarlyFinishDate(const Input& input) const
{
    return Project::taskIDsWithTaskObjects(
        sorted(convertToTasks(input), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
            return earlierDate(a->earlyFinishDate(), b->earlyFinishDate());
        }));
}

std::vector<qint64> TaskOrderings::taskIDsSortedByStartDateAndPosition(const Input& input) const
{
    return Project::taskIDsWithTaskObjects(
        sorted(convertToTasks(input), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
            const std::optional<double> startA = a->startDate();
            const std::optional<double> startB = b->startDate();
            if (earlierDate(startA, startB))
                return true;
            if (earlierDate(startB, startA))
                return false;
            // Items without a start keep their given order.
            return startA && a->curentPosition() < b->curentPosition();
        }));
}

int TaskOrderings::naturalCompare(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity)
{
    // Each string is read as a sequence of single characters (case-folded
    // when the case does not count) and digit runs (taken by value, leading zeros ignored). A digit run
    // meets a character through its first digit; as no other character lies
    // within '0'..'9', this keeps the comparison a total preorder.
    qsizetype i = 0;
    qsizetype j = 0;
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    while (i < n && j < m) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype endA = i;
            while (endA < n && isDigit(a[endA]))
                ++endA;
            qsizetype endB = j;
            while (endB < m && isDigit(b[endB]))
                ++endB;
            qsizetype startA = i;
            while (startA + 1 < endA && a[startA] == QLatin1Char('0'))
                ++startA;
            qsizetype startB = j;
            while (startB + 1 < endB && b[startB] == QLatin1Char('0'))
                ++startB;
            const qsizetype lengthA = endA - startA;
            const qsizetype lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            for (qsizetype k = 0; k < lengthA; ++k) {
                const QChar digitA = a[startA + k];
                const QChar digitB = b[startB + k];
                if (digitA != digitB)
                    return digitA < digitB ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        const bool fold = sensitivity == Qt::CaseInsensitive;
        const char16_t charA = (fold ? a[i].toCaseFolded() : a[i]).unicode();
        const char16_t charB = (fold ? b[j].toCaseFolded() : b[j]).unicode();
        if (charA != charB)
            return charA < charB ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < n)
        return 1;
    if (j < m)
        return -1;
    return 0;
}

bool TaskOrderings::earlierDate(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a)
        return false;
    if (!b)
        return true;
    return *a < *b;
}
