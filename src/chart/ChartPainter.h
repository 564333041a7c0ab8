#pragma once

#include "ChartSizes.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;
class RowOrganaizer;
class TimeAxis;

// Paints the Gantt chart from the row records and the time axis: the row
// bands, period lines, the current-time line, group backgrounds,
// baselines, bars with their completion and labels, and the link arrows;
// and the time-scale header. The one painting code for the screen, images
// and PDF: the caller's painter maps chart coordinates to its device and
// `area` is the part of the chart (chart coordinates) to paint. Only the
// rows, periods and arrows that reach into the area are visited.
class ChartPainter {
public:
    struct Options {
        // The present moment for the current-time line; the clock's when
        // not set.
        std::optional<double> now;
        bool currentTimeLine = true;
        bool labels = true;
        // Paper (PDF and printing) rather than the screen: the arrows take
        // their theme colour there instead of the screen's black or white.
        bool print = false;
        // The completion modifier is held: every row's labels show the
        // completion, as a completion drag does for its own row.
        bool completionModifier = false;
    };

    // What the last call painted, for tests and benchmarks.
    struct Stats {
        int rows = 0;
        int bands = 0;
        int periods = 0;
        int arrows = 0;
        int firstVisible = -1;
        int lastVisible = -1;
    };

    // The texts and images beside one row's bar, in chart coordinates.
    // Each text frame is 2 points wider than its text, which ends at the
    // frame's right edge.
    struct LabelLayout {
        QString prefix;
        QString info;
        QString right;
        QRectF prefixFrame;
        QRectF infoFrame;
        QRectF rightFrame;
        // The note image of an item with notes, after the left label.
        std::optional<QRectF> note;
        // From the left label's start to the right label's end, over the bar.
        QRectF body;
    };

    explicit ChartPainter(const RowOrganaizer& rows);

    void paint(QPainter& painter, const QRectF& area, const Options& options);
    void paint(QPainter& painter, const QRectF& area) { paint(painter, area, Options()); }
    // The header strip: `area` spans the chart's x and the strip's height
    // from y 0.
    void paintHeader(QPainter& painter, const QRectF& area);

    const Stats& lastStats() const { return m_stats; }

    // Where the row's side labels and note image go; with
    // `completionModifier` as while the modifier is held.
    LabelLayout labelLayout(int index, bool completionModifier) const;
    // The image before the bar of an item with notes.
    static const QImage& noteImage();
    // Frames a selected block: with `top` a line along the top of `band`,
    // with `bottom` one along its bottom, both inside it. Half a point thick
    // but never less than one device pixel, and laid on the device's pixel
    // grid, so neither fades or vanishes on a 1x screen. The chart and the
    // outline both frame their rows with it, so their lines stay level.
    static void paintSelectionBorders(QPainter& painter, const QRectF& band, bool top, bool bottom,
                                      const QColor& color);
    // The row bands: band i lies at the header height + i x the row height, the odd
    // ones in the zebra colour.
    static double bandTop(int position, double rowHeight);
    static bool isZebraBand(int position) { return position % 2 == 1; }
    // The selected bands among [first, last) of `bandCount` bands, from the
    // visible positions selected (ascending): a run of adjacent ones is one
    // block, framed at its top and bottom. Positions beyond the last band
    // count for nothing.
    struct SelectedBand {
        int position = 0;
        bool top = false;
        bool bottom = false;
        bool operator==(const SelectedBand&) const = default;
    };
    static std::vector<SelectedBand> selectedBands(const std::vector<int>& selected, int bandCount, int first,
                                                   int last);
    // The theme's colour of the name, the fallback where the theme has none.
    static QColor themeColor(const char* name, const QColor& fallback);
    // The side labels' font.
    static QFont labelFont();
    // Takes the side labels' font again (the system's font changed).
    void reloadLabelFont();

    // Height of the chart's content: the visible rows or the view's height,
    // whichever is taller, plus 50 points. The current-time line runs it.
    double contentHeight() const;
    // The height of the view the chart is shown in; 0 where there is none
    // (the content is then as tall as its rows need).
    void setViewHeight(double height) { m_viewHeight = height; }
    // Periods whose x range meets [left, right]: [first, last).
    std::pair<int, int> periodsBetween(double left, double right) const;
    // x of the present moment on the axis, -1 when the axis does not hold it.
    double currentTimeX(std::optional<double> now) const;
    static double clockNow();

private:
    void loadColors();
    // Paints the alternating row bands; answers the bands in the area: [first, last).
    std::pair<int, int> paintBands(QPainter& painter, const QRectF& area);
    void paintSelection(QPainter& painter, const QRectF& area, std::pair<int, int> bands);
    void paintPeriods(QPainter& painter, const QRectF& area, std::pair<int, int> range);
    void paintGroupBackgrounds(QPainter& painter, std::pair<int, int> visible, bool print);
    // Whether anything of the row (bar, labels, button, baseline) meets the
    // area's x range: a wide chart's rows are mostly beside a page or tile.
    bool reachesAcross(int index, const QRectF& area) const;
    void paintRow(QPainter& painter, int index, bool hasBaseline, bool criticalShown);
    void paintLabels(QPainter& painter, int index, bool completionModifier);
    void paintArrows(QPainter& painter, const QRectF& area, bool criticalShown, bool print);

    const RowOrganaizer& m_rows;
    const TimeAxis& m_axis;
    Stats m_stats;
    double m_viewHeight = 0.0;
    // Kept, as every row painted measures its labels.
    QFont m_labelFont;
    QFontMetricsF m_labelMetrics;

    struct Colors {
        QColor fill, zebra, select, rowBorder, periodLine, currentTime;
        QColor headerFill, headerBorder, headerLabel;
        QColor arrow, critical, baseFill, baseBorder, label, prefixLabel;
    } m_colors;
};
