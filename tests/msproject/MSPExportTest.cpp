/*
 * Checks the export of a plan to MSPDI XML from three sides: the elements MSPXml reads back, the
 * raw XML, and the plan MSPImport makes from it. A test fills archive data, the fixture's plan()
 * turns it into a Project inside an in-memory document, and exported() or exportedToFile() writes
 * it and reads it again. The round-trip tests compare text descriptions of the plan before and
 * after. Where xmllint and the schema are at hand, some exports are also validated against the
 * schema. Dates must be settled with reloadDates() before export wherever a test compares plans or
 * constraints that depend on them.
 */
#include "MSPExport.h"

#include "CVCalendar.h"
#include "DateHelper.h"
#include "InMemoryDocument.h"
#include "MSPDateTime.h"
#include "MSPImport.h"
#include "MSPPlanDescription.h"
#include "MSPTestData.h"
#include "MSPXml.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "TaskProtocolMTG.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>

namespace {

// Leaving out the time gives midnight, which is how the first day of an exception is stored.
double at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateHelper::dateFrom(year, month, day, hour, minute);
}

// One stored item, where type 1 is a milestone, 2 a task and 3 a group. The row decides the place
// in the plan. Effort is set equal to the duration, so a test that needs to tell work from span
// has to change it afterwards. Parent, children and links are left for the caller to fill in.
TaskArchiveData item(qint64 id, int type, qint64 row, double start, double end, double duration)
{
    TaskArchiveData stored;
    stored.uniqueID = id;
    stored.type = type;
    stored.title = QStringLiteral("Item %1").arg(id);
    stored.curentPosition = row;
    stored.startDate = start;
    stored.endDate = end;
    stored.duration = duration;
    stored.effort = duration;
    return stored;
}

// Returns true when xmllint ends normally with exit code 0, which it does for a valid file. The
// output is for the failure message. If the file cannot be written the function returns before
// touching it.
bool schemaAccepts(const QByteArray& xml, QString* output)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return false;
    // Closing flushes the buffered bytes. The other process would otherwise read a file that is
    // cut short.
    file.close();
    QProcess xmllint;
    // xmllint reports faults on its error channel, so the two channels are merged for readAll() to
    // return the reasons as well.
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    // The --nonet option keeps the check from fetching anything a schema refers to, so the result
    // does not depend on a network.
    xmllint.start(QStringLiteral(CORVANE_XMLLINT), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                     QStringLiteral("--schema"), MSPTestData::schema(), path});
    xmllint.waitForFinished(60000);
    *output = QString::fromUtf8(xmllint.readAll());
    return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0;
}

// Both the tool and the schema are needed. Tests that do nothing but validate skip themselves
// without them, while the others only drop that one check.
bool canValidate()
{
    return !QStringLiteral(CORVANE_XMLLINT).isEmpty() && !MSPTestData::schema().isEmpty();
}

// Shared ways to build a plan, export it and look up an item in the result. The Project returned
// by plan() is built with a pointer to the document it was given, so the document has to outlive
// it. The tests keep both in the same scope for that reason.
class MSPExportTest : public ::testing::Test {
protected:
    // A plan of a few items on the standard calendar that the reader makes,
    // starting Monday 2024-03-04 08:00; ids from 0 when `fromZero`.
    Project* plan(InMemoryDocument& document, bool fromZero, ProjectArchiveData more = {})
    {
        // Used for the default items only. A caller that brings its own tasks chooses their ids
        // itself, and `fromZero` then changes nothing.
        const qint64 first = fromZero ? 0 : 1;
        ProjectArchiveData stored = std::move(more);
        // Start and end replace whatever the caller stored. A test that needs other project dates
        // sets them on the returned project.
        stored.startDate = at(2024, 3, 4, 8);
        stored.endDate = at(2024, 3, 8, 17);
        // Three tasks by default, with a link from the first to the third. The second stands free.
        if (stored.tasks.empty()) {
            stored.tasks.push_back(item(first, 2, 0, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600));
            stored.tasks.push_back(item(first + 1, 2, 1, at(2024, 3, 5, 8), at(2024, 3, 5, 17), 8 * 3600));
            stored.tasks.push_back(item(first + 2, 2, 2, at(2024, 3, 5, 8), at(2024, 3, 5, 17), 8 * 3600));
            RelationArchiveData link;
            link.uniqueID = 0;
            link.from = first;
            link.to = first + 2;
            stored.relations.push_back(link);
            // A link is named on both of its ends as well as in the list of relations, and the
            // three have to agree.
            stored.tasks[0].relations = {0};
            stored.tasks[2].relations = {0};
        }
        // The next free ids are fixed here too, so values set by the caller are lost. The next
        // calendar id is left alone, which is why tests with calendars of their own set it.
        stored.taskCurID = 100;
        stored.relationCurID = 100;
        stored.resourceCurID = 100;
        Project* project = Project::initWithFactoryObject(stored, &document);
        // Forms the outline texts, such as 1.1, that the test of long texts later asks the items
        // for.
        project->formWBSStrings();
        return project;
    }

    // Exports in memory and reads the bytes back, handing them out through `text` when asked. An
    // ASSERT cannot be used in a function that returns a value, so a failed read is recorded and
    // an empty element returned. Callers that look into a collection therefore check it first
    // where they want to stop cleanly.
    static MSPProject exported(Project& project, const ProjectSettings* settings, QByteArray* text = nullptr)
    {
        const QByteArray written = MSPExport::exportData(project, settings);
        if (text)
            *text = written;
        const MSPXmlReadResult read = MSPXml::read(written);
        EXPECT_TRUE(read.project) << read.message.toStdString();
        return read.project ? *read.project : MSPProject();
    }

