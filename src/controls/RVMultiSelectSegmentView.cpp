/*
 * Lays titled segments out side by side and lets each be switched on or off by mouse or keyboard.
 * buildGeometry turns the items, the title font and the control's width into a list of segment
 * positions, and painting, hit testing and key handling all read that list. A press marks a
 * segment, dragging moves the mark and the release toggles the marked one; keys toggle the focused
 * segment through the same method. The selection is a set of indices kept apart from the geometry,
 * so rebuilding the segments leaves it alone.
 */
#include "RVMultiSelectSegmentView.h"

#include "ThemedPainting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// A rectangle with only its left or only its right corners rounded.
QPainterPath partlyRoundedRect(const QRectF& rect, bool roundLeft, bool roundRight, double radius)
{
    // The radius is cut to half the shorter side so that arcs at opposite corners cannot overlap:
    // a segment 6 wide gets 3 instead of 4.
    const double r = std::min({radius, rect.width() / 2.0, rect.height() / 2.0});
    QPainterPath path;
    if (r <= 0.0) {
        path.addRect(rect);
        return path;
    }
    // The path runs clockwise from the top left. Qt measures arc angles anticlockwise from three
    // o'clock, so each corner sweeps by -90: the top right one goes from 90 (its top) to 0 (its
    // right).
    path.moveTo(rect.left() + (roundLeft ? r : 0.0), rect.top());
    if (roundRight) {
        path.lineTo(rect.right() - r, rect.top());
        path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90.0, -90.0);
        path.lineTo(rect.right(), rect.bottom() - r);
        path.arcTo(QRectF(rect.right() - 2 * r, rect.bottom() - 2 * r, 2 * r, 2 * r), 0.0, -90.0);
    } else {
        path.lineTo(rect.topRight());
        path.lineTo(rect.bottomRight());
    }
    if (roundLeft) {
        path.lineTo(rect.left() + r, rect.bottom());
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r, 2 * r, 2 * r), 270.0, -90.0);
        path.lineTo(rect.left(), rect.top() + r);
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180.0, -90.0);
    } else {
        path.lineTo(rect.bottomLeft());
        path.lineTo(rect.topLeft());
    }
    path.closeSubpath();
    return path;
}

} // namespace

RVMultiSelectSegmentView::RVMultiSelectSegmentView(QWidget* parent)
    : QWidget(parent)
{
    setDefaultValue();
}

// The entered item may start at 0 because nothing is painted as pressed until the highlighted flag
// is set.
void RVMultiSelectSegmentView::setDefaultValue()
{
    m_titleFont = QApplication::font();
    m_titleFont.setPixelSize(12);
    m_isEqualParts = false;
    m_highlighted = false;
    m_enteredItem = 0;
    setEnabled(true);
    setFocusPolicy(Qt::StrongFocus);
}

// The selection is kept by index, so indices chosen for earlier items apply to the new ones. The
// font and equal-parts setters do not rebuild the geometry; set them before the items.
void RVMultiSelectSegmentView::setItems(const QStringList& items)
{
    m_items = items;
    buildGeometry();
}

void RVMultiSelectSegmentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt gives a control its size after the owner set its items.
    if (event->size().width() != event->oldSize().width())
        buildGeometry();
}

