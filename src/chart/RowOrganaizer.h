#pragma once

#include "ChartSizes.h"
#include "NotificationHandlers.h"
#include "PGRow.h"

#include <QPointF>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

class ChartRowsListener;
class ConnectionOrginizer;
class CVTimeLines;
class Notification;
class Project;
class ProjectDocument;
class TimeAxis;

// The rows of one document's Gantt chart: one record per shown item in
// outline order, the hidden rows inside collapsed groups, the visible
// positions, the chart's side of the selection, and the link arrows
// through its connection organiser. It follows the model's announcements
// on the command bus (between addNotifications and removeNotifications): a
// change of one item refreshes that item's row and its arrows only.
//
// Lookups go through maps: item id to row, row to visible position, and the
// selection's ids as a set; the layout and the hidden flags are one pass
// over the rows.
class RowOrganaizer {
public:
    RowOrganaizer(ProjectDocument* document, TimeAxis* axis);
    ~RowOrganaizer();
    RowOrganaizer(const RowOrganaizer&) = delete;
    RowOrganaizer& operator=(const RowOrganaizer&) = delete;

    ProjectDocument* document() const { return m_document; }
    TimeAxis* axis() const { return m_axis; }
    ConnectionOrginizer& connectionOrginizer() const { return *m_connections; }
    void setListener(ChartRowsListener* listener);
    ChartRowsListener* listener() const { return m_listener; }
    // Whether Shift is held with the event being handled (a "SelectTask"
    // request then extends the selection); false when not set.
    void setShiftSource(std::function<bool()> source) { m_shiftHeld = std::move(source); }
    // The view the window shows: 0 the Gantt view, 1 the network diagram.
    void setViewModeSource(std::function<int()> source) { m_viewMode = std::move(source); }
    // Width of the canvas content; rows span it.
    void setContentWidth(double width) { m_contentWidth = width; }
    double contentWidth() const { return m_contentWidth; }

    void addNotifications();
    void removeNotifications();
    bool locked() const { return m_locked; }

    // --- Rows.
    // Every row placed: those left waiting are placed first.
    const std::vector<PGRow>& rows() const;
    // The row, placed first if it waits.
    const PGRow* row(int index) const;
    // The rows as they stand, without placing those that wait: their item,
    // kind, parent, fold and line are current, the bar of a waiting row is
    // where it was last placed. For readers of the lines alone.
    const std::vector<PGRow>& records() const { return m_rows; }
    // One of them, as it stands (nullptr past the rows).
    const PGRow* record(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    }
    // The band of the chart the view shows (canvas y, top and bottom). With
    // it, following the plan and the end of a change batch place the changed
    // rows in or near the band at once and leave the others whose dates
    // still lie on the axis to be placed when first read (row, rows): a
    // re-date of a long chain moves thousands of bars of which a screenful is
    // painted. Without it every row is placed.
    void setShownBand(std::function<std::pair<double, double>()> band) { m_shownBand = std::move(band); }
    // How many rows wait to be placed.
    std::size_t waitingCount() const { return m_waitingCount; }
    // How many times a bar was placed from its item's dates since the rows
    // were made: the work placing takes, counted.
    std::size_t barsPlaced() const { return m_barsPlaced; }
    // The row of the item, -1 for none.
    int rowForTask(qint64 taskID) const;
    // Row indexes of the visible rows, top to bottom.
    const std::vector<int>& visibleRows() const { return m_visibleRows; }
    // Visible positions of the selected rows, ascending.
    const std::vector<int>& selectedRowsIndex() const { return m_selectedRowsIndex; }
    double rowHeight() const;
    double milestoneSide() const { return ChartSizes::milestoneShare * rowHeight(); }

