#include "BarGeometry.h"
#include "CVDocument.h"
#include "GantView.h"
#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "DateHelper.h"
#include "GestureModifier.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "TimeAxis.h"
#include "UndoRedoManager.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// A new document with its own undo history, in Europe/Berlin, starting on
// Monday 2024-03-04 08:00:
//   rows 0 "Task 1" (the new document's), 1 A, 2 B, 3 C, 4 Ready (a
//   milestone), 5 Phase (a group) with 6 D and 7 E.
class ChartMouseTest : public ::testing::Test {
protected:
    std::unique_ptr<CVDocument> document;
    std::unique_ptr<GantView> canvas;
    UndoRedoManager* manager = nullptr;
    qint64 a = -1, b = -1, c = -1, ready = -1, phase = -1, d = -1, e = -1;
    // The plan is scheduled backward from Friday 2024-03-29 17:00.
    bool backward = false;

    static double at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute, 0);
    }

    void SetUp() override
    {
        document = CVDocument::newDocument();
        Project* project = document->project();
        project->setStartDate(at(2024, 3, 4, 8));
        project->makeTimeLines();
        const auto addTask = [&](const QString& title, double days, qint64 father = -1) {
            auto* task = static_cast<Task*>(
                project->addTasksObject(Task::initWithDefaultsAndTitle(title, -1, father, document.get())));
            if (father >= 0)
                task->father(father);
            task->duration(days * 8 * 3600.0);
            return task->uniqueID();
        };
        a = addTask(QStringLiteral("A"), 3);
        b = addTask(QStringLiteral("B"), 2);
        c = addTask(QStringLiteral("C"), 4);
        ready =
            project
                ->addTasksObject(MileStone::initWithDefaultsAndTitle(QStringLiteral("Ready"), -1, -1, document.get()))
                ->uniqueID();
        phase =
            project->addTasksObject(Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), -1, -1, document.get()))
                ->uniqueID();
        d = addTask(QStringLiteral("D"), 2, phase);
        e = addTask(QStringLiteral("E"), 1, phase);
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        if (backward) {
            project->setEndDate(at(2024, 3, 29, 17));
            project->direction(Direction::Backward);
        }
        manager = document->undoRedoManager();
        manager->reset();

        canvas = std::make_unique<GantView>(document.get());
        canvas->resize(1300, 420);
        canvas->setNow(at(2024, 3, 6, 10));
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        canvas->setTimeMode(TimeMode::Day);
        canvas->reload();
        // The plan's first bar at the view's left, a little in.
        const double startX = canvas->rows().row(canvas->rows().rowForTask(a))->bar.left();
        canvas->setScrollOffset(QPointF(std::max(0.0, startX - 60.0), 0.0));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        canvas.reset();
        document.reset();
    }

    Project* project() const { return document->project(); }
    TaskProtocolMTG* item(qint64 id) const { return project()->taskFromIDInt(id); }
    const PGRow& rowOf(qint64 id) const { return *canvas->rows().row(canvas->rows().rowForTask(id)); }
    // A point of a row (x on the chart, y within the row) on the viewport.
    QPointF onView(qint64 id, double x, double yInRow = -1) const
    {
        const PGRow& row = rowOf(id);
        const double y = row.y + (yInRow < 0 ? row.bar.center().y() : yInRow);
        return QPointF(x, y) - canvas->scrollOffset();
    }

    void send(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    void hover(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseMove, at, Qt::NoButton, modifiers);
    }
    // Hover, press, steps along the way, release.
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        hover(from, modifiers);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
        QApplication::processEvents();
    }
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { drag(at, at, modifiers); }

    // Every item's dates, duration and completion, and every link.
    using Fingerprint = std::vector<std::tuple<qint64, double, double, double, float>>;
    Fingerprint fingerprint() const
    {
        Fingerprint print;
        for (const TaskProtocolMTG* each : project()->items())
            print.emplace_back(each->uniqueID(), each->startDate().value_or(-1), each->endDate().value_or(-1),
                               each->duration(), each->complited());
        std::sort(print.begin(), print.end());
        return print;
    }
    std::vector<std::tuple<qint64, qint64, qint64>> links() const
    {
        std::vector<std::tuple<qint64, qint64, qint64>> all;
        for (const auto& [id, link] : project()->relations())
            all.emplace_back(link->from(), link->to(), storedConnectType(link->typeOfRelation()));
        std::sort(all.begin(), all.end());
        return all;
    }
    void undo()
    {
        manager->undo();
        QApplication::processEvents();
    }
};

