/*
 * Keeps the routed arrows of the plan's links and answers which of them meet a rectangle being
 * painted. The arrows live in m_arrows, m_reaches is a flat list of their extents, and m_slotByID
 * leads from a link's id to its place in that list, so the three have to change together. Changes
 * come by notification or from rebuilt rows and end in route(). Between deferArrows and its
 * matching flushArrows they are only marked; the flush lets an arrow that already has a place wait
 * under a rough band, and it is routed once painted or asked for.
 */
#include "ConnectionOrginizer.h"

#include "BarGeometry.h"
#include "ChartRowsListener.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "RowOrganaizer.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

// The handlers are only declared here; none is heard until addNotifications registers them.
ConnectionOrginizer::ConnectionOrginizer(ProjectDocument* document, RowOrganaizer* rows)
    : m_document(document)
    , m_rows(rows)
    , m_handlers(document)
{
    declareHandlers();
}

ConnectionOrginizer::~ConnectionOrginizer() = default;

void ConnectionOrginizer::addNotifications()
{
    m_handlers.add();
}

void ConnectionOrginizer::removeNotifications()
{
    m_handlers.remove();
    // With the handlers gone a link can change unheard, so an earlier check no longer proves that
    // the arrows match the links.
    m_checked.reset();
}

void ConnectionOrginizer::declareHandlers()
{
    m_handlers.on(Notifications::RefrashLockAllDrawNotifications,
                  [this](const Notification& n) {
                      m_locked = n.object().toBool();
                      // What changes under the lock goes unheard.
                      if (m_locked)
                          m_checked.reset();
                  });
    // A notification that carries no link id is ignored, as is any that comes under the lock.
    m_handlers.on(Notifications::ChangeRelation, [this](const Notification& n) {
        if (qint64 id = -1; !m_locked && n.objectID(id))
            relationChanged(id);
    });
    m_handlers.on(Notifications::RemoveRelation, [this](const Notification& n) {
        if (qint64 id = -1; !m_locked && n.objectID(id))
            relationRemoved(id);
    });
}

// Under a deferral the link is marked without hiding its arrow. Otherwise the listener is told
// even when routing found the arrow unchanged. A link that visibleRelation does not give, or that
// has no two rows to run between, leaves its arrow as it was and tells nobody.
void ConnectionOrginizer::relationChanged(qint64 id)
{
    if (m_deferred > 0) {
        pend(id, false);
        return;
    }
    const Project* project = m_document->project();
    if (!project)
        return;
    const Relation* link = project->visibleRelation(id);
    if (link && reBuildArrowDueToRelation(*link) && m_rows->listener())
        m_rows->listener()->arrowChanged(id);
}

void ConnectionOrginizer::relationRemoved(qint64 id)
{
    if (const Arrow* gone = findArrow(id); gone && gone->slot >= 0) {
        const auto slot = static_cast<std::size_t>(gone->slot);
        // The entry goes without being settled, so its share of the waiting count is taken off
        // here; settleAll relies on that count to know when to stop.
        if (m_reaches[slot].waiting != 0)
            --m_waiting;
        // The last entry fills the gap, so that the list stays dense without shifting the rest:
        // with five entries, removing slot 1 moves slot 4 into it and only that arrow's slot
        // changes.
        m_reaches[slot] = m_reaches.back();
        m_reaches[slot].arrow->slot = gone->slot;
        placeSlot(m_reaches[slot].linkID, gone->slot);
        // Cleared after the moved entry is placed: when the removed arrow is itself the last one,
        // both calls write the same id and -1 has to win.
        placeSlot(id, -1);
        m_reaches.pop_back();
    }
    // The arrow is erased last, as its slot and the entry pointing at it are used above.
    if (m_arrows.erase(id) > 0 && m_rows->listener())
        m_rows->listener()->arrowChanged(id);
}

