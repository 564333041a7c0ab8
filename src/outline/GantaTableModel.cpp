#include "GantaTableModel.h"

#include "DateHelper.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineEdits.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "RVRelationFormatter.h"
#include "Relation.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "TaskDragData.h"
#include "TaskHelper.h"
#include "ThemedPainting.h"

#include <QBrush>
#include <QMimeData>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const QString PDidUndo = QStringLiteral("PDidUndo");
const QString PDidRedo = QStringLiteral("PDidRedo");

const QDateTime& referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

QDateTime toDateTime(double date)
{
    return referenceDate().addMSecs(std::llround(date * 1000.0)).toTimeZone(DateHelper::timeZone());
}

double fromDateTime(const QDateTime& value)
{
    return static_cast<double>(referenceDate().msecsTo(value)) / 1000.0;
}

// The kind-specific display texts.
template <typename F>
QString byKind(const TaskProtocolMTG& item, F&& text)
{
    if (const Task* task = item.asTask())
        return text(*task);
    if (const Group* group = item.asGroup())
        return text(*group);
    if (const MileStone* milestone = item.asMileStone())
        return text(*milestone);
    return QString();
}

QString dateText(const TaskProtocolMTG& item, std::optional<double> date)
{
    if (!date)
        return QString();
    const QDateTime shown = toDateTime(*date);
    const ProjectSettings* settings = item.projectSettings();
    const QLocale& locale = DateHelper::locale();
    QString text = locale.toString(shown.date(), QLocale::ShortFormat);
    if (!settings || settings->timeOfDay())
        text += QLatin1Char(' ') + shown.time().toString(QStringLiteral("HH:mm"));
    return text;
}

} // namespace

GantaTableModel::GantaTableModel(ProjectDocument* document, RowOrganaizer* rows, QObject* parent)
    : QAbstractItemModel(parent)
    , m_document(document)
    , m_rows(rows)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name : {PDidUndo, PDidRedo})
        m_tokens.push_back(center.addObserver(name, this, [this](const Notification& n) {
            if (n.concerns(m_document))
                reload();
        }));
    rebuild();
}

GantaTableModel::~GantaTableModel() = default;

QDateTime GantaTableModel::dateTimeOf(double date)
{
    return toDateTime(date);
}

QString GantaTableModel::columnIdentifier(int column)
{
    static const char* const identifiers[ColumnCount] = {
        "title", "uniqueID", "WBSNumber", "start", "end", "duration", "effort",
        "completed", "taskCost", "prerequisite", "dependents", "assigned", "effortDone", "remainingEffort",
        "totalTaskCost", "resourceCost", "notes"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(identifiers[column]) : QString();
}

void GantaTableModel::rebuild()
{
    m_changed.clear();
    m_changedNodes.clear();
    m_nodes.clear();
    m_topLevel.clear();
    m_nodeOfTask.clear();
    const std::vector<RowRecord>& rows = m_rows ? m_rows->rows() : std::vector<RowRecord>();
    m_nodes.resize(rows.size());
    m_nodeOfTask.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Node& node = m_nodes[i];
        node.taskId = rows[i].taskId;
        node.parent = rows[i].parentRow >= 0 && rows[i].parentRow < static_cast<int>(i) ? rows[i].parentRow : -1;
        std::vector<int>& siblings = node.parent < 0 ? m_topLevel : m_nodes[static_cast<std::size_t>(node.parent)].children;
        node.rowInParent = static_cast<int>(siblings.size());
        siblings.push_back(static_cast<int>(i));
        m_nodeOfTask.emplace(node.taskId, static_cast<int>(i));
    }
    remindLinkEnds();
}

void GantaTableModel::remindLinkEnds()
{
    m_linkEnds.clear();
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    m_linkEnds.reserve(project->relations().size());
    for (const auto& [id, link] : project->relations()) {
        if (link)
            m_linkEnds.emplace(id, std::make_pair(link->from(), link->to()));
    }
}

bool GantaTableModel::structureMatchesRows() const
{
    const std::vector<RowRecord>& rows = m_rows ? m_rows->rows() : std::vector<RowRecord>();
    if (rows.size() != m_nodes.size())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int parent = rows[i].parentRow >= 0 && rows[i].parentRow < static_cast<int>(i) ? rows[i].parentRow : -1;
        if (rows[i].taskId != m_nodes[i].taskId || parent != m_nodes[i].parent)
            return false;
    }
    return true;
}

