/*
 * Checks the rule that a calendar keeps at least one working week day, its own or its base's. The
 * editing methods refuse a change that would break this by returning false and leaving the week
 * alone, while reading a stored week that breaks it repairs one day and logs a warning. The
 * fixture makes a standard calendar the project calendar and replaces Qt's message handler to
 * collect warnings. Changing the CVWeekDay records directly passes by the refusal, which one test
 * uses to set up a week without working time.
 */
#include "CVCalendar.h"
#include "WorkTimeFixture.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace {

// The warnings logged while a test runs.
QStringList warnings;

// Qt takes a plain function pointer as handler, which cannot carry a fixture object, hence the
// list at file level. Messages of other types are dropped while it is installed.
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}

class WorkingWeekTest : public BerlinTest {
protected:
    TestDocument document;
    CVCalendar* standard = nullptr;
    // The handler applies to the whole process, so the former one is kept here and put back in
    // TearDown; otherwise later tests would keep writing into this list.
    QtMessageHandler previousHandler = nullptr;

    void SetUp() override
    {
        BerlinTest::SetUp();
        document.testProject.store.setCalendarCurID(1);
        auto old = CVCalendar::initWithDefaults(nullptr);
        standard = document.add(CVCalendar::newCalendarFromOldCalendar(*old, &document));
        document.testProject.store.setCalendarUID(standard->uniqueID());
        // Cleared after the calendars are built, so a test starts at zero whatever an earlier one
        // logged.
        warnings.clear();
        previousHandler = qInstallMessageHandler(keepWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        BerlinTest::TearDown();
    }

    // Returns a copy in archive form, which can be kept from before an edit and compared as a
    // whole afterwards.
    static std::vector<WeekDayArchiveData> week(const CVCalendar& calendar)
    {
        return calendar.archiveData().workWeekDays;
    }
    // Asks through the base chain, so a day without a record of its own counts as working if the
    // base works on it.
    static bool works(const CVCalendar& calendar, qint64 day)
    {
        return !calendar.weekDayIntervalsDeepening(day, false).empty();
    }
};

TEST_F(WorkingWeekTest, EditsThatWouldLeaveNoWorkingDayAreRefused)
{
    // Monday to Thursday are switched off one by one; Friday is the last.
    for (qint64 day : {2, 3, 4, 5})
        ASSERT_TRUE(standard->setWeekDayWorking(day, false));
    ASSERT_TRUE(works(*standard, 6));
    // An accepted edit also renews the weekly pattern; Monday's boundary times are already gone.
    EXPECT_TRUE(standard->weekIntervals().intervalsForDay(2).empty());
    const std::vector<WeekDayArchiveData> onlyFriday = week(*standard);

    // Here seven records say off, unlike the empty list also tried below, which has no records at
    // all.
    std::vector<CVWeekDay> allOff;
    for (qint64 day : {2, 3, 4, 5, 6, 7, 1})
        allOff.emplace_back(day, false);
    // The edits run one after another on the same calendar. That works because a refused edit
    // changes nothing, so each starts from the week with Friday alone.
    const struct {
        const char* label;
        std::function<bool()> edit;
    } cases[] = {
        {"switching the last working day off", [&] { return standard->setWeekDayWorking(6, false); }},
        {"taking the last working day's intervals", [&] { return standard->setWeekDayWorkingTimes(6, {}); }},
        {"removing the last working day of a calendar without base", [&] { return standard->removeWeekDay(6); }},
        {"a whole week off", [&] { return standard->replaceWeekDays(allOff); }},
        {"no week days at all", [&] { return standard->replaceWeekDays({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.edit());
        // Compares the whole week, so an edit that returned false after doing part of its work
        // would be noticed.
        EXPECT_EQ(week(*standard), onlyFriday);
        EXPECT_TRUE(standard->hasWorkingWeekDay());
        EXPECT_FALSE(standard->weekIntervals().intervalsForDay(6).empty());
    }

    // Moving the working time to another day is fine, and renews the pattern.
    EXPECT_TRUE(standard->setWeekDayWorkingTimes(7, {TimeIntervale::fromTimes(9, 0, 12, 0)}));
    // Saturday has to be working before Friday is switched off in the next line; the other way
    // round Friday would still be the last working day and the edit would be refused.
    EXPECT_TRUE(standard->setWeekDayWorking(7, true));
    EXPECT_TRUE(standard->setWeekDayWorking(6, false));
    EXPECT_FALSE(works(*standard, 6));
    // One interval from 9:00 to 12:00 gives two boundary times.
    EXPECT_EQ(standard->weekIntervals().intervalsForDay(7).size(), 2u);
    EXPECT_TRUE(standard->weekIntervals().intervalsForDay(6).empty());
}

TEST_F(WorkingWeekTest, ACalendarFollowingABaseKeepsOneWorkingDayOfItsOwnOrOfTheBase)
{
    TestStaff anna;
    // The calendar made for this person follows the project calendar set in SetUp, which is where
    // its Friday comes from.
    anna.id = 3;
    CVCalendar* own = document.add(CVCalendar::initWithResource(anna, &document));
    // Own days off from Monday to Thursday; Friday still comes from the base.
    for (qint64 day : {1, 2, 3, 4, 5, 7})
        ASSERT_TRUE(own->setWeekDayWorking(day, false));
    // The other six days have own records that are off and Friday has none. An own Friday that is
    // off would cover the base's and leave no working day.
    EXPECT_FALSE(own->setWeekDayWorking(6, false));
    EXPECT_TRUE(works(*own, 6));
    // Nor may the base take Friday from it, although the base keeps Monday
    // to Thursday.
    const std::vector<WeekDayArchiveData> baseWeek = week(*standard);
    // The base would still work from Monday to Thursday, so its own week allows this. The refusal
    // comes from the calendars based on it, and the edit of the hours is held to the same rule.
    EXPECT_FALSE(standard->setWeekDayWorking(6, false));
    EXPECT_FALSE(standard->setWeekDayWorkingTimes(6, {}));
    EXPECT_EQ(week(*standard), baseWeek);
    // Giving the person a working Saturday of their own frees Friday.
    EXPECT_TRUE(own->setWeekDayWorkingTimes(7, {TimeIntervale::fromTimes(9, 0, 12, 0)}));
    // The hours were set in the step before, so the day has working time as soon as it is switched
    // on.
    EXPECT_TRUE(own->setWeekDayWorking(7, true));
    // The same edit was refused above; now the person has Saturday and the base Monday to
    // Thursday.
    EXPECT_TRUE(standard->setWeekDayWorking(6, false));
    // Dropping an own record that is off hands the day back to the base.
    EXPECT_TRUE(own->removeWeekDay(2));
    // With its own Monday record gone, the calendar shows the base's Monday, which still has
    // hours.
    EXPECT_TRUE(works(*own, 2));
}

TEST_F(WorkingWeekTest, AWeekWithoutWorkingTimeMayBeEditedTowardsHavingSome)
{
    // As an older file or a raw build may leave it.
    for (CVWeekDay& day : standard->weekDays())
        day.setIsDayWorking(false);
    ASSERT_FALSE(standard->hasWorkingWeekDay());
    // The week still has no working day after this edit, since Tuesday is off until the next line.
    // It is accepted all the same, because it takes no working day away; refusing it would leave
    // no way out of such a week.
    EXPECT_TRUE(standard->setWeekDayWorkingTimes(3, {TimeIntervale::fromTimes(9, 0, 12, 0)}));
    EXPECT_TRUE(standard->setWeekDayWorking(3, true));
    EXPECT_TRUE(standard->hasWorkingWeekDay());
    // Tuesday is now the one working day, so the rule holds again.
    EXPECT_FALSE(standard->setWeekDayWorking(3, false));
}

TEST_F(WorkingWeekTest, ExceptionsDoNotCountAgainstTheWorkingWeek)
{
    // Exceptions are dated: a month off leaves the week as it is, even on a
    // calendar that works one day a week.
    for (qint64 day : {2, 3, 4, 5})
        ASSERT_TRUE(standard->setWeekDayWorking(day, false));
    // Covers all of March as time off, in which no date works, yet the weekly records are
    // untouched.
    standard->addException(at(2024, 3, 1), at(2024, 3, 31)).setIsDayWorking(false);
    EXPECT_TRUE(standard->hasWorkingWeekDay());
    const CalendarArchiveData stored = standard->archiveData();
    auto read = CVCalendar::initWithFactoryObject(stored, &document);
    // Equal data and no warning show that the reader did not take the month off for a week in need
    // of repair.
    EXPECT_EQ(read->archiveData(), stored);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// Without hours a day can be stored as working and still offer no working time, which the reader
// must treat like a day off.
WeekDayArchiveData storedDay(qint64 day, bool working, bool withHours = false)
{
    std::vector<TimeIntervaleArchiveData> hours;
    if (withHours)
        hours.push_back({DateComponents::timeOfDay(9, 0, 0), DateComponents::timeOfDay(17, 0, 0)});
    return WeekDayArchiveData{std::move(hours), working, day};
}

TEST_F(WorkingWeekTest, AStoredWeekWithoutWorkingDayIsRepairedOnceAndStoresBackUnchanged)
{
    // Keeps the given order, because the position in the list decides which day is repaired.
    const auto allOff = [](std::vector<qint64> order, bool working) {
        std::vector<WeekDayArchiveData> days;
        for (qint64 day : order)
            days.push_back(storedDay(day, working));
        return days;
    };
    // The repaired day is the second stored one: 3 in a week starting 2, 3 and 1 in a week
    // starting 7, 1. A single stored day is repaired itself. The person's calendar is included
    // because seven own days off leave nothing to its base.
    const struct {
        const char* label;
        bool isBase;
        std::vector<WeekDayArchiveData> days;
        qint64 repairedDay;
    } cases[] = {
        {"base calendar, Monday first", true, allOff({2, 3, 4, 5, 6, 7, 1}, false), 3},
        {"base calendar, working days without hours", true, allOff({2, 3, 4, 5, 6, 7, 1}, true), 3},
        {"base calendar, Sunday second", true, allOff({7, 1, 2, 3, 4, 5, 6}, false), 1},
        {"base calendar with one day", true, {storedDay(4, false)}, 4},
        {"person's calendar with every day off", false, allOff({2, 3, 4, 5, 6, 7, 1}, false), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        warnings.clear();
        CalendarArchiveData data;
        data.uniqueID = 20;
        data.title = QStringLiteral("Idle");
        data.isBaseCalendar = c.isBase;
        // A person's calendar refers to the standard calendar, which has working days; the repair
        // is needed even so, as own records go before the base's.
        data.baseCalendarID = c.isBase ? std::nullopt : std::optional<qint64>(standard->uniqueID());
        data.workWeekDays = c.days;
        auto read = CVCalendar::initWithFactoryObject(data, &document);
        EXPECT_TRUE(read->hasWorkingWeekDay());
        ASSERT_NE(read->weekDay(c.repairedDay), nullptr);
        EXPECT_TRUE(read->weekDay(c.repairedDay)->isDayWorking());
        ASSERT_EQ(read->weekDay(c.repairedDay)->workingTimes().size(), 1u);
        EXPECT_EQ(read->weekDay(c.repairedDay)->workingTimes()[0].beginningInterval(), 0);
        // The repaired day gets one interval from second 0 to 28800, midnight to 8:00.
        EXPECT_EQ(read->weekDay(c.repairedDay)->workingTimes()[0].endInterval(), 8 * 3600);
        // One warning per repaired calendar, not one per day. The check also protects the index in
        // the next line.
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("Idle"))) << warnings[0].toStdString();

        // Stored and read again, it stays as the reader made it.
        const CalendarArchiveData repaired = read->archiveData();
        // The repaired week has a working day, so the second reading finds nothing to do and the
        // count of warnings stays at one.
        auto again = CVCalendar::initWithFactoryObject(repaired, &document);
        EXPECT_EQ(again->archiveData(), repaired);
        EXPECT_TRUE(again->isEqualToCalendar(*read));
        EXPECT_EQ(warnings.size(), 1);
    }

    // A person's calendar that leaves a day to its base has a working day.
    CalendarArchiveData person;
    person.uniqueID = 21;
    person.isBaseCalendar = false;
    person.baseCalendarID = standard->uniqueID();
    // Monday and Tuesday are off and the other five days have no record, so the standard calendar
    // supplies Wednesday to Friday.
    person.workWeekDays = {storedDay(2, false), storedDay(3, false)};
    warnings.clear();
    auto read = CVCalendar::initWithFactoryObject(person, &document);
    // The two records come back as stored: the reader neither repairs them nor fills in the absent
    // days, which would cut those off from the base.
    EXPECT_EQ(read->archiveData().workWeekDays, person.workWeekDays);
    EXPECT_TRUE(warnings.isEmpty());
}

} // namespace
