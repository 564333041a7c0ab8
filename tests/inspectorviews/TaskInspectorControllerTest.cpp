/*
 * Runs a task inspector on a small plan built anew for each test, edits through its fields, keys
 * and buttons or changes the plan from outside, and checks the display, the stored values and the
 * undo history. The fixture clears the history before the inspector is made, so counts start at 0.
 * Many tests compare the whole plan with an earlier snapshot, which an undo must bring back. Items
 * are fetched by id, since an undo can replace the objects. Posted notifications count only for
 * the document they name and while the inspector is shown.
 */
#include "AppColors.h"
#include "CVDocument.h"
#include "CVTextField.h"
#include "CWColorWell.h"
#include "DurationEffortSettingsViewController.h"
#include "ExpandedView.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PDDatePicker.h"
#include "Project.h"
#include "ProjectArchiveData.h"
#include "ProjectSettings.h"
#include "RVSegmentView.h"
#include "Relation.h"
#include "Task.h"
#include "TaskInspectorController.h"
#include "TaskInspectorLinkSections.h"
#include "CBComboBox.h"
#include "TableViewExtended.h"
#include "TextFieldClicked.h"
#include "ThemedPainting.h"
#include "TimePoint.h"
#include "UndoRedoManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A new document's plan: tasks a and b, milestone m, group g holding task
// c, and an empty group e; the inspector shown at the pane's width.
class TaskInspectorTest : public ::testing::Test {
protected:
    // Declared before the inspector, which holds a raw pointer to it, and so destroyed after it.
    std::unique_ptr<CVDocument> document;
    std::unique_ptr<TaskInspectorController> inspector;
    qint64 a = -1, b = -1, m = -1, g = -1, c = -1, e = -1;

