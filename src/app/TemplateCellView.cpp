/*
 * Draws a template row as one line of elided text and gives each row a fixed height.
 */
#include "TemplateCellView.h"

#include <QPainter>

void TemplateCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setClipRect(option.rect);
    const bool selected = option.state & QStyle::State_Selected;
    // The fill is light in every theme, so its text is dark.
    if (selected)
        painter->fillRect(option.rect, QColor(220, 220, 220));
    painter->setFont(option.font);
    painter->setPen(selected ? QColor(Qt::black) : option.palette.color(QPalette::Text));
    // Eight pixels stay free on each side: a row 200 wide leaves 184 for the name, and longer
    // names end in an ellipsis.
    const QRect text = option.rect.adjusted(8, 0, -8, 0);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

// The width still comes from the base delegate.
QSize TemplateCellView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}
