/*
 * Checks the orders that TaskOrderings puts a project's items in: by outline number, row, date and
 * id, together with the comparisons of outline numbers. The sorts take lists of items or of ids
 * and answer with either; ids without an item and null items drop out, so a result can be shorter
 * than its input. Equal keys keep the given order, except in the reversed sorts, which turn it
 * round. Tests give the items hand-made keys, often shuffle them with fixed seeds, and compare
 * with a written order, a plain reference or std::stable_sort.
 */
#include "ModelFixture.h"

#include "TaskOrderings.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Makes items with sort keys set by hand and boils results down to numbers or ids, so that a
// failed comparison prints values and not pointers.
class TaskOrderingsTest : public ModelTest {
protected:
    // A new object for each call, so that nothing kept from one sort can influence the next after
    // rows or dates have changed.
    TaskOrderings orderings() const { return TaskOrderings(*project); }

    // A task whose outline number is "<parent>.<index>" (or "<index>").
    Task* numbered(const QString& parent, quint64 index)
    {
        // One title for the lot, so the title can't help the order along.
        Task* task = addTask(QStringLiteral("T"));
        task->formWBSStringFromString(parent, index);
        return task;
    }
    // The end date orderings are tested with these too, as a milestone's end follows the start set
    // here; no date leaves it undated. Rows may repeat, leave gaps or be negative.
    MileStone* milestoneAt(std::optional<double> date, qint64 row)
    {
        MileStone* milestone = addMileStone();
        milestone->setStartDate(date);
        milestone->setCurentPosition(row);
        return milestone;
    }
    static std::vector<QString> numbersOf(const std::vector<TaskProtocolMTG*>& items)
    {
        std::vector<QString> numbers;
        for (const TaskProtocolMTG* item : items)
            numbers.push_back(item->WBSString());
        return numbers;
    }
    static std::vector<qint64> idsOf(const std::vector<TaskProtocolMTG*>& items)
    {
        return Project::taskIDsWithTaskObjects(items);
    }
};

TEST_F(TaskOrderingsTest, OutlineNumbersOrderByTheirNumbersInAnyGivenOrder)
{
    const std::vector<std::pair<QString, quint64>> made = {{{}, 1},  {QStringLiteral("1"), 1},
                                                           {QStringLiteral("1"), 2}, {QStringLiteral("1"), 10},
                                                           {QStringLiteral("1"), 9}, {{}, 2},
                                                           {{}, 10}, {QStringLiteral("10"), 1}};
    std::vector<TaskProtocolMTG*> items;
    for (const auto& [parent, index] : made)
        items.push_back(numbered(parent, index));
    // Sorted as text, 1.10 would come before 1.2 and 10 before 2. A number also comes before those
    // that continue it, 1 before 1.1.
    const std::vector<QString> expected = {QStringLiteral("1"),   QStringLiteral("1.1"), QStringLiteral("1.2"),
                                           QStringLiteral("1.9"), QStringLiteral("1.10"), QStringLiteral("2"),
                                           QStringLiteral("10"),  QStringLiteral("10.1")};

    // A fixed seed, so that a failing round comes back on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::shuffle(items.begin(), items.end(), random);
        const std::vector<TaskProtocolMTG*> sorted = orderings().tasksSortedByWBS(items);
        EXPECT_EQ(numbersOf(sorted), expected);
        // The id form takes ids and answers the same order.
        EXPECT_EQ(orderings().taskIDsSortedByWBS(idsOf(items)), idsOf(sorted));
    }
}

