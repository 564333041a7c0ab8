#include "RowOrganaizer.h"

#include "BarGeometry.h"
#include "CVTimeLines.h"
#include "ChartRowsListener.h"
#include "ChartSizes.h"
#include "ConnectionOrginizer.h"
#include "EditedDocument.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "TaskOrderings.h"
#include "TimeAxis.h"

#include <QVariantList>

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

// Whether a bar placed from `placed` would be placed from `now` just as it
// is, but for its critical mark: the mark takes no part in the bar's place.
bool onlyCriticalDiffers(const PGRow::PlacedFrom& placed, const PGRow::PlacedFrom& now)
{
    PGRow::PlacedFrom marked = placed;
    marked.critical = now.critical;
    return marked == now;
}

// The ids a payload carries: a list of ids, one id, or none.
std::vector<qint64> idsOf(const QVariant& object)
{
    std::vector<qint64> ids;
    const auto add = [&](const QVariant& value) {
        bool ok = false;
        const qint64 id = value.toLongLong(&ok);
        if (ok)
            ids.push_back(id);
    };
    if (object.typeId() == QMetaType::QVariantList) {
        for (const QVariant& value : object.toList())
            add(value);
    } else if (object.isValid() && !object.isNull()) {
        add(object);
    }
    return ids;
}

} // namespace

RowOrganaizer::RowOrganaizer(ProjectDocument* document, TimeAxis* axis)
    : m_document(document)
    , m_axis(axis)
    , m_connections(std::make_unique<ConnectionOrginizer>(document, this))
    , m_handlers(document)
{
    declareHandlers();
}

RowOrganaizer::~RowOrganaizer() = default;

void RowOrganaizer::setListener(ChartRowsListener* listener)
{
    m_listener = listener;
}

int RowOrganaizer::viewMode() const
{
    return m_viewMode ? m_viewMode() : 0;
}

void RowOrganaizer::declareHandlers()
{
    m_handlers.on(Notifications::ChangeTask, [this](const Notification& n) { handleChangeTask(n); });
    m_handlers.on(Notifications::RefrashLockAllDrawNotifications,
                  [this](const Notification& n) {
                      // Both edges count: rows placed while the lock stood
                      // missed what changed until it lifted.
                      m_locked = n.object().toBool();
                      ++m_deafSpells;
                  });
    m_handlers.on(Notifications::ChangeComplited,
                  [this](const Notification& n) { completionChanged(idsOf(n.object())); });
    m_handlers.on(Notifications::RefrashSideInfoViews,
                  [this](const Notification& n) { labelsOfRowChanged(idsOf(n.object())); });
    // These two act under the drawing lock too.
    m_handlers.on(Notifications::TaskColorChanged, [this](const Notification& n) {
        if (const int index = rowOfLast(idsOf(n.object())); index >= 0 && m_listener)
            m_listener->rowChanged(index);
    });
    m_handlers.on(Notifications::MoveRowToVisibleRect, [this](const Notification& n) {
        if (const int index = rowOfLast(idsOf(n.object())); index >= 0 && m_listener)
            m_listener->moveRowToVisibleRect(index);
    });
    // What reads or rebuilds the rows finds them as they would be without
    // an open batch: its changes are applied first.
    m_handlers.on(Notifications::SelectTask, [this](const Notification& n) {
        if (readsRows())
            selectRowsWithTasks(idsOf(n.object()), m_shiftHeld && m_shiftHeld());
    });
    m_handlers.on(Notifications::ReloadAllRowsInGantView, [this](const Notification&) {
        if (readsRows())
            reloadAllRows();
    });
    m_handlers.on(Notifications::RedrawRowExeptRelations, [this](const Notification& n) {
        const std::vector<qint64> ids = idsOf(n.object());
        if (readsRows() && !ids.empty() && rowForTask(ids.front()) >= 0)
            replaceRow(ids.front());
    });
    m_handlers.on(Notifications::TasksRemoved, [this](const Notification& n) {
        if (readsRows())
            removeRows(idsOf(n.object()));
    });
}

void RowOrganaizer::addNotifications()
{
    ++m_deafSpells;
    m_handlers.add();
    m_connections->addNotifications();
}

void RowOrganaizer::removeNotifications()
{
    ++m_deafSpells;
    m_handlers.remove();
    m_connections->removeNotifications();
}

void RowOrganaizer::handleChangeTask(const Notification& notification)
{
    if (m_locked)
        return;
    // A re-dated plan tells of each item it moves: one id, read without
    // making a list of it. A list names its first item.
    int index = -1;
    if (notification.object().typeId() == QMetaType::QVariantList) {
        const std::vector<qint64> ids = idsOf(notification.object());
        index = ids.empty() ? -1 : rowForTask(ids.front());
    } else if (qint64 id = -1; notification.objectID(id)) {
        index = rowForTask(id);
    }
    if (index < 0)
        return;
    const bool reloadConnection = notification.flag(Notifications::ReloadConnection);
    // Inside a batch the row waits for the batch's end: marked here at once,
    // as refrashRowWithConnections marks it (a re-date comes here for each
    // item it moves).
    if (m_batch > 0 && index < static_cast<int>(m_rows.size())) {
        markInBatch(index, reloadConnection ? 6 : 2);
        return;
    }
    refrashRowWithConnections(index, reloadConnection);
}

int RowOrganaizer::rowOfLast(const std::vector<qint64>& ids) const
{
    return ids.empty() ? -1 : rowForTask(ids.back());
}

bool RowOrganaizer::readsRows()
{
    if (m_locked)
        return false;
    if (m_batch > 0)
        applyBatch();
    return true;
}

void RowOrganaizer::completionChanged(const std::vector<qint64>& ids)
{
    if (m_locked)
        return;
    const int index = ids.empty() ? -1 : rowForTask(ids.front());
    if (index < 0)
        return;
    // The completion may be one of the labels.
    readCompletion(index);
    labelsChanged(index);
    // Inside a batch the row waits for the batch's end.
    if (m_batch > 0)
        markInBatch(index, 1);
    else if (m_listener)
        m_listener->rowChanged(index);
}

void RowOrganaizer::labelsOfRowChanged(const std::vector<qint64>& ids)
{
    if (m_locked)
        return;
    // No id: the labels of every row, as after a change of the settings.
    if (ids.empty()) {
        invalidateLabelAreas();
        return;
    }
    const int index = rowForTask(ids.front());
    if (index < 0)
        return;
    labelsChanged(index);
    if (m_listener)
        m_listener->rowLabelsChanged(index);
}

const PGRow* RowOrganaizer::row(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return nullptr;
    if (waits(static_cast<std::size_t>(index)))
        placeWaiting(static_cast<std::size_t>(index));
    return &m_rows[static_cast<std::size_t>(index)];
}

const std::vector<PGRow>& RowOrganaizer::rows() const
{
    settleWaiting();
    return m_rows;
}

void RowOrganaizer::leaveWaiting(std::size_t index)
{
    if (m_waiting.size() != m_rows.size())
        m_waiting.resize(m_rows.size(), 0);
    if (m_waiting[index])
        return;
    m_waiting[index] = 1;
    ++m_waitingCount;
    // Rows read in between leave stale entries behind: the list is kept
    // within twice the rows that wait.
    if (m_waitingRows.size() > 2 * m_waitingCount + 64)
        std::erase_if(m_waitingRows, [this](int at) { return !waits(static_cast<std::size_t>(at)); });
    m_waitingRows.push_back(static_cast<int>(index));
}

void RowOrganaizer::noteCurrent(const PGRow& row)
{
    if (m_waitingCount == 0 || m_rows.empty())
        return;
    const std::ptrdiff_t at = &row - m_rows.data();
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(m_waiting.size()) || !m_waiting[static_cast<std::size_t>(at)])
        return;
    m_waiting[static_cast<std::size_t>(at)] = 0;
    --m_waitingCount;
}

void RowOrganaizer::placeWaiting(std::size_t index) const
{
    placeWaiting(index, placing());
}

