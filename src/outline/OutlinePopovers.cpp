/*
 * Builds the popup windows that edit one item's resource assignments or its notes from an outline
 * cell. The shared base looks the item up by id at every use, runs edits through the model when
 * one was set, and places the window on the screen. The assignment list toggles on a click and
 * then rereads its ticks from the item, while the notes editor holds its text until a save. Both
 * report a successful edit through the changed signal. The model has to be set before the first
 * edit for that edit to go through it.
 */
#include "OutlinePopovers.h"

#include "GantaTableModel.h"
#include "NoteScrollView.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineEdits.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ResourcesProtocolGSME.h"
#include "TableViewExtended.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"
#include "ThemedPainting.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

OutlinePopover::OutlinePopover(ProjectDocument* document, qint64 taskID, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_document(document)
    , m_taskID(taskID)
{
    // Closing deletes the popover, so it must be created with new, and a plain pointer kept to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
}

// Null when the document, its project or the item is gone; callers check this before each use and
// keep the result no longer than one call.
TaskProtocolMTG* OutlinePopover::item() const
{
    const Project* project = m_document ? m_document->project() : nullptr;
    return project ? project->taskFromIDInt(m_taskID) : nullptr;
}

void OutlinePopover::setModel(GantaTableModel* model)
{
    m_model = model;
}

bool OutlinePopover::runEdit(const std::function<bool()>& edit)
{
    return m_model ? m_model->runEdit(edit) : edit();
}

void OutlinePopover::popUp(const QRect& cell, bool rightOfCell)
{
    // The size must be settled first: the checks against the screen's edges below use width() and
    // height().
    adjustSize();
    // QRect::right() and bottom() are the last pixels inside the cell, hence the + 1: a cell at x
    // 100, 50 wide, has right() 149 and the popover starts at 150.
    QPoint at = rightOfCell ? QPoint(cell.right() + 1, cell.top()) : QPoint(cell.left(), cell.bottom() + 1);
    const QScreen* screen = QGuiApplication::screenAt(cell.center());
    if (!screen && parentWidget())
        screen = parentWidget()->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // No room on the right: below the cell instead.
        if (rightOfCell && at.x() + width() > room.right())
            at = QPoint(cell.left(), cell.bottom() + 1);
        // std::clamp needs an upper bound no lower than its lower one; the inner max ensures that
        // when the popover is wider than the screen, which then shows its left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
}

AssignedPopover::AssignedPopover(ProjectDocument* document, qint64 taskID, QWidget* parent)
    : OutlinePopover(document, taskID, parent)
    , m_table(new TableViewExtended(this))
{
    const Project* project = document ? document->project() : nullptr;
    std::vector<const ResourcesProtocolGSME*> listed;
    if (project) {
        for (qint64 id : project->resourcesOrder()) {
            if (const ResourcesProtocolGSME* resource = project->resourceFromID(id))
                listed.push_back(resource);
        }
    }
    // Stable, so resources whose titles compare equal keep the project's own order.
    std::stable_sort(listed.begin(), listed.end(), [](const ResourcesProtocolGSME* a, const ResourcesProtocolGSME* b) {
        return TaskOrderings::naturalCompare(a->resourceTitle(), b->resourceTitle(), Qt::CaseSensitive) < 0;
    });
    const QFont font = ThemedPainting::systemFont(13);
    for (const ResourcesProtocolGSME* resource : listed) {
        // Filled in step with m_rows: the id at index n belongs to row n, which the ticks and
        // toggle() rely on.
        m_resources.push_back(resource->resourceID());
        auto* row = new QStandardItem(resource->resourceTitle());
        row->setEditable(false);
        row->setFont(font);
        row->setForeground(ThemedPainting::color(QStringLiteral("AssignmentsTitleFontColor")));
        m_rows.appendRow(row);
    }
    m_table->setModel(&m_rows);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFrameShape(QFrame::NoFrame);
    // Room for one to ten rows of 30 pixels, the section size set above: no resources give 30, 4
    // give 120, 25 give 300.
    m_table->setFixedSize(240, std::clamp(30 * static_cast<int>(m_resources.size()), 30, 30 * 10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_table);
    connect(m_table, &TableViewExtended::didClickedRow, this, &AssignedPopover::toggle);
    refreshTicks();
}

bool AssignedPopover::isTicked(int row) const
{
    const QStandardItem* shown = m_rows.item(row);
    return shown && shown->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void AssignedPopover::refreshTicks()
{
    const TaskProtocolMTG* task = item();
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        // The tick depends on whether an amount exists, not on its size: an amount of 0 still
        // ticks.
        const bool assigned = task && task->assignmentAmount(m_resources[static_cast<std::size_t>(row)]).has_value();
        m_rows.item(row)->setData(assigned ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
}

void AssignedPopover::toggle(int row)
{
    TaskProtocolMTG* task = item();
    if (!task || row < 0 || row >= static_cast<int>(m_resources.size()))
        return;
    const qint64 resource = m_resources[static_cast<std::size_t>(row)];
    if (runEdit([&] { return OutlineEdits::toggleAssignment(*task, resource); }))
        emit changed(taskID());
    // Runs even when the edit returned false, so the ticks show the item's state and not the
    // click.
    refreshTicks();
}

void AssignedPopover::hideEvent(QHideEvent* event)
{
    // Announced as the popovers of the inspector announce their closing.
    NotificationCenter::defaultCenter().post(Notifications::PopoverDurationClose, QVariant(), document());
    OutlinePopover::hideEvent(event);
}

NotesPopover::NotesPopover(ProjectDocument* document, qint64 taskID, QWidget* parent)
    : OutlinePopover(document, taskID, parent)
    , m_editor(new QPlainTextEdit)
    , m_window(parent ? parent->window() : nullptr)
{
    auto* frame = new NoteScrollView;
    frame->setWidgetResizable(true);
    // The frame takes ownership of the editor, which was created without a parent; the layout
    // below then makes the frame a child of the popover.
    frame->setWidget(m_editor);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(ThemedPainting::systemFont(13));
    if (const TaskProtocolMTG* task = item())
        m_editor->setPlainText(task->notes());
    frame->setFixedSize(300, 180);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(frame);
    // The window may close, or the application quit, while the popover is
    // open: the text is stored first.
    if (m_window)
        m_window->installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &NotesPopover::save);
    setFocusProxy(m_editor);
}

// One closing can call this more than once, for example on the window's Close, its Hide and the
// popover's own hide. When the item no longer exists nothing is stored.
void NotesPopover::save()
{
    TaskProtocolMTG* task = item();
    if (task && runEdit([&] { return OutlineEdits::editNotes(*task, m_editor->toPlainText()); }))
        emit changed(taskID());
}

void NotesPopover::hideEvent(QHideEvent* event)
{
    save();
    OutlinePopover::hideEvent(event);
}

// Only watches: after saving, the event goes on to the base class, so the window's closing is not
// held up here.
bool NotesPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Close || event->type() == QEvent::Hide))
        save();
    return OutlinePopover::eventFilter(watched, event);
}