    void SetUp() override
    {
        document = CVDocument::newDocument();
        Project* project = document->project();
        // Takes ownership of the made item and hands back the id read from the object in the
        // project. A father below 0 leaves the item at the top level.
        const auto add = [&](std::unique_ptr<TaskProtocolMTG> made, qint64 father = -1) {
            TaskProtocolMTG* item = project->addTasksObject(std::move(made));
            if (father >= 0)
                item->father(father);
            return item->uniqueID();
        };
        CVDocument* doc = document.get();
        a = add(Task::initWithDefaultsAndTitle(QStringLiteral("a"), -1, -1, doc));
        b = add(Task::initWithDefaultsAndTitle(QStringLiteral("b"), -1, -1, doc));
        m = add(MileStone::initWithDefaultsAndTitle(QStringLiteral("m"), -1, -1, doc));
        g = add(Group::initWithDefaultsAndTitle(QStringLiteral("g"), -1, -1, doc));
        // The group must be in the project by now, because its id is needed twice: when the task
        // is made and when it is placed.
        c = add(Task::initWithDefaultsAndTitle(QStringLiteral("c"), -1, g, doc), g);
        e = add(Group::initWithDefaultsAndTitle(QStringLiteral("e"), -1, -1, doc));
        project->formWBSStrings();
        // Building the plan is not an edit to undo; with the history emptied here the tests count
        // from 0.
        document->undoRedoManager()->reset();
        inspector = std::make_unique<TaskInspectorController>(doc);
        inspector->resize(300, 900);
        inspector->show();
        // Focus and keystrokes need an active window, and waiting until it is exposed keeps events
        // from going to a window not yet on screen. A failed wait ends the set-up and the test
        // body is not run.
        QApplication::setActiveWindow(inspector.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    }
    // The inspector goes before the document it points to. Running this twice does no harm, since
    // reset() on an empty pointer does nothing; one test calls it by hand.
    void TearDown() override
    {
        inspector.reset();
        document.reset();
    }

    TaskProtocolMTG* item(qint64 id) const { return document->project()->taskFromIDInt(id); }
    Task* task(qint64 id) const { return TaskProtocolMTG::asTask(item(id)); }
    int steps() const { return static_cast<int>(document->undoRedoManager()->undoArr().size()); }
    // A snapshot by value for comparing whole plans. The id of the last edited item is set to -1,
    // so that two plans which differ in nothing else still compare equal.
    ProjectArchiveData plan() const
    {
        ProjectArchiveData data = document->project()->archiveData();
        data.lastTaskEditedID = -1;
        return data;
    }
    void undo()
    {
        document->undoRedoManager()->undo();
        QApplication::processEvents();
    }
    // Delete empties the selected text first, so an empty text leaves an empty field, and Return
    // ends the edit.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    static QColor captionColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
    static QColor enabledColor() { return ThemedPainting::color(QStringLiteral("ControlViewType1FontColor")); }
    static QColor disabledColor() { return ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor")); }
};

} // namespace

// What each selection shows: the kind segment, which fields take edits and
// which captions are greyed, and the empty state for none or several.
TEST_F(TaskInspectorTest, EachSelectionShowsItsKindsFieldsAndEmptyStates)
{
    // Here spans covers duration, effort and the button for their settings, numbers covers
    // completion and cost, and well is the colour well.
    struct Case {
        const char* name;
        std::function<void()> select;
        bool shown;
        // 0 is a task, 1 a milestone, 2 a group and -1 none. The segment of a group is enabled
        // only while the group is empty.
        qint64 segment;
        bool segmentEnabled, spans, numbers, well;
    };
    const Case cases[] = {
        {"task", [&] { inspector->setTaskID(a); }, true, 0, true, true, true, true},
        {"milestone", [&] { inspector->setTaskID(m); }, true, 1, true, false, true, true},
        {"group with items", [&] { inspector->setTaskID(g); }, true, 2, false, false, false, true},
        {"empty group", [&] { inspector->setTaskID(e); }, true, 2, true, false, false, true},
        {"two items",
         [&] {
             inspector->setTaskID(-1);
             inspector->setSelectedTaskIDs({b, a});
         },
         false, -1, false, false, false, true},
        {"nothing",
         [&] {
             inspector->setSelectedTaskIDs({});
             inspector->setTaskID(-1);
         },
         false, -1, false, false, false, false},
        {"an id the plan lacks",
         [&] {
             inspector->setSelectedTaskIDs({});
             inspector->setTaskID(9999);
         },
         false, -1, false, false, false, false},
    };
    // All cases run on the same inspector in this order, so each also shows that what the one
    // before disabled or filled in does not linger.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.select();
        EXPECT_EQ(inspector->taskID() >= 0, test.shown);
        EXPECT_EQ(inspector->textFieldTaskName()->isEnabled(), test.shown);
        EXPECT_EQ(inspector->textFieldDuration()->isEnabled(), test.spans);
        EXPECT_EQ(inspector->textFieldEfford()->isEnabled(), test.spans);
        EXPECT_EQ(inspector->buttonDurationSettings()->isEnabled(), test.spans);
        EXPECT_EQ(inspector->textFieldComplation()->isEnabled(), test.numbers);
        EXPECT_EQ(inspector->textFieldTaskCost()->isEnabled(), test.numbers);
        EXPECT_EQ(captionColor(inspector->labelComplation()), test.numbers ? enabledColor() : disabledColor());
        EXPECT_EQ(inspector->colorWell()->isEnabled(), test.well);
        EXPECT_EQ(inspector->segmentViewTaskType()->isEnabled(), test.segmentEnabled);
        EXPECT_EQ(inspector->textViewTaskNote()->isReadOnly(), !test.shown);
        if (test.shown) {
            const TaskProtocolMTG* shown = item(inspector->taskID());
            EXPECT_EQ(inspector->segmentViewTaskType()->selectedIndex(), test.segment);
            EXPECT_EQ(inspector->textFieldTaskName()->text(), shown->title());
            // Forward scheduling: the start date is the one to edit.
            EXPECT_TRUE(inspector->datePickerStartDate()->isEnabled());
            EXPECT_FALSE(inspector->datePickerEndDate()->isEnabled());
            EXPECT_EQ(captionColor(inspector->labelEndDate()), disabledColor());
        } else {
            EXPECT_TRUE(inspector->textFieldTaskName()->text().isEmpty());
            EXPECT_TRUE(inspector->textFieldDuration()->text().isEmpty());
            EXPECT_TRUE(inspector->textViewTaskNote()->toPlainText().isEmpty());
        }
    }
    // Several selected: the well shows the first selected item's colour.
    task(b)->color(AppColors::shared().defaultTaskColors()[5]);
    // b comes first in the selection though a was added first, so the expected colour follows the
    // order of the selection, not of the plan.
    inspector->setSelectedTaskIDs({b, a});
    EXPECT_EQ(inspector->colorWell()->color(), item(b)->color());
}

TEST_F(TaskInspectorTest, ShownTaskFieldsShowTheItemsValues)
{
    Task* shown = task(a);
    // Set before the item is selected, since selecting is what reads the values into the fields.
    shown->setNotes(QStringLiteral("Call the printer"));
    inspector->setTaskID(a);
    EXPECT_EQ(inspector->textFieldDuration()->text(), shown->durationStringValue());
    EXPECT_EQ(inspector->textFieldEfford()->text(), shown->effortStringValue());
    EXPECT_EQ(inspector->textFieldComplation()->text(), shown->complitedStringValue());
    EXPECT_EQ(inspector->textFieldTaskCost()->text(), shown->taskCostStringValue());
    EXPECT_EQ(inspector->textViewTaskNote()->toPlainText(), QStringLiteral("Call the printer"));
    EXPECT_EQ(TimePoint::fromDateTime(inspector->datePickerStartDate()->dateTime()), *shown->startDate());
    EXPECT_EQ(inspector->colorWell()->color(), shown->color());
}

