#pragma once

#include "BarGeometry.h"
#include "ChartGesture.h"
#include "ChartPainter.h"
#include "ChartRowsListener.h"
#include "ChartSizes.h"
#include "ChartZoom.h"
#include "GanttViewCommands.h"
#include "NotificationHandlers.h"
#include "PaintedArrowBounds.h"

#include <QAbstractScrollArea>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class Notification;
class ProjectDocument;
class QHelpEvent;
class QImage;
class QMenu;
class RowOrganaizer;
class TimeAxis;

// The Gantt chart of one document: a scroll area whose viewport paints the
// time-scale header over the top and, below it, only the rows and the time
// range in view, from the row records. It owns the time axis and the row
// organiser; a change of one item repaints that item's row and arrows.
// Export paints through the same painter (`render`). Zooming is the zoom
// object's, a pointer drag on a row a gesture object's.
class GantView : public QAbstractScrollArea,
                    private ChartRowsListener,
                    private ChartZoom::View,
                    private ChartGesture::View {
public:
    explicit GantView(ProjectDocument* document, QWidget* parent = nullptr);
    ~GantView() override;

    ProjectDocument* document() const { return m_document; }
    TimeAxis& axis() const { return *m_axis; }
    RowOrganaizer& rows() const { return *m_rows; }
    ChartPainter& chartPainter() const { return *m_painter; }

    // The axis (its period dates computed again) and every row and arrow
    // again from the document, keeping the date in the middle of the view.
    void reload();
    // The chart and its rows follow the plan's announcements on the bus
    // between these two (from construction on).
    void addNotifications();
    void removeNotifications();
    // Day (0), week (1), month (2) or year (3), at the mode's own scale.
    void setTimeMode(TimeMode mode);
    // Zooms by a delta of the scale (negative zooms in), keeping the date
    // in the middle of the view in place.
    void zoomBy(double delta);

    // The chart's content size and the top left of the view on it.
    QSizeF contentSize() const;
    QPointF scrollOffset() const;
    void setScrollOffset(const QPointF& offset);
    // The part of the chart in view (chart coordinates).
    QRectF visibleArea() const;
    // Room kept between the header and the first row for a band laid over
    // the chart there (the resource band): the view then scrolls up to
    // -inset, so that at the top the rows start below the band.
    void setTopInset(int inset);
    int topInset() const { return m_topInset; }

    // Paints the chart area (chart coordinates) with the painter's origin at
    // the area's top left; with `header` the time-scale header over its top.
    void render(QPainter& painter, const QRectF& area, bool header = true);
    QImage renderImage(const QRectF& area, bool header = true);

    // A fixed present moment for the current-time line (tests and exports).
    void setNow(std::optional<double> now) { m_options.now = now; }
    // The regions the viewport was asked to repaint since the last reset.
    QRegion pendingRepaint() const { return m_requested; }
    void resetPendingRepaint() { m_requested = QRegion(); }

    // The pointer gesture on the rows: the event type the pointer's place
    // chose (BarHitZone) and the row it is over, -1 for none.
    int hoverEventType() const { return m_hover.eventType; }
    int hoverRow() const { return m_hover.row; }
    // The drag under way, if any.
    const BarDrag* drag() const { return m_gesture ? &m_gesture->drag() : nullptr; }
    // The button at the view's edge that scrolls to a row's bar out of view
    // (chart coordinates), if the row shows one.
    std::optional<BarGeometry::ScrollButton> scrollButton(int row) const;
    // A drag held this near the view's left or right edge scrolls the chart
    // by a step every tenth of a second.
    static constexpr double autoScrollBand = 55.0;
    static constexpr int autoScrollStepWidth = 45;

    // How the context menu and the header's time-mode menu are shown: by
    // default they open at the point and wait for a choice; tests choose an
    // item instead.
    using MenuRunner = GanttViewCommands::MenuRunner;
    void setContextMenuRunner(MenuRunner runner) { m_commands->setMenuRunner(std::move(runner)); }
    // The window's command state, which the context menu's items follow.
    void setCommandStateSource(GanttViewCommands::StateSource source) { m_commands->setStateSource(std::move(source)); }
    // The context menu's items for the selection as it stands (a secondary
    // click selects the row under the pointer first): Add, Cut, Copy, Paste
    // (Before, Inside, After a clicked row), Delete, Move, Group create,
    // Ungroup, Expand or Collapse the group, and Type. The commands go out
    // on the bus to the document's command receiver. The outline opens the
    // same menu (GanttViewCommands).
    void fillContextMenu(QMenu& menu);

    // The Edit menu's commands while the chart has the focus (the window's
    // Edit menu and the standard keys call them). Cut, Copy, Delete, Undo
    // and Redo go out on the bus; Paste pastes items at the clicked row
    // (asking before, inside or after it) or at the end, and text after
    // the clicked row; Select All and Deselect All set the selection.
    using EditCommand = GanttViewCommands::EditCommand;
    void runEditCommand(EditCommand command);
    // Whether the Edit menu's item is enabled for the chart (Undo and Redo
    // are the document history's to tell).
    bool isEditCommandEnabled(EditCommand command) const;
    // The up and down arrows: the visible row above or below the clicked
    // one becomes the selection and is scrolled into view.
    void moveSelectionUp();
    void moveSelectionDown();
    // The item of the visible row above or below the item's row; the item
    // itself at the top or bottom, or when it has no row.
    qint64 moveUpTaskID(qint64 id) const;
    qint64 moveDownTaskID(qint64 id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rowChanged(int row) override;
    void rowsChanged(const std::vector<int>& rows) override;
    void rowLabelsChanged(int row) override;
    void rowsLaidOut() override;
    void selectionChanged() override;
    void moveRowToVisibleRect(int row) override;
    void arrowChanged(qint64 linkID) override;
    void arrowsChanged(const std::vector<qint64>& linkIDs) override;
    void arrowsReloaded() override;

    void declareHandlers();
    // "ReloadAllRowsInGantView", heard before the rows rebuild.
    void rowsWillReload();
    // "ChangeTask": one id or a list of them.
    void itemsDatesChanged(const Notification& notification);
    // The whole reload; with `rebuildRows` the rows are made again from the
    // plan, else only their bars and the arrows are placed again.
    void reloadChart(bool rebuildRows);
    // Computes the period starts afresh for the current scale and time mode
    // and the view's width, and grows the axis to items that start before
    // it.
    void recomputeAxis(double width);
    // The axis grows at its start to the earliest start of the shown items;
    // true when it grew.
    bool growAxisToEarlyItems(double width);
    // An item's new dates may lie before the axis or in its first or last
    // period: the axis grows, or the chart is reloaded.
    void itemDatesChanged(qint64 taskID);
    // The date in the middle of the view, and scrolling it back there
    // after the axis changed.
    std::optional<double> middleDate() const;
    void scrollToMiddleDate(std::optional<double> date);

    // What the zoom asks of the view.
    double viewWidth() const override;
    double scrollX() const override;
    void scrollXTo(double x) override;
    void layOutAtSettings(bool recompute) override;
    void repaintView() override;

    void updateScrollBars();
    // What a gesture asks of the canvas.
    void repaintChartRect(const QRectF& rect) override;
    void repaintArrow(qint64 linkID) override;
    void showTimeModeMenu(const QPoint& globalPos);
    void postCommand(const QString& name, const QVariant& object = QVariant());

    // Pointer editing of the rows.
    struct Hover {
        int row = -1;
        int eventType = 0;
        bool handles = false;
        // The bar shows one handle: the left one while the pointer was last
        // over the bar's left half, else the right one.
        bool leftHandle = false;
        // The item and its bar the zone was chosen for: a press keeps the
        // event type only while the row still shows them.
        qint64 taskId = -1;
        QRectF bar;
    };
    QPointF chartPoint(const QPointF& viewportPoint) const;
    void updateHover(const QPointF& viewportPoint, Qt::KeyboardModifiers modifiers);
    void setHover(const Hover& hover);
    bool pressCollapseButton(int row, const QPointF& point);
    // The gesture hovering chose for the row starts at the press.
    void beginGesture(int row, int eventType, const QPointF& point);
    void finishDrag(const QPointF& point);
    // Escape: all the gesture changed goes back, with no undo step left.
    void cancelDrag();
    // A drag whose release will not come (hidden, focus or grab lost) ends
    // where the pointer last was.
    void endDragUnderWay();
    // `exposed` is what the paint event repaints, in canvas coordinates.
    void paintPointerOverlay(QPainter& painter, const QRectF& area, const QRegion& exposed);
    bool pressScrollButton(int row, const QPointF& point);
    void updateAutoScroll();
    void autoScrollStep();
    void keyFlagsChanged(Qt::KeyboardModifiers modifiers);
    void showNoteToolTip(const QHelpEvent& event);
    // While the completion modifier is held every row's labels show the
    // completion.
    void setCompletionModifierHeld(bool held);

    Hover m_hover;
    // The drag under way, and the one that ended last.
    std::unique_ptr<ChartGesture> m_gesture;
    std::unique_ptr<ChartGesture> m_endedGesture;
    QPointF m_lastPointer;
    // Where the pointer was when hovering last chose the gesture.
    QPointF m_hoverPoint{-1.0, -1.0};
    // Scrolls the chart while a dragged bar or link is held near the view's
    // left or right edge.
    QTimer m_autoScroll;

    ProjectDocument* m_document = nullptr;
    std::unique_ptr<TimeAxis> m_axis;
    std::unique_ptr<RowOrganaizer> m_rows;
    std::unique_ptr<ChartPainter> m_painter;
    ChartPainter::Options m_options;
    QRegion m_requested;
    int m_topInset = 0;
    // The bounds each arrow was last laid out with, to repaint where it was.
    PaintedArrowBounds m_arrowBounds;
    QTimer m_currentTimeTimer;
    std::unique_ptr<GanttViewCommands> m_commands;
    std::unique_ptr<ChartZoom> m_zoom;
    NotificationHandlers m_handlers;
};