// A drag of a bar's body moves the item; of its finish end, resizes it;
// with the completion modifier, sets its completion. Each is one undo step,
// and undoing it puts the plan back as it was.
TEST_F(ChartMouseTest, MoveResizeAndCompletionAreEachOneUndoStep)
{
    struct Case {
        const char* name;
        int eventType;
        std::function<QPointF()> from;
        double dx;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> check;
    };
    const double startB = *item(b)->startDate();
    const double durationC = item(c)->duration();
    const Case cases[] =
        {
            {"move", 6, [&] { return onView(b, rowOf(b).bar.left() + 20); }, 150.0, Qt::NoModifier,
             [&] {
        EXPECT_GT(*item(b)->startDate(), startB);
        EXPECT_NEAR(rowOf(b).bar.left() - canvas->axis().getdistanceFromStartOfProjectToDate(startB), 150.0,
                    canvas->axis().pixelsPerHour() * 0.5);
             }},
            {"resize", 3, [&] { return onView(c, rowOf(c).bar.right() - 2); }, 120.0, Qt::NoModifier,
             [&] { EXPECT_GT(item(c)->duration(), durationC); }},
            {"completion", 4, [&] { return onView(a, rowOf(a).bar.left() + 5); }, rowOf(a).bar.width() / 2 - 5,
             Qt::AltModifier, [&] { EXPECT_NEAR(item(a)->complited(), 50.0f, 1.0f); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Fingerprint before = fingerprint();
        const std::size_t steps = manager->undoArr().size();
        const QPointF from = each.from();
        hover(from, each.modifiers);
        EXPECT_EQ(canvas->hoverEventType(), each.eventType);
        drag(from, from + QPointF(each.dx, 3), each.modifiers);
        each.check();
        EXPECT_EQ(manager->undoArr().size(), steps + 1);
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_TRUE(document->isDocumentEdited());
        undo();
        EXPECT_EQ(fingerprint(), before);
    }
}

// A click with the completion modifier and no movement at all sets a
// task's completion from the click point: at the bar's horizontal centre,
// half done, bracketed for undo once.
TEST_F(ChartMouseTest, AnOptionClickAtATasksCentreSetsHalfItsCompletionInOneUndoStep)
{
    int opened = 0;
    int closed = 0;
    ObserverToken opening = NotificationCenter::defaultCenter().addObserver(
        Notifications::UndoManagerAddProjectToBuffer, this, [&](const Notification&) { ++opened; });
    ObserverToken closing = NotificationCenter::defaultCenter().addObserver(
        Notifications::UndoManagerMoveBufferProjectToList, this, [&](const Notification&) { ++closed; });
    ASSERT_EQ(item(b)->complited(), 0.0f);
    const QPointF centre = onView(b, rowOf(b).bar.center().x());
    hover(centre, Qt::AltModifier);
    EXPECT_EQ(canvas->hoverEventType(), 4);
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::AltModifier);
    send(QEvent::MouseButtonRelease, centre, Qt::NoButton, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(item(b)->complited(), 50.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(manager->undoArr().size(), 1u);
    EXPECT_FALSE(manager->hasBuffer());
    undo();
    EXPECT_EQ(item(b)->complited(), 0.0f);
}

// A press and release without moving sideways selects the item and records
// nothing, also when the pointer went up or down on the way.
TEST_F(ChartMouseTest, AClickWithoutMovementMakesNoUndoStep)
{
    struct Case {
        const char* name;
        qint64 id;
        double x;
        double dy;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"body", b, 20, 0, Qt::NoModifier},
        {"body, down a little", c, 30, 4, Qt::NoModifier},
        {"finish end", c, -2, 0, Qt::NoModifier},
        {"left handle", a, -4, 0, Qt::NoModifier},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Fingerprint before = fingerprint();
        const PGRow& row = rowOf(each.id);
        const QPointF at = onView(
            each.id, each.x < 0 ? (each.x == -2 ? row.bar.right() : row.bar.left()) + each.x : row.bar.left() + each.x);
        drag(at, at + QPointF(0, each.dy), each.modifiers);
        EXPECT_EQ(canvas->rows().selection(), std::vector<qint64>{each.id});
        EXPECT_TRUE(manager->undoArr().empty());
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_EQ(fingerprint(), before);
    }
    // A move dragged back to where it began records nothing either.
    const QPointF from = onView(b, rowOf(b).bar.left() + 20);
    hover(from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, from + QPointF(200, 0), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(manager->hasBuffer());
    send(QEvent::MouseMove, from, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, from, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(manager->hasBuffer());
    EXPECT_TRUE(manager->undoArr().empty());
}

// A drag from a bar's handle onto another bar links the two items, its type
// from the handle and the half of the bar it lands on; the link is one undo
// step of its own.
TEST_F(ChartMouseTest, ALinkDraggedFromAHandleTakesItsTypeFromTheHalfItLandsOn)
{
    struct Case {
        const char* name;
        bool rightHandle;
        double share;
        ConnectType type;
    };
    const Case cases[] = {
        {"right handle onto the start half", true, 0.25, Relation::FS},
        {"right handle onto the finish half", true, 0.75, Relation::FF},
        {"left handle onto the start half", false, 0.25, Relation::SS},
        {"left handle onto the finish half", false, 0.75, Relation::SF},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Fingerprint before = fingerprint();
        const auto linksBefore = links();
        const std::size_t steps = manager->undoArr().size();
        const PGRow& source = rowOf(a);
        const QPointF from = onView(a, each.rightHandle ? source.bar.right() + 4 : source.bar.left() - 4);
        hover(from);
        EXPECT_EQ(canvas->hoverEventType(), each.rightHandle ? 8 : 7);
        const PGRow& target = rowOf(c);
        const QPointF to = onView(c, target.bar.left() + each.share * target.bar.width());
        hover(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::NoModifier);
        send(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoModifier);
        ASSERT_NE(canvas->drag(), nullptr);
        // The provisional arrow ends at the entry of the bar under the pointer.
        ASSERT_TRUE(canvas->drag()->linkTarget().has_value());
        EXPECT_EQ(canvas->drag()->linkTarget()->row, canvas->rows().rowForTask(c));
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::NoModifier);
        QApplication::processEvents();
        auto expected = linksBefore;
        expected.emplace_back(a, c, storedConnectType(each.type));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(links(), expected);
        EXPECT_EQ(manager->undoArr().size(), steps + 1);
        // The same link again is the one there is: no second link, no step.
        drag(from, to);
        EXPECT_EQ(links(), expected);
        EXPECT_EQ(manager->undoArr().size(), steps + 1);
        // The arrow shows at once.
        const Relation* made = Relation::isSutchRelationExistFrom(item(a), item(c), each.type, document.get());
        ASSERT_NE(made, nullptr);
        EXPECT_NE(canvas->rows().connectionOrginizer().arrow(made->uniqueID()), nullptr);
        undo();
        EXPECT_EQ(links(), linksBefore);
        EXPECT_EQ(fingerprint(), before);
    }
    // Released on the item's own row or on no row: nothing.
    const QPointF from = onView(a, rowOf(a).bar.right() + 4);
    drag(from, from + QPointF(200, 0));
    drag(from, QPointF(from.x() + 100, canvas->viewport()->height() - 5));
    EXPECT_TRUE(links().empty());
    EXPECT_TRUE(manager->undoArr().empty());
}

// The gesture a resting pointer chose belongs to the bar it was over: when
// the plan changes under the pointer (an undo, an edit in the outline), a
// press without a move in between chooses again from where the bars are now.
TEST_F(ChartMouseTest, APressAfterThePlanChangedUnderARestingPointerChoosesAgain)
{
    struct Case {
        const char* name;
        std::function<QPointF()> at;
        int eventType;
    };
    const Case cases[] = {
        {"the finish end", [&] { return onView(b, rowOf(b).bar.right() - 2); }, 3},
        {"the body", [&] { return onView(b, rowOf(b).bar.left() + 10); }, 6},
        {"the left handle", [&] { return onView(b, rowOf(b).bar.left() - 4); }, 7},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const QPointF at = each.at();
        hover(at);
        ASSERT_EQ(canvas->hoverEventType(), each.eventType);
        // B starts a week later: its bar leaves the pointer.
        Task* task = static_cast<Task*>(item(b));
        task->startDate(*task->startDate() + 7 * 24 * 3600.0);
        QApplication::processEvents();
        ASSERT_GT(rowOf(b).bar.left() - canvas->scrollOffset().x(), at.x() + 20);
        const Fingerprint before = fingerprint();
        const auto linksBefore = links();
        const std::size_t steps = manager->undoArr().size();
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, at + QPointF(30.0 * i, 0), Qt::LeftButton, Qt::NoModifier);
        send(QEvent::MouseButtonRelease, at + QPointF(120, 0), Qt::NoButton, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(fingerprint(), before);
        EXPECT_EQ(links(), linksBefore);
        EXPECT_EQ(manager->undoArr().size(), steps);
        EXPECT_EQ(canvas->rows().selection(), std::vector<qint64>{b});
        undo();
    }
}

// A link the plan refuses (between a group and an item inside it, or one
// that would close a loop) is not made: the release records nothing,
// announces nothing and leaves no arrow.
TEST_F(ChartMouseTest, ALinkThePlanRefusesLeavesNothingBehind)
{
    ASSERT_NE(Relation::createDefaultFrom(a, c, Relation::FS, document.get()), nullptr);
    manager->reset();
    int announced = 0;
    const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("GConnectTask"), this, [&](const Notification&) { ++announced; });
    struct Case {
        const char* name;
        qint64 from;
        qint64 to;
    };
    for (const Case& each : {Case{"back to the start of a chain", c, a}, Case{"an item onto its group", d, phase},
                             Case{"a group onto an item inside it", phase, e}}) {
        SCOPED_TRACE(each.name);
        const auto linksBefore = links();
        const Fingerprint before = fingerprint();
        const QPointF from = onView(each.from, rowOf(each.from).bar.right() + 4);
        hover(from);
        ASSERT_EQ(canvas->hoverEventType(), 8);
        const QPointF to = onView(each.to, rowOf(each.to).bar.left() + 0.25 * rowOf(each.to).bar.width());
        drag(from, to);
        EXPECT_EQ(links(), linksBefore);
        EXPECT_EQ(fingerprint(), before);
        EXPECT_TRUE(manager->undoArr().empty());
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_EQ(announced, 0);
        EXPECT_EQ(canvas->drag(), nullptr);
    }
    EXPECT_EQ(canvas->rows().connectionOrginizer().relationsToArrowOrginizers().size(), 1u);
}

// The collapse button of a group folds its rows away and back, each one
// undo step that undo reverses exactly.
TEST_F(ChartMouseTest, TheCollapseButtonFoldsAGroupAsOneUndoStep)
{
    const PGRow& group = rowOf(phase);
    const QRectF button = BarGeometry::collapseButtonFrame(group.bar, group.height, QSizeF(10, 10));
    const QPointF at = onView(phase, button.center().x(), button.center().y());
    const std::size_t visible = canvas->rows().visibleRows().size();
    click(at);
    EXPECT_TRUE(item(phase)->asGroup()->collapsedInUI());
    EXPECT_TRUE(rowOf(d).hidden);
    EXPECT_TRUE(rowOf(e).hidden);
    EXPECT_EQ(canvas->rows().visibleRows().size(), visible - 2);
    EXPECT_EQ(manager->undoArr().size(), 1u);

    click(at);
    EXPECT_FALSE(item(phase)->asGroup()->collapsedInUI());
    EXPECT_EQ(canvas->rows().visibleRows().size(), visible);
    EXPECT_EQ(manager->undoArr().size(), 2u);

    undo();
    EXPECT_TRUE(item(phase)->asGroup()->collapsedInUI());
    EXPECT_TRUE(rowOf(d).hidden);
    EXPECT_EQ(canvas->rows().visibleRows().size(), visible - 2);
    undo();
    EXPECT_FALSE(item(phase)->asGroup()->collapsedInUI());
    EXPECT_EQ(canvas->rows().visibleRows().size(), visible);
}

// Where the chart puts a group's bar at the view's left edge, or at the
// axis's start, its collapse button shows whole beside it and folds the
// group.
TEST_F(ChartMouseTest, AGroupAtTheLeftEdgeShowsItsWholeCollapseButton)
{
    const struct {
        const char* name;
        std::function<void()> place;
    } cases[] = {
        {"brought into view from its right",
         [&] {
             canvas->setScrollOffset(QPointF(rowOf(phase).bar.left() + 10.0, 0.0));
             NotificationCenter::defaultCenter().post(Notifications::MoveRowToVisibleRect, phase, document.get());
         }},
        {"starting before the plan, at the axis's start",
         [&] {
             // The plan's start is stored alone, after its items.
             project()->setStartDate(at(2024, 5, 27, 8));
             project()->setEndDate(at(2024, 6, 28, 17));
             canvas->reload();
             canvas->setScrollOffset(QPointF(0.0, 0.0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        QApplication::processEvents();
        const PGRow& group = rowOf(phase);
        const QRectF button = BarGeometry::collapseButtonFrame(group.bar, group.height).translated(0.0, group.y);
        EXPECT_TRUE(canvas->visibleArea().contains(button)) << button.left() << " " << canvas->scrollOffset().x();
        const bool folded = item(phase)->asGroup()->collapsedInUI();
        click(button.center() - canvas->scrollOffset());
        EXPECT_NE(item(phase)->asGroup()->collapsedInUI(), folded);
    }
}

// The completion modifier is a setting: with Ctrl chosen, Ctrl-drag sets a
// task's completion and Alt-drag is a plain move; a milestone's
// completion toggles with a modifier-click, one undo step each.
TEST_F(ChartMouseTest, TheCompletionModifierIsASetting)
{
    EXPECT_EQ(GestureModifier::option(), Qt::AltModifier);
    GestureModifier::setOption(UserDefaults::standard(), Qt::ControlModifier);
    EXPECT_EQ(GestureModifier::option(), Qt::ControlModifier);

    const QPointF from = onView(a, rowOf(a).bar.left() + 2);
    const double quarter = rowOf(a).bar.width() / 4 - 2;
    const double start = *item(a)->startDate();
    // Alt is a plain drag now: the bar moves.
    drag(from, from + QPointF(quarter, 0), Qt::AltModifier);
    EXPECT_EQ(item(a)->complited(), 0.0f);
    EXPECT_GT(*item(a)->startDate(), start);
    undo();
    EXPECT_EQ(*item(a)->startDate(), start);
    drag(from, from + QPointF(quarter, 0), Qt::ControlModifier);
    EXPECT_NEAR(item(a)->complited(), 25.0f, 1.0f);
    EXPECT_EQ(manager->undoArr().size(), 1u);
    // Ctrl starting a completion does not toggle the selection.
    EXPECT_EQ(canvas->rows().selection(), std::vector<qint64>{a});

    const QPointF milestone = onView(ready, rowOf(ready).bar.center().x());
    click(milestone, Qt::ControlModifier);
    EXPECT_EQ(item(ready)->complited(), 100.0f);
    EXPECT_EQ(manager->undoArr().size(), 2u);
    click(milestone, Qt::ControlModifier);
    EXPECT_EQ(item(ready)->complited(), 0.0f);
    EXPECT_EQ(manager->undoArr().size(), 3u);
    undo();
    EXPECT_EQ(item(ready)->complited(), 100.0f);
    UserDefaults::standard().remove(GestureModifier::Key);
}

// A bar shows one link handle: the left one while the pointer is over the
// bar's left half or its left handle, else the right one; a drag from there
// starts at the handle shown.
TEST_F(ChartMouseTest, TheBarShowsTheLinkHandleOfTheHalfUnderThePointer)
{
    struct Case {
        const char* name;
        double along;
        double beyond;
        bool left;
    };
    const PGRow& row = rowOf(a);
    const double width = row.bar.width();
    for (const Case& each : {Case{"left handle", 0.0, -4.0, true}, Case{"left quarter", 0.25, 0.0, true},
                             Case{"right quarter", 0.75, 0.0, false}, Case{"right handle", 1.0, 4.0, false},
                             Case{"back to the left half", 0.4, 0.0, true}}) {
        SCOPED_TRACE(each.name);
        const QPointF at = onView(a, row.bar.left() + each.along * width + each.beyond);
        hover(at);
        const QImage image = canvas->viewport()->grab().toImage();
        const int leftDot = qGray(image.pixel(onView(a, row.bar.left() - 4).toPoint()));
        const int rightDot = qGray(image.pixel(onView(a, row.bar.right() + 4).toPoint()));
        EXPECT_EQ(leftDot < 60, each.left) << leftDot;
        EXPECT_EQ(rightDot < 60, !each.left) << rightDot;
        // The handle shown is the one a drag from beside the bar starts at.
        if (each.beyond != 0.0)
            EXPECT_EQ(canvas->hoverEventType(), each.left ? 7 : 8);
    }
}

// A drag in progress, as the user sees it: the provisional link arrow and
// a bar being moved.
TEST_F(ChartMouseTest, ADragInProgressIsPainted)
{
    const QPointF from = onView(a, rowOf(a).bar.right() + 4);
    const QPointF to = onView(c, rowOf(c).bar.left() + 0.75 * rowOf(c).bar.width());
    hover(from);
    QApplication::processEvents();
    // Hovering beside the bar's end shows the round link handle there.
    const QImage hovering = canvas->viewport()->grab().toImage();
    ASSERT_TRUE(
        hovering.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("hover-handles.png"))));
    EXPECT_LT(qGray(hovering.pixel(onView(a, rowOf(a).bar.right() + 4).toPoint())), 60);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoModifier);
    QApplication::processEvents();
    const QImage linking = canvas->viewport()->grab().toImage();
    ASSERT_TRUE(linking.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("link-drag.png"))));
    // The arrow's line crosses the gap between the rows on its way down.
    int dark = 0;
    const QPointF end = canvas->drag()->linkEnd() - canvas->scrollOffset();
    for (int y = static_cast<int>(end.y()) - 6; y < static_cast<int>(end.y()); ++y)
        for (int x = static_cast<int>(end.x()) - 3; x <= static_cast<int>(end.x()) + 3; ++x)
            dark += qGray(linking.pixel(x, y)) < 140;
    EXPECT_GT(dark, 0);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::NoModifier);
    undo();

    const double barBefore = rowOf(b).bar.left();
    const QPointF body = onView(b, barBefore + 10);
    hover(body);
    send(QEvent::MouseButtonPress, body, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, body + QPointF(60, 0), Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, body + QPointF(160, 0), Qt::LeftButton, Qt::NoModifier);
    QApplication::processEvents();
    const QImage moving = canvas->viewport()->grab().toImage();
    ASSERT_TRUE(moving.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("move-drag.png"))));
    // The bar follows the pointer before the release.
    EXPECT_NEAR(rowOf(b).bar.left(), barBefore + 160.0, canvas->axis().pixelsPerHour() * 0.5);
    send(QEvent::MouseButtonRelease, body + QPointF(160, 0), Qt::NoButton, Qt::NoModifier);
}

