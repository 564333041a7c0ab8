/*
 * Checks how a parsed project file becomes a plan. Tests build small XML snippets, have MSPXml
 * read them into elements, and then take one of two ways: MSPImport::archiveData() gives plain
 * stored values to compare field by field, while importProject() and importData() build a live
 * Project in a document, with dates worked out by its calendars. Many cases also pass an MSPLog
 * and count its lines, so a repair that goes unreported, or a needless one, fails as well. Larger
 * tests run sample files, a generated plan of 10000 tasks, and a round trip through the document
 * archive.
 */
#include "MSPImport.h"
#include "CVCalendar.h"
#include "MSPCalendarRules.h"
#include "DateHelper.h"
#include "DocumentArchive.h"
#include "InMemoryDocument.h"
#include "MSPDateTime.h"
#include "MSPTestData.h"
#include "MSPXml.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "TaskProtocolMTG.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The helpers are static and keep no state, so tests share nothing but the way they build their
// XML. Snippets from task() and standardCalendar() are joined and handed to element(), which puts
// the project around them.
class MSPImportTest : public ::testing::Test {
protected:
    // Plan dates are plain numbers of seconds, so tests compare them with ==. Without an hour the
    // result is the midnight that begins the day.
    static double at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute);
    }

    // A whole file read into elements.
    static MSPProject parsed(const QByteArray& file)
    {
        const MSPXmlReadResult read = MSPXml::read(file);
        // A function that returns a value cannot use ASSERT, which would return nothing. So the
        // failure is recorded here and an empty project is handed back, and the missing one is not
        // dereferenced.
        EXPECT_TRUE(read.project) << read.message.toStdString();
        return read.project ? *read.project : MSPProject();
    }

    // A file of the given children of <Project>, read into elements.
    static MSPProject element(const QByteArray& children)
    {
        // The dates given here are relied on by many expectations: the project starts on Monday 4
        // March 2024 at 08:00 and finishes on Friday 29 March at 17:00. Changing them moves the
        // expected starts of tasks without one of their own.
        return parsed("<Project xmlns=\"http://schemas.microsoft.com/project\">"
                      "<StartDate>2024-03-04T08:00:00</StartDate>"
                      "<FinishDate>2024-03-29T17:00:00</FinishDate>"
                      + children + "</Project>");
    }

    // Giving more replaces the default of eight hours, so a call that passes other elements
    // without a Duration makes a task that has none. Called with 0 it gives UID 0 and ID 0, the
    // project summary task.
    static QByteArray task(int uid, const QByteArray& more = "<Duration>PT8H0M0S</Duration>")
    {
        return "<Task><UID>" + QByteArray::number(uid) + "</UID><ID>" + QByteArray::number(uid) + "</ID>" + more
            + "</Task>";
    }

    // Monday to Friday 08:00-12:00 and 13:00-17:00.
    static QByteArray standardCalendar()
    {
        QByteArray days;
        for (int day = 1; day <= 7; ++day) {
            days += "<WeekDay><DayType>" + QByteArray::number(day) + "</DayType>";
            // Day types count from Sunday as 1 to Saturday as 7, so the two ends of the loop are
            // the weekend.
            if (day == 1 || day == 7)
                days += "<DayWorking>0</DayWorking></WeekDay>";
            else
                days += "<DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime>"
                        "<ToTime>12:00:00</ToTime></WorkingTime><WorkingTime><FromTime>13:00:00</FromTime>"
                        "<ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>";
        }
        return "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
            + days + "</WeekDays></Calendar></Calendars>";
    }

    // Gives null when no task has the id. The pointer is into plan.tasks, so the plan must outlive
    // it and its tasks must not be changed meanwhile.
    static const TaskArchiveData* item(const ProjectArchiveData& plan, qint64 id)
    {
        for (const TaskArchiveData& stored : plan.tasks) {
            if (stored.uniqueID == id)
                return &stored;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(MSPImportTest, KindsOfItems)
{
    // The last element is written by hand because task() would give it ID 0 along with UID 0, and
    // it would then be taken for the project summary task.
    const ProjectArchiveData plan = MSPImport::archiveData(element(
        "<Tasks>" + task(0, "<Summary>1</Summary>") + task(1, "<Summary>1</Summary><OutlineLevel>1</OutlineLevel>")
        + task(2, "<Milestone>1</Milestone><Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
        + task(3, "<Duration>PT0H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
        + task(4, "<OutlineLevel>2</OutlineLevel>")
        + task(5, "<Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
        + "<Task><UID>0</UID><ID>3</ID><Duration>PT8H0M0S</Duration><OutlineLevel>1</OutlineLevel></Task></Tasks>"));
    // The project summary task (UID 0, ID 0) makes no item; UID 0 elsewhere does.
    ASSERT_EQ(plan.tasks.size(), 6u);
    // Pairs of UID and stored kind, in file order: 3 is a summary task, 2 a task with a length, 1
    // a milestone. UID 2 is a milestone by its flag in spite of its eight hours, UID 3 by its zero
    // duration and UID 4 because it has no duration at all.
    const std::vector<std::pair<qint64, int>> kinds = {{1, 3}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {0, 2}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.tasks[i].uniqueID, kinds[i].first);
        EXPECT_EQ(plan.tasks[i].type, kinds[i].second);
    }
    // Index 4 is the task with UID 5. Its PT8H0M0S is 8 * 3600 = 28800 seconds.
    EXPECT_EQ(plan.tasks[4].duration, 28800);
    // No person: the work is the duration.
    EXPECT_EQ(plan.tasks[4].effort, 28800);
    // Past the largest UID, and one more once there are items.
    EXPECT_EQ(plan.taskCurID, 7);
}

TEST_F(MSPImportTest, TheOutlineFollowsTheLevelsInOnePass)
{
    // The levels run 1, 2, 2, 1, 2, 3, 1. An item belongs to the nearest one before it with a
    // lower level, so going back from 3 to 1 at UID 7 closes both UID 5 and UID 4.
    MSPLog log;
    const ProjectArchiveData plan = MSPImport::archiveData(
        element("<Tasks>" + task(1, "<Summary>1</Summary><OutlineLevel>1</OutlineLevel>")
                + task(2, "<Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
                + task(3, "<Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
                + task(4, "<Summary>1</Summary><OutlineLevel>1</OutlineLevel>")
                + task(5, "<Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
                + task(6, "<Duration>PT8H0M0S</Duration><OutlineLevel>3</OutlineLevel>")
                + task(7, "<Duration>PT8H0M0S</Duration><OutlineLevel>1</OutlineLevel>") + "</Tasks>"),
        &log);
    ASSERT_EQ(plan.tasks.size(), 7u);
    EXPECT_EQ(item(plan, 1)->childrens, (std::vector<qint64>{2, 3}));
    // Direct children alone are listed: UID 6 is below UID 5 and so is missing here.
    EXPECT_EQ(item(plan, 4)->childrens, (std::vector<qint64>{5}));
    EXPECT_EQ(item(plan, 2)->father, 1);
    EXPECT_EQ(item(plan, 6)->father, 5);
    // A father of -1 marks an item at the top of the outline.
    EXPECT_EQ(item(plan, 7)->father, -1);
    // A task that holds another becomes a summary task, with a line saying so.
    EXPECT_EQ(item(plan, 5)->type, 3);
    // The one line is for UID 5, which had no Summary flag. UIDs 1 and 4 are flagged in the file
    // and change nothing.
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, WithoutLevelsTheOutlineNumbersGiveTheOutline)
{
    // The level is the number of parts between the dots that are not empty: "1..2" has two and
    // "1." has one. An empty number gives 0.
    const std::pair<const char*, qint64> numbers[] = {{"1.2.3", 3}, {"4", 1}, {"", 0}, {"1..2", 2}, {"1.", 1}};
    for (const auto& [number, level] : numbers)
        EXPECT_EQ(MSPImport::outlineLevelOfNumber(QString::fromLatin1(number)), level) << number;

    // None of these tasks has an OutlineLevel, so the numbers decide: "1.1" is level 2 and goes
    // under the task before it, "2" is level 1 and returns to the top.
    const ProjectArchiveData plan = MSPImport::archiveData(
        element("<Tasks>" + task(1, "<Duration>PT8H0M0S</Duration><OutlineNumber>1</OutlineNumber>")
                + task(2, "<Duration>PT8H0M0S</Duration><OutlineNumber>1.1</OutlineNumber>")
                + task(3, "<Duration>PT8H0M0S</Duration><OutlineNumber>2</OutlineNumber>") + "</Tasks>"));
    EXPECT_EQ(item(plan, 2)->father, 1);
    EXPECT_EQ(item(plan, 3)->father, -1);
}

TEST_F(MSPImportTest, LinksTakeTheirTypeAndLag)
{
    // The types 0 and 1 change places between file and plan, 2 and 3 stay as they are, and an
    // unknown type or none becomes 0. The lag is in tenths of a minute and becomes seconds, a
    // factor of 6: 4800 is 480 minutes or 28800 seconds, and -600 gives -3600.
    const struct {
        const char* link;
        qint64 type;
        double lag;
    } cases[] = {
        {"<Type>1</Type><LinkLag>4800</LinkLag>", 0, 28800},
        {"<Type>0</Type>", 1, 0},
        {"<Type>2</Type><LinkLag>-600</LinkLag>", 2, -3600},
        {"<Type>3</Type>", 3, 0},
        {"<Type>7</Type>", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const ProjectArchiveData plan =
            MSPImport::archiveData(element("<Tasks>" + task(1)
                                           + task(2,
                                                  "<Duration>PT8H0M0S</Duration><PredecessorLink><PredecessorUID>1"
                                                  "</PredecessorUID>"
                                                      + QByteArray(c.link) + "</PredecessorLink>")
                                           + "</Tasks>"));
        // Must stop the test when there is no relation, as the lines after it read the first
        // element.
        ASSERT_EQ(plan.relations.size(), 1u);
        EXPECT_EQ(plan.relations[0].from, 1);
        EXPECT_EQ(plan.relations[0].to, 2);
        EXPECT_EQ(plan.relations[0].type, c.type);
        EXPECT_EQ(plan.relations[0].connectionTimeBuffer, c.lag);
    }
}

TEST_F(MSPImportTest, ResourcesAndAssignments)
{
    // The eight assignments include ones that must be dropped: one without units, one to the
    // resource UID -65535 and one to a task the file does not have. The others show how units are
    // turned into values.
    MSPLog log;
    const ProjectArchiveData plan = MSPImport::archiveData(
        element("<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar>"
                "</Calendars><CalendarUID>1</CalendarUID><Tasks>"
                + task(1) + task(2) + task(3)
                + "</Tasks><Resources><Resource><UID>0</UID><Type>1</Type></Resource>"
                  "<Resource><UID>1</UID><Name>Ann</Name><Type>1</Type><MaxUnits>0.5</MaxUnits>"
                  "<Cost>201500</Cost><CostPerUse>250</CostPerUse><StandardRate>20</StandardRate><CalendarUID>1</CalendarUID>"
                  "</Resource>"
                  "<Resource><UID>2</UID><Name>Cement</Name><Type>0</Type></Resource>"
                  "<Resource><UID>3</UID><Name>Budget</Name><Type>2</Type></Resource>"
                  "<Resource><UID>4</UID><Name>Bob</Name><Type>1</Type><CalendarUID>9</CalendarUID></Resource>"
                  "</Resources><Assignments>"
                  "<Assignment><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID><Units>0.5</Units></Assignment>"
                  "<Assignment><TaskUID>1</TaskUID><ResourceUID>2</ResourceUID><Units>0</Units></Assignment>"
                  "<Assignment><TaskUID>2</TaskUID><ResourceUID>2</ResourceUID><Units>0.001</Units></Assignment>"
                  "<Assignment><TaskUID>2</TaskUID><ResourceUID>1</ResourceUID></Assignment>"
                  "<Assignment><TaskUID>3</TaskUID><ResourceUID>4</ResourceUID><Units>1</Units></Assignment>"
                  "<Assignment><TaskUID>3</TaskUID><ResourceUID>4</ResourceUID><Units>2</Units></Assignment>"
                  "<Assignment><TaskUID>3</TaskUID><ResourceUID>-65535</ResourceUID><Units>1</Units></Assignment>"
                  "<Assignment><TaskUID>9</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units></Assignment>"
                  "</Assignments>"),
        &log);
    // Five resources are in the file, but the one with UID 0 makes none in the plan. The indexes
    // below are therefore one less than the UIDs.
    ASSERT_EQ(plan.resources.size(), 4u);
    const ResourceArchiveData& ann = plan.resources[0];
    EXPECT_EQ(ann.typeR, 1);
    // Units are stored as percentages, so MaxUnits 0.5 becomes 50.
    EXPECT_EQ(ann.unit, 50);
    // A cost per use of 250 hundredths is 2.5. In the same way the 201500 below becomes 2015,
    // while the hourly rate of 20 is taken as it stands.
    EXPECT_EQ(ann.costToUse, 2.5);
    // Costs are kept in hundredths, the total as the cost per use.
    EXPECT_EQ(ann.totalCost, 2015);
    EXPECT_EQ(ann.costPerHour, 20);
    EXPECT_EQ(ann.calendarID, 1);
    EXPECT_EQ(plan.resources[1].typeR, 2);
    // Without MaxUnits a resource has the schema's default, one unit.
    EXPECT_EQ(plan.resources[1].unit, 100);
    // The plan has two kinds of resource here: type 1 in the file stays 1, and both type 0 and
    // type 2 become 2.
    EXPECT_EQ(plan.resources[2].typeR, 2);
    // A calendar the file lacks gives way to the project calendar.
    EXPECT_EQ(plan.resources[3].calendarID, 1);
    // One past the largest resource UID, 4. Unlike the next task id, no further one is added.
    EXPECT_EQ(plan.resourceCurID, 5);

    // Keys and values are parallel lists, so position i of one belongs to position i of the other.
    // Ann's 0.5 units give 50, and Cement's 0 units are raised to the least value, 1.
    EXPECT_EQ(item(plan, 1)->resourcesKeys, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(item(plan, 1)->resourcesValues, (std::vector<double>{50, 1}));
    // Ann's assignment to this task has no Units element and is left out, so Cement is alone. Its
    // 0.001 units would be 0.1 percent and are raised to 1.
    EXPECT_EQ(item(plan, 2)->resourcesKeys, (std::vector<qint64>{2}));
    EXPECT_EQ(item(plan, 2)->resourcesValues, (std::vector<double>{1}));
    // The later of two for the same pair counts.
    EXPECT_EQ(item(plan, 3)->resourcesValues, (std::vector<double>{200}));
    // The resource's own list of tasks must mirror the tasks' lists. Task 2 is missing since that
    // assignment was dropped, and task 9 since no such task exists.
    EXPECT_EQ(ann.tasks, (std::vector<qint64>{1}));
    EXPECT_EQ(plan.resources[1].tasks, (std::vector<qint64>{1, 2}));
    // The assignments left out, the calendar the file lacks, and the
    // calendar without a working day.
    EXPECT_EQ(log.lines().size(), 3) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, UIDsThatCannotServeAreRenumberedAndReferencesFollow)
{
    // The UIDs in file order are 1, 1, none, -3, 5000000000 and 7. The second 1, the missing one,
    // the negative one and the one too large for 32 bits have to be replaced.
    MSPLog log;
    const ProjectArchiveData plan = MSPImport::archiveData(
        element("<Tasks>" + task(1) + task(1) + "<Task><Name>No UID</Name><Duration>PT8H0M0S</Duration></Task>"
                + task(-3) + "<Task><UID>5000000000</UID><Duration>PT8H0M0S</Duration></Task>"
                + task(7,
                       "<Duration>PT8H0M0S</Duration>"
                       "<PredecessorLink><PredecessorUID>1</PredecessorUID></PredecessorLink>"
                       "<PredecessorLink><PredecessorUID>5000000000</PredecessorUID></PredecessorLink>"
                       "<PredecessorLink><PredecessorUID>99</PredecessorUID></PredecessorLink>")
                + "</Tasks>"),
        &log);
    std::vector<qint64> ids;
    for (const TaskArchiveData& stored : plan.tasks)
        ids.push_back(stored.uniqueID);
    // New numbers start past the largest usable UID, 7, and are given in file order: 8, 9, 10, 11.
    // The 7 at the end keeps its own, which shows that the largest is found before anything is
    // renumbered.
    EXPECT_EQ(ids, (std::vector<qint64>{1, 8, 9, 10, 11, 7}));
    // Of the three links one names UID 99, which no task has, and it is dropped.
    ASSERT_EQ(plan.relations.size(), 2u);
    EXPECT_EQ(plan.relations[0].from, 1);
    // The link was written to 5000000000 and follows that task to its new number.
    EXPECT_EQ(plan.relations[1].from, 11);
    // The largest id after renumbering is 11, so the next would be 12, and one more is added as
    // there are items.
    EXPECT_EQ(plan.taskCurID, 13);
    // Four renumbered in three ways, a link without a start, one link to nothing.
    EXPECT_EQ(log.lines().size(), 5) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, ResourcesAndCalendarsAreRenumberedAlike)
{
    // Two calendars share UID 3, two resources share UID 5 and a third resource has no UID.
    // Calendars and resources are numbered separately, each past its own largest UID.
    MSPLog log;
    const ProjectArchiveData plan = MSPImport::archiveData(
        element("<CalendarUID>3</CalendarUID><Calendars><Calendar><UID>3</UID><IsBaseCalendar>1</IsBaseCalendar>"
                "</Calendar><Calendar><UID>3</UID><BaseCalendarUID>3</BaseCalendarUID></Calendar></Calendars><Tasks>"
                + task(1)
                + "</Tasks><Resources><Resource><UID>5</UID><Name>First</Name><Type>1</Type>"
                  "<CalendarUID>3</CalendarUID></Resource><Resource><UID>5</UID><Name>Second</Name><Type>1</Type>"
                  "</Resource><Resource><Name>Third</Name></Resource></Resources><Assignments>"
                  "<Assignment><TaskUID>1</TaskUID><ResourceUID>5</ResourceUID><Units>1</Units></Assignment>"
                  "</Assignments>"),
        &log);
    ASSERT_EQ(plan.resources.size(), 3u);
    EXPECT_EQ(plan.resources[0].uniqueID, 5);
    // The largest resource UID is 5, so the repeated one gets 6 and the one without a UID gets 7.
    EXPECT_EQ(plan.resources[1].uniqueID, 6);
    EXPECT_EQ(plan.resources[2].uniqueID, 7);
    EXPECT_EQ(plan.resourceCurID, 8);
    // The assignment to UID 5 goes to the first of the two resources that had it, as references to
    // a repeated UID do.
    EXPECT_EQ(item(plan, 1)->resourcesKeys, (std::vector<qint64>{5}));
    // The list of calendars is optional, and its size is checked in the same step because the
    // second one is read right after.
    ASSERT_TRUE(plan.calendars && plan.calendars->size() == 2u);
    EXPECT_EQ((*plan.calendars)[1].uniqueID, 4);
    // A reference to the repeated UID is to its first holder.
    EXPECT_EQ((*plan.calendars)[1].baseCalendarID, 3);
    // Besides the three renumbered, the first calendar has no working day.
    EXPECT_EQ(log.lines().size(), 4) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, BaseCalendarsThatLoopOrAreMissingGiveWay)
{
    // A calendar's base can fail in three ways here: it is part of a loop (A, B, C), it names a
    // UID that is missing (D), or it names itself (E). In all three the project calendar, UID 1,
    // takes its place.
    MSPLog log;
    const ProjectArchiveData plan = MSPImport::archiveData(
        element("<CalendarUID>1</CalendarUID><Calendars>"
                "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>"
                "<BaseCalendarUID>-1</BaseCalendarUID></Calendar>"
                "<Calendar><UID>2</UID><Name>A</Name><BaseCalendarUID>3</BaseCalendarUID></Calendar>"
                "<Calendar><UID>3</UID><Name>B</Name><BaseCalendarUID>4</BaseCalendarUID></Calendar>"
                "<Calendar><UID>4</UID><Name>C</Name><BaseCalendarUID>2</BaseCalendarUID></Calendar>"
                "<Calendar><UID>5</UID><Name>D</Name><BaseCalendarUID>77</BaseCalendarUID></Calendar>"
                "<Calendar><UID>6</UID><Name>E</Name><BaseCalendarUID>6</BaseCalendarUID></Calendar>"
                "<Calendar><UID>7</UID><Name>F</Name><IsBaseCalendar>1</IsBaseCalendar>"
                "<BaseCalendarUID>0</BaseCalendarUID></Calendar>"
                "</Calendars>"),
        &log);
    ASSERT_TRUE(plan.calendars);
    // Nothing is renumbered here, so the calendar at index i has UID i + 1.
    const std::vector<CalendarArchiveData>& calendars = *plan.calendars;
    ASSERT_EQ(calendars.size(), 7u);
    EXPECT_EQ(plan.calendarUID, 1);
    // A BaseCalendarUID of -1 means no base, and the stored field stays empty instead of holding
    // -1.
    EXPECT_FALSE(calendars[0].baseCalendarID);
    // The loop A -> B -> C -> A is cut where the walk closes it, and C
    // follows the project calendar.
    EXPECT_EQ(calendars[1].baseCalendarID, 3);
    // Walking from A, the bases lead to 3, then 4, then back to 2. The first two steps are kept,
    // and the one that returns to A is the one replaced.
    EXPECT_EQ(calendars[2].baseCalendarID, 4);
    EXPECT_EQ(calendars[3].baseCalendarID, 1);
    EXPECT_EQ(calendars[4].baseCalendarID, 1);
    EXPECT_EQ(calendars[5].baseCalendarID, 1);
    // A base calendar has no base, whatever newer versions write there.
    EXPECT_FALSE(calendars[6].baseCalendarID);
    // Three bases given way, and the two base calendars without a week get one.
    EXPECT_EQ(log.lines().size(), 5) << log.lines().join(u'\n').toStdString();
    // One past the largest calendar UID, 7.
    EXPECT_EQ(plan.calendarCurID, 8);
}

TEST_F(MSPImportTest, CalendarsKeepDaysOffAndRecurringExceptions)
{
    // Unlike archiveData(), importProject() needs a document, which then holds the project it
    // returns. The document is declared first so that it is still there while the project and its
    // calendars are read.
    InMemoryDocument document;
    MSPLog log;
    Project* project = MSPImport::importProject(
        element("<CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID><Name>Standard</Name>"
                "<IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
                "<WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>"
                "<WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes>"
                "<WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
                "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes>"
                "</WeekDay></WeekDays><Exceptions><Exception><TimePeriod><FromDate>2024-03-01T00:00:00</FromDate>"
                "<ToDate>2024-03-31T23:59:00</ToDate></TimePeriod><Name>Mondays off</Name><Type>6</Type>"
                "<Period>1</Period><DaysOfWeek>2</DaysOfWeek><DayWorking>0</DayWorking></Exception></Exceptions>"
                "</Calendar></Calendars>"),
        &document, &log);
    // Null means the import failed. ASSERT ends the test at this point, as the lines below go
    // through the pointer.
    ASSERT_TRUE(project);
    const CVCalendar* calendar = project->calendaFromID(1, false);
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(calendar->weekDay(1));
    EXPECT_FALSE(calendar->weekDay(1)->isDayWorking());
    ASSERT_TRUE(calendar->weekDay(2));
    // The two intervals are the morning and the afternoon. The break between them must not be
    // joined into one long interval.
    EXPECT_EQ(calendar->weekDay(2)->workingTimes().size(), 2u);
    // Four Mondays in March 2024, each its own exception, not one month off.
    ASSERT_EQ(calendar->exceptions().size(), 4u);
    // The exception covers the whole of March but applies to Mondays, which are the 4th, 11th,
    // 18th and 25th. So Monday the 11th is off and Tuesday the 12th is not, although the file
    // gives no week day entry for Tuesday.
    EXPECT_TRUE(calendar->isRestDay(at(2024, 3, 11, 10)));
    EXPECT_FALSE(calendar->isRestDay(at(2024, 3, 12, 10)));
    EXPECT_TRUE(log.isEmpty()) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, TheProjectKeepsItsTitleCurrencyDatesAndDirection)
{
    InMemoryDocument forward;
    Project* project = MSPImport::importProject(
        element("<Title>Plan</Title><CurrencyCode>EUR</CurrencyCode><CalendarUID>1</CalendarUID>" + standardCalendar()
                + "<Tasks>" + task(1, "<Duration>PT12H0M0S</Duration><PercentComplete>25</PercentComplete>")
                + task(2, "<Milestone>1</Milestone><PercentComplete>100</PercentComplete>") + "</Tasks>"),
        &forward);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->title(), QStringLiteral("Plan"));
    EXPECT_EQ(forward.projectSettings()->currency().ISOcode(), QStringLiteral("EUR"));
    EXPECT_EQ(project->direction(), Direction::Forward);
    EXPECT_EQ(project->startDate(), at(2024, 3, 4, 8));
    ASSERT_TRUE(project->taskFromID(1));
    // The task has no Start in the file, so it begins with the project.
    EXPECT_EQ(project->taskFromID(1)->startDate(), at(2024, 3, 4, 8));
    // Twelve hours from Monday 08:00 fill Monday's eight working hours, up to 17:00, and four more
    // on Tuesday, which ends the task at 12:00.
    EXPECT_EQ(project->taskFromID(1)->endDate(), at(2024, 3, 5, 12));
    EXPECT_EQ(project->taskFromID(1)->complited(), 25.0f);
    ASSERT_TRUE(project->taskFromID(2));
    // The percentage is kept for a milestone too, though it has no length that could be partly
    // done.
    EXPECT_EQ(project->taskFromID(2)->complited(), 100.0f);

    // Scheduled from its end, a plan keeps the finish date of the file.
    InMemoryDocument backward;
    // From here on the pointer is to the second plan, in its own document. The first document is
    // left as it is.
    project = MSPImport::importProject(
        element("<ScheduleFromStart>0</ScheduleFromStart><Tasks>" + task(1) + "</Tasks>"), &backward);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->direction(), Direction::Backward);
    // The date is the FinishDate that element() writes for its projects, Friday 29 March at 17:00.
    EXPECT_EQ(project->endDate(), at(2024, 3, 29, 17));
}

TEST_F(MSPImportTest, ALinkedTaskWithoutStartStartsWithTheProject)
{
    // Five tasks tell apart when a Start in the file is used. Without a manual flag or a
    // constraint it is dropped, as for the third task. With one it is kept and the task is marked
    // as pinned.
    MSPLog log;
    const ProjectArchiveData plan = MSPImport::archiveData(
        element(
            "<Tasks>" + task(1)
            + task(2,
                   "<Duration>PT8H0M0S</Duration><PredecessorLink><PredecessorUID>1"
                   "</PredecessorUID></PredecessorLink>")
            + task(3, "<Duration>PT8H0M0S</Duration><Start>2024-03-11T08:00:00</Start>")
            + task(4, "<Duration>PT8H0M0S</Duration><Start>2024-03-11T08:00:00</Start><Manual>1</Manual>")
            + task(5,
                   "<Duration>PT8H0M0S</Duration><Start>2024-03-12T08:00:00</Start><ConstraintType>4</ConstraintType>")
            + "</Tasks>"),
        &log);
    EXPECT_EQ(item(plan, 2)->startDate, at(2024, 3, 4, 8));
    // Nothing holds the third one where the file has it.
    EXPECT_EQ(item(plan, 3)->startDate, at(2024, 3, 4, 8));
    // Not being pinned lets links move the task later. Setting the flag here would freeze dates
    // that the file left to the scheduler.
    EXPECT_FALSE(item(plan, 3)->isStartDateConstant);
    // A manually scheduled task and one that starts no earlier than a date stay put.
    EXPECT_EQ(item(plan, 4)->startDate, at(2024, 3, 11, 8));
    EXPECT_TRUE(item(plan, 4)->isStartDateConstant);
    EXPECT_EQ(item(plan, 5)->startDate, at(2024, 3, 12, 8));
    EXPECT_TRUE(item(plan, 5)->isStartDateConstant);
    // The one line is for the second task, which has a link but no start. Task 1 has neither a
    // link nor a start and gets no line, nor does dropping the start of task 3.
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, EverySampleFileImportsWithEveryItemLinkResourceAssignmentAndCalendar)
{
    const QStringList files = MSPTestData::files();
    if (files.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files";
    // Elapsed durations run day and night, which the plan's durations do not.
    const std::set<qint64> elapsed = {4, 6, 8, 10, 12, 20, 36, 38, 40, 42, 44, 52};
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        // The file is read a second time as elements, because the counts below are taken from
        // those and not from the plan. Taken from the plan, they could not show that something was
        // lost.
        const MSPXmlReadResult read = MSPXml::read(MSPTestData::contents(path));
        ASSERT_TRUE(read.project) << read.message.toStdString();
        const MSPProject& file = *read.project;
        InMemoryDocument document;
        MSPLog log;
        Project* project = MSPImport::importProject(file, &document, &log);
        ASSERT_TRUE(project);
        // The files are sound: the import changes nothing but what it states
        // it leaves out.
        for (const QString& line : log.lines())
            EXPECT_TRUE(line.contains(QLatin1String("left out")) || line.contains(QLatin1String("make no items"))
                        || line.contains(QLatin1String("starts before the project")))
                << line.toStdString();

        // What the file holds, counted from its elements.
        std::set<qint64> tasks;
        std::set<qint64> summaries;
        std::set<qint64> persons;
        qsizetype links = 0;
        if (file.pTasks) {
            for (const MSPTask& task : file.pTasks->pTask) {
                // Rows that make no item are passed over: the project summary task, with UID and
                // ID both 0, and empty rows flagged as null.
                if ((task.pUID == 0 && task.pID == 0) || task.pIsNull == 1)
                    continue;
                tasks.insert(*task.pUID);
                if (task.pSummary == 1)
                    summaries.insert(*task.pUID);
            }
            // Needs a second pass, as a link can name a task further down the file and the set of
            // tasks must be complete first. A link counts when both its ends are items.
            for (const MSPTask& task : file.pTasks->pTask) {
                for (const MSPPredecessorLink& link : task.pPredecessorLink)
                    links += tasks.count(*task.pUID) && tasks.count(*link.pPredecessorUID) ? 1 : 0;
            }
        }
        std::set<qint64> resources;
        if (file.pResources) {
            for (const MSPResource& resource : file.pResources->pResource) {
                if (resource.pUID != 0)
                    resources.insert(*resource.pUID);
                // Needed for the finish dates further down: a task with a person on it is not
                // compared by its finish.
                if (resource.pType == 1)
                    persons.insert(*resource.pUID);
            }
        }
        // A set of pairs, since two assignments of one resource to one task become a single entry
        // in the plan.
        std::set<std::pair<qint64, qint64>> assignments;
        std::set<qint64> staffed;
        if (file.pAssignments) {
            for (const MSPAssignment& assignment : file.pAssignments->pAssignment) {
                // A summary task's assignments are its children's.
                if (assignment.pUnits && tasks.count(*assignment.pTaskUID) && !summaries.count(*assignment.pTaskUID)
                    && resources.count(*assignment.pResourceUID))
                    assignments.insert({*assignment.pTaskUID, *assignment.pResourceUID});
                if (persons.count(assignment.pResourceUID.value_or(-1)))
                    staffed.insert(assignment.pTaskUID.value_or(-1));
            }
        }
        const qsizetype calendars = file.pCalendars ? qsizetype(file.pCalendars->pCalendar.size()) : 0;

        EXPECT_EQ(project->taskCount(), qsizetype(tasks.size()));
        EXPECT_EQ(qsizetype(project->relations().size()), links);
        EXPECT_EQ(project->resourcesOrder().size(), resources.size());
        qsizetype assigned = 0;
        for (const qint64 id : tasks) {
            const TaskProtocolMTG* item = project->taskFromID(id);
            ASSERT_TRUE(item) << id;
            // Groups are passed over to match the count from the file, which leaves out the
            // assignments of summary tasks.
            if (!item->isGroup())
                assigned += qsizetype(item->resources().size());
        }
        EXPECT_EQ(assigned, qsizetype(assignments.size()));
        EXPECT_EQ(qsizetype(project->calendars().size()), calendars);

        // Dates as the file's own, where the plan's rules are the file's.
        for (const MSPTask& task : file.pTasks ? file.pTasks->pTask : std::vector<MSPTask>()) {
            // A UID that is missing becomes -1, which is not in the set, so such a row is skipped
            // before its UID is read.
            if (!tasks.count(task.pUID.value_or(-1)) || !task.pStart)
                continue;
            SCOPED_TRACE(task.pName.value_or(QString()).toStdString());
            const TaskProtocolMTG* item = project->taskFromID(*task.pUID);
            EXPECT_EQ(item->startDate(), MSPDateTime::dateTimeFromString(*task.pStart));
            // Finishes are compared for plain tasks without a person and without an elapsed
            // duration. A missing duration format counts as 7, which is not in the elapsed set, so
            // that task is still compared.
            if (item->isTask() && task.pFinish && !staffed.count(*task.pUID)
                && !elapsed.count(task.pDurationFormat.value_or(7))) {
                EXPECT_EQ(item->endDate(), MSPDateTime::dateTimeFromString(*task.pFinish));
            }
        }
    }
}

TEST_F(MSPImportTest, TheImportLogsItsStepsAndLeavesTheDocumentAloneOnFailure)
{
    // One document serves both imports, so the second also shows that a failed import leaves it
    // fit for use.
    InMemoryDocument document;
    MSPLog failed;
    // The contents are passed as bytes, and the path appears in the log's Input line. No file with
    // that name has to exist.
    EXPECT_FALSE(MSPImport::importData("<html/>", QStringLiteral("/tmp/page.xml"), &document, &failed));
    EXPECT_FALSE(document.project());
    // The full list is compared, as the order tells how far the import came: the XML was read well
    // enough to name its root, and the rejection came after that.
    EXPECT_EQ(failed.lines(),
              (QStringList{
                  QStringLiteral("Importing XML (MSPDI) file to CV document bundle..."),
                  QStringLiteral("Input:'/tmp/page.xml'"), QStringLiteral("Begin loading XML document ..."),
                  QStringLiteral("Process XML DOM ..."), QStringLiteral("The root element is <html>, not <Project>."),
                  QStringLiteral("Source XML DOM is not a valid MSPDI document."), QStringLiteral("Import FAILED.")}));

    MSPLog done;
    const Project* project = MSPImport::importData(
        "<Project xmlns=\"http://schemas.microsoft.com/project\"><StartDate>2024-03-04T08:00:00</StartDate>"
        "<Tasks><Task><UID>1</UID><Duration>PT8H0M0S</Duration></Task></Tasks></Project>",
        QStringLiteral("/tmp/plan.xml"), &document, &done);
    ASSERT_TRUE(project);
    EXPECT_EQ(document.project(), project);
    EXPECT_EQ(project->taskCount(), 1);
    // Four opening lines and one at the end, with no change between them. MSPImportLogTest cuts
    // its logs by these same numbers.
    EXPECT_EQ(done.lines().size(), 5);
    EXPECT_EQ(done.lines().last(), QStringLiteral("End loading XML document ..."));
}

// Months count from 0 in the file, so Month 11 is December. The exceptions are added by replacing
// the end tag of the week, which occurs once in the standard calendar, so they land after the week
// days, inside the same calendar.
TEST_F(MSPImportTest, EveryExceptionIsKeptOverItsWholePeriodWhereverThePlanLies)
{
    // The plan lies in 2017, the exceptions in 2000 to 2010 and beyond.
    const QByteArray file = "<Project xmlns=\"http://schemas.microsoft.com/project\">"
                            "<StartDate>2017-03-06T08:00:00</StartDate><FinishDate>2017-03-31T17:00:00</FinishDate>"
                            "<CalendarUID>1</CalendarUID>"
                            + standardCalendar().replace(
                                "</WeekDays>",
                                "</WeekDays><Exceptions>"
                                // Christmas, yearly, 2000 to 2010.
                                "<Exception><EnteredByOccurrences>0</EnteredByOccurrences><TimePeriod>"
                                "<FromDate>2000-12-25T00:00:00</FromDate><ToDate>2010-12-25T23:59:00</ToDate>"
                                "</TimePeriod><Name>Christmas</Name><Type>2</Type><Period>1</Period><Month>11</Month>"
                                "<MonthDay>25</MonthDay><DayWorking>0</DayWorking></Exception>"
                                // The first Monday of every month of 2005.
                                "<Exception><TimePeriod><FromDate>2005-01-01T00:00:00</FromDate>"
                                "<ToDate>2005-12-31T23:59:00</ToDate></TimePeriod><Name>Stocktaking</Name>"
                                "<Type>5</Type><Period>1</Period><MonthItem>4</MonthItem><MonthPosition>0</MonthPosition>"
                                "<DayWorking>0</DayWorking></Exception>"
                                // One week off in 2003.
                                "<Exception><TimePeriod><FromDate>2003-08-04T00:00:00</FromDate>"
                                "<ToDate>2003-08-08T23:59:00</ToDate></TimePeriod><Name>Closed</Name><Type>1</Type>"
                                "<DayWorking>0</DayWorking></Exception>"
                                // Every day of two centuries is one exception, laid out as none.
                                "<Exception><TimePeriod><FromDate>2011-01-01T00:00:00</FromDate>"
                                "<ToDate>2199-12-31T23:59:00</ToDate></TimePeriod><Name>Night work</Name>"
                                "<Type>1</Type><Period>1</Period><DayWorking>1</DayWorking><WorkingTimes><WorkingTime>"
                                "<FromTime>22:00:00</FromTime><ToTime>23:00:00</ToTime></WorkingTime></WorkingTimes>"
                                "</Exception></Exceptions>")
                            + "</Project>";
    // parsed() is used and not element(), because the file brings its own start and finish and
    // must not get the ones of March 2024.
    InMemoryDocument document;
    MSPLog log;
    Project* project = MSPImport::importProject(parsed(file), &document, &log);
    ASSERT_TRUE(project);
    const CVCalendar* calendar = project->calendaFromID(1, false);
    ASSERT_TRUE(calendar);
    // 11 Christmas days, 12 first Mondays, one week, one span of centuries.
    EXPECT_EQ(calendar->exceptions().size(), 25u);
    // The probes are at 10:00, inside the normal working time, and none of them is near the plan's
    // own month. The second Monday of September 2005 checks that the monthly exception does not
    // take in the other Mondays.
    const struct {
        const char* what;
        double day;
        bool off;
    } days[] = {
        {"the first Christmas", at(2000, 12, 25, 10), true},
        {"a Christmas between", at(2006, 12, 25, 10), true},
        {"the last Christmas", at(2010, 12, 25, 10), true},
        {"a first Monday", at(2005, 9, 5, 10), true},
        {"a second Monday", at(2005, 9, 12, 10), false},
        {"the week closed", at(2003, 8, 6, 10), true},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(calendar->isRestDay(d.day), d.off);
    }
    const auto span = std::find_if(calendar->exceptions().begin(), calendar->exceptions().end(),
                                   [](const CVException& e) { return e.title() == QStringLiteral("Night work"); });
    // Has to stop the test if the title is not found, as the end iterator must not be read.
    ASSERT_NE(span, calendar->exceptions().end());
    EXPECT_EQ(span->fromDate(), at(2011, 1, 1));
    // The file ends the period at 23:59:00, and the plan stretches it to the end of that day, so
    // the last minute is covered as well.
    EXPECT_EQ(span->toDate(), DateHelper::endOfDay(at(2199, 12, 31)));
    // Exceptions far from the plan's dates are kept without a word, so there is nothing to report.
    EXPECT_TRUE(log.isEmpty()) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, ExceptionsRepeatedPastTheWorkBoundAreCutWithALogLine)
{
    // Every day of three centuries, laid out week by week: about 110,000
    // days for each exception, ten of them in two calendars, each one run.
    QByteArray exceptions;
    // The names run from Off 0 to Off 4 and let the log line say where the cut was made. The five
    // have the same dates on purpose, so they cost the same work.
    for (int i = 0; i < 5; ++i)
        exceptions += "<Exception><TimePeriod><FromDate>1900-01-01T00:00:00</FromDate><ToDate>2199-12-31T23:59:00"
                      "</ToDate></TimePeriod><Name>Off "
            + QByteArray::number(i)
            + "</Name><Type>6</Type><Period>1</Period><DaysOfWeek>127</DaysOfWeek><DayWorking>0</DayWorking>"
              "</Exception>";
    QByteArray calendars = standardCalendar().replace("</WeekDays>",
                                                       "</WeekDays><Exceptions>" + exceptions + "</Exceptions>");
    // The second calendar gets the same five exceptions, which makes ten in the file. It comes
    // after the first, so the cut falls on it.
    calendars.replace("</Calendars>", "<Calendar><UID>2</UID><Name>Second</Name><BaseCalendarUID>1</BaseCalendarUID>"
                                      "<Exceptions>" + exceptions + "</Exceptions></Calendar></Calendars>");
    MSPLog log;
    const ProjectArchiveData plan = MSPImport::archiveData(element("<CalendarUID>1</CalendarUID>" + calendars), &log);
    ASSERT_TRUE(plan.calendars && plan.calendars->size() == 2u);
    // The work of the whole file is bounded: the first calendar keeps all
    // five, whole, the second the first four.
    const auto whole = [&](const CalendarArchiveData& calendar) {
        // A kept exception must span all three centuries as one run. Checking both ends shows that
        // the bound drops an exception as a whole and does not shorten it.
        for (const ExceptionArchiveData& kept : calendar.workExceptions) {
            EXPECT_EQ(kept.fromDate, at(1900, 1, 1));
            EXPECT_EQ(kept.toDate, DateHelper::endOfDay(at(2199, 12, 31)));
        }
        return calendar.workExceptions.size();
    };
    // One exception is 109573 days. The nine kept in both calendars come to about 986,000, and the
    // tenth would bring the sum to about 1,096,000, so a bound set for each calendar alone would
    // not cut here.
    EXPECT_EQ(whole(plan.calendars->at(0)), 5u);
    EXPECT_EQ(whole(plan.calendars->at(1)), 4u);
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    // Off 4 is the fifth exception of the second calendar, the one that no longer fits.
    EXPECT_TRUE(log.lines().front().startsWith(QLatin1String("Calendar Second "))
                && log.lines().front().contains(QLatin1String("from \"Off 4\" on")))
        << log.lines().front().toStdString();
}

TEST_F(MSPImportTest, WorkingTimesAreWholeMinutes)
{
    InMemoryDocument document;
    Project* project = MSPImport::importProject(
        element("<CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID><Name>Standard</Name>"
                "<IsBaseCalendar>1</IsBaseCalendar><WeekDays><WeekDay><DayType>2</DayType><DayWorking>1</DayWorking>"
                "<WorkingTimes><WorkingTime><FromTime>08:30:45</FromTime><ToTime>12:15:30</ToTime></WorkingTime>"
                "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>23:59:59</ToTime></WorkingTime></WorkingTimes>"
                "</WeekDay></WeekDays></Calendar></Calendars>"),
        &document);
    ASSERT_TRUE(project);
    const CVCalendar* calendar = project->calendaFromID(1, false);
    ASSERT_TRUE(calendar && calendar->weekDay(2));
    const std::vector<TimeIntervale>& times = calendar->weekDay(2)->workingTimes();
    ASSERT_EQ(times.size(), 2u);
    // Seconds are cut off, not rounded: 08:30:45 becomes 08:30, or 30600, where rounding would
    // give 08:31. The end at 12:15:30 becomes 12:15 in the same way.
    EXPECT_EQ(times[0].beginningInterval(), 8 * 3600 + 30 * 60);
    EXPECT_EQ(times[0].endInterval(), 12 * 3600 + 15 * 60);
    // The day's last second is its end, as midnight is.
    EXPECT_EQ(times[1].endInterval(), 86399);
}

TEST_F(MSPImportTest, TheNextItemTakesAnIdPastTheLargestUIDAndOneMore)
{
    // The largest UID is 40 in the first case, so 41 is next and one more makes 42. In the second
    // the task with ID 0 has UID 9, which counts although it is the summary task, and gives 11.
    // The last has no items, so 0 + 1 stays 1.
    const struct {
        const char* what;
        QByteArray tasks;
        qint64 next;
    } cases[] = {
        {"UIDs up to 40", "<Tasks>" + task(0, "<Summary>1</Summary>") + task(3) + task(40) + task(7) + "</Tasks>", 42},
        {"the summary task's UID counts", "<Tasks>" + task(1) + "<Task><UID>9</UID><ID>0</ID></Task></Tasks>", 11},
        {"only the project summary task", "<Tasks>" + task(0, "<Summary>1</Summary>") + "</Tasks>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InMemoryDocument document;
        Project* project = MSPImport::importProject(element(c.tasks), &document);
        ASSERT_TRUE(project);
        EXPECT_EQ(project->taskCurID(), c.next);
    }
}

TEST_F(MSPImportTest, ATaskWithStartAndFinishButNoDurationLastsTheWorkingTimeBetween)
{
    // Over the weekend the time is four hours on Friday afternoon and four on Monday morning, 8 in
    // all. With no time between start and finish, or a finish that comes first, the task becomes a
    // milestone at its start.
    const struct {
        const char* what;
        const char* start;
        const char* finish;
        int kind;
        double duration;
    } cases[] = {
        // Monday 08:00 to Tuesday 12:00: a day and four hours.
        {"finish after start", "2024-03-11T08:00:00", "2024-03-12T12:00:00", 2, 12 * 3600},
        {"over a weekend", "2024-03-15T13:00:00", "2024-03-18T12:00:00", 2, 8 * 3600},
        {"start equals finish", "2024-03-11T08:00:00", "2024-03-11T08:00:00", 1, 0},
        {"finish before start", "2024-03-11T08:00:00", "2024-03-08T08:00:00", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InMemoryDocument document;
        MSPLog log;
        // The constraint pins the task to its start. Without it the import would drop the start
        // and begin the task with the project on 4 March.
        Project* project = MSPImport::importProject(
            element("<CalendarUID>1</CalendarUID>" + standardCalendar() + "<Tasks>"
                    + task(1, "<Start>" + QByteArray(c.start) + "</Start><Finish>" + c.finish
                                  + "</Finish><ConstraintType>4</ConstraintType><ConstraintDate>" + c.start
                                  + "</ConstraintDate>")
                    + "</Tasks>"),
            &document, &log);
        ASSERT_TRUE(project);
        const TaskProtocolMTG* item = project->taskFromID(1);
        ASSERT_TRUE(item);
        // storedKind() gives the number the archive uses, so the kinds can be compared with the
        // same values as in the archive data: 2 for a task, 1 for a milestone.
        EXPECT_EQ(int(TaskProtocolMTG::storedKind(item->kind())), c.kind);
        EXPECT_EQ(item->startDate(), MSPDateTime::dateTimeFromString(QString::fromLatin1(c.start)));
        // A duration worked out from the dates must lead back to the same finish and is logged. A
        // milestone has nothing worked out, so its log stays empty.
        if (c.kind == 2) {
            EXPECT_EQ(item->duration(), c.duration);
            EXPECT_EQ(item->endDate(), MSPDateTime::dateTimeFromString(QString::fromLatin1(c.finish)));
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_EQ(log.lines().front(),
                      QStringLiteral("Tasks without a duration take the working time between their start and finish: "
                                     "1 (UID 1)."));
        } else {
            EXPECT_TRUE(log.isEmpty()) << log.lines().join(u'\n').toStdString();
        }
    }
}

// A plan another scheduler worked out: chains of tasks given only by their
// start and finish, on a week of Monday to Friday 08:00 to 16:00.
TEST_F(MSPImportTest, AGeneratedPlanOfStartsAndFinishesImportsWithEveryDateAsTheFiles)
{
    // A moment as its day and minute of the day.
    struct Moment {
        // The minute may be exactly 16 * 60, the end of the working day. As a finish that stays on
        // its day, while a start there has to go on to the next working day.
        QDate day;
        int minute = 0;
    };
    // Works in steps of a day: Friday 16:00 becomes Saturday 08:00, then Sunday 08:00, and stops
    // at Monday 08:00. The last step lifts a time before 08:00 up to it.
    const auto nextWorkingMoment = [](Moment t) {
        // From 16:00 (or a weekend) on to the next working day's 08:00.
        while (t.day.dayOfWeek() > 5 || t.minute >= 16 * 60)
            t = {t.day.addDays(1), 8 * 60};
        t.minute = std::max(t.minute, 8 * 60);
        return t;
    };
    const auto addWork = [&](Moment t, int minutes) {
        t = nextWorkingMoment(t);
        // The comparison is strict, so work that ends exactly at 16:00 stays on that day instead
        // of ending at the next morning's 08:00. From Friday 14:00, 240 minutes use 120 up to
        // 16:00, and the other 120 end on Monday at 10:00.
        while (minutes > 16 * 60 - t.minute) {
            minutes -= 16 * 60 - t.minute;
            t = nextWorkingMoment({t.day.addDays(1), 8 * 60});
        }
        return Moment{t.day, t.minute + minutes};
    };
    // Writes the moment as the file does: minute 570 becomes T09:30:00. The padding to two digits
    // is needed, as a time like T9:30 is not in the ISO form.
    const auto text = [](const Moment& t) {
        return t.day.toString(Qt::ISODate).toLatin1()
            + QByteArray("T%1:%2:00").replace("%1", QByteArray::number(t.minute / 60).rightJustified(2, '0'))
                  .replace("%2", QByteArray::number(t.minute % 60).rightJustified(2, '0'));
    };
    // Gives the same moment as a plan date, so the import can be compared with the scheduler above
    // and not with text that was parsed back.
    const auto point = [](const Moment& t) { return DateHelper::dateFrom(t.day, QTime(t.minute / 60, t.minute % 60)); };
    const Moment projectStart{QDate(2024, 3, 4), 8 * 60};
    QByteArray days;
    for (int day = 1; day <= 7; ++day) {
        days += "<WeekDay><DayType>" + QByteArray::number(day) + "</DayType>";
        days += day == 1 || day == 7 ? "<DayWorking>0</DayWorking></WeekDay>"
                                     : "<DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00"
                                       "</FromTime><ToTime>16:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>";
    }
    QByteArray file = "<?xml version=\"1.0\"?><Project xmlns=\"http://schemas.microsoft.com/project\"><Name>Generated"
                      "</Name><StartDate>"
        + text(projectStart)
        + "</StartDate><CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID><Name>Standard</Name>"
          "<IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
        + days + "</WeekDays></Calendar></Calendars><Tasks>";
    // Holds the expected start and finish of each task in UID order, so the task with UID n is at
    // index n - 1. It also supplies the finish that the next task of a chain starts from.
    std::vector<std::pair<Moment, Moment>> dates;
    constexpr int Tasks = 10000;
    constexpr int Chain = 50;
    for (int uid = 1; uid <= Tasks; ++uid) {
        // Lengths from half an hour to three days, in half hours.
        const int minutes = 30 * (1 + (uid * 7919) % 48);
        // UIDs 1, 51, 101 and so on begin a new chain at the project start, which makes 200
        // chains. Many short chains keep the dates within months, where a single one would run on
        // for decades.
        const bool first = (uid - 1) % Chain == 0;
        // The start is worked out just as a link would place it, at the next working moment after
        // the previous finish. UID 1 ends on Wednesday at 16:00, so UID 2 starts on Thursday at
        // 08:00. Any other start would not agree with the link.
        const Moment start = first ? nextWorkingMoment(projectStart) : nextWorkingMoment(dates.back().second);
        const Moment finish = addWork(start, minutes);
        dates.emplace_back(start, finish);
        file += "<Task><UID>" + QByteArray::number(uid) + "</UID><ID>" + QByteArray::number(uid) + "</ID><Name>Task "
            + QByteArray::number(uid) + "</Name><Start>" + text(start) + "</Start><Finish>" + text(finish)
            + "</Finish>";
        // Links stay within a chain. The first task of a chain needs neither a link nor a
        // constraint, as its start is that of the project.
        if (!first)
            file += "<PredecessorLink><PredecessorUID>" + QByteArray::number(uid - 1)
                + "</PredecessorUID><Type>1</Type></PredecessorLink>";
        file += "</Task>";
    }
    file += "</Tasks></Project>";

    InMemoryDocument document;
    MSPLog log;
    Project* project = MSPImport::importProject(parsed(file), &document, &log);
    ASSERT_TRUE(project);
    ASSERT_EQ(project->taskCount(), Tasks);
    // Stops after five wrong tasks, as one error early in a chain can move the rest and would fill
    // the output with thousands of lines.
    int wrong = 0;
    for (int uid = 1; uid <= Tasks && wrong < 5; ++uid) {
        const TaskProtocolMTG* item = project->taskFromID(uid);
        ASSERT_TRUE(item);
        const double start = point(dates[uid - 1].first);
        const double finish = point(dates[uid - 1].second);
        // The dates are compared exactly, with no tolerance, so a shift of a single second counts
        // as wrong.
        if (!item->isTask() || item->startDate() != start || item->endDate() != finish) {
            ++wrong;
            ADD_FAILURE() << "task " << uid << " from " << text(dates[uid - 1].first).constData() << " to "
                          << text(dates[uid - 1].second).constData();
        }
    }
    // Said once, as a count.
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.lines().front().startsWith(
        QStringLiteral("Tasks without a duration take the working time between their start and finish: 10000 (UIDs 1, "
                       "2, 3, 4, 5, …)")));
}

// On 31 March 2024 clocks in much of Europe go from 02:00 straight to 03:00. The starts in these
// cases lie in that hour, which does not exist there, so the import has to choose another moment.
TEST_F(MSPImportTest, AStartTheClockSkipsMovesToTheFirstMomentAfterAndKeepsTheDuration)
{
    // Every hour of every day works.
    QByteArray days;
    // A working time from 00:00 to 00:00 is a whole day and not an empty one. With no breaks or
    // days off, a change in the finish can come from the clock alone.
    for (int day = 1; day <= 7; ++day)
        days += "<WeekDay><DayType>" + QByteArray::number(day)
            + "</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>00:00:00</FromTime>"
              "<ToTime>00:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>";
    const QByteArray calendar = "<CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID><Name>24 Hours</Name>"
                                "<IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
        + days + "</WeekDays></Calendar></Calendars>";
    // All three cases start at 03:00 in the plan. The duration wins over the finish in the file:
    // four hours from 02:30 end at 07:00 and not at the file's 06:30, and one hour from 02:00 ends
    // at 04:00 and not at 03:00.
    const struct {
        const char* what;
        QByteArray task;
        double start;
        double duration;
    } cases[] = {
        // Project's finish counts the skipped hour as worked.
        {"pinned, an hour from 02:00",
         "<Start>2024-03-31T02:00:00</Start><Finish>2024-03-31T03:00:00</Finish><Duration>PT1H0M0S</Duration>"
         "<ConstraintType>4</ConstraintType><ConstraintDate>2024-03-31T02:00:00</ConstraintDate>",
         at(2024, 3, 31, 3), 3600},
        {"pinned, four hours from 02:30",
         "<Start>2024-03-31T02:30:00</Start><Finish>2024-03-31T06:30:00</Finish><Duration>PT4H0M0S</Duration>"
         "<ConstraintType>2</ConstraintType><ConstraintDate>2024-03-31T02:30:00</ConstraintDate>",
         at(2024, 3, 31, 3), 4 * 3600},
        {"pinned without a finish",
         "<Start>2024-03-31T02:30:00</Start><Duration>PT2H0M0S</Duration><ConstraintType>4</ConstraintType>"
         "<ConstraintDate>2024-03-31T02:30:00</ConstraintDate>",
         at(2024, 3, 31, 3), 2 * 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MSPProject file = element(calendar + "<Tasks>" + task(1, c.task) + "</Tasks>");
        // Replaces the start that element() wrote, so the project begins on the day before the
        // clock change and the pinned start lies after it.
        file.pStartDate = QStringLiteral("2024-03-30T00:00:00");
        InMemoryDocument document;
        Project* project = MSPImport::importProject(file, &document);
        ASSERT_TRUE(project);
        const TaskProtocolMTG* item = project->taskFromID(1);
        ASSERT_TRUE(item && item->isTask());
        EXPECT_EQ(item->startDate(), c.start);
        EXPECT_EQ(item->duration(), c.duration);
        ASSERT_TRUE(item->endDate());
        // Dates are in seconds, so their difference is directly comparable to the duration. It
        // shows that the skipped hour is not counted as worked.
        EXPECT_EQ(*item->endDate() - c.start, c.duration);
    }
}

TEST_F(MSPImportTest, AnImportedPlanIsStoredAndReopenedUnchanged)
{
    // A person's calendar based on one of two base calendars that name each
    // other, none of them with a working day of its own.
    const QByteArray cycle =
        "<CalendarUID>1</CalendarUID><Calendars>"
        "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar>"
        "<Calendar><UID>2</UID><Name>A</Name><IsBaseCalendar>1</IsBaseCalendar><BaseCalendarUID>3</BaseCalendarUID>"
        "</Calendar><Calendar><UID>3</UID><Name>B</Name><IsBaseCalendar>1</IsBaseCalendar>"
        "<BaseCalendarUID>2</BaseCalendarUID></Calendar>"
        "<Calendar><UID>4</UID><Name>Ann</Name><BaseCalendarUID>2</BaseCalendarUID></Calendar></Calendars><Tasks>"
        + task(1)
        + "</Tasks><Resources><Resource><UID>1</UID><Name>Ann</Name><Type>1</Type><CalendarUID>4</CalendarUID>"
          "</Resource></Resources><Assignments><Assignment><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID>"
          "<Units>1</Units></Assignment></Assignments>";
    // The plan with the loop comes first and the sample files, if there are any, follow. The test
    // therefore has something to store even without samples.
    std::vector<std::pair<QString, MSPProject>> files = {{QStringLiteral("base calendars in a loop"), element(cycle)}};
    for (const QString& path : MSPTestData::files()) {
        const MSPXmlReadResult read = MSPXml::read(MSPTestData::contents(path));
        ASSERT_TRUE(read.project) << read.message.toStdString();
        files.emplace_back(path, *read.project);
    }
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name.toStdString());
        InMemoryDocument document;
        MSPLog log;
        Project* project = MSPImport::importProject(file, &document, &log);
        ASSERT_TRUE(project);
        // These bytes are the reference for the comparison below, taken right after the import.
        const QByteArray stored =
            DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*project, &document));
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(stored);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        // A fresh document keeps anything left over in the first one from hiding a value that the
        // archive failed to store.
        InMemoryDocument reopened;
        // The archive was read from bytes alone and knows no document yet, so it has to be given
        // one before it builds the project.
        read.archive->setDocument(&reopened);
        Project* rebuilt = read.archive->deserializedProject(true);
        ASSERT_TRUE(rebuilt);
        // Storing the rebuilt project again and comparing bytes covers all that the archive holds,
        // without naming the fields. It also requires that the order of what is stored does not
        // change between two runs.
        EXPECT_EQ(DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*rebuilt, &reopened)), stored);
    }

    // Ann works the project calendar's week, which the import gave it once.
    InMemoryDocument document;
    MSPLog log;
    Project* project = MSPImport::importProject(element(cycle), &document, &log);
    ASSERT_TRUE(project);
    const TaskProtocolMTG* item = project->taskFromID(1);
    ASSERT_TRUE(item && item->startDate() && item->endDate());
    EXPECT_EQ(*item->startDate(), at(2024, 3, 4, 8));
    // Eight hours from 08:00 with a break from 12:00 to 13:00 end at 17:00. That finish shows the
    // standard week reached Ann's calendar by way of calendar 2, as her own has no working days.
    EXPECT_EQ(*item->endDate(), at(2024, 3, 4, 17));
    // The walk goes from calendar 2 to 3 and back to 2, so 3 is the one that closes the loop and
    // loses its base. Calendar 1 then gets the default week, and 2 and 3 take over that week.
    // Calendar 4 is in none of the lines, as it is not a base calendar.
    EXPECT_EQ(log.lines().join(u'\n').toStdString(),
              (QStringList{QStringLiteral("Calendars that close a loop of base calendars stand on their own: 1 (UID 3)."),
                           QStringLiteral("Calendars without a working day work Monday to Friday, 08:00 to 12:00 and "
                                          "13:00 to 17:00: 1 (UID 1)."),
                           QStringLiteral("Calendars without a working day take the project calendar's week: 2 (UIDs "
                                          "2, 3).")})
                  .join(u'\n')
                  .toStdString());
}
