#pragma once

#include "NDTaskView.h"
#include "NetworkDiagramConnectOrganizer.h"
#include "NetworkDiagramSettings.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CVDocument;
class CriticalPaths;
class NetworkDiagramListener;
class NotificationHandlers;
class Notification;
class Project;
class ProjectOrginizer;
class ProjectSettings;
class TaskProtocolMTG;
enum class TaskType;

// The layout of the network diagram: one box per item, the visible ones in
// columns by link depth and rows by first free place. Never patched: a change
// of structure throws every box away and arranges the whole project again;
// only the selection survives, and only when asked. It also answers the
// document's editing commands while the diagram is shown (set `document`).
class NetworkDiagramOrganizer {
public:
    explicit NetworkDiagramOrganizer(const NDTextMeasurer& measurer);
    ~NetworkDiagramOrganizer();

    static constexpr double topIndent = 20;
    static constexpr double leftIndent = 20;
    static constexpr double widthSections = 300;
    static constexpr double widthCell = 260;
    static constexpr double columnPitch = widthCell + 2 * leftIndent;

    const NetworkDiagramSettings& settings() const { return m_settings; }
    NetworkDiagramConnectOrganizer& connectOrganizer() { return *m_connectOrganizer; }
    const NetworkDiagramConnectOrganizer& connectOrganizer() const { return *m_connectOrganizer; }

    // Holds rebuilds back while it lasts: every rebuild asked for meanwhile
    // (by the bus, by a change of links) is made once when the outermost
    // batch ends, keeping the selection only when every request kept it.
    class RebuildBatch {
    public:
        explicit RebuildBatch(NetworkDiagramOrganizer& organizer);
        ~RebuildBatch();
        RebuildBatch(const RebuildBatch&) = delete;
        RebuildBatch& operator=(const RebuildBatch&) = delete;

    private:
        NetworkDiagramOrganizer& m_organizer;
    };
    // A rebuild with its lines, now or, inside a batch or while the
    // document's drawing is locked, once when that ends. A plan whose items,
    // links and parents are as the last rebuild found them gives the same
    // boxes: then only the selection is emptied (unless kept). `select` is
    // an item id selected (and brought into view) afterwards.
    void requestRebuild(bool keepSelection, std::optional<qint64> select = std::nullopt);
    // How many full rebuilds ran since the organiser was made.
    int rebuildCount() const { return m_rebuildCount; }
    // Every rebuild makes every box anew (for comparisons), or lets the box
    // of an item keep a grid that would come out the same (the default).
    void setKeepsGrids(bool keeps) { m_keepsGrids = keeps; }
    // Replaces each shown box's measured height (tests give fixed heights).
    void setBoxHeights(std::function<double(const NDTaskView&)> heights) { m_boxHeights = std::move(heights); }
    // The critical-path switch was turned (observed on the document's
    // settings): lines and boxes take their colours anew, nothing is
    // rebuilt.
    void criticalPathSwitched();

    // Setting a document registers the diagram's bus observers and its
    // observation of the critical-path switch (removed first, so setting the
    // same document again registers once); none removes them.
    void setDocument(CVDocument* document);
    CVDocument* document() const { return m_document; }
    void setListener(NetworkDiagramListener* listener) { m_listener = listener; }
    NetworkDiagramListener* listener() const { return m_listener; }
    void setValueContext(NDValueContext context);
    const NDValueContext& valueContext() const { return m_valueContext; }
    const NDTextMeasurer& measurer() const { return m_measurer; }

    // Throws the boxes away and places every item (starting items first,
    // deferred groups at the end, items never reached as starting items
    // after them). Boxes are bound to their items only by the rebuild.
    void arrangeTasks(const std::vector<TaskProtocolMTG*>& items);
    // Places one item and, depth first, its successors and children: an
    // explicit stack, so a chain of any length cannot overflow the stack.
    void placeTask(TaskProtocolMTG* item, int row, int column, bool shift);
    // Throws the layout away, arranges the project again, measures every box
    // and runs one frame pass; restores the selection when asked (else
    // empties it). The old lines still name the old boxes: the lines are
    // drawn next, before anything reads them.
    void rebuildTaskViews(bool keepSelection);
    // The rebuild followed by the lines (link lines, then group lines); then
    // the view hears of the new layout and of the last selected box.
    void drawTasksAndConnectsWithSavedSelected(bool keepSelection);
    // The row pitch from the tallest visible box, then every visible box's
    // origin and `contentSize`; lines re-routed. Nothing without a visible
    // box.
    void layoutTaskFrames();
    // The canvas size for a viewport: the grid, at least the viewport's width
    // and its height less 20.
    QSizeF canvasSizeForViewport(QSizeF viewport) const;

