/*
 * Runs the predecessor, successor and assignment lists of the task inspector, each a section with
 * a table, an empty text, an error line and a combo box for adding. The parts lie in arrays
 * indexed by section, and sectionOf leads from a widget back to its index, which the event filter
 * and the combo handlers rely on. Edits go through TaskInspectorLinkEdits; the handler then posts
 * a notification, reloads the rows and shows the error, if there is one. setTaskID picks the item
 * that all three lists work on. Changes announced elsewhere are gathered into one queued reload
 * while notifications are on.
 */
#include "TaskInspectorLinkSections.h"

#include "CBComboBox.h"
#include "CVDocument.h"
#include "DurationEffortSettingsViewController.h"
#include "ExpandedView.h"
#include "InspectorLooks.h"
#include "LinkCandidates.h"
#include "Notification.h"
#include "NotificationCenter.h"
#include "NotificationHandlers.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Relation.h"
#include "ResourceSettingsViewController.h"
#include "ResourcesProtocolGSME.h"
#include "TableViewExtended.h"
#include "TaskInspectorLinkSectionsEdits.h"
#include "TaskProtocolMTG.h"
#include "ThemedPainting.h"
#include "TIAssignmentTableModel.h"
#include "TIConnectionCellView.h"
#include "TIDeleteCellView.h"
#include "TIDurationCellView.h"
#include "TILinkTableModel.h"
#include "TIResourceCellView.h"
#include "TITaskNameCellView.h"
#include "TITextCellView.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString TTDeleteConnect = QStringLiteral("TTDeleteConnect");
const QString TTPrerequisite = QStringLiteral("TTPrerequisite");
const QString TTDependents = QStringLiteral("TTDependents");
const QString TTDeleteResource = QStringLiteral("TTDeleteResource");

// In pixels. layoutTable works out a table's whole height from these.
constexpr int LinkRowHeight = 22;
constexpr int AssignmentRowHeight = 38;

} // namespace

TaskInspectorLinkSections::TaskInspectorLinkSections(ProjectDocument* document, QWidget* popoverParent)
    : QObject(popoverParent)
    , m_document(document)
    , m_popoverParent(popoverParent)
    , m_handlers(std::make_unique<NotificationHandlers>(document))
{
    // The models come before the sections, since makeSection gives them to the tables.
    m_linkModels[Prerequisites] = new TILinkTableModel(document, true, this);
    m_linkModels[Dependends] = new TILinkTableModel(document, false, this);
    m_assignmentModel = new TIAssignmentTableModel(document, this);
    m_expandedViewPrerequisites =
        makeSection(Prerequisites, tr("Predecessors"), QStringLiteral("ShowSectionPrerequisites"));
    m_expandedViewDependends = makeSection(Dependends, tr("Successors"), QStringLiteral("ShowSectionDependends"));
    m_expandedViewAssignts = makeSection(Assignts, tr("Assignments"), QStringLiteral("ShowSectionAssignts"));

    // Every change that can add, drop or alter a row, a title or an amount.
    const auto again = [this](const Notification&) { scheduleReload(); };
    // All of them share one handler, so an edit that posts several costs a single reload.
    for (const QString& name :
         {Notifications::ChangeRelation, Notifications::RemoveRelation, Notifications::ChangeRelationsCount,
          Notifications::ConnectionTimeBuffer, Notifications::GConnectTask, Notifications::PDidDeleteTask,
          Notifications::PDidUndo, Notifications::PDidRedo, Notifications::PAssignmentsChange,
          Notifications::ChangeResourcesCount, Notifications::ChangeResource, Notifications::GTVAssignedTask,
          Notifications::RefrashAssigment, Notifications::RefrashSideInfoViews, Notifications::ReloadAllInGantView})
        m_handlers->on(name, again);
    // A click on a lag button only emits the signal; the popover opens from here.
    connect(this, &TaskInspectorLinkSections::lagPopoverRequested, this, &TaskInspectorLinkSections::openLagPopover);
    // Starts with no item, which also gives the tables their first height and empty texts.
    setTaskID(-1);
}