void GantaTableModel::reload()
{
    if (structureMatchesRows()) {
        // The same rows: the values may all have changed (a re-dated plan,
        // undo), and the view repaints what shows.
        remindLinkEnds();
        if (!m_topLevel.empty())
            emit dataChanged(index(0, 0), index(static_cast<int>(m_topLevel.size()) - 1, ColumnCount - 1));
        return;
    }
    resetFromRows();
}

void GantaTableModel::resetFromRows()
{
    beginResetModel();
    rebuild();
    endResetModel();
}

QModelIndex GantaTableModel::indexForTask(qint64 taskID, int column) const
{
    const auto found = m_nodeOfTask.find(taskID);
    if (found == m_nodeOfTask.end())
        return QModelIndex();
    return createIndex(m_nodes[static_cast<std::size_t>(found->second)].rowInParent, column,
                       static_cast<quintptr>(found->second));
}

void GantaTableModel::refreshTask(qint64 taskID)
{
    if (const auto found = m_nodeOfTask.find(taskID); found != m_nodeOfTask.end())
        emitRowChanged(found->second);
}

qint64 GantaTableModel::taskIdOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= m_nodes.size())
        return -1;
    return m_nodes[index.internalId()].taskId;
}

TaskProtocolMTG* GantaTableModel::itemOf(const QModelIndex& index) const
{
    const qint64 id = taskIdOf(index);
    const Project* project = m_document ? m_document->project() : nullptr;
    return id >= 0 && project ? project->taskFromIDInt(id) : nullptr;
}

QModelIndex GantaTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return QModelIndex();
    const std::vector<int>* siblings = &m_topLevel;
    if (parent.isValid()) {
        if (parent.internalId() >= m_nodes.size())
            return QModelIndex();
        siblings = &m_nodes[parent.internalId()].children;
    }
    if (row >= static_cast<int>(siblings->size()))
        return QModelIndex();
    return createIndex(row, column, static_cast<quintptr>((*siblings)[static_cast<std::size_t>(row)]));
}

QModelIndex GantaTableModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() >= m_nodes.size())
        return QModelIndex();
    const int parent = m_nodes[child.internalId()].parent;
    if (parent < 0)
        return QModelIndex();
    return createIndex(m_nodes[static_cast<std::size_t>(parent)].rowInParent, 0, static_cast<quintptr>(parent));
}

int GantaTableModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_topLevel.size());
    if (parent.column() != 0 || parent.internalId() >= m_nodes.size())
        return 0;
    return static_cast<int>(m_nodes[parent.internalId()].children.size());
}

int GantaTableModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool GantaTableModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant GantaTableModel::displayText(const TaskProtocolMTG& item, int column) const
{
    switch (column) {
    case TitleColumn:
        return item.title();
    case UniqueIDColumn:
        return QString::number(item.uniqueID());
    case WBSNumberColumn:
        return item.WBSString();
    case StartColumn: {
        std::optional<double> start = item.startDate();
        if (!start && item.project())
            start = item.project()->startDate();
        return dateText(item, start);
    }
    case EndColumn:
        return dateText(item, item.endDate());
    case DurationColumn:
        return byKind(item, [](const auto& kind) { return kind.durationStringValue(); });
    case EffortColumn:
        return byKind(item, [](const auto& kind) { return kind.effortStringValue(); });
    case CompletedColumn:
        return byKind(item, [](const auto& kind) { return kind.complitedStringValue(); });
    case TaskCostColumn:
        return byKind(item, [](const auto& kind) { return kind.taskCostStringValue(); });
    case PrerequisiteColumn:
        return TaskHelper::prerequisitesStringWithTask(item);
    case DependentsColumn:
        return TaskHelper::dependenciesStringWithTask(item);
    case AssignedColumn:
        return TaskHelper::resourcesStringWithTask(item);
    case EffortDoneColumn:
    case RemainingEffortColumn: {
        // A milestone takes no effort.
        const ProjectSettings* settings = item.projectSettings();
        double seconds = 0.0;
        if (const Task* task = item.asTask())
            seconds = column == EffortDoneColumn ? task->effortDone() : task->effortRemaining();
        else if (const Group* group = item.asGroup())
            seconds = column == EffortDoneColumn ? group->effortDone() : group->effortRemaining();
        else
            return QString();
        return settings ? settings->parceEffortNSTimeInterval(seconds) : QString();
    }
    case TotalTaskCostColumn:
        return byKind(item, [](const auto& kind) { return kind.totalTaskCostStringValue(); });
    case ResourceCostColumn: {
        const ProjectSettings* settings = item.projectSettings();
        return settings ? settings->currency().stringLikeCostFromDouble(item.resourcesCost()) : QString();
    }
    case NotesColumn:
        return item.notes().section(QLatin1Char('\n'), 0, 0);
    default:
        return QVariant();
    }
}

