#include "OutlineViewHideableOutline.h"

#include "ChartSizes.h"
#include "GantTableCellDelegate.h"
#include "GantaTableModel.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "OutlineEdits.h"
#include "OutlinePopovers.h"
#include "Pasteboard.h"
#include "PositionObject.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QIcon>
#include <QToolTip>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

const QString OutlineViewHideableOutline::ColumnStateKey = QStringLiteral("CVNSOtlineViewState");

namespace {

// What Copy and Cut in the plan leave on the pasteboard: its presence alone
// says that items were copied or cut (the receiver checks what it holds).
const QString TaskCopyType = PasteboardTypes::CVTaskCopyType;

int columnForIdentifier(const QString& identifier)
{
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column) {
        if (GantaTableModel::columnIdentifier(column) == identifier)
            return column;
    }
    return -1;
}

// Sets the flag for the guard's lifetime and puts the old value back.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// The groups' disclosure triangles are the images the chart's group rows
// use, and the current row has no focus frame of its own: the rows show
// the selection as the chart does, and the style's frame would lay faint
// lines and a shade over whichever row is current. Everything else is the
// application's style.
class OutlineStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect)
            return;
        if (element != PE_IndicatorBranch || !(option->state & State_Children)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        GantTableCellDelegate::paintDisclosure(painter, option->rect, option->state & State_Open);
    }
};

} // namespace

OutlineViewHideableOutline::OutlineViewHideableOutline(GantaTableModel* model, QWidget* parent,
                                                       ColumnLayout columns)
    : QTreeView(parent)
    , m_model(model)
    , m_delegate(new GantTableCellDelegate(model, this))
    , m_commands(std::make_unique<GanttViewCommands>(model->document(), model->rowOrganaizer(), this))
    , m_handlers(model->document())
{
    m_columnLayout = columns;
    FlagGuard restoring(m_restoring);
    auto* style = new OutlineStyle;
    style->setParent(this);
    setStyle(style);
    setModel(model);
    setItemDelegate(m_delegate);
    // Every row is as high as the chart's rows: the view lays out 10,000
    // rows without asking each one.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed);
    setAlternatingRowColors(true);
    setAllColumnsShowFocus(true);
    setTreePosition(GantaTableModel::TitleColumn);
    // The notes cell under the pointer shows its mark.
    viewport()->setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // Rows are reordered by dragging them between other rows.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    QHeaderView* head = header();
    // Level with the chart's time-scale header.
    head->setFixedHeight(static_cast<int>(ChartSizes::headerHeight));
    // The stored widths are the ones the user gave, not a stretched last one.
    head->setStretchLastSection(false);
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    // The id and the outline number stand left of the titles.
    head->moveSection(head->visualIndex(GantaTableModel::UniqueIDColumn), 0);
    head->moveSection(head->visualIndex(GantaTableModel::WBSNumberColumn), 1);
    static const std::pair<int, int> widths[] = {
        {GantaTableModel::UniqueIDColumn, 40},   {GantaTableModel::WBSNumberColumn, 80},
        {GantaTableModel::TitleColumn, 220},     {GantaTableModel::StartColumn, 120},
        {GantaTableModel::EndColumn, 120},       {GantaTableModel::DurationColumn, 100},
        {GantaTableModel::EffortColumn, 100},     {GantaTableModel::CompletedColumn, 80},
        {GantaTableModel::TaskCostColumn, 90},   {GantaTableModel::PrerequisiteColumn, 120},
        {GantaTableModel::DependentsColumn, 120}, {GantaTableModel::AssignedColumn, 120},
        {GantaTableModel::EffortDoneColumn, 100}, {GantaTableModel::RemainingEffortColumn, 110},
        {GantaTableModel::TotalTaskCostColumn, 110}, {GantaTableModel::ResourceCostColumn, 100},
        {GantaTableModel::NotesColumn, 160}};
    for (const auto& [column, width] : widths)
        head->resizeSection(column, width);
    buildColumnMenu();
    restoreColumnState();

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &OutlineViewHideableOutline::saveTableColumns);
    connect(head, &QHeaderView::sectionMoved, this, [this] { scheduleSave(); });
    connect(head, &QHeaderView::sectionResized, this, [this] { scheduleSave(); });
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(head, &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& at) { m_columnMenu->popup(header()->mapToGlobal(at)); });
    // A click on the header clears the selection; a double click also fits
    // the column.
    connect(head, &QHeaderView::sectionClicked, this, [this] {
        NotificationCenter::defaultCenter().post(Notifications::SelectTask, QVariantList(), m_model->document());
    });
    connect(head, &QHeaderView::sectionDoubleClicked, this, [this](int column) { sizeToFitColumn(column, true); });

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { mirrorToChart(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { mirrorToChart(index, false); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        reloadExpandents();
        selectItems();
        if (m_fitDatesWhenFilled)
            fitDateColumns();
        // Added rows may bring a longer id, outline number or sum.
        fitNumberColumns();
    });
    connect(model, &GantaTableModel::chartCollapseChanged, this, [this](const QModelIndex& group, bool collapsed) {
        m_applying = true;
        setExpanded(group, !collapsed);
        m_applying = false;
    });
    connect(model, &GantaTableModel::chartSelectionChanged, this, [this] { selectItems(); });
    // Undoing a collapse gives the same rows with other flags.
    connect(model, &GantaTableModel::rowsReread, this, [this] { reloadExpandents(); });
    connect(model, &GantaTableModel::rowRevealRequested, this, &OutlineViewHideableOutline::revealRow);
    connect(model, &GantaTableModel::editRefused, this, &OutlineViewHideableOutline::showMessage);
    connect(m_delegate, &GantTableCellDelegate::textRefused, this,
            [this](QWidget*, const QString& message) { m_lastMessage = message; });
    connect(m_delegate, &GantTableCellDelegate::titleReturned, this, &OutlineViewHideableOutline::addTaskBelow);
    connect(m_delegate, &GantTableCellDelegate::titleArrowed, this, &OutlineViewHideableOutline::moveTitleEditor);
    m_handlers.on(Notifications::PDidNewTask, [this](const Notification& n) {
        if (n.object().isValid())
            editNewTask(n.object().toLongLong());
    });
    // Undo and redo (and a revert, announced as they are) put other
    // settings in place of those observed.
    for (const QString& name : {Notifications::PDidUndo, Notifications::PDidRedo})
        m_handlers.on(name, [this](const Notification&) { followSettings(); });
    m_handlers.add();
    reloadExpandents();
    connect(head, &QHeaderView::sectionResized, this, &OutlineViewHideableOutline::keepMinimumWidth);
    // The dates are as wide as the time of day makes them: fitted when the
    // plan opens and whenever the time of day is switched.
    fitDateColumns();
    fitNumberColumns();
    followSettings();
}

