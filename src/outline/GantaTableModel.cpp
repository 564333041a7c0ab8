/*
 * Presents the chart's flat row list to Qt views as an editable tree with a fixed set of columns.
 * rebuild turns the row organiser's records into nodes, and a node's number, which equals its
 * chart row, travels in each index as the internal id; items are then looked up in the project by
 * task id. Edits pass from setData through editCell inside a change batch. Changes told by the
 * chart are marked, gathered and sent as a few dataChanged ranges from the event loop, while a
 * different row structure leads to a full reset.
 */
#include "GantaTableModel.h"

#include "DateHelper.h"
#include "Group.h"
#include "KindTexts.h"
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
#include "TimePoint.h"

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

// The zero point of the dates kept as doubles: they count seconds from here, in UTC. Built once,
// on the first call.
const QDateTime& referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

// The inverse of dateTimeOf. msecsTo compares moments in time, so the value's own time zone is
// taken into account, and dates before the reference come out negative. Midnight UTC on 2 January
// 2001 is 86400000 ms after it and gives 86400.0.
double fromDateTime(const QDateTime& value)
{
    return static_cast<double>(referenceDate().msecsTo(value)) / 1000.0;
}

QString dateText(const TaskProtocolMTG& item, std::optional<double> date)
{
    // An item without a date shows an empty cell, not the reference date.
    if (!date)
        return QString();
    const QDateTime shown = TimePoint::toDateTime(*date);
    QString text = DateHelper::locale().toString(shown.date(), QLocale::ShortFormat);
    // The time keeps plain digits here; the field's format has the same parts.
    if (GantaTableModel::showsTimeOfDay(item.projectSettings()))
        text += QLatin1Char(' ') + shown.time().toString(GantaTableModel::TimeOfDayFormat);
    return text;
}

// The rows an edit changes are refreshed once each, with their arrows, when
// the edit is done: a re-dated chain tells of each item and link, several
// times over, and each told row would otherwise be placed and routed again.
class RowsChangeBatch {
public:
    // Without an organiser the batch does nothing, so callers need not test for one.
    explicit RowsChangeBatch(RowOrganaizer* rows)
        : m_rows(rows)
    {
        if (m_rows)
            m_rows->beginChangeBatch();
    }
    // Ending the batch in the destructor closes it on each way out of the scope, also when the
    // edit returns early or throws.
    ~RowsChangeBatch()
    {
        if (m_rows)
            m_rows->endChangeBatch();
    }
    // A copy would end the same batch a second time.
    RowsChangeBatch(const RowsChangeBatch&) = delete;
    RowsChangeBatch& operator=(const RowsChangeBatch&) = delete;

private:
    RowOrganaizer* m_rows;
};

} // namespace

GantaTableModel::GantaTableModel(ProjectDocument* document, RowOrganaizer* rows, QObject* parent)
    : QAbstractItemModel(parent)
    , m_document(document)
    , m_rows(rows)
    , m_handlers(document)
{
    // Undo and redo can change folds as well as values and rows, so they ask reload to have the
    // folds read again too.
    for (const QString& name : {Notifications::PDidUndo, Notifications::PDidRedo})
        m_handlers.on(name, [this](const Notification&) { reload(true); });
    m_handlers.add();
    rebuild();
}

GantaTableModel::~GantaTableModel() = default;

QDateTime GantaTableModel::dateTimeOf(double date)
{
    return TimePoint::toDateTime(date);
}

const QString GantaTableModel::TimeOfDayFormat = QStringLiteral("HH:mm");

bool GantaTableModel::showsTimeOfDay(const ProjectSettings* settings)
{
    // Without settings the time of day is shown. The cell text, the date field's format and its
    // sections all ask here, so they agree.
    return !settings || settings->timeOfDay();
}

QString GantaTableModel::dateFormat(const ProjectSettings* settings)
{
    // A locale with "dd.MM.yyyy" gives "dd.MM.yyyy HH:mm" when the time shows, the same order of
    // parts that dateText writes.
    QString format = DateHelper::locale().dateFormat(QLocale::ShortFormat);
    if (showsTimeOfDay(settings))
        format += QLatin1Char(' ') + TimeOfDayFormat;
    return format;
}