    // The box that stands for a hidden box: its nearest visible ancestor's.
    NDTaskView* visibleFatherView(const NDTaskView& box) const;
    // The visible box at a canvas point, edges included; found from the cell
    // the two pitches give, no walk over all boxes.
    NDTaskView* taskViewAt(QPointF point) const;
    NDTaskView* taskViewForID(qint64 id) const;
    NDTaskView* taskViewInCell(int column, int row) const;
    // The visible boxes whose frames meet the rectangle (for painting).
    std::vector<NDTaskView*> taskViewsInRect(const QRectF& rect) const;

    // Selection, kept in the document's ProjectOrginizer. Each of these is
    // one change of the selection and one announcement.
    void deselectTaskViews();
    void selectAllTaskViews();
    // A click's selection: Shift adds, Ctrl toggles, neither selects only
    // this box (a plain click on the one selected box leaves none selected).
    void clickTaskView(NDTaskView& box, bool shift, bool toggle);
    void setTaskViewSelected(NDTaskView& box, bool selected);
    int selectedCount() const;
    int visibleCount() const { return static_cast<int>(m_visibleCount); }

    // Commands the diagram issues itself: one undo step each.
    void addTaskAfterSelection(TaskType kind);
    void deleteSelectedTasks();
    // A group box's collapse button: stores the group's diagram flag (no
    // undo step) and rebuilds without the selection.
    void toggleGroupCollapsed(NDGroup& box);
    // An in-place title edit. Beginning it keeps the state before (the undo
    // buffer, naming the item); the commit makes that state its one undo
    // step (none when the title is unchanged or empty) without taking the
    // plan's state a second time; cancelling drops it.
    void beginTitleEdit(const NDTaskView& box);
    void commitTitleEdit(NDTaskView& box, const QString& text);
    void cancelTitleEdit();

    // An item field or a project setting changed (routed by id, one
    // observation for the whole diagram): the box takes the new text;
    // a change of links rebuilds unless the project blocks operations.
    void itemFieldChanged(qint64 itemID, const QString& key);
    void settingsFieldChanged(const QString& key);

    // What prints and exports: the bounds of every shown box and line route,
    // grown by 10 on each side; empty for an empty diagram.
    QRectF visiblePrintRect() const;

    int rowsCount() const { return m_rowsCount; }
    int columnsCount() const { return m_columnsCount; }
    std::optional<QSizeF> contentSize() const { return m_contentSize; }
    double maxHeightView() const { return m_maxHeightView; }
    const std::vector<std::unique_ptr<NDTaskView>>& taskViews() const { return m_taskViews; }
    const std::vector<TaskProtocolMTG*>& taskNotDrawing() const { return m_taskNotDrawing; }

private:
    friend class RebuildBatch;
    struct PlaceFrame;
    Project* project() const;
    // The item of a box while it is still the project's (a deletion or an
    // undo may have replaced it since the last rebuild).
    TaskProtocolMTG* liveItem(const NDTaskView& box) const;
    // Steps 1 to 6 of a placement: the box, its cell and its indexes; null
    // when the item already has one.
    NDTaskView* makeBox(TaskProtocolMTG* item, int& row, int& column, bool shift);
    PlaceFrame frameFor(TaskProtocolMTG* item, int row, int column);
    int firstFreeRow(int column, int row);
    bool hiddenByCollapsedGroup(const TaskProtocolMTG& item) const;
    bool hasIncomingLink(const TaskProtocolMTG& item) const;
    bool childHasOutsidePredecessor(const TaskProtocolMTG& child) const;
    void clearBoxes();
    void measureBoxes();
    void framePass();
    void flushRebuild();
    void announceSelection(const std::vector<const NDTaskView*>& changed);
    std::vector<qint64>& selection() const;
    void refreshFields(NDTaskView& box, const std::vector<LabelNetworkInfoViewLabelType>& types,
                       std::vector<const NDTaskView*>& changed, bool& heightChanged);
    void refreshAllValues();
    // After one box's height changed: that box alone moves while the row
    // pitch stays, else the whole layout.
    void boxHeightChanged(NDTaskView& box);
    // A box's frame in its cell: centred in the row `pitch` high.
    static void placeInCell(NDTaskView& box, double pitch);
    // The plan's items, links or parents changed since the last rebuild
    // (told by the project's versions, not by each item): rebuild unless
    // the project holds such work back.
    bool structureChanged() const;
    void relationsChanged();
    void declareHandlers();
    void observeSettings();
    void stopObservingSettings();
    void handleProjectAddTask(const Notification& notification);
    void undoOrRedo(bool undo);
    static std::optional<qint64> numberObject(const Notification& notification);

