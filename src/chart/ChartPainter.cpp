#include "ChartPainter.h"

#include "AppColors.h"
#include "BarGeometry.h"
#include "BarShapes.h"
#include "ChartSizes.h"
#include "ConnectionOrginizer.h"
#include "NamedColors.h"
#include "ProjectDocument.h"
#include "RowLabels.h"
#include "RowOrganaizer.h"
#include "TaskHelper.h"
#include "ThemedPainting.h"
#include "TimeAxis.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Seconds from 1970 to the 2001 reference date of the time points.
constexpr double referenceOffset = 978307200.0;

QColor toQColor(const std::optional<Color>& color, const QColor& fallback)
{
    return color ? QColor::fromRgbF(color->red, color->green, color->blue, color->alpha) : fallback;
}

QColor named(const char* name)
{
    // A name missing from the colour resource paints in magenta so the gap shows.
    return toQColor(NamedColors::shared().color(QString::fromLatin1(name)), QColor(Qt::magenta));
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Fills the outline, then strokes it clipped to itself so only the inner
// half of the line shows, as the bar views do.
void fillAndStrokeInside(QPainter& painter, const QPainterPath& outline, const QColor& fill, const QColor& border,
                         double width, const QPainterPath* completion = nullptr, const QColor& completed = QColor())
{
    painter.fillPath(outline, fill);
    if (completion && !completion->isEmpty())
        painter.fillPath(*completion, completed);
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.strokePath(outline, QPen(border, width));
    painter.restore();
}


} // namespace

ChartPainter::ChartPainter(const RowOrganaizer& rows)
    : m_rows(rows)
    , m_axis(*rows.axis())
    , m_labelFont(labelFont())
    , m_labelMetrics(m_labelFont)
{
    loadColors();
}

void ChartPainter::loadColors()
{
    m_colors.fill = named("GantFillColor");
    m_colors.zebra = named("GantZebraColor");
    m_colors.select = named("GantSelectRowColor");
    m_colors.rowBorder = named("GantRowBorderColor");
    m_colors.periodLine = named("PeriodLineColor");
    m_colors.currentTime = named("TableSeperatorColor");
    m_colors.headerFill = named("TableHeaderFillColor");
    m_colors.headerBorder = named("TableHeaderBorderColor");
    m_colors.headerLabel = named("TableHeaderLabelColor");
    m_colors.arrow = named("ConnectArrowColor");
    m_colors.critical = named("CriticalPathColor");
    m_colors.baseFill = named("BaseViewColor");
    m_colors.baseBorder = named("BaselineTaskBorder");
    m_colors.label = named("RowLableColor");
    m_colors.prefixLabel = named("TaskLabelFontColor");
}

double ChartPainter::clockNow()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - referenceOffset;
}

double ChartPainter::contentHeight() const
{
    // The chart's content frame, which its scrolling reaches to the end of.
    return m_axis
        .getFrameForViewtoHours(0.0, static_cast<int>(m_rows.visibleRows().size()), m_rows.rowHeight(),
                                QSizeF(0.0, m_viewHeight))
        .height();
}

std::pair<int, int> ChartPainter::periodsBetween(double left, double right) const
{
    const auto& periods = m_axis.periodArray();
    const auto first = std::partition_point(periods.begin(), periods.end(), [left](const Period& period) {
        return period.getPeriodEndLineXCoordinate() < left;
    });
    const auto last = std::partition_point(first, periods.end(), [right](const Period& period) {
        return period.X <= right;
    });
    return {static_cast<int>(first - periods.begin()), static_cast<int>(last - periods.begin())};
}

double ChartPainter::currentTimeX(std::optional<double> now) const
{
    return m_axis.getdistanceFromStartOfProjectToDate(now.value_or(clockNow()));
}