void OutlineViewHideableOutline::followSettings()
{
    ProjectDocument* document = m_model->document();
    ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    if (!settings)
        return;
    // A second registration on the same settings is ignored; settings that
    // were replaced took theirs with them.
    settings->addSafeObserver(this, ObservedKeys::timeOfDay, KeyValueObservingOptionNew,
                              [this](const KeyValueChange&) { showTimeOfDay(); });
    showTimeOfDay();
}

void OutlineViewHideableOutline::showTimeOfDay()
{
    const ProjectSettings* settings = m_model->document() ? m_model->document()->projectSettings() : nullptr;
    const bool shown = GantaTableModel::showsTimeOfDay(settings);
    if (m_timeOfDayShown == shown)
        return;
    const bool first = !m_timeOfDayShown.has_value();
    m_timeOfDayShown = shown;
    if (first)
        return;
    viewport()->update();
    fitDateColumns();
}

void OutlineViewHideableOutline::fitDateColumns()
{
    if (m_columnLayout == ColumnLayout::ReadOnly)
        return;
    // The chart may lay its rows out after the outline is made: the dates
    // are fitted once they are there.
    m_fitDatesWhenFilled = m_model->rowCount() == 0;
    if (m_fitDatesWhenFilled)
        return;
    for (int column : {GantaTableModel::StartColumn, GantaTableModel::EndColumn}) {
        if (!isColumnHidden(column))
            sizeToFitColumn(column, false);
    }
}

// Columns whose widest text is found without measuring every row.
constexpr int numberColumns[] = {GantaTableModel::UniqueIDColumn, GantaTableModel::WBSNumberColumn,
                                 GantaTableModel::TaskCostColumn, GantaTableModel::TotalTaskCostColumn,
                                 GantaTableModel::ResourceCostColumn};

void OutlineViewHideableOutline::fitNumberColumns()
{
    if (m_columnLayout == ColumnLayout::ReadOnly)
        return;
    // Only ever wider: a width the user gave stays, and nothing is stored,
    // as the next plan may be a small one.
    for (int column : numberColumns)
        fitNumberColumn(column);
}