// A bar dragged to the view's right edge and held there scrolls the chart,
// and the bar goes along with it; the whole drag is still one undo step.
TEST_F(ChartMouseTest, ADragHeldAtTheEdgeScrollsTheChart)
{
    const QPointF from = onView(b, rowOf(b).bar.left() + 10);
    const QPointF edge(canvas->viewport()->width() - 20.0, from.y());
    hover(from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, (from + edge) / 2, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, edge, Qt::LeftButton, Qt::NoModifier);
    const double scrolled = canvas->scrollOffset().x();
    const double start = *item(b)->startDate();
    QTest::qWait(450);
    EXPECT_GE(canvas->scrollOffset().x(), scrolled + 2 * GantView::autoScrollStepWidth);
    EXPECT_GT(*item(b)->startDate(), start);
    // The bar stays under the pointer.
    EXPECT_NEAR(rowOf(b).bar.left() - canvas->scrollOffset().x(), edge.x() - 10.0, canvas->axis().pixelsPerHour());
    // Back from the edge the scrolling stops.
    send(QEvent::MouseMove, edge - QPointF(200, 0), Qt::LeftButton, Qt::NoModifier);
    const double stopped = canvas->scrollOffset().x();
    QTest::qWait(250);
    EXPECT_EQ(canvas->scrollOffset().x(), stopped);
    send(QEvent::MouseButtonRelease, edge - QPointF(200, 0), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(manager->undoArr().size(), 1u);
}

// Holding the completion modifier over a resting pointer turns the press
// into a completion; letting it go changes the cursor only, so the next
// press still sets the completion.
TEST_F(ChartMouseTest, TheModifierKeysChangeTheGestureUnderARestingPointer)
{
    const QPointF at = onView(a, rowOf(a).bar.left() + rowOf(a).bar.width() * 0.75);
    hover(at);
    EXPECT_EQ(canvas->hoverEventType(), 6);
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::OpenHandCursor);
    // As the window system sends them: the keys held before the event (a
    // modifier key's event reports the state after it).
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(canvas.get(), &altDown);
    EXPECT_EQ(canvas->hoverEventType(), 4);
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::BitmapCursor);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(canvas.get(), &altUp);
    EXPECT_EQ(canvas->hoverEventType(), 4);
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::OpenHandCursor);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::NoModifier);
    EXPECT_NEAR(item(a)->complited(), 75.0f, 1.0f);
    EXPECT_EQ(manager->undoArr().size(), 1u);
    // Moving on chooses from the zones again.
    hover(at + QPointF(1, 0));
    EXPECT_EQ(canvas->hoverEventType(), 6);
}