QString GantaTableModel::columnIdentifier(int column)
{
    // Looked up by column number, so the names must stay in the order of the column constants; a
    // new column needs its name at the same place.
    static const char* const identifiers[ColumnCount] = {
        "title", "uniqueID", "WBSNumber", "start", "end", "duration", "effort",
        "completed", "taskCost", "prerequisite", "dependents", "assigned", "effortDone", "remainingEffort",
        "totalTaskCost", "resourceCost", "notes"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(identifiers[column]) : QString();
}

// Builds the nodes in a single pass over the chart's rows, which works because a parent stands
// before its children. Rows A, B, C, D with parent rows -1, 0, 0, -1 give the top level {0, 3} and
// A the children {1, 2}; C and D each get rowInParent 1. Outside the constructor it must run
// between beginResetModel and endResetModel, since it renumbers the nodes that existing indexes
// point to.
void GantaTableModel::rebuild()
{
    // Pending marks name nodes by their old numbers and are dropped. A flush already queued then
    // finds an empty list, or sends the marks made since.
    m_changed.clear();
    m_changedNodes.clear();
    m_nodes.clear();
    m_topLevel.clear();
    const std::vector<PGRow>& rows = m_rows ? m_rows->records() : std::vector<PGRow>();
    m_nodes.resize(rows.size());
    m_nodeOfTask.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Node& node = m_nodes[i];
        node.taskId = rows[i].taskId;
        // A parent row that does not lie before its child counts as none. This keeps the lookup of
        // the parent's node in range and makes a loop of parents impossible.
        node.parent = rows[i].parentRow >= 0 && rows[i].parentRow < static_cast<int>(i) ? rows[i].parentRow : -1;
        std::vector<int>& siblings = node.parent < 0 ? m_topLevel : m_nodes[static_cast<std::size_t>(node.parent)].children;
        node.rowInParent = static_cast<int>(siblings.size());
        siblings.push_back(static_cast<int>(i));
        // Should a task id occur twice, the later row is the one found by id.
        m_nodeOfTask[node.taskId] = static_cast<int>(i);
    }
    // The outline's rows are the chart's, row for row.
    Q_ASSERT(structureMatchesRows());
    // Taken together with the rows, so that arrowChanged compares with the links as they stand at
    // this moment.
    remindLinks();
}

// Remembers what the link columns depend on: each link's ends, type and buffer. arrowChanged needs
// this to tell a moved arrow from a changed link, and to know the ends of a link that is already
// gone from the project.
void GantaTableModel::remindLinks()
{
    const Project* project = m_document ? m_document->project() : nullptr;
    m_links.clear();
    if (!project)
        return;
    for (const auto& [id, link] : project->relations()) {
        if (link)
            m_links[id] = ShownLink{link->from(), link->to(), link->typeOfRelation(), link->connectionTimeBuffer()};
    }
}

// True while the tree still mirrors the chart: the same task ids in the same order under the same
// parents. Values are not compared.
bool GantaTableModel::structureMatchesRows() const
{
    const std::vector<PGRow>& rows = m_rows ? m_rows->records() : std::vector<PGRow>();
    if (rows.size() != m_nodes.size())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The parent is normalised just as in rebuild. Compared raw, a row whose parent was turned
        // into -1 there would differ on each call, and the model would reset again and again.
        const int parent = rows[i].parentRow >= 0 && rows[i].parentRow < static_cast<int>(i) ? rows[i].parentRow : -1;
        if (rows[i].taskId != m_nodes[i].taskId || parent != m_nodes[i].parent)
            return false;
    }
    return true;
}

