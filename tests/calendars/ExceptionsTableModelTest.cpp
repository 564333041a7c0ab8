/*
 * Drives the exceptions table of a calendar that follows another one, through edits and the rows
 * that result. A test fills the two calendars directly, points the model at one of them, edits by
 * row number and then reads both the rows and the calendars' own lists. That shows which calendar
 * an edit reached, since a row may belong to either. Lists changed behind the model's back are
 * seen after setCalendar or reloadExceptions, so one of these follows each refill.
 */
#include "CalendarEditorFixture.h"
#include "DateHelper.h"
#include "ExceptionsTableModel.h"


namespace {

// Adds a model, a counter of its change reports and text forms of rows and periods to the calendar
// fixture. Comparing whole lists as one string checks order, number and dates at once, and a
// failure shows the full list.
class ExceptionsTableTest : public CalendarEditorTest {
public:
    ExceptionsTableModel model;
    // Counts calls of the changed block. Tests that loop over cases set it back to 0 after the
    // set-up, so that just the edit under test is counted.
    int changes = 0;

    void SetUp() override
    {
        CalendarEditorTest::SetUp();
        model.setChangedBlock([this] { ++changes; });
    }

    // March 2024 days.
    static CVException period(int fromDay, int toDay, const char* title = nullptr, bool working = false)
    {
        // Without a title the field stays unset, which is not the same as an empty title: the
        // renaming test tells the two apart.
        CVException exception;
        exception.setFromDate(at(2024, 3, fromDay));
        exception.setToDate(at(2024, 3, toDay));
        exception.setIsDayWorking(working);
        if (title)
            exception.setTitle(QString::fromUtf8(title));
        return exception;
    }
    // Replaces the whole list and stamps the calendar's id on each exception first, since period()
    // leaves it unset. The list comes by value, so the constant case tables stay as they are. The
    // model is not told.
    static void give(CVCalendar* calendar, std::vector<CVException> list)
    {
        for (CVException& exception : list)
            exception.setCalendarID(calendar->uniqueID());
        calendar->setExceptions(std::move(list));
    }
    static QString day(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("d.M.")) : QString(); }
    // An open bound reads "none", so it can't be mistaken for the empty text of an invalid date.
    static QString bound(const std::optional<QDate>& date) { return date ? day(*date) : QStringLiteral("none"); }
    // "10.3.-12.3." per row, "*" marking an inherited one.
    QString rowsText() const
    {
        // Both dates of each row are dereferenced unchecked, so rows must come from exceptions
        // that have a start and an end.
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row) {
            const CVException* exception = model.exceptionAt(row);
            list << (model.isInherited(row) ? QStringLiteral("*") : QString())
                    + day(DateHelper::localDate(*exception->fromDate())) + QLatin1Char('-')
                    + day(DateHelper::localDate(*exception->toDate()));
        }
        return list.join(QLatin1Char(' '));
    }
    // Reads the calendar's stored list without the model: inherited periods are left out, and own
    // ones appear even where the table hides them.
    static QString periodsOf(const CVCalendar* calendar)
    {
        QStringList list;
        for (const CVException& exception : calendar->exceptions())
            list << day(DateHelper::localDate(*exception.fromDate())) + QLatin1Char('-')
                    + day(DateHelper::localDate(*exception.toDate()));
        return list.join(QLatin1Char(' '));
    }
};

