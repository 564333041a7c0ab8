#pragma once

#include "RVProjectCalendars.h"

#include <QDialog>

#include <memory>
#include <optional>

class Project;
class QPushButton;
class RVCalendarSettingsContainer;
class RVCalendarsAddMenu;
class RVCalendarsFooterView;
class RVCalendarsTableContext;
class RVCalendarsTableModel;
class RVProjectCalendarExceptions;
class RVProjectCalendarRegular;
class RVTableView;

// The calendars dialog of a document window: the calendar list with its add
// and remove buttons beside the page of the selected calendar (its regular
// week or its exceptions), OK and Cancel below. It edits working copies
// only; OK applies them to the plan as one undo step, Cancel and Escape
// leave the plan as it was.
class RVProjectCalendarsWindowController : public QDialog {
    Q_OBJECT
public:
    explicit RVProjectCalendarsWindowController(Project& project, QWidget* parent = nullptr);
    ~RVProjectCalendarsWindowController() override;

    // Keeps the dialog within the screen of `window`: its height is cut to
    // what the screen leaves below the window's title bar, less 20 points.
    void fitToScreen(const QWidget* window);

    RVProjectCalendars& state() const { return *m_state; }
    RVTableView* tableCalendars() const { return m_table; }
    RVCalendarsTableModel* calendarsModel() const { return m_model; }
    QPushButton* buttonAdd() const { return m_buttonAdd; }
    QPushButton* buttonMinus() const { return m_buttonMinus; }
    RVCalendarsAddMenu* popupMenuAddCalendar() const { return m_addMenu; }
    RVCalendarsTableContext* contextTableMenu() const { return m_contextMenu; }
    RVCalendarSettingsContainer* calendarSettingsContainer() const { return m_container; }
    RVCalendarsFooterView* calendarsFooterView() const { return m_footer; }
    RVProjectCalendarRegular* regularViewContreoller() const { return m_regular; }
    RVProjectCalendarExceptions* exceptionsViewContreoller() const { return m_exceptions; }

    CalendarEditMode editMode() const { return m_editMode; }
    void setEditMode(CalendarEditMode mode);

    // --- What the list's buttons, menus and keys run.
    void actionButtonAdd();
    void addCalendar(RVCalendarsAddMenuComplited kind, std::optional<qint64> baseID);
    void removeSelectedCalendar();
    void removeTableRows(const std::vector<int>& rows);
    void didRightMouseClickedTableRow(int row, const QPoint& globalPosition);
    void performContextAction(RVCalendarsContextAction action, int row);

    void applyCalendarChanges();
    void cancelCalendarChanges();

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildList(QWidget* side);
    void showEditPage();
    void showCalendarInPages();
    // Shows the selected calendar, or the one named, in the pages and sets
    // the buttons and sections for its kind.
    void showSelectedCalendar();
    void reloadRows();
    void selectCurrentRow();
    void changeBaseCalendar(int index);

    std::unique_ptr<RVProjectCalendars> m_state;
    RVTableView* m_table = nullptr;
    RVCalendarsTableModel* m_model = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonMinus = nullptr;
    RVCalendarsAddMenu* m_addMenu = nullptr;
    RVCalendarsTableContext* m_contextMenu = nullptr;
    RVCalendarSettingsContainer* m_container = nullptr;
    RVCalendarsFooterView* m_footer = nullptr;
    RVProjectCalendarRegular* m_regular = nullptr;
    RVProjectCalendarExceptions* m_exceptions = nullptr;
    CalendarEditMode m_editMode = CalendarEditMode::Regular;
    bool m_selecting = false;
};