// The rows usually follow the outline, and the order is then read off them;
// wherever they do not, or two items share a number, the outline numbers
// decide and items sharing a number keep the order they were given in.
TEST_F(TaskOrderingsTest, OutlineOrderWhateverTheRowsSay)
{
    // rows[i] goes to the i-th item below. In the text order case 1.2 gets row 3 and 1.10 gets row
    // 2, the way sorting the numbers as text would place them, so following the rows would be
    // wrong. In the shared case 1 and 1.1 both have row 0, and the rows can't tell them apart.
    const struct {
        const char* name;
        std::vector<qint64> rows; // for the items numbered 1, 1.1, 1.2, 1.10, 2
    } cases[] = {
        {"rows follow the outline", {0, 1, 2, 3, 4}},
        {"rows follow the text order", {0, 1, 3, 2, 4}},
        {"rows reversed", {4, 3, 2, 1, 0}},
        {"rows shared", {0, 0, 1, 1, 2}},
    };
    const std::vector<QString> expected = {QStringLiteral("1"), QStringLiteral("1.1"), QStringLiteral("1.2"),
                                           QStringLiteral("1.10"), QStringLiteral("2")};
    std::vector<TaskProtocolMTG*> items = {numbered({}, 1), numbered(QStringLiteral("1"), 1),
                                           numbered(QStringLiteral("1"), 2), numbered(QStringLiteral("1"), 10),
                                           numbered({}, 2)};
    std::mt19937 random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->setCurentPosition(c.rows[i]);
        // The copy is shuffled and items is left alone, because items[i] has to go on matching
        // rows[i] in the next case.
        std::vector<TaskProtocolMTG*> given = items;
        std::shuffle(given.begin(), given.end(), random);
        EXPECT_EQ(numbersOf(orderings().tasksSortedByWBS(given)), expected);
    }

    // Two items numbered alike, their rows in outline order: the given order
    // stands, not the rows'.
    Task* first = numbered(QStringLiteral("3"), 1);
    Task* second = numbered(QStringLiteral("3"), 1);
    first->setCurentPosition(10);
    second->setCurentPosition(11);
    // Both are 3.1, and second has the higher row, 11 against 10. Reading the order off the rows
    // would put first in front, so this is the half of the check that tells the two ways apart.
    EXPECT_EQ(orderings().taskIDsSortedByWBS(std::vector<TaskProtocolMTG*>{second, first}),
              (std::vector<qint64>{second->uniqueID(), first->uniqueID()}));
    EXPECT_EQ(orderings().taskIDsSortedByWBS(std::vector<TaskProtocolMTG*>{first, second}),
              (std::vector<qint64>{first->uniqueID(), second->uniqueID()}));
}

TEST_F(TaskOrderingsTest, DeeperNumbersAndItemsWithoutANumber)
{
    Task* deep = numbered(QStringLiteral("1.9"), 9);  // 1.9.9
    Task* two = numbered({}, 2);                      // 2
    Task* none = addTask();                           // no number yet
    Task* oneTen = numbered(QStringLiteral("1"), 10); // 1.10
    Task* oneNineTen = numbered(QStringLiteral("1.9"), 10);
    // A missing number comes first. 1.9.9 and 1.9.10 part at the third place, 9 < 10, and both
    // come before 1.10, because 9 < 10 already decides at the second place and the depth no longer
    // counts.
    EXPECT_EQ(orderings().taskIDsSortedByWBS(std::vector<qint64>{two->uniqueID(), oneTen->uniqueID(),
                                                                 deep->uniqueID(), none->uniqueID(),
                                                                 oneNineTen->uniqueID()}),
              (std::vector<qint64>{none->uniqueID(), deep->uniqueID(), oneNineTen->uniqueID(), oneTen->uniqueID(),
                                   two->uniqueID()}));
}

TEST_F(TaskOrderingsTest, OutlineNumberComparison)
{
    // Leading zeros don't count, so 01 equals 1, and 1.02 is above 1.1 because 2 > 1. 1 precedes
    // 1.1 because it ends first. The last two rows would overflow a conversion to an integer.
    const struct {
        const char* a;
        const char* b;
        int expected; // sign
    } cases[] = {
        {"1.9", "1.10", -1},
        {"2", "1.9.9", 1},
        {"1", "1.1", -1},
        {"10", "10.1", -1},
        {"9", "10", -1},
        {"", "1", -1},
        {"", "", 0},
        {"1.10", "1.10", 0},
        {"a.2", "A.10", -1}, // case does not count, numbers do
        {"Ab", "aB", 0},
        {"a", "B", -1},
        {"01", "1", 0},
        {"1.02", "1.1", 1},
        {"99999999999999999999998", "99999999999999999999999", -1}, // longer than any integer type
        {"100000000000000000000000", "99999999999999999999999", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        const int forward = TaskOrderings::compareOutlineNumbers(a, b);
        // Swapped arguments must give the opposite sign, or a tie both ways; a sort relies on
        // that.
        const int backward = TaskOrderings::compareOutlineNumbers(b, a);
        // Reduces the result to -1, 0 or 1, so that the comparison is free to return any number of
        // the right sign.
        EXPECT_EQ((forward > 0) - (forward < 0), c.expected);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.expected);
    }
}

