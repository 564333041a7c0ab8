/*
 * Connects the calendar list, the two pages and the footer to one RVProjectCalendars state. An
 * action from the list, a menu or the base calendar popup changes the state first, and then the
 * widgets are filled from it again: reloadRows when rows came or went, showSelectedCalendar for
 * the pages and buttons. The pages hold plain pointers to the state's working copies, so they must
 * let go of a copy before it is deleted. Selection changes made by code are marked with
 * m_selecting, so that they are not taken for the user's.
 */
#include "RVProjectCalendarsWindowController.h"

#include "CVCalendar.h"
#include "RVCDayTimeLinesFooter.h"
#include "RVCTimeLinesBaseCalendarSection.h"
#include "RVCWeekTimeLinesFooter.h"
#include "RVCalendarSettingsContainer.h"
#include "RVCalendarsAddMenu.h"
#include "RVCalendarsFooterView.h"
#include "RVCalendarsTableContext.h"
#include "RVCalendarsTableDelegate.h"
#include "RVCalendarsTableModel.h"
#include "RVExceptionsDatePicker.h"
#include "RVProjectCalendarExceptions.h"
#include "RVProjectCalendarRegular.h"
#include "RVSegmentView.h"
#include "RVTableView.h"
#include "ThemedPainting.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The list's frame: its background with a hairline border, as the settings
// side has.
class ListFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ThemedPainting::paintFrame(painter, QRectF(rect()),
                                   ThemedPainting::color(QStringLiteral("RVCalendarsBlockViewBackground")),
                                   ThemedPainting::color(QStringLiteral("RVCalendarsBlockViewBorder")), 0.5, 2.0);
    }
};

QPushButton* barButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFixedSize(28, 24);
    button->setToolTip(tip);
    // A click leaves the keyboard focus where it was, for instance in the list.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

