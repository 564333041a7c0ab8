#pragma once

#include "NDTaskView.h"
#include "NetworkDiagramConnectOrganizer.h"
#include "NetworkDiagramSettings.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CVDocument;
class NetworkDiagramListener;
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

    // Places every item (starting items first, deferred groups at the end,
    // items never reached as starting items after them).
    void arrangeTasks(const std::vector<TaskProtocolMTG*>& items);
    // Places one item and, depth first, its successors and children: an
    // explicit stack, so a chain of any length cannot overflow the stack.
    void placeTask(TaskProtocolMTG* item, int row, int column, bool shift);
    // Throws the layout away, arranges the project again, measures every box
    // and runs one frame pass; restores the selection when asked (else
    // empties it).
    void rebuildTaskViews(bool keepSelection);
    // The rebuild followed by the lines (link lines, then group lines).
    void drawTasksAndConnectsWithSavedSelected(bool keepSelection);
    // The row pitch from the tallest visible box, then every visible box's
    // origin and `contentSize`; lines re-routed.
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
    // Commits an edited title: one undo step, none when unchanged or empty.
    void commitTitleEdit(NDTaskView& box, const QString& text);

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
    std::size_t m_visibleCount = 0;
};