void RowOrganaizer::placeWaiting(std::size_t index, const Placing& each) const
{
    // Reading a waiting row is what places it: the rows are the reader's
    // view of the plan, kept current for it.
    auto* self = const_cast<RowOrganaizer*>(this);
    PGRow& row = self->m_rows[index];
    const TaskProtocolMTG* item = each.project ? each.project->taskFromIDInt(row.taskId) : nullptr;
    if (item && m_axis)
        self->placeBar(row, *item, each, false);
    self->noteCurrent(row);
}

void RowOrganaizer::settleWaiting() const
{
    if (m_waitingCount > 0) {
        const Placing each = placing();
        for (int index : m_waitingRows) {
            if (waits(static_cast<std::size_t>(index)))
                placeWaiting(static_cast<std::size_t>(index), each);
        }
    }
    const_cast<RowOrganaizer*>(this)->dropWaiting();
}

void RowOrganaizer::dropWaiting()
{
    m_waitingRows.clear();
    m_waitingCount = 0;
    m_waiting.clear();
}

RowOrganaizer::Reach RowOrganaizer::viewReach() const
{
    // The band the view shows, widened by its height on both sides: rows
    // beyond it are placed when read.
    Reach reach;
    if (m_shownBand) {
        const auto [top, bottom] = m_shownBand();
        const double margin = std::max(0.0, bottom - top);
        reach.top = top - margin;
        reach.bottom = bottom + margin;
    }
    return reach;
}

bool RowOrganaizer::placesOnAxis(const TaskProtocolMTG& item) const
{
    // Placing the bar grows the axis only for a date before its first
    // period or within two days of its end (two hours more for a change of
    // daylight saving time); a date in the second between two periods is
    // found on the time lines, as it would be now.
    constexpr double endMargin = 2.0 * 86400.0 + 7200.0;
    const std::vector<Period>& periods = m_axis->periodArray();
    const std::optional<double> start = item.startDate();
    if (periods.empty() || !start || *start < periods.front().startDate)
        return false;
    const std::optional<double> end = item.endDate();
    return std::max(*start, end.value_or(*start)) + endMargin <= periods.back().endDate;
}

int RowOrganaizer::rowForTask(qint64 taskID) const
{
    if (m_rowOfTaskDense) {
        return taskID >= 0 && static_cast<std::size_t>(taskID) < m_rowByID.size()
            ? m_rowByID[static_cast<std::size_t>(taskID)]
            : -1;
    }
    const auto found = m_rowOfTask.find(taskID);
    return found == m_rowOfTask.end() ? -1 : found->second;
}

void RowOrganaizer::indexRowsByID()
{
    m_rowByID.clear();
    m_rowOfTask.clear();
    qint64 largest = -1;
    bool small = true;
    for (const PGRow& row : m_rows) {
        largest = std::max(largest, row.taskId);
        small = small && row.taskId >= 0;
    }
    // The project numbers its items from 1 up: a flat list by id then costs
    // a few bytes per item, where ids from elsewhere keep to the map.
    m_rowOfTaskDense = small && largest < 4 * static_cast<qint64>(m_rows.size()) + 65536;
    if (!m_rowOfTaskDense) {
        // The first row of an id wins, as in the flat list.
        m_rowOfTask.reserve(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_rowOfTask.emplace(m_rows[i].taskId, static_cast<int>(i));
        return;
    }
    m_rowByID.assign(static_cast<std::size_t>(largest + 1), -1);
    for (std::size_t i = m_rows.size(); i-- > 0;)
        m_rowByID[static_cast<std::size_t>(m_rows[i].taskId)] = static_cast<int>(i);
}

double RowOrganaizer::rowHeight() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    const double height = settings ? settings->verticalScale() : ChartSizes::defaultRowHeight;
    return std::isfinite(height) && height > 0.0 ? height : ChartSizes::defaultRowHeight;
}

void RowOrganaizer::reBuildAllRows()
{
    const Project* project = m_document ? m_document->project() : nullptr;
    dropWaiting();
    m_rows.clear();
    indexRowsByID();
    if (!project) {
        scaleReBuildAllRows();
        return;
    }
    std::vector<TaskProtocolMTG*> shown;
    shown.reserve(project->tasks().size());
    for (const auto& [id, item] : project->tasks()) {
        if (item)
            shown.push_back(item);
    }
    const std::vector<TaskProtocolMTG*> ordered = TaskOrderings(*project).tasksSortedByWBS(shown);
    const std::size_t count = ordered.size();
    m_rows.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        PGRow& row = m_rows[i];
        const TaskProtocolMTG* item = ordered[i];
        row.taskId = item->uniqueID();
        row.kind = item->kind();
        const Group* group = item->asGroup();
        row.groupCollapsed = group && group->collapsedInUI();
        row.subtreeEnd = static_cast<int>(i) + 1;
    }
    indexRowsByID();
    // The nearest shown ancestor of every row, through the items the filter
    // leaves out; each of those is walked once.
    std::unordered_map<qint64, int> nearest;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<qint64> chain;
        int found = -1;
        qint64 father = ordered[i]->father();
        for (std::size_t steps = 0; father != -1 && steps <= count + project->tasks().size(); ++steps) {
            if (const int shownRow = rowForTask(father); shownRow >= 0) {
                found = shownRow;
                break;
            }
            if (const auto known = nearest.find(father); known != nearest.end()) {
                found = known->second;
                break;
            }
            chain.push_back(father);
            const TaskProtocolMTG* up = project->taskFromIDInt(father);
            if (!up)
                break;
            father = up->father();
        }
        for (qint64 id : chain)
            nearest[id] = found;
        // An outline out of order cannot make a row its own ancestor.
        m_rows[i].parentRow = found < static_cast<int>(i) ? found : -1;
    }
    for (std::size_t i = count; i-- > 0;) {
        const int parent = m_rows[i].parentRow;
        if (parent >= 0)
            m_rows[static_cast<std::size_t>(parent)].subtreeEnd =
                std::max(m_rows[static_cast<std::size_t>(parent)].subtreeEnd, m_rows[i].subtreeEnd);
    }
    for (PGRow& row : m_rows) {
        const PGRow* parent = this->row(row.parentRow);
        row.hidden = parent && (parent->hidden || parent->groupCollapsed);
    }
    const double height = rowHeight();
    const Placing each = placing();
    for (std::size_t i = 0; i < count; ++i) {
        m_rows[i].height = height;
        placeBar(m_rows[i], *ordered[i], each, true);
    }
    if (m_axis) {
        m_placedGeneration = m_axis->hoursGeneration();
    }
    // The painter, the outline and every lookup by id read the rows as the
    // plan's shown items in outline order.
    Q_ASSERT(rowsAreSound());
    Q_ASSERT(rowsMatchPlan(*project));
    scaleReBuildAllRows();
}

bool RowOrganaizer::rowsAreSound() const
{
    const int count = static_cast<int>(m_rows.size());
    for (int i = 0; i < count; ++i) {
        const PGRow& row = m_rows[static_cast<std::size_t>(i)];
        if (rowForTask(row.taskId) != i || row.parentRow >= i || row.subtreeEnd <= i || row.subtreeEnd > count)
            return false;
        const PGRow* parent = this->row(row.parentRow);
        // Inside its parent's subtree, and shown exactly when the parent is
        // shown and open.
        if (parent && row.subtreeEnd > parent->subtreeEnd)
            return false;
        if (row.hidden != (parent && (parent->hidden || parent->groupCollapsed)))
            return false;
    }
    return true;
}

bool RowOrganaizer::rowsMatchPlan(const Project& project) const
{
    const auto shown = std::count_if(project.tasks().begin(), project.tasks().end(),
                                     [](const auto& entry) { return entry.second != nullptr; });
    if (m_rows.size() != static_cast<std::size_t>(shown))
        return false;
    for (const PGRow& row : m_rows) {
        const TaskProtocolMTG* item = project.taskFromIDInt(row.taskId);
        if (!item || item->kind() != row.kind)
            return false;
        // The parent row is the item's nearest shown ancestor.
        const PGRow* parent = this->row(row.parentRow);
        qint64 father = item->father();
        for (std::size_t steps = 0; parent && father != parent->taskId && father != -1 && steps <= m_rows.size();
             ++steps) {
            const TaskProtocolMTG* up = project.taskFromIDInt(father);
            father = up ? up->father() : -1;
        }
        if (parent && father != parent->taskId)
            return false;
    }
    return true;
}