// Stops listening first, while the popover that removeNotifications also reaches still exists,
// then deletes the popovers and last the sections.
TaskInspectorLinkSections::~TaskInspectorLinkSections()
{
    removeNotifications();
    delete m_popover;
    delete m_lagPopover;
    // The sections' widgets die below; their last events must not reach a
    // filter whose tables are half gone.
    const ExpandedView* views[SectionCount] = {m_expandedViewPrerequisites.data(), m_expandedViewDependends.data(),
                                               m_expandedViewAssignts.data()};
    // A section may already have been deleted elsewhere. Its combo and table went with it as its
    // children, so their pointers are used only while the section still exists.
    for (int s = 0; s < SectionCount; ++s) {
        if (!views[s])
            continue;
        m_combos[s]->removeEventFilter(this);
        m_tables[s]->viewport()->removeEventFilter(this);
    }
    for (ExpandedView* section : {m_expandedViewPrerequisites.data(), m_expandedViewDependends.data(),
                                  m_expandedViewAssignts.data()})
        delete section;
}

// Builds one section and records its parts in the arrays. The view is created without a parent,
// and the destructor deletes it if it still exists.
ExpandedView* TaskInspectorLinkSections::makeSection(Section section, const QString& title, const QString& key)
{
    auto* view = new ExpandedView(title);
    view->blockSetKey(key);
    auto* layout = new QVBoxLayout(view->content());
    layout->setContentsMargins(InspectorLooks::SideMargin, 4, InspectorLooks::SideMargin, 6);
    layout->setSpacing(4);

    auto* table = new TableViewExtended(view->content());
    m_tables[section] = table;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::ClickFocus);
    // Neither scroll bar is needed: layoutTable makes the table as tall as its rows, and one
    // column stretches to fill the width.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFont(ThemedPainting::systemFont(13));
    // Rows lie on the inspector's own background in either appearance.
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    table->setPalette(palette);
    table->viewport()->setAutoFillBackground(false);
    // An item view gets its mouse events on the viewport, so the filter sits there and not on the
    // table.
    table->viewport()->installEventFilter(this);
    // Kept so that sectionOf can compare addresses without calling into the table.
    m_viewports[section] = table->viewport();
    const int rowHeight = section == Assignts ? AssignmentRowHeight : LinkRowHeight;
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView* columns = table->horizontalHeader();
    // Qt's default minimum depends on the style and font and could be wider than the 24 pixel
    // delete column.
    columns->setMinimumSectionSize(8);
    if (section == Assignts) {
        table->setModel(m_assignmentModel);
        // A view does not own its delegates, so the table is made their parent.
        table->setItemDelegateForColumn(TIAssignmentTableModel::ResourceColumn, new TIResourceCellView(table));
        table->setItemDelegateForColumn(TIAssignmentTableModel::DeleteResourceColumn, new TIDeleteCellView(table));
        // The header has sections only once a model is set, so the per-column calls must follow
        // setModel.
        columns->setSectionResizeMode(TIAssignmentTableModel::ResourceColumn, QHeaderView::Stretch);
        columns->setSectionResizeMode(TIAssignmentTableModel::DeleteResourceColumn, QHeaderView::Fixed);
        columns->resizeSection(TIAssignmentTableModel::DeleteResourceColumn, 24);
    } else {
        TILinkTableModel* model = m_linkModels[section];
        table->setModel(model);
        // Link rows are edited in place, already when a cell becomes current. Assignment rows open
        // a popover instead.
        table->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                               | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        table->setItemDelegateForColumn(TILinkTableModel::WBSStringColumn, new TITextCellView(table));
        table->setItemDelegateForColumn(TILinkTableModel::TaskTitleColumn, new TITaskNameCellView(table));
        table->setItemDelegateForColumn(TILinkTableModel::ConnectColumn, new TIConnectionCellView(table));
        table->setItemDelegateForColumn(TILinkTableModel::DurationColumn, new TIDurationCellView(m_document, table));
        table->setItemDelegateForColumn(TILinkTableModel::DeleteColumn, new TIDeleteCellView(table));
        const std::pair<int, int> widths[] = {{TILinkTableModel::WBSStringColumn, 46},
                                              {TILinkTableModel::ConnectColumn, 62},
                                              {TILinkTableModel::DurationColumn, 74},
                                              {TILinkTableModel::DeleteColumn, 24}};
        // The fixed columns take 46 + 62 + 74 + 24 = 206 pixels and the title gets the rest: 94 in
        // a table 300 wide.
        for (const auto& [column, width] : widths) {
            columns->setSectionResizeMode(column, QHeaderView::Fixed);
            columns->resizeSection(column, width);
        }
        columns->setSectionResizeMode(TILinkTableModel::TaskTitleColumn, QHeaderView::Stretch);
        // A refused edit leaves its reason under the table until a change of data clears it.
        connect(model, &TILinkTableModel::editRefused, this, [this, section](const QString& why) { showError(section, why); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this, section] { showError(section, QString()); });
    }
    layout->addWidget(table);

    // Indexed by section, so the order must match the enum.
    static const char* const emptyTexts[] = {"No Predecessors", "No Successors", "No Resource"};
    auto* empty = new QLabel(tr(emptyTexts[section]), table->viewport());
    empty->setFont(ThemedPainting::systemFont(13));
    // The label lies over the viewport; clicks pass through it to the table.
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabels[section] = empty;

    auto* error = new QLabel(view->content());
    error->setFont(ThemedPainting::systemFont(11));
    error->setWordWrap(true);
    error->hide();
    m_errors[section] = error;
    layout->addWidget(error);

    auto* combo = new CBComboBox(view->content());
    m_combos[section] = combo;
    combo->setFont(ThemedPainting::systemFont(13));
    combo->lineEdit()->setPlaceholderText(section == Assignts ? tr("Assign a resource") : tr("Add a link"));
    // Long candidate titles do not widen the inspector.
    InspectorLooks::fitToColumn(combo);
    combo->setCurrentIndex(-1);
    combo->installEventFilter(this);
    // Otherwise Return could add the typed text as a row, and the rows would no longer match
    // m_candidates by index.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt emits activated only for the user's choice, so refilling or resetting the list adds
    // nothing to the plan.
    connect(combo, &QComboBox::activated, this, [this, combo](int index) { chooseCandidate(combo, index); });
    // Qt sends textEdited for typing but not for setText, so the text that complete puts in does
    // not call it again.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo](const QString& typed) { complete(combo, typed); });
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, combo] { chooseTyped(combo); });
    layout->addWidget(combo);
    // The section is as tall as its rows: extra height stays below it.
    layout->addStretch();
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return view;
}

