/*
 * Lays the project's items out as boxes on a grid, one column further right for each link or group
 * level followed, and answers which box lies where. A rebuild has a fixed order: arrangeTasks
 * gives out cells, measureBoxes fills the boxes and finds their heights, framePass turns cells
 * into canvas frames, and the line organizer then draws between those frames. m_taskViews owns the
 * boxes, the maps by id and by cell only point at them, and m_boxItems runs parallel to it.
 * Between clearBoxes and measureBoxes, old boxes wait in m_spareBoxes to be used again.
 */
#include "NetworkDiagramOrganizer.h"

#include "CVDocument.h"
#include "Group.h"
#include "NDTaskView.h"
#include "NetworkDiagramConnect.h"
#include "NetworkDiagramListener.h"
#include "NotificationHandlers.h"
#include "Project.h"
#include "ProjectOrginizer.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

// One placement waiting on the work list: the item's row and column after
// its own placement, and what it still has to place (successors first, then
// children), each looked at only when its turn comes, as a recursive walk
// would.
struct NetworkDiagramOrganizer::PlaceFrame {
    struct Next {
        TaskProtocolMTG* item;
        // True for the target of a link, whose group is placed first if it has no box yet; false
        // for a child of a group.
        bool successor;
    };
    int row = 0;
    int column = 0;
    std::vector<Next> next;
    std::size_t at = 0;
};

NetworkDiagramOrganizer::NetworkDiagramOrganizer(const NDTextMeasurer& measurer)
    : m_measurer(measurer)
    , m_connectOrganizer(std::make_unique<NetworkDiagramConnectOrganizer>(this))
{
}

Project* NetworkDiagramOrganizer::project() const
{
    return m_document ? m_document->project() : nullptr;
}

void NetworkDiagramOrganizer::setValueContext(NDValueContext context)
{
    m_valueContext = std::move(context);
    // Its functions cannot be compared: the grids are laid out anew.
    ++m_contextGeneration;
}

NetworkDiagramOrganizer::GridGeneration NetworkDiagramOrganizer::gridGeneration() const
{
    // A change in any of the three parts, another measurer, a new count from it or a new value
    // context, makes measureBoxes fill every grid again.
    return {&m_measurer, m_measurer.generation(), m_contextGeneration};
}

std::unique_ptr<NDTaskView> NetworkDiagramOrganizer::takeBox(const TaskProtocolMTG& item)
{
    const TaskType kind = item.kind();
    const NDTaskView::Kind wanted = kind == TaskType::Group       ? NDTaskView::Kind::group
                                    : kind == TaskType::MileStone ? NDTaskView::Kind::milestone
                                                                  : NDTaskView::Kind::task;
    // A spare box serves only an item of the same kind, because the kind decides the class of the
    // box. A task that became a milestone gets a new box, and its old one goes when measureBoxes
    // clears the spares.
    const auto spare = m_spareBoxes.find(item.uniqueID());
    if (spare != m_spareBoxes.end() && spare->second->kind() == wanted) {
        std::unique_ptr<NDTaskView> box = std::move(spare->second);
        m_spareBoxes.erase(spare);
        // The grid stays for the measuring to judge; the rest starts over.
        box->resetPlacement();
        return box;
    }
    switch (wanted) {
    case NDTaskView::Kind::group:
        return std::make_unique<NDGroup>(m_settings);
    case NDTaskView::Kind::milestone:
        return std::make_unique<NDMilestone>(m_settings);
    case NDTaskView::Kind::task:
        break;
    }
    return std::make_unique<NDTask>(m_settings);
}

// Relations are listed at both of their ends, so having some is not enough: one must point at this
// item.
bool NetworkDiagramOrganizer::hasIncomingLink(const TaskProtocolMTG& item) const
{
    const Project* plan = item.project();
    if (!plan)
        return false;
    return std::any_of(item.relations().begin(), item.relations().end(), [&](qint64 id) {
        const Relation* link = plan->relation(id);
        return link && link->to() == item.uniqueID();
    });
}