// Brings the model up to date by the cheapest way that is enough. With the same structure it emits
// a change and leaves indexes valid, so selection and open editors survive; otherwise it resets.
void GantaTableModel::reload(bool foldsMayDiffer)
{
    if (structureMatchesRows()) {
        // The same rows: the values may all have changed (a re-dated plan,
        // undo), and the view repaints what shows.
        remindLinks();
        // A dataChanged range must lie under one parent, so the signal names the top-level rows.
        // An empty plan is skipped because it has no last row to name.
        if (!m_topLevel.empty())
            emit dataChanged(index(0, 0), index(static_cast<int>(m_topLevel.size()) - 1, ColumnCount - 1));
        // Only undo and redo bring other fold flags with the same rows; the
        // chart's own folds arrive through groupCollapseChanged, and walking
        // every group on each zoom step or arrow rebuild costs a large plan.
        if (foldsMayDiffer)
            emit rowsReread();
        return;
    }
    resetFromRows();
}

// The rebuild has to lie between the two calls: views drop their indexes and persistent indexes
// become invalid, which is needed as the internal ids are numbered anew.
void GantaTableModel::resetFromRows()
{
    beginResetModel();
    rebuild();
    endResetModel();
}

// Lets a caller outside setData run an edit in the same kind of batch. The edit's result is
// returned after the batch has ended, so the rows are refreshed by the time the caller reads the
// model again.
bool GantaTableModel::runEdit(const std::function<bool()>& edit)
{
    RowsChangeBatch batch(m_rows);
    return edit();
}

// Finds the node by task id in place of a walk through the tree. An id without a row gives an
// invalid index.
QModelIndex GantaTableModel::indexForTask(qint64 taskID, int column) const
{
    const int* node = m_nodeOfTask.find(taskID);
    if (!node)
        return QModelIndex();
    // The row is the place among the siblings, the internal id the place in the whole outline; the
    // two differ as soon as a group stands above. In the rows A, B, C, D of rebuild's example, D
    // has row 1 and internal id 3.
    return createIndex(m_nodes[static_cast<std::size_t>(*node)].rowInParent, column, static_cast<quintptr>(*node));
}

void GantaTableModel::refreshTask(qint64 taskID)
{
    if (const int* node = m_nodeOfTask.find(taskID))
        emitRowChanged(*node);
}

// Gives -1 for an invalid index, one of another model, or one whose number lies beyond the present
// nodes. itemOf builds on this, so it gives null in those cases.
qint64 GantaTableModel::taskIdOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= m_nodes.size())
        return -1;
    return m_nodes[index.internalId()].taskId;
}

int GantaTableModel::outlinePosition(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= m_nodes.size())
        return -1;
    // Nodes are numbered in the order of the chart's rows, so the internal id is itself the
    // position in the outline, counted from 0.
    return static_cast<int>(index.internalId());
}

// The item is looked up in the project on each call. A row may still stand here when its task has
// left the project, so callers test the result for null.
TaskProtocolMTG* GantaTableModel::itemOf(const QModelIndex& index) const
{
    const qint64 id = taskIdOf(index);
    const Project* project = m_document ? m_document->project() : nullptr;
    return id >= 0 && project ? project->taskFromIDInt(id) : nullptr;
}

// Turns a place among siblings into an index by reading the node number from the parent's child
// list, or from the top-level list when there is no parent. Out-of-range rows and columns give an
// invalid index, as Qt's views expect.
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

// Follows the stored parent number. The index returned is in column 0, because children hang under
// that column alone; rowCount keeps to the same convention.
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
    // Cells beyond the first column have no children. Without this test a view would find the same
    // children once under each column.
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

// Gives the text a cell shows, computed from the item on each call and not cached here. The Edit
// role falls back on it for the columns without an edit form of their own.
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
        // An item without a start of its own shows the project's start. The Edit role does the
        // same, so the date field opens on the date the cell shows.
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
        // The settings do the formatting of the effort, so without them the cell is empty.
        return settings ? settings->parceEffortNSTimeInterval(seconds) : QString();
    }
    case TotalTaskCostColumn:
        return byKind(item, [](const auto& kind) { return kind.totalTaskCostStringValue(); });
    case ResourceCostColumn: {
        const ProjectSettings* settings = item.projectSettings();
        return settings ? settings->currency().stringLikeCostFromDouble(item.resourcesCost()) : QString();
    }
    case NotesColumn:
        // A cell has room for one line: notes of "Call\nWrite" show "Call". The tooltip and the
        // Edit role give the whole text.
        return item.notes().section(QLatin1Char('\n'), 0, 0);
    default:
        return QVariant();
    }
}