// A row whose bar lies out of view shows a button at that edge; a click on
// it scrolls the bar to the middle of the view and records nothing.
TEST_F(ChartMouseTest, TheButtonAtTheEdgeScrollsToABarOutOfView)
{
    const int row = canvas->rows().rowForTask(c);
    const double start = *item(c)->startDate();
    EXPECT_FALSE(canvas->scrollButton(row).has_value());
    canvas->setScrollOffset(QPointF(rowOf(c).body.right() + 300.0, 0.0));
    QApplication::processEvents();
    const auto button = canvas->scrollButton(row);
    ASSERT_TRUE(button.has_value());
    EXPECT_TRUE(button->pointsLeft);
    const QPointF at = button->frame.center() - canvas->scrollOffset();
    const QImage shown = canvas->viewport()->grab().toImage();
    ASSERT_TRUE(
        shown.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("scroll-buttons.png"))));
    EXPECT_NE(shown.pixelColor(at.toPoint()), canvas->renderImage(canvas->visibleArea()).pixelColor(at.toPoint()));
    hover(at);
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::PointingHandCursor);
    click(at);
    const QRectF bar = rowOf(c).barOnCanvas();
    EXPECT_NEAR(bar.center().x() - canvas->scrollOffset().x(), canvas->viewport()->width() / 2.0, 1.0);
    EXPECT_FALSE(canvas->scrollButton(row).has_value());
    EXPECT_TRUE(manager->undoArr().empty());
    EXPECT_EQ(*item(c)->startDate(), start);
}

