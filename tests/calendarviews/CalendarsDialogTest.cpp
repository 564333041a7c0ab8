/*
 * Runs the calendars dialog with mouse and key events on a new document and checks the list, the
 * menus, both pages and what reaches the project. The dialog edits its own state: tests read
 * changes there first, and the project takes them over on OK as one undo step, while Cancel and
 * Escape leave it alone. The fixture's helpers find rows by title and turn them into click
 * positions, so a test names a calendar and not a row number. The last test does without the
 * fixture, because its calendars must be damaged before the dialog is built.
 */
#include "CVCalendar.h"
#include "CVDocument.h"
#include "CalendarStore.h"
#include "DateHelper.h"
#include "DocumentArchive.h"
#include "NamedColors.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "RVCDayTimeLinesFooter.h"
#include "RVCTimeLinesBaseCalendarSection.h"
#include "RVCWeekTimeLinesFooter.h"
#include "RVCalendarSettingsContainer.h"
#include "RVCalendarsAddMenu.h"
#include "RVCalendarsFooterView.h"
#include "RVCalendarsTableContext.h"
#include "RVCalendarsTableModel.h"
#include "RVProjectCalendarExceptions.h"
#include "RVProjectCalendarRegular.h"
#include "RVProjectCalendarsWindowController.h"
#include "RVSegmentView.h"
#include "RVTableView.h"
#include "ResourcesProtocolGSME.h"
#include "UndoRedoManager.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog on a new document: "Standard", "Night Shift", "24 Hours", one
// person with an own calendar.
class CalendarsDialogTest : public ::testing::Test {
protected:
    // Declared first because project points into it and members are built in this order.
    // TearDown() drops the dialog while the document still exists.
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    Project* project = document->project();
    std::unique_ptr<RVProjectCalendarsWindowController> dialog;