// Finds the text a column must have room for. Ids need the largest number, costs the two extreme
// amounts, and for other columns each row's text is compared. Empty without a project or rows.
QString GantaTableModel::widestNumberText(int column) const
{
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return QString();
    // Digits break the tie between texts of equal length, being wider than points and spaces: of
    // "1 234" and "12345" the second, with five digits, wins.
    const auto digits = [](const QString& text) {
        return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    };
    // Ids are numbers without marks: the largest is as wide as any.
    if (column == UniqueIDColumn) {
        // Ids below 0 are not counted, so -1 at the end means that there was no row to measure.
        qint64 largest = -1;
        for (const Node& node : m_nodes)
            largest = std::max(largest, node.taskId);
        return largest < 0 ? QString() : QString::number(largest);
    }
    QString widest;
    qsizetype widestDigits = 0;
    const auto consider = [&](const TaskProtocolMTG& item) {
        const QString text = displayText(item, column).toString();
        // A shorter text is out, a longer one wins whatever its digits, and one of the same length
        // needs more digits to replace the text found so far.
        if (text.size() < widest.size())
            return;
        const qsizetype count = digits(text);
        if (text.size() > widest.size() || count > widestDigits) {
            widest = text;
            widestDigits = count;
        }
    };
    // An amount's text is widest at the largest or the most negative amount
    // (a group's sums grow with its items): two texts rather than one per row.
    const bool costs = column == TaskCostColumn || column == TotalTaskCostColumn || column == ResourceCostColumn;
    // Null until the first item is seen. The amounts beside them start at 0, so the null tests
    // below are what lets a column of negative amounts alone find its largest, and one of positive
    // amounts its least.
    const TaskProtocolMTG* largest = nullptr;
    const TaskProtocolMTG* least = nullptr;
    double largestAmount = 0.0;
    double leastAmount = 0.0;
    for (const Node& node : m_nodes) {
        const TaskProtocolMTG* item = project->taskFromIDInt(node.taskId);
        if (!item)
            continue;
        if (!costs) {
            consider(*item);
            continue;
        }
        // A group adds its items' amounts up when asked: once per row.
        const double amount = column == TaskCostColumn       ? item->taskCost()
                              : column == TotalTaskCostColumn ? item->totalCost()
                                                              : item->resourcesCost();
        if (!largest || amount > largestAmount) {
            largest = item;
            largestAmount = amount;
        }
        if (!least || amount < leastAmount) {
            least = item;
            leastAmount = amount;
        }
    }
    // Amounts of -1200, 30 and 500 leave 500 and -1200 to be formatted, and the sign and the extra
    // digits decide. With a single item both pointers are the same, and the second look changes
    // nothing.
    for (const TaskProtocolMTG* item : {largest, least}) {
        if (item)
            consider(*item);
    }
    return widest;
}

QVariant GantaTableModel::data(const QModelIndex& index, int role) const
{
    const TaskProtocolMTG* item = itemOf(index);
    return item ? itemData(item, index.column(), role) : QVariant();
}

void GantaTableModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // A painted cell asks for seven roles: the item is looked up once.
    const TaskProtocolMTG* item = itemOf(index);
    // Each role asked for is given a value, an empty one when there is no item, so nothing from an
    // earlier use stays in the caller's span.
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.setData(item ? itemData(item, index.column(), roleData.role()) : QVariant());
}

