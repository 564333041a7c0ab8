/*
 * Edits a live document through the project inspector and checks what reaches the project, its
 * settings and the undo history. The edits go in as clicks, keys, emitted signals or direct calls;
 * the outcome is read from the model through shown() and steps(), and then from the inspector's
 * own widgets, which must agree after an undo as well. Tests that count steps need a history
 * emptied after their preparations, which SetUp does once and some loops repeat. The title tests
 * add a saved package in a temporary folder, because a new title moves it on disk. The last test
 * runs two documents side by side to show that edits and undo stay apart.
 */
#include "CBComboBox.h"
#include "CVDocument.h"
#include "DateHelper.h"
#include "FieldReading.h"
#include "PDDatePicker.h"
#include "Project.h"
#include "ProjectInspectorController.h"
#include "ProjectSettings.h"
#include "RVMultiSelectSegmentView.h"
#include "Task.h"
#include "ThemedPainting.h"
#include "TimePoint.h"
#include "UndoObject.h"
#include "UndoRedoManager.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Takes just the date and the clock time of the picker and reads them in the zone of DateHelper,
// whatever zone the given value carries. The result can then be compared with the time points
// stored in the project.
double fromShown(const QDateTime& shown)
{
    return TimePoint::fromDateTime(QDateTime(shown.date(), shown.time(), DateHelper::timeZone()));
}

// What the inspector edits, in one comparable value.
struct Shown {
    Direction direction;
    std::optional<double> start;
    std::optional<double> end;
    bool timeOfDay;
    QString currency;
    QMap<int, bool> durationFormat;
    QMap<int, bool> effortFormat;
    QMap<int, double> conversions;
    // Compares member by member, the doubles exactly, so an undo that restores a value with a
    // rounding error counts as a difference.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// An inspector on screen over a plan of two tasks, with its undo history.
class ProjectInspectorTest : public ::testing::Test {
protected:
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    std::unique_ptr<ProjectInspectorController> inspector;
    UndoRedoManager* history = nullptr;

    void SetUp() override
    {
        history = document->undoRedoManager();
        Project* project = document->project();
        // A fixed start, so the dates do not depend on the day of the run. It lies early in the
        // month, which lets the date tests step some days ahead without leaving March.
        project->startDate(DateHelper::dateFrom(2024, 3, 4, 8, 0, 0));
        for (int i = 0; i < 2; ++i)
            project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1, -1, document.get()));
        // Forgets what the preparation recorded, so that steps() starts from zero in each test.
        history->reset();
        inspector = std::make_unique<ProjectInspectorController>(document.get());
        inspector->resize(300, 700);
        inspector->show();
        // Keyboard focus needs an active window, and several tests rely on a field gaining or
        // losing it.
        QApplication::setActiveWindow(inspector.get());
    }
    void TearDown() override { inspector.reset(); }

    // Reads the model and not the widgets, so a test can tell an edit that was stored from one
    // that merely changed the display.
    Shown shown() const
    {
        const Project* project = document->project();
        const ProjectSettings* settings = document->projectSettings();
        return {project->direction(),          project->startDate(),           project->endDate(),
                settings->timeOfDay(),         settings->currency().ISOcode(), settings->durationFormat(),
                settings->effortFormat(),      settings->effortUnitConversions()};
    }
    std::size_t steps() const { return history->undoArr().size(); }

    // Sends real key events, so whatever the field does with typed input applies, unlike with
    // setText. Delete on the selected text empties the field first; with an empty text it stays
    // empty. The editing is left open, and the caller ends it with Return or a change of focus.
    void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Return ends the editing, and that is when the hours are expected to be stored.
    void typeHours(const QString& text)
    {
        typeInto(inspector->textFieldECDay(), text);
        QTest::keyClick(inspector->textFieldECDay(), Qt::Key_Return);
    }
    // Segments count from 0, while the unit maps of the settings have keys one higher: segment 1
    // is "h" with key 2, and segment 3 is "w" with key 4. The expectations on durationFormat and
    // effortFormat below depend on this shift.
    QPoint segmentCentre(int index) const
    {
        return inspector->multiSelectSegmentView()->cellRect(index).center().toPoint();
    }
    // Gives a code that differs from the current one whatever the document's default is: GBP when
    // that is EUR, otherwise EUR.
    QString otherCurrency() const
    {
        return document->projectSettings()->currency().ISOcode() == QLatin1String("EUR") ? QStringLiteral("GBP")
                                                                                         : QStringLiteral("EUR");
    }
};