    void SetUp() override
    {
        // The undo history listens from its first use, as in a window.
        document->undoRedoManager();
        dialog = std::make_unique<RVProjectCalendarsWindowController>(*project);
        dialog->show();
        // The events need a window that is on screen, so the test stops here before a click is
        // sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override
    {
        dialog.reset();
        // The appearance is shared by the whole program, so a test that ends in the dark one must
        // not pass it on to the next.
        NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    }
    // The project and its settings as one run of bytes, so a single comparison shows whether an
    // archived value changed.
    static QByteArray archived(CVDocument& document)
    {
        return DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document.project(), &document))
            + DocumentArchive::archivedData(
                ProjectSettingsSerializingFactory::initWithSettings(*document.projectSettings(), &document));
    }
    RVTableView* table() const { return dialog->tableCalendars(); }
    // Rows without a calendar are skipped even when their title matches. The result is -1 when
    // nothing is found, which tests also use to see that a calendar is gone.
    int rowTitled(const QString& title) const
    {
        for (int row = 0; row < dialog->calendarsModel()->rowCount(); ++row)
            if (dialog->state().rowTitle(row) == title && dialog->state().calendarAtRow(row))
                return row;
        return -1;
    }
    qint64 idTitled(const QString& title) const
    {
        const CVCalendar* found = dialog->state().calendarAtRow(rowTitled(title));
        return found ? found->uniqueID() : -1;
    }
    // visualRect() gives positions in the viewport, so clicks go to the viewport and not to the
    // table itself.
    QPoint rowCentre(int row) const
    {
        return table()->visualRect(dialog->calendarsModel()->index(row, 0)).center();
    }
    void click(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(table()->viewport(), button, Qt::NoModifier, rowCentre(row));
    }
    // The view's field for editing in place is a child of its viewport. Hidden ones are passed
    // over, because Qt deletes a closed editor only later.
    QLineEdit* titleEditor() const
    {
        for (QLineEdit* field : table()->viewport()->findChildren<QLineEdit*>())
            if (field->isVisible())
                return field;
        return nullptr;
    }
    // A failed assertion leaves this helper only, not the calling test. Selecting all lets the
    // typed text replace the old title, Return commits it, and processEvents() handles queued
    // events before the caller looks.
    void typeTitle(const QString& text)
    {
        QLineEdit* field = titleEditor();
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    static QAction* actionTitled(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
};

TEST_F(CalendarsDialogTest, RenameInPlaceFromTheContextMenu)
{
    const int night = rowTitled(QStringLiteral("Night Shift"));
    // More than 0 rules out both the -1 of a failed lookup and the list's first row.
    ASSERT_GT(night, 0);
    click(night, Qt::RightButton);
    ASSERT_NE(dialog->contextTableMenu(), nullptr);
    EXPECT_TRUE(dialog->contextTableMenu()->isVisible());
    // The right click also makes the row's calendar the current one, before a menu item is chosen.
    EXPECT_EQ(dialog->state().currentCalendar()->title(), QStringLiteral("Night Shift"));
    dialog->contextTableMenu()->itemRename()->trigger();
    dialog->contextTableMenu()->hide();
    // The tab is typed along with the title but must not end up in it.
    typeTitle(QStringLiteral("Evenings\t"));
    EXPECT_EQ(dialog->state().calendar(idTitled(QStringLiteral("Evenings")))->title(), QStringLiteral("Evenings"));
    // A person's row has no context menu and no title field.
    dialog->contextTableMenu()->hide();
    click(rowTitled(QStringLiteral("Resource 1")), Qt::RightButton);
    EXPECT_FALSE(dialog->contextTableMenu()->isVisible());
    EXPECT_FALSE(dialog->calendarsModel()->flags(dialog->calendarsModel()->index(rowTitled("Resource 1"), 0))
                 & Qt::ItemIsEditable);
}

TEST_F(CalendarsDialogTest, EditingARowRenamesThatRowsCalendarNotTheShownOne)
{
    click(rowTitled(QStringLiteral("Standard")));
    const int allDay = rowTitled(QStringLiteral("24 Hours"));
    // Opens the field through the view, without a click that would move the selection away from
    // Standard.
    table()->edit(dialog->calendarsModel()->index(allDay, 0));
    typeTitle(QStringLiteral("Always"));
    EXPECT_EQ(dialog->state().calendarAtRow(allDay)->title(), QStringLiteral("Always"));
    EXPECT_EQ(dialog->state().currentCalendar()->title(), QStringLiteral("Standard"));
}

TEST_F(CalendarsDialogTest, AddFromTheMenuAndItsSubmenuOfBaseCalendars)
{
    // The menu opens without blocking, so the test goes on, triggers the actions directly and
    // hides the menu itself.
    QTest::mouseClick(dialog->buttonAdd(), Qt::LeftButton);
    RVCalendarsAddMenu* menu = dialog->popupMenuAddCalendar();
    ASSERT_TRUE(menu->isVisible());
    QMenu* bases = menu->itemBase()->menu();
    ASSERT_NE(bases, nullptr);
    QStringList titles;
    for (QAction* action : bases->actions())
        titles << (action->isSeparator() ? QStringLiteral("--") : action->text());
    // The person's calendar is not among the bases offered.
    EXPECT_EQ(titles, (QStringList{"Add Calendar", "--", "Standard", "Night Shift", "24 Hours"}));
    actionTitled(bases, QStringLiteral("Night Shift"))->trigger();
    menu->hide();
    // The new calendar follows the chosen one, is shown and named at once.
    const CVCalendar* made = dialog->state().currentCalendar();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->baseCalendarID(), idTitled(QStringLiteral("Night Shift")));
    EXPECT_EQ(table()->selectionModel()->selectedRows().front().row(), dialog->state().rowOfCalendar(made->uniqueID()));
    ASSERT_NE(titleEditor(), nullptr);
    typeTitle(QStringLiteral("Late"));
    EXPECT_EQ(dialog->state().currentCalendar()->title(), QStringLiteral("Late"));

    // A person's calendar: listed and shown, the person waits for OK.
    const std::size_t people = project->projectResources().size();
    QTest::mouseClick(dialog->buttonAdd(), Qt::LeftButton);
    menu->itemResource()->trigger();
    menu->hide();
    EXPECT_FALSE(dialog->state().currentCalendar()->isBaseCalendar());
    EXPECT_TRUE(dialog->calendarSettingsContainer()->timeLinesBaseCalendarSection()->showedBaselineSection());
    EXPECT_EQ(project->projectResources().size(), people);
    QTest::mouseClick(dialog->calendarsFooterView()->buttonOK(), Qt::LeftButton);
    EXPECT_EQ(project->projectResources().size(), people + 1);
}