void RowOrganaizer::scaleReBuildAllRows()
{
    settleWaiting();
    const double height = rowHeight();
    m_visibleRows.clear();
    m_visibleRows.reserve(m_rows.size());
    double y = ChartSizes::headerHeight;
    std::optional<Placing> each;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        PGRow& row = m_rows[i];
        if (i > 0 && !row.hidden)
            y += height;
        row.y = y;
        if (row.height != height) {
            row.height = height;
            if (!each)
                each = placing();
            rescaleBar(row, *each);
        }
        row.visibleIndex = row.hidden ? -1 : static_cast<int>(m_visibleRows.size());
        if (!row.hidden)
            m_visibleRows.push_back(static_cast<int>(i));
    }
    rebuildSelectedRowsIndex();
    m_connections->rowsMoved();
    tellLaidOut();
}

RowOrganaizer::Placing RowOrganaizer::placing() const
{
    Placing placing;
    placing.project = m_document ? m_document->project() : nullptr;
    placing.lines = placing.project ? placing.project->timeLines() : nullptr;
    placing.base = placing.project ? placing.project->base() : nullptr;
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    placing.criticalShown = settings && settings->criticalPathEnabled();
    placing.rowHeight = rowHeight();
    placing.pixelsPerHour = m_axis ? m_axis->pixelsPerHour() : 0.0;
    return placing;
}

PGRow::PlacedFrom RowOrganaizer::placedFrom(const PGRow& row, const TaskProtocolMTG& item,
                                            const Placing& placing) const
{
    PGRow::PlacedFrom from;
    from.start = item.startDate();
    from.end = item.endDate();
    from.complited = item.complited();
    from.critical = placing.criticalShown && item.isCriticalPath();
    from.zeroDuration = item.isGroup() && item.duration() == 0.0;
    from.hasBaseline = placing.base != nullptr;
    if (const TaskProtocolMTG* baseItem = placing.base && !item.isGroup() ? placing.base->taskFromIDInt(item.uniqueID())
                                                                          : nullptr) {
        from.baseStart = baseItem->startDate();
        from.baseEnd = baseItem->endDate();
    }
    from.kind = row.kind;
    from.groupCollapsed = row.groupCollapsed;
    from.height = row.height;
    from.rowHeight = placing.rowHeight;
    from.pixelsPerHour = placing.pixelsPerHour;
    from.hoursGeneration = m_axis->hoursGeneration();
    from.periods = m_axis->periodArray().size();
    from.lines = placing.lines;
    from.days = placing.lines ? placing.lines->daysChangeCount() : 0;
    return from;
}

bool RowOrganaizer::placeBar(PGRow& row, const TaskProtocolMTG& item, const Placing& placing, bool always)
{
    if (!m_axis)
        return false;
    const PGRow::PlacedFrom from = placedFrom(row, item, placing);
    if (!always && row.placedFrom == from) {
        noteCurrent(row);
        return false;
    }
    placeBarFrom(row, item, placing, from);
    return true;
}

void RowOrganaizer::placeBarFrom(PGRow& row, const TaskProtocolMTG& item, const Placing& placing,
                                 const PGRow::PlacedFrom& from)
{
    noteCurrent(row);
    row.placedFrom.reset();
    if (placeBarAnew(row, item, placing))
        row.placedFrom = from;
}

bool RowOrganaizer::placeBarAnew(PGRow& row, const TaskProtocolMTG& item, const Placing& placing)
{
    ++m_barsPlaced;
    const std::optional<double> start = item.startDate();
    if (!start)
        return false;
    CVTimeLines* lines = placing.lines;
    // A placement the axis had to help with (grown, or a date outside its
    // periods) is not kept as one placing again from the same would give.
    bool plain = true;
    int startPeriod = m_axis->periodFromDate(*start);
    // A start after the axis (it moved there unseen, under the drawing
    // lock) grows the axis at its end, where no other bar moves.
    if (startPeriod < 0 && !m_axis->periodArray().empty() && *start > m_axis->periodArray().back().endDate) {
        m_axis->addPeriodToDate(*start);
        startPeriod = m_axis->periodFromDate(*start);
        plain = false;
    }
    if (startPeriod < 0 && lines) {
        startPeriod = m_axis->periodFromDate(lines->availabilityWithDate(*start, true));
        plain = false;
    }
    if (startPeriod < 0)
        return false;
    row.startHours = m_axis->hoursInPeriod(startPeriod, *start);
    const std::optional<double> end = item.endDate();
    int endPeriod = end ? m_axis->periodFromDate(*end) : -1;
    if (end && endPeriod < 0) {
        plain = false;
        m_axis->addPeriodToDate(*end);
        endPeriod = m_axis->periodFromDate(*end);
        if (endPeriod < 0 && lines)
            endPeriod = m_axis->periodFromDate(lines->availabilityWithDate(*end, true));
    }
    if (endPeriod >= 0)
        row.endHours = m_axis->hoursInPeriod(endPeriod, *end);
    else if (!row.placed)
        row.endHours = row.startHours;
    else
        plain = false;
    row.placed = true;
    row.zeroDuration = item.isGroup() && item.duration() == 0.0;
    row.complited = item.complited();
    row.critical = placing.criticalShown && item.isCriticalPath();
    plain = placeBaseline(row, item, placing) && plain;
    rescaleBar(row, placing);
    return plain;
}

bool RowOrganaizer::placeBaseline(PGRow& row, const TaskProtocolMTG& item, const Placing& placing)
{
    const Project* base = placing.base;
    const TaskProtocolMTG* baseItem = base ? base->taskFromIDInt(item.uniqueID()) : nullptr;
    if (!baseItem || item.isGroup()) {
        row.baseStartHours.reset();
        row.baseEndHours.reset();
        return true;
    }
    bool plain = true;
    if (const std::optional<double> start = baseItem->startDate()) {
        const int period = m_axis->periodFromDate(*start);
        // Without a period the baseline keeps its last place.
        if (period >= 0)
            row.baseStartHours = m_axis->hoursInPeriod(period, *start);
        else
            plain = false;
    }
    row.baseEndHours.reset();
    if (const std::optional<double> end = baseItem->endDate()) {
        const int period = m_axis->periodFromDate(*end);
        if (period >= 0)
            row.baseEndHours = m_axis->hoursInPeriod(period, *end);
    }
    return plain;
}

void RowOrganaizer::rescaleBar(PGRow& row, const Placing& placing) const
{
    if (!row.placed || !m_axis)
        return;
    const double pixelsPerHour = placing.pixelsPerHour;
    const double startX = pixelsPerHour * row.startHours;
    row.distanceToTaskFromStartInPx = startX;
    row.taskWidth = BarGeometry::taskWidth(row.kind, startX, pixelsPerHour * row.endHours);
    const bool hasBaseline = placing.base != nullptr;
    const double height = row.height > 0.0 ? row.height : placing.rowHeight;
    const double side = 0.8 * placing.rowHeight;
    row.bar = BarGeometry::barFrame(
        {row.kind, startX, row.taskWidth, height, side, hasBaseline, row.groupCollapsed, row.zeroDuration});
    row.body = row.bar;
    row.bodyGeneration = 0;
    row.baseline.reset();
    if (hasBaseline && row.baseStartHours && row.kind != TaskType::Group) {
        row.distanceToBaseFromStart = pixelsPerHour * *row.baseStartHours;
        const double width =
            row.baseEndHours ? pixelsPerHour * *row.baseEndHours - row.distanceToBaseFromStart : 2.0;
        row.baseline = BarGeometry::baselineFrame(row.kind, row.distanceToBaseFromStart, width, height, side);
    }
}