// The natural order against a plain reading of it over random texts of
// digits (zeros most of all), letters of either case and separators: split
// into digit runs and characters, a run's value compared by its length
// without leading zeros and then digit by digit.
TEST_F(TaskOrderingsTest, NaturalOrderAgreesWithAPlainReadingOverRandomTexts)
{
    // One step of a text: a whole digit run or a single other character.
    struct Piece {
        bool number = false;
        QString text; // the digits without leading zeros, or the character
    };
    const auto piecesOf = [](const QString& s, bool fold) {
        std::vector<Piece> pieces;
        for (qsizetype k = 0; k < s.size();) {
            // isDigit is also true for digits of other scripts; the bound keeps the runs to ASCII
            // 0 to 9.
            if (s[k].isDigit() && s[k].unicode() < 0x80) {
                qsizetype end = k;
                while (end < s.size() && s[end].isDigit() && s[end].unicode() < 0x80)
                    ++end;
                QString digits = s.mid(k, end - k);
                // Stops at one digit, so 000 becomes 0 rather than an empty text and equals any
                // other zero.
                while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
                    digits.remove(0, 1);
                pieces.push_back({true, digits});
                k = end;
            } else {
                pieces.push_back({false, fold ? QString(s[k].toCaseFolded()) : QString(s[k])});
                ++k;
            }
        }
        return pieces;
    };
    const auto plain = [&](const QString& a, const QString& b, Qt::CaseSensitivity sensitivity) {
        const bool fold = sensitivity == Qt::CaseInsensitive;
        const std::vector<Piece> x = piecesOf(a, fold);
        const std::vector<Piece> y = piecesOf(b, fold);
        for (std::size_t k = 0; k < x.size() && k < y.size(); ++k) {
            if (x[k].number && y[k].number) {
                // Without leading zeros the longer run is the larger number, 10 over 9, and runs
                // of one length compare digit by digit as text. Nothing is converted, so a long
                // run can't overflow.
                if (x[k].text.size() != y[k].text.size())
                    return x[k].text.size() < y[k].text.size() ? -1 : 1;
                if (x[k].text != y[k].text)
                    return x[k].text < y[k].text ? -1 : 1;
                continue;
            }
            // The texts below alternate runs and single characters, so
            // pieces at one place are of one kind.
            if (x[k].text != y[k].text)
                return x[k].text.front().unicode() < y[k].text.front().unicode() ? -1 : 1;
        }
        // Equal as far as the shorter one goes: the text with fewer pieces comes first, so an
        // empty text precedes one with content.
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        return 0;
    };
    std::mt19937 random(41);
    const QString separators = QStringLiteral(".-aA");
    // Three of the seven characters are zeros, so leading zeros and runs of nothing but zeros come
    // up often.
    const QString digits = QStringLiteral("0001239");
    std::uniform_int_distribution<int> runs(0, 4);
    std::uniform_int_distribution<int> runLength(1, 4);
    const auto text = [&]() {
        // Runs of digits parted by one character each, so that the pieces
        // of two texts meet kind by kind.
        QString s;
        const int count = runs(random);
        for (int r = 0; r < count; ++r) {
            // A separator goes only between runs, so a text that isn't empty starts and ends with
            // digits.
            if (r > 0)
                s += separators[std::uniform_int_distribution<int>(0, separators.size() - 1)(random)];
            for (int d = runLength(random); d > 0; --d)
                s += digits[std::uniform_int_distribution<int>(0, digits.size() - 1)(random)];
        }
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const QString a = text();
        const QString b = text();
        // The separators hold both a and A, so a pair such as 1a2 and 1A2 ties in one mode and
        // differs in the other.
        for (Qt::CaseSensitivity sensitivity : {Qt::CaseInsensitive, Qt::CaseSensitive}) {
            const int expected = plain(a, b, sensitivity);
            const int got = TaskOrderings::naturalCompare(a, b, sensitivity);
            // ASSERT stops at the first mismatch; otherwise one mistake could be printed up to
            // 8000 times.
            ASSERT_EQ((got > 0) - (got < 0), expected) << a.toStdString() << " vs " << b.toStdString();
        }
    }
}