bool NetworkDiagramOrganizer::childHasOutsidePredecessor(const TaskProtocolMTG& child) const
{
    const Project* plan = child.project();
    if (!plan)
        return false;
    for (qint64 id : child.relations()) {
        const Relation* link = plan->relation(id);
        if (!link || link->to() != child.uniqueID())
            continue;
        const TaskProtocolMTG* from = plan->taskFromID(link->from());
        if (!from)
            continue;
        // Inside means a sibling, or an item that has the child's father among its own fathers.
        // With A and B in group G, a link from A to B is inside, while one from a top-level X to B
        // is outside.
        const bool inside = from->father() == child.father() || from->fathers().count(child.father()) != 0;
        if (!inside)
            return true;
    }
    return false;
}

// Looks at every level above the item, so a collapsed grandparent hides it even when its own group
// is open. The item's own collapsed state plays no part: a collapsed group still shows its own
// box.
bool NetworkDiagramOrganizer::hiddenByCollapsedGroup(const TaskProtocolMTG& item) const
{
    const Project* plan = item.project();
    if (!plan)
        return false;
    // A damaged outline that loops ends the walk after as many steps as
    // there are items.
    std::size_t steps = 0;
    const std::size_t limit = std::size_t(plan->taskCount()) + 1;
    for (const TaskProtocolMTG* at = plan->taskFromID(item.father()); at && steps < limit;
         at = plan->taskFromID(at->father()), ++steps) {
        const Group* group = at->asGroup();
        if (group && group->collapsedInUIND())
            return true;
    }
    return false;
}

// Each occupied cell in m_nextFreeRow names a row further down to try. With rows 2, 3 and 4 of a
// column taken, the chain from 2 runs 3, 4, 5 and the result is 5; afterwards all three cells name
// 5, so the next search takes one step. The free cell itself is not marked here; makeBox does
// that.
int NetworkDiagramOrganizer::firstFreeRow(int column, int row)
{
    // Walk the chain of occupied cells to the first free one, then point
    // every cell passed straight at it.
    int free = row;
    for (auto it = m_nextFreeRow.find(cellKey(column, free)); it != m_nextFreeRow.end();
         it = m_nextFreeRow.find(cellKey(column, free)))
        free = it->second;
    for (int at = row; at != free;) {
        // The old link is read into `at` before it is overwritten, or the rest of the chain would
        // be lost.
        int& next = m_nextFreeRow[cellKey(column, at)];
        at = next;
        next = free;
    }
    return free;
}

// Returns null when the item already has a box, which is what ends the walk on loops and on items
// reached twice. `row` and `column` go in as a wish and come out as the cell taken, from which the
// item's successors and children are placed.
NDTaskView* NetworkDiagramOrganizer::makeBox(TaskProtocolMTG* item, int& row, int& column, bool shift)
{
    if (m_taskIDViews.count(item->uniqueID()))
        return nullptr;
    std::unique_ptr<NDTaskView> made = takeBox(*item);
    NDTaskView* box = made.get();
    // A child never starts above its group's row, even when it is reached through a predecessor
    // higher up.
    if (item->father() != -1) {
        const auto father = m_taskIDViews.find(item->father());
        if (father != m_taskIDViews.end())
            row = std::max(row, father->second->row);
    }
    box->drawing = !hiddenByCollapsedGroup(*item);
    box->viewID = item->uniqueID();
    if (box->drawing) {
        // A hidden box takes neither column nor cell. The column has to be final before the row is
        // sought, since free rows are kept per column.
        if (shift)
            ++column;
        row = firstFreeRow(column, row);
        m_nextFreeRow[cellKey(column, row)] = row + 1;
        m_rowsCount = std::max(m_rowsCount, row + 1);
        m_columnsCount = std::max(m_columnsCount, column + 1);
        box->column = column;
        box->row = row;
        m_taskPositionsViews[cellKey(column, row)] = box;
        ++m_visibleCount;
    }
    // Hidden boxes are registered as well, so that the walk goes on through them once and
    // taskViewForID can find them.
    m_taskIDViews[item->uniqueID()] = box;
    m_taskViews.push_back(std::move(made));
    m_boxItems.push_back(item);
    return box;
}