bool OutlineViewHideableOutline::fitNumberColumn(int column)
{
    if (std::find(std::begin(numberColumns), std::end(numberColumns), column) == std::end(numberColumns)
        || isColumnHidden(column))
        return false;
    const QString widest = m_model->widestNumberText(column);
    if (widest.isEmpty())
        return false;
    // The cell keeps 4 pixels a side around its text; a little more so that
    // rounding never cuts the last digit.
    const int needed = fontMetrics().horizontalAdvance(widest) + 8 + 4;
    if (header()->sectionSize(column) >= needed)
        return false;
    FlagGuard restoring(m_restoring);
    header()->resizeSection(column, needed);
    return true;
}

void OutlineViewHideableOutline::keepMinimumWidth(int column, int, int width)
{
    const auto found = m_minimumWidths.find(column);
    if (found != m_minimumWidths.end() && width < found->second && !header()->isSectionHidden(column))
        header()->resizeSection(column, found->second);
}

OutlineViewHideableOutline::~OutlineViewHideableOutline()
{
    // Only the document's settings of now can hold the registration: those
    // it replaced went with theirs.
    ProjectDocument* document = m_model->document();
    if (ProjectSettings* settings = document ? document->projectSettings() : nullptr)
        settings->removeSafeObserver(this, ObservedKeys::timeOfDay);
    // An open notes popover stores its text before the view goes.
    if (m_popover)
        m_popover->close();
    if (m_saveTimer.isActive())
        saveTableColumns();
}

void OutlineViewHideableOutline::reloadExpandents()
{
    const Project* project = m_model->document() ? m_model->document()->project() : nullptr;
    if (!project)
        return;
    m_applying = true;
    // Parents before children: the rows come in outline order.
    std::vector<QModelIndex> stack{QModelIndex()};
    while (!stack.empty()) {
        const QModelIndex parent = stack.back();
        stack.pop_back();
        const int count = m_model->rowCount(parent);
        for (int row = 0; row < count; ++row) {
            const QModelIndex child = m_model->index(row, 0, parent);
            if (!m_model->hasChildren(child))
                continue;
            const Group* group = TaskProtocolMTG::asGroup(m_model->itemOf(child));
            const bool open = !group || !group->collapsedInUI();
            setExpanded(child, open);
            stack.push_back(child);
        }
    }
    m_applying = false;
}

void OutlineViewHideableOutline::setColumnShown(int column, bool shown)
{
    if (column == GantaTableModel::TitleColumn || column < 0 || column >= GantaTableModel::ColumnCount)
        return;
    // Set by the program, not by the user: nothing is written.
    FlagGuard restoring(m_restoring);
    setColumnHidden(column, !shown);
    if (shown)
        fitNumberColumn(column);
    if (m_columnMenu) {
        for (QAction* action : m_columnMenu->actions()) {
            if (action->data().toInt() == column)
                action->setChecked(shown);
        }
    }
}

void OutlineViewHideableOutline::showAllColumns()
{
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column)
        setColumnShown(column, true);
}

void OutlineViewHideableOutline::showDefaultColumns()
{
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column)
        setColumnShown(column, column == GantaTableModel::UniqueIDColumn || column == GantaTableModel::WBSNumberColumn
                                   || column == GantaTableModel::NotesColumn);
}

void OutlineViewHideableOutline::buildColumnMenu()
{
    m_columnMenu = new QMenu(this);
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column) {
        QAction* action = m_columnMenu->addAction(m_model->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(true);
        action->setData(column);
        if (column == GantaTableModel::TitleColumn) {
            // Shown, never hidden.
            action->setEnabled(false);
            continue;
        }
        connect(action, &QAction::triggered, this, [this, column] { toggleColumn(column); });
    }
}

void OutlineViewHideableOutline::restoreColumnState()
{
    FlagGuard restoring(m_restoring);
    const UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.contains(ColumnStateKey)) {
        showDefaultColumns();
        return;
    }
    const QList<QVariantMap> state = defaults.arrayOfDictionariesForKey(ColumnStateKey);
    // A stored value that is no list of columns: every column stays shown.
    if (state.isEmpty()) {
        showAllColumns();
        return;
    }
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column)
        setColumnShown(column, false);
    QHeaderView* head = header();
    std::set<int> placed;
    int visual = 0;
    for (const QVariantMap& entry : state) {
        const int column = columnForIdentifier(entry.value(QStringLiteral("title")).toString());
        if (column < 0 || !placed.insert(column).second)
            continue;
        setColumnShown(column, true);
        const double width = entry.value(QStringLiteral("width")).toDouble();
        if (std::isfinite(width) && width >= 1.0)
            head->resizeSection(column, static_cast<int>(std::lround(std::min(width, 5000.0))));
        head->moveSection(head->visualIndex(column), visual++);
    }
}