// Finds the section of a combo, table or viewport by its address. Callers take -1 as not theirs
// and do nothing.
int TaskInspectorLinkSections::sectionOf(const QObject* object) const
{
    for (int s = 0; s < SectionCount; ++s) {
        if (object == m_combos[s] || object == m_tables[s] || object == m_viewports[s])
            return s;
    }
    return -1;
}

// Switches all lists to another item; a negative id means none. Called with the same id it still
// clears the typed text, the candidates and the errors, but leaves an open assignment popover
// alone.
void TaskInspectorLinkSections::setTaskID(qint64 id)
{
    if (id != m_taskID && m_popover)
        m_popover->close();
    m_taskID = id;
    m_linkModels[Prerequisites]->setTaskID(id);
    m_linkModels[Dependends]->setTaskID(id);
    m_assignmentModel->setTaskID(id);
    for (int s = 0; s < SectionCount; ++s) {
        // The id list and the combo's rows are emptied together, as a row is looked up by its
        // index.
        m_candidates[s].clear();
        m_combos[s]->clear();
        showError(static_cast<Section>(s), QString());
    }
    reload();
}

// Gathers requests: of three notifications in a row, the first queues a reload and the other two
// return at the flag. Qt drops the queued call if this object is destroyed first.
void TaskInspectorLinkSections::scheduleReload()
{
    if (m_reloadScheduled)
        return;
    m_reloadScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct reload in the meantime has cleared the flag, and then there is nothing left
            // to read.
            if (m_reloadScheduled)
                reload();
        },
        Qt::QueuedConnection);
}