// Switching the project to backward scheduling swaps the editable picker.
TEST_F(TaskInspectorTest, BackwardSchedulingMakesTheEndDateTheEditableOne)
{
    inspector->setTaskID(a);
    document->project()->setDirection(Direction::Backward);
    // The post carries the document, by which an inspector tells its own messages from those of
    // another window.
    NotificationCenter::defaultCenter().post(QStringLiteral("PTDirection"), QVariant(), document.get());
    EXPECT_FALSE(inspector->datePickerStartDate()->isEnabled());
    EXPECT_TRUE(inspector->datePickerEndDate()->isEnabled());
    EXPECT_EQ(captionColor(inspector->labelStartDate()), disabledColor());
    EXPECT_EQ(captionColor(inspector->labelEndDate()), enabledColor());
}

// A kind change of the shown item starts its display from the enabled
// state: nothing the group's display disabled stays disabled.
TEST_F(TaskInspectorTest, AKindChangeShowsTheNewKindFromTheEnabledState)
{
    inspector->setTaskID(e);
    // Without this the later checks would prove nothing: the field must be disabled before the
    // change.
    ASSERT_FALSE(inspector->textFieldComplation()->isEnabled());
    const ProjectArchiveData before = plan();
    const int stepsBefore = steps();
    // Cell 0 is the task kind; the click turns the empty group into a task under the same id.
    QTest::mouseClick(inspector->segmentViewTaskType(), Qt::LeftButton, {},
                      inspector->segmentViewTaskType()->cellRect(0).center().toPoint());
    ASSERT_NE(task(e), nullptr);
    EXPECT_EQ(inspector->taskID(), e);
    EXPECT_EQ(inspector->segmentViewTaskType()->selectedIndex(), 0);
    EXPECT_TRUE(inspector->textFieldComplation()->isEnabled());
    EXPECT_TRUE(inspector->textFieldDuration()->isEnabled());
    EXPECT_EQ(captionColor(inspector->labelTaskCost()), enabledColor());
    EXPECT_EQ(steps(), stepsBefore + 1);
    undo();
    EXPECT_EQ(plan(), before);
    EXPECT_EQ(inspector->segmentViewTaskType()->selectedIndex(), 2);
    EXPECT_FALSE(inspector->textFieldComplation()->isEnabled());

    // A group with items refuses the change.
    inspector->setTaskID(g);
    // The segment is disabled for a filled group, so it is enabled by hand to let the click
    // through and reach the refusal behind it. The selected cell must then still be 2.
    inspector->segmentViewTaskType()->setEnabled(true);
    QTest::mouseClick(inspector->segmentViewTaskType(), Qt::LeftButton, {},
                      inspector->segmentViewTaskType()->cellRect(1).center().toPoint());
    EXPECT_TRUE(item(g)->isGroup());
    EXPECT_EQ(inspector->segmentViewTaskType()->selectedIndex(), 2);
}

// Every edit is one undo step that puts the plan back exactly; the same
// edit again, now changing nothing, records none.
TEST_F(TaskInspectorTest, EachEditIsOneUndoStepAndARepeatRecordsNone)
{
    // The function changed is asked twice: after the edit, where it must be true, and after the
    // undo, where it must be false.
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<bool()> changed;
    };
    const Color picked = AppColors::shared().defaultTaskColors()[3];
    // A day counts 8 hours, so "2d" is 2 * 28800 = 57600 seconds and "3d" is 86400. The cost is
    // cut to cents: 1234.567 becomes 1234.56. A float holds 12.5 exactly, so comparing with ==
    // works there.
    const Case cases[] = {
        {"title", [&] { type(inspector->textFieldTaskName(), QStringLiteral("Survey")); },
         [&] { return item(a)->title() == QStringLiteral("Survey"); }},
        {"duration", [&] { type(inspector->textFieldDuration(), QStringLiteral("2d")); },
         [&] { return task(a)->duration() == 57600.0; }},
        {"effort", [&] { type(inspector->textFieldEfford(), QStringLiteral("3d")); },
         [&] { return task(a)->effort() == 86400.0; }},
        {"completion", [&] { type(inspector->textFieldComplation(), QStringLiteral("12.5")); },
         [&] { return task(a)->complited() == 12.5f; }},
        {"cost", [&] { type(inspector->textFieldTaskCost(), QStringLiteral("1234.567")); },
         [&] { return task(a)->taskCost() == 1234.56; }},
        {"fixed duration", [&] { inspector->radioButtonOptionsFixedDuration()->click(); },
         [&] { return item(a)->fixedTaskType() == 1; }},
        {"colour", [&] { emit inspector->colorWell()->colorWellAction(picked); },
         [&] { return item(a)->color() == picked; }},
        {"note",
         [&] {
             // Setting the text does not end the edit; the note is stored when the focus leaves it
             // for the title field.
             inspector->textViewTaskNote()->setFocus();
             inspector->textViewTaskNote()->setPlainText(QStringLiteral("Ask twice"));
             inspector->textFieldTaskName()->setFocus();
             QApplication::processEvents();
         },
         [&] { return item(a)->notes() == QStringLiteral("Ask twice"); }},
    };
    inspector->setTaskID(a);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ProjectArchiveData before = plan();
        const int stepsBefore = steps();
        test.edit();
        EXPECT_TRUE(test.changed());
        EXPECT_EQ(steps(), stepsBefore + 1);
        // The second edit meets a value that is already there. If it recorded a step, the one undo
        // below would not bring the plan back.
        test.edit();
        EXPECT_EQ(steps(), stepsBefore + 1) << "a repeat that changes nothing is no step";
        undo();
        EXPECT_EQ(plan(), before);
        EXPECT_FALSE(test.changed());
    }
}