void OutlineViewHideableOutline::saveTableColumns()
{
    m_saveTimer.stop();
    if (m_columnLayout == ColumnLayout::ReadOnly)
        return;
    const QHeaderView* head = header();
    QList<QVariantMap> state;
    for (int visual = 0; visual < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (column < 0 || head->isSectionHidden(column))
            continue;
        state.append(QVariantMap{{QStringLiteral("title"), GantaTableModel::columnIdentifier(column)},
                                 {QStringLiteral("width"), static_cast<double>(head->sectionSize(column))}});
    }
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setArrayOfDictionaries(ColumnStateKey, state);
    defaults.synchronize();
}

void OutlineViewHideableOutline::scheduleSave()
{
    // A drag of a column's edge resizes it many times: written once after.
    if (!m_restoring)
        m_saveTimer.start();
}

void OutlineViewHideableOutline::toggleColumn(int column)
{
    if (column == GantaTableModel::TitleColumn || column < 0 || column >= GantaTableModel::ColumnCount)
        return;
    const bool show = isColumnHidden(column);
    setColumnShown(column, show);
    if (!show) {
        saveTableColumns();
        return;
    }
    {
        FlagGuard restoring(m_restoring);
        header()->moveSection(header()->visualIndex(column), header()->count() - 1);
    }
    // The column the user asked for shows its cells whole (dates too, with
    // the time of day), at the right end, where a narrow outline scrolls to
    // it. Fitting stores the columns.
    sizeToFitColumn(column, true);
    // Ids and sums as wide as their widest value, in view or not.
    if (fitNumberColumn(column))
        saveTableColumns();
    scrollToColumn(column);
}

void OutlineViewHideableOutline::scrollToColumn(int column)
{
    // The scroll range follows the new column at once, not at the next layout.
    updateGeometries();
    const QHeaderView* head = header();
    QScrollBar* bar = horizontalScrollBar();
    const int left = head->sectionPosition(column);
    const int right = left + head->sectionSize(column);
    int value = bar->value();
    if (right > value + viewport()->width())
        value = right - viewport()->width();
    // A column wider than the view shows its start.
    value = std::min(value, left);
    bar->setValue(value);
}

void OutlineViewHideableOutline::sizeToFitColumn(int column, bool withTitle)
{
    if (column < 0 || column >= GantaTableModel::ColumnCount)
        return;
    int width = 30;
    if (withTitle) {
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        width = std::max(width, header()->fontMetrics().horizontalAdvance(title) + 10 + 16);
    }
    int content = sizeHintForColumn(column);
    const bool dates = column == GantaTableModel::StartColumn || column == GantaTableModel::EndColumn;
    // A date cell also makes room for its field's calendar button, so the
    // date shows whole when the field opens.
    if (dates)
        content += 3 + 28;
    const int fitted = std::max(width, content);
    // Dates are never cut: the column keeps at least its fitted width.
    if (dates)
        m_minimumWidths[column] = fitted - 1;
    header()->resizeSection(column, fitted);
    saveTableColumns();
}

void OutlineViewHideableOutline::revealRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A row inside a closed group shows as that group: the tree view's own
    // scrolling would open the groups above it, folding back open what a
    // collapse has just closed.
    QModelIndex shown = index;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        if (!isExpanded(parent))
            shown = parent;
    }
    // The outline follows the chart up or down, while how far it is
    // scrolled sideways stays the user's.
    const int sideways = horizontalScrollBar()->value();
    scrollTo(shown);
    horizontalScrollBar()->setValue(sideways);
}

void OutlineViewHideableOutline::mirrorToChart(const QModelIndex& index, bool expanded)
{
    if (m_applying)
        return;
    RowOrganaizer* rows = m_model->rowOrganaizer();
    const Group* group = TaskProtocolMTG::asGroup(m_model->itemOf(index));
    if (!rows || !group || group->collapsedInUI() == !expanded)
        return;
    const int row = rows->rowForTask(group->uniqueID());
    if (row < 0)
        return;
    // The flag is stored with the plan: a fold is one undo step, as the
    // chart's button is, so undoing an earlier edit does not fold the rows.
    // A key that opens a whole branch folds many groups: one step, and the
    // rows are laid out once, when the key is done.
    if (!m_keyFolds.has_value()) {
        rows->foldAsUndoStep(group->uniqueID(), [rows, row] {
            rows->collapseUncollapseGroup(row);
            rows->scaleReBuildAllRows();
            rows->reBuildConnections();
            return true;
        });
        return;
    }
    ProjectDocument* document = m_model->document();
    if (Project* project = document ? document->project() : nullptr)
        project->setLastTaskEditedID(group->uniqueID());
    if (!*m_keyFolds)
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), document);
    rows->collapseUncollapseGroup(row);
    m_keyFolds = true;
}

