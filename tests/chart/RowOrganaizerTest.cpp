#include "ChartFixture.h"

#include "ChartRowsListener.h"
#include "ConnectionOrginizer.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PaintedArrowBounds.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"

#include <QVariantList>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

namespace {

struct RecordingListener : ChartRowsListener {
    std::vector<int> changed;
    std::vector<qint64> arrows;
    std::vector<int> scrolledTo;
    std::vector<std::pair<qint64, bool>> outline;
    int laidOut = 0;
    int arrowsReloads = 0;
    int network = 0;
    void rowChanged(int row) override { changed.push_back(row); }
    void rowsLaidOut() override { ++laidOut; }
    void arrowsReloaded() override { ++arrowsReloads; }
    void moveRowToVisibleRect(int row) override { scrolledTo.push_back(row); }
    void groupCollapseChanged(qint64 id, bool collapsed) override { outline.emplace_back(id, collapsed); }
    void networkCollapseChanged() override { ++network; }
    void arrowChanged(qint64 link) override { arrows.push_back(link); }
};

QVariantList idList(std::initializer_list<qint64> ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    return list;
}

class RowOrganaizerTest : public ChartTest {
protected:
    std::unique_ptr<TimeAxis> axis;
    std::unique_ptr<RowOrganaizer> rows;
    RecordingListener listener;
    std::vector<std::vector<qint64>> announced;
    ObserverToken announcements;
    int viewMode = 0;

    // `groups` groups of `tasksEach` tasks of random lengths (one `pick` of
    // 30 hours each, in order) and a closing milestone each; the tasks go to
    // `tasks`, the leaves (and the groups, when `listGroups`) to `items` in
    // outline order.
    template <typename Pick>
    void addRandomGroups(int groups, int tasksEach, bool listGroups, Pick& pick, std::vector<Task*>& tasks,
                         std::vector<TaskProtocolMTG*>& items)
    {
        for (int g = 0; g < groups; ++g) {
            Group* group = addGroup(QStringLiteral("g%1").arg(g));
            if (listGroups)
                items.push_back(group);
            for (int i = 0; i < tasksEach; ++i) {
                Task* task = addTask(QStringLiteral("t%1.%2").arg(g).arg(i), group->uniqueID());
                task->duration((1 + pick(30)) * 3600.0);
                tasks.push_back(task);
                items.push_back(task);
            }
            items.push_back(addMileStone(QStringLiteral("m%1").arg(g), group->uniqueID()));
        }
    }

    // A new plan of three random groups of ten tasks, linked in outline
    // order by links of every type (some with a lag, some skipping rows),
    // with its critical path worked out, its rows and arrows built.
    template <typename Pick>
    std::vector<Relation*> linkedPlanWithPath(Pick& pick, std::vector<Task*>& tasks)
    {
        const std::array<ConnectType, 4> types{Relation::FS, Relation::SS, Relation::FF, Relation::SF};
        rows.reset();
        makePlan({});
        std::vector<TaskProtocolMTG*> items;
        std::vector<Relation*> links;
        addRandomGroups(3, 10, false, pick, tasks, items);
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (pick(4) != 0)
                links.push_back(link(items[i - 1], items[i], types[pick(types.size())], pick(3) == 0 ? 3600.0 : 0.0));
            if (i >= 4 && pick(3) == 0)
                links.push_back(link(items[i - 4], items[i], types[pick(types.size())]));
        }
        document.projectSettings()->criticalPath().setEnabled(true);
        project->calculatingCriticalPath(false);
        build();
        rows->reBuildConnections();
        return links;
    }

    void SetUp() override
    {
        ChartTest::SetUp();
        document.projectSettings()->setTimeMode(TimeMode::Day);
        document.projectSettings()->setHorisontalScale(64.86487f);
        announcements = NotificationCenter::defaultCenter().addObserver(
            Notifications::ChangedSelectedTask, this, [this](const Notification& n) {
                std::vector<qint64> ids;
                for (const QVariant& id : n.object().toList())
                    ids.push_back(id.toLongLong());
                announced.push_back(ids);
            });
    }
    void TearDown() override
    {
        rows.reset();
        ChartTest::TearDown();
    }

    // Forty tasks of a day's work added, the rows and arrows built, and a
    // band shown that holds only the first few rows: rows below it may wait.
    std::vector<Task*> buildFortyRowsShowingTheFirstFew()
    {
        std::vector<Task*> tasks;
        for (int i = 0; i < 40; ++i) {
            Task* task = addTask(QStringLiteral("t%1").arg(i));
            task->duration(8 * 3600.0);
            tasks.push_back(task);
        }
        build();
        rows->reBuildConnections();
        rows->setShownBand([] { return std::pair<double, double>(0.0, 90.0); });
        return tasks;
    }

    // Builds the axis and the rows over the plan as it stands.
    void build()
    {
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        axis = std::make_unique<TimeAxis>(&document);
        axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(1600.0);
        rows = std::make_unique<RowOrganaizer>(&document, axis.get());
        rows->setListener(&listener);
        rows->setViewModeSource([this] { return viewMode; });
        rows->setContentWidth(5000.0);
        rows->reBuildAllRows();
        rows->addNotifications();
    }
    int rowOf(const TaskProtocolMTG* item) const { return rows->rowForTask(item->uniqueID()); }
    double yOf(const TaskProtocolMTG* item) const { return rows->row(rowOf(item))->y; }
    bool hidden(const TaskProtocolMTG* item) const { return rows->row(rowOf(item))->hidden; }
    std::vector<qint64> visibleIDs() const
    {
        std::vector<qint64> ids;
        for (int index : rows->visibleRows())
            ids.push_back(rows->row(index)->taskId);
        return ids;
    }
    std::vector<qint64>& selected() { return document.projectOrganizer()->selectedTaskID; }
    void post(const QString& name, const QVariant& object, QVariantMap extras = {})
    {
        NotificationCenter::defaultCenter().post(name, object, &document, extras);
    }
    Relation* linkNumbered(qint64 id, TaskProtocolMTG* from, TaskProtocolMTG* to)
    {
        project->setRelationCurID(id);
        return link(from, to);
    }
    // The link's type changes and its arrow is laid out again.
    void retype(Relation* relation, ConnectType type)
    {
        relation->setTypeOfRelation(type);
        post(Notifications::ChangeRelation, relation->uniqueID());
    }
    QRectF arrowBounds(const Relation* relation) const
    {
        return rows->connectionOrginizer().arrow(relation->uniqueID())->bounds;
    }
};