// The quick check of two rows' numbers answers as the whole comparison does,
// over texts that share a stem and part where it matters: inside a digit
// run, at a dot, at an end, at leading zeros and at letters.
TEST_F(TaskOrderingsTest, QuickOutlineCheckAgreesWithTheWholeComparison)
{
    std::mt19937 random(7);
    // Twenty characters, of which four are zeros and four are dots, so each of these makes up
    // about a fifth of what is drawn.
    const QString alphabet = QStringLiteral("0000123456789....aAz");
    const auto piece = [&](int most) {
        QString s;
        for (int k = std::uniform_int_distribution<int>(0, most)(random); k > 0; --k)
            s += alphabet[std::uniform_int_distribution<int>(0, alphabet.size() - 1)(random)];
        return s;
    };
    // ASSERT leaves only this lambda, so the loops below go on to the next pair after a failure.
    const auto expectAgreement = [](const QString& a, const QString& b) {
        ASSERT_EQ(TaskOrderings::outlineNumberBefore(a, b), TaskOrderings::compareOutlineNumbers(a, b) < 0)
            << a.toStdString() << " vs " << b.toStdString();
    };
    const QStringList fixed = {QString(),           QStringLiteral("1"),     QStringLiteral("1.1"),
                               QStringLiteral("1.10"), QStringLiteral("1.9"), QStringLiteral("1.0"),
                               QStringLiteral("1.00"), QStringLiteral("1.01"), QStringLiteral("1.0.1"),
                               QStringLiteral("10"),  QStringLiteral("2"),     QStringLiteral("1."),
                               QStringLiteral("1.a"), QStringLiteral("1.A"),   QStringLiteral("0"),
                               QStringLiteral("00"),  QStringLiteral("12.345.6"), QStringLiteral("12.345.10")};
    // The nested loops take each pair in both directions, and each text against itself, where the
    // quick check must say no.
    for (const QString& a : fixed) {
        for (const QString& b : fixed)
            expectAgreement(a, b);
    }
    for (int round = 0; round < 20000; ++round) {
        const QString stem = piece(6);
        // With the stem "1." and the tails 10 and 9 the texts first differ at 1 against 9, yet
        // 1.10 comes after 1.9: the length of the digit run has to be looked at, not just the
        // first character that differs.
        const QString a = stem + piece(4);
        const QString b = stem + piece(4);
        expectAgreement(a, b);
        // Both directions, since a no for a before b may mean a tie as well as b before a.
        expectAgreement(b, a);
    }
}

// A sort is only defined over a strict weak order; check the comparison is
// one over a mix of digits, letters and separators.
TEST_F(TaskOrderingsTest, OutlineNumberComparisonIsAStrictWeakOrder)
{
    // Chosen for the places where digits, letters and separators meet, with some ties among them:
    // 01 and 1, A1 and a01. In the last text the escape takes exactly four hex digits, so the 1
    // after it is a character of its own.
    const QStringList texts = {
        QString(), QStringLiteral("1"),  QStringLiteral("1.1"), QStringLiteral("1.10"), QStringLiteral("1.9"),
        QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("a"), QStringLiteral("A1"), QStringLiteral("a01"),
        QStringLiteral("1a"), QStringLiteral("1-"), QStringLiteral("1 "), QStringLiteral("-1"), QStringLiteral("01"),
        QStringLiteral("9z"), QStringLiteral("z9"), QStringLiteral("1.a"), QStringLiteral("1.A.2"),
        QStringLiteral("\u00e41")};
    const auto less = [](const QString& x, const QString& y) { return TaskOrderings::compareOutlineNumbers(x, y) < 0; };
    // Neither before the other: a sort treats such texts as one key.
    const auto same = [&](const QString& x, const QString& y) { return !less(x, y) && !less(y, x); };
    for (const QString& a : texts) {
        EXPECT_FALSE(less(a, a)) << a.toStdString();
        for (const QString& b : texts) {
            EXPECT_FALSE(less(a, b) && less(b, a)) << a.toStdString() << " / " << b.toStdString();
            for (const QString& c : texts) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a.toStdString() << " < " << b.toStdString() << " < " << c.toStdString();
                }
                // Ties have to carry over too. If a tied with b and b with c while a came before
                // c, std::sort and std::stable_sort would have no defined result.
                if (same(a, b) && same(b, c)) {
                    EXPECT_TRUE(same(a, c)) << a.toStdString() << " ~ " << b.toStdString() << " ~ " << c.toStdString();
                }
            }
        }
    }
}