// Empty or unreadable text keeps the stored value and says why.
TEST_F(TaskInspectorTest, BadInputKeepsTheOldValueAndShowsTheError)
{
    inspector->setTaskID(a);
    // A valid entry first, so that the kept value differs from the one a new task has.
    type(inspector->textFieldDuration(), QStringLiteral("2d"));
    const ProjectArchiveData before = plan();
    const int stepsBefore = steps();
    struct Case {
        const char* name;
        ValidationTextField* field;
        QString text;
    };
    const Case cases[] = {
        {"empty duration", inspector->textFieldDuration(), QString()},
        {"unreadable duration", inspector->textFieldDuration(), QStringLiteral("soon")},
        {"empty effort", inspector->textFieldEfford(), QString()},
        {"unreadable effort", inspector->textFieldEfford(), QStringLiteral("xyz")},
        {"empty title", inspector->textFieldTaskName(), QString()},
        {"empty completion", inspector->textFieldComplation(), QString()},
        {"empty cost", inspector->textFieldTaskCost(), QString()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Taken before typing, because the field must return to this text and not just the plan to
        // its value.
        const QString shown = test.field->text();
        type(test.field, test.text);
        EXPECT_TRUE(test.field->hasError());
        EXPECT_FALSE(test.field->toolTip().isEmpty());
        EXPECT_EQ(test.field->text(), shown);
        EXPECT_EQ(plan(), before);
        EXPECT_EQ(steps(), stepsBefore);
    }
    // The filters refuse keystrokes past the limits.
    inspector->textFieldComplation()->selectAll();
    // "1" and "10" pass; the last "1" would make 101, over 100, and is dropped.
    QTest::keyClicks(inspector->textFieldComplation(), QStringLiteral("101"));
    EXPECT_EQ(inspector->textFieldComplation()->text(), QStringLiteral("10"));
    // setText puts the cursor at the end, so the "y" would be character 201.
    inspector->textFieldTaskName()->setText(QString(200, QLatin1Char('x')));
    QTest::keyClicks(inspector->textFieldTaskName(), QStringLiteral("y"));
    EXPECT_EQ(inspector->textFieldTaskName()->text().size(), 200);
}

namespace {

// Sends the event straight to the widget and lets the caller set the auto-repeat flag, which tells
// a held key from separate presses.
void sendKey(QWidget* field, QEvent::Type type, int key, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(field, &event);
}

} // namespace

// A held arrow key steps at each repeat and makes one undo step of the
// run; a key that changes nothing records none.
TEST_F(TaskInspectorTest, AHeldArrowKeyIsOneUndoStep)
{
    // The number in repeats counts the presses of the run, the first one included; expected is the
    // value after all of them.
    struct Case {
        const char* name;
        std::function<QWidget*()> field;
        int key;
        int repeats;
        std::function<double()> value;
        double expected;
    };
    const double hour = 3600.0;
    const double start = 28800.0;
    // Ten hours on top of 28800 seconds give 64800. After twelve presses the effort stands at its
    // floor of 60 seconds instead of 0 or less, while completion and cost go up by 1 a press.
    const Case cases[] = {
        {"duration up", [&] { return inspector->textFieldDuration(); }, Qt::Key_Up, 10,
         [&] { return task(a)->duration(); }, start + 10 * hour},
        {"effort down to the floor", [&] { return inspector->textFieldEfford(); }, Qt::Key_Down, 12,
         [&] { return task(a)->effort(); }, 60.0},
        {"completion up", [&] { return inspector->textFieldComplation(); }, Qt::Key_Up, 5,
         [&] { return double(task(a)->complited()); }, 5.0},
        {"cost up", [&] { return inspector->textFieldTaskCost(); }, Qt::Key_Up, 3,
         [&] { return task(a)->taskCost(); }, 3.0},
    };
    inspector->setTaskID(a);
    ASSERT_EQ(task(a)->duration(), start);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ProjectArchiveData before = plan();
        const int stepsBefore = steps();
        QWidget* field = test.field();
        // The real press opens the run and the real release closes it; between them a held key
        // arrives as pairs of a release and a press, both marked as repeats. The loop starts at 1
        // because the first press is already sent.
        sendKey(field, QEvent::KeyPress, test.key, false);
        for (int i = 1; i < test.repeats; ++i) {
            sendKey(field, QEvent::KeyRelease, test.key, true);
            sendKey(field, QEvent::KeyPress, test.key, true);
        }
        sendKey(field, QEvent::KeyRelease, test.key, false);
        EXPECT_EQ(test.value(), test.expected);
        EXPECT_EQ(steps(), stepsBefore + 1);
        undo();
        EXPECT_EQ(plan(), before);
    }
    // Down at 0 % changes nothing: no step.
    const int stepsBefore = steps();
    QTest::keyClick(inspector->textFieldComplation(), Qt::Key_Down);
    EXPECT_EQ(steps(), stepsBefore);
    // Nothing may stay buffered for a later step either.
    EXPECT_FALSE(document->undoRedoManager()->hasBuffer());
    // Arrows in the title change nothing.
    QTest::keyClick(inspector->textFieldTaskName(), Qt::Key_Up);
    EXPECT_EQ(item(a)->title(), QStringLiteral("a"));
    EXPECT_EQ(steps(), stepsBefore);
}