void RowOrganaizer::reDrawAllRow()
{
    if (!m_axis)
        return;
    dropWaiting();
    const Placing each = placing();
    for (PGRow& row : m_rows) {
        const TaskProtocolMTG* item = each.project ? each.project->taskFromIDInt(row.taskId) : nullptr;
        if (item)
            placeBar(row, *item, each, true);
    }
    m_placedGeneration = m_axis->hoursGeneration();
    reBuildConnections();
    tellLaidOut();
}

namespace {

// Whether placing the bar again left it as it was: what placeBar sets but
// the label area, measured again when next asked either way.
bool samePlace(const PGRow& a, const PGRow& b)
{
    return a.placed == b.placed && a.startHours == b.startHours && a.endHours == b.endHours
        && a.zeroDuration == b.zeroDuration && a.complited == b.complited && a.critical == b.critical
        && a.distanceToTaskFromStartInPx == b.distanceToTaskFromStartInPx && a.taskWidth == b.taskWidth
        && a.bar == b.bar && a.baseline == b.baseline && a.distanceToBaseFromStart == b.distanceToBaseFromStart
        && a.baseStartHours == b.baseStartHours && a.baseEndHours == b.baseEndHours;
}

} // namespace

void RowOrganaizer::followPlan()
{
    if (!m_axis)
        return;
    const Placing each = placing();
    std::vector<int> changed;
    // Inside a batch every row is compared with its item here, after what
    // the batch changed so far: the rows it marked need no second look at
    // its end unless marked again.
    const std::size_t vetting = m_batch > 0 ? std::min(m_batchMarks.size(), m_rows.size()) : 0;
    const Reach reach = viewReach();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        PGRow& row = m_rows[i];
        const TaskProtocolMTG* item = each.project ? each.project->taskFromIDInt(row.taskId) : nullptr;
        if (!item)
            continue;
        if (i < vetting && (m_batchMarks[i] & 2))
            m_batchMarks[i] = static_cast<char>(m_batchMarks[i] | 8);
        // A row placed from what it would be placed from now stays.
        const PGRow::PlacedFrom from = placedFrom(row, *item, each);
        if (row.placedFrom == from) {
            noteCurrent(row);
            continue;
        }
        // Out of reach of the view, a bar placed plainly before whose
        // dates lie on the axis waits: placing it then cannot grow the axis.
        // It is told as changed, its arrows wait with it.
        if (reach.beyond(row) && row.placedFrom && placesOnAxis(*item)) {
            leaveWaiting(i);
            changed.push_back(static_cast<int>(i));
            continue;
        }
        const PGRow before = row;
        placeBarFrom(row, *item, each, from);
        if (!samePlace(before, row))
            changed.push_back(static_cast<int>(i));
    }
    m_placedGeneration = m_axis->hoursGeneration();
    if (m_batch > 0)
        m_followed = followedFrom();
    // An axis that grew or changed since the listener last heard of a
    // layout (a bar placed past its end, here or before) widens the
    // content: the new layout is told, as reDrawAllRow tells it.
    if (m_laidOutAxis != axisLayout()) {
        reBuildConnections();
        tellLaidOut();
        return;
    }
    if (m_connections->arrowsFollowLinks()) {
        // Only the arrows of rows placed again can look different (a
        // changed mark moves a row too); they wait, or are routed, as a
        // change batch has them.
        m_connections->deferArrows();
        for (int index : changed) {
            const qint64 id = m_rows[static_cast<std::size_t>(index)].taskId;
            if (const TaskProtocolMTG* item = each.project->taskFromIDInt(id))
                m_connections->deferLinksOf(*item);
        }
        m_connections->flushArrows();
    } else if (!m_connections->followPlacedRows()) {
        reBuildConnections();
        tellLaidOut();
        return;
    }
    if (m_batch > 0) {
        // Told with the batch's rows at its end.
        for (int index : changed)
            markInBatch(index, 1);
    } else if (m_listener && !changed.empty()) {
        m_listener->rowsChanged(changed);
    }
}

void RowOrganaizer::rescaleAllRows()
{
    if (!m_axis)
        return;
    settleWaiting();
    if (m_axis->hoursGeneration() != m_placedGeneration) {
        reDrawAllRow();
        return;
    }
    const Placing each = placing();
    for (PGRow& row : m_rows) {
        rescaleBar(row, each);
        // The same hours at the new scale, as placing the bar anew gives.
        if (row.placedFrom)
            row.placedFrom->pixelsPerHour = each.pixelsPerHour;
    }
    reBuildConnections();
    tellLaidOut();
}

RowOrganaizer::AxisLayout RowOrganaizer::axisLayout() const
{
    if (!m_axis)
        return {};
    return {m_axis->hoursGeneration(), m_axis->periodArray().size(), m_axis->pixelsPerHour()};
}

void RowOrganaizer::tellLaidOut()
{
    m_laidOutAxis = axisLayout();
    if (m_listener)
        m_listener->rowsLaidOut();
}

void RowOrganaizer::reBuildConnections()
{
    m_connections->reDrawAllArrowsConnections();
    m_connections->removeArrowsFromInsideHiddenRows();
}

void RowOrganaizer::deselectLastSelectedRow()
{
    if (const int index = lastSelectedRow(); index >= 0) {
        m_rows[static_cast<std::size_t>(index)].isSelected = false;
        if (m_listener)
            m_listener->rowChanged(index);
    }
}

void RowOrganaizer::refreshRow(int index)
{
    if (refreshRecord(index) && m_listener)
        m_listener->rowChanged(index);
}

const TaskProtocolMTG* RowOrganaizer::refreshRecord(int index)
{
    return refreshRecord(index, placing());
}

const TaskProtocolMTG* RowOrganaizer::refreshRecord(int index, const Placing& placing)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return nullptr;
    const Project* project = placing.project;
    const TaskProtocolMTG* item = project ? project->taskFromIDInt(m_rows[index].taskId) : nullptr;
    if (!item)
        return nullptr;
    PGRow& row = m_rows[static_cast<std::size_t>(index)];
    row.kind = item->kind();
    const Group* group = item->asGroup();
    row.groupCollapsed = group && group->collapsedInUI();
    // The texts beside the bar may have changed with the item, also when
    // the bar cannot be placed again.
    row.bodyGeneration = 0;
    placeBar(row, *item, placing, false);
    return item;
}

void RowOrganaizer::refrashRowWithConnections(int index, bool reloadConnection)
{
    // Inside a batch (the canvas places a row the axis grew for) the row
    // waits for the batch's end with the others.
    if (m_batch > 0 && index >= 0 && index < static_cast<int>(m_rows.size())) {
        markInBatch(index, reloadConnection ? 6 : 2);
        return;
    }
    refreshRow(index);
    if (reloadConnection)
        m_connections->reBuildRowConnections(index);
}

void RowOrganaizer::beginChangeBatch()
{
    ++m_batch;
    m_connections->deferArrows();
}

void RowOrganaizer::endChangeBatch()
{
    if (m_batch == 0)
        return;
    if (--m_batch == 0)
        applyBatch();
    m_connections->flushArrows();
}

void RowOrganaizer::markInBatch(int index, char marks)
{
    if (m_batchMarks.size() != m_rows.size())
        m_batchMarks.assign(m_rows.size(), 0);
    char& mark = m_batchMarks[static_cast<std::size_t>(index)];
    if (mark == 0)
        m_batchRows.push_back(index);
    // A change after followPlan looked at the row is looked at again.
    if (marks & 2)
        mark = static_cast<char>(mark & ~8);
    mark = static_cast<char>(mark | marks);
}

RowOrganaizer::FollowedFrom RowOrganaizer::followedFrom() const
{
    const Placing now = placing();
    FollowedFrom from;
    from.axis = axisLayout();
    from.lines = now.lines;
    from.days = now.lines ? now.lines->daysChangeCount() : 0;
    from.base = now.base;
    from.criticalShown = now.criticalShown;
    from.rowHeight = now.rowHeight;
    from.deafSpells = m_deafSpells;
    return from;
}

