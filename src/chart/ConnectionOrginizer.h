#pragma once

#include "ArrowOrginizer.h"
#include "NotificationHandlers.h"

#include <QRectF>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

class Notification;
class Project;
class ProjectDocument;
class Relation;
struct PGRow;
class RowOrganaizer;
class TaskProtocolMTG;

// The link arrows of one document's chart: one route per link, built from
// the rows of its two items. A changed link rebuilds its own route, a
// changed row the routes of its own links; only a full refresh rebuilds
// them all. Routes whose rows lie on one line (both hidden under the same
// collapsed group) are kept but not shown.
//
// The arrows a change batch asks for again are routed when first needed:
// painted (arrowsIn), asked for (arrow, relationsToArrowOrginizers) or
// another change; until then an arrow waits with the band of its two rows
// as its reach. A re-date of a long chain moves thousands of arrows of which
// a screenful is painted.
class ConnectionOrginizer {
public:
    struct Arrow {
        qint64 linkID = -1;
        bool shown = false;
        // The route's bounds widened by its head's size on every side, what
        // a painted area is matched against; next to the flag, so that
        // matching every arrow reads one cache line of each.
        QRectF reach;
        ArrowOrginizer route;
        // On the critical path while it is shown in the chart.
        bool critical = false;
        // What the route was placed from: the same ends, kind and frame
        // place it the same way again.
        QPointF placedStart;
        QPointF placedEnd;
        int placedStartType = -1;
        QRectF placedFrame;
        double placedRowHeight = 0.0;
        // The route's bounds with its head, from the last placing, and
        // those of the placing before, what the painted canvas may still
        // show of it.
        QRectF bounds;
        QRectF previousBounds;
        // Its place in the organiser's list of reaches.
        int slot = -1;
    };

    ConnectionOrginizer(ProjectDocument* document, RowOrganaizer* rows);
    ~ConnectionOrginizer();
    ConnectionOrginizer(const ConnectionOrginizer&) = delete;
    ConnectionOrginizer& operator=(const ConnectionOrginizer&) = delete;

    void addNotifications();
    void removeNotifications();
    bool locked() const { return m_locked; }

    // Every arrow, those waiting routed first.
    const std::unordered_map<qint64, Arrow>& relationsToArrowOrginizers() const;
    // The link's arrow, routed first if it waits.
    const Arrow* arrow(qint64 linkID) const;
    // The arrow as last routed, also while it waits.
    const Arrow* routedArrow(qint64 linkID) const { return findArrow(linkID); }
    // Where a waiting arrow will lie: the band of its two rows across the
    // chart; none when it does not wait.
    std::optional<QRectF> waitingReach(qint64 linkID) const;
    // The arrow waited already when the listener was last told of it, and
    // has not been routed since: nothing of it has been painted since then.
    bool waitedUnseen(qint64 linkID) const;
    // The rows moved (a new layout): the bands the waiting arrows were
    // given no longer hold them, so they are routed when next painted.
    void rowsMoved();

    // Every shown link's arrow again.
    void reDrawAllArrowsConnections();
    // Every link's arrow brought to what reDrawAllArrowsConnections would
    // make of it, after the bars were placed again in the same rows: those
    // that come out as they are stay, the others are routed (or hidden)
    // and told as changed. False, with nothing told, when an arrow is kept
    // for a link the plan no longer has: only the full redraw drops it.
    bool followPlacedRows();
    // Whether every arrow stands as a full redraw would route it, but for
    // those of rows placed again since: all were routed or checked
    // (reDrawAllArrowsConnections, followPlacedRows) for the plan's links
    // as they are now, in this layout, width and row height, and every
    // change of a link since was heard (never locked, never deaf).
    bool arrowsFollowLinks() const;
    // The link's arrow; false (and the old arrow kept) when a row is
    // missing, has no height, or both rows lie on one line.
    bool reBuildArrowDueToRelation(const Relation& relation);
    // The arrows of every link starting or ending at the row's item.
    void reBuildRowConnections(int row);
    // The items at the other ends of the row item's links, each once.
    std::vector<qint64> connectedRowsIDsForRow(int row) const;
    // The row item's arrows stop showing; their routes stay.
    void removeAllConnectionsForRow(int row);
    // Arrows whose two rows have the same frame stop showing.
    void removeArrowsFromInsideHiddenRows();
    void removeAllArrows();
    // The shown arrows whose route's bounds meet the rectangle; the waiting
    // ones whose band meets it are routed first.
    std::vector<qint64> arrowsIn(const QRectF& rect) const;