// Answers one role for an item already looked up, shared by data and multiData so that both give
// the same. The item must not be null.
QVariant GantaTableModel::itemData(const TaskProtocolMTG* item, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*item, column);
    case Qt::EditRole:
        switch (column) {
        // Completion and cost have an edit text of their own, apart from the formatted text in the
        // cell.
        case CompletedColumn:
            return OutlineEdits::completionEditText(*item);
        case TaskCostColumn:
            return OutlineEdits::costEditText(*item);
        case StartColumn:
        case EndColumn: {
            std::optional<double> date = column == StartColumn ? item->startDate() : item->endDate();
            if (!date && column == StartColumn && item->project())
                date = item->project()->startDate();
            // The date field gets a QDateTime, and an empty value when there is no date, which the
            // delegate reads as an invalid date.
            return date ? QVariant(TimePoint::toDateTime(*date)) : QVariant();
        }
        case NotesColumn:
            return item->notes();
        default:
            return displayText(*item, column);
        }
    // The item's date as the plain number of seconds. Unlike the Edit role it does not fall back
    // on the project's start, so a caller can tell that an item has no date of its own.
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
            // Sets bold and leaves the rest unset, so the view's own font supplies the family and
            // size.
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        // Numbers are set to the right so that their digits line up from row to row; other columns
        // start at the left.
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

// Decides what a cell allows. setData asks here too, so a column that is not editable by these
// rules also refuses values set from code.
Qt::ItemFlags GantaTableModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the space outside the rows and is the parent of the top-level
    // rows; it has to take drops for items to land among those.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    const TaskProtocolMTG* item = itemOf(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Project* project = item->project();
    // Decides which of the two dates can be typed: the start in a forward project, the end in the
    // other direction. An item without a project counts as forward.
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
        // Neither a group nor a milestone has a duration or effort to type; completion and cost
        // below rule out groups alone.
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

// Reads a typed text without storing it and returns the reader's error, or an empty string when
// the text may be committed. The delegate calls it before closing the field, so a refusal leaves
// the user's text in place.
QString GantaTableModel::checkEditText(const QModelIndex& index, const QString& text) const
{
    const TaskProtocolMTG* item = itemOf(index);
    if (!item)
        return QString();
    QString error;
    switch (index.column()) {
    case DurationColumn:
    case EffortColumn:
        // Text that is the same as the cell's, apart from spaces at the ends, is not read. A field
        // opened and committed unchanged can thus close even if the reader would not take the
        // shown text.
        if (text.trimmed() != data(index, Qt::DisplayRole).toString().trimmed())
            OutlineEdits::readDuration(text, item->projectSettings(), index.column() == DurationColumn, &error);
        break;
    case PrerequisiteColumn:
    case DependentsColumn:
        // The links read are thrown away; the call is made for its error.
        RVRelationFormatter::relationsFromString(text, item->projectSettings(), &error);
        break;
    default:
        break;
    }
    return error;
}

// Sends a value to the edit for its column. Nothing returned means that the edit was accepted, a
// text is the reason for a refusal; setData turns this into its bool and its signal.
std::optional<QString> GantaTableModel::editCell(TaskProtocolMTG& item, int column, const QVariant& value)
{
    const QString text = value.toString();
    switch (column) {
    case TitleColumn: return OutlineEdits::editTitle(item, text);
    case DurationColumn: return OutlineEdits::editDuration(item, text);
    case EffortColumn: return OutlineEdits::editEffort(item, text);
    case CompletedColumn: return OutlineEdits::editCompletion(item, text);
    case TaskCostColumn: return OutlineEdits::editCost(item, text);
    // The two link columns share one edit, and the flag tells which end the item is on: true for
    // its predecessors, false for its successors.
    case PrerequisiteColumn: return OutlineEdits::editLinks(item, text, true);
    case DependentsColumn: return OutlineEdits::editLinks(item, text, false);
    case StartColumn:
    case EndColumn: {
        const QDateTime date = value.toDateTime();
        // Checked before the conversion, as an invalid date has no number of seconds to store.
        if (!date.isValid())
            return tr("The date cannot be read.");
        return column == StartColumn ? OutlineEdits::editStartDate(item, fromDateTime(date))
                                     : OutlineEdits::editEndDate(item, fromDateTime(date));
    }
    default:
        return tr("This cell cannot be edited.");
    }
}