void ChartPainter::paint(QPainter& painter, const QRectF& area, const Options& options)
{
    m_stats = Stats();
    ProjectDocument* document = m_rows.document();
    const ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    const bool hasBaseline = document && document->project() && document->project()->base();
    const bool criticalShown = settings && settings->criticalPathEnabled();
    // The critical path's own colour when the settings give one.
    const std::optional<Color> criticalColor = settings ? settings->criticalPath().color() : std::nullopt;
    m_colors.critical = toQColor(criticalColor, named(CriticalPaths::ThemeColorName));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, m_colors.fill);
    // Back to front: the row bands, the selected rows' highlight, then one
    // thin line where each period ends.
    const std::pair<int, int> periods = periodsBetween(area.left(), area.right());
    const std::pair<int, int> bands = paintBands(painter, area);
    paintSelection(painter, area, bands);
    paintPeriods(painter, area, periods);

    // Then the group backgrounds (each lies just below the arrows, over the
    // period lines), the link arrows, the current-time line, the bars and
    // last the labels: the arrows run under the bars, the line of the
    // present moment over the arrows but under the bars.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const std::pair<int, int> visible = m_rows.visibleRowsBetween(area.top(), area.bottom());
    if (settings && settings->showGroupBackground())
        paintGroupBackgrounds(painter, visible, options.print);

    paintArrows(painter, area, criticalShown, options.print);

    if (options.currentTimeLine) {
        const double x = currentTimeX(options.now);
        if (x >= 0.0 && x >= area.left() - 1.0 && x <= area.right() + 1.0) {
            // Flat ends, so a dash is the four points drawn and no more.
            QPen pen(m_colors.currentTime, 2.0, Qt::CustomDashLine, Qt::FlatCap);
            // Four points drawn, four left out, in units of the pen's width.
            pen.setDashPattern({2.0, 2.0});
            pen.setDashOffset(0.5);
            painter.setPen(pen);
            // The dashes are counted from the top of the chart whatever part
            // is painted, so those of a part painted later meet the rest.
            constexpr double dashPeriod = 8.0;
            const double top = std::max(0.0, std::floor(area.top() / dashPeriod) * dashPeriod);
            painter.drawLine(QPointF(x, top), QPointF(x, std::min(contentHeight(), area.bottom())));
        }
    }

    m_stats.firstVisible = visible.first;
    m_stats.lastVisible = visible.second;
    const auto& visibleRows = m_rows.visibleRows();
    painter.setFont(m_labelFont);
    const auto paintRows = [&](bool labels) {
        for (int position = visible.first; position < visible.second; ++position) {
            const int index = visibleRows[static_cast<std::size_t>(position)];
            // The labels' measured area is the one without the completion
            // the modifier shows beside the bar: while it is held, labels are
            // not culled.
            const bool culled = !(labels && options.completionModifier) && !reachesAcross(index, area);
            if (culled)
                continue;
            if (labels)
                paintLabels(painter, index, options.completionModifier);
            else
                paintRow(painter, index, hasBaseline, criticalShown);
        }
    };
    paintRows(false);
    m_stats.rows = visible.second - visible.first;
    if (options.labels)
        paintRows(true);
    painter.restore();
}

bool ChartPainter::reachesAcross(int index, const QRectF& area) const
{
    const PGRow* row = m_rows.row(index);
    if (!row || !row->placed)
        return true;
    // The labels' area holds the bar; the group's button and a baseline may
    // lie beside it. Strokes reach a little over their shapes.
    QRectF extent = m_rows.labelArea(index) | row->bar;
    if (row->kind == TaskType::Group)
        extent |= BarGeometry::collapseButtonFrame(row->bar, row->height);
    if (row->baseline)
        extent |= *row->baseline;
    constexpr double stroke = 4.0;
    return extent.right() + stroke >= area.left() && extent.left() - stroke <= area.right();
}

std::pair<int, int> ChartPainter::paintBands(QPainter& painter, const QRectF& area)
{
    const double h = m_rows.rowHeight();
    const int n = static_cast<int>(m_rows.visibleRows().size());
    if (h <= 0.0 || n == 0)
        return {0, 0};
    const double top = ChartSizes::headerHeight;
    const int first = std::max(0, static_cast<int>(std::floor((area.top() - top) / h)));
    const int last = std::min(n, static_cast<int>(std::ceil((area.bottom() - top) / h)) + 1);
    for (int i = first; i < last; ++i) {
        if (isZebraBand(i))
            painter.fillRect(QRectF(area.left(), bandTop(i, h), area.width(), h), m_colors.zebra);
    }
    m_stats.bands = std::max(0, last - first);
    return {first, last};
}