    // Exported to a file as the application exports, checked against the
    // schema where it can be, and read back.
    static MSPProject exportedToFile(Project& project, const ProjectSettings* settings, MSPExport::Result* result,
                                     MSPLog* log = nullptr, QByteArray* text = nullptr)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("export.xml"));
        *result = MSPExport::exportToFile(project, settings, path, log);
        // A failed write is recorded but does not stop here, so the read below adds its own
        // message.
        EXPECT_TRUE(result->ok) << result->error.toStdString();
        const QByteArray written = MSPTestData::contents(path);
        if (text)
            *text = written;
        // The bytes checked are those on disk, so this covers the writing of the file and not just
        // the making of the text. Without the tool the check is left out and the rest still runs.
        if (canValidate()) {
            QString output;
            // Only the first 2000 characters are shown, since the complaint about a text of
            // 100,000 characters may repeat it.
            EXPECT_TRUE(schemaAccepts(written, &output)) << output.left(2000).toStdString();
        }
        const MSPXmlReadResult read = MSPXml::read(written);
        EXPECT_TRUE(read.project) << read.message.toStdString();
        return read.project ? *read.project : MSPProject();
    }

    // Finds an item by its UID and not by its place, as the UIDs may be shifted. The pointer leads
    // into `element` and is valid only as long as that lives. An item without a UID matches
    // nothing, and `element` must have its Tasks.
    static const MSPTask* taskWithUID(const MSPProject& element, qint64 uid)
    {
        for (const MSPTask& task : element.pTasks->pTask) {
            if (task.pUID == uid)
                return &task;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(MSPExportTest, TheRootHoldsTheProjectFactsInTheSchemasOrderAndEndsWithTheExporterComment)
{
    InMemoryDocument document;
    // Given in lower case on purpose: the code and the symbol are both expected as EUR.
    document.projectSettings()->setCurrency(Currency::initWithISOcode(QStringLiteral("eur")));
    Project* project = plan(document, false);
    project->setDirection(Direction::Backward);
    QByteArray text;
    const MSPProject element = exported(*project, document.projectSettings(), &text);
    // A plan scheduled backward is written as 0, meaning it is not scheduled from its start.
    EXPECT_EQ(element.pScheduleFromStart, 0);
    EXPECT_EQ(element.pCurrencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(element.pCurrencySymbol, QStringLiteral("EUR"));
    EXPECT_EQ(element.pStartDate, QStringLiteral("2024-03-04T08:00:00"));
    EXPECT_EQ(element.pCalendarUID, project->calendarUID());
    ASSERT_TRUE(element.pCalendars);
    EXPECT_EQ(element.pCalendars->pCalendar.size(), project->calendars().size());

    pugi::xml_document document_;
    // pugixml drops comments by default. Without parse_comments the closing comment would be
    // missing and the last child would be the Assignments element.
    ASSERT_TRUE(document_.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default | pugi::parse_comments));
    const pugi::xml_node root = document_.document_element();
    EXPECT_STREQ(root.attribute("xmlns").value(), MSPXml::NamespaceURI);
    EXPECT_STREQ(root.first_child().name(), "SaveVersion");
    // Being the last child matters to the next check, which looks only at the end of the text,
    // because the time in front of it changes from run to run.
    EXPECT_EQ(root.last_child().type(), pugi::node_comment);
    EXPECT_TRUE(QString::fromUtf8(root.last_child().value()).endsWith(QStringLiteral(" +0000: Corvane X Exporter.")));
    // The collections in the schema's order, after every plain fact.
    QStringList names;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // The closing comment is a node as well. Leaving it out of the names makes the last four
        // entries the collections.
        if (child.type() == pugi::node_element)
            names << QString::fromUtf8(child.name());
    }
    EXPECT_EQ(names.mid(names.size() - 4),
              (QStringList{"Calendars", "Tasks", "Resources", "Assignments"}));
    EXPECT_EQ(names.indexOf(QStringLiteral("SaveVersion")), 0);
    // Two plain facts stand for the order of the rest: the dates come before the currency.
    EXPECT_LT(names.indexOf(QStringLiteral("StartDate")), names.indexOf(QStringLiteral("CurrencyCode")));
}

TEST_F(MSPExportTest, UIDsShiftPastTheSummaryTaskOnlyWhenAnItemHasTheIdZeroAndIDsAreRowsPlusOne)
{
    // Items with the ids 0, 1, 2 and items with the ids 1, 2, 3 must both come out as UIDs 1, 2,
    // 3. The shift is made only for the first set, where the id 0 would clash with the summary
    // task's UID.
    for (const bool fromZero : {true, false}) {
        SCOPED_TRACE(fromZero);
        InMemoryDocument document;
        Project* project = plan(document, fromZero);
        const MSPProject element = exported(*project, document.projectSettings());
        // The summary task is written in front of the three items, so the item at index i is the
        // i-th row.
        ASSERT_EQ(element.pTasks->pTask.size(), 4u);
        const MSPTask& summary = element.pTasks->pTask[0];
        EXPECT_EQ(summary.pUID, 0);
        EXPECT_EQ(summary.pID, 0);
        EXPECT_EQ(summary.pSummary, 1);
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(element.pTasks->pTask[i].pUID, qint64(i));
            // Not the summary task's 0 for the first row.
            EXPECT_EQ(element.pTasks->pTask[i].pID, qint64(i));
        }
        const MSPTask& third = element.pTasks->pTask[3];
        ASSERT_EQ(third.pPredecessorLink.size(), 1u);
        // A link has to follow the same shift as the items it names. The first item is stored with
        // id 0 or 1, and its UID is 1 either way.
        EXPECT_EQ(third.pPredecessorLink[0].pPredecessorUID, 1);
        // The plan's link type 0 becomes 1 in the format, so the two sets of numbers must not be
        // mixed up.
        EXPECT_EQ(third.pPredecessorLink[0].pType, 1);
        // Without a lag the field is left out. A lag that is there but too small to count is
        // written as 0 instead.
        EXPECT_FALSE(third.pPredecessorLink[0].pLinkLag);
        EXPECT_TRUE(element.pTasks->pTask[1].pPredecessorLink.empty());
    }
}

TEST_F(MSPExportTest, ItemsAreWrittenInOutlineOrderWithTheirLevels)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    // A group holding eleven tasks, then a task: 1, 1.1 ... 1.10, 1.11, 2.
    TaskArchiveData group = item(1, 3, 0, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600);
    stored.tasks.push_back(group);
    // Eleven children are needed to reach two digits. Sorted as text, 1.10 and 1.11 would come
    // right after 1.1 and before 1.2.
    for (qint64 i = 0; i < 11; ++i) {
        TaskArchiveData child = item(2 + i, 2, 1 + i, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600);
        child.father = 1;
        // The child is added to the copy inside the list. Changing `group` here would have no
        // effect, since it was copied when it was pushed.
        stored.tasks[0].childrens.push_back(child.uniqueID);
        stored.tasks.push_back(child);
    }
    stored.tasks.push_back(item(20, 2, 12, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600));
    Project* project = plan(document, false, stored);
    const MSPProject element = exported(*project, document.projectSettings());
    QStringList numbers;
    QList<qint64> levels;
    // Starts at 1 to pass over the summary task, which is no item of the plan.
    for (std::size_t i = 1; i < element.pTasks->pTask.size(); ++i) {
        // A missing number or level turns into a value that cannot match, so it shows up in the
        // comparison.
        numbers << element.pTasks->pTask[i].pOutlineNumber.value_or(QString());
        levels << element.pTasks->pTask[i].pOutlineLevel.value_or(-1);
    }
    EXPECT_EQ(numbers, (QStringList{"1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "1.10",
                                    "1.11", "2"}));
    EXPECT_EQ(levels, (QList<qint64>{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}));
    EXPECT_EQ(element.pTasks->pTask[1].pSummary, 1);
}