    // One row per shown item in outline order, hidden flags from the
    // groups' collapse flags, the layout and every bar.
    void reBuildAllRows();
    // The layout: y and visible positions from the hidden flags, and the
    // selection's visible positions.
    void scaleReBuildAllRows();
    // Every bar placed again from its item's dates, then every arrow.
    void reDrawAllRow();
    // The rows and arrows as reDrawAllRow leaves them, for a plan whose
    // items kept their rows (after a critical-path pass, which moves the
    // marks of a few): the listener hears of the rows and arrows that
    // changed rather than of a new layout, so that only those repaint.
    void followPlan();
    // After a zoom: the bars and arrows follow the new scale. When the
    // periods kept their hours, the kept hours are only multiplied; else
    // every bar is placed again.
    void rescaleAllRows();
    // Every arrow again, those between rows on one line not shown.
    void reBuildConnections();
    // The row selected last is no longer marked (its items are moving).
    void deselectLastSelectedRow();
    // One row's item again: kind, collapse flag, bar and baseline.
    void refreshRow(int index);
    // The row's bar, and with `reloadConnection` its arrows; inside a change
    // batch at its end.
    void refrashRowWithConnections(int index, bool reloadConnection);
    // The background of an expanded group's rows when the settings show
    // group backgrounds: from the bar's start over the group's visible rows
    // (canvas coordinates); none for other rows.
    std::optional<QRectF> groupBackground(int index) const;
    // The label area of a row: its bar and side labels (row coordinates),
    // what hovering tells the space beside the bar in from the space beyond
    // the labels. Measured by the label measure when first asked for after
    // the bar or the labels changed, so that building and editing rows
    // measure no text; the bar without a measure.
    QRectF labelArea(int index) const;
    // Measures a row's label area (canvas coordinates; an empty rectangle
    // for the bar alone): the painter's label layout.
    void setLabelMeasure(std::function<QRectF(int)> measure);
    // The labels of every row are to be measured again (their choices or
    // font changed).
    void invalidateLabelAreas() { m_labelGeneration = m_labelGeneration == UINT32_MAX ? 1 : m_labelGeneration + 1; }
    // Sets a row's label area from its left to its right edge (canvas x),
    // until the bar or the labels change.
    void setBodyExtent(int index, double left, double right);
    void setCompletedSetting(int index, bool running);
    // The first visible row whose frame holds y (top exclusive, bottom
    // inclusive), -1 for none.
    int findRowAtY(double y) const;
    // Positions in visibleRows of the rows that reach into the band from
    // top to bottom: [first, last). What the canvas paints.
    std::pair<int, int> visibleRowsBetween(double top, double bottom) const;
    // The rows whose bar holds the canvas point, edges included: the row
    // under the pointer when the modifier keys change.
    std::vector<int> rowsWithBarAt(const QPointF& point) const;

    // --- Collapse.
    // Toggles the group of the row and hides or shows its descendants;
    // ancestors further up that are collapsed keep them hidden.
    void collapseUncollapseGroup(int index);
    // The collapse button of a group row: the toggle, then the layout, the
    // arrows and the outline.
    void groupCollapsingButtonClicked(int index);
    // The collapse flags are kept with the plan: a fold is one undo step
    // named after `editedID`, so that undoing an earlier edit does not fold
    // the chart. `fold` says whether it changed anything; when not, the
    // step is dropped.
    void foldAsUndoStep(qint64 editedID, const std::function<bool()>& fold);
    // The group's button (in the chart or its menu) as one undo step; false
    // when the row is no group or there is no plan.
    bool toggleGroupAsUndoStep(int index);
    // True when no selected group (no group at all) has a collapse flag of
    // the current view other than `collapsed`. In the Gantt view a group the
    // filter hides has no row to fold and is passed over.
    bool isCollapseSelections(bool collapsed) const;
    bool isCollapseAll(bool collapsed) const;
    // Whether a group was folded or opened.
    bool collapseSelections(bool collapsed);
    bool collapseAll(bool collapsed);
    // The left and right edge of the drawn content with 10 points of margin
    // (as x and y of the point); the largest value and 10 with no rows.
    QPointF getVisiblePositioX() const;
    // (0, height the visible rows need plus 40).
    QPointF getVisiblePositioY() const;

    // --- Selection: the document's `selectedTaskID`.
    std::vector<qint64> selection() const;
    std::optional<qint64> lastSelectedTaskID() const { return m_lastSelectedTaskID; }
    std::optional<qint64> lastTapedTaskID() const { return m_lastTapedTaskID; }
    int lastSelectedRow() const;
    int lastTapedRow() const;
    void setLastSelectedRow(int index);
    void setLastTapedRow(int index);
    const std::vector<qint64>& lastSelectedRowsID() const { return m_lastSelectedRowsID; }
    // A "SelectTask" request: the ids replace the selection (extend it with
    // Shift); an empty list clears it.
    void selectRowsWithTasks(const std::vector<qint64>& ids, bool shift);
    // Command-click: toggles the row's item in the selection.
    void addRowToArraySelectedRows(int index);
    // Shift-click: the range from the anchor to each item.
    void addTaskToArraySelectedRowsShift(const std::vector<qint64>& ids);
    void deselectAllRows();
    // A click on the row: with `toggle` (Command) its item joins or leaves
    // the selection, with `range` (Shift) the range from the anchor is
    // selected, otherwise it becomes the only selected item; then the marks,
    // the move blocks and the announcement.
    void selectRowByClick(int index, bool toggle, bool range);