// Reads the three tables anew and enables what suits the item. The combo lists are left alone;
// loadCandidates fills them when needed.
void TaskInspectorLinkSections::reload()
{
    // A reading now serves the one asked for later too.
    m_reloadScheduled = false;
    const Project* project = m_document->project();
    const TaskProtocolMTG* item = project ? project->taskFromIDInt(m_taskID) : nullptr;
    // Rows are loaded before the layout, which takes each height from the row count.
    m_linkModels[Prerequisites]->loadRows();
    m_linkModels[Dependends]->loadRows();
    m_assignmentModel->loadRows();
    for (int s = 0; s < SectionCount; ++s)
        layoutTable(static_cast<Section>(s));
    m_combos[Prerequisites]->setEnabled(item != nullptr);
    m_combos[Dependends]->setEnabled(item != nullptr);
    // Resources can be assigned to anything but a group.
    m_combos[Assignts]->setEnabled(item && !item->isGroup());
    // A group's assignments follow its items: no delete buttons.
    m_tables[Assignts]->setColumnHidden(TIAssignmentTableModel::DeleteResourceColumn, !item || item->isGroup());
}

// Fits the table's height to its rows: three links give 3 * 22 = 66 pixels, two assignments 2 * 38
// = 76, and no links one row of 22. Also run when the viewport is resized, to fit the empty text
// to the new width.
void TaskInspectorLinkSections::layoutTable(Section section)
{
    QTableView* table = m_tables[section];
    const int rows = table->model()->rowCount();
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    // An empty table keeps one row's height for the text over it.
    table->setFixedHeight(std::max(1, rows) * rowHeight);
    QLabel* empty = m_emptyLabels[section];
    empty->setVisible(rows == 0);
    if (rows == 0) {
        QPalette palette = empty->palette();
        // The colour is asked for at each layout rather than kept from the first.
        palette.setColor(QPalette::WindowText, ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor")));
        empty->setPalette(palette);
        empty->setGeometry(4, 0, table->viewport()->width() - 4, rowHeight);
    }
}

// Shows a reason under the section's table; an empty string hides the line.
void TaskInspectorLinkSections::showError(Section section, const QString& error)
{
    QLabel* label = m_errors[section];
    // isHidden tells whether the label itself was hidden, not whether it can be seen, so an error
    // inside a hidden parent still counts as shown and gets cleared.
    if (error.isEmpty() && label->isHidden())
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemedPainting::color(QStringLiteral("ControlViewErrorBorderColor")));
    label->setPalette(palette);
    label->setText(error);
    label->setVisible(!error.isEmpty());
}

QLabel* TaskInspectorLinkSections::emptyLabel(QTableView* table) const
{
    const int s = sectionOf(table);
    return s < 0 ? nullptr : m_emptyLabels[s];
}

// The error now shown for the table, or an empty string if its line is hidden or the table is not
// one of the three.
QString TaskInspectorLinkSections::errorText(QTableView* table) const
{
    const int s = sectionOf(table);
    return s < 0 || m_errors[s]->isHidden() ? QString() : m_errors[s]->text();
}

const std::vector<qint64>& TaskInspectorLinkSections::candidates(CBComboBox* combo) const
{
    // A static list, so the returned reference stays valid for an unknown combo.
    static const std::vector<qint64> none;
    const int s = sectionOf(combo);
    return s < 0 ? none : m_candidates[s];
}