bool holds(const std::vector<QRectF>& rects, const QRectF& rect)
{
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

TEST_F(RowOrganaizerTest, CollapsedGroupHidesItsChildrenOnItsOwnLine)
{
    Group* g = addGroup(QStringLiteral("G"));
    Task* a = addTask(QStringLiteral("A"), g->uniqueID());
    Task* b = addTask(QStringLiteral("B"), g->uniqueID());
    Task* t = addTask(QStringLiteral("T"));
    g->setCollapsedInUI(true);
    build();
    struct Expect {
        const TaskProtocolMTG* item;
        double collapsedY;
        bool collapsedHidden;
        double expandedY;
    };
    const Expect expectations[] = {{g, 34, false, 34}, {a, 34, true, 64}, {b, 34, true, 94}, {t, 64, false, 124}};
    for (const Expect& e : expectations) {
        SCOPED_TRACE(e.item->title().toStdString());
        EXPECT_EQ(yOf(e.item), e.collapsedY);
        EXPECT_EQ(hidden(e.item), e.collapsedHidden);
    }
    EXPECT_EQ(visibleIDs(), (std::vector<qint64>{g->uniqueID(), t->uniqueID()}));

    rows->groupCollapsingButtonClicked(rowOf(g));
    EXPECT_FALSE(g->collapsedInUI());
    for (const Expect& e : expectations) {
        SCOPED_TRACE(e.item->title().toStdString());
        EXPECT_EQ(yOf(e.item), e.expandedY);
        EXPECT_FALSE(hidden(e.item));
    }
    EXPECT_EQ(visibleIDs().size(), 4u);
    EXPECT_EQ(listener.outline.back(), std::make_pair(g->uniqueID(), false));
    // The first row lies at 34, each visible one s below the one above.
    EXPECT_EQ(rows->findRowAtY(64.5), rowOf(a));
    EXPECT_EQ(rows->findRowAtY(64.0), rowOf(g));
    EXPECT_EQ(rows->findRowAtY(10.0), -1);
}

// The collapse state belongs to the group, not to the line it had: after
// an item is inserted above a collapsed group and the rows are rebuilt, the
// line that held the group shows the new item, the group one line lower is
// still collapsed and its children are still hidden on its line.
TEST_F(RowOrganaizerTest, AnItemInsertedAboveACollapsedGroupLeavesItCollapsed)
{
    Task* first = addTask(QStringLiteral("first"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* a = addTask(QStringLiteral("a"), g->uniqueID());
    Task* b = addTask(QStringLiteral("b"), g->uniqueID());
    Task* last = addTask(QStringLiteral("last"));
    g->setCollapsedInUI(true);
    build();
    const int groupLine = rowOf(g);
    ASSERT_TRUE(rows->row(groupLine)->groupCollapsed);

    const qint64 inserted = project->addNewTask(TaskType::Task, QStringLiteral("new"), first->uniqueID());
    project->formWBSStrings();
    project->reloadTasks();
    post(Notifications::ReloadAllRowsInGantView, QVariant());

    EXPECT_EQ(rows->row(groupLine)->taskId, inserted);
    EXPECT_FALSE(rows->row(groupLine)->groupCollapsed);
    EXPECT_FALSE(rows->row(groupLine)->hidden);
    EXPECT_EQ(rowOf(g), groupLine + 1);
    EXPECT_TRUE(g->collapsedInUI());
    EXPECT_TRUE(rows->row(rowOf(g))->groupCollapsed);
    for (const TaskProtocolMTG* child : {static_cast<TaskProtocolMTG*>(a), static_cast<TaskProtocolMTG*>(b)}) {
        SCOPED_TRACE(child->title().toStdString());
        EXPECT_TRUE(hidden(child));
        EXPECT_EQ(yOf(child), yOf(g));
    }
    EXPECT_EQ(visibleIDs(), (std::vector<qint64>{first->uniqueID(), inserted, g->uniqueID(), last->uniqueID()}));
    EXPECT_EQ(yOf(last), 34 + 3 * 30);
}

TEST_F(RowOrganaizerTest, RowsInABandAndUnderAPoint)
{
    Group* g = addGroup(QStringLiteral("G"));
    Task* a = addTask(QStringLiteral("A"), g->uniqueID());
    Task* t = addTask(QStringLiteral("T"));
    g->setCollapsedInUI(true);
    build();
    // Visible rows: G at 34 to 64, T at 64 to 94.
    using Band = std::pair<int, int>;
    EXPECT_EQ(rows->visibleRowsBetween(0, 50), Band(0, 1));
    EXPECT_EQ(rows->visibleRowsBetween(40, 70), Band(0, 2));
    EXPECT_EQ(rows->visibleRowsBetween(64, 64.5), Band(1, 2));
    EXPECT_EQ(rows->visibleRowsBetween(100, 300), Band(2, 2));
    const QRectF bar = rows->row(rowOf(t))->barOnCanvas();
    EXPECT_EQ(rows->rowsWithBarAt(bar.center()), std::vector<int>{rowOf(t)});
    EXPECT_EQ(rows->rowsWithBarAt(bar.topLeft()), std::vector<int>{rowOf(t)});
    EXPECT_TRUE(rows->rowsWithBarAt(bar.center() + QPointF(0, 12)).empty());
    // The hidden child lies on its group's line: both bars are asked.
    const QRectF group = rows->row(rowOf(g))->barOnCanvas();
    const QRectF child = rows->row(rowOf(a))->barOnCanvas();
    const QPointF both(std::max(group.left(), child.left()) + 1, std::max(group.top(), child.top()) + 1);
    EXPECT_EQ(rows->rowsWithBarAt(both), (std::vector<int>{rowOf(g), rowOf(a)}));
}

TEST_F(RowOrganaizerTest, GroupBackgroundsSpanTheGroupsVisibleRows)
{
    Group* g = addGroup(QStringLiteral("G"));
    Task* a = addTask(QStringLiteral("A"), g->uniqueID());
    Group* inner = addGroup(QStringLiteral("inner"), g->uniqueID());
    addTask(QStringLiteral("hidden"), inner->uniqueID());
    Task* t = addTask(QStringLiteral("T"));
    inner->setCollapsedInUI(true);
    build();
    EXPECT_FALSE(rows->groupBackground(rowOf(g)));
    document.projectSettings()->setShowGroupBackground(true);
    // G, A and the collapsed inner group: three visible rows.
    const std::optional<QRectF> background = rows->groupBackground(rowOf(g));
    ASSERT_TRUE(background);
    const PGRow& group = *rows->row(rowOf(g));
    EXPECT_EQ(*background, QRectF(group.bar.x(), 34 + 6, group.taskWidth, 3 * 30 - 6));
    EXPECT_FALSE(rows->groupBackground(rowOf(inner)));
    EXPECT_FALSE(rows->groupBackground(rowOf(a)));
    EXPECT_FALSE(rows->groupBackground(rowOf(t)));
    rows->groupCollapsingButtonClicked(rowOf(inner));
    EXPECT_EQ(rows->groupBackground(rowOf(g))->height(), 4 * 30 - 6);
    EXPECT_EQ(rows->groupBackground(rowOf(inner))->height(), 2 * 30 - 6);
}

TEST_F(RowOrganaizerTest, AnEmptyPlanHasNoRows)
{
    project->removeTasks({});
    for (const auto& [id, item] : std::map<qint64, TaskProtocolMTG*>(project->tasks()))
        project->removeTask(id);
    build();
    EXPECT_TRUE(rows->rows().empty());
    EXPECT_TRUE(rows->visibleRows().empty());
    EXPECT_TRUE(rows->selectedRowsIndex().empty());
    EXPECT_EQ(rows->getVisiblePositioY(), QPointF(0, 40));
}

TEST_F(RowOrganaizerTest, NestedCollapsedGroupsKeepTheirRowsHidden)
{
    // outer > inner (collapsed) > innermost (expanded) > leaf.
    Group* outer = addGroup(QStringLiteral("outer"));
    Group* inner = addGroup(QStringLiteral("inner"), outer->uniqueID());
    Group* innermost = addGroup(QStringLiteral("innermost"), inner->uniqueID());
    Task* leaf = addTask(QStringLiteral("leaf"), innermost->uniqueID());
    inner->setCollapsedInUI(true);
    outer->setCollapsedInUI(true);
    build();
    EXPECT_TRUE(hidden(inner));
    EXPECT_TRUE(hidden(innermost));
    EXPECT_TRUE(hidden(leaf));
    // Opening the outer group alone (as the menu's Expand does) shows the
    // inner group but not what its collapsed flag keeps closed.
    selected() = {outer->uniqueID()};
    rows->collapseSelections(false);
    EXPECT_FALSE(outer->collapsedInUI());
    EXPECT_FALSE(hidden(inner));
    EXPECT_TRUE(hidden(innermost));
    EXPECT_TRUE(hidden(leaf));
    // Opening the inner one shows the rest.
    selected() = {inner->uniqueID()};
    rows->collapseSelections(false);
    EXPECT_FALSE(hidden(innermost));
    EXPECT_FALSE(hidden(leaf));
    // Closing the outer group hides all, and opening it restores the same.
    selected() = {outer->uniqueID()};
    rows->collapseSelections(true);
    EXPECT_TRUE(hidden(leaf));
    EXPECT_EQ(visibleIDs(), std::vector<qint64>{outer->uniqueID()});
    rows->collapseSelections(false);
    EXPECT_FALSE(hidden(leaf));
    EXPECT_EQ(yOf(leaf), 34 + 3 * 30);
}

TEST_F(RowOrganaizerTest, CollapseQuestionsAndCommands)
{
    Group* open = addGroup(QStringLiteral("open"));
    addTask(QStringLiteral("a"), open->uniqueID());
    Group* closed = addGroup(QStringLiteral("closed"));
    addTask(QStringLiteral("b"), closed->uniqueID());
    Task* plain = addTask(QStringLiteral("plain"));
    closed->setCollapsedInUI(true);
    build();

    selected() = {plain->uniqueID()};
    EXPECT_TRUE(rows->isCollapseSelections(true));
    EXPECT_TRUE(rows->isCollapseSelections(false));
    selected() = {open->uniqueID(), closed->uniqueID(), 999};
    EXPECT_FALSE(rows->isCollapseSelections(true));
    EXPECT_FALSE(rows->isCollapseSelections(false));
    EXPECT_FALSE(rows->isCollapseAll(true));

    // Collapse closes the open one only, and scrolls to the current row.
    rows->setLastTapedRow(rowOf(plain));
    rows->collapseSelections(true);
    EXPECT_TRUE(open->collapsedInUI());
    EXPECT_TRUE(closed->collapsedInUI());
    ASSERT_EQ(listener.outline.size(), 1u);
    EXPECT_EQ(listener.outline[0], std::make_pair(open->uniqueID(), true));
    EXPECT_EQ(listener.scrolledTo, std::vector<int>{rowOf(plain)});
    EXPECT_TRUE(rows->isCollapseAll(true));
    // A command that finds nothing to change lays nothing out.
    const int laidOut = listener.laidOut;
    rows->collapseAll(true);
    EXPECT_EQ(listener.laidOut, laidOut);

    rows->collapseAll(false);
    EXPECT_FALSE(open->collapsedInUI());
    EXPECT_FALSE(closed->collapsedInUI());
    EXPECT_EQ(rows->visibleRows().size(), 5u);
    EXPECT_EQ(rows->getVisiblePositioY(), QPointF(0, 5 * 30 + 40));

    // In the network diagram only its own flags change.
    viewMode = 1;
    rows->collapseAll(true);
    EXPECT_TRUE(open->collapsedInUIND());
    EXPECT_TRUE(closed->collapsedInUIND());
    EXPECT_FALSE(open->collapsedInUI());
    EXPECT_EQ(listener.network, 1);
    EXPECT_EQ(rows->visibleRows().size(), 5u);
    // Another view answers true and does nothing.
    viewMode = 2;
    EXPECT_TRUE(rows->isCollapseAll(false));
}

// A group the filter hides has no row in the chart: the commands cannot
// fold it, so the questions pass it over and a command that finds only such
// groups changes nothing and says so.
TEST_F(RowOrganaizerTest, GroupsTheFilterHidesAreNotAskedToFold)
{
    Group* open = addGroup(QStringLiteral("open"));
    addTask(QStringLiteral("a"), open->uniqueID());
    Group* closed = addGroup(QStringLiteral("closed"));
    addTask(QStringLiteral("b"), closed->uniqueID());
    closed->setCollapsedInUI(true);
    // Tasks only: neither group is shown.
    project->filter(TaskFilterCode::Kind::PlainTasks);
    build();
    ASSERT_LT(rowOf(open), 0);
    ASSERT_LT(rowOf(closed), 0);
    const int laidOut = listener.laidOut;
    struct Case {
        const char* name;
        bool all;
        bool collapsed;
    };
    for (const Case& c : {Case{"expand the selection", false, false}, Case{"collapse the selection", false, true},
                          Case{"expand all", true, false}, Case{"collapse all", true, true}}) {
        SCOPED_TRACE(c.name);
        selected() = {open->uniqueID(), closed->uniqueID()};
        EXPECT_TRUE(c.all ? rows->isCollapseAll(c.collapsed) : rows->isCollapseSelections(c.collapsed));
        EXPECT_FALSE(c.all ? rows->collapseAll(c.collapsed) : rows->collapseSelections(c.collapsed));
        EXPECT_FALSE(open->collapsedInUI());
        EXPECT_TRUE(closed->collapsedInUI());
        EXPECT_EQ(listener.laidOut, laidOut);
        EXPECT_TRUE(listener.outline.empty());
    }
    // The network diagram keeps flags of its own for every group.
    viewMode = 1;
    EXPECT_FALSE(rows->isCollapseAll(true));
    EXPECT_TRUE(rows->collapseAll(true));
    EXPECT_TRUE(open->collapsedInUIND());
    // Shown again, the groups fold as before.
    viewMode = 0;
    project->filter(TaskFilterCode::Kind::Everything);
    rows->reBuildAllRows();
    EXPECT_FALSE(rows->isCollapseAll(true));
    EXPECT_TRUE(rows->collapseAll(true));
    EXPECT_TRUE(open->collapsedInUI());
}

TEST_F(RowOrganaizerTest, VisibleExtents)
{
    Group* g = addGroup(QStringLiteral("G"));
    for (int i = 0; i < 3; ++i)
        addTask(QStringLiteral("c"), g->uniqueID());
    for (int i = 0; i < 4; ++i)
        addTask(QStringLiteral("t"));
    g->setCollapsedInUI(true);
    build();
    ASSERT_EQ(rows->rows().size(), 8u);
    EXPECT_EQ(rows->visibleRows().size(), 5u);
    EXPECT_EQ(rows->getVisiblePositioY(), QPointF(0, 190));
    // A label reaching further left than any bar widens the extent.
    double left = 1e9;
    double right = 0;
    for (const PGRow& row : rows->rows()) {
        left = std::min(left, row.body.left());
        right = std::max(right, row.body.right());
    }
    EXPECT_EQ(rows->getVisiblePositioX(), QPointF(left - 10, right + 10));
    rows->setBodyExtent(7, left - 120, right);
    EXPECT_EQ(rows->getVisiblePositioX(), QPointF(left - 130, right + 10));
}

// A row's label area is measured only when it is asked for, once until
// its bar or its labels change: building the rows, and an edit of one item,
// measure no text.
TEST_F(RowOrganaizerTest, LabelAreasAreMeasuredWhenAskedForAndAgainAfterAChange)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    build();
    std::vector<int> measured;
    // Labels 30 points before each bar and 50 after it.
    rows->setLabelMeasure([&](int index) {
        measured.push_back(index);
        const PGRow* row = rows->row(index);
        return row->barOnCanvas().adjusted(-30.0, 0.0, 50.0, 0.0);
    });
    const int ra = rowOf(a);
    const int rb = rowOf(b);
    rows->reBuildAllRows();
    EXPECT_TRUE(measured.empty());
    const QRectF bar = rows->row(ra)->bar;
    EXPECT_EQ(rows->labelArea(ra), bar.adjusted(-30.0, 0.0, 50.0, 0.0));
    EXPECT_EQ(rows->labelArea(ra), bar.adjusted(-30.0, 0.0, 50.0, 0.0));
    EXPECT_EQ(measured, (std::vector<int>{ra}));
    EXPECT_EQ(rows->labelArea(rb), rows->row(rb)->bar.adjusted(-30.0, 0.0, 50.0, 0.0));

    struct Change {
        const char* name;
        std::function<void()> apply;
        // The rows measured again when both are asked for afterwards.
        std::vector<int> again;
    };
    const std::vector<Change> changes{
        {"an item re-dated", [&] { post(Notifications::ChangeTask, a->uniqueID()); }, {ra}},
        {"an item's completion", [&] { post(Notifications::ChangeComplited, idList({b->uniqueID()})); }, {rb}},
        {"an item's labels", [&] { post(Notifications::RefrashSideInfoViews, idList({a->uniqueID()})); }, {ra}},
        {"every row's labels", [&] { post(Notifications::RefrashSideInfoViews, QVariant()); }, {ra, rb}},
        {"a completion drag", [&] { rows->setCompletedSetting(rb, true); }, {rb}},
        {"the label font", [&] { rows->invalidateLabelAreas(); }, {ra, rb}},
        {"a zoom", [&] { rows->rescaleAllRows(); }, {ra, rb}},
        {"a change of another document", [&] {
             InMemoryDocument other;
             NotificationCenter::defaultCenter().post(Notifications::RefrashSideInfoViews, QVariant(), &other);
         }, {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        measured.clear();
        change.apply();
        EXPECT_TRUE(measured.empty());
        rows->labelArea(ra);
        rows->labelArea(rb);
        EXPECT_EQ(measured, change.again);
    }
    // A measure that finds no labels leaves the bar.
    rows->setLabelMeasure([](int) { return QRectF(); });
    EXPECT_EQ(rows->labelArea(ra), rows->row(ra)->bar);
}

TEST_F(RowOrganaizerTest, ShiftSelectionAcrossACollapsedGroup)
{
    Task* first = addTask(QStringLiteral("first"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* child = addTask(QStringLiteral("child"), g->uniqueID());
    Task* last = addTask(QStringLiteral("last"));
    Task* other = addTask(QStringLiteral("other"));
    g->setCollapsedInUI(true);
    build();

    // Shift without an anchor only makes the row the anchor.
    rows->selectRowsWithTasks({first->uniqueID()}, true);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(rows->lastSelectedTaskID(), first->uniqueID());

    rows->selectRowsWithTasks({other->uniqueID()}, false);
    rows->selectRowsWithTasks({first->uniqueID()}, false);
    EXPECT_EQ(selected(), std::vector<qint64>{first->uniqueID()});
    // The range takes the hidden child too, which gets no visible position.
    rows->selectRowsWithTasks({last->uniqueID()}, true);
    EXPECT_EQ(selected(),
              (std::vector<qint64>{first->uniqueID(), g->uniqueID(), child->uniqueID(), last->uniqueID()}));
    EXPECT_EQ(rows->selectedRowsIndex(), (std::vector<int>{0, 1, 2}));
    // A second range replaces the first and keeps what was selected before it.
    rows->addRowToArraySelectedRows(rowOf(other));
    rows->selectRowsWithTasks({g->uniqueID()}, true);
    EXPECT_EQ(selected(), (std::vector<qint64>{other->uniqueID(), first->uniqueID(), g->uniqueID()}));
    EXPECT_EQ(rows->selectedRowsIndex(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(announced.back(), selected());
}

TEST_F(RowOrganaizerTest, SelectionRequests)
{
    Group* g = addGroup(QStringLiteral("G"));
    Task* child = addTask(QStringLiteral("child"), g->uniqueID());
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    g->setCollapsedInUI(true);
    build();

    post(Notifications::SelectTask, idList({a->uniqueID()}));
    EXPECT_EQ(selected(), std::vector<qint64>{a->uniqueID()});
    EXPECT_EQ(rows->selectedRowsIndex(), std::vector<int>{1});
    EXPECT_TRUE(rows->row(rowOf(a))->isSelected);
    // One hidden item only moves the current row.
    post(Notifications::SelectTask, idList({child->uniqueID()}));
    EXPECT_EQ(selected(), std::vector<qint64>{a->uniqueID()});
    EXPECT_EQ(rows->lastTapedTaskID(), child->uniqueID());
    // Every item: the first row anchors, the last is current.
    post(Notifications::SelectTask, idList({b->uniqueID(), a->uniqueID(), child->uniqueID(), g->uniqueID()}));
    EXPECT_EQ(rows->lastSelectedRow(), 0);
    EXPECT_EQ(rows->lastTapedRow(), 3);
    EXPECT_EQ(rows->lastSelectedRowsID().size(), 4u);
    // A negative id is the selection without an anchor.
    post(Notifications::SelectTask, idList({-5}));
    EXPECT_EQ(selected(), std::vector<qint64>{-5});
    EXPECT_FALSE(rows->lastSelectedTaskID());
    EXPECT_TRUE(rows->selectedRowsIndex().empty());
    // The null object clears.
    post(Notifications::SelectTask, QVariant());
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(announced.back(), std::vector<qint64>{});
    // Deselecting leaves a running completion drag's selection alone.
    post(Notifications::SelectTask, idList({a->uniqueID()}));
    rows->setCompletedSetting(rowOf(a), true);
    rows->deselectAllRows();
    EXPECT_EQ(selected(), std::vector<qint64>{a->uniqueID()});
    rows->setCompletedSetting(rowOf(a), false);
    rows->deselectAllRows();
    EXPECT_TRUE(selected().empty());
}

TEST_F(RowOrganaizerTest, ReloadAfterTheAnchorsGroupClosedKeepsOnlyTheAnchor)
{
    Group* g = addGroup(QStringLiteral("G"));
    Task* child = addTask(QStringLiteral("child"), g->uniqueID());
    Task* a = addTask(QStringLiteral("a"));
    build();
    rows->selectRowsWithTasks({a->uniqueID(), child->uniqueID()}, false);
    rows->setLastSelectedRow(rowOf(child));
    g->setCollapsedInUI(true);
    announced.clear();
    post(Notifications::ReloadAllRowsInGantView, QVariant());
    EXPECT_TRUE(hidden(child));
    EXPECT_EQ(selected(), std::vector<qint64>{child->uniqueID()});
    EXPECT_TRUE(rows->selectedRowsIndex().empty());
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::vector<qint64>{child->uniqueID()});
}

TEST_F(RowOrganaizerTest, TheDrawingLockDropsOnlyTheGatedAnnouncements)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    build();
    post(Notifications::RefrashLockAllDrawNotifications, true);
    EXPECT_TRUE(rows->locked());
    EXPECT_TRUE(rows->connectionOrginizer().locked());
    listener.changed.clear();
    post(Notifications::ChangeTask, a->uniqueID());
    post(Notifications::SelectTask, idList({a->uniqueID()}));
    EXPECT_TRUE(listener.changed.empty());
    EXPECT_TRUE(selected().empty());
    post(Notifications::TaskColorChanged, b->uniqueID());
    post(Notifications::MoveRowToVisibleRect, idList({a->uniqueID(), b->uniqueID()}));
    EXPECT_EQ(listener.changed, std::vector<int>{rowOf(b)});
    EXPECT_EQ(listener.scrolledTo, std::vector<int>{rowOf(b)});
    post(Notifications::RefrashLockAllDrawNotifications, false);
    post(Notifications::SelectTask, idList({a->uniqueID()}));
    EXPECT_EQ(selected(), std::vector<qint64>{a->uniqueID()});
    // Another document's announcements are not ours.
    InMemoryDocument elsewhere;
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariant(), &elsewhere);
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariant(), nullptr);
    EXPECT_EQ(selected(), std::vector<qint64>{a->uniqueID()});
}

TEST_F(RowOrganaizerTest, AChangedItemRefreshesItsOwnRowOnly)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    Task* c = addTask(QStringLiteral("c"));
    build();
    const PGRow before = *rows->row(rowOf(b));
    const PGRow otherBefore = *rows->row(rowOf(c));
    EXPECT_NEAR(before.barOnCanvas().left(), axis->getdistanceFromStartOfProjectToDate(*b->startDate()), 1e-9);
    listener.changed.clear();
    b->startDate(at(2024, 3, 6, 8));
    ASSERT_FALSE(listener.changed.empty());
    for (int index : listener.changed)
        EXPECT_EQ(index, rowOf(b));
    const PGRow& after = *rows->row(rowOf(b));
    EXPECT_NEAR(after.bar.left(), axis->getdistanceFromStartOfProjectToDate(at(2024, 3, 6, 8)), 1e-9);
    EXPECT_GT(after.bar.left(), before.bar.left());
    EXPECT_NEAR(after.bar.width(), 8 * axis->pixelsPerHour(), 1e-6);
    EXPECT_EQ(rows->row(rowOf(c))->bar, otherBefore.bar);
    Q_UNUSED(a);
}

// A completion set through the model's setter, outside or inside a change
// batch, reaches the row record the bar's completion fill is painted from.
TEST_F(RowOrganaizerTest, ACompletionChangeReachesTheRowsFill)
{
    Task* task = addTask(QStringLiteral("task"));
    MileStone* milestone = addMileStone(QStringLiteral("milestone"));
    build();
    struct Case {
        const char* what;
        TaskProtocolMTG* item;
        std::function<void(float)> set;
        bool batched;
    };
    const Case cases[] = {
        {"task", task, [&](float p) { task->complited(p); }, false},
        {"task in a batch", task, [&](float p) { task->complited(p); }, true},
        {"milestone", milestone, [&](float p) { milestone->complited(p); }, false},
        {"milestone in a batch", milestone, [&](float p) { milestone->complited(p); }, true},
    };
    float percent = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        percent += 20.0f;
        listener.changed.clear();
        if (c.batched)
            rows->beginChangeBatch();
        c.set(percent);
        if (c.batched)
            rows->endChangeBatch();
        ASSERT_NEAR(c.item->complited(), percent, 1e-3);
        EXPECT_NEAR(rows->row(rowOf(c.item))->complited, percent, 1e-3);
        EXPECT_EQ(std::count(listener.changed.begin(), listener.changed.end(), rowOf(c.item)), 1);
    }
}

TEST_F(RowOrganaizerTest, RemovingRowsCarriesOnPastItemsWithoutARow)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    Task* c = addTask(QStringLiteral("c"));
    Task* d = addTask(QStringLiteral("d"));
    build();
    rows->selectRowsWithTasks({a->uniqueID()}, false);
    announced.clear();
    int deleted = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("PDidDeleteTask"), this, [&](const Notification&) { ++deleted; });
    post(Notifications::TasksRemoved, idList({b->uniqueID(), 4711, c->uniqueID()}));
    EXPECT_EQ(rows->rowForTask(b->uniqueID()), -1);
    EXPECT_EQ(rows->rowForTask(c->uniqueID()), -1);
    ASSERT_EQ(rows->rows().size(), 2u);
    EXPECT_EQ(yOf(a), 34);
    EXPECT_EQ(yOf(d), 64);
    EXPECT_EQ(rowOf(d), 1);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(RowOrganaizerTest, ZoomRescalesTheBarsAsAFullPlacementWould)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    b->startDate(at(2024, 3, 12, 10));
    build();
    document.projectSettings()->setHorisontalScale(130.0f);
    axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(1600.0);
    rows->rescaleAllRows();
    std::vector<QRectF> rescaled;
    for (const PGRow& row : rows->rows())
        rescaled.push_back(row.bar);
    rows->reBuildAllRows();
    for (std::size_t i = 0; i < rescaled.size(); ++i) {
        EXPECT_NEAR(rows->rows()[i].bar.left(), rescaled[i].left(), 1e-6);
        EXPECT_NEAR(rows->rows()[i].bar.width(), rescaled[i].width(), 1e-6);
    }
    EXPECT_NEAR(rows->row(rowOf(b))->bar.left(), axis->getdistanceFromStartOfProjectToDate(*b->startDate()), 1e-6);
    // Dates changed under the drawing lock reach the bars with the redraw
    // of every row.
    post(Notifications::RefrashLockAllDrawNotifications, true);
    b->startDate(at(2024, 3, 14, 9));
    post(Notifications::RefrashLockAllDrawNotifications, false);
    EXPECT_NE(rows->row(rowOf(b))->bar.left(), axis->getdistanceFromStartOfProjectToDate(*b->startDate()));
    rows->reDrawAllRow();
    EXPECT_NEAR(rows->row(rowOf(b))->bar.left(), axis->getdistanceFromStartOfProjectToDate(*b->startDate()), 1e-6);
    // A time-mode change places them again on the new periods.
    document.projectSettings()->setTimeMode(TimeMode::Week);
    document.projectSettings()->setHorisontalScale(200.0f);
    axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(1600.0);
    rows->rescaleAllRows();
    EXPECT_NEAR(rows->row(rowOf(a))->bar.left(), axis->getdistanceFromStartOfProjectToDate(*a->startDate()), 1e-6);
    EXPECT_NEAR(rows->row(rowOf(b))->bar.left(), axis->getdistanceFromStartOfProjectToDate(*b->startDate()), 1e-6);
}