// Beside a bar, over its side labels, the row takes the pointer with the
// arrow and shows the link handle of that side; a press there selects the
// item and a drag changes nothing. Beyond the labels the pointer is outside
// the row's label area. The area follows the label choices and texts.
TEST_F(ChartMouseTest, BesideTheBarTheLabelsTakeThePointerWithoutAGesture)
{
    ProjectSettings* settings = document->projectSettings();
    settings->setLeftLabelInfo(1);
    settings->setRightLabelInfo(6);
    manager->reset();
    QApplication::processEvents();
    const int index = canvas->rows().rowForTask(b);
    const ChartPainter::LabelLayout layout = canvas->chartPainter().labelLayout(index, false);
    ASSERT_FALSE(layout.info.isEmpty());
    ASSERT_FALSE(layout.right.isEmpty());
    const QRectF bar = rowOf(b).bar;
    const QRectF area = layout.body;
    ASSERT_LT(area.left(), bar.left() - ChartSizes::handleSide - 2);
    ASSERT_GT(area.right(), bar.right() + ChartSizes::handleSide + 2);
    const auto handlesShown = [&] {
        const QImage image = canvas->viewport()->grab().toImage();
        const bool left = qGray(image.pixel(onView(b, bar.left() - 4).toPoint())) < 60;
        const bool right = qGray(image.pixel(onView(b, bar.right() + 4).toPoint())) < 60;
        return std::make_pair(left, right);
    };
    struct Case {
        const char* name;
        double x;
        int eventType;
        std::pair<bool, bool> handles;
    };
    for (const Case& each : {Case{"the left label", layout.infoFrame.center().x(), 1, {true, false}},
                             Case{"the left edge of the area", area.left() + 0.5, 1, {true, false}},
                             Case{"between the left label and the handle", bar.left() - ChartSizes::handleSide - 1,
                                  1, {true, false}},
                             Case{"the right label", layout.rightFrame.center().x(), 1, {false, true}},
                             Case{"the right edge of the area", area.right() - 0.5, 1, {false, true}},
                             Case{"before the area", area.left() - 1.5, 0, {false, false}},
                             Case{"after the area", area.right() + 1.5, 0, {false, false}}}) {
        SCOPED_TRACE(each.name);
        // From another row, so that nothing is left over from the last case.
        hover(onView(a, rowOf(a).bar.center().x()));
        hover(onView(b, each.x));
        EXPECT_EQ(canvas->hoverRow(), index);
        EXPECT_EQ(canvas->hoverEventType(), each.eventType);
        EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(handlesShown(), each.handles);
    }

    // Beyond the labels the handle shown stays until the pointer leaves the
    // row.
    hover(onView(b, layout.rightFrame.center().x()));
    ASSERT_TRUE(canvas->viewport()->grab().save(
        QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("hover-label.png"))));
    hover(onView(b, area.right() + 40.0));
    EXPECT_EQ(canvas->hoverEventType(), 0);
    EXPECT_EQ(handlesShown(), std::make_pair(false, true));
    hover(onView(c, rowOf(c).bar.right() + 300.0));
    EXPECT_EQ(handlesShown(), std::make_pair(false, false));

    // A press on the right label selects the item and hides the handle; the
    // drag after it moves nothing and records nothing.
    const Fingerprint before = fingerprint();
    const QPointF at = onView(b, layout.rightFrame.center().x());
    hover(at);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(canvas->drag(), nullptr);
    EXPECT_EQ(canvas->rows().selection(), (std::vector<qint64>{b}));
    EXPECT_EQ(handlesShown(), std::make_pair(false, false));
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::ArrowCursor);
    send(QEvent::MouseMove, at + QPointF(60, 0), Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, at + QPointF(120, 0), Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, at + QPointF(120, 0), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_TRUE(manager->undoArr().empty());

    // Without a right label the area ends at the bar.
    settings->setRightLabelInfo(0);
    QApplication::processEvents();
    hover(onView(b, layout.rightFrame.center().x()));
    EXPECT_EQ(canvas->hoverEventType(), 0);
    // A longer title reaches further left.
    const QPointF further = onView(b, area.left() - 30.0);
    hover(further);
    EXPECT_EQ(canvas->hoverEventType(), 0);
    item(b)->title(QStringLiteral("B, with a title long enough to reach further"));
    QApplication::processEvents();
    hover(onView(a, rowOf(a).bar.center().x()));
    hover(further);
    EXPECT_EQ(canvas->hoverEventType(), 1);
}

// The button at the view's edge shows only once the bar's labels, too, are
// out of view.
TEST_F(ChartMouseTest, TheButtonAtTheEdgeWaitsForTheLabelsToLeaveTheView)
{
    document->projectSettings()->setRightLabelInfo(1);
    QApplication::processEvents();
    const int index = canvas->rows().rowForTask(b);
    const QRectF area = canvas->chartPainter().labelLayout(index, false).body;
    const QRectF bar = rowOf(b).bar;
    ASSERT_GT(area.right(), bar.right() + 12.0);
    canvas->setScrollOffset(QPointF(bar.right() + 4.0, 0.0));
    ASSERT_NEAR(canvas->scrollOffset().x(), bar.right() + 4.0, 1.0);
    EXPECT_FALSE(canvas->scrollButton(index).has_value());
    canvas->setScrollOffset(QPointF(area.right() + 4.0, 0.0));
    ASSERT_NEAR(canvas->scrollOffset().x(), area.right() + 4.0, 1.0);
    const auto button = canvas->scrollButton(index);
    ASSERT_TRUE(button.has_value());
    EXPECT_TRUE(button->pointsLeft);
}

// A group without left labels: the button at the view's right edge waits
// for the group's collapse button, too, to leave the view, so that neither
// is drawn over or beside the other.
TEST_F(ChartMouseTest, TheButtonAtTheEdgeWaitsForAGroupsCollapseButtonToLeaveTheView)
{
    ProjectSettings* settings = document->projectSettings();
    settings->leftLabelPrefix(0);
    settings->setLeftLabelInfo(0);
    QApplication::processEvents();
    // The group's bar a few weeks on, beyond a narrow view's width.
    static_cast<Task*>(item(d))->startDate(at(2024, 3, 25, 8));
    static_cast<Task*>(item(e))->startDate(at(2024, 3, 25, 8));
    canvas->resize(400, 420);
    QApplication::processEvents();
    const int index = canvas->rows().rowForTask(phase);
    const PGRow& row = rowOf(phase);
    const QRectF bar = row.bar;
    const QRectF triangle =
        BarGeometry::collapseButtonFrame(bar, row.height, QSizeF(10, 10)).translated(0.0, row.y);
    const double width = canvas->viewport()->width();
    ASSERT_GT(triangle.left() - 40.0, width);
    bool buttonSeen = false;
    // The view's right edge from just inside the bar to well before the
    // collapse button.
    for (double right = bar.left() + 4.0; right > triangle.left() - 30.0; right -= 1.0) {
        canvas->setScrollOffset(QPointF(right - width, 0.0));
        ASSERT_NEAR(canvas->scrollOffset().x() + width, right, 1.0);
        const QRectF visible = canvas->visibleArea();
        const auto button = canvas->scrollButton(index);
        if (!button)
            continue;
        SCOPED_TRACE(right);
        buttonSeen = true;
        EXPECT_FALSE(button->pointsLeft);
        EXPECT_FALSE(button->frame.intersects(triangle));
        EXPECT_FALSE(visible.intersects(triangle));
    }
    EXPECT_TRUE(buttonSeen);
    // Where the collapse button shows whole, it alone is there: no button
    // at the edge beside it, and a click on it folds the group.
    canvas->setScrollOffset(QPointF(triangle.right() + 12.0 - width, 0.0));
    QApplication::processEvents();
    ASSERT_TRUE(canvas->viewport()->grab().save(
        QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("edge-collapse-button.png"))));
    EXPECT_FALSE(canvas->scrollButton(index).has_value());
    click(triangle.center() - canvas->scrollOffset());
    EXPECT_TRUE(static_cast<Group*>(item(phase))->collapsedInUI());
}