QVariant GantaTableModel::data(const QModelIndex& index, int role) const
{
    const TaskProtocolMTG* item = itemOf(index);
    if (!item)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*item, column);
    case Qt::EditRole:
        switch (column) {
        case CompletedColumn:
            return OutlineEdits::completionEditText(*item);
        case TaskCostColumn:
            return OutlineEdits::costEditText(*item);
        case StartColumn:
        case EndColumn: {
            std::optional<double> date = column == StartColumn ? item->startDate() : item->endDate();
            if (!date && column == StartColumn && item->project())
                date = item->project()->startDate();
            return date ? QVariant(toDateTime(*date)) : QVariant();
        }
        case NotesColumn:
            return item->notes();
        default:
            return displayText(*item, column);
        }
    case DateRole: {
        const std::optional<double> date = column == StartColumn ? item->startDate()
                                           : column == EndColumn ? item->endDate()
                                                                 : std::nullopt;
        return date ? QVariant(*date) : QVariant();
    }
    case TaskIdRole:
        return item->uniqueID();
    case KindRole:
        return TaskProtocolMTG::storedKind(item->kind());
    case Qt::ForegroundRole:
        // A group's own quantities and resources follow its items, and the
        // total and resource costs are always worked out: shown, not typed
        // or chosen, in the theme's not-enabled shade of the item's kind.
        if (column == TotalTaskCostColumn || column == ResourceCostColumn
            || (item->isGroup()
                && (column == DurationColumn || column == EffortColumn || column == CompletedColumn
                    || column == TaskCostColumn || column == StartColumn || column == EndColumn
                    || column == EffortDoneColumn || column == RemainingEffortColumn || column == AssignedColumn)))
            return QBrush(ThemedPainting::color(item->isGroup() ? QStringLiteral("GroupLabelNotEnabledFontColor")
                                                                : QStringLiteral("TaskLabelNotEnabledFontColor")));
        return QVariant();
    case Qt::FontRole:
        if (item->isGroup() && column == TitleColumn) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column == UniqueIDColumn || column == DurationColumn || column == EffortColumn
            || column == CompletedColumn || column == TaskCostColumn || column == EffortDoneColumn
            || column == RemainingEffortColumn || column == TotalTaskCostColumn || column == ResourceCostColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (column == NotesColumn && !item->notes().isEmpty())
            return item->notes();
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant GantaTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case TitleColumn: return tr("Title");
    case UniqueIDColumn: return tr("ID");
    case WBSNumberColumn: return tr("WBS Number");
    case StartColumn: return tr("Start Date");
    case EndColumn: return tr("End Date");
    case DurationColumn: return tr("Duration");
    case EffortColumn: return tr("Effort");
    case CompletedColumn: return tr("Completed");
    case TaskCostColumn: return tr("Task Cost");
    case PrerequisiteColumn: return tr("Predecessors");
    case DependentsColumn: return tr("Successors");
    case AssignedColumn: return tr("Resources");
    case EffortDoneColumn: return tr("Effort Done");
    case RemainingEffortColumn: return tr("Remaining Effort");
    case TotalTaskCostColumn: return tr("Total Task Cost");
    case ResourceCostColumn: return tr("Resource Cost");
    case NotesColumn: return tr("Note");
    default: return QVariant();
    }
}

