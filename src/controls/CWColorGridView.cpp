/*
 * Shows a colour well's presets as a column of bars and sends the chosen one back to the well.
 * Rows and colours are asked from the well's delegate each time they are needed, not stored here;
 * the grid itself keeps only the marked row, whether its marker shows, and whether a drag has left
 * it. Mouse, arrow keys and showing the grid all move that one mark, and both mouse and keyboard
 * choose through pickRow().
 */
#include "CWColorGridView.h"

#include "AppColors.h"
#include "CWColorWell.h"
#include "ThemedPainting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CWColorGridView::CWColorGridView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

quint64 CWColorGridView::rowCount() const
{
    // Answering 0 here is what lets the loops below use the well and its delegate without checking
    // them again: with either missing, no loop body runs.
    if (!m_colorWell || !m_colorWell->delegate())
        return 0;
    return m_colorWell->delegate()->numberOfRowsInColorWell(m_colorWell);
}

bool CWColorGridView::rowHasColor(quint64 row) const
{
    // The range test must come first: it rules out NotFound and a missing well before the delegate
    // is asked.
    return row < rowCount() && m_colorWell->delegate()->colorWell(m_colorWell, row).has_value();
}

QRectF CWColorGridView::frameForColorAreaAtRow(quint64 row) const
{
    // With the default sizes each row is 12 + 8 = 20 points below the one before, so row 2 starts
    // at 10 + 2 * 20 = 50.
    return QRectF(borderPadding, borderPadding + double(row) * (cellHeight + intercellSpacing), cellWidth,
                  cellHeight);
}

QSize CWColorGridView::intrinsicContentSize() const
{
    // Without rows the grid keeps the size of one.
    const quint64 last = std::max<quint64>(rowCount(), 1) - 1;
    // Moved to the origin so that the union takes in the left and top padding. With the default
    // sizes, three rows give a last cell from 50 to 62, and the result is 138 by 72; the extra 20
    // points of width hold the marker.
    const QRectF first = frameForColorAreaAtRow(0).translated(-borderPadding, -borderPadding);
    QRectF lastCell = frameForColorAreaAtRow(last);
    lastCell.setWidth(lastCell.width() + 20.0 + borderPadding);
    lastCell.setHeight(lastCell.height() + borderPadding);
    const QRectF united = first.united(lastCell);
    return QSize(int(std::ceil(united.width())), int(std::ceil(united.height())));
}

QRectF CWColorGridView::selectorRect() const
{
    if (m_mouseDownInRowIndex == NotFound)
        return {};
    const QRectF cell = frameForColorAreaAtRow(m_mouseDownInRowIndex);
    const QSizeF size = selectorImageSize();
    // Starts 10 points right of the bar: for row 0 with the default sizes, x is 118 and y is 16 -
    // 6 = 10, so the marker ends at 130, inside the width of 138.
    return QRectF(QPointF(cell.right() + 10.0, cell.center().y() - size.height() / 2.0), size);
}

bool CWColorGridView::cellHolds(quint64 row, const QPointF& point) const
{
    // Half-open, so a point on the line between two cells belongs to one only.
    const QRectF cell = frameForColorAreaAtRow(row);
    return point.x() >= cell.left() && point.x() < cell.right() && point.y() >= cell.top()
           && point.y() < cell.bottom();
}

void CWColorGridView::markCurrentColor()
{
    m_mouseDownInRowIndex = NotFound;
    m_shouldDrawSelectorRing = false;
    m_mouseDraggedOutsideMouseDownCell = false;
    if (!m_colorWell || !m_colorWell->color())
        return;
    const quint64 count = rowCount();
    // Runs to the end without stopping, so among equal colours the last row wins.
    for (quint64 row = 0; row < count; ++row) {
        if (isColorEqualToColor(m_colorWell->delegate()->colorWell(m_colorWell, row), m_colorWell->color())) {
            m_mouseDownInRowIndex = row;
            m_shouldDrawSelectorRing = true;
        }
    }
    update();
}

void CWColorGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    markCurrentColor();
}

void CWColorGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const quint64 count = rowCount();
    for (quint64 row = 0; row < count; ++row) {
        const auto color = m_colorWell->delegate()->colorWell(m_colorWell, row);
        if (color)
            CWColorWell::drawColorSwatch(painter, frameForColorAreaAtRow(row), *color,
                                         AppColors::shared().borderColorFrom(color), true);
    }
    // The rows may have changed since the mark was set, and the mark may sit on a row without a
    // colour; neither gets a marker.
    if (m_shouldDrawSelectorRing && rowHasColor(m_mouseDownInRowIndex)) {
        // The marker: a small pointer towards the bar, in the theme's selection colour.
        const QRectF marker = selectorRect();
        QPainterPath arrow;
        arrow.moveTo(marker.left(), marker.center().y());
        arrow.lineTo(marker.right(), marker.top() + 1.0);
        arrow.lineTo(marker.right(), marker.bottom() - 1.0);
        arrow.closeSubpath();
        painter.fillPath(arrow, ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor")));
    }
}

void CWColorGridView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const quint64 count = rowCount();
    for (quint64 row = 0; row < count; ++row) {
        // A row without a colour can be pressed as well, but it shows no marker and choosing it
        // changes nothing.
        if (cellHolds(row, event->position())) {
            m_mouseDownInRowIndex = row;
            m_shouldDrawSelectorRing = true;
            m_mouseDraggedOutsideMouseDownCell = false;
            update();
            return;
        }
    }
}

void CWColorGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mouseDownInRowIndex == NotFound || !(event->buttons() & Qt::LeftButton))
        return;
    // The pressed row stays remembered during a drag; only its marker goes when the pointer leaves
    // the bar and returns when it comes back. The flag limits repaints to those crossings.
    const bool inside = cellHolds(m_mouseDownInRowIndex, event->position());
    if (!inside && !m_mouseDraggedOutsideMouseDownCell) {
        m_shouldDrawSelectorRing = false;
        m_mouseDraggedOutsideMouseDownCell = true;
        update();
    } else if (inside && m_mouseDraggedOutsideMouseDownCell) {
        m_shouldDrawSelectorRing = true;
        m_mouseDraggedOutsideMouseDownCell = false;
        update();
    }
}

void CWColorGridView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    quint64 under = NotFound;
    const quint64 count = rowCount();
    for (quint64 row = 0; row < count; ++row) {
        if (cellHolds(row, event->position()))
            under = row;
    }
    // The first test is needed because both values are NotFound when nothing is marked and the
    // button is released outside the bars.
    if (under != NotFound && under == m_mouseDownInRowIndex)
        pickRow(under);
}

void CWColorGridView::pickRow(quint64 row)
{
    if (!m_colorWell || row >= rowCount())
        return;
    // An empty row is ignored, so the well keeps the colour it had.
    const auto color = m_colorWell->delegate()->colorWell(m_colorWell, row);
    if (color)
        m_colorWell->setColor(color);
}

void CWColorGridView::keyPressEvent(QKeyEvent* event)
{
    const quint64 count = rowCount();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        event->accept();
        // Steps over empty rows; stays put at the ends.
        const bool down = event->key() == Qt::Key_Down;
        // Signed, so that the search can begin just outside the rows: with nothing marked, Down
        // starts from -1 and tries row 0 first, while Up starts from the count and tries the last
        // row first.
        qint64 row = m_mouseDownInRowIndex == NotFound ? (down ? -1 : qint64(count)) : qint64(m_mouseDownInRowIndex);
        // If only rows 0 and 2 hold colours, Down from 0 tries 1, then marks 2. When the search
        // runs off either end, the mark is left where it was.
        for (row += down ? 1 : -1; row >= 0 && row < qint64(count); row += down ? 1 : -1) {
            if (rowHasColor(quint64(row))) {
                m_mouseDownInRowIndex = quint64(row);
                m_shouldDrawSelectorRing = true;
                m_mouseDraggedOutsideMouseDownCell = false;
                update();
                break;
            }
        }
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The arrow keys only move the mark; the well's colour changes here.
        event->accept();
        if (m_mouseDownInRowIndex != NotFound)
            pickRow(m_mouseDownInRowIndex);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