TEST_F(MSPExportTest, ItemsCarryTheirKindsAmountsCostsAndLinkLags)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    TaskArchiveData group = item(1, 3, 0, at(2024, 3, 4, 8), at(2024, 3, 6, 17), 24 * 3600);
    // A cost on a group, which is expected not to be written.
    group.taskCost = 50;
    group.childrens = {2, 3, 4, 5};
    stored.tasks.push_back(group);
    TaskArchiveData task = item(2, 2, 1, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600);
    task.father = 1;
    // Twice the duration, so that work and span cannot be mistaken for one another in the fields
    // checked below.
    task.effort = 16 * 3600;
    task.comlited = 25;
    // A quarter of 16 hours is 4, in step with the 25 percent done.
    task.effortDone = task.effort / 4;
    task.taskCost = 2.5;
    task.fixedTaskType = 0;
    task.notes = QStringLiteral("Check the drawings");
    stored.tasks.push_back(task);
    TaskArchiveData milestone = item(3, 1, 2, at(2024, 3, 5, 8), at(2024, 3, 5, 8), 0);
    milestone.father = 1;
    milestone.comlited = 30;
    milestone.priority = 700;
    stored.tasks.push_back(milestone);
    TaskArchiveData nearlyDone = item(4, 2, 3, at(2024, 3, 5, 8), at(2024, 3, 5, 17), 8 * 3600);
    nearlyDone.father = 1;
    nearlyDone.comlited = 99.9;
    // Just short of finished: 99.9 percent has to be written as 99, because 100 would mean the
    // task is done.
    nearlyDone.effortDone = nearlyDone.effort * 0.999;
    nearlyDone.fixedTaskType = 1;
    stored.tasks.push_back(nearlyDone);
    TaskArchiveData openMilestone = item(5, 1, 4, at(2024, 3, 6, 8), at(2024, 3, 6, 8), 0);
    openMilestone.father = 1;
    stored.tasks.push_back(openMilestone);
    // Lags of an hour, a lead of 7 seconds, 3 seconds and none.
    const double lags[] = {3600, -7, 3, 0};
    // Link i runs from sources[i] to targets[i]: 2 to 4 with an hour of lag, 2 to 5 with a lead of
    // 7 seconds, 2 to 3 with 3 seconds, and 3 to 4 with none.
    const qint64 targets[] = {4, 5, 3, 4};
    const qint64 sources[] = {2, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        RelationArchiveData link;
        link.uniqueID = i;
        link.from = sources[i];
        link.to = targets[i];
        link.type = i == 3 ? 3 : 0;
        link.connectionTimeBuffer = lags[i];
        stored.relations.push_back(link);
    }
    Project* project = plan(document, false, stored);
    // The items here do not list their links themselves, so this makes sure the project took them
    // over from the stored relations before the export is judged.
    ASSERT_TRUE(project->relation(0));
    const MSPProject element = exported(*project, document.projectSettings());

    const MSPTask* groupElement = taskWithUID(element, 1);
    ASSERT_TRUE(groupElement);
    EXPECT_EQ(groupElement->pSummary, 1);
    // The group's own cost of 50 must not appear as a fixed cost.
    EXPECT_FALSE(groupElement->pFixedCost);

    const MSPTask* taskElement = taskWithUID(element, 2);
    ASSERT_TRUE(taskElement);
    // Costs are written in hundredths: 2.5 becomes 250.
    EXPECT_EQ(taskElement->pFixedCost, 250.0);
    // The stored kind 0 is written as 2, while the kind 1 further down stays 1.
    EXPECT_EQ(taskElement->pType, 2);
    EXPECT_EQ(taskElement->pNotes, QStringLiteral("Check the drawings"));
    EXPECT_EQ(taskElement->pDuration, QStringLiteral("PT8H0M0S"));
    // The done part of the span follows the percentage: 25 percent of 8 hours is 2, which leaves
    // 6. For the work it is 4 hours done of 16, which leaves 12.
    EXPECT_EQ(taskElement->pActualDuration, QStringLiteral("PT2H0M0S"));
    EXPECT_EQ(taskElement->pRemainingDuration, QStringLiteral("PT6H0M0S"));
    EXPECT_EQ(taskElement->pWork, QStringLiteral("PT16H0M0S"));
    EXPECT_EQ(taskElement->pActualWork, QStringLiteral("PT4H0M0S"));
    EXPECT_EQ(taskElement->pRemainingWork, QStringLiteral("PT12H0M0S"));
    EXPECT_EQ(taskElement->pPercentComplete, 25);
    EXPECT_EQ(taskElement->pOutlineLevel, 2);
    // Item 2 is only ever the source of a link. Links are written on the item they lead to, so it
    // has none.
    EXPECT_TRUE(taskElement->pPredecessorLink.empty());

    const MSPTask* milestoneElement = taskWithUID(element, 3);
    ASSERT_TRUE(milestoneElement);
    EXPECT_EQ(milestoneElement->pMilestone, 1);
    // Its own share, which comes back, not "done".
    EXPECT_EQ(milestoneElement->pPercentComplete, 30);
    EXPECT_EQ(milestoneElement->pPercentWorkComplete, 30);
    // A milestone is a point in time, so both dates have to be the same.
    EXPECT_EQ(milestoneElement->pStart, milestoneElement->pFinish);
    // A milestone has no span and no work of its own, only none done or left.
    EXPECT_FALSE(milestoneElement->pDuration);
    EXPECT_FALSE(milestoneElement->pWork);
    for (const std::optional<QString>* zero : {&milestoneElement->pActualDuration, &milestoneElement->pRemainingDuration,
                                               &milestoneElement->pActualWork, &milestoneElement->pRemainingWork})
        EXPECT_EQ(*zero, QStringLiteral("PT0H0M0S"));
    // Each item's own priority, which Project schedules by.
    EXPECT_EQ(milestoneElement->pPriority, 700);
    EXPECT_EQ(taskElement->pPriority, 500);
    ASSERT_EQ(milestoneElement->pPredecessorLink.size(), 1u);
    // Lags are counted in tenths of a minute, 6 seconds each. Three seconds are less than one unit
    // and give 0, yet the field is still written, since the link does have a lag.
    EXPECT_EQ(milestoneElement->pPredecessorLink[0].pLinkLag, 0); // 3 seconds

    const MSPTask* nearlyDoneElement = taskWithUID(element, 4);
    ASSERT_TRUE(nearlyDoneElement);
    EXPECT_EQ(nearlyDoneElement->pPercentComplete, 99);
    EXPECT_EQ(nearlyDoneElement->pType, 1);
    ASSERT_EQ(nearlyDoneElement->pPredecessorLink.size(), 2u);
    // The two links may come in either order, so each is recognised by the item it comes from.
    for (const MSPPredecessorLink& link : nearlyDoneElement->pPredecessorLink) {
        if (link.pPredecessorUID == 2) {
            EXPECT_EQ(link.pType, 1);
            // An hour is 3600 seconds, and divided by 6 that makes 600 units.
            EXPECT_EQ(link.pLinkLag, 600);
        } else {
            EXPECT_EQ(link.pPredecessorUID, 3);
            EXPECT_EQ(link.pType, 3);
            EXPECT_FALSE(link.pLinkLag);
        }
    }
    const MSPTask* openElement = taskWithUID(element, 5);
    ASSERT_TRUE(openElement);
    // With nothing done the percentages are left out instead of being written as 0.
    EXPECT_FALSE(openElement->pPercentComplete);
    EXPECT_FALSE(openElement->pPercentWorkComplete);
    ASSERT_EQ(openElement->pPredecessorLink.size(), 1u);
    // A lead of 7 seconds holds one whole unit of 6 seconds, which gives -1.
    EXPECT_EQ(openElement->pPredecessorLink[0].pLinkLag, -1);
}

TEST_F(MSPExportTest, ResourcesFollowTheDefaultResourceWithCostsInHundredths)
{
    // As with the items, a resource with the id 0 moves every resource UID up by one. Ann's 4
    // becomes 5 and Cement's 0 becomes 1. Without such a resource, 4 and 7 stay as they are.
    for (const bool withZero : {false, true}) {
        SCOPED_TRACE(withZero);
        InMemoryDocument document;
        ProjectArchiveData stored;
        ResourceArchiveData person;
        person.typeR = 1;
        person.uniqueID = 4;
        person.title = QStringLiteral("Ann");
        person.unit = 100;
        person.costToUse = 5;
        person.costPerHour = 20;
        person.totalCost = 12.5;
        stored.resources.push_back(person);
        // The order list names the resources by id and has to hold each of them, so it is filled
        // alongside the resources.
        stored.resourcesOrder.push_back(4);
        ResourceArchiveData material;
        material.typeR = 2;
        material.uniqueID = withZero ? 0 : 7;
        material.title = QStringLiteral("Cement");
        material.unit = 0;
        stored.resources.push_back(material);
        stored.resourcesOrder.push_back(material.uniqueID);
        Project* project = plan(document, false, stored);
        // The person's own calendar is one the plan holds.
        const qint64 calendar = *project->calendarUID();
        const MSPProject element = exported(*project, document.projectSettings());
        // The format's default resource comes first with UID 0, followed by the two of the plan.
        ASSERT_EQ(element.pResources->pResource.size(), 3u);
        const MSPResource& fallback = element.pResources->pResource[0];
        EXPECT_EQ(fallback.pUID, 0);
        EXPECT_EQ(fallback.pType, 1);
        EXPECT_FALSE(fallback.pName);
        const MSPResource& ann = element.pResources->pResource[1];
        EXPECT_EQ(ann.pUID, withZero ? 5 : 4);
        EXPECT_EQ(ann.pName, QStringLiteral("Ann"));
        EXPECT_EQ(ann.pType, 1);
        // Units are stored as a percentage and written as a share, so 100 becomes 1.0.
        EXPECT_EQ(ann.pMaxUnits, 1.0);
        // The cost per use and the total cost are written in hundredths: 5 becomes 500 and 12.5
        // becomes 1250. The hourly rate is not scaled and stays 20.
        EXPECT_EQ(ann.pCostPerUse, 500.0);
        EXPECT_EQ(ann.pCost, 1250.0);
        EXPECT_EQ(ann.pStandardRate, 20.0);
        EXPECT_TRUE(ann.pCalendarUID.has_value());
        EXPECT_TRUE(project->calendaFromID(*ann.pCalendarUID, false) || *ann.pCalendarUID == calendar);
        // Ann has no notes, and the field is left out instead of being written empty.
        EXPECT_FALSE(ann.pNotes);
        const MSPResource& cement = element.pResources->pResource[2];
        EXPECT_EQ(cement.pUID, withZero ? 1 : 7);
        // The stored type 2, a material, is written as 0, and the stored type 1, a person, as 1.
        EXPECT_EQ(cement.pType, 0);
        // A material with no units and no costs has these fields left out, not set to zero.
        EXPECT_FALSE(cement.pMaxUnits);
        EXPECT_FALSE(cement.pCostPerUse);
        EXPECT_FALSE(cement.pStandardRate);
        // A material works on no calendar of its own; the format's first stands for none.
        EXPECT_EQ(cement.pCalendarUID, 1);
    }
}