const ConnectionOrginizer::Arrow* ConnectionOrginizer::arrow(qint64 linkID) const
{
    Arrow* found = const_cast<ConnectionOrginizer*>(this)->findArrow(linkID);
    // Routing a waiting arrow changes what it shows, not what the organiser
    // holds: asked for, it is as it would have been routed at once.
    if (found)
        const_cast<ConnectionOrginizer*>(this)->settle(*found);
    return found;
}

// Routes every waiting arrow before handing out the map, so the caller reads no outdated route;
// the cost grows with the number waiting.
const std::unordered_map<qint64, ConnectionOrginizer::Arrow>& ConnectionOrginizer::relationsToArrowOrginizers() const
{
    const_cast<ConnectionOrginizer*>(this)->settleAll();
    return m_arrows;
}

// The band in which a waiting arrow may come to lie, without routing it. Nothing is answered for
// an arrow that is already settled or for a link without one.
std::optional<QRectF> ConnectionOrginizer::waitingReach(qint64 linkID) const
{
    const Arrow* found = findArrow(linkID);
    if (!found || found->slot < 0)
        return std::nullopt;
    const Reach& entry = m_reaches[static_cast<std::size_t>(found->slot)];
    return entry.waiting != 0 ? std::optional<QRectF>(entry.reach) : std::nullopt;
}

// Notes the place of a link's reach, -1 for none. Negative ids, and new ones from denseLimit() up,
// stay out of the table and are found through m_arrows instead.
void ConnectionOrginizer::placeSlot(qint64 linkID, int slot)
{
    if (linkID < 0)
        return;
    const auto index = static_cast<std::size_t>(linkID);
    if (index >= m_slotByID.size()) {
        if (slot < 0 || linkID >= denseLimit())
            return;
        // The list grows over ids whose arrows the map alone held.
        const std::size_t before = m_slotByID.size();
        // At least doubled, so that rising ids do not resize it each time: id 100 with 64 places
        // gives 128, and id 300 gives 301.
        m_slotByID.resize(std::max(index + 1, 2 * before), -1);
        // findArrow does not look in the map for an id inside the table, so an arrow left out here
        // would seem not to exist.
        for (const auto& [id, each] : m_arrows) {
            if (id >= static_cast<qint64>(before) && static_cast<std::size_t>(id) < m_slotByID.size())
                m_slotByID[static_cast<std::size_t>(id)] = each.slot;
        }
    }
    m_slotByID[index] = slot;
}

int ConnectionOrginizer::slotOf(qint64 linkID) const
{
    if (linkID >= 0 && static_cast<std::size_t>(linkID) < m_slotByID.size())
        return m_slotByID[static_cast<std::size_t>(linkID)];
    const Arrow* found = findArrow(linkID);
    return found ? found->slot : -1;
}

// Bit 4 is set by flushArrows when an arrow already waiting is asked for again with its band
// unchanged.
bool ConnectionOrginizer::waitedUnseen(qint64 linkID) const
{
    const int slot = slotOf(linkID);
    return slot >= 0 && (m_reaches[static_cast<std::size_t>(slot)].waiting & 4) != 0;
}

// Routes the arrow if it waits and answers whether it did. When its link is gone the arrow merely
// stops waiting and keeps its last route.
bool ConnectionOrginizer::settle(Arrow& arrow)
{
    if (arrow.slot < 0)
        return false;
    Reach& entry = m_reaches[static_cast<std::size_t>(arrow.slot)];
    const char waiting = entry.waiting;
    if (waiting == 0)
        return false;
    const Project* project = m_document ? m_document->project() : nullptr;
    const Relation* relation = project ? project->relation(arrow.linkID) : nullptr;
    if (!relation) {
        stopWaiting(arrow);
        return true;
    }
    // Hidden before routing, so that it stays hidden if its rows no longer allow a route; route()
    // shows it again when they do. Without this bit an arrow that cannot be routed goes on showing
    // as it was.
    if (waiting & 2)
        arrow.shown = false;
    route(*relation, &arrow);
    return true;
}

