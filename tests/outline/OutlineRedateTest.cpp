#include "OutlineFixture.h"

#include "ConnectionOrginizer.h"
#include "OutlinePopovers.h"
#include "OutlineViewHideableOutline.h"
#include "RowsListenerFanOut.h"
#include "Staff.h"
#include "TimeAxis.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// What the rows tell their listeners, in order.
struct ToldRows : ChartRowsListener {
    std::vector<int> rows;
    std::vector<int> labels;
    std::vector<qint64> arrows;
    void rowChanged(int row) override { rows.push_back(row); }
    void rowLabelsChanged(int row) override { labels.push_back(row); }
    void arrowChanged(qint64 link) override { arrows.push_back(link); }
    void clear()
    {
        rows.clear();
        labels.clear();
        arrows.clear();
    }
};

// The area of a widget painted since it was made.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

// The outline's plan with a group of 24 tasks linked one after the other,
// over chart rows placed on a time axis: an edit at the chain's head
// re-dates every task after it.
class OutlineRedateTest : public OutlineTest {
protected:
    Group* chainGroup = nullptr;
    std::vector<qint64> chain;
    std::vector<qint64> links;
    std::unique_ptr<TimeAxis> axis;
    RowsListenerFanOut listeners;
    ToldRows told;

    void SetUp() override
    {
        OutlineTest::SetUp();
        rows->setListener(nullptr);
        model.reset();
        rows.reset();
        document.projectSettings()->setTimeMode(TimeMode::Day);
        document.projectSettings()->setHorisontalScale(64.86487f);
        chainGroup = addGroup(QStringLiteral("Chain"));
        Task* previous = nullptr;
        for (int i = 0; i < 24; ++i) {
            Task* task = addTask(QStringLiteral("t%1").arg(i), chainGroup->uniqueID());
            chain.push_back(task->uniqueID());
            if (previous)
                links.push_back(link(previous, task, i % 3 == 0 ? Relation::SS : Relation::FS)->uniqueID());
            previous = task;
        }
        qint64 row = 0;
        for (const auto& [id, item] : project->tasks()) {
            if (item)
                row = std::max(row, item->curentPosition() + 1);
        }
        chainGroup->setCurentPosition(row++);
        for (qint64 id : chain)
            item(id)->setCurentPosition(row++);
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        axis = std::make_unique<TimeAxis>(&document);
        // Wide enough for every date the edits move to: a row is placed only
        // on the axis's periods.
        axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(8000.0);
        rows = makeRows();
        rows->addNotifications();
        model = std::make_unique<GantaTableModel>(&document, rows.get());
        listeners.add(model.get());
        listeners.add(&told);
        rows->setListener(&listeners);
        rows->connectionOrginizer().reDrawAllArrowsConnections();
    }

    std::unique_ptr<RowOrganaizer> makeRows()
    {
        auto made = std::make_unique<RowOrganaizer>(&document, axis.get());
        made->setContentWidth(5000.0);
        made->reBuildAllRows();
        return made;
    }

    // Each row and arrow was told of once at most.
    void expectEachToldOnce() const
    {
        for (int row : std::set<int>(told.rows.begin(), told.rows.end())) {
            SCOPED_TRACE("row " + std::to_string(row));
            EXPECT_EQ(std::count(told.rows.begin(), told.rows.end(), row), 1);
        }
        for (qint64 link : std::set<qint64>(told.arrows.begin(), told.arrows.end())) {
            SCOPED_TRACE("link " + std::to_string(link));
            EXPECT_EQ(std::count(told.arrows.begin(), told.arrows.end(), link), 1);
        }
    }

    // The chart's rows and arrows are as a full rebuild makes them.
    void expectRowsAsRebuilt()
    {
        const std::unique_ptr<RowOrganaizer> fresh = makeRows();
        ASSERT_EQ(fresh->rows().size(), rows->rows().size());
        for (std::size_t i = 0; i < fresh->rows().size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const PGRow& shown = rows->rows()[i];
            const PGRow& rebuilt = fresh->rows()[i];
            EXPECT_EQ(shown.taskId, rebuilt.taskId);
            EXPECT_NEAR(shown.bar.left(), rebuilt.bar.left(), 1e-6);
            EXPECT_NEAR(shown.bar.width(), rebuilt.bar.width(), 1e-6);
            EXPECT_EQ(shown.complited, rebuilt.complited);
        }
        // The links still in the plan, with their arrows as routed now.
        std::vector<std::pair<qint64, std::array<QPointF, 4>>> routes;
        for (qint64 id : links) {
            SCOPED_TRACE("link " + std::to_string(id));
            const ConnectionOrginizer::Arrow* arrow = rows->connectionOrginizer().arrow(id);
            if (!project->relation(id)) {
                EXPECT_EQ(arrow, nullptr);
                continue;
            }
            ASSERT_NE(arrow, nullptr);
            routes.emplace_back(id, arrow->route.arrowPointsArr);
        }
        rows->connectionOrginizer().reDrawAllArrowsConnections();
        for (const auto& [id, route] : routes) {
            SCOPED_TRACE("link " + std::to_string(id));
            EXPECT_EQ(rows->connectionOrginizer().arrow(id)->route.arrowPointsArr, route);
        }
    }
};