void OutlineViewHideableOutline::endKeyFolds()
{
    const bool folded = m_keyFolds.value_or(false);
    m_keyFolds.reset();
    RowOrganaizer* rows = m_model->rowOrganaizer();
    if (!folded || !rows)
        return;
    rows->scaleReBuildAllRows();
    rows->reBuildConnections();
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerMoveBufferProjectToList, QVariant(),
                                             m_model->document());
}

void OutlineViewHideableOutline::selectItems()
{
    ProjectDocument* document = m_model->document();
    const ProjectOrganizer* organizer = document ? document->projectOrganizer() : nullptr;
    if (!organizer || !selectionModel())
        return;
    // Runs of rows under one parent become one range each: a range per row
    // of thousands of selected items is slow to build and to let go.
    struct Row {
        QModelIndex parent;
        QModelIndex index;
    };
    std::vector<Row> rows;
    rows.reserve(organizer->selectedTaskID.size());
    for (qint64 id : organizer->selectedTaskID) {
        const QModelIndex index = m_model->indexForTask(id);
        if (index.isValid())
            rows.push_back({index.parent(), index});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.parent != b.parent ? a.parent < b.parent : a.index.row() < b.index.row();
    });
    QItemSelection selection;
    const int lastColumn = GantaTableModel::ColumnCount - 1;
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1].parent == rows[first].parent
               && rows[last + 1].index.row() <= rows[last].index.row() + 1)
            ++last;
        selection.append(QItemSelectionRange(rows[first].index, rows[last].index.siblingAtColumn(lastColumn)));
        first = last + 1;
    }
    m_applying = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    followCurrentRow();
    m_applying = false;
}

void OutlineViewHideableOutline::followCurrentRow()
{
    // The document's current row (else its last selected item) is the
    // view's current row too: the arrow keys go on from it. A rebuilt tree
    // has none, and the view would take its first row when it next gets
    // the focus (back from the context menu, say).
    const ProjectOrganizer* organizer = m_model->document() ? m_model->document()->projectOrganizer() : nullptr;
    const RowOrganaizer* rows = m_model->rowOrganaizer();
    if (!organizer || state() == EditingState)
        return;
    QModelIndex row;
    if (const std::optional<qint64> tapped = rows ? rows->lastTapedTaskID() : std::nullopt)
        row = m_model->indexForTask(*tapped);
    if (!row.isValid() && !organizer->selectedTaskID.empty())
        row = m_model->indexForTask(organizer->selectedTaskID.back());
    const QModelIndex current = currentIndex();
    if (!row.isValid() || (current.isValid() && current.row() == row.row() && current.parent() == row.parent()))
        return;
    // The chart decides what is scrolled into view (Select All makes the
    // last row the current one).
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(
        row.siblingAtColumn(current.isValid() ? current.column() : GantaTableModel::TitleColumn),
        QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
}

void OutlineViewHideableOutline::selectAll()
{
    // The row organiser owns the selection and hands it back to the rows.
    m_commands->runEditCommand(EditCommand::SelectAll);
}

void OutlineViewHideableOutline::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (m_applying || !selectionModel())
        return;
    // The user's selection goes to the row organiser, which owns it.
    QVariantList ids;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        ids.append(m_model->taskIdOf(index));
    // The row the user went to is where the chart's Shift-click ranges and
    // its Paste start from.
    RowOrganaizer* rows = m_model->rowOrganaizer();
    const qint64 current = m_model->taskIdOf(currentIndex());
    if (rows && current >= 0 && selectionModel()->isRowSelected(currentIndex().row(), currentIndex().parent()))
        rows->setLastTapedRow(rows->rowForTask(current));
    m_applying = true;
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, ids, m_model->document());
    m_applying = false;
}

void OutlineViewHideableOutline::showMessage(const QModelIndex& index, const QString& message)
{
    m_lastMessage = message;
    const QRect cell = visualRect(index);
    QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), message, viewport(), cell);
}

qint64 OutlineViewHideableOutline::anchorTask() const
{
    ProjectDocument* document = m_model->document();
    const ProjectOrganizer* organizer = document ? document->projectOrganizer() : nullptr;
    if (organizer && !organizer->selectedTaskID.empty())
        return organizer->selectedTaskID.back();
    return -1;
}

void OutlineViewHideableOutline::addTaskBelow()
{
    // The Gantt view's receiver adds the task after the selection and
    // announces it; its title then opens here.
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2u, m_model->document());
}