// Puts the arrow's own extent back in place of the band. The unchanged case of route() depends on
// this, as it returns without writing the reach.
void ConnectionOrginizer::stopWaiting(Arrow& arrow)
{
    if (arrow.slot < 0)
        return;
    Reach& entry = m_reaches[static_cast<std::size_t>(arrow.slot)];
    if (entry.waiting != 0) {
        entry.waiting = 0;
        entry.reach = arrow.reach;
        --m_waiting;
    }
}

void ConnectionOrginizer::settleAll()
{
    // Settling changes entries in place and adds none, so the index stays valid, and the loop ends
    // as soon as nothing waits.
    for (std::size_t i = 0; m_waiting > 0 && i < m_reaches.size(); ++i) {
        if (m_reaches[i].waiting != 0)
            settle(*m_reaches[i].arrow);
    }
}

void ConnectionOrginizer::rowsMoved()
{
    m_checked.reset();
    if (m_waiting == 0)
        return;
    // The whole chart: the first painting routes them, unless a full
    // rebuild (what follows a new layout) comes first.
    const QRectF everywhere(-1e12, -1e12, 2e12, 2e12);
    for (Reach& each : m_reaches) {
        if (each.waiting != 0) {
            each.reach = everywhere;
            // Bit 8 says that the band still fits the rows. Without it the next flush works the
            // band out again instead of keeping this boundless one.
            each.waiting = static_cast<char>(each.waiting & ~8);
        }
    }
}

// The strip across the whole chart that a link's arrow must stay within, whatever its bars' dates.
// Nothing is answered where route() would refuse as well: a row missing, without height, or both
// rows at the same y.
std::optional<QRectF> ConnectionOrginizer::bandOf(const Relation& relation, double margin) const
{
    const PGRow* p = m_rows->record(m_rows->rowForTask(relation.from()));
    const PGRow* q = m_rows->record(m_rows->rowForTask(relation.to()));
    if (!p || !q || !(p->height > 0.0) || !(q->height > 0.0) || p->y == q->y)
        return std::nullopt;
    // The route runs inside the first row and into the second, its bends
    // and head a few points past their edges.
    const double widen = std::max({margin, p->height, q->height}) + 8.0;
    // With margin and heights of 30 the widening is 38, so rows at y 34 and 94 give a band from -4
    // to 162.
    const double top = std::min(p->y, q->y) - widen;
    const double bottom = std::max(p->y + p->height, q->y + q->height) + widen;
    return QRectF(-1e12, top, 2e12, bottom - top);
}

// For an id inside the table the table's answer is final; the map is searched only for ids outside
// it.
ConnectionOrginizer::Arrow* ConnectionOrginizer::findArrow(qint64 linkID)
{
    // Every arrow has its reach's place from the start.
    if (linkID >= 0 && static_cast<std::size_t>(linkID) < m_slotByID.size()) {
        const int slot = m_slotByID[static_cast<std::size_t>(linkID)];
        return slot >= 0 ? m_reaches[static_cast<std::size_t>(slot)].arrow : nullptr;
    }
    const auto found = m_arrows.find(linkID);
    return found == m_arrows.end() ? nullptr : &found->second;
}

const ConnectionOrginizer::Arrow* ConnectionOrginizer::findArrow(qint64 linkID) const
{
    return const_cast<ConnectionOrginizer*>(this)->findArrow(linkID);
}

// Builds everything anew from the plan's links. Entries point into m_arrows, so both are emptied
// together, while the id table keeps its size and is only reset to -1. Links that cannot be routed
// get no arrow.
void ConnectionOrginizer::reDrawAllArrowsConnections()
{
    m_arrows.clear();
    m_reaches.clear();
    std::fill(m_slotByID.begin(), m_slotByID.end(), -1);
    m_waiting = 0;
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    const std::map<qint64, Relation*>& relations = project->relations();
    m_arrows.reserve(relations.size());
    m_reaches.reserve(relations.size());
    for (const auto& [id, relation] : relations) {
        if (relation)
            reBuildArrowDueToRelation(*relation);
    }
    recordChecked();
    if (m_rows->listener())
        m_rows->listener()->arrowsReloaded();
}

