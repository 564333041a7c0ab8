/*
 * Imports a plan for two people whose shifts don't overlap and compares its costs with figures
 * worked out by hand, first in the model, then in the saved and reopened document and its HTML
 * reports. The shifts, units, rates and dates in the XML were fitted to each other, so a change to
 * one of them means working out the expected costs in both tests again. The fixture writes the XML
 * to a file, imports it and finds items and resources by title. Amounts shown as text are compared
 * through the document's own currency format.
 */
#include "XMLProjectDocument.h"

#include "DateHelper.h"

#include "DocumentFixture.h"
#include "HTMLCreator.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "TaskProtocolMTG.h"

#include <gtest/gtest.h>

#include <memory>

// What a plan read from an MSPDI file costs: each person is paid for the
// hours they work on a task (their share of their own working time in it)
// and their cost per use; tasks, groups, resources, the plan and the reports
// show those figures, not the ones the file carries.

namespace {

// One unbroken stretch on each of days 2 to 6, Monday to Friday; Sunday (1) and Saturday (7) are
// days off without times. The two calls below give days of 8 and of 4 hours.
QByteArray weekOf(const QByteArray& from, const QByteArray& to)
{
    QByteArray week;
    for (int day = 1; day <= 7; ++day) {
        const bool working = day != 1 && day != 7;
        week += "<WeekDay><DayType>" + QByteArray::number(day) + "</DayType><DayWorking>" + (working ? "1" : "0")
            + "</DayWorking>";
        if (working)
            week += "<WorkingTimes><WorkingTime><FromTime>" + from + "</FromTime><ToTime>" + to
                + "</ToTime></WorkingTime></WorkingTimes>";
        week += "</WeekDay>";
    }
    return week;
}

// Dana works 08:00-16:00 at half time, 10 an hour and 30 a use; Lee works
// 18:00-22:00 full time at 20 an hour. "Both" runs 24 hours of their joint
// time from Tuesday 08:00 to Wednesday 22:00: Dana works 16 of them at half
// time (8 hours), Lee 8. "Alone" is Dana's for one day at full time. The
// file's dates are those the calendars give, so nothing moves on reading;
// every cost figure in it is a stale 999.
QByteArray twoShiftPlan()
{
    // Cost and CostPerUse are written in hundredths, the hourly rate in whole units: 3000 is 30 a
    // use and 99900 is the stale 999, while a StandardRate of 10 is 10 an hour. Tuesday and
    // Wednesday each hold 8 day hours and 4 evening hours, which makes the 24 hours of "Both"; its
    // 16 hours of Work are 16 x 0.5 + 8 x 1. Lee has no CostPerUse, so only hours count there.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\">"
           "<Title>Shifts</Title><StartDate>2024-03-05T08:00:00</StartDate><CalendarUID>1</CalendarUID><Calendars>"
           "<Calendar><UID>1</UID><Name>Day</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
        + weekOf("08:00:00", "16:00:00")
        + "</WeekDays></Calendar><Calendar><UID>2</UID><Name>Evening</Name><IsBaseCalendar>1</IsBaseCalendar>"
          "<WeekDays>"
        + weekOf("18:00:00", "22:00:00")
        + "</WeekDays></Calendar><Calendar><UID>3</UID><Name>Dana</Name><IsBaseCalendar>0</IsBaseCalendar>"
          "<BaseCalendarUID>1</BaseCalendarUID></Calendar><Calendar><UID>4</UID><Name>Lee</Name>"
          "<IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>2</BaseCalendarUID></Calendar></Calendars><Tasks>"
          "<Task><UID>1</UID><ID>1</ID><Name>Phase</Name><Summary>1</Summary><OutlineLevel>1</OutlineLevel>"
          "<Cost>99900</Cost></Task>"
          "<Task><UID>2</UID><ID>2</ID><Name>Both</Name><Type>1</Type><OutlineLevel>2</OutlineLevel>"
          "<Start>2024-03-05T08:00:00</Start><Finish>2024-03-06T22:00:00</Finish><Duration>PT24H0M0S</Duration><Work>PT16H0M0S</Work><Cost>99900</Cost></Task>"
          "<Task><UID>3</UID><ID>3</ID><Name>Alone</Name><Type>1</Type><OutlineLevel>2</OutlineLevel>"
          "<Start>2024-03-05T08:00:00</Start><Finish>2024-03-05T16:00:00</Finish><Duration>PT8H0M0S</Duration><Work>PT8H0M0S</Work><Cost>99900</Cost></Task>"
          "</Tasks><Resources>"
          "<Resource><UID>1</UID><ID>1</ID><Name>Dana</Name><Type>1</Type><CalendarUID>3</CalendarUID>"
          "<StandardRate>10</StandardRate><CostPerUse>3000</CostPerUse><Cost>99900</Cost></Resource>"
          "<Resource><UID>2</UID><ID>2</ID><Name>Lee</Name><Type>1</Type><CalendarUID>4</CalendarUID>"
          "<StandardRate>20</StandardRate><Cost>99900</Cost></Resource>"
          "</Resources><Assignments>"
          "<Assignment><UID>1</UID><TaskUID>2</TaskUID><ResourceUID>1</ResourceUID><Units>0.5</Units>"
          "<Cost>99900</Cost></Assignment>"
          "<Assignment><UID>2</UID><TaskUID>2</TaskUID><ResourceUID>2</ResourceUID><Units>1</Units>"
          "<Cost>99900</Cost></Assignment>"
          "<Assignment><UID>3</UID><TaskUID>3</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units>"
          "<Cost>99900</Cost></Assignment>"
          "</Assignments></Project>";
}

// Holds the steps both tests share: getting the plan in through a real file, and looking things up
// by the titles written in twoShiftPlan(). The lookups give null for an unknown title, so a title
// changed in the XML has to be changed in the tests as well.
class ImportedCostsTest : public DocumentTest {
protected:
    std::unique_ptr<CVDocument> imported()
    {
        const QString file = path(QStringLiteral("shifts.xml"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(twoShiftPlan());
        // The file must be closed before it is imported, or its last part might still be in the
        // buffer.
        out.close();
        XMLProjectDocument::ImportResult result = XMLProjectDocument::importFile(file, QStringLiteral("Untitled"));
        // Only recorded here, since ASSERT can't be used in a function that returns a value; the
        // tests assert on the document they get.
        EXPECT_TRUE(result.document) << result.error.toStdString();
        return std::move(result.document);
    }

    static TaskProtocolMTG* item(CVDocument& document, const QString& title)
    {
        for (TaskProtocolMTG* each : document.project()->items()) {
            if (each->title() == title)
                return each;
        }
        return nullptr;
    }

    static ResourcesProtocolGSME* resource(CVDocument& document, const QString& title)
    {
        for (qint64 id : document.project()->resourcesOrder()) {
            // The order holds ids, not objects, so each is looked up, and an id that leads to no
            // resource is passed over.
            ResourcesProtocolGSME* each = document.project()->resourceFromID(id);
            if (each && each->resourceTitle() == title)
                return each;
        }
        return nullptr;
    }

    // Amounts go through the currency settings of the document under test, so the expected text
    // follows its symbol, separators and decimals instead of fixing them here.
    static QString cost(CVDocument& document, double amount)
    {
        return document.projectSettings()->currency().stringLikeCostFromDouble(amount);
    }
};

} // namespace

TEST_F(ImportedCostsTest, EachPersonIsPaidForTheirOwnHoursInATaskTheyShareAcrossCalendars)
{
    std::unique_ptr<CVDocument> document = imported();
    ASSERT_TRUE(document);
    TaskProtocolMTG* both = item(*document, QStringLiteral("Both"));
    TaskProtocolMTG* alone = item(*document, QStringLiteral("Alone"));
    ResourcesProtocolGSME* dana = resource(*document, QStringLiteral("Dana"));
    ResourcesProtocolGSME* lee = resource(*document, QStringLiteral("Lee"));
    ASSERT_TRUE(both && alone && dana && lee);
    // Every cost below follows from this length and end. If reading had moved the task, the cost
    // figures would mean nothing, so the test stops here.
    ASSERT_EQ(both->duration(), 24 * 3600.0);
    ASSERT_EQ(both->endDate(), DateHelper::dateFrom(2024, 3, 6, 22));

    // The people's work adds up to the task's effort.
    EXPECT_EQ(both->assigmentEffortForResource(dana->resourceID()), 8 * 3600.0);
    // Lee's 18:00 to 22:00 falls on both evenings in full: 2 x 4 hours at full time. Dana's 16 day
    // hours at half time come to the same 8, so only the rates and the cost per use tell their pay
    // apart.
    EXPECT_EQ(both->assigmentEffortForResource(lee->resourceID()), 8 * 3600.0);
    EXPECT_EQ(both->effort(), 16 * 3600.0);
    EXPECT_EQ(alone->assigmentEffortForResource(dana->resourceID()), 8 * 3600.0);

    // The actual costs are all read while the table is built; the loop then compares them, so one
    // wrong figure doesn't hide the others and each failure carries its name.
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    // Dana: 8 h x 10 + half of 30 on "Both", 8 h x 10 + 30 on "Alone";
    // Lee: 8 h x 20.
    const Case cases[] = {
        {"Dana on Both", dana->costForTask(both->uniqueID()), 95.0},
        {"Lee on Both", lee->costForTask(both->uniqueID()), 160.0},
        {"Dana on Alone", dana->costForTask(alone->uniqueID()), 110.0},
        {"Dana's total", dana->totalCost(), 205.0},
        {"Lee's total", lee->totalCost(), 160.0},
        {"Both", both->totalCost(), 255.0},
        {"Alone", alone->totalCost(), 110.0},
        {"Phase", item(*document, QStringLiteral("Phase"))->totalCost(), 365.0},
    };
    // The sums build on each other: 80 + 15 = 95 and 80 + 30 = 110 make Dana's 205; 95 + 160 = 255
    // is "Both", and 255 + 110 = 365 is the group. A wrong share of the cost per use would thus
    // show in several rows at once.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
    // The plan's total equals that of its one top group. Adding the group and its tasks together
    // would give 730.
    EXPECT_EQ(document->project()->totalCostString(), cost(*document, 365.0));
}

TEST_F(ImportedCostsTest, TheFiguresSurviveSavingAndOpeningAndTheReportsShowThem)
{
    std::unique_ptr<CVDocument> document = imported();
    ASSERT_TRUE(document);
    QString error;
    const QString package = path(QStringLiteral("shifts.cvpx"));
    ASSERT_TRUE(document->saveAs(package, &error)) << error.toStdString();
    std::unique_ptr<CVDocument> reopened = CVDocument::open(package, &error);
    ASSERT_TRUE(reopened) << error.toStdString();

    // The document that was saved is checked beside the reopened one, so a difference between the
    // two passes points to saving or opening.
    for (CVDocument* each : {document.get(), reopened.get()}) {
        SCOPED_TRACE(each == document.get() ? "imported" : "reopened");
        EXPECT_DOUBLE_EQ(item(*each, QStringLiteral("Both"))->totalCost(), 255.0);
        EXPECT_DOUBLE_EQ(item(*each, QStringLiteral("Phase"))->totalCost(), 365.0);
        EXPECT_DOUBLE_EQ(resource(*each, QStringLiteral("Dana"))->totalCost(), 205.0);

        // The closing tag ties the figure to the end of a table cell, so a longer number that only
        // begins with the same digits doesn't match.
        const QString cell = QStringLiteral("%1</td>");
        const QString shortReport = HTMLCreator::taskShortReports(*each);
        const QString fullReport = HTMLCreator::taskFullReports(*each);
        const QString resourceReport = HTMLCreator::resourcesReports(*each);
        // The costs of "Both", "Alone" and the group, which the short and the full task report
        // must both show.
        for (double amount : {255.0, 110.0, 365.0}) {
            EXPECT_TRUE(shortReport.contains(cell.arg(cost(*each, amount)))) << amount;
            EXPECT_TRUE(fullReport.contains(cell.arg(cost(*each, amount)))) << amount;
        }
        // Dana's cost on each of the two tasks and their sum, then Lee's 160, which is the cost on
        // "Both" and the total alike.
        for (double amount : {95.0, 110.0, 205.0, 160.0})
            EXPECT_TRUE(resourceReport.contains(cell.arg(cost(*each, amount)))) << amount;
        // No stale figure from the file and no zero cost anywhere.
        for (const QString& report : {shortReport, fullReport, resourceReport}) {
            // 999 is what the file's 99900 reads as, so it would appear if a report took a cost
            // from the file instead of working it out.
            EXPECT_FALSE(report.contains(cell.arg(cost(*each, 999.0))));
            // Each task, the group and both people cost something in this plan, so a zero in a
            // cost cell could only be a figure that got lost.
            EXPECT_FALSE(report.contains(cell.arg(cost(*each, 0.0))));
        }
    }
}