Qt::ItemFlags GantaTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    const TaskProtocolMTG* item = itemOf(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Project* project = item->project();
    const bool forward = !project || project->direction() == Direction::Forward;
    bool editable = false;
    switch (index.column()) {
    case TitleColumn:
    case PrerequisiteColumn:
    case DependentsColumn:
        editable = true;
        break;
    case StartColumn:
        editable = !item->isGroup() && forward;
        break;
    case EndColumn:
        editable = !item->isGroup() && !forward;
        break;
    case DurationColumn:
    case EffortColumn:
        editable = item->isTask();
        break;
    case CompletedColumn:
    case TaskCostColumn:
        editable = !item->isGroup();
        break;
    default:
        break;
    }
    if (editable)
        flags |= Qt::ItemIsEditable;
    flags |= Qt::ItemIsDragEnabled;
    // Rows land between rows: only a row with children takes drops, which
    // are then placed among those children.
    if (hasChildren(index.siblingAtColumn(0)))
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

QString GantaTableModel::checkEditText(const QModelIndex& index, const QString& text) const
{
    const TaskProtocolMTG* item = itemOf(index);
    if (!item)
        return QString();
    QString error;
    switch (index.column()) {
    case DurationColumn:
    case EffortColumn:
        if (text.trimmed() != data(index, Qt::DisplayRole).toString().trimmed())
            OutlineEdits::readDuration(text, item->projectSettings(), index.column() == DurationColumn, &error);
        break;
    case PrerequisiteColumn:
    case DependentsColumn:
        RVRelationFormatter::relationsFromString(text, item->projectSettings(), &error);
        break;
    default:
        break;
    }
    return error;
}

bool GantaTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TaskProtocolMTG* item = itemOf(index);
    if (!item)
        return false;
    const QString text = value.toString();
    std::optional<QString> error;
    switch (index.column()) {
    case TitleColumn: error = OutlineEdits::editTitle(*item, text); break;
    case DurationColumn: error = OutlineEdits::editDuration(*item, text); break;
    case EffortColumn: error = OutlineEdits::editEffort(*item, text); break;
    case CompletedColumn: error = OutlineEdits::editCompletion(*item, text); break;
    case TaskCostColumn: error = OutlineEdits::editCost(*item, text); break;
    case PrerequisiteColumn: error = OutlineEdits::editLinks(*item, text, true); break;
    case DependentsColumn: error = OutlineEdits::editLinks(*item, text, false); break;
    case StartColumn:
    case EndColumn: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) {
            error = tr("The date cannot be read.");
            break;
        }
        error = index.column() == StartColumn ? OutlineEdits::editStartDate(*item, fromDateTime(date))
                                              : OutlineEdits::editEndDate(*item, fromDateTime(date));
        break;
    }
    default:
        return false;
    }
    if (error) {
        m_lastEditError = *error;
        emit editRefused(index, *error);
        return false;
    }
    m_lastEditError.clear();
    // The item's own row shows the model's value again, also when the model
    // clamped it; rows the edit re-dated follow through the row organiser.
    const auto found = m_nodeOfTask.find(taskIdOf(index));
    if (found != m_nodeOfTask.end())
        emitRowChanged(found->second);
    return true;
}

void GantaTableModel::emitRowChanged(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return;
    const int row = m_nodes[static_cast<std::size_t>(node)].rowInParent;
    emit dataChanged(createIndex(row, 0, static_cast<quintptr>(node)),
                     createIndex(row, ColumnCount - 1, static_cast<quintptr>(node)));
}

void GantaTableModel::markChanged(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return;
    if (m_changed.size() != m_nodes.size())
        m_changed.assign(m_nodes.size(), 0);
    char& flag = m_changed[static_cast<std::size_t>(node)];
    if (flag)
        return;
    flag = 1;
    m_changedNodes.push_back(node);
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, [this] { flushChanged(); }, Qt::QueuedConnection);
    }
}

void GantaTableModel::flushChanged()
{
    m_flushQueued = false;
    if (m_changedNodes.empty())
        return;
    std::vector<int> nodes;
    nodes.swap(m_changedNodes);
    for (int node : nodes)
        m_changed[static_cast<std::size_t>(node)] = 0;
    // Nodes are numbered in outline order. Changed siblings a few rows apart
    // go in one range with the rows between them: repainting those costs
    // nothing more, and a chain changes every few rows.
    std::sort(nodes.begin(), nodes.end());
    std::size_t first = 0;
    while (first < nodes.size()) {
        const Node& start = m_nodes[static_cast<std::size_t>(nodes[first])];
        std::size_t last = first;
        while (last + 1 < nodes.size()) {
            const Node& next = m_nodes[static_cast<std::size_t>(nodes[last + 1])];
            const Node& previous = m_nodes[static_cast<std::size_t>(nodes[last])];
            if (next.parent != start.parent || next.rowInParent > previous.rowInParent + 64)
                break;
            ++last;
        }
        const Node& end = m_nodes[static_cast<std::size_t>(nodes[last])];
        emit dataChanged(createIndex(start.rowInParent, 0, static_cast<quintptr>(nodes[first])),
                         createIndex(end.rowInParent, ColumnCount - 1, static_cast<quintptr>(nodes[last])));
        first = last + 1;
    }
}

void GantaTableModel::rowChanged(int row)
{
    // The organiser's rows and the tree's nodes are the same list.
    if (row >= 0 && row < static_cast<int>(m_nodes.size()) && m_rows && m_rows->row(row)
        && m_rows->row(row)->taskId == m_nodes[static_cast<std::size_t>(row)].taskId)
        markChanged(row);
}