TEST_F(RowOrganaizerTest, ArrowsFollowTheirRows)
{
    Task* a = addTask(QStringLiteral("a"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* x = addTask(QStringLiteral("x"), g->uniqueID());
    Task* y = addTask(QStringLiteral("y"), g->uniqueID());
    Relation* ax = link(a, x, Relation::FS);
    Relation* xy = link(x, y, Relation::SS);
    build();
    rows->connectionOrginizer().reDrawAllArrowsConnections();
    const ConnectionOrginizer::Arrow* arrow = rows->connectionOrginizer().arrow(ax->uniqueID());
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->shown);
    const PGRow& from = *rows->row(rowOf(a));
    EXPECT_EQ(arrow->route.arrowPointsArr[0], QPointF(from.bar.right() - 2, from.y + 15));
    EXPECT_EQ(arrow->route.arrowVerticalDirection, 1);
    EXPECT_EQ(rows->connectionOrginizer().connectedRowsIDsForRow(rowOf(x)),
              (std::vector<qint64>{a->uniqueID(), y->uniqueID()}) );

    // Closing the group puts x and y on one line: their arrow stops showing.
    rows->groupCollapsingButtonClicked(rowOf(g));
    const auto shown = [&](const Relation* link) {
        const ConnectionOrginizer::Arrow* found = rows->connectionOrginizer().arrow(link->uniqueID());
        return found && found->shown;
    };
    EXPECT_FALSE(shown(xy));
    EXPECT_TRUE(shown(ax));
    EXPECT_TRUE(rows->connectionOrginizer().arrowsIn(QRectF(0, 0, 1e6, 1e6)) == std::vector<qint64>{ax->uniqueID()});

    // A changed link rebuilds its own arrow.
    rows->groupCollapsingButtonClicked(rowOf(g));
    ax->setTypeOfRelation(Relation::SS);
    post(Notifications::ChangeRelation, ax->uniqueID());
    EXPECT_EQ(rows->connectionOrginizer().arrow(ax->uniqueID())->route.arrowPointsArr[0],
              QPointF(from.bar.left() + 2, from.y + 15));

    // A removed link's arrow goes at once; under the lock it stays.
    post(Notifications::RefrashLockAllDrawNotifications, true);
    post(Notifications::RemoveRelation, ax->uniqueID());
    EXPECT_TRUE(rows->connectionOrginizer().arrow(ax->uniqueID()));
    post(Notifications::RefrashLockAllDrawNotifications, false);
    post(Notifications::RemoveRelation, ax->uniqueID());
    EXPECT_FALSE(rows->connectionOrginizer().arrow(ax->uniqueID()));
}

// Ids far past the item count (a plan from elsewhere) keep to the maps: rows,
// parents and arrows are found there, also once the flat list of links grows
// over an id only the map held.
TEST_F(RowOrganaizerTest, LargeIdsFindTheirRowsAndArrows)
{
    project->setTaskCurID(10'000'000);
    Task* a = addTask(QStringLiteral("a"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* x = addTask(QStringLiteral("x"), g->uniqueID());
    Task* y = addTask(QStringLiteral("y"), g->uniqueID());
    project->setRelationCurID(10);
    Relation* small = link(a, x, Relation::FS);
    project->setRelationCurID(100'000);
    Relation* large = link(x, y, Relation::SS);
    build();
    rows->connectionOrginizer().reDrawAllArrowsConnections();
    ASSERT_GE(a->uniqueID(), 10'000'000);
    ASSERT_GE(rowOf(x), 0);
    ASSERT_GE(rowOf(y), 0);
    ASSERT_GE(rowOf(a), 0);
    EXPECT_EQ(visibleIDs(), (std::vector<qint64>{a->uniqueID(), g->uniqueID(), x->uniqueID(), y->uniqueID()}));
    EXPECT_EQ(rows->row(rowOf(x))->parentRow, rowOf(g));
    EXPECT_EQ(rows->row(rowOf(y))->parentRow, rowOf(g));
    EXPECT_EQ(rows->row(rowOf(a))->parentRow, -1);

    // Two links made later grow the flat list of links past the large id.
    const auto added = [&](qint64 id) {
        project->setRelationCurID(id);
        Relation* relation = link(a, y, Relation::FS);
        post(Notifications::ChangeRelation, relation->uniqueID());
        return relation;
    };
    Relation* first = added(60'000);
    Relation* second = added(61'000);
    for (const Relation* each : {small, large, first, second}) {
        SCOPED_TRACE(each->uniqueID());
        const ConnectionOrginizer::Arrow* arrow = rows->connectionOrginizer().arrow(each->uniqueID());
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->linkID, each->uniqueID());
        EXPECT_TRUE(arrow->shown);
    }

    // Closing the group hides the large link's arrow, opening it shows it
    // again; removed, it is gone.
    rows->groupCollapsingButtonClicked(rowOf(g));
    const ConnectionOrginizer::Arrow* closed = rows->connectionOrginizer().arrow(large->uniqueID());
    EXPECT_FALSE(closed && closed->shown);
    EXPECT_TRUE(rows->connectionOrginizer().arrow(small->uniqueID())->shown);
    rows->groupCollapsingButtonClicked(rowOf(g));
    ASSERT_TRUE(rows->connectionOrginizer().arrow(large->uniqueID()));
    EXPECT_TRUE(rows->connectionOrginizer().arrow(large->uniqueID())->shown);
    post(Notifications::RemoveRelation, large->uniqueID());
    EXPECT_FALSE(rows->connectionOrginizer().arrow(large->uniqueID()));
    EXPECT_TRUE(rows->connectionOrginizer().arrow(second->uniqueID()));
}

// A changed arrow repaints where the chart last knew it, also when it was
// laid out twice since (the organiser keeps only its last two places), and
// where it goes; each known by its link's id whether in the flat list of
// small ids or in the map, also after the flat list grew over an id only
// the map held.
TEST_F(RowOrganaizerTest, AChangedArrowRepaintsWhereItWasLastKnown)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    Task* c = addTask(QStringLiteral("c"));
    Relation* small = linkNumbered(10, a, b);
    Relation* large = linkNumbered(100'000, b, c);
    build();
    ConnectionOrginizer& connections = rows->connectionOrginizer();
    connections.reDrawAllArrowsConnections();
    PaintedArrowBounds painted;
    painted.reload(connections);
    const QRectF everywhere(-1e6, -1e6, 2e6, 2e6);
    // Two links made later, each noted as it is laid out, grow the flat
    // list past the large id.
    std::vector<Relation*> later;
    for (qint64 id : {60'000, 61'000}) {
        later.push_back(linkNumbered(id, a, c));
        post(Notifications::ChangeRelation, id);
        painted.changed({id}, connections, everywhere);
    }

    for (Relation* relation : {small, large, later[0], later[1]}) {
        SCOPED_TRACE(relation->uniqueID());
        const QRectF known = arrowBounds(relation);
        retype(relation, Relation::SS);
        const QRectF between = arrowBounds(relation);
        retype(relation, Relation::FF);
        const QRectF now = arrowBounds(relation);
        ASSERT_NE(known, between);
        ASSERT_NE(known, now);
        const std::vector<QRectF> repaint = painted.changed({relation->uniqueID()}, connections, everywhere);
        EXPECT_TRUE(holds(repaint, known));
        EXPECT_TRUE(holds(repaint, now));
        // Noted: the next change starts from the new place.
        retype(relation, Relation::SS);
        retype(relation, Relation::FS);
        EXPECT_TRUE(holds(painted.changed({relation->uniqueID()}, connections, everywhere), now));
    }
}

TEST_F(RowOrganaizerTest, OnlyArrowsInViewAreRepaintedWhereTheChartPaintedThem)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    Relation* relation = link(a, b);
    build();
    ConnectionOrginizer& connections = rows->connectionOrginizer();
    connections.reDrawAllArrowsConnections();
    PaintedArrowBounds painted;
    painted.reload(connections);
    const QRectF everywhere(-1e6, -1e6, 2e6, 2e6);
    const QRectF before = arrowBounds(relation);
    retype(relation, Relation::SS);
    const QRectF farAway(before.right() + 1e5, 0.0, 100.0, 100.0);
    EXPECT_TRUE(painted.changed({relation->uniqueID()}, connections, farAway).empty());
    // An id the chart never knew has no place to repaint.
    EXPECT_TRUE(painted.changed({987'654}, connections, everywhere).empty());
}

// A successor above its predecessor: the arrow enters its bar from below,
// at the start side 15 points in and 0.8 of the row down, the tip stops a
// hundredth of the row height below that point, and the V opens downwards.
TEST_F(RowOrganaizerTest, AnArrowToARowAboveEntersItsBarFromBelow)
{
    Task* above = addTask(QStringLiteral("above"));
    Task* below = addTask(QStringLiteral("below"));
    const Relation* relation = link(below, above, Relation::FS);
    build();
    rows->connectionOrginizer().reDrawAllArrowsConnections();
    const ConnectionOrginizer::Arrow* arrow = rows->connectionOrginizer().arrow(relation->uniqueID());
    ASSERT_TRUE(arrow);
    ASSERT_EQ(yOf(above), 34);
    ASSERT_EQ(yOf(below), 64);
    const PGRow& successor = *rows->row(rowOf(above));
    const PGRow& predecessor = *rows->row(rowOf(below));
    ASSERT_GT(successor.bar.width(), 30.0);
    const ArrowOrginizer& route = arrow->route;
    EXPECT_EQ(route.arrowVerticalDirection, 0);
    EXPECT_EQ(route.arrowPointsArr[0], QPointF(predecessor.bar.right() - 2, 64 + 15));
    const QPointF tip = route.arrowPointsArr[3];
    EXPECT_DOUBLE_EQ(tip.x(), successor.bar.left() + 15);
    EXPECT_DOUBLE_EQ(tip.y(), 34 + 24 + 0.3);
    // The bends run along 3 points inside the predecessor row's top.
    EXPECT_DOUBLE_EQ(route.arrowPointsArr[2].y(), 64 + 3);
    const QPainterPath path = route.path();
    ASSERT_EQ(path.elementCount(), 7);
    EXPECT_EQ(QPointF(path.elementAt(4)), tip + QPointF(-2.5, 2.5));
    EXPECT_EQ(QPointF(path.elementAt(5)), tip);
    EXPECT_EQ(QPointF(path.elementAt(6)), tip + QPointF(2.5, 2.5));
}

// A link whose two rows lie on one line, or one of whose rows is gone, gets
// no arrow: asking for it again answers false and leaves the route it had.
TEST_F(RowOrganaizerTest, ALinkWhoseRowsShareALineOrLackOneKeepsItsOldArrow)
{
    Task* a = addTask(QStringLiteral("a"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* x = addTask(QStringLiteral("x"), g->uniqueID());
    Task* y = addTask(QStringLiteral("y"), g->uniqueID());
    Task* z = addTask(QStringLiteral("z"));
    Relation* xy = link(x, y, Relation::FS);
    Relation* az = link(a, z, Relation::SS);
    build();
    ConnectionOrginizer& arrows = rows->connectionOrginizer();
    arrows.reDrawAllArrowsConnections();
    ASSERT_TRUE(arrows.arrow(xy->uniqueID()));
    ASSERT_TRUE(arrows.arrow(az->uniqueID()));
    const std::array<QPointF, 4> inside = arrows.arrow(xy->uniqueID())->route.arrowPointsArr;

    // Collapsing the group puts x and y on its line: the rebuild of every
    // arrow that follows gives their link none, and asking again gives none.
    rows->groupCollapsingButtonClicked(rowOf(g));
    ASSERT_EQ(yOf(x), yOf(y));
    const auto shown = [&](const Relation* each) {
        const ConnectionOrginizer::Arrow* found = arrows.arrow(each->uniqueID());
        return found && found->shown;
    };
    EXPECT_FALSE(shown(xy));
    EXPECT_FALSE(arrows.reBuildArrowDueToRelation(*xy));
    EXPECT_FALSE(shown(xy));
    // Opened again, the arrow is the one it was.
    rows->groupCollapsingButtonClicked(rowOf(g));
    ASSERT_TRUE(shown(xy));
    EXPECT_EQ(arrows.arrow(xy->uniqueID())->route.arrowPointsArr, inside);

    // A link that already has its arrow keeps it as it was when its ends
    // come to lie on one line, or one of them has no row.
    rows->groupCollapsingButtonClicked(rowOf(g));
    ASSERT_TRUE(shown(az));
    const std::array<QPointF, 4> outside = arrows.arrow(az->uniqueID())->route.arrowPointsArr;
    const struct {
        const char* name;
        qint64 from;
        qint64 to;
    } cases[] = {
        {"both ends on the collapsed group's line", x->uniqueID(), y->uniqueID()},
        {"the successor has no row", a->uniqueID(), 4711},
        {"the predecessor has no row", 4711, z->uniqueID()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        az->setFrom(c.from);
        az->setTo(c.to);
        EXPECT_FALSE(arrows.reBuildArrowDueToRelation(*az));
        ASSERT_TRUE(arrows.arrow(az->uniqueID()));
        EXPECT_TRUE(shown(az));
        EXPECT_EQ(arrows.arrow(az->uniqueID())->route.arrowPointsArr, outside);
    }
    az->setFrom(a->uniqueID());
    az->setTo(z->uniqueID());
}

// An edit inside a change batch refreshes each row it changed, and each
// arrow of those rows, once when the batch ends, and leaves them as a full
// rebuild would.
TEST_F(RowOrganaizerTest, AChangeBatchRefreshesEachRowAndArrowOnceAtItsEnd)
{
    std::vector<Task*> chain;
    std::vector<Relation*> links;
    for (int i = 0; i < 5; ++i) {
        chain.push_back(addTask(QStringLiteral("t%1").arg(i)));
        if (i > 0)
            links.push_back(link(chain[i - 1], chain[i], i % 2 ? Relation::FS : Relation::SS));
    }
    build();
    rows->connectionOrginizer().reDrawAllArrowsConnections();
    const auto countOf = [](const auto& list, auto value) { return std::count(list.begin(), list.end(), value); };

    listener.changed.clear();
    listener.arrows.clear();
    rows->beginChangeBatch();
    const PGRow before = *rows->row(rowOf(chain[0]));
    chain[0]->startDate(at(2024, 3, 6, 8));
    // Nothing is refreshed while the batch is open.
    EXPECT_TRUE(listener.changed.empty());
    EXPECT_TRUE(listener.arrows.empty());
    EXPECT_EQ(rows->row(rowOf(chain[0]))->bar, before.bar);
    rows->endChangeBatch();
    for (const Task* task : chain) {
        SCOPED_TRACE(task->title().toStdString());
        EXPECT_EQ(countOf(listener.changed, rowOf(task)), 1);
        EXPECT_NEAR(rows->row(rowOf(task))->bar.left(), axis->getdistanceFromStartOfProjectToDate(*task->startDate()),
                    1e-9);
    }
    std::vector<std::array<QPointF, 4>> routes;
    for (const Relation* each : links) {
        EXPECT_EQ(countOf(listener.arrows, each->uniqueID()), 1);
        routes.push_back(rows->connectionOrginizer().arrow(each->uniqueID())->route.arrowPointsArr);
    }
    rows->connectionOrginizer().reDrawAllArrowsConnections();
    for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ(rows->connectionOrginizer().arrow(links[i]->uniqueID())->route.arrowPointsArr, routes[i]);

    // Without a batch the same edit refreshes the arrows more than once.
    listener.arrows.clear();
    chain[0]->startDate(at(2024, 3, 4, 8));
    EXPECT_GT(countOf(listener.arrows, links[1]->uniqueID()), 1);
}

} // namespace

TEST_F(RowOrganaizerTest, ARowThatDidNotMoveLeavesItsArrowsAsTheyAre)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    Task* c = addTask(QStringLiteral("c"));
    Relation* ab = link(a, b, Relation::FS);
    Relation* bc = link(b, c, Relation::SS);
    build();
    rows->connectionOrginizer().reDrawAllArrowsConnections();
    const auto route = [&](const Relation* link) {
        return rows->connectionOrginizer().arrow(link->uniqueID())->route.arrowPointsArr;
    };
    const auto routes = [&] { return std::vector{route(ab), route(bc)}; };
    const auto before = routes();

    // Told of a change that left the row where it was: nothing to repaint.
    listener.arrows.clear();
    post(Notifications::ChangeTask, b->uniqueID(), {{Notifications::ReloadConnection, 1}});
    EXPECT_TRUE(listener.arrows.empty());
    EXPECT_EQ(routes(), before);

    // Moved, both of its arrows follow, as a full redraw places them.
    b->startDate(at(2024, 3, 6, 8));
    EXPECT_NE(std::count(listener.arrows.begin(), listener.arrows.end(), ab->uniqueID()), 0);
    EXPECT_NE(std::count(listener.arrows.begin(), listener.arrows.end(), bc->uniqueID()), 0);
    const auto moved = routes();
    EXPECT_NE(moved, before);
    rows->connectionOrginizer().reDrawAllArrowsConnections();
    EXPECT_EQ(routes(), moved);

    // A link told of is reported even where its arrow stays.
    listener.arrows.clear();
    post(Notifications::ChangeRelation, ab->uniqueID());
    EXPECT_EQ(listener.arrows, std::vector<qint64>{ab->uniqueID()});
    EXPECT_EQ(routes(), moved);

    // An arrow hidden meanwhile shows again when its row is told of.
    rows->connectionOrginizer().removeAllArrows();
    listener.arrows.clear();
    post(Notifications::ChangeTask, b->uniqueID(), {{Notifications::ReloadConnection, 1}});
    EXPECT_EQ(listener.arrows.size(), 2u);
    EXPECT_TRUE(rows->connectionOrginizer().arrow(ab->uniqueID())->shown);
    EXPECT_TRUE(rows->connectionOrginizer().arrow(bc->uniqueID())->shown);
}

namespace {

// Every field of a row that the chart paints or measures from.
void expectSameRow(const PGRow& a, const PGRow& b)
{
    EXPECT_EQ(a.taskId, b.taskId);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.parentRow, b.parentRow);
    EXPECT_EQ(a.subtreeEnd, b.subtreeEnd);
    EXPECT_EQ(a.hidden, b.hidden);
    EXPECT_EQ(a.groupCollapsed, b.groupCollapsed);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.visibleIndex, b.visibleIndex);
    EXPECT_EQ(a.placed, b.placed);
    EXPECT_EQ(a.distanceToTaskFromStartInPx, b.distanceToTaskFromStartInPx);
    EXPECT_EQ(a.taskWidth, b.taskWidth);
    EXPECT_EQ(a.startHours, b.startHours);
    EXPECT_EQ(a.endHours, b.endHours);
    EXPECT_EQ(a.zeroDuration, b.zeroDuration);
    EXPECT_EQ(a.complited, b.complited);
    EXPECT_EQ(a.critical, b.critical);
    EXPECT_EQ(a.bar, b.bar);
    EXPECT_EQ(a.baseline, b.baseline);
    EXPECT_EQ(a.baseStartHours, b.baseStartHours);
    EXPECT_EQ(a.baseEndHours, b.baseEndHours);
    EXPECT_EQ(a.body, b.body);
}

} // namespace

// Rows and arrows kept up to date edit by edit, inside change batches and
// outside them, are those a full rebuild makes from the plan as it ends up.
// A new organiser over the same document and axis, its rows and arrows
// built whole; `kept`'s rows are expected to equal its rows.
std::unique_ptr<RowOrganaizer> expectRowsOfAFullRebuild(const RowOrganaizer& kept, ProjectDocument& document,
                                                         TimeAxis& axis)
{
    auto fresh = std::make_unique<RowOrganaizer>(&document, &axis);
    fresh->setContentWidth(kept.contentWidth());
    fresh->reBuildAllRows();
    fresh->reBuildConnections();
    EXPECT_EQ(kept.rows().size(), fresh->rows().size());
    for (std::size_t i = 0; i < std::min(kept.rows().size(), fresh->rows().size()); ++i) {
        SCOPED_TRACE(i);
        expectSameRow(kept.rows()[i], fresh->rows()[i]);
    }
    return fresh;
}

// Every link's arrow kept by `kept` shows, and lies, as `full`'s (built
// whole) does, and the two show the same arrows over the whole chart. A
// link whose rows allow no route has no arrow in a full redraw; one kept
// from before shows nothing either.
void expectArrowsOfAFullRebuild(const RowOrganaizer& kept, const RowOrganaizer& full, const Project& project)
{
    for (const auto& [id, relation] : project.relations()) {
        SCOPED_TRACE(id);
        const ConnectionOrginizer::Arrow* ours = kept.connectionOrginizer().arrow(id);
        const ConnectionOrginizer::Arrow* theirs = full.connectionOrginizer().arrow(id);
        EXPECT_EQ(ours && ours->shown, theirs && theirs->shown);
        if (!ours || !theirs || !theirs->shown)
            continue;
        EXPECT_EQ(ours->critical, theirs->critical);
        EXPECT_EQ(ours->route.arrowPointsArr, theirs->route.arrowPointsArr);
        EXPECT_EQ(ours->bounds, theirs->bounds);
        EXPECT_EQ(ours->reach, theirs->reach);
    }
    std::vector<qint64> shownKept = kept.connectionOrginizer().arrowsIn(QRectF(0, 0, 1e6, 1e6));
    std::vector<qint64> shownFull = full.connectionOrginizer().arrowsIn(QRectF(0, 0, 1e6, 1e6));
    std::sort(shownKept.begin(), shownKept.end());
    std::sort(shownFull.begin(), shownFull.end());
    EXPECT_EQ(shownKept, shownFull);
}

TEST_F(RowOrganaizerTest, RowsAndArrowsAfterEditsEqualAFullRebuild)
{
    std::mt19937 random(20241216);
    const auto pick = [&](std::size_t count) {
        return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
    };
    std::vector<Task*> tasks;
    std::vector<TaskProtocolMTG*> items;
    std::vector<Relation*> links;
    addRandomGroups(4, 12, true, pick, tasks, items);
    const std::array<ConnectType, 4> types{Relation::FS, Relation::SS, Relation::FF, Relation::SF};
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i]->isGroup() || items[i - 1]->isGroup())
            continue;
        if (Relation* made = link(items[i - 1], items[i], types[pick(types.size())]))
            links.push_back(made);
        if (i >= 5 && !items[i - 5]->isGroup() && pick(3) == 0) {
            if (Relation* made = link(items[i - 5], items[i], types[pick(types.size())]))
                links.push_back(made);
        }
    }
    ASSERT_GT(links.size(), 40u);
    build();
    rows->reBuildConnections();

    const auto edit = [&] {
        Task* task = tasks[pick(tasks.size())];
        if (pick(3) == 0)
            task->duration((1 + pick(40)) * 3600.0);
        else
            task->startDate(at(2024, 3, 4 + static_cast<int>(pick(20)), 8 + static_cast<int>(pick(9))));
    };
    std::size_t waited = 0;
    std::size_t rowsWaited = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Half the rounds with the top lines shown: the rows out of their
        // reach wait to be placed when read.
        if (round % 4 < 2)
            rows->setShownBand([] { return std::pair<double, double>(0.0, 90.0); });
        else
            rows->setShownBand({});
        const bool batched = round % 3 != 2;
        if (batched)
            rows->beginChangeBatch();
        for (int k = 0; k < 1 + static_cast<int>(pick(6)); ++k)
            edit();
        if (batched && round % 2 == 0) {
            // As a critical-path pass inside the batch has it: every row
            // compared with its item, then further edits.
            rows->followPlan();
            edit();
        }
        if (round % 4 == 0) {
            // The first task of the chain re-dates most of the plan.
            tasks.front()->startDate(at(2024, 3, 5 + round % 7, 9));
        }
        if (round % 5 == 1 && links.size() > 10) {
            // A link goes: its arrow leaves the painted ones.
            const std::size_t gone = pick(links.size());
            project->removeRelation(links[gone]->uniqueID());
            links.erase(links.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        if (batched)
            rows->endChangeBatch();
        rowsWaited += rows->waitingCount();
        // Routing every arrow first reads the rows that wait one by one.
        if (rows->waitingCount() > 0 && round % 2 == 0)
            rows->connectionOrginizer().arrowsIn(QRectF(0, 0, 1e6, 1e6));

        const std::unique_ptr<RowOrganaizer> rebuilt = expectRowsOfAFullRebuild(*rows, document, *axis);
        ASSERT_EQ(rows->rows().size(), rebuilt->rows().size());
        RowOrganaizer& fresh = *rebuilt;
        // Arrows a batch left waiting are routed when painted or asked for:
        // a band of the chart first, then each by id, then the rest with the
        // whole chart. Each lies inside the band it waited in.
        std::vector<std::pair<qint64, QRectF>> bands;
        for (const Relation* each : links) {
            if (const std::optional<QRectF> band = rows->connectionOrginizer().waitingReach(each->uniqueID()))
                bands.emplace_back(each->uniqueID(), *band);
        }
        waited += bands.size();
        for (const QRectF& area : {QRectF(0, 100, 800, 300), QRectF(400, 0, 200, 2000)}) {
            std::vector<qint64> kept = rows->connectionOrginizer().arrowsIn(area);
            std::vector<qint64> rebuilt = fresh.connectionOrginizer().arrowsIn(area);
            std::sort(kept.begin(), kept.end());
            std::sort(rebuilt.begin(), rebuilt.end());
            EXPECT_EQ(kept, rebuilt);
        }
        for (const auto& [id, band] : bands) {
            SCOPED_TRACE(id);
            const ConnectionOrginizer::Arrow* routed = rows->connectionOrginizer().arrow(id);
            ASSERT_TRUE(routed);
            EXPECT_FALSE(rows->connectionOrginizer().waitingReach(id));
            EXPECT_TRUE(band.contains(routed->reach));
        }
        for (const Relation* each : links) {
            SCOPED_TRACE(each->uniqueID());
            const ConnectionOrginizer::Arrow* kept = rows->connectionOrginizer().arrow(each->uniqueID());
            const ConnectionOrginizer::Arrow* rebuilt = fresh.connectionOrginizer().arrow(each->uniqueID());
            ASSERT_EQ(kept != nullptr, rebuilt != nullptr);
            if (!rebuilt)
                continue;
            EXPECT_EQ(kept->shown, rebuilt->shown);
            EXPECT_EQ(kept->critical, rebuilt->critical);
            EXPECT_EQ(kept->route.arrowPointsArr, rebuilt->route.arrowPointsArr);
            EXPECT_EQ(kept->bounds, rebuilt->bounds);
            EXPECT_EQ(kept->reach, rebuilt->reach);
        }
        for (const QRectF& area : {QRectF(0, 0, 1e6, 1e6), QRectF(0, 100, 800, 300), QRectF(400, 0, 200, 2000)}) {
            std::vector<qint64> kept = rows->connectionOrginizer().arrowsIn(area);
            std::vector<qint64> rebuilt = fresh.connectionOrginizer().arrowsIn(area);
            std::sort(kept.begin(), kept.end());
            std::sort(rebuilt.begin(), rebuilt.end());
            EXPECT_EQ(kept, rebuilt);
        }
    }
    // The batches left arrows and rows waiting.
    EXPECT_GT(waited, 0u);
    EXPECT_GT(rowsWaited, 0u);
}

// A plan put in place whole, as an undo or a redo puts it (its values read
// back into new objects, the rows hearing of nothing on the way), and the
// rows reloaded: they and the arrows equal a full rebuild's, whether the
// rows were kept (the same items in the same outline) or not.
TEST_F(RowOrganaizerTest, RowsReloadedForAPlanPutInPlaceWholeEqualAFullRebuild)
{
    const std::array<ConnectType, 4> types{Relation::FS, Relation::SS, Relation::FF, Relation::SF};
    int kept = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](std::size_t count) {
            return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
        };
        std::vector<Task*> tasks;
        linkedPlanWithPath(pick, tasks);

        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            post(Notifications::RefrashLockAllDrawNotifications, true);
            const auto anyTask = [&]() -> Task* {
                std::vector<Task*> now;
                for (TaskProtocolMTG* item : project->items())
                    if (item->kind() == TaskType::Task)
                        now.push_back(static_cast<Task*>(item));
                return now[pick(now.size())];
            };
            for (int k = 0; k < 1 + static_cast<int>(pick(4)); ++k) {
                switch (pick(7)) {
                case 0:
                    anyTask()->duration((1 + pick(40)) * 3600.0);
                    break;
                case 1:
                    anyTask()->complited(static_cast<float>(pick(11) * 10));
                    break;
                case 2:
                    if (!project->relations().empty()) {
                        auto it = project->relations().begin();
                        std::advance(it, static_cast<std::ptrdiff_t>(pick(project->relations().size())));
                        project->removeRelation(it->first);
                    }
                    break;
                case 3:
                    link(anyTask(), anyTask(), types[pick(types.size())]);
                    break;
                case 4:
                    // A fold or a new item: other rows than before.
                    if (pick(2) == 0) {
                        for (TaskProtocolMTG* item : project->items())
                            if (Group* group = item->asGroup(); group && pick(3) == 0)
                                group->setCollapsedInUI(!group->collapsedInUI());
                    } else {
                        addTask(QStringLiteral("new"));
                        project->formWBSStrings();
                    }
                    break;
                default:
                    anyTask()->startDate(at(2024, 3, 4 + static_cast<int>(pick(15)), 8 + static_cast<int>(pick(9))));
                    break;
                }
            }
            project->calculatingCriticalPath(true);
            // The plan read back from its values into new objects.
            const ProjectArchiveData stored = project->archiveData();
            project = Project::initWithFactoryObject(stored, &document);
            ASSERT_NE(project, nullptr);
            post(Notifications::RefrashLockAllDrawNotifications, false);

            const std::vector<PGRow> before = rows->rows();
            listener.laidOut = 0;
            rows->reloadAllRows();
            EXPECT_EQ(listener.laidOut, 1);
            bool same = before.size() == rows->rows().size();
            for (std::size_t i = 0; same && i < before.size(); ++i)
                same = before[i].taskId == rows->rows()[i].taskId && before[i].hidden == rows->rows()[i].hidden;
            kept += same ? 1 : 0;

            const std::unique_ptr<RowOrganaizer> rebuilt = expectRowsOfAFullRebuild(*rows, document, *axis);
            ASSERT_EQ(rows->rows().size(), rebuilt->rows().size());
            RowOrganaizer& fresh = *rebuilt;
            for (std::size_t i = 0; i < fresh.rows().size(); ++i)
                EXPECT_EQ(rows->rows()[i].isSelected, fresh.rows()[i].isSelected) << i;
            expectArrowsOfAFullRebuild(*rows, fresh, *project);
        }
    }
    // Most plans put in place kept their rows.
    EXPECT_GT(kept, 20);
}

// Rows reloaded after a change they did not hear of (under the drawing
// lock) that made one chain as short as the other: the other chain's bars
// stay where they were and only gain their critical marks, which the kept
// rows take as a full rebuild has them.
TEST_F(RowOrganaizerTest, MarksThatChangedWithoutAMoveAreTakenByTheKeptRows)
{
    makePlan({});
    Task* a1 = addTask(QStringLiteral("A1"));
    Task* a2 = addTask(QStringLiteral("A2"));
    Task* b1 = addTask(QStringLiteral("B1"));
    Task* b2 = addTask(QStringLiteral("B2"));
    a1->duration(3 * 28800.0);
    a2->duration(3 * 28800.0);
    b1->duration(2 * 28800.0);
    b2->duration(2 * 28800.0);
    link(a1, a2);
    link(b1, b2);
    document.projectSettings()->criticalPath().setEnabled(true);
    project->calculatingCriticalPath(false);
    build();
    rows->reBuildConnections();
    const std::vector<qint64> chainB{b1->uniqueID(), b2->uniqueID()};
    const qint64 a2ID = a2->uniqueID();
    const auto rowOf = [&](qint64 id) { return rows->rows()[static_cast<std::size_t>(rows->rowForTask(id))]; };
    std::vector<PGRow> before;
    for (qint64 id : chainB) {
        ASSERT_FALSE(rowOf(id).critical);
        before.push_back(rowOf(id));
    }

    post(Notifications::RefrashLockAllDrawNotifications, true);
    static_cast<Task*>(project->taskFromID(a2ID))->duration(28800.0);
    project->calculatingCriticalPath(true);
    post(Notifications::RefrashLockAllDrawNotifications, false);
    rows->reloadAllRows();

    for (std::size_t i = 0; i < chainB.size(); ++i) {
        EXPECT_TRUE(rowOf(chainB[i]).critical);
        EXPECT_EQ(rowOf(chainB[i]).bar, before[i].bar);
    }
    EXPECT_TRUE(rowOf(a2ID).critical);
    expectRowsOfAFullRebuild(*rows, document, *axis);
}

// Rows reloaded after two items swapped places in the outline unheard of
// (under the drawing lock): the same items, in another order, so the rows
// are not kept as they stand but laid out in the new order.
TEST_F(RowOrganaizerTest, RowsOfItemsThatSwappedPlacesAreLaidOutInTheNewOrder)
{
    makePlan({});
    std::vector<Task*> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.push_back(addTask(QStringLiteral("T%1").arg(i)));
    link(tasks[0], tasks[3]);
    build();
    rows->reBuildConnections();
    const qint64 second = tasks[1]->uniqueID();
    const qint64 fourth = tasks[3]->uniqueID();
    ASSERT_LT(rows->rowForTask(second), rows->rowForTask(fourth));

    post(Notifications::RefrashLockAllDrawNotifications, true);
    const qint64 position = tasks[1]->curentPosition();
    tasks[1]->setCurentPosition(tasks[3]->curentPosition());
    tasks[3]->setCurentPosition(position);
    project->formWBSStrings();
    post(Notifications::RefrashLockAllDrawNotifications, false);
    rows->reloadAllRows();

    EXPECT_GT(rows->rowForTask(second), rows->rowForTask(fourth));
    expectRowsOfAFullRebuild(*rows, document, *axis);
}

// After a critical-path pass, or edits the rows did not hear (under the
// drawing lock), following the plan leaves the rows and arrows a full
// redraw leaves, and tells the listener of every row and arrow that looks
// different; with no link gone and the axis as it was, it tells of no new
// layout, so that only those repaint. With a band of the chart shown, the
// rows out of its reach wait to be placed: read one by one (as painting and
// routing read them) or all at once, they are those of the full redraw.
TEST_F(RowOrganaizerTest, FollowingThePlanLeavesWhatAFullRedrawLeaves)
{
    struct Shown {
        const char* name;
        double top;
        double bottom;
    };
    const std::vector<Shown> bands{{"every row placed", 0.0, -1.0},
                                   {"the top lines shown", 0.0, 70.0},
                                   {"lines in the middle shown", 420.0, 480.0}};
    for (const Shown& shown : bands) {
    SCOPED_TRACE(shown.name);
    std::size_t toldRows = 0;
    std::size_t toldArrows = 0;
    std::size_t criticalMoves = 0;
    std::size_t waited = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](std::size_t count) {
            return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
        };
        std::vector<Task*> tasks;
        std::vector<Relation*> links = linkedPlanWithPath(pick, tasks);
        if (shown.bottom >= shown.top)
            rows->setShownBand([&shown] { return std::pair<double, double>(shown.top, shown.bottom); });
        // The same rows, redrawn whole each time.
        RecordingListener wholeListener;
        RowOrganaizer whole(&document, axis.get());
        whole.setListener(&wholeListener);
        whole.setContentWidth(rows->contentWidth());
        whole.reBuildAllRows();
        whole.reBuildConnections();
        whole.addNotifications();
        // The axis as the rows' listener last heard of it.
        quint64 toldGeneration = axis->hoursGeneration();

        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            const bool locked = pick(2) == 0;
            if (locked)
                post(Notifications::RefrashLockAllDrawNotifications, true);
            bool linkGone = false;
            for (int k = 0; k < 1 + static_cast<int>(pick(4)); ++k) {
                Task* task = tasks[pick(tasks.size())];
                switch (pick(4)) {
                case 0:
                    task->duration((1 + pick(40)) * 3600.0);
                    break;
                case 1:
                    task->complited(static_cast<float>(pick(11) * 10));
                    break;
                default:
                    task->startDate(at(2024, 3, 4 + static_cast<int>(pick(15)), 8 + static_cast<int>(pick(9))));
                    break;
                }
            }
            if (round % 4 == 3 && links.size() > 5) {
                const std::size_t gone = pick(links.size());
                project->removeRelation(links[gone]->uniqueID());
                links.erase(links.begin() + static_cast<std::ptrdiff_t>(gone));
                linkGone = true;
            }
            project->calculatingCriticalPath(false);
            if (locked)
                post(Notifications::RefrashLockAllDrawNotifications, false);

            const std::vector<PGRow> before = rows->rows();
            std::vector<std::tuple<qint64, bool, bool, std::vector<QPointF>>> arrowsBefore;
            for (const Relation* each : links) {
                const ConnectionOrginizer::Arrow* arrow = rows->connectionOrginizer().arrow(each->uniqueID());
                if (arrow)
                    arrowsBefore.emplace_back(each->uniqueID(), arrow->shown, arrow->critical,
                                              std::vector<QPointF>(arrow->route.arrowPointsArr.begin(),
                                                                   arrow->route.arrowPointsArr.end()));
            }
            listener.changed.clear();
            listener.arrows.clear();
            listener.laidOut = 0;
            listener.arrowsReloads = 0;
            rows->followPlan();
            const bool axisKept = axis->hoursGeneration() == toldGeneration;
            toldGeneration = axis->hoursGeneration();
            whole.reDrawAllRow();
            waited += rows->waitingCount();
            if (shown.bottom < shown.top)
                EXPECT_EQ(rows->waitingCount(), 0u);

            ASSERT_EQ(rows->records().size(), whole.rows().size());
            if (round % 2 == 0) {
                // Bottom up, one at a time.
                for (std::size_t i = whole.rows().size(); i-- > 0;) {
                    SCOPED_TRACE(i);
                    expectSameRow(*rows->row(static_cast<int>(i)), whole.rows()[i]);
                }
                // Each read placed its row: none waits now.
                EXPECT_EQ(rows->waitingCount(), 0u);
            }
            for (std::size_t i = 0; i < whole.rows().size(); ++i) {
                SCOPED_TRACE(i);
                expectSameRow(rows->rows()[i], whole.rows()[i]);
            }
            expectArrowsOfAFullRebuild(*rows, whole, *project);
            for (const QRectF& area : {QRectF(0, 100, 800, 300)}) {
                std::vector<qint64> kept = rows->connectionOrginizer().arrowsIn(area);
                std::vector<qint64> rebuilt = whole.connectionOrginizer().arrowsIn(area);
                std::sort(kept.begin(), kept.end());
                std::sort(rebuilt.begin(), rebuilt.end());
                EXPECT_EQ(kept, rebuilt);
            }

            // What looks different was told: each row and arrow, or the
            // whole chart as a new layout.
            const bool wholeChart = listener.laidOut > 0;
            if (!linkGone && axisKept) {
                EXPECT_FALSE(wholeChart);
                EXPECT_EQ(listener.arrowsReloads, 0);
            }
            if (wholeChart)
                continue;
            for (std::size_t i = 0; i < before.size(); ++i) {
                const PGRow& was = before[i];
                const PGRow& now = rows->rows()[i];
                criticalMoves += was.critical != now.critical ? 1 : 0;
                if (was.bar != now.bar || was.critical != now.critical || was.complited != now.complited
                    || was.baseline != now.baseline) {
                    SCOPED_TRACE(i);
                    EXPECT_NE(std::find(listener.changed.begin(), listener.changed.end(), static_cast<int>(i)),
                              listener.changed.end());
                }
            }
            for (const auto& [id, shown, critical, points] : arrowsBefore) {
                const ConnectionOrginizer::Arrow* now = rows->connectionOrginizer().arrow(id);
                const bool same = now && now->shown == shown && now->critical == critical
                    && std::equal(points.begin(), points.end(), now->route.arrowPointsArr.begin(),
                                  now->route.arrowPointsArr.end());
                if (!same) {
                    SCOPED_TRACE(id);
                    EXPECT_NE(std::find(listener.arrows.begin(), listener.arrows.end(), id), listener.arrows.end());
                }
            }
            toldRows += listener.changed.size();
            toldArrows += listener.arrows.size();
        }
        whole.removeNotifications();
        whole.setListener(nullptr);
    }
    // The rounds moved rows and arrows and changed critical marks; with a
    // band shown, rows out of its reach waited.
    EXPECT_GT(toldRows, 0u);
    EXPECT_GT(toldArrows, 0u);
    EXPECT_GT(criticalMoves, 0u);
    if (shown.bottom >= shown.top)
        EXPECT_GT(waited, 0u);
    }
}