// Expects the item's box to be registered already: the lookup with `at` below throws otherwise.
NetworkDiagramOrganizer::PlaceFrame NetworkDiagramOrganizer::frameFor(TaskProtocolMTG* item, int row, int column)
{
    PlaceFrame frame;
    frame.row = row;
    frame.column = column;
    Project* plan = item->project();
    if (!plan)
        return frame;
    // Successors: the one furthest down the outline first.
    std::vector<TaskProtocolMTG*> successors;
    for (qint64 id : item->relations()) {
        const Relation* link = plan->relation(id);
        if (!link || link->from() != item->uniqueID())
            continue;
        if (TaskProtocolMTG* to = plan->taskFromID(link->to()))
            successors.push_back(to);
    }
    // Each successor seeks a free row starting from its predecessor's, so the first one placed
    // gets the topmost free row. For outline positions 3, 8 and 5 the order is 8, 5, 3.
    std::stable_sort(successors.begin(), successors.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() > b->curentPosition();
    });
    for (TaskProtocolMTG* to : successors)
        frame.next.push_back({to, true});
    if (const Group* group = item->asGroup()) {
        const IDSet& ids = group->allChildrens();
        std::vector<TaskProtocolMTG*> children =
            plan->taskObjectsWithTaskIDs(std::vector<qint64>(ids.begin(), ids.end()));
        // Children of a hidden group are hidden too and take no cells, so they are left in the
        // order they came.
        if (m_taskIDViews.at(item->uniqueID())->drawing && children.size() > 1)
            std::stable_sort(children.begin(), children.end(),
                             [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
                                 return a->curentPosition() < b->curentPosition();
                             });
        for (TaskProtocolMTG* child : children)
            frame.next.push_back({child, false});
    }
    return frame;
}

// Walks depth first with its own stack, so a long chain of links cannot exhaust the call stack. A
// newly placed item's frame goes on top and is finished before its predecessor's next entry is
// looked at. Each frame stands for a newly made box, so the walk ends even when links form a loop.
void NetworkDiagramOrganizer::placeTask(TaskProtocolMTG* item, int row, int column, bool shift)
{
    if (!item || !makeBox(item, row, column, shift))
        return;
    std::vector<PlaceFrame> stack;
    stack.push_back(frameFor(item, row, column));
    while (!stack.empty()) {
        PlaceFrame& top = stack.back();
        if (top.at == top.next.size()) {
            stack.pop_back();
            continue;
        }
        // Copied, and the index moved on, before anything is pushed: growing the stack may move
        // the frames.
        const PlaceFrame::Next next = top.next[top.at++];
        TaskProtocolMTG* placed = next.item;
        bool shiftNext = true;
        // Say A links to B in group G and G has no box yet: G goes into A's column, in the next
        // free row, and B follows from G's own frame one column further right.
        if (next.successor && placed->father() != -1 && !m_taskIDViews.count(placed->father())) {
            // The successor's group enters first, in the predecessor's own
            // column; the successor follows as its child.
            Project* plan = placed->project();
            placed = plan ? plan->taskFromID(placed->father()) : nullptr;
            shiftNext = false;
            // The successor's father does not exist, so it gets no box here; the last pass of
            // arrangeTasks picks it up.
            if (!placed)
                continue;
        }
        // Copies, because makeBox changes them and the later entries of this frame still start
        // from the original cell.
        int nextRow = top.row;
        int nextColumn = top.column;
        if (makeBox(placed, nextRow, nextColumn, shiftNext))
            stack.push_back(frameFor(placed, nextRow, nextColumn)); // `top` is not used after this
    }
}