// Every ordering keeps items with equal keys in the order they were given,
// however many there are (long inputs take other paths in a sort).
TEST_F(TaskOrderingsTest, EqualKeysKeepTheGivenOrderInEveryOrdering)
{
    const double when = tue(10);
    std::vector<TaskProtocolMTG*> items;
    // Seventy items alike in date, late start, row 4 and outline number 3.1, so none of the
    // orderings below has a key that parts them.
    for (int i = 0; i < 70; ++i) {
        MileStone* milestone = milestoneAt(when, 4);
        milestone->setLateStartDate(when);
        milestone->formWBSStringFromString(QStringLiteral("3"), 1);
        items.push_back(milestone);
    }
    // Without the shuffle the given order would be the order of creation, and a sort that broke
    // ties by id could pass unnoticed.
    std::shuffle(items.begin(), items.end(), std::mt19937(3));
    const std::vector<qint64> given = idsOf(items);

    const TaskOrderings o = orderings();
    const struct {
        const char* name;
        std::function<std::vector<qint64>()> order;
    } cases[] = {
        {"position", [&] { return idsOf(o.tasksSortedByPosition(items)); }},
        {"position ids", [&] { return o.taskIDsSortedByPosition(given); }},
        {"outline number", [&] { return idsOf(o.tasksSortedByWBS(items)); }},
        {"end date", [&] { return o.taskIDsSortedByEndDate(items); }},
        {"late start", [&] { return o.taskIDsSortedByLateStartDate(items); }},
        {"early finish", [&] { return o.taskIDsSortedByEarlyFinishDate(items); }},
        {"start and position", [&] { return o.taskIDsSortedByStartDateAndPosition(items); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.order(), given);
    }
    // The reversed orderings turn the tie order round as well.
    std::vector<qint64> reversed(given.rbegin(), given.rend());
    // The result is the ascending list read backwards. A stable descending sort would leave the
    // ties as given and fail here.
    EXPECT_EQ(o.reversedTaskIDsSortedByPosition(items), reversed);
    EXPECT_EQ(idsOf(o.reversedTasksSortedByPosition(given)), reversed);
}

// The order by row against a stable sort of the same items, over rows that
// run without a gap (placed directly), with a gap, shared, negative, and
// at the ends of the number range.
TEST_F(TaskOrderingsTest, RowOrderIsTheStableSortWhateverTheRows)
{
    std::mt19937 random(23);
    // Each maker returns n rows, one for each item. In a run the rows are consecutive, so an
    // item's place follows from its row alone; the other cases come close to a run or stretch the
    // span, so that a shortcut for runs must not be taken for them by mistake.
    const struct {
        const char* name;
        std::function<std::vector<qint64>(std::size_t)> rows;
    } cases[] = {
        {"a run from zero", [](std::size_t n) { std::vector<qint64> r(n); std::iota(r.begin(), r.end(), 0); return r; }},
        {"a run from five", [](std::size_t n) { std::vector<qint64> r(n); std::iota(r.begin(), r.end(), 5); return r; }},
        {"a run through zero", [](std::size_t n) { std::vector<qint64> r(n); std::iota(r.begin(), r.end(), -3); return r; }},
        {"one gap", [](std::size_t n) { std::vector<qint64> r(n); std::iota(r.begin(), r.end(), 0); r.back() += 1; return r; }},
        {"one shared, span as a run", [](std::size_t n) {
             std::vector<qint64> r(n);
             std::iota(r.begin(), r.end(), 0);
             // A list of one has no second element to write to.
             if (n > 1)
                 r[1] = 0;
             // For n = 9 the rows are 0, 0, 2 to 8: first and last lie 8 apart as in a run without
             // gaps, yet 0 is shared and 1 is missing, so the span alone proves nothing. For n = 2
             // this line overwrites the shared 0 and leaves 0, 1.
             r.back() = static_cast<qint64>(n) - 1;
             return r;
         }},
        {"widest span", [](std::size_t n) {
             std::vector<qint64> r(n, 0);
             r.front() = std::numeric_limits<qint64>::min();
             // The distance from the lowest to the highest qint64 doesn't fit in a qint64, so a
             // span taken by signed subtraction would overflow. For n = 1 both lines write the
             // same element, and the highest value stays.
             r.back() = std::numeric_limits<qint64>::max();
             return r;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{9}, std::size_t{40}}) {
            SCOPED_TRACE(n);
            std::vector<TaskProtocolMTG*> items;
            for (qint64 row : c.rows(n))
                items.push_back(milestoneAt(mon(9), row));
            for (int round = 0; round < 4; ++round) {
                std::shuffle(items.begin(), items.end(), random);
                // The reference starts from the same shuffled list, since for shared rows the
                // right order depends on the given one.
                std::vector<TaskProtocolMTG*> expected = items;
                std::stable_sort(expected.begin(), expected.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
                    return a->curentPosition() < b->curentPosition();
                });
                EXPECT_EQ(idsOf(orderings().tasksSortedByPosition(items)), idsOf(expected));
            }
        }
    }
}