TEST_F(ProjectInspectorTest, ANewDocumentShowsEightHoursADayAndHoursAndDays)
{
    EXPECT_EQ(inspector->textFieldECDay()->text(), QStringLiteral("8"));
    const RVMultiSelectSegmentView* units = inspector->multiSelectSegmentView();
    ASSERT_EQ(units->items(), (QStringList{"m", "h", "d", "w", "mo", "y"}));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(units->selectedSegment(i), i == 1 || i == 2);
    }
    EXPECT_TRUE(inspector->buttonDirectionFixedStart()->isChecked());
    EXPECT_TRUE(inspector->datePickerStart()->isEnabled());
    EXPECT_FALSE(inspector->datePickerEnd()->isEnabled());
    EXPECT_EQ(inspector->textFieldTitleProject()->text(), document->project()->title());
    const int row = inspector->comboBoxCurrency()->currentIndex();
    ASSERT_GE(row, 0);
    // A row of the combo box is an index into sortedKeys, so the two lists must keep the same
    // order.
    EXPECT_EQ(ProjectInspectorController::sortedKeys().at(row), document->projectSettings()->currency().ISOcode());
}

TEST_F(ProjectInspectorTest, EachEditIsOneUndoStepUndoneExactly)
{
    struct Edit {
        const char* what;
        std::function<void()> run;
        std::function<bool(const Shown& before, const Shown& after)> changed;
    };
    // Each edit is undone before the next runs, so none builds on another. The second entry
    // therefore clicks the start direction on a plan that is already forward again, and a step is
    // still expected of it. Where a number is checked it follows from the input: 7.25 hours are
    // 7.25 * 3600 = 26100 seconds.
    const Edit edits[] = {
        {"backward",
         [this] { QTest::mouseClick(inspector->buttonDirectionFixedEnd(), Qt::LeftButton); },
         [](const Shown&, const Shown& after) { return after.direction == Direction::Backward; }},
        {"forward again, re-dating the plan",
         [this] { QTest::mouseClick(inspector->buttonDirectionFixedStart(), Qt::LeftButton); },
         [](const Shown&, const Shown& after) { return after.direction == Direction::Forward; }},
        {"currency",
         [this] {
             const int row = int(ProjectInspectorController::sortedKeys().indexOf(otherCurrency()));
             inspector->comboBoxCurrency()->setCurrentIndex(row);
             // Qt sends activated for a choice by the user and not for setCurrentIndex, so the
             // signal is emitted by hand.
             emit inspector->comboBoxCurrency()->activated(row);
         },
         [](const Shown& before, const Shown& after) { return after.currency != before.currency; }},
        {"date and time off",
         [this] { QTest::mouseClick(inspector->radioButtonDateOnly(), Qt::LeftButton); },
         [](const Shown& before, const Shown& after) { return before.timeOfDay && !after.timeOfDay; }},
        {"weeks on",
         [this] { QTest::mouseClick(inspector->multiSelectSegmentView(), Qt::LeftButton, {}, segmentCentre(3)); },
         [](const Shown&, const Shown& after) { return after.durationFormat.value(4) && after.effortFormat.value(4); }},
        {"hours off",
         [this] { QTest::mouseClick(inspector->multiSelectSegmentView(), Qt::LeftButton, {}, segmentCentre(1)); },
         [](const Shown&, const Shown& after) { return !after.durationFormat.value(2) && !after.effortFormat.value(2); }},
        {"hours per day", [this] { typeHours(QStringLiteral("7.25")); },
         [](const Shown&, const Shown& after) { return after.conversions.value(3) == 26100.0; }},
        {"start date typed, counted when editing ends",
         [this] {
             PDDatePicker* picker = inspector->datePickerStart();
             picker->setFocus();
             picker->setCurrentSection(QDateTimeEdit::DaySection);
             // Two presses on the day section move the date from the 4th to the 6th, the two days
             // that the check below expects in seconds.
             QTest::keyClick(picker, Qt::Key_Up);
             QTest::keyClick(picker, Qt::Key_Up);
             EXPECT_EQ(history->undoArr().size(), 0u) << "no step while typing";
             QTest::keyClick(picker, Qt::Key_Return);
         },
         [](const Shown& before, const Shown& after) {
             return after.start && before.start && *after.start - *before.start == 2 * 86400.0;
         }},
        {"start date picked in the calendar",
         [this] {
             // The previous edit gave the picker the focus. It is moved away so that this date
             // arrives while nobody is typing in the picker.
             inspector->textFieldTitleProject()->setFocus();
             PDDatePicker* picker = inspector->datePickerStart();
             picker->validateProposedDateValue(picker->dateTime().addDays(7));
         },
         [](const Shown& before, const Shown& after) {
             return after.start && before.start && *after.start - *before.start == 7 * 86400.0;
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        // Empties the history, so that the count below belongs to this edit alone.
        history->reset();
        const Shown before = shown();
        const UndoObject snapshot = history->snapshot();
        edit.run();
        const Shown after = shown();
        EXPECT_TRUE(edit.changed(before, after));
        // Stops the test here if the count is wrong, as the undo below would otherwise take back
        // something else or nothing.
        ASSERT_EQ(steps(), 1u);
        EXPECT_TRUE(document->isDocumentEdited());
        history->undo();
        EXPECT_EQ(shown(), before);
        // The snapshot compares the stored settings as a whole, beyond the values gathered in
        // Shown.
        EXPECT_EQ(history->snapshot().settings, snapshot.settings);
        // The inspector shows the restored settings.
        EXPECT_EQ(inspector->textFieldECDay()->text(),
                  InspectorFields::hoursPerDayText(document->projectSettings()->effortUnitConversions()));
        EXPECT_EQ(inspector->radioButtonDateAndTime()->isChecked(), before.timeOfDay);
        EXPECT_EQ(inspector->buttonDirectionFixedEnd()->isChecked(), before.direction == Direction::Backward);
        EXPECT_EQ(inspector->multiSelectSegmentView()->selectedSegment(1), before.durationFormat.value(2));
        EXPECT_EQ(ProjectInspectorController::sortedKeys().value(inspector->comboBoxCurrency()->currentIndex()),
                  before.currency);
    }
}

TEST_F(ProjectInspectorTest, AnEditThatChangesNothingLeavesNoStep)
{
    struct Edit {
        const char* what;
        std::function<void()> run;
    };
    // Each entry goes through the same handlers as a real edit but ends on the value already
    // stored; "8.0" checks that numbers are compared and not texts.
    const Edit edits[] = {
        {"the same hours", [this] { typeHours(QStringLiteral("8")); }},
        {"the same hours written otherwise", [this] { typeHours(QStringLiteral("8.0")); }},
        {"the shown time option", [this] { QTest::mouseClick(inspector->radioButtonDateAndTime(), Qt::LeftButton); }},
        {"the same currency",
         [this] { emit inspector->comboBoxCurrency()->activated(inspector->comboBoxCurrency()->currentIndex()); }},
        {"focus through the hours field",
         [this] {
             inspector->textFieldECDay()->setFocus();
             inspector->textFieldTitleProject()->setFocus();
         }},
    };
    // The history is not reset between the entries, so a step left by one of them also fails those
    // after it.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const Shown before = shown();
        edit.run();
        EXPECT_EQ(steps(), 0u);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(ProjectInspectorTest, HoursPerDayAreReadLimitedAndKeptWhenUnreadable)
{
    struct Case {
        const char* typed;
        double storedDay;  // seconds; 28800 stays
        const char* shown; // the field afterwards
        bool error;
    };
    // 7.25 is stored in full but shown with one decimal. 0 is raised to 0.1 hours, 360 seconds,
    // and 30 is lowered to 24 hours, 86400 seconds. An empty text and a lone point hold no number,
    // so the 8 hours stay and the error label appears. The letter in "8a.5" is dropped, which
    // leaves 8.5 hours, 30600 seconds.
    const Case cases[] = {
        {"7.25", 26100, "7.3", false}, {"0", 360, "0.1", false},      {"30", 86400, "24", false},
        {"", 28800, "8", true},        {".", 28800, "8", true},         {"8a.5", 30600, "8.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the 8 hours back and reloads the fields, so a case that must keep the old value
        // finds 28800 and not the result of the case before.
        document->projectSettings()->setEffortUnitConversions(ProjectSettings::defaultEffortUnitConversions());
        inspector->startValue();
        typeHours(QString::fromUtf8(c.typed));
        const QMap<int, double> stored = document->projectSettings()->effortUnitConversions();
        EXPECT_DOUBLE_EQ(stored.value(3), c.storedDay);
        // The longer units follow the day: 5 days make a week, 20 a month and 240 a year. With
        // 7.25 hours the day is 26100 seconds, the week 130500, the month 522000 and the year
        // 6264000. The hour itself stays at 3600.
        EXPECT_DOUBLE_EQ(stored.value(4), 5 * c.storedDay);
        EXPECT_DOUBLE_EQ(stored.value(5), 20 * c.storedDay);
        EXPECT_DOUBLE_EQ(stored.value(6), 240 * c.storedDay);
        EXPECT_DOUBLE_EQ(stored.value(2), 3600.0);
        EXPECT_EQ(inspector->textFieldECDay()->text(), QString::fromUtf8(c.shown));
        // isHidden tells whether the label itself was hidden, without regard to its parents.
        EXPECT_EQ(!inspector->labelHoursError()->isHidden(), c.error);
    }
}

TEST_F(ProjectInspectorTest, AHeldArrowKeyStepsTheTextAndIsOneStepWhenEditingEnds)
{
    struct Case {
        const char* from;
        Qt::Key key;
        int presses;
        const char* text;
        double storedHours;
    };
    // Up adds one hour and stops at 24; Down takes one off and stops at 0.1. So 8 reaches 13 after
    // five presses, 0.5 would fall below zero and becomes 0.1, and 3 is at the lower limit by the
    // fourth press.
    const Case cases[] = {
        {"8", Qt::Key_Up, 5, "13", 13}, {"24", Qt::Key_Up, 1, "24", 24}, {"0.5", Qt::Key_Down, 1, "0.1", 0.1},
        {"3", Qt::Key_Down, 4, "0.1", 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        typeHours(QString::fromUtf8(c.from));
        // Drops the step made by typing the starting value, so the presses are counted alone.
        history->reset();
        QLineEdit* field = inspector->textFieldECDay();
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(field, c.key);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(steps(), 0u);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(document->projectSettings()->effortUnitConversions().value(3), c.storedHours * 3600);
        // At most one step and not exactly one, because the case of 24 ends on the value it began
        // with.
        EXPECT_LE(steps(), 1u);
    }
}

TEST_F(ProjectInspectorTest, HoursPerDayAreNotWrittenBackAfterAnUndo)
{
    typeHours(QStringLiteral("7.25"));
    ASSERT_EQ(steps(), 1u);
    history->undo();
    EXPECT_EQ(inspector->textFieldECDay()->text(), QStringLiteral("8"));
    // Every end of editing now leaves the undone value alone.
    inspector->textFieldECDay()->setFocus();
    QTest::keyClick(inspector->textFieldECDay(), Qt::Key_Return);
    inspector->textFieldTitleProject()->setFocus();
    QTest::keyClick(inspector->textFieldTitleProject(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(document->projectSettings()->effortUnitConversions().value(3), 28800.0);
    // The undone step must still be there to redo, which shows that ending the edit recorded
    // nothing new.
    EXPECT_EQ(history->redoArr().size(), 1u);
}

TEST_F(ProjectInspectorTest, BackwardSchedulingTakesTheEndDateAndGreysTheStart)
{
    const QColor normal = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    const QColor disabled = ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor"));
    // Backward comes first because a new document plans forward, so both clicks change the
    // direction and the second must bring the normal colours back.
    for (bool backward : {true, false}) {
        SCOPED_TRACE(backward);
        QTest::mouseClick(backward ? inspector->buttonDirectionFixedEnd() : inspector->buttonDirectionFixedStart(),
                          Qt::LeftButton);
        EXPECT_EQ(inspector->datePickerStart()->isEnabled(), !backward);
        EXPECT_EQ(inspector->datePickerEnd()->isEnabled(), backward);
        EXPECT_EQ(inspector->labelStartDate()->palette().color(QPalette::WindowText), backward ? disabled : normal);
        EXPECT_EQ(inspector->labelEndDate()->palette().color(QPalette::WindowText), backward ? normal : disabled);
    }
}

TEST_F(ProjectInspectorTest, TheShownDatesFollowEditedItems)
{
    auto* step = static_cast<Task*>(document->project()->taskFromID(document->project()->tasks().begin()->first));
    ASSERT_NE(step, nullptr);
    // Thirty days of 8 hours, 864000 seconds, long enough to move the end of the plan.
    step->duration(30 * 8 * 3600.0);
    // Gives a refresh that waits in the event queue the chance to run before the widgets are read.
    QCoreApplication::processEvents();
    const std::optional<double> end = document->project()->endDate();
    ASSERT_TRUE(end);
    EXPECT_EQ(fromShown(inspector->datePickerEnd()->dateTime()), *end);
    EXPECT_EQ(inspector->textFieldTotalCost()->text(), document->project()->totalCostString());
}

TEST_F(ProjectInspectorTest, TheTimeOptionSetsTheDatePickersElements)
{
    QTest::mouseClick(inspector->radioButtonDateOnly(), Qt::LeftButton);
    EXPECT_FALSE(inspector->datePickerStart()->datePickerElements() & QDateTimeEdit::HourSection);
    EXPECT_FALSE(inspector->datePickerEnd()->datePickerElements() & QDateTimeEdit::MinuteSection);
    QTest::mouseClick(inspector->radioButtonDateAndTime(), Qt::LeftButton);
    EXPECT_TRUE(inspector->datePickerStart()->datePickerElements() & QDateTimeEdit::HourSection);
    EXPECT_TRUE(inspector->datePickerEnd()->datePickerElements() & QDateTimeEdit::MinuteSection);
}

TEST(ProjectInspectorCurrencyTest, TheListLeadsWithTheCommonNineThenTheRestAlphabetically)
{
    const QStringList& keys = ProjectInspectorController::sortedKeys();
    const QStringList common = ProjectInspectorController::commonCurrencys();
    ASSERT_EQ(common, (QStringList{"USD", "EUR", "GBP", "JPY", "CAD", "AUD", "CHF", "CNY", "UAH"}));
    ASSERT_GT(keys.size(), 100);
    EXPECT_EQ(keys.mid(0, 9), common);
    // Starts at 10 to compare the second of the remaining codes with the first, at index 9. The
    // last common code is not compared with what follows it, since the common nine have an order
    // of their own.
    for (qsizetype i = 10; i < keys.size(); ++i)
        EXPECT_LT(keys.at(i - 1).compare(keys.at(i), Qt::CaseInsensitive), 0) << keys.at(i).toStdString();
    // A set drops duplicates, so equal sizes prove that no code appears twice, such as a common
    // one repeated in the alphabetical part.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    for (const char* code : {"SEK", "INR", "BRL", "ZAR"})
        EXPECT_TRUE(keys.contains(QLatin1String(code))) << code;
}

TEST_F(ProjectInspectorTest, TheCurrencyChangesOnAChoiceNotWhileMovingThroughTheList)
{
    const QString before = document->projectSettings()->currency().ISOcode();
    const QString chosen = otherCurrency();
    const int row = int(ProjectInspectorController::sortedKeys().indexOf(chosen));
    // Stands for moving through the list: the row changes but activated is not sent, so neither
    // the settings nor the history may change yet.
    inspector->comboBoxCurrency()->setCurrentIndex(row);
    EXPECT_EQ(document->projectSettings()->currency().ISOcode(), before);
    EXPECT_EQ(steps(), 0u);
    emit inspector->comboBoxCurrency()->activated(row);
    EXPECT_EQ(document->projectSettings()->currency().ISOcode(), chosen);
    EXPECT_EQ(inspector->textFieldTotalCost()->text(), document->project()->totalCostString());
}

// The title names the saved package: it is moved first, and the document
// follows only when the move worked.
class ProjectTitleTest : public ProjectInspectorTest {
protected:
    QTemporaryDir folder;
    QString planPath;

    // The base sets up the document and the inspector first; the save then gives the plan a file,
    // and startValue reloads the fields from the saved document. A failed assertion here keeps the
    // test body from running.
    void SetUp() override
    {
        ProjectInspectorTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        planPath = folder.filePath(QStringLiteral("Plan.cvpx"));
        QString error;
        ASSERT_TRUE(document->saveAs(planPath, &error)) << error.toStdString();
        inspector->startValue();
    }
    // Set as a paste would: some of the titles cannot be typed.
    void enterTitle(const QString& title)
    {
        QLineEdit* field = inspector->textFieldTitleProject();
        field->setFocus();
        field->setText(title);
        // setText clears the modified flag, so it is set again to make the text count as entered
        // by the user.
        field->setModified(true);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(ProjectTitleTest, ANewTitleMovesThePackageAndRenamesThePlan)
{
    enterTitle(QStringLiteral("Budget"));
    const QString moved = folder.filePath(QStringLiteral("Budget.cvpx"));
    EXPECT_TRUE(QFileInfo(moved).isDir());
    EXPECT_FALSE(QFileInfo::exists(planPath));
    EXPECT_EQ(document->fileURL(), QFileInfo(moved).absoluteFilePath());
    EXPECT_EQ(document->project()->title(), QStringLiteral("Budget"));
    EXPECT_EQ(document->displayName(), QStringLiteral("Budget"));
    EXPECT_TRUE(inspector->labelTitleError()->isHidden());
    QString error;
    // Saving once more checks that the document writes to the place it was moved to.
    EXPECT_TRUE(document->save(&error)) << error.toStdString();
}

TEST_F(ProjectTitleTest, BadOrTakenTitlesAreRefusedWithTheDocumentUntouched)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Taken.cvpx")));
    const QString title = document->project()->title();
    // In turn: nothing, a path separator, a leading dot, the parent folder, a control character, a
    // name of 300 characters, longer than common file systems allow, and the name of the package
    // created above.
    const QString cases[] = {QString(), QStringLiteral("a/b"), QStringLiteral(".hidden"), QStringLiteral(".."),
                             QStringLiteral("x") + QChar(1) + QStringLiteral("y"), QString(300, QLatin1Char('n')),
                             QStringLiteral("Taken")};
    for (const QString& bad : cases) {
        SCOPED_TRACE(bad.toStdString());
        enterTitle(bad);
        EXPECT_TRUE(QFileInfo(planPath).isDir());
        EXPECT_EQ(document->fileURL(), QFileInfo(planPath).absoluteFilePath());
        EXPECT_EQ(document->project()->title(), title);
        EXPECT_FALSE(inspector->labelTitleError()->isHidden());
        EXPECT_FALSE(inspector->labelTitleError()->text().isEmpty());
        // The refused text is replaced by the title still in force, so the field and the document
        // agree again.
        EXPECT_EQ(inspector->textFieldTitleProject()->text(), title);
    }
    // Just the two known folders may remain, so no refused title has left a folder of its own.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"Plan.cvpx", "Taken.cvpx"}));
    // A good title after them clears the error.
    enterTitle(QStringLiteral("Fine"));
    EXPECT_TRUE(inspector->labelTitleError()->isHidden());
    EXPECT_EQ(document->project()->title(), QStringLiteral("Fine"));
}

TEST_F(ProjectInspectorTest, AnUnsavedDocumentTakesTheTitleAsItsNameWithoutAFile)
{
    // Without a saved package there is nothing to move, so the title is taken at once and the file
    // path stays empty.
    typeInto(inspector->textFieldTitleProject(), QStringLiteral("Launch"));
    QTest::keyClick(inspector->textFieldTitleProject(), Qt::Key_Return);
    EXPECT_EQ(document->displayName(), QStringLiteral("Launch"));
    EXPECT_EQ(document->project()->title(), QStringLiteral("Launch"));
    EXPECT_TRUE(document->fileURL().isEmpty());
}

TEST(ProjectInspectorWindowsTest, TwoDocumentsNeverCross)
{
    std::unique_ptr<CVDocument> first = CVDocument::newDocument();
    std::unique_ptr<CVDocument> second = CVDocument::newDocument();
    first->undoRedoManager();
    second->undoRedoManager();
    ProjectInspectorController one(first.get());
    ProjectInspectorController two(second.get());
    one.show();
    two.show();

    one.textFieldECDay()->setText(QStringLiteral("6"));
    // Commits directly, without key events or focus, which two windows shown together could not
    // both hold.
    one.commitHoursPerDay();
    EXPECT_DOUBLE_EQ(first->projectSettings()->effortUnitConversions().value(3), 6 * 3600.0);
    EXPECT_DOUBLE_EQ(second->projectSettings()->effortUnitConversions().value(3), 8 * 3600.0);
    EXPECT_EQ(two.textFieldECDay()->text(), QStringLiteral("8"));
    EXPECT_TRUE(second->undoRedoManager()->undoArr().empty());

    // The other document's undo is not this inspector's.
    one.textFieldTitleProject()->setText(QStringLiteral("typed"));
    // Posted in the name of the second document. The first inspector must ignore it, for a refresh
    // would replace the unfinished title with the stored one.
    NotificationCenter::defaultCenter().post(Notifications::PDidUndo, QVariant(), second.get());
    EXPECT_EQ(one.textFieldTitleProject()->text(), QStringLiteral("typed"));
    // The second document has no step to take back, so this must leave the 6 hours of the first
    // alone.
    second->undoRedoManager()->undo();
    EXPECT_DOUBLE_EQ(first->projectSettings()->effortUnitConversions().value(3), 6 * 3600.0);
    first->undoRedoManager()->undo();
    EXPECT_DOUBLE_EQ(first->projectSettings()->effortUnitConversions().value(3), 8 * 3600.0);
    EXPECT_EQ(one.textFieldECDay()->text(), QStringLiteral("8"));
    // Its own document's undo does refresh the inspector, so the typed text gives way to the
    // stored title.
    EXPECT_EQ(one.textFieldTitleProject()->text(), first->project()->title());
}

} // namespace