// Several selected items take the colour together, as one step.
TEST_F(TaskInspectorTest, RecolouringSeveralItemsIsOneStep)
{
    inspector->setTaskID(-1);
    // Two tasks and a milestone, so the colour must reach both kinds.
    inspector->setSelectedTaskIDs({b, m, a});
    const ProjectArchiveData before = plan();
    const int stepsBefore = steps();
    const Color picked = AppColors::shared().defaultTaskColors()[6];
    emit inspector->colorWell()->colorWellAction(picked);
    for (qint64 id : {a, b, m})
        EXPECT_EQ(item(id)->color(), picked);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(inspector->taskID(), -1);
    EXPECT_EQ(inspector->colorWell()->color(), picked);
    undo();
    EXPECT_EQ(plan(), before);
    // The same colour again changes nothing.
    emit inspector->colorWell()->colorWellAction(*item(a)->color());
    EXPECT_EQ(steps(), stepsBefore);
}

// Typing in a date field stores nothing until editing ends; then one step.
TEST_F(TaskInspectorTest, ADateIsTakenWhenEditingEndsNotPerKeystroke)
{
    inspector->setTaskID(a);
    PDDatePicker* picker = inspector->datePickerStartDate();
    // Copied as a number, so that the later edit cannot change what is compared with.
    const double before = *task(a)->startDate();
    const ProjectArchiveData plan0 = plan();
    const int stepsBefore = steps();
    picker->setFocus();
    // Each Up steps the day section, which alters only what the picker shows until Return ends the
    // editing.
    picker->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker, Qt::Key_Up);
    QTest::keyClick(picker, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(*task(a)->startDate(), before) << "stepping the day did not store yet";
    EXPECT_EQ(steps(), stepsBefore);
    QTest::keyClick(picker, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_GT(*task(a)->startDate(), before);
    EXPECT_EQ(steps(), stepsBefore + 1);
    undo();
    EXPECT_EQ(plan(), plan0);
    EXPECT_EQ(TimePoint::fromDateTime(inspector->datePickerStartDate()->dateTime()), before);
}

// The popover hands its total to the item under the id, even when an
// undo replaced the item's object while it was open.
TEST_F(TaskInspectorTest, ThePopoversResultReachesTheLiveItemAfterAnUndo)
{
    inspector->setTaskID(a);
    // The controller is fetched after the click that opens the popover, and the checks stop the
    // test if it is missing or closed.
    QTest::mouseClick(inspector->buttonDurationSettings(), Qt::LeftButton);
    DurationEffortSettingsViewController* popover = inspector->durationSettingsViewController();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isShowPopOver());
    EXPECT_EQ(popover->textField(SpanBreakdown::Days)->text(), QStringLiteral("1"));

    // Two days through the popover, then undone while it stays open: the
    // plan and the popover are back at one day.
    const int stepsBefore = steps();
    type(popover->textField(SpanBreakdown::Days), QStringLiteral("2"));
    EXPECT_EQ(task(a)->duration(), 2 * 28800.0);
    EXPECT_EQ(steps(), stepsBefore + 1);
    undo();
    ASSERT_EQ(task(a)->duration(), 28800.0);
    ASSERT_TRUE(popover->isShowPopOver());
    EXPECT_EQ(popover->textField(SpanBreakdown::Days)->text(), QStringLiteral("1"));

    // The next count builds on the undone value and reaches the item now
    // under the id.
    type(popover->textField(SpanBreakdown::Hours), QStringLiteral("4"));
    // One day and four hours are 28800 + 14400 = 43200 seconds. Had the popover kept its two days
    // from before the undo, this would be 72000.
    EXPECT_EQ(task(a)->duration(), 28800.0 + 4 * 3600.0);
    // Still one more than at the start: the undo took the first step back before this one was
    // recorded.
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(inspector->textFieldDuration()->text(), task(a)->durationStringValue());
    popover->close();
    EXPECT_FALSE(popover->isShowPopOver());
}