TEST_F(ExceptionsTableTest, RowsAreOwnThenInheritedThatContainNoOwn)
{
    struct Case {
        const char* name;
        std::vector<CVException> own, inherited;
        const char* rows;
    };
    // Hiding needs an own period wholly inside the inherited one. Own 5-5 lies in 1-10 and hides
    // it; own 8-12 shares days 8 to 10 with 1-10 but runs past its end, so both rows stay. The
    // last case gives its lists unsorted and expects each part by start date.
    const Case cases[] = {
        {"only inherited", {}, {period(1, 2), period(20, 21)}, "*1.3.-2.3. *20.3.-21.3."},
        {"an inherited one holding an own one is hidden", {period(5, 5)}, {period(1, 10)}, "5.3.-5.3."},
        {"an overlapping inherited one stays", {period(8, 12)}, {period(1, 10)}, "8.3.-12.3. *1.3.-10.3."},
        {"own ones first, each part in order", {period(20, 20), period(3, 4)}, {period(25, 26), period(10, 11)},
         "3.3.-4.3. 20.3.-20.3. *10.3.-11.3. *25.3.-26.3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        give(follower, c.own);
        give(base, c.inherited);
        // The same calendar is set again in each round, and the rows must still follow the new
        // lists.
        model.setCalendar(follower);
        EXPECT_EQ(rowsText(), QString::fromUtf8(c.rows));
    }
    // Without a calendar the table is empty and an edit is refused.
    model.setCalendar(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.removeException(0));
}

TEST_F(ExceptionsTableTest, RemovingChangesTheOwningCopy)
{
    give(follower, {period(5, 5)});
    // The middle period, 4-6, holds the follower's own 5th and so has no row at first. The row
    // numbers therefore differ from the positions in this list.
    give(base, {period(1, 2), period(4, 6), period(20, 21)});
    model.setCalendar(follower);
    ASSERT_EQ(rowsText(), "5.3.-5.3. *1.3.-2.3. *20.3.-21.3.");

    // Row 1 is the first inherited row, so the removal goes to base. The hidden 4-6 must survive
    // there: base loses 1-2 and nothing else.
    EXPECT_TRUE(model.removeException(1));
    EXPECT_EQ(periodsOf(base), "4.3.-6.3. 20.3.-21.3.");
    EXPECT_EQ(periodsOf(follower), "5.3.-5.3.");
    // The rows were looked up again: the last row is still the 20th.
    EXPECT_EQ(rowsText(), "5.3.-5.3. *20.3.-21.3.");

    // Removing the own day brings back the inherited period it hid.
    EXPECT_TRUE(model.removeException(0));
    EXPECT_EQ(periodsOf(follower), "");
    EXPECT_EQ(rowsText(), "*4.3.-6.3. *20.3.-21.3.");
    // One report for each of the two removals that succeeded.
    EXPECT_EQ(changes, 2);

    // Two rows are left, so 5 lies past the end; such rows and negative ones are refused.
    EXPECT_FALSE(model.removeException(5));
    EXPECT_FALSE(model.removeException(-1));
}

TEST_F(ExceptionsTableTest, RemovingFindsTheOwnerByTheRowNotByTheStoredId)
{
    // A copy whose exceptions still carry the id of the calendar they were copied from.
    give(base, {period(1, 2)});
    give(follower, {period(10, 10)});
    // Has to come after give(), which would stamp the follower's own id over it.
    follower->exceptionsForEditing()[0].setCalendarID(base->uniqueID());
    model.setCalendar(follower);
    ASSERT_EQ(rowsText(), "10.3.-10.3. *1.3.-2.3.");
    // Going by the stored id would lead to base, although the row shows the follower's own list.
    // The row's place in the table decides.
    EXPECT_TRUE(model.removeException(0));
    EXPECT_EQ(periodsOf(follower), "");
    EXPECT_EQ(periodsOf(base), "1.3.-2.3.");
}

TEST_F(ExceptionsTableTest, DatePickerBoundsComeFromTheOwnersList)
{
    give(follower, {period(1, 3), period(10, 12), period(25, 26)});
    give(base, {period(5, 6), period(15, 16)});
    model.setCalendar(follower);
    ASSERT_EQ(rowsText(), "1.3.-3.3. 10.3.-12.3. 25.3.-26.3. *5.3.-6.3. *15.3.-16.3.");
    struct Case {
        int row;
        const char *startLowest, *startHighest, *shownStart, *endLowest, *shownEnd;
    };
    // Bounds run from the day after the previous period to the day before the next one. Row 1 is
    // 10-12 between 1-3 and 25-26, so its start may lie from the 4th to the 24th. Its end may not
    // go below its own start, the 10th. The first and last periods of a list are open on their
    // outer side.
    const Case cases[] = {
        {0, "none", "9.3.", "1.3.", "1.3.", "3.3."},
        {1, "4.3.", "24.3.", "10.3.", "10.3.", "12.3."},
        {2, "13.3.", "none", "25.3.", "25.3.", "26.3."},
        // Inherited rows are bounded by their own calendar's list only.
        {3, "none", "14.3.", "5.3.", "5.3.", "6.3."},
        {4, "7.3.", "none", "15.3.", "15.3.", "16.3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto start = model.startDateBounds(c.row);
        const auto end = model.endDateBounds(c.row);
        ASSERT_TRUE(start && end);
        EXPECT_EQ(bound(start->lowest), c.startLowest);
        EXPECT_EQ(bound(start->highest), c.startHighest);
        EXPECT_EQ(day(start->shown), c.shownStart);
        EXPECT_EQ(bound(end->lowest), c.endLowest);
        // Start and end share the upper bound, the day before the next period, so the table has
        // one column for both.
        EXPECT_EQ(bound(end->highest), c.startHighest);
        EXPECT_EQ(day(end->shown), c.shownEnd);
    }
    // Five rows, 0 to 4: row 5 is the first that has no bounds.
    EXPECT_FALSE(model.startDateBounds(5));
}

TEST_F(ExceptionsTableTest, PickingDates)
{
    struct Case {
        const char* name;
        bool withNext;
        int column, picked;
        bool changed;
        const char* periods;
    };
    // The two ends behave differently. A start picked past the end takes the end along: 10-12 with
    // start 15 becomes 15-15. An end picked before the start is refused instead. Touching the next
    // period's first day is refused for both, while the day before it is accepted. Picking the
    // start it already has counts as no change.
    const Case cases[] = {
        {"start after the end, next on the 20th", true, 1, 15, true, "15.3.-15.3. 20.3.-22.3."},
        {"start after the end, no next", false, 1, 15, true, "15.3.-15.3."},
        {"start the day before the next", true, 1, 19, true, "19.3.-19.3. 20.3.-22.3."},
        {"start on the next one's first day", true, 1, 20, false, "10.3.-12.3. 20.3.-22.3."},
        {"start inside the period", true, 1, 11, true, "11.3.-12.3. 20.3.-22.3."},
        {"start earlier", false, 1, 2, true, "2.3.-12.3."},
        {"start on the same day", false, 1, 10, false, "10.3.-12.3."},
        {"end later", true, 2, 18, true, "10.3.-18.3. 20.3.-22.3."},
        {"end on the next one's first day", true, 2, 20, false, "10.3.-12.3. 20.3.-22.3."},
        {"end before the start", false, 2, 9, false, "10.3.-12.3."},
        {"end on the first day", false, 2, 10, true, "10.3.-10.3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVException> list{period(10, 12)};
        if (c.withNext)
            list.push_back(period(20, 22));
        give(follower, list);
        model.setCalendar(follower);
        changes = 0;
        const QDate picked(2024, 3, c.picked);
        // Column 1 is the start date and column 2 the end date, as in the table.
        const bool changed = c.column == 1 ? model.changeStartDate(0, picked) : model.changeEndDate(0, picked);
        EXPECT_EQ(changed, c.changed);
        // A refused pick must not report a change either.
        EXPECT_EQ(changes, c.changed ? 1 : 0);
        EXPECT_EQ(periodsOf(follower), c.periods);
        // Date lookups follow the new dates.
        if (c.changed) {
            // Noon of the picked day is looked up. For a picked end this shows that the last day
            // counts as part of the period beyond its midnight.
            EXPECT_NE(follower->exceptionInDay(at(2024, 3, c.picked, 12)), nullptr);
        }
    }
}

TEST_F(ExceptionsTableTest, MovingAnOwnPeriodIntoAnInheritedOneHidesIt)
{
    give(follower, {period(2, 3)});
    give(base, {period(10, 14)});
    model.setCalendar(follower);
    ASSERT_EQ(rowsText(), "2.3.-3.3. *10.3.-14.3.");
    // The 11th lies past the old end, the 3rd, so the period becomes 11-11. That falls inside the
    // inherited 10-14, whose row has to go in the same step.
    EXPECT_TRUE(model.changeStartDate(0, QDate(2024, 3, 11)));
    EXPECT_EQ(rowsText(), "11.3.-11.3.");
}

TEST_F(ExceptionsTableTest, RenamingKeepsUnchangedTitlesAndCleansNewOnes)
{
    struct Case {
        const char* name;
        std::optional<QString> before;
        QString typed;
        bool changed;
        std::optional<QString> after;
    };
    const QString longTitle(300, QLatin1Char('x'));
    // The typed text is cleaned before it is compared. "\r\n" cleans to nothing, which equals no
    // title, so the title stays unset and nothing is reported. Clearing an existing title is a
    // change and leaves an empty title, not an unset one. Of 300 characters the first 255 are
    // kept.
    const Case cases[] = {
        {"nothing typed into no title", std::nullopt, QString(), false, std::nullopt},
        {"the same title", QStringLiteral("Easter"), QStringLiteral("Easter"), false, QStringLiteral("Easter")},
        {"a new title", std::nullopt, QStringLiteral("Easter"), true, QStringLiteral("Easter")},
        {"cleared", QStringLiteral("Easter"), QString(), true, QString()},
        {"control characters dropped", std::nullopt, QStringLiteral("Eas\tter\n"), true, QStringLiteral("Easter")},
        {"only control characters", std::nullopt, QStringLiteral("\r\n"), false, std::nullopt},
        {"cut to 255", std::nullopt, longTitle, true, longTitle.left(255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVException exception = period(10, 12);
        exception.setTitle(c.before);
        // The exception goes to base while the model shows the follower, so row 0 is inherited and
        // the new title must arrive in base.
        give(base, {exception});
        model.setCalendar(follower);
        changes = 0;
        EXPECT_EQ(model.renameException(0, c.typed), c.changed);
        EXPECT_EQ(base->exceptions()[0].title(), c.after);
        EXPECT_EQ(changes, c.changed ? 1 : 0);
    }
}

TEST_F(ExceptionsTableTest, NonWorkingCheckKeepsTheWorkingTimes)
{
    // A working day with its own times. The check box shows the opposite of isDayWorking, so it
    // starts unchecked.
    CVException exception = period(10, 10, "Half day", true);
    exception.setWorkingTimes({iv(8, 0, 12, 0)});
    give(follower, {exception});
    model.setCalendar(follower);
    const QModelIndex check = model.index(0, ExceptionsTableModel::NonWorkingColumn);
    EXPECT_EQ(model.data(check, Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(model.flags(check) & Qt::ItemIsUserCheckable);
    int dataChanges = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&dataChanges] { ++dataChanges; });
    EXPECT_TRUE(model.setData(check, Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(follower->exceptions()[0].isDayWorking());
    // The times stay stored while the day is off, so unchecking the box later can bring the half
    // day back.
    EXPECT_EQ(text(follower->exceptions()[0].workingTimes()), "08:00-12:00");
    EXPECT_TRUE(follower->isRestDayDeepening(at(2024, 3, 10, 12), true));
    EXPECT_EQ(dataChanges, 1);
    // Setting the state it already has is no change and returns false.
    EXPECT_FALSE(model.setData(check, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(check, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(follower->exceptions()[0].isDayWorking());
}

TEST_F(ExceptionsTableTest, AddingTakesTheWeekDayOfTheBaseChain)
{
    // The follower has no exceptions yet, so a new one takes its working state and times from the
    // week it inherits.
    model.setCalendar(follower);
    int row = -1;
    // Friday 15 March 2024 works 08-12 and 13-17 in the base week.
    EXPECT_EQ(model.addException(at(2024, 3, 15, 10), &row), ExceptionsTableModel::AddResult::Added);
    EXPECT_EQ(row, 0);
    const CVException& friday = follower->exceptions()[0];
    EXPECT_TRUE(friday.isDayWorking());
    EXPECT_FALSE(friday.title());
    // The new exception belongs to the follower although its times come from the base.
    EXPECT_EQ(friday.calendarID(), follower->uniqueID());
    EXPECT_EQ(text(friday.workingTimes()), "08:00-12:00 13:00-17:00");
    // Saturday is off.
    EXPECT_EQ(model.addException(at(2024, 3, 16), &row), ExceptionsTableModel::AddResult::Added);
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(follower->exceptions()[1].isDayWorking());
    EXPECT_TRUE(follower->exceptions()[1].workingTimes().empty());
    // A second time on the same day is refused; so is no date.
    EXPECT_EQ(model.addException(at(2024, 3, 15, 18), &row), ExceptionsTableModel::AddResult::AlreadyExists);
    // A refused add sets the row to -1; it still held 1 from the Saturday before.
    EXPECT_EQ(row, -1);
    // The row argument may be left out.
    EXPECT_EQ(model.addException(std::nullopt), ExceptionsTableModel::AddResult::NoDate);
    EXPECT_EQ(follower->exceptions().size(), 2u);
    // Two adds succeeded; the two refused ones reported nothing.
    EXPECT_EQ(changes, 2);
}

TEST_F(ExceptionsTableTest, AddingOnAnInheritedDayHidesTheInheritedRow)
{
    give(base, {period(14, 14), period(18, 18)});
    model.setCalendar(follower);
    int row = -1;
    EXPECT_EQ(model.addException(at(2024, 3, 14), &row), ExceptionsTableModel::AddResult::Added);
    EXPECT_EQ(row, 0);
    // The new 14-14 lies within the inherited 14-14, equal bounds included, and hides it. Base
    // keeps its exception, as the next check shows.
    EXPECT_EQ(rowsText(), "14.3.-14.3. *18.3.-18.3.");
    EXPECT_EQ(periodsOf(base), "14.3.-14.3. 18.3.-18.3.");
}

// Calendars from damaged files: bases that follow each other in a loop, a
// calendar that is its own base, reversed and overlapping periods.
TEST_F(ExceptionsTableTest, DamagedCalendarsListAndEditWithoutHarm)
{
    give(base, {period(1, 5), period(3, 8)});
    give(follower, {period(12, 10), period(20, 20)});
    // The follower already follows base, so this closes the loop. Collecting inherited exceptions
    // has to stop on its own.
    base->setBaseCalendarID(follower->uniqueID());
    model.setCalendar(follower);
    // Two own and two inherited rows: going round the loop must not list a calendar twice.
    ASSERT_EQ(model.rowCount(), 4);
    model.setCalendar(base);
    // Seen from base, the follower's exceptions are the inherited ones. The reversed 12-10 is
    // listed as stored, not turned round or dropped.
    EXPECT_EQ(rowsText(), "1.3.-5.3. 3.3.-8.3. *12.3.-10.3. *20.3.-20.3.");
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(model.startDateBounds(row));
        EXPECT_TRUE(model.endDateBounds(row));
    }
    // The reversed period: its end lies before its first day, so no end fits.
    EXPECT_FALSE(model.changeEndDate(2, QDate(2024, 3, 11)));
    // The removal works through base's table and takes the period out of the follower.
    EXPECT_TRUE(model.removeException(2));
    EXPECT_EQ(periodsOf(follower), "20.3.-20.3.");

    // A calendar that is its own base must not show its exceptions a second time as inherited.
    follower->setBaseCalendarID(follower->uniqueID());
    model.setCalendar(follower);
    EXPECT_EQ(rowsText(), "20.3.-20.3.");
}

// The clock-change days of Europe/Berlin are whole days like any other.
TEST_F(ExceptionsTableTest, ClockChangeDaysAreWholeDays)
{
    model.setCalendar(follower);
    // In March this day has 23 hours and in October 25. An end reckoned as 24 hours after midnight
    // would run to 01:00 of the next day in March and stop at 23:00 in October. The lookups at
    // 23:30 and at 00:30 of the next day catch one error each.
    for (const QDate& day : {QDate(2024, 3, 31), QDate(2024, 10, 27)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        give(follower, {});
        // give() went round the model, so the row left from the first day would otherwise still be
        // listed.
        model.reloadExceptions();
        int row = -1;
        ASSERT_EQ(model.addException(at(day.year(), day.month(), day.day(), 12), &row),
                  ExceptionsTableModel::AddResult::Added);
        EXPECT_EQ(model.data(model.index(row, 1), Qt::EditRole).toDate(), day);
        EXPECT_EQ(model.data(model.index(row, 2), Qt::EditRole).toDate(), day);
        EXPECT_NE(follower->exceptionInDay(at(day.year(), day.month(), day.day(), 23, 30)), nullptr);
        const QDate next = day.addDays(1);
        EXPECT_EQ(follower->exceptionInDay(at(next.year(), next.month(), next.day(), 0, 30)), nullptr);
        // Stretched over the clock change from the day before.
        EXPECT_TRUE(model.changeStartDate(row, day.addDays(-1)));
        EXPECT_EQ(model.data(model.index(row, 1), Qt::EditRole).toDate(), day.addDays(-1));
        // Moving the start must leave the end on its day, though the period now spans days of
        // unequal length.
        EXPECT_EQ(model.data(model.index(row, 2), Qt::EditRole).toDate(), day);
        EXPECT_TRUE(model.changeEndDate(row, next));
        EXPECT_EQ(model.data(model.index(row, 2), Qt::EditRole).toDate(), next);
    }
}

TEST_F(ExceptionsTableTest, TableDataAndHeaders)
{
    give(follower, {period(10, 12, "Fair")});
    give(base, {period(20, 20)});
    model.setCalendar(follower);
    EXPECT_EQ(model.columnCount(), 4);
    QStringList headers;
    // Without a role headerData gives the display text, so this checks the wording and order of
    // the columns.
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers.join(QLatin1Char('|')), "Title|Start Date|End Date|Non-working");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Fair");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "");
    // The edit role gives a real date for the date picker, while the display role gives the text
    // from dateText.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole).toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toDate(), QDate(2024, 3, 12));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), ExceptionsTableModel::dateText(QDate(2024, 3, 10)));
    EXPECT_TRUE(model.dateText(QDate(2024, 3, 10)).contains(QStringLiteral("2024")));
    EXPECT_FALSE(model.data(model.index(0, 0), ExceptionsTableModel::InheritedRole).toBool());
    EXPECT_TRUE(model.data(model.index(1, 0), ExceptionsTableModel::InheritedRole).toBool());
    // An inherited row can be renamed in place, but its start date cell is not editable.
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    // The row is found by the exception's address: base's first one follows the follower's single
    // own row. A null pointer gives -1.
    EXPECT_EQ(model.rowOf(&base->exceptions()[0]), 1);
    EXPECT_EQ(model.rowOf(nullptr), -1);
}

} // namespace