// Stores a typed value and reports how it went. A refusal keeps its text in m_lastEditError, sends
// editRefused and returns false; a success clears the text and repaints the row.
bool GantaTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TaskProtocolMTG* item = itemOf(index);
    if (!item)
        return false;
    std::optional<QString> error;
    {
        // The inner braces end the batch before a signal is sent, so a listener finds the rows
        // already refreshed.
        RowsChangeBatch batch(m_rows);
        error = editCell(*item, index.column(), value);
    }
    if (error) {
        m_lastEditError = *error;
        emit editRefused(index, *error);
        return false;
    }
    m_lastEditError.clear();
    // The item's own row shows the model's value again, also when the model
    // clamped it; rows the edit re-dated follow through the row organiser.
    if (const int* node = m_nodeOfTask.find(taskIdOf(index)))
        emitRowChanged(*node);
    return true;
}

// Covers the whole row and not just the edited cell, as one value can change others beside it: a
// new duration may move the end date.
void GantaTableModel::emitRowChanged(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return;
    const int row = m_nodes[static_cast<std::size_t>(node)].rowInParent;
    emit dataChanged(createIndex(row, 0, static_cast<quintptr>(node)),
                     createIndex(row, ColumnCount - 1, static_cast<quintptr>(node)));
}

// Notes a changed node and makes sure that one flush is on its way. Thousands of calls in one go
// thus cost one pass later, and a node marked twice is listed once.
void GantaTableModel::markChanged(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return;
    // rebuild leaves the flags empty; they are sized here on the first mark, one for each node.
    if (m_changed.size() != m_nodes.size())
        m_changed.assign(m_nodes.size(), 0);
    char& flag = m_changed[static_cast<std::size_t>(node)];
    if (flag)
        return;
    flag = 1;
    m_changedNodes.push_back(node);
    if (!m_flushQueued) {
        m_flushQueued = true;
        // Runs once control is back in the event loop, after the present change is complete. With
        // this model as the context, Qt drops the call if the model is destroyed first.
        QMetaObject::invokeMethod(this, [this] { flushChanged(); }, Qt::QueuedConnection);
    }
}

// Turns the marked nodes into as few dataChanged ranges as is sensible. It works on nodes in
// ascending order, because siblings then come by in ascending rows and a range has merely to grow
// at its end.
void GantaTableModel::flushChanged()
{
    // Reset before the signals are sent: a listener that causes new marks then queues a flush of
    // its own.
    m_flushQueued = false;
    if (m_changedNodes.empty())
        return;
    // Swapping empties the member list at once, so marks made during the signals collect in a
    // fresh one.
    std::vector<int> nodes;
    nodes.swap(m_changedNodes);
    // Nodes are numbered in outline order. A re-dated chain marks most of
    // them: the marks are then read in order rather than the list sorted.
    if (nodes.size() > m_nodes.size() / 16) {
        // With 1600 nodes this way is taken from 101 marks on. The flags hold the same nodes as
        // the list, already in order.
        nodes.clear();
        for (std::size_t node = 0; node < m_changed.size(); ++node) {
            if (m_changed[node])
                nodes.push_back(static_cast<int>(node));
        }
    } else {
        std::sort(nodes.begin(), nodes.end());
    }
    // Cleared before the signals, or a node marked again by a listener would be taken as already
    // listed and its change lost.
    for (int node : nodes)
        m_changed[static_cast<std::size_t>(node)] = 0;
    // A range holds siblings only. Changed siblings a few rows apart go in
    // one range with the rows between them: repainting those costs nothing
    // more, and a chain changes every few rows. Each parent's range stays
    // open across its children's, so the groups of a re-dated plan are one
    // range and not one each between their items' ranges.
    struct Range {
        int first = -1;
        int last = -1;
    };
    std::unordered_map<int, Range> open;
    // Keeps the order in which parents first appear, since the map has none; the last ranges are
    // sent in this order.
    std::vector<int> parents;
    const auto emitRange = [this](const Range& range) {
        const Node& start = m_nodes[static_cast<std::size_t>(range.first)];
        const Node& end = m_nodes[static_cast<std::size_t>(range.last)];
        emit dataChanged(createIndex(start.rowInParent, 0, static_cast<quintptr>(range.first)),
                         createIndex(end.rowInParent, ColumnCount - 1, static_cast<quintptr>(range.last)));
    };
    for (int node : nodes) {
        const Node& changed = m_nodes[static_cast<std::size_t>(node)];
        // The first changed child opens its parent's range with itself as both ends. Top-level
        // nodes share the key -1.
        const auto [it, added] = open.try_emplace(changed.parent, Range{node, node});
        if (added) {
            parents.push_back(changed.parent);
            continue;
        }
        Range& range = it->second;
        // Measured from the last changed sibling, not from the start of the range. Changed rows 3,
        // 10 and 90 of one parent: 10 is within 3 + 64 and joins, 90 is beyond 10 + 64 = 74, so 3
        // to 10 is sent and a new range starts at 90.
        if (changed.rowInParent > m_nodes[static_cast<std::size_t>(range.last)].rowInParent + 64) {
            emitRange(range);
            range.first = node;
        }
        range.last = node;
    }
    // Each parent still has its last range open, which the loop above does not send.
    for (int parent : parents)
        emitRange(open[parent]);
}

