#include "TIDeleteCellView.h"

#include "ThemedPainting.h"

#include <QPainter>

QRect TIDeleteCellView::buttonRect(const QRect& cell)
{
    const int side = 14;
    return QRect(cell.center().x() - side / 2, cell.center().y() - side / 2 + 1, side, side);
}

void TIDeleteCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Rows past the model's (the empty table's placeholder) have no button.
    if (!index.isValid())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF button = QRectF(buttonRect(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor")), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(button);
    painter->setPen(QPen(ThemedPainting::color(QStringLiteral("ControlViewType1FontColor")), 1.4));
    const QPointF c = button.center();
    painter->drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    painter->restore();
}