const TaskProtocolMTG* RowOrganaizer::refreshFollowed(int index, const Placing& placing)
{
    PGRow& row = m_rows[static_cast<std::size_t>(index)];
    const TaskProtocolMTG* item = placing.project ? placing.project->taskFromIDInt(row.taskId) : nullptr;
    if (!item)
        return nullptr;
    const Group* group = item->asGroup();
    if (row.kind != item->kind() || row.groupCollapsed != (group && group->collapsedInUI()))
        return refreshRecord(index, placing);
    row.bodyGeneration = 0;
    return item;
}

const TaskProtocolMTG* RowOrganaizer::refreshToWait(int index, const Placing& placing)
{
    const TaskProtocolMTG* item = refreshFollowed(index, placing);
    if (!item)
        return item;
    // A row that waits already is looked at again: this batch may have
    // moved its item off the axis, and placing it when read would then grow
    // the axis untold.
    PGRow& row = m_rows[static_cast<std::size_t>(index)];
    if (!row.placedFrom || !placesOnAxis(*item)) {
        refreshRecord(index, placing);
        noteCurrent(row);
        return item;
    }
    if (waits(static_cast<std::size_t>(index)))
        return item;
    // Placed from other values, the row waits where followPlan would leave
    // it waiting; placed from these, it stands.
    if (*row.placedFrom != placedFrom(row, *item, placing))
        leaveWaiting(static_cast<std::size_t>(index));
    return item;
}

void RowOrganaizer::prefetchRow(const std::vector<int>& rows, std::size_t at, const Project* project) const
{
    if (at >= rows.size() || rows[at] < 0 || rows[at] >= static_cast<int>(m_rows.size()))
        return;
    const PGRow& row = m_rows[static_cast<std::size_t>(rows[at])];
    if (!project) {
        __builtin_prefetch(&row);
        return;
    }
    if (const TaskProtocolMTG* item = project->taskFromIDInt(row.taskId)) {
        const char* bytes = reinterpret_cast<const char*>(item);
        for (int line = 0; line < 4; ++line)
            __builtin_prefetch(bytes + 64 * line);
    }
}

void RowOrganaizer::applyBatch()
{
    std::vector<int> rows = std::move(m_batchRows);
    m_batchRows.clear();
    // The refreshes followPlan made stand while what it placed from does.
    const bool followedStands = m_followed && *m_followed == followedFrom();
    m_followed.reset();
    if (rows.empty())
        return;
    // Row order, so that the listener gets the lines top down: a re-date of
    // a long chain marks most rows, which are then walked once in place of
    // sorting them.
    const std::size_t marked = std::min(m_batchMarks.size(), m_rows.size());
    if (rows.size() * 8 > marked) {
        rows.clear();
        for (std::size_t i = 0; i < marked; ++i) {
            if (m_batchMarks[i] != 0)
                rows.push_back(static_cast<int>(i));
        }
    } else {
        std::sort(rows.begin(), rows.end());
    }
    std::vector<int> changed;
    changed.reserve(rows.size());
    const Placing each = placing();
    const Reach reach = viewReach();
    for (std::size_t at = 0; at < rows.size(); ++at) {
        // A re-date of a long chain refreshes thousands of rows whose
        // records and items lie apart in memory: those a few places ahead
        // are fetched while this one is placed.
        prefetchRow(rows, at + 16, nullptr);
        prefetchRow(rows, at + 8, each.project);
        const int index = rows[at];
        if (index >= static_cast<int>(m_batchMarks.size()))
            continue;
        const char mark = m_batchMarks[static_cast<std::size_t>(index)];
        m_batchMarks[static_cast<std::size_t>(index)] = 0;
        if (index >= static_cast<int>(m_rows.size()))
            continue;
        if (mark & 2) {
            const TaskProtocolMTG* item = followedStands && (mark & 8) ? refreshFollowed(index, each)
                : reach.beyond(m_rows[static_cast<std::size_t>(index)]) ? refreshToWait(index, each)
                                                                       : refreshRecord(index, each);
            if (!item)
                continue;
            changed.push_back(index);
            if (mark & 4 && m_connections->deferring())
                m_connections->deferLinksOf(*item);
            else if (mark & 4)
                m_connections->reBuildRowConnections(index);
        } else if (mark & 1) {
            changed.push_back(index);
        }
    }
    // Marks past the rows (they shrank inside the batch) are dropped too.
    std::fill(m_batchMarks.begin() + static_cast<std::ptrdiff_t>(marked), m_batchMarks.end(), 0);
    if (m_listener && !changed.empty())
        m_listener->rowsChanged(changed);
    // A bar placed past the axis's end grew it: the wider content is told,
    // as followPlan tells it, or the view could not scroll to the bar.
    if (m_laidOutAxis != axisLayout()) {
        reBuildConnections();
        tellLaidOut();
    }
}

std::optional<QRectF> RowOrganaizer::groupBackground(int index) const
{
    const PGRow* row = this->row(index);
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!row || row->kind != TaskType::Group || row->hidden || row->groupCollapsed || !row->placed
        || !settings || !settings->showGroupBackground())
        return std::nullopt;
    // The visible rows from the group's own to the first visible one after
    // its subtree: the positions count them.
    const auto after = std::lower_bound(m_visibleRows.begin(), m_visibleRows.end(), row->subtreeEnd);
    const int count = static_cast<int>(after - m_visibleRows.begin()) - row->visibleIndex;
    const double h = row->height;
    return QRectF(row->bar.x(), row->y + 0.2 * h, row->taskWidth, count * h - 0.2 * h);
}

void RowOrganaizer::setBodyExtent(int index, double left, double right)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    if (waits(static_cast<std::size_t>(index)))
        placeWaiting(static_cast<std::size_t>(index));
    PGRow& row = m_rows[static_cast<std::size_t>(index)];
    const double from = std::min(left, row.bar.left());
    const double to = std::max(right, row.bar.right());
    row.body = QRectF(from, row.bar.y(), to - from, row.bar.height());
    row.bodyGeneration = m_labelGeneration;
}

void RowOrganaizer::setLabelMeasure(std::function<QRectF(int)> measure)
{
    m_labelMeasure = std::move(measure);
    invalidateLabelAreas();
}

QRectF RowOrganaizer::labelArea(int index) const
{
    const PGRow* record = row(index);
    if (!record)
        return {};
    if (record->bodyGeneration != m_labelGeneration && m_labelMeasure && record->placed) {
        // Only the rows asked for are measured: those under the pointer or
        // in view.
        const QRectF measured = m_labelMeasure(index);
        const QRectF& bar = record->bar;
        const double from = measured.isEmpty() ? bar.left() : std::min(measured.left(), bar.left());
        const double to = measured.isEmpty() ? bar.right() : std::max(measured.right(), bar.right());
        record->body = QRectF(from, bar.y(), to - from, bar.height());
        record->bodyGeneration = m_labelGeneration;
    }
    return record->body;
}

void RowOrganaizer::readCompletion(int index)
{
    // The bar keeps its place; only the fill follows the item.
    const Project* project = m_document ? m_document->project() : nullptr;
    PGRow& row = m_rows[static_cast<std::size_t>(index)];
    if (const TaskProtocolMTG* item = project ? project->taskFromIDInt(row.taskId) : nullptr)
        row.complited = item->complited();
}

void RowOrganaizer::labelsChanged(int index)
{
    if (index >= 0 && index < static_cast<int>(m_rows.size()))
        m_rows[static_cast<std::size_t>(index)].bodyGeneration = 0;
}

void RowOrganaizer::setCompletedSetting(int index, bool running)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    PGRow& row = m_rows[static_cast<std::size_t>(index)];
    if (row.isCompletedSetting == running)
        return;
    row.isCompletedSetting = running;
    // A completion drag shows the completion in the row's labels.
    row.bodyGeneration = 0;
}