void GantaTableModel::moveRowToVisibleRect(int row)
{
    if (row >= 0 && row < static_cast<int>(m_nodes.size()))
        emit rowRevealRequested(indexForTask(m_nodes[static_cast<std::size_t>(row)].taskId));
}

void GantaTableModel::rowsLaidOut()
{
    if (!structureMatchesRows())
        resetFromRows();
}

void GantaTableModel::arrowChanged(qint64 linkID)
{
    const Project* project = m_document ? m_document->project() : nullptr;
    std::pair<qint64, qint64> ends{-1, -1};
    if (const Relation* link = project ? project->relation(linkID) : nullptr) {
        ends = {link->from(), link->to()};
        m_linkEnds[linkID] = ends;
    } else if (const auto known = m_linkEnds.find(linkID); known != m_linkEnds.end()) {
        ends = known->second;
        m_linkEnds.erase(known);
    }
    for (qint64 id : {ends.first, ends.second}) {
        if (const auto found = m_nodeOfTask.find(id); found != m_nodeOfTask.end())
            markChanged(found->second);
    }
}

void GantaTableModel::arrowsReloaded()
{
    reload();
}

void GantaTableModel::groupCollapseChanged(qint64 groupID, bool collapsed)
{
    const QModelIndex group = indexForTask(groupID);
    if (group.isValid())
        emit chartCollapseChanged(group, collapsed);
}

const QString GantaTableModel::DragType = PasteboardTypes::DragTaskID;

QStringList GantaTableModel::mimeTypes() const
{
    return {DragType, PasteboardTypes::DragTaskIDGantView};
}

QMimeData* GantaTableModel::mimeData(const QModelIndexList& indexes) const
{
    // One id per row, in the rows' order, whatever columns were handed over.
    std::vector<int> nodes;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.model() == this && index.internalId() < m_nodes.size())
            nodes.push_back(static_cast<int>(index.internalId()));
    }
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    if (nodes.empty() || !m_document)
        return nullptr;
    std::vector<qint64> ids;
    ids.reserve(nodes.size());
    for (int node : nodes)
        ids.push_back(m_nodes[static_cast<std::size_t>(node)].taskId);
    // The drag the chart reads too: this document's token and the ids.
    return TaskDragData::mimeData(*m_document, ids).release();
}

std::vector<qint64> GantaTableModel::draggedIDs(const QMimeData* data) const
{
    // Only this document's own items, read back through the checked reader.
    if (!m_document)
        return {};
    return TaskDragData::idsForDrop(data, *m_document).value_or(std::vector<qint64>());
}

std::optional<std::pair<qint64, bool>> GantaTableModel::dropTarget(int row, const QModelIndex& parent) const
{
    const std::vector<int>* siblings = &m_topLevel;
    if (parent.isValid()) {
        if (parent.internalId() >= m_nodes.size())
            return std::nullopt;
        siblings = &m_nodes[parent.internalId()].children;
    }
    if (siblings->empty()) {
        if (!parent.isValid())
            return std::nullopt;
        return std::make_pair(m_nodes[parent.internalId()].taskId, true);
    }
    if (row >= 0 && row < static_cast<int>(siblings->size()))
        return std::make_pair(m_nodes[static_cast<std::size_t>((*siblings)[static_cast<std::size_t>(row)])].taskId,
                              false);
    return std::make_pair(m_nodes[static_cast<std::size_t>(siblings->back())].taskId, true);
}

bool GantaTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                      const QModelIndex& parent) const
{
    if (action != Qt::MoveAction)
        return false;
    // Onto a row, not between rows.
    if (row < 0 && parent.isValid())
        return false;
    const std::vector<qint64> ids = draggedIDs(data);
    const std::optional<std::pair<qint64, bool>> target = dropTarget(row, parent.siblingAtColumn(0));
    const Project* project = m_document ? m_document->project() : nullptr;
    const TaskProtocolMTG* neighbour = target && project ? project->taskFromIDInt(target->first) : nullptr;
    if (ids.empty() || !neighbour)
        return false;
    const std::set<qint64> above = neighbour->fathers();
    for (qint64 id : ids) {
        if (id == neighbour->uniqueID() || above.count(id))
            return false;
    }
    return true;
}

bool GantaTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                   const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::vector<qint64> ids = draggedIDs(data);
    const std::optional<std::pair<qint64, bool>> target = dropTarget(row, parent.siblingAtColumn(0));
    const std::optional<QString> error = OutlineEdits::moveItems(*m_document, std::set<qint64>(ids.begin(), ids.end()),
                                                                 target->first, target->second);
    if (error) {
        m_lastEditError = *error;
        return false;
    }
    m_lastEditError.clear();
    return true;
}
