#include "OutlineViewHideableOutline.h"

#include "GantTableCellDelegate.h"
#include "GantaTableModel.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "RowOrganaizer.h"

#include <QHeaderView>
#include <QToolTip>
#include <QVariantList>

OutlineViewHideableOutline::OutlineViewHideableOutline(GantaTableModel* model, QWidget* parent)
    : QTreeView(parent)
    , m_model(model)
    , m_delegate(new GantTableCellDelegate(model, this))
{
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
    QHeaderView* head = header();
    head->setFixedHeight(34);
    head->setStretchLastSection(true);
    head->setSectionsMovable(true);
    // The id and the outline number stand left of the titles.
    head->moveSection(head->visualIndex(GantaTableModel::UniqueIDColumn), 0);
    head->moveSection(head->visualIndex(GantaTableModel::WBSNumberColumn), 1);
    static const std::pair<int, int> widths[] = {
        {GantaTableModel::UniqueIDColumn, 40},   {GantaTableModel::WBSNumberColumn, 80},
        {GantaTableModel::TitleColumn, 220},     {GantaTableModel::StartColumn, 120},
        {GantaTableModel::EndColumn, 120},       {GantaTableModel::DurationColumn, 100},
        {GantaTableModel::EffortColumn, 100},     {GantaTableModel::CompletedColumn, 80},
        {GantaTableModel::TaskCostColumn, 90},   {GantaTableModel::PrerequisiteColumn, 120},
        {GantaTableModel::DependentsColumn, 120}, {GantaTableModel::AssignedColumn, 120}};
    for (const auto& [column, width] : widths)
        head->resizeSection(column, width);
    showDefaultColumns();

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { mirrorToChart(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { mirrorToChart(index, false); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        reloadExpandents();
        selectItems();
    });
    connect(model, &GantaTableModel::chartCollapseChanged, this, [this](const QModelIndex& group, bool collapsed) {
        m_applying = true;
        setExpanded(group, !collapsed);
        m_applying = false;
    });
    connect(model, &GantaTableModel::chartSelectionChanged, this, [this] { selectItems(); });
    connect(model, &GantaTableModel::editRefused, this, &OutlineViewHideableOutline::showMessage);
    connect(m_delegate, &GantTableCellDelegate::textRefused, this,
            [this](QWidget*, const QString& message) { m_lastMessage = message; });
    reloadExpandents();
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
    if (column != GantaTableModel::TitleColumn)
        setColumnHidden(column, !shown);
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
    rows->collapseUncollapseGroup(row);
    rows->scaleReBuildAllRows();
    rows->reBuildConnections();
}

void OutlineViewHideableOutline::selectItems()
{
    ProjectDocument* document = m_model->document();
    const ProjectOrganizer* organizer = document ? document->projectOrganizer() : nullptr;
    if (!organizer || !selectionModel())
        return;
    QItemSelection selection;
    for (qint64 id : organizer->selectedTaskID) {
        const QModelIndex index = m_model->indexForTask(id);
        if (index.isValid())
            selection.select(index, index.siblingAtColumn(GantaTableModel::ColumnCount - 1));
    }
    m_applying = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_applying = false;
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