std::pair<int, int> RowOrganaizer::visibleRowsBetween(double top, double bottom) const
{
    const auto byBottom = [this](int index, double at) {
        const PGRow& row = m_rows[static_cast<std::size_t>(index)];
        return row.y + row.height <= at;
    };
    const auto first = std::lower_bound(m_visibleRows.begin(), m_visibleRows.end(), top, byBottom);
    const auto last = std::lower_bound(first, m_visibleRows.end(), bottom, [this](int index, double at) {
        return m_rows[static_cast<std::size_t>(index)].y < at;
    });
    return {static_cast<int>(first - m_visibleRows.begin()), static_cast<int>(last - m_visibleRows.begin())};
}

std::vector<int> RowOrganaizer::rowsWithBarAt(const QPointF& point) const
{
    std::vector<int> found;
    const auto [first, last] = visibleRowsBetween(point.y(), point.y() + 1e-9);
    if (first >= last)
        return found;
    // The visible row and the hidden rows that share its line.
    const int line = m_visibleRows[static_cast<std::size_t>(first)];
    const double y = m_rows[static_cast<std::size_t>(line)].y;
    for (int k = line; k < static_cast<int>(m_rows.size()) && m_rows[static_cast<std::size_t>(k)].y == y; ++k) {
        const PGRow& row = *this->row(k);
        const QRectF bar = row.barOnCanvas();
        if (row.placed && bar.left() <= point.x() && point.x() <= bar.right() && bar.top() <= point.y()
            && point.y() <= bar.bottom())
            found.push_back(k);
    }
    return found;
}

int RowOrganaizer::findRowAtY(double y) const
{
    const auto after = std::lower_bound(m_visibleRows.begin(), m_visibleRows.end(), y, [this](int index, double at) {
        return m_rows[static_cast<std::size_t>(index)].y < at;
    });
    if (after == m_visibleRows.begin())
        return -1;
    const int index = *std::prev(after);
    const PGRow& row = m_rows[static_cast<std::size_t>(index)];
    return row.y < y && y <= row.y + row.height ? index : -1;
}

// --- Collapse.

void RowOrganaizer::countChange()
{
    // The flags are kept with the plan but announce nothing: the document
    // counts the fold as a change, so that the undo history takes the next
    // edit for a step of its own and not for this one.
    if (auto* edited = dynamic_cast<EditedDocument*>(m_document))
        edited->updateChangeCount(EditedDocument::ChangeDone);
}

void RowOrganaizer::hideDescendants(int group)
{
    const int end = std::min(m_rows[static_cast<std::size_t>(group)].subtreeEnd, static_cast<int>(m_rows.size()));
    for (int k = group + 1; k < end; ++k) {
        PGRow& row = m_rows[static_cast<std::size_t>(k)];
        const PGRow* parent = this->row(row.parentRow);
        row.hidden = parent && (parent->hidden || parent->groupCollapsed);
    }
    Q_ASSERT(rowsAreSound());
}

void RowOrganaizer::collapseUncollapseGroup(int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    Project* project = m_document ? m_document->project() : nullptr;
    Group* group = project ? TaskProtocolMTG::asGroup(project->taskFromIDInt(m_rows[index].taskId)) : nullptr;
    if (!group)
        return;
    PGRow& row = m_rows[static_cast<std::size_t>(index)];
    const bool collapsed = !group->collapsedInUI();
    group->setCollapsedInUI(collapsed);
    countChange();
    if (waits(static_cast<std::size_t>(index)))
        placeWaiting(static_cast<std::size_t>(index));
    row.groupCollapsed = collapsed;
    rescaleBar(row, placing());
    hideDescendants(index);
    if (m_listener)
        m_listener->rowChanged(index);
}

void RowOrganaizer::groupCollapsingButtonClicked(int index)
{
    const PGRow* row = this->row(index);
    if (!row || row->kind != TaskType::Group)
        return;
    collapseUncollapseGroup(index);
    scaleReBuildAllRows();
    reBuildConnections();
    if (m_listener)
        m_listener->groupCollapseChanged(m_rows[index].taskId, m_rows[index].groupCollapsed);
}

void RowOrganaizer::foldAsUndoStep(qint64 editedID, const std::function<bool()>& fold)
{
    if (Project* project = m_document ? m_document->project() : nullptr)
        project->setLastTaskEditedID(editedID);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), m_document);
    const bool changed = fold();
    center.post(changed ? Notifications::UndoManagerMoveBufferProjectToList : Notifications::UndoManagerCleanBuffer,
                QVariant(), m_document);
}

bool RowOrganaizer::toggleGroupAsUndoStep(int index)
{
    const PGRow* row = this->row(index);
    if (!row || row->kind != TaskType::Group || !m_document || !m_document->project())
        return false;
    foldAsUndoStep(row->taskId, [this, index] {
        groupCollapsingButtonClicked(index);
        return true;
    });
    return true;
}

bool RowOrganaizer::isCollapseSelections(bool collapsed) const
{
    const int mode = viewMode();
    const Project* project = m_document ? m_document->project() : nullptr;
    if ((mode != 0 && mode != 1) || !project)
        return true;
    for (qint64 id : selection()) {
        const Group* group = TaskProtocolMTG::asGroup(project->taskFromIDInt(id));
        if (group && (mode == 0 ? group->collapsedInUI() : group->collapsedInUIND()) != collapsed
            && (mode != 0 || rowForTask(id) >= 0))
            return false;
    }
    return true;
}

bool RowOrganaizer::isCollapseAll(bool collapsed) const
{
    const int mode = viewMode();
    const Project* project = m_document ? m_document->project() : nullptr;
    if ((mode != 0 && mode != 1) || !project)
        return true;
    // The chart asks only the groups that have a row: its rows are read in
    // place, the plan's items are not listed (the window asks after every
    // change, a slider's values too).
    if (mode == 0) {
        for (const PGRow& row : m_rows) {
            if (row.kind != TaskType::Group)
                continue;
            const Group* group = TaskProtocolMTG::asGroup(project->taskFromIDInt(row.taskId));
            if (group && group->collapsedInUI() != collapsed)
                return false;
        }
        return true;
    }
    for (const TaskProtocolMTG* item : project->items()) {
        const Group* group = TaskProtocolMTG::asGroup(item);
        if (group && group->collapsedInUIND() != collapsed)
            return false;
    }
    return true;
}

bool RowOrganaizer::collapseInGantt(const std::vector<qint64>& ids, bool collapsed)
{
    const Project* project = m_document->project();
    bool toggled = false;
    for (qint64 id : ids) {
        const Group* group = TaskProtocolMTG::asGroup(project->taskFromIDInt(id));
        if (!group || group->collapsedInUI() == collapsed)
            continue;
        const int index = rowForTask(id);
        if (index < 0)
            continue;
        collapseUncollapseGroup(index);
        toggled = true;
        if (m_listener)
            m_listener->groupCollapseChanged(id, group->collapsedInUI());
    }
    if (!toggled)
        return false;
    scaleReBuildAllRows();
    reBuildConnections();
    const int current = lastTapedRow();
    if (current >= 0)
        NotificationCenter::defaultCenter().post(Notifications::MoveRowToVisibleRect,
                                                 m_rows[static_cast<std::size_t>(current)].taskId, m_document);
    return true;
}

bool RowOrganaizer::collapseInNetwork(const std::vector<qint64>& ids, bool collapsed)
{
    const Project* project = m_document->project();
    bool changed = false;
    for (qint64 id : ids) {
        Group* group = TaskProtocolMTG::asGroup(project->taskFromIDInt(id));
        if (group && group->collapsedInUIND() != collapsed) {
            group->setCollapsedInUIND(collapsed);
            changed = true;
        }
    }
    if (changed)
        countChange();
    if (changed && m_listener)
        m_listener->networkCollapseChanged();
    return changed;
}

bool RowOrganaizer::collapseSelections(bool collapsed)
{
    const int mode = viewMode();
    if (!m_document || !m_document->project())
        return false;
    const std::vector<qint64> ids = selection();
    if (mode == 0)
        return collapseInGantt(ids, collapsed);
    if (mode == 1)
        return collapseInNetwork(ids, collapsed);
    return false;
}