// Many items over few distinct dates: the result is ordered by date and
// within one date the items stand in the order they were given.
TEST_F(TaskOrderingsTest, DateOrderingsAreStableOverManyTies)
{
    std::mt19937 random(11);
    // Four possible dates for 300 items, so at least one date is shared by 75 or more.
    std::uniform_int_distribution<int> hour(8, 11);
    std::vector<TaskProtocolMTG*> items;
    // Rows rise in order of creation and the shuffle then parts them from the given order, so
    // breaking ties by row would show.
    for (int i = 0; i < 300; ++i)
        items.push_back(milestoneAt(mon(hour(random)), i));
    std::shuffle(items.begin(), items.end(), random);
    const std::vector<qint64> given = idsOf(items);

    const std::vector<qint64> sorted = orderings().taskIDsSortedByEndDate(given);
    // Checked first, because the loop below looks at neighbours and would not notice lost items.
    ASSERT_EQ(sorted.size(), given.size());
    // Neighbours are enough: once the dates rise, items of one date stand together, and their
    // order in the given list carries over from pair to pair.
    for (size_t k = 1; k < sorted.size(); ++k) {
        const double before = *project->taskFromIDInt(sorted[k - 1])->endDate();
        const double after = *project->taskFromIDInt(sorted[k])->endDate();
        ASSERT_LE(before, after) << k;
        if (before == after) {
            const auto placeBefore = std::find(given.begin(), given.end(), sorted[k - 1]);
            const auto placeAfter = std::find(given.begin(), given.end(), sorted[k]);
            ASSERT_LT(placeBefore, placeAfter) << k;
        }
    }
}

TEST_F(TaskOrderingsTest, ItemsWithoutTheDateComeLastInGivenOrder)
{
    // The item called early has the highest row and is given last, yet comes out first, because
    // the date decides. The undated items are kept and go to the end, also where the row is a
    // second key.
    MileStone* undatedA = milestoneAt(std::nullopt, 0);
    MileStone* late = milestoneAt(wed(9), 1);
    MileStone* undatedB = milestoneAt(std::nullopt, 2);
    MileStone* early = milestoneAt(mon(9), 3);
    const std::vector<TaskProtocolMTG*> given = {undatedA, late, undatedB, early};
    const std::vector<qint64> expected = {early->uniqueID(), late->uniqueID(), undatedA->uniqueID(),
                                          undatedB->uniqueID()};
    EXPECT_EQ(orderings().taskIDsSortedByEndDate(given), expected);
    EXPECT_EQ(orderings().taskIDsSortedByStartDateAndPosition(given), expected);
    EXPECT_EQ(orderings().taskIDsSortedByEarlyFinishDate(given), expected);
}

// Equal dates are settled by row and not by the given order: in three of the four lists high
// stands before low, yet low has to come out first. The date counts before the row, so earliest
// leads in spite of its row 9.
TEST_F(TaskOrderingsTest, StartDateThenRow)
{
    MileStone* sameLowRow = milestoneAt(tue(9), 1);
    MileStone* sameHighRow = milestoneAt(tue(9), 5);
    MileStone* earliestLastRow = milestoneAt(mon(9), 9);
    const qint64 low = sameLowRow->uniqueID();
    const qint64 high = sameHighRow->uniqueID();
    const qint64 earliest = earliestLastRow->uniqueID();
    const std::vector<qint64> expected = {earliest, low, high};
    for (const std::vector<qint64>& given :
         {std::vector<qint64>{low, high, earliest}, std::vector<qint64>{high, low, earliest},
          std::vector<qint64>{earliest, high, low}, std::vector<qint64>{high, earliest, low}})
        EXPECT_EQ(orderings().taskIDsSortedByStartDateAndPosition(given), expected);
}

