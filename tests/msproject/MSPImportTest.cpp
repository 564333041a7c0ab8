#include "MSPImport.h"
#include "CVCalendar.h"
#include "DateHelper.h"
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

class MSPImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
    }
    void TearDown() override { DateHelper::configureFromSystem(); }

    static double at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute);
    }

    // A file of the given children of <Project>, read into elements.
    static MSPProject element(const QByteArray& children)
    {
        const MSPXmlReadResult read = MSPXml::read("<Project xmlns=\"http://schemas.microsoft.com/project\">"
                                                   "<StartDate>2024-03-04T08:00:00</StartDate>"
                                                   "<FinishDate>2024-03-29T17:00:00</FinishDate>"
                                                   + children + "</Project>");
        EXPECT_TRUE(read.project) << read.message.toStdString();
        return read.project ? *read.project : MSPProject();
    }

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
    const ProjectArchiveData plan = MSPImport::archiveData(element(
        "<Tasks>" + task(0, "<Summary>1</Summary>") + task(1, "<Summary>1</Summary><OutlineLevel>1</OutlineLevel>")
        + task(2, "<Milestone>1</Milestone><Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
        + task(3, "<Duration>PT0H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
        + task(4, "<OutlineLevel>2</OutlineLevel>")
        + task(5, "<Duration>PT8H0M0S</Duration><OutlineLevel>2</OutlineLevel>")
        + "<Task><UID>0</UID><ID>3</ID><Duration>PT8H0M0S</Duration><OutlineLevel>1</OutlineLevel></Task></Tasks>"));
    // The project summary task (UID 0, ID 0) makes no item; UID 0 elsewhere does.
    ASSERT_EQ(plan.tasks.size(), 6u);
    const std::vector<std::pair<qint64, int>> kinds = {{1, 3}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {0, 2}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.tasks[i].uniqueID, kinds[i].first);
        EXPECT_EQ(plan.tasks[i].type, kinds[i].second);
    }
    EXPECT_EQ(plan.tasks[4].duration, 28800);
    // No person: the work is the duration.
    EXPECT_EQ(plan.tasks[4].effort, 28800);
    EXPECT_EQ(plan.taskCurID, 6);
}

TEST_F(MSPImportTest, TheOutlineFollowsTheLevelsInOnePass)
{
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
    EXPECT_EQ(item(plan, 4)->childrens, (std::vector<qint64>{5}));
    EXPECT_EQ(item(plan, 2)->father, 1);
    EXPECT_EQ(item(plan, 6)->father, 5);
    EXPECT_EQ(item(plan, 7)->father, -1);
    // A task that holds another becomes a summary task, with a line saying so.
    EXPECT_EQ(item(plan, 5)->type, 3);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, WithoutLevelsTheOutlineNumbersGiveTheOutline)
{
    const std::pair<const char*, qint64> numbers[] = {{"1.2.3", 3}, {"4", 1}, {"", 0}, {"1..2", 2}, {"1.", 1}};
    for (const auto& [number, level] : numbers)
        EXPECT_EQ(MSPImport::outlineLevelOfNumber(QString::fromLatin1(number)), level) << number;

    const ProjectArchiveData plan = MSPImport::archiveData(
        element("<Tasks>" + task(1, "<Duration>PT8H0M0S</Duration><OutlineNumber>1</OutlineNumber>")
                + task(2, "<Duration>PT8H0M0S</Duration><OutlineNumber>1.1</OutlineNumber>")
                + task(3, "<Duration>PT8H0M0S</Duration><OutlineNumber>2</OutlineNumber>") + "</Tasks>"));
    EXPECT_EQ(item(plan, 2)->father, 1);
    EXPECT_EQ(item(plan, 3)->father, -1);
}

TEST_F(MSPImportTest, LinksTakeTheirTypeAndLag)
{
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
        ASSERT_EQ(plan.relations.size(), 1u);
        EXPECT_EQ(plan.relations[0].from, 1);
        EXPECT_EQ(plan.relations[0].to, 2);
        EXPECT_EQ(plan.relations[0].type, c.type);
        EXPECT_EQ(plan.relations[0].connectionTimeBuffer, c.lag);
    }
}