// Two windows, two inspectors: edits and reloads stay in their own document.
TEST_F(TaskInspectorTest, TwoWindowsNeverCross)
{
    std::unique_ptr<CVDocument> other = CVDocument::newDocument();
    const qint64 x = other->project()
                         ->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("x"), -1, -1, other.get()))
                         ->uniqueID();
    other->undoRedoManager()->reset();
    TaskInspectorController second(other.get());
    second.resize(300, 900);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    second.setTaskID(x);
    inspector->setTaskID(a);

    type(inspector->textFieldTaskName(), QStringLiteral("Only here"));
    EXPECT_EQ(other->project()->taskFromIDInt(x)->title(), QStringLiteral("x"));
    EXPECT_TRUE(other->undoRedoManager()->undoArr().empty());
    EXPECT_EQ(second.textFieldTaskName()->text(), QStringLiteral("x"));

    // A re-read is asked for the first document only: the second keeps
    // what it shows, even though its model changed behind its back.
    other->project()->taskFromIDInt(x)->setTitle(QStringLiteral("quiet"));
    // setTitle left the shown text as it was, so the post is what brings the new title on screen;
    // the document passed with it decides which inspector reacts.
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), document.get());
    EXPECT_EQ(second.textFieldTaskName()->text(), QStringLiteral("x"));
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), other.get());
    EXPECT_EQ(second.textFieldTaskName()->text(), QStringLiteral("quiet"));

    // Hidden, an inspector hears nothing.
    second.hide();
    // The same silent change and post as above; the text must stay at the last one read before
    // hiding.
    other->project()->taskFromIDInt(x)->setTitle(QStringLiteral("later"));
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), other.get());
    EXPECT_EQ(second.textFieldTaskName()->text(), QStringLiteral("quiet"));
}

TEST_F(TaskInspectorTest, TheSectionsKeepTheirKeysAndTheLinkSectionsGoBelow)
{
    EXPECT_EQ(inspector->expandedViewTaskInfo()->key(), QStringLiteral("ShowSectionTaskInfo"));
    EXPECT_EQ(inspector->expandedViewScheduling()->key(), QStringLiteral("ShowSectionScheduling"));
    // Made without a parent; setLinkSections must place them inside the inspector, as mapTo below
    // needs it to be their ancestor, and Qt then deletes them with it.
    auto* p = new QWidget;
    auto* d = new QWidget;
    auto* s = new QWidget;
    // A fixed height keeps the empty widgets from shrinking to nothing, which would make the
    // comparison of positions below meaningless.
    for (QWidget* w : {p, d, s})
        w->setFixedHeight(40);
    inspector->setLinkSections(p, d, s);
    QApplication::processEvents();
    // The bottom edge in the inspector's own coordinates, so it can be compared with widgets that
    // have another parent.
    const int schedulingBottom =
        inspector->expandedViewScheduling()->mapTo(inspector.get(), QPoint(0, inspector->expandedViewScheduling()->height())).y();
    EXPECT_GE(p->mapTo(inspector.get(), QPoint(0, 0)).y(), schedulingBottom);
    EXPECT_LT(p->y(), d->y());
    EXPECT_LT(d->y(), s->y());
}

// Changes made elsewhere show at once while the inspector is in front, and
// again after it was hidden and shown, on the object undo put in place too.
TEST_F(TaskInspectorTest, ChangesMadeElsewhereShowAtOnce)
{
    inspector->setTaskID(a);
    // Duration, completion and time of day are compared with the model as it stands, so the same
    // check serves after the change and after the undo.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"title", [&] { item(a)->title(QStringLiteral("Renamed")); },
         [&] { return inspector->textFieldTaskName()->text() == QStringLiteral("Renamed"); }},
        {"duration", [&] { task(a)->setDurationWithNumber(3 * 28800.0); },
         [&] { return inspector->textFieldDuration()->text() == task(a)->durationStringValue(); }},
        {"completion", [&] { task(a)->complited(30.0f); },
         [&] { return inspector->textFieldComplation()->text() == task(a)->complitedStringValue(); }},
        {"time of day",
         [&] { document->projectSettings()->setTimeOfDay(!document->projectSettings()->timeOfDay()); },
         [&] {
             // The picker has an hour section just when the project settings turn the time of day
             // on.
             const bool hours =
                 inspector->datePickerStartDate()->datePickerElements().testFlag(QDateTimeEdit::HourSection);
             return hours == document->projectSettings()->timeOfDay();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.change();
        EXPECT_TRUE(test.shown());
        undo();
        EXPECT_TRUE(test.shown()) << "after undo";
        // Hiding ends the listening and showing takes it up again, so the change made next must
        // arrive once more.
        inspector->hide();
        inspector->show();
        test.change();
        EXPECT_TRUE(test.shown()) << "after hiding and showing";
        undo();
    }
}

