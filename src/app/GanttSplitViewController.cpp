#include "GanttSplitViewController.h"

#include "BarGeometry.h"
#include "CVDocument.h"
#include "GantView.h"
#include "ChartPainter.h"
#include "ChartSizes.h"
#include "GantaTableModel.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineViewHideableOutline.h"
#include "ProjectSettings.h"
#include "ResourceScrollView.h"
#include "RowOrganaizer.h"
#include "ShownNotificationHandlers.h"
#include "ThemedPainting.h"

#include <QBuffer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

namespace {

// The preview is a small picture for file browsers, stored at the
// strongest compression.
constexpr int previewQuality = 0;

// The outline in the chart's colours: the same fill, zebra and selection
// on each row, a run of selected rows framed as one block, and the header
// in the time scale's colours with its titles centred.
class GantaTableViewController : public OutlineViewHideableOutline {
public:
    explicit GantaTableViewController(GantaTableModel* model, QWidget* parent)
        : OutlineViewHideableOutline(model, parent)
    {
        applyColours();
        // The chart's pointer shapes stop at the outline.
        viewport()->setCursor(Qt::ArrowCursor);
    }

    // The header grows by the resource band's height; its titles stay in
    // the top strip, level with the time scale, over the filler.
    void setHeaderInset(int inset)
    {
        if (inset == m_headerInset)
            return;
        m_headerInset = inset;
        header()->setFixedHeight(static_cast<int>(ChartSizes::headerHeight) + inset);
        applyColours();
    }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        OutlineViewHideableOutline::drawRow(painter, option, index);
        QItemSelectionModel* selection = selectionModel();
        if (!selection || !selection->isRowSelected(index.row(), index.parent()))
            return;
        const auto selected = [selection](const QModelIndex& row) {
            return row.isValid() && selection->isRowSelected(row.row(), row.parent());
        };
        const QRectF row(0.0, option.rect.top(), viewport()->width(), option.rect.height());
        ChartPainter::paintSelectionBorders(*painter, row, !selected(indexAbove(index)), !selected(indexBelow(index)),
                                            m_rowBorder);
    }
    void changeEvent(QEvent* event) override
    {
        OutlineViewHideableOutline::changeEvent(event);
        if (event->type() == QEvent::ThemeChange)
            applyColours();
    }

private:
    void applyColours()
    {
        const QColor fill = ThemedPainting::color(QStringLiteral("GantFillColor"));
        QPalette colours = palette();
        colours.setColor(QPalette::Base, fill);
        colours.setColor(QPalette::Window, fill);
        colours.setColor(QPalette::AlternateBase, ThemedPainting::color(QStringLiteral("GantZebraColor")));
        colours.setColor(QPalette::Highlight, ThemedPainting::color(QStringLiteral("GantSelectRowColor")));
        colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Text));
        setPalette(colours);
        m_rowBorder = ThemedPainting::color(QStringLiteral("GantRowBorderColor"));
        header()->setDefaultAlignment(Qt::AlignCenter);
        header()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none; "
                           "border-right: 1px solid %3; border-bottom: 1px solid %3; font-size: 12px; "
                           "padding-bottom: %4px; }")
                .arg(ThemedPainting::color(QStringLiteral("TableHeaderFillColor")).name(),
                     ThemedPainting::color(QStringLiteral("TableHeaderLabelColor")).name(),
                     ThemedPainting::color(QStringLiteral("TableHeaderBorderColor")).name())
                .arg(m_headerInset));
    }

    QColor m_rowBorder;
    int m_headerInset = 0;
};

} // namespace