TEST_F(CalendarsDialogTest, DeleteAndBackspaceDeleteOnlyWhatMayGo)
{
    struct Case {
        const char* title;
        Qt::Key key;
        bool deleted;
    };
    // The cases run on one dialog, so deletions add up. The project's calendar and a person's
    // calendar stay; the two others go, one by each key.
    const Case cases[] = {
        {"Standard", Qt::Key_Delete, false},
        {"Resource 1", Qt::Key_Backspace, false},
        {"Night Shift", Qt::Key_Delete, true},
        {"24 Hours", Qt::Key_Backspace, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const int row = rowTitled(QString::fromLatin1(c.title));
        ASSERT_GT(row, 0);
        click(row);
        EXPECT_EQ(dialog->buttonMinus()->isEnabled(), c.deleted);
        QTest::keyClick(table(), c.key);
        EXPECT_EQ(rowTitled(QString::fromLatin1(c.title)) < 0, c.deleted);
        // After a deletion the project's calendar becomes the current one, so the pages still have
        // something to show.
        if (c.deleted)
            EXPECT_EQ(dialog->state().currentCalendarID(), project->calendarUID());
    }
    QTest::mouseClick(dialog->calendarsFooterView()->buttonOK(), Qt::LeftButton);
    // Of the four calendars Standard and the person's are left. The project sees the deletions
    // only now, after OK.
    EXPECT_EQ(project->calendars().size(), 2u);
}

TEST_F(CalendarsDialogTest, OkAppliesAsOneStepAndCancelChangesNothing)
{
    // Cancel, then Escape, after edits: the plan stays as it was.
    const QByteArray before = archived(*document);
    // A new default would show in the archive, so equal bytes prove that Cancel dropped it.
    click(rowTitled(QStringLiteral("24 Hours")), Qt::RightButton);
    dialog->contextTableMenu()->itemSetDefault()->trigger();
    QTest::mouseClick(dialog->calendarsFooterView()->buttonCancel(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(archived(*document), before);

    dialog = std::make_unique<RVProjectCalendarsWindowController>(*project);
    dialog->show();
    QTest::keyClick(table(), Qt::Key_Delete);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(archived(*document), before);

    dialog = std::make_unique<RVProjectCalendarsWindowController>(*project);
    dialog->show();
    const qint64 allDay = idTitled(QStringLiteral("24 Hours"));
    click(rowTitled(QStringLiteral("24 Hours")), Qt::RightButton);
    dialog->contextTableMenu()->itemSetDefault()->trigger();
    dialog->contextTableMenu()->hide();
    EXPECT_TRUE(dialog->calendarsModel()
                    ->data(dialog->calendarsModel()->index(rowTitled("24 Hours"), 0), RVCalendarsTableModel::DefaultRole)
                    .toBool());
    // The mark in the list has moved, but the project keeps Standard until OK.
    EXPECT_EQ(project->calendarUID(), idTitled(QStringLiteral("Standard")));
    QTest::mouseClick(dialog->calendarsFooterView()->buttonOK(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(project->calendarUID(), allDay);
    // One entry for what OK applied, and none from the two cancelled rounds. A single undo must
    // bring back the very same bytes.
    EXPECT_EQ(document->undoRedoManager()->undoArr().size(), 1u);
    document->undoRedoManager()->undo();
    EXPECT_EQ(archived(*document), before);
}

TEST_F(CalendarsDialogTest, TheSelectionDrivesThePagesAndTheBaseSection)
{
    RVCTimeLinesBaseCalendarSection* section = dialog->calendarSettingsContainer()->timeLinesBaseCalendarSection();
    click(rowTitled(QStringLiteral("Resource 1")));
    const CVCalendar* person = dialog->state().currentCalendar();
    EXPECT_EQ(dialog->regularViewContreoller()->cvCalendar(), person);
    EXPECT_EQ(dialog->exceptionsViewContreoller()->cvCalendar(), person);
    EXPECT_TRUE(section->showedBaselineSection());
    EXPECT_EQ(section->height(), RVCTimeLinesBaseCalendarSection::ShownHeight);
    // The three base calendars in the list's order, so index 2 further down is 24 Hours.
    EXPECT_EQ(section->popupSelectBaseCalendar()->count(), 3);
    EXPECT_EQ(section->popupSelectBaseCalendar()->currentText(), QStringLiteral("Standard"));
    // isHidden() asks about the button itself, while isVisible() would be false on the page that
    // is not in front, whatever the button's own state.
    EXPECT_FALSE(dialog->regularViewContreoller()->footer()->resetToBaseCalendar()->isHidden());
    EXPECT_FALSE(dialog->exceptionsViewContreoller()->footerView()->resetToBaseCalendar()->isHidden());
    EXPECT_FALSE(dialog->buttonMinus()->isEnabled());

    // Another base from the pop-up.
    section->popupSelectBaseCalendar()->setCurrentIndex(2);
    // QComboBox sends activated() only for a choice made by the user, so after setCurrentIndex()
    // the test has to send it.
    emit section->popupSelectBaseCalendar()->activated(2);
    EXPECT_EQ(dialog->state().currentCalendar()->baseCalendarID(), idTitled(QStringLiteral("24 Hours")));

    click(rowTitled(QStringLiteral("Night Shift")));
    // Night Shift is a base calendar itself, so it shows neither the base section nor a reset
    // button.
    EXPECT_FALSE(section->showedBaselineSection());
    EXPECT_TRUE(dialog->regularViewContreoller()->footer()->resetToBaseCalendar()->isHidden());

    // The page switch.
    EXPECT_TRUE(dialog->regularViewContreoller()->isActive());
    dialog->calendarSettingsContainer()->segmentTimeLineType()->setFocus();
    QTest::keyClick(dialog->calendarSettingsContainer()->segmentTimeLineType(), Qt::Key_Right);
    // One key must move the mode, the shown page and the active flags of both pages together.
    EXPECT_EQ(dialog->editMode(), CalendarEditMode::Exceptions);
    EXPECT_EQ(dialog->calendarSettingsContainer()->shownPage(), dialog->exceptionsViewContreoller());
    EXPECT_TRUE(dialog->exceptionsViewContreoller()->isActive());
    EXPECT_FALSE(dialog->regularViewContreoller()->isActive());
}

TEST_F(CalendarsDialogTest, TheDialogDrawsInTheAppearanceShown)
{
    dialog->resize(1020, 680);
    click(rowTitled(QStringLiteral("Resource 1")));
    QImage shots[2];
    int i = 0;
    for (auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        NamedColors::setCurrentAppearance(appearance);
        dialog->update();
        shots[i] = dialog->grab().toImage();
        // The pictures are for looking at; the result of save() is not checked, so the test does
        // not depend on it.
        shots[i].save(QStringLiteral("/tmp/is33-sheet-dialog-%1.png").arg(i == 0 ? "light" : "dark"));
        ++i;
    }
    // The list's frame takes the appearance's background.
    const QPoint inList = dialog->tableCalendars()->mapTo(dialog.get(), QPoint(5, 5));
    // The point lies 5 in from the list's corner, in the dialog's coordinates as the pictures are.
    // A difference alone is not enough: the light picture must also be the lighter one.
    EXPECT_NE(shots[0].pixelColor(inList), shots[1].pixelColor(inList));
    EXPECT_GT(shots[0].pixelColor(inList).lightness(), shots[1].pixelColor(inList).lightness());
}

TEST(CalendarsDialogDamageTest, DamagedCalendarsShowInBothPagesWithoutACrash)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    Project* project = document->project();
    CalendarStore& store = project->calendarStore();
    std::vector<CVCalendar*> calendars = project->calendars();
    ASSERT_GE(calendars.size(), 4u);
    // A base loop, a missing base, a calendar following itself, duplicate
    // week days, reversed and overlapping exceptions.
    calendars[1]->setBaseCalendarID(calendars[2]->uniqueID());
    // With this the two follow each other, so walking up the bases would not end by itself.
    calendars[2]->setBaseCalendarID(calendars[1]->uniqueID());
    calendars[3]->setBaseCalendarID(4711);
    CVCalendar* standard = store.projectCalendar();
    standard->setBaseCalendarID(standard->uniqueID());
    std::vector<CVWeekDay> days = standard->weekDays();
    // The second copy is read from the calendar, because insert() may not take a range of the
    // vector it grows. Each weekday entry then appears twice.
    days.insert(days.end(), standard->weekDays().begin(), standard->weekDays().end());
    standard->setWeekDays(days);
    // This exception ends before it starts; the next, 1 to 20 May, covers both its dates.
    standard->addException(DateHelper::dateFrom(2024, 5, 9), DateHelper::dateFrom(2024, 5, 2));
    standard->addException(DateHelper::dateFrom(2024, 5, 1), DateHelper::dateFrom(2024, 5, 20));

    RVProjectCalendarsWindowController dialog(*project);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Each calendar is shown in both modes, so that both pages meet the damage.
    for (CalendarEditMode mode : {CalendarEditMode::Regular, CalendarEditMode::Exceptions}) {
        dialog.setEditMode(mode);
        for (int row = 0; row < dialog.calendarsModel()->rowCount(); ++row) {
            if (!dialog.state().calendarAtRow(row))
                continue;
            SCOPED_TRACE(row);
            dialog.tableCalendars()->selectRow(row);
            QApplication::processEvents();
            EXPECT_EQ(dialog.regularViewContreoller()->cvCalendar(), dialog.state().calendarAtRow(row));
            // The picture is thrown away; taking it makes the dialog paint the damaged calendar
            // now.
            dialog.grab();
        }
    }
    // OK must also get through with the damage still in place.
    QTest::mouseClick(dialog.calendarsFooterView()->buttonOK(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