    // Cells keyed by (column, row) packed into one integer.
    static quint64 cellKey(int column, int row)
    {
        return (quint64(quint32(column)) << 32) | quint32(row);
    }

    const NDTextMeasurer& m_measurer;
    NetworkDiagramSettings m_settings;
    std::unique_ptr<NetworkDiagramConnectOrganizer> m_connectOrganizer;
    NDValueContext m_valueContext;
    CVDocument* m_document = nullptr;
    NetworkDiagramListener* m_listener = nullptr;

    int m_rowsCount = 0;
    int m_columnsCount = 0;
    std::optional<QSizeF> m_contentSize;
    double m_maxHeightView = 140;
    std::vector<std::unique_ptr<NDTaskView>> m_taskViews;
    std::vector<TaskProtocolMTG*> m_taskNotDrawing;
    std::unordered_map<quint64, NDTaskView*> m_taskPositionsViews;
    std::unordered_map<qint64, NDTaskView*> m_taskIDViews;
    // The next row to try in a column from an occupied cell (a path to the
    // first free one, shortened as it is walked).
    std::unordered_map<quint64, int> m_nextFreeRow;
    // The item each box stands for, in `m_taskViews` order; bound to the
    // box when it is measured.
    std::vector<TaskProtocolMTG*> m_boxItems;
    // The boxes of the last build by item, until the next one takes them
    // over: a box whose grid would come out the same keeps it as laid out,
    // as long as the grids were laid out for the same generation of
    // measurer and value context.
    std::unordered_map<qint64, std::unique_ptr<NDTaskView>> m_spareBoxes;
    struct GridGeneration {
        const NDTextMeasurer* measurer = nullptr;
        quint64 measured = 0;
        quint64 context = 0;
        friend bool operator==(const GridGeneration&, const GridGeneration&) = default;
    };
    GridGeneration gridGeneration() const;
    std::optional<GridGeneration> m_gridsBuiltFor;
    quint64 m_contextGeneration = 0;
    bool m_keepsGrids = true;
    std::unique_ptr<NDTaskView> takeBox(const TaskProtocolMTG& item);
    std::size_t m_visibleCount = 0;
    NDTaskView* m_lastSelectedView = nullptr;
    std::function<double(const NDTaskView&)> m_boxHeights;

    std::unique_ptr<NotificationHandlers> m_handlers;
    std::unique_ptr<ProjectOrginizer> m_orginizer;
    ProjectSettings* m_observedSettings = nullptr;
    CriticalPaths* m_observedCriticalPath = nullptr;
    bool m_drawingLocked = false;
    // Items whose fields changed under the drawing lock.
    std::unordered_set<qint64> m_dirtyIDs;
    // What the last rebuild was made from.
    struct BuiltFrom {
        const Project* project = nullptr;
        quint64 graph = 0;
        quint64 items = 0;
        friend bool operator==(const BuiltFrom&, const BuiltFrom&) = default;
    };
    BuiltFrom builtFrom() const;
    BuiltFrom m_builtFrom;
    int m_batchDepth = 0;
    bool m_rebuildPending = false;
    bool m_pendingKeepSelection = true;
    std::optional<qint64> m_pendingSelect;
    int m_rebuildCount = 0;
    // The plan and the item it named as edited when a title edit began.
    struct TitleEdit {
        const Project* plan = nullptr;
        qint64 editedBefore = -1;
        // The document's change count once the state was kept: a change
        // made meanwhile (a command while the editor is open) makes the
        // kept state stale, and the commit keeps a fresh one.
        quint64 changeSerial = 0;
    };
    std::optional<TitleEdit> m_titleEdit;
    // Drops what `beginTitleEdit` kept; true when it kept anything.
    bool endTitleEdit();
    // The state the open title edit kept is still held for this plan.
    bool titleEditStateHeld() const;
    // The plan changed after the open title edit kept its state.
    bool changedDuringTitleEdit() const;
};
