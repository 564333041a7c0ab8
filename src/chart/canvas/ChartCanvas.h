#pragma once

#include "ChartPainter.h"
#include "ChartRowsListener.h"

#include <QAbstractScrollArea>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class ProjectDocument;
class QImage;
class QMenu;
class RowOrganaizer;
class TimeAxis;

// The Gantt chart of one document: a scroll area whose viewport paints the
// time-scale header over the top and, below it, only the rows and the time
// range in view, from the row records. It owns the time axis and the row
// organiser; a change of one item repaints that item's row and arrows.
// Export paints through the same painter (`render`).
class ChartCanvas : public QAbstractScrollArea, private ChartRowsListener {
public:
    explicit ChartCanvas(ProjectDocument* document, QWidget* parent = nullptr);
    ~ChartCanvas() override;

    ProjectDocument* document() const { return m_document; }
    TimeAxis& axis() const { return *m_axis; }
    RowOrganaizer& rows() const { return *m_rows; }
    ChartPainter& chartPainter() const { return *m_painter; }

    // The axis and every row and arrow again from the document.
    void reload();
    // Day (0), week (1), month (2) or year (3), at the mode's own scale.
    void setTimeMode(quint64 mode);
    // Zooms by a delta of the scale (negative zooms in), keeping the date
    // in the middle of the view in place.
    void zoomBy(double delta);

    // The chart's content size and the top left of the view on it.
    QSizeF contentSize() const;
    QPointF scrollOffset() const;
    void setScrollOffset(const QPointF& offset);
    // The part of the chart in view (chart coordinates).
    QRectF visibleArea() const;

    // Paints the chart area (chart coordinates) with the painter's origin at
    // the area's top left; with `header` the time-scale header over its top.
    void render(QPainter& painter, const QRectF& area, bool header = true);
    QImage renderImage(const QRectF& area, bool header = true);

    // A fixed present moment for the current-time line (tests and exports).
    void setNow(std::optional<double> now) { m_options.now = now; }
    // The regions the viewport was asked to repaint since the last reset.
    QRegion pendingRepaint() const { return m_requested; }
    void resetPendingRepaint() { m_requested = QRegion(); }

    // How the context menu is shown: by default it opens at the point and
    // waits for a choice; tests choose an item instead.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPos)>;
    void setContextMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    // The context menu's items for the selection as it stands (a secondary
    // click selects the row under the pointer first): Add, Cut, Copy, Paste
    // (Before, Inside, After a clicked row), Delete, Move, Group create,
    // Ungroup, Expand or Collapse the group, and Type. The commands go out
    // on the bus to the document's command receiver.
    void fillContextMenu(QMenu& menu);

    // The Edit menu's commands while the chart has the focus (the window's
    // Edit menu and the standard keys call them). Cut, Copy, Delete, Undo
    // and Redo go out on the bus; Paste pastes items at the clicked row
    // (asking before, inside or after it) or at the end, and text after
    // the clicked row; Select All and Deselect All set the selection.
    enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, DeselectAll };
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
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowChanged(int row) override;
    void rowLabelsChanged(int row) override;
    void rowsLaidOut() override;
    void selectionChanged() override;
    void moveRowToVisibleRect(int row) override;
    void arrowChanged(qint64 linkID) override;
    void arrowsReloaded() override;

    void updateScrollBars();
    void repaintChartRect(const QRectF& rect);
    void showTimeModeMenu(const QPoint& globalPos);
    void postCommand(const QString& name, const QVariant& object = QVariant());
    bool canPaste() const;
    void addPastePlaces(QMenu& menu, qint64 anchor);

    ProjectDocument* m_document = nullptr;
    std::unique_ptr<TimeAxis> m_axis;
    std::unique_ptr<RowOrganaizer> m_rows;
    std::unique_ptr<ChartPainter> m_painter;
    ChartPainter::Options m_options;
    QRegion m_requested;
    // The bounds each arrow was last laid out with, to repaint where it was.
    std::unordered_map<qint64, QRectF> m_arrowBounds;
    QTimer m_currentTimeTimer;
    MenuRunner m_menuRunner;
};
