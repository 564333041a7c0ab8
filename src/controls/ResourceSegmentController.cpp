/*
 * A row of equally wide segments with one selected, painted by hand. Mouse and arrow keys both go
 * through setSelectedSegment, which stores the index, repaints and emits the signal. Painting
 * takes its areas from segmentRect, and segmentAt does the reverse division for clicks, so the two
 * must keep the same equal split.
 */
#include "ResourceSegmentController.h"

#include "ThemedPainting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

ResourceSegmentController::ResourceSegmentController(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFont(ThemedPainting::systemFont(12, QFont::Normal));
}

void ResourceSegmentController::setSegments(const QStringList& labels)
{
    m_labels = labels;
    // A selection past the new end moves to the last segment, so index 2 becomes 1 when two labels
    // remain. From -1 it becomes 0 once there are labels. No signal is sent for such a move.
    m_selected = labels.isEmpty() ? -1 : std::clamp(m_selected, 0, static_cast<int>(labels.size()) - 1);
    updateGeometry();
    update();
}

void ResourceSegmentController::setSelectedSegment(int segment)
{
    // Also swallows the -1 that segmentAt gives for a point outside, and stops a repeated choice
    // from emitting again.
    if (segment < 0 || segment >= m_labels.size() || segment == m_selected)
        return;
    // Stored before the signal goes out, so a slot that asks for the selection gets the new one.
    m_selected = segment;
    update();
    emit selectedSegmentChanged(segment);
}

QRectF ResourceSegmentController::segmentRect(int segment) const
{
    // No segments or no width: nothing to divide.
    if (m_labels.isEmpty() || segment < 0 || segment >= m_labels.size() || width() <= 0)
        return QRectF();
    // Kept fractional, so the segments fill the width without a leftover strip: 100 over three
    // gives 33.33 each.
    const qreal each = qreal(width()) / m_labels.size();
    return QRectF(each * segment, 0, each, height());
}

int ResourceSegmentController::segmentAt(const QPoint& position) const
{
    if (m_labels.isEmpty() || width() <= 0 || !rect().contains(position))
        return -1;
    // With width 100 and three segments, x = 33 gives 0.99 and so segment 0, while x = 34 gives
    // 1.02 and so segment 1.
    const int segment = static_cast<int>(std::floor(position.x() * m_labels.size() / qreal(width())));
    return std::clamp(segment, 0, static_cast<int>(m_labels.size()) - 1);
}

QSize ResourceSegmentController::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // Every segment gets the widest label's room, as the width is shared equally: three labels,
    // the widest 40, ask for 3 * 60 = 180. Without labels one empty segment of 20 is still asked
    // for.
    return QSize(std::max<int>(1, static_cast<int>(m_labels.size())) * (widest + 20), std::max(22, metrics.height() + 8));
}

void ResourceSegmentController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect());
    ThemedPainting::paintFrame(painter, frame, ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")),
                               std::nullopt);
    const QColor border = ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2BorderColor")
                                                            : QStringLiteral("ControlViewType2BorderDisableColor"));
    painter.setFont(font());
    for (int segment = 0; segment < m_labels.size(); ++segment) {
        const QRectF area = segmentRect(segment);
        if (segment == m_selected) {
            // The raised look: the selected segment stands out in the Type 1 fill.
            ThemedPainting::paintFrame(painter, area.adjusted(1.5, 1.5, -1.5, -1.5),
                                       ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")), border, 1.0,
                                       3.0);
        } else if (segment > 0 && segment - 1 != m_selected) {
            // A separator is drawn where neither neighbour is selected. With segment 1 of four
            // selected, just the line before segment 3 appears.
            painter.fillRect(QRectF(area.left() - 0.5, area.top() + 5, 1, std::max<qreal>(0, area.height() - 10)), border);
        }
        QString color = QStringLiteral("ControlViewType2FontColor");
        if (!isEnabled())
            color = QStringLiteral("ControlViewType2FontDisableColor");
        else if (segment == m_selected)
            color = QStringLiteral("ControlViewType2FontSelectColor");
        painter.setPen(ThemedPainting::color(color));
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, m_labels.at(segment));
    }
    // The outline comes after the segments and without a fill, so it lies over them and hides none
    // of the titles.
    ThemedPainting::paintFrame(painter, frame, std::nullopt, border);
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, frame);
}

void ResourceSegmentController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setSelectedSegment(segmentAt(event->position().toPoint()));
}

void ResourceSegmentController::keyPressEvent(QKeyEvent* event)
{
    // At either end the key falls through to the base class, which ignores it so that a parent can
    // use it.
    if (event->key() == Qt::Key_Left && m_selected > 0)
        setSelectedSegment(m_selected - 1);
    else if (event->key() == Qt::Key_Right && m_selected + 1 < m_labels.size())
        setSelectedSegment(m_selected + 1);
    else
        QWidget::keyPressEvent(event);
}