TEST_F(MSPExportTest, AssignmentsCarryUnitsAndTheShareOfWorkDone)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    ResourceArchiveData person;
    person.typeR = 1;
    person.uniqueID = 1;
    person.title = QStringLiteral("Ann");
    // An assignment is stored on both sides: the resource lists its tasks, and the task lists its
    // resources in `resourcesKeys`. The two have to agree.
    person.tasks = {1, 2};
    stored.resources.push_back(person);
    ResourceArchiveData material;
    material.typeR = 2;
    material.uniqueID = 2;
    material.title = QStringLiteral("Cement");
    material.tasks = {1};
    stored.resources.push_back(material);
    stored.resourcesOrder = {1, 2};
    TaskArchiveData task = item(1, 2, 0, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600);
    task.comlited = 25;
    task.effortDone = task.effort / 4;
    task.resourcesKeys = {1, 2};
    // The amounts stand at the same positions as the keys, so resource 1 works at 100 percent and
    // 3 of resource 2 are used.
    task.resourcesValues = {100, 3};
    stored.tasks.push_back(task);
    TaskArchiveData milestone = item(2, 1, 1, at(2024, 3, 5, 8), at(2024, 3, 5, 8), 0);
    milestone.resourcesKeys = {1};
    milestone.resourcesValues = {100};
    stored.tasks.push_back(milestone);
    // A task without resources, which must not give an assignment.
    stored.tasks.push_back(item(3, 2, 2, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600));
    Project* project = plan(document, false, stored);
    const MSPProject element = exported(*project, document.projectSettings());
    // Two assignments on the first task and one on the milestone. Their UIDs count up from 1 in
    // this order and have nothing to do with the ids of tasks or resources.
    ASSERT_EQ(element.pAssignments->pAssignment.size(), 3u);
    const MSPAssignment& ann = element.pAssignments->pAssignment[0];
    EXPECT_EQ(ann.pUID, 1);
    EXPECT_EQ(ann.pTaskUID, 1);
    EXPECT_EQ(ann.pResourceUID, 1);
    EXPECT_EQ(ann.pMilestone, 0);
    EXPECT_EQ(ann.pPercentWorkComplete, 25);
    EXPECT_EQ(ann.pUnits, 1.0);
    EXPECT_EQ(ann.pWork, QStringLiteral("PT8H0M0S"));
    // The share done comes from the task: 25 percent of the 8 hours gives 2 done and 6 left.
    EXPECT_EQ(ann.pActualWork, QStringLiteral("PT2H0M0S"));
    EXPECT_EQ(ann.pRemainingWork, QStringLiteral("PT6H0M0S"));
    EXPECT_EQ(ann.pStart, QStringLiteral("2024-03-04T08:00:00"));
    EXPECT_EQ(ann.pFinish, QStringLiteral("2024-03-04T17:00:00"));
    const MSPAssignment& cement = element.pAssignments->pAssignment[1];
    EXPECT_EQ(cement.pUID, 2);
    EXPECT_EQ(cement.pResourceUID, 2);
    // Materials are divided by 100 just as people are, so an amount of 3 becomes 0.03.
    EXPECT_EQ(cement.pUnits, 0.03);
    // A material does no work, however long the task lasts.
    EXPECT_EQ(cement.pWork, QStringLiteral("PT0H0M0S"));
    const MSPAssignment& onMilestone = element.pAssignments->pAssignment[2];
    EXPECT_EQ(onMilestone.pUID, 3);
    EXPECT_EQ(onMilestone.pTaskUID, 2);
    EXPECT_EQ(onMilestone.pMilestone, 1);
    // Even a full unit of a person gives no work on a milestone, because there is no effort to
    // share out.
    EXPECT_EQ(onMilestone.pWork, QStringLiteral("PT0H0M0S"));
    EXPECT_EQ(onMilestone.pStart, onMilestone.pFinish);
}

TEST_F(MSPExportTest, CalendarsWriteTheEndOfTheDayAsMidnightAndTheirExceptionsDayByDay)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    CalendarArchiveData standard;
    standard.uniqueID = 1;
    standard.title = QStringLiteral("Standard");
    standard.isBaseCalendar = true;
    // Only Monday to Friday are stored. The weekend is left out on purpose, to see what the export
    // makes of days the calendar does not mention.
    for (qint64 day = 2; day <= 6; ++day)
        // Stored out of order; the evening shift ends at midnight.
        standard.workWeekDays.push_back({{{DateComponents::timeOfDay(18, 0, 0), DateComponents::timeOfDay(23, 59, 59)},
                                          {DateComponents::timeOfDay(8, 0, 0), DateComponents::timeOfDay(12, 0, 0)}},
                                         true,
                                         day});
    // No title is set here, so the name checked below is the one used in place of a missing title.
    ExceptionArchiveData holidays;
    holidays.fromDate = at(2024, 3, 27);
    // The last day counts in full: March 27 up to the end of March 29 makes three days.
    holidays.toDate = DateHelper::endOfDay(at(2024, 3, 29));
    standard.workExceptions.push_back(holidays);
    CalendarArchiveData night;
    night.uniqueID = 2;
    // A calendar that takes its week from another one and sets nothing itself.
    night.isBaseCalendar = false;
    night.baseCalendarID = 1;
    stored.calendars = std::vector<CalendarArchiveData>{standard, night};
    stored.calendarUID = 1;
    // The next free calendar id, past the two used here.
    stored.calendarCurID = 3;
    Project* project = plan(document, false, stored);
    const MSPProject element = exported(*project, document.projectSettings());
    ASSERT_EQ(element.pCalendars->pCalendar.size(), 2u);

    const MSPCalendar& base = element.pCalendars->pCalendar[0];
    EXPECT_EQ(base.pName, QStringLiteral("Standard"));
    EXPECT_EQ(base.pIsBaseCalendar, 1);
    // A calendar with no base has -1 here, since 0 or above could be the UID of a calendar.
    EXPECT_EQ(base.pBaseCalendarUID, -1);
    ASSERT_TRUE(base.pWeekDays);
    // Seven days are written although five are stored, and the missing ones become days off.
    ASSERT_EQ(base.pWeekDays->pWeekDay.size(), 7u);
    EXPECT_EQ(base.pWeekDays->pWeekDay[0].pDayWorking, 0);
    const MSPWeekDay& monday = base.pWeekDays->pWeekDay[1];
    EXPECT_EQ(monday.pDayType, 2);
    EXPECT_EQ(monday.pDayWorking, 1);
    ASSERT_TRUE(monday.pWorkingTimes);
    ASSERT_EQ(monday.pWorkingTimes->pWorkingTime.size(), 2u);
    EXPECT_EQ(monday.pWorkingTimes->pWorkingTime[0].pFromTime, QStringLiteral("08:00:00"));
    // The evening shift was stored first but is written second, as the times are sorted by when
    // they begin.
    EXPECT_EQ(monday.pWorkingTimes->pWorkingTime[1].pFromTime, QStringLiteral("18:00:00"));
    EXPECT_EQ(monday.pWorkingTimes->pWorkingTime[1].pToTime, QStringLiteral("00:00:00"));
    ASSERT_TRUE(base.pExceptions);
    ASSERT_EQ(base.pExceptions->pException.size(), 1u);
    const MSPException& exception = base.pExceptions->pException[0];
    EXPECT_EQ(exception.pName, QStringLiteral("Overtime"));
    // One occurrence for each day of the period, 27 to 29.
    EXPECT_EQ(exception.pOccurrences, 3);
    EXPECT_EQ(exception.pType, 1);
    EXPECT_EQ(exception.pDayWorking, 0);
    EXPECT_EQ(exception.pTimePeriod->pFromDate, QStringLiteral("2024-03-27T00:00:00"));
    EXPECT_EQ(exception.pTimePeriod->pToDate, QStringLiteral("2024-03-29T23:59:59"));

    const MSPCalendar& derived = element.pCalendars->pCalendar[1];
    EXPECT_EQ(derived.pBaseCalendarUID, 1);
    // A missing week has to stay missing. Seven days off written here would cover up what the base
    // calendar says.
    EXPECT_FALSE(derived.pWeekDays);
    EXPECT_FALSE(derived.pExceptions);

    // Read back, the evening shift still runs to the end of the day.
    InMemoryDocument again;
    Project* imported = MSPImport::importProject(element, &again);
    ASSERT_TRUE(imported);
    const CVCalendar* calendar = imported->calendaFromID(1, false);
    ASSERT_TRUE(calendar);
    // Comparing the two descriptions covers the whole calendar, the evening shift that passed
    // through 00:00:00 included.
    expectSameLines(describeCalendar(*project->calendaFromID(1, false), *project), describeCalendar(*calendar, *imported));
}

