/*
 * Draws a round minus button as a kept picture, centred in its cell, and gives the square in which
 * that button stands.
 */
#include "TIDeleteCellView.h"

#include "ThemedPainting.h"

#include <QPainter>

QRect TIDeleteCellView::buttonRect(const QRect& cell)
{
    const int side = 14;
    // QRect::center() rounds down, which the extra pixel makes up for: in a cell 24 high the
    // centre is y 11, so the top is 5 and five pixels stay free above and below.
    return QRect(cell.center().x() - side / 2, cell.center().y() - side / 2 + 1, side, side);
}

void TIDeleteCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QColor ring = ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor"));
    const QColor ink = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    // Both colours belong to the key, so a change of theme draws a new picture.
    paintGlyph(painter, buttonRect(option.rect),
               QStringLiteral("minus %1 %2").arg(ring.name(QColor::HexArgb), ink.name(QColor::HexArgb)),
               [&](QPainter& glyph, const QRectF& area) {
                   // The half pixel keeps the ring's whole stroke inside the picture.
                   const QRectF button = area.adjusted(0.5, 0.5, -0.5, -0.5);
                   glyph.setPen(QPen(ring, 1));
                   glyph.drawEllipse(button);
                   glyph.setPen(QPen(ink, 1.4));
                   const QPointF c = button.center();
                   glyph.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
               });
}
