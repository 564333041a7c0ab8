#pragma once

#include "PageImageWriter.h"
#include "PrintableView.h"

#include <QRectF>
#include <QSizeF>

#include <memory>

class ChartPainter;
class CVDocument;
class GantaTableModel;
class GantView;
class OutlinePainter;
class OutlineViewHideableOutline;

// The chart and outline as a print or export job sees them: made on a copy
// of the document whose chart and outline are built in the light colours,
// laid out by the content type (0 the outline, 1 the Gantt chart, 2 both),
// each page painted by the chart's and the outline's own painting code.
//
// The view's coordinates: with the chart alone they are the chart's own;
// with the outline, the outline's columns start at x 0 and its column
// titles fill the top, and beside both the chart is shifted so that the
// left end of its bars (less 10) lies at the outline's right edge. Rows lie
// on the chart's bands in every layout. Neither the chart nor the outline
// is ever shown: they are row records, painters and item models.
class PrintView : public PrintableView {
public:
    static constexpr int OutlineContent = 0;
    static constexpr int ChartContent = 1;
    static constexpr int ChartAndOutlineContent = 2;

    // The print view of a fresh copy of `document`; none when the view
    // cannot be made (no plan, an unknown content type).
    static std::unique_ptr<PrintView> create(const CVDocument& document, int printContentType);
    // The chart, the outline or both of a copy of `document` as PDF (format
    // type 1) or PNG, TIFF, JPEG (2 to 4): the whole printed region as one
    // page, split or tiled where readers would fail on it. Images have one
    // pixel per point. `progress` hears of each file or PDF page and may
    // stop the export.
    static PageImageWriter::Result exportDocument(const CVDocument& document, int printContentType, int formatType,
                                                  const QString& path,
                                                  const PageImageWriter::ReplaceQuestion& askReplace,
                                                  const PageImageWriter::Progress& progress = {});
    // The printed region of a view as one page, each part painted by the
    // view with only that part clipped in.
    static PageImageWriter::Page printedPage(const std::shared_ptr<PrintableView>& view);
    ~PrintView() override;
    PrintView(const PrintView&) = delete;
    PrintView& operator=(const PrintView&) = delete;

    QRectF printFrame() override;
    // Twice the printed region's right and bottom edges: room for the last
    // page to run on over blank paper, so that no page cuts the content.
    QSizeF boundsSize() const override { return m_bounds; }
    void drawRect(QPainter& painter, const QRectF& rect) override;
    const ProjectDocument* printDocument() const override;
    int printContentType() const override { return m_contentType; }
    // Lays the view out for the type; an unknown type keeps the current one.
    void setPrintContentType(int type) override;

    // Where the parts lie: the outline's width (0 without the outline), and
    // the x in the view of the chart's own x 0.
    double outlineWidth() const;
    double chartOffset() const;

    // The copy and its chart, for the export's checks.
    const CVDocument& copy() const { return *m_copy; }
    const GantView& chart() const { return *m_chart; }

private:
    PrintView(std::unique_ptr<CVDocument> copy, int printContentType);
    // The outline's model, painter and column layout, made when a layout
    // first shows the outline.
    void makeOutline();
    bool showsOutline() const { return m_contentType != ChartContent; }
    bool showsChart() const { return m_contentType != OutlineContent; }
    // The left and right ends of the bars and their labels, widened by 10;
    // both 0 for a plan without rows.
    std::pair<double, double> chartExtent() const;
    void paintChart(QPainter& painter, const QRectF& rect);
    void paintOutline(QPainter& painter, const QRectF& rect);

    std::unique_ptr<CVDocument> m_copy;
    std::unique_ptr<GantView> m_chart;
    std::unique_ptr<ChartPainter> m_chartPainter;
    std::unique_ptr<GantaTableModel> m_outlineModel;
    std::unique_ptr<OutlineViewHideableOutline> m_outlineView;
    std::unique_ptr<OutlinePainter> m_outline;
    int m_contentType = ChartContent;
    QRectF m_printFrame;
    QSizeF m_bounds;
};