TEST_F(MSPImportTest, ResourcesAndAssignments)
{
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
    ASSERT_EQ(plan.resources.size(), 4u);
    const ResourceArchiveData& ann = plan.resources[0];
    EXPECT_EQ(ann.typeR, 1);
    EXPECT_EQ(ann.unit, 50);
    EXPECT_EQ(ann.costToUse, 2.5);
    // Costs are kept in hundredths, the total as the cost per use.
    EXPECT_EQ(ann.totalCost, 2015);
    EXPECT_EQ(ann.costPerHour, 20);
    EXPECT_EQ(ann.calendarID, 1);
    EXPECT_EQ(plan.resources[1].typeR, 2);
    // Without MaxUnits a resource has the schema's default, one unit.
    EXPECT_EQ(plan.resources[1].unit, 100);
    EXPECT_EQ(plan.resources[2].typeR, 2);
    // A calendar the file lacks gives way to the project calendar.
    EXPECT_EQ(plan.resources[3].calendarID, 1);
    EXPECT_EQ(plan.resourceCurID, 5);

    EXPECT_EQ(item(plan, 1)->resourcesKeys, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(item(plan, 1)->resourcesValues, (std::vector<double>{50, 1}));
    EXPECT_EQ(item(plan, 2)->resourcesKeys, (std::vector<qint64>{2}));
    EXPECT_EQ(item(plan, 2)->resourcesValues, (std::vector<double>{1}));
    // The later of two for the same pair counts.
    EXPECT_EQ(item(plan, 3)->resourcesValues, (std::vector<double>{200}));
    EXPECT_EQ(ann.tasks, (std::vector<qint64>{1}));
    EXPECT_EQ(plan.resources[1].tasks, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(log.lines().size(), 2) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, UIDsThatCannotServeAreRenumberedAndReferencesFollow)
{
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
    EXPECT_EQ(ids, (std::vector<qint64>{1, 8, 9, 10, 11, 7}));
    ASSERT_EQ(plan.relations.size(), 2u);
    EXPECT_EQ(plan.relations[0].from, 1);
    EXPECT_EQ(plan.relations[1].from, 11);
    EXPECT_EQ(plan.taskCurID, 12);
    // Four renumbered, a link without a start, one link to nothing.
    EXPECT_EQ(log.lines().size(), 6) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, ResourcesAndCalendarsAreRenumberedAlike)
{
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
    EXPECT_EQ(plan.resources[1].uniqueID, 6);
    EXPECT_EQ(plan.resources[2].uniqueID, 7);
    EXPECT_EQ(plan.resourceCurID, 8);
    EXPECT_EQ(item(plan, 1)->resourcesKeys, (std::vector<qint64>{5}));
    ASSERT_TRUE(plan.calendars && plan.calendars->size() == 2u);
    EXPECT_EQ((*plan.calendars)[1].uniqueID, 4);
    // A reference to the repeated UID is to its first holder.
    EXPECT_EQ((*plan.calendars)[1].baseCalendarID, 3);
    EXPECT_EQ(log.lines().size(), 3) << log.lines().join(u'\n').toStdString();
}

TEST_F(MSPImportTest, BaseCalendarsThatLoopOrAreMissingGiveWay)
{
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
    const std::vector<CalendarArchiveData>& calendars = *plan.calendars;
    ASSERT_EQ(calendars.size(), 7u);
    EXPECT_EQ(plan.calendarUID, 1);
    EXPECT_FALSE(calendars[0].baseCalendarID);
    // The loop A -> B -> C -> A is cut where the walk closes it.
    EXPECT_EQ(calendars[1].baseCalendarID, 3);
    EXPECT_EQ(calendars[2].baseCalendarID, 4);
    EXPECT_FALSE(calendars[3].baseCalendarID);
    EXPECT_EQ(calendars[4].baseCalendarID, 1);
    EXPECT_EQ(calendars[5].baseCalendarID, 1);
    // A base calendar has no base, whatever newer versions write there.
    EXPECT_FALSE(calendars[6].baseCalendarID);
    EXPECT_EQ(log.lines().size(), 3) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(plan.calendarCurID, 8);
}

TEST_F(MSPImportTest, CalendarsKeepDaysOffAndRecurringExceptions)
{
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
    ASSERT_TRUE(project);
    const CVCalendar* calendar = project->calendaFromID(1, false);
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(calendar->weekDay(1));
    EXPECT_FALSE(calendar->weekDay(1)->isDayWorking());
    ASSERT_TRUE(calendar->weekDay(2));
    EXPECT_EQ(calendar->weekDay(2)->workingTimes().size(), 2u);
    // Four Mondays in March 2024, each its own exception, not one month off.
    ASSERT_EQ(calendar->exceptions().size(), 4u);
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
    EXPECT_EQ(project->taskFromID(1)->startDate(), at(2024, 3, 4, 8));
    EXPECT_EQ(project->taskFromID(1)->endDate(), at(2024, 3, 5, 12));
    EXPECT_EQ(project->taskFromID(1)->complited(), 25.0f);
    ASSERT_TRUE(project->taskFromID(2));
    EXPECT_EQ(project->taskFromID(2)->complited(), 100.0f);

    // Scheduled from its end, a plan keeps the finish date of the file.
    InMemoryDocument backward;
    project = MSPImport::importProject(
        element("<ScheduleFromStart>0</ScheduleFromStart><Tasks>" + task(1) + "</Tasks>"), &backward);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->direction(), Direction::Backward);
    EXPECT_EQ(project->endDate(), at(2024, 3, 29, 17));
}

TEST_F(MSPImportTest, ALinkedTaskWithoutStartStartsWithTheProject)
{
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
    EXPECT_FALSE(item(plan, 3)->isStartDateConstant);
    // A manually scheduled task and one that starts no earlier than a date stay put.
    EXPECT_EQ(item(plan, 4)->startDate, at(2024, 3, 11, 8));
    EXPECT_TRUE(item(plan, 4)->isStartDateConstant);
    EXPECT_EQ(item(plan, 5)->startDate, at(2024, 3, 12, 8));
    EXPECT_TRUE(item(plan, 5)->isStartDateConstant);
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
                if ((task.pUID == 0 && task.pID == 0) || task.pIsNull == 1)
                    continue;
                tasks.insert(*task.pUID);
                if (task.pSummary == 1)
                    summaries.insert(*task.pUID);
            }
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
                if (resource.pType == 1)
                    persons.insert(*resource.pUID);
            }
        }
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
            if (!item->isGroup())
                assigned += qsizetype(item->resources().size());
        }
        EXPECT_EQ(assigned, qsizetype(assignments.size()));
        EXPECT_EQ(qsizetype(project->calendars().size()), calendars);

        // Dates as the file's own, where the plan's rules are the file's.
        for (const MSPTask& task : file.pTasks ? file.pTasks->pTask : std::vector<MSPTask>()) {
            if (!tasks.count(task.pUID.value_or(-1)) || !task.pStart)
                continue;
            SCOPED_TRACE(task.pName.value_or(QString()).toStdString());
            const TaskProtocolMTG* item = project->taskFromID(*task.pUID);
            EXPECT_EQ(item->startDate(), MSPDateTime::dateTimeFromString(*task.pStart));
            if (item->isTask() && task.pFinish && !staffed.count(*task.pUID)
                && !elapsed.count(task.pDurationFormat.value_or(7))) {
                EXPECT_EQ(item->endDate(), MSPDateTime::dateTimeFromString(*task.pFinish));
            }
        }
    }
}

TEST_F(MSPImportTest, TheImportLogsItsStepsAndLeavesTheDocumentAloneOnFailure)
{
    InMemoryDocument document;
    MSPLog failed;
    EXPECT_FALSE(MSPImport::importData("<html/>", QStringLiteral("/tmp/page.xml"), &document, &failed));
    EXPECT_FALSE(document.project());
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
    EXPECT_EQ(done.lines().size(), 5);
    EXPECT_EQ(done.lines().last(), QStringLiteral("End loading XML document ..."));
}