// Each kind of cell edit is one undo step and refreshes each chart row and
// arrow it changed once, after the edit, to what a full rebuild shows.
TEST_F(OutlineRedateTest, EveryCellEditRefreshesEachChangedRowAndArrowOnce)
{
    const QDateTime laterStart =
        model->data(cell(chain[0], GantaTableModel::StartColumn), Qt::EditRole).toDateTime().addDays(2);
    struct Case {
        const char* what;
        int task; // in the chain
        int column;
        QVariant value;
        bool redates;
        bool rowTold; // the item's own row changes in the chart
    };
    const Case cases[] = {
        {"duration", 0, GantaTableModel::DurationColumn, QStringLiteral("3d"), true, true},
        {"start", 0, GantaTableModel::StartColumn, laterStart, true, true},
        {"effort", 1, GantaTableModel::EffortColumn, QStringLiteral("2d"), false, true},
        {"predecessors", 0, GantaTableModel::PrerequisiteColumn, QStringLiteral("5 +2d"), true, true},
        {"successors", 22, GantaTableModel::DependentsColumn, QString(), false, false},
        {"completion", 3, GantaTableModel::CompletedColumn, QStringLiteral("40"), false, true},
        {"title", 5, GantaTableModel::TitleColumn, QStringLiteral("Renamed"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = chain[static_cast<std::size_t>(c.task)];
        const int steps = undo->steps();
        const qint64 lastEnd = static_cast<qint64>(*item(chain.back())->endDate());
        told.clear();
        ASSERT_TRUE(model->setData(cell(id, c.column), c.value)) << model->lastEditError().toStdString();
        EXPECT_EQ(undo->steps(), steps + 1);
        EXPECT_FALSE(undo->holdsBuffer());
        if (c.redates)
            EXPECT_NE(static_cast<qint64>(*item(chain.back())->endDate()), lastEnd);
        if (c.rowTold)
            EXPECT_GE(std::count(told.rows.begin(), told.rows.end(), rows->rowForTask(id))
                          + std::count(told.labels.begin(), told.labels.end(), rows->rowForTask(id)),
                      1);
        expectEachToldOnce();
        expectRowsAsRebuilt();
    }
}

// A resource assigned from the outline's popover runs as a cell edit does.
TEST_F(OutlineRedateTest, AnAssignmentFromThePopoverRefreshesEachChangedRowOnce)
{
    project->addResourcesObject(Staff::initWithDefaultsAndTitle(QStringLiteral("Anna"), &document));
    AssignedPopover popover(&document, chain[0], nullptr);
    popover.setModel(model.get());
    ASSERT_EQ(popover.resourceIDs().size(), 1u);
    for (bool assigned : {true, false}) {
        SCOPED_TRACE(assigned ? "assigned" : "unassigned");
        const int steps = undo->steps();
        told.clear();
        popover.toggle(0);
        EXPECT_EQ(popover.isTicked(0), assigned);
        EXPECT_EQ(undo->steps(), steps + 1);
        EXPECT_FALSE(told.rows.empty());
        expectEachToldOnce();
        expectRowsAsRebuilt();
    }
}

// After an edit that re-dates the chain the outline tells its views of
// every changed row in a few ranges, the view repaints the changed rows in
// view, and it then looks as a new view over the edited plan does: no text
// drawn before the edit is left standing.
TEST_F(OutlineRedateTest, TheViewShowsAReDatedChainAsANewViewWould)
{
    const auto show = [](OutlineViewHideableOutline& view) {
        view.showAllColumns();
        view.resize(1400, 420);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    };
    OutlineViewHideableOutline view(model.get());
    ASSERT_TRUE(show(view));
    view.scrollTo(cell(chain[14], GantaTableModel::TitleColumn), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    const QImage before = view.grab().toImage();

    PaintedArea painted(view.viewport());
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(model->setData(cell(chain[0], GantaTableModel::DurationColumn), QStringLiteral("4d")));
    // The model tells the view from the event loop, and the view asks for
    // its repaint there.
    QApplication::processEvents();
    QApplication::processEvents();

    // The chain's tasks in one range, the groups' rows in another.
    EXPECT_LE(changed.count(), 3);
    for (qint64 id : chain) {
        SCOPED_TRACE("task " + std::to_string(id));
        const QModelIndex index = model->indexForTask(id);
        const bool told = std::any_of(changed.begin(), changed.end(), [&](const QList<QVariant>& signal) {
            const auto topLeft = signal.at(0).value<QModelIndex>();
            const auto bottomRight = signal.at(1).value<QModelIndex>();
            return topLeft.parent() == index.parent() && topLeft.row() <= index.row()
                && index.row() <= bottomRight.row() && topLeft.column() == 0
                && bottomRight.column() == GantaTableModel::ColumnCount - 1;
        });
        EXPECT_TRUE(told);
        const QRect end = view.visualRect(cell(id, GantaTableModel::EndColumn)) & view.viewport()->rect();
        if (!end.isEmpty())
            EXPECT_TRUE((QRegion(end) - painted.painted).isEmpty());
    }

    const QImage after = view.grab().toImage();
    EXPECT_NE(after, before);
    RowOrganaizer freshRows(&document, axis.get());
    freshRows.reBuildAllRows();
    GantaTableModel freshModel(&document, &freshRows);
    OutlineViewHideableOutline fresh(&freshModel);
    ASSERT_TRUE(show(fresh));
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column)
        fresh.header()->resizeSection(column, view.header()->sectionSize(column));
    fresh.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
    fresh.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value());
    QApplication::processEvents();
    ASSERT_EQ(fresh.indexAt(QPoint(5, 5)).data(GantaTableModel::TaskIdRole),
              view.indexAt(QPoint(5, 5)).data(GantaTableModel::TaskIdRole));
    EXPECT_EQ(view.grab().toImage(), fresh.grab().toImage());
}

// An edit in the middle of the chain repaints the rows it re-dated and
// leaves the rows above it, which kept their values, as they were painted.
TEST_F(OutlineRedateTest, OnlyTheChangedRowsInViewRepaint)
{
    OutlineViewHideableOutline view(model.get());
    view.showAllColumns();
    view.resize(1400, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.scrollTo(cell(chain[10], GantaTableModel::TitleColumn), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    QApplication::processEvents();

    PaintedArea painted(view.viewport());
    ASSERT_TRUE(model->setData(cell(chain[10], GantaTableModel::DurationColumn), QStringLiteral("5d")));
    QApplication::processEvents();
    QApplication::processEvents();
    int above = 0;
    int below = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE("task " + std::to_string(i));
        const QRect row = view.visualRect(cell(chain[i], GantaTableModel::EndColumn)) & view.viewport()->rect();
        if (row.isEmpty())
            continue;
        if (i < 10) {
            ++above;
            EXPECT_TRUE((QRegion(row) & painted.painted).isEmpty());
        } else {
            ++below;
            EXPECT_TRUE((QRegion(row) - painted.painted).isEmpty());
        }
    }
    // The view showed rows on both sides of the edited one.
    EXPECT_GT(above, 2);
    EXPECT_GT(below, 2);
}

// Rows repaint for a link when its text changes at either end: a new lag,
// another type, the link gone. A link whose arrow only moved repaints none.
TEST_F(OutlineRedateTest, ALinkRepaintsTheRowsOfBothEndsWhenItsTextChanges)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    const auto told = [&](qint64 id) {
        const QModelIndex index = model->indexForTask(id);
        return std::any_of(changed.begin(), changed.end(), [&](const QList<QVariant>& signal) {
            const auto topLeft = signal.at(0).value<QModelIndex>();
            const auto bottomRight = signal.at(1).value<QModelIndex>();
            return topLeft.parent() == index.parent() && topLeft.row() <= index.row()
                && index.row() <= bottomRight.row();
        });
    };
    Relation* link = project->relation(links[4]);
    ASSERT_NE(link, nullptr);
    const qint64 from = link->from();
    const qint64 to = link->to();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool textChanges;
    };
    const Case cases[] = {
        {"the arrow moved", [] {}, false},
        {"a new lag", [&] { link->connectionTimeBuffer(28800.0); }, true},
        {"another type", [&] { link->setTypeOfRelation(Relation::FF); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::processEvents();
        changed.clear();
        c.change();
        // As the chart tells of an arrow it placed again.
        model->arrowChanged(link->uniqueID());
        QApplication::processEvents();
        EXPECT_EQ(told(from), c.textChanges);
        EXPECT_EQ(told(to), c.textChanges);
    }
    changed.clear();
    link->killSelf();
    QApplication::processEvents();
    EXPECT_TRUE(told(from));
    EXPECT_TRUE(told(to));
}
