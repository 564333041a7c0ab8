/*
 * Checks the texts, the item table and the two actions offered for one load period of a resource.
 * A ResourceAssignmentInfo is built from a document, a resource id and an optional period; it
 * looks up the resource and the items by id and formats what it finds. Most periods are made by
 * hand, so the texts can be tested without a computed histogram. Clicking a row and hiding the
 * load are observed through the shared notification center, the latter also on an RSRowsOrginizer.
 */
#include "ResourceChartFixture.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ResourceAssignmentInfo.h"
#include "RSRowsOrginizer.h"

namespace {

class ResourceAssignmentInfoTest : public ResourceChartTest {
protected:
    // Sets the load and the item ids directly, so they need not agree with any assignment in the
    // plan.
    static LPTimePeriod period(double start, double end, double units, std::vector<qint64> ids = {})
    {
        LPTimePeriod made(start, end);
        made.setUnitsSum(units);
        made.setTasksIDs(std::move(ids));
        return made;
    }
};

TEST_F(ResourceAssignmentInfoTest, TheSummaryComparesTheLoadWithWhatTheResourceHas)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    // The odd capacity shows that the available share is rounded as well: 50.5 reads as 51.
    Staff* half = addPerson(QStringLiteral("Half"), 50.5);
    Materials* cement = addMaterial(QStringLiteral("Cement"));
    const double start = at(2024, 3, 4, 8);
    const double end = at(2024, 3, 4, 17);
    struct Case {
        ResourcesProtocolGSME* resource;
        double units;
        const char* text;
    };
    // Below 1 the text is always "< 1", so 0.99 is not rounded up to 1. From 1 on, halves go up:
    // 2.5 gives 3 and 12.5 gives 13, where rounding to even would give 2 and 12. A material has no
    // capacity to compare with, so its text stops after the amount.
    const Case cases[] = {
        {anna, 0.0, "< 1% assigned of 100% available"},
        {anna, 0.99, "< 1% assigned of 100% available"},
        {anna, 1.0, "1% assigned of 100% available"},
        {anna, 150.0, "150% assigned of 100% available"},
        {anna, 2.5, "3% assigned of 100% available"},
        {half, 100.49, "100% assigned of 51% available"},
        {cement, 0.0, "< 1 units assigned"},
        {cement, 3.0, "3 units assigned"},
        {cement, 12.5, "13 units assigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ResourceAssignmentInfo info(&document, c.resource->resourceID(), period(start, end, c.units));
        EXPECT_EQ(info.descriptionValue(), QString::fromLatin1(c.text));
    }
    // Without a period: no summary, no dates, "0 assigned" instead of a table.
    const ResourceAssignmentInfo none(&document, anna->resourceID(), std::nullopt);
    EXPECT_TRUE(none.descriptionValue().isEmpty());
    EXPECT_TRUE(none.detailValue().isEmpty());
    EXPECT_EQ(none.tableHeight(), 0.0);
    EXPECT_EQ(none.rowTitle(0), QString());
    // There is no row 0 here, yet its detail is still a text to show, while its title is empty.
    EXPECT_EQ(none.rowDetail(0), QStringLiteral("0 assigned"));
    EXPECT_EQ(ResourceAssignmentInfo::title(), QStringLiteral("ASSIGNMENTS"));
    EXPECT_EQ(ResourceAssignmentInfo::hidenResourceValue(), QStringLiteral("Hide Resource Load"));
}

TEST_F(ResourceAssignmentInfoTest, TheDatesLineUsesAFixedPattern)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    struct Case {
        std::optional<double> start;
        std::optional<double> end;
        const char* text;
    };
    // The dash appears only between two known dates; a single date stands alone, and none gives an
    // empty line. On the night of the clock change 01:30 to 03:30 is one real hour, so each end
    // needs its own offset from UTC.
    const Case cases[] = {
        {at(2024, 3, 1, 8), at(2024, 3, 5, 17), "01.03.24 08:00 - 05.03.24 17:00"},
        {at(2024, 12, 31, 23, 59), at(2025, 1, 2, 0, 5), "31.12.24 23:59 - 02.01.25 00:05"},
        // The summer-time change in Berlin: local hours.
        {at(2024, 3, 31, 1, 30), at(2024, 3, 31, 3, 30), "31.03.24 01:30 - 31.03.24 03:30"},
        {at(2024, 3, 1, 8), std::nullopt, "01.03.24 08:00"},
        {std::nullopt, at(2024, 3, 5, 17), "05.03.24 17:00"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LPTimePeriod shown(c.start, c.end);
        const ResourceAssignmentInfo info(&document, anna->resourceID(), shown);
        EXPECT_EQ(info.detailValue(), QString::fromLatin1(c.text));
    }
}

TEST_F(ResourceAssignmentInfoTest, TheTableListsThePeriodsItemsInOutlineOrderWithTheirAmounts)
{
    Staff* anna = addPerson(QStringLiteral("Anna"), 9999);
    Materials* cement = addMaterial(QStringLiteral("Cement"));
    std::vector<Task*> tasks;
    for (const char* title : {"First", "Second", "Third", "Fourth", "Fifth"})
        tasks.push_back(addTask(QString::fromLatin1(title)));
    // They add up to 1665, the load given to the period below.
    const double amounts[] = {1500, 50, 12.5, 2.5, 100};
    for (std::size_t i = 0; i < tasks.size(); ++i)
        ResourcePlan::assign(tasks[i], anna, amounts[i], 1);
    // The first item uses two resources, so its amount has to be looked up by resource as well as
    // by item.
    ResourcePlan::assign(tasks[0], cement, 3, 1);
    settle();
    const auto idOf = [&](std::size_t i) { return tasks[i]->uniqueID(); };

    // The rows: 46 points each up to three, then 138 and the table scrolls.
    struct Case {
        std::vector<std::size_t> items;
        double height;
    };
    // The items are listed out of order on purpose. Heights grow as 46, 92, 138 and stop there for
    // four and five.
    const Case cases[] = {{{}, 0.0}, {{2}, 46.0}, {{3, 1}, 92.0}, {{4, 0, 2}, 138.0}, {{4, 3, 2, 1}, 138.0},
                          {{0, 1, 2, 3, 4}, 138.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        std::vector<qint64> ids;
        for (std::size_t i : c.items)
            ids.push_back(idOf(i));
        const ResourceAssignmentInfo info(&document, anna->resourceID(),
                                          period(at(2024, 3, 4, 8), at(2024, 3, 4, 17), 100, ids));
        EXPECT_EQ(info.numberOfRows(), static_cast<int>(c.items.size()));
        EXPECT_EQ(info.tableHeight(), c.height);
        // The tasks were added in outline order, so sorting their indices gives the order expected
        // of the table.
        std::vector<std::size_t> sorted = c.items;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t row = 0; row < sorted.size(); ++row)
            EXPECT_EQ(info.sortedTaskIDs()[row], idOf(sorted[row]));
    }

    // The ids go in backwards, yet row 0 must be "First". Each row shows the amount of its own
    // item, not the period's 1665.
    const ResourceAssignmentInfo info(&document, anna->resourceID(),
                                      period(at(2024, 3, 4, 8), at(2024, 3, 4, 17), 1665,
                                             {idOf(4), idOf(3), idOf(2), idOf(1), idOf(0)}));
    // Thousands are grouped with a space, and halves are rounded up as in the summary.
    const char* details[] = {"1 500% assigned", "50% assigned", "13% assigned", "3% assigned", "100% assigned"};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(info.rowTitle(row), tasks[static_cast<std::size_t>(row)]->title());
        EXPECT_EQ(info.rowDetail(row), QString::fromLatin1(details[row]));
    }
    // Valid rows are 0 to 4; an index on either side gives an empty title.
    EXPECT_EQ(info.rowTitle(5), QString());
    EXPECT_EQ(info.rowTitle(-1), QString());
    EXPECT_EQ(info.infoStringForResource(cement->resourceID(), *tasks[0]), QStringLiteral("3 units assigned"));
    // An id without a resource gives an empty text, even though the item itself exists.
    EXPECT_EQ(info.infoStringForResource(4711, *tasks[0]), QString());
}