// The task id is compared because the organiser may already hold new rows while this tree has the
// old ones. Such a row is passed over here; rowsLaidOut resets the model when the structures
// differ.
void GantaTableModel::rowChanged(int row)
{
    // The organiser's rows and the tree's nodes are the same list.
    const PGRow* record = m_rows ? m_rows->record(row) : nullptr;
    if (record && row < static_cast<int>(m_nodes.size())
        && record->taskId == m_nodes[static_cast<std::size_t>(row)].taskId)
        markChanged(row);
}

void GantaTableModel::rowsChanged(const std::vector<int>& rows)
{
    // A re-date tells thousands of rows at once: each is checked as
    // rowChanged checks it, the lists read once.
    if (!m_rows)
        return;
    // Only the items are read: no row is placed for it.
    const std::vector<PGRow>& records = m_rows->records();
    // The lists can differ in length until the next reset, so a row must lie within both.
    const std::size_t count = std::min(m_nodes.size(), records.size());
    for (int row : rows) {
        // A negative row turns into a huge number here, which is why the test below looks at the
        // row itself first.
        const auto at = static_cast<std::size_t>(row);
        if (row >= 0 && at < count && records[at].taskId == m_nodes[at].taskId)
            markChanged(row);
    }
}

// Translates the chart's row into an index and asks the view to bring it into sight; a row outside
// the nodes is ignored.
void GantaTableModel::moveRowToVisibleRect(int row)
{
    if (row >= 0 && row < static_cast<int>(m_nodes.size()))
        emit rowRevealRequested(indexForTask(m_nodes[static_cast<std::size_t>(row)].taskId));
}

// Called after a layout, which often leaves the rows as they were. The tree is reset when it no
// longer matches, so selection and folds are not lost for nothing.
void GantaTableModel::rowsLaidOut()
{
    if (!structureMatchesRows())
        resetFromRows();
}

// Refreshes the link texts of the items a link joins, after it was added, changed or removed. The
// project's link is compared with the remembered one, and the memory is brought up to date before
// the items are marked.
void GantaTableModel::arrowChanged(qint64 linkID)
{
    const Project* project = m_document ? m_document->project() : nullptr;
    const ShownLink* shown = m_links.find(linkID);
    // Copied, because the assignment and the erase below change the entry that the pointer refers
    // to.
    const std::optional<ShownLink> known = shown ? std::optional<ShownLink>(*shown) : std::nullopt;
    ShownLink ends;
    if (const Relation* link = project ? project->relation(linkID) : nullptr) {
        const ShownLink now{link->from(), link->to(), link->typeOfRelation(), link->connectionTimeBuffer()};
        // A re-dated plan moves thousands of arrows whose text stays.
        if (known == now)
            return;
        ends = now;
        m_links[linkID] = now;
        // A link from 1 to 2 that now runs from 1 to 3 marks 1 and 2 here and 1 and 3 at the end;
        // item 1 is still sent once.
        if (known && (known->from != now.from || known->to != now.to)) {
            // The link joins other items now: the old ones lose its text.
            for (qint64 id : {known->from, known->to}) {
                if (const int* node = m_nodeOfTask.find(id))
                    markChanged(*node);
            }
        }
    } else if (known) {
        // The link is gone from the project, so its remembered ends are the way left to find the
        // items whose text must lose it.
        ends = *known;
        m_links.erase(linkID);
    }
    for (qint64 id : {ends.from, ends.to}) {
        if (const int* node = m_nodeOfTask.find(id))
            markChanged(*node);
    }
}