RVProjectCalendarsWindowController::RVProjectCalendarsWindowController(Project& project, QWidget* parent)
    : QDialog(parent)
    , m_state(std::make_unique<RVProjectCalendars>(project))
{
    setWindowTitle(tr("Calendars"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(900, 560);
    resize(1020, 680);

    auto* side = new ListFrame(this);
    side->setFixedWidth(250);
    // The container, the pages and the footer do not exist yet. The row selected in here therefore
    // must not reach showSelectedCalendar, which m_selecting sees to.
    buildList(side);

    m_container = new RVCalendarSettingsContainer(this);
    m_regular = new RVProjectCalendarRegular(m_container);
    m_exceptions = new RVProjectCalendarExceptions(m_container);
    m_container->addPage(m_regular);
    m_container->addPage(m_exceptions);
    RVCTimeLinesBaseCalendarSection* section = m_container->timeLinesBaseCalendarSection();
    // The section gets callbacks rather than a list: the number of entries, the title of one and
    // the selected one. They read the state when called, so after a change of calendar reloadPopup
    // is enough.
    section->setDataSource({[this] { return static_cast<int>(m_state->popUpItems().size()); },
                            [this](int row) {
                                return m_state->popUpItems()[static_cast<std::size_t>(row)].title.value_or(QString());
                            },
                            [this] { return m_state->selectBaseLineItem(); }});
    section->setDidChangeBaseCalendar([this](int index) { changeBaseCalendar(index); });
    m_regular->footer()->setResetToBaseCalendarBlock([this] {
        // The page is reloaded just when the state reports that the reset was done.
        if (m_state->resetWeekToBaseCalendar())
            m_regular->reloadWeekTimeLines();
    });
    m_exceptions->footerView()->setResetToBaseCalendarBlock([this] {
        if (m_state->resetExceptionsToBaseCalendar())
            m_exceptions->reloadExceptions();
    });
    m_container->segmentTimeLineType()->setSelectBlock([this](qint64 index) {
        setEditMode(index == 0 ? CalendarEditMode::Regular : CalendarEditMode::Exceptions);
    });

    m_footer = new RVCalendarsFooterView(this);
    m_footer->setOKCalendarBlock([this] { applyCalendarChanges(); });
    m_footer->setCancelCalendarBlock([this] { reject(); });

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addWidget(side);
    columns->addWidget(m_container, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->addLayout(columns, 1);
    layout->addWidget(m_footer);

    showCalendarInPages();
    showSelectedCalendar();
    // Comes last, as the pages have their calendar by now and one of them can be made active.
    setEditMode(CalendarEditMode::Regular);
}

// Left to Qt, these children would be deleted by the base class destructor, which runs after
// m_state is already destroyed. Deleting a child here also takes it off its parent, so it is not
// deleted twice.
RVProjectCalendarsWindowController::~RVProjectCalendarsWindowController()
{
    // The pages point into the working copies and the list into the state:
    // they go before the state drops the copies.
    delete m_regular;
    delete m_exceptions;
    delete m_table;
    delete m_model;
}

void RVProjectCalendarsWindowController::buildList(QWidget* side)
{
    m_table = new RVTableView(side);
    m_model = new RVCalendarsTableModel(*m_state, this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new RVCalendarsTableDelegate(m_table));
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    // Row heights follow the delegate's sizeHint and so the heights the state gives.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->viewport()->setAutoFillBackground(false);
    m_table->setRemoveTableRowsBlock([this](const std::vector<int>& rows) { removeTableRows(rows); });
    m_table->setRightMouseClickedBlock([this](int row, const QPoint& at) { didRightMouseClickedTableRow(row, at); });
    // Has to follow setModel, which gives the table a new selection model; a connection made
    // earlier would stay with the old one.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_selecting)
            return;
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        // An empty selection leaves the state's current calendar as it is, and so do the pages
        // when the state does not take the row.
        if (!rows.isEmpty() && m_state->selectRow(rows.front().row()))
            showSelectedCalendar();
    });

    m_buttonAdd = barButton(QStringLiteral("+"), tr("Add Calendar"), side);
    m_buttonMinus = barButton(QStringLiteral("\u2212"), tr("Delete Calendar"), side);
    connect(m_buttonAdd, &QPushButton::clicked, this, &RVProjectCalendarsWindowController::actionButtonAdd);
    connect(m_buttonMinus, &QPushButton::clicked, this, &RVProjectCalendarsWindowController::removeSelectedCalendar);
    m_addMenu = new RVCalendarsAddMenu(this);
    m_addMenu->setCompletionHandler(
        [this](RVCalendarsAddMenuComplited kind, std::optional<qint64> baseID) { addCalendar(kind, baseID); });

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 6, 4);
    bar->setSpacing(2);
    bar->addWidget(m_buttonAdd);
    bar->addWidget(m_buttonMinus);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(1, 6, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_table, 1);
    layout->addLayout(bar);
    selectCurrentRow();
}

// With 600 pixels available on the screen and a title bar of 28, 600 - 28 - 20 = 552 remain. That
// is below the minimum of 560, so minimum and maximum both become 552 and the height is fixed.
// With 700 available, 652 remain: the limits stay and a height of 680 is cut to 652. Without a
// window the primary screen counts, with no title bar.
void RVProjectCalendarsWindowController::fitToScreen(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int titleBar = window ? std::max(0, window->frameGeometry().height() - window->geometry().height()) : 0;
    const int available = screen->availableGeometry().height() - titleBar - 20;
    if (available > 0 && minimumHeight() > available) {
        setMinimumHeight(available);
        setMaximumHeight(available);
    }
    // If nothing is left on the screen, the minimum height still holds.
    resize(width(), std::min(height(), std::max(available, minimumHeight())));
}

void RVProjectCalendarsWindowController::setEditMode(CalendarEditMode mode)
{
    m_editMode = mode;
    showEditPage();
}