TEST_F(MSPExportTest, AnItemNothingHoldsKeepsItsLaterStartThroughAConstraint)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    // Free and late, free at the start, linked, and late inside a group.
    stored.tasks.push_back(item(1, 2, 0, at(2024, 3, 6, 8), at(2024, 3, 6, 17), 8 * 3600));
    stored.tasks.push_back(item(2, 2, 1, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600));
    stored.tasks.push_back(item(3, 2, 2, at(2024, 3, 5, 8), at(2024, 3, 5, 17), 8 * 3600));
    // The group takes its date from the milestone inside it. The constraint belongs on that child
    // and not on the group.
    TaskArchiveData group = item(4, 3, 3, at(2024, 3, 7, 8), at(2024, 3, 7, 8), 0);
    group.childrens = {5};
    stored.tasks.push_back(group);
    TaskArchiveData child = item(5, 1, 4, at(2024, 3, 7, 8), at(2024, 3, 7, 8), 0);
    child.father = 4;
    stored.tasks.push_back(child);
    RelationArchiveData link;
    link.uniqueID = 0;
    link.from = 2;
    link.to = 3;
    stored.relations.push_back(link);
    Project* project = plan(document, false, stored);
    // Lets the model settle the dates first, so that the export sees an item's start as the plan
    // itself would have it.
    project->reloadDates();
    const MSPProject element = exported(*project, document.projectSettings());

    struct Case {
        qint64 uid;
        std::optional<qint64> constraint;
        std::optional<QString> date;
    };
    // The project starts on March 4 at 08:00. Item 1 starts two days later with no link to explain
    // it, so it gets constraint 4 with its start as the date. Item 2 already starts with the
    // project, and item 3 is held by its link from item 2.
    const Case cases[] = {
        {1, 4, QStringLiteral("2024-03-06T08:00:00")},
        {2, std::nullopt, std::nullopt},
        {3, std::nullopt, std::nullopt},
        {4, std::nullopt, std::nullopt},
        {5, 4, QStringLiteral("2024-03-07T08:00:00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        const MSPTask* task = taskWithUID(element, c.uid);
        ASSERT_TRUE(task);
        // Both sides are optional, so an expected empty value matches only a field that is really
        // absent.
        EXPECT_EQ(task->pConstraintType, c.constraint);
        EXPECT_EQ(task->pConstraintDate, c.date);
    }

    // Read back and dated again, every item keeps its start.
    InMemoryDocument again;
    Project* imported = MSPImport::importProject(element, &again);
    ASSERT_TRUE(imported);
    // This is what the constraints are for. Without them, items 1 and 5 would have nothing in the
    // file to keep them from being dated at the project's start again.
    expectSameLines(describe(*project), describe(*imported));
}

TEST_F(MSPExportTest, BackwardAnItemNothingHoldsKeepsItsEarlierFinishThroughAConstraint)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    // Direction 1 plans from the finish, so it is now the project's end that items move towards.
    stored.direction = 1;
    // Free at the end, free and early, and held by a link out of it.
    stored.tasks.push_back(item(1, 2, 0, at(2024, 3, 8, 8), at(2024, 3, 8, 17), 8 * 3600));
    stored.tasks.push_back(item(2, 2, 1, at(2024, 3, 6, 8), at(2024, 3, 6, 17), 8 * 3600));
    stored.tasks.push_back(item(3, 2, 2, at(2024, 3, 7, 8), at(2024, 3, 7, 17), 8 * 3600));
    RelationArchiveData link;
    link.uniqueID = 0;
    // The link leads out of item 3 into item 1. Planned backward, an item is held by what follows
    // it, so item 3 is the one held.
    link.from = 3;
    link.to = 1;
    stored.relations.push_back(link);
    Project* project = plan(document, false, stored);
    project->reloadDates();
    const MSPProject element = exported(*project, document.projectSettings());
    EXPECT_EQ(element.pScheduleFromStart, 0);
    const MSPTask* early = taskWithUID(element, 2);
    ASSERT_TRUE(early);
    // Constraint 7 with the finish as its date mirrors the 4 used when planning forward. The
    // project ends on March 8 at 17:00 and this item two days earlier, with no link to explain the
    // gap.
    EXPECT_EQ(early->pConstraintType, 7);
    EXPECT_EQ(early->pConstraintDate, QStringLiteral("2024-03-06T17:00:00"));
    // Item 1 ends with the project and item 3 is held by its link, so neither needs a constraint.
    for (const qint64 uid : {1, 3}) {
        SCOPED_TRACE(uid);
        const MSPTask* held = taskWithUID(element, uid);
        ASSERT_TRUE(held);
        EXPECT_FALSE(held->pConstraintType);
    }

    InMemoryDocument again;
    Project* imported = MSPImport::importProject(element, &again);
    ASSERT_TRUE(imported);
    expectSameLines(describe(*project), describe(*imported));
}

TEST_F(MSPExportTest, AFailedExportIsReportedAndLeavesNoFileBehind)
{
    InMemoryDocument document;
    Project* project = plan(document, false);
    QTemporaryDir folder;
    // The folder in this path does not exist, so the file cannot be created there.
    const QString missing = folder.filePath(QStringLiteral("no such folder/plan.xml"));
    MSPLog log;
    const MSPExport::Result failed = MSPExport::exportToFile(*project, document.projectSettings(), missing, &log);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    // The caller gets the reason in the result, and the same words stand in the log.
    EXPECT_TRUE(log.lines().contains(failed.error));
    EXPECT_FALSE(QFile::exists(missing));

    const QString path = folder.filePath(QStringLiteral("plan.xml"));
    {
        // The block closes the older file before the export has to replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older plan");
    }
    const MSPExport::Result written = MSPExport::exportToFile(*project, document.projectSettings(), path);
    EXPECT_TRUE(written.ok) << written.error.toStdString();
    const MSPXmlReadResult read = MSPXml::read(MSPTestData::contents(path));
    ASSERT_TRUE(read.project) << read.message.toStdString();
    // The summary task and three items: the older text was replaced as a whole, not added to.
    EXPECT_EQ(read.project->pTasks->pTask.size(), 4u);
    // The folder holds the finished file and nothing else, so no temporary file may be left beside
    // it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.xml")});
}

TEST_F(MSPExportTest, ANewPlanAndARichPlanExportAsTheSchemaRequires)
{
    if (!canValidate())
        GTEST_SKIP() << "xmllint or the MSPDI schema is not available";
    InMemoryDocument fresh;
    // A plan with only the defaults has hardly any content, which tests that collections with
    // little or nothing in them are still valid.
    Project* project = Project::initWithDefaultsAndTitle(QStringLiteral("New plan"), fresh.projectSettings(), &fresh);
    ASSERT_TRUE(project);
    QString output;
    EXPECT_TRUE(schemaAccepts(MSPExport::exportData(*project, fresh.projectSettings()), &output))
        << output.toStdString();

    InMemoryDocument rich;
    ProjectArchiveData stored;
    ResourceArchiveData person;
    person.uniqueID = 0;
    // The ampersand here and the angle brackets in the notes have to be escaped, or the text would
    // not be XML at all.
    person.title = QStringLiteral("Ann & Bob");
    person.notes = QStringLiteral("<both>");
    person.costToUse = 3;
    person.tasks = {0};
    stored.resources.push_back(person);
    stored.resourcesOrder = {0};
    // The id 0 is used for an item, a resource and a link at once, so the shifted UIDs are
    // validated too.
    TaskArchiveData task = item(0, 2, 0, at(2024, 3, 5, 8), at(2024, 3, 5, 17), 8 * 3600);
    task.resourcesKeys = {0};
    task.resourcesValues = {50};
    task.comlited = 40;
    task.taskCost = 7;
    stored.tasks.push_back(task);
    stored.tasks.push_back(item(1, 1, 1, at(2024, 3, 6, 8), at(2024, 3, 6, 8), 0));
    RelationArchiveData link;
    link.uniqueID = 0;
    link.from = 0;
    link.to = 1;
    link.type = 2;
    // A lead of an hour, giving a negative lag in the file.
    link.connectionTimeBuffer = -3600;
    stored.relations.push_back(link);
    Project* richPlan = plan(rich, true, stored);
    EXPECT_TRUE(schemaAccepts(MSPExport::exportData(*richPlan, rich.projectSettings()), &output))
        << output.toStdString();
}