// A row keeps its bar while what it was placed from stays: the item's
// dates and marks, the baseline's dates, the scale and the axis's hours.
// A change of any of these that the rows did not hear of places the bar
// again as a full placement does, and a row nothing changed for is not
// placed again (its measured labels stay).
TEST_F(RowOrganaizerTest, FollowingThePlanPlacesAgainOnlyRowsWhatTheyArePlacedFromChanged)
{
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    Task* a = nullptr;
    Task* c = nullptr;
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"an item's dates under the drawing lock",
         [&] {
             post(Notifications::RefrashLockAllDrawNotifications, true);
             c->startDate(at(2024, 3, 13, 10));
             post(Notifications::RefrashLockAllDrawNotifications, false);
         }},
        {"the critical path shown",
         [&] { document.projectSettings()->criticalPath().setEnabled(false); }},
        {"a baseline", [&] {
             post(Notifications::RefrashLockAllDrawNotifications, true);
             a->startDate(at(2024, 3, 5, 9));
             project->setBase(Project::initCopyWithFactoryObject(project->archiveData(), &document));
             a->startDate(at(2024, 3, 4, 8));
             post(Notifications::RefrashLockAllDrawNotifications, false);
         }},
        {"the scale", [&] {
             document.projectSettings()->setHorisontalScale(130.0f);
             axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(1600.0);
         }},
        {"the axis's periods", [&] {
             document.projectSettings()->setTimeMode(TimeMode::Week);
             axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(1600.0);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        rows.reset();
        makePlan({});
        document.projectSettings()->setTimeMode(TimeMode::Day);
        document.projectSettings()->setHorisontalScale(64.86487f);
        a = addTask(QStringLiteral("A"));
        Task* b = addTask(QStringLiteral("B"));
        c = addTask(QStringLiteral("C"));
        a->duration(16 * 3600.0);
        b->duration(8 * 3600.0);
        c->duration(4 * 3600.0);
        link(a, b);
        document.projectSettings()->criticalPath().setEnabled(true);
        project->calculatingCriticalPath(false);
        build();
        std::vector<int> measured;
        rows->setLabelMeasure([&](int index) {
            measured.push_back(index);
            return rows->row(index)->barOnCanvas().adjusted(-30.0, 0.0, 50.0, 0.0);
        });
        rows->followPlan();
        for (std::size_t i = 0; i < rows->rows().size(); ++i)
            rows->labelArea(static_cast<int>(i));
        measured.clear();

        change.apply();
        rows->followPlan();
        RowOrganaizer fresh(&document, axis.get());
        fresh.setContentWidth(rows->contentWidth());
        fresh.reBuildAllRows();
        ASSERT_EQ(rows->rows().size(), fresh.rows().size());
        std::vector<int> moved;
        for (std::size_t i = 0; i < fresh.rows().size(); ++i) {
            SCOPED_TRACE(i);
            const PGRow& kept = rows->rows()[i];
            const PGRow& placed = fresh.rows()[i];
            EXPECT_EQ(kept.startHours, placed.startHours);
            EXPECT_EQ(kept.endHours, placed.endHours);
            EXPECT_EQ(kept.critical, placed.critical);
            EXPECT_EQ(kept.bar, placed.bar);
            EXPECT_EQ(kept.baseline, placed.baseline);
            EXPECT_EQ(kept.baseStartHours, placed.baseStartHours);
            EXPECT_EQ(kept.baseEndHours, placed.baseEndHours);
            rows->labelArea(static_cast<int>(i));
        }
        // Only rows placed again measure their labels again.
        if (std::string(change.name) == "nothing")
            EXPECT_TRUE(measured.empty());
        else
            EXPECT_FALSE(measured.empty());
    }
}