void RVProjectCalendarsWindowController::showEditPage()
{
    const bool exceptions = m_editMode == CalendarEditMode::Exceptions;
    // Set here as well as by the user's click, so the switch also follows a mode chosen by code.
    m_container->segmentTimeLineType()->setSelectedIndex(exceptions ? 1 : 0);
    // The page left writes its pending edits back first.
    if (exceptions) {
        m_regular->setIsActive(false);
        m_exceptions->setIsActive(true);
        m_container->showPage(m_exceptions);
    } else {
        m_exceptions->setIsActive(false);
        m_regular->setIsActive(true);
        m_container->showPage(m_regular);
    }
}

// Both pages get the calendar, shown or not, so switching pages needs no further loading. Call
// this again whenever the state's current copy may be another one.
void RVProjectCalendarsWindowController::showCalendarInPages()
{
    CVCalendar* current = m_state->currentCalendar();
    m_regular->setCvCalendar(current);
    m_exceptions->setCvCalendar(current);
}

void RVProjectCalendarsWindowController::showSelectedCalendar()
{
    showCalendarInPages();
    const CVCalendar* current = m_state->currentCalendar();
    // A person's calendar is one that is not a base calendar. Without a current calendar this is
    // false, which hides the base section and the reset buttons, and the minus button is disabled.
    const bool person = current && !current->isBaseCalendar();
    m_buttonMinus->setEnabled(current && m_state->canDeleteCalendar(current->uniqueID()));
    RVCTimeLinesBaseCalendarSection* section = m_container->timeLinesBaseCalendarSection();
    // The popup is filled before its section appears; for a base calendar it stays hidden and
    // needs no entries.
    if (person)
        section->reloadPopup();
    section->setShowedBaselineSection(person);
    m_regular->footer()->resetToBaseCalendar()->setVisible(person);
    m_exceptions->footerView()->resetToBaseCalendar()->setVisible(person);
}

void RVProjectCalendarsWindowController::reloadRows()
{
    // The reset drops the table's selection. The flag keeps that from counting as a choice, and
    // selectCurrentRow then brings the selection back from the state.
    m_selecting = true;
    m_model->reload();
    m_selecting = false;
    selectCurrentRow();
}

void RVProjectCalendarsWindowController::selectCurrentRow()
{
    const std::optional<qint64> current = m_state->currentCalendarID();
    // -1 stands for no current calendar and leads to a cleared selection.
    const int row = current ? m_state->rowOfCalendar(*current) : -1;
    m_selecting = true;
    if (row >= 0) {
        m_table->selectRow(row);
        m_table->scrollTo(m_model->index(row, 0));
    } else {
        m_table->clearSelection();
    }
    // Goes back to false, not to its former value, so this method must not be called within
    // another stretch guarded by the flag.
    m_selecting = false;
}

void RVProjectCalendarsWindowController::changeBaseCalendar(int index)
{
    if (!m_state->changeBaseCalendar(index))
        return;
    // Both pages are reloaded, since the week and the exceptions may each draw on the base
    // calendar.
    m_regular->reloadWeekTimeLines();
    m_exceptions->reloadExceptions();
}

void RVProjectCalendarsWindowController::actionButtonAdd()
{
    std::vector<std::pair<qint64, QString>> bases;
    // Collected anew at each click, so calendars added, renamed or deleted meanwhile show
    // correctly. Every id from addMenuBaseCalendars must name a calendar of the state, as the
    // result is dereferenced.
    for (qint64 id : m_state->addMenuBaseCalendars())
        bases.emplace_back(id, RVProjectCalendars::displayTitle(*m_state->calendar(id)));
    m_addMenu->setBaseCalendars(bases);
    // popup returns at once; the choice arrives later in addCalendar through the completion
    // handler.
    m_addMenu->popup(m_buttonAdd->mapToGlobal(QPoint(0, m_buttonAdd->height())));
}

void RVProjectCalendarsWindowController::addCalendar(RVCalendarsAddMenuComplited kind, std::optional<qint64> baseID)
{
    const std::optional<qint64> id = m_state->addCalendar(kind, baseID);
    if (!id)
        return;
    // The new row has to be in the model before it can be selected or edited below.
    reloadRows();
    showSelectedCalendar();
    // A new base calendar is named at once.
    if (kind == RVCalendarsAddMenuComplited::Base) {
        const QModelIndex index = m_model->index(m_state->rowOfCalendar(*id), 0);
        m_table->setFocus();
        // The typed name goes through the model's setData into the state. Other kinds are skipped,
        // as their rows are not editable.
        m_table->edit(index);
    }
}

