/*
 * Checks the band of resource rows: how tall it is, how its rows are ordered, where the load bars
 * lie, how it answers notifications and how hiding a resource is undone. The tests on the shared
 * fixture first fill the plan and then call settle(), which dates the items, computes the loads
 * and lays out the axis; only then is an RSRowsOrginizer built over document and axis and filled
 * by reDrawAllResources(). Band height is a step of its own, resetParentHeadersFrames(), which the
 * height checks depend on. The hide tests use a full CVDocument instead, because they need its
 * undo stack and edited mark.
 */
#include "ResourceChartFixture.h"

#include "CVDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "RSRowsOrginizer.h"
#include "UndoRedoManager.h"


namespace {

// The float factor is widened on purpose: 35 * 0.9f is about 31.4999992, not 31.5. The gap of
// roughly 8e-7 is larger than the 1e-9 tolerance in BarGeometryTable, so a plain 0.9 here would
// fail there.
constexpr double fullBar = 35.0 * static_cast<double>(0.9f);

class RSRowsOrginizerTest : public ResourceChartTest {
protected:
    // Copies the titles out in row order, so a result stays comparable after the rows are rebuilt.
    std::vector<QString> titles(const RSRowsOrginizer& rows) const
    {
        std::vector<QString> result;
        for (const RSRow& row : rows.rows())
            result.push_back(row.title);
        return result;
    }
    // Numbering restarts at 1 on each call, so a second call repeats titles; the people still
    // differ, as addPerson takes a new id from the project each time.
    void showPeople(int count)
    {
        for (int i = 0; i < count; ++i)
            addPerson(QStringLiteral("Person %1").arg(i + 1));
    }
};

TEST_F(RSRowsOrginizerTest, TheBandShowsSevenRowsAtMostAndScrollsTheRest)
{
    struct Case {
        int shown;
        double band;
        double content;
    };
    // Rows are 35 points high. Seven give 7 * 35 = 245, the ceiling of the band; with eight the
    // content grows to 280 while the band stays at 245, and the difference is what scrolls.
    const Case cases[] = {{0, 0.0, 0.0}, {1, 35.0, 35.0}, {7, 245.0, 245.0}, {8, 245.0, 280.0}, {12, 245.0, 420.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each pass needs a plan without the people of the pass before. Otherwise the third case
        // would find 1 + 7 = 8 rows instead of 7.
        makePlan({});
        showPeople(c.shown);
        // One resource that the project does not show.
        addPerson(QStringLiteral("Hidden"), 100.0, false);
        settle();
        RSRowsOrginizer rows(&document, &axis);
        rows.reDrawAllResources();
        // Must follow the rebuild, since the band is measured from the rows that exist at this
        // moment.
        rows.resetParentHeadersFrames();
        EXPECT_EQ(rows.rows().size(), static_cast<std::size_t>(c.shown));
        EXPECT_EQ(rows.bandHeight(), c.band);
        EXPECT_EQ(rows.contentHeight(), c.content);
        for (int i = 0; i < c.shown; ++i)
            EXPECT_EQ(RSRowsOrginizer::rowY(i), 35.0 * i);
    }
}

TEST_F(RSRowsOrginizerTest, AFullRebuildIsSizedForTheRowsItReplacesUntilTheBandIsSizedAgain)
{
    showPeople(2);
    settle();
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    rows.resetParentHeadersFrames();
    ASSERT_EQ(rows.bandHeight(), 70.0);
    // Two more people with the same titles as the first two. Rows go by resource id, so duplicates
    // in the title do not merge and the rebuild yields four.
    showPeople(2);
    rows.reDrawAllResources();
    EXPECT_EQ(rows.rows().size(), 4u);
    // Four rows need 140, but the rebuild alone leaves the 70 of the two old rows. Code that reads
    // the height after reDrawAllResources() has to call resetParentHeadersFrames() first.
    EXPECT_EQ(rows.bandHeight(), 70.0);
    rows.resetParentHeadersFrames();
    EXPECT_EQ(rows.bandHeight(), 140.0);
}

TEST_F(RSRowsOrginizerTest, RowsAreOrderedByTitleWithDigitRunsAsNumbers)
{
    // Added out of order so that the sort has work to do. "Worker 2a" and "Worker 02b" tie on the
    // number 2 and are decided by the letter after it; compared character by character, the zero
    // would put "Worker 02b" even before "Worker 1".
    for (const char* name : {"Worker 10", "Worker 2", "crane", "Worker 1", "Anna", "Worker 02b", "Worker 2a"})
        addPerson(QString::fromLatin1(name));
    // Stored resources that are not shown, or shown but gone, take no row.
    addPerson(QStringLiteral("Alan"), 100.0, false);
    ResourcePlan::show(project, 999);
    settle();
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    // Upper case sorts before lower case: a plain comparison, not the
    // user's collation.
    EXPECT_EQ(titles(rows), (std::vector<QString>{"Anna", "Worker 1", "Worker 2", "Worker 2a", "Worker 02b",
                                                  "Worker 10", "crane"}));

    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // A title against itself must give false, because a sort needs a strict order. In "W9z" and
    // "W10a" the numbers 9 and 10 decide before the letters are looked at, and "007" counts as 7.
    // The last pair does not fit in 64 bits, so digit runs cannot be compared by converting them
    // to a built-in integer.
    const Case cases[] = {{"Worker 2", "Worker 10", true},   {"Worker 10", "Worker 2", false},
                          {"Worker 2", "Worker 2", false},   {"Worker", "Worker 1", true},
                          {"W9z", "W10a", true},             {"Item 007", "Item 8", true},
                          {"a1b2", "a1b10", true},           {"B", "a", true},
                          {"Worker 99999999999999999999", "Worker 100000000000000000000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(RSRowsOrginizer::titleLess(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.less);
    }
}

// Anna: "Long" Monday and Tuesday at 100 %, "Short" Monday at 1 %: Monday
// is loaded at 101 % (over her 100 %), from Monday's end to Tuesday's at
// 100 %. Ben: "Half" Monday and Tuesday at 50 %, "Top up" Monday at 50 %:
// the peak of 100 % fills the row, the 50 % after it half as much.
TEST_F(RSRowsOrginizerTest, BarsFollowThePeriodOnTheAxisTheirLoadAgainstThePeakAndTheCapacity)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Staff* ben = addPerson(QStringLiteral("Ben"));
    ResourcePlan::assign(addTask(QStringLiteral("Long")), anna, 100, 2);
    ResourcePlan::assign(addTask(QStringLiteral("Short")), anna, 1, 1);
    ResourcePlan::assign(addTask(QStringLiteral("Half")), ben, 50, 2);
    ResourcePlan::assign(addTask(QStringLiteral("Top up")), ben, 50, 1);
    settle();
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    ASSERT_EQ(titles(rows), (std::vector<QString>{"Anna", "Ben"}));

    struct Expected {
        int row;
        double start;
        double end;
        double sum;
        double height;
        bool overloaded;
    };
    // An item of one day is 8 working hours, yet it ends at 17:00 after starting at 8:00. The
    // second period of each row starts at Monday 17:00 and not on Tuesday morning: periods adjoin,
    // and the night between them is not cut out. Anna's second bar is 100 / 101 of the full
    // height, about 31.19 points.
    const Expected expected[] = {
        {0, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 101.0, fullBar, true},
        {0, at(2024, 3, 4, 17), at(2024, 3, 5, 17), 100.0, 100.0 / 101.0 * fullBar, false},
        {1, at(2024, 3, 4, 8), at(2024, 3, 4, 17), 100.0, fullBar, false},
        {1, at(2024, 3, 4, 17), at(2024, 3, 5, 17), 50.0, fullBar / 2.0, false},
    };
    // Counts per row how many expected bars have been used, which gives the index of the next one.
    // The entries of a row must therefore stand in the table in time order.
    std::vector<int> seen(2, 0);
    for (const Expected& e : expected) {
        const int index = seen[static_cast<std::size_t>(e.row)]++;
        SCOPED_TRACE(::testing::Message() << "row " << e.row << " bar " << index);
        const std::vector<ResourceBar>& bars = rows.barsOfRow(e.row);
        // Fatal on purpose: the next line indexes the vector without a bounds check.
        ASSERT_LT(index, static_cast<int>(bars.size()));
        const ResourceBar& bar = bars[static_cast<std::size_t>(index)];
        // The dates are optional values compared with plain doubles. An empty one is unequal to
        // any number, so a missing date fails here without being dereferenced.
        EXPECT_EQ(bar.startDate, e.start);
        EXPECT_EQ(bar.endDate, e.end);
        EXPECT_DOUBLE_EQ(bar.unitsSum, e.sum);
        EXPECT_EQ(bar.overloaded, e.overloaded);
        const double x0 = axis.getdistanceFromStartOfProjectToDate(e.start);
        const double x1 = axis.getdistanceFromStartOfProjectToDate(e.end);
        ASSERT_GT(x1, x0);
        EXPECT_DOUBLE_EQ(bar.frame.left(), x0);
        EXPECT_DOUBLE_EQ(bar.frame.width(), x1 - x0);
        EXPECT_NEAR(bar.frame.height(), e.height, 1e-5);
        // Centred in the 35-point row: the peak from y 1.75.
        EXPECT_NEAR(bar.frame.top() + bar.frame.height() / 2.0, 17.5, 1e-9);
        // Exact comparison works because the table holds the very same constant. Only a row's peak
        // fills the bar height, leaving (35 - 31.5) / 2 = 1.75 above it.
        if (e.height == fullBar)
            EXPECT_NEAR(bar.frame.top(), 1.75, 1e-5);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

// The height is load / peak * 0.9 of the row, centred on 17.5. A load of 50 against 100 gives
// about 15.75 with its top near 9.625; a load of 0.5 against a peak of 0 is divided by 1 and gives
// the same 15.75.
TEST_F(RSRowsOrginizerTest, BarGeometryTable)
{
    struct Case {
        double sum;
        double max;
        double height;
        double top;
    };
    // A peak of 0 divides by 1; a period with no load has no height.
    const Case cases[] = {{100, 100, fullBar, 17.5 - fullBar / 2},
                          {50, 100, fullBar / 2, 17.5 - fullBar / 4},
                          {0, 100, 0.0, 17.5},
                          {0.5, 0, 0.5 * fullBar, 17.5 - 0.25 * fullBar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sum << " of " << c.max);
        // The second argument is the right edge, not a width: 10 to 30 makes a frame 20 wide.
        const QRectF frame = RSRowsOrginizer::barFrame(10.0, 30.0, c.sum, c.max, 35.0);
        EXPECT_EQ(frame.left(), 10.0);
        EXPECT_EQ(frame.width(), 20.0);
        EXPECT_NEAR(frame.height(), c.height, 1e-9);
        EXPECT_NEAR(frame.top(), c.top, 1e-9);
    }
}

TEST_F(RSRowsOrginizerTest, AMaterialsLoadIsReadInTimeOrderAndHitByPoint)
{
    Materials* cement = addMaterial(QStringLiteral("Cement"));
    // A long light load and a short heavy one on its first day: the
    // histogram keeps its periods by length.
    ResourcePlan::assign(addTask(QStringLiteral("Walls")), cement, 2, 5);
    // Both items start on the first day, which therefore carries 2 + 6 = 8; the four days after it
    // carry the 2 of "Walls" alone.
    ResourcePlan::assign(addTask(QStringLiteral("Floor")), cement, 6, 1);
    settle();
    ASSERT_EQ(cement->periodsForVisualDiagram().count(), 2);
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    const std::vector<ResourceBar>& bars = rows.barsOfRow(0);
    ASSERT_EQ(bars.size(), 2u);
    // The bars have to be sorted by date even though the histogram is not, since barsBetween
    // answers with one contiguous range of indices.
    EXPECT_LT(*bars[0].startDate, *bars[1].startDate);
    EXPECT_EQ(bars[0].unitsSum, 8.0);
    EXPECT_EQ(bars[1].unitsSum, 2.0);
    // A material has as much as its items use in all: never over.
    EXPECT_FALSE(bars[0].overloaded);

    // Only the bars meeting the x range are visited.
    const QRectF first = bars[0].frame;
    const QRectF second = bars[1].frame;
    // The pair is half open: (0, 1) means bar 0 only, (0, 2) means both. The first bar ends where
    // the second begins, so the range is moved in by one point to keep it off the shared edge.
    EXPECT_EQ(rows.barsBetween(0, first.left() + 1, first.right() - 1), std::make_pair(0, 1));
    EXPECT_EQ(rows.barsBetween(0, second.left() + 1, second.right() + 500), std::make_pair(1, 2));
    EXPECT_EQ(rows.barsBetween(0, -1000, 1e7), std::make_pair(0, 2));
    // An empty range is known by its two equal ends; which index they hold is left open.
    const std::pair<int, int> before = rows.barsBetween(0, -1000, first.left() - 50);
    EXPECT_EQ(before.first, before.second);

    // The low bar is 2 / 8 of the full height, about 7.9 points, so it spans roughly y 13.6 to
    // 21.4. Two points above its top is still inside row 0 but off the bar.
    const auto hit = rows.barAt(second.center().x(), second.center().y());
    EXPECT_EQ(hit.row, 0);
    EXPECT_EQ(hit.bar, 1);
    // Above the low bar, inside the row: nothing.
    EXPECT_FALSE(rows.barAt(second.center().x(), second.top() - 2).valid());
    // One row further down there is no row at all, and the hit is invalid rather than moved to the
    // nearest row.
    EXPECT_FALSE(rows.barAt(second.center().x(), 35.0 + second.center().y()).valid());
    // The index counts bars in time order, so period() has to lead back to the right entry of a
    // histogram that is stored in another order.
    const LPTimePeriod* period = rows.period(0, 1);
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->startDate(), bars[1].startDate);
}

TEST_F(RSRowsOrginizerTest, BarsFollowAZoomWithoutARebuild)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    ResourcePlan::assign(addTask(), anna, 100, 3);
    settle();
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    // Kept as a number, because the bar it is read from changes with the zoom.
    const double width = rows.barsOfRow(0).front().frame.width();
    // A smaller scale means a wider chart: half the value must stretch the bar to clearly more
    // than 1.5 times its width.
    document.projectSettings()->setHorisontalScale(document.projectSettings()->horisontalScale() / 2.0);
    axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(1200.0);
    // Fetching the bars again after the axis has been laid out is enough; neither
    // reDrawAllResources() nor a subscription comes in between.
    const ResourceBar& bar = rows.barsOfRow(0).front();
    EXPECT_GT(bar.frame.width(), 1.5 * width);
    EXPECT_DOUBLE_EQ(bar.frame.left(), axis.getdistanceFromStartOfProjectToDate(*bar.startDate));
    EXPECT_DOUBLE_EQ(bar.frame.right(), axis.getdistanceFromStartOfProjectToDate(*bar.endDate));
}

TEST_F(RSRowsOrginizerTest, TheNotificationsOfItsDocumentRedrawRowsUnlessLocked)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    addPerson(QStringLiteral("Ben"));
    ResourcePlan::assign(addTask(), anna, 100, 1);
    settle();
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    rows.addNotifications();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Serves only as a foreign sender. The center is shared by all documents, so the band must
    // filter what it hears by document.
    InMemoryDocument other;

    // Locked, announcements are dropped (the rename's own too), and
    // unlocking replays none.
    center.post(Notifications::RefrashLockAllDrawNotifications, true, &document);
    EXPECT_TRUE(rows.isLocked());
    anna->setTitle(QStringLiteral("Zoe"));
    center.post(Notifications::ChangeResource, anna->resourceID(), &document);
    center.post(Notifications::ReloadAllResourceView, QVariant(), &document);
    center.post(Notifications::RefrashLockAllDrawNotifications, false, &document);
    EXPECT_FALSE(rows.isLocked());
    EXPECT_EQ(titles(rows), (std::vector<QString>{"Anna", "Ben"}));

    // Another document's announcement changes nothing.
    center.post(Notifications::ChangeResource, anna->resourceID(), &other);
    center.post(Notifications::ReloadAllResourceView, QVariant(), &other);
    center.post(Notifications::RefrashLockAllDrawNotifications, true, &other);
    EXPECT_FALSE(rows.isLocked());
    EXPECT_EQ(titles(rows), (std::vector<QString>{"Anna", "Ben"}));

    // A row's load refreshed by id takes the new load and keeps its title;
    // its resource's own announcement takes the title too.
    center.post(Notifications::RefrashLockAllDrawNotifications, true, &document);
    // Done under the lock, so the row still shows 100 after unlocking although the resource now
    // carries 100 + 40 = 140. The explicit post below is then what brings the new load in.
    ResourcePlan::assign(addTask(), anna, 40, 1);
    anna->reloadDatas();
    center.post(Notifications::RefrashLockAllDrawNotifications, false, &document);
    ASSERT_EQ(rows.barsOfRow(0).size(), 1u);
    EXPECT_EQ(rows.barsOfRow(0).front().unitsSum, 100.0);
    center.post(Notifications::ReloadAllResourceView, anna->resourceID(), &document);
    EXPECT_EQ(titles(rows), (std::vector<QString>{"Anna", "Ben"}));
    ASSERT_EQ(rows.barsOfRow(0).size(), 1u);
    EXPECT_EQ(rows.barsOfRow(0).front().unitsSum, 140.0);
    EXPECT_TRUE(rows.barsOfRow(0).front().overloaded);
    center.post(Notifications::ChangeResource, anna->resourceID(), &document);
    // Only the row itself is refreshed, in place: "Zoe" stays ahead of "Ben" and the order is
    // wrong until the next full rebuild.
    EXPECT_EQ(titles(rows), (std::vector<QString>{"Zoe", "Ben"}));
    // "ChangeResource" without an id names no row: nothing.
    center.post(Notifications::ChangeResource, QVariant(), &document);
    EXPECT_EQ(titles(rows), (std::vector<QString>{"Zoe", "Ben"}));
    // A null or unknown id rebuilds everything, in title order again.
    center.post(Notifications::ReloadAllResourceView, 12345, &document);
    EXPECT_EQ(titles(rows), (std::vector<QString>{"Ben", "Zoe"}));
    rows.removeNotifications();
}

TEST_F(RSRowsOrginizerTest, ARowWhoseResourceIsGoneKeepsNoTitleAndNoBars)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    ResourcePlan::assign(addTask(), anna, 100, 1);
    settle();
    RSRowsOrginizer rows(&document, &axis);
    rows.reDrawAllResources();
    ASSERT_EQ(rows.barsOfRow(0).size(), 1u);
    // The id is read before the removal; the project owns the object, so the pointer is not used
    // after it.
    const qint64 id = anna->resourceID();
    project->removeResource(id);
    // Removing it from the plan also took it out of the shown list; the row
    // stands until rebuilt.
    rows.elementsBuilding(id);
    // Refreshing one id never changes the number of rows. The row is emptied and marked as not
    // found, which keeps the indices of the rows below it valid.
    ASSERT_EQ(rows.rows().size(), 1u);
    EXPECT_FALSE(rows.rows()[0].found);
    EXPECT_TRUE(rows.rows()[0].title.isEmpty());
    EXPECT_TRUE(rows.barsOfRow(0).empty());
    EXPECT_EQ(rows.resource(0), nullptr);
}