void ChartPainter::paintSelection(QPainter& painter, const QRectF& area, std::pair<int, int> bands)
{
    const double h = m_rows.rowHeight();
    const int count = static_cast<int>(m_rows.visibleRows().size());
    for (const SelectedBand& each : selectedBands(m_rows.selectedRowsIndex(), count, bands.first, bands.second)) {
        const QRectF band(area.left(), bandTop(each.position, h), area.width(), h);
        painter.fillRect(band, m_colors.select);
        paintSelectionBorders(painter, band, each.top, each.bottom, m_colors.rowBorder);
    }
}

double ChartPainter::bandTop(int position, double rowHeight)
{
    return ChartSizes::headerHeight + position * rowHeight;
}

std::vector<ChartPainter::SelectedBand> ChartPainter::selectedBands(const std::vector<int>& selected, int bandCount,
                                                                   int first, int last)
{
    std::vector<SelectedBand> bands;
    last = std::min(last, bandCount);
    // A run of adjacent selected rows is framed as one block; the runs are
    // read from the whole list, so a block cut by the painted area is not
    // framed at the cut.
    auto it = std::lower_bound(selected.begin(), selected.end(), std::max(0, first));
    for (; it != selected.end() && *it < last; ++it) {
        const int m = *it;
        const bool above = it != selected.begin() && *(it - 1) == m - 1;
        const bool below = it + 1 != selected.end() && *(it + 1) == m + 1 && m + 1 < bandCount;
        bands.push_back({m, !above, !below});
    }
    return bands;
}

void ChartPainter::paintSelectionBorders(QPainter& painter, const QRectF& band, bool top, bool bottom,
                                         const QColor& color)
{
    if (!top && !bottom)
        return;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m22() == 0.0) {
        // Turned or sheared (never on screen): half-point strips, smoothed.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (top)
            painter.fillRect(QRectF(band.left(), band.top(), band.width(), 0.5), color);
        if (bottom)
            painter.fillRect(QRectF(band.left(), band.bottom() - 0.5, band.width(), 0.5), color);
        painter.restore();
        return;
    }
    // The band's edges in device pixels, rounded to the grid; each line takes
    // whole device pixels from its edge into the band.
    const double scale = toDevice.m22();
    const double shift = toDevice.dy();
    const double inwards = scale > 0.0 ? 1.0 : -1.0;
    const double pixels = inwards * std::max(1.0, std::round(0.5 * std::abs(scale)));
    const double upper = std::round(band.top() * scale + shift);
    const double lower = std::round(band.bottom() * scale + shift);
    const auto strip = [&](double from, double to) {
        const double a = (from - shift) / scale;
        const double b = (to - shift) / scale;
        return QRectF(band.left(), std::min(a, b), band.width(), std::abs(b - a));
    };
    painter.save();
    // Aliased, so a strip on whole pixels fills exactly those pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (top)
        painter.fillRect(strip(upper, upper + pixels), color);
    if (bottom)
        painter.fillRect(strip(lower - pixels, lower), color);
    painter.restore();
}

