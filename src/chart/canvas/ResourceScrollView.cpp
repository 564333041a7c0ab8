#include "ResourceScrollView.h"

#include "GantView.h"
#include "ProjectDocument.h"
#include "ResourceAssignmentInfo.h"
#include "ResourceAssignmentPopover.h"
#include "ThemedPainting.h"
#include "TimeAxis.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

ResourceScrollView::ResourceScrollView(ProjectDocument* document, const TimeAxis* axis, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_document(document)
    , m_rows(std::make_unique<RSRowsOrginizer>(document, axis))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(static_cast<int>(RSRowsOrginizer::rowHeight));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Moves land here rather than on the chart beneath, which tracks them.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(0);
    m_rows->setListener(this);
    m_rows->addNotifications();
}

ResourceScrollView::~ResourceScrollView()
{
    delete m_popover;
    m_rows->removeNotifications();
    m_rows->setListener(nullptr);
}

void ResourceScrollView::setTimeAxis(const TimeAxis* axis)
{
    m_rows->setAxis(axis);
    viewport()->update();
}

void ResourceScrollView::followChart(GantView& chart)
{
    m_chart = &chart;
    setTimeAxis(&chart.axis());
    QScrollBar* bar = chart.horizontalScrollBar();
    setHorizontalOffset(bar->value());
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int value) { setHorizontalOffset(value); });
    // A zoom or a grown axis changes the range; the bars are placed again
    // on the next paint.
    QObject::connect(bar, &QScrollBar::rangeChanged, this, [this] { viewport()->update(); });
    QObject::connect(&chart, &QObject::destroyed, this, [this] { setTimeAxis(nullptr); });
}

void ResourceScrollView::setHorizontalOffset(double x)
{
    if (x == m_offsetX)
        return;
    m_offsetX = x;
    viewport()->update();
}

double ResourceScrollView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

void ResourceScrollView::reload()
{
    m_rows->reDrawAllResources();
    m_rows->resetParentHeadersFrames();
}

void ResourceScrollView::rescale()
{
    m_rows->reFrashFramesInAllRows();
    viewport()->update();
}

int ResourceScrollView::bandHeight() const
{
    return static_cast<int>(std::lround(m_rows->bandHeight()));
}

QSize ResourceScrollView::sizeHint() const
{
    return QSize(400, bandHeight());
}

QSize ResourceScrollView::minimumSizeHint() const
{
    return QSize(0, bandHeight());
}

void ResourceScrollView::updateScrollBar()
{
    const int view = viewport()->height();
    const int content = static_cast<int>(std::ceil(m_rows->contentHeight()));
    verticalScrollBar()->setPageStep(std::max(1, view));
    verticalScrollBar()->setRange(0, std::max(0, content - view));
}

void ResourceScrollView::resourceRowsRebuilt()
{
    m_held.clear();
    // The rows stand now: the band takes their height at once rather than
    // waiting for the next sizing.
    m_rows->resetParentHeadersFrames();
    updateScrollBar();
    viewport()->update();
}

void ResourceScrollView::resourceRowChanged(int row, bool barsKept)
{
    if (row >= 0 && row < static_cast<int>(m_rows->rows().size())) {
        // Bars made anew hold no popover; bars brought up to date in place
        // keep theirs, those beyond the row's new number go.
        const RSRow& changed = m_rows->rows()[static_cast<std::size_t>(row)];
        const int kept = barsKept ? static_cast<int>(changed.bars.size()) : 0;
        for (auto it = m_held.begin(); it != m_held.end();)
            it = it->first == changed.resourceID && it->second >= kept ? m_held.erase(it) : std::next(it);
    }
    const double top = RSRowsOrginizer::rowY(row) - verticalOffset();
    viewport()->update(QRect(0, static_cast<int>(std::floor(top)), viewport()->width(),
                             static_cast<int>(std::ceil(RSRowsOrginizer::rowHeight)) + 1));
}

void ResourceScrollView::resourceBandResized()
{
    const int height = bandHeight();
    setFixedHeight(height);
    updateScrollBar();
    emit bandHeightChanged(height);
}

void ResourceScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void ResourceScrollView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ResourceScrollView::paintArea(QPainter& painter, const QRectF& area, double labelLeft)
{
    m_stats = {};
    const QColor base = ThemedPainting::color(QStringLiteral("GantFillColor"));
    // The whole band (background, bars and titles) lies at 0.9 opacity over
    // the chart's fill. Blending each colour with the fill gives the same
    // pixels as a translucent layer, antialiased edges included, without
    // painting one.
    const auto overFill = [&base](const QColor& color) {
        const double alpha = ResourceScrollView::bandOpacity * color.alphaF();
        return QColor::fromRgbF(static_cast<float>(alpha * color.redF() + (1.0 - alpha) * base.redF()),
                                static_cast<float>(alpha * color.greenF() + (1.0 - alpha) * base.greenF()),
                                static_cast<float>(alpha * color.blueF() + (1.0 - alpha) * base.blueF()));
    };
    painter.fillRect(area, overFill(ThemedPainting::color(QStringLiteral("ResourcePeriodViewFillColor"))));
    const std::vector<RSRow>& rows = m_rows->rows();
    if (rows.empty())
        return;
    const int first = std::max(0, static_cast<int>(std::floor(area.top() / RSRowsOrginizer::rowHeight)));
    // The area's bottom edge belongs to the row below it.
    const int last = std::min(static_cast<int>(rows.size()) - 1,
                              static_cast<int>(std::ceil(area.bottom() / RSRowsOrginizer::rowHeight)) - 1);
    const QColor normal = overFill(ThemedPainting::color(QStringLiteral("NormalResourceColor")));
    const QColor loaded = overFill(ThemedPainting::color(QStringLiteral("LoadedRecourceColor")));
    const QColor ink = overFill(ThemedPainting::color(QStringLiteral("ResourcePeriodViewFontColor")));
    const QFont font = ThemedPainting::systemFont(13);
    const QFontMetricsF metrics(font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    for (int index = first; index <= last; ++index) {
        const double y = RSRowsOrginizer::rowY(index);
        const std::vector<ResourceBar>& bars = m_rows->barsOfRow(index);
        const auto [from, to] = m_rows->barsBetween(index, area.left(), area.right());
        painter.setPen(Qt::NoPen);
        // Bars narrower than their rounded corners are drawn as plain
        // rectangles, and those that share one pixel column as one: the
        // tallest of them, in the loaded colour when any is over. A year
        // in view holds thousands of periods a fraction of a point wide.
        QRectF run;
        bool runLoaded = false;
        const auto flush = [&] {
            if (run.isValid())
                painter.fillRect(run, runLoaded ? loaded : normal);
            run = QRectF();
            runLoaded = false;
        };
        for (int i = from; i < to; ++i) {
            const ResourceBar& bar = bars[static_cast<std::size_t>(i)];
            const QRectF frame = bar.frame.translated(0.0, y);
            if (frame.width() <= 0.0 || frame.height() <= 0.0 || !frame.intersects(area))
                continue;
            ++m_stats.bars;
            if (frame.width() >= 2.0 * RSRowsOrginizer::barCornerRadius) {
                flush();
                painter.setBrush(bar.overloaded ? loaded : normal);
                painter.drawRoundedRect(frame, RSRowsOrginizer::barCornerRadius, RSRowsOrginizer::barCornerRadius);
                continue;
            }
            if (run.isValid() && std::floor(frame.left()) <= std::floor(run.left())) {
                run = run.united(frame);
                runLoaded = runLoaded || bar.overloaded;
                continue;
            }
            flush();
            run = frame;
            runLoaded = bar.overloaded;
        }
        flush();
        // The title lies over the bars, vertically centred.
        const QString& title = rows[static_cast<std::size_t>(index)].title;
        if (!title.isEmpty()) {
            painter.setPen(ink);
            painter.drawText(titleFrame(index, labelLeft, metrics), Qt::AlignLeft | Qt::AlignVCenter, title);
        }
        ++m_stats.rows;
    }
}

QRectF ResourceScrollView::titleFrame(int row, double labelLeft, const QFontMetricsF& metrics) const
{
    const QString& title = m_rows->rows()[static_cast<std::size_t>(row)].title;
    const QSizeF size(metrics.horizontalAdvance(title) + 6.0, metrics.height());
    return QRectF(labelLeft, RSRowsOrginizer::rowY(row) + RSRowsOrginizer::rowHeight * 0.5 - size.height() * 0.5,
                  size.width(), size.height());
}

void ResourceScrollView::render(QPainter& painter, const QRectF& area)
{
    painter.save();
    painter.translate(-area.topLeft());
    painter.setClipRect(area);
    paintArea(painter, area, RSRowsOrginizer::labelX(area.left()));
    painter.restore();
}

QImage ResourceScrollView::renderImage(const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    render(painter, area);
    return image;
}

void ResourceScrollView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPointF offset(m_offsetX, verticalOffset());
    const QRect dirty = event->rect();
    painter.setClipRect(dirty);
    painter.translate(-offset);
    paintArea(painter, QRectF(dirty).translated(offset), RSRowsOrginizer::labelX(m_offsetX));
}

bool ResourceScrollView::clickAt(const QPointF& viewportPoint)
{
    const double x = viewportPoint.x() + m_offsetX;
    const double y = viewportPoint.y() + verticalOffset();
    const RSRowsOrginizer::Hit hit = m_rows->barAt(x, y);
    if (!hit.valid())
        return false;
    const RSRow& row = m_rows->rows()[static_cast<std::size_t>(hit.row)];
    // The title lies over the bars and takes the click on its own frame.
    const QFontMetricsF metrics(ThemedPainting::systemFont(13));
    if (!row.title.isEmpty()
        && titleFrame(hit.row, RSRowsOrginizer::labelX(m_offsetX), metrics).contains(QPointF(x, y)))
        return false;
    const std::pair<qint64, int> key(row.resourceID, hit.bar);
    // The bar keeps the popover it opened and nothing else lets it go: the
    // click that closes the popover drops it, the next one opens again.
    if (m_held.erase(key) > 0)
        return false;
    m_held.insert(key);
    const LPTimePeriod* period = m_rows->period(hit.row, hit.bar);
    ResourceAssignmentInfo info(m_document, row.resourceID,
                                period ? std::optional<LPTimePeriod>(*period) : std::nullopt);
    if (m_popover)
        m_popover->close();
    m_popover = new ResourceAssignmentPopover(std::move(info), *m_rows, this);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->showAt(viewport()->mapToGlobal(viewportPoint.toPoint()));
    return true;
}

// The band lies over the chart's rows: a pointer event it passed on would
// select, drag or open the menu of a row hidden under it.
void ResourceScrollView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clickAt(event->position());
    event->accept();
}

void ResourceScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ResourceScrollView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void ResourceScrollView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ResourceScrollView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void ResourceScrollView::enterEvent(QEnterEvent* event)
{
    // The chart hears nothing of the pointer while it is over the band, so
    // it forgets the row it was over, as when the pointer leaves it.
    if (m_chart) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_chart, &leave);
    }
    QAbstractScrollArea::enterEvent(event);
}

bool ResourceScrollView::viewportEvent(QEvent* event)
{
    // The notes tip of a row hidden under the band does not show either.
    if (event->type() == QEvent::ToolTip) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