// Hiding a resource from the band edits the plan (the shown resources are
// stored with it), so it is one undo step and marks the document edited;
// hiding one that is not shown records nothing.
class ResourceChartHideTest : public ::testing::Test {
protected:
    std::unique_ptr<CVDocument> document;
    std::unique_ptr<TimeAxis> axis;
    // Filled in the order of the names, which is also title order, so ids[i] is the resource of
    // row i as long as nothing is hidden.
    std::vector<qint64> ids;

    void SetUp() override
    {
        document = CVDocument::newDocument();
        Project* project = document->project();
        // Starts from an empty list, so that after the loop the shown resources equal ids exactly.
        project->setShowingResources({});
        for (const char* name : {"Anna", "Ben", "Cleo", "Dan"})
            ids.push_back(ResourcePlan::addPerson(*document, QString::fromLatin1(name))->resourceID());
        auto* task = static_cast<Task*>(
            project->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("Work"), -1, -1, document.get())));
        for (qint64 id : ids)
            ResourcePlan::assign(task, project->resourceFromID(id), 25, 2);
        project->formWBSStrings();
        axis = std::make_unique<TimeAxis>(document.get());
        axis->setViewGeometry({true, 600.0});
        axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(1200.0);
        // Has to come last: the setup edits the plan too, and the tests count undo steps and look
        // at the edited mark from a clean start.
        document->undoRedoManager()->reset();
        ASSERT_FALSE(document->isDocumentEdited());
    }
    void TearDown() override
    {
        document.reset();
    }
};