// A click selects its row's item alone; Ctrl adds or takes it away, Shift
// selects the rows from the last clicked one; a press in the two points at
// the view's edge does nothing.
TEST_F(ChartMouseTest, ClicksSelect)
{
    const auto clickRow = [&](qint64 id, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Beside the bar, in the row's label area or beyond it.
        click(onView(id, rowOf(id).bar.right() + 200), modifiers);
    };
    const auto selection = [&] {
        std::vector<qint64> ids = canvas->rows().selection();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    clickRow(a);
    EXPECT_EQ(selection(), (std::vector<qint64>{a}));
    clickRow(c, Qt::ControlModifier);
    EXPECT_EQ(selection(), (std::vector<qint64>{a, c}));
    clickRow(a, Qt::ControlModifier);
    EXPECT_EQ(selection(), (std::vector<qint64>{c}));
    clickRow(b);
    clickRow(d, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<qint64>{b, c, ready, phase, d}));
    EXPECT_EQ(canvas->rows().selectedRowsIndex(), (std::vector<int>{2, 3, 4, 5, 6}));
    clickRow(e);
    EXPECT_EQ(selection(), (std::vector<qint64>{e}));
    // At the edge: nothing.
    click(QPointF(1.0, onView(a, 0).y()));
    click(QPointF(canvas->viewport()->width() - 1.0, onView(a, 0).y()));
    EXPECT_EQ(selection(), (std::vector<qint64>{e}));
    EXPECT_TRUE(manager->undoArr().empty());
    // Below the last row, on the empty chart: the selection is cleared, in
    // the document's record too.
    clickRow(b);
    clickRow(d, Qt::ShiftModifier);
    const PGRow& last = rowOf(e);
    const QPointF below(400.0, last.y + last.height + 10.0 - canvas->scrollOffset().y());
    ASSERT_LT(below.y(), canvas->viewport()->height());
    ASSERT_LT(canvas->rows().findRowAtY(below.y() + canvas->scrollOffset().y()), 0);
    click(below);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(canvas->rows().selectedRowsIndex().empty());
    EXPECT_TRUE(std::none_of(canvas->rows().rows().begin(), canvas->rows().rows().end(),
                             [](const PGRow& row) { return row.isSelected; }));
    EXPECT_TRUE(document->projectOrganizer()->selectedTaskID.empty());
    EXPECT_TRUE(manager->undoArr().empty());
}

// A group dragged by its bar takes its items along; a task whose start is
// fixed stays, and the drag records nothing.
TEST_F(ChartMouseTest, AGroupMovesWithItsItemsAndAFixedStartStays)
{
    const Fingerprint before = fingerprint();
    const double startD = *item(d)->startDate();
    const double startE = *item(e)->startDate();
    const QPointF from = onView(phase, rowOf(phase).bar.left() + 30);
    hover(from);
    ASSERT_EQ(canvas->hoverEventType(), 6);
    drag(from, from + QPointF(200, 0));
    EXPECT_GT(*item(d)->startDate(), startD);
    EXPECT_GT(*item(e)->startDate(), startE);
    EXPECT_EQ(*item(phase)->startDate(), std::min(*item(d)->startDate(), *item(e)->startDate()));
    EXPECT_EQ(manager->undoArr().size(), 1u);
    undo();
    EXPECT_EQ(fingerprint(), before);

    static_cast<Task*>(item(b))->setIsStartDateConstant(true);
    const QPointF body = onView(b, rowOf(b).bar.left() + 20);
    drag(body, body + QPointF(150, 0));
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(manager->undoArr().size(), 0u);
    EXPECT_FALSE(manager->hasBuffer());
}

class ChartMouseBackwardTest : public ChartMouseTest {
public:
    ChartMouseBackwardTest() { backward = true; }
};

// Backward, a task's start end is the one that resizes, and a move places
// the task by its end.
TEST_F(ChartMouseBackwardTest, TheStartResizesAndAMovePlacesTheEnd)
{
    ASSERT_EQ(project()->direction(), Direction::Backward);
    const PGRow& row = rowOf(b);
    hover(onView(b, row.bar.right() - 2));
    EXPECT_EQ(canvas->hoverEventType(), 6);
    const QPointF startEnd = onView(b, row.bar.left() + 2);
    hover(startEnd);
    EXPECT_EQ(canvas->hoverEventType(), 2);

    const Fingerprint before = fingerprint();
    const double end = *item(b)->endDate();
    const double duration = item(b)->duration();
    drag(startEnd, startEnd - QPointF(120, 0));
    EXPECT_EQ(*item(b)->endDate(), end);
    EXPECT_GT(item(b)->duration(), duration);
    EXPECT_EQ(manager->undoArr().size(), 1u);
    undo();
    EXPECT_EQ(fingerprint(), before);

    const QPointF body = onView(b, rowOf(b).bar.left() + 30);
    drag(body, body - QPointF(200, 0));
    EXPECT_LT(*item(b)->endDate(), end);
    EXPECT_EQ(item(b)->duration(), duration);
    // Whole hours.
    EXPECT_EQ(DateHelper::minute(*item(b)->endDate()), 0);
    EXPECT_EQ(manager->undoArr().size(), 1u);
    undo();
    EXPECT_EQ(fingerprint(), before);
}

// A drag step repaints the dragged item's row, not the chart.
TEST_F(ChartMouseTest, ADragStepRepaintsTheDraggedRowOnly)
{
    const QPointF from = onView(b, rowOf(b).bar.left() + 10);
    hover(from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, from + QPointF(40, 0), Qt::LeftButton, Qt::NoModifier);
    QApplication::processEvents();
    canvas->resetPendingRepaint();
    const double left = rowOf(b).bar.left();
    send(QEvent::MouseMove, from + QPointF(140, 0), Qt::LeftButton, Qt::NoModifier);
    ASSERT_GT(rowOf(b).bar.left(), left);
    const QRegion repainted = canvas->pendingRepaint();
    EXPECT_TRUE(repainted.contains(onView(b, rowOf(b).bar.center().x()).toPoint()));
    EXPECT_FALSE(repainted.contains(onView(e, rowOf(e).bar.center().x()).toPoint()));
    qint64 area = 0;
    for (const QRect& rect : repainted)
        area += static_cast<qint64>(rect.width()) * rect.height();
    EXPECT_LT(area, canvas->viewport()->width() * canvas->viewport()->height() / 4);
    send(QEvent::MouseButtonRelease, from + QPointF(140, 0), Qt::NoButton, Qt::NoModifier);
}

} // namespace

