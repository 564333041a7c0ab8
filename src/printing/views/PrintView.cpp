/*
 * Builds a private copy of a document and paints its chart, its outline or both for print and
 * export. The constructor prepares the copy, lays out the chart rows and settles the content type;
 * the outline parts are made the first time a layout needs them, on those same rows. printFrame
 * then measures the layout, and drawRect paints whichever part of it a page asks for. Colours come
 * from a global appearance, which is switched to light for the time of the work and then put back.
 */
#include "PrintView.h"

#include "CVDocument.h"
#include "ChartPainter.h"
#include "ChartSizes.h"
#include "DocumentCopies.h"
#include "GantTableCellDelegate.h"
#include "GantView.h"
#include "GantaTableModel.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlinePainter.h"
#include "OutlineViewHideableOutline.h"
#include "Project.h"
#include "RowOrganaizer.h"

#include <QApplication>
#include <QDir>
#include <QObject>
#include <QPainter>
#include <QStyle>

namespace {

// Paper takes the light colours whatever the session's appearance; the
// session's comes back when the page is painted.
class LightAppearance {
public:
    LightAppearance()
        : m_session(NamedColors::currentAppearance())
    {
        // The session's appearance is already saved by the initialiser list. Nested use works too:
        // an inner object saves Light and puts Light back, and the outermost one restores the
        // session's.
        NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    }
    ~LightAppearance() { NamedColors::setCurrentAppearance(m_session); }
    // A copy would restore the appearance a second time, at a moment of its own.
    LightAppearance(const LightAppearance&) = delete;
    LightAppearance& operator=(const LightAppearance&) = delete;

private:
    NamedColors::Appearance m_session;
};

bool isContentType(int type)
{
    // Relies on the three constants being consecutive, 0 to 2; -1 and 3 are refused.
    return type >= PrintView::OutlineContent && type <= PrintView::ChartAndOutlineContent;
}

} // namespace

std::unique_ptr<PrintView> PrintView::create(const CVDocument& document, int printContentType)
{
    // Checked before copying, so a document without a plan costs no copy. The copy is checked
    // again because the constructor uses its project without a test.
    if (!isContentType(printContentType) || !document.project())
        return nullptr;
    std::unique_ptr<CVDocument> copy = DocumentCopies::copyDocument(document);
    if (!copy->project())
        return nullptr;
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<PrintView>(new PrintView(std::move(copy), printContentType));
}

PageImageWriter::Page PrintView::printedPage(const std::shared_ptr<PrintableView>& view)
{
    const QRectF frame = view->printFrame();
    // Parts arrive in page coordinates that start at 0, while the view's frame may start
    // elsewhere. With a frame from x 90, the part 0 to 500 becomes 90 to 590 in the view, and the
    // painter is moved by -90 so that it still lands at 0. The captured pointer keeps the view
    // alive as long as the page exists.
    return PageImageWriter::Page{frame.size(), [view, frame](QPainter& painter, const QRectF& part) {
                                     const QRectF rect = part.translated(frame.topLeft());
                                     painter.save();
                                     painter.translate(-frame.topLeft());
                                     painter.setClipRect(rect, Qt::IntersectClip);
                                     view->drawRect(painter, rect);
                                     painter.restore();
                                 }};
}

PageImageWriter::Result PrintView::exportDocument(const CVDocument& document, int printContentType, int formatType,
                                                  const QString& path,
                                                  const PageImageWriter::ReplaceQuestion& askReplace,
                                                  const PageImageWriter::Progress& progress)
{
    PageImageWriter::Result result;
    const QString shownPath = QDir::toNativeSeparators(path);
    // Shared rather than unique, because the page's paint function holds the view as well.
    const std::shared_ptr<PrintView> view = create(document, printContentType);
    if (!view)
        result.error = QObject::tr("“%1” was not exported: the document has no plan to show.").arg(shownPath);
    else if (view->printFrame().isEmpty())
        result.error = QObject::tr("“%1” was not exported: the plan has no rows to show.").arg(shownPath);
    else
        result = PageImageWriter::writeFormatType({printedPage(view)}, formatType, path, askReplace, progress);
    return result;
}

PrintView::PrintView(std::unique_ptr<CVDocument> copy, int printContentType)
    : m_copy(std::move(copy))
{
    // The plan is changed only in the copy, and before the chart is built, so that the rows are
    // laid out from the changed plan.
    Project* project = m_copy->project();
    // Paper shows the plan without the resource rows, with its critical
    // path when the plan shows one.
    project->setShowingResources({});
    project->calculatingCriticalPath(true);
    {
        const LightAppearance light;
        m_chart = std::make_unique<GantView>(m_copy.get());
        m_chart->reload();
        m_chartPainter = std::make_unique<ChartPainter>(m_chart->rows());
    }
    // Nothing redraws or records undo steps in the copy from now on.
    NotificationCenter::defaultCenter().post(Notifications::RefrashLockAllDrawNotifications, QVariant(true),
                                             m_copy.get());
    m_contentType = printContentType;
    setPrintContentType(printContentType);
}

PrintView::~PrintView()
{
    // The outline's view and model listen to the rows: they go first.
    m_outline.reset();
    m_outlineView.reset();
    m_outlineModel.reset();
    m_chartPainter.reset();
    m_chart.reset();
}