// Places the items in three passes: top-level items without incoming links, then the groups put
// off in the first pass, then whatever is still without a box. Each start begins in column 0 below
// all rows used so far, as m_rowsCount is read anew for every call.
void NetworkDiagramOrganizer::arrangeTasks(const std::vector<TaskProtocolMTG*>& items)
{
    clearBoxes();
    m_taskNotDrawing.clear();
    std::vector<TaskProtocolMTG*> sorted(items.begin(), items.end());
    sorted.erase(std::remove(sorted.begin(), sorted.end(), nullptr), sorted.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    std::vector<TaskProtocolMTG*> starting;
    std::unordered_set<qint64> startingIDs;
    for (TaskProtocolMTG* item : sorted) {
        if (item->father() != -1 || hasIncomingLink(*item) || startingIDs.count(item->uniqueID()))
            continue;
        const Group* group = item->asGroup();
        if (group && !group->collapsedInUIND() && !group->allChildrens().empty()) {
            Project* plan = item->project();
            const IDSet& ids = group->allChildrens();
            const std::vector<TaskProtocolMTG*> children =
                plan ? plan->taskObjectsWithTaskIDs(std::vector<qint64>(ids.begin(), ids.end()))
                     : std::vector<TaskProtocolMTG*>();
            // An open group with a child linked from outside is put off, so that the chain leading
            // to that child can bring the group in beside the predecessor. If X links to B in G,
            // placing X places G as well, and the second pass then finds G done.
            const bool deferred = std::any_of(children.begin(), children.end(), [this](const TaskProtocolMTG* child) {
                return hasIncomingLink(*child) && childHasOutsidePredecessor(*child);
            });
            if (deferred) {
                m_taskNotDrawing.push_back(item);
                continue;
            }
        }
        startingIDs.insert(item->uniqueID());
        starting.push_back(item);
    }
    for (TaskProtocolMTG* item : starting)
        placeTask(item, m_rowsCount, 0, false);
    for (TaskProtocolMTG* item : m_taskNotDrawing)
        if (!m_taskIDViews.count(item->uniqueID()))
            placeTask(item, m_rowsCount, 0, false);
    // Damaged data can leave items no walk reaches (a loop of links, a
    // parent that is missing): they start chains of their own at the end
    // rather than vanish. Their own group first when it is missing too.
    for (TaskProtocolMTG* item : sorted)
        if (!m_taskIDViews.count(item->uniqueID()))
            placeTask(item, m_rowsCount, 0, false);
}

void NetworkDiagramOrganizer::clearBoxes()
{
    // Everything that points at a box is emptied before the boxes themselves are moved away or
    // destroyed.
    m_lastSelectedView = nullptr;
    m_rowsCount = 0;
    m_columnsCount = 0;
    m_visibleCount = 0;
    m_taskPositionsViews.clear();
    m_taskIDViews.clear();
    m_nextFreeRow.clear();
    m_boxItems.clear();
    // Boxes that may keep their grids are set aside by item id for takeBox. The moves leave null
    // pointers in m_taskViews, which is cleared right after.
    if (m_keepsGrids)
        for (auto& box : m_taskViews)
            if (box->viewID)
                m_spareBoxes[*box->viewID] = std::move(box);
    m_taskViews.clear();
}

void NetworkDiagramOrganizer::measureBoxes()
{
    // Boxes of items gone since the last build go now.
    m_spareBoxes.clear();
    // Compared before m_gridsBuiltFor is overwritten, as the comparison needs the generation of
    // the previous build.
    const GridGeneration generation = gridGeneration();
    const bool keepGrids = m_keepsGrids && m_gridsBuiltFor == generation;
    m_gridsBuiltFor = generation;
    NDSharedTexts shared;
    for (std::size_t i = 0; i < m_taskViews.size(); ++i) {
        NDTaskView& box = *m_taskViews[i];
        TaskProtocolMTG* item = m_boxItems[i];
        // Hidden boxes get their item and grid too; only the frame is left out for them.
        if (keepGrids && box.hasGridFor(*item, m_valueContext, shared)) {
            box.keepGridFor(item);
        } else {
            box.clearGrid();
            box.setTask(item, m_valueContext, m_measurer, &shared);
        }
        if (box.kind() == NDTaskView::Kind::group)
            static_cast<NDGroup&>(box).isCollapsed = item->asGroup()->collapsedInUIND();
        if (!box.drawing)
            continue;
        // A height function, when set, takes the place of the content's own height. The frame has
        // just a size for now; placeInCell moves it to its cell once the tallest box is known.
        const double height = m_boxHeights ? m_boxHeights(box) : box.contentHeight();
        box.frame = QRectF(0, 0, NDTaskView::width, std::max(height, NDTaskView::minimumHeight));
    }
}

void NetworkDiagramOrganizer::placeInCell(NDTaskView& box, double pitch)
{
    // Centres the box in its row: with a pitch of 100, a box 60 high in row 2 starts at 200 + 20 =
    // 220.
    box.frame.moveTo(box.column * columnPitch + leftIndent, box.row * pitch + (pitch - box.frame.height()) / 2);
}

void NetworkDiagramOrganizer::framePass()
{
    if (m_visibleCount == 0)
        return;
    // All rows share one pitch, set by the tallest shown box, which leaves topIndent above and
    // below it. taskViewAt and taskViewsInRect divide by this pitch to get from a point to a row,
    // so rows cannot differ in height.
    double tallest = 0;
    for (const auto& box : m_taskViews)
        if (box->drawing)
            tallest = std::max(tallest, box->frame.height());
    const double pitch = 2 * topIndent + tallest;
    m_maxHeightView = pitch;
    for (const auto& box : m_taskViews)
        if (box->drawing)
            placeInCell(*box, pitch);
    m_contentSize = QSizeF(columnPitch * m_columnsCount, m_rowsCount * pitch);
}

void NetworkDiagramOrganizer::layoutTaskFrames()
{
    if (m_visibleCount == 0)
        return;
    // The cells stay as they are; only the frames move. The lines are routed after that because
    // they read the frames, and the listener hears last, when both agree.
    framePass();
    m_connectOrganizer->routeAll();
    if (m_listener)
        m_listener->diagramLaidOut();
}

// Remakes the boxes only. The lines still point at the previous ones until drawTaskConnections and
// drawGroupConnections have run.
void NetworkDiagramOrganizer::rebuildTaskViews(bool keepSelection)
{
    ++m_rebuildCount;
    m_builtFrom = builtFrom();
    if (!keepSelection && m_document)
        selection().clear();
    Project* plan = project();
    if (!plan) {
        // Nothing to measure: the last build's boxes go now.
        clearBoxes();
        m_spareBoxes.clear();
        return;
    }
    observeSettings();
    arrangeTasks(plan->items());
    measureBoxes();
    framePass();
    m_lastSelectedView = nullptr;
    // The last selected id that has a box becomes m_lastSelectedView, the box the view is later
    // asked to scroll to.
    for (qint64 id : selection()) {
        if (NDTaskView* box = taskViewForID(id)) {
            box->selected = true;
            m_lastSelectedView = box;
        }
    }
}

void NetworkDiagramOrganizer::drawTasksAndConnectsWithSavedSelected(bool keepSelection)
{
    // The old lines point at boxes the rebuild threw away: the view hears of
    // nothing before they are made anew.
    m_lastSelectedView = nullptr;
    rebuildTaskViews(keepSelection);
    // Link lines go first: making them empties the boxes' line lists, which would drop group lines
    // added earlier.
    m_connectOrganizer->drawTaskConnections();
    m_connectOrganizer->drawGroupConnections();
    if (!m_listener)
        return;
    // The canvas may have changed size, so the view learns of the new layout before it is asked to
    // scroll to a box in it.
    m_listener->diagramLaidOut();
    if (m_lastSelectedView)
        m_listener->scrollBoxToVisible(*m_lastSelectedView);
}

QSizeF NetworkDiagramOrganizer::canvasSizeForViewport(QSizeF viewport) const
{
    // For a viewport of 800 by 600, a grid of 500 by 300 gives 800 by 580 and one of 500 by 900
    // gives 800 by 900. Before any layout the grid counts as empty.
    const QSizeF grid = m_contentSize.value_or(QSizeF(0, 0));
    return QSizeF(std::max(grid.width(), viewport.width()), std::max(grid.height(), viewport.height() - 20));
}

// Finds the nearest group above the box that is shown. For an item in G, itself inside a collapsed
// H, G is hidden and the result is H.
NDTaskView* NetworkDiagramOrganizer::visibleFatherView(const NDTaskView& box) const
{
    const TaskProtocolMTG* item = box.task();
    if (!item || item->father() == -1)
        return nullptr;
    NDTaskView* father = taskViewForID(item->father());
    // Each step goes one level up: more steps than boxes means a loop.
    for (std::size_t steps = 0; father && !father->drawing && steps < m_taskViews.size(); ++steps) {
        const TaskProtocolMTG* up = father->task();
        father = up ? taskViewForID(up->father()) : nullptr;
    }
    return father && father->drawing ? father : nullptr;
}

NDTaskView* NetworkDiagramOrganizer::taskViewAt(QPointF point) const
{
    if (point.x() < 0 || point.y() < 0 || m_maxHeightView <= 0)
        return nullptr;
    // The cell follows from the point by division, without a search; the frame test below then
    // rules out the gaps around the box.
    const int column = int(std::floor(point.x() / columnPitch));
    const int row = int(std::floor(point.y() / m_maxHeightView));
    NDTaskView* box = taskViewInCell(column, row);
    return box && box->frame.contains(point) ? box : nullptr;
}

NDTaskView* NetworkDiagramOrganizer::taskViewForID(qint64 id) const
{
    const auto found = m_taskIDViews.find(id);
    return found == m_taskIDViews.end() ? nullptr : found->second;
}

NDTaskView* NetworkDiagramOrganizer::taskViewInCell(int column, int row) const
{
    if (column < 0 || row < 0)
        return nullptr;
    const auto found = m_taskPositionsViews.find(cellKey(column, row));
    return found == m_taskPositionsViews.end() ? nullptr : found->second;
}

std::vector<NDTaskView*> NetworkDiagramOrganizer::taskViewsInRect(const QRectF& rect) const
{
    std::vector<NDTaskView*> found;
    if (m_visibleCount == 0 || m_maxHeightView <= 0 || !rect.isValid())
        return found;
    // Clamps while the value is still a double, so a huge rectangle cannot overflow the int. Both
    // counts are at least 1 here, since some box is visible. A rectangle beside the grid lands on
    // edge cells, whose boxes the intersection test then refuses.
    const auto clampTo = [](double value, int count) { return int(std::clamp(value, 0.0, double(count - 1))); };
    const int firstColumn = clampTo(std::floor(rect.left() / columnPitch), m_columnsCount);
    const int lastColumn = clampTo(std::floor(rect.right() / columnPitch), m_columnsCount);
    const int firstRow = clampTo(std::floor(rect.top() / m_maxHeightView), m_rowsCount);
    const int lastRow = clampTo(std::floor(rect.bottom() / m_maxHeightView), m_rowsCount);
    // Few cells of a large grid meet a viewport: look at those, unless the
    // rectangle covers more cells than there are boxes.
    const std::size_t cells = std::size_t(lastColumn - firstColumn + 1) * std::size_t(lastRow - firstRow + 1);
    // A rectangle over 10 columns and 50 rows covers 500 cells; with 120 visible boxes, going
    // through the list is shorter. The result then comes in placement order instead of row by row.
    if (cells > m_visibleCount) {
        for (const auto& box : m_taskViews)
            if (box->drawing && box->frame.intersects(rect))
                found.push_back(box.get());
        return found;
    }
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (NDTaskView* box = taskViewInCell(column, row); box && box->frame.intersects(rect))
                found.push_back(box);
    return found;
}

QRectF NetworkDiagramOrganizer::visiblePrintRect() const
{
    // Points, not rectangles: a straight line's route has no area.
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    const auto take = [&](QPointF point) {
        // The first point sets all four sides, so the starting zeros do not pull the rectangle
        // towards the canvas origin.
        left = any ? std::min(left, point.x()) : point.x();
        right = any ? std::max(right, point.x()) : point.x();
        top = any ? std::min(top, point.y()) : point.y();
        bottom = any ? std::max(bottom, point.y()) : point.y();
        any = true;
    };
    for (const auto& box : m_taskViews) {
        if (box->drawing) {
            take(box->frame.topLeft());
            take(box->frame.bottomRight());
        }
    }
    // Lines count as well, because their routes run through the gaps and can reach beyond the
    // outermost boxes.
    m_connectOrganizer->forEachLine([&take](const NetworkDiagramConnect& line) {
        for (const QPointF& point : line.path())
            take(point);
    });
    if (!any)
        return QRectF();
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-10, -10, 10, 10);
}