TEST_F(MSPExportTest, AGeneratedPlanComesBackTheSameThroughExportAndImport)
{
    // Chains of links of every type with lags, nested groups, milestones,
    // pinned and free items, people and materials on several calendars.
    InMemoryDocument document;
    ProjectArchiveData stored;
    CalendarArchiveData standard;
    standard.uniqueID = 1;
    standard.title = QStringLiteral("Standard");
    standard.isBaseCalendar = true;
    // Unlike the calendar in the test above, this one gives its days off as well, so that the week
    // reads back with the same seven entries.
    for (qint64 day = 1; day <= 7; ++day) {
        WeekDayArchiveData weekDay;
        weekDay.dayType = day;
        weekDay.isDayWorking = day != 1 && day != 7;
        if (weekDay.isDayWorking)
            weekDay.workingTimes = {{DateComponents::timeOfDay(8, 0, 0), DateComponents::timeOfDay(12, 0, 0)},
                                    {DateComponents::timeOfDay(13, 0, 0), DateComponents::timeOfDay(17, 0, 0)}};
        standard.workWeekDays.push_back(weekDay);
    }
    ExceptionArchiveData easter;
    easter.title = QStringLiteral("Easter");
    easter.fromDate = at(2024, 3, 29);
    easter.toDate = DateHelper::endOfDay(at(2024, 4, 1));
    standard.workExceptions.push_back(easter);
    CalendarArchiveData late;
    late.uniqueID = 2;
    late.title = QStringLiteral("Late shift");
    late.isBaseCalendar = false;
    late.baseCalendarID = 1;
    // The only day this calendar sets. Its other days come from the base, and the shift until
    // 23:59:59 also tests the end of the day.
    WeekDayArchiveData friday;
    friday.dayType = 6;
    friday.isDayWorking = true;
    friday.workingTimes = {{DateComponents::timeOfDay(14, 0, 0), DateComponents::timeOfDay(23, 59, 59)}};
    late.workWeekDays.push_back(friday);
    stored.calendars = std::vector<CalendarArchiveData>{standard, late};
    stored.calendarUID = 1;
    stored.calendarCurID = 3;
    // Resources 0 to 2 are people with 50, 75 and 100 units, and 3 is a material with none. The
    // people use calendars 1, 2 and 1 in turn, while the material has no calendar.
    for (qint64 r = 0; r < 4; ++r) {
        ResourceArchiveData resource;
        resource.uniqueID = r;
        resource.typeR = r == 3 ? 2 : 1;
        resource.title = QStringLiteral("Resource %1").arg(r);
        resource.unit = r == 3 ? 0 : 50 + 25 * r;
        resource.costToUse = 1.5 * r;
        resource.costPerHour = 10 * r;
        resource.calendarID = r == 3 ? std::nullopt : std::optional<qint64>(1 + r % 2);
        stored.resources.push_back(resource);
        stored.resourcesOrder.push_back(r);
    }
    qint64 row = 0;
    qint64 nextLink = 0;
    for (qint64 g = 0; g < 5; ++g) {
        // Groups have the ids 100 to 500 and their children follow each one, such as 101 to 108,
        // so no id can occur twice.
        const qint64 groupID = 100 * (g + 1);
        TaskArchiveData group = item(groupID, 3, row++, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 0);
        group.title = QStringLiteral("Phase %1").arg(g);
        // The position is kept and not a reference, because adding the children may move the whole
        // list in memory.
        const std::size_t groupAt = stored.tasks.size();
        stored.tasks.push_back(group);
        for (qint64 i = 1; i <= 8; ++i) {
            const qint64 id = groupID + i;
            // The fourth and eighth child of each group are milestones, the rest tasks.
            const int type = i % 4 == 0 ? 1 : 2;
            TaskArchiveData child = item(id, type, row++, at(2024, 3, 4, 8), at(2024, 3, 4, 17),
                                         type == 1 ? 0 : 3600.0 * double(4 + i));
            child.father = groupID;
            // Spreads the shares done over uneven values from 0 to 100: child 1 has 13 percent,
            // and child 8 has 104 % 101 = 3.
            child.comlited = double((i * 13) % 101);
            child.taskCost = double(i) / 4;
            child.fixedTaskType = quint64(i % 2);
            if (i == 5) {
                // Pinned a week in.
                child.isStartDateConstant = true;
                child.startDate = at(2024, 3, 11, 9);
            }
            // Each task has one resource, found by (g + i) % 4, so people and the material take
            // turns across the groups. Milestones have none.
            if (type == 2) {
                child.resourcesKeys = {(g + i) % 4};
                child.resourcesValues = {(g + i) % 4 == 3 ? 7.0 : 100.0};
            }
            stored.tasks[groupAt].childrens.push_back(id);
            stored.tasks.push_back(child);
            // Each child follows the one before it. The fifth is pinned to a date instead, which
            // splits a group into two chains, 1 to 4 and 5 to 8.
            if (i > 1 && i != 5) {
                RelationArchiveData link;
                link.uniqueID = nextLink++;
                link.from = id - 1;
                link.to = id;
                link.type = i % 4;
                // Gives ten minutes of lead, nothing or ten minutes of lag: child 3 has -600,
                // child 4 has 0 and child 2 has 600. These are whole numbers of 6-second units, so
                // they survive the format exactly.
                link.connectionTimeBuffer = 600.0 * double((i % 3) - 1);
                stored.relations.push_back(link);
            }
        }
        // Each phase also follows the phase before it, which tests links between groups.
        if (g > 0) {
            RelationArchiveData link;
            link.uniqueID = nextLink++;
            link.from = groupID - 100;
            link.to = groupID;
            stored.relations.push_back(link);
        }
    }
    // Fills in each item's own list of links once all of them exist, so that both ends agree with
    // the list of relations.
    for (RelationArchiveData& link : stored.relations) {
        for (TaskArchiveData& task : stored.tasks) {
            if (task.uniqueID == link.from || task.uniqueID == link.to)
                task.relations.push_back(link.uniqueID);
        }
    }
    // The resources' lists of tasks are worked out from the tasks, so the two sides cannot differ.
    for (ResourceArchiveData& resource : stored.resources) {
        for (const TaskArchiveData& task : stored.tasks) {
            if (std::find(task.resourcesKeys.begin(), task.resourcesKeys.end(), resource.uniqueID)
                != task.resourcesKeys.end())
                resource.tasks.push_back(task.uniqueID);
        }
    }
    Project* project = plan(document, false, stored);
    // Dated as the model dates them, as a user's plan is.
    project->refreshAllTasks();
    // Without settled dates the comparison would fail for the wrong reason: the imported plan is
    // dated by the model, and the stored dates here are only rough.
    project->reloadDates();

    const QByteArray text = MSPExport::exportData(*project, document.projectSettings());
    InMemoryDocument again;
    MSPLog log;
    Project* imported = MSPImport::importData(text, QStringLiteral("plan.xml"), &again, &log);
    ASSERT_TRUE(imported) << log.lines().join(u'\n').toStdString();
    // The description covers the plan as a whole, so a field lost on the way shows up as a
    // differing line.
    expectSameLines(describe(*project), describe(*imported));
}

TEST_F(MSPExportTest, EverySampleFileComesBackTheSameThroughExportAndImportAndItsExportIsValid)
{
    const QStringList files = MSPTestData::files();
    if (files.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files at " << MSPTestData::folder().toStdString();
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        InMemoryDocument first;
        MSPLog log;
        Project* imported = MSPImport::importData(MSPTestData::contents(path), path, &first, &log);
        ASSERT_TRUE(imported) << log.lines().join(u'\n').toStdString();
        // The plan from the first import is the measure, not the file. What the import itself does
        // not take over is no concern of this test.
        const QByteArray text = MSPExport::exportData(*imported, first.projectSettings());
        if (canValidate()) {
            QString output;
            EXPECT_TRUE(schemaAccepts(text, &output)) << output.toStdString();
        }
        InMemoryDocument second;
        Project* again = MSPImport::importData(text, path, &second, &log);
        ASSERT_TRUE(again) << log.lines().join(u'\n').toStdString();
        // Export and import must be stable: the second import has to describe the same plan as the
        // first.
        expectSameLines(describe(*imported), describe(*again));
    }
}