GanttSplitViewController::GanttSplitViewController(CVDocument* document, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_document(document)
    , m_receiver(document)
{
    setObjectName(QStringLiteral("GanttSplitView"));
    setHandleWidth(1);
    setChildrenCollapsible(false);

    // The chart owns the document's row organiser; the outline reads the
    // same rows and hears of their changes beside the chart.
    m_chart = new GantView(document);
    m_chart->setObjectName(QStringLiteral("GanttChart"));
    RowOrganaizer& organiser = m_chart->rows();
    // The chart and its rows follow the bus only while the split is on
    // screen.
    m_chart->removeNotifications();
    m_model = new GantaTableModel(document, &organiser, this);
    m_rowListeners.add(organiser.listener());
    m_rowListeners.add(m_model);
    organiser.setListener(&m_rowListeners);

    // The resource band lies over the chart directly under its time scale;
    // the chart keeps room for it above the first row.
    m_band = new ResourceScrollView(document, &m_chart->axis(), m_chart->viewport());
    m_band->setObjectName(QStringLiteral("ResourceBand"));
    m_band->followChart(*m_chart);
    m_band->rows().removeNotifications();
    m_band->hide();
    m_chart->viewport()->installEventFilter(this);
    connect(m_band, &ResourceScrollView::bandHeightChanged, this, [this](int height) { setBandHeight(height); });

    m_outline = new GantaTableViewController(m_model, this);
    m_outline->setObjectName(QStringLiteral("GanttOutline"));
    // Row for row beside the chart: no frame above the header, the header
    // as high as the chart's time scale, scrolled by the pixel like the
    // chart, and the chart's scroll bar the only one shown.
    m_outline->setFrameShape(QFrame::NoFrame);
    m_outline->header()->setFixedHeight(static_cast<int>(ChartSizes::headerHeight));
    m_outline->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_outline->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Beside the band, under the outline's header, a plain strip in the
    // band's colour.
    m_filler = new QWidget(m_outline);
    m_filler->setObjectName(QStringLiteral("ResourceBandFiller"));
    m_filler->setAutoFillBackground(true);
    QPalette fillerColours = m_filler->palette();
    fillerColours.setColor(QPalette::Window, ThemedPainting::color(QStringLiteral("ResourcePeriodViewFillColor")));
    m_filler->setPalette(fillerColours);
    m_filler->hide();
    m_outline->installEventFilter(this);

    addWidget(m_outline);
    addWidget(m_chart);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({360, 600});
    // The outline may be folded away; its divider then thickens so it can
    // be found again.
    setCollapsible(0, true);
    setCollapsible(1, false);
    connect(this, &QSplitter::splitterMoved, this, [this] { setHandleWidth(sizes().value(0) == 0 ? 3 : 1); });

    QScrollBar* chartBar = m_chart->verticalScrollBar();
    QScrollBar* outlineBar = m_outline->verticalScrollBar();
    connect(chartBar, &QScrollBar::valueChanged, this, [this] { chartScrolled(); });
    connect(outlineBar, &QScrollBar::valueChanged, this, [this] { outlineScrolled(); });
    connect(chartBar, &QScrollBar::rangeChanged, this, [this] { stretchOutlineRange(); });
    connect(outlineBar, &QScrollBar::rangeChanged, this, [this] { stretchOutlineRange(); });

    m_shown = new ShownNotificationHandlers(this);
    m_shown->follow([this] { m_receiver.viewWillAppear(); }, [this] { m_receiver.viewWillDisappear(); });
    m_shown->follow([this] { m_chart->addNotifications(); }, [this] { m_chart->removeNotifications(); });
    m_shown->follow([this] { m_band->rows().addNotifications(); }, [this] { m_band->rows().removeNotifications(); });
    document->setViews(this);
}

GanttSplitViewController::~GanttSplitViewController()
{
    // The outline goes before the rows it reads, and nothing is told of the
    // rows once the listeners here are gone.
    if (m_document->views() == this)
        m_document->setViews(nullptr);
    // Nothing is registered or removed once the views start to go.
    delete m_shown;
    RowOrganaizer& organiser = rows();
    m_chart->removeNotifications();
    organiser.setListener(nullptr);
    delete m_outline;
    delete m_model;
    delete m_chart;
}

RowOrganaizer& GanttSplitViewController::rows() const
{
    return m_chart->rows();
}

// While hidden the rows are stale; showing the split builds them again.
// The plan asks after each critical-path pass, which leaves the rows as
// they are and changes a few marks: only what changed is repainted.
void GanttSplitViewController::reDrawAllRow()
{
    if (isVisible())
        rows().followPlan();
}

void GanttSplitViewController::deselectLastSelectedRow()
{
    if (isVisible())
        rows().deselectLastSelectedRow();
}

void GanttSplitViewController::drawRows()
{
    m_chart->viewport()->update();
}

void GanttSplitViewController::reloadData()
{
    if (isVisible())
        m_model->reload();
}

std::optional<QPointF> GanttSplitViewController::chartScrollOffset() const
{
    return m_chart->scrollOffset();
}

// Equal values end the exchange between the two bars.
void GanttSplitViewController::chartScrolled()
{
    QScrollBar* outlineBar = m_outline->verticalScrollBar();
    const int value = m_chart->verticalScrollBar()->value() + m_bandHeight;
    if (outlineBar->value() != value)
        outlineBar->setValue(value);
}

void GanttSplitViewController::outlineScrolled()
{
    QScrollBar* chartBar = m_chart->verticalScrollBar();
    const int value = m_outline->verticalScrollBar()->value() - m_bandHeight;
    if (chartBar->value() != value)
        chartBar->setValue(value);
}

void GanttSplitViewController::setBandHeight(int height)
{
    if (height == m_bandHeight)
        return;
    m_bandHeight = height;
    // The outline first, so that the chart's move to its new top carries
    // the outline along with the new offset.
    static_cast<GantaTableViewController*>(m_outline)->setHeaderInset(height);
    m_chart->setTopInset(height);
    placeBand();
    stretchOutlineRange();
}

void GanttSplitViewController::placeBand()
{
    const int top = static_cast<int>(ChartSizes::headerHeight);
    m_band->setGeometry(0, top, m_chart->viewport()->width(), m_bandHeight);
    m_band->setVisible(m_bandHeight > 0);
    m_filler->setGeometry(0, top, m_outline->width(), m_bandHeight);
    m_filler->setVisible(m_bandHeight > 0);
    m_filler->raise();
}

bool GanttSplitViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == m_chart->viewport() || watched == m_outline))
        placeBand();
    return QSplitter::eventFilter(watched, event);
}