void OutlineViewHideableOutline::editNewTask(qint64 taskID)
{
    // After the command that made the row has finished, as the old editor
    // may still be closing.
    QTimer::singleShot(0, this, [this, taskID] {
        const QModelIndex title = m_model->indexForTask(taskID, GantaTableModel::TitleColumn);
        if (!title.isValid())
            return;
        // Inside a group closed in the chart the row stays hidden, unedited.
        for (QModelIndex parent = title.parent(); parent.isValid(); parent = parent.parent()) {
            if (!isExpanded(parent))
                return;
        }
        // The new row alone, whatever modifier is held as it comes.
        selectionModel()->setCurrentIndex(title, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(title);
        edit(title);
    });
}

void OutlineViewHideableOutline::moveTitleEditor(QWidget* editor, const QPersistentModelIndex& from, bool up, int caret)
{
    if (!from.isValid())
        return;
    const QModelIndex row = QModelIndex(from).siblingAtColumn(GantaTableModel::TitleColumn);
    const QModelIndex target = up ? indexAbove(row) : indexBelow(row);
    // Above the first row and below the last the field stays as it is.
    if (!target.isValid())
        return;
    const QPersistentModelIndex title(target.siblingAtColumn(GantaTableModel::TitleColumn));
    // The title typed so far is stored first, an undo step of its own.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!title.isValid())
        return;
    selectionModel()->setCurrentIndex(title, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(title);
    edit(title);
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(title))) {
        line->deselect();
        line->setCursorPosition(std::min(caret, static_cast<int>(line->text().size())));
    }
}

void OutlineViewHideableOutline::copySelection()
{
    // The Gantt view's receiver copies the selection, which follows the
    // outline's, exactly as for the chart's Copy.
    if (ProjectDocument* document = m_model->document())
        NotificationCenter::defaultCenter().post(Notifications::WillCopyTasks, QVariant(), document);
}

void OutlineViewHideableOutline::cutSelection()
{
    if (ProjectDocument* document = m_model->document())
        NotificationCenter::defaultCenter().post(Notifications::WillCutTasks, QVariant(), document);
}

void OutlineViewHideableOutline::paste()
{
    ProjectDocument* document = m_model->document();
    const QMimeData* data = Pasteboard::general().mimeData();
    if (!document || !data)
        return;
    const qint64 anchor = anchorTask();
    if (anchor >= 0 && data->hasFormat(TaskCopyType)) {
        // Items go where the user says, around the selected row, as in the chart.
        QMenu menu(this);
        m_commands->addPastePlaces(menu, anchor);
        m_commands->runMenu(menu, QCursor::pos());
        return;
    }
    // Text (one task per line) follows the selected row; without one
    // everything goes to the end. The receiver reads the pasteboard itself.
    if (data->hasFormat(TaskCopyType) || data->hasText())
        m_commands->post(
            Notifications::MoveCopyInPosition,
            PositionObject{anchor < 0 ? PastePosition::AfterNoRow : PastePosition::After, anchor}.toVariant());
}

void OutlineViewHideableOutline::runEditCommand(EditCommand command)
{
    switch (command) {
    case EditCommand::Paste:
        paste();
        break;
    default:
        m_commands->runEditCommand(command);
        break;
    }
}

QItemSelectionModel::SelectionFlags OutlineViewHideableOutline::selectionCommand(const QModelIndex& index,
                                                                                 const QEvent* event) const
{
    // The secondary button's release selects nothing: below the rows it
    // would clear the selection the context menu was opened on.
    if (event && event->type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton)
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

void OutlineViewHideableOutline::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (!m_model->document())
        return;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key: on the selection as it stands, under the current row.
        const QRect row = visualRect(currentIndex());
        if (row.isValid() && viewport()->rect().intersects(row))
            at = viewport()->mapToGlobal(row.bottomLeft());
    } else {
        // The clicked item becomes the selection (and the row pasted around)
        // before the menu asks about it; below the last row the selection stays.
        const QModelIndex index = indexAt(event->pos());
        const qint64 id = m_model->taskIdOf(index);
        if (index.isValid() && id >= 0)
            m_commands->post(Notifications::SelectTask, QVariantList{id});
    }
    QMenu menu(this);
    fillContextMenu(menu);
    m_commands->runMenu(menu, at);
}