    // Between these two a change of an item marks its row, and the rows and
    // their arrows are refreshed once each at the end: one edit that
    // re-dates a chain of linked items announces each item and link, some
    // more than once. Nests.
    void beginChangeBatch();
    void endChangeBatch();

    // --- Bus handlers, public for the canvas's own calls.
    void reloadAllRows();
    // Removes the rows of the items; items without a row are passed over.
    void removeRows(const std::vector<qint64>& ids);
    void replaceRow(qint64 taskID);

private:
    void declareHandlers();
    // The rows among themselves: each found by its id, inside its parent's
    // subtree, and hidden exactly inside a hidden or closed parent.
    bool rowsAreSound() const;
    // One row per shown item of the plan, of its kind, under the row of its
    // nearest shown ancestor.
    bool rowsMatchPlan(const Project& project) const;
    // A plan put in place whole (an undo, a redo) mostly shows the rows it
    // replaced: when its shown items in outline order are the rows' items,
    // of the same kinds, parents and folds, the rows stay, each bar placed
    // from other values is placed as a new row's would be, and the arrows
    // follow. False, with the rows to be built anew, otherwise.
    bool keepRowsForPlan();
    // The shown items in outline order, as the rows would list them.
    std::vector<TaskProtocolMTG*> rowItemsInOutlineOrder(const Project& project) const;
    // "ChangeTask", announced once per re-dated item: one id takes no list.
    void handleChangeTask(const Notification& notification);
    void completionChanged(const std::vector<qint64>& ids);
    void labelsOfRowChanged(const std::vector<qint64>& ids);
    // The row of the last id, -1 for none.
    int rowOfLast(const std::vector<qint64>& ids) const;
    // Whether a handler that reads or rebuilds the rows may run (not under
    // the drawing lock); an open batch is applied first.
    bool readsRows();
    // What placing a bar reads of the project, its settings and the axis:
    // the same for every row of one pass, read once for it.
    struct Placing {
        const Project* project = nullptr;
        CVTimeLines* lines = nullptr;
        const Project* base = nullptr;
        bool criticalShown = false;
        double rowHeight = 30.0;
        double pixelsPerHour = 0.0;
    };
    Placing placing() const;
    // refreshRow without telling the listener: the row's item, nullptr for
    // none.
    const TaskProtocolMTG* refreshRecord(int index);
    const TaskProtocolMTG* refreshRecord(int index, const Placing& placing);
    // The index by item id (the flat list or the map), after the rows changed.
    void indexRowsByID();
    // What placing the row's bar now reads.
    PGRow::PlacedFrom placedFrom(const PGRow& row, const TaskProtocolMTG& item, const Placing& placing) const;
    // Places the bar, unless it was placed from what it would be placed
    // from now and not `always`: whether it placed it.
    bool placeBar(PGRow& row, const TaskProtocolMTG& item, const Placing& placing, bool always);
    // Places the bar, noting what from when placing it again from the same
    // gives the same.
    void placeBarFrom(PGRow& row, const TaskProtocolMTG& item, const Placing& placing, const PGRow::PlacedFrom& from);
    // Places the bar from the item and the axis: whether placing it again
    // from the same gives the same (no axis growth, no fallback, no place
    // kept from before).
    bool placeBarAnew(PGRow& row, const TaskProtocolMTG& item, const Placing& placing);
    void rescaleBar(PGRow& row, const Placing& placing) const;
    // Whether the baseline was placed from its dates alone.
    bool placeBaseline(PGRow& row, const TaskProtocolMTG& item, const Placing& placing);
    void labelsChanged(int index);
    // The row's completion read again from its item (a valid row).
    void readCompletion(int index);
    void frameBar(PGRow& row, const TaskProtocolMTG& item) const;
    void hideDescendants(int group);
    void setSelection(std::vector<qint64> ids);
    void markSelection();
    void rebuildSelectedRowsIndex();
    void announceSelection();
    void generateBlocks();
    // A fold changed a group's flag.
    void countChange();
    bool collapseInGantt(const std::vector<qint64>& ids, bool collapsed);
    bool collapseInNetwork(const std::vector<qint64>& ids, bool collapsed);
    int viewMode() const;
    void markInBatch(int index, char marks);
    // Asks the processor for the record of rows[at] (no project) or for its
    // item (the record fetched before).
    void prefetchRow(const std::vector<int>& rows, std::size_t at, const Project* project) const;
    void applyBatch();
    // Rows waiting to be placed (see setShownBand): placed when read, all of
    // them before the rows are laid out, scaled or rebuilt from their places.
    bool waits(std::size_t index) const { return index < m_waiting.size() && m_waiting[index] != 0; }
    void leaveWaiting(std::size_t index);
    void placeWaiting(std::size_t index) const;
    void placeWaiting(std::size_t index, const Placing& placing) const;
    // The row is placed from its item as it is now: it waits no longer.
    void noteCurrent(const PGRow& row);
    // Whether placing the item's bar leaves the axis as it is.
    bool placesOnAxis(const TaskProtocolMTG& item) const;
    // The rows in reach of the view (canvas y): every row without a band.
    struct Reach {
        double top = std::numeric_limits<double>::lowest();
        double bottom = std::numeric_limits<double>::max();
        bool beyond(const PGRow& row) const { return row.y + row.height < top || row.y > bottom; }
    };
    Reach viewReach() const;
    // A changed row out of reach of the view: its kind and fold read again
    // (placed when either changed), its bar left waiting when placed from
    // other values. Returns the item.
    const TaskProtocolMTG* refreshToWait(int index, const Placing& placing);
    void settleWaiting() const;
    // The rows are placed or built anew whole: none waits.
    void dropWaiting();
    // The axis as the listener last heard of a layout: the content's width
    // follows it.
    struct AxisLayout {
        quint64 hoursGeneration = 0;
        std::size_t periods = 0;
        double pixelsPerHour = 0.0;
        bool operator==(const AxisLayout&) const = default;
    };
    AxisLayout axisLayout() const;
    // Tells the listener of a new layout, noting the axis it stands on.
    void tellLaidOut();