    // Between these two the arrows asked for again (a changed link, a
    // changed row's links) wait, and are taken once each at the end: an
    // edit that re-dates a long chain asks for each arrow several times.
    // At the end those already drawn between two rows wait further, to be
    // routed when needed; the others are routed. Nests.
    void deferArrows();
    void flushArrows();
    bool deferring() const { return m_deferred > 0; }
    // While deferring: the arrows of the item's links wait for the end, as
    // reBuildRowConnections of its row would have them wait. The links are
    // read at the end; when most items moved, every arrow is matched
    // against the moved items instead.
    void deferLinksOf(const TaskProtocolMTG& item);

private:
    enum class Routing { NotRouted, Unchanged, Changed };
    // Routes the link again unless it would come out as it is; `known` is
    // its arrow when the caller has found it already.
    Routing route(const Relation& relation, Arrow* known = nullptr);
    void declareHandlers();
    void relationChanged(qint64 id);
    void relationRemoved(qint64 id);
    using Links = QVarLengthArray<const Relation*, 8>;
    Links linksOfRow(int row) const;
    // `hideFirst`: the arrow stops showing when it cannot be rebuilt (a
    // row's links), rather than keeping its old route (a changed link).
    void pend(qint64 linkID, bool hideFirst);

    // Routes the arrow if it waits; false when it did not.
    bool settle(Arrow& arrow);
    // The arrow waits no longer; its reach is its route's again.
    void stopWaiting(Arrow& arrow);
    void settleAll();
    // The band of the link's two rows widened by a row on each side, which
    // holds every route between them (a route stays inside its rows but for
    // a few points); none when the link cannot be routed.
    std::optional<QRectF> bandOf(const Relation& relation, double margin) const;

    Arrow* findArrow(qint64 linkID);
    const Arrow* findArrow(qint64 linkID) const;
    // Whether ids up to this one are worth a flat list (the project numbers
    // its links from 1 up; ids from elsewhere keep to the maps).
    qint64 denseLimit() const { return std::max<qint64>(65536, 8 * static_cast<qint64>(m_arrows.size())); }

    // What the arrows were last all routed or checked for: the plan, the
    // version of its links, the rows' width and height. A layout, a lock or
    // notifications taken away forget it.
    struct Checked {
        const Project* project = nullptr;
        quint64 graphVersion = 0;
        double contentWidth = 0.0;
        double rowHeight = 0.0;
        bool operator==(const Checked&) const = default;
    };
    Checked checkedNow() const;
    void recordChecked();
    std::optional<Checked> m_checked;

    ProjectDocument* m_document = nullptr;
    RowOrganaizer* m_rows = nullptr;
    bool m_locked = false;
    std::unordered_map<qint64, Arrow> m_arrows;
    // Every arrow's reach side by side, what a painted area is matched
    // against without walking the map.
    struct Reach {
        QRectF reach;
        Arrow* arrow = nullptr;
        // The link and its two items as last routed, read without the
        // arrow when many rows moved.
        qint64 linkID = -1;
        qint64 from = -1;
        qint64 to = -1;
        // Routing waits (1, and 2 when it stops showing should it not be
        // routed, 4 when it waited already at the batch before, 8 while the
        // band is that of its rows where they lie); the reach is then the
        // band of its rows.
        char waiting = 0;
    };
    std::vector<Reach> m_reaches;
    // The reaches' places by id for the ids below its size (-1 for none),
    // what the listener asks about thousands of arrows through and how an
    // arrow of such an id is found.
    std::vector<int> m_slotByID;
    void placeSlot(qint64 linkID, int slot);
    // The place of the link's reach, -1 for none.
    int slotOf(qint64 linkID) const;
    // How many arrows wait.
    std::size_t m_waiting = 0;
    std::vector<qint64> m_changedScratch;
    int m_deferred = 0;
    // The mark of a link asked for while deferred (1, and 2 when it stops
    // showing should it not be rebuilt), cleared; 0 for none.
    char takePendingMark(qint64 linkID);
    // The links asked for while deferred, in order, each once. A re-date of
    // a long chain asks for every link three times: the marks of the small
    // ids the project numbers its links with lie in a flat list, others in
    // a map.
    std::vector<qint64> m_pendingOrder;
    std::vector<char> m_pendingMarks;
    std::unordered_map<qint64, char> m_pendingSparse;
    // The items whose links wait (deferLinksOf), flagged by id and in order.
    std::vector<char> m_movedItems;
    std::vector<qint64> m_movedOrder;
    // The links of the moved items asked for, each once.
    void pendMovedItems();
    NotificationHandlers m_handlers;
};