// What the arrows were last checked against: the plan, the version of its links, and the two
// measures that routing takes from the rows.
ConnectionOrginizer::Checked ConnectionOrginizer::checkedNow() const
{
    const Project* project = m_document ? m_document->project() : nullptr;
    return {project, project ? project->graphVersion() : 0, m_rows->contentWidth(), m_rows->rowHeight()};
}

void ConnectionOrginizer::recordChecked()
{
    // A check made while changes go unheard (under the lock, or with no
    // handlers) vouches for nothing after it: a retype then would be missed.
    if (!m_locked && m_handlers.isRegistered())
        m_checked = checkedNow();
    else
        m_checked.reset();
}

// True only while the last full check still holds; a caller can then trust that no link has
// changed since without its arrow following.
bool ConnectionOrginizer::arrowsFollowLinks() const
{
    return !m_locked && m_checked && *m_checked == checkedNow();
}

// Routes every link again on the arrows already held, telling the listener only of those that
// changed. On false the listener has heard nothing, though arrows may already have been routed
// anew, and the check is not recorded.
bool ConnectionOrginizer::followPlacedRows()
{
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return false;
    // Every kept arrow must be one of the plan's links: the arrows found
    // for the links, with those made on the way, are all there are.
    const std::size_t arrowsBefore = m_arrows.size();
    std::size_t found = 0;
    std::vector<qint64> changed;
    for (const auto& [id, relation] : project->relations()) {
        if (!relation)
            continue;
        Arrow* arrow = findArrow(id);
        // Looked up before routing, so an arrow made on the way is not counted. With 10 arrows
        // held, one of them for a link now gone, 9 are found and the answer is false.
        found += arrow ? 1 : 0;
        const bool wasShown = arrow && arrow->shown;
        switch (route(*relation, arrow)) {
        case Routing::Unchanged:
            break;
        case Routing::Changed:
            changed.push_back(id);
            break;
        case Routing::NotRouted:
            // The full redraw makes no arrow for it: it stops showing.
            if (wasShown) {
                arrow->shown = false;
                changed.push_back(id);
            }
            break;
        }
    }
    if (found != arrowsBefore)
        return false;
    recordChecked();
    if (!changed.empty() && m_rows->listener())
        m_rows->listener()->arrowsChanged(changed);
    return true;
}

bool ConnectionOrginizer::reBuildArrowDueToRelation(const Relation& relation)
{
    return route(relation) != Routing::NotRouted;
}