OutlinePopover* OutlineViewHideableOutline::openPopover(const QModelIndex& index)
{
    const TaskProtocolMTG* item = m_model->itemOf(index);
    const int column = index.column();
    if (!item || (column != GantaTableModel::AssignedColumn && column != GantaTableModel::NotesColumn))
        return nullptr;
    // A group's resources follow its items: its cell opens nothing.
    if (column == GantaTableModel::AssignedColumn && item->isGroup())
        return nullptr;
    if (m_popover)
        m_popover->close();
    OutlinePopover* popover = nullptr;
    if (column == GantaTableModel::AssignedColumn)
        popover = new AssignedPopover(m_model->document(), item->uniqueID(), this);
    else
        popover = new NotesPopover(m_model->document(), item->uniqueID(), this);
    popover->setModel(m_model);
    connect(popover, &OutlinePopover::changed, m_model, &GantaTableModel::refreshTask);
    m_popover = popover;
    const QRect cell = visualRect(index);
    popover->popUp(QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size()),
                   column == GantaTableModel::NotesColumn);
    if (auto* notes = qobject_cast<NotesPopover*>(popover))
        notes->editor()->setFocus();
    return popover;
}

bool OutlineViewHideableOutline::event(QEvent* event)
{
    // The outline's own Paste wins over the window's while it has the keys:
    // it also takes plain text.
    if (event->type() == QEvent::ShortcutOverride && state() != EditingState) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) {
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

void OutlineViewHideableOutline::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState) {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            addTaskBelow();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            copySelection();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            cutSelection();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            paste();
            event->accept();
            return;
        }
    }
    const QPersistentModelIndex before = currentIndex();
    m_keyFolds = false;
    QTreeView::keyPressEvent(event);
    endKeyFolds();
    // A row reached with the keys is brought into view in the chart as well.
    if (state() != EditingState && currentIndex().isValid()
        && (currentIndex().row() != before.row() || currentIndex().parent() != before.parent())) {
        const qint64 id = m_model->taskIdOf(currentIndex());
        if (id >= 0)
            NotificationCenter::defaultCenter().post(Notifications::MoveRowToVisibleRect, id, m_model->document());
    }
}

QModelIndex OutlineViewHideableOutline::nextEditableCell(const QModelIndex& from, bool forward) const
{
    const QHeaderView* head = header();
    const int step = forward ? 1 : -1;
    QModelIndex row = from;
    int visual = head->visualIndex(from.column()) + step;
    // The title is editable in every row, so at most one more row is looked at.
    for (int rowsSeen = 0; row.isValid() && rowsSeen < 3; ++rowsSeen) {
        for (; visual >= 0 && visual < head->count(); visual += step) {
            const int column = head->logicalIndex(visual);
            if (head->isSectionHidden(column))
                continue;
            const QModelIndex cell = row.siblingAtColumn(column);
            if (m_model->flags(cell) & Qt::ItemIsEditable)
                return cell;
        }
        row = forward ? indexBelow(row) : indexAbove(row);
        visual = forward ? 0 : head->count() - 1;
    }
    return QModelIndex();
}

void OutlineViewHideableOutline::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTreeView::closeEditor(editor, hint);
        return;
    }
    // Tab goes to the next cell that can be typed in, in the columns' shown
    // order, then on to the next row.
    const QPersistentModelIndex from = currentIndex();
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex next = from.isValid() ? nextEditableCell(from, hint == QAbstractItemDelegate::EditNextItem)
                                            : QModelIndex();
    if (!next.isValid())
        return;
    setCurrentIndex(next);
    scrollTo(next);
    edit(next);
}

void OutlineViewHideableOutline::mousePressEvent(QMouseEvent* event)
{
    m_dragged = false;
    m_pressed = indexAt(event->position().toPoint());
    QTreeView::mousePressEvent(event);
}

void OutlineViewHideableOutline::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // The end of a drag of rows is no click.
    const bool dragged = m_dragged;
    m_dragged = false;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (dragged || event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !index.isValid()
        || index != m_pressed)
        return;
    if (index.column() == GantaTableModel::AssignedColumn || index.column() == GantaTableModel::NotesColumn) {
        openPopover(index);
        return;
    }
    // One click on a cell that takes typing starts the edit; a click beside
    // a title (its disclosure triangle) does not.
    if (state() != EditingState && (m_model->flags(index) & Qt::ItemIsEditable)
        && visualRect(index).contains(event->position().toPoint())) {
        setCurrentIndex(index);
        edit(index);
    }
}

void OutlineViewHideableOutline::mouseMoveEvent(QMouseEvent* event)
{
    setHoveredCell(indexAt(event->position().toPoint()));
    QTreeView::mouseMoveEvent(event);
}

bool OutlineViewHideableOutline::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
        setHoveredCell(QModelIndex());
    return QTreeView::viewportEvent(event);
}