// A date picked in the calendar is taken at once, one step.
TEST_F(TaskInspectorTest, ACalendarPickIsTakenAtOnce)
{
    inspector->setTaskID(m);
    PDDatePicker* picker = inspector->datePickerStartDate();
    const double before = *item(m)->startDate();
    const int stepsBefore = steps();
    // Opens the calendar; the picker is then handed a day one week on, and no Return or change of
    // focus follows to end the edit.
    picker->performClick(picker->showPopoverButton());
    const QDateTime picked = TimePoint::toDateTime(before).addDays(7);
    picker->validateProposedDateValue(picked);
    QApplication::processEvents();
    EXPECT_GT(*item(m)->startDate(), before);
    EXPECT_EQ(steps(), stepsBefore + 1);
}

// A milestone's completion is all or nothing; a group's cannot be typed.
TEST_F(TaskInspectorTest, AMilestonesCompletionIsAllOrNothing)
{
    inspector->setTaskID(m);
    struct Case {
        QString typed;
        float stored;
    };
    // 40 comes first and lifts the milestone to 100, so the 0 after it is a real change back and
    // not the start value.
    for (const Case& test : {Case{QStringLiteral("40"), 100.0f}, Case{QStringLiteral("0"), 0.0f}}) {
        SCOPED_TRACE(test.typed.toStdString());
        type(inspector->textFieldComplation(), test.typed);
        EXPECT_EQ(item(m)->complited(), test.stored);
    }
    // Up and down at a milestone: all and nothing.
    QTest::keyClick(inspector->textFieldComplation(), Qt::Key_Up);
    EXPECT_EQ(item(m)->complited(), 100.0f);
    QTest::keyClick(inspector->textFieldComplation(), Qt::Key_Down);
    EXPECT_EQ(item(m)->complited(), 0.0f);
}

// The note is stored when it ends editing or the inspector hides, only when changed.
TEST_F(TaskInspectorTest, TheNoteIsStoredOnHidingOnlyWhenChanged)
{
    inspector->setTaskID(a);
    const int stepsBefore = steps();
    // Hiding with the note untouched must store nothing; only the text set afterwards differs from
    // the item's note.
    inspector->hide();
    inspector->show();
    EXPECT_EQ(steps(), stepsBefore);
    inspector->textViewTaskNote()->setPlainText(QStringLiteral("Typed, then switched away"));
    inspector->hide();
    EXPECT_EQ(item(a)->notes(), QStringLiteral("Typed, then switched away"));
    EXPECT_EQ(steps(), stepsBefore + 1);
}

// The touch bar's completion slider and colour item follow the edits.
TEST_F(TaskInspectorTest, TheTouchBarFollowsCompletionAndColour)
{
    std::vector<float> completions;
    std::vector<Color> colours;
    // Both functions only collect what they are given, so the test sees each call and its order.
    inspector->setTouchBar({[&](float percent) { completions.push_back(percent); },
                            [&](const Color& color) { colours.push_back(color); }});
    inspector->setTaskID(a);
    type(inspector->textFieldComplation(), QStringLiteral("40"));
    QTest::keyClick(inspector->textFieldComplation(), Qt::Key_Up);
    // The exact list also shows that selecting the task reported nothing: 40 comes from typing, 41
    // from the key.
    EXPECT_EQ(completions, std::vector<float>({40.0f, 41.0f}));

    inspector->setTaskID(-1);
    inspector->setSelectedTaskIDs({m, a});
    const Color picked = AppColors::shared().defaultTaskColors()[2];
    emit inspector->colorWell()->colorWellAction(picked);
    // One call for the two items together, not one for each.
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours.back(), *item(m)->color());
    EXPECT_EQ(colours.back(), picked);
}

// The inspector's own link and assignment sections follow the shown item,
// hear the bus only while the inspector is shown, and empty with the item.
TEST_F(TaskInspectorTest, TheLinkSectionsFollowTheShownItemWhileShown)
{
    TaskInspectorLinkSections* sections = inspector->linkSections();
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->expandedViewAssignts()->parentWidget() != nullptr, true);
    EXPECT_TRUE(inspector->isAncestorOf(sections->expandedViewPrerequisites()));
    // The link runs from a to b, so it shows as a successor of a and a predecessor of b. The
    // history is cleared next, so that making it leaves no step.
    const qint64 link = Relation::createDefaultFrom(a, b, document.get())->uniqueID();
    document->undoRedoManager()->reset();
    // The models are fetched once and used to the end, so the tables must keep them while the
    // selection changes.
    QAbstractItemModel* successors = sections->tableViewDependends()->model();
    QAbstractItemModel* predecessors = sections->tableViewPrerequisites()->model();

    inspector->setTaskID(a);
    EXPECT_EQ(sections->taskID(), a);
    EXPECT_EQ(successors->rowCount(), 1);
    inspector->setTaskID(b);
    EXPECT_EQ(predecessors->rowCount(), 1);
    EXPECT_EQ(successors->rowCount(), 0);

    // A link made elsewhere shows while the inspector is shown, not while hidden.
    const qint64 second = Relation::createDefaultFrom(m, b, document.get())->uniqueID();
    NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, second, document.get());
    QApplication::processEvents();
    EXPECT_EQ(predecessors->rowCount(), 2);
    inspector->hide();
    const qint64 third = Relation::createDefaultFrom(c, b, document.get())->uniqueID();
    // The same post as before, but a hidden inspector does not hear it; the count catches up to 3
    // when it is shown, since showing reads the links again.
    NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, third, document.get());
    QApplication::processEvents();
    EXPECT_EQ(predecessors->rowCount(), 2);
    inspector->show();
    QApplication::processEvents();
    EXPECT_EQ(predecessors->rowCount(), 3);

    inspector->setTaskID(-1);
    EXPECT_EQ(sections->taskID(), -1);
    EXPECT_EQ(predecessors->rowCount(), 0);
    EXPECT_NE(link, -1);
}