// Works out both ends from the rows and places the arrow between them, making it if there is none.
// On NotRouted an existing arrow keeps its old route and its shown flag, so each caller decides
// whether to hide it.
ConnectionOrginizer::Routing ConnectionOrginizer::route(const Relation& relation, Arrow* known)
{
    if (!known)
        known = findArrow(relation.uniqueID());
    // Routed now, it waits no longer.
    if (known)
        stopWaiting(*known);
    const int from = m_rows->rowForTask(relation.from());
    const int to = m_rows->rowForTask(relation.to());
    const PGRow* p = m_rows->row(from);
    const PGRow* q = m_rows->row(to);
    if (!p || !q || !(p->height > 0.0) || !(q->height > 0.0) || p->y == q->y)
        return Routing::NotRouted;
    const double rowHeight = m_rows->rowHeight();
    // The same share as ChartSizes::milestoneShare: a row height of 30 gives 24.
    const double side = 0.8 * rowHeight;
    const QRectF pFrame = p->frame(m_rows->contentWidth());
    const QRectF qFrame = q->frame(m_rows->contentWidth());
    const QPointF start = ArrowOrginizer::startPoint(relation.typeOfRelation(), p->bar, pFrame,
                                                 p->kind == TaskType::MileStone, side);
    const int code = ArrowOrginizer::incomingCode(relation.typeOfRelation(), q->y > p->y);
    const QPointF end = BarGeometry::entryPoint(q->kind, qFrame, q->bar, code, side);
    const int startType = ArrowOrginizer::startTypeForLink(relation.typeOfRelation());
    const ProjectSettings* settings = m_document->projectSettings();
    const bool critical = settings && settings->criticalPathEnabled() && relation.isCriticalPath();
    bool fresh = false;
    if (!known) {
        known = &m_arrows.try_emplace(relation.uniqueID()).first->second;
        fresh = true;
    }
    Arrow& arrow = *known;
    // A re-dated plan tells a link's arrow again for each of its two items
    // and for the link itself; most of those find it where it was.
    if (!fresh && arrow.shown && arrow.critical == critical && arrow.placedStartType == startType
        && arrow.placedStart == start && arrow.placedEnd == end && arrow.placedFrame == pFrame
        && arrow.placedRowHeight == rowHeight) {
        // The ends are renewed even for an arrow that stays put, because pendMovedItems finds the
        // links of moved items by them.
        Reach& entry = m_reaches[static_cast<std::size_t>(arrow.slot)];
        entry.from = relation.from();
        entry.to = relation.to();
        return Routing::Unchanged;
    }
    arrow.linkID = relation.uniqueID();
    // The values kept below are what the unchanged test above compares; anything new that affects
    // the route or its look has to join both.
    arrow.route = ArrowOrginizer::place(start, end, startType, pFrame, rowHeight);
    arrow.shown = true;
    arrow.critical = critical;
    arrow.placedStart = start;
    arrow.placedEnd = end;
    arrow.placedStartType = startType;
    arrow.placedFrame = pFrame;
    arrow.placedRowHeight = rowHeight;
    arrow.previousBounds = arrow.bounds;
    arrow.bounds = arrow.route.bounds();
    const auto& points = arrow.route.arrowPointsArr;
    double left = points[0].x();
    double right = left;
    double top = points[0].y();
    double bottom = top;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    // The points alone leave out the head's breadth. A row height of 30 widens the box by 2.5 on
    // each side, so points from x 100 to 160 reach from 97.5 to 162.5.
    const double head = arrow.route.rowHeight / 12.0;
    arrow.reach = QRectF(QPointF(left - head, top - head), QPointF(right + head, bottom + head));
    if (arrow.slot < 0) {
        arrow.slot = static_cast<int>(m_reaches.size());
        // The entry keeps a pointer into m_arrows, which stays good while the map grows, since an
        // unordered_map does not move its elements.
        m_reaches.push_back({arrow.reach, &arrow});
        placeSlot(arrow.linkID, arrow.slot);
    }
    Reach& entry = m_reaches[static_cast<std::size_t>(arrow.slot)];
    entry.reach = arrow.reach;
    entry.linkID = arrow.linkID;
    entry.from = relation.from();
    entry.to = relation.to();
    return Routing::Changed;
}

// The links that really end at the row's item: an id the item lists is skipped when its link is
// gone or joins two other items. Empty when the row has no record or item. The pointers belong to
// the project.
ConnectionOrginizer::Links ConnectionOrginizer::linksOfRow(int index) const
{
    Links links;
    const PGRow* row = m_rows->record(index);
    const Project* project = m_document ? m_document->project() : nullptr;
    const TaskProtocolMTG* item = row && project ? project->taskFromIDInt(row->taskId) : nullptr;
    if (!item)
        return links;
    for (qint64 id : item->relations()) {
        const Relation* relation = project->relation(id);
        if (relation && (relation->from() == row->taskId || relation->to() == row->taskId))
            links.push_back(relation);
    }
    return links;
}

