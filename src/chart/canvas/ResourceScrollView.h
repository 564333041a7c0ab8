#pragma once

#include "ResourceAssignmentPopover.h"
#include "RSRowsOrginizer.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>
#include <set>
#include <utility>

class GantView;
class ProjectDocument;
class QFontMetricsF;
class QImage;
class TimeAxis;

// The resource usage band of one document: a scroll area whose viewport
// paints one 35-point row per resource the project shows, with its title
// and its load bars, on the Gantt chart's time axis. Only the rows and the
// time range in view are painted. It has no horizontal scroll bar of its
// own: it follows the chart's (`setHorizontalOffset`); more than seven rows
// scroll vertically inside the band. The pointer over the band stays with
// the band: it never reaches the chart's rows scrolled beneath it. The
// widget keeps the band's height (0 without shown resources) and says when
// it changes. A click on a bar opens the assignment popover of that load
// period.
class ResourceScrollView : public QAbstractScrollArea, private ResourceChartListener {
    Q_OBJECT
public:
    // The band is drawn at this opacity over the chart's fill colour.
    static constexpr double bandOpacity = 0.9;

    // `axis` is the Gantt chart's (GantView::axis()); it must outlive the
    // band or be replaced with `setTimeAxis`.
    ResourceScrollView(ProjectDocument* document, const TimeAxis* axis, QWidget* parent = nullptr);
    ~ResourceScrollView() override;

    ProjectDocument* document() const { return m_document; }
    RSRowsOrginizer& rows() const { return *m_rows; }
    void setTimeAxis(const TimeAxis* axis);

    // Takes the Gantt chart's axis and follows its horizontal scrolling and
    // zooming from now on (until the chart goes).
    void followChart(GantView& chart);
    // The Gantt chart's horizontal scroll position (its scroll bar's value).
    void setHorizontalOffset(double x);
    double horizontalOffset() const { return m_offsetX; }
    double verticalOffset() const;

    // Every row again from the project, and the band sized for them.
    void reload();
    // The bars placed again on the axis after a zoom or a change of time
    // mode (a changed axis is also noticed when painting).
    void rescale();

    // 35 points per row, at most seven rows; 0 without shown resources.
    int bandHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paints the band's content area (content coordinates: x on the axis,
    // y from the first row's top) with the painter's origin at the area's
    // top left; titles keep 20 points from the area's left edge.
    void render(QPainter& painter, const QRectF& area);
    QImage renderImage(const QRectF& area);
    // What the last paint visited, for tests and benchmarks.
    struct Stats {
        int rows = 0;
        int bars = 0;
    };
    const Stats& lastStats() const { return m_stats; }

    // A click on the band at a point of the viewport: over a bar, opens its
    // popover, unless the bar still holds the one it opened, which is
    // dropped and nothing opens; the title, which lies over the bars, takes
    // a click on it. The click that closes an open popover still reaches
    // the band, so clicks on one bar alternate: open, close, open; a click
    // on another bar closes one popover and opens the other. True when a
    // popover opened.
    bool clickAt(const QPointF& viewportPoint);
    // The popover last opened while it is open.
    ResourceAssignmentPopover* popover() const { return m_popover; }

signals:
    void bandHeightChanged(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resourceRowsRebuilt() override;
    void resourceRowChanged(int row, bool barsKept) override;
    void resourceBandResized() override;
    void updateScrollBar();
    void paintArea(QPainter& painter, const QRectF& area, double labelLeft);
    // The title's frame in the band's content, its left edge at `labelLeft`.
    QRectF titleFrame(int row, double labelLeft, const QFontMetricsF& metrics) const;

    ProjectDocument* m_document = nullptr;
    std::unique_ptr<RSRowsOrginizer> m_rows;
    double m_offsetX = 0.0;
    Stats m_stats;
    // Bars (resource id, bar index) that hold the popover they opened.
    std::set<std::pair<qint64, int>> m_held;
    QPointer<ResourceAssignmentPopover> m_popover;
    // The chart the band lies over, when it follows one.
    QPointer<GantView> m_chart;
};