TEST_F(MSPExportTest, TextsLongerThanTheFormatAllowsAreCutToItsLimitsAndTheResultSaysSo)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    // 300 groups, each inside the one before: outline numbers of up to 599
    // characters. Last, a task with a name of 100,000 characters.
    constexpr qint64 Depth = 300;
    // The group at `level` has the id level + 1, and its parent is the one before it, whose id is
    // `level`. The first has -1 for no parent. The child of the last group, id 301, is the task
    // added below.
    for (qint64 level = 0; level < Depth; ++level) {
        TaskArchiveData group = item(level + 1, 3, level, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600);
        group.father = level == 0 ? -1 : level;
        group.childrens = {level + 2};
        stored.tasks.push_back(group);
    }
    TaskArchiveData deepest = item(Depth + 1, 2, Depth, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600);
    deepest.father = Depth;
    deepest.title = QString(100'000, u'n');
    stored.tasks.push_back(deepest);
    CalendarArchiveData standard;
    standard.uniqueID = 1;
    standard.title = QString(600, u'c');
    standard.isBaseCalendar = true;
    ExceptionArchiveData holiday;
    holiday.title = QString(700, u'h');
    holiday.fromDate = at(2024, 3, 6);
    holiday.toDate = DateHelper::endOfDay(at(2024, 3, 6));
    standard.workExceptions.push_back(holiday);
    stored.calendars = std::vector<CalendarArchiveData>{standard};
    stored.calendarUID = 1;
    stored.calendarCurID = 2;
    ResourceArchiveData person;
    person.typeR = 1;
    person.uniqueID = 1;
    // One character over the limit, the smallest excess that has to be cut.
    person.title = QString(513, u'r');
    stored.resources.push_back(person);
    stored.resourcesOrder = {1};
    Project* project = plan(document, false, stored);
    project->setTitle(QString(100'000, u't'));
    // Makes sure the plan is deep enough to matter. At depth 301 the number has 301 digits and 300
    // dots, 601 characters in all.
    ASSERT_GT(project->taskFromIDInt(Depth + 1)->WBSString().size(), 512);

    MSPExport::Result written;
    MSPLog log;
    QByteArray text;
    const MSPProject element = exportedToFile(*project, document.projectSettings(), &written, &log, &text);
    ASSERT_TRUE(element.pTasks);
    const MSPTask* deepestElement = taskWithUID(element, Depth + 1);
    ASSERT_TRUE(deepestElement);
    const MSPCalendar& calendar = element.pCalendars->pCalendar.at(0);

    // One text that is too long: what was written, what it was in full, the limit, and how the
    // note names it.
    struct Case {
        const char* what;
        std::optional<QString> written;
        QString whole;
        qsizetype limit;
        // The words the result's note names the cut by.
        QString named;
    };
    // The resource is at index 1, because index 0 is the format's default resource.
    const Case cases[] = {
        {"project title", element.pTitle, project->title(), 512, QStringLiteral("Project Title")},
        {"task name", deepestElement->pName, deepest.title, 512, QStringLiteral("Task Name")},
        {"outline number", deepestElement->pOutlineNumber, project->taskFromIDInt(Depth + 1)->WBSString(), 512,
         QStringLiteral("Task OutlineNumber")},
        {"calendar name", calendar.pName, *standard.title, 512, QStringLiteral("Calendar Name")},
        {"exception name", calendar.pExceptions->pException.at(0).pName, *holiday.title, 512,
         QStringLiteral("Exception Name")},
        {"resource name", element.pResources->pResource.at(1).pName, person.title, 512,
         QStringLiteral("Resource Name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.written);
        EXPECT_EQ(c.written->size(), c.limit);
        // The text must be cut at its end only. A shortened text with dots added or a part left
        // out in the middle would fail.
        EXPECT_TRUE(c.whole.startsWith(*c.written));
        // The space after the name keeps a longer name that begins the same way from matching.
        const auto note = std::find_if(written.notes.begin(), written.notes.end(),
                                       [&](const QString& line) { return line.contains(c.named + u' '); });
        ASSERT_NE(note, written.notes.end()) << written.notes.join(u'\n').toStdString();
        EXPECT_TRUE(note->contains(QString::number(c.limit))) << note->toStdString();
        // What the result tells the caller has to stand in the log word for word.
        EXPECT_TRUE(log.lines().contains(*note));
    }
    // Every group below level 256 has an outline number past the limit.
    const auto outlineNote = std::find_if(written.notes.begin(), written.notes.end(), [](const QString& line) {
        return line.contains(QStringLiteral("Task OutlineNumber "));
    });
    ASSERT_NE(outlineNote, written.notes.end());
    // A number at depth n has 2n - 1 characters, so it passes 512 from depth 257 on. That makes 44
    // groups, 257 to 300, and the task below them.
    EXPECT_TRUE(outlineNote->startsWith(QStringLiteral("45 "))) << outlineNote->toStdString();
    // The outline itself comes back whole: it is read from the levels.
    InMemoryDocument again;
    Project* imported = MSPImport::importData(text, QStringLiteral("long.xml"), &again, &log);
    ASSERT_TRUE(imported);
    // The cut outline numbers of the deepest items are all the same, so a parent found through
    // them would be wrong.
    EXPECT_EQ(imported->taskFromIDInt(Depth + 1)->father(), Depth);
}

TEST_F(MSPExportTest, ACutCountsCharactersAsTheFormatDoesAndNeverSplitsOne)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    // Characters that are dropped must not count towards the limit. The case that uses them has
    // 514 units before and exactly 512 after, so it is not cut.
    const QString control = QString(QChar(1)) + QChar(2); // left out of any XML text
    struct Case {
        const char* what;
        QString name;
        QString written;
    };
    // An emoji counts as one character, so 512 of them fit although they take 1024 UTF-16 units.
    // In the case with a pair across the limit, the emoji is the 512th character and stays whole,
    // and only the b is lost.
    const Case cases[] = {
        {"at the limit", QString(512, u'a'), QString(512, u'a')},
        {"one past it", QString(513, u'a'), QString(512, u'a')},
        {"pairs at the limit", smile.repeated(512), smile.repeated(512)},
        {"pairs past it", smile.repeated(513), smile.repeated(512)},
        {"a pair across it", QString(511, u'a') + smile + u'b', QString(511, u'a') + smile},
        {"at the limit once what XML cannot hold is out", QString(510, u'a') + control + QStringLiteral("bc"),
         QString(510, u'a') + QStringLiteral("bc")},
    };
    InMemoryDocument document;
    ProjectArchiveData stored;
    qint64 id = 1;
    for (const Case& c : cases) {
        // The ids run in the order of the cases, which lets the loop further down find each item
        // again by counting.
        TaskArchiveData task = item(id, 2, id - 1, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 8 * 3600);
        task.title = c.name;
        stored.tasks.push_back(task);
        ++id;
    }
    Project* project = plan(document, false, stored);
    MSPExport::Result written;
    const MSPProject element = exportedToFile(*project, document.projectSettings(), &written);
    ASSERT_TRUE(element.pTasks);
    id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MSPTask* task = taskWithUID(element, id++);
        ASSERT_TRUE(task);
        ASSERT_TRUE(task->pName);
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(task->pName->toStdString(), c.written.toStdString());
    }
    // The cuts of one kind share a single note, which begins with their number. Three of the six
    // names are too long.
    ASSERT_EQ(written.notes.size(), 1) << written.notes.join(u'\n').toStdString();
    EXPECT_TRUE(written.notes[0].startsWith(QStringLiteral("3 Task Name "))) << written.notes[0].toStdString();

    // Nothing cut, nothing said.
    project->taskFromIDInt(2)->setTitle(QStringLiteral("Short"));
    // Items 2, 4 and 5 are the three that were cut. Shortening them leaves only names that fit.
    project->taskFromIDInt(4)->setTitle(QStringLiteral("Short"));
    project->taskFromIDInt(5)->setTitle(QStringLiteral("Short"));
    MSPExport::Result fitting;
    exportedToFile(*project, document.projectSettings(), &fitting);
    EXPECT_TRUE(fitting.notes.isEmpty()) << fitting.notes.join(u'\n').toStdString();
}

TEST_F(MSPExportTest, TheProjectFinishIsNeverBeforeItsStartAndTheDateScheduledFromStands)
{
    // The dates a plan is given and the texts expected for both ends. When the finish lies before
    // the start, the date the plan is scheduled from is kept and the other one moves onto it.
    struct Case {
        const char* what;
        Direction direction;
        double start;
        double end;
        QString startText;
        QString finishText;
    };
    const Case cases[] = {
        {"forward", Direction::Forward, at(2024, 3, 4, 8), at(2024, 3, 8, 17), QStringLiteral("2024-03-04T08:00:00"),
         QStringLiteral("2024-03-08T17:00:00")},
        {"forward, finish first", Direction::Forward, at(2024, 3, 4, 8), at(2024, 2, 1, 17),
         QStringLiteral("2024-03-04T08:00:00"), QStringLiteral("2024-03-04T08:00:00")},
        {"backward, finish first", Direction::Backward, at(2024, 3, 4, 8), at(2024, 2, 1, 17),
         QStringLiteral("2024-02-01T17:00:00"), QStringLiteral("2024-02-01T17:00:00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InMemoryDocument document;
        Project* project = plan(document, false);
        project->setDirection(c.direction);
        // Set on the project and not in the stored data, because plan() overwrites both dates
        // there.
        project->setStartDate(c.start);
        project->setEndDate(c.end);
        const MSPProject element = exported(*project, document.projectSettings());
        EXPECT_EQ(element.pStartDate, c.startText);
        EXPECT_EQ(element.pFinishDate, c.finishText);
        // The summary task has to show the corrected dates too and not the plan's own.
        const MSPTask& summary = element.pTasks->pTask.at(0);
        EXPECT_EQ(summary.pStart, c.startText);
        EXPECT_EQ(summary.pFinish, c.finishText);
    }
}

TEST_F(MSPExportTest, APlanWithDatesPastTheFormsYearsStillExportsAsTheSchemaRequires)
{
    if (!canValidate())
        GTEST_SKIP() << "xmllint or the MSPDI schema is not available";
    InMemoryDocument document;
    ProjectArchiveData stored;
    // The end of 1e300 is far beyond a 64-bit integer, so it cannot simply be converted to one.
    // The start lies far in the other direction.
    stored.tasks.push_back(item(1, 2, 0, -1e12, 1e300, 8 * 3600));
    stored.tasks.push_back(item(2, 1, 1, -6.4e10, -6.4e10, 0));
    Project* project = plan(document, false, stored);
    project->setEndDate(2.6e11);
    QString output;
    // Only validity is checked. Which dates take the place of those the format cannot express is
    // not fixed here.
    EXPECT_TRUE(schemaAccepts(MSPExport::exportData(*project, document.projectSettings()), &output))
        << output.toStdString();
}

TEST_F(MSPExportTest, EveryExceptionOfEveryCalendarIsWrittenOverItsWholePeriod)
{
    InMemoryDocument document;
    ProjectArchiveData stored;
    // One exception with the texts and the number of days expected. Both ends count: December 24
    // to 31 is 8 days, and 2020 to 2030 is 11 * 365 + 3 leap days = 4018.
    struct Case {
        const char* what;
        double from;
        double to;
        QString fromText;
        QString toText;
        qint64 days;
    };
    // Far before the plan, around it for years, and far after it.
    const Case cases[] = {
        {"long before", at(1990, 1, 1), at(1990, 1, 1), QStringLiteral("1990-01-01T00:00:00"),
         QStringLiteral("1990-01-01T23:59:59"), 1},
        {"years around", at(2020, 1, 1), at(2030, 12, 31), QStringLiteral("2020-01-01T00:00:00"),
         QStringLiteral("2030-12-31T23:59:59"), 4018},
        {"long after", at(2199, 12, 24), at(2199, 12, 31), QStringLiteral("2199-12-24T00:00:00"),
         QStringLiteral("2199-12-31T23:59:59"), 8},
    };
    std::vector<CalendarArchiveData> calendars;
    // The second calendar builds on the first but has the same exceptions itself. They must be
    // written for both and not left out as already given by the base.
    for (qint64 uid = 1; uid <= 2; ++uid) {
        CalendarArchiveData calendar;
        calendar.uniqueID = uid;
        calendar.title = QStringLiteral("Calendar %1").arg(uid);
        calendar.isBaseCalendar = uid == 1;
        if (uid == 2)
            calendar.baseCalendarID = 1;
        for (const Case& c : cases) {
            ExceptionArchiveData exception;
            exception.title = QString::fromUtf8(c.what);
            exception.fromDate = c.from;
            // Stored up to the last second of the last day, which is what the expected end of
            // 23:59:59 shows.
            exception.toDate = DateHelper::endOfDay(c.to);
            calendar.workExceptions.push_back(exception);
        }
        calendars.push_back(calendar);
    }
    stored.calendars = calendars;
    stored.calendarUID = 1;
    stored.calendarCurID = 3;
    Project* project = plan(document, false, stored);
    const MSPProject element = exported(*project, document.projectSettings());
    ASSERT_EQ(element.pCalendars->pCalendar.size(), 2u);
    for (const MSPCalendar& calendar : element.pCalendars->pCalendar) {
        SCOPED_TRACE(calendar.pName->toStdString());
        ASSERT_TRUE(calendar.pExceptions);
        // One element for each exception, in the stored order. Eleven years are a single period
        // and are not split into days.
        ASSERT_EQ(calendar.pExceptions->pException.size(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            const MSPException& exception = calendar.pExceptions->pException[i];
            EXPECT_EQ(exception.pName, QString::fromUtf8(c.what));
            EXPECT_EQ(exception.pTimePeriod->pFromDate, c.fromText);
            EXPECT_EQ(exception.pTimePeriod->pToDate, c.toText);
            EXPECT_EQ(exception.pOccurrences, c.days);
            EXPECT_EQ(exception.pType, 1);
            // The number of occurrences is for information only. The flag says that the end date
            // decides.
            EXPECT_EQ(exception.pEnteredByOccurrences, 0);
        }
    }
    // Read back, every calendar keeps them all, however far from the plan.
    // (The week, empty here, is the import's to repair.)
    InMemoryDocument again;
    Project* imported = MSPImport::importProject(element, &again);
    ASSERT_TRUE(imported);
    // Keeps only the lines about exceptions, so a difference in the week cannot fail the
    // comparison.
    const auto exceptions = [](const CVCalendar& calendar, const Project& owner) {
        return describeCalendar(calendar, owner).filter(QRegularExpression(QStringLiteral("^exception ")));
    };
    for (qint64 uid = 1; uid <= 2; ++uid) {
        SCOPED_TRACE(uid);
        const CVCalendar* before = project->calendaFromID(uid, false);
        const CVCalendar* after = imported->calendaFromID(uid, false);
        ASSERT_TRUE(before && after);
        // Two empty lists would also be equal, so the count is checked first.
        ASSERT_EQ(exceptions(*before, *project).size(), 3);
        expectSameLines(exceptions(*before, *project), exceptions(*after, *imported));
    }
}

TEST_F(MSPExportTest, TheProjectSummaryTaskCarriesTheFormatsFixedValuesAndThePlansDates)
{
    InMemoryDocument document;
    Project* project = plan(document, false);
    // The title is set so that it could show up, yet the list of names below has no Name: the
    // summary task is written without one.
    project->setTitle(QStringLiteral("Kitchen"));
    QByteArray text;
    exported(*project, document.projectSettings(), &text);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_buffer(text.constData(), size_t(text.size())));
    // The summary task is the first Task, in front of the items.
    const pugi::xml_node summary = xml.document_element().child("Tasks").child("Task");
    // Names and values are gathered side by side, so position i in one belongs to position i in
    // the other. Both are compared in full, and an added, missing or moved element fails the test.
    QStringList names;
    QStringList values;
    for (pugi::xml_node child = summary.first_child(); child; child = child.next_sibling()) {
        names << QString::fromUtf8(child.name());
        values << QString::fromUtf8(child.text().get());
    }
    // In the schema's order; Active and Manual are not in the schema files
    // are checked against.
    EXPECT_EQ(names, (QStringList{"UID", "ID", "Type", "IsNull", "OutlineLevel", "Priority", "Start", "Finish",
                                  "Duration", "Work", "Milestone", "Summary", "ActualWork", "RemainingWork",
                                  "LevelingCanSplit", "IgnoreResourceCalendar"}));
    // Start and finish are the plan's dates. The duration and remaining work of 8 hours are fixed
    // and are not worked out from them, as the plan spans five days.
    EXPECT_EQ(values, (QStringList{"0", "0", "0", "0", "0", "500", "2024-03-04T08:00:00", "2024-03-08T17:00:00",
                                   "PT8H0M0S", "PT0H0M0S", "0", "1", "PT0H0M0S", "PT8H0M0S", "1", "1"}));
}