void OutlineViewHideableOutline::setHoveredCell(const QModelIndex& index)
{
    const QModelIndex before = m_delegate->hoveredIndex();
    if (before == index)
        return;
    m_delegate->setHoveredIndex(index);
    // Only the notes cells show what is under the pointer.
    for (const QModelIndex& cell : {before, index}) {
        if (cell.isValid() && cell.column() == GantaTableModel::NotesColumn)
            viewport()->update(visualRect(cell));
    }
}

void OutlineViewHideableOutline::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                             const QList<int>& roles)
{
    // An open editor takes the new value through the tree view's own path.
    // Otherwise, rows are all as high as the chart's and gain or lose
    // children only in a new tree: the tree view's measuring of each changed
    // row (a re-dated chain changes thousands) and its look at their children
    // are left out, and the changed rows in view repaint. The first row
    // still measures when the chart's row height changed, which sets the
    // height of all.
    const RowOrganaizer* rows = m_model->rowOrganaizer();
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != bottomRight.parent()
        || state() == EditingState || !uniformRowHeights()
        || (topLeft.row() == 0 && !topLeft.parent().isValid() && rows
            && rowHeight(topLeft) != std::max(1, static_cast<int>(rows->rowHeight())))) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (!isVisible())
        return;
    // Of the changed siblings only those in view repaint: the rows between
    // the top and the bottom row in view in outline order. A re-dated chain
    // changes rows far above and below, and the groups around them.
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return;
    const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1));
    const int firstShown = m_model->outlinePosition(top);
    const int lastShown = bottom.isValid() ? m_model->outlinePosition(bottom) : std::numeric_limits<int>::max();
    const QModelIndex parent = topLeft.parent();
    // Siblings come in outline order: the first at or after a place.
    const auto firstRowFrom = [&](int place) {
        int low = topLeft.row();
        int high = bottomRight.row() + 1;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (m_model->outlinePosition(m_model->index(middle, 0, parent)) < place)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    const int firstRow = firstRowFrom(firstShown);
    const int lastRow = lastShown == std::numeric_limits<int>::max() ? bottomRight.row() : firstRowFrom(lastShown + 1) - 1;
    if (firstRow > lastRow)
        return;
    // None shows when a group above them is collapsed.
    const QRect first = visualRect(m_model->index(firstRow, GantaTableModel::TitleColumn, parent));
    const QRect last = visualRect(m_model->index(lastRow, GantaTableModel::TitleColumn, parent));
    if (first.isEmpty() || last.isEmpty())
        return;
    const QRect shown = viewport()->rect();
    const QRect changed(shown.left(), first.top(), shown.width(), last.bottom() - first.top() + 1);
    if (changed.intersects(shown))
        viewport()->update(changed & shown);
}

void OutlineViewHideableOutline::startDrag(Qt::DropActions supportedActions)
{
    m_dragged = true;
    QTreeView::startDrag(supportedActions);
    setDropLine(QRect());
}

void OutlineViewHideableOutline::setDropLine(const QRect& line)
{
    if (line == m_dropLine)
        return;
    viewport()->update(m_dropLine.adjusted(0, -2, 0, 2));
    m_dropLine = line;
    viewport()->update(m_dropLine.adjusted(0, -2, 0, 2));
}

void OutlineViewHideableOutline::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
    QRect line;
    const QModelIndex index = indexAt(event->position().toPoint());
    const DropIndicatorPosition where = dropIndicatorPosition();
    if (event->isAccepted() && index.isValid() && (where == AboveItem || where == BelowItem)) {
        // The tree view marks the one cell under the pointer; the rows move
        // as a whole, so the line runs from the row's indentation to the end.
        const QRect cell = visualRect(index);
        const QRect title = visualRect(index.siblingAtColumn(GantaTableModel::TitleColumn));
        const int y = where == AboveItem ? cell.top() : cell.bottom() + 1;
        const int left = title.isValid() ? std::max(0, title.left()) : 0;
        line = QRect(left, y - 1, viewport()->width() - left, 2);
    }
    setDropLine(line);
}

void OutlineViewHideableOutline::dragLeaveEvent(QDragLeaveEvent* event)
{
    QTreeView::dragLeaveEvent(event);
    setDropLine(QRect());
}

void OutlineViewHideableOutline::dropEvent(QDropEvent* event)
{
    setDropLine(QRect());
    QTreeView::dropEvent(event);
}

void OutlineViewHideableOutline::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (m_dropLine.isNull())
        return;
    QPainter painter(viewport());
    painter.fillRect(m_dropLine, palette().color(QPalette::Highlight));
    painter.setBrush(palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(QPointF(m_dropLine.left() + 4, m_dropLine.center().y() + 0.5), 3.5, 3.5);
}