// Fills the id list and the combo's rows in the same order, so that row n of the combo stands for
// entry n of the list. Without the item the list is empty.
void TaskInspectorLinkSections::loadCandidates(CBComboBox* combo)
{
    const int s = sectionOf(combo);
    const Project* project = m_document->project();
    if (s < 0 || !project)
        return;
    std::vector<qint64>& list = m_candidates[s];
    if (!project->taskFromIDInt(m_taskID))
        list.clear();
    else if (s == Prerequisites)
        list = LinkCandidates::predecessors(*project, m_taskID);
    else if (s == Dependends)
        list = LinkCandidates::successors(*project, m_taskID);
    else
        list = TaskInspectorLinkEdits::resourceCandidates(*project, m_taskID);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(list.size()));
    for (qint64 id : list) {
        if (s == Assignts) {
            const ResourcesProtocolGSME* resource = project->resourceFromID(id);
            // An id that finds nothing still gets a row: leaving it out would shift the later rows
            // against their ids.
            texts.append(resource ? resource->resourceTitle() : QString());
        } else {
            const TaskProtocolMTG* item = project->taskFromIDInt(id);
            texts.append(LinkCandidates::entryText(id, item ? item->title() : QString()));
        }
    }
    // Clearing and refilling would otherwise signal index changes as if a choice were being made.
    const QSignalBlocker blocker(combo);
    const QString typed = combo->lineEdit()->text();
    combo->clear();
    combo->addItems(texts);
    // Qt makes the first row current when an empty combo is filled; -1 keeps it from looking
    // chosen.
    combo->setCurrentIndex(-1);
    // Rebuilt while typing (on focus): what was typed stays.
    combo->lineEdit()->setText(typed);
}

// Adds the link or assignment behind a row, whether it was picked from the list or typed. An index
// outside the list does nothing, so a stale row cannot reach past its end.
void TaskInspectorLinkSections::chooseCandidate(CBComboBox* combo, int index)
{
    const int s = sectionOf(combo);
    if (s < 0 || index < 0 || index >= static_cast<int>(m_candidates[s].size()))
        return;
    // Copied out, because the list is rebuilt at the end.
    const qint64 chosen = m_candidates[s][static_cast<std::size_t>(index)];
    NotificationCenter& center = NotificationCenter::defaultCenter();
    TaskInspectorLinkEdits::Outcome outcome;
    if (s == Assignts) {
        outcome = TaskInspectorLinkEdits::assign(*m_document, m_taskID, chosen);
        center.post(Notifications::TTAssigned, QVariant(), m_document);
    } else {
        qint64 linkID = -1;
        outcome = TaskInspectorLinkEdits::addLink(*m_document, m_taskID, chosen, s == Prerequisites, &linkID);
        // linkID stays -1 unless addLink fills it in, so ChangeRelation is sent only with a real
        // link. The announcement after it goes out even if the link was refused.
        if (linkID >= 0)
            center.post(Notifications::ChangeRelation, linkID, m_document);
        center.post(s == Prerequisites ? TTPrerequisite : TTDependents, QVariant(), m_document);
    }
    reload();
    // Shown after the reload, since a link model's dataChanged clears the error line.
    showError(static_cast<Section>(s), outcome.error);
    // The list never offers what was just added.
    combo->lineEdit()->clear();
    loadCandidates(combo);
}

ResourceSettingsViewController* TaskInspectorLinkSections::resourceSettingsViewController() const
{
    return m_popover;
}