const ProjectDocument* PrintView::printDocument() const
{
    return m_copy.get();
}

void PrintView::makeOutline()
{
    // Once made, the outline stays through a change to the chart alone and is used again if a
    // later layout shows it.
    if (m_outline)
        return;
    // Takes the chart's own row record, so outline and chart cannot disagree about which rows
    // there are.
    m_outlineModel = std::make_unique<GantaTableModel>(m_copy.get(), &m_chart->rows());
    m_outlineModel->resetFromRows();
    // The view is never shown: it holds the columns the user chose, in
    // their order and widths, as the window's outline does.
    m_outlineView = std::make_unique<OutlineViewHideableOutline>(
        m_outlineModel.get(), nullptr, OutlineViewHideableOutline::ColumnLayout::ReadOnly);
    m_outline = std::make_unique<OutlinePainter>(*m_outlineModel, *m_outlineView->cellDelegate(),
                                                 OutlinePainter::shownColumns(*m_outlineView->header()));
    m_outline->setIndentation(m_outlineView->indentation());
    // The style's standard palette is used instead of the application's current one.
    m_outline->setPalette(QApplication::style()->standardPalette());
}

void PrintView::setPrintContentType(int type)
{
    if (!isContentType(type))
        return;
    // The order matters: showsOutline reads the type, and printFrame needs the finished outline
    // for its width. printFrame is called for what it stores, the frame and the bounds.
    m_contentType = type;
    if (showsOutline())
        makeOutline();
    printFrame();
}

double PrintView::outlineWidth() const
{
    return showsOutline() && m_outline ? m_outline->width() : 0.0;
}

double PrintView::chartOffset() const
{
    // With an outline 300 wide and bars starting at chart x 90 the offset is 210, so that x 90
    // lands at 300. The chart alone is not shifted, as its frame starts at its own left end.
    return m_contentType == ChartAndOutlineContent ? outlineWidth() - chartExtent().first : 0.0;
}

std::pair<double, double> PrintView::chartExtent() const
{
    const RowOrganaizer& rows = m_chart->rows();
    if (rows.rows().empty())
        return {0.0, 0.0};
    // The point carries two x values, the left end in x and the right end in y.
    const QPointF extent = rows.getVisiblePositioX();
    return {extent.x(), extent.y()};
}

QRectF PrintView::printFrame()
{
    const RowOrganaizer& rows = m_chart->rows();
    const double chartHeight = rows.getVisiblePositioY().y();
    const auto [left, right] = chartExtent();
    switch (m_contentType) {
    case OutlineContent:
        m_printFrame = QRectF(0.0, 0.0, outlineWidth(),
                              ChartSizes::headerHeight + rows.visibleRows().size() * rows.rowHeight());
        break;
    case ChartContent:
        m_printFrame = QRectF(left, 0.0, right - left, chartHeight);
        break;
    default:
        // For an outline of 300 and a chart from 90 to 690 the frame is 900 wide: 300 for the
        // outline and 600 for the chart.
        m_printFrame = QRectF(0.0, 0.0, right - left + outlineWidth(), chartHeight);
        break;
    }
    // Measured from the view's origin, not from the frame's left edge: a chart from 90 to 690
    // gives a width of 1380.
    m_bounds = QSizeF(2.0 * m_printFrame.right(), 2.0 * m_printFrame.bottom());
    return m_printFrame;
}

void PrintView::drawRect(QPainter& painter, const QRectF& rect)
{
    const LightAppearance light;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    if (showsOutline())
        paintOutline(painter, rect);
    if (showsChart())
        paintChart(painter, rect);
    painter.restore();
}

void PrintView::paintChart(QPainter& painter, const QRectF& rect)
{
    const double offset = chartOffset();
    // Beside the outline the chart starts at its right edge.
    const QRectF shown = m_contentType == ChartAndOutlineContent
        ? rect.intersected(QRectF(outlineWidth(), rect.top(), std::max(0.0, rect.right() - outlineWidth()),
                                  rect.height()))
        : rect;
    if (shown.isEmpty())
        return;
    // The same area in chart coordinates: 300 to 500 becomes 90 to 290 at an offset of 210. The
    // clip is set before the painter moves because it is in view coordinates.
    const QRectF area = shown.translated(-offset, 0.0);
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.translate(offset, 0.0);
    ChartPainter::Options options;
    options.print = true;
    m_chartPainter->paint(painter, area, options);
    // Painted after the rows so that it covers them, and only for parts that reach into the top
    // strip.
    if (area.top() < ChartSizes::headerHeight)
        m_chartPainter->paintHeader(painter, QRectF(area.left(), 0.0, area.width(), ChartSizes::headerHeight));
    painter.restore();
}

void PrintView::paintOutline(QPainter& painter, const QRectF& rect)
{
    const double width = outlineWidth();
    // Cut to the stored frame, since a page may reach beyond the content into blank paper.
    const QRectF shown = rect.intersected(QRectF(0.0, 0.0, width, m_printFrame.height()));
    if (shown.isEmpty())
        return;
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    // Below the last row the outline's background runs on as the chart's.
    painter.fillRect(shown, ChartPainter::themeColor("GantFillColor", Qt::white));
    m_outline->paint(painter, shown);
    if (shown.top() < ChartSizes::headerHeight)
        m_outline->paintHeader(painter, shown);
    painter.restore();
}