void GanttSplitViewController::stretchOutlineRange()
{
    // The chart reaches 50 points below its last row; the outline scrolls as
    // far, so that its rows stay beside the chart's at the bottom too.
    if (m_stretching)
        return;
    QScrollBar* chartBar = m_chart->verticalScrollBar();
    QScrollBar* outlineBar = m_outline->verticalScrollBar();
    if (outlineBar->maximum() < chartBar->maximum() + m_bandHeight) {
        m_stretching = true;
        outlineBar->setMaximum(chartBar->maximum() + m_bandHeight);
        m_stretching = false;
    }
    // The chart may have scrolled while the outline could not follow yet
    // (its rows are laid out later): it catches up now.
    chartScrolled();
}

QImage GanttSplitViewController::chartImage() const
{
    const QRectF area = m_chart->visibleArea();
    if (area.width() < 1.0 || area.height() < 1.0)
        return QImage();
    QImage image = m_chart->renderImage(area, true);
    // The resource band lies over the chart under its header, as on screen.
    if (m_bandHeight > 0) {
        QPainter painter(&image);
        painter.translate(0.0, ChartSizes::headerHeight);
        painter.setClipRect(QRectF(0.0, 0.0, area.width(), m_bandHeight));
        m_band->render(painter, QRectF(area.left(), m_band->verticalOffset(), area.width(), m_bandHeight));
    }
    return image;
}

QByteArray GanttSplitViewController::previewJpeg()
{
    // A chart hidden behind the network diagram heard nothing of the plan's
    // changes: its rows are built again before it is painted.
    if (!isVisible())
        m_chart->reload();
    const QImage image = chartImage();
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", previewQuality))
        return QByteArray();
    return bytes;
}

void GanttSplitViewController::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    // A minimised window's views stay in place: only the view switch counts.
    if (event->spontaneous())
        return;
    // While hidden the rows heard nothing: they are built again from the plan.
    m_chart->reload();
    m_band->reload();
    if (!m_placed) {
        m_placed = true;
        placeAtStart();
        return;
    }
    showSelection();
}

void GanttSplitViewController::showSelection()
{
    // Back from the network diagram the chart shows where the selection is:
    // the last selected item anchors the next Shift range and its row comes
    // into view, wherever the chart was left.
    const ProjectOrganizer* organizer = m_document->projectOrganizer();
    if (!organizer || organizer->selectedTaskID.empty())
        return;
    const qint64 last = organizer->selectedTaskID.back();
    rows().setLastSelectedRow(rows().rowForTask(last));
    NotificationCenter::defaultCenter().post(Notifications::MoveRowToVisibleRect, last, m_document);
}

void GanttSplitViewController::placeAtStart()
{
    // The place the plan was last looked at, unless a selected row already
    // brought itself into view; else the first row's bar at the left edge,
    // a group's with its collapse button.
    const ProjectSettings* settings = m_document->projectSettings();
    const QPointF stored = settings ? settings->positon() : QPointF();
    if (!stored.isNull()) {
        if (rows().lastSelectedRow() < 0)
            m_chart->setScrollOffset(stored);
        return;
    }
    const PGRow* first = rows().row(0);
    if (first && first->placed)
        m_chart->setScrollOffset(
            QPointF(std::max(0.0, first->barOnCanvas().left() - BarGeometry::leadingSpace(first->kind)),
                    m_chart->scrollOffset().y()));
}