// Closing the inspector while a list of the last section holds the focus:
// the sections' widgets die one after the other and their last events must
// not reach tables already gone (the sanitizer build reads freed memory
// otherwise).
TEST_F(TaskInspectorTest, ClosingWithACandidateListFocusedTouchesNothingFreed)
{
    // Member functions stored as callables, so the loop can ask whichever sections object is
    // current for its list, also one made later by SetUp.
    const std::function<CBComboBox*(TaskInspectorLinkSections*)> lists[] = {
        &TaskInspectorLinkSections::comboBoxPrerequisites, &TaskInspectorLinkSections::comboBoxDependends,
        &TaskInspectorLinkSections::comboBoxAssignts};
    for (const auto& list : lists) {
        inspector->setTaskID(a);
        // The list must hold the focus when the inspector dies, as losing it sends events during
        // the destruction.
        list(inspector->linkSections())->setFocus();
        QApplication::processEvents();
        inspector.reset();
        // The inspector is gone already, so this removes the document; SetUp then builds both anew
        // for the next round and, after the last, for the check below and the regular tear-down.
        TearDown();
        SetUp();
    }
    EXPECT_EQ(inspector->taskID(), -1);
}

// A note stored on hiding and undone while the inspector was away shows as
// undone when the inspector comes back, and is not stored again when the
// selection moves on.
TEST_F(TaskInspectorTest, ComingBackShowsWhatChangedWhileAwayAndStoresNothingStale)
{
    inspector->setTaskID(a);
    inspector->textViewTaskNote()->setFocus();
    QTest::keyClicks(inspector->textViewTaskNote(), QStringLiteral("draft"));
    inspector->hide();
    ASSERT_EQ(item(a)->notes(), QStringLiteral("draft"));
    ASSERT_EQ(steps(), 1);
    // No re-read reaches the hidden inspector, so showing it must read the item again; otherwise
    // the move to b below would store the old "draft" once more.
    undo();
    ASSERT_EQ(item(a)->notes(), QString());

    inspector->show();
    QApplication::processEvents();
    EXPECT_EQ(inspector->textViewTaskNote()->toPlainText(), QString());
    inspector->setTaskID(b);
    EXPECT_EQ(item(a)->notes(), QString());
    EXPECT_EQ(steps(), 0);
    // The undone note can still be redone, so nothing new was recorded after the undo.
    EXPECT_EQ(document->undoRedoManager()->redoArr().size(), 1u);
}

// A note being typed survives a re-reading of the item (an undo elsewhere)
// and is stored for its own item when the selection moves on.
TEST_F(TaskInspectorTest, ANoteBeingTypedSurvivesARereadAndGoesToItsOwnItem)
{
    item(b)->setNotes(QStringLiteral("b's note"));
    inspector->setTaskID(a);
    QApplication::setActiveWindow(inspector.get());
    inspector->textViewTaskNote()->setFocus();
    QTest::keyClicks(inspector->textViewTaskNote(), QStringLiteral("typed"));
    // The message is posted without a real undo: it just asks for a re-read while the field holds
    // text that is not stored yet.
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), document.get());
    QApplication::processEvents();
    EXPECT_EQ(inspector->textViewTaskNote()->toPlainText(), QStringLiteral("typed"));
    EXPECT_EQ(item(a)->notes(), QString());

    // Leaving a must store the text in a before b's note takes over the field; in the wrong order
    // it would be lost or land on b.
    inspector->setTaskID(b);
    EXPECT_EQ(item(a)->notes(), QStringLiteral("typed"));
    EXPECT_EQ(inspector->textViewTaskNote()->toPlainText(), QStringLiteral("b's note"));
    // Not typed in: a re-reading shows the item's note again.
    item(b)->setNotes(QStringLiteral("changed elsewhere"));
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), document.get());
    QApplication::processEvents();
    EXPECT_EQ(inspector->textViewTaskNote()->toPlainText(), QStringLiteral("changed elsewhere"));
}