// Routes the row's links at once and hides those that cannot be routed, or under a deferral only
// notes the row's item as moved.
void ConnectionOrginizer::reBuildRowConnections(int row)
{
    if (m_deferred > 0) {
        const PGRow* record = m_rows->record(row);
        const Project* project = m_document ? m_document->project() : nullptr;
        const TaskProtocolMTG* item = record && project ? project->taskFromIDInt(record->taskId) : nullptr;
        if (item)
            deferLinksOf(*item);
        return;
    }
    // A plan re-dated without a batch comes here once per item: the list
    // of changed ids is kept between calls.
    std::vector<qint64> changed = std::move(m_changedScratch);
    changed.clear();
    for (const Relation* relation : linksOfRow(row)) {
        const Routing routing = route(*relation);
        // An arrow that shows as it did has nothing to repaint.
        if (routing == Routing::Unchanged)
            continue;
        if (routing == Routing::NotRouted) {
            if (Arrow* found = findArrow(relation->uniqueID()))
                found->shown = false;
        }
        changed.push_back(relation->uniqueID());
    }
    if (!changed.empty() && m_rows->listener())
        m_rows->listener()->arrowsChanged(changed);
    // The list was moved out for the call, so a listener that comes back in here meanwhile fills
    // another one.
    m_changedScratch = std::move(changed);
}

void ConnectionOrginizer::deferLinksOf(const TaskProtocolMTG& item)
{
    // The links are read once, when the deferral ends: one that no longer
    // ends at the item is routed from its own rows there, as a full redraw
    // would route it.
    const qint64 id = item.uniqueID();
    if (id < 0 || id >= denseLimit()) {
        for (qint64 link : item.relations())
            pend(link, true);
        return;
    }
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_movedItems.size())
        m_movedItems.resize(std::max(index + 1, 2 * m_movedItems.size()), 0);
    // The flag keeps an item that moves several times in a batch to one place in the order.
    if (m_movedItems[index] == 0) {
        m_movedItems[index] = 1;
        m_movedOrder.push_back(id);
    }
}

void ConnectionOrginizer::pendMovedItems()
{
    if (m_movedOrder.empty())
        return;
    const std::vector<qint64> moved = std::move(m_movedOrder);
    m_movedOrder.clear();
    const Project* project = m_document ? m_document->project() : nullptr;
    // A re-date of a long chain moves most items: every arrow is matched
    // against them in one pass over the reaches, rather than walking each
    // item's links, when every link has its arrow to be found that way.
    if (project && moved.size() * 2 >= m_reaches.size() && m_reaches.size() == project->relations().size()) {
        // With 100 links and 100 arrows, 50 moved items are enough for this pass. With 101 links
        // one has no arrow, and the pass would miss it, so the items' own links are walked.
        const auto isMoved = [&](qint64 id) {
            return id >= 0 && static_cast<std::size_t>(id) < m_movedItems.size()
                && m_movedItems[static_cast<std::size_t>(id)] != 0;
        };
        for (const Reach& each : m_reaches) {
            if (isMoved(each.from) || isMoved(each.to))
                pend(each.linkID, true);
        }
    } else if (project) {
        for (qint64 id : moved) {
            if (const TaskProtocolMTG* item = project->taskFromIDInt(id)) {
                for (qint64 link : item->relations())
                    pend(link, true);
            }
        }
    }
    // Only the flags that were set are cleared, which leaves the table ready for the next batch
    // without filling all of it.
    for (qint64 id : moved)
        m_movedItems[static_cast<std::size_t>(id)] = 0;
}

// Marks a link for the flush: bit 1 for asked for, bit 2 for hide first. Marks add up, so a link
// both changed (1) and moved (3) ends with 3, whichever came first.
void ConnectionOrginizer::pend(qint64 linkID, bool hideFirst)
{
    const char bits = hideFirst ? 3 : 1;
    const auto index = static_cast<std::size_t>(linkID);
    if (linkID >= 0 && index >= m_pendingMarks.size()
        && linkID < denseLimit())
        m_pendingMarks.resize(std::max(index + 1, 2 * m_pendingMarks.size()), 0);
    // Taken after the resize, which would leave an earlier reference dangling.
    char& mark = linkID >= 0 && index < m_pendingMarks.size() ? m_pendingMarks[index] : m_pendingSparse[linkID];
    if (mark == 0)
        m_pendingOrder.push_back(linkID);
    mark = static_cast<char>(mark | bits);
}