// Completes the typed text in place. If "Pa" leads to "Paint wall", the line reads "Paint wall"
// with the last 8 characters selected from position 2.
void TaskInspectorLinkSections::complete(CBComboBox* combo, const QString& typed)
{
    const int s = sectionOf(combo);
    const Project* project = m_document->project();
    if (s < 0 || !project || typed.isEmpty())
        return;
    const QString title = TaskInspectorLinkEdits::candidateCompletion(*project, m_candidates[s], typed, s == Assignts);
    // No match, or a title no longer than the typed text, leaves nothing to add.
    if (title.size() <= typed.size())
        return;
    // The typed part stays as typed; the rest is selected, so typing on
    // replaces it.
    QLineEdit* line = combo->lineEdit();
    line->setText(typed + title.mid(typed.size()));
    line->setSelection(static_cast<int>(typed.size()), static_cast<int>(title.size() - typed.size()));
}

// Return looks the typed text up among the candidates and goes on as for a picked row. Without a
// match the text stays for correction.
void TaskInspectorLinkSections::chooseTyped(CBComboBox* combo)
{
    const int s = sectionOf(combo);
    const Project* project = m_document->project();
    if (s < 0 || !project)
        return;
    const QString text = combo->lineEdit()->text();
    const int index = TaskInspectorLinkEdits::candidateNamed(*project, m_candidates[s], text, s == Assignts);
    if (index >= 0)
        chooseCandidate(combo, index);
}

DurationEffortSettingsViewController* TaskInspectorLinkSections::lagPopover() const
{
    return m_lagPopover;
}

// Opens a popover for the time buffer of one link, replacing an earlier one. It needs a
// CVDocument, so with another kind of document nothing opens.
void TaskInspectorLinkSections::openLagPopover(qint64 relationID, QWidget* anchor, const QRect& rect)
{
    auto* document = dynamic_cast<CVDocument*>(m_document);
    const Project* project = m_document->project();
    const Relation* link = project ? project->relation(relationID) : nullptr;
    if (!document || !link)
        return;
    if (m_lagPopover)
        m_lagPopover->deleteLater();
    m_lagPopover = new DurationEffortSettingsViewController(m_popoverParent);
    m_lagPopover->setDocument(document);
    m_lagPopover->setPropertyForChange(link->connectionTimeBuffer());
    // A link's buffer may be negative, unlike a duration or an effort.
    m_lagPopover->setCanBeMinus(true);
    m_lagPopover->setAnnouncement(Notifications::TTConnectBuffer);
    // Copied, since m_taskID can change while the popover is open; its edits stay with the item it
    // was opened for.
    const qint64 itemID = m_taskID;
    // Looked up at each count typed: an undo may have replaced the plan.
    m_lagPopover->setSetValue([this, itemID, relationID](double seconds) {
        TaskInspectorLinkEdits::setLagSeconds(*m_document, itemID, relationID, seconds);
    });
    // Only the rows are read again; the popover stays as it is.
    m_lagPopover->setReload([this] { reload(); });
    // Under the clicked button: a child placed there is the anchor.
    auto* spot = new QWidget(anchor);
    spot->setGeometry(rect);
    m_lagPopover->showRelativeTo(spot);
    // The spot serves only to place the popover. deleteLater keeps it until control is back in the
    // event loop.
    spot->deleteLater();
}

// Opens the settings of one assigned resource. Only a Task has them, so a click in the row of a
// milestone or a group opens nothing.
void TaskInspectorLinkSections::openAssignmentPopover(int row)
{
    const Project* project = m_document->project();
    const TaskProtocolMTG* item = project ? project->taskFromIDInt(m_taskID) : nullptr;
    const qint64 resourceID = m_assignmentModel->resourceID(row);
    if (!item || !item->isTask() || resourceID < 0)
        return;
    if (m_popover)
        m_popover->deleteLater();
    m_popover = new ResourceSettingsViewController(m_document, m_popoverParent);
    m_popover->setIDs(m_taskID, resourceID);
    // The rows are read again on closing, as the popover may have changed them.
    connect(m_popover, &ResourceSettingsViewController::popoverClosed, this, [this] { reload(); });
    QTableView* table = m_tables[Assignts];
    const QRect rowRect = table->visualRect(m_assignmentModel->index(row, 0));
    // The anchor is the whole row: top and height come from its first cell, the width from the
    // viewport.
    m_popover->popUp(table->viewport(), QRect(0, rowRect.top(), table->viewport()->width(), rowRect.height()));
}