bool RowOrganaizer::collapseAll(bool collapsed)
{
    const int mode = viewMode();
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return false;
    // Row order, so that the outline is asked top down.
    std::vector<qint64> ids;
    ids.reserve(m_rows.size());
    for (const TaskProtocolMTG* item : TaskOrderings(*project).tasksSortedByPosition(project->items()))
        ids.push_back(item->uniqueID());
    if (mode == 0)
        return collapseInGantt(ids, collapsed);
    if (mode == 1)
        return collapseInNetwork(ids, collapsed);
    return false;
}

QPointF RowOrganaizer::getVisiblePositioX() const
{
    double left = std::numeric_limits<double>::max();
    double right = 0.0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const QRectF body = labelArea(static_cast<int>(i));
        left = std::min(left, body.left());
        right = std::max(right, body.right());
    }
    return QPointF(left - 10.0, right + 10.0);
}

QPointF RowOrganaizer::getVisiblePositioY() const
{
    const float height = static_cast<float>(m_visibleRows.size()) * static_cast<float>(rowHeight()) + 40.0f;
    return QPointF(0.0, height);
}

// --- Selection.

std::vector<qint64> RowOrganaizer::selection() const
{
    ProjectOrganizer* organizer = m_document ? m_document->projectOrganizer() : nullptr;
    return organizer ? organizer->selectedTaskID : std::vector<qint64>();
}

void RowOrganaizer::setSelection(std::vector<qint64> ids)
{
    if (ProjectOrganizer* organizer = m_document ? m_document->projectOrganizer() : nullptr)
        organizer->selectedTaskID = std::move(ids);
}

int RowOrganaizer::lastSelectedRow() const
{
    return m_lastSelectedTaskID ? rowForTask(*m_lastSelectedTaskID) : -1;
}

int RowOrganaizer::lastTapedRow() const
{
    return m_lastTapedTaskID ? rowForTask(*m_lastTapedTaskID) : -1;
}

void RowOrganaizer::setLastSelectedRow(int index)
{
    if (const int old = lastSelectedRow(); old >= 0)
        m_rows[static_cast<std::size_t>(old)].isSelected = false;
    if (index >= 0 && index < static_cast<int>(m_rows.size())) {
        m_rows[static_cast<std::size_t>(index)].isSelected = true;
        m_lastSelectedTaskID = m_rows[static_cast<std::size_t>(index)].taskId;
    } else {
        m_lastSelectedTaskID.reset();
    }
}

void RowOrganaizer::setLastTapedRow(int index)
{
    if (const int old = lastTapedRow(); old >= 0)
        m_rows[static_cast<std::size_t>(old)].isSelected = false;
    if (index >= 0 && index < static_cast<int>(m_rows.size())) {
        m_rows[static_cast<std::size_t>(index)].isSelected = true;
        m_lastTapedTaskID = m_rows[static_cast<std::size_t>(index)].taskId;
    } else {
        m_lastTapedTaskID.reset();
    }
}

void RowOrganaizer::rebuildSelectedRowsIndex()
{
    m_selectedRowsIndex.clear();
    for (qint64 id : selection()) {
        const PGRow* row = this->row(rowForTask(id));
        if (row && row->visibleIndex >= 0)
            m_selectedRowsIndex.push_back(row->visibleIndex);
    }
    std::sort(m_selectedRowsIndex.begin(), m_selectedRowsIndex.end());
    m_selectedRowsIndex.erase(std::unique(m_selectedRowsIndex.begin(), m_selectedRowsIndex.end()),
                              m_selectedRowsIndex.end());
}

void RowOrganaizer::markSelection()
{
    for (qint64 id : selection()) {
        const int index = rowForTask(id);
        if (index >= 0)
            m_rows[static_cast<std::size_t>(index)].isSelected = true;
    }
    rebuildSelectedRowsIndex();
}

void RowOrganaizer::announceSelection()
{
    QVariantList ids;
    for (qint64 id : selection())
        ids.append(id);
    NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, ids, m_document);
}

void RowOrganaizer::generateBlocks()
{
    if (Project* project = m_document ? m_document->project() : nullptr)
        project->generateBlocks(selection());
}

void RowOrganaizer::selectRowsWithTasks(const std::vector<qint64>& ids, bool shift)
{
    for (PGRow& row : m_rows)
        row.isSelected = false;
    if (ids.empty()) {
        m_lastSelectedTaskID.reset();
        m_lastTapedTaskID.reset();
        m_lastSelectedRowsID.clear();
        setSelection({});
        m_selectedRowsIndex.clear();
        announceSelection();
        if (m_listener)
            m_listener->selectionChanged();
        return;
    }
    if (shift) {
        setLastTapedRow(rowForTask(ids.back()));
        addTaskToArraySelectedRowsShift(ids);
    } else {
        m_lastSelectedRowsID.clear();
        m_lastTapedTaskID.reset();
        m_lastSelectedTaskID.reset();
        setLastTapedRow(rowForTask(ids.back()));
        if (ids.size() == 1 && ids.front() >= 0) {
            const int index = rowForTask(ids.front());
            if (index >= 0 && m_rows[static_cast<std::size_t>(index)].hidden) {
                // A hidden item only becomes the current row.
                markSelection();
                if (m_listener)
                    m_listener->selectionChanged();
                return;
            }
            setLastSelectedRow(index);
        }
        setSelection(ids);
        if (ids.size() == m_rows.size() && !m_rows.empty()) {
            setLastSelectedRow(0);
            setLastTapedRow(static_cast<int>(m_rows.size()) - 1);
            m_lastSelectedRowsID.clear();
            for (const PGRow& row : m_rows)
                m_lastSelectedRowsID.push_back(row.taskId);
        }
    }
    markSelection();
    generateBlocks();
    if (m_listener)
        m_listener->selectionChanged();
    announceSelection();
}

void RowOrganaizer::addTaskToArraySelectedRowsShift(const std::vector<qint64>& ids)
{
    for (qint64 id : ids) {
        const int target = rowForTask(id);
        std::vector<qint64> current = selection();
        if (!m_lastSelectedRowsID.empty()) {
            const std::unordered_set<qint64> previous(m_lastSelectedRowsID.begin(), m_lastSelectedRowsID.end());
            std::erase_if(current, [&](qint64 selected) { return previous.contains(selected); });
        }
        const int anchor = lastSelectedRow();
        if (anchor < 0) {
            setSelection(std::move(current));
            setLastSelectedRow(target);
            continue;
        }
        if (target >= 0) {
            const int from = std::min(target, anchor);
            const int to = std::max(target, anchor);
            m_lastSelectedRowsID.clear();
            for (int k = from; k <= to; ++k)
                m_lastSelectedRowsID.push_back(m_rows[static_cast<std::size_t>(k)].taskId);
            const std::unordered_set<qint64> range(m_lastSelectedRowsID.begin(), m_lastSelectedRowsID.end());
            std::erase_if(current, [&](qint64 selected) { return range.contains(selected); });
            current.insert(current.end(), m_lastSelectedRowsID.begin(), m_lastSelectedRowsID.end());
        }
        setSelection(std::move(current));
    }
    rebuildSelectedRowsIndex();
}

void RowOrganaizer::addRowToArraySelectedRows(int index)
{
    const PGRow* row = this->row(index);
    if (!row)
        return;
    std::vector<qint64> current = selection();
    const auto found = std::find(current.begin(), current.end(), row->taskId);
    if (found != current.end())
        current.erase(found);
    else
        current.push_back(row->taskId);
    setSelection(std::move(current));
    rebuildSelectedRowsIndex();
}

void RowOrganaizer::selectRowByClick(int index, bool toggle, bool range)
{
    const PGRow* row = this->row(index);
    if (!row)
        return;
    const qint64 id = row->taskId;
    setLastTapedRow(index);
    if (toggle) {
        m_lastSelectedRowsID.clear();
        setLastSelectedRow(index);
        addRowToArraySelectedRows(index);
    } else if (range) {
        addTaskToArraySelectedRowsShift({id});
    } else {
        m_lastSelectedRowsID.clear();
        setLastSelectedRow(index);
        setSelection({id});
    }
    // The marks from the selection alone: a toggled-off row loses its mark.
    for (PGRow& each : m_rows)
        each.isSelected = false;
    markSelection();
    generateBlocks();
    if (m_listener)
        m_listener->selectionChanged();
    announceSelection();
}