    ProjectDocument* m_document = nullptr;
    TimeAxis* m_axis = nullptr;
    std::unique_ptr<ConnectionOrginizer> m_connections;
    ChartRowsListener* m_listener = nullptr;
    std::function<bool()> m_shiftHeld;
    std::function<int()> m_viewMode;
    double m_contentWidth = 0.0;
    bool m_locked = false;
    std::vector<PGRow> m_rows;
    // The rows by id: in a flat list while the ids are small, else in the
    // map (see indexRowsByID).
    bool m_rowOfTaskDense = false;
    std::vector<int> m_rowByID;
    std::unordered_map<qint64, int> m_rowOfTask;
    std::vector<int> m_visibleRows;
    std::vector<int> m_selectedRowsIndex;
    std::optional<qint64> m_lastSelectedTaskID;
    std::optional<qint64> m_lastTapedTaskID;
    std::vector<qint64> m_lastSelectedRowsID;
    quint64 m_placedGeneration = 0;
    std::optional<AxisLayout> m_laidOutAxis;
    std::function<QRectF(int)> m_labelMeasure;
    // Rows measured in another generation are measured again when asked.
    quint32 m_labelGeneration = 1;
    // The open change batch: its depth, and the marked rows (1 repaint,
    // 2 refresh, 4 their arrows too, 8 the refresh already made: followPlan
    // compared the row with its item after the row was last marked).
    int m_batch = 0;
    std::vector<int> m_batchRows;
    std::vector<char> m_batchMarks;
    // What a refresh made by followPlan inside the batch stood on: the axis,
    // the lines and the settings it placed from, and how often the rows
    // stopped hearing of changes. A refresh stands at the batch's end only
    // when all of these are the same then.
    struct FollowedFrom {
        AxisLayout axis;
        const void* lines = nullptr;
        quint64 days = 0;
        const void* base = nullptr;
        bool criticalShown = false;
        double rowHeight = 0.0;
        quint64 deafSpells = 0;
        bool operator==(const FollowedFrom&) const = default;
    };
    FollowedFrom followedFrom() const;
    // A row's refresh that followPlan made stands: the kind and the fold
    // are read again, the texts beside the bar measured anew when asked.
    // Returns the item; a changed kind or fold places the row again.
    const TaskProtocolMTG* refreshFollowed(int index, const Placing& placing);
    std::optional<FollowedFrom> m_followed;
    // Counts the times the rows were locked or stopped listening: changes
    // made then went unheard.
    quint64 m_deafSpells = 0;
    std::function<std::pair<double, double>()> m_shownBand;
    // The rows waiting, as flags by row and as a list.
    std::vector<char> m_waiting;
    std::vector<int> m_waitingRows;
    std::size_t m_waitingCount = 0;
    std::size_t m_barsPlaced = 0;
    NotificationHandlers m_handlers;
};