// A drag whose release never comes (the grab was lost, a popup took it)
// ends when the next press, or a move without the button held, comes: the
// two drags are two undo steps, each undone exactly, and nothing is left in
// the buffer.
TEST_F(ChartMouseTest, ADragWithoutReleaseEndsAtTheNextPress)
{
    const Fingerprint original = fingerprint();
    for (const bool hoverFirst : {false, true}) {
        SCOPED_TRACE(hoverFirst ? "a move without the button, then a press" : "a press straight away");
        const QPointF fromB = onView(b, rowOf(b).bar.left() + 20);
        hover(fromB);
        send(QEvent::MouseButtonPress, fromB, Qt::LeftButton, Qt::NoModifier);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, fromB + QPointF(40.0 * i, 0), Qt::LeftButton, Qt::NoModifier);
        const Fingerprint movedB = fingerprint();
        ASSERT_NE(movedB, original);

        const QPointF fromC = onView(c, rowOf(c).bar.left() + 20);
        if (hoverFirst)
            hover(fromC);
        send(QEvent::MouseButtonPress, fromC, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(fingerprint(), movedB);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, fromC + QPointF(40.0 * i, 0), Qt::LeftButton, Qt::NoModifier);
        send(QEvent::MouseButtonRelease, fromC + QPointF(160, 0), Qt::NoButton, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_NE(fingerprint(), movedB);
        EXPECT_EQ(manager->undoArr().size(), 2u);
        EXPECT_FALSE(manager->hasBuffer());
        undo();
        EXPECT_EQ(fingerprint(), movedB);
        undo();
        EXPECT_EQ(fingerprint(), original);
        manager->reset();
    }
}