void RVProjectCalendarsWindowController::removeSelectedCalendar()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        removeTableRows({rows.front().row()});
}

void RVProjectCalendarsWindowController::removeTableRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    // One calendar is removed per call: of several rows, the last one given.
    const CVCalendar* chosen = m_state->calendarAtRow(rows.back());
    if (!chosen)
        return;
    // The id is kept by value, because chosen points to a copy that is gone after deleteCalendar.
    const qint64 id = chosen->uniqueID();
    m_state->selectCalendar(id);
    // A refused deletion still leaves the calendar selected in the state, so the pages and buttons
    // are brought in line with it.
    if (!m_state->canDeleteCalendar(id)) {
        showSelectedCalendar();
        return;
    }
    // The pages let go of the copy before it goes.
    m_regular->setCvCalendar(nullptr);
    m_exceptions->setCvCalendar(nullptr);
    m_state->deleteCalendar(id);
    reloadRows();
    // Gives the pages a calendar again, whichever the state now has as current.
    showSelectedCalendar();
}

void RVProjectCalendarsWindowController::didRightMouseClickedTableRow(int row, const QPoint& globalPosition)
{
    const CVCalendar* clicked = m_state->calendarAtRow(row);
    if (!clicked)
        return;
    m_state->selectCalendar(clicked->uniqueID());
    // A right click shows the clicked calendar of either kind; the menu follows for base calendars
    // alone.
    showSelectedCalendar();
    if (!clicked->isBaseCalendar())
        return;
    // Created at the first use, so contextTableMenu() is null until then.
    if (!m_contextMenu)
        m_contextMenu = new RVCalendarsTableContext(this);
    // Set again each time, since the handler carries the row that was clicked.
    m_contextMenu->setCompletionHandler([this, row](RVCalendarsContextAction action) { performContextAction(action, row); });
    m_contextMenu->popup(globalPosition);
}

void RVProjectCalendarsWindowController::performContextAction(RVCalendarsContextAction action, int row)
{
    // The menu does not block, so the row is looked up again when the choice arrives; if it holds
    // no calendar by then, nothing happens.
    const CVCalendar* chosen = m_state->calendarAtRow(row);
    if (!chosen)
        return;
    switch (action) {
    case RVCalendarsContextAction::Rename:
        m_table->setFocus();
        m_table->edit(m_model->index(row, 0));
        break;
    case RVCalendarsContextAction::SetDefault:
        m_state->setDefaultCalendar(chosen->uniqueID());
        m_state->selectCalendar(chosen->uniqueID());
        // The rows stay the same, so a repaint is enough; it covers the whole list, and with it
        // the row that loses the label and the one that gains it.
        m_model->refresh();
        selectCurrentRow();
        showSelectedCalendar();
        break;
    }
}

void RVProjectCalendarsWindowController::applyCalendarChanges()
{
    // Once the state is finished, a further OK changes nothing and does not close the dialog a
    // second time.
    if (m_state->isFinished())
        return;
    // The editors write their pending blocks back into the shown copy.
    m_exceptions->setIsActive(false);
    m_regular->commitWeekDays();
    // Must come after both editors have written back, or their last edits would be missing from
    // the plan. accept() does not pass through reject(), so the changes are not cancelled
    // afterwards.
    m_state->applyCalendarChanges();
    accept();
}

void RVProjectCalendarsWindowController::cancelCalendarChanges()
{
    m_state->cancelCalendarChanges();
}

// The footer's Cancel, Escape and closing the window all end here, so the state is told to cancel
// before the dialog closes.
void RVProjectCalendarsWindowController::reject()
{
    cancelCalendarChanges();
    QDialog::reject();
}

void RVProjectCalendarsWindowController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemedPainting::color(QStringLiteral("RVCalendarsMainView")));
}