TEST_F(ResourceAssignmentInfoTest, AClickOnAnItemRowScrollsTheChartToItOnce)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Task* first = addTask(QStringLiteral("First"));
    Task* second = addTask(QStringLiteral("Second"));
    settle();
    // The ids are given as second, first. Row 1 is "Second" only because the table sorts them, so
    // the click below also checks that clicks use the sorted order.
    const ResourceAssignmentInfo info(
        &document, anna->resourceID(),
        period(at(2024, 3, 4, 8), at(2024, 3, 4, 17), 100, {second->uniqueID(), first->uniqueID()}));
    std::vector<QVariant> posted;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::MoveRowToVisibleRect, this, [&](const Notification& n) {
            if (n.concerns(&document))
                posted.push_back(n.object());
        });
    // The post is delivered before the call returns, which is why the count can be checked at
    // once.
    info.didClickedRow(1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].toLongLong(), second->uniqueID());
    // With two rows, -1 and 2 lie just outside the table and must post nothing.
    info.didClickedRow(-1);
    info.didClickedRow(2);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(ResourceAssignmentInfoTest, HidingTheResourceLoadTakesItsRowAwayAndAnnouncesIt)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Staff* ben = addPerson(QStringLiteral("Ben"));
    ResourcePlan::assign(addTask(), anna, 100, 1);
    settle();
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    rows.resetParentHeadersFrames();
    // Counts only announcements without an id, which the filter below tells from those naming one
    // resource.
    int changes = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::ChangeResource, this, [&](const Notification& n) {
            if (n.concerns(&document) && !n.object().isValid())
                ++changes;
        });
    // period() returns a pointer, so this needs row 0 to be Anna's with at least one bar; the
    // assignment and settle() above provide for that.
    const ResourceAssignmentInfo info(&document, anna->resourceID(), *rows.period(0, 0));
    // The rows are not subscribed here, so the call itself has to remove the row, shorten the
    // shown list and size the band down from 70 to 35.
    info.hideResourceLoad(rows);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(rows.rows().size(), 1u);
    EXPECT_EQ(rows.rows()[0].resourceID, ben->resourceID());
    EXPECT_EQ(project->showingResources(), std::vector<qint64>{ben->resourceID()});
    EXPECT_EQ(rows.bandHeight(), 35.0);
}

} // namespace