// Escape mid-drag puts the item back and records nothing; hiding the chart
// mid-drag, or losing the focus or the grab, closes the drag as one undo
// step.
TEST_F(ChartMouseTest, EscapeCancelsADragAndHidingEndsIt)
{
    const Fingerprint original = fingerprint();
    struct Case {
        const char* name;
        std::function<QPointF()> from;
        double dx;
    };
    const Case cases[] = {
        {"move", [&] { return onView(b, rowOf(b).bar.left() + 20); }, 160.0},
        {"resize", [&] { return onView(c, rowOf(c).bar.right() - 2); }, 120.0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const QPointF from = each.from();
        hover(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + QPointF(each.dx * i / 4.0, 0), Qt::LeftButton, Qt::NoModifier);
        ASSERT_NE(fingerprint(), original);
        QTest::keyClick(canvas.get(), Qt::Key_Escape);
        EXPECT_EQ(fingerprint(), original);
        EXPECT_TRUE(manager->undoArr().empty());
        EXPECT_FALSE(manager->hasBuffer());
        // The release that follows changes nothing more.
        send(QEvent::MouseButtonRelease, from + QPointF(each.dx + 40, 0), Qt::NoButton, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(fingerprint(), original);
        EXPECT_TRUE(manager->undoArr().empty());
    }

    // Hiding the chart, losing the focus or the mouse grab: the drag ends
    // where it was, as one step of its own.
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"hide", [&] { canvas->hide(); }},
        {"focus out",
         [&] {
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(canvas.get(), &out);
         }},
        {"grab lost",
         [&] {
        QEvent ungrab(QEvent::UngrabMouse);
        QApplication::sendEvent(canvas->viewport(), &ungrab);
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        manager->reset();
        const Fingerprint start = fingerprint();
        const QPointF from = onView(b, rowOf(b).bar.left() + 20);
        hover(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + QPointF(40.0 * i, 0), Qt::LeftButton, Qt::NoModifier);
        const Fingerprint moved = fingerprint();
        ASSERT_NE(moved, start);
        ending.end();
        QApplication::processEvents();
        EXPECT_EQ(manager->undoArr().size(), 1u);
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_EQ(fingerprint(), moved);
        if (!canvas->isVisible()) {
            canvas->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        }
        // The next drag is a step of its own.
        drag(onView(c, rowOf(c).bar.left() + 20), onView(c, rowOf(c).bar.left() + 180));
        EXPECT_EQ(manager->undoArr().size(), 2u);
        undo();
        EXPECT_EQ(fingerprint(), moved);
        undo();
        EXPECT_EQ(fingerprint(), start);
    }
}

// Escape puts back all that the gesture changed, not only the dragged item's
// dates: the items its links and its group carried along, the effort and
// cost that followed a new duration, a milestone or a group with its
// members; a link drag under way makes no link. No undo step is left and
// the document is not marked edited.
TEST_F(ChartMouseTest, EscapePutsBackEverythingTheGestureChanged)
{
    // B is followed by C, and the person on C is paid by the hour.
    ASSERT_NE(Relation::createDefaultFrom(b, c, Relation::FS, document.get()), nullptr);
    // C waits for B, and starts some days after B ends.
    item(c)->asTask()->startDate(at(2024, 3, 13, 8));
    ResourcesProtocolGSME* person = project()->projectResources().front();
    person->setCostPerHour(40.0);
    item(c)->asTask()->addResourceWithID(person->resourceID());
    project()->makeTimeLines();
    canvas->reload();
    manager->reset();
    ASSERT_FALSE(document->isDocumentEdited());

    // Dates, duration, completion, effort and cost of every item.
    const auto everything = [&] {
        std::vector<std::tuple<qint64, double, double, double, float, double, double>> all;
        for (const TaskProtocolMTG* each : project()->items())
            all.emplace_back(each->uniqueID(), each->startDate().value_or(-1), each->endDate().value_or(-1),
                             each->duration(), each->complited(), each->effort(), each->totalCost());
        std::sort(all.begin(), all.end());
        // The plan's own dates follow its items.
        all.emplace_back(-1, project()->startDate().value_or(-1), project()->endDate().value_or(-1), 0.0, 0.0f, 0.0, 0.0);
        return all;
    };
    const auto original = everything();
    const auto originalLinks = links();
    struct Case {
        const char* name;
        std::function<QPointF()> from;
        QPointF by;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"a move that pushes the linked item along", [&] { return onView(b, rowOf(b).bar.left() + 20); },
         QPointF(700, 0), Qt::NoModifier},
        {"a resize whose effort and cost follow", [&] { return onView(c, rowOf(c).bar.right() - 2); },
         QPointF(160, 0), Qt::NoModifier},
        {"a milestone moved", [&] { return onView(ready, rowOf(ready).bar.center().x()); }, QPointF(150, 0),
         Qt::NoModifier},
        {"a group moved with its members", [&] { return onView(phase, rowOf(phase).bar.left() + 30); },
         QPointF(170, 0), Qt::NoModifier},
        {"an item of a group moved", [&] { return onView(e, rowOf(e).bar.left() + 10); }, QPointF(420, 0),
         Qt::NoModifier},
        {"a completion", [&] { return onView(a, rowOf(a).bar.left() + 5); }, QPointF(60, 0), Qt::AltModifier},
        {"a link drag", [&] { return onView(a, rowOf(a).bar.right() + 4); },
         QPointF(0, rowOf(c).y - rowOf(a).y), Qt::NoModifier},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const QPointF from = each.from();
        hover(from, each.modifiers);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, each.modifiers);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + each.by * (i / 4.0), Qt::LeftButton, each.modifiers);
        ASSERT_NE(canvas->drag(), nullptr);
        if (canvas->drag()->isLink())
            EXPECT_TRUE(canvas->drag()->linkTarget().has_value());
        else
            ASSERT_NE(everything(), original);
        const std::vector<qint64> selected = canvas->rows().selection();
        QTest::keyClick(canvas.get(), Qt::Key_Escape, each.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(canvas->drag(), nullptr);
        EXPECT_EQ(canvas->rows().selection(), selected);
        EXPECT_EQ(everything(), original);
        EXPECT_EQ(links(), originalLinks);
        EXPECT_TRUE(manager->undoArr().empty());
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_FALSE(document->isDocumentEdited());
        // The release that follows changes nothing more.
        send(QEvent::MouseButtonRelease, from + each.by, Qt::NoButton, each.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(everything(), original);
        EXPECT_EQ(links(), originalLinks);
        EXPECT_TRUE(manager->undoArr().empty());
        EXPECT_FALSE(document->isDocumentEdited());
        // The chart shows the plan as it is again.
        EXPECT_NEAR(rowOf(b).bar.left(),
                         canvas->axis().getdistanceFromStartOfProjectToDate(*item(b)->startDate()), 0.5);
        EXPECT_NEAR(rowOf(c).bar.left(),
                         canvas->axis().getdistanceFromStartOfProjectToDate(*item(c)->startDate()), 0.5);
    }
    // A drag after a cancelled one is recorded as usual.
    drag(onView(b, rowOf(b).bar.left() + 20), onView(b, rowOf(b).bar.left() + 180));
    EXPECT_EQ(manager->undoArr().size(), 1u);
    EXPECT_TRUE(document->isDocumentEdited());
    undo();
    EXPECT_EQ(everything(), original);
}

// A bar dragged away and back to where it began records nothing and leaves
// nothing changed, not even the linked item it pushed on the way.
TEST_F(ChartMouseTest, ADragBackToWhereItBeganLeavesThePlanAsItWas)
{
    ASSERT_NE(Relation::createDefaultFrom(b, c, Relation::FS, document.get()), nullptr);
    item(c)->asTask()->startDate(at(2024, 3, 13, 8));
    canvas->reload();
    manager->reset();
    const Fingerprint original = fingerprint();
    const QPointF from = onView(b, rowOf(b).bar.left() + 20);
    hover(from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    for (int i = 1; i <= 4; ++i)
        send(QEvent::MouseMove, from + QPointF(175.0 * i, 0), Qt::LeftButton, Qt::NoModifier);
    ASSERT_NE(*item(c)->startDate(), at(2024, 3, 13, 8)) << "the drag pushes C";
    for (int i = 3; i >= 0; --i)
        send(QEvent::MouseMove, from + QPointF(175.0 * i, 0), Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, from, Qt::NoButton, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(fingerprint(), original);
    EXPECT_TRUE(manager->undoArr().empty());
    EXPECT_FALSE(manager->hasBuffer());
    EXPECT_FALSE(document->isDocumentEdited());
}

// A right-click on the time-scale header while a bar is dragged opens no
// menu; once the drag is over it does.
TEST_F(ChartMouseTest, TheHeaderMenuWaitsForTheDragToEnd)
{
    const auto rightClickHeader = [&](Qt::MouseButtons held) {
        bool opened = false;
        QTimer::singleShot(0, canvas.get(), [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        const QPointF at(200, ChartSizes::headerHeight / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, canvas->viewport()->mapToGlobal(at), Qt::RightButton,
                          held | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->viewport()->mapToGlobal(at), Qt::RightButton,
                            held, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &release);
        QApplication::processEvents();
        return opened;
    };
    const QPointF from = onView(b, rowOf(b).bar.left() + 20);
    hover(from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, from + QPointF(80, 0), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(rightClickHeader(Qt::LeftButton));
    send(QEvent::MouseButtonRelease, from + QPointF(80, 0), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(manager->undoArr().size(), 1u);
    EXPECT_TRUE(rightClickHeader(Qt::NoButton));
}

// The window's Undo action (its key reaches the menu's shortcut, not the
// canvas) can run while a drag holds its undo step open. Escape afterwards
// must leave a history that matches the plan: the earlier step stays
// undoable, and no redo brings back the half-made move Escape cancelled.
TEST_F(ChartMouseTest, EscapeAfterAnUndoMidDragKeepsTheHistoryTrue)
{
    const Fingerprint original = fingerprint();
    drag(onView(a, rowOf(a).bar.left() + 20), onView(a, rowOf(a).bar.left() + 180));
    const Fingerprint movedA = fingerprint();
    ASSERT_NE(movedA, original);
    ASSERT_EQ(manager->undoArr().size(), 1u);

    const QPointF from = onView(b, rowOf(b).bar.left() + 20);
    hover(from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    for (int i = 1; i <= 4; ++i)
        send(QEvent::MouseMove, from + QPointF(40.0 * i, 0), Qt::LeftButton, Qt::NoModifier);
    const Fingerprint halfMoved = fingerprint();
    ASSERT_NE(halfMoved, movedA);
    undo();
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    QApplication::processEvents();
    const Fingerprint afterEscape = fingerprint();

    // Whatever the plan shows now, walking the history never reaches the
    // cancelled half move, and the original plan is still reachable.
    bool sawOriginal = afterEscape == original;
    while (manager->canRedo()) {
        manager->redo();
        QApplication::processEvents();
        EXPECT_NE(fingerprint(), halfMoved) << "redo brings back the move Escape cancelled";
    }
    while (manager->canUndo()) {
        undo();
        EXPECT_NE(fingerprint(), halfMoved);
        sawOriginal = sawOriginal || fingerprint() == original;
    }
    EXPECT_TRUE(sawOriginal || fingerprint() == original) << "the first drag can no longer be undone";
}

// The buttons at the edge are painted where a repaint reaches them, also
// when the repainted region is a few bands: a chart painted band by band
// looks as one painted whole.
TEST_F(ChartMouseTest, TheButtonsAtTheEdgeLookTheSameWhenTheChartIsRepaintedInBands)
{
    canvas->setScrollOffset(QPointF(rowOf(c).body.right() + 300.0, 0.0));
    QApplication::processEvents();
    ASSERT_TRUE(canvas->scrollButton(canvas->rows().rowForTask(c)).has_value());
    QWidget* view = canvas->viewport();
    const QImage whole = view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const bool across : {true, false}) {
    for (const int band : {3, 7, 16}) {
        SCOPED_TRACE(band);
        SCOPED_TRACE(across ? "bands across" : "bands down");
        // Every other band in one region, then the bands between.
        QRegion even;
        QRegion odd;
        const int length = across ? view->height() : view->width();
        for (int at = 0, i = 0; at < length; at += band, ++i)
            (i % 2 == 0 ? even : odd) +=
                across ? QRect(0, at, view->width(), band) : QRect(at, 0, band, view->height());
        QImage banded(whole.size(), QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::magenta);
        // A region's bounding rectangle lands at the offset given.
        view->render(&banded, even.boundingRect().topLeft(), even);
        view->render(&banded, odd.boundingRect().topLeft(), odd);
        EXPECT_EQ(banded, whole);
    }
    }
}
