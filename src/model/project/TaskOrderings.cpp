#include "TaskOrderings.h"

#include "Project.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

using Items = std::vector<TaskProtocolMTG*>;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Outline numbers are ASCII: folding them needs no look-up in the tables of
// all characters, where A to Z are the only ASCII letters that fold.
char16_t caseFolded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
    return c.toCaseFolded().unicode();
}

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
    Items items = convertToTasks(input);
    // Rows are most often one run of distinct numbers: each item then goes
    // straight to its place, with no ties for a sort to keep in order.
    if (Items placed = placedByDenseRows(items); !placed.empty())
        return placed;
    return sorted(std::move(items), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
}

std::vector<TaskProtocolMTG*> TaskOrderings::placedByDenseRows(const std::vector<TaskProtocolMTG*>& items)
{
    if (items.empty())
        return {};
    const auto [lowest, highest] = std::minmax_element(
        items.begin(), items.end(),
        [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) { return a->curentPosition() < b->curentPosition(); });
    const qint64 low = (*lowest)->curentPosition();
    // Unsigned, so that a span too wide for the difference is seen as such.
    const quint64 span = static_cast<quint64>((*highest)->curentPosition()) - static_cast<quint64>(low);
    if (span != items.size() - 1)
        return {};
    Items placed(items.size(), nullptr);
    for (TaskProtocolMTG* item : items) {
        TaskProtocolMTG*& slot = placed[static_cast<std::size_t>(item->curentPosition() - low)];
        // A shared row: the sort keeps the given order among those.
        if (slot)
            return {};
        slot = item;
    }
    return placed;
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
    // outlineNumberBefore answers as compareOutlineNumbers(a, b) < 0 does,
    // mostly from the first character where the numbers part: the rows'
    // numbers are checked pair by pair whenever the outline order is made.
    const auto byOutline = [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return outlineNumberBefore(a->WBSString(), b->WBSString());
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
    // Read from the raw characters: every row's number is compared with the
    // next one's whenever the whole plan is re-dated.
    const QChar* textA = a.constData();
    const QChar* textB = b.constData();
    qsizetype i = 0;
    qsizetype j = 0;
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    const bool fold = sensitivity == Qt::CaseInsensitive;
    while (i < n && j < m) {
        if (isDigit(textA[i]) && isDigit(textB[j])) {
            // Leading zeros are passed over, keeping a run's last digit.
            while (i + 1 < n && textA[i] == QLatin1Char('0') && isDigit(textA[i + 1]))
                ++i;
            while (j + 1 < m && textB[j] == QLatin1Char('0') && isDigit(textB[j + 1]))
                ++j;
            // The longer run is the larger number; of two as long, the first
            // digit that differs tells.
            int firstDifference = 0;
            while (i < n && j < m && isDigit(textA[i]) && isDigit(textB[j])) {
                if (firstDifference == 0 && textA[i] != textB[j])
                    firstDifference = textA[i] < textB[j] ? -1 : 1;
                ++i;
                ++j;
            }
            const bool moreA = i < n && isDigit(textA[i]);
            const bool moreB = j < m && isDigit(textB[j]);
            if (moreA != moreB)
                return moreA ? 1 : -1;
            if (firstDifference != 0)
                return firstDifference;
            continue;
        }
        const char16_t charA = fold ? caseFolded(textA[i]) : textA[i].unicode();
        const char16_t charB = fold ? caseFolded(textB[j]) : textB[j].unicode();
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

bool TaskOrderings::outlineNumberBefore(const QString& a, const QString& b)
{
    const char16_t* textA = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* textB = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    const qsizetype shorter = std::min(n, m);
    qsizetype k = 0;
    while (k < shorter && textA[k] == textB[k])
        ++k;
    if (k == n && k == m)
        return false;
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const bool digitA = k < n && digit(textA[k]);
    const bool digitB = k < m && digit(textB[k]);
    // Anything but digits and dots where they differ (letters that may fold
    // to each other) is left to the whole comparison.
    if ((k < n && !digitA && textA[k] != u'.') || (k < m && !digitB && textB[k] != u'.'))
        return compareOutlineNumbers(a, b) < 0;
    // The digit run each text has at the difference, begun in the part they
    // share or at the difference itself (none: empty).
    qsizetype runStart = k;
    while (runStart > 0 && digit(textA[runStart - 1]))
        --runStart;
    qsizetype endA = k;
    while (endA < n && digit(textA[endA]))
        ++endA;
    qsizetype endB = k;
    while (endB < m && digit(textB[endB]))
        ++endB;
    const qsizetype lengthA = endA - runStart;
    const qsizetype lengthB = endB - runStart;
    // A run with leading zeros counts by its value: left to the whole
    // comparison.
    if ((lengthA > 1 && textA[runStart] == u'0') || (lengthB > 1 && textB[runStart] == u'0'))
        return compareOutlineNumbers(a, b) < 0;
    // The longer run is the larger number; a dot, or the end, comes before
    // any digit.
    if (lengthA != lengthB)
        return lengthA < lengthB;
    if (digitA && digitB)
        return textA[k] < textB[k];
    // Neither goes on with a digit and they differ: one ended, the other
    // goes on with a dot.
    return k == n;
}

bool TaskOrderings::earlierDate(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a)
        return false;
    if (!b)
        return true;
    return *a < *b;
}