void GantaTableModel::arrowsReloaded()
{
    reload();
}

// A fold in the chart leaves the nodes as they are, as folding is the view's matter; the id is
// turned into an index and passed on.
void GantaTableModel::groupCollapseChanged(qint64 groupID, bool collapsed)
{
    const QModelIndex group = indexForTask(groupID);
    if (group.isValid())
        emit chartCollapseChanged(group, collapsed);
}

const QString GantaTableModel::DragType = PasteboardTypes::DragTaskID;

QStringList GantaTableModel::mimeTypes() const
{
    // Two formats are named: the one this outline writes and the one for drags from the chart.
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
    // A selection hands over one index per column, in any order. Rows 4 and 2 with all their
    // columns come down to {2, 4}, so each id is dragged once and in outline order.
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    if (nodes.empty() || !m_document)
        return nullptr;
    std::vector<qint64> ids;
    ids.reserve(nodes.size());
    for (int node : nodes)
        ids.push_back(m_nodes[static_cast<std::size_t>(node)].taskId);
    // The drag the chart reads too: this document's token and the ids. No
    // data, no drag: the user is told why.
    QString error;
    std::unique_ptr<QMimeData> data = TaskDragData::mimeData(*m_document, ids, PasteboardTypes::DragTaskID, &error);
    if (!data)
        NotificationCenter::defaultCenter().post(Notifications::ShowErrorMessage, error, m_document);
    // The caller takes ownership. Null, here or above, means that Qt's view starts no drag.
    return data.release();
}

// An empty list stands for data that cannot be read as this document's items, and canDropMimeData
// refuses the drop on it.
std::vector<qint64> GantaTableModel::draggedIDs(const QMimeData* data) const
{
    // Only this document's own items, read back through the checked reader.
    if (!m_document)
        return {};
    return TaskDragData::idsForDrop(data, *m_document).value_or(std::vector<qint64>());
}

// Turns Qt's drop place into a neighbour's id and a flag, false for before it and true for after
// it. Among children 20, 21 and 22, row 1 gives 21 and false, while row 3 or -1 gives 22 and true.
std::optional<std::pair<qint64, bool>> GantaTableModel::dropTarget(int row, const QModelIndex& parent) const
{
    const std::vector<int>* siblings = &m_topLevel;
    if (parent.isValid()) {
        if (parent.internalId() >= m_nodes.size())
            return std::nullopt;
        siblings = &m_nodes[parent.internalId()].children;
    }
    // A parent without children has no neighbour inside it, so the items go after the parent
    // itself. An empty top level has nothing to go by and gives no target.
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
    // An item cannot be dropped beside itself or inside itself. Dragging group 5 next to an item
    // within group 5 finds 5 among that item's fathers and is refused; otherwise the group would
    // become its own descendant.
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
    // Checks the drop again at the moment it happens. This also proves that target below holds a
    // value, so it can be read without a test.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::vector<qint64> ids = draggedIDs(data);
    const std::optional<std::pair<qint64, bool>> target = dropTarget(row, parent.siblingAtColumn(0));
    std::optional<QString> error;
    {
        // Moving a group can renumber and re-date many rows; the batch gathers their refreshes
        // until the move is done. The ids go in as a set, so their order in the drag is not passed
        // on.
        RowsChangeBatch batch(m_rows);
        error = OutlineEdits::moveItems(*m_document, std::set<qint64>(ids.begin(), ids.end()), target->first,
                                        target->second);
    }
    if (error) {
        // The reason for a refused move is kept where a refused cell edit leaves its own; a later
        // success clears it.
        m_lastEditError = *error;
        return false;
    }
    m_lastEditError.clear();
    return true;
}