// Reads and clears the link's mark. Both stores are looked in, as the flat one may have grown over
// an id that was first marked in the sparse one.
char ConnectionOrginizer::takePendingMark(qint64 linkID)
{
    char mark = 0;
    if (linkID >= 0 && static_cast<std::size_t>(linkID) < m_pendingMarks.size())
        mark = std::exchange(m_pendingMarks[static_cast<std::size_t>(linkID)], char(0));
    if (!m_pendingSparse.empty()) {
        if (const auto found = m_pendingSparse.find(linkID); found != m_pendingSparse.end())
            mark = static_cast<char>(mark | std::exchange(found->second, char(0)));
    }
    return mark;
}

// Deferrals nest: each call needs its own flushArrows, and only the last of those does the work.
void ConnectionOrginizer::deferArrows()
{
    ++m_deferred;
}

void ConnectionOrginizer::flushArrows()
{
    // Two deferrals count down to 1 here and return; the next call reaches 0 and goes on. A call
    // with no deferral open flushes whatever is marked.
    if (m_deferred > 0 && --m_deferred > 0)
        return;
    pendMovedItems();
    const std::vector<qint64> order = std::move(m_pendingOrder);
    m_pendingOrder.clear();
    std::vector<std::pair<qint64, bool>> pending;
    pending.reserve(order.size());
    // With 1000 marks, 251 links or more take this path; fewer are taken in the order asked for.
    // Ids in the sparse store are left to the loop below either way.
    if (order.size() * 4 > m_pendingMarks.size()) {
        // Most links asked for: taken in id order from the flat marks, so
        // that the links and arrows are visited in the order they were
        // made, which is mostly the order they lie in memory.
        for (std::size_t id = 0; id < m_pendingMarks.size(); ++id) {
            if (const char mark = std::exchange(m_pendingMarks[id], char(0)); mark != 0)
                pending.emplace_back(static_cast<qint64>(id), (mark & 2) != 0);
        }
    }
    for (qint64 id : order) {
        // An id asked for twice is taken the first time.
        if (const char mark = takePendingMark(id); mark != 0)
            pending.emplace_back(id, (mark & 2) != 0);
    }
    m_pendingSparse.clear();
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    std::vector<qint64> changed;
    changed.reserve(pending.size());
    const double margin = m_rows->rowHeight();
    for (const auto& [id, hideFirst] : pending) {
        const Relation* relation = project->relation(id);
        if (!relation)
            continue;
        // An arrow drawn before between two rows waits within their band;
        // one new or without its rows is routed (or hidden) now.
        if (const int slot = slotOf(id); slot >= 0) {
            Reach& entry = m_reaches[static_cast<std::size_t>(slot)];
            // One waiting between the same items in a band taken from rows
            // that have not moved since keeps it.
            const bool kept = (entry.waiting & 8) != 0 && entry.from == relation->from() && entry.to == relation->to();
            if (const std::optional<QRectF> band = kept ? entry.reach : bandOf(*relation, margin)) {
                if (entry.waiting == 0)
                    ++m_waiting;
                // One that waited through the last batch in the same band
                // has not been painted since, nor can it show elsewhere.
                const bool unseen = entry.waiting != 0
                    && (kept
                        || (entry.reach.x() == band->x() && entry.reach.y() == band->y()
                            && entry.reach.width() == band->width() && entry.reach.height() == band->height()));
                // Bit 1 is waiting, 2 hide first, 4 unseen since the last batch, 8 band still
                // fitting. A settled arrow whose item moved gets 11; moved again before being
                // painted, it gets 15. An earlier wish to hide is kept.
                entry.waiting =
                    static_cast<char>((unseen ? 4 : 0) | (entry.waiting & 2) | (hideFirst ? 3 : 1) | 8);
                entry.reach = *band;
                entry.from = relation->from();
                entry.to = relation->to();
                changed.push_back(id);
                continue;
            }
        }
        Arrow* arrow = findArrow(id);
        // Clearing the flag also defeats the unchanged test in route(), so the arrow is placed
        // afresh.
        if (hideFirst && arrow)
            arrow->shown = false;
        // With hideFirst the link is reported even if it was not routed, as its arrow may just
        // have stopped showing.
        if (route(*relation, arrow) != Routing::NotRouted || hideFirst)
            changed.push_back(id);
    }
    if (!changed.empty() && m_rows->listener())
        m_rows->listener()->arrowsChanged(changed);
}