// Every segment starts with an equal share of the width. Unless equal parts are asked for,
// segments with room to spare then give some to those whose title does not fit. Each transfer
// takes from one exactly what it adds to another, so the total stays the control's width.
void RVMultiSelectSegmentView::buildGeometry()
{
    m_sectiosWidth.clear();
    if (m_items.isEmpty()) {
        update();
        return;
    }
    const double share = double(width()) / double(m_items.size());
    const QFontMetricsF metrics(m_titleFont);
    QList<qint64> needy;
    for (qint64 i = 0; i < m_items.size(); ++i) {
        SegmentViewItem segment;
        segment.index = i;
        segment.width = share;
        if (!m_isEqualParts) {
            // The buffer is what is left beside the title and 4 of padding; below zero it is the
            // shortfall. With 300 for three titles 120, 40 and 50 wide, the share is 100 and the
            // buffers are -24, 56 and 46.
            segment.bufferWidth = share - metrics.horizontalAdvance(m_items.at(i)) - 4.0;
            if (segment.bufferWidth < 0.0)
                needy.append(i);
        }
        m_sectiosWidth.append(segment);
    }
    // Room for a title that does not fit is taken from the leftmost segments
    // that have some to spare, not from the neighbours.
    for (qint64 n : needy) {
        // In that example the first segment takes 24 from the second, giving widths of 124, 76 and
        // 100. If all the spare room runs out first, the taker stays short and its title is elided
        // when painted.
        SegmentViewItem& taker = m_sectiosWidth[n];
        for (SegmentViewItem& giver : m_sectiosWidth) {
            if (taker.bufferWidth >= 0.0)
                break;
            // This also passes over the taker itself, whose buffer is negative, and segments
            // already served, whose buffer is 0.
            if (giver.bufferWidth <= 0.0)
                continue;
            const double shortfall = -taker.bufferWidth;
            // A giver with too little hands over all it has and the search goes on; it still keeps
            // its own title's width plus 4.
            if (giver.bufferWidth < shortfall) {
                const double spare = giver.bufferWidth;
                taker.bufferWidth += spare;
                taker.width += spare;
                giver.width -= spare;
                giver.bufferWidth = 0.0;
            } else {
                giver.bufferWidth -= shortfall;
                giver.width -= shortfall;
                taker.width += shortfall;
                taker.bufferWidth = 0.0;
            }
        }
    }
    // Positions are summed only after the widths are final: 124, 76 and 100 start at 0, 124 and
    // 200.
    double x = 0.0;
    for (SegmentViewItem& segment : m_sectiosWidth) {
        segment.x = x;
        x += segment.width;
    }
    // With fewer items than before, the focus falls back to the last one. The early return above
    // guarantees at least one item, which the clamp needs.
    m_focusedItem = std::clamp<qint64>(m_focusedItem, 0, m_items.size() - 1);
    update();
}

// Selecting from code does not call the owner's block; only toggle does. The index is not checked,
// and one without a segment is simply never drawn.
void RVMultiSelectSegmentView::selectSegment(qint64 index)
{
    m_selectedItems.insert(index);
    update();
}

void RVMultiSelectSegmentView::deselectSegment(qint64 index)
{
    m_selectedItems.remove(index);
    update();
}

QRectF RVMultiSelectSegmentView::cellRect(qint64 index) const
{
    if (index < 0 || index >= m_sectiosWidth.size())
        return {};
    const SegmentViewItem& segment = m_sectiosWidth.at(index);
    return QRectF(segment.x, 0.0, segment.width, height());
}

// The line starts where the segment ends, so it covers the first half unit of the next one.
QRectF RVMultiSelectSegmentView::seperatorRect(qint64 index) const
{
    if (index < 0 || index >= m_sectiosWidth.size())
        return {};
    const SegmentViewItem& segment = m_sectiosWidth.at(index);
    return QRectF(segment.x + segment.width, 1.0, 0.5, height() - 2.0);
}

// Starting 1 further right keeps the pressed tint off the separator drawn by the segment before.
QRectF RVMultiSelectSegmentView::highlightRect(qint64 index) const
{
    return cellRect(index).adjusted(1.0, 0.0, 0.0, 0.0);
}

// The left edge belongs to a segment and the right edge does not, so a shared border gives the
// right-hand one. A segment of no width is never hit, and a point past the last one gives -1.
qint64 RVMultiSelectSegmentView::segmentAt(double x) const
{
    for (const SegmentViewItem& segment : m_sectiosWidth) {
        if (segment.x <= x && x < segment.x + segment.width)
            return segment.index;
    }
    return -1;
}

void RVMultiSelectSegmentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 4.0, 4.0);
    painter.fillPath(outline, ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")));

    const QColor border = ThemedPainting::color(QStringLiteral("ControlViewType2BorderColor"));
    const QFontMetricsF metrics(m_titleFont);
    const qint64 count = m_sectiosWidth.size();
    for (qint64 i = 0; i < count; ++i) {
        // The tint goes over the control's fill and under the title; white at 26 of 255 is about a
        // tenth opaque.
        if (m_highlighted && i == m_enteredItem) {
            const bool first = i == 0;
            const bool last = i == count - 1 && !first;
            painter.fillPath(partlyRoundedRect(highlightRect(i), first, last, 4.0), QColor(255, 255, 255, 26));
        }
        QColor textColor;
        // Being disabled wins over being selected, so a disabled control does not show its
        // selection by colour.
        if (!isEnabled())
            textColor = ThemedPainting::color(QStringLiteral("ControlViewType2FontDisableColor"));
        else if (m_selectedItems.contains(i))
            textColor = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor"));
        else
            textColor = ThemedPainting::color(QStringLiteral("ControlViewType2FontColor"));
        const QRectF cell = cellRect(i);
        const QRectF title(cell.x(), (height() - metrics.height()) / 2.0, cell.width(), metrics.height());
        painter.setFont(m_titleFont);
        painter.setPen(textColor);
        painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(m_items.value(i), Qt::ElideRight, std::max(0.0, cell.width())));
        if (hasFocus() && i == m_focusedItem) {
            QColor ring = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor"));
            ring.setAlphaF(0.5f);
            painter.setPen(QPen(ring, 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(cell.adjusted(2.5, 2.5, -2.5, -2.5), 3.0, 3.0);
        }
        if (i + 1 < count)
            painter.fillRect(seperatorRect(i), border);
    }

    // The pen is centred on the outline, so the clip removes its outer half and keeps the line
    // inside the rounded corners.
    painter.setClipPath(outline);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void RVMultiSelectSegmentView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // QWidget's handler ignores the event, which would pass the press on to the parent; accepting
    // it afterwards keeps it here.
    event->accept();
    m_highlighted = true;
    m_enteredItem = segmentAt(event->position().x());
    update();
}

void RVMultiSelectSegmentView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF point = event->position();
    const bool inside = point.x() >= 0.0 && point.x() <= width() && point.y() >= 0.0 && point.y() <= height();
    // Dragging out of the control clears the mark and dragging back sets it again, so the press
    // can move to another segment or be dropped before the release.
    const qint64 entered = inside ? segmentAt(point.x()) : -1;
    if (entered != m_enteredItem) {
        m_enteredItem = entered;
        update();
    }
}

void RVMultiSelectSegmentView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    event->accept();
    const QPointF point = event->position();
    // Qt sends the release to the pressed widget even when it happens outside, so a release out
    // there has to cancel the toggle here.
    if (!(point.x() >= 0.0 && point.x() <= width() && point.y() >= 0.0 && point.y() <= height()))
        m_enteredItem = -1;
    // The owner's block runs inside toggle, before the press state below is cleared.
    if (m_enteredItem >= 0)
        toggle(m_enteredItem);
    m_highlighted = false;
    m_enteredItem = -1;
    update();
}

// The set is changed before the block is called, so an owner that reads the selection from its
// block sees the new one. Either block may be unset.
void RVMultiSelectSegmentView::toggle(qint64 index)
{
    if (m_selectedItems.contains(index)) {
        m_selectedItems.remove(index);
        if (m_deselectBlock)
            m_deselectBlock(index);
    } else {
        m_selectedItems.insert(index);
        if (m_selectBlock)
            m_selectBlock(index);
    }
}

void RVMultiSelectSegmentView::keyPressEvent(QKeyEvent* event)
{
    const qint64 count = m_sectiosWidth.size();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (count > 0) {
            const qint64 step = event->key() == Qt::Key_Left ? -1 : 1;
            // Moving the focus changes no selection and stops at both ends: Right on the last of
            // three segments stays at 2. A mouse click does not move this focus.
            m_focusedItem = std::clamp<qint64>(m_focusedItem + step, 0, count - 1);
            update();
        }
        event->accept();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A collapsed segment cannot be seen, so it is not toggled blind either.
        if (m_focusedItem >= 0 && m_focusedItem < count && m_sectiosWidth.at(m_focusedItem).width > 0.0) {
            toggle(m_focusedItem);
            update();
        }
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