// The critical-path dates are read from every kind of item.
TEST_F(TaskOrderingsTest, LateStartAndEarlyFinishOverAllKinds)
{
    Task* task = addTask();
    Group* group = addGroup();
    MileStone* milestone = addMileStone();
    task->setLateStartDate(wed(9));
    group->setLateStartDate(mon(9));
    milestone->setLateStartDate(tue(9));
    const std::vector<TaskProtocolMTG*> all = {task, group, milestone};
    // Monday, Tuesday, Wednesday, one item of each kind, so a kind whose date went unread would
    // fall out of place.
    EXPECT_EQ(orderings().taskIDsSortedByLateStartDate(all),
              (std::vector<qint64>{group->uniqueID(), milestone->uniqueID(), task->uniqueID()}));

    // Scheduled backward, the early finish is the stored one.
    project->setDirection(Direction::Backward);
    task->setEarlyFinishDate(tue(9));
    group->setEarlyFinishDate(wed(9));
    milestone->setEarlyFinishDate(mon(9));
    // The dates are dealt out in another order than the late starts, so reading the wrong field
    // would put the group first.
    EXPECT_EQ(orderings().taskIDsSortedByEarlyFinishDate(all),
              (std::vector<qint64>{milestone->uniqueID(), task->uniqueID(), group->uniqueID()}));
}

TEST_F(TaskOrderingsTest, IdsAndRows)
{
    // Made in the order 3, 1, 2 so that rows and ids disagree: the id sort at the end follows
    // creation, the row sorts do not.
    MileStone* row3 = milestoneAt(mon(9), 3);
    MileStone* row1 = milestoneAt(mon(9), 1);
    MileStone* row2 = milestoneAt(mon(9), 2);
    const std::vector<qint64> given = {row3->uniqueID(), row1->uniqueID(), row2->uniqueID()};
    EXPECT_EQ(orderings().reversedTaskIDsSortedByPosition(given),
              (std::vector<qint64>{row3->uniqueID(), row2->uniqueID(), row1->uniqueID()}));
    EXPECT_EQ(orderings().taskIDsSortedByPosition(given),
              (std::vector<qint64>{row1->uniqueID(), row2->uniqueID(), row3->uniqueID()}));
    // Ids are taken as signed numbers: a blank task has id -1.
    const std::unique_ptr<Task> blank = Task::initWithDocument(&document);
    ASSERT_EQ(blank->uniqueID(), -1);
    // The blank task belongs to the unique_ptr, and the list merely borrows it. Read as an
    // unsigned number, -1 would be the largest id and come last.
    EXPECT_EQ(orderings().taskIDsSortedByID(std::vector<TaskProtocolMTG*>{row2, blank.get(), row3, row1}),
              (std::vector<qint64>{-1, row3->uniqueID(), row1->uniqueID(), row2->uniqueID()}));
}

TEST_F(TaskOrderingsTest, UnknownIdsNullItemsAndMissingInputAreLeftOut)
{
    MileStone* second = milestoneAt(mon(9), 2);
    MileStone* first = milestoneAt(mon(9), 1);
    // Well past the id counter, so that no item has it.
    const qint64 unknown = project->taskCurID() + 100;
    EXPECT_EQ(orderings().taskIDsSortedByPosition(std::vector<qint64>{second->uniqueID(), unknown, first->uniqueID()}),
              (std::vector<qint64>{first->uniqueID(), second->uniqueID()}));
    // Three entries give one id: nulls are dropped and leave no gap or placeholder in the result.
    EXPECT_EQ(orderings().taskIDsSortedByWBS(std::vector<TaskProtocolMTG*>{nullptr, second, nullptr}),
              (std::vector<qint64>{second->uniqueID()}));
    EXPECT_TRUE(orderings().tasksSortedByPosition({}).empty());
    EXPECT_TRUE(orderings().taskIDsSortedByStartDateAndPosition({}).empty());
}

} // namespace