TEST_F(ResourceChartHideTest, HidingTheSecondOfFourRowsMovesTheRestUpAndIsOneUndoStep)
{
    RSRowsOrginizer rows(document.get(), axis.get());
    // The undo and redo below act on the document and not on this object, so the band has to be
    // listening before they run.
    rows.addNotifications();
    rows.reDrawAllResources();
    rows.resetParentHeadersFrames();
    ASSERT_EQ(rows.bandHeight(), 140.0);
    ASSERT_EQ(rows.rowForResource(ids[1]), 1);
    // A copy, since the bars are compared after the rows have moved.
    const std::vector<ResourceBar> cleoBars = rows.barsOfRow(2);
    UndoRedoManager* undo = document->undoRedoManager();

    EXPECT_TRUE(rows.removeResourceWithID(ids[1]));
    ASSERT_EQ(rows.rows().size(), 3u);
    EXPECT_EQ(rows.rowForResource(ids[1]), -1);
    EXPECT_EQ(rows.rowForResource(ids[2]), 1);
    EXPECT_EQ(rows.rowForResource(ids[3]), 2);
    // y 40 lies in the second row, from 35 to 70, which now belongs to Cleo.
    EXPECT_EQ(rows.rowAtY(40.0), 1);
    EXPECT_EQ(rows.rows()[1].title, QStringLiteral("Cleo"));
    EXPECT_EQ(rows.barsOfRow(1).size(), cleoBars.size());
    // Three rows of 35. Unlike a full rebuild, hiding a row sizes the band itself, with no call to
    // resetParentHeadersFrames().
    EXPECT_EQ(rows.bandHeight(), 105.0);
    EXPECT_EQ(document->project()->showingResources(), (std::vector<qint64>{ids[0], ids[2], ids[3]}));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(undo->undoArr().size(), 1u);

    // Nothing changes a second time: no step.
    EXPECT_FALSE(rows.removeResourceWithID(ids[1]));
    EXPECT_EQ(undo->undoArr().size(), 1u);
    EXPECT_EQ(rows.rows().size(), 3u);

    // Undo shows the resource again, and the band follows.
    undo->undo();
    // The old list comes back in its old order: Ben returns to the second place and is not
    // appended at the end.
    EXPECT_EQ(document->project()->showingResources(), ids);
    EXPECT_EQ(rows.rows().size(), 4u);
    EXPECT_EQ(rows.rowForResource(ids[1]), 1);
    // Undoing the only step leads back to the state at the reset, so the document counts as
    // unedited; the redo below marks it edited again.
    EXPECT_FALSE(document->isDocumentEdited());

    // Redo hides it again.
    ASSERT_TRUE(undo->canRedo());
    undo->redo();
    EXPECT_EQ(document->project()->showingResources(), (std::vector<qint64>{ids[0], ids[2], ids[3]}));
    EXPECT_EQ(rows.rows().size(), 3u);
    EXPECT_EQ(rows.rowForResource(ids[1]), -1);
    EXPECT_TRUE(document->isDocumentEdited());
    rows.removeNotifications();
}

TEST_F(ResourceChartHideTest, HidingAResourceThatIsNotShownRecordsNothing)
{
    RSRowsOrginizer rows(document.get(), axis.get());
    rows.reDrawAllResources();
    // Added after the rows were built and not listed as shown, so the band keeps its four rows.
    const qint64 hidden = ResourcePlan::addPerson(*document, QStringLiteral("Eve"), 100.0, false)->resourceID();
    // Clears whatever adding Eve left behind, so that a step counted below could only come from
    // the hiding.
    document->undoRedoManager()->reset();
    // Two ways of not being shown: Eve is stored but unlisted, while 4711 belongs to no resource.
    // Both are refused before the plan is touched.
    EXPECT_FALSE(rows.removeResourceWithID(hidden));
    EXPECT_FALSE(rows.removeResourceWithID(4711));
    EXPECT_EQ(document->undoRedoManager()->undoArr().size(), 0u);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(rows.rows().size(), 4u);
}

} // namespace
