#include "CleanRowView.h"

#include "ThemedPainting.h"

#include <QPainter>
#include <QWidget>

QRectF CleanRowView::separatorRect(const QRectF& rowRect)
{
    return QRectF(rowRect.left(), rowRect.top() + rowRect.height() - 0.5, rowRect.width(), 0.5);
}

void CleanRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    plain.backgroundBrush = Qt::NoBrush;
    // The table has painted its selection under the row already; the row
    // shows the table's own background instead.
    painter->fillRect(option.rect, option.widget ? option.widget->palette().brush(QPalette::Base) : option.palette.base());
    QStyledItemDelegate::paint(painter, plain, index);
    painter->save();
    painter->fillRect(separatorRect(QRectF(option.rect)), ThemedPainting::color(QStringLiteral("TableSeperatorColor")));
    painter->restore();
}