// The task ids, not row indices, at the other ends of the row's links, in the order first met. Two
// links to the same task give its id once.
std::vector<qint64> ConnectionOrginizer::connectedRowsIDsForRow(int row) const
{
    std::vector<qint64> ids;
    std::unordered_set<qint64> seen;
    const PGRow* record = m_rows->record(row);
    for (const Relation* relation : linksOfRow(row)) {
        const qint64 other = relation->from() == record->taskId ? relation->to() : relation->from();
        if (seen.insert(other).second)
            ids.push_back(other);
    }
    return ids;
}

// Hides the arrows of the row's links without telling the listener. An arrow hidden while still
// waiting would be shown again by its later routing, so it is settled first.
void ConnectionOrginizer::removeAllConnectionsForRow(int row)
{
    for (const Relation* relation : linksOfRow(row)) {
        if (Arrow* found = findArrow(relation->uniqueID())) {
            // Routed first, as it would have been before it stops showing.
            settle(*found);
            found->shown = false;
        }
    }
}

// Hides an arrow whose two items have the same frame, so that there is nothing to span. Two items
// without row records both count as empty frames and match too. The listener is not told.
void ConnectionOrginizer::removeArrowsFromInsideHiddenRows()
{
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    const double width = m_rows->contentWidth();
    for (const auto& [id, relation] : project->relations()) {
        if (!relation)
            continue;
        const PGRow* p = m_rows->record(m_rows->rowForTask(relation->from()));
        const PGRow* q = m_rows->record(m_rows->rowForTask(relation->to()));
        const QRectF pFrame = p ? p->frame(width) : QRectF();
        const QRectF qFrame = q ? q->frame(width) : QRectF();
        if (pFrame == qFrame) {
            if (Arrow* found = findArrow(id)) {
                settle(*found);
                found->shown = false;
            }
        }
    }
}

void ConnectionOrginizer::removeAllArrows()
{
    // Settled before hiding, since routing a waiting arrow afterwards would turn its shown flag
    // back on.
    settleAll();
    for (auto& [id, arrow] : m_arrows)
        arrow.shown = false;
}

// The ids of the shown arrows that reach into the rectangle, in the order of their places in
// m_reaches rather than by id.
std::vector<qint64> ConnectionOrginizer::arrowsIn(const QRectF& rect) const
{
    std::vector<qint64> ids;
    // Those waiting whose band meets the rectangle are routed here, the
    // first time they are painted; routing keeps every arrow's place.
    auto& reaches = const_cast<ConnectionOrginizer*>(this)->m_reaches;
    for (Reach& each : reaches) {
        if (!BarGeometry::overlaps(each.reach, rect))
            continue;
        // Settling swaps the band for the arrow's true extent in this same entry, so the rectangle
        // is tested again: a band spans the whole width, while the arrow may lie far to one side.
        if (each.waiting != 0 && const_cast<ConnectionOrginizer*>(this)->settle(*each.arrow)
            && !BarGeometry::overlaps(each.reach, rect))
            continue;
        if (each.arrow->shown)
            ids.push_back(each.arrow->linkID);
    }
    return ids;
}