void ChartPainter::paintPeriods(QPainter& painter, const QRectF& area, std::pair<int, int> range)
{
    const auto& periods = m_axis.periodArray();
    painter.setPen(QPen(m_colors.periodLine, 0.5));
    for (int i = range.first; i < range.second; ++i) {
        const double x = periods[static_cast<std::size_t>(i)].getPeriodEndLineXCoordinate();
        if (x >= area.left() && x <= area.right())
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    m_stats.periods = range.second - range.first;
}

void ChartPainter::paintGroupBackgrounds(QPainter& painter, std::pair<int, int> visible, bool print)
{
    if (visible.first >= visible.second)
        return;
    const Project* project = m_rows.document()->project();
    const auto& visibleRows = m_rows.visibleRows();
    // The groups shown in the band and those above it whose rows reach into it.
    std::vector<int> groups;
    for (int parent = m_rows.row(visibleRows[static_cast<std::size_t>(visible.first)])->parentRow; parent >= 0;
         parent = m_rows.row(parent)->parentRow)
        groups.push_back(parent);
    std::reverse(groups.begin(), groups.end());
    for (int position = visible.first; position < visible.second; ++position) {
        const int index = visibleRows[static_cast<std::size_t>(position)];
        if (m_rows.row(index)->kind == TaskType::Group)
            groups.push_back(index);
    }
    for (int index : groups) {
        const std::optional<QRectF> rect = m_rows.groupBackground(index);
        const TaskProtocolMTG* item = project ? project->taskFromID(m_rows.row(index)->taskId) : nullptr;
        if (!rect || !item)
            continue;
        QPainterPath path = BarShapes::roundedRect(*rect, BarShapes::AllCorners, QSizeF(4, 4));
        // Clipped to the rectangle, half of the stroke shows: on screen a
        // border 1 point wide, as a layer's border lies inside it; on paper
        // the outline stroked 1 point wide, so half a point.
        fillAndStrokeInside(painter, path, withAlpha(toQColor(item->color(), m_colors.arrow), 0.2),
                            withAlpha(toQColor(item->borderColor(), m_colors.arrow), 0.4), print ? 1.0 : 2.0);
    }
}

void ChartPainter::paintRow(QPainter& painter, int index, bool hasBaseline, bool criticalShown)
{
    const PGRow* row = m_rows.row(index);
    const Project* project = m_rows.document()->project();
    const TaskProtocolMTG* item = project ? project->taskFromID(row->taskId) : nullptr;
    if (!row || !row->placed || !item)
        return;
    const AppColors& palette = AppColors::shared();

    if (hasBaseline && row->baseline && row->kind != TaskType::Group) {
        // The outline takes its own half-point inset from the frame.
        const QRectF base = row->baseline->translated(0.0, row->y);
        const QPainterPath outline =
            BarShapes::baselineOutline(base, row->kind == TaskType::MileStone ? 2 : 0);
        fillAndStrokeInside(painter, outline, m_colors.baseFill, m_colors.baseBorder, 1.5);
    }

    const QRectF bar = row->barOnCanvas();
    const bool critical = criticalShown && item->isCriticalPath();
    QColor fill, border, completed;
    if (row->kind == TaskType::Group) {
        fill = toQColor(item->color(), toQColor(palette.defaultTaskColor(), Qt::gray));
        border = toQColor(item->borderColor(), toQColor(palette.defaultTaskBorderColor(), Qt::darkGray));
        completed = toQColor(item->compliteColor(), toQColor(palette.defaultTaskCompliteColor(), Qt::darkGray));
    } else {
        const std::optional<Color> color = TaskHelper::getTaskColorWithTask(*item);
        fill = toQColor(color, toQColor(palette.defaultTaskColor(), Qt::gray));
        border = toQColor(palette.borderColorFrom(color), toQColor(palette.defaultTaskBorderColor(), Qt::darkGray));
        completed =
            toQColor(palette.compliteColorFrom(color), toQColor(palette.defaultTaskCompliteColor(), Qt::darkGray));
    }
    const QRectF bounds = critical ? bar.adjusted(0.5, 0.5, -0.5, -0.5) : bar;
    QPainterPath outline;
    switch (row->kind) {
    case TaskType::Group:
        outline = BarShapes::group(bounds, row->groupCollapsed);
        break;
    case TaskType::MileStone:
        outline = BarShapes::milestone(hasBaseline ? 1 : 0, bounds);
        break;
    case TaskType::Task:
        outline = BarShapes::taskOutline(bar, hasBaseline, critical);
        break;
    }
    const QPainterPath done = BarShapes::completion(outline, bar, row->complited,
                                                    row->kind == TaskType::MileStone);
    fillAndStrokeInside(painter, outline, fill, critical ? m_colors.critical : border, critical ? 3.0 : 1.5, &done,
                        completed);

    if (row->kind == TaskType::Group) {
        // The collapse button: a triangle pointing right while collapsed,
        // down while expanded.
        const QRectF button = BarGeometry::collapseButtonFrame(row->bar, row->height).translated(0, row->y);
        QPainterPath triangle;
        if (row->groupCollapsed) {
            triangle.moveTo(button.left() + 2, button.top() + 1);
            triangle.lineTo(button.right() - 1, button.center().y());
            triangle.lineTo(button.left() + 2, button.bottom() - 1);
        } else {
            triangle.moveTo(button.left() + 1, button.top() + 2);
            triangle.lineTo(button.right() - 1, button.top() + 2);
            triangle.lineTo(button.center().x(), button.bottom() - 1);
        }
        triangle.closeSubpath();
        painter.fillPath(triangle, m_colors.label);
    }
}

ChartPainter::LabelLayout ChartPainter::labelLayout(int index, bool completionModifier) const
{
    LabelLayout layout;
    const PGRow* row = m_rows.row(index);
    ProjectDocument* document = m_rows.document();
    const Project* project = document ? document->project() : nullptr;
    const TaskProtocolMTG* item = row && project ? project->taskFromID(row->taskId) : nullptr;
    if (!item || !row->placed)
        return layout;
    const ProjectSettings* settings = document->projectSettings();
    const RowLabels::Choices choices = RowLabels::choices(settings, completionModifier || row->isCompletedSetting);
    const QFontMetricsF& metrics = m_labelMetrics;
    const double h = row->height;
    const QRectF bar = row->barOnCanvas();
    const auto frame = [&](double x, const QString& text) {
        return QRectF(x, row->y + (h - metrics.height()) / 2.0, metrics.horizontalAdvance(text) + 2.0,
                      metrics.height());
    };
    layout.prefix = RowLabels::prefixText(choices.leftLabelPrefix, *item);
    layout.info = RowLabels::labelText(choices.leftLabelInfo, *item, settings);
    layout.right = RowLabels::labelText(choices.rightLabelInfo, *item, settings);

    // The left labels are laid out from the left label area's start, then
    // the area is placed before the bar: the prefix, a quarter of the row's
    // height, the info label, and 17 points on the note image.
    if (!layout.prefix.isEmpty())
        layout.prefixFrame = frame(0.0, layout.prefix);
    const double infoStart = choices.leftLabelPrefix != 0 ? layout.prefixFrame.right() : 0.0;
    if (!layout.info.isEmpty())
        layout.infoFrame = frame(infoStart + h / 4.0, layout.info);
    const double infoEnd = layout.info.isEmpty() ? infoStart : layout.infoFrame.right();
    const bool notes = !item->notes().isEmpty();
    const QSizeF image = notes ? QSizeF(noteImage().size()) : QSizeF();
    if (notes)
        layout.note = QRectF(infoEnd + ChartSizes::imageGap, row->y + h / 2.0 - image.height() / 2.0, image.width(),
                             image.height());
    const double width = infoEnd + (notes ? image.width() + ChartSizes::imageGap : 0.0);
    // 10 points before the bar, or for a group before its collapse button;
    // with notes a quarter of the row's height more.
    const bool group = row->kind == TaskType::Group;
    const double start = group ? BarGeometry::collapseButtonFrame(row->bar, h).left() : bar.left();
    double left = start - ChartSizes::labelGap - width;
    if (notes)
        left -= h / 4.0;
    if (!layout.prefixFrame.isEmpty())
        layout.prefixFrame.translate(left, 0.0);
    if (!layout.infoFrame.isEmpty())
        layout.infoFrame.translate(left, 0.0);
    if (layout.note)
        layout.note->translate(left, 0.0);
    // 10 points after the bar, the label's own 2-point inset before its text.
    if (!layout.right.isEmpty())
        layout.rightFrame = frame(bar.right() + ChartSizes::labelGap, layout.right);
    // A group's area also holds its collapse button without labels: the
    // button at the view's edge waits until that, too, is out of view.
    const double bodyLeft = width > 0.0 || group ? std::min(left, bar.left()) : bar.left();
    const double bodyRight = layout.right.isEmpty() ? bar.right() : layout.rightFrame.right();
    layout.body = QRectF(bodyLeft, bar.top(), std::max(bar.right(), bodyRight) - bodyLeft, bar.height());
    return layout;
}

QColor ChartPainter::themeColor(const char* name, const QColor& fallback)
{
    return toQColor(NamedColors::shared().color(QString::fromLatin1(name)), fallback);
}

QFont ChartPainter::labelFont()
{
    return ThemedPainting::systemFont(13);
}

void ChartPainter::reloadLabelFont()
{
    m_labelFont = labelFont();
    m_labelMetrics = QFontMetricsF(m_labelFont);
}

const QImage& ChartPainter::noteImage()
{
    static const QImage image(QStringLiteral(":/images/icon_diagram_note.svg"));
    return image;
}

void ChartPainter::paintLabels(QPainter& painter, int index, bool completionModifier)
{
    const PGRow* row = m_rows.row(index);
    const LabelLayout layout = labelLayout(index, completionModifier);
    if (!row)
        return;
    const auto draw = [&](const QRectF& frame, const QString& text, Qt::Alignment alignment) {
        // The row's whole height, so the text is centred on the row as the
        // bar is.
        painter.drawText(QRectF(frame.left(), row->y, frame.width(), row->height),
                         alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    };
    // The prefix in the task label colour, the info labels of every kind
    // of item in the row label colour.
    painter.setPen(m_colors.prefixLabel);
    if (!layout.prefix.isEmpty())
        draw(layout.prefixFrame, layout.prefix, Qt::AlignRight);
    painter.setPen(m_colors.label);
    if (!layout.info.isEmpty())
        draw(layout.infoFrame, layout.info, Qt::AlignRight);
    if (!layout.right.isEmpty())
        draw(layout.rightFrame, layout.right, Qt::AlignRight);
    if (layout.note && !noteImage().isNull())
        painter.drawImage(*layout.note, noteImage());
}

void ChartPainter::paintArrows(QPainter& painter, const QRectF& area, bool criticalShown, bool print)
{
    const ConnectionOrginizer& connections = m_rows.connectionOrginizer();
    const std::vector<qint64> ids = connections.arrowsIn(area);
    constexpr double lineWidth = 0.5;
    // On screen the arrows are black, white in the dark appearance, and a
    // critical one twice as wide; on paper they take the theme's arrow
    // colour and a critical one half as wide again.
    const bool dark = NamedColors::currentAppearance() == NamedColors::Appearance::Dark;
    const QColor screen = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QPen plain(print ? m_colors.arrow : screen, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen critical(m_colors.critical, (print ? 1.5 : 2.0) * lineWidth, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);
    for (qint64 id : ids) {
        const ConnectionOrginizer::Arrow* arrow = connections.arrow(id);
        if (!arrow)
            continue;
        painter.setPen(criticalShown && arrow->critical ? critical : plain);
        painter.drawPath(arrow->route.path());
    }
    m_stats.arrows = static_cast<int>(ids.size());
}

void ChartPainter::paintHeader(QPainter& painter, const QRectF& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, m_colors.headerFill);
    const auto& periods = m_axis.periodArray();
    const std::pair<int, int> range = periodsBetween(area.left(), area.right());
    // The light font of the side labels, a point smaller.
    painter.setFont(ThemedPainting::systemFont(12));
    for (int i = range.first; i < range.second; ++i) {
        const Period& period = periods[static_cast<std::size_t>(i)];
        if (period.widthOfPeriodInPixels <= 0.0f)
            continue;
        painter.setPen(m_colors.headerLabel);
        QString title = m_axis.periodTitle(period);
        if (title.isEmpty())
            title = QStringLiteral(" ");
        painter.drawText(QRectF(period.X, 0.0, period.widthOfPeriodInPixels, ChartSizes::headerHeight - 2.0),
                         Qt::AlignCenter | Qt::TextWrapAnywhere, title);
        const double x = period.getPeriodEndLineXCoordinate();
        if (x >= area.left() && x <= area.right()) {
            painter.setPen(QPen(m_colors.periodLine, 0.5));
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
    }
    painter.setPen(QPen(m_colors.headerBorder, 0.5));
    painter.drawLine(QPointF(area.left(), area.height() - 0.5), QPointF(area.right(), area.height() - 0.5));
    painter.restore();
}
