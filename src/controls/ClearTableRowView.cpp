#include "ClearTableRowView.h"

#include <QPainter>
#include <QWidget>

void ClearTableRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    plain.backgroundBrush = Qt::NoBrush;
    // The table has painted its selection under the row already: cover it
    // with the table's own background.
    painter->fillRect(option.rect, option.widget ? option.widget->palette().brush(QPalette::Base) : option.palette.base());
    QStyledItemDelegate::paint(painter, plain, index);
}