void RowOrganaizer::deselectAllRows()
{
    const int anchor = lastSelectedRow();
    if (anchor < 0 || !m_rows[static_cast<std::size_t>(anchor)].isCompletedSetting) {
        m_lastSelectedTaskID.reset();
        m_lastTapedTaskID.reset();
        for (PGRow& row : m_rows)
            row.isSelected = false;
        setSelection({});
        m_selectedRowsIndex.clear();
        if (m_listener)
            m_listener->selectionChanged();
        announceSelection();
    }
    generateBlocks();
}

// --- Bus handlers.

std::vector<TaskProtocolMTG*> RowOrganaizer::rowItemsInOutlineOrder(const Project& project) const
{
    // With every item shown, rows that name items in strictly rising outline
    // numbers, as many as there are items, name each item once in the only
    // order the outline sorts them: no sort of the plan is needed to tell.
    if (project.tasks().size() == static_cast<std::size_t>(project.taskCount())) {
        std::vector<TaskProtocolMTG*> items;
        items.reserve(m_rows.size());
        for (const PGRow& row : m_rows) {
            TaskProtocolMTG* item = project.taskFromIDInt(row.taskId);
            if (!item
                || (!items.empty()
                    && !TaskOrderings::outlineNumberBefore(items.back()->WBSString(), item->WBSString())))
                break;
            items.push_back(item);
        }
        if (items.size() == m_rows.size())
            return items;
    }
    std::vector<TaskProtocolMTG*> shown;
    shown.reserve(project.tasks().size());
    for (const auto& [id, item] : project.tasks()) {
        if (item)
            shown.push_back(item);
    }
    return TaskOrderings(project).tasksSortedByWBS(shown);
}

bool RowOrganaizer::keepRowsForPlan()
{
    // The rows that wait are placed below, once the rows are known to stay:
    // when they do not, all are built and placed again, and placing those
    // first would be work thrown away. Nothing checked before reads a bar.
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project || !m_axis || m_rows.empty() || m_axis->hoursGeneration() != m_placedGeneration)
        return false;
    if (project->tasks().size() != m_rows.size())
        return false;
    const std::vector<TaskProtocolMTG*> ordered = rowItemsInOutlineOrder(*project);
    if (ordered.size() != m_rows.size())
        return false;
    const double height = rowHeight();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const TaskProtocolMTG* item = ordered[i];
        const PGRow& row = m_rows[i];
        const Group* group = item->asGroup();
        if (row.taskId != item->uniqueID() || row.kind != item->kind()
            || row.groupCollapsed != (group && group->collapsedInUI()) || row.height != height)
            return false;
        // A parent the filter leaves out is looked for through its own
        // parents by the full build.
        const qint64 father = item->father();
        const int parentRow = father == -1 ? -1 : rowForTask(father);
        if ((father != -1 && parentRow < 0) || parentRow != row.parentRow)
            return false;
    }
    settleWaiting();
    // A waiting bar that grew the axis moved the hours of every row placed
    // before it: the full build places them once, not this loop and then it.
    if (m_axis->hoursGeneration() != m_placedGeneration)
        return false;
    const Placing each = placing();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        PGRow& row = m_rows[i];
        row.isSelected = false;
        row.isCompletedSetting = false;
        // The label area is measured again when asked; until then it is the
        // bar, as a new row's is.
        row.body = row.bar;
        row.bodyGeneration = 0;
        const PGRow::PlacedFrom from = placedFrom(row, *ordered[i], each);
        if (row.placedFrom == from)
            continue;
        // Only the mark differs: the bar stays where it is.
        if (row.placedFrom && onlyCriticalDiffers(*row.placedFrom, from)) {
            row.critical = from.critical;
            row.placedFrom = from;
            continue;
        }
        // Placed as a new row is: nothing kept from its last place.
        PGRow fresh;
        fresh.taskId = row.taskId;
        fresh.kind = row.kind;
        fresh.parentRow = row.parentRow;
        fresh.subtreeEnd = row.subtreeEnd;
        fresh.hidden = row.hidden;
        fresh.groupCollapsed = row.groupCollapsed;
        fresh.y = row.y;
        fresh.height = row.height;
        fresh.visibleIndex = row.visibleIndex;
        row = fresh;
        placeBarFrom(row, *ordered[i], each, from);
    }
    // A bar that grew the axis moved the hours of those placed before it.
    if (m_axis->hoursGeneration() != m_placedGeneration)
        return false;
    rebuildSelectedRowsIndex();
    if (!m_connections->followPlacedRows())
        reBuildConnections();
    m_connections->rowsMoved();
    tellLaidOut();
    return true;
}

void RowOrganaizer::reloadAllRows()
{
    if (!keepRowsForPlan()) {
        reBuildAllRows();
        reBuildConnections();
    }
    const int anchor = lastSelectedRow();
    if (anchor >= 0 && m_rows[static_cast<std::size_t>(anchor)].hidden) {
        setSelection({m_rows[static_cast<std::size_t>(anchor)].taskId});
        m_selectedRowsIndex.clear();
        announceSelection();
    }
    for (qint64 id : selection()) {
        const int index = rowForTask(id);
        if (index >= 0)
            m_rows[static_cast<std::size_t>(index)].isSelected = true;
    }
    if (m_listener)
        m_listener->selectionChanged();
}

void RowOrganaizer::removeRows(const std::vector<qint64>& ids)
{
    settleWaiting();
    std::vector<char> removed(m_rows.size(), 0);
    bool any = false;
    for (qint64 id : ids) {
        // An item without a row is passed over; the rest are still removed.
        const int index = rowForTask(id);
        if (index < 0)
            continue;
        m_connections->removeAllConnectionsForRow(index);
        removed[static_cast<std::size_t>(index)] = 1;
        any = true;
        if (m_listener && m_rows[static_cast<std::size_t>(index)].parentRow >= 0)
            m_listener->rowChanged(m_rows[static_cast<std::size_t>(index)].parentRow);
    }
    if (any) {
        // One pass closes every gap: the rows below move up together.
        std::vector<int> newIndex(m_rows.size(), -1);
        std::vector<PGRow> kept;
        kept.reserve(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (removed[i])
                continue;
            newIndex[i] = static_cast<int>(kept.size());
            kept.push_back(m_rows[i]);
        }
        for (PGRow& row : kept) {
            int parent = row.parentRow;
            while (parent >= 0 && newIndex[static_cast<std::size_t>(parent)] < 0)
                parent = m_rows[static_cast<std::size_t>(parent)].parentRow;
            row.parentRow = parent >= 0 ? newIndex[static_cast<std::size_t>(parent)] : -1;
            row.subtreeEnd = 0;
        }
        m_rows = std::move(kept);
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_rows[i].subtreeEnd = static_cast<int>(i) + 1;
        indexRowsByID();
        for (std::size_t i = m_rows.size(); i-- > 0;) {
            const int parent = m_rows[i].parentRow;
            if (parent >= 0)
                m_rows[static_cast<std::size_t>(parent)].subtreeEnd =
                    std::max(m_rows[static_cast<std::size_t>(parent)].subtreeEnd, m_rows[i].subtreeEnd);
        }
        Q_ASSERT(rowsAreSound());
        scaleReBuildAllRows();
        reBuildConnections();
    }
    setSelection({});
    m_selectedRowsIndex.clear();
    m_lastSelectedTaskID.reset();
    if (m_listener)
        m_listener->selectionChanged();
    NotificationCenter::defaultCenter().post(Notifications::PDidDeleteTask, QVariant(), m_document);
    announceSelection();
}

void RowOrganaizer::replaceRow(qint64 taskID)
{
    const int index = rowForTask(taskID);
    if (index < 0)
        return;
    refreshRow(index);
    setLastSelectedRow(index);
}