// Sorts a left click by section and column. The position is in viewport coordinates, the same as
// indexAt and visualRect use.
void TaskInspectorLinkSections::clicked(Section section, const QPoint& position)
{
    QTableView* table = m_tables[section];
    const QModelIndex index = table->indexAt(position);
    if (!index.isValid())
        return;
    const QRect cell = table->visualRect(index);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (section == Assignts) {
        const qint64 resourceID = m_assignmentModel->resourceID(index.row());
        if (index.column() == TIAssignmentTableModel::DeleteResourceColumn) {
            // A click beside the button in the delete column does nothing: it neither deletes nor
            // opens the popover.
            if (!TIDeleteCellView::buttonRect(cell).contains(position))
                return;
            const TaskInspectorLinkEdits::Outcome outcome = TaskInspectorLinkEdits::unassign(*m_document, m_taskID, resourceID);
            center.post(TTDeleteResource, QVariant(), m_document);
            // Reloaded at once instead of waiting for the queued reload, so the error below
            // appears beside current rows.
            reload();
            showError(section, outcome.error);
        } else {
            openAssignmentPopover(index.row());
        }
        return;
    }
    // Read before the edit, as row numbers no longer fit once a link is gone. Clicks outside the
    // two buttons are left to the table's own editing.
    const qint64 linkID = m_linkModels[section]->relationID(index.row());
    if (index.column() == TILinkTableModel::DeleteColumn && TIDeleteCellView::buttonRect(cell).contains(position)) {
        const TaskInspectorLinkEdits::Outcome outcome = TaskInspectorLinkEdits::deleteLink(*m_document, m_taskID, linkID);
        center.post(TTDeleteConnect, QVariant(), m_document);
        reload();
        showError(section, outcome.error);
    } else if (index.column() == TILinkTableModel::DurationColumn
               && TIDurationCellView::buttonRect(cell).contains(position)) {
        // The button's rectangle goes along with the viewport it is measured in, so the popover
        // can be placed there.
        emit lagPopoverRequested(linkID, table->viewport(), TIDurationCellView::buttonRect(cell));
    }
}

// Turns mouse releases on a viewport into clicks, refits a table when it is resized, and loads a
// combo's candidates on focus or on a press that finds the list closed. With the list open a press
// must not rebuild it, or the rows would change under the pointer. Events are passed on, so the
// widgets still act on them.
bool TaskInspectorLinkSections::eventFilter(QObject* watched, QEvent* event)
{
    const int s = sectionOf(watched);
    if (s >= 0 && watched == m_viewports[s]) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                clicked(static_cast<Section>(s), mouse->position().toPoint());
        } else if (event->type() == QEvent::Resize) {
            // This sets the table's height from within a resize; it settles because setting the
            // same height again changes nothing.
            layoutTable(static_cast<Section>(s));
        }
    } else if (s >= 0 && watched == m_combos[s]) {
        // Built when the list is about to be used, so it is never stale.
        if (event->type() == QEvent::FocusIn
            || (event->type() == QEvent::MouseButtonPress && !m_combos[s]->isPopUpOpen()))
            loadCandidates(m_combos[s]);
    }
    return QObject::eventFilter(watched, event);
}

// Starts listening and reads the rows at once, since changes made before that were not heard.
void TaskInspectorLinkSections::addNotification()
{
    m_handlers->add();
    reload();
}

// Stops this object's handlers and those of an open assignment popover. The destructor calls it
// too, so it may run twice.
void TaskInspectorLinkSections::removeNotifications()
{
    m_handlers->remove();
    if (m_popover)
        m_popover->removeNotifications();
}