// Following the plan routes again only the arrows of rows it placed again
// while every change of a link since the arrows were last all checked was
// heard; after a link made, taken away or moved to other items without a
// word, a change under the drawing lock, or a wider chart it checks every
// arrow again. Either way the rows and arrows are those of a full redraw.
TEST_F(RowOrganaizerTest, FollowingThePlanChecksEveryArrowAgainOnlyAfterWhatItDidNotHear)
{
    struct Change {
        const char* name;
        std::function<void(std::vector<Task*>&, std::vector<Relation*>&)> apply;
    };
    const std::vector<Change> changes{
        {"a date, announced",
         [&](std::vector<Task*>& tasks, std::vector<Relation*>&) { tasks[2]->startDate(at(2024, 3, 12, 9)); }},
        {"a link made without a word",
         [&](std::vector<Task*>& tasks, std::vector<Relation*>&) {
             link(tasks[0], tasks[25], Relation::SS);
         }},
        {"a link taken out of the stores without a word",
         [&](std::vector<Task*>& tasks, std::vector<Relation*>& links) {
             const qint64 id = links[3]->uniqueID();
             for (Task* task : tasks)
                 task->relations().erase(id);
             project->removeRelationID(id);
             links.erase(links.begin() + 3);
         }},
        {"a link moved to another item",
         [&](std::vector<Task*>& tasks, std::vector<Relation*>& links) {
             Relation* moved = links[5];
             if (TaskProtocolMTG* from = project->taskFromIDInt(moved->from()))
                 from->relations().erase(moved->uniqueID());
             moved->setFrom(tasks[0]->uniqueID());
             tasks[0]->relations().insert(moved->uniqueID());
         }},
        {"a link retyped under the drawing lock",
         [&](std::vector<Task*>&, std::vector<Relation*>& links) {
             post(Notifications::RefrashLockAllDrawNotifications, true);
             // Told while locked, and so not heard.
             retype(links[4], links[4]->typeOfRelation() == Relation::FS ? Relation::FF : Relation::FS);
             post(Notifications::RefrashLockAllDrawNotifications, false);
         }},
        {"a wider chart",
         [&](std::vector<Task*>&, std::vector<Relation*>&) {
             rows->setContentWidth(rows->contentWidth() + 700.0);
         }},
        // A full check made while changes go unheard vouches for nothing
        // that follows it.
        {"arrows rebuilt under the lock, then a link retyped under it",
         [&](std::vector<Task*>&, std::vector<Relation*>& links) {
             post(Notifications::RefrashLockAllDrawNotifications, true);
             rows->reBuildConnections();
             retype(links[4], links[4]->typeOfRelation() == Relation::FS ? Relation::FF : Relation::FS);
             post(Notifications::RefrashLockAllDrawNotifications, false);
         }},
        {"arrows rebuilt while not listening, then a link retyped",
         [&](std::vector<Task*>&, std::vector<Relation*>& links) {
             rows->removeNotifications();
             rows->reBuildConnections();
             retype(links[4], links[4]->typeOfRelation() == Relation::FS ? Relation::FF : Relation::FS);
             rows->addNotifications();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        std::mt19937 random(7);
        const auto pick = [&](std::size_t count) {
            return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
        };
        std::vector<Task*> tasks;
        std::vector<Relation*> links = linkedPlanWithPath(pick, tasks);
        // As a drag step has it: the edit and the critical path inside a
        // change batch, the path's pass followed by the rows.
        rows->beginChangeBatch();
        change.apply(tasks, links);
        project->calculatingCriticalPath(false);
        rows->followPlan();
        rows->endChangeBatch();

        const std::unique_ptr<RowOrganaizer> rebuilt = expectRowsOfAFullRebuild(*rows, document, *axis);
        expectArrowsOfAFullRebuild(*rows, *rebuilt, *project);
    }
}

// Inside a change batch the critical path's pass has followPlan compare
// every row with its item; the rows the batch marked before are not looked
// at again at its end. A row changed after that pass is, whether the change
// was heard or went unheard (under the drawing lock, or while the rows did
// not listen): the rows end as a full rebuild makes them.
TEST_F(RowOrganaizerTest, RowsChangedAfterFollowingThePlanInABatchAreRefreshedAtItsEnd)
{
    // `before` runs ahead of followPlan, `apply` after it, both inside the batch.
    struct After {
        const char* name;
        std::function<void(Task&)> apply;
        std::function<void()> before = [] {};
    };
    const std::vector<After> afters{
        {"nothing", [](Task&) {}},
        {"the chain moved again", [&](Task& first) { first.startDate(at(2024, 3, 13, 9)); }},
        {"the chain moved again under the drawing lock",
         [&](Task& first) {
             post(Notifications::RefrashLockAllDrawNotifications, true);
             first.startDate(at(2024, 3, 13, 9));
             post(Notifications::RefrashLockAllDrawNotifications, false);
         }},
        {"the chain moved again while the rows did not listen",
         [&](Task& first) {
             rows->removeNotifications();
             first.startDate(at(2024, 3, 13, 9));
             rows->addNotifications();
         }},
        // followPlan itself ran while nothing was heard: what moved until the
        // lock lifted was never marked.
        {"followed under the drawing lock, moved again before it lifted",
         [&](Task& first) {
             first.startDate(at(2024, 3, 13, 9));
             post(Notifications::RefrashLockAllDrawNotifications, false);
         },
         [&] { post(Notifications::RefrashLockAllDrawNotifications, true); }},
        {"followed while the rows did not listen, moved again before they did",
         [&](Task& first) {
             first.startDate(at(2024, 3, 13, 9));
             rows->addNotifications();
         },
         [&] { rows->removeNotifications(); }},
        // A setting the bars are placed from, changed with nothing told the rows.
        {"the critical path was hidden",
         [&](Task&) { document.projectSettings()->criticalPath().setEnabled(false); },
         [&] { document.projectSettings()->criticalPath().setEnabled(true); }},
    };
    for (const After& after : afters) {
        SCOPED_TRACE(after.name);
        rows.reset();
        makePlan({});
        std::vector<Task*> chain;
        for (int i = 0; i < 6; ++i) {
            chain.push_back(addTask(QStringLiteral("t%1").arg(i)));
            chain.back()->duration((4 + 3 * i) * 3600.0);
            if (i > 0)
                link(chain[i - 1], chain[i], Relation::FS);
        }
        build();
        rows->reBuildConnections();
        const std::vector<PGRow> before = rows->rows();

        rows->beginChangeBatch();
        chain.front()->startDate(at(2024, 3, 7, 10));
        after.before();
        rows->followPlan();
        after.apply(*chain.front());
        rows->endChangeBatch();

        for (const Task* task : chain) {
            SCOPED_TRACE(task->title().toStdString());
            EXPECT_NE(rows->row(rowOf(task))->bar, before[static_cast<std::size_t>(rowOf(task))].bar);
            EXPECT_NEAR(rows->row(rowOf(task))->bar.left(),
                        axis->getdistanceFromStartOfProjectToDate(*task->startDate()), 1e-9);
        }
        const std::unique_ptr<RowOrganaizer> rebuilt = expectRowsOfAFullRebuild(*rows, document, *axis);
        expectArrowsOfAFullRebuild(*rows, *rebuilt, *project);
    }
}

// A row left waiting by one batch and moved past the axis's end by the next
// is placed at that batch's end, where the wider axis is told; reading it
// afterwards changes nothing. Left waiting, it would grow the axis when
// painted, untold, and the view could not scroll to its bar.
TEST_F(RowOrganaizerTest, AWaitingRowMovedPastTheAxisIsPlacedAtTheBatchEndAndTheWiderAxisTold)
{
    const std::vector<Task*> tasks = buildFortyRowsShowingTheFirstFew();
    Task* far = tasks.back();
    const int index = rowOf(far);
    // A small move on the axis, far below the band: the row waits.
    rows->beginChangeBatch();
    far->startDate(at(2024, 3, 5, 9));
    rows->endChangeBatch();
    ASSERT_EQ(rows->waitingCount(), 1u);
    // The same start, an end far past the axis.
    const std::size_t periodsBefore = axis->periodArray().size();
    const int laidOutBefore = listener.laidOut;
    rows->beginChangeBatch();
    far->duration(400 * 3600.0);
    rows->endChangeBatch();
    EXPECT_EQ(rows->waitingCount(), 0u);
    EXPECT_GT(axis->periodArray().size(), periodsBefore);
    EXPECT_GT(listener.laidOut, laidOutBefore);
    const std::size_t periods = axis->periodArray().size();
    const quint64 generation = axis->hoursGeneration();
    const int laidOut = listener.laidOut;
    ASSERT_NE(rows->row(index), nullptr);
    EXPECT_EQ(axis->periodArray().size(), periods);
    EXPECT_EQ(axis->hoursGeneration(), generation);
    EXPECT_EQ(listener.laidOut, laidOut);
}

// Rows left waiting by a re-date are placed once when the rows are read
// again whole: kept rows place only those that wait, and rows built again
// because the outline changed place every bar once, none twice. Either way
// they are the rows a full rebuild makes.
TEST_F(RowOrganaizerTest, ReloadingOverWaitingRowsPlacesEachBarOnce)
{
    for (const bool outlineChanged : {false, true}) {
        SCOPED_TRACE(outlineChanged ? "an item added" : "the outline as it was");
        rows.reset();
        makePlan({});
        const std::vector<Task*> tasks = buildFortyRowsShowingTheFirstFew();
        // Small moves on the axis, far below the band: those rows wait.
        rows->beginChangeBatch();
        for (std::size_t i = 20; i < tasks.size(); ++i)
            tasks[i]->startDate(at(2024, 3, 5, 9));
        rows->endChangeBatch();
        const std::size_t waiting = rows->waitingCount();
        ASSERT_GE(waiting, 10u);
        if (outlineChanged) {
            addTask(QStringLiteral("added"));
            project->formWBSStrings();
        }
        ASSERT_EQ(rows->waitingCount(), waiting);
        const std::size_t placedBefore = rows->barsPlaced();
        rows->reloadAllRows();
        EXPECT_EQ(rows->waitingCount(), 0u);
        EXPECT_EQ(rows->barsPlaced() - placedBefore, outlineChanged ? rows->rows().size() : waiting);
        expectRowsOfAFullRebuild(*rows, document, *axis);
    }
}

// A waiting row moved past the axis's end while the drawing lock stood grows
// the axis when it is placed: every row is then placed once more by the full
// build, and not a second time by the rows kept before it.
TEST_F(RowOrganaizerTest, AWaitingRowThatGrowsTheAxisOnReloadHasEveryRowPlacedOnceMore)
{
    const std::vector<Task*> tasks = buildFortyRowsShowingTheFirstFew();
    rows->beginChangeBatch();
    tasks.back()->startDate(at(2024, 3, 5, 9));
    rows->endChangeBatch();
    ASSERT_EQ(rows->waitingCount(), 1u);
    post(Notifications::RefrashLockAllDrawNotifications, true);
    tasks.back()->startDate(at(2026, 3, 5, 9));
    post(Notifications::RefrashLockAllDrawNotifications, false);
    ASSERT_EQ(rows->waitingCount(), 1u);
    const quint64 generation = axis->hoursGeneration();
    const std::size_t placedBefore = rows->barsPlaced();
    rows->reloadAllRows();
    EXPECT_NE(axis->hoursGeneration(), generation);
    EXPECT_EQ(rows->waitingCount(), 0u);
    EXPECT_EQ(rows->barsPlaced() - placedBefore, rows->rows().size() + 1);
    expectRowsOfAFullRebuild(*rows, document, *axis);
}
